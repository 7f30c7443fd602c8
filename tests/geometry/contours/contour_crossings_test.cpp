/*
 * Checks how curves are crossed by rays, by other curves and by evenly spaced parallel lines.
 * Three tables hold the cases; each row builds its curves on demand, and a parameterized test runs
 * the row through the function concerned and compares counts, points and flags. The ray table is
 * read a second time near the end, where the arcs' bare geometry is held against arc curves built
 * from it. Separate tests cover a curve met with itself and a curve kind that the line crossing
 * function rejects.
 */
#include "geometry/contours/contour_crossings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "geometry/base/curve_intersect.h"
#include "geometry/base/tolerances.h"
#include "geometry/curves/line_arc_intersections.h"
#include "tests/geometry/contours/contour_fixtures.h"

namespace {

const double kRoot3Half = std::sqrt(3.0) / 2;
// Solving tan(angle/2) = t/(1 - t) for t gives tan(angle/2) / (1 + tan(angle/2)). For 60 degrees
// that is 0.577/1.577 = 0.366 and for 120 degrees 1.732/2.732 = 0.634; the two add up to 1 because
// the points mirror each other about the top of the half circle.
const double kT60 = std::tan(std::numbers::pi / 6) / (1 + std::tan(std::numbers::pi / 6));
const double kT120 = std::tan(std::numbers::pi / 3) / (1 + std::tan(std::numbers::pi / 3));

struct RayCase {
  const char* name;
  // Builds a new curve on each call, so the constant table can serve several tests without sharing
  // a curve between them.
  std::function<CurveOwner()> curve;
  Point2 p;
  double cosA, sinA;  // direction of the ray
  // Decides the answer when p lies on the curve itself: 1 gives kRayOnCurve, 0 leaves a plain
  // count, as the two on_line rows show.
  int reportOn;
  // Either a number of crossings or one of the codes kRayAmbiguous and kRayOnCurve.
  int expected;
};

class RayCrossings : public testing::TestWithParam<RayCase> {};

TEST_P(RayCrossings, Count) {
  const RayCase& rc = GetParam();
  CurveOwner c = rc.curve();
  // CountRayCrossings takes no direction and looks along +x, so it can only be held against rows
  // with direction (1, 0). On those rows both functions must give the same answer.
  if (rc.cosA == 1 && rc.sinA == 0)
    EXPECT_EQ(CountRayCrossings(c.get(), &rc.p, rc.reportOn), rc.expected);
  EXPECT_EQ(CountRayCrossingsInDirection(c.get(), &rc.p, rc.cosA, rc.sinA, rc.reportOn), rc.expected);
}

// A count covers only what lies ahead of p. At y = 0.5 the unit circle is cut at x = -0.866 and
// 0.866: from x = -5 both are ahead, which makes 2, while from x = 0 only the right one is, which
// makes 1.
const RayCase kRays[] = {
    // the ray meets the range at its end: try another direction
    {"through_line_end", [] { return Line(1, 0, 2, 5); }, {0, 0}, 1, 0, 0, kRayAmbiguous},
    {"on_line_reported", [] { return Line(0, -1, 0, 1); }, {0, 0}, 1, 0, 1, kRayOnCurve},
    {"on_line_quiet", [] { return Line(0, -1, 0, 1); }, {0, 0}, 1, 0, 0, 0},
    {"line_ahead", [] { return Line(2, -1, 2, 1); }, {0, 0}, 1, 0, 0, 1},
    {"line_behind", [] { return Line(-2, -1, -2, 1); }, {0, 0}, 1, 0, 0, 0},
    {"along_the_ray", [] { return Line(1, 0, 3, 0); }, {0, 0}, 1, 0, 0, kRayAmbiguous},
    // the halves of a circle meet at its rightmost point
    {"circle_from_centre", [] { return Circle(0, 0, 1); }, {0, 0}, 1, 0, 0, kRayAmbiguous},
    {"circle_from_outside", [] { return Circle(0, 0, 1); }, {-5, 0.5}, 1, 0, 0, 2},
    {"circle_from_inside", [] { return Circle(0, 0, 1); }, {0, 0.5}, 1, 0, 0, 1},
    {"circle_inside_upwards", [] { return Circle(0, 0, 1); }, {0, 0.5}, 0, 1, 0, 1},
    {"circle_inside_leftwards", [] { return Circle(0, 0, 1); }, {0, 0.5}, -1, 0, 0, 1},
    {"half_circle_below_point", [] { return Arc(1, 0, -1, 0, 1); }, {0, 2}, 1, 0, 0, 0},
    {"lower_half_of_circle", [] { return Ranged(Circle(0, 0, 1), 1, 2); }, {0, -0.5}, 1, 0, 0, 1},
    {"line_above_upwards", [] { return Line(-1, 3, 1, 3); }, {0, 0}, 0, 1, 0, 1},
    {"line_above_downwards", [] { return Line(-1, 3, 1, 3); }, {0, 0}, 0, -1, 0, 0},
};
// The row's name becomes part of the test's name, so it must be unique within the table and use
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, RayCrossings, testing::ValuesIn(kRays),
                         [](const auto& i) { return std::string(i.param.name); });

