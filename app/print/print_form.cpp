/*
 * Shows the drawing's current page as it will print and sends it to a printer, the clipboard or a
 * metafile. Showing the form gives the printer the page's paper, then BuildPreview records the
 * figures through the inherited renderer and hands the recorded page to the preview widget, which
 * the menu commands work on. Those commands therefore need a preview built beforehand. Settings
 * are copied when the form is shown, so a later change of configuration appears at the next
 * showing. Failures to print or to save a file are told to the user and leave the form open.
 */
#include "app/print/print_form.h"

#include "platform/ui/error_boxes.h"
#include "platform/ui/named_files_boxes.h"
#include "core/files/missing_named_files.h"
#include "platform/text/language_texts.h"
#include "app/settings/config_dlg.h"
#include "core/files/save_names.h"
#include "core/model/pages_layers.h"
#include "core/window/draw_form.h"
#include "platform/text/cp932.h"
#include "platform/text/cp932_qt.h"
#include "platform/text/path_text.h"
#include "platform/ui/ui_services.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QScrollArea>
#include <QStatusBar>
#include <QVBoxLayout>

#include <cmath>
#include <filesystem>

namespace jv {

namespace {

QString TextOf(int id) { return QStringFromCp932(ProgramTexts().TextById(id)); }

// TColor keeps red in the low byte and blue in the third, the reverse of QRgb: 0x0000FF becomes
// opaque red, 0xFFFF0000.
QRgb RgbOf(TColor c) { return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// Portrait sizes of A0, A1 and A2 in 0.1 mm.
constexpr int kLargePapers[3][2] = {{8410, 11890}, {5940, 8410}, {4200, 5940}};
constexpr int kPrintNotStarted = 0x075E;
constexpr int kSaveFailed = 0x0382;
constexpr int kOverwriteQuestion = 0x0304;
constexpr int kNotWritten = 0x0313;

}  // namespace

std::optional<int> FindDriverPaper(const std::vector<DriverPaper>& papers, int paperCode) {
  // Also guards the table index below; A3 and A4 are set by their Qt sizes in SetPrinterPaper.
  if (paperCode < 0 || paperCode > 2) return std::nullopt;
  const int w = kLargePapers[paperCode][0], h = kLargePapers[paperCode][1];
  // For A1, a paper of 5945 by 8402 matches, being 5 and 8 off, while 5950 by 8410 does not, being
  // exactly 10 off. Width is compared with width, so a paper listed in landscape does not match.
  for (const DriverPaper& p : papers)
    if (std::abs(p.width - w) < 10 && std::abs(p.height - h) < 10) return p.id;
  return std::nullopt;
}

THVLinePattern PrintPattern(const TConfigDlg& c) {
  // The order is that of the pattern's slots: two lengths each for dash and dot, then three for
  // each of the mixed styles.
  const double v[13] = {c.Dash1,       c.Dash2,       c.Dot1,           c.Dot2,           c.DashDot1,
                        c.DashDot2,    c.DashDot3,    c.DashDotDot1,    c.DashDotDot2,    c.DashDotDot3,
                        c.DashDotDotDot1, c.DashDotDotDot2, c.DashDotDotDot3};
  THVLinePattern p{};
  for (int i = 0; i < 13; ++i) {
    const double t = std::trunc(v[i] * 10);
    // Converting a double outside the range of the integer is undefined, so the value is clamped
    // first and anything not finite becomes 0. A setting of 2.57 gives 25.
    p[size_t(i)] = std::isfinite(t) ? std::int32_t(std::clamp(t, -1e6, 1e6)) : 0;
  }
  return p;
}

// The renderer works from this copy and does not read the configuration dialog while it prints.
PrintSettings PrintSettingsOf(const TConfigDlg& c) {
  PrintSettings s;
  s.PrintWidthFac = c.PrintWidthFac;
  s.PrintDimWidthFac = c.PrintDimWidthFac;
  s.PrintMoveX = c.PrintMoveX;
  s.PrintMoveY = c.PrintMoveY;
  s.ColorPrint = c.ColorPrint;
  s.FontName = c.FontName;
  s.FontFac = c.FontFac;
  for (int i = 0; i < kColorCount; ++i) s.ColorTable[size_t(i)] = RgbOf(c.ColorTable[i]);
  s.TitleFolder = c.TitleFolder;
  s.SymbolFolder = c.SymbolFolder;
  // Filled by position, so the order must follow the members of the target structure. FontFac is
  // passed here for dimension texts and separately above for notes.
  s.Dimensions = {c.ArrowLen, c.ArrowWidth, c.DimOutLen, c.DimOverLen, c.DimSpace, c.DimTextShift, c.DimDotDia,
                  c.FontFac};
  return s;
}

}  // namespace jv

using namespace jv;

TPrintForm::TPrintForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("PrintForm"));
  resize(800, 600);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  MainMenu1 = new QMenuBar(this);
  MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
  layout->setMenuBar(MainMenu1);
  PrintItem = MainMenu1->addAction(QString());
  PrintItem->setObjectName(QStringLiteral("PrintItem"));
  PrintSetupItem = MainMenu1->addAction(QString());
  PrintSetupItem->setObjectName(QStringLiteral("PrintSetupItem"));
  ViewItem = MainMenu1->addMenu(QString());
  ViewItem->setObjectName(QStringLiteral("ViewItem"));
  AutoItem = ViewItem->addAction(QStringLiteral("AUTO"));
  P50Item = ViewItem->addAction(QStringLiteral("50%"));
  P100Item = ViewItem->addAction(QStringLiteral("100%"));
  P150Item = ViewItem->addAction(QStringLiteral("150%"));
  P200Item = ViewItem->addAction(QStringLiteral("200%"));
  SaveItem = MainMenu1->addMenu(QString());
  SaveItem->setObjectName(QStringLiteral("SaveItem"));
  ClipItem = SaveItem->addAction(QString());
  MetaFileItem = SaveItem->addAction(QString());
  CloseItem = MainMenu1->addAction(QString());
  // Escape thus arrives as this action's shortcut and ends in close(), as choosing the menu item
  // does.
  CloseItem->setShortcut(QKeySequence(Qt::Key_Escape));
  const std::pair<QAction*, const char*> names[] = {{AutoItem, "AutoItem"}, {P50Item, "P50Item"},
                                                    {P100Item, "P100Item"}, {P150Item, "P150Item"},
                                                    {P200Item, "P200Item"}, {ClipItem, "ClipItem"},
                                                    {MetaFileItem, "MetaFileItem"}, {CloseItem, "CloseItem"}};
  for (auto [a, n] : names) a->setObjectName(QString::fromLatin1(n));

  PreviewArea = new QScrollArea(this);
  PreviewArea->setWidgetResizable(true);
  PreviewArea->setAlignment(Qt::AlignCenter);
  // Created without a parent because the scroll area takes ownership in setWidget.
  PrintPreview = new TPrintPreview;
  PreviewArea->setWidget(PrintPreview);
  layout->addWidget(PreviewArea, 1);
  ThumbnailPreview = new QWidget(this);  // kept hidden: the form shows one page
  ThumbnailPreview->setObjectName(QStringLiteral("ThumbnailPreview"));
  ThumbnailPreview->hide();

  StatusBar = new QStatusBar(this);
  StatusBar->setObjectName(QStringLiteral("StatusBar"));
  StatusBar->setSizeGripEnabled(false);
  StatusBar->setToolTip(QString::fromUtf8("現在のプリンターの状態"));
  const int widths[4] = {300, 50, 50, 50};
  for (int i = 0; i < 4; ++i) {
    StatusPanels[i] = new QLabel(StatusBar);
    StatusPanels[i]->setMinimumWidth(widths[i]);
    if (i == 2) StatusPanels[i]->setAlignment(Qt::AlignCenter);
    // The first panel, which holds the printer's name, takes the spare width; the others stay near
    // their minimum.
    StatusBar->addWidget(StatusPanels[i], i == 0 ? 1 : 0);
  }
  layout->addWidget(StatusBar);

  connect(PrintItem, &QAction::triggered, this, [this] { PrintItemClick(); });
  connect(PrintSetupItem, &QAction::triggered, this, [this] { PrintSetupItemClick(); });
  connect(AutoItem, &QAction::triggered, this, [this] { PrintPreview->SetZoomState(zsZoomToFit); });
  const std::pair<QAction*, int> zooms[] = {{P50Item, 50}, {P100Item, 100}, {P150Item, 150}, {P200Item, 200}};
  // The zoom is copied into each lambda, since the loop variable is gone by the time an action
  // fires.
  for (auto [a, z] : zooms) connect(a, &QAction::triggered, this, [this, z = z] { PrintPreview->SetZoom(z); });
  connect(ClipItem, &QAction::triggered, this, [this] { ClipItemClick(); });
  connect(MetaFileItem, &QAction::triggered, this, [this] { MetaFileItemClick(); });
  connect(CloseItem, &QAction::triggered, this, &QDialog::close);

  RunPrinterSetup = [this](QPrinter& printer) {
    QPrintDialog dialog(&printer);
    // The dialog fills its file field from the document name when it shows;
    // the PDF file is proposed beside the drawing instead, once it is up.
    const QString proposal = printer.outputFileName().isEmpty() ? ProposedPdfName : QString();
    // A printer that already has an output file keeps it, so a file chosen in an earlier set-up is
    // not replaced by the proposal.
    if (!proposal.isEmpty()) {
      // The queued call waits for the event loop that exec() runs below, while the dialog on the
      // stack is still alive. If the dialog has no field of that name, nothing is proposed.
      QMetaObject::invokeMethod(
          &dialog,
          [&dialog, proposal] {
            if (auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("filename"))) field->setText(proposal);
          },
          Qt::QueuedConnection);
    }
    return dialog.exec() == QDialog::Accepted;
  };
  // Needs the actions and menus made above, since it gives them their texts.
  FormCreate();
}

