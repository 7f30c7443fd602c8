// The CAM page and the NC editor: parameter checks and their go-ahead,
// the stage grid with its row drag, the drop-down buttons, inserted text,
// machining end, block numbers, search and replace, the editor's popup menu
// and NC files.
#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDrag>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>

#include "app/main/draw_form_hosting.h"
#include "app/main/cam_page.h"
#include "core/machining/cam_state.h"
#include "cam/ncview/insert_nc_form.h"
#include "platform/dialogs/find_replace_dialog.h"
#include "core/window/input_state.h"
#include "main_window_fixture.h"

namespace {

// ---- parameter checks ------------------------------------------------------

constexpr int kDrill = 0xB010, kContour = 0xB040, kPocket = 0xB080, kIsland = 0xB100;

// Diameter 10, speed 1000, feeds 100/200, retract 10, approach 2, start Z 0,
// step 1, end Z -5, step-over 5, allowance 0.5: good for every command.
jv::CamParameters Good() {
  // The cases below change a fresh copy of this set, so a refusal can come only from the fields a
  // case touches. A value altered here shifts the limits that depend on it: the step-over and
  // allowance cases count on the diameter being 10.
  jv::CamParameters p;
  p.Diameter = 10, p.S = 1000, p.AZF = 0, p.ZF = 100, p.F = 200, p.IZ = 10, p.R = 2, p.BZ = 0, p.Q = 1, p.EZ = -5,
  p.XY = 5, p.FA = 0.5;
  return p;
}

// The change is a lambda without captures, which converts to a plain function pointer and keeps
// the table constant. The expected value is the id of the refusal's text, with 0 for accepted
// parameters.
struct ParamCase {
  const char* name;
  int command;
  void (*change)(jv::CamParameters&);
  int expected;
};

// The checks run in a fixed order and stop at the first failure: with diameter, speed and Z feed
// all 0 the answer is 0x900. Limits are pinned from both sides where they matter: a diameter of
// 300 passes and 300.0001 does not, a step-over must lie above 0 and below the diameter, and an
// allowance may be 0 but not reach the diameter. The command decides which checks apply, so a
// step-over of 10 stops a pocket but not a contour.
const ParamCase kParamCases[] = {
    {"AllGood", kPocket, [](jv::CamParameters&) {}, 0},
    {"Diameter300Accepted", kPocket, [](jv::CamParameters& p) { p.Diameter = 300; }, 0},
    {"Diameter300_0001Refused", kPocket, [](jv::CamParameters& p) { p.Diameter = 300.0001; }, 0x900},
    {"Diameter0Refused", kDrill, [](jv::CamParameters& p) { p.Diameter = 0; }, 0x900},
    {"FirstFailureWins", kDrill, [](jv::CamParameters& p) { p.Diameter = 0, p.S = 0, p.ZF = 0; }, 0x900},
    {"Speed0Refused", kDrill, [](jv::CamParameters& p) { p.S = 0; }, 0x901},
    {"DrillingTakesXYFeed0", kDrill, [](jv::CamParameters& p) { p.F = 0; }, 0},
    {"MillingRefusesXYFeed0", kContour, [](jv::CamParameters& p) { p.F = 0; }, 0x902},
    {"ZFeed0Refused", kContour, [](jv::CamParameters& p) { p.ZF = 0; }, 0x903},
    {"DrillEndAboveApproach", kDrill, [](jv::CamParameters& p) { p.EZ = 2.5; }, 0x904},
    {"MillingIgnoresEndAboveApproach", kContour, [](jv::CamParameters& p) { p.EZ = -5, p.R = -6; }, 0},
    {"StartAboveRetract", kContour, [](jv::CamParameters& p) { p.BZ = 10.5; }, 0x905},
    {"StartEqualRetractAndEndAccepted", kContour, [](jv::CamParameters& p) { p.BZ = p.IZ = p.EZ = 0; }, 0},
    {"StartBelowEnd", kContour, [](jv::CamParameters& p) { p.BZ = -6; }, 0x906},
    {"Step0Refused", kDrill, [](jv::CamParameters& p) { p.Q = 0; }, 0x907},
    {"StepOverEqualDiameterRefused", kPocket, [](jv::CamParameters& p) { p.XY = 10; }, 0x908},
    {"StepOver0Refused", kIsland, [](jv::CamParameters& p) { p.XY = 0; }, 0x908},
    {"ContourIgnoresStepOver", kContour, [](jv::CamParameters& p) { p.XY = 10; }, 0},
    {"Allowance0Accepted", kPocket, [](jv::CamParameters& p) { p.FA = 0; }, 0},
    {"AllowanceEqualDiameterRefused", kPocket, [](jv::CamParameters& p) { p.FA = 10; }, 0x909},
    {"NegativeAllowanceRefused", 0xB090, [](jv::CamParameters& p) { p.FA = -0.1; }, 0x909},
};

class CamParameterTest : public testing::TestWithParam<ParamCase> {};

TEST_P(CamParameterTest, FirstFailingCheckGivesItsText) {
  jv::CamParameters p = Good();
  GetParam().change(p);
  EXPECT_EQ(jv::CheckCamParameters(p, GetParam().command), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, CamParameterTest, testing::ValuesIn(kParamCases),
                         [](const auto& i) { return std::string(i.param.name); });

// ---- ranges of the edits -------------------------------------------------------

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
using Field = jv::CamField;

// The field is set when an edit is refused as no number or as out of its range. It stays empty for
// accepted parameters and for the page's own checks, which are known by their text alone.
struct RangeCase {
  const char* name;
  int command;
  void (*change)(jv::CamParameters&);
  int expected;                  // text id; 0 accepted
  std::optional<Field> field;    // the edit refused with its range
};

// Three passes show in the expected ids. A value that is no number comes first, so a NaN diameter
// gives 0x051E although the speed is 0 as well. The page's own checks follow: 1e308 is past the
// 300 limit and gives 0x900 without a field. The ranges come last: a diameter of 1e-9 passes the
// own checks, being above 0, and is then refused with 0x054B.
const RangeCase kRangeCases[] = {
    // not a number, before the page's own checks: said as no number, not
    // as out of a range the value may well lie in (a full-width 6)
    {"NaNToolBeforeZeroSpeed", kContour, [](jv::CamParameters& p) { p.Diameter = kNaN, p.S = 0; }, 0x051E,
     Field::Diameter},
    // a number past the doubles (1e999) is one out of range
    {"InfiniteAllowance", kContour, [](jv::CamParameters& p) { p.FA = kInf; }, 0x054B, Field::FA},
    // an edit the command does not read may hold anything
    {"DrillingIgnoresFeedAndAllowance", kDrill, [](jv::CamParameters& p) { p.F = kNaN, p.FA = kNaN, p.BZ = kNaN; },
     0, std::nullopt},
    {"ContourIgnoresStepOver", kContour, [](jv::CamParameters& p) { p.XY = kNaN; }, 0, std::nullopt},
    {"ZLevelIgnoresAllowanceAndEnd", 0xB110, [](jv::CamParameters& p) { p.FA = 1e9, p.EZ = kNaN; }, 0, std::nullopt},
    {"LineCutIgnoresAllowance", 0xB060, [](jv::CamParameters& p) { p.FA = -5; }, 0, std::nullopt},
    // the page's own checks keep their texts
    {"ZeroToolKeepsItsText", kContour, [](jv::CamParameters& p) { p.Diameter = 0; }, 0x900, std::nullopt},
    {"HugeToolKeepsItsText", kContour, [](jv::CamParameters& p) { p.Diameter = 1e308; }, 0x900, std::nullopt},
    // then the ranges: finer than the page writes, past what words hold
    {"ToolOf1e9Refused", kContour, [](jv::CamParameters& p) { p.Diameter = 1e-9; }, 0x054B, Field::Diameter},
    {"ToolOfOneThousandthAccepted", kContour, [](jv::CamParameters& p) { p.Diameter = 0.001; }, 0, std::nullopt},
    {"SpeedPastSixDigits", kContour, [](jv::CamParameters& p) { p.S = 3e9; }, 0x054B, Field::S},
    {"SpeedOfSixDigitsAccepted", kContour, [](jv::CamParameters& p) { p.S = 999999; }, 0, std::nullopt},
    {"SpeedBelowOneWritesNone", kDrill, [](jv::CamParameters& p) { p.S = 0.5; }, 0x054B, Field::S},
    {"FeedPastSixDigits", kContour, [](jv::CamParameters& p) { p.F = 5e9; }, 0x054B, Field::F},
    {"ZFeedPastSixDigits", kDrill, [](jv::CamParameters& p) { p.ZF = 1e6; }, 0x054B, Field::ZF},
    {"NegativeApproachFeed", kContour, [](jv::CamParameters& p) { p.AZF = -1; }, 0x054B, Field::AZF},
    {"ApproachFeedBelowOneIsRapid", kContour, [](jv::CamParameters& p) { p.AZF = 0.5; }, 0, std::nullopt},
    {"RetractPastWords", kContour, [](jv::CamParameters& p) { p.IZ = 1e300; }, 0x054B, Field::IZ},
    {"RetractAtTheWordsEdge", kContour, [](jv::CamParameters& p) { p.IZ = 999999.999; }, 0, std::nullopt},
    {"ApproachHeightPastWords", kDrill, [](jv::CamParameters& p) { p.R = 1e7; }, 0x054B, Field::R},
    {"DrillEndPastWords", kDrill, [](jv::CamParameters& p) { p.EZ = -1e6, p.R = 2; }, 0x054B, Field::EZ},
    {"StepFinerThanTheWords", kContour, [](jv::CamParameters& p) { p.Q = 1e-4; }, 0x054B, Field::Q},
    {"StepPastWords", kDrill, [](jv::CamParameters& p) { p.Q = 1e7; }, 0x054B, Field::Q},
    {"StepOverFinerThanTheWords", kPocket, [](jv::CamParameters& p) { p.XY = 1e-300; }, 0x054B, Field::XY},
    {"NegativeAllowanceOfAContour", kContour, [](jv::CamParameters& p) { p.FA = -5; }, 0x054B, Field::FA},
    {"AllowanceOfAMillion", 0xB050, [](jv::CamParameters& p) { p.FA = 1e6; }, 0x054B, Field::FA},
    {"AllowanceOfTheLargestTool", kContour, [](jv::CamParameters& p) { p.FA = 300; }, 0, std::nullopt},
    {"NegativeZeroAllowance", kContour, [](jv::CamParameters& p) { p.FA = -0.0; }, 0, std::nullopt},
};

class CamRangeTest : public testing::TestWithParam<RangeCase> {};

TEST_P(CamRangeTest, TheFirstEditOutOfItsRangeIsNamed) {
  jv::CamParameters p = Good();
  GetParam().change(p);
  // The text and the field come from one call and are both compared: a right id with the wrong
  // field would send the user to another edit.
  const jv::CamRefusal r = jv::CamParametersRefusal(p, GetParam().command);
  EXPECT_EQ(r.text, GetParam().expected);
  EXPECT_EQ(r.field, GetParam().field);
}

INSTANTIATE_TEST_SUITE_P(Cases, CamRangeTest, testing::ValuesIn(kRangeCases),
                         [](const auto& i) { return std::string(i.param.name); });

// The edits a command's button opens are the edits its OK checks.
TEST(CamFields, TheOpenEditsAreTheCheckedOnes) {
  // Every pairing of these commands with a field is tried, so a change to the edits a command
  // opens has to be made to its check as well, and the other way round.
  for (int command : {0xB010, 0xB020, 0xB040, 0xB050, 0xB060, 0xB070, 0xB080, 0xB090, 0xB100, 0xB110})
    for (int k = 0; k < jv::kCamFieldCount; ++k) {
      const auto field = static_cast<Field>(k);
      jv::CamParameters p = Good();
      // One field at a time becomes NaN while the rest stay good. NaN is refused in an edit the
      // command reads and ignored in one it does not, so the refused field shows whether the check
      // looked at it.
      p.*jv::CamFieldMember(field) = kNaN;
      const jv::CamRefusal r = jv::CamParametersRefusal(p, command);
      if (!jv::CamFieldUsed(field, command)) {
        EXPECT_FALSE(r.field) << command << " " << k;
      } else {
        EXPECT_EQ(r.field, field) << command << " " << k;
      }
    }
}

// ---- block numbers and row moves ---------------------------------------------

TEST(NcBlocks, NumbersEveryLineButEmptyOnesAndPercent) {
  const std::vector<std::string> program = {"%", "G90", "", "M30", "%"};
  // Lines that take no number do not advance the count either: G90 gets N000, and M30 gets N001
  // although an empty line stands between them.
  const std::vector<std::string> once = jv::NumberBlocks(program);
  EXPECT_EQ(once, (std::vector<std::string>{"%", "N000G90", "", "N001M30", "%"}));
  // A second run puts a second number in front of the first.
  EXPECT_EQ(jv::NumberBlocks(once), (std::vector<std::string>{"%", "N000N000G90", "", "N001N001M30", "%"}));
  std::vector<std::string> many(1001, "G1");
  EXPECT_EQ(jv::NumberBlocks(many).back(), "N1000G1");
}

TEST(StageRows, MovingARowShiftsTheRowsBetween) {
  std::vector<int> rows = {0, 1, 2};
  // The target is the place the row has afterwards: moving row 0 to 2 brings rows 1 and 2 up by
  // one, and moving it back from 2 to 0 restores the order.
  jv::MoveRow(rows, 0, 2);
  EXPECT_EQ(rows, (std::vector<int>{1, 2, 0}));
  jv::MoveRow(rows, 2, 0);
  EXPECT_EQ(rows, (std::vector<int>{0, 1, 2}));
  jv::MoveRow(rows, 1, 5);  // outside: nothing
  EXPECT_EQ(rows, (std::vector<int>{0, 1, 2}));
}

// ---- the window ----------------------------------------------------------------

std::vector<std::pair<int, int>> g_events;  // command, event
// The command number is read when the event arrives, so a recorded pair shows which command was
// current at that moment and not which one is current when the test looks.
void RecordCamEvent(TDrawForm&, int event) { g_events.push_back({MainForm->CommandNo, event}); }
// The recorder stands in the place of these commands' handlers, so the tests see which events are
// sent without any machining being run for them.
const jv::CommandEntry kCamRows[] = {{kDrill, RecordCamEvent}, {kContour, RecordCamEvent}, {kPocket, RecordCamEvent}};

// QTableWidget gives a null item for a cell that was never filled. It reads as an empty text here,
// so a blank row compares equal whether its cells have items or not.
QString Cell(QTableWidget* grid, int row, int column) {
  auto* item = grid->item(row, column);
  return item ? item->text() : QString();
}

// The tests drive the real window, while message boxes and file dialogs are answered from queues
// in ui_ and recorded there. An answer has to be queued before the call that asks for it, since
// the call returns only after the question was answered.
class CamPageTest : public MainWindowTest {
 protected:
  // The order matters: the base fixture prepares its folder and services, the texts are written
  // before the forms are created, and the drawing form is connected and given its table only once
  // it exists.
  void SetUp() override {
    MainWindowTest::SetUp();
    WriteTestLanguage(
        "(0900)T0900\r\n(0902)T0902\r\n(0908)T0908\r\n(B300)T0B300\r\n(B301)T0B301\r\n(B302)del \r\n"
        "(B303)?\r\n(B304)T0B304\r\n(B305)T0B305\r\n(B30B)T0B30B \r\n(B30C)T0B30C \r\n(0301)T0301\r\n"
        "(0304)T0304\r\n");
    CreateForms();
    ConnectDrawForm(*main_, *DrawForm);  // as the program hosts it: the stage grid behind the window
    DrawForm->CommandTable = kCamRows;
    // The list lives outside the fixture, so events of an earlier test would still be in it.
    g_events.clear();
    jv::InitMachining(jv::Cam());
    // The origin differs from the tool position, so a test can tell a tool sent to the origin, (5,
    // 7), from one that was left at (0, 0).
    jv::Cam().MachiningOrigin = {5, 7};
    jv::Cam().ToolPosition = {0, 0};
    config_->NcFolder = (folder_ / "NC").string();
    std::filesystem::create_directories(folder_ / "NC");
  }
  // The machining state is reached through jv::Cam() and outlives the window. Stages or holes left
  // by a test that stopped halfway would otherwise be met by the next one.
  void TearDown() override {
    jv::InitMachining(jv::Cam());
    jv::Cam().Holes.clear();
    MainWindowTest::TearDown();
  }
  // Stages 0..n-1 with one NC line each and end positions (10k, 20k), shown
  // in the grid in the given order.
  void MakeStages(const std::vector<int>& order) {
    // The stages are appended in number order whatever the grid order is, so the text in column 0
    // is the index into the list. This holds only while the list is empty on entry, which the
    // fixture's reset provides.
    for (size_t k = 0; k < order.size(); ++k) {
      jv::tgCamStge s;
      s.Lines = {"G1X" + std::to_string(k)};
      s.EndX = 10.0 * k, s.EndY = 20.0 * k;
      jv::Cam().Stages.push_back(s);
    }
    QTableWidget* grid = main_->MillGrid;
    grid->setRowCount(static_cast<int>(order.size()));
    for (size_t r = 0; r < order.size(); ++r) {
      grid->setItem(r, 0, new QTableWidgetItem(QString::number(order[r])));
      grid->setItem(r, 1, new QTableWidgetItem(QStringLiteral("stage %1").arg(order[r])));
    }
    // The tag carries the number of listed stages. The row count cannot, because an empty list
    // still shows one blank row.
    SetTag(grid, static_cast<int>(order.size()));
  }
  QStringList Column0() {
    QStringList out;
    for (int r = 0; r < main_->MillGrid->rowCount(); ++r) out << Cell(main_->MillGrid, r, 0);
    return out;
  }
  void SetEdits(const jv::CamParameters& p) {
    const std::pair<QLineEdit*, double> rows[] = {
        {main_->EditDiameter, p.Diameter}, {main_->EditS, p.S}, {main_->EditAZF, p.AZF}, {main_->EditZF, p.ZF},
        {main_->EditF, p.F},   {main_->EditIZ, p.IZ}, {main_->EditR, p.R}, {main_->EditBZ, p.BZ},
        {main_->EditQ, p.Q},   {main_->EditEZ, p.EZ}, {main_->EditXY, p.XY}, {main_->EditFA, p.FA}};
    for (auto [edit, value] : rows) {
      // The edits are opened first, as a command's button would leave them, so that a test can see
      // whether the OK button closed them again.
      edit->setEnabled(true);
      // Ten digits are needed: with Qt's usual six, 300.0001 would be written as 300 and pass the
      // diameter check it is meant to fail.
      edit->setText(QString::number(value, 'g', 10));
    }
  }
  // Text as if the user had typed it: the editor counts it as modified.
  void Type(const char* text) {
    main_->SynEdit->setPlainText(QString::fromUtf8(text));
    // The flag has to be set after the text, because setPlainText leaves the document unmodified.
    main_->SynEdit->document()->setModified(true);
  }
  QStringList EditorLines() const { return main_->SynEdit->toPlainText().split(QLatin1Char('\n')); }
  // Goes through the dialog's own buttons, so the options and texts take the same path as a
  // user's. Whole words are off and the direction is down; the search starts at the editor's
  // caret, so callers move it when the start matters.
  void Replace(const char* find, const char* with, bool matchCase, bool all) {
    jv::TReplaceDialog* d = main_->ReplaceDialog;
    d->SetFindText(QString::fromLatin1(find));
    d->SetReplaceText(QString::fromLatin1(with));
    d->SetOptions(matchCase, false, true);
    (all ? d->ReplaceAllButton : d->ReplaceButton)->click();
  }
  // Once the insert dialog runs modally: types the text (nullptr keeps the
  // old one) and presses OK or Cancel.
  static void AnswerInsert(const char* text, bool ok) {
    // The modal dialog blocks its caller, so the answer is queued beforehand and runs from the
    // dialog's own event loop. Call this just before the click that opens the dialog; called
    // afterwards, the test would wait without end.
    QTimer::singleShot(0, [text, ok] {
      if (text) InsertNcForm->CodeEdit->setPlainText(QString::fromLatin1(text));
      (ok ? InsertNcForm->Button2 : InsertNcForm->Button1)->click();
    });
  }
  void Mouse(QEvent::Type type, QPoint at, Qt::KeyboardModifiers modifiers) {
    // A move is caused by no button, while the left one is still held. Qt keeps these apart as the
    // event's button and the state of the buttons, and a drag handler may look at either.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    // Item views receive mouse input on their viewport, and the cell positions used by the tests
    // are in its coordinates.
    QWidget* viewport = main_->MillGrid->viewport();
    QMouseEvent e(type, QPointF(at), viewport->mapToGlobal(QPointF(at)), button, Qt::LeftButton, modifiers);
    QApplication::sendEvent(viewport, &e);
  }
};

TEST_F(CamPageTest, ValidParametersSendTheGoAheadAndCloseTheEdits) {
  main_->CommandNo = kPocket;
  SetEdits(Good());
  // The values go the whole way: the texts are read back as numbers, checked for the current
  // command, and only then sent on as one event. Closing the edits is the sign that they were
  // accepted.
  main_->findChild<QAbstractButton*>(QStringLiteral("SetCamButton"))->click();
  ASSERT_EQ(g_events.size(), 1u);
  EXPECT_EQ(g_events[0], std::make_pair(kPocket, jv::kEventCamParameters));
  EXPECT_FALSE(main_->EditDiameter->isEnabled());
  EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(CamPageTest, CamPageValuesAreReadFromTheControls) {
  SetEdits(Good());
  main_->FloatPoint->setValue(2);
  main_->NcRoutCheck->setChecked(false);
  main_->OilButton->setText(QStringLiteral("M07"));
  // The caption and the tag are separate values of the button, so both are set here, as choosing a
  // menu item does, and both are checked below.
  SetTag(main_->OilButton, 7);
  main_->ToolHeader->setPlainText(QStringLiteral("M01\nT02"));
  main_->ToolFooter->setPlainText(QString());
  jv::CamPageValues v = main_->CamPage();
  EXPECT_EQ(v.Params.Diameter, 10);
  EXPECT_EQ(v.Params.EZ, -5);
  EXPECT_EQ(v.FloatPoint, 2);
  EXPECT_FALSE(v.ArcsByRadius);
  EXPECT_EQ(v.CoolantTag, 7);
  EXPECT_EQ(v.CoolantCaption, "M07");
  EXPECT_TRUE(v.ToLeftDown);
  EXPECT_EQ(v.Approach, jv::ApproachKind::LineIn);
  EXPECT_EQ(v.ToolHeader, (std::vector<std::string>{"M01", "T02"}));
  // A blank box gives no lines at all and not one empty line, which would add a blank line to the
  // program.
  EXPECT_TRUE(v.ToolFooter.empty());
  auto press = [this](const char* name, bool down) {
    main_->findChild<QToolButton*>(QString::fromLatin1(name))->setChecked(down);
  };
  // Pressing one side releases the other, so the left side is expected up below without having
  // been touched.
  press("ToRightButton", true);
  press("MillArcInButton", true);
  v = main_->CamPage();
  EXPECT_FALSE(v.ToLeftDown);
  EXPECT_EQ(v.Approach, jv::ApproachKind::ArcIn);
  press("MillArcInOutButton", true);
  EXPECT_EQ(main_->CamPage().Approach, jv::ApproachKind::ArcInOut);
}

// The side and the approach are one choice each: left and line-in are down
// at start, and a click moves the choice, whatever was pressed before.
TEST_F(CamPageTest, SideAndApproachButtonsAreOneChoiceEach) {
  auto button = [this](const char* name) { return main_->findChild<QAbstractButton*>(QString::fromLatin1(name)); };
  // Writes a group as one digit per button, so a single comparison checks the whole choice: "010"
  // means that only the middle button is down, and two buttons down at once would show.
  auto down = [&](std::initializer_list<const char*> names) {
    std::string s;
    for (const char* n : names) s += button(n)->isChecked() ? '1' : '0';
    return s;
  };
  const auto sides = {"ToLeftButton", "ToRightButton"};
  const auto approaches = {"MillLineInButton", "MillArcInButton", "MillArcInOutButton"};
  EXPECT_EQ(down(sides), "10");
  EXPECT_EQ(down(approaches), "100");
  struct Step {
    const char* click;
    const char* sides;
    const char* approaches;
    bool left;
    jv::ApproachKind approach;
  };
  // The steps build on each other in one window. The group that is not clicked must keep what
  // earlier steps left: after ToRightButton the approach is still "100" from the step before.
  const Step steps[] = {
      {"MillArcInButton", "10", "010", true, jv::ApproachKind::ArcIn},
      {"MillLineInButton", "10", "100", true, jv::ApproachKind::LineIn},
      {"ToRightButton", "01", "100", false, jv::ApproachKind::LineIn},
      {"ToLeftButton", "10", "100", true, jv::ApproachKind::LineIn},
      {"MillArcInOutButton", "10", "001", true, jv::ApproachKind::ArcInOut},
      {"MillArcInOutButton", "10", "001", true, jv::ApproachKind::ArcInOut},  // a second click keeps it down
  };
  for (const Step& s : steps) {
    button(s.click)->click();
    EXPECT_EQ(down(sides), s.sides) << s.click;
    EXPECT_EQ(down(approaches), s.approaches) << s.click;
    const jv::CamPageValues v = main_->CamPage();
    EXPECT_EQ(v.ToLeftDown, s.left) << s.click;
    EXPECT_EQ(v.Approach, s.approach) << s.click;
  }
}

TEST_F(CamPageTest, ParameterEditsClosedByACommandOpenAgainForDrilling) {
  main_->EnableCamParameters(false);
  EXPECT_FALSE(main_->EditDiameter->isEnabled());
  // The command number has to be set before the edits are opened, since it decides which of them
  // open.
  main_->CommandNo = kDrill;
  main_->EnableCamParameters(true);
  EXPECT_TRUE(main_->EditDiameter->isEnabled());
  EXPECT_TRUE(main_->EditEZ->isEnabled());
  EXPECT_FALSE(main_->EditF->isEnabled());  // drilling has no XY feed
}

TEST_F(CamPageTest, MachiningButtonsOpenTheEditsTheirCommandNeeds) {
  struct Row {
    const char* button;
    bool f, bz, xy, fa, ez;
    const char* picture;
  };
  // The flags follow the edits' order in the row: F, BZ, XY, FA and EZ. Only pocketing opens all
  // five, the two drilling buttons open EZ alone, and MountButton opens F alone.
  const Row rows[] = {{"HoleButton", false, false, false, false, true, "DrillImage"},
                      {"ConterButton", true, true, false, true, true, "MillImage"},
                      {"LineCutButton", true, true, false, false, true, "MillImage"},
                      {"MouseMillButton", true, true, false, false, true, "MillImage"},
                      {"AutoHoleButton", false, false, false, false, true, "DrillImage"},
                      {"PockButton", true, true, true, true, true, "MillImage"},
                      {"MountButton", true, false, false, false, false, "MillImage"}};
  // Nothing is reset between the buttons, so each one must also close what the one before had
  // opened: AutoHoleButton follows a milling command and has to shut F and BZ again.
  for (const Row& r : rows) {
    main_->findChild<QAbstractButton*>(QString::fromLatin1(r.button))->click();
    EXPECT_EQ(main_->MillInfoImage->property("picture").toString(), QString::fromLatin1(r.picture)) << r.button;
    // The property only holds the picture's name; the pixmap shows that an image was really loaded
    // for it.
    EXPECT_FALSE(main_->MillInfoImage->pixmap().isNull()) << r.button;
    EXPECT_EQ(main_->EditF->isEnabled(), r.f) << r.button;
    EXPECT_EQ(main_->EditBZ->isEnabled(), r.bz) << r.button;
    EXPECT_EQ(main_->EditXY->isEnabled(), r.xy) << r.button;
    EXPECT_EQ(main_->EditFA->isEnabled(), r.fa) << r.button;
    EXPECT_EQ(main_->EditEZ->isEnabled(), r.ez) << r.button;
  }
  EXPECT_EQ(main_->CommandNo, 0xB110) << "the command still starts";
}

TEST_F(CamPageTest, RefusedParametersShowTheTextAndSendNothing) {
  main_->CommandNo = kPocket;
  jv::CamParameters p = Good();
  // Step-over must stay below the diameter of 10, so the equal value is the smallest one refused
  // here, and the edit's text alone decides it.
  p.XY = 10;  // equal to the diameter
  SetEdits(p);
  main_->SetCamButtonClick();
  EXPECT_TRUE(g_events.empty());
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0].text, "T0908");
  EXPECT_TRUE(main_->EditDiameter->isEnabled()) << "left open for correction";

  p = Good();
  p.Diameter = 300.0001;
  SetEdits(p);
  main_->SetCamButtonClick();
  ASSERT_EQ(ui_.messages.size(), 2u);
  EXPECT_EQ(ui_.messages[1].text, "T0900");
  EXPECT_TRUE(g_events.empty());
}

TEST_F(CamPageTest, DraggingRowZeroOntoRowTwoReordersTheStages) {
  MakeStages({0, 1, 2});
  // The last argument stands for the pressed Shift key: with it a click in column 0 remembers the
  // row as the drag's source, which the drop below then uses.
  main_->MillGridClick(0, 0, true);
  EXPECT_EQ(main_->DragSourceRow, 0);
  // Row 0 ends at index 2 and the rows between move up, as in MoveRow. The numbers in column 0 go
  // with their rows, and these numbers are what machining end follows.
  main_->MillGridDragDrop(main_->MillGrid, 2);
  EXPECT_EQ(Column0(), (QStringList{"1", "2", "0"}));
  EXPECT_EQ(Cell(main_->MillGrid, 2, 1), QStringLiteral("stage 0")) << "the caption travels with its row";
  EXPECT_EQ(ui_.beeps, 0);
}

// Each refused drop says why (onto its own row, past the rows with the
// rows there are, from outside the list) and forgets its source.
TEST_F(CamPageTest, RefusedDropsSayWhyAndForgetTheSource) {
  MakeStages({0, 1, 2});
  struct Drop {
    const QObject* source;
    int row;
    const char* said;
  };
  // Rows are counted from 0 in the calls but from 1 in the message: with three rows, 3 is already
  // past the end, and the text names 1 - 3 as the places there are.
  for (Drop d : {Drop{main_->MillGrid, 1, "TB30E"}, Drop{main_->MillGrid, 3, "TB30F1 - 3"},
                 Drop{main_->MillGrid, -1, "TB30F1 - 3"}, Drop{main_->SynEdit, 2, "TB30D"}}) {
    // The source is chosen again for each drop because a refusal resets it to -1. Left standing,
    // it could let a later drop move a row nobody had picked.
    main_->MillGridClick(1, 0, true);
    const int beeps = ui_.beeps;
    const size_t boxes = ui_.messages.size();
    main_->MillGridDragDrop(d.source, d.row);
    EXPECT_EQ(ui_.beeps, beeps + 1) << d.row;
    // Asserted and not only expected, because the next line reads the last message and must not do
    // so on an empty list.
    ASSERT_EQ(ui_.messages.size(), boxes + 1) << d.row;
    EXPECT_EQ(ui_.messages.back().text, d.said);
    EXPECT_EQ(main_->DragSourceRow, -1);
    EXPECT_EQ(Column0(), (QStringList{"0", "1", "2"}));
  }
}

TEST_F(CamPageTest, ClickingAStageCaptionHighlightsItsPathOnTheDrawing) {
  main_->show();
  // Rows in the order stage 1, stage 0; each stage one feed through a
  // point of the window, 40 pixels apart.
  MakeStages({1, 0});
  const int w = DrawForm->surface.Window.width(), h = DrawForm->surface.Window.height();
  // The two points are taken 20 pixels above and below the middle of the window and turned into
  // drawing coordinates, so the pixels read later lie on the stages' lines whatever the current
  // view is.
  const jv::DPoint p0 = DrawForm->view.ScreenToWorld(w / 2, h / 2 - 20);
  const jv::DPoint p1 = DrawForm->view.ScreenToWorld(w / 2, h / 2 + 20);
  for (const auto& [stage, p] : {std::pair{0, p0}, std::pair{1, p1}})
    jv::Cam().Stages[stage].Moves = {{1, 12, {p.x - 20, p.y, p.x + 20, p.y}}};
  // The moves are given colour 12, so that table entry is what an unselected path shows. Entry 21
  // is the colour expected of the selected one.
  const QRgb plain = DrawForm->displaySettings.ColorTable[12];
  const QRgb highlight = DrawForm->displaySettings.ColorTable[21];
  // With equal colours the pixel checks below could not tell a highlighted path from a plain one.
  ASSERT_NE(plain, highlight);

  main_->MillGrid->setCurrentCell(1, 1);
  // Row 1 lists stage 0, so the click has to follow the number in column 0. Taking the row as the
  // stage's index would light the lower line instead.
  main_->MillGridClick(1, 1, false);  // the row of stage 0
  EXPECT_EQ(DrawForm->surface.Window.pixel(w / 2, h / 2 - 20), highlight);
  EXPECT_EQ(DrawForm->surface.Window.pixel(w / 2, h / 2 + 20), plain);
  EXPECT_EQ(main_->MillGrid->currentColumn(), 0);

  main_->MillGridClick(0, 1, false);  // stage 1 now, stage 0 back to its colour
  // Only one path may be lit at a time: the former one has to be drawn again in its own colour,
  // not just the new one over the picture.
  EXPECT_EQ(DrawForm->surface.Window.pixel(w / 2, h / 2 - 20), plain);
  EXPECT_EQ(DrawForm->surface.Window.pixel(w / 2, h / 2 + 20), highlight);
}

TEST_F(CamPageTest, DeletingTheOnlyRowPutsTheToolAtTheOriginAndLeavesAnEmptyProgram) {
  main_->Header->setPlainText(QStringLiteral("%\nO0001"));
  main_->Footer->setPlainText(QStringLiteral("M30\n%"));
  MakeStages({0});
  jv::Cam().ToolPosition = {10, 20};
  ui_.answers.push_back(jv::MessageResult::Yes);
  main_->ProcDelButtonClick();
  ASSERT_EQ(ui_.messages.size(), 1u);
  // The question is put together from text B302, the stage's number and text B303.
  EXPECT_EQ(ui_.messages[0].text, "del 0?");
  EXPECT_EQ(TagOf(main_->MillGrid), 0);
  EXPECT_EQ(main_->MillGrid->rowCount(), 1) << "one empty row stays";
  EXPECT_EQ(Cell(main_->MillGrid, 0, 0), QString());
  // With no stage left there is no end point to stand at, so the tool goes from (10, 20) to the
  // machining origin set by the fixture, (5, 7).
  EXPECT_EQ(jv::Cam().ToolPosition.x, 5);
  EXPECT_EQ(jv::Cam().ToolPosition.y, 7);
  EXPECT_EQ(jv::Cam().Stages.size(), 1u) << "the stage stays in the list";

  ui_.answers.push_back(jv::MessageResult::Ok);
  main_->MillStopButtonClick();
  // The deleted stage is still in the list, yet its line is absent: the program is built from the
  // grid's rows and not from the list. The blank line follows the header even with no stage after
  // it.
  EXPECT_EQ(EditorLines(), (QStringList{"%", "O0001", "", "M30", "%"}));
}

TEST_F(CamPageTest, DeletingAMiddleRowMovesTheToolToTheNewLastStage) {
  MakeStages({2, 0, 1});
  main_->MillGrid->setCurrentCell(2, 0);
  ui_.answers.push_back(jv::MessageResult::No);
  main_->ProcDelButtonClick();
  EXPECT_EQ(TagOf(main_->MillGrid), 3) << "No keeps the row";

  ui_.answers.push_back(jv::MessageResult::Yes);
  main_->ProcDelButtonClick();
  EXPECT_EQ(Column0(), (QStringList{"2", "0"}));
  // The tool follows the last row and not the highest stage: after row 2 is deleted the last row
  // lists stage 0.
  EXPECT_EQ(jv::Cam().ToolPosition.x, 0);  // stage 0 ends at (0, 0)
  main_->MillGrid->setCurrentCell(1, 0);
  ui_.answers.push_back(jv::MessageResult::Yes);
  main_->ProcDelButtonClick();
  EXPECT_EQ(Column0(), (QStringList{"2"}));
  // Stage 2 is now the last one listed, and stage k ends at (10k, 20k), which gives (20, 40).
  EXPECT_EQ(jv::Cam().ToolPosition.x, 20);
  EXPECT_EQ(jv::Cam().ToolPosition.y, 40);
}

TEST_F(CamPageTest, DeletingWithoutRowsSaysThereIsNoStage) {
  main_->ProcDelButtonClick();
  EXPECT_EQ(ui_.beeps, 1);
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0].text, "TB310");
  EXPECT_EQ(TagOf(main_->MillGrid), 0);
}

