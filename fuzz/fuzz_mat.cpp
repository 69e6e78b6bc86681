// A MAT material through the MAT reader and the conversion a texture makes
// of its image (all but the upload to OpenGL).
#include "FuzzInput.h"
#include "core/Errors.h"
#include "render/MatMaterial.h"
#include "render/Renderer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = WriteInputFile(data, size, ".mat");
  static const bool started = (OglPRenderStartup(), true);
  (void)started;
  try {
    TMAT mat(TFilePtr(new TDiskFile(path)));
    mat.IsColour();
    ConvertMaterialImage(mat, Palette, path);
  } catch (const Exception&) {
  }
  return 0;
}
