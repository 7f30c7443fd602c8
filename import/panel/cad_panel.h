#pragma once
// The import panel component: a panel holding its own small drawing (the
// store of panel_store.h), which its readers fill and which the drawing
// window's import and the text dialogs read back.
#include <QColor>
#include <QFont>
#include <QWidget>
#include <string>

#include "import/panel/panel_store.h"

class QMenu;

class TCADPanel : public QWidget, public TPanelStore {
 public:
  explicit TCADPanel(QWidget* owner = nullptr);
  ~TCADPanel() override;

  // Copies the font's properties into TTFont (the panel keeps its own).
  virtual void SetFont(const QFont& font);

  // ---- readers --------------------------------------------------------------
  // Each adds to the records without emptying them first. False, with
  // `error` set, when the file could not be read; what was read stays.
  bool ReadDXF(const std::string& fileName, std::string& error);
  // A missing file or one that is not JWW adds nothing and sets no error.
  bool ReadJWW(const std::string& fileName, std::string& error);

  // Scales the panel to its records and paints it (when it is shown).
  void AutoScaleToPaint() {}

  // ---- properties -----------------------------------------------------------
  QFont TTFont{QStringLiteral("Arial"), 28};  // glyph source of the text dialogs
  int Precision() const { return precision_; }
  void SetSplinePrecision(int value);  // 1..10, others ignored
  int TTInterval() const { return interval_; }
  void SetInterval(int value);  // 50..150
  int TTXfac() const { return xFac_; }
  void SetXFac(int value);  // 50..150
  int TTYfac() const { return yFac_; }
  void SetYFac(int value);  // 50..150
  bool MouseAction = true;  // pan with the mouse, zoom with the wheel
  bool ShowGrid = true;
  QColor GridColor{192, 192, 192};
  double Scale = 1.0;
  double GridPitch = 10.0;
  std::string TitlePath;   // folder of frame and title-block files for previews
  std::string SymbolPath;  // folder of symbol files, kept for the dialogs
  float Version = 2.07f;

  // The panel's popup menu (one item, "AutoScale(&A)").
  QMenu* PopupMenu = nullptr;

 private:
  int precision_ = 5, interval_ = 120, xFac_ = 100, yFac_ = 100;
};
