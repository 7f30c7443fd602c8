// The panel's DXF reader over hand-written files: sections, by-layer
// styles, colours and line types, polylines with bulges, blocks inserted
// and dimensions expanded, text codes, and damaged input.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <ostream>
#include <random>
#include <string>
#include <sstream>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/files/dxf_writer.h"
#include "import/panel/cad_panel.h"
#include "import/panel/panel_dxf_reader.h"
#include "platform/memory/copy_budget.h"
#include "qt_test_application.h"
#include "tests/import/panel/mangled_samples.h"
#include "tests/temp_folder.h"
#include "tests/pi.h"
#include "required_inputs.h"

namespace {

constexpr double kTol = 1e-9;
double Deg(double d) { return d * kPi / 180; }

using Groups = std::vector<std::pair<int, std::string>>;

std::string Text(const Groups& groups) {
  std::string s;
  for (const auto& [code, value] : groups) s += std::to_string(code) + "\n" + value + "\n";
  return s;
}

// The groups as the ENTITIES section of a file, after optional sections.
std::string Entities(const Groups& groups, const std::string& before = "") {
  return before + Text({{0, "SECTION"}, {2, "ENTITIES"}}) + Text(groups) + Text({{0, "ENDSEC"}, {0, "EOF"}});
}
std::string Blocks(const Groups& groups) {
  return Text({{0, "SECTION"}, {2, "BLOCKS"}}) + Text(groups) + Text({{0, "ENDSEC"}});
}
std::string LayerTable(const Groups& entries) {
  return Text({{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LAYER"}, {70, "1"}}) + Text(entries) +
         Text({{0, "ENDTAB"}, {0, "ENDSEC"}});
}

std::string Read(TPanelStore& s, const std::string& dxf) {
  std::istringstream in(dxf);
  return ReadPanelDxf(s, in);
}

struct Head {
  int kind, style, width, color;
  std::string layer;
};
Head HeadOf(const TPanelStore& s, int i) {
  Head h{};
  EXPECT_TRUE(s.ReadHeader(i, h.kind, h.style, h.width, h.color, h.layer));
  return h;
}
int KindOf(const TPanelStore& s, int i) { return HeadOf(s, i).kind; }
constexpr int K(TEntitie e) { return static_cast<int>(e); }

std::filesystem::path Fixture(const char* name) {
  const char* source = std::getenv("JORVAK_SOURCE");
  return std::filesystem::path(source ? source : ".") / "tests/import/panel/dxf" / name;
}

TEST(PanelDxf, FixtureWithTablesBlocksAndInsert) {
  TestApplication();
  TCADPanel panel;
  std::string error;
  ASSERT_TRUE(panel.ReadDXF(Fixture("insert_blocks.dxf").string(), error)) << error;
  EXPECT_EQ(panel.ExtMinX, 100);
  EXPECT_EQ(panel.ExtMinY, 50);
  // Table layers first, in table order, then those the entities bring.
  EXPECT_EQ(panel.GetLayerList(), (std::vector<std::string>{"WALL", "TEXT", "0"}));
  ASSERT_EQ(panel.RecordLength(), 5);
  double v[6];
  std::string text;

  // LINE without colour and line type: both from its layer (red, dashed).
  const Head line = HeadOf(panel, 0);
  EXPECT_EQ(line.kind, K(TEntitie::etLine));
  EXPECT_EQ((std::vector<int>{line.style, line.width, line.color}), (std::vector<int>{1, 1, 2}));
  ASSERT_TRUE(panel.ReadLine(0, v[0], v[1], v[2], v[3]));
  EXPECT_EQ((std::vector<double>(v, v + 4)), (std::vector<double>{110, 60, 120, 60}));

  EXPECT_EQ(HeadOf(panel, 1).color, 4);  // layer colour 5 is panel blue
  // The text of capital height 3.5 turned a quarter: the note whose
  // capitals stand there, its cell reaching below their foot.
  ASSERT_TRUE(panel.ReadText(1, v[0], v[1], v[2], v[3], text));
  EXPECT_NEAR(v[0], 115 + 0.23 * 3.5 / 0.65, kTol);
  EXPECT_NEAR(v[1], 70, kTol);
  EXPECT_NEAR(v[3], 3.5 / 0.65, kTol);
  EXPECT_NEAR(v[2], kPi / 2, kTol);
  EXPECT_EQ(text, "\x83\xd3" "20");

  // The block's circle of radius 5, scaled by (2, 3) and moved: the
  // ellipse of half axes 10 across and 15 up that File > Open makes of it.
  const Head circle = HeadOf(panel, 2);
  EXPECT_EQ(circle.kind, K(TEntitie::etElps));
  EXPECT_EQ(circle.color, 3);
  EXPECT_EQ(circle.layer, "WALL");
  double e[7];
  ASSERT_TRUE(panel.ReadElps(2, e[0], e[1], e[2], e[3], e[4], e[5], e[6]));
  EXPECT_NEAR(e[0], 132, kTol);
  EXPECT_NEAR(e[1], 83, kTol);
  EXPECT_NEAR(std::fabs(std::sin(e[2])), 1, kTol);  // its long axis up
  EXPECT_NEAR(e[3], 15, kTol);
  EXPECT_NEAR(e[4], 10, kTol);
  EXPECT_NEAR(e[6] - e[5], 2 * kPi, kTol);
  EXPECT_EQ(HeadOf(panel, 3).color, 2);
  ASSERT_TRUE(panel.ReadLine(3, v[0], v[1], v[2], v[3]));
  EXPECT_EQ((std::vector<double>(v, v + 4)), (std::vector<double>{130, 80, 138, 80}));

  // Bulge 1 from (0,0) to (2,0): the lower half circle.
  ASSERT_EQ(KindOf(panel, 4), K(TEntitie::etArc));
  ASSERT_TRUE(panel.ReadArc(4, v[0], v[1], v[2], v[3], v[4]));
  EXPECT_NEAR(v[0], 1, kTol);
  EXPECT_NEAR(v[1], 0, kTol);
  EXPECT_NEAR(v[2], 1, kTol);
  EXPECT_NEAR(v[3], -kPi, kTol);
  EXPECT_NEAR(v[4], 0, kTol);
}

TEST(PanelDxf, FixtureOfShapes) {
  TPanelStore s;
  std::ifstream in(Fixture("shapes.dxf"), std::ios::binary);
  ASSERT_TRUE(in) << Fixture("shapes.dxf");
  ASSERT_EQ(ReadPanelDxf(s, in), "");
  std::vector<int> kinds;
  for (int i = 0; i < s.RecordLength(); ++i) kinds.push_back(KindOf(s, i));
  using enum TEntitie;
  EXPECT_EQ(kinds, (std::vector<int>{K(etLine), K(etLine), K(etArc), K(etSolid), K(etElps), K(etHatch), K(etSpln),
                                     K(etArc), K(etPoint)}));
  double v[8];
  // The closing segment of the closed polyline takes the last vertex's bulge 0.5.
  ASSERT_TRUE(s.ReadArc(2, v[0], v[1], v[2], v[3], v[4]));
  EXPECT_NEAR(v[0], 8.75, kTol);
  EXPECT_NEAR(v[1], 1.25, kTol);
  EXPECT_NEAR(v[2], std::hypot(1.25, 8.75), kTol);
  EXPECT_NEAR(v[3], std::atan2(8.75, 1.25), kTol);
  EXPECT_NEAR(v[4], kPi + std::atan2(1.25, 8.75), kTol);
  // DXF corners 1, 2, 4, 3 make the outline.
  ASSERT_TRUE(s.ReadSolid(3, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]));
  EXPECT_EQ((std::vector<double>(v, v + 8)), (std::vector<double>{0, 0, 1, 0, 1, 1, 0, 1}));
  ASSERT_TRUE(s.ReadElps(4, v[0], v[1], v[2], v[3], v[4], v[5], v[6]));
  EXPECT_EQ((std::vector<double>{v[0], v[1], v[3], v[4], v[5]}), (std::vector<double>{5, 5, 4, 2, 0}));
  EXPECT_DOUBLE_EQ(v[2], kPi / 2);
  EXPECT_DOUBLE_EQ(v[6], 2 * kPi);
  TArrayDPoint points;
  bool closed = true;
  // The elevation point and what follows group 97 are not boundary points.
  ASSERT_TRUE(s.ReadHatch(5, points));
  EXPECT_EQ(points, (TArrayDPoint{{0, 0}, {4, 0}, {4, 3}}));
  // Repeated and closing control points go.
  ASSERT_TRUE(s.ReadSpline(6, points, closed));
  EXPECT_EQ(points, (TArrayDPoint{{0, 0}, {1, 1}, {2, 0}}));
  EXPECT_FALSE(closed);
  // 350 to 10 degrees: the panel takes the start a turn back.
  ASSERT_TRUE(s.ReadArc(7, v[0], v[1], v[2], v[3], v[4]));
  EXPECT_NEAR(v[3], Deg(-10), kTol);
  EXPECT_NEAR(v[4], Deg(10), kTol);
}

TEST(PanelDxf, ExtentsMinimumIsResetByEveryRead) {
  TPanelStore s;
  ASSERT_EQ(Read(s, Text({{0, "SECTION"}, {2, "HEADER"}, {9, "$EXTMIN"}, {10, "7"}, {20, "-3"}, {30, "0"},
                          {0, "ENDSEC"}, {0, "EOF"}})),
            "");
  EXPECT_EQ(s.ExtMinX, 7);
  EXPECT_EQ(s.ExtMinY, -3);
  ASSERT_EQ(Read(s, Entities({{0, "POINT"}, {10, "1"}, {20, "1"}})), "");
  EXPECT_EQ(s.ExtMinX, 0);
  EXPECT_EQ(s.ExtMinY, 0);
}

// An old library writes a second ENDSEC inside the HEADER and goes on with
// its variables: they are the header's ($EXTMIN moved the drawing only
// when it came before that ENDSEC).
TEST(PanelDxf, HeaderVariablesAfterASecondEndsecAreRead) {
  TPanelStore s;
  ASSERT_EQ(Read(s, Entities({{0, "POINT"}, {10, "8"}, {20, "1"}},
                             Text({{0, "SECTION"}, {2, "HEADER"}, {9, "$HANDSEED"}, {5, "FFFF"}, {0, "ENDSEC"},
                                   {9, "$EXTMIN"}, {10, "7"}, {20, "-3"}, {0, "ENDSEC"}}))),
            "");
  EXPECT_EQ(s.ExtMinX, 7);
  EXPECT_EQ(s.ExtMinY, -3);
  EXPECT_EQ(s.RecordLength(), 1);
}

// The program's own export names itself in a comment: it is read back
// where it was drawn, its extents notwithstanding.
TEST(PanelDxf, OwnExportIsNotMovedByItsExtents) {
  for (const bool own : {false, true}) {
    SCOPED_TRACE(own);
    Groups header = {{0, "SECTION"}, {2, "HEADER"}};
    if (own) header.push_back({999, jv::kDxfExportComment});
    header.insert(header.end(), {{9, "$EXTMIN"}, {10, "7"}, {20, "-3"}, {0, "ENDSEC"}});
    TPanelStore s;
    ASSERT_EQ(Read(s, Entities({{0, "POINT"}, {10, "8"}, {20, "1"}}, Text(header))), "");
    EXPECT_EQ(s.ExtMinX, own ? 0 : 7);
    EXPECT_EQ(s.ExtMinY, own ? 0 : -3);
    EXPECT_EQ(s.RecordLength(), 1);
  }
}

// A TEXT's height is its capital height and its point their foot: the
// note is 1/0.65 as large, its point 0.23 of its size down the text's up,
// in a block as well.
TEST(PanelDxf, TextsBecomeNotesCoveringWhatTheyCover) {
  struct Row {
    const char* name;
    const char* angle;
    double x, y;  // the note's point for a text at (10, 20) of height 6.5
  };
  const Row rows[] = {{"level", "0", 10, 17.7}, {"quarter", "90", 12.3, 20}, {"half", "180", 10, 22.3}};
  const std::string blocks =
      Blocks({{0, "BLOCK"}, {2, "B"}, {10, "0"}, {20, "0"}, {0, "TEXT"}, {10, "10"}, {20, "20"}, {40, "6.5"},
              {50, "90"}, {1, "in"}});
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    TPanelStore s;
    ASSERT_EQ(Read(s, Entities({{0, "TEXT"}, {10, "10"}, {20, "20"}, {40, "6.5"}, {50, r.angle}, {1, "HHHH"},
                                {0, "INSERT"}, {2, "B"}, {10, "100"}, {20, "0"}},
                               blocks)),
              "");
    ASSERT_EQ(s.RecordLength(), 2);
    double x, y, angle, height;
    std::string text;
    ASSERT_TRUE(s.ReadText(0, x, y, angle, height, text));
    EXPECT_NEAR(x, r.x, kTol);
    EXPECT_NEAR(y, r.y, kTol);
    EXPECT_NEAR(height, 10, kTol);
    ASSERT_TRUE(s.ReadText(1, x, y, angle, height, text));
    EXPECT_NEAR(x, 112.3, kTol);
    EXPECT_NEAR(y, 20, kTol);
    EXPECT_NEAR(height, 10, kTol);
  }
}

TEST(PanelDxf, ArcAnglesAreBroughtBelowOneTurn) {
  TPanelStore s;
  ASSERT_EQ(Read(s, Entities({{0, "ARC"}, {10, "0"}, {20, "0"}, {40, "1"}, {50, "300"}, {51, "370"}})), "");
  double cx, cy, r, a1, a2;
  ASSERT_TRUE(s.ReadArc(0, cx, cy, r, a1, a2));
  EXPECT_NEAR(a1, Deg(-60), kTol);
  EXPECT_NEAR(a2, Deg(10), kTol);
}

// An elliptic arc across parameter 0 (start 5, end 1) was refused by the
// panel and lost; it is taken a turn back as arcs are.
TEST(PanelDxf, EllipticArcAcrossParameterZeroIsKept) {
  TPanelStore s;
  ASSERT_EQ(Read(s, Entities({{0, "ELLIPSE"}, {10, "0"}, {20, "0"}, {11, "3"}, {21, "0"}, {40, "0.5"}, {41, "5"},
                              {42, "1"}})),
            "");
  double v[7];
  ASSERT_TRUE(s.ReadElps(0, v[0], v[1], v[2], v[3], v[4], v[5], v[6]));
  EXPECT_EQ((std::vector<double>{v[2], v[3], v[4], v[6]}), (std::vector<double>{0, 3, 1.5, 1}));
  EXPECT_DOUBLE_EQ(v[5], 5 - 2 * kPi);
}

TEST(PanelDxf, BulgeSignGivesTheSide) {
  TPanelStore s;
  ASSERT_EQ(Read(s, Entities({{0, "LWPOLYLINE"}, {10, "0"}, {20, "0"}, {42, "-1"}, {10, "2"}, {20, "0"}})), "");
  double cx, cy, r, a1, a2;
  ASSERT_TRUE(s.ReadArc(0, cx, cy, r, a1, a2));
  EXPECT_NEAR(cx, 1, kTol);
  EXPECT_NEAR(a1, 0, kTol);
  EXPECT_NEAR(a2, kPi, kTol);
}

TEST(PanelDxf, ClosedPolylineWithoutVerticesAddsNothing) {
  TPanelStore s;
  ASSERT_EQ(Read(s, Entities({{0, "LWPOLYLINE"}, {70, "1"}, {0, "POLYLINE"}, {70, "1"}, {0, "SEQEND"}})), "");
  EXPECT_EQ(s.RecordLength(), 0);
}

// Only bit 1 of a polyline's flags closes it: 8 marks a 3-D polyline, 128
// asks for the line pattern along the whole polyline.
TEST(PanelDxf, OnlyTheClosedFlagClosesAPolyline) {
  const struct {
    const char* kind;
    const char* flags;
    int segments;
  } rows[] = {{"POLYLINE", "8", 1}, {"POLYLINE", "9", 2}, {"LWPOLYLINE", "128", 1}, {"LWPOLYLINE", "129", 2}};
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.kind) + " " + row.flags);
    TPanelStore s;
    const Groups old = {{0, "POLYLINE"}, {66, "1"},        {70, row.flags}, {0, "VERTEX"}, {10, "0"}, {20, "0"},
                        {0, "VERTEX"},   {10, "5"},        {20, "0"},       {0, "SEQEND"}};
    const Groups light = {{0, "LWPOLYLINE"}, {70, row.flags}, {10, "0"}, {20, "0"}, {10, "5"}, {20, "0"}};
    ASSERT_EQ(Read(s, Entities(std::string(row.kind) == "POLYLINE" ? old : light)), "");
    EXPECT_EQ(s.RecordLength(), row.segments);
  }
}

