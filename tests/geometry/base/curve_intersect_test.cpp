/*
 * Checks how pairs of lines, arcs, circles and corners meet: how many hits are found, their
 * parameters on both curves, their codes and their order. IntersectCurves appends its hits to a
 * list and returns how many it added, so a test that reuses a list must clear it or look at the
 * newest hit. The tests of AddCurveHit, SwapHitParams and RemoveHitsAtParam work on such lists
 * directly, without any curves. The last test covers the variant that fills plain arrays and
 * answers unsupported input with negative numbers.
 */
#include "geometry/base/curve_intersect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "geometry/base/curve.h"
#include "geometry/base/tolerances.h"
#include "geometry/curves/line_arc_intersections.h"
#include "tests/pi.h"

namespace {

// The hits belong to their list, so they are freed together with it.
struct HitListFree {
  void operator()(PtrList* l) const { FreePtrListAndItems(l, FreeCurveHitItem); }
};
using HitListOwner = std::unique_ptr<PtrList, HitListFree>;

HitListOwner NewHitList() { return HitListOwner(NewPtrList()); }

void ClearHits(PtrList* l) {
  // The hits go first, since clearing the list would lose the only pointers to them.
  ForEachPtrListItem(l, FreeCurveHitItem);
  ClearPtrList(l);
}

// The hits are copied, so the result stays valid after the list is cleared or changed.
std::vector<CurveHit> HitsOf(const PtrList* list) {
  std::vector<CurveHit> out;
  for (PtrNode* n = GetFirstPtrNode(list); n; n = GetNextPtrNode(n))
    out.push_back(*static_cast<CurveHit*>(GetPtrNodeData(n)));
  return out;
}

CurveOwner IntersectLine(double x1, double y1, double x2, double y2) {
  const Point2 a{x1, y1}, b{x2, y2};
  return CurveOwner(NewLineCurve(&a, &b));
}

CurveOwner CircleAt(double cx, double cy, double r) {
  const Point2 c{cx, cy};
  return CurveOwner(NewCircleCurve(&c, r));
}

// Angles are in radians: the arc starts at `from` and runs counter-clockwise through `sweep`.
CurveOwner ArcAt(double cx, double cy, double r, double from, double sweep) {
  const Point2 c{cx, cy};
  return CurveOwner(NewArcCurve(&c, r, from, sweep, 1));
}

void ExpectHitPoint(const Point2& p, double x, double y, double tol = 1e-9) {
  EXPECT_NEAR(p.x, x, tol);
  EXPECT_NEAR(p.y, y, tol);
}

TEST(IntersectCurves, LinesCrossingAtTheirMiddles) {
  auto a = IntersectLine(0, 0, 2, 2), b = IntersectLine(0, 2, 2, 0);
  auto hits = NewHitList();
  ASSERT_EQ(IntersectCurves(a.get(), b.get(), hits.get()), 1);
  const auto h = HitsOf(hits.get());
  ASSERT_EQ(h.size(), 1u);
  EXPECT_EQ(h[0].code, HitCrossing);
  EXPECT_NEAR(h[0].p1.t, 0.5, 1e-15);
  EXPECT_EQ(h[0].p1.j, 1);
  EXPECT_NEAR(h[0].p2.t, 0.5, 1e-15);
  EXPECT_EQ(h[0].p2.j, 1);
  EXPECT_EQ(h[0].distance, 0);
  EXPECT_EQ(h[0].flag, 0);
  ExpectHitPoint(h[0].point, 1, 1);
}

TEST(IntersectCurves, HitsOutsideTheRangesAreDropped) {
  auto a = IntersectLine(0, 0, 1, 0), b = IntersectLine(2, -1, 2, 1);  // the carriers cross at (2, 0)
  auto hits = NewHitList();
  EXPECT_EQ(IntersectCurves(a.get(), b.get(), hits.get()), 0);
  EXPECT_EQ(GetPtrListCount(hits.get()), 0);
  // a trimmed range counts, not the geometry's 0..1
  auto c = IntersectLine(0, 0, 4, 0), d = IntersectLine(1, -1, 1, 1);
  // Cut to 0.5..1, the line covers x from 2 to 4 and no longer reaches the crossing at x = 1.
  SetCurveStartT(c.get(), 0.5);
  EXPECT_EQ(IntersectCurves(c.get(), d.get(), hits.get()), 0);
}

TEST(IntersectCurves, BoxesApartAndCornersMeetNothing) {
  auto a = IntersectLine(0, 0, 1, 0), far = IntersectLine(5, 5, 6, 6);
  auto hits = NewHitList();
  EXPECT_EQ(IntersectCurves(a.get(), far.get(), hits.get()), 0);
  // The corner lies right on the line, so it is its kind and not its place that gives no hit,
  // whichever curve comes first.
  const Point2 p{0.5, 0}, tin{1, 1}, tout{1, -1};
  CurveOwner corner(NewCornerCurve(&p, &tin, &tout));
  EXPECT_EQ(IntersectCurves(a.get(), corner.get(), hits.get()), 0);
  EXPECT_EQ(IntersectCurves(corner.get(), a.get(), hits.get()), 0);
  // a line has no self-intersections
  EXPECT_EQ(IntersectCurves(a.get(), a.get(), hits.get()), 0);
  EXPECT_EQ(GetPtrListCount(hits.get()), 0);
}

TEST(IntersectCurves, CirclesMeetAtTwoPointsOrTouchOnce) {
  auto hits = NewHitList();
  // The centres are 6 apart, so the circles meet at x = 3, at heights of ±√(25 - 9) = ±4.
  auto a = CircleAt(0, 0, 5), b = CircleAt(6, 0, 5);
  ASSERT_EQ(IntersectCurves(a.get(), b.get(), hits.get()), 2);
  auto h = HitsOf(hits.get());
  ExpectHitPoint(h[0].point, 3, 4);
  ExpectHitPoint(h[1].point, 3, -4);
  EXPECT_LT(h[0].p1.t, h[1].p1.t);  // along the first circle
  EXPECT_EQ(h[1].p1.j, 1);          // the lower hit is on the second half
  ClearHits(hits.get());
  // The centres are now as far apart as both radii together, 5 + 5, which leaves the single point
  // (5, 0).
  auto c = CircleAt(10, 0, 5);
  ASSERT_EQ(IntersectCurves(a.get(), c.get(), hits.get()), 1);
  h = HitsOf(hits.get());
  EXPECT_EQ(h[0].code, HitTangent);
  ExpectHitPoint(h[0].point, 5, 0);
}

TEST(IntersectCurves, NearTangentLineGivesTwoFlaggedHits) {
  auto circle = CircleAt(0, 0, 1);
  // Half a tolerance below the top, the line still cuts the circle at about ±√PointTolerance. For
  // a small tolerance that is much wider than the cut is deep, so the two points stay separate
  // crossings, and the flag marks them as nearly tangent.
  const double y = 1 - 0.5 * PointTolerance;
  auto line = IntersectLine(-2, y, 2, y);
  auto hits = NewHitList();
  ASSERT_EQ(IntersectCurves(line.get(), circle.get(), hits.get()), 2);
  for (const CurveHit& h : HitsOf(hits.get())) {
    EXPECT_EQ(h.code, HitCrossing);
    EXPECT_EQ(h.flag, 1);
  }
}

TEST(IntersectCurves, TheSeamOfACirclePieceIsReportedAsTwo) {
  auto circle = CircleAt(0, 0, 1);
  SetCurveStartT(circle.get(), 0.5);  // the piece 0.5..2 holds the seam at its end
  auto line = IntersectLine(0, 0, 2, 0);        // through the seam point (1, 0)
  auto hits = NewHitList();
  ASSERT_EQ(IntersectCurves(line.get(), circle.get(), hits.get()), 1);
  const auto h = HitsOf(hits.get());
  // The seam point is at parameter 0 as well as 2, and only 2 lies in the range 0.5..2. A hit left
  // at 0 would be dropped as outside the range.
  EXPECT_NEAR(h[0].p2.t, 2, 1e-15);
  EXPECT_EQ(h[0].p2.j, 2);
  ExpectHitPoint(h[0].point, 1, 0);
}

TEST(IntersectCurves, HitsOnAnArcComeInItsOrder) {
  auto arc = ArcAt(0, 0, 1, 0, kPi);  // the upper half, counter-clockwise
  auto line = IntersectLine(2, 0.5, -2, 0.5);  // running against the arc
  auto hits = NewHitList();
  ASSERT_EQ(IntersectCurves(arc.get(), line.get(), hits.get()), 2);
  const auto h = HitsOf(hits.get());
  EXPECT_LT(h[0].p1.t, h[1].p1.t);
  // The arc starts at (1, 0), so it meets the right-hand point first. On the line that point is at
  // (2 - 0.866) / 4 = 0.28, which is why its parameter must be below 0.5.
  ExpectHitPoint(h[0].point, std::sqrt(0.75), 0.5);
  // the line parameters went with their hits
  EXPECT_LT(h[0].p2.t, 0.5);
  // and the line first: its own order from the solver, arc parameters swapped back
  ClearHits(hits.get());
  ASSERT_EQ(IntersectCurves(line.get(), arc.get(), hits.get()), 2);
  for (const CurveHit& x : HitsOf(hits.get())) {
    Point2 p;
    // Each parameter is evaluated on its own curve. Parameters left swapped would give points away
    // from the hit.
    EvalLineSeg(static_cast<const LineSeg*>(line->geometry), x.p1.t, &p, nullptr);
    ExpectHitPoint(p, x.point.x, x.point.y);
    EvalBulgeArc(static_cast<const BulgeArc*>(arc->geometry), x.p2.t, &p, nullptr);
    ExpectHitPoint(p, x.point.x, x.point.y);
  }
}

TEST(IntersectCurves, CollinearLinesGiveTheEndsOfTheCommonPiece) {
  // The lines share x from 1 to 2, which is 0.5 to 1 on the first. Each end of that piece becomes
  // a hit of its own.
  auto a = IntersectLine(0, 0, 2, 0), b = IntersectLine(1, 0, 3, 0);
  auto hits = NewHitList();
  ASSERT_EQ(IntersectCurves(a.get(), b.get(), hits.get()), 2);
  const auto h = HitsOf(hits.get());
  EXPECT_NEAR(h[0].p1.t, 0.5, 1e-15);
  EXPECT_NEAR(h[1].p1.t, 1, 1e-15);
  EXPECT_EQ(h[0].code, HitOverlapEnd);
  EXPECT_EQ(h[1].code, HitOverlapEnd);
  EXPECT_EQ(h[0].p1.j, 1);
  EXPECT_EQ(h[0].p2.j, 1);
  // end to start: one touching point
  auto c = IntersectLine(2, 0, 4, 0);
  ASSERT_EQ(IntersectCurves(a.get(), c.get(), hits.get()), 1);
  // The list still holds the two overlap ends from before, so the touch is the last hit.
  EXPECT_EQ(HitsOf(hits.get()).back().code, HitTouch);
}

TEST(IntersectCurves, ArcsOfOneCircleGiveTheirOverlap) {
  // The arcs cover 0 to 90 and 45 to 135 degrees, so they share the piece from 45 to 90.
  auto a = ArcAt(0, 0, 1, 0, kPi / 2), b = ArcAt(0, 0, 1, kPi / 4, kPi / 2);
  auto hits = NewHitList();
  ASSERT_EQ(IntersectCurves(a.get(), b.get(), hits.get()), 2);
  const auto h = HitsOf(hits.get());
  EXPECT_EQ(h[0].code, HitOverlapEnd);
  EXPECT_EQ(h[1].code, HitOverlapEnd);
  ExpectHitPoint(h[0].point, std::sqrt(0.5), std::sqrt(0.5));
  ExpectHitPoint(h[1].point, 0, 1);
  EXPECT_EQ(h[0].p1.j, 1);  // overlap ends carry j = 1
  // end to start on one circle: a single touch
  auto c = ArcAt(0, 0, 1, kPi / 2, kPi / 2);
  ClearHits(hits.get());
  ASSERT_EQ(IntersectCurves(a.get(), c.get(), hits.get()), 1);
  EXPECT_EQ(HitsOf(hits.get())[0].code, HitTouch);
}

TEST(AddCurveHit, TangenciesMergeOverTheSquareRootOfTheResolution) {
  auto hits = NewHitList();
  const Point2 p{1, 1};
  const CurveParam a{0.3, 0}, b{0.6, 0};
  const CurveParam a2{0.3 + 1e-7, 0}, b2{0.6 + 1e-7, 0};
  // True means that a hit was added, false that it was matched to one already in the list.
  ASSERT_TRUE(AddCurveHit(hits.get(), &a, &b, &p, 0, HitTangent, 0));
  // 1e-7 apart, within √1e-12 = 1e-6: the same tangency
  EXPECT_FALSE(AddCurveHit(hits.get(), &a2, &b2, &p, 0, HitTangent, 0));
  EXPECT_EQ(GetPtrListCount(hits.get()), 1);
  // two crossings 1e-7 apart are two hits
  auto crossings = NewHitList();
  // The same parameters are used with another code, so the code alone decides how far apart two
  // hits must be.
  ASSERT_TRUE(AddCurveHit(crossings.get(), &a, &b, &p, 0, HitCrossing, 0));
  EXPECT_TRUE(AddCurveHit(crossings.get(), &a2, &b2, &p, 0, HitCrossing, 0));
  EXPECT_EQ(GetPtrListCount(crossings.get()), 2);
}

TEST(AddCurveHit, OverlapEndsReplaceCrossingsAndSmallerDistancesWin) {
  auto hits = NewHitList();
  const Point2 p{1, 1}, q{2, 2};
  const CurveParam a{0.3, 1}, b{0.6, 1};
  ASSERT_TRUE(AddCurveHit(hits.get(), &a, &b, &p, 0.5, HitCrossing, 1));
  // The overlap end takes over code and point although its distance, 0.9, is larger than the 0.5
  // of the crossing.
  EXPECT_FALSE(AddCurveHit(hits.get(), &a, &b, &q, 0.9, HitOverlapEnd, 0));
  auto h = HitsOf(hits.get());
  EXPECT_EQ(h[0].code, HitOverlapEnd);
  EXPECT_EQ(h[0].point.x, 2);
  EXPECT_EQ(h[0].flag, 1);  // the flag stays
  // a crossing does not replace an overlap end unless it is nearer
  const Point2 r{3, 3};
  // A hit that is ignored and one that replaces the old both return false, so only the contents of
  // the list tell them apart.
  EXPECT_FALSE(AddCurveHit(hits.get(), &a, &b, &r, 0.95, HitCrossing, 0));
  EXPECT_EQ(HitsOf(hits.get())[0].point.x, 2);
  EXPECT_FALSE(AddCurveHit(hits.get(), &a, &b, &r, 0.1, HitCrossing, 0));
  h = HitsOf(hits.get());
  EXPECT_EQ(h[0].point.x, 3);
  EXPECT_EQ(h[0].distance, 0.1);
}

TEST(HitLists, SwapAndRemoveWorkOnTheNewestHitsOnly) {
  auto hits = NewHitList();
  const Point2 p{0, 0};
  const CurveParam q{2, 1}, other{0.5, 0}, old{1.5, 1};
  AddCurveHit(hits.get(), &q, &old, &p, 0, HitCrossing, 0);   // older, not among the last two
  AddCurveHit(hits.get(), &other, &q, &p, 0, HitCrossing, 0);
  AddCurveHit(hits.get(), &q, &other, &p, 0, HitOverlapEnd, 0);  // negative code: kept
  // The count of two reaches back from the end of the list. The second hit turns from (0.5, 2) to
  // (2, 0.5), the third the other way, and the oldest keeps its order.
  SwapHitParams(hits.get(), 2);
  auto h = HitsOf(hits.get());
  EXPECT_EQ(h[0].p1.t, 2);  // untouched
  EXPECT_EQ(h[1].p1.t, 2);
  EXPECT_EQ(h[1].p2.t, 0.5);
  EXPECT_EQ(h[2].p1.t, 0.5);
  // at q on side 1 among the last two: only the positive-coded one goes
  EXPECT_EQ(RemoveHitsAtParam(&q, 1, hits.get(), 2), 1);
  EXPECT_EQ(GetPtrListCount(hits.get()), 2);
  // Both remaining hits have q on one of their sides, yet a side other than 1 or 2 matches
  // neither.
  EXPECT_EQ(RemoveHitsAtParam(&q, 3, hits.get(), 2), 0);
  // q's j must match too
  const CurveParam qOtherPiece{2, 0};
  // With one hit gone, the oldest is now among the last two and has t = 2 on side 1, so only the
  // differing j keeps it.
  EXPECT_EQ(RemoveHitsAtParam(&qOtherPiece, 1, hits.get(), 2), 0);
}

TEST(IntersectCurvesToArrays, LinesAndArcsOnly) {
  auto a = IntersectLine(0, 0, 2, 2), b = IntersectLine(0, 2, 2, 0);
  double ta[2], tb[2];
  Point2 pts[2];
  int codes[2];
  std::uint8_t flags[2] = {};
  EXPECT_EQ(IntersectCurvesToArrays(a.get(), b.get(), ta, tb, pts, codes, flags), 1);
  EXPECT_NEAR(ta[0], 0.5, 1e-15);
  // A negative result is a refusal and not a count: here for a curve met with itself, below for a
  // corner. IntersectCurves answers 0 in both cases, so callers of the two must test differently.
  EXPECT_EQ(IntersectCurvesToArrays(a.get(), a.get(), ta, tb, pts, codes, flags), -25);
  const Point2 p{1, 1}, tin{1, 0}, tout{0, 1};
  CurveOwner corner(NewCornerCurve(&p, &tin, &tout));
  EXPECT_EQ(IntersectCurvesToArrays(a.get(), corner.get(), ta, tb, pts, codes, flags), -4);
  // an arc first, the line second: parameters stay with their curves
  auto arc = ArcAt(0, 0, 1, 0, kPi);
  auto line = IntersectLine(-2, 0.5, 2, 0.5);
  ASSERT_EQ(IntersectCurvesToArrays(arc.get(), line.get(), ta, tb, pts, codes, flags), 2);
  for (int i = 0; i < 2; ++i) {
    Point2 onLine;
    // The points come from the call and the parameters are checked against them, so values handed
    // back under the wrong curve would show.
    EvalLineSeg(static_cast<const LineSeg*>(line->geometry), tb[i], &onLine, nullptr);
    ExpectHitPoint(onLine, pts[i].x, pts[i].y);
  }
  // a range keeps only its own hit
  SetCurveEndT(arc.get(), 0.5);
  ASSERT_EQ(IntersectCurvesToArrays(arc.get(), line.get(), ta, tb, pts, codes, flags), 1);
  EXPECT_GT(pts[0].x, 0);
}

}  // namespace
