#include "anim/KeyAnimation.h"

#include <unordered_map>
#include <vector>

#include "anim/KeyReader.h"
#include "core/Messages.h"
#include "core/TextScan.h"
#include "files/ResourceLookup.h"
#include "model/Model3do.h"

TKEYFile::TKEYFile(const std::string& name, const TResourcePaths& paths) : Name(ExtractName(name)), FullName(name) {
  TTextFile text(OpenNamedResource(paths, name));
  try {
    TKEYReader<TKEYFile>(*this, text).Read();
  } catch (const Exception& e) {
    ReportMessage(1, e.Message);  // what was read stays
  }
}

TKEYPlacement TKEYNode::EvaluateAt(std::int32_t frame) const {
  // The last entry at or before the frame: the one before the first entry
  // that lies after it, or the last entry when none does.
  std::int32_t chosen = Entries.Count() - 1;
  for (std::int32_t i = 0; i < Entries.Count(); ++i) {
    if (Entries.GetItem(i)->Frame > frame) {
      chosen = i - 1;
      break;
    }
  }
  const TKEYEntry& e = *Entries.GetItem(chosen);
  const double d = static_cast<double>(static_cast<std::int64_t>(frame) - e.Frame);
  TKEYPlacement p;
  p.X = d * e.DX + e.X;
  p.Y = d * e.DY + e.Y;
  p.Z = d * e.DZ + e.Z;
  p.Pitch = NormalizeAngle(d * e.DPitch + e.Pitch);
  p.Yaw = NormalizeAngle(d * e.DYaw + e.Yaw);
  p.Roll = NormalizeAngle(d * e.DRoll + e.Roll);
  return p;
}

void TKEYFile::ApplyFrame(T3DO& model, std::int32_t frame, TPoseDepth depth) const {
  ApplyFrameBetween(model, frame, frame, 0, depth);
}

namespace {

double Between(double from, double to, double fraction) { return from + (to - from) * fraction; }

// The angle `fraction` of the way from one to the other along the shorter
// way round, folded as the track's own angles are.
double AngleBetween(double from, double to, double fraction) {
  double turn = to - from;
  if (turn > 180) turn -= 360;
  if (turn < -180) turn += 360;
  return NormalizeAngle(from + turn * fraction);
}

}  // namespace

const std::vector<std::int32_t>& TKEYFile::TrackNodesFor(const T3DO& model) const {
  // Names compared as they are, not folded: any change of a name, even one
  // that would leave the binding as it is, only costs working it out again.
  const std::int32_t nodeCount = model.Nodes.Count();
  const std::int32_t trackCount = Nodes.Count();
  bool same = binding_.NodeNames.size() == static_cast<std::size_t>(nodeCount) &&
              binding_.TrackNames.size() == static_cast<std::size_t>(trackCount);
  for (std::int32_t i = 0; same && i < nodeCount; ++i) {
    same = binding_.NodeNames[static_cast<std::size_t>(i)] == model.Nodes.GetItem(i)->Name;
  }
  for (std::int32_t t = 0; same && t < trackCount; ++t) {
    same = binding_.TrackNames[static_cast<std::size_t>(t)] == Nodes.GetItem(t)->MeshName;
  }
  if (same) return binding_.TrackNodes;

  // FindModelNode: a track drives the first node of its name (ASCII case
  // ignored) that no earlier track has claimed. The nodes of each name wait
  // in order; claiming one takes the next from its queue.
  TTrackBinding binding;
  struct TNameQueue {
    std::vector<std::int32_t> Nodes;
    std::size_t Next = 0;
  };
  std::unordered_map<std::string, TNameQueue> unclaimed;
  binding.NodeNames.reserve(static_cast<std::size_t>(nodeCount));
  for (std::int32_t i = 0; i < nodeCount; ++i) {
    const std::string& name = model.Nodes.GetItem(i)->Name;
    binding.NodeNames.push_back(name);
    unclaimed[UpperCaseASCII(name)].Nodes.push_back(i);
  }
  binding.TrackNames.reserve(static_cast<std::size_t>(trackCount));
  binding.TrackNodes.reserve(static_cast<std::size_t>(trackCount));
  for (std::int32_t t = 0; t < trackCount; ++t) {
    const std::string& name = Nodes.GetItem(t)->MeshName;
    binding.TrackNames.push_back(name);
    std::int32_t node = -1;
    const auto it = unclaimed.find(UpperCaseASCII(name));
    if (it != unclaimed.end() && it->second.Next < it->second.Nodes.size()) node = it->second.Nodes[it->second.Next++];
    binding.TrackNodes.push_back(node);
  }
  // Kept only once complete: a failure on the way leaves the old one.
  binding_ = std::move(binding);
  return binding_.TrackNodes;
}

void TKEYFile::ApplyFrameBetween(T3DO& model, std::int32_t frame, std::int32_t next, double fraction,
                                 TPoseDepth depth) const {
  const std::vector<std::int32_t>& trackNodes = TrackNodesFor(model);
  model.ResetPose();
  for (std::int32_t t = 0; t < Nodes.Count(); ++t) {
    const TKEYNode& track = *Nodes.GetItem(t);
    const std::int32_t i = trackNodes[static_cast<std::size_t>(t)];
    if (i == -1) continue;
    T3DOHNode& node = *model.Nodes.GetItem(i);
    TKEYPlacement p = track.EvaluateAt(frame);
    if (fraction != 0) {
      const TKEYPlacement q = track.EvaluateAt(next);
      p.X = Between(p.X, q.X, fraction);
      p.Y = Between(p.Y, q.Y, fraction);
      p.Z = Between(p.Z, q.Z, fraction);
      p.Pitch = AngleBetween(p.Pitch, q.Pitch, fraction);
      p.Yaw = AngleBetween(p.Yaw, q.Yaw, fraction);
      p.Roll = AngleBetween(p.Roll, q.Roll, fraction);
    }
    node.X = p.X;
    node.Y = p.Y;
    node.Z = p.Z;
    node.Pitch = p.Pitch;
    node.Yaw = p.Yaw;
    node.Roll = p.Roll;
  }
  model.Pose(depth);
}
