// The offset keeps its distance from the contour everywhere. Circles cut by
// a short flat (arcs of 351 to 359.97 degrees) are offset to both sides by
// several distances, by the roads the commands take. The fault this pins: an
// outward offset judged the corners of a short flat too small to round, and
// the joins of the grown circle with the moved flat then met at the flat's
// far end, dropping the flat and its corner arcs; the circle ran past the
// flat up to 0.02 mm nearer it than asked.
//
// Measured both ways on the exact curves: every point of the offset lies at
// the distance from the contour, and every point of the contour lies within
// the distance of the offset (inside, the flat's corners lie farther: a
// round tool does not reach into them).
#include "core/contours/contour_offset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/contours/contour_buffer.h"
#include "core/contours/contour_fixtures.h"
#include "core/contours/contour_measures.h"
#include "core/geometry/geometry_helpers.h"
#include "core/model/user_note.h"

namespace jv {
namespace {

using test::kPi;
using test::Pt;

constexpr double kRadius = 20;
constexpr double kCx = 3, kCy = -2;  // off the origin, so no axis helps
// How far from the distance an offset point may lie, and how far apart
// neighbouring entries may end: the offset is exact up to rounding.
constexpr double kDistanceTol = 1e-6;
// The measures sample the curves this densely, and every entry's ends.
constexpr double kSampleStep = 0.02;

// How the commands come to the offset: the offset commands close the
// contour around its first element and merge it back afterwards; the
// machining command splits the contour at the point nearest the approach
// (on the arc half a degree past the flat, or a tenth along the flat) and
// offsets it as it is.
enum class Road { kCloseArcFirst, kCloseFlatFirst, kSplitInArc, kSplitInFlat };

struct FlatCase {
  std::string name;
  double flat;  // chord length
  double turn;  // direction of the flat's middle from the centre, degrees
  Road road;
};
void PrintTo(const FlatCase& c, std::ostream* os) { *os << c.name; }

tgContour Normalised(tgContour arc) {
  NormalizeArcAngles(arc.StartAngle(), arc.EndAngle());
  return arc;
}

// The circle cut by the flat, travelled with the given side on its left:
// clockwise for the outside, counter-clockwise for the inside. The flat runs
// between P+ (at turn + h) and P- (at turn - h).
struct FlatCircle {
  double flat, turn;  // turn in radians
  double Half() const { return std::asin(flat / 2 / kRadius); }
  Pt At(double a) const { return {kCx + kRadius * std::cos(a), kCy + kRadius * std::sin(a)}; }
  Pt Plus() const { return At(turn + Half()); }
  Pt Minus() const { return At(turn - Half()); }

