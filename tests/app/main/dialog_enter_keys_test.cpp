// Enter pressed in a field of a dialog runs the dialog's OK; a value OK
// refuses is said inside the dialog, by the field, and the field keeps it
// chosen to be typed over. A box brought up at Enter took the keys typed
// after it (a blank or Enter closed it) and they were lost.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/controls/dialog_note.h"
#include "app/print/page_dlg.h"
#include "app/text/vector_font_dlg.h"
#include "keys_through_event_loop.h"
#include "main_window_fixture.h"
#include "window_waits.h"

namespace dialog_enter_keys {

using typing_test::TypeThroughTheEventLoop;

struct DialogRow {
  const char* name;
  // The dialog (made here, or one of the fixture's) and the field of it
  // that is typed into.
  std::function<QLineEdit*(TConfigDlg&, std::vector<std::unique_ptr<QWidget>>&)> field;
  const char* refused;  // typed, then Enter
  const char* said;     // the note's start
  const char* after;    // typed after Enter: it lands in the field
};

void PrintTo(const DialogRow& row, std::ostream* os) { *os << row.name; }

template <class Dialog>
Dialog* Owned(std::vector<std::unique_ptr<QWidget>>& owned) {
  auto* dlg = new Dialog;
  owned.emplace_back(dlg);
  return dlg;
}

class EnterInADialog : public typing_test::RealBoxesTest, public testing::WithParamInterface<DialogRow> {
 protected:
  void SetUp() override {
    RealBoxesTest::SetUp();
    Start("(051E)T051E\r\n(054B)T054B\r\n");
  }
};

// Shows the dialog modal, as the program runs it, on the page of the
// field, with the focus in the field, emptied.
void ShowModalAt(QLineEdit* field) {
  for (QWidget* page = field; page->parentWidget(); page = page->parentWidget())
    if (auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget()))
      if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget())) tabs->setCurrentWidget(page);
  QWidget* dialog = field->window();
  dialog->setWindowModality(Qt::ApplicationModal);
  // Shown first: a window fills its fields as it shows.
  EXPECT_TRUE(jv_test::ShowActive(dialog)) << "the dialog never became active";
  field->clear();
  EXPECT_TRUE(jv_test::Focus(field)) << "the field never got the focus";
}

TEST_P(EnterInADialog, SaysTheRefusalInTheDialogAndKeepsTheKeysAfterIt) {
  const DialogRow& row = GetParam();
  std::vector<std::unique_ptr<QWidget>> owned;
  QLineEdit* field = row.field(*config_, owned);
  ShowModalAt(field);
  QWidget* dialog = field->window();
  ASSERT_EQ(QApplication::focusWidget(), field);
  ASSERT_EQ(QApplication::activeModalWidget(), dialog);

  EXPECT_EQ(TypeThroughTheEventLoop(QString::fromUtf8(row.refused) + "\n" + row.after, dialog), 0)
      << "a box came up over the dialog";
  EXPECT_TRUE(dialog->isVisible()) << "the dialog took the refused value";
  EXPECT_EQ(QApplication::focusWidget(), field);
  EXPECT_EQ(field->text(), QString::fromUtf8(row.after)) << "the refused value was chosen, to be typed over";
  ASSERT_EQ(real_.notes.size(), 1u);
  EXPECT_EQ(real_.notes[0].rfind(row.said, 0), 0u) << real_.notes[0];
  const auto* note = dialog->findChild<QLabel*>(QString::fromLatin1(jv::kDialogNoteName));
  ASSERT_NE(note, nullptr) << "said behind the dialog";
  EXPECT_TRUE(note->isVisible());
  EXPECT_TRUE(note->text().startsWith(QString::fromUtf8(row.said)));
  dialog->close();
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, EnterInADialog,
    testing::Values(
        // the frame's place on the page, with a letter in it
        DialogRow{"page_frame_x", [](TConfigDlg&, auto& owned) { return Owned<TPageDlg>(owned)->WakuX; }, "1x",
                  "T051E", "12"},
        // a text of no width
        DialogRow{"vector_font_width",
                  [](TConfigDlg&, auto& owned) { return Owned<TVectorFontDlg>(owned)->WidthEdit; }, "0",
                  "T054B", "40"}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace dialog_enter_keys
