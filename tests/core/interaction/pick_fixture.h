#pragma once
// A one-page, two-layer drawing whose elements were all visible at the last
// redraw, with a pick scope over it at scale 1 (tolerance 2.8 mm).
#include "core/display/draw_context.h"
#include "core/display/primitive_buffer.h"
#include "core/interaction/element_picking.h"
#include "core/model/element_constructors.h"
#include "core/model/pages_layers.h"

#include <gtest/gtest.h>

#include <memory>

using namespace jv;

// A pen and a primitive buffer for the expansions of composite elements.
struct DrawContextHolder {
  ViewState view;
  DrawContext dc{view};
  std::unique_ptr<PrimitiveBuffer> buffer = std::make_unique<PrimitiveBuffer>();
  ExpansionTarget target{*buffer, dc, UpdateScaledSizes(DimensionSettings{}, 1.0)};
};

struct PickFixture {
  jv::Drawing d;
  PickFixture() {
    jv::tgPage page;
    page.Layers.resize(2);
    d.Pages.push_back(page);
  }
  int Shown(int index) {
    d.Elements.at(index).OnScreen = 1;
    return index;
  }
  int Line(double x1, double y1, double x2, double y2) { return Shown(jv::AddLineElement(d, 1, 0, 1, x1, y1, x2, y2)); }
  int Circle(double cx, double cy, double r) { return Shown(jv::AddCircleElement(d, 1, 0, 1, cx, cy, r)); }
  int Arc(double cx, double cy, double r, double a1, double a2) {
    return Shown(jv::AddArcElement(d, 1, 0, 1, cx, cy, r, a1, a2));
  }
  int Point(double x, double y) { return Shown(jv::AddPointElement(d, 1, x, y)); }
  PickScope Scope(int mask, int flags = 0, double scale = 1.0) {
    PickScope s(d);
    s.PickMask = mask;
    s.InputFlags = flags;
    s.ViewScale = scale;
    return s;
  }
};
