// The dispatcher: the table lookup, the start-event reset, the backup copy
// and the prompt display, with a stand-in for the main window.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/text/language_texts.h"
#include "core/window/config_settings.h"
#include "core/model/pages_layers.h"
#include "core/window/command_host.h"
#include "core/window/draw_form.h"
#include "platform/paths/program_folder.h"
#include "platform/text/cp932.h"
#include "platform/ui/recording_ui_services.h"
#include "qt_test_application.h"
#include "stand_in_cursor_pictures.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

// The main window as the dispatcher sees it.
class HostDouble : public jv::CommandHost {
 public:
  int32_t command = 0;
  // Starts at a value other than 0, so a test can tell a reset step from an untouched one.
  int32_t step = 5;
  int inputBoxResets = 0;
  int repeatWithdrawals = 0;
  std::string hint, caption;
  int32_t RunningCommand() const override { return command; }
  void SetCommandStep(int32_t s) override { step = s; }
  void ResetInputBox() override { ++inputBoxResets; }
  void WithdrawRepeatValue() override { ++repeatWithdrawals; }
  void SetMessagePane(const std::string& h, const std::string& c) override {
    hint = h;
    caption = c;
  }
  void SetMessageCaption(const std::string& c) override { caption = c; }
  std::string MessagePaneCaption() const override { return caption; }
};

// What the two rows of the test table saw.
std::vector<std::pair<int, int>> g_calls;  // {row, event}

// The rows stand in ascending order of command number, as in the lookup test at the end.
const jv::CommandEntry kTwoRows[] = {
    {10, [](TDrawForm&, int event) { g_calls.push_back({10, event}); }},
    {20, [](TDrawForm& form, int event) {
       // Recorded before the restart, so the outer call stands ahead of the nested one in g_calls.
       // The start event does not restart again, which ends the recursion after one level.
       g_calls.push_back({20, event});
       // Like a handler that finishes at once: it restarts itself.
       if (event != jv::kEventStart) form.ExecuteCommand(jv::kEventStart);
     }},
};

class DispatcherTest : public testing::Test {
 protected:
  void SetUp() override {
    TestApplication();
    InstallStandInCursorPictures();
    g_calls.clear();
    // Has to be set before the window is built, because its creation already sends a start event
    // through the dispatcher.
    jv::MainWindowHost = &host_;
    jv::BackupCount = 0;
    // The settings as a fresh store holds them, with its drawing folder.
    config_ = std::make_unique<TConfigSettings>();
    config_->Jv1Folder = temp_.Slash() + "DRAW";
    ConfigSettings = config_.get();
    form_ = std::make_unique<TDrawForm>();
    // The window's creation sends the start event itself (with no table yet);
    // the tests count from here.
    jv::BackupCount = 0;
    g_calls.clear();
    // Assigns new contents to the same object, so MainWindowHost stays valid while the traces of
    // the creation are wiped. The command is 0 again, which has no row in the table.
    host_ = HostDouble{};
    form_->CommandTable = kTwoRows;
    // The copy takes the name the drawing holds, not the caption's text.
    jv::NewDrawing(form_->drawing, config_->DrawingFolderPath("Part7.jv1"), {});
    form_->ShowFileName();
  }
  // The window goes first, while the settings and the host it may still reach through the globals
  // exist.
  void TearDown() override {
    form_.reset();
    config_.reset();
    ConfigSettings = nullptr;
    jv::MainWindowHost = nullptr;
  }
  fs::path BackupFile() const { return fs::path(config_->DrawingFolderPath(jv::kBackupFolderName)) / "Part7.jv1"; }
  // Sends n plain events. With the host's command left at 0 they reach no handler, so each adds
  // exactly one to the backup count.
  void Calls(int n) {
    for (int i = 0; i < n; ++i) form_->ExecuteCommand(1);
  }

  // The order of the members matters: scope_ refers to ui_, so ui_ must be built before it and
  // destroyed after it.
  TempFolder temp_{"jv_dispatch"};
  jv::RecordingUiServices ui_;
  jv::ScopedUi scope_{ui_};
  HostDouble host_;
  std::unique_ptr<TConfigSettings> config_;
  std::unique_ptr<TDrawForm> form_;
};

// The start event arrives at the handler as -1. Row 20 is called once here, since it restarts
// itself only on other events.
TEST_F(DispatcherTest, CallsTheRowOfTheRunningCommand) {
  host_.command = 10;
  form_->ExecuteCommand(4);
  host_.command = 20;
  form_->ExecuteCommand(jv::kEventStart);
  EXPECT_EQ(g_calls, (std::vector<std::pair<int, int>>{{10, 4}, {20, -1}}));
}

TEST_F(DispatcherTest, CommandWithoutRowReachesNothingButCounts) {
  host_.command = 15;
  form_->ExecuteCommand(2);
  EXPECT_TRUE(g_calls.empty());
  EXPECT_EQ(jv::BackupCount, 1);
}

