/*
 * Turns leader notes, arrows, balloons and tolerance frames into lines, circles, arcs and texts in
 * the target's buffer. ExpandAnnotation picks a routine by the element's type; the routine empties
 * the buffer, reads points and flags at fixed byte offsets of the element and draws the leader
 * before the rest. Lengths are in drawing units, so paper sizes are multiplied by the size factor,
 * while text heights go to AppendText in paper millimetres.
 */
#include "core/display/annotation_expansion.h"

#include <algorithm>
#include <numbers>

namespace jv {

namespace {

DPoint At(const jv::tgDrawBase& e, int offset) { return {e.Real(offset), e.Real(offset + 8)}; }

// Splits at the first comma: the part before it and the part after it.
struct CommaParts {
  std::string_view before, after;
  bool split = false;
};

// Only the first comma splits: "1,2,3" gives "1" and "2,3". The flag tells "12," with its empty
// second part from "12" without a comma.
CommaParts SplitAtComma(std::string_view text) {
  const auto comma = text.find(',');
  if (comma == std::string_view::npos) return {text, {}, false};
  return {text.substr(0, comma), text.substr(comma + 1), true};
}

// The characteristic symbols of the frame's first cell, in units of the
// frame's module relative to its origin, in drawing order per shape code:
// lines x1, y1, x2, y2; circles cx, cy, r; arcs cx, cy, r over a half turn.
enum class Piece { Line, Circle, HalfArc };
struct SymbolPiece {
  int shape;
  Piece piece;
  double a, b, c, d;
};

// The coordinates stay within 0.5 to 4.5 across and -2.1 to 2.1 up, inside the cell that
// ExpandLeaderSymbol rules from 0 to 5 and -2.5 to 2.5. A shape without rows leaves that cell
// empty.
constexpr SymbolPiece kFrameSymbols[] = {
    {0, Piece::Line, 0.9, 0, 4.1, 0},  // straightness
    {1, Piece::Line, 0.7, -1.2, 1.2, 1.2},  // flatness
    {1, Piece::Line, 1.2, 1.2, 4.3, 1.2},
    {1, Piece::Line, 4.3, 1.2, 3.8, -1.2},
    {1, Piece::Line, 3.8, -1.2, 0.7, -1.2},
    {2, Piece::Circle, 2.5, 0, 1.5, 0},  // circularity
    {3, Piece::Circle, 2.5, 0, 1.16, 0},  // cylindricity
    {3, Piece::Line, 0.7, -1.5, 1.8, 1.5},
    {3, Piece::Line, 3.2, -1.5, 4.3, 1.5},
    {4, Piece::HalfArc, 2.5, -0.5, 1.5, 0},  // profile of a line
    {5, Piece::HalfArc, 2.5, -0.5, 1.5, 0},  // profile of a surface
    {5, Piece::Line, 1, -0.5, 4, -0.5},
    {6, Piece::Line, 1, -1.5, 2.1, 1.5},  // parallelism
    {6, Piece::Line, 2.9, -1.5, 4, 1.5},
    {7, Piece::Line, 0.7, -1.5, 4.3, -1.5},  // perpendicularity
    {7, Piece::Line, 2.5, -1.5, 2.5, 1.5},
    {8, Piece::Line, 0.7, -1.5, 4.3, -1.5},  // angularity
    {8, Piece::Line, 0.7, -1.5, 4.3, 1.5},
    {9, Piece::Circle, 2.5, 0, 1.2, 0},  // position
    {9, Piece::Line, 0.5, 0, 4.5, 0},
    {9, Piece::Line, 2.5, -2.1, 2.5, 2.1},
    {10, Piece::Circle, 2.5, 0, 1.2, 0},  // concentricity
    {10, Piece::Circle, 2.5, 0, 1.5, 0},
    {11, Piece::Line, 1.5, 0.7, 3.5, 0.7},  // symmetry
    {11, Piece::Line, 0.9, 0, 4.1, 0},
    {11, Piece::Line, 1.5, -0.7, 3.5, -0.7},
    {12, Piece::Line, 2, -1.2, 3, 1.2},  // circular run-out
    {12, Piece::Line, 3, 1.2, 3, 0.5},
    {12, Piece::Line, 3, 1.2, 2.5, 0.7},
    {13, Piece::Line, 1, -1.2, 2, 1.2},  // total run-out
    {13, Piece::Line, 2, 1.2, 2, 0.5},
    {13, Piece::Line, 2, 1.2, 1.5, 0.7},
    {13, Piece::Line, 1, -1.2, 3, -1.2},
    {13, Piece::Line, 3, -1.2, 4, 1.2},
    {13, Piece::Line, 4, 1.2, 4, 0.5},
    {13, Piece::Line, 4, 1.2, 3.5, 0.7},
};

// Balloon lines of two parts: base offset (drawing mm, not scaled by the
// radius) and width factor by the longer part's bytes.
struct BalloonRow {
  double offset, widthFactor;
};
constexpr BalloonRow kBalloonRows[] = {{0.1, 0.35}, {0.3, 0.7}, {0.4, 1.0}, {0.6, 1.2}, {0.6, 1.4}};

}  // namespace

void ExpandLeaderNote(ExpansionTarget& t, const jv::tgDrawBase& e, std::string_view text) {
  t.Buffer.Clear();
  const DPoint knee = At(e, 0), head = At(e, 16);
  const bool slant = e.Byte(33) != 0;
  const ScaledSizes& z = t.Sizes;
  AddArrowLine(t, knee, head, e.Byte(32));
  // The shelf is as long as the text run: at font and size factors of 1 a byte takes 1.6, so five
  // bytes give 8. It runs away from the head, and the text starts at its left end on either side.
  const double shelf = double(text.size()) * z.ScaledTextStep;
  const DPoint up{0, z.ScaledDimTextShift};
  if (knee.x >= head.x) {
    AppendLine(t, knee, {knee.x + shelf, knee.y});
    AppendText(t, knee + up, 0, z.ValueTextHeight, text, slant);
  } else {
    const DPoint end{knee.x - shelf, knee.y};
    AppendLine(t, knee, end);
    AppendText(t, end + up, 0, z.ValueTextHeight, text, slant);
  }
}

void ExpandArrow(ExpansionTarget& t, const jv::tgDrawBase& e) {
  t.Buffer.Clear();
  AddArrowLine(t, At(e, 0), At(e, 16), e.Byte(64));
}

void ExpandTwoLineArrow(ExpansionTarget& t, const jv::tgDrawBase& e) {
  t.Buffer.Clear();
  const DPoint start = At(e, 0), head = At(e, 16), bend = At(e, 32);
  // The head is drawn from the bend, not from the start, so that it points along the last stretch.
  AddArrowLine(t, bend, head, e.Byte(64));
  AppendLine(t, bend, start);
}

void ExpandThreeLineArrow(ExpansionTarget& t, const jv::tgDrawBase& e) {
  t.Buffer.Clear();
  const DPoint start = At(e, 0), head = At(e, 16), bend1 = At(e, 32), bend2 = At(e, 48);
  AddArrowLine(t, bend1, head, e.Byte(64));
  AppendLine(t, bend1, bend2);
  AppendLine(t, bend2, start);
}

void ExpandBalloon(ExpansionTarget& t, const jv::tgDrawBase& e, std::string_view text) {
  t.Buffer.Clear();
  const DPoint m = At(e, 0), head = At(e, 16);
  const double r = e.Real(32);
  const bool slant = e.Byte(41) != 0;
  const double f = t.Sizes.SizeFactor;
  // The leader starts on the rim, r from the centre towards the head, so that a head outside the
  // circle leaves the text clear.
  AddArrowLine(t, m + r * UnitFrom(m, head), head, e.Byte(40));
  // Heights q are drawing lengths; a byte is half as wide as it is high.
  const CommaParts parts = SplitAtComma(text);
  if (text.empty()) {
  } else if (!parts.split) {
    const double n = double(text.size());
    const double c = 1.3 * r;
    if (text.size() == 1) {
      AppendText(t, {m.x - 0.25 * c, m.y - 0.5 * c}, 0, c / f, text, slant);
    } else {
      // n bytes of height q are n * q / 2 wide, so this height fits the run into c: four bytes
      // give q = 0.65 r and a width of 1.3 r.
      const double q = 2 * c / n;
      AppendText(t, {m.x - 0.5 * c, m.y - 0.5 * q}, 0, q / f, text, slant);
    }
  } else {
    // The part after the comma goes above the line: "12,A" shows A over 12. An empty part becomes
    // a space, so longer is at least 1, which the row index and the division below need.
    const std::string_view upper = parts.after.empty() ? " " : parts.after;
    const std::string_view lower = parts.before.empty() ? " " : parts.before;
    const std::size_t longer = std::max(upper.size(), lower.size());
    const BalloonRow row = kBalloonRows[std::min<std::size_t>(longer, 5) - 1];
    const double w = row.widthFactor * r;
    const double q = 2 * w / double(longer);
    AppendText(t, {m.x - 0.25 * double(upper.size()) * q, m.y + row.offset}, 0, q / f, upper, slant);
    AppendText(t, {m.x - 0.25 * double(lower.size()) * q, m.y - q - row.offset}, 0, q / f, lower, slant);
    AppendLine(t, {m.x - r, m.y}, {m.x + r, m.y});
  }
  AppendCircle(t, m, r);
}

void ExpandLeaderSymbol(ExpansionTarget& t, const jv::tgDrawBase& e, std::string_view text) {
  t.Buffer.Clear();
  const DPoint point = At(e, 0), head = At(e, 16), bend = At(e, 32);
  const int shape = e.Byte(48);
  const bool slant = e.Byte(50) != 0;
  const ScaledSizes& z = t.Sizes;
  const double s = z.SizeFactor * z.FontFac;
  AddArrowLine(t, bend, head, e.Byte(49));
  AppendLine(t, bend, point);

  const CommaParts parts = SplitAtComma(text);
  // Widths in modules: 5 for the symbol cell, 1.6 per byte and 0.8 of margin on each side of a
  // text. For "0.05,A" the first text cell ends at 6.4 + 6.6 = 13 and the frame at 13 + 1.6 + 1.6
  // = 16.2.
  const double first = 1.6 * double(parts.before.size()) + 6.6;
  const double length = parts.split ? 1.6 * double(parts.after.size()) + first + 1.6 : first;
  // The frame is laid out rightwards from o, so when it stands left of the bend, o moves back by
  // the whole length and the right edge ends at the point.
  const DPoint o = point.x >= bend.x ? point : DPoint{point.x - length * s, point.y};
  auto P = [&](double x, double y) { return DPoint{o.x + x * s, o.y + y * s}; };
  auto line = [&](double x1, double y1, double x2, double y2) { AppendLine(t, P(x1, y1), P(x2, y2)); };

  line(0, -2.5, 0, 2.5);
  line(5, -2.5, 5, 2.5);
  line(0, 2.5, length, 2.5);
  line(0, -2.5, length, -2.5);
  if (parts.split) {
    line(first, -2.5, first, 2.5);
    AppendText(t, P(5.8, -1.6), 0, z.ValueTextHeight, parts.before, slant);
    line(length, -2.5, length, 2.5);
    AppendText(t, P(first + 0.8, -1.6), 0, z.ValueTextHeight, parts.after, slant);
  } else {
    line(length, -2.5, length, 2.5);
    AppendText(t, P(5.8, -1.6), 0, z.ValueTextHeight, parts.before, slant);
  }

  for (const SymbolPiece& p : kFrameSymbols) {
    if (p.shape != shape) continue;
    switch (p.piece) {
      case Piece::Line: line(p.a, p.b, p.c, p.d); break;
      case Piece::Circle: AppendCircle(t, P(p.a, p.b), p.c * s); break;
      case Piece::HalfArc: AppendArc(t, P(p.a, p.b), p.c * s, 0, std::numbers::pi); break;
    }
  }
}

bool ExpandAnnotation(ExpansionTarget& t, const jv::tgDrawBase& e, std::string_view text) {
  switch (e.Type) {
    case jv::kLeaderNote: ExpandLeaderNote(t, e, text); return true;
    case jv::kArrow: ExpandArrow(t, e); return true;
    case jv::kTwoLineArrow: ExpandTwoLineArrow(t, e); return true;
    case jv::kThreeLineArrow: ExpandThreeLineArrow(t, e); return true;
    case jv::kBalloon: ExpandBalloon(t, e, text); return true;
    case jv::kFileAnnotation: ExpandLeaderSymbol(t, e, text); return true;
    default: return false;
  }
}

}  // namespace jv
