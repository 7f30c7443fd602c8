// The hole commands and the hole-area command driven as input drives them:
// holes given, refused, taken back and finished into one stage; like holes
// found from a picked circle; the area set from two corners.
#include "cam_fixture.h"

#include "platform/text/language_texts.h"
#include "core/machining/stage_list.h"

namespace {

// The numbers of hints and texts follow from these codes: starting 0xB010 shows hint 0xB011,
// confirming 0xB020 shows 0xB022, and the text "none" is filed under B023.
constexpr int kManualHole = 0xB010;
constexpr int kAutoHole = 0xB020;
constexpr int kHoleArea = 0xB030;

class DrillHost : public cam_test::CamHostDouble {
 public:
  // Chooses the form of the program: 81 gives one cycle line with bare coordinates after it, 0
  // gives written-out moves for each hole. A test that wants 0 sets it before the stage is
  // written.
  int cycle = 81;
  int32_t DrillCycleTag() const override { return cycle; }
};

class DrillCommandTest : public cam_test::CamTest {
 public:
  // The commands reach the host through the global MainWindowHost, so it must point at drillHost
  // before the first Start. The member is already built when this body runs.
  DrillCommandTest() {
    jv::MainWindowHost = &drillHost;
    // "Hole " and " next" go round the number of the coming hole, as in "Hole 1 next"; the other
    // two are whole messages.
    jv::ProgramTexts().SetLines({"(B012)Hole ", "(B013) next", "(B014)taken", "(B023)none"});
    jv::CamParameters& p = drillHost.page.Params;
    // Each value can be found again in the expected lines: S in M03S1000, ZF in F100, R in Z2.0,
    // IZ in the retract to Z5.0 and EZ in Z-10.0.
    p.Diameter = 3.5, p.S = 1000, p.ZF = 100, p.IZ = 5, p.R = 2, p.EZ = -10;
  }
  // The event carries no command code, so the host must hold it before ExecuteCommand runs. The
  // command is then at step 1, waiting for its parameters or, for the area, its first corner.
  void Start(int command) {
    drillHost.command = command;
    form.ExecuteCommand(jv::kEventStart);
  }
  // Takes a hole command on to step 2, where it accepts points or picks; before that they beep.
  void StartConfirmed(int command) {
    Start(command);
    Event(jv::kEventCamParameters);
  }
  // Reads the holes still being collected. Finishing a stage empties that list, so compare it
  // before kEventEnd.
  std::vector<std::pair<double, double>> Holes() const {
    std::vector<std::pair<double, double>> out;
    for (const jv::tgHole& h : jv::Cam().Holes) out.emplace_back(h.x, h.y);
    return out;
  }
  // The last stage's lines. back() on an empty list is undefined, so assert the number of stages
  // first.
  const std::vector<std::string>& StageLines() const { return jv::Cam().Stages.back().Lines; }

  DrillHost drillHost;
};

TEST_F(DrillCommandTest, ManualHolesWaitForTheParameters) {
  // A leftover repeat value, set so that the test can see the start of the command clear it.
  drillHost.repeat = 1.0;
  Start(kManualHole);
  EXPECT_EQ(drillHost.hint, Hint(0xB011));
  EXPECT_EQ(drillHost.panelOpened, 1);
  EXPECT_FALSE(drillHost.repeat.has_value());
  Snap(1, 1);  // before the confirmation
  EXPECT_EQ(ui.beeps, 1);
  EXPECT_EQ(drillHost.step, 1);
  Event(jv::kEventCamParameters);
  EXPECT_EQ(drillHost.caption, "Hole 1 next");
  EXPECT_EQ(form.input.PickMask, 0x15);
  EXPECT_EQ(drillHost.step, 2);
}

TEST_F(DrillCommandTest, ManualHolesCloserThanTheSpacingAreRefused) {
  StartConfirmed(kManualHole);
  Snap(0, 0);
  // Nearer than the spacing of 0.01, so the point is dropped with a message and no beep, and the
  // caption still asks for hole 2.
  Snap(0, 0.0099);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "taken");
  EXPECT_TRUE(ui.messages[0].plain);
  EXPECT_EQ(drillHost.caption, "Hole 2 next");
  Snap(0, 0.01);  // exactly the spacing
  TypedXY(5, 5);
  const int circle = Circle(7, 8, 1);
  // Picked at (7.5, 8), yet the hole lands on the centre (7, 8), as the list below shows.
  Pick(circle, 7.5, 8);  // a circle gives its centre
  Free(9, 9);            // a free point is no hole
  EXPECT_EQ(ui.beeps, 1);
  EXPECT_EQ(Holes(), (std::vector<std::pair<double, double>>{{0, 0}, {0, 0.01}, {5, 5}, {7, 8}}));
  EXPECT_EQ(drillHost.caption, "Hole 5 next");
}

