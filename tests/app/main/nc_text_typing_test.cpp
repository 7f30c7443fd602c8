// Characters CP932 lacks, typed into the editors of NC text: they become "?"
// as they are typed and the status bar says so, while the keys after them
// go on into the editor. The keys come through the event loop to whatever
// has the focus, as a keyboard's do, and the program's boxes are the real
// ones: a box that came up would take the keys typed after it, and close
// on Enter.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextBlock>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/controls/dialog_note.h"
#include "cam/ncview/insert_nc_form.h"
#include "keys_through_event_loop.h"
#include "main_window_fixture.h"
#include "window_waits.h"
#include "noted_ui.h"
#include "platform/text/cp932_qt.h"
#include "platform/text/language_texts.h"
#include "platform/ui/cp932_plain_text.h"
#include "required_inputs.h"
#include "tests/tools/rs274_reader.h"

namespace {

using typing_test::TypeThroughTheEventLoop;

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

class NcTextTyping : public typing_test::RealBoxesTest {
 protected:
  void SetUp() override {
    RealBoxesTest::SetUp();
    Start("(B30B)T0B30B \r\n");
  }
  // The editor shown, holding the focus, empty.
  void Reach(QPlainTextEdit* editor) {
    ShowPagesOf(editor);
    // Shown first: a window fills its fields as it shows.
    EXPECT_TRUE(jv_test::ShowActive(editor)) << "the editor's window never became active";
    editor->clear();
    EXPECT_TRUE(jv_test::Focus(editor)) << "the editor never got the focus";
  }
  std::string Said() const { return TMainForm::TextById(jv::kNcTextReplacedText) + "1"; }
};

struct TypedRow {
  const char* name;
  std::function<QPlainTextEdit*(TMainForm&)> editor;
  const char* typed;  // UTF-8; "\n" is Enter
  std::vector<std::string> lines;
  size_t notes;       // one per key that made "?"
};

void PrintTo(const TypedRow& row, std::ostream* os) { *os << row.name; }

class NcTextTypedInto : public NcTextTyping, public testing::WithParamInterface<TypedRow> {};

TEST_P(NcTextTypedInto, KeysAfterAQuestionMarkGoOnIntoTheEditor) {
  const TypedRow& row = GetParam();
  QPlainTextEdit* editor = row.editor(*main_);
  Reach(editor);
  ASSERT_EQ(QApplication::focusWidget(), editor);
  QWidget* own = editor->window()->isModal() ? editor->window() : nullptr;
  EXPECT_EQ(TypeThroughTheEventLoop(QString::fromUtf8(row.typed), own), 0) << "a box came up while typing";
  EXPECT_EQ(LinesOf(*editor), row.lines);
  EXPECT_EQ(real_.notes, std::vector<std::string>(row.notes, Said()));
  // Said where the user looks: in the box typed into, else the status bar.
  const QString said = jv::QStringFromCp932(Said());
  if (own) {
    const auto* note = own->findChild<QLabel*>(QString::fromLatin1(jv::kDialogNoteName));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text(), said);
  } else {
    EXPECT_EQ(main_->statusBar()->currentMessage(), said);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Editors, NcTextTypedInto,
    testing::Values(
        // Ø closed no comment: the move on the next line stays a move
        TypedRow{"nc_editor", [](TMainForm& m) { return m.SynEdit; }, "G01Z-2.F100 (\xC3\x98" "6)\nG01X20.Y10.",
                 {"G01Z-2.F100 (?6)", "G01X20.Y10."}, 1},
        // a header line goes into every program made
        TypedRow{"header_list", [](TMainForm& m) { return m.Header; }, "% (\xC3\x98" "10 \xE2\x80\x93 SUS)\nG90",
                 {"% (?10 ? SUS)", "G90"}, 2},
        TypedRow{"tool_footer_list", [](TMainForm& m) { return m.ToolFooter; }, "M05 (\xE2\x80\x93)\nM09",
                 {"M05 (?)", "M09"}, 1},
        // the insert-text box is modal itself; no other box may come up
        TypedRow{"insert_text_box",
                 [](TMainForm& m) {
                   if (!InsertNcForm) new TInsertNcForm(&m);
                   return static_cast<QPlainTextEdit*>(InsertNcForm->CodeEdit);
                 },
                 "T2 M06 (\xC3\x98" "6)\nM00", {"T2 M06 (?6)", "M00"}, 1}),
    [](const auto& i) { return std::string(i.param.name); });

// What was typed is what the saved program does: rs274 moves down and
// then across, where a comment left open would have swallowed the move.
TEST_F(NcTextTyping, TypedProgramReachesTheMachineAsTyped) {
  Reach(main_->SynEdit);
  ASSERT_EQ(TypeThroughTheEventLoop(QString::fromUtf8("G01Z-2.F100 (\xC3\x98" "6)\nG01X20.Y10."), nullptr), 0);
  // Saved through the recording services, which answer the file dialog.
  realScope_.reset();
  ui_.fileNames.push_back((folder_ / "typed.nc").string());
  main_->NcSaveAsButtonClick();
  EXPECT_EQ(ReadFile("typed.nc"), "G01Z-2.F100 (?6)\r\nG01X20.Y10.\r\n");
  JV_REQUIRE_INPUT(std::filesystem::exists(rs274_reader::kRs274), "LinuxCNC's rs274");
  std::string failure;
  const std::vector<nc_trace::Move> moves =
      rs274_reader::Rs274Moves(jv::SplitLines(ReadFile("typed.nc")), folder_ / "rs274", failure);
  ASSERT_EQ(failure, "");
  ASSERT_EQ(moves.size(), 2u);
  EXPECT_EQ(moves[1].kind, nc_trace::kFeed);
  EXPECT_DOUBLE_EQ(moves[1].x, 20);
  EXPECT_DOUBLE_EQ(moves[1].y, 10);
  EXPECT_DOUBLE_EQ(moves[1].z, -2);
}

}  // namespace
