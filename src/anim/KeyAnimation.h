#pragma once
// A Jedi Knight KEY animation: header values, markers, and one track of
// keyframes per animated node; and the posing of a model for one frame.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Settings.h"
#include "model/Geometry.h"
#include "model/Model3do.h"

class T3DO;

class TKEYEntry {
 public:
  std::uint32_t Flags = 0;
  std::int32_t Frame = 0;
  double X = 0, Y = 0, Z = 0, Pitch = 0, Yaw = 0, Roll = 0;
  double DX = 0, DY = 0, DZ = 0, DPitch = 0, DYaw = 0, DRoll = 0;
};

class TKEYEntries : public TOwningList<TKEYEntry> {
 public:
  TKEYEntries() : TOwningList("KEY Entry Index is out of bounds: %d") {}
};

// A track's value at one frame.
struct TKEYPlacement {
  double X = 0, Y = 0, Z = 0, Pitch = 0, Yaw = 0, Roll = 0;
};

class TKEYNode {
 public:
  // The value at `frame`: the last entry at or before it, advanced by its
  // per-frame changes; angles folded once. Raises "KEY Entry Index is out of
  // bounds: -1" when no entry lies at or before the frame.
  TKEYPlacement EvaluateAt(std::int32_t frame) const;

  std::string MeshName;
  TKEYEntries Entries;
};

class TKEYNodes : public TOwningList<TKEYNode> {
 public:
  TKEYNodes() : TOwningList("KEY Node Index is out of bounds: %d") {}
};

class TKEYMarker {
 public:
  double Frame = 0;
  std::int32_t MarkerType = 0;
};

class TKEYMarkers : public TOwningList<TKEYMarker> {
 public:
  TKEYMarkers() : TOwningList("KEY Marker Index is out of bounds: %d") {}
};

class TKEYFile {
 public:
  TKEYFile() = default;
  // Reads a KEY file (a path, a container path, or a bare name found with
  // LocateResource in `paths`). Only a failure to open the file raises; an error while
  // reading is passed to ReportMessage and what was read is kept.
  TKEYFile(const std::string& name, const TResourcePaths& paths);
  TKEYFile(const TKEYFile&) = delete;
  TKEYFile& operator=(const TKEYFile&) = delete;

  // Poses the model for one frame: every node back to its rest placement,
  // each track written into the first unclaimed node of its name (ASCII case
  // ignored), then the model's pose to `depth` (every vertex unless told
  // that the nodes' placements are enough). A track with no entry at or
  // before the frame raises, leaving the earlier tracks written and the pose
  // not computed.
  void ApplyFrame(T3DO& model, std::int32_t frame, TPoseDepth depth = TPoseDepth::Vertices) const;
  // Poses the model `fraction` (0 to 1) of the way from one frame to
  // another, as ApplyFrame does for one: each track's node at the placement
  // between its values at the two frames, positions on the straight line,
  // angles along the shorter way round. The frames need not be neighbours:
  // from the last frame the way goes on to frame 0, so that a loop plays
  // round without a jump. Fraction 0 poses `frame` exactly as ApplyFrame.
  //
  // Which node each track drives is kept from the call before, for as long
  // as the model's node names and the tracks' names stay the same: a pose a
  // tick then matches no names. So two threads must not pose with one
  // animation at once, even though these are const.
  void ApplyFrameBetween(T3DO& model, std::int32_t frame, std::int32_t next, double fraction,
                         TPoseDepth depth = TPoseDepth::Vertices) const;

  std::string Name = "Untitled.key";
  std::string FullName;
  std::int32_t NFrames = 0;
  std::uint32_t Flags = 0;
  std::int32_t Fps = 15;
  std::uint32_t KeyType = 0xFFFF;
  std::int32_t NJoints = 0;
  TKEYMarkers Markers;
  TKEYNodes Nodes;

 private:
  // The node each track drives (-1: none), and the names it was worked out
  // from: the model's nodes' and the tracks', in order.
  struct TTrackBinding {
    std::vector<std::string> NodeNames;
    std::vector<std::string> TrackNames;
    std::vector<std::int32_t> TrackNodes;
  };
  // The binding for this model's nodes and the tracks as they are now:
  // the kept one while the names are the same, else worked out anew.
  const std::vector<std::int32_t>& TrackNodesFor(const T3DO& model) const;

  mutable TTrackBinding binding_;
};
