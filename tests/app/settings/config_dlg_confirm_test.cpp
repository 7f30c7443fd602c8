// The settings dialog: confirmation, cancel, colour sets and choices, the
// language list and the captions.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include "app/controls/color_button.h"
#include "platform/text/language_texts.h"
#include "app/controls/preview_file_dialogs.h"
#include "app/controls/radio_group.h"
#include "app/settings/config_dlg.h"
#include "platform/ini/ini_file.h"
#include "platform/ui/recording_ui_services.h"
#include "settings_fixture.h"
#include "required_inputs.h"

namespace {

class ConfirmTest : public SettingsFolderTest {
 protected:
  std::string IniBytes() const { return dir_.Read("Jorvak.ini"); }
  std::string Key(const char* section, const char* key) const {
    return jv::TIniFile(dir_.File("Jorvak.ini")).ReadString(section, key, "<missing>");
  }
  jv::RecordingUiServices ui_;
  jv::ScopedUi scope_{ui_};
};

struct KeyValue {
  const char* section;
  const char* key;
  const char* value;
};

// Every key the confirmation writes, with what a store loaded from an ini
// file holding only hand-edited Dash1=250 and FontFac=2 writes back: both
// outside their ranges, so their defaults.
const KeyValue kEveryKey[] = {
    {"CONFIG", "Grid", "1"}, {"CONFIG", "ShowGrid", "0"}, {"CONFIG", "ShowHint", "1"},
    {"CONFIG", "ShowPaperSize", "1"}, {"CONFIG", "MaxMainWindow", "0"}, {"CONFIG", "ZoomFac", "1.5"},
    {"CONFIG", "ScrollFac", "150"}, {"CONFIG", "PointSize", "1"}, {"CONFIG", "Language", "Japanese.txt"},
    {"CONFIG", "Font", "\x82\x6C\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4E"}, {"CONFIG", "FontFac", "1"},
    {"CONFIG", "TempColor", "32768"}, {"CONFIG", "ScreenColor", "16443110"}, {"CONFIG", "GridColor", "12582912"},
    {"CONFIG", "TitleColor", "14599344"}, {"CONFIG", "TrapColor", "13353215"}, {"CONFIG", "HitColor", "55295"},
    {"CONFIG", "XorColor", "11823615"}, {"CONFIG", "BackPageColor", "15453831"},
    {"CONFIG", "SeekColor", "4678655"}, {"CONFIG", "AutoPenLine", "0"}, {"CONFIG", "AutoPenDim", "3"},
    {"CONFIG", "AutoPenText", "12"}, {"CONFIG", "SymbolColor", "0"}, {"CONFIG", "BlackConvert", "1"},
    {"CONFIG", "WhiteConvert", "1"}, {"CONFIG", "AutoSave", "1"}, {"CONFIG", "PaperSize", "4"},
    {"CONFIG", "PaperDirection", "1"}, {"CONFIG", "VertPoint", "1"}, {"CONFIG", "CrossPoint", "1"},
    {"CONFIG", "SidePoint", "1"}, {"CONFIG", "PolePoint", "1"}, {"CONFIG", "CenterPoint", "1"},
    {"CONFIG", "OnPoint", "1"},
    {"DIM", "ArrowLen", "2.5"}, {"DIM", "ArrowWidth", "1"}, {"DIM", "DimOutLen", "5"}, {"DIM", "DimOverLen", "2"},
    {"DIM", "DimSpace", "1"}, {"DIM", "DimTextShift", "0.5"}, {"DIM", "DimDotDia", "2"}, {"DIM", "DimExp", "2"},
    {"DIM", "DimSetCenter", "0"},
    {"PRINTER", "PrintWidthFac", "1"}, {"PRINTER", "PrintDimWidthFac", "0"}, {"PRINTER", "PrintMoveX", "0"},
    {"PRINTER", "PrintMoveY", "0"}, {"PRINTER", "ColorPrint", "1"},
    {"LINETYPE", "Dash1", "3"}, {"LINETYPE", "Dash2", "1"}, {"LINETYPE", "Dot1", "1"}, {"LINETYPE", "Dot2", "2"},
    {"LINETYPE", "DashDot1", "5"}, {"LINETYPE", "DashDot2", "1"}, {"LINETYPE", "DashDot3", "1"},
    {"LINETYPE", "DashDotDot1", "5"}, {"LINETYPE", "DashDotDot2", "1"}, {"LINETYPE", "DashDotDot3", "1"},
    {"LINETYPE", "DashDotDotDot1", "5"}, {"LINETYPE", "DashDotDotDot2", "1"},
    {"LINETYPE", "DashDotDotDot3", "1"},
    {"TEXT", "QuickTextCount", "0"}, {"TEXT", "TextAnglQuery", "0"},
    {"CONVERT", "ReadLayerOpen", "1"}, {"CONVERT", "DxfWriteTitle", "1"}, {"CONVERT", "DxfTextFactor", "1"},
};

TEST_F(ConfirmTest, OkRewritesEveryKeyAndReloadsTheStore) {
  Ini("[LINETYPE]\r\nDash1=250\r\n[CONFIG]\r\nFontFac=2\r\n");
  TConfigDlg c(Folder());
  int redraws = 0;
  c.RedrawDrawing = [&] { ++redraws; };
  c.show();
  EXPECT_EQ(c.FontFacEdit->text(), "1");
  EXPECT_TRUE(c.OkButtonClick());
  for (const KeyValue& k : kEveryKey) EXPECT_EQ(Key(k.section, k.key), k.value) << k.section << "/" << k.key;
  for (const char* folder : {"Jv1Folder", "DxfFolder", "SymbolFolder", "TitleFolder", "NcFolder"})
    EXPECT_NE(Key("FOLDER", folder), "<missing>") << folder;
  EXPECT_EQ(Key("FOLDER", "NcFolder"), Folder() + "NC");
  EXPECT_EQ(c.Dash1, 3.0);  // reloaded
  EXPECT_EQ(c.FontFac, 1.0);
  EXPECT_EQ(redraws, 1);
  EXPECT_FALSE(c.isVisible());
  EXPECT_EQ(c.result(), QDialog::Accepted);
  EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(ConfirmTest, EditedValuesAreWrittenAsTyped) {
  std::filesystem::create_directories(dir_.Path() / "Lang");
  dir_.Write("Lang/English.txt", "(0000)x\r\n");
  TConfigDlg c(Folder());
  c.show();
  c.GridEdit->setText("2.5");
  c.ScrollFacEdit->setText("640");
  c.PrintMoveXEdit->setText("+15");
  c.AutoSaveRadio->SetItemIndex(4);
  c.PaperSizeRadio->SetItemIndex(0);
  c.PaperDirectionRadio->SetItemIndex(0);
  c.LangCombo->setEditText("English.txt");
  c.QuickText->setPlainText("M6\n\nG0 X0");
  c.DxfTextFactorEdit->setText("25");
  c.ShowHintCheck->setChecked(false);
  std::vector<bool> hints;
  c.ApplyShowHint = [&](bool on) { hints.push_back(on); };
  ASSERT_TRUE(c.OkButtonClick());
  EXPECT_EQ(hints, std::vector<bool>{false});  // the main window's hints follow at once
  EXPECT_EQ(Key("CONFIG", "ShowHint"), "0");
  EXPECT_EQ(Key("CONFIG", "Grid"), "2.5");
  EXPECT_EQ(Key("CONFIG", "ScrollFac"), "640");
  EXPECT_EQ(Key("PRINTER", "PrintMoveX"), "15");
  EXPECT_EQ(c.BackupInterval, 1000);
  EXPECT_EQ(c.PaperSize, 3);
  EXPECT_FALSE(c.PaperDirection);
  EXPECT_EQ(Key("CONFIG", "Language"), "English.txt");
  EXPECT_EQ(Key("TEXT", "QuickTextCount"), "3");
  EXPECT_EQ(Key("TEXT", "QuickText1"), "");
  EXPECT_EQ(Key("TEXT", "QuickText2"), "G0 X0");
  EXPECT_EQ(c.DxfTextFactor, 25.0);
}

TEST_F(ConfirmTest, ChoicesOutsideTheOfferedRangeLoadAsTheirDefaults) {
  Ini("[CONFIG]\r\nAutoPenLine=20\r\nPaperSize=7\r\nAutoSave=-1\r\n");
  TConfigDlg c(Folder());
  c.show();
  EXPECT_EQ(c.AutoPenLineCombo->currentIndex(), 0);
  EXPECT_EQ(c.PaperSizeRadio->ItemIndex(), 1);  // A4
  ASSERT_TRUE(c.OkButtonClick());
  EXPECT_EQ(Key("CONFIG", "AutoPenLine"), "0");
  EXPECT_EQ(Key("CONFIG", "PaperSize"), "4");
  EXPECT_EQ(Key("CONFIG", "AutoSave"), "-1");  // a backup every 1000 steps: kept
}

TEST_F(ConfirmTest, FontIsWrittenAsStoredUnlessAnotherFaceIsPicked) {
  Ini("[CONFIG]\r\nFont=Courier New\r\n");
  TConfigDlg c(Folder());
  c.show();
  ASSERT_TRUE(c.OkButtonClick());
  EXPECT_EQ(Key("CONFIG", "Font"), "Courier New");  // not the installed stand-in
  c.show();
  JV_REQUIRE_INPUT(c.FontCombo->count() >= 2, "two fixed-pitch font faces");
  const int other = c.FontCombo->currentIndex() == 0 ? 1 : 0;
  c.FontCombo->setCurrentIndex(other);
  const std::string picked = c.FontCombo->currentFont().family().toStdString();
  ASSERT_TRUE(c.OkButtonClick());
  EXPECT_EQ(Key("CONFIG", "Font"), picked);
}

TEST_F(ConfirmTest, ShorterQuickTextListLeavesTheOldKeysUnread) {
  Ini("[TEXT]\r\nQuickTextCount=3\r\nQuickText0=a\r\nQuickText1=b\r\nQuickText2=c\r\n");
  TConfigDlg c(Folder());
  c.show();
  c.QuickText->setPlainText("a");
  ASSERT_TRUE(c.OkButtonClick());
  EXPECT_EQ(Key("TEXT", "QuickTextCount"), "1");
  EXPECT_EQ(Key("TEXT", "QuickText2"), "c");
  EXPECT_EQ(c.QuickText->toPlainText(), "a");
}

struct FactorCase {
  const char* name;
  const char* typed;
  const char* written;
};
// Within its range the font size is written as typed; outside it, it is
// refused with the range as every other field is (BadFieldTest), where it
// was once written as 1 without a word.
class FontFacTest : public ConfirmTest, public testing::WithParamInterface<FactorCase> {};
TEST_P(FontFacTest, InRangeIsWrittenAsTyped) {
  TConfigDlg c(Folder());
  c.show();
  c.FontFacEdit->setText(GetParam().typed);
  ASSERT_TRUE(c.OkButtonClick());
  EXPECT_EQ(Key("CONFIG", "FontFac"), GetParam().written);
  EXPECT_EQ(c.FontFacEdit->text().toStdString(), GetParam().written);
}
const FactorCase kFontFac[] = {{"lowest", "0.5", "0.5"}, {"highest", "1.5", "1.5"}, {"within", "1.2", "1.2"}};
INSTANTIATE_TEST_SUITE_P(Settings, FontFacTest, testing::ValuesIn(kFontFac),
                         [](const auto& i) { return std::string(i.param.name); });

// A line-type length within its range is written as typed; one outside it,
// or no number, is refused by the rule of every field (BadFieldTest), where
// it was once written as 1 without a word.
TEST_F(ConfirmTest, LineTypeLengthsInTheirRangeAreWrittenAsTyped) {
  TConfigDlg c(Folder());
  c.show();
  c.Dash1Edit->setText("0.1");
  c.Dot2Edit->setText("100");
  c.DashDotDotDot3Edit->setText(" 2.5");
  ASSERT_TRUE(c.OkButtonClick());
  EXPECT_EQ(Key("LINETYPE", "Dash1"), "0.1");
  EXPECT_EQ(Key("LINETYPE", "Dot2"), "100");
  EXPECT_EQ(Key("LINETYPE", "DashDotDotDot3"), "2.5");
}

// A field that must hold a number and does not: reported, nothing written,
// the dialog stays open on the field's page.
struct BadFieldCase {
  const char* name;
  QLineEdit* TConfigDlg::*field;
  const char* text;
  QWidget* TConfigDlg::*page;
};
class BadFieldTest : public ConfirmTest, public testing::WithParamInterface<BadFieldCase> {};
TEST_P(BadFieldTest, WritesNothingAndStaysOpen) {
  const std::string before = "[CONFIG]\r\nGrid=2\r\nZoomFac=1.2\r\n";
  Ini(before);
  TConfigDlg c(Folder());
  int redraws = 0;
  c.RedrawDrawing = [&] { ++redraws; };
  c.show();
  c.ZoomFacEdit->setText("1.8");  // a good edit before the bad field is not written either
  (c.*GetParam().field)->setText(GetParam().text);
  EXPECT_FALSE(c.OkButtonClick());
  EXPECT_EQ(IniBytes(), before);
  EXPECT_TRUE(c.isVisible());
  EXPECT_EQ(c.ZoomFac, 1.2);
  EXPECT_EQ(redraws, 0);
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.beeps, 1);
  EXPECT_EQ(c.PageControl->currentWidget(), c.*GetParam().page);
}
const BadFieldCase kBadFields[] = {
    {"grid_not_a_number", &TConfigDlg::GridEdit, "abc", &TConfigDlg::ViewTab},
    {"grid_decimal_comma", &TConfigDlg::GridEdit, "1,5", &TConfigDlg::ViewTab},
    {"scroll_not_an_integer", &TConfigDlg::ScrollFacEdit, "1.5", &TConfigDlg::ViewTab},
    {"arrow_length_empty", &TConfigDlg::ArrowLenEdit, "", &TConfigDlg::DimTab},
    {"dot_diameter_trailing_text", &TConfigDlg::DimDotDiaEdit, "2mm", &TConfigDlg::DimTab},
    {"print_offset_not_a_number", &TConfigDlg::PrintMoveYEdit, "x", &TConfigDlg::PrintTab},
    {"print_offset_too_large", &TConfigDlg::PrintMoveXEdit, "99999999999", &TConfigDlg::PrintTab},
    {"dxf_factor_infinite", &TConfigDlg::DxfTextFactorEdit, "1e999", &TConfigDlg::ConvertTab},
    // Numbers no setting can work with: refused with the range, as the
    // status bar's grid field refuses them.
    {"grid_zero", &TConfigDlg::GridEdit, "0", &TConfigDlg::ViewTab},
    {"grid_negative", &TConfigDlg::GridEdit, "-5", &TConfigDlg::ViewTab},
    {"grid_below_the_least", &TConfigDlg::GridEdit, "0.0001", &TConfigDlg::ViewTab},
    {"grid_huge", &TConfigDlg::GridEdit, "1e9", &TConfigDlg::ViewTab},
    {"zoom_one", &TConfigDlg::ZoomFacEdit, "1", &TConfigDlg::ViewTab},
    {"zoom_negative", &TConfigDlg::ZoomFacEdit, "-1.5", &TConfigDlg::ViewTab},
    {"zoom_huge", &TConfigDlg::ZoomFacEdit, "1e9", &TConfigDlg::ViewTab},
    {"scroll_zero", &TConfigDlg::ScrollFacEdit, "0", &TConfigDlg::ViewTab},
    {"scroll_negative", &TConfigDlg::ScrollFacEdit, "-20", &TConfigDlg::ViewTab},
    {"scroll_huge", &TConfigDlg::ScrollFacEdit, "1000000000", &TConfigDlg::ViewTab},
    {"arrow_length_negative", &TConfigDlg::ArrowLenEdit, "-2.5", &TConfigDlg::DimTab},
    {"dim_space_huge", &TConfigDlg::DimSpaceEdit, "1e9", &TConfigDlg::DimTab},
    {"print_offset_huge", &TConfigDlg::PrintMoveXEdit, "1000000", &TConfigDlg::PrintTab},
    {"dxf_factor_zero", &TConfigDlg::DxfTextFactorEdit, "0", &TConfigDlg::ConvertTab},
    {"dxf_factor_tiny", &TConfigDlg::DxfTextFactorEdit, "1e-9", &TConfigDlg::ConvertTab},
    {"font_size_two", &TConfigDlg::FontFacEdit, "2", &TConfigDlg::ViewTab},
    {"font_size_tenth", &TConfigDlg::FontFacEdit, "0.1", &TConfigDlg::ViewTab},
    {"font_size_below", &TConfigDlg::FontFacEdit, "0.49", &TConfigDlg::ViewTab},
    {"font_size_not_a_number", &TConfigDlg::FontFacEdit, "big", &TConfigDlg::ViewTab},
    // The line-type lengths (at most four characters) read by the same rule.
    {"line_type_decimal_comma", &TConfigDlg::Dash1Edit, "1,5", &TConfigDlg::TabSheet11},
    {"line_type_full_width", &TConfigDlg::Dash2Edit, "\xEF\xBC\x95", &TConfigDlg::TabSheet11},
    {"line_type_negative", &TConfigDlg::Dot1Edit, "-5", &TConfigDlg::TabSheet11},
    {"line_type_huge", &TConfigDlg::DashDot2Edit, "1e99", &TConfigDlg::TabSheet11},
    {"line_type_hexadecimal", &TConfigDlg::DashDotDot1Edit, "0x10", &TConfigDlg::TabSheet11},
    {"line_type_empty", &TConfigDlg::DashDotDotDot3Edit, "", &TConfigDlg::TabSheet11},
    {"line_type_below_the_least", &TConfigDlg::Dot2Edit, "0.05", &TConfigDlg::TabSheet11},
};
INSTANTIATE_TEST_SUITE_P(Settings, BadFieldTest, testing::ValuesIn(kBadFields),
                         [](const auto& i) { return std::string(i.param.name); });

// A quick text typed with a character the file cannot hold keeps a "?" in
// its place, said in the status bar as it is typed; OK writes what shows.
TEST_F(ConfirmTest, QuickTextTheFileCannotHoldIsKeptWithAQuestionMark) {
  Ini("[CONFIG]\r\nGrid=2\r\n");
  jv::ProgramTexts().SetLines({"(040E)Made ?: "});
  TConfigDlg c(Folder());
  c.show();
  c.QuickText->setPlainText(QStringLiteral("M6 \U0001F600"));
  EXPECT_EQ(c.QuickText->toPlainText(), QStringLiteral("M6 ?"));
  EXPECT_EQ(ui_.notes, std::vector<std::string>{"Made ?: 1"});
  EXPECT_TRUE(c.OkButtonClick());
  EXPECT_NE(IniBytes().find("QuickText0=M6 ?\r\n"), std::string::npos) << IniBytes();
  EXPECT_TRUE(ui_.messages.empty());
  jv::ProgramTexts().SetLines({});
}

// A folder is a path, UTF-8 whatever it holds: one CP932 lacks was refused,
// so no setting could be saved under a home such as /home/josé.
TEST_F(ConfirmTest, FoldersOfAnyCharactersAreTaken) {
  TConfigDlg c(Folder());
  c.show();
  c.NcFolderEdit->setText(QStringLiteral("/data/\U0001F600"));
  c.JV1FolderEdit->setText(QString::fromUtf8("/home/jos\u00E9/\uD64D\uAE38\uB3D9"));
  ASSERT_TRUE(c.OkButtonClick());
  EXPECT_EQ(Key("FOLDER", "NcFolder"), "/data/\U0001F600");
  EXPECT_EQ(Key("FOLDER", "Jv1Folder"), "/home/jos\u00E9/\uD64D\uAE38\uB3D9");
  EXPECT_EQ(c.NcFolder, "/data/\U0001F600");
  EXPECT_EQ(c.Jv1Folder, "/home/jos\u00E9/\uD64D\uAE38\uB3D9");
  EXPECT_TRUE(ui_.messages.empty());
}

// Another program wrote the file while the dialog was open: OK writes what
// the user changed here and leaves the rest to what the file holds then.
TEST_F(ConfirmTest, OkWritesWhatTheUserChangedOverAnotherProgramsChanges) {
  Ini("[CONFIG]\r\nGrid=2\r\nScrollFac=150\r\n[TEXT]\r\nQuickTextCount=2\r\nQuickText0=M6\r\nQuickText1=M7\r\n");
  TConfigDlg c(Folder());
  c.show();
  Ini("[CONFIG]\r\nGrid=3\r\nScrollFac=150\r\n[TEXT]\r\nQuickTextCount=1\r\nQuickText0=G0\r\n");
  c.ScrollFacEdit->setText("200");
  ASSERT_TRUE(c.OkButtonClick());
  EXPECT_EQ(Key("CONFIG", "Grid"), "3");
  EXPECT_EQ(Key("CONFIG", "ScrollFac"), "200");
  EXPECT_EQ(Key("TEXT", "QuickTextCount"), "1");
  EXPECT_EQ(Key("TEXT", "QuickText0"), "G0");
  EXPECT_EQ(c.Grid, 3.0);  // reloaded
  // A list changed here is written whole.
  c.show();
  Ini("[CONFIG]\r\nGrid=3\r\n[TEXT]\r\nQuickTextCount=1\r\nQuickText0=G1\r\n");
  c.QuickText->setPlainText("G0\nM8");
  ASSERT_TRUE(c.OkButtonClick());
  EXPECT_EQ(Key("TEXT", "QuickTextCount"), "2");
  EXPECT_EQ(Key("TEXT", "QuickText0"), "G0");
  EXPECT_EQ(Key("TEXT", "QuickText1"), "M8");
}

// A setting the file never held, or held in digits of its own, counted as
// changed at OK: the value the dialog showed went over another program's.
TEST_F(ConfirmTest, OkLeavesSettingsTheUserDidNotChangeToAnotherProgram) {
  Ini("[CONFIG]\r\nZoomFac=1.50\r\n");
  TConfigDlg c(Folder());
  c.show();
  Ini("[CONFIG]\r\nZoomFac=2\r\nFontFac=1.4\r\n");
  c.GridEdit->setText("2.5");
  ASSERT_TRUE(c.OkButtonClick());
  EXPECT_EQ(Key("CONFIG", "Grid"), "2.5");
  EXPECT_EQ(Key("CONFIG", "FontFac"), "1.4");
  EXPECT_EQ(Key("CONFIG", "ZoomFac"), "2");
  // What the file still lacks is written as the dialog showed it.
  EXPECT_EQ(Key("CONFIG", "ScrollFac"), "150");
}

TEST_F(ConfirmTest, BlackSetAnsweredYesActsOnlyAfterOk) {
  TConfigDlg c(Folder());
  c.show();
  ui_.answers = {jv::MessageResult::Yes};
  c.BlackColorButtonClick();
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0].icon, jv::MessageIcon::Question);
  EXPECT_EQ(ui_.messages[0].buttons, jv::MessageButtons::YesNo);
  EXPECT_EQ(c.ScreenColorButton->Color(), 0x000000);
  EXPECT_EQ(c.XorColorButton->Color(), 0x4B9600);
  EXPECT_EQ(c.AutoPenLineCombo->currentIndex(), 7);
  EXPECT_FALSE(std::filesystem::exists(dir_.File("Jorvak.ini")));  // nothing before OK
  EXPECT_EQ(c.ColorTable[17], 0xFAE6E6);
  ASSERT_TRUE(c.OkButtonClick());
  EXPECT_EQ(c.ColorTable[17], 0x000000);
  EXPECT_EQ(c.ColorTable[22], 0x4B9600);
  EXPECT_EQ(c.AutoPenLine, 7);
  EXPECT_TRUE(c.BlackConvert);
  EXPECT_FALSE(c.WhiteConvert);
  EXPECT_TRUE(c.BlackConvertCheck->isChecked());
}

