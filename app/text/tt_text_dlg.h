#pragma once
// The TrueType text dialog: a line of text in a TrueType font turned into
// its outline strokes, previewed in a panel and written to the work file
// for the paste command. One object lives for the whole run.
#include <QDialog>

#include "platform/ui/ui_services.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TCADPanel;

class TTtTextDlg : public QDialog {
 public:
  explicit TTtTextDlg(QWidget* parent = nullptr);

  QLineEdit* Edit1;
  QPushButton* UpdateButton;
  QPushButton* Button1;
  TCADPanel* CADPanel;
  QLabel *RzLabel1, *RzLabel2, *RzLabel3, *RzLabel4, *RzLabel5;
  QSpinBox *PrecisionTrackBar, *IntervalTrackBar, *TTXFacTrackBar, *TTYFacTrackBar;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;

  void FormCreate();
  void FormShow();
  void UpdateButtonClick();
  void Button1Click();
  void PrecisionTrackBarChange();
  void IntervalTrackBarChange();
  void TTXFacTrackBarChange();
  void TTYFacTrackBarChange();
  void OKBtnClick();

  // The font dialog's font: the glyph source and, by its size, the scale.
  const jv::FontChoice& ChosenFont() const { return font_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // 20 points: a height of 27 pixels at 96 dots per inch.
  jv::FontChoice font_{"ＭＳ Ｐゴシック", 20};
};
