// The level renderer on the machine's OpenGL (Mesa; needs an X display), at
// 1280 x 720 in a hidden window, on a level the size of the largest
// community levels: 730 prisms of 9 sides in a row (8,030 surfaces, 39,420
// corners), their surfaces spread over 200 materials of 64 x 64, seen from
// a fixed camera in the first prism looking down the row.
//
// BM_LevelDraw: one frame of TLevelRenderer::Draw (the view list, the
// level, the finish and the swap), against BM_LevelDrawFloor: the same
// frame with the same triangles, colours, texture coordinates and textures
// from one display list built once, GL_TRIANGLES with one texture bind a
// run of a material. Their ratio is what the renderer's way of issuing the
// level costs over the least this driver needs.
//
// BM_LevelDrawPolygons: the floor's list with one GL_POLYGON a surface
// instead of the triangles of a material in one glBegin, as the renderer
// compiles them; it tells how much of the ratio that alone makes.
//
// BM_LevelFirstFrame: from the level's file to its first frame on the
// screen: ReadLevelFile, the renderer's textures and lists, one frame; the
// read alone is its counter read_ms.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "BenchWindow.h"
#include "ScratchFolder.h"
#include "core/Errors.h"
#include "core/Settings.h"
#include "level/Level.h"
#include "level/LevelView.h"
#include "render/GLConstants.h"
#include "render/LevelRenderer.h"
#include "render/Renderer.h"
#include "render/Texture.h"
#include "writers/GobWriter.h"
#include "writers/LevelTextWriter.h"
#include "writers/MatWriter.h"

namespace {

constexpr int kSectors = 730, kSides = 9, kMaterials = 200, kSide = 64;
constexpr std::int32_t kWidth = 1280, kHeight = 720;
constexpr GLenum kTriangles = 0x0004;  // GL_TRIANGLES, which the renderer does not use

std::string MaterialName(int i) { return "lv" + std::to_string(i) + ".mat"; }

// The prisms' walls take one material and their floors and ceilings
// another, a pair a prism, so that each material comes back every hundred
// prisms as a real level's do here and there across it.
JklLevel BenchLevel() {
  JklLevel level = PrismRowLevel(kSectors, kSides);
  level.Materials.clear();
  for (int m = 0; m < kMaterials; ++m) level.Materials.push_back(MaterialName(m) + " 1 1");
  for (std::size_t s = 0; s < level.Surfaces.size(); ++s) {
    const int prism = static_cast<int>(s) / (kSides + 2);
    const bool side = static_cast<int>(s) % (kSides + 2) < kSides;
    const int material = (prism % (kMaterials / 2)) * 2 + (side ? 0 : 1);
    std::string& surface = level.Surfaces[s];
    surface = std::to_string(material) + surface.substr(surface.find('\t'));
  }
  return level;
}

std::string MaterialPixels(int m) {
  std::string pixels(kSide * kSide, '\0');
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x)
      pixels[static_cast<std::size_t>(y * kSide + x)] = static_cast<char>((x / 8 + y / 8) % 2 ? 32 + m % 32 : 96 + m % 48);
  return pixels;
}

// The camera: in the first prism, at half its height, looking along the row (+x).
TLevelCamera BenchCamera() {
  TLevelCamera camera;
  camera.Position = {-0.5, 0.0, 0.75};
  camera.Yaw = -90;
  return camera;
}

