// Every pocket kind clears its whole pocket: the walls are drawn as the
// drawing gives them (lines, arcs, circles), the tool-centre regions are
// built as the pocket command builds them, and the path is measured against
// the walls on a 0.1 mm raster. Material the tool can reach must be cut, the
// walls between zigzag pass ends too; no feed move comes nearer to a wall
// than the tool radius.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "geometry/base/curve.h"
#include "geometry/base/tolerances.h"
#include "geometry/contours/contour_offset.h"
#include "geometry/contours/contour_roles.h"
#include "geometry/contours/edge_query.h"
#include "geometry/contours/region_building.h"
#include "geometry/toolpath/pocket_contour_parallel.h"
#include "geometry/toolpath/pocket_zigzag.h"
#include "geometry/toolpath/tool_path_options.h"
#include "tests/geometry/contours/offset_fixtures.h"
#include "tests/geometry/toolpath/pocket_coverage.h"
#include "tests/geometry/toolpath/tool_path_fixtures.h"

namespace {

constexpr double kTool = 5;  // radius
constexpr double kStep = 4;
constexpr double kRaster = 0.1;
// Material a wall may keep: a skin thinner than the raster can tell.
constexpr double kScallop = 0.01;

// A wall piece as drawn: a line, or an arc counter-clockwise from a0 to a1
// (a circle when a1 - a0 is a full turn).
struct Wall {
  bool arc;
  Point2 a, b;  // line ends
  Point2 c;
  double r, a0, a1;
};

Wall WallLine(double x0, double y0, double x1, double y1) { return {false, {x0, y0}, {x1, y1}, {}, 0, 0, 0}; }
Wall WallArc(double cx, double cy, double r, double deg0, double deg1) {
  return {true, {}, {}, {cx, cy}, r, deg0 * std::numbers::pi / 180, deg1 * std::numbers::pi / 180};
}
Wall WallCircle(double cx, double cy, double r) { return WallArc(cx, cy, r, 0, 360); }

std::vector<Wall> Rectangle(double x0, double y0, double x1, double y1) {
  return {WallLine(x0, y0, x1, y0), WallLine(x1, y0, x1, y1), WallLine(x1, y1, x0, y1), WallLine(x0, y1, x0, y0)};
}

std::vector<Wall> Rounded(double w, double h, double r) {
  return {WallLine(r, 0, w - r, 0),        WallArc(w - r, r, r, 270, 360),     WallLine(w, r, w, h - r),
          WallArc(w - r, h - r, r, 0, 90), WallLine(w - r, h, r, h),           WallArc(r, h - r, r, 90, 180),
          WallLine(0, h - r, 0, r),        WallArc(r, r, r, 180, 270)};
}

std::vector<Wall> Polyline(const std::vector<Point2>& p) {
  std::vector<Wall> walls;
  for (size_t i = 0; i < p.size(); ++i) {
    const Point2& q = p[(i + 1) % p.size()];
    walls.push_back(WallLine(p[i].x, p[i].y, q.x, q.y));
  }
  return walls;
}

std::vector<Wall> Joined(std::vector<Wall> a, const std::vector<Wall>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The outline of the pocket benchmark: 1000 vertices, 20 islands of 4.
std::vector<Wall> WavyWithIslands() {
  std::vector<Point2> outline;
  for (int k = 0; k < 1000; ++k) {
    const double t = 2 * std::numbers::pi * k / 1000, m = 1 + 0.03 * std::sin(7 * t);
    outline.push_back({100 * m * std::cos(t), 60 * m * std::sin(t)});
  }
  std::vector<Wall> walls = Polyline(outline);
  for (double x : {-60, -30, 0, 30, 60})
    for (double y : {-30, -10, 10, 30}) walls.push_back(WallCircle(x, y, 4));
  return walls;
}

// The walls bucketed in square cells of the tool radius: as drawn (lines
// and arcs, distances exact) for distances, and as fine chords (sagitta
// 1e-5) for inside tests along a row.
class Walls {
 public:
  explicit Walls(const std::vector<Wall>& walls) : pieces_(walls) {
    std::vector<std::pair<size_t, size_t>> chordsOf;  // of each piece: first, end
    for (const Wall& w : walls) {
      chordsOf.push_back({segments_.size(), segments_.size()});
      if (!w.arc) {
        segments_.push_back({w.a, w.b});
        chordsOf.back().second = segments_.size();
        continue;
      }
      const int n = std::max(8, static_cast<int>(std::ceil((w.a1 - w.a0) / (2 * std::acos(1 - 1e-5 / w.r)))));
      std::vector<Point2> p;
      for (int i = 0; i <= n; ++i) {
        const double a = w.a0 + (w.a1 - w.a0) * i / n;
        p.push_back({w.c.x + w.r * std::cos(a), w.c.y + w.r * std::sin(a)});
      }
      // A circle closes on its first point exactly, or the inside test
      // miscounts a row through it.
      if (w.a1 - w.a0 >= 2 * std::numbers::pi - 1e-12) p.back() = p.front();
      for (int i = 0; i < n; ++i) segments_.push_back({p[i], p[i + 1]});
      chordsOf.back().second = segments_.size();
    }
    x0 = y0 = 1e300;
    x1 = y1 = -1e300;
    for (const Segment& s : segments_)
      for (const Point2& p : {s.a, s.b})
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    cols_ = static_cast<int>((x1 - x0) / kTool) + 1;
    rows_ = static_cast<int>((y1 - y0) / kTool) + 1;
    chordCells_.resize(static_cast<size_t>(cols_) * rows_);
    for (size_t i = 0; i < segments_.size(); ++i) {
      const Segment& s = segments_[i];
      for (int r = Row(std::min(s.a.y, s.b.y)); r <= Row(std::max(s.a.y, s.b.y)); ++r)
        for (int c = Col(std::min(s.a.x, s.b.x)); c <= Col(std::max(s.a.x, s.b.x)); ++c)
          chordCells_[static_cast<size_t>(r) * cols_ + c].push_back(static_cast<int>(i));
    }
    // A piece goes in every cell its chords' box meets, widened by more
    // than the chords stray from the arc.
    pieceCells_.resize(chordCells_.size());
    for (size_t k = 0; k < pieces_.size(); ++k) {
      std::array<double, 4> box = {1e300, 1e300, -1e300, -1e300};
      for (size_t i = chordsOf[k].first; i < chordsOf[k].second; ++i)
        for (const Point2& p : {segments_[i].a, segments_[i].b})
          box = {std::min(box[0], p.x), std::min(box[1], p.y), std::max(box[2], p.x), std::max(box[3], p.y)};
      box = {box[0] - 1e-4, box[1] - 1e-4, box[2] + 1e-4, box[3] + 1e-4};
      boxes_.push_back(box);
      for (int r = Row(box[1]); r <= Row(box[3]); ++r)
        for (int c = Col(box[0]); c <= Col(box[2]); ++c)
          pieceCells_[static_cast<size_t>(r) * cols_ + c].push_back(static_cast<int>(k));
    }
  }

  // The distance to the nearest wall and the point on it, or kTool when
  // none is nearer.
  double Distance(const Point2& p, Point2* foot = nullptr) const {
    double nearest = kTool;
    for (int r = std::max(0, Row(p.y) - 1); r <= std::min(rows_ - 1, Row(p.y) + 1); ++r)
      for (int c = std::max(0, Col(p.x) - 1); c <= std::min(cols_ - 1, Col(p.x) + 1); ++c)
        for (int k : pieceCells_[static_cast<size_t>(r) * cols_ + c]) {
          // A piece whose box lies farther away than the nearest so far.
          const std::array<double, 4>& b = boxes_[static_cast<size_t>(k)];
          if (std::max({b[0] - p.x, p.x - b[2], b[1] - p.y, p.y - b[3]}) >= nearest) continue;
          const Point2 q = Foot(pieces_[static_cast<size_t>(k)], p);
          const double d = std::hypot(p.x - q.x, p.y - q.y);
          if (d < nearest) {
            nearest = d;
            if (foot) *foot = q;
          }
        }
    return nearest;
  }

  // Material side: an odd number of walls to the left along the row. The
  // raster asks row by row, so the crossings of the last row are kept.
  bool Inside(const Point2& p) const {
    if (p.y != crossingsY_) {
      crossingsY_ = p.y;
      crossings_.clear();
      const int r = Row(p.y);
      for (int c = 0; c < cols_; ++c)
        for (int i : chordCells_[static_cast<size_t>(r) * cols_ + c]) {
          const Segment& s = segments_[i];
          // A segment spanning several cells counts in its leftmost one only.
          if ((s.a.y > p.y) == (s.b.y > p.y) || Col(std::min(s.a.x, s.b.x)) != c) continue;
          crossings_.push_back(s.a.x + (s.b.x - s.a.x) * (p.y - s.a.y) / (s.b.y - s.a.y));
        }
      std::sort(crossings_.begin(), crossings_.end());
    }
    return (std::lower_bound(crossings_.begin(), crossings_.end(), p.x) - crossings_.begin()) % 2 == 1;
  }

  // Material the tool must cut: beyond its radius from every wall, or
  // nearer where a tool touching the nearest wall point fits and the point
  // lies deeper than the skin.
  bool MustCut(const Point2& p) const {
    if (!Inside(p)) return false;
    Point2 w;
    const double d = Distance(p, &w);
    if (d >= kTool) return true;
    if (d <= kScallop) return false;
    const Point2 c = {w.x + (p.x - w.x) * kTool / d, w.y + (p.y - w.y) * kTool / d};
    return Distance(c) >= kTool - 1e-3;
  }

  // For UncutPoints: > 0 where the tool need not reach.
  double Outside(const Point2& p) const { return MustCut(p) ? -1 : 1; }

  double x0, y0, x1, y1;

 private:
  int Col(double x) const { return std::clamp(static_cast<int>((x - x0) / kTool), 0, cols_ - 1); }
  int Row(double y) const { return std::clamp(static_cast<int>((y - y0) / kTool), 0, rows_ - 1); }

  // The point of the piece nearest to p.
  static Point2 Foot(const Wall& w, const Point2& p) {
    if (!w.arc) {
      const double dx = w.b.x - w.a.x, dy = w.b.y - w.a.y;
      const double t = std::clamp(((p.x - w.a.x) * dx + (p.y - w.a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
      return {w.a.x + t * dx, w.a.y + t * dy};
    }
    auto at = [&](double a) { return Point2{w.c.x + w.r * std::cos(a), w.c.y + w.r * std::sin(a)}; };
    const double dx = p.x - w.c.x, dy = p.y - w.c.y, d = std::hypot(dx, dy);
    const double turn = 2 * std::numbers::pi;
    const double from = std::fmod(std::fmod(std::atan2(dy, dx) - w.a0, turn) + turn, turn);
    if (d > 0 && from <= w.a1 - w.a0) return {w.c.x + w.r * dx / d, w.c.y + w.r * dy / d};
    const Point2 s = at(w.a0), e = at(w.a1);
    return std::hypot(p.x - s.x, p.y - s.y) <= std::hypot(p.x - e.x, p.y - e.y) ? s : e;
  }

  std::vector<Wall> pieces_;
  std::vector<std::array<double, 4>> boxes_;  // of each piece: x0, y0, x1, y1
  std::vector<Segment> segments_;
  int cols_ = 0, rows_ = 0;
  std::vector<std::vector<int>> chordCells_, pieceCells_;
  mutable double crossingsY_ = std::numeric_limits<double>::quiet_NaN();
  mutable std::vector<double> crossings_;  // of the row at crossingsY_, sorted
};

// The walls as kernel curves, each running its drawn way.
PtrList* WallCurves(const std::vector<Wall>& walls) {
  PtrList* curves = NewPtrList();
  for (const Wall& w : walls) {
    if (!w.arc) {
      AppendPtrListItem(curves, NewLineCurve(&w.a, &w.b));
    } else if (w.a1 - w.a0 >= 2 * std::numbers::pi - 1e-12) {
      AppendPtrListItem(curves, NewCircleCurve(&w.c, w.r));
    } else {
      AppendPtrListItem(curves, NewArcCurve(&w.c, w.r, w.a0, w.a1 - w.a0, 1));
    }
  }
  return curves;
}

// The tool-centre regions as the pocket command makes them: chained and
// nested, marked as boundary, arc joints smoothed, offset by the radius.
RegionsOwner CentreRegions(const std::vector<Wall>& walls, double tool = kTool) {
  PtrList* curves = WallCurves(walls);
  RegionsOwner shapes(NewPtrList());
  EXPECT_GT(BuildRegionsFromCurves(curves, nullptr, 0, 0.0001, shapes.get()), 0);
  FreePtrListAndItems(curves, FreeCurveItem);
  for (void* r : PtrItems(shapes.get())) MarkSetBoundary(static_cast<ContourSet*>(r));
  SmoothArcJoints(shapes.get());
  RegionsOwner centres(NewPtrList());
  for (void* r : PtrItems(shapes.get())) OffsetContours(static_cast<ContourSet*>(r), -tool, nullptr, centres.get());
  return centres;
}

enum class Kind { kContourParallel, kZigzag };

struct ClearCase {
  std::string name;
  std::function<std::vector<Wall>()> walls;
  Point2 start;
  Kind kind;
};

void PrintTo(const ClearCase& c, std::ostream* out) { *out << c.name; }

class PocketClearing : public testing::TestWithParam<ClearCase> {
 protected:
  void SetUp() override { SetResolution(1e-6); }
  void TearDown() override { SetResolution(1e-6); }
};

TEST_P(PocketClearing, CutsEverythingTheToolCanReachAndNoWall) {
  const ClearCase& c = GetParam();
  const std::vector<Wall> drawn = c.walls();
  RegionsOwner centres = CentreRegions(drawn);
  ASSERT_GT(GetPtrListCount(centres.get()), 0);
  ToolPathOptionsOwner options(NewToolPathOptions());
  Point2 start = c.start;
  SetStartPointOption(options.get(), &start);
  SetStepOverOption(options.get(), kStep);
  SetToolRadiusOption(options.get(), kTool);
  SetInnerStartOption(options.get(), 1);
  SetAuxFlagOption(options.get(), 1);
  SetResidualPassOption(options.get(), 0);
  ToolPathOwner path(NewToolPath());
  if (c.kind == Kind::kContourParallel) {
    SetAngleOption(options.get(), 0);
    ASSERT_EQ(PocketContourParallel(centres.get(), options.get(), path.get()), 1);
  } else {
    SetAngleOption(options.get(), 0.012345 * std::numbers::pi / 180);
    ASSERT_EQ(PocketZigzag(centres.get(), options.get(), path.get()), 1);
  }
  std::vector<Point2> samples;
  std::vector<Segment> segments;
  FeedMoves(path.get(), 0.05, 0.02, &samples, &segments);
  ASSERT_FALSE(samples.empty());
  const Walls walls(drawn);
  double nearest = kTool;
  Point2 gouge{0, 0};
  for (const Point2& p : samples)
    if (const double d = walls.Distance(p); d < nearest) nearest = d, gouge = p;
  EXPECT_GE(nearest, kTool - 0.001) << "nearest the wall at " << gouge.x << " " << gouge.y;
  Point2 first{0, 0};
  EXPECT_EQ(UncutPoints(walls, segments, kTool + 1e-4, kRaster, &first), 0)
      << "first uncut at " << first.x << " " << first.y;
}

// An outline of arcs of 150 to 200 degrees and one line, counter-clockwise
// as drawn: offsets of its tool-centre region graze themselves where a
// convex and a concave arc meet, and the rings stopped after the first.
std::vector<Wall> BulgingArcs() {
  return {WallArc(91.697714, 80.141936, 25.804238, 315.479468, 360 + 131.362514),
          WallArc(47.914083, 70.001450, 39.815636, 47.825895, 198.543770),
          WallArc(15.886648, 46.598912, 12.168722, 118.043433, 316.130116),
          WallArc(41.698374, 22.714314, 23.001667, 325.773645, 360 + 137.797645),
          WallLine(60.716657, 9.776710, 97.925297, 42.887557),
          WallArc(103.578383, 52.742836, 11.361509, 240.160989, 360 + 54.993604)};
}

// A circle of radius 20 closed by a flat of 0.07 across its right-hand
// side: an arc of 359.8 degrees, whose top and bottom the zigzag missed.
std::vector<Wall> CircleWithFlat() {
  const double h = 0.0349;
  const double a = std::asin(h / 20) * 180 / std::numbers::pi, x = std::sqrt(400 - h * h);
  return {WallArc(0, 0, 20, a, 360 - a), WallLine(x, -h, x, h)};
}

// A slot 40 long and a hair wider than the tool, its ends half circles of
// 300 lines each: the offsets of an end's lines all cross within a hair of
// its centre, and the tool-centre region once ran 0.08 into the end wall.
std::vector<Wall> SlotOfShortLineEnds() {
  const double h = kTool + 0.0005;
  std::vector<Point2> p = {{0, 0}, {40, 0}};
  for (int k = 1; k < 300; ++k) p.push_back({40 + h * std::sin(std::numbers::pi * k / 300), h - h * std::cos(std::numbers::pi * k / 300)});
  p.push_back({40, 2 * h});
  p.push_back({0, 2 * h});
  for (int k = 1; k < 300; ++k) p.push_back({-h * std::sin(std::numbers::pi * k / 300), h + h * std::cos(std::numbers::pi * k / 300)});
  return Polyline(p);
}

// A D whose half circle (radius 25) is 300 lines, as importers give curves:
// a zigzag pass through the start point's cut line took most of a minute.
std::vector<Wall> DShapeOfLines() {
  std::vector<Point2> p = {{0, 0}, {40, 0}};
  for (int k = 1; k < 300; ++k) p.push_back({40 + 25 * std::sin(std::numbers::pi * k / 300), 25 - 25 * std::cos(std::numbers::pi * k / 300)});
  p.push_back({40, 50});
  p.push_back({0, 50});
  return Polyline(p);
}

std::vector<ClearCase> Cases() {
  struct Shape {
    const char* name;
    std::function<std::vector<Wall>()> walls;
    Point2 middle, nearWall;
  };
  const std::vector<Shape> shapes = {
      {"Rectangle", [] { return Rectangle(0, 0, 100, 50); }, {50, 25}, {50, 6}},
      {"Corners54", [] { return Rounded(100, 50, 5.4); }, {50, 25}, {50, 6}},
      {"Corners8", [] { return Rounded(100, 50, 8); }, {50, 25}, {94, 25}},
      {"UShape",
       [] { return Polyline({{0, 0}, {100, 0}, {100, 60}, {70, 60}, {70, 20}, {30, 20}, {30, 60}, {0, 60}}); },
       {50, 10},
       {15, 54}},
      {"WavyOutline", WavyWithIslands, {-45, 0}, {0, -55}},
      {"RectangleIsland", [] { return Joined(Rectangle(0, 0, 120, 80), Rectangle(40, 25, 80, 55)); }, {60, 70},
       {6, 40}},
      {"CircleIsland", [] { return Joined(Rectangle(0, 0, 120, 80), {WallCircle(60, 40, 12)}); }, {60, 70}, {114, 40}},
      {"BulgingArcs", BulgingArcs, {62.0008, 72.1126}, {79.3210, 33.6}},
      {"CircleWithFlat", CircleWithFlat, {12, 0}, {-14, 0}},
      {"TwoCloseIslands",
       [] { return Joined(Rectangle(0, 0, 120, 80), {WallCircle(45, 40, 12), WallCircle(80, 40, 12)}); },
       {62.5, 40},
       {60, 6}},
      {"SlotOfShortLineEnds", SlotOfShortLineEnds, {20, kTool + 0.0005}, {39.9, kTool + 0.0005}},
      {"DShapeOfLines", DShapeOfLines, {32.499931462, 25.020917317}, {20, 6}},
  };
  std::vector<ClearCase> cases;
  for (const Shape& s : shapes)
    for (Kind kind : {Kind::kContourParallel, Kind::kZigzag}) {
      const std::string k = kind == Kind::kZigzag ? "Zigzag" : "ContourParallel";
      cases.push_back({s.name + std::string("Middle") + k, s.walls, s.middle, kind});
      cases.push_back({s.name + std::string("NearWall") + k, s.walls, s.nearWall, kind});
    }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Pockets, PocketClearing, testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

// Square islands and an L, scaled to the tool, at step-overs of 1.2 to 1.8:
// about an island's corner the tool-centre region is a round of the radius,
// and a link from one ring to the next shorter than the step-over ran
// straight across it, 0.02 to 0.3 into the island.
struct CornerCase {
  std::string name;
  double tool, step;
  Kind kind;
};

void PrintTo(const CornerCase& c, std::ostream* out) { *out << c.name; }

class PocketCornerLinks : public testing::TestWithParam<CornerCase> {
 protected:
  void SetUp() override { SetResolution(1e-6); }
  void TearDown() override { SetResolution(1e-6); }
};

TEST_P(PocketCornerLinks, NoFeedComesNearerAnIslandOrWallThanTheRadius) {
  const CornerCase& c = GetParam();
  const double k = c.tool / 2;
  struct CornerShape {
    std::string name;
    std::vector<Wall> walls;
    Point2 start;
  };
  std::vector<CornerShape> shapes = {
      {"OffCentre", Joined(Rectangle(0, 0, 70 * k, 55 * k), Rectangle(13.7 * k, 9.3 * k, 41.9 * k, 37.5 * k)),
       {60 * k, 45 * k}},
      {"LShape", Polyline({{0, 0}, {60 * k, 0}, {60 * k, 25 * k}, {27 * k, 25 * k}, {27 * k, 55 * k}, {0, 55 * k}}),
       {10 * k, 10 * k}},
  };
  // Square islands of 20 to 40 (the report's: 40, 10 from every wall),
  // 7 to 12 from every wall.
  for (int side = 20; side <= 40; side += 10)
    for (int gap = 7; gap <= 12; ++gap)
      shapes.push_back({"SquareIsland" + std::to_string(side) + "Gap" + std::to_string(gap),
                        Joined(Rectangle(0, 0, (side + 2 * gap) * k, (side + 2 * gap) * k),
                               Rectangle(gap * k, gap * k, (side + gap) * k, (side + gap) * k)),
                        {3 * k, 3 * k}});
  for (const CornerShape& shape : shapes) {
    SCOPED_TRACE(shape.name);
    RegionsOwner centres = CentreRegions(shape.walls, c.tool);
    ASSERT_GT(GetPtrListCount(centres.get()), 0);
    ToolPathOptionsOwner options(NewToolPathOptions());
    Point2 start = shape.start;
    SetStartPointOption(options.get(), &start);
    SetStepOverOption(options.get(), c.step);
    SetToolRadiusOption(options.get(), c.tool);
    SetInnerStartOption(options.get(), 1);
    SetAuxFlagOption(options.get(), 1);
    SetResidualPassOption(options.get(), 0);
    ToolPathOwner path(NewToolPath());
    if (c.kind == Kind::kContourParallel) {
      SetAngleOption(options.get(), 0);
      ASSERT_EQ(PocketContourParallel(centres.get(), options.get(), path.get()), 1);
    } else {
      SetAngleOption(options.get(), 0.012345 * std::numbers::pi / 180);
      ASSERT_EQ(PocketZigzag(centres.get(), options.get(), path.get()), 1);
    }
    std::vector<Point2> samples;
    std::vector<Segment> segments;
    FeedMoves(path.get(), 0.01, 0.002, &samples, &segments);
    ASSERT_FALSE(samples.empty());
    const Walls walls(shape.walls);
    double nearest = c.tool;
    Point2 gouge{0, 0};
    for (const Point2& p : samples)
      if (const double d = walls.Distance(p); d < nearest) nearest = d, gouge = p;
    EXPECT_GE(nearest, c.tool - 0.001) << "nearest the wall at " << gouge.x << " " << gouge.y;
  }
}

std::vector<CornerCase> CornerCases() {
  std::vector<CornerCase> cases;
  for (double tool : {2.0, 5.0})
    for (int tenths = 12; tenths <= 18; ++tenths)
      for (Kind kind : {Kind::kContourParallel, Kind::kZigzag})
        cases.push_back({"Tool" + std::to_string(int(2 * tool)) + "Step" + std::to_string(tenths) +
                             (kind == Kind::kZigzag ? "Zigzag" : "ContourParallel"),
                         tool, tenths / 10.0, kind});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Pockets, PocketCornerLinks, testing::ValuesIn(CornerCases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
