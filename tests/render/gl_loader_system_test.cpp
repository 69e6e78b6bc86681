#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Messages.h"
#include "core/TextScan.h"
#include "render/GLLoader.h"

namespace {

// The platform's own OpenGL and GLU libraries hold every entry point the
// program binds (opengl32.dll and glu32.dll, or libGL.so.1 and libGLU.so.1).
TEST(GLLoaderSystem, TheSystemLibrariesHoldEveryEntryPoint) {
  std::vector<std::string> messages;
  const TMessageSink previous = SetMessageSink([&](std::uint8_t, const std::string& m) { messages.push_back(m); });
  const bool loaded = LoadOpenGL();
  SetMessageSink(previous);
  EXPECT_TRUE(loaded);
  EXPECT_TRUE(messages.empty()) << messages.front();
  EXPECT_NE(gluPerspective, nullptr);
}

}  // namespace
