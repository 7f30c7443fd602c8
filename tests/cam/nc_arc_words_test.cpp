// Arc blocks a control accepts at every decimals setting and reads as the
// arc meant: what is accepted as written and stays within the rounding
// stays; at few decimals I and J are measured from the rounded start, else
// the arc goes by R, with R at least half the rounded chord; an arc below
// the last decimal is a straight move; an arc no single block keeps close
// to goes in halves. Arcs found by a search over random arcs, checked by
// hand against the rounding; then rings near a half circle and beyond, run
// by the NC view's reader at every setting.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "cam/nc_arc_words.h"
#include "core/machining/nc_words.h"
#include "cam/ncview/nc_interpreter.h"

namespace {

struct ArcCase {
  const char* name;
  int floatPoint;
  bool byRadius;
  double sx, sy, ex, ey, cx, cy, r;  // r negative beyond a half circle
  const char* blocks;                // motion code and words, blocks apart by a space
  bool clockwise = false;
};

std::string Listing(const std::vector<jv::NcArcBlock>& blocks) {
  std::string text;
  for (const jv::NcArcBlock& b : blocks) text += (text.empty() ? "" : " ") + (jv::MotionCodeText(b.Code) + b.Words);
  return text;
}

const ArcCase kArcs[] = {
    // the arc in of a rectangle's contour: accepted at 3 decimals as it is
    {"AcceptedIJStays", 3, false, 55.625, -6.50703, 50, -5, 50, -16.25, 11.25, "G03X50.0Y-5.0I-5.625J-9.743"},
    {"AcceptedRStays", 3, true, 55.625, -6.50703, 50, -5, 50, -16.25, 11.25, "G03X50.0Y-5.0R11.25"},
    // at 0 decimals I-6.J-10. from (56, -7) puts the end 0.34 off the circle,
    // and from the rounded start still 0.18: R from the rounded points
    {"IJRefusedAtZeroGoesByR", 0, false, 55.625, -6.50703, 50, -5, 50, -16.25, 11.25, "G03X50.Y-5.R11."},
    // I and J measured from the rounded start (12, 12) and (7.9, 7.6)
    {"IJFromTheRoundedStartAtZero", 0, false, 11.7377, 11.742, 12.4164, 15.5654, 8.1894, 14.3438, 4.4, "G03X12.Y16.I-4.J2."},
    {"IJFromTheRoundedStartAtOne", 1, false, 7.856, 7.5675, 6.779, 10.929, 5.3716, 8.6249, 2.7, "G03X6.8Y10.9I-2.5J1.0"},
    // I2.1J-1.8 from the rounded start and R2.7 over the rounded points
    // stray 0.11 from the arc of 138 degrees: I and J a unit off the
    // nearest words keep it within the rounding in one block
    {"IJAUnitOffTheNearestStays", 1, false, 1.7379, 18.5609, 4.136, 14.1285, 3.79, 16.8063, 2.7,
     "G03X4.1Y14.1I2.2J-1.7"},
    // R4. cannot span the rounded chord of 8.06: half of it rounded up
    {"RShortOfHalfTheChordRoundedUp", 0, true, -1.7309, -7.8682, 5.5464, -7.4585, 1.7692, -5.2018, 4.4, "G03X6.Y-7.R5."},
    // R0.6 cannot span the rounded chord, and R0.7 strays 0.14 from the arc
    // of 162 degrees: two halves of R0.6
    {"RShortAtOneDecimal", 1, true, 6.0022, 1.3087, 6.9093, 0.5456, 6.5158, 0.9986, 0.6,
     "G03X6.1Y0.5R0.6 G03X6.9Y0.5R0.6"},
    {"IJShortGoesByRRoundedUp", 1, false, 6.0022, 1.3087, 6.9093, 0.5456, 6.5158, 0.9986, 0.6,
     "G03X6.1Y0.5R0.6 G03X6.9Y0.5I0.4J0.5"},
    // R-5. over the rounded points runs 1.25 off the arc of 248 degrees
    {"LongArcStrayingGoesInHalves", 0, true, -1.7309, -7.8682, 5.5464, -7.4585, 1.7692, -5.2018, -4.4,
     "G02X2.Y-1.R5. G02X6.Y-7.R4.", true},
    // the corner of radius 0.4 that was written R0.
    {"RadiusBelowTheUnitIsAStraightMove", 0, true, 95.1, 5.6, 95.5, 6, 95.1, 6, 0.4, "G01X96.Y6."},
    {"RadiusBelowTheUnitAtThree", 3, false, 1.0004, 2.0004, 1.0008, 2.0008, 1.0008, 2.0004, 0.0004, "G01X1.001Y2.001"},
};

class ArcBlockTest : public testing::TestWithParam<ArcCase> {};

TEST_P(ArcBlockTest, ReadsAsTheArcItWasMeantToBe) {
  const ArcCase& c = GetParam();
  const jv::NcWords w{c.floatPoint, 0, 0, 0};
  EXPECT_EQ(Listing(jv::ArcBlocks(w, c.byRadius, c.clockwise, c.sx, c.sy, c.ex, c.ey, c.cx, c.cy, c.r)), c.blocks);
}

INSTANTIATE_TEST_SUITE_P(Arcs, ArcBlockTest, testing::ValuesIn(kArcs),
                         [](const auto& i) { return std::string(i.param.name); });

// The words of a clockwise arc beyond a half circle keep R's sign, also when
// R is lengthened to reach: R-4. falls short of the rounded chord of 10.
TEST(ArcBlock, LongArcKeepsItsNegativeR) {
  const jv::NcWords w{0, 0, 0, 0};
  const std::vector<jv::NcArcBlock> arcs =
      jv::ArcBlocks(w, true, true, 7.5886, -4.4599, 0.4013, -9.5373, 4.0065, -7.015, -4.4);
  ASSERT_EQ(arcs.size(), 1u);
  EXPECT_EQ(arcs[0].Code, 2);
  EXPECT_EQ(arcs[0].Words, "X0.Y-10.R-5.");
}

// With the machining origin away from 0, the rounded start is measured from it.
TEST(ArcBlock, RoundedStartIsTakenFromTheOrigin) {
  const jv::NcWords w{0, 100, 200, 0};
  const std::vector<jv::NcArcBlock> arcs =
      jv::ArcBlocks(w, false, false, 111.7377, 211.742, 112.4164, 215.5654, 108.1894, 214.3438, 4.4);
  ASSERT_EQ(arcs.size(), 1u);
  EXPECT_EQ(arcs[0].Words, "X12.Y16.I-4.J2.");
}

}  // namespace