struct ExpectedHit {
  // Parameters of the hit on a and on b, in that order; swapping the curves swaps them, as the two
  // half circle and line rows show.
  double ta, tb;
  double x, y;
  int code;
};

struct EdgeHitCase {
  const char* name;
  std::function<CurveOwner()> a, b;
  // With 1, a stretch shared by two arcs of one circle yields no hits; with 0 it yields its two
  // ends.
  int concave;
  std::vector<ExpectedHit> hits;  // in any order
};

class EdgeCurveHits : public testing::TestWithParam<EdgeHitCase> {};

TEST_P(EdgeCurveHits, ParamsPointsAndCodes) {
  const EdgeHitCase& hc = GetParam();
  CurveOwner a = hc.a(), b = hc.b();
  PtrListOwner hits(NewPtrList());
  const int n = IntersectEdgeCurves(a.get(), b.get(), 0, hc.concave, hits.get());
  // Equal counts matter as much as the search below: the search alone would not notice an extra
  // hit.
  ASSERT_EQ(n, static_cast<int>(hc.hits.size()));
  ASSERT_EQ(GetPtrListCount(hits.get()), n);
  for (const ExpectedHit& e : hc.hits) {
    bool found = false;
    for (void* item : PtrItems(hits.get())) {
      const auto* h = static_cast<const CurveHit*>(item);
      // Hits are recognised by their parameter pair, since the order of the list is not part of
      // what is tested.
      if (std::fabs(h->p1.t - e.ta) < 1e-9 && std::fabs(h->p2.t - e.tb) < 1e-9) {
        found = true;
        EXPECT_POINT(h->point, e.x, e.y);
        EXPECT_EQ(h->code, e.code) << e.ta << " " << e.tb;
      }
    }
    EXPECT_TRUE(found) << "no hit at " << e.ta << ", " << e.tb;
  }
  // release() gives up ownership first, because this call frees the list together with its hits.
  FreePtrListAndItems(hits.release(), FreeCurveHitItem);
}

