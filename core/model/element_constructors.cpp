/*
 * Builds one element per call at the end of the drawing's element store. Begin takes the slot and
 * sets the common fields, SetReals and SetBytes write the geometry area in the layout of the type,
 * and Finish draws if a painter was given. Texts, curve points and hatch segments go to stores of
 * their own, and the record keeps their index. Refusals are tested before Begin, because a slot
 * once taken stays in the store, and drawing comes last so that the painter meets a filled record.
 */
#include "core/model/element_constructors.h"

#include <initializer_list>

#include "core/geometry/geometry_helpers.h"
#include "core/model/element_store.h"

namespace jv {
namespace {

// Takes a slot and fills the fields every constructor sets; the geometry
// and WorkMark keep the zeros of the fresh slot.
int Begin(Drawing& d, uint8_t type, int colour, int lineType, int width) {
  // On failure AllocateElement has already put its message in d.Notes, so the callers just pass
  // the -1 on.
  const int i = AllocateElement(d);
  if (i < 0) return -1;
  tgDrawBase& e = d.Elements[i];
  e.Type = type;
  e.Page = d.CurrentPage;
  e.Layer = d.CurrentLayer;
  // The record keeps one byte for each of these, so an int outside 0 to 255 wraps: 256 is stored
  // as 0 and -1 as 255.
  e.Color = static_cast<uint8_t>(colour);
  e.LineType = static_cast<uint8_t>(lineType);
  e.LineWidth = static_cast<uint8_t>(width);
  // The zeros of a fresh slot would point at the first string of the store; -1 is the index that
  // reads back as an empty text.
  e.Text1 = e.Text2 = e.Text3 = -1;
  e.Trapped = e.Deleted = 0;
  return i;
}

// The order in the braces is the layout: value n lands at byte 8 * n. Nine reals fill the 72
// bytes, and a tenth throws std::out_of_range.
void SetReals(tgDrawBase& e, std::initializer_list<double> reals) {
  int n = 0;
  for (double r : reals) e.SetR(n++, r);
}

// The caller gives the offset by hand, usually the first byte after its reals: seven reals end at
// byte 56. A real added to a layout moves its flags too, and every reader of them must follow.
void SetBytes(tgDrawBase& e, int offset, std::initializer_list<uint8_t> bytes) {
  for (uint8_t b : bytes) e.SetByte(offset++, b);
}

// An empty text takes no string slot and gives -1, so a dimension without tolerances may end with
// the indices 5, -1, -1.
void SetDimTexts(Drawing& d, int i, const DimTexts& t) {
  // AddString may grow the store; index the record again after each call.
  const int t1 = AddString(d, t.value), t2 = AddString(d, t.lower), t3 = AddString(d, t.upper);
  d.Elements[i].Text1 = t1;
  d.Elements[i].Text2 = t2;
  d.Elements[i].Text3 = t3;
}

// Draws in the colour held in the record, after its narrowing to a byte. Without a painter
// OnScreen keeps the 0 of the fresh slot.
int Finish(Drawing& d, int i, ElementPainter* drawNow) {
  if (drawNow) {
    const bool onScreen = drawNow->DrawElement(d, i, d.Elements[i].Color);
    d.Elements[i].OnScreen = onScreen ? 1 : 0;
  }
  return i;
}

}  // namespace

bool IsRefusedNoteText(const std::string& text) {
  // One to five blanks, all half-width or all the double-byte blank of
  // CP932, looked at in place: every imported text asks.
  const size_t n = text.size();
  if (n == 0) return true;
  if (n <= 5 && text.find_first_not_of(' ') == std::string::npos) return true;
  // Five double-byte blanks make 10 bytes, and an odd length cannot be whole pairs. Six half-width
  // blanks get past this line but fail at the first pair below, so they are accepted, as is a mix
  // of both kinds.
  if (n > 10 || n % 2 != 0) return false;
  for (size_t i = 0; i < n; i += 2)
    if (text[i] != '\x81' || text[i + 1] != '\x40') return false;
  return true;
}

// The test is strict, so a length equal to the limit passes. A line of 0.0005 is refused here but
// accepted by IsRefusedFileLine's smaller limit.
bool IsRefusedLine(double x1, double y1, double x2, double y2) {
  return PointDistance(x1, y1, x2, y2) < kMinLineLength;
}

bool IsRefusedFileLine(double x1, double y1, double x2, double y2) {
  return PointDistance(x1, y1, x2, y2) < kMinFileLineLength;
}

// Takes no painter, so elements added this way start with OnScreen at 0.
int AddFileLineElement(Drawing& d, int colour, int lineType, int width, double x1, double y1, double x2,
                       double y2) {
  if (IsRefusedFileLine(x1, y1, x2, y2)) return -1;
  const int i = Begin(d, kLine, colour, lineType, width);
  if (i < 0) return -1;
  SetReals(d.Elements[i], {x1, y1, x2, y2});
  return Finish(d, i, nullptr);
}

// A point has no line type or width to choose; it is stored with type 0 and width 1.
int AddPointElement(Drawing& d, int colour, double x, double y, ElementPainter* drawNow) {
  const int i = Begin(d, kPoint, colour, 0, 1);
  if (i < 0) return -1;
  SetReals(d.Elements[i], {x, y});
  return Finish(d, i, drawNow);
}

// A -1 has two causes here: a line that is too short leaves no message, while a store that cannot
// grow leaves one in d.Notes.
int AddLineElement(Drawing& d, int colour, int lineType, int width, double x1, double y1, double x2, double y2,
                   ElementPainter* drawNow) {
  if (IsRefusedLine(x1, y1, x2, y2)) return -1;
  const int i = Begin(d, kLine, colour, lineType, width);
  if (i < 0) return -1;
  SetReals(d.Elements[i], {x1, y1, x2, y2});
  return Finish(d, i, drawNow);
}

int AddCircleElement(Drawing& d, int colour, int lineType, int width, double cx, double cy, double r,
                     ElementPainter* drawNow) {
  const int i = Begin(d, kCircle, colour, lineType, width);
  if (i < 0) return -1;
  // Same five reals as an arc, with the full turn from 0 to 2π written out, so both types can be
  // read by one layout.
  SetReals(d.Elements[i], {cx, cy, r, 0.0, kTwoPi});
  return Finish(d, i, drawNow);
}

int AddArcElement(Drawing& d, int colour, int lineType, int width, double cx, double cy, double r, double start,
                  double end, ElementPainter* drawNow) {
  // Works on this function's own copies of the angles; the record gets the adjusted pair and the
  // caller's values stay as they were.
  NormalizeArcAngles(start, end);
  const int i = Begin(d, kArc, colour, lineType, width);
  if (i < 0) return -1;
  SetReals(d.Elements[i], {cx, cy, r, start, end});
  return Finish(d, i, drawNow);
}

// Colour, line type and width are stored as 0. With an empty file name, or no room for the string,
// the element is still added and Text1 is -1.
int AddSymbolElement(Drawing& d, double x, double y, double angle, double scale, const std::string& fileName,
                     ElementPainter* drawNow) {
  const int i = Begin(d, kSymbol, 0, 0, 0);
  if (i < 0) return -1;
  SetReals(d.Elements[i], {x, y, angle, scale});
  const int t = AddString(d, fileName);
  d.Elements[i].Text1 = t;
  return Finish(d, i, drawNow);
}

// Unlike the arc's angles, the two parameters are stored just as given.
int AddEllipseElement(Drawing& d, int colour, int lineType, int width, double cx, double cy, double rotation,
                      double firstAxis, double secondAxis, double startParam, double endParam,
                      ElementPainter* drawNow) {
  const int i = Begin(d, kEllipse, colour, lineType, width);
  if (i < 0) return -1;
  SetReals(d.Elements[i], {cx, cy, rotation, firstAxis, secondAxis, startParam, endParam});
  return Finish(d, i, drawNow);
}

int AddCurveElement(Drawing& d, int colour, int lineType, int width, std::span<const tgPoint> points, bool closed,
                    ElementPainter* drawNow) {
  // The block keeps only the first 100 points, so a count of 120 beside it would make readers see
  // twenty points at (0, 0). Past this test the count and the block agree.
  if (points.size() > static_cast<std::size_t>(kCurveBlockPoints)) return -1;
  const int i = Begin(d, kCurve, colour, lineType, width);
  if (i < 0) return -1;
  tgP100 block;
  block.P.assign(points);
  d.CurvePoints.push_back(std::move(block));
  tgDrawBase& e = d.Elements[i];
  // The block was pushed just before, so its index is the size less one: with four blocks already
  // held, the new curve gets 4.
  e.SetInt(kCurveBlockOffset, static_cast<int32_t>(d.CurvePoints.size() - 1));
  e.SetInt(kCurveCountOffset, static_cast<int32_t>(points.size()));
  e.SetByte(kCurveClosedOffset, closed ? 1 : 0);
  return Finish(d, i, drawNow);
}

int AddHatchElement(Drawing& d, int colour, int lineType, int width, std::span<const tgP2> segments,
                    ElementPainter* drawNow) {
  const int i = Begin(d, kHatch, colour, lineType, width);
  if (i < 0) return -1;
  // A list is added even for no segments, so the index in the record is valid for an empty
  // hatching too. The count repeats the list's size, and whoever changes the list must change
  // both.
  d.Hatches.emplace_back(segments.begin(), segments.end());
  tgDrawBase& e = d.Elements[i];
  e.SetInt(kHatchListOffset, static_cast<int32_t>(d.Hatches.size() - 1));
  e.SetInt(kHatchCountOffset, static_cast<int32_t>(segments.size()));
  return Finish(d, i, drawNow);
}

int AddLinearDimensionElement(Drawing& d, int colour, int width, double tx, double ty, double x1, double y1,
                              double x2, double y2, double extensionDir, uint8_t slant, uint8_t arrow1,
                              uint8_t arrow2, uint8_t noExt1, uint8_t noExt2, uint8_t textSlant,
                              const DimTexts& texts, ElementPainter* drawNow) {
  const int i = Begin(d, kLinearDim, colour, 0, width);
  if (i < 0) return -1;
  SetReals(d.Elements[i], {tx, ty, x1, y1, x2, y2, extensionDir});
  // Seven reals take bytes 0 to 55, and the six flags follow at 56 to 61.
  SetBytes(d.Elements[i], 56, {slant, arrow1, arrow2, noExt1, noExt2, textSlant});
  SetDimTexts(d, i, texts);
  return Finish(d, i, drawNow);
}

namespace {
// Diameter and leader dimensions share this layout, five reals and flags at 40 to 42, so only Type
// tells the two records apart.
int AddCentreDimension(Drawing& d, uint8_t type, int colour, int width, double tx, double ty, double cx, double cy,
                       double r, uint8_t arrow1, uint8_t arrow2, uint8_t textSlant, const DimTexts& texts,
                       ElementPainter* drawNow) {
  const int i = Begin(d, type, colour, 0, width);
  if (i < 0) return -1;
  SetReals(d.Elements[i], {tx, ty, cx, cy, r});
  SetBytes(d.Elements[i], 40, {arrow1, arrow2, textSlant});
  SetDimTexts(d, i, texts);
  return Finish(d, i, drawNow);
}
}  // namespace

int AddDiameterDimensionElement(Drawing& d, int colour, int width, double tx, double ty, double cx, double cy,
                                double r, uint8_t arrow1, uint8_t arrow2, uint8_t textSlant,
                                const DimTexts& texts, ElementPainter* drawNow) {
  return AddCentreDimension(d, kDiameterDim, colour, width, tx, ty, cx, cy, r, arrow1, arrow2, textSlant, texts,
                            drawNow);
}

int AddLeaderDimensionElement(Drawing& d, int colour, int width, double tx, double ty, double cx, double cy,
                              double r, uint8_t arrow1, uint8_t arrow2, uint8_t textSlant, const DimTexts& texts,
                              ElementPainter* drawNow) {
  return AddCentreDimension(d, kLeaderDim, colour, width, tx, ty, cx, cy, r, arrow1, arrow2, textSlant, texts,
                            drawNow);
}

int AddRadiusDimensionElement(Drawing& d, int colour, int width, double tx, double ty, double cx, double cy,
                              double r, double lineStart, uint8_t arrow, uint8_t throughCentre, uint8_t textSlant,
                              const DimTexts& texts, ElementPainter* drawNow) {
  const int i = Begin(d, kRadiusDim, colour, 0, width);
  if (i < 0) return -1;
  SetReals(d.Elements[i], {tx, ty, cx, cy, r, lineStart});
  // The sixth real, lineStart, pushes the flags to 48, eight bytes further than in the diameter
  // dimension.
  SetBytes(d.Elements[i], 48, {arrow, throughCentre, textSlant});
  SetDimTexts(d, i, texts);
  return Finish(d, i, drawNow);
}

int AddChamferDimensionElement(Drawing& d, int colour, int width, double tx, double ty, double x1, double y1,
                               double x2, double y2, uint8_t arrow, uint8_t textSlant, const DimTexts& texts,
                               ElementPainter* drawNow) {
  const int i = Begin(d, kChamferDim, colour, 0, width);
  if (i < 0) return -1;
  SetReals(d.Elements[i], {tx, ty, x1, y1, x2, y2});
  // Byte 49 is the text slant here, but throughCentre in a radius dimension, whose flags also
  // start at 48.
  SetBytes(d.Elements[i], 48, {arrow, textSlant});
  SetDimTexts(d, i, texts);
  return Finish(d, i, drawNow);
}

int AddAngleDimensionElement(Drawing& d, int colour, int width, double tx, double ty, double vx, double vy,
                             double start, double end, double ext1, double ext2, uint8_t arrow1, uint8_t arrow2,
                             uint8_t noExt1, uint8_t noExt2, uint8_t textSlant, const DimTexts& texts,
                             ElementPainter* drawNow) {
  const int i = Begin(d, kAngleDim, colour, 0, width);
  if (i < 0) return -1;
  SetReals(d.Elements[i], {tx, ty, vx, vy, start, end, ext1, ext2});
  // Eight reals fill bytes 0 to 63 and the flags take 64 to 68, which leaves three bytes of the
  // area free.
  SetBytes(d.Elements[i], 64, {arrow1, arrow2, noExt1, noExt2, textSlant});
  SetDimTexts(d, i, texts);
  return Finish(d, i, drawNow);
}

int AddCoordinateDimensionElement(Drawing& d, int colour, int width, double tx, double ty, double mx, double my,
                                  uint8_t arrow, uint8_t textSlant, const std::string& yLine,
                                  const std::string& xLine, ElementPainter* drawNow) {
  const int i = Begin(d, kCoordinateDim, colour, 0, width);
  if (i < 0) return -1;
  SetReals(d.Elements[i], {tx, ty, mx, my});
  SetBytes(d.Elements[i], 32, {arrow, textSlant});
  // Text1 keeps its -1: the y line goes to Text2 and the x line to Text3.
  const int t2 = AddString(d, yLine), t3 = AddString(d, xLine);
  d.Elements[i].Text2 = t2;
  d.Elements[i].Text3 = t3;
  return Finish(d, i, drawNow);
}

int AddTextElement(Drawing& d, const ModelSettings& s, int colour, double x, double y, double angle, double size,
                   const std::string& text, const std::string& fontName, uint8_t slant, ElementPainter* drawNow) {
  if (IsRefusedNoteText(text)) return -1;
  const int i = Begin(d, kNote, colour, 0, 0);
  if (i < 0) return -1;
  SetReals(d.Elements[i], {x, y, angle, size});
  d.Elements[i].SetByte(32, slant);
  const int t1 = AddString(d, text);
  // The test compares the two names in the settings, not the fontName argument. When they are
  // equal no string is stored and Text2 is -1.
  const int t2 = s.FontBoxName != s.FontName ? AddString(d, fontName) : -1;
  d.Elements[i].Text1 = t1;
  d.Elements[i].Text2 = t2;
  return Finish(d, i, drawNow);
}

// Blank texts are not refused here, unlike in AddTextElement; an empty one leaves Text1 at -1 and
// the element is still made.
int AddLeaderNoteElement(Drawing& d, int colour, int width, double kx, double ky, double hx, double hy,
                         const std::string& text, uint8_t arrow, uint8_t textSlant, ElementPainter* drawNow) {
  const int i = Begin(d, kLeaderNote, colour, 0, width);
  if (i < 0) return -1;
  SetReals(d.Elements[i], {kx, ky, hx, hy});
  SetBytes(d.Elements[i], 32, {arrow, textSlant});
  const int t = AddString(d, text);
  d.Elements[i].Text1 = t;
  return Finish(d, i, drawNow);
}

int AddArrowElement(Drawing& d, int colour, int width, double sx, double sy, double hx, double hy, uint8_t arrow,
                    ElementPainter* drawNow) {
  const int i = Begin(d, kArrow, colour, 0, width);
  if (i < 0) return -1;
  SetReals(d.Elements[i], {sx, sy, hx, hy});
  // All three arrow types keep this flag at 64, the first byte after the eight reals of the
  // three-line arrow. Here bytes 32 to 63 stay zero.
  d.Elements[i].SetByte(64, arrow);
  return Finish(d, i, drawNow);
}

int AddTwoLineArrowElement(Drawing& d, int colour, int width, double sx, double sy, double hx, double hy, double bx,
                           double by, uint8_t arrow, ElementPainter* drawNow) {
  const int i = Begin(d, kTwoLineArrow, colour, 0, width);
  if (i < 0) return -1;
  SetReals(d.Elements[i], {sx, sy, hx, hy, bx, by});
  d.Elements[i].SetByte(64, arrow);
  return Finish(d, i, drawNow);
}

int AddThreeLineArrowElement(Drawing& d, int colour, int width, double sx, double sy, double hx, double hy,
                             double bx, double by, double b2x, double b2y, uint8_t arrow, ElementPainter* drawNow) {
  const int i = Begin(d, kThreeLineArrow, colour, 0, width);
  if (i < 0) return -1;
  SetReals(d.Elements[i], {sx, sy, hx, hy, bx, by, b2x, b2y});
  d.Elements[i].SetByte(64, arrow);
  return Finish(d, i, drawNow);
}

// As with the leader note, an empty text still gives an element, with Text1 at -1.
int AddBalloonElement(Drawing& d, int colour, int width, double cx, double cy, double hx, double hy, double r,
                      const std::string& text, uint8_t arrow, uint8_t textSlant, ElementPainter* drawNow) {
  const int i = Begin(d, kBalloon, colour, 0, width);
  if (i < 0) return -1;
  SetReals(d.Elements[i], {cx, cy, hx, hy, r});
  SetBytes(d.Elements[i], 40, {arrow, textSlant});
  const int t = AddString(d, text);
  d.Elements[i].Text1 = t;
  return Finish(d, i, drawNow);
}

}  // namespace jv
