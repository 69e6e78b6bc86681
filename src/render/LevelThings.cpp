/*
 * Turns a level's things into a list of ready entries, then draws from that list alone. The
 * constructor walks the things in order, finds or reads each model by its upper-case name, finds
 * or makes that model's textures for the sector's palette, and stores both with a placement and a
 * light. Draw looks nothing up again.
 */
#include "render/LevelThings.h"

#include <algorithm>
#include <exception>

#include "core/Ascii.h"
#include "level/LevelView.h"
#include "model/Model3do.h"
#include "render/GLConstants.h"
#include "render/PlacedModel.h"

TLevelThings::TLevelThings(const TLevel& level, const TResourcePaths& paths, const TLevelPalettes& palettes,
                           TLook look)
    : look_(look) {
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
      // A failed read is stored too, as a null model, so the next thing with that name is skipped
      // without trying the file again.
      found = models_.emplace(key, std::move(model)).first;
    }
    TModel& model = found->second;
    if (!model.Model) continue;
    const std::int32_t palette = palettes.OfSector(level.Things[t].Sector);
    auto textures = model.Textures.find(palette);
    if (textures == model.Textures.end()) {
      textures = model.Textures.try_emplace(palette, *model.Model, palettes.Palette(palette), paths, look).first;
    }
    const TLevelThing& thing = level.Things[t];
    // The entry holds bare pointers into models_, which stay valid because inserting into a
    // std::map moves no existing element and nothing is erased.
    shown_.push_back({model.Model.get(), &textures->second, TPlacement(thing),
                      ThingLight(level.Sectors[static_cast<std::size_t>(thing.Sector)])});
  }
}

TLevelThings::~TLevelThings() = default;

void TLevelThings::Draw() const {
  for (const TShown& shown : shown_) DrawPlacedModel(*shown.Model, *shown.Textures, shown.Placement, shown.Light, look_);
}
