// The island pocket through the real program on the shared cases whose
// lines allow more than one figure under a pick: a boss with one line
// inside, a hatched boss, a bar of a frame picked on the side of the gap,
// rooms with a circle on their wall, a rib from wall to wall, arcs along
// arcs, a pie of twelve sectors. Rules that chose a figure by themselves
// milled half a boss, a bar, both rooms, a sector for a round outline or
// left one room uncut, and said nothing. Each script as it stands must end
// in the chain's question with nothing cut, or cut the figures meant
// (figures.json); a script that answers the questions side by side, and
// the boss that asks nothing, must cut them; so must two layouts of
// islands where the rings meet exactly. Every question must offer the
// ways it offers here (where the chain stands and the middle of each
// way), so that a change of the way rule shows. A cut is measured as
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
// "outer") and the islands, each a list of corners or a circle
// ["C", cx, cy, r].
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
        loops.push_back(IsCircle() ? CircleLoop() : Polygon(Corners()));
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
  bool IsCircle() {
    const size_t at = text_.find_first_not_of(" \t\r\n", at_ + 1);
    return at != std::string::npos && text_.compare(at, 3, "\"C\"") == 0;
  }
  // ["C", cx, cy, r]
  Loop CircleLoop() {
    at_ = text_.find(',', at_) + 1;
    std::vector<double> v;
    while (Peek() != ']' && at_ < text_.size() && v.size() < 3) {
      char* end = nullptr;
      v.push_back(std::strtod(text_.c_str() + at_, &end));
      at_ = size_t(end - text_.c_str());
      if (Peek() == ',') ++at_;
    }
    Expect(']');
    v.resize(3, 0);
    outline_families::Piece p;
    p.arc = true, p.c = {v[0], v[1]}, p.r = v[2], p.sweep = 2 * kShapePi;
    p.a = p.b = {v[0] + v[2], v[1]};
    return {p};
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
  kQuestionOrMeant,     // a script as it stands
  kMeant,               // the questions answered
  kMeantWithoutAsking,  // the lines allow no other figure
  kEndsTheCommand       // End at a question: nothing cut, nothing goes on
};

struct IslandCase {
  std::string name, folder, script;
  Outcome outcome;
  // The ways of each question in turn, as the probe's log tells them.
  std::vector<std::string> ways;
  std::string figures = "figures.json";
  std::string scriptText;  // in place of the script file
  // In place of the folder's drawing and figures (its settings are used).
  std::string dxf;
  std::vector<Loop> loops;
};
void PrintTo(const IslandCase& c, std::ostream* os) { *os << c.name; }

class LinuxCncIslandCases : public testing::TestWithParam<IslandCase> {};

// The "ways" lines of a probe's log, less their keyword.
std::vector<std::string> WaysAsked(const std::string& log) {
  std::vector<std::string> ways;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("ways ", 0) == 0) ways.push_back(line.substr(5));
  return ways;
}

// The sector 270..300 degrees of the pie of twelve (R 30 at the origin).
Loop PieSector() {
  outline_families::Piece arc;
  arc.arc = true, arc.c = {0, 0}, arc.r = 30, arc.from = 1.5 * kShapePi, arc.sweep = kShapePi / 6;
  arc.a = {0, -30}, arc.b = {15, -30 * std::sqrt(0.75)};
  return {{false, {0, 0}, {0, -30}, {}, 0, 0, 0}, arc, {false, arc.b, {0, 0}, {}, 0, 0, 0}};
}