// In collinear_overlap, x = 2 is halfway along a (0.5) and the start of b (0), while x = 4 is the
// end of a (1) and (4 - 2)/4 = 0.5 on b. In line_across_half_circle, x = 0.5 on a line from -2 to
// 2 gives 2.5/4 = 0.625.
const EdgeHitCase kEdgeHits[] = {
    {"lines_cross", [] { return Line(0, 0, 2, 2); }, [] { return Line(0, 2, 2, 0); }, 0,
     {{0.5, 0.5, 1, 1, HitCrossing}}},
    {"boxes_apart", [] { return Line(0, 0, 1, 0); }, [] { return Line(2, -1, 2, 1); }, 0, {}},
    // collinear, b starts inside a: the overlap runs from 2 to 4
    {"collinear_overlap", [] { return Line(0, 0, 4, 0); }, [] { return Line(2, 0, 6, 0); }, 0,
     {{0.5, 0, 2, 0, HitOverlapEnd}, {1, 0.5, 4, 0, HitOverlapEnd}}},
    // collinear end to start: one touch where they meet
    {"collinear_end_to_start", [] { return Line(0, 0, 2, 0); }, [] { return Line(2, 0, 4, 0); }, 0,
     {{1, 0, 2, 0, HitTouch}}},
    {"one_line_two_ranges", [] { return Ranged(Line(0, 0, 4, 0), 0, 0.5); },
     [] { return Ranged(Line(0, 0, 4, 0), 0.25, 1); }, 0,
     {{0.25, 0.25, 1, 0, HitOverlapEnd}, {0.5, 0.5, 2, 0, HitOverlapEnd}}},
    // on a half circle tan(angle/2) = t/(1 - t): 60 degrees at t60, 120 at t120
    {"line_across_half_circle", [] { return Line(-2, kRoot3Half, 2, kRoot3Half); },
     [] { return Arc(1, 0, -1, 0, 1); }, 0,
     {{0.625, kT60, 0.5, kRoot3Half, HitCrossing}, {0.375, kT120, -0.5, kRoot3Half, HitCrossing}}},
    {"half_circle_across_line", [] { return Arc(1, 0, -1, 0, 1); },
     [] { return Line(-2, kRoot3Half, 2, kRoot3Half); }, 0,
     {{kT60, 0.625, 0.5, kRoot3Half, HitCrossing}, {kT120, 0.375, -0.5, kRoot3Half, HitCrossing}}},
    // one circle: the upper half against 0.5 .. 1.5, shared from (0,1) to (-1,0)
    {"shared_stretch", [] { return Ranged(Circle(0, 0, 1), 0, 1); },
     [] { return Ranged(Circle(0, 0, 1), 0.5, 1.5); }, 0,
     {{1, 1, -1, 0, HitOverlapEnd}, {0.5, 0.5, 0, 1, HitOverlapEnd}}},
    {"shared_stretch_concave", [] { return Ranged(Circle(0, 0, 1), 0, 1); },
     [] { return Ranged(Circle(0, 0, 1), 0.5, 1.5); }, 1, {}},
};
INSTANTIATE_TEST_SUITE_P(Cases, EdgeCurveHits, testing::ValuesIn(kEdgeHits),
                         [](const auto& i) { return std::string(i.param.name); });

// Here both arguments are the same object. Two separate curves over equal geometry do report their
// overlap, as one_line_two_ranges shows.
TEST(EdgeCurveHitsSelf, ALineOrArcNeverMeetsItself) {
  CurveOwner c = Circle(0, 0, 1);
  PtrListOwner hits(NewPtrList());
  EXPECT_EQ(IntersectEdgeCurves(c.get(), c.get(), 0, 0, hits.get()), 0);
  EXPECT_EQ(GetPtrListCount(hits.get()), 0);
}

// Crossings with passes y = 0, 1, 2, ... (direction +x, base on the x axis
// unless a case moves it).
struct PassCase {
  const char* name;
  std::function<CurveOwner()> curve;
  double baseY;
  int count;
  // Needs one entry for each of the count passes, since the test indexes it by pass number.
  std::vector<int> perLine;
  int interiorTotal;
};

class PassCrossings : public testing::TestWithParam<PassCase> {};

