// The three pockets (0xB080 rings, 0xB090 zigzag, 0xB100 island pocket)
// through the real program on outlines drawn as many short lines (ellipses,
// a circle and a wavy outline of 100 to 2000 lines), and the island pocket
// on islands that share a side or a corner with each other or touch the
// outer wall, with tools of 1, 4 and 10 at 0 to 3 decimals. Each stage is
// read by LinuxCNC's rs274, which must take it and move as the NC view
// draws; then, run as a control runs it, the tool sweeps all it can reach
// inside the walls and nothing outside them or inside an island, and no
// tool centre comes nearer a wall (islands' included) than the radius, both
// but for the rounding of the words. The rings once stopped short of the
// middle of an outline of many short lines, an island picked at a corner
// it shares with another took the next pick as the answer to a question
// (that island was machined away), and the tool centre ran into the end of
// a slot a hair wider than the tool whose ends were many short lines.
// Square islands and an L at step-overs of 1.2 to 1.8: a link between rings
// cut across an island's corner. Islands past the 2 999 elements the pocket
// holds, and an island picked twice, were milled through; such pockets are
// now refused and say why.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cam/nc_arc_words.h"
#include "linuxcnc_pocket_measure.h"
#include "probe_cam_run.h"
#include "probe_cam_walls.h"
#include "required_inputs.h"
#include "rs274_reader.h"
#include "temp_folder.h"
#include "tests/cam/commands/pocket_reach.h"
#include "tests/cam/ncview/nc_trace.h"
#include "tests/outline_families.h"

