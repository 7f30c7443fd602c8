// Contour chaining of the editing commands through the real window: at a
// branch the user is asked to choose, the view pans to a branch lying
// outside the window, and a click on one branch goes on along it; a chain
// too long for the contour buffer is said at the pick that made it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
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

namespace {

// A regular polygon of `sides` lines, radius 50 about (100, 100), vertex i
// at the angle 2 pi i / sides, and a 10 x 10 square from (0, 0), as DXF
// LINEs.
std::string PolygonAndSquareDxf(int sides) {
  std::string dxf = "0\nSECTION\n2\nENTITIES\n";
  char line[256];
  auto add = [&](double x1, double y1, double x2, double y2) {
    std::snprintf(line, sizeof line, "0\nLINE\n8\n0\n10\n%.17g\n20\n%.17g\n11\n%.17g\n21\n%.17g\n", x1, y1, x2, y2);
    dxf += line;
  };
  const double pi = std::acos(-1.0);
  for (int i = 0; i < sides; ++i) {
    const double a = 2 * pi * i / sides, b = 2 * pi * (i + 1) / sides;
    add(100 + 50 * std::cos(a), 100 + 50 * std::sin(a), 100 + 50 * std::cos(b), 100 + 50 * std::sin(b));
  }
  add(0, 0, 10, 0);
  add(10, 0, 10, 10);
  add(10, 10, 0, 10);
  add(0, 10, 0, 0);
  return dxf + "0\nENDSEC\n0\nEOF\n";
}

constexpr const char* kTooManyEntries = "輪郭構成要素が多すぎます。";
// The settings dialog, opened and closed unanswered, marks where the
// command's pick has ended in the log.
constexpr const char* kPickEnded = "dialog ConfigDlg closed";

struct LongChainCase {
  const char* name;
  const char* steps;  // the command up to its contour pick
};

// Zoomed in on the polygon's vertex (150, 100): the pick lands on the side
// from it to the next vertex, and an approach point beside it projects
// onto that side.
const LongChainCase kLongChains[] = {
    {"Perimeter9020", "command 9020\n"},
    {"Area9030", "command 9030\n"},
    {"Centroid9040", "command 9040\n"},
    {"Hatching7090", "command 7090\n"},
    {"ContourTrap8010", "command 8010\n"},
    {"ContourRepair9050", "command 9050\ntype 0.1\n"},
    // the contour copy takes a contour of another layer
    {"ContourCopy8170", "input L1\naction LayerAddItem\ncommand 8170\n"},
    {"RoundCopy8130", "command 8130\n"},
    {"SharpCopy8140", "command 8140\n"},
    {"ContourMillingB040", "command 0xB040\naction MillLineInButton\naction SetCamButton\n@approach"},
    {"OpenContourB050", "command 0xB050\naction SetCamButton\n"},
    {"LineCutB060", "command 0xB060\naction SetCamButton\n"},
    {"RingPocketB080", "command 0xB080\naction SetCamButton\n"},
    {"ZigzagPocketB090", "command 0xB090\naction SetCamButton\n"},
    {"IslandPocketB100", "command 0xB100\naction SetCamButton\n"},
    {"ZLevelB110", "command 0xB110\naction SetCamButton\n@approach"},
};

class ProbeLongChains : public testing::TestWithParam<LongChainCase> {};

// A closed outline of 3000 lines is one more than a chain holds: each
// command that chains says so at once, before its pick ends, and leaves
// the drawing as it was; nothing of it is said again later.
TEST_P(ProbeLongChains, SayTheChainIsTooLongAtThePick) {
  TempFolder temp("jv_long_chain");
  std::filesystem::copy(std::filesystem::path(JORVAK_SOURCE_DIR) / "Lang", temp / "Lang",
                        std::filesystem::copy_options::recursive);
  temp.Write("Jorvak.ini",
             "[CAM]\r\nDiameter=4\r\nS=1000\r\nF=200\r\nZF=50\r\nAZF=0\r\nIZ=10\r\nR=2\r\nBZ=0\r\nEZ=-5\r\nQ=3\r\n"
             "FA=0\r\nXY=1.6\r\nFloatPoint=3\r\nRout=0\r\n");
  temp.Write("outline.dxf", PolygonAndSquareDxf(3000));
  std::string steps = GetParam().steps;
  const std::string pick = "click 149.99 100.05\n";
  const size_t at = steps.find("@approach");
  if (at == std::string::npos)
    steps += pick;
  else
    steps.replace(at, 9, pick + "type 140,100.05\n");
  temp.Write("s.probe", "view 50 150 100\n" + steps + "action ConfigButton\n");
  const probe_test::ProbeOutput r =
      probe_test::Probe("--home " + probe_test::Shell(temp.Slash()) + " --open " +
                        probe_test::Shell(temp.File("outline.dxf")) + " --log --count " +
                        probe_test::Shell(temp.File("s.probe")));
  ASSERT_EQ(r.status, 0) << r.out;
  const size_t ended = r.out.find(kPickEnded);
  ASSERT_NE(ended, std::string::npos) << r.out;
  const size_t said = r.out.find(kTooManyEntries);
  EXPECT_LT(said, ended) << r.out;
  EXPECT_EQ(r.out.find(kTooManyEntries, said + 1), std::string::npos) << "said once only\n" << r.out;
  // The 3000 sides, the square and nothing made from them.
  EXPECT_NE(r.out.find("count elements=3004 "), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Probe, ProbeLongChains, testing::ValuesIn(kLongChains),
                         [](const auto& i) { return std::string(i.param.name); });

// The longest chain there is room for closes; after a chain too long, the
// next command's pick of another contour gives its own result alone.
TEST(ProbeLongChainsEnd, TheLongestChainClosesAndTheNextPickHasNoOldWord) {
  TempFolder temp("jv_long_chain_ends");
  temp.Write("longest.dxf", PolygonAndSquareDxf(2999));
  temp.Write("longer.dxf", PolygonAndSquareDxf(3000));
  temp.Write("s.probe", "command 9020\nclick 149.9 100\n");
  temp.Write("t.probe", "command 9020\nclick 149.9 100\naction ConfigButton\ncommand 9020\nclick 5 0.2\n");
  const probe_test::ProbeOutput longest = probe_test::Probe("--open " + probe_test::Shell(temp.File("longest.dxf")) +
                                                            " --log " + probe_test::Shell(temp.File("s.probe")));
  ASSERT_EQ(longest.status, 0) << longest.out;
  EXPECT_EQ(LinesStartingWith(longest.out, "message "),
            (std::vector<std::string>{"message caption=\"Information\" text=\"周長: 314.15921mm\r"}))
      << longest.out;

  const probe_test::ProbeOutput longer = probe_test::Probe("--open " + probe_test::Shell(temp.File("longer.dxf")) +
                                                           " --log " + probe_test::Shell(temp.File("t.probe")));
  ASSERT_EQ(longer.status, 0) << longer.out;
  const std::string after = longer.out.substr(longer.out.find(kPickEnded));
  EXPECT_EQ(LinesStartingWith(after, "message "),
            (std::vector<std::string>{"message caption=\"Information\" text=\"周長: 40.00000mm\r"}))
      << longer.out;
  EXPECT_EQ(LinesStartingWith(after, "beep").size(), 0u) << longer.out;
}

}  // namespace
