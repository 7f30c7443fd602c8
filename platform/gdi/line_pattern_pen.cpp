#include "platform/gdi/line_pattern_pen.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace jv {

THVLine::THVLine() : Pattern{24, 8, 4, 4, 16, 8, 4, 12, 4, 4, 12, 4, 4} {
  Dashes[0] = 20;
  Dashes[1] = 20;
  DashCount = 2;
  DashTotal = 40;
}

std::int32_t THVLine::DeviceLength(std::int32_t hundredths) const {
  // Pixels per hundredth of an inch, held in single precision; ties go to even.
  const float s = float(Canvas ? Canvas->LogPixelsX : 96) / 100.0f;
  // A negative length cannot be walked; it counts as an empty entry.
  return std::max<std::int32_t>(0, std::int32_t(std::lrint(double(float(hundredths) * s))));
}

void THVLine::RecomputeTotal() {
  DashTotal = 0;
  for (int i = 0; i < DashCount; ++i) DashTotal += Dashes[i];
}

void THVLine::SetLinePattern(const THVLinePattern& pattern) { Pattern = pattern; }

void THVLine::SetStyle(TLStyle style) {
  Style = style;
  auto build = [this](std::initializer_list<int> entries) {
    DashCount = 0;
    for (int e : entries) Dashes[DashCount++] = DeviceLength(Pattern[e - 1]);
  };
  switch (style) {
    case lsDot: build({3, 4}); break;
    case lsDash: build({1, 2}); break;
    case lsDashDot: build({5, 6, 7, 6}); break;
    case lsDashDotDot: build({8, 9, 10, 9, 10, 9}); break;
    case lsDashDotDotDot: build({11, 12, 13, 12, 13, 12, 13, 12}); break;
    case lsCustom:
    case lsSolid: break;
  }
  RecomputeTotal();
}

void THVLine::SetWidth(std::int32_t w) { Width = w < 1 ? 1 : w; }

void THVLine::SetPattern(std::span<const std::int32_t> lengths) {
  int n = 0;
  for (std::int32_t v : lengths) {
    if (v == 0 || n == kMaxDashes) break;
    Dashes[n++] = DeviceLength(v);
  }
  DashCount = n & ~1;  // a lone last dash has no gap: it is dropped
  RecomputeTotal();
}

void THVLine::MoveTo(int x, int y) {
  if (!Canvas) return;
  Canvas->MoveTo(x, y);
  Canvas->Pen.Style = CanvasPenStyle::Solid;
  Canvas->Pen.Width = Width;
  DashIndex = 1;
  DashUsed = 1;
}

void THVLine::LineTo(int x, int y) {
  if (!Canvas) return;
  // With no dash length left to walk (all entries rounded to 0) the line is
  // drawn solid rather than dividing by the empty period.
  if (Style == lsSolid || DashCount == 0 || DashTotal <= 0) {
    Canvas->LineTo(x, y);
    return;
  }
  const QPoint start = Canvas->PenPos();
  double rx = start.x();
  double ry = start.y();
  double length = std::hypot(double(x) - rx, double(y) - ry);
  if (length == 0) return;
  const double ux = (x - rx) / length;
  const double uy = (y - ry) / length;

  // Entry i (1-based) is drawn when odd, skipped when even.
  auto finishAt = [&](int i) {
    if (i % 2 == 1)
      Canvas->LineTo(x, y);
    else
      Canvas->MoveTo(x, y);
  };
  auto advance = [&](double by, int i) {
    rx += by * ux;
    ry += by * uy;
    const int px = int(std::lrint(rx));
    const int py = int(std::lrint(ry));
    if (i % 2 == 1)
      Canvas->LineTo(px, py);
    else
      Canvas->MoveTo(px, py);
  };

  if (DashIndex > 1 || DashUsed > 1) {
    for (int i = std::max(DashIndex, 1); i <= DashCount; ++i) {
      // A style changed in mid-line can leave more used than the new entry
      // holds: that entry is simply finished, never walked backwards.
      const double rem = std::max(0, Dashes[i - 1] - DashUsed + 1);
      if (rem > length) {
        finishAt(i);
        DashUsed += std::int32_t(std::lrint(length));
        DashIndex = i;
        return;
      }
      advance(rem, i);
      length -= rem;
      DashUsed = 1;
    }
  }

  const double periods = std::trunc(length / DashTotal);
  for (double r = 0; r < periods; ++r)
    for (int i = 1; i <= DashCount; ++i) advance(Dashes[i - 1], i);
  length -= periods * DashTotal;

  for (int i = 1; i <= DashCount; ++i) {
    if (Dashes[i - 1] > length) {
      finishAt(i);
      DashUsed = std::int32_t(std::lrint(length)) + 1;
      DashIndex = i;
      return;
    }
    advance(Dashes[i - 1], i);
    length -= Dashes[i - 1];
  }
  DashIndex = 1;
  DashUsed = 1;
}

namespace {
QPoint CirclePoint(int cx, int cy, int r, double a) {
  return {cx + int(std::trunc(r * std::cos(a))), cy - int(std::trunc(r * std::sin(a)))};
}
}  // namespace

void THVLine::Circle(int cx, int cy, int r) {
  MoveTo(cx + r, cy);
  for (int deg = 1; deg <= 360; ++deg) {
    const QPoint p = CirclePoint(cx, cy, r, deg * 0.0174532925199433);
    LineTo(p.x(), p.y());
  }
}

void THVLine::Arc(int cx, int cy, int r, double start, double end) {
  const QPoint s = CirclePoint(cx, cy, r, start);
  MoveTo(s.x(), s.y());
  double a = start;
  do {
    a += 0.0174532925199433;
    if (a > end) a = end;
    const QPoint p = CirclePoint(cx, cy, r, a);
    LineTo(p.x(), p.y());
  } while (a < end);
}

}  // namespace jv
