// Open chains picked past their first element, through the real program.
//
// The chaining followed an open chain from the picked element on only: a
// line cut (0xB060) of three lines picked on the second cut the last two
// and left the first without a word, picked on the first from below it cut
// the first alone, and the offset copies (8130, 8140) stopped short alike.
// Each pick now takes the whole chain, running with the pick on its left;
// a closed chain is cut round from the picked element as before.
//
// The line cuts are read by rs274 at two settings and measured against
// the chain as drawn: at every depth the tool centre stays on the chain,
// passes every point of it, and runs from the end the pick side gives to
// the other. The copies keep the distance from the chain and pass through
// the centre of every round tool of that radius touching the chain on the
// side picked. The commands that mill closed outlines refuse an open chain
// from any pick, with their message.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

namespace line_cut_chains {
namespace {

using chain_rows::Add;
using chain_rows::At;
using chain_rows::ClickBeside;
using chain_rows::CopiesOf;
using chain_rows::DxfOf;
using chain_rows::Length;
using chain_rows::LeftNormal;
using chain_rows::Moved;
using chain_rows::PointOn;
using chain_rows::Polyline;
using chain_rows::Scaled;
using chain_rows::Shape;
using chain_rows::ShapeNamed;
using chain_rows::Shapes;
using chain_rows::Tangent;
using chain_rows::WallsOf;
using chain_rows::Xy;
using drawn_walls::P2;
using drawn_walls::Wall;
using outline_families::Loop;
using outline_families::LoopBuilder;
using outline_families::Piece;
using probe_test::JapaneseText;
using probe_test::Shell;

constexpr double kPi = std::numbers::pi;
// Each row works on its own copy of its shape, this far right of the last;
// every shape lies between 50 left of its place and 100 right.
constexpr double kSpacing = 200;

// ---- rows -------------------------------------------------------------------------

enum class Kind { kLineCut, kRoundCopy, kSharpCopy, kContour, kZLevel, kPocket };

struct Row {
  std::string name;
  std::string shape;
  Kind kind;
  int piece;  // the element picked
  int side;   // +1 picked on the piece's left, -1 on its right
};
void PrintTo(const Row& r, std::ostream* os) { *os << r.name; }

const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = [] {
    std::vector<Row> r;
    const char* const where[] = {"First", "Middle", "Last"};
    // Line cuts of every open shape on each element from both sides.
    for (const Shape& s : Shapes()) {
      if (s.closed) continue;
      const int n = int(s.pieces.size());
      for (int k = 0; k < n; ++k)
        for (const int side : {1, -1})
          r.push_back({std::string("LineCut") + s.name + (k == 0 ? where[0] : k == n - 1 ? where[2] : where[1]) +
                           (side > 0 ? "Left" : "Right"),
                       s.name, Kind::kLineCut, k, side});
    }
    // Closed chains stay as they were: cut round from the picked element.
    for (const char* closed : {"Rectangle", "HalfDisc"})
      for (const int side : {1, -1})
        r.push_back({std::string("LineCut") + closed + (side > 0 ? "Left" : "Right"), closed, Kind::kLineCut, 1,
                     side});
    // The offset copies picked on the middle element, either side.
    for (const char* open : {"ThreeLines", "LineArcLine"})
      for (const int side : {1, -1}) {
        r.push_back({std::string("RoundCopy") + open + (side > 0 ? "Left" : "Right"), open, Kind::kRoundCopy, 1,
                     side});
        r.push_back({std::string("SharpCopy") + open + (side > 0 ? "Left" : "Right"), open, Kind::kSharpCopy, 1,
                     side});
      }
    // The commands of closed outlines refuse an open chain picked anywhere.
    r.push_back({"ContourRefusesThreeLinesMiddle", "ThreeLines", Kind::kContour, 1, 1});
    r.push_back({"ZLevelRefusesLineArcLineMiddle", "LineArcLine", Kind::kZLevel, 1, -1});
    r.push_back({"PocketRefusesArcArcLast", "ArcArc", Kind::kPocket, 1, 1});
    return r;
  }();
  return rows;
}

constexpr double kCopyDistance = 2;

std::string RowScript(const Row& row, double dx) {
  const Loop pieces = Moved(ShapeNamed(row.shape).pieces, dx);
  const Piece& picked = pieces[size_t(row.piece)];
  // Points away from the chain, for the commands that ask for one.
  const P2 away = Add(PointOn(picked, 0.5), Scaled(LeftNormal(picked, 0.5), row.side * 12));
  switch (row.kind) {
    case Kind::kLineCut:
      return "command 0xB060\naction SetCamButton\n" + ClickBeside(picked, row.side) + "key Escape\n";
    case Kind::kRoundCopy:
    case Kind::kSharpCopy:
      return std::string("command ") + (row.kind == Kind::kRoundCopy ? "8130" : "8140") + "\n" +
             ClickBeside(picked, row.side) + "type 2\nkey Escape\n";
    case Kind::kContour:
      return "command 0xB040\naction MillLineInButton\naction SetCamButton\n" + ClickBeside(picked, row.side) +
             "type " + Xy(away) + "\nkey Escape\n";
    case Kind::kZLevel:
      return "command 0xB110\naction SetCamButton\n" + ClickBeside(picked, row.side) + "type " + Xy(away) +
             "\nkey Escape\n";
    case Kind::kPocket:
      return "command 0xB080\naction SetCamButton\n" + ClickBeside(picked, row.side) + "type " + Xy(away) +
             "\nkey Escape\n";
  }
  return "";
}

// The text each refusing row is told with.
int RefusalText(Kind kind) {
  switch (kind) {
    case Kind::kContour: return 0xB045;
    case Kind::kZLevel: return 0xB115;
    case Kind::kPocket: return 0xB083;
    default: return 0;
  }
}

// ---- one run of the program per setting -------------------------------------------

struct Setting {
  int floatPoint;
  bool byRadius;
};
const Setting kSettings[] = {{3, false}, {1, true}};

struct SettingRun {
  std::vector<std::vector<std::string>> stages;  // by row; empty where none
  std::vector<std::vector<nc_trace::Move>> moves;
  std::vector<std::vector<Wall>> copies;  // by row: the elements added near it
  std::vector<std::string> messages;      // what was said, in order, the questions apart
  std::string failure;
};

// The row a stage belongs to, by the X of its first point.
size_t RowOfStage(const std::vector<std::string>& stage) {
  for (const std::string& line : stage) {
    if (line.rfind("G90", 0) != 0) continue;
    const size_t x = line.find('X');
    if (x != std::string::npos) return size_t(std::floor((std::atof(line.c_str() + x + 1) + 50) / kSpacing));
  }
  return size_t(-1);
}

SettingRun RunSetting(Setting setting, const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  std::filesystem::copy(std::filesystem::path(JORVAK_SOURCE_DIR) / "Lang", folder / "Lang",
                        std::filesystem::copy_options::recursive);
  const auto write = [&](const std::string& name, const std::string& bytes) {
    std::ofstream(folder / name, std::ios::binary) << bytes;
  };
  const std::vector<Row>& rows = Rows();
  std::string dxf = "0\nSECTION\n2\nENTITIES\n", script;
  size_t drawn = 0;
  for (size_t k = 0; k < rows.size(); ++k) {
    const Loop pieces = Moved(ShapeNamed(rows[k].shape).pieces, kSpacing * double(k));
    dxf += DxfOf(pieces);
    drawn += pieces.size();
    script += RowScript(rows[k], kSpacing * double(k));
  }
  char ini[256];
  std::snprintf(ini, sizeof ini,
                "[CAM]\r\nDiameter=4\r\nS=1000\r\nF=200\r\nZF=50\r\nAZF=0\r\nIZ=10\r\nR=2\r\nBZ=0\r\nEZ=-5\r\n"
                "Q=3\r\nFA=0\r\nXY=1.6\r\nFloatPoint=%d\r\nRout=%d\r\n",
                setting.floatPoint, setting.byRadius ? 1 : 0);
  write("Jorvak.ini", ini);
  write("drawing.dxf", dxf + "0\nENDSEC\n0\nEOF\n");
  write("s.probe", script + "answer ok\naction MillStopButton\n");
  const probe_test::ProbeOutput r = probe_test::Probe(
      "--home " + Shell(folder.string() + "/") + " --open " + Shell((folder / "drawing.dxf").string()) +
      " --log --dump --nc " + Shell((folder / "out.nc").string()) + " " + Shell((folder / "s.probe").string()));
  SettingRun out;
  if (r.status != 0) {
    out.failure = r.out;
    return out;
  }
  // The start point a row types after a refused pick finds the pick step
  // again, which takes nothing typed and says so: those are not counted.
  const std::string typedAtAPick = JapaneseText(0x40F);
  for (const std::string& said : probe_test::SaidTexts(r.out))
    if (said.rfind(typedAtAPick, 0) != 0) out.messages.push_back(said);
  out.copies = CopiesOf(r.out, drawn, rows.size(), kSpacing, 50);
  const std::vector<std::vector<std::string>> stages = probe_test::NcStages(folder / "out.nc");
  const std::vector<std::vector<nc_trace::Move>> moves =
      rs274_reader::Rs274StageMoves(stages, folder / "rs274", out.failure);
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

// Both settings' runs, side by side, once for every row.
const std::vector<SettingRun>& Runs() {
  static const std::vector<SettingRun> runs = [] {
    const TempFolder folder("jv_line_cut_chains");
    std::vector<SettingRun> all(std::size(kSettings));
    std::vector<std::thread> workers;
    for (size_t k = 0; k < std::size(kSettings); ++k)
      workers.emplace_back([&, k] { all[k] = RunSetting(kSettings[k], folder.Path() / std::to_string(k)); });
    for (std::thread& t : workers) t.join();
    return all;
  }();
  return runs;
}

// ---- measures ---------------------------------------------------------------------

// The feeds and arcs below the top, each from the end of the move before,
// by depth in the order cut.
struct Level {
  double z;
  std::vector<pocket_reach::Cut> cuts;
};

std::vector<Level> LevelsOf(const std::vector<nc_trace::Move>& moves) {
  std::vector<Level> levels;
  nc_trace::Move at{};
  for (const nc_trace::Move& m : moves) {
    if (m.kind != nc_trace::kRapid && m.z < 0 && std::fabs(m.z - at.z) < 1e-9) {
      pocket_reach::Cut c;
      c.arc = m.kind == nc_trace::kArc;
      c.from = {at.x, at.y}, c.to = {m.x, m.y}, c.c = {m.cx, m.cy}, c.clockwise = m.turn < 0;
      if (levels.empty() || levels.back().z != m.z) levels.push_back({m.z, {}});
      levels.back().cuts.push_back(c);
    }
    at = m;
  }
  return levels;
}

drawn_walls::Walls CutsAsWalls(const std::vector<pocket_reach::Cut>& cuts, double cell) {
  std::vector<Wall> walls;
  const double k = 180 / kPi;
  for (const pocket_reach::Cut& c : cuts) {
    if (!c.arc) {
      if (drawn_walls::Dist(c.from, c.to) > 0) walls.push_back(drawn_walls::WallLine(c.from.x, c.from.y, c.to.x, c.to.y));
      continue;
    }
    const double r = drawn_walls::Dist(c.from, c.c);
    const double a = std::atan2(c.from.y - c.c.y, c.from.x - c.c.x) * k;
    const double b = std::atan2(c.to.y - c.c.y, c.to.x - c.c.x) * k;
    if (drawn_walls::Dist(c.from, c.to) == 0)
      walls.push_back(drawn_walls::WallCircle(c.c.x, c.c.y, r));
    else
      walls.push_back(c.clockwise ? drawn_walls::WallArc(c.c.x, c.c.y, r, b, a)
                                  : drawn_walls::WallArc(c.c.x, c.c.y, r, a, b));
  }
  return drawn_walls::Walls(walls, cell);
}

// Where the cut starts and ends: an open chain is travelled from the end
// that keeps the pick on its left, a closed one from the picked element.
void ExpectedEnds(const Row& row, const Loop& pieces, bool closed, P2& start, P2& end) {
  const Piece& picked = pieces[size_t(row.piece)];
  if (closed) {
    start = end = row.side > 0 ? picked.a : picked.b;
    return;
  }
  start = row.side > 0 ? pieces.front().a : pieces.back().b;
  end = row.side > 0 ? pieces.back().b : pieces.front().a;
}

void CheckLineCut(const Row& row, const Loop& pieces, bool closed, const std::vector<nc_trace::Move>& moves,
                  Setting s, const std::string& listing) {
  // The ends of a word half a unit off each way, R, I and J a tenth of a
  // unit more, and rs274's four decimals.
  const double allowed = jv::WordsStrayBound(s.floatPoint) + 1e-4;
  const double cell = 4;
  const drawn_walls::Walls walls = WallsOf(pieces, cell);
  const std::vector<Level> levels = LevelsOf(moves);
  ASSERT_EQ(levels.size(), 2u) << listing;  // -3 and -5 by steps of 3
  EXPECT_NEAR(levels.back().z, -5, 1e-9);
  P2 start, end;
  ExpectedEnds(row, pieces, closed, start, end);
  for (const Level& level : levels) {
    SCOPED_TRACE("depth " + std::to_string(level.z));
    ASSERT_FALSE(level.cuts.empty());
    // From the end the pick side gives to the other.
    EXPECT_LE(drawn_walls::Dist(level.cuts.front().from, start), allowed)
        << level.cuts.front().from.x << "," << level.cuts.front().from.y << "\n" << listing;
    EXPECT_LE(drawn_walls::Dist(level.cuts.back().to, end), allowed)
        << level.cuts.back().to.x << "," << level.cuts.back().to.y << "\n" << listing;
    // The tool centre stays on the chain...
    double farthest = 0;
    P2 farthestAt;
    for (const pocket_reach::Cut& c : level.cuts)
      c.Sample(0.05, [&](P2 p) {
        const double d = walls.Distance(p, cell);
        if (d > farthest) farthest = d, farthestAt = p;
      });
    EXPECT_LE(farthest, allowed) << "off the chain at " << farthestAt.x << "," << farthestAt.y << "\n" << listing;
    // ...and passes every point of it.
    const drawn_walls::Walls path = CutsAsWalls(level.cuts, cell);
    double missed = 0;
    P2 missedAt;
    for (const Piece& p : pieces) {
      const int n = std::max(2, int(std::ceil(Length(p) / 0.05)));
      for (int i = 0; i <= n; ++i) {
        const P2 q = PointOn(p, double(i) / n);
        if (path.Distance(q, cell) <= allowed) continue;
        if (missed == 0) missedAt = q;
        missed += Length(p) / n;
      }
    }
    EXPECT_EQ(missed, 0) << missed << " mm of the chain left uncut from " << missedAt.x << "," << missedAt.y << "\n"
                         << listing;
  }
}

void CheckCopy(const Row& row, const Loop& pieces, const std::vector<Wall>& copy) {
  ASSERT_FALSE(copy.empty());
  // The dump gives six decimals: an arc's point from its rounded angles
  // lies up to its radius times 5e-7 off.
  constexpr double kDumpTol = 5e-5;
  const double d = kCopyDistance, reach = d + 2;
  const drawn_walls::Walls walls = WallsOf(pieces, 2 * reach), copied(copy, 2 * reach);
  // No point of the copy nearer the chain than the distance.
  double nearest = reach;
  P2 nearestAt;
  for (const Wall& w : copy) {
    pocket_reach::Cut c;
    c.arc = w.arc;
    if (!w.arc) {
      c.from = w.a, c.to = w.b;
    } else {
      c.c = w.c, c.from = w.At(w.a0), c.to = w.At(w.a0 + w.sweep);
    }
    c.Sample(0.05, [&](P2 p) {
      const double dist = walls.Distance(p, reach);
      if (dist < nearest) nearest = dist, nearestAt = p;
    });
  }
  EXPECT_GE(nearest, d - kDumpTol) << nearestAt.x << "," << nearestAt.y;
  // Every centre of a tool of radius d touching the chain on the side
  // picked, clear of the rest of the chain, lies on the copy.
  double missed = 0;
  P2 missedAt;
  for (const Piece& p : pieces) {
    const int n = std::max(2, int(std::ceil(Length(p) / 0.05)));
    for (int i = 0; i <= n; ++i) {
      const double t = double(i) / n;
      const P2 centre = Add(PointOn(p, t), Scaled(LeftNormal(p, t), row.side * d));
      if (walls.Distance(centre, reach) < d - 1e-7) continue;
      if (copied.Distance(centre, reach) <= 2 * kDumpTol) continue;
      if (missed == 0) missedAt = centre;
      missed += Length(p) / n;
    }
  }
  EXPECT_EQ(missed, 0) << missed << " mm of the chain not copied, from " << missedAt.x << "," << missedAt.y;
}

// ---- the table --------------------------------------------------------------------

class LineCutChains : public testing::TestWithParam<Row> {};

TEST_P(LineCutChains, WholeChainFromThePickSide) {
  JV_REQUIRE_INPUT(std::filesystem::exists(rs274_reader::kRs274), "LinuxCNC's rs274");
  const Row& row = GetParam();
  size_t index = 0;
  while (index < Rows().size() && Rows()[index].name != row.name) ++index;
  ASSERT_LT(index, Rows().size());
  const Shape& shape = ShapeNamed(row.shape);
  const Loop pieces = Moved(shape.pieces, kSpacing * double(index));
  for (size_t k = 0; k < std::size(kSettings); ++k) {
    const Setting s = kSettings[k];
    SCOPED_TRACE("FloatPoint=" + std::to_string(s.floatPoint) + " Rout=" + std::to_string(s.byRadius));
    const SettingRun& run = Runs()[k];
    ASSERT_EQ(run.failure, "");
    ASSERT_EQ(run.stages.size(), Rows().size());
    const std::vector<std::string>& stage = run.stages[index];
    std::string listing;
    for (const std::string& line : stage) listing += line + "\n";
    if (row.kind == Kind::kLineCut) {
      ASSERT_FALSE(stage.empty()) << "no stage";
      CheckLineCut(row, pieces, shape.closed, run.moves[index], s, listing);
    } else {
      EXPECT_TRUE(stage.empty()) << listing;
    }
    if (row.kind == Kind::kRoundCopy || row.kind == Kind::kSharpCopy)
      CheckCopy(row, pieces, run.copies[index]);
    else
      EXPECT_TRUE(run.copies[index].empty());
  }
}

// Only the refusals are said, each once, in the order of the rows.
TEST(LineCutChainsRun, SaysTheRefusalsAlone) {
  JV_REQUIRE_INPUT(std::filesystem::exists(rs274_reader::kRs274), "LinuxCNC's rs274");
  std::vector<std::string> said;
  for (const Row& row : Rows())
    if (const int text = RefusalText(row.kind)) said.push_back(JapaneseText(text));
  for (const SettingRun& run : Runs()) {
    ASSERT_EQ(run.failure, "");
    EXPECT_EQ(run.messages, said);
  }
}

INSTANTIATE_TEST_SUITE_P(Picks, LineCutChains, testing::ValuesIn(Rows()),
                         [](const auto& info) { return info.param.name; });

// ---- the drawing of the report ------------------------------------------------------

struct CaseRow {
  const char* name;
  const char* script;
  std::vector<P2> path;  // the points the first pass runs through
};
void PrintTo(const CaseRow& r, std::ostream* os) { *os << r.name; }

const CaseRow kCaseRows[] = {
    {"SecondLineFromAbove", "pick_middle_above.probe", {{0, 0}, {10, 0}, {20, 1}, {30, 1}}},
    {"FirstLineFromBelow", "pick_first_below.probe", {{30, 1}, {20, 1}, {10, 0}, {0, 0}}},
};

class LineCutOpenChainCase : public testing::TestWithParam<CaseRow> {};

// The shared case's own scripts: the cut runs through every point of the
// chain, in the order the pick side gives.
TEST_P(LineCutOpenChainCase, CutsEveryLine) {
  // The shared cases lie beside the test data.
  const char* data = std::getenv("JORVAK_TESTDATA");
  const std::filesystem::path folder =
      std::filesystem::path(data ? data : "").parent_path() / "cases/machine/line_cut_open_chain";
  JV_REQUIRE_INPUT(data && std::filesystem::is_directory(folder), "the shared cases");
  const TempFolder temp("jv_line_cut_case");
  const std::filesystem::path home = probe_test::ProgramFolderWithTexts(temp);
  std::filesystem::copy_file(folder / "Jorvak.ini", home / "Jorvak.ini");
  const probe_test::ProbeOutput r = probe_test::Probe(
      "--home " + Shell(home.string() + "/") + " --open " + Shell((folder / "three_lines.dxf").string()) +
      " --log --nc " + Shell(temp.File("out.nc")) + " " + Shell((folder / GetParam().script).string()));
  ASSERT_EQ(r.status, 0) << r.out;
  const std::vector<std::vector<std::string>> stages = probe_test::NcStages(temp / "out.nc");
  ASSERT_EQ(stages.size(), 1u) << r.out;
  std::vector<P2> path;
  double depth = 0;
  for (const nc_trace::Move& m : nc_trace::ViewMoves(stages[0])) {
    if (m.z >= 0) continue;
    if (path.empty()) depth = m.z;
    if (m.z != depth) break;
    if (path.empty() || drawn_walls::Dist(path.back(), {m.x, m.y}) > 1e-9) path.push_back({m.x, m.y});
  }
  const std::vector<P2>& expected = GetParam().path;
  ASSERT_EQ(path.size(), expected.size()) << r.out;
  for (size_t k = 0; k < path.size(); ++k)
    EXPECT_LE(drawn_walls::Dist(path[k], expected[k]), 1e-3) << "point " << k << ": " << path[k].x << "," << path[k].y;
}

INSTANTIATE_TEST_SUITE_P(Cases, LineCutOpenChainCase, testing::ValuesIn(kCaseRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace line_cut_chains
