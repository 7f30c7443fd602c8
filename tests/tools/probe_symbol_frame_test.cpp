// The symbol save, place and explode and the frame registration driven
// through the real windows, with a program folder holding its own symbol
// and frame folders; names a drawing cannot keep, and symbols of more
// figures than a thousand.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/files/figure_file.h"
#include "probe_runner.h"
#include "temp_folder.h"
#include "tests/core/files/dxf_test_support.h"

namespace {

using probe_test::LinesStartingWith;
using probe_test::Probe;
using probe_test::ProbeOutput;
using probe_test::Shell;

bool Has(const std::vector<std::string>& lines, const std::string& start) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; });
}

TEST(ProbeSymbols, SavePlaceExplodeAndRegisterAFrame) {
  TempFolder home("jv_probe_symbols");
  std::filesystem::copy(std::filesystem::path(JORVAK_SOURCE_DIR) / "Lang", home / "Lang",
                        std::filesystem::copy_options::recursive);
  std::filesystem::create_directories(home / "SYMBOL" / "SUB");
  std::filesystem::create_directories(home / "TITLE");
  const std::string symbol = home.File("SYMBOL/SUB/part.jvs");
  home.Write("s.probe",
             "command 2000\ntype 10,10\ntype 20,10\n"
             "command 3000\ntype 15,15\ntype 2\n"
             // the base point and the window
             "file " + symbol + "\ncommand 4080\ntype 10,10\ntype 5,5\ntype 30,30\n"
             // the file browsed to, angle 0, one placement
             "file " + symbol + "\ncommand 4000\naction CommDlgButton\ntype 0\ntype 100,100\n"
             // the placed symbol picked on its line
             "command 4070\nclick 105 100\n"
             "command 7170\ntype FRAME\n");
  const ProbeOutput r = Probe("--log --dump --home " + Shell(home.Slash()) + " " + Shell(home.File("s.probe")));
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(LinesStartingWith(r.out, "beep").empty()) << r.out;

  const auto saved = jv::ReadFigureFile(symbol, jv::FigureFileKind::Symbol);
  ASSERT_EQ(saved.figures.size(), 2u) << r.out;
  EXPECT_EQ(saved.figures[0].reals, (std::array<double, 5>{0, 0, 10, 0, 0}));
  EXPECT_EQ(saved.figures[1].reals[0], 5);

  const std::vector<std::string> elements = LinesStartingWith(r.out, "element ");
  ASSERT_EQ(elements.size(), 5u) << r.out;
  EXPECT_NE(elements[2].find("type=4"), std::string::npos) << elements[2];
  EXPECT_NE(elements[2].find("text1=\"SUB\\\\PART.JVS\""), std::string::npos) << elements[2];
  EXPECT_NE(elements[2].find(" deleted"), std::string::npos) << elements[2];
  EXPECT_TRUE(Has(elements, "element 3 type=1 ")) << r.out;
  EXPECT_NE(elements[3].find("geom=100.000000,100.000000,110.000000,100.000000"), std::string::npos)
      << elements[3];
  EXPECT_TRUE(Has(elements, "element 4 type=2 ")) << r.out;

  // The frame holds the page's two lines and two circles as drawn.
  const auto frame = jv::ReadFigureFile(home / "TITLE" / "FRAME.jvw", jv::FigureFileKind::Frame);
  ASSERT_EQ(frame.status, jv::FigureFileStatus::Read);
  ASSERT_EQ(frame.figures.size(), 4u);
  EXPECT_EQ(frame.figures[2].reals, (std::array<double, 5>{100, 100, 110, 100, 0}));
}

