// Texts and values typed through the real windows: a character Shift-JIS
// lacks becomes "?" where it is typed, into the drawing window or the input
// box, and the status bar counts it; a refused entry stays in the box,
// chosen, so that what is typed next takes its place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "probe_runner.h"

namespace typed_keys {

using probe_test::JapaneseText;
using probe_test::LinesStartingWith;
using probe_test::ProbeOutput;

struct TypedRow {
  const char* name;
  const char* script;
  const char* element;             // the start of the element line made
  std::vector<std::string> notes;  // the notes' texts, UTF-8
};

void PrintTo(const TypedRow& row, std::ostream* os) { *os << row.name; }

class ProbeTyped : public testing::TestWithParam<TypedRow> {};

TEST_P(ProbeTyped, TakesWhatWasTyped) {
  const TypedRow& row = GetParam();
  const ProbeOutput r = probe_test::ProbeScript(row.script);
  ASSERT_EQ(r.status, 0) << r.out;
  const std::vector<std::string> elements = LinesStartingWith(r.out, "element ");
  ASSERT_EQ(elements.size(), 1u) << r.out;
  EXPECT_EQ(elements[0].rfind(row.element, 0), 0u) << r.out;
  std::vector<std::string> notes;
  for (const std::string& line : LinesStartingWith(r.out, "note text=")) notes.push_back(line.substr(10));
  std::vector<std::string> want;
  for (const std::string& n : row.notes) want.push_back("\"" + n + "\"");
  EXPECT_EQ(notes, want) << r.out;
  EXPECT_EQ(LinesStartingWith(r.out, "message ").size(), 0u) << r.out;
}

const std::string kReplaced = JapaneseText(0x40E);

const TypedRow kRows[] = {
    // The first key reaches the drawing window, the rest the input box.
    {"NoteKeyedIntoTheDrawingWindow", "command 6000\nclick 50 50\nkeys \xC3\x98" "8 \xE7\xA9\xB4\ntype\n",
     "element 0 type=32 page=0 layer=0 color=12 linetype=0 width=0 geom=50.000000,50.000000,0.000000,3.200000 "
     "bytes=0 text1=\"?8 \xE7\xA9\xB4\"",
     {kReplaced + "1"}},
    {"LeaderNoteKeyedIntoTheDrawingWindow", "command 6010\nclick 60 60\nclick 70 70\nkeys \xE2\x8C\x80" "10\ntype\n",
     "element 0 type=33 page=0 layer=0 color=12 linetype=0 width=1 geom=70.000000,70.000000,60.000000,60.000000 "
     "bytes=9,0 text1=\"?10\"",
     {kReplaced + "1"}},
    // Typed into the box: two characters of one key press's text.
    {"NoteTypedIntoTheBox", "command 6000\nclick 10 10\ntype caf\xC3\xA9 \xE2\x80\x93\n",
     "element 0 type=32 page=0 layer=0 color=12 linetype=0 width=0 geom=10.000000,10.000000,0.000000,3.200000 "
     "bytes=0 text1=\"caf? ?\"",
     {kReplaced + "1", kReplaced + "1"}},
    // "190.0" is refused and stays chosen: "190,0" takes its place.
    {"LineEndRefusedThenMended", "command 2000\ntype 150,0\ntype 190.0\ntype 190,0\n",
     "element 0 type=1 page=0 layer=0 color=0 linetype=0 width=1 geom=150.000000,0.000000,190.000000,0.000000",
     {JapaneseText(0x40A) + " '190.0'"}},
};

INSTANTIATE_TEST_SUITE_P(Probe, ProbeTyped, testing::ValuesIn(kRows),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace typed_keys
