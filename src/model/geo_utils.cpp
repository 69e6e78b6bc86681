#include "geo_utils.h"

#include <cmath>

void MultiplyMatrix(TMatrix3& a, const TMatrix3& b) {
  TMatrix3 c;  // a temporary, so that b may be a itself
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      double sum = 0;
      for (int k = 0; k < 3; ++k) sum = sum + a.M[i][k] * b.M[k][j];
      c.M[i][j] = sum;
    }
  }
  a = c;
}

void MakeAxisRotation(TMatrix3& m, std::int32_t axis, double angle) {
  if (axis < 0 || axis > 2) return;
  const long double pi = 3.141592653589793238462643383279502884L;
  const long double radians = static_cast<long double>(angle) * (1.0L / 180.0L) * pi;
  const double c = static_cast<double>(std::cos(radians));
  const double s = static_cast<double>(std::sin(radians));
  switch (axis) {
    case 0: m = {{{1, 0, 0}, {0, c, s}, {0, -s, c}}}; break;
    case 1: m = {{{c, 0, -s}, {0, 1, 0}, {s, 0, c}}}; break;
    case 2: m = {{{c, s, 0}, {-s, c, 0}, {0, 0, 1}}}; break;
  }
}

void BuildRotationMatrix(TMatrix3& m, double pitch, double yaw, double roll) {
  TMatrix3 t;
  MakeAxisRotation(m, 2, -yaw);
  MakeAxisRotation(t, 0, -pitch);
  MultiplyMatrix(m, t);
  MakeAxisRotation(t, 1, -roll);
  MultiplyMatrix(m, t);
}

void RotateVector(TVector3& v, double pitch, double yaw, double roll) {
  TMatrix3 m;
  BuildRotationMatrix(m, pitch, yaw, roll);
  ApplyMatrix(m, v.X, v.Y, v.Z);
}
