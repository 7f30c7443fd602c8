// The status bar's element count pane through the real windows: "L" and the
// slots in use right-aligned in ten places, deleted elements included (a
// slot is never handed out again), after every change of the drawing. It
// stayed blank whatever the drawing held.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "probe_runner.h"
#include "temp_folder.h"

namespace probe_element_count_pane {
namespace {

using probe_test::DumpField;
using probe_test::LinesStartingWith;
using probe_test::Probe;
using probe_test::ProbeOutput;
using probe_test::Shell;

#define TWO_LINES "command 2000\nclick 10 50\nclick 90 50\ncommand 2000\nclick 10 20\nclick 90 20\n"

struct PaneCase {
  const char* name;
  // The probe's options and script; @JV1 stands for a drawing of three lines.
  const char* options;
  const char* script;
  int count;
};

void PrintTo(const PaneCase& c, std::ostream* os) { *os << c.name; }

const PaneCase kCases[] = {
    {"NothingDrawn", "", "", 0},
    {"LinesDrawn", "", TWO_LINES, 2},
    {"DeletedOneStillCounted", "", TWO_LINES "command 7070\nclick 50 50\n", 2},
    {"UndoneAndRedone", "", TWO_LINES "action AcUndo\naction AcRedo\naction AcUndo\n", 2},
    {"OpenedAtStart", "--open @JV1", "", 3},
    {"OpenedOverADrawing", "", TWO_LINES "command 2000\nclick 10 80\nclick 90 80\ncommand 2000\nclick 10 90\n"
                               "click 90 90\nanswer ok\nfile @JV1\naction AcFileOpen\n", 3},
    {"DrawnAfterOpening", "--open @JV1", TWO_LINES, 5},
    {"NewAfterOpening", "--open @JV1", "action AcFileNew\n", 0},
};

std::string Filled(std::string text, const TempFolder& temp) {
  const std::string file = temp.File("three.jv1");
  for (size_t at = text.find("@JV1"); at != std::string::npos; at = text.find("@JV1", at + file.size()))
    text.replace(at, 4, file);
  return text;
}

class ElementCountPane : public testing::TestWithParam<PaneCase> {};

TEST_P(ElementCountPane, ShowsTheSlotsInUse) {
  const PaneCase& c = GetParam();
  TempFolder temp("jv_probe_count_pane");
  temp.Write("three.probe", "command 2000\nclick 10 10\nclick 20 10\nclick 20 20\nclick 30 20\nclick 30 30\n"
                            "click 40 30\n");
  const ProbeOutput made = Probe("--save " + Shell(temp.File("three.jv1")) + " " + Shell(temp.File("three.probe")));
  ASSERT_EQ(made.status, 0) << made.out;
  temp.Write("s.probe", Filled(c.script, temp));
  const ProbeOutput r = Probe("--log --dump " + Filled(c.options, temp) + " " + Shell(temp.File("s.probe")));
  ASSERT_EQ(r.status, 0) << r.out;
  char expected[32];
  std::snprintf(expected, sizeof expected, "L%10d", c.count);
  const std::vector<std::string> status = LinesStartingWith(r.out, "status ");
  ASSERT_EQ(status.size(), 1u) << r.out;
  EXPECT_EQ(DumpField(status[0], "elements"), expected) << r.out;
  EXPECT_EQ(LinesStartingWith(r.out, "element ").size(), static_cast<size_t>(c.count)) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Probe, ElementCountPane, testing::ValuesIn(kCases),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace probe_element_count_pane
