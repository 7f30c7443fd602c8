// The main window's side of the dispatcher: command start and temporary
// commands, the command input box, the repeat and browse buttons, and the
// tool bar settings, driven with a command table of recording rows.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QInputDevice>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>
#include <string>
#include <vector>

#include "app/main/command_buttons.h"
#include "app/main/command_table.h"
#include "core/model/event_codes.h"
#include "main_window_fixture.h"
#include "platform/text/cp932.h"

namespace {

// One event as a recording row received it, copied at the time of the call so that a test can
// check it after the window has moved on. `value`, `point` and `text` are whatever the input state
// held then; a test reads just the one that belongs to its event.
struct Seen {
  int command;
  int event;
  double value;
  jv::WorldPoint point;
  std::string text;
};
// Global because Record is a plain function with no test object to write to. It outlives a single
// test, so Start() empties it, and checks such as g_seen[0] or a size of 1 count from there.
std::vector<Seen> g_seen;

// Takes the number from MainForm rather than from the table row, so the record tells which command
// the window held as running. It sets no step, prompt or input flags as a real command would;
// tests that need such a state put it in by hand after the start event.
void Record(TDrawForm& f, int event) {
  g_seen.push_back({MainForm->CommandNo, event, f.input.TypedValue, f.input.CurrentPoint, f.input.TypedText});
}

// One recording row per command the tests run.
const jv::CommandEntry kRows[] = {{-6, Record}, {-5, Record}, {-4, Record}, {-3, Record}, {-2, Record},
                                  {-1, Record}, {1000, Record}, {2000, Record}, {3000, Record}, {4000, Record},
                                  {7040, Record}, {0xB120, Record}};

// Drives the real main window and drawing window while the commands behind them are replaced by
// Record, so the tests see what the window sends without any command acting on it.
class CommandWindowTest : public MainWindowTest {
 protected:
  // The order matters. The language file is written before the forms are created. The recording
  // table goes in after the window is shown, so the start event of the first showing still runs on
  // the program's own table, and g_seen is emptied last. A test that replaces hooks or sets input
  // flags does so after this call.
  void Start() {
    WriteTestLanguage();
    CreateForms();
    main_->show();
    DrawForm->CommandTable = kRows;
    g_seen.clear();
  }
  // A key reaches the box's filter directly, from a device of the test's
  // own: delivering it through the application would make Qt set up device
  // lists after the test's application object, which then crash its exit.
  bool Press(Qt::Key key) {
    // The constructor that takes a device also wants the native key codes, hence the three zeros;
    // the shorter one would fetch Qt's primary keyboard instead. The result is the filter's
    // answer: true means the key was consumed and does not go on to the line edit.
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, 0, 0, 0, QString(), false, 1, &keyboard_);
    return static_cast<QObject*>(main_)->eventFilter(main_->InputComboBox->lineEdit(), &event);
  }
  // Replaces the whole text of the box, then presses Enter. The key must be consumed even when the
  // text is refused, so a test of a refusal looks at the beeps, the box and g_seen, not at this
  // result.
  void Type(const QString& text) {
    main_->InputComboBox->setEditText(text);
    EXPECT_TRUE(Press(Qt::Key_Return)) << "Enter stays in the box";
  }
  // A member, so that it outlasts the key events that point at it.
  QInputDevice keyboard_{QStringLiteral("test keyboard"), 1, QInputDevice::DeviceType::Keyboard};
  // click() toggles a checkable button and emits clicked(), as the mouse does; setChecked()
  // changes the state without clicked(). The tests use the first to start something and the second
  // to prepare a state. The name must exist, since the result is used without a check.
  void Click(const char* name) { main_->CommandButton(QString::fromLatin1(name))->click(); }
  QString Box() const { return main_->InputComboBox->currentText(); }
  // A word an input method commits into the drawing window at a step
  // taking `inputFlags`, and the events it leaves behind.
  void CommitAtStep(int inputFlags, const char* utf8) {
    // Calls Start() itself, so a test using this helper does not call it as well.
    Start();
    // Must come before the commit: these flags decide whether the word goes to the input box,
    // counts as an answer, or is refused.
    DrawForm->SetInputState(0, inputFlags, 0, 0);
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf8(utf8));
    static_cast<QObject*>(DrawForm)->event(&commit);
    QApplication::processEvents();
  }
};

// Start() is not used here: it would put the recording rows in place of the program's own table,
// which is what this test examines.
TEST_F(CommandWindowTest, ProgramTableHasEveryCommandBuiltAndStartsThemSilently) {
  WriteTestLanguage();
  CreateForms();
  main_->show();
  // Every command button and every temporary button reaches a row.
  for (const CommandButtonRow& row : DrawingCommandButtons()) {
    EXPECT_NE(jv::FindCommand(DrawForm->CommandTable, row.tag), nullptr) << row.name;
  }
  for (const CommandButtonRow& row : MachiningButtons()) {
    // Rows with tag 0 are left out, as there is no command number to look up.
    if (row.tag != 0) EXPECT_NE(jv::FindCommand(DrawForm->CommandTable, row.tag), nullptr) << row.name;
  }
  for (int t = -6; t <= -1; ++t) EXPECT_NE(jv::FindCommand(DrawForm->CommandTable, t), nullptr);
  EXPECT_EQ(ui_.beeps, 0) << "the start event of the first showing is silent";
  // No row waits for its handler any more.
  for (const CommandButtonRow& row : DrawingCommandButtons()) EXPECT_TRUE(IsCommandBuilt(row.tag)) << row.name;
  for (const CommandButtonRow& row : MachiningButtons())
    if (row.tag != 0) EXPECT_TRUE(IsCommandBuilt(row.tag)) << row.name;
  // The last command to arrive starts without a beep and refuses a stray
  // event with one.
  main_->CommandNo = 0xB080;
  // No button is clicked, so the start event is sent by hand. The beep count runs on through the
  // whole test: it is still 0 after the start and 1 after the stray event.
  DrawForm->ExecuteCommand(jv::kEventStart);
  EXPECT_EQ(ui_.beeps, 0);
  DrawForm->ExecuteCommand(jv::kEventSnappedPoint);
  EXPECT_EQ(ui_.beeps, 1);
}