// The floor's display list: every drawn surface as a fan of triangles, front
// faces counter-clockwise as the renderer turns them, the renderer's corner
// light as the colour; one glBegin a material. With `polygons`, one
// GL_POLYGON a surface instead.
GLuint BuildFloorList(const TLevel& level, const std::vector<std::unique_ptr<TOGLTexture>>& textures,
                      bool polygons) {
  std::vector<std::int32_t> sectorOf(level.Surfaces.size(), -1);
  for (std::size_t s = 0; s < level.Sectors.size(); ++s)
    for (std::int32_t i = 0; i < level.Sectors[s].SurfaceCount; ++i)
      sectorOf[static_cast<std::size_t>(level.Sectors[s].FirstSurface + i)] = static_cast<std::int32_t>(s);
  const GLuint list = glGenLists(1);
  glNewList(list, GL_COMPILE);
  for (std::int32_t m = 0; m < static_cast<std::int32_t>(level.Materials.size()); ++m) {
    const TOGLTexture& texture = *textures[static_cast<std::size_t>(m)];
    texture.Select();
    if (!polygons) glBegin(kTriangles);
    for (std::size_t s = 0; s < level.Surfaces.size(); ++s) {
      const TLevelSurface& surface = level.Surfaces[s];
      if (surface.Material != m || surface.GeoMode < 3 || surface.CornerCount < 3) continue;
      double nx = 0, ny = 0, nz = 0;
      const auto vertexOf = [&](std::int32_t k) -> const TLevelVector& {
        return level.Vertices[static_cast<std::size_t>(
            level.Corners[static_cast<std::size_t>(surface.FirstCorner + k % surface.CornerCount)].Vertex)];
      };
      for (std::int32_t k = 0; k < surface.CornerCount; ++k) {
        const TLevelVector &a = vertexOf(k), &b = vertexOf(k + 1);
        nx += (a.Y - b.Y) * (a.Z + b.Z);
        ny += (a.Z - b.Z) * (a.X + b.X);
        nz += (a.X - b.X) * (a.Y + b.Y);
      }
      const bool forward = nx * surface.Normal.X + ny * surface.Normal.Y + nz * surface.Normal.Z >= 0;
      const TLevelSector* owner =
          sectorOf[s] >= 0 ? &level.Sectors[static_cast<std::size_t>(sectorOf[s])] : nullptr;
      const auto corner = [&](std::int32_t k) {
        const std::int32_t at = forward ? k : surface.CornerCount - 1 - k;
        const TLevelCorner& c = level.Corners[static_cast<std::size_t>(surface.FirstCorner + at)];
        float light = std::fmin(std::fmax(c.Intensity + surface.ExtraLight, 0.0f), 1.0f);
        if (owner) light = std::fmax(light, std::fmin(std::fmax(owner->ExtraLight, 0.0f), 1.0f));
        glColor4f(light, light, light, 1.0f);
        const TLevelTextureVertex& uv = level.TextureVertices[static_cast<std::size_t>(c.TextureVertex)];
        glTexCoord2f(uv.U / static_cast<float>(texture.Width), uv.V / static_cast<float>(texture.Height));
        const TLevelVector& v = level.Vertices[static_cast<std::size_t>(c.Vertex)];
        glVertex3f(static_cast<GLfloat>(v.X), static_cast<GLfloat>(v.Y), static_cast<GLfloat>(v.Z));
      };
      if (polygons) {
        glBegin(GL_POLYGON);
        for (std::int32_t k = 0; k < surface.CornerCount; ++k) corner(k);
        glEnd();
        continue;
      }
      for (std::int32_t k = 1; k + 1 < surface.CornerCount; ++k) {
        corner(0);
        corner(k);
        corner(k + 1);
      }
    }
    if (!polygons) glEnd();
  }
  glEndList();
  return list;
}

struct TLevelDrawFixture {
  ScratchFolder dir;
  std::string levelPath;
  TResourcePaths paths;
  std::unique_ptr<TBenchWindow> window;
  std::unique_ptr<TOGLRenderer> renderer;
  std::unique_ptr<TLevel> level;
  std::unique_ptr<TLevelRenderer> drawing;
  // The floors' textures, made the same way as the renderer's, and their
  // two lists (triangles, polygons), built beside the renderer's so that
  // every benchmark draws in the same state of the driver.
  std::vector<std::unique_ptr<TOGLTexture>> textures;
  GLuint floorLists[2] = {0, 0};
  std::string error;

