// The number spin boxes of the windows and dialogs take and refuse what
// reaches them by the one rule of typed numbers, whether keys bring it or an
// input method commits it. Digits committed in full width (８０) were
// dropped without a word: the box showed its old value again, and OK took
// it (the TrueType text dialog's factor stayed 50, the NC decimals 3).
#include <QApplication>
#include <QDialog>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/main/program_start.h"
#include "app/text/tt_text_dlg.h"
#include "commands/create/dim_edit_dlg.h"
#include "commands/create/trace_dlg.h"
#include "main_window_fixture.h"
#include "platform/text/cp932.h"
#include "platform/text/language_texts.h"
#include "platform/ui/number_spin_box.h"
#include "platform/ui/refusals.h"
#include "window_waits.h"

// Named: the tests may be compiled as one file.
namespace number_spin_boxes {
namespace {

// What reaches the box: the word being composed, the word committed, keys
// typed one by one, Enter, all it holds deleted, the focus taken away by a
// click elsewhere or by another window.
struct Step {
  enum Kind { Compose, Commit, Keys, Enter, Erase, ClickAway, WindowAway } kind;
  const char* text = "";
};

struct SpinRow {
  const char* name;
  const char* box;  // object name
  std::vector<Step> steps;
  int value;           // the box's value afterwards
  const char* shown;   // and its text
  int said = 0;        // the refusal's text id, 0 for none
  const char* range = "";
  const char* typed = "";  // what the refusal quotes
  bool boxed = false;      // said in a box (no key was being handled), else a note
};

void PrintTo(const SpinRow& row, std::ostream* os) { *os << row.name; }

using S = Step;
constexpr int kNoNumber = jv::kNotANumberText, kRange = jv::kOutOfRangeText;

const SpinRow kRows[] = {
    // an input method's word in full width: refused as the fields refuse it
    {"FactorCommittedFullWidth", "TTXFacTrackBar", {{S::Compose, "８"}, {S::Compose, "８０"}, {S::Commit, "８０"}},
     50, "50", kNoNumber, "", "８０"},
    {"IntervalCommittedFullWidth", "IntervalTrackBar", {{S::Compose, "１２０"}, {S::Commit, "１２０"}}, 100, "100",
     kNoNumber, "", "１２０"},
    {"PrecisionCommittedFullWidth", "PrecisionTrackBar", {{S::Commit, "３"}}, 5, "5", kNoNumber, "", "３"},
    {"DecimalsCommittedFullWidth", "FloatPoint", {{S::Compose, "４"}, {S::Commit, "４"}}, 3, "3", kNoNumber, "",
     "４"},
    {"SlantCommittedFullWidth", "SlantLevel", {{S::Compose, "－１０"}, {S::Commit, "－１０"}}, 0, "0", kNoNumber, "",
     "－１０"},
    {"TraceLevelCommittedFullWidth", "RzSpinner", {{S::Commit, "２００"}}, 130, "130", kNoNumber, "", "２００"},
    // a word left as kana, and one after digits typed: the digits stay
    {"KanaCommitted", "TTYFacTrackBar", {{S::Compose, "はち"}, {S::Commit, "はち"}}, 50, "50", kNoNumber, "",
     "はち"},
    {"CommittedAfterDigits", "IntervalTrackBar", {{S::Erase}, {S::Keys, "1"}, {S::Commit, "２"}}, 100, "1", kNoNumber,
     "", "1２"},
    // half-width digits committed or typed are taken as they come
    {"FactorCommittedHalfWidth", "TTXFacTrackBar", {{S::Compose, "80"}, {S::Commit, "80"}}, 80, "80"},
    {"DecimalsTyped", "FloatPoint", {{S::Keys, "2"}}, 2, "2"},
    {"SlantTypedNegative", "SlantLevel", {{S::Keys, "-20"}}, -20, "-20"},
    // past the range as it comes: no further digit brings it in
    {"IntervalCommittedPastRange", "IntervalTrackBar", {{S::Commit, "200"}}, 100, "100", kRange, "50 - 150", "200"},
    {"DecimalsTypedPastRange", "FloatPoint", {{S::Keys, "4"}}, 3, "3", kRange, "0 - 3", "4"},
    {"SlantTypedPastRange", "SlantLevel", {{S::Keys, "-40"}}, -4, "-4", kRange, "-30 - 30", "-40"},
    {"DecimalsTypedNegative", "FloatPoint", {{S::Keys, "-"}}, 3, "3", kNoNumber, "", "-"},
    {"LetterTyped", "RzSpinner", {{S::Keys, "1x"}}, 1, "1", kNoNumber, "", "1x"},
    // a start of a number given up: refused with the range, the value shown
    {"StartLeftByEnter", "IntervalTrackBar", {{S::Keys, "1"}, {S::Enter}}, 100, "100", kRange, "50 - 150", "1"},
    {"StartLeftByAClick", "IntervalTrackBar", {{S::Keys, "2"}, {S::ClickAway}}, 100, "100", kRange, "50 - 150", "2",
     true},
    {"NothingLeftByEnter", "FloatPoint", {{S::Erase}, {S::Enter}}, 3, "3", kNoNumber, "", ""},
    {"SignLeftByAClick", "SlantLevel", {{S::Keys, "-"}, {S::ClickAway}}, 0, "0", kNoNumber, "", "-", true},
    // another window for a while: the typing goes on afterwards
    {"StartKeptWhileAway", "IntervalTrackBar", {{S::Keys, "1"}, {S::WindowAway}}, 100, "1"},
};

class NumberSpinBoxes : public MainWindowTest, public testing::WithParamInterface<SpinRow> {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    CreateAndShowForms();
    tt_ = std::make_unique<TTtTextDlg>();
    dim_ = std::make_unique<TDimEditDlg>();
    trace_ = std::make_unique<TTraceDlg>();
  }
  void TearDown() override {
    tt_.reset();
    dim_.reset();
    trace_.reset();
    MainWindowTest::TearDown();
  }

