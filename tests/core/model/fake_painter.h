// A painter that records what the model asked to draw.
#pragma once

#include <vector>

#include "core/model/element_painter.h"

namespace jv {

struct FakePainter : ElementPainter {
  struct Call {
    int index, colour;
    bool operator==(const Call&) const = default;
  };
  std::vector<Call> calls;
  bool onScreen = true;
  bool DrawElement(const Drawing&, int index, int colour) override {
    calls.push_back({index, colour});
    return onScreen;
  }
};

}  // namespace jv
