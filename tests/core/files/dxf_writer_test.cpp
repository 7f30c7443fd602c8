#include "core/files/dxf_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <numbers>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/files/figure_file.h"
#include "core/files/file_io.h"
#include "core/model/element_constructors.h"
#include "core/model/pages_layers.h"
#include "core/model/paper_sheets.h"
#include "tests/core/files/dxf_test_support.h"
#include "tests/temp_folder.h"

namespace jv {
namespace {

using test::CountEntities;
using test::DxfEntities;
using test::DxfLines;
using test::GroupValue;
using test::HeaderPoints;

class DxfWriter : public ::testing::Test {
 protected:
  DxfWriter() { NewDrawing(d, "/w/plan.jv1", ModelSettings{}); }
  std::string Text(const DxfOptions& o = {}) { return DxfText(d, o, {}); }
  Drawing d;
};

TEST_F(DxfWriter, CircleGroupsComeOutByteForByte) {
  AddCircleElement(d, 1, 1, 1, 10, 20, 5);
  const std::string expected =
      "  0\r\nCIRCLE\r\n  8\r\nLayer0\r\n  6\r\nDASHED\r\n 62\r\n1\r\n"
      " 10\r\n10.000000000000\r\n 20\r\n20.000000000000\r\n 40\r\n5.000000000000\r\n";
  const std::string text = Text();
  EXPECT_NE(text.find("ENTITIES\r\n" + expected + "  0\r\nENDSEC\r\n  0\r\nEOF\r\n"), std::string::npos) << text;
}

// The comment that names the export comes first, before any section, where
// every reader takes a comment.
TEST_F(DxfWriter, FileStartsWithTheCommentThenVersionAndCodePageThenTheLineTypeTable) {
  auto lines = DxfLines(Text());
  // The header's box variables are checked on their own below.
  const auto box = std::find(lines.begin(), lines.end(), "$EXTMIN") - 1;
  ASSERT_LT(box, lines.end());
  lines.erase(box, box + 4 * 6);
  const std::vector<std::string> head = {
      "999", kDxfExportComment, "  0", "SECTION", "  2", "HEADER", "  9", "$ACADVER", "  1", "AC1009",
      "  9", "$DWGCODEPAGE", "  3", "ANSI_932", "  0", "ENDSEC", "  0", "SECTION", "  2", "TABLES", "  0", "TABLE",
      "  2", "LTYPE", " 70", "    9", "  0", "LTYPE", "  2", "CONTINUOUS", " 70", "   64", "  3", "SOLID",
      " 72", "   65", " 73", "    0", " 40", "0.0", "  0", "LTYPE", "  2", "DASHED", " 70", "   64", "  3",
      "_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _", " 72", "   65", " 73", "    2", " 40", "4.0", " 49", "3.0",
      " 49", "-1.0"};
  ASSERT_GE(lines.size(), head.size());
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + head.size()), head);
  EXPECT_EQ(lines.back(), "EOF");
}

struct ColourRow {
  const char* name;
  int index;
  int aci;
};
class ColourMap : public ::testing::TestWithParam<ColourRow> {};
TEST_P(ColourMap, GivesTheDxfColour) { EXPECT_EQ(ColorToAci(GetParam().index), GetParam().aci); }
INSTANTIATE_TEST_SUITE_P(Colours, ColourMap,
                         ::testing::Values(ColourRow{"black", 0, 8}, ColourRow{"red", 1, 1},
                                           ColourRow{"green", 2, 3}, ColourRow{"blue", 3, 5},
                                           ColourRow{"yellow", 4, 2}, ColourRow{"magenta", 5, 6},
                                           ColourRow{"cyan", 6, 4}, ColourRow{"white", 7, 7},
                                           ColourRow{"purple", 8, 222}, ColourRow{"brown", 9, 33},
                                           ColourRow{"orange", 10, 30}, ColourRow{"light_green", 11, 73},
                                           ColourRow{"light_blue", 12, 150}, ColourRow{"violet", 13, 171},
                                           ColourRow{"light_grey", 14, 9},
                                           ColourRow{"grey_apart_from_black", 15, 253},
                                           ColourRow{"sixteen", 16, 8}, ColourRow{"other_layers", 23, 8},
                                           ColourRow{"negative", -1, 8}),
                         [](const auto& i) { return std::string(i.param.name); });

