#include "render/LevelThings.h"

#include <algorithm>
#include <exception>

#include "core/Ascii.h"
#include "level/LevelView.h"
#include "model/Model3do.h"
#include "render/GLConstants.h"
#include "render/PlacedModel.h"

TLevelThings::TLevelThings(const TLevel& level, const TResourcePaths& paths, const TPalette& palette) {
  std::vector<std::pair<std::int32_t, const TModel*>> things;
  for (std::size_t t = 0; t < level.Things.size(); ++t) {
    const std::int32_t index = static_cast<std::int32_t>(t);
    if (IsPlayerStart(level, index)) continue;
    const std::string name = level.ThingModel(index);
    if (name.empty()) continue;
    const std::string key = UpperCaseASCII(name);
    auto found = models_.find(key);
    if (found == models_.end()) {
      TModel model;
      try {
        model.Model = T3DO::CreateFromFile(name, 0, paths);
        model.Model->ComputePose();
        for (const std::string& material : model.Model->Materials) {
          model.Textures.push_back(std::make_unique<TOGLTexture>(material, palette, paths));
        }
      } catch (const std::exception&) {
        model.Model.reset();  // a model that cannot be read: its things are left out
      }
      found = models_.emplace(key, std::move(model)).first;
    }
    if (found->second.Model) things.emplace_back(index, &found->second);
  }
  list_ = glGenLists(1);
  Compile(level, things);
}

TLevelThings::~TLevelThings() {
  if (list_ != 0) glDeleteLists(list_, 1);
}

void TLevelThings::Compile(const TLevel& level, const std::vector<std::pair<std::int32_t, const TModel*>>& things) {
  glNewList(list_, GL_COMPILE);
  for (const auto& [index, model] : things) {
    const TLevelThing& thing = level.Things[static_cast<std::size_t>(index)];
    DrawPlacedModel(*model->Model, model->Textures, TPlacement(thing),
                    ThingLight(level.Sectors[static_cast<std::size_t>(thing.Sector)]));
    ++drawn_;
  }
  glEndList();
}

void TLevelThings::Draw() const { glCallList(list_); }
