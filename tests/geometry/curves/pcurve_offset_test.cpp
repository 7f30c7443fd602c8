// Offsets of pcurves: joins across gaps and overlaps, closing joins, and
// the distance property on random chains.
#include "geometry/curves/pcurve_offset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

#include "geometry/base/tolerances.h"
#include "tests/geometry/curves/pcurve_owner.h"

namespace {

struct Offsets {
  PtrList* list;
  explicit Offsets(PtrList* l) : list(l) {}
  ~Offsets() { FreePtrListAndItems(list, FreePCurveItem); }
  int count() const { return GetPtrListCount(list); }
  const PCurve* at(int i) const {
    int k = 0;
    for (void* item : PtrItems(list))
      if (k++ == i) return static_cast<const PCurve*>(item);
    return nullptr;
  }
};

// Vertices as x, y, bulge rows (the last bulge not compared).
void ExpectVertices(const PCurve* p, const std::vector<std::array<double, 3>>& want) {
  ASSERT_EQ(p->count, static_cast<int>(want.size()));
  for (int i = 0; i < p->count; ++i) {
    EXPECT_NEAR(p->vertices[3 * i], want[i][0], 1e-9) << "vertex " << i;
    EXPECT_NEAR(p->vertices[3 * i + 1], want[i][1], 1e-9) << "vertex " << i;
    if (i + 1 < p->count) {
      EXPECT_NEAR(p->vertices[3 * i + 2], want[i][2], 1e-9) << "bulge " << i;
    }
  }
}

struct OffsetCase {
  const char* name;
  std::vector<double> source;
  double dist;
  std::vector<std::vector<std::array<double, 3>>> pieces;
};

class PCurveOffset : public testing::TestWithParam<OffsetCase> {};

TEST_P(PCurveOffset, Pieces) {
  const auto& k = GetParam();
  auto pc = FromVertices(k.source);
  Offsets out(OffsetPCurve(pc.get(), k.dist));
  ASSERT_EQ(out.count(), static_cast<int>(k.pieces.size()));
  for (int i = 0; i < out.count(); ++i) ExpectVertices(out.at(i), k.pieces[i]);
}

const std::vector<double> kL = {0, 0, 0, 10, 0, 0, 10, 10};
const std::vector<double> kSquare = {0, 0, 0, 10, 0, 0, 10, 10, 0, 0, 10, 0, 0, 0};

const OffsetCase kOffsetCases[] = {
    // outward at the corner: a tangent quarter arc about (10, 0)
    {"l_right", kL, 1, {{{0, -1, 0}, {10, -1, kQuarter}, {11, 0, 0}, {11, 10, 0}}}},
    // inward: both segments cut where they cross
    {"l_left", kL, -1, {{{0, 1, 0}, {9, 1, 0}, {9, 10, 0}}}},
    // counter-clockwise square grown: four corner arcs, the last by the closing join
    {"square_out",
     kSquare,
     1,
     {{{0, -1, 0},
       {10, -1, kQuarter},
       {11, 0, 0},
       {11, 10, kQuarter},
       {10, 11, 0},
       {0, 11, kQuarter},
       {-1, 10, 0},
       {-1, 0, kQuarter},
       {0, -1, 0}}}},
    // shrunk: the closing join cuts the first and last segments at (1, 1)
    {"square_in", kSquare, -1, {{{1, 1, 0}, {9, 1, 0}, {9, 9, 0}, {1, 9, 0}, {1, 1, 0}}}},
    // a quarter arc of radius 0.5 collapses on its inner side; its
    // neighbours' offsets are cut where they cross
    {"small_arc_lost",
     {0, 0, 0, 10, 0, kQuarter, 10.5, 0.5, 0, 10.5, 10},
     -1,
     {{{0, 1, 0}, {9.5, 1, 0}, {9.5, 10, 0}}}},
    // the U's inner offset of the bottom-right corner cannot reach the top
    // edge's: the result breaks where the join fails
    {"u_breaks",
     {0, 0, 0, 10, 0, 0, 10, 3, 0, 0, 3},
     -2,
     {{{0, 2, 0}, {8, 2, 0}, {8, 3, 0}}, {{10, 1, 0}, {0, 1, 0}}}},
    // no distance: the chain itself
    {"zero", kL, 0, {{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}}},
    // a clockwise arc grown on its outer (left) side keeps its sweep
    {"arc_only", {0, 0, -1, 2, 0}, -1, {{{-1, 0, -1}, {3, 0, 0}}}},
};
INSTANTIATE_TEST_SUITE_P(PCurve, PCurveOffset, testing::ValuesIn(kOffsetCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(TrimArcPair, ApartLeavesBothUnchanged) {
  ArcGeom prev{0, 0, 0, 1, 0}, next{5, 5, 0.5, 6, 6};
  const ArcGeom p0 = prev, n0 = next;
  EXPECT_EQ(TrimArcPair(&prev, &next), -3);
  EXPECT_EQ(std::memcmp(&prev, &p0, sizeof prev), 0);
  EXPECT_EQ(std::memcmp(&next, &n0, sizeof next), 0);
}

TEST(TrimArcPair, CutsAtTheCrossing) {
  ArcGeom prev{0, 1, 0, 10, 1}, next{9, 0, 0, 9, 10};
  ASSERT_EQ(TrimArcPair(&prev, &next), 1);
  EXPECT_NEAR(prev.x1, 9, 1e-12);
  EXPECT_NEAR(prev.y1, 1, 1e-12);
  EXPECT_NEAR(next.x0, 9, 1e-12);
  EXPECT_NEAR(next.y0, 1, 1e-12);
  // a crossing at prev's very start would remove all of it
  ArcGeom whole{9, 1, 0, 10, 1}, across{9, 0, 0, 9, 10};
  EXPECT_EQ(TrimArcPair(&whole, &across), -1);
  ArcGeom before{0, 1, 0, 10, 1}, ending{9, 0, 0, 9, 1};
  EXPECT_EQ(TrimArcPair(&before, &ending), -2);
}

// Distance from p to the nearest point of a segment.
double DistanceToSegment(const ArcGeom* g, const Point2& p) {
  const Point2 s{g->x0, g->y0}, e{g->x1, g->y1};
  double best = std::min(Point2Distance(&p, &s), Point2Distance(&p, &e));
  double t;
  Point2 foot;
  if (ArcParamOfPoint(g, &p, &t, &foot)) best = std::min(best, Point2Distance(&p, &foot));
  return best;
}

double DistanceToPCurve(const PCurve* pc, const Point2& p) {
  double best = INFINITY;
  for (int i = 0; i + 1 < pc->count; ++i) best = std::min(best, DistanceToSegment(PCurveSegment(pc, i), p));
  return best;
}

// A chain around the origin with increasing angles, so that it never
// crosses itself, with gentle bulges; closed or open.
PCurvePtr RandomStarChain(std::mt19937& rng, bool closed) {
  std::uniform_int_distribution<int> count(4, 9);
  std::uniform_real_distribution<double> radius(6, 10), jitter(-0.25, 0.25), bulge(-0.15, 0.15);
  const int n = count(rng);
  std::vector<double> v;
  for (int i = 0; i < n; ++i) {
    const double a = (i + 0.5 + jitter(rng)) * 2 * std::numbers::pi / n;
    const double r = radius(rng);
    v.insert(v.end(), {r * std::cos(a), r * std::sin(a), bulge(rng)});
  }
  if (closed) {
    v.insert(v.end(), {v[0], v[1]});
  } else {
    v.pop_back();
  }
  return FromVertices(v);
}

TEST(PCurveOffsetProperties, RandomSimpleChainsKeepTheirDistance) {
  std::mt19937 rng(20261212);
  std::uniform_real_distribution<double> distance(0.02, 0.3);
  for (int trial = 0; trial < 200; ++trial) {
    const bool closed = trial % 2 == 0;
    auto pc = RandomStarChain(rng, closed);
    const double d = (trial % 4 < 2 ? 1 : -1) * distance(rng);
    Offsets out(OffsetPCurve(pc.get(), d));
    ASSERT_EQ(out.count(), 1) << "trial " << trial;
    const PCurve* o = out.at(0);
    if (closed) {
      EXPECT_TRUE(IsPCurveClosed(o)) << "trial " << trial;
    }
    for (int i = 0; i + 1 < o->count; ++i) {
      for (int s = 0; s <= 16; ++s) {
        Point2 p;
        PCurveEval(o, i + s / 16.0, &p, nullptr);
        ASSERT_NEAR(DistanceToPCurve(pc.get(), p), std::fabs(d), 1e-6)
            << "trial " << trial << " segment " << i << " sample " << s;
      }
    }
  }
}

}  // namespace
