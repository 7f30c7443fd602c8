// Pockets of the three kinds on tables of outlines: random outlines of lines
// and arcs of 150 to 200 degrees (a fixed seed), some with islands, circles
// closed by flats of 0.01 to 0.3, at 0 to 3 decimals with R or I and J. The
// stage writer's NC lines are run as a control runs them; the tool centre
// must keep the radius from every wall but for the rounding, and every
// point a round tool can reach must lie within the radius of a cut.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "cam/nc_arc_words.h"
#include "cam/commands/pocket_milling.h"
#include "core/contours/contour_buffer.h"
#include "core/machining/cam_state.h"
#include "core/machining/stage_list.h"
#include "geometry/base/tolerances.h"
#include "geometry/toolpath/tool_path.h"
#include "tests/outline_families.h"
#include "pocket_reach.h"
#include "stage_output_double.h"
#include "tests/pi.h"

namespace {

using pocket_reach::P2;
using pocket_reach::Wall;

constexpr double kRadius = 5, kStep = 4;
// Random outlines of each family.
constexpr int kFamilySeeds = 12;

// A pocket as the work buffer holds it and as its walls are measured.
struct Pocket {
  std::vector<jv::tgContour> work;
  std::vector<Wall> walls;

  void Line(P2 a, P2 b) {
    work.push_back(stage_test::LineEntry(a.x, a.y, b.x, b.y));
    walls.push_back(pocket_reach::WallLine(a.x, a.y, b.x, b.y));
  }
  // The arc about c from angle `from` through `sweep` (signed, radians):
  // a counter-clockwise entry, or a clockwise one for a negative sweep.
  void Arc(P2 c, double r, double from, double sweep) {
    jv::tgContour e;
    e.Kind = sweep > 0 ? jv::kContourCounterClockwise : jv::kContourClockwise;
    e.CX() = c.x, e.CY() = c.y, e.R() = r;
    e.StartAngle() = sweep > 0 ? from : from + sweep;
    e.EndAngle() = sweep > 0 ? from + sweep : from;
    work.push_back(e);
    const double a0 = e.StartAngle() * 180 / kPi, a1 = e.EndAngle() * 180 / kPi;
    walls.push_back(pocket_reach::WallArc(c.x, c.y, r, a0, a1));
  }
  Pocket() = default;
  explicit Pocket(const outline_families::Outline& o) {
    for (const outline_families::Loop& loop : o.loops)
      for (const outline_families::Piece& p : loop) {
        if (!p.arc) Line(p.a, p.b);
        else if (std::fabs(p.sweep) >= 2 * kPi) Circle(p.c, p.r);
        else Arc(p.c, p.r, p.from, p.sweep);
      }
  }
  void Circle(P2 c, double r) {
    jv::tgContour e;
    e.Kind = jv::kContourRemoved;
    e.CX() = c.x, e.CY() = c.y, e.R() = r;
    work.push_back(e);
    walls.push_back(pocket_reach::WallCircle(c.x, c.y, r));
  }
  // The same walls moved by `by`.
  Pocket Moved(P2 by) const {
    Pocket p = *this;
    for (jv::tgContour& e : p.work) {
      e.V[0] += by.x, e.V[1] += by.y;
      if (e.IsLine()) e.V[2] += by.x, e.V[3] += by.y;
    }
    for (Wall& w : p.walls)
      for (P2* q : {&w.a, &w.b, &w.c}) q->x += by.x, q->y += by.y;
    return p;
  }
};

enum class Kind { kRings, kZigzag };

struct ReachCase {
  std::string name;
  std::string shape;  // rows of one shape share its walls
  Pocket pocket;
  P2 start;
  Kind kind;
  int decimals;
  bool byRadius;
  double radius = kRadius;  // of the tool
  double step = kStep;      // taken up to the radius
};
void PrintTo(const ReachCase& c, std::ostream* os) { *os << c.name; }

// How far the words of the decimals may put the tool off its path: the
// ends of a word half a unit of the last place off each way, R, I and J a
// tenth of a unit more.
double RoundingAllowance(int decimals) { return jv::WordsStrayBound(decimals) + 1e-3; }

// Plunges directly followed by a retract.
int PlungesLeftAtOnce(const ToolPath* path) {
  int n = 0;
  for (PtrNode* node = GetFirstPtrNode(path->items); node && node->next; node = node->next)
    if (static_cast<ToolPathItem*>(node->item)->kind == kToolPathPlunge &&
        static_cast<ToolPathItem*>(node->next->item)->kind == kToolPathRetract)
      ++n;
  return n;
}

class PocketReach : public testing::TestWithParam<ReachCase> {
 protected:
  KernelToleranceScope tolerances_;
};

TEST_P(PocketReach, CutsAllTheToolCanReachAndNoWall) {
  const ReachCase& c = GetParam();
  jv::CamPageValues page;
  page.Params.Diameter = 2 * c.radius, page.Params.S = 1000, page.Params.F = 200, page.Params.ZF = 50;
  page.Params.IZ = 10, page.Params.R = 2, page.Params.BZ = 0, page.Params.EZ = -3, page.Params.Q = 3;
  page.Params.XY = std::min(c.step, c.radius), page.Params.FA = 0;
  page.FloatPoint = c.decimals;
  page.ArcsByRadius = c.byRadius;
  jv::CamState cam;
  cam.ToolDiameter = 2 * c.radius, cam.StartZ = 0, cam.EndZ = -3;
  jv::AddStage(cam);
  stage_test::RecordedOutput out;
  // The kernel's path never plunges only to retract at once.
  int plungesLeft = 0;
  const auto watched = [&](jv::PocketRoutine routine) -> jv::PocketRoutine {
    return [&plungesLeft, routine](PtrList* regions, ToolPathOptions* options, ToolPath* path) {
      const int result = routine(regions, options, path);
      plungesLeft += PlungesLeftAtOnce(path);
      return result;
    };
  };
  const jv::PocketKernel kernel = jv::KernelPockets();
  const jv::PocketKernel watching = {watched(kernel.contourParallel), watched(kernel.zigzag)};
  const jv::PocketStage stage = jv::WritePocketNc(page, cam, c.pocket.work, {c.start.x, c.start.y},
                                                  c.kind == Kind::kRings, watching, out);
  EXPECT_EQ(plungesLeft, 0);
  ASSERT_TRUE(stage.written) << "message " << std::hex << stage.message << " " << stage.messageValue;
  const std::vector<std::string>& lines = cam.Stages.back().Lines;
  EXPECT_EQ(stage_test::ArcsEndingWhereTheyStart(lines), stage_test::Lines{});

  const pocket_reach::ControlRun run = pocket_reach::RunLines(lines);
  EXPECT_EQ(run.refused, 0);
  EXPECT_EQ(run.rapidsInMaterial, 0);
  ASSERT_FALSE(run.cuts.empty());
  const pocket_reach::Walls walls(c.pocket.walls, 8);
  const double allowance = RoundingAllowance(c.decimals);
  P2 at;
  const double nearest = pocket_reach::NearestWall(walls, run.cuts, c.radius + 1, &at);
  EXPECT_GE(nearest, c.radius - allowance) << "at " << at.x << " " << at.y;
  // What the tool can reach is the shape's: worked out once for its rows.
  static std::map<std::pair<std::string, double>, pocket_reach::Reach> reaches;
  const std::pair<std::string, double> key = {c.shape, c.radius};
  auto known = reaches.find(key);
  if (known == reaches.end()) known = reaches.emplace(key, pocket_reach::ReachOf(walls, c.radius, 0.2)).first;
  const pocket_reach::Reach& reach = known->second;
  P2 first;
  const int uncut = pocket_reach::UncutPoints(reach, run.cuts, c.radius + allowance, &first);
  EXPECT_EQ(uncut, 0) << uncut * 0.04 << " mm2 of " << reach.Area() << " uncut, the first at " << first.x
                      << " " << first.y;
}

// ---- the shapes -----------------------------------------------------------------

// The outline of arcs of 150 to 200 degrees whose rings stopped after the
// first, as drawn (counter-clockwise arcs, the one concave arc included).
Pocket BulgingArcs() {
  Pocket p;
  const double k = kPi / 180;
  const struct {
    double cx, cy, r, a0, a1;
  } arcs[] = {{91.697714, 80.141936, 25.804238, 315.479468, 360 + 131.362514},
              {47.914083, 70.001450, 39.815636, 47.825895, 198.543770},
              {15.886648, 46.598912, 12.168722, 118.043433, 316.130116},
              {41.698374, 22.714314, 23.001667, 325.773645, 360 + 137.797645},
              {103.578383, 52.742836, 11.361509, 240.160989, 360 + 54.993604}};
  for (const auto& a : arcs) p.Arc({a.cx, a.cy}, a.r, a.a0 * k, (a.a1 - a.a0) * k);
  p.Line({60.716657, 9.776710}, {97.925297, 42.887557});
  return p;
}

// Three concave arcs and a line, the outline of the report whose zigzag
// pocket failed at (1e5, -1e5) and not at the origin.
Pocket ConcaveSides() {
  Pocket p;
  const double k = kPi / 180;
  p.Arc({49.552324841, -161.457991772}, 168.890840498, 72.938468780 * k, (107.061531220 - 72.938468780) * k);
  p.Arc({-101.099655158, 40.445314109}, 204.248836250, 348.578813725 * k, (371.421186275 - 348.578813725) * k);
  p.Line({99.104649681, 80.890628218}, {0, 80.890628218});
  p.Arc({200.204304839, 40.445314109}, 204.248836250, 168.578813725 * k, (191.421186275 - 168.578813725) * k);
  return p;
}

// Lobes of radius 6.04 and 7.36 joined by a neck that a tool of 10.67
// just fits, turned about the origin and moved to (1e5, 1e5), the arcs by
// their angles in degrees as a drawing holds them: cut apart at the neck,
// the zigzag found the first cell of the right lobe a sliver without an
// inside and gave up on the whole pocket.
Pocket TinyLobesFar() {
  const double h = 5.3339709791611547, r1 = 6.0393323914746153, r2 = 7.3619246806487277, gap = 2.9054869482299006,
               turn = 6.2579829125771713, o = 1e5;
  const double a1 = std::asin(h / r1), a2 = std::asin(h / r2), xl = -gap / 2, xr = gap / 2;
  const double cl = xl - r1 * std::cos(a1), cr = xr + r2 * std::cos(a2);
  const double c = std::cos(turn), sn = std::sin(turn), tdeg = turn * 180 / kPi;
  const auto at = [&](double x, double y) { return P2{o + x * c - y * sn, o + x * sn + y * c}; };
  const auto arc = [&](Pocket& p, P2 centre, double r, double deg0, double deg1) {
    jv::tgContour e;
    e.Kind = jv::kContourCounterClockwise;
    e.CX() = centre.x, e.CY() = centre.y, e.R() = r;
    e.StartAngle() = deg0 * kPi / 180, e.EndAngle() = deg1 * kPi / 180;
    if (e.EndAngle() < e.StartAngle()) e.EndAngle() += 2 * kPi;
    p.work.push_back(e);
    p.walls.push_back(pocket_reach::WallArc(centre.x, centre.y, r, deg0, deg1));
  };
  Pocket p;
  const double d1 = a1 * 180 / kPi, d2 = a2 * 180 / kPi;
  p.Line(at(xl, -h), at(xr, -h));
  arc(p, at(cr, 0), r2, 180 + d2 + tdeg, 180 - d2 + tdeg);
  p.Line(at(xr, h), at(xl, h));
  arc(p, at(cl, 0), r1, d1 + tdeg, 360 - d1 + tdeg);
  return p;
}

// A circle of radius 20 about the origin closed by a flat of the length
// across the direction `at` (radians).
Pocket CircleWithFlat(double flat, double at) {
  Pocket p;
  const double a = std::asin(flat / 40);
  p.Arc({0, 0}, 20, at + a, 2 * kPi - 2 * a);
  const P2 e{20 * std::cos(at - a), 20 * std::sin(at - a)}, s{20 * std::cos(at + a), 20 * std::sin(at + a)};
  p.Line(e, s);
  return p;
}

// The random outline of the seed, with islands for every third one, and a
// start point in its tool-centre region.
ReachCase RandomPocket(int seed) {
  std::mt19937 rng(112000 + seed);
  ReachCase c;
  outline_families::Outline outline{"", {outline_families::WideArcs(rng)}};
  const int islands = seed % 3 == 2 ? 1 + seed % 2 : 0;
  outline_families::AddIslands(rng, outline, islands);
  c.pocket = Pocket(outline);
  EXPECT_TRUE(outline_families::FreePoint(rng, c.pocket.walls, kRadius + 0.5, &c.start));
  c.name = "Random" + std::to_string(seed) + (islands ? "Islands" : "");
  return c;
}

std::vector<ReachCase> Cases() {
  std::vector<ReachCase> cases;
  // Each row takes one of the eight number settings, in turn.
  auto add = [&](const std::string& name, const Pocket& pocket, P2 start, Kind kind, int setting,
                 double radius = kRadius, double step = kStep) {
    const int decimals = setting % 4;
    const bool byRadius = (setting / 4) % 2 == 0;
    cases.push_back({name + (kind == Kind::kRings ? "Rings" : "Zigzag") + std::to_string(decimals) +
                         (byRadius ? "R" : "IJ"),
                     name, pocket, start, kind, decimals, byRadius, radius, step});
  };
  int row = 0;
  for (const Kind kind : {Kind::kRings, Kind::kZigzag}) {
    add("BulgingArcs", BulgingArcs(), {62.0008, 72.1126}, kind, row++);
    add("BulgingArcsNearTheLine", BulgingArcs(), {79.3210, 33.6}, kind, row++);
    for (const double flat : {0.01, 0.03, 0.0698, 0.15, 0.3}) {
      const std::string name = "Flat" + std::to_string(int(std::lround(flat * 1000)));
      add(name, CircleWithFlat(flat, 0), {12, 0}, kind, row++);
      add(name + "AtTheTop", CircleWithFlat(flat, kPi / 2), {0, -12}, kind, row++);
    }
  }
  // The island pocket of the bulging outline with two islands.
  Pocket islands = BulgingArcs();
  islands.Circle({50, 60}, 8);
  islands.Circle({85, 70}, 5);
  add("BulgingArcsTwoIslands", islands, {62.0008, 72.1126}, Kind::kRings, row++);

  // The first sixteen; two whose start point once lay outside a region cut
  // before (605) or whose start ring a branch once restarted (119), where
  // the tool plunged at the start and left it at once; and two whose ring a
  // few tenths across once came out as a whole circle at no decimals (88,
  // 384).
  std::vector<int> seeds = {88, 119, 384, 605};
  for (int i = 0; i < 16; ++i) seeds.push_back(i);
  for (const int seed : seeds) {
    const ReachCase r = RandomPocket(seed);
    // Islands come in through the island pocket, which cuts rings.
    add(r.name, r.pocket, r.start, Kind::kRings, 2 * seed);
    if (r.name.find("Islands") == std::string::npos) add(r.name, r.pocket, r.start, Kind::kZigzag, 2 * seed + 1);
  }

  // Outlines whose offset once came out empty, with tools of 10, 6 and 16:
  // where two edges leaving a corner cross again just past it, the pocket
  // was refused as though the tool did not fit.
  for (const outline_families::Outline& o :
       {outline_families::Dented(), outline_families::StarTips(), outline_families::StarNotches()})
    for (const double radius : {5.0, 3.0, 8.0}) {
      std::mt19937 rng(int(radius * 100));
      const Pocket pocket(o);
      P2 start;
      if (!outline_families::FreePoint(rng, pocket.walls, radius + 0.5, &start)) continue;
      const std::string name = o.family + "Tool" + std::to_string(int(2 * radius));
      for (const Kind kind : {Kind::kRings, Kind::kZigzag}) add(name, pocket, start, kind, row++, radius);
    }

  // Random outlines of every family: stars, dumbbells, slots, notches,
  // dents and wide arcs, islands in some.
  for (const char* family : {"Star", "Dumbbell", "Slot", "Notches", "Dents", "Cusps", "WideArcs"})
    for (int seed = 0; seed < kFamilySeeds; ++seed) {
      const outline_families::Outline o = outline_families::RandomOutline(family, seed);
      std::mt19937 rng(seed);
      const Pocket pocket(o);
      P2 start;
      if (!outline_families::FreePoint(rng, pocket.walls, kRadius + 0.5, &start)) continue;
      const std::string name = std::string(family) + std::to_string(seed) + (o.loops.size() > 1 ? "Islands" : "");
      add(name, pocket, start, Kind::kRings, row++);
      if (o.loops.size() == 1) add(name, pocket, start, Kind::kZigzag, row++);
    }
  // Necks as wide as the tool plus k step-overs each side, with tools of
  // 4, 6 and 10 and step-overs from 1.6 to the radius, near the origin and
  // far from it: the ring k step-overs in (or the tool-centre region itself,
  // k = 0) pinches in the neck, and the rings inside the lobes were once
  // never made; far out, the zigzag once found no pass at all.
  const struct {
    const char* name;
    P2 at;
  } places[] = {{"", {0, 0}}, {"Far1e5", {1e5, 1e5}}, {"Far990000", {990000, -990000}}};
  for (const auto& [radius, step] : {std::pair{2.0, 1.6}, std::pair{3.0, 2.0}, std::pair{3.0, 3.0},
                                     std::pair{5.0, 1.6}, std::pair{5.0, 4.0}})
    {
      for (int k = 0; k <= 3; ++k) {
        const outline_families::Outline neck = outline_families::FittingNeck(radius, step, k);
        const P2 start = neck.loops[0].back().c;  // the middle of the larger lobe
        for (const auto& place : places) {
          char name[64];
          std::snprintf(name, sizeof name, "FittingNeck%sTool%dStep%dK%d", place.name, int(2 * radius),
                        int(std::lround(10 * step)), k);
          for (const Kind kind : {Kind::kRings, Kind::kZigzag})
            add(name, Pocket(neck).Moved(place.at), {start.x + place.at.x, start.y + place.at.y}, kind, row++,
                radius, step);
        }
      }
    }
  // Tool 10 where a ring meets a wall or an island exactly along a line:
  // the outline (0,0)-(100,70) with the island (20,15)-(45,45) one
  // step-over of 5 above the ring along the bottom wall (the rings after
  // it were given up, 1 152 mm2 uncut), and with the same island drawn as
  // a notch of the outline from its bottom wall; step-overs up to the
  // radius, the notch by rings and by zigzag passes.
  {
    Pocket island;
    for (const auto& [a, b] : {std::pair{P2{0, 0}, P2{100, 0}}, {P2{100, 0}, P2{100, 70}}, {P2{100, 70}, P2{0, 70}},
                               {P2{0, 70}, P2{0, 0}}, {P2{20, 15}, P2{45, 15}}, {P2{45, 15}, P2{45, 45}},
                               {P2{45, 45}, P2{20, 45}}, {P2{20, 45}, P2{20, 15}}})
      island.Line(a, b);
    Pocket notch;
    const std::vector<P2> corners = {{0, 0}, {20, 0}, {20, 45}, {45, 45}, {45, 0}, {100, 0}, {100, 70}, {0, 70}};
    for (size_t k = 0; k < corners.size(); ++k) notch.Line(corners[k], corners[(k + 1) % corners.size()]);
    for (const double step : {1.0, 2.0, 2.5, 3.0, 4.0, 5.0}) {
      const std::string at = "Step" + std::to_string(int(std::lround(step * 10)));
      add("IslandAStepAboveTheBottom" + at, island, {72.5, 30}, Kind::kRings, row++, 5, step);
      for (const Kind kind : {Kind::kRings, Kind::kZigzag})
        add("NotchFromTheBottom" + at, notch, {72.5, 30}, kind, row++, 5, step);
    }
  }
  // Arcs of 150 to 200 degrees, with and without islands, and circles with
  // small flats, far from the origin: pocketed as near it.
  for (const Kind kind : {Kind::kRings, Kind::kZigzag})
    add("TinyLobesFar", TinyLobesFar(), TinyLobesFar().walls.back().c, kind, row++, 5.333970979161155, 4.99);
  // The words of a program reach 999999.999.
  for (const P2 at : {P2{0, 0}, P2{1e5, -1e5}, P2{990000, 990000}})
    for (const Kind kind : {Kind::kRings, Kind::kZigzag})
      add("ConcaveSides" + std::to_string(int(std::lround(at.x))), ConcaveSides().Moved(at),
          {49.552325 + at.x, 41.035180 + at.y}, kind, row++);
  for (const auto& place : places) {
    if (place.at.x == 0) continue;
    Pocket islands = BulgingArcs();
    islands.Circle({50, 60}, 8);
    islands.Circle({85, 70}, 5);
    const P2 at = place.at;
    for (const Kind kind : {Kind::kRings, Kind::kZigzag}) {
      add("BulgingArcs" + std::string(place.name), BulgingArcs().Moved(at), {62.0008 + at.x, 72.1126 + at.y}, kind,
          row++);
      add("Flat70" + std::string(place.name), CircleWithFlat(0.0698, 0).Moved(at), {12 + at.x, at.y}, kind, row++);
    }
    add("BulgingArcsTwoIslands" + std::string(place.name), islands.Moved(at), {62.0008 + at.x, 72.1126 + at.y},
        Kind::kRings, row++);
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Pockets, PocketReach, testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
