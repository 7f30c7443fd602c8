// Machining commands driven through the real windows: the CAM page's edits
// come from the program folder's ini file, the drawing is drawn with the
// line command, and machining end writes the NC editor.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "probe_cam_run.h"
#include "probe_runner.h"
#include "tests/cam/commands/pocket_nc_reading.h"
#include "tests/cam/commands/pocket_reach.h"
#include "tests/cam/ncview/nc_trace.h"
#include "temp_folder.h"

namespace {

using probe_test::LinesStartingWith;
using probe_test::Probe;
using probe_test::ProbeOutput;
using probe_test::CamRunWith;
using probe_test::DxfDrawing;
using probe_test::ProbeScript;
using probe_test::Shell;

// Tool 4, passes of 3 from 0 to -5.
struct CamRunCase {
  const char* name;
  const char* script;
  std::vector<std::string> pass;  // after the plunge to each depth
  std::vector<std::string> between;  // from one pass to the next
};

const CamRunCase kCamRuns[] = {
    // a drawn rectangle picked on its bottom edge from inside
    {"LineCutFollowsTheRectangle",
     "view 10 10 5\ncommand 2000\nclick 0 0\nclick 20 0\nclick 20 0\nclick 20 10\nclick 20 10\nclick 0 10\n"
     "click 0 10\nclick 0 0\ncommand 0xB060\naction SetCamButton\nclick 10 0.2\n",
     {"X20.0Y0.0F200", "X20.0Y10.0", "X0.0Y10.0", "X0.0Y0.0"},
     {}},
    // the third point clicked with Alt held is reached by a rapid move
    {"MouseMillTakesAltAsRapid",
     "view 10 5 5\ncommand 0xB070\naction SetCamButton\nclick 0 0\nclick 10 0\nclick 10 10 alt\n"
     "click 0 10\nkey End\n",
     {"X10.0Y0.0F200", "G00X10.0Y10.0", "G01X0.0Y10.0"},
     {"G00Z10.0", "X0.0Y0.0", "G00Z2.0"}},
};

std::vector<std::string> CamRun(const std::string& script, const std::string& depthStep) {
  return CamRunWith(script, "Diameter=4\r\nS=1000\r\nF=200\r\nZF=50\r\nAZF=0\r\nIZ=10\r\nR=2\r\nBZ=0\r\nEZ=-5\r\n"
                            "Q=" + depthStep + "\r\nFA=0.5\r\n");
}

class CamRuns : public testing::TestWithParam<CamRunCase> {};

TEST_P(CamRuns, StageReachesTheNcEditor) {
  std::vector<std::string> expected = {"", "(MILL-4)", "G90G00X0.0Y0.0", "M03S1000", "M08", "G00Z2.0", "G01Z-3.0F50"};
  const CamRunCase& c = GetParam();
  expected.insert(expected.end(), c.pass.begin(), c.pass.end());
  expected.insert(expected.end(), c.between.begin(), c.between.end());
  expected.push_back("G01Z-5.0F50");
  expected.insert(expected.end(), c.pass.begin(), c.pass.end());
  expected.push_back("G00Z10.0");
  EXPECT_EQ(CamRun(c.script, "3"), expected);
}

INSTANTIATE_TEST_SUITE_P(ProbeMachining, CamRuns, testing::ValuesIn(kCamRuns),
                         [](const auto& info) { return std::string(info.param.name); });

// A square of 10 with a sloped line beside it as the wall profile: the
// levels 4 apart stand 2 + 1.2, 2.4 and 3 below the square.
TEST(ProbeMachining, ZLevelStageReachesTheNcEditor) {
  const std::vector<std::string> nc = CamRun(
      "view 10 10 0\ncommand 2000\nclick 0 0\nclick 10 0\nclick 10 0\nclick 10 10\nclick 10 10\nclick 0 10\n"
      "click 0 10\nclick 0 0\nclick 20 0\nclick 23 -10\ncommand 0xB110\naction SetCamButton\nclick 5 0.2\n"
      "click 5 -10\nclick 21.5 -5\n",
      "4");
  std::vector<std::string> levels;
  for (const std::string& line : nc)
    if (line.rfind("G01Z", 0) == 0 || line.find("F200") != std::string::npos) levels.push_back(line);
  EXPECT_EQ(levels, (std::vector<std::string>{"G01Z-4.0F50", "X5.0Y-3.2F200", "G01Z-8.0F50", "X5.0Y-4.4F200",
                                              "G01Z-10.0F50", "X5.0Y-5.0F200"}));
}

// At 0 decimals every number keeps its point, so it reads in whole units.
TEST(ProbeMachining, ZeroDecimalsKeepThePoint) {
  const std::vector<std::string> nc =
      CamRunWith(std::string(kCamRuns[0].script), "Diameter=4\r\nS=1000\r\nF=200\r\nZF=50\r\nAZF=0\r\nIZ=10\r\n"
                                                   "R=2\r\nBZ=0\r\nEZ=-5\r\nQ=3\r\nFA=0.5\r\nFloatPoint=0\r\n");
  for (const char* line : {"G90G00X0.Y0.", "G01Z-3.F50", "X20.Y0.F200", "X20.Y10.", "G00Z10."})
    EXPECT_NE(std::find(nc.begin(), nc.end(), line), nc.end()) << line;
}

// ---- the programs as a second reader runs them ------------------------------

// The rectangle (0, 0)-(100, 60) milled outside by tool 10 without
// allowance, arcs in and out from (50, -20), passes to -3 and -5.
const char* const kRectangle =
    "view 1 50 30\ncommand 2000\nclick 0 0\nclick 100 0\nclick 100 0\nclick 100 60\nclick 100 60\nclick 0 60\n"
    "click 0 60\nclick 0 0\n";
const char* const kMillRectangle = "command 0xB040\naction MillArcInOutButton\naction SetCamButton\nclick 50 0.5\n"
                                   "click 50 -20\n";
const char* const kDrillThreeHoles = "command 1000\ntype 20,20\ntype 50,30\ntype 80,40\ncommand 0xB010\n"
                                     "action SetCamButton\nclick 20 20\nclick 50 30\nclick 80 40\nkey End\n";
const char* const kCam = "Diameter=10\r\nS=1000\r\nF=200\r\nZF=50\r\nAZF=0\r\nIZ=10\r\nR=2\r\nBZ=0\r\nEZ=-5\r\n"
                         "Q=3\r\nFA=0\r\n";

// LinuxCNC 2.9's rs274 -g on the programs below (with M2 added as their end),
// its motions with the rotary axes cut off.
const char* const kMillTrace = R"(STRAIGHT_TRAVERSE(50.0000, -20.0000, 0.0000)
STRAIGHT_TRAVERSE(50.0000, -20.0000, 2.0000)
STRAIGHT_FEED(50.0000, -20.0000, -3.0000)
STRAIGHT_FEED(55.6250, -6.5070, -3.0000)
ARC_FEED(50.0000, -5.0000, 50.0004, -16.2500, 1, -3.0000)
STRAIGHT_FEED(0.0000, -5.0000, -3.0000)
ARC_FEED(-5.0000, 0.0000, 0.0000, -0.0000, -1, -3.0000)
STRAIGHT_FEED(-5.0000, 60.0000, -3.0000)
ARC_FEED(0.0000, 65.0000, -0.0000, 60.0000, -1, -3.0000)
STRAIGHT_FEED(100.0000, 65.0000, -3.0000)
ARC_FEED(105.0000, 60.0000, 100.0000, 60.0000, -1, -3.0000)
STRAIGHT_FEED(105.0000, 0.0000, -3.0000)
ARC_FEED(100.0000, -5.0000, 100.0000, -0.0000, -1, -3.0000)
STRAIGHT_FEED(50.0000, -5.0000, -3.0000)
ARC_FEED(44.3750, -6.5070, 49.9996, -16.2500, 1, -3.0000)
STRAIGHT_FEED(50.0000, -20.0000, -3.0000)
STRAIGHT_FEED(50.0000, -20.0000, -5.0000)
STRAIGHT_FEED(55.6250, -6.5070, -5.0000)
ARC_FEED(50.0000, -5.0000, 50.0004, -16.2500, 1, -5.0000)
STRAIGHT_FEED(0.0000, -5.0000, -5.0000)
ARC_FEED(-5.0000, 0.0000, 0.0000, -0.0000, -1, -5.0000)
STRAIGHT_FEED(-5.0000, 60.0000, -5.0000)
ARC_FEED(0.0000, 65.0000, -0.0000, 60.0000, -1, -5.0000)
STRAIGHT_FEED(100.0000, 65.0000, -5.0000)
ARC_FEED(105.0000, 60.0000, 100.0000, 60.0000, -1, -5.0000)
STRAIGHT_FEED(105.0000, 0.0000, -5.0000)
ARC_FEED(100.0000, -5.0000, 100.0000, -0.0000, -1, -5.0000)
STRAIGHT_FEED(50.0000, -5.0000, -5.0000)
ARC_FEED(44.3750, -6.5070, 49.9996, -16.2500, 1, -5.0000)
STRAIGHT_FEED(50.0000, -20.0000, -5.0000)
STRAIGHT_TRAVERSE(50.0000, -20.0000, 10.0000))";
// The drilling stage's motions of the program with both stages, up to the
// milling stage's head, which there starts at the cycle's R height.
const char* const kDrillTrace = R"(STRAIGHT_TRAVERSE(20.0000, 20.0000, 0.0000)
STRAIGHT_TRAVERSE(20.0000, 20.0000, 2.0000)
STRAIGHT_TRAVERSE(20.0000, 20.0000, 2.0000)
STRAIGHT_FEED(20.0000, 20.0000, -5.0000)
STRAIGHT_TRAVERSE(20.0000, 20.0000, 2.0000)
STRAIGHT_TRAVERSE(20.0000, 20.0000, 2.0000)
STRAIGHT_TRAVERSE(50.0000, 30.0000, 2.0000)
STRAIGHT_FEED(50.0000, 30.0000, -5.0000)
STRAIGHT_TRAVERSE(50.0000, 30.0000, 2.0000)
STRAIGHT_TRAVERSE(50.0000, 30.0000, 2.0000)
STRAIGHT_TRAVERSE(80.0000, 40.0000, 2.0000)
STRAIGHT_FEED(80.0000, 40.0000, -5.0000)
STRAIGHT_TRAVERSE(80.0000, 40.0000, 2.0000)
STRAIGHT_TRAVERSE(50.0000, -20.0000, 2.0000))";