// Move, scale, mirror and replace on placed symbols, then the frame moved.
TEST(ProbeSymbols, ChangeSymbolsAndMoveTheFrame) {
  TempFolder home("jv_probe_symbol_edits");
  std::filesystem::copy(std::filesystem::path(JORVAK_SOURCE_DIR) / "Lang", home / "Lang",
                        std::filesystem::copy_options::recursive);
  std::filesystem::create_directories(home / "SYMBOL");
  jv::Figure line;
  line.type = jv::kFigureLine;
  line.reals = {0, 0, 10, 0, 0};
  const auto bytes = jv::FigureFileBytes(jv::FigureFileKind::Symbol, std::vector<jv::Figure>{line});
  for (const char* name : {"S.jvs", "T.jvs"})
    home.Write(std::string("SYMBOL/") + name, std::string(bytes.begin(), bytes.end()));
  home.Write("s.probe",
             "command 4000\ntype s\ntype 0\ntype 50,50\ntype 50,80\n"
             "command 4010\nclick 55 50\nclick 20 20\n"
             "command 4020\ntype 2\nclick 55 80\n"
             "command 4040\nclick 60 80\n"
             "command 4060\nclick 40 80\ntype T\n"
             "command 7160\nclick 30 30\n");
  const ProbeOutput r = Probe("--log --dump --home " + Shell(home.Slash()) + " " + Shell(home.File("s.probe")));
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(LinesStartingWith(r.out, "beep").empty()) << r.out;
  const std::vector<std::string> elements = LinesStartingWith(r.out, "element ");
  ASSERT_EQ(elements.size(), 2u) << r.out;
  EXPECT_NE(elements[0].find("geom=20.000000,20.000000,0.000000,1.000000 text1=\"T.jvs\""), std::string::npos)
      << elements[0];
  EXPECT_NE(elements[1].find("geom=50.000000,80.000000,3.141593,2.000000 text1=\"T.jvs\""), std::string::npos)
      << elements[1];
  EXPECT_TRUE(Has(LinesStartingWith(r.out, "page 0 "), "page 0 ")) << r.out;
  EXPECT_NE(r.out.find("origin=30.000000,30.000000"), std::string::npos) << r.out;
}

// A new install: the program folder holds its language files only. The
// symbol, frame and DXF folders are made on their first use, the symbol
// dialogs start in the symbol folder with an empty name and the extension
// "jvs", and a saved symbol is placed by its typed name and by browsing; a
// symbol file outside the symbol folder is refused with the reason.
TEST(ProbeSymbols, ANewInstallSavesAndPlacesSymbols) {
  TempFolder home("jv_probe_new_install");
  std::filesystem::copy(std::filesystem::path(JORVAK_SOURCE_DIR) / "Lang", home / "Lang",
                        std::filesystem::copy_options::recursive);
  TempFolder elsewhere("jv_probe_elsewhere");
  elsewhere.Write("other.jvs", "JORVAK SYM1");
  const std::string symbols = home.File("SYMBOL");
  home.Write("s.probe",
             "command 2000\ntype 10,10\ntype 20,10\n"
             "file " + symbols + "/tri.jvs\ncommand 4080\ntype 10,10\ntype 5,5\ntype 30,30\n"
             // typed: the name less its extension
             "command 4000\ntype tri\ntype 0\ntype 100,100\n"
             "file " + symbols + "/tri.jvs\ncommand 4000\naction CommDlgButton\ntype 0\ntype 200,100\n"
             "file " + elsewhere.File("other.jvs") + "\ncommand 4000\naction CommDlgButton\n"
             "command 7170\ntype FRAME\n"
             "action DXFWriteItem\n");
  const ProbeOutput r = Probe("--log --dump --home " + Shell(home.Slash()) + " " + Shell(home.File("s.probe")));
  ASSERT_EQ(r.status, 0) << r.out;

  const std::string inFolder = " folder=\"" + symbols + "\" name=\"\" ext=\"jvs\" -> ";
  const auto saves = LinesStartingWith(r.out, "save-dialog ");
  ASSERT_EQ(saves.size(), 2u) << r.out;
  EXPECT_NE(saves[0].find(inFolder), std::string::npos) << saves[0];
  EXPECT_NE(saves[1].find(" folder=\"" + home.File("DXF") + "\""), std::string::npos) << saves[1];
  // The file from elsewhere is refused in its dialog, which stays open
  // (and is cancelled, no other name being queued).
  const auto opens = LinesStartingWith(r.out, "open-dialog ");
  ASSERT_EQ(opens.size(), 3u) << r.out;
  EXPECT_NE(opens[0].find(inFolder), std::string::npos) << opens[0];
  EXPECT_NE(opens[2].find(inFolder + "cancel"), std::string::npos) << opens[2];

  const auto saved = jv::ReadFigureFile(symbols + "/tri.jvs", jv::FigureFileKind::Symbol);
  EXPECT_EQ(saved.status, jv::FigureFileStatus::Read) << r.out;
  const std::vector<std::string> elements = LinesStartingWith(r.out, "element ");
  ASSERT_EQ(elements.size(), 3u) << r.out;
  EXPECT_NE(elements[1].find("geom=100.000000,100.000000,0.000000,1.000000 text1=\"tri.jvs\""), std::string::npos)
      << elements[1];
  EXPECT_NE(elements[2].find("geom=200.000000,100.000000,0.000000,1.000000 text1=\"TRI.JVS\""), std::string::npos)
      << elements[2];

  // The file from elsewhere: one beep and the reason, inside its dialog;
  // then the frame, which holds no symbol, names the two placed ones as
  // left out, in the status bar, as its window was typed.
  EXPECT_EQ(LinesStartingWith(r.out, "beep").size(), 2u) << r.out;
  EXPECT_TRUE(LinesStartingWith(r.out, "message ").empty()) << r.out;
  const auto notes = LinesStartingWith(r.out, "note ");
  ASSERT_EQ(notes.size(), 2u) << r.out;
  EXPECT_NE(notes[0].find("シンボルファイルはシンボルフォルダの中から選んでください。"), std::string::npos)
      << notes[0];
  EXPECT_NE(notes[0].find(" " + symbols + "\""), std::string::npos) << "the folder is named";
  EXPECT_NE(notes[1].find(probe_test::JapaneseText(0x408B) + probe_test::JapaneseText(0x9915) + " 2\""),
            std::string::npos)
      << notes[1];

  EXPECT_TRUE(std::filesystem::is_regular_file(home / "TITLE" / "FRAME.jvw")) << r.out;
  EXPECT_TRUE(std::filesystem::is_directory(home / "DXF")) << r.out;
}

}  // namespace

