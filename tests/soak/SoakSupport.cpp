#include "soak/SoakSupport.h"

#include <malloc.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "files/GobArchive.h"
#include "platform/DynamicLibrary.h"
#include "render/GLLoader.h"

HiddenScene::HiddenScene() {
  window.recording = false;
  window.bounds = {0, 0, kSoakWidth, kSoakHeight};
  window.makeTarget = [this] { return ::CreateGLTarget(hidden.Window()); };
}

long AllocatedKilobytes() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
}

long ResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

long SoakTicks() {
  const char* setting = std::getenv("MORVANE_SOAK_TICKS");
  return setting ? std::atol(setting) : 100000;
}

bool SoakTrace() { return std::getenv("MORVANE_SOAK_TRACE") != nullptr; }

void SteadyAllocator() {
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  mallopt(M_TRIM_THRESHOLD, 4 * 1024 * 1024);
}

std::string DemoFile(const std::string& relative) {
  std::ifstream file(std::string(DEMO_FOLDER) + "/" + relative, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

std::vector<GobMember> DemoMembers() {
  const std::string path = std::string(DEMO_FOLDER) + "/Resource/Res2.gob";
  const std::string bytes = DemoFile("Resource/Res2.gob");
  std::vector<GobMember> members;
  for (const auto& entry : TGOB2Directory(path).Files) {
    members.push_back({entry.Name, bytes.substr(static_cast<std::size_t>(entry.Value->Offset),
                                                static_cast<std::size_t>(entry.Value->Size))});
  }
  return members;
}

namespace {

// A GL query of one name, looked up in the library itself.
using NameQuery = unsigned char (*)(GLuint);
NameQuery Query(const char* name) {
  return reinterpret_cast<NameQuery>(FindLibrarySymbol(OpenDynamicLibrary(OpenGLLibraryName()), name));
}

long CountLive(NameQuery query, GLuint upTo) {
  long live = 0;
  for (GLuint name = 1; name <= upTo; ++name) live += query(name) ? 1 : 0;
  return live;
}

}  // namespace

long LiveTextures(GLuint highestName) {
  static const NameQuery isTexture = Query("glIsTexture");
  return CountLive(isTexture, highestName + 1024);
}

TLiveObjects LiveObjects() {
  static const NameQuery isTexture = Query("glIsTexture");
  static const NameQuery isList = Query("glIsList");
  // The driver hands out names past the highest it holds; one asked for
  // and given back bounds the names to look at.
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glDeleteTextures(1, &texture);
  const GLuint list = glGenLists(1);
  glDeleteLists(list, 1);
  return {CountLive(isTexture, texture + 1024), CountLive(isList, list + 1024)};
}