std::vector<nc_trace::Move> Trace(const char* text) {
  std::istringstream in(text);
  return nc_trace::ParseTrace(in);
}

double DistanceFromRectangle(double x, double y) {
  return std::hypot(std::max({-x, 0.0, x - 100}), std::max({-y, 0.0, y - 60}));
}

// Between the arc in and the arc out of each pass the tool keeps 5 from the
// rectangle: lines along its sides, arcs of radius 5 about its corners.
void ExpectContourFiveAway(const std::vector<nc_trace::Move>& moves) {
  int inContour = 0, arcsIn = 0;
  for (size_t i = 0; i < moves.size(); ++i) {
    const nc_trace::Move& m = moves[i];
    const bool approachArc = m.kind == nc_trace::kArc && m.turn == 1;
    if (approachArc) {
      ++arcsIn;
      continue;
    }
    if (arcsIn % 2 == 0) continue;
    SCOPED_TRACE("move " + std::to_string(i));
    ++inContour;
    EXPECT_NEAR(DistanceFromRectangle(m.x, m.y), 5, 1e-9);
    if (m.kind == nc_trace::kArc) {
      // about a corner
      EXPECT_NEAR(std::min(m.cx, 100 - m.cx), 0, 1e-9);
      EXPECT_NEAR(std::min(m.cy, 60 - m.cy), 0, 1e-9);
      EXPECT_NEAR(std::hypot(m.x - m.cx, m.y - m.cy), 5, 1e-9);
    } else {
      EXPECT_EQ(m.kind, nc_trace::kFeed);
    }
  }
  EXPECT_EQ(arcsIn, 4);
  EXPECT_EQ(inContour, 2 * 9);
}

