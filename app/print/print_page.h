#pragma once
// Draws one page of the drawing onto the printed page: the page's frame
// file, then every printable element, with renderers of their own that
// work in paper units of 0.1 mm. Every line goes through the pattern pen;
// circles, arcs, ellipses and curves become chords whose number follows
// their size on paper; composite elements are expanded into the primitive
// buffer exactly as for the screen and the buffer is printed.
#include "app/print/recorded_page.h"
#include "core/display/arrowheads.h"
#include "core/display/draw_context.h"
#include "core/display/primitive_buffer.h"
#include "core/display/view_transform.h"
#include "core/model/drawing.h"
#include "platform/gdi/canvas.h"
#include "platform/gdi/line_pattern_pen.h"

#include <QRgb>

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace jv {

// The settings the printed page reads.
struct PrintSettings {
  int PrintWidthFac = 1;
  int PrintDimWidthFac = 0;
  int PrintMoveX = 0;  // paper units
  int PrintMoveY = 0;
  bool ColorPrint = true;
  std::string FontName;  // CP932
  double FontFac = 1.0;
  std::array<QRgb, kColorCount> ColorTable{};
  std::filesystem::path TitleFolder;
  std::filesystem::path SymbolFolder;
  DimensionSettings Dimensions;
};

// Paper rectangle in paper units: left 0, bottom 0, right = width,
// top = height (the paper's y axis points down, so "top" is its far edge).
struct PaperRectangle {
  double Left = 0, Bottom = 0, Right = 0, Top = 0;
};

// Angle step of the chords of a circle or arc of paper radius r.
double CircleStepDegrees(double r);

class PrintRenderer {
 public:
  PrintRenderer();
  virtual ~PrintRenderer() = default;
  PrintRenderer(const PrintRenderer&) = delete;
  PrintRenderer& operator=(const PrintRenderer&) = delete;

  double UnitSize = 0.1;
  double PrintScale = 1.0;
  double PaperHeightUnits = 0;
  PaperRectangle PaperRect;
  // Of the current page: its origin lies at the paper's lower-left corner.
  double OriginX = 0, OriginY = 0, SizeFactor = 1.0;
  THVLine HVLine;
  PrintSettings Settings;

  // The page being recorded, and the canvas the pen draws on.
  RecordedPage Page;
  Canvas PageCanvas;

  // Empties the page and makes it a sheet of width x height paper units;
  // the pen's canvas becomes the page's.
  void BeginPage(int width, int height);

  // Draws the current page's frame and the elements of every shown page.
  void PrintPage(const jv::Drawing& drawing);
  // Elements of the page printed with a part of their figures only (a
  // symbol of more figures than are read).
  std::size_t DroppedComposites = 0;

  void SetPrintPen(int color, int lineType, int width, bool dimension);
  DPoint WorldToPaper(DPoint world) const;
  int PaperOutCode(DPoint p) const;
  bool PrintClippedLine(DPoint a, DPoint b);
  bool PrintPolylineTo(DPoint p, bool start);
  bool PrintWorldLine(DPoint a, DPoint b);
  void PrintCircle(DPoint c, double r);
  void PrintWorldCircle(DPoint c, double r);
  void PrintArc(DPoint c, double r, double start, double end);
  void PrintWorldArc(DPoint c, double r, double start, double end);
  void PrintEllipse(DPoint c, double rotation, double firstLength, double secondLength, double start, double end);
  void PrintCurve(const jv::tgP100& block, int count, bool closed);
  void PrintText(DPoint at, double angle, double size, bool italic, std::string_view text);
  void PrintTextFace(DPoint at, double angle, double size, bool italic, std::string_view text,
                     std::string_view face);
  void PrintPrimitives(bool dimension);

  // The drawing's pen and primitive buffer, into which composite elements
  // are expanded (the expansions copy the pen into their primitives).
  ViewState ExpansionView;
  DrawContext ExpansionPen{ExpansionView};
  PrimitiveBuffer DrawBuf;

 private:
  QRgb PenColorOf(int color) const;
  void PrintFrame(const jv::tgPage& page);
  void PrintElement(const jv::Drawing& drawing, const jv::tgDrawBase& e);
  void PrintFilledTriangle(const std::array<double, 8>& v, bool penFilled);
  void PrintFilledDot(DPoint c, double radius, bool penFilled);
  void AddFilledFigure(PageFigure::Kind kind, bool penFilled, std::vector<QPoint> points);
  // True when the square of side 2r around c lies wholly off the paper.
  bool SquareOffPaper(DPoint c, double r) const;

  PageRecorder recorder_{Page};
  DPoint last_;                           // last point of the polyline being drawn
};

}  // namespace jv
