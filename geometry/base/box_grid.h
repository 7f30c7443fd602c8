#pragma once

#include <vector>

#include "geometry/base/box2.h"

// A uniform grid over the boxes of many items, so that what lies near a box
// is found without measuring every item. Find offers a superset of the
// items whose box meets the query (grown by a margin), in ascending item
// order, for the caller to test exactly as it would test every item: the
// grid changes how many items are tried, never which answer comes out.
// Items without a finite box, or spread over too many cells, are always
// offered.
class BoxGrid {
 public:
  explicit BoxGrid(const std::vector<Box2>& boxes);
  // Replaces found with the items whose box may meet query grown by margin.
  void Find(const Box2& query, double margin, std::vector<int>* found) const;

 private:
  std::vector<Box2> boxes_;
  std::vector<char> finite_;
  std::vector<int> always_;  // offered to every query
  double scale_ = 0;  // the largest coordinate of a finite box
  double x0_ = 0, y0_ = 0, cell_ = 0;
  int cols_ = 0, rows_ = 0;
  std::vector<int> first_;  // per cell (rows then columns), into items_; one more at the end
  std::vector<int> items_;
};
