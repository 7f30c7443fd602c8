#include "geometry/contours/region_building.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <ostream>
#include <string>

#include "geometry/base/curve.h"
#include "geometry/base/curve_query.h"
#include "geometry/contours/contour_classify.h"
#include "tests/geometry/contours/contour_fixtures.h"
#include "tests/geometry/contours/offset_fixtures.h"

namespace {

using RegionBuildingTest = PocketResolutionTest;

CurveListOwner CurvesOf(std::initializer_list<CurveOwner> curves) {
  CurveListOwner list(NewPtrList());
  for (const CurveOwner& c : curves) AppendPtrListItem(list.get(), CopyCurve(c.get()));
  return list;
}

// The rectangle (x0,y0)-(x1,y1) as four loose lines, not in chain order.
CurveListOwner RectCurves(double x0, double y0, double x1, double y1) {
  return CurvesOf({Line(x0, y0, x1, y0), Line(x1, y1, x0, y1), Line(x1, y0, x1, y1),
                   Line(x0, y0, x0, y1)});
}

const ContourSet* RegionAt(const PtrList* regions, int i) {
  PtrNode* n = GetFirstPtrNode(regions);
  while (n && i-- > 0) n = n->next;
  return n ? static_cast<const ContourSet*>(n->item) : nullptr;
}

TEST_F(RegionBuildingTest, ChainsCurvesIntoRegionsAndReportsTheOutcome) {
  CurveListOwner rect = RectCurves(0, 0, 20, 10);
  RegionsOwner out(NewPtrList());
  EXPECT_EQ(BuildRegionsFromCurves(rect.get(), nullptr, 5, 1e-4, out.get()), 1);
  ASSERT_EQ(GetPtrListCount(out.get()), 1);
  ASSERT_EQ(GetPtrListCount(RegionAt(out.get(), 0)->contours), 1);
  auto* c = static_cast<Contour*>(GetFirstPtrListItem(RegionAt(out.get(), 0)->contours));
  EXPECT_TRUE(c->closed);
  // Never offset by the distance, and the caller's curves are untouched.
  EXPECT_NEAR(ContourSetArea(RegionAt(out.get(), 0)), 200, 1e-9);
  EXPECT_EQ(GetPtrListCount(rect.get()), 4);

  CurveListOwner empty(NewPtrList());
  RegionsOwner out2(NewPtrList());
  EXPECT_EQ(BuildRegionsFromCurves(rect.get(), empty.get(), 5, 1e-4, out2.get()), 1);
  EXPECT_NEAR(ContourSetArea(RegionAt(out2.get(), 0)), 200, 1e-9);

  // A stray line is chained into an open contour that no region takes.
  AppendPtrListItem(rect.get(), Line(30, 0, 35, 0).release());
  RegionsOwner out3(NewPtrList());
  EXPECT_EQ(BuildRegionsFromCurves(rect.get(), nullptr, 0, 1e-4, out3.get()), 1);
  EXPECT_EQ(GetPtrListCount(out3.get()), 1);

  CurveListOwner lone = CurvesOf({Line(0, 0, 5, 0)});
  RegionsOwner out4(NewPtrList());
  EXPECT_EQ(BuildRegionsFromCurves(lone.get(), nullptr, 0, 1e-4, out4.get()), -1);
  EXPECT_EQ(GetPtrListCount(out4.get()), 0);
}

TEST_F(RegionBuildingTest, CutsAwayTheGrownExcludedRegions) {
  CurveListOwner rect = RectCurves(0, 0, 20, 10);
  CurveListOwner excluded = RectCurves(8, 3, 12, 7);
  RegionsOwner out(NewPtrList());
  EXPECT_EQ(BuildRegionsFromCurves(rect.get(), excluded.get(), 1, 1e-4, out.get()), 1);
  ASSERT_EQ(GetPtrListCount(out.get()), 1);
  const ContourSet* region = RegionAt(out.get(), 0);
  EXPECT_EQ(GetPtrListCount(region->contours), 2);
  EXPECT_NEAR(ContourSetArea(region), 200 - (32 + kPi), 1e-7);
  EXPECT_EQ(GetPtrListCount(excluded.get()), 4);
}

TEST_F(RegionBuildingTest, OffsetRegionReportsLeftoversAndMissingCurves) {
  CurveListOwner boundary = RectCurves(0, 0, 20, 10);
  AppendPtrListItem(boundary.get(), Line(30, 0, 35, 0).release());
  RegionsOwner out(NewPtrList());
  EXPECT_EQ(OffsetRegion(boundary.get(), nullptr, 0, 0, nullptr, 0, 1e-4, out.get()), 2);
  ASSERT_EQ(GetPtrListCount(out.get()), 1);
  EXPECT_NEAR(ContourSetArea(RegionAt(out.get(), 0)), 200, 1e-7);
  EXPECT_EQ(GetPtrListCount(boundary.get()), 5);

  RegionsOwner none(NewPtrList());
  EXPECT_EQ(OffsetRegion(nullptr, nullptr, 1, 0, nullptr, 0, 1e-4, none.get()), -1);
  EXPECT_EQ(GetPtrListCount(none.get()), 0);
}

TEST_F(RegionBuildingTest, RegionsAndContoursTogether) {
  CurveListOwner curves = RectCurves(0, 0, 20, 10);
  AppendPtrListItem(curves.get(), Line(30, 0, 35, 0).release());
  const Point2 start = {36, 0};
  RegionsOwner regions(NewPtrList());
  ContoursOwner contours(NewPtrList());
  EXPECT_EQ(BuildRegionsAndContoursFromCurves(curves.get(), nullptr, 0, &start, 1e-4,
                                              regions.get(), contours.get()),
            1);
  EXPECT_EQ(GetPtrListCount(regions.get()), 1);
  ASSERT_EQ(GetPtrListCount(contours.get()), 2);
  // The open one now starts at the end nearer to the start point.
  auto* open = static_cast<Contour*>(GetLastPtrListItem(contours.get()));
  EXPECT_FALSE(open->closed);
  EXPECT_POINT(StartOf(GetFirstEdge(open)), 35, 0);

  // With the square cut away, each contour keeps its outer boundary only.
  CurveListOwner excluded = RectCurves(8, 3, 12, 7);
  ContoursOwner cut(NewPtrList());
  EXPECT_EQ(BuildRegionsAndContoursFromCurves(curves.get(), excluded.get(), 1, nullptr, 1e-4,
                                              nullptr, cut.get()),
            1);
  ASSERT_EQ(GetPtrListCount(cut.get()), 1);
  EXPECT_NEAR(ContourArea(static_cast<Contour*>(GetFirstPtrListItem(cut.get()))), 200, 1e-7);
}

// A circle of radius 20 about the origin closed by a flat across its
// right-hand side: an arc of nearly a whole turn, counter-clockwise or
// clockwise, and the flat.
struct FlatCircleCase {
  const char* name;
  double flat;  // the flat's length
  bool clockwise;
};
void PrintTo(const FlatCircleCase& c, std::ostream* os) { *os << c.name; }

class FlatCircleRegions : public PocketResolutionTest, public testing::WithParamInterface<FlatCircleCase> {};

// An arc of nearly a whole turn has a bulge that grows without bound; its
// parameters crowd into the middle of the range, where the kernel's
// parameter tolerances merged the arc's top and bottom into one point: the
// region's box lost them, and so did the zigzag passes above and below.
// The region runs the arc as two halves and spans the whole circle.
TEST_P(FlatCircleRegions, SpanTheWholeCircle) {
  const FlatCircleCase& c = GetParam();
  const double h = c.flat / 2, x = std::sqrt(400 - h * h), a = std::asin(h / 20);
  const Point2 centre{0, 0};
  CurveListOwner curves(NewPtrList());
  AppendPtrListItem(curves.get(), c.clockwise ? NewArcCurve(&centre, 20, 2 * kPi - a, -(2 * kPi - 2 * a), 1)
                                              : NewArcCurve(&centre, 20, a, 2 * kPi - 2 * a, 1));
  AppendPtrListItem(curves.get(), Line(x, -h, x, h).release());
  RegionsOwner out(NewPtrList());
  EXPECT_EQ(BuildRegionsFromCurves(curves.get(), nullptr, 0, 1e-4, out.get()), 1);
  EXPECT_EQ(GetPtrListCount(curves.get()), 2);
  ASSERT_EQ(GetPtrListCount(out.get()), 1);
  const auto* outline = static_cast<Contour*>(GetFirstPtrListItem(RegionAt(out.get(), 0)->contours));
  // The circle less the segment the flat cuts off.
  const double segment = 400 * a - h * x;
  EXPECT_NEAR(ContourSetArea(RegionAt(out.get(), 0)), 400 * kPi - segment, 1e-6);
  EXPECT_NEAR(outline->box.ymin, -20, 1e-9);
  EXPECT_NEAR(outline->box.ymax, 20, 1e-9);
  EXPECT_NEAR(outline->box.xmin, -20, 1e-9);
  EXPECT_NEAR(outline->box.xmax, x, 1e-9);
  for (void* item : PtrItems(outline->edges)) {
    auto* e = static_cast<Edge*>(item);
    double sweep = 0;
    if (GetArcSweep(e->curve, &sweep)) EXPECT_LE(sweep, kPi + 1e-12);
  }
}

const FlatCircleCase kFlatCircles[] = {
    {"Flat001", 0.01, false},          // the bulge near 16 000
    {"Flat007", 0.0698, false},        // the 0.1-degree arc of the zigzag that skipped passes
    {"Flat007Clockwise", 0.0698, true},
    {"Flat03", 0.3, false},
    {"Flat03Clockwise", 0.3, true},
};
INSTANTIATE_TEST_SUITE_P(RegionBuilding, FlatCircleRegions, testing::ValuesIn(kFlatCircles),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
