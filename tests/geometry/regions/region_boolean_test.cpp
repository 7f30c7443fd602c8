#include "geometry/regions/region_boolean.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "geometry/base/curve_query.h"
#include "geometry/base/tolerances.h"
#include "geometry/contours/contour_classify.h"
#include "tests/geometry/contours/offset_fixtures.h"
#include "tests/geometry/regions/link_fixtures.h"

namespace {

using RegionBooleanTest = PocketResolutionTest;

SetOwner RectRegion(double x0, double y0, double x1, double y1) {
  return SetOwner(NewContourSetOfContour(Rect(x0, y0, x1, y1)));
}

SetOwner CircleRegion(double cx, double cy, double r) {
  return SetOwner(NewContourSetOfContour(ContourOf({CircleEdge(cx, cy, r)})));
}

double TotalArea(const PtrList* regions) {
  double a = 0;
  for (void* item : PtrItems(regions)) a += ContourSetArea(static_cast<ContourSet*>(item));
  return a;
}

int ContourCount(const PtrList* regions, int i) {
  PtrNode* n = GetFirstPtrNode(regions);
  while (n && i-- > 0) n = n->next;
  return n ? GetPtrListCount(static_cast<ContourSet*>(n->item)->contours) : -1;
}

using Operation = PtrList* (*)(ContourSet*, ContourSet*, PtrList*);

struct BoolCase {
  const char* name;
  std::function<SetOwner()> a, b;
  double unionArea, intersectionArea, differenceArea;
  int unionRegions, intersectionRegions, differenceRegions;
  int differenceContours;  // of the first difference region; -1 when none
};

TEST_F(RegionBooleanTest, TwoRegionOperationsGiveTheExpectedAreas) {
  const double lens = 2 * kPi / 3 - std::sqrt(3.0) / 2;
  const std::vector<BoolCase> cases = {
      {"overlapping squares", [] { return RectRegion(0, 0, 1, 1); },
       [] { return RectRegion(0.5, 0, 1.5, 1); }, 1.5, 0.5, 0.5, 1, 1, 1, 1},
      {"identical squares", [] { return RectRegion(0, 0, 1, 1); },
       [] { return RectRegion(0, 0, 1, 1); }, 1, 1, 0, 1, 1, 0, -1},
      {"squares sharing a side", [] { return RectRegion(0, 0, 1, 1); },
       [] { return RectRegion(1, 0, 2, 1); }, 2, 0, 1, 1, 0, 1, 1},
      {"b inside a", [] { return RectRegion(0, 0, 4, 4); },
       [] { return RectRegion(1, 1, 2, 2); }, 16, 1, 15, 1, 1, 1, 2},
      {"disjoint", [] { return RectRegion(0, 0, 1, 1); },
       [] { return RectRegion(3, 0, 4, 1); }, 2, 0, 1, 2, 0, 1, 1},
      {"unit circles at distance 1", [] { return CircleRegion(0, 0, 1); },
       [] { return CircleRegion(1, 0, 1); }, 2 * kPi - lens, lens, kPi - lens, 1, 1, 1, 1},
  };
  for (const BoolCase& c : cases) {
    SCOPED_TRACE(c.name);
    struct Run {
      Operation op;
      double area;
      int regions;
    } runs[] = {{UniteRegions, c.unionArea, c.unionRegions},
                {IntersectRegions, c.intersectionArea, c.intersectionRegions},
                {SubtractRegion, c.differenceArea, c.differenceRegions}};
    for (const Run& r : runs) {
      SetOwner a = c.a(), b = c.b();
      RegionsOwner out(r.op(a.get(), b.get(), nullptr));
      ASSERT_TRUE(out);
      EXPECT_EQ(GetPtrListCount(out.get()), r.regions);
      EXPECT_NEAR(TotalArea(out.get()), r.area, 1e-7);
      if (r.op == SubtractRegion && c.differenceContours >= 0)
        EXPECT_EQ(ContourCount(out.get(), 0), c.differenceContours);
    }
  }
  EXPECT_NEAR(2 * kPi - lens, 5.0548156, 1e-7);
  EXPECT_NEAR(kPi - lens, 1.9132230, 1e-7);
}

TEST_F(RegionBooleanTest, ResultsAreAppendedToTheCallersList) {
  SetOwner a = RectRegion(0, 0, 1, 1), b = RectRegion(0.5, 0, 1.5, 1);
  RegionsOwner out(NewPtrList());
  AppendPtrListItem(out.get(), NewContourSetOfContour(Rect(5, 5, 6, 6)));
  EXPECT_EQ(UniteRegions(a.get(), b.get(), out.get()), out.get());
  EXPECT_EQ(GetPtrListCount(out.get()), 2);
  EXPECT_NEAR(TotalArea(out.get()), 2.5, 1e-7);
}

}  // namespace
