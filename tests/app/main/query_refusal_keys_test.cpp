// A value a query refuses at Enter is refused inside the query: the query
// stays open with the value chosen and the reason by its field, and the
// keys typed after Enter go into it. A box brought up after the query had
// closed took those keys (the next value and its Enter), and the value
// stayed as it was.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/controls/dialog_note.h"
#include "keys_through_event_loop.h"
#include "main_window_fixture.h"
#include "window_waits.h"
#include "platform/ui/error_boxes.h"
#include "platform/ui/tab_strip.h"

namespace query_refusal_keys {

using typing_test::TypeThroughTheEventLoop;

struct QueryRow {
  const char* name;
  std::function<void(TMainForm&)> open;  // brings the query up, modal
  const char* refused;                   // typed, then Enter
  const char* said;                      // the note's start
  const char* after;                     // typed after Enter, then Enter
  std::function<QString(TMainForm&)> shown;  // where the value taken shows
};

void PrintTo(const QueryRow& row, std::ostream* os) { *os << row.name; }

class QueryKeys : public typing_test::RealBoxesTest, public testing::WithParamInterface<QueryRow> {
 protected:
  void SetUp() override {
    RealBoxesTest::SetUp();
    Start("(051E)T051E\r\n(054B)T054B\r\n(0407)T0407\r\n");
  }
};

TEST_P(QueryKeys, RefusesInsideTheQueryAndTakesTheNextValue) {
  const QueryRow& row = GetParam();
  int boxes = -1;
  bool openAfterRefusal = false, focusInField = false;
  QString chosen, note;
  QTimer::singleShot(0, [&] {
    auto* query = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(query, nullptr);
    ASSERT_EQ(query->objectName(), QStringLiteral("InputQueryNear"));
    auto* field = query->findChild<QLineEdit*>(QStringLiteral("ValueEdit"));
    EXPECT_TRUE(jv_test::Focus(field)) << "the query's field never got the focus";
    field->selectAll();
    boxes = TypeThroughTheEventLoop(QString::fromUtf8(row.refused) + "\n", query);
    openAfterRefusal = query->isVisible();
    focusInField = QApplication::focusWidget() == field;
    chosen = field->selectedText();
    if (const auto* label = query->findChild<QLabel*>(QString::fromLatin1(jv::kDialogNoteName)))
      note = label->isVisible() ? label->text() : QString();
    boxes += TypeThroughTheEventLoop(QString::fromUtf8(row.after) + "\n", query);
  });
  row.open(*main_);
  EXPECT_EQ(boxes, 0) << "a box came up over the query";
  EXPECT_TRUE(openAfterRefusal) << "the query closed on the refused value";
  EXPECT_TRUE(focusInField);
  EXPECT_EQ(chosen, QString::fromUtf8(row.refused)) << "the refused value is chosen, to be typed over";
  EXPECT_TRUE(note.startsWith(QString::fromUtf8(row.said))) << note.toStdString();
  ASSERT_EQ(real_.notes.size(), 1u);
  EXPECT_EQ(real_.notes[0].rfind(row.said, 0), 0u) << real_.notes[0];
  EXPECT_EQ(row.shown(*main_), QString::fromUtf8(row.after));
}

// 128 full-width characters, 256 bytes: longer than a drawing keeps of a
// name, and within what the query's field takes.
std::string LongName() {
  std::string name;
  for (int i = 0; i < 128; ++i) name += "\u56f3";
  return name;
}
const std::string kLongName = LongName();

QString TextSize(TMainForm& m) { return m.CommandButton(QStringLiteral("TextSizeButton"))->text(); }

INSTANTIATE_TEST_SUITE_P(
    Queries, QueryKeys,
    testing::Values(
        // a comma for the point, then the size meant
        QueryRow{"text_size_comma", [](TMainForm& m) { m.CommandButton(QStringLiteral("TextSizeButton"))->click(); },
                 "3,5", "T051E", "3.5", TextSize},
        // a size of nothing
        QueryRow{"text_size_zero", [](TMainForm& m) { m.CommandButton(QStringLiteral("TextSizeButton"))->click(); },
                 "0", "T054B", "2.5", TextSize},
        QueryRow{"grid_pitch_zero", [](TMainForm& m) { m.GridStatClick(); }, "0", "T054B", "2.5",
                 [](TMainForm& m) { return m.GridStat->text().mid(2); }},
        // a layer name longer than a drawing keeps
        QueryRow{"layer_name_too_long", [](TMainForm& m) { m.LayerAddItemClick(); }, kLongName.c_str(),
                 "T0407", "Walls", [](TMainForm& m) { return m.LayerTabBar->tabText(m.LayerTabBar->currentIndex()); }}),
    [](const auto& i) { return std::string(i.param.name); });

// The file dialog of every road: a name its check refuses at Enter keeps
// the dialog open, the reason inside it, and the name typed next is the
// one chosen.
class FileDialogKeys : public typing_test::RealBoxesTest {};

TEST_F(FileDialogKeys, RefusesANameInsideTheDialogAndTakesTheNext) {
  Start("(051E)T051E\r\n");
  jv::FileDialogRequest request;
  request.folder = Folder();
  request.defaultSuffix = "jvs";
  std::vector<std::string> asked;
  request.takes = [&asked](const std::string& path) {
    asked.push_back(path);
    if (path.ends_with("/bad.jvs")) jv::ShowErrorText(0x51E);
    return !path.ends_with("/bad.jvs");
  };
  int boxes = -1;
  bool openAfterRefusal = false;
  QString note;
  QTimer::singleShot(0, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(jv_test::Focus(field)) << "the dialog's field never got the focus";
    boxes = TypeThroughTheEventLoop(QStringLiteral("bad\n"), dialog);
    openAfterRefusal = dialog->isVisible();
    if (const auto* label = dialog->findChild<QLabel*>(QString::fromLatin1(jv::kDialogNoteName)))
      note = label->isVisible() ? label->text() : QString();
    // The refused name is chosen: the next name types over it.
    boxes += TypeThroughTheEventLoop(QStringLiteral("good\n"), dialog);
  });
  const std::optional<std::string> chosen = real_.SaveFileName(request);
  EXPECT_EQ(boxes, 0) << "a box came up over the dialog";
  EXPECT_TRUE(openAfterRefusal);
  EXPECT_TRUE(note.startsWith(QStringLiteral("T051E"))) << note.toStdString();
  EXPECT_EQ(real_.notes, std::vector<std::string>{"T051E"});
  EXPECT_EQ(asked, (std::vector<std::string>{Folder() + "bad.jvs", Folder() + "good.jvs"}));
  EXPECT_EQ(chosen, Folder() + "good.jvs");
}

}  // namespace query_refusal_keys