// ---- the path a control runs, against the arc meant -------------------------

namespace stray {

constexpr double kPi = 3.14159265358979323846;

struct Pt {
  double x = 0, y = 0;
};

// An arc by centre, radius, start angle and signed turn (radians,
// counter-clockwise positive).
struct Ring {
  const char* name;
  double cx, cy, r, from, turn;
  Pt At(double t) const { return {cx + r * std::cos(from + t * turn), cy + r * std::sin(from + t * turn)}; }
};

// The tool-centre ring of a pocket of tool radius 5 over a wall that bulges
// `height` into it from the chord (40, 0)-(80, 0): from where it meets the
// tool's line y = 5 on the left, clockwise over the top to the right; or
// the other way.
Ring Bulge(const char* name, double height, bool reversed = false) {
  const double k = (height * height - 400) / (2 * height), r = height - k + 5;
  // How far the ring's ends lie above its centre's level, as an angle.
  const double a = std::atan2(k - 5, std::sqrt(r * r - (5 - k) * (5 - k)));
  if (reversed) return {name, 60, k, r, -a, kPi + 2 * a};
  return {name, 60, k, r, kPi + a, -(kPi + 2 * a)};
}

// The distance from p to the arc: to its circle within its angles, else to
// the nearer end.
double DistanceToRing(const Ring& m, Pt p) {
  double a = std::atan2(p.y - m.cy, p.x - m.cx) - m.from;
  if (m.turn < 0) a = -a;
  a = std::fmod(a, 2 * kPi);
  if (a < 0) a += 2 * kPi;
  if (a <= std::fabs(m.turn)) return std::fabs(std::hypot(p.x - m.cx, p.y - m.cy) - m.r);
  const Pt s = m.At(0), e = m.At(1);
  return std::min(std::hypot(p.x - s.x, p.y - s.y), std::hypot(p.x - e.x, p.y - e.y));
}

// Follows what the NC view's interpreter runs, block by block: each arc by
// its centre and ends, each straight move by its ends. It measures how far
// the path strays from the arc meant, and how far it turns about its
// centre.
class PathGauge : public jv::NcPathSink {
 public:
  explicit PathGauge(const Ring& meant) : meant_(meant) {}
  double worst = 0;
  double winding = 0;  // radians, counter-clockwise positive

