#pragma once
// What a KEY animation says of itself without its keyframes: the header
// values and the name of the node each track drives. Enough to tell which
// models an animation was made for, read at a fraction of the cost of the
// whole animation (the entries, two lines each, are passed over unconverted).

#include <cstdint>
#include <string>
#include <vector>

#include "core/Settings.h"

class TKEYHeader {
 public:
  // Reads the header and track names of a KEY file (a path, a container
  // path, or a bare name found with LocateResource in `paths`), taking the text exactly
  // as TKEYFile takes it. Only a failure to open the file raises; an error
  // while reading is passed to ReportMessage and what was read is kept.
  static TKEYHeader Read(const std::string& name, const TResourcePaths& paths);

  // The values TKEYFile has, with its defaults.
  std::int32_t NFrames = 0;
  std::uint32_t Flags = 0;
  std::int32_t Fps = 15;
  std::uint32_t KeyType = 0xFFFF;
  std::int32_t NJoints = 0;
  // Each track's TKEYNode::MeshName, in the file's order (upper case, as
  // the reader's lines are; empty where the track's name line lacked one).
  std::vector<std::string> TrackNames;
};
