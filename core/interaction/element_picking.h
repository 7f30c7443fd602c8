#pragma once
// Which elements lie under the cursor, nearest first. Cursor tracking runs
// this over the whole store on every mouse move, so the cheap flag tests
// come before any distance, and the list is a fixed array.
#include "core/display/arrowheads.h"
#include "core/model/drawing.h"
#include "core/window/input_state.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>

namespace jv {

// The tolerances in pixels: tracking and snapping, and the Ctrl+click
// intersection pick, which is more forgiving.
inline constexpr int kTrackPixels = 10;
inline constexpr int kIntersectionPixels = 16;
// One pixel is 0.28 mm at scale 1.
double PickTolerance(int pixels, double viewScale);

struct NearEntry {
  std::int32_t Element = -1;
  double Distance = 0;
};

// The last search: at most 127 entries, nearest first; `NearIndex` is the
// highlighted entry.
struct NearElements {
  static constexpr int kCapacity = 127;
  std::array<NearEntry, kCapacity + 1> NearList{};
  std::int32_t NearCount = 0;
  std::int32_t NearIndex = 0;
};

// What the search sees of the window and the running step.
struct PickScope {
  explicit PickScope(const jv::Drawing& d) : Drawing(d) {}
  const jv::Drawing& Drawing;
  int PickMask = 0;
  int InputFlags = 0;
  bool OnPointButton = false;
  std::int32_t HiddenElement = -1;
  std::int32_t ExcludedElement = -1;
  double ViewScale = 1.0;
  // Symbols, dimensions and annotations are measured through their
  // expansion; without a target they are never found.
  ExpansionTarget* Expansion = nullptr;
  std::filesystem::path SymbolFolder;
};

enum class SearchKind {
  Tracking,      // types admitted by the pick mask and the snap flag
  Intersection,  // lines, circles and arcs only, whatever the mask
};

// The element's distance from (x, y), or nothing when the step does not
// admit it (visibility filters are not applied here).
std::optional<double> ElementPickDistance(const PickScope& s, const jv::tgDrawBase& e, double x, double y,
                                          SearchKind kind);
// Fills `out` with the elements strictly within `pixels` of (x, y).
void SearchNearElements(const PickScope& s, double x, double y, int pixels, SearchKind kind, NearElements& out);
// Steps the highlight to the next entry; false (the caller beeps) at the end
// of the list or when there is nothing to step to. The list never wraps.
bool NextCandidate(NearElements& n);

// Distances of the figures that are not a single primitive.
double EllipsePickDistance(const jv::tgDrawBase& e, double x, double y);
double CurvePickDistance(const jv::Drawing& d, const jv::tgDrawBase& e, double x, double y);
double HatchPickDistance(const jv::Drawing& d, const jv::tgDrawBase& e, double x, double y);

}  // namespace jv