TEST_F(CamPageTest, MachiningEndWritesTheStagesInGridOrderAndEmptiesTheState) {
  main_->Header->setPlainText(QStringLiteral("%\nO0001"));
  main_->Footer->setPlainText(QStringLiteral("M30\n%"));
  MakeStages({1, 0});
  // A drilled hole is added so that machining end can be seen to empty the holes together with the
  // stages.
  jv::Cam().Holes.push_back({0, 1, 2});
  ui_.answers.push_back(jv::MessageResult::Ok);
  main_->MillStopButtonClick();
  // Stage 1 comes first because the grid lists it first. The blank line belongs between the header
  // and the first stage.
  EXPECT_EQ(EditorLines(), (QStringList{"%", "O0001", "", "G1X1", "G1X0", "M30", "%"}));
  EXPECT_TRUE(jv::Cam().Stages.empty());
  EXPECT_TRUE(jv::Cam().Holes.empty());
  EXPECT_EQ(TagOf(main_->MillGrid), 0);
  EXPECT_EQ(main_->MillGrid->rowCount(), 1);
  EXPECT_EQ(Cell(main_->MillGrid, 0, 0), QString());
  // Tab 2 is raised only after a program was written; the refused and cancelled ends leave the tab
  // as it was.
  EXPECT_EQ(main_->MainTab->currentIndex(), 2);
}

