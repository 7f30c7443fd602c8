// A static bounding-box tree over the entries of a contour: which entries
// may lie within reach of a box, without testing every pair (the offset
// tests every piece of every pass against the contour).
#pragma once

#include <span>
#include <vector>

#include "core/contours/entry_geometry.h"

namespace jv {

class EntryBoxIndex {
 public:
  EntryBoxIndex() = default;
  explicit EntryBoxIndex(std::span<const tgContour> entries);
  // Over boxes of any kind of item, indexed as given.
  explicit EntryBoxIndex(std::vector<EntryBox> boxes);

  // Calls visit(i) for every entry whose box overlaps `box`, until a call
  // returns false.
  template <class Visit>
  void Query(const EntryBox& box, Visit&& visit) const {
    if (nodes_.empty()) return;
    int stack[64];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
      const Node& n = nodes_[stack[--top]];
      if (!n.box.Overlaps(box)) continue;
      if (n.left < 0) {
        for (int k = n.first; k < n.first + n.count; ++k)
          if (boxes_[order_[k]].Overlaps(box) && !visit(order_[k])) return;
        continue;
      }
      stack[top++] = n.left;
      stack[top++] = n.right;
    }
  }

 private:
  struct Node {
    EntryBox box;
    int first = 0, count = 0;    // leaves: a run of order_
    int left = -1, right = -1;  // inner nodes
  };
  int Build(int first, int count, int depth);

  std::vector<EntryBox> boxes_;
  std::vector<int> order_;
  std::vector<Node> nodes_;
};

}  // namespace jv
