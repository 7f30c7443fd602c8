// Where the tool enters the path cut around a closed contour: the path of
// the outside of a dumbbell with a neck 9 wide (lobes of radius 12 and 8
// about (-18, 0) and (18, 0), tool 10), as the offset may leave it, started
// beside the pick on the neck's top line or, where the offset cut that
// piece away, somewhere else. From (0, 18.5) a straight approach to the
// neck's line keeps 5 from every wall.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <numbers>
#include <ostream>
#include <vector>

#include "cam/commands/approach_entry.h"
#include "core/contours/contour_buffer.h"
#include "core/contours/entry_geometry.h"
#include "stage_output_double.h"

namespace {

constexpr double kDeg = std::numbers::pi / 180;

jv::tgContour ArcEntry(double cx, double cy, double r, double a1, double a2) {
  jv::tgContour e;
  e.Kind = jv::kContourCounterClockwise;
  e.CX() = cx, e.CY() = cy, e.R() = r, e.StartAngle() = a1, e.EndAngle() = a2;
  return e;
}

// The dumbbell as drawn.
std::vector<jv::tgContour> Walls() {
  const double left = std::asin(4.5 / 12), right = std::asin(4.5 / 8);
  const double xl = -18 + 12 * std::cos(left), xr = 18 - 8 * std::cos(right);
  return {stage_test::LineEntry(xl, -4.5, xr, -4.5), ArcEntry(18, 0, 8, -(std::numbers::pi - right), std::numbers::pi - right),
          stage_test::LineEntry(xr, 4.5, xl, 4.5), ArcEntry(-18, 0, 12, left, 2 * std::numbers::pi - left)};
}

// Its outside at 5, counter-clockwise from the start of the neck's bottom
// line: the lobes at 17 and 13, the neck's lines at 9.5.
const double kLeftX = -18 + std::sqrt(17 * 17 - 9.5 * 9.5), kRightX = 18 - std::sqrt(13 * 13 - 9.5 * 9.5);
jv::ContourBuffer OutsidePath() {
  const double left = std::atan2(9.5, kLeftX + 18), right = std::atan2(9.5, kRightX - 18);
  jv::ContourBuffer b;
  b[0] = stage_test::LineEntry(kLeftX, -9.5, kRightX, -9.5);
  b[1] = ArcEntry(18, 0, 13, -right, right);
  b[2] = stage_test::LineEntry(kRightX, 9.5, kLeftX, 9.5);
  b[3] = ArcEntry(-18, 0, 17, left, 2 * std::numbers::pi - left);
  b.ContourCount = 4;
  return b;
}

double PathLength(const jv::ContourBuffer& b) {
  double length = 0;
  for (int i = 0; i < b.ContourCount; ++i) length += jv::EntryLength(b[i]);
  return length;
}

jv::CamPoint StartOf(const jv::ContourBuffer& b) {
  jv::CamPoint s;
  jv::ContourStartPoint(b, s.x, s.y);
  return s;
}

// Every entry starts where the one before ends, the first where the last
// ends.
bool Closed(const jv::ContourBuffer& b) {
  for (int i = 0; i < b.ContourCount; ++i) {
    double ex, ey, sx, sy;
    jv::EntryEnd(b[i], ex, ey);
    jv::EntryStart(b[(i + 1) % b.ContourCount], sx, sy);
    if (std::hypot(ex - sx, ey - sy) > 1e-9) return false;
  }
  return true;
}

struct EntryCase {
  const char* name;
  int startEntry;          // the path turned to start with this entry's start
  jv::CamPoint picked;     // where the pick's foot lies on the walls
  jv::CamPoint p;          // the approach point
  jv::ApproachKind kind;
  bool enters;
  jv::CamPoint start;      // where the path starts then
};
void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }

const EntryCase kEntries[] = {
    // the path still starts beside the pick on the neck's top line
    {"BesideThePick", 2, {kRightX, 4.5}, {kRightX, 18.5}, jv::ApproachKind::LineIn, true, {kRightX, 9.5}},
    // the path starts at the bottom, away from the pick (where the offset
    // cut the piece beside it away, it starts where the loop kept begins):
    // the approach goes to the path's point nearest the pick
    {"PickedPieceCutAway", 0, {0, 4.5}, {0, 18.5}, jv::ApproachKind::LineIn, true, {0, 9.5}},
    {"PickedPieceCutAwayArcsInAndOut", 0, {0, 4.5}, {0, 18.5}, jv::ApproachKind::ArcInOut, true, {0, 9.5}},
    // beside the pick, but past the right lobe: the way there cuts into it
    // and the start stays for the refusal
    {"BesideThePickPastTheLobe", 2, {kRightX, 4.5}, {25, 14}, jv::ApproachKind::LineIn, false, {kRightX, 9.5}},
    // from between the neck's wall and the path no approach keeps clear
    {"FromInsideTheClearance", 0, {0, 4.5}, {0, 7}, jv::ApproachKind::LineIn, false, {kLeftX, -9.5}},
};

