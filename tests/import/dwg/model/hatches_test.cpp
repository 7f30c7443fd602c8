#include <gtest/gtest.h>

#include <map>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "import/dwg/model/converter.h"
#include "import/dwg/model/hatches.h"
#include "import/dwg/model/layout_walk.h"

namespace jv::dwg {
namespace {

using Loop = TcdCADPolyPolygon::Loop;

std::unique_ptr<Tcd2DCurve> LineEdge(double x1, double y1, double x2, double y2) {
  auto l = std::make_unique<Tcd2DLine>();
  l->SetStartPoint({x1, y1});
  l->SetEndPoint({x2, y2});
  return l;
}

void AddBoundary(TcdCADHatch& H, std::vector<std::unique_ptr<Tcd2DCurve>> Edges) {
  if (!H.BoundaryData) H.BoundaryData = std::make_unique<std::vector<std::unique_ptr<Tcd2DBoundaryList>>>();
  auto b = std::make_unique<Tcd2DBoundaryList>();
  b->Edges = std::move(Edges);
  H.BoundaryData->push_back(std::move(b));
}

std::vector<std::unique_ptr<Tcd2DCurve>> Square(double x0, double y0, double size) {
  std::vector<std::unique_ptr<Tcd2DCurve>> e;
  e.push_back(LineEdge(x0, y0, x0 + size, y0));
  e.push_back(LineEdge(x0 + size, y0, x0 + size, y0 + size));
  e.push_back(LineEdge(x0 + size, y0 + size, x0, y0 + size));
  e.push_back(LineEdge(x0, y0 + size, x0, y0));
  return e;
}

void AddPattern(TcdCADHatch& H, double Angle, TFPoint Base, TFPoint Offset, std::vector<float> Dashes = {}) {
  auto p = std::make_unique<TcdPatternLine>();
  p->Angle = Angle;
  p->BasePoint = Base;
  p->Offset = Offset;
  if (!Dashes.empty()) {
    p->IsDash = 1;
    p->Lines = std::make_unique<TcdLines>();
    for (float d : Dashes) p->Lines->AddTick(d);
  }
  H.PatternLines.push_back(std::move(p));
  H.PatternLineCount = static_cast<int32_t>(H.PatternLines.size());
}

TEST(Hatch, WithoutEdgesKeepsTheBadBox) {
  TcdDXFConverter conv;
  TcdCADHatch h;
  AddBoundary(h, {});
  AddPattern(h, 0, {0, 0, 0}, {0, 1, 0});
  h.Loaded(&conv);
  EXPECT_TRUE(IsBadRect(h.GetBox()));
  EXPECT_TRUE(h.FillSegments.empty());
}

TEST(Hatch, OffsetAlongTheLinesGeneratesNothing) {
  TcdDXFConverter conv;
  TcdCADHatch h;
  AddBoundary(h, Square(0, 0, 10));
  AddPattern(h, 0, {0, 0, 0}, {1, 0, 0});
  AddPattern(h, 90, {0, 0, 0}, {0, 1, 0});
  h.Loaded(&conv);
  EXPECT_FALSE(IsBadRect(h.GetBox()));
  EXPECT_TRUE(h.FillSegments.empty());
}

TEST(Hatch, EdgesJoinOnlyWithinTheJoinDistance) {
  TcdDXFConverter conv;
  for (double gap : {0.001, 0.0004}) {
    TcdCADHatch h;
    std::vector<std::unique_ptr<Tcd2DCurve>> e;
    e.push_back(LineEdge(0, 0, 10, 0));
    e.push_back(LineEdge(10 + gap, 0, 10, 10));
    AddBoundary(h, std::move(e));
    h.Loaded(&conv);
    EXPECT_EQ(h.Boundaries.size(), gap > 0.0005 ? 2u : 1u) << gap;
  }
}

// A damaged file can give an edge no points at all (a spline without controls); the
// loop then starts at the next edge instead of reading past an empty list.
TEST(Hatch, AnEdgeWithoutPointsFirstLeavesTheRestOfTheLoop) {
  TcdDXFConverter conv;
  TcdCADHatch h;
  std::vector<std::unique_ptr<Tcd2DCurve>> e;
  e.push_back(std::make_unique<Tcd2DSpline>());
  for (auto& side : Square(0, 0, 10)) e.push_back(std::move(side));
  AddBoundary(h, std::move(e));
  AddPattern(h, 0, {0, 0, 0}, {0, 1, 0});
  h.Loaded(&conv);
  ASSERT_EQ(h.Boundaries.size(), 1u);
  EXPECT_EQ(h.Boundaries[0].size(), 8u);
  EXPECT_FALSE(h.FillSegments.empty());
}

TEST(Hatch, SquareWithAHoleGivesTwoSegmentsAcrossTheHole) {
  TcdDXFConverter conv;
  TcdCADHatch h;
  AddBoundary(h, Square(0, 0, 10));
  AddBoundary(h, Square(4, 4, 2));
  AddPattern(h, 0, {0, 0.5, 0}, {0, 1, 0});
  h.Loaded(&conv);
  EXPECT_EQ(h.SweepCode, 2);
  std::map<double, std::vector<std::pair<double, double>>> rows;
  for (size_t i = 0; i + 1 < h.FillSegments.size(); i += 2) {
    EXPECT_EQ(h.FillSegments[i].Y, h.FillSegments[i + 1].Y);
    rows[h.FillSegments[i].Y].push_back({h.FillSegments[i].X, h.FillSegments[i + 1].X});
  }
  ASSERT_EQ(rows.size(), 10u);  // Y 0.5 ... 9.5
  for (const auto& [y, segs] : rows) {
    if (y > 4 && y < 6) {
      ASSERT_EQ(segs.size(), 2u) << y;
      EXPECT_NEAR(segs[0].second - segs[0].first, 4, 1e-9);
      EXPECT_NEAR(segs[1].second - segs[1].first, 4, 1e-9);
    } else {
      ASSERT_EQ(segs.size(), 1u) << y;
      EXPECT_NEAR(segs[0].second - segs[0].first, 10, 1e-9);
    }
  }
}

TEST(Hatch, LineThroughATriangleVertexGivesNoEmptySegment) {
  // Apex (5, 10) and the base corners lie on hatch lines.
  const std::vector<Loop> loops = {{{0, 0}, {10, 0}, {5, 10}}};
  std::vector<TcdHatchEdge> edges;
  for (size_t i = 0; i < 3; ++i) edges.push_back({loops[0][i], loops[0][(i + 1) % 3]});
  std::vector<double> cuts;
  for (double y : {0.0, 10.0}) {
    ParseLinesHatch(edges, {0, y}, {1, 0}, cuts);
    for (size_t i = 0; i + 1 < cuts.size(); i += 2) EXPECT_GT(cuts[i + 1] - cuts[i], 1e-9) << y;
  }
  ParseLinesHatch(edges, {0, 10}, {1, 0}, cuts);
  EXPECT_TRUE(cuts.empty());
  // Through the vertex (10, 0) with the edges on both sides of a steep line.
  ParseLinesHatch(edges, {10, 0}, {std::cos(Radian(100)), std::sin(Radian(100))}, cuts);
  EXPECT_EQ(cuts.size() % 2, 0u);
}

TEST(Hatch, DashesRunBackwardsFromTwoHundredDegrees) {
  TcdDXFConverter conv;
  TcdCADHatch h;
  AddBoundary(h, Square(0, 0, 10));
  const std::vector<float> dashes = {3, -1, 0.5f, -1};
  AddPattern(h, 200, {0, 5, 0}, {0, 100, 0}, dashes);
  h.Loaded(&conv);
  ASSERT_FALSE(h.FillSegments.empty());
  // The one line of the family inside the square, from x 10 to x 0.
  const TFPoint p1{10, 5 + 10 * std::tan(Radian(20)), 0}, p2{0, 5, 0};
  TcdLines reversed;
  for (auto d = dashes.rbegin(); d != dashes.rend(); ++d) reversed.AddTick(*d);
  std::vector<TFPoint> expected;
  reversed.HatchLine(p1, p2, {0, 5, 0}, expected);
  ASSERT_EQ(h.FillSegments.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(h.FillSegments[i].X, expected[i].X, 1e-9);
    EXPECT_NEAR(h.FillSegments[i].Y, expected[i].Y, 1e-9);
  }
  TcdLines forward;
  for (float d : dashes) forward.AddTick(d);
  std::vector<TFPoint> unreversed;
  forward.HatchLine(p1, p2, {0, 5, 0}, unreversed);
  EXPECT_NE(unreversed[1].X, expected[1].X);
  EXPECT_EQ(EntStyle(&h), 0);  // a hatch is never drawn dashed
}

// However fine the spacing, the fill stops at its cap (the time it takes
// over the spacing is measured in bench/import/dwg).
TEST(Hatch, TinySpacingStopsAtTheSegmentCap) {
  struct Case {
    double origin, size, spacing;
  } cases[] = {{0, 1e6, 1e-9}, {1e9, 10, 1e-9}};  // the second is below the precision at 1e9
  for (const Case& c : cases) {
    TcdDXFConverter conv;  // a read of its own
    TcdCADHatch h;
    AddBoundary(h, Square(c.origin, c.origin, c.size));
    AddPattern(h, 0, {c.origin, c.origin, 0}, {0, c.spacing, 0});
    h.Loaded(&conv);
    EXPECT_LE(h.FillSegments.size() / 2, TcdCADHatch::kMaxFillSegments);
    EXPECT_GT(h.FillSegments.size(), 0u);
    EXPECT_TRUE(conv.PatternFills.cut);
  }
}

// The hatches of one read share its bound on segments, the elements its
// copies of blocks may make: a hatch within it is filled whole, the one
// that passes it gets what is left and the read tells so. A hatch filled
// again takes its share once.
struct ReadFillRow {
  const char* name;
  std::vector<size_t> lines;  // each hatch: a square of horizontal lines 1 apart
  int loads;                  // each hatch loaded this many times
  std::vector<size_t> segments;
  bool cut;
};

class ReadFill : public testing::TestWithParam<ReadFillRow> {};

TEST_P(ReadFill, SharesTheBoundOfTheRead) {
  const ReadFillRow& row = GetParam();
  TcdDXFConverter conv;
  std::vector<std::unique_ptr<TcdCADHatch>> hatches;
  for (const size_t n : row.lines) {
    auto h = std::make_unique<TcdCADHatch>();
    // Lines at y = 0.5, 1.5, ... inside a square of side n.
    AddBoundary(*h, Square(0, 0, static_cast<double>(n)));
    AddPattern(*h, 0, {0, 0.5, 0}, {0, 1, 0});
    for (int i = 0; i < row.loads; ++i) h->Loaded(&conv);
    hatches.push_back(std::move(h));
  }
  for (size_t i = 0; i < hatches.size(); ++i) EXPECT_EQ(hatches[i]->FillSegments.size() / 2, row.segments[i]) << i;
  EXPECT_EQ(conv.PatternFills.cut, row.cut);
}

constexpr size_t kBound = TcdCADHatch::kMaxFillSegments;

const ReadFillRow kReadFills[] = {
    // The reported square asked for about 445 000 lines and got 100 000.
    {"one_hatch_of_445000_lines", {445'000}, 1, {445'000}, false},
    {"one_hatch_at_the_bound", {kBound}, 1, {kBound}, false},
    {"one_hatch_past_the_bound", {kBound + 10}, 1, {kBound}, true},
    {"second_hatch_gets_what_is_left", {600'000, 600'000}, 1, {600'000, kBound - 600'000}, true},
    {"third_hatch_gets_nothing", {600'000, 400'000, 5}, 1, {600'000, 400'000, 0}, true},
    {"hatches_loaded_twice_count_once", {600'000, 300'000}, 2, {600'000, 300'000}, false},
};
INSTANTIATE_TEST_SUITE_P(Hatch, ReadFill, testing::ValuesIn(kReadFills),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace jv::dwg