  void Begin(Pt at) { at_ = at, inArc_ = false; }
  void Line3D(double x1, double y1, double, double x2, double y2, double, std::int32_t, std::uint32_t) override {
    if (inArc_) {
      end_ = {x2, y2};
      return;
    }
    for (int k = 0; k <= 200; ++k) {
      const double t = k / 200.0;
      Measure({x1 + t * (x2 - x1), y1 + t * (y2 - y1)});
    }
    Turn({x1, y1}, {x2, y2});
  }
  void ArcCentre(double cx, double cy, bool clockwise) override {
    inArc_ = true;
    centre_ = {cx, cy};
    clockwise_ = clockwise;
  }
  // The arc of the block just run, measured every tenth of a degree, its
  // radius going from the start's to the end's as a control's does.
  void End() {
    if (!inArc_) return;
    const Pt c = centre_;
    const double r1 = std::hypot(at_.x - c.x, at_.y - c.y), r2 = std::hypot(end_.x - c.x, end_.y - c.y);
    const double a1 = std::atan2(at_.y - c.y, at_.x - c.x), a2 = std::atan2(end_.y - c.y, end_.x - c.x);
    double turn = std::fmod(clockwise_ ? a1 - a2 : a2 - a1, 2 * kPi);
    if (turn <= 0) turn += 2 * kPi;
    const int n = static_cast<int>(turn / (kPi / 1800)) + 1;
    Pt last = at_;
    for (int k = 0; k <= n; ++k) {
      const double t = double(k) / n, a = a1 + (clockwise_ ? -turn : turn) * t, r = r1 + t * (r2 - r1);
      const Pt p{c.x + r * std::cos(a), c.y + r * std::sin(a)};
      Measure(p);
      Turn(last, p);
      last = p;
    }
  }