struct LineTypeRow {
  const char* name;
  int lineType;
  const char* dxfName;  // nullptr: the line is not written
};
class LineTypes : public ::testing::TestWithParam<LineTypeRow> {};
TEST_P(LineTypes, LineCarriesItsLineTypeName) {
  Drawing d;
  NewDrawing(d, "a.jv1", ModelSettings{});
  AddLineElement(d, 2, GetParam().lineType, 1, 0, 0, 10, 0);
  const auto es = DxfEntities(DxfText(d, {}, {}));
  if (!GetParam().dxfName) {
    EXPECT_TRUE(es.empty());
    return;
  }
  ASSERT_EQ(es.size(), 1u);
  EXPECT_EQ(GroupValue(es[0], "  6"), GetParam().dxfName);
  EXPECT_EQ(GroupValue(es[0], " 62"), "3");
}
INSTANTIATE_TEST_SUITE_P(Types, LineTypes,
                         ::testing::Values(LineTypeRow{"solid", 0, "CONTINUOUS"}, LineTypeRow{"dashed", 1, "DASHED"},
                                           LineTypeRow{"dotted", 2, "DOT"}, LineTypeRow{"dash_dot", 3, "DASHDOT"},
                                           LineTypeRow{"divide", 4, "DIVIDE"}, LineTypeRow{"five", 5, "DIVIDE"},
                                           LineTypeRow{"auxiliary", 6, nullptr},
                                           LineTypeRow{"unknown", 9, "CONTINUOUS"}),
                         [](const auto& i) { return std::string(i.param.name); });

// The layer table's entries: the names after "LAYER" entries.
std::vector<std::string> LayerTableNames(const std::string& text) {
  const auto lines = DxfLines(text);
  std::vector<std::string> names;
  for (std::size_t k = 0; k + 3 < lines.size(); ++k)
    if (lines[k] == "  0" && lines[k + 1] == "LAYER" && lines[k + 2] == "  2") names.push_back(lines[k + 3]);
  return names;
}

TEST_F(DxfWriter, EmptyLayerNameIsZeroInTheTableAndNullOnEntities) {
  d.Pages[0].Layers[0].LayerName.clear();
  AddLayer(d, "Walls");
  AddLayer(d, "Hidden");
  SetLayerVisible(d, 2, false);
  d.CurrentLayer = 0;
  AddPointElement(d, 0, 1, 2);
  d.CurrentLayer = 1;
  AddPointElement(d, 0, 3, 4);
  d.CurrentLayer = 2;
  AddPointElement(d, 0, 5, 6);
  const std::string text = Text();
  EXPECT_EQ(LayerTableNames(text), (std::vector<std::string>{"NULL", "0", "Walls"}));
  const auto es = DxfEntities(text);
  ASSERT_EQ(es.size(), 2u);
  EXPECT_EQ(es[0], (test::DxfGroups{{"  0", "POINT"}, {"  8", "NULL"}, {" 10", "1.000000000000"},
                                     {" 20", "2.000000000000"}, {" 62", "8"}}));
  EXPECT_EQ(GroupValue(es[1], "  8"), "Walls");
}

// Characters DXF forbids in names become "_"; a name met before (case
// aside, "NULL" included) gets a number. The second byte of a double-byte
// character may be a backslash and is kept.
TEST_F(DxfWriter, LayerNamesAreValidAndUnique) {
  d.Pages[0].Layers[0].LayerName = "\x90\xa1\x96\x40/\x92\x8d\x8b\x4c";  // 寸法/注記
  for (const char* name : {"a b<c>", "x:y|z=`\"?*\\;", "Walls", "walls", "null", "\x95\x5c"})
    AddLayer(d, name);
  for (int layer = 0; layer < 7; ++layer) {
    d.CurrentLayer = static_cast<int16_t>(layer);
    AddPointElement(d, 0, layer, 0);
  }
  const std::string text = Text();
  const std::vector<std::string> names = {"NULL",  "\x90\xa1\x96\x40_\x92\x8d\x8b\x4c", "a b_c_", "x_y_z_______",
                                          "Walls", "walls_2", "null_2", "\x95\x5c"};
  EXPECT_EQ(LayerTableNames(text), names);
  const auto es = DxfEntities(text);
  ASSERT_EQ(es.size(), 7u);
  for (std::size_t k = 0; k < es.size(); ++k) EXPECT_EQ(GroupValue(es[k], "  8"), names[k + 1]);
}

// Two Japanese names whose second bytes differ as 'A' and 'a' do ("ア" is
// 83 41, "ヂ" 83 61): they are two layers, neither numbered.
TEST_F(DxfWriter, LayerNamesDifferingInASecondByteStayTwo) {
  d.Pages[0].Layers[0].LayerName = "\x83\x41";
  AddLayer(d, "\x83\x61");
  for (int layer = 0; layer < 2; ++layer) {
    d.CurrentLayer = static_cast<int16_t>(layer);
    AddPointElement(d, 0, layer, 0);
  }
  EXPECT_EQ(LayerTableNames(Text()), (std::vector<std::string>{"NULL", "\x83\x41", "\x83\x61"}));
}