// Keys and clicks a user may give the stage list: none opens a cell. A key
// typed into a row's number once made machining end write another stage
// in its place, or leave it out.
struct GridInput {
  const char* name;
  std::function<void(QTableWidget&)> give;
};

// GoogleTest finds this by its name and prints a failing parameter with it. Without it the report
// would show the struct's raw bytes.
void PrintTo(const GridInput& g, std::ostream* os) { *os << g.name; }

void GridKey(QTableWidget& grid, int key, const QString& text = QString()) {
  // To the cell's editor when one opened, as the focus would take it.
  QWidget* to = &grid;
  // A cell that is being edited holds a line edit as a child of the grid. Sending the key to the
  // grid alone would miss it, and the test would pass although the cell could be changed.
  for (QLineEdit* e : grid.findChildren<QLineEdit*>())
    if (e->isVisible()) to = e;
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(to, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(to, &release);
}

void DoubleClickFirstNumber(QTableWidget& grid) {
  const QPoint at = grid.visualItemRect(grid.item(0, 0)).center();
  // This is the order in which Qt delivers a double click: the second press arrives as the
  // double-click event, with a release after each.
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                            QEvent::MouseButtonRelease}) {
    QMouseEvent e(type, QPointF(at), grid.viewport()->mapToGlobal(QPointF(at)), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &e);
  }
}

