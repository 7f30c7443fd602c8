// Keys typed into the drawing window, the command input box and the text
// fields of the dialogs, through the event loop as a keyboard's come, with
// the program's real boxes: a character Shift-JIS lacks becomes "?" as it
// is typed and the status bar counts it; a refused entry is said there and
// stays chosen in the box. A box that came up at a key would take the keys
// typed after it ("8" of "Ø8", a blank pressing its OK) and lose them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QWindow>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/controls/input_query.h"
#include "app/text/vector_font_dlg.h"
#include "cam/ncview/insert_nc_form.h"
#include "commands/create/dim_edit_dlg.h"
#include "commands/create/trace_dlg.h"
#include "core/model/element_store.h"
#include "keys_through_event_loop.h"
#include "main_window_fixture.h"
#include "window_waits.h"
#include "platform/text/cp932.h"
#include "platform/text/cp932_qt.h"

namespace typed_keys {

using typing_test::Key;
using typing_test::PressThroughTheEventLoop;
using typing_test::TypeThroughTheEventLoop;

std::string Cp932(const char* utf8) { return jv::Cp932FromUtf8(utf8).value(); }

class TypedKeys : public typing_test::RealBoxesTest {
 protected:
  // The refusals said here, besides the window's own texts.
  void SetUp() override {
    RealBoxesTest::SetUp();
    Start("(040A)T040A\r\n(051E)T051E\r\n(6054)T6054\r\n");
  }

  jv::Drawing& D() { return DrawForm->drawing; }

  // A click of the left button, the mouse coming from the next pixel (the
  // window tracks the cursor by its moves). The window it lands on takes
  // the focus, as Qt gives it on a click from the mouse (not on one sent
  // from a test).
  static void Click(QWidget* w, QPoint p) {
    if (w->focusPolicy() & Qt::ClickFocus) w->setFocus(Qt::MouseFocusReason);
    for (auto [type, at, button, held] :
         {std::tuple{QEvent::MouseMove, p + QPoint(1, 0), Qt::NoButton, Qt::MouseButtons()},
          std::tuple{QEvent::MouseMove, p, Qt::NoButton, Qt::MouseButtons()},
          std::tuple{QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::MouseButtons(Qt::LeftButton)},
          std::tuple{QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::MouseButtons()}}) {
      QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
      QApplication::sendEvent(w, &e);
    }
    QApplication::processEvents();
  }
  // Clicks on the drawing window, `n` places apart.
  void ClickDrawing(int n) {
    const QPoint centre = DrawForm->rect().center();
    Click(DrawForm, centre + QPoint(40 * n, -30 * n));
  }
  void ClickInputBox() { Click(main_->InputComboBox->lineEdit(), QPoint(5, 5)); }

