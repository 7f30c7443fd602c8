// The three pockets (0xB080 rings, 0xB090 zigzag, 0xB100 island pocket
// without islands) through the real program, on outlines whose pockets once
// left parts uncut or failed: two lobes joined by a neck as wide as the
// tool plus k step-overs each side (k = 0 to 3), where the tool-centre
// region or its k-th ring pinches to nothing (the rings inside the lobes
// were never made, and nothing was said), with tools of 4, 6 and 10 and
// step-overs from 1.6 to the radius; and, with a tool of 10, outlines of
// arcs of 150 to 200 degrees with and without islands, a circle closed by a
// flat of 0.07 and the concave outline whose zigzag failed far out. Each
// near the origin, at (1e5, 1e5) and at (990000, -990000), where they are
// pocketed as near it. One run of the program per tool writes every pocket; each is
// run as a control runs it: the area the tool sweeps covers all it can
// reach inside the walls, and no tool centre comes nearer a wall than the
// radius (both but for the rounding of the words).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cam/nc_arc_words.h"
#include "probe_cam_run.h"
#include "probe_cam_walls.h"
#include "tests/cam/commands/pocket_reach.h"
#include "tests/outline_families.h"

namespace pocket_necks {
namespace {

using outline_families::Outline;
using pocket_reach::P2;

// A circle of radius 20 closed by a flat of 0.07 on its right.
Outline CircleWithFlat() {
  const double a = std::asin(0.0349 / 20) * 180 / outline_families::kPi;
  return {"CircleWithFlat",
          {outline_families::DrawnLoop({{19.99997, -0.0349, 19.99997, 0.0349}}, {{0, 0, 20, a, 360 - a}})}};
}

// An outline of arcs of 150 to 200 degrees (one concave) and a line, with
// two square islands when asked.
Outline WideArcs(bool islands) {
  Outline o{"WideArcs",
            {outline_families::DrawnLoop({{60.716657, 9.776710, 97.925297, 42.887557}},
                                         {{91.697714, 80.141936, 25.804238, 315.479468, 131.362514},
                                          {47.914083, 70.001450, 39.815636, 47.825895, 198.543770},
                                          {15.886648, 46.598912, 12.168722, 118.043433, 316.130116},
                                          {41.698374, 22.714314, 23.001667, 325.773645, 137.797645},
                                          {103.578383, 52.742836, 11.361509, 240.160989, 54.993604}})}};
  if (!islands) return o;
  for (const auto& [x0, y0, x1, y1] : {std::array<double, 4>{44, 54, 54, 64}, std::array<double, 4>{78, 62, 86, 70}})
    o.loops.push_back(outline_families::DrawnLoop(
        {{x0, y0, x0, y1}, {x0, y1, x1, y1}, {x1, y1, x1, y0}, {x1, y0, x0, y0}}, {}));
  return o;
}

// A pocket of one outline: where it is picked and started, and its command.
// The pockets of one shape and place follow each other and share its copy.
struct Pocket {
  std::string name;
  Outline outline;
  P2 at;     // where the outline is placed
  P2 pick;   // on a wall, before placing
  P2 start;  // inside, before placing
  std::string command;
  int shape = 0;
};

// The last as far out as the words of a program reach, with the copies.
const P2 kPlaces[] = {{0, 0}, {1e5, 1e5}, {990000, -990000}};
const char* const kPlaceNames[] = {"", "Far1e5", "Far990000"};
const char* const kCommands[][2] = {{"Rings", "0xB080"}, {"Zigzag", "0xB090"}, {"Island", "0xB100"}};

// One run of the program: a tool and step-over and the pockets cut with it.
struct NecksRun {
  std::string name;
  double radius, step;
  std::vector<Pocket> pockets;
};
void PrintTo(const NecksRun& r, std::ostream* os) { *os << r.name; }

std::vector<NecksRun> Runs() {
  std::vector<NecksRun> runs;
  for (const auto& [radius, step] : {std::pair{2.0, 1.6}, std::pair{3.0, 2.0}, std::pair{5.0, 4.0}}) {
    char name[64];
    std::snprintf(name, sizeof name, "NecksTool%dStep%d", int(2 * radius), int(std::lround(10 * step)));
    NecksRun run{name, radius, step, {}};
    for (int k = 0; k <= 3; ++k) {
      const Outline neck = outline_families::FittingNeck(radius, step, k);
      const P2 pick = {0, -radius - k * step}, start = neck.loops[0].back().c;
      for (size_t p = 0; p < 3; ++p)
        for (const auto& [kind, command] : kCommands)
          run.pockets.push_back({std::string(kPlaceNames[p]) + "K" + std::to_string(k) + kind, neck, kPlaces[p], pick,
                                 start, command, 3 * k + int(p)});
    }
    runs.push_back(run);
  }
  NecksRun shapes{"ShapesTool10Step4", 5, 4, {}};
  const struct {
    const char* name;
    Outline outline;
    P2 pick, start;
  } kShapes[] = {{"ConcaveSides", outline_families::ConcaveSides(), {49.552325, 80.890628}, {49.552325, 41.035180}},
                 {"CircleWithFlat", CircleWithFlat(), {-20, 0}, {12, 0}},
                 {"WideArcs", WideArcs(false), {79.3210, 26.3321}, {62.0008, 72.1126}}};
  int shape = 0;
  for (const auto& s : kShapes)
    for (size_t p = 0; p < 3; ++p, ++shape)
      for (const auto& [kind, command] : kCommands)
        shapes.pockets.push_back(
            {std::string(s.name) + kPlaceNames[p] + kind, s.outline, kPlaces[p], s.pick, s.start, command, shape});
  // The islands picked one by one in the island pocket.
  for (size_t p = 0; p < 3; ++p, ++shape)
    shapes.pockets.push_back({std::string("WideArcsIslands") + kPlaceNames[p], WideArcs(true), kPlaces[p],
                              {79.3210, 26.3321}, {62.0008, 72.1126}, "0xB100", shape});
  runs.push_back(shapes);
  return runs;
}

std::string PointText(P2 p) {
  char text[96];
  std::snprintf(text, sizeof text, "%.6f %.6f", p.x, p.y);
  return text;
}

// The script of one pocket: the view about the pick, the command, the
// pick (and the islands of an island pocket, one by one), the start point.
std::string PocketScript(const Pocket& p) {
  const P2 pick{p.pick.x + p.at.x, p.pick.y + p.at.y}, start{p.start.x + p.at.x, p.start.y + p.at.y};
  std::string s = "view 10 " + PointText(pick) + "\ncommand " + p.command + "\naction SetCamButton\nmove " +
                  PointText(pick) + "\nclick " + PointText(pick) + "\n";
  if (p.command == "0xB100") {
    for (size_t k = 1; k < p.outline.loops.size(); ++k) {
      const outline_families::Piece& side = p.outline.loops[k][0];
      const P2 on{(side.a.x + side.b.x) / 2 + p.at.x, (side.a.y + side.b.y) / 2 + p.at.y};
      s += "key y\nview 10 " + PointText(on) + "\nmove " + PointText(on) + "\nclick " + PointText(on) + "\n";
    }
    s += "key n\n";
  }
  char typed[96];
  std::snprintf(typed, sizeof typed, "type %.6f,%.6f\n", start.x, start.y);
  return s + typed + "key Escape\n";
}

std::string CamPage(double radius, double step) {
  std::ostringstream s;
  s << "Diameter=" << 2 * radius << "\r\nS=1000\r\nF=200\r\nZF=50\r\nAZF=0\r\nIZ=10\r\nR=2\r\nBZ=0\r\nEZ=-3\r\nQ=3\r\n"
    << "FA=0\r\nXY=" << step << "\r\nRout=0\r\nFloatPoint=3\r\n";
  return s.str();
}

class ProbePocketNecks : public testing::TestWithParam<NecksRun> {};

TEST_P(ProbePocketNecks, EachPocketSweepsAllTheToolReachesAndNoWall) {
  const NecksRun& run = GetParam();
  std::vector<Outline> outlines;
  std::vector<P2> places;
  std::string script;
  for (const Pocket& pocket : run.pockets) {
    // Each shape and place has a copy of its own, 400 to the right of the
    // last.
    Pocket p = pocket;
    p.at.x += 400.0 * p.shape;
    if (size_t(p.shape) == outlines.size()) {
      outlines.push_back(p.outline);
      places.push_back(p.at);
    }
    script += PocketScript(p);
  }
  std::string log;
  const std::vector<std::vector<std::string>> stages =
      probe_test::NcStages(probe_test::CamRunWith(script, CamPage(run.radius, run.step), cam_walls::OutlineDxf(outlines, places), &log));
  ASSERT_EQ(stages.size(), run.pockets.size()) << log;
  // What the pockets of a shape are measured against, made once for them.
  cam_walls::PlacedWalls shape{cam_walls::Frame({0, 0}), {}, {}, 0};
  std::unique_ptr<pocket_reach::Walls> walls;
  EXPECT_FALSE(probe_test::SaidARefusal(log)) << log;
  const double rounding = jv::WordsStrayBound(3) + 1e-4;
  for (size_t k = 0; k < stages.size(); ++k) {
    const Pocket& p = run.pockets[k];
    SCOPED_TRACE(p.name);
    const pocket_reach::ControlRun cut = pocket_reach::RunLines(stages[k]);
    EXPECT_EQ(cut.refused, 0);
    EXPECT_EQ(cut.rapidsInMaterial, 0);
    ASSERT_FALSE(cut.cuts.empty());
    const P2 place = places[size_t(p.shape)];
    if (k == 0 || p.shape != run.pockets[k - 1].shape) {
      walls = std::make_unique<pocket_reach::Walls>(outline_families::Moved(p.outline, place).Walls(),
                                                    2 * run.radius + 2);
      shape = cam_walls::WallsOf(p.outline, place, run.radius);
    }
    P2 at;
    EXPECT_GE(pocket_reach::NearestWall(*walls, cut.cuts, run.radius + 1, &at), run.radius - rounding)
        << at.x << " " << at.y;
    const cam_walls::SweptMeasure m = cam_walls::MeasureSwept(shape, cut.cuts, run.radius, rounding);
    EXPECT_LE(m.uncut, m.slivers) << "of " << m.reach << " mm2 the tool reaches";
    EXPECT_LE(m.outside, m.slivers);
  }
}

INSTANTIATE_TEST_SUITE_P(ProbeMachining, ProbePocketNecks, testing::ValuesIn(Runs()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace pocket_necks
