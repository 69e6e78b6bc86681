// A 3DO model through the line reader and the model reader, then posed and
// measured as the saver does when it loads it.
#include "FuzzInput.h"
#include "core/Errors.h"
#include "model/Model3do.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = WriteInputFile(data, size, ".3do");
  try {
    const std::unique_ptr<T3DO> model = T3DO::CreateFromFile(path, 0, TResourcePaths{});
    model->ComputePose();
    model->GetRadius();
  } catch (const Exception&) {
  }
  return 0;
}
