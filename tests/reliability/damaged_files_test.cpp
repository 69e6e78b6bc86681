// Damaged game files and the outcome each one gets. Every row starts from a
// well-formed archive, model, animation or material written by the fixtures
// and damages it the way files arrive damaged: cut short at a structural
// boundary, patched with counts far beyond the file or below zero, filled with
// garbage, zero bytes, endless lines, overlong names, deep or looping
// hierarchies and numbers no float can hold. The row pins what the reader
// makes of it, and, for archives, models and animations, what the saver shows
// when the damaged file is the game's: it draws what was read or reports the
// error in its error box, and never crashes, hangs or allocates by a count.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
#include <malloc.h>
#define MORVANE_MEASURE_HEAP 1
#endif

#include "anim/KeyAnimation.h"
#include "core/GlobalVars.h"
#include "core/Messages.h"
#include "core/TextScan.h"
#include "files/GobArchive.h"
#include "files/ResourceLookup.h"
#include "fixtures/SceneFixture.h"
#include "fixtures/TempDir.h"
#include "model/Model3do.h"
#include "reliability/LargestAllocation.h"
#include "render/FakeGLLibrary.h"
#include "render/MatMaterial.h"
#include "scene/SceneDriver.h"
#include "writers/GobWriter.h"
#include "writers/MatWriter.h"
#include "writers/ModelTextWriter.h"

namespace {

// ---- damaging bytes

std::size_t Find(const std::string& text, const std::string& marker) {
  const std::size_t at = text.find(marker);
  if (at == std::string::npos) throw std::logic_error("the fixture lacks \"" + marker + "\"");
  return at;
}
// The text up to (not including) the first occurrence of marker.
std::string CutBefore(const std::string& text, const std::string& marker) { return text.substr(0, Find(text, marker)); }
// The text up to and including the first occurrence of marker.
std::string CutAfter(const std::string& text, const std::string& marker) {
  return text.substr(0, Find(text, marker) + marker.size());
}
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  return text.replace(Find(text, from), from.size(), to);
}
std::string Insert(const std::string& text, const std::string& before, const std::string& what) {
  return Replace(text, before, what + before);
}
std::string PatchInt32(std::string bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
  return bytes;
}
// Bytes of every value, zeros and line feeds included, the same on every run.
std::string Garbage(std::size_t size, std::uint32_t seed) {
  std::string bytes(size, '\0');
  for (char& c : bytes) {
    seed = seed * 1664525u + 1013904223u;
    c = static_cast<char>(seed >> 24);
  }
  return bytes;
}
std::string WithZero(const std::string& a, const std::string& b) { return a + std::string(1, '\0') + b; }

// ---- describing what was read, alike on every target

std::string Num(double v) {
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
  char text[64];
  const auto end = std::to_chars(text, text + sizeof text, v).ptr;
  return std::string(text, end);
}

// A name as a row can show it: bytes outside printable ASCII as ".", a long
// name by its start and its length.
std::string Printable(const std::string& name) {
  std::string out;
  for (const char c : name.substr(0, 24)) out += c >= 32 && c < 127 ? c : '.';
  return name.size() > 24 ? out + "... (" + std::to_string(name.size()) + " bytes)" : out;
}

std::string Joined(const std::vector<std::string>& items, const char* separator) {
  std::string out;
  for (const std::string& item : items) out += (out.empty() ? "" : separator) + item;
  return out;
}

// The same message one after the other once, with how often it came.
std::string Counted(const std::vector<std::string>& messages) {
  std::vector<std::string> out;
  for (std::size_t i = 0, j = 0; i < messages.size(); i = j) {
    while (j < messages.size() && messages[j] == messages[i]) ++j;
    out.push_back(j - i == 1 ? messages[i] : messages[i] + " (" + std::to_string(j - i) + " times)");
  }
  return Joined(out, ", ");
}

// Paths differ from run to run and from platform to platform; messages name
// them by role.
std::string Anonymous(std::string text, const std::string& path, const char* role) {
  if (path.empty()) return text;
  for (std::size_t at = text.find(path); at != std::string::npos; at = text.find(path, at)) {
    text.replace(at, path.size(), role);
  }
  return text;
}

// What the readers passed to ReportMessage while the recorder lives.
class MessageRecorder {
 public:
  MessageRecorder() : previous_(SetMessageSink([this](std::uint8_t, const std::string& m) { seen_.push_back(m); })) {}
  ~MessageRecorder() { SetMessageSink(previous_); }
  // Nothing when the readers reported nothing.
  std::string Text() const { return seen_.empty() ? "" : "; reported: " + Joined(seen_, ", "); }

