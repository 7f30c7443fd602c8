// The TrueType and vector-font text dialogs opened from the main window's
// menu, worked through their own buttons, and their work file pasted.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QInputDevice>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/text/language_texts.h"
#include "app/text/fixture_stroke_font.h"
#include "app/text/tt_text_dlg.h"
#include "app/text/vector_font_dlg.h"
#include "commands/create/command_support.h"
#include "core/files/work_file.h"
#include "import/panel/cad_panel.h"
#include "import/panel/panel_lines.h"
#include "main_window_fixture.h"
#include "platform/text/cp932.h"

namespace {

// Drives the two modal text dialogs and checks their previews, their refusals and the work file
// WORP.DAT that OK writes. SetUp builds the forms on a test language file and makes both dialogs,
// the vector one with the fixture's stroke font. A test hands its steps to Run or Open, which
// trigger the menu item and carry the steps out inside the dialog's own event loop. Afterwards the
// test looks at the dialog's result, at the work file or at the drawing it was pasted into, while
// messages, beeps and notes are gathered in ui_.
class TextDialogsTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // The language file has to be there before CreateForms reads it: a missing one raises a
    // message of its own, and the tests below count messages from zero.
    WriteTestLanguage(
        "(0701)AB\r\n(0712)A\r\n(0714)3.2\r\n(0716)3.2\r\n(0718)0\r\n(071B)0\r\n(071D)3.2\r\n"
        "(0722)32\r\n(0724)0\r\n(0726)180\r\n(0728)T0728 \r\n");
    CreateForms();
    main_->show();
    QApplication::processEvents();
    tt_ = new TTtTextDlg;
    vf_ = new TVectorFontDlg;
    // The dialog gets the address of a member of this fixture. TearDown deletes the dialog while
    // font_ still exists, so the address stays good for the dialog's whole life.
    vf_->SetStrokeFont(&font_);
  }
  void TearDown() override {
    // The dialogs go before the base class takes down the forms and the rest of what it set up, in
    // the reverse of SetUp's order.
    delete tt_;
    delete vf_;
    MainWindowTest::TearDown();
  }

  // Triggers the menu item; `work` works the modal dialog once it is
  // shown. A dialog still open afterwards is cancelled. Whether it was shown.
  bool Open(const char* item, const std::function<void(QDialog*)>& work) {
    bool worked = false;
    // Looks for the modal dialog and, while there is none, posts itself again 5 ms later. The
    // locals it captures by reference stay alive because trigger() below returns only once the
    // dialog has closed.
    std::function<void()> step = [&] {
      auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!d) {
        QTimer::singleShot(5, step);
        return;
      }
      worked = true;
      work(d);
      // A dialog left open would keep trigger() from returning and hang the test. One that its own
      // button has closed is no longer visible, so its Accepted result is not overwritten.
      if (d->isVisible()) d->reject();
    };
    // Has to be posted before trigger(), which blocks in the dialog's event loop; that loop is
    // what runs the timer.
    QTimer::singleShot(0, step);
    main_->findChild<QAction*>(QLatin1String(item))->trigger();
    EXPECT_TRUE(worked) << item;
    return worked;
  }
  // The same for a text dialog; its result.
  int Run(const char* item, const std::function<void(QDialog*)>& work) {
    // -1 differs from both QDialog results, Rejected (0) and Accepted (1), so a dialog that was
    // not shown cannot pass for a cancelled one.
    if (!Open(item, work)) return -1;
    // The first letter tells the dialogs apart: "TTypeItem" reads tt_, and other names read vf_.
    // An item that opens neither of them, such as "AboutItem", has to go through Open.
    return item[0] == 'T' ? tt_->result() : vf_->result();
  }
  std::string WorkFile() { return ReadFile("WORP.DAT"); }
  std::vector<jv::ElementRecord> WorkRecords() { return jv::ReadWorkFile(folder_ / "WORP.DAT").records; }
  // Enters a line in the main window's input box as if Return had been pressed there, without
  // needing the keyboard focus.
  void Type(const QString& text) {
    main_->InputComboBox->setEditText(text);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, 0, 0, 0, QString(), false, 1, &keyboard_);
    // The key goes straight to the main form's event filter. The call is made through QObject,
    // where eventFilter is public, and being virtual it still reaches the form's own override.
    static_cast<QObject*>(main_)->eventFilter(main_->InputComboBox->lineEdit(), &enter);
  }

  jv::StrokeFont font_ = FixtureStrokeFont();
  TTtTextDlg* tt_ = nullptr;
  TVectorFontDlg* vf_ = nullptr;
  QInputDevice keyboard_{QStringLiteral("text keyboard"), 4, QInputDevice::DeviceType::Keyboard};
};

