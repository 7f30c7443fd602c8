// What comes into the program's text editors from outside. A paste of
// nothing (Ctrl+V or Shift+Insert with no program owning the clipboard, as
// on any X11 desktop without a clipboard manager, the NC editor's popup
// Paste, a drop of empty data) ended the program with a segmentation fault
// inside Qt's text control, the drawing and the NC program lost: it pastes
// nothing, in every editor. Files dropped or pasted onto the NC editor
// became file:// lines of the program: one opens as NC ▸ Open opens it;
// others are refused, saying so. Control characters pasted from a terminal
// or a PDF went raw into the NC file: they become "?", counted and said as
// characters Shift-JIS lacks are.
//
// The keys come through the event loop to whatever has the focus. An X11
// clipboard nobody owns gives mime data of no format at all; the test sets
// that on the clipboard. The paste of nothing runs under a virtual X server
// as well (the middle button's selection is X11's alone).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextEdit>
#include <QUrl>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/settings/config_dlg.h"
#include "cam/ncview/insert_nc_form.h"
#include "keys_through_event_loop.h"
#include "main_window_fixture.h"
#include "window_waits.h"
#include "platform/ui/cp932_plain_text.h"
#include "platform/ui/plain_text_edit.h"

namespace editor_paste_drop {
namespace {

using typing_test::Key;
using typing_test::PressThroughTheEventLoop;

// Shows the tab pages the widget lies on, as clicks on their tabs do.
void ShowPagesOf(QWidget* widget) {
  for (QWidget* page = widget; page && page->parentWidget(); page = page->parentWidget()) {
    auto* tabs = qobject_cast<QTabWidget*>(page->parentWidget()->parentWidget());
    if (tabs && tabs->indexOf(page) >= 0) tabs->setCurrentWidget(page);
  }
}

std::vector<std::string> LinesOf(const QPlainTextEdit& edit) {
  std::vector<std::string> lines;
  for (QTextBlock b = edit.document()->begin(); b.isValid(); b = b.next()) lines.push_back(b.text().toStdString());
  return lines;
}

// What an X11 clipboard nobody owns gives; the selection too, where the
// window system has one.
void ClipboardOfNothing() {
  QClipboard* clipboard = QApplication::clipboard();
  clipboard->setMimeData(new QMimeData);
  if (clipboard->supportsSelection()) clipboard->setMimeData(new QMimeData, QClipboard::Selection);
}

void MiddleClick(QWidget* viewport) {
  const QPointF at(5, 5);
  for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent e(type, at, viewport->mapToGlobal(at), Qt::MiddleButton,
                  type == QEvent::MouseButtonPress ? Qt::MiddleButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &e);
  }
}

// Dragged over the editor and dropped; whether the editor took the drag.
bool Drop(QPlainTextEdit* edit, const QMimeData& data) {
  QWidget* viewport = edit->viewport();
  const QPointF at(5, 5);
  QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &enter);
  if (!enter.isAccepted()) return false;
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &drop);
  return true;
}