  TLevelDrawFixture() {
    std::vector<GobMember> members{{"jkl\\bench.jkl", BuildJkl(BenchLevel())}};
    for (int m = 0; m < kMaterials; ++m)
      members.push_back({"mat\\" + MaterialName(m), BuildTextureMat(kSide, kSide, MaterialPixels(m))});
    paths.LevelGobPath = dir.Write("Episode/bench.gob", BuildGob(members));
    levelPath = paths.LevelGobPath + ">jkl\\bench.jkl";
    try {
      window = std::make_unique<TBenchWindow>(TBenchWindow::TKind::Hidden, kWidth, kHeight);
      renderer = std::make_unique<TOGLRenderer>(window->CreateGLTarget());
      renderer->Resize(0, 0, kWidth, kHeight);
      renderer->BuildViewList();
      level = ReadLevelFile(levelPath, paths);
      drawing = std::make_unique<TLevelRenderer>(*level, paths, DefaultPalette);
      for (const TLevelMaterial& m : level->Materials)
        textures.push_back(std::make_unique<TOGLTexture>(m.Name, DefaultPalette, paths));
      floorLists[0] = BuildFloorList(*level, textures, false);
      floorLists[1] = BuildFloorList(*level, textures, true);
    } catch (const Exception& e) {
      error = e.Message;
    }
  }
};

TLevelDrawFixture& Fixture() {
  static TLevelDrawFixture fixture;
  return fixture;
}

void Counters(benchmark::State& state, const TLevel& level) {
  state.counters["surfaces"] = static_cast<double>(level.Surfaces.size());
  state.counters["corners"] = static_cast<double>(level.Corners.size());
  state.counters["sectors"] = static_cast<double>(level.Sectors.size());
  state.counters["materials"] = static_cast<double>(level.Materials.size());
}

void BM_LevelDraw(benchmark::State& state) {
  TLevelDrawFixture& f = Fixture();
  if (!f.error.empty()) return state.SkipWithError(f.error.c_str());
  const TLevelCamera camera = BenchCamera();
  // The driver compiles what it needs on the first frames it draws: those
  // count in BM_LevelFirstFrame, not here.
  for (int i = 0; i < 3; ++i) f.renderer->DrawFrame([&] { f.drawing->Draw(camera); });
  for (auto _ : state) f.renderer->DrawFrame([&] { f.drawing->Draw(camera); });
  Counters(state, *f.level);
  state.counters["drawn_surfaces"] = f.drawing->DrawnSurfaces();
}
BENCHMARK(BM_LevelDraw)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void DrawFloorFrames(benchmark::State& state, bool polygons) {
  TLevelDrawFixture& f = Fixture();
  if (!f.error.empty()) return state.SkipWithError(f.error.c_str());
  const TLevel& level = *f.level;
  const GLuint list = f.floorLists[polygons ? 1 : 0];
  const TLevelCamera camera = BenchCamera();
  const auto frame = [&] {
    f.renderer->DrawFrame([&] {
      glMatrixMode(GL_MODELVIEW);
      glLoadIdentity();
      glRotated(-90, 1, 0, 0);
      glRotated(-camera.Pitch, 1, 0, 0);
      glRotated(-camera.Yaw, 0, 0, 1);
      glTranslated(-camera.Position.X, -camera.Position.Y, -camera.Position.Z);
      glShadeModel(GL_SMOOTH);
      glCallList(list);
      glShadeModel(GL_FLAT);
      glColor3ub(255, 255, 255);
    });
  };
  for (int i = 0; i < 3; ++i) frame();
  for (auto _ : state) frame();
  Counters(state, level);
}

void BM_LevelDrawFloor(benchmark::State& state) { DrawFloorFrames(state, false); }
BENCHMARK(BM_LevelDrawFloor)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_LevelDrawPolygons(benchmark::State& state) { DrawFloorFrames(state, true); }
BENCHMARK(BM_LevelDrawPolygons)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_LevelFirstFrame(benchmark::State& state) {
  TLevelDrawFixture& f = Fixture();
  if (!f.error.empty()) return state.SkipWithError(f.error.c_str());
  const TLevelCamera camera = BenchCamera();
  double readSeconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const std::unique_ptr<TLevel> level = ReadLevelFile(f.levelPath, f.paths);
    readSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const TLevelRenderer drawing(*level, f.paths, DefaultPalette);
    f.renderer->DrawFrame([&] { drawing.Draw(camera); });
  }
  state.counters["read_ms"] = readSeconds * 1e3 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LevelFirstFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(10);

}  // namespace