namespace pocket_shapes {
namespace {


// n lines round (c.x + a·m(t)·cos t, c.y + b·m(t)·sin t), m = 1 + w·sin 7t.
Loop Round(P2 c, double a, double b, int n, double w = 0) {
  std::vector<P2> p;
  for (int k = 0; k < n; ++k) {
    const double t = 2 * kShapePi * k / n, m = 1 + w * std::sin(7 * t);
    p.push_back({c.x + a * m * std::cos(t), c.y + b * m * std::sin(t)});
  }
  return Polygon(p);
}

Loop Rectangle100x60() { return Square(0, 0, 100, 60); }

// A pocket of a shape: where its outer wall is picked, the islands picked
// one by one (the island pocket only), and the start point.
struct Shape {
  std::string name;
  Outline outline;
  P2 pick;
  std::vector<P2> islandPicks;
  P2 start;
  std::vector<std::string> commands;
  bool sharedLinesOnce = false;  // a line two loops hold is drawn once
  // By island: the clicks that answer the chain's questions, on the way
  // along the island meant, where the lines allow another figure.
  std::vector<std::vector<P2>> answers = {};
};

const std::vector<std::string> kAllPockets = {"0xB080", "0xB090", "0xB100"};
const std::vector<std::string> kIslandPocket = {"0xB100"};
const std::vector<std::string> kZigzagPocket = {"0xB090"};

// A slot `length` long, 2r + 0.001 wide, whose ends are half circles of n
// lines.
Loop SlotOfLineEnds(double r, int n, double length = 40) {
  const double h = r + 0.0005;
  std::vector<P2> p = {{0, 0}, {length, 0}};
  for (int k = 1; k < n; ++k) p.push_back({length + h * std::sin(kShapePi * k / n), h - h * std::cos(kShapePi * k / n)});
  p.push_back({length, 2 * h});
  p.push_back({0, 2 * h});
  for (int k = 1; k < n; ++k) p.push_back({-h * std::sin(kShapePi * k / n), h + h * std::cos(kShapePi * k / n)});
  return Polygon(p);
}

// A D, 40 x 50 and a half circle of radius 25 drawn as n lines.
Loop DOfLines(int n) {
  std::vector<P2> p = {{0, 0}, {40, 0}};
  for (int k = 1; k < n; ++k) p.push_back({40 + 25 * std::sin(kShapePi * k / n), 25 - 25 * std::cos(kShapePi * k / n)});
  p.push_back({40, 50});
  p.push_back({0, 50});
  return Polygon(p);
}

// The shapes for a tool of radius r.
std::vector<Shape> AllShapes(double r) {
  std::vector<Shape> shapes = {
      // The ellipse of the report: 500 lines, semi-axes 40 and 18.
      {"Ellipse500", {"", {Round({40, 30}, 40, 18, 500)}}, {40.251249737, 47.974157318}, {}, {40, 30}, kAllPockets},
      {"Ellipse100", {"", {Round({0, 0}, 30, 12, 100)}}, {0, -11.99}, {}, {3, 1}, kAllPockets},
      // Its last ring at tool 10 runs round a disk of the step-over's radius.
      {"Circle2000", {"", {Round({0, 0}, 17, 17, 2000)}}, {-16.99, 0}, {}, {0, 0}, kAllPockets},
      {"Wavy1000", {"", {Round({0, 0}, 36, 20, 1000, 0.06)}}, {35.98, 0.06}, {}, {-2, 1}, kAllPockets},
      // The drawing of the report: the islands (20, 20)-(40, 40) and
      // (40, 20)-(60, 40), each drawn whole, so that the side they share is
      // drawn twice; each picked below its bottom side.
      {"IslandsSharingASide",
       {"", {Rectangle100x60(), Square(20, 20, 40, 40), Square(40, 20, 60, 40)}},
       {50, 0.2},
       {{30, 19.8}, {50, 19.8}},
       {80, 30},
       kIslandPocket,
       false,
       {{{40, 30}}, {{40, 30}, {50, 40}}}},
      // The same picked inside each island at the corner they share.
      {"IslandsSharingASidePickedAtTheCorner",
       {"", {Rectangle100x60(), Square(20, 20, 40, 40), Square(40, 20, 60, 40)}},
       {50, 0.2},
       {{39.8, 20.3}, {40.3, 20.2}},
       {80, 30},
       kIslandPocket,
       false,
       {{{30, 40}}, {{40, 30}}}},
      // The side they share drawn once: both islands are chained over it.
      {"IslandsSharingOneLine",
       {"", {Rectangle100x60(), Polygon({{40, 20}, {40, 40}, {20, 40}, {20, 20}}), Square(40, 20, 60, 40)}},
       {50, 0.2},
       {{30, 40.2}, {50, 40.2}},
       {80, 30},
       kIslandPocket,
       true,
       {{{40, 30}, {30, 20}}, {{40, 30}}}},
      // One picked inside, the other outside: the two run the same way along
      // the side they share.
      {"IslandsSharingASidePickedEachWay",
       {"", {Rectangle100x60(), Square(20, 20, 40, 40), Square(40, 20, 60, 40)}},
       {50, 0.2},
       {{39.8, 20.3}, {50, 19.8}},
       {80, 30},
       kIslandPocket,
       false,
       {{{30, 40}}, {{40, 30}, {50, 40}}}},
      // The side they share drawn whole for one island and in two halves for
      // the other, as drawings joined from two sources often hold it.
      {"IslandsSharingASideDrawnInParts",
       {"", {Rectangle100x60(), Square(20, 20, 40, 40), Polygon({{40, 20}, {60, 20}, {60, 40}, {40, 40}, {40, 30}})}},
       {50, 0.2},
       {{30, 19.8}, {50, 19.8}},
       {80, 30},
       kIslandPocket,
       false,
       {{{40, 35}}, {{40, 25}, {50, 40}}}},
      {"IslandsSharingACorner",
       {"", {Rectangle100x60(), Square(20, 12, 40, 30), Square(40, 30, 60, 48)}},
       {50, 0.2},
       {{30, 11.8}, {50, 48.2}},
       {80, 10},
       kIslandPocket,
       false,
       {{{40, 20}}, {{40, 40}}}},
      // A diamond whose lower corner stands on the outer bottom wall, and a
      // square whose left side lies along the outer left wall.
      {"IslandsTouchingTheOuterWall",
       {"", {Rectangle100x60(), Polygon({{50, 0}, {62, 12}, {50, 24}, {38, 12}}), Square(0, 36, 20, 50)}},
       {0.2, 20},
       {{56.15, 18.15}, {10, 50.2}},
       {85, 40},
       kIslandPocket},
      // Islands of many short lines in an outline of many short lines.
      {"IslandsOfManyLines",
       {"", {Round({0, 0}, 48, 28, 600), Round({-20, 0}, 7, 7, 200), Round({18, 2}, 12, 6, 300, 0.05)}},
       {0, -27.99},
       {{-27.2, 0}, {18, 7.9}},
       {0, 18},
       kIslandPocket},
      // A hair wider than the tool: the offsets of an end's lines all cross
      // near its centre, and the tool centre ran 0.013 into the end wall.
      {"SlotOf60LineEnds", {"", {SlotOfLineEnds(r, 60)}}, {20, 0}, {}, {20, r + 0.0005}, kAllPockets},
      // A zigzag pass through the start point's cut line took a hundred
      // times as long as with the half circle as an arc.
      {"DOf300Lines", {"", {DOfLines(300)}}, {20, 0.01}, {}, {32.499931462, 25.020917317}, kZigzagPocket},
  };
  return shapes;
}

// The shapes as a DXF drawing of lines, each moved to its place.
std::string ShapesDxf(const std::vector<Shape>& shapes, const std::vector<P2>& places) {
  std::ostringstream dxf;
  dxf.precision(17);
  dxf << "0\nSECTION\n2\nENTITIES\n";
  for (size_t k = 0; k < shapes.size(); ++k) {
    std::vector<std::array<double, 4>> drawn;
    for (const Loop& loop : shapes[k].outline.loops)
      for (const outline_families::Piece& p : loop) {
        std::array<double, 4> line{p.a.x, p.a.y, p.b.x, p.b.y}, back{p.b.x, p.b.y, p.a.x, p.a.y};
        if (shapes[k].sharedLinesOnce && (std::ranges::count(drawn, line) || std::ranges::count(drawn, back))) continue;
        drawn.push_back(line);
        dxf << "0\nLINE\n8\n0\n10\n" << p.a.x + places[k].x << "\n20\n" << p.a.y + places[k].y << "\n11\n"
            << p.b.x + places[k].x << "\n21\n" << p.b.y + places[k].y << "\n";
      }
  }
  dxf << "0\nENDSEC\n0\nEOF\n";
  return dxf.str();
}

// One tool with its step-over, and the pockets cut with it at every setting.
struct ToolRun {
  std::string name;
  double radius, step;
};
void PrintTo(const ToolRun& r, std::ostream* os) { *os << r.name; }

// Each shape has a copy of its own, this far to the right of the last.
constexpr double kShapeSpacing = 300;

std::string ShapePointText(P2 p) {
  char text[96];
  std::snprintf(text, sizeof text, "%.6f %.6f", p.x, p.y);
  return text;
}

// The script of one pocket: the view about the pick, the command, the pick
// (and the islands of an island pocket, one by one), the start point.
std::string ShapePocketScript(const Shape& s, const std::string& command, P2 at) {
  const auto moved = [&](P2 p) { return P2{p.x + at.x, p.y + at.y}; };
  const auto click = [&](P2 p) {
    const std::string xy = ShapePointText(moved(p));
    return "view 10 " + xy + "\nmove " + xy + "\nclick " + xy + "\n";
  };
  std::string script = "command " + command + "\naction SetCamButton\n" + click(s.pick);
  if (command == "0xB100") {
    for (size_t k = 0; k < s.islandPicks.size(); ++k) {
      script += "key y\n" + click(s.islandPicks[k]);
      if (k < s.answers.size())
        for (const P2& a : s.answers[k]) script += click(a);
    }
    script += "key n\n";
  }
  char typed[96];
  std::snprintf(typed, sizeof typed, "type %.6f,%.6f\n", moved(s.start).x, moved(s.start).y);
  return script + typed + "key Escape\n";
}

std::string ShapesCamPage(double radius, double step, int floatPoint) {
  std::ostringstream s;
  s << "Diameter=" << 2 * radius << "\r\nS=1000\r\nF=200\r\nZF=50\r\nAZF=0\r\nIZ=10\r\nR=2\r\nBZ=0\r\nEZ=-3\r\nQ=3\r\n"
    << "FA=0\r\nXY=" << step << "\r\nRout=" << floatPoint % 2 << "\r\nFloatPoint=" << floatPoint << "\r\n";
  return s.str();
}

// A pocket of the run: its shape and command.
struct ShapePocket {
  size_t shape;
  std::string command;
};

std::vector<ShapePocket> Pockets() {
  std::vector<ShapePocket> pockets;
  // The shapes and their commands are the same for every radius.
  const std::vector<Shape> shapes = AllShapes(1);
  for (size_t k = 0; k < shapes.size(); ++k)
    for (const std::string& command : shapes[k].commands) pockets.push_back({k, command});
  return pockets;
}

P2 Place(size_t shape) { return {kShapeSpacing * double(shape), 0}; }

// One run of the program at a setting: every pocket, then machining end.
struct ShapesRun {
  std::vector<std::vector<std::string>> stages;
  std::string log;
};

ShapesRun WriteShapes(const ToolRun& tool, int floatPoint) {
  const std::vector<Shape> shapes = AllShapes(tool.radius);
  std::vector<P2> places;
  for (size_t k = 0; k < shapes.size(); ++k) places.push_back(Place(k));
  std::string script;
  for (const ShapePocket& p : Pockets()) script += ShapePocketScript(shapes[p.shape], p.command, Place(p.shape));
  ShapesRun run;
  run.stages = probe_test::NcStages(probe_test::CamRunWith(script, ShapesCamPage(tool.radius, tool.step, floatPoint),
                                             ShapesDxf(shapes, places), &run.log));
  return run;
}

class LinuxCncPocketShapes : public testing::TestWithParam<ToolRun> {};

TEST_P(LinuxCncPocketShapes, ReaderTakesEachAndItSweepsAllTheToolReachesAndNoWall) {
  JV_REQUIRE_INPUT(std::filesystem::exists(rs274_reader::kRs274), "LinuxCNC's rs274");
  const ToolRun& tool = GetParam();
  const std::vector<Shape> shapes = AllShapes(tool.radius);
  const std::vector<ShapePocket> pockets = Pockets();
  // The settings' programs are written side by side.
  std::vector<ShapesRun> runs(4);
  {
    std::vector<std::thread> writers;
    for (int fp = 0; fp < 4; ++fp) writers.emplace_back([&, fp] { runs[size_t(fp)] = WriteShapes(tool, fp); });
    for (std::thread& t : writers) t.join();
  }
  std::vector<ShapeWalls> walls;
  for (size_t k = 0; k < shapes.size(); ++k) walls.push_back(WallsOf(shapes[k].outline, Place(k), tool.radius));
  TempFolder temp("jv_linuxcnc_shapes");
  for (int fp = 0; fp < 4; ++fp) {
    SCOPED_TRACE("FloatPoint=" + std::to_string(fp));
    const ShapesRun& run = runs[size_t(fp)];
    EXPECT_EQ(Complaints(run.log), "");
    ASSERT_EQ(run.stages.size(), pockets.size()) << run.log;
    // The stages are read and measured side by side: rs274 waits mostly for
    // its own start, the measures are each a stage's own.
    std::vector<StageMeasure> measures(pockets.size());
    {
      std::vector<std::thread> workers;
      for (size_t k = 0; k < pockets.size(); ++k)
        workers.emplace_back([&, k] {
          measures[k] = MeasureStage(run.stages[k], fp, walls[pockets[k].shape], tool.radius,
                                     temp / (std::to_string(fp) + "_" + std::to_string(k)));
        });
      for (std::thread& t : workers) t.join();
    }
    for (size_t k = 0; k < pockets.size(); ++k) {
      SCOPED_TRACE(shapes[pockets[k].shape].name + " " + pockets[k].command);
      ExpectClean(measures[k], tool.radius, fp);
    }
  }
}

// A step-over of 80 % of the diameter, above the radius: the last ring of
// a region, or a lobe the next ring leaves out, no longer reaches all that
// lies inside it.
INSTANTIATE_TEST_SUITE_P(Pockets, LinuxCncPocketShapes,
                         testing::Values(ToolRun{"Tool1", 0.5, 0.4}, ToolRun{"Tool4", 2, 1.6},
                                         ToolRun{"Tool10", 5, 4}, ToolRun{"Tool4WideStep", 2, 3.2}),
                         [](const auto& info) { return info.param.name; });


// A slot 0.01 long and 1.001 wide whose ends are 300 lines each, tool 1: the
// tool-centre region is a strip a thousandth wide whose ends are runs of
// offset lines each far shorter than the tolerance. Dropped whole, such
// runs left no region and no program.
TEST(LinuxCncShortSlot, EachPocketMakesAProgramTheReaderTakes) {
  JV_REQUIRE_INPUT(std::filesystem::exists(rs274_reader::kRs274), "LinuxCNC's rs274");
  constexpr double r = 0.5;
  constexpr int kDecimals = 3;
  const Shape slot{"ShortSlotOf300LineEnds", {"", {SlotOfLineEnds(r, 300, 0.01)}}, {0.005, 0}, {}, {0.005, r + 0.0005},
                   kAllPockets};
  std::string script;
  for (const std::string& command : slot.commands) script += ShapePocketScript(slot, command, {0, 0});
  std::string log;
  const std::vector<std::vector<std::string>> stages = probe_test::NcStages(
      probe_test::CamRunWith(script, ShapesCamPage(r, 0.4, kDecimals), ShapesDxf({slot}, {{0, 0}}), &log));
  EXPECT_EQ(Complaints(log), "");
  ASSERT_EQ(stages.size(), slot.commands.size()) << log;
  const ShapeWalls walls = WallsOf(slot.outline, {0, 0}, r);
  TempFolder temp("jv_linuxcnc_short_slot");
  for (size_t k = 0; k < stages.size(); ++k) {
    SCOPED_TRACE(slot.commands[k]);
    ExpectClean(MeasureStage(stages[k], kDecimals, walls, r, temp / std::to_string(k)), r, kDecimals);
  }
}

// A D 2r tall, its straight part 20 long, whose half circle of radius r is
// n lines.
Loop DOfLineEnd(double r, int n) {
  std::vector<P2> p = {{0, 0}, {20, 0}};
  for (int k = 1; k < n; ++k) p.push_back({20 + r * std::sin(kShapePi * k / n), r - r * std::cos(kShapePi * k / n)});
  p.push_back({20, 2 * r});
  p.push_back({0, 2 * r});
  return Polygon(p);
}

// A rectangle 40 x 30 whose corners are quarter circles of radius r, n
// lines each.
Loop RoundedRectangleOfLines(double r, int n) {
  std::vector<P2> p;
  const P2 centres[] = {{40 - r, r}, {40 - r, 30 - r}, {r, 30 - r}, {r, r}};
  for (int c = 0; c < 4; ++c)
    for (int k = 0; k <= n; ++k) {
      const double a = kShapePi / 2 * (c - 1 + double(k) / n);
      p.push_back({centres[c].x + r * std::cos(a), centres[c].y + r * std::sin(a)});
    }
  return Polygon(p);
}

class LinuxCncTighterThanTheTool : public testing::TestWithParam<Shape> {};

// Outlines whose round parts, drawn as many short lines, are a thousandth
// tighter than an offset the pockets take of them, tool 4 and step-over
// 1.6: the offset lines of such a run cross one another past its centre,
// and are dropped before the offset's pieces are linked (the links of all
// their crossings took seconds to minutes). Both pockets that cut rings
// make a program the reader takes, that sweeps all the tool reaches and
// no wall.
TEST_P(LinuxCncTighterThanTheTool, RingPocketsMakeProgramsTheReaderTakes) {
  JV_REQUIRE_INPUT(std::filesystem::exists(rs274_reader::kRs274), "LinuxCNC's rs274");
  constexpr double r = 2, step = 1.6;
  constexpr int kDecimals = 3;
  const Shape& shape = GetParam();
  std::string script;
  for (const std::string& command : shape.commands) script += ShapePocketScript(shape, command, {0, 0});
  std::string log;
  const std::vector<std::vector<std::string>> stages = probe_test::NcStages(
      probe_test::CamRunWith(script, ShapesCamPage(r, step, kDecimals), ShapesDxf({shape}, {{0, 0}}), &log));
  EXPECT_EQ(Complaints(log), "");
  ASSERT_EQ(stages.size(), shape.commands.size()) << log;
  const ShapeWalls walls = WallsOf(shape.outline, {0, 0}, r);
  TempFolder temp("jv_linuxcnc_tighter");
  for (size_t k = 0; k < stages.size(); ++k) {
    SCOPED_TRACE(shape.commands[k]);
    ExpectClean(MeasureStage(stages[k], kDecimals, walls, r, temp / std::to_string(k)), r, kDecimals);
  }
}

const std::vector<std::string> kRingPockets = {"0xB080", "0xB100"};

INSTANTIATE_TEST_SUITE_P(
    Pockets, LinuxCncTighterThanTheTool,
    testing::Values(
        // the last ring's offset of the half circle vanishes by a thousandth
        Shape{"DEndRadius6799Of2000Lines", {"", {DOfLineEnd(6.799, 2000)}}, {10, 0}, {}, {10, 6.8}, kRingPockets},
        Shape{"SlotEndsRadius6799Of1000Lines", {"", {SlotOfLineEnds(6.7985, 1000)}}, {20, 0}, {}, {20, 6.8},
              kRingPockets},
        // the tool-centre region's corners are sharp
        Shape{"CornersRadius1999Of700Lines", {"", {RoundedRectangleOfLines(1.999, 700)}}, {20, 0}, {}, {20.3, 15.1},
              kRingPockets},
        // the tool-centre region is a strip 0.01 x 0.001
        Shape{"ShortSlotOf300LineEnds", {"", {SlotOfLineEnds(2, 300, 0.01)}}, {0.005, 0}, {}, {0.005, 2.0005},
              kRingPockets}),
    [](const auto& info) { return info.param.name; });

// ---- the drawings of the report ----------------------------------------------------

// The outline of the U and its lid, the U and the lid.
std::vector<Loop> ULidMeant() {
  return {Square(0, 0, 80, 80),
          Polygon({{20, 20}, {60, 20}, {60, 60}, {50, 60}, {50, 30}, {30, 30}, {30, 60}, {20, 60}}),
          Square(20, 60, 60, 68)};
}

// The cases' scripts with the chain's questions answered: each click on
// the way along the figure meant, where the lines allow another.
constexpr const char* kIslandsSharingAnswered = R"(view 10 50 0.2
command 0xB100
action SetCamButton
click 50 0.2
key y
view 10 30 19.8
click 30 19.8
view 10 40 30
click 40 30
key y
view 10 50 19.8
click 50 19.8
view 10 40 30
click 40 30
view 10 50 40
click 50 40
key n
type 80,30
key Escape
)";
constexpr const char* kCornerAnswered = R"(view 20 30 0.1
command 0xB100
action SetCamButton
click 30 0.1
view 20 20 40
click 20 40
key y
view 20 44.9 30
click 44.9 30
view 20 52 25
click 52 25
key n
view fit
type 5,5
key Escape
)";
constexpr const char* kRoomsAnswered = R"(view 20 15 0.1
command 0xB100
action SetCamButton
click 15 0.1
view 20 30 20
click 30 20
view 20 15 40
click 15 40
key y
view 20 9.9 20
click 9.9 20
key n
view fit
type 5,5
key Escape
)";
constexpr const char* kDiagonalsAnswered = R"(view 10 50 0.2
command 0xB100
action SetCamButton
click 50 0.2
key y
view 10 45 9.8
click 45 9.8
view 10 20 30
click 20 30
view 10 45 50
click 45 50
key n
type 90,60
key Escape
)";
// The outline and the U of the U and its lid, the U's questions answered
// along it; then the lid, picked from the gap or from outside.
constexpr const char* kUAnswered = R"(view 10 40.0 0.2
command 0xB100
action SetCamButton
click 40.0 0.2
key y
view 10 19.8 40.0
click 19.8 40.0
view 10 25 60
click 25 60
view 10 30 45
click 30 45
view 10 60 40
click 60 40
key y
)";
constexpr const char* kLidEnd = "key n\ntype 5,5\nkey Escape\n";
const std::string kLidFromTheGapAnswered = std::string(kUAnswered) + R"(view 10 40.0 59.8
click 40.0 59.8
view 10 20 64
click 20 64
)" + kLidEnd;
const std::string kLidFromOutsideAnswered = std::string(kUAnswered) + R"(view 10 40.0 68.2
click 40.0 68.2
view 10 25 60
click 25 60
view 10 45 60
click 45 60
view 10 20 64
click 20 64
)" + kLidEnd;

