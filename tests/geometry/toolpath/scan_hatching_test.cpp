#include "geometry/toolpath/scan_hatching.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "tests/geometry/contours/contour_fixtures.h"
#include "tests/geometry/contours/offset_fixtures.h"
#include "tests/geometry/toolpath/tool_path_fixtures.h"

namespace {

using ScanHatchingTest = PocketResolutionTest;

TEST_F(ScanHatchingTest, SquareFromBoxCentreGivesOnePassPerInnerLine) {
  ContourOwner square(Square(0, 0, 10, 10));
  // 11 lines, y = 0 .. 10.
  const Point2 centre = {5, 5};
  Point2 first;
  EXPECT_EQ(FirstScanLine(&square->box, &centre, 1.0, 0.0, &first), 11);
  EXPECT_NEAR(first.y, 0.0, 1e-12);
  TableOwner t(HatchContour(square.get(), nullptr, 1.0, 0.0));
  ASSERT_TRUE(t);
  // The bottom and top lines run along edges: their end crossings fail the
  // midpoint test, so only y = 1 .. 9 remain.
  ASSERT_EQ(t->count, 18);
  for (int k = 0; k < 9; ++k) {
    EXPECT_NEAR(t->points[2 * k].y, k + 1.0, 1e-9);
    EXPECT_NEAR(t->points[2 * k].x, 0.0, 1e-9);
    EXPECT_NEAR(t->points[2 * k + 1].y, k + 1.0, 1e-9);
    EXPECT_NEAR(t->points[2 * k + 1].x, 10.0, 1e-9);
    EXPECT_NE(t->edges[2 * k], nullptr);
  }
}

TEST_F(ScanHatchingTest, VertexLines) {
  // A diamond: the lines through its top and bottom vertices only touch.
  ContourOwner diamond(Polygon({{5, 0}, {10, 5}, {5, 10}, {0, 5}}));
  TableOwner t(HatchContour(diamond.get(), nullptr, 5.0, 0.0));
  ASSERT_TRUE(t);
  // Line y = 5 passes through the left and right vertices, each shared by
  // two edges: the doubled crossings are merged and the pass stays.
  ASSERT_EQ(PassLevels(t.get()), std::vector<double>({5.0}));
  EXPECT_NEAR(t->points[0].x, 0.0, 1e-9);
  EXPECT_NEAR(t->points[1].x, 10.0, 1e-9);
}

TEST_F(ScanHatchingTest, OriginInsideTheBoxLiesOnALine) {
  ContourOwner square(Square(0, 0, 10, 10));
  const Point2 origin = {3, 2.3};
  TableOwner t(HatchContour(square.get(), &origin, 1.0, 0.0));
  ASSERT_TRUE(t);
  const std::vector<double> levels = PassLevels(t.get());
  ASSERT_EQ(levels.size(), 10u);
  EXPECT_NEAR(levels.front(), 0.3, 1e-9);
  EXPECT_NEAR(levels[2], 2.3, 1e-9);
  EXPECT_NEAR(levels.back(), 9.3, 1e-9);
}

TEST_F(ScanHatchingTest, AngledPassesRunAlongTheAngle) {
  ContourOwner square(Square(0, 0, 10, 10));
  TableOwner t(HatchContour(square.get(), nullptr, 1.0, kPi / 2));
  ASSERT_TRUE(t);
  ASSERT_EQ(t->count, 18);
  for (int k = 0; k < t->count; k += 2) {
    EXPECT_NEAR(t->points[k].x, t->points[k + 1].x, 1e-9);
    EXPECT_NEAR(std::fabs(t->points[k + 1].y - t->points[k].y), 10.0, 1e-9);
  }
}

TEST_F(ScanHatchingTest, DescendingAnglesCoverTheWholeBox) {
  // The lines start at the box corner the direction's normal points to
  // most, also when the direction descends.
  ContourOwner square(Square(0, 0, 10, 10));
  TableOwner rising(HatchContour(square.get(), nullptr, 1.0, kPi / 4));
  TableOwner falling(HatchContour(square.get(), nullptr, 1.0, -kPi / 4));
  ASSERT_TRUE(rising);
  ASSERT_TRUE(falling);
  EXPECT_EQ(rising->count, 30);  // 15 lines, -7 .. 7 across the centre
  EXPECT_EQ(falling->count, rising->count);
}

TEST_F(ScanHatchingTest, RegionWithIslandGivesTwoPassesOnLinesThroughIt) {
  SetOwner region(Region({Square(0, 0, 10, 10), Island(5, 5, 2)}));
  TableOwner t(HatchRegion(region.get(), nullptr, 1.0, 0.0));
  ASSERT_TRUE(t);
  // y = 1 .. 9; y = 4, 5, 6 cross the island (y = 3 and 7 touch it).
  EXPECT_EQ(t->count, 2 * 9 + 2 * 3);
}

TEST_F(ScanHatchingTest, ReverseSwapsEntries) {
  TableOwner t(NewScanTable(3));
  ASSERT_TRUE(t);
  for (int i = 0; i < 3; ++i) t->points[i] = {double(i), 0};
  ReverseScanTable(t.get());
  EXPECT_EQ(t->points[0].x, 2);
  EXPECT_EQ(t->points[2].x, 0);
  TableOwner empty(NewScanTable(0));
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->points, nullptr);
  EXPECT_EQ(empty->count, 0);
}

}  // namespace