  std::string Said(int id, const std::string& detail = "") const {
    char buf[16];
    std::snprintf(buf, sizeof buf, "T%04X", id);
    return buf + detail;
  }

};

// ---- the drawing window: typing goes on into the input box ----------------

struct TextRow {
  const char* name;
  int command;
  int clicks;         // points given before the text is asked for
  const char* typed;  // UTF-8; "\n" is Enter
  const char* text;   // the element's text, UTF-8
};

void PrintTo(const TextRow& row, std::ostream* os) { *os << row.name; }

class TypedIntoTheDrawingWindow : public TypedKeys, public testing::WithParamInterface<TextRow> {};

TEST_P(TypedIntoTheDrawingWindow, KeepsEveryKeyAfterACharacterShiftJisLacks) {
  const TextRow& row = GetParam();
  PressCommand(row.command);
  for (int i = 0; i < row.clicks; ++i) ClickDrawing(i);
  ASSERT_EQ(QApplication::focusWidget(), DrawForm);
  ASSERT_EQ(D().Elements.size(), 0u);
  EXPECT_EQ(TypeThroughTheEventLoop(QString::fromUtf8(row.typed), nullptr), 0) << "a box came up while typing";
  ASSERT_EQ(D().Elements.size(), 1u);
  EXPECT_EQ(jv::GetElementString(D(), D().Elements[0].Text1), Cp932(row.text));
  EXPECT_EQ(real_.notes, std::vector<std::string>{Said(0x040E, "1")});
}

INSTANTIATE_TEST_SUITE_P(
    Notes, TypedIntoTheDrawingWindow,
    testing::Values(
        // the first key of the text reaches the drawing window, the rest the box
        TextRow{"note_hole_size", 6000, 1, "\xC3\x98" "8 \xE7\xA9\xB4 \xE9\x80\x9A\xE3\x81\x97\n",
                "?8 \xE7\xA9\xB4 \xE9\x80\x9A\xE3\x81\x97"},
        TextRow{"note_fit", 6000, 1, "\xC3\x98" "12 H7\n", "?12 H7"},
        // U+2300, the diameter sign
        TextRow{"note_diameter_sign", 6000, 1, "\xE2\x8C\x80" "10 \xE3\x82\xAD\xE3\x83\xAA\n",
                "?10 \xE3\x82\xAD\xE3\x83\xAA"},
        TextRow{"leader_note", 6010, 2, "\xC3\x98" "8 \xE7\xA9\xB4 \xE9\x80\x9A\xE3\x81\x97\n",
                "?8 \xE7\xA9\xB4 \xE9\x80\x9A\xE3\x81\x97"},
        // the character comes when the box has the keys already
        TextRow{"lacked_in_the_box", 6000, 1, "M6 \xC3\x98" "5\n", "M6 ?5"}),
    [](const auto& i) { return std::string(i.param.name); });

// ---- the input box: refused entries are said and stay to be mended ---------

struct EntryRow {
  const char* name;
  int command;
  int clicks;         // points clicked before the box is clicked into
  const char* typed;  // UTF-8, into the input box; "\n" is Enter
  std::vector<std::string> notes;  // "T" + the text id, then what follows
  std::function<void(const jv::Drawing&)> check;
};

void PrintTo(const EntryRow& row, std::ostream* os) { *os << row.name; }

class EnteredIntoTheInputBox : public TypedKeys, public testing::WithParamInterface<EntryRow> {};

TEST_P(EnteredIntoTheInputBox, RefusalsTakeNoKeys) {
  const EntryRow& row = GetParam();
  PressCommand(row.command);
  for (int i = 0; i < row.clicks; ++i) ClickDrawing(i);
  ClickInputBox();
  // The box holds the focus for its line edit, and hands it the keys.
  ASSERT_EQ(QApplication::focusWidget(), main_->InputComboBox);
  EXPECT_EQ(TypeThroughTheEventLoop(QString::fromUtf8(row.typed), nullptr), 0) << "a box came up while typing";
  EXPECT_EQ(real_.notes, row.notes);
  row.check(D());
}

void ExpectLine(const jv::tgDrawBase& e, double x1, double y1, double x2, double y2) {
  EXPECT_EQ(e.Type, jv::kLine);
  EXPECT_DOUBLE_EQ(e.R(0), x1);
  EXPECT_DOUBLE_EQ(e.R(1), y1);
  EXPECT_DOUBLE_EQ(e.R(2), x2);
  EXPECT_DOUBLE_EQ(e.R(3), y2);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, EnteredIntoTheInputBox,
    testing::Values(
        // "190.0" is no point: the keys after it replace it, and the line
        // ends where they say
        EntryRow{"line_end_mended", 2000, 0, "150,0\n190.0\n190,0\n190,30\n", {"T040A '190.0'"},
                 [](const jv::Drawing& d) {
                   ASSERT_GE(d.Elements.size(), 1u);
                   ExpectLine(d.Elements[0], 150, 0, 190, 0);
                 }},
        // a size the balloon refuses, the size mended, then its text
        EntryRow{"balloon_size_mended", 6050, 2, "0\n5\n\xE9\x83\xA8\xE5\x93\x81\xEF\xBC\xA1 1\n",
                 {"T6054"},
                 [](const jv::Drawing& d) {
                   ASSERT_EQ(d.Elements.size(), 1u);
                   EXPECT_EQ(jv::GetElementString(d, d.Elements[0].Text1),
                             Cp932("\xE9\x83\xA8\xE5\x93\x81\xEF\xBC\xA1 1"));
                   EXPECT_DOUBLE_EQ(d.Elements[0].R(4), 2.5);
                 }},
        // the delete takes a pick only: a typed value is refused, not lost
        // without a word
        EntryRow{"value_at_a_step_taking_none", 7070, 0, "12\n", {"T040F '12'"},
                 [](const jv::Drawing& d) { EXPECT_TRUE(d.Elements.empty()); }}),
    [](const auto& i) { return std::string(i.param.name); });

// The refused text stays in the box, chosen: Backspace-free mending by
// typing over it, or the arrows to edit it.
TEST_F(TypedKeys, RefusedEntryStaysChosenInTheBox) {
  PressCommand(2000);
  ClickInputBox();
  ASSERT_EQ(TypeThroughTheEventLoop(QStringLiteral("190.0\n"), nullptr), 0);
  QLineEdit* box = main_->InputComboBox->lineEdit();
  EXPECT_EQ(box->text(), QStringLiteral("190.0"));
  EXPECT_EQ(box->selectedText(), QStringLiteral("190.0"));
  EXPECT_EQ(QApplication::focusWidget(), main_->InputComboBox);
}

// ---- the dialogs' text fields -----------------------------------------------

struct FieldRow {
  const char* name;
  // The field, shown and holding the focus, in the window that holds it.
  std::function<QWidget*(TMainForm&, TConfigDlg&, std::vector<std::unique_ptr<QWidget>>&)> field;
  const char* typed;
  const char* held;  // UTF-8
};

void PrintTo(const FieldRow& row, std::ostream* os) { *os << row.name; }

QString TextOf(QWidget* field) {
  if (auto* e = qobject_cast<QLineEdit*>(field)) return e->text();
  if (auto* e = qobject_cast<QPlainTextEdit*>(field)) return e->toPlainText();
  return {};
}

// Shows the dialog modal, as the program runs it, with the focus in the
// field, emptied.
QWidget* InModalDialog(QDialog* dialog, QWidget* field) {
  dialog->setModal(true);
  // Shown first: a window fills its fields as it shows.
  EXPECT_TRUE(jv_test::ShowActive(dialog)) << "the dialog never became active";
  if (auto* e = qobject_cast<QLineEdit*>(field)) e->clear();
  if (auto* e = qobject_cast<QPlainTextEdit*>(field)) e->clear();
  EXPECT_TRUE(jv_test::Focus(field)) << "the field never got the focus";
  return field;
}

class TypedIntoAField : public TypedKeys, public testing::WithParamInterface<FieldRow> {};

TEST_P(TypedIntoAField, HoldsAQuestionMarkAndEveryKeyAfterIt) {
  const FieldRow& row = GetParam();
  std::vector<std::unique_ptr<QWidget>> owned;
  QWidget* field = row.field(*main_, *config_, owned);
  ASSERT_EQ(QApplication::focusWidget(), field->focusProxy() ? field->focusProxy() : field);
  QWidget* own = QApplication::activeModalWidget();
  EXPECT_EQ(TypeThroughTheEventLoop(QString::fromUtf8(row.typed), own), 0) << "a box came up while typing";
  EXPECT_EQ(TextOf(field), QString::fromUtf8(row.held));
  EXPECT_EQ(real_.notes, std::vector<std::string>{Said(0x040E, "1")});
  if (own) own->close();
}

INSTANTIATE_TEST_SUITE_P(
    Fields, TypedIntoAField,
    testing::Values(
        FieldRow{"vector_font_text",
                 [](TMainForm&, TConfigDlg&, auto& owned) {
                   auto* dlg = new TVectorFontDlg;
                   owned.emplace_back(dlg);
                   return InModalDialog(dlg, dlg->TextEdit);
                 },
                 "R5 \xC3\x98" "10 \xE6\xB7\xB1\xE3\x81\x95" "3", "R5 ?10 \xE6\xB7\xB1\xE3\x81\x95" "3"},
        FieldRow{"dimension_text",
                 [](TMainForm&, TConfigDlg&, auto& owned) {
                   auto* dlg = new TDimEditDlg;
                   owned.emplace_back(dlg);
                   return InModalDialog(dlg, dlg->DimText);
                 },
                 "\xC3\x98" "20", "?20"},
        FieldRow{"dimension_upper_limit",
                 [](TMainForm&, TConfigDlg&, auto& owned) {
                   auto* dlg = new TDimEditDlg;
                   owned.emplace_back(dlg);
                   return InModalDialog(dlg, dlg->HiLimit);
                 },
                 "+0.1\xE2\x80\x93", "+0.1?"},
        // a layer name asked for near the cursor
        FieldRow{"queried_name",
                 [](TMainForm&, TConfigDlg&, auto& owned) {
                   QDialog* dlg = jv::BuildInputQueryDialog("c", "p", "", QPoint(10, 10), QRect(0, 0, 1024, 768));
                   owned.emplace_back(dlg);
                   return InModalDialog(dlg, dlg->findChild<QLineEdit*>(QStringLiteral("ValueEdit")));
                 },
                 "\xC3\x98" "-Layer", "?-Layer"},
        // each line a quick text the input box offers
        FieldRow{"quick_texts",
                 [](TMainForm&, TConfigDlg& config, auto&) {
                   for (QWidget* page = config.QuickText; page && page->parentWidget(); page = page->parentWidget())
                     if (auto* tabs = qobject_cast<QTabWidget*>(page->parentWidget()->parentWidget()))
                       if (tabs->indexOf(page) >= 0) tabs->setCurrentWidget(page);
                   return InModalDialog(&config, config.QuickText);
                 },
                 "\xC3\x98" "8\n\xE7\xA9\xB4", "?8\n\xE7\xA9\xB4"},
        // typed straight into the box, where Enter would send it
        FieldRow{"input_box",
                 [](TMainForm& main, TConfigDlg&, auto&) {
                   main.InputComboBox->lineEdit()->clear();
                   EXPECT_TRUE(jv_test::Focus(main.InputComboBox)) << "the box never got the focus";
                   return static_cast<QWidget*>(main.InputComboBox->lineEdit());
                 },
                 "\xC3\x98" "8 \xE7\xA9\xB4", "?8 \xE7\xA9\xB4"}),
    [](const auto& i) { return std::string(i.param.name); });

// ---- undo and redo with nothing to take back ---------------------------------

// Ctrl+Z and Ctrl+A in the drawing window with nothing to take back say so
// in the status bar; the keys after them go on.
TEST_F(TypedKeys, UndoAndRedoWithNothingSaySoWithoutABox) {
  // A click would place a point: the focus is given as Tab gives it.
  ASSERT_TRUE(jv_test::Focus(DrawForm, Qt::TabFocusReason));
  const std::vector<Key> keys = {{Qt::Key_Z, Qt::ControlModifier, QStringLiteral("\x1A")},
                                 {Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01")}};
  EXPECT_EQ(PressThroughTheEventLoop(keys, nullptr), 0);
  EXPECT_EQ(real_.notes, (std::vector<std::string>{Said(0x0273), Said(0x0274)}));
  EXPECT_TRUE(D().Elements.empty());
}

// ---- the drawing window: text an input method commits ----------------------

// Qt's ibus context as it hands text to the program: a commit goes to the
// focus object, and the composition it held is forgotten only once that
// delivery returns; before the focus leaves a widget that takes input-method
// text, it commits the composition it still holds to that widget. A commit
// delivered inside another is the re-entry that ran the real one out of
// stack; here it stops a few deep.
class InputMethodLikeIbus : public QObject {
 public:
  InputMethodLikeIbus() { qApp->installEventFilter(this); }
  ~InputMethodLikeIbus() override { qApp->removeEventFilter(this); }
  void Compose(const QString& text) {
    composition_ = text;
    QInputMethodEvent e(text, {});
    if (QObject* to = QGuiApplication::focusObject()) QCoreApplication::sendEvent(to, &e);
  }
  void Commit(const QString& text) {
    if (QObject* to = QGuiApplication::focusObject()) Deliver(to, text);
    composition_.clear();
  }
  int nested = 0;  // commits delivered inside the delivery of another

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::FocusAboutToChange && !composition_.isEmpty() && o->isWidgetType() &&
        static_cast<QWidget*>(o)->testAttribute(Qt::WA_InputMethodEnabled)) {
      if (depth_ < 4) Deliver(o, composition_);
      composition_.clear();
    }
    return false;
  }

 private:
  void Deliver(QObject* to, const QString& text) {
    if (depth_ > 0) ++nested;
    ++depth_;
    QInputMethodEvent e;
    e.setCommitString(text);
    QCoreApplication::sendEvent(to, &e);
    --depth_;
  }
  QString composition_;
  int depth_ = 0;
};

struct ImeStep {
  enum Kind { Compose, Commit, Key } kind;
  const char* text;  // UTF-8; a Key of "\n" is Enter
};

struct ImeRow {
  const char* name;
  int command;
  int clicks;
  std::vector<ImeStep> steps;  // all before the event loop runs again
  const char* box;             // the input box's text then, UTF-8
  const char* element;         // the text element after Enter, UTF-8; nullptr: none asked
};
void PrintTo(const ImeRow& row, std::ostream* os) { *os << row.name; }

class CommittedInTheDrawingWindow : public TypedKeys, public testing::WithParamInterface<ImeRow> {};

TEST_P(CommittedInTheDrawingWindow, ReachesTheInputBoxOnceWhole) {
  const ImeRow& row = GetParam();
  PressCommand(row.command);
  for (int i = 0; i < row.clicks; ++i) ClickDrawing(i);
  ASSERT_TRUE(jv_test::WaitForFocus(DrawForm));
  InputMethodLikeIbus ime;
  bool entered = false;
  for (const ImeStep& step : row.steps) {
    const QString text = QString::fromUtf8(step.text);
    if (step.kind == ImeStep::Compose) ime.Compose(text);
    if (step.kind == ImeStep::Commit) ime.Commit(text);
    if (step.kind == ImeStep::Key) {
      // To the widget the focus is on when the key comes, as the window
      // system's keys are.
      const bool enter = text == QStringLiteral("\n");
      entered = entered || enter;
      QKeyEvent e(QEvent::KeyPress, enter ? int(Qt::Key_Return) : int(text.at(0).toUpper().unicode()), Qt::NoModifier,
                  enter ? QStringLiteral("\r") : text);
      QApplication::sendEvent(QApplication::focusWidget(), &e);
    }
  }
  QApplication::processEvents();
  EXPECT_EQ(ime.nested, 0) << "a commit was typed inside the typing of another";
  if (!entered) {
    EXPECT_EQ(main_->InputComboBox->currentText(), QString::fromUtf8(row.box));
    EXPECT_TRUE(jv_test::WaitForFocus(main_->InputComboBox));
    if (row.element) EXPECT_EQ(TypeThroughTheEventLoop(QStringLiteral("\n"), nullptr), 0);
  }
  if (!row.element) return;
  ASSERT_EQ(D().Elements.size(), 1u);
  EXPECT_EQ(jv::GetElementString(D(), D().Elements[0].Text1), Cp932(row.element));
}

INSTANTIATE_TEST_SUITE_P(
    InputMethod, CommittedInTheDrawingWindow,
    testing::Values(
        // "buhin" Space Return with anthy: the conversion is committed whole
        ImeRow{"converted_word", 6000, 1,
               {{ImeStep::Compose, "\xE3\x81\xB6\xE3\x81\xB2\xE3\x82\x93"},
                {ImeStep::Compose, "\xE9\x83\xA8\xE5\x93\x81"},
                {ImeStep::Commit, "\xE9\x83\xA8\xE5\x93\x81"}},
               "\xE9\x83\xA8\xE5\x93\x81", "\xE9\x83\xA8\xE5\x93\x81"},
        // "10" Return at the line's first point: full-width digits
        ImeRow{"full_width_digits", 2000, 0,
               {{ImeStep::Compose, "\xEF\xBC\x91\xEF\xBC\x90"}, {ImeStep::Commit, "\xEF\xBC\x91\xEF\xBC\x90"}},
               "\xEF\xBC\x91\xEF\xBC\x90", nullptr},
        // a composition begun before the box took the first key: it is
        // committed as the focus moves, and follows that key
        ImeRow{"composition_at_the_hand_over", 6000, 1,
               {{ImeStep::Key, "M"}, {ImeStep::Compose, "\xE3\x81\xB6"}}, "M\xE3\x81\xB6", "M\xE3\x81\xB6"},
        // keys faster than the event loop: Enter is the box's, after the text
        ImeRow{"keys_before_the_box_has_the_focus", 6000, 1,
               {{ImeStep::Key, "M"}, {ImeStep::Key, "6"}, {ImeStep::Key, "\n"}}, "", "M6"}),
    [](const auto& i) { return std::string(i.param.name); });

// ---- a key or word the step cannot take ------------------------------------

// Said once, with the step's own text, whether it was typed or an input
// method committed it, in the drawing window or the input box: a pick says
// that it takes picks, a yes or no how to answer it. The input box answers
// no yes or no; the drawing window's y and n do.
struct NotTakenRow {
  const char* name;
  int command;
  bool inBox;                  // into the input box, else into the drawing window
  std::vector<ImeStep> steps;  // Compose is not used; a Key of "\n" is Enter
  std::vector<const char*> said;  // the text ids' notes, each with what was typed (UTF-8)
  std::vector<int> ids;
};
void PrintTo(const NotTakenRow& row, std::ostream* os) { *os << row.name; }

class NotTakenAtTheStep : public TypedKeys, public testing::WithParamInterface<NotTakenRow> {};

TEST_P(NotTakenAtTheStep, IsSaidOnceWithTheStepsOwnText) {
  const NotTakenRow& row = GetParam();
  PressCommand(row.command);
  if (row.inBox) ClickInputBox();
  ASSERT_TRUE(jv_test::WaitForFocus(row.inBox ? static_cast<QWidget*>(main_->InputComboBox) : DrawForm));
  InputMethodLikeIbus ime;
  for (const ImeStep& step : row.steps) {
    if (step.kind == ImeStep::Commit) ime.Commit(QString::fromUtf8(step.text));
    if (step.kind == ImeStep::Key)
      EXPECT_EQ(TypeThroughTheEventLoop(QString::fromUtf8(step.text), nullptr), 0) << "a box came up while typing";
    QApplication::processEvents();
  }
  std::vector<std::string> notes;
  for (size_t i = 0; i < row.said.size(); ++i) notes.push_back(Said(row.ids[i], " '" + Cp932(row.said[i]) + "'"));
  EXPECT_EQ(real_.notes, notes);
  EXPECT_TRUE(D().Elements.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Refused, NotTakenAtTheStep,
    testing::Values(
        // the dimension's first step takes a pick alone: half-width digits
        // typed were dropped without a word, each is said as the commit is
        NotTakenRow{"digits_typed_at_a_dimensions_pick", 5000, false, {{ImeStep::Key, "12"}}, {"1", "2"},
                    {0x040F, 0x040F}},
        NotTakenRow{"digits_committed_at_a_dimensions_pick", 5000, false,
                    {{ImeStep::Commit, "\xEF\xBC\x91\xEF\xBC\x92"}}, {"\xEF\xBC\x91\xEF\xBC\x92"}, {0x040F}},
        // the deletion of duplicates asks yes or no
        NotTakenRow{"letter_typed_at_a_yes_no", 9060, false, {{ImeStep::Key, "x"}}, {"x"}, {0x0411}},
        NotTakenRow{"letter_committed_at_a_yes_no", 9060, false, {{ImeStep::Commit, "\xEF\xBD\x98"}},
                    {"\xEF\xBD\x98"}, {0x0411}},
        // y entered in the box was said as at a pick
        NotTakenRow{"y_entered_in_the_box_at_a_yes_no", 9060, true, {{ImeStep::Key, "y\n"}}, {"y"}, {0x0411}},
        NotTakenRow{"y_committed_in_the_box_at_a_yes_no", 9060, true,
                    {{ImeStep::Commit, "\xEF\xBD\x99"}, {ImeStep::Key, "\n"}}, {"\xEF\xBD\x99"}, {0x0411}},
        NotTakenRow{"digits_entered_in_the_box_at_a_dimensions_pick", 5000, true, {{ImeStep::Key, "12\n"}},
                    {"12"}, {0x040F}},
        // an answer is taken, not said: n in the drawing window ends the question
        NotTakenRow{"n_typed_at_a_yes_no_answers", 9060, false, {{ImeStep::Key, "n"}}, {}, {}}),
    [](const auto& i) { return std::string(i.param.name); });

// ---- the drawing window: the word being composed ---------------------------

// What the box shows of a composition: the word the last input-method event
// it got holds.
class CompositionShown : public QObject {
 public:
  explicit CompositionShown(QObject* box) { box->installEventFilter(this); }
  QString word;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::InputMethod) word = static_cast<QInputMethodEvent*>(e)->preeditString();
    return false;
  }
};