class ApproachEntryTest : public testing::TestWithParam<EntryCase> {};

TEST_P(ApproachEntryTest, StartsThePathWhereTheApproachClearsTheWalls) {
  const EntryCase& c = GetParam();
  jv::ContourBuffer path = OutsidePath();
  std::rotate(path.Entries.begin(), path.Entries.begin() + c.startEntry, path.Entries.begin() + path.ContourCount);
  const double length = PathLength(path);
  const std::vector<jv::tgContour> walls = Walls();
  const jv::ApproachWay way{c.kind, true, c.p, walls, 5};
  EXPECT_EQ(jv::EnterPathFrom(path, c.picked, 5, way), c.enters);
  const jv::CamPoint s = StartOf(path);
  EXPECT_NEAR(s.x, c.start.x, 1e-6);
  EXPECT_NEAR(s.y, c.start.y, 1e-6);
  EXPECT_TRUE(Closed(path));
  EXPECT_NEAR(PathLength(path), length, 1e-9);
  EXPECT_EQ(jv::ApproachClears(way, s), c.enters);
}

INSTANTIATE_TEST_SUITE_P(Dumbbell, ApproachEntryTest, testing::ValuesIn(kEntries),
                         [](const auto& info) { return std::string(info.param.name); });

// The nearest place on lines and arcs, and the path started there: cut in
// the middle of an entry (one more entry), or at an entry's end (none).
TEST(ApproachEntry, PathStartsAgainAtItsNearestPlace) {
  jv::ContourBuffer path = OutsidePath();
  const jv::PathPlace onArc = jv::NearestPathPlace(path, {40, 0});
  EXPECT_EQ(onArc.entry, 1);
  EXPECT_NEAR(onArc.point.x, 31, 1e-9);
  EXPECT_NEAR(onArc.point.y, 0, 1e-9);
  ASSERT_TRUE(jv::RestartPathAt(path, onArc));
  EXPECT_EQ(path.ContourCount, 5);
  EXPECT_NEAR(StartOf(path).x, 31, 1e-9);
  EXPECT_TRUE(Closed(path));

  // The square (0, 0)-(10, 10) seen from past its corner (10, 0).
  jv::ContourBuffer square;
  const double corners[][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  for (int i = 0; i < 4; ++i)
    square[i] = stage_test::LineEntry(corners[i][0], corners[i][1], corners[(i + 1) % 4][0], corners[(i + 1) % 4][1]);
  square.ContourCount = 4;
  const jv::PathPlace atEnd = jv::NearestPathPlace(square, {15, -5});
  EXPECT_EQ(atEnd.entry, 0);
  EXPECT_NEAR(atEnd.share, 1, 1e-9);
  ASSERT_TRUE(jv::RestartPathAt(square, atEnd));
  EXPECT_EQ(square.ContourCount, 4);
  EXPECT_NEAR(StartOf(square).x, 10, 1e-9);
  EXPECT_NEAR(StartOf(square).y, 0, 1e-9);
  EXPECT_TRUE(Closed(square));
}

// A path that fills the buffer has no room for the cut piece: it stays as
// it is.
TEST(ApproachEntry, FullPathIsNotCut) {
  jv::ContourBuffer path;
  const int n = jv::kContourCapacity;
  for (int i = 0; i < n; ++i) path[i] = ArcEntry(0, 0, 13, 2 * std::numbers::pi * i / n, 2 * std::numbers::pi * (i + 1) / n);
  path.ContourCount = n;
  const jv::PathPlace place = jv::NearestPathPlace(path, {30 * std::cos(90.05 * kDeg), 30 * std::sin(90.05 * kDeg)});
  ASSERT_GT(place.share, 0.01);
  ASSERT_LT(place.share, 0.99);
  EXPECT_FALSE(jv::RestartPathAt(path, place));
  EXPECT_EQ(path.ContourCount, n);
  EXPECT_NEAR(StartOf(path).x, 13, 1e-9);
}

}  // namespace
