// The offset copies of the two commands (round corners 8130, sharp corners
// 8140) and the milling offset (cut at the approach, as the contour milling
// command makes it) of random outlines, inside and outside, judged against
// an offset made here another way: the region at the distance or more from
// every wall, as Clipper makes it from dense polygons (the outline, minus
// or plus the union of a round buffer about every wall). Stars with sharp
// tips, among them tips whose sides cross once more just short of the
// point they meet at, necks, slots, notches and V dents.
//
// The faults this pins: the sharp-corner copy kept the loops of the raw
// offset (it ran through necks a millimetre from both walls and lost most
// of a lobe, without a word), and the offset stopped with "failed" on tips
// and notches whose sides cross short of their point, where an offset of
// one loop is plainly there; and the commands offset outlines whose
// neighbours cross steeply, which cross themselves, without a word.
//
// Each result: never nearer a wall than the distance, never across itself;
// its area that of the oracle's part it lies in (round corners), or no less
// outside and no more inside (sharp ones); every centre of a round tool
// touching a wall of that part on it; a part left out told, and only then;
// refused only where the oracle has nothing or an arc would vanish, and
// then with the cause.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/contours/contour_buffer.h"
#include "core/contours/contour_fixtures.h"
#include "core/contours/contour_measures.h"
#include "core/contours/contour_offset.h"
#include "core/contours/contour_offset_commands.h"
#include "core/contours/offset_oracle.h"
#include "core/contours/random_outlines.h"
#include "core/model/user_note.h"

