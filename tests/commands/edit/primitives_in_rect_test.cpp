/*
 * Checks what counts as lying in a selection window, first for single drawing primitives in a
 * buffer and then for whole elements. The window is the square from 0 to 10, and touching its
 * border counts as inside. Simple elements are judged from their own values or from the stored
 * points and segments they refer to. Composite ones, such as a dimension, are expanded into the
 * buffer through a callback and judged by the resulting primitives. Most cases are rows of two
 * tables, so a new rule for a kind or type usually needs just another row.
 */
#include "commands/edit/primitives_in_rect.h"

#include <gtest/gtest.h>

#include "core/display/draw_context.h"

namespace {

using jv::PrimitiveBuffer;

// The window (0,0)-(10,10) throughout.
constexpr jv::TrapWindow kTrapWindow{0, 0, 10, 10};

// The meaning of values depends on the kind: two end points for 1, centre and radius for 2, and
// the two angles added for 3. Unused places stay zero.
struct PrimitiveRow {
  const char* name;
  int kind;
  std::array<double, 8> values;
  bool inside;
};

class PrimitiveCases : public testing::TestWithParam<PrimitiveRow> {};

TEST_P(PrimitiveCases, OnePrimitive) {
  PrimitiveBuffer b;
  b.DrawBuf[0].Kind = static_cast<uint8_t>(GetParam().kind);
  b.DrawBuf[0].Values = GetParam().values;
  b.DrawBufCount = 1;
  EXPECT_EQ(jv::PrimitivesInRect(b, kTrapWindow.Left, kTrapWindow.Bottom, kTrapWindow.Right, kTrapWindow.Top), GetParam().inside);
}

// Circles and arcs count by their outline, not by the area they enclose. The circle of radius 20
// about (5, 5) misses the window, whose corners are just 7.07 from the centre. The one about (15,
// 5) with radius 8 reaches x = 7 and hits. An arc of that circle from 3.0 to 3.3 sweeps over pi,
// where it passes (7, 5), and hits; from -1 to 1 it faces away.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PrimitiveCases,
    testing::Values(PrimitiveRow{"LineCrossingWithBothEndsOutside", 1, {-5, 5, 15, 5}, true},
                    PrimitiveRow{"LinePassingBy", 1, {-5, 12, 15, 12}, false},
                    PrimitiveRow{"LineOnTheBorder", 1, {-5, 10, 15, 10}, true},
                    PrimitiveRow{"CircleAroundTheWindow", 2, {5, 5, 20}, false},
                    PrimitiveRow{"CircleThroughTheWindow", 2, {15, 5, 8}, true},
                    PrimitiveRow{"DotOfCircleKind", 13, {5, 5, 1}, true},
                    PrimitiveRow{"ArcWhosePieceInsideIsNotSwept", 3, {15, 5, 8, 3.0, 3.3}, true},
                    PrimitiveRow{"ArcTurnedAway", 3, {15, 5, 8, -1.0, 1.0}, false},
                    PrimitiveRow{"TextByItsAnchor", 20, {9, 9}, true},
                    PrimitiveRow{"TextAnchorOutside", 20, {11, 9}, false},
                    PrimitiveRow{"ArrowTriangleNever", 11, {5, 5, 6, 6, 5, 6}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrimitivesInRect, EmptyBufferAndFirstHitAmongMany) {
  PrimitiveBuffer b;
  EXPECT_FALSE(jv::PrimitivesInRect(b, 0, 0, 10, 10));
  b.DrawBuf[0].Kind = 1;
  b.DrawBuf[0].Values = {20, 20, 30, 30};
  // The hit is in the second entry, so the search must go on past a miss. With the count set back
  // to 1 this entry is still in the array and must be ignored.
  b.DrawBuf[1].Kind = 0;
  b.DrawBuf[1].Values = {1, 1};
  b.DrawBufCount = 2;
  EXPECT_TRUE(jv::PrimitivesInRect(b, 0, 0, 10, 10));
  b.DrawBufCount = 1;
  EXPECT_FALSE(jv::PrimitivesInRect(b, 0, 0, 10, 10)) << "entries beyond the count are not read";
}

// The arguments are two opposite corners, x before y, here (10, 2) and (-4, 8). Each axis is
// sorted on its own, so the result mixes the coordinates of both corners.
TEST(TrapWindow, CornersAreOrdered) {
  const jv::TrapWindow w = jv::OrderedWindow(10, 2, -4, 8);
  EXPECT_EQ(w.Left, -4);
  EXPECT_EQ(w.Bottom, 2);
  EXPECT_EQ(w.Right, 10);
  EXPECT_EQ(w.Top, 8);
}

struct ElementRow {
  const char* name;
  int type;
  std::array<double, 5> reals;
  bool inside;
};

class ElementCases : public testing::TestWithParam<ElementRow> {};

// The callback is null because none of these types needs an expansion into primitives.
TEST_P(ElementCases, ByType) {
  jv::Drawing d;
  jv::tgDrawBase e;
  e.Type = static_cast<uint8_t>(GetParam().type);
  for (int n = 0; n < 5; ++n) e.SetR(n, GetParam().reals[n]);
  PrimitiveBuffer b;
  EXPECT_EQ(jv::ElementTouchesWindow(d, e, kTrapWindow, b, nullptr), GetParam().inside);
}

// The circle of radius 30 has its centre inside, but its outline lies far beyond the corners. The
// one about (12, 12) with radius 4 does cut in, as the corner (10, 10) is 2.83 from its centre.
// Ellipses go by the centre alone, whatever their size, and notes by their position.
INSTANTIATE_TEST_SUITE_P(
    Types, ElementCases,
    testing::Values(ElementRow{"LineCrossing", 1, {-5, -5, 15, 15}, true},
                    ElementRow{"CircleCentreInsideCircumferenceOutside", 2, {5, 5, 30}, false},
                    ElementRow{"CircleCuttingACorner", 2, {12, 12, 4}, true},
                    ElementRow{"HugeEllipseByItsCentre", 5, {5, 5, 0, 500, 300}, true},
                    ElementRow{"EllipseCentreOutside", 5, {-1, 5, 0, 500, 300}, false},
                    ElementRow{"NoteByItsPositionOnly", 32, {11, 5}, false},
                    ElementRow{"PointOnTheCorner", 0, {10, 10}, true},
                    ElementRow{"UnknownTypeNever", 9, {5, 5}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The count stored in the element limits what is looked at. With 2 points, (-5, -5) and (20, 20),
// both lie outside although the straight line between them crosses the window; the third, (5, 5),
// makes the hit. Hatching works on segments instead, so the second one at y = 5 counts although
// both its ends are outside.
TEST(ElementTouchesWindow, CurveByItsStoredPointsAndHatchingBySegments) {
  jv::Drawing d;
  d.CurvePoints.resize(1);
  d.CurvePoints[0].P[0] = {-5, -5};
  d.CurvePoints[0].P[1] = {20, 20};
  d.CurvePoints[0].P[2] = {5, 5};
  jv::tgDrawBase curve;
  curve.Type = jv::kCurve;
  curve.SetInt(jv::kCurveBlockOffset, 0);
  curve.SetInt(jv::kCurveCountOffset, 2);
  PrimitiveBuffer b;
  EXPECT_FALSE(jv::ElementTouchesWindow(d, curve, kTrapWindow, b, nullptr))
      << "the interpolated curve between the stored points is not looked at";
  curve.SetInt(jv::kCurveCountOffset, 3);
  EXPECT_TRUE(jv::ElementTouchesWindow(d, curve, kTrapWindow, b, nullptr));

  d.Hatches.push_back({{-5, 20, 20, 20}, {-5, 5, 20, 5}});
  jv::tgDrawBase hatch;
  hatch.Type = jv::kHatch;
  hatch.SetInt(jv::kHatchListOffset, 0);
  hatch.SetInt(jv::kHatchCountOffset, 1);
  EXPECT_FALSE(jv::ElementTouchesWindow(d, hatch, kTrapWindow, b, nullptr));
  hatch.SetInt(jv::kHatchCountOffset, 2);
  EXPECT_TRUE(jv::ElementTouchesWindow(d, hatch, kTrapWindow, b, nullptr));
  hatch.SetInt(jv::kHatchListOffset, 7);
  EXPECT_FALSE(jv::ElementTouchesWindow(d, hatch, kTrapWindow, b, nullptr)) << "a damaged list index";
}

// The callback has to fill the buffer and set its count, and its result says whether that worked.
// A false result means no hit, even though the crossing line of the previous call was in this same
// buffer.
TEST(ElementTouchesWindow, CompositesGoThroughTheBuffer) {
  jv::Drawing d;
  jv::tgDrawBase dim;
  dim.Type = jv::kLinearDim;
  PrimitiveBuffer b;
  b.DrawBufCount = 5;  // left over from an earlier element
  int calls = 0;
  const auto crossing = [&](const jv::tgDrawBase&) {
    ++calls;
    EXPECT_EQ(b.DrawBufCount, 0) << "the buffer is emptied before the expansion";
    b.DrawBuf[0].Kind = 1;
    b.DrawBuf[0].Values = {-20, 5, 20, 5};
    b.DrawBufCount = 1;
    return true;
  };
  EXPECT_TRUE(jv::ElementTouchesWindow(d, dim, kTrapWindow, b, crossing));
  EXPECT_EQ(calls, 1);
  const auto failing = [](const jv::tgDrawBase&) { return false; };
  EXPECT_FALSE(jv::ElementTouchesWindow(d, dim, kTrapWindow, b, failing));
}

}  // namespace
