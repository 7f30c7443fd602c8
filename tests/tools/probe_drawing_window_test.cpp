// The drawing window's own picture through the real windows: rubber bands
// and moved elements leave nothing behind once an operation is over (the
// window then shows what a full redraw shows), and one wheel step at the
// zoom limit beeps once.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <filesystem>
#include <string>
#include <vector>

#include "probe_runner.h"
#include "probe_symbol_home.h"
#include "temp_folder.h"

namespace {

using probe_test::LinesStartingWith;
using probe_test::Probe;
using probe_test::ProbeOutput;
using probe_test::Shell;

// The window's picture after the script, and after the script followed by
// a full redraw in the same view (Home).
struct Pictures {
  QImage shown, redrawn;
};

Pictures AfterAndRedrawn(TempFolder& home, const std::string& script) {
  Pictures p;
  for (const bool redraw : {false, true}) {
    home.Write("s.probe", script + (redraw ? "key Home\n" : ""));
    const std::string png = home.File(redraw ? "redrawn.png" : "shown.png");
    const ProbeOutput r =
        Probe("--home " + Shell(home.Slash()) + " --png " + Shell(png) + " " + Shell(home.File("s.probe")));
    EXPECT_EQ(r.status, 0) << r.out;
    (redraw ? p.redrawn : p.shown) = QImage(QString::fromStdString(png));
  }
  return p;
}

// Pixels in which the two pictures differ.
int Differing(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return -1;
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
  return n;
}

class ProbeDrawingWindow : public testing::Test {
 protected:
  void SetUp() override { probe_home::WriteHomeWithLineSymbol(home_, "S.jvs", 10); }
  TempFolder home_{"jv_probe_drawing"};
};

// Each script ends an operation that drew a rubber band or hid a moved
// element: the window must look as a full redraw makes it.
struct CleanCase {
  const char* name;
  const char* script;
};

const CleanCase kCleanCases[] = {
    // Typed points move no cursor: the band must follow them all the same.
    {"OpenCurveOfTypedPoints", "command 2130\ntype 10,10\ntype 30,40\ntype 60,20\ntype 90,40\nkey End\n"},
    {"ClosedCurveOfTypedPoints", "command 2140\ntype 10,10\ntype 30,40\ntype 60,20\ntype 90,40\nkey End\n"},
    {"OpenCurveOfClicks", "command 2130\nclick 10 10\nmove 30 40\nclick 30 40\nmove 60 20\nclick 60 20\n"
                          "move 90 40\nclick 90 40\nmove 100 60\nkey End\n"},
    {"CurveAfterBackspace", "command 2130\ntype 10,10\ntype 30,40\ntype 60,20\nkey BackSpace\ntype 70,30\n"
                            "type 90,40\nkey End\n"},
    // Long notes, Japanese and Latin, set out character by character; turning
    // one erases it with its background and draws it again.
    {"LongNotesTurnedInPlace", "command 6000\nclick 50 50\ntype ジョルヴァク drawing 2026\n"
                               "command 6000\nclick 20 80\ntype ABCDEFGHIJKLMNOP\ncommand 6090\ntype -30\nclick 51 51\n"},
    // A zoom while the symbol follows the cursor redraws the window without
    // the symbol at its old place.
    {"SymbolMovedAfterAZoom", "command 4000\ntype s\ntype 0\ntype 50,50\ncommand 4010\nclick 55 50\nmove 80 80\n"
                              "move 81 80\nkey PageUp\nmove 80 80\nclick 80 80\n"},
    // An element taken away is erased in the screen colour, which cut the
    // lines under it until a full redraw: what lay under is drawn again.
    {"UndoOfACircleOverAnotherLayersLine", "command 2000\nclick 10 50\nclick 90 50\ninput Layer1\n"
                                           "action LayerAddItem\ncommand 3000\ntype 50,50\ntype 20\naction AcUndo\n"},
    {"UndoOfACircleOverALine", "command 2000\nclick 10 50\nclick 90 50\ncommand 3000\ntype 50,50\ntype 20\n"
                               "action AcUndo\n"},
    {"RedoOfADeletedCircleOverALine", "command 2000\nclick 10 50\nclick 90 50\ncommand 3000\ntype 50,50\ntype 20\n"
                                      "command 7070\nclick 50 70\naction AcUndo\naction AcRedo\n"},
    {"DeletedCircleOverALine", "command 2000\nclick 10 50\nclick 90 50\ncommand 3000\ntype 50,50\ntype 20\n"
                               "command 7070\nclick 50 70\n"},
    // Marks and the page frame erased in the screen colour cut what lay
    // under them as well (gaps in both lines; the line along the frame's
    // old edge left dotted).
    {"LocalOriginOnACrossingSwitchedOff", "command 2000\nclick 10 50\nclick 90 50\ncommand 2000\nclick 50 10\n"
                                          "click 50 90\nkey F11\nclick 50 50\nkey F11\n"},
    {"PageFrameMovedOffALineAlongItsEdge", "command 2000\nclick 0 0\nclick 297 0\ncommand 7160\nclick 20 20\n"},
    // A highlight taken back drew its line over the other's colour where
    // they cross.
    {"HighlightLeftOnCrossingLinesOfTwoColours",
     "choose ColorItem2\naction ColorButton\ncommand 2000\nclick 50 10\nclick 50 90\nchoose ColorItem4\n"
     "action ColorButton\ncommand 2000\nclick 10 50\nclick 90 50\ncommand 7070\nmove 50 30\nmove 50 20\n"
     "move 30 30\n"},
    {"RubberBandOverCrossingLinesEscaped", "command 2000\nclick 10 50\nclick 90 50\ncommand 2000\nclick 50 10\n"
                                           "click 50 90\ncommand 2000\nclick 20 20\nmove 60 60\nmove 70 55\n"
                                           "key Escape\n"},
};

class ProbeCleanWindow : public ProbeDrawingWindow, public testing::WithParamInterface<CleanCase> {};

TEST_P(ProbeCleanWindow, LooksAsAFullRedrawMakesIt) {
  const Pictures p = AfterAndRedrawn(home_, GetParam().script);
  ASSERT_FALSE(p.shown.isNull());
  EXPECT_EQ(Differing(p.shown, p.redrawn), 0);
}

INSTANTIATE_TEST_SUITE_P(Probe, ProbeCleanWindow, testing::ValuesIn(kCleanCases),
                         [](const auto& i) { return std::string(i.param.name); });

// While the symbol is moved, a full redraw leaves its old place empty.
TEST_F(ProbeDrawingWindow, MovedSymbolIsHiddenFromRedraws) {
  const std::string place = "command 4000\ntype s\ntype 0\ntype 50,50\n";
  const Pictures none = AfterAndRedrawn(home_, "view 8 55 50\n");
  // The window passes over the first move after a click; the preview at
  // (80, 80) lies outside the window in this view.
  const Pictures moving =
      AfterAndRedrawn(home_, "view 8 55 50\n" + place + "command 4010\nclick 55 50\nmove 80 81\nmove 80 80\n");
  ASSERT_FALSE(none.redrawn.isNull());
  EXPECT_EQ(Differing(moving.redrawn, none.redrawn), 0);
}

// One wheel step (five notifications) beyond either zoom limit beeps once
// and leaves the scale alone.
struct WheelCase {
  const char* name;
  const char* view;
  const char* direction;
  const char* status;
};

const WheelCase kWheelCases[] = {
    {"PastTheLargestScale", "view 9000 50 50", "up", "status scale=\"S 9000.000\" elements=\"L         0\""},
    {"PastTheSmallestScale", "view 0.000012 50 50", "down", "status scale=\"S 0.000\" elements=\"L         0\""},
};

class ProbeWheelLimit : public ProbeDrawingWindow, public testing::WithParamInterface<WheelCase> {};

TEST_P(ProbeWheelLimit, BeepsOnce) {
  const WheelCase& c = GetParam();
  std::string script = std::string(c.view) + "\n";
  for (int i = 0; i < 5; ++i) script += std::string("wheel 50 50 ") + c.direction + "\n";
  home_.Write("s.probe", script);
  const ProbeOutput r = Probe("--log --dump --home " + Shell(home_.Slash()) + " " + Shell(home_.File("s.probe")));
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(LinesStartingWith(r.out, "beep").size(), 1u) << r.out;
  EXPECT_EQ(LinesStartingWith(r.out, "status "), std::vector<std::string>{c.status}) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Probe, ProbeWheelLimit, testing::ValuesIn(kWheelCases),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
