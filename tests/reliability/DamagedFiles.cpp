#include "reliability/DamagedFiles.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <stdexcept>

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
#include <malloc.h>
#define MORVANE_MEASURE_HEAP 1
#endif

#include "core/Settings.h"
#include "files/ResourceLookup.h"
#include "fixtures/TempDir.h"
#include "reliability/LargestAllocation.h"
#include "scene/SceneDriver.h"

namespace {

std::size_t Occurrences(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The polygons a frame drew: those sent one by one (the game's look), and
// the triangles drawn from arrays (the flat look; the models here have
// triangles for faces, each drawn as one).
std::size_t PolygonsDrawn(const std::string& calls) {
  std::size_t n = Occurrences(calls, "glBegin(");
  const std::string draw = "glDrawArrays(4,";
  for (std::size_t at = calls.find(draw); at != std::string::npos; at = calls.find(draw, at + 1)) {
    const std::size_t count = calls.find(',', at + draw.size()) + 1;
    n += std::stoul(calls.substr(count)) / 3;
  }
  return n;
}

}  // namespace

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

// A number as every target prints it: the shortest text that reads back
// the same, nan and the infinities by name.
std::string Num(double v) {
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
  char text[64];
  const auto end = std::to_chars(text, text + sizeof text, v).ptr;
  return std::string(text, end);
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

const std::string k3do = Build3do(BaseModel());
const std::string kKey = BuildKey(BaseAnimation());
const std::string kLongName(200, 'n');
const std::string kLongLine(100000, 'x');
const std::string kLongDigits(100000, '9');
const std::string kLongBlanks(100000, ' ');

// ---- the saver around a damaged file

std::string DamagedFiles::RunSaver(const std::string& gob, Show what) {
  const bool frames = what == Show::Frames, textures = what == Show::Textures;
  TempDir dir;
  const TSettings settings = SceneFixture::WriteGame(dir, gob);
  CloseAllContainers();
  RecordingSaverWindow window;
  window.makeTarget = [this] { return std::make_unique<RecordingTarget>(gl_); };
  std::string out;
  {
    TScreenForm form(window, settings);
    const auto step = [&](const char* name, auto handler) {
      window.errors.clear();
      handler();
      out += std::string(out.empty() ? "" : "; ") + name + ": " +
             (window.errors.empty() ? "ok" : Anonymous(Counted(window.errors), settings.GameGobPath(), "ARCHIVE"));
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
    out += ", " + std::to_string(PolygonsDrawn(gl_.Calls())) + " polygons";
    ExpectBoundedHeap("the saver showing it");
  }
  EXPECT_FALSE(window.closed);  // the game's archive is there: the saver runs on
  CloseAllContainers();
  return out;
}
