#include "cam/commands/pocket_figures.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/contours/closed_figures.h"
#include "core/contours/contour_chaining.h"

namespace jv {
namespace {

bool SameArea(double a, double b) { return std::fabs(a - b) <= 1e-9 * std::max({1.0, a, b}); }

// Of the figures, in order of preference: those that hold the pick, or
// those with no other line inside, first; of them the smallest. A tie
// where the first two are alike but not one figure (the pick leaves the
// choice).
struct Choice {
  const ClosedFigure* figure = nullptr;
  bool tie = false;
};
enum class Prefer { HoldingThePick, Empty };
Choice Best(std::vector<const ClosedFigure*> figures, Prefer prefer) {
  const auto first = [&](const ClosedFigure* f) { return prefer == Prefer::HoldingThePick ? f->holdsPick : !f->holdsLines; };
  std::ranges::sort(figures, [&](const ClosedFigure* a, const ClosedFigure* b) {
    if (first(a) != first(b)) return first(a);
    return a->area < b->area;
  });
  Choice c;
  if (figures.empty()) return c;
  c.figure = figures[0];
  for (size_t k = 1; k < figures.size(); ++k) {
    const ClosedFigure& o = *figures[k];
    if (first(&o) != first(c.figure) || !SameArea(o.area, c.figure->area)) break;
    if (o.edges != c.figure->edges) c.tie = true;
  }
  return c;
}

// The figure a line under the pick is taken for: among those no other line
// runs across (a figure cut by another line is a part of one), for an
// outline the one on the pick's side, for an island the one drawn on its
// own (a loop round the U-shaped island and the lid across its mouth holds
// the lid's side; the U alone holds nothing) and else the whole boss round
// the lines drawn in it; a lone figure even where a line runs across it.
Choice ForLine(const std::vector<const ClosedFigure*>& through, PocketFigureRole role) {
  std::vector<const ClosedFigure*> whole;
  for (const ClosedFigure* f : through)
    if (!f->crossed) whole.push_back(f);
  if (whole.empty()) {
    Choice c;
    if (through.size() == 1) c.figure = through[0];
    else c.tie = !through.empty();
    return c;
  }
  return Best(whole, role == PocketFigureRole::Outline ? Prefer::HoldingThePick : Prefer::Empty);
}

}  // namespace

PocketFigure PocketFigureAtPick(const Drawing& d, int element, double x, double y, PocketFigureRole role) {
  PocketFigure out;
  const FiguresAtPick found = ClosedFiguresAtPick(d, element, x, y, kChainTolerance);
  if (!found.complete) return out;  // ask
  if (found.figures.empty()) {
    out.way = PocketFigure::Way::Open;
    return out;
  }
  // Line by line under the pick, then among the lines: where two figures
  // share the side picked, the pick's side tells them apart.
  std::vector<int> lines;
  for (const ClosedFigure& f : found.figures)
    if (std::ranges::find(lines, f.first) == lines.end()) lines.push_back(f.first);
  std::vector<const ClosedFigure*> chosen;
  for (const int line : lines) {
    std::vector<const ClosedFigure*> through;
    for (const ClosedFigure& f : found.figures)
      if (f.first == line) through.push_back(&f);
    const Choice c = ForLine(through, role);
    if (c.tie || !c.figure) return out;  // ask
    if (std::ranges::none_of(chosen, [&](const ClosedFigure* f) { return f->edges == c.figure->edges; }))
      chosen.push_back(c.figure);
  }
  const Choice c = Best(chosen, Prefer::HoldingThePick);
  if (c.tie || !c.figure) return out;
  out.way = PocketFigure::Way::Follow;
  out.route = c.figure->Route();
  return out;
}

}  // namespace jv
