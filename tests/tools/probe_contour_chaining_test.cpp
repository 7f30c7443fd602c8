// Contour chaining of the editing commands through the real window: at a
// branch the user is asked to choose, the view pans to a branch lying
// outside the window, and a click on one branch goes on along it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "probe_runner.h"

namespace {

using probe_test::LinesStartingWith;
using probe_test::ProbeOutput;
using probe_test::ProbeScript;

// A square of side 100 from (0, 0) with a tail from (100, 0) to (200, 0):
// chaining along the bottom side from the inside branches at (100, 0).
constexpr const char* kSquareWithTail =
    "command 2000\n"
    "type 0,0\ntype 100,0\ntype 100,0\ntype 100,100\ntype 100,100\ntype 0,100\n"
    "type 0,100\ntype 0,0\ntype 100,0\ntype 200,0\n";
constexpr const char* kBranchPrompt = "prompt \"進行要素を選択して下さい(中止=ESC)\"";

struct ChainCase {
  const char* name;
  int command;
  const char* pickPrompt;   // before the pick
  const char* afterPrompt;  // once the chosen branch has closed the contour
};

const ChainCase kChainCases[] = {
    {"Hatching", 7090, "prompt \"ハッチング境界の要素を指示して下さい\"", "prompt \"境界を追加しますか？\""},
    {"ContourTrap", 8010, "prompt \"輪郭の要素を指示して下さい\"", "prompt \"輪郭の要素を指示して下さい\""},
};

class ProbeContourChaining : public testing::TestWithParam<ChainCase> {};

TEST_P(ProbeContourChaining, AsksAtTheBranchAndBringsItIntoView) {
  const ChainCase& c = GetParam();
  // Zoomed on (20, 0): the branch at (100, 0) lies far right of the window.
  const std::string script = std::string(kSquareWithTail) + "view 5 20 0\ncommand " + std::to_string(c.command) +
                             "\nclick 20 0.2\n# the branch, now in the middle of the window\nclick 100 10\n";
  const ProbeOutput r = ProbeScript(script);
  ASSERT_EQ(r.status, 0) << r.out;
  const std::vector<std::string> prompts = LinesStartingWith(r.out, "prompt ");
  ASSERT_GE(prompts.size(), 3u) << r.out;
  const std::vector<std::string> last(prompts.end() - 3, prompts.end());
  EXPECT_EQ(last, (std::vector<std::string>{c.pickPrompt, kBranchPrompt, c.afterPrompt})) << r.out;
  EXPECT_EQ(LinesStartingWith(r.out, "beep").size(), 0u) << r.out;

  // The branch point came to the window's centre: its pixel offset from
  // the centre, x * pixels per mm + offset, is within a pixel of 0.
  const std::vector<std::string> views = LinesStartingWith(r.out, "view ");
  ASSERT_EQ(views.size(), 1u) << r.out;
  double scale = 0;
  int ox = 0, oy = 0;
  ASSERT_EQ(std::sscanf(views[0].c_str(), "view scale=%lf offset=%d,%d", &scale, &ox, &oy), 3) << views[0];
  EXPECT_DOUBLE_EQ(scale, 5);
  EXPECT_LE(std::abs(100 * scale / 0.28 + ox), 1.0) << views[0];
  EXPECT_EQ(oy, 0) << views[0];
}

INSTANTIATE_TEST_SUITE_P(Probe, ProbeContourChaining, testing::ValuesIn(kChainCases),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