TEST_F(CommandWindowTest, ButtonStartsItsCommandThroughTheDispatcher) {
  Start();
  Click("Line00Button");
  ASSERT_EQ(g_seen.size(), 1u);
  EXPECT_EQ(g_seen[0].command, 2000);
  EXPECT_EQ(g_seen[0].event, jv::kEventStart);
  // The step is still 0 because Record sets none; a real command would move on to its first step
  // here.
  EXPECT_EQ(main_->CommandStep, 0);
}

// The state a temporary command takes away and gives back.
TEST_F(CommandWindowTest, TemporaryCommandSavesAndRestoresTheRunningStep) {
  Start();
  std::vector<int> redraws;
  DrawForm->hooks.RedrawPreview = [&](int flags) { redraws.push_back(flags); };
  int previewsEnded = 0;
  DrawForm->hooks.EndPreview = [&] { ++previewsEnded; };
  Click("Line00Button");
  main_->CommandStep = 2;
  // The recording row sets up nothing, so the test builds a step in the middle of a command by
  // hand: step 2, a pick mask, two input flags, a rubber band and a prompt. Each has a value that
  // differs from what the zoom box gets below.
  DrawForm->SetInputState(0x1003, jv::kInputSnappedPoint | jv::kInputYesNo, 0, 0);
  DrawForm->input.PreviewKind = 2;
  DrawForm->ShowPrompt(0x2002);
  const QString prompt = main_->MessageStat->text();
  // The special cursor has to be in place before the loop, or finding it at the end would not show
  // that it was given back.
  ASSERT_EQ(DrawForm->input.Cursor, jv::kAnswerCursor);

  // The first round clicks the same temporary button twice, the second round clicks a different
  // one while the zoom box runs. The second round starts from the state the first one gave back,
  // so anything lost in the first resume shows up there too.
  for (const char* second : {"BoxZoomButton", "ClipCopyButton"}) {
    SCOPED_TRACE(second);
    redraws.clear();
    Click("BoxZoomButton");
    EXPECT_EQ(main_->CommandNo, -1);
    EXPECT_EQ(g_seen.back().event, jv::kEventStart);
    EXPECT_EQ(DrawForm->input.PreviewKind, 0) << "the start event ends the rubber band";
    // Overwrites the mask, the flags, the step and the prompt. Without this the old values would
    // still stand and the checks below would pass even if nothing were restored.
    DrawForm->SetInputState(0x2000, jv::kInputFreePoint, 0, 0);
    main_->CommandStep = 1;
    main_->MessageStat->setText("zoom box");
    // Both counts are taken after the zoom box has started, since that start ends the rubber band
    // and sends an event of its own. What is added from here on belongs to the second click alone.
    const int ended = previewsEnded;
    const size_t calls = g_seen.size();
    // Clicking a temporary button again ends the zoom box; the copy does not start.
    Click(second);
    EXPECT_EQ(previewsEnded, ended + 1);
    EXPECT_EQ(g_seen.size(), calls) << "resuming sends no event";
    EXPECT_EQ(main_->CommandNo, 2000);
    EXPECT_EQ(main_->CommandStep, 2);
    EXPECT_EQ(main_->MessageStat->text(), prompt);
    EXPECT_EQ(DrawForm->input.PickMask, 0x1003);
    EXPECT_EQ(DrawForm->input.InputFlags, jv::kInputSnappedPoint | jv::kInputYesNo);
    EXPECT_EQ(DrawForm->input.PreviewKind, 2);
    EXPECT_EQ(DrawForm->input.Cursor, jv::kAnswerCursor);
    // Qt reports a cursor made from a picture as BitmapCursor. This shows that the widget itself
    // has the cursor back, not just the field in the input state.
    EXPECT_EQ(DrawForm->cursor().shape(), Qt::BitmapCursor);
    // The list was emptied before the first click, so this also says that starting the zoom box
    // asked for no redraw and that resuming asked for exactly one.
    EXPECT_EQ(redraws, std::vector<int>{4}) << "the rubber band is shown again";
    EXPECT_TRUE(main_->CommandButton("Line00Button")->isChecked());
    EXPECT_FALSE(main_->CommandButton("BoxZoomButton")->isChecked());
    // In the second round this is the copy button, which the click itself may have pressed down
    // although its command did not start; it has to come up again.
    EXPECT_FALSE(main_->CommandButton(second)->isChecked());
  }
}

// Escape in the drawing window ends the preview and resumes the same way.
TEST_F(CommandWindowTest, EscapeWayResumesAtTheSavedStep) {
  Start();
  Click("Circle00Button");
  main_->CommandStep = 3;
  DrawForm->SetInputState(4, jv::kInputValue, 0, 0);
  Click("SpoideButton");
  EXPECT_EQ(main_->CommandNo, -6);
  // Calls the function directly instead of sending a key, so what is tested is the resume itself:
  // command 3000 at step 3 with its input flags, and the temporary button released.
  main_->ResumeCommand();
  EXPECT_EQ(main_->CommandNo, 3000);
  EXPECT_EQ(main_->CommandStep, 3);
  EXPECT_EQ(DrawForm->input.InputFlags, jv::kInputValue);
  EXPECT_FALSE(main_->CommandButton("SpoideButton")->isChecked());
}

