// Damaged GOB archives: what the directory reader makes of them, and what the
// saver shows with them as the game's archive.
#include "reliability/DamagedFiles.h"

#include <string>
#include <vector>

#include "core/Errors.h"
#include "files/GobArchive.h"
#include "fixtures/TempDir.h"

namespace {

// A name as a row can show it: bytes outside printable ASCII as ".", a long
// name by its start and its length.
std::string Printable(const std::string& name) {
  std::string out;
  for (const char c : name.substr(0, 24)) out += c >= 32 && c < 127 ? c : '.';
  return name.size() > 24 ? out + "... (" + std::to_string(name.size()) + " bytes)" : out;
}

TEST_F(DamagedFiles, Archives) {
  const std::string model = k3do, key = kKey;
  const std::vector<GobMember> members = {{"3do\\ky.3do", model}, {"3do\\key\\kyfall.key", key}};
  const std::string gob = BuildGob(members);
  const std::size_t firstEntry = 16, secondEntry = 16 + 136, data = 16 + 2 * 136;
  const std::string saverFine = "show: ok; ticks: ok; paint: ok, 3 polygons";
  const std::string noModel = "show: File not found: 3do\\ky.3do; ticks: ok; paint: ok, 0 polygons";
  const std::string emptyModel = "show: ok; ticks: ok; paint: ok, 0 polygons";
  const std::string entriesFromData =
      "11 members: 3do\\ky.3do, 3do\\key\\kyfall.key, l written by a test.3DO ... (128 bytes)";
  const struct Case {
    const char* name;
    std::string bytes;
    std::string read;
    std::string saver;
  } cases[] = {
      {"intact", gob, "2 members: 3do\\ky.3do, 3do\\key\\kyfall.key", saverFine},
      {"empty file", "", "error: ARCHIVE is not a GOB 2.0 file",
       "show: ARCHIVE is not a container; ticks: ok; paint: ok, 0 polygons"},
      {"cut inside the signature", gob.substr(0, 3), "error: ARCHIVE is not a GOB 2.0 file",
       "show: ARCHIVE is not a container; ticks: ok; paint: ok, 0 polygons"},
      {"cut inside the header", gob.substr(0, 10), "0 members: ", noModel},
      {"cut inside the count", gob.substr(0, 14), "0 members: ", noModel},
      {"cut after the header", gob.substr(0, 16), "0 members: ", noModel},
      {"cut inside the first entry's offsets", gob.substr(0, firstEntry + 6), "0 members: ", noModel},
      {"cut inside the first entry's name", gob.substr(0, firstEntry + 20), "0 members: ", noModel},
      {"cut inside the second entry", gob.substr(0, secondEntry + 100), "1 members: 3do\\ky.3do",
       "show: File not found: 3do\\key\\kyfall.key; ticks: ok; paint: ok, 0 polygons"},
      {"cut before the members' data", gob.substr(0, data), "2 members: 3do\\ky.3do, 3do\\key\\kyfall.key", emptyModel},
      {"cut inside the model's data", gob.substr(0, data + Find(model, "SECTION: GEOMETRYDEF")),
       "2 members: 3do\\ky.3do, 3do\\key\\kyfall.key", emptyModel},
      {"cut inside the animation's data", gob.substr(0, data + model.size() + Find(key, "SECTION: KEYFRAME")),
       "2 members: 3do\\ky.3do, 3do\\key\\kyfall.key", saverFine},
      // Entries are made while whole entries lie in the file: here also from
      // the members' data, which names nothing the saver looks for.
      {"count 100000000", PatchInt32(gob, 12, 100000000), entriesFromData, saverFine},
      {"count 2147483647", PatchInt32(gob, 12, 0x7FFFFFFF), entriesFromData, saverFine},
      {"count 1 of 2", PatchInt32(gob, 12, 1), "1 members: 3do\\ky.3do",
       "show: File not found: 3do\\key\\kyfall.key; ticks: ok; paint: ok, 3 polygons"},
      {"count -1", PatchInt32(gob, 12, 0xFFFFFFFF), "0 members: ", noModel},
      {"count -2147483648", PatchInt32(gob, 12, 0x80000000), "0 members: ", noModel},
      {"model's offset beyond the file", PatchInt32(gob, firstEntry, 100000000),
       "2 members: 3do\\ky.3do, 3do\\key\\kyfall.key", emptyModel},
      {"model's offset -16", PatchInt32(gob, firstEntry, static_cast<std::uint32_t>(-16)),
       "2 members: 3do\\ky.3do, 3do\\key\\kyfall.key",
       "show: Seek beyond the archive in ARCHIVE>3do\\ky.3do; ticks: ok; paint: ok, 0 polygons"},
      {"model's size -1", PatchInt32(gob, firstEntry + 4, 0xFFFFFFFF), "2 members: 3do\\ky.3do, 3do\\key\\kyfall.key",
       emptyModel},
      {"model's size 2147483647: it runs on into the animation", PatchInt32(gob, firstEntry + 4, 0x7FFFFFFF),
       "2 members: 3do\\ky.3do, 3do\\key\\kyfall.key", saverFine},
      {"model's size 0", PatchInt32(gob, firstEntry + 4, 0), "2 members: 3do\\ky.3do, 3do\\key\\kyfall.key",
       emptyModel},
      {"names without their zero byte", BuildGob({{kLongName, "x"}, {"3do\\ky.3do", model}}),
       "2 members: nnnnnnnnnnnnnnnnnnnnnnnn... (128 bytes), 3do\\ky.3do",
       "show: File not found: 3do\\key\\kyfall.key; ticks: ok; paint: ok, 3 polygons"},
      {"two members of one name: the first is the one",
       BuildGob({{"3DO\\KY.3DO", CutBefore(model, "SECTION: HIERARCHYDEF")},
                 {"3do\\ky.3do", model},
                 {"3do\\key\\kyfall.key", key}}),
       "3 members: 3DO\\KY.3DO, 3do\\ky.3do, 3do\\key\\kyfall.key", emptyModel},
      {"garbage after the last member", BuildGob(members, WithTrailer(Garbage(5000, 7))),
       "2 members: 3do\\ky.3do, 3do\\key\\kyfall.key", saverFine},
      {"binary garbage", Garbage(65536, 1), "error: ARCHIVE is not a GOB 2.0 file",
       "show: ARCHIVE is not a container; ticks: ok; paint: ok, 0 polygons"},
      {"GOB and binary garbage", "GOB " + Garbage(65536, 2),
       "481 members: ...c?&.%.^.UL..xR.......... (32 bytes), ../...>......l.....a.6.K... (128 bytes), "
       "F...e......../.w...Vx.@.... (128 bytes)",
       noModel},
      {"GOB and a zero byte", BuildGob(members, WithSignature(std::string("GOB\0", 4))),
       "error: ARCHIVE is not a GOB 2.0 file", "show: ARCHIVE is not a container; ticks: ok; paint: ok, 0 polygons"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.Write("damaged.gob", c.bytes);
    std::string read;
    try {
      TGOB2Directory directory(path);
      std::vector<std::string> names;
      for (const auto& entry : directory.Files) {
        if (names.size() < 3) names.push_back(Printable(entry.Name));
      }
      read = std::to_string(directory.Files.Count()) + " members: " + Joined(names, ", ");
      ExpectBoundedHeap(c.name);
    } catch (const Exception& e) {
      read = "error: " + Anonymous(e.Message, path, "ARCHIVE");
    }
    EXPECT_EQ(read, c.read);
    const std::string saver = RunSaver(c.bytes);
    EXPECT_EQ(saver, c.saver);
  }
}

}  // namespace