 private:
  std::vector<std::string> seen_;
  TMessageSink previous_;
};

std::string Describe(const T3DO& model) {
  std::int64_t vertices = 0, faces = 0, corners = 0;
  std::string first = "none";
  for (std::int32_t m = 0; m < model.Meshes.Count(); ++m) {
    const T3DOMesh& mesh = *model.Meshes.GetItem(m);
    vertices += mesh.Vertices().Count();
    faces += mesh.Faces.Count();
    for (const TPolygon* face : mesh.Faces.Items()) corners += face->Vertices.Count();
    if (first == "none" && mesh.Vertices().Count() > 0) {
      const TVertex& v = *mesh.Vertices().GetItem(0);
      first = "(" + Num(v.X) + " " + Num(v.Y) + " " + Num(v.Z) + ")";
    }
  }
  return std::to_string(model.Materials.size()) + " materials " + std::to_string(model.Meshes.Count()) + " meshes " +
         std::to_string(vertices) + " vertices " + std::to_string(faces) + " faces " + std::to_string(corners) +
         " corners " + std::to_string(model.Nodes.Count()) + " nodes, radius " + Num(model.GetRadius()) + ", first " +
         first;
}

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

std::string Hex(const std::vector<std::uint8_t>& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (const std::uint8_t b : bytes) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

// A material's description and its first rows (at most 4 rows of at most 8
// pixels: enough to see where the material's own bytes end).
std::string Describe(TMAT& mat) {
  std::string out = (mat.IsColour() ? "colour " : "texture ") + std::to_string(mat.Info.Width) + "x" +
                    std::to_string(mat.Info.Height);
  if (mat.IsColour()) return out + " fill " + std::to_string(mat.FillIndex());
  if (!mat.HoldsWholeImage()) out += " cut short";
  std::vector<std::string> rows;
  std::vector<std::uint8_t> row(mat.Info.Width);
  for (int y = 0; y < mat.Info.Height && y < 4; ++y) {
    mat.ReadRow(row.data());
    rows.push_back(Hex(std::vector<std::uint8_t>(row.begin(), row.begin() + std::min<std::size_t>(row.size(), 8))));
  }
  return out + " rows " + (rows.empty() ? "none" : Joined(rows, "/"));
}

// The heap in use: a count far larger than its file must never be allocated
// for. Measured with the reader's result still alive, so that whatever it
// kept counts. And the largest single allocation since the last look: no
// file here is larger than a few hundred kilobytes, so one of megabytes
// was made for a size the file claims, not for bytes it holds.
void ExpectBoundedHeap(const std::string& when) {
#ifdef MORVANE_MEASURE_HEAP
  const struct mallinfo2 info = mallinfo2();
  const std::size_t inUse = info.uordblks + info.hblkhd;
  EXPECT_LT(inUse, std::size_t{64} << 20) << when;
#endif
  EXPECT_LT(TakeLargestAllocation(), std::size_t{4} << 20) << when;
}

// ---- the files the damage starts from

// Two meshes carried by two nodes, three faces: the saver draws 3 polygons.
Model3do BaseModel() {
  Model3do m;
  m.Materials = {"skin.mat", "cloth.mat"};
  m.Meshes = {
      {"body",
       {"0.5 0.25 0", "1.5 0 0", "0 1.25 0", "0 0 0.75"},
       {"0 0", "8 0", "0 8", "8 8"},
       {"0 0x0000 4 3 3 0.0 3 0,0 1,1 2,2", "0 0x0000 4 3 3 0.0 3 0,0 2,2 3,3"}},
      {"head", {"0 0 2", "0.25 0 1.75", "0 0.25 1.75"}, {"0 0", "4 4"}, {"1 0x0000 4 3 3 0.0 3 0,0 1,1 2,1"}},
  };
  m.Nodes = {{"K_BODY", 0, -1}, {"K_HEAD", 1, 0, "0 0 0.5"}};
  return m;
}

// Four frames: K_BODY rises and turns, K_HEAD nods; one marker.
Animation BaseAnimation() {
  Animation a;
  a.Frames = 4;
  a.Markers = {"0.5 1"};
  a.Tracks = {{"K_BODY", {{0, "0 0 0 0 0 0", "0 0 0.1 0 0 0"}, {2, "0 0 0.2 0 90 0", "0 0 0 0 0 0"}}},
              {"K_HEAD", {{0, "0 0 0 10 0 0", "0 0 0 0 0 0"}}}};
  return a;
}

// A chain of `depth` nodes, each the parent of the next; only the deepest
// carries a mesh, so a pose walks the whole chain once per vertex.
std::string DeepChain(int depth) {
  Model3do m = BaseModel();
  m.Meshes.resize(1);
  m.Nodes.clear();
  for (int i = 0; i < depth; ++i) {
    m.Nodes.push_back({"N" + std::to_string(i), i + 1 == depth ? 0 : -1, i - 1, "0 0 0.001"});
  }
  return Build3do(m);
}

// Nodes whose parents are given; node 0 carries the body, node 1 the head.
std::string WithParents(const std::vector<int>& parents) {
  Model3do m = BaseModel();
  m.Nodes.clear();
  for (std::size_t i = 0; i < parents.size(); ++i) {
    m.Nodes.push_back({"N" + std::to_string(i), i < 2 ? static_cast<int>(i) : -1, parents[i], "0 0 1"});
  }
  return Build3do(m);
}

const std::string k3do = Build3do(BaseModel());
const std::string kKey = BuildKey(BaseAnimation());
const std::string kLongName(200, 'n');
const std::string kLongLine(100000, 'x');
const std::string kLongDigits(100000, '9');
const std::string kLongBlanks(100000, ' ');

// ---- the saver around a damaged file

std::size_t Occurrences(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class DamagedFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    SetOpenGLLibraryNames(FAKE_GL, FAKE_GLU);
    ASSERT_TRUE(LoadOpenGL());
    ASSERT_TRUE(gl_.Loaded());
    gl_.SetViewport(0, 0, 800, 600);
  }

  // The saver on a game folder whose archive is `gob`: shown, three ticks, a
  // paint. Each step gives "ok" or the errors it reported; the paint also
  // how many polygons it drew. On request the frames the ticks showed, or the
  // size of the texture the first material became.
  enum class Show { Polygons, Frames, Textures };
  std::string RunSaver(const std::string& gob, Show what = Show::Polygons) {
    const bool frames = what == Show::Frames, textures = what == Show::Textures;
    TempDir dir;
    SceneFixture::WriteGame(dir, gob);
    CloseAllContainers();
    RecordingSaverWindow window;
    window.makeTarget = [this] { return std::make_unique<RecordingTarget>(gl_); };
    std::string out;
    {
      TScreenForm form = SceneFixture::SceneOn(window);
      const auto step = [&](const char* name, auto handler) {
        window.errors.clear();
        handler();
        out += std::string(out.empty() ? "" : "; ") + name + ": " +
               (window.errors.empty() ? "ok" : Anonymous(Counted(window.errors), GameGobPath, "ARCHIVE"));
      };
      gl_.Clear();
      step("show", [&] { form.OnShow(); });
      if (textures) {
        const std::string calls = gl_.Calls();
        const std::size_t at = calls.find("glTexImage2D(");
        // glTexImage2D(target,level,format,width,height,...)
        std::vector<std::string> arguments(1);
        for (std::size_t i = at + 13; at != std::string::npos && calls[i] != ')'; ++i) {
          if (calls[i] == ',') {
            arguments.emplace_back();
          } else {
            arguments.back() += calls[i];
          }
        }
        out += at == std::string::npos ? "; no texture" : "; texture " + arguments.at(3) + "x" + arguments.at(4);
      }
      std::vector<std::string> shown;
      step("ticks", [&] {
        for (int tick = 0; tick < 3; ++tick) {
          form.OnTimer();
          shown.push_back(std::to_string(form.Clock().CurrentFrame()));
        }
      });
      if (frames) out += ", frames " + Joined(shown, " ");
      gl_.Clear();
      step("paint", [&] { form.OnPaint(); });
      out += ", " + std::to_string(Occurrences(gl_.Calls(), "glBegin(")) + " polygons";
      ExpectBoundedHeap("the saver showing it");
    }
    EXPECT_FALSE(window.closed);  // the game's archive is there: the saver runs on
    CloseAllContainers();
    return out;
  }

  static std::string GameWithModel(const std::string& model) {
    return BuildGob({{"3do\\ky.3do", model}, {"3do\\key\\kyfall.key", kKey}});
  }
  static std::string GameWithAnimation(const std::string& key) {
    return BuildGob({{"3do\\ky.3do", k3do}, {"3do\\key\\kyfall.key", key}});
  }

  FakeGLLibrary gl_{FAKE_GL};
  SceneFixture scene_;  // the settings, for the saver's runs
};