TEST_F(CommandWindowTest, EndActionSendsEnd) {
  Start();
  main_->AcEnd->trigger();
  ASSERT_EQ(g_seen.size(), 1u);
  // No button has been clicked, so the event goes to 1000, the command in force once the window
  // has been shown.
  EXPECT_EQ(g_seen[0].command, 1000);
  EXPECT_EQ(g_seen[0].event, jv::kEventEnd);
}

TEST_F(CommandWindowTest, OriginButtonSwitchesASetLocalOriginOff) {
  Start();
  int marks = 0;
  DrawForm->hooks.DrawLocalOrigin = [&] { ++marks; };
  DrawForm->input.LocalOrigin = {100, 50, true};
  // setChecked() does not emit clicked(), so the handler runs once, by the direct call below. The
  // button is pressed beforehand so that its release can be seen.
  main_->CommandButton("OriginButton")->setChecked(true);
  const size_t calls = g_seen.size();
  main_->OriginButtonClick();
  EXPECT_FALSE(DrawForm->input.LocalOrigin.set);
  EXPECT_EQ(marks, 1) << "the mark is erased";
  EXPECT_FALSE(main_->CommandButton("OriginButton")->isChecked());
  EXPECT_EQ(main_->CommandNo, 1000);
  EXPECT_EQ(g_seen.size(), calls) << "no command starts";
}

// The box text, the repeat value and the box mode are all set first, so that the start event has
// something to clear in each. The first argument of SetRepeatValue offers the value (1) or
// withdraws it (0).
TEST_F(CommandWindowTest, StartEventEmptiesTheBoxAndWithdrawsTheRepeatValue) {
  Start();
  main_->InputComboBox->setEditText("12");
  main_->SetRepeatValue(1, 2.5);
  main_->SetInputComboMode(1);
  Click("Line00Button");
  EXPECT_EQ(Box(), "");
  EXPECT_EQ(TagOf(main_->InputComboBox), 0);
  EXPECT_FALSE(main_->RepeatFlag);
  EXPECT_EQ(main_->CommandButton("RepeatButton")->text(), "");
  EXPECT_EQ(main_->RepeatValue, 2.5) << "the value itself stays";
}

TEST_F(CommandWindowTest, TypedValuesReachTheCommand) {
  Start();
  DrawForm->SetInputState(0, jv::kInputValue, 0, 0);
  // A leading d halves the number, turning a diameter into a radius: d12 arrives as 6.
  Type("d12");
  ASSERT_EQ(g_seen.size(), 1u);
  EXPECT_EQ(g_seen[0].event, jv::kEventTyped);
  EXPECT_EQ(g_seen[0].value, 6);
  EXPECT_EQ(Box(), "");
  // An expression takes two Enters. The first replaces 10+5 by its result 15 and sends nothing, so
  // the user can look at it; the second finds a plain number and sends 15.
  Type("10+5");
  EXPECT_EQ(g_seen.size(), 1u) << "an expression is only shown";
  EXPECT_EQ(Box(), "15");
  // Position 2 is just behind the two digits of 15, so typing continues at the end.
  EXPECT_EQ(main_->InputComboBox->lineEdit()->cursorPosition(), 2);
  Type(Box());
  ASSERT_EQ(g_seen.size(), 2u);
  EXPECT_EQ(g_seen[1].value, 15);
  // A text that is no value sends nothing and beeps once. It stays in the box to be corrected,
  // while an accepted value empties the box, as after d12.
  Type("abc");
  EXPECT_EQ(g_seen.size(), 2u);
  EXPECT_EQ(ui_.beeps, 1);
  EXPECT_EQ(Box(), "abc") << "the box keeps what cannot be converted";
}

TEST_F(CommandWindowTest, TypedCoordinatesTakeTheOrigins) {
  Start();
  DrawForm->SetInputState(0, jv::kInputCoordinates, 0, 0);
  // Three numbers are not a point: the text is refused with a beep and no event is sent.
  Type("1,2,3");
  EXPECT_TRUE(g_seen.empty());
  EXPECT_EQ(ui_.beeps, 1);
  DrawForm->input.LocalOrigin = {100, 50, true};
  // The local origin is added to what was typed: 10 + 100 = 110 and 20 + 50 = 70.
  Type("10,20");
  ASSERT_EQ(g_seen.size(), 1u);
  EXPECT_EQ(g_seen[0].point.x, 110);
  EXPECT_EQ(g_seen[0].point.y, 70);
  Click("Edit40Button");
  // The flags are set again after each change of command, because Record asks for no input of its
  // own. Under command 7040 the same text gives 10 and 20, with no origin added.
  DrawForm->SetInputState(0, jv::kInputCoordinates, 0, 0);
  Type("10,20");
  EXPECT_EQ(g_seen.back().command, 7040);
  EXPECT_EQ(g_seen.back().point.x, 10);
  EXPECT_EQ(g_seen.back().point.y, 20);
  DrawForm->hooks.MachiningOrigin = [] { return jv::WorldPoint{5, 5}; };
  // Changing to the second tab is enough to start command 0xB120. There the point counts from the
  // machining origin given by the hook: 10 + 5 = 15 and 20 + 5 = 25, without the 100 and 50 of the
  // local origin.
  main_->MainTab->setCurrentIndex(1);
  EXPECT_EQ(main_->CommandNo, 0xB120);
  DrawForm->SetInputState(0, jv::kInputCoordinates, 0, 0);
  Type("10,20");
  EXPECT_EQ(g_seen.back().point.x, 15);
  EXPECT_EQ(g_seen.back().point.y, 25);
}

