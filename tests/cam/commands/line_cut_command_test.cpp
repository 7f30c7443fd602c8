// The line-cut command driven as input drives it: parameters confirmed, an
// element of a chain picked; the tool centre follows the chain, closed or
// open, and the command asks for the next chain.
#include "cam_fixture.h"

#include "platform/text/language_texts.h"

namespace {

constexpr int kLineCut = 0xB060;

class LineCutCommandTest : public cam_test::CamTest {
 public:
  LineCutCommandTest() {
    jv::ProgramTexts().SetLines({"(B049)passes", "(B064)Line Z"});
    // Tool 4, passes of 3 from 0 to -5, allowance 0.5 (not used on the path).
    jv::CamParameters& p = camHost.page.Params;
    p.Diameter = 4, p.S = 1000, p.ZF = 50, p.F = 200, p.IZ = 10, p.R = 2, p.BZ = 0, p.Q = 3, p.EZ = -5, p.FA = 0.5;
    camHost.page.ToolHeader.clear();
    camHost.page.ToolFooter.clear();
  }
  // The rectangle (0, 0)-(20, 10), or its three first sides, with the
  // bottom edge picked from inside.
  void PickRectangle(bool closed) {
    const int bottom = Line(0, 0, 20, 0);
    Line(20, 0, 20, 10);
    Line(20, 10, 0, 10);
    if (closed) Line(0, 10, 0, 0);
    Start(kLineCut);
    Event(jv::kEventCamParameters);
    Pick(bottom, 10, 1);
  }
  const std::vector<std::string>& StageLines() const { return jv::Cam().Stages.back().Lines; }
};

TEST_F(LineCutCommandTest, StartKeepsTheToolWhereTheLastStageEndedUntilTheParameters) {
  jv::Cam().Stages.emplace_back();
  jv::Cam().ToolPosition = {7, 7};
  camHost.repeat = 1.0;
  Start(kLineCut);
  EXPECT_EQ(camHost.hint, Hint(0xB061));
  EXPECT_EQ(camHost.panelOpened, 1);
  EXPECT_FALSE(camHost.repeat.has_value());
  EXPECT_EQ(form.input.PickMask, 0);
  EXPECT_EQ(jv::Cam().ToolPosition.x, 7);
  Event(jv::kEventYes);  // only the confirmation goes on
  EXPECT_EQ(ui.beeps, 1);
  EXPECT_EQ(camHost.step, 1);
  Event(jv::kEventCamParameters);
  EXPECT_EQ(jv::Cam().ToolPosition.x, 0);
  EXPECT_EQ(jv::Cam().ToolPosition.y, 0);
  EXPECT_EQ(camHost.hint, Hint(0xB062));
  EXPECT_EQ(form.input.PickMask, 0x0A);
  EXPECT_EQ(form.input.InputFlags, 0);
}

TEST_F(LineCutCommandTest, ClosedChainIsCutAgainFromItsStartWithoutLifting) {
  PickRectangle(true);
  ASSERT_EQ(jv::Cam().Stages.size(), 1u);
  const std::vector<std::string> sides = {"X20.0Y0.0F200", "X20.0Y10.0", "X0.0Y10.0", "X0.0Y0.0"};
  std::vector<std::string> expected = {"(MILL-4)", "G90G00X0.0Y0.0", "M03S1000", "G00Z2.0", "G01Z-3.0F50"};
  expected.insert(expected.end(), sides.begin(), sides.end());
  expected.push_back("G01Z-5.0F50");
  expected.insert(expected.end(), sides.begin(), sides.end());
  expected.insert(expected.end(), {"G00Z10.0", ""});
  EXPECT_EQ(StageLines(), expected);
  const jv::tgCamStge& stage = jv::Cam().Stages[0];
  EXPECT_EQ(stage.StartX, 0);
  EXPECT_EQ(stage.StartY, 0);
  EXPECT_EQ(stage.EndX, 0);
  EXPECT_EQ(stage.EndY, 0);
  EXPECT_EQ(rows.back(), "Line Z-5");
  EXPECT_EQ(camHost.hint, Hint(0xB062));
  EXPECT_EQ(camHost.step, 3);
  EXPECT_EQ(form.input.PickMask, 0x0A);
}

TEST_F(LineCutCommandTest, OpenChainGoesUpAndBackToItsStartBetweenPasses) {
  PickRectangle(false);
  ASSERT_EQ(jv::Cam().Stages.size(), 1u);
  EXPECT_EQ(StageLines(), (std::vector<std::string>{"(MILL-4)", "G90G00X0.0Y0.0", "M03S1000", "G00Z2.0",
                                                    "G01Z-3.0F50", "X20.0Y0.0F200", "X20.0Y10.0", "X0.0Y10.0",
                                                    "G00Z10.0", "X0.0Y0.0", "G00Z2.0",
                                                    "G01Z-5.0F50", "X20.0Y0.0F200", "X20.0Y10.0", "X0.0Y10.0",
                                                    "G00Z10.0", ""}));
  EXPECT_EQ(jv::Cam().ToolPosition.x, 0);
  EXPECT_EQ(jv::Cam().ToolPosition.y, 10);
  EXPECT_EQ(jv::Cam().Stages[0].EndY, 10);
  EXPECT_EQ(camHost.hint, Hint(0xB062));
}

TEST_F(LineCutCommandTest, AbandonedChoiceAsksForAnElementAndListsNothing) {
  // A branch where the bottom edge meets two lines: the choice waits.
  const int bottom = Line(0, 0, 20, 0);
  Line(20, 0, 20, 10);
  Line(20, 0, 30, -5);
  Start(kLineCut);
  Event(jv::kEventCamParameters);
  Pick(bottom, 10, 1);
  ASSERT_EQ(camHost.step, 4);
  form.FormKeyDown(Qt::Key_End, Qt::NoModifier);
  EXPECT_TRUE(jv::Cam().Stages.empty());
  EXPECT_TRUE(rows.empty());
  EXPECT_EQ(camHost.hint, Hint(0xB062));
  EXPECT_EQ(camHost.step, 3);
  Event(jv::kEventYes);  // not an element: refused
  EXPECT_EQ(ui.beeps, 1);
  EXPECT_EQ(camHost.step, 3);
}

}  // namespace
