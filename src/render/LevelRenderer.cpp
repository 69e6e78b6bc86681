#include "render/LevelRenderer.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "render/GLConstants.h"

namespace {

// The surfaces' geometry modes that put something on the screen: solid and
// textured (0 draws nothing, 1 and 2 only corners and edges, which the game
// uses for its map, not its view).
bool ModeDraws(std::int32_t geoMode) { return geoMode >= 3; }

constexpr float kTranslucentAlpha = 0.5f;
constexpr double kPi = 3.14159265358979323846;

float Clamp01(double value) { return static_cast<float>(std::clamp(value, 0.0, 1.0)); }

// The light of a surface's corner, as the game lights a level's surfaces.
float CornerLight(const TLevelSurface& surface, const TLevelCorner& corner, const TLevelSector* sector) {
  const float floor = sector ? Clamp01(sector->ExtraLight) : 0.0f;
  switch (surface.LightMode) {
    case kFullyLit: return 1.0f;
    case kNotLit: return std::max(Clamp01(surface.ExtraLight), floor);
    default: return std::max(Clamp01(corner.Intensity + surface.ExtraLight), floor);
  }
}

// Whether a surface's corners, in their order, turn counter-clockwise seen
// from the side its normal points to (Newell's normal against the stored one).
bool RunsCounterClockwise(const TLevel& level, const TLevelSurface& surface) {
  double x = 0, y = 0, z = 0;
  for (std::int32_t k = 0; k < surface.CornerCount; ++k) {
    const TLevelVector& a = level.Vertices[static_cast<std::size_t>(level.Corners[static_cast<std::size_t>(surface.FirstCorner + k)].Vertex)];
    const TLevelVector& b = level.Vertices[static_cast<std::size_t>(
        level.Corners[static_cast<std::size_t>(surface.FirstCorner + (k + 1) % surface.CornerCount)].Vertex)];
    x += (a.Y - b.Y) * (a.Z + b.Z);
    y += (a.Z - b.Z) * (a.X + b.X);
    z += (a.X - b.X) * (a.Y + b.Y);
  }
  return x * surface.Normal.X + y * surface.Normal.Y + z * surface.Normal.Z >= 0;
}

}  // namespace

TLevelRenderer::TLevelRenderer(const TLevel& level, const TResourcePaths& paths, const TLevelPalettes& palettes,
                               TLook look)
    : level_(level) {
  sectorOf_.assign(level.Surfaces.size(), -1);
  for (std::size_t s = 0; s < level.Sectors.size(); ++s) {
    const TLevelSector& sector = level.Sectors[s];
    for (std::int32_t i = 0; i < sector.SurfaceCount; ++i) {
      sectorOf_[static_cast<std::size_t>(sector.FirstSurface + i)] = static_cast<std::int32_t>(s);
    }
  }
  paletteOf_.reserve(level.Surfaces.size());
  for (const std::int32_t sector : sectorOf_) paletteOf_.push_back(palettes.OfSector(sector));
  MakeTextures(paths, palettes);

  for (std::size_t s = 0; s < level.Surfaces.size(); ++s) {
    const TLevelSurface& surface = level.Surfaces[s];
    if (surface.Material < 0 || !ModeDraws(surface.GeoMode)) continue;
    if ((surface.SurfaceFlags & (kHorizonSky | kCeilingSky)) == 0) continue;
    const std::int32_t sector = sectorOf_[s];
    const TLevelSector* owner = sector >= 0 ? &level.Sectors[static_cast<std::size_t>(sector)] : nullptr;
    const float light = surface.LightMode == kFullyLit ? 1.0f : std::max(Clamp01(surface.ExtraLight), owner ? Clamp01(owner->ExtraLight) : 0.0f);
    sky_.push_back({static_cast<std::int32_t>(s), light, TextureOf(static_cast<std::int32_t>(s), false)});
  }

  Gather(opaque_, false);
  Gather(translucent_, true);
  things_ = std::make_unique<TLevelThings>(level, paths, palettes, look);
}

