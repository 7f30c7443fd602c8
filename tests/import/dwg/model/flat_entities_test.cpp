/*
 * Tests how polylines and hatch polygons are collected into flat batches. A candidate is offered
 * to Accepts, which compares it with what the batch already holds; Add then appends its points,
 * writes to Counts and takes over colour and box. The tests sit just below and just at the limits.
 */
#include "import/dwg/model/flat_entities.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "import/dwg/model/drawn_entities.h"
#include "import/dwg/model/hatches.h"

namespace jv::dwg {
namespace {

// Builds a zigzag with X from 0 to Points - 1 and Y alternating 0 and 1. The box is filled by hand
// as left, top, Z1, right, bottom, Z2.
std::unique_ptr<TcdDXFPolyline> Poly(int Points, int32_t Color, bool Closed = false) {
  auto p = std::make_unique<TcdDXFPolyline>();
  for (int i = 0; i < Points; ++i) p->PolyPoints.push_back({double(i), double(i % 2), 0});
  p->SetColor(Color);
  p->SetClosed(Closed);
  p->Box = {0, 1, 0, double(Points - 1), 0, 0};
  return p;
}

TEST(FlatPoly, RefusesWhatWouldReachThePointLimit) {
  TcdFlatPoly flat;
  flat.Add(*Poly(16380, 0xFF));
  EXPECT_EQ(flat.PCount(), 16380);
  // 16380 + 4 reaches 16384 and is refused, while 16380 + 3 still fits.
  EXPECT_FALSE(flat.Accepts(*Poly(4, 0xFF)));
  EXPECT_TRUE(flat.Accepts(*Poly(3, 0xFF)));
  EXPECT_FALSE(flat.Accepts(*Poly(3, 0xFF00)));  // another colour
}

TEST(FlatPoly, EmptyTakesAnyColourAndClosedAddsItsFirstPointAgain) {
  TcdFlatPoly flat;
  auto triangle = Poly(3, 0x123456, true);
  triangle->Thickness = 0.5f;
  EXPECT_TRUE(flat.Accepts(*triangle));
  flat.Add(*triangle);
  EXPECT_EQ(flat.Color, 0x123456);
  EXPECT_EQ(flat.GetThickness(), 0.5);
  ASSERT_EQ(flat.PCount(), 4);
  EXPECT_EQ(flat.Counts, std::vector<int32_t>{4});
  EXPECT_EQ(flat.GetXY(3).X, flat.GetXY(0).X);
  EXPECT_EQ(flat.GetXY(3).Y, flat.GetXY(0).Y);
  EXPECT_DOUBLE_EQ(flat.Box.Right, 2);
  EXPECT_FALSE(flat.Accepts(*Poly(2, 0x123456)));  // another thickness
  flat.SetXY(1, {7.25, -3, 0});
  EXPECT_FLOAT_EQ(flat.GetXY(1).X, 7.25f);
}

TEST(FlatHatch, CountsLoopsAndRefusesPastTheCountLimit) {
  TcdCADPolyPolygon square;
  square.Color = 0x10;
  square.Boundaries = {{{0, 0}, {1, 0}, {1, 1}}, {}, {{2, 2}, {3, 3}}};
  square.Box = {0, 3, 0, 3, 0, 0};
  TcdFlatHatch flat;
  flat.Add(square);
  EXPECT_EQ(flat.Color, 0x10);
  // Two loops, their sizes 3 and 2, then the total of 5; the empty middle loop leaves no entry.
  EXPECT_EQ(flat.Counts, (std::vector<int32_t>{2, 3, 2, 5}));
  EXPECT_EQ(flat.PCount(), 5);
  EXPECT_DOUBLE_EQ(flat.Box.Top, 3);

  // Only Counts grows here, so the count limit decides and not the points: 4090 entries leave room
  // for six more loops but not for seven.
  flat.Counts.resize(4090);
  TcdCADPolyPolygon seven;
  seven.Color = 0x10;
  seven.Boundaries.resize(7, {{0, 0}});
  EXPECT_FALSE(flat.Accepts(seven));
  seven.Boundaries.resize(6);
  EXPECT_TRUE(flat.Accepts(seven));
  seven.Color = 0x20;
  EXPECT_FALSE(flat.Accepts(seven));
}

TEST(GradientPolygon, CopiesItsFillValues) {
  TcdCADGradientPolygon a, b;
  a.FillValue = 3;
  a.GradientName = "LINEAR";
  a.Boundaries = {{{0, 0}, {1, 1}}};
  b.AssignEntity(&a);
  EXPECT_EQ(b.FillValue, 3);
  EXPECT_EQ(b.GradientName, "LINEAR");
  EXPECT_EQ(b.Boundaries.size(), 1u);
}

}  // namespace
}  // namespace jv::dwg
