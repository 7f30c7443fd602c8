// Undo and redo, the tool bar's view and edit buttons, the file shortcuts and
// the zoom and scroll settings, driven through the real windows.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <string>
#include <vector>

#include "probe_runner.h"
#include "temp_folder.h"

namespace {

using probe_test::LinesStartingWith;
using probe_test::Probe;
using probe_test::ProbeOutput;
using probe_test::Shell;

// Gives back the run's status and printed lines; checking the status is left to the caller. A
// second call in the same test overwrites s.probe. The options go into the command line as they
// are, so a path in them has to go through Shell first.
ProbeOutput RunShellScript(TempFolder& temp, const std::string& script, const std::string& options = "") {
  temp.Write("s.probe", script);
  return Probe("--log --dump " + options + " " + Shell(temp.File("s.probe")));
}

// A program folder the test can look into: the shipped language files only.
std::filesystem::path ProgramFolder(const TempFolder& temp) {
  const std::filesystem::path home = temp.Path() / "home";
  std::filesystem::create_directories(home);
  // Overwriting is not asked for, so a second call with the same TempFolder would throw at the
  // first file already copied: call this once in a test.
  std::filesystem::copy(std::filesystem::path(JORVAK_SOURCE_DIR) / "Lang", home / "Lang",
                        std::filesystem::copy_options::recursive);
  return home;
}

// Gives the one line that starts with the word, or else a count in its place, such as "(0 lines)",
// so that a test expecting one line fails with a readable difference and does not index an empty
// list.
std::string Only(const std::string& out, const std::string& word) {
  const std::vector<std::string> lines = LinesStartingWith(out, word);
  return lines.size() == 1 ? lines[0] : "(" + std::to_string(lines.size()) + " lines)";
}

// The element lines reduced to whether each is deleted and its colour.
std::vector<std::string> ShellElementLines(const std::string& out) {
  std::vector<std::string> r;
  for (const std::string& line : LinesStartingWith(out, "element ")) {
    // The search starts at 8, the length of "element ", and so finds the blank after the index:
    // "element 12 ..." gives "element 12". The colour runs to the next blank, or to the end of the
    // line if none follows, as substr cuts a length that is too long. A line without " color="
    // would make substr throw.
    const size_t colour = line.find(" color=");
    std::string s = line.substr(0, line.find(' ', 8)) + line.substr(colour, line.find(' ', colour + 1) - colour);
    if (line.find(" deleted") != std::string::npos) s += " deleted";
    r.push_back(s);
  }
  return r;
}

#define START_PROMPT "prompt \"始点を指示してください\""
#define END_PROMPT "prompt \"終点を指示してください\""
// A macro and not a constant, because the compiler joins neighbouring literals: LINE_2000 "key
// ctrl+z\n" is one script. The line's middle is 75,65, the point the colour rows click to hit it.
#define LINE_2000 "command 2000\nclick 50 50\nclick 100 80\n"

// elements is in the short form of ShellElementLines, where an undone line still stands, marked
// deleted; state is the whole state line, and beeps the number of lines that begin with "beep".
struct HistoryCase {
  const char* name;
  const char* script;
  std::vector<std::string> elements;
  const char* state;
  int beeps;
};

class History : public testing::TestWithParam<HistoryCase> {};

TEST_P(History, KeysButtonsAndMenuTakeBackAndBringBack) {
  TempFolder temp("jv_probe_history");
  const ProbeOutput r = RunShellScript(temp, GetParam().script);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(ShellElementLines(r.out), GetParam().elements) << r.out;
  EXPECT_EQ(Only(r.out, "state "), GetParam().state) << r.out;
  EXPECT_EQ(LinesStartingWith(r.out, "beep").size(), size_t(GetParam().beeps)) << r.out;
}

// A line drawn gives undo=1 redo=0, Ctrl+Z makes that undo=0 redo=1 and Ctrl+A turns it back,
// while modified stays 1. In the trapped rows three lines make three steps and the group's
// deletion a fourth, so one Ctrl+Z leaves undo=3 redo=1. The choose and answer steps stand before
// the step that brings up the menu or the question, to be ready for it.
const HistoryCase kHistory[] = {
    {"CtrlZAtStartBeepsOnly", "key ctrl+z\n", {}, "state command=1000 step=1 modified=0 undo=0 redo=0", 1},
    {"CtrlAAtStartBeepsOnly", "key ctrl+a\n", {}, "state command=1000 step=1 modified=0 undo=0 redo=0", 1},
    {"CtrlZTakesTheLineBack", LINE_2000 "key ctrl+z\n", {"element 0 color=0 deleted"},
     "state command=2000 step=1 modified=1 undo=0 redo=1", 0},
    {"CtrlABringsItBack", LINE_2000 "key ctrl+z\nkey ctrl+a\n", {"element 0 color=0"},
     "state command=2000 step=1 modified=1 undo=1 redo=0", 0},
    {"UndoButtonActsAsCtrlZ", LINE_2000 "action UndoButton\n", {"element 0 color=0 deleted"},
     "state command=2000 step=1 modified=1 undo=0 redo=1", 0},
    {"RedoButtonActsAsCtrlA", LINE_2000 "action UndoButton\naction RedoButton\n", {"element 0 color=0"},
     "state command=2000 step=1 modified=1 undo=1 redo=0", 0},
    {"PopupMenuUndo", LINE_2000 "choose UndoItem\nrclick 150 150\n", {"element 0 color=0 deleted"},
     "state command=2000 step=1 modified=1 undo=0 redo=1", 0},
    {"PopupMenuRedo", LINE_2000 "key ctrl+z\nchoose RedoItem\nrclick 150 150\n", {"element 0 color=0"},
     "state command=2000 step=1 modified=1 undo=1 redo=0", 0},
    // three trapped lines deleted as one group come and go together
    {"TrappedDeleteIsOneStep",
     "command 2000\nclick 50 50\nclick 100 50\nclick 50 60\nclick 100 60\nclick 50 70\nclick 100 70\n"
     "command 8000\nclick 40 40\nclick 110 80\ncommand 8040\nclick 150 150\nkey ctrl+z\n",
     {"element 0 color=0", "element 1 color=0", "element 2 color=0"},
     "state command=8040 step=1 modified=1 undo=3 redo=1", 0},
    {"TrappedDeleteRedoneInOneStep",
     "command 2000\nclick 50 50\nclick 100 50\nclick 50 60\nclick 100 60\nclick 50 70\nclick 100 70\n"
     "command 8000\nclick 40 40\nclick 110 80\ncommand 8040\nclick 150 150\nkey ctrl+z\nkey ctrl+a\n",
     {"element 0 color=0 deleted", "element 1 color=0 deleted", "element 2 color=0 deleted"},
     "state command=8040 step=1 modified=1 undo=4 redo=0", 0},
    {"ColourChangeTakenBack", LINE_2000 "action ColorItem3\ncommand 7110\nclick 75 65\nkey ctrl+z\n",
     {"element 0 color=0"}, "state command=7110 step=1 modified=1 undo=1 redo=1", 0},
    {"ColourChangeBroughtBack", LINE_2000 "action ColorItem3\ncommand 7110\nclick 75 65\nkey ctrl+z\nkey ctrl+a\n",
     {"element 0 color=3"}, "state command=7110 step=1 modified=1 undo=2 redo=0", 0},
    // after an undo and a new line, the redo brings the undone line back on
    // top, and a further undo takes that redo back
    {"RedoAfterANewLine", LINE_2000 "key ctrl+z\nclick 50 20\nclick 100 20\nkey ctrl+a\n",
     {"element 0 color=0", "element 1 color=0"}, "state command=2000 step=1 modified=1 undo=2 redo=0", 0},
    {"UndoOfThatRedo", LINE_2000 "key ctrl+z\nclick 50 20\nclick 100 20\nkey ctrl+a\nkey ctrl+z\n",
     {"element 0 color=0 deleted", "element 1 color=0"}, "state command=2000 step=1 modified=1 undo=1 redo=1",
     0},
    // the layer menu's deletion empties the history
    {"UndoBeepsAfterALayerIsDeleted",
     "input Layer1\naction LayerAddItem\n" LINE_2000 "answer ok\naction LayerDelItem\nkey ctrl+z\n",
     {"element 0 color=0 deleted"}, "state command=2000 step=1 modified=1 undo=0 redo=0", 1},
};

// The row's name ends the test's name, as in
// Probe/History.KeysButtonsAndMenuTakeBackAndBringBack/PopupMenuUndo, so it has to be unique in
// its table and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Probe, History, testing::ValuesIn(kHistory),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProbeShell, UndoRestartsTheLineCommandWithoutItsRubberBand) {
  TempFolder temp("jv_probe_undo");
  const ProbeOutput r = RunShellScript(temp, LINE_2000 "click 20 20\nmove 30 40\nkey ctrl+z\n");
  ASSERT_EQ(r.status, 0) << r.out;
  // The command asks for a start and the three clicks for an end, a start and an end. The fifth
  // prompt comes from the undo, which sends the command back to its first step.
  EXPECT_EQ(LinesStartingWith(r.out, "prompt "),
            (std::vector<std::string>{START_PROMPT, END_PROMPT, START_PROMPT, END_PROMPT, START_PROMPT}));
  // The half-drawn second line is no step of its own: the one Ctrl+Z drops it and takes back the
  // finished line too.
  EXPECT_EQ(Only(r.out, "state "), "state command=2000 step=1 modified=1 undo=0 redo=1");
  EXPECT_EQ(Only(r.out, "preview "), "preview kind=0");
}

