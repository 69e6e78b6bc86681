// Damaged KEY animations: what the animation reader makes of them, and what
// the saver shows with them as the game's animation.
#include "reliability/DamagedFiles.h"

#include <cstdint>
#include <string>

#include "anim/KeyAnimation.h"
#include "fixtures/TempDir.h"

namespace {

std::string Describe(const TKEYFile& key) {
  std::int64_t entries = 0;
  for (std::int32_t t = 0; t < key.Nodes.Count(); ++t) entries += key.Nodes.GetItem(t)->Entries.Count();
  std::string first = "none";
  if (key.Nodes.Count() > 0 && key.Nodes.GetItem(0)->Entries.Count() > 0) {
    const TKEYEntry& e = *key.Nodes.GetItem(0)->Entries.GetItem(0);
    first = std::to_string(e.Frame) + " (" +
            Joined({Num(e.X), Num(e.Y), Num(e.Z), Num(e.Pitch), Num(e.Yaw), Num(e.Roll)}, " ") + ") (" +
            Joined({Num(e.DX), Num(e.DY), Num(e.DZ), Num(e.DPitch), Num(e.DYaw), Num(e.DRoll)}, " ") + ")";
  }
  return std::to_string(key.NFrames) + " frames " + std::to_string(key.Nodes.Count()) + " tracks " +
         std::to_string(entries) + " entries " + std::to_string(key.Markers.Count()) + " markers, first " + first;
}

TEST_F(DamagedFiles, Animations) {
  const std::string& k = kKey;
  const std::string whole = "4 frames 2 tracks 3 entries 1 markers, first 0 (0 0 0 0 0 0) (0 0 0.1 0 0 0)";
  const std::string plays = "show: ok; ticks: ok, frames 1 2 3; paint: ok, 3 polygons";
  const std::string rests = "show: ok; ticks: ok, frames 0 0 0; paint: ok, 3 polygons";
  const TextCase cases[] = {
      {"intact", k, whole, plays},
      {"empty", "", "0 frames 0 tracks 0 entries 0 markers, first none", rests},
      {"cut before HEADER", CutBefore(k, "SECTION: HEADER"), "0 frames 0 tracks 0 entries 0 markers, first none",
       rests},
      {"cut after the HEADER line", CutAfter(k, "SECTION: HEADER\n"),
       "0 frames 0 tracks 0 entries 0 markers, first none", rests},
      {"cut inside the header", CutAfter(k, "FRAMES 4\n"), "4 frames 0 tracks 0 entries 0 markers, first none", plays},
      {"cut before MARKERS", CutBefore(k, "SECTION: MARKERS"), "4 frames 0 tracks 0 entries 0 markers, first none",
       plays},
      {"cut after the MARKERS line", CutAfter(k, "SECTION: MARKERS\n"),
       "4 frames 0 tracks 0 entries 0 markers, first none", plays},
      {"cut inside the markers", CutAfter(k, "MARKERS 1\n"), "4 frames 0 tracks 0 entries 0 markers, first none",
       plays},
      {"cut before KEYFRAME", CutBefore(k, "SECTION: KEYFRAME"), "4 frames 0 tracks 0 entries 1 markers, first none",
       plays},
      {"cut after the KEYFRAME line", CutAfter(k, "SECTION: KEYFRAME NODES\n"),
       "4 frames 0 tracks 0 entries 1 markers, first none", plays},
      {"cut after NODES", CutAfter(k, "NODES 2\n"), "4 frames 0 tracks 0 entries 1 markers, first none", plays},
      {"cut after a track's name", CutAfter(k, "MESH NAME K_BODY\n"),
       "4 frames 1 tracks 0 entries 1 markers, first none",
       "show: KEY Entry Index is out of bounds: -1; ticks: KEY Entry Index is out of bounds: -1 (3 times), frames 1 2 "
       "3; paint: ok, 3 polygons"},
      {"cut inside an entry", CutAfter(k, "0: 0 0x0000 0 0 0 0 0 0\n"),
       "4 frames 1 tracks 1 entries 1 markers, first 0 (0 0 0 0 0 0) (0 0 0 0 0 0)", plays},
      {"cut before the second track", CutBefore(k, "NODE 1"),
       "4 frames 1 tracks 2 entries 1 markers, first 0 (0 0 0 0 0 0) (0 0 0.1 0 0 0)", plays},
      // Counts far beyond the file, and below zero.
      {"FRAMES 2000000000", Replace(k, "FRAMES 4", "FRAMES 2000000000"),
       "2000000000 frames 2 tracks 3 entries 1 markers, first 0 (0 0 0 0 0 0) (0 0 0.1 0 0 0)", plays},
      {"FRAMES -5", Replace(k, "FRAMES 4", "FRAMES -5"),
       "-5 frames 2 tracks 3 entries 1 markers, first 0 (0 0 0 0 0 0) (0 0 0.1 0 0 0)", rests},
      {"FRAMES -2147483648", Replace(k, "FRAMES 4", "FRAMES -2147483648"),
       "-2147483648 frames 2 tracks 3 entries 1 markers, first 0 (0 0 0 0 0 0) (0 0 0.1 0 0 0)", rests},
      {"MARKERS 2000000000", Replace(k, "MARKERS 1", "MARKERS 2000000000"),
       "4 frames 0 tracks 0 entries 15 markers, first none", plays},
      {"NODES 1000000000", Replace(k, "NODES 2", "NODES 1000000000"), whole, plays},
      {"ENTRIES 2000000000", Replace(k, "ENTRIES 2", "ENTRIES 2000000000"),
       "4 frames 1 tracks 5 entries 1 markers, first 0 (0 0 0 0 0 0) (0 0 0.1 0 0 0)", plays},
      {"MARKERS -3", Replace(k, "MARKERS 1", "MARKERS -3"),
       "4 frames 2 tracks 3 entries 0 markers, first 0 (0 0 0 0 0 0) (0 0 0.1 0 0 0)", plays},
      {"NODES -1", Replace(k, "NODES 2", "NODES -1"), "4 frames 0 tracks 0 entries 1 markers, first none", plays},
      {"ENTRIES -1", Replace(k, "ENTRIES 2", "ENTRIES -1"), "4 frames 2 tracks 0 entries 1 markers, first none",
       "show: KEY Entry Index is out of bounds: -1; ticks: KEY Entry Index is out of bounds: -1 (3 times), frames 1 2 "
       "3; paint: ok, 3 polygons"},
      {"ENTRIES 0", Replace(k, "ENTRIES 2", "ENTRIES 0"), "4 frames 2 tracks 0 entries 1 markers, first none",
       "show: KEY Entry Index is out of bounds: -1; ticks: KEY Entry Index is out of bounds: -1 (3 times), frames 1 2 "
       "3; paint: ok, 3 polygons"},
      {"the first entry at frame 2", Replace(k, "0: 0 0x0000 0 0 0 0 0 0", "0: 2 0x0000 0 0 0 0 0 0"),
       "4 frames 2 tracks 3 entries 1 markers, first 2 (0 0 0 0 0 0) (0 0 0.1 0 0 0)",
       "show: KEY Entry Index is out of bounds: -1; ticks: KEY Entry Index is out of bounds: -1, frames 1 2 3; paint: "
       "ok, 3 polygons"},
      {"a frame of 99999999999", Replace(k, "0: 0 0x0000 0 0 0 0 0 0", "0: 99999999999 0x0000 0 0 0 0 0 0"),
       "4 frames 2 tracks 3 entries 1 markers, first 999999999 (0 0 0 0 0 0) (0 0 0.1 0 0 0)",
       "show: KEY Entry Index is out of bounds: -1; ticks: KEY Entry Index is out of bounds: -1 (3 times), frames 1 2 "
       "3; paint: ok, 3 polygons"},
      // Garbage, zero bytes, endless lines, overlong names.
      {"binary garbage", Garbage(65536, 5), "0 frames 0 tracks 0 entries 0 markers, first none", rests},
      {"sections with binary garbage", Insert(k, "SECTION: KEYFRAME", Garbage(4096, 6) + "\n"), whole, plays},
      {"a zero byte inside an entry", Replace(k, "0 0 0.1 0 0 0", WithZero("0 0", " 0.1 0 0 0")),
       "4 frames 2 tracks 3 entries 1 markers, first 0 (0 0 0 0 0 0) (0 0 0 0 0 0)", plays},
      {"a zero byte inside a section line", Replace(k, "SECTION: KEYFRAME", WithZero("SECTION:", " KEYFRAME")),
       "4 frames 0 tracks 0 entries 1 markers, first none", plays},
      {"a zero byte first", WithZero("", k), whole, plays},
      {"a line of 100,000 characters", Insert(k, "SECTION: KEYFRAME", kLongLine + "\n"), whole, plays},
      {"an entry line of 100,000 characters", Replace(k, "0 0 0.1 0 0 0", "0 0 0.1 0 0 0" + kLongBlanks + "9"), whole,
       plays},
      {"a frame count of 100,000 digits", Replace(k, "FRAMES 4", "FRAMES " + kLongDigits),
       "999999999 frames 2 tracks 3 entries 1 markers, first 0 (0 0 0 0 0 0) (0 0 0.1 0 0 0)", plays},
      {"a track name of 200 characters", Replace(k, "MESH NAME K_BODY", "MESH NAME " + kLongName), whole, plays},
      // Numbers no float holds.
      {"nan and inf in an entry", Replace(k, "0: 0 0x0000 0 0 0 0 0 0", "0: 0 0x0000 nan inf -inf 0 0 0"), whole,
       plays},
      {"1e308 in an entry and its changes",
       Replace(Replace(k, "0: 0 0x0000 0 0 0 0 0 0", "0: 0 0x0000 1e308 -1e308 0 1e308 0 0"), "0 0 0.1 0 0 0",
               "1e308 0 0 1e308 0 0"),
       "4 frames 2 tracks 3 entries 1 markers, first 0 (1e+308 -1e+308 0 1e+308 0 0) (1e+308 0 0 1e+308 0 0)", plays},
      {"1e309 and 1e39 in an entry", Replace(k, "0: 0 0x0000 0 0 0 0 0 0", "0: 0 0x0000 1e309 1e39 -1e309 1e39 0 0"),
       "4 frames 2 tracks 3 entries 1 markers, first 0 (0 1e+39 0 1e+39 0 0) (0 0 0.1 0 0 0)", plays},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.Write("damaged.key", c.text);
    std::string read;
    {
      MessageRecorder messages;
      const TKEYFile key(path, TResourcePaths{});
      ExpectBoundedHeap(c.name);
      read = Describe(key) + messages.Text();
    }
    EXPECT_EQ(read, c.read);
    const std::string saver = RunSaver(GameWithAnimation(c.text), Show::Frames);
    EXPECT_EQ(saver, c.saver);
  }
}

}  // namespace
