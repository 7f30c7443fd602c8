// The panel component's construction and the ranges its setters accept.
#include <QAction>
#include <QMenu>

#include <functional>

#include <gtest/gtest.h>

#include "import/panel/cad_panel.h"
#include "qt_test_application.h"

namespace {

TEST(CadPanel, StartsWithItsDefaultsAndTheAutoScaleItem) {
  TestApplication();
  TCADPanel panel;
  EXPECT_EQ(panel.TTFont.family(), "Arial");
  EXPECT_EQ(panel.TTFont.pointSize(), 28);
  EXPECT_EQ(panel.Precision(), 5);
  EXPECT_EQ(panel.TTInterval(), 120);
  EXPECT_EQ(panel.TTXfac(), 100);
  EXPECT_EQ(panel.TTYfac(), 100);
  EXPECT_TRUE(panel.MouseAction);
  EXPECT_TRUE(panel.ShowGrid);
  EXPECT_EQ(panel.GridColor, QColor(192, 192, 192));
  EXPECT_EQ(panel.Scale, 1.0);
  EXPECT_EQ(panel.DimRound, 2);
  EXPECT_EQ(panel.DimScale(), 1.0);
  // Version is a float and 2.07 has no exact binary form, so the check allows for rounding.
  EXPECT_FLOAT_EQ(panel.Version, 2.07f);
  EXPECT_EQ(panel.RecordLength(), 0);
  // These two checks stop the test here, because actions()[0] below needs a menu that exists and
  // holds its item.
  ASSERT_NE(panel.PopupMenu, nullptr);
  ASSERT_EQ(panel.PopupMenu->actions().size(), 1);
  EXPECT_EQ(panel.PopupMenu->actions()[0]->objectName(), "PopUpMenuItem0");
  EXPECT_EQ(panel.PopupMenu->actions()[0]->text(), "AutoScale(&A)");
}

TEST(CadPanel, JwwReadStartsFromNoShift) {
  TestApplication();
  TCADPanel panel;
  panel.ExtMinX = 100;  // as an earlier DXF read left it
  panel.ExtMinY = 50;
  std::string error;
  // The result is ignored: the shift must be back at 0 whether or not this path can be read.
  panel.ReadJWW("/w/plan.jww", error);
  EXPECT_EQ(panel.ExtMinX, 0);
  EXPECT_EQ(panel.ExtMinY, 0);
}

// One setter with its getter. Member function pointers fit both fields, as std::function passes
// the panel as their object. Both low and high are accepted values.
struct SetterRow {
  const char* name;
  std::function<void(TCADPanel&, int)> set;
  std::function<int(const TCADPanel&)> get;
  int low, high;
};

class Setters : public testing::TestWithParam<SetterRow> {};

// Each refused value follows an accepted one from the far end, so a setter that clamps would fail
// too. With the range 1 to 10, setting 11 must leave 1 and not 10, and setting 0 must leave 10.
TEST_P(Setters, AcceptTheirRangeAndIgnoreTheRest) {
  TestApplication();
  TCADPanel panel;
  const SetterRow& r = GetParam();
  r.set(panel, r.low);
  EXPECT_EQ(r.get(panel), r.low);
  r.set(panel, r.high + 1);
  EXPECT_EQ(r.get(panel), r.low);
  r.set(panel, r.high);
  EXPECT_EQ(r.get(panel), r.high);
  r.set(panel, r.low - 1);
  EXPECT_EQ(r.get(panel), r.high);
}

const SetterRow kSetters[] = {
    {"precision", &TCADPanel::SetSplinePrecision, &TCADPanel::Precision, 1, 10},
    {"interval", &TCADPanel::SetInterval, &TCADPanel::TTInterval, 50, 150},
    {"x_factor", &TCADPanel::SetXFac, &TCADPanel::TTXfac, 50, 150},
    {"y_factor", &TCADPanel::SetYFac, &TCADPanel::TTYfac, 50, 150},
};
// The row's name becomes part of the test's name, so it must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Panel, Setters, testing::ValuesIn(kSetters),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