TEST_F(ConfirmTest, ColourSetsAnsweredNoChangeNothing) {
  TConfigDlg c(Folder());
  ui_.answers = {jv::MessageResult::No};
  c.BlackColorButtonClick();
  ui_.answers = {jv::MessageResult::Yes};
  c.InitColorButtonClick();  // the standard set from the defaults: white is converted, black not
  EXPECT_EQ(c.ScreenColorButton->Color(), 0xFAE6E6);
  EXPECT_EQ(c.AutoPenLineCombo->currentIndex(), 0);
  EXPECT_FALSE(c.BlackConvertCheck->isChecked());
  EXPECT_TRUE(c.WhiteConvertCheck->isChecked());
  EXPECT_EQ(ui_.messages.size(), 2u);
}

TEST_F(ConfirmTest, ColourChoiceStartsFromTheLastChosenColour) {
  TConfigDlg c(Folder());
  std::vector<TColor> offered;
  std::optional<TColor> answer = 0x123456;
  c.ChooseColor = [&](TColor initial) {
    offered.push_back(initial);
    return answer;
  };
  c.ScreenColorButtonClick(c.ScreenColorButton);
  answer.reset();  // cancelled
  c.ScreenColorButtonClick(c.GridColorButton);
  EXPECT_EQ(offered, (std::vector<TColor>{0x000000, 0x123456}));
  EXPECT_EQ(c.ScreenColorButton->Color(), 0x123456);
  EXPECT_EQ(c.GridColorButton->Color(), 0xC00000);
  EXPECT_EQ(c.ScreenColor, 0xFAE6E6);  // the store changes only with OK
}

