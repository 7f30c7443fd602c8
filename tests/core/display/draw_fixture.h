#pragma once
// A 200 x 120 window canvas with its view (centre (100, 60), scale 1) and
// drawing pen, for pixel tests of the display routines.
#include "core/display/draw_context.h"
#include "platform/gdi/pixel_probe.h"

#include <gtest/gtest.h>

using namespace jv;

inline constexpr QRgb kScreen = 0xFFFFFFFF;

struct DrawFixture : testing::Test {
  QImage image = MakeCanvasImage(200, 120, kScreen);
  Canvas canvas{&image};
  ViewState view;
  DrawContext dc{view};

  DrawFixture() {
    EnsureGuiApp();
    view.Resize(200, 120);
    for (int i = 0; i < kColorCount; ++i) dc.ColorTable[i] = qRgb(i * 9, 255 - i * 9, (i * 40) % 256);
    dc.ColorTable[0] = 0xFF000000;
    dc.ColorTable[kColorErase] = kScreen;
    dc.CurrentCanvas = &canvas;
    dc.FontName = "IPAGothic";
    dc.SelectPen(0, 0, 1);
  }

  // Screen pixel to world millimetres at scale 1.
  static double Mm(double pixels) { return pixels * 0.28; }

  void NotXor() { canvas.Pen.Mode = CanvasPenMode::NotXor; }
};
