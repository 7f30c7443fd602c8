#include "app/print/print_preview.h"

#include "app/print/emf_writer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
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

// The bytes a file descriptor holds, from its start; nothing when a read fails.
std::optional<std::vector<uint8_t>> AllBytes(int fd, int& error) {
  std::vector<uint8_t> bytes;
  uint8_t block[65536];
  for (off_t at = 0;;) {
    const ssize_t n = ::pread(fd, block, sizeof block, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = errno;
      return std::nullopt;
    }
    if (n == 0) return bytes;
    bytes.insert(bytes.end(), block, block + n);
    at += n;
  }
}

}  // namespace

TPrintPreview::PrintOutcome TPrintPreview::Print(QPrinter& settings) {
  // A printer whose start failed can stay active for good and refuse every
  // later print, also to a file: each print takes a fresh one.
  QPrinter printer;
  TakePrinterSettings(settings, printer);
  PrintOutcome out;
  // Qt's PDF writer takes no notice of a write that fails: on a full disk
  // it left a file cut short, the older one gone, and said it printed. It
  // writes into memory instead, a file of this process alone.
  int memory = -1;
  if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
    out.pdf = std::filesystem::path(QFile::encodeName(printer.outputFileName()).toStdString());
    memory = ::memfd_create("jorvak-pdf", MFD_CLOEXEC);
    if (memory < 0) {
      out.started = true;
      out.pdfWritten = {errno};
      return out;
    }
    printer.setOutputFileName(QStringLiteral("/proc/self/fd/%1").arg(memory));
    printer.setOutputFormat(QPrinter::PdfFormat);
  }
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
  if (memory >= 0) {
    if (out.started) {
      int error = 0;
      const std::optional<std::vector<uint8_t>> bytes = AllBytes(memory, error);
      if (!bytes) out.pdfWritten = {error};
      else if (bytes->empty()) out.pdfWritten = {EIO};
      else out.pdfWritten = WriteFileAtomically(out.pdf, *bytes);
    }
    ::close(memory);
  }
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
