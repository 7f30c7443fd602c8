// The chamfer, the fillet and the circle tangent to three elements driven
// through the real windows by probe scripts.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "probe_runner.h"
#include "temp_folder.h"

namespace {

using probe_test::LinesStartingWith;
using probe_test::Probe;
using probe_test::ProbeOutput;
using probe_test::Shell;

std::string Element(int n, int type, const std::string& geom) {
  return probe_test::ElementLine(n, type, "geom=" + geom);
}

ProbeOutput RunScript(const char* script) { return probe_test::ProbeScript(script); }

// Two lines meeting at (100, 100), each picked on its middle.
#define CORNER "command 2000\ntype 100,100\ntype 120,100\ntype 100,100\ntype 100,120\n"

struct BlendScript {
  const char* name;
  const char* script;
  std::vector<std::string> elements;
  const char* state;
  std::vector<std::string> messages;
};

class BlendScripts : public testing::TestWithParam<BlendScript> {};

TEST_P(BlendScripts, ChangeTheDrawingThroughTheRealWindows) {
  const BlendScript& c = GetParam();
  const ProbeOutput r = RunScript(c.script);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(LinesStartingWith(r.out, "element "), c.elements) << r.out;
  EXPECT_EQ(LinesStartingWith(r.out, "state "), std::vector<std::string>{c.state}) << r.out;
  // The boxes and, where a typed value brought what is said, the notes in
  // the status bar.
  std::vector<std::string> said;
  for (const std::string& line : LinesStartingWith(r.out, ""))
    if (line.starts_with("message ") || line.starts_with("note ")) said.push_back(line);
  EXPECT_EQ(said, c.messages) << r.out;
}

const BlendScript kBlendScripts[] = {
    // The chamfer line and the two cut lines: two undo steps more.
    {"ChamferOfACorner",
     CORNER "command 7050\nclick 110 100\nclick 100 110\ntype 5\nclick 102 102\n",
     {Element(0, 1, "105.000000,100.000000,120.000000,100.000000"),
      Element(1, 1, "100.000000,105.000000,100.000000,120.000000"),
      Element(2, 1, "105.000000,100.000000,100.000000,105.000000")},
     "state command=7050 step=1 modified=1 undo=4 redo=0",
     {}},
    {"ChamferOfParallelLinesIsRefused",
     "command 2000\ntype 100,100\ntype 120,100\ntype 100,110\ntype 120,110\n"
     "command 7050\nclick 110 100\nclick 110 110\ntype 5\n",
     {Element(0, 1, "100.000000,100.000000,120.000000,100.000000"),
      Element(1, 1, "100.000000,110.000000,120.000000,110.000000")},
     "state command=7050 step=1 modified=1 undo=2 redo=0",
     // refused at the typed distance: in the status bar
     {"note text=\"ここでは面取りできません\""}},
    {"FilletOfACorner",
     CORNER "command 7060\nclick 110 100\nclick 100 110\ntype 5\nclick 103 103\n",
     {Element(0, 1, "105.000000,100.000000,120.000000,100.000000"),
      Element(1, 1, "100.000000,105.000000,100.000000,120.000000"),
      Element(2, 3, "105.000000,105.000000,5.000000,3.141593,4.712389")},
     "state command=7060 step=1 modified=1 undo=4 redo=0",
     {}},
    // The triangle's incircle, chosen by a click on its top.
    {"IncircleOfThreeLines",
     "command 2000\ntype 100,100\ntype 110,100\ntype 100,100\ntype 100,110\ntype 110,100\ntype 100,110\n"
     "command 3020\nclick 105 100\nclick 100 105\nclick 105 105\nclick 102.93 105.8\n",
     {Element(0, 1, "100.000000,100.000000,110.000000,100.000000"),
      Element(1, 1, "100.000000,100.000000,100.000000,110.000000"),
      Element(2, 1, "110.000000,100.000000,100.000000,110.000000"),
      Element(3, 2, "102.928932,102.928932,2.928932,0.000000,6.283185")},
     "state command=3020 step=1 modified=1 undo=4 redo=0",
     {}},
};

INSTANTIATE_TEST_SUITE_P(Probe, BlendScripts, testing::ValuesIn(kBlendScripts),
                         [](const auto& info) { return std::string(info.param.name); });

// Two axes through (100, 100) and a circle of radius 2 about (110, 110):
// the search offers two circles; a click on the larger one's right side
// makes it.
TEST(ProbeTangentCircle3, NumericSearchMakesTheClickedCircle) {
  const ProbeOutput r = RunScript(
      "command 2000\ntype 80,100\ntype 120,100\ntype 100,80\ntype 100,120\n"
      "command 3000\ntype 110,110\ntype 2\n"
      "command 3020\nclick 90 100\nclick 100 90\nclick 112 110\nclick 113.37 106.69\n");
  ASSERT_EQ(r.status, 0) << r.out;
  const std::vector<std::string> elements = LinesStartingWith(r.out, "element ");
  ASSERT_EQ(elements.size(), 4u) << r.out;
  double cx = 0, cy = 0, radius = 0;
  ASSERT_EQ(std::sscanf(elements[3].c_str(), "element 3 type=2 page=0 layer=0 color=0 linetype=0 width=1 geom=%lf,%lf,%lf",
                        &cx, &cy, &radius),
            3)
      << elements[3];
  EXPECT_NEAR(cx, 106.68629, 1e-4);
  EXPECT_NEAR(cy, 106.68629, 1e-4);
  EXPECT_NEAR(radius, 6.68629, 1e-4);
  EXPECT_EQ(LinesStartingWith(r.out, "state "),
            std::vector<std::string>{"state command=3020 step=1 modified=1 undo=4 redo=0"});
}

}  // namespace
