#pragma once
// The import panel component: a panel holding its own small drawing (the
// store of panel_store.h), which its readers fill and which the drawing
// window's import and the text dialogs read back.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "import/panel/panel_glyph_strokes.h"
#include "import/panel/panel_store.h"
#include "import/panel/panel_view.h"

class QMenu;

class TCADPanel : public QWidget, public TPanelStore, public TPanelView {
 public:
  explicit TCADPanel(QWidget* owner = nullptr);
  ~TCADPanel() override;

  // Copies the font's properties into TTFont (the panel keeps its own).
  virtual void SetFont(const QFont& font);

  // ---- readers --------------------------------------------------------------
  // Each adds to the records without emptying them first. False, with
  // `error` set, when the file could not be read; what was read stays.
  bool ReadDXF(const std::string& fileName, std::string& error);
  // A missing file or one that is not JWW adds nothing and sets no error;
  // a damaged one, or one whose block copies pass their bound, adds what it
  // can and says so in `error`.
  bool ReadJWW(const std::string& fileName, std::string& error);
  // SXF feature comments, one feature a line; "" after a whole read, else
  // the failure text. What was read before a failure stays.
  std::string ReadSXF(const std::string& fileName);
  // Readers of the previews; frames and title files are looked up in
  // TitlePath. The QX4 reader returns "" or its failure text and keeps what
  // it read; the others return false, with `error` set, when the file could
  // not be read or ended inside a record.
  std::string ReadQX4(const std::string& fileName, bool FirstPageOnly);
  bool ReadJv1(const std::string& fileName, std::string& error);
  // A drawing file's bytes held in memory (a drawing shown without a file of
  // its own); `fileName` names it in `error`.
  bool ReadJv1Bytes(std::span<const uint8_t> bytes, const std::string& fileName, std::string& error);
  bool ReadQX7(const std::string& fileName, bool FirstPageOnly, std::string& error);
  bool ReadJvs(const std::string& fileName, std::string& error);
  bool ReadHS7(const std::string& fileName, std::string& error);
  bool ReadHVS(const std::string& fileName, std::string& error);

  // ---- view and painting ------------------------------------------------------
  // Fits the view to the records.
  void AutoScale() { TPanelView::AutoScale(PanelRecords()); }
  // Fits the view to the records and paints the panel.
  void AutoScaleToPaint();
  // Paints background, grid and records into the panel's picture.
  void Paint();
  // The panel's picture, as large as its client area.
  const QImage& Picture() const { return picture_; }
  static QColor GetRGB(uint8_t color);
  // The picture as a BMP file, saved whole or not at all; false when it
  // could not be written.
  bool SaveToBmp(const std::string& fileName);
  void SaveToClipBord();
  // Called for each wheel notification on the panel (delta, client
  // position); true when it handled the notification.
  std::function<bool(int, QPoint)> OnMouseWheel;
  // The wheel notification at a client position; see wheelEvent.
  bool DoMouseWheel(int delta, QPoint at);
  QColor Color{240, 240, 240};  // background
  // The panel's raised bevel; the clip rectangle keeps clear of it.
  static constexpr int kBevelWidth = 1;

  // ---- TrueType glyph strokes -----------------------------------------------
  // The strokes of one UTF-16 character of TTFont, or nullptr when it has
  // no outline (a blank) or the outline is not quadratic.
  std::unique_ptr<TStrokeCollection> GetCharacterGlyphs(char16_t charCode);
  // Adds the strokes of the text as lines on layer "0", letter after letter;
  // a character without an outline moves on by its advance in the font.
  void GetVectorFont(const std::u16string& text);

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
  std::string TitlePath;   // folder of frame and title-block files for previews
  std::string SymbolPath;  // folder of symbol files, kept for the dialogs
  float Version = 2.07f;

  // The panel's popup menu (one item, "AutoScale(&A)").
  QMenu* PopupMenu = nullptr;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  TPanelRecords PanelRecords() const;

  int precision_ = 5, interval_ = 120, xFac_ = 100, yFac_ = 100;
  QImage picture_;
  int32_t DragX = 0, DragY = 0;
  bool WheelArmed = false;  // the wheel zooms on every second notification
};