TEST_F(CommandWindowTest, TypedTextAndEscapeStayInTheBox) {
  Start();
  DrawForm->SetInputState(0, jv::kInputText, 0, 0);
  // At a text step an empty box is an answer as well: Enter sends an event with an empty text
  // instead of beeping.
  Type("");
  ASSERT_EQ(g_seen.size(), 1u);
  EXPECT_EQ(g_seen[0].text, "");
  main_->InputComboBox->setEditText("note");
  EXPECT_TRUE(Press(Qt::Key_Escape));
  EXPECT_EQ(ui_.beeps, 0);
  // Type() sets the text anew, so this shows that the box still sends after an Escape, whatever
  // the Escape did to its content.
  Type("note");
  EXPECT_EQ(g_seen.back().text, "note");
}

// What an input method commits in the drawing window reaches the input box
// as typed ASCII does: kana and kanji were once dropped, so that only the
// text after the first ASCII character arrived.
struct CommitCase {
  // Becomes part of the test's name, so it must be unique in its table and made of letters, digits
  // and underscores.
  const char* name;
  int inputFlags;
  const char* commit;  // UTF-8
  const char* box;     // UTF-8
  int replaced;        // characters made "?", said once in the status bar
};
class InputMethodCommit : public CommandWindowTest, public testing::WithParamInterface<CommitCase> {};
TEST_P(InputMethodCommit, ReachesTheBoxAsTypedCharactersDo) {
  const CommitCase& c = GetParam();
  // The box gets the text once the commit's event is over.
  CommitAtStep(c.inputFlags, c.commit);
  EXPECT_EQ(Box(), QString::fromUtf8(c.box));
  EXPECT_EQ(main_->InputComboBox->lineEdit()->cursorPosition(), Box().size()) << "the caret stands after the text";
  EXPECT_EQ(ui_.beeps, 0);
  EXPECT_TRUE(ui_.messages.empty());
  // One note for the whole word, ending in the number of characters replaced: two replaced
  // characters give a single note with a 2, not two notes. A word that passes unchanged gives no
  // note.
  const std::vector<std::string> notes =
      c.replaced ? std::vector<std::string>{TMainForm::TextById(0x40E) + std::to_string(c.replaced)}
                 : std::vector<std::string>{};
  EXPECT_EQ(ui_.notes, notes);
  EXPECT_TRUE(g_seen.empty()) << "typing sends nothing until Enter";
}
// `box` equals `commit` except where a leading full-width blank is dropped or a character is
// replaced. For 部한品 the middle character becomes "?", giving 部?品 with `replaced` 1. Full-width
// digits arrive as they are, even at a value step.
const CommitCase kCommits[] = {
    {"kana", jv::kInputText, "テスト", "テスト", 0},
    {"kanji_before_latin", jv::kInputText, "部品A 図面", "部品A 図面", 0},
    {"half_width_kana", jv::kInputText, "ｶﾅ", "ｶﾅ", 0},
    {"full_width_digits_in_a_value_step", jv::kInputValue, "１２", "１２", 0},
    // The full-width blank only gives the box the focus; what follows is typed there.
    {"full_width_blank_first", jv::kInputText, "　テスト", "テスト", 0},
    // What the drawing's texts cannot hold becomes "?" where it is typed.
    {"hangul_made_question_marks", jv::kInputText, "한글", "??", 2},
    {"one_made_a_question_mark_among_kanji", jv::kInputText, "部한品", "部?品", 1},
};
INSTANTIATE_TEST_SUITE_P(Commands, InputMethodCommit, testing::ValuesIn(kCommits),
                         [](const auto& i) { return std::string(i.param.name); });

