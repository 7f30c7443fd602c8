#pragma once
// The print preview: an own widget over the recorded page. It holds the
// paper (A3 and A4 as standard sizes, any other size as custom width and
// height in 0.1 mm), its orientation and zoom, shows the page scaled to the
// screen, and sends the same page to the printer, the clipboard (as an
// image) or an enhanced metafile.
#include "app/print/recorded_page.h"

#include <QWidget>

#include <filesystem>

#include "platform/files/atomic_file.h"

class QPrinter;

namespace jv {

enum TPaperType { pA3, pA4, pCustom };
enum TPrinterOrientation { poPortrait, poLandscape };
enum TZoomState { zsZoomToFit, zsZoomOther };
enum TPreviewState { psReady, psCreating, psPrinting };

class TPrintPreview : public QWidget {
 public:
  explicit TPrintPreview(QWidget* parent = nullptr);

  // ---- paper --------------------------------------------------------------
  void SetPaperType(TPaperType type);
  // Custom paper, portrait width and height in 0.1 mm.
  void SetCustomPaper(int width, int height);
  void SetOrientation(TPrinterOrientation o) { Orientation = o; }
  TPaperType PaperType = pA4;
  TPrinterOrientation Orientation = poPortrait;
  // The paper as it lies (orientation applied), in 0.1 mm.
  int PaperWidth() const;
  int PaperHeight() const;

  // ---- zoom ---------------------------------------------------------------
  void SetZoomState(TZoomState s);
  void SetZoom(int percent);
  TZoomState ZoomState = zsZoomToFit;
  int Zoom = 100;
  // Screen pixels per paper unit at the present zoom.
  double ScreenScale() const;

  // ---- document -----------------------------------------------------------
  bool UsePrinterOptions = false;
  QString PrintJobTitle;
  TPreviewState State = psReady;
  void NewPage();
  void BeginDoc();
  void EndDoc();
  RecordedPage Page;

  // ---- output -------------------------------------------------------------
  // What a print came to: whether the printer took the job, and for a PDF
  // file, the file and its save.
  struct PrintOutcome {
    bool started = false;
    std::filesystem::path pdf;  // empty when printed to a printer
    SaveResult pdfWritten;
  };
  // Prints the page on the paper from its corner, through a printer of its
  // own set like `settings`. A PDF file is made whole in memory and saved
  // as every file is: a full disk or a file-size limit leaves the older
  // file, and says why.
  PrintOutcome Print(QPrinter& settings);
  void CopyToClipboard();
  jv::SaveResult SaveAsEmf(const std::filesystem::path& path) const;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void UpdateSize();
  int portraitWidth_ = 2100;
  int portraitHeight_ = 2970;
};

}  // namespace jv
