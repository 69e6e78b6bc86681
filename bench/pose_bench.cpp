// T3DO::ComputePose on a chain of 8 nodes, each carrying a mesh of 4,000
// vertices (32,000 in all), every node turned on all three axes and with a
// pivot: the vertices of the node at depth d pass through d placements, so
// one pose is 4,000 x (1 + 2 + ... + 8) = 144,000 vertex-levels.
// per_vertex_level is the time of one.
//
// The baseline does the same arithmetic in a plain loop over one flat array
// of vertices: the same matrices from BuildRotationMatrix, and per vertex the
// pivot added, each matrix applied with the sums in ApplyMatrix's order and
// the node's offset added, from the node up to the root. Its results are
// checked to equal ComputePose's to the bit before it is timed; their ratio
// is what the model's lists of pointers and the level-by-level walk cost.

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "model/Model3do.h"
#include "model/Rotation.h"

namespace {

constexpr std::int32_t kDepth = 8;
constexpr std::int32_t kVerticesPerNode = 4000;
constexpr std::int64_t kVertexLevels = static_cast<std::int64_t>(kVerticesPerNode) * kDepth * (kDepth + 1) / 2;

struct TPoseFixture {
  T3DO model;
  std::vector<TVertex> flat;  // node 0's vertices, then node 1's, ...

  TPoseFixture() {
    std::uint64_t state = 12345;
    auto next = [&state] {  // a fixed sequence in [-1, 1)
      state = state * 6364136223846793005ULL + 1442695040888963407ULL;
      return static_cast<double>(state >> 11) * (2.0 / 9007199254740992.0) - 1.0;
    };
    for (std::int32_t n = 0; n < kDepth; ++n) {
      T3DOMesh* mesh = model.Meshes.Add(model.NewMesh());
      for (std::int32_t v = 0; v < kVerticesPerNode; ++v) {
        TVertex vertex;
        vertex.X = next() * 0.1;
        vertex.Y = next() * 0.1;
        vertex.Z = next() * 0.1;
        mesh->AddVertex(vertex.X, vertex.Y, vertex.Z);
        flat.push_back(vertex);
      }
      auto node = std::make_unique<T3DOHNode>();
      node->MeshIndex = n;
      node->Parent = n - 1;
      node->BaseX = next() * 0.05;
      node->BaseY = next() * 0.05;
      node->BaseZ = 0.1 + next() * 0.05;
      node->BasePitch = 10 + 37.5 * n;
      node->BaseYaw = 350 - 23.25 * n;
      node->BaseRoll = 5 + 41.125 * n;
      node->PivotX = next() * 0.01;
      node->PivotY = next() * 0.01;
      node->PivotZ = next() * 0.01;
      model.Nodes.Add(std::move(node));
    }
    model.ResetPose();
  }
};

TPoseFixture& Fixture() {
  static TPoseFixture fixture;
  return fixture;
}

// ApplyMatrix's arithmetic, written out: each row summed from 0, left to
// right, every partial sum a double.
inline void Rotate(const TMatrix3& m, double& x, double& y, double& z) {
  double r0 = 0, r1 = 0, r2 = 0;
  r0 = r0 + m.M[0][0] * x;
  r0 = r0 + m.M[0][1] * y;
  r0 = r0 + m.M[0][2] * z;
  r1 = r1 + m.M[1][0] * x;
  r1 = r1 + m.M[1][1] * y;
  r1 = r1 + m.M[1][2] * z;
  r2 = r2 + m.M[2][0] * x;
  r2 = r2 + m.M[2][1] * y;
  r2 = r2 + m.M[2][2] * z;
  x = r0;
  y = r1;
  z = r2;
}

// The baseline: per node, the matrices and offsets of the node and its
// ancestors, then each vertex taken through all of them at once.
void FlatPose(const T3DO& model, std::vector<TVertex>& flat) {
  TMatrix3 matrix[kDepth];
  double offset[kDepth][3];
  std::size_t first = 0;
  for (std::int32_t n = 0; n < model.Nodes.Count(); ++n) {
    const T3DOHNode* node = model.Nodes.GetItem(n);
    int levels = 0;
    for (const T3DOHNode* a = node;; a = model.Nodes.GetItem(a->Parent)) {
      BuildRotationMatrix(matrix[levels], a->Pitch, a->Yaw, a->Roll);
      offset[levels][0] = a->X;
      offset[levels][1] = a->Y;
      offset[levels][2] = a->Z;
      ++levels;
      if (a->Parent == -1) break;
    }
    const double px = node->PivotX, py = node->PivotY, pz = node->PivotZ;
    TVertex* v = flat.data() + first;
    TVertex* const end = v + kVerticesPerNode;
    for (; v != end; ++v) {
      double x = v->X + px, y = v->Y + py, z = v->Z + pz;
      for (int k = 0; k < levels; ++k) {
        Rotate(matrix[k], x, y, z);
        x = x + offset[k][0];
        y = y + offset[k][1];
        z = z + offset[k][2];
      }
      v->TX = x;
      v->TY = y;
      v->TZ = z;
    }
    first += kVerticesPerNode;
  }
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool FlatEqualsModel(const TPoseFixture& f) {
  std::size_t i = 0;
  for (std::int32_t m = 0; m < f.model.Meshes.Count(); ++m) {
    const TVertices& pool = f.model.Meshes.GetItem(m)->Vertices();
    for (std::int32_t v = 0; v < pool.Count(); ++v, ++i) {
      const TVertex* posed = pool.GetItem(v);
      const TVertex& flat = f.flat[i];
      if (!SameBits(posed->TX, flat.TX) || !SameBits(posed->TY, flat.TY) || !SameBits(posed->TZ, flat.TZ)) {
        return false;
      }
    }
  }
  return i == f.flat.size();
}

void SetPoseCounters(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * kVertexLevels);
  state.counters["per_vertex_level"] = benchmark::Counter(
      static_cast<double>(kVertexLevels), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ComputePose(benchmark::State& state) {
  TPoseFixture& f = Fixture();
  for (auto _ : state) {
    f.model.ComputePose();
    benchmark::ClobberMemory();
  }
  SetPoseCounters(state);
}
BENCHMARK(BM_ComputePose)->Unit(benchmark::kMicrosecond);

void BM_PoseFlatLoop(benchmark::State& state) {
  TPoseFixture& f = Fixture();
  f.model.ComputePose();
  FlatPose(f.model, f.flat);
  if (!FlatEqualsModel(f)) {
    state.SkipWithError("the flat loop's vertices differ from ComputePose's");
    return;
  }
  for (auto _ : state) {
    FlatPose(f.model, f.flat);
    benchmark::ClobberMemory();
  }
  SetPoseCounters(state);
}
BENCHMARK(BM_PoseFlatLoop)->Unit(benchmark::kMicrosecond);

}  // namespace
