#include "geometry/contours/contour_transforms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "geometry/contours/contour_classify.h"
#include "tests/geometry/contours/contour_fixtures.h"

namespace {

TEST(ContourTransforms, MirrorTurnsOrientationButNotSenses) {
  ContourOwner square(SquareContour(10));
  const Point2 q = {0, 0}, n = {0, 1};  // the x axis
  MirrorContour(square.get(), &q, &n);
  EXPECT_EQ(GetContourOrientation(square.get()), kClockwise);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(EdgeAt(square.get(), i)->sense, 1);
  EXPECT_NEAR(square->box.ymin, -10, 1e-9);
  EXPECT_NEAR(square->box.ymax, 0, 1e-9);
}

TEST(ContourTransforms, TranslateAndRotateMoveTheBox) {
  ContourOwner square(SquareContour(10));
  const Point2 v = {5, -5}, origin = {0, 0};
  TranslateContour(square.get(), &v);
  EXPECT_POINT(StartOf(EdgeAt(square.get(), 0)), 5, -5);
  EXPECT_NEAR(square->box.xmax, 15, 1e-9);
  RotateContour(square.get(), &origin, std::numbers::pi / 2);
  EXPECT_POINT(StartOf(EdgeAt(square.get(), 0)), 5, 5);
  EXPECT_NEAR(square->box.xmin, -5, 1e-9);
  EXPECT_NEAR(ContourArea(square.get()), 100, 1e-9);
  EXPECT_EQ(RotateContourSet(nullptr, &origin, 1), nullptr);
}

TEST(SplitAtExtremes, FullCircleIsCutAtTopAndBottom) {
  Edge* circle = CircleEdge(0, 0, 1);
  ContourOwner c(ContourOf({circle}));
  const Point2 start = StartOf(circle);
  SplitContourAtExtremes(c.get(), 1);
  ASSERT_EQ(GetPtrListCount(c->edges), 3);
  // from the start to the first extreme, then extreme to extreme, then on
  // to the start again
  EXPECT_POINT(StartOf(EdgeAt(c.get(), 0)), start.x, start.y);
  EXPECT_NEAR(std::fabs(EndOf(EdgeAt(c.get(), 0)).y), 1, 1e-9);
  EXPECT_NEAR(EndOf(EdgeAt(c.get(), 1)).y, -EndOf(EdgeAt(c.get(), 0)).y, 1e-9);
  EXPECT_POINT(EndOf(EdgeAt(c.get(), 2)), start.x, start.y);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(EdgeAt(c.get(), i)->owner, c.get());
  EXPECT_NEAR(ContourArea(c.get()), std::numbers::pi, 1e-9);
}

TEST(SplitAtExtremes, ExtremesAtTheEdgesEndsSplitNothing) {
  // the right half circle from the top down to the bottom
  ContourOwner edge(ContourOf({ArcEdge(0, 1, 0, -1, -1)}));
  EXPECT_EQ(SplitEdgeAtExtremes(EdgeAt(edge.get(), 0), 1), nullptr);
  // a line has no interior extremes
  ContourOwner line(ContourOf({LineEdge(0, 0, 3, 4)}));
  EXPECT_EQ(SplitEdgeAtExtremes(EdgeAt(line.get(), 0), 1), nullptr);
}

TEST(SplitAtExtremes, BackwardArcPiecesFollowItsTravel) {
  // 315 degrees counter-clockwise from (1,0), run backward: through the
  // bottom, then the top, then back to (1,0)
  const double bulge = std::tan(315.0 / 4 * std::numbers::pi / 180);
  const double h = std::sqrt(0.5);
  ContourOwner c(ContourOf({ArcEdge(1, 0, h, -h, bulge, -1)}));
  SplitContourAtExtremes(c.get(), 1);
  ASSERT_EQ(GetPtrListCount(c->edges), 3);
  EXPECT_POINT(StartOf(EdgeAt(c.get(), 0)), h, -h);
  EXPECT_POINT(EndOf(EdgeAt(c.get(), 0)), 0, -1);
  EXPECT_POINT(EndOf(EdgeAt(c.get(), 1)), 0, 1);
  EXPECT_POINT(EndOf(EdgeAt(c.get(), 2)), 1, 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(EdgeAt(c.get(), i)->sense, -1);
}

TEST(SplitAtExtremes, RotatedSplitCutsAcrossTheAngle) {
  // across the x direction (angle 90 degrees) a circle turns at left and right
  ContourOwner c(ContourOf({CircleEdge(0, 0, 1)}));
  SplitAtRotatedExtremes(c.get(), std::numbers::pi / 2, 0);
  ASSERT_GE(GetPtrListCount(c->edges), 2);
  for (void* item : PtrItems(c->edges)) {
    const Point2 s = StartOf(static_cast<Edge*>(item));
    EXPECT_NEAR(std::fabs(s.x), 1, 1e-9);
  }
}

}  // namespace