// The fixture takes no parameter itself, so the interface is mixed in here. This keeps SetUp and
// the helpers of CamPageTest for the parameterized cases.
class StageListInputTest : public CamPageTest, public testing::WithParamInterface<GridInput> {};

TEST_P(StageListInputTest, ChangesNoRowAndMachiningEndWritesEveryStageInOrder) {
  // GridKey counts an editor only when it is visible, and a Qt widget is visible only while its
  // window and all its parents are shown.
  main_->show();
  main_->MainTab->setCurrentIndex(1);
  main_->Header->clear();
  main_->Footer->clear();
  // Two drillings as the machining commands list them.
  for (int k : {0, 1}) {
    // The order is fixed: the stage is opened, its lines are added to it, and then its row is
    // listed. The two get G81X10. and G81X40., so a lost or repeated stage shows in the program's
    // text.
    DrawForm->AddStage();
    DrawForm->AddStageLine("G81X" + std::to_string(10 + 30 * k) + ".");
    DrawForm->AddStageRow("DRILL", 0, 0, 0, 0);
  }
  QTableWidget& grid = *main_->MillGrid;
  grid.setCurrentCell(0, 0);
  GetParam().give(grid);
  // Return commits whatever editor the input may have opened, so a change shows in column 0
  // instead of staying behind in an unfinished edit.
  GridKey(grid, Qt::Key_Return);
  QApplication::processEvents();  // an open editor commits its text from the event loop
  EXPECT_EQ(Column0(), (QStringList{"0", "1"}));

  ui_.answers.push_back(jv::MessageResult::Ok);
  main_->MillStopButtonClick();
  // Had a typed 1 reached the first row, the rows would read 1, 1 and the program would hold
  // G81X40. twice and the other hole not at all.
  EXPECT_EQ(EditorLines(), (QStringList{"", "G81X10.", "G81X40."}));
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, StageListInputTest,
    testing::Values(GridInput{"digit_of_the_other_stage", [](QTableWidget& g) { GridKey(g, Qt::Key_1, "1"); }},
                    GridInput{"digit_of_no_stage", [](QTableWidget& g) { GridKey(g, Qt::Key_7, "7"); }},
                    GridInput{"letter", [](QTableWidget& g) { GridKey(g, Qt::Key_X, "x"); }},
                    GridInput{"edit_key_then_digit",
                              [](QTableWidget& g) {
                                GridKey(g, Qt::Key_F2);
                                GridKey(g, Qt::Key_1, "1");
                              }},
                    GridInput{"double_click_then_digit",
                              [](QTableWidget& g) {
                                DoubleClickFirstNumber(g);
                                GridKey(g, Qt::Key_1, "1");
                              }}),
    [](const auto& i) { return std::string(i.param.name); });

