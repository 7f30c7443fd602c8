/*
 * Finds the place on a contour nearest to a point, by scanning the edges or through a grid of
 * cells over their boxes. Every search for a location on one contour feeds candidates to a
 * Nearest, which keeps the best and settles ties by tangent and then by order of offer. Edges are
 * therefore offered in the order of travel. NearestLocator stores edge pointers and sorts them
 * into cells once, when built, so the contour must stay unchanged while it is in use. With too few
 * boxed edges it has no cells and its queries measure edge by edge.
 */
#include "geometry/contours/contour_nearest.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "geometry/base/curve.h"
#include "geometry/base/kernel_work.h"
#include "geometry/base/tolerances.h"
#include "geometry/contours/edge_query.h"

namespace {

struct Nearest {
  bool found = false;
  double distance = 0;
  double along = 0;  // |offset · unit tangent|
  ContourLocation location{};
  Point2 foot{};

  // Distances within PointTolerance count as equal, as at a corner shared by two edges; then the
  // edge that p lies more squarely beside wins. With A running from (-10, 0) to (0, 0), B from
  // there to (0, 10) and p at (3, -1), both offer the corner, but k is 3 for A and 1 for B, so B
  // is kept. On equal k the earlier offer stays.
  void Offer(const Point2& p, Edge* e, const CurveParam& t, const Point2& at, Point2 tangent) {
    const double d = Point2Distance(&p, &at);
    // Unit length makes k comparable between edges whose tangents differ in size.
    NormalizeVector(&tangent, &tangent);
    const double k = std::fabs((p.x - at.x) * tangent.x + (p.y - at.y) * tangent.y);
    if (found) {
      if (d > distance + PointTolerance) return;
      if (d >= distance - PointTolerance && !(k < along)) return;
    }
    found = true;
    distance = d;
    along = k;
    location = {e, t};
    foot = at;
  }

  // The foot on the edge and, with ends, its end points; `owner` names the
  // edge a candidate belongs to (a trimmed copy stands for its original).
  void OfferEdge(const Point2& p, const Edge* e, Edge* owner, bool withEnds) {
    ++ThreadKernelWork().nearestOffers;
    CurveParam t;
    Point2 at, tangent;
    // A foot without a tangent is not offered, since a tie could not be settled.
    if (ProjectPointOnEdge(e, &p, &t, &at) && EdgeTangentAt(e, &t, &tangent))
      Offer(p, owner, t, at, tangent);
    if (!withEnds) return;
    if (GetEdgeStartParam(e, &t) && GetEdgeStartPointTangent(e, &at, &tangent))
      Offer(p, owner, t, at, tangent);
    if (GetEdgeEndParam(e, &t) && GetEdgeEndPointTangent(e, &at, &tangent))
      Offer(p, owner, t, at, tangent);
  }

  // The outputs are left untouched when no candidate was offered.
  int Result(ContourLocation* outLocation, Point2* outFoot) const {
    if (!found) return 0;
    if (outLocation) *outLocation = location;
    if (outFoot) *outFoot = foot;
    return 1;
  }
};

}  // namespace

namespace {

// Lines and arcs keep their box over their range; one farther from p than
// the best foot so far (with room for joints snapped since) has none nearer.
bool BoxBeyond(const Edge* e, const Point2& p, const Nearest& best) {
  const Curve* c = e->curve;
  if (!best.found || !c || (c->kind != kCurveLine && c->kind != kCurveArc)) return false;
  const double dx = std::max({c->box.xmin - p.x, 0.0, p.x - c->box.xmax});
  const double dy = std::max({c->box.ymin - p.y, 0.0, p.y - c->box.ymax});
  const double reach = best.distance + PointTolerance + 1e-3;
  return dx > reach || dy > reach || dx * dx + dy * dy > reach * reach;
}

}  // namespace

int FindNearestLocation(const Contour* c, const Point2* p, bool withEnds, ContourLocation* location,
                        Point2* foot) {
  if (!c || !p) return 0;
  Nearest best;
  for (void* item : PtrItems(c->edges)) {
    auto* e = static_cast<Edge*>(item);
    if (!BoxBeyond(e, *p, best)) best.OfferEdge(*p, e, e, withEnds);
  }
  return best.Result(location, foot);
}

int FindNearestLocationWithRole(const Contour* c, const Point2* p, std::uint32_t mask, bool withEnds,
                                ContourLocation* location, Point2* foot) {
  if (!c || !p) return 0;
  Nearest best;
  for (void* item : PtrItems(c->edges)) {
    auto* e = static_cast<Edge*>(item);
    // One shared bit is enough; a mask of 0 matches no edge.
    if (e->roles & mask) best.OfferEdge(*p, e, e, withEnds);
  }
  return best.Result(location, foot);
}

