/*
 * Checks that curves keep their points, ranges, directions and boxes in step when they are
 * reversed, offset or transformed, and that lists are put in order by the nearest ends of their
 * items. Reversal and transforms change the curve they are given, while an offset yields a new one
 * that the caller must free. The chain tests use plain segments and reach their ends through
 * callbacks, then run the same ordering on real curves. The lists there only borrow their items.
 */
#include "geometry/base/curve_edit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "geometry/base/curve_chain.h"
#include "geometry/base/curve_query.h"
#include "geometry/curves/bulge_arc.h"
#include "tests/pi.h"

namespace {

CurveOwner Line(double x1, double y1, double x2, double y2) {
  const Point2 p = {x1, y1}, q = {x2, y2};
  return CurveOwner(NewLineCurve(&p, &q));
}

void ExpectPoint(const Point2& p, double x, double y) {
  EXPECT_NEAR(p.x, x, 1e-12);
  EXPECT_NEAR(p.y, y, 1e-12);
}

TEST(CurveEdit, ReverseMirrorsTheRangeAndKeepsThePoints) {
  CurveOwner line = Line(0, 0, 10, 0);
  // Reversal takes t to 1 - t, so the range 0.2..0.7 becomes 0.3..0.8. The start is then the old
  // end at x = 7, and the trimmed piece stays where it was.
  SetCurveRangeT(line.get(), 0.2, 0.7);
  ReverseCurve(line.get());
  EXPECT_NEAR(line->start.t, 0.3, 1e-15);
  EXPECT_NEAR(line->end.t, 0.8, 1e-15);
  Point2 s, e;
  CurveStartPoint(line.get(), &s);
  CurveEndPoint(line.get(), &e);
  ExpectPoint(s, 7, 0);
  ExpectPoint(e, 2, 0);

  const Point2 c = {0, 0};
  CurveOwner quarter(NewArcCurve(&c, 1, 0, kPi / 2, 1));
  ReverseCurve(quarter.get());
  CurveStartPoint(quarter.get(), &s);
  ExpectPoint(s, 0, 1);
  int dir = 0;
  GetArcDirection(quarter.get(), &dir);
  // The arc ran counter-clockwise from (1, 0), and starting at its old end means running
  // clockwise.
  EXPECT_EQ(dir, -1);
}

TEST(CurveEdit, OffsetsOfCircles) {
  const Point2 c = {0, 0};
  CurveOwner circle(NewCircleCurve(&c, 5));
  PtrListOwner out(NewPtrList());
  // counter-clockwise: the right side is the outside
  ASSERT_EQ(OffsetCurve(circle.get(), 1, out.get()), 1);
  Curve* grown = static_cast<Curve*>(GetFirstPtrListItem(out.get()));
  double r = 0;
  GetArcRadius(grown, &r);
  EXPECT_NEAR(r, 6, 1e-12);
  EXPECT_EQ(grown->start.t, 0);
  // A full circle has the range 0..2, where the corner's arc further down ends at 1.
  EXPECT_EQ(grown->end.t, 2);
  EXPECT_TRUE(IsCurveClosed(grown));
  EXPECT_NEAR(grown->box.xmax, 6, 1e-12);
  // inwards by the radius: the circle collapses and no curve results
  EXPECT_EQ(OffsetCurve(circle.get(), -5, out.get()), 0);
  EXPECT_EQ(OffsetCurve(circle.get(), -7, out.get()), 0);
  // The list still holds only the grown circle, so a collapsed offset appends nothing.
  EXPECT_EQ(GetPtrListCount(out.get()), 1);
  EXPECT_EQ(OffsetCurveSingle(circle.get(), -5), nullptr);
  CurveOwner shrunk(OffsetCurveSingle(circle.get(), -2));
  ASSERT_TRUE(shrunk);
  GetArcRadius(shrunk.get(), &r);
  EXPECT_NEAR(r, 3, 1e-12);
  // The list holds a curve made by OffsetCurve, which has to be freed along with it. Releasing
  // first keeps the owner from freeing the list a second time.
  FreePtrListAndItems(out.release(), FreeCurveItem);
}

TEST(CurveEdit, OffsetOfALineAndOfACorner) {
  CurveOwner line = Line(0, 0, 10, 0);
  CurveOwner moved(OffsetCurveSingle(line.get(), 1));
  Point2 s, e;
  CurveStartPoint(moved.get(), &s);
  CurveEndPoint(moved.get(), &e);
  // A positive offset goes to the right of the direction of travel, which is below a line running
  // along +x.
  ExpectPoint(s, 0, -1);
  ExpectPoint(e, 10, -1);

  // A left turn at the origin: the offset by 2 is the arc about the corner
  // from (0, -2), right of the incoming direction, to (2, 0).
  const Point2 p = {0, 0}, tin = {1, 0}, tout = {0, 1};
  CurveOwner corner(NewCornerCurve(&p, &tin, &tout));
  CurveOwner arc(OffsetCurveSingle(corner.get(), 2));
  ASSERT_TRUE(arc);
  EXPECT_EQ(arc->kind, kCurveArc);
  EXPECT_EQ(arc->end.t, 1);
  double r = 0;
  Point2 centre;
  GetArcRadius(arc.get(), &r);
  GetArcCentre(arc.get(), &centre);
  EXPECT_NEAR(r, 2, 1e-12);
  ExpectPoint(centre, 0, 0);
  CurveStartPoint(arc.get(), &s);
  CurveEndPoint(arc.get(), &e);
  ExpectPoint(s, 0, -2);
  ExpectPoint(e, 2, 0);
  PtrListOwner out(NewPtrList());
  // An offset of zero would be an arc of no radius, so the corner yields no curve.
  EXPECT_EQ(OffsetCurve(corner.get(), 0, out.get()), 0);
  EXPECT_EQ(GetPtrListCount(out.get()), 0);
}

TEST(CurveEdit, TransformsMoveEveryKind) {
  const Point2 c = {0, 0};
  CurveOwner arc(NewArcCurve(&c, 1, 0, kPi / 2, 1));
  AffineTransform stretch = {2, 0, 0, 0, 1, 0};
  // Doubling x alone would turn the arc into an ellipse, which an arc cannot hold, so the call
  // returns null and leaves the curve as it was.
  EXPECT_EQ(TransformCurve(arc.get(), &stretch), nullptr);
  Point2 s;
  CurveStartPoint(arc.get(), &s);
  ExpectPoint(s, 1, 0);  // unchanged
  AffineTransform mirror = {1, 0, 0, 0, -1, 0};
  ASSERT_EQ(TransformCurve(arc.get(), &mirror), arc.get());
  int dir = 0;
  GetArcDirection(arc.get(), &dir);
  // Mirroring turns the quarter over the x axis and so reverses its sense. The box has to follow,
  // now reaching down to y = -1.
  EXPECT_EQ(dir, -1);
  EXPECT_NEAR(arc->box.ymin, -1, 1e-12);

  CurveOwner line = Line(1, 0, 2, 0);
  // The steps build on each other: the line from (1, 0) to (2, 0) turns to x = 0 with y 1..2,
  // moves to x = 3, doubles to x = 6 with y 2..4, and lands at x = -6. The last step shows that n
  // is the normal of the mirror line, not its direction.
  RotateCurve(line.get(), &c, kPi / 2);
  EXPECT_NEAR(line->box.ymax, 2, 1e-12);
  const Point2 v = {3, 0};
  TranslateCurve(line.get(), &v);
  EXPECT_NEAR(line->box.xmin, 3, 1e-12);
  ScaleCurve(line.get(), &c, 2);
  EXPECT_NEAR(line->box.ymax, 4, 1e-12);
  const Point2 n = {1, 0};
  MirrorCurve(line.get(), &c, &n);
  EXPECT_NEAR(line->box.xmax, -6, 1e-12);

  const Point2 p = {1, 1}, tin = {1, 0}, tout = {0, 1};
  CurveOwner corner(NewCornerCurve(&p, &tin, &tout));
  TranslateCurve(corner.get(), &v);
  EXPECT_EQ(corner->box.xmin, 4);
  // The corner moved to (4, 1), and a quarter turn about the origin takes it to (-1, 4).
  RotateCurve(corner.get(), &c, kPi / 2);
  Point2 at, tangent;
  const CurveParam zero = {0, 0};
  ASSERT_TRUE(EvalCurve(corner.get(), &zero, &at, &tangent));
  ExpectPoint(at, -1, 4);
  ExpectPoint(tangent, 0, 1);  // the incoming direction turned as well
}

// Segments P-Q, Q-R, R-S of a path along x = 0, 1, 2, 3.
struct Seg {
  const char* name;
  Point2 s, e;
};

bool SegStart(void* item, Point2* p) { return *p = static_cast<Seg*>(item)->s, true; }
bool SegEnd(void* item, Point2* p) { return *p = static_cast<Seg*>(item)->e, true; }

std::string Names(const PtrList* list) {
  std::string out;
  for (void* item : PtrItems(list)) out += std::string(out.empty() ? "" : " ") + static_cast<Seg*>(item)->name;
  return out;
}

TEST(CurveChain, OrdersByNearestEnds) {
  Seg qr = {"QR", {1, 0}, {2, 0}}, pq = {"PQ", {0, 0}, {1, 0}}, rs = {"RS", {2, 0}, {3, 0}};
  PtrListOwner in(NewPtrList());
  for (Seg* s : {&qr, &pq, &rs}) AppendPtrListItem(in.get(), s);
  // Without a list to fill, the call returns a new one and leaves the input empty. Given the input
  // itself as the last argument, it reorders that list instead.
  PtrListOwner out(ChainCurveList(in.get(), SegStart, SegEnd, true, nullptr));
  EXPECT_EQ(Names(out.get()), "PQ QR RS");
  EXPECT_EQ(GetPtrListCount(in.get()), 0);

  void *a = nullptr, *b = nullptr;
  EXPECT_EQ(LargestChainGap(out.get(), SegStart, SegEnd, &a, &b), 0);
  EXPECT_EQ(Names(out.get()), "PQ QR RS");  // the list itself is untouched

  // S-R joins by its end only when directions may disagree
  Seg sr = {"SR", {3, 0}, {2, 0}};
  PtrListOwner mixed(NewPtrList());
  for (Seg* s : {&qr, &pq, &sr}) AppendPtrListItem(mixed.get(), s);
  // SR ends at (2, 0), where QR ends, so it fits only by its far end. Its name shows up unchanged
  // because the item is placed and not turned round.
  ChainCurveList(mixed.get(), SegStart, SegEnd, false, mixed.get());  // in place
  EXPECT_EQ(Names(mixed.get()), "PQ QR SR");
}

TEST(CurveChain, EveryItemIsPlacedAndTheLargestGapReported) {
  Seg a = {"A", {0, 0}, {1, 0}}, far = {"F", {10, 0}, {11, 0}}, b = {"B", {1.5, 0}, {2, 0}};
  PtrListOwner list(NewPtrList());
  for (Seg* s : {&a, &far, &b}) AppendPtrListItem(list.get(), s);
  void *before = nullptr, *after = nullptr;
  // The gap is measured in chained order, A B F, and not as listed: A to B leaves 0.5 and B at 2
  // to F at 10 leaves 8. In the listed order, F to B would have given 9.5.
  EXPECT_DOUBLE_EQ(LargestChainGap(list.get(), SegStart, SegEnd, &before, &after), 8);
  EXPECT_EQ(before, &b);
  EXPECT_EQ(after, &far);
  PtrListOwner out(ChainCurveList(list.get(), SegStart, SegEnd, true, nullptr));
  EXPECT_EQ(Names(out.get()), "A B F");
}

TEST(CurveChain, ChainsCurvesThroughTheirEnds) {
  CurveOwner qr = Line(1, 0, 2, 0), pq = Line(0, 0, 1, 0);
  PtrListOwner list(NewPtrList());
  AppendPtrListItem(list.get(), qr.get());
  AppendPtrListItem(list.get(), pq.get());
  ChainCurveList(list.get(), CurveItemStartPoint, CurveItemEndPoint, true, list.get());
  EXPECT_EQ(GetFirstPtrListItem(list.get()), pq.get());
}

}  // namespace