TEST_F(ConfirmTest, FolderChoiceFillsItsEditOnly) {
  TConfigDlg c(Folder());
  std::optional<std::string> answer = "/data/drawings";
  QString title;
  c.ChooseFolder = [&](const QString& t) {
    title = t;
    return answer;
  };
  c.JV1FolderEditButtonClick();
  EXPECT_EQ(c.JV1FolderEdit->text(), "/data/drawings");
  EXPECT_EQ(title, QStringLiteral("フォルダの選択"));
  EXPECT_EQ(c.Jv1Folder, Folder() + "DRAW");
  answer.reset();
  c.NcFolderEditButtonClick();
  EXPECT_EQ(c.NcFolderEdit->text().toStdString(), Folder() + "NC");
}

TEST_F(ConfirmTest, CancelKeepsTheStoreWhileTheSettingControlsKeepTheirEdits) {
  Ini("[CONFIG]\r\nZoomFac=1.2\r\n");
  TConfigDlg c(Folder());
  c.show();
  c.ShowPaperSizeCheck->setChecked(false);
  c.VertPointCheck->setChecked(false);
  c.QuickText->setPlainText("cancelled");
  c.NcFolderEdit->setText("/elsewhere");
  c.ZoomFacEdit->setText("2");
  c.CancelButton->click();
  EXPECT_FALSE(c.isVisible());
  EXPECT_EQ(c.result(), QDialog::Rejected);
  EXPECT_EQ(IniBytes(), "[CONFIG]\r\nZoomFac=1.2\r\n");
  EXPECT_EQ(c.ZoomFac, 1.2);
  // Whoever reads these controls (the paper outline of the next redraw, the
  // snap buttons, the input box, the NC folder) sees the cancelled edits...
  EXPECT_FALSE(c.ShowPaperSizeCheck->isChecked());
  EXPECT_FALSE(c.VertPointCheck->isChecked());
  EXPECT_EQ(c.QuickText->toPlainText(), "cancelled");
  EXPECT_EQ(c.NcFolderEdit->text(), "/elsewhere");
  // ...until the next showing reloads them.
  c.show();
  EXPECT_TRUE(c.ShowPaperSizeCheck->isChecked());
  EXPECT_TRUE(c.VertPointCheck->isChecked());
  EXPECT_TRUE(c.QuickText->toPlainText().isEmpty());
  EXPECT_EQ(c.ZoomFacEdit->text(), "1.2");
}

