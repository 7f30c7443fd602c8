// The print form: the preview page it records, its paper and caption, the
// printer's paper, zoom, closing keys, and the page's way out to a PDF
// file through the printer, to the clipboard and to a metafile.
#include "app/print/print_form.h"

#include "platform/text/language_texts.h"
#include "app/settings/config_dlg.h"
#include "core/window/draw_form.h"
#include "core/model/element_constructors.h"
#include "core/model/pages_layers.h"
#include "platform/ui/recording_ui_services.h"
#include "qt_test_application.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include "required_inputs.h"

namespace {

using jv::PageFigure;

// Texts of the ids the form shows, short enough to compare.
void UseTestTexts() {
  jv::ProgramTexts().SetLines({"(0757)P:", "(0758)-port", "(0759)-land", "(075A)nopaper", "(075B)userdef",
                               "(075C)L", "(075D)T"});
}

jv::Drawing OneLineDrawing(int paper, int orientation, int width = 1) {
  jv::Drawing d;
  jv::NewDrawing(d, "t.jv1", jv::ModelSettings{});
  d.Pages[0].PaperCode = uint8_t(paper);
  d.Pages[0].Orientation = uint8_t(orientation);
  jv::AddLineElement(d, 1, 0, width, 10, 20, 200, 20);
  return d;
}

jv::PrintSettings BlackSettings() {
  jv::PrintSettings s;
  for (auto& c : s.ColorTable) c = 0xFF000000;
  return s;
}

// The application and the texts exist before the form is made.
struct AppBeforeForm {
  AppBeforeForm() {
    TestApplication();
    UseTestTexts();
  }
};
struct Form : AppBeforeForm, TPrintForm {};

TEST(PrintForm, PreviewOfAOneLineDrawingHoldsThatLine) {
  Form f;
  f.BuildPreview(OneLineDrawing(4, 0), BlackSettings(), {});
  const jv::RecordedPage& page = f.PrintPreview->Page;
  EXPECT_EQ(page.Width, 2970);  // A4 landscape
  EXPECT_EQ(page.Height, 2100);
  ASSERT_EQ(page.Figures.size(), 1u);
  EXPECT_EQ(page.Figures[0].kind, PageFigure::Line);
  // 10 mm and 200 mm right, 20 mm up from the lower-left corner.
  EXPECT_EQ(page.Figures[0].points[0], QPoint(100, 1900));
  EXPECT_EQ(page.Figures[0].points[1], QPoint(2000, 1900));
  EXPECT_EQ(page.Figures[0].penWidth, 2);  // width 1 x (line factor 1 + 1)
}

struct PaperCase {
  const char* name;
  int code, orientation;
  jv::TPaperType type;
  int width, height;  // as the paper lies
  const char* caption;
};
class PreviewPaper : public testing::TestWithParam<PaperCase> {};
TEST_P(PreviewPaper, FollowsThePage) {
  const PaperCase& c = GetParam();
  Form f;
  f.BuildPreview(OneLineDrawing(c.code, c.orientation), BlackSettings(), {});
  EXPECT_EQ(f.PrintPreview->PaperType, c.type);
  EXPECT_EQ(f.PrintPreview->PaperWidth(), c.width);
  EXPECT_EQ(f.PrintPreview->PaperHeight(), c.height);
  EXPECT_EQ(f.windowTitle(), QString::fromLatin1(c.caption));
  EXPECT_EQ(f.PaperHeightUnits, c.height);
  EXPECT_EQ(f.PaperRect.Right, c.width);
}
INSTANTIATE_TEST_SUITE_P(Papers, PreviewPaper,
                         testing::Values(PaperCase{"a4_landscape", 4, 0, jv::pA4, 2970, 2100, "P:A4-land"},
                                         PaperCase{"a3_portrait", 3, 1, jv::pA3, 2970, 4200, "P:A3-port"},
                                         PaperCase{"a1_custom", 1, 1, jv::pCustom, 5940, 8410, "P:A1-port"},
                                         PaperCase{"a0_landscape", 0, 0, jv::pCustom, 11890, 8410, "P:A0-land"}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(PrintForm, UnknownPaperCodeKeepsThePaperAndCaptionStart) {
  Form f;
  f.SetPaper(3, true);
  f.SetPaper(9, false);
  EXPECT_EQ(f.PrintPreview->PaperType, jv::pA3);
  EXPECT_EQ(f.windowTitle(), QStringLiteral("P:-land"));
  EXPECT_EQ(f.PrintPreview->Orientation, jv::poLandscape);
}

struct DriverCase {
  const char* name;
  int code;
  std::optional<int> id;
};
class DriverPapers : public testing::TestWithParam<DriverCase> {};
TEST_P(DriverPapers, AreMatchedWithinOneMillimetre) {
  const std::vector<jv::DriverPaper> papers = {{1, 2100, 2970}, {7, 5950, 8410}, {8, 5942, 8409}, {9, 8419, 11881}};
  EXPECT_EQ(jv::FindDriverPaper(papers, GetParam().code), GetParam().id);
}
INSTANTIATE_TEST_SUITE_P(Codes, DriverPapers,
                         testing::Values(
                             // 5950 differs by 10 (not less): the next one, 2 and 1 away, is taken
                             DriverCase{"a1", 1, 8},
                             // 9 and 9 away still match
                             DriverCase{"a0", 0, 9},
                             // no A2 in the list
                             DriverCase{"a2_missing", 2, std::nullopt},
                             // standard sizes are not searched
                             DriverCase{"a4", 4, std::nullopt}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(PrintForm, PrinterGetsThePagesPaperAndOrientation) {
  Form f;
  jv::tgPage page;
  page.PaperCode = 4;
  page.Orientation = 0;
  f.SetPrinterPaper(page);
  EXPECT_EQ(f.Printer.pageLayout().pageSize().id(), QPageSize::A4);
  EXPECT_EQ(f.Printer.pageLayout().orientation(), QPageLayout::Landscape);
  f.ShowPrinterStatus();
  EXPECT_EQ(f.StatusPanels[2]->text(), QStringLiteral("L"));
  EXPECT_TRUE(f.StatusPanels[3]->text().isEmpty());
  // A paper the printer cannot name is reported in panels 1 and 3.
  f.Printer.setPageSize(QPageSize(QSizeF(123, 45), QPageSize::Millimeter));
  f.ShowPrinterStatus();
  EXPECT_EQ(f.StatusPanels[1]->text(), QStringLiteral("nopaper"));
  EXPECT_EQ(f.StatusPanels[3]->text(), QStringLiteral("userdef"));
}

TEST(PrintForm, PatternSettingsAreTenthsCutTowardZero) {
  TestApplication();
  TempFolder folder;
  TConfigDlg config(folder.Slash());
  if (ConfigDlg == &config) ConfigDlg = nullptr;  // not the program's store
  if (ConfigSettings == &config) ConfigSettings = nullptr;
  config.Dash1 = 3.0;
  config.Dot1 = 0.05;
  config.DashDotDotDot3 = 1.27;
  const jv::THVLinePattern p = jv::PrintPattern(config);
  EXPECT_EQ(p[0], 30);
  EXPECT_EQ(p[2], 0);
  EXPECT_EQ(p[12], 12);
}

TEST(PrintForm, ShowingPrintsTheDrawingWindowsCurrentPage) {
  Form f;
  TempFolder folder;
  TConfigDlg config(folder.Slash());
  TDrawForm window;
  ASSERT_EQ(ConfigDlg, &config);
  ASSERT_EQ(DrawForm, &window);
  config.ColorPrint = false;
  config.ColorTable[0] = 0x0000FF;  // red as the settings keep colours (0x00BBGGRR)
  window.drawing = OneLineDrawing(3, 1);
  f.show();
  EXPECT_EQ(f.Printer.pageLayout().pageSize().id(), QPageSize::A3);
  EXPECT_EQ(f.Printer.pageLayout().orientation(), QPageLayout::Portrait);
  const jv::RecordedPage& page = f.PrintPreview->Page;
  EXPECT_EQ(page.Width, 2970);
  EXPECT_EQ(page.Height, 4200);
  ASSERT_EQ(page.Figures.size(), 1u);
  EXPECT_EQ(page.Figures[0].points[0], QPoint(100, 4000));
  EXPECT_EQ(page.Figures[0].penColor, 0xFFFF0000);
  EXPECT_TRUE(f.ThumbnailPreview->isHidden());
  f.close();
  ConfigDlg = nullptr;
  ConfigSettings = nullptr;
}

TEST(PrintForm, PrintItemPrintsUnderTheDrawingsNameAndCloses) {
  Form f;
  TempFolder folder;
  TDrawForm window;
  window.drawing.FileName = "/home/u/DRAW/plan.jv1";
  window.ShowFileName();
  f.Printer.setOutputFormat(QPrinter::PdfFormat);
  f.Printer.setOutputFileName(QString::fromStdString(folder.File("job.pdf")));
  f.show();
  f.BuildPreview(OneLineDrawing(4, 0), BlackSettings(), {});
  f.PrintItem->trigger();
  EXPECT_EQ(f.PrintPreview->PrintJobTitle, QStringLiteral("Jorvak( plan.jv1 )"));
  EXPECT_GT(std::filesystem::file_size(folder.File("job.pdf")), 0u);
  EXPECT_FALSE(f.isVisible());
}

// The set-up proposes the PDF file beside the drawing under its own name,
// whatever dots the name holds and whatever was printed before. Qt writes
// the PDF by a QString: a name of CP932 bytes (図面.jv1 in a zip from
// Japanese Windows) is proposed as it reads, not as U+FFFD, which
// 平面図.jv1 and 立面図.jv1 would share.
TEST(PrintForm, PrinterSetUpProposesThePdfBesideTheDrawing) {
  Form f;
  TempFolder folder;
  TDrawForm window;
  const std::pair<std::string, std::string> names[] = {
      {"r1sym.jv1", "r1sym.pdf"},
      {"図面 です.v2.jv1", "図面 です.v2.pdf"},
      {"\x95\xBD\x96\xCA\x90\x7D.jv1", "平面図.pdf"},
  };
  for (const auto& [name, pdf] : names) {
    window.drawing.FileName = folder.File(name);
    window.ShowFileName();
    f.PrintPreview->PrintJobTitle = QStringLiteral("Jorvak( earlier.jv1 )");
    QString proposed;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      if (auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("filename"))) proposed = field->text();
      dialog->reject();
    });
    poll.start(200);
    f.PrintSetupItemClick();
    poll.stop();
    EXPECT_EQ(proposed.toStdString(), folder.File(pdf)) << pdf;
  }
}

TEST(PrintForm, ZoomItems) {
  Form f;
  f.P50Item->trigger();
  EXPECT_EQ(f.PrintPreview->ZoomState, jv::zsZoomOther);
  EXPECT_EQ(f.PrintPreview->Zoom, 50);
  f.P200Item->trigger();
  EXPECT_EQ(f.PrintPreview->Zoom, 200);
  f.AutoItem->trigger();
  EXPECT_EQ(f.PrintPreview->ZoomState, jv::zsZoomToFit);
}

class ClosingKeys : public testing::TestWithParam<int> {};
TEST_P(ClosingKeys, CloseTheForm) {
  Form f;
  f.show();
  ASSERT_TRUE(f.isVisible());
  if (GetParam() == Qt::Key_Escape) {
    f.CloseItem->trigger();
  } else {
    EXPECT_TRUE(f.FormKeyDown(GetParam()));
  }
  EXPECT_FALSE(f.isVisible());
}
INSTANTIATE_TEST_SUITE_P(Keys, ClosingKeys, testing::Values(int(Qt::Key_F6), int(Qt::Key_F7), int(Qt::Key_Escape)));

// The PDF file's page rendered at 50 dpi by poppler; null when it fails.
QImage RenderedPdf(const QString& pdftoppm, TempFolder& folder, const std::string& pdf) {
  QProcess render;
  render.start(pdftoppm, {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-png"),
                          QStringLiteral("-singlefile"), QString::fromStdString(folder.File(pdf)),
                          QString::fromStdString(folder.File("page"))});
  if (!render.waitForFinished(60000) || render.exitCode() != 0) {
    ADD_FAILURE() << render.readAllStandardError().toStdString();
    return {};
  }
  return QImage(QString::fromStdString(folder.File("page.png")));
}

TEST(PrintForm, PrintingToAPdfShowsTheLine) {
  const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
  JV_REQUIRE_INPUT(!pdftoppm.isEmpty(), "pdftoppm (poppler-utils)");
  Form f;
  TempFolder folder;
  jv::PrintSettings s = BlackSettings();
  s.PrintWidthFac = 4;  // width 3 x 5 = 15 units: 1.5 mm, plain at any resolution
  f.BuildPreview(OneLineDrawing(4, 0, 3), s, {});
  f.Printer.setOutputFormat(QPrinter::PdfFormat);
  f.Printer.setOutputFileName(QString::fromStdString(folder.File("page.pdf")));
  f.Printer.setPageSize(QPageSize(QPageSize::A4));
  f.Printer.setPageOrientation(QPageLayout::Landscape);
  ASSERT_TRUE(f.PrintPreview->Print(f.Printer).pdfWritten);
  ASSERT_GT(std::filesystem::file_size(folder.File("page.pdf")), 0u);

  // Rendered at 50 dpi: 1 paper unit is 50 / 254 pixels.
  const QImage image = RenderedPdf(pdftoppm, folder, "page.pdf");
  ASSERT_FALSE(image.isNull());
  const double k = 50.0 / 254.0;
  EXPECT_NEAR(image.width(), 2970 * k, 2);
  EXPECT_NEAR(image.height(), 2100 * k, 2);
  auto dark = [&](double ux, double uy) {
    const QPoint p(int(ux * k), int(uy * k));
    int best = 255;
    for (int dy = -1; dy <= 1; ++dy) best = std::min(best, qGray(image.pixel(p.x(), std::clamp(p.y() + dy, 0, image.height() - 1))));
    return best < 128;
  };
  // On the line (from 100 to 2000 units across, 1900 down) and off it.
  EXPECT_TRUE(dark(300, 1900));
  EXPECT_TRUE(dark(1000, 1900));
  EXPECT_TRUE(dark(1900, 1900));
  EXPECT_FALSE(dark(1000, 1500));
  EXPECT_FALSE(dark(2400, 1900));
  EXPECT_FALSE(dark(50, 1900));
}

// The PDF file is made in memory, no longer by the printer: a printer set
// to grey scale still gives a grey page, as the printer's PDF was, and one
// in colour a red line.
TEST(PrintForm, APdfInGreyScaleIsGrey) {
  const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
  JV_REQUIRE_INPUT(!pdftoppm.isEmpty(), "pdftoppm (poppler-utils)");
  Form f;
  TempFolder folder;
  PageFigure line;
  line.penColor = 0xFFFF0000;
  line.penWidth = 50;
  line.points = {QPoint(100, 1000), QPoint(2800, 1000)};
  f.PrintPreview->Page = {2970, 2100, {line}};
  f.Printer.setOutputFormat(QPrinter::PdfFormat);
  f.Printer.setOutputFileName(QString::fromStdString(folder.File("page.pdf")));
  f.Printer.setPageSize(QPageSize(QPageSize::A4));
  f.Printer.setPageOrientation(QPageLayout::Landscape);
  for (const QPrinter::ColorMode mode : {QPrinter::Color, QPrinter::GrayScale}) {
    f.Printer.setColorMode(mode);
    ASSERT_TRUE(f.PrintPreview->Print(f.Printer).pdfWritten);
    const QImage image = RenderedPdf(pdftoppm, folder, "page.pdf");
    ASSERT_FALSE(image.isNull());
    const QRgb on = image.pixel(int(1450 * 50.0 / 254), int(1000 * 50.0 / 254));
    EXPECT_LT(qGreen(on), 128) << mode;
    if (mode == QPrinter::Color)
      EXPECT_GT(qRed(on), 200) << "red";
    else
      EXPECT_TRUE(qRed(on) == qGreen(on) && qGreen(on) == qBlue(on)) << std::hex << on;
  }
}

TEST(PrintForm, ClipboardGetsThePageAsAnImage) {
  Form f;
  f.BuildPreview(OneLineDrawing(4, 0, 3), BlackSettings(), {});
  QGuiApplication::clipboard()->clear();
  f.ClipItem->trigger();
  const QImage image = QGuiApplication::clipboard()->image();
  ASSERT_FALSE(image.isNull());
  EXPECT_GT(image.width(), image.height());  // landscape
}

// A print that could not start is said once; the next print, here to a PDF
// file, works without a restart.
TEST(PrintForm, APrintAfterAFailedOneStillPrints) {
  struct Row {
    const char* what;
    bool nativeWithoutPrinter;
  };
  const Row rows[] = {{"into a missing folder", false}, {"to no printer", true}};
  for (const Row& r : rows) {
    if (r.nativeWithoutPrinter && !QPrinterInfo::availablePrinters().isEmpty()) continue;
    Form f;
    TempFolder folder;
    jv::RecordingUiServices ui;
    jv::ScopedUi scope(ui);
    f.BuildPreview(OneLineDrawing(4, 0), BlackSettings(), {});
    if (!r.nativeWithoutPrinter) {
      f.Printer.setOutputFormat(QPrinter::PdfFormat);
      f.Printer.setOutputFileName(QString::fromStdString(folder.File("missing/page.pdf")));
    }
    f.PrintItem->trigger();
    ASSERT_EQ(ui.messages.size(), 1u) << r.what;
    f.Printer.setOutputFormat(QPrinter::PdfFormat);
    f.Printer.setOutputFileName(QString::fromStdString(folder.File("page.pdf")));
    f.PrintItem->trigger();
    EXPECT_EQ(ui.messages.size(), 1u) << r.what;
    std::error_code ec;
    EXPECT_GT(std::filesystem::file_size(folder.File("page.pdf"), ec), 0u) << r.what;
  }
}

TEST(PrintForm, MetafileItemWritesTheChosenFile) {
  Form f;
  TempFolder folder;
  jv::RecordingUiServices ui;
  jv::ScopedUi scope(ui);
  f.BuildPreview(OneLineDrawing(4, 0), BlackSettings(), {});
  ui.fileNames.push_back(folder.File("drawing"));  // the default extension is added
  f.MetaFileItem->trigger();
  const std::string bytes = folder.Read("drawing.emf");
  ASSERT_GE(bytes.size(), 108u);
  EXPECT_EQ(bytes.substr(40, 4), " EMF");
  EXPECT_TRUE(ui.messages.empty());
  // A file that cannot be written is reported, with the system's reason.
  ui.fileNames.push_back(folder.File("missing/drawing.emf"));
  f.MetaFileItem->trigger();
  EXPECT_EQ(ui.beeps, 1);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_TRUE(ui.messages[0].text.ends_with(std::string("\n") + std::strerror(ENOENT))) << ui.messages[0].text;
}

// A metafile named like a drawing was written into the drawing's name; an
// existing file was replaced without a question.
TEST(PrintForm, MetafileItemKeepsToItsKindAndAsksBeforeReplacing) {
  Form f;
  TempFolder folder;
  jv::RecordingUiServices ui;
  jv::ScopedUi scope(ui);
  f.BuildPreview(OneLineDrawing(4, 0), BlackSettings(), {});
  ui.fileNames.push_back(folder.File("page.jv1"));
  f.MetaFileItem->trigger();
  EXPECT_FALSE(std::filesystem::exists(folder.File("page.jv1")));
  EXPECT_EQ(folder.Read("page.jv1.emf").substr(40, 4), " EMF");
  folder.Write("kept.emf", "old");
  ui.fileNames.push_back(folder.File("kept.emf"));
  ui.answers.push_back(jv::MessageResult::No);
  f.MetaFileItem->trigger();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].buttons, jv::MessageButtons::YesNo);
  EXPECT_EQ(folder.Read("kept.emf"), "old");
  ui.fileNames.push_back(folder.File("kept.emf"));
  ui.answers.push_back(jv::MessageResult::Yes);
  f.MetaFileItem->trigger();
  EXPECT_EQ(folder.Read("kept.emf").substr(40, 4), " EMF");
}

}  // namespace
