#pragma once
// The things of a level that show a model (a template's or their own
// model3d), drawn where they stand, turned as they face, in the light of
// their sector and through its palette (PlacedModel); the player starts are
// not drawn. Each model is read once, its materials made into textures once
// for each palette its things' sectors take. The things are drawn afresh
// every frame: compiling them into a display list once a level would cost
// memory that Mesa's software drivers never give back (see TriangleBatches).

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Settings.h"
#include "level/Level.h"
#include "render/GLLoader.h"
#include "render/LevelPalettes.h"
#include "render/PlacedModel.h"

class T3DO;

class TLevelThings {
 public:
  // Needs an OpenGL context current. A model that cannot be read leaves its
  // things out.
  TLevelThings(const TLevel& level, const TResourcePaths& paths, const TLevelPalettes& palettes, TLook look);
  TLevelThings(const TLevelThings&) = delete;
  TLevelThings& operator=(const TLevelThings&) = delete;
  ~TLevelThings();

  void Draw() const;
  // The things drawn, and the models they show.
  std::int32_t Drawn() const { return static_cast<std::int32_t>(shown_.size()); }
  std::int32_t Models() const { return static_cast<std::int32_t>(models_.size()); }

 private:
  struct TModel {
    std::unique_ptr<T3DO> Model;
    std::map<std::int32_t, TModelTextures> Textures;  // by palette
  };
  // A thing drawn: its model, the textures of its sector's palette, where it
  // stands and its sector's light.
  struct TShown {
    const T3DO* Model;
    const TModelTextures* Textures;
    TPlacement Placement;
    float Light;
  };

  std::map<std::string, TModel> models_;  // by the name the things give, upper case
  std::vector<TShown> shown_;
  TLook look_;
};