TEST(ProbeMachining, MillingStageReadsAsLinuxCncReadsIt) {
  const std::vector<std::string> nc = CamRunWith(std::string(kRectangle) + kMillRectangle, kCam);
  ASSERT_GT(nc.size(), 3u);
  EXPECT_EQ(nc[2].rfind("G90G00X", 0), 0u) << nc[2];
  const std::vector<nc_trace::Move> view = nc_trace::ViewMoves(nc);
  nc_trace::ExpectSameMoves(view, Trace(kMillTrace), 1e-4);
  ExpectContourFiveAway(view);
}

// After a canned cycle's G80 the milling stage's head is a rapid move of
// its own, which a reader that needs a motion code for axis words takes.
TEST(ProbeMachining, MillingAfterDrillingReadsAsLinuxCncReadsIt) {
  const std::vector<std::string> nc = CamRunWith(std::string(kRectangle) + kDrillThreeHoles + kMillRectangle, kCam);
  const auto head = std::find(nc.begin(), nc.end(), "G80");
  ASSERT_NE(head, nc.end());
  const std::vector<nc_trace::Move> view = nc_trace::ViewMoves(nc);
  const std::vector<nc_trace::Move> drill = Trace(kDrillTrace), mill = Trace(kMillTrace);
  // The holes: the view draws each as its rapid and its feed to the bottom.
  std::vector<nc_trace::Move> viewFeeds, traceFeeds;
  for (const auto& m : std::vector<nc_trace::Move>(view.begin(), view.end() - mill.size()))
    if (m.kind == nc_trace::kFeed) viewFeeds.push_back(m);
  for (const auto& m : drill)
    if (m.kind == nc_trace::kFeed) traceFeeds.push_back(m);
  nc_trace::ExpectSameMoves(viewFeeds, traceFeeds, 1e-4);
  EXPECT_EQ(traceFeeds.size(), 3u);
  // The milling stage: its head at the stage's start, then move for move.
  ASSERT_GE(view.size(), mill.size());
  const std::vector<nc_trace::Move> milling(view.end() - mill.size(), view.end());
  EXPECT_EQ(milling[0].kind, nc_trace::kRapid);
  EXPECT_NEAR(milling[0].x, drill.back().x, 1e-4);
  EXPECT_NEAR(milling[0].y, drill.back().y, 1e-4);
  nc_trace::ExpectSameMoves(std::vector<nc_trace::Move>(milling.begin() + 1, milling.end()),
                            std::vector<nc_trace::Move>(mill.begin() + 1, mill.end()), 1e-4);
  ExpectContourFiveAway(milling);
}

