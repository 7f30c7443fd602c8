// The closed figures a pick of a line or arc lies on: the loops the
// chaining can follow (ends meeting ends) through the elements under the
// pick, each through no point twice, found whole before any chain runs, so
// that a command can choose among them by what they are (how much they
// hold, whether the pick lies inside, whether another line runs across
// them) rather than by the turns at each branch.
#pragma once

#include <vector>

#include "core/contours/contour_buffer.h"
#include "core/model/drawing.h"

namespace jv {

struct ClosedFigure {
  // The entries as the chaining runs them from `first`, the element under
  // the pick it starts at (ChainContour's orientation).
  std::vector<tgContour> entries;
  int first = -1;
  double area = 0;         // held, whichever way it runs
  bool holdsPick = false;  // the pick point lies inside
  // A line, arc or circle of the layer runs both inside and outside it: a
  // part of a figure cut by another line (one half of a boss drawn with
  // its diagonals), not a figure drawn whole.
  bool crossed = false;
  // A line, arc or circle of the layer lies (partly) inside it.
  bool holdsLines = false;
  // It touches or crosses itself, or runs back along itself, away from
  // where each entry meets the next: no figure, but all a pick of a bow
  // tie finds (the other measures are not taken).
  bool touchesItself = false;
  // The loop's edges, a line drawn twice counting once: two figures with
  // the same are one.
  std::vector<int> edges;

  std::vector<int> Route() const;  // the elements in chain order
};

struct FiguresAtPick {
  std::vector<ClosedFigure> figures;
  // False when the search stopped at its bounds: the layer has more ways
  // round than a pick can be judged by.
  bool complete = true;
};

// Every closed loop through the elements under the pick at (x, y): the
// lines and arcs of the picked element's page and layer that lie as near
// the pick as the picked one (within the tolerance).
FiguresAtPick ClosedFiguresAtPick(const Drawing& d, int element, double x, double y, double tolerance);

}  // namespace jv