struct TextCase {
  const char* name;
  std::string text;
  std::string read;   // what the reader made of it
  std::string saver;  // what the saver did with it as the game's file
};

// ---- GOB archives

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

// ---- 3DO models

TEST_F(DamagedFiles, Models) {
  const std::string& m = k3do;
  const std::string whole = "2 materials 2 meshes 7 vertices 3 faces 9 corners 2 nodes, radius 2, first (0.5 0.25 0)";
  const std::string drawn = "show: ok; ticks: ok; paint: ok, 3 polygons";
  const std::string empty = "show: ok; ticks: ok; paint: ok, 0 polygons";
  const TextCase cases[] = {
      {"intact", m, whole, drawn},
      {"empty", "", "0 materials 0 meshes 0 vertices 0 faces 0 corners 0 nodes, radius 0, first none", empty},
      // Cut at each section and inside each counted list.
      {"cut before HEADER", CutBefore(m, "SECTION: HEADER"),
       "0 materials 0 meshes 0 vertices 0 faces 0 corners 0 nodes, radius 0, first none", empty},
      {"cut before MODELRESOURCE", CutBefore(m, "SECTION: MODELRESOURCE"),
       "0 materials 0 meshes 0 vertices 0 faces 0 corners 0 nodes, radius 0, first none", empty},
      {"cut after the MODELRESOURCE line", CutAfter(m, "SECTION: MODELRESOURCE\n"),
       "0 materials 0 meshes 0 vertices 0 faces 0 corners 0 nodes, radius 0, first none", empty},
      {"cut inside the materials", CutAfter(m, "skin.mat\n"),
       "1 materials 0 meshes 0 vertices 0 faces 0 corners 0 nodes, radius 0, first none", empty},
      {"cut before GEOMETRYDEF", CutBefore(m, "SECTION: GEOMETRYDEF"),
       "2 materials 0 meshes 0 vertices 0 faces 0 corners 0 nodes, radius 0, first none", empty},
      {"cut after the GEOMETRYDEF line", CutAfter(m, "SECTION: GEOMETRYDEF\n"),
       "2 materials 0 meshes 0 vertices 0 faces 0 corners 0 nodes, radius 0, first none", empty},
      {"cut after GEOSETS", CutAfter(m, "GEOSETS 1\n"),
       "2 materials 0 meshes 0 vertices 0 faces 0 corners 0 nodes, radius 0, first none", empty},
      {"cut after MESHES", CutAfter(m, "MESHES 2\n"),
       "2 materials 0 meshes 0 vertices 0 faces 0 corners 0 nodes, radius 0, first none", empty},
      {"cut inside the vertices", CutAfter(m, "1.5 0 0"),
       "2 materials 1 meshes 2 vertices 0 faces 0 corners 0 nodes, radius 1.5, first (0.5 0.25 0)", empty},
      {"cut inside the texture vertices", CutAfter(m, "8 0\n"),
       "2 materials 1 meshes 4 vertices 0 faces 0 corners 0 nodes, radius 1.5, first (0.5 0.25 0)", empty},
      {"cut inside the faces", CutAfter(m, "0 0x0000 4 3 3 0.0 3 0,0 1,1 2,2\n"),
       "2 materials 1 meshes 4 vertices 1 faces 3 corners 0 nodes, radius 1.5, first (0.5 0.25 0)", empty},
      {"cut inside a face's corners", CutAfter(m, "0 0x0000 4 3 3 0.0 3 0,0 1,"),
       "2 materials 1 meshes 4 vertices 1 faces 2 corners 0 nodes, radius 1.5, first (0.5 0.25 0)", empty},
      {"cut before the second mesh", CutBefore(m, "MESH 1"),
       "2 materials 1 meshes 4 vertices 2 faces 6 corners 0 nodes, radius 1.5, first (0.5 0.25 0)", empty},
      {"cut before HIERARCHYDEF", CutBefore(m, "SECTION: HIERARCHYDEF"),
       "2 materials 2 meshes 7 vertices 3 faces 9 corners 0 nodes, radius 2, first (0.5 0.25 0)", empty},
      {"cut after the HIERARCHYDEF line", CutAfter(m, "SECTION: HIERARCHYDEF\n"),
       "2 materials 2 meshes 7 vertices 3 faces 9 corners 0 nodes, radius 2, first (0.5 0.25 0)", empty},
      {"cut inside the nodes", CutBefore(m, "K_HEAD"), whole, drawn},
      // Counts far beyond the file, and below zero.
      {"MATERIALS 2000000000", Replace(m, "MATERIALS 2", "MATERIALS 2000000000"),
       "3 materials 2 meshes 7 vertices 3 faces 9 corners 2 nodes, radius 2, first (0.5 0.25 0)", drawn},
      {"GEOSETS 1000000000", Replace(m, "GEOSETS 1", "GEOSETS 1000000000"), whole, drawn},
      {"MESHES 1000000000", Replace(m, "MESHES 2", "MESHES 1000000000"), whole, drawn},
      {"VERTICES 1000000000", Replace(m, "\nVERTICES 4\n", "\nVERTICES 1000000000\n"),
       "2 materials 1 meshes 33 vertices 0 faces 0 corners 0 nodes, radius 11.313708498984761, first (0.5 0.25 0)",
       empty},
      {"TEXTURE VERTICES 1000000000", Replace(m, "TEXTURE VERTICES 4", "TEXTURE VERTICES 1000000000"),
       "2 materials 1 meshes 4 vertices 0 faces 0 corners 0 nodes, radius 1.5, first (0.5 0.25 0)", empty},
      {"FACES 2000000000", Replace(m, "FACES 2", "FACES 2000000000"),
       "2 materials 1 meshes 4 vertices 3 faces 6 corners 0 nodes, radius 1.5, first (0.5 0.25 0); reported: '' is not "
       "a valid integer value",
       empty},
      {"corner count 2000000000", Replace(m, "0.0 3 0,0 1,1 2,2", "0.0 2000000000 0,0 1,1 2,2"), whole, drawn},
      {"HIERARCHY NODES 2000000000", Replace(m, "HIERARCHY NODES 2", "HIERARCHY NODES 2000000000"), whole, drawn},
      {"MATERIALS -2", Replace(m, "MATERIALS 2", "MATERIALS -2"),
       "0 materials 2 meshes 7 vertices 3 faces 9 corners 2 nodes, radius 2, first (0.5 0.25 0)", drawn},
      {"GEOSETS 0", Replace(m, "GEOSETS 1", "GEOSETS 0"),
       "2 materials 0 meshes 0 vertices 0 faces 0 corners 2 nodes, radius 0, first none; reported: 3DO Mesh Index is "
       "out of bounds: 0",
       "show: 3DO Mesh Index is out of bounds: 0; ticks: 3DO Mesh Index is out of bounds: 0 (3 times); paint: 3DO Mesh "
       "Index is out of bounds: 0, 0 polygons"},
      {"GEOSETS -2147483648", Replace(m, "GEOSETS 1", "GEOSETS -2147483648"),
       "2 materials 0 meshes 0 vertices 0 faces 0 corners 2 nodes, radius 0, first none; reported: 3DO Mesh Index is "
       "out of bounds: 0",
       "show: 3DO Mesh Index is out of bounds: 0; ticks: 3DO Mesh Index is out of bounds: 0 (3 times); paint: 3DO Mesh "
       "Index is out of bounds: 0, 0 polygons"},
      {"MESHES -1", Replace(m, "MESHES 2", "MESHES -1"),
       "2 materials 0 meshes 0 vertices 0 faces 0 corners 2 nodes, radius 0, first none; reported: 3DO Mesh Index is "
       "out of bounds: 0",
       "show: 3DO Mesh Index is out of bounds: 0; ticks: 3DO Mesh Index is out of bounds: 0 (3 times); paint: 3DO Mesh "
       "Index is out of bounds: 0, 0 polygons"},
      {"VERTICES -5", Replace(m, "\nVERTICES 4\n", "\nVERTICES -5\n"),
       "2 materials 1 meshes 0 vertices 1 faces 0 corners 0 nodes, radius 0, first none; reported: Vertex Index is out "
       "of bounds: 0",
       empty},
      {"FACES -1", Replace(m, "FACES 2", "FACES -1"),
       "2 materials 2 meshes 7 vertices 1 faces 3 corners 2 nodes, radius 2, first (0.5 0.25 0)",
       "show: ok; ticks: ok; paint: ok, 1 polygons"},
      {"corner count -3", Replace(m, "0.0 3 0,0 1,1 2,2", "0.0 -3 0,0 1,1 2,2"),
       "2 materials 2 meshes 7 vertices 3 faces 6 corners 2 nodes, radius 2, first (0.5 0.25 0)", drawn},
      {"HIERARCHY NODES -3", Replace(m, "HIERARCHY NODES 2", "HIERARCHY NODES -3"),
       "2 materials 2 meshes 7 vertices 3 faces 9 corners 0 nodes, radius 2, first (0.5 0.25 0)", empty},
      {"FACES x", Replace(m, "FACES 2", "FACES x"),
       "2 materials 1 meshes 4 vertices 0 faces 0 corners 0 nodes, radius 1.5, first (0.5 0.25 0); reported: 'X' is "
       "not a valid integer value",
       empty},
      // Indices out of range, deep and looping hierarchies.
      {"a corner naming vertex 99", Replace(m, "0.0 3 0,0 1,1 2,2", "0.0 3 0,0 99,1 2,2"),
       "2 materials 1 meshes 4 vertices 1 faces 1 corners 0 nodes, radius 1.5, first (0.5 0.25 0); reported: Vertex "
       "Index is out of bounds: 99",
       empty},
      {"a node naming mesh 7", Replace(m, "0x00001 1 0", "0x00001 7 0"),
       "2 materials 2 meshes 7 vertices 3 faces 9 corners 2 nodes, radius 2, first (0.5 0.25 0); reported: 3DO Mesh "
       "Index is out of bounds: 7",
       "show: 3DO Mesh Index is out of bounds: 7; ticks: 3DO Mesh Index is out of bounds: 7 (3 times); paint: 3DO Mesh "
       "Index is out of bounds: 7, 2 polygons"},
      {"a node naming parent 9", Replace(m, "0x00001 1 0", "0x00001 1 9"),
       "2 materials 2 meshes 7 vertices 3 faces 9 corners 2 nodes, radius 2, first (0.5 0.25 0); reported: 3DO Node "
       "Index is out of bounds: 9",
       "show: 3DO Node Index is out of bounds: 9; ticks: 3DO Node Index is out of bounds: 9 (3 times); paint: ok, 3 "
       "polygons"},
      {"a parent of -5", Replace(m, "0x00001 1 0", "0x00001 1 -5"),
       "2 materials 2 meshes 7 vertices 3 faces 9 corners 2 nodes, radius 2, first (0.5 0.25 0); reported: 3DO Node "
       "Index is out of bounds: -5",
       "show: 3DO Node Index is out of bounds: -5; ticks: 3DO Node Index is out of bounds: -5 (3 times); paint: ok, 3 "
       "polygons"},
      {"10,000 nodes deep", DeepChain(10000),
       "2 materials 1 meshes 4 vertices 2 faces 6 corners 10000 nodes, radius 1.5, first (0.5 0.25 0)",
       "show: ok; ticks: ok; paint: ok, 2 polygons"},
      {"its own parent", WithParents({0, 0}), whole, drawn},
      {"two nodes each the other's parent", WithParents({1, 0}), whole, drawn},
      {"a loop of three above a chain", WithParents({2, 0, 3, 1}),
       "2 materials 2 meshes 7 vertices 3 faces 9 corners 4 nodes, radius 2, first (0.5 0.25 0)", drawn},
      // Garbage, zero bytes, endless lines, overlong names.
      {"binary garbage", Garbage(65536, 3),
       "0 materials 0 meshes 0 vertices 0 faces 0 corners 0 nodes, radius 0, first none", empty},
      {"sections with binary garbage", Insert(m, "SECTION: HIERARCHYDEF", Garbage(4096, 4) + "\n"), whole, drawn},
      {"a zero byte inside a vertex", Replace(m, "1.5 0 0", WithZero("1.5", " 7 7")), whole, drawn},
      {"a zero byte inside a section line", Replace(m, "SECTION: GEOMETRYDEF", WithZero("SECTION:", " GEOMETRYDEF")),
       "2 materials 0 meshes 0 vertices 0 faces 0 corners 2 nodes, radius 0, first none; reported: 3DO Mesh Index is "
       "out of bounds: 0",
       "show: 3DO Mesh Index is out of bounds: 0; ticks: 3DO Mesh Index is out of bounds: 0 (3 times); paint: 3DO Mesh "
       "Index is out of bounds: 0, 0 polygons"},
      {"a zero byte first", WithZero("", m), whole, drawn},
      {"a line of 100,000 characters", Insert(m, "SECTION: GEOMETRYDEF", kLongLine + "\n"), whole, drawn},
      {"a vertex line of 100,000 characters", Replace(m, "1.5 0 0", "1.5 0 0" + kLongBlanks + "9 9 9"), whole, drawn},
      {"a count of 100,000 digits", Replace(m, "\nVERTICES 4\n", "\nVERTICES " + kLongDigits + "\n"),
       "2 materials 1 meshes 0 vertices 1 faces 0 corners 0 nodes, radius 0, first none; reported: Vertex Index is out "
       "of bounds: 0",
       empty},
      {"a last line of 100,000 characters without its line feed", m + kLongLine, whole, drawn},
      {"names of 200 characters",
       Replace(Replace(Replace(m, "skin.mat", kLongName + ".mat"), "NAME body", "NAME " + kLongName), "K_BODY",
               kLongName),
       whole, drawn},
      // Numbers no float holds.
      {"nan, inf and -inf in a vertex", Replace(m, "0.5 0.25 0", "nan inf -inf"),
       "2 materials 2 meshes 7 vertices 3 faces 9 corners 2 nodes, radius 2, first (0 0 0)", drawn},
      {"1e308 in a vertex", Replace(m, "0.5 0.25 0", "1e308 1e308 -1e308"),
       "2 materials 2 meshes 7 vertices 3 faces 9 corners 2 nodes, radius 1.7320508075688772e+308, first (1e+308 "
       "1e+308 -1e+308)",
       drawn},
      {"1e309 in a vertex", Replace(m, "0.5 0.25 0", "1e309 -1e309 1e-400"),
       "2 materials 2 meshes 7 vertices 3 faces 9 corners 2 nodes, radius 2, first (0 0 0)", drawn},
      {"1e39 in texture vertices and extra light", Replace(Replace(m, "8 0", "1e39 -1e39"), "4 3 3 0.0", "4 3 3 1e39"),
       whole, drawn},
      {"1e308 and nan in a node", Replace(m, "-1 -1 0 0 0 0.5 0 0 0", "-1 -1 0 1e308 1e308 0.5 nan 1e308 inf"), whole,
       drawn},
      {"1e308 turned by a node",
       Replace(Replace(m, "0.5 0.25 0", "1.7e308 1.7e308 0"), "-1 -1 0 0 0 0.5 0 0 0", "-1 -1 0 0 0 0.5 0 45 0"),
       "2 materials 2 meshes 7 vertices 3 faces 9 corners 2 nodes, radius inf, first (1.7e+308 1.7e+308 0)", drawn},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.Write("damaged.3do", c.text);
    std::string read;
    {
      MessageRecorder messages;
      const std::unique_ptr<T3DO> model = T3DO::CreateFromFile(path, 0);
      ExpectBoundedHeap(c.name);
      read = Describe(*model) + messages.Text();
    }
    EXPECT_EQ(read, c.read);
    const std::string saver = RunSaver(GameWithModel(c.text));
    EXPECT_EQ(saver, c.saver);
  }
}