// ---- pockets -------------------------------------------------------------------

// Tool 10, no allowance, step-over 4, one level to -3; I and J words.
const char* const kPocketCam = "Diameter=10\r\nS=1000\r\nF=200\r\nZF=50\r\nAZF=0\r\nIZ=10\r\nR=2\r\nBZ=0\r\n"
                               "EZ=-3\r\nQ=3\r\nFA=0\r\nXY=4\r\nRout=0\r\n";

// The tool centre's least distance from the rectangle (0, 0)-(100, 60)'s
// walls over every cutting move.
double LeastWallDistance(const std::vector<std::string>& nc) {
  double nearest = 1e9;
  pocket_test::SampleCuts(nc, 0.01, [&](double x, double y) { nearest = std::min({nearest, x, 100 - x, y, 60 - y}); });
  return nearest;
}

TEST(ProbeMachining, PocketsOfARectangleStayTheToolRadiusFromItsWalls) {
  for (const char* command : {"0xB080", "0xB090"}) {
    SCOPED_TRACE(command);
    const std::vector<std::string> nc = CamRunWith(
        std::string(kRectangle) + "command " + command + "\naction SetCamButton\nclick 50 0.5\nclick 50 30\n",
        kPocketCam);
    ASSERT_NE(std::find(nc.begin(), nc.end(), "(MILL-10)"), nc.end());
    const double nearest = LeastWallDistance(nc);
    EXPECT_GE(nearest, 5 - 0.002);
    EXPECT_LT(nearest, 5.1);
  }
}

// Two circles about (50, 30), picked outer first: rings of 10 (clockwise),
// 14 and 15 about the island.
TEST(ProbeMachining, IslandPocketOfConcentricCirclesCutsRings) {
  const std::vector<std::string> nc =
      CamRunWith("view 2 50 30\ncommand 3000\ntype 50,30\ntype 20\ncommand 3000\ntype 50,30\ntype 5\n"
                 "command 0xB100\naction SetCamButton\nclick 70 30\nkey y\nclick 55 30\nkey n\nclick 50 45\n",
                 kPocketCam);
  std::vector<std::string> rings;
  for (const std::string& line : nc)
    if (line.rfind("G02", 0) == 0 || line.rfind("G03", 0) == 0) rings.push_back(line);
  EXPECT_EQ(rings, (std::vector<std::string>{"G02I0.0J-10.0", "G03I0.0J-14.0", "G03I0.0J-15.0"}));
}

// ---- pockets that clear the whole region ---------------------------------------

