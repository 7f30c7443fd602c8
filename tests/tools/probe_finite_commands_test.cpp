// Commands fed far or huge numbers (points at 1e160 and 1.7e308, circles
// whose radius is 1.7e308, symbols at the far corner) through the real
// window. Where a command's arithmetic would pass the doubles, what it
// would make or change stays out of the drawing: said once (0x0339), the
// undo history as before, and the command goes on at its first step, so
// that the next input makes its element. Where the numbers stay finite the
// element is made. Either way the dump, the saved drawing and the DXF file
// hold no NaN or infinity.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/files/drawing_file.h"
#include "core/model/drawing.h"
#include "core/model/finite_elements.h"
#include "core/model/model_settings.h"
#include "probe_finite_checks.h"
#include "probe_import_samples.h"
#include "probe_open_drawing.h"
#include "probe_runner.h"
#include "probe_symbol_home.h"
#include "temp_folder.h"
#include "required_inputs.h"

namespace probe_finite_commands {

using probe_finite::ExpectFiniteDxf;
using probe_finite::ExpectFiniteElements;
using probe_open::Text;
using probe_test::LinesStartingWith;
using probe_test::Probe;
using probe_test::ProbeOutput;
using probe_test::Shell;

constexpr int kLeftOut = 0x0339;
constexpr int kTooManyHatchLines = 0x709B;

// Elements a script uses: a line across the origin, and a circle of radius
// 1.7e308 about (-1.7e308, 50) that passes through (0, 50), where a click
// picks it.
#define NEAR_LINE "command 2000\ntype -100,0\ntype 100,0\n"
#define FAR_CIRCLE "command 3000\ntype -1.7e308,50\ntype 1.7e308\n"
#define SMALL_CURVE "command 2130\ntype 0,0\ntype 10,10\ntype 20,0\nkey End\n"

struct CommandRow {
  const char* name;
  const char* script;
  std::size_t live;   // elements left, not deleted
  int undo;           // undo steps: what was taken back is not among them
  int text;           // the one box said (0: none)
  const char* count;  // after the text: how many elements were not finite
  const char* state;  // the dump's state line starts so: the command and its step
  const char* kept = nullptr;  // a text the dump holds: what a refused change kept
  bool more = false;  // the box goes on after `count`, on lines of its own
};

const CommandRow kRows[] = {
    // The reported case: a circle of NaN. The next three points make one.
    {"circle_through_three_far_points",
     "command 3030\ntype -1e160,0\ntype 0,1e160\ntype 1e160,0\ntype 0,0\ntype 10,10\ntype 20,0\n", 1, 1, kLeftOut, "1",
     "state command=3030 step=1"},
    {"arc_through_three_far_points",
     "command 3050\ntype -1e160,0\ntype 0,1e160\ntype 1e160,0\ntype 0,0\ntype 10,10\ntype 20,0\n", 1, 1, kLeftOut, "1",
     "state command=3050 step=1"},
    // The foot of the end point on the 30-degree line passes the doubles.
    {"angle_line_to_a_far_point", "command 2040\ntype 30\ntype 0,0\ntype 1e308,1e308\n", 0, 0, kLeftOut, "1",
     "state command=2040 step=1"},
    // Two of the three points (at 120 and 240 degrees) pass the doubles.
    {"division_points_of_a_far_circle", FAR_CIRCLE "command 1040\nclick 0 50\ntype 3\n", 1, 1, kLeftOut, "2",
     "state command=1040 step=1"},
    // Its points are finite; the spans drawn between them are not.
    {"closed_curve_through_far_corners",
     "command 2140\ntype 0,0\ntype 1.7e308,1.7e308\ntype -1.7e308,1.7e308\nkey End\n", 0, 0, kLeftOut, "1",
     "state command=2140 step=1"},
    // A point moved in place, outside the undo history: it stays.
    {"curve_point_moved_far", SMALL_CURVE "command 2150\nclick 10 10\nmove 11 11\ntype 1.7e308,1.7e308\n", 1, 1,
     kLeftOut, "1", "state command=2150 step=1", "points=0.000000,0.000000;10.000000,10.000000;20.000000,0.000000"},
    // The line and the circle cut back, and the chamfer between them, pass
    // the doubles: the line is left whole.
    {"chamfer_with_a_far_circle",
     NEAR_LINE FAR_CIRCLE "command 7050\nclick 50 0\nclick 0 50\ntype 5\nclick 5 5\n", 2, 2, kLeftOut, "3",
     "state command=7050 step=1", "geom=-100.000000,0.000000,100.000000,0.000000"},
    // The diameter reads "inf"; the radius's leader passes the doubles.
    {"diameter_of_a_far_circle", FAR_CIRCLE "command 5040\nclick 0 50\nclick 20 80\n", 1, 1, kLeftOut, "1",
     "state command=5040 step=1"},
    {"radius_of_a_far_circle", FAR_CIRCLE "command 5060\nclick 0 50\nclick 20 80\n", 1, 1, kLeftOut, "1",
     "state command=5060 step=1"},
    // Far numbers that stay finite make their elements.
    {"fillet_with_a_far_circle",
     NEAR_LINE FAR_CIRCLE "command 7060\nclick 50 0\nclick 0 50\ntype 5\nclick 5 5\n", 3, 4, 0, "",
     "state command=7060 step=1"},
    // (The note asks no angle here: a "0" typed for one is no point.)
    {"note_at_the_far_corner", "command 6000\ntype 1.7e308,1.7e308\ntype ABCDEFGHIJKLMNOP\n", 1, 1, 0, "",
     "state command=6000"},
    {"arrow_between_far_corners",
     "command 6040\ntype -1.7e308,-1.7e308\ntype 1.7e308,1.7e308\ntype -1.7e308,1.7e308\ntype 1.7e308,-1.7e308\n", 1,
     1, 0, "", "state command=6040 step=1"},
    {"ellipse_of_far_axes", "command 3060\ntype 1e308,0\ntype 1.7e308\ntype 1.7e308\ntype 45\n", 1, 1, 0, "",
     "state command=3060 step=1"},
    // Symbols hold figures of 1e12 at most, scaled 100 times at most: a
    // symbol (FAR.jvs, a line 1e12 long) placed at the far corner, and one
    // scaled, stay finite.
    {"symbol_placed_far", "command 4000\ntype far\ntype 0\ntype 1.7e308,1.7e308\n", 1, 1, 0, "",
     "state command=4000"},
    {"symbol_scaled_by_100",
     "command 4000\ntype far\ntype 0\ntype 0,0\ncommand 4020\ntype 100\nclick 1 0\n", 1, 2, 0, "",
     "state command=4020"},
    // From a local origin at x = 1.7e308 a typed x of 1.7e308 is no point:
    // refused with the range a point has (the text stays in the box to be
    // mended), and the line still waits for its start.
    {"point_typed_from_a_far_origin", "command 2000\ncommand -5\ntype 1.7e308,0\ntype 1.7e308,0\n", 0, 0, 0x40B,
     "-1.79769313486232E308 - 1.79769313486232E308", "state command=2000 step=1", "\nbeep\n", true},
    // Rubber bands from far anchors follow the cursor and end.
    {"rubber_bands_from_far_anchors",
     "command 2000\ntype -1.7e308,-1.7e308\nmove 10 10\nmove 200 100\nkey Escape\n"
     "command 2030\ntype 1.7e308,-1.7e308\nmove 10 10\nkey Escape\n"
     "command 3000\ntype -1.7e308,1.7e308\nmove 10 10\nkey Escape\n"
     "command 3050\ntype -1.7e308,0\ntype 0,1e-300\nmove 10 10\nmove 80 40\nkey Escape\n"
     "command 2140\ntype -1.7e308,-1.7e308\ntype 1.7e308,1.7e308\nmove 10 10\nkey Escape\n"
     "command 6040\ntype -1.7e308,-1.7e308\ntype 1.7e308,1.7e308\ntype -1.7e308,1.7e308\nmove 10 10\nkey Escape\n",
     0, 0, 0, "", "state command=6040 step=1"},
    // Turned to the end of the doubles, a line stays finite, and so do the
    // DXF file's extents about it.
    {"line_turned_to_the_end_of_the_doubles",
     "command 2000\ntype 0,0\ntype 1e308,0\ncommand 8000\nclick -1 -1\nclick 5 5\ncommand 8090\ntype 0,-1.7e308\n"
     "type 90\n",
     1, 2, 0, "", "state command=8090 step=1"},
    // Hatching a square of side 1e300 stops at its own bound, said.
    {"hatching_of_a_far_square",
     "command 2030\ntype 0,0\ntype 1e300,1e300\ncommand 7090\nclick 50 0\nrclick 0 0\ntype 45\ntype 100\n", 4, 1,
     kTooManyHatchLines, "", "state command=7090"},
};

std::size_t Live(const std::string& out) {
  const auto lines = LinesStartingWith(out, "element ");
  return std::ranges::count_if(lines, [](const std::string& l) { return l.find(" deleted ") == std::string::npos; });
}

class FarCommand : public testing::TestWithParam<CommandRow> {
 protected:
  void SetUp() override { probe_home::WriteHomeWithLineSymbol(home_, "FAR.jvs", 1e12); }
  TempFolder home_{"jv_probe_far_command"};
};

TEST_P(FarCommand, KeepsTheDrawingFiniteAndGoesOn) {
  const CommandRow& row = GetParam();
  home_.Write("s.probe", row.script);
  const ProbeOutput r = Probe("--home " + Shell(home_.Slash()) + " --log --dump --save " +
                              Shell(home_.File("saved.jv1")) + " --dxf " + Shell(home_.File("saved.dxf")) + " " +
                              Shell(home_.File("s.probe")));
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  EXPECT_EQ(Live(r.out), row.live) << r.out.substr(0, 4000);
  ExpectFiniteElements(r.out);
  // In a box, or in the status bar where a typed value brought it (on one
  // line there).
  std::vector<std::string> messages = LinesStartingWith(r.out, "message ");
  for (const std::string& note : LinesStartingWith(r.out, "note ")) messages.push_back(note);
  if (row.text == 0) {
    EXPECT_TRUE(messages.empty()) << r.out.substr(0, 4000);
  } else {
    ASSERT_EQ(messages.size(), 1u) << r.out.substr(0, 4000);
    const std::string said = "text=\"" + Text(row.text) + row.count;
    EXPECT_NE(messages[0].find(row.more ? said : said + "\""), std::string::npos) << messages[0];
  }
  const auto state = LinesStartingWith(r.out, "state ");
  ASSERT_EQ(state.size(), 1u);
  EXPECT_EQ(state[0].rfind(row.state, 0), 0u) << state[0];
  EXPECT_NE(state[0].find(" undo=" + std::to_string(row.undo) + " "), std::string::npos) << state[0];
  if (row.kept) {
    EXPECT_NE(r.out.find(row.kept), std::string::npos) << r.out.substr(0, 4000);
  }
  ExpectFiniteDxf(home_.Read("saved.dxf"));
  jv::Drawing saved;
  ASSERT_TRUE(jv::LoadDrawingFile(saved, home_.File("saved.jv1"), jv::ModelSettings{}).ok);
  EXPECT_EQ(saved.Elements.size(), row.live);
  for (const jv::tgDrawBase& e : saved.Elements) EXPECT_TRUE(jv::IsFiniteElement(saved, e));
}

INSTANTIATE_TEST_SUITE_P(Probe, FarCommand, testing::ValuesIn(kRows),
                         [](const auto& i) { return std::string(i.param.name); });

// The script the fault was reported with, as it is.
TEST(ProbeFiniteCommands, ReportedThreePointCircle) {
  const std::filesystem::path script = probe_import::SharedCase(std::filesystem::path("numbers") / "circle3_far.probe");
  JV_REQUIRE_INPUT(!script.empty(), "shared cases");
  TempFolder temp("jv_probe_circle3_far");
  const ProbeOutput r = Probe("--log --dump --dxf " + Shell(temp.File("c.dxf")) + " " + Shell(script.string()));
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  EXPECT_EQ(Live(r.out), 0u) << r.out.substr(0, 3000);
  // The circle's points were typed: said in the status bar.
  EXPECT_EQ(probe_test::SaidTexts(r.out), std::vector<std::string>{Text(kLeftOut) + "1"}) << r.out.substr(0, 3000);
  ExpectFiniteDxf(temp.Read("c.dxf"));
}

}  // namespace probe_finite_commands
