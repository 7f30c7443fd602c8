#include "core/display/view_history.h"

#include <gtest/gtest.h>

using namespace jv;

namespace {

struct HistoryFixture : testing::Test {
  ViewState view;
  ViewHistory history;
  int beeps = 0;
  HistoryFixture() {
    view.Resize(801, 601);
    view.Beep = [this] { ++beeps; };
  }
  // A pan as the window makes it: push the view, then move.
  void Pan(int dx) {
    history.PushView(view);
    view.ViewOffset.x += dx;
  }
};

TEST_F(HistoryFixture, ThirtyThreePansKeepThirtyTwoViews) {
  for (int i = 1; i <= 33; ++i) Pan(1);  // view i-1 is pushed by pan i
  EXPECT_EQ(history.UndoCount(), 32);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(history.ViewUndo(view), ViewStep::Restored);
  // the view before the first pan was dropped; the one before the second is left
  EXPECT_EQ(view.ViewOffset.x, 1);
  EXPECT_EQ(beeps, 0);
  EXPECT_EQ(history.ViewUndo(view), ViewStep::Refused);
  EXPECT_EQ(beeps, 1);
  EXPECT_EQ(view.ViewOffset.x, 1);
}

TEST_F(HistoryFixture, UndoThenRedoReturns) {
  Pan(10);
  view.ViewScale = 2.5;
  EXPECT_EQ(history.ViewUndo(view), ViewStep::Restored);
  EXPECT_EQ(view.ViewOffset.x, 0);
  EXPECT_EQ(view.ViewScale, 1.0);
  EXPECT_EQ(history.ViewRedo(view), ViewStep::Restored);
  EXPECT_EQ(view.ViewOffset.x, 10);
  EXPECT_EQ(view.ViewScale, 2.5);
  EXPECT_EQ(history.ViewRedo(view), ViewStep::Refused);
  EXPECT_EQ(beeps, 1);
}

// Pushing does not empty the redo stack: the views undone before are still
// offered after a new pan.
TEST_F(HistoryFixture, PanAfterUndoKeepsRedo) {
  Pan(10);
  Pan(10);
  history.ViewUndo(view);
  history.ViewUndo(view);
  ASSERT_EQ(history.RedoCount(), 2);
  Pan(5);
  EXPECT_EQ(history.RedoCount(), 2);
  EXPECT_EQ(history.ViewRedo(view), ViewStep::Restored);
  EXPECT_EQ(view.ViewOffset.x, 10);
}

TEST_F(HistoryFixture, UnusableScaleIsResetWithWarning) {
  view.ViewScale = 0.00001;
  history.PushView(view);
  view.ViewScale = 1.5;
  EXPECT_EQ(history.ViewUndo(view), ViewStep::ScaleReset);
  EXPECT_EQ(view.ViewScale, 1.0);
  EXPECT_EQ(beeps, 1);
  // the redo stack got the view it left
  EXPECT_EQ(history.ViewRedo(view), ViewStep::Restored);
  EXPECT_EQ(view.ViewScale, 1.5);
}

TEST(ScaleText, ThreeDecimals) {
  EXPECT_EQ(ScaleText(2.5), "S 2.500");
  EXPECT_EQ(ScaleText(1), "S 1.000");
  EXPECT_EQ(ScaleText(0.0001), "S 0.000");
  EXPECT_EQ(ScaleText(0.73203873), "S 0.732");
}

}  // namespace
