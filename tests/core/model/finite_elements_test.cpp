// The check that keeps NaN and the infinities out of the drawing: which
// numbers of an element count (the reals of its type's layout, its curve
// points in use, its hatch segments), and the leaving out of elements that
// hold others.
#include "core/model/finite_elements.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "core/model/element_constructors.h"
#include "fresh_drawing.h"

namespace {

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct LayoutRow {
  const char* name;
  uint8_t type;
  int reals;  // the layout's count
};

// One row per type, with the count of the layout; a NaN in the last real
// counts, one in the real after it (a byte field or nothing) does not.
const LayoutRow kLayouts[] = {
    {"point", jv::kPoint, 2},
    {"line", jv::kLine, 4},
    {"circle", jv::kCircle, 5},
    {"arc", jv::kArc, 5},
    {"symbol", jv::kSymbol, 4},
    {"ellipse", jv::kEllipse, 7},
    {"linear_dimension", jv::kLinearDim, 7},  // its byte fields start at 56
    {"diameter_dimension", jv::kDiameterDim, 5},
    {"leader_dimension", jv::kLeaderDim, 5},
    {"radius_dimension", jv::kRadiusDim, 6},
    {"chamfer_dimension", jv::kChamferDim, 6},
    {"angle_dimension", jv::kAngleDim, 8},
    {"coordinate_dimension", jv::kCoordinateDim, 4},
    {"file_dimension", jv::kFileDim, 6},
    {"note", jv::kNote, 4},
    {"leader_note", jv::kLeaderNote, 4},
    {"arrow", jv::kArrow, 4},  // its arrow code stands at 64, past the bends it lacks
    {"two_line_arrow", jv::kTwoLineArrow, 6},
    {"three_line_arrow", jv::kThreeLineArrow, 8},
    {"balloon", jv::kBalloon, 5},
    {"file_annotation", jv::kFileAnnotation, 6},
};

class Layout : public testing::TestWithParam<LayoutRow> {};

TEST_P(Layout, CountsTheRealsOfTheTypeOnly) {
  const LayoutRow& row = GetParam();
  EXPECT_EQ(jv::GeometryRealCount(row.type), row.reals);
  for (int k = 0; k < row.reals; ++k) {
    for (const double bad : {kNan, kInf, -kInf}) {
      std::array<uint8_t, jv::kGeometryBytes> area{};
      std::memcpy(area.data() + 8 * k, &bad, sizeof bad);
      EXPECT_FALSE(jv::FiniteGeometry(row.type, area)) << "real " << k << " = " << bad;
    }
  }
  // Bytes after the reals are flags and arrow codes: all ones would read
  // as a NaN.
  std::array<uint8_t, jv::kGeometryBytes> flags{};
  std::fill(flags.begin() + 8 * row.reals, flags.end(), 0xFF);
  EXPECT_TRUE(jv::FiniteGeometry(row.type, flags));
}

INSTANTIATE_TEST_SUITE_P(Types, Layout, testing::ValuesIn(kLayouts),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(FiniteElements, CurveCountsThePointsInUse) {
  jv::Drawing d = jv::Fresh();
  const std::vector<jv::tgPoint> points = {{0, 0}, {10, 0}, {10, 10}};
  const int i = jv::AddCurveElement(d, 0, 0, 1, points, false);
  ASSERT_GE(i, 0);
  EXPECT_TRUE(jv::IsFiniteElement(d, d.Elements[i]));
  // A point past the count is no point of the curve.
  d.CurvePoints.back().P[5] = {kNan, 0};
  EXPECT_TRUE(jv::IsFiniteElement(d, d.Elements[i]));
  d.CurvePoints.back().P[2] = {0, kInf};
  EXPECT_FALSE(jv::IsFiniteElement(d, d.Elements[i]));
  // The block and count stand in the area as integers, whatever their bits.
  d.Elements[i].SetInt(jv::kCurveBlockOffset, 99);
  EXPECT_TRUE(jv::IsFiniteElement(d, d.Elements[i])) << "a block the store lacks holds no number";
}

TEST(FiniteElements, HatchingCountsItsSegments) {
  jv::Drawing d = jv::Fresh();
  const std::vector<jv::tgP2> segments = {{0, 0, 10, 0}, {10, 0, 10, 10}};
  const int i = jv::AddHatchElement(d, 0, 0, 1, segments);
  ASSERT_GE(i, 0);
  EXPECT_TRUE(jv::IsFiniteElement(d, d.Elements[i]));
  d.Hatches.back()[1].y2 = kNan;
  EXPECT_FALSE(jv::IsFiniteElement(d, d.Elements[i]));
}

TEST(FiniteElements, LeavesOutWhatIsNotFiniteAndKeepsTheOrder) {
  jv::Drawing d = jv::Fresh();
  jv::AddLineElement(d, 0, 0, 1, 0, 0, 10, 0);
  jv::AddCircleElement(d, 0, 0, 1, 0, 0, kInf);
  jv::AddCurveElement(d, 0, 0, 1, std::vector<jv::tgPoint>{{0, 0}, {kNan, 1}}, false);
  jv::AddLineElement(d, 0, 0, 1, 0, 5, 10, 5);
  jv::AddHatchElement(d, 0, 0, 1, std::vector<jv::tgP2>{{0, 0, -kInf, 0}});
  d.Pages[0].OriginX = kNan;
  d.Pages[0].PageScale = kInf;
  const jv::NonFiniteLeftOut out = jv::LeaveOutNonFinite(d);
  EXPECT_EQ(out.elements, 3u);
  EXPECT_EQ(out.pageValues, 2u);
  ASSERT_EQ(d.Elements.size(), 2u);
  EXPECT_EQ(d.Elements[0].R(1), 0);
  EXPECT_EQ(d.Elements[1].R(1), 5);
  // Nothing of what was left out stays in the stores.
  EXPECT_EQ(d.CurvePoints.back().P.size(), 0u);
  EXPECT_TRUE(d.Hatches.back().empty());
  EXPECT_EQ(d.Pages[0].OriginX, 0);
  EXPECT_EQ(d.Pages[0].PageScale, 1);
  EXPECT_FALSE(jv::LeaveOutNonFinite(d).Any()) << "a second check finds nothing";
}

TEST(FiniteElements, KeepsAnEntityWholeOrNotAtAll) {
  jv::Drawing d = jv::Fresh();
  jv::AddLineElement(d, 0, 0, 1, 0, 0, 10, 0);
  const jv::StoreMark mark = jv::MarkStores(d);
  // One entity's elements: a text, a curve, then a line out past the doubles.
  jv::AddTextElement(d, {}, 0, 0, 0, 0, 2.5, "ABC", "", 0);
  jv::AddCurveElement(d, 0, 0, 1, std::vector<jv::tgPoint>{{0, 0}, {1, 1}}, false);
  jv::AddLineElement(d, 0, 0, 1, 0, 0, kNan, 0);
  EXPECT_FALSE(jv::KeepFiniteSince(d, mark));
  EXPECT_EQ(d.Elements.size(), mark.elements);
  EXPECT_EQ(d.Strings.size(), mark.strings);
  EXPECT_EQ(d.CurvePoints.size(), mark.curves);
  jv::AddLineElement(d, 0, 0, 1, 0, 5, 10, 5);
  EXPECT_TRUE(jv::KeepFiniteSince(d, mark));
  EXPECT_EQ(d.Elements.size(), mark.elements + 1);
}

}  // namespace
