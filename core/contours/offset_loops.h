// Cutting the loops of an offset. One pass moves every entry and joins the
// neighbours into a chain; where the move outgrew a narrow place or a short
// element, the chain crosses itself. It is split at every point where it
// meets itself (and, for an open contour, where it crosses the edge of the
// band within the distance of any element); of the pieces between, those
// that keep the distance from every element of the contour are kept, and
// joined again at their common ends. A piece that comes nearer the contour
// anywhere is dropped whole, so an offset never cuts into a wall, however
// the loops lie.
#pragma once

#include <cmath>
#include <span>
#include <vector>

#include "core/contours/contour_buffer.h"
#include "core/contours/entry_box_index.h"
#include "core/contours/entry_geometry.h"

namespace jv {

// How much nearer than the distance a kept piece may come to the contour:
// rounding only, far below the last decimal of any NC program. Where the
// contour's elements meet only within the chaining's tolerance, the widest
// such gap is allowed besides: a corner of the offset turns about one of
// the two ends.
inline constexpr double kKeepTolerance = 1e-6;
// Loops and chains shorter than this are slivers of rounding where two
// pieces of the offset touch, not parts of it left out.
inline constexpr double kLeftOutLength = 0.01;

// The element index that marks a bridge of the join pass in a chain: a
// straight move across the gap between two neighbours whose join would have
// turned one of them round, or carried them far past their ends. No offset
// runs along a bridge, however near the distance it keeps: a piece of the
// chain holding one is never kept, but for one that only crosses a gap
// where two elements of the contour meet within the chaining's tolerance.
inline constexpr int kBridgeElement = -2;
// The element index that marks an arc a pass put round an outside corner.
inline constexpr int kCornerElement = -3;

// The contour an offset starts from, its elements indexed by their boxes.
class OffsetWalls {
 public:
  OffsetWalls(std::span<const tgContour> contour, bool closed);

  // The least distance from the entry to the contour, or `limit` when it is
  // no nearer than that.
  double NearestWithin(const tgContour& e, double limit) const;
  // How near to the walls a piece of the offset at `distance` may come.
  double Least(double distance) const { return std::abs(distance) - slack_; }
  // The widest gap where two elements meet (at least kKeepTolerance): a
  // bridge no longer than this crosses such a gap, and is kept.
  double Slack() const { return slack_; }
  bool Closed() const { return closed_; }
  std::span<const tgContour> Entries() const { return entries_; }

 private:
  std::vector<tgContour> entries_;
  EntryBoxIndex index_;
  bool closed_;
  double slack_ = kKeepTolerance;
};

struct LoopCut {
  // The kept loop (a closed contour) or chain (an open one); empty when no
  // piece keeps the distance.
  std::vector<tgContour> entries;
  // The other loops or chains that keep the distance, left out: the offset
  // falls apart there (at a neck narrower than twice the distance).
  std::vector<std::vector<tgContour>> leftOut;
};

// The loop started at P on it (its nearest point): the piece there is cut
// in two, its later part first and its earlier part last.
std::vector<tgContour> LoopStartedAt(std::vector<tgContour> loop, EntryPoint p);

// Cuts the loops of one pass's chain at `distance` from the walls. Of a
// closed contour the loop nearest the chain's start is kept, starting there
// when the start survives, else where the loop comes first after it along
// the chain; of an open contour the run from the chain's start, or else
// the longest (where the offsets of its two ends cross, the loop they close).
LoopCut RemoveContourLoops(std::span<const tgContour> chain, const OffsetWalls& walls, double distance);

}  // namespace jv
