// The grid over item boxes offers, for every query, each item whose box a
// caller's own overlap test would pass, in ascending order and once:
// boxes of every size and place, boxes it cannot place (nan, reversed),
// queries outside the grid and reaching to the largest coordinate.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <random>
#include <vector>

#include "geometry/base/box2.h"
#include "geometry/base/box_grid.h"

namespace {

struct GridCase {
  const char* name;
  int items;
  double spread;  // items lie within this of the origin
  double size;    // and are up to this big
  double margin;
};
void PrintTo(const GridCase& c, std::ostream* os) { *os << c.name; }

class BoxGridOffers : public testing::TestWithParam<GridCase> {};

std::vector<Box2> RandomBoxes(const GridCase& c, std::mt19937& rng) {
  std::uniform_real_distribution<double> at(-c.spread, c.spread), size(0, c.size);
  std::vector<Box2> boxes;
  const double nan = std::nan("");
  for (int i = 0; i < c.items; ++i) {
    const double x = at(rng), y = at(rng);
    boxes.push_back({x, y, x + size(rng), y + size(rng)});
  }
  if (c.items > 3) {
    boxes[1] = {nan, 0, 1, 1};                               // no box
    boxes[2] = {5, 5, 4, 4};                                 // reversed
    boxes[3] = {-c.spread, -c.spread, c.spread, c.spread};   // over the whole grid
  }
  return boxes;
}

// Overlap as BoxesOverlapBy and CountRayCrossings test it, either way round.
bool CallerPasses(const Box2& q, const Box2& b, double margin) {
  return BoxesOverlapBy(&q, &b, margin) || BoxesOverlapBy(&b, &q, margin) ||
         !(q.xmin - margin > b.xmax || q.ymin - margin > b.ymax || q.ymax + margin < b.ymin ||
           q.xmax + margin < b.xmin);
}

TEST_P(BoxGridOffers, EveryItemACallerWouldPass) {
  const GridCase& c = GetParam();
  std::mt19937 rng(20261216);
  const std::vector<Box2> boxes = RandomBoxes(c, rng);
  const BoxGrid grid(boxes);
  std::uniform_real_distribution<double> at(-1.5 * c.spread, 1.5 * c.spread), size(0, 2 * c.size);
  std::vector<Box2> queries;
  for (int i = 0; i < 400; ++i) {
    const double x = at(rng), y = at(rng);
    queries.push_back({x, y, x + size(rng), y + size(rng)});
  }
  // Points, a ray to the right, boxes touching items exactly.
  queries.push_back({0, 0, 0, 0});
  queries.push_back({0, 0, std::numeric_limits<double>::max(), 0});
  for (int i = 0; i < std::min(200, c.items); ++i) {
    const Box2& b = boxes[size_t(i)];
    for (const double towards : {-1.0, 1.0}) {
      const double right = std::nextafter(b.xmax + c.margin, towards * 1e300);
      const double left = std::nextafter(b.xmin - c.margin, towards * 1e300);
      queries.push_back({right, b.ymax, right + 1, b.ymax});
      queries.push_back({left - 1, b.ymin, left, b.ymin});
    }
  }
  std::vector<int> found;
  for (const Box2& q : queries) {
    grid.Find(q, c.margin, &found);
    ASSERT_TRUE(std::is_sorted(found.begin(), found.end()));
    ASSERT_EQ(std::adjacent_find(found.begin(), found.end()), found.end());
    for (int i = 0; i < c.items; ++i) {
      const Box2& b = boxes[size_t(i)];
      const bool placeable = std::isfinite(b.xmin) && b.xmin <= b.xmax && b.ymin <= b.ymax;
      if (placeable && !CallerPasses(q, b, c.margin)) continue;
      EXPECT_TRUE(std::binary_search(found.begin(), found.end(), i))
          << "item " << i << " query " << q.xmin << " " << q.ymin << " " << q.xmax << " " << q.ymax;
    }
  }
}

const GridCase kGridCases[] = {
    {"ManySmall", 3000, 50, 0.2, 1e-6},
    // far from the origin, where a margin is a few units in the last place
    {"LargeCoordinates", 2000, 1e5, 0.05, 1e-11},
    {"MixedSizes", 800, 10, 8, 0.01},
    // too few to grid: every item is measured
    {"Few", 20, 10, 1, 0.1},
};

INSTANTIATE_TEST_SUITE_P(Boxes, BoxGridOffers, testing::ValuesIn(kGridCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