// Reads one coordinate of a raw record by lending its geometry to a drawing element. For a line, 2
// and 3 are the x and y of its end, as the TrueType OK test below shows.
double R(const jv::ElementRecord& rec, int n) {
  jv::tgDrawBase e;
  e.Geometry = rec.geometry;
  return e.R(n);
}

TEST_F(TextDialogsTest, VectorFontOkWritesTheStrokesAndTheBasePointAndPasteFindsThem) {
  EXPECT_EQ(Run("VectorFontItem",
                [&](QDialog*) {
                  vf_->DrawLineButton->click();
                  vf_->OkButton->click();
                }),
            QDialog::Accepted);
  const std::string first = WorkFile();
  // The size is checked in bytes as well as through ReadWorkFile, so a change of layout made in
  // writer and reader alike still shows up.
  ASSERT_EQ(first.size(), 208u);
  const auto records = WorkRecords();
  ASSERT_EQ(records.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    jv::RecordHead head;
    // The three strokes of the one character come first as lines (type 1), and the base point
    // (type 0) closes the file.
    head.type = i < 3 ? 1 : 0;
    head.lineWidth = 1;
    head.color = jv::LineColour();
    EXPECT_EQ(records[i].head, head) << i;
  }
  EXPECT_NEAR(R(records[0], 0), 0.16, 1e-12);
  EXPECT_NEAR(R(records[0], 3), 3.008, 1e-12);
  EXPECT_EQ(R(records[3], 0), 0.0);
  EXPECT_EQ(R(records[3], 1), 0.0);
  // Another OK on the same strokes writes the same file.
  Run("VectorFontItem", [&](QDialog*) { vf_->OkButton->click(); });
  // The second opening pressed no draw button, so this also shows that the strokes outlive the
  // closing of the dialog.
  EXPECT_EQ(WorkFile(), first);

  // The paste places the three lines and the point.
  const size_t before = DrawForm->drawing.Elements.size();
  main_->findChild<QAction*>(QStringLiteral("AcClipPaste"))->trigger();
  Type(QStringLiteral("100,50"));
  std::vector<int> types;
  for (size_t i = before; i < DrawForm->drawing.Elements.size(); ++i) types.push_back(DrawForm->drawing.Elements[i].Type);
  EXPECT_EQ(types, (std::vector<int>{1, 1, 1, 0}));
  ASSERT_EQ(types.size(), 4u);
  // The base point (0, 0) lands on the typed 100,50, so the stroke that starts at x 0.16 now
  // starts at 100.16 and the point itself has y 50.
  EXPECT_NEAR(DrawForm->drawing.Elements[before].R(0), 100.16, 1e-9);
  EXPECT_NEAR(DrawForm->drawing.Elements[before + 3].R(1), 50, 1e-9);
}

TEST_F(TextDialogsTest, VectorFontOkWithNothingDrawnBeepsAndStaysOpen) {
  Run("VectorFontItem", [&](QDialog* d) {
    vf_->OkButton->click();
    EXPECT_EQ(ui_.beeps, 1);
    // and says that a draw button draws the text first
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].text, jv::ProgramTexts().TextById(0x72B));
    EXPECT_TRUE(d->isVisible());
  });
  // The refused OK must not leave even an empty work file, which a later paste would find.
  EXPECT_FALSE(std::filesystem::exists(folder_ / "WORP.DAT"));
}