// A listed row whose stage cannot be found (the list damaged some other
// way) stops machining end with the row's number: nothing is left out in
// silence, and nothing is emptied.
struct DamagedRow {
  // Only the first row is damaged, while the second always lists stage 1. The row named in the
  // message is counted from 1.
  const char* name;
  const char* firstRow;  // column 0 of row 1 of the rows 0, 1
  const char* said;      // the row named
};

void PrintTo(const DamagedRow& d, std::ostream* os) { *os << d.name; }

class DamagedStageRowTest : public CamPageTest, public testing::WithParamInterface<DamagedRow> {};

TEST_P(DamagedStageRowTest, MachiningEndSaysSoAndKeepsEverything) {
  Type("G90");
  MakeStages({0, 1});
  main_->MillGrid->item(0, 0)->setText(QString::fromLatin1(GetParam().firstRow));
  ui_.answers.push_back(jv::MessageResult::Ok);
  main_->MillStopButtonClick();
  // The first box asks whether to end machining and the second refuses. The editor holds unsaved
  // text, yet no question about replacing it comes between them: the rows are checked before
  // anything is offered for replacement.
  ASSERT_EQ(ui_.messages.size(), 2u);
  EXPECT_EQ(ui_.messages[1].text, std::string("T0B30C ") + GetParam().said);
  EXPECT_EQ(ui_.messages[1].icon, jv::MessageIcon::Exclamation);
  // The old text, the stages, the rows and the tab are all checked, since a refusal that came
  // after part of the work would lose the stages without having written a program.
  EXPECT_EQ(main_->SynEdit->toPlainText(), QStringLiteral("G90"));
  EXPECT_EQ(jv::Cam().Stages.size(), 2u);
  EXPECT_EQ(TagOf(main_->MillGrid), 2);
  EXPECT_NE(main_->MainTab->currentIndex(), 2);
}