TEST_P(LinuxCncIslandCases, EndsInTheQuestionOrCutsTheFiguresMeant) {
  JV_REQUIRE_INPUT(std::filesystem::exists(rs274_reader::kRs274), "LinuxCNC's rs274");
  const IslandCase& c = GetParam();
  const std::filesystem::path folder = SharedCases().empty() ? std::filesystem::path() : SharedCases() / c.folder;
  JV_REQUIRE_INPUT(!folder.empty() && (!c.scriptText.empty() || std::filesystem::exists(folder / c.script)),
                   "the drawings of shared/cases beside the test data (JORVAK_TESTDATA)");
  const std::string dxf = c.dxf.empty() ? FileText(folder / "drawing.dxf") : c.dxf;
  const std::vector<Loop> meant = !c.loops.empty()   ? c.loops
                                  : c.figures.empty() ? std::vector<Loop>{PieSector()}
                                                      : FiguresReader(FileText(folder / c.figures)).Figures();
  ASSERT_GE(meant.size(), 1u);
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
    std::istringstream lines(c.scriptText.empty() ? FileText(folder / c.script) : c.scriptText);
    for (std::string line; std::getline(lines, line);)
      if (line != "answer ok" && line != "action MillStopButton") script += line + "\n";
  }
  ASSERT_GT(radius, 0);
  std::string log;
  const std::vector<std::vector<std::string>> stages =
      probe_test::NcStages(probe_test::CamRunWith(script, settings, dxf, &log));
  const bool asked = log.find("進行要素を選択して下さい") != std::string::npos;
  EXPECT_EQ(WaysAsked(log), c.ways) << log;
  if (c.outcome == Outcome::kMeantWithoutAsking) EXPECT_FALSE(asked) << log;
  if (c.outcome == Outcome::kMeant || c.outcome == Outcome::kMeantWithoutAsking) EXPECT_EQ(Complaints(log), "");
  if (c.outcome == Outcome::kEndsTheCommand) {
    EXPECT_TRUE(stages.empty()) << log;
    // Back to the parameters, as Escape leaves it; never to the next island.
    const std::string after = log.substr(log.rfind("\nways "));
    EXPECT_NE(after.find("prompt \"加工条件を設定してＯＫを押してください\""), std::string::npos) << log;
    EXPECT_EQ(after.find("島をさらに追加しますか"), std::string::npos) << log;
    return;
  }
  if (c.outcome == Outcome::kQuestionOrMeant && stages.empty()) {
    EXPECT_TRUE(asked) << "nothing cut and nothing asked:\n" << log;
    return;
  }
  ASSERT_EQ(stages.size(), 1u) << log;
  const ShapeWalls walls = WallsOf({"", meant}, {0, 0}, radius);
  TempFolder temp("jv_linuxcnc_island_cases");
  ExpectClean(MeasureStage(stages[0], floatPoint, walls, radius, temp / "stage"), radius, floatPoint);
}

// The pie's sector picked by its arc, the question at the centre answered
// on the sector's other line (at 300 degrees); by the island pocket or
// the plain pocket.
std::string PieAnswered(const char* command) {
  return std::string("view 20 7.790453258 -29.074367371\ncommand ") + command +
         "\naction SetCamButton\nclick 7.790453258 -29.074367371\n"
         "view 20 0 -15\nclick 0 -15\nview 20 7.5 -12.990381057\nclick 7.5 -12.990381057\n" +
         (std::string(command) == "0xB100" ? "key n\n" : "") + "view fit\ntype 3.882285677,-14.488887394\n";
}