// A report's drawing, its settings and the script that pocketed it.
struct CaseRun {
  std::string name, folder, drawing, script;
  // The figures the picks mean, the outline first, where the drawing holds
  // more (a second room, a boss's diagonals): else every loop drawn.
  std::vector<Loop> meant = {};
  // The script with the chain's questions answered as the user meaning
  // the figures does, in place of the case's own.
  std::string answered = {};
};
void PrintTo(const CaseRun& c, std::ostream* os) { *os << c.name; }

class LinuxCncPocketCases : public testing::TestWithParam<CaseRun> {};

// The pockets of the report's drawings as scripted there, at its settings
// but 0 to 3 decimals: the middle of the ellipse of 500 lines is cut, both
// islands that share a side stay standing, and the end walls of a slot a
// hair wider than the tool are not cut into.
TEST_P(LinuxCncPocketCases, ReaderTakesItAndItSweepsAllTheToolReachesAndNoWall) {
  JV_REQUIRE_INPUT(std::filesystem::exists(rs274_reader::kRs274), "LinuxCNC's rs274");
  const CaseRun& c = GetParam();
  const std::filesystem::path folder = SharedCases().empty() ? std::filesystem::path() : SharedCases() / c.folder;
  JV_REQUIRE_INPUT(!folder.empty() && std::filesystem::exists(folder / c.script),
                   "the drawings of shared/cases beside the test data (JORVAK_TESTDATA)");
  const std::string dxf = FileText(folder / c.drawing);
  // The settings less their section line, the decimals set below; the
  // script less the machining end, which the run adds.
  std::string settings, script;
  {
    std::istringstream in(FileText(folder / "Jorvak.ini"));
    for (std::string line; std::getline(in, line);)
      if (line.rfind("[CAM]", 0) != 0 && line.rfind("FloatPoint=", 0) != 0) settings += line + "\r\n";
    std::istringstream lines(!c.answered.empty() ? c.answered : FileText(folder / c.script));
    for (std::string line; std::getline(lines, line);)
      if (line != "answer ok" && line != "action MillStopButton") script += line + "\n";
  }
  double radius = 0;
  {
    std::istringstream in(settings);
    for (std::string line; std::getline(in, line);)
      if (line.rfind("Diameter=", 0) == 0) radius = std::atof(line.c_str() + 9) / 2;
  }
  ASSERT_GT(radius, 0);
  const ShapeWalls walls = WallsOf({"", c.meant.empty() ? DrawnLoops(dxf) : c.meant}, {0, 0}, radius);
  TempFolder temp("jv_linuxcnc_cases");
  for (int fp = 0; fp < 4; ++fp) {
    SCOPED_TRACE("FloatPoint=" + std::to_string(fp));
    std::string log;
    const std::vector<std::vector<std::string>> stages = probe_test::NcStages(
        probe_test::CamRunWith(script, settings + "FloatPoint=" + std::to_string(fp) + "\r\n", dxf, &log));
    EXPECT_EQ(Complaints(log), "");
    ASSERT_EQ(stages.size(), 1u) << log;
    ExpectClean(MeasureStage(stages[0], fp, walls, radius, temp / std::to_string(fp)), radius, fp);
  }
}

