#include "model/Rotation.h"

#include <cmath>
#include <limits>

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

namespace {

// Sine and cosine of an angle in degrees, by the same arithmetic on every
// build: the library's long double functions differ between the C runtimes
// (and an emulated x87 computes them in double), which would pose the same
// model differently on Linux and Windows. The angle is reduced exactly in
// degrees to [-45, 45] and a quadrant, turned into radians (angle x 1/180 x
// pi) in extended precision, and summed as a Taylor series, whose terms past
// the last are below the extended precision for angles up to pi/4.
void SinCosDegrees(double angle, double& sine, double& cosine) {
  if (!std::isfinite(angle)) {
    sine = cosine = std::numeric_limits<double>::quiet_NaN();
    return;
  }
  const double turn = std::fmod(angle, 360.0);             // exact
  const double quadrant = std::nearbyint(turn / 90.0);      // -4 .. 4
  const double rest = turn - quadrant * 90.0;               // exact, in [-45, 45]
  const long double pi = 3.141592653589793238462643383279502884L;
  const long double r = static_cast<long double>(rest) * (1.0L / 180.0L) * pi;
  const long double r2 = r * r;
  long double s = 0, c = 0;
  // Horner's scheme from the smallest term: sin to r^21, cos to r^22.
  for (int n = 21; n >= 3; n -= 2) s = (s + 1.0L) * -r2 / static_cast<long double>(n * (n - 1));
  s = r * (s + 1.0L);
  for (int n = 22; n >= 2; n -= 2) c = (c + 1.0L) * -r2 / static_cast<long double>(n * (n - 1));
  c = c + 1.0L;
  switch ((static_cast<int>(quadrant) % 4 + 4) % 4) {
    case 0: sine = static_cast<double>(s), cosine = static_cast<double>(c); break;
    case 1: sine = static_cast<double>(c), cosine = static_cast<double>(-s); break;
    case 2: sine = static_cast<double>(-s), cosine = static_cast<double>(-c); break;
    default: sine = static_cast<double>(-c), cosine = static_cast<double>(s); break;
  }
}

}  // namespace

void MakeAxisRotation(TMatrix3& m, std::int32_t axis, double angle) {
  if (axis < 0 || axis > 2) return;
  double s = 0, c = 0;
  SinCosDegrees(angle, s, c);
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