TEST_F(TextDialogsTest, AWorkFileThatCannotBeWrittenKeepsTheDialogsOpen) {
  // A folder of the work file's name makes opening it for writing fail with EISDIR. Unlike
  // withdrawn permissions, this also holds when the tests run as root.
  std::filesystem::create_directory(folder_ / "WORP.DAT");
  Run("VectorFontItem", [&](QDialog* d) {
    vf_->DrawLineButton->click();
    vf_->OkButton->click();
    ASSERT_FALSE(ui_.messages.empty());
    // The two dialogs word this failure differently, this one in Japanese as CP932 bytes and the
    // TrueType one in English, but both end with the system's reason.
    EXPECT_EQ(ui_.messages.back().text, jv::Cp932Literal("作業領域の確保に失敗しました。\n") + std::strerror(EISDIR));
    EXPECT_TRUE(d->isVisible());
  });
  Run("TTypeItem", [&](QDialog* d) {
    tt_->OKBtn->click();
    EXPECT_EQ(ui_.messages.back().text,
              "It failed in securing the work area. \n" + std::string(std::strerror(EISDIR)));
    EXPECT_TRUE(d->isVisible());
  });
}

TEST_F(TextDialogsTest, VectorFontRefusalsBeepAndLeaveThePanelEmpty) {
  struct Case {
    const char* what;
    // A pointer to member lets the table name a field of the dialog class; it is joined to the
    // dialog at hand with vf_->*c.edit.
    QLineEdit* TVectorFontDlg::*edit;
    QString text;
    bool arc;
  };
  const Case cases[] = {
      {"empty text", &TVectorFontDlg::TextEdit, "", false},
      {"pitch not a number", &TVectorFontDlg::PitchEdit, "3,2", false},
      {"width not a number", &TVectorFontDlg::WidthEdit, "x", true},
      {"one character on an arc", &TVectorFontDlg::TextEdit, "A", true},
      {"text too long", &TVectorFontDlg::TextEdit, QString(1024, 'A'), false},
      {"full-width text too long on an arc", &TVectorFontDlg::TextEdit, QString(512, 'A'), true},
  };
  Run("VectorFontItem", [&](QDialog*) {
    for (const Case& c : cases) {
      // Starts each case from a good text and a filled panel, so that the empty panel checked at
      // the end is the refusal's doing and not left over from the case before.
      vf_->TextEdit->setText("AA");
      vf_->DrawLineButton->click();
      ASSERT_GT(vf_->CADPanel->RecordLength(), 0) << c.what;
      // Messages and beeps pile up over the cases, so each case compares with the counts taken
      // just before its refused press.
      const int beeps = ui_.beeps;
      const size_t said = ui_.messages.size();
      const QString kept = (vf_->*c.edit)->text();
      (vf_->*c.edit)->setText(c.text);
      (c.arc ? vf_->DrawArcButton : vf_->DrawLineButton)->click();
      EXPECT_EQ(ui_.beeps, beeps + 1) << c.what;
      // Each refusal says why: the number's range, or what text it takes.
      ASSERT_EQ(ui_.messages.size(), said + 1) << c.what;
      // Refused texts have one message for the line button and another for the arc button, both
      // followed by the limit 1023; the 1024 letters in the table are one too many.
      if (c.edit == &TVectorFontDlg::TextEdit)
        EXPECT_EQ(ui_.messages.back().text, jv::ProgramTexts().TextById(c.arc ? 0x72A : 0x729) + "1023") << c.what;
      EXPECT_EQ(vf_->CADPanel->RecordLength(), 0) << c.what;
      (vf_->*c.edit)->setText(kept);
    }
  });
}

