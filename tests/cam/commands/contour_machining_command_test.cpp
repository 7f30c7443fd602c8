// The closed-contour command driven as input drives it: parameters
// confirmed, an element picked, an approach point given; refused points,
// the circle stage, and a square chained, cut at the approach, offset by the
// tool radius and milled in either direction.
#include "cam_fixture.h"

#include "platform/text/language_texts.h"

namespace {

constexpr int kContour = 0xB040;

class ContourCommandTest : public cam_test::CamTest {
 public:
  ContourCommandTest() {
    jv::ProgramTexts().SetLines({"(B044)bad point", "(B045)open", "(B046)short", "(B047)Contour Z",
                                 "(B048)too large", "(B049)passes", "(B04A)into the wall", "(B04B)no room",
                                 "(B04C)no words"});
    // Tool 4, passes of 5 from 0 to -3 (one pass), no allowance.
    jv::CamParameters& p = camHost.page.Params;
    p.Diameter = 4, p.S = 1000, p.ZF = 50, p.F = 200, p.IZ = 10, p.R = 2, p.BZ = 0, p.Q = 5, p.EZ = -3;
    camHost.page.ToolHeader.clear();
    camHost.page.ToolFooter.clear();
  }
  void ConfirmAndPick(int element, double x, double y) {
    Start(kContour);
    Event(jv::kEventCamParameters);
    Pick(element, x, y);
  }
  // The square (0, 0)-(10, 10), its bottom edge picked, approached from
  // (5, -10).
  void MillSquareFromBelow() {
    const int bottom = Line(0, 0, 10, 0);
    Line(10, 0, 10, 10);
    Line(10, 10, 0, 10);
    Line(0, 10, 0, 0);
    ConfirmAndPick(bottom, 5, 0);
    Snap(5, -10);
  }
  std::string LastMessage() const { return ui.messages.empty() ? std::string() : ui.messages.back().text; }
  const std::vector<std::string>& StageLines() const { return jv::Cam().Stages.back().Lines; }
};

TEST_F(ContourCommandTest, StartOpensTheParametersAndPutsTheToolAtTheOrigin) {
  jv::Cam().MachiningOrigin = {3, 4};
  jv::Cam().Stages.emplace_back();  // a stage from before keeps the tool ...
  jv::Cam().ToolPosition = {7, 7};
  camHost.repeat = 1.0;
  Start(kContour);
  EXPECT_EQ(camHost.hint, Hint(0xB041));
  EXPECT_EQ(camHost.panelOpened, 1);
  EXPECT_FALSE(camHost.repeat.has_value());
  EXPECT_EQ(jv::Cam().ToolPosition.x, 7);
  Event(jv::kEventYes);  // only the confirmation goes on
  EXPECT_EQ(ui.beeps, 1);
  Event(jv::kEventCamParameters);  // ... until the parameters are confirmed
  EXPECT_EQ(jv::Cam().ToolPosition.x, 3);
  EXPECT_EQ(camHost.hint, Hint(0xB042));
  EXPECT_EQ(form.input.PickMask, 0x0E);
}

TEST_F(ContourCommandTest, CircleIsMilledOutsideOrInsideByTheApproachPoint) {
  const int circle = Circle(0, 0, 10);
  ConfirmAndPick(circle, 10, 0);
  EXPECT_EQ(camHost.hint, Hint(0xB043));
  Snap(10, 0);  // on the circle
  EXPECT_EQ(LastMessage(), "bad point");
  EXPECT_EQ(camHost.step, 4);
  EXPECT_TRUE(jv::Cam().Stages.empty());
  Snap(20, 0);
  ASSERT_EQ(jv::Cam().Stages.size(), 1u);
  EXPECT_EQ(StageLines(), (std::vector<std::string>{"(MILL-4)", "G90G00X20.0Y0.0", "M03S1000", "G00Z2.0",
                                                    "G01Z-3.0F50", "X12.0Y0.0F200", "G02I-12.0J0.0", "G01X20.0Y0.0",
                                                    "G00Z10.0", ""}));
  EXPECT_EQ(jv::Cam().MillCircle.r, 12);
  EXPECT_EQ(jv::Cam().Stages[0].StartX, 20);  // starts and ends at P
  EXPECT_EQ(jv::Cam().Stages[0].EndX, 20);
  EXPECT_EQ(camHost.step, 3);  // next contour
  // Inside: r' 8, S (8, 0); G03 since the tool keeps left inside.
  Pick(circle, 10, 0);
  Snap(2, 0);
  ASSERT_EQ(jv::Cam().Stages.size(), 2u);
  EXPECT_EQ(StageLines()[5], "X8.0Y0.0F200");
  EXPECT_EQ(StageLines()[6], "G03I-8.0J0.0");
}

TEST_F(ContourCommandTest, ShortApproachAndTooLargeToolAskForAnotherPoint) {
  const int circle = Circle(0, 0, 10);
  ConfirmAndPick(circle, 10, 0);
  Snap(12.5, 0);  // S at 12: 0.5 is below 0.2 x 4
  EXPECT_EQ(LastMessage(), "short");
  EXPECT_EQ(camHost.step, 4);
  camHost.page.Params.FA = 8.5;  // inside radius 10 - 10.5 < 0
  Snap(1, 0);
  EXPECT_EQ(LastMessage(), "too large");
  EXPECT_EQ(camHost.step, 4);
  EXPECT_TRUE(jv::Cam().Stages.empty());
}

TEST_F(ContourCommandTest, SquareIsCutAtTheApproachAndMilledOutsideWithRoundCorners) {
  MillSquareFromBelow();
  ASSERT_EQ(jv::Cam().Stages.size(), 1u);
  // Below the bottom edge the tool keeps left going towards -x: clockwise
  // around the square, 2 outside, with arcs of radius 2 at the corners.
  EXPECT_EQ(StageLines(),
            (std::vector<std::string>{"(MILL-4)", "G90G00X5.0Y-10.0", "M03S1000", "G00Z2.0", "G01Z-3.0F50",
                                      "X5.0Y-2.0F200", "X0.0Y-2.0", "G02X-2.0Y0.0R2.0", "G01X-2.0Y10.0",
                                      "G02X0.0Y12.0R2.0", "G01X10.0Y12.0", "G02X12.0Y10.0R2.0", "G01X12.0Y0.0",
                                      "G02X10.0Y-2.0R2.0", "G01X5.0Y-2.0", "X5.0Y-10.0", "G00Z10.0", ""}));
  EXPECT_EQ(camHost.step, 3);
  EXPECT_EQ(form.input.ChainState, 0);
}

TEST_F(ContourCommandTest, RightTurnTravelsTheSquareTheOtherWay) {
  camHost.page.ToLeftDown = false;
  camHost.page.Approach = jv::ApproachKind::ArcIn;
  MillSquareFromBelow();
  ASSERT_EQ(jv::Cam().Stages.size(), 1u);
  // L 8 straight up: A (5, -8), radius 6, W (5, -8 + 3*sqrt(3)); E 3 to the
  // left of the approach. Then towards +x, counter-clockwise at the corners.
  const std::vector<std::string>& l = StageLines();
  EXPECT_EQ(l[5], "G01X2.0Y-2.804F200");
  EXPECT_EQ(l[6], "G02X5.0Y-2.0R6.0");
  EXPECT_EQ(l[7], "G01X10.0Y-2.0");
  EXPECT_EQ(l[8], "G03X12.0Y0.0R2.0");
}

TEST_F(ContourCommandTest, OpenChainIsRefusedAndAnotherElementAsked) {
  const int bottom = Line(0, 0, 10, 0);
  Line(10, 0, 10, 10);
  ConfirmAndPick(bottom, 5, 0);
  Snap(5, -10);
  EXPECT_EQ(LastMessage(), "open");
  EXPECT_EQ(camHost.step, 3);
  EXPECT_EQ(camHost.hint, Hint(0xB042));
  EXPECT_TRUE(jv::Cam().Stages.empty());
}

TEST_F(ContourCommandTest, PointBesideTheLinesSpanIsRefused) {
  const int bottom = Line(0, 0, 10, 0);
  ConfirmAndPick(bottom, 5, 0);
  Snap(15, -10);
  EXPECT_EQ(LastMessage(), "bad point");
  EXPECT_EQ(camHost.step, 4);
}

// Approaches on which the tool would cut into the walls (the contour as
// drawn) are refused before a stage is made, and so are circles too small
// for an approach clear of their wall or for the decimals set; the command
// asks for another approach point.
struct ApproachRefusal {
  const char* name;
  double cx, cy, r;  // the circle; r 0: the square (0, 0)-(10, 10), picked on its bottom edge
  double px, py;     // the approach point
  jv::ApproachKind approach;
  double diameter;
  int floatPoint;
  const char* message;  // none: the stage is made
};

const ApproachRefusal kApproachRefusals[] = {
    // tool 4: inside the circle of 10 the tool centre runs at 8; plunging
    // at 9 the tool reaches 1 into the wall
    {"InsideCircleTooNearTheWall", 0, 0, 10, 9, 0, jv::ApproachKind::LineIn, 4, 3, "into the wall"},
    {"InsideCircleClear", 0, 0, 10, 5, 0, jv::ApproachKind::ArcInOut, 4, 3, ""},
    {"OutsideCircleTooNearTheWall", 0, 0, 10, 11, 0, jv::ApproachKind::LineIn, 4, 3, "into the wall"},
    // inside a circle of 2.5 the tool centre's circle of 0.5 is shorter
    // than the least approach, 0.8; outside there is room
    {"SmallCircleHasNoRoomInside", 0, 0, 2.5, 0.2, 0, jv::ApproachKind::LineIn, 4, 3, "no room"},
    {"SmallCircleOutside", 0, 0, 2.5, 6, 0, jv::ApproachKind::ArcInOut, 4, 3, ""},
    // tool 10 inside circles of 5.3, 5.7 and 6.4, approached from 3.5 off
    // the centre: the tool cut 2.5 to 3.6 into the wall there
    {"Circle53", 0.123, 0.456, 5.3, 3.623, 0.456, jv::ApproachKind::ArcIn, 10, 0, "no room"},
    {"Circle57", 0.123, 0.456, 5.7, 3.623, 0.456, jv::ApproachKind::ArcIn, 10, 1, "no room"},
    {"Circle64", 0.123, 0.456, 6.4, 3.623, 0.456, jv::ApproachKind::ArcIn, 10, 3, "no room"},
    // tool 1 inside a circle of 0.8: the tool centre's circle of 0.3 about
    // (0.1, 0.1) from (0.1, 0.4) would be G02I0.J0. at 0 decimals
    {"CircleTooSmallForTheDecimals", 0.1, 0.1, 0.8, 0.1, 0.1, jv::ApproachKind::LineIn, 1, 0, "no words"},
    {"SameCircleAtOneDecimal", 0.1, 0.1, 0.8, 0.1, 0.1, jv::ApproachKind::LineIn, 1, 1, ""},
    // tool 4 inside the square: 1 from its bottom; from (2.5, 8) the arcs in
    // and out swing 2.25 to the side, to x 0.25
    {"SquareTooNearTheBottom", 0, 0, 0, 5, 1, jv::ApproachKind::LineIn, 4, 3, "into the wall"},
    {"SquareArcsIntoTheSide", 0, 0, 0, 2.5, 8, jv::ApproachKind::ArcInOut, 4, 3, "into the wall"},
    {"SquareStraightFromThere", 0, 0, 0, 2.5, 8, jv::ApproachKind::LineIn, 4, 3, ""},
};

class ContourApproachTest : public ContourCommandTest, public testing::WithParamInterface<ApproachRefusal> {};

TEST_P(ContourApproachTest, ApproachIntoTheWallIsRefused) {
  const ApproachRefusal& c = GetParam();
  camHost.page.Params.Diameter = c.diameter;
  camHost.page.FloatPoint = c.floatPoint;
  camHost.page.Approach = c.approach;
  if (c.r > 0) {
    ConfirmAndPick(Circle(c.cx, c.cy, c.r), c.cx + c.r, c.cy);
  } else {
    const int bottom = Line(0, 0, 10, 0);
    Line(10, 0, 10, 10);
    Line(10, 10, 0, 10);
    Line(0, 10, 0, 0);
    ConfirmAndPick(bottom, 5, 0);
  }
  Snap(c.px, c.py);
  if (*c.message) {
    EXPECT_EQ(LastMessage(), c.message);
    EXPECT_EQ(camHost.step, 4);
    EXPECT_EQ(camHost.hint, Hint(0xB043));
    EXPECT_TRUE(jv::Cam().Stages.empty());
  } else {
    EXPECT_EQ(LastMessage(), "");
    EXPECT_EQ(jv::Cam().Stages.size(), 1u);
    EXPECT_EQ(camHost.step, 3);
  }
}

INSTANTIATE_TEST_SUITE_P(Contours, ContourApproachTest, testing::ValuesIn(kApproachRefusals),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
