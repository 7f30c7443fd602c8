/*
 * Holds the kernel's three global tolerances and the functions that change, test and restore them.
 * A change is seen by whatever reads them next, so KernelToleranceScope copies all three on
 * construction and writes them back in its destructor.
 */
#include "geometry/base/tolerances.h"

#include <cmath>

double PointTolerance = kInitialPointTolerance;
double ParamResolution = kInitialParamResolution;
double FineResolution = kInitialFineResolution;

// From the start values, r = 1e-6 gives PointTolerance 1e-5 and FineResolution 1e-8. r must not be
// 0, because the next call divides by it.
void SetResolution(double r) {
  // Scaled with the old ParamResolution so that the tolerance ratio survives.
  PointTolerance = r / ParamResolution * PointTolerance;
  ParamResolution = r;
  FineResolution = 0.01 * r;
}

double GetParamResolution() { return ParamResolution; }

double GetToleranceRatio() { return PointTolerance / ParamResolution; }

void SetToleranceRatio(double k) { PointTolerance = k * ParamResolution; }

bool IsWithinPointTolerance(double x) { return std::fabs(x) <= PointTolerance; }

bool IsWithinParamResolution(double x) { return std::fabs(x) <= ParamResolution; }

void ResetKernelTolerances() {
  PointTolerance = kInitialPointTolerance;
  ParamResolution = kInitialParamResolution;
  FineResolution = kInitialFineResolution;
}

KernelToleranceScope::KernelToleranceScope()
    : point_(PointTolerance), param_(ParamResolution), fine_(FineResolution) {}

KernelToleranceScope::KernelToleranceScope(double resolution) : KernelToleranceScope() {
  SetResolution(resolution);
}

KernelToleranceScope::~KernelToleranceScope() {
  // Assigned directly, because SetResolution would carry over a changed ratio.
  PointTolerance = point_;
  ParamResolution = param_;
  FineResolution = fine_;
}
