// A new, empty drawing as the window starts it: one page, one layer.
#pragma once

#include "core/model/drawing.h"
#include "core/model/model_settings.h"
#include "core/model/pages_layers.h"

namespace jv {

inline Drawing Fresh() {
  Drawing d;
  NewDrawing(d, "test", ModelSettings{});
  return d;
}

}  // namespace jv
