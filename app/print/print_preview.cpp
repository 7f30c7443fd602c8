#include "app/print/print_preview.h"

#include "app/print/emf_writer.h"

#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QScrollArea>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace jv {

namespace {
// The clipboard image: fine enough to read, small enough for an A0 sheet.
constexpr double kClipboardDotsPerInch = 150;
constexpr double kClipboardMaxPixels = 40e6;
constexpr int kMargin = 8;  // screen pixels of grey around the sheet
}  // namespace

TPrintPreview::TPrintPreview(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("PrintPreview"));
  setAutoFillBackground(false);
}

void TPrintPreview::SetPaperType(TPaperType type) {
  PaperType = type;
  if (type == pA3) portraitWidth_ = 2970, portraitHeight_ = 4200;
  if (type == pA4) portraitWidth_ = 2100, portraitHeight_ = 2970;
}

void TPrintPreview::SetCustomPaper(int width, int height) {
  PaperType = pCustom;
  portraitWidth_ = width;
  portraitHeight_ = height;
}

int TPrintPreview::PaperWidth() const { return Orientation == poPortrait ? portraitWidth_ : portraitHeight_; }
int TPrintPreview::PaperHeight() const { return Orientation == poPortrait ? portraitHeight_ : portraitWidth_; }

void TPrintPreview::SetZoomState(TZoomState s) {
  ZoomState = s;
  UpdateSize();
}

void TPrintPreview::SetZoom(int percent) {
  Zoom = std::clamp(percent, 1, 1000);
  ZoomState = zsZoomOther;
  UpdateSize();
}

double TPrintPreview::ScreenScale() const {
  const double real = logicalDpiX() / kUnitsPerInch;  // 100 %: the paper's true size
  if (ZoomState == zsZoomOther) return real * Zoom / 100.0;
  QSize room = size();
  if (auto* area = qobject_cast<QScrollArea*>(parentWidget() ? parentWidget()->parentWidget() : nullptr))
    room = area->viewport()->size();
  const double w = std::max(1, room.width() - 2 * kMargin), h = std::max(1, room.height() - 2 * kMargin);
  return std::min(w / std::max(1, PaperWidth()), h / std::max(1, PaperHeight()));
}

void TPrintPreview::NewPage() {
  Page.Figures.clear();
  Page.Width = PaperWidth();
  Page.Height = PaperHeight();
}

void TPrintPreview::BeginDoc() {
  State = psCreating;
  NewPage();
}

void TPrintPreview::EndDoc() {
  State = psReady;
  UpdateSize();
  update();
}

QSize TPrintPreview::sizeHint() const {
  const double s = ScreenScale();
  return {int(PaperWidth() * s) + 2 * kMargin, int(PaperHeight() * s) + 2 * kMargin};
}

void TPrintPreview::UpdateSize() {
  if (ZoomState == zsZoomOther)
    setFixedSize(sizeHint());
  else {
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  }
  update();
}

void TPrintPreview::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(128, 128, 128));
  const double s = ScreenScale();
  // The sheet stands in the middle of whatever room the widget has.
  const double w = Page.Width * s, h = Page.Height * s;
  const QRectF sheet(std::max<double>(kMargin, (width() - w) / 2), std::max<double>(kMargin, (height() - h) / 2), w, h);
  p.fillRect(sheet, Qt::white);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setClipRect(sheet);
  PaintRecordedPage(p, Page, s, sheet.topLeft());
}

namespace {

// What the set-up dialog may have chosen, onto a printer not used before.
void TakePrinterSettings(const QPrinter& from, QPrinter& to) {
  if (from.outputFormat() == QPrinter::PdfFormat) {
    to.setOutputFormat(QPrinter::PdfFormat);
  } else {
    to.setPrinterName(from.printerName());
  }
  to.setOutputFileName(from.outputFileName());
  to.setResolution(from.resolution());
  to.setPageLayout(from.pageLayout());
  to.setCopyCount(from.copyCount());
  to.setCollateCopies(from.collateCopies());
  to.setDuplex(from.duplex());
  to.setColorMode(from.colorMode());
  to.setPageOrder(from.pageOrder());
}

// The page in grey, as a printer set to grey scale prints it.
RecordedPage InGrey(RecordedPage page) {
  const auto grey = [](QRgb c) { return qRgba(qGray(c), qGray(c), qGray(c), qAlpha(c)); };
  for (PageFigure& f : page.Figures) {
    f.penColor = grey(f.penColor);
    f.brushColor = grey(f.brushColor);
    if (!f.raster.isNull()) f.raster = f.raster.convertToFormat(QImage::Format_Grayscale8);
  }
  return page;
}

// A PDF file as the printer would write it, made in memory: Qt's PDF writer
// takes no notice of a write that fails, and a file of any kind (a memory
// file too) is cut by a file-size limit and by a full disk without a word.
// The memory block holds it whole; the disk gets it through the one save
// that checks its write.
QByteArray PdfOf(const RecordedPage& page, const QPrinter& printer, const QString& title) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter pdf(&buffer);
  pdf.setTitle(title);
  pdf.setCreator(printer.creator());
  pdf.setResolution(printer.resolution());
  // The page's origin is the paper's corner, not the printable area's.
  QPageLayout layout = printer.pageLayout();
  layout.setMode(QPageLayout::FullPageMode);
  pdf.setPageLayout(layout);
  QPainter painter;
  if (!painter.begin(&pdf)) return {};
  painter.setRenderHint(QPainter::Antialiasing, true);
  const bool grey = printer.colorMode() == QPrinter::GrayScale;
  PaintRecordedPage(painter, grey ? InGrey(page) : page, pdf.resolution() / kUnitsPerInch);
  if (!painter.end()) return {};
  return bytes;
}

}  // namespace

TPrintPreview::PrintOutcome TPrintPreview::Print(QPrinter& settings) {
  PrintOutcome out;
  if (settings.outputFormat() == QPrinter::PdfFormat && !settings.outputFileName().isEmpty()) {
    out.pdf = std::filesystem::path(QFile::encodeName(settings.outputFileName()).toStdString());
    State = psPrinting;
    const QByteArray bytes = PdfOf(Page, settings, PrintJobTitle);
    State = psReady;
    out.started = true;
    out.pdfWritten = bytes.isEmpty()
                         ? SaveResult{EIO}
                         : WriteFileAtomically(out.pdf, std::string_view(bytes.constData(), size_t(bytes.size())));
    return out;
  }
  // A printer whose start failed can stay active for good and refuse every
  // later print, also to a file: each print takes a fresh one.
  QPrinter printer;
  TakePrinterSettings(settings, printer);
  State = psPrinting;
  printer.setDocName(PrintJobTitle);
  // The page's origin is the paper's corner, not the printable area's.
  printer.setFullPage(true);
  QPainter painter;
  out.started = painter.begin(&printer);
  if (out.started) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    PaintRecordedPage(painter, Page, printer.resolution() / kUnitsPerInch);
    out.started = painter.end();
  }
  State = psReady;
  return out;
}

void TPrintPreview::CopyToClipboard() {
  double dpi = kClipboardDotsPerInch;
  const double pixels = double(Page.Width) * Page.Height * (dpi / kUnitsPerInch) * (dpi / kUnitsPerInch);
  if (pixels > kClipboardMaxPixels) dpi *= std::sqrt(kClipboardMaxPixels / pixels);
  QGuiApplication::clipboard()->setImage(RenderRecordedPage(Page, dpi));
}

jv::SaveResult TPrintPreview::SaveAsEmf(const std::filesystem::path& path) const { return WriteEmfFile(path, Page); }

}  // namespace jv
