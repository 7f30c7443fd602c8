// The SXF feature-comment reader over small files written here: layers,
// figure placements, arcs, dimensions, text base points and bad lines.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <string>

#include <gtest/gtest.h>

#include "import/panel/cad_panel.h"
#include "qt_test_application.h"
#include "tests/temp_folder.h"
#include "tests/pi.h"

namespace {

// Writes small SXF texts to a temporary file, lets a panel read them and checks the records that
// come out. Feature builds one line of quoted fields, SxfFile puts the text on disk, and Read
// joins the two steps and returns the reader's message, which is empty on success. The tests then
// read the panel's records by index, in the order in which the features stored them. Each test
// calls TestApplication before it creates a panel.
constexpr double kDeg = kPi / 180;

// A feature line of `count` fields, each '0' unless given.
std::string Feature(const std::string& name, int count, const std::map<int, std::string>& values) {
  // Field numbers start at 0, and an entry at or beyond count is ignored. For example, the name f
  // with a count of 3 and {1, "x"} gives f('0','x','0') and a line end.
  std::string s = name + "(";
  for (int i = 0; i < count; ++i) {
    const auto it = values.find(i);
    s += (i ? ",'" : "'") + (it == values.end() ? std::string("0") : it->second) + "'";
  }
  return s + ")\n";
}

// The members are initialised in the order of their declaration, and path is built from folder, so
// folder must stay first.
struct SxfFile {
  TempFolder folder;
  std::filesystem::path path = folder.path() / "plan.sxf";
  // The stream is a temporary that is destroyed at the end of the statement, which flushes and
  // closes the file before anyone reads it.
  explicit SxfFile(const std::string& text) { std::ofstream(path) << text; }
};

// The file object lives until ReadSXF has returned, so its folder is there for the whole read.
std::string Read(TCADPanel& panel, const std::string& text) {
  SxfFile file(text);
  return panel.ReadSXF(file.path.string());
}

TEST(SxfReader, LayersLinesAndPolylines) {
  TestApplication();
  TCADPanel panel;
  // Layer numbers start at 1 and look up the names given by layer_feature. Only one is named here,
  // so 1 gives "Walls", while 0 and 5 find no name and become the number less one, "-1" and "4".
  // The first polyline has three points and gives two lines; the second has a single point and
  // gives none. With the three line features that makes five records.
  const std::string text = "layer_feature('Walls','1')\n" +
                           Feature("line_feature", 8, {{0, "1"}, {1, "3"}, {2, "7"}, {3, "2"}, {6, "10"}}) +
                           Feature("line_feature", 8, {{0, "0"}, {1, "3"}, {6, "10"}}) +
                           Feature("line_feature", 8, {{0, "5"}, {1, "3"}, {6, "10"}}) +
                           "polyline_feature('1','3','0','2','3','0,10,20','0,0,5')\n"
                           "polyline_feature('1','3','0','2','1','7','7')\n";
  EXPECT_EQ(Read(panel, text), "");
  ASSERT_EQ(panel.RecordLength(), 5);
  const char* layers[] = {"Walls", "-1", "4", "Walls", "Walls"};
  for (int i = 0; i < 5; ++i) {
    int kind, style, width, color;
    std::string layer;
    ASSERT_TRUE(panel.ReadHeader(i, kind, style, width, color, layer));
    EXPECT_EQ(layer, layers[i]) << i;
    EXPECT_EQ(style, 0) << "every SXF line type is drawn solid";
  }
  double x1, y1, x2, y2;
  ASSERT_TRUE(panel.ReadLine(0, x1, y1, x2, y2));
  EXPECT_EQ(x2, 10);
  ASSERT_TRUE(panel.ReadLine(4, x1, y1, x2, y2));
  EXPECT_EQ(x1, 10);
  EXPECT_EQ(x2, 20);
  EXPECT_EQ(y2, 5);
}

TEST(SxfReader, FiguresPlaceTheirFeatures) {
  TestApplication();
  TCADPanel panel;
  // The line runs from (1, 1) to (2, 1) in the figure's own coordinates; all the figures here
  // share it.
  const std::string line = Feature("line_feature", 8, {{0, "1"}, {1, "3"}, {4, "1"}, {5, "1"}, {6, "2"}, {7, "1"}});
  // A is defined twice and placed twice, and both definitions take the last placement, scale 2 and
  // offset (5, 6). The start becomes 1 · 2 + 5 = 7 and 1 · 2 + 6 = 8, the end x 2 · 2 + 5 = 9. The
  // first placement, with scale 3 and offset (1, 2), would have put the start at (4, 5).
  const std::string text = "sfig_org_feature('A','1')\n" + line + "sfig_org_feature('A','1')\n" + line +
                           "sfig_org_feature('B','1')\n" + line +
                           "sfig_locate_feature('0','A','1','2','0','3','3')\n"
                           "sfig_locate_feature('0','A','5','6','0','2','2')\n";
  EXPECT_EQ(Read(panel, text), "");
  // The count is left open because the line of B shrinks to a point, and this test accepts either
  // that it is kept or that it is dropped.
  ASSERT_GE(panel.RecordLength(), 2);
  for (int i = 0; i < 2; ++i) {
    double x1, y1, x2, y2;
    ASSERT_TRUE(panel.ReadLine(i, x1, y1, x2, y2));
    EXPECT_EQ(x1, 7) << i;
    EXPECT_EQ(y1, 8) << i;
    EXPECT_EQ(x2, 9) << i;
  }
  // B was never placed: scale 0 puts its line onto (0, 0), if kept at all.
  if (panel.RecordLength() == 3) {
    double x1, y1, x2, y2;
    ASSERT_TRUE(panel.ReadLine(2, x1, y1, x2, y2));
    EXPECT_EQ(x1, 0);
    EXPECT_EQ(x2, 0);
  }
}

TEST(SxfReader, ClockwiseArcsTurnCounterClockwise) {
  struct Row {
    const char* dir;
    const char* s;
    const char* e;
    double a1, a2;
  };
  // The expected angles are in degrees. A direction of 1 swaps start and end: 90 to 0 becomes 0 to
  // 90, and 0 to 90 becomes 90 to 0. The latter then has its start lowered by a turn, 90 − 360 =
  // −270, just as in the last row, where direction 0 leaves the angles in their order.
  for (const Row& row : {Row{"1", "90", "0", 0, 90}, Row{"1", "0", "90", -270, 0}, Row{"0", "90", "0", 90 - 360, 0}}) {
    // A counter-clockwise arc keeps its angles; the panel stores 90 to 0
    // with its start turned below its end.
    TestApplication();
    // A new panel for each row, so the arc is always record 0.
    TCADPanel panel;
    EXPECT_EQ(Read(panel, Feature("arc_feature", 10, {{0, "1"}, {1, "3"}, {6, "5"}, {7, row.dir}, {8, row.s}, {9, row.e}})),
              "");
    double cx, cy, r, a1, a2;
    ASSERT_TRUE(panel.ReadArc(0, cx, cy, r, a1, a2));
    EXPECT_NEAR(a1, row.a1 * kDeg, 1e-12);
    EXPECT_NEAR(a2, row.a2 * kDeg, 1e-12);
    EXPECT_EQ(r, 5);
  }
}

TEST(SxfReader, DimensionAnglesAndTextDirection) {
  TestApplication();
  TCADPanel panel;
  // Fields that are not listed are '0', so both linear dimensions have their text at the origin
  // before it is moved. The 4 in field 38 is the text room; half of it, 2, is the distance moved,
  // to (−2, 0) for direction π and to (0, −2) for 3π/2.
  const std::string text =
      Feature("angular_dim_feature", 38, {{0, "1"}, {1, "3"}, {7, "350"}, {8, "10"}, {10, "3"}, {18, "4"}, {35, "A"}}) +
      Feature("linear_dim_feature", 39, {{0, "1"}, {1, "3"}, {10, "5"}, {16, "10"}, {17, "5"}, {13, "1"}, {38, "4"}}) +
      Feature("linear_dim_feature", 39, {{0, "1"}, {1, "3"}, {9, "3"}, {16, "3"}, {17, "8"}, {14, "1"}, {38, "4"}});
  EXPECT_EQ(Read(panel, text), "");
  ASSERT_EQ(panel.RecordLength(), 3);
  double x1, y1, x2, y2, x3, y3, a1, a2, d1, d2, angle;
  uint8_t arrow1, arrow2;
  std::string label;
  ASSERT_TRUE(panel.ReadDimAngl(0, x1, y1, x2, y2, a1, a2, d1, d2, arrow1, arrow2, label));
  // The angles 350 and 10 cross zero, so the start is stored as 350 − 360 = −10.
  EXPECT_NEAR(a1, -10 * kDeg, 1e-12);
  EXPECT_NEAR(a2, 10 * kDeg, 1e-12);
  EXPECT_EQ(d1, 3);
  EXPECT_EQ(d2, 4);
  EXPECT_EQ(label, "A");
  // The text point sits half the text room along the text direction.
  ASSERT_TRUE(panel.ReadDim(1, x1, y1, x2, y2, x3, y3, angle, arrow1, arrow2, label));
  EXPECT_NEAR(x1, -2, 1e-12);  // direction π
  EXPECT_NEAR(y1, 0, 1e-12);
  // In both linear dimensions the stored angle is the text direction less π: π gives 0 here, and
  // 3π/2 gives π/2 for the next record.
  EXPECT_EQ(angle, 0);
  ASSERT_TRUE(panel.ReadDim(2, x1, y1, x2, y2, x3, y3, angle, arrow1, arrow2, label));
  EXPECT_NEAR(x1, 0, 1e-12);  // direction 3π/2
  EXPECT_NEAR(y1, -2, 1e-12);
  EXPECT_NEAR(angle, kPi / 2, 1e-12);
}

TEST(SxfReader, RadiusDiameterAndLabel) {
  TestApplication();
  TCADPanel panel;
  const std::string text =
      Feature("radius_dim_feature", 18, {{0, "1"}, {1, "3"}, {8, "1"}, {10, "3"}, {11, "4"}, {15, "R5"}, {16, "7"}}) +
      Feature("diameter_dim_feature", 23,
              {{0, "1"}, {1, "3"}, {8, "1"}, {13, "2"}, {15, "6"}, {16, "8"}, {20, "D"}, {21, "9"}}) +
      "label_feature('1','3','0','2','2','1,2','3,4','1','0','0','0','note')\n"
      // A longer name ending in a known one reads as that one.
      "my_arc_feature('1','3','0','2','0','0','5','0','0','90')\n";
  EXPECT_EQ(Read(panel, text), "");
  ASSERT_EQ(panel.RecordLength(), 4);
  double x1, y1, x2, y2, r, offset, a1, a2;
  uint8_t arrow1, arrow2;
  std::string label;
  ASSERT_TRUE(panel.ReadDimR(0, x1, y1, x2, y2, r, offset, arrow1, label));
  // The radius is not a field of its own but the distance between the two points of the dimension,
  // (0, 0) and (3, 4), which is 5.
  EXPECT_EQ(r, 5);
  EXPECT_EQ(x1, 7);
  EXPECT_EQ(label, "R5");
  ASSERT_TRUE(panel.ReadDimPie(1, x1, y1, x2, y2, r, arrow1, arrow2, label));
  // The two points (0, 0) and (6, 8) span the diameter, 10, so the radius is 5 and the centre is
  // their midpoint (3, 4).
  EXPECT_EQ(r, 5);
  EXPECT_NEAR(x2, 3, 1e-12);
  EXPECT_NEAR(y2, 4, 1e-12);
  EXPECT_EQ(x1, 9);
  EXPECT_EQ(arrow2, 2);
  ASSERT_TRUE(panel.ReadTxArrow(2, x1, y1, x2, y2, arrow1, label));
  // The label's coordinates come as a list of x and a list of y, '1,2' and '3,4', which make the
  // points (1, 3) and (2, 4). The record holds them in reverse: the last point comes first.
  EXPECT_EQ(x1, 2);
  EXPECT_EQ(y1, 4);
  EXPECT_EQ(x2, 1);
  EXPECT_EQ(y2, 3);
  EXPECT_EQ(label, "note");
  double cx, cy;
  ASSERT_TRUE(panel.ReadArc(3, cx, cy, r, a1, a2));
  // The arc after the longer name is read like any arc_feature, with its end of 90 degrees turned
  // into π/2.
  EXPECT_NEAR(a2, kPi / 2, 1e-12);
}

TEST(SxfReader, TextBasePoints) {
  struct Row {
    const char* code;
    double x, y;
  };
  // The text is given at (10, 20) with a height of 2 and a width of 6, and the code says which
  // point of the text that is. Code 9 moves it by the full width and height, to (10 − 6, 20 − 2) =
  // (4, 18); code 2 moves it by half the width, to (7, 20). Codes 3, 4 and 6 leave the point as
  // given.
  for (const Row& row : {Row{"3", 10, 20}, Row{"4", 10, 20}, Row{"6", 10, 20}, Row{"9", 4, 18}, Row{"2", 7, 20}}) {
    SCOPED_TRACE(row.code);
    TestApplication();
    TCADPanel panel;
    EXPECT_EQ(Read(panel, Feature("text_string_feature", 12,
                                  {{0, "1"}, {2, "3"}, {3, "Hi"}, {4, "10"}, {5, "20"}, {6, "2"}, {7, "6"}, {11, row.code}})),
              "");
    double x, y, angle, height;
    std::string text;
    ASSERT_TRUE(panel.ReadText(0, x, y, angle, height, text));
    EXPECT_EQ(x, row.x);
    EXPECT_EQ(y, row.y);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(text, "Hi");
  }
}

TEST(SxfReader, FailuresNameTheFileOrTheLine) {
  TestApplication();
  TCADPanel panel;
  // The two lines differ only in field 6, where "ten" is no number.
  const std::string good = Feature("line_feature", 8, {{0, "1"}, {1, "3"}, {6, "10"}});
  const std::string bad = Feature("line_feature", 8, {{0, "1"}, {1, "3"}, {6, "ten"}});
  // The bad feature sits on the fourth line.
  EXPECT_EQ(Read(panel, "/*SXF\n" + good + "SXF*/\n" + bad), "SXF Syntax Error Line is : 3");
  // Reading stops with a message, but the good line before the bad one stays in the panel.
  EXPECT_EQ(panel.RecordLength(), 1);
  // The number in the message counts from 0, so a fault on the second line, after the empty one,
  // is reported as 1. The fault here is the field count: 5 where a line feature has 8.
  EXPECT_EQ(Read(panel, "\n" + Feature("line_feature", 5, {})), "SXF Syntax Error Line is : 1");
  // For a file that does not exist the message is the path as it was passed, directly followed by
  // the fixed words.
  const std::string missing = "/nowhere/plan.sxf";
  EXPECT_EQ(panel.ReadSXF(missing), missing + "Is Not Found...");
}

}  // namespace
