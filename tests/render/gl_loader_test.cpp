#include "render/GLLoader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Errors.h"
#include "core/Messages.h"
#include "core/TextScan.h"
#include "platform/DynamicLibrary.h"
#include "render/Renderer.h"

namespace {

struct Attempt {
  bool Result;
  std::vector<std::string> Messages;
};

Attempt Load(const std::string& gl, const std::string& glu) {
  Attempt attempt;
  SetOpenGLLibraryNames(gl, glu);
  const TMessageSink previous =
      SetMessageSink([&](std::uint8_t, const std::string& text) { attempt.Messages.push_back(text); });
  attempt.Result = LoadOpenGL();
  SetMessageSink(previous);
  return attempt;
}

// The binding is for the life of the process once it succeeds, so the steps
// run in this order in one test: the failures first, then the success.
TEST(GLLoader, BindsByNameReportsTheFirstMissingNameAndKeepsASuccess) {
  const std::string gl = FAKE_GL, missing = FAKE_GL_MISSING, glu = FAKE_GLU;

  Attempt a = Load("no-such-gl-library", glu);
  EXPECT_FALSE(a.Result);
  EXPECT_EQ(a.Messages, std::vector<std::string>{"Couldn't load no-such-gl-library"});
  EXPECT_EQ(glBegin, nullptr);

  // Without OpenGL the renderer is not made, and its window is not touched.
  struct UntouchedTarget : TGLTarget {
    explicit UntouchedTarget(bool& touched) : touched(touched) {}
    bool& touched;
    void* DeviceContext() override { return touched = true, nullptr; }
    void ChoosePixelFormat() override { touched = true; }
    void* Visual() override { return touched = true, nullptr; }
    unsigned long Drawable() override { return touched = true, 0; }
    void SwapBuffers() override { touched = true; }
  };
  bool touched = false;
  try {
    TOGLRenderer renderer(std::make_unique<UntouchedTarget>(touched));
    ADD_FAILURE() << "a renderer without OpenGL";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message, "Couldn't initialize OpenGL");
  }
  EXPECT_FALSE(touched);

  // glCullFace and glHint are missing: only the first is named, every pointer
  // after it stays null, and the GLU library is not even tried.
  a = Load(missing, "no-such-glu-library");
  EXPECT_FALSE(a.Result);
  EXPECT_EQ(a.Messages, std::vector<std::string>{"Couldn't find function glCullFace in " + missing});
  EXPECT_EQ(glDeleteLists, nullptr);
  EXPECT_EQ(glViewport, nullptr);

  a = Load(gl, "no-such-glu-library");
  EXPECT_FALSE(a.Result);
  EXPECT_EQ(a.Messages, std::vector<std::string>{"Couldn't load no-such-glu-library"});

  a = Load(gl, glu);
  EXPECT_TRUE(a.Result);
  EXPECT_TRUE(a.Messages.empty());
  ASSERT_NE(gluUnProject, nullptr);

  // The pointers reach the library's functions with their arguments intact
  // (on 32-bit Windows a wrong calling convention would not survive this).
  const TLibraryHandle library = OpenDynamicLibrary(gl);
  ASSERT_NE(library, nullptr);
  const auto calls = reinterpret_cast<const char* (*)()>(FindLibrarySymbol(library, "FakeCalls"));
  ASSERT_NE(calls, nullptr);
  const unsigned char pixel[3] = {1, 2, 3};
  glTranslated(1, 2, 3);
  glTexImage2D(3553, 0, 3, 1, 1, 0, 6407, 5121, pixel);
  EXPECT_EQ(glGetError(), 0u);
  EXPECT_EQ(std::string(calls()), "glTranslated(1,2,3) glTexImage2D(3553,0,3,1,1,0,6407,5121) glGetError ");
  CloseDynamicLibrary(library);

  // Once loaded, nothing is loaded again.
  a = Load("no-such-gl-library", "no-such-glu-library");
  EXPECT_TRUE(a.Result);
  EXPECT_TRUE(a.Messages.empty());
  EXPECT_EQ(OpenGLLibraryName(), gl);
}

}  // namespace
