#pragma once
// Where the panel's painting ends: pen, brush, lines, filled polygons and
// text in pixels. The panel's picture implements it on a QImage; tests
// record the calls.
#include <cstdint>
#include <string>
#include <vector>

struct TPanelPixel {
  int X = 0, Y = 0;
  bool operator==(const TPanelPixel&) const = default;
};

class TPanelCanvas {
 public:
  virtual ~TPanelCanvas() = default;
  // Line types 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot; colours
  // are 0xRRGGBB.
  virtual void SetPen(uint8_t style, uint32_t color) = 0;
  virtual void SetBrush(bool solid, uint32_t color) = 0;
  virtual void FillRect(int left, int top, int right, int bottom, uint32_t color) = 0;
  virtual void MoveTo(int x, int y) = 0;
  virtual void LineTo(int x, int y) = 0;
  // Filled in the brush and outlined with the pen.
  virtual void Polygon(const std::vector<TPanelPixel>& corners) = 0;
  // Fixed-pitch text on its base line starting at (x, y), turned by
  // `escapement` tenths of a degree, `height` pixels high; the text is CP932.
  virtual void TextOut(int x, int y, int escapement, int height, const std::string& text) = 0;
};
