#include "cam/nc_arc_words.h"

#include <cmath>
#include <cstdlib>

namespace jv {

namespace {

// The value a control reads from a number as written.
double AsRead(const std::string& number) { return std::strtod(number.c_str(), nullptr); }

// One unit of the last decimal written.
double Unit(int floatPoint) {
  switch (floatPoint) {
    case 0: return 1;
    case 1: return 0.1;
    case 2: return 0.01;
    case 4: return 0.0001;
    default: return 0.001;
  }
}

struct Rounded {
  double sx, sy, ex, ey;  // program coordinates as read
};

bool RadiiAgree(double r1, double r2) {
  const double err = std::fabs(r1 - r2);
  return err <= kArcRadiusTolerance || err <= kArcRelativeTolerance * r1;
}

bool CentreWordsAccepted(const Rounded& p, const std::string& i, const std::string& j) {
  const double cx = p.sx + AsRead(i), cy = p.sy + AsRead(j);
  const double r1 = std::hypot(p.sx - cx, p.sy - cy), r2 = std::hypot(p.ex - cx, p.ey - cy);
  return r1 >= kArcLeastRadius && r2 >= kArcLeastRadius && RadiiAgree(r1, r2);
}

// A control takes R only when it spans at least half the chord; the margin
// is its own rounding slack.
bool RadiusReaches(const Rounded& p, double r) {
  const double half = std::hypot(p.ex - p.sx, p.ey - p.sy) / 2;
  return r != 0 && half <= std::fabs(r) * (1 + 1e-12);
}

// The smallest number at the decimals in use that reaches over half the
// rounded chord.
double HalfChordRoundedUp(const Rounded& p, double unit) {
  const double half = std::hypot(p.ex - p.sx, p.ey - p.sy) / 2;
  double n = std::ceil(half / unit);
  if ((n - 1) * unit >= half) n -= 1;
  while (n * unit < half) n += 1;
  return n * unit;
}

}  // namespace

const char* MotionCodeText(int code) { return code == 1 ? "G01" : code == 2 ? "G02" : "G03"; }

NcArcBlock ArcBlock(const NcWords& w, bool byRadius, bool clockwise, double sx, double sy, double ex, double ey,
                    double cx, double cy, double signedR) {
  const int code = clockwise ? 2 : 3;
  const std::string end = w.X(ex) + w.Y(ey);
  const Rounded p{AsRead(w.Number(sx - w.OriginX)), AsRead(w.Number(sy - w.OriginY)),
                  AsRead(w.Number(ex - w.OriginX)), AsRead(w.Number(ey - w.OriginY))};
  if (byRadius) {
    const std::string r = w.Number(signedR);
    if (RadiusReaches(p, AsRead(r))) return {code, end + "R" + r};
  } else {
    const std::string i = w.Number(cx - sx), j = w.Number(cy - sy);
    if (CentreWordsAccepted(p, i, j)) return {code, end + "I" + i + "J" + j};
  }
  const double unit = Unit(w.FloatPoint);
  if (std::fabs(signedR) < unit) return {1, end};
  if (!byRadius) {
    // The centre measured from the start as the control reads it.
    const std::string i = w.Number(cx - w.OriginX - p.sx), j = w.Number(cy - w.OriginY - p.sy);
    if (CentreWordsAccepted(p, i, j)) return {code, end + "I" + i + "J" + j};
  }
  const double r = AsRead(w.Number(signedR));
  if (RadiusReaches(p, r)) return {code, end + w.R(r)};
  const double half = HalfChordRoundedUp(p, unit);
  return {code, end + w.R(signedR < 0 ? -half : half)};
}

}  // namespace jv
