// JWW solids and dimensions as panel records: a solid as its outline
// whatever order its corners are stored in, a dimension as its line, text,
// and in SXF mode its extension lines and end marks.
#include <array>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "import/panel/jww_import.h"
#include "import/panel/jww_reader.h"
#include "import/panel/panel_store.h"
#include "tests/import/panel/jww_records_build.h"
#include "tests/import/panel/panel_records_read.h"

namespace {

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
