// The trace point list: merging on append, growth and limit, chain
// navigation, and the vector toolkit the passes rest on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <numbers>
#include <utility>
#include <vector>

#include "commands/create/trace_points.h"

namespace {

using jv::PNTs;
using jv::TraceVector;

// Copies only the first count entries, because the points vector is as long as the capacity and
// holds default entries past the end of the list.
std::vector<std::pair<double, double>> Points(const PNTs& l) {
  std::vector<std::pair<double, double>> r;
  for (int i = 0; i < l.count; ++i) r.emplace_back(l.points[i].x, l.points[i].y);
  return r;
}

// Goes through Add, so straight runs inside a chain merge here too. The tests that name indices
// therefore use chains whose points all survive, which keeps the index of a point equal to its
// place in the braces.
PNTs Chains(const std::vector<std::vector<std::pair<double, double>>>& chains) {
  PNTs l;
  for (const auto& c : chains) {
    for (auto [x, y] : c) l.Add(x, y);
    l.MarkChainEnd();
  }
  return l;
}

struct AddCase {
  const char* name;
  std::vector<std::pair<double, double>> in, out;
};

class TraceAdd : public testing::TestWithParam<AddCase> {};

TEST_P(TraceAdd, MergesStraightRuns) {
  PNTs l;
  for (auto [x, y] : GetParam().in) l.Add(x, y);
  EXPECT_EQ(Points(l), GetParam().out);
}

// Horizontal trace: after the fourth point the list is 0, 2, 3, and the fifth moves the last two
// on to 3 and 4. The vertical run of four stops at that earlier stage with 0, 2, 3.
const AddCase kAddCases[] = {
    // a horizontal run keeps its first point and its last two
    {"horizontal_run", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, {{0, 0}, {3, 0}, {4, 0}}},
    {"vertical_run", {{5, 0}, {5, 1}, {5, 2}, {5, 3}}, {{5, 0}, {5, 2}, {5, 3}}},
    // a diagonal run keeps its ends
    {"diagonal", {{0, 0}, {1, 1}, {2, 2}}, {{0, 0}, {2, 2}}},
    {"bend", {{0, 0}, {1, 1}, {2, 1}}, {{0, 0}, {1, 1}, {2, 1}}},
    // a corner between a horizontal and a vertical run stays
    {"corner", {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}}, {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}}},
};
INSTANTIATE_TEST_SUITE_P(Runs, TraceAdd, testing::ValuesIn(kAddCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(TracePoints, GrowsBy128AndKeepsWhatItHeld) {
  PNTs l;
  EXPECT_EQ(l.capacity, 128);
  EXPECT_EQ(l.scale, 1.0);
  // Zigzag points never merge.
  for (int i = 0; i < 128; ++i) l.Add(i, (i % 2) * 5 + (i % 3));
  // Taken while the list is exactly full, so the next Add is the one that has to grow it.
  // Comparing the old 128 points afterwards proves that growth carries them over.
  const auto before = Points(l);
  ASSERT_EQ(l.count, 128);
  l.Add(500, 500);
  EXPECT_EQ(l.capacity, 256);
  EXPECT_EQ(l.count, 129);
  auto after = Points(l);
  after.pop_back();
  EXPECT_EQ(after, before);
  // Index 200 lies past the count of 129 but inside the new capacity of 256, so it can only be an
  // entry made by the growth.
  EXPECT_EQ(l.points[200].kind, jv::kTraceChainEnd) << "fresh entries are default-made";
}

TEST(TracePoints, IgnoresPointsBeyondTheLimit) {
  PNTs l;
  for (int i = 0; i < jv::kTraceMaxPoints; ++i) l.Add(i % 2, i);  // a zigzag: nothing merges
  ASSERT_EQ(l.count, jv::kTraceMaxPoints);
  // A refused Add must neither grow the storage nor overwrite the last point, so both are noted
  // before the extra call and compared after it.
  const int capacity = l.capacity;
  const jv::TracePoint last = l.points[l.count - 1];
  l.Add(7, 7);
  EXPECT_EQ(l.count, jv::kTraceMaxPoints);
  EXPECT_EQ(l.capacity, capacity);
  EXPECT_EQ(l.points[l.count - 1].x, last.x);
  EXPECT_EQ(l.points[l.count - 1].y, last.y);
}

TEST(TracePoints, MarkChainEndOnAnEmptyListDoesNothing) {
  PNTs l;
  l.MarkChainEnd();
  EXPECT_EQ(l.count, 0);
  // A new point is a plain vertex until its chain is closed, so the same call that did nothing on
  // the empty list now has a last point to mark.
  l.Add(1, 2);
  EXPECT_EQ(l.points[0].kind, jv::kTraceVertex);
  l.MarkChainEnd();
  EXPECT_EQ(l.points[0].kind, jv::kTraceChainEnd);
}

TEST(TracePoints, MergingNeverReachesAcrossChains) {
  // All five points lie on one horizontal line. If merging ignored the chain end at (1, 0), only
  // the first and the last two would be left, a count of 3.
  const PNTs l = Chains({{{0, 0}, {1, 0}}, {{2, 0}, {3, 0}, {4, 0}}});
  EXPECT_EQ(l.count, 5);
}

TEST(TracePoints, NextChainPassesOverRemovedPoints) {
  PNTs l = Chains({{{0, 0}, {1, 1}}, {{5, 5}, {6, 7}}});
  // Point 2 is the first of the second chain. With it removed, the chain has to start at 3.
  l.points[2].kind = jv::kTraceRemoved;
  // start goes in as a point of the current chain and comes out as the start of the next one,
  // while end receives the last index of the chain just left. At the last chain the call returns
  // false but still sets end, here to 3.
  int start = 0, end = 0;
  ASSERT_TRUE(l.NextChain(start, end));
  EXPECT_EQ(end, 1);
  EXPECT_EQ(start, 3);
  EXPECT_FALSE(l.NextChain(start, end));
  EXPECT_EQ(end, 3);
}

// Chain 0 starts at (0,0); the later chains end or start near it.
TEST(TracePoints, FindJoinableChainSkipsClosedChainsAndItsOwn) {
  const PNTs l = Chains({
      {{0, 0}, {10, 0}, {10, 10}, {0, 1}},         // 0..3: its own last point is near, but it is the start
      {{1, 0}, {1, 5}, {2, 7}, {1, 0}},            // 4..7: closed, near
      {{20, 20}, {30, 30}},                        // 8..9: far
      {{1, 1}},                                    // 10: one point, near: open
      {{40, 40}, {41, 50}, {0.5, 0.5}},            // 11..13: open, its last point near
  });
  // index is both input and output: the search goes on behind the chain it lies in, so repeated
  // calls walk through the candidates. The result is the first index of the chain found even when
  // its last point is the near one, as with 11 for the point at 13.
  int index = 0;
  ASSERT_TRUE(l.FindJoinableChain({0, 0}, index));
  EXPECT_EQ(index, 10);
  ASSERT_TRUE(l.FindJoinableChain({0, 0}, index));
  EXPECT_EQ(index, 11);
  EXPECT_FALSE(l.FindJoinableChain({0, 0}, index));
  index = 4;  // from inside the closed chain, never itself
  ASSERT_TRUE(l.FindJoinableChain({1, 0}, index));
  EXPECT_EQ(index, 10);
}

// The chain join as a walk over the list: each chain takes in front of it
// the first later joinable chain until none is left.
void WalkingJoin(PNTs& l) {
  // i stays at the head of the chain being built and moves on only when nothing more can be put in
  // front of it.
  int i = 0;
  while (i < l.count) {
    const TraceVector p = l.At(i);
    int s = i;
    if (l.FindJoinableChain(p, s)) {
      const int e = l.ChainEnd(s);
      // The found chain must finish next to p. If its first point is the near one, it has to be
      // turned round. The end mark changes places with the vertex mark first, so that after the
      // reversal it again sits on the last point.
      if (jv::VecLength(jv::VecSub(l.At(s), p)) < 1.5) {
        l.points[s].kind = jv::kTraceChainEnd;
        l.points[e].kind = jv::kTraceVertex;
        std::reverse(l.points.begin() + s, l.points.begin() + e + 1);
      }
      // Clearing the end mark lets the found chain run on into the one at i. The rotation then
      // moves s..e in front of i and shifts what lay between them back without changing its order.
      l.points[e].kind = jv::kTraceVertex;
      std::rotate(l.points.begin() + i, l.points.begin() + s, l.points.begin() + e + 1);
      // The same i now holds the first point of the chain just moved, and that new head may itself
      // be joinable.
      continue;
    }
    int end = 0;
    if (!l.NextChain(i, end)) break;
  }
}

TEST(TracePoints, JoinChainsMatchesTheWalkOverTheList) {
  // A fixed seed gives the same 300 lists on each run, so the round printed on a failure can be
  // found again.
  std::mt19937 random(46);
  for (int round = 0; round < 300; ++round) {
    PNTs l;
    const int chains = 1 + int(random() % 30);
    for (int c = 0; c < chains; ++c) {
      const int n = 1 + int(random() % 6);
      const int first = l.count;
      for (int k = 0; k < n; ++k) {
        // Points are written directly, since Add would merge some of them. The storage must then
        // be grown by hand: 30 chains of 6 points make 180, more than the initial 128.
        if (l.count == l.capacity) l.points.resize(l.capacity += jv::kTraceGrowth);
        l.points[l.count++] = {double(random() % 12), double(random() % 12), jv::kTraceVertex};
      }
      // The copied first point is still a vertex, so the chain end is marked after this. The small
      // 12 by 12 grid makes near ends, and with them joins, frequent.
      if (n > 2 && random() % 4 == 0) l.points[l.count - 1] = l.points[first];  // closed
      l.MarkChainEnd();
    }
    PNTs walked = l;
    WalkingJoin(walked);
    l.JoinChains();
    ASSERT_EQ(l.count, walked.count);
    // Exact equality is right here, because joining only moves points and changes their kinds and
    // never computes a coordinate.
    for (int i = 0; i < l.count; ++i) {
      ASSERT_EQ(l.points[i].x, walked.points[i].x) << round << " @" << i;
      ASSERT_EQ(l.points[i].y, walked.points[i].y) << round << " @" << i;
      ASSERT_EQ(l.points[i].kind, walked.points[i].kind) << round << " @" << i;
    }
  }
}

TEST(TraceToolkit, SignedAngle) {
  const double half = std::numbers::pi / 2;
  // Turning counter-clockwise from the first vector to the second is positive. Swapping the two
  // changes the sign.
  EXPECT_DOUBLE_EQ(jv::SignedAngle({1, 0}, {0, 1}), half);
  EXPECT_DOUBLE_EQ(jv::SignedAngle({0, 1}, {1, 0}), -half);
  EXPECT_EQ(jv::SignedAngle({2, 3}, {4, 6}), 0);
  EXPECT_EQ(jv::SignedAngle({0, 0}, {1, 0}), 0) << "a zero-length vector has no angle";
  EXPECT_EQ(jv::SignedAngle({1, 0}, {0, 0}), 0);
}

TEST(TraceToolkit, CircleThrough3) {
  // The odd starting values show whether a call wrote its outputs. The case of points on one line
  // must come first, as the later calls overwrite c and r.
  TraceVector c{7, 7};
  double r = 9;
  EXPECT_EQ(jv::CircleThrough3({0, 0}, {1, 1}, {2, 2}, c, r), -1);
  EXPECT_EQ(c.x, 7);
  EXPECT_EQ(c.y, 7);
  EXPECT_EQ(r, 9) << "nothing written";

  EXPECT_EQ(jv::CircleThrough3({0, 0}, {0, 0}, {2, 0}, c, r), 2);
  EXPECT_DOUBLE_EQ(c.x, 1);
  EXPECT_DOUBLE_EQ(c.y, 0);
  EXPECT_DOUBLE_EQ(r, 2);

  EXPECT_EQ(jv::CircleThrough3({3, 4}, {3, 4}, {3, 4}, c, r), 3);
  EXPECT_EQ(r, 0);

  EXPECT_EQ(jv::CircleThrough3({5, 0}, {0, 5}, {-5, 0}, c, r), 0);
  EXPECT_NEAR(c.x, 0, 1e-12);
  EXPECT_NEAR(c.y, 0, 1e-12);
  EXPECT_NEAR(r, 5, 1e-12);
}

TEST(TraceToolkit, CentreOnSide) {
  // R below half the chord: the chord's midpoint.
  TraceVector c = jv::CentreOnSide({0, 0}, {10, 0}, {5, 5}, 3);
  EXPECT_DOUBLE_EQ(c.x, 5);
  EXPECT_DOUBLE_EQ(c.y, 0);
  // Half the chord is 4, so the centre lies sqrt(25 - 16) = 3 from its midpoint (4, 0), on the
  // side of the third point. Moving that point below the chord gives -3.
  c = jv::CentreOnSide({0, 0}, {8, 0}, {4, 10}, 5);
  EXPECT_NEAR(c.x, 4, 1e-12);
  EXPECT_NEAR(c.y, 3, 1e-12);
  c = jv::CentreOnSide({0, 0}, {8, 0}, {4, -10}, 5);
  EXPECT_NEAR(c.y, -3, 1e-12);
}

TEST(TraceToolkit, DistancesAndRatios) {
  EXPECT_NEAR(jv::DistanceFromLine({10, 0}, {3, 4}), 4, 1e-12);
  EXPECT_NEAR(jv::TriangleArea({4, 0}, {0, 3}), 6, 1e-12);
  // A zero length gives the fixed large value 1e10 instead of a division by zero. Otherwise the
  // larger length is divided by the smaller, so the order of the arguments does not matter.
  EXPECT_EQ(jv::LengthRatio(0, 5), 1e10);
  EXPECT_EQ(jv::LengthRatio(2, 6), 3);
  EXPECT_EQ(jv::LengthRatio(6, 2), 3);
  TraceVector x;
  EXPECT_FALSE(jv::IntersectTraceLines({0, 0}, {1, 0}, {0, 1}, {2, 0}, x));
  // Each line is a point and a direction. The crossing (3, 0) lies five units behind the second
  // point, so the lines count as endless both ways.
  ASSERT_TRUE(jv::IntersectTraceLines({0, 0}, {1, 0}, {3, 5}, {0, 1}, x));
  EXPECT_DOUBLE_EQ(x.x, 3);
  EXPECT_DOUBLE_EQ(x.y, 0);
}

}  // namespace
