// Perimeter, contour trap and contour copy of chains picked anywhere on
// them, through the real program.
//
// These commands followed an open chain from the picked element on only:
// the perimeter of three lines 30.04988 long picked on the second said
// 20.04988mm, on the last from above 10.00000mm; the contour copy of the
// second copied the second and third lines alone and the contour trap
// trapped them alone; a half circle of 300 lines picked in its middle
// measured 47.17 of its 94.25 mm. Each pick now takes the whole chain, as
// the line cut and the offset copies take it. The area and the centre of
// gravity still refuse an open chain from any pick, with their messages.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "probe_chain_rows.h"
#include "probe_runner.h"
#include "required_inputs.h"
#include "temp_folder.h"
#include "tests/drawn_walls.h"
#include "tests/outline_families.h"

namespace chain_measures {
namespace {

using chain_rows::ClickBeside;
using chain_rows::CopiesOf;
using chain_rows::DxfOf;
using chain_rows::Length;
using chain_rows::Moved;
using chain_rows::Shape;
using drawn_walls::P2;
using drawn_walls::Wall;
using outline_families::Loop;
using outline_families::LoopBuilder;
using outline_families::Piece;
using probe_test::JapaneseText;
using probe_test::Shell;

// Each row's shape lies this far right of the last; every shape lies
// between 50 left of its place and 100 right.
constexpr double kSpacing = 200;
constexpr double kMargin = 50;

// A half circle of radius 30 as 300 lines, from (30, 0) over the top.
Loop HalfCircleOfLines() {
  constexpr int kLines = 300;
  LoopBuilder b({30, 0});
  for (int i = 1; i <= kLines; ++i) {
    const double a = std::numbers::pi * i / kLines;
    b.Line({30 * std::cos(a), 30 * std::sin(a)});
  }
  return b.Done();
}

const std::vector<Shape>& RowShapes() {
  static const std::vector<Shape> shapes = [] {
    std::vector<Shape> s = chain_rows::Shapes();
    s.push_back({"HalfCircleOfLines", HalfCircleOfLines(), false});
    return s;
  }();
  return shapes;
}

// ---- rows -------------------------------------------------------------------------

enum class Kind { kPerimeter, kArea, kCentroid, kTrap, kCopy };

struct Row {
  std::string name;
  const Shape* shape;
  Kind kind;
  int piece;  // the element picked
  int side;   // +1 picked on the piece's left, -1 on its right
  size_t index = 0;  // in the table, set once it is made
};
void PrintTo(const Row& r, std::ostream* os) { *os << r.name; }

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::kPerimeter: return "Perimeter";
    case Kind::kArea: return "Area";
    case Kind::kCentroid: return "Centroid";
    case Kind::kTrap: return "Trap";
    case Kind::kCopy: return "Copy";
  }
  return "";
}

// The three runs of the program: the measures, the traps and the copies.
enum class Run { kMeasures, kTraps, kCopies };
constexpr Run kRuns[] = {Run::kMeasures, Run::kTraps, Run::kCopies};

Run RunOf(Kind kind) {
  return kind == Kind::kTrap ? Run::kTraps : kind == Kind::kCopy ? Run::kCopies : Run::kMeasures;
}

const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = [] {
    std::vector<Row> r;
    for (const Kind kind : {Kind::kPerimeter, Kind::kTrap, Kind::kCopy})
      for (const Shape& s : RowShapes()) {
        const int n = int(s.pieces.size());
        // An open chain on its first, a middle and its last element; a
        // closed one on its second, as before.
        std::vector<std::pair<int, const char*>> picks = {{1, ""}};
        if (!s.closed) picks = {{0, "First"}, {n / 2, "Middle"}, {n - 1, "Last"}};
        for (const auto& [piece, where] : picks)
          for (const int side : {1, -1})
            r.push_back({std::string(KindName(kind)) + s.name + where + (side > 0 ? "Left" : "Right"), &s, kind,
                         piece, side});
      }
    // The measures of closed contours refuse the open chain picked on its
    // middle element from either side.
    for (const Kind kind : {Kind::kArea, Kind::kCentroid})
      for (const int side : {1, -1})
        r.push_back({std::string(KindName(kind)) + "RefusesThreeLinesMiddle" + (side > 0 ? "Left" : "Right"),
                     &RowShapes()[0], kind, 1, side});
    for (size_t k = 0; k < r.size(); ++k) r[k].index = k;
    return r;
  }();
  return rows;
}

int CommandOf(Kind kind) {
  switch (kind) {
    case Kind::kPerimeter: return 9020;
    case Kind::kArea: return 9030;
    case Kind::kCentroid: return 9040;
    case Kind::kTrap: return 8010;
    case Kind::kCopy: return 8170;
  }
  return 0;
}

// ---- one run of the program per kind of row ---------------------------------------