  QSpinBox* Box(const char* name) {
    const QString n = QLatin1String(name);
    for (QWidget* holder : std::initializer_list<QWidget*>{main_, tt_.get(), dim_.get(), trace_.get()})
      if (auto* box = holder->findChild<QSpinBox*>(n)) return box;
    return nullptr;
  }

  // Sent where the input method and the keyboard send: to the focus.
  static void Send(QEvent* e) {
    QObject* target = QApplication::focusObject();
    ASSERT_NE(target, nullptr);
    QApplication::sendEvent(target, e);
  }
  static void Key(int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    Send(&press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    Send(&release);
  }
  void Do(const Step& step, QSpinBox* box) {
    const QString text = QString::fromUtf8(step.text);
    switch (step.kind) {
      case Step::Compose: {
        QInputMethodEvent e(text, {});
        Send(&e);
        break;
      }
      case Step::Commit: {
        QInputMethodEvent e;
        e.setCommitString(text);
        Send(&e);
        break;
      }
      case Step::Keys:
        for (QChar c : text) Key(c.unicode() == u'-' ? Qt::Key_Minus : c.toUpper().unicode(), QString(c));
        break;
      case Step::Enter:
        Key(Qt::Key_Return, QStringLiteral("\r"));
        break;
      case Step::Erase:
        box->selectAll();
        Key(Qt::Key_Backspace, QString());
        break;
      case Step::ClickAway:
        away_ = new QPushButton(box->parentWidget());
        away_->show();
        away_->setFocus(Qt::MouseFocusReason);
        break;
      case Step::WindowAway: {
        QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(box, &out);
        break;
      }
    }
  }

  std::unique_ptr<TTtTextDlg> tt_;
  std::unique_ptr<TDimEditDlg> dim_;
  std::unique_ptr<TTraceDlg> trace_;
  QPushButton* away_ = nullptr;
};

TEST_P(NumberSpinBoxes, TakeOrSayWhyNot) {
  const SpinRow& row = GetParam();
  QSpinBox* box = Box(row.box);
  ASSERT_NE(box, nullptr) << row.box;
  // The slant opens for a linear dimension, after the dialog shows.
  ASSERT_TRUE(jv_test::ShowActive(box));
  box->setEnabled(true);
  ASSERT_TRUE(jv_test::Focus(box, Qt::TabFocusReason));
  box->selectAll();
  for (const Step& step : row.steps) Do(step, box);
  EXPECT_EQ(box->value(), row.value);
  EXPECT_EQ(box->text().toStdString(), row.shown);
  const std::string reason = jv::ProgramTexts().TextById(row.said) + row.range;
  const std::string typed = jv::Cp932FromUtf8Replacing(row.typed);
  std::vector<std::string> said = ui_.notes;
  for (const auto& m : ui_.messages) said.push_back(m.text);
  if (!row.said) {
    EXPECT_TRUE(said.empty()) << said.front();
    EXPECT_EQ(ui_.beeps, 0);
    return;
  }
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(ui_.beeps, 1);
  if (row.boxed) {
    ASSERT_EQ(ui_.messages.size(), 1u) << said[0];
    EXPECT_EQ(said[0], reason + (typed.empty() ? "" : "\r\n'" + typed + "'"));
  } else {
    ASSERT_EQ(ui_.notes.size(), 1u) << said[0];
    EXPECT_EQ(said[0], reason + (typed.empty() ? "" : " '" + typed + "'"));
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, NumberSpinBoxes, testing::ValuesIn(kRows),
                         [](const auto& i) { return std::string(i.param.name); });

// Enter on a text the box refuses goes no further: the dialog's default
// button would close it on the old value.
TEST_F(MainWindowTest, EnterOnARefusedStartKeepsTheDialogOpen) {
  CreateAndShowForms();
  TTtTextDlg dialog;
  dialog.Edit1->setText(QStringLiteral("AB"));
  ASSERT_TRUE(jv_test::Focus(dialog.IntervalTrackBar, Qt::TabFocusReason));
  dialog.IntervalTrackBar->selectAll();
  for (const char* key : {"1", "\r"}) {
    const QString text = QString::fromLatin1(key);
    QKeyEvent press(QEvent::KeyPress, text == QLatin1String("\r") ? Qt::Key_Return : Qt::Key_1, Qt::NoModifier, text);
    QApplication::sendEvent(QApplication::focusObject(), &press);
  }
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), 0);
  EXPECT_EQ(ui_.notes.size(), 1u);
  // Enter on a number taken goes on to the default button as ever.
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  QApplication::sendEvent(QApplication::focusObject(), &enter);
  EXPECT_FALSE(dialog.isVisible());
}

// One rule for every spin box: each of every form the program makes is the
// program's own, so none drops what it cannot take.
TEST(NumberSpinBoxesOfTheForms, AreAllTheProgramsOwn) {
  TestApp();
  TempFolder home("jv_spin_forms");
  std::filesystem::create_directories(home.Path() / "Lang");
  home.Write("Lang/Japanese.txt", "(0000)X\r\n");
  setenv("JORVAK_HOME", home.Path().c_str(), 1);
  jv::RecordingUiServices ui;
  jv::ScopedUi scope(ui);
  std::vector<QWidget*> forms = CreateForms();
  size_t boxes = 0;
  for (QWidget* form : forms)
    for (QAbstractSpinBox* box : form->findChildren<QAbstractSpinBox*>()) {
      ++boxes;
      EXPECT_NE(dynamic_cast<jv::NumberSpinBox*>(box), nullptr)
          << form->objectName().toStdString() << " " << box->objectName().toStdString();
    }
  EXPECT_GE(boxes, 7u);  // the decimals, the slant, the trace level, the TrueType dialog's four
  for (auto it = forms.rbegin(); it != forms.rend(); ++it) delete *it;
  unsetenv("JORVAK_HOME");
}

}  // namespace
}  // namespace number_spin_boxes