int FindNearestLocationInRange(const Contour* c, const ContourLocation* from,
                               const ContourLocation* to, const Point2* p, bool withEnds,
                               ContourLocation* location, Point2* foot) {
  if (!c || !p || !from || !to || GetPtrListCount(c->edges) == 0) return 0;
  PtrNode* first = FindPtrNode(c->edges, from->edge);
  PtrNode* last = FindPtrNode(c->edges, to->edge);
  // Noted before the fallbacks below: an edge not on the contour gives no bound, and the range
  // then begins at the first edge or ends at the last one in full.
  const bool fromHere = first != nullptr, toHere = last != nullptr;
  if (!first) first = GetFirstPtrNode(c->edges);
  if (!last) last = GetLastPtrNode(c->edges);
  Nearest best;
  // Goes on past the end of the list, so a range may run across the contour's start. With both
  // locations on one edge only that edge is looked at.
  for (PtrNode* n = first;; n = GetNextPtrNodeCyclic(n, c->edges)) {
    auto* e = static_cast<Edge*>(n->item);
    const CurveParam* start = n == first && fromHere ? &from->param : nullptr;
    const CurveParam* end = n == last && toHere ? &to->param : nullptr;
    if (start || end) {
      // The end edges count only over their part within the range.
      Edge* piece = CopyEdge(e);
      if (piece) {
        SetEdgeRange(piece, start, end);
        best.OfferEdge(*p, piece, e, withEnds);
        FreeEdge(piece);
      }
    } else {
      best.OfferEdge(*p, e, e, withEnds);
    }
    if (n == last) break;
  }
  return best.Result(location, foot);
}

// Returns -1 when there is no foot, so a caller must test for a negative value before comparing
// distances.
double DistanceToContour(const Contour* c, const Point2* p) {
  Point2 foot;
  if (!FindNearestLocation(c, p, true, nullptr, &foot)) return -1;
  return Point2Distance(p, &foot);
}

PtrNode* FindNearestContourNode(const PtrList* contours, const Point2* p, bool withEnds,
                                ContourLocation* location, Point2* foot) {
  PtrNode* best = nullptr;
  double bestDistance = 0;
  for (PtrNode* n = GetFirstPtrNode(contours); n; n = n->next) {
    ContourLocation here;
    Point2 at;
    if (!FindNearestLocation(static_cast<const Contour*>(n->item), p, withEnds, &here, &at)) continue;
    const double d = Point2Distance(p, &at);
    // Only a strictly smaller distance replaces the best, so of equally near contours the first in
    // the list stays. The outputs are written together with each new best.
    if (best && !(d < bestDistance)) continue;
    best = n;
    bestDistance = d;
    if (location) *location = here;
    if (foot) *foot = at;
  }
  return best;
}

Contour* FindNearestContour(const ContourSet* set, const Point2* p, bool withEnds,
                            ContourLocation* location, Point2* foot) {
  if (!set) return nullptr;
  PtrNode* n = FindNearestContourNode(set->contours, p, withEnds, location, foot);
  return n ? static_cast<Contour*>(n->item) : nullptr;
}

int ProjectPointOnRoleEdge(const Edge* e, const Point2* p, std::uint32_t mask, CurveParam* param,
                           Point2* foot) {
  if (!e || !(e->roles & mask)) return 0;
  return ProjectPointOnEdge(e, p, param, foot);
}

namespace {

// Few edges are measured as quickly one by one.
constexpr int kLocatorLeastEdges = 64;
// Cells are at least 1/256 of the longer side, which keeps the grid to 257 cells each way.
constexpr int kLocatorMostSide = 256;

// Zero for a point inside the box. It stays squared to save a root, so callers compare it with a
// squared reach.
double BoxDistanceSquared(const Box2& b, const Point2& p) {
  const double dx = std::max({b.xmin - p.x, 0.0, p.x - b.xmax});
  const double dy = std::max({b.ymin - p.y, 0.0, p.y - b.ymax});
  return dx * dx + dy * dy;
}

// Names the same curve kinds as BoxBeyond. The two must agree: an edge goes into the cells only if
// its box may be used to rule it out.
bool RangeBoxed(const Edge* e) {
  const Curve* c = e->curve;
  return c && (c->kind == kCurveLine || c->kind == kCurveArc);
}

// The distance of a foot the search would offer on the edge: its
// projection, or with ends the nearer end; infinite when it has none.
double OfferedDistance(const Edge* e, const Point2& p, bool withEnds) {
  ++ThreadKernelWork().nearestOffers;
  CurveParam t;
  Point2 at, a, b;
  double d = std::numeric_limits<double>::infinity();
  if (ProjectPointOnEdge(e, &p, &t, &at)) d = Point2Distance(&p, &at);
  if (withEnds && GetEdgeStartPoint(e, &a) && GetEdgeEndPoint(e, &b))
    d = std::min({d, Point2Distance(&p, &a), Point2Distance(&p, &b)});
  return d;
}

}  // namespace