 private:
  void Measure(Pt p) { worst = std::max(worst, DistanceToRing(meant_, p)); }
  // The turn about the meant centre along a straight piece from a to b.
  void Turn(Pt a, Pt b) {
    const double ax = a.x - meant_.cx, ay = a.y - meant_.cy, bx = b.x - meant_.cx, by = b.y - meant_.cy;
    winding += std::atan2(ax * by - ay * bx, ax * bx + ay * by);
  }
  const Ring& meant_;
  Pt at_, centre_, end_;
  bool inArc_ = false, clockwise_ = false;
};

using StrayCase = std::tuple<Ring, int, bool>;  // the arc, decimals, by R

// The blocks written for the arc, run by the NC view's interpreter (which
// reads them as LinuxCNC's does): what is wrong with them, or nothing when
// they are accepted, end at the rounded end, and every point of the path
// lies within the rounding of the arc meant, all its turn run.
std::string RunOutOfRounding(const Ring& meant, int floatPoint, bool byRadius) {
  const jv::NcWords w{floatPoint, 0, 0, 0};
  const Pt s = meant.At(0), e = meant.At(1);
  const double signedR = std::fabs(meant.turn) > kPi ? -meant.r : meant.r;
  // A whole circle goes by I and J whatever the form.
  const bool whole = std::fabs(std::fabs(meant.turn) - 2 * kPi) < 1e-12;
  const std::vector<jv::NcArcBlock> blocks =
      whole ? jv::FullCircleBlocks(w, meant.turn < 0, s.x, s.y, meant.cx, meant.cy)
            : jv::ArcBlocks(w, byRadius, meant.turn < 0, s.x, s.y, e.x, e.y, meant.cx, meant.cy, signedR);
  const auto read = [&](double v) { return std::strtod(w.Number(v).c_str(), nullptr); };
  const double unit = std::pow(10.0, -floatPoint);
  if (blocks.empty()) {
    if (whole) return "no blocks";
    // Left out: right only for an arc within the rounding of its ends,
    // which are then written alike.
    const Pt at{read(s.x), read(s.y)};
    if (w.Number(s.x) != w.Number(e.x) || w.Number(s.y) != w.Number(e.y)) return "no blocks for ends written apart";
    for (int k = 0; k <= 3600; ++k) {
      const Pt p = meant.At(k / 3600.0);
      if (std::hypot(p.x - at.x, p.y - at.y) > (std::sqrt(0.5) + jv::kArcStraySlack) * unit + 1e-9)
        return "left out, though it goes beyond the rounding of its ends";
    }
    return {};
  }
  PathGauge gauge(meant);
  jv::NcInterpreter nc;
  nc.Sink = &gauge;
  nc.StartProgram();
  nc.SetPosition(read(s.x), read(s.y), 0);
  std::int32_t run = jv::kNcRunning;
  std::string listing, faults;
  for (const jv::NcArcBlock& b : blocks) {
    const std::string line = jv::MotionCodeText(b.Code) + b.Words;
    listing += line + "\n";
    gauge.Begin({nc.State.X, nc.State.Y});
    nc.ParseBlock(line);
    nc.ExecuteBlock(run);
    if (nc.Fault != jv::kNcNoFault) faults += "refused " + line + "\n";
    gauge.End();
  }
  if (!faults.empty()) return faults + listing;
  if (nc.State.X != read(e.x) || nc.State.Y != read(e.y)) return "ends off the rounded end\n" + listing;
  // The rounded ends lie up to half a unit off each way, or as far as they
  // do; R, I and J add a tenth of a unit.
  const double ends = std::max(DistanceToRing(meant, {read(s.x), read(s.y)}), DistanceToRing(meant, {read(e.x), read(e.y)}));
  const double allowed = std::max(std::sqrt(0.5) * unit, ends) + jv::kArcStraySlack * unit;
  // The writer measures a path at steps and where it comes nearest to and
  // goes farthest from the meant centre; a spiral between its radii may
  // stray a hair farther than that.
  if (gauge.worst > allowed + 1e-3 * unit)
    return "strays " + std::to_string(gauge.worst) + ", allowed " + std::to_string(allowed) + "\n" + listing;
  // Every turn is run: about the meant centre the path turns as far as the
  // arc, up to the angle the rounded ends move. (On circles not much larger
  // than the rounding the path may pass close to the centre: there the
  // stray says enough.)
  const double endsMove = meant.r > 4 * allowed ? 2 * std::asin(allowed / meant.r) : INFINITY;
  if (std::fabs(gauge.winding - meant.turn) > endsMove)
    return "turns " + std::to_string(gauge.winding) + " of " + std::to_string(meant.turn) + "\n" + listing;
  return {};
}

class ArcStrayTest : public testing::TestWithParam<StrayCase> {};

TEST_P(ArcStrayTest, ControlRunsWithinTheRounding) {
  const auto& [meant, floatPoint, byRadius] = GetParam();
  EXPECT_EQ(RunOutOfRounding(meant, floatPoint, byRadius), "");
}

const Ring kRings[] = {
    // the pocket's ring over a wall bulging close to a half circle
    Bulge("Bulge25", 25), Bulge("Bulge26", 26), Bulge("Bulge27", 27), Bulge("Bulge28", 28), Bulge("Bulge30", 30),
    // the same ring travelled the other way
    Bulge("Bulge25Reversed", 25, true), Bulge("Bulge27Reversed", 27, true),
    // three quarters of a circle, and nearly a whole one
    {"ThreeQuarters", 13.37, -4.21, 17.3, 0.3, 1.5 * kPi},
    {"NearlyWhole", -2.5, 7.77, 6.61, 2, -1.97 * kPi},
    // whole circles about centres off the grid of every setting
    {"WholeCircle", 41.2345, -7.6543, 13.33, 0.77, 2 * kPi},
    {"WholeCircleClockwise", -3.4567, 12.3456, 7.77, 4.1, -2 * kPi},
    // a flat arc of a pentagon's side, and one of a small radius
    {"PentagonSide", 31.234, 18.765, 43.21, 1.2, 0.4 * kPi},
    {"SmallCorner", 95.1, 6, 2.4, -0.5 * kPi, 0.5 * kPi},
    // arcs of 355 to 359.9 degrees, as a circle closed by a short flat
    // leaves them: their ends round together at few decimals, and rounded
    // ends near each other may pass each other
    {"Turn355", 7.25, -3.5, 20, 0.3, -355 * kPi / 180},
    {"Turn358", -12.3456, 4.321, 25, 2.2, 358 * kPi / 180},
    {"Turn359", 0.123, 0.456, 20, -0.1, -359 * kPi / 180},
    {"Turn359_9", 3.3333, -1.7777, 15, 1.0, 359.9 * kPi / 180},
    {"Turn359_99", 50.5, 50.5, 20, -2.5, -359.99 * kPi / 180},
    {"Turn359_999", -7.89, 1.23, 30, 0.7, 359.999 * kPi / 180},
    // the circle of radius 25 the tool runs about the circle of 20 closed
    // by a flat of 0.28, from (24.9994, -0.1745) round to (24.9994, 0.1745)
    {"CircleAroundAFlat", 0, 0, 25, -0.4 * kPi / 180, -359.2 * kPi / 180},
    {"CircleAroundAFlatCcw", 0, 0, 25, 0.4 * kPi / 180, 359.2 * kPi / 180},
};

std::string StrayName(const testing::TestParamInfo<StrayCase>& i) {
  const auto& [ring, floatPoint, byRadius] = i.param;
  return std::string(ring.name) + "_Decimals" + std::to_string(floatPoint) + (byRadius ? "_R" : "_IJ");
}

INSTANTIATE_TEST_SUITE_P(Rings, ArcStrayTest,
                         testing::Combine(testing::ValuesIn(kRings), testing::Range(0, 4), testing::Bool()), StrayName);

// Arcs of a fixed seed's choosing, near a whole turn (355 to 359.999
// degrees, either way) and of any turn, with radii from a tenth of a unit
// of the coarsest setting to 60 and centres anywhere: every setting writes
// them within the rounding and with all their turn.
TEST(ArcStray, RandomArcsRunWithinTheRounding) {
  std::mt19937 random(112);
  std::uniform_real_distribution<double> unit(0, 1);
  const auto between = [&](double a, double b) { return a + (b - a) * unit(random); };
  int failed = 0;
  for (int k = 0; k < 1500; ++k) {
    const bool nearlyWhole = k % 2 == 0;
    const double r = k % 5 == 0 ? between(0.1, 3) : between(3, 60);
    const double degrees = nearlyWhole ? 360 - std::pow(10.0, between(-3, std::log10(5.0))) : between(0.5, 359);
    const double turn = (k % 3 == 0 ? -1 : 1) * degrees * kPi / 180;
    const Ring meant{"random", between(-100, 100), between(-100, 100), r, between(-kPi, kPi), turn};
    for (int floatPoint = 0; floatPoint <= 3; ++floatPoint)
      for (bool byRadius : {false, true}) {
        const std::string wrong = RunOutOfRounding(meant, floatPoint, byRadius);
        if (wrong.empty() || ++failed > 5) continue;
        ADD_FAILURE() << "centre " << meant.cx << ", " << meant.cy << " r " << r << " from " << meant.from
                      << " turn " << turn << " decimals " << floatPoint << (byRadius ? " R" : " IJ") << "\n"
                      << wrong;
      }
  }
  EXPECT_EQ(failed, 0);
}

// Whole circles of a radius below one unit of the last decimal, about
// centres off the grid (in units). Their I and J used to round to nothing
// (G02I0.J0.), which a control refuses: now a circle whose halves are
// written alike gets no blocks, and any other is run within the rounding.
struct SmallCircle {
  const char* name;
  double r, cx, cy, from;  // r, cx and cy in units of the last decimal
};

const SmallCircle kSmallCircles[] = {
    // the tool centre's circle of radius 0.3 inside a circle of 5.3 about
    // (0.123, 0.456) at 0 decimals
    {"ThreeTenthsOffCentre", 0.3, 0.123, 0.456, 0},
    {"ThreeTenthsDown", 0.3, 0.123, 0.456, -kPi / 2},
    {"FifthOnTheGrid", 0.2, 0, 0, 1.3},
    {"NearlyHalfAcrossACellBorder", 0.45, 0.5, 0.5, 0.8},
    {"SixTenths", 0.6, -0.31, 0.77, 2.5},
    {"ThreeQuarters", 0.75, 0.25, -0.25, 0},
    {"NearlyAUnit", 0.95, 0.123, 0.456, 4},
};

using SmallCircleCase = std::tuple<SmallCircle, int, bool>;  // decimals, clockwise

class SmallCircleTest : public testing::TestWithParam<SmallCircleCase> {};

TEST_P(SmallCircleTest, HasNoBlocksOrRunsWithinTheRounding) {
  const auto& [c, floatPoint, clockwise] = GetParam();
  const double unit = std::pow(10.0, -floatPoint);
  const Ring meant{c.name, c.cx * unit, c.cy * unit, c.r * unit, c.from, clockwise ? -2 * kPi : 2 * kPi};
  const jv::NcWords w{floatPoint, 0, 0, 0};
  const Pt s = meant.At(0), mid = meant.At(0.5);
  const bool halvesAlike = w.Number(s.x) == w.Number(mid.x) && w.Number(s.y) == w.Number(mid.y);
  if (halvesAlike)
    EXPECT_TRUE(jv::FullCircleBlocks(w, clockwise, s.x, s.y, meant.cx, meant.cy).empty());
  else
    EXPECT_EQ(RunOutOfRounding(meant, floatPoint, false), "");
}

std::string SmallCircleName(const testing::TestParamInfo<SmallCircleCase>& i) {
  const auto& [c, floatPoint, clockwise] = i.param;
  return std::string(c.name) + "_Decimals" + std::to_string(floatPoint) + (clockwise ? "_Cw" : "_Ccw");
}

INSTANTIATE_TEST_SUITE_P(Circles, SmallCircleTest,
                         testing::Combine(testing::ValuesIn(kSmallCircles), testing::Range(0, 4), testing::Bool()),
                         SmallCircleName);

}  // namespace stray

