// The contour offset commands reached the way the program reaches them: the
// drawing window's dispatcher with the two command rows, the main window's
// step, pen, repeat value and remembered distance behind its host interface.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/contours/contour_fixtures.h"
#include "core/model/pages_layers.h"
#include "core/model/undo_history.h"
#include "core/window/command_host.h"
#include "core/window/draw_form.h"
#include "platform/ui/recording_ui_services.h"
#include "qt_test_application.h"

namespace {

using namespace jv;

// Stands behind the host pointer as the main window. The overrides read and write plain public
// fields, so a test can set up the command number or pen beforehand and read back the step, the
// offered value and the remembered distance afterwards.
class MainWindowDouble : public jv::CommandHost {
 public:
  int32_t command = 8130;
  int32_t step = 0;
  // Empty means nothing is on offer, which keeps a withdrawn value distinct from an offered 0.
  std::optional<double> repeat;
  double offset = 10.0;
  struct {
    int32_t lineType, lineWidth, colour;
  } pen{0, 2, 5};
  std::vector<std::string> hints;
  int32_t RunningCommand() const override { return command; }
  void SetCommandStep(int32_t s) override { step = s; }
  void ResetInputBox() override {}
  void WithdrawRepeatValue() override { repeat.reset(); }
  void SetMessagePane(const std::string& hint, const std::string&) override { hints.push_back(hint); }
  void SetMessageCaption(const std::string&) override {}
  std::string MessagePaneCaption() const override { return {}; }
  int32_t CurrentCommandStep() const override { return step; }
  void OfferRepeatValue(double v) override { repeat = v; }
  int32_t PenColorCode() const override { return pen.colour; }
  int32_t PenLineTypeCode() const override { return pen.lineType; }
  int32_t PenLineWidthCode() const override { return pen.lineWidth; }
  double RememberedOffset() const override { return offset; }
  void RememberOffset(double d) override { offset = d; }
};

const jv::CommandEntry kRows[] = {
    {8130, [](TDrawForm& f, int e) { f.ContourOffsetCommand(e); }},
    {8140, [](TDrawForm& f, int e) { f.ContourOffsetCornerCommand(e); }},
};

class ContourCommandsThroughDispatcher : public testing::Test {
 protected:
  // The application comes first because Qt widgets cannot be built without one, and the host
  // pointer is set before the form exists. The square takes element indexes 0 to 3, so bottom_ is
  // its first line, running from (0, 0) to (10, 0).
  void SetUp() override {
    TestApplication();
    jv::MainWindowHost = &main_;
    jv::BackupCount = 0;
    form_ = std::make_unique<TDrawForm>();
    form_->CommandTable = kRows;
    NewDrawing(form_->drawing, "", {});
    bottom_ = test::AddPolyline(form_->drawing, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true)[0];
  }
  // The form goes before the pointer is cleared, so the host is still in place while the form is
  // destroyed.
  void TearDown() override {
    form_.reset();
    jv::MainWindowHost = nullptr;
  }
  // The number is stored before the event is sent, since RunningCommand answers from it.
  void Start(int command) {
    main_.command = command;
    form_->ExecuteCommand(jv::kEventStart);
  }
  void Pick(int element, double x, double y) {
    form_->input.PickedElement = element;
    form_->input.CurrentPoint = {x, y};
    form_->ExecuteCommand(jv::kEventPickedElement);
  }
  void Type(double v) {
    form_->input.TypedValue = v;
    form_->ExecuteCommand(jv::kEventTyped);
  }
  // Skips the four lines of the square, so only added elements can match. The drawing must hold at
  // least four elements, and the ends must be given in the line's own direction.
  bool HasLine(double x1, double y1, double x2, double y2) const {
    const auto& es = form_->drawing.Elements;
    return test::HasLine(std::vector<tgDrawBase>(es.begin() + 4, es.end()), x1, y1, x2, y2);
  }

  // The mask drops the alpha byte, so only red, green and blue are compared.
  int PixelsOf(QRgb colour) const {
    const QImage& image = form_->surface.Window;
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return n;
  }

