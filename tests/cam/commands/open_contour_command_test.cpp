// The open-contour command driven as input drives it: an L-shaped chain
// picked on its inner side, milled from a start point to an end point, in
// either direction; a closed chain is refused.
#include "cam_fixture.h"

#include "platform/text/language_texts.h"

namespace {

// Runs an open contour from confirmed parameters to the finished stage and reads back its NC
// lines, hints and steps. The order of input matters: parameters, then an element (step 3), then
// the start point (step 5) and the end point, after which the command waits at step 3 again. The
// fixture fills the CAM page before the command starts, so the expected lines follow from those
// values.
constexpr int kOpenContour = 0xB050;

class OpenContourCommandTest : public cam_test::CamTest {
 public:
  OpenContourCommandTest() {
    jv::ProgramTexts().SetLines({"(B049)passes", "(B053)closed", "(B057)Open Z"});
    // Tool 4, passes of 5 from 0 to -3 (one pass), no allowance.
    jv::CamParameters& p = camHost.page.Params;
    // The first step of 5 would land on Z-5, below the end, so it is cut to Z-3. In the expected
    // lines R gives G00Z2.0, ZF the F50 of the plunge, F the F200 of the first path move and IZ
    // the lift to Z10.0.
    p.Diameter = 4, p.S = 1000, p.ZF = 50, p.F = 200, p.IZ = 10, p.R = 2, p.BZ = 0, p.Q = 5, p.EZ = -3;
    camHost.page.ToolHeader.clear();
    camHost.page.ToolFooter.clear();
  }
  // The L (0, 0)-(10, 0)-(10, 10), its bottom edge picked from inside.
  void PickL() {
    const int bottom = Line(0, 0, 10, 0);
    Line(10, 0, 10, 10);
    Start(kOpenContour);
    Event(jv::kEventCamParameters);
    Pick(bottom, 5, 1);
  }
  std::string LastMessage() const { return ui.messages.empty() ? std::string() : ui.messages.back().text; }
  // Needs at least one stage, since back() on an empty list is undefined; the tests assert the
  // stage count first.
  const std::vector<std::string>& StageLines() const { return jv::Cam().Stages.back().Lines; }
};

TEST_F(OpenContourCommandTest, StartAsksForParametersThenAnElement) {
  camHost.repeat = 1.0;
  Start(kOpenContour);
  EXPECT_EQ(camHost.hint, Hint(0xB051));
  EXPECT_EQ(camHost.panelOpened, 1);
  EXPECT_FALSE(camHost.repeat.has_value());
  Event(jv::kEventYes);
  EXPECT_EQ(ui.beeps, 1);
  // Set after Start, so a tool at x 3 shows that the origin is read when the parameters are
  // confirmed.
  jv::Cam().MachiningOrigin = {3, 4};
  Event(jv::kEventCamParameters);
  EXPECT_EQ(jv::Cam().ToolPosition.x, 3);
  EXPECT_EQ(camHost.hint, Hint(0xB052));
  EXPECT_EQ(form.input.PickMask, 0x0A);
}

TEST_F(OpenContourCommandTest, PathRunsFromTheStartPointInsideTheL) {
  PickL();
  EXPECT_EQ(camHost.hint, Hint(0xB055));
  EXPECT_EQ(camHost.step, 5);
  Snap(-5, 2);
  EXPECT_EQ(camHost.hint, Hint(0xB056));
  Snap(8, 15);
  ASSERT_EQ(jv::Cam().Stages.size(), 1u);
  // Offset 2 to the inside: (0, 2) to (8, 2) to (8, 10).
  EXPECT_EQ(StageLines(), (std::vector<std::string>{"(MILL-4)", "G90G00X-5.0Y2.0", "M03S1000", "G00Z2.0",
                                                    "G01Z-3.0F50", "X0.0Y2.0F200", "X8.0Y2.0", "X8.0Y10.0",
                                                    "G01X8.0Y15.0", "G00Z10.0", ""}));
  EXPECT_EQ(jv::Cam().ToolPosition.x, 8);
  EXPECT_EQ(jv::Cam().ToolPosition.y, 15);
  EXPECT_EQ(jv::Cam().Stages[0].StartX, -5);
  EXPECT_EQ(jv::Cam().Stages[0].EndY, 15);
  EXPECT_EQ(camHost.step, 3);
  EXPECT_EQ(camHost.hint, Hint(0xB052));
}

TEST_F(OpenContourCommandTest, StartNearTheLastElementReversesThePath) {
  PickL();
  // The same two points as in the test above, in the other order: the path now runs from (8, 10)
  // to (0, 2), still offset to the inside.
  Snap(8, 15);
  Snap(-5, 2);
  ASSERT_EQ(jv::Cam().Stages.size(), 1u);
  EXPECT_EQ(StageLines(), (std::vector<std::string>{"(MILL-4)", "G90G00X8.0Y15.0", "M03S1000", "G00Z2.0",
                                                    "G01Z-3.0F50", "X8.0Y10.0F200", "X8.0Y2.0", "X0.0Y2.0",
                                                    "G01X-5.0Y2.0", "G00Z10.0", ""}));
}

TEST_F(OpenContourCommandTest, ClosedChainIsRefused) {
  const int bottom = Line(0, 0, 10, 0);
  Line(10, 0, 10, 10);
  Line(10, 10, 0, 10);
  Line(0, 10, 0, 0);
  Start(kOpenContour);
  Event(jv::kEventCamParameters);
  Pick(bottom, 5, 1);
  EXPECT_EQ(LastMessage(), "closed");
  // The refusal leaves the command waiting for another element, not for a start point.
  EXPECT_EQ(camHost.step, 3);
  EXPECT_TRUE(jv::Cam().Stages.empty());
}

}  // namespace
