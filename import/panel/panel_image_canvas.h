#pragma once
// The panel's canvas on a QImage, antialiasing off, so that its pixels are
// exact and tests read them without a display.
#include <QImage>
#include <QPainter>
#include <QPoint>

#include "import/panel/panel_canvas.h"

class TPanelImageCanvas : public TPanelCanvas {
 public:
  explicit TPanelImageCanvas(QImage& image);

  void SetPen(uint8_t style, uint32_t color) override;
  void SetBrush(bool solid, uint32_t color) override;
  void FillRect(int left, int top, int right, int bottom, uint32_t color) override;
  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void Polygon(const std::vector<TPanelPixel>& corners) override;
  void TextOut(int x, int y, int escapement, int height, const std::string& text) override;

 private:
  QPainter painter_;
  QPoint pen_;
};