void TLevelRenderer::MakeTextures(const TResourcePaths& paths, const TLevelPalettes& palettes) {
  // What the surfaces need: each material through the palettes of the
  // sectors it is seen in, and once more with index 0 clear where a
  // translucent surface shows it.
  std::set<TTextureKey> needed;
  for (std::size_t s = 0; s < level_.Surfaces.size(); ++s) {
    const TLevelSurface& surface = level_.Surfaces[s];
    if (surface.Material < 0) continue;
    needed.insert({surface.Material, paletteOf_[s], false});
    if ((surface.FaceFlags & kTranslucentFace) != 0) needed.insert({surface.Material, paletteOf_[s], true});
  }
  const auto make = [&](const TTextureKey& key) {
    const auto& [material, palette, clearZero] = key;
    textures_.emplace(key, std::make_unique<TOGLTexture>(level_.Materials[static_cast<std::size_t>(material)].Name,
                                                         palettes.Palette(palette), paths, clearZero));
  };
  // Every material through the first palette, whether a surface shows it or
  // not (what the level's textures are counted by), then what other
  // palettes the surfaces need.
  for (std::size_t m = 0; m < level_.Materials.size(); ++m) {
    const auto material = static_cast<std::int32_t>(m);
    make({material, 0, false});
    if (needed.count({material, 0, true}) != 0) make({material, 0, true});
  }
  for (const TTextureKey& key : needed) {
    if (std::get<1>(key) != 0) make(key);
  }
}

TLevelRenderer::~TLevelRenderer() = default;

std::int32_t TLevelRenderer::Textured() const {
  std::int32_t count = 0;
  for (std::size_t m = 0; m < level_.Materials.size(); ++m) {
    const auto found = textures_.find({static_cast<std::int32_t>(m), 0, false});
    count += found != textures_.end() && found->second->TextureName != 0 ? 1 : 0;
  }
  return count;
}

const TOGLTexture* TLevelRenderer::TextureOf(std::int32_t surface, bool clearZero) const {
  const std::int32_t material = level_.Surfaces[static_cast<std::size_t>(surface)].Material;
  const auto found = textures_.find({material, paletteOf_[static_cast<std::size_t>(surface)], clearZero});
  return found != textures_.end() ? found->second.get() : nullptr;
}

void TLevelRenderer::Gather(TTriangleBatches& batches, bool translucent) {
  std::vector<std::int32_t> order;
  for (std::size_t s = 0; s < level_.Surfaces.size(); ++s) {
    const TLevelSurface& surface = level_.Surfaces[s];
    if (surface.Material < 0 || !ModeDraws(surface.GeoMode) || surface.CornerCount < 3) continue;
    if ((surface.SurfaceFlags & (kHorizonSky | kCeilingSky)) != 0) continue;
    if (((surface.FaceFlags & kTranslucentFace) != 0) != translucent) continue;
    order.push_back(static_cast<std::int32_t>(s));
  }
  // By material, then by palette: each texture bound once a frame.
  const auto key = [this](std::int32_t s) {
    return std::make_pair(level_.Surfaces[static_cast<std::size_t>(s)].Material, paletteOf_[static_cast<std::size_t>(s)]);
  };
  std::stable_sort(order.begin(), order.end(), [&key](std::int32_t a, std::int32_t b) { return key(a) < key(b); });
  gathered_ += static_cast<std::int32_t>(order.size());

  std::vector<TTriangleBatches::TCorner> corners;
  TTexCoord last;  // a corner without texture coordinates keeps the last given, as OpenGL's current ones
  for (const std::int32_t s : order) {
    batches.Use(TextureOf(s, translucent));
    Corners(s, translucent ? kTranslucentAlpha : 1.0f, last, corners);
    batches.AddPolygon(corners);
  }
}