void TPrintForm::FormCreate() {
  PrintItem->setText(TextOf(0x750));
  PrintSetupItem->setText(TextOf(0x751));
  ViewItem->setTitle(TextOf(0x752));
  SaveItem->setTitle(TextOf(0x753));
  ClipItem->setText(TextOf(0x754));
  MetaFileItem->setText(TextOf(0x755));
  CloseItem->setText(TextOf(0x756));
}

void TPrintForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A show event from the window system, such as a restore, must not build the preview again: that
  // would reset the zoom and repeat the notices about missing files.
  if (!event->spontaneous()) FormShow();
}

bool TPrintForm::FormKeyDown(int key) {
  if (key != Qt::Key_F6 && key != Qt::Key_F7) return false;
  close();
  return true;
}

void TPrintForm::keyPressEvent(QKeyEvent* event) {
  if (!FormKeyDown(event->key())) QDialog::keyPressEvent(event);
}

void TPrintForm::SetPrinterPaper(const jv::tgPage& page) {
  // The printer object lives as long as the form, so a copy count chosen at an earlier showing
  // would otherwise carry over.
  Printer.setCopyCount(1);
  std::optional<QPageSize> size;
  if (page.PaperCode <= 2) {
    std::vector<DriverPaper> papers;
    const QList<QPageSize> offered = QPrinterInfo(Printer).supportedPageSizes();
    for (int i = 0; i < offered.size(); ++i) {
      const QSizeF mm = offered[i].size(QPageSize::Millimeter);
      // Sizes become whole tenths of a millimetre, 841 mm giving 8410. The id is the index into
      // the offered list, which is how the match is looked up below.
      papers.push_back({i, int(std::lround(mm.width() * 10)), int(std::lround(mm.height() * 10))});
    }
    if (auto id = FindDriverPaper(papers, page.PaperCode)) {
      size = offered[*id];
    } else {
      // No driver paper within 1 mm: the sheet's own size, as a custom paper.
      const int* p = kLargePapers[page.PaperCode];
      size = QPageSize(QSizeF(p[0] / 10.0, p[1] / 10.0), QPageSize::Millimeter);
    }
  } else if (page.PaperCode == 3) {
    size = QPageSize(QPageSize::A3);
  } else if (page.PaperCode == 4) {
    size = QPageSize(QPageSize::A4);
  }
  // A paper code above 4 sets no size, and the printer keeps the paper it has.
  if (size) Printer.setPageSize(*size);
  // The sizes above are given in portrait; a landscape page is reached through the orientation and
  // not by swapping width and height.
  Printer.setPageOrientation(page.Orientation ? QPageLayout::Portrait : QPageLayout::Landscape);
}

