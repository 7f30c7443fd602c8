// The probe run as a program: a hand-made file opened, dumped and saved
// again, and scripts of user actions driving the real windows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/files/drawing_file.h"
#include "core/model/element_constructors.h"
#include "core/model/pages_layers.h"
#include "probe_runner.h"
#include "temp_folder.h"

namespace {

using probe_test::LinesStartingWith;
using probe_test::Probe;
using probe_test::ProbeOutput;
using probe_test::Shell;

// A drawing in the writer's form: colours the reader keeps, an arc it does
// not repair, a note size of two decimals, every element on an existing page
// and layer.
jv::Drawing HandMadeDrawing() {
  jv::Drawing d;
  jv::ModelSettings s;
  jv::NewDrawing(d, "hand.jv1", s);
  jv::AddLayer(d, "Second");
  jv::AddPointElement(d, 5, 1.5, -2);
  jv::AddLineElement(d, 2, 1, 2, 0, 0, 10, 20);
  jv::AddArcElement(d, 3, 0, 1, 0, 0, 5, 0, M_PI / 2);
  jv::AddTextElement(d, s, 4, 1, 2, 0, 3.25, "abc", "", 0);
  d.CurrentLayer = 1;
  jv::AddLinearDimensionElement(d, 6, 1, 5, 12, 0, 0, 10, 0, M_PI / 2, 0, 1, 1, 0, 0, 0, {"10", "", ""});
  return d;
}

TEST(ProbeRun, OpenDumpsEveryElementAndSaveGivesTheSameBytes) {
  TempFolder temp("jv_probe");
  jv::Drawing d = HandMadeDrawing();
  const std::string in = temp.File("hand.jv1"), out = temp.File("again.jv1");
  ASSERT_TRUE(jv::SaveDrawingFile(d, in).ok);
  const ProbeOutput r = Probe("--open " + Shell(in) + " --save " + Shell(out) + " --dump");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(LinesStartingWith(r.out, "layer "),
            (std::vector<std::string>{"layer 0.0 name=\"Layer0\" visible=1", "layer 0.1 name=\"Second\" visible=1"}));
  const std::vector<std::string> expected = {
      "element 0 type=0 page=0 layer=0 color=5 linetype=0 width=1 geom=1.500000,-2.000000 text1=\"\" text2=\"\" "
      "text3=\"\"",
      "element 1 type=1 page=0 layer=0 color=2 linetype=1 width=2 geom=0.000000,0.000000,10.000000,20.000000 "
      "text1=\"\" text2=\"\" text3=\"\"",
      "element 2 type=3 page=0 layer=0 color=3 linetype=0 width=1 "
      "geom=0.000000,0.000000,5.000000,0.000000,1.570796 text1=\"\" text2=\"\" text3=\"\"",
      "element 3 type=32 page=0 layer=0 color=4 linetype=0 width=0 geom=1.000000,2.000000,0.000000,3.250000 "
      "bytes=0 text1=\"abc\" text2=\"\" text3=\"\"",
      "element 4 type=16 page=0 layer=1 color=6 linetype=0 width=1 "
      "geom=5.000000,12.000000,0.000000,0.000000,10.000000,0.000000,1.570796 bytes=0,1,1,0,0,0 text1=\"10\" "
      "text2=\"\" text3=\"\"",
  };
  EXPECT_EQ(LinesStartingWith(r.out, "element "), expected);
  EXPECT_EQ(LinesStartingWith(r.out, "state "),
            std::vector<std::string>{"state command=1000 step=1 modified=0 undo=0 redo=0"});
  EXPECT_EQ(temp.Read("again.jv1"), temp.Read("hand.jv1"));
}

struct ScriptCase {
  const char* name;
  const char* script;
  std::vector<std::string> log;  // every line --log prints
  const char* state;
};

class Scripts : public testing::TestWithParam<ScriptCase> {};

TEST_P(Scripts, DriveTheRealWindows) {
  TempFolder temp("jv_probe_script");
  temp.Write("s.probe", GetParam().script);
  const ProbeOutput r = Probe("--log --dump " + Shell(temp.File("s.probe")));
  ASSERT_EQ(r.status, 0) << r.out;
  std::vector<std::string> log;
  for (const char* word : {"beep", "popup", "dialog", "message", "prompt", "input", "open-dialog", "save-dialog"}) {
    for (const std::string& line : LinesStartingWith(r.out, word)) log.push_back(line);
  }
  EXPECT_EQ(log, GetParam().log) << r.out;
  EXPECT_EQ(LinesStartingWith(r.out, "state "), std::vector<std::string>{GetParam().state}) << r.out;
}

#define POINT_PROMPT "prompt \"点の位置を指示してください\""
#define START_PROMPT "prompt \"始点を指示してください\""
#define END_PROMPT "prompt \"終点を指示してください\""
const ScriptCase kScriptCases[] = {
    {"PointButtonAsksForItsPoint", "command 1000\n", {POINT_PROMPT},
     "state command=1000 step=1 modified=0 undo=0 redo=0"},
    {"HexadecimalNumberPressesTheSameButton", "command 0x7D0\n", {START_PROMPT},
     "state command=2000 step=1 modified=0 undo=0 redo=0"},
    // two clicks make one line, one undo step, and the command asks again
    {"TwoClicksDrawALine", "command 2000\nclick 50 50\nclick 100 80\n", {START_PROMPT, END_PROMPT, START_PROMPT},
     "state command=2000 step=1 modified=1 undo=1 redo=0"},
    {"EndKeyIsRefusedByThePointCommand", "command 1000\nkey End\n", {"beep", POINT_PROMPT},
     "state command=1000 step=1 modified=0 undo=0 redo=0"},
    {"RightClickOverNothingOpensThePopupMenu", "command 1000\nrclick 150 150\n", {"popup PopupMenu1 items=EndItem,-,UndoItem,RedoItem closed", POINT_PROMPT},
     "state command=1000 step=1 modified=0 undo=0 redo=0"},
    {"SettingsDialogIsClosedUnanswered", "action ConfigButton\n", {"dialog ConfigDlg closed", POINT_PROMPT},
     "state command=1000 step=1 modified=0 undo=0 redo=0"},
};
#undef POINT_PROMPT
#undef START_PROMPT
#undef END_PROMPT

INSTANTIATE_TEST_SUITE_P(Probe, Scripts, testing::ValuesIn(kScriptCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProbeRun, WritesTheWindowImageAndTheOtherFormats) {
  TempFolder temp("jv_probe_out");
  jv::Drawing d = HandMadeDrawing();
  ASSERT_TRUE(jv::SaveDrawingFile(d, temp.File("hand.jv1")).ok);
  const ProbeOutput r = Probe("--size 300x200 --open " + Shell(temp.File("hand.jv1")) + " --png " +
                      Shell(temp.File("w.png")) + " --qx7 " + Shell(temp.File("w.QX7")) + " --dxf " +
                      Shell(temp.File("w.DXF")));
  ASSERT_EQ(r.status, 0) << r.out;
  const std::string png = temp.Read("w.png");
  ASSERT_GT(png.size(), 24u);
  // The PNG header's width and height, big-endian at bytes 16 and 20.
  auto word = [&](size_t at) {
    return (uint8_t(png[at]) << 24) | (uint8_t(png[at + 1]) << 16) | (uint8_t(png[at + 2]) << 8) | uint8_t(png[at + 3]);
  };
  EXPECT_EQ(word(16), 300u);
  EXPECT_EQ(word(20), 200u);
  EXPECT_EQ(temp.Read("w.QX7").substr(0, 9), "HVDRAW V7");
  EXPECT_NE(temp.Read("w.DXF").find("ENTITIES"), std::string::npos);
}

// The arrow keys push the view by the scroll amount through their actions,
// with a drawing in the window, and the program ends normally.
TEST(ProbeRun, ArrowKeysPushTheViewByTheScrollAmount) {
  const struct {
    const char* key;
    const char* view;
  } cases[] = {
      {"Left", "view scale=1.000000 offset=150,0"},
      {"Right", "view scale=1.000000 offset=-150,0"},
      {"Up", "view scale=1.000000 offset=0,150"},
      {"Down", "view scale=1.000000 offset=0,-150"},
  };
  TempFolder temp("jv_probe_arrows");
  for (const auto& c : cases) {
    temp.Write("s.probe", std::string("view 1 0 0\ncommand 2000\nclick 0 0\nclick 20 10\nkey ") + c.key + "\n");
    const ProbeOutput r = Probe("--dump " + Shell(temp.File("s.probe")));
    EXPECT_EQ(r.status, 0) << c.key << "\n" << r.out;
    EXPECT_EQ(LinesStartingWith(r.out, "view "), std::vector<std::string>{c.view}) << c.key;
    EXPECT_EQ(LinesStartingWith(r.out, "element ").size(), 1u) << c.key;
  }
}

// A click reaches the window at the very pixel of its world point; with
// Shift the point command takes that pixel's own position, not the grid's.
TEST(ProbeRun, AClickLandsOnThePixelOfItsPoint) {
  const struct {
    const char* at;
    const char* geom;
  } cases[] = {
      {"28 14", " geom=28.000000,14.000000 "},  // 100 and 50 pixels from the centre
      {"-28 -14", " geom=-28.000000,-14.000000 "},
      {"20 14", " geom=19.880000,14.000000 "},  // 20 mm lie in pixel 71
  };
  TempFolder temp("jv_probe_click");
  for (const auto& c : cases) {
    temp.Write("s.probe", std::string("view 1 0 0\ncommand 1000\nclick ") + c.at + " shift\n");
    const ProbeOutput r = Probe("--dump " + Shell(temp.File("s.probe")));
    ASSERT_EQ(r.status, 0) << r.out;
    const std::vector<std::string> elements = LinesStartingWith(r.out, "element ");
    ASSERT_EQ(elements.size(), 1u) << r.out;
    EXPECT_NE(elements[0].find(c.geom), std::string::npos) << c.at << ": " << elements[0];
  }
}

// The first view frames the page in the window's final size, as a fit
// asked for in the script does.
TEST(ProbeRun, TheFirstViewIsFittedToTheFinalWindow) {
  TempFolder temp("jv_probe_fit");
  temp.Write("none.probe", "");
  temp.Write("fit.probe", "view fit\n");
  for (const char* size : {"1000x800", "300x200"}) {
    const ProbeOutput first = Probe(std::string("--size ") + size + " --dump " + Shell(temp.File("none.probe")));
    const ProbeOutput fitted = Probe(std::string("--size ") + size + " --dump " + Shell(temp.File("fit.probe")));
    ASSERT_EQ(first.status, 0) << first.out;
    EXPECT_EQ(LinesStartingWith(first.out, "view "), LinesStartingWith(fitted.out, "view ")) << size;
  }
}

// One dialog, one line: a save names only the save dialog.
TEST(ProbeRun, EachDialogShowingLogsOneLine) {
  TempFolder temp("jv_probe_dialog");
  const std::string saved = temp.File("saved.jv1");
  temp.Write("s.probe", "file " + saved + "\naction AcFileSaveAs\n");
  const ProbeOutput r = Probe("--log " + Shell(temp.File("s.probe")));
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(LinesStartingWith(r.out, "open-dialog").empty()) << r.out;
  EXPECT_EQ(LinesStartingWith(r.out, "save-dialog").size(), 1u) << r.out;
  EXPECT_FALSE(temp.Read("saved.jv1").empty());
}

// On a new installation the first save of an untitled NC program makes the
// NC folder and writes into it.
TEST(ProbeRun, SavingAnUntitledNcProgramInAFreshProgramFolderWritesNcNoname) {
  TempFolder home("jv_probe_home"), temp("jv_probe_nc");
  std::filesystem::copy(std::filesystem::path(JORVAK_SOURCE_DIR) / "Lang", home.Path() / "Lang",
                        std::filesystem::copy_options::recursive);
  temp.Write("s.probe", "action NcSaveButton\n");
  const ProbeOutput r = Probe("--log --home " + Shell(home.Path().string()) + " " + Shell(temp.File("s.probe")));
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(LinesStartingWith(r.out, "message").empty()) << r.out;
  EXPECT_TRUE(std::filesystem::is_regular_file(home.Path() / "NC" / "noname.nc")) << r.out;
}

// A script error ends the run with status 2 and a message naming the line.
TEST(ProbeRun, ScriptErrorsNameTheLine) {
  const struct {
    const char* script;
    const char* message;
  } cases[] = {
      {"# fine\ncommand 1000\nwiggle 1 2\n", "line 3: unknown action wiggle"},
      {"command 1001\n", "line 1: no command button has the number 1001"},
      {"key F13\n", "line 1: unknown key F13"},
      {"click 1\n", "line 1: click wants X Y"},
  };
  TempFolder temp("jv_probe_bad");
  for (const auto& c : cases) {
    temp.Write("s.probe", c.script);
    const ProbeOutput r = Probe(Shell(temp.File("s.probe")));
    EXPECT_EQ(r.status, 2) << c.script;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
  }
}

}  // namespace
