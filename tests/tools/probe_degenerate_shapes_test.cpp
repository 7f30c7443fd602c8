// A line, rectangle, circle or arc of no size is refused with the reason,
// as the two-point arc says two points that are one: these once beeped
// alone and drew nothing. Typed, the reason goes to the status bar (the
// keys typed after it go on into the input box); clicked, into the box.
// The step stays, so the next point is taken.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "probe_runner.h"

namespace degenerate_shapes {
namespace {

using probe_test::JapaneseText;
using probe_test::LinesStartingWith;
using probe_test::ProbeOutput;

struct ShapeRow {
  const char* name;
  const char* script;
  int textId;         // the reason
  bool typed = true;  // said in the status bar; else in the box
  const char* state = "";  // the step the command is still at
};

void PrintTo(const ShapeRow& row, std::ostream* os) { *os << row.name; }

const ShapeRow kRows[] = {
    {"TwoPointLine", "command 2000\ntype 10,10\ntype 10,10\n", 0x440, true, "command=2000 step=2"},
    {"TwoPointLineClicked", "command 2000\nclick 10 10\nclick 10 10\n", 0x440, false, "command=2000 step=2"},
    {"OrthogonalLine", "command 2010\ntype 10,10\ntype 10,10\n", 0x440, true, "command=2010 step=2"},
    {"ChainOfLines", "command 2020\ntype 10,10\ntype 10,10\n", 0x440, true, "command=2020 step=2"},
    {"AngleLine", "command 2040\ntype 30\ntype 10,10\ntype 10,10\n", 0x440, true, "command=2040 step=3"},
    {"Rectangle", "command 2030\ntype 10,10\ntype 10,10\n", 0x441, true, "command=2030 step=2"},
    {"CircleOfRadiusZero", "command 3000\ntype 10,10\ntype 0\n", 0x442, true, "command=3000 step=2"},
    {"CircleOfATinyRadius", "command 3000\ntype 10,10\ntype 0.00001\n", 0x442, true, "command=3000 step=2"},
    {"CircleOfRadiusZeroClicked", "command 3000\nclick 10 10\nclick 10 10\n", 0x442, false, "command=3000 step=2"},
    // one point given again: refused at the second, as it would be a third time
    {"ThreePointCircleOnePoint", "command 3030\ntype 10,10\ntype 10,10\n", 0x443, true, "command=3030 step=2"},
    {"ThreePointArcOnePoint", "command 3050\ntype 10,10\ntype 10,10\n", 0x443, true, "command=3050 step=2"},
};

class ProbeDegenerateShape : public testing::TestWithParam<ShapeRow> {};

TEST_P(ProbeDegenerateShape, IsRefusedWithTheReason) {
  const ShapeRow& row = GetParam();
  const ProbeOutput r = probe_test::ProbeScript(row.script);
  ASSERT_EQ(r.status, 0) << r.out;
  const std::vector<std::string> said = LinesStartingWith(r.out, row.typed ? "note " : "message ");
  ASSERT_EQ(said.size(), 1u) << r.out;
  EXPECT_NE(said[0].find("text=\"" + JapaneseText(row.textId)), std::string::npos) << said[0];
  if (row.typed) EXPECT_TRUE(LinesStartingWith(r.out, "message ").empty()) << r.out;
  EXPECT_EQ(LinesStartingWith(r.out, "beep").size(), 1u) << r.out;
  EXPECT_TRUE(LinesStartingWith(r.out, "element ").empty()) << r.out;
  EXPECT_NE(r.out.find("state " + std::string(row.state) + " "), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Probe, ProbeDegenerateShape, testing::ValuesIn(kRows),
                         [](const auto& i) { return std::string(i.param.name); });

// The step stays: the next point makes the shape.
TEST(ProbeDegenerateShapeAgain, TheNextPointIsTaken) {
  const ProbeOutput r =
      probe_test::ProbeScript("command 2000\ntype 10,10\ntype 10,10\ntype 20,10\n"
                              "command 3030\ntype 10,10\ntype 10,10\ntype 20,10\ntype 15,15\n");
  ASSERT_EQ(r.status, 0) << r.out;
  const std::vector<std::string> elements = LinesStartingWith(r.out, "element ");
  ASSERT_EQ(elements.size(), 2u) << r.out;
  EXPECT_NE(elements[0].find("geom=10.000000,10.000000,20.000000,10.000000"), std::string::npos) << elements[0];
  EXPECT_NE(elements[1].find("geom=15.000000,10.000000,5.000000"), std::string::npos) << elements[1];
}

}  // namespace
}  // namespace degenerate_shapes
