// The tangent, mid and centre lines, the end-point move, the curve and the
// ellipse commands driven through the real windows by probe scripts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/files/drawing_file.h"
#include "core/model/element_constructors.h"
#include "core/model/pages_layers.h"
#include "probe_runner.h"
#include "temp_folder.h"

namespace {

using probe_test::LinesStartingWith;
using probe_test::Probe;
using probe_test::ProbeOutput;
using probe_test::Shell;

struct CommandScript {
  const char* name;
  const char* script;
  std::vector<std::string> elements;  // "element N ..." lines that must appear
  size_t elementCount;
  const char* state;
  int beeps;
};

std::string ElementOf(int n, int type, const std::string& rest) { return probe_test::ElementLine(n, type, rest); }
std::string LineElement(int n, const std::string& geom) { return ElementOf(n, 1, "geom=" + geom); }

class CommandScripts : public testing::TestWithParam<CommandScript> {};

TEST_P(CommandScripts, MakeTheirElementsThroughTheRealWindows) {
  const CommandScript& c = GetParam();
  const ProbeOutput r = probe_test::ProbeScript(c.script);
  ASSERT_EQ(r.status, 0) << r.out;
  const std::vector<std::string> elements = LinesStartingWith(r.out, "element ");
  EXPECT_EQ(elements.size(), c.elementCount) << r.out;
  for (const std::string& e : c.elements)
    EXPECT_NE(std::find(elements.begin(), elements.end(), e), elements.end()) << e << "\n" << r.out;
  EXPECT_EQ(LinesStartingWith(r.out, "state "), std::vector<std::string>{c.state}) << r.out;
  EXPECT_EQ(LinesStartingWith(r.out, "beep").size(), static_cast<size_t>(c.beeps)) << r.out;
}

const CommandScript kCommandScripts[] = {
    // A point element and a circle: two tangents offered, the click above
    // the axis takes the upper one.
    {"TangentFromAPointChosenByClick",
     "command 1000\ntype 100,100\ncommand 3000\ntype 110,100\ntype 5\n"
     "command 2080\nclick 100 100\nclick 115 100\nclick 108 103\n",
     {LineElement(2, "100.000000,100.000000,107.500000,104.330127")},
     3, "state command=2080 step=1 modified=1 undo=3 redo=0", 0},
    // The bisector of an X from its crossing, then a cross of 20 at two
    // points, each cross its own undo step.
    {"MidLineAndCentreCrosses",
     "command 2000\ntype 90,90\ntype 110,110\ntype 110,90\ntype 90,110\n"
     "command 2090\nclick 105 105\nclick 95 105\ntype 100,107\n"
     "command 2100\ntype -20\ntype 150,150\ntype 60,60\n",
     {LineElement(2, "100.000000,100.000000,100.000000,107.000000"),
      LineElement(3, "140.000000,150.000000,160.000000,150.000000"),
      LineElement(4, "150.000000,160.000000,150.000000,140.000000"),
      LineElement(6, "60.000000,70.000000,60.000000,50.000000")},
     7, "state command=2100 step=2 modified=1 undo=5 redo=0", 0},
    // The end nearer the click moves; the fixed end itself is refused;
    // Escape leaves a picked line as it was.
    {"EndPointMoveKeepsTheLine",
     "command 2000\ntype 90,90\ntype 110,110\n"
     "command 2120\nclick 108 108.5\ntype 90,90.00002\ntype 120,100\nclick 118 99.5\nkey Escape\n",
     {LineElement(0, "90.000000,90.000000,120.000000,100.000000")},
     1, "state command=2120 step=1 modified=1 undo=2 redo=0", 1},
    // Backspace drops a point, End with two points is refused with its box
    // (which beeps), a closed curve is exploded into three lines a span.
    {"CurvesDrawnEditedAndExploded",
     "command 2130\ntype 100,100\ntype 110,105\nkey BackSpace\ntype 110,105\nkey End\ntype 120,100\n"
     "type 130,105\nkey End\n"
     "command 2140\ntype 100,50\ntype 110,55\ntype 120,50\nkey End\n"
     "command 2150\nclick 110 105\ntype 110,110\n"
     "command 2160\nclick 100 50\ntype 3\n",
     {ElementOf(0, 6,
              "geom= bytes=0 points=100.000000,100.000000;110.000000,110.000000;120.000000,100.000000;"
              "130.000000,105.000000"),
      ElementOf(1, 6, "deleted geom= bytes=1 points=100.000000,50.000000;110.000000,55.000000;120.000000,50.000000"),
      LineElement(2, "100.000000,50.000000,100.513903,51.962963"),
      LineElement(4, "105.250029,54.037037,110.000000,55.000000"),
      LineElement(10, "106.377755,48.211146,100.000000,50.000000")},
     11, "state command=2160 step=1 modified=1 undo=4 redo=0", 1},
    // An ellipse of typed lengths and angle, turned to 45 degrees and
    // exploded into 12 lines from its parameter 0.
    {"EllipseTurnedAndExploded",
     "command 3060\ntype 100,100\ntype -20\ntype 8\ntype -30\n"
     "command 3070\nclick 108.660254 95\ntype 45\n"
     "command 3080\nclick 100 104\ntype 12\n",
     {ElementOf(0, 5, "deleted geom=100.000000,100.000000,0.785398,20.000000,8.000000,0.000000,6.283185"),
      LineElement(1, "107.071068,107.071068,104.709511,107.537938"),
      LineElement(12, "107.537938,104.709511,107.071068,107.071068")},
     13, "state command=3080 step=1 modified=1 undo=4 redo=0", 0},
    {"CircleCutDownToAQuarterArc",
     "command 3000\ntype 150,100\ntype 5\ncommand 3100\nclick 155 100\ntype -90\ntype 0\n",
     {ElementOf(0, 3, "geom=150.000000,100.000000,5.000000,-1.570796,0.000000")},
     1, "state command=3100 step=1 modified=1 undo=2 redo=0", 0},
    {"ArcMadeWholeAgain",
     "command 3050\ntype 155,100\ntype 150,105\ntype 145,100\ncommand 3090\nclick 150 105\n",
     {ElementOf(0, 2, "geom=150.000000,100.000000,5.000000,0.000000,6.283185")},
     1, "state command=3090 step=1 modified=1 undo=2 redo=0", 0},
};

INSTANTIATE_TEST_SUITE_P(Probe, CommandScripts, testing::ValuesIn(kCommandScripts),
                         [](const auto& info) { return std::string(info.param.name); });

// A curve edit is no undo step, yet the opened drawing is changed by it.
TEST(ProbeCurveEdit, MarksTheOpenedDrawingModified) {
  TempFolder temp("jv_probe_curve_edit");
  jv::Drawing d;
  jv::NewDrawing(d, "curve.jv1", {});
  const std::vector<jv::tgPoint> points = {{100, 100}, {110, 105}, {120, 100}};
  jv::AddCurveElement(d, 0, 0, 1, points, false);
  const std::string in = temp.File("curve.jv1");
  ASSERT_TRUE(jv::SaveDrawingFile(d, in).ok);
  temp.Write("s.probe", "command 2150\nclick 120 100\ntype 125,95\n");
  const ProbeOutput r = Probe("--open " + Shell(in) + " --dump " + Shell(temp.File("s.probe")));
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(LinesStartingWith(r.out, "element "),
            std::vector<std::string>{ElementOf(
                0, 6, "geom= bytes=0 points=100.000000,100.000000;110.000000,105.000000;125.000000,95.000000")});
  EXPECT_EQ(LinesStartingWith(r.out, "state "),
            std::vector<std::string>{"state command=2150 step=1 modified=1 undo=0 redo=0"});
}

}  // namespace