// In the last case the rows read 1, 1: the first is valid by itself, and only the second reveals
// that a stage would be written twice and stage 0 left out, so row 2 is the one named.
INSTANTIATE_TEST_SUITE_P(Rows, DamagedStageRowTest,
                         testing::Values(DamagedRow{"not_a_number", "x", "1"}, DamagedRow{"past_the_list", "7", "1"},
                                         // the second row to name it is the one named
                                         DamagedRow{"named_by_the_next_row_too", "1", "2"}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(CamPageTest, MachiningEndMakesAnUntitledProgram) {
  WriteFile("NC/a.nc", "%\r\nG91\r\n%\r\n");
  ui_.fileNames.push_back((folder_ / "NC/a.nc").string());
  main_->NcOpenButtonClick();
  MakeStages({0});
  // One answer is enough: the program just opened is unmodified, so its replacement is not asked
  // about.
  ui_.answers.push_back(jv::MessageResult::Ok);
  main_->MillStopButtonClick();
  // Without the new name the save below would write the machined program over the file that was
  // opened.
  EXPECT_EQ(main_->NcFileName, "noname.nc");
  main_->NcSaveButtonClick();
  EXPECT_EQ(ReadFile("NC/a.nc"), "%\r\nG91\r\n%\r\n");
  // The header is empty here, so the file begins with the blank line that stands before the
  // stages. Each line ends in CR LF, the last one too.
  EXPECT_EQ(ReadFile("NC/noname.nc"), "\r\nG1X0\r\n");
}

// A program the editor holds unsaved is replaced by machining end only when
// the user says so.
TEST_F(CamPageTest, MachiningEndAsksBeforeReplacingAnUnsavedProgram) {
  Type("G90");
  MakeStages({0});
  // The answers are taken in order: OK to ending machining, then No to giving up the unsaved text.
  // The No has to leave the stages as well, or they would be gone with no program made from them.
  ui_.answers = {jv::MessageResult::Ok, jv::MessageResult::No};
  main_->MillStopButtonClick();
  ASSERT_EQ(ui_.messages.size(), 2u);
  EXPECT_EQ(ui_.messages[1].text, "noname.nc\nT0305");
  EXPECT_EQ(main_->SynEdit->toPlainText(), QStringLiteral("G90"));
  EXPECT_EQ(jv::Cam().Stages.size(), 1u);
  ui_.answers = {jv::MessageResult::Ok, jv::MessageResult::Yes};
  main_->MillStopButtonClick();
  // Each attempt shows both boxes again, two and two: the first No is not remembered.
  EXPECT_EQ(ui_.messages.size(), 4u);
  EXPECT_TRUE(jv::Cam().Stages.empty());
  EXPECT_NE(main_->SynEdit->toPlainText(), QStringLiteral("G90"));
}

// The program's lines reach the file, the NC view and the block numbers as
// CP932: what CP932 lacks, wherever it comes from, is "?" and told once: a
// file read in a box, what comes into the editor in the status bar.
TEST_F(CamPageTest, EditorLinesHoldNothingCp932Lacks) {
  // The literal is split because a hexadecimal escape takes every hex digit that follows, so the 1
  // and 0 of the text would become part of the escape. The two bytes are one character in UTF-8
  // and become one question mark.
  WriteFile("NC/u.nc", "%\r\nG01 X5. (\xC3\x98" "10)\r\n%\r\n");
  ui_.fileNames.push_back((folder_ / "NC/u.nc").string());
  main_->NcOpenButtonClick();
  EXPECT_EQ(EditorLines(), (QStringList{"%", "G01 X5. (?10)", "%"}));
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0].text, (folder_ / "NC/u.nc").string() + "\nT0B30B 1");

  // This text enters through the editor and not from a file, so the number of boxes stays at one
  // and a note is added instead.
  main_->SynEdit->appendPlainText(QString::fromUtf8("G01 Y5. (\xE2\x80\x93)"));
  EXPECT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.notes, std::vector<std::string>{"T0B30B 1"});
  ui_.answers.push_back(jv::MessageResult::Ok);
  main_->SeqnNoButtonClick();
  // The percent lines take no number, so the two blocks get N000 and N001. The question marks are
  // part of the text by now and are numbered along with it.
  EXPECT_EQ(EditorLines(), (QStringList{"%", "N000G01 X5. (?10)", "%", "N001G01 Y5. (?)"}));
  main_->SynEdit->undo();
  EXPECT_EQ(EditorLines(), (QStringList{"%", "G01 X5. (?10)", "%", "G01 Y5. (?)"})) << "one undo takes the numbers";
}

TEST_F(CamPageTest, MachiningEndWithoutStagesOnlyInforms) {
  // No answer is queued: without stages there is nothing to confirm, so the box only informs and
  // the tab does not change.
  main_->MillStopButtonClick();
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0].text, "T0B300");
  EXPECT_EQ(ui_.messages[0].caption, " Halvorin System Message");
  EXPECT_EQ(ui_.messages[0].icon, jv::MessageIcon::Information);
  EXPECT_NE(main_->MainTab->currentIndex(), 2);
}

TEST_F(CamPageTest, CancelledMachiningEndKeepsTheStages) {
  MakeStages({0});
  ui_.answers.push_back(jv::MessageResult::Cancel);
  main_->MillStopButtonClick();
  EXPECT_EQ(jv::Cam().Stages.size(), 1u);
  EXPECT_EQ(TagOf(main_->MillGrid), 1);
}

TEST_F(CamPageTest, ToolPositionLabelsUseTheGeneralFormat) {
  main_->ShowToolPosition(12.5, -3, 0);
  EXPECT_EQ(main_->LabelX->text(), QStringLiteral("X12.5"));
  EXPECT_EQ(main_->LabelY->text(), QStringLiteral("Y-3"));
  EXPECT_EQ(main_->LabelZ->text(), QStringLiteral("Z0"));
}

TEST_F(CamPageTest, SequenceNumbersAfterOkAndOneUndoTakesThemBack) {
  main_->SynEdit->setPlainText(QStringLiteral("%\nG90\n\nM30\n%"));
  // Cancel is tried first on the same text, so the numbers seen later can come only from the
  // second, confirmed click.
  ui_.answers.push_back(jv::MessageResult::Cancel);
  main_->SeqnNoButtonClick();
  EXPECT_EQ(EditorLines(), (QStringList{"%", "G90", "", "M30", "%"}));
  ui_.answers.push_back(jv::MessageResult::Ok);
  main_->SeqnNoButtonClick();
  EXPECT_EQ(EditorLines(), (QStringList{"%", "N000G90", "", "N001M30", "%"}));
  // The numbering has to reach the editor as a single edit. Set as a new text it would clear the
  // undo history, and made line by line it would need one undo for each block.
  main_->SynEdit->undo();
  EXPECT_EQ(EditorLines(), (QStringList{"%", "G90", "", "M30", "%"}));
}

TEST_F(CamPageTest, ReplaceBeepsOnEmptyFindTextAndOnNoHit) {
  main_->SynEdit->setPlainText(QStringLiteral("G01 X1\nG01 X2\ng01"));
  Replace("", "G1", false, true);
  EXPECT_EQ(ui_.beeps, 1);
  Replace("G02", "G2", false, true);
  EXPECT_EQ(ui_.beeps, 2);
  // The search runs down from the caret, so it is put back to the start. Otherwise hits above it
  // could be passed over.
  main_->SynEdit->moveCursor(QTextCursor::Start);
  Replace("G01", "G1", true, true);
  EXPECT_EQ(ui_.beeps, 2);
  EXPECT_EQ(EditorLines(), (QStringList{"G1 X1", "G1 X2", "g01"})) << "match case leaves g01";
  main_->SynEdit->moveCursor(QTextCursor::Start);
  Replace("X", "Y", false, false);
  EXPECT_EQ(EditorLines(), (QStringList{"G1 Y1", "G1 X2", "g01"})) << "Replace changes the next hit only";
}

TEST_F(CamPageTest, ReplaceDialogRunsDownWhateverItsFindDirection) {
  main_->SynEdit->setPlainText(QStringLiteral("G90\nM30\nM30"));
  main_->findChild<QAbstractButton*>(QStringLiteral("NcReplaceButton"))->click();
  EXPECT_TRUE(main_->ReplaceDialog->isVisible());
  main_->ReplaceDialog->SetFindText(QStringLiteral("M30"));
  main_->SynEdit->moveCursor(QTextCursor::Start);
  main_->ReplaceDialog->FindNextButton->click();
  // The first hit starts at 4: three characters of G90 and the line break.
  EXPECT_EQ(main_->SynEdit->textCursor().selectionStart(), 4);
  main_->ReplaceDialog->SetReplaceText(QStringLiteral("M02"));
  // Replace acts on the selected hit and does not search on from it, which would change the second
  // M30 and leave the one shown to the user.
  main_->ReplaceDialog->ReplaceButton->click();
  EXPECT_EQ(EditorLines(), (QStringList{"G90", "M02", "M30"})) << "the hit the search selected";
}

// Positions: "G90" 0, "G01 X1" 4, "M30" 11, "g01" 15.
TEST_F(CamPageTest, FindRunsFromTheCaretInTheChosenDirectionAndBeepsWithoutAHit) {
  main_->SynEdit->setPlainText(QStringLiteral("G90\nG01 X1\nM30\ng01"));
  main_->SynEdit->moveCursor(QTextCursor::Start);
  main_->findChild<QAbstractButton*>(QStringLiteral("NcFindButton"))->click();
  jv::TFindDialog* find = main_->FindDialog;
  EXPECT_TRUE(find->isVisible());
  struct Step {
    const char* text;
    bool matchCase, wholeWord, down;
    int selectionStart;  // where the selection is afterwards
    int beeps;
  };
  // The steps share one editor, so each begins at the selection the last one left, and the beeps
  // add up. From the hit at 4 no further G01 lies below with case on, so the selection stays and
  // the count becomes 1. Without case the search reaches 15, and the upward one returns to 4.
  const Step steps[] = {
      {"G01", true, false, true, 4, 0},    // down from the caret
      {"G01", true, false, true, 4, 1},    // no further G01 below: beep, selection kept
      {"G01", false, false, true, 15, 1},  // without case: g01
      {"G01", true, false, false, 4, 1},   // up, with case
      {"X", false, true, true, 4, 2},      // X only as part of X1
  };
  for (const Step& s : steps) {
    find->SetFindText(QString::fromLatin1(s.text));
    find->SetOptions(s.matchCase, s.wholeWord, s.down);
    main_->findChild<QAbstractButton*>(QStringLiteral("NcNextButton"))->click();
    EXPECT_EQ(main_->SynEdit->textCursor().selectionStart(), s.selectionStart) << s.text << s.down;
    EXPECT_EQ(ui_.beeps, s.beeps) << s.text << s.down;
    // Each beep says what was not found, in the status bar.
    ASSERT_EQ(ui_.notes.size(), static_cast<size_t>(s.beeps)) << s.text << s.down;
    if (s.beeps > 0) EXPECT_EQ(ui_.notes.back(), std::string("TB320") + s.text);
  }
  // Only the text is changed. The options of the last step still hold, whole words and downward,
  // and M30 at 11 satisfies both.
  find->SetFindText(QStringLiteral("M30"));
  find->FindNextButton->click();  // the dialog's own button
  EXPECT_EQ(main_->SynEdit->textCursor().selectionStart(), 11);
}

