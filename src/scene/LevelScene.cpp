#include "scene/LevelScene.h"

#include <cmath>
#include <exception>

#include "core/Ascii.h"
#include "render/LevelPalettes.h"
#include "scene/ScenePlacement.h"
#include "scene/SceneTour.h"

namespace {

// Whether two spellings name the same level: the stored one may have been
// typed with other separators or in another case than the index spells it.
bool SameLevel(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const bool separators = (a[i] == '\\' || a[i] == '/') && (b[i] == '\\' || b[i] == '/');
    if (!separators && UpperCaseASCII(a[i]) != UpperCaseASCII(b[i])) return false;
  }
  return true;
}

}  // namespace

TLevelScene::TLevelScene(const TSettings& settings) : settings_(settings), random_(std::random_device{}()) {}

bool TLevelScene::Start() {
  if (!settings_.Level.empty()) return Load(settings_.Level);
  // No level chosen: the first of the game folder's that can be read.
  index_ = std::make_unique<TLevelIndexBuilder>(settings_.GameDir, settings_.ExpansionDirInUse());
  while (!index_->Step(std::chrono::steady_clock::duration::max())) {
  }
  for (const TLevelEntry& entry : index_->Index().Levels) {
    if (Load(entry.Path)) return true;
  }
  return false;
}

bool TLevelScene::Load(const std::string& path) {
  try {
    const TResourcePaths paths =
        LevelResourcePaths(settings_.ResourcePaths(), settings_.GameDir, path, settings_.ExpansionDirInUse());
    std::unique_ptr<TLevel> level = ReadLevelFile(path, paths);
    // A colormap that cannot be read leaves the first one's palette, or the
    // program's own.
    const TLevelPalettes palettes(*level, paths, settings_.Look);
    auto drawing = std::make_unique<TLevelRenderer>(*level, paths, palettes, settings_.Look);
    std::unique_ptr<TLevelCharacter> character = StandCharacter(*level, palettes);
    std::unique_ptr<TLevelFlight> flight = NewFlight(*level, character.get());
    // The old level's lists and textures go once the new one stands.
    flight_ = std::move(flight);
    character_ = std::move(character);
    drawing_ = std::move(drawing);
    level_ = std::move(level);
    path_ = path;
    shown_ = 0;
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

std::unique_ptr<TLevelCharacter> TLevelScene::StandCharacter(const TLevel& level,
                                                             const TLevelPalettes& palettes) const {
  const std::int32_t start = FirstPlayerStart(level);
  if (!settings_.LevelCharacter || start < 0) return nullptr;
  // The character is looked up as the character scene looks it up: its
  // own folder, then the game's archives; coloured as its sector is.
  const TPairPaths pair = StoredPairPaths(settings_);
  if (!pair.Found) return nullptr;  // the level is flown without it
  const TPalette& palette = palettes.Palette(palettes.OfSector(level.Things[static_cast<std::size_t>(start)].Sector));
  try {
    return std::make_unique<TLevelCharacter>(level, start, pair.Model, pair.Animation,
                                             ModelResourcePaths(settings_.ResourcePaths(), pair.Model), palette,
                                             settings_.Look);
  } catch (const std::exception&) {
    return nullptr;  // the level is flown without it
  }
}

std::unique_ptr<TLevelFlight> TLevelScene::NewFlight(const TLevel& level, const TLevelCharacter* character) {
  auto chooser = [this](std::size_t count) { return random_() % count; };
  if (character) {
    const TLevelVector& at = character->Placement().Position;
    const TLevelVector& middle = level.Sectors[static_cast<std::size_t>(character->Sector())].Center;
    // Far enough to see it whole, not merely from outside it.
    if (std::hypot(middle.X - at.X, middle.Y - at.Y, middle.Z - at.Z) >= 2 * character->Radius()) {
      return std::make_unique<TLevelFlight>(level, chooser, ViewFrom(middle, at), character->Sector(),
                                            kCharacterHoldSeconds);
    }
  }
  return std::make_unique<TLevelFlight>(level, chooser);
}

void TLevelScene::Advance(double seconds) {
  if (flight_) flight_->Advance(seconds);
  if (character_) character_->Advance(seconds);
  shown_ += seconds;
  if (settings_.Scene != TSceneKind::Levels || !painted_) return;
  if (!index_) index_ = std::make_unique<TLevelIndexBuilder>(settings_.GameDir, settings_.ExpansionDirInUse());
  if (!index_->Done()) {
    index_->Step(kCastSliceBudget);
    return;
  }
  if (shown_ >= settings_.LevelSeconds) MoveOn();
}

void TLevelScene::MoveOn() {
  shown_ = 0;  // counted again also when nothing else came on
  const auto& levels = index_->Index().Levels;
  if (index_->SourcesChanged()) {
    index_.reset();  // the game's levels changed on disk: listed again first
    return;
  }
  std::size_t at = levels.size();
  for (std::size_t i = 0; i < levels.size(); ++i) {
    if (SameLevel(levels[i].Path, path_)) at = i;
  }
  for (std::size_t step = 1; step <= levels.size(); ++step) {
    const std::size_t next = at == levels.size() ? step - 1 : (at + step) % levels.size();
    if (SameLevel(levels[next].Path, path_)) continue;
    if (Load(levels[next].Path)) return;
  }
}

void TLevelScene::Draw() const {
  if (!drawing_ || !flight_) return;
  const TLevelCamera& camera = flight_->Camera();
  if (!character_) {
    drawing_->Draw(camera);
    return;
  }
  drawing_->Draw(camera, [this, &camera] { character_->Draw(camera.Position); });
}