namespace past_the_words {

// Arcs past what a word holds, whose words are all cut to the limit alike:
// they were halved for ever (the stack ran out). The arc ends, and the
// watch notes the numbers the stage is refused for.
class ArcPastTheWordsTest : public testing::TestWithParam<int> {};

TEST_P(ArcPastTheWordsTest, EndsAndIsNoted) {
  const jv::NcWords w{GetParam(), 0, 0, 0};
  const double kDeg = 3.14159265358979323846 / 180;
  for (const bool clockwise : {false, true})
    for (const double cx : {1e6 + 0.5, 1e6 + 50}) {
      // Arcs of 20 degrees about the top, whose X words are cut alike.
      jv::NcWordWatch watch;
      const double r = 10, a = clockwise ? 100 * kDeg : 80 * kDeg, b = clockwise ? 80 * kDeg : 100 * kDeg;
      jv::ArcBlocks(w, false, clockwise, cx + r * std::cos(a), r * std::sin(a), cx + r * std::cos(b),
                    r * std::sin(b), cx, 0, r);
      jv::ArcBlocks(w, true, clockwise, cx + r * std::cos(a), r * std::sin(a), cx + r * std::cos(b),
                    r * std::sin(b), cx, 0, r);
      jv::FullCircleBlocks(w, clockwise, cx + r, 0, cx, 0);
      EXPECT_TRUE(watch.Passed());
    }
}

INSTANTIATE_TEST_SUITE_P(Decimals, ArcPastTheWordsTest, testing::Range(0, 4),
                         [](const auto& info) { return "Decimals" + std::to_string(info.param); });

}  // namespace past_the_words
