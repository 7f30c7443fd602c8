#pragma once
// Painting of the panel's records through a view onto a pixel canvas:
// clipped pixel primitives, the drawing primitives in drawing units, the
// dimension and annotation drawing, and the whole picture.
#include <cstdint>
#include <string>

#include "import/panel/panel_canvas.h"
#include "import/panel/panel_store.h"
#include "import/panel/panel_view.h"

// The panel colour number as 0xRRGGBB (0 and numbers above 16 are black).
uint32_t PanelColorRgb(uint8_t color);

class TPanelPainter {
 public:
  TPanelPainter(TPanelView& view, TPanelCanvas& canvas, double dimScale, const TPanelDimSizes& sizes)
      : view_(view), canvas_(canvas), dimScale_(dimScale), sizes_(sizes) {}
  virtual ~TPanelPainter() = default;

  // Background, grid and every record.
  void Paint(const TPanelRecords& records, uint32_t background, bool showGrid, uint32_t gridColor);
  void PaintRecord(const TPanelRecords& records, const TDrawBase& record);

  // ---- pixel primitives, clipped to the view ---------------------------------
  void DrawPoint(double px, double py);
  void DrawLine(double px1, double py1, double px2, double py2);
  void DrawPoly(bool start, double px, double py);
  void DrawCircle(double px, double py, double radius);
  void DrawArc(double px, double py, double radius, double startAngle, double endAngle);

  // ---- drawing primitives (drawing units) -------------------------------------
  void DispPoint(double x, double y);
  virtual void DispLine(double x1, double y1, double x2, double y2);
  void DispBox(double x1, double y1, double x2, double y2);
  virtual void DispCircle(double cx, double cy, double r);
  virtual void DispArc(double cx, double cy, double r, double startAngle, double endAngle);
  void DispElps(double cx, double cy, double rotation, double rx, double ry, double startAngle, double endAngle);
  virtual void DispSolid(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4);
  void DispHatch(const TArrayDPoint& points);
  // The polygon through the points, filled odd-even, unless it lies wholly
  // beyond one side of the view.
  void DispFilled(const TArrayDPoint& points);
  void DispSpline(const TArrayDPoint& points, bool closed);
  virtual void DispText(double x, double y, double angle, double height, const std::string& text);

  // ---- dimensions and annotations ---------------------------------------------
  // A line with an arrowhead of `kind` at its second point.
  void DispArrow(double x1, double y1, double x2, double y2, uint8_t kind);
  // The direction from the first point to the second; a direction that
  // would set text upside down is turned by π and gives false.
  static bool DimVector(double& angle, double x1, double y1, double x2, double y2);
  // The dimension line between two ends with its arrows; the text
  // direction.
  double DispDblArrow(double x1, double y1, double x2, double y2, double tx, double ty, double textRoom,
                      uint8_t arrow1, uint8_t arrow2);
  void DispArcArrow(double cx, double cy, double a1, double a2, double tx, double ty, double halfTextRoom,
                    uint8_t arrow1, uint8_t arrow2);
  void DispDim(double x1, double y1, double x2, double y2, double x3, double y3, double angle, uint8_t arrow1,
               uint8_t arrow2, const std::string& text);
  void DispDimPie(double x1, double y1, double x2, double y2, double r, uint8_t arrow1, uint8_t arrow2,
                  const std::string& text);
  void DispDimR(double x1, double y1, double x2, double y2, double r, double offset, uint8_t arrow,
                const std::string& text);
  void DispDimRin(double x1, double y1, double x2, double y2, double r, double offset, uint8_t arrow,
                  const std::string& text);
  void DispDimCf(double x1, double y1, double x2, double y2, double x3, double y3, uint8_t arrow,
                 const std::string& text);
  void DispDimAngl(double x1, double y1, double x2, double y2, double a1, double a2, double dist1, double dist2,
                   uint8_t arrow1, uint8_t arrow2, const std::string& text);
  void DispTxArrow(double x1, double y1, double x2, double y2, uint8_t arrow, const std::string& text);
  void DispSecAr1(double x1, double y1, double x2, double y2, uint8_t arrow);
  void DispSecAr2(double x1, double y1, double x2, double y2, double x3, double y3, uint8_t arrow);
  void DispSecAr3(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                  uint8_t arrow);
  void DispBaln(double x1, double y1, double x2, double y2, double r, uint8_t arrow, const std::string& text);

 protected:
  TPanelView& view_;
  TPanelCanvas& canvas_;

 private:
  void SetPen(uint8_t style, uint32_t color);
  // An arrowhead of `kind` with its tip at (tx, ty), pointing along (ux, uy).
  void ArrowHead(double tx, double ty, double ux, double uy, uint8_t kind);
  // A dimension text `gap` off its line in the direction angle + π/2.
  void DimText(double x, double y, double angle, const std::string& text);
  double TextRoom(const std::string& text) const { return text.size() * sizes_.CharPitch; }

  double dimScale_;
  TPanelDimSizes sizes_;
  uint8_t penStyle_ = 0;
  uint32_t penColor_ = 0;
  uint32_t background_ = 0xFFFFFF;
  double lastX_ = 0, lastY_ = 0;  // the previous point of DrawPoly
};