// A circle's extrusion names the plane its centre lies in: seen from below
// the centre is mirrored, a zero normal is no plane and leaves it as read,
// a plane turned about X shows the circle as an ellipse.
TEST(PanelDxf, CircleCentreLeavesItsPlane) {
  const struct {
    const char* nx;
    const char* ny;
    const char* nz;
    int kind;
    double cx, cy;
  } rows[] = {{"0", "0", "-1", K(TEntitie::etCircle), -10, 10},
              {"0", "0", "0", K(TEntitie::etCircle), 10, 10},
              {"0", "0", "1", K(TEntitie::etCircle), 10, 10},
              {"0", "-0.6", "0.8", K(TEntitie::etElps), 10, 8}};
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.nx) + "," + row.ny + "," + row.nz);
    TPanelStore s;
    ASSERT_EQ(Read(s, Entities({{0, "CIRCLE"}, {10, "10"}, {20, "10"}, {40, "2"}, {210, row.nx}, {220, row.ny},
                                {230, row.nz}})),
              "");
    ASSERT_EQ(s.RecordLength(), 1);
    EXPECT_EQ(KindOf(s, 0), row.kind);
    double cx = 0, cy = 0, r = 0, rotation = 0, rx = 0, ry = 0, a1 = 0, a2 = 0;
    if (row.kind == K(TEntitie::etCircle)) {
      ASSERT_TRUE(s.ReadCircle(0, cx, cy, r));
      EXPECT_NEAR(r, 2, kTol);
    } else {
      // The Y axis of the plane shortened to 0.8 seen from above.
      ASSERT_TRUE(s.ReadElps(0, cx, cy, rotation, rx, ry, a1, a2));
      EXPECT_NEAR(std::max(rx, ry), 2, kTol);
      EXPECT_NEAR(std::min(rx, ry), 1.6, kTol);
      EXPECT_NEAR(a2 - a1, 2 * kPi, kTol);
    }
    EXPECT_NEAR(cx, row.cx, kTol);
    EXPECT_NEAR(cy, row.cy, kTol);
  }
}

