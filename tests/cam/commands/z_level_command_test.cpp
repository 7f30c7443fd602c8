// The Z-level command driven as input drives it: parameters, a contour
// element, the approach point, the chained contour, then the wall profile;
// refused points, chains and profiles, and a contour too small for the tool.
#include "cam_fixture.h"

#include <numbers>

#include "platform/text/language_texts.h"
#include "core/contours/contour_offset.h"
#include "platform/text/cp932.h"

namespace {

constexpr int kZLevel = 0xB110;

class ZLevelCommandTest : public cam_test::CamTest {
 public:
  ZLevelCommandTest() {
    jv::ProgramTexts().SetLines({"(B114)bad point", "(B115)open", "(B116)short", "(B118)flat", "(B119)over 90",
                                 "(B11A)quadrants", "(B11B)ZL Z"});
    // Tool 4, levels 4 apart; start and end Z are not used.
    jv::CamParameters& p = camHost.page.Params;
    p.Diameter = 4, p.S = 1000, p.ZF = 50, p.F = 200, p.IZ = 10, p.R = 2, p.BZ = 0, p.Q = 4, p.EZ = -1;
    camHost.page.ToolHeader.clear();
    camHost.page.ToolFooter.clear();
  }
  // A square with its corner at the origin, its bottom edge picked.
  int Square(double side) {
    const int bottom = Line(0, 0, side, 0);
    Line(side, 0, side, side);
    Line(side, side, 0, side);
    Line(0, side, 0, 0);
    return bottom;
  }
  void ConfirmAndPick(int element) {
    Start(kZLevel);
    Event(jv::kEventCamParameters);
    Pick(element, 10, 0);
  }
  std::string LastMessage() const { return ui.messages.empty() ? std::string() : ui.messages.back().text; }
};

TEST_F(ZLevelCommandTest, ProfileGivesTheLevelsOfOneStage) {
  const int bottom = Square(20);
  const int flat = Line(50, 20, 60, 20);
  const int profile = Line(50, 0, 53, -10);
  camHost.repeat = 1.0;
  Start(kZLevel);
  EXPECT_EQ(camHost.hint, Hint(0xB111));
  EXPECT_EQ(camHost.panelOpened, 1);
  EXPECT_FALSE(camHost.repeat.has_value());
  Event(jv::kEventYes);
  EXPECT_EQ(ui.beeps, 1);
  Event(jv::kEventCamParameters);
  EXPECT_EQ(camHost.hint, Hint(0xB112));
  EXPECT_EQ(form.input.PickMask, 0x0A);
  EXPECT_EQ(camHost.step, 2);
  Pick(bottom, 10, 0);
  EXPECT_EQ(camHost.hint, Hint(0xB113));
  EXPECT_EQ(form.input.InputFlags, 0x11);
  Snap(10, -10);
  EXPECT_EQ(camHost.hint, Hint(0xB117));
  EXPECT_EQ(camHost.step, 5);
  Snap(0, 0);  // a point is not a profile
  EXPECT_EQ(ui.beeps, 2);
  Pick(flat, 55, 20);
  EXPECT_EQ(LastMessage(), "flat");
  EXPECT_EQ(camHost.step, 5);
  EXPECT_TRUE(jv::Cam().Stages.empty());
  Pick(profile, 51, -3);

  ASSERT_EQ(jv::Cam().Stages.size(), 1u);
  const std::vector<std::string>& lines = jv::Cam().Stages[0].Lines;
  std::vector<std::string> starts;
  for (const std::string& l : lines)
    if (l.rfind("X10.0Y", 0) == 0 && l.find('F') != std::string::npos) starts.push_back(l);
  // Below the square the tool stands 2 + 1.2, 2.4 and 3 away.
  EXPECT_EQ(starts, (std::vector<std::string>{"X10.0Y-3.2F200", "X10.0Y-4.4F200", "X10.0Y-5.0F200"}));
  EXPECT_EQ(lines[4], "G01Z-4.0F50");
  EXPECT_EQ(rows, std::vector<std::string>{"ZL Z-10"});
  EXPECT_EQ(jv::Cam().Stages[0].StartX, 10);
  EXPECT_EQ(jv::Cam().Stages[0].EndY, -10);
  EXPECT_EQ(camHost.hint, Hint(0xB111));  // started over
  EXPECT_EQ(camHost.step, 1);
}

TEST_F(ZLevelCommandTest, RefusedPointsAndChainsAskForAnotherElement) {
  const int bottom = Square(20);
  const int loose = Line(40, 0, 50, 0);
  ConfirmAndPick(bottom);
  Snap(30, -10);  // beside the edge's span
  EXPECT_EQ(LastMessage(), "bad point");
  EXPECT_EQ(camHost.hint, Hint(0xB112));
  EXPECT_EQ(camHost.step, 2);
  Pick(bottom, 10, 0);
  Snap(10, -0.5);  // 0.5 from where the contour starts: below 0.2 x 4
  EXPECT_EQ(LastMessage(), "short");
  EXPECT_EQ(camHost.step, 2);
  Pick(loose, 45, 0);
  Snap(45, -10);
  EXPECT_EQ(LastMessage(), "open");
  EXPECT_EQ(camHost.step, 2);
  EXPECT_TRUE(jv::Cam().Stages.empty());
}

TEST_F(ZLevelCommandTest, ArcProfilesOverAQuarterOrAcrossQuadrantsAreRefused) {
  const int bottom = Square(20);
  const int half = Arc(50, 0, 5, 0, std::numbers::pi);
  const int top = Arc(50, 20, 5, std::numbers::pi / 4, 3 * std::numbers::pi / 4);
  ConfirmAndPick(bottom);
  Snap(10, -10);
  Pick(half, 55, 1);
  EXPECT_EQ(LastMessage(), "over 90");
  Pick(top, 50, 25);
  EXPECT_EQ(LastMessage(), "quadrants");
  EXPECT_EQ(camHost.step, 5);
  EXPECT_TRUE(jv::Cam().Stages.empty());
  EXPECT_TRUE(rows.empty());
}

TEST_F(ZLevelCommandTest, ContourTooSmallForTheToolLeavesNoStage) {
  // A circle of radius 1, drawn as two half arcs, milled from its centre:
  // the tool radius 2 does not fit.
  const int upper = Arc(0, 0, 1, 0, std::numbers::pi);
  Arc(0, 0, 1, std::numbers::pi, 2 * std::numbers::pi);
  const int profile = Line(50, 0, 53, -10);
  jv::Cam().Stages.emplace_back();  // the tool stands where a stage ended
  jv::Cam().ToolPosition = {7, 7};
  Start(kZLevel);
  Event(jv::kEventCamParameters);
  jv::Cam().ToolPosition = {7, 7};
  Pick(upper, 0, 1);
  Snap(0, 0);
  ASSERT_EQ(camHost.step, 5);
  Pick(profile, 51, -3);
  EXPECT_EQ(jv::Cam().Stages.size(), 1u);
  EXPECT_TRUE(rows.empty());
  ASSERT_EQ(ui.messages.size(), 1u);  // the offset's own message only
  EXPECT_EQ(ui.messages[0].text, jv::Cp932Literal(jv::kOffsetTooNarrowText));
  EXPECT_EQ(jv::Cam().ToolPosition.x, 7);
  EXPECT_EQ(camHost.step, 1);
}

TEST_F(ZLevelCommandTest, SquareTooNarrowForTheToolLeavesNoStage) {
  // Milled from its centre, a square of side 3 collapses under the tool
  // radius 2.
  const int bottom = Square(3);
  const int profile = Line(50, 0, 53, -10);
  Start(kZLevel);
  Event(jv::kEventCamParameters);
  Pick(bottom, 1.5, 0);
  Snap(1.5, 1.5);
  ASSERT_EQ(camHost.step, 5);
  Pick(profile, 51, -3);
  EXPECT_TRUE(jv::Cam().Stages.empty());
  EXPECT_TRUE(rows.empty());
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, jv::Cp932Literal(jv::kOffsetTooNarrowText));
  EXPECT_EQ(camHost.step, 1);
}

