#pragma once
// The page dialog: paper size and orientation, drawing-frame file, frame
// position (the page's origin), drawing scale and dimension scale of the
// current page. Every field is checked before anything is stored: a field
// that is not a number, or a number outside what the page takes, is said
// and keeps the dialog open with that field focused.
#include <QDialog>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace jv {
struct Drawing;
}

namespace jv {

// The number a field holds: the whole text, blanks around it allowed, with
// "." as the decimal point; nothing for any other text.
std::optional<double> FieldNumber(const QString& text);

// What the page's numbers may be. The drawing scale takes what Auto works
// with; the dimension scale what Auto proposes for it; the frame lies
// within ten thousand kilometres of the origin, past where a view can show
// it at all.
namespace page_range {
inline constexpr double kOriginLimit = 1e10;
inline constexpr double kScaleLeast = 0.00001;
inline constexpr double kDrawingScaleMost = 10000;
inline constexpr double kDimensionScaleMost = 100000;
}  // namespace page_range

// The dimension scale the Auto button proposes for a drawing scale text;
// nothing when the scale lies below 0.00001 or above 10000 (a text that is
// no number counts as 1).
std::optional<QString> AutoDimensionScale(const QString& drawingScale);

// The names of the frame files (*.jvw, any letter case) in the folder,
// sorted by name.
std::vector<QString> FrameFileNames(const std::filesystem::path& folder);

}  // namespace jv

class TPageDlg : public QDialog {
 public:
  explicit TPageDlg(QWidget* parent = nullptr);

  void FormCreate();
  void FormShow();
  void DimScaleCalcButtonClick();
  void OkBtnClick();
  // F5 closes the dialog like Cancel; true when the key was F5.
  bool FormKeyDown(int key);

  // The drawing whose current page is edited, the frame folder and the
  // redraw after a change; the program's own unless a test sets them.
  jv::Drawing* Target = nullptr;
  std::optional<std::filesystem::path> FrameFolder;
  std::function<void()> Redraw;

  QGroupBox* PaperSizeRadio = nullptr;
  QButtonGroup* PaperSizeGroup = nullptr;
  QGroupBox* PaperDirctionRadio = nullptr;
  QButtonGroup* PaperDirctionGroup = nullptr;
  QLabel* Label3 = nullptr;
  QComboBox* WakuNameCombo = nullptr;
  QLabel* WakuXLabel = nullptr;
  QLineEdit* WakuX = nullptr;
  QLabel* WakuYLabel = nullptr;
  QLineEdit* WakuY = nullptr;
  QLabel* Label1 = nullptr;
  QComboBox* DrawScaleCombo = nullptr;
  QLabel* Label2 = nullptr;
  QComboBox* DimScaleCombo = nullptr;
  QPushButton* DimScaleCalcButton = nullptr;
  QPushButton* OkBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  jv::Drawing* Drawing() const;
};
