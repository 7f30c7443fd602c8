// The chamfer candidates and the fillet's corner, far and tangent points.
#include "commands/edit/chamfer_fillet_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

namespace {

using jv::ChamferCandidates;
using jv::CircleGeom;
using jv::DPoint;
using jv::LineEnds;

constexpr double kTol = 1e-9;

#define EXPECT_PT(p, px, py)          \
  do {                                \
    EXPECT_NEAR((p).x, (px), kTol);   \
    EXPECT_NEAR((p).y, (py), kTol);   \
  } while (0)

TEST(ChamferCandidates, TwoLinesPairTheirPointsInOrder) {
  ChamferCandidates list;
  jv::ChamferCandidatesLineLine({0, 0, 20, 0}, {0, 0, 0, 20}, 5, list);
  ASSERT_EQ(list.count, 4);
  const double expected[4][4] = {{-5, 0, 0, -5}, {-5, 0, 0, 5}, {5, 0, 0, -5}, {5, 0, 0, 5}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_PT(list.items[i].a, expected[i][0], expected[i][1]);
    EXPECT_PT(list.items[i].b, expected[i][2], expected[i][3]);
  }
}

// Touching elements give two candidates, each with both points on the
// same side of the corner, whichever way the line runs.
struct Touching {
  std::string name;
  bool circleFirst;
  LineEnds line;
};

class ChamferTouching : public testing::TestWithParam<Touching> {};

TEST_P(ChamferTouching, PairsPointsOnOneSide) {
  const Touching& t = GetParam();
  const CircleGeom circle{0, 5, 5};
  ChamferCandidates list;
  if (t.circleFirst)
    jv::ChamferCandidatesCircleLine(circle, t.line, 2, list);
  else
    jv::ChamferCandidatesLineCircle(t.line, circle, 2, list);
  ASSERT_EQ(list.count, 2);
  for (int i = 0; i < 2; ++i) {
    const DPoint onLine = t.circleFirst ? list.items[i].b : list.items[i].a;
    const DPoint onCircle = t.circleFirst ? list.items[i].a : list.items[i].b;
    EXPECT_NEAR(onLine.y, 0, kTol);
    EXPECT_NEAR(std::hypot(onCircle.x, onCircle.y - 5), 5, kTol);
    EXPECT_GT(onLine.x * onCircle.x, 0) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ChamferTouching,
                         testing::Values(Touching{"LineRunsRight", false, {-20, 0, 20, 0}},
                                         Touching{"LineRunsLeft", false, {20, 0, -20, 0}},
                                         Touching{"CircleFirst", true, {-20, 0, 20, 0}}),
                         [](const auto& info) { return info.param.name; });

TEST(ChamferCandidates, TouchingCirclesPairPointsOnOneSide) {
  ChamferCandidates list;
  jv::ChamferCandidatesCircleCircle({0, 0, 5}, {10, 0, 5}, 2, list);
  ASSERT_EQ(list.count, 2);
  for (int i = 0; i < 2; ++i) EXPECT_GT(list.items[i].a.y * list.items[i].b.y, 0) << i;
}

TEST(ChamferCandidates, MissingChamferPointsDropTheirCandidates) {
  ChamferCandidates list;
  // A distance beyond the small circle's diameter: none on it at either crossing.
  jv::ChamferCandidatesCircleCircle({0, 0, 1}, {1.5, 0, 1}, 3, list);
  EXPECT_EQ(list.count, 0);
  jv::ChamferCandidatesLineCircle({-20, 0, 20, 0}, {0, 0, 10}, 3, list);
  EXPECT_EQ(list.count, 8);
  list = {};
  jv::ChamferCandidatesLineCircle({-20, 0, 20, 0}, {0, 30, 10}, 3, list);  // apart
  EXPECT_EQ(list.count, 0);
}

TEST(ChooseChamfer, MovesMidPointsTowardsTheClickUnlessBothAreLines) {
  ChamferCandidates list;
  list.Append({0, 0}, {4, 0}, {2, -1});
  list.Append({0, 1}, {4, 1}, {2, -1});
  ChamferCandidates lines = list;
  EXPECT_PT(jv::ChooseChamfer(lines, true, 1, {2, 0.2}).mid, 2, 0);
  // The mid points move 3 towards the click's side: (2, 3) and (2, 4).
  const jv::ChamferCandidate& c = jv::ChooseChamfer(list, false, 1, {2, 3.8});
  EXPECT_PT(c.mid, 2, 4);
  EXPECT_PT(list.items[1].mid, 2, 3);
}

jv::tgDrawBase LineElement(double x1, double y1, double x2, double y2) {
  jv::tgDrawBase e;
  e.Type = jv::kLine;
  e.SetR(0, x1), e.SetR(1, y1), e.SetR(2, x2), e.SetR(3, y2);
  return e;
}

jv::tgDrawBase ArcElement(double cx, double cy, double r) {
  jv::tgDrawBase e;
  e.Type = jv::kArc;
  e.SetR(0, cx), e.SetR(1, cy), e.SetR(2, r), e.SetR(3, 0), e.SetR(4, 1);
  return e;
}

// The point each element is trimmed towards lies past its chamfer point,
// away from the corner, on the element: a reference beside the chamfer
// line lay over the corner's stubs at a nearly straight joint.
TEST(PastChamferPoint, LiesOnTheElementBeyondTheChamferPoint) {
  // a line: as far past the chamfer point as that is from the corner
  EXPECT_PT(jv::PastChamferPoint(LineElement(0, 0, 10, 0), {9.5, 0}, {10, 0}), 9, 0);
  // whichever way the line runs, and past its end
  EXPECT_PT(jv::PastChamferPoint(LineElement(10, 0, 9.8, 0), {10.5, 0}, {10, 0}), 11, 0);
  // an arc: half as far again round its circle
  EXPECT_PT(jv::PastChamferPoint(ArcElement(0, 0, 1), {0, 1}, {1, 0}), -std::sqrt(0.5), std::sqrt(0.5));
  EXPECT_PT(jv::PastChamferPoint(ArcElement(0, 0, 1), {0, -1}, {1, 0}), -std::sqrt(0.5), -std::sqrt(0.5));
  // a chamfer point nearly opposite the corner: a quarter turn on, never
  // round to the corner's other side
  const double a = 3.1;
  EXPECT_PT(jv::PastChamferPoint(ArcElement(0, 0, 1), {std::cos(a), std::sin(a)}, {1, 0}), std::cos(1.5 * a),
            std::sin(1.5 * a));
}

// The corner at (10, 0); the line's end goes to n, keeping the piece
// through the point as far past n as n lies from the corner.
struct LeftLineRow {
  const char* name;
  jv::tgDrawBase element;
  DPoint n;
  bool leaves;
};
void PrintTo(const LeftLineRow& r, std::ostream* os) { *os << r.name; }

class LeavesLineFromCorner : public testing::TestWithParam<LeftLineRow> {};

TEST_P(LeavesLineFromCorner, OnlyWhenAPieceRunsOnPastTheNewEnd) {
  const LeftLineRow& row = GetParam();
  const DPoint corner{10, 0}, ref{2 * row.n.x - corner.x, 2 * row.n.y - corner.y};
  EXPECT_EQ(jv::LeavesLineFromCorner(row.element, row.n, ref, corner), row.leaves);
}

const LeftLineRow kLeftLineRows[] = {
    {"TrimmedShortOfTheFarEnd", LineElement(0, 0, 10, 0), {9.5, 0}, true},
    // a line stopping short of the corner is stretched towards it
    {"StretchedTowardsTheCorner", LineElement(0, 0, 8, 0), {9, 0}, true},
    {"TwoThousandthsLeft", LineElement(0, 0, 10, 0), {0.002, 0}, true},
    {"LessThanTheStoreTakesLeft", LineElement(0, 0, 10, 0), {0.0005, 0}, false},
    // on the far end: the line would stay whole over the corner
    {"NothingLeft", LineElement(0, 0, 10, 0), {0, 0}, false},
    // the far end would move out and the line keep the corner
    {"PastTheFarEnd", LineElement(10, 0, 0, 0), {-2, 0}, false},
    // outside the turn: stretched through the corner to the new end
    {"OutsideTheTurn", LineElement(0, 0, 10, 0), {10.5, 0}, true},
    {"LyingOutsideTheTurn", LineElement(12, 0, 20, 0), {9, 0}, true},
    // a point on the corner has no side: the length decides
    {"NewEndOnTheCorner", LineElement(0, 0, 10, 0), {10, 0}, true},
    {"AnArc", ArcElement(10, 5, 5), {5, 5}, true},
};
INSTANTIATE_TEST_SUITE_P(Cases, LeavesLineFromCorner, testing::ValuesIn(kLeftLineRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FilletCorner, CircleAndLineOrTwoCircles) {
  EXPECT_PT(jv::FilletCornerLineCircle({-20, 0, 20, 0}, {3, 10, 3}, {0, 0}), 3, 0);
  EXPECT_PT(jv::FilletCornerLineCircle({-20, 0, 20, 0}, {0, 0, 5}, {4, 1}), 5, 0);
  EXPECT_PT(jv::FilletCornerCircleCircle({0, 0, 1}, {10, 0, 2}, {0, 0}), 4.5, 0);
  EXPECT_PT(jv::FilletCornerCircleCircle({0, 0, 10}, {3, 0, 2}, {0, 0}), 7.5, 0);
  EXPECT_PT(jv::FilletCornerCircleCircle({3, 0, 2}, {0, 0, 10}, {0, 0}), 7.5, 0);
}

TEST(FilletPoints, FarPointAndTangentPointsWithoutACrossing) {
  const double k = 5 / std::sqrt(2.0);
  EXPECT_PT(jv::FarPointOfCircle({0, 0}, {5, 5}, 5), 5 + k, 5 + k);
  jv::tgDrawBase circle{};
  circle.Type = jv::kCircle;
  circle.SetR(0, 0), circle.SetR(1, 0), circle.SetR(2, 5);
  EXPECT_PT(jv::FilletTangentPoint(circle, {0, 12, 6.9}), 0, 5);   // a gap outside
  EXPECT_PT(jv::FilletTangentPoint(circle, {0, 1, 9.1}), 0, -5);   // enclosing, a gap inside
  jv::tgDrawBase line{};
  line.Type = jv::kLine;
  line.SetR(0, -20), line.SetR(2, 20);
  EXPECT_PT(jv::FilletTangentPoint(line, {3, 6, 5}), 3, 0);
}

TEST(FilletArc, TakesThePieceFacingTheCorner) {
  const jv::ArcRange near = jv::FilletArc({5, 5}, 5, {5, 0}, {0, 5}, {0, 0});
  EXPECT_NEAR(near.start, 3.141592653589793, kTol);
  EXPECT_NEAR(near.end, 1.5 * 3.141592653589793, kTol);
  const jv::ArcRange other = jv::FilletArc({5, 5}, 5, {5, 0}, {0, 5}, {20, 20});
  EXPECT_NEAR(other.start, 1.5 * 3.141592653589793 - 2 * 3.141592653589793, kTol);
  EXPECT_NEAR(other.end, 3.141592653589793, kTol);
}

}  // namespace