// A handler that restarts itself counts twice for one user action.
TEST_F(DispatcherTest, HandlerRestartingItselfCountsTwice) {
  host_.command = 20;
  form_->ExecuteCommand(4);
  EXPECT_EQ(jv::BackupCount, 2);
  EXPECT_EQ(g_calls, (std::vector<std::pair<int, int>>{{20, 4}, {20, -1}}));
}

// With an interval of 50 the copy is due when the count passes 50: calls 1 to 50 write nothing,
// call 51 writes and sets the count to 0, and the same run of 51 ends at call 102.
TEST_F(DispatcherTest, BackupAtThe51stAndThe102ndCallKeepsModified) {
  config_->BackupInterval = 50;
  form_->drawing.Modified = true;
  Calls(50);
  EXPECT_FALSE(fs::exists(BackupFile()));
  Calls(1);
  ASSERT_TRUE(fs::exists(BackupFile()));
  EXPECT_TRUE(form_->drawing.Modified) << "a backup copy is not the user's save";
  EXPECT_EQ(jv::BackupCount, 0);
  // Without removing the first copy, the later checks could not tell a second one from it.
  fs::remove(BackupFile());
  Calls(50);
  EXPECT_FALSE(fs::exists(BackupFile()));
  Calls(1);
  EXPECT_TRUE(fs::exists(BackupFile()));
  EXPECT_TRUE(form_->drawing.Modified);
  EXPECT_TRUE(ui_.messages.empty());
}

// An unmodified drawing stays unmodified too.
TEST_F(DispatcherTest, BackupOfAnUnmodifiedDrawingLeavesItUnmodified) {
  config_->BackupInterval = 50;
  Calls(51);
  EXPECT_TRUE(fs::exists(BackupFile()));
  EXPECT_FALSE(form_->drawing.Modified);
}

TEST_F(DispatcherTest, FailedBackupIsReportedAndTriedAfterTheNextInterval) {
  config_->BackupInterval = 50;
  form_->drawing.Modified = true;
  // A file where the copy should go: the write cannot succeed.
  fs::create_directories(BackupFile());
  Calls(51);
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0].text, jv::Cp932Literal("保存に失敗しました！\n") + std::strerror(EISDIR));
  EXPECT_EQ(ui_.beeps, 1);
  EXPECT_TRUE(form_->drawing.Modified);
  fs::remove(BackupFile());
  // The failed attempt restarted the count as well: 50 calls pass without a retry although the
  // obstacle is gone, and the 51st writes the copy.
  Calls(50);
  EXPECT_FALSE(fs::exists(BackupFile())) << "no retry before the interval is over";
  Calls(1);
  EXPECT_TRUE(fs::is_regular_file(BackupFile()));
  EXPECT_EQ(ui_.messages.size(), 1u);
}

TEST_F(DispatcherTest, BackupFolderIsMadeWhenMissing) {
  config_->BackupInterval = 50;
  // Guards the test itself: if the folder were there already, the copy below would prove nothing
  // about making it.
  ASSERT_FALSE(fs::exists(BackupFile().parent_path()));
  Calls(51);
  EXPECT_TRUE(fs::exists(BackupFile()));
}

// The reset of a start event, in the order the display needs it.
TEST_F(DispatcherTest, StartEventResetsTheInputState) {
  // Each hook adds its name, so one comparison checks both which hooks ran and their order.
  // "hidden 7" also shows that the hidden element is drawn again before its number is reset to -1.
  std::vector<std::string> order;
  jv::DisplayHooks& h = form_->hooks;
  h.ClearHighlight = [&] { order.push_back("highlight"); };
  h.DrawElementInOwnColour = [&](int e) { order.push_back("hidden " + std::to_string(e)); };
  h.EndPreview = [&] { order.push_back("preview"); };
  h.EraseCandidates = [&] { order.push_back("candidates"); };
  h.EmptyHoleList = [&] {
    order.push_back("holes");
    // True makes the dispatcher redraw the page, which is why "redraw" follows "holes"; the next
    // test returns false and expects no redraw.
    return true;
  };
  h.RedrawAll = [&] { order.push_back("redraw"); };
  h.SetPenModeCopy = [&] { order.push_back("copy"); };
  jv::InputState& in = form_->input;
  in.PickedElement = 3;
  in.HiddenElement = 7;
  in.ExcludedElement = 9;
  in.ChainState = 2;
  in.PreviewKind = 5;
  host_.command = 10;
  form_->ExecuteCommand(jv::kEventStart);
  EXPECT_EQ(order, (std::vector<std::string>{"highlight", "hidden 7", "preview", "candidates", "holes", "redraw",
                                             "copy"}));
  EXPECT_EQ(in.PickedElement, -1);
  EXPECT_EQ(in.HiddenElement, -1);
  EXPECT_EQ(in.ExcludedElement, -1);
  EXPECT_EQ(in.ChainState, 0);
  EXPECT_EQ(in.PreviewKind, 0);
  EXPECT_EQ(host_.step, 0);
  EXPECT_EQ(host_.inputBoxResets, 1);
  EXPECT_EQ(host_.repeatWithdrawals, 1);
  EXPECT_EQ(g_calls, (std::vector<std::pair<int, int>>{{10, -1}}));
}

