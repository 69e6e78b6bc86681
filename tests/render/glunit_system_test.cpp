#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/misc_utils.h"
#include "render/GLunit.h"

namespace {

// The platform's own OpenGL and GLU libraries hold every entry point the
// program binds (opengl32.dll and glu32.dll, or libGL.so.1 and libGLU.so.1).
TEST(GLunitSystem, TheSystemLibrariesHoldEveryEntryPoint) {
  std::vector<std::string> messages;
  const TMessageSink previous = SetMessageSink([&](std::uint8_t, const std::string& m) { messages.push_back(m); });
  const bool loaded = LoadOpenGL();
  SetMessageSink(previous);
  EXPECT_TRUE(loaded);
  EXPECT_TRUE(messages.empty()) << messages.front();
  EXPECT_NE(gluPerspective, nullptr);
}

}  // namespace
