// The analysis toolbar's commands driven through the real windows by a
// probe script, with the shipped texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "probe_runner.h"
#include "temp_folder.h"

namespace {

using probe_test::LinesStartingWith;
using probe_test::Probe;
using probe_test::ProbeOutput;
using probe_test::Shell;

// A square of side 10 from (100, 100), its first side picked inside.
#define SQUARE                                                                                           \
  "command 2000\ntype 100,100\ntype 110,100\ntype 110,100\ntype 110,110\ntype 110,110\ntype 100,110\n" \
  "type 100,110\ntype 100,100\n"

// One script runs every command in a single session, so each step works on the drawing left by the
// steps before it, and the messages, elements and state are checked once at the end.
TEST(ProbeAnalysis, ReportsMeasuresOfTheDrawingAndDeletesDuplicates) {
  TempFolder temp("jv_probe_analysis");
  // The first side is drawn a second time only after the measuring commands, so they meet a square
  // with single sides and 9060 then has one duplicate to find.
  temp.Write("s.probe", SQUARE
             "command 9000\nclick 105 100\n"
             "command 9010\nclick 105 100.2\nclick 105 109.8\n"
             "command 9020\nclick 105 100.2\n"
             "command 9030\nclick 105 100.2\n"
             "command 9040\nclick 105 99.8\n"
             "command 9050\ntype 0.1\nclick 105 100.2\n"
             "command 2000\ntype 100,100\ntype 110,100\n"
             "command 9060\nclick 50 50\n");
  const ProbeOutput r = Probe("--log --dump " + Shell(temp.File("s.probe")));
  ASSERT_EQ(r.status, 0) << r.out;
  const std::vector<std::string> messages = LinesStartingWith(r.out, "message ");
  // By hand: four sides of 10 give 40, 10 x 10 gives 100, and the middle is 100 + 5 both ways.
  // Unsnapped, the distance clicks would give 109.8 - 100.2 = 9.6.
  const std::vector<std::string> expected = {
      "text=\"線,0\r",
      "text=\"距離: 10.00000 X0.00000 Y10.00000\r",  // clicks snap to the sides' middles
      "text=\"周長: 40.00000mm\r",
      "text=\"面積: 100.00 mm2\r",
      "text=\"重心: 105.00000,105.00000\r",
      "text=\"重複要素を 1 個削除しました\"",
  };
  // Stops the test on a wrong count, since the loop below indexes messages by the expected size.
  ASSERT_EQ(messages.size(), expected.size()) << r.out;
  for (size_t k = 0; k < expected.size(); ++k)
    EXPECT_NE(messages[k].find(expected[k]), std::string::npos) << messages[k];
  // The space after the 4 keeps out elements 40 and up.
  const std::vector<std::string> elements = LinesStartingWith(r.out, "element 4 ");
  ASSERT_EQ(elements.size(), 1u) << r.out;
  EXPECT_NE(elements[0].find("type=0 "), std::string::npos) << "the centre of gravity: " << elements[0];
  EXPECT_NE(r.out.find("element 5 type=1"), std::string::npos) << r.out;
  EXPECT_EQ(LinesStartingWith(r.out, "state "),
            std::vector<std::string>{"state command=9060 step=1 modified=1 undo=7 redo=0"})
      << r.out;
}

}  // namespace
