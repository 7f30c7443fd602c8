// A picked element answering a point step: which point it gives with and
// without Shift, and the types that give none.
#include "pick_fixture.h"

#include "core/interaction/picked_points.h"

#include <numbers>

namespace {

struct PickedCase {
  const char* name;
  int (*make)(jv::Drawing&);
  DPoint click;
  bool shift;
  bool tangent;  // the angle-line routine, command angle 0
  std::optional<DPoint> expected;
};

int HorizontalLine(jv::Drawing& d) { return jv::AddLineElement(d, 1, 0, 1, 0, 0, 10, 0); }
int QuarterArc(jv::Drawing& d) { return jv::AddArcElement(d, 1, 0, 1, 1, 2, 5, 0, std::numbers::pi / 2); }
int CircleAtOrigin(jv::Drawing& d) { return jv::AddCircleElement(d, 1, 0, 1, 0, 0, 5); }
int Curve(jv::Drawing& d) {
  const jv::tgPoint pts[] = {{0, 0}, {10, 0}, {20, 5}};
  return jv::AddCurveElement(d, 1, 0, 1, pts, false);
}
int Hatch(jv::Drawing& d) {
  const jv::tgP2 segs[] = {{0, 0, 10, 0}};
  return jv::AddHatchElement(d, 1, 0, 1, segs);
}

const PickedCase kPicked[] = {
    {"line_nearer_end", HorizontalLine, {2, 1}, false, false, DPoint{0, 0}},
    // equal distances give the second end
    {"line_picked_at_its_middle", HorizontalLine, {5, 0}, false, false, DPoint{10, 0}},
    {"line_with_shift_is_its_middle", HorizontalLine, {1, 0}, true, false, DPoint{5, 0}},
    {"arc_nearer_end", QuarterArc, {5.5, 2.5}, false, false, DPoint{6, 2}},
    {"arc_with_shift_is_its_centre", QuarterArc, {5.5, 2.5}, true, false, DPoint{1, 2}},
    {"circle_is_its_centre", CircleAtOrigin, {5, 0}, false, false, DPoint{0, 0}},
    {"circle_with_shift_is_its_centre", CircleAtOrigin, {5, 0}, true, false, DPoint{0, 0}},
    {"curve_gives_nothing", Curve, {0, 0}, false, false, {}},
    {"hatching_gives_nothing", Hatch, {0, 0}, false, false, {}},
    // a horizontal line touches the circle at its top or bottom
    {"tangent_top", CircleAtOrigin, {1, 4}, false, true, DPoint{0, 5}},
    {"tangent_bottom", CircleAtOrigin, {1, -4}, false, true, DPoint{0, -5}},
    // the touching point of the full circle, although the arc ends at 90 degrees
    {"tangent_of_an_arc_off_the_arc", QuarterArc, {1, -2}, false, true, DPoint{1, -3}},
    {"tangent_with_shift_is_the_centre", CircleAtOrigin, {1, 4}, true, true, DPoint{0, 0}},
    {"tangent_line_as_end_point", HorizontalLine, {9, 1}, false, true, DPoint{10, 0}},
    {"tangent_curve_gives_nothing", Curve, {0, 0}, false, true, {}},
};

struct PickedPoints : testing::TestWithParam<PickedCase>, PickFixture {};

TEST_P(PickedPoints, FromThePickedElement) {
  const PickedCase& c = GetParam();
  const jv::tgDrawBase& e = d.Elements.at(c.make(d));
  const std::optional<DPoint> p =
      c.tangent ? PickedTangentPoint(e, c.click, c.shift, 0) : PickedEndPoint(e, c.click, c.shift);
  ASSERT_EQ(p.has_value(), c.expected.has_value());
  if (!p) return;
  EXPECT_NEAR(p->x, c.expected->x, 1e-12);
  EXPECT_NEAR(p->y, c.expected->y, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Points, PickedPoints, testing::ValuesIn(kPicked),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(PickedTangent, FollowsTheCommandAngle) {
  PickFixture f;
  const jv::tgDrawBase& e = f.d.Elements.at(CircleAtOrigin(f.d));
  // a vertical line touches at the left or right
  const std::optional<DPoint> p = PickedTangentPoint(e, {4, 1}, false, std::numbers::pi / 2);
  ASSERT_TRUE(p);
  EXPECT_NEAR(p->x, 5, 1e-12);
  EXPECT_NEAR(p->y, 0, 1e-12);
}

}  // namespace