// Two passes: the first gathers the edges, their common box and the sum of the box diagonals; the
// second enters them in the cells. Edges of other kinds go to loose_ and to no cell. Each return
// before the cells are sized leaves cells_ empty, which the queries take as a sign to do without
// the grid.
NearestLocator::NearestLocator(const Contour* c, double distance) : contour_(c) {
  if (!c) return;
  Box2 box{0, 0, 0, 0};
  bool any = false;
  double length = 0;
  for (void* item : PtrItems(c->edges)) {
    auto* e = static_cast<Edge*>(item);
    const int index = static_cast<int>(edges_.size());
    edges_.push_back(e);
    if (!RangeBoxed(e)) {
      loose_.push_back(index);
      continue;
    }
    const Box2& b = e->curve->box;
    box = any ? Box2{std::min(box.xmin, b.xmin), std::min(box.ymin, b.ymin), std::max(box.xmax, b.xmax),
                     std::max(box.ymax, b.ymax)}
              : b;
    any = true;
    length += std::hypot(b.xmax - b.xmin, b.ymax - b.ymin);
  }
  const int n = static_cast<int>(edges_.size()) - static_cast<int>(loose_.size());
  const double extent = std::max(box.xmax - box.xmin, box.ymax - box.ymin);
  if (n < kLocatorLeastEdges || !(extent > 0) || !std::isfinite(extent)) return;
  // The largest of three sizes: twice the mean diagonal, the least size for the side limit, and
  // half the expected distance. For 100 edges with diagonals adding up to 200, an extent of 80 and
  // a distance of 10 these are 4, 0.3125 and 5, so the cell is 5 and a side of 80 has 17 cells.
  cell_ = std::max({2 * length / n, extent / kLocatorMostSide, std::isfinite(distance) ? std::fabs(distance) / 2 : 0});
  x0_ = box.xmin, y0_ = box.ymin;
  cols_ = std::clamp(static_cast<int>((box.xmax - box.xmin) / cell_) + 1, 1, kLocatorMostSide + 1);
  rows_ = std::clamp(static_cast<int>((box.ymax - box.ymin) / cell_) + 1, 1, kLocatorMostSide + 1);
  cells_.resize(static_cast<size_t>(cols_) * rows_);
  const auto col = [&](double x) { return std::clamp(static_cast<int>((x - x0_) / cell_), 0, cols_ - 1); };
  const auto row = [&](double y) { return std::clamp(static_cast<int>((y - y0_) / cell_), 0, rows_ - 1); };
  for (int i = 0; i < static_cast<int>(edges_.size()); ++i) {
    if (!RangeBoxed(edges_[i])) continue;
    const Box2& b = edges_[i]->curve->box;
    // An edge goes into every cell its box touches, so a query can meet it more than once.
    for (int r = row(b.ymin); r <= row(b.ymax); ++r)
      for (int k = col(b.xmin); k <= col(b.xmax); ++k) cells_[static_cast<size_t>(r) * cols_ + k].push_back(i);
  }
}

// Measures the edges' end points as well as their projections. The result is infinite when nothing
// measured lies within reach, and for a negative or NaN reach.
double NearestLocator::LeastWithin(const Point2* p, double reach) const {
  double least = std::numeric_limits<double>::infinity();
  if (!contour_ || !p || !(reach >= 0)) return least;
  const auto offer = [&](int i) {
    const Edge* e = edges_[i];
    // The box test comes first because it is far cheaper than a projection.
    if (RangeBoxed(e) && BoxDistanceSquared(e->curve->box, *p) > reach * reach) return;
    if (const double d = OfferedDistance(e, *p, true); d <= reach) least = std::min(least, d);
  };
  const auto everyEdge = [&] {
    for (int i = 0; i < static_cast<int>(edges_.size()); ++i) offer(i);
    return least;
  };
  if (cells_.empty()) return everyEdge();
  // Unlike the edges' own boxes, a query may lie left of or below the grid, where a plain cast
  // would round towards zero; floor keeps the cell right before the clamp.
  const auto col = [&](double x) { return std::clamp(static_cast<int>(std::floor((x - x0_) / cell_)), 0, cols_ - 1); };
  const auto row = [&](double y) { return std::clamp(static_cast<int>(std::floor((y - y0_) / cell_)), 0, rows_ - 1); };
  if (p->x + reach < x0_ || p->y + reach < y0_ || p->x - reach > x0_ + cols_ * cell_ ||
      p->y - reach > y0_ + rows_ * cell_)
    return least;
  const int r0 = row(p->y - reach), r1 = row(p->y + reach), k0 = col(p->x - reach), k1 = col(p->x + reach);
  // A reach of many cells (a step-over over a contour of short edges) is
  // cheaper measured edge by edge than cell by cell, most cells empty.
  if (static_cast<double>(r1 - r0 + 1) * (k1 - k0 + 1) > static_cast<double>(edges_.size())) return everyEdge();
  for (int i : loose_) offer(i);
  // Meeting an edge again in another cell costs time but cannot change a minimum.
  for (int r = r0; r <= r1; ++r)
    for (int k = k0; k <= k1; ++k)
      for (int i : cells_[static_cast<size_t>(r) * cols_ + k]) offer(i);
  return least;
}