namespace jv::offset_oracle_test {
namespace {

using test::Pt;

constexpr double kGougeTol = 1e-5;
constexpr double kCoverTol = 1e-4;
// A part left out at least this large is told.
constexpr double kTellArea = 0.5;

bool HasNote(const UserNotes& notes, const char* text) {
  return std::any_of(notes.begin(), notes.end(), [&](const UserNote& n) { return n.text == text; });
}

// ---- the roads ---------------------------------------------------------------

enum class Road { kRound, kSharp, kMilling };
constexpr const char* kRoadNames[] = {"8130", "8140", "milling"};

struct Outcome {
  bool done = false;
  OffsetCopyEnd end = OffsetCopyEnd::kFailed;
  UserNotes notes;
  std::vector<tgContour> path;
};

Outcome OffsetByRoad(const std::vector<tgContour>& contour, Road road, double d, size_t first, double t) {
  auto b = std::make_unique<ContourBuffer>();
  Outcome o;
  if (road == Road::kMilling) {
    test::FillEntries(*b, test::SplitAt(contour, first, t));
    o.done = OffsetContour(*b, d, o.notes);
  } else {
    std::vector<tgContour> c(contour.begin() + first, contour.end());
    c.insert(c.end(), contour.begin(), contour.begin() + first);
    test::FillEntries(*b, c);
    o.end = MakeOffsetCopy(*b, true, d, road == Road::kSharp ? OffsetCorners::kSharp : OffsetCorners::kRound, o.notes);
    o.done = o.end == OffsetCopyEnd::kDone;
  }
  if (o.done) o.path.assign(b->Entries.begin(), b->Entries.begin() + b->ContourCount);
  return o;
}

bool ArcVanishes(const std::vector<tgContour>& contour, double d) {
  return std::any_of(contour.begin(), contour.end(), [&](const tgContour& e) {
    return e.Kind == kContourCounterClockwise && e.R() - d < kCornerMinRadius;
  });
}

class OffsetOracle : public testing::TestWithParam<test::OracleOutline> {};

TEST_P(OffsetOracle, KeepsTheDistanceAndHoldsWhatTheOracleHolds) {
  const test::OracleOutline& o = GetParam();
  test::Random rng(o.seed);
  for (const bool inside : {true, false}) {
    const std::vector<tgContour> contour = inside ? o.entries : test::Backwards(o.entries);
    const std::vector<Pt> polygon = test::Polygon(o.entries, 0.2);
    for (const double d : o.distances) {
      const std::vector<test::Part> parts = test::OracleParts(contour, inside, d);
      // The centres of a tool touching a wall from the side offset to.
      std::vector<Pt> centres = test::ReachableCentres(contour, d);
      std::erase_if(centres, [&](Pt c) { return (test::Winding(polygon, c) > 0) != inside; });
      for (const Road road : {Road::kRound, Road::kSharp, Road::kMilling}) {
        const size_t first = static_cast<size_t>(rng.Below(static_cast<int>(contour.size())));
        const double t = rng.In(0.05, 0.95);
        SCOPED_TRACE(std::string(inside ? "inside " : "outside ") + kRoadNames[static_cast<int>(road)] + " by " +
                     std::to_string(d) + " from entry " + std::to_string(first) + " at " + std::to_string(t));
        const Outcome r = OffsetByRoad(contour, road, d, first, t);
        // Neighbours that cross steeply make an outline that crosses
        // itself: the commands refuse it (the milling's own offset, which
        // does not ask, still keeps the distance).
        if (road != Road::kMilling && o.crosses) {
          EXPECT_EQ(r.end, OffsetCopyEnd::kCrossing);
          continue;
        }
        if (!r.done) {
          if (road == Road::kSharp && ArcVanishes(contour, d)) {
            EXPECT_EQ(r.end, OffsetCopyEnd::kArcVanishes);
            continue;
          }
          // Refused only where nothing is at the distance, and said so.
          EXPECT_TRUE(parts.empty()) << parts.size() << " parts, the first of " << parts[0].area << " mm2";
          EXPECT_TRUE(HasNote(r.notes, kOffsetTooNarrowText));
          continue;
        }
        ASSERT_FALSE(r.path.empty());
        EXPECT_GE(test::NearestDistance(r.path, contour, 0.1), d - kGougeTol);
        EXPECT_LE(test::WidestGap(r.path), kOffsetEps);
        EXPECT_FALSE(test::CrossesItself(r.path));
        const int held = test::PartHolding(parts, r.path, inside);
        ASSERT_GE(held, 0) << "the result lies in no part of the oracle";
        const double area = test::LoopArea(r.path), expected = parts[held].area;
        const double tol = 3e-4 * test::PathLength(r.path) + 0.01;
        if (road == Road::kSharp)
          EXPECT_TRUE(inside ? area <= expected + tol : area >= expected - tol) << area << " against " << expected;
        else
          EXPECT_NEAR(area, expected, tol);
        // A part left out is told, a large one always, a sliver never.
        double leftOut = 0;
        for (size_t k = 0; k < parts.size(); ++k)
          if (static_cast<int>(k) != held) leftOut = std::max(leftOut, parts[k].area);
        const bool told = HasNote(r.notes, kOffsetPartLeftOutText);
        if (leftOut >= kTellArea) {
          EXPECT_TRUE(told) << "a part of " << leftOut << " mm2 left out untold";
        }
        if (leftOut < test::kSliverArea) {
          EXPECT_FALSE(told);
        }
        // Every centre of a tool touching a wall of the part held lies on
        // the result; beyond a neck it lies well away.
        for (const Pt& c : centres) {
          const double off = test::DistanceToContour(r.path, c);
          if (off > kCoverTol && !(told && off > 0.01)) {
            ADD_FAILURE() << "a touching tool's centre " << c.x << "," << c.y << " lies " << off << " off";
            break;
          }
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, OffsetOracle, testing::ValuesIn(test::CaseOutlines()),
                         [](const auto& i) { return i.param.name; });
INSTANTIATE_TEST_SUITE_P(Offsets, OffsetOracle, testing::ValuesIn(test::OracleOutlines()),
                         [](const auto& i) { return i.param.name; });

}  // namespace
}  // namespace jv::offset_oracle_test
