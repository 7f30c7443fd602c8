#pragma once
// The dimension edit dialog: the texts, tolerances, arrowheads and oblique
// angle of one dimension. One object lives for the whole run; each showing
// edits the drawing window's picked element.
#include <QDialog>

#include "core/model/draw_base.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class TDrawForm;

class TDimEditDlg : public QDialog {
 public:
  explicit TDimEditDlg(QWidget* parent = nullptr);

  // The window whose picked element is edited; the program's drawing
  // window when none is given.
  void SetDrawForm(TDrawForm* form) { form_ = form; }

  QLabel* DataLabel;
  QLabel* DimTextLabel;
  QLineEdit* DimText;
  QLabel* HiLimitLabel;
  QLineEdit* HiLimit;
  QLabel* LoLimitLabel;
  QLineEdit* LoLimit;
  QPushButton* Conv60Button;
  QPushButton* OutAdd;
  QPushButton* PieAdd;
  QPushButton* PCDAdd;
  QPushButton* PulusMinusAdd;
  QPushButton* SankakuAdd;
  QPushButton* SikakuAdd;
  QPushButton* MulAdd;
  QPushButton* DoAdd;
  QLabel* LeftArrowLabel;
  QComboBox* LeftArrowCombo;
  QLabel* RightArrowLabel;
  QComboBox* RightArrowCombo;
  QLabel* SlantLabel;
  QSpinBox* SlantLevel;
  QSlider* SlantTrack;
  QPushButton* OkBtn;
  QPushButton* CancelBtn;

  void FormCreate();
  void FormShow();
  void OkBtnClick();
  void Conv60ButtonClick();
  void OutAddClick();
  void PieAddClick();
  void PCDAddClick();
  void PulusMinusAddClick();
  void SankakuAddClick();
  void SikakuAddClick();
  void MulAddClick();
  void DoAddClick();
  void SlantTrackChange();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TDrawForm* Form() const;
  // Replaces DimText by `change` of its CP932 text.
  template <class Change> void ChangeDimText(Change change);

  TDrawForm* form_ = nullptr;
  int element_ = -1;
  jv::tgDrawBase copy_{};
};

namespace jv {
// Shows the program's dimension edit dialog modally for the window's
// picked element; true when it closed with OK.
bool ShowDimensionEditDialog(TDrawForm& form);
}  // namespace jv