INSTANTIATE_TEST_SUITE_P(Report, LinuxCncPocketCases,
                         testing::Values(CaseRun{"EllipseRings", "cam/pocket_ellipse", "ellipse_500_lines.dxf",
                                                 "pocket_B080.probe"},
                                         CaseRun{"EllipseIslandPocket", "cam/pocket_ellipse", "ellipse_500_lines.dxf",
                                                 "pocket_B100.probe"},
                                         // the chain asks where the islands' shared side meets the
                                         // others' sides: answered along each island
                                         CaseRun{"IslandsSharingASide", "cam/islands_sharing_a_side",
                                                 "islands_touching.dxf", "pocket_B100.probe", {}, kIslandsSharingAnswered},
                                         // a slot 1.001 wide with ends of 60 lines, tool 1
                                         CaseRun{"SlotEndRings", "machine/slot_end_overcut", "stadium_1001_60.dxf",
                                                 "pocket_B080.probe"},
                                         // a D whose half circle is 300 lines, tool 4
                                         CaseRun{"DOfLinesZigzag", "machine/zigzag_dshape", "dshape_303_lines.dxf",
                                                 "zigzag_B090.probe"},
                                         // tool 4: the last ring runs round a disk 0.001 across
                                         CaseRun{"CircleOf1000LinesRings", "curves", "circle_r6.801_1000.dxf",
                                                 "pocket_B080.probe"},
                                         // tool 4: the tool-centre region's corners are 0.001 round
                                         CaseRun{"RoundedCornersOf700LinesRings", "curves",
                                                 "rounded_rect_40x30_r2.001_corners700.dxf", "pocket_rrect_B080.probe"},
                                         // tool 4, step-over 1.6: a link between rings ran across the
                                         // island's corner, 0.077 into it
                                         CaseRun{"SquareIslandCorners", "cam/island_corners", "isl_10.dxf",
                                                 "isl_10.probe"},
                                         // a circle picked once as the island
                                         CaseRun{"CircleIslandPickedOnce", "cam/island_twice", "one_circle.dxf",
                                                 "once.probe"},
                                         // an island in the outline's corner, two sides on parts of
                                         // its walls: the outline's chain asked where four lines meet,
                                         // and the island's pick answered it
                                         CaseRun{"IslandInTheOutlinesCorner", "cam/island_in_corner", "corner.dxf",
                                                 "corner.probe", {}, kCornerAnswered},
                                         // rooms side by side, picked on A's bottom from inside A:
                                         // both rooms were milled
                                         CaseRun{"RoomsSharingASide", "cam/rooms_sharing_a_side",
                                                 "rooms_polylines.dxf", "rooms.probe",
                                                 {Square(0, 0, 30, 40), Square(10, 15, 20, 25)}, kRoomsAnswered},
                                         // a boss drawn with its diagonals: one triangle was milled
                                         CaseRun{"IslandWithItsDiagonals", "cam/island_with_centre_lines",
                                                 "boss_diagonals.dxf", "outside_bottom.probe",
                                                 {Square(0, 0, 100, 70), Square(20, 10, 70, 50)}, kDiagonalsAnswered},
                                         // the lid of a U picked from inside the U's gap: the lid
                                         // was milled and the gap left standing
                                         CaseRun{"LidPickedFromTheGap", "cam/island_across_a_gap", "u_lid.dxf",
                                                 "lid_from_gap.probe", ULidMeant(), kLidFromTheGapAnswered},
                                         CaseRun{"LidPickedFromOutside", "cam/island_across_a_gap", "u_lid.dxf",
                                                 "lid_from_outside.probe", ULidMeant(), kLidFromOutsideAnswered},
                                         // tool 1, step-over 0.5: the outline picked from outside, the
                                         // island from inside; the rings from the outline stopped where
                                         // they met the ring round the island, a U of 1 966 mm2 uncut
                                         CaseRun{"RingsMeetingTheIslandsRing", "cam/rings_stop_early",
                                                 "one_island.dxf", "outline_from_outside.probe"},
                                         // tool 10, step-over 5: the ring a step-over in ran along
                                         // the island's side, and the rings after it were given up
                                         // (1 152 mm2 uncut, said only as a part left out)
                                         CaseRun{"RingAlongTheIslandsSide", "cam/one_island_step_over_half_the_tool",
                                                 "drawing.dxf", "pocket.probe"}),
                         [](const auto& info) { return info.param.name; });