// The points of a 0.5 raster of the box that must be cut and lie farther
// than the tool radius from every cutting move; the first in *first.
int UncutPoints(const std::vector<std::string>& nc, double x0, double y0, double x1, double y1,
                const std::function<bool(double, double)>& mustCut, std::pair<double, double>* first) {
  constexpr double kCell = 5, kRadius = 5 + 1e-3;
  const int cols = int((x1 - x0) / kCell) + 1, rows = int((y1 - y0) / kCell) + 1;
  std::vector<std::vector<std::pair<double, double>>> cells(size_t(cols) * rows);
  pocket_test::SampleCuts(nc, 0.05, [&](double x, double y) {
    const int c = std::clamp(int((x - x0) / kCell), 0, cols - 1), r = std::clamp(int((y - y0) / kCell), 0, rows - 1);
    cells[size_t(r) * cols + c].push_back({x, y});
  });
  int uncut = 0;
  for (double y = y0; y <= y1; y += 0.5)
    for (double x = x0; x <= x1; x += 0.5) {
      if (!mustCut(x, y)) continue;
      bool cut = false;
      const int c = int((x - x0) / kCell), r = int((y - y0) / kCell);
      for (int i = std::max(0, r - 1); !cut && i <= std::min(rows - 1, r + 1); ++i)
        for (int j = std::max(0, c - 1); !cut && j <= std::min(cols - 1, c + 1); ++j)
          for (const auto& [px, py] : cells[size_t(i) * cols + j])
            if (std::hypot(px - x, py - y) <= kRadius) {
              cut = true;
              break;
            }
      if (!cut && uncut++ == 0) *first = {x, y};
    }
  return uncut;
}

// The skin of a wall the rounding of three decimals may leave, tool 10.
constexpr double kWallScallop = 0.02;

// The rounded rectangle 100 x 50 with corners of radius 5.4, zigzag pocketed
// from its middle: the strip along the bottom wall is cut too, not only the
// half of it on the start point's side.
TEST(ProbeMachining, ZigzagPocketClearsTheStripAlongTheBottom) {
  const double r = 5.4;
  const std::string dxf = DxfDrawing({{r, 0, 100 - r, 0}, {100, r, 100, 50 - r}, {100 - r, 50, r, 50}, {0, 50 - r, 0, r}},
                                     {{100 - r, r, r, 270, 360}, {100 - r, 50 - r, r, 0, 90}, {r, 50 - r, r, 90, 180},
                                      {r, r, r, 180, 270}});
  const std::vector<std::string> nc = CamRunWith(
      "view 1 50 30\ncommand 0xB090\naction SetCamButton\nclick 50 0\ntype 50,25\n", kPocketCam, dxf);
  ASSERT_NE(std::find(nc.begin(), nc.end(), "(MILL-10)"), nc.end());
  // Inside the rounded rectangle, deeper than the wall scallops.
  const auto inside = [&](double x, double y) {
    const double cx = std::clamp(x, r, 100 - r), cy = std::clamp(y, r, 50 - r);
    return std::hypot(x - cx, y - cy) <= r - kWallScallop;
  };
  std::pair<double, double> first;
  EXPECT_EQ(UncutPoints(nc, 0, 0, 100, 50, inside, &first), 0) << first.first << " " << first.second;
  double nearest = 1e9;
  pocket_test::SampleCuts(nc, 0.01, [&](double x, double y) {
    const double cx = std::clamp(x, r, 100 - r), cy = std::clamp(y, r, 50 - r);
    nearest = std::min(nearest, r - std::hypot(x - cx, y - cy));
  });
  EXPECT_GE(nearest, 5 - 0.002);
}