// A row's place in its run and the elements its shape was drawn as.
struct Placed {
  size_t slot = 0;
  size_t firstElement = 0;
};

struct RunOutput {
  std::vector<std::string> messages;  // the message lines, in order
  std::vector<std::string> elements;  // the dump's element lines
  std::vector<std::vector<Wall>> copies;  // by slot: the elements added near it
  std::string failure;
};

std::vector<Placed> Placings() {
  std::vector<Placed> placed(Rows().size());
  size_t places[std::size(kRuns)] = {}, elements[std::size(kRuns)] = {};
  for (size_t k = 0; k < Rows().size(); ++k) {
    const size_t run = size_t(RunOf(Rows()[k].kind));
    placed[k] = {places[run]++, elements[run]};
    elements[run] += Rows()[k].shape->pieces.size();
  }
  return placed;
}

RunOutput RunRows(Run run) {
  const TempFolder temp("jv_chain_measures");
  const std::filesystem::path home = probe_test::ProgramFolderWithTexts(temp);
  const std::vector<Placed> placed = Placings();
  std::string dxf = "0\nSECTION\n2\nENTITIES\n";
  // The copy goes to a layer other than the one picked on.
  std::string script = run == Run::kCopies ? "input L1\naction LayerAddItem\n" : "";
  size_t drawn = 0, places = 0;
  for (size_t k = 0; k < Rows().size(); ++k) {
    const Row& row = Rows()[k];
    if (RunOf(row.kind) != run) continue;
    const Loop pieces = Moved(row.shape->pieces, kSpacing * double(placed[k].slot));
    dxf += DxfOf(pieces);
    drawn += pieces.size();
    ++places;
    script += "command " + std::to_string(CommandOf(row.kind)) + "\n" + ClickBeside(pieces[size_t(row.piece)], row.side);
  }
  temp.Write("drawing.dxf", dxf + "0\nENDSEC\n0\nEOF\n");
  temp.Write("s.probe", script);
  const probe_test::ProbeOutput r =
      probe_test::Probe("--home " + Shell(home.string() + "/") + " --open " + Shell(temp.File("drawing.dxf")) +
                        " --log --dump " + Shell(temp.File("s.probe")));
  RunOutput out;
  if (r.status != 0) {
    out.failure = r.out;
    return out;
  }
  out.messages = probe_test::LinesStartingWith(r.out, "message ");
  out.elements = probe_test::LinesStartingWith(r.out, "element ");
  out.copies = CopiesOf(r.out, drawn, places, kSpacing, kMargin);
  return out;
}

const RunOutput& Output(Run run) {
  static const std::vector<RunOutput> outputs = [] {
    std::vector<RunOutput> all;
    for (const Run r : kRuns) all.push_back(RunRows(r));
    return all;
  }();
  return outputs[size_t(run)];
}

// ---- measures ---------------------------------------------------------------------

double ChainLength(const Loop& pieces) {
  double sum = 0;
  for (const Piece& p : pieces) sum += Length(p);
  return sum;
}

// The ends of a wall, for matching a copy to its original in either
// direction; an arc also by its centre and radius.
bool SameWall(const Wall& a, const Wall& b) {
  // The dump gives six decimals: an arc's end from its rounded angles lies
  // up to its radius times 5e-7 off.
  constexpr double kTol = 1e-4;
  if (a.arc != b.arc) return false;
  const P2 a0 = a.arc ? a.At(a.a0) : a.a, a1 = a.arc ? a.At(a.a0 + a.sweep) : a.b;
  const P2 b0 = b.arc ? b.At(b.a0) : b.a, b1 = b.arc ? b.At(b.a0 + b.sweep) : b.b;
  const auto near = [](P2 p, P2 q) { return drawn_walls::Dist(p, q) <= kTol; };
  if (!((near(a0, b0) && near(a1, b1)) || (near(a0, b1) && near(a1, b0)))) return false;
  return !a.arc || (near(a.c, b.c) && std::fabs(a.r - b.r) <= kTol);
}

class ChainMeasures : public testing::TestWithParam<Row> {};