void TLevelRenderer::Corners(std::int32_t index, float alpha, TTexCoord& last,
                             std::vector<TTriangleBatches::TCorner>& corners) const {
  const TLevelSurface& surface = level_.Surfaces[static_cast<std::size_t>(index)];
  const TOGLTexture* texture = TextureOf(index, false);
  // A material that could not be read has no size: its surfaces are drawn
  // untextured, as a model's faces are.
  const double scaleU = texture && texture->Width > 0 ? 1.0 / texture->Width : 1.0;
  const double scaleV = texture && texture->Height > 0 ? 1.0 / texture->Height : 1.0;
  const std::int32_t sector = sectorOf_[static_cast<std::size_t>(index)];
  const TLevelSector* owner = sector >= 0 ? &level_.Sectors[static_cast<std::size_t>(sector)] : nullptr;
  const bool forward = RunsCounterClockwise(level_, surface);

  corners.clear();
  for (std::int32_t k = 0; k < surface.CornerCount; ++k) {
    const std::int32_t at = forward ? k : surface.CornerCount - 1 - k;
    const TLevelCorner& corner = level_.Corners[static_cast<std::size_t>(surface.FirstCorner + at)];
    const float light = CornerLight(surface, corner, owner);
    if (corner.TextureVertex >= 0) {
      const TLevelTextureVertex& uv = level_.TextureVertices[static_cast<std::size_t>(corner.TextureVertex)];
      last = {static_cast<GLfloat>(uv.U * scaleU), static_cast<GLfloat>(uv.V * scaleV)};
    }
    const TLevelVector& v = level_.Vertices[static_cast<std::size_t>(corner.Vertex)];
    corners.push_back({static_cast<GLfloat>(v.X), static_cast<GLfloat>(v.Y), static_cast<GLfloat>(v.Z), last.U, last.V,
                       light, light, light, alpha});
  }
}

void TLevelRenderer::DrawSky(const TLevelCamera& camera) const {
  for (const TSkySurface& sky : sky_) {
    const TLevelSurface& surface = level_.Surfaces[static_cast<std::size_t>(sky.Surface)];
    if (surface.CornerCount < 3) continue;
    if (sky.Texture) sky.Texture->Select();
    const bool ceiling = (surface.SurfaceFlags & kCeilingSky) != 0;
    const bool forward = RunsCounterClockwise(level_, surface);
    glColor4f(sky.Light, sky.Light, sky.Light, 1.0f);
    glBegin(GL_POLYGON);
    for (std::int32_t k = 0; k < surface.CornerCount; ++k) {
      const std::int32_t at = forward ? k : surface.CornerCount - 1 - k;
      const TLevelCorner& corner = level_.Corners[static_cast<std::size_t>(surface.FirstCorner + at)];
      const TLevelVector& v = level_.Vertices[static_cast<std::size_t>(corner.Vertex)];
      const double dx = v.X - camera.Position.X, dy = v.Y - camera.Position.Y, dz = v.Z - camera.Position.Z;
      double u = 0, w = 0;
      if (ceiling) {
        // A plane far overhead: where the line of sight meets it.
        const double up = std::max(dz, 1e-3);
        u = dx / up * 0.25;
        w = dy / up * 0.25;
      } else {
        // A band around the horizon: four turns of the texture a turn of the view.
        u = std::atan2(dy, dx) / (2 * kPi) * 4;
        w = 0.5 - std::atan2(dz, std::hypot(dx, dy)) / kPi * 2;
      }
      glTexCoord2f(static_cast<GLfloat>(u), static_cast<GLfloat>(w));
      glVertex3f(static_cast<GLfloat>(v.X), static_cast<GLfloat>(v.Y), static_cast<GLfloat>(v.Z));
    }
    glEnd();
  }
}

void TLevelRenderer::Draw(const TLevelCamera& camera, const std::function<void()>& beside) const {
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // Eye space looks down -z with y up; the level's up is z and its 0 yaw +y.
  glRotated(-90, 1, 0, 0);
  glRotated(-camera.Pitch, 1, 0, 0);
  glRotated(-camera.Yaw, 0, 0, 1);
  glTranslated(-camera.Position.X, -camera.Position.Y, -camera.Position.Z);

  glShadeModel(GL_SMOOTH);
  DrawSky(camera);
  opaque_.Draw();
  things_->Draw();
  if (beside) beside();
  // Over what is already there, nearest last would be right; the surfaces
  // keep their material order, and half-opaque surfaces seldom overlap.
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  translucent_.Draw();
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glShadeModel(GL_FLAT);
  glColor3ub(255, 255, 255);
}
