// Following the black pixels of a contour image into chains of points, and
// turning the simplified chains into drawing elements.
#include <cmath>
#include <numbers>
#include <utility>

#include "commands/create/trace_points.h"
#include "core/model/drawing.h"
#include "core/model/element_constructors.h"

namespace jv {

namespace {

// The eight neighbours, clockwise on screen from the right.
constexpr int kStepX[8] = {1, 1, 0, -1, -1, -1, 0, 1};
constexpr int kStepY[8] = {0, 1, 1, 1, 0, -1, -1, -1};

bool Black(const RgbView& image, int x, int y) {
  const uint8_t* p = image.bits + static_cast<size_t>(y) * image.stride + static_cast<size_t>(x) * 3;
  return (p[0] + p[1] + p[2]) / 3 == 0;
}

}  // namespace

PNTs::PNTs(const RgbView& image, std::function<void()> keepAlive) : points(kTraceGrowth), keepAlive_(std::move(keepAlive)) {
  Trace(image);
  JoinChains();
  DropShortChains();
  SmoothSteps();
  Straighten();
  FindArcs();
  RemoveBumps();
  SharpenCorners();
}

void PNTs::Trace(const RgbView& image) {
  const int w = image.width, h = image.height;
  width = w;
  height = h;
  if (w < 3 || h < 3 || !image.bits) return;  // no interior pixel
  // The pixels still to follow; every followed pixel is whitened, so each
  // is traced once. The border is never followed.
  std::vector<uint8_t> black(static_cast<size_t>(w) * h, 0);
  for (int y = 1; y < h - 1; ++y) {
    for (int x = 1; x < w - 1; ++x) black[static_cast<size_t>(y) * w + x] = Black(image, x, y);
  }
  const auto at = [&](int x, int y) -> uint8_t& { return black[static_cast<size_t>(y) * w + x]; };
  for (int y = 1; y < h - 1; ++y) {
    if (keepAlive_) keepAlive_();
    for (int x = 1; x < w - 1; ++x) {
      if (!at(x, y)) continue;
      int cx = x, cy = y, d = 4, steps = 0, k = 1;
      while (k < 8) {
        const int p = (d + k) % 8, q = (d + k + 1) % 8;
        if (!at(cx + kStepX[p], cy + kStepY[p])) {
          ++k;
          continue;
        }
        int take = p;
        // Cut a corner rather than step round it.
        if (at(cx + kStepX[q], cy + kStepY[q]) && k < 3) {
          take = q;
          ++k;
        }
        at(cx, cy) = 0;
        Add(cx, cy);
        cx += kStepX[take];
        cy += kStepY[take];
        d = (d + k + 4) % 8;
        ++steps;
        k = 1;
      }
      at(cx, cy) = 0;
      Add(cx, cy);
      if (steps > 1 && std::abs(x - cx) <= 1 && std::abs(y - cy) <= 1) Add(x, y);  // closes the chain
      MarkChainEnd();
    }
  }
}

TraceVector TracePointToDrawing(const PNTs& list, int index) {
  const TracePoint& p = list.points[index];
  return {p.x * list.scale, list.scale * (list.height - p.y)};
}

int SendTraceToDrawing(PNTs& list, jv::Drawing& drawing, int colour, int imageWidth, int imageHeight,
                       const std::function<void()>& keepAlive) {
  constexpr int kLineType = 0, kWidth = 1;
  // Just short of a full turn: an arc spanning more is a circle.
  constexpr double kFullTurn = 2 * std::numbers::pi - 1e-9;
  list.scale = 0.1;
  list.width = imageWidth;
  list.height = imageHeight;
  const size_t before = drawing.Elements.size();
  const auto kind = [&](int i) { return list.points[i].kind; };
  int i = 0, j = 0, k = 0, ticks = 0;
  while (i < list.count && j < list.count && k < list.count) {
    if (keepAlive && ++ticks % 4096 == 0) keepAlive();
    const int ki = kind(i);
    if (ki == kTraceVertex) {
      if (k <= i) {
        k = i + 1;
      } else if (kind(k) == kTraceRemoved || kind(k) == kTraceDeleted || kind(k) == kTraceCentre) {
        ++k;
      } else {
        const TraceVector s = TracePointToDrawing(list, i), e = TracePointToDrawing(list, k);
        jv::AddLineElement(drawing, colour, kLineType, kWidth, s.x, s.y, e.x, e.y);
        i = k;
      }
    } else if (ki == kTraceArcCw || ki == kTraceArcCcw) {
      if (j <= i) {
        j = i + 1;
      } else if (k <= j) {
        k = j + 1;
      } else if (kind(j) != kTraceCentre) {
        ++j;
      } else if (kind(k) == kTraceRemoved || kind(k) == kTraceDeleted) {
        ++k;
      } else {
        const TraceVector s = TracePointToDrawing(list, i), z = TracePointToDrawing(list, j),
                          e = TracePointToDrawing(list, k);
        const double r = VecLength(VecSub(s, z));
        if (SameTracePoint(s, e)) {
          jv::AddCircleElement(drawing, colour, kLineType, kWidth, z.x, z.y, r);
        } else {
          // Every arc runs counter-clockwise from its start angle.
          const TraceVector from = ki == kTraceArcCw ? e : s, to = ki == kTraceArcCw ? s : e;
          const double a0 = std::atan2(from.y - z.y, from.x - z.x);
          double a1 = std::atan2(to.y - z.y, to.x - z.x);
          if (a1 <= a0) a1 += 2 * std::numbers::pi;
          if (a1 - a0 <= kFullTurn)
            jv::AddArcElement(drawing, colour, kLineType, kWidth, z.x, z.y, r, a0, a1);
          else
            jv::AddCircleElement(drawing, colour, kLineType, kWidth, z.x, z.y, r);
        }
        i = k;
      }
    } else {
      ++i;
    }
  }
  // No undo records, but the drawing must not be closed unasked.
  if (drawing.Elements.size() > before) drawing.Modified = true;
  return 1;
}

}  // namespace jv
