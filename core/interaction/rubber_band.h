#pragma once
// Rubber bands: the figure that follows the cursor while a command waits for
// its next point. Drawn in not-XOR, so drawing a figure again removes it and
// nothing underneath needs a repaint; each kind keeps its anchor and its last
// figure so it can be removed without reading the screen.
#include "core/display/arrowheads.h"
#include "core/display/draw_context.h"
#include "core/model/drawing.h"

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <optional>

namespace jv {

inline constexpr int kColorXor = 22;

// Preview flags.
inline constexpr int kPreviewStart = 1;
inline constexpr int kPreviewSecond = 2;  // three-point kinds: the second point
inline constexpr int kPreviewRemove = 4;  // draw the last figure again
inline constexpr int kPreviewDraw = 8;    // draw for the point and keep it

enum PreviewKinds {
  kPreviewNone = 0,
  kPreviewLine = 2,
  kPreviewOrthoLine = 3,
  kPreviewRectangle = 4,
  kPreviewAngleLine = 5,
  kPreviewCurve = 6,
  kPreviewCurveEdit = 7,
  kPreviewCircle = 8,
  kPreviewToolCircle = 9,
  kPreviewCircle3 = 10,
  kPreviewArc3 = 11,
  kPreviewDimensionMove = 12,
  kPreviewTextMove = 13,
  kPreviewSymbol = 14,
  kPreviewSymbolMove = 15,
  kPreviewPaste = 16,
  kPreviewToolOutline = 20,  // drawn by the machining display, not here
  kPreviewZoomBox = 21,
};

// The circle through three points; nothing for (nearly) collinear points.
struct CircleThrough {
  double cx = 0, cy = 0, r = 0;
};
std::optional<CircleThrough> CircleFrom3Points(DPoint p1, DPoint p2, DPoint p3);

// The curve commands' points: up to 99 entered points, the entry after the
// last being the preview's moving point.
struct CurvePointBuffer {
  static constexpr int kCapacity = 100;
  std::array<DPoint, kCapacity> Points{};
  int Count = 0;
  bool Closed = false;
};

// The far end of the orthogonal band: horizontal when the cursor is further
// off sideways, vertical otherwise (equal offsets give the vertical line).
DPoint OrthoLineEnd(DPoint anchor, DPoint p);
// The foot of p on the line through the anchor at `angle`.
DPoint AngleLineFoot(DPoint anchor, double angle, DPoint p);
// The curve preview's points for the given list (the last is left out when it
// nearly repeats the one before).
std::vector<DPoint> CurvePreviewPoints(std::vector<DPoint> points);

class RubberBand {
 public:
  explicit RubberBand(DrawContext& dc) : dc_(dc) {}

  int PreviewKind = kPreviewNone;
  double CommandAngle = 0;  // radians, of the running angle-line command
  CurvePointBuffer Curve;
  int CurvePointIndex = 0;  // the point the curve edit moves
  std::filesystem::path WorkFile;  // read by the paste preview
  // Moved dimensions, notes and symbols are drawn through their expansion:
  // the drawing holds their texts, the target is the buffer and the pen.
  const jv::Drawing* Drawing = nullptr;
  std::function<ExpansionTarget()> Expansion;
  std::filesystem::path SymbolFolder;
  jv::tgDrawBase PreviewElement;  // the image being moved; the element stays
  int NotePointIndex = 0;             // the annotation point the note move moves

  void PreviewLine(double x, double y, int flags);
  void PreviewOrthoLine(double x, double y, int flags);
  void PreviewRectangle(double x, double y, int flags);
  void PreviewAngleLine(double x, double y, int flags);
  void PreviewCurve(double x, double y, int flags);
  void PreviewCurveEdit(double x, double y, int flags);
  void PreviewCircle(double x, double y, int flags);
  void PreviewToolCircle(double x, double y, int flags, double radius);
  void PreviewCircle3Points(double x, double y, int flags);
  void PreviewArc3Points(double x, double y, int flags);
  void PreviewPaste(double x, double y, int flags);
  void PreviewZoomBox(double x, double y, int flags);
  void PreviewDimensionMove(double x, double y, int flags, int element);
  void PreviewTextMove(double x, double y, int flags, int element);
  void PreviewSymbol(double x, double y, int flags, double angle, double scale, const std::string& file);
  void PreviewSymbolMove(double x, double y, int flags, int element);

  // The running kind at the current point; kinds without a routine do nothing.
  void RedrawPreview(DPoint current, int flags);
  // Removes the running figure and ends the preview.
  void EndPreview(DPoint current);

 private:
  struct KindState {
    DPoint Anchor, Last, Second;
    double Radius = 0;
    double Start = 0, End = 0;
    bool NothingDrawn = true;
  };
  // Sets the pen for the figure and puts the canvas back to copy mode on
  // every path out.
  class XorPen;

  void TwoPointKind(int kind, double x, double y, int flags, void (RubberBand::*draw)(const KindState&, DPoint));
  void DrawLineFigure(const KindState& s, DPoint p);
  void DrawOrthoFigure(const KindState& s, DPoint p);
  void DrawRectangleFigure(const KindState& s, DPoint p);
  void DrawToolCircleFigure(const KindState& s, DPoint p);
  void DrawPasteFigure(const KindState& s, DPoint p);
  void ThreePointKind(int kind, double x, double y, int flags);
  void CurveKind(int kind, double x, double y, int flags);
  void CompositeKind(int kind, double x, double y, int flags);
  void DrawComposite(int kind, DPoint p);
  std::string symbolFile_;  // the copy the running symbol preview took
  void DrawCurveFigure(int kind);

  DrawContext& dc_;
  std::array<KindState, 22> state_{};
};

}  // namespace jv
