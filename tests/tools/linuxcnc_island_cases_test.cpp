// The island pocket through the real program on the shared cases whose
// lines allow more than one figure under a pick: a boss with one line
// inside, a hatched boss, a bar of a frame picked on the side of the gap,
// rooms with a circle on their wall, a rib from wall to wall. Rules that
// chose a figure by themselves milled half a boss, a bar, both rooms or
// left one room uncut, and said nothing. Each script as it stands must end
// in the chain's question with nothing cut, or cut the figures meant
// (figures.json); a script that answers the questions side by side, and
// the plain boss that asks nothing, must cut them; so must two layouts of
// islands where the rings meet exactly. A cut is measured as
// rs274 reads it and a control runs it: nothing inside an island meant,
// nothing outside the outline meant, and all the tool reaches cut.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "linuxcnc_pocket_measure.h"
#include "probe_cam_run.h"
#include "required_inputs.h"
#include "rs274_reader.h"
#include "temp_folder.h"

namespace pocket_shapes {
namespace {

// The figures of a case's figures.json: the outline ("outline" or
// "outer") and the islands, each a list of corners.
class FiguresReader {
 public:
  explicit FiguresReader(std::string text) : text_(std::move(text)) {}

  std::vector<Loop> Figures() {
    std::vector<Loop> loops;
    for (const char* key : {"\"outline\"", "\"outer\""})
      if (Seek(key)) loops.push_back(Polygon(Corners()));
    if (Seek("\"islands\"")) {
      Expect('[');
      while (Peek() == '[') {
        loops.push_back(Polygon(Corners()));
        if (Peek() == ',') ++at_;
      }
    }
    return loops;
  }

 private:
  bool Seek(const char* key) {
    const size_t found = text_.find(key);
    if (found == std::string::npos) return false;
    at_ = text_.find(':', found) + 1;
    return true;
  }
  char Peek() {
    while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
    return at_ < text_.size() ? text_[at_] : '\0';
  }
  void Expect(char c) {
    if (Peek() == c) ++at_;
  }
  // [[x, y(, z)], ...]
  std::vector<P2> Corners() {
    std::vector<P2> corners;
    Expect('[');
    while (Peek() == '[') {
      ++at_;
      std::vector<double> v;
      while (Peek() != ']' && at_ < text_.size()) {
        char* end = nullptr;
        v.push_back(std::strtod(text_.c_str() + at_, &end));
        at_ = size_t(end - text_.c_str());
        if (Peek() == ',') ++at_;
      }
      Expect(']');
      if (v.size() >= 2) corners.push_back({v[0], v[1]});
      if (Peek() == ',') ++at_;
    }
    Expect(']');
    return corners;
  }