// The window's image: the line goes with Ctrl+Z and comes back in its own
// colour with Ctrl+A; nothing else is left on the screen.
TEST(ProbeShell, UndoneLineLeavesTheImageAndRedoDrawsItAgain) {
  TempFolder temp("jv_probe_image");
  // The status is checked with EXPECT because ASSERT returns without a value, and this lambda has
  // to return an image.
  auto image = [&](const std::string& name, const std::string& script) {
    const ProbeOutput r = RunShellScript(temp, script, "--png " + Shell(temp.File(name)));
    EXPECT_EQ(r.status, 0) << r.out;
    return QImage(QString::fromStdString(temp.File(name)));
  };
  // All four scripts click a start point at 20,20 and then drop it, two by Escape and two by the
  // undo, so that the finished line alone can make the pictures differ.
  const QImage empty = image("empty.png", "command 2000\nclick 20 20\nkey Escape\n");
  const QImage drawn = image("drawn.png", LINE_2000 "click 20 20\nkey Escape\n");
  const QImage undone = image("undone.png", LINE_2000 "click 20 20\nmove 30 40\nkey ctrl+z\n");
  const QImage redone = image("redone.png", LINE_2000 "click 20 20\nmove 30 40\nkey ctrl+z\nkey ctrl+a\n");
  // Two null images compare equal, so without this check and the next one the equalities could
  // hold with no picture loaded or with a line that never showed.
  ASSERT_FALSE(empty.isNull());
  EXPECT_NE(drawn, empty);
  EXPECT_EQ(undone, empty);
  EXPECT_EQ(redone, drawn);
}