std::vector<IslandCase> IslandCases() {
  const auto asIs = [](std::string folder, std::string script, std::vector<std::string> ways) {
    std::string name = folder + "_" + script.substr(0, script.find('.'));
    for (char& ch : name)
      if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return IslandCase{name, "cam/" + folder, script, Outcome::kQuestionOrMeant, std::move(ways)};
  };
  // The boss's corner: its side and its diagonal.
  const std::vector<std::string> bossBelow = {"at=20.000,10.000 20.000,30.000 45.000,30.000"};
  const std::vector<std::string> bossAbove = {"at=70.000,50.000 70.000,30.000 45.000,30.000"};
  // The frame's bars: at each mitred joint the joint and the bar's side.
  const std::vector<std::string> bars = {"at=20.000,15.000 23.500,18.500 20.000,40.000",
                                         "at=27.000,22.000 50.000,22.000 27.000,40.000",
                                         "at=27.000,58.000 23.500,61.500 50.000,58.000"};
  const std::vector<std::string> roomA = {"at=30.000,0.000 45.000,0.000 30.000,20.000",
                                          "at=30.000,40.000 45.000,40.000 15.000,40.000"};
  // From the sector's arc to its line at 270 degrees, or on along the
  // disc's arc; then from the centre every line but the one come by.
  const std::vector<std::string> pie = {
      "at=0.000,-30.000 0.000,-15.000 -7.765,-28.978",
      "at=0.000,0.000 15.000,0.000 12.990,7.500 7.500,12.990 0.000,15.000 -7.500,12.990 -12.990,7.500 "
      "-15.000,0.000 -12.990,-7.500 -7.500,-12.990 7.500,-12.990 12.990,-7.500"};
  const std::string pieFolder = "cam/pie_of_twelve_sectors";
  return {
      asIs("island_with_one_line_inside", "from_below.probe", bossBelow),
      asIs("island_with_one_line_inside", "from_above.probe", bossAbove),
      asIs("island_with_one_line_inside", "from_inside.probe", {"at=70.000,50.000 45.000,50.000 45.000,30.000"}),
      asIs("island_with_one_line_inside", "from_left.probe", bossAbove),
      {"island_with_one_line_inside_answered", "cam/island_with_one_line_inside", "answered.probe", Outcome::kMeant,
       bossBelow},
      {"island_with_one_line_inside_end_at_the_question", "cam/island_with_one_line_inside",
       "end_at_the_question.probe", Outcome::kEndsTheCommand, bossBelow},
      asIs("hatched_island", "from_below.probe", {"at=0.000,0.000 0.000,30.000 30.000,30.000"}),
      asIs("hatched_island", "from_inside.probe", {"at=60.000,60.000 30.000,60.000 30.000,30.000"}),
      asIs("hatched_island", "from_above.probe", {"at=60.000,60.000 60.000,30.000 30.000,30.000"}),
      asIs("island_on_a_gap_side", "left_bar_from_gap.probe", bars),
      asIs("island_on_a_gap_side", "left_bar_from_outside.probe", bars),
      asIs("rooms_with_a_circle_on_the_wall", "room_a.probe", roomA),
      {"rooms_with_a_circle_on_the_wall_answered", "cam/rooms_with_a_circle_on_the_wall", "answered.probe",
       Outcome::kMeant, roomA},
      asIs("rib_from_wall_to_wall", "outline_bottom_inside.probe",
           {"at=45.000,0.000 50.000,0.000 45.000,30.000", "at=45.000,60.000 50.000,60.000 22.500,60.000"}),
      asIs("rib_from_wall_to_wall", "outline_left_outside.probe",
           {"at=45.000,60.000 50.000,60.000 45.000,30.000", "at=45.000,0.000 22.500,0.000 50.000,0.000"}),
      {"plain_island_from_below", "cam/plain_island", "from_below.probe", Outcome::kMeantWithoutAsking, {}},
      // The quarter drawn again is the start of the lower half: one way.
      {"boss_of_two_arcs_and_a_quarter_again_from_below", "cam/boss_of_two_arcs_and_a_quarter_again",
       "from_below.probe", Outcome::kMeantWithoutAsking, {}},
      // Picked on the wall where the sector's arc lies: the pick starts on
      // the sector's arc, and where it ends the wall runs on beside the
      // sector's chord.
      {"round_outline_with_a_sector_island_outline_outside_no_island", "cam/round_outline_with_a_sector_island",
       "outline_outside_no_island.probe", Outcome::kQuestionOrMeant,
       {"at=84.641,70.000 88.637,60.353 67.321,80.000"}, "figures_no_island.json"},
      {"round_outline_with_a_sector_island_outline_on_shared_arc", "cam/round_outline_with_a_sector_island",
       "outline_on_shared_arc.probe", Outcome::kMeant, {"at=50.000,90.000 67.321,80.000 21.716,78.284"}},
      // At the centre the click on the line come by lies as near the lines
      // at 240 and 300 degrees: the question stays.
      {"pie_of_twelve_sectors_sector_by_its_arc", pieFolder, "sector_by_its_arc.probe", Outcome::kQuestionOrMeant,
       pie, ""},
      {"pie_of_twelve_sectors_answered", pieFolder, "", Outcome::kMeant, pie, "", PieAnswered("0xB100")},
      {"pie_of_twelve_sectors_plain_pocket", pieFolder, "", Outcome::kMeant, pie, "", PieAnswered("0xB080")},
      // A line drawn through the island's right side and on up to its top
      // corner runs back along that side where the chain comes up it: no
      // way, and so no question.
      {"island_side_with_a_line_through_it", "cam/island_with_one_line_inside", "", Outcome::kMeantWithoutAsking, {},
       "",
       "view 10 50 0.2\ncommand 0xB100\naction SetCamButton\nclick 50 0.2\nkey y\nview 10 50 20.2\n"
       "click 50 20.2\nkey n\nview fit\ntype 90,60\n",
       probe_test::DxfDrawing({{0, 0, 100, 0}, {100, 0, 100, 60}, {100, 60, 0, 60}, {0, 60, 0, 0}, {40, 20, 60, 20},
                               {60, 20, 60, 40}, {60, 40, 40, 40}, {40, 40, 40, 20}, {60, 40, 60, 10}},
                              {}),
       {Square(0, 0, 100, 60), Square(40, 20, 60, 40)}},
      // rings that meet exactly down the middle of a gap between islands
      // once turned there with a loop through both islands
      {"two_islands_gap_twice_radius_and_step", "cam/two_islands_gap_twice_radius_and_step", "pocket.probe",
       Outcome::kMeantWithoutAsking, {}},
      // the tool just fits between the islands and the walls: most of the
      // pocket was left, said at one point
      {"two_islands_a_tool_apart", "cam/two_islands_a_tool_apart", "pocket.probe", Outcome::kMeantWithoutAsking, {}},
  };
}

INSTANTIATE_TEST_SUITE_P(Cases, LinuxCncIslandCases, testing::ValuesIn(IslandCases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace pocket_shapes
