// The nearest location by the grid of a contour's edges answers as the
// search over every edge does: the same edge, parameter and foot, for
// points on, beside, inside, outside and far from contours of many short
// lines, of lines and arcs, and of too few edges to bucket.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "geometry/base/tolerances.h"
#include "geometry/contours/contour_construction.h"
#include "geometry/contours/contour_nearest.h"
#include "tests/geometry/contours/contour_fixtures.h"

namespace nearest_locator_cases {
namespace {

constexpr double kTurn = 2 * 3.14159265358979323846;

// n lines round an ellipse bulging seven times, about (cx, 0).
Contour* WavyPolygon(int n, double cx) {
  std::vector<Point2> p;
  for (int k = 0; k < n; ++k) {
    const double t = kTurn * k / n, m = 1 + 0.06 * std::sin(7 * t);
    p.push_back({cx + 36 * m * std::cos(t), 20 * m * std::sin(t)});
  }
  return ContourFromPolygon(p.data(), n);
}

// Lines and arcs in turn: a rounded star of 40 points.
Contour* LinesAndArcs() {
  PtrList* edges = NewPtrList();
  std::vector<Point2> p;
  for (int k = 0; k < 80; ++k) {
    const double t = kTurn * k / 80, r = k % 2 ? 12 : 20;
    p.push_back({r * std::cos(t), r * std::sin(t)});
  }
  for (int k = 0; k < 80; ++k) {
    const Point2& a = p[size_t(k)];
    const Point2& b = p[size_t((k + 1) % 80)];
    AppendPtrListItem(edges, k % 2 ? LineEdge(a.x, a.y, b.x, b.y) : ArcEdge(a.x, a.y, b.x, b.y, 0.3));
  }
  return NewContour(nullptr, edges);
}

struct LocatorCase {
  const char* name;
  Contour* (*contour)();
  double distance;  // the locator's cells are sized for points this far
};
void PrintTo(const LocatorCase& c, std::ostream* os) { *os << c.name; }

class NearestLocatorAnswers : public testing::TestWithParam<LocatorCase> {
 protected:
  KernelToleranceScope scope_{1e-6};
};

TEST_P(NearestLocatorAnswers, AsTheSearchOverEveryEdge) {
  Contour* c = GetParam().contour();
  ASSERT_NE(c, nullptr);
  const NearestLocator locator(c, GetParam().distance);
  int points = 0;
  for (double x = -60; x <= 60; x += 2.37)
    for (double y = -40; y <= 40; y += 1.93)
      for (const double scale : {1.0, 100.0})
        for (const bool withEnds : {true, false}) {
          const Point2 p{x * scale, y * scale};
          ContourLocation a{}, b{};
          Point2 fa{}, fb{};
          const int ra = FindNearestLocation(c, &p, withEnds, &a, &fa);
          const int rb = locator.Find(&p, withEnds, &b, &fb);
          ASSERT_EQ(ra, rb) << p.x << " " << p.y;
          if (!ra) continue;
          ++points;
          EXPECT_EQ(a.edge, b.edge) << p.x << " " << p.y << " ends " << withEnds;
          EXPECT_EQ(a.param.t, b.param.t) << p.x << " " << p.y;
          EXPECT_EQ(fa.x, fb.x);
          EXPECT_EQ(fa.y, fb.y);
        }
  EXPECT_GT(points, 0);
  FreeContour(c);
}

const LocatorCase kLocatorCases[] = {
    {"Wavy1000", [] { return WavyPolygon(1000, 0); }, 0},
    {"Wavy1000ForPointsFar", [] { return WavyPolygon(1000, 0); }, 16},
    {"Wavy300FarOut", [] { return WavyPolygon(300, 25); }, 0.4},
    {"LinesAndArcs", LinesAndArcs, 2},
    // too few edges to bucket: the search itself answers
    {"Square", [] { return SquareContour(30); }, 1},
};

INSTANTIATE_TEST_SUITE_P(Contours, NearestLocatorAnswers, testing::ValuesIn(kLocatorCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace nearest_locator_cases
