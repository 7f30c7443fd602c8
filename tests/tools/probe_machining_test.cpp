// Machining commands driven through the real windows: the CAM page's edits
// come from the program folder's ini file, the drawing is drawn with the
// line command, and machining end writes the NC editor.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "probe_runner.h"
#include "temp_folder.h"

namespace {

using probe_test::Probe;
using probe_test::ProbeOutput;
using probe_test::Shell;

// Tool 4, passes of 3 from 0 to -5.
struct CamRunCase {
  const char* name;
  const char* script;
  std::vector<std::string> pass;  // after the plunge to each depth
  std::vector<std::string> between;  // from one pass to the next
};

const CamRunCase kCamRuns[] = {
    // a drawn rectangle picked on its bottom edge from inside
    {"LineCutFollowsTheRectangle",
     "view 10 10 5\ncommand 2000\nclick 0 0\nclick 20 0\nclick 20 0\nclick 20 10\nclick 20 10\nclick 0 10\n"
     "click 0 10\nclick 0 0\ncommand 0xB060\naction SetCamButton\nclick 10 0.2\n",
     {"X20.0Y0.0F200", "X20.0Y10.0", "X0.0Y10.0", "X0.0Y0.0"},
     {}},
    // the third point clicked with Alt held is reached by a rapid move
    {"MouseMillTakesAltAsRapid",
     "view 10 5 5\ncommand 0xB070\naction SetCamButton\nclick 0 0\nclick 10 0\nclick 10 10 alt\n"
     "click 0 10\nkey End\n",
     {"X10.0Y0.0F200", "G00X10.0Y10.0", "G01X0.0Y10.0"},
     {"G00Z10.0", "X0.0Y0.0", "G00Z2.0"}},
};

// Runs the script in a program folder of its own with that ini file, with
// machining end after it, and returns the NC editor's lines.
std::vector<std::string> CamRun(const std::string& script, const std::string& depthStep) {
  TempFolder temp("jv_probe_cam");
  std::filesystem::copy(std::filesystem::path(JORVAK_SOURCE_DIR) / "Lang", temp / "Lang",
                        std::filesystem::copy_options::recursive);
  temp.Write("Jorvak.ini",
             "[CAM]\r\nDiameter=4\r\nS=1000\r\nF=200\r\nZF=50\r\nAZF=0\r\nIZ=10\r\nR=2\r\nBZ=0\r\nEZ=-5\r\n"
             "Q=" + depthStep + "\r\nFA=0.5\r\n");
  temp.Write("s.probe", script + "answer ok\naction MillStopButton\n");
  const ProbeOutput r = Probe("--home " + Shell(temp.Slash()) + " --nc " + Shell(temp.File("out.nc")) + " " +
                              Shell(temp.File("s.probe")));
  EXPECT_EQ(r.status, 0) << r.out;
  std::vector<std::string> nc;
  std::istringstream in(temp.Read("out.nc"));
  for (std::string line; std::getline(in, line);) nc.push_back(line);
  return nc;
}

class CamRuns : public testing::TestWithParam<CamRunCase> {};

TEST_P(CamRuns, StageReachesTheNcEditor) {
  std::vector<std::string> expected = {"", "(MILL-4)", "G90X0.0Y0.0", "M03S1000", "M08", "G00Z2.0", "G01Z-3.0F50"};
  const CamRunCase& c = GetParam();
  expected.insert(expected.end(), c.pass.begin(), c.pass.end());
  expected.insert(expected.end(), c.between.begin(), c.between.end());
  expected.push_back("G01Z-5.0F50");
  expected.insert(expected.end(), c.pass.begin(), c.pass.end());
  expected.push_back("G00Z10.0");
  EXPECT_EQ(CamRun(c.script, "3"), expected);
}

INSTANTIATE_TEST_SUITE_P(ProbeMachining, CamRuns, testing::ValuesIn(kCamRuns),
                         [](const auto& info) { return std::string(info.param.name); });

// A square of 10 with a sloped line beside it as the wall profile: the
// levels 4 apart stand 2 + 1.2, 2.4 and 3 below the square.
TEST(ProbeMachining, ZLevelStageReachesTheNcEditor) {
  const std::vector<std::string> nc = CamRun(
      "view 10 10 0\ncommand 2000\nclick 0 0\nclick 10 0\nclick 10 0\nclick 10 10\nclick 10 10\nclick 0 10\n"
      "click 0 10\nclick 0 0\nclick 20 0\nclick 23 -10\ncommand 0xB110\naction SetCamButton\nclick 5 0.2\n"
      "click 5 -10\nclick 21.5 -5\n",
      "4");
  std::vector<std::string> levels;
  for (const std::string& line : nc)
    if (line.rfind("G01Z", 0) == 0 || line.find("F200") != std::string::npos) levels.push_back(line);
  EXPECT_EQ(levels, (std::vector<std::string>{"G01Z-4.0F50", "X5.0Y-3.2F200", "G01Z-8.0F50", "X5.0Y-4.4F200",
                                              "G01Z-10.0F50", "X5.0Y-5.0F200"}));
}

}  // namespace
