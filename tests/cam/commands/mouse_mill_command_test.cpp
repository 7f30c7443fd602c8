// The mouse-mill command driven as input drives it: points clicked, one of
// them with Alt held, taken back with Backspace and milled with End; the
// rubber bands that follow the cursor; refused inputs.
#include <QCoreApplication>
#include <QMouseEvent>

#include "cam_fixture.h"

#include "platform/text/language_texts.h"
#include "core/interaction/rubber_band.h"
#include "platform/text/cp932.h"

namespace {

constexpr int kMouseMill = 0xB070;

class MouseMillCommandTest : public cam_test::CamTest {
 public:
  MouseMillCommandTest() {
    jv::ProgramTexts().SetLines({"(B049)passes", "(B072)Point ", "(B073): click"});
    // Tool 4, passes of 3 from 0 to -5.
    jv::CamParameters& p = camHost.page.Params;
    p.Diameter = 4, p.S = 1000, p.ZF = 50, p.F = 200, p.IZ = 10, p.R = 2, p.BZ = 0, p.Q = 3, p.EZ = -5, p.FA = 0.5;
    camHost.page.ToolHeader.clear();
    camHost.page.ToolFooter.clear();
  }
  void StartConfirmed() {
    Start(kMouseMill);
    Event(jv::kEventCamParameters);
  }
  // The keys held as the window learns them: with the next mouse move.
  void Hold(Qt::KeyboardModifiers keys) {
    const QPointF at(++moves_, 1);
    QMouseEvent move(QEvent::MouseMove, at, form.mapToGlobal(at), Qt::NoButton, Qt::NoButton, keys);
    QCoreApplication::sendEvent(&form, &move);
  }
  void AltSnap(double x, double y) {
    Hold(Qt::AltModifier);
    Snap(x, y);
    Hold(Qt::NoModifier);
  }
  int Preview() const { return form.input.PreviewKind; }

 private:
  int moves_ = 0;
};

TEST_F(MouseMillCommandTest, ClickedPathIsMilledInPassesWithItsRapidLeg) {
  jv::Cam().Stages.emplace_back();  // a stage from before keeps the tool where it ended
  jv::Cam().ToolPosition = {7, 7};
  Start(kMouseMill);
  EXPECT_EQ(camHost.hint, Hint(0xB071));
  EXPECT_EQ(camHost.panelOpened, 1);
  EXPECT_EQ(jv::Cam().ToolPosition.x, 7);
  Event(jv::kEventCamParameters);
  EXPECT_EQ(jv::Cam().ToolPosition.x, 7);  // not even here
  EXPECT_EQ(camHost.caption, "Point 1: click");
  EXPECT_EQ(form.input.PickMask, 0x203F);
  EXPECT_EQ(form.input.InputFlags, 0x11);
  EXPECT_EQ(Preview(), jv::kPreviewToolCircle);
  Snap(0, 0);
  EXPECT_EQ(Preview(), jv::kPreviewToolOutline);
  Snap(10, 0);
  AltSnap(10, 10);
  Snap(0, 10);
  EXPECT_EQ(camHost.caption, "Point 5: click");
  Event(jv::kEventEnd);

  ASSERT_EQ(jv::Cam().Stages.size(), 2u);
  const std::vector<std::string> pass = {"G00Z2.0", "G01Z-3.0F50", "X10.0Y0.0F200", "G00X10.0Y10.0",
                                         "G01X0.0Y10.0"};
  std::vector<std::string> expected = {"(MILL-4)", "G90G00X0.0Y0.0", "M03S1000"};
  expected.insert(expected.end(), pass.begin(), pass.end());
  expected.insert(expected.end(), {"G00Z10.0", "X0.0Y0.0"});
  expected.insert(expected.end(), pass.begin(), pass.end());
  expected[expected.size() - 4] = "G01Z-5.0F50";
  expected.insert(expected.end(), {"G00Z10.0", ""});
  EXPECT_EQ(jv::Cam().Stages[1].Lines, expected);
  EXPECT_EQ(rows, std::vector<std::string>{jv::Cp932Literal("マウスミル Z-5")});
  EXPECT_EQ(jv::Cam().Stages[1].StartX, 0);
  EXPECT_EQ(jv::Cam().Stages[1].EndY, 10);
  EXPECT_EQ(jv::Cam().ToolPosition.y, 10);
  // The path is gone and the command has started over.
  EXPECT_TRUE(jv::Cam().Holes.empty());
  EXPECT_EQ(camHost.hint, Hint(0xB071));
  EXPECT_EQ(camHost.step, 1);
  EXPECT_EQ(Preview(), jv::kPreviewNone);
}

TEST_F(MouseMillCommandTest, PicksTypedPointsAndRefusals) {
  StartConfirmed();
  Event(jv::kEventEnd);  // nothing to mill
  Event(jv::kEventBackspace);  // nothing to take back
  EXPECT_EQ(ui.beeps, 2);
  const int point = PointAt(3, 4);
  Pick(point, 3.2, 4.1);  // the element's point
  ASSERT_EQ(jv::Cam().Holes.size(), 1u);
  EXPECT_EQ(jv::Cam().Holes[0].x, 3);
  EXPECT_EQ(form.input.CurrentPoint.x, 3);
  TypedXY(3.0099, 4);  // too close to the last point
  EXPECT_EQ(ui.beeps, 3);
  EXPECT_EQ(jv::Cam().Holes.size(), 1u);
  TypedXY(3.02, 4);
  EXPECT_EQ(jv::Cam().Holes.size(), 2u);
  EXPECT_EQ(jv::Cam().Holes[1].Flag, 0);
  Event(jv::kEventYes);
  EXPECT_EQ(ui.beeps, 4);
  EXPECT_EQ(camHost.step, 3);
}

TEST_F(MouseMillCommandTest, BackspaceTakesPointsBackDownToTheToolCircle) {
  StartConfirmed();
  Snap(0, 0);
  Snap(10, 0);
  AltSnap(10, 10);
  EXPECT_EQ(jv::Cam().Holes[2].Flag, 1);
  Event(jv::kEventBackspace);
  EXPECT_EQ(jv::Cam().Holes.size(), 2u);
  EXPECT_EQ(Preview(), jv::kPreviewToolOutline);
  EXPECT_EQ(camHost.caption, "Point 3: click");
  Event(jv::kEventBackspace);
  EXPECT_EQ(Preview(), jv::kPreviewToolOutline);
  form.input.CurrentPoint = {5, 5};
  Event(jv::kEventBackspace);
  EXPECT_TRUE(jv::Cam().Holes.empty());
  EXPECT_EQ(Preview(), jv::kPreviewToolCircle);
  EXPECT_EQ(camHost.caption, "Point 1: click");
  Event(jv::kEventBackspace);
  EXPECT_EQ(ui.beeps, 1);
  Snap(1, 1);  // a new first point
  EXPECT_EQ(jv::Cam().Holes.size(), 1u);
  Event(jv::kEventEnd);  // one point: only the plunges
  ASSERT_EQ(jv::Cam().Stages.size(), 1u);
  EXPECT_EQ(jv::Cam().Stages[0].Lines[4], "G01Z-3.0F50");
  EXPECT_EQ(jv::Cam().Stages[0].Lines[5], "G00Z10.0");
}

}  // namespace
