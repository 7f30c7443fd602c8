// The same slip typed into every kind of number field of the real program
// gets the same answer. Full-width digits (the input method left in its
// full-width mode) are no number anywhere: the CAM page refused ６ as a tool
// diameter and １２００ as a speed with "out of the range 0.001 - 300",
// though the value lies in it, while the input box, the queries and the
// dialogs said "not a number". A number past what is held (1e999, an
// integer field's 2147483648) is one out of range everywhere, never "not a
// number".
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

}  // namespace
}  // namespace typed_numbers