TEST_F(ConfirmTest, EnterAndEscapeLeaveWithoutWriting) {
  TConfigDlg c(Folder());
  EXPECT_TRUE(c.CancelButton->isDefault());
  EXPECT_FALSE(c.OkButton->isDefault());
  EXPECT_FALSE(c.OkButton->autoDefault());
}

TEST_F(ConfirmTest, LanguageListOffersOnlyTheTextFilesOfLang) {
  std::filesystem::create_directories(dir_.Path() / "Lang" / "folder.txt");
  for (const char* name : {"Lang/Japanese.txt", "Lang/English.txt", "Lang/readme.md", "Lang/old.txt.bak", "x.txt"})
    dir_.Write(name, "(0000)x\r\n");
  Ini("[CONFIG]\r\nLanguage=Missing.txt\r\n");
  TConfigDlg c(Folder());
  c.show();
  QStringList offered;
  for (int i = 0; i < c.LangCombo->count(); ++i) offered << c.LangCombo->itemText(i);
  EXPECT_EQ(offered, (QStringList{"English.txt", "Japanese.txt"}));
  EXPECT_EQ(c.LangCombo->currentText(), "Missing.txt");  // shown even when not listed
}

TEST_F(ConfirmTest, MissingLangFolderLeavesTheListEmpty) {
  TConfigDlg c(Folder());
  c.show();
  EXPECT_EQ(c.LangCombo->count(), 0);
  EXPECT_EQ(c.LangCombo->currentText(), "Japanese.txt");
}

