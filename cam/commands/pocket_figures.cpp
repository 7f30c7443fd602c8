#include "cam/commands/pocket_figures.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <tuple>

#include "core/contours/closed_figures.h"
#include "core/contours/contour_chaining.h"
#include "core/contours/entry_box_index.h"
#include "core/contours/entry_geometry.h"
#include "core/contours/neighbour_crossings.h"

namespace jv {
namespace {

bool SameArea(double a, double b) { return std::fabs(a - b) <= 1e-9 * std::max({1.0, a, b}); }

// Whether every end and middle of a's entries lies on b's.
bool RunsAlong(std::span<const tgContour> a, std::span<const tgContour> b) {
  const EntryBoxIndex index(b);
  for (const tgContour& e : a)
    for (const double t : {0.0, 0.5}) {
      const EntryPoint p = PointOnEntry(e, t);
      bool on = false;
      index.Query({p.x - kChainTolerance, p.y - kChainTolerance, p.x + kChainTolerance, p.y + kChainTolerance},
                  [&](int k) {
                    on = DistanceToEntry(b[size_t(k)], p.x, p.y) < kChainTolerance;
                    return !on;
                  });
      if (!on) return false;
    }
  return true;
}

// Two figures that are one shape: the same loop, or one drawn along the
// other with a side in two pieces.
bool SameShape(const ClosedFigure& a, const ClosedFigure& b) {
  return a.edges == b.edges || (SameArea(a.area, b.area) && RunsAlong(a.entries, b.entries) &&
                                 RunsAlong(b.entries, a.entries));
}

// Whether the figure runs along a contour collected before it all round.
// The areas, nearly alike for two such, spare the walls' comparison of
// every other pair.
bool Collected(const ClosedFigure& f, const std::vector<std::span<const tgContour>>& collected) {
  return std::ranges::any_of(collected, [&](std::span<const tgContour> c) {
    if (!std::ranges::all_of(c, [](const tgContour& e) { return e.IsLine() || e.IsArc(); })) return false;
    const double area = std::fabs(HeldArea(std::vector<tgContour>(c.begin(), c.end())));
    return std::fabs(area - f.area) <= 0.01 * std::max(area, f.area) + 0.01 && RunsAlong(f.entries, c) &&
           RunsAlong(c, f.entries);
  });
}

// How a role ranks the figures, best first: an outline by the pick's side,
// then the smallest (the part the pick lies in, or across the line from
// it). An island: one not collected already (where an island's side lies
// on the outline's, the outline's loop runs through the pick too; picked
// again alone, the outline is still taken, and refused as picked twice);
// then by what it holds (one drawn on its own, with no other line inside,
// before one round lines: a loop round a U-shaped island and the lid
// across its mouth holds the lid's side, the U alone holds none); then by
// the pick's side (of two squares sharing the side picked, the one the
// pick lies in); then the smallest.
struct Ranked {
  const ClosedFigure* figure;
  bool collected;
};
auto Rank(const Ranked& r, PocketFigureRole role) {
  const ClosedFigure& f = *r.figure;
  return role == PocketFigureRole::Outline ? std::tuple(false, false, !f.holdsPick, f.area)
                                           : std::tuple(r.collected, f.holdsLines, !f.holdsPick, f.area);
}

bool SameRank(const Ranked& a, const Ranked& b, PocketFigureRole role) {
  const auto ra = Rank(a, role), rb = Rank(b, role);
  return std::get<0>(ra) == std::get<0>(rb) && std::get<1>(ra) == std::get<1>(rb) &&
         std::get<2>(ra) == std::get<2>(rb) && SameArea(std::get<3>(ra), std::get<3>(rb));
}

// The best of the figures, or a tie where two of another shape rank alike
// (the pick leaves the choice).
struct Choice {
  const ClosedFigure* figure = nullptr;
  bool tie = false;
};
Choice Best(std::vector<Ranked> figures, PocketFigureRole role) {
  std::ranges::sort(figures, [&](const Ranked& a, const Ranked& b) { return Rank(a, role) < Rank(b, role); });
  Choice c;
  if (figures.empty()) return c;
  c.figure = figures[0].figure;
  for (size_t k = 1; k < figures.size() && SameRank(figures[k], figures[0], role); ++k)
    if (!SameShape(*figures[k].figure, *c.figure)) c.tie = true;
  return c;
}

// The figure a line under the pick is taken for: the best of those no
// other line runs across (a figure cut by another line is a part of one,
// as a triangle of a boss drawn with its diagonals is); a lone figure even
// where a line runs across it.
Choice ForLine(const std::vector<Ranked>& through, PocketFigureRole role) {
  std::vector<Ranked> whole;
  for (const Ranked& r : through)
    if (!r.figure->crossed) whole.push_back(r);
  if (!whole.empty()) return Best(whole, role);
  Choice c;
  if (through.size() == 1) c.figure = through[0].figure;
  else c.tie = !through.empty();
  return c;
}

}  // namespace

PocketFigure PocketFigureAtPick(const Drawing& d, int element, double x, double y, PocketFigureRole role,
                                const std::vector<std::span<const tgContour>>& collected) {
  PocketFigure out;
  const FiguresAtPick found = ClosedFiguresAtPick(d, element, x, y, kChainTolerance);
  if (!found.complete) return out;  // ask
  if (found.figures.empty()) {
    out.way = PocketFigure::Way::Open;
    return out;
  }
  // Line by line under the pick, then among the lines: where two figures
  // share the side picked, the pick's side tells them apart.
  // A loop that touches or crosses itself is followed only where it is
  // all there is, so that the pick is refused where it crosses.
  std::vector<const ClosedFigure*> figures;
  for (const ClosedFigure& f : found.figures)
    if (!f.touchesItself) figures.push_back(&f);
  if (figures.empty()) {
    if (found.figures.size() > 1) return out;  // ask
    out.way = PocketFigure::Way::Follow;
    out.route = found.figures.front().Route();
    return out;
  }
  std::vector<int> lines;
  for (const ClosedFigure* f : figures)
    if (std::ranges::find(lines, f->first) == lines.end()) lines.push_back(f->first);
  std::vector<const ClosedFigure*> chosen;
  for (const int line : lines) {
    std::vector<Ranked> through;
    for (const ClosedFigure* f : figures)
      if (f->first == line) through.push_back({f, role == PocketFigureRole::Island && Collected(*f, collected)});
    const Choice c = ForLine(through, role);
    if (c.tie || !c.figure) return out;  // ask
    if (std::ranges::none_of(chosen, [&](const ClosedFigure* f) { return SameShape(*f, *c.figure); }))
      chosen.push_back(c.figure);
  }
  // Among the lines the pick's side comes first for both roles.
  std::ranges::sort(chosen, [](const ClosedFigure* a, const ClosedFigure* b) {
    return std::tuple(!a->holdsPick, a->area) < std::tuple(!b->holdsPick, b->area);
  });
  if (chosen.size() > 1 && chosen[0]->holdsPick == chosen[1]->holdsPick && SameArea(chosen[0]->area, chosen[1]->area))
    return out;  // ask
  out.way = PocketFigure::Way::Follow;
  out.route = chosen.front()->Route();
  return out;
}

}  // namespace jv
