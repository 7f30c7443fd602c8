#include "core/display/split_redraw.h"

#include "platform/memory/large_blocks.h"

#include <QImage>

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <limits>
#include <memory>
#include <exception>
#include <new>
#include <system_error>
#include <thread>

namespace jv {

namespace {

constexpr int kMostParts = 8;

// The window's canvas as the parts can stand in for it: an image of the
// window's format, pens that copy and colours that are opaque, since a
// part's image tells the pixels it set by their alpha.
bool CanvasTakesParts(const DrawContext& dc) {
  const Canvas* c = dc.CurrentCanvas;
  if (!c || !c->Target() || c->LineSink || c->Pen.Mode != CanvasPenMode::Copy) return false;
  const QImage& target = *c->Target();
  if (target.isNull() || target.format() != QImage::Format_RGB32) return false;
  if (qAlpha(c->Pen.Color) != 255 || qAlpha(c->Font.Color) != 255) return false;
  return std::all_of(dc.ColorTable.begin(), dc.ColorTable.end(), [](QRgb colour) { return qAlpha(colour) == 255; });
}

// Elements a part cannot draw as the one-thread redraw does: composites are
// expanded through the window's one primitive buffer, point and curve marks
// are filled with the brush the last text before them left, and texts drawn
// as outlines may blend their edges with the pixels below, which a part's
// image does not hold. A text's font height is found as the text drawing
// finds it.
bool PartCanDraw(const DrawContext& dc, const jv::tgDrawBase& e, const ElementLook& look) {
  if (IsCompositeType(e.Type) || e.Type == jv::kPoint || e.Type == jv::kCurve) return false;
  if (e.Type != jv::kNote) return true;
  const double hp = dc.SizeFactor * dc.View.ViewScale * double(kPixelFactor) * (e.R(3) * look.FontFac);
  const double f = std::round(hp);
  return !(f > Canvas::LargestImageFontHeight() && f <= 1000);
}

// The rough cost of drawing an element, counted in short lines: the parts
// are cut to equal costs, since a text or an arc takes many times what a
// line takes.
std::int64_t CostOf(const jv::tgDrawBase& e) {
  switch (e.Type) {
    case jv::kCircle:
    case jv::kArc:
      return 8;
    case jv::kEllipse:
      return 30;
    case jv::kNote:
      return 24;
    case jv::kHatch:
      return 1 + std::clamp<std::int64_t>(e.Int(jv::kHatchCountOffset), 0, 1 << 20);
    default:
      return 1;
  }
}

struct PageCost {
  int shown = 0;
  std::int64_t cost = 0;
};

// The shown elements the redraw draws and their cost; nothing when some
// cannot go to a part.
std::optional<PageCost> CostForParts(const DrawContext& dc, const jv::Drawing& d, int hiddenElement,
                                     const ElementLook& look) {
  PageCost page;
  const CurrentPageShown shown(d);
  const int n = int(d.Elements.size());
  for (int i = 0; i < n; ++i) {
    const jv::tgDrawBase& e = d.Elements[i];
    if (i == hiddenElement || !shown(e)) continue;
    if (!PartCanDraw(dc, e, look)) return std::nullopt;
    ++page.shown;
    page.cost += CostOf(e);
  }
  return page;
}

// Range starts cutting the shown elements into `parts` runs of nearly equal
// cost; the last entry is the element count.
std::vector<int> RangeStarts(const jv::Drawing& d, int hiddenElement, std::int64_t cost, int parts) {
  std::vector<int> starts{0};
  const int n = int(d.Elements.size());
  std::int64_t done = 0;
  const CurrentPageShown shown(d);
  for (int i = 0; i < n && int(starts.size()) < parts; ++i) {
    const jv::tgDrawBase& e = d.Elements[i];
    if (i == hiddenElement || !shown(e)) continue;
    if (done >= cost * std::int64_t(starts.size()) / parts && i > starts.back()) starts.push_back(i);
    done += CostOf(e);
  }
  starts.push_back(n);
  return starts;
}

// A blank image of the window's size whose pixels are all zero: nothing a
// part draws is zero, its colours being opaque. The fresh mapping comes
// zeroed and its pages are only made once drawn on.
QImage BlankPartImage(int width, int height) {
  const std::size_t bytes = std::size_t(width) * std::size_t(height) * 4;
  const std::size_t mapped = (bytes + kLargeBlockBytes - 1) / kLargeBlockBytes * kLargeBlockBytes;
  void* block = AllocateAlignedBlock(mapped);
  if (!block) throw std::bad_alloc();
  struct Mapping {
    void* block;
    std::size_t bytes;
  };
  auto* owned = new Mapping{block, mapped};
  return QImage(
      static_cast<uchar*>(block), width, height, qsizetype(width) * 4, QImage::Format_RGB32,
      [](void* info) {
        auto* m = static_cast<Mapping*>(info);
        FreeLargeBlock(m->block, m->bytes);
        delete m;
      },
      owned);
}

// One part: its own image, canvas and context over the window's view,
// made before any part starts, while the window's are not drawn on.
struct Part {
  Part(const DrawContext& window, int first, int last)
      : begin(first), end(last), canvas(*window.CurrentCanvas), dc(window) {
    dc.CurrentCanvas = &canvas;
    // A part's pens are the redraw's own; they tell the window nothing.
    dc.OnErase = nullptr;
    // What the texts set and later drawing may read: marked as not yet set.
    canvas.Font.Height = 0;
    canvas.Brush.Color = 0;
    canvas.MoveTo(kUnmoved, kUnmoved);
    dc.PreviousPolylinePoint = {kNotSet, kNotSet};
  }
  static constexpr int kUnmoved = std::numeric_limits<int>::min();
  static constexpr double kNotSet = std::numeric_limits<double>::quiet_NaN();

