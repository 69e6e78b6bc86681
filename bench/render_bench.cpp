// The renderer on the machine's OpenGL (Mesa; needs an X display), in a
// small hidden window so that the rasterizer's share stays small.
//
// BM_DrawModel: one DrawModel of a model of 32,000 vertices (8 meshes of a
// 40 x 100 grid, 30,888 quads, all with one textured material), against
// BM_DrawFlatArrays: the same frame (view list, rotations, one texture bind,
// glBegin and glEnd per face, the same glTexCoord2f/glVertex3f values, the
// finish and the swap) issued from one flat array. Their ratio is what the
// model's lists, the index checks and the per-face texture selection cost.
//
// BM_LoadTextures: LoadTextures of 60 materials of 256 x 256 from an archive,
// against BM_ReadMaterialBytes: finding and reading the same 60 members'
// bytes. Their ratio is what the palette conversion and the upload cost;
// BM_ReadAndConvertMaterials, the same work without OpenGL, splits it.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchWindow.h"
#include "core/Settings.h"
#include "files/ResourceLookup.h"
#include "ScratchFolder.h"
#include "model/Model3do.h"
#include "platform/GLTarget.h"
#include "render/GLConstants.h"
#include "render/MatMaterial.h"
#include "render/Renderer.h"
#include "writers/GobWriter.h"
#include "writers/MatWriter.h"

namespace {

constexpr std::int32_t kMeshes = 8, kColumns = 40, kRows = 100;
constexpr std::int32_t kMaterials = 60, kSide = 256;

std::string MaterialName(std::int32_t i) { return "t" + std::to_string(i) + ".mat"; }

// One hidden window with its renderer, and an archive with the materials.
struct TRenderFixture {
  ScratchFolder dir;
  std::unique_ptr<TBenchWindow> window;
  std::unique_ptr<TOGLRenderer> renderer;
  std::unique_ptr<TGLTarget> swapTarget;  // the baseline's own way to the same window
  T3DO model;
  std::vector<std::string> names;
  TResourcePaths paths;
  std::string error;

  TRenderFixture() {
    std::vector<GobMember> members{{"mat\\grid.mat", BuildTextureMat(64, 64, std::string(64 * 64, '\x20'))}};
    std::string pixels(kSide * kSide, '\0');
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<char>(i * 7 % 256);
    for (std::int32_t i = 0; i < kMaterials; ++i) {
      members.push_back({"mat\\" + MaterialName(i), BuildTextureMat(kSide, kSide, pixels)});
      names.push_back(MaterialName(i));
    }
    paths.GameGobPath = dir.Write("Res2.gob", BuildGob(members));
    try {
      window = std::make_unique<TBenchWindow>(TBenchWindow::TKind::Hidden, 128, 128);
      renderer = std::make_unique<TOGLRenderer>(window->CreateGLTarget());
      swapTarget = window->CreateGLTarget();
    } catch (const Exception& e) {
      error = e.Message;
      return;
    }
    renderer->BuildViewList();
    BuildModel();
    renderer->LoadTextures(model.Materials, paths);
    renderer->SetCamera(20, 30, 3);
  }