TEST_F(ZLevelCommandTest, ContourThatCannotFollowTheWallEndsAfterTheLastLevelCut) {
  // Radius 4.8 from inside: 2, then 3.2 and 4.4 fit, 5 does not.
  const int upper = Arc(0, 0, 4.8, 0, std::numbers::pi);
  Arc(0, 0, 4.8, std::numbers::pi, 2 * std::numbers::pi);
  const int profile = Line(50, 0, 53, -10);
  Start(kZLevel);
  Event(jv::kEventCamParameters);
  Pick(upper, 0, 4.8);
  Snap(0, 0);
  Pick(profile, 51, -3);
  ASSERT_EQ(jv::Cam().Stages.size(), 1u);
  const std::vector<std::string>& lines = jv::Cam().Stages[0].Lines;
  std::vector<std::string> levels;
  for (const std::string& l : lines)
    if (l.rfind("G01Z", 0) == 0) levels.push_back(l);
  EXPECT_EQ(levels, (std::vector<std::string>{"G01Z-4.0F50", "G01Z-8.0F50"}));
  EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
            (std::vector<std::string>{"G01X0.0Y0.0", "G00Z10.0", ""}));
  EXPECT_EQ(rows, std::vector<std::string>{"ZL Z-8"});
}

}  // namespace