struct ComposeRow {
  const char* name;
  int command;
  int clicks;
  const char* held;                // the box's text before, UTF-8
  std::vector<const char*> words;  // the composition as it grows, UTF-8
  const char* committed;           // UTF-8
  bool inBox;                      // the step takes what is typed: the word shows in the box
  const char* box;                 // the box's text after the commit, UTF-8
};
void PrintTo(const ComposeRow& row, std::ostream* os) { *os << row.name; }

class ComposedInTheDrawingWindow : public TypedKeys, public testing::WithParamInterface<ComposeRow> {
 protected:
  QLineEdit* Box() { return main_->InputComboBox->lineEdit(); }
  // Where an input method opens its choices: the caret the focus object
  // gives, on the screen, as ibus asks for it.
  QRect ChoicesAt() {
    const QRect r = QGuiApplication::inputMethod()->cursorRectangle().toRect();
    return QRect(DrawForm->window()->windowHandle()->mapToGlobal(r.topLeft()), r.size());
  }
  QRect BoxCaret() {
    const QRect r = Box()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    return QRect(Box()->mapToGlobal(r.topLeft()), r.size());
  }
};

TEST_P(ComposedInTheDrawingWindow, ShowsInTheBoxWithTheChoicesAtItsCaret) {
  const ComposeRow& row = GetParam();
  PressCommand(row.command);
  for (int i = 0; i < row.clicks; ++i) ClickDrawing(i);
  ASSERT_TRUE(jv_test::WaitForFocus(DrawForm));
  main_->InputComboBox->setEditText(QString::fromUtf8(row.held));
  CompositionShown shown(Box());
  InputMethodLikeIbus ime;
  for (const char* word : row.words) {
    ime.Compose(QString::fromUtf8(word));
    EXPECT_EQ(shown.word, row.inBox ? QString::fromUtf8(word) : QString()) << word;
    if (!row.inBox) continue;
    // The first character typed in the drawing window replaces what the
    // box holds: the word does so as it begins.
    EXPECT_EQ(Box()->text(), QString()) << word;
    EXPECT_EQ(ChoicesAt(), BoxCaret()) << word;
  }
  EXPECT_EQ(QApplication::focusWidget(), DrawForm) << "the drawing window keeps the focus while composing";
  ime.Commit(QString::fromUtf8(row.committed));
  QApplication::processEvents();
  EXPECT_EQ(shown.word, QString());
  EXPECT_EQ(main_->InputComboBox->currentText(), QString::fromUtf8(row.box));
  EXPECT_EQ(ime.nested, 0);
}