// A code outside 0 to 4 leaves the preview's paper as it was and the caption without a paper name.
void TPrintForm::SetPaper(int c, bool portrait) {
  QString caption = TextOf(0x757);
  if (c >= 0 && c <= 2) {
    caption += QStringLiteral("A%1").arg(c);
    PrintPreview->SetCustomPaper(kLargePapers[c][0], kLargePapers[c][1]);
  } else if (c == 3 || c == 4) {
    caption += QStringLiteral("A%1").arg(c);
    PrintPreview->SetPaperType(c == 3 ? pA3 : pA4);
  }
  caption += TextOf(portrait ? 0x758 : 0x759);
  setWindowTitle(caption);
  PrintPreview->SetOrientation(portrait ? poPortrait : poLandscape);
}

void TPrintForm::ShowPrinterStatus() {
  StatusPanels[0]->setText(Printer.printerName());
  // Cleared first because only a custom or unknown paper fills this panel, and an older notice
  // would otherwise remain.
  StatusPanels[3]->clear();
  const QPageSize size = Printer.pageLayout().pageSize();
  if (!size.isValid() || size.id() == QPageSize::Custom) {
    StatusPanels[1]->setText(TextOf(0x75A));
    StatusPanels[3]->setText(TextOf(0x75B));
  } else {
    StatusPanels[1]->setText(size.name());
  }
  StatusPanels[2]->setText(TextOf(Printer.pageLayout().orientation() == QPageLayout::Landscape ? 0x75C : 0x75D));
}

