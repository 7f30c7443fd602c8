// JWW solids and dimensions as panel records: a solid as its outline
// whatever order its corners are stored in, a circle solid as what it
// fills, a dimension as its line, text, and in SXF mode its extension lines
// and end marks.
#include <array>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "import/panel/jww_import.h"
#include "import/panel/jww_reader.h"
#include "import/panel/panel_store.h"
#include "tests/import/panel/jww_records_build.h"
#include "tests/import/panel/panel_records_read.h"
#include "tests/pi.h"

namespace {

using jwwrec::Ref;
using jwwrec::Sen;
using jwwrec::Ten;

struct SolidRow {
  const char* name;
  std::array<double, 8> corners;  // as stored: x1, y1 .. x4, y4
  std::vector<ReadRecord> want;
};

class JwwSolid : public testing::TestWithParam<SolidRow> {};

TEST_P(JwwSolid, ComesInAsItsOutline) {
  TJwwDrawing d;
  CDataSolid solid;
  solid.Corners = GetParam().corners;
  d.JWWSolid.push_back(solid);
  TPanelStore s;
  ImportJww(s, d);
  ExpectRecords(ReadRecords(s), GetParam().want);
  EXPECT_TRUE(s.LeftOut.empty());
}

const SolidRow kSolidRows[] = {
    // the last two corners swapped, as a DXF SOLID keeps them
    {"stored_as_a_dxf_solid", {0, 0, 10, 0, 0, 10, 10, 10}, {{TEntitie::etSolid, {0, 0, 10, 0, 10, 10, 0, 10}}}},
    // that order would cross itself: the corners go round as stored
    {"stored_round", {0, 0, 10, 0, 10, 10, 0, 10}, {{TEntitie::etSolid, {0, 0, 10, 0, 10, 10, 0, 10}}}},
    {"stored_across", {0, 0, 10, 10, 10, 0, 0, 10}, {{TEntitie::etSolid, {0, 0, 10, 0, 10, 10, 0, 10}}}},
    {"triangle", {0, 0, 10, 0, 5, 8, 5, 8}, {{TEntitie::etSolid, {0, 0, 10, 0, 5, 8, 5, 8}}}},
    {"first_corners_alike", {0, 0, 0, 0, 5, 8, 10, 0}, {{TEntitie::etSolid, {0, 0, 10, 0, 5, 8, 5, 8}}}},
    {"two_corners", {0, 0, 0, 0, 10, 0, 10, 0}, {{TEntitie::etLine, {0, 0, 10, 0}}}},
    {"one_corner", {3, 3, 3, 3, 3, 3, 3, 3}, {}},
};
INSTANTIATE_TEST_SUITE_P(JwwImport, JwwSolid, testing::ValuesIn(kSolidRows),
                         [](const auto& i) { return std::string(i.param.name); });

// A solid of pen style 101 and above holds a circle solid: centre, radius,
// flatness, tilt, start, sweep and fill kind in place of its corners. It
// came in as four lines to where those numbers lie, near the origin.
struct CircleSolidRow {
  const char* name;
  std::array<double, 8> values;  // x, y, radius, flatness, tilt, start, sweep, kind
  std::optional<CDataBlock> reference;  // placed by a reference of a block holding it
  std::vector<double> want;  // cx, cy, rotation, rx, ry, a1, a2, inner, fill; none when it gives nothing
  size_t unplaced = 0;       // counted as a circle solid the read could not place
  bool damaged = false;      // counted in LeftOut as a SOLID
  uint8_t style = 101;
};

class JwwCircleSolid : public testing::TestWithParam<CircleSolidRow> {};

TEST_P(JwwCircleSolid, ComesInAsWhatItFills) {
  const CircleSolidRow& row = GetParam();
  TJwwDrawing d;
  CDataSolid solid;
  solid.PenStyle = row.style;
  solid.Corners = row.values;
  if (row.reference) {
    d.JWWBlock.push_back(*row.reference);
    jwwrec::Define(d, row.reference->Number, {solid});
  } else {
    d.JWWSolid.push_back(solid);
  }
  TPanelStore s;
  ImportJww(s, d);
  std::vector<ReadRecord> want;
  if (!row.want.empty()) want.push_back({TEntitie::etCircleSolid, row.want});
  ExpectRecords(ReadRecords(s), want);
  EXPECT_EQ(s.UnplacedCircleSolids, row.unplaced);
  const std::map<std::string, int> damage = {{"SOLID", 1}};
  EXPECT_EQ(s.LeftOut, row.damaged ? damage : decltype(damage)());
  EXPECT_TRUE(s.Refused.empty());
}

constexpr double kTurn = 2 * kPi;
constexpr double kWhole = 0, kSector = 1, kSegment = 2, kRing = 3;  // TSolidFill
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

const CircleSolidRow kCircleSolidRows[] = {
    // the shared case: centre (600, -200), radius 20, the whole disc
    {"whole_disc", {600, -200, 20, 1, 0, 0, kTurn, 100}, {}, {600, -200, 0, 20, 20, 0, kTurn, 0, kWhole}},
    {"whole_disc_whatever_its_sweep", {0, 0, 10, 1, 0, 1, 0, 100}, {}, {0, 0, 0, 10, 10, 0, kTurn, 0, kWhole}},
    {"sector", {0, 0, 10, 1, 0, 0, kPi / 2, 0}, {}, {0, 0, 0, 10, 10, 0, kPi / 2, 0, kSector}},
    // a round one's tilt turns its start, as a JWW arc's does
    {"sector_turned", {0, 0, 10, 1, kPi / 4, 0, kPi / 2, 0}, {}, {0, 0, 0, 10, 10, kPi / 4, 3 * kPi / 4, 0, kSector}},
    {"sector_clockwise", {0, 0, 10, 1, 0, 0, -kPi / 2, 0}, {}, {0, 0, 0, 10, 10, -kPi / 2, 0, 0, kSector}},
    {"sector_of_a_whole_turn", {0, 0, 10, 1, 0, 1, kTurn, 0}, {}, {0, 0, 0, 10, 10, 0, kTurn, 0, kWhole}},
    {"sector_past_a_whole_turn", {0, 0, 10, 1, 0, 1, 3 * kPi, 0}, {}, {0, 0, 0, 10, 10, 0, kTurn, 0, kWhole}},
    {"segment", {5, 5, 10, 1, 0, kPi / 4, kPi / 2, -1}, {}, {5, 5, 0, 10, 10, kPi / 4, 3 * kPi / 4, 0, kSegment}},
    {"ring", {0, 0, 10, 1, 0, 0, kPi, 0.5}, {}, {0, 0, 0, 10, 10, 0, kPi, 0.5, kRing}},
    {"whole_ring", {0, 0, 10, 1, 0, 2, kTurn, 0.25}, {}, {0, 0, 0, 10, 10, 0, kTurn, 0.25, kRing}},
    // an inner edge at the centre, to the drawing's tolerance
    {"ring_of_no_hole", {0, 0, 10, 1, 0, 0, kPi, 1e-9}, {}, {0, 0, 0, 10, 10, 0, kPi, 0, kSector}},
    // flattened and tilted: the angles are the ellipse's own, not turned
    {"ellipse", {0, 0, 10, 0.5, kPi / 6, 0, kTurn, 100}, {}, {0, 0, kPi / 6, 10, 5, 0, kTurn, 0, kWhole}},
    {"elliptic_sector", {0, 0, 10, 0.5, kPi / 6, 0, kPi / 2, 0}, {}, {0, 0, kPi / 6, 10, 5, 0, kPi / 2, 0, kSector}},
    {"any_style_above_100", {0, 0, 10, 1, 0, 0, kTurn, 100}, {}, {0, 0, 0, 10, 10, 0, kTurn, 0, kWhole}, 0, false, 255},
    // in a block: twice the size and turned a quarter, mirrored, stretched
    {"sector_in_a_turned_block", {0, 0, 10, 1, 0, 0, kPi / 2, 0}, Ref(1, 100, 50, 2, 2, kPi / 2),
     {100, 50, 0, 20, 20, kPi / 2, kPi, 0, kSector}},
    {"sector_in_a_mirrored_block", {0, 0, 10, 1, 0, 0, kPi / 2, 0}, Ref(1, 0, 0, -1, 1, 0),
     {0, 0, 0, 10, 10, kPi / 2, kPi, 0, kSector}},
    {"ring_in_a_stretched_block", {0, 0, 10, 1, 0, 0, kTurn, 0.5}, Ref(1, 0, 0, 2, 1, 0),
     {0, 0, 0, 20, 10, 0, kTurn, 0.5, kRing}},
    // numbers it cannot fill by: said as circle solids not placed
    {"no_radius", {0, 0, 0, 1, 0, 0, kTurn, 100}, {}, {}, 1},
    {"negative_radius", {0, 0, -5, 1, 0, 0, kTurn, 100}, {}, {}, 1},
    {"flattened_to_nothing", {0, 0, 10, 0, 0, 0, kTurn, 100}, {}, {}, 1},
    {"no_sweep", {0, 0, 10, 1, 0, 1, 0, 0}, {}, {}, 1},
    {"kind_50", {0, 0, 10, 1, 0, 0, kTurn, 50}, {}, {}, 1},
    {"kind_1", {0, 0, 10, 1, 0, 0, kPi, 1}, {}, {}, 1},
    {"kind_minus_2", {0, 0, 10, 1, 0, 0, kPi, -2}, {}, {}, 1},
    {"kind_near_100", {0, 0, 10, 1, 0, 0, kTurn, 100.5}, {}, {}, 1},
    // numbers no drawing has: damage
    {"centre_nan", {kNaN, 0, 10, 1, 0, 0, kTurn, 100}, {}, {}, 0, true},
    {"radius_infinite", {0, 0, std::numeric_limits<double>::infinity(), 1, 0, 0, kTurn, 100}, {}, {}, 0, true},
    {"radius_past_any_drawing", {0, 0, 1e13, 1, 0, 0, kTurn, 100}, {}, {}, 0, true},
    {"kind_nan", {0, 0, 10, 1, 0, 0, kTurn, kNaN}, {}, {}, 0, true},
    {"tilt_1e300", {0, 0, 10, 1, 1e300, 0, kTurn, 100}, {}, {}, 0, true},
};
INSTANTIATE_TEST_SUITE_P(JwwImport, JwwCircleSolid, testing::ValuesIn(kCircleSolidRows),
                         [](const auto& i) { return std::string(i.param.name); });

// A dimension of 20 along the X axis from (0, 0), its text "20" above the
// middle, extension lines from 5 below.
CDataSunpou Dimension(uint16_t mode, double lineFrom, double lineTo, uint8_t markStyle) {
  CDataSunpou d;
  d.Line = Sen(lineFrom, 0, lineTo, 0);
  d.Text.StartX = 8;
  d.Text.StartY = 1;
  d.Text.SizeX = 2.5;
  d.Text.Text = "20";
  d.Mode = mode;
  d.Lines = {Sen(0, -5, 0, 2), Sen(20, -5, 20, 2)};
  d.Points = {Ten(0, 0, markStyle), Ten(20, 0, markStyle), Ten(0, -5, 1), Ten(20, -5, 1)};
  return d;
}

const ReadRecord kLine{TEntitie::etLine, {0, 0, 20, 0}};
const ReadRecord kText{TEntitie::etText, {8, 1, 0, 2.5}, "20"};
const ReadRecord kExtensions[] = {{TEntitie::etLine, {0, -5, 0, 2}}, {TEntitie::etLine, {20, -5, 20, 2}}};

struct DimensionRow {
  const char* name;
  CDataSunpou dimension;
  std::vector<ReadRecord> want;
};

class JwwDimension : public testing::TestWithParam<DimensionRow> {};

TEST_P(JwwDimension, ComesInAsItsLinesMarksAndText) {
  TJwwDrawing d;
  d.JWWSunpou.push_back(GetParam().dimension);
  TPanelStore s;
  ImportJww(s, d);
  ExpectRecords(ReadRecords(s), GetParam().want);
  EXPECT_TRUE(s.LeftOut.empty());
}

// Arrowheads of the panel's size: 2.5 long, 1 wide at the base.
const DimensionRow kDimensionRows[] = {
    // outside SXF mode its extension lines and marks are records of their own
    {"plain", Dimension(0, 0, 20, 100), {kLine, kText}},
    {"sxf_arrows_at_the_ends",
     Dimension(1, 0, 20, 100),
     {kLine, kText, kExtensions[0], kExtensions[1],
      {TEntitie::etLine, {0, 0, 2.5, 0.5}}, {TEntitie::etLine, {0, 0, 2.5, -0.5}},
      {TEntitie::etLine, {20, 0, 17.5, -0.5}}, {TEntitie::etLine, {20, 0, 17.5, 0.5}}}},
    // a short dimension: the line runs on past the arrows, which point in
    {"sxf_arrows_outside",
     Dimension(1, -5, 25, 100),
     {{TEntitie::etLine, {-5, 0, 25, 0}}, kText, kExtensions[0], kExtensions[1],
      {TEntitie::etLine, {0, 0, -2.5, -0.5}}, {TEntitie::etLine, {0, 0, -2.5, 0.5}},
      {TEntitie::etLine, {20, 0, 22.5, 0.5}}, {TEntitie::etLine, {20, 0, 22.5, -0.5}}}},
    {"sxf_dots",
     Dimension(1, 0, 20, 1),
     {kLine, kText, kExtensions[0], kExtensions[1], {TEntitie::etPoint, {0, 0}}, {TEntitie::etPoint, {20, 0}}}},
};
INSTANTIATE_TEST_SUITE_P(JwwImport, JwwDimension, testing::ValuesIn(kDimensionRows),
                         [](const auto& i) { return std::string(i.param.name); });

// A part holding a value no drawing has is left out, the rest of the
// dimension kept, and the dimension counted once.
TEST(JwwImport, ADamagedDimensionKeepsItsSoundPartsAndIsCountedOnce) {
  TJwwDrawing d;
  CDataSunpou dim = Dimension(1, 0, 20, 1);
  dim.Text.Angle = std::numeric_limits<double>::quiet_NaN();
  dim.Points[1].X = 1e300;
  d.JWWSunpou.push_back(dim);
  TPanelStore s;
  ImportJww(s, d);
  ExpectRecords(ReadRecords(s), {kLine, kExtensions[0], kExtensions[1], {TEntitie::etPoint, {0, 0}}});
  EXPECT_EQ(s.LeftOut, (std::map<std::string, int>{{"DIMENSION", 1}}));
}

}  // namespace