INSTANTIATE_TEST_SUITE_P(
    InputMethod, ComposedInTheDrawingWindow,
    testing::Values(
        // "buhin", Space: the word as typed, then as converted
        ComposeRow{"note_text", 6000, 1, "",
                   {"\xE3\x81\xB6", "\xE3\x81\xB6\xE3\x81\xB2\xE3\x82\x93", "\xE9\x83\xA8\xE5\x93\x81"},
                   "\xE9\x83\xA8\xE5\x93\x81", true, "\xE9\x83\xA8\xE5\x93\x81"},
        // full-width digits for the line's second end
        ComposeRow{"line_end", 2000, 1, "", {"\xEF\xBC\x91", "\xEF\xBC\x91\xEF\xBC\x90"},
                   "\xEF\xBC\x91\xEF\xBC\x90", true, "\xEF\xBC\x91\xEF\xBC\x90"},
        // a text left in the box from before gives way to the word
        ComposeRow{"over_what_the_box_held", 6000, 1, "abc", {"\xE3\x81\xB6"}, "\xE3\x81\xB6", true,
                   "\xE3\x81\xB6"},
        // the delete's pick takes nothing typed: the box shows the word all
        // the same, and the commit is said as not asked for
        ComposeRow{"step_taking_nothing_typed", 7070, 0, "", {"\xE3\x81\xB6"}, "\xE3\x81\xB6", true, ""},
        // a yes-or-no step (the deletion of duplicates) shows it too
        ComposeRow{"yes_no_step", 9060, 0, "", {"\xE3\x81\xB6"}, "\xE3\x81\xB6", true, ""}),
    [](const auto& i) { return std::string(i.param.name); });