namespace {

// The program folder of a new install: the language files and an empty
// symbol folder.
void WriteNewHome(const TempFolder& home) {
  std::filesystem::copy(std::filesystem::path(JORVAK_SOURCE_DIR) / "Lang", home / "Lang",
                        std::filesystem::copy_options::recursive);
  std::filesystem::create_directories(home / "SYMBOL");
}

std::string WithHome(std::string script, const std::string& home) {
  for (size_t at; (at = script.find("HOME")) != std::string::npos;) script.replace(at, 4, home);
  return script;
}

struct UnkeptNameCase {
  const char* name;
  const char* script;  // HOME stands for the program folder
  int elements;        // the drawing's elements after it
};

// "café": the drawing keeps symbol file names in Shift-JIS, which has no
// "é". A file saved under such a name could never be found again,
// and one chosen by such a name was once looked for as "CAF?.JVS" and said
// to be missing.
const UnkeptNameCase kUnkeptNames[] = {
    {"SymbolSave", "command 2000\ntype 10,10\ntype 20,10\nfile HOME/SYMBOL/café\ncommand 4080\ntype 10,10\ntype 5,5\n"
                   "type 30,30\n", 1},
    {"SymbolPlaceBrowsed", "file HOME/SYMBOL/café.jvs\ncommand 4000\naction CommDlgButton\n", 0},
    {"SymbolReplaceBrowsed", "command 4000\ntype S\ntype 0\ntype 50,50\nkey Escape\n"
                             "file HOME/SYMBOL/café.jvs\ncommand 4060\nclick 55 50\naction CommDlgButton\n", 1},
};

class ProbeUnkeptNames : public testing::TestWithParam<UnkeptNameCase> {};

TEST_P(ProbeUnkeptNames, AreRefusedWithTheReason) {
  TempFolder home("jv_probe_unkept_name");
  WriteNewHome(home);
  jv::Figure line;
  line.type = jv::kFigureLine;
  line.reals = {0, 0, 10, 0, 0};
  const auto bytes = jv::FigureFileBytes(jv::FigureFileKind::Symbol, std::vector<jv::Figure>{line});
  home.Write("SYMBOL/S.jvs", std::string(bytes.begin(), bytes.end()));
  // A symbol that would do but for its name, for the rows that choose it.
  home.Write("SYMBOL/café.jvs", std::string(bytes.begin(), bytes.end()));
  const std::vector<std::string> before = {"S.jvs", "café.jvs"};
  home.Write("s.probe", WithHome(GetParam().script, home.Path().string()));
  const ProbeOutput r = Probe("--log --dump --home " + Shell(home.Slash()) + " " + Shell(home.File("s.probe")));
  ASSERT_EQ(r.status, 0) << r.out;

  // In a box, or in the status bar where a typed corner brought it.
  const std::vector<std::string> messages = probe_test::SaidTexts(r.out);
  ASSERT_EQ(messages.size(), 1u) << r.out;
  EXPECT_EQ(messages[0].rfind(probe_test::JapaneseText(0x400C) + "caf?.jv", 0), 0u) << messages[0];
  // Nothing was written, and the drawing holds what it held.
  std::vector<std::string> symbols;
  for (const auto& e : std::filesystem::directory_iterator(home / "SYMBOL")) symbols.push_back(e.path().filename());
  std::sort(symbols.begin(), symbols.end());
  EXPECT_EQ(symbols, before);
  const std::vector<std::string> elements = LinesStartingWith(r.out, "element ");
  EXPECT_EQ(elements.size(), size_t(GetParam().elements)) << r.out;
  for (const std::string& e : elements)
    if (e.find(" type=4 ") != std::string::npos) EXPECT_NE(e.find("text1=\"S.jvs\""), std::string::npos) << e;
}

INSTANTIATE_TEST_SUITE_P(ProbeSymbols, ProbeUnkeptNames, testing::ValuesIn(kUnkeptNames),
                         [](const auto& i) { return std::string(i.param.name); });

struct TrailByteNameCase {
  const char* name;
  const char* symbol;  // as the file system spells it, UTF-8
};

// A symbol saved under a name whose characters end, in CP932, in the byte
// that also reads as a backslash (ソ 83 5C, 表 95 5C, 十 8F 5C), and placed
// again by its typed name and by browsing: a path split at that byte, or a
// name looked up by its CP932 bytes on a file system of UTF-8 names, finds
// no file.
const TrailByteNameCase kTrailByteNames[] = {
    {"SofutoHyou", "ソフト表"},
    {"JuuNou", "十能"},
};

class ProbeTrailByteNames : public testing::TestWithParam<TrailByteNameCase> {};

TEST_P(ProbeTrailByteNames, AreSavedAndPlaced) {
  TempFolder home("jv_probe_trail_byte_name");
  WriteNewHome(home);
  const std::string name = GetParam().symbol;
  home.Write("s.probe", WithHome("command 2000\ntype 10,10\ntype 20,10\n"
                                 "file HOME/SYMBOL/" + name + ".jvs\ncommand 4080\ntype 10,10\ntype 5,5\ntype 30,30\n"
                                 "command 4000\ntype " + name + "\ntype 0\ntype 100,100\n"
                                 "file HOME/SYMBOL/" + name + ".jvs\ncommand 4000\naction CommDlgButton\ntype 0\ntype 200,100\n"
                                 "file HOME/placed.dxf\naction DXFWriteItem\n",
                                 home.Path().string()));
  const ProbeOutput r = Probe("--log --dump --home " + Shell(home.Slash()) + " --save " + Shell(home.File("d.jv1")) +
                              " " + Shell(home.File("s.probe")));
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(LinesStartingWith(r.out, "message ").empty()) << r.out;
  EXPECT_TRUE(LinesStartingWith(r.out, "beep").empty()) << r.out;
  // The file bears the name as the file system spells it.
  const auto saved = jv::ReadFigureFile(home / "SYMBOL" / (name + ".jvs"), jv::FigureFileKind::Symbol);
  ASSERT_EQ(saved.status, jv::FigureFileStatus::Read) << r.out;
  EXPECT_EQ(saved.figures.size(), 1u);
  const std::vector<std::string> elements = LinesStartingWith(r.out, "element ");
  ASSERT_EQ(elements.size(), 3u) << r.out;
  EXPECT_NE(elements[1].find(" type=4 "), std::string::npos) << elements[1];
  EXPECT_NE(elements[1].find("text1=\"" + name + ".jvs\""), std::string::npos) << elements[1];
  EXPECT_NE(elements[2].find("text1=\"" + name + ".JVS\""), std::string::npos) << elements[2];
  // Each placed symbol draws its line where it was placed, and still does
  // in the drawing saved and opened again.
  home.Write("r.probe", WithHome("file HOME/reopened.dxf\naction DXFWriteItem\n", home.Path().string()));
  const ProbeOutput again = Probe("--log --home " + Shell(home.Slash()) + " --open " + Shell(home.File("d.jv1")) + " " +
                                  Shell(home.File("r.probe")));
  ASSERT_EQ(again.status, 0) << again.out;
  EXPECT_TRUE(LinesStartingWith(again.out, "message ").empty()) << again.out;
  for (const char* file : {"placed.dxf", "reopened.dxf"}) {
    SCOPED_TRACE(file);
    std::vector<std::array<double, 4>> lines;
    for (const auto& e : jv::test::DxfEntities(home.Read(file)))
      if (e.front().second == "LINE")
        lines.push_back({std::stod(jv::test::GroupValue(e, " 10")), std::stod(jv::test::GroupValue(e, " 20")),
                         std::stod(jv::test::GroupValue(e, " 11")), std::stod(jv::test::GroupValue(e, " 21"))});
    const std::vector<std::array<double, 4>> expected = {{10, 10, 20, 10}, {100, 100, 110, 100}, {200, 100, 210, 100}};
    EXPECT_EQ(lines, expected);
  }
}

INSTANTIATE_TEST_SUITE_P(ProbeSymbols, ProbeTrailByteNames, testing::ValuesIn(kTrailByteNames),
                         [](const auto& i) { return std::string(i.param.name); });

// Vertical lines 10 long and 0.1 apart from (0, 0), as DXF LINEs.
std::string VerticalLinesDxf(int count) {
  std::string dxf = "0\nSECTION\n2\nENTITIES\n";
  char line[160];
  for (int i = 0; i < count; ++i) {
    std::snprintf(line, sizeof line, "0\nLINE\n8\n0\n10\n%.1f\n20\n0\n11\n%.1f\n21\n10\n", 0.1 * i, 0.1 * i);
    dxf += line;
  }
  return dxf + "0\nENDSEC\n0\nEOF\n";
}

// A symbol of 1100 lines, saved from a drawing of them and placed in a new
// drawing at (100, 100): every line is exported and picked, where once the
// symbol showed, exported and picked its first 999 lines alone.
TEST(ProbeSymbols, EveryFigureOfASymbolOfMoreThanAThousandCounts) {
  TempFolder home("jv_probe_large_symbol");
  WriteNewHome(home);
  home.Write("lines.dxf", VerticalLinesDxf(1100));
  home.Write("s.probe", WithHome("file HOME/SYMBOL/big.jvs\ncommand 4080\ntype 0,0\ntype -1,-1\ntype 111,11\n"
                                 "action AcFileNew\ncommand 4000\ntype big\ntype 0\ntype 100,100\nkey Escape\n"
                                 "file HOME/placed.dxf\naction DXFWriteItem\n"
                                 // the explode picks the symbol where only its last hundred lines lie
                                 "command 4070\nclick 205 105\n",
                                 home.Path().string()));
  const ProbeOutput r = Probe("--log --count --home " + Shell(home.Slash()) + " --open " +
                              Shell(home.File("lines.dxf")) + " " + Shell(home.File("s.probe")));
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(probe_test::SaidNothing(r.out)) << r.out;
  EXPECT_TRUE(LinesStartingWith(r.out, "beep").empty()) << r.out;

  const auto entities = jv::test::DxfEntities(home.Read("placed.dxf"));
  ASSERT_EQ(entities.size(), 1100u);
  for (size_t i = 0; i < entities.size(); ++i) {
    const auto& e = entities[i];
    ASSERT_EQ(e.front().second, "LINE") << i;
    const double x = 100 + 0.1 * double(i);
    EXPECT_NEAR(std::stod(jv::test::GroupValue(e, " 10")), x, 1e-9) << i;
    EXPECT_NEAR(std::stod(jv::test::GroupValue(e, " 20")), 100, 1e-9) << i;
    EXPECT_NEAR(std::stod(jv::test::GroupValue(e, " 11")), x, 1e-9) << i;
    EXPECT_NEAR(std::stod(jv::test::GroupValue(e, " 21")), 110, 1e-9) << i;
  }
  // The symbol (now deleted) and the 1100 lines it was made into.
  EXPECT_NE(r.out.find("count elements=1101 "), std::string::npos) << r.out;
}

}  // namespace

