// Box zoom, attribute pick and local origin, started by their buttons in
// the real main window while another command runs.
#include <QLabel>
#include <QToolButton>
#include <string>

#include "core/interaction/rubber_band.h"
#include "core/model/element_constructors.h"
#include "edit_window_fixture.h"

namespace {

// Drives the real main window: buttons are clicked as a user would, and points and picks are sent
// to the drawing form as events. Each test starts a temporary command over a running one and
// checks that the first is resumed where it stood.
class TemporaryTest : public EditWindowTest {
 protected:
  void SetUp() override {
    EditWindowTest::SetUp();
    // The numbers name the prompt texts to load. A prompt then reads as T and its hex number, so
    // 0xA20 shows as T0A20.
    StartWindows({0xA00, 0xA20, 0xA21, 0x2001, 0x2002});
  }
  void Click(const char* name) { main_->CommandButton(QString::fromLatin1(name))->click(); }
  QToolButton* Button(const char* name) { return main_->CommandButton(QString::fromLatin1(name)); }
  // Point and picked element are set before the event, because the command reads them from the
  // form's input. The default -1 stands for no element.
  void Send(int event, double x, double y, int picked = -1) {
    DrawForm->input.CurrentPoint = {x, y};
    DrawForm->input.PickedElement = picked;
    DrawForm->ExecuteCommand(event);
  }
  // The world point whose screen position, biased by one half as the
  // window rounds it, is (px, py).
  jv::DPoint WorldAt(int px, int py) {
    // Averaging the world points of two neighbouring pixels lands half a pixel short: for 100 it
    // is the place of 99.5, which the added half brings back to 100.
    const jv::DPoint a = DrawForm->view.ScreenToWorld(px - 1, py - 1), b = DrawForm->view.ScreenToWorld(px, py);
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
  }
  void FreeAt(int px, int py) {
    const jv::DPoint w = WorldAt(px, py);
    Send(jv::kEventFreePoint, w.x, w.y);
  }
};

TEST_F(TemporaryTest, BoxZoomInsideTheLineCommandThenTheLineCompletes) {
  // A fixed size, scale 1 and no offset make the zoom numbers below exact.
  DrawForm->view.Resize(1000, 800);
  DrawForm->view.ViewScale = 1;
  DrawForm->view.ViewOffset = {0, 0};
  Click("Line00Button");
  Send(jv::kEventSnappedPoint, 10, 10);
  ASSERT_EQ(main_->CommandStep, 2);
  // Prompt and preview are kept here to check that the line command gets both back after the zoom.
  const QString prompt = main_->MessageStat->text();
  const int band = DrawForm->input.PreviewKind;
  ASSERT_NE(band, 0);

  Click("BoxZoomButton");
  EXPECT_EQ(main_->CommandNo, -1);
  EXPECT_EQ(main_->MessageStat->text(), "T0A20");
  EXPECT_EQ(DrawForm->input.PickMask, jv::kPickFreePoint);
  Send(jv::kEventSnappedPoint, 1, 1);
  EXPECT_EQ(ui_.beeps, 1) << "only a free point is a corner";
  FreeAt(100, 100);
  EXPECT_EQ(main_->CommandStep, 2);
  EXPECT_EQ(main_->MessageStat->text(), "T0A21");
  EXPECT_EQ(DrawForm->input.PreviewKind, jv::kPreviewZoomBox);
  const jv::DPoint aimed = WorldAt(200, 150);
  // The first corner is (100, 100), so (100, 300) has no width and (250, 100) no height. Each
  // beeps and keeps the first corner; with the earlier beep that makes three.
  for (auto [px, py] : {std::pair{100, 300}, std::pair{250, 100}}) {
    FreeAt(px, py);
    EXPECT_EQ(main_->CommandStep, 2) << "a box without width or height";
  }
  EXPECT_EQ(ui_.beeps, 3);
  const int views = DrawForm->viewHistory.UndoCount();
  FreeAt(300, 200);
  // The box is 200 by 100 in a view of 1000 by 800, so the width allows 5 and the height 8. The
  // smaller is taken so that the whole box fits.
  EXPECT_DOUBLE_EQ(DrawForm->view.ViewScale, 5);
  EXPECT_EQ(DrawForm->viewHistory.UndoCount(), views + 1);
  const jv::DPoint centre = DrawForm->view.WorldToScreenRounded(aimed.x, aimed.y);
  // Within the half pixel the scale keeps fixed, five times enlarged.
  EXPECT_NEAR(centre.x, 500, 2.5);
  EXPECT_NEAR(centre.y, 400, 2.5);

  // Back in the line command at its second point.
  EXPECT_EQ(main_->CommandNo, 2000);
  EXPECT_EQ(main_->CommandStep, 2);
  EXPECT_EQ(main_->MessageStat->text(), prompt);
  EXPECT_EQ(DrawForm->input.PreviewKind, band);
  EXPECT_FALSE(Button("BoxZoomButton")->isChecked());
  Send(jv::kEventSnappedPoint, 30, 10);
  ASSERT_EQ(d().Elements.size(), 1u);
  // The first point (10, 10), given before the zoom, is still the start of the line.
  EXPECT_EQ(E(0).R(0), 10);
  EXPECT_EQ(E(0).R(2), 30);
}

TEST_F(TemporaryTest, AttributePickTakesThePen) {
  const int line = jv::AddLineElement(d(), 5, 2, 3, 0, 0, 10, 0);
  const int note = jv::AddTextElement(d(), {}, 4, 0, 20, 0, 5, "N", "", 0);
  const int small = jv::AddTextElement(d(), {}, 4, 0, 30, 0, 3.2, "S", "", 0);
  // A size unlike that of either note, so that a change or the lack of one can be seen.
  Button("TextSizeButton")->setText("2.5");
  Click("Line00Button");

  Click("SpoideButton");
  EXPECT_EQ(main_->MessageStat->text(), "T0A00");
  EXPECT_EQ(DrawForm->input.PickMask, 0x8FFF);
  Send(jv::kEventSnappedPoint, 0, 0);
  EXPECT_EQ(ui_.beeps, 1) << "only a picked element";
  Send(jv::kEventPickedElement, 5, 0, line);
  EXPECT_EQ(main_->PenLineType, 2);
  EXPECT_EQ(main_->PenLineWidth, 3);
  EXPECT_EQ(main_->PenColor, 5);
  EXPECT_EQ(TMainForm::ImageIndexOf(Button("LineTypeButton")), 2);
  // Button images do not share the pen's numbers: type 2 shows image 2, width 3 shows image 2 and
  // colour 5 shows image 6.
  EXPECT_EQ(TMainForm::ImageIndexOf(Button("DotButton")), 2);
  EXPECT_EQ(TMainForm::ImageIndexOf(Button("ColorButton")), 6);
  EXPECT_EQ(Button("TextSizeButton")->text(), "2.5") << "a line has no size";
  EXPECT_EQ(main_->CommandNo, 2000);
  EXPECT_FALSE(Button("SpoideButton")->isChecked());

  // Sizes are shown without needless decimals, 5 and not 5.0.
  for (auto [element, caption] : {std::pair{note, "5"}, std::pair{small, "3.2"}}) {
    Click("SpoideButton");
    Send(jv::kEventPickedElement, 0, 0, element);
    EXPECT_EQ(Button("TextSizeButton")->text(), caption);
    EXPECT_EQ(main_->PenColor, 4);
    // The 3 is left from the line picked before.
    EXPECT_EQ(main_->PenLineWidth, 3) << "a note's width 0 is no pen width";
  }
}

TEST_F(TemporaryTest, LocalOriginIsSetAnywhereButTheOrigin) {
  Click("Line00Button");
  int marks = 0;
  QToolButton* origin = Button("OriginButton");
  main_->OriginButtonClick();
  EXPECT_EQ(main_->CommandNo, -5);
  EXPECT_EQ(main_->MessageStat->text(), "T0A00");
  // Picking the drawing's own origin sets no local one. The command still ends, its button comes
  // up and the line command resumes.
  Send(jv::kEventSnappedPoint, 0, 0);
  EXPECT_FALSE(DrawForm->input.LocalOrigin.set);
  EXPECT_FALSE(origin->isChecked());
  EXPECT_EQ(main_->CommandNo, 2000);

  main_->OriginButtonClick();
  // One coordinate off zero is enough, even by 0.001.
  Send(jv::kEventSnappedPoint, 0, 0.001);
  EXPECT_TRUE(DrawForm->input.LocalOrigin.set);
  EXPECT_EQ(DrawForm->input.LocalOrigin.y, 0.001);
  EXPECT_TRUE(origin->isChecked());
  EXPECT_EQ(main_->CommandNo, 2000);

  // Hooked in only now, the counter sees just the single call made when the origin is cleared.
  DrawForm->hooks.DrawLocalOrigin = [&] { ++marks; };
  main_->OriginButtonClick();
  EXPECT_FALSE(DrawForm->input.LocalOrigin.set);
  EXPECT_FALSE(origin->isChecked());
  EXPECT_EQ(marks, 1);
  EXPECT_EQ(main_->CommandNo, 2000) << "clearing starts no command";
}

// Left without a point, the local origin command leaves its button up.
TEST_F(TemporaryTest, LocalOriginLeftByEscapeOrAnotherCommandReleasesItsButton) {
  Click("Line00Button");
  main_->OriginButtonClick();
  EXPECT_TRUE(Button("OriginButton")->isChecked());
  // Escape ends the temporary command alone, so the line command underneath is back.
  DrawForm->FormKeyDown(Qt::Key_Escape, Qt::NoModifier);
  EXPECT_EQ(main_->CommandNo, 2000);
  EXPECT_FALSE(Button("OriginButton")->isChecked());

  main_->OriginButtonClick();
  // A new drawing command replaces both the temporary command and the line command waiting under
  // it.
  Click("Circle00Button");
  EXPECT_EQ(main_->CommandNo, 3000);
  EXPECT_FALSE(Button("OriginButton")->isChecked());
}

}  // namespace