  int begin, end;
  Canvas canvas;
  DrawContext dc;
  QImage image;
  std::vector<int> unknown;
  std::exception_ptr failure;
};

void DrawPart(jv::Drawing& d, int hiddenElement, bool backLayerColor, const ElementLook& look, Part& part) {
  try {
    const QImage& window = *part.canvas.Target();
    part.image = BlankPartImage(window.width(), window.height());
    part.canvas.SetTarget(&part.image);
    DrawPageElementRange(part.dc, d, part.begin, part.end, hiddenElement, backLayerColor, look, {}, part.unknown);
  } catch (...) {
    part.failure = std::current_exception();
  }
}

// The window's pen, brush and font, and its context's pen, left as drawing
// all the ranges in a row leaves them: each part set the pens anew, but the
// font and brush only where a text was drawn, and the canvas's place only
// where it moved.
void TakeStateOf(DrawContext& window, const Part& part) {
  Canvas& to = *window.CurrentCanvas;
  const Canvas& from = part.canvas;
  to.Pen = from.Pen;
  if (from.Font.Height != 0) {
    to.Font = from.Font;
    to.Brush.Clear = from.Brush.Clear;
  }
  to.Font.Color = from.Font.Color;
  if (qAlpha(from.Brush.Color) != 0) to.Brush.Color = from.Brush.Color;
  if (from.PenPos().x() != Part::kUnmoved) {
    to.MoveTo(from.PenPos().x(), from.PenPos().y());
    window.DashCounter = part.dc.DashCounter;
    window.PenDown = part.dc.PenDown;
  }
  window.ActiveColor = part.dc.ActiveColor;
  window.ActiveLineType = part.dc.ActiveLineType;
  window.ActiveLineWidth = part.dc.ActiveLineWidth;
  if (!std::isnan(part.dc.PreviousPolylinePoint.x)) window.PreviousPolylinePoint = part.dc.PreviousPolylinePoint;
}

// The pixels the parts set, over the window's image in the parts' order,
// for the rows [top, bottom).
struct TargetRows {
  uchar* bits;
  qsizetype bytesPerLine;
  int width;
};

void LayOver(const TargetRows& target, const std::vector<const QImage*>& parts, int top, int bottom) {
  const int width = target.width;
  for (int y = top; y < bottom; ++y) {
    QRgb* to = reinterpret_cast<QRgb*>(target.bits + y * target.bytesPerLine);
    for (const QImage* part : parts) {
      const QRgb* from = reinterpret_cast<const QRgb*>(part->constScanLine(y));
      for (int x = 0; x < width; ++x) {
        const QRgb set = QRgb(0) - QRgb(from[x] != 0);
        to[x] = (from[x] & set) | (to[x] & ~set);
      }
    }
  }
}

// The same for all rows, in bands on `threads` threads.
void LayOverInBands(QImage& target, const std::vector<const QImage*>& parts, int threads) {
  const int height = target.height();
  threads = std::clamp(threads, 1, std::max(height, 1));
  // The rows are reached through the pixels taken here, on one thread:
  // taking them detaches a shared image.
  const TargetRows rows{target.bits(), target.bytesPerLine(), target.width()};
  auto band = [&](int k) { return int(std::int64_t(height) * k / threads); };
  std::vector<std::jthread> bands;
  std::vector<int> left;  // bands no thread could be made for
  for (int k = 1; k < threads; ++k) {
    try {
      bands.emplace_back([&rows, &parts, top = band(k), bottom = band(k + 1)] { LayOver(rows, parts, top, bottom); });
    } catch (const std::system_error&) {
      left.push_back(k);
    }
  }
  LayOver(rows, parts, 0, band(1));
  for (const int k : left) LayOver(rows, parts, band(k), band(k + 1));
}

}  // namespace

std::optional<std::vector<int>> DrawPageElementsInParts(DrawContext& dc, jv::Drawing& d, int hiddenElement,
                                                        bool backLayerColor, const ElementLook& look,
                                                        const RedrawSplit& split) {
  if (!CanvasTakesParts(dc)) return std::nullopt;
  const std::optional<PageCost> page = CostForParts(dc, d, hiddenElement, look);
  if (!page || page->shown < std::max(split.MinElements, 2)) return std::nullopt;
  const int cores = int(std::thread::hardware_concurrency());
  if (split.Parts == 1) return std::nullopt;
  const int parts = std::clamp(split.Parts > 0 ? split.Parts : cores, 2, kMostParts);
  const std::vector<int> starts = RangeStarts(d, hiddenElement, page->cost, parts);

  // The first range is drawn on the window's own canvas by this thread, the
  // others on images of their own by threads of their own.
  std::vector<std::unique_ptr<Part>> others;
  for (std::size_t k = 1; k + 1 < starts.size(); ++k)
    others.push_back(std::make_unique<Part>(dc, starts[k], starts[k + 1]));
  std::vector<int> unknown;
  {
    std::vector<std::jthread> threads;
    threads.reserve(others.size());
    std::vector<Part*> left;  // parts no thread could be made for
    for (const auto& part : others) {
      try {
        threads.emplace_back([&d, hiddenElement, backLayerColor, &look, p = part.get()] {
          DrawPart(d, hiddenElement, backLayerColor, look, *p);
        });
      } catch (const std::system_error&) {
        left.push_back(part.get());
      }
    }
    DrawPageElementRange(dc, d, starts[0], starts[1], hiddenElement, backLayerColor, look, {}, unknown);
    for (Part* part : left) DrawPart(d, hiddenElement, backLayerColor, look, *part);
  }  // every thread joined here, also when this thread's range failed

  std::vector<const QImage*> images;
  for (const auto& part : others) {
    if (part->failure) std::rethrow_exception(part->failure);
    images.push_back(&part->image);
  }
  LayOverInBands(*dc.CurrentCanvas->Target(), images, int(starts.size()) - 1);
  for (const auto& part : others) {
    part->image = QImage();
    TakeStateOf(dc, *part);
    unknown.insert(unknown.end(), part->unknown.begin(), part->unknown.end());
  }
  return unknown;
}

}  // namespace jv