TEST(ProbeShell, ViewButtonsActAsTheirKeys) {
  TempFolder temp("jv_probe_view");
  // The empty script shows the view at the start, the reference for the fit button and for a back
  // button with nothing to go back to.
  const ProbeOutput fitted = RunShellScript(temp, "");
  const ProbeOutput fit = RunShellScript(temp, "key PageUp\nkey PageUp\naction FitButton\n");
  EXPECT_EQ(Only(fit.out, "view "), Only(fitted.out, "view ")) << fit.out;
  EXPECT_EQ(Only(fit.out, "status "), Only(fitted.out, "status "));
  // The view is set to scale 1 and offset 0,0 first, so that one Left key shows as 150,0. The runs
  // for back and forward start afresh and so repeat the steps before them.
  const ProbeOutput panned = RunShellScript(temp, "view 1 0 0\nkey Left\n");
  EXPECT_EQ(Only(panned.out, "view "), "view scale=1.000000 offset=150,0");
  const ProbeOutput back = RunShellScript(temp, "view 1 0 0\nkey Left\naction BackButton\n");
  EXPECT_EQ(Only(back.out, "view "), "view scale=1.000000 offset=0,0");
  const ProbeOutput forward = RunShellScript(temp, "view 1 0 0\nkey Left\naction BackButton\naction ForwardButton\n");
  EXPECT_EQ(Only(forward.out, "view "), "view scale=1.000000 offset=150,0");
  const ProbeOutput nothing = RunShellScript(temp, "action BackButton\n");
  EXPECT_EQ(LinesStartingWith(nothing.out, "beep").size(), 1u) << nothing.out;
  EXPECT_EQ(Only(nothing.out, "view "), Only(fitted.out, "view "));
}

