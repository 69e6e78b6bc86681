#include "anim/KeyAnimation.h"

#include <deque>
#include <unordered_map>
#include <vector>

#include "core/Messages.h"
#include "core/TextScan.h"
#include "files/ResourceLookup.h"
#include "model/Model3do.h"
#include "model/SectionReader.h"

namespace {

class TKEYReader {
 public:
  TKEYReader(TKEYFile& key, TTextFile& text) : key_(key), lines_(text) {}

  void Read() {
    lines_.ReadSections([this](const std::string& section) {
      if (section == "KEYFRAME") {
        ReadNodes();
      } else if (section == "MARKERS") {
        ReadMarkers();
      } else if (section == "HEADER") {
        ReadHeader();
      } else {
        lines_.SkipSection();
      }
    });
  }

 private:
  void ReadHeader() {
    lines_.CurrentSection.clear();
    lines_.GetNextLine();
    while (!lines_.SectionEnded) {
      const std::string key = GetWord(lines_.CurrentLine, 1);
      const std::string value = GetWord(lines_.CurrentLine, 2);
      if (key == "FLAGS") {
        ParseHex(value, key_.Flags);
      } else if (key == "TYPE") {
        ParseHex(value, key_.KeyType);
      } else if (key == "FRAMES") {
        ParseInt(value, key_.NFrames);
      } else if (key == "FPS") {
        ParseInt(value, key_.Fps);
      } else if (key == "JOINTS") {
        ParseInt(value, key_.NJoints);
      }
      lines_.GetNextLine();
    }
  }

  void ReadMarkers() {
    lines_.CurrentSection.clear();
    lines_.GetNextLine();
    const std::int32_t count = lines_.ScanCount("MARKERS %d");
    for (std::int32_t i = 0; i < count && lines_.NextCountedLine(); ++i) {
      TKEYMarker& marker = *key_.Markers.Add(std::make_unique<TKEYMarker>());
      ScanLine(lines_.CurrentLine, "%f %d", {&marker.Frame, &marker.MarkerType});
    }
  }

  // Tracks are read by a fixed number of lines each, as the format lays them
  // out: a line of its own, "MESH NAME", "ENTRIES", then two lines an entry.
  void ReadNodes() {
    lines_.CurrentSection.clear();
    lines_.GetNextLine();
    const std::int32_t count = lines_.ScanCount("NODES %d");
    std::string ignored;
    for (std::int32_t i = 0; i < count && lines_.NextCountedLine(); ++i) {
      TKEYNode& node = *key_.Nodes.Add(std::make_unique<TKEYNode>());
      lines_.GetNextLine();
      ScanLine(lines_.CurrentLine, "MESH NAME %s", {&node.MeshName});
      lines_.GetNextLine();
      const std::int32_t entries = lines_.ScanCount("ENTRIES %d");
      for (std::int32_t e = 0; e < entries && lines_.NextCountedLine(); ++e) {
        TKEYEntry& entry = *node.Entries.Add(std::make_unique<TKEYEntry>());
        ScanLine(lines_.CurrentLine, "%s %d %x %f %f %f %f %f %f",
                 {&ignored, &entry.Frame, &entry.Flags, &entry.X, &entry.Y, &entry.Z, &entry.Pitch, &entry.Yaw,
                  &entry.Roll});
        lines_.GetNextLine();
        ScanLine(lines_.CurrentLine, "%f %f %f %f %f %f",
                 {&entry.DX, &entry.DY, &entry.DZ, &entry.DPitch, &entry.DYaw, &entry.DRoll});
      }
    }
  }

  TKEYFile& key_;
  TSectionReader lines_;
};

}  // namespace

TKEYFile::TKEYFile(const std::string& name) : Name(ExtractName(name)), FullName(name) {
  TTextFile text(OpenNamedResource(name));
  try {
    TKEYReader(*this, text).Read();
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

void TKEYFile::ApplyFrame(T3DO& model, std::int32_t frame) const {
  // FindModelNode: a track drives the first node of its name (ASCII case
  // ignored) that no earlier track of this call has claimed. The nodes of
  // each name wait in order; claiming one takes it from the front.
  std::unordered_map<std::string, std::deque<std::int32_t>> unclaimed;
  for (std::int32_t i = 0; i < model.Nodes.Count(); ++i) {
    unclaimed[UpperCaseASCII(model.Nodes.GetItem(i)->Name)].push_back(i);
  }
  const auto findModelNode = [&](const std::string& name) -> std::int32_t {
    const auto it = unclaimed.find(UpperCaseASCII(name));
    if (it == unclaimed.end() || it->second.empty()) return -1;
    const std::int32_t i = it->second.front();
    it->second.pop_front();
    return i;
  };

  model.ResetPose();
  for (std::int32_t t = 0; t < Nodes.Count(); ++t) {
    const TKEYNode& track = *Nodes.GetItem(t);
    const std::int32_t i = findModelNode(track.MeshName);
    if (i == -1) continue;
    T3DOHNode& node = *model.Nodes.GetItem(i);
    const TKEYPlacement p = track.EvaluateAt(frame);
    node.X = p.X;
    node.Y = p.Y;
    node.Z = p.Z;
    node.Pitch = p.Pitch;
    node.Yaw = p.Yaw;
    node.Roll = p.Roll;
  }
  model.ComputePose();
}
