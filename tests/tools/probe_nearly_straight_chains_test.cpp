// Chains whose elements meet almost straight, through the real program:
// two lines turning by a tenth of a degree and less, either way, and curves
// drawn as many short lines (an arch of 300, a sine wave of 400, a quarter
// circle of 200), lines and arcs meeting almost tangentially. Open-contour
// milling refused such a chain ("narrower than twice the offset") for
// every tool, or milled a stub of it and ran its lead-in through the
// chain: the offset left the moved neighbours a hair apart at the turn,
// and the loop cutting took the chain for two.
//
// Every stage is read by LinuxCNC's rs274 at 0 to 3 decimals and measured
// as it runs against the walls as drawn: no cut comes nearer a wall than
// the tool's radius (less the rounding of the words), and every point of
// the chain a round tool can touch from the side milled is touched, so the
// whole chain is milled. The same chains closed into outlines are milled
// around (0xB040), level by level (0xB110) and pocketed (0xB080, 0xB090,
// 0xB100) alike. Then the drawings the faults were found with, and Z-level
// milling approached from within the tool's radius of the wall, which is
// refused as contour milling refuses it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "cam/nc_arc_words.h"
#include "probe_chain_rows.h"
#include "probe_runner.h"
#include "required_inputs.h"
#include "rs274_reader.h"
#include "temp_folder.h"
#include "tests/cam/commands/pocket_reach.h"
#include "tests/cam/ncview/nc_trace.h"
#include "tests/drawn_walls.h"
#include "tests/outline_families.h"

