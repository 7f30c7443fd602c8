// Texts of DXF files in other code pages, on every road that reads a DXF:
// File > Open, the start-up read, the DWG-read item and the DXF-read item
// read $DWGCODEPAGE (or UTF-8 from AC1021 on) the same way, keep the text as
// Shift-JIS with "?" for what it lacks, and say how many characters they
// replaced. The DXF-read item once read every text as Shift-JIS: "Ø45 café
// 25°C" of ANSI_1252 came in as "ﾘ45 caf�25ｰC", the space after é swallowed;
// it kept the "\U+xxxx" codes of characters as text; and every road lost
// the last letter of an ANSI_1258 text. The code pages named without a
// number, a byte that begins no character and "\M+" codes were misread.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/text/read_text_ids.h"
#include "probe_import_samples.h"
#include "probe_open_drawing.h"
#include "probe_runner.h"
#include "required_inputs.h"
#include "temp_folder.h"
#include "tests/import/dwg/readers/dwg12_fixture.h"

// Named: the probe's test files are also built as one unit.
namespace probe_text_code_pages {

using probe_open::kDxfWays;
using probe_open::OpenDrawing;
using probe_open::ReadBy;
using probe_open::Text;
using probe_open::WayRow;
using probe_test::DumpField;
using probe_test::LinesStartingWith;
using probe_test::ProbeOutput;
namespace fs = std::filesystem;

struct CodePageRow {
  const char* name;
  std::string header;  // the header's variables after $ACADVER's group 9
  std::string version;
  std::vector<std::string> texts;  // as the file holds them
  std::vector<std::string> read;   // the notes' texts, in UTF-8 as the dump shows them
  int replaced;                    // what the message counts; 0: no message
  const char* unreadCodePage = nullptr;  // named by a message of its own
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
    // The code pages named without a number were read as Shift-JIS:
    // cp_big5.dxf of the cases gave "､､､・" for "中文". Big5's second bytes
    // may be backslashes ("許功"). What ezdxf reads with the file's encoding.
    {"big5", "9\n$DWGCODEPAGE\n3\nBIG5\n", "AC1009", {"\xA4\xA4\xA4\xE5", "\xB3\x5C\xA5\x5C"}, {"中文", "許功"}, 0},
    {"gb2312", "9\n$DWGCODEPAGE\n3\nGB2312\n", "AC1009", {"\xD6\xD0\xCE\xC4"}, {"中文"}, 0},
    // Shift-JIS lacks Hangul.
    {"ksc5601", "9\n$DWGCODEPAGE\n3\nKSC5601\n", "AC1009", {"A\xC7\xD1"}, {"A?"}, 1},
    {"johab", "9\n$DWGCODEPAGE\n3\nJOHAB\n", "AC1009", {"\xD0\x65\x8A\x81"}, {"??"}, 2},
    {"mac_roman", "9\n$DWGCODEPAGE\n3\nMAC-ROMAN\n", "AC1009", {"caf\x8E"}, {"caf?"}, 1},
    // lead_936_r12.dxf of the cases: a lone lead byte after "中文" turned
    // the text into half-width katakana ("ﾖﾐﾎﾄﾖ"), uncounted. ezdxf reads
    // "中文" and the byte escaped, "许功" and "ABC".
    {"lone_lead_byte_936", "9\n$DWGCODEPAGE\n3\nANSI_936\n", "AC1009",
     {"\xD6\xD0\xCE\xC4\xD6", "\xD0\xED\xB9\xA6", "ABC"}, {"中文?", "?功", "ABC"}, 2},
    {"lone_lead_byte_shift_jis", "", "AC1009", {"\x90\xA1\x96"}, {"寸?"}, 1},
    // mif_1252_r12.dxf of the cases: "\M+nxxxx" is the character xxxx of
    // code page n (1 932, 2 950): "窟表". File > Open read xxxx as Unicode
    // ("豁?"), the DXF-read item kept the codes. 8C41 is none of 950's.
    {"multi_byte_codes", "9\n$DWGCODEPAGE\n3\nANSI_1252\n", "AC1009",
     {"\\M+18C41\\M+1955C", "A\\M+28C41B", "caf\xE9"}, {"窟表", "A?B", "caf?"}, 2},
    // A code page the program cannot read: the texts as Shift-JIS, and said.
    {"unknown_code_page", "9\n$DWGCODEPAGE\n3\nANSI_9999\n", "AC1009", {"\x90\xA1\x96\x40"}, {"寸法"}, 0,
     "ANSI_9999"},
    {"utf16_code_page", "9\n$DWGCODEPAGE\n3\nANSI_1200\n", "AC1009", {"AB"}, {"AB"}, 0, "ANSI_1200"},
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
      if (line.find(" type=32 ") != std::string::npos) read.push_back(DumpField(line, "text1"));
    EXPECT_EQ(read, row.read);
    const auto messages = LinesStartingWith(r.out, "message ");
    EXPECT_EQ(messages.size(), (row.replaced > 0 ? 1u : 0u) + (row.unreadCodePage ? 1u : 0u))
        << r.out.substr(0, 3000);
    // The file's name, then the count or the code page.
    if (row.replaced > 0)
      EXPECT_NE(r.out.find(temp.File("texts.dxf") + "\n" + Text(jv::read_text::kReplacedCharacters) +
                           std::to_string(row.replaced) + "\""),
                std::string::npos)
          << r.out.substr(0, 3000);
    if (row.unreadCodePage)
      EXPECT_NE(r.out.find(temp.File("texts.dxf") + "\n" + Text(jv::read_text::kUnreadCodePage) +
                           row.unreadCodePage + "\""),
                std::string::npos)
          << r.out.substr(0, 3000);
  }
}