void TPrintForm::BuildPreview(const jv::Drawing& drawing, const PrintSettings& settings,
                              const THVLinePattern& pattern) {
  // One paper unit is 0.1 mm, so at a scale of 1 a line of 10 mm is 100 units long.
  UnitSize = 0.1;
  ShowPrinterStatus();
  Pattern = pattern;
  PrintPreview->NewPage();
  PrintPreview->SetZoomState(zsZoomToFit);
  PrintPreview->UsePrinterOptions = false;
  PrintPreview->SetOrientation(poPortrait);
  ClipItem->setVisible(true);
  MetaFileItem->setVisible(true);
  // Without a valid current page a default one stands in, and the form still shows a sheet, but
  // with nothing printed on it.
  const bool valid = drawing.CurrentPage >= 0 && size_t(drawing.CurrentPage) < drawing.Pages.size();
  const jv::tgPage page = valid ? drawing.Pages[size_t(drawing.CurrentPage)] : jv::tgPage{};
  SetPaper(page.PaperCode, page.Orientation != 0);
  // Read after SetPaper, since width and height depend on the paper and orientation chosen there.
  // Clipping uses this rectangle.
  PaperRect = {0, 0, double(PrintPreview->PaperWidth()), double(PrintPreview->PaperHeight())};
  ThumbnailPreview->hide();
  PrintScale = page.PageScale;
  // WorldToPaper subtracts from this height to turn upward drawing coordinates into downward paper
  // ones.
  PaperHeightUnits = PrintPreview->PaperHeight();
  Settings = settings;

  PrintPreview->BeginDoc();
  // Empties the recorded page and the count of dropped elements, so it must come before anything
  // is drawn. Settings, scale and paper rectangle are already in place by now.
  BeginPage(PrintPreview->PaperWidth(), PrintPreview->PaperHeight());
  HVLine.SetLinePattern(Pattern);
  PageCanvas.Pen.Color = 0xFF000000;
  if (valid) PrintPage(drawing);
  // The recorded figures are handed over when drawing is complete and before the document is
  // ended.
  PrintPreview->Page = Page;
  PrintPreview->EndDoc();
  // The count is gathered by PrintElement and reported once for the whole page, not element by
  // element.
  if (DroppedComposites > 0)
    ShowErrorMessage(ProgramTexts().TextById(jv::kPrimitivesDroppedTextId) + std::to_string(DroppedComposites));
  // The page prints without what its folders lack: named, as at the export.
  if (valid) {
    const jv::MissingNamedFiles missing =
        jv::FindMissingNamedFiles(drawing, settings.SymbolFolder, settings.TitleFolder, drawing.CurrentPage);
    jv::ShowNamedFilesNotFound(jv::kSymbolsNotFound, missing.symbols);
    jv::ShowNamedFilesNotFound(jv::kFramesNotFound, missing.frames);
  }
}