// Find and replace with nothing to find, and the editor's undo and redo
// with nothing to take back, say so where they once beeped alone.
TEST_F(CamPageTest, NothingToFindOrTakeBackIsSaid) {
  main_->SynEdit->setPlainText(QStringLiteral("G90\nM30"));
  Replace("", "M02", true, true);
  Replace("M99", "M02", true, true);
  main_->FindDialog->SetFindText(QString());
  main_->findChild<QAbstractButton*>(QStringLiteral("NcNextButton"))->click();
  // setPlainText clears the undo history and the replacements above found nothing, so there is no
  // step to take back or to do again.
  main_->findChild<QAbstractButton*>(QStringLiteral("NcUndoButton"))->click();
  main_->findChild<QAbstractButton*>(QStringLiteral("NcRedoButton"))->click();
  // The order matches the calls: replacing an empty text, a text that does not occur, finding an
  // empty text, then undo and redo. The text that was sought is added to the message only when
  // there is one.
  EXPECT_EQ(ui_.notes, (std::vector<std::string>{"TB321", "TB320M99", "TB321", "T0273", "T0274"}));
  EXPECT_EQ(ui_.beeps, 5);
  EXPECT_TRUE(ui_.messages.empty());
  EXPECT_EQ(EditorLines(), (QStringList{"G90", "M30"}));
  // With something to take back, the buttons take it back and say nothing.
  Replace("M30", "M02", true, true);
  main_->findChild<QAbstractButton*>(QStringLiteral("NcUndoButton"))->click();
  EXPECT_EQ(EditorLines(), (QStringList{"G90", "M30"}));
  // Redo has something to do only because the undo just before it took the replacement back.
  main_->findChild<QAbstractButton*>(QStringLiteral("NcRedoButton"))->click();
  EXPECT_EQ(EditorLines(), (QStringList{"G90", "M02"}));
  EXPECT_EQ(ui_.notes.size(), 5u);
}

TEST_F(CamPageTest, PopupItemsActOnTheEditor) {
  QStringList names, texts;
  for (QAction* a : main_->EditorPopupMenu->actions()) names << a->objectName(), texts << a->text();
  EXPECT_EQ(names, (QStringList{"EditCutItem", "EditCopyItem", "EditPasteItem", "EditSelectAllItem"}));
  EXPECT_EQ(texts, (QStringList{"TC020", "TC021", "TC022", "TC023"}));
  auto item = [&](const char* name) { return main_->findChild<QAction*>(QString::fromLatin1(name)); };
  main_->SynEdit->setPlainText(QStringLiteral("G90\nM30"));
  // The clipboard belongs to the application and may hold text of an earlier test, which the copy
  // check would then mistake for its own.
  QGuiApplication::clipboard()->clear();
  item("EditSelectAllItem")->trigger();
  EXPECT_EQ(main_->SynEdit->textCursor().selectionStart(), 0);
  // The selection ends at 7: two lines of three characters and the line break between them.
  EXPECT_EQ(main_->SynEdit->textCursor().selectionEnd(), 7);
  item("EditCopyItem")->trigger();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("G90\nM30"));
  item("EditCutItem")->trigger();
  EXPECT_EQ(main_->SynEdit->toPlainText(), QString());
  item("EditPasteItem")->trigger();
  item("EditPasteItem")->trigger();
  // Cut left the same text on the clipboard, and the second paste goes in at the caret behind the
  // first. So M30 and G90 meet on one line without a break.
  EXPECT_EQ(main_->SynEdit->toPlainText(), QStringLiteral("G90\nM30G90\nM30"));
}

TEST_F(CamPageTest, AutoHoleAreaOpensAgainOnlyAfterYes) {
  for (jv::MessageResult answer : {jv::MessageResult::No, jv::MessageResult::Yes}) {
    // The area is set again for each answer, so the Yes pass does not start from what the No pass
    // left.
    jv::Cam().AutoHoleArea = {-5, 5, -6, 6};
    ui_.answers.push_back(answer);
    main_->findChild<QAbstractButton*>(QStringLiteral("AutoHoleAreaCanButton"))->click();
    const jv::HoleArea& a = jv::Cam().AutoHoleArea;
    const bool open = answer == jv::MessageResult::Yes;
    // Yes opens the area to 100000 in each direction, wide enough to limit no ordinary drawing; No
    // must leave all four bounds as they were.
    EXPECT_EQ(a.XMin, open ? -100000 : -5);
    EXPECT_EQ(a.XMax, open ? 100000 : 5);
    EXPECT_EQ(a.YMin, open ? -100000 : -6);
    EXPECT_EQ(a.YMax, open ? 100000 : 6);
  }
  ASSERT_EQ(ui_.messages.size(), 2u);
  EXPECT_EQ(ui_.messages[0].text, "TB03B");
  EXPECT_EQ(ui_.messages[0].caption, main_->MessageCaption);
  EXPECT_EQ(ui_.messages[0].icon, jv::MessageIcon::Information);
  EXPECT_EQ(ui_.messages[0].buttons, jv::MessageButtons::YesNo);
}

TEST_F(CamPageTest, DropDownItemsGiveTheirCaptionAndTagToTheirButton) {
  EXPECT_EQ(main_->CyclelButton->text(), QStringLiteral("G81"));
  EXPECT_EQ(TagOf(main_->CyclelButton), 81);
  EXPECT_EQ(main_->OilButton->text(), QStringLiteral("M08"));
  EXPECT_EQ(TagOf(main_->OilButton), 8);
  struct Row {
    QToolButton* button;
    const char* item;
    const char* caption;
    int tag;
  };
  // The items are looked up by object name because their names do not tell the caption: G841 gives
  // G83 and G842 gives G84. NON1 sets the caption G81E with tag 0, so the tag cannot be derived
  // from the caption either.
  const Row rows[] = {{main_->CyclelButton, "NON1", "G81E", 0}, {main_->CyclelButton, "G73", "G73", 73},
                      {main_->CyclelButton, "G841", "G83", 83}, {main_->CyclelButton, "G842", "G84", 84},
                      {main_->CyclelButton, "G811", "G81", 81}, {main_->OilButton, "OilNonItem", "Non", 0},
                      {main_->OilButton, "OilM07Item", "M07", 7}, {main_->OilButton, "OilM08Item", "M08", 8}};
  for (const Row& r : rows) {
    QAction* item = nullptr;
    // Only the button's own menu is searched, so an item that had moved to the other button's menu
    // would not be found.
    for (QAction* a : r.button->menu()->actions())
      if (a->objectName() == QLatin1String(r.item)) item = a;
    ASSERT_TRUE(item) << r.item;
    item->trigger();
    EXPECT_EQ(r.button->text(), QString::fromLatin1(r.caption)) << r.item;
    EXPECT_EQ(TagOf(r.button), r.tag) << r.item;
  }
  EXPECT_EQ(TagOf(main_->CyclelButton), 81) << "the coolant items leave the cycle alone";
}

TEST_F(CamPageTest, InsertedTextBecomesAListedStageOnOkOnly) {
  // AnswerInsert reaches the dialog through InsertNcForm, so one has to exist for as long as the
  // timers may run.
  TInsertNcForm dialog;
  // The tool is placed away from 0 so that the stage's own coordinates, expected to be 0, can be
  // told from the tool position.
  jv::Cam().ToolPosition = {3, 4};
  AnswerInsert("T2 M06\n\nM00", false);
  main_->InsCodeButtonClick();
  EXPECT_TRUE(jv::Cam().Stages.empty()) << "Cancel adds nothing";
  EXPECT_EQ(TagOf(main_->MillGrid), 0);

  const std::vector<std::string> lines = {"T2 M06", "", "M00"};
  // The second round types nothing and relies on the text the dialog kept, which gives two stages
  // with equal lines but their own numbers, 0 and 1.
  for (int k = 0; k < 2; ++k) {  // the text stays for a second OK
    AnswerInsert(k == 0 ? "T2 M06\n\nM00" : nullptr, true);
    main_->findChild<QAbstractButton*>(QStringLiteral("InsCodeButton"))->click();
    ASSERT_EQ(jv::Cam().Stages.size(), k + 1u);
    const jv::tgCamStge& stage = jv::Cam().Stages.back();
    // The empty middle line is kept: the text becomes the stage's lines one for one, although it
    // is also what the caption is taken from.
    EXPECT_EQ(stage.Lines, lines);
    EXPECT_EQ(stage.StartX, 0);
    EXPECT_EQ(stage.EndY, 0);
    EXPECT_TRUE(stage.Moves.empty());
    EXPECT_EQ(TagOf(main_->MillGrid), k + 1);
    EXPECT_EQ(main_->MillGrid->rowCount(), k + 1);
    EXPECT_EQ(Cell(main_->MillGrid, k, 0), QString::number(k));
    EXPECT_EQ(Cell(main_->MillGrid, k, 1), QStringLiteral("T2 M06")) << "the first line is the caption";
    EXPECT_EQ(main_->MillGrid->currentRow(), k);
  }
  // An inserted text has no moves, so it must not shift the point from which the next machining
  // command goes on.
  EXPECT_EQ(jv::Cam().ToolPosition.x, 3) << "the tool position stays";

  // No stage frame around the inserted lines.
  main_->Header->setPlainText(QStringLiteral("%"));
  main_->Footer->setPlainText(QStringLiteral("%"));
  main_->AssembleProgram();
  EXPECT_EQ(EditorLines(), (QStringList{"%", "", "T2 M06", "", "M00", "T2 M06", "", "M00", "%"}));
}

