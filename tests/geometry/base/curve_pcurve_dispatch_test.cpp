// The generic curve operations reach pcurve geometry only through the
// plugged-in operations. A straight-segment polyline stands in for it here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/base/curve.h"
#include "geometry/base/curve_edit.h"
#include "geometry/base/curve_query.h"

namespace {

// Plugs a table of polyline callbacks into the curve operations and checks what comes back:
// ranges, boxes, copies, moves, offsets and refusals. A pcurve pointer here is a Polyline in
// disguise, cast by AsPCurve on the way out and by Of on the way back in. Parameter t counts
// segments, so whole numbers fall on vertices. The fixture installs the table before each of its
// tests, and a shared count of live polylines must be back at zero afterwards.
struct Polyline {
  std::vector<Point2> pts;
};

// Raised by AsPCurve and lowered by the freeing callback, so a leak leaves it above zero and an
// extra free below.
int livePolylines = 0;

Polyline* Of(PCurve* p) { return reinterpret_cast<Polyline*>(p); }
const Polyline* Of(const PCurve* p) { return reinterpret_cast<const Polyline*>(p); }
PCurve* AsPCurve(Polyline* p) {
  ++livePolylines;
  return reinterpret_cast<PCurve*>(p);
}

Point2 At(const Polyline* p, double t) {
  const int n = static_cast<int>(p->pts.size());
  // The upper clamp lets the last vertex be evaluated: with 4 vertices t = 3 gives segment 2 and u
  // = 1. Needs at least two vertices.
  int j = std::clamp(static_cast<int>(std::floor(t)), 0, n - 2);
  const double u = t - j;
  return {p->pts[j].x + u * (p->pts[j + 1].x - p->pts[j].x),
          p->pts[j].y + u * (p->pts[j + 1].y - p->pts[j].y)};
}

// Entries match the struct's members by position, so a callback must not be moved or left out.
const PCurveCurveOps kPolylineOps = {
    [](int, int count) { return AsPCurve(new Polyline{std::vector<Point2>(count, Point2{0, 0})}); },
    [](const double* v, int n) {
      auto* p = new Polyline;
      // Vertices arrive as triples of numbers, of which the third is skipped.
      for (int i = 0; i < n; ++i) p->pts.push_back({v[3 * i], v[3 * i + 1]});
      return AsPCurve(p);
    },
    [](const PCurve* p) { return AsPCurve(new Polyline(*Of(p))); },
    [](PCurve* p) {
      --livePolylines;
      delete Of(p);
    },
    [](PCurve* p, const Point2* point) { Of(p)->pts[0] = *point; },
    [](const PCurve* p) { return static_cast<int>(Of(p)->pts.size()); },
    [](const PCurve* p, int i, Point2* s, Point2* e, double* b) {
      *s = Of(p)->pts[i];
      *e = Of(p)->pts[i + 1];
      *b = 0;
      return true;
    },
    [](const PCurve* p, double a, double b, Box2* box) {
      Point2 q = At(Of(p), a);
      SetBoxToPoint(box, &q);
      // Between the two ends the polyline can turn just at whole parameters: for 0.5 to 2.5 this
      // adds vertices 1 and 2.
      for (double t = std::ceil(a); t < b; t += 1) ExtendBoxByPoint(box, &Of(p)->pts[static_cast<int>(t)]);
      q = At(Of(p), b);
      ExtendBoxByPoint(box, &q);
    },
    [](const PCurve* p, double t, Point2* point, Point2*) {
      if (point) *point = At(Of(p), t);
      return true;
    },
    [](const PCurve* p, double t, int, Point2* out) {
      out[0] = At(Of(p), t);
      return true;
    },
    [](const PCurve*, double) { return 0.0; },
    [](const PCurve* p, double a, double b) {
      double len = 0;
      for (double t = a; t < b - 1e-12;) {
        // floor(t) + 1 moves on even from a whole t, where ceil would stay put and loop forever;
        // 0.5 to 2.2 is summed as 0.5 to 1, 1 to 2 and 2 to 2.2.
        const double next = std::min(b, std::floor(t) + 1);
        Point2 u = At(Of(p), t), v = At(Of(p), next);
        len += Point2Distance(&u, &v);
        t = next;
      }
      return len;
    },
    [](const PCurve*, double, double, const Point2*, double*, Point2*) { return false; },
    [](const PCurve*, double, double, const Point2*, double, double*, double*) { return false; },
    [](const PCurve*, double, double, int, PtrList*) { return 0; },
    [](PCurve* p, const Point2* v) {
      for (Point2& q : Of(p)->pts) AddVectors(&q, v, &q);
    },
    [](PCurve*, const Point2*, double) {},
    [](PCurve*, const Point2*, double, double) {},
    [](PCurve*, const Point2*, const Point2*) {},
    [](PCurve*, const AffineTransform*) {},
    // falls into as many pieces as the distance says
    [](const Curve* c, double d, PtrList* out) {
      // A distance of 2 yields two copies, which the receiver of the list must free.
      const int pieces = static_cast<int>(d);
      for (int i = 0; i < pieces; ++i) AppendPtrListItem(out, CopyCurve(c));
      return pieces;
    },
};

class PCurveDispatch : public testing::Test {
 protected:
  void SetUp() override {
    saved_ = GetPCurveCurveOps();
    SetPCurveCurveOps(&kPolylineOps);
    livePolylines = 0;
  }
  void TearDown() override {
    // Runs after the test body's CurveOwner locals are gone, so the curves they held were freed
    // while the table was still installed.
    EXPECT_EQ(livePolylines, 0) << "pcurve geometry leaked or freed twice";
    SetPCurveCurveOps(saved_);
  }
  const PCurveCurveOps* saved_ = nullptr;
};

// (0,0) (10,0) (10,10) (0,10), optionally back to the start
CurveOwner Square(bool closed) {
  const double v[] = {0, 0, 0, 10, 0, 0, 10, 10, 0, 0, 10, 0, 0, 0, 0};
  return CurveOwner(NewPCurveCurveFromVertices(v, closed ? 5 : 4));
}

TEST_F(PCurveDispatch, RangesOfNewPCurves) {
  const Point2 p = {3, 4};
  CurveOwner single(NewPCurveCurveAtDefault(&p));
  ASSERT_TRUE(single);
  EXPECT_EQ(single->kind, kCurvePCurve);
  EXPECT_EQ(single->end.t, 0);
  EXPECT_EQ(single->end.j, -1);
  EXPECT_EQ(single->box.xmin, 3);
  EXPECT_EQ(single->box.ymax, 4);
  EXPECT_EQ(GetPCurveVertexCount(single.get()), 1);

  CurveOwner open = Square(false);
  EXPECT_EQ(open->end.t, 3);
  // Four vertices give three segments, 0 to 2, and t ends on 3; the single vertex above has no
  // segment, hence its index -1.
  EXPECT_EQ(open->end.j, 2);
  EXPECT_EQ(open->box.xmax, 10);
  CurveParam mid;
  CurveMidParam(open.get(), &mid);
  EXPECT_EQ(mid.t, 1.5);
  EXPECT_EQ(mid.j, 1);
  EXPECT_FALSE(IsCurveClosed(open.get()));
  EXPECT_TRUE(IsCurveClosed(Square(true).get()));
  EXPECT_NEAR(CurveLength(open.get()), 30, 1e-12);
  Point2 s, e;
  double b = 9;
  EXPECT_TRUE(GetPCurveSegment(open.get(), 2, &s, &e, &b));
  EXPECT_EQ(e.x, 0);
  // The callback returns true for whatever index it gets, so the refusal has to come from
  // GetPCurveSegment itself.
  EXPECT_FALSE(GetPCurveSegment(open.get(), 3, &s, &e, &b));
}

TEST_F(PCurveDispatch, CopiesTransformsAndOffsets) {
  CurveOwner open = Square(false);
  CurveOwner copy(CopyCurve(open.get()));
  ASSERT_TRUE(copy);
  EXPECT_NE(copy->geometry, open->geometry);
  const Point2 v = {5, 0};
  TranslateCurve(copy.get(), &v);
  EXPECT_EQ(copy->box.xmax, 15);
  EXPECT_EQ(open->box.xmax, 10);
  ReverseCurve(copy.get());  // pcurves are not reversed
  EXPECT_EQ(copy->start.t, 0);

  PtrListOwner out(NewPtrList());
  EXPECT_EQ(OffsetCurve(open.get(), 2, out.get()), 2);
  // release hands the list over, so that the owner does not free it a second time.
  FreePtrListAndItems(out.release(), FreeCurveItem);
  CurveOwner one(OffsetCurveSingle(open.get(), 1));
  EXPECT_TRUE(one);
  // a pcurve that falls apart has no single offset; the pieces are freed
  EXPECT_EQ(OffsetCurveSingle(open.get(), 2), nullptr);
}

TEST(PCurveDispatchUnplugged, PCurvesCannotBeMade) {
  const PCurveCurveOps* saved = GetPCurveCurveOps();
  // The setting is shared by the whole process, so this test uses no fixture, clears the table
  // itself and puts it back at the end.
  SetPCurveCurveOps(nullptr);
  const Point2 p = {0, 0};
  EXPECT_EQ(NewPCurveCurveAtDefault(&p), nullptr);
  EXPECT_EQ(NewPCurveCurve(10, 2), nullptr);
  SetPCurveCurveOps(saved);
}

}  // namespace