// ---- KEY animations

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
      const TKEYFile key(path);
      ExpectBoundedHeap(c.name);
      read = Describe(key) + messages.Text();
    }
    EXPECT_EQ(read, c.read);
    const std::string saver = RunSaver(GameWithAnimation(c.text), Show::Frames);
    EXPECT_EQ(saver, c.saver);
  }
}

// ---- MAT materials

TEST_F(DamagedFiles, Materials) {
  const std::string colour = BuildColourMat(0x0117);
  const std::string texture = BuildTextureMat(4, 2, "\x01\x02\x03\x04\x05\x06\x07\x08", 3);
  const std::size_t textureHeader = 76 + 40 * 3, pixels = textureHeader + 24;
  const struct Case {
    const char* name;
    std::string bytes;
    std::string read;
    std::string texture;  // what the saver made of it as its model's material
  } cases[] = {
      {"colour", colour, "colour 64x64 fill 23", "texture 64x64"},
      {"texture", texture, "texture 4x2 rows 01020304/05060708", "texture 4x2"},
      {"empty", "", "error: Not a MAT file", "no texture"},
      {"cut inside the magic", colour.substr(0, 3), "error: Not a MAT file", "no texture"},
      {"cut inside the header", texture.substr(0, 10), "texture 0x0 rows none", "no texture"},
      {"cut at the end of the header", texture.substr(0, 76), "texture 0x0 rows none", "no texture"},
      {"colour cut inside its record", colour.substr(0, 76 + 5), "colour 64x64 fill 23", "texture 64x64"},
      {"colour cut before its record", colour.substr(0, 76), "colour 64x64 fill 0", "texture 64x64"},
      {"texture cut inside the records", texture.substr(0, 76 + 50), "texture 0x0 rows none", "no texture"},
      {"texture cut inside its header", texture.substr(0, textureHeader + 2), "texture 4x0 rows none", "no texture"},
      // An image the material does not hold whole makes no texture.
      {"texture cut before its pixels", texture.substr(0, pixels), "texture 4x2 cut short rows 00000000/00000000",
       "no texture"},
      {"texture cut inside its pixels", texture.substr(0, pixels + 5),
       "texture 4x2 cut short rows 01020304/05000000", "no texture"},
      {"texture one byte short", texture.substr(0, texture.size() - 1),
       "texture 4x2 cut short rows 01020304/05060700", "no texture"},
      {"record count 2000000000", PatchInt32(texture, 12, 2000000000), "texture 0x0 rows none", "no texture"},
      {"record count 4294967295", PatchInt32(texture, 12, 0xFFFFFFFF), "texture 0x0 rows none", "no texture"},
      {"a 65535 x 65535 image of 8 pixels",
       PatchInt32(PatchInt32(texture, textureHeader, 0xFFFF), textureHeader + 4, 0xFFFF),
       "texture 65535x65535 cut short rows 0102030405060708/0000000000000000/0000000000000000/0000000000000000",
       "no texture"},
      // Within the size a texture may have: 16 MB of indices and 48 MB of
      // colours, were the size believed.
      {"a 4096 x 4096 image of 8 pixels",
       PatchInt32(PatchInt32(texture, textureHeader, 4096), textureHeader + 4, 4096),
       "texture 4096x4096 cut short rows 0102030405060708/0000000000000000/0000000000000000/0000000000000000",
       "no texture"},
      {"a 4096 x 4096 image in 100 bytes", BuildTextureMat(4096, 4096, "", 0),
       "texture 4096x4096 cut short rows 0000000000000000/0000000000000000/0000000000000000/0000000000000000",
       "no texture"},
      {"a 1 x 4096 image of 8 pixels", PatchInt32(PatchInt32(texture, textureHeader, 1), textureHeader + 4, 4096),
       "texture 1x4096 cut short rows 01/02/03/04", "no texture"},
      {"a 0 x 0 image", PatchInt32(PatchInt32(texture, textureHeader, 0), textureHeader + 4, 0),
       "texture 0x0 rows none", "no texture"},
      {"type -1", PatchInt32(texture, 8, 0xFFFFFFFF), "texture 4x2 rows 01020304/05060708", "texture 4x2"},
      {"MAT!", "MAT!" + texture.substr(4), "error: Not a MAT file", "no texture"},
      {"mat in lower case", "mat " + texture.substr(4), "error: Not a MAT file", "no texture"},
      {"binary garbage", Garbage(4096, 8), "error: Not a MAT file", "no texture"},
      {"MAT and binary garbage", "MAT " + Garbage(4096, 9), "texture 0x0 rows none", "no texture"},
      {"garbage after the image", texture + Garbage(1000, 10), "texture 4x2 rows 01020304/05060708", "texture 4x2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    // As a file, and as an archive member followed by bytes that are not
    // the material's: both read alike.
    const std::string file = dir.Write("damaged.mat", c.bytes);
    const std::string archive =
        dir.Write("mats.gob", BuildGob({{"mat\\damaged.mat", c.bytes}, {"mat\\next.mat", std::string(70000, '\xEE')}}));
    std::string read, member;
    for (const auto& [name, out] : {std::pair{file, &read}, std::pair{archive + ">mat\\damaged.mat", &member}}) {
      try {
        TMAT mat(OpenResourceFile(name));
        *out = Describe(mat);
        ExpectBoundedHeap(c.name);
      } catch (const Exception& e) {
        *out = "error: " + e.Message;
      }
    }
    CloseAllContainers();
    EXPECT_EQ(read, c.read);
    EXPECT_EQ(member, c.read);

    const std::string game =
        BuildGob({{"3do\\ky.3do", k3do}, {"3do\\key\\kyfall.key", kKey}, {"mat\\skin.mat", c.bytes}});
    const std::string saver = RunSaver(game, Show::Textures);
    EXPECT_EQ(saver, "show: ok; " + c.texture + "; ticks: ok; paint: ok, 3 polygons");
  }
}

}  // namespace
