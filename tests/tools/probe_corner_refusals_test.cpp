// Corner commands that cut elements and then add one: each refuses what it
// cannot make before it changes anything, and says why.
//
// The chamfer trimmed both elements and then asked the store for a chamfer
// line shorter than 0.001, which the store refuses: the corner went, no
// chamfer came, nothing was said, and undo held the half-made try. A
// nearly straight joint (curves of short lines) offers such a line between
// the two points on one side of the corner. The fillet at such a joint
// with a small radius made nearly the whole circle: its tangent points lie
// within the kernel's zero distance of the corner, so the arc nearer the
// corner could not be told from the other. Break and trim of a middle
// piece cut the element first and lost the rest when the store refused
// the new piece past the cut. A chamfer or fillet reaching to or past the
// far end of a line left that line whole over the corner, or stretched it
// out at its far end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "probe_runner.h"

namespace {

using probe_test::LinesStartingWith;

std::string Line(int n, const char* geom) { return probe_test::ElementLine(n, 1, std::string("geom=") + geom); }

std::string Refusal(int text) {
  return "message caption=\"オペレーションエラー\" text=\"" + probe_test::JapaneseText(text) + "\" -> ok";
}

// (0,0)-(10,0)-(20,0.008727): a joint turning 0.05 degrees, each line
// picked on its middle.
#define STRAIGHT_JOINT "command 2000\ntype 0,0\ntype 10,0\ntype 10,0\ntype 20,0.008727\n"
#define PICK_BOTH "view 40 5 0\nmove 5 0\nclick 5 0\nview 40 15 0.0044\nmove 15 0.0044\nclick 15 0.0044\n"
#define STRAIGHT_LINES Line(0, "0.000000,0.000000,10.000000,0.000000"), Line(1, "10.000000,0.000000,20.000000,0.008727")

// (0,0)-(10,0)-(10,10): a square corner of lines 10 long, each picked on
// its middle, and the choice clicked inside the corner.
#define SQUARE_CORNER "command 2000\ntype 0,0\ntype 10,0\ntype 10,0\ntype 10,10\n"
#define PICK_SQUARE "view 40 5 0\nmove 5 0\nclick 5 0\nview 40 10 5\nmove 10 5\nclick 10 5\n"
#define CHOOSE_INSIDE "view 40 5 5\nmove 7 3\nclick 7 3\n"
#define SQUARE_LINES Line(0, "0.000000,0.000000,10.000000,0.000000"), Line(1, "10.000000,0.000000,10.000000,10.000000")

// (0,0)-(10,0) and cutting lines across it.
#define LINE_A "command 2000\ntype 0,0\ntype 10,0\n"
#define PICK_A "view 40 5 0\nmove 5 0\nclick 5 0\n"

struct RefusalRow {
  const char* name;
  const char* script;
  std::vector<std::string> elements;
  const char* state;  // the undo count holds the lines drawn first only
  int text;           // the refusal said; 0: made, nothing said
};
void PrintTo(const RefusalRow& r, std::ostream* os) { *os << r.name; }

class CornerRefusals : public testing::TestWithParam<RefusalRow> {};

TEST_P(CornerRefusals, LeaveTheDrawingAndTheUndoHistoryAsTheyWere) {
  const RefusalRow& row = GetParam();
  const probe_test::ProbeOutput r = probe_test::ProbeScript(row.script);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(LinesStartingWith(r.out, "element "), row.elements) << r.out;
  EXPECT_EQ(LinesStartingWith(r.out, "state "), std::vector<std::string>{row.state}) << r.out;
  const std::vector<std::string> said =
      row.text ? std::vector<std::string>{Refusal(row.text)} : std::vector<std::string>{};
  EXPECT_EQ(LinesStartingWith(r.out, "message "), said) << r.out;
}

const RefusalRow kRows[] = {
    // Chosen by a click half the distance past the corner: the points 0.5
    // past it on each line lie 0.00044 apart.
    {"ChamferAcrossTheSliverOfANearlyStraightJoint",
     STRAIGHT_JOINT "command 7050\n" PICK_BOTH
     "type 0.5\nview 200 10.5 0\nmove 10.5 0.0001\nclick 10.5 0.0001\n",
     {STRAIGHT_LINES}, "state command=7050 step=1 modified=1 undo=2 redo=0", 0x7057},
    // A line and an arc of radius 1000 leaving its end turned by 0.05
    // degrees, the choice clicked at the corner: moved three distances off
    // their lines, the mid points of the chamfers 0.0004 long across the
    // slivers lie nearest the click.
    {"ChamferClickedAtTheCornerOfALineAndANearlyTangentArc",
     "command 2000\ntype 0,0\ntype 10,0\n"
     "command 3050\ntype 10,0\ntype 14.999966355,0.016863274\ntype 19.999785894,0.058726064\n"
     "command 7050\nview 40 5 0\nmove 5 0\nclick 5 0\nview 40 12 0.003745\nmove 12 0.003745\nclick 12 0.003745\n"
     "type 0.5\nview 2000 10 0\nmove 10 0.01\nclick 10 0.01\n",
     {Line(0, "0.000000,0.000000,10.000000,0.000000"),
      probe_test::ElementLine(1, 3, "geom=9.127335,999.999652,1000.000033,4.713262,4.723262")},
     "state command=7050 step=1 modified=1 undo=2 redo=0", 0x7057},
    // Radius 0.01: the tangent points lie 0.0000044 from the corner.
    {"FilletOfNothingAtANearlyStraightJoint",
     STRAIGHT_JOINT "command 7060\n" PICK_BOTH
     "type 0.01\nview 1000 10 0\nmove 9.99 0.001\nclick 9.99 0.001\n",
     {STRAIGHT_LINES}, "state command=7060 step=1 modified=1 undo=2 redo=0", 0x7067},
    // The chamfer points fall on the far ends: no piece of either line is
    // left past them. The lines stayed whole over the corner and the
    // chamfer closed a triangle.
    {"ChamferReachingTheFarEndsOfTheLines", SQUARE_CORNER "command 7050\n" PICK_SQUARE "type 10\n" CHOOSE_INSIDE,
     {SQUARE_LINES}, "state command=7050 step=1 modified=1 undo=2 redo=0", 0x7058},
    // Past the far ends: each line was stretched out at its far end and
    // kept the corner.
    {"ChamferPastTheFarEndsOfTheLines", SQUARE_CORNER "command 7050\n" PICK_SQUARE "type 12\n" CHOOSE_INSIDE,
     {SQUARE_LINES}, "state command=7050 step=1 modified=1 undo=2 redo=0", 0x7058},
    // Two thousandths of each line are left: made.
    {"ChamferLeavingTwoThousandths", SQUARE_CORNER "command 7050\n" PICK_SQUARE "type 9.998\n" CHOOSE_INSIDE,
     {Line(0, "0.000000,0.000000,0.002000,0.000000"), Line(1, "10.000000,9.998000,10.000000,10.000000"),
      Line(2, "0.002000,0.000000,10.000000,9.998000")},
     "state command=7050 step=1 modified=1 undo=4 redo=0", 0},
    {"FilletReachingTheFarEndsOfTheLines", SQUARE_CORNER "command 7060\n" PICK_SQUARE "type 10\n" CHOOSE_INSIDE,
     {SQUARE_LINES}, "state command=7060 step=1 modified=1 undo=2 redo=0", 0x7068},
    {"FilletPastTheFarEndsOfTheLines", SQUARE_CORNER "command 7060\n" PICK_SQUARE "type 12\n" CHOOSE_INSIDE,
     {SQUARE_LINES}, "state command=7060 step=1 modified=1 undo=2 redo=0", 0x7068},
    {"BreakLeavingATailShorterThanTheStoreTakes",
     LINE_A "type 9.9995,-1\ntype 9.9995,1\ncommand 7020\n" PICK_A "view 40 9.9995 0.5\nmove 9.9995 0.5\nclick 9.9995 0.5\n",
     {Line(0, "0.000000,0.000000,10.000000,0.000000"), Line(1, "9.999500,-1.000000,9.999500,1.000000")},
     "state command=7020 step=2 modified=1 undo=2 redo=0", 0x7025},
    // The piece before the cut keeps the same rule.
    {"BreakLeavingAHeadShorterThanTheStoreTakes",
     LINE_A "type 0.0005,-1\ntype 0.0005,1\ncommand 7020\n" PICK_A "view 40 0.0005 0.5\nmove 0.0005 0.5\nclick 0.0005 0.5\n",
     {Line(0, "0.000000,0.000000,10.000000,0.000000"), Line(1, "0.000500,-1.000000,0.000500,1.000000")},
     "state command=7020 step=2 modified=1 undo=2 redo=0", 0x7025},
    // Two thousandths are enough: the break is made, in two undo steps.
    {"BreakLeavingTwoThousandths",
     LINE_A "type 9.998,-1\ntype 9.998,1\ncommand 7020\n" PICK_A "view 40 9.998 0.5\nmove 9.998 0.5\nclick 9.998 0.5\n",
     {Line(0, "0.000000,0.000000,9.998000,0.000000"), Line(1, "9.998000,-1.000000,9.998000,1.000000"),
      Line(2, "9.998000,0.000000,10.000000,0.000000")},
     "state command=7020 step=1 modified=1 undo=4 redo=0", 0},
    // The piece between the cuts at 5 and 9.9995 picked: the rest past it
    // would be a new line 0.0005 long.
    {"TrimLeavingATailShorterThanTheStoreTakes",
     LINE_A "type 5,-1\ntype 5,1\ntype 9.9995,-1\ntype 9.9995,1\ncommand 7040\n"
     "view 40 7 0\nmove 7 0\nclick 7 0\n",
     {Line(0, "0.000000,0.000000,10.000000,0.000000"), Line(1, "5.000000,-1.000000,5.000000,1.000000"),
      Line(2, "9.999500,-1.000000,9.999500,1.000000")},
     "state command=7040 step=1 modified=1 undo=3 redo=0", 0x7042},
    // The piece before the trimmed one: kept in place, but the same line
    // drawn the other way round would leave it as a new line.
    {"TrimLeavingAHeadShorterThanTheStoreTakes",
     LINE_A "type 0.0005,-1\ntype 0.0005,1\ntype 5,-1\ntype 5,1\ncommand 7040\n"
     "view 40 3 0\nmove 3 0\nclick 3 0\n",
     {Line(0, "0.000000,0.000000,10.000000,0.000000"), Line(1, "0.000500,-1.000000,0.000500,1.000000"),
      Line(2, "5.000000,-1.000000,5.000000,1.000000")},
     "state command=7040 step=1 modified=1 undo=3 redo=0", 0x7042},
};

INSTANTIATE_TEST_SUITE_P(Probe, CornerRefusals, testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A circle of radius 10 crossed by 50 lines at 100 places, all on the
// screen, picked 5 away from the nearest line: the trim cannot gather them
// all, so it cuts nothing and says why (it only beeped).
TEST(CornerRefusalsRun, TrimOfACircleCrossedAtAHundredPlacesSaysWhy) {
  std::string script = "command 3000\ntype 0,0\ntype 10\ncommand 2000\n";
  for (int i = 0; i < 50; ++i) {
    const std::string x = std::to_string(-9.8 + 0.3 * i);
    script += "type " + x + ",-12\ntype " + x + ",12\n";
  }
  script += "command 7040\nview 10 0 0\nmove 10 0\nclick 10 0\n";
  const probe_test::ProbeOutput r = probe_test::ProbeScript(script);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(LinesStartingWith(r.out, "element ").size(), 51u) << r.out;
  EXPECT_EQ(LinesStartingWith(r.out, "message "), std::vector<std::string>{Refusal(0x7043)}) << r.out;
  EXPECT_EQ(LinesStartingWith(r.out, "state "),
            std::vector<std::string>{"state command=7040 step=1 modified=1 undo=51 redo=0"})
      << r.out;
}

}  // namespace