// ---- islands: their corners, their count, one picked twice ------------------------

// Outlines with corners the tool centre must go round, scaled by k (1 for a
// tool of 4): square and oblong islands, about which the tool-centre
// region's corners are rounds of the radius, and an L, whose inner corner is
// one. A link from one ring to the next shorter than the step-over ran
// straight across such a round, into the island: 0.02 to 0.3 mm at
// step-overs of 1.4 to 1.7.
std::vector<Shape> CornerShapes(double k) {
  const auto square = [k](double x0, double y0, double x1, double y1) { return Square(k * x0, k * y0, k * x1, k * y1); };
  const auto at = [k](double x, double y) { return P2{k * x, k * y}; };
  std::vector<P2> l = {{0, 0}, {60, 0}, {60, 25}, {27, 25}, {27, 55}, {0, 55}};
  for (P2& p : l) p = at(p.x, p.y);
  std::vector<Shape> shapes = {
      // the report's: a square of 60 with the island (10, 10)-(50, 50)
      {"SquareIsland", {"", {square(0, 0, 60, 60), square(10, 10, 50, 50)}}, at(30, 0), {at(30, 10)}, at(4, 4),
       kIslandPocket},
      {"SquareIslandOffCentre", {"", {square(0, 0, 70, 55), square(13.7, 9.3, 41.9, 37.5)}}, at(35, 0),
       {at(27.8, 9.3)}, at(60, 45), kIslandPocket},
      {"TwoOblongIslands", {"", {square(0, 0, 90, 60), square(9, 11, 38, 26), square(47, 23, 80, 49)}}, at(45, 0),
       {at(20, 11), at(60, 23)}, at(85, 5), kIslandPocket},
      {"LOutline", {"", {Polygon(l)}}, at(30, 0), {}, at(10, 10), kAllPockets},
  };
  // A square island of 30, 7 to 12 from every wall.
  for (int gap = 7; gap <= 12; ++gap)
    shapes.push_back({"SquareIslandGap" + std::to_string(gap),
                      {"", {square(0, 0, 30 + 2 * gap, 30 + 2 * gap), square(gap, gap, 30 + gap, 30 + gap)}},
                      at(15 + gap, 0), {at(15 + gap, gap)}, at(3, 3), kIslandPocket});
  return shapes;
}

