// A full redraw of 100 000 lines against the same lines drawn straight onto
// the image with QPainter: the redraw (conversion, clipping, pens, OnScreen
// flags) must stay within twice the plain drawing to keep the window
// interactive. And 100 000 arrows, each expanded into the primitive buffer
// and drawn from it, as every symbol, dimension and annotation is.
#include "core/display/composite_expansion.h"
#include "core/display/element_drawing.h"
#include "core/model/element_constructors.h"
#include "core/model/pages_layers.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

constexpr int kWidth = 1200, kHeight = 800;
constexpr int kLines = 100000;

struct Scene {
  jv::Drawing drawing;
  jv::ViewState view;
  QImage image = jv::MakeCanvasImage(kWidth, kHeight, 0xFFFFFFFF);
  jv::Canvas canvas{&image};
  jv::DrawContext dc{view};
  std::vector<QLine> screenLines;

  Scene() {
    jv::NewDrawing(drawing, "", jv::ModelSettings{});
    view.Resize(kWidth, kHeight);
    for (int i = 0; i < jv::kColorCount; ++i) dc.ColorTable[i] = qRgb(i * 9, 255 - i * 9, (i * 40) % 256);
    dc.CurrentCanvas = &canvas;
    // Lines of up to 40 mm anywhere in the window (about 330 x 220 mm).
    std::mt19937 random(7);
    std::uniform_real_distribution<double> x(-160, 160), y(-105, 105), d(-20, 20);
    for (int i = 0; i < kLines; ++i) {
      const double x1 = x(random), y1 = y(random);
      const double x2 = x1 + d(random), y2 = y1 + d(random);
      jv::AddLineElement(drawing, 1 + i % 15, 0, 1, x1, y1, x2, y2);
      const jv::DPoint a = view.WorldToScreenRounded(x1, y1), b = view.WorldToScreenRounded(x2, y2);
      screenLines.emplace_back(int(a.x), int(a.y), int(b.x), int(b.y));
    }
  }
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

void BM_RedrawLines(benchmark::State& state) {
  Scene& s = TheScene();
  const jv::ElementLook look;
  for (auto _ : state) {
    s.image.fill(0xFFFFFFFF);
    const auto unknown = jv::DrawPageElements(s.dc, s.drawing, -1, false, look, {});
    benchmark::DoNotOptimize(unknown.data());
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_RedrawLines)->Unit(benchmark::kMillisecond);

void BM_QPainterLines(benchmark::State& state) {
  Scene& s = TheScene();
  for (auto _ : state) {
    s.image.fill(0xFFFFFFFF);
    QPainter p(&s.image);
    p.setRenderHint(QPainter::Antialiasing, false);
    int i = 0;
    for (const QLine& l : s.screenLines) {
      p.setPen(QPen(QColor::fromRgb(s.dc.ColorTable[1 + i++ % 15]), 0));
      p.drawLine(l);
    }
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_QPainterLines)->Unit(benchmark::kMillisecond);

struct ArrowScene : Scene {
  jv::Drawing arrows;
  jv::PrimitiveBuffer buffer;

  ArrowScene() {
    jv::NewDrawing(arrows, "", jv::ModelSettings{});
    for (const jv::tgDrawBase& e : drawing.Elements)
      jv::AddArrowElement(arrows, e.Color, 1, e.R(0), e.R(1), e.R(2), e.R(3), 6);
  }
};

void BM_RedrawArrows(benchmark::State& state) {
  static ArrowScene s;
  const jv::ElementLook look;
  jv::ExpansionTarget target{s.buffer, s.dc, jv::UpdateScaledSizes(jv::DimensionSettings{}, 1.0)};
  const jv::CompositeDrawer composite = [&](const jv::Drawing& d, const jv::tgDrawBase& e) {
    if (!jv::ExpandCompositeElement(target, d, e, {})) return false;
    return s.buffer.DrawPrimitives(s.dc);
  };
  for (auto _ : state) {
    s.image.fill(0xFFFFFFFF);
    const auto unknown = jv::DrawPageElements(s.dc, s.arrows, -1, false, look, composite);
    benchmark::DoNotOptimize(unknown.data());
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_RedrawArrows)->Unit(benchmark::kMillisecond);

}  // namespace