// The rectangle (0, 0)-(120, 80) with the island (40, 25)-(80, 55), island
// pocketed from above the island: the island's walls are cut all round.
TEST(ProbeMachining, IslandPocketCutsTheIslandWallsAllRound) {
  const std::string dxf = DxfDrawing(
      {{0, 0, 120, 0}, {120, 0, 120, 80}, {120, 80, 0, 80}, {0, 80, 0, 0},
       {40, 25, 80, 25}, {80, 25, 80, 55}, {80, 55, 40, 55}, {40, 55, 40, 25}},
      {});
  const std::vector<std::string> nc = CamRunWith(
      "view 1 60 40\ncommand 0xB100\naction SetCamButton\nclick 60 0\nkey y\nclick 60 25\nkey n\ntype 60,70\n",
      kPocketCam, dxf);
  ASSERT_NE(std::find(nc.begin(), nc.end(), "(MILL-10)"), nc.end());
  const auto wallDistance = [](double x, double y) {
    const double toIsland = std::hypot(std::max({40 - x, 0.0, x - 80}), std::max({25 - y, 0.0, y - 55}));
    return std::min({x, 120 - x, y, 80 - y, toIsland});
  };
  // The outer rectangle's corners are out of the tool's reach.
  const auto mustCut = [&](double x, double y) {
    const bool corner = (x < 5 || x > 115) && (y < 5 || y > 75);
    return !corner && wallDistance(x, y) >= kWallScallop && !(x > 40 && x < 80 && y > 25 && y < 55);
  };
  std::pair<double, double> first;
  EXPECT_EQ(UncutPoints(nc, 0, 0, 120, 80, mustCut, &first), 0) << first.first << " " << first.second;
  double nearest = 1e9;
  pocket_test::SampleCuts(nc, 0.01, [&](double x, double y) { nearest = std::min(nearest, wallDistance(x, y)); });
  EXPECT_GE(nearest, 5 - 0.002);
}

