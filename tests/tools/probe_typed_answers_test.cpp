// What is typed at a step, through the real program: a yes-or-no question
// takes y and n typed full-width (a kana keyboard, an input method left in
// its full-width mode), which it once dropped while the question waited;
// any other key there is said, with how to answer; a point typed with
// blanks around it is taken as the fields take " 5", where " 10,10" was
// refused as no point.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "probe_runner.h"
#include "temp_folder.h"

namespace typed_answers {
namespace {

using probe_test::LinesStartingWith;
using probe_test::ProbeOutput;
using probe_test::Shell;

// Two lines, the second on the first: the deletion of duplicates asks
// whether to delete it. Opened, so that the keys go to the drawing window.
const char* const kTwoLinesOnOne =
    "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n40\n21\n0\n"
    "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n40\n21\n0\n0\nENDSEC\n0\nEOF\n";

struct AnswerRow {
  const char* name;
  std::string script;
  size_t elements;  // after the script
  std::vector<std::string> said = {};  // the notes in the status bar, UTF-8
};
void PrintTo(const AnswerRow& row, std::ostream* os) { *os << row.name; }

const AnswerRow kRows[] = {
    {"FullWidthYesDeletes", "command 9060\nkeys ｙ\n", 1},
    {"FullWidthCapitalYesDeletes", "command 9060\nkeys Ｙ\n", 1},
    {"HalfWidthYesDeletes", "command 9060\nkeys y\n", 1},
    {"OtherKanaIsNoAnswer", "command 9060\nkeys ア\n", 2, {probe_test::JapaneseText(0x0411) + " 'ア'"}},
    // blanks before, and around the comma, of typed points: one more line
    {"BlanksAroundAPoint", "command 2000\ntype  10,10\ntype 20 , 20\n", 3},
};

class TypedAnswer : public testing::TestWithParam<AnswerRow> {};

TEST_P(TypedAnswer, IsTakenAsTheStepAsksIt) {
  const AnswerRow& row = GetParam();
  TempFolder temp("jv_probe_typed_answers");
  temp.Write("lines.dxf", kTwoLinesOnOne);
  const ProbeOutput r = probe_test::ProbeScript(row.script, "--log --dump --open " + Shell(temp.File("lines.dxf")));
  ASSERT_EQ(r.status, 0) << r.out;
  size_t standing = 0;
  for (const std::string& line : LinesStartingWith(r.out, "element "))
    if (line.find(" deleted ") == std::string::npos) ++standing;
  EXPECT_EQ(standing, row.elements) << r.out;
  std::vector<std::string> notes;
  for (const std::string& line : LinesStartingWith(r.out, "note text=\""))
    notes.push_back(line.substr(11, line.size() - 12));
  EXPECT_EQ(notes, row.said) << r.out;
  EXPECT_EQ(LinesStartingWith(r.out, "beep").size(), row.said.size()) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Probe, TypedAnswer, testing::ValuesIn(kRows),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace typed_answers
