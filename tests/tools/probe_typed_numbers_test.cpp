// The same slip typed into every kind of number field of the real program
// gets the same answer. Full-width digits (the input method left in its
// full-width mode) are no number anywhere: the CAM page refused ６ as a tool
// diameter and １２００ as a speed with "out of the range 0.001 - 300",
// though the value lies in it, while the input box, the queries and the
// dialogs said "not a number". A number past what is held (1e999, an
// integer field's 2147483648) is one out of range everywhere, never "not a
// number". The spin boxes once dropped such a key without a word.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "probe_runner.h"

namespace typed_numbers {
namespace {

using probe_test::JapaneseText;
using probe_test::LinesStartingWith;
using probe_test::Occurrences;
using probe_test::ProbeOutput;

constexpr int kNotANumber = 0x51E, kOutOfRange = 0x54B, kNotAPoint = 0x40A;

struct NumberRow {
  const char* name;
  std::string script;
  const char* typed;
  int textId;
  const char* range = "";   // after an out-of-range text
  const char* stays = "";   // in the log when the refused value left its field open
};

void PrintTo(const NumberRow& row, std::ostream* os) { *os << row.name; }

#define ELLIPSE_CENTRE "command 3060\ntype 140,120\n"
#define DOUBLES "-1.79769313486232E308 - 1.79769313486232E308"

const NumberRow kRows[] = {
    // the CAM page's edits, OK pressed
    {"CamToolFullWidth", "command 0xB040\nfield EditDiameter ６\naction SetCamButton\n", "６", kNotANumber},
    {"CamSpeedFullWidth", "command 0xB040\nfield EditS １２００\naction SetCamButton\n", "１２００", kNotANumber},
    {"CamStepFullWidthPoint", "command 0xB040\nfield EditQ 0．5\naction SetCamButton\n", "0．5", kNotANumber},
    {"CamToolPastTheDoubles", "command 0xB040\nfield EditDiameter 1e999\naction SetCamButton\n", "1e999", kOutOfRange,
     "0.001 - 300"},
    // the command input box at a step that asks for a value, and for a point
    {"InputBoxValueFullWidth", ELLIPSE_CENTRE "type ６\n", "６", kNotANumber},
    {"InputBoxPointFullWidth", "command 2000\ntype １０,２０\n", "１０,２０", kNotAPoint},
    {"InputBoxValuePastTheDoubles", ELLIPSE_CENTRE "type 1e999\n", "1e999", kOutOfRange, DOUBLES},
    // the text-size query: refused inside it, the next answer taken
    {"QueryFullWidth", "input ３．５\ninput 3.5\naction TextSizeButton\n", "３．５", kNotANumber, "", "-> \"3.5\""},
    {"QueryPastTheDoubles", "input 1e999\ninput 3.5\naction TextSizeButton\n", "1e999", kOutOfRange, "0.1 - 1000",
     "-> \"3.5\""},
    // the dialogs' real and whole fields
    {"SettingsRealFullWidth", "fill GridEdit ５\naction ConfigButton\n", "５", kNotANumber, "",
     "dialog ConfigDlg ok -> open"},
    {"SettingsWholeFullWidth", "fill ScrollFacEdit １５０\naction ConfigButton\n", "１５０", kNotANumber, "",
     "dialog ConfigDlg ok -> open"},
    {"SettingsWholePastAnInt", "fill ScrollFacEdit 2147483648\naction ConfigButton\n", "2147483648", kOutOfRange,
     "1 - 1000", "dialog ConfigDlg ok -> open"},
    {"PageScaleFullWidth", "fill DrawScaleCombo ２\naction AcPageSetting\n", "２", kNotANumber, "",
     "dialog PageDlg ok -> open"},
    {"VectorFontWidthFullWidth", "fill WidthEdit ５\naction VectorFontItem\n", "５", kNotANumber, "",
     "dialog VectorFontDlg ok -> open"},
    // the spin boxes, as each key comes: the box keeps its value and says so
    {"TrueTypeFactorFullWidth", "fill TTXFacTrackBar ５\naction TTypeItem\n", "５", kNotANumber},
    {"TrueTypeIntervalPastRange", "fill IntervalTrackBar 200\naction TTypeItem\n", "200", kOutOfRange, "50 - 150"},
    {"NcDecimalsFullWidth", "field FloatPoint ４\n", "４", kNotANumber},
    {"NcDecimalsPastRange", "field FloatPoint 4\n", "4", kOutOfRange, "0 - 3"},
};

#undef ELLIPSE_CENTRE
#undef DOUBLES

class TypedNumber : public testing::TestWithParam<NumberRow> {};

TEST_P(TypedNumber, IsRefusedWithTheSameTrueReasonInEveryField) {
  const NumberRow& row = GetParam();
  const ProbeOutput r = probe_test::ProbeScript(row.script, "--log");
  ASSERT_EQ(r.status, 0) << r.out;
  // In a box, or in the status bar (on one line) where a typed key brought it.
  const std::string reason = "text=\"" + JapaneseText(row.textId) + row.range;
  const std::string boxed = reason + "\r\n'" + row.typed + "'\"", noted = reason + " '" + row.typed + "'\"";
  EXPECT_EQ(Occurrences(r.out, boxed) + Occurrences(r.out, noted), 1u) << noted << "\n" << r.out;
  EXPECT_EQ(LinesStartingWith(r.out, "beep").size(), 1u) << r.out;
  if (*row.stays) EXPECT_NE(r.out.find(row.stays), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Fields, TypedNumber, testing::ValuesIn(kRows),
                         [](const auto& i) { return std::string(i.param.name); });

// A sum typed as the offset distance reads each term as every number field
// reads one. "1,5+1" showed 1 and a second Enter offset the line by 1, and
// "2x+3" offset it by 3: a term that is no number counted 0. Now the sum is
// refused at each Enter as "1,5" alone is, and nothing is offset; a sum of
// numbers is shown, and the second Enter offsets by it.
struct SumRow {
  const char* name;
  const char* typed;
  const char* offset;  // the offset line's geometry, or "" for none
};

void PrintTo(const SumRow& row, std::ostream* os) { *os << row.name; }

const SumRow kSums[] = {
    {"CommaInTerm", "1,5+1", ""},
    {"LetterInTerm", "2x+3", ""},
    {"TwoPointsInTerm", "1.2.3+1", ""},
    {"CommaInLastTerm", "3-1,5", ""},
    {"FullWidthTerm", "２+1", ""},
    {"Numbers", "1.5+1", "geom=0.000000,2.500000,100.000000,2.500000"},
};

class Sum : public testing::TestWithParam<SumRow> {};

TEST_P(Sum, WithATermThatIsNoNumberIsRefused) {
  const SumRow& row = GetParam();
  const std::string line = "command 2000\ntype 0,0\ntype 100,0\n";
  const ProbeOutput r = probe_test::ProbeScript(
      line + "command 8120\ntype " + row.typed + "\ntype\nclick 50 0\nclick 50 10\n", "--log --dump");
  ASSERT_EQ(r.status, 0) << r.out;
  const std::string refused = "note text=\"" + JapaneseText(kNotANumber) + " '" + row.typed + "'\"";
  const std::vector<std::string> offsets = LinesStartingWith(r.out, "element 1 ");
  if (*row.offset) {
    EXPECT_EQ(Occurrences(r.out, refused), 0u) << r.out;
    ASSERT_EQ(offsets.size(), 1u) << r.out;
    EXPECT_NE(offsets[0].find(row.offset), std::string::npos) << offsets[0];
  } else {
    EXPECT_EQ(Occurrences(r.out, refused), 2u) << r.out;  // at both Enters
    EXPECT_TRUE(offsets.empty()) << r.out;
  }
}

INSTANTIATE_TEST_SUITE_P(Offset, Sum, testing::ValuesIn(kSums), [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace typed_numbers
