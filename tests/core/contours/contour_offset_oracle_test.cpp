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
// one loop is plainly there.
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
#include <map>
#include <memory>
#include <ostream>
#include <polyclipping/clipper.hpp>
#include <string>
#include <vector>

#include "core/contours/contour_buffer.h"
#include "core/contours/contour_fixtures.h"
#include "core/contours/contour_measures.h"
#include "core/contours/contour_offset.h"
#include "core/contours/contour_offset_commands.h"
#include "core/contours/random_outlines.h"
#include "core/model/user_note.h"

namespace jv::offset_oracle_test {
namespace {

using test::Pt;

// Clipper works on integers: a hundred-thousandth of a millimetre.
constexpr double kScale = 1e5;
// The polygons leave the curves by no more than this.
constexpr double kChordError = 2e-5;
constexpr double kGougeTol = 1e-5;
constexpr double kCoverTol = 1e-4;
// Parts of the oracle's region this small are slivers of its polygons.
constexpr double kSliverArea = 1e-3;
// A part left out at least this large is told.
constexpr double kTellArea = 0.5;

struct Outline {
  std::string name;
  std::vector<tgContour> entries;  // counter-clockwise
  uint64_t seed;
  bool lens = false;
};
void PrintTo(const Outline& o, std::ostream* os) { *os << o.name; }

std::vector<Outline> Outlines() {
  test::Random rng(0x6f7261636c653132ull);
  std::vector<Outline> out;
  const struct {
    const char* name;
    std::vector<test::Edge> (*make)(test::Random&);
    int count;
    bool lens;  // only outlines with neighbours crossing short of their point
  } kinds[] = {{"tips", test::Tips, 24, false}, {"lens", test::Tips, 12, true},      {"star", test::Star, 12, false},
               {"neck", test::Neck, 12, false}, {"notch", test::Notched, 12, false}, {"dent", test::Dented, 12, false}};
  for (const auto& kind : kinds) {
    for (int k = 0, tries = 0; k < kind.count && tries < 20000; ++tries) {
      std::vector<tgContour> c = test::Entries(kind.make(rng));
      c = test::Placed(c, rng.In(0, 2 * test::kPi), {rng.In(-50, 50), rng.In(-50, 50)});
      const std::vector<Pt> p = test::Polygon(c, 0.5);
      if (test::Winding(p, {1e4, 1e4}) != 0) continue;
      double twiceArea = 0;
      for (size_t i = 0; i < p.size(); ++i)
        twiceArea += p[i].x * p[(i + 1) % p.size()].y - p[(i + 1) % p.size()].x * p[i].y;
      const test::Crossings x = test::CrossingsOf(c);
      if (twiceArea <= 0 || x.others || x.lens != kind.lens) continue;
      out.push_back(
          {std::string(kind.name) + "_" + std::to_string(k), c, static_cast<uint64_t>(rng.Next() * 0x1p53), x.lens});
      ++k;
    }
  }
  return out;
}

// ---- the oracle --------------------------------------------------------------

ClipperLib::IntPoint Scaled(Pt p) {
  return {static_cast<ClipperLib::cInt>(std::llround(p.x * kScale)),
          static_cast<ClipperLib::cInt>(std::llround(p.y * kScale))};
}

// An entry as a polyline within kChordError of it.
ClipperLib::Path EntryPolyline(const tgContour& e) {
  int n = 1;
  if (e.IsArc())
    n = std::max(2, static_cast<int>(std::ceil(test::Sweep(e) / (2 * std::sqrt(2 * kChordError / e.R())))));
  ClipperLib::Path path;
  for (int k = 0; k <= n; ++k) path.push_back(Scaled(test::PointAlong(e, static_cast<double>(k) / n)));
  return path;
}

double PathArea(const ClipperLib::Path& p) { return std::abs(ClipperLib::Area(p)) / (kScale * kScale); }

// A part of the region at the distance: its outline and the area it holds.
struct Part {
  ClipperLib::Path outer;
  double area = 0;
};

// The parts of the region at the distance or more from every wall on the
// offset side: inside, what the outline holds less the band about the
// walls; outside, the holes the two leave, and the whole that they hold
// (first).
std::vector<Part> OracleParts(const std::vector<tgContour>& walls, bool inside, double d) {
  ClipperLib::Path outline;
  for (const tgContour& e : walls) {
    ClipperLib::Path p = EntryPolyline(e);
    outline.insert(outline.end(), p.begin(), p.end() - 1);
  }
  ClipperLib::ClipperOffset buffer;
  buffer.ArcTolerance = kChordError * kScale;
  for (const tgContour& e : walls) buffer.AddPath(EntryPolyline(e), ClipperLib::jtRound, ClipperLib::etOpenRound);
  ClipperLib::Paths band;
  buffer.Execute(band, d * kScale);
  ClipperLib::Clipper clip;
  clip.AddPath(outline, ClipperLib::ptSubject, true);
  clip.AddPaths(band, ClipperLib::ptClip, true);
  ClipperLib::PolyTree tree;
  // The outline holds what it runs round counter-clockwise: a lens of it
  // that turns the other way holds nothing.
  clip.Execute(inside ? ClipperLib::ctDifference : ClipperLib::ctUnion, tree,
               inside ? ClipperLib::pftPositive : ClipperLib::pftNegative, ClipperLib::pftNonZero);
  std::vector<Part> parts;
  for (ClipperLib::PolyNode* outer : tree.Childs) {
    if (inside) {
      Part part{outer->Contour, PathArea(outer->Contour)};
      for (ClipperLib::PolyNode* hole : outer->Childs) part.area -= PathArea(hole->Contour);
      parts.push_back(part);
    } else {
      parts.insert(parts.begin(), Part{outer->Contour, PathArea(outer->Contour)});
      for (ClipperLib::PolyNode* hole : outer->Childs) parts.push_back({hole->Contour, PathArea(hole->Contour)});
    }
  }
  std::erase_if(parts, [](const Part& p) { return p.area < kSliverArea; });
  return parts;
}

// ---- measures of a result ------------------------------------------------------

// The area the closed path holds, from the exact curves (Green's formula).
double HeldArea(const std::vector<tgContour>& path) {
  double twice = 0;
  for (const tgContour& e : path) {
    if (e.IsLine()) {
      twice += e.X1() * e.Y2() - e.X2() * e.Y1();
      continue;
    }
    const double a = e.StartAngle(), b = e.EndAngle(), r = e.R();
    const double ccw =
        r * e.CX() * (std::sin(b) - std::sin(a)) + r * r * (b - a) + r * e.CY() * (std::cos(a) - std::cos(b));
    twice += e.Kind == kContourCounterClockwise ? ccw : -ccw;
  }
  return std::abs(twice) / 2;
}

double PathLength(const std::vector<tgContour>& path) {
  double length = 0;
  for (const tgContour& e : path) length += test::Length(e);
  return length;
}

// Whether the path crosses itself: its pieces every 0.05 mm, neighbours
// apart, those of each cell of a grid tested against each other.
bool CrossesItself(const std::vector<tgContour>& path) {
  const std::vector<test::TaggedSegment> s = test::TaggedPolygon(path, 0.05);
  const size_t n = s.size();
  constexpr double kCell = 2;
  std::map<std::pair<long, long>, std::vector<size_t>> cells;
  for (size_t i = 0; i < n; ++i) {
    const long x0 = std::lround(std::floor(std::min(s[i].a.x, s[i].b.x) / kCell));
    const long x1 = std::lround(std::floor(std::max(s[i].a.x, s[i].b.x) / kCell));
    const long y0 = std::lround(std::floor(std::min(s[i].a.y, s[i].b.y) / kCell));
    const long y1 = std::lround(std::floor(std::max(s[i].a.y, s[i].b.y) / kCell));
    for (long x = x0; x <= x1; ++x)
      for (long y = y0; y <= y1; ++y) cells[{x, y}].push_back(i);
  }
  for (const auto& [cell, in] : cells)
    for (size_t a = 0; a < in.size(); ++a)
      for (size_t b = a + 1; b < in.size(); ++b) {
        const size_t i = std::min(in[a], in[b]), j = std::max(in[a], in[b]);
        if (j == i + 1 || (i == 0 && j == n - 1)) continue;
        if (test::SegmentsMeet(s[i].a, s[i].b, s[j].a, s[j].b)) return true;
      }
  return false;
}

// The part of the oracle that holds the path: the one about a point just
// beside it on the side it holds.
int PartHolding(const std::vector<Part>& parts, const std::vector<tgContour>& path, bool inside) {
  const tgContour& e = path[0];
  const Pt p = test::PointAlong(e, 0.5), t = test::Tangent(e, 0.5);
  const double side = inside ? 0.01 : -0.01;  // inside the path runs with its region on the left
  const Pt q{p.x - side * t.y, p.y + side * t.x};
  if (!inside) return 0;
  for (size_t k = 0; k < parts.size(); ++k)
    if (ClipperLib::PointInPolygon(Scaled(q), parts[k].outer) != 0) return static_cast<int>(k);
  return -1;
}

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

class OffsetOracle : public testing::TestWithParam<Outline> {};

TEST_P(OffsetOracle, KeepsTheDistanceAndHoldsWhatTheOracleHolds) {
  const Outline& o = GetParam();
  test::Random rng(o.seed);
  for (const bool inside : {true, false}) {
    std::vector<tgContour> contour = o.entries;
    if (!inside) {
      std::reverse(contour.begin(), contour.end());
      for (tgContour& e : contour) {
        auto b = std::make_unique<ContourBuffer>();
        test::FillEntries(*b, {e});
        ReverseContourBuffer(*b);
        e = b->Entries[0];
      }
    }
    const std::vector<Pt> polygon = test::Polygon(o.entries, 0.2);
    for (const double d : {0.7, 3.0, 5.0, 8.0}) {
      const std::vector<Part> parts = OracleParts(contour, inside, d);
      // The centres of a tool touching a wall from the side offset to.
      std::vector<Pt> centres = test::ReachableCentres(contour, d);
      std::erase_if(centres, [&](Pt c) { return (test::Winding(polygon, c) > 0) != inside; });
      for (const Road road : {Road::kRound, Road::kSharp, Road::kMilling}) {
        const size_t first = static_cast<size_t>(rng.Below(static_cast<int>(contour.size())));
        const double t = rng.In(0.05, 0.95);
        SCOPED_TRACE(std::string(inside ? "inside " : "outside ") + kRoadNames[static_cast<int>(road)] + " by " +
                     std::to_string(d) + " from entry " + std::to_string(first) + " at " + std::to_string(t));
        const Outcome r = OffsetByRoad(contour, road, d, first, t);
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
        EXPECT_FALSE(CrossesItself(r.path));
        const int held = PartHolding(parts, r.path, inside);
        ASSERT_GE(held, 0) << "the result lies in no part of the oracle";
        const double area = HeldArea(r.path), expected = parts[held].area;
        const double tol = 2e-4 * PathLength(r.path) + 0.01;
        if (road == Road::kSharp)
          EXPECT_TRUE(inside ? area <= expected + tol : area >= expected - tol) << area << " against " << expected;
        else
          EXPECT_NEAR(area, expected, tol);
        // A part left out is told, a large one always, a sliver never.
        double leftOut = 0;
        for (size_t k = 0; k < parts.size(); ++k)
          if (static_cast<int>(k) != held) leftOut = std::max(leftOut, parts[k].area);
        const bool told = HasNote(r.notes, kOffsetPartLeftOutText);
        if (leftOut >= kTellArea) EXPECT_TRUE(told) << "a part of " << leftOut << " mm2 left out untold";
        if (leftOut < kSliverArea) EXPECT_FALSE(told);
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

INSTANTIATE_TEST_SUITE_P(Offsets, OffsetOracle, testing::ValuesIn(Outlines()),
                         [](const auto& i) { return i.param.name; });

}  // namespace
}  // namespace jv::offset_oracle_test
