/*
 * Checks the rotation maths and the vertex lists that model posing rests on. Angles are in
 * degrees; matrices are multiplied into their first argument and vectors are turned in place, so
 * several tests guard against results that overwrite inputs still needed. Where results must match
 * to the bit the comparison is exact, elsewhere a small tolerance applies. The list tests cover
 * index errors and the pairing of polygon corners with texture vertices.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "model/Geometry.h"
#include "model/Rotation.h"

namespace {

constexpr double kTolerance = 1e-12;

void ExpectVector(const TVector3& v, double x, double y, double z) {
  EXPECT_NEAR(v.X, x, kTolerance);
  EXPECT_NEAR(v.Y, y, kTolerance);
  EXPECT_NEAR(v.Z, z, kTolerance);
}

TEST(Rotation, EachAngleTurnsAboutItsAxis) {
  // Cases with a single nonzero angle pin each axis and its sign; the one with all three pins the
  // order, since yaw, then pitch, then roll would end at (1,0,0).
  struct Case {
    TVector3 in;
    double pitch, yaw, roll;
    TVector3 out;
  } const cases[] = {
      {{1, 0, 0}, 0, 90, 0, {0, 1, 0}},    // yaw about Z
      {{0, 1, 0}, 90, 0, 0, {0, 0, 1}},    // pitch about X
      {{1, 0, 0}, 0, 0, 90, {0, 0, -1}},   // roll about Y
      {{1, 2, 3}, 0, 0, 0, {1, 2, 3}},
      {{1, 0, 0}, 0, 180, 0, {-1, 0, 0}},
      {{1, 0, 0}, 0, -90, 0, {0, -1, 0}},
      // Roll first, then pitch, then yaw: (1,0,0) rolls to (0,0,-1), which
      // pitch 90 turns to (0,1,0), which yaw 90 turns to (-1,0,0).
      {{1, 0, 0}, 90, 90, 90, {-1, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("pitch " + std::to_string(c.pitch) + " yaw " + std::to_string(c.yaw) + " roll " +
                 std::to_string(c.roll));
    TVector3 v = c.in;
    RotateVector(v, c.pitch, c.yaw, c.roll);
    ExpectVector(v, c.out.X, c.out.Y, c.out.Z);
  }
}

TEST(Rotation, BuildRotationMatrixOfZeroAnglesIsTheIdentity) {
  TMatrix3 m;
  BuildRotationMatrix(m, 0, 0, 0);
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) EXPECT_EQ(m.M[r][c], r == c ? 1.0 : 0.0) << r << "," << c;
  }
}

TEST(Rotation, MakeAxisRotationRowsAndUnknownAxis) {
  TMatrix3 m;
  MakeAxisRotation(m, 2, 30);
  const double c = std::cos(30 * std::numbers::pi / 180), s = std::sin(30 * std::numbers::pi / 180);
  // The first row (c, s, 0) is where the X axis goes, so a transposed matrix would fail on the
  // sign of s.
  const double expected[3][3] = {{c, s, 0}, {-s, c, 0}, {0, 0, 1}};
  for (int r = 0; r < 3; ++r) {
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(m.M[r][k], expected[r][k], kTolerance);
  }
  const TMatrix3 before = m;
  for (const std::int32_t axis : {3, -1, 1000}) {
    // The angle differs from the 30 used before, so a write for an unknown axis would show against
    // the copy.
    MakeAxisRotation(m, axis, 45);
    for (int r = 0; r < 3; ++r) {
      for (int k = 0; k < 3; ++k) EXPECT_EQ(m.M[r][k], before.M[r][k]);
    }
  }
}

// The rotations come out the same to the bit on every build (the library's
// own long double sine and cosine do not), so a model poses identically on
// Linux and on both Windows targets.
TEST(Rotation, SameBitsOnEveryBuild) {
  const double cases[][3] = {
      {30, 0x1.bb67ae8584caap-1, 0x1p-1},  // cos 30 and sin 30, correctly rounded
      {45, 0x1.6a09e667f3bcdp-1, 0x1.6a09e667f3bcdp-1},
      {10, 0x1.f838b8c811c17p-1, 0x1.63a1a7e0b738ap-3},
      {123.456, -0x1.1a43870d371f9p-1, 0x1.ab2a9b25a9ab9p-1},
      {-77.7, 0x1.b4494670d7989p-3, -0x1.f43f5149cd4ebp-1},
      {1000.25, 0x1.6c6daa62c1695p-3, -0x1.f7d42eaca5cedp-1},
      {359.9, 0x1.ffffcce4c8e64p-1, -0x1.c98701025f245p-10},
      {90, 0, 1},
      {-180, -1, 0},
  };
  for (const auto& [angle, cosine, sine] : cases) {
    TMatrix3 m;
    MakeAxisRotation(m, 2, angle);
    // EXPECT_EQ fails on a single differing bit. At 90 degrees the cosine must be exactly 0, where
    // a plain double std::cos of pi / 2 gives about 6e-17.
    EXPECT_EQ(m.M[0][0], cosine) << angle;
    EXPECT_EQ(m.M[0][1], sine) << angle;
  }
}

TEST(Rotation, MultiplyMatrixByItselfSquares) {
  TMatrix3 a{{{1, 2, 3}, {4, 5, 6}, {7, 8, 10}}};
  // The matrix is both target and operand, so the product must not read entries already replaced:
  // the second is 1*2 + 2*5 + 3*8 = 36, but would be 94 with the new 30 in place of the 1.
  MultiplyMatrix(a, a);
  const double squared[3][3] = {{30, 36, 45}, {66, 81, 102}, {109, 134, 169}};
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) EXPECT_EQ(a.M[r][c], squared[r][c]);
  }
  // Distinct operands, in the order A * B.
  TMatrix3 x{{{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}};
  const TMatrix3 y{{{1, 0, 0}, {0, 2, 0}, {0, 0, 3}}};
  // The diagonal y scales x's columns, which puts 2 in the first row; y * x would scale the rows
  // and leave 1 there.
  MultiplyMatrix(x, y);
  const double product[3][3] = {{0, 2, 0}, {0, 0, 3}, {1, 0, 0}};
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) EXPECT_EQ(x.M[r][c], product[r][c]);
  }
}

TEST(Rotation, ApplyMatrixUsesTheIncomingComponents) {
  const TMatrix3 swap{{{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}};
  double x = 1, y = 2, z = 3;
  // Storing the new x first and reading it again for y would give y = 2 instead of 1.
  ApplyMatrix(swap, x, y, z);
  EXPECT_EQ(x, 2);
  EXPECT_EQ(y, 1);
  EXPECT_EQ(z, 3);
}

TEST(Lists, GetItemChecksItsIndex) {
  TVertex a, b;
  TVertices vertices;
  EXPECT_EQ(vertices.Add(&a), 0);
  EXPECT_EQ(vertices.Add(&b), 1);
  EXPECT_EQ(vertices.GetItem(1), &b);
  for (const std::int32_t index : {-1, 2, 1 << 30}) {
    try {
      vertices.GetItem(index);
      ADD_FAILURE() << "no error for index " << index;
    } catch (const EListError& e) {
      EXPECT_EQ(e.Message, "Vertex Index is out of bounds: " + std::to_string(index));
    }
  }
  TTXVertices texture;
  EXPECT_THROW(texture.GetItem(0), EListError);
  vertices.Clear();
  EXPECT_EQ(vertices.Count(), 0);
}

TEST(Lists, PolygonKeepsOneTextureVertexPerCorner) {
  TVertex pool[3];
  TPolygon polygon;
  // AddVertex returns the new corner's index and adds a texture vertex at (0, 0) with it, which
  // keeps the two lists equally long.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(polygon.AddVertex(&pool[i]), i);
  ASSERT_EQ(polygon.Vertices.Count(), 3);
  ASSERT_EQ(polygon.TXVertices.Count(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(polygon.Vertices.GetItem(i), &pool[i]);
    EXPECT_EQ(polygon.TXVertices.GetItem(i)->U, 0.0f);
    EXPECT_EQ(polygon.TXVertices.GetItem(i)->V, 0.0f);
  }
  TVertex fresh;
  EXPECT_EQ(fresh.X + fresh.Y + fresh.Z + fresh.TX + fresh.TY + fresh.TZ, 0.0);
  TVector3 v;
  SetVector(v, 1, 2, 3);
  ExpectVector(v, 1, 2, 3);
}

}  // namespace