TEST_F(DispatcherTest, EmptyHoleListIsNotRedrawnAndOtherEventsResetNothing) {
  int redraws = 0;
  form_->hooks.EmptyHoleList = [] { return false; };
  form_->hooks.RedrawAll = [&] { ++redraws; };
  form_->input.PickedElement = 3;
  host_.command = 10;
  form_->ExecuteCommand(4);
  EXPECT_EQ(form_->input.PickedElement, 3);
  EXPECT_EQ(host_.step, 5);
  form_->ExecuteCommand(jv::kEventStart);
  EXPECT_EQ(redraws, 0);
  EXPECT_EQ(form_->input.PickedElement, -1);
}

// The first call carries the base point flag and stores (4, 5). The second lacks it, so its (8, 9)
// is ignored and the old point stays, while mask, flags and cursor follow the latest call.
TEST_F(DispatcherTest, InputStateKeepsTheBasePointOnlyWithItsFlag) {
  form_->SetInputState(0x1003, jv::kInputSnappedPoint | jv::kInputBasePoint, 4, 5);
  EXPECT_EQ(form_->input.PickMask, 0x1003);
  EXPECT_EQ(form_->input.BasePoint.x, 4);
  EXPECT_EQ(form_->input.BasePoint.y, 5);
  form_->SetInputState(0, jv::kInputYesNo, 8, 9);
  EXPECT_EQ(form_->input.BasePoint.x, 4);
  EXPECT_EQ(form_->input.InputFlags, jv::kInputYesNo);
  EXPECT_EQ(form_->input.Cursor, jv::kAnswerCursor);
  EXPECT_EQ(form_->cursor().shape(), Qt::BitmapCursor);
  // Value input goes back to cursor 0, the plain arrow, so the answer picture does not linger
  // after a yes/no question.
  form_->SetInputState(0, jv::kInputValue, 0, 0);
  EXPECT_EQ(form_->input.Cursor, 0);
  EXPECT_EQ(form_->cursor().shape(), Qt::ArrowCursor);
}

struct PromptCase {
  const char* name;
  int id;
  const char* hint;
  const char* caption;
};

class PromptTest : public DispatcherTest, public testing::WithParamInterface<PromptCase> {};

// The id is looked up by the hexadecimal number in brackets at the start of a text line: 0x2A01
// finds "(2A01)Pick a line", giving the hint "$2A01" and the caption "Pick a line".
TEST_P(PromptTest, HintIsTheDollarIdAndCaptionItsText) {
  temp_.Write("lang.txt", "(2001)First point\r\n(2A01)Pick a line\r\n");
  ASSERT_TRUE(jv::ProgramTexts().LoadFile(temp_.File("lang.txt")));
  form_->ShowPrompt(GetParam().id);
  EXPECT_EQ(host_.hint, GetParam().hint);
  EXPECT_EQ(host_.caption, GetParam().caption);
}

// The last row shows that the hint is padded to four digits, 0x0071 giving "$0071", and that it
// appears even when no text is found.
const PromptCase kPrompts[] = {
    {"digits_only", 0x2001, "$2001", "First point"},
    // the letters of the id are written in upper case
    {"letter_in_id", 0x2A01, "$2A01", "Pick a line"},
    // an id no line holds gives an empty caption
    {"unknown_id", 0x0071, "$0071", ""},
};
// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Prompts, PromptTest, testing::ValuesIn(kPrompts),
                         [](const auto& i) { return std::string(i.param.name); });

// Besides the first and last rows this tries the misses: 0 falls between -1 and 1000, 99999 lies
// beyond 0xB120 (45344), and an empty table gives a null pointer. The rows need no handlers,
// because the lookup compares numbers only.
TEST(CommandTable, FindsRowsBySortedNumber) {
  const jv::CommandEntry rows[] = {{-6, nullptr}, {-1, nullptr}, {1000, nullptr}, {0xB120, nullptr}};
  EXPECT_EQ(jv::FindCommand(rows, -6), &rows[0]);
  EXPECT_EQ(jv::FindCommand(rows, 0xB120), &rows[3]);
  EXPECT_EQ(jv::FindCommand(rows, 0), nullptr);
  EXPECT_EQ(jv::FindCommand(rows, 99999), nullptr);
  EXPECT_EQ(jv::FindCommand({}, 1000), nullptr);
}

}  // namespace
