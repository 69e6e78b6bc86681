#pragma once
// What the tests of damaged files share, one test file a format
// (damaged_gob_test.cpp, damaged_3do_test.cpp, damaged_key_test.cpp,
// damaged_mat_test.cpp, damaged_cmp_test.cpp). Every row starts from a well-formed archive,
// model, animation or material written by the fixtures and damages it the
// way files arrive damaged: cut short at a structural boundary, patched
// with counts far beyond the file or below zero, filled with garbage, zero
// bytes, endless lines, overlong names, deep or looping hierarchies and
// numbers no float can hold. The row pins what the reader makes of it, and,
// for archives, models and animations, what the saver shows when the
// damaged file is the game's: it draws what was read or reports the error
// in its error box, and never crashes, hangs or allocates by a count.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/Messages.h"
#include "fixtures/SceneFixture.h"
#include "render/FakeGLLibrary.h"
#include "writers/GobWriter.h"
#include "writers/ModelTextWriter.h"

// ---- damaging bytes

std::size_t Find(const std::string& text, const std::string& marker);
// The text up to (not including) the first occurrence of marker.
std::string CutBefore(const std::string& text, const std::string& marker);
// The text up to and including the first occurrence of marker.
std::string CutAfter(const std::string& text, const std::string& marker);
std::string Replace(std::string text, const std::string& from, const std::string& to);
std::string Insert(const std::string& text, const std::string& before, const std::string& what);
std::string PatchInt32(std::string bytes, std::size_t at, std::uint32_t value);
// Bytes of every value, zeros and line feeds included, the same on every run.
std::string Garbage(std::size_t size, std::uint32_t seed);
std::string WithZero(const std::string& a, const std::string& b);

// ---- describing what was read, alike on every target

// A number as every target prints it: the shortest text that reads back
// the same, nan and the infinities by name.
std::string Num(double v);

std::string Joined(const std::vector<std::string>& items, const char* separator);

// The same message one after the other once, with how often it came.
std::string Counted(const std::vector<std::string>& messages);

// Paths differ from run to run and from platform to platform; messages name
// them by role.
std::string Anonymous(std::string text, const std::string& path, const char* role);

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

// The heap in use: a count far larger than its file must never be allocated
// for. Measured with the reader's result still alive, so that whatever it
// kept counts. And the largest single allocation since the last look: no
// file here is larger than a few hundred kilobytes, so one of megabytes
// was made for a size the file claims, not for bytes it holds.
void ExpectBoundedHeap(const std::string& when);

// ---- the files the damage starts from

// Two meshes carried by two nodes, three faces: the saver draws 3 polygons.
Model3do BaseModel();

// Four frames: K_BODY rises and turns, K_HEAD nods; one marker.
Animation BaseAnimation();

extern const std::string k3do;
extern const std::string kKey;
extern const std::string kLongName;
extern const std::string kLongLine;
extern const std::string kLongDigits;
extern const std::string kLongBlanks;

// ---- the saver around a damaged file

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
  std::string RunSaver(const std::string& gob, Show what = Show::Polygons);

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

