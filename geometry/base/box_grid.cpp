#include "geometry/base/box_grid.h"

#include <algorithm>
#include <cmath>

namespace {

// Fewer items are simply all tried.
constexpr int kGridLeastItems = 32;
constexpr int kGridMostSide = 256;
// An item over more cells than this is offered always, so that a few long
// items cannot fill the grid.
constexpr int kGridMostCellsPerItem = 64;

bool FiniteBox(const Box2& b) {
  return std::isfinite(b.xmin) && std::isfinite(b.ymin) && std::isfinite(b.xmax) && std::isfinite(b.ymax) &&
         b.xmin <= b.xmax && b.ymin <= b.ymax;
}

// The cell of coordinate x, clamped to the grid before it becomes an int.
int CellOf(double x, double origin, double cell, int count) {
  const double k = std::floor((x - origin) / cell);
  return k < 0 ? 0 : k > count - 1 ? count - 1 : static_cast<int>(k);
}

}  // namespace

BoxGrid::BoxGrid(const std::vector<Box2>& boxes) : boxes_(boxes), finite_(boxes.size()) {
  Box2 all{0, 0, 0, 0};
  bool any = false;
  double diagonals = 0;
  int n = 0;
  for (std::size_t i = 0; i < boxes_.size(); ++i) {
    const Box2& b = boxes_[i];
    finite_[i] = FiniteBox(b);
    if (!finite_[i]) {
      always_.push_back(static_cast<int>(i));
      continue;
    }
    all = any ? Box2{std::min(all.xmin, b.xmin), std::min(all.ymin, b.ymin), std::max(all.xmax, b.xmax),
                     std::max(all.ymax, b.ymax)}
              : b;
    any = true;
    scale_ = std::max({scale_, std::fabs(b.xmin), std::fabs(b.ymin), std::fabs(b.xmax), std::fabs(b.ymax)});
    diagonals += std::hypot(b.xmax - b.xmin, b.ymax - b.ymin);
    ++n;
  }
  const double extent = std::max(all.xmax - all.xmin, all.ymax - all.ymin);
  if (n < kGridLeastItems || !(extent > 0) || !std::isfinite(extent) || !std::isfinite(diagonals)) return;
  cell_ = std::max(2 * diagonals / n, extent / kGridMostSide);
  x0_ = all.xmin, y0_ = all.ymin;
  cols_ = std::clamp(static_cast<int>((all.xmax - all.xmin) / cell_) + 1, 1, kGridMostSide + 1);
  rows_ = std::clamp(static_cast<int>((all.ymax - all.ymin) / cell_) + 1, 1, kGridMostSide + 1);
  const auto col = [&](double x) { return CellOf(x, x0_, cell_, cols_); };
  const auto row = [&](double y) { return CellOf(y, y0_, cell_, rows_); };
  // Counted first, then filled: one array for all cells.
  first_.assign(static_cast<std::size_t>(cols_) * rows_ + 1, 0);
  std::vector<int> gridded;
  for (std::size_t i = 0; i < boxes_.size(); ++i) {
    if (!finite_[i]) continue;
    const Box2& b = boxes_[i];
    const int c0 = col(b.xmin), c1 = col(b.xmax), r0 = row(b.ymin), r1 = row(b.ymax);
    if ((c1 - c0 + 1) * (r1 - r0 + 1) > kGridMostCellsPerItem) {
      always_.push_back(static_cast<int>(i));
      continue;
    }
    gridded.push_back(static_cast<int>(i));
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c) ++first_[static_cast<std::size_t>(r) * cols_ + c + 1];
  }
  std::sort(always_.begin(), always_.end());
  for (std::size_t k = 1; k < first_.size(); ++k) first_[k] += first_[k - 1];
  items_.resize(static_cast<std::size_t>(first_.back()));
  std::vector<int> fill(first_.begin(), first_.end() - 1);
  for (int i : gridded) {
    const Box2& b = boxes_[i];
    for (int r = row(b.ymin); r <= row(b.ymax); ++r)
      for (int c = col(b.xmin); c <= col(b.xmax); ++c) items_[fill[static_cast<std::size_t>(r) * cols_ + c]++] = i;
  }
}

void BoxGrid::Find(const Box2& query, double margin, std::vector<int>* found) const {
  found->clear();
  // Callers test with their own sums (p.x - margin against xmax, or xmin -
  // margin against p.x); a little slack above the margin keeps every item
  // their tests would pass, however those sums round.
  // Rounding can flip such a test only where the query lies as near an
  // item as an item's coordinates allow.
  const double slack = 1e-9 * (scale_ + std::fabs(margin)) + 1e-300;
  const double m = margin + slack;
  const Box2 q{query.xmin - m, query.ymin - m, query.xmax + m, query.ymax + m};
  const auto meets = [&](int i) {
    const Box2& b = boxes_[i];
    return !(b.xmin > q.xmax || q.xmin > b.xmax || b.ymin > q.ymax || q.ymin > b.ymax);
  };
  if (first_.empty() || !FiniteBox(q)) {
    // No grid, or a query it cannot place: every item that may meet it.
    const bool placed = FiniteBox(q);
    for (int i = 0; i < static_cast<int>(boxes_.size()); ++i)
      if (!finite_[i] || !placed || meets(i)) found->push_back(i);
    return;
  }
  found->assign(always_.begin(), always_.end());
  const std::size_t fixed = found->size();
  const int c0 = CellOf(q.xmin, x0_, cell_, cols_), c1 = CellOf(q.xmax, x0_, cell_, cols_);
  const int r0 = CellOf(q.ymin, y0_, cell_, rows_), r1 = CellOf(q.ymax, y0_, cell_, rows_);
  for (int r = r0; r <= r1; ++r)
    for (int c = c0; c <= c1; ++c) {
      const std::size_t cell = static_cast<std::size_t>(r) * cols_ + c;
      for (int k = first_[cell]; k < first_[cell + 1]; ++k)
        if (meets(items_[k])) found->push_back(items_[k]);
    }
  // An item over several cells is met once per cell.
  std::sort(found->begin() + static_cast<std::ptrdiff_t>(fixed), found->end());
  found->erase(std::unique(found->begin() + static_cast<std::ptrdiff_t>(fixed), found->end()), found->end());
  std::inplace_merge(found->begin(), found->begin() + static_cast<std::ptrdiff_t>(fixed), found->end());
}