INSTANTIATE_TEST_SUITE_P(Probe, TextCodePages, testing::ValuesIn(kRows),
                         [](const auto& i) { return std::string(i.param.name); });

// "\M+" codes in every kind of text a DXF holds: a multi-line text (in two
// runs, the second in braces and lower case), an attribute, a dimension's
// text in its block, each read as Unicode ("M豁?") where the code page
// 932 gives "M窟表". The DXF-read item leaves multi-line texts out.
std::string KindsDxf() {
  const std::vector<std::pair<const char*, const char*>> rows = {
      {"0", "SECTION"}, {"2", "HEADER"}, {"9", "$ACADVER"}, {"1", "AC1015"}, {"9", "$DWGCODEPAGE"}, {"3", "ANSI_1252"},
      {"0", "ENDSEC"}, {"0", "SECTION"}, {"2", "BLOCKS"},
      {"0", "BLOCK"}, {"8", "0"}, {"2", "B"}, {"70", "2"}, {"10", "0"}, {"20", "0"}, {"30", "0"}, {"3", "B"},
      {"0", "ATTDEF"}, {"8", "0"}, {"10", "0"}, {"20", "0"}, {"30", "0"}, {"40", "2.5"}, {"1", "X"}, {"3", "P"},
      {"2", "TAG"}, {"70", "0"}, {"0", "ENDBLK"}, {"8", "0"},
      {"0", "BLOCK"}, {"8", "0"}, {"2", "*D1"}, {"70", "1"}, {"10", "0"}, {"20", "0"}, {"30", "0"}, {"3", "*D1"},
      {"0", "MTEXT"}, {"8", "0"}, {"10", "5"}, {"20", "-4"}, {"40", "2.5"}, {"1", "D\\M+1955C"},
      {"0", "ENDBLK"}, {"8", "0"}, {"0", "ENDSEC"},
      {"0", "SECTION"}, {"2", "ENTITIES"},
      {"0", "LINE"}, {"8", "0"}, {"10", "0"}, {"20", "0"}, {"11", "10"}, {"21", "0"},
      {"0", "MTEXT"}, {"8", "0"}, {"10", "0"}, {"20", "20"}, {"40", "2.5"}, {"1", "M\\M+18C41{\\m+1955C}"},
      {"0", "INSERT"}, {"8", "0"}, {"66", "1"}, {"2", "B"}, {"10", "50"}, {"20", "0"},
      {"0", "ATTRIB"}, {"8", "0"}, {"10", "50"}, {"20", "0"}, {"40", "2.5"}, {"1", "A\\M+18C41"}, {"2", "TAG"},
      {"70", "0"}, {"0", "SEQEND"}, {"8", "0"},
      {"0", "DIMENSION"}, {"8", "0"}, {"2", "*D1"}, {"10", "0"}, {"20", "-10"}, {"11", "5"}, {"21", "-8"},
      {"13", "0"}, {"23", "-5"}, {"14", "10"}, {"24", "-5"}, {"70", "1"},
      {"0", "ENDSEC"}, {"0", "EOF"}};
  std::string dxf;
  for (const auto& [code, value] : rows) dxf += std::string(code) + "\n" + value + "\n";
  return dxf;
}

class MultiByteCodes : public testing::TestWithParam<WayRow> {};