TEST_P(PassCrossings, PerLineAndInterior) {
  const PassCase& pc = GetParam();
  CurveOwner c = pc.curve();
  std::vector<PtrList*> lines(pc.count);
  for (auto& l : lines) l = NewPtrList();
  const Point2 base = {-3, pc.baseY};
  // Only the address matters: every crossing must carry it back unchanged.
  int owner = 0;
  int total = 0;
  for (int n : pc.perLine) total += n;
  EXPECT_EQ(IntersectCurveWithLines(c.get(), &base, 1, 1, 0, &owner, lines.data(), pc.count), total);
  int interior = 0;
  for (int i = 0; i < pc.count; ++i) {
    EXPECT_EQ(GetPtrListCount(lines[i]), pc.perLine[i]) << "line " << i;
    for (void* item : PtrItems(lines[i])) {
      const auto* x = static_cast<const LineCrossing*>(item);
      EXPECT_NEAR(x->point.y, pc.baseY + i, 1e-9);  // every crossing lies on its pass
      EXPECT_EQ(x->owner, &owner);
      interior += x->interior;
    }
    FreePtrListAndItems(lines[i], FreeLineCrossingItem);
  }
  EXPECT_EQ(interior, pc.interiorTotal);
}

// In circle_touching_passes the middle pass goes through (1,0) and (-1,0). Each is an end of both
// halves, so it is recorded twice, giving 4 crossings and none of them interior.
const PassCase kPasses[] = {
    {"vertical_line", [] { return Line(0, -1, 0, 5); }, 0, 4, {1, 1, 1, 1}, 4},
    // ends on pass 2: recorded there, not interior
    {"line_ending_on_a_pass", [] { return Line(1, -1, 1, 2); }, 0, 4, {1, 1, 1, 0}, 2},
    {"line_parallel_to_passes", [] { return Line(0, 0.5, 5, 0.5); }, 0, 2, {0, 0}, 0},
    {"half_circle_cut_twice", [] { return Arc(1, 0, -1, 0, 1); }, 0.5, 1, {2}, 2},
    // passes y = -1, 0, 1: the touching ones meet no range end, the middle
    // one passes through both seams of the two halves
    {"circle_touching_passes", [] { return Circle(0, 0, 1); }, -1, 3, {0, 4, 0}, 0},
};
INSTANTIATE_TEST_SUITE_P(Cases, PassCrossings, testing::ValuesIn(kPasses),
                         [](const auto& i) { return std::string(i.param.name); });

// The failure value -1 stays distinct from 0, which is the valid answer for a line parallel to the
// passes.
TEST(PassCrossingsKinds, OtherKindsFail) {
  const Point2 p = {0, 0}, u = {1, 0}, v = {0, 1};
  CurveOwner corner(NewCornerCurve(&p, &u, &v));
  PtrListOwner line(NewPtrList());
  PtrList* lines[] = {line.get()};
  EXPECT_EQ(IntersectCurveWithLines(corner.get(), &p, 1, 1, 0, nullptr, lines, 1), -1);
}

}  // namespace

namespace {

// The bare-geometry variant agrees with the arc Curve over that geometry.
TEST(RayCrossingsOfArcGeom, AgreeWithTheArcCurve) {
  int arcs = 0;
  for (const RayCase& rc : kRays) {
    CurveOwner c = rc.curve();
    if (c->kind != kCurveArc) continue;
    const ArcGeom g = *static_cast<const ArcGeom*>(static_cast<const BulgeArc*>(c->geometry));
    const Point2 s = {g.x0, g.y0}, e = {g.x1, g.y1};
    // The bare geometry has no parameter range, so it is compared with a curve over the full arc
    // and not with c, whose range may be narrower, as in lower_half_of_circle. For the same reason
    // rc.expected is not used here.
    CurveOwner whole(NewBulgeArcCurve(&s, &e, g.b));
    EXPECT_EQ(CountArcGeomRayCrossingsInDirection(&g, &rc.p, rc.cosA, rc.sinA, rc.reportOn),
              CountRayCrossingsInDirection(whole.get(), &rc.p, rc.cosA, rc.sinA, rc.reportOn))
        << rc.name;
    ++arcs;
  }
  // Rows that are not arcs are skipped, so without this check the test would pass even if nothing
  // had been compared.
  EXPECT_GT(arcs, 5);
}

}  // namespace
