/*
 * Loads the configuration dialog's settings from a hand-written ini file in a fresh temporary
 * folder and checks the members and the controls that result. The dialog reads Jorvak.ini while it
 * is constructed, so a test writes the file first and builds TConfigDlg afterwards; only the
 * reload test turns this round and calls LoadSettings on a dialog that already exists. Two
 * parameterised suites run tables of raw ini values, one for the backup interval derived from
 * AutoSave and one for numbers outside their range. The caption test paints colour buttons into an
 * image and counts pixels, so it needs no window on screen.
 */
#include "app/settings/config_dlg.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>

#include "app/controls/color_button.h"

#include "settings_fixture.h"

namespace {

using SettingsTest = SettingsFolderTest;

TEST_F(SettingsTest, WithoutIniEverySettingHasItsDefault) {
  TConfigDlg c(Folder());
  EXPECT_EQ(c.Grid, 1.0);
  EXPECT_FALSE(c.ShowGridCheck->isChecked());
  // Member and check box are compared separately, because the value can reach one without reaching
  // the other.
  EXPECT_TRUE(c.ShowHint);
  EXPECT_TRUE(c.ShowHintCheck->isChecked());
  EXPECT_TRUE(c.ShowPaperSizeCheck->isChecked());
  EXPECT_FALSE(c.MaxMainWindowCheck->isChecked());
  EXPECT_EQ(c.ZoomFac, 1.5);
  EXPECT_EQ(c.ScrollFac, 150);
  EXPECT_EQ(c.PointSize, 1);
  EXPECT_EQ(c.Language, "Japanese.txt");
  // The font name stays in CP932 bytes, unlike the folder names, which are converted to UTF-8 when
  // loaded.
  EXPECT_EQ(c.FontName, "\x82\x6C\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4E");  // ＭＳ ゴシック
  EXPECT_EQ(c.FontFac, 1.0);
  EXPECT_EQ(c.AutoPenLine, 0);
  EXPECT_EQ(c.AutoPenDim, 3);
  EXPECT_EQ(c.AutoPenText, 12);
  EXPECT_EQ(c.SymbolColor, 0);
  EXPECT_TRUE(c.BlackConvert);
  EXPECT_TRUE(c.WhiteConvertCheck->isChecked());
  EXPECT_EQ(c.AutoSave, 1);
  // Derived from AutoSave rather than read by itself: choice 1 gives 100, as the AutoSaveTest
  // table spells out.
  EXPECT_EQ(c.BackupInterval, 100);
  EXPECT_EQ(c.PaperSize, 4);
  EXPECT_TRUE(c.PaperDirection);
  for (QCheckBox* snap : {c.VertPointCheck, c.CrossPointCheck, c.SidePointCheck, c.PolePointCheck,
                          c.CenterPointCheck, c.OnPointCheck})
    EXPECT_TRUE(snap->isChecked());
  EXPECT_EQ(c.ArrowLen, 2.5);
  EXPECT_EQ(c.ArrowWidth, 1.0);
  EXPECT_EQ(c.DimOutLen, 5.0);
  EXPECT_EQ(c.DimOverLen, 2.0);
  EXPECT_EQ(c.DimSpace, 1.0);
  EXPECT_EQ(c.DimTextShift, 0.5);
  EXPECT_EQ(c.DimDotDia, 2.0);
  EXPECT_EQ(c.DimExp, 2);
  EXPECT_FALSE(c.DimSetCenter);
  EXPECT_EQ(c.PrintWidthFac, 1);
  EXPECT_EQ(c.PrintDimWidthFac, 0);
  EXPECT_EQ(c.PrintMoveX, 0);
  EXPECT_TRUE(c.ColorPrint);
  EXPECT_EQ(c.Dash1, 3.0);
  EXPECT_EQ(c.Dot2, 2.0);
  EXPECT_EQ(c.DashDot1, 5.0);
  EXPECT_EQ(c.DashDotDotDot3, 1.0);
  // Folder() ends in a separator, so the default subfolder name is appended directly.
  EXPECT_EQ(c.Jv1Folder, Folder() + "DRAW");
  EXPECT_EQ(c.DxfFolder, Folder() + "DXF");
  EXPECT_EQ(c.SymbolFolder, Folder() + "SYMBOL");
  EXPECT_EQ(c.TitleFolder, Folder() + "TITLE");
  EXPECT_EQ(c.NcFolder, Folder() + "NC");
  EXPECT_EQ(c.NcFolderEdit->text().toStdString(), Folder() + "NC");
  EXPECT_FALSE(c.TextAnglQueryCheck->isChecked());
  EXPECT_TRUE(c.ReadLayerOpen);
  EXPECT_TRUE(c.DxfWriteTitle);
  EXPECT_EQ(c.DxfTextFactor, 1.0);
  EXPECT_TRUE(c.QuickText->toPlainText().isEmpty());
  const TColor expected[25] = {0x000000, 0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF, 0xFFFF00,
                               0xFFFFFF, 0x8000C0, 0x4080C0, 0x0080FF, 0x80C080, 0xFF8000, 0xFF4080,
                               0xC0C0C0, 0x808080, 0x008000, 0xFAE6E6, 0xC00000, 0xDEC4B0, 0xCBC0FF,
                               0x00D7FF, 0xB469FF, 0xEBCE87, 0x4763FF};
  for (int i = 0; i < 25; ++i) EXPECT_EQ(c.ColorTable[i], expected[i]) << i;
  // 16443110 is 0xFAE6E6, the same value as ColorTable[17] above; the two must agree because the
  // screen colour also occupies that table entry.
  EXPECT_EQ(c.ScreenColor, 16443110);
}

struct AutoSaveCase {
  const char* name;
  const char* value;
  int interval;
};
class AutoSaveTest : public SettingsTest, public testing::WithParamInterface<AutoSaveCase> {};
TEST_P(AutoSaveTest, BackupIntervalFollowsTheChoice) {
  Ini(std::string("[CONFIG]\r\nAutoSave=") + GetParam().value + "\r\n");
  TConfigDlg c(Folder());
  EXPECT_EQ(c.BackupInterval, GetParam().interval);
}
// Choices 0 to 3 have intervals of their own, and other numbers, 4, 7 and -1 here, give 1000. Text
// that is no number falls back to the default choice 1 and so to 100, not to the 1000 of an
// unknown number.
const AutoSaveCase kAutoSave[] = {{"zero", "0", 50},   {"one", "1", 100},         {"two", "2", 200},
                                  {"three", "3", 500}, {"four", "4", 1000},       {"seven", "7", 1000},
                                  {"minus_one", "-1", 1000}, {"not_a_number", "x", 100}};
// The case names are words because a gtest name takes only letters, digits and underscores, which
// rules out the raw value "-1".
INSTANTIATE_TEST_SUITE_P(Settings, AutoSaveTest, testing::ValuesIn(kAutoSave),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(SettingsTest, ValuesFromTheFile) {
  // QuickTextCount asks for three lines while only QuickText0 exists, so the two absent keys must
  // load as empty lines instead of shortening the text.
  Ini("[CONFIG]\r\nPaperDirection=5\r\nGrid=0\r\nFontFac=3\r\nScreenColor=255\r\nShowGrid=1\r\nShowHint=0\r\n"
      "[FOLDER]\r\nJv1Folder=/data/X/DRAW\r\nSymbolFolder=/data/S/\r\n"
      "[TEXT]\r\nQuickTextCount=3\r\nQuickText0=abc\r\nTextAnglQuery=1\r\n[DIM]\r\nDimExp=4\r\n");
  TConfigDlg c(Folder());
  EXPECT_TRUE(c.PaperDirection);  // any non-zero value is the second choice
  // Out-of-range values load as their defaults, which the dialog shows.
  EXPECT_EQ(c.Grid, 1.0);
  EXPECT_EQ(c.GridEdit->text(), "1");
  EXPECT_EQ(c.FontFac, 1.0);
  EXPECT_EQ(c.FontFacEdit->text(), "1");
  EXPECT_EQ(c.ColorTable[17], 255);
  EXPECT_TRUE(c.ShowGridCheck->isChecked());
  EXPECT_FALSE(c.ShowHint);
  EXPECT_EQ(c.DimExp, 4);
  EXPECT_TRUE(c.TextAnglQueryCheck->isChecked());
  EXPECT_EQ(c.QuickText->toPlainText(), "abc\n\n");  // three lines, the last two empty
  // Jv1Folder has no trailing separator in the file, so the path function puts one between the
  // folder and the relative name.
  EXPECT_EQ(c.DrawingFolderPath("BACKUP/a.jv1"), "/data/X/DRAW/BACKUP/a.jv1");
  EXPECT_EQ(c.SymbolFolderPath("s.jvs"), "/data/S//s.jvs");  // no check of a trailing separator
  EXPECT_EQ(c.TitleFolderPath("t.jvw"), Folder() + "TITLE/t.jvw");
}

TEST_F(SettingsTest, Cp932FolderNamesBecomeUtf8Paths) {
  Ini("[FOLDER]\r\nDxfFolder=/data/\x90\x7D\x96\xCA\r\n");  // 図面
  TConfigDlg c(Folder());
  EXPECT_EQ(c.DxfFolder, "/data/図面");
}

TEST_F(SettingsTest, ReloadReplacesTheMembers) {
  TConfigDlg c(Folder());
  EXPECT_EQ(c.ZoomFac, 1.5);
  Ini("[CONFIG]\r\nZoomFac=2\r\n");
  // The constructor ran without a file and left ZoomFac at 1.5; 2.0 afterwards shows that
  // LoadSettings reads the file again instead of keeping earlier values.
  c.LoadSettings();
  EXPECT_EQ(c.ZoomFac, 2.0);
}

// The colour tab's buttons draw their captions in a colour that reads on
// their face: white on the dark grid and auxiliary-line colours, black on
// the light screen colour.
TEST_F(SettingsTest, ColourButtonCaptionsReadOnTheirFaces) {
  TConfigDlg c(Folder());
  struct Row {
    TColorButton* button;
    QRgb caption, other;
  };
  const QRgb white = qRgb(255, 255, 255), black = qRgb(0, 0, 0);
  const Row rows[] = {{c.GridColorButton, white, black}, {c.TempColorButton, white, black},
                      {c.ScreenColorButton, black, white}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.button->objectName().toStdString());
    // A caption large and bold, so that whole pixels take its colour.
    r.button->setText(QStringLiteral("WWW"));
    QFont font = r.button->font();
    font.setPixelSize(18);
    font.setBold(true);
    r.button->setFont(font);
    QImage shown(160, 30, QImage::Format_RGB32);
    shown.fill(Qt::gray);
    QPainter painter(&shown);
    // Paints straight into the image with default options, so the result does not depend on a
    // shown widget or its current state.
    r.button->DrawButton(painter, shown.rect(), {});
    painter.end();
    // Inside the bevel the face holds only its colour and the caption.
    int caption = 0, other = 0;
    for (int y = 4; y < shown.height() - 4; ++y)
      for (int x = 4; x < shown.width() - 4; ++x) {
        // The mask drops the alpha byte, and each comparison adds 0 or 1. Only exact matches
        // count, so the blended pixels at the edges of the letters fall in neither total.
        caption += (shown.pixel(x, y) & 0xFFFFFF) == (r.caption & 0xFFFFFF);
        other += (shown.pixel(x, y) & 0xFFFFFF) == (r.other & 0xFFFFFF);
      }
    EXPECT_GT(caption, 10);
    EXPECT_EQ(other, 0);
  }
}

// A numeric setting loaded outside what it takes (a hand-edited 0, a
// negative, a tiny, a huge or a text value) is its default: a grid pitch of
// 0 sent every click to the origin.
struct LoadedCase {
  const char* section;
  const char* key;
  // A row sets one of the two member pointers and leaves the other null; the test picks the member
  // by checking real first.
  double TConfigSettings::*real;       // or
  int32_t TConfigSettings::*integer;
  double fallback;
  const char* taken;  // the values of the list below that lie in the range
};
// A value stands in the last column when the setting accepts it. PrintMoveX lists -5 because it
// may be negative, while Grid lists nothing, so even 0 must turn into 1.0.
const LoadedCase kLoaded[] = {
    {"CONFIG", "Grid", &TConfigSettings::Grid, nullptr, 1.0, ""},
    {"CONFIG", "ZoomFac", &TConfigSettings::ZoomFac, nullptr, 1.5, ""},
    {"CONFIG", "FontFac", &TConfigSettings::FontFac, nullptr, 1.0, ""},
    {"CONFIG", "ScrollFac", nullptr, &TConfigSettings::ScrollFac, 150, ""},
    {"CONFIG", "PointSize", nullptr, &TConfigSettings::PointSize, 1, "0"},
    {"CONFIG", "AutoPenDim", nullptr, &TConfigSettings::AutoPenDim, 3, "0"},
    {"CONFIG", "ScreenColor", nullptr, &TConfigSettings::ScreenColor, 0xFAE6E6, "0"},
    {"DIM", "ArrowLen", &TConfigSettings::ArrowLen, nullptr, 2.5, "0 1e-9"},
    {"DIM", "DimTextShift", &TConfigSettings::DimTextShift, nullptr, 0.5, "0 1e-9"},
    {"DIM", "DimExp", nullptr, &TConfigSettings::DimExp, 2, "0"},
    {"PRINTER", "PrintMoveX", nullptr, &TConfigSettings::PrintMoveX, 0, "0 -5"},
    {"LINETYPE", "Dash1", &TConfigSettings::Dash1, nullptr, 3.0, ""},
    {"CONVERT", "DxfTextFactor", &TConfigSettings::DxfTextFactor, nullptr, 1.0, ""},
};
class LoadedTest : public SettingsFolderTest, public testing::WithParamInterface<LoadedCase> {};
TEST_P(LoadedTest, OutsideItsRangeIsTheDefault) {
  const LoadedCase& k = GetParam();
  for (const char* value : {"0", "-5", "1e-9", "1e9", "99999999999", "abc", "nan", "inf", "-inf"}) {
    // Blanks around both strings make this a whole-word search: " 0 " is found in " 0 1e-9 ", so 0
    // is skipped for ArrowLen and the other values still run. An empty list matches nothing, so
    // all nine are tried.
    if ((" " + std::string(k.taken) + " ").find(" " + std::string(value) + " ") != std::string::npos) continue;
    SCOPED_TRACE(value);
    Ini(std::string("[") + k.section + "]\r\n" + k.key + "=" + value + "\r\n");
    TConfigDlg c(Folder());
    // An int32_t fits a double exactly, so both kinds share one comparison. For AutoPenDim the
    // text "1e-9" must give 3, not the 1 that reading only its leading digit would give. A NaN
    // that got through would fail too, since it equals nothing.
    const double loaded = k.real ? c.*k.real : c.*k.integer;
    EXPECT_EQ(loaded, k.fallback);
  }
}
INSTANTIATE_TEST_SUITE_P(Settings, LoadedTest, testing::ValuesIn(kLoaded),
                         [](const auto& i) { return std::string(i.param.section) + "_" + i.param.key; });

}  // namespace
