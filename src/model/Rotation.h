#pragma once
// 3x3 rotation math for posing a model and placing the camera. Matrices act
// on column vectors; element [r][c] is row r, column c. Angles are degrees:
// pitch turns about X, yaw about Z, roll about Y.

#include <cstdint>

#include "model/Geometry.h"

struct TMatrix3 {
  double M[3][3] = {};
};

// (x, y, z) := M * (x, y, z). Every partial sum is rounded to double, in
// this order: the pose depends on the order of the sums, not only on the
// matrix. Inline: the pose applies it to every vertex at every level.
inline void ApplyMatrix(const TMatrix3& m, double& x, double& y, double& z) {
  const double ix = x, iy = y, iz = z;
  double r[3];
  for (int row = 0; row < 3; ++row) {
    double sum = 0;
    sum = sum + m.M[row][0] * ix;
    sum = sum + m.M[row][1] * iy;
    sum = sum + m.M[row][2] * iz;
    r[row] = sum;
  }
  x = r[0];
  y = r[1];
  z = r[2];
}
inline TMatrix3 IdentityMatrix() {
  TMatrix3 m;
  m.M[0][0] = m.M[1][1] = m.M[2][2] = 1;
  return m;
}
// A := A * B; B may be A itself.
void MultiplyMatrix(TMatrix3& a, const TMatrix3& b);
// M := the rotation by -angle about axis 0 (X), 1 (Y) or 2 (Z); any other
// axis leaves M as it is.
void MakeAxisRotation(TMatrix3& m, std::int32_t axis, double angle);
// M := Rz(yaw) * Rx(pitch) * Ry(roll): roll first, then pitch, then yaw.
void BuildRotationMatrix(TMatrix3& m, double pitch, double yaw, double roll);
void RotateVector(TVector3& v, double pitch, double yaw, double roll);