void TPrintForm::FormShow() {
  // Takes one waiting cursor off Qt's stack; it does nothing when none is set.
  QApplication::restoreOverrideCursor();
  if (!DrawForm || !ConfigDlg) return;
  const jv::Drawing& d = DrawForm->drawing;
  // The printer's paper is set first because BuildPreview begins by showing the printer's status.
  if (d.CurrentPage >= 0 && size_t(d.CurrentPage) < d.Pages.size()) SetPrinterPaper(d.Pages[size_t(d.CurrentPage)]);
  BuildPreview(d, PrintSettingsOf(*ConfigDlg), PrintPattern(*ConfigDlg));
}

void TPrintForm::PrintItemClick() {
  // When the preview is not ready nothing is printed and the form simply closes.
  if (PrintPreview->State == psReady) {
    // BuildPreview turned this off for the display; printing turns it on.
    PrintPreview->UsePrinterOptions = true;
    const std::string drawing = DrawForm ? DrawForm->drawing.FileName : std::string();
    PrintPreview->PrintJobTitle =
        QStringLiteral("Jorvak( ") + QStringFromPath(std::filesystem::path(drawing).filename().string()) + QStringLiteral(" )");
    // Without a printer (or with one that refuses the job) nothing was
    // printed: the user is told, and the preview stays for another try.
    const TPrintPreview::PrintOutcome printed = PrintPreview->Print(Printer);
    if (!printed.started) {
      Ui().MessageBox(ProgramTexts().TextById(kPrintNotStarted), ProgramTexts().TextById(0x300), MessageIcon::Stop,
                      MessageButtons::Ok);
      return;
    }
    // A PDF file that could not be saved: the older one stays, and so does
    // the preview, for another try.
    if (!printed.pdfWritten) {
      // The message box takes CP932 text. The path and the reason are converted, while the
      // program's texts are in that encoding already.
      Ui().MessageBox(Cp932FromUtf8Replacing(printed.pdf.string()) + "\n" + ProgramTexts().TextById(kNotWritten) +
                          "\n" + Cp932FromUtf8Replacing(printed.pdfWritten.Reason()),
                      ProgramTexts().TextById(0x300), MessageIcon::Stop, MessageButtons::Ok);
      return;
    }
  }
  close();
}

void TPrintForm::PrintSetupItemClick() {
  const std::string drawing = DrawForm ? DrawForm->drawing.FileName : std::string();
  // Qt writes the PDF by a QString: a name that is no UTF-8 is proposed as
  // it reads, so that two drawings Qt would spell alike keep two PDFs.
  ProposedPdfName = drawing.empty() ? QString() : QStringFromPath(jv::ChangeFileExt(drawing, ".pdf"));
  Printer.setDocName(QStringFromPath(std::filesystem::path(drawing).filename().string()));
  // A cancelled set-up leaves the status bar as it was.
  if (RunPrinterSetup && RunPrinterSetup(Printer)) ShowPrinterStatus();
}

void TPrintForm::ClipItemClick() { PrintPreview->CopyToClipboard(); }

void TPrintForm::MetaFileItemClick() {
  FileDialogRequest request;
  request.filter = "EMF|*.emf";
  const std::optional<std::string> name = Ui().SaveFileName(request);
  if (!name) return;
  // The final name is worked out first, so the question about overwriting concerns the very file
  // that will be written.
  const std::filesystem::path path(SaveName(*name, SavedKind::Metafile));
  // The dialog leaves the question to the program, as every save's.
  std::error_code ec;
  // If the existence test itself fails it counts as no file: no question is asked, and the save
  // that follows reports any trouble.
  if (std::filesystem::exists(path, ec) &&
      Ui().MessageBox(Cp932FromUtf8Replacing(path.string()) + "\n" + ProgramTexts().TextById(kOverwriteQuestion),
                      ProgramTexts().TextById(0x300), MessageIcon::Question,
                      MessageButtons::YesNo) != MessageResult::Yes)
    return;
  // A file that could not be written is said so, with why, not passed over.
  if (const SaveResult written = PrintPreview->SaveAsEmf(path); !written) {
    // The built-in wording serves when the language texts have none for this message.
    const std::string worded = ProgramTexts().TextById(kSaveFailed);
    ShowErrorMessage((worded.empty() ? Cp932Literal("保存に失敗しました！") : worded) + "\n" +
                     Cp932FromUtf8Replacing(written.Reason()));
  }
}
