// The diameter and radius dimensions and the radius leader shortening
// through the dispatcher.
#include <numbers>

#include "dimension_fixture.h"

namespace {

using namespace create_test;
using jv::tgDrawBase;

// Runs the circle dimension commands from start to stored element and checks what each writes. The
// table test sends the same three events to five commands: start, pick of a circle, free click for
// the text. The tests for command 5070 instead build a dimension directly and move the start of
// its radius line, checking the new distance, the undo entry and the refusals.
const std::string kDiameterMark = "\x83\xd3";  // "φ" in CP932

struct CircleRow {
  const char* name;
  int command;
  // The hint of the first step; the second step is expected to show the next number.
  int prompt;
  jv::ElementType type;
  std::string text;
  int outerFlag;  // radius dimensions only; -1 otherwise
};

class CircleDimensionTable : public DimensionTest, public testing::WithParamInterface<CircleRow> {};

TEST_P(CircleDimensionTable, MadeOnACircleOfRadiusFive) {
  const CircleRow& r = GetParam();
  host.textSlant = true;
  host.penWidth = 3;
  const int c = Circle(1, 2, 5);
  Start(r.command);
  EXPECT_EQ(host.hint, Hint(r.prompt));
  EXPECT_EQ(form.input.PickMask, 0x0C);
  Pick(c, 6, 2);
  EXPECT_EQ(host.hint, Hint(r.prompt + 1));
  EXPECT_EQ(form.input.PickMask, 0x1000);
  EXPECT_EQ(form.input.InputFlags, 0);
  Free(9, 8);
  const tgDrawBase e = OnlyMade(1);
  EXPECT_EQ(e.Type, r.type);
  EXPECT_EQ(e.LineWidth, 3);
  EXPECT_EQ(Text(e.Text1), r.text) << "trailing zeros cut";
  EXPECT_EQ(e.Text2, -1);
  // The clicked text point, the centre and the radius, in this order. Diameter dimensions store
  // the radius 5 too; the doubled value 10 appears only in their text.
  const double reals[] = {9, 8, 1, 2, 5};
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(e.R(i), reals[i], kEps) << "real " << i;
  // A radius dimension has a sixth real, so its bytes begin at 6 * 8 = 48, while the others begin
  // at 5 * 8 = 40. The radius leader belongs to the second group, hence its flag of -1.
  if (r.outerFlag >= 0) {
    EXPECT_EQ(e.R(5), 0) << "the radius line starts at the centre";
    EXPECT_EQ(e.Byte(48), 9);
    EXPECT_EQ(e.Byte(49), r.outerFlag);
    EXPECT_EQ(e.Byte(50), 1);
  } else {
    EXPECT_EQ(e.Byte(40), 9);
    EXPECT_EQ(e.Byte(41), 9);
    EXPECT_EQ(e.Byte(42), 1);
  }
  ASSERT_EQ(form.drawing.UndoList.size(), 1u);
  EXPECT_EQ(form.drawing.UndoList[0].UndoKind, 0);
  EXPECT_EQ(host.hint, Hint(r.prompt)) << "restarted";
}

INSTANTIATE_TEST_SUITE_P(
    Dimensions, CircleDimensionTable,
    testing::Values(CircleRow{"diameter", 5040, 0x5041, jv::kDiameterDim, kDiameterMark + "10", -1},
                    CircleRow{"leader_diameter", 5050, 0x5041, jv::kLeaderDim, kDiameterMark + "10", -1},
                    CircleRow{"radius", 5060, 0x5061, jv::kRadiusDim, "R5", 1},
                    CircleRow{"inner_radius", 5080, 0x5061, jv::kRadiusDim, "R5", 0},
                    CircleRow{"leader_radius", 5090, 0x5091, jv::kLeaderDim, "R5", -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DimensionTest, TextPointOnTheCentreMovesOneToTheRight) {
  const int arc = Arc(2, 3, 4, 0, 1);
  Start(5060);
  Pick(arc, 6, 3);
  // The click equals the arc's centre, which would leave no direction from centre to text, so x
  // goes from 2 to 3.
  Free(2, 3);
  const tgDrawBase e = OnlyMade(1);
  EXPECT_NEAR(e.R(0), 3, kEps);
  EXPECT_NEAR(e.R(1), 3, kEps);
  EXPECT_EQ(Text(e.Text1), "R4");
}

class RadiusLeaderShorten : public DimensionTest {
 protected:
  // Adds the dimension without a command, so a test can choose the line start, which is kept in
  // real 5. The centre is (0, 0), the radius 10 and the text at (5, 5).
  int RadiusDimension(bool outer, double lineStart = 0) {
    return jv::AddRadiusDimensionElement(form.drawing, 3, 1, 5, 5, 0, 0, 10, lineStart, 9, outer ? 1 : 0, 0,
                                             {"R10", "", ""});
  }
};

TEST_F(RadiusLeaderShorten, InnerRadiusLineStartsAtTheGivenDistance) {
  const int dim = RadiusDimension(false);
  Start(5070);
  EXPECT_EQ(host.hint, Hint(0x5071));
  EXPECT_EQ(form.input.PickMask, 0x8100);
  Pick(dim, 5, 5);
  EXPECT_EQ(host.hint, Hint(0x5074));
  EXPECT_EQ(form.input.PickMask, 0x3F);
  EXPECT_EQ(form.input.InputFlags, 0x11);
  // The distance from the centre counts, not the position along the line to the text: (0, 3) gives
  // 3, where a projection onto that diagonal would give about 2.12.
  TypedXY(0, 3);
  EXPECT_NEAR(form.drawing.Elements[dim].R(5), 3, kEps);
  ASSERT_EQ(form.drawing.UndoList.size(), 1u);
  EXPECT_EQ(form.drawing.UndoList[0].UndoKind, 2);
  EXPECT_EQ(host.step, 1) << "restarted";

  jv::UndoEdit(form.drawing);
  EXPECT_EQ(form.drawing.Elements[dim].R(5), 0) << "one undo gives the old start back";
}

TEST_F(RadiusLeaderShorten, PointAtTheCentreSetsTheStartBackToZero) {
  // Starts at 4, so that the zero checked below must come from the command.
  const int dim = RadiusDimension(false, 4);
  Start(5070);
  Pick(dim, 5, 5);
  Snap(0, 0);
  EXPECT_EQ(form.drawing.Elements[dim].R(5), 0);
}

TEST_F(RadiusLeaderShorten, RefusedDimensionsAndPointsKeepTheStep) {
  const int outer = RadiusDimension(true);
  const int diameter =
      jv::AddDiameterDimensionElement(form.drawing, 3, 1, 5, 5, 0, 0, 10, 9, 9, 0, {kDiameterMark + "20", "", ""});
  const int inner = RadiusDimension(false);
  Start(5070);
  Pick(outer, 5, 5);
  Pick(diameter, 5, 5);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"outer radius", "not radius"}));
  EXPECT_EQ(host.step, 1);
  Pick(inner, 5, 5);
  // A distance equal to the radius 10 is refused just like 12, so the start has to lie inside the
  // circle.
  Snap(10, 0);  // on the circle
  Snap(0, 12);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"outer radius", "not radius", "outside", "outside"}));
  EXPECT_EQ(host.step, 2);
  EXPECT_EQ(form.drawing.Elements[inner].R(5), 0);
  // The three dimensions built above left no undo entry either, so an entry here could only come
  // from a refused event.
  EXPECT_TRUE(form.drawing.UndoList.empty());
}

}  // namespace
