// A KEY animation through the KEY reader, then played on a small model whose
// node names are those the fixtures' animations use: the first, middle and
// last frames, one past the last, and a negative one. The reader of the
// header and track names reads the same input and must agree with the full
// reader on every value it has: it takes the same lines without converting
// the entries, and a difference would offer animations for the wrong models.
#include <cstdlib>

#include "FuzzInput.h"
#include "anim/KeyAnimation.h"
#include "anim/KeyHeader.h"
#include "core/Errors.h"
#include "model/Model3do.h"

namespace {

std::unique_ptr<T3DO> SmallModel() {
  auto model = std::make_unique<T3DO>();
  const char* names[] = {"K_PELVIS", "K_TORSO", "K_HEAD", "ky_pelvis", "ky_torso", "ky_head"};
  std::int32_t parent = -1;
  for (const char* name : names) {
    T3DOMesh* mesh = model->Meshes.Add(model->NewMesh());
    mesh->Name = name;
    mesh->AddVertex(0.1, 0.2, 0.3);
    auto node = std::make_unique<T3DOHNode>();
    node->Name = name;
    node->MeshIndex = model->Meshes.Count() - 1;
    node->Parent = parent;
    parent = model->Nodes.Count();
    model->Nodes.Add(std::move(node));
  }
  model->ResetPose();
  return model;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = WriteInputFile(data, size, ".key");
  static const std::unique_ptr<T3DO> model = SmallModel();
  try {
    const TKEYFile key(path, TResourcePaths{});
    const TKEYHeader header = TKEYHeader::Read(path, TResourcePaths{});
    bool same = header.NFrames == key.NFrames && header.Flags == key.Flags && header.Fps == key.Fps &&
                header.KeyType == key.KeyType && header.NJoints == key.NJoints &&
                static_cast<std::int32_t>(header.TrackNames.size()) == key.Nodes.Count();
    for (std::int32_t i = 0; same && i < key.Nodes.Count(); ++i) {
      same = header.TrackNames[static_cast<std::size_t>(i)] == key.Nodes.GetItem(i)->MeshName;
    }
    if (!same) std::abort();
    for (const std::int32_t frame : {0, key.NFrames / 2, key.NFrames - 1, key.NFrames, -1}) {
      try {
        key.ApplyFrame(*model, frame);
      } catch (const Exception&) {
      }
    }
  } catch (const Exception&) {
  }
  return 0;
}