  void BuildModel() {
    model.Materials = {"grid.mat"};
    for (std::int32_t m = 0; m < kMeshes; ++m) {
      T3DOMesh* mesh = model.Meshes.Add(model.NewMesh());
      for (std::int32_t r = 0; r < kRows; ++r) {
        for (std::int32_t c = 0; c < kColumns; ++c) {
          mesh->AddVertex(c * 0.025 - 0.5, m * 0.01, r * 0.01 - 0.5);
        }
      }
      for (std::int32_t r = 0; r + 1 < kRows; ++r) {
        for (std::int32_t c = 0; c + 1 < kColumns; ++c) {
          T3DOFace* face = mesh->AddFace();
          face->Material = 0;
          const std::int32_t corners[4] = {r * kColumns + c, r * kColumns + c + 1, (r + 1) * kColumns + c + 1,
                                           (r + 1) * kColumns + c};
          for (std::int32_t k = 0; k < 4; ++k) {
            const std::int32_t at = face->AddVertex(mesh->Vertices().GetItem(corners[k]));
            face->TXVertices.GetItem(at)->U = static_cast<float>(corners[k] % kColumns);
            face->TXVertices.GetItem(at)->V = static_cast<float>(corners[k] / kColumns);
          }
        }
      }
      auto node = std::make_unique<T3DOHNode>();
      node->MeshIndex = m;
      node->Parent = -1;
      model.Nodes.Add(std::move(node));
    }
    model.ResetPose();
    model.ComputePose();
  }
};

TRenderFixture& Fixture() {
  static TRenderFixture fixture;
  return fixture;
}

std::int64_t CountVertices(const T3DO& model) {
  std::int64_t n = 0;
  for (std::int32_t m = 0; m < model.Meshes.Count(); ++m) n += model.Meshes.GetItem(m)->Vertices().Count();
  return n;
}

void BM_DrawModel(benchmark::State& state) {
  TRenderFixture& f = Fixture();
  if (!f.error.empty()) return state.SkipWithError(f.error.c_str());
  for (auto _ : state) f.renderer->DrawModel(&f.model);
  state.counters["vertices"] = static_cast<double>(CountVertices(f.model));
}
BENCHMARK(BM_DrawModel)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

struct TFlatCorner {
  float S, T, X, Y, Z;
};

void BM_DrawFlatArrays(benchmark::State& state) {
  TRenderFixture& f = Fixture();
  if (!f.error.empty()) return state.SkipWithError(f.error.c_str());
  // The values DrawModel sends, computed once.
  std::vector<TFlatCorner> corners;
  std::vector<std::int32_t> faceSizes;
  const TOGLTexture& texture = *f.renderer->Textures[0].second;
  const double su = 1.0 / texture.Width, sv = 1.0 / texture.Height;
  for (std::int32_t m = 0; m < f.model.Meshes.Count(); ++m) {
    const T3DOMesh& mesh = *f.model.Meshes.GetItem(m);
    for (const TPolygon* face : mesh.Faces.Items()) {
      faceSizes.push_back(face->Vertices.Count());
      for (std::int32_t k = 0; k < face->Vertices.Count(); ++k) {
        const TVertex* v = face->Vertices.GetItem(k);
        const TTXVertex* t = face->TXVertices.GetItem(k);
        corners.push_back({static_cast<float>(t->U * su), static_cast<float>(t->V * sv), static_cast<float>(v->TX),
                           static_cast<float>(v->TY), static_cast<float>(v->TZ)});
      }
    }
  }
  const TOGLRenderer& r = *f.renderer;
  for (auto _ : state) {
    glCallList(1);
    glRotated(-90, 1, 0, 0);
    glRotated(-r.ViewPitch, 1, 0, 0);
    glRotated(-r.ViewYaw, 0, 0, 1);
    glTranslated(-r.CameraPos.X, -r.CameraPos.Y, -r.CameraPos.Z);
    glColor3ub(255, 255, 255);
    glPolygonMode(GL_FRONT, GL_FILL);
    glEnable(GL_TEXTURE_2D);
    const TFlatCorner* c = corners.data();
    for (const std::int32_t size : faceSizes) {
      glBindTexture(GL_TEXTURE_2D, texture.TextureName);
      glBegin(GL_POLYGON);
      for (const TFlatCorner* end = c + size; c != end; ++c) {
        glTexCoord2f(c->S, c->T);
        glVertex3f(c->X, c->Y, c->Z);
      }
      glEnd();
    }
    glFinish();
    f.swapTarget->SwapBuffers();
  }
  state.counters["vertices"] = static_cast<double>(CountVertices(f.model));
}
BENCHMARK(BM_DrawFlatArrays)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_LoadTextures(benchmark::State& state) {
  TRenderFixture& f = Fixture();
  if (!f.error.empty()) return state.SkipWithError(f.error.c_str());
  for (auto _ : state) f.renderer->LoadTextures(f.names, f.paths);
  state.SetBytesProcessed(state.iterations() * kMaterials * kSide * kSide);
  f.renderer->LoadTextures(f.model.Materials, f.paths);
}
BENCHMARK(BM_LoadTextures)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_ReadMaterialBytes(benchmark::State& state) {
  TRenderFixture& f = Fixture();
  if (!f.error.empty()) return state.SkipWithError(f.error.c_str());
  std::vector<char> bytes;
  for (auto _ : state) {
    for (const std::string& name : f.names) {
      TFilePtr file = LocateResource(f.paths, name);
      bytes.resize(static_cast<std::size_t>(file->GetSize()));
      file->Read(bytes.data(), file->GetSize());
      benchmark::DoNotOptimize(bytes.data());
    }
  }
  state.SetBytesProcessed(state.iterations() * kMaterials * kSide * kSide);
}
BENCHMARK(BM_ReadMaterialBytes)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_ReadAndConvertMaterials(benchmark::State& state) {
  TRenderFixture& f = Fixture();
  if (!f.error.empty()) return state.SkipWithError(f.error.c_str());
  for (auto _ : state) {
    for (const std::string& name : f.names) {
      TMAT mat(LocateResource(f.paths, name));
      benchmark::DoNotOptimize(ConvertMaterialImage(mat, DefaultPalette, name).get());
    }
  }
  state.SetBytesProcessed(state.iterations() * kMaterials * kSide * kSide);
}
BENCHMARK(BM_ReadAndConvertMaterials)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