  tgContour Arc(bool outside, double from, double to) const {
    return Normalised(test::Arc(outside ? kContourClockwise : kContourCounterClockwise, kCx, kCy, kRadius, from, to));
  }
  tgContour Flat(bool outside) const {
    const Pt a = outside ? Plus() : Minus(), b = outside ? Minus() : Plus();
    return test::Line(a.x, a.y, b.x, b.y);
  }
  // The arc and the flat in the order of travel, the arc first.
  std::vector<tgContour> Contour(bool outside) const {
    return {Arc(outside, turn + Half(), turn + 2 * kPi - Half()), Flat(outside)};
  }
  // Split half a degree past P+ on the arc: the contour starts and ends there.
  std::vector<tgContour> SplitInArc(bool outside) const {
    const double a = turn + Half(), b = turn + 2 * kPi - Half(), t = a + kPi / 360;
    if (outside) return {Arc(true, a, t), Flat(true), Arc(true, t, b)};
    return {Arc(false, t, b), Flat(false), Arc(false, a, t)};
  }
  // Split on the flat a tenth of its length from P+.
  std::vector<tgContour> SplitInFlat(bool outside) const {
    const Pt p = Plus(), m = Minus(), f{p.x + (m.x - p.x) / 10, p.y + (m.y - p.y) / 10};
    const tgContour arc = Contour(outside)[0];
    if (outside) return {test::Line(f.x, f.y, m.x, m.y), arc, test::Line(p.x, p.y, f.x, f.y)};
    return {test::Line(f.x, f.y, p.x, p.y), arc, test::Line(m.x, m.y, f.x, f.y)};
  }
};

// The offset by the case's road; false when a step failed.
bool OffsetByRoad(const FlatCircle& c, Road road, bool outside, double d, std::vector<tgContour>& out,
                  UserNotes& notes) {
  auto b = std::make_unique<ContourBuffer>();
  std::vector<tgContour> input = c.Contour(outside);
  if (road == Road::kCloseFlatFirst) std::swap(input[0], input[1]);
  if (road == Road::kSplitInArc) input = c.SplitInArc(outside);
  if (road == Road::kSplitInFlat) input = c.SplitInFlat(outside);
  test::FillEntries(*b, input);
  const bool close = road == Road::kCloseArcFirst || road == Road::kCloseFlatFirst;
  if (close && (!CloseContourForOffset(*b, notes) || !ContourHasNoCrossing(*b))) return false;
  if (!OffsetContour(*b, d, notes)) return false;
  if (close && !MergeContourAfterOffset(*b, notes)) return false;
  out.assign(b->Entries.begin(), b->Entries.begin() + b->ContourCount);
  return true;
}

class FlatCircleOffset : public testing::TestWithParam<FlatCase> {};

TEST_P(FlatCircleOffset, KeepsTheDistanceEverywhere) {
  const FlatCase& p = GetParam();
  const FlatCircle c{p.flat, p.turn * kPi / 180};
  const double h = c.Half();
  for (const bool outside : {true, false}) {
    const std::vector<tgContour> original = c.Contour(outside);
    const std::vector<Pt> originalSamples = test::Samples(original, kSampleStep);
    for (const double d : {0.01, 1.0, 5.0, 12.5}) {
      SCOPED_TRACE(std::string(outside ? "outside" : "inside") + " by " + std::to_string(d));
      // The flat, moved by d, and the circle grown or shrunk by d; outside,
      // the two corners are rounded about the flat's ends. Inside, a moved
      // flat whose half is shorter than the intersections tell from a touch
      // (a chord of 0.014) is met by the circle at its middle and left out:
      // the circle then passes it by the flat's sagitta, 0.0000006 for the
      // flat of 0.01.
      const double lineLength =
          outside ? p.flat
                  : 2 * std::sqrt(std::pow(kRadius - d, 2) - std::pow(kRadius * std::cos(h) - d, 2));
      const bool lineResolved = lineLength / 2 > 1.01 * std::sqrt(kGeomEps);
      std::vector<tgContour> offset;
      UserNotes notes;
      if (!OffsetByRoad(c, p.road, outside, d, offset, notes)) {
        // Where the flat was split, nothing is left of it: the offset says so.
        ASSERT_FALSE(lineResolved);
        ASSERT_NE(p.road, Road::kCloseArcFirst);
        ASSERT_NE(p.road, Road::kSplitInArc);
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_EQ(notes[0].text, kOffsetFailedText);
        continue;
      }
      EXPECT_TRUE(notes.empty());
      EXPECT_LE(test::WidestGap(offset), kDistanceTol);

      int lines = 0, corners = 0;
      double linesLength = 0;
      for (const tgContour& e : offset) {
        if (e.IsLine()) {
          ++lines;
          linesLength += test::Length(e);
          continue;
        }
        EXPECT_EQ(e.Kind, outside ? kContourClockwise : kContourCounterClockwise);
        if (std::hypot(e.CX() - kCx, e.CY() - kCy) < kDistanceTol) {
          EXPECT_NEAR(e.R(), outside ? kRadius + d : kRadius - d, kDistanceTol);
        } else {
          ++corners;
          EXPECT_NEAR(e.R(), d, kDistanceTol);
          const Pt v1 = c.Plus(), v2 = c.Minus();
          EXPECT_NEAR(std::min(std::hypot(e.CX() - v1.x, e.CY() - v1.y), std::hypot(e.CX() - v2.x, e.CY() - v2.y)),
                      0, kDistanceTol);
        }
      }
      // Split on the flat, the flat comes in two pieces, or in one where the
      // corner was cut back past the split.
      const int flatPieces = p.road == Road::kSplitInFlat ? 2 : 1;
      if (lineResolved) {
        EXPECT_GE(lines, 1);
        EXPECT_NEAR(linesLength, lineLength, kDistanceTol);
      }
      EXPECT_LE(lines, flatPieces);
      EXPECT_EQ(corners, outside ? 2 : 0);

      double nearest = 1e300, farthest = 0;
      for (const Pt& q : test::Samples(offset, kSampleStep)) {
        const double r = test::DistanceToContour(original, q);
        nearest = std::min(nearest, r), farthest = std::max(farthest, r);
      }
      EXPECT_NEAR(nearest, d, kDistanceTol);
      EXPECT_NEAR(farthest, d, kDistanceTol);
      // Inside, the flat's corners lie as far from the offset as from the
      // offset's sharp corner there: the moved flat meets the shrunk circle.
      double reach = d;
      if (!outside) {
        const double along = kRadius * std::cos(h) - d;  // the moved flat, from the centre
        const double across = std::sqrt(std::pow(kRadius - d, 2) - along * along);
        reach = std::hypot(kRadius * std::cos(h) - along, kRadius * std::sin(h) - across);
      }
      double widest = 0;
      for (const Pt& q : originalSamples) widest = std::max(widest, test::DistanceToContour(offset, q));
      EXPECT_LE(widest, reach + kDistanceTol);
    }
  }
}

std::string Decimal(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  std::string s = text;
  std::replace(s.begin(), s.end(), '.', '_');
  return s;
}

std::vector<FlatCase> FlatCases() {
  struct Flat {
    std::string name;
    double length;
  };
  std::vector<Flat> flats;
  // flats of 0.01 to 3 mm; 0.28 is the flat of 0.4 degrees, 1.74 the one
  // the fault was found with
  for (double f : {0.01, 0.03, 0.07, 0.15, 0.28, 0.3, 1.0, 1.74, 3.0}) flats.push_back({"flat_" + Decimal(f), f});
  // arcs of 355 to 359.9 degrees closed by their chord
  for (double sweep : {355.0, 357.5, 359.0, 359.9})
    flats.push_back({"arc_" + Decimal(sweep), 2 * kRadius * std::sin((360 - sweep) / 2 * kPi / 180)});
  const std::pair<Road, const char*> roads[] = {
      {Road::kCloseArcFirst, "closed_at_arc"},
      {Road::kCloseFlatFirst, "closed_at_flat"},
      {Road::kSplitInArc, "split_in_arc"},
      {Road::kSplitInFlat, "split_in_flat"}};
  std::vector<FlatCase> cases;
  for (const Flat& f : flats)
    for (double turn : {0.0, 90.0, 217.0})
      for (const auto& [road, roadName] : roads)
        cases.push_back({f.name + "_at_" + Decimal(turn) + "_" + roadName, f.length, turn, road});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Offsets, FlatCircleOffset, testing::ValuesIn(FlatCases()),
                         [](const auto& i) { return i.param.name; });

}  // namespace
}  // namespace jv
