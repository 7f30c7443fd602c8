#pragma once
// The vector-font text dialog: a text in the program's own stroke font,
// along a line or around an arc, previewed in a panel and written to the
// work file for the paste command. One object lives for the whole run.
#include <QDialog>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/text/vector_font_layout.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TCADPanel;

namespace jv {
class StrokeFont;
}

// The numbers of the fields that lay a text out along a line or an arc.
struct VectorLineFields {
  jv::VectorTextStyle style;
  double angle = 0, pitch = 0;
};
struct VectorArcFields {
  jv::VectorTextStyle style;
  jv::VectorTextArc arc;
};

class TVectorFontDlg : public QDialog {
 public:
  explicit TVectorFontDlg(QWidget* parent = nullptr);

  QLineEdit *TextEdit, *WidthEdit, *HeighEdit, *SlantEdit;
  QTabWidget* PageControl1;
  QWidget *TabSheet1, *TabSheet2;
  QLineEdit *AnglEdit, *PitchEdit;
  QPushButton* DrawLineButton;
  QLineEdit *RadiusEdit, *SaEdit, *EaEdit;
  QCheckBox* InnerCheckBox;
  QPushButton* DrawArcButton;
  TCADPanel* CADPanel;
  QLabel* RzLabel5;
  QPushButton* OkButton;
  QPushButton* Button2;

  void FormCreate();
  void DrawLineButtonClick() { DrawOnLine(); }
  void DrawOnLine();
  void DrawArcButtonClick();
  void OkButtonClick();

  // The glyphs drawn; the program's own table unless a test gives another.
  void SetStrokeFont(const jv::StrokeFont* font) { font_ = font; }

 private:
  // The fields' numbers, or false after the first field that holds no
  // number in its range was shown and refused.
  bool LineFieldsTaken(VectorLineFields* out);
  bool ArcFieldsTaken(VectorArcFields* out);
  const jv::StrokeFont& Font() const;
  // The CP932 text of TextEdit, nothing for an empty or overlong one.
  std::optional<std::string> DrawnText() const;
  void TellMissing(const std::vector<uint16_t>& codes);

  const jv::StrokeFont* font_ = nullptr;
};
