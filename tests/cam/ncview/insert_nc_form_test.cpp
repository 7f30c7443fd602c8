// The insert-text dialog: its caption, the lines it hands over, its modal
// results, and text typed that the NC program cannot hold.
#include "cam/ncview/insert_nc_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

#include "platform/text/language_texts.h"
#include "platform/ui/recording_ui_services.h"
#include "qt_test_application.h"

namespace {

// `scope_` holds on to `ui_`, so `ui_` is declared first and destroyed last.
class InsertNcFormTest : public testing::Test {
 protected:
  void SetUp() override {
    // Qt needs its application object before the first widget, so this runs before a test body
    // builds its form.
    TestApplication();
    // B130 comes back as the window caption and B30B as the start of the status note; its trailing
    // blank separates the text from the number in "made ? 1".
    jv::ProgramTexts().SetLines({"(B12F)x", "(B130)NC text", "(B30B)made ? "});
  }
  // The texts outlive the fixture, so they are emptied here lest a later test read them.
  void TearDown() override { jv::ProgramTexts().SetLines({}); }
  jv::RecordingUiServices ui_;
  jv::ScopedUi scope_{ui_};
};

TEST_F(InsertNcFormTest, IsTheOneFormWithItsLanguageCaption) {
  TInsertNcForm form;
  EXPECT_EQ(InsertNcForm, &form);
  EXPECT_EQ(form.objectName(), QStringLiteral("InsertNcForm"));
  EXPECT_EQ(form.windowTitle(), QStringLiteral("NC text"));
  EXPECT_EQ(form.Button2->text(), QStringLiteral("OK"));
}

struct LinesCase {
  const char* name;
  QString text;
  std::vector<std::string> lines;
};

// Deriving from the fixture gives each case the same application, texts and recorded messages.
class InsertNcLinesTest : public InsertNcFormTest, public testing::WithParamInterface<LinesCase> {};

TEST_P(InsertNcLinesTest, EveryLineInOrderAsCp932) {
  TInsertNcForm form;
  form.CodeEdit->setPlainText(GetParam().text);
  EXPECT_EQ(form.CodeLines(), GetParam().lines);
}

// A line end separates lines rather than closing them: "M01\n" gives "M01" and "", while an empty
// editor gives no line at all. The two Japanese characters become two bytes each.
const LinesCase kLinesCases[] = {
    {"EmptyEditorHasNoLines", QString(), {}},
    {"OneLine", QStringLiteral("M00"), {"M00"}},
    {"EmptyLinesKept", QStringLiteral("T2 M06\n\nM00"), {"T2 M06", "", "M00"}},
    {"FinalLineEndGivesAnEmptyLine", QStringLiteral("M01\n"), {"M01", ""}},
    {"JapaneseInCp932", QString::fromUtf8("(工具)"), {"(\x8d\x48\x8b\xef)"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, InsertNcLinesTest, testing::ValuesIn(kLinesCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(InsertNcFormTest, ShowModalGivesTheButtonsResults) {
  TInsertNcForm form;
  for (auto [button, expected] : {std::pair{form.Button2, TInsertNcForm::kOk},
                                  std::pair{form.Button1, TInsertNcForm::kCancel}}) {
    // ShowModal returns only once the dialog is closed, so the click is queued first and fires
    // from the dialog's own event loop.
    QTimer::singleShot(0, button, &QPushButton::click);
    EXPECT_EQ(form.ShowModal(), expected);
  }
}

// Typed text the program cannot hold becomes "?" key by key, the status
// bar says so, and OK takes the lines.
TEST_F(InsertNcFormTest, TextTheProgramCannotHoldBecomesAQuestionMarkAsTyped) {
  TInsertNcForm form;
  form.show();
  for (const QString& key : {QStringLiteral("G"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral(" "),
                            QString::fromUtf8("\xF0\x9F\x98\x80")}) {  // an emoji
    // The key code stays 0 because the typed text alone matters. The emoji is two UTF-16 units in
    // one event, yet a single "?" is expected.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, key);
    QApplication::sendEvent(form.CodeEdit, &press);
  }
  EXPECT_EQ(form.CodeEdit->toPlainText(), QStringLiteral("G01 ?"));
  // Five keys leave just one note, since the first four fit the program.
  EXPECT_EQ(ui_.notes, std::vector<std::string>{"made ? 1"});
  EXPECT_TRUE(ui_.messages.empty());
  bool accepted = false;
  QObject::connect(&form, &QDialog::accepted, [&] { accepted = true; });
  form.Button2->click();
  EXPECT_TRUE(accepted);
  EXPECT_EQ(form.CodeLines(), std::vector<std::string>{"G01 ?"});
}

}  // namespace