TEST_P(MultiByteCodes, AreTheirCharactersInEveryKindOfText) {
  TempFolder temp("jv_probe_multi_byte_codes");
  temp.Write("kinds.dxf", KindsDxf());
  const OpenDrawing open(temp);
  const ProbeOutput r = ReadBy(GetParam().way, open, temp.File("kinds.dxf"));
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  std::vector<std::string> read;
  for (const std::string& line : LinesStartingWith(r.out, "element "))
    if (line.find(" type=32 ") != std::string::npos) read.push_back(DumpField(line, "text1"));
  std::sort(read.begin(), read.end());
  if (GetParam().way == probe_open::Way::DxfReadItem)
    EXPECT_EQ(read, std::vector<std::string>{"A窟"});
  else
    EXPECT_EQ(read, (std::vector<std::string>{"A窟", "D表", "M窟", "表"}));
}

INSTANTIATE_TEST_SUITE_P(Probe, MultiByteCodes, testing::ValuesIn(kDxfWays),
                         [](const auto& i) { return std::string(i.param.name); });

// ---- DWG --------------------------------------------------------------------

// cpd_ansi_1250.dwg of the cases (one TEXT "Łódź Příliš", header code page
// 28) with its header's code-page number set to each row's. Only nine
// numbers were known: 28 came in as "｣…Pli…", unsaid, where the same
// drawing as DXF reads "??d? P??li?". The texts as the bytes decode in each
// code page (Python's codecs), made Shift-JIS.
struct DwgRow {
  const char* name;
  int number;
  const char* read;  // nullptr: as the number of the system's code page (38) reads it
  int replaced;
  const char* unreadCodePage = nullptr;
};

void PrintTo(const DwgRow& row, std::ostream* os) { *os << row.name; }

const DwgRow kDwgRows[] = {
    {"ansi_1250", 28, "??d? P??li?", 6},
    {"ansi_1253", 32, "￡σd? Pψνli?", 2},
    {"ansi_1257", 36, "￡?d? P??li?", 5},
    {"ansi_874", 37, "??d? P??li?", 6},
    {"ansi_1252", 30, "￡?d? P??li?", 5},
    // Not an 8-bit code page, and a number past the format's table: read as
    // the system's, and said; as Shift-JIS, 9F before a blank and the last
    // byte 9A begin no character.
    {"ansi_1200", 43, nullptr, 2, "ANSI_1200"},
    {"past_the_table", 50, nullptr, 2, "DWG 50"},
};

std::vector<std::string> DumpedTexts(const std::string& out) {
  std::vector<std::string> read;
  for (const std::string& line : LinesStartingWith(out, "element "))
    if (line.find(" type=32 ") != std::string::npos) read.push_back(DumpField(line, "text1"));
  return read;
}

class DwgTextCodePages : public testing::TestWithParam<std::tuple<DwgRow, WayRow>> {};

TEST_P(DwgTextCodePages, ReadTheHeadersCodePage) {
  const auto& [row, way] = GetParam();
  const fs::path source = probe_import::SharedCase("import_names/cpd_ansi_1250.dwg");
  JV_REQUIRE_INPUT(!source.empty(), "shared cases");
  TempFolder temp("jv_probe_dwg_code_pages");
  const std::string bytes = temp.Read(source.string());
  ASSERT_GT(bytes.size(), 0x15u);
  const auto withNumber = [&](int number) {
    std::string b = bytes;
    b[0x13] = static_cast<char>(number & 0xFF);
    b[0x14] = static_cast<char>(number >> 8);
    return b;
  };
  temp.Write("d.dwg", withNumber(row.number));
  const OpenDrawing open(temp);
  const ProbeOutput r = ReadBy(way.way, open, temp.File("d.dwg"));
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  std::vector<std::string> expected;
  if (row.read) {
    expected.push_back(row.read);
  } else {
    temp.Write("system.dwg", withNumber(38));
    expected = DumpedTexts(ReadBy(way.way, open, temp.File("system.dwg")).out);
    ASSERT_EQ(expected.size(), 1u);
  }
  EXPECT_EQ(DumpedTexts(r.out), expected);
  const auto messages = LinesStartingWith(r.out, "message ");
  EXPECT_EQ(messages.size(), (row.replaced > 0 ? 1u : 0u) + (row.unreadCodePage ? 1u : 0u)) << r.out.substr(0, 3000);
  if (row.replaced > 0)
    EXPECT_NE(r.out.find(temp.File("d.dwg") + "\n" + Text(jv::read_text::kReplacedCharacters) +
                         std::to_string(row.replaced) + "\""),
              std::string::npos)
        << r.out.substr(0, 3000);
  if (row.unreadCodePage)
    EXPECT_NE(r.out.find(temp.File("d.dwg") + "\n" + Text(jv::read_text::kUnreadCodePage) + row.unreadCodePage +
                         "\""),
              std::string::npos)
        << r.out.substr(0, 3000);
}

