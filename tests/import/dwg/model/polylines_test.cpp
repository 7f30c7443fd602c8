/*
 * Builds small polylines from rows of vertex values, loads them and checks the geometry derived
 * from them. Poly fills in the vertices but leaves the loading to the test, so further fields such
 * as the thickness or mesh counts can be set first. Loaded then turns the vertices into PolyPoints
 * and, where they apply, a dashed list, face indexes, a wide outline or single segment entities.
 * Most tests load without a converter; the import test needs one, since its mode and callback
 * steer the result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "import/dwg/model/converter.h"
#include "import/dwg/model/drawn_entities.h"

namespace jv::dwg {
namespace {

// Rows are written as brace lists in this member order, so {0, 0, 1} is a vertex with bulge 1 and
// no width, and a flag needs the bulge and both widths before it.
struct V {
  double x, y, bulge = 0;
  float start = 0, end = 0;
  uint8_t flags = 0;
};

template <class P = TcdDXFPolyline> std::unique_ptr<P> Poly(std::initializer_list<V> vs, int32_t flags = 0) {
  auto pl = std::make_unique<P>();
  pl->Flags = flags;
  for (const V& v : vs) {
    auto vx = std::make_unique<TcdDXFVertex>();
    vx->Point = {v.x, v.y, 0};
    vx->Bulge = v.bulge;
    vx->StartWidth = v.start;
    vx->EndWidth = v.end;
    vx->Flags = v.flags;
    // AddEntity is given a variable of the base pointer type, so the vertex is moved into one
    // first.
    std::unique_ptr<TcdDXFEntity> e = std::move(vx);
    pl->AddEntity(e);
  }
  return pl;
}

void ExpectVertexAt(const TFPoint& p, double x, double y, double z = 0, double tol = 1e-9) {
  EXPECT_NEAR(p.X, x, tol);
  EXPECT_NEAR(p.Y, y, tol);
  EXPECT_NEAR(p.Z, z, tol);
}

TEST(Polylines, ClosedTriangleWithDashesOnEverySide) {
  auto pl = Poly({{0, 0}, {10, 0}, {0, 10}}, TcdDXFPolyline::kClosed);
  pl->Loaded(nullptr);
  EXPECT_EQ(pl->PolyPoints.size(), 3u);
  // Without ticks no second list is made: DottedList points at PolyPoints itself, which is why
  // addresses are compared here and below.
  EXPECT_EQ(pl->DottedList, &pl->PolyPoints);

  TcdLines dashed;
  dashed.Ticks = {1, -0.5f};
  pl->SetFLines(dashed);
  pl->Loaded(nullptr);
  EXPECT_EQ(pl->PolyPoints.size(), 3u);
  ASSERT_NE(pl->DottedList, &pl->PolyPoints);
  // Each flag needs a dash point strictly between 1 and 9, so the corners cannot set it. The left
  // side, from (0, 10) back to (0, 0), has no vertex pair of its own in the list and is dashed
  // only if the closing side is followed.
  bool bottom = false, diagonal = false, left = false;
  for (const TFPoint& p : *pl->DottedList) {
    bottom |= p.Y == 0 && p.X > 1 && p.X < 9;
    diagonal |= std::fabs(p.X + p.Y - 10) < 1e-9 && p.X > 1 && p.X < 9;
    left |= p.X == 0 && p.Y > 1 && p.Y < 9;
  }
  EXPECT_TRUE(bottom);
  EXPECT_TRUE(diagonal);
  EXPECT_TRUE(left);
}

TEST(Polylines, BulgesMakeHalfCirclesInTheirSense) {
  for (double bulge : {1.0, -1.0}) {
    auto pl = Poly({{0, 0, bulge}, {2, 0}});
    pl->Loaded(nullptr);
    ASSERT_EQ(pl->PolyPoints.size(), 50u) << bulge;  // 47 + 2 arc points and the last vertex
    ExpectVertexAt(pl->PolyPoints[0], 0, 0);
    ExpectVertexAt(pl->PolyPoints[47], 2, 0);
    ExpectVertexAt(pl->PolyPoints[49], 2, 0);
    // A bulge of 1 over a chord of length 2 is a half circle of radius 1 about the chord's middle
    // (1, 0); index 24 lies near its halfway point.
    for (int i = 1; i < 48; ++i)
      EXPECT_NEAR(std::hypot(pl->PolyPoints[i].X - 1, pl->PolyPoints[i].Y), 1, 1e-12);
    // Counter-clockwise from (0, 0) to (2, 0) about (1, 0) passes below.
    EXPECT_LT(pl->PolyPoints[24].Y * bulge, 0) << bulge;
  }
}

// The thickness adds a raised copy of the points; the flags stay as read
// (closed, 3-D), so every reader still finds the closing side, also after
// a second load.
TEST(Polylines, ZThicknessRaisesACopyAndKeepsTheFlags) {
  for (const int32_t flags : {TcdDXFPolyline::kClosed | 8, TcdDXFPolyline::kClosed, 8, 0}) {
    SCOPED_TRACE(flags);
    auto pl = Poly({{0, 0}, {4, 0}, {4, 4}}, flags);
    pl->ZThick = 2;
    // The second load must start again from the vertices: 3 points and 3 raised ones make 6, where
    // appending to the first result would give 12.
    for (int load = 0; load < 2; ++load) {
      pl->Loaded(nullptr);
      EXPECT_EQ(pl->Flags, flags);
      EXPECT_EQ(pl->GetClosed(), (flags & TcdDXFPolyline::kClosed) != 0);
      EXPECT_FALSE(pl->GetIsMeshNClosed());
      ASSERT_EQ(pl->DottedList, &pl->PolyPoints);
      ASSERT_EQ(pl->PolyPoints.size(), 6u);
      EXPECT_EQ(pl->RaisedFrom(), 3u);
      for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pl->PolyPoints[i + 3].X, pl->PolyPoints[i].X);
        EXPECT_EQ(pl->PolyPoints[i + 3].Z, pl->PolyPoints[i].Z + 2);
      }
      EXPECT_EQ(pl->GetBox().Z2, 2);
    }
  }
  auto flat = Poly({{0, 0}, {4, 0}, {4, 4}}, TcdDXFPolyline::kClosed);
  flat->Loaded(nullptr);
  EXPECT_EQ(flat->RaisedFrom(), TcdDXFPolyline::kNotRaised);
}

// Circles and splines load through the polyline: a thickness leaves them
// closed (a closed spline, periodic and planar, keeps all three flags).
TEST(Polylines, ZThicknessLeavesCirclesAndSplinesClosed) {
  TcdDXFCircle circle;
  circle.Radius = 5;
  circle.ZThick = 2;
  circle.Loaded(nullptr);
  EXPECT_TRUE(circle.GetClosed());
  // The raised copy starts exactly halfway, which holds whatever number of points the curve is
  // divided into.
  EXPECT_EQ(circle.RaisedFrom() * 2, circle.PolyPoints.size());

  TcdDXFSpline spline;
  spline.Controls = {{0, 0, 0}, {10, 10, 0}, {20, 0, 0}, {10, -10, 0}};
  spline.Flags = TcdDXFPolyline::kClosed | 2 | 8;
  spline.ZThick = 2;
  spline.Loaded(nullptr);
  EXPECT_EQ(spline.Flags, TcdDXFPolyline::kClosed | 2 | 8);
  EXPECT_EQ(spline.RaisedFrom() * 2, spline.PolyPoints.size());
}

TEST(Polylines, MeshesKeepTheirVerticesInOrder) {
  auto pl = std::make_unique<TcdDXFPolyline>();
  pl->MCount = 3;
  pl->NCount = 4;
  for (int i = 0; i < 12; ++i) {
    auto v = std::make_unique<TcdDXFVertex>();
    // Z carries the running number, so a lost or swapped vertex shows up below; vertex 6, for
    // example, is (2, 1, 6).
    v->Point = {static_cast<double>(i % 4), static_cast<double>(i / 4), static_cast<double>(i)};
    v->Bulge = 1;  // meshes have no arcs
    std::unique_ptr<TcdDXFEntity> e = std::move(v);
    pl->AddEntity(e);
  }
  pl->Loaded(nullptr);
  ASSERT_EQ(pl->PolyPoints.size(), 12u);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(pl->PolyPoints[i].Z, i);
  EXPECT_EQ(pl->DottedList, &pl->PolyPoints);
  EXPECT_TRUE(pl->GetIsPolygonMesh());
}

TEST(Polylines, FaceRecordsGiveIndexesNotPoints) {
  auto pl = Poly({{1, 1, 0, 0, 0, 192}, {2, 1, 0, 0, 0, 192}, {2, 2, 0, 0, 0, 192},
                  {1, 2, 0, 0, 0, 192}, {5, 5, 0, 0, 0, 128}, {6, 6, 0, 0, 0, 128}},
                 TcdDXFPolyline::kPolyFaceMesh);
  // For a face mesh these count the vertices (4) and the face records (2), not rows and columns.
  pl->MCount = 4;
  pl->NCount = 2;
  int k = 1;
  for (int i : {4, 5}) {
    auto& idx = pl->GetVertex(i)->NewPolyFaceIndexes();
    // The indexes run from 1 to 8 across both records, and the first of the second record is
    // negated to -5. The sign must survive in the list, since DXF uses it to mark an invisible
    // edge.
    for (int j = 0; j < 4; ++j) idx[j] = k++ * (i == 5 && j == 0 ? -1 : 1);
  }
  pl->Loaded(nullptr);
  EXPECT_EQ(pl->PolyPoints.size(), 4u);
  ASSERT_NE(pl->PolyFaceIndexList, nullptr);
  EXPECT_EQ(*pl->PolyFaceIndexList, (std::vector<int32_t>{1, 2, 3, 4, -5, 6, 7, 8}));
  EXPECT_TRUE(pl->GetIsPolyFaceMesh());
}

TEST(Polylines, AreaInBothDirections) {
  for (bool reversed : {false, true}) {
    // The reversed square runs clockwise, where the signed sum of the corners would be -1; GetArea
    // must give 1 for both.
    auto pl = reversed ? Poly({{0, 1}, {1, 1}, {1, 0}, {0, 0}}, TcdDXFPolyline::kClosed)
                       : Poly({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, TcdDXFPolyline::kClosed);
    pl->Loaded(nullptr);
    EXPECT_DOUBLE_EQ(pl->GetArea(), 1);
  }
  auto two = Poly({{0, 0}, {1, 1}});
  two->Loaded(nullptr);
  EXPECT_EQ(two->GetArea(), 0);
}

// Fits both OnCreate and Iterate: the data pointer is an int to count up, and the entity is
// ignored.
void Count(void* data, TcdDXFEntity*) { ++*static_cast<int*>(data); }

TEST(Polylines, ImportModeMakesOneEntityPerSegment) {
  TcdDXFConverter conv;
  conv.ImportMode = TcdImportMode::imImport;
  int created = 0;
  // Set before the load, because the segment entities are created, and reported, during it.
  conv.OnCreate = {Count, &created};
  // Gives a line from (0, 0) to (10, 0), then a half circle from (10, 0) to (10, 10). Its centre
  // is the chord's middle (10, 5), its radius 5, and it runs counter-clockwise from -90 to 90
  // degrees.
  auto pl = Poly({{0, 0}, {10, 0, 1}, {10, 10}, {10, 10}});
  pl->Loaded(&conv);
  ASSERT_NE(pl->SegmentEntities, nullptr);
  ASSERT_EQ(pl->SegmentEntities->size(), 2u);  // the coincident vertices make none
  EXPECT_EQ(created, 2);
  auto* line = As<TcdDXFLine>((*pl->SegmentEntities)[0].get());
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->ClassName(), std::string("TcdDXFLine"));
  ExpectVertexAt(line->Point2, 10, 0);
  auto* arc = As<TcdDXFArc>((*pl->SegmentEntities)[1].get());
  ASSERT_NE(arc, nullptr);
  ExpectVertexAt(arc->Point1, 10, 5);
  EXPECT_NEAR(arc->Radius, 5, 1e-12);
  EXPECT_NEAR(arc->StartAngle, -90, 1e-9);
  EXPECT_NEAR(arc->EndAngle, 90, 1e-9);

  EXPECT_EQ(pl->GetCount(), 4);  // vertices while whole polylines are walked
  // The polyline reads this setting from the converter it was loaded with, so the count and the
  // walk switch from vertices to segments without another load.
  conv.WholePolylines = 0;
  EXPECT_EQ(pl->GetCount(), 2);
  int walked = 0;
  pl->Iterate(&conv, Count, &walked);
  EXPECT_EQ(walked, 2);
}

TEST(Polylines, WithoutVerticesEverythingStaysEmpty) {
  TcdDXFPolyline pl;
  pl.Loaded(nullptr);
  EXPECT_TRUE(pl.PolyPoints.empty());
  EXPECT_TRUE(IsBadRect(pl.GetBox()));
  EXPECT_EQ(pl.WideOutline, nullptr);
}

// --- wide outlines ---

TEST(WideOutlines, ConstantWidthWidensTheBox) {
  // Half the width, 1, is added on every side of the points' range of 0 to 10 by 0 to 5. The
  // outline holds four corners for each of the two segments.
  auto pl = Poly({{0, 0, 0, 2, 2}, {10, 0, 0, 2, 2}, {10, 5, 0, 2, 2}});
  pl->Loaded(nullptr);
  EXPECT_EQ(pl->ConstantWidth, 2);
  const TFRect b = pl->GetBox();
  EXPECT_EQ(b.Left, -1);
  EXPECT_EQ(b.Right, 11);
  EXPECT_EQ(b.Top, 6);
  EXPECT_EQ(b.Bottom, -1);
  ASSERT_NE(pl->WideOutline, nullptr);
  EXPECT_EQ(pl->WideOutline->size(), 8u);
}

// Corners come in the order start right, start left, end left, end right. The width of 0 at the
// end puts the last two on the same point, but both are kept so that a segment still has four.
TEST(WideOutlines, ATaperedSegmentIsAWedge) {
  auto pl = Poly({{0, 0, 0, 2, 0}, {10, 0}});
  pl->Loaded(nullptr);
  EXPECT_EQ(pl->ConstantWidth, 0);
  ASSERT_NE(pl->WideOutline, nullptr);
  const auto& o = *pl->WideOutline;
  ASSERT_EQ(o.size(), 4u);
  ExpectVertexAt(o[0], 0, -1);
  ExpectVertexAt(o[1], 0, 1);
  ExpectVertexAt(o[2], 10, 0);
  ExpectVertexAt(o[3], 10, 0);
}

struct JoinCase {
  const char* name;
  double turn;  // degrees between the directions seen from the shared vertex
  bool mitred;
};
void PrintTo(const JoinCase& c, std::ostream* os) { *os << c.name; }
class WideJoinTest : public testing::TestWithParam<JoinCase> {};
TEST_P(WideJoinTest, SharedCornersOnlyForWideEnoughTurns) {
  // The second segment heads 180 degrees minus the turn: 90 goes straight up, 20 doubles back at
  // 160 degrees, and 180 carries on along the first.
  const double a = Radian(180 - GetParam().turn);
  auto pl = Poly({{0, 0, 0, 2, 2}, {10, 0, 0, 2, 2}, {10 + 10 * std::cos(a), 10 * std::sin(a), 0, 2, 2}});
  pl->Loaded(nullptr);
  ASSERT_NE(pl->WideOutline, nullptr);
  const auto& o = *pl->WideOutline;
  ASSERT_EQ(o.size(), 8u);
  // The first segment's end corners (left, right) and the second's start
  // corners (right, left).
  if (GetParam().mitred) {
    EXPECT_FALSE(PointsDiffer(o[2], o[5]));
    EXPECT_FALSE(PointsDiffer(o[3], o[4]));
    // A shared corner must also have left the square end at (10, 1); otherwise the join was not
    // mitred.
    EXPECT_TRUE(PointsDiffer(o[2], {10, 1, 0}));
  } else {  // square ends across the first segment
    ExpectVertexAt(o[2], 10, 1);
    ExpectVertexAt(o[3], 10, -1);
  }
}
INSTANTIATE_TEST_SUITE_P(Turns, WideJoinTest,
                         testing::Values(JoinCase{"right_angle", 90, true}, JoinCase{"sharp", 20, false},
                                         JoinCase{"straight_on", 180, false}),
                         [](const auto& i) { return std::string(i.param.name); });

// The left edges y = 1 and x = 9 meet at (9, 1), the right edges y = -1 and x = 11 at (11, -1).
TEST(WideOutlines, RightAngleCornersAreTheMitrePoints) {
  auto pl = Poly({{0, 0, 0, 2, 2}, {10, 0, 0, 2, 2}, {10, 10, 0, 2, 2}});
  pl->Loaded(nullptr);
  const auto& o = *pl->WideOutline;
  ExpectVertexAt(o[2], 9, 1);
  ExpectVertexAt(o[3], 11, -1);
}

TEST(WideOutlines, ABulgedSegmentGivesOnePiecePerStepWithLinearWidth) {
  auto pl = Poly({{0, 0, 1, 2, 1}, {2, 0}});
  pl->Loaded(nullptr);
  ASSERT_NE(pl->WideOutline, nullptr);
  const auto& o = *pl->WideOutline;
  ASSERT_EQ(o.size(), 4u * 47);
  const double d = (0.5 - 1.0) / 46;  // per step, from half width 1 to 0.5
  for (int k : {0, 10, 46}) {
    // The start of piece k is as wide as the end of piece k - 1, so the pieces join without a
    // step: piece 10 narrows from about 1.783 to 1.761.
    EXPECT_NEAR(DistanceF(o[4 * k], o[4 * k + 1]), 2 * (1 + k * d), 1e-9) << k;
    EXPECT_NEAR(DistanceF(o[4 * k + 2], o[4 * k + 3]), 2 * (1 + (k + 1) * d), 1e-9) << k;
  }
}

TEST(WideOutlines, NoWidthNoOutline) {
  auto pl = Poly({{0, 0}, {10, 0}, {10, 10}});
  pl->Loaded(nullptr);
  // The pointer stays null rather than leading to an empty list, so readers have to test it before
  // use.
  EXPECT_EQ(pl->WideOutline, nullptr);
}

}  // namespace
}  // namespace jv::dwg