// A control character in a layer name would end its line: it is one of the
// characters a name cannot hold.
TEST_F(DxfWriter, LayerNamesHoldNoControlCharacters) {
  d.Pages[0].Layers[0].LayerName = "a\nb\tc";
  AddPointElement(d, 0, 0, 0);
  const std::string text = Text();
  EXPECT_EQ(LayerTableNames(text), (std::vector<std::string>{"NULL", "a_b_c"}));
  const auto es = DxfEntities(text);
  ASSERT_EQ(es.size(), 1u);
  EXPECT_EQ(GroupValue(es[0], "  8"), "a_b_c");
}

// Notes and the title block's texts holding line breaks: each TEXT keeps
// its value on its one line, the breaks as caret codes.
TEST_F(DxfWriter, TextsHoldingLineBreaksStayOnTheirLine) {
  AddTextElement(d, ModelSettings{}, 1, 0, 0, 0, 3.5, "A\nB", "", 0);
  AddTextElement(d, ModelSettings{}, 1, 0, 10, 0, 3.5, "C\r\nD^", "", 0);
  const auto es = DxfEntities(Text());
  ASSERT_EQ(es.size(), 2u);
  EXPECT_EQ(GroupValue(es[0], "  1"), "A^JB");
  EXPECT_EQ(GroupValue(es[1], "  1"), "C^M^JD^ ");
}

// $EXTMIN/$EXTMAX: the box of everything written, the texts' cells
// included; $LIMMIN/$LIMMAX: the page's sheet. Without entities the
// extents are the sheet as well.
TEST_F(DxfWriter, HeaderHoldsTheBoxOfTheEntitiesAndTheSheet) {
  tgPage& page = d.Pages[0];
  page.PaperCode = 3;
  page.Orientation = 0;
  page.PageScale = 2;
  page.OriginX = -10;
  page.OriginY = 5;
  const double w = kPaperSheets[3].width / 2, h = kPaperSheets[3].height / 2;
  auto header = [&] { return HeaderPoints(Text()); };
  const std::vector<double> sheet = {-10, 5, -10 + w, 5 + h};
  std::vector<double> empty = header();
  ASSERT_EQ(empty.size(), 8u);
  EXPECT_EQ(std::vector<double>(empty.begin(), empty.begin() + 4), sheet);
  EXPECT_EQ(std::vector<double>(empty.begin() + 4, empty.end()), sheet);
  AddLineElement(d, 1, 0, 1, 0, 0, 10, -3);
  AddArcElement(d, 1, 0, 1, 0, 0, 2, std::numbers::pi / 4, std::numbers::pi);  // passes (0, 2), ends at (-2, 0)
  AddTextElement(d, ModelSettings{}, 1, 20, 30, 0, 10, "AB", "", 0);  // cell 10 tall, 2 x 5 wide
  const std::vector<double> v = header();
  ASSERT_EQ(v.size(), 8u);
  EXPECT_EQ(std::vector<double>(v.begin(), v.begin() + 4), (std::vector<double>{-2, -3, 30, 40}));
  EXPECT_EQ(std::vector<double>(v.begin() + 4, v.end()), sheet);
}

// Extents without area, or nearly none, make readers that fit the drawing
// to them refuse the file or show a blank page (LibreOffice Draw): a side
// without length, or shorter than a ten-thousandth of the other, takes the
// other side's length, or 1 when neither has any, the drawing in its
// middle.
struct FlatCase {
  const char* name;
  std::function<void(Drawing&)> draw;
  std::vector<double> extents;  // EXTMIN x, y, EXTMAX x, y
};

class FlatExtents : public testing::TestWithParam<FlatCase> {};

TEST_P(FlatExtents, GetASize) {
  Drawing d;
  NewDrawing(d, "/w/flat.jv1", ModelSettings{});
  GetParam().draw(d);
  const std::vector<double> v = HeaderPoints(DxfText(d, {}, {}));
  ASSERT_EQ(v.size(), 8u);
  const std::vector<double> extents(v.begin(), v.begin() + 4);
  ASSERT_EQ(extents.size(), GetParam().extents.size());
  for (size_t k = 0; k < extents.size(); ++k) EXPECT_NEAR(extents[k], GetParam().extents[k], 1e-9) << k;
}