namespace nearly_straight_chains {
namespace {

using chain_rows::Add;
using chain_rows::At;
using chain_rows::CopiesOf;
using chain_rows::DxfOf;
using chain_rows::LeftNormal;
using chain_rows::Moved;
using chain_rows::PointOn;
using chain_rows::Polyline;
using chain_rows::Scaled;
using chain_rows::Tangent;
using chain_rows::Xy;
using drawn_walls::P2;
using drawn_walls::Wall;
using outline_families::Loop;
using outline_families::LoopBuilder;
using outline_families::Piece;
using probe_test::JapaneseText;
using probe_test::Shell;

constexpr double kPi = std::numbers::pi;
constexpr double kDegree = kPi / 180;
// Each row mills its own copy of its drawing, this far right of the last.
constexpr double kSpacing = 400;
// The wall profile of Z-level milling: 1 out over 5 down, drawn this far
// right of the row's outline.
constexpr double kProfileX = 250;
constexpr double kProfileHeight = 5, kProfileOut = 1;

// ---- chains ------------------------------------------------------------------------

// Two lines of 30 from the origin, the second turned by `degrees` (to the
// left when positive).
Loop Kink(double degrees) {
  const double a = degrees * kDegree;
  return Polyline({{0, 0}, {30, 0}, {30 + 30 * std::cos(a), 30 * std::sin(a)}});
}

// n lines through the points of y = f(x) for x from 0 to `length`.
Loop Graph(int n, double length, const std::function<double(double)>& f) {
  std::vector<P2> points;
  for (int i = 0; i <= n; ++i) points.push_back({length * i / n, f(length * i / n)});
  return Polyline(points);
}

// A quarter of the circle of 30 about (0, 30) from the origin, in n lines.
Loop PolylineArc(int n) {
  std::vector<P2> points;
  for (int i = 0; i <= n; ++i) {
    const double a = -kPi / 2 + kPi / 2 * i / n;
    points.push_back({30 * std::cos(a), 30 + 30 * std::sin(a)});
  }
  return Polyline(points);
}

// A line of 30 along x, then an arc of radius 40 through 30 degrees whose
// tangent at the line's end is turned by `degrees`; the arc turns left or
// right.
Loop LineArc(double degrees, bool left) {
  const double a = degrees * kDegree;
  LoopBuilder b({0, 0});
  b.Line({30, 0});
  const P2 tangent{std::cos(a), std::sin(a)};
  const P2 normal = left ? P2{-tangent.y, tangent.x} : P2{tangent.y, -tangent.x};
  b.ArcAbout(Add({30, 0}, Scaled(normal, 40)), (left ? 30 : -30) * kDegree);
  return b.Done();
}

Loop Reversed(Loop loop) {
  std::reverse(loop.begin(), loop.end());
  for (Piece& p : loop) {
    std::swap(p.a, p.b);
    p.from += p.sweep;
    p.sweep = -p.sweep;
  }
  return loop;
}

// An arc of 40 turning left through 30 degrees from the origin, then an
// arc of 25 turning right whose tangent is turned by `degrees` more.
Loop ArcArc(double degrees) {
  LoopBuilder b({0, 0});
  b.ArcAbout({0, 40}, 30 * kDegree);
  const double a = (30 + degrees) * kDegree;
  const P2 end{40 * std::sin(30 * kDegree), 40 - 40 * std::cos(30 * kDegree)};
  b.ArcAbout(Add(end, Scaled({std::sin(a), -std::cos(a)}, 25)), -30 * kDegree);
  return b.Done();
}

// The chain closed below it into an outline: down 30 from its end, back
// under its start and up. The outline runs clockwise, its inside on the
// chain's right.
Loop Boxed(Loop chain) {
  const P2 start = chain.front().a, end = chain.back().b;
  double low = std::min(start.y, end.y);
  for (const Piece& p : chain) low = std::min({low, p.a.y, p.b.y});
  LoopBuilder b(end);
  b.Line({end.x, low - 30});
  b.Line({start.x, low - 30});
  b.Line(start);
  Loop loop = chain;
  for (const Piece& p : b.Done()) loop.push_back(p);
  return loop;
}

struct Chain {
  const char* name;
  Loop pieces;
};

// The chain of the report, and ones like it. A turn to the left milled on
// the left is a turn to the right milled on the right, mirrored: each turn
// is milled on both sides, so inside and outside its corner.
const std::vector<Chain>& Chains() {
  static const std::vector<Chain> chains = {
      {"Report0_095", Polyline({{0, 0}, {30, 0}, {60, 0.05}})},
      {"Left0_0001", Kink(0.0001)},
      {"Left0_02", Kink(0.02)},
      {"Right0_2", Kink(-0.2)},
      {"Arch300", Graph(300, 100, [](double x) { return 5 * std::sin(kPi * x / 100); })},
      {"Sine400", Graph(400, 120, [](double x) { return 3 * std::sin(2 * kPi * x / 40); })},
      {"QuarterCircle200", PolylineArc(200)},
      {"LineArcLeft", LineArc(0.1, true)},
      {"LineArcLeftTurnedBack", LineArc(-0.1, true)},
      {"LineArcRight", LineArc(0.1, false)},
      {"ArcLine", Reversed(LineArc(-0.1, false))},
      {"ArcArc", ArcArc(0.1)},
  };
  return chains;
}

const Chain& ChainNamed(const std::string& name) {
  for (const Chain& c : Chains())
    if (name == c.name) return c;
  throw std::runtime_error("no chain " + name);
}

// ---- rows --------------------------------------------------------------------------

enum class Command { kOpenContour, kContour, kZLevel, kPocket, kZigzag, kIslandPocket };
constexpr const char* kCommandNumbers[] = {"0xB050", "0xB040", "0xB110", "0xB080", "0xB090", "0xB100"};

struct Row {
  std::string name;
  std::string chain;
  Command command;
  double diameter;
  // Open contours: +1 milled on the chain's left, -1 on its right. Closed
  // outlines: +1 outside, -1 inside.
  int side;
};

std::string Num(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

std::string Name(double v) {
  std::string s = Num(v);
  std::replace(s.begin(), s.end(), '.', '_');
  return s;
}

std::vector<Row> Rows() {
  std::vector<Row> rows;
  const auto open = [&](const char* chain, std::initializer_list<double> tools, std::initializer_list<int> sides) {
    for (const double d : tools)
      for (const int side : sides)
        rows.push_back({std::string("Open") + chain + (side > 0 ? "Left" : "Right") + "Tool" + Name(d), chain,
                        Command::kOpenContour, d, side});
  };
  // The turn of the report with the tools it was refused for.
  open("Report0_095", {0.2, 4, 10}, {1, -1});
  // Turns whose moved ends lie a few nanometres and a few micrometres
  // apart in the first pass, and one just under where they met before.
  open("Left0_0001", {4}, {1, -1});
  open("Left0_02", {4}, {1, -1});
  open("Right0_2", {4}, {1, -1});
  // Curves drawn as short lines, inside and outside their bends.
  open("Arch300", {4}, {1, -1});
  open("Arch300", {0.2, 10}, {-1});
  open("Sine400", {4}, {1, -1});
  open("Sine400", {10}, {1});
  open("QuarterCircle200", {4}, {1, -1});
  // Lines and arcs meeting almost tangentially.
  open("LineArcLeft", {4}, {1, -1});
  open("LineArcLeft", {0.2, 10}, {-1});
  open("LineArcLeftTurnedBack", {4}, {1});
  open("LineArcRight", {4}, {1, -1});
  open("ArcLine", {4}, {-1});
  open("ArcArc", {4}, {1, -1});
  open("ArcArc", {10}, {1});
  // The same closed below into outlines: milled around, level by level
  // and pocketed.
  const auto closed = [&](const char* chain, Command command, double d, int side) {
    static const char* const kNames[] = {"Open", "Contour", "ZLevel", "Pocket", "Zigzag", "IslandPocket"};
    const bool around = command == Command::kContour || command == Command::kZLevel;
    rows.push_back({kNames[int(command)] + std::string(chain) + (around ? side > 0 ? "Outside" : "Inside" : "") +
                        "Tool" + Name(d),
                    chain, command, d, side});
  };
  closed("Report0_095", Command::kContour, 4, 1);
  closed("Report0_095", Command::kContour, 4, -1);
  closed("Arch300", Command::kContour, 0.2, 1);
  closed("Arch300", Command::kContour, 0.2, -1);
  closed("Sine400", Command::kContour, 10, 1);
  closed("LineArcRight", Command::kContour, 4, -1);
  closed("Report0_095", Command::kZLevel, 4, -1);
  closed("Sine400", Command::kZLevel, 4, 1);
  closed("Report0_095", Command::kPocket, 4, -1);
  closed("Arch300", Command::kZigzag, 4, -1);
  closed("Sine400", Command::kIslandPocket, 4, -1);
  return rows;
}

const std::vector<Row>& AllRows() {
  static const std::vector<Row> rows = Rows();
  return rows;
}

// The pieces milled along or around: the chain, or the outline it closes.
Loop WallsOf(const Row& row) {
  const Loop& chain = ChainNamed(row.chain).pieces;
  return row.command == Command::kOpenContour ? chain : Boxed(chain);
}

// ---- the script of a row -------------------------------------------------------------

// A click beside the piece's middle on the side `side` (of its left
// normal), fifty pixels a millimetre about it.
std::string ClickBeside(const Piece& p, int side, double off = 0.05) {
  const P2 q = PointOn(p, 0.5), n = Scaled(LeftNormal(p, 0.5), side * off);
  const P2 c = Add(q, n);
  return "view 50 " + At(c) + "\nclick " + At(c) + "\n";
}

std::string RowScript(const Row& row, double dx) {
  const Loop walls = Moved(WallsOf(row), dx);
  const double r = row.diameter / 2;
  // The pockets step over by four tenths of the tool; the other commands
  // keep the step-over's edit closed.
  const bool pocket = row.command >= Command::kPocket;
  const std::string s = "command " + std::string(kCommandNumbers[int(row.command)]) + "\nfield EditDiameter " +
                        Num(row.diameter) + "\n" + (pocket ? "field EditXY " + Num(0.4 * row.diameter) + "\n" : "");
  if (row.command == Command::kOpenContour) {
    // From beyond the chain's start to beyond its end, on the side milled,
    // clear of the chain.
    const Piece &first = walls.front(), &last = walls.back();
    const double c = r + 3;
    const P2 t0 = Tangent(first, 0), n0 = Scaled(LeftNormal(first, 0), row.side);
    const P2 t1 = Tangent(last, 1), n1 = Scaled(LeftNormal(last, 1), row.side);
    const P2 b = Add(first.a, Scaled(Add(n0, Scaled(t0, -1)), c));
    const P2 e = Add(last.b, Scaled(Add(n1, t1), c));
    return s + "action SetCamButton\n" + ClickBeside(walls[walls.size() / 2], row.side) + "type " + Xy(b) +
           "\ntype " + Xy(e) + "\nkey Escape\n";
  }
  // Closed outlines are picked on their bottom line, which runs towards -x
  // with the inside on its right (up).
  const Piece& bottom = walls[walls.size() - 2];
  if (row.command == Command::kContour || row.command == Command::kZLevel) {
    // Straight out from the bottom line's middle, clear of every level's
    // wall; contours arc in and out.
    const P2 q = PointOn(bottom, 0.5);
    const double out = row.command == Command::kZLevel ? r + kProfileOut + 4 : r + 4;
    const P2 p = Add(q, Scaled(LeftNormal(bottom, 0.5), row.side * out));
    const std::string approach =
        row.command == Command::kContour ? "action MillArcInOutButton\n" : "action MillLineInButton\n";
    std::string script = s + approach + "action SetCamButton\n" + ClickBeside(bottom, row.side) + "type " + Xy(p) + "\n";
    if (row.command == Command::kZLevel) {
      const P2 top{dx + kProfileX, 10}, low{dx + kProfileX + kProfileOut, 10 - kProfileHeight};
      script += "view 50 " + At(Scaled(Add(top, low), 0.5)) + "\nclick " + At(Scaled(Add(top, low), 0.5)) + "\n";
    }
    return script + "key Escape\n";
  }
  // Pockets start 15 above the bottom line's middle.
  const P2 start = Add(PointOn(bottom, 0.5), {0, 15});
  return s + "action SetCamButton\n" + ClickBeside(bottom, -1) +
         (row.command == Command::kIslandPocket ? "key n\n" : "") + "type " + Xy(start) + "\nkey Escape\n";
}

// ---- one run of the program per setting -----------------------------------------

struct Setting {
  int floatPoint;
  bool byRadius;
};
// Every number of decimals, R and I/J in turn.
const Setting kSettings[] = {{0, false}, {1, true}, {2, false}, {3, true}};

// The stage of every row (empty for a row that made none), the moves rs274
// reports for each, and the messages of the run.
struct SettingRun {
  std::vector<std::vector<std::string>> stages;
  std::vector<std::vector<nc_trace::Move>> moves;
  std::string messages;
  std::string failure;
};

// The row a stage belongs to, by the X of its first move: each row's
// drawing and points lie between 100 left of its place and 300 right.
size_t RowOfStage(const std::vector<std::string>& stage) {
  for (const std::string& line : stage) {
    const size_t at = line.rfind("G90G00X", 0) == 0 ? 7 : std::string::npos;
    if (at != std::string::npos) return size_t(std::floor((std::atof(line.c_str() + at) + 100) / kSpacing));
  }
  return size_t(-1);
}

std::string Ini(Setting s) {
  char text[256];
  std::snprintf(text, sizeof text,
                "[CAM]\r\nDiameter=4\r\nS=1000\r\nF=200\r\nZF=50\r\nAZF=0\r\nIZ=10\r\nR=2\r\nBZ=0\r\nEZ=-5\r\n"
                "Q=3\r\nFA=0\r\nXY=1.6\r\nFloatPoint=%d\r\nRout=%d\r\n",
                s.floatPoint, s.byRadius ? 1 : 0);
  return text;
}

SettingRun RunSetting(Setting setting, const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  std::filesystem::copy(std::filesystem::path(JORVAK_SOURCE_DIR) / "Lang", folder / "Lang",
                        std::filesystem::copy_options::recursive);
  const auto write = [&](const std::string& name, const std::string& bytes) {
    std::ofstream(folder / name, std::ios::binary) << bytes;
  };
  std::string dxf = "0\nSECTION\n2\nENTITIES\n", script;
  const std::vector<Row>& rows = AllRows();
  for (size_t k = 0; k < rows.size(); ++k) {
    const double dx = kSpacing * double(k);
    dxf += DxfOf(Moved(WallsOf(rows[k]), dx));
    if (rows[k].command == Command::kZLevel)
      dxf += DxfOf(Polyline({{dx + kProfileX, 10}, {dx + kProfileX + kProfileOut, 10 - kProfileHeight}}));
    script += RowScript(rows[k], dx);
  }
  write("drawing.dxf", dxf + "0\nENDSEC\n0\nEOF\n");
  write("Jorvak.ini", Ini(setting));
  write("s.probe", script + "answer ok\naction MillStopButton\n");
  const probe_test::ProbeOutput r = probe_test::Probe(
      "--home " + Shell(folder.string() + "/") + " --open " + Shell((folder / "drawing.dxf").string()) +
      " --log --nc " + Shell((folder / "out.nc").string()) + " " + Shell((folder / "s.probe").string()));
  SettingRun out;
  if (r.status != 0) {
    out.failure = r.out;
    return out;
  }
  for (const std::string& line : probe_test::LinesStartingWith(r.out, "message")) out.messages += line + "\n";
  const std::vector<std::vector<std::string>> stages = probe_test::NcStages(folder / "out.nc");
  std::vector<std::vector<nc_trace::Move>> moves;
  if (std::filesystem::exists(rs274_reader::kRs274))
    moves = rs274_reader::Rs274StageMoves(stages, folder / "rs274", out.failure);
  out.stages.resize(rows.size());
  out.moves.resize(rows.size());
  for (size_t k = 0; k < stages.size(); ++k) {
    const size_t row = RowOfStage(stages[k]);
    if (row >= rows.size() || !out.stages[row].empty()) {
      out.failure += "a stage of no row, or a second one of a row: " + stages[k][0] + "\n";
      continue;
    }
    out.stages[row] = stages[k];
    if (k < moves.size()) out.moves[row] = moves[k];
  }
  return out;
}

// ---- measures ------------------------------------------------------------------------

// The moves below the top that cut, as a control runs them: feeds (a
// plunge cuts where it stands) and arcs, each from the end of the move
// before; with the depth each ends at.
struct DepthCut {
  pocket_reach::Cut cut;
  double z;
};

std::vector<DepthCut> CutsOf(const std::vector<nc_trace::Move>& moves) {
  std::vector<DepthCut> cuts;
  nc_trace::Move at{};
  for (const nc_trace::Move& m : moves) {
    if (m.kind != nc_trace::kRapid && m.z < 0) {
      pocket_reach::Cut c;
      c.arc = m.kind == nc_trace::kArc;
      c.from = {at.x, at.y}, c.to = {m.x, m.y}, c.c = {m.cx, m.cy}, c.clockwise = m.turn < 0;
      cuts.push_back({c, m.z});
    }
    at = m;
  }
  return cuts;
}

// The cuts as walls, to measure how near a point they pass.
drawn_walls::Walls CutsAsWalls(const std::vector<DepthCut>& cuts, double cell) {
  std::vector<Wall> walls;
  const double k = 180 / kPi;
  for (const DepthCut& d : cuts) {
    const pocket_reach::Cut& c = d.cut;
    if (!c.arc) {
      if (drawn_walls::Dist(c.from, c.to) > 0) walls.push_back(drawn_walls::WallLine(c.from.x, c.from.y, c.to.x, c.to.y));
      continue;
    }
    const double r = drawn_walls::Dist(c.from, c.c);
    const double a = std::atan2(c.from.y - c.c.y, c.from.x - c.c.x) * k, b = std::atan2(c.to.y - c.c.y, c.to.x - c.c.x) * k;
    if (drawn_walls::Dist(c.from, c.to) == 0)
      walls.push_back(drawn_walls::WallCircle(c.c.x, c.c.y, r));
    else
      walls.push_back(c.clockwise ? drawn_walls::WallArc(c.c.x, c.c.y, r, b, a) : drawn_walls::WallArc(c.c.x, c.c.y, r, a, b));
  }
  return drawn_walls::Walls(walls, cell);
}

// The wall each level cuts at: the profile's distance from its top.
double WallShift(const Row& row, double z) {
  return row.command == Command::kZLevel ? -z / kProfileHeight * kProfileOut : 0;
}

// What one stage comes to: the least distance of its cuts from the walls
// (less the shift of the wall at their depth), and the length of the walls
// on the side milled that a round tool touches there but the cuts miss.
struct StageMeasure {
  double nearest = 1e9;
  P2 nearestAt;
  double missed = 0, touched = 0;
  P2 missedAt;
};

StageMeasure Measure(const Row& row, const Loop& pieces, const std::vector<nc_trace::Move>& moves, double allowed) {
  const double r = row.diameter / 2;
  const std::vector<DepthCut> cuts = CutsOf(moves);
  std::vector<double> depths;
  for (const DepthCut& c : cuts)
    if (std::find(depths.begin(), depths.end(), c.z) == depths.end()) depths.push_back(c.z);
  std::vector<Wall> wallList;
  for (const Piece& p : pieces) wallList.push_back(p.AsWall());
  const double reach = r + kProfileOut + 2;
  const drawn_walls::Walls walls(wallList, 2 * reach);
  StageMeasure m;
  constexpr double kStep = 0.05;
  for (const double z : depths) {
    const double shift = WallShift(row, z);
    std::vector<DepthCut> level;
    for (const DepthCut& c : cuts)
      if (c.z == z) level.push_back(c);
    for (const DepthCut& c : level)
      c.cut.Sample(kStep, [&](P2 p) {
        const double d = walls.Distance(p, reach) - shift;
        if (d < m.nearest) m.nearest = d, m.nearestAt = p;
      });
    if (row.command >= Command::kPocket) continue;
    // Every point of the walls whose touching tool (its centre the radius
    // out on the side milled) keeps clear of them is passed by the cuts.
    const drawn_walls::Walls path = CutsAsWalls(level, reach);
    const int side = row.side;
    for (const Piece& p : pieces) {
      const double length = p.arc ? p.r * std::fabs(p.sweep) : drawn_walls::Dist(p.a, p.b);
      const int n = std::max(2, int(std::ceil(length / kStep)));
      for (int i = 0; i <= n; ++i) {
        const double t = double(i) / n;
        const P2 q = PointOn(p, t), centre = Add(q, Scaled(LeftNormal(p, t), side * (r + shift)));
        if (walls.Distance(centre, reach) < r + shift - 1e-7) continue;
        const double piece = length / n / (i == 0 || i == n ? 2 : 1);
        m.touched += piece;
        if (path.Distance(q, reach) > r + shift + allowed) {
          if (m.missed == 0) m.missedAt = q;
          m.missed += piece;
        }
      }
    }
  }
  return m;
}

// ---- the table -------------------------------------------------------------------------

// One row at one setting: its stage as rs274 runs it against its walls.
void CheckRow(const Row& row, size_t index, const SettingRun& run, Setting s) {
  const std::vector<std::string>& stage = run.stages[index];
  ASSERT_FALSE(stage.empty()) << "no stage; the run said:\n" << run.messages;
  std::string listing;
  for (size_t i = 0; i < std::min<size_t>(stage.size(), 60); ++i) listing += stage[i] + "\n";
  const Loop pieces = Moved(WallsOf(row), kSpacing * double(index));
  const double r = row.diameter / 2;
  // The ends of a word half a unit off each way, R, I and J a tenth of a
  // unit more, and rs274's four decimals.
  const double allowed = jv::WordsStrayBound(s.floatPoint) + 1e-4;
  const StageMeasure m = Measure(row, pieces, run.moves[index], allowed);
  EXPECT_GE(m.nearest, r - allowed) << "at " << m.nearestAt.x << "," << m.nearestAt.y << "\n" << listing;
  if (row.command < Command::kPocket) {
    EXPECT_GT(m.touched, 0);
    EXPECT_EQ(m.missed, 0) << "of " << m.touched << " mm the tool touches, " << m.missed << " mm missed from "
                           << m.missedAt.x << "," << m.missedAt.y << "\n"
                           << listing;
    return;
  }
  std::vector<Wall> wallList;
  for (const Piece& p : pieces) wallList.push_back(p.AsWall());
  const drawn_walls::Walls walls(wallList, 2 * r + 2);
  const pocket_reach::Reach reach = pocket_reach::ReachOf(walls, r, 0.25);
  std::vector<pocket_reach::Cut> cuts;
  for (const DepthCut& c : CutsOf(run.moves[index]))
    if (c.z == -5) cuts.push_back(c.cut);
  P2 first;
  EXPECT_EQ(pocket_reach::UncutPoints(reach, cuts, r + allowed, &first), 0) << first.x << "," << first.y;
}

// The whole chain (or outline) is milled on the side picked, and nothing
// comes nearer it than the tool's radius, at every setting as rs274 runs
// the stage; pockets cut all a round tool can reach. One run of the
// program per setting mills every row, each on its own copy of its
// drawing: the rows are one test, so that no two shards pay for the runs.
TEST(NearlyStraightChains, WholeChainMilledClearOfItsWalls) {
  JV_REQUIRE_INPUT(std::filesystem::exists(rs274_reader::kRs274), "LinuxCNC's rs274");
  const TempFolder folder("jv_nearly_straight");
  std::vector<SettingRun> runs(std::size(kSettings));
  std::vector<std::thread> workers;
  for (size_t k = 0; k < std::size(kSettings); ++k)
    workers.emplace_back([&, k] { runs[k] = RunSetting(kSettings[k], folder.Path() / std::to_string(k)); });
  for (std::thread& t : workers) t.join();
  for (size_t k = 0; k < std::size(kSettings); ++k) {
    const Setting s = kSettings[k];
    SCOPED_TRACE("FloatPoint=" + std::to_string(s.floatPoint) + " Rout=" + std::to_string(s.byRadius));
    ASSERT_EQ(runs[k].failure, "");
    for (size_t i = 0; i < AllRows().size(); ++i) {
      SCOPED_TRACE(AllRows()[i].name);
      CheckRow(AllRows()[i], i, runs[k], s);
    }
  }
}

// ---- offset copies ----------------------------------------------------------------------

// The offset commands copy a chain on the side picked: 8130 with round
// outside corners, 8140 with sharp ones. An open chain is copied whole
// from any of its elements; these rows pick it at its first element to be
// copied on its left and at its last to be copied on its right.
struct CopyRow {
  const char* name;
  const char* chain;
  int command;
  double distance;
  int side;  // as Row::side
  bool closed;
};

const CopyRow kCopies[] = {
    {"RoundReportLeft", "Report0_095", 8130, 2, 1, false},
    {"RoundReportRight", "Report0_095", 8130, 2, -1, false},
    {"SharpReportLeft", "Report0_095", 8140, 3, 1, false},
    {"SharpReportRight", "Report0_095", 8140, 3, -1, false},
    {"RoundTinyTurnRight", "Left0_0001", 8130, 5, -1, false},
    {"RoundArchBelow", "Arch300", 8130, 2, -1, false},
    {"SharpSineAbove", "Sine400", 8140, 2, 1, false},
    {"RoundLineArcLeft", "LineArcLeft", 8130, 2, 1, false},
    {"SharpArcArcRight", "ArcArc", 8140, 2, -1, false},
    // the outline of the report's chain, outside and inside
    {"RoundReportOutside", "Report0_095", 8130, 2, 1, true},
    {"SharpReportInside", "Report0_095", 8140, 2, -1, true},
};

// Each copy keeps the distance from the chain, and passes through the
// centre of every round tool of that radius touching the chain on its
// side: the whole chain is copied. All rows in one run of the program.
TEST(NearlyStraightCopies, WholeChainCopiedAtTheDistance) {
  // The dump gives six decimals: an arc's point from its rounded angles
  // lies up to its radius times 5e-7 off.
  constexpr double kDumpTol = 5e-5;
  std::string dxf = "0\nSECTION\n2\nENTITIES\n", script;
  size_t drawn = 0;
  for (size_t k = 0; k < std::size(kCopies); ++k) {
    const CopyRow& c = kCopies[k];
    const Loop chain = ChainNamed(c.chain).pieces;
    const Loop walls = Moved(c.closed ? Boxed(chain) : chain, kSpacing * double(k));
    dxf += DxfOf(walls);
    drawn += walls.size();
    // Open: the first element on its left, the last on its right; the
    // outline on its bottom line.
    const Piece& pick = c.closed ? walls[walls.size() - 2] : c.side > 0 ? walls.front() : walls.back();
    script += "command " + std::to_string(c.command) + "\n" + ClickBeside(pick, c.side) + "type " + Num(c.distance) +
              "\nkey Escape\n";
  }
  const TempFolder temp("jv_nearly_straight_copies");
  const std::filesystem::path home = probe_test::ProgramFolderWithTexts(temp);
  std::ofstream(home / "drawing.dxf", std::ios::binary) << dxf + "0\nENDSEC\n0\nEOF\n";
  std::ofstream(home / "s.probe", std::ios::binary) << script;
  const probe_test::ProbeOutput r =
      probe_test::Probe("--home " + Shell(home.string() + "/") + " --open " + Shell((home / "drawing.dxf").string()) +
                        " --log --dump " + Shell((home / "s.probe").string()));
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(probe_test::LinesStartingWith(r.out, "message "), std::vector<std::string>{}) << r.out;
  const std::vector<std::vector<Wall>> copies = CopiesOf(r.out, drawn, std::size(kCopies), kSpacing, 100);
  for (size_t k = 0; k < std::size(kCopies); ++k) {
    const CopyRow& c = kCopies[k];
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(copies[k].empty());
    const Loop chain = ChainNamed(c.chain).pieces;
    const Loop pieces = Moved(c.closed ? Boxed(chain) : chain, kSpacing * double(k));
    std::vector<Wall> wallList;
    for (const Piece& p : pieces) wallList.push_back(p.AsWall());
    const double reach = c.distance + 2;
    const drawn_walls::Walls walls(wallList, 2 * reach), copy(copies[k], 2 * reach);
    // No point of the copy nearer the chain than the distance.
    double nearest = 1e9;
    for (const Wall& w : copies[k]) {
      double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
      w.Box(x0, y0, x1, y1);
      const double length = w.arc ? w.r * w.sweep : drawn_walls::Dist(w.a, w.b);
      const int n = std::max(2, int(std::ceil(length / 0.05)));
      for (int i = 0; i <= n; ++i) {
        const P2 p = w.arc ? w.At(w.a0 + w.sweep * i / n) : P2{w.a.x + (w.b.x - w.a.x) * i / n, w.a.y + (w.b.y - w.a.y) * i / n};
        nearest = std::min(nearest, walls.Distance(p, reach));
      }
    }
    EXPECT_GE(nearest, c.distance - kDumpTol);
    // Every touching tool's centre on the copy.
    double missed = 0;
    P2 missedAt;
    for (const Piece& p : pieces) {
      const double length = p.arc ? p.r * std::fabs(p.sweep) : drawn_walls::Dist(p.a, p.b);
      const int n = std::max(2, int(std::ceil(length / 0.05)));
      for (int i = 0; i <= n; ++i) {
        const double t = double(i) / n;
        const P2 centre = Add(PointOn(p, t), Scaled(LeftNormal(p, t), c.side * c.distance));
        if (walls.Distance(centre, reach) < c.distance - 1e-7) continue;
        if (copy.Distance(centre, reach) > kDumpTol) {
          if (missed == 0) missedAt = centre;
          missed += length / n;
        }
      }
    }
    EXPECT_EQ(missed, 0) << "from " << missedAt.x << "," << missedAt.y;
  }
}

// ---- the drawings of the report ------------------------------------------------------

std::filesystem::path CasesFolder() {
  const char* data = std::getenv("JORVAK_TESTDATA");
  if (!data) return {};
  return std::filesystem::path(data).parent_path() / "cases" / "cam";
}

struct CaseRow {
  const char* name;
  const char* folder;
  const char* drawing;
  const char* script;
  const char* chain;  // of Chains(), as drawn; none for a refusal
  int side;
  int refusal;  // the text that refuses the stage, 0 for none
};
void PrintTo(const CaseRow& r, std::ostream* os) { *os << r.name; }

const CaseRow kCases[] = {
    // picked below the two lines, tool 4
    {"Kink", "open_contour_kink", "kink_005.dxf", "pick_first.probe", "Report0_095", -1, 0},
    // picked above the arch's middle
    {"Arch", "open_contour_kink", "arch_300_lines.dxf", "arch_pick_middle.probe", "Arch300", 1, 0},
    // inside the rectangle from 1 off its bottom side: the tool of 4 would
    // plunge 1 into the wall at every level
    {"ZLevelApproach", "zlevel_approach", "rect_profile.dxf", "zlevel_P_1mm_from_wall.probe", nullptr, 0, 0xB11C},
};

class NearlyStraightCases : public testing::TestWithParam<CaseRow> {};

TEST_P(NearlyStraightCases, MilledWholeOrRefused) {
  const CaseRow& c = GetParam();
  const std::filesystem::path folder = CasesFolder() / c.folder;
  JV_REQUIRE_INPUT(!folder.empty() && std::filesystem::exists(folder / c.drawing), "shared cases");
  JV_REQUIRE_INPUT(std::filesystem::exists(rs274_reader::kRs274), "LinuxCNC's rs274");
  const TempFolder temp("jv_nearly_straight_case");
  const std::filesystem::path home = probe_test::ProgramFolderWithTexts(temp);
  std::filesystem::copy_file(folder / "Jorvak.ini", home / "Jorvak.ini");
  const probe_test::ProbeOutput r = probe_test::Probe(
      "--home " + Shell(home.string() + "/") + " --open " + Shell((folder / c.drawing).string()) + " --log --nc " +
      Shell(temp.File("out.nc")) + " " + Shell((folder / c.script).string()));
  ASSERT_EQ(r.status, 0) << r.out;
  const std::vector<std::vector<std::string>> stages = probe_test::NcStages(temp / "out.nc");
  if (c.refusal) {
    EXPECT_NE(r.out.find("text=\"" + JapaneseText(c.refusal) + "\""), std::string::npos) << r.out;
    EXPECT_TRUE(stages.empty());
    return;
  }
  ASSERT_EQ(stages.size(), 1u) << r.out;
  std::string failure;
  const std::vector<nc_trace::Move> moves = rs274_reader::Rs274Moves(stages[0], temp / "rs274", failure);
  ASSERT_EQ(failure, "");
  // Tool 4 at three decimals.
  const Row row{c.name, c.chain, Command::kOpenContour, 4, c.side};
  const double allowed = jv::WordsStrayBound(3) + 1e-4;
  const StageMeasure m = Measure(row, ChainNamed(c.chain).pieces, moves, allowed);
  EXPECT_GE(m.nearest, 2 - allowed) << m.nearestAt.x << "," << m.nearestAt.y;
  EXPECT_GT(m.touched, 50);
  EXPECT_EQ(m.missed, 0) << m.missedAt.x << "," << m.missedAt.y;
}

INSTANTIATE_TEST_SUITE_P(Cases, NearlyStraightCases, testing::ValuesIn(kCases),
                         [](const auto& i) { return std::string(i.param.name); });

// ---- Z-level approached from within the tool's radius ------------------------------------

struct ApproachRow {
  const char* name;
  P2 approach;
  const char* button;
  int refusal;
};
void PrintTo(const ApproachRow& r, std::ostream* os) { *os << r.name; }

const ApproachRow kApproaches[] = {
    // 1 off the bottom side: the plunge cuts into it (the report)
    {"PlungeOneFromTheWall", {30, 1}, "MillLineInButton", 0xB11C},
    // 2.8 off: clear at the top, but the wall stands 1 further in at the
    // bottom
    {"WallNearerBelow", {30, 2.8}, "MillLineInButton", 0xB11C},
    {"ClearAtEveryLevel", {30, 3.5}, "MillLineInButton", 0},
    // 3.1 from the left side, clear of it at every level straight down;
    // the arcs in and out swing half a millimetre either way
    {"StraightBesideTheSide", {3.1, 4.5}, "MillLineInButton", 0},
    {"ArcsIntoTheSide", {3.1, 4.5}, "MillArcInOutButton", 0xB11C},
};

class ZLevelApproachPoints : public testing::TestWithParam<ApproachRow> {};

// The rectangle (0, 0)-(60, 40) milled inside with tool 4 along the
// profile 1 out over 5 down: refused in contour milling's words, or milled
// with every level's cuts the tool's radius off that level's wall.
TEST_P(ZLevelApproachPoints, RefusedOrClearAtEveryLevel) {
  const ApproachRow& a = GetParam();
  const Row row{a.name, "", Command::kZLevel, 4, -1};
  std::string log;
  const Loop rectangle = Polyline({{0, 0}, {0, 40}, {60, 40}, {60, 0}, {0, 0}});
  std::string dxf = "0\nSECTION\n2\nENTITIES\n";
  dxf += DxfOf(rectangle);
  dxf += DxfOf(Polyline({{kProfileX, 10}, {kProfileX + kProfileOut, 10 - kProfileHeight}}));
  const TempFolder temp("jv_zlevel_approach");
  const std::filesystem::path home = probe_test::ProgramFolderWithTexts(temp);
  std::ofstream(home / "Jorvak.ini", std::ios::binary) << Ini({3, false});
  std::ofstream(home / "drawing.dxf", std::ios::binary) << dxf + "0\nENDSEC\n0\nEOF\n";
  std::ofstream(home / "s.probe", std::ios::binary)
      << "command 0xB110\naction " << a.button << "\naction SetCamButton\nview 50 30 0.05\nclick 30 0.05\ntype "
      << Xy(a.approach) << "\nview 50 " << At({kProfileX + 0.5, 7.5}) << "\nclick " << At({kProfileX + 0.5, 7.5})
      << "\nkey Escape\nanswer ok\naction MillStopButton\n";
  const probe_test::ProbeOutput r =
      probe_test::Probe("--home " + Shell(home.string() + "/") + " --open " + Shell((home / "drawing.dxf").string()) +
                        " --log --nc " + Shell(temp.File("out.nc")) + " " + Shell((home / "s.probe").string()));
  ASSERT_EQ(r.status, 0) << r.out;
  const std::vector<std::vector<std::string>> stages = probe_test::NcStages(temp / "out.nc");
  if (a.refusal) {
    EXPECT_NE(r.out.find("text=\"" + JapaneseText(a.refusal) + "\""), std::string::npos) << r.out;
    EXPECT_TRUE(stages.empty());
    return;
  }
  ASSERT_EQ(stages.size(), 1u) << r.out;
  const std::vector<nc_trace::Move> moves = nc_trace::ViewMoves(stages[0]);
  // The outline as the walls' list: it runs clockwise, its inside on the right.
  Loop walls = rectangle;
  const StageMeasure m = Measure(row, walls, moves, jv::WordsStrayBound(3) + 1e-4);
  EXPECT_GE(m.nearest, 2 - 1e-3) << m.nearestAt.x << "," << m.nearestAt.y;
  EXPECT_EQ(m.missed, 0) << m.missedAt.x << "," << m.missedAt.y;
}

INSTANTIATE_TEST_SUITE_P(Points, ZLevelApproachPoints, testing::ValuesIn(kApproaches),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace nearly_straight_chains
