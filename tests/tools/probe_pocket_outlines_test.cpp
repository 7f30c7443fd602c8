// Through the real program: the three pockets (0xB080 rings, 0xB090 zigzag,
// 0xB100 island pocket without islands) of the outlines whose offsets once
// came out empty, with tools of 10, 6 and 16; crossing outlines refused
// where they cross; and the contour command's approach to a dumbbell picked
// on its neck line. Each program is run as a control runs it and measured
// against the walls as drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "probe_cam_run.h"
#include "tests/cam/commands/pocket_reach.h"
#include "tests/outline_families.h"

namespace {

using outline_families::Outline;
using pocket_reach::P2;

// The outline as a DXF drawing: lines, arcs counter-clockwise in degrees,
// circles.
std::string OutlineDxf(const Outline& o) {
  std::ostringstream dxf;
  dxf.precision(17);
  dxf << "0\nSECTION\n2\nENTITIES\n";
  for (const outline_families::Loop& loop : o.loops)
    for (const outline_families::Piece& p : loop) {
      const pocket_reach::Wall w = p.AsWall();
      if (!p.arc)
        dxf << "0\nLINE\n8\n0\n10\n" << p.a.x << "\n20\n" << p.a.y << "\n11\n" << p.b.x << "\n21\n" << p.b.y << "\n";
      else if (w.sweep >= 2 * outline_families::kPi)
        dxf << "0\nCIRCLE\n8\n0\n10\n" << p.c.x << "\n20\n" << p.c.y << "\n40\n" << p.r << "\n";
      else
        dxf << "0\nARC\n8\n0\n10\n" << p.c.x << "\n20\n" << p.c.y << "\n40\n" << p.r << "\n50\n"
            << w.a0 * 180 / outline_families::kPi << "\n51\n" << (w.a0 + w.sweep) * 180 / outline_families::kPi
            << "\n";
    }
  dxf << "0\nENDSEC\n0\nEOF\n";
  return dxf.str();
}

// The CAM page: the tool, the step-over, one level to -3, I and J words at
// three decimals, no allowance.
std::string CamPage(double diameter, double step) {
  std::ostringstream s;
  s << "Diameter=" << diameter << "\r\nS=1000\r\nF=200\r\nZF=50\r\nAZF=0\r\nIZ=10\r\nR=2\r\nBZ=0\r\nEZ=-3\r\nQ=3\r\n"
    << "FA=0\r\nXY=" << step << "\r\nRout=0\r\nFloatPoint=3\r\n";
  return s.str();
}

// The middle of the outline's first line, where a click picks it.
P2 PickPoint(const Outline& o) {
  for (const outline_families::Piece& p : o.loops[0])
    if (!p.arc) return {(p.a.x + p.b.x) / 2, (p.a.y + p.b.y) / 2};
  return o.loops[0][0].a;
}

std::string Point(P2 p) {
  std::ostringstream s;
  s.precision(10);
  s << p.x << "," << p.y;
  return s.str();
}

struct PocketRow {
  std::string name;
  Outline (*outline)();
  std::string command;
  double tool;
};
void PrintTo(const PocketRow& r, std::ostream* os) { *os << r.name; }

std::vector<PocketRow> PocketRows() {
  const struct {
    const char* name;
    Outline (*outline)();
  } outlines[] = {{"Dented", outline_families::Dented},
                  {"StarTips", outline_families::StarTips},
                  {"StarNotches", outline_families::StarNotches}};
  const struct {
    const char* name;
    const char* command;
  } commands[] = {{"Rings", "0xB080"}, {"Zigzag", "0xB090"}, {"Island", "0xB100"}};
  std::vector<PocketRow> rows;
  for (const auto& o : outlines)
    for (const auto& c : commands)
      for (const double tool : {10.0, 6.0, 16.0})
        rows.push_back({std::string(o.name) + c.name + "Tool" + std::to_string(int(tool)), o.outline, c.command, tool});
  return rows;
}

class ProbePocketOutlines : public testing::TestWithParam<PocketRow> {};

// Every point a round tool can reach is cut and no wall is, where two
// edges leaving a corner cross again a few tenths past it.
TEST_P(ProbePocketOutlines, CutsAllTheToolCanReachAndNoWall) {
  const PocketRow& row = GetParam();
  const Outline o = row.outline();
  const double radius = row.tool / 2;
  const std::vector<pocket_reach::Wall> wallList = o.Walls();
  std::mt19937 rng(7);
  P2 start;
  ASSERT_TRUE(outline_families::FreePoint(rng, wallList, radius + 0.5, &start));
  const bool island = row.command == "0xB100";
  const std::string script = "view 2 0 0\ncommand " + row.command + "\naction SetCamButton\nclick " +
                             std::to_string(PickPoint(o).x) + " " + std::to_string(PickPoint(o).y) + "\n" +
                             (island ? "key n\n" : "") + "type " + Point(start) + "\n";
  std::string log;
  // Rings a step-over wider than the tool's radius apart leave the corners
  // between them: the step-over stays within the radius.
  const std::vector<std::string> nc =
      probe_test::CamRunWith(script, CamPage(row.tool, std::min(4.0, radius)), OutlineDxf(o), &log);
  ASSERT_NE(std::find(nc.begin(), nc.end(), "(MILL-" + std::to_string(int(row.tool)) + ")"), nc.end()) << log;
  EXPECT_FALSE(probe_test::SaidARefusal(log)) << log;
  const pocket_reach::ControlRun run = pocket_reach::RunLines(nc);
  EXPECT_EQ(run.refused, 0);
  EXPECT_EQ(run.rapidsInMaterial, 0);
  const pocket_reach::Walls walls(wallList, 2 * radius + 2);
  P2 at;
  EXPECT_GE(pocket_reach::NearestWall(walls, run.cuts, radius + 1, &at), radius - 0.002) << at.x << " " << at.y;
  const pocket_reach::Reach reach = pocket_reach::ReachOf(walls, radius, 0.2);
  P2 first;
  EXPECT_EQ(pocket_reach::UncutPoints(reach, run.cuts, radius + 0.002, &first), 0) << first.x << " " << first.y;
}

INSTANTIATE_TEST_SUITE_P(ProbeMachining, ProbePocketOutlines, testing::ValuesIn(PocketRows()),
                         [](const auto& info) { return info.param.name; });

// A bow tie of four lines, and a rectangle with a square island across its
// bottom wall: each pocket command refuses them, naming where they cross.
TEST(ProbeMachining, PocketsOfCrossingOutlinesAreRefusedWhereTheyCross) {
  const std::string bowTie = probe_test::DxfDrawing({{0, 0, 100, 60}, {100, 60, 100, 0}, {100, 0, 0, 60}, {0, 60, 0, 0}}, {});
  const std::string islandAcross = probe_test::DxfDrawing(
      {{0, 0, 100, 0}, {100, 0, 100, 60}, {100, 60, 0, 60}, {0, 60, 0, 0},
       {80, -10, 110, -10}, {110, -10, 110, 20}, {110, 20, 80, 20}, {80, 20, 80, -10}},
      {});
  const struct {
    const char* name;
    const std::string& dxf;
    std::string script;
    const char* at;
  } cases[] = {
      {"0xB080", bowTie, "command 0xB080\naction SetCamButton\nclick 100 30\ntype 20,30\n", "50, 30"},
      {"0xB090", bowTie, "command 0xB090\naction SetCamButton\nclick 100 30\ntype 20,30\n", "50, 30"},
      {"0xB100", bowTie, "command 0xB100\naction SetCamButton\nclick 100 30\nkey n\ntype 20,30\n", "50, 30"},
      {"0xB100 island", islandAcross,
       "command 0xB100\naction SetCamButton\nclick 50 0\nkey y\nclick 95 -10\nkey n\ntype 20,30\n", "80, 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string log;
    const std::vector<std::string> nc =
        probe_test::CamRunWith("view 2 50 30\n" + c.script, CamPage(10, 4), c.dxf, &log);
    EXPECT_EQ(std::find(nc.begin(), nc.end(), "(MILL-10)"), nc.end());
    EXPECT_NE(log.find("text=\"輪郭が交差しているため、このポケットは加工しません。交差している位置 " + std::string(c.at) +
                       "\""),
              std::string::npos)
        << log;
  }
}

// ---- the island pocket's picks ---------------------------------------------------

// The island pocket through the real window, on the outline (0,0)-(100,60):
// an island that does not close is said and left out, and the outline
// picked before it is still pocketed; an island in a mesh of lines, which
// has more loops through the line picked than a pick can be judged by,
// makes the chain ask which way, as the plain pocket does.
TEST(ProbeMachining, IslandPocketKeepsItsPicksPastAnOpenIslandAndAsksInAMesh) {
  std::vector<std::array<double, 4>> open = {{0, 0, 100, 0}, {100, 0, 100, 60}, {100, 60, 0, 60}, {0, 60, 0, 0}};
  std::vector<std::array<double, 4>> mesh = open;
  open.push_back({60, 40, 80, 40});
  for (int i = 0; i <= 14; ++i)
    for (int j = 0; j < 14; ++j) {
      mesh.push_back({20.0 + j, 10.0 + i, 21.0 + j, 10.0 + i});
      mesh.push_back({20.0 + i, 10.0 + j, 20.0 + i, 11.0 + j});
    }
  const std::string outline = "view 10 50 0.2\ncommand 0xB100\naction SetCamButton\nclick 50 0.2\nkey y\n";
  std::string log;
  const std::vector<std::string> nc = probe_test::CamRunWith(
      outline + "view 10 70 40\nclick 70 40.1\nkey n\nview fit\ntype 90,50\n", CamPage(3, 1.2),
      probe_test::DxfDrawing(open, {}), &log);
  const size_t said = log.find("text=\"" + probe_test::JapaneseText(0xB103) + "\"");
  ASSERT_NE(said, std::string::npos) << log;
  EXPECT_NE(log.find(probe_test::JapaneseText(0xB105), said), std::string::npos) << log;
  EXPECT_EQ(probe_test::NcStages(nc).size(), 1u) << log;
  probe_test::CamRunWith(outline + "view 40 27.5 17.05\nclick 27.5 17.05\n", CamPage(3, 1.2),
                         probe_test::DxfDrawing(mesh, {}), &log);
  EXPECT_NE(log.find("進行要素を選択して下さい"), std::string::npos) << log;
}

// ---- the contour command's approach ---------------------------------------------

// Dumbbells of lobes of radius 12 about (-18, 0) and 8 about (18, 0) joined
// by necks 9 and 12 wide, milled outside with a tool of 10, picked on the
// neck's top line with the approach point (0, 18.5): the approach once was
// judged toward a piece of the offset cut away as a loop and refused,
// though a straight approach keeps 5 from every wall. Every approach kind,
// either way round, cuts the whole path 5 from the walls.
TEST(ProbeMachining, ContourPickedOnANeckLineIsApproachedFromBesideIt) {
  for (const double neck : {9.0, 12.0})
    for (const char* kind : {"MillLineInButton", "MillArcInButton", "MillArcInOutButton"})
      for (const char* side : {"ToLeftButton", "ToRightButton"}) {
        SCOPED_TRACE(std::to_string(neck) + " " + kind + " " + side);
        const Outline o = outline_families::NeckDumbbell(neck);
        std::string log;
        const std::vector<std::string> nc = probe_test::CamRunWith(
            "view 2 0 0\ncommand 0xB040\naction " + std::string(side) + "\naction " + kind +
                "\naction SetCamButton\nclick 0 " + std::to_string(neck / 2) + "\ntype 0,18.5\n",
            CamPage(10, 4), OutlineDxf(o), &log);
        ASSERT_NE(std::find(nc.begin(), nc.end(), "(MILL-10)"), nc.end()) << log;
        EXPECT_FALSE(probe_test::SaidARefusal(log)) << log;
        const pocket_reach::ControlRun run = pocket_reach::RunLines(nc);
        ASSERT_FALSE(run.cuts.empty());
        const pocket_reach::Walls walls(o.Walls(), 12);
        P2 at;
        EXPECT_GE(pocket_reach::NearestWall(walls, run.cuts, 6, &at), 5 - 0.002) << at.x << " " << at.y;
        // The path runs along the neck's line, 5 above it.
        bool alongTheNeck = false;
        for (const pocket_reach::Cut& cut : run.cuts)
          cut.Sample(0.5, [&](P2 p) { alongTheNeck = alongTheNeck || (std::fabs(p.x) < 1 && std::fabs(p.y - neck / 2 - 5) < 1e-3); });
        EXPECT_TRUE(alongTheNeck);
      }
}

}  // namespace