  // Members are destroyed in reverse order, so ui_ has to stand before scope_, which refers to it.
  jv::RecordingUiServices ui_;
  jv::ScopedUi scope_{ui_};
  MainWindowDouble main_;
  std::unique_ptr<TDrawForm> form_;
  int bottom_ = -1;
};

TEST_F(ContourCommandsThroughDispatcher, InsideSquareGivesSharpSmallerSquareUndoneAtOnce) {
  Start(8130);
  EXPECT_EQ(main_.hints, (std::vector<std::string>{"$8131"}));
  Pick(bottom_, 5, 1);  // the chaining click runs inside and reports a closed contour
  EXPECT_EQ(main_.hints.back(), "$8133");
  EXPECT_EQ(main_.step, 3);
  EXPECT_EQ(main_.repeat, 10.0);
  EXPECT_TRUE(form_->ContourClosed);  // event 20
  EXPECT_EQ(form_->ContourBuffer.ContourCount, 4);
  EXPECT_GT(test::TwiceArea(form_->ContourBuffer), 0);  // counter-clockwise: the pick on its left
  EXPECT_EQ(form_->input.ChainState, 0);
  Type(1);
  ASSERT_EQ(form_->drawing.Elements.size(), 8u);
  // At distance 1 the right side moves from x = 10 to 9 and is cut to run from y = 1 to 9.
  EXPECT_TRUE(HasLine(9, 1, 9, 9));
  EXPECT_TRUE(HasLine(9, 9, 1, 9));
  // Colour 5 and width 2 are the values held in the double's pen.
  EXPECT_EQ(form_->drawing.Elements[5].Color, 5);
  EXPECT_EQ(form_->drawing.Elements[5].LineWidth, 2);
  EXPECT_EQ(main_.step, 1);  // restarted
  EXPECT_EQ(main_.offset, 1.0);
  // One undo covers the whole copy. The elements stay in the list, merely marked deleted, so
  // indexes 4 to 7 remain valid.
  EXPECT_EQ(UndoEdit(form_->drawing), HistoryStep::Done);
  for (int i = 4; i < 8; ++i) EXPECT_TRUE(form_->drawing.Elements[i].Deleted) << i;
}

TEST_F(ContourCommandsThroughDispatcher, CornerCommandRefusesAbove100AndRemembersTheMagnitude) {
  Start(8140);
  EXPECT_EQ(main_.hints, (std::vector<std::string>{"$8141"}));
  // Below the bottom side, so the offset goes outside the square.
  Pick(bottom_, 5, -1);
  ASSERT_EQ(main_.step, 3);
  Type(100.001);
  EXPECT_EQ(ui_.messages.size(), 1u);  // the error box
  EXPECT_EQ(main_.step, 3);
  EXPECT_EQ(form_->drawing.Elements.size(), 4u);
  Type(-3);
  ASSERT_EQ(form_->drawing.Elements.size(), 8u);
  // The left side moves from x = 0 to -3 and grows by 3 at both ends, from y = -3 to 13.
  EXPECT_TRUE(HasLine(-3, -3, -3, 13));  // outside: sharp corners
  EXPECT_EQ(main_.offset, 3.0);
  // No Start is needed here because the command restarted itself after the accepted distance.
  Pick(bottom_, 5, -1);
  EXPECT_EQ(main_.repeat, 3.0);  // -3 is offered back as 3
}

// At a T junction the user's next left click in the window chooses the
// branch nearest to the current point.
TEST_F(ContourCommandsThroughDispatcher, BranchIsChosenByALeftClick) {
  // The T stands clear of the square, which ends at x = 10, so the chain cannot run into it.
  const int a = test::AddLine(form_->drawing, 20, 0, 30, 0);
  const int up = test::AddLine(form_->drawing, 30, 0, 30, 10);
  test::AddLine(form_->drawing, 30, 0, 40, 0);
  form_->resize(200, 200);
  Start(8130);
  Pick(a, 25, 1);
  ASSERT_EQ(form_->input.ChainState, 2);
  EXPECT_EQ(main_.step, 2);
  // A full redraw while the user chooses keeps the chain and the offered
  // branches on screen.
  for (int i = 0; i < 25; ++i) form_->displaySettings.ColorTable[i] = qRgb(i, 100, 100);
  // The 25 table entries differ in their red part, so counting pixels tells the chained colour
  // from the highlight. The redraw follows the change so that it paints with these colours.
  form_->RedrawAll(false);
  EXPECT_GT(PixelsOf(form_->displaySettings.ColorTable[kChainedColour]), 0);
  EXPECT_GT(PixelsOf(form_->displaySettings.ColorTable[kHighlightColour]), 0);
  // This point is 0.2 from the upward line but 6 from the level one, so the upward branch wins.
  form_->input.CurrentPoint = {30.2, 6};
  form_->FormMouseDown(Qt::LeftButton, 10, 10, Qt::NoModifier);
  EXPECT_EQ(form_->input.ChainState, 0);
  EXPECT_EQ(main_.step, 3);  // event 21: the distance is asked for
  EXPECT_FALSE(form_->ContourClosed);
  // The chain is the picked line and the upward one, which ends free at (30, 10), hence not
  // closed.
  ASSERT_EQ(form_->ContourBuffer.ContourCount, 2);
  EXPECT_EQ(form_->ContourBuffer.Entries[1].Element, up);
}

TEST_F(ContourCommandsThroughDispatcher, TypedValueBeforeAPickBeeps) {
  Start(8130);
  // Step 1 still waits for an element, so the value is turned down and the step stays.
  Type(1);
  EXPECT_EQ(ui_.beeps, 1);
  EXPECT_EQ(main_.step, 1);
}

}  // namespace
