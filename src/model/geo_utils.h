#pragma once
// 3x3 rotation math for posing a model and placing the camera. Matrices act
// on column vectors; element [r][c] is row r, column c. Angles are degrees:
// pitch turns about X, yaw about Z, roll about Y.

#include <cstdint>

#include "Geometry.h"

struct TMatrix3 {
  double M[3][3] = {};
};

// (x, y, z) := M * (x, y, z).
void ApplyMatrix(const TMatrix3& m, double& x, double& y, double& z);
// A := A * B; B may be A itself.
void MultiplyMatrix(TMatrix3& a, const TMatrix3& b);
// M := the rotation by -angle about axis 0 (X), 1 (Y) or 2 (Z); any other
// axis leaves M as it is.
void MakeAxisRotation(TMatrix3& m, std::int32_t axis, double angle);
// M := Rz(yaw) * Rx(pitch) * Ry(roll): roll first, then pitch, then yaw.
void BuildRotationMatrix(TMatrix3& m, double pitch, double yaw, double roll);
void RotateVector(TVector3& v, double pitch, double yaw, double roll);