// A word the user leaves unconverted to pick with the mouse belonged to the
// step it was typed at: it leaves the box, and the input method is told to
// drop it, so that it never turns up in the box of the step after.
TEST_F(TypedKeys, WordLeftBehindAtAPickLeavesTheBox) {
  PressCommand(2000);
  ClickDrawing(0);
  ASSERT_TRUE(jv_test::WaitForFocus(DrawForm));
  QLineEdit* box = main_->InputComboBox->lineEdit();
  CompositionShown shown(box);
  InputMethodLikeIbus ime;
  ime.Compose(QString::fromUtf8("\xE3\x81\xB6\xE3\x81\xB2\xE3\x82\x93"));
  ASSERT_EQ(shown.word, QString::fromUtf8("\xE3\x81\xB6\xE3\x81\xB2\xE3\x82\x93"));
  ClickDrawing(1);
  ASSERT_EQ(D().Elements.size(), 1u) << "the pick ends the line";
  EXPECT_EQ(shown.word, QString());
  EXPECT_EQ(box->text(), QString());
  EXPECT_EQ(QApplication::focusWidget(), DrawForm);
}

// A refusal said in the status bar gives way to the step's prompt once a
// value is taken: it stayed there alone, in place of the next prompt.
TEST_F(TypedKeys, PromptFollowsATakenValueAfterARefusal) {
  PressCommand(2000);
  ASSERT_TRUE(jv_test::WaitForFocus(DrawForm));
  // The pane's hint names the prompt's text.
  const QString firstPrompt = main_->MessageStat->toolTip();
  EXPECT_EQ(TypeThroughTheEventLoop(QStringLiteral("x\n"), nullptr), 0);
  ASSERT_EQ(real_.notes, std::vector<std::string>{Said(0x040A, " 'x'")});
  EXPECT_FALSE(main_->statusBar()->currentMessage().isEmpty());
  EXPECT_EQ(TypeThroughTheEventLoop(QStringLiteral(" 10,10\n"), nullptr), 0);
  EXPECT_EQ(real_.notes.size(), 1u) << "a blank before the point is taken";
  EXPECT_EQ(main_->statusBar()->currentMessage(), QString());
  EXPECT_TRUE(main_->MessageStat->isVisible());
  EXPECT_NE(main_->MessageStat->toolTip(), firstPrompt) << "the line's second point is asked";
}