struct DialogCase {
  const char* name;
  const char* script;
  std::vector<std::string> dialogs;
};

class Dialogs : public testing::TestWithParam<DialogCase> {};

TEST_P(Dialogs, EachClickShowsItsDialogOnce) {
  TempFolder temp("jv_probe_dialogs");
  const ProbeOutput r = RunShellScript(temp, GetParam().script);
  ASSERT_EQ(r.status, 0) << r.out;
  // The lists are compared whole and in order, so a dialog shown once too often fails as well as
  // one not shown.
  EXPECT_EQ(LinesStartingWith(r.out, "dialog "), GetParam().dialogs) << r.out;
}

const DialogCase kDialogs[] = {
    {"ConfigButton", "action ConfigButton\n", {"dialog ConfigDlg closed"}},
    // each showing is told, the same dialog again right after included
    {"ConfigButtonTwice", "action ConfigButton\naction ConfigButton\n",
     {"dialog ConfigDlg closed", "dialog ConfigDlg closed"}},
    {"PropButton", "action PropButton\n", {"dialog PageDlg closed"}},
    {"PrintButton", "action PrintButton\n", {"dialog PrintForm closed"}},
    {"VectorFontItem", "action VectorFontItem\n", {"dialog VectorFontDlg closed"}},
    {"TTypeItem", "action TTypeItem\n", {"dialog TtTextDlg closed"}},
};

TEST(ProbeShell, TheTrueTypeTextDialogLeavesTheViewFittedWhenCancelled) {
  TempFolder temp("jv_probe_tttext");
  // The view is moved off the fit first, since a view already fitted could not show what the menu
  // item does to it.
  const ProbeOutput r = RunShellScript(temp, "view 5 10 10\naction TTypeItem\n");
  ASSERT_EQ(r.status, 0) << r.out;
  // The expected view comes from a second run that ends in "view fit", so no fitted numbers are
  // written here.
  EXPECT_EQ(Only(r.out, "view "), Only(RunShellScript(temp, "view 5 10 10\nview fit\n").out, "view ")) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Probe, Dialogs, testing::ValuesIn(kDialogs),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProbeShell, FileShortcuts) {
  TempFolder temp("jv_probe_files");
  const std::filesystem::path home = ProgramFolder(temp);
  // The drawing has no name yet, and Ctrl+S stores it as NoName.jv1 without asking. ProgramFolder
  // puts only Lang into home, so DRAW comes from this run.
  const ProbeOutput save = RunShellScript(temp, "key ctrl+s\n", "--home " + Shell(home.string()));
  ASSERT_EQ(save.status, 0) << save.out;
  EXPECT_TRUE(std::filesystem::exists(home / "DRAW" / "NoName.jv1")) << save.out;
  EXPECT_TRUE(LinesStartingWith(save.out, "message").empty()) << save.out;
  EXPECT_TRUE(LinesStartingWith(save.out, "save-dialog").empty()) << save.out;

  // The answer stands before Ctrl+N because it has to be ready when the question comes. Answering
  // no keeps the drawing, so the line must still be there.
  const ProbeOutput kept = RunShellScript(temp, LINE_2000 "answer no\nkey ctrl+n\n");
  const std::vector<std::string> asked = LinesStartingWith(kept.out, "message ");
  ASSERT_EQ(asked.size(), 1u) << kept.out;
  EXPECT_NE(asked[0].find(" text=\"図面が変更されています。変更を破棄してよろしいですか？\" buttons=yes,no -> no"),
            std::string::npos)
      << asked[0];
  EXPECT_EQ(ShellElementLines(kept.out), std::vector<std::string>{"element 0 color=0"});

  const ProbeOutput open = RunShellScript(temp, "key ctrl+o\n");
  EXPECT_EQ(LinesStartingWith(open.out, "open-dialog ").size(), 1u) << open.out;
}

