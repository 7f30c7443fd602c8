#pragma once
// One element of the drawing on the screen, and the elements of the current
// page as the full redraw shows them: every routine records per element
// whether anything of it was visible (`OnScreen`), which picking reads.
#include "core/display/draw_context.h"
#include "core/display/redraw_split.h"
#include "core/model/drawing.h"

#include <functional>
#include <optional>
#include <vector>

namespace jv {

// Display colours the element drawing chooses.
inline constexpr int kColorTrapped = 20;
inline constexpr int kColorOtherLayer = 23;

// What the element drawing reads from the settings.
struct ElementLook {
  int PointSize = 1;     // 0-2
  double FontFac = 1.0;  // text size to height
};

// Symbols, dimensions and annotations are expanded into primitives and
// drawn from them; the expansion answers whether anything was visible.
using CompositeDrawer = std::function<bool(const jv::Drawing&, const jv::tgDrawBase&)>;

bool IsCompositeType(int type);

// Draws the element with the pen already selected. Nothing (no value) for a
// type that is no element type.
std::optional<bool> DrawElementShape(DrawContext& dc, const jv::Drawing& d, const jv::tgDrawBase& e,
                                     const ElementLook& look, const CompositeDrawer& composite);

// The single-element drawing: colour `color` (20 for a trapped element
// unless erasing or highlighting), its line type and width, copy mode; sets
// `OnScreen` unless the type is unknown. Page, layer and deleted flag are the
// caller's business.
void DrawElementInColor(DrawContext& dc, jv::Drawing& d, int index, int color, const ElementLook& look,
                        const CompositeDrawer& composite);

// The colour the full redraw gives an element: its own (20 when trapped) on
// the current layer or with the back-layer colour button down, else 23.
int RedrawColor(const jv::tgDrawBase& e, int currentLayer, bool backLayerColor);

// True when the element is shown on the current page: not deleted, on the
// page, on a visible layer of it.
bool ShownOnCurrentPage(const jv::Drawing& d, const jv::tgDrawBase& e);

// The same test for every element of a pass, the current page's layers
// looked up once.
class CurrentPageShown {
 public:
  explicit CurrentPageShown(const jv::Drawing& d)
      : page_(d.CurrentPage),
        layers_(d.CurrentPage >= 0 && d.CurrentPage < int(d.Pages.size()) ? &d.Pages[d.CurrentPage].Layers : nullptr) {}
  bool operator()(const jv::tgDrawBase& e) const {
    return layers_ && !e.Deleted && e.Page == page_ && e.Layer >= 0 && e.Layer < int(layers_->size()) &&
           (*layers_)[e.Layer].LayerVisible != 0;
  }

 private:
  int page_;
  const std::vector<jv::tgLayer>* layers_;
};

// Every shown element of the current page but `hiddenElement`, in index
// order; a large page in parts as `split` says. Returns the indexes of elements whose type is no element type
// (drawn as nothing, their `OnScreen` kept).
std::vector<int> DrawPageElements(DrawContext& dc, jv::Drawing& d, int hiddenElement, bool backLayerColor,
                                  const ElementLook& look, const CompositeDrawer& composite,
                                  const RedrawSplit& split = {});

// As DrawPageElements, for the elements with indexes in [begin, end) only;
// the unknown ones are added to `unknown`.
void DrawPageElementRange(DrawContext& dc, jv::Drawing& d, int begin, int end, int hiddenElement,
                          bool backLayerColor, const ElementLook& look, const CompositeDrawer& composite,
                          std::vector<int>& unknown);

// The points zoom to fit widens the sheet by: per shown element of the
// current page, the points its type contributes.
std::vector<DPoint> PageExtentPoints(const jv::Drawing& d);
// The lower-left and upper-right corners of the finite ones among those
// points (none when there are none), found without storing the points.
std::vector<DPoint> PageExtentCorners(const jv::Drawing& d);

}  // namespace jv
