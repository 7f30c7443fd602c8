// The offset of contours of lines and arcs never comes nearer the contour
// than the distance asked, and passes wherever a round tool touching the wall
// can. A fixed-seed table of random outlines (stars with arcs of 150 to 200
// degrees, narrow necks between two lobes, slots and V notches cut into an
// edge) is offset to both sides by distances from 0.004 (a pass back after
// the first) to 10, by the roads the commands take. The faults this pins:
// the loop cutting judged the loops by crossings alone. It removed
// everything between a crossing pair though an element between still
// limited the path, tested one crossing point per pair, and never saw the
// parallel sides of a neck pass each other; the old offset cut into the
// wall by up to the whole distance, and refused offsets a tool fits.
//
// Measured on the curves: the least distance of the offset path to the
// contour (sampled and refined about the nearest sample), the side it lies
// on, that it stays one chain, and how far it passes from the centres of a
// round tool touching the wall; a part left out beyond a neck is told.
#include "core/contours/contour_offset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/contours/contour_buffer.h"
#include "core/contours/contour_fixtures.h"
#include "core/contours/contour_measures.h"
#include "core/contours/random_outlines.h"
#include "core/geometry/geometry_helpers.h"
#include "core/model/user_note.h"

namespace jv::random_outline_test {
namespace {

using test::Edge;
using test::Entries;
using test::kPi;
using test::Neck;
using test::Notched;
using test::Placed;
using test::Polygon;
using test::Pt;
using test::Rad;
using test::Random;
using test::ReachableCentres;
using test::Simple;
using test::SplitAt;
using test::Star;
using test::Winding;

// How much nearer than the distance an offset point may come: the offset is
// exact up to rounding, far below the last decimal of a program.
constexpr double kGougeTol = 1e-5;
// The offset path is sampled this densely, then refined about its nearest
// samples.
constexpr double kSampleStep = 0.1;

struct Outline {
  std::string name;
  std::vector<tgContour> entries;  // counter-clockwise
  uint64_t seed;                   // of the approach points and the splits
};
void PrintTo(const Outline& o, std::ostream* os) { *os << o.name; }

std::vector<Outline> RandomOutlines() {
  Random rng(0x6f75676531313200ull);
  std::vector<Outline> out;
  const struct {
    const char* name;
    std::vector<Edge> (*make)(Random&);
    int count;
  } kinds[] = {{"star", Star, 60}, {"neck", Neck, 30}, {"notch", Notched, 30}};
  for (const auto& kind : kinds) {
    for (int k = 0; k < kind.count;) {
      std::vector<tgContour> c = Entries(kind.make(rng));
      c = PlacedAtRandom(std::move(c), rng);
      if (!Simple(c)) continue;
      out.push_back({std::string(kind.name) + "_" + std::to_string(k), c, static_cast<uint64_t>(rng.Next() * 0x1p53)});
      ++k;
    }
  }
  return out;
}

// ---- the roads of the commands ---------------------------------------------

// Closed around its first element and merged back (the offset commands),
// split at a point on one element (the closed-contour machining command),
// or opened there by leaving out the piece before the point (an open
// contour of nearly the whole outline: the offsets of its two ends meet).
enum class Road { kClosed, kSplit, kOpen };

struct Outcome {
  bool done = false;
  UserNotes notes;
  std::vector<tgContour> path;
};

Outcome OffsetByRoad(const std::vector<tgContour>& contour, Road road, double d, size_t first, double t) {
  auto b = std::make_unique<ContourBuffer>();
  Outcome o;
  if (road == Road::kClosed) {
    std::vector<tgContour> c(contour.begin() + first, contour.end());
    c.insert(c.end(), contour.begin(), contour.begin() + first);
    test::FillEntries(*b, c);
    o.done = CloseContourForOffset(*b, o.notes) && ContourHasNoCrossing(*b) && OffsetContour(*b, d, o.notes) &&
             MergeContourAfterOffset(*b, o.notes);
  } else {
    std::vector<tgContour> split = SplitAt(contour, first, t);
    if (road == Road::kOpen) split.pop_back();
    test::FillEntries(*b, split);
    o.done = OffsetContour(*b, d, o.notes);
  }
  if (o.done) o.path.assign(b->Entries.begin(), b->Entries.begin() + b->ContourCount);
  return o;
}

// ---- measures --------------------------------------------------------------

bool HasNote(const UserNotes& notes, const char* text) {
  return std::any_of(notes.begin(), notes.end(), [&](const UserNote& n) { return n.text == text; });
}

// How far a reachable centre may lie from the path: the path is exact up to
// the entries shorter than the coincidence tolerance it leaves out.
constexpr double kCoverTol = 1e-4;

class RandomOutlineOffset : public testing::TestWithParam<Outline> {};

TEST_P(RandomOutlineOffset, KeepsTheDistanceAndReachesWhatATouchingToolReaches) {
  const Outline& o = GetParam();
  Random rng(o.seed);
  for (const bool inside : {true, false}) {
    std::vector<tgContour> contour = o.entries;
    if (!inside) {
      auto b = std::make_unique<ContourBuffer>();
      test::FillEntries(*b, contour);
      ReverseContourBuffer(*b);
      contour.assign(b->Entries.begin(), b->Entries.begin() + b->ContourCount);
    }
    const std::vector<Pt> polygon = Polygon(o.entries, 0.2);
    for (const double d : {0.004, 0.7, 2.5, 5.0, 7.3, 10.0}) {
      const std::vector<Pt> centres = ReachableCentres(contour, d);
      for (const Road road : {Road::kClosed, Road::kSplit, Road::kOpen}) {
        const size_t first = static_cast<size_t>(rng.Below(static_cast<int>(contour.size())));
        const double t = rng.In(0.05, 0.95);
        const char* roadName[] = {" closed", " split", " open"};
        SCOPED_TRACE(std::string(inside ? "inside" : "outside") + roadName[static_cast<int>(road)] + " by " +
                     std::to_string(d) + " from entry " + std::to_string(first) + " at " + std::to_string(t));
        const Outcome r = OffsetByRoad(contour, road, d, first, t);
        if (road == Road::kOpen) {
          // The walls are the open contour; its offset is one chain.
          std::vector<tgContour> walls = SplitAt(contour, first, t);
          walls.pop_back();
          if (!r.done) {
            EXPECT_TRUE(HasNote(r.notes, kOffsetTooNarrowText));
            continue;
          }
          EXPECT_GE(test::NearestDistance(r.path, walls, kSampleStep), d - kGougeTol);
          EXPECT_LE(test::WidestGap(r.path, false), kOffsetEps);
          continue;
        }
        if (!r.done) {
          // Refused only where no round tool fits, and said so.
          EXPECT_TRUE(centres.empty());
          EXPECT_TRUE(HasNote(r.notes, kOffsetTooNarrowText));
          continue;
        }
        EXPECT_GE(test::NearestDistance(r.path, contour, kSampleStep), d - kGougeTol);
        EXPECT_LE(test::WidestGap(r.path), kOffsetEps);
        EXPECT_EQ(Winding(polygon, test::PointAlong(r.path[0], 0.5)) != 0, inside);
        double farthest = 0;
        for (const Pt& c : centres) farthest = std::max(farthest, test::DistanceToContour(r.path, c));
        // A part beyond a neck the tool cannot pass is left out, and only
        // then, with a note.
        if (HasNote(r.notes, kOffsetPartLeftOutText)) {
          EXPECT_GT(farthest, kCoverTol);
          EXPECT_EQ(r.notes.size(), 1u);
        } else {
          EXPECT_LE(farthest, kCoverTol);
          EXPECT_TRUE(r.notes.empty());
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Offsets, RandomOutlineOffset, testing::ValuesIn(RandomOutlines()),
                         [](const auto& i) { return i.param.name; });

}  // namespace
}  // namespace jv::random_outline_test