TEST_F(DrillCommandTest, BackspaceTakesTheLastHoleBack) {
  StartConfirmed(kManualHole);
  Event(jv::kEventBackspace);  // nothing to take back
  Event(jv::kEventEnd);        // nothing to drill
  EXPECT_EQ(ui.beeps, 2);
  Snap(1, 1);
  Snap(2, 2);
  Event(jv::kEventBackspace);
  EXPECT_EQ(Holes(), (std::vector<std::pair<double, double>>{{1, 1}}));
  EXPECT_EQ(drillHost.caption, "Hole 3 next");  // the pane is left as it was
  // One hole is left after the backspace, so this one is the second and the rewritten caption says
  // 3 again.
  Snap(3, 3);
  EXPECT_EQ(drillHost.caption, "Hole 3 next");
  EXPECT_EQ(Holes(), (std::vector<std::pair<double, double>>{{1, 1}, {3, 3}}));
}

TEST_F(DrillCommandTest, EndWritesOneStageAndStartsOver) {
  // The origin is subtracted in the program but not in the stage's own points: the hole at (11,
  // 11) is written X10.0Y10.0, while StartX and StartY stay 11.
  jv::Cam().MachiningOrigin = {1, 1};
  drillHost.cycle = 0;
  StartConfirmed(kManualHole);
  Snap(11, 11);
  Snap(21, 11);
  Event(jv::kEventEnd);
  ASSERT_EQ(jv::Cam().Stages.size(), 1u);
  EXPECT_EQ(StageLines(),
            (std::vector<std::string>{"(DRILL-3.5)", "G90G00X10.0Y10.0", "M03S1000", "G00Z2.0", "G01Z-10.0F100",
                                      "G00Z5.0", "X20.0Y10.0", "G00Z2.0", "G01Z-10.0F100", "G00Z5.0", ""}));
  EXPECT_EQ(rows, (std::vector<std::string>{"DRILL-3.5 * 2 Z-10"}));
  const jv::tgCamStge& stage = jv::Cam().Stages[0];
  EXPECT_EQ(std::make_pair(stage.StartX, stage.StartY), std::make_pair(11.0, 11.0));
  EXPECT_EQ(std::make_pair(stage.EndX, stage.EndY), std::make_pair(21.0, 11.0));
  EXPECT_EQ(jv::Cam().EndZ, -10);
  EXPECT_EQ(stage.Moves.size(), 3u);  // circle, rapid, circle
  EXPECT_TRUE(jv::Cam().Holes.empty());
  EXPECT_EQ(drillHost.step, 1);  // started over: waits for the parameters
  // Opened once by the start and once more when the command began again after the stage.
  EXPECT_EQ(drillHost.panelOpened, 2);
  EXPECT_EQ(ui.beeps, 0);
}

