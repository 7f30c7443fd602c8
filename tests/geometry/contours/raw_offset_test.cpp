/*
 * Follows an offset through its raw stages: corners are classified, the source edges are copied
 * and split into pieces, the pieces are offset, and neighbours at different distances are joined
 * by a step. A separate query tells whether a point lies at the offset distance. The contours run
 * counter-clockwise with positive distances, so the offsets lie outside. The stages depend on
 * their order, since each takes the edges, pieces or records that the one before it produced.
 */
#include "geometry/contours/raw_offset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/base/curve_query.h"
#include "geometry/base/tolerances.h"
#include "geometry/contours/contour_classify.h"
#include "geometry/contours/contour_construction.h"
#include "geometry/contours/contour_offset.h"
#include "tests/geometry/contours/contour_fixtures.h"
#include "tests/geometry/contours/offset_fixtures.h"

namespace {

using RawOffsetTest = PocketResolutionTest;

TEST_F(RawOffsetTest, ClassifyCornerByTurn) {
  const struct {
    const char* name;
    Edge* a;
    Edge* b;
    // 1 is a left turn, 2 straight on, 3 a right turn or a line doubling straight back. Both arcs
    // leave (1, 0) in direction -x, exactly against the line, so the tangents alone cannot decide:
    // the arc that bends up above the line gives 1, the one that bends down below it gives 3.
    int type;
  } cases[] = {
      {"left turn", LineEdge(0, 0, 1, 0), LineEdge(1, 0, 1, 1), 1},
      {"right turn", LineEdge(0, 0, 1, 0), LineEdge(1, 0, 1, -1), 3},
      {"straight on", LineEdge(0, 0, 1, 0), LineEdge(1, 0, 2, 0), 2},
      {"anti-parallel lines", LineEdge(0, 0, 1, 0), LineEdge(1, 0, 0, 0), 3},
      // Back along a left-turning arc: the contour turns left around its tip.
      {"back on a left arc", LineEdge(0, 0, 1, 0), ArcEdge(1, 0, 1, 2, -1), 1},
      {"back on a right arc", LineEdge(0, 0, 1, 0), ArcEdge(1, 0, 1, -2, 1), 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ClassifyCorner(c.a, c.b, nullptr, nullptr), c.type);
    // The type is also stored on the first edge, the one arriving at the corner.
    EXPECT_EQ(c.a->corner, c.type);
    FreeEdge(c.a);
    FreeEdge(c.b);
  }
  // The corner curve's second direction, (0, 1), is the direction in which the line leaves, so the
  // joint counts as straight on.
  const Point2 p = {1, 0}, t = {1, 0}, u = {0, 1};
  Edge* corner = NewEdge(nullptr, NewCornerCurve(&p, &t, &u), 1);
  Edge* line = LineEdge(1, 0, 1, 1);
  EXPECT_EQ(ClassifyCorner(corner, line, nullptr, nullptr), 2);
  FreeEdge(corner);
  FreeEdge(line);
}

TEST_F(RawOffsetTest, SpikeIsCutAtItsTip) {
  // The spike runs up from (5, 10) to (5, 15) and back along itself, so its two sides have to end
  // up in different pieces.
  ContourOwner s(Polygon({{0, 0}, {10, 0}, {10, 10}, {5, 10}, {5, 15}, {5, 10}, {0, 10}}));
  PtrList* pieces = SplitForOffset(s.get(), CopyEdgesForOffset(s.get(), 1, nullptr, nullptr), 1,
                                   nullptr, nullptr);
  ASSERT_NE(pieces, nullptr);
  bool cutAtTip = false;
  // Looks for a piece that ends at the tip followed by one that starts there. Other cuts are
  // allowed, and the pair formed by the last and first pieces is not looked at.
  for (PtrNode* n = GetFirstPtrNode(pieces); n && n->next; n = n->next) {
    const Point2 end = EndOf(GetLastEdge(static_cast<Contour*>(n->item)));
    const Point2 start = StartOf(GetFirstEdge(static_cast<Contour*>(n->next->item)));
    if (std::hypot(end.x - 5, end.y - 15) < 1e-9 && std::hypot(start.x - 5, start.y - 15) < 1e-9)
      cutAtTip = true;
  }
  EXPECT_TRUE(cutAtTip);
  FreePtrListAndItems(pieces, FreeContourItem);
}

TEST_F(RawOffsetTest, DistanceStepExtendsTheNearerPieceAndTurnsOntoTheFarther) {
  ContourOwner s(Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
  OptionsOwner options(NewOffsetOptions());
  AddDistanceOverride(EdgeAt(s.get(), 0), nullptr, 2, &options->distances);
  AddDistanceOverride(EdgeAt(s.get(), 1), nullptr, 5, &options->distances);
  // Both lists start empty and are handed on: records from copying to splitting, pieceRecords from
  // splitting to offsetting and joining. They are freed only after the last stage has used them.
  PtrList* records = NewPtrList();
  PtrList* pieceRecords = NewPtrList();
  PtrList* copies = CopyEdgesForOffset(s.get(), 1, options->distances, records);
  PtrList* pieces = SplitForOffset(s.get(), copies, 1, records, pieceRecords);
  ASSERT_NE(pieces, nullptr);
  ContoursOwner offset(OffsetPieces(pieces, 1, options.get(), pieceRecords));
  JoinDistanceSteps(offset.get(), true, 1, options.get(), pieceRecords);
  // Find the bottom side's offset at y = -2 and follow it.
  const Edge* bottom = nullptr;
  for (void* c : PtrItems(offset.get()))
    for (void* e : PtrItems(static_cast<Contour*>(c)->edges)) {
      const Point2 a = StartOf(static_cast<Edge*>(e)), b = EndOf(static_cast<Edge*>(e));
      // The end's y is not compared; the start at (0, -2) and the end's x of 10 are enough to pick
      // out this side.
      if (std::fabs(a.x) < 1e-9 && std::fabs(a.y + 2) < 1e-9 && std::fabs(b.x - 10) < 1e-9)
        bottom = static_cast<Edge*>(e);
    }
  ASSERT_NE(bottom, nullptr);
  const Edge* extension = GetNextEdge(bottom);
  ASSERT_NE(extension, nullptr);
  EXPECT_EQ(extension->curve->kind, kCurveLine);
  // The right side is offset to x = 15. The line at y = -2 runs on by the difference of the
  // distances, 5 - 2 = 3, to x = 13, which leaves room for a quarter circle of radius 2 about (13,
  // 0) ending at (15, 0).
  EXPECT_POINT(EndOf(extension), 13, -2);
  const Edge* arc = GetNextEdge(extension);
  ASSERT_NE(arc, nullptr);
  ASSERT_EQ(arc->curve->kind, kCurveArc);
  EXPECT_POINT(EndOf(arc), 15, 0);
  Point2 mid;
  ASSERT_TRUE(CurveMidPoint(arc->curve, &mid));
  // The end points alone would fit arcs of other radii; the middle point fixes the radius at 2.
  EXPECT_NEAR(std::hypot(mid.x - 13, mid.y), 2, 1e-9);
  const Edge* right = GetNextEdge(arc);
  ASSERT_NE(right, nullptr);
  EXPECT_POINT(StartOf(right), 15, 0);
  EXPECT_POINT(EndOf(right), 15, 10);
  FreePtrListAndItems(records, FreeDistanceOverrideItem);
  FreePtrListAndItems(pieceRecords, FreeDistanceOverrideItem);
}

TEST_F(RawOffsetTest, DistanceStepAtASmoothJointIsAStraightLine) {
  ContourOwner a(ContourOf({LineEdge(0, -1, 10, -1)}));
  ContourOwner b(ContourOf({LineEdge(10, -3, 20, -3)}));
  // The two lines are parallel, so there is no corner to turn round: the step is one line across
  // from y = -1 to y = -3, appended to the first contour.
  BuildDistanceStep(a.get(), b.get(), 1, 3, nullptr);
  ASSERT_EQ(GetPtrListCount(a->edges), 2);
  EXPECT_POINT(StartOf(GetLastEdge(a.get())), 10, -1);
  EXPECT_POINT(EndOf(GetLastEdge(a.get())), 10, -3);
}

TEST_F(RawOffsetTest, PointsAtTheOffsetDistance) {
  ContourOwner s(Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
  // Moving by r in both x and y goes exactly 1 from the corner (10, 0), so 1.5 * r goes 1.5 and
  // misses the distance.
  const double r = 1 / std::sqrt(2.0);
  const struct {
    Point2 p;
    int at;
  } cases[] = {
      {{5, -1}, 1},
      {{5, -2}, 0},
      {{5, 1}, 0},                   // on the other side
      {{10 + r, -r}, 1},             // nearest to the corner, on no edge's offset
      {{10 + 1.5 * r, -1.5 * r}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
    EXPECT_EQ(IsAtOffsetDistance(s.get(), 1, nullptr, &c.p), c.at);
  }
  OptionsOwner options(NewOffsetOptions());
  AddDistanceOverride(EdgeAt(s.get(), 0), nullptr, 2, &options->distances);
  const Point2 p = {5, -2};
  // The same point gave 0 above at the plain distance of 1; the override of 2 on the bottom side
  // now makes it match.
  EXPECT_EQ(IsAtOffsetDistance(s.get(), 1, options.get(), &p), 1);
}

}  // namespace