struct CornerRun {
  std::string name;
  double radius, step;
};
void PrintTo(const CornerRun& r, std::ostream* os) { *os << r.name; }

std::vector<CornerRun> CornerRuns() {
  std::vector<CornerRun> runs;
  for (const double radius : {2.0, 5.0})
    for (int tenths = 12; tenths <= 18; ++tenths)
      runs.push_back({"Tool" + std::to_string(int(2 * radius)) + "Step" + std::to_string(tenths), radius, tenths / 10.0});
  return runs;
}

class LinuxCncCornerPockets : public testing::TestWithParam<CornerRun> {};

// Each pocket of the corner shapes, one run of the program per tool and
// step-over, read by rs274 and run as a control runs it: no tool centre
// comes nearer an island or wall than the radius, and all the tool reaches
// is swept, both but for the rounding of the words.
TEST_P(LinuxCncCornerPockets, NoLinkCutsIntoAnIslandOrWall) {
  JV_REQUIRE_INPUT(std::filesystem::exists(rs274_reader::kRs274), "LinuxCNC's rs274");
  constexpr int kDecimals = 3;
  const CornerRun& run = GetParam();
  const std::vector<Shape> shapes = CornerShapes(run.radius / 2);
  std::vector<P2> places;
  std::vector<std::pair<size_t, std::string>> pockets;
  std::string script;
  for (size_t k = 0; k < shapes.size(); ++k) {
    places.push_back({Place(k).x * run.radius / 2, 0});
    for (const std::string& command : shapes[k].commands) {
      pockets.push_back({k, command});
      script += ShapePocketScript(shapes[k], command, places[k]);
    }
  }
  std::string log;
  const std::vector<std::vector<std::string>> stages = probe_test::NcStages(probe_test::CamRunWith(
      script, ShapesCamPage(run.radius, run.step, kDecimals), ShapesDxf(shapes, places), &log));
  EXPECT_EQ(Complaints(log), "");
  ASSERT_EQ(stages.size(), pockets.size()) << log;
  std::vector<ShapeWalls> walls;
  for (size_t k = 0; k < shapes.size(); ++k) walls.push_back(WallsOf(shapes[k].outline, places[k], run.radius));
  TempFolder temp("jv_linuxcnc_corners");
  std::vector<StageMeasure> measures(stages.size());
  {
    std::vector<std::thread> workers;
    for (size_t k = 0; k < stages.size(); ++k)
      workers.emplace_back([&, k] {
        measures[k] = MeasureStage(stages[k], kDecimals, walls[pockets[k].first], run.radius, temp / std::to_string(k));
      });
    for (std::thread& t : workers) t.join();
  }
  for (size_t k = 0; k < stages.size(); ++k) {
    SCOPED_TRACE(shapes[pockets[k].first].name + " " + pockets[k].second);
    ExpectClean(measures[k], run.radius, kDecimals);
  }
}

