#pragma once
// The print form: a one-page preview of the current page, printed,
// copied to the clipboard or saved as an enhanced metafile from its menu.
#include "app/print/print_page.h"
#include "app/print/print_preview.h"

#include <QDialog>
#include <QPrinter>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QScrollArea;
class QStatusBar;
class TConfigDlg;

namespace jv {

// A paper the printer's driver offers: its identifier and its size in
// 0.1 mm (portrait).
struct DriverPaper {
  int id = 0;
  int width = 0;
  int height = 0;
};

// The driver's paper for an A0 (0), A1 (1) or A2 (2) page: the first whose
// width and height each differ by less than 1 mm; nothing for other codes
// or when no paper is that close.
std::optional<int> FindDriverPaper(const std::vector<DriverPaper>& papers, int paperCode);

// The 13 printed dash and gap lengths from the settings (times 10, cut).
THVLinePattern PrintPattern(const TConfigDlg& c);
PrintSettings PrintSettingsOf(const TConfigDlg& c);

}  // namespace jv

class TPrintForm : public QDialog, public jv::PrintRenderer {
 public:
  explicit TPrintForm(QWidget* parent = nullptr);

  void FormCreate();
  void FormShow();
  // The preview of the drawing's current page (steps after the printer's
  // paper): what showing does with the program's drawing and settings.
  void BuildPreview(const jv::Drawing& drawing, const jv::PrintSettings& settings,
                    const jv::THVLinePattern& pattern);
  // The printer's paper and orientation from the page.
  void SetPrinterPaper(const jv::tgPage& page);
  void SetPaper(int paperCode, bool portrait);
  void ShowPrinterStatus();

  void PrintItemClick();
  void PrintSetupItemClick();
  void ClipItemClick();
  void MetaFileItemClick();
  // F6 and F7 close the form; true when the key was one of them.
  bool FormKeyDown(int key);

  QPrinter Printer;
  // Runs the printer set-up dialog; true when the user confirms it. Tests
  // put their own in place of the modal dialog.
  std::function<bool(QPrinter&)> RunPrinterSetup;
  // The PDF file the set-up proposes: the drawing's name with ".pdf".
  QString ProposedPdfName;

  jv::TPrintPreview* PrintPreview = nullptr;
  QScrollArea* PreviewArea = nullptr;
  QWidget* ThumbnailPreview = nullptr;
  QStatusBar* StatusBar = nullptr;
  QLabel* StatusPanels[4] = {};
  QMenuBar* MainMenu1 = nullptr;
  QAction *PrintItem = nullptr, *PrintSetupItem = nullptr, *AutoItem = nullptr, *P50Item = nullptr,
          *P100Item = nullptr, *P150Item = nullptr, *P200Item = nullptr, *ClipItem = nullptr,
          *MetaFileItem = nullptr, *CloseItem = nullptr;
  QMenu *ViewItem = nullptr, *SaveItem = nullptr;
  jv::THVLinePattern Pattern{};

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};