// A word an input method commits at a step that takes no typed text: a
// yes-or-no step takes y and n as typed with the input method on (full-width)
// and the words はい and いいえ, which it once dropped without a word while
// the question waited; any other word is said as not asked for, at a
// yes-or-no step and at a pick alike. Nothing reaches the box.
struct AnswerCase {
  const char* name;
  int inputFlags;
  const char* commit;  // UTF-8
  int event;           // the event sent, 0 none
  // An answer and a refusal exclude each other in the table: a row has either `event` or `said`
  // set, the other being 0.
  int said;            // the text said in the status bar, 0 none
};
class CommitAtAStepTakingNoText : public CommandWindowTest, public testing::WithParamInterface<AnswerCase> {};
TEST_P(CommitAtAStepTakingNoText, AnswersOrSaysWhatIsAsked) {
  const AnswerCase& c = GetParam();
  CommitAtStep(c.inputFlags, c.commit);
  EXPECT_EQ(Box(), QString());
  std::vector<int> events;
  for (const Seen& seen : g_seen) events.push_back(seen.event);
  // Compares the whole list, so an answer must send exactly one event and a refused word none.
  EXPECT_EQ(events, c.event ? std::vector<int>{c.event} : std::vector<int>{});
  // The refused word is quoted in CP932, so the expected text is converted from the UTF-8 of the
  // table. A row with `said` therefore needs a word that CP932 can hold, or value() has nothing to
  // return.
  const std::vector<std::string> notes =
      c.said ? std::vector<std::string>{TMainForm::TextById(c.said) + " '" + jv::Cp932FromUtf8(c.commit).value() + "'"}
             : std::vector<std::string>{};
  EXPECT_EQ(ui_.notes, notes);
  EXPECT_EQ(ui_.beeps, c.said ? 1 : 0);
}
// The word has to match as a whole: はいはい is refused although it begins with はい. Where a step takes
// both a pick and a yes or no, the letter still counts as the answer. The text said depends on the
// step: 0x411 where yes or no is asked, 0x40F at a pick.
const AnswerCase kAnswers[] = {
    {"yes_no_hai", jv::kInputYesNo, "はい", jv::kEventYes, 0},
    {"yes_no_iie", jv::kInputYesNo, "いいえ", jv::kEventNo, 0},
    {"yes_no_full_width_y", jv::kInputYesNo, "ｙ", jv::kEventYes, 0},
    {"yes_no_full_width_capital_n", jv::kInputYesNo, "Ｎ", jv::kEventNo, 0},
    {"yes_no_half_width_n", jv::kInputYesNo, "n", jv::kEventNo, 0},
    {"yes_no_with_a_pick", jv::kInputSnappedPoint | jv::kInputYesNo, "ｎ", jv::kEventNo, 0},
    {"yes_no_other_word", jv::kInputYesNo, "テスト", 0, 0x411},
    {"yes_no_answer_twice", jv::kInputYesNo, "はいはい", 0, 0x411},
    {"point_step_word", jv::kInputSnappedPoint, "テスト", 0, 0x40F},
};
INSTANTIATE_TEST_SUITE_P(Commands, CommitAtAStepTakingNoText, testing::ValuesIn(kAnswers),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(CommandWindowTest, QuickTextsFillTheListInTextMode) {
  Start();
  // Each line becomes one entry of the list, so "M6\nM8" gives two, with M8 at index 1. Going back
  // to mode 0 empties the list again.
  config_->QuickText->setPlainText("M6\nM8");
  main_->SetInputComboMode(1);
  ASSERT_EQ(main_->InputComboBox->count(), 2);
  EXPECT_EQ(main_->InputComboBox->itemText(1), "M8");
  main_->SetInputComboMode(0);
  EXPECT_EQ(main_->InputComboBox->count(), 0);
}

struct RepeatCase {
  const char* name;
  double value;
  const char* caption;
};

class RepeatTest : public CommandWindowTest, public testing::WithParamInterface<RepeatCase> {};

// The caption is rounded but the value sent is not: 0.123456 is shown as 0.12346 and still arrives
// as 0.123456. The comparison is exact, so sending the number read back from the caption would
// fail.
TEST_P(RepeatTest, ButtonShowsFiveDecimalsAndSendsTheValue) {
  Start();
  main_->SetRepeatValue(1, GetParam().value);
  EXPECT_EQ(main_->CommandButton("RepeatButton")->text(), GetParam().caption);
  Click("RepeatButton");
  ASSERT_EQ(g_seen.size(), 1u);
  EXPECT_EQ(g_seen[0].event, jv::kEventTyped);
  EXPECT_EQ(g_seen[0].value, GetParam().value);
}

// The caption has at most five decimals, with trailing zeros and a bare decimal point cut: 100
// stays "100" and 2.5 stays "2.5".
const RepeatCase kRepeats[] = {
    {"rounded", 0.123456, "0.12346"},
    {"seven_decimals", 0.1234567, "0.12346"},
    {"whole", 100, "100"},
    {"trailing_zero_cut", 2.5, "2.5"},
};
INSTANTIATE_TEST_SUITE_P(Repeats, RepeatTest, testing::ValuesIn(kRepeats),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(CommandWindowTest, RepeatButtonWithoutValueBeeps) {
  Start();
  // A value is offered first and then withdrawn, so the button really had something to send before
  // it falls silent.
  main_->SetRepeatValue(1, 3);
  main_->SetRepeatValue(0, 0);
  Click("RepeatButton");
  EXPECT_TRUE(g_seen.empty());
  EXPECT_EQ(ui_.beeps, 1);
}

// The button needs two things at once: a symbol command and a step that asks for a file. The first
// click has the step without the command, the second the command without the step, and both are
// refused with a beep and a message.
TEST_F(CommandWindowTest, BrowseButtonServesTheSymbolCommandsOnly) {
  Start();
  DrawForm->SetInputState(0, jv::kInputSymbolToOpen, 0, 0);
  Click("CommDlgButton");
  EXPECT_EQ(ui_.beeps, 1) << "not a symbol command";
  Click("Sym00Button");
  DrawForm->SetInputState(0, 0, 0, 0);
  Click("CommDlgButton");
  EXPECT_EQ(ui_.beeps, 2) << "a step that asks for no file";
  // Both say which steps the button serves; no dialog was shown.
  ASSERT_EQ(ui_.messages.size(), 2u);
  for (const auto& m : ui_.messages) EXPECT_EQ(m.text, "T040D");
  EXPECT_TRUE(ui_.fileRequests.empty());
  DrawForm->SetInputState(0, jv::kInputSymbolToOpen, 0, 0);
  main_->SymbolOpenDialog.folder = "/symbols";
  // The queued answers are used in order, one per dialog: nullopt stands for Cancel, then comes a
  // chosen file.
  ui_.fileNames.push_back(std::nullopt);
  ui_.fileNames.push_back(std::string("/symbols/bolt.jvs"));
  Click("CommDlgButton");
  // The last event is still the start event from the click on Sym00Button, which shows that
  // nothing was sent after it.
  EXPECT_EQ(g_seen.back().event, jv::kEventStart) << "a cancelled dialog sends nothing";
  Click("CommDlgButton");
  EXPECT_EQ(g_seen.back().event, jv::kEventFileChosen);
  EXPECT_EQ(g_seen.back().text, "/symbols/bolt.jvs");
  ASSERT_FALSE(ui_.fileRequests.empty());
  // The dialog opens in the folder held by SymbolOpenDialog.
  EXPECT_EQ(ui_.fileRequests.back().folder, "/symbols");
}

// ---- tool bar settings ----------------------------------------------------

TEST_F(CommandWindowTest, PenMenusSetThePenAndTheButtonImages) {
  Start();
  // The item's last character is the colour in hexadecimal, F being 15. The button image is the
  // colour plus one, 16 here, so that image 0 is left for ColorItem, which sets the colour to -1.
  main_->findChild<QAction*>("ColorItemF")->trigger();
  EXPECT_EQ(main_->PenColor, 15);
  EXPECT_EQ(TMainForm::ImageIndexOf(main_->CommandButton("ColorButton")), 16);
  main_->findChild<QAction*>("ColorItem")->trigger();
  EXPECT_EQ(main_->PenColor, -1);
  EXPECT_EQ(TMainForm::ImageIndexOf(main_->CommandButton("ColorButton")), 0);
  // Line types count from 0 while the items count from 1: item 7 sets type 6 and shows image 6.
  main_->findChild<QAction*>("LineTypeItem7")->trigger();
  EXPECT_EQ(main_->PenLineType, 6);
  EXPECT_EQ(TMainForm::ImageIndexOf(main_->CommandButton("LineTypeButton")), 6);
  // For the width the item number is the value itself, and the image is one less: item 3 sets
  // width 3 and shows image 2.
  main_->findChild<QAction*>("DotItem3")->trigger();
  EXPECT_EQ(main_->PenLineWidth, 3);
  EXPECT_EQ(TMainForm::ImageIndexOf(main_->CommandButton("DotButton")), 2);
  EXPECT_EQ(TagOf(main_->CommandButton("ArrowButton")), 1) << "arrow style at start";
  // The arrow choice is kept in the button's tag and equals the item number, unlike MenuItem4
  // below, which leaves 3 in the tag of its button.
  main_->findChild<QAction*>("ArrowItem6")->trigger();
  EXPECT_EQ(TagOf(main_->CommandButton("ArrowButton")), 6);
  main_->findChild<QAction*>("MenuItem4")->trigger();
  EXPECT_EQ(TagOf(main_->CommandButton("DimRoundButton")), 3);
  EXPECT_EQ(TMainForm::ImageIndexOf(main_->CommandButton("DimRoundButton")), 26);
}

// The dimension commands read the arrow choice and the two style buttons
// through the command host; a wrong button name would read nothing.
TEST_F(CommandWindowTest, DimensionStyleFollowsTheArrowMenuAndTheStyleButtons) {
  Start();
  const jv::CommandHost& host = *main_;
  EXPECT_EQ(host.ArrowIndex(), 1);
  main_->findChild<QAction*>("ArrowItem7")->trigger();
  EXPECT_EQ(host.ArrowIndex(), 7);
  // Both positions are tried, so an answer that is always the same would fail. The two buttons are
  // set together, so a mix-up between them would not show here.
  for (bool down : {true, false}) {
    main_->CommandButton("TextSlantButton")->setChecked(down);
    main_->CommandButton("DimCenterButton")->setChecked(down);
    EXPECT_EQ(host.TextSlantDown(), down);
    EXPECT_EQ(host.DimCenterDown(), down);
  }
}

// One answer typed into a query. A null `shown` marks a refusal, and `range` is filled in where
// the answer was a number outside the limits; an answer that is no number has no range to check.
struct QueryCase {
  const char* name;
  const char* typed;
  const char* shown;  // nullptr: refused inside the query, which takes the next answer
  const char* range = nullptr;  // named in the refusal of a number out of range
};

// A refused value is said without a box, inside the query: the range when
// it was a number, and what was typed.
void ExpectRefusalSaid(const jv::RecordingUiServices& ui, const QueryCase& c) {
  // Holds for accepted answers too: neither outcome may open a message box.
  EXPECT_TRUE(ui.messages.empty());
  if (c.shown) {
    EXPECT_TRUE(ui.notes.empty());
    return;
  }
  // A failed ASSERT leaves this helper but not the test that called it, so the caller's later
  // checks would still run.
  ASSERT_EQ(ui.notes.size(), 1u);
  const std::string& text = ui.notes[0];
  if (c.range) EXPECT_NE(text.find(c.range), std::string::npos) << text;
  EXPECT_NE(text.find(std::string("'") + c.typed + "'"), std::string::npos) << text;
}

// The answer typed after a refused one, into the query still open.
constexpr const char* kTypedAgain = "7";

class TextSizeTest : public CommandWindowTest, public testing::WithParamInterface<QueryCase> {};

TEST_P(TextSizeTest, QueryChecksTheRange) {
  Start();
  QToolButton* size = main_->CommandButton("TextSizeButton");
  EXPECT_EQ(size->text(), "3.2");
  // Two answers are queued. An accepted first answer closes the query and the second stays unused;
  // a refused one makes the same query take the 7.
  ui_.inputs.push_back(std::string(GetParam().typed));
  ui_.inputs.push_back(std::string(kTypedAgain));
  size->click();
  // A refusal does not open a second query: one is counted whether or not the first answer was
  // accepted.
  ASSERT_EQ(ui_.queries.size(), 1u);
  EXPECT_EQ(ui_.queries.back().prompt, "T0400");
  EXPECT_EQ(size->text(), GetParam().shown ? GetParam().shown : kTypedAgain);
  EXPECT_EQ(ui_.beeps, GetParam().shown ? 0 : 1);
  ExpectRefusalSaid(ui_, GetParam());
}

// Both limits belong to the range: 0.1 and 1000 are accepted, 0.05 and 1001 are not. The caption
// is the number written anew, so 2.50 becomes 2.5. A decimal comma makes the answer no number at
// all, so 3,5 is refused without a range.
const QueryCase kTextSizes[] = {
    {"too_small", "0.05", nullptr, "0.1 - 1000"}, {"too_large", "1001", nullptr, "0.1 - 1000"},
    {"not_a_number", "abc", nullptr},               {"general_format", "2.50", "2.5"},
    {"lowest", "0.1", "0.1"},                       {"highest", "1000", "1000"},
    {"comma_for_point", "3,5", nullptr},            {"zero", "0", nullptr, "0.1 - 1000"},
};
INSTANTIATE_TEST_SUITE_P(TextSizes, TextSizeTest, testing::ValuesIn(kTextSizes),
                         [](const auto& i) { return std::string(i.param.name); });

class GridPitchTest : public CommandWindowTest, public testing::WithParamInterface<QueryCase> {};

TEST_P(GridPitchTest, QueryChecksTheRangeAndShowsThePitch) {
  Start();
  std::vector<double> pitches;
  DrawForm->hooks.SetGridPitch = [&](double p) { pitches.push_back(p); };
  ui_.inputs.push_back(std::string(GetParam().typed));
  ui_.inputs.push_back(std::string(kTypedAgain));
  main_->GridStatClick();
  ASSERT_EQ(ui_.queries.size(), 1u);
  EXPECT_EQ(ui_.queries.back().prompt, "T0406");
  EXPECT_EQ(main_->GridStat->text(), GetParam().shown ? GetParam().shown : "G 7");
  // The hook must be called exactly once, with the accepted pitch. For 0.0005 the list holds just
  // the 7 of the second answer, so a refused pitch does not reach the drawing window.
  EXPECT_EQ(pitches, std::vector<double>{GetParam().shown ? std::stod(GetParam().typed) : 7.0});
  EXPECT_EQ(ui_.beeps, GetParam().shown ? 0 : 1);
  ExpectRefusalSaid(ui_, GetParam());
}

// The lower limit is finer than for the text size: 0.001 is accepted and shown in full as "G
// 0.001". The upper limit is the same 1000, so 1000.5 is refused.
const QueryCase kPitches[] = {
    {"too_fine", "0.0005", nullptr, "0.001 - 1000"}, {"finest", "0.001", "G 0.001"}, {"ten", "10", "G 10"},
    {"too_coarse", "1000.5", nullptr, "0.001 - 1000"}, {"not_a_number", "1,5", nullptr},
    {"zero", "0", nullptr, "0.001 - 1000"},
};
INSTANTIATE_TEST_SUITE_P(Pitches, GridPitchTest, testing::ValuesIn(kPitches),
                         [](const auto& i) { return std::string(i.param.name); });

// Cancel is not a refusal: it makes no beep and leaves the text size as it was.
TEST_F(CommandWindowTest, CancelledQueriesChangeNothing) {
  Start();
  main_->CommandButton("TextSizeButton")->click();  // no queued answer: Cancel
  main_->GridStatClick();
  EXPECT_EQ(main_->CommandButton("TextSizeButton")->text(), "3.2");
  EXPECT_EQ(ui_.beeps, 0);
}

TEST_F(CommandWindowTest, TabTwiceRestoresTheSnapButtons) {
  Start();
  const char* snaps[] = {"VertPointButton",  "CrossPointButton",  "SidePointButton",
                         "PolePointButton",  "CenterPointButton", "OnPointButton"};
  // A mixed pattern, so that neither pressing all six buttons nor leaving them all up would pass
  // for a restored state.
  const bool pattern[] = {true, false, true, false, false, true};
  for (int i = 0; i < 6; ++i) main_->CommandButton(snaps[i])->setChecked(pattern[i]);
  // The first call remembers the six buttons, releases them and presses the cancel button. The
  // second call releases the cancel button and puts the remembered pattern back. The image follows
  // the state: 9 while pressed, 8 when released.
  main_->AcAutoPointExecute();
  EXPECT_TRUE(main_->CommandButton("AutoPointCancelButton")->isChecked());
  EXPECT_EQ(TMainForm::ImageIndexOf(main_->CommandButton("AutoPointCancelButton")), 9);
  for (const char* s : snaps) EXPECT_FALSE(main_->CommandButton(s)->isChecked()) << s;
  main_->AcAutoPointExecute();
  EXPECT_FALSE(main_->CommandButton("AutoPointCancelButton")->isChecked());
  EXPECT_EQ(TMainForm::ImageIndexOf(main_->CommandButton("AutoPointCancelButton")), 8);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(main_->CommandButton(snaps[i])->isChecked(), pattern[i]) << snaps[i];
}

struct ShortcutCase {
  const char* action;
  QKeyCombination key;
};

class ShortcutTest : public CommandWindowTest, public testing::WithParamInterface<ShortcutCase> {};

// Creating the forms is enough; the window is not shown and no key is pressed, since the test
// compares the shortcuts set on the actions.
TEST_P(ShortcutTest, ActionHasItsKey) {
  WriteTestLanguage();
  CreateForms();
  auto* a = main_->findChild<QAction*>(GetParam().action);
  // A missing or renamed action stops the test here, before the pointer is used below.
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->shortcut(), QKeySequence(GetParam().key));
}

// Some keys differ by Shift alone: Ctrl+X cuts while Shift+Ctrl+X belongs to AcXGA, and V is
// shared in the same way by paste and AcVGA. The test names come from the action names, so an
// action can stand in this table once.
const ShortcutCase kShortcuts[] = {
    // F1 is the box zoom everywhere, the drawing window included; help is Shift+F1
    {"AcBoxZoom", QKeyCombination(Qt::Key_F1)},
    {"HelpItem", QKeyCombination(Qt::SHIFT, Qt::Key_F1)},
    {"AcFileNew", QKeyCombination(Qt::CTRL, Qt::Key_N)},
    {"AcFileOpen", QKeyCombination(Qt::CTRL, Qt::Key_O)},
    {"AcFileSave", QKeyCombination(Qt::CTRL, Qt::Key_S)},
    {"AcAutoScale", QKeyCombination(Qt::Key_F2)},
    {"AcViewUndo", QKeyCombination(Qt::Key_F3)},
    {"AcViewRedo", QKeyCombination(Qt::Key_F4)},
    {"AcPageSetting", QKeyCombination(Qt::Key_F5)},
    {"AcPrint", QKeyCombination(Qt::Key_F6)},
    {"AcUndo", QKeyCombination(Qt::CTRL, Qt::Key_Z)},
    {"AcRedo", QKeyCombination(Qt::CTRL, Qt::Key_A)},
    {"AcLeft", QKeyCombination(Qt::Key_Left)},
    {"AcRight", QKeyCombination(Qt::Key_Right)},
    {"AcUp", QKeyCombination(Qt::Key_Up)},
    {"AcDown", QKeyCombination(Qt::Key_Down)},
    {"AcAutoPoint", QKeyCombination(Qt::Key_Tab)},
    {"AcXGA", QKeyCombination(Qt::SHIFT | Qt::CTRL, Qt::Key_X)},
    {"AcVGA", QKeyCombination(Qt::SHIFT | Qt::CTRL, Qt::Key_V)},
    {"AcClipCut", QKeyCombination(Qt::CTRL, Qt::Key_X)},
    {"AcClipCopy", QKeyCombination(Qt::CTRL, Qt::Key_C)},
    {"AcClipPaste", QKeyCombination(Qt::CTRL, Qt::Key_V)},
    {"AcOrigin", QKeyCombination(Qt::Key_F11)},
};
INSTANTIATE_TEST_SUITE_P(Shortcuts, ShortcutTest, testing::ValuesIn(kShortcuts),
                         [](const auto& i) { return std::string(i.param.action); });

// Tab and the arrow keys belong to the drawing window; undo and redo not
// to the input box.
TEST_F(CommandWindowTest, DrawingWindowKeysFollowTheFocus) {
  Start();
  // The signal is emitted by hand, so the test does not depend on the platform giving a window the
  // focus.
  emit qApp->focusChanged(nullptr, DrawForm);
  EXPECT_TRUE(main_->AcAutoPoint->isEnabled());
  EXPECT_TRUE(main_->AcLeft->isEnabled());
  EXPECT_TRUE(main_->AcUndo->isEnabled());
  // In a line edit the arrow keys move the caret, Ctrl+Z undoes typing and Ctrl+A selects all, so
  // the actions on these keys have to be off while the box has the focus.
  emit qApp->focusChanged(DrawForm, main_->InputComboBox->lineEdit());
  EXPECT_FALSE(main_->AcAutoPoint->isEnabled());
  EXPECT_FALSE(main_->AcDown->isEnabled());
  EXPECT_FALSE(main_->AcUndo->isEnabled());
  EXPECT_FALSE(main_->AcRedo->isEnabled());
}

TEST_F(CommandWindowTest, ViewActionsGoToTheDrawingWindow) {
  Start();
  // The hooks write into one common list, so the comparison at the end checks the order and that
  // nothing was called twice, not just that each hook was reached.
  std::vector<std::string> done;
  jv::DisplayHooks& h = DrawForm->hooks;
  h.ZoomToFit = [&] { done.push_back("fit"); };
  h.RedrawAll = [&] { done.push_back("redraw"); };
  h.ViewUndo = [&] { done.push_back("view back"); };
  h.ViewRedo = [&] { done.push_back("view forward"); };
  h.UndoEdit = [&] { done.push_back("undo"); };
  h.RedoEdit = [&] { done.push_back("redo"); };
  h.DrawGrid = [&] { done.push_back("grid"); };
  main_->AcAutoScale->trigger();
  main_->AcViewUndo->trigger();
  main_->AcViewRedo->trigger();
  // trigger() does nothing on a disabled action, so both are enabled first, whatever there is to
  // undo.
  main_->AcUndo->setEnabled(true);
  main_->AcRedo->setEnabled(true);
  main_->AcUndo->trigger();
  main_->AcRedo->trigger();
  QToolButton* grid = main_->CommandButton("GridSwitchButton");
  // Sets a known starting position without emitting clicked(); the first click below then presses
  // the button and the second releases it.
  grid->setChecked(false);
  grid->click();  // pressed: the grid is drawn at once
  grid->click();  // released: the page is redrawn
  // Fitting the page is followed by a redraw of its own. No separate redraw follows the view
  // steps, undo or redo, so the second "redraw" comes from releasing the grid button.
  EXPECT_EQ(done, (std::vector<std::string>{"fit", "redraw", "view back", "view forward", "undo", "redo", "grid",
                                            "redraw"}));
}

TEST_F(CommandWindowTest, SystemInformationIsOneInfoBox) {
  Start();
  main_->SystemInfoItemClick();
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0].caption, "info");
  const std::string& t = ui_.messages[0].text;
  // rfind with position 0 looks at the start of the text alone, so the message has to begin with
  // these lines.
  EXPECT_EQ(t.rfind("T0280 \n\nT0281", 0), 0u);
  // What follows the label depends on the machine, so the tests for the system, the memory and the
  // screen look for the fixed words around the values.
  EXPECT_NE(t.find("\nOS : "), std::string::npos);
  // The text T0284 is followed directly by the version number: 400 divided by 100 gives the 4 at
  // the end of T02844.
  EXPECT_NE(t.find("\nT02844\n"), std::string::npos) << "common controls 400 shown as 4";
  EXPECT_NE(t.find(" MB\nT0286"), std::string::npos);
  EXPECT_NE(t.find(" Dot"), std::string::npos);
}

}  // namespace