const FlatCase kFlatCases[] = {
    {"horizontal_line", [](Drawing& d) { AddLineElement(d, 1, 0, 1, 0, 2, 10, 2); }, {0, -3, 10, 7}},
    {"vertical_line", [](Drawing& d) { AddLineElement(d, 1, 0, 1, 3, 1, 3, 9); }, {-1, 1, 7, 9}},
    {"one_point", [](Drawing& d) { AddPointElement(d, 1, 4, 6); }, {3.5, 5.5, 4.5, 6.5}},
    {"two_points_on_one_spot",
     [](Drawing& d) {
       AddPointElement(d, 1, 4, 6);
       AddPointElement(d, 2, 4, 6);
     },
     {3.5, 5.5, 4.5, 6.5}},
    // far from the origin the sides are measured against the coordinates
    {"horizontal_line_far_out", [](Drawing& d) { AddLineElement(d, 1, 0, 1, 1e9, 5, 1e9 + 100, 5); },
     {1e9, -45, 1e9 + 100, 55}},
    // a side of a ten-thousandth of the other keeps its length
    {"nearly_horizontal_line", [](Drawing& d) { AddLineElement(d, 1, 0, 1, 0, 0, 10, 1e-3); }, {0, 0, 10, 1e-3}},
    // shorter: LibreOffice Draw showed a blank page
    {"line_a_hundred_long_a_thousandth_high", [](Drawing& d) { AddLineElement(d, 1, 0, 1, 0, 0, 100, 1e-3); },
     {0, -49.9995, 100, 50.0005}},
    {"line_eight_high_half_a_thousandth_wide", [](Drawing& d) { AddLineElement(d, 1, 0, 1, 3, 1, 3.0005, 9); },
     {-0.99975, 1, 7.00025, 9}},
    {"far_out_and_nearly_flat", [](Drawing& d) { AddLineElement(d, 1, 0, 1, 1e6, 1e6, 1e6 + 1000, 1e6 + 0.05); },
     {1e6, 1e6 - 499.975, 1e6 + 1000, 1e6 + 500.025}},
    // the huge side is no length to give: the extents stay as drawn
    {"huge_and_flat", [](Drawing& d) { AddLineElement(d, 1, 0, 1, -1e308, 0, 1e308, 1); }, {-1e308, 0, 1e308, 1}},
    {"slanted_line", [](Drawing& d) { AddLineElement(d, 1, 0, 1, 0, 0, 10, -3); }, {0, -3, 10, 0}},
    // widened about a middle at the end of the doubles, the side stops at
    // the end (it came out -inf)
    {"flat_at_the_end_of_the_doubles", [](Drawing& d) { AddLineElement(d, 1, 0, 1, -1.7e308, 0, -1.7e308, 1.7e308); },
     {-std::numeric_limits<double>::max(), 0, -1.7e308 / 2, 1.7e308}},
};
INSTANTIATE_TEST_SUITE_P(Drawings, FlatExtents, testing::ValuesIn(kFlatCases),
                         [](const auto& i) { return std::string(i.param.name); });

// Every finite real is written whole with its twelve decimals: a number of
// 63 digits or more was cut to the 63 characters of a buffer (a radius of
// 1e308 came out as 1e62).
struct WholeCase {
  const char* name;
  double centre, radius;
};

void PrintTo(const WholeCase& c, std::ostream* os) { *os << c.name; }

class WholeReals : public testing::TestWithParam<WholeCase> {};

TEST_P(WholeReals, AreWrittenWhole) {
  Drawing d;
  NewDrawing(d, "/w/whole.jv1", ModelSettings{});
  const WholeCase& c = GetParam();
  ASSERT_GE(AddCircleElement(d, 1, 0, 1, c.centre, -c.centre, c.radius), 0);
  const auto es = DxfEntities(DxfText(d, {}, {}));
  ASSERT_EQ(es.size(), 1u);
  for (const auto& [code, want] : {std::pair{" 10", c.centre}, std::pair{" 20", -c.centre}, std::pair{" 40", c.radius}}) {
    const std::string v = GroupValue(es[0], code);
    const std::size_t point = v.find('.');
    ASSERT_NE(point, std::string::npos) << code << " " << v;
    EXPECT_EQ(v.size() - point - 1, 12u) << code << " " << v;  // twelve decimals
    EXPECT_EQ(std::strtod(v.c_str(), nullptr), want) << code << " " << v;
  }
}