TEST_F(ConfirmTest, LineType6PictureIsTwoRowsInTheConstructionColour) {
  Ini("[CONFIG]\r\nTempColor=255\r\n");
  TConfigDlg c(Folder());
  const QImage& p = c.LineType6Picture;
  ASSERT_EQ(p.size(), QSize(24, 16));
  EXPECT_EQ(p.pixel(0, 7), qRgb(255, 0, 0));
  EXPECT_EQ(p.pixel(22, 8), qRgb(255, 0, 0));
  EXPECT_EQ(p.pixel(23, 7), qRgb(255, 0, 255));  // up to, not including, column 23
  EXPECT_EQ(p.pixel(5, 6), qRgb(255, 0, 255));
  EXPECT_EQ(p.pixel(5, 9), qRgb(255, 0, 255));
}

// Every caption the dialog sets by text id has a line in both language files.
class CaptionTest : public ConfirmTest, public testing::WithParamInterface<const char*> {};
TEST_P(CaptionTest, EveryCaptionComesFromTheLanguageFile) {
  jv::LanguageTexts saved = jv::ProgramTexts();
  ASSERT_TRUE(jv::ProgramTexts().LoadFile(std::string(JORVAK_SOURCE_DIR) + "/Lang/" + GetParam()));
  {
    TConfigDlg c(Folder());
    EXPECT_FALSE(c.windowTitle().isEmpty());
    for (int i = 0; i < c.PageControl->count(); ++i)
      if (c.PageControl->widget(i) != c.TabSheet11) EXPECT_FALSE(c.PageControl->tabText(i).isEmpty()) << i;
    // The dialog's own controls: not the file dialog it carries, not the tab bar's arrows.
    auto own = [&](QWidget* w) { return !c.ScriptOpenDialog()->isAncestorOf(w) && !qobject_cast<QToolButton*>(w); };
    for (QAbstractButton* b : c.findChildren<QAbstractButton*>())
      if (own(b)) EXPECT_FALSE(b->text().isEmpty()) << b->objectName().toStdString();
    for (QLabel* l : c.findChildren<QLabel*>())
      if (own(l)) EXPECT_FALSE(l->text().isEmpty()) << l->objectName().toStdString();
    for (QGroupBox* g : c.findChildren<QGroupBox*>())
      EXPECT_FALSE(g->title().trimmed().isEmpty()) << g->objectName().toStdString();
    EXPECT_EQ(c.PaperDirectionRadio->Count(), 2);
    EXPECT_EQ(c.PaperDirectionRadio->ItemIndex(), 1);  // portrait by default, kept over the new items
    for (int id : {0x51D, 0x51E, 0x52B, 0x52D, 0x549, 0x54A})
      EXPECT_FALSE(jv::ProgramTexts().TextById(id).empty()) << id;
  }
  jv::ProgramTexts() = saved;
}
INSTANTIATE_TEST_SUITE_P(Settings, CaptionTest, testing::Values("Japanese.txt", "English.txt"),
                         [](const auto& i) { return std::string(i.param).substr(0, std::string(i.param).find('.')); });

