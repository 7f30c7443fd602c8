/*
 * Builds a binary tree of bounding boxes once, at construction, for Query to walk afterwards. Both
 * constructors end in Build, which reorders order_ but never boxes_, so the numbers handed to a
 * visitor stay the caller's own indices. Each leaf covers one consecutive run of order_, and the
 * root is node 0, where Query starts; an empty input leaves no nodes at all.
 */
#include "core/contours/entry_box_index.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace jv {
namespace {

constexpr int kLeafSize = 8;
// Deep enough for any buffer at leaves of kLeafSize (the query's stack
// holds two entries a level).
constexpr int kMaxDepth = 28;

EntryBox Union(const EntryBox& a, const EntryBox& b) {
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

std::vector<EntryBox> BoxesOf(std::span<const tgContour> entries) {
  std::vector<EntryBox> boxes;
  boxes.reserve(entries.size());
  for (const tgContour& e : entries) boxes.push_back(BoxOfEntry(e));
  return boxes;
}

}  // namespace

EntryBoxIndex::EntryBoxIndex(std::span<const tgContour> entries) : EntryBoxIndex(BoxesOf(entries)) {}

EntryBoxIndex::EntryBoxIndex(std::vector<EntryBox> boxes) : boxes_(std::move(boxes)) {
  order_.resize(boxes_.size());
  std::iota(order_.begin(), order_.end(), 0);
  if (!boxes_.empty()) Build(0, static_cast<int>(boxes_.size()), 0);
}

// Splits the run at the median of the box centres along its longer side.
int EntryBoxIndex::Build(int first, int count, int depth) {
  // The node is addressed by index throughout, since the recursive calls append to nodes_ and may
  // move its storage.
  const int index = static_cast<int>(nodes_.size());
  nodes_.push_back({});
  EntryBox box = boxes_[order_[first]];
  for (int k = first + 1; k < first + count; ++k) box = Union(box, boxes_[order_[k]]);
  nodes_[index].box = box;
  if (count <= kLeafSize || depth >= kMaxDepth) {
    nodes_[index].first = first;
    nodes_[index].count = count;
    return index;
  }
  const bool alongX = box.x1 - box.x0 >= box.y1 - box.y0;
  auto centre = [&](int i) {
    const EntryBox& b = boxes_[i];
    return alongX ? b.x0 + b.x1 : b.y0 + b.y1;
  };
  // Halving by count and not by coordinate shrinks the run even when all centres coincide: 9 boxes
  // give 4 and 5, both small enough for leaves.
  const int half = count / 2;
  std::nth_element(order_.begin() + first, order_.begin() + first + half, order_.begin() + first + count,
                   [&](int a, int b) { return centre(a) < centre(b); });
  const int left = Build(first, half, depth + 1);
  const int right = Build(first + half, count - half, depth + 1);
  nodes_[index].left = left;
  nodes_[index].right = right;
  return index;
}

}  // namespace jv
