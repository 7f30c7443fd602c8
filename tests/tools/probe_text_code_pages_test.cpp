// Texts of DXF files in other code pages, on every road that reads a DXF:
// File > Open, the start-up read, the DWG-read item and the DXF-read item
// read $DWGCODEPAGE (or UTF-8 from AC1021 on) the same way, keep the text as
// Shift-JIS with "?" for what it lacks, and say how many characters they
// replaced. The DXF-read item once read every text as Shift-JIS: "Ø45 café
// 25°C" of ANSI_1252 came in as "ﾘ45 caf�25ｰC", the space after é swallowed;
// it kept the "\U+xxxx" codes of characters as text; and every road lost
// the last letter of an ANSI_1258 text.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/text/read_text_ids.h"
#include "probe_open_drawing.h"
#include "probe_runner.h"
#include "temp_folder.h"

// Named: the probe's test files are also built as one unit.
namespace probe_text_code_pages {

using probe_open::kDxfWays;
using probe_open::OpenDrawing;
using probe_open::ReadBy;
using probe_open::Text;
using probe_open::WayRow;
using probe_test::LinesStartingWith;
using probe_test::ProbeOutput;

struct CodePageRow {
  const char* name;
  std::string header;  // the header's variables after $ACADVER's group 9
  std::string version;
  std::vector<std::string> texts;  // as the file holds them
  std::vector<std::string> read;   // the notes' texts, in UTF-8 as the dump shows them
  int replaced;                    // what the message counts; 0: no message
};

void PrintTo(const CodePageRow& row, std::ostream* os) { *os << row.name; }

const CodePageRow kRows[] = {
    // latin1_codepage.dxf of the cases: Ø and é are not in Shift-JIS, ° is.
    {"ansi_1252", "9\n$DWGCODEPAGE\n3\nANSI_1252\n", "AC1015",
     {"\xD8" "45 caf\xE9 25\xB0" "C", "25\xB0" "C \xB1" "0.1"},
     {"?45 caf? 25°C", "25°C ±0.1"}, 2},
    // From AC1021 on texts are UTF-8, whatever the code page says.
    {"utf8_of_ac1021", "9\n$DWGCODEPAGE\n3\nANSI_1252\n", "AC1021",
     {"\xC3\x98" "45 caf\xC3\xA9 25\xC2\xB0" "C"}, {"?45 caf? 25°C"}, 2},
    // Shift-JIS holds the Cyrillic letters: nothing replaced.
    {"ansi_1251", "9\n$DWGCODEPAGE\n3\nANSI_1251\n", "AC1015", {"\xCF\xF0\xE8\xE2\xE5\xF2"}, {"Привет"}, 0},
    // The texts of cp1258_plain.dxf of the cases: 1258 holds each letter
    // back until the next byte, and the last one of each text was lost
    // ("ABC ? DE"). A mark after a letter makes one character with it.
    {"ansi_1258", "9\n$DWGCODEPAGE\n3\nANSI_1258\n", "AC1009",
     {"C\xE0 ph\xEA", "ABC \xE0 DEF", "Ti\xEA\xEC" "ng"}, {"C? ph?", "ABC ? DEF", "Ti?ng"}, 4},
    // An ISO 8859 part was read as Shift-JIS.
    {"iso_8859_1", "9\n$DWGCODEPAGE\n3\nISO8859-1\n", "AC1015", {"caf\xE9 25\xB0" "C"}, {"caf? 25°C"}, 1},
    // No code page named: the system's, Shift-JIS, as it stands.
    {"shift_jis_unnamed", "", "AC1015", {"\x90\xa1\x96\x40 50"}, {"寸法 50"}, 0},
    // unicode_escapes.dxf of the cases: the characters of "\U+xxxx" codes,
    // as ezdxf decodes them ("Zürich 日本", "∠A=30"); the DXF-read item
    // kept the codes as text.
    {"unicode_codes", "9\n$DWGCODEPAGE\n3\nANSI_1252\n", "AC1009",
     {"Z\\U+00FCrich \\U+65E5\\U+672C", "\\U+2220A=30"}, {"Z?rich 日本", "∠A=30"}, 1},
};

std::string CodePageDxf(const CodePageRow& row) {
  std::string texts;
  double y = 0;
  for (const std::string& t : row.texts) {
    texts += "0\nTEXT\n8\n0\n10\n0\n20\n" + std::to_string(y) + "\n40\n2.5\n1\n" + t + "\n";
    y += 10;
  }
  return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\n" + row.version + "\n" + row.header +
         "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + texts + "0\nENDSEC\n0\nEOF\n";
}

std::string Field(const std::string& line, const std::string& name) {
  const size_t at = line.find(" " + name + "=\"");
  if (at == std::string::npos) return {};
  const size_t from = at + name.size() + 3;
  return line.substr(from, line.find("\" ", from) - from);
}

class TextCodePages : public testing::TestWithParam<CodePageRow> {};

TEST_P(TextCodePages, EveryRoadReadsTheCodePageAndCountsWhatItReplaced) {
  const CodePageRow& row = GetParam();
  TempFolder temp("jv_probe_code_pages");
  temp.Write("texts.dxf", CodePageDxf(row));
  const OpenDrawing open(temp);
  for (const WayRow& way : kDxfWays) {
    SCOPED_TRACE(way.name);
    const ProbeOutput r = ReadBy(way.way, open, temp.File("texts.dxf"));
    ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
    std::vector<std::string> read;
    for (const std::string& line : LinesStartingWith(r.out, "element "))
      if (line.find(" type=32 ") != std::string::npos) read.push_back(Field(line, "text1"));
    EXPECT_EQ(read, row.read);
    const auto messages = LinesStartingWith(r.out, "message ");
    if (row.replaced == 0) {
      EXPECT_TRUE(messages.empty()) << r.out.substr(0, 3000);
      continue;
    }
    ASSERT_EQ(messages.size(), 1u) << r.out.substr(0, 3000);
    // The file's name, then the count.
    EXPECT_NE(r.out.find(temp.File("texts.dxf") + "\n" + Text(jv::read_text::kReplacedCharacters) +
                         std::to_string(row.replaced) + "\""),
              std::string::npos)
        << r.out.substr(0, 3000);
  }
}

INSTANTIATE_TEST_SUITE_P(Probe, TextCodePages, testing::ValuesIn(kRows),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace probe_text_code_pages