// The refusal names the range, so that the user knows what to type.
TEST_F(ConfirmTest, NumberOutsideItsRangeIsRefusedWithTheRange) {
  TConfigDlg c(Folder());
  c.show();
  c.GridEdit->setText("0");
  EXPECT_FALSE(c.OkButtonClick());
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_NE(ui_.messages[0].text.find("0.001 - 1000"), std::string::npos) << ui_.messages[0].text;
  EXPECT_EQ(Key("CONFIG", "Grid"), "<missing>");
}

}  // namespace

namespace {

// Each field's refusal names its own range; the font size's was once no
// refusal at all.
struct RangeCase {
  const char* name;
  QLineEdit* TConfigDlg::*field;
  const char* typed;
  const char* range;
};
class RangeNamed : public ConfirmTest, public testing::WithParamInterface<RangeCase> {};
TEST_P(RangeNamed, InTheRefusal) {
  TConfigDlg c(Folder());
  c.show();
  (c.*GetParam().field)->setText(GetParam().typed);
  EXPECT_FALSE(c.OkButtonClick());
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_NE(ui_.messages[0].text.find(GetParam().range), std::string::npos) << ui_.messages[0].text;
  EXPECT_NE(ui_.messages[0].text.find(std::string("'") + GetParam().typed + "'"), std::string::npos);
}
const RangeCase kRanges[] = {
    {"font_size_two", &TConfigDlg::FontFacEdit, "2", "0.5 - 1.5"},
    {"font_size_tenth", &TConfigDlg::FontFacEdit, "0.1", "0.5 - 1.5"},
    {"zoom_factor", &TConfigDlg::ZoomFacEdit, "20", "1.01 - 10"},
    {"dxf_text_factor", &TConfigDlg::DxfTextFactorEdit, "0", "0.001 - 1000"},
};
INSTANTIATE_TEST_SUITE_P(Settings, RangeNamed, testing::ValuesIn(kRanges),
                         [](const auto& i) { return std::string(i.param.name); });

// A language name typed or chosen in the box must name a file of the Lang
// folder: one that names none was written, and the next start ran without
// a word on its menus or in this dialog. The refusal names the files there
// are and what was typed; the file keeps what it held.
struct LanguageCase {
  const char* name;
  const char* stored;  // Language in the file before ("" none)
  const char* typed;
  bool taken;
};
class LanguageName : public ConfirmTest, public testing::WithParamInterface<LanguageCase> {};
TEST_P(LanguageName, IsTakenOnlyWhenAFileHasIt) {
  std::filesystem::create_directories(dir_.Path() / "Lang");
  for (const char* name : {"Lang/Japanese.txt", "Lang/English.txt", "Lang/notes.md"}) dir_.Write(name, "(0000)x\r\n");
  const std::string before =
      std::string("[CONFIG]\r\nGrid=2\r\n") + (*GetParam().stored ? std::string("Language=") + GetParam().stored + "\r\n" : "");
  Ini(before);
  TConfigDlg c(Folder());
  c.show();
  c.PageControl->setCurrentWidget(c.DimTab);
  c.LangCombo->setEditText(QString::fromUtf8(GetParam().typed));
  EXPECT_EQ(c.OkButtonClick(), GetParam().taken);
  if (GetParam().taken) {
    EXPECT_EQ(Key("CONFIG", "Language"), GetParam().typed);
    EXPECT_TRUE(ui_.messages.empty());
    return;
  }
  EXPECT_EQ(IniBytes(), before);
  EXPECT_TRUE(c.isVisible());
  EXPECT_EQ(c.PageControl->currentWidget(), c.ViewTab);
  ASSERT_EQ(ui_.messages.size(), 1u);
  const std::string typed = GetParam().typed;
  EXPECT_EQ(ui_.messages[0].text, jv::ProgramTexts().TextById(0x5A0) + "English.txt, Japanese.txt" +
                                      (typed.empty() ? "" : "\r\n'" + typed + "'"));
}
const LanguageCase kLanguages[] = {
    {"file_of_the_folder", "", "English.txt", true},
    {"name_without_its_extension", "", "Japanese", false},
    {"start_of_a_name", "", "Eng", false},
    {"another_letter_case", "", "english.txt", false},
    {"a_path_out_of_the_folder", "", "../Jorvak.ini", false},
    {"a_file_that_is_no_language_file", "", "notes.md", false},
    {"nothing", "", "", false},
    // The name the file holds is written back as it is, so that a missing
    // file does not hold every other setting back; the start says so.
    {"the_stored_name_without_a_file", "Missing.txt", "Missing.txt", true},
    {"another_name_than_the_stored_one", "Missing.txt", "Gone.txt", false},
};
INSTANTIATE_TEST_SUITE_P(Settings, LanguageName, testing::ValuesIn(kLanguages),
                         [](const auto& i) { return std::string(i.param.name); });

// A quick-text count far past any list (2147483647 made the load walk the
// file for every key) reads the lines the file holds; OK writes their count.
TEST_F(ConfirmTest, AQuickTextCountPastAnyListReadsTheLinesThere) {
  Ini("[TEXT]\r\nQuickTextCount=2147483647\r\nQuickText0=M6\r\nQuickText1=G0 X0\r\nQuickText3=far\r\n");
  TConfigDlg c(Folder());
  c.show();
  EXPECT_EQ(c.QuickText->toPlainText(), "M6\nG0 X0");
  ASSERT_TRUE(c.OkButtonClick());
  EXPECT_EQ(Key("TEXT", "QuickTextCount"), "2");
}

}  // namespace