namespace {

// "字" in CP932; 150 of them are 300 bytes.
const std::string kJi = "\x8E\x9A";

struct LongNoteCase {
  const char* name;
  const char* script;  // HOME stands for the program folder
  const char* file;    // what it writes, below HOME
  jv::FigureFileKind kind;
};

// A note of 300 bytes, as a DXF brings one in, saved into a symbol or a
// frame file, whose texts hold 255 bytes: the text goes in cut between
// characters (127 of them, 254 bytes), and the save says so.
const LongNoteCase kLongNotes[] = {
    {"SymbolSave", "file HOME/SYMBOL/long.jvs\ncommand 4080\ntype 0,0\ntype 5,5\ntype 30,30\n", "SYMBOL/long.jvs",
     jv::FigureFileKind::Symbol},
    {"FrameRegister", "command 7170\ntype LONG\n", "TITLE/LONG.jvw", jv::FigureFileKind::Frame},
};

class ProbeLongNotes : public testing::TestWithParam<LongNoteCase> {};

TEST_P(ProbeLongNotes, GoInShortenedAndSaid) {
  TempFolder home("jv_probe_long_note");
  WriteNewHome(home);
  std::string text;
  for (int i = 0; i < 150; ++i) text += kJi;
  home.Write("note.dxf", "0\nSECTION\n2\nHEADER\n9\n$DWGCODEPAGE\n3\nANSI_932\n0\nENDSEC\n"
                         "0\nSECTION\n2\nENTITIES\n0\nTEXT\n8\n0\n10\n10\n20\n10\n40\n2.5\n1\n" + text +
                         "\n0\nENDSEC\n0\nEOF\n");
  home.Write("s.probe", WithHome(GetParam().script, home.Path().string()));
  const ProbeOutput r = Probe("--log --home " + Shell(home.Slash()) + " --open " + Shell(home.File("note.dxf")) +
                              " " + Shell(home.File("s.probe")));
  ASSERT_EQ(r.status, 0) << r.out;
  // In a box, or in the status bar where a typed corner or name brought it.
  EXPECT_EQ(probe_test::SaidTexts(r.out), std::vector<std::string>{probe_test::JapaneseText(0x408A) + "1"}) << r.out;

  const jv::FigureFile saved = jv::ReadFigureFile(home / GetParam().file, GetParam().kind);
  ASSERT_EQ(saved.status, jv::FigureFileStatus::Read) << r.out;
  ASSERT_EQ(saved.figures.size(), 1u);
  EXPECT_EQ(saved.figures[0].text1, text.substr(0, 254));
  EXPECT_FALSE(saved.cutShort);
}

INSTANTIATE_TEST_SUITE_P(ProbeSymbols, ProbeLongNotes, testing::ValuesIn(kLongNotes),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
