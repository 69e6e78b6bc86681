#include "render/LevelThings.h"

#include <algorithm>
#include <exception>

#include "core/Ascii.h"
#include "level/LevelView.h"
#include "model/Model3do.h"
#include "render/GLConstants.h"
#include "render/PlacedModel.h"

TLevelThings::TLevelThings(const TLevel& level, const TResourcePaths& paths, const TLevelPalettes& palettes,
                           TLook look) {
  std::vector<TShown> things;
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
      } catch (const std::exception&) {
        model.Model.reset();  // a model that cannot be read: its things are left out
      }
      found = models_.emplace(key, std::move(model)).first;
    }
    TModel& model = found->second;
    if (!model.Model) continue;
    const std::int32_t palette = palettes.OfSector(level.Things[t].Sector);
    auto textures = model.Textures.find(palette);
    if (textures == model.Textures.end()) {
      textures = model.Textures.try_emplace(palette, *model.Model, palettes.Palette(palette), paths, look).first;
    }
    things.push_back({index, model.Model.get(), &textures->second});
  }
  list_ = glGenLists(1);
  Compile(level, things, look);
}

TLevelThings::~TLevelThings() {
  if (list_ != 0) glDeleteLists(list_, 1);
}

void TLevelThings::Compile(const TLevel& level, const std::vector<TShown>& things, TLook look) {
  glNewList(list_, GL_COMPILE);
  for (const TShown& shown : things) {
    const TLevelThing& thing = level.Things[static_cast<std::size_t>(shown.Thing)];
    DrawPlacedModel(*shown.Model, *shown.Textures, TPlacement(thing),
                    ThingLight(level.Sectors[static_cast<std::size_t>(thing.Sector)]), look);
    ++drawn_;
  }
  glEndList();
}

void TLevelThings::Draw() const { glCallList(list_); }