TEST(ProbeShell, ZoomAndScrollFollowTheSettings) {
  TempFolder temp("jv_probe_factors");
  const std::filesystem::path home = ProgramFolder(temp);
  // Both settings have to show: one Left key moves the view by 300 here and by 150 in the view
  // button test, which writes no settings. The file has to be in place before the first run given
  // this folder.
  temp.Write("home/Jorvak.ini", "[CONFIG]\r\nZoomFac=2\r\nScrollFac=300\r\n");
  const std::string at = "--home " + Shell(home.string());
  const ProbeOutput page = RunShellScript(temp, "view 1 0 0\nkey PageUp\n", at);
  EXPECT_EQ(Only(page.out, "view "), "view scale=2.000000 offset=0,0") << page.out;
  EXPECT_EQ(Only(page.out, "status "), "status scale=\"S 2.000\" elements=\"L         0\"");
  // five notifications make one step, about the cursor: (10,10) stays put,
  // so the centre moves from (0,0) to (5,5)
  const std::string four = "view 1 0 0\nwheel 10 10 up\nwheel 10 10 up\nwheel 10 10 up\nwheel 10 10 up\n";
  EXPECT_EQ(Only(RunShellScript(temp, four, at).out, "view "), "view scale=1.000000 offset=0,0");
  const ProbeOutput wheel = RunShellScript(temp, four + "wheel 10 10 up\n", at);
  EXPECT_EQ(Only(wheel.out, "status "), "status scale=\"S 2.000\" elements=\"L         0\"") << wheel.out;
  // Scale 2 halves the distance from the cursor to the centre: 10 - (10 - 0) / 2 = 5 on both axes.
  // The expected line comes from a run set to that view, so its offset need not be worked out
  // here.
  EXPECT_EQ(Only(wheel.out, "view "), Only(RunShellScript(temp, "view 2 5 5\n", at).out, "view "));
  const ProbeOutput left = RunShellScript(temp, "view 1 0 0\nkey Left\n", at);
  EXPECT_EQ(Only(left.out, "view "), "view scale=1.000000 offset=300,0") << left.out;
}

#undef START_PROMPT
#undef END_PROMPT
#undef LINE_2000

}  // namespace

namespace {

// The program folder is JORVAK_HOME, away from the executable: the help menu
// item and its key open the page that ships beside the executable, each at
// the contents, with the pictures the page shows beside it.
TEST(ProbeShell, HelpOpensFromAProgramFolderOfItsOwn) {
  TempFolder temp("jv_probe_help");
  const std::filesystem::path home = ProgramFolder(temp);
  // The menu item and the key are tried in one run, so two equal open-url lines are expected.
  const ProbeOutput r = RunShellScript(temp, "action HelpItem\nkey shift+F1\n", "--home " + Shell(home.string()));
  ASSERT_EQ(r.status, 0) << r.out;
  const std::vector<std::string> opened = LinesStartingWith(r.out, "open-url ");
  const std::filesystem::path beside = std::filesystem::path(JORVAK_PROBE).parent_path();
  const std::string page = "open-url file://" + (beside / "Jorvak.html").string() + "#contents";
  EXPECT_EQ(opened, (std::vector<std::string>{page, page})) << r.out;
  EXPECT_TRUE(LinesStartingWith(r.out, "beep").empty()) << r.out;
  // With no page in home, the one opened cannot have come from there.
  EXPECT_FALSE(std::filesystem::exists(home / "Jorvak.html"));
  EXPECT_TRUE(std::filesystem::is_directory(beside / "HelpImages"));
}

}  // namespace
