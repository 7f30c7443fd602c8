#pragma once

// Process-wide tolerances of the geometry kernel. Every kernel test for
// equality, zero, containment and parallelism reads these directly.
//
//   PointTolerance   coordinates and lengths; also the threshold below which
//                    coefficients and determinants count as zero
//   ParamResolution  curve parameters, angles and scale-free quantities
//   FineResolution   only the convergence test of the fillet iteration
//
// SetResolution keeps PointTolerance / ParamResolution (the tolerance ratio,
// 10 at start) unchanged.

inline constexpr double kInitialPointTolerance = 1e-11;
inline constexpr double kInitialParamResolution = 1e-12;
inline constexpr double kInitialFineResolution = 1e-14;

extern double PointTolerance;
extern double ParamResolution;
extern double FineResolution;

void SetResolution(double r);
double GetParamResolution();
double GetToleranceRatio();
void SetToleranceRatio(double k);
bool IsWithinPointTolerance(double x);
bool IsWithinParamResolution(double x);

// Puts the three tolerances back to their start values.
void ResetKernelTolerances();

// Saves the three tolerances and restores them exactly on every path out.
// Tests use it so that one test's SetResolution cannot leak into the next.
class KernelToleranceScope {
 public:
  KernelToleranceScope();
  explicit KernelToleranceScope(double resolution);
  ~KernelToleranceScope();
  KernelToleranceScope(const KernelToleranceScope&) = delete;
  KernelToleranceScope& operator=(const KernelToleranceScope&) = delete;

 private:
  double point_;
  double param_;
  double fine_;
};
