// A MAT material through the MAT reader and the conversions a texture makes
// of its image in every colour format (all but the upload to OpenGL). An
// image is converted only when the input holds all of its bytes: nothing is
// allocated for pixels that a size in its header claims but its bytes do
// not back.
#include <cstdlib>

#include "FuzzInput.h"
#include "core/Errors.h"
#include "render/MatMaterial.h"
#include "render/Renderer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = WriteInputFile(data, size, ".mat");
  try {
    TMAT mat(TFilePtr(new TDiskFile(path)));
    ConvertMaterialImage(mat, DefaultPalette, path);
    // A colour's pixels are its one fill index; a texture's are its bytes.
    const std::size_t bytes = mat.RowBytes() * mat.Info.Height;
    if (!mat.IsColour() && (!mat.HoldsWholeImage() || bytes > size)) std::abort();
    ConvertMaterialImageClearZero(mat, DefaultPalette, path);
  } catch (const Exception&) {
  }
  return 0;
}