INSTANTIATE_TEST_SUITE_P(Pockets, LinuxCncCornerPockets, testing::ValuesIn(CornerRuns()),
                         [](const auto& info) { return info.param.name; });

// n lines round the circle of radius r about c, the first vertex at the
// angle `phase`.
Loop RoundFrom(P2 c, double r, int n, double phase) {
  std::vector<P2> p;
  for (int k = 0; k < n; ++k) {
    const double t = phase + 2 * kShapePi * k / n;
    p.push_back({c.x + r * std::cos(t), c.y + r * std::sin(t)});
  }
  return Polygon(p);
}

// The middle of a loop's first side, where it is picked.
P2 SideMiddle(const Loop& loop) { return {(loop[0].a.x + loop[0].b.x) / 2, (loop[0].a.y + loop[0].b.y) / 2}; }

// The CIRCLE entities after the LINEs of a drawing.
std::string WithCircles(std::string dxf, const std::vector<std::array<double, 3>>& circles) {
  std::ostringstream more;
  more.precision(17);
  for (const auto& [x, y, r] : circles) more << "0\nCIRCLE\n8\n0\n10\n" << x << "\n20\n" << y << "\n40\n" << r << "\n";
  const size_t end = dxf.rfind("0\nENDSEC");
  return dxf.insert(end, more.str());
}

Loop CircleLoop(P2 c, double r) {
  outline_families::Piece p;
  p.arc = true, p.c = c, p.r = r, p.sweep = 2 * kShapePi;
  p.a = p.b = {c.x + r, c.y};
  return {p};
}

// An island pocket as picked: its drawing, what is picked, and what comes
// of it: a program that keeps every island (refusal 0), or the refusal's
// text, followed by `count` when that is not empty, and no program.
struct IslandPickRow {
  std::string name;
  std::vector<Loop> lines;                    // drawn as LINEs
  std::vector<std::array<double, 3>> circles;  // drawn as CIRCLEs
  P2 pick;
  std::vector<P2> islandPicks;
  P2 start;
  int refusal;
  std::string count;
};
void PrintTo(const IslandPickRow& r, std::ostream* os) { *os << r.name; }

// The report's drawing: a circle of radius 30 about the origin as nOut
// lines, and an island circle of radius 8 about (10, 0) as nIsland lines;
// tool 3, start at (-20, 0).
IslandPickRow CountRow(const std::string& name, int nOut, int nIsland, std::string count) {
  const Loop outer = RoundFrom({0, 0}, 30, nOut, 0.1), island = RoundFrom({10, 0}, 8, nIsland, 0.3);
  return {name, {outer, island}, {}, SideMiddle(outer), {SideMiddle(island)}, {-20, 0},
          count.empty() ? 0 : 0x0450, count};
}

// A rectangle 60 x 40 with a circle island of radius 6 about (30, 20).
IslandPickRow CircleIslandRow(const std::string& name, int picks, bool asLines, int refusal) {
  IslandPickRow row{name, {Square(0, 0, 60, 40)}, {}, {30, 0}, {}, {5, 5}, refusal, ""};
  if (asLines) row.lines.push_back(RoundFrom({30, 20}, 6, 240, 0));
  else row.circles.push_back({30, 20, 6});
  for (int k = 0; k < picks; ++k) row.islandPicks.push_back(asLines ? SideMiddle(row.lines[1]) : P2{36, 20});
  return row;
}