TEST_F(CamPageTest, InsertingAnEmptyTextListsAStageWithoutLines) {
  TInsertNcForm dialog;
  AnswerInsert("", true);
  main_->InsCodeButtonClick();
  // An empty text gives no lines at all, yet the stage and its row are added, so the numbers in
  // column 0 still match the list.
  ASSERT_EQ(jv::Cam().Stages.size(), 1u);
  EXPECT_TRUE(jv::Cam().Stages[0].Lines.empty());
  EXPECT_EQ(Cell(main_->MillGrid, 0, 0), QStringLiteral("0"));
  EXPECT_EQ(Cell(main_->MillGrid, 0, 1), QString());
}

// Qt's drag loop ends at once on the offscreen platform, so the drag is
// started by real mouse events and its drop is handed to the drop handler.
TEST_F(CamPageTest, ShiftPressInColumnZeroStartsTheRowDragAfterOnePixel) {
  MakeStages({0, 1, 2});
  QTableWidget* grid = main_->MillGrid;
  const QPoint row0 = grid->visualRect(grid->model()->index(0, 0)).center();
  const QPoint row1 = grid->visualRect(grid->model()->index(1, 0)).center();
  const QPoint row1Caption = grid->visualRect(grid->model()->index(1, 1)).center();
  // A press without Shift on the right column, then one with Shift on the wrong column: each meets
  // only one of the two conditions for a drag.
  Mouse(QEvent::MouseButtonPress, row1, Qt::NoModifier);
  Mouse(QEvent::MouseButtonPress, row1Caption, Qt::ShiftModifier);
  EXPECT_EQ(main_->DragSourceRow, -1) << "plain presses and column 1 start no drag";
  EXPECT_FALSE(main_->GridDragPending);

  // The press only notes the row and leaves the drag pending. A Shift click that never moves
  // therefore starts no drag.
  Mouse(QEvent::MouseButtonPress, row0, Qt::ShiftModifier);
  EXPECT_EQ(main_->DragSourceRow, 0);
  Mouse(QEvent::MouseMove, row0, Qt::ShiftModifier);
  EXPECT_TRUE(main_->GridDragPending) << "no movement yet";
  EXPECT_EQ(grid->findChild<QDrag*>(), nullptr);
  Mouse(QEvent::MouseMove, row0 + QPoint(1, 0), Qt::ShiftModifier);
  EXPECT_FALSE(main_->GridDragPending);
  // A drag is a child of the widget it was made for, so it can be found under the grid once the
  // move event has started it.
  QDrag* drag = grid->findChild<QDrag*>();
  ASSERT_NE(drag, nullptr) << "one pixel starts the drag";
  EXPECT_EQ(drag->source(), grid);

  // The source row noted by the press is still set after Qt's loop has ended, so the drop can be
  // handed over directly and moves row 0 to the end.
  main_->MillGridDragDrop(grid, 2);
  EXPECT_EQ(Column0(), (QStringList{"1", "2", "0"}));
}

TEST_F(CamPageTest, GridAcceptsAnyDragAndRefusesDropsFromElsewhere) {
  MakeStages({0, 1, 2});
  QWidget* viewport = main_->MillGrid->viewport();
  QMimeData data;
  data.setText(QStringLiteral("x"));
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  // The event is marked as refused first, so that it can only be accepted by the grid's own
  // handling and not by its initial state.
  enter.ignore();
  QApplication::sendEvent(viewport, &enter);
  EXPECT_TRUE(enter.isAccepted());
  // A valid source row is set by hand, so the refusal must come from where the drop started. The
  // event made here belongs to no drag of the grid and has no source widget.
  main_->DragSourceRow = 0;
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &drop);
  // The drag holds the mouse until its drop returns: the refusal's box
  // comes after, where the mouse can answer it.
  EXPECT_EQ(ui_.beeps, 0);
  EXPECT_TRUE(ui_.messages.empty());
  // Runs the refusal that the drop handler left for the event loop; the beep, the box and the
  // reset of the source row are looked for only afterwards.
  QCoreApplication::processEvents();
  EXPECT_EQ(ui_.beeps, 1);
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0].text, "TB30D");
  EXPECT_EQ(main_->DragSourceRow, -1);
  EXPECT_EQ(Column0(), (QStringList{"0", "1", "2"}));
}

TEST_F(CamPageTest, NewThenSaveWritesNonameInTheNcFolderWithCrlf) {
  Type("old");
  ui_.answers.push_back(jv::MessageResult::Yes);  // drop the modified text
  main_->NcNewButtonClick();
  EXPECT_EQ(main_->SynEdit->toPlainText(), QString());
  EXPECT_EQ(main_->NcFileName, "noname.nc");
  main_->SynEdit->setPlainText(QStringLiteral("%\nG90\n%"));
  main_->NcSaveButtonClick();
  const std::string expected = config_->NcFolder + "/noname.nc";
  // Saving an untitled program puts it in the NC folder and keeps the full path as its name, so a
  // later save goes to the same file.
  EXPECT_EQ(main_->NcFileName, expected);
  EXPECT_EQ(ReadFile("NC/noname.nc"), "%\r\nG90\r\n%\r\n");
  // A temporary file beside the target must not remain after a successful save.
  EXPECT_FALSE(std::filesystem::exists(expected + ".tmp~"));
}

// The question names the NC program: the drawing's may be about another file.
TEST_F(CamPageTest, NewOverAModifiedEditorAnsweredNoKeepsIt) {
  Type("keep");
  ui_.answers.push_back(jv::MessageResult::No);
  main_->NcNewButtonClick();
  EXPECT_EQ(main_->SynEdit->toPlainText(), QStringLiteral("keep"));
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0].text, "noname.nc\nT0305");
}

TEST_F(CamPageTest, OpenOverAModifiedEditorAsksFirst) {
  WriteFile("NC/a.nc", "%\r\nG91\r\n%\r\n");
  Type("unsaved");
  ui_.answers.push_back(jv::MessageResult::No);
  // The queued file name is not used up by the first attempt, because No ends it before the file
  // dialog. The second attempt then takes it, so the name is queued only once.
  ui_.fileNames.push_back((folder_ / "NC/a.nc").string());
  main_->NcOpenButtonClick();
  EXPECT_EQ(main_->SynEdit->toPlainText(), QStringLiteral("unsaved"));
  EXPECT_TRUE(ui_.fileRequests.empty()) << "No asks for no file";
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0].text, "noname.nc\nT0305");

  ui_.answers.push_back(jv::MessageResult::Yes);
  // The question is asked again since the editor is still modified, and Yes goes on to the file
  // dialog, which starts in the NC folder.
  main_->NcOpenButtonClick();
  EXPECT_EQ(EditorLines(), (QStringList{"%", "G91", "%"}));
  EXPECT_EQ(main_->NcFileName, (folder_ / "NC/a.nc").string());
  ASSERT_EQ(ui_.fileRequests.size(), 1u);
  EXPECT_EQ(ui_.fileRequests[0].folder, config_->NcFolder);
}

TEST_F(CamPageTest, FailedSaveIsReportedAndKeepsTheName) {
  // A folder that cannot be made: a file holds its place.
  WriteFile("taken", "a file");
  // The path leads through an ordinary file, so the folder cannot be created whatever rights the
  // test runs with. Removing permissions would not stop a privileged user.
  config_->NcFolder = (folder_ / "taken" / "deeper").string();
  main_->SynEdit->setPlainText(QStringLiteral("G90"));
  main_->NcSaveButtonClick();
  EXPECT_EQ(main_->NcFileName, "noname.nc");
  ASSERT_EQ(ui_.messages.size(), 1u);
  // A search backwards from position 0 finds the text only at the very start, so this checks the
  // prefix and leaves the rest of the message open.
  EXPECT_EQ(ui_.messages[0].text.rfind("T0B305", 0), 0u) << ui_.messages[0].text;
}

TEST_F(CamPageTest, SaveAsOntoAnExistingFileAnsweredNoSavesNothing) {
  WriteFile("NC/old.nc", "before");
  const std::string target = (folder_ / "NC/old.nc").string();
  main_->SynEdit->setPlainText(QStringLiteral("after"));
  ui_.fileNames.push_back(target);
  ui_.answers.push_back(jv::MessageResult::No);
  main_->NcSaveAsButtonClick();
  EXPECT_EQ(ReadFile("NC/old.nc"), "before");
  // The name may change only once the file was written. Otherwise the next plain save would go to
  // the file the user had just declined to replace.
  EXPECT_EQ(main_->NcFileName, "noname.nc");
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0].text, target + "\nT0304");

  // Both queues are filled again because the first attempt used up the file name and the answer.
  ui_.fileNames.push_back(target);
  ui_.answers.push_back(jv::MessageResult::Yes);
  main_->NcSaveAsButtonClick();
  // The old content is replaced as a whole, and the last line gets its CR LF although the editor's
  // text ends without a line break.
  EXPECT_EQ(ReadFile("NC/old.nc"), "after\r\n");
  EXPECT_EQ(main_->NcFileName, target);
}

}  // namespace
