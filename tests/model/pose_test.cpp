#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "model/Model3do.h"

namespace {

constexpr double kTolerance = 1e-12;

// A model built in memory: nodes (mesh, parent, offset, angles, pivot), each
// mesh with the given vertices.
struct NodeSpec {
  std::int32_t Mesh;
  std::int32_t Parent;
  double X, Y, Z, Pitch, Yaw, Roll;
  double PivotX = 0, PivotY = 0, PivotZ = 0;
};

std::unique_ptr<T3DO> BuildModel(const std::vector<std::vector<TVector3>>& meshes, const std::vector<NodeSpec>& nodes) {
  auto model = std::make_unique<T3DO>();
  for (const auto& vertices : meshes) {
    T3DOMesh& mesh = *model->Meshes.Add(model->NewMesh());
    for (const TVector3& v : vertices) mesh.AddVertex(v.X, v.Y, v.Z);
  }
  for (const NodeSpec& s : nodes) {
    T3DOHNode& n = *model->Nodes.Add(std::make_unique<T3DOHNode>());
    n.MeshIndex = s.Mesh;
    n.Parent = s.Parent;
    n.BaseX = s.X, n.BaseY = s.Y, n.BaseZ = s.Z;
    n.BasePitch = s.Pitch, n.BaseYaw = s.Yaw, n.BaseRoll = s.Roll;
    n.PivotX = s.PivotX, n.PivotY = s.PivotY, n.PivotZ = s.PivotZ;
  }
  model->ResetPose();
  model->ComputePose();
  return model;
}

void ExpectPosed(const T3DO& model, std::int32_t mesh, std::int32_t vertex, double x, double y, double z) {
  const TVertex& v = *model.Meshes.GetItem(mesh)->Vertices().GetItem(vertex);
  EXPECT_NEAR(v.TX, x, kTolerance);
  EXPECT_NEAR(v.TY, y, kTolerance);
  EXPECT_NEAR(v.TZ, z, kTolerance);
}

TEST(Pose, ThroughTheHierarchy) {
  // A root at rest poses its vertices where they are.
  ExpectPosed(*BuildModel({{{1, 2, 3}}}, {{0, -1, 0, 0, 0, 0, 0, 0}}), 0, 0, 1, 2, 3);

  // Root R at (0,0,1) with yaw 90; child C at (1,0,0): C's vertex (1,0,0) lands at (0,2,1).
  ExpectPosed(*BuildModel({{{1, 0, 0}}}, {{-1, -1, 0, 0, 1, 0, 90, 0}, {0, 0, 1, 0, 0, 0, 0, 0}}), 0, 0, 0, 2, 1);

  // Pivot (0,0,-1) and pitch 90: (0,1,1) becomes (0,1,0), then turns to (0,0,1).
  ExpectPosed(*BuildModel({{{0, 1, 1}}}, {{0, -1, 0, 0, 0, 90, 0, 0, 0, 0, -1}}), 0, 0, 0, 0, 1);

  // A parent's pivot does not move its children's vertices.
  ExpectPosed(*BuildModel({{{1, 0, 0}}, {{5, 5, 5}}}, {{1, -1, 0, 0, 0, 0, 0, 0, 10, 10, 10}, {0, 0, 0, 0, 0, 0, 0, 0}}),
              0, 0, 1, 0, 0);

  // A mesh that no node names keeps (0,0,0); the later of two nodes naming a
  // mesh decides its pose.
  const auto model = BuildModel({{{1, 0, 0}}, {{7, 7, 7}}}, {{0, -1, 0, 0, 0, 0, 0, 0}, {0, -1, 0, 0, 5, 0, 0, 0}});
  ExpectPosed(*model, 0, 0, 1, 0, 5);
  ExpectPosed(*model, 1, 0, 0, 0, 0);
}

// The mesh's turn, which its normals take: its node's turn after its
// ancestors' (the offsets and pivots do not turn a normal).
TEST(Pose, TheMeshTurnsWithItsNodeAndItsAncestors) {
  // Root yaw 90 at (0,0,1); child pitch 90 with a pivot: the child's mesh
  // turns (0,1,0) by the pitch to (0,0,1), which the yaw leaves.
  const auto model = BuildModel({{{0, 1, 0}}}, {{-1, -1, 0, 0, 1, 0, 90, 0}, {0, 0, 1, 0, 0, 90, 0, 0, 0, 0, 5}});
  const TMatrix3& turn = model->Meshes.GetItem(0)->PoseTurn;
  double x = 0, y = 1, z = 0;
  ApplyMatrix(turn, x, y, z);
  EXPECT_NEAR(x, 0, kTolerance);
  EXPECT_NEAR(y, 0, kTolerance);
  EXPECT_NEAR(z, 1, kTolerance);
  x = 1, y = 0, z = 0;  // along x: the yaw takes it to +y
  ApplyMatrix(turn, x, y, z);
  EXPECT_NEAR(x, 0, kTolerance);
  EXPECT_NEAR(y, 1, kTolerance);
  EXPECT_NEAR(z, 0, kTolerance);
}

TEST(Pose, RepeatedCallsGiveTheSameResult) {
  auto model = BuildModel({{{1, 2, 3}, {-4, 5, 0.5}}}, {{-1, -1, 1, 2, 3, 10, 20, 30}, {0, 0, 0.5, 0, 0, 33, 44, 55, 1, 1, 1}});
  const TVertex first = *model->Meshes.GetItem(0)->Vertices().GetItem(1);
  for (int i = 0; i < 3; ++i) model->ComputePose();
  const TVertex& again = *model->Meshes.GetItem(0)->Vertices().GetItem(1);
  EXPECT_EQ(again.TX, first.TX);
  EXPECT_EQ(again.TY, first.TY);
  EXPECT_EQ(again.TZ, first.TZ);
}

TEST(Pose, IndexErrorsAndLoopingParents) {
  auto badMesh = BuildModel({}, {});
  badMesh->Nodes.Add(std::make_unique<T3DOHNode>())->MeshIndex = 3;
  try {
    badMesh->ComputePose();
    ADD_FAILURE();
  } catch (const EListError& e) {
    EXPECT_EQ(e.Message, "3DO Mesh Index is out of bounds: 3");
  }

  auto badParent = BuildModel({{{1, 0, 0}}}, {});
  T3DOHNode& n = *badParent->Nodes.Add(std::make_unique<T3DOHNode>());
  n.Parent = 7;
  try {
    badParent->ComputePose();
    ADD_FAILURE();
  } catch (const EListError& e) {
    EXPECT_EQ(e.Message, "3DO Node Index is out of bounds: 7");
  }

  // A node whose chain fails leaves the nodes before it posed.
  auto partly = BuildModel({{{1, 0, 0}}, {{2, 0, 0}}}, {});
  for (const auto& [mesh, parent, x] : {std::tuple{0, -1, 10.0}, {1, -2, 20.0}}) {
    T3DOHNode& node = *partly->Nodes.Add(std::make_unique<T3DOHNode>());
    node.MeshIndex = mesh;
    node.Parent = parent;
    node.X = x;
  }
  try {
    partly->ComputePose();
    ADD_FAILURE();
  } catch (const EListError& e) {
    EXPECT_EQ(e.Message, "3DO Node Index is out of bounds: -2");
  }
  ExpectPosed(*partly, 0, 0, 11, 0, 0);
  ExpectPosed(*partly, 1, 0, 0, 0, 0);

  // Nodes 0 and 1 name each other as parent; node 2 hangs below node 0. Each
  // ancestor is applied once: node 2's vertex is moved by 0 and by 1.
  const auto loop = BuildModel({{{0, 0, 0}}}, {{-1, 1, 1, 0, 0, 0, 0, 0}, {-1, 0, 10, 0, 0, 0, 0, 0}, {0, 0, 100, 0, 0, 0, 0, 0}});
  ExpectPosed(*loop, 0, 0, 111, 0, 0);
  // A node that is its own parent is posed as a root.
  ExpectPosed(*BuildModel({{{1, 0, 0}}}, {{0, 0, 5, 0, 0, 0, 0, 0}}), 0, 0, 6, 0, 0);
}

TEST(Radius, LargestModelDistanceWhateverThePose) {
  auto model = BuildModel({{{3, 4, 0}}, {{1, 1, 1}}}, {{0, -1, 100, 0, 0, 45, 0, 0}});
  EXPECT_EQ(model->GetRadius(), 5.0);
  EXPECT_EQ(model->Meshes.GetItem(1)->GetRadius(), std::sqrt(3.0));
  EXPECT_EQ(BuildModel({}, {})->GetRadius(), 0.0);
  EXPECT_EQ(BuildModel({{}}, {})->GetRadius(), 0.0);
}

}  // namespace