std::vector<IslandPickRow> IslandPickRows() {
  std::vector<IslandPickRow> rows = {
      // past the 2 999 elements the work buffer holds: the pocket is refused,
      // never machined without its island
      CountRow("Outer2900Island200", 2900, 200, "3100"),
      CountRow("Outer2000Island1200", 2000, 1200, "3200"),
      CountRow("Outer2800Island200", 2800, 200, "3000"),
      CountRow("Outer2799Island200", 2799, 200, ""),
      CountRow("Outer2700Island200", 2700, 200, ""),
      CircleIslandRow("CirclePickedOnce", 1, false, 0),
      // picked twice, the copies cancelled and the island was milled through
      CircleIslandRow("CirclePickedTwice", 2, false, 0xB107),
      CircleIslandRow("CircleOfLinesPickedTwice", 2, true, 0xB107),
  };
  // A circle drawn twice, as a circle and as 240 lines on it, each picked.
  IslandPickRow both = CircleIslandRow("CircleAndItsLines", 1, false, 0xB107);
  both.lines.push_back(RoundFrom({30, 20}, 6, 240, 0));
  both.islandPicks.push_back(SideMiddle(both.lines[1]));
  rows.push_back(both);
  std::swap(both.islandPicks[0], both.islandPicks[1]);
  both.name = "LinesAndTheirCircle";
  rows.push_back(both);
  // The outer circle picked again as its island.
  rows.push_back({"OuterCirclePickedAgain", {}, {{0, 0, 20}}, {20, 0}, {{20, 0}}, {0, 0}, 0xB107, ""});
  // A circle island after an outer contour that fills the work buffer.
  IslandPickRow full = CountRow("CircleAfterAFullBuffer", 2999, 3, "3000");
  full.lines.pop_back();
  full.circles.push_back({10, 0, 8});
  full.islandPicks = {{18, 0}};
  rows.push_back(full);
  return rows;
}

class LinuxCncIslandPicks : public testing::TestWithParam<IslandPickRow> {};

// Tool 3, step-over 1.2, two levels to -5, as the report's settings.
TEST_P(LinuxCncIslandPicks, EveryIslandStaysOrThePocketIsRefused) {
  JV_REQUIRE_INPUT(std::filesystem::exists(rs274_reader::kRs274), "LinuxCNC's rs274");
  constexpr double r = 1.5;
  constexpr int kDecimals = 3;
  const IslandPickRow& row = GetParam();
  const Shape shape{row.name, {"", row.lines}, row.pick, row.islandPicks, row.start, kIslandPocket};
  std::string log;
  std::string page = ShapesCamPage(r, 1.2, kDecimals);
  page.replace(page.find("EZ=-3"), 5, "EZ=-5");
  const std::vector<std::vector<std::string>> stages = probe_test::NcStages(probe_test::CamRunWith(
      ShapePocketScript(shape, "0xB100", {0, 0}), page, WithCircles(ShapesDxf({shape}, {{0, 0}}), row.circles), &log));
  if (row.refusal != 0) {
    EXPECT_TRUE(stages.empty()) << log;
    const std::vector<std::string> said = probe_test::SaidTexts(log);
    EXPECT_NE(std::ranges::find(said, probe_test::JapaneseText(row.refusal) + row.count), said.end()) << log;
    return;
  }
  EXPECT_EQ(Complaints(log), "");
  ASSERT_EQ(stages.size(), 1u) << log;
  Outline walls{"", row.lines};
  for (const auto& [x, y, radius] : row.circles) walls.loops.push_back(CircleLoop({x, y}, radius));
  TempFolder temp("jv_linuxcnc_island_picks");
  ExpectClean(MeasureStage(stages[0], kDecimals, WallsOf(walls, {0, 0}, r), r, temp / "0"), r, kDecimals);
}

INSTANTIATE_TEST_SUITE_P(Islands, LinuxCncIslandPicks, testing::ValuesIn(IslandPickRows()),
                         [](const auto& info) { return info.param.name; });

// The report's scripts that pick an island twice, a circle and a square:
// both refused, and nothing machined.
TEST(LinuxCncIslandCases, AnIslandPickedTwiceIsRefused) {
  for (const auto& [drawing, script] : {std::pair{"one_circle.dxf", "dup.probe"}, std::pair{"one_square.dxf", "sq.probe"}}) {
    SCOPED_TRACE(script);
    const std::filesystem::path folder = SharedCases().empty() ? std::filesystem::path() : SharedCases() / "cam/island_twice";
    JV_REQUIRE_INPUT(!folder.empty() && std::filesystem::exists(folder / script),
                     "the drawings of shared/cases beside the test data (JORVAK_TESTDATA)");
    std::string settings, lines;
    {
      std::istringstream in(FileText(folder / "Jorvak.ini"));
      for (std::string line; std::getline(in, line);)
        if (line.rfind("[CAM]", 0) != 0) settings += line + "\r\n";
      std::istringstream s(FileText(folder / script));
      for (std::string line; std::getline(s, line);)
        if (line != "answer ok" && line != "action MillStopButton") lines += line + "\n";
    }
    std::string log;
    const std::vector<std::vector<std::string>> stages =
        probe_test::NcStages(probe_test::CamRunWith(lines, settings, FileText(folder / drawing), &log));
    EXPECT_TRUE(stages.empty()) << log;
    const std::vector<std::string> said = probe_test::SaidTexts(log);
    EXPECT_NE(std::ranges::find(said, probe_test::JapaneseText(0xB107)), said.end()) << log;
  }
}

}  // namespace
}  // namespace pocket_shapes
