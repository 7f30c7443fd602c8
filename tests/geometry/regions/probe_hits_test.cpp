/*
 * Sends lines, rays and a circle at small contours and checks which hits are kept, in what order
 * and on which edge. The collecting calls append hit records to the caller's list, which can then
 * be sorted along the probe or searched for its nearest hit. Other queries return points and edge
 * locations directly. Records name edges by pointer, so tests compare them with the contour's own
 * edges.
 */
#include "geometry/regions/probe_hits.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>

#include "geometry/base/tolerances.h"
#include "tests/geometry/contours/contour_fixtures.h"

namespace {

// Releases the records but not the edges they name: the ray test frees its edge itself, and two
// records may share one.
struct HitsFree {
  void operator()(PtrList* l) const { FreePtrListAndItems(l, FreeHitRecordItem); }
};
using HitsOwner = std::unique_ptr<PtrList, HitsFree>;

const HitRecord* HitAt(const PtrList* hits, int i) {
  PtrNode* n = GetFirstPtrNode(hits);
  while (n && i-- > 0) n = n->next;
  return n ? static_cast<const HitRecord*>(n->item) : nullptr;
}

TEST(ProbeHits, CrossingAtAJointIsKeptOnceOnTheEdgeStartingThere) {
  // the diamond (5,0) (10,5) (5,10) (0,5); the probe runs through (0,5) and (10,5)
  ContourOwner diamond(ContourOf({LineEdge(5, 0, 10, 5), LineEdge(10, 5, 5, 10),
                                  LineEdge(5, 10, 0, 5), LineEdge(0, 5, 5, 0)}));
  // Four edges touch this line, two at each joint, yet two hits are expected. The probe starts at
  // x = -5, so sorting puts (0,5) first.
  CurveOwner probe = Line(-5, 5, 15, 5);
  HitsOwner hits(NewPtrList());
  EXPECT_EQ(CollectProbeHitsOnContour(probe.get(), diamond.get(), false, false, false, hits.get()), 2);
  ASSERT_EQ(GetPtrListCount(hits.get()), 2);
  SortHitsAlongProbe(hits.get());
  EXPECT_EQ(HitAt(hits.get(), 0)->secondEdge, EdgeAt(diamond.get(), 3));
  EXPECT_POINT(HitAt(hits.get(), 0)->hit->point, 0, 5);
  EXPECT_EQ(HitAt(hits.get(), 1)->secondEdge, EdgeAt(diamond.get(), 1));
  EXPECT_POINT(HitAt(hits.get(), 1)->hit->point, 10, 5);
}

// A ray along an edge: the edge's two ends as contact -2 hits; one at the
// origin is kept only with the behind flag, one further behind never.
struct AlongCase {
  const char* name;
  double originX;
  bool behind;
  int hits;
};

class RayAlongAnEdge : public testing::TestWithParam<AlongCase> {};

TEST_P(RayAlongAnEdge, EndsAsOverlapHits) {
  const AlongCase& ac = GetParam();
  Edge* e = LineEdge(0, 0, 10, 0);
  // From -5 this curve stops at x = 5, yet the edge's end at x = 10 is still expected: hits count
  // along the ray beyond the curve.
  CurveOwner probe = Line(ac.originX, 0, ac.originX + 10, 0);
  HitsOwner hits(NewPtrList());
  EXPECT_EQ(CollectProbeHits(probe.get(), e, true, ac.behind, true, hits.get()), ac.hits);
  for (void* item : PtrItems(hits.get())) {
    const auto* r = static_cast<const HitRecord*>(item);
    EXPECT_EQ(r->hit->code, -2);
    EXPECT_EQ(r->secondEdge, e);
  }
  if (ac.hits == 1) EXPECT_POINT(HitAt(hits.get(), 0)->hit->point, 10, 0);
  FreeEdge(e);
}

// Signed distances from the origin to the edge's ends explain the counts: -5 gives 5 and 15, 5
// gives -5 and 5, 0 gives 0 and 10. The flag matters only at distance 0.
const AlongCase kAlong[] = {
    {"origin_before_the_edge", -5, false, 2},
    {"origin_inside_the_edge", 5, false, 1},
    {"origin_inside_with_behind", 5, true, 1},
    {"origin_at_the_edge_start", 0, false, 1},
    {"origin_at_the_edge_start_with_behind", 0, true, 2},
};
INSTANTIATE_TEST_SUITE_P(Cases, RayAlongAnEdge, testing::ValuesIn(kAlong),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(ProbeHits, RayFromABoundaryPointSkipsItsOrigin) {
  KernelToleranceScope scope(1e-6);
  ContourOwner square(SquareContour(10));
  CurveOwner probe = Line(5, 0, 5, 1);  // upwards from the bottom edge
  HitsOwner hits(NewPtrList());
  // The bottom edge is met at distance 0 and left out; the top edge, 10 away, remains.
  CollectProbeHitsOnContour(probe.get(), square.get(), true, false, true, hits.get());
  ASSERT_EQ(GetPtrListCount(hits.get()), 1);
  EXPECT_POINT(HitAt(hits.get(), 0)->hit->point, 5, 10);
  Point2 p;
  ContourLocation at;
  const Point2 origin = {5, 0};
  ASSERT_TRUE(NearestRayHitOnContour(square.get(), &origin, std::numbers::pi / 2, &p, &at));
  EXPECT_POINT(p, 5, 10);
  EXPECT_EQ(at.edge, EdgeAt(square.get(), 2));
}

TEST(ProbeHits, PickNearestHitCountsTheOriginInFrontUnlessOverlapEnd) {
  for (int code : {1, -2}) {
    HitsOwner hits(NewPtrList());
    CurveHit* h = NewCurveHit();
    *h = {{0, 0}, 0, {0, 1}, {0.5, 1}, code, 0};
    AppendPtrListItem(hits.get(), NewHitRecord(nullptr, nullptr, h));
    Point2 p = {-9, -9};
    EXPECT_EQ(PickNearestHit(hits.get(), true, &p, nullptr), code == 1) << code;
    EXPECT_EQ(PickNearestHit(hits.get(), false, &p, nullptr), code == 1) << code;
  }
  HitsOwner none(NewPtrList());
  // A value no hit supplies, showing that an empty list leaves the point untouched.
  Point2 p = {-9, -9};
  EXPECT_FALSE(PickNearestHit(none.get(), true, &p, nullptr));
  EXPECT_EQ(p.x, -9);
}

TEST(ProbeHits, NearestHitsBothWaysAndCircleHits) {
  ContourOwner square(SquareContour(10));
  Point2 front, back;
  ContourLocation fl, bl;
  const Point2 inside = {3, 5};
  ASSERT_TRUE(NearestHitsOnContour(square.get(), &inside, 0, &front, &fl, &back, &bl));
  // The way back is shorter, 3 against 7, yet each direction keeps its own nearest hit.
  EXPECT_POINT(front, 10, 5);
  EXPECT_POINT(back, 0, 5);
  EXPECT_EQ(fl.edge, EdgeAt(square.get(), 1));
  EXPECT_EQ(bl.edge, EdgeAt(square.get(), 3));

  // a circle about the bottom edge's middle meets it twice: first at (3,0)
  const Point2 centre = {5, 0};
  Point2 first, last;
  // The bottom edge runs towards +x, so 5 - 2 = 3 comes before 5 + 2 = 7 along the contour.
  ASSERT_TRUE(CircleHitsOnContour(square.get(), &centre, 2, &first, nullptr, &last, nullptr));
  EXPECT_POINT(first, 3, 0);
  EXPECT_POINT(last, 7, 0);
}

TEST(ProbeHits, SelfHitsLeaveTheJointsOut) {
  // a bow tie: its first and third edges cross at (5,5)
  ContourOwner bow(ContourOf({LineEdge(0, 0, 10, 10), LineEdge(10, 10, 10, 0),
                              LineEdge(10, 0, 0, 10), LineEdge(0, 10, 0, 0)}));
  HitsOwner hits(NewPtrList());
  // Neighbouring edges share four end points, including (0,0) where the last meets the first, and
  // none of them counts. The crossing is reported once, with the earlier edge first.
  EXPECT_EQ(ContourSelfHits(bow.get(), hits.get()), 1);
  ASSERT_EQ(GetPtrListCount(hits.get()), 1);
  EXPECT_POINT(HitAt(hits.get(), 0)->hit->point, 5, 5);
  EXPECT_EQ(HitAt(hits.get(), 0)->firstEdge, EdgeAt(bow.get(), 0));
  EXPECT_EQ(HitAt(hits.get(), 0)->secondEdge, EdgeAt(bow.get(), 2));
}

TEST(ProbeHits, JoiningTwoOpenContoursAtTheirCrossing) {
  ContourOwner a(ContourOf({LineEdge(0, 0, 4, 0)}));
  ContourOwner b(ContourOf({LineEdge(6, -2, 6, 5)}));
  EXPECT_TRUE(JoinContoursAtCrossing(a.get(), b.get(), false));
  // Both contours change in place: a is lengthened from x = 4 to 6, and b loses its part below y =
  // 0.
  EXPECT_POINT(EndOf(GetLastEdge(a.get())), 6, 0);
  EXPECT_POINT(StartOf(GetFirstEdge(b.get())), 6, 0);
}

}  // namespace
