/*
 * Derives the derivatives of a plane curve from its homogeneous form, and those of an offset curve
 * from the derivatives of its base. Each recurrence solves a product rule for its highest term, so
 * orders are computed upwards from the lower ones. For offsets, SpeedDerivs feeds
 * UnitNormalDerivs, which feeds OffsetCurveDerivs. QuadraticDerivs3 writes the triples that
 * RationalCurveDerivs reads.
 */
#include "geometry/base/derivatives.h"

#include <cmath>

#include "geometry/base/kernel_alloc.h"
#include "geometry/base/numeric.h"
#include "geometry/base/tolerances.h"

namespace {

// A scratch block from the kernel allocator, released on every path out.
class Scratch {
 public:
  explicit Scratch(int bytes) : block_(KernelAlloc(bytes)) {}
  ~Scratch() { KernelFree(block_); }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  template <class T>
  T* as() const {
    // Null when the allocation failed, so callers test it before use.
    return static_cast<T*>(block_);
  }

 private:
  void* block_;
};

}  // namespace

bool RationalCurveDerivs(const double* H, int n, Point2* Q) {
  const double w0 = H[2];
  if (std::fabs(w0) <= ParamResolution) return false;
  Q[0] = {H[0] / w0, H[1] / w0};
  if (n < 1) return true;
  if (n == 1) {
    Q[1] = {(H[3] - H[5] * Q[0].x) / w0, (H[4] - H[5] * Q[0].y) / w0};
    return true;
  }
  const int size = n + 1;
  Scratch table(static_cast<int>(sizeof(double)) * size * size);
  double* binom = table.as<double>();
  if (!binom) return false;
  BuildBinomialTable(size, binom);
  for (int k = 0; k <= n; ++k) {
    double x = H[3 * k];
    double y = H[3 * k + 1];
    // With H = w Q, the k-th derivative is a binomial sum in which only w0 Q[k] is unknown; the
    // rest is subtracted. For k = 2 that removes 2 w' Q' and w'' Q.
    for (int i = 1; i <= k; ++i) {
      const double f = binom[k * size + i] * H[3 * i + 2];
      x -= f * Q[k - i].x;
      y -= f * Q[k - i].y;
    }
    Q[k] = {x / w0, y / w0};
  }
  return true;
}

void QuadraticDerivs3(const double c0[3], const double c1[3], const double c2[3], double t, int n,
                      double* out) {
  // Three triples are written whatever n is, so out needs nine entries even for n = 0.
  for (int i = 0; i < 3; ++i) {
    out[i] = c0[i] + t * (c1[i] + t * c2[i]);
    out[3 + i] = c1[i] + 2 * c2[i] * t;
    out[6 + i] = 2 * c2[i];
  }
  for (int k = 3; k <= n; ++k)
    for (int i = 0; i < 3; ++i) out[3 * k + i] = 0;
}

bool SpeedDerivs(const Point2* V, const double* binomial, int n, double* s) {
  const int size = n + 1;
  s[0] = VectorLength(&V[0]);
  if (s[0] <= ParamResolution) return false;
  // Leibniz on s^2 = V.V, with each symmetric pair of terms taken once.
  for (int j = 1; j <= n; ++j) {
    const double* row = binomial + j * size;
    double vv = 0;
    double ss = 0;
    // For j = 4 this takes k = 0 and 1 in full and k = 2 at half weight, giving half of each sum.
    // The term s[0] * s[4] is left out of ss and solved for below.
    for (int k = 0; 2 * k < j; ++k) {
      vv += row[k] * DotProduct(&V[k], &V[j - k]);
      if (k > 0) ss += row[k] * s[k] * s[j - k];
    }
    if (j % 2 == 0) {
      const int h = j / 2;
      vv += 0.5 * row[h] * DotProduct(&V[h], &V[h]);
      ss += 0.5 * row[h] * s[h] * s[h];
    }
    s[j] = (vv - ss) / s[0];
  }
  return true;
}

bool UnitNormalDerivs(const Point2* D, int n, Point2* N) {
  const int size = n + 1;
  Scratch speed(static_cast<int>(sizeof(double)) * size);
  Scratch table(static_cast<int>(sizeof(double)) * size * size);
  double* s = speed.as<double>();
  double* binom = table.as<double>();
  if (!s || !binom) return false;
  BuildBinomialTable(size, binom);
  // D + 1 skips the position, so D must hold n + 2 points.
  if (!SpeedDerivs(D + 1, binom, n, s)) return false;
  for (int k = 0; k <= n; ++k) {
    double x = D[k + 1].y;
    double y = -D[k + 1].x;
    for (int j = 0; j < k; ++j) {
      const double f = binom[k * size + j] * s[k - j];
      x -= f * N[j].x;
      y -= f * N[j].y;
    }
    N[k] = {x / s[0], y / s[0]};
  }
  return true;
}

bool OffsetCurveDerivs(const Point2* D, double d, int n, Point2* out) {
  // The normals are built in out and then turned into offset derivatives.
  if (!UnitNormalDerivs(D, n, out)) return false;
  for (int k = 0; k <= n; ++k) AddScaledVector(&D[k], d, &out[k], &out[k]);
  return true;
}