// A mirrored part's hatch: its boundary lies in a plane seen from below.
TEST(PanelDxf, HatchBoundaryLeavesItsPlane) {
  TPanelStore s;
  ASSERT_EQ(Read(s, Entities({{0, "HATCH"}, {10, "0"}, {20, "0"}, {30, "0"}, {210, "0"}, {220, "0"}, {230, "-1"},
                              {10, "1"}, {20, "1"}, {10, "3"}, {20, "1"}, {10, "3"}, {20, "4"}, {97, "1"}})),
            "");
  ASSERT_EQ(s.RecordLength(), 1);
  TArrayDPoint points;
  ASSERT_TRUE(s.ReadHatch(0, points));
  EXPECT_EQ(points, (TArrayDPoint{{-1, 1}, {-3, 1}, {-3, 4}}));
}

struct ColourRow {
  const char* name;
  std::string dxf;
  int color;
};

class Colours : public testing::TestWithParam<ColourRow> {};

TEST_P(Colours, OfTheFirstRecord) {
  TPanelStore s;
  ASSERT_EQ(Read(s, GetParam().dxf), "");
  ASSERT_GE(s.RecordLength(), 1);
  EXPECT_EQ(HeadOf(s, 0).color, GetParam().color);
}

const std::string kLayerL5 = LayerTable({{0, "LAYER"}, {2, "L"}, {62, "5"}, {6, "HIDDEN"}});
const Groups kSquare = {{10, "0"}, {20, "0"}, {10, "1"}, {20, "0"}};
const ColourRow kColours[] = {
    {"line_red", Entities({{0, "LINE"}, {62, "1"}, {11, "1"}}), 2},
    {"lwpolyline_red", Entities({{0, "LWPOLYLINE"}, {62, "1"}, {10, "0"}, {20, "0"}, {10, "1"}, {20, "0"}}), 2},
    {"polyline_red",
     Entities({{0, "POLYLINE"}, {62, "1"}, {0, "VERTEX"}, {10, "0"}, {0, "VERTEX"}, {10, "1"}, {0, "SEQEND"}}), 2},
    {"text_red", Entities({{0, "TEXT"}, {62, "1"}, {1, "a"}}), 2},
    {"by_layer_number_is_black", Entities({{0, "LINE"}, {62, "256"}, {11, "1"}}), 1},
    {"without_colour_takes_the_layer", Entities({{0, "LINE"}, {8, "L"}, {11, "1"}}, kLayerL5), 4},
    {"unknown_layer_gives_none", Entities({{0, "LINE"}, {8, "M"}, {11, "1"}}, kLayerL5), 0},
    {"block_line_red",
     Entities({{0, "INSERT"}, {2, "B"}}, Blocks({{0, "BLOCK"}, {2, "B"}, {0, "LINE"}, {62, "1"}, {11, "1"}})), 2},
    // a dimension's record without colour takes the dimension's layer colour
    {"dimension_record_colour_0",
     Entities({{0, "DIMENSION"}, {2, "D"}, {8, "L"}, {62, "2"}},
              kLayerL5 + Blocks({{0, "BLOCK"}, {2, "D"}, {0, "LINE"}, {11, "1"}})),
     4},
    {"dimension_own_colour",
     Entities({{0, "DIMENSION"}, {2, "D"}, {8, "L"}, {62, "2"}},
              kLayerL5 + Blocks({{0, "BLOCK"}, {2, "D"}, {0, "LINE"}, {62, "1"}, {11, "1"}})),
     5},
};
INSTANTIATE_TEST_SUITE_P(PanelDxf, Colours, testing::ValuesIn(kColours),
                         [](const auto& i) { return std::string(i.param.name); });

struct NameRow {
  const char* name;
  int code;
};
class LineTypes : public testing::TestWithParam<NameRow> {};
TEST_P(LineTypes, FromTheirNames) { EXPECT_EQ(LineTypeOfName(GetParam().name), GetParam().code); }
const NameRow kLineTypes[] = {{"BORDER", 0},  {"ACAD_ISO02W100", 0}, {"DASHDOT2", 3}, {"HIDDEN2", 1},
                              {"dashed", 1},  {"DASHDOTDOT", 4},     {"CENTER", 3},   {"DOT", 2},
                              {"PHANTOM", 4}, {"BYLAYER", 0},        {"CONTINUOUS", 0}};