// Every number field refuses what no layout takes (nan and inf were taken:
// the preview stayed empty and OK only beeped): its draw button and OK say
// why, with the range for a number outside it, and bring the field up on
// its page; nothing is drawn and no work file is written.
struct VectorFieldCase {
  const char* name;
  QLineEdit* TVectorFontDlg::*edit;
  bool arc;           // drawn with the arc's button
  const char* typed;
  const char* range;  // named in the refusal; "" for a text that is no number
};
class VectorFontField : public TextDialogsTest, public testing::WithParamInterface<VectorFieldCase> {};
TEST_P(VectorFontField, IsRefusedByTheDrawButtonAndByOk) {
  const VectorFieldCase& c = GetParam();
  Run("VectorFontItem", [&](QDialog* d) {
    QLineEdit* field = vf_->*c.edit;
    vf_->TextEdit->setText(QStringLiteral("AA"));
    (c.arc ? vf_->DrawArcButton : vf_->DrawLineButton)->click();
    ASSERT_GT(vf_->CADPanel->RecordLength(), 0);
    // From the other page: the refusal brings the field's own page up.
    vf_->PageControl1->setCurrentWidget(c.arc ? vf_->TabSheet1 : vf_->TabSheet2);
    const QString kept = field->text();
    field->setText(QString::fromLatin1(c.typed));
    // A number outside the range is answered with that range and the typed text, so "5000" as
    // pitch gives "-1000 - 1000" and then '5000' on the next line. "1e999" counts as such a number
    // although no double holds it, while "inf" and "nan" are answered as no number.
    const std::string said = *c.range ? jv::ProgramTexts().TextById(0x54B) + c.range + "\r\n'" + c.typed + "'"
                                      : jv::ProgramTexts().TextById(0x51E) + "\r\n'" + c.typed + "'";
    (c.arc ? vf_->DrawArcButton : vf_->DrawLineButton)->click();
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].text, said);
    EXPECT_EQ(ui_.beeps, 1);
    EXPECT_EQ(vf_->CADPanel->RecordLength(), 0);
    // Finds which of the two pages holds the field, so the table need not say it; width, for one,
    // is tested with both buttons but sits on one page.
    for (QWidget* page : {vf_->TabSheet1, vf_->TabSheet2})
      if (page->isAncestorOf(field)) EXPECT_EQ(vf_->PageControl1->currentWidget(), page);
    EXPECT_EQ(vf_->focusWidget(), field);
    // A preview drawn before the field was changed is not sent under it.
    field->setText(kept);
    (c.arc ? vf_->DrawArcButton : vf_->DrawLineButton)->click();
    field->setText(QString::fromLatin1(c.typed));
    vf_->OkButton->click();
    // Two in all: the draw with the good value in between added no message, and OK checked the
    // field again instead of relying on that preview.
    ASSERT_EQ(ui_.messages.size(), 2u);
    EXPECT_EQ(ui_.messages[1].text, said);
    EXPECT_TRUE(d->isVisible());
  });
  EXPECT_FALSE(std::filesystem::exists(folder_ / "WORP.DAT"));
}
// Width and height have a row for each button because both layouts use them. The other fields are
// tried with one button.
const VectorFieldCase kVectorFields[] = {
    {"width_nan", &TVectorFontDlg::WidthEdit, false, "nan", ""},
    {"height_infinite", &TVectorFontDlg::HeighEdit, true, "inf", ""},
    {"slant_minus_infinite", &TVectorFontDlg::SlantEdit, false, "-inf", ""},
    {"angle_past_the_doubles", &TVectorFontDlg::AnglEdit, false, "1e999", "-360 - 360"},
    {"pitch_far", &TVectorFontDlg::PitchEdit, false, "5000", "-1000 - 1000"},
    {"radius_zero", &TVectorFontDlg::RadiusEdit, true, "0", "0.1 - 100000"},
    {"start_angle_nan", &TVectorFontDlg::SaEdit, true, "nan", ""},
    {"end_angle_two_turns", &TVectorFontDlg::EaEdit, true, "720", "-360 - 360"},
    {"width_zero", &TVectorFontDlg::WidthEdit, true, "0", "0.1 - 1000"},
    {"height_decimal_comma", &TVectorFontDlg::HeighEdit, false, "3,2", ""},
};
INSTANTIATE_TEST_SUITE_P(TextDialogs, VectorFontField, testing::ValuesIn(kVectorFields),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(TextDialogsTest, VectorFontOnAnArcThroughItsButton) {
  Run("VectorFontItem", [&](QDialog*) {
    vf_->TextEdit->setText(QStringLiteral("ＡＡＡ"));
    vf_->InnerCheckBox->setChecked(true);
    vf_->DrawArcButton->click();
    const auto lines = PanelLines(*vf_->CADPanel);
    // Three characters of three strokes each, so index 3 is the first stroke of the second
    // character.
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_NEAR(lines[0].x1, 31.456, 1e-9);
    // The second character stands a quarter turn further round the arc: turning (31.456, 0.16) by
    // 90 degrees gives (-0.16, 31.456).
    EXPECT_NEAR(lines[3].x1, -0.16, 1e-9);
    EXPECT_NEAR(lines[3].y1, 31.456, 1e-9);
  });
}

TEST_F(TextDialogsTest, ACharacterWithoutGlyphIsNamedOnceAndTheOthersAreDrawn) {
  Run("VectorFontItem", [&](QDialog*) {
    vf_->TextEdit->setText(QStringLiteral("あＡあ　"));
    vf_->DrawLineButton->click();
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_TRUE(ui_.messages[0].plain);
    // The two bytes are the missing character in CP932. It stands twice in the text but once in
    // the message.
    EXPECT_EQ(ui_.messages[0].text, jv::ProgramTexts().TextById(0x728) + "\x82\xA0");
    const auto lines = PanelLines(*vf_->CADPanel);
    ASSERT_EQ(lines.size(), 3u);
    // A character without a glyph still takes up its place: the drawn one starts at 0.16 plus one
    // pitch of 3.2.
    EXPECT_NEAR(lines[0].x1, 3.36, 1e-9);
    // The full-width blank alone raises no message.
    vf_->TextEdit->setText(QStringLiteral("Ａ　Ａ"));
    vf_->DrawLineButton->click();
    // Still the one message from the first text, while the panel now holds two characters of three
    // strokes.
    EXPECT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(vf_->CADPanel->RecordLength(), 6);
  });
}

// A character CP932 lacks becomes "?" where it is typed, the caret after
// it, and the status bar says so: no box takes the keys typed next.
TEST_F(TextDialogsTest, ACharacterCp932CannotHoldBecomesAQuestionMarkWhereItIsTyped) {
  Run("VectorFontItem", [&](QDialog*) {
    vf_->TextEdit->setText(QStringLiteral("AB"));
    vf_->TextEdit->setCursorPosition(1);
    vf_->TextEdit->insert(QStringLiteral("ŋ"));
    EXPECT_EQ(vf_->TextEdit->text(), QStringLiteral("A?B"));
    EXPECT_EQ(ui_.beeps, 0);
    EXPECT_TRUE(ui_.messages.empty());
    // The note ends with the number of characters replaced, here 1.
    EXPECT_EQ(ui_.notes, std::vector<std::string>{jv::ProgramTexts().TextById(0x40E) + "1"});
    // An emoji is two UTF-16 units and one "?".
    vf_->TextEdit->insert(QString::fromUtf8("\xF0\x9F\x94\xA7" "漢"));
    EXPECT_EQ(vf_->TextEdit->text(), QStringLiteral("A??漢B"));
    // The caret stood at 2 after the first insertion; one "?" for the emoji and the kanji, which
    // CP932 does hold, move it to 4.
    EXPECT_EQ(vf_->TextEdit->cursorPosition(), 4);
    EXPECT_EQ(ui_.notes.size(), 2u);
  });
}

TEST_F(TextDialogsTest, TrueTypeFirstPreviewUsesThePanelsOwnValuesUntilASpinnerChanges) {
  Run("TTypeItem", [&](QDialog*) {
    TCADPanel& p = *tt_->CADPanel;
    EXPECT_GT(p.RecordLength(), 0) << "the showing made the preview";
    EXPECT_EQ(std::tuple(p.Precision(), p.TTInterval(), p.TTXfac(), p.TTYfac()), std::tuple(7, 110, 100, 100));
    // The track bars start at values the panel does not use. Showing the dialog must not copy them
    // over, or the first preview would change.
    EXPECT_EQ(std::tuple(tt_->PrecisionTrackBar->value(), tt_->IntervalTrackBar->value(), tt_->TTXFacTrackBar->value(),
                         tt_->TTYFacTrackBar->value()),
              std::tuple(5, 100, 50, 50));
    tt_->PrecisionTrackBar->setValue(3);
    // Moving one track bar passes on its own value only; otherwise the interval would have become
    // 100 and the two factors 50.
    EXPECT_EQ(std::tuple(p.Precision(), p.TTInterval(), p.TTXfac(), p.TTYfac()), std::tuple(3, 110, 100, 100));
    // The vertical factor scales every y and leaves the pitch.
    tt_->TTYFacTrackBar->setValue(100);
    const auto at100 = PanelLines(p);
    tt_->TTYFacTrackBar->setValue(150);
    const auto at150 = PanelLines(p);
    ASSERT_EQ(at100.size(), at150.size());
    // With no lines the loop below would compare nothing and pass.
    ASSERT_FALSE(at100.empty());
    for (size_t i = 0; i < at100.size(); ++i) {
      EXPECT_NEAR(at150[i].x1, at100[i].x1, 1e-9);
      EXPECT_NEAR(at150[i].x2, at100[i].x2, 1e-9);
      // From factor 100 to 150 the heights grow by 150 / 100 = 1.5, while the x values above stay
      // put.
      EXPECT_NEAR(at150[i].y1, 1.5 * at100[i].y1, 1e-9);
      EXPECT_NEAR(at150[i].y2, 1.5 * at100[i].y2, 1e-9);
    }
  });
}

TEST_F(TextDialogsTest, TrueTypeOkScalesByTheFontSizeAndTheViewIsFittedAfterOkAndCancel) {
  int fits = 0;
  // The hook already installed is kept and called from the counting one, so the view is still
  // fitted as usual.
  const auto fit = DrawForm->hooks.ZoomToFit;
  DrawForm->hooks.ZoomToFit = [&] {
    ++fits;
    if (fit) fit();
  };
  // A file with known content shows that Cancel neither rewrites nor removes what an earlier OK
  // left.
  WriteFile("WORP.DAT", "earlier");
  Run("TTypeItem", [&](QDialog*) { tt_->CancelBtn->click(); });
  EXPECT_EQ(WorkFile(), "earlier");
  EXPECT_EQ(fits, 1);

  // The answer for the font dialog has to be queued before Button1 asks for it.
  ui_.fonts.push_back(jv::FontChoice{"Liberation Sans", 12});
  EXPECT_EQ(Run("TTypeItem",
                [&](QDialog*) {
                  tt_->Button1->click();
                  ASSERT_EQ(ui_.fontRequests.size(), 1u);
                  EXPECT_EQ(ui_.fontRequests[0].family, "ＭＳ Ｐゴシック");
                  EXPECT_EQ(ui_.fontRequests[0].pointSize, 20);
                  EXPECT_EQ(tt_->CADPanel->TTFont.family(), QStringLiteral("Liberation Sans"));
                  // OK writes what the panel shows.
                  tt_->CADPanel->Clear();
                  // A line of known length replaces the preview, so the figures below do not
                  // depend on the shapes of the installed font.
                  tt_->CADPanel->AddLine(0, 0, 102.4, 51.2, 0, 1, 0, "0");
                  tt_->OKBtn->click();
                }),
            QDialog::Accepted);
  EXPECT_EQ(fits, 2);
  const auto records = WorkRecords();
  // One line gives one record: unlike the vector dialog, this one adds no base point.
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].head.type, 1);
  // With the 12-point font chosen, the file holds a tenth of the panel's lengths: 102.4 becomes
  // 10.24 and 51.2 becomes 5.12.
  EXPECT_NEAR(R(records[0], 2), 10.24, 1e-12);
  EXPECT_NEAR(R(records[0], 3), 5.12, 1e-12);
}

