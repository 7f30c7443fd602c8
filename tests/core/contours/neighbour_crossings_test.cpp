// Neighbours that cross once more short of their common end: the lens
// between them is turned round where the contour runs round it
// counter-clockwise, and left where it runs round it clockwise. A line
// from (6, 12) to V = (10, 0) and an arc of radius 10 about the origin from
// V on, turning back across the line, cross again at X = (8, 6).
#include "core/contours/neighbour_crossings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/contours/contour_fixtures.h"
#include "core/contours/entry_geometry.h"
#include "core/geometry/geometry_helpers.h"

namespace jv {
namespace {

using test::kPi;

double Length(const std::vector<tgContour>& c) {
  double length = 0;
  for (const tgContour& e : c) length += EntryLength(e);
  return length;
}

// The line and the arc, moved by (dx, dy), the arc turning `sweep` from V
// (counter-clockwise when positive), closed by a line back to the start;
// travelled backwards when asked.
std::vector<tgContour> LineAndArc(double sweep, bool backwards, double dx = 0, double dy = 0) {
  std::vector<tgContour> c = {test::Line(6 + dx, 12 + dy, 10 + dx, dy)};
  tgContour arc = sweep > 0 ? test::Arc(kContourCounterClockwise, dx, dy, 10, 0, sweep)
                            : test::Arc(kContourClockwise, dx, dy, 10, sweep, 0);
  NormalizeArcAngles(arc.StartAngle(), arc.EndAngle());
  c.push_back(arc);
  const EntryPoint end = PointOnEntry(arc, 1);
  c.push_back(test::Line(end.x, end.y, 6 + dx, 12 + dy));
  if (!backwards) return c;
  std::vector<tgContour> back;
  for (auto it = c.rbegin(); it != c.rend(); ++it) back.push_back(ReversedEntry(*it));
  return back;
}

struct LensCase {
  const char* name;
  double sweep;
  bool backwards;
  bool turned;
};
void PrintTo(const LensCase& c, std::ostream* os) { *os << c.name; }
class Lenses : public testing::TestWithParam<LensCase> {};

TEST_P(Lenses, TurnedWhereTheContourRunsRoundThemCounterClockwise) {
  const LensCase& p = GetParam();
  const std::vector<tgContour> contour = LineAndArc(p.sweep, p.backwards);
  const TurnedLenses t = TurnNeighbourLenses(contour, true);
  ASSERT_EQ(t.lenses.size(), p.turned ? 1u : 0u);
  if (!p.turned) {
    EXPECT_EQ(t.contour.size(), contour.size());
    return;
  }
  EXPECT_GT(HeldArea(t.lenses[0]), 0);
  // The same curves, from the same start, two more pieces, still chained,
  // and crossing nowhere now: the lens's pieces run the other way.
  ASSERT_EQ(t.contour.size(), contour.size() + 2);
  EXPECT_NEAR(Length(t.contour), Length(contour), 1e-9);
  const EntryPoint s0 = PointOnEntry(contour[0], 0), s1 = PointOnEntry(t.contour[0], 0);
  EXPECT_NEAR(s0.x, s1.x, 1e-9);
  EXPECT_NEAR(s0.y, s1.y, 1e-9);
  for (size_t i = 0; i < t.contour.size(); ++i) {
    const EntryPoint a = PointOnEntry(t.contour[i], 1), b = PointOnEntry(t.contour[(i + 1) % t.contour.size()], 0);
    EXPECT_NEAR(std::hypot(a.x - b.x, a.y - b.y), 0, 1e-9) << "after entry " << i;
    for (size_t j = i + 2; j < t.contour.size(); ++j) {
      if (i == 0 && j + 1 == t.contour.size()) continue;
      EntryMeeting m[2];
      const int n = EntryMeetings(t.contour[i], t.contour[j], m);
      for (int k = 0; k < n; ++k)  // touching at the crossing that was
        EXPECT_NEAR(std::hypot(m[k].p.x - 8, m[k].p.y - 6), 0, 1e-9) << "entries " << i << " and " << j;
    }
  }
}

const LensCase kLenses[] = {
    // from the line's end the arc turns back across it: the chord X V and
    // the arc V X hold the lens counter-clockwise
    {"counter_clockwise_lens", kPi / 2, false, true},
    // the same contour the other way: its inside lies away from the offset
    {"clockwise_lens", kPi / 2, true, false},
    // the arc turns away from the line: they meet at V alone
    {"no_lens", -kPi / 2, false, false},
    {"no_lens_backwards", -kPi / 2, true, false},
};
INSTANTIATE_TEST_SUITE_P(NeighbourCrossings, Lenses, testing::ValuesIn(kLenses),
                         [](const auto& i) { return std::string(i.param.name); });

// A thin lens far from the origin, its ends meeting within the rounding of
// a file: its turning is told as near the origin. Once it was judged with
// its gap times the distance from the origin, which swamped it.
TEST(LensArea, FarFromTheOriginAndWithGapsAsNearIt) {
  std::vector<tgContour> near = LineAndArc(kPi / 2, false), far = LineAndArc(kPi / 2, false, 6000, -3000);
  for (tgContour& e : far)
    if (e.IsLine()) e.X1() += 1e-6, e.Y2() -= 1e-6;
  const TurnedLenses a = TurnNeighbourLenses(near, true), b = TurnNeighbourLenses(far, true);
  ASSERT_EQ(a.lenses.size(), 1u);
  ASSERT_EQ(b.lenses.size(), 1u);
  EXPECT_NEAR(HeldArea(b.lenses[0]), HeldArea(a.lenses[0]), 1e-4);
}

// Neighbours that meet again away from their common end cross there,
// unless they cross at a glance (a tip or notch drawn a hair off its
// point, whose lens the offset turns round); whichever way each runs.
struct NeighbourCase {
  const char* name;
  tgContour a, b;
  std::optional<EntryPoint> crossing;
};
void PrintTo(const NeighbourCase& c, std::ostream* os) { *os << c.name; }
class Neighbours : public testing::TestWithParam<NeighbourCase> {};

TEST_P(Neighbours, CrossWhereTheyMeetAgainSteeply) {
  const NeighbourCase& p = GetParam();
  for (const bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "run the other way" : "as given");
    const std::optional<EntryPoint> x =
        reversed ? NeighbourCrossing(ReversedEntry(p.b), ReversedEntry(p.a)) : NeighbourCrossing(p.a, p.b);
    ASSERT_EQ(x.has_value(), p.crossing.has_value());
    if (!x) continue;
    EXPECT_NEAR(x->x, p.crossing->x, 1e-9);
    EXPECT_NEAR(x->y, p.crossing->y, 1e-9);
  }
}

// A line along the x axis ending at the origin, and an arc leaving it back
// over the line at `angle` (degrees), turning counter-clockwise so that it
// crosses the line again at 2 r sin(angle) short of the origin, at `angle`.
tgContour BackOverTheLine(double r, double angle) {
  const double a = angle * kPi / 180;
  return test::Arc(kContourCounterClockwise, -r * std::sin(a), -r * std::cos(a), r, kPi / 2 - a, kPi / 2 + 1.5 * a);
}

const NeighbourCase kNeighbours[] = {
    {"steep", test::Line(-5, 0, 0, 0), BackOverTheLine(4, 30), EntryPoint{-4, 0}},
    {"glancing_lens", test::Line(-5, 0, 0, 0), BackOverTheLine(10, 1), std::nullopt},
    // the line and arc of the lenses above, crossing at X at 18 degrees
    {"lens_of_18_degrees", test::Line(6, 12, 10, 0), test::Arc(kContourCounterClockwise, 0, 0, 10, 0, kPi / 2),
     EntryPoint{8, 6}},
    {"meeting_at_the_end_alone", test::Line(6, 12, 10, 0), test::Arc(kContourClockwise, 0, 0, 10, -kPi / 2, 0),
     std::nullopt},
    {"corner_of_lines", test::Line(0, 0, 10, 0), test::Line(10, 0, 10, 10), std::nullopt},
};
INSTANTIATE_TEST_SUITE_P(NeighbourCrossings, Neighbours, testing::ValuesIn(kNeighbours),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace jv