INSTANTIATE_TEST_SUITE_P(PanelDxf, LineTypes, testing::ValuesIn(kLineTypes),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(PanelDxf, ColourNumbersMapToPanelColours) {
  const std::pair<int, int> rows[] = {{1, 2},    {2, 5},    {3, 3},    {4, 7},    {5, 4},  {6, 6},  {7, 8},
                                      {8, 1},    {10, 10},  {16, 16},  {17, 1},   {30, 11}, {40, 11}, {112, 12},
                                      {132, 13}, {134, 4},  {256, 1},  {-3, 1},   {0, 1},
                                      // the export's colours of indices 8-15 (panel 9-16)
                                      {222, 9},  {33, 10},  {73, 12},  {150, 13}, {171, 14}, {9, 15}, {253, 16}};
  for (const auto& [aci, panel] : rows) EXPECT_EQ(PanelColorOfAci(aci), panel) << aci;
}

// A DIMENSION whose block is missing is the drawing's own linear
// dimension, made from its definition points and its text; one without
// group 2 placed the block of the INSERT read before it at the origin
// (item_dim_noname.dxf of the cases), and one of a block the file lacks
// was left out (item_dim_missing_block.dxf). The feet of the extension
// lines are ezdxf's.
struct DimensionRow {
  const char* name;
  Groups groups;  // the DIMENSION's, after an INSERT of block WHEEL
  double textX, textY;  // where the text begins, on the dimension line
  double angle;         // of the extension lines, towards the dimension line
  std::string text;
};
void PrintTo(const DimensionRow& r, std::ostream* os) { *os << r.name; }
const Groups kRotated = {{10, "50"}, {20, "20"}, {11, "25"}, {21, "21"}, {13, "0"}, {23, "0"}, {14, "50"}, {24, "0"}};
Groups With(Groups g, const Groups& more) {
  g.insert(g.end(), more.begin(), more.end());
  return g;
}
const DimensionRow kDimensions[] = {
    {"no_block_name", kRotated, 25, 20, 90, "50.0000"},
    {"missing_block", With(kRotated, {{2, "*D7"}}), 25, 20, 90, "50.0000"},
    {"text_of_its_own", With(kRotated, {{1, "OVR"}}), 25, 20, 90, "OVR"},
    {"measurement_inside_its_text", With(kRotated, {{1, "<> mm"}}), 25, 20, 90, "50.0000 mm"},
    {"no_text", With(kRotated, {{1, " "}}), 25, 20, 90, ""},
    // P10 where ezdxf puts it, on P13's extension line
    {"p10_at_p13_foot",
     {{10, "0"}, {20, "20"}, {11, "25"}, {21, "21"}, {13, "0"}, {23, "0"}, {14, "50"}, {24, "0"}, {70, "32"}}, 25, 20,
     90, "50.0000"},
    // below its origins, turned 30 degrees, without the text's middle
    {"rotated_30_below",
     {{10, "60"}, {20, "-17.320508075688775"}, {13, "0"}, {23, "0"}, {14, "50"}, {24, "0"}, {50, "30"}}, 41.25,
     -28.145826, -60, "43.3013"},
    {"aligned",
     {{10, "22"}, {20, "46"}, {11, "7"}, {21, "26"}, {13, "0"}, {23, "0"}, {14, "30"}, {24, "40"}, {70, "33"}}, 7, 26,
     atan2(0.6, -0.8) * 180 / kPi, "50.0000"},
};
class PanelDimensions : public testing::TestWithParam<DimensionRow> {};
TEST_P(PanelDimensions, WithoutTheirBlockAreDrawnFromTheirPoints) {
  const DimensionRow& row = GetParam();
  TPanelStore s;
  const std::string blocks = Blocks({{0, "BLOCK"}, {2, "WHEEL"}, {10, "0"}, {20, "0"}, {0, "CIRCLE"}, {10, "0"},
                                     {20, "0"}, {40, "7"}, {0, "ENDBLK"}});
  Groups entities = {{0, "INSERT"}, {2, "WHEEL"}, {10, "100"}, {20, "100"}, {0, "DIMENSION"}, {8, "0"}};
  entities = With(entities, row.groups);
  ASSERT_EQ(Read(s, Entities(entities, blocks)), "");
  ASSERT_EQ(s.RecordLength(), 2);
  EXPECT_EQ(KindOf(s, 0), K(TEntitie::etCircle));  // the insert's wheel, once
  ASSERT_EQ(KindOf(s, 1), K(TEntitie::etDim));
  double x1, y1, x2, y2, x3, y3, angle;
  uint8_t arrow1, arrow2;
  std::string text;
  ASSERT_TRUE(s.ReadDim(1, x1, y1, x2, y2, x3, y3, angle, arrow1, arrow2, text));
  EXPECT_NEAR(x1, row.textX, 1e-6);
  EXPECT_NEAR(y1, row.textY, 1e-6);
  EXPECT_NEAR(angle * 180 / kPi, row.angle, 1e-6);
  EXPECT_EQ(text, row.text);
  EXPECT_TRUE(s.LeftOut.empty());
}
INSTANTIATE_TEST_SUITE_P(PanelDxf, PanelDimensions, testing::ValuesIn(kDimensions),
                         [](const auto& i) { return std::string(i.param.name); });

// An INSERT without a block name placed the block named by the INSERT
// before it; it places nothing, and is named.
TEST(PanelDxf, InsertWithoutABlockNamePlacesNothing) {
  TPanelStore s;
  const std::string blocks = Blocks({{0, "BLOCK"}, {2, "B"}, {10, "0"}, {20, "0"}, {0, "POINT"}, {10, "1"}, {20, "1"}});
  ASSERT_EQ(Read(s, Entities({{0, "INSERT"}, {2, "B"}, {10, "5"}, {20, "5"}, {0, "INSERT"}, {10, "9"}, {20, "9"}},
                             blocks)),
            "");
  ASSERT_EQ(s.RecordLength(), 1);
  EXPECT_EQ(s.LeftOut, (std::map<std::string, int>{{"INSERT", 1}}));
}

TEST(PanelDxf, InsertOfAMissingBlockAddsNothingAndGroup67UsesTheLastOnes) {
  TPanelStore s;
  const std::string blocks = Blocks({{0, "BLOCK"}, {2, "B"}, {10, "0"}, {20, "0"}, {0, "POINT"}, {10, "1"}, {20, "1"}});
  ASSERT_EQ(Read(s, Entities({{0, "INSERT"}, {2, "NONE"}, {10, "5"}, {20, "5"},
                              // on a paper sheet: left out, whatever its groups name
                              {0, "INSERT"}, {67, "1"}, {2, "X"}, {10, "50"}, {20, "50"},
                              {0, "INSERT"}, {2, "B"}, {10, "7"}, {20, "8"}},
                             blocks)),
            "");
  ASSERT_EQ(s.RecordLength(), 1);
  double x, y;
  ASSERT_TRUE(s.ReadPoint(0, x, y));
  EXPECT_EQ(x, 8);
  EXPECT_EQ(y, 9);
  EXPECT_EQ(s.PaperSpaceLeftOut, 1u);
}

// Group 67 before the block name no longer ends the insert: it places the
// block it names, never the one named last. Here the only insert lies on
// a paper sheet, so the paper space is read; its block is missing.
TEST(PanelDxf, Group67BeforeTheBlockNamePlacesTheBlockItNames) {
  TPanelStore s;
  const std::string blocks = Blocks({{0, "BLOCK"}, {2, "B"}, {0, "POINT"}, {10, "1"}, {20, "1"}});
  ASSERT_EQ(Read(s, Entities({{0, "INSERT"}, {67, "1"}, {2, "X"}}, blocks)), "");
  EXPECT_EQ(s.RecordLength(), 0);
  EXPECT_EQ(s.LeftOut, (std::map<std::string, int>{{"INSERT", 1}}));
  EXPECT_EQ(s.PaperSpaceLeftOut, 0u);
}

TEST(PanelDxf, PaperSpaceEntitiesAreLeftOut) {
  TPanelStore s;
  ASSERT_EQ(Read(s, Entities({{0, "LINE"}, {67, "1"}, {10, "0"}, {20, "0"}, {11, "5"}, {21, "0"},
                              {0, "CIRCLE"}, {10, "0"}, {20, "0"}, {40, "1"}})),
            "");
  ASSERT_EQ(s.RecordLength(), 1);
  EXPECT_EQ(KindOf(s, 0), K(TEntitie::etCircle));
  EXPECT_EQ(s.PaperSpaceLeftOut, 1u);
}

// The space a read takes: the model, whatever group 67 of an entity
// stands beside; its paper sheets' entities, of any kind, counted once
// each (an insert with its attributes, a polyline with its vertices); the
// paper space itself where the model holds nothing, as opening the file
// takes it.
struct SpaceRow {
  const char* name;
  Groups entities;
  std::vector<int> kinds;  // of the records read, in order
  size_t paper;            // paper space entities counted
  Groups sheets = {};      // blocks after A and T: the sheets of layouts kept as blocks
};
void PrintTo(const SpaceRow& r, std::ostream* os) { *os << r.name; }
class Spaces : public testing::TestWithParam<SpaceRow> {};
TEST_P(Spaces, TakeTheModel) {
  TPanelStore s;
  const std::string blocks = Blocks({{0, "BLOCK"}, {2, "A"}, {10, "0"}, {20, "0"}, {0, "LINE"}, {10, "0"}, {20, "0"},
                                     {11, "10"}, {21, "0"}, {0, "ENDBLK"}, {0, "BLOCK"}, {2, "T"}, {10, "0"},
                                     {20, "0"}, {0, "CIRCLE"}, {10, "0"}, {20, "0"}, {40, "5"}, {0, "ENDBLK"}});
  const std::string sheets = GetParam().sheets.empty() ? "" : Blocks(GetParam().sheets);
  ASSERT_EQ(Read(s, Entities(GetParam().entities, blocks + sheets)), "");
  std::vector<int> kinds;
  for (int i = 0; i < s.RecordLength(); ++i) kinds.push_back(KindOf(s, i));
  EXPECT_EQ(kinds, GetParam().kinds);
  EXPECT_EQ(s.PaperSpaceLeftOut, GetParam().paper);
  EXPECT_TRUE(s.LeftOut.empty());
}
constexpr int kLineK = K(TEntitie::etLine), kCircleK = K(TEntitie::etCircle), kTextK = K(TEntitie::etText);
// Layout1's sheet (a line, a circle, its viewport), Layout3's (an arc) and
// the active one's, empty.
const Groups kLayoutSheets = {
    {0, "BLOCK"}, {2, "*Paper_Space0"}, {10, "0"}, {20, "0"},
    {0, "VIEWPORT"}, {10, "0"}, {20, "0"},
    {0, "LINE"}, {10, "0"}, {20, "0"}, {11, "5"}, {21, "0"},
    {0, "CIRCLE"}, {10, "0"}, {20, "0"}, {40, "5"},
    {0, "ENDBLK"},
    {0, "BLOCK"}, {2, "*PAPER_SPACE1"}, {10, "0"}, {20, "0"},
    {0, "ARC"}, {10, "0"}, {20, "0"}, {40, "5"}, {50, "0"}, {51, "90"},
    {0, "ENDBLK"},
    {0, "BLOCK"}, {2, "*Paper_Space"}, {10, "0"}, {20, "0"},
    {0, "ENDBLK"}};
const SpaceRow kSpaces[] = {
    // The reported title block: 67 before the name placed the block named
    // last at the point given last.
    {"paper_insert_before_its_name",
     {{0, "INSERT"}, {2, "A"}, {10, "60"}, {20, "10"}, {50, "30"}, {0, "INSERT"}, {67, "1"}, {2, "T"}, {10, "300"},
      {20, "300"}},
     {kLineK},
     1},
    // 67 0 says the model: both blocks come.
    {"model_by_group_67_0",
     {{0, "INSERT"}, {2, "A"}, {10, "60"}, {20, "10"}, {0, "INSERT"}, {67, "0"}, {2, "T"}, {10, "300"}, {20, "300"}},
     {kLineK, kCircleK},
     0},
    // Kinds that never looked at 67, and 67 after the other groups.
    {"every_kind_on_paper",
     {{0, "LWPOLYLINE"}, {67, "1"}, {90, "2"}, {10, "0"}, {20, "0"}, {10, "5"}, {20, "0"},
      {0, "POLYLINE"}, {67, "1"}, {66, "1"}, {0, "VERTEX"}, {67, "1"}, {10, "0"}, {20, "0"}, {0, "VERTEX"}, {67, "1"},
      {10, "5"}, {20, "5"}, {0, "SEQEND"}, {67, "1"},
      {0, "SOLID"}, {67, "1"}, {10, "0"}, {20, "0"}, {11, "5"}, {21, "0"}, {12, "0"}, {22, "5"}, {13, "5"}, {23, "5"},
      {0, "HATCH"}, {67, "1"}, {10, "0"}, {20, "0"}, {10, "0"}, {20, "0"}, {10, "5"}, {20, "0"}, {10, "5"},
      {20, "5"}, {97, "0"},
      {0, "SPLINE"}, {67, "1"}, {10, "0"}, {20, "0"}, {10, "5"}, {20, "5"}, {10, "9"}, {20, "0"},
      {0, "ELLIPSE"}, {10, "0"}, {20, "0"}, {11, "5"}, {21, "0"}, {40, "0.5"}, {41, "0"}, {42, "1"}, {67, "1"},
      {0, "DIMENSION"}, {67, "1"}, {2, "A"},
      {0, "INSERT"}, {67, "1"}, {66, "1"}, {2, "T"}, {10, "1"}, {20, "1"},
      {0, "ATTRIB"}, {67, "1"}, {10, "1"}, {20, "1"}, {40, "2"}, {1, "PAPERATT"}, {2, "N"},
      {0, "SEQEND"}, {67, "1"},
      {0, "MTEXT"}, {67, "1"}, {10, "0"}, {20, "0"}, {1, "note"},
      {0, "VIEWPORT"}, {67, "1"}, {10, "0"}, {20, "0"},
      {0, "LINE"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}},
     {kLineK},
     9},
    // An attribute lies where its insert lies, whatever it says itself.
    {"attribute_of_a_paper_insert",
     {{0, "INSERT"}, {67, "1"}, {66, "1"}, {2, "T"}, {10, "1"}, {20, "1"},
      {0, "ATTRIB"}, {10, "1"}, {20, "1"}, {40, "2"}, {1, "PAPERATT"}, {2, "N"},
      {0, "SEQEND"},
      {0, "LINE"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}},
     {kLineK},
     1},
    // A drawing kept wholly on its sheet comes from there, attribute and all.
    {"only_the_paper_space",
     {{0, "INSERT"}, {67, "1"}, {66, "1"}, {2, "T"}, {10, "1"}, {20, "1"},
      {0, "ATTRIB"}, {67, "1"}, {10, "1"}, {20, "1"}, {40, "2"}, {1, "PAPERATT"}, {2, "N"},
      {0, "SEQEND"}, {67, "1"},
      {0, "LINE"}, {10, "0"}, {20, "0"}, {11, "0"}, {21, "0"}},  // a model line of no length draws nothing
     {kCircleK, kTextK},
     0},
    // The sheets of the layouts but the active one are blocks, which no
    // read takes: their entities are named whichever space is taken (they
    // went unsaid); the active sheet's block is empty, a viewport is none.
    {"sheets_kept_as_blocks_beside_the_model",
     {{0, "LINE"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}},
     {kLineK},
     3,
     kLayoutSheets},
    {"sheets_kept_as_blocks_beside_the_active_sheet",
     {{0, "LINE"}, {67, "1"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}},
     {kLineK},
     3,
     kLayoutSheets},
};
INSTANTIATE_TEST_SUITE_P(PanelDxf, Spaces, testing::ValuesIn(kSpaces),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(PanelDxf, BlockHatchesAndSplinesComeBackWhole) {
  TPanelStore s;
  const std::string blocks = Blocks({{0, "BLOCK"}, {2, "B"}, {10, "1"}, {20, "1"},
                                     {0, "HATCH"}, {10, "0"}, {20, "0"}, {10, "1"}, {20, "1"}, {10, "3"}, {20, "1"},
                                     {10, "3"}, {20, "4"}, {97, "1"},
                                     {0, "SPLINE"}, {70, "1"}, {11, "1"}, {21, "1"}, {11, "2"}, {21, "3"},
                                     {11, "4"}, {21, "1"}});
  ASSERT_EQ(Read(s, Entities({{0, "INSERT"}, {2, "B"}, {10, "10"}, {20, "20"}}, blocks)), "");
  ASSERT_EQ(s.RecordLength(), 2);
  TArrayDPoint points;
  bool closed = false;
  ASSERT_TRUE(s.ReadHatch(0, points));
  EXPECT_EQ(points, (TArrayDPoint{{10, 20}, {12, 20}, {12, 23}}));
  ASSERT_TRUE(s.ReadSpline(1, points, closed));
  EXPECT_EQ(points, (TArrayDPoint{{10, 20}, {11, 22}, {13, 20}}));
  EXPECT_TRUE(closed);
}

TEST(PanelDxf, TextCodes) {
  EXPECT_EQ(ConvertTextCodes("%%c20"), "\x83\xd3" "20");
  EXPECT_EQ(ConvertTextCodes("%%%c"), "%\x83\xd3");  // the %%c inside goes first
  EXPECT_EQ(ConvertTextCodes("%%C20"), "%%C20");
  EXPECT_EQ(ConvertTextCodes("30%%d %%p0.1 \\U+2205"), "30\x81\x8b \x81\x7d" "0.1 \x83\xd3");
  // The trail byte of a double-byte character is no backslash.
  EXPECT_EQ(ConvertTextCodes("\x83\x5cU+2205"), "\x83\x5cU+2205");
  // Caret and space is a caret; a caret that ends a double-byte character
  // keeps the space after it.
  EXPECT_EQ(ConvertTextCodes("a^ Jb 10^ 8"), "a^Jb 10^8");
  EXPECT_EQ(ConvertTextCodes("\x83\x5e x"), "\x83\x5e x");
}

// Layer names: every "\\U+xxxx" becomes its CP932 character, "?" where
// CP932 has none; anything else stays as it was.
struct NameCodeCase {
  const char* name;
  std::string in, out;
};

const NameCodeCase kNameCodes[] = {
    {"Greek", "\\U+039B\\U+0391\\U+0393\\U+0395\\U+03A1", "\x83\xa9\x83\x9f\x83\xa1\x83\xa3\x83\xaf"},
    {"SmallHexDigits", "x\\U+03bby", "x\x83\xc9y"},
    {"Ascii", "\\U+0041B", "AB"},
    {"MissingFromCp932", "\\U+2205 1", "? 1"},
    {"LoneSurrogate", "\\U+D800", "?"},
    {"CutShort", "A\\U+03B", "A\\U+03B"},
    {"NotHex", "\\U+03G1", "\\U+03G1"},
    {"TrailByteBackslash", "\x83\x5cU+0041", "\x83\x5cU+0041"},
    {"NoCodes", "\xc4\xdc\xd6", "\xc4\xdc\xd6"},
};

class NameCodes : public testing::TestWithParam<NameCodeCase> {};

TEST_P(NameCodes, BecomeCp932) { EXPECT_EQ(DecodeUnicodeCodes(GetParam().in), GetParam().out); }

INSTANTIATE_TEST_SUITE_P(PanelDxf, NameCodes, testing::ValuesIn(kNameCodes),
                         [](const auto& i) { return std::string(i.param.name); });

// The table's name and the entities' layer name meet after decoding.
TEST(PanelDxf, LayerNamesWithUnicodeCodesAreDecoded) {
  const std::string coded = "\\U+039B\\U+0391", decoded = "\x83\xa9\x83\x9f";
  TPanelStore s;
  ASSERT_EQ(Read(s, Entities({{0, "LINE"}, {8, coded}, {10, "0"}, {20, "0"}, {11, "5"}, {21, "5"}},
                             LayerTable({{0, "LAYER"}, {2, coded}, {62, "3"}}))),
            "");
  ASSERT_EQ(s.RecordLength(), 1);
  EXPECT_EQ(HeadOf(s, 0).layer, decoded);
  EXPECT_EQ(HeadOf(s, 0).color, PanelColorOfAci(3));  // by layer: the table entry was found
  EXPECT_EQ(s.GetLayerList().at(0), decoded);
}

TEST(PanelDxf, SplineOfTwoPointsAndEntityCutByTheEndAddNothing) {
  TPanelStore s;
  ASSERT_EQ(Read(s, Entities({{0, "SPLINE"}, {10, "0"}, {20, "0"}, {10, "1"}, {20, "1"}})), "");
  EXPECT_EQ(s.RecordLength(), 0);
  s.Clear();
  ASSERT_EQ(Read(s, Text({{0, "SECTION"}, {2, "ENTITIES"}, {0, "LINE"}, {10, "0"}, {20, "0"}, {11, "5"}, {21, "0"}})),
            "DXF Syntax Error Line is : 14");
  EXPECT_EQ(s.RecordLength(), 0);
  // ... and named, as the end may have taken any of its groups.
  EXPECT_EQ(s.LeftOut, (std::map<std::string, int>{{"LINE", 1}}));
}

TEST(PanelDxf, UnknownSectionsTablesAndEntitiesArePassedOver) {
  TPanelStore s;
  const std::string dxf = Text({{999, "comment"}, {0, "SECTION"}, {2, "CLASSES"}, {0, "CLASS"}, {1, "X"},
                                {0, "ENDSEC"}, {0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "STYLE"},
                                {0, "STYLE"}, {2, "LAYER"}, {0, "ENDTAB"}, {0, "ENDSEC"}}) +
                          Entities({{0, "MTEXT"}, {1, "x"}, {10, "1"}, {0, "3DFACE"}, {10, "1"}, {0, "POINT"},
                                    {10, "2"}, {20, "3"}});
  ASSERT_EQ(Read(s, dxf), "");
  ASSERT_EQ(s.RecordLength(), 1);
  EXPECT_EQ(KindOf(s, 0), K(TEntitie::etPoint));
}

TEST(PanelDxf, CodeLinesWithBlanks) {
  TPanelStore s;
  // Leading blanks convert everywhere; a trailing blank only where the code reader trims.
  EXPECT_EQ(Read(s, "  0\nSECTION\n  2\nENTITIES\n  0\nPOINT\n10  \n1\n20\n2\n  0\nENDSEC\n  0\n EOF \n"), "");
  EXPECT_EQ(s.RecordLength(), 1);
  // The ENTITIES loop converts its code lines unchanged: line 5 is "0 ".
  EXPECT_EQ(Read(s, "0\nSECTION\n2\nENTITIES\n0 \nPOINT\n"), "DXF Syntax Error Line is : 5");
}

// `count` points, the last with the groups `tail` after its coordinates.
Groups ManyPoints(int count, const Groups& tail) {
  Groups g;
  for (int i = 0; i < count; ++i) {
    g.insert(g.end(), {{0, "POINT"}, {10, std::to_string(i)}, {20, "0"}});
    if (i == count - 1) g.insert(g.end(), tail.begin(), tail.end());
  }
  return g;
}

struct DamageRow {
  const char* name;
  std::string dxf;
  std::string error;
  int records;  // what was read before stays
};

class Damage : public testing::TestWithParam<DamageRow> {};

TEST_P(Damage, StopsWithTheLineNumber) {
  TPanelStore s;
  EXPECT_EQ(Read(s, GetParam().dxf), GetParam().error);
  EXPECT_EQ(s.RecordLength(), GetParam().records);
}

const DamageRow kDamage[] = {
    {"letters_for_a_real", Entities({{0, "POINT"}, {10, "1"}, {20, "1"}, {0, "POINT"}, {10, "x1"}}),
     "DXF Syntax Error Line is : 14", 1},
    // Only NaN, an infinity or a number past the doubles is an integer's damage.
    {"letters_for_an_integer", Entities({{0, "POINT"}, {10, "1"}, {20, "1"}, {0, "POINT"}, {62, "red"}}),
     "DXF Syntax Error Line is : 14", 1},
    {"fraction_for_an_integer", Entities({{0, "POINT"}, {10, "1"}, {20, "1"}, {0, "POINT"}, {62, "1.5"}}),
     "DXF Syntax Error Line is : 14", 1},
    {"code_out_of_range", "99999999999\nx\n", "DXF Syntax Error Line is : 1", 0},
    {"binary_dxf", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22), "DXF Syntax Error Line is : 1", 0},
    {"endless_line", "0\nSECTION\n2\n" + std::string(2 << 20, 'A'), "DXF Syntax Error Line is : 4", 0},
    // NUL bytes are damage even where they make a value: the read goes on
    // and names the first line that held one.
    {"nul_bytes_in_a_value",
     Entities({{0, "POINT"}, {10, "1"}, {20, "1"}, {8, std::string("A\0\0\0B", 5)}, {0, "POINT"}, {10, "2"}, {20, "2"}}),
     "DXF Syntax Error Line is : 12", 2},
    {"nul_bytes_past_the_first_block", Entities(ManyPoints(5000, {{8, std::string("\0\0", 2)}})),
     "DXF Syntax Error Line is : " + std::to_string(4 + 5000 * 6 + 2), 5000},
};
INSTANTIATE_TEST_SUITE_P(PanelDxf, Damage, testing::ValuesIn(kDamage),
                         [](const auto& i) { return std::string(i.param.name); });

// A file ends with the group 0 "EOF"; one that stops before it was cut
// short, wherever the cut falls, and says so with the line where reading
// stopped (past the last one when a value was still to come). What was
// read before the cut stays.
struct CutRow {
  const char* name;
  std::string dxf;
  std::string error;
  int records;
};

class CutShort : public testing::TestWithParam<CutRow> {};

TEST_P(CutShort, SaysSoWithTheLineWhereReadingStopped) {
  TPanelStore s;
  EXPECT_EQ(Read(s, GetParam().dxf), GetParam().error);
  EXPECT_EQ(s.RecordLength(), GetParam().records);
}

const std::string kPoint = Text({{0, "POINT"}, {10, "1"}, {20, "2"}});
const std::string kEntities = Text({{0, "SECTION"}, {2, "ENTITIES"}}) + kPoint;
const std::string kWhole = kEntities + Text({{0, "ENDSEC"}, {0, "EOF"}});
const CutRow kCuts[] = {
    {"empty_file", "", "DXF Syntax Error Line is : 0", 0},
    {"inside_the_header", Text({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1009"}}),
     "DXF Syntax Error Line is : 9", 0},
    {"inside_the_tables",
     Text({{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LAYER"}, {0, "LAYER"}, {2, "A"}}),
     "DXF Syntax Error Line is : 12", 0},
    {"after_an_entity", kEntities + "  0\n", "DXF Syntax Error Line is : 11", 1},
    {"after_the_last_section", kEntities + Text({{0, "ENDSEC"}}), "DXF Syntax Error Line is : 12", 1},
    {"between_code_and_eof", kEntities + Text({{0, "ENDSEC"}}) + "  0\n", "DXF Syntax Error Line is : 14", 1},
    {"inside_the_word_eof", kWhole.substr(0, kWhole.size() - 2), "DXF Syntax Error Line is : 14", 1},
    {"whole_without_the_last_line_end", kWhole.substr(0, kWhole.size() - 1), "", 1},
    {"whole_with_a_blank_eof", kEntities + Text({{0, "ENDSEC"}, {0, " EOF\r"}}), "", 1},
    // A section left open still ends the file whole when EOF follows.
    {"eof_in_an_open_section", kEntities + Text({{0, "EOF"}}), "", 1},
    {"eof_in_an_open_header", Text({{0, "SECTION"}, {2, "HEADER"}, {0, "EOF"}}), "", 0},
};
INSTANTIATE_TEST_SUITE_P(PanelDxf, CutShort, testing::ValuesIn(kCuts),
                         [](const auto& i) { return std::string(i.param.name); });

// The line of the `nth` INSERT of a file, counted from 1.
int InsertLine(const std::string& dxf, int nth) {
  std::istringstream in(dxf);
  int line = 0;
  for (std::string l; std::getline(in, l);) {
    ++line;
    if (l == "INSERT" && --nth == 0) return line;
  }
  return 0;
}

// A block of a thousand records inserted a thousand and one times asks for
// more copies than any drawing needs: the copies stop at the bound, naming
// the block and the line of the insert where, and the rest of the file is
// read. (The records are empty lines the panel refuses, so the test stays
// small: what copies weigh is counted before they are made.)
TEST(PanelDxf, InsertCopiesAreBounded) {
  Groups block = {{0, "BLOCK"}, {2, "B"}};
  for (int i = 0; i < 1000; ++i) block.insert(block.end(), {{0, "LINE"}, {10, "0"}});
  Groups inserts;
  for (int i = 0; i < 1001; ++i) inserts.insert(inserts.end(), {{0, "INSERT"}, {2, "B"}});
  inserts.insert(inserts.end(), {{0, "POINT"}, {10, "1"}, {20, "1"}});
  TPanelStore s;
  const std::string dxf = Entities(inserts, Blocks(block));
  EXPECT_EQ(Read(s, dxf), "");
  EXPECT_TRUE(s.Copies.Budget.Cut());
  EXPECT_EQ(s.Copies.Budget.Taken().elements, jv::CopyBudget::kBound.elements);
  EXPECT_EQ(s.Copies.Block, "B");
  EXPECT_EQ(s.Copies.Line, InsertLine(dxf, 1001));
  ASSERT_EQ(s.RecordLength(), 1);  // the point after the inserts
  EXPECT_EQ(KindOf(s, 0), K(TEntitie::etPoint));
}

// A thousand copies of a thousand records reach the bound and fit; one
// insert more passes it.
TEST(PanelDxf, InsertCopiesUpToTheBoundAreRead) {
  Groups block = {{0, "BLOCK"}, {2, "B"}};
  for (int i = 0; i < 1000; ++i) block.insert(block.end(), {{0, "LINE"}, {10, "0"}});
  for (const int count : {1000, 1001}) {
    Groups inserts;
    for (int i = 0; i < count; ++i) inserts.insert(inserts.end(), {{0, "INSERT"}, {2, "B"}});
    TPanelStore s;
    EXPECT_EQ(Read(s, Entities(inserts, Blocks(block))), "");
    EXPECT_EQ(s.Copies.Budget.Cut(), count == 1001) << count;
  }
}

// What a copy weighs: a text its bytes besides one element, a spline one
// element a point. Ten copies are asked for by an insert array; those that
// fit in the bound are made, whole.
struct CopyWeightRow {
  const char* name;
  Groups leaf;
  jv::CopyWeight bound;
  int records;
  bool cut;
};

class PanelCopyWeights : public testing::TestWithParam<CopyWeightRow> {};

TEST_P(PanelCopyWeights, CopiesThatFitAreMade) {
  const CopyWeightRow& row = GetParam();
  Groups block = {{0, "BLOCK"}, {2, "B"}};
  block.insert(block.end(), row.leaf.begin(), row.leaf.end());
  TPanelStore s;
  s.Copies.Budget = jv::CopyBudget(row.bound);
  const std::string dxf =
      Entities({{0, "INSERT"}, {2, "B"}, {10, "0"}, {20, "0"}, {70, "10"}, {44, "5"}}, Blocks(block));
  EXPECT_EQ(Read(s, dxf), "");
  EXPECT_EQ(s.RecordLength(), row.records);
  EXPECT_EQ(s.Copies.Budget.Cut(), row.cut);
  EXPECT_EQ(s.Copies.Line, row.cut ? InsertLine(dxf, 1) : 0);
}

const Groups kHundredBytes = {{0, "TEXT"}, {10, "0"}, {20, "0"}, {40, "1"}, {1, std::string(100, 'A')}};
const Groups kFourPointSpline = {{0, "SPLINE"}, {11, "0"}, {21, "0"}, {11, "1"}, {21, "1"},
                                 {11, "2"}, {21, "0"}, {11, "3"}, {21, "1"}};
const CopyWeightRow kCopyWeights[] = {
    {"text_bytes", kHundredBytes, {100, 500}, 5, true},
    {"text_bytes_all_fit", kHundredBytes, {100, 1000}, 10, false},
    {"text_elements", kHundredBytes, {3, 1000}, 3, true},
    {"spline_points", kFourPointSpline, {20, 0}, 5, true},
    {"spline_points_one_short", kFourPointSpline, {39, 0}, 9, true},
    {"lines", {{0, "LINE"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "1"}}, {7, 0}, 7, true},
};
INSTANTIATE_TEST_SUITE_P(PanelDxf, PanelCopyWeights, testing::ValuesIn(kCopyWeights),
                         [](const auto& i) { return std::string(i.param.name); });

// Values no drawing has are left out and named, the read goes on; blocks
// are expanded one level deep, and the inserts inside a block are named as
// left out once for every copy of it. NaN, infinities and numbers past the
// doubles are damage besides: the entity holding one is left out whole.
struct LeftOutRow {
  const char* name;
  std::string dxf;
  std::map<std::string, int> leftOut;
  bool damaged = false;
};

class LeftOut : public testing::TestWithParam<LeftOutRow> {};

TEST_P(LeftOut, IsNamedAndTheRestIsRead) {
  TPanelStore s;
  const Groups line = {{0, "LINE"}, {10, "0"}, {20, "0"}, {11, "9"}, {21, "0"}};
  ASSERT_EQ(Read(s, GetParam().dxf + Entities(line).substr(Text({{0, "SECTION"}, {2, "ENTITIES"}}).size())), "");
  EXPECT_EQ(s.LeftOut, GetParam().leftOut);
  EXPECT_EQ(s.DamagedValues, GetParam().damaged);
  double x1, y1, x2, y2;
  ASSERT_TRUE(s.ReadLine(s.RecordLength() - 1, x1, y1, x2, y2));
  EXPECT_EQ(x2, 9);
}

const Groups kOneLineBlock = {{0, "BLOCK"}, {2, "L"}, {0, "LINE"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"},
                              {0, "ENDBLK"}};

std::string EntitiesHead(const Groups& groups, const std::string& before = "") {
  return before + Text({{0, "SECTION"}, {2, "ENTITIES"}}) + Text(groups);
}

const LeftOutRow kLeftOutRows[] = {
    {"arc_start_1e308", EntitiesHead({{0, "ARC"}, {40, "5"}, {50, "1e308"}, {51, "90"}}), {{"ARC", 1}}},
    {"arc_end_minus_1e16", EntitiesHead({{0, "ARC"}, {40, "5"}, {50, "0"}, {51, "-1e16"}}), {{"ARC", 1}}},
    {"ellipse_parameter_1e308",
     EntitiesHead({{0, "ELLIPSE"}, {11, "3"}, {21, "0"}, {40, "0.5"}, {41, "0"}, {42, "1e308"}}), {{"ELLIPSE", 1}}},
    {"text_rotation_1e308", EntitiesHead({{0, "TEXT"}, {1, "A"}, {40, "2"}, {50, "1e308"}}), {{"TEXT", 1}}},
    {"insert_scale_1e300",
     EntitiesHead({{0, "INSERT"}, {2, "L"}, {41, "1e300"}}, Blocks(kOneLineBlock)), {{"INSERT", 1}}},
    {"block_arc_1e308",
     EntitiesHead({{0, "INSERT"}, {2, "A"}},
                  Blocks({{0, "BLOCK"}, {2, "A"}, {0, "ARC"}, {40, "1"}, {50, "1e308"}, {51, "1"}, {0, "ENDBLK"}})),
     {{"ARC", 1}}},
    // A block of an insert and a dimension, placed three times.
    {"inserts_inside_a_block",
     EntitiesHead({{0, "INSERT"}, {2, "N"}, {0, "INSERT"}, {2, "N"}, {0, "INSERT"}, {2, "N"}},
                  Blocks({{0, "BLOCK"}, {2, "L"}, {0, "LINE"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"},
                          {0, "ENDBLK"}, {0, "BLOCK"}, {2, "N"}, {0, "INSERT"}, {2, "L"}, {0, "DIMENSION"},
                          {2, "L"}, {0, "ENDBLK"}})),
     {{"INSERT", 3}, {"DIMENSION", 3}}},
    // Never placed: nothing of it is lost.
    {"inserts_inside_a_block_not_placed",
     EntitiesHead({}, Blocks({{0, "BLOCK"}, {2, "N"}, {0, "INSERT"}, {2, "L"}, {0, "ENDBLK"}})), {}},
    {"arc_of_many_turns_read", EntitiesHead({{0, "ARC"}, {40, "5"}, {50, "36000"}, {51, "36090"}}), {}},
    {"point_x_nan", EntitiesHead({{0, "POINT"}, {10, "nan"}}), {{"POINT", 1}}, true},
    {"circle_radius_past_the_doubles", EntitiesHead({{0, "CIRCLE"}, {40, "1e999"}}), {{"CIRCLE", 1}}, true},
    {"arc_start_NaN", EntitiesHead({{0, "ARC"}, {40, "5"}, {50, "NaN"}, {51, "90"}}), {{"ARC", 1}}, true},
    {"arc_end_minus_inf", EntitiesHead({{0, "ARC"}, {40, "5"}, {50, "0"}, {51, "-inf"}}), {{"ARC", 1}}, true},
    {"ellipse_start_nan",
     EntitiesHead({{0, "ELLIPSE"}, {11, "3"}, {21, "0"}, {40, "0.5"}, {41, "nan"}, {42, "1"}}), {{"ELLIPSE", 1}},
     true},
    {"ellipse_end_infinity",
     EntitiesHead({{0, "ELLIPSE"}, {11, "3"}, {21, "0"}, {40, "0.5"}, {41, "0"}, {42, "Infinity"}}),
     {{"ELLIPSE", 1}}, true},
    {"text_height_plus_inf", EntitiesHead({{0, "TEXT"}, {1, "A"}, {40, "+inf"}}), {{"TEXT", 1}}, true},
    {"text_rotation_nan", EntitiesHead({{0, "TEXT"}, {1, "A"}, {40, "2"}, {50, "nan"}}), {{"TEXT", 1}}, true},
    {"line_ends_nan", EntitiesHead({{0, "LINE"}, {10, "nan"}, {20, "nan"}, {11, "nan"}, {21, "nan"}}),
     {{"LINE", 1}}, true},
    {"lwpolyline_vertex_past_the_doubles",
     EntitiesHead({{0, "LWPOLYLINE"}, {10, "0"}, {20, "0"}, {10, "5"}, {20, "-1e400"}, {10, "9"}, {20, "9"}}),
     {{"LWPOLYLINE", 1}}, true},
    {"polyline_vertex_nan",
     EntitiesHead({{0, "POLYLINE"}, {66, "1"}, {0, "VERTEX"}, {10, "0"}, {20, "0"}, {0, "VERTEX"}, {10, "nan"},
                   {20, "1"}, {0, "SEQEND"}}),
     {{"POLYLINE", 1}}, true},
    {"insert_point_inf", EntitiesHead({{0, "INSERT"}, {2, "L"}, {10, "inf"}}, Blocks(kOneLineBlock)),
     {{"INSERT", 1}}, true},
    {"block_line_nan_named_once",
     EntitiesHead({{0, "INSERT"}, {2, "A"}, {0, "INSERT"}, {2, "A"}},
                  Blocks({{0, "BLOCK"}, {2, "A"}, {0, "LINE"}, {10, "nan"}, {0, "ENDBLK"}})),
     {{"LINE", 1}}, true},
    // The same in an integer group, which once stopped the read there.
    {"line_colour_nan", EntitiesHead({{0, "LINE"}, {62, "nan"}, {10, "0"}, {20, "0"}, {11, "5"}, {21, "0"}}),
     {{"LINE", 1}}, true},
    {"lwpolyline_flags_minus_inf",
     EntitiesHead({{0, "LWPOLYLINE"}, {70, "-inf"}, {10, "0"}, {20, "0"}, {10, "5"}, {20, "0"}}),
     {{"LWPOLYLINE", 1}}, true},
    {"insert_columns_1e309", EntitiesHead({{0, "INSERT"}, {2, "L"}, {70, "1e309"}}, Blocks(kOneLineBlock)),
     {{"INSERT", 1}}, true},
    // Where no entity is drawn, 0 stands for the damaged value.
    {"layer_colour_inf",
     EntitiesHead({}, Text({{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LAYER"}, {0, "LAYER"}, {2, "A"},
                            {62, "inf"}, {0, "ENDTAB"}, {0, "ENDSEC"}})),
     {}, true},
    {"block_base_nan", EntitiesHead({{0, "INSERT"}, {2, "L"}}, Blocks({{0, "BLOCK"}, {2, "L"}, {10, "nan"},
                                                                       {0, "LINE"}, {11, "1"}, {0, "ENDBLK"}})),
     {}, true},
    {"extents_nan",
     EntitiesHead({}, Text({{0, "SECTION"}, {2, "HEADER"}, {9, "$EXTMIN"}, {10, "nan"}, {20, "0"}, {0, "ENDSEC"}})),
     {}, true},
    // The same words where a text belongs, and a number too small for
    // the doubles, are no damage.
    {"words_in_texts", EntitiesHead({{0, "TEXT"}, {8, "inf"}, {1, "nan"}, {40, "2"}}), {}},
    {"too_small_for_the_doubles", EntitiesHead({{0, "ARC"}, {40, "5"}, {50, "1e-400"}, {51, "90"}}), {}},
};
INSTANTIATE_TEST_SUITE_P(PanelDxf, LeftOut, testing::ValuesIn(kLeftOutRows),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(PanelDxf, MissingFileLeavesThePanelAlone) {
  TestApplication();
  jv::test::TempFolder dir;
  TCADPanel panel;
  panel.AddPoint(0, 0, 1, "0");
  panel.ExtMinX = 4;
  std::string error;
  const std::string name = dir.File("none.dxf");
  EXPECT_FALSE(panel.ReadDXF(name, error));
  EXPECT_EQ(error, name + "Is Not Found...");
  EXPECT_EQ(panel.RecordLength(), 1);
  EXPECT_EQ(panel.ExtMinX, 4);
  EXPECT_FALSE(panel.ReadDXF(dir.Slash(), error));  // a folder is no file
}

// From AC1021 on a file is UTF-8; earlier ones are read as Shift-JIS,
// where these bytes but the last, a lone lead byte, are characters.
TEST(PanelDxf, TextsAndLayerNamesOfUtf8VersionsBecomeCp932) {
  const std::string text = "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e", layer = "\xe5\xb1\xa4";  // 日本語, 層
  const std::string text932 = "\x93\xfa\x96\x7b\x8c\xea", layer932 = "\x91\x77";
  const std::string textAsShiftJis = "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa?";
  for (const auto& [version, wantText, wantLayer] :
       {std::tuple{"AC1021", text932, layer932}, std::tuple{"AC1032", text932, layer932},
        std::tuple{"AC1015", textAsShiftJis, layer}}) {
    SCOPED_TRACE(version);
    const std::string header =
        Text({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, version}, {0, "ENDSEC"}});
    TPanelStore s;
    ASSERT_EQ(Read(s, Entities({{0, "TEXT"}, {8, layer}, {10, "1"}, {20, "2"}, {40, "3"}, {1, text}, {0, "TEXT"},
                                {1, "a\xc3\xa9"}},
                               header + LayerTable({{0, "LAYER"}, {2, layer}, {62, "3"}}))),
              "");
    ASSERT_EQ(s.RecordLength(), 2);
    double x, y, angle, height;
    std::string read;
    ASSERT_TRUE(s.ReadText(0, x, y, angle, height, read));
    EXPECT_EQ(read, wantText);
    EXPECT_EQ(HeadOf(s, 0).layer, wantLayer);
    EXPECT_EQ(s.GetLayerList().at(0), wantLayer);
    ASSERT_TRUE(s.ReadText(1, x, y, angle, height, read));
    EXPECT_EQ(read, wantText == textAsShiftJis ? std::string("a\xc3\xa9") : std::string("a?"));  // é has no CP932 form
  }
}

std::string ReadFile(const std::filesystem::path& file) {
  TPanelStore s;
  std::ifstream in(file, std::ios::binary);
  return ReadPanelDxf(s, in);
}

// Every DXF of the shared samples, with the result each gives: binary files
// stop on their first line; text after EOF is read on and stops; a file
// without EOF stops on its last line.
struct DxfSample {
  const char* file;
  const char* result;
};
constexpr const char* kBinary = "DXF Syntax Error Line is : 1";
constexpr DxfSample kDxfSamples[] = {
    {"AC1003_LINE_Example.dxf", ""},
    {"ASCII_R12.dxf", ""},
    {"Leica_Disto_S910.dxf", ""},
    {"MODEL.dxf", ""},
    {"R12_with_trash_beyond_EOF.dxf", ""},  // what follows EOF is not read
    {"bin_dxf_r12.dxf", kBinary},
    {"bin_dxf_r13.dxf", kBinary},
    {"bin_dxf_r14.dxf", kBinary},
    {"bin_dxf_r2000.dxf", kBinary},
    {"cc_dxflib.dxf", ""},
    {"duplicate_handles.dxf", ""},
    {"dxf_unicode.dxf", ""},
    {"empty_handles.dxf", ""},
    {"r12_blocks_with_no_names.dxf", ""},
    {"r2000_blocks_with_no_names.dxf", ""},
    {"recover01.dxf", "DXF Syntax Error Line is : 29472"},  // ends without EOF
    {"recover02.dxf", ""},
    {"small_r13.dxf", ""},
    {"small_r14.dxf", ""},
};

TEST(PanelDxf, SharedSamplesReadWithoutError) {
  const char* data = std::getenv("JORVAK_TESTDATA");
  const std::filesystem::path dir = std::filesystem::path(data ? data : "") / "dxf";
  JV_REQUIRE_INPUT(data && std::filesystem::is_directory(dir), "shared test data " + dir.string());
  const std::filesystem::path samples = dir / "ezdxf";
  size_t seen = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(samples)) {
    if (entry.path().extension() != ".dxf") continue;
    const std::string name = entry.path().lexically_relative(samples).generic_string();
    const DxfSample* row = nullptr;
    for (const DxfSample& s : kDxfSamples)
      if (name == s.file) row = &s;
    ASSERT_NE(row, nullptr) << "a sample the table does not know: " << name;
    ++seen;
    EXPECT_EQ(ReadFile(entry.path()), row->result) << name;
  }
  EXPECT_EQ(seen, std::size(kDxfSamples)) << "samples of the table are missing";
  // The acadsharp binary twin of the DWG samples.
  const auto binary = std::filesystem::path(data) / "dwg/acadsharp/sample_AC1009_binary.dxf";
  ASSERT_TRUE(std::filesystem::exists(binary));
  EXPECT_EQ(ReadFile(binary), kBinary);
}

// Real files cut at random lengths and with random bytes changed: each read
// ends, with no result or a syntax error; a cut before the last line end
// always with the error.
TEST(PanelDxf, CutAndFlippedSamplesEndCleanly) {
  const char* data = std::getenv("JORVAK_TESTDATA");
  JV_REQUIRE_INPUT(data && std::filesystem::is_directory(data), "shared test data");
  std::mt19937 random(35);
  for (const char* name : {"Leica_Disto_S910.dxf", "cc_dxflib.dxf", "recover02.dxf"}) {
    const auto source = std::filesystem::path(data) / "dxf/ezdxf" / name;
    ASSERT_TRUE(std::filesystem::exists(source)) << source;
    const std::string whole = paneltest::WholeFile(source);
    for (int round = 0; round < paneltest::kMangledRounds; ++round) {
      const std::string bytes = paneltest::Mangled(whole, round, random);
      TPanelStore s;
      const std::string result = Read(s, bytes);
      EXPECT_TRUE(result.empty() || result.rfind("DXF Syntax Error Line is : ", 0) == 0)
          << name << " round " << round << ": " << result;
      if (bytes.size() + 1 < whole.size()) {
        EXPECT_FALSE(result.empty()) << name << " cut at " << bytes.size();
      }
    }
  }
}

}  // namespace
