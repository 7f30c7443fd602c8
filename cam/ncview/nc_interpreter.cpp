#include "cam/ncview/nc_interpreter.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "cam/nc_arc_words.h"
#include "core/geometry/geometry_helpers.h"

namespace jv {

namespace {

// Arcs are drawn as chords of 5 degrees.
constexpr double kChordStep = 0.087266462;
// A half circle when the chord differs from the diameter by less than this.
constexpr double kHalfCircleTolerance = 0.005;
// End points closer than this give no arc.
constexpr double kPointTolerance = 0.00005;
// Numbers without a decimal point are thousandths of a unit.
constexpr double kThousandth = 0.001;

bool IsNumberChar(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '.'; }

// The code of a G or M word; huge values would not fit an int and match no
// code anyway.
int CodeOf(double value) {
  if (!(std::fabs(value) < 1e9)) return -1;
  return static_cast<int>(value);
}

// Radians, 0 to 2 pi; exact also on arcs of a few microns.
double Direction(double cx, double cy, double x, double y) {
  const double a = std::atan2(y - cy, x - cx);
  return a < 0 ? a + jv::kTwoPi : a;
}

}  // namespace

std::optional<std::string_view> PrepareBlockView(std::string_view line) {
  line = line.substr(0, kNcMaxLineLength);
  if (line.find('%') != std::string_view::npos) return std::nullopt;
  return line.substr(0, line.find('('));
}

std::optional<std::string> PrepareBlockText(std::string_view line) {
  const std::optional<std::string_view> text = PrepareBlockView(line);
  if (!text) return std::nullopt;
  return std::string(*text);
}

std::int32_t NcInterpreter::ParseBlock(std::string_view text) {
  Block = NcBlock{};
  std::size_t i = 0;
  while (i < text.size()) {
    const char letter = text[i++];
    if (letter < 'A' || letter > 'Z') continue;
    const std::size_t start = i;
    while (i < text.size() && IsNumberChar(text[i])) ++i;
    // Words beyond the record and digits beyond a number's room are dropped.
    if (Block.WordCount >= kNcMaxWords) continue;
    const std::string_view number = text.substr(start, std::min(i - start, kNcMaxNumberText));
    double value = 0;
    std::from_chars(number.data(), number.data() + number.size(), value);  // unreadable: stays 0
    Block.Words[Block.WordCount++] = {letter, value};
    const double scaled = number.find('.') == std::string_view::npos ? value * kThousandth : value;
    switch (letter) {
      case 'X': Block.X = scaled, Block.Flags |= kNcHasX; break;
      case 'Y': Block.Y = scaled, Block.Flags |= kNcHasY; break;
      case 'Z': Block.Z = scaled, Block.Flags |= kNcHasZ; break;
      case 'I': Block.I = scaled, Block.Flags |= kNcHasI; break;
      case 'J': Block.J = scaled, Block.Flags |= kNcHasJ; break;
      case 'R': Block.R = scaled, Block.Flags |= kNcHasR; break;
      default: break;
    }
  }
  return Block.WordCount;
}

void NcInterpreter::StartProgram() {
  State.X = 0;
  State.Y = 0;
  State.Z = RetractHeight;
  State.InitialLevel = RetractHeight;
  State.CycleMode = 0;
  State.PenColor = kNcWhite;
  // Every drawing of a program starts alike, whatever its last block left.
  State.MotionMode = 0;
  State.Absolute = 1;
  State.RetractToStart = 0;
}

void NcInterpreter::ExecuteBlock(std::int32_t& runState) {
  const NcBlock& b = Block;
  NcMachineState& s = State;
  Fault = kNcNoFault;
  bool reference = false;
  // G43 and G92 take the block's axis words for themselves: a second move by
  // the motion mode would go twice as far in incremental mode.
  bool axesTaken = false;
  for (int k = 0; k < b.WordCount; ++k) {
    const NcWord& w = b.Words[k];
    const int code = CodeOf(w.Value);
    if (w.Letter == 'M') {
      if (code == 0) runState = kNcStopM00;
      if (code == 1) runState = kNcStopM01;
      if (code == 2 || code == 30) runState = kNcProgramEnd;
      continue;
    }
    if (w.Letter != 'G') continue;
    switch (code) {
      case 0:
        s.PenColor = kNcYellow;
        s.CycleMode = 0;
        s.MotionMode = 0;
        break;
      case 1:
      case 2:
      case 3:
        s.PenColor = s.FeedColor;
        s.MotionMode = code;
        break;
      case 4:
        return;  // a dwell: the rest of the block is its argument
      case 28:
      case 30:
        reference = true;
        break;
      case 43:
        RapidMove(b.Flags & kNcHasX ? b.X : s.X, b.Flags & kNcHasY ? b.Y : s.Y, b.Flags & kNcHasZ ? b.Z : s.Z);
        s.InitialLevel = b.Z;
        axesTaken = true;
        break;
      case 73:
      case 74:
      case 76:
      case 81:
      case 82:
      case 83:
      case 84:
      case 85:
      case 86:
        s.CycleBottom = b.Z;
        s.CycleRLevel = b.R;
        s.CycleMode = 1;
        break;
      case 80:
        s.CycleMode = 0;
        break;
      case 98:
        s.RetractToStart = 1;
        break;
      case 99:
        s.RetractToStart = 0;
        break;
      case 90:
        s.Absolute = 1;
        break;
      case 91:
        s.Absolute = 0;
        break;
      case 92:
        SetPosition(b.X, b.Y, b.Z);
        s.InitialLevel = RetractHeight;
        axesTaken = true;
        break;
      default:
        break;
    }
  }

  if (reference) {
    s.Absolute = 1;
    Line(s.X, s.Y, s.Z, b.X, b.Y, RetractHeight, kNcDotted, s.PenColor);
    SetPosition(0, 0, RetractHeight);
  } else if (s.CycleMode == 1) {
    const double x = b.Flags & kNcHasX ? b.X : s.X;
    const double y = b.Flags & kNcHasY ? b.Y : s.Y;
    if (b.Flags & kNcHasR) s.CycleRLevel = b.R;
    // A tool below the R height rises to it before it moves over the hole.
    if (s.Z < s.CycleRLevel) RapidMove(s.X, s.Y, s.CycleRLevel);
    RapidMove(x, y, s.Z);
    DrawCycleHole(x, y, s.CycleRLevel);
  } else if (!axesTaken && b.Flags & (kNcHasX | kNcHasY | kNcHasZ | kNcHasI | kNcHasJ)) {
    double x, y, z;
    switch (s.MotionMode) {
      case 0:
        AxisTarget(x, y, z);
        RapidMove(x, y, z);
        break;
      case 1:
        AxisTarget(x, y, z);
        FeedMove(x, y, z);
        break;
      case 2:
      case 3:
        ArcMove(s.MotionMode == 2);
        break;
      default:
        break;
    }
  }
}

void NcInterpreter::AxisTarget(double& x, double& y, double& z) const {
  const NcBlock& b = Block;
  const NcMachineState& s = State;
  const auto axis = [&](std::uint32_t flag, double word, double current) {
    if (!(b.Flags & flag)) return current;
    return s.Absolute ? word : current + word;
  };
  x = axis(kNcHasX, b.X, s.X);
  y = axis(kNcHasY, b.Y, s.Y);
  z = axis(kNcHasZ, b.Z, s.Z);
}

void NcInterpreter::ArcMove(bool clockwise) {
  const NcBlock& b = Block;
  const NcMachineState& s = State;
  double ex = b.X, ey = b.Y;
  if (!s.Absolute) ex += s.X, ey += s.Y;
  if (!(b.Flags & (kNcHasX | kNcHasY)) || (ex == s.X && ey == s.Y)) {
    // A control refuses a circle without a radius (G02I0.J0.), which would
    // stop the program there.
    if (std::hypot(b.I, b.J) < kArcLeastRadius) {
      Fault = kNcZeroRadius;
      return;
    }
    if (clockwise)
      FullCircleCW(s.X + b.I, s.Y + b.J);
    else
      FullCircleCCW(s.X + b.I, s.Y + b.J);
    return;
  }
  double cx = s.X + b.I, cy = s.Y + b.J;
  if (b.Flags & kNcHasR) {
    if (!RadiusCentre(ex, ey, clockwise, cx, cy)) Fault = kNcRadiusTooShort;
  } else {
    const double r1 = std::hypot(b.I, b.J), r2 = std::hypot(ex - cx, ey - cy), err = std::fabs(r2 - r1);
    if (r1 < kArcLeastRadius || r2 < kArcLeastRadius)
      Fault = kNcZeroRadius;
    else if (err > kArcRadiusTolerance && err > kArcRelativeTolerance * r1)
      Fault = kNcRadiiDiffer;
  }
  if (Fault != kNcNoFault) {
    // Nothing to draw, but the program goes on from the block's end point.
    SetPosition(ex, ey, s.Z);
    return;
  }
  if (clockwise)
    ArcMoveCW(ex, ey, cx, cy);
  else
    ArcMoveCCW(ex, ey, cx, cy);
}

bool NcInterpreter::RadiusCentre(double ex, double ey, bool clockwise, double& cx, double& cy) const {
  const NcMachineState& s = State;
  const double r = std::fabs(Block.R);
  const double dx = ex - s.X, dy = ey - s.Y;
  const double d = std::hypot(dx, dy);
  const double excess = d - 2 * r;
  if (d < kPointTolerance || excess >= kHalfCircleTolerance) return false;
  if (excess >= 0) {
    // A chord a little longer than the diameter: the half circle over it.
    cx = (s.X + ex) / 2;
    cy = (s.Y + ey) / 2;
    return true;
  }
  // The centre lies on the chord's bisector, h from its middle; the product
  // form keeps h exact for radii just above half the chord.
  const double half = d / 2;
  const double h = std::sqrt((r - half) * (r + half));
  // The right-hand centre gives the short arc clockwise: a positive R asks
  // for at most half a circle, a negative one for the longer arc.
  const double side = clockwise == (Block.R > 0) ? -h / d : h / d;
  cx = s.X + dx / 2 - dy * side;
  cy = s.Y + dy / 2 + dx * side;
  return true;
}

void NcInterpreter::SetPosition(double x, double y, double z) {
  State.X = x;
  State.Y = y;
  State.Z = z;
}

void NcInterpreter::RapidMove(double x, double y, double z) {
  Line(State.X, State.Y, State.Z, x, y, z, kNcDotted, State.PenColor);
  SetPosition(x, y, z);
}

void NcInterpreter::FeedMove(double x, double y, double z) {
  Line(State.X, State.Y, State.Z, x, y, z, kNcSolid, State.PenColor);
  SetPosition(x, y, z);
}

void NcInterpreter::ArcMoveCW(double ex, double ey, double cx, double cy) { Arc(ex, ey, cx, cy, true); }

void NcInterpreter::ArcMoveCCW(double ex, double ey, double cx, double cy) { Arc(ex, ey, cx, cy, false); }

void NcInterpreter::Arc(double ex, double ey, double cx, double cy, bool clockwise) {
  double start = Direction(cx, cy, State.X, State.Y);
  double end = Direction(cx, cy, ex, ey);
  // The smaller angle first: a clockwise arc runs down from start to end.
  if (clockwise)
    jv::NormalizeArcAngles(end, start);
  else
    jv::NormalizeArcAngles(start, end);
  Chords(cx, cy, std::hypot(State.X - cx, State.Y - cy), start, end, clockwise, ex, ey);
  SetPosition(ex, ey, State.Z);
}

void NcInterpreter::FullCircleCW(double cx, double cy) {
  const double start = Direction(cx, cy, State.X, State.Y);
  Chords(cx, cy, std::hypot(State.X - cx, State.Y - cy), start, start - jv::kTwoPi, true, State.X,
         State.Y);
}

void NcInterpreter::FullCircleCCW(double cx, double cy) {
  const double start = Direction(cx, cy, State.X, State.Y);
  Chords(cx, cy, std::hypot(State.X - cx, State.Y - cy), start, start + jv::kTwoPi, false, State.X,
         State.Y);
}

void NcInterpreter::Chords(double cx, double cy, double r, double from, double to, bool clockwise, double ex,
                           double ey) {
  if (Sink) Sink->ArcCentre(cx, cy, clockwise);
  const double z = State.Z;
  double px = State.X, py = State.Y;
  const auto chordTo = [&](double qx, double qy) {
    Line(px, py, z, qx, qy, z, kNcSolid, State.PenColor);
    px = qx;
    py = qy;
  };
  // A turn has 72 chords; the bound only guards against odd angles.
  const double step = clockwise ? -kChordStep : kChordStep;
  // The chord ends turn by one fixed rotation each: no sine per chord.
  const double turnCos = std::cos(step), turnSin = std::sin(step);
  double ux = r * std::cos(from), uy = r * std::sin(from);
  for (int k = 1; k <= 80; ++k) {
    const double a = from + k * step;
    if (clockwise ? a <= to : a >= to) break;
    const double vx = ux * turnCos - uy * turnSin;
    uy = ux * turnSin + uy * turnCos;
    ux = vx;
    chordTo(cx + ux, cy + uy);
  }
  // The last chord ends on the block's end point itself.
  chordTo(ex, ey);
}

void NcInterpreter::DrawCycleHole(double x, double y, double rLevel) {
  const double from = State.Z;
  const double retract = State.RetractToStart ? std::max(from, rLevel) : rLevel;
  if (from != rLevel) Line(x, y, from, x, y, rLevel, kNcDotted, kNcYellow);
  Line(x, y, rLevel, x, y, State.CycleBottom, kNcSolid, State.FeedColor);
  Line(x, y, State.CycleBottom, x, y, retract, kNcDotted, kNcYellow);
  SetPosition(x, y, retract);
}

void NcInterpreter::Line(double x1, double y1, double z1, double x2, double y2, double z2, std::int32_t style,
                         std::uint32_t color) {
  if (Sink) Sink->Line3D(x1, y1, z1, x2, y2, z2, style, color);
}

}  // namespace jv