// Works in two stages. Rings of cells first give an upper bound on the distance, without choosing
// an edge; then all edges that could win or tie within that bound are offered in contour order, so
// that ties fall as in FindNearestLocation.
int NearestLocator::Find(const Point2* p, bool withEnds, ContourLocation* location, Point2* foot) const {
  if (!contour_ || !p) return 0;
  if (cells_.empty()) return FindNearestLocation(contour_, p, withEnds, location, foot);
  // A point outside the grid is placed in the row or column just beyond it, so the rings still
  // start next to the cells.
  const int pc = std::clamp(static_cast<int>(std::floor((p->x - x0_) / cell_)), -1, cols_);
  const int pr = std::clamp(static_cast<int>(std::floor((p->y - y0_) / cell_)), -1, rows_);
  // Rings of cells about p until the nearest foot met so far lies nearer
  // than anything outside them.
  double bound = std::numeric_limits<double>::infinity();
  // Enough rings to cover the whole grid even from a cell just outside a corner.
  const int most = std::max(cols_, rows_) + 2;
  for (int ring = 0; ring <= most; ++ring) {
    for (int r = pr - ring; r <= pr + ring; ++r) {
      if (r < 0 || r >= rows_) continue;
      const bool edgeRow = r == pr - ring || r == pr + ring;
      // The top and bottom rows of a ring visit each cell, the rows between only the two outer
      // ones. Ring 0 is its own top row, so the step is 1 there and never 0.
      for (int k = pc - ring; k <= pc + ring; k += edgeRow ? 1 : 2 * ring) {
        if (k >= 0 && k < cols_)
          for (int i : cells_[static_cast<size_t>(r) * cols_ + k])
            if (BoxDistanceSquared(edges_[i]->curve->box, *p) < bound * bound)
              bound = std::min(bound, OfferedDistance(edges_[i], *p, withEnds));
      }
    }
    // What lies outside the rings searched is at least this far from p.
    const double left = p->x - (x0_ + (pc - ring) * cell_), right = x0_ + (pc + ring + 1) * cell_ - p->x;
    const double below = p->y - (y0_ + (pr - ring) * cell_), above = y0_ + (pr + ring + 1) * cell_ - p->y;
    // Stops only when the margin exceeds the same reach used below, so edges that tie with the
    // bound are not missed.
    if (std::isfinite(bound) && std::min({left, right, below, above}) > bound + PointTolerance + 1e-3) break;
  }
  // Every edge whose box lies within reach of the bound, in contour order.
  const double reach = bound + PointTolerance + 1e-3;
  // Loose edges are in no cell and took no part in the bound, so they are always candidates.
  std::vector<int> near(loose_);
  if (std::isfinite(reach)) {
    const auto col = [&](double x) { return std::clamp(static_cast<int>(std::floor((x - x0_) / cell_)), 0, cols_ - 1); };
    const auto row = [&](double y) { return std::clamp(static_cast<int>(std::floor((y - y0_) / cell_)), 0, rows_ - 1); };
    for (int r = row(p->y - reach); r <= row(p->y + reach); ++r)
      for (int k = col(p->x - reach); k <= col(p->x + reach); ++k)
        for (int i : cells_[static_cast<size_t>(r) * cols_ + k])
          if (BoxDistanceSquared(edges_[i]->curve->box, *p) <= reach * reach) near.push_back(i);
  } else {
    // No boxed edge gave a foot, so there is no bound and all of them are offered.
    for (int i = 0; i < static_cast<int>(edges_.size()); ++i)
      if (RangeBoxed(edges_[i])) near.push_back(i);
  }
  // Indices follow the contour, so sorting restores its order, on which ties depend; unique then
  // drops edges met in several cells.
  std::sort(near.begin(), near.end());
  near.erase(std::unique(near.begin(), near.end()), near.end());
  Nearest best;
  for (int i : near) {
    Edge* e = edges_[i];
    if (!BoxBeyond(e, *p, best)) best.OfferEdge(*p, e, e, withEnds);
  }
  return best.Result(location, foot);
}
