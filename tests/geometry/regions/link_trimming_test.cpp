#include "geometry/regions/link_trimming.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "geometry/base/kernel_alloc.h"
#include "geometry/base/tolerances.h"
#include "geometry/contours/contour_classify.h"
#include "geometry/contours/edge_query.h"
#include "geometry/regions/link_classify.h"
#include "tests/geometry/regions/link_fixtures.h"

namespace {

std::vector<Point2> Vertices(const Contour* c) {
  std::vector<Point2> out;
  for (void* item : PtrItems(c->edges)) out.push_back(StartOf(static_cast<Edge*>(item)));
  return out;
}

TEST(LinkTrimming, LoneContourIsTracedBackWhole) {
  PtrList* input = ListOf({Rect(0, 0, 10, 10)});
  PtrList* out = ResolveContourOverlaps(input, nullptr);
  ASSERT_EQ(GetPtrListCount(out), 1);
  auto* c = static_cast<Contour*>(GetFirstPtrListItem(out));
  EXPECT_EQ(c->closed, 1);
  EXPECT_NEAR(ContourArea(c), 100, 1e-9);
  const auto v = Vertices(c);
  ASSERT_EQ(v.size(), 4u);
  EXPECT_POINT(v[0], 0, 0);
  EXPECT_POINT(v[2], 10, 10);
  // the links made for the work are gone again
  EXPECT_EQ(static_cast<Contour*>(GetFirstPtrListItem(input))->links, nullptr);
  FreeContourList(out);
  FreeContourList(input);
}

TEST(LinkTrimming, HoleAcrossTheBoundaryCutsANotch) {
  PtrList* input = ListOf({Rect(0, 0, 10, 10), Rect(8, 3, 12, 7, false)});
  PtrList* out = ResolveContourOverlaps(input, nullptr);
  ASSERT_EQ(GetPtrListCount(out), 1);
  auto* c = static_cast<Contour*>(GetFirstPtrListItem(out));
  EXPECT_EQ(c->closed, 1);
  EXPECT_NEAR(ContourArea(c), 92, 1e-9);
  EXPECT_EQ(GetContourOrientation(c), kCounterClockwise);
  const auto v = Vertices(c);
  const Point2 expected[] = {{0, 0}, {10, 0}, {10, 3}, {8, 3}, {8, 7}, {10, 7}, {10, 10}, {0, 10}};
  ASSERT_EQ(v.size(), 8u);
  for (size_t i = 0; i < v.size(); ++i) EXPECT_POINT(v[i], expected[i].x, expected[i].y);
  FreeContourList(out);
  FreeContourList(input);
}

TEST(LinkTrimming, OverlapKeepsWhatLiesOnTheMaterialSideOfEveryContour) {
  struct Row {
    const char* name;
    std::vector<Contour*> input;
    int count;
    double area;
  };
  std::vector<Row> rows;
  // two boundaries: the common part
  rows.push_back({"two boundaries", {Rect(0, 0, 10, 10), Rect(5, 5, 15, 15)}, 1, 25});
  // a boundary inside a hole: its pieces are dropped, the hole stays
  rows.push_back({"inside a hole", {Rect(0, 0, 20, 20, false), Rect(5, 5, 10, 10)}, 1, -400});
  // apart: each stays as it is
  rows.push_back({"apart", {Rect(0, 0, 10, 10), Rect(20, 0, 30, 10)}, 2, 200});
  for (Row& r : rows) {
    PtrList* input = NewPtrList();
    for (Contour* c : r.input) AppendPtrListItem(input, c);
    PtrList* out = ResolveContourOverlaps(input, nullptr);
    EXPECT_EQ(GetPtrListCount(out), r.count) << r.name;
    EXPECT_NEAR(ContourListArea(out), r.area, 1e-9) << r.name;
    FreeContourList(out);
    FreeContourList(input);
  }
}

LinkPiece* WholePiece(Contour* c) {
  auto* p = static_cast<LinkPiece*>(KernelAlloc(sizeof(LinkPiece)));
  Edge* first = GetFirstEdge(c);
  Edge* last = GetLastEdge(c);
  GetEdgeStartParam(first, &p->startParam);
  GetEdgeEndParam(last, &p->endParam);
  p->startEdge = first;
  p->endEdge = last;
  p->startPoint = StartOf(first);
  p->endPoint = EndOf(last);
  return p;
}

TEST(LinkTrimming, PiecesJoinWithinTheJoinTolerance) {
  // the join tolerance is 100 x PointTolerance
  struct Row {
    const char* name;
    double gap;
    int contours;
  };
  const Row rows[] = {{"small gap", 50 * PointTolerance, 1}, {"large gap", 1000 * PointTolerance, 2}};
  for (const Row& r : rows) {
    ContourOwner a(ContourOf({LineEdge(0, 0, 5, 0)}));
    ContourOwner b(ContourOf({LineEdge(5 + r.gap, 0, 10, 0)}));
    PtrList* pieces = ListOf({WholePiece(a.get()), WholePiece(b.get())});
    PtrList* out = TraceLinkPieces(pieces, nullptr);
    EXPECT_EQ(GetPtrListCount(pieces), 0) << r.name;
    ASSERT_EQ(GetPtrListCount(out), r.contours) << r.name;
    auto* first = static_cast<Contour*>(GetFirstPtrListItem(out));
    EXPECT_EQ(first->closed, 0) << r.name;
    EXPECT_EQ(GetPtrListCount(first->edges), 3 - r.contours) << r.name;
    FreeContourList(out);
    FreePtrList(pieces);
  }
}

TEST(LinkTrimming, PiecesThatComeBackToTheirStartCloseAndFlatLoopsAreDropped) {
  // two halves of a square close into it; a piece there and back has no area
  ContourOwner lower(ContourOf({LineEdge(0, 0, 10, 0), LineEdge(10, 0, 10, 10)}));
  ContourOwner upper(ContourOf({LineEdge(10, 10, 0, 10), LineEdge(0, 10, 0, 0)}));
  ContourOwner flat(ContourOf({LineEdge(20, 0, 30, 0), LineEdge(30, 0, 20, 0)}));
  PtrList* pieces =
      ListOf({WholePiece(upper.get()), WholePiece(flat.get()), WholePiece(lower.get())});
  PtrList* out = TraceLinkPieces(pieces, nullptr);
  ASSERT_EQ(GetPtrListCount(out), 1);
  auto* c = static_cast<Contour*>(GetFirstPtrListItem(out));
  EXPECT_EQ(c->closed, 1);
  EXPECT_NEAR(ContourArea(c), 100, 1e-9);
  FreeContourList(out);
  FreePtrList(pieces);
}

TEST(LinkTrimming, SelfCrossingContourSplitsIntoLoops) {
  // a figure of eight crossing itself at (5,5)
  ContourOwner eight(ContourOf({LineEdge(0, 0, 10, 10), LineEdge(10, 10, 10, 0),
                                LineEdge(10, 0, 0, 10), LineEdge(0, 10, 0, 0)}));
  PtrList* out = SplitSelfIntersections(eight.get(), nullptr);
  ASSERT_EQ(GetPtrListCount(out), 2);
  double areas[2];
  int i = 0;
  for (void* item : PtrItems(out)) areas[i++] = std::fabs(ContourArea(static_cast<Contour*>(item)));
  EXPECT_NEAR(areas[0], 25, 1e-9);
  EXPECT_NEAR(areas[1], 25, 1e-9);
  FreeContourList(out);
}

TEST(LinkTrimming, IntersectionOfPreparedSets) {
  ContourSet* a = NewContourSetOfContour(Rect(0, 0, 10, 10));
  ContourSet* b = NewContourSetOfContour(Rect(5, 5, 15, 15));
  PrepareLinkedSets(a, b);
  PtrList* out = IntersectLinkedSets(a, b, nullptr);
  ASSERT_EQ(GetPtrListCount(out), 1);
  EXPECT_NEAR(ContourArea(static_cast<Contour*>(GetFirstPtrListItem(out))), 25, 1e-9);
  FreeContourList(out);
  FreeContourSet(a);
  FreeContourSet(b);
}

// Contours that meet where one of them starts: a hole whose side runs
// along the boundary's (the pocket's ring reaching an island), a hole
// circle touching the boundary where it goes round other islands (the
// ring round them reaching a hub). Wherever each starts, the overlap
// resolves into closed loops bounding the material: once a contour started
// at such a place, the piece along the other was kept on one contour and
// dropped on the other, the loops broke open and what they bounded was
// lost.
struct Stretch {
  Point2 from, to;
  double bulge = 0;
};
using StretchLoop = std::vector<Stretch>;

struct MeetingCase {
  std::string name;
  StretchLoop boundary, hole;  // counter-clockwise, clockwise
  size_t boundaryStart, holeStart;
  double area;
};
void PrintTo(const MeetingCase& c, std::ostream* os) { *os << c.name; }

Contour* ContourFromStretch(const StretchLoop& loop, size_t start) {
  PtrList* edges = NewPtrList();
  for (size_t k = 0; k < loop.size(); ++k) {
    const Stretch& s = loop[(k + start) % loop.size()];
    AppendPtrListItem(edges, s.bulge == 0 ? LineEdge(s.from.x, s.from.y, s.to.x, s.to.y)
                                          : ArcEdge(s.from.x, s.from.y, s.to.x, s.to.y, s.bulge));
  }
  return NewContour(nullptr, edges);
}

StretchLoop PolygonStretches(const std::vector<Point2>& p) {
  StretchLoop loop;
  for (size_t k = 0; k < p.size(); ++k) loop.push_back({p[k], p[(k + 1) % p.size()]});
  return loop;
}

std::vector<MeetingCase> MeetingCases() {
  const double pi = std::numbers::pi;
  // The boundary (0,0)-(100,60) and the hole (20,0)-(70,40) on its bottom
  // side.
  const StretchLoop box = PolygonStretches({{0, 0}, {100, 0}, {100, 60}, {0, 60}});
  const StretchLoop alongTheSide = PolygonStretches({{20, 0}, {20, 40}, {70, 40}, {70, 0}});
  // The ring of radius 30 about the origin notched round three islands of
  // radius 10 about (25, 0), (0, 25) and (-25, 0), and the hub of radius 15
  // touching all three notches, as two halves from (15, 0): a ring of a
  // pocket round a hub and three islands, as the offset makes it.
  const auto arc = [pi](Point2 c, double r, double fromDegrees, double sweepDegrees) {
    const double a = fromDegrees * pi / 180, b = (fromDegrees + sweepDegrees) * pi / 180;
    return Stretch{{c.x + r * std::cos(a), c.y + r * std::sin(a)}, {c.x + r * std::cos(b), c.y + r * std::sin(b)},
                   std::tan(sweepDegrees * pi / 180 / 4)};
  };
  // The ring meets a notch at (28.5, 9.367...): its angle about the origin
  // and about the island.
  const double meet = std::atan2(std::sqrt(30 * 30 - 28.5 * 28.5), 28.5) * 180 / pi;
  const double notch = std::atan2(std::sqrt(30 * 30 - 28.5 * 28.5), 3.5) * 180 / pi;
  const StretchLoop ringNotched = {arc({0, 0}, 30, meet, 90 - 2 * meet),
                                   arc({0, 25}, 10, 90 - notch, -(90 - notch)),
                                   arc({0, 25}, 10, 0, -180),
                                   arc({0, 25}, 10, 180, -(90 - notch)),
                                   arc({0, 0}, 30, 90 + meet, 90 - 2 * meet),
                                   arc({-25, 0}, 10, 180 - notch, -(180 - notch)),
                                   arc({-25, 0}, 10, 0, -(180 - notch)),
                                   arc({0, 0}, 30, 180 + meet, 180 - 2 * meet),
                                   arc({25, 0}, 10, -notch, -(180 - notch)),
                                   arc({25, 0}, 10, 180, -(180 - notch))};
  const StretchLoop hub = {arc({0, 0}, 15, 0, -180), arc({0, 0}, 15, 180, -180)};
  std::vector<MeetingCase> cases;
  {
    ContourOwner alone(ContourFromStretch(ringNotched, 0));
    for (size_t b = 0; b < ringNotched.size(); ++b)
      for (size_t h = 0; h < hub.size(); ++h)
        cases.push_back({"HubTouchingTheNotchesFrom" + std::to_string(b) + std::to_string(h), ringNotched, hub, b, h,
                         ContourArea(alone.get()) - 225 * pi});
  }
  for (size_t b = 0; b < box.size(); ++b)
    for (size_t h = 0; h < alongTheSide.size(); ++h)
      cases.push_back({"HoleAlongTheSideFrom" + std::to_string(b) + std::to_string(h), box, alongTheSide, b, h,
                       6000 - 2000});
  return cases;
}

class ContoursMeetingAtTheirStarts : public testing::TestWithParam<MeetingCase> {};

TEST_P(ContoursMeetingAtTheirStarts, ResolveIntoClosedLoopsOfTheMaterial) {
  const MeetingCase& c = GetParam();
  PtrList* input = ListOf({ContourFromStretch(c.boundary, c.boundaryStart), ContourFromStretch(c.hole, c.holeStart)});
  PtrList* out = ResolveContourOverlaps(input, nullptr);
  for (void* item : PtrItems(out)) EXPECT_EQ(static_cast<Contour*>(item)->closed, 1);
  EXPECT_NEAR(ContourListArea(out), c.area, 1e-6);
  FreeContourList(out);
  FreeContourList(input);
}

INSTANTIATE_TEST_SUITE_P(LinkTrimming, ContoursMeetingAtTheirStarts, testing::ValuesIn(MeetingCases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
