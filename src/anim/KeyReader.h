#pragma once
// The walk through a KEY text, shared by the full reader (TKEYFile) and the
// reader of the header and track names (TKEYHeader). Both take exactly the
// same lines in the same sections, so that a track name the light reader
// hands out is the one the full reader would have read, whatever the file's
// damage: a count larger than the text, a section line in the middle of the
// entries, a track cut short. The light reader only leaves out converting
// the markers and entries, never the taking of their lines.
//
// Internal to the anim layer: included by KeyAnimation.cpp and KeyHeader.cpp.

#include <memory>
#include <string>
#include <type_traits>

#include "anim/KeyAnimation.h"
#include "anim/KeyHeader.h"
#include "core/TextScan.h"
#include "model/SectionReader.h"

template <typename Target>  // TKEYFile: everything; TKEYHeader: header values and track names
class TKEYReader {
  static_assert(std::is_same_v<Target, TKEYFile> || std::is_same_v<Target, TKEYHeader>);
  static constexpr bool kKeepsEntries = std::is_same_v<Target, TKEYFile>;

 public:
  TKEYReader(Target& key, TTextFile& text) : key_(key), lines_(text) {}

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
      if constexpr (kKeepsEntries) {
        TKEYMarker& marker = *key_.Markers.Add(std::make_unique<TKEYMarker>());
        ScanLine(lines_.CurrentLine, "%f %d", {&marker.Frame, &marker.MarkerType});
      }
    }
  }

  // Tracks are read by a fixed number of lines each, as the format lays them
  // out: a line of its own, "MESH NAME", "ENTRIES", then two lines an entry.
  void ReadNodes() {
    lines_.CurrentSection.clear();
    lines_.GetNextLine();
    const std::int32_t count = lines_.ScanCount("NODES %d");
    for (std::int32_t i = 0; i < count && lines_.NextCountedLine(); ++i) {
      TKEYNode* node = nullptr;
      std::string* meshName = nullptr;
      if constexpr (kKeepsEntries) {
        node = key_.Nodes.Add(std::make_unique<TKEYNode>());
        meshName = &node->MeshName;
      } else {
        meshName = &key_.TrackNames.emplace_back();
      }
      lines_.GetNextLine();
      ScanLine(lines_.CurrentLine, "MESH NAME %s", {meshName});
      lines_.GetNextLine();
      const std::int32_t entries = lines_.ScanCount("ENTRIES %d");
      for (std::int32_t e = 0; e < entries && lines_.NextCountedLine(); ++e) {
        if constexpr (kKeepsEntries) {
          ReadEntry(*node);
        } else {
          lines_.GetNextLine();  // the entry's per-frame changes
        }
      }
    }
  }

  // An entry's two lines, the first already taken: frame, flags and values,
  // then the per-frame changes.
  void ReadEntry(TKEYNode& node) {
    TKEYEntry& entry = *node.Entries.Add(std::make_unique<TKEYEntry>());
    ScanLine(lines_.CurrentLine, "%s %d %x %f %f %f %f %f %f",
             {&ignored_, &entry.Frame, &entry.Flags, &entry.X, &entry.Y, &entry.Z, &entry.Pitch, &entry.Yaw,
              &entry.Roll});
    lines_.GetNextLine();
    ScanLine(lines_.CurrentLine, "%f %f %f %f %f %f",
             {&entry.DX, &entry.DY, &entry.DZ, &entry.DPitch, &entry.DYaw, &entry.DRoll});
  }

  Target& key_;
  TSectionReader lines_;
  std::string ignored_;
};
