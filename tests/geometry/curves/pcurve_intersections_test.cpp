// Pcurves against lines, arcs, other pcurves and themselves: one record per
// meeting point, overlaps marked by negative codes.
#include "geometry/curves/pcurve_intersections.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "geometry/curves/arc_construction.h"
#include "geometry/curves/line_arc_intersections.h"
#include "tests/geometry/curves/pcurve_owner.h"

namespace {

// Owns the hits the kernels append.
struct PCurveHitList {
  PtrListOwner list{NewPtrList()};
  ~PCurveHitList() { ForEachPtrListItem(list.get(), FreeCurveHitItem); }
  std::vector<const CurveHit*> all() const {
    std::vector<const CurveHit*> v;
    for (void* item : PtrItems(list.get())) v.push_back(static_cast<const CurveHit*>(item));
    return v;
  }
};

TEST(PCurveHits, LineCrossingOnce) {
  auto pc = FromVertices({0, 0, 0, 10, 0, kQuarter, 10, 10});
  const LineSeg line{5, -5, 5, 5};
  PCurveHitList h;
  ASSERT_EQ(IntersectPCurveLine(pc.get(), &line, h.list.get()), 1);
  const CurveHit* hit = h.all()[0];
  EXPECT_NEAR(hit->p1.t, 0.5, 1e-12);
  EXPECT_EQ(hit->p1.j, 0);
  EXPECT_NEAR(hit->p2.t, 0.5, 1e-12);
  EXPECT_EQ(hit->p2.j, 1);
  EXPECT_EQ(hit->code, HitCrossing);
  EXPECT_EQ(hit->distance, 0);
  EXPECT_EQ(hit->flag, 0);
}

TEST(PCurveHits, SharedVertexIsRecordedOnce) {
  // x = 10 passes through the vertex (10, 0) where the line segment ends and
  // the arc starts, and meets the arc again at its end (10, 10)
  auto pc = FromVertices({0, 0, 0, 10, 0, kQuarter, 10, 10});
  const LineSeg line{10, -5, 10, 5};
  PCurveHitList h;
  ASSERT_EQ(IntersectPCurveLine(pc.get(), &line, h.list.get()), 2);
  EXPECT_NEAR(h.all()[0]->p1.t, 1, 1e-9);
  EXPECT_NEAR(h.all()[1]->p1.t, 2, 1e-9);
  EXPECT_NEAR(h.all()[1]->p2.t, 1.5, 1e-9);
}

TEST(PCurveHits, SharedStretchGivesOverlapCodes) {
  // B runs down to (5, 0) and then along A's straight stretch beyond its corner
  auto a = FromVertices({0, 0, 0, 10, 0, 0, 10, 10});
  auto b = FromVertices({5, -5, 0, 5, 0, 0, 15, 0});
  PCurveHitList h;
  ASSERT_EQ(IntersectPCurves(a.get(), b.get(), h.list.get()), 2);
  const auto hits = h.all();
  EXPECT_NEAR(hits[0]->p1.t, 0.5, 1e-9);  // (5, 0)
  EXPECT_NEAR(hits[0]->p2.t, 1, 1e-9);
  EXPECT_NEAR(hits[1]->p1.t, 1, 1e-9);  // (10, 0), A's corner
  EXPECT_NEAR(hits[1]->p2.t, 1.5, 1e-9);
  EXPECT_EQ(hits[1]->p2.j, 1);
  EXPECT_LT(hits[0]->code, 0);
  EXPECT_LT(hits[1]->code, 0);
}

struct SelfCase {
  const char* name;
  std::vector<double> vertices;
  int records;  // the closing vertex of a closed chain included
  Point2 crossing;
};

class SelfHits : public testing::TestWithParam<SelfCase> {};

TEST_P(SelfHits, CrossingsOnceClosingVertexKept) {
  const auto& k = GetParam();
  auto pc = FromVertices(k.vertices);
  PCurveHitList h;
  ASSERT_EQ(SelfIntersectPCurve(pc.get(), h.list.get()), k.records);
  if (k.records == 0) return;
  const CurveHit* first = h.all()[0];
  EXPECT_NEAR(first->point.x, k.crossing.x, 1e-9);
  EXPECT_NEAR(first->point.y, k.crossing.y, 1e-9);
  EXPECT_LT(first->p1.t, first->p2.t);
}

const SelfCase kSelfCases[] = {
    // the closing vertex (0, 0) is found between the first and last segments
    {"square", {0, 0, 0, 10, 0, 0, 10, 10, 0, 0, 10, 0, 0, 0}, 1, {0, 0}},
    // the diagonals cross at (5, 5), and the closing vertex again
    {"figure_eight", {0, 0, 0, 10, 10, 0, 10, 0, 0, 0, 10, 0, 0, 0}, 2, {5, 5}},
    // two unit circles touching at (2, 0), travelled as one figure eight; the
    // closing vertex lies between halves of one circle, which meet nowhere
    {"figure_eight_of_arcs", {0, 0, -1, 2, 0, 1, 4, 0, 1, 2, 0, -1, 0, 0}, 1, {2, 0}},
    {"open_zigzag", {0, 0, 0, 1, 1, 0, 2, 0, 0, 3, 1}, 0, {}},
};
INSTANTIATE_TEST_SUITE_P(PCurveHits, SelfHits, testing::ValuesIn(kSelfCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(PCurveHits, FullCircleSeamIsFoundOnce) {
  const Point2 centre{0, 0};
  BulgeArc circle{};
  SetCircle(&centre, 2, &circle);
  const Point2 seam{circle.x0, circle.y0};
  // a radial pcurve through the seam point, straight across the circle
  auto pc = FromVertices({seam.x * 0.5, seam.y * 0.5, 0, seam.x * 1.5, seam.y * 1.5});
  PCurveHitList h;
  ASSERT_EQ(IntersectPCurveArc(pc.get(), &circle, 1, h.list.get()), 1);
  EXPECT_NEAR(h.all()[0]->p1.t, 0.5, 1e-9);
  EXPECT_NEAR(h.all()[0]->p2.t, 0, 1e-9);
  EXPECT_EQ(h.all()[0]->p2.j, 0);

  // across the centre square to the seam: the middles of both halves
  auto across = FromVertices({-seam.y * 1.5, seam.x * 1.5, 0, seam.y * 1.5, -seam.x * 1.5});
  PCurveHitList h2;
  ASSERT_EQ(IntersectPCurveArc(across.get(), &circle, 1, h2.list.get()), 2);
  int onComplement = 0;
  for (const CurveHit* hit : h2.all()) {
    EXPECT_NEAR(hit->p2.t, hit->p2.j == 1 ? 1.5 : 0.5, 1e-9);
    onComplement += hit->p2.j == 1;
  }
  EXPECT_EQ(onComplement, 1);
  PCurveHitList h3;
  EXPECT_EQ(IntersectPCurveArc(across.get(), &circle, 0, h3.list.get()), 1) << "stored half only";
}

TEST(PCurveHits, RecordKeepsOverlapCodeOfARepeat) {
  PCurveHitList h;
  const Point2 p{1, 2};
  ASSERT_TRUE(RecordPCurveHit(1.0, 0, 0.25, 1, &p, HitCrossing, 0, h.list.get()));
  // same parameter on the first curve: a repeat, its negative code wins
  EXPECT_FALSE(RecordPCurveHit(1.0, 1, 0.75, 1, &p, HitOverlapEnd, 1, h.list.get()));
  EXPECT_EQ(h.all()[0]->code, HitOverlapEnd);
  // same parameter on the second curve only: also a repeat
  EXPECT_FALSE(RecordPCurveHit(3.0, 2, 0.25, 1, &p, HitCrossing, 1, h.list.get()));
  // outside the newest n records nothing repeats
  EXPECT_TRUE(RecordPCurveHit(1.0, 0, 0.25, 1, &p, HitCrossing, 0, h.list.get()));
  EXPECT_EQ(GetPtrListCount(h.list.get()), 2);
}

}  // namespace