const WholeCase kWholeCases[] = {
    {"ordinary", 12.5, 3.25},
    // 56 digits: the decimals were cut
    {"radius_1e55", 0, 1e55},
    // 64 digits: the last was cut, the radius read back as 1e62
    {"radius_1e63", 0, 1e63},
    {"radius_1e100", -2.5, 1e100},
    {"radius_1e308", 0, 1e308},
    {"largest_real_both_ways", -1.7976931348623157e308, 1.7976931348623157e308},
};
INSTANTIATE_TEST_SUITE_P(Values, WholeReals, testing::ValuesIn(kWholeCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(DxfWriter, ArcAnglesAreDegrees) {
  AddArcElement(d, 1, 0, 1, 0, 0, 3, -std::numbers::pi / 2, std::numbers::pi / 2);
  const auto es = DxfEntities(Text());
  ASSERT_EQ(es.size(), 1u);
  EXPECT_EQ(es[0].front().second, "ARC");
  EXPECT_EQ(GroupValue(es[0], " 40"), "3.000000000000");
  EXPECT_EQ(GroupValue(es[0], " 50"), "-90.000000000000");
  EXPECT_EQ(GroupValue(es[0], " 51"), "90.000000000000");
}

struct EllipseRow {
  const char* name;
  double first, second, rotation, start, end;
  const char *vx, *vy, *ratio, *p1, *p2;
};
// The entities written for one ellipse element about (100, 50).
std::vector<test::DxfGroups> EllipseWritten(double first, double second, double rotation, double start, double end) {
  Drawing d;
  NewDrawing(d, "a.jv1", ModelSettings{});
  AddEllipseElement(d, 3, 0, 1, 100, 50, rotation, first, second, start, end);
  return DxfEntities(DxfText(d, {}, {}));
}
class Ellipses : public ::testing::TestWithParam<EllipseRow> {};
TEST_P(Ellipses, AxisVectorRatioAndParameters) {
  const auto& r = GetParam();
  const auto es = EllipseWritten(r.first, r.second, r.rotation, r.start, r.end);
  ASSERT_EQ(es.size(), 1u);
  const auto& e = es[0];
  EXPECT_EQ(GroupValue(e, " 10"), "100.000000000000");
  EXPECT_EQ(GroupValue(e, " 11"), r.vx);
  EXPECT_EQ(GroupValue(e, " 21"), r.vy);
  EXPECT_EQ(GroupValue(e, " 40"), r.ratio);
  EXPECT_EQ(GroupValue(e, " 41"), r.p1);
  EXPECT_EQ(GroupValue(e, " 42"), r.p2);
  EXPECT_EQ(GroupValue(e, "230"), "1.0");
}
// A longer second axis: the vector lies along the second axis (the first
// turned by 90 degrees) and parameter t of the element is t - pi/2 in DXF,
// kept non-negative by a full turn: 0..2pi -> 3pi/2..7pi/2, 0..pi/2 ->
// 3pi/2..2pi. At t = 0 both give the point half the first axis along it.
INSTANTIATE_TEST_SUITE_P(
    Axes, Ellipses,
    ::testing::Values(EllipseRow{"first_longer", 20, 10, 0, 0, 2 * std::numbers::pi, "10.000000000000",
                                 "0.000000000000", "0.500000000000", "0.000000000000", "6.283185307180"},
                      EllipseRow{"second_longer", 10, 20, 0, 0, 2 * std::numbers::pi, "0.000000000000",
                                 "10.000000000000", "0.500000000000", "4.712388980385", "10.995574287564"},
                      EllipseRow{"second_longer_quarter", 10, 20, 0, 0, std::numbers::pi / 2, "0.000000000000",
                                 "10.000000000000", "0.500000000000", "4.712388980385", "6.283185307180"},
                      EllipseRow{"second_longer_turned", 10, 40, std::numbers::pi / 2, std::numbers::pi,
                                 2 * std::numbers::pi, "-20.000000000000", "0.000000000000", "0.250000000000",
                                 "1.570796326795", "4.712388980385"}),
    [](const auto& i) { return std::string(i.param.name); });

// An ellipse flatter than DXF holds (minor axis under 1e-6 of the major:
// an arc seen edge-on) is the line it covers, from the point of its span
// farthest back along its major axis to the one farthest on; every ratio
// the format holds stays an ELLIPSE.
struct FlatEllipseRow {
  const char* name;
  double first, second, rotation, start, end;
  // the LINE's ends, either way round; none for an ELLIPSE
  std::optional<std::array<double, 4>> line;
};
void PrintTo(const FlatEllipseRow& r, std::ostream* os) { *os << r.name; }
class FlatEllipses : public ::testing::TestWithParam<FlatEllipseRow> {};
TEST_P(FlatEllipses, AreWrittenAsTheLineTheyCover) {
  const auto& r = GetParam();
  const auto es = EllipseWritten(r.first, r.second, r.rotation, r.start, r.end);
  ASSERT_EQ(es.size(), 1u);
  const auto& e = es[0];
  if (!r.line) {
    EXPECT_EQ(e.front().second, "ELLIPSE");
    EXPECT_GE(std::stod(GroupValue(e, " 40")), 1e-6);
    return;
  }
  ASSERT_EQ(e.front().second, "LINE");
  const double got[4] = {std::stod(GroupValue(e, " 10")), std::stod(GroupValue(e, " 20")),
                         std::stod(GroupValue(e, " 11")), std::stod(GroupValue(e, " 21"))};
  const auto& w = *r.line;
  const auto near = [](double a, double b) { return std::fabs(a - b) < 1e-9; };
  const bool forward = near(got[0], w[0]) && near(got[1], w[1]) && near(got[2], w[2]) && near(got[3], w[3]);
  const bool back = near(got[0], w[2]) && near(got[1], w[3]) && near(got[2], w[0]) && near(got[3], w[1]);
  EXPECT_TRUE(forward || back) << got[0] << "," << got[1] << " " << got[2] << "," << got[3];
}
constexpr double kFlatPi = std::numbers::pi;
INSTANTIATE_TEST_SUITE_P(
    Ratios, FlatEllipses,
    ::testing::Values(
        // a whole one goes back and forth over its major axis
        FlatEllipseRow{"whole", 20, 8e-10, 0, 0, 2 * kFlatPi, std::array<double, 4>{90, 50, 110, 50}},
        // a quarter from the end of its axis to the middle
        FlatEllipseRow{"quarter", 20, 8e-10, 0, 0, kFlatPi / 2, std::array<double, 4>{100, 50 + 4e-10, 110, 50}},
        // a half over the top covers the whole axis without passing its end
        FlatEllipseRow{"upper_half", 20, 8e-10, 0, 0, kFlatPi, std::array<double, 4>{90, 50, 110, 50}},
        // a span across parameter 0 turns back at the axis' end
        FlatEllipseRow{"across_zero", 20, 0, 0, 3 * kFlatPi / 2, 5 * kFlatPi / 2,
                       std::array<double, 4>{100, 50, 110, 50}},
        // the second axis the longer, the ellipse turned a quarter: it lies along X
        FlatEllipseRow{"second_longer_turned", 0, 20, kFlatPi / 2, 0, kFlatPi / 2,
                       std::array<double, 4>{100, 50, 90, 50}},
        // nothing left of it but its centre
        FlatEllipseRow{"no_axes", 0, 0, 0, 0, 2 * kFlatPi, std::array<double, 4>{100, 50, 100, 50}},
        // the least ratio the format holds, and one above it
        FlatEllipseRow{"least_ratio", 20, 2e-5, 0, 0, 2 * kFlatPi, std::nullopt},
        FlatEllipseRow{"thin_but_held", 20, 1e-3, 0.3, 0, kFlatPi, std::nullopt}),
    [](const auto& i) { return std::string(i.param.name); });

// An arc whose sweep the written angles (degrees to twelve decimals)
// cannot hold is the line it covers: a polyline's bulge of 1e-15 over
// 10 mm is an arc of radius 2.5e15 whose angles were written equal, which
// every reader took for nothing. An arc the angles hold stays an ARC.
struct NoiseArcRow {
  const char* name;
  double cx, cy, r, start, end;
  // the LINE's ends, either way round, to within `near`; none for an ARC
  std::optional<std::array<double, 4>> line;
  double near = 1e-9;
};
void PrintTo(const NoiseArcRow& r, std::ostream* os) { *os << r.name; }
class NoiseArcs : public ::testing::TestWithParam<NoiseArcRow> {};
TEST_P(NoiseArcs, AreWrittenAsTheLineTheyCoverWhenTheAnglesCannotHoldThem) {
  const auto& r = GetParam();
  Drawing d;
  NewDrawing(d, "a.jv1", ModelSettings{});
  AddArcElement(d, 3, 0, 1, r.cx, r.cy, r.r, r.start, r.end);
  const auto es = DxfEntities(DxfText(d, {}, {}));
  ASSERT_EQ(es.size(), 1u);
  const auto& e = es[0];
  if (!r.line) {
    ASSERT_EQ(e.front().second, "ARC");
    EXPECT_NE(GroupValue(e, " 50"), GroupValue(e, " 51"));
    return;
  }
  ASSERT_EQ(e.front().second, "LINE");
  const double got[4] = {std::stod(GroupValue(e, " 10")), std::stod(GroupValue(e, " 20")),
                         std::stod(GroupValue(e, " 11")), std::stod(GroupValue(e, " 21"))};
  const auto& w = *r.line;
  const auto near = [&](double a, double b) { return std::fabs(a - b) < r.near; };
  const bool forward = near(got[0], w[0]) && near(got[1], w[1]) && near(got[2], w[2]) && near(got[3], w[3]);
  const bool back = near(got[0], w[2]) && near(got[1], w[3]) && near(got[2], w[0]) && near(got[3], w[1]);
  EXPECT_TRUE(forward || back) << got[0] << "," << got[1] << " " << got[2] << "," << got[3];
}
constexpr double kArcPi = std::numbers::pi;
INSTANTIATE_TEST_SUITE_P(
    Sweeps, NoiseArcs,
    ::testing::Values(
        // the bulge of 1e-15 from (0, 0) to (10, 0): its centre 2.5e15
        // above; the element's angles hold its ends only to the radius times
        // their last bit (about 2 mm), and the line runs between those ends
        NoiseArcRow{"bulge_of_noise", 5, 2.5e15, 2.5e15, 1.5 * kArcPi - 2e-15, 1.5 * kArcPi + 2e-15,
                    std::array<double, 4>{0, 0, 10, 0}, 2.5},
        // an ordinary radius, a sweep far below what twelve decimals of a degree hold
        NoiseArcRow{"sweep_below_the_decimals", 0, 0, 10, 0, 1e-15, std::array<double, 4>{10, 0, 10, 1e-14}},
        // a wide arc the angles hold to far less than it bows
        NoiseArcRow{"wide_but_held", 0, 0, 1e6, 0.3, 0.31, std::nullopt},
        NoiseArcRow{"quarter", 100, 50, 10, 0, kArcPi / 2, std::nullopt},
        // across angle 0
        NoiseArcRow{"across_zero", 0, 0, 10, 1.5 * kArcPi, 2.5 * kArcPi, std::nullopt}),
    [](const auto& i) { return std::string(i.param.name); });

// The height is the capital height of the window's letters (0.65 of the
// cell) and the insertion point their foot (0.23 of the cell up the text).
TEST_F(DxfWriter, TextHeightAndPlaceAreTheCapitalsTheWindowDraws) {
  AddTextElement(d, ModelSettings{}, 4, 5, 6, std::numbers::pi / 2, 10, "ABC", "Other Face", 1);
  auto es = DxfEntities(Text());
  ASSERT_EQ(es.size(), 1u);
  EXPECT_EQ(es[0], (test::DxfGroups{{"  0", "TEXT"}, {"  8", "Layer0"}, {" 62", "2"}, {" 10", "2.700000000000"},
                                     {" 20", "6.000000000000"}, {" 40", "6.500000000000"}, {" 41", "1.000000000000"},
                                     {" 50", "90.000000000000"}, {"  1", "ABC"}}));
  d.Pages[0].SizeFactor = 2;
  es = DxfEntities(Text({.DxfTextFactor = 0.5, .TitleBlockFile = {}}));
  EXPECT_EQ(GroupValue(es[0], " 40"), "6.500000000000");
  d.Pages[0].SizeFactor = 4;
  es = DxfEntities(Text({.DxfTextFactor = 1, .TitleBlockFile = {}}));
  EXPECT_EQ(GroupValue(es[0], " 40"), "26.000000000000");
  EXPECT_EQ(GroupValue(es[0], " 10"), "-4.200000000000");  // 5 - 0.23 x 40
}

// A note holding full-width characters goes by its cell: height its size,
// width factor 1, at its own point, as the JWW drawings' own program writes
// such texts; half-width kana are no full-width characters, and the signs
// that Latin texts write as codes (diameter, degree, plus-minus) count as
// Latin.
TEST_F(DxfWriter, TextHoldingFullWidthCharactersIsWrittenByItsCell) {
  struct Row {
    const char* name;
    std::string text;
    const char *x, *height;
  };
  const Row rows[] = {{"japanese", "\x93\xfa\x96\x7b\x8c\xea ABC", "5.000000000000", "10.000000000000"},
                      {"diameter_sign_of_a_code", "\x83\xd3" "20", "2.700000000000", "6.500000000000"},
                      {"diameter_sign_and_kanji", "\x83\xd3" "20 \x8c\x8a", "5.000000000000", "10.000000000000"},
                      {"half_width_kana", "\xb1\xb2\xb3", "2.700000000000", "6.500000000000"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Drawing one;
    NewDrawing(one, "/w/plan.jv1", ModelSettings{});
    AddTextElement(one, ModelSettings{}, 4, 5, 6, std::numbers::pi / 2, 10, r.text, "", 0);
    const auto es = DxfEntities(DxfText(one, {}, {}));
    ASSERT_EQ(es.size(), 1u);
    EXPECT_EQ(GroupValue(es[0], " 10"), r.x);
    EXPECT_EQ(GroupValue(es[0], " 20"), "6.000000000000");
    EXPECT_EQ(GroupValue(es[0], " 40"), r.height);
    EXPECT_EQ(GroupValue(es[0], " 41"), "1.000000000000");
  }
}

// A caret is written caret-space; a caret that is the second byte of a
// double-byte character is part of that character and stays alone.
TEST(DxfTextValue, CaretIsFollowedByASpace) {
  struct Row {
    std::string in, out;
  };
  const Row rows[] = {{"a^Jb", "a^ Jb"}, {"10^8", "10^ 8"}, {"^", "^ "}, {"%%d^^", "%%d^ ^ "},
                      {"\x83\x5e^", "\x83\x5e^ "}, {"plain", "plain"}};
  for (const Row& r : rows) EXPECT_EQ(DxfTextValue(r.in), r.out) << r.in;
}

TEST_F(DxfWriter, HatchingSegmentsBecomeLines) {
  const std::vector<tgP2> segs = {{0, 0, 10, 0}, {0, 1, 10, 1}, {0, 2, 10, 2}};
  AddHatchElement(d, 1, 0, 1, segs);
  const auto es = DxfEntities(Text());
  ASSERT_EQ(CountEntities(es, "LINE"), 3);
  EXPECT_EQ(GroupValue(es[2], " 21"), "2.000000000000");
}

TEST_F(DxfWriter, CompositeElementsAreWrittenFromTheirPrimitives) {
  const int dim = AddArrowElement(d, 1, 1, 0, 0, 10, 0, 1);
  ASSERT_GE(dim, 0);
  DxfSources sources;
  int seenColour = -1;
  sources.Expand = [&](const tgDrawBase&, int colour, std::vector<DxfPrimitive>& out) {
    seenColour = colour;
    out.push_back({1, colour, 0, {0, 0, 10, 0}, ""});
    out.push_back({10, colour, 2, {10, 0, 8, 1, 8, -1}, ""});
    out.push_back({13, 2, 0, {5, 5, 0.5}, ""});
    out.push_back({20, colour, 0, {1, 2, 0, 2.5}, "A"});
    out.push_back({7, colour, 0, {}, ""});
  };
  const auto es = DxfEntities(DxfText(d, {}, sources));
  EXPECT_EQ(seenColour, 1);
  ASSERT_EQ(es.size(), 6u);
  EXPECT_EQ(CountEntities(es, "LINE"), 4);
  EXPECT_EQ(GroupValue(es[0], " 62"), "1");
  EXPECT_EQ(GroupValue(es[1], "  6"), "DOT");
  EXPECT_EQ(GroupValue(es[3], " 11"), "10.000000000000");  // the third side closes the triangle
  EXPECT_EQ(GroupValue(es[4], " 62"), "3");
  EXPECT_EQ(GroupValue(es[4], " 40"), "0.500000000000");
  EXPECT_EQ(GroupValue(es[5], " 40"), "1.625000000000");  // 0.65 x 2.5
}

TEST_F(DxfWriter, OnlyShownPagesAndLiveElementsAreWritten) {
  AddPointElement(d, 0, 1, 1);
  const int gone = AddPointElement(d, 0, 2, 2);
  d.Elements[gone].Deleted = 1;
  d.CurrentPage = static_cast<int16_t>(NewPage(d, "Second", ModelSettings{}));
  AddPointElement(d, 0, 3, 3);
  d.CurrentPage = 0;
  EXPECT_EQ(DxfEntities(Text()).size(), 2u);
  d.Pages[1].Shown = 0;
  EXPECT_EQ(DxfEntities(Text()).size(), 1u);
}

TEST_F(DxfWriter, SiblingTitleBlockIsCopiedAndANativeFrameIsNot) {
  test::TempFolder dir;
  Figure line;
  line.type = kFigureLine;
  line.colour = 5;
  line.lineType = 1;
  line.reals = {0, 0, 100, 50, 0};
  Figure text;
  text.type = kFigureText;
  text.reals = {10, 20, 0, 7, 0};
  text.text1 = "TITLE";
  const std::vector<Figure> figs = {line, text};
  const auto title = FigureFileBytes(FigureFileKind::TitleBlock, figs);
  const auto frame = FigureFileBytes(FigureFileKind::Frame, figs);
  ASSERT_TRUE(WriteFileAtomically(dir / "t.hvt", title));
  ASSERT_TRUE(WriteFileAtomically(dir / "f.jvw", frame));
  d.Pages[0].OriginX = 5;
  d.Pages[0].OriginY = 7;
  d.Pages[0].PageScale = 2;
  d.Pages[0].SizeFactor = 4;
  auto es = DxfEntities(Text({.DxfTextFactor = 1, .TitleBlockFile = dir / "t.hvt"}));
  ASSERT_EQ(es.size(), 2u);
  // (100, 50) / 2 + (5, 7); colour 8 whatever the record says.
  EXPECT_EQ(es[0], (test::DxfGroups{{"  0", "LINE"}, {"  8", "NULL"}, {"  6", "DASHED"}, {" 62", "8"},
                                     {" 10", "5.000000000000"}, {" 20", "7.000000000000"},
                                     {" 11", "55.000000000000"}, {" 21", "32.000000000000"}}));
  EXPECT_EQ(GroupValue(es[1], " 40"), "2.275000000000");  // 0.65 x 7 / 2
  EXPECT_EQ(GroupValue(es[1], "  1"), "TITLE");
  EXPECT_TRUE(DxfEntities(Text({.DxfTextFactor = 1, .TitleBlockFile = dir / "f.jvw"})).empty());
  EXPECT_TRUE(DxfEntities(Text({.DxfTextFactor = 1, .TitleBlockFile = dir / "missing.hvt"})).empty());
}

TEST_F(DxfWriter, WriteReportsFailureAndKeepsModified) {
  test::TempFolder dir;
  AddPointElement(d, 0, 1, 1);
  d.Modified = true;
  EXPECT_FALSE(WriteDxfFile(d, dir / "no" / "such" / "x.dxf", {}, {}));
  EXPECT_FALSE(WriteDxfFile(d, dir.path(), {}, {}));  // a folder is in the way
  ASSERT_TRUE(WriteDxfFile(d, dir / "x.dxf", {}, {}));
  EXPECT_TRUE(d.Modified);
  std::ifstream in(dir / "x.dxf", std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  EXPECT_EQ(all.str(), DxfText(d, {}, {}));
}

}  // namespace
}  // namespace jv