TEST_P(ChainMeasures, TakeTheWholeChainFromAnyPick) {
  const Row& row = GetParam();
  const size_t index = row.index;
  const Placed at = Placings()[index];
  const RunOutput& out = Output(RunOf(row.kind));
  ASSERT_EQ(out.failure, "");
  const Loop pieces = Moved(row.shape->pieces, kSpacing * double(at.slot));
  switch (row.kind) {
    case Kind::kPerimeter: {
      ASSERT_LT(at.slot, out.messages.size());
      char length[64];
      std::snprintf(length, sizeof length, "%.5fmm", ChainLength(pieces));
      EXPECT_NE(out.messages[at.slot].find("text=\"" + JapaneseText(0x9940) + length), std::string::npos)
          << out.messages[at.slot];
      break;
    }
    case Kind::kArea:
    case Kind::kCentroid:
      ASSERT_LT(at.slot, out.messages.size());
      EXPECT_NE(out.messages[at.slot].find(JapaneseText(row.kind == Kind::kArea ? 0x9032 : 0x9042)),
                std::string::npos)
          << out.messages[at.slot];
      break;
    case Kind::kTrap:
      for (size_t k = 0; k < pieces.size(); ++k) {
        ASSERT_LT(at.firstElement + k, out.elements.size());
        EXPECT_NE(out.elements[at.firstElement + k].find(" trapped "), std::string::npos)
            << "element " << k << " of the chain left out: " << out.elements[at.firstElement + k];
      }
      break;
    case Kind::kCopy: {
      // Every element of the chain copied over itself once, and nothing else.
      const std::vector<Wall>& copy = out.copies[at.slot];
      EXPECT_EQ(copy.size(), pieces.size());
      for (size_t k = 0; k < pieces.size(); ++k) {
        const Wall w = pieces[k].AsWall();
        size_t matches = 0;
        for (const Wall& c : copy) matches += SameWall(w, c) ? 1 : 0;
        EXPECT_EQ(matches, 1u) << "element " << k << " of the chain";
      }
      break;
    }
  }
}

// One message for each row that reports, and none besides.
TEST(ChainMeasuresRun, SaysOneReportForEachPick) {
  size_t measures = 0;
  for (const Row& row : Rows()) measures += RunOf(row.kind) == Run::kMeasures ? 1 : 0;
  EXPECT_EQ(Output(Run::kMeasures).messages.size(), measures);
  EXPECT_EQ(Output(Run::kTraps).messages.size(), 0u);
  EXPECT_EQ(Output(Run::kCopies).messages.size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Picks, ChainMeasures, testing::ValuesIn(Rows()),
                         [](const auto& info) { return info.param.name; });

// ---- the drawing of the report ------------------------------------------------------

struct CaseRow {
  const char* name;
  const char* script;
  bool copy;  // the contour copy's script, else a perimeter and a trap
};
void PrintTo(const CaseRow& r, std::ostream* os) { *os << r.name; }

const CaseRow kCaseRows[] = {
    {"FirstFromAbove", "p_first_above.probe", false}, {"FirstFromBelow", "p_first_below.probe", false},
    {"MiddleFromAbove", "p_middle_above.probe", false}, {"MiddleFromBelow", "p_middle_below.probe", false},
    {"LastFromAbove", "p_last_above.probe", false},   {"LastFromBelow", "p_last_below.probe", false},
    {"CopyMiddleFromAbove", "c_middle_above.probe", true},
};

class ChainMeasuresCase : public testing::TestWithParam<CaseRow> {};

// The shared case's own scripts on its three lines: the whole chain's
// 30.04988mm, all three lines trapped, or all three copied to layer L1.
TEST_P(ChainMeasuresCase, TakesAllThreeLines) {
  const char* data = std::getenv("JORVAK_TESTDATA");
  const std::filesystem::path cases = std::filesystem::path(data ? data : "").parent_path() / "cases";
  const std::filesystem::path drawing = cases / "machine/line_cut_open_chain/three_lines.dxf";
  JV_REQUIRE_INPUT(data && std::filesystem::is_regular_file(drawing), "the shared cases");
  const TempFolder temp("jv_chain_measures_case");
  const std::filesystem::path home = probe_test::ProgramFolderWithTexts(temp);
  const probe_test::ProbeOutput r =
      probe_test::Probe("--home " + Shell(home.string() + "/") + " --open " + Shell(drawing.string()) +
                        " --log --dump " + Shell((cases / "curves" / GetParam().script).string()));
  ASSERT_EQ(r.status, 0) << r.out;
  const std::vector<std::string> elements = probe_test::LinesStartingWith(r.out, "element ");
  if (GetParam().copy) {
    ASSERT_EQ(elements.size(), 6u) << r.out;
    for (size_t k = 0; k < 3; ++k) {
      EXPECT_EQ(probe_test::DumpField(elements[k + 3], "layer"), "1") << elements[k + 3];
      EXPECT_EQ(probe_test::DumpField(elements[k + 3], "geom"), probe_test::DumpField(elements[k], "geom"));
    }
    return;
  }
  const std::vector<std::string> messages = probe_test::LinesStartingWith(r.out, "message ");
  ASSERT_EQ(messages.size(), 1u) << r.out;
  EXPECT_NE(messages[0].find(JapaneseText(0x9940) + "30.04988mm"), std::string::npos) << messages[0];
  ASSERT_EQ(elements.size(), 3u) << r.out;
  for (const std::string& e : elements) EXPECT_NE(e.find(" trapped "), std::string::npos) << e;
}

INSTANTIATE_TEST_SUITE_P(Cases, ChainMeasuresCase, testing::ValuesIn(kCaseRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace chain_measures