TEST_F(TextDialogsTest, TrueTypeEmptyTextMakesNoPreviewAndOkBeeps) {
  Run("TTypeItem", [&](QDialog* d) {
    const int shown = tt_->CADPanel->RecordLength();
    tt_->Edit1->clear();
    // Emptied by hand, so that any record found after the update would have come from the empty
    // text.
    tt_->CADPanel->Clear();
    tt_->UpdateButton->click();
    EXPECT_EQ(tt_->CADPanel->RecordLength(), 0);
    // Showing the dialog did make a preview, so the empty panel above comes from the cleared text
    // and not from a panel that draws nothing.
    EXPECT_GT(shown, 0);
    tt_->OKBtn->click();
    EXPECT_EQ(ui_.beeps, 1);
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].text, jv::ProgramTexts().TextById(0x709));
    EXPECT_TRUE(d->isVisible());
  });
  EXPECT_FALSE(std::filesystem::exists(folder_ / "WORP.DAT"));
}

TEST_F(TextDialogsTest, TheAboutBoxCarriesTheStrokeFontsAcknowledgements) {
  bool seen = false;
  Open("AboutItem", [&](QDialog* d) {
    auto* text = d->findChild<QPlainTextEdit*>(QStringLiteral("AcknowledgementsText"));
    seen = text != nullptr;
    if (text) {
      for (const char* line : {"COPYRIGHT (C) 2004 by Saka.N", "Copyright 2014 by AZO", "Dr.\n     A. V. Hershey",
                               "James Hurt"})
        EXPECT_TRUE(text->toPlainText().contains(QString::fromUtf8(line))) << line;
    }
  });
  // Checked outside the callback, so the test also fails when the box opened without the text
  // field and no line was compared.
  EXPECT_TRUE(seen);
}

}  // namespace
