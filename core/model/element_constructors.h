// One constructor per element type. Each takes the current page and layer,
// returns the new element's index or -1, and makes no undo record. With a
// painter given the element is drawn at once and its OnScreen flag set.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "core/model/draw_base.h"
#include "core/model/drawing.h"
#include "core/model/element_painter.h"
#include "core/model/model_settings.h"

namespace jv {

// Lines shorter than this are refused.
inline constexpr double kMinLineLength = 0.001;
// The line AddLineElement refuses: a command that trims before it adds a
// line asks first, so that a refusal leaves the drawing as it was.
bool IsRefusedLine(double x1, double y1, double x2, double y2);

int AddPointElement(Drawing& d, int colour, double x, double y, ElementPainter* drawNow = nullptr);
int AddLineElement(Drawing& d, int colour, int lineType, int width, double x1, double y1, double x2,
                   double y2, ElementPainter* drawNow = nullptr);
// A line a file brings (an import's) is held down to this length, far
// below what a command draws: a drawing in metres steps by tenths of a
// millimetre. A shorter one, not a point, is left out and named by the
// import; the DXF-read item's store refuses lengths and radii alike.
inline constexpr double kMinFileLineLength = 0.00005;
bool IsRefusedFileLine(double x1, double y1, double x2, double y2);
int AddFileLineElement(Drawing& d, int colour, int lineType, int width, double x1, double y1, double x2,
                       double y2);
int AddCircleElement(Drawing& d, int colour, int lineType, int width, double cx, double cy, double r,
                     ElementPainter* drawNow = nullptr);
int AddArcElement(Drawing& d, int colour, int lineType, int width, double cx, double cy, double r,
                  double start, double end, ElementPainter* drawNow = nullptr);
int AddSymbolElement(Drawing& d, double x, double y, double angle, double scale, const std::string& fileName,
                     ElementPainter* drawNow = nullptr);
int AddEllipseElement(Drawing& d, int colour, int lineType, int width, double cx, double cy, double rotation,
                      double firstAxis, double secondAxis, double startParam, double endParam,
                      ElementPainter* drawNow = nullptr);
// Refused (-1) for more than 100 points: the curve's block holds 100.
int AddCurveElement(Drawing& d, int colour, int lineType, int width, std::span<const tgPoint> points,
                    bool closed, ElementPainter* drawNow = nullptr);
int AddHatchElement(Drawing& d, int colour, int lineType, int width, std::span<const tgP2> segments,
                    ElementPainter* drawNow = nullptr);

// The three texts of a dimension: value, lower and upper tolerance.
struct DimTexts {
  std::string value, lower, upper;
};

int AddLinearDimensionElement(Drawing& d, int colour, int width, double tx, double ty, double x1, double y1,
                              double x2, double y2, double extensionDir, uint8_t slant, uint8_t arrow1,
                              uint8_t arrow2, uint8_t noExt1, uint8_t noExt2, uint8_t textSlant,
                              const DimTexts& texts, ElementPainter* drawNow = nullptr);
int AddDiameterDimensionElement(Drawing& d, int colour, int width, double tx, double ty, double cx, double cy,
                                double r, uint8_t arrow1, uint8_t arrow2, uint8_t textSlant,
                                const DimTexts& texts, ElementPainter* drawNow = nullptr);
int AddLeaderDimensionElement(Drawing& d, int colour, int width, double tx, double ty, double cx, double cy,
                              double r, uint8_t arrow1, uint8_t arrow2, uint8_t textSlant,
                              const DimTexts& texts, ElementPainter* drawNow = nullptr);
int AddRadiusDimensionElement(Drawing& d, int colour, int width, double tx, double ty, double cx, double cy,
                              double r, double lineStart, uint8_t arrow, uint8_t throughCentre,
                              uint8_t textSlant, const DimTexts& texts, ElementPainter* drawNow = nullptr);
int AddChamferDimensionElement(Drawing& d, int colour, int width, double tx, double ty, double x1, double y1,
                               double x2, double y2, uint8_t arrow, uint8_t textSlant, const DimTexts& texts,
                               ElementPainter* drawNow = nullptr);
int AddAngleDimensionElement(Drawing& d, int colour, int width, double tx, double ty, double vx, double vy,
                             double start, double end, double ext1, double ext2, uint8_t arrow1,
                             uint8_t arrow2, uint8_t noExt1, uint8_t noExt2, uint8_t textSlant,
                             const DimTexts& texts, ElementPainter* drawNow = nullptr);
int AddCoordinateDimensionElement(Drawing& d, int colour, int width, double tx, double ty, double mx, double my,
                                  uint8_t arrow, uint8_t textSlant, const std::string& yLine,
                                  const std::string& xLine, ElementPainter* drawNow = nullptr);
// Refuses an empty text and one to five half-width or full-width blanks.
// The font name is kept only when the font box shows another face than the
// settings' font.
int AddTextElement(Drawing& d, const ModelSettings& s, int colour, double x, double y, double angle,
                   double size, const std::string& text, const std::string& fontName, uint8_t slant,
                   ElementPainter* drawNow = nullptr);
int AddLeaderNoteElement(Drawing& d, int colour, int width, double kx, double ky, double hx, double hy,
                         const std::string& text, uint8_t arrow, uint8_t textSlant,
                         ElementPainter* drawNow = nullptr);
int AddArrowElement(Drawing& d, int colour, int width, double sx, double sy, double hx, double hy, uint8_t arrow,
                    ElementPainter* drawNow = nullptr);
int AddTwoLineArrowElement(Drawing& d, int colour, int width, double sx, double sy, double hx, double hy,
                           double bx, double by, uint8_t arrow, ElementPainter* drawNow = nullptr);
int AddThreeLineArrowElement(Drawing& d, int colour, int width, double sx, double sy, double hx, double hy,
                             double bx, double by, double b2x, double b2y, uint8_t arrow,
                             ElementPainter* drawNow = nullptr);
int AddBalloonElement(Drawing& d, int colour, int width, double cx, double cy, double hx, double hy, double r,
                      const std::string& text, uint8_t arrow, uint8_t textSlant,
                      ElementPainter* drawNow = nullptr);

// True for the texts the text constructor refuses.
bool IsRefusedNoteText(const std::string& text);

}  // namespace jv