class EditorInput : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    WriteTestLanguage("(B30B)TB30B \r\n(0420)T0420\r\n(0421)T0421\r\n");
    CreateForms();
    ASSERT_TRUE(jv_test::ShowActive(main_)) << "the main window never became active";
  }
  // The editor shown and holding the focus, with one line in it.
  void Reach(QPlainTextEdit* editor) {
    ShowPagesOf(editor);
    // Shown first: a window fills its fields as it shows.
    EXPECT_TRUE(jv_test::ShowActive(editor)) << "the editor's window never became active";
    editor->setPlainText(QStringLiteral("G01X1."));
    editor->moveCursor(QTextCursor::End);
    EXPECT_TRUE(jv_test::Focus(editor)) << "the editor never got the focus";
  }
  void Press(int key, Qt::KeyboardModifiers modifiers, const QString& text = QString()) {
    QWidget* window = QApplication::focusWidget() ? QApplication::focusWidget()->window() : nullptr;
    PressThroughTheEventLoop({Key{key, modifiers, text}}, window && window->isModal() ? window : nullptr);
  }
  void PasteKey() { Press(Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16")); }
};

// ---- a paste of nothing, in every editor ---------------------------------------

struct EditorRow {
  const char* name;
  std::function<QPlainTextEdit*(TMainForm&, TConfigDlg&)> editor;
};
void PrintTo(const EditorRow& r, std::ostream* os) { *os << r.name; }

const EditorRow kEditors[] = {
    {"nc_editor", [](TMainForm& m, TConfigDlg&) { return m.SynEdit; }},
    {"header_list", [](TMainForm& m, TConfigDlg&) { return m.Header; }},
    {"tool_header_list", [](TMainForm& m, TConfigDlg&) { return m.ToolHeader; }},
    {"tool_footer_list", [](TMainForm& m, TConfigDlg&) { return m.ToolFooter; }},
    {"footer_list", [](TMainForm& m, TConfigDlg&) { return m.Footer; }},
    {"quick_texts", [](TMainForm&, TConfigDlg& c) { return c.QuickText; }},
    {"insert_text_box",
     [](TMainForm& m, TConfigDlg&) {
       if (!InsertNcForm) new TInsertNcForm(&m);
       return static_cast<QPlainTextEdit*>(InsertNcForm->CodeEdit);
     }},
};

class PasteOfNothing : public EditorInput, public testing::WithParamInterface<EditorRow> {};

TEST_P(PasteOfNothing, PastesNothingAndTheProgramGoesOn) {
  QPlainTextEdit* editor = GetParam().editor(*main_, *config_);
  Reach(editor);
  ASSERT_EQ(QApplication::focusWidget(), editor);
  ClipboardOfNothing();
  PasteKey();
  Press(Qt::Key_Insert, Qt::ShiftModifier);
  // The selection's paste (X11; a window system without one pastes nothing
  // by itself).
  MiddleClick(editor->viewport());
  QMimeData nothing;
  Drop(editor, nothing);
  EXPECT_EQ(LinesOf(*editor), std::vector<std::string>{"G01X1."});
  // Something on the clipboard again: the same keys paste it.
  QApplication::clipboard()->setText(QStringLiteral("Y2."));
  ASSERT_TRUE(jv_test::Focus(editor));
  editor->moveCursor(QTextCursor::End);  // the middle button put the caret where it was pressed
  PasteKey();
  EXPECT_EQ(LinesOf(*editor), std::vector<std::string>{"G01X1.Y2."});
}

INSTANTIATE_TEST_SUITE_P(Editors, PasteOfNothing, testing::ValuesIn(kEditors),
                         [](const auto& i) { return std::string(i.param.name); });

// The NC editor's popup menu pastes through its own item.
TEST_F(EditorInput, PopupPasteOfNothingPastesNothing) {
  Reach(main_->SynEdit);
  ClipboardOfNothing();
  main_->findChild<QAction*>(QStringLiteral("EditPasteItem"))->trigger();
  EXPECT_EQ(LinesOf(*main_->SynEdit), std::vector<std::string>{"G01X1."});
}

// One rule for every editor the program makes: each that can be typed into
// is the program's own, which holds the rule.
TEST_F(EditorInput, EveryEditableTextEditorHoldsTheRule) {
  if (!InsertNcForm) new TInsertNcForm(main_);
  int editors = 0;
  for (QWidget* w : QApplication::allWidgets()) {
    const bool readOnly = qobject_cast<QPlainTextEdit*>(w)  ? static_cast<QPlainTextEdit*>(w)->isReadOnly()
                          : qobject_cast<QTextEdit*>(w) ? static_cast<QTextEdit*>(w)->isReadOnly()
                                                        : true;
    if (readOnly) continue;
    ++editors;
    EXPECT_NE(dynamic_cast<jv::PlainTextEdit*>(w), nullptr) << w->objectName().toStdString();
  }
  EXPECT_GE(editors, 7);
}

// ---- files brought to the NC editor ------------------------------------------

QMimeData* FilesData(const std::vector<QUrl>& urls) {
  auto* data = new QMimeData;
  data->setUrls(QList<QUrl>(urls.begin(), urls.end()));
  // File managers give the names as text as well.
  QString text;
  for (const QUrl& u : urls) text += u.toString() + QLatin1Char('\n');
  data->setText(text);
  return data;
}

struct FilesRow {
  const char* name;
  bool modified;                     // the program in the editor has unsaved changes
  std::vector<const char*> files;    // dropped, in the test's folder; "http:" a link of the web
  std::vector<jv::MessageResult> answers;
  std::vector<std::string> lines;    // the editor's afterwards
  bool opened;                       // the editor's program is the file's
  std::vector<std::string> notes;
};
void PrintTo(const FilesRow& r, std::ostream* os) { *os << r.name; }

const FilesRow kFilesRows[] = {
    {"one_file_opens", false, {"a.nc"}, {}, {"%", "G00X5.Y6.", "M30"}, true, {}},
    // asked as NC ▸ Open asks
    {"changed_program_dropped", true, {"a.nc"}, {jv::MessageResult::Yes}, {"%", "G00X5.Y6.", "M30"}, true, {}},
    {"changed_program_kept", true, {"a.nc"}, {jv::MessageResult::No}, {"G01X1."}, false, {}},
    {"two_files_refused", false, {"a.nc", "b.nc"}, {}, {"G01X1."}, false, {"T0421"}},
    {"file_and_web_link_refused", false, {"a.nc", "http:"}, {}, {"G01X1."}, false, {"T0421"}},
};

class FilesBrought : public EditorInput, public testing::WithParamInterface<FilesRow> {
 protected:
  std::vector<QUrl> Urls() const {
    std::vector<QUrl> urls;
    for (const char* f : GetParam().files)
      urls.push_back(std::string(f) == "http:" ? QUrl(QStringLiteral("http://example.invalid/a.nc"))
                                               : QUrl::fromLocalFile(QString::fromStdString((folder_ / f).string())));
    return urls;
  }
  void Prepare() {
    const FilesRow& r = GetParam();
    WriteFile("a.nc", "%\r\nG00X5.Y6.\r\nM30\r\n");
    WriteFile("b.nc", "%\r\nM30\r\n");
    Reach(main_->SynEdit);
    main_->SynEdit->document()->setModified(r.modified);
    ui_.answers.assign(r.answers.begin(), r.answers.end());
  }
  void Check() {
    const FilesRow& r = GetParam();
    QApplication::processEvents();  // the files are taken once the drop is over
    EXPECT_EQ(LinesOf(*main_->SynEdit), r.lines);
    EXPECT_EQ(main_->NcFileName == (folder_ / "a.nc").string(), r.opened) << main_->NcFileName;
    EXPECT_EQ(ui_.messages.size(), r.answers.size());
    EXPECT_EQ(ui_.notes, r.notes);
    EXPECT_TRUE(ui_.answers.empty());
  }
};

TEST_P(FilesBrought, ByADrop) {
  Prepare();
  std::unique_ptr<QMimeData> data(FilesData(Urls()));
  EXPECT_TRUE(Drop(main_->SynEdit, *data));
  Check();
}

TEST_P(FilesBrought, ByAPasteAfterAFileManagersCopy) {
  Prepare();
  QApplication::clipboard()->setMimeData(FilesData(Urls()));
  PasteKey();
  Check();
}

INSTANTIATE_TEST_SUITE_P(NcEditor, FilesBrought, testing::ValuesIn(kFilesRows),
                         [](const auto& i) { return std::string(i.param.name); });

// The NC text lists take no files: a paste of copied files says so. (A drag
// passes them by to the window, which opens drawings dropped on it.)
TEST_F(EditorInput, TextListRefusesAPasteOfFiles) {
  WriteFile("a.nc", "%\r\n");
  Reach(main_->Header);
  QApplication::clipboard()->setMimeData(
      FilesData({QUrl::fromLocalFile(QString::fromStdString((folder_ / "a.nc").string()))}));
  PasteKey();
  EXPECT_EQ(LinesOf(*main_->Header), std::vector<std::string>{"G01X1."});
  EXPECT_EQ(ui_.notes, std::vector<std::string>{"T0420"});
}

// ---- control characters -------------------------------------------------------

struct ControlRow {
  const char* name;
  std::function<QPlainTextEdit*(TMainForm&, TConfigDlg&)> editor;
  const char* pasted;  // UTF-8
  std::vector<std::string> lines;
  std::vector<std::string> notes;
};
void PrintTo(const ControlRow& r, std::ostream* os) { *os << r.name; }

const ControlRow kControlRows[] = {
    // a terminal's colour codes and a PDF's form feed; the tab stays
    {"terminal_colours", [](TMainForm& m, TConfigDlg&) { return m.SynEdit; },
     "Y2.\x1b[0m\tF100\x0c\nM30", {"G01X1.Y2.?[0m\tF100?", "M30"}, {"TB30B 2"}},
    // with a character Shift-JIS lacks: counted together
    {"with_a_lacking_character", [](TMainForm& m, TConfigDlg&) { return m.SynEdit; },
     "(\xC3\x98" "6)\x07", {"G01X1.(?6)?"}, {"TB30B 2"}},
    {"windows_line_ends", [](TMainForm& m, TConfigDlg&) { return m.SynEdit; }, "\r\nM30\r\n", {"G01X1.", "M30", ""}, {}},
    {"header_list", [](TMainForm& m, TConfigDlg&) { return m.Header; }, "\x1b" "G90", {"G01X1.?G90"}, {"TB30B 1"}},
};

class ControlCharacters : public EditorInput, public testing::WithParamInterface<ControlRow> {};

TEST_P(ControlCharacters, PastedBecomeQuestionMarksAndAreSaid) {
  const ControlRow& r = GetParam();
  QPlainTextEdit* editor = r.editor(*main_, *config_);
  Reach(editor);
  QApplication::clipboard()->setText(QString::fromUtf8(r.pasted));
  PasteKey();
  EXPECT_EQ(LinesOf(*editor), r.lines);
  EXPECT_EQ(ui_.notes, r.notes);
}

INSTANTIATE_TEST_SUITE_P(Pasted, ControlCharacters, testing::ValuesIn(kControlRows),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace editor_paste_drop