INSTANTIATE_TEST_SUITE_P(Probe, DwgTextCodePages,
                         testing::Combine(testing::ValuesIn(kDwgRows), testing::ValuesIn(probe_open::kEngineWays)),
                         probe_open::RowOnWayName);

// ---- R11/R12 DWG --------------------------------------------------------------

// The header of an AC1009 drawing numbers its code page at 0x3F9, in the
// table of R13 and later; its texts were read as Shift-JIS whatever it
// said: "Möunting Höles" of ANSI_1252 came in as "M\uE49Dnting H\uE494es",
// "Мир" of ANSI_1251 as "ﾌ頏", unsaid. The texts as the bytes decode in each
// code page (Python's codecs), made Shift-JIS.
struct R12Row {
  const char* name;
  int number;
  bool shortHeader;  // the entities start before the code page's word
  std::string text;  // as the file holds it
  const char* read;
  int replaced;
  const char* unreadCodePage = nullptr;
  const char* assumedCodePage = nullptr;
};

void PrintTo(const R12Row& row, std::ostream* os) { *os << row.name; }

const R12Row kR12Rows[] = {
    {"ansi_1252", 30, false, "M\xF6unting H\xF6les", "M?unting H?les", 2},
    // Shift-JIS holds the Cyrillic letters.
    {"ansi_1251", 29, false, "\xCC\xE8\xF0", "Мир", 0},
    {"none_named", 0, false, "\x90\xA1\x96\x40", "寸法", 0},
    {"past_the_table", 50, false, "\x90\xA1\x96\x40", "寸法", 0, "DWG 50"},
    // The oldest versions' headers end before the word: Shift-JIS, said.
    {"header_too_short", 30, true, "\x90\xA1\x96\x40", "寸法", 0, nullptr, "ANSI_932"},
};

std::string R12TextDwg(const R12Row& row) {
  using dwg12_fixture::Dwg12Bytes;
  dwg12_fixture::R12File file;
  file.codePage = row.number;
  file.shortHeader = row.shortHeader;
  file.layerColor = 7;
  Dwg12Bytes text;
  text.F64(0).F64(0).F64(2.5).Str(row.text);
  file.entities = {dwg12_fixture::Record(7, 0, text)};
  const std::vector<std::uint8_t> bytes = file.Build();
  return std::string(bytes.begin(), bytes.end());
}

class R12DwgTextCodePages : public testing::TestWithParam<std::tuple<R12Row, WayRow>> {};

TEST_P(R12DwgTextCodePages, ReadTheHeadersCodePage) {
  const auto& [row, way] = GetParam();
  TempFolder temp("jv_probe_r12_code_pages");
  temp.Write("d.dwg", R12TextDwg(row));
  const OpenDrawing open(temp);
  const ProbeOutput r = ReadBy(way.way, open, temp.File("d.dwg"));
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  EXPECT_EQ(DumpedTexts(r.out), std::vector<std::string>{row.read});
  const auto messages = LinesStartingWith(r.out, "message ");
  EXPECT_EQ(messages.size(), (row.replaced > 0 ? 1u : 0u) + (row.unreadCodePage ? 1u : 0u) +
                                 (row.assumedCodePage ? 1u : 0u))
      << r.out.substr(0, 3000);
  const std::string file = temp.File("d.dwg") + "\n";
  if (row.replaced > 0)
    EXPECT_NE(r.out.find(file + Text(jv::read_text::kReplacedCharacters) + std::to_string(row.replaced) + "\""),
              std::string::npos)
        << r.out.substr(0, 3000);
  if (row.unreadCodePage)
    EXPECT_NE(r.out.find(file + Text(jv::read_text::kUnreadCodePage) + row.unreadCodePage + "\""), std::string::npos)
        << r.out.substr(0, 3000);
  if (row.assumedCodePage)
    EXPECT_NE(r.out.find(file + Text(jv::read_text::kAssumedCodePage) + row.assumedCodePage + "\""),
              std::string::npos)
        << r.out.substr(0, 3000);
}

INSTANTIATE_TEST_SUITE_P(Probe, R12DwgTextCodePages,
                         testing::Combine(testing::ValuesIn(kR12Rows), testing::ValuesIn(probe_open::kEngineWays)),
                         probe_open::RowOnWayName);

}  // namespace probe_text_code_pages