TEST_F(DrillCommandTest, AutoHolesTourTheLikeCirclesOfTheArea) {
  jv::Cam().Stages.emplace_back();  // the tool stood elsewhere before ...
  jv::Cam().ToolPosition = {50, 50};
  // The picked circle is a candidate like the others. With its twin places merged, (10, 0) and
  // (30, 0) remain, and the nearer to the origin is drilled first, not the picked one.
  const int picked = Circle(30, 0, 2);
  Circle(10, 0, 2);
  Circle(10, 0, 2);   // the same hole twice: drilled once
  Circle(20, 0, 3);   // other radius
  Circle(-20, 0, 2);  // outside the area
  jv::Cam().AutoHoleArea = {0, 40, -5, 5};
  Start(kAutoHole);
  EXPECT_EQ(jv::Cam().ToolPosition.x, 50);
  Event(jv::kEventCamParameters);
  EXPECT_EQ(jv::Cam().ToolPosition.x, 0);  // ... and starts at the origin
  EXPECT_EQ(drillHost.hint, Hint(0xB022));
  EXPECT_EQ(form.input.PickMask, 0x14);
  // A snapped point names no circle to compare with, so it beeps and the command goes on waiting.
  Snap(1, 1);
  EXPECT_EQ(ui.beeps, 1);
  Pick(picked, 32, 0);
  ASSERT_EQ(jv::Cam().Stages.size(), 2u);
  EXPECT_EQ(StageLines(), (std::vector<std::string>{"(DRILL-3.5)", "G90G00X10.0Y0.0", "M03S1000",
                                                    "G00Z5.0", "G98G81R2.0Z-10.0F100", "X30.0Y0.0", "G80", ""}));
  EXPECT_EQ(rows, (std::vector<std::string>{"DRILL-3.5 * 2 Z-10"}));
  EXPECT_EQ(drillHost.step, 1);
}

TEST_F(DrillCommandTest, AutoHoleRightBesideTheOriginIsDrilledFirst) {
  jv::Cam().MachiningOrigin = {1, 2};
  const int picked = Circle(3, 2, 2);
  // The tour starts 0.005 beyond the origin in x and y, here (1.005, 2.005), so this hole is at
  // distance zero and must not be dropped as a duplicate of the start.
  Circle(1.005, 2.005, 2);  // where the tour starts
  StartConfirmed(kAutoHole);
  Pick(picked, 5, 2);
  ASSERT_EQ(jv::Cam().Stages.size(), 1u);
  EXPECT_EQ(StageLines()[1], "G90G00X0.005Y0.005");
  EXPECT_EQ(StageLines()[5], "X2.0Y0.0");
  EXPECT_EQ(rows, (std::vector<std::string>{"DRILL-3.5 * 2 Z-10"}));
}

TEST_F(DrillCommandTest, AutoHoleWithNothingInTheAreaStaysForAnotherPick) {
  // The picked circle gets no exemption from the area: x 30 lies beyond 10, which leaves no hole
  // at all.
  const int outside = Circle(30, 0, 2);
  jv::Cam().AutoHoleArea = {0, 10, 0, 10};
  StartConfirmed(kAutoHole);
  Pick(outside, 32, 0);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "none");
  EXPECT_TRUE(jv::Cam().Stages.empty());
  EXPECT_EQ(drillHost.step, 2);
}

TEST_F(DrillCommandTest, AreaFromTwoCornersInAnyOrder) {
  Start(kHoleArea);
  EXPECT_EQ(drillHost.hint, Hint(0xB031));
  // An answer is no corner, so it beeps and the first corner is still awaited.
  Event(jv::kEventYes);
  EXPECT_EQ(ui.beeps, 1);
  Snap(10, -5);
  EXPECT_EQ(drillHost.hint, Hint(0xB032));
  EXPECT_EQ(drillHost.step, 2);
  // Off by 0.00005 in x and y, which counts as no distance; accepting it would give an area of
  // practically no size.
  Free(10.00005, -5.00005);  // the same corner again
  EXPECT_EQ(ui.beeps, 2);
  EXPECT_EQ(drillHost.step, 2);
  Free(-20, 30);
  // A reference, not a copy: the checks at the end read the second area through it.
  const jv::HoleArea& a = jv::Cam().AutoHoleArea;
  EXPECT_EQ(a.XMin, -20);
  EXPECT_EQ(a.XMax, 10);
  EXPECT_EQ(a.YMin, -5);
  EXPECT_EQ(a.YMax, 30);
  EXPECT_EQ(drillHost.step, 1);  // ready for another area
  // A picked point and typed coordinates serve as corners too. The new area replaces the old one;
  // had it been merged, XMin would still be -20.
  const int point = PointAt(1, 2);
  Pick(point, 1, 2);
  TypedXY(3, 4);
  EXPECT_EQ(a.XMin, 1);
  EXPECT_EQ(a.YMax, 4);
}

}  // namespace