  std::string text_;
  size_t at_ = 0;
};

enum class Outcome {
  kQuestionOrMeant,    // a script as it stands
  kMeant,              // the questions answered
  kMeantWithoutAsking  // the lines allow no other figure
};

struct IslandCase {
  std::string name, folder, script;
  Outcome outcome;
};
void PrintTo(const IslandCase& c, std::ostream* os) { *os << c.name; }

class LinuxCncIslandCases : public testing::TestWithParam<IslandCase> {};

TEST_P(LinuxCncIslandCases, EndsInTheQuestionOrCutsTheFiguresMeant) {
  JV_REQUIRE_INPUT(std::filesystem::exists(rs274_reader::kRs274), "LinuxCNC's rs274");
  const IslandCase& c = GetParam();
  const std::filesystem::path folder = SharedCases().empty() ? std::filesystem::path() : SharedCases() / c.folder;
  JV_REQUIRE_INPUT(!folder.empty() && std::filesystem::exists(folder / c.script),
                   "the drawings of shared/cases beside the test data (JORVAK_TESTDATA)");
  const std::string dxf = FileText(folder / "drawing.dxf");
  const std::vector<Loop> meant = FiguresReader(FileText(folder / "figures.json")).Figures();
  ASSERT_GE(meant.size(), 2u);
  // The settings less their section line; the script less the machining
  // end, which the run adds.
  std::string settings, script;
  double radius = 0;
  int floatPoint = 3;
  {
    std::istringstream in(FileText(folder / "Jorvak.ini"));
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("[CAM]", 0) == 0) continue;
      settings += line + "\r\n";
      if (line.rfind("Diameter=", 0) == 0) radius = std::atof(line.c_str() + 9) / 2;
      if (line.rfind("FloatPoint=", 0) == 0) floatPoint = std::atoi(line.c_str() + 11);
    }
    std::istringstream lines(FileText(folder / c.script));
    for (std::string line; std::getline(lines, line);)
      if (line != "answer ok" && line != "action MillStopButton") script += line + "\n";
  }
  ASSERT_GT(radius, 0);
  std::string log;
  const std::vector<std::vector<std::string>> stages =
      probe_test::NcStages(probe_test::CamRunWith(script, settings, dxf, &log));
  const bool asked = log.find("進行要素を選択して下さい") != std::string::npos;
  if (c.outcome == Outcome::kMeantWithoutAsking) EXPECT_FALSE(asked) << log;
  if (c.outcome != Outcome::kQuestionOrMeant) EXPECT_EQ(Complaints(log), "");
  if (c.outcome == Outcome::kQuestionOrMeant && stages.empty()) {
    EXPECT_TRUE(asked) << "nothing cut and nothing asked:\n" << log;
    return;
  }
  ASSERT_EQ(stages.size(), 1u) << log;
  const ShapeWalls walls = WallsOf({"", meant}, {0, 0}, radius);
  TempFolder temp("jv_linuxcnc_island_cases");
  ExpectClean(MeasureStage(stages[0], floatPoint, walls, radius, temp / "stage"), radius, floatPoint);
}

std::vector<IslandCase> IslandCases() {
  const auto asIs = [](std::string folder, std::string script) {
    std::string name = folder + "_" + script.substr(0, script.find('.'));
    for (char& ch : name)
      if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return IslandCase{name, "cam/" + folder, script, Outcome::kQuestionOrMeant};
  };
  return {
      asIs("island_with_one_line_inside", "from_below.probe"),
      asIs("island_with_one_line_inside", "from_above.probe"),
      asIs("island_with_one_line_inside", "from_inside.probe"),
      asIs("island_with_one_line_inside", "from_left.probe"),
      {"island_with_one_line_inside_answered", "cam/island_with_one_line_inside", "answered.probe", Outcome::kMeant},
      asIs("hatched_island", "from_below.probe"),
      asIs("hatched_island", "from_inside.probe"),
      asIs("hatched_island", "from_above.probe"),
      asIs("island_on_a_gap_side", "left_bar_from_gap.probe"),
      asIs("island_on_a_gap_side", "left_bar_from_outside.probe"),
      asIs("rooms_with_a_circle_on_the_wall", "room_a.probe"),
      {"rooms_with_a_circle_on_the_wall_answered", "cam/rooms_with_a_circle_on_the_wall", "answered.probe",
       Outcome::kMeant},
      asIs("rib_from_wall_to_wall", "outline_bottom_inside.probe"),
      asIs("rib_from_wall_to_wall", "outline_left_outside.probe"),
      {"plain_island_from_below", "cam/plain_island", "from_below.probe", Outcome::kMeantWithoutAsking},
      // rings that meet exactly down the middle of a gap between islands
      // once turned there with a loop through both islands
      {"two_islands_gap_twice_radius_and_step", "cam/two_islands_gap_twice_radius_and_step", "pocket.probe",
       Outcome::kMeantWithoutAsking},
      // the tool just fits between the islands and the walls: most of the
      // pocket was left, said at one point
      {"two_islands_a_tool_apart", "cam/two_islands_a_tool_apart", "pocket.probe", Outcome::kMeantWithoutAsking},
  };
}

INSTANTIATE_TEST_SUITE_P(Cases, LinuxCncIslandCases, testing::ValuesIn(IslandCases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace pocket_shapes