// ---- the dialogs' buttons -------------------------------------------------

// OK, Cancel and Close of the program's own dialogs (the dimension edit,
// the NC insert text, the trace, the about box, the machining settings)
// read in the language in use, as Qt's boxes do.
TEST_F(TypedKeys, ButtonsOfTheDialogsReadInTheLanguageInUse) {
  const QString cancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
  if (cancel == QStringLiteral("Cancel")) GTEST_SKIP() << "Qt's Japanese words (qtbase_ja.qm) are not installed";
  TDimEditDlg dim;
  TInsertNcForm insert(main_);
  TTraceDlg trace;
  EXPECT_EQ(dim.CancelBtn->text(), cancel);
  EXPECT_EQ(insert.Button1->text(), cancel);
  EXPECT_EQ(trace.CloseButton->text(), QCoreApplication::translate("QPlatformTheme", "Close"));
  EXPECT_NE(trace.CloseButton->text(), QStringLiteral("Close"));
  // No button of these windows keeps the English words. The find and
  // replace boxes the main window owns are windows of their own: they
  // speak the system's language.
  std::vector<QWidget*> windows{&dim, &insert, &trace, about_, main_, config_};
  for (QWidget* w : windows)
    for (const QPushButton* b : w->findChildren<QPushButton*>()) {
      if (b->window() != w) continue;
      for (const char* english : {"OK", "Cancel", "Close"})
        if (english != QCoreApplication::translate("QPlatformTheme", english))
          EXPECT_NE(b->text(), QString::fromLatin1(english)) << b->objectName().toStdString();
    }
}

}  // namespace typed_keys
