#pragma once
// A primitive buffer with a pen and the default dimension sizes at a size
// factor of 1 (AL 2.5, AW 0.5, DR 1, OUT 5, OVER 2, GAP 1, SHIFT 0.5,
// CW 1.6, value texts 3.2 and tolerance texts 2 paper mm), and a way to
// compare the buffer with primitives written out by hand.
#include "core/display/arrowheads.h"
#include "core/display/draw_context.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace jv;

struct Prim {
  int kind;
  std::vector<double> values;
  std::string text = {};
};

inline Prim Line(double x1, double y1, double x2, double y2) { return {kPrimLine, {x1, y1, x2, y2}}; }
inline Prim Circle(double cx, double cy, double r) { return {kPrimCircle, {cx, cy, r}}; }
inline Prim Arc(double cx, double cy, double r, double a1, double a2) { return {kPrimArc, {cx, cy, r, a1, a2}}; }
inline Prim Text(double x, double y, double angle, double height, std::string text) {
  return {kPrimText, {x, y, angle, height}, std::move(text)};
}
inline Prim Triangle(int kind, double x1, double y1, double x2, double y2, double x3, double y3) {
  return {kind, {x1, y1, x2, y2, x3, y3}};
}

inline void ExpectPrims(const PrimitiveBuffer& b, const std::vector<Prim>& want, double tol = 1e-9) {
  ASSERT_EQ(b.DrawBufCount, int(want.size()));
  for (int i = 0; i < b.DrawBufCount; ++i) {
    SCOPED_TRACE("primitive " + std::to_string(i));
    const tgDrawBuf& r = b.DrawBuf[i];
    EXPECT_EQ(r.Kind, want[i].kind);
    EXPECT_EQ(r.Text, want[i].text);
    for (std::size_t k = 0; k < 8; ++k) {
      const double w = k < want[i].values.size() ? want[i].values[k] : 0.0;
      EXPECT_NEAR(r.Values[k], w, tol) << "value " << k;
    }
  }
}

struct ExpansionFixture : testing::Test {
  std::unique_ptr<PrimitiveBuffer> buffer = std::make_unique<PrimitiveBuffer>();
  ViewState view;
  DrawContext pen{view};
  DimensionSettings settings;
  ExpansionTarget target{*buffer, pen, UpdateScaledSizes(settings, 1.0)};

  void SetSizeFactor(double f) {
    pen.SizeFactor = f;
    target.Sizes = UpdateScaledSizes(settings, f);
  }
  const PrimitiveBuffer& buf() const { return *buffer; }
};