// Outlines whose last rings fall apart into two pieces, tool 10, step-over
// 4: an inverted U (notch in the middle and off it) pocketed from a start
// point in either piece, and the rectangle (0, 0)-(120, 80) with a square
// island standing on its bottom wall, island pocketed. Both pieces are cut
// to the middle.
TEST(ProbeMachining, PocketsCutBothPiecesWhereTheRegionSplits) {
  using Outline = std::vector<std::pair<double, double>>;
  const auto lines = [](const Outline& points) {
    std::vector<std::array<double, 4>> out;
    for (size_t i = 0; i < points.size(); ++i) {
      const auto& [x0, y0] = points[i];
      const auto& [x1, y1] = points[(i + 1) % points.size()];
      out.push_back({x0, y0, x1, y1});
    }
    return out;
  };
  const Outline middle = {{0, 0}, {45, 0}, {45, 30}, {75, 30}, {75, 0}, {120, 0}, {120, 80}, {0, 80}};
  const Outline offCentre = {{0, 0}, {50, 0}, {50, 30}, {80, 30}, {80, 0}, {120, 0}, {120, 80}, {0, 80}};
  const Outline island = {{45, 0}, {45, 30}, {75, 30}, {75, 0}};
  const Outline box = {{0, 0}, {120, 0}, {120, 80}, {0, 80}};
  // The island's bottom edge lies along the wall.
  std::vector<std::array<double, 4>> boxAndIsland = lines(box);
  for (const auto& l : lines(island)) boxAndIsland.push_back(l);
  const struct {
    const char* name;
    std::vector<std::array<double, 4>> dxf;
    Outline outline;  // the pocket's walls, counter-clockwise
    std::string script;
  } cases[] = {
      {"inverted U from the left", lines(middle), middle,
       "command 0xB080\naction SetCamButton\nclick 60 79.5\ntype 20,60\n"},
      {"inverted U from the right", lines(middle), middle,
       "command 0xB080\naction SetCamButton\nclick 60 79.5\ntype 100,40\n"},
      {"inverted U, notch off-centre", lines(offCentre), offCentre,
       "command 0xB080\naction SetCamButton\nclick 60 79.5\ntype 20,60\n"},
      {"island on the wall", boxAndIsland, middle,
       "command 0xB100\naction SetCamButton\nclick 60 79.5\nkey y\nclick 60 29.5\nkey n\ntype 20,60\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> nc = CamRunWith("view 1 60 40\n" + c.script, kPocketCam, DxfDrawing(c.dxf, {}));
    ASSERT_NE(std::find(nc.begin(), nc.end(), "(MILL-10)"), nc.end());
    // Signed distance to the walls, positive inside.
    const auto wallDistance = [&](double x, double y) {
      bool inside = false;
      double nearest = 1e9;
      for (size_t i = 0, j = c.outline.size() - 1; i < c.outline.size(); j = i++) {
        const auto [ax, ay] = c.outline[j];
        const auto [bx, by] = c.outline[i];
        if ((by > y) != (ay > y) && x < bx + (ax - bx) * (y - by) / (ay - by)) inside = !inside;
        const double dx = bx - ax, dy = by - ay;
        const double t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        nearest = std::min(nearest, std::hypot(x - ax - t * dx, y - ay - t * dy));
      }
      return inside ? nearest : -nearest;
    };
    // The outline's outer corners are out of the tool's reach.
    const auto mustCut = [&](double x, double y) {
      for (const auto& [cx, cy] : c.outline)
        if (std::fabs(x - cx) < 5 && std::fabs(y - cy) < 5 && (cy == 0 || cy == 80)) return false;
      return wallDistance(x, y) >= kWallScallop;
    };
    std::pair<double, double> first;
    EXPECT_EQ(UncutPoints(nc, 0, 0, 120, 80, mustCut, &first), 0) << first.first << " " << first.second;
    double nearest = 1e9;
    pocket_test::SampleCuts(nc, 0.01, [&](double x, double y) { nearest = std::min(nearest, wallDistance(x, y)); });
    EXPECT_GE(nearest, 5 - 0.002);
  }
}

// The outline of arcs of 150 to 200 degrees (counter-clockwise as drawn,
// one of them concave) and one line whose contour-parallel and island
// pockets once cut their outer ring only, with two square islands for the
// island pocket; and the circle of radius 20 closed by a flat of 0.07 whose
// zigzag pocket once missed the passes above and below its middle. Tool 10,
// step-over 4, passes to -3 and -5, I and J words. Each pocket cuts all a
// round tool can reach and keeps the radius from every wall, as the NC view
// runs its program, and plunges nowhere only to leave again.
TEST(ProbeMachining, PocketsOfWideArcsCutAllTheToolCanReach) {
  const std::vector<std::array<double, 5>> arcs = {{91.697714, 80.141936, 25.804238, 315.479468, 131.362514},
                                                   {47.914083, 70.001450, 39.815636, 47.825895, 198.543770},
                                                   {15.886648, 46.598912, 12.168722, 118.043433, 316.130116},
                                                   {41.698374, 22.714314, 23.001667, 325.773645, 137.797645},
                                                   {103.578383, 52.742836, 11.361509, 240.160989, 54.993604}};
  const std::array<double, 4> line = {60.716657, 9.776710, 97.925297, 42.887557};
  const std::array<double, 4> islands[] = {{44, 54, 54, 64}, {78, 62, 86, 70}};  // x0, y0, x1, y1
  std::vector<std::array<double, 4>> lines = {line};
  std::vector<pocket_reach::Wall> outline = {pocket_reach::WallLine(line[0], line[1], line[2], line[3])};
  for (const auto& a : arcs) outline.push_back(pocket_reach::WallArc(a[0], a[1], a[2], a[3], a[4]));
  std::vector<pocket_reach::Wall> withIslands = outline;
  for (const auto& [x0, y0, x1, y1] : islands) {
    const std::array<double, 4> sides[] = {{x0, y0, x1, y0}, {x1, y0, x1, y1}, {x1, y1, x0, y1}, {x0, y1, x0, y0}};
    for (const auto& l : sides) {
      lines.push_back(l);
      withIslands.push_back(pocket_reach::WallLine(l[0], l[1], l[2], l[3]));
    }
  }
  const std::string bulging = DxfDrawing(lines, arcs);
  const std::array<double, 4> flat = {19.99997, -0.0349, 19.99997, 0.0349};
  const std::vector<pocket_reach::Wall> circle = {pocket_reach::WallArc(0, 0, 20, 0.1, 359.9),
                                                  pocket_reach::WallLine(flat[0], flat[1], flat[2], flat[3])};
  std::string cam = kPocketCam;
  cam.replace(cam.find("EZ=-3"), 5, "EZ=-5");
  const std::string pick = "action SetCamButton\nclick 79.3210 26.3321\n", start = "type 62.0008,72.1126\n";
  const struct {
    const char* name;
    std::string dxf;
    std::string script;
    const std::vector<pocket_reach::Wall>& walls;
  } cases[] = {
      {"0xB080", bulging, "command 0xB080\n" + pick + start, outline},
      {"0xB090", bulging, "command 0xB090\n" + pick + start, outline},
      {"0xB100", bulging, "command 0xB100\n" + pick + "key y\nclick 49 54\nkey y\nclick 82 62\nkey n\n" + start,
       withIslands},
      {"0xB090 flat", DxfDrawing({flat}, {{0, 0, 20, 0.1, 359.9}}),
       "command 0xB090\naction SetCamButton\nclick -20 0\ntype 12,0\n", circle},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> nc = CamRunWith("view 1 60 60\n" + c.script, cam, c.dxf);
    ASSERT_NE(std::find(nc.begin(), nc.end(), "(MILL-10)"), nc.end());
    const pocket_reach::ControlRun run = pocket_reach::RunLines(nc);
    EXPECT_EQ(run.refused, 0);
    EXPECT_EQ(pocket_reach::PlungesRetractedAtOnce(nc, 10), 0);
    const pocket_reach::Walls walls(c.walls, 8);
    pocket_reach::P2 at;
    EXPECT_GE(pocket_reach::NearestWall(walls, run.cuts, 6, &at), 5 - 0.002) << at.x << " " << at.y;
    const pocket_reach::Reach reach = pocket_reach::ReachOf(walls, 5, 0.2);
    pocket_reach::P2 first;
    EXPECT_EQ(pocket_reach::UncutPoints(reach, run.cuts, 5 + 0.002, &first), 0) << first.x << " " << first.y;
  }
}

// A step-over so fine that the rings of a circle of radius 100 would run
// into the hundred thousand (the finest the CAM page takes; a finer one
// it refuses itself): the pocket is refused before it starts, with the
// step-over in the message, and no stage is written.
TEST(ProbeMachining, PocketTooFineForItsSizeIsRefused) {
  std::string cam = kPocketCam;
  cam.replace(cam.find("XY=4"), 4, "XY=0.001");
  for (const char* command : {"0xB080", "0xB090", "0xB100"}) {
    SCOPED_TRACE(command);
    std::string log;
    const std::vector<std::string> nc = CamRunWith(
        std::string("view 1 50 30\ncommand 3000\ntype 0,0\ntype 100\ncommand ") + command +
            "\naction SetCamButton\nclick 100 0\n" + (std::string(command) == "0xB100" ? "key n\n" : "") +
            "type 10,10\n",
        cam, "", &log);
    EXPECT_EQ(std::find(nc.begin(), nc.end(), "(MILL-10)"), nc.end());
    std::istringstream lines(log);
    int refusals = 0;
    for (std::string line; std::getline(lines, line);)
      // Said in the status bar: the typed start point brought it.
      if (line.rfind("note ", 0) == 0 && line.find(" 0.001\"") != std::string::npos) ++refusals;
    EXPECT_EQ(refusals, 1) << log.substr(0, 3000);
  }
}

// A number typed with an exponent is taken as written on every prompt of
// the input box: the exponent's sign is no operator (1e-3 was read as 1E
// minus 3, or not taken at all). The approach point typed in any such form
// gives the program of the clicked point, the radius the same circle.
struct TypedNumberCase {
  const char* name;
  const char* point;   // the approach point (50, -20)
  const char* radius;  // the radius 100
};

const TypedNumberCase kTypedNumbers[] = {
    {"plain", "50,-20", "100"},
    {"exponents", "5e1,-2e1", "1e2"},
    {"signed_exponents", "50,-2E+1", "1E+2"},
    {"negative_exponents", "5000e-2,-20000E-3", "1000e-1"},
    {"pasted_digits", "50.000000000000001,-2.0000000000000000e1", "1.00000000000000000e+2"},
};

class TypedNumbers : public testing::TestWithParam<TypedNumberCase> {};

TEST_P(TypedNumbers, AreTakenAsWritten) {
  const std::vector<std::string> clicked = CamRunWith(std::string(kRectangle) + kMillRectangle, kCam);
  const std::vector<std::string> typed =
      CamRunWith(std::string(kRectangle) + "command 0xB040\naction MillArcInOutButton\naction SetCamButton\n"
                 "click 50 0.5\ntype " + GetParam().point + "\n", kCam);
  ASSERT_FALSE(clicked.empty());
  EXPECT_EQ(typed, clicked);

  const ProbeOutput circle = ProbeScript(std::string("command 3000\ntype 0,0\ntype ") + GetParam().radius + "\n");
  ASSERT_EQ(circle.status, 0) << circle.out;
  const std::vector<std::string> elements = LinesStartingWith(circle.out, "element 0 ");
  ASSERT_EQ(elements.size(), 1u) << circle.out;
  EXPECT_NE(elements[0].find("geom=0.000000,0.000000,100.000000"), std::string::npos) << elements[0];
  EXPECT_EQ(circle.out.find("beep"), std::string::npos) << circle.out;
}

INSTANTIATE_TEST_SUITE_P(ProbeMachining, TypedNumbers, testing::ValuesIn(kTypedNumbers),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
