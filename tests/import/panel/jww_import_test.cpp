// JWW records into panel records: the arc and ellipse angles, the colour,
// style and layer maps, the order of the runs, and the whole road from a
// file through the panel's reader.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "import/panel/cad_panel.h"
#include "import/panel/jww_import.h"
#include "import/panel/jww_records.h"
#include "qt_test_application.h"
#include "tests/import/panel/jww_bytes.h"
#include "tests/import/panel/jww_records_build.h"
#include "tests/import/panel/mangled_samples.h"
#include "tests/temp_folder.h"
#include "tests/pi.h"
#include "required_inputs.h"

namespace {

// Allowed difference for values that come out of arithmetic, such as an angle times pi or 10 *
// 0.999. Values expected to arrive unchanged, such as the radius 10, are compared exactly instead.
constexpr double kTol = 1e-12;

// Every arc here has its centre at (1, 2) and radius 10. The arc argument is a signed sweep added
// to start, not an end angle: start 0.5 and arc 1 end at 1.5. Tilt and flatness are set afterwards
// because the shared builder takes neither.
CDataEnko Enko(double start, double arc, double tilt, double flatness, uint32_t full) {
  CDataEnko e = jwwrec::Arc(1, 2, 10, start, arc, full != 0);
  e.TiltAngle = tilt;
  e.Flatness = flatness;
  return e;
}

// gtest's ASSERT macros need a function returning void, so a failed header read is recorded with
// EXPECT and the function still returns. Starting kind at -1 keeps it from being read
// uninitialised.
int KindOf(const TPanelStore& s, int i) {
  int kind = -1, style = 0, width = 0, color = 0;
  std::string layer;
  EXPECT_TRUE(s.ReadHeader(i, kind, style, width, color, layer));
  return kind;
}

// Angles are in radians. The clockwise row sweeps from 0 to -pi/2, and its ends are swapped so
// that a1 = -pi/2 and a2 = 0. The tilted row starts at pi/4 + pi/4 = pi/2 and ends a sweep of pi/2
// later, at pi.
TEST(JwwImport, ArcsTurnByTheTiltAndRunFromTheSmallerAngle) {
  struct Row {
    const char* name;
    double start, arc, tilt, a1, a2;
  } rows[] = {
      {"clockwise_arc", 0, -kPi / 2, 0, -kPi / 2, 0},
      {"tilted_arc", kPi / 4, kPi / 2, kPi / 4, kPi / 2, kPi},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    TJwwDrawing d;
    d.JWWEnko.push_back(Enko(r.start, r.arc, r.tilt, 1.0, 0));
    TPanelStore s;
    ImportJww(s, d);
    // Stops the test here if the count is wrong, since the reads below take record 0 for granted.
    ASSERT_EQ(s.RecordLength(), 1);
    ASSERT_EQ(KindOf(s, 0), static_cast<int>(TEntitie::etArc));
    double cx, cy, radius, a1, a2;
    ASSERT_TRUE(s.ReadArc(0, cx, cy, radius, a1, a2));
    EXPECT_EQ(radius, 10);
    EXPECT_NEAR(a1, r.a1, kTol);
    EXPECT_NEAR(a2, r.a2, kTol);
  }
}

TEST(JwwImport, FlatnessDecidesBetweenCircleAndEllipse) {
  TJwwDrawing d;
  d.JWWEnko.push_back(Enko(1, 2, 0, 1.0, 1));                // whole circle whatever its angles
  d.JWWEnko.push_back(Enko(0.5, 1, kPi / 6, 0.5, 0));        // elliptic arc, angles not turned
  d.JWWEnko.push_back(Enko(0.25, -0.5, 0, 0.999, 1));        // flag set, still an arc of its angles
  TPanelStore s;
  ImportJww(s, d);
  ASSERT_EQ(s.RecordLength(), 3);
  EXPECT_EQ(KindOf(s, 0), static_cast<int>(TEntitie::etCircle));
  double cx, cy, rot, rx, ry, a1, a2;
  ASSERT_EQ(KindOf(s, 1), static_cast<int>(TEntitie::etElps));
  // The tilt becomes the ellipse's own rotation, so a1 and a2 stay relative to the long axis: 0.5
  // and 0.5 + 1 = 1.5. On a circular arc the tilt is added to both angles instead.
  ASSERT_TRUE(s.ReadElps(1, cx, cy, rot, rx, ry, a1, a2));
  EXPECT_EQ(rx, 10);
  EXPECT_EQ(ry, 5);
  EXPECT_NEAR(rot, kPi / 6, kTol);
  EXPECT_EQ(a1, 0.5);
  EXPECT_EQ(a2, 1.5);
  ASSERT_EQ(KindOf(s, 2), static_cast<int>(TEntitie::etElps));
  ASSERT_TRUE(s.ReadElps(2, cx, cy, rot, rx, ry, a1, a2));
  // The short radius is radius times flatness, 10 * 0.999 = 9.99, so even a slight flattening
  // gives an ellipse. The sweep of -0.5 from 0.25 ends at -0.25, which is the smaller angle and so
  // comes first.
  EXPECT_NEAR(ry, 9.99, kTol);
  EXPECT_EQ(a1, -0.25);
  EXPECT_EQ(a2, 0.25);
}

TEST(JwwImport, ColoursAndStylesMapToThePanels) {
  // pen value -> panel colour, panel style
  const int colours[][2] = {{0, 0}, {1, 7}, {2, 0}, {3, 2}, {4, 5}, {5, 4}, {6, 3}, {7, 12}, {8, 11}, {9, 0}};
  // Several pens share a panel colour, so the pen streamed after the check is what tells a failing
  // row from the others.
  for (const auto& [pen, panel] : colours) EXPECT_EQ(PanelColorOfJww(pen), panel) << pen;
  const int styles[][2] = {{0, 0}, {1, 0}, {2, 2}, {3, 1}, {4, 1}, {5, 3}, {6, 3}, {7, 4}, {8, 4}, {9, 2}, {10, 0}};
  for (const auto& [pen, panel] : styles) EXPECT_EQ(PanelStyleOfJww(pen), panel) << pen;
}

// Each kind has its own list in the drawing, so the order of pushing below does not matter. The
// records come out as line, point, text, solid, then the dimension's line and text.
TEST(JwwImport, RunsComeByKindWithMappedHeadsAndOneLayerPerNumber) {
  TJwwDrawing d;
  CDataMoji text;
  text.StartX = 4;
  text.StartY = 5;
  // Text angles are in degrees, unlike those of arcs; this one must arrive as pi/2.
  text.Angle = 90;
  // The two sizes differ so that the height check below shows that SizeX is the one taken.
  text.SizeX = 3.5;
  text.SizeY = 9;
  text.Text = "A1";
  text.Layer = 3;
  text.LayerGroup = 5;
  d.JWWMoji.push_back(text);
  CDataTen point;
  point.X = 7;
  point.PenStyle = 100;
  point.Flag = 1;
  d.JWWTen.push_back(point);
  CDataSen line;
  line.EndX = 10;
  line.PenColor = 3;
  line.PenStyle = 5;
  line.Layer = 3;
  d.JWWSen.push_back(line);
  CDataSolid solid;
  solid.Corners = {0, 0, 1, 0, 0, 1, 1, 1};
  d.JWWSolid.push_back(solid);
  CDataSunpou dimension;
  dimension.Line.EndX = 20;
  dimension.Text.Text = "20";
  d.JWWSunpou.push_back(dimension);
  CDataBlock reference;  // of a definition the file lacks
  d.JWWBlock.push_back(reference);
  TPanelStore s;
  ImportJww(s, d);
  // Six records from six objects: the dimension gives two and the reference none.
  ASSERT_EQ(s.RecordLength(), 6);
  int kind, style, width, color;
  std::string layer;
  ASSERT_TRUE(s.ReadHeader(0, kind, style, width, color, layer));
  EXPECT_EQ(kind, static_cast<int>(TEntitie::etLine));
  // Pen style 5 and pen colour 3 arrive through the maps as 3 and 2.
  EXPECT_EQ(style, 3);
  EXPECT_EQ(width, 1);
  EXPECT_EQ(color, 2);
  EXPECT_EQ(layer, "3");
  EXPECT_EQ(KindOf(s, 1), static_cast<int>(TEntitie::etPoint));
  ASSERT_TRUE(s.ReadHeader(2, kind, style, width, color, layer));
  EXPECT_EQ(kind, static_cast<int>(TEntitie::etText));
  EXPECT_EQ(layer, "3");  // group 5 meets group 0
  double x, y, angle, height;
  std::string t;
  ASSERT_TRUE(s.ReadText(2, x, y, angle, height, t));
  EXPECT_NEAR(angle, kPi / 2, kTol);
  EXPECT_EQ(height, 3.5);
  EXPECT_EQ(t, "A1");
  // then the solids, then the dimensions' parts
  EXPECT_EQ(KindOf(s, 3), static_cast<int>(TEntitie::etSolid));
  EXPECT_EQ(KindOf(s, 4), static_cast<int>(TEntitie::etLine));
  EXPECT_EQ(KindOf(s, 5), static_cast<int>(TEntitie::etText));
  EXPECT_EQ(s.GetLayerList().size(), 2u);  // "3" and the others' "0"
  EXPECT_EQ(s.LeftOut, (std::map<std::string, int>{{"BLOCK", 1}}));
}

// The whole road: a file on disk through the panel's reader, twice.
TEST(JwwImport, PanelReadsAFileAndAppendsASecondRead) {
  TestApplication();
  TempFolder folder;
  const auto file = folder.path() / "plan.jww";
  jwwtest::Bytes b = jwwtest::Header(600);
  // One object: a line from (0, 0) to (5, 0) with style 2, colour 1 and layer 4.
  b.u16(1).newClass("CDataSen").head(600, 2, 1, 4, 0).f64(0).f64(0).f64(5).f64(0);
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // the panel opens it.
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(b.b.data()), b.b.size());
  TCADPanel panel;
  std::string error;
  ASSERT_TRUE(panel.ReadJWW(file.string(), error)) << error;
  ASSERT_TRUE(panel.ReadJWW(file.string(), error)) << error;
  ASSERT_EQ(panel.RecordLength(), 2);
  int kind, style, width, color;
  std::string layer;
  // Record 1 comes from the second read, so its header shows that appended records are mapped like
  // the first.
  ASSERT_TRUE(panel.ReadHeader(1, kind, style, width, color, layer));
  EXPECT_EQ(style, 2);
  EXPECT_EQ(color, 7);
  EXPECT_EQ(layer, "4");

  // Not JWW or missing: nothing is added; cut inside its only record: an
  // error, and nothing.
  const auto other = folder.path() / "other.jww";
  std::ofstream(other, std::ios::binary) << "not a drawing at all";
  const auto cut = folder.path() / "cut.jww";
  // The three bytes dropped belong to the line's last coordinate.
  std::ofstream(cut, std::ios::binary).write(reinterpret_cast<const char*>(b.b.data()), b.b.size() - 3);
  // A false return has two meanings, told apart by the error text: empty for a file that is not
  // JWW, filled for a damaged one.
  EXPECT_FALSE(panel.ReadJWW(other.string(), error));
  EXPECT_TRUE(error.empty());
  EXPECT_FALSE(panel.ReadJWW((folder.path() / "none.jww").string(), error));
  EXPECT_FALSE(panel.ReadJWW(cut.string(), error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(panel.RecordLength(), 2);
  // A second line announced but cut: the first is added, with an error.
  b = jwwtest::Header(600);
  b.u16(2).newClass("CDataSen").head(600, 2, 1, 4, 0).f64(0).f64(0).f64(5).f64(0);
  // 0x8001 refers back to class index 1, the CDataSen above. Only one of the line's four
  // coordinates follows.
  b.u16(0x8001).head(600, 2, 1, 4, 0).f64(1);
  std::ofstream(cut, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(b.b.data()), b.b.size());
  EXPECT_FALSE(panel.ReadJWW(cut.string(), error));
  EXPECT_FALSE(error.empty());
  // The count grows from 2 to 3 although the read returned false, so a caller cannot take false to
  // mean an unchanged panel.
  EXPECT_EQ(panel.RecordLength(), 3);
}

// Real drawings cut at random lengths and with random bytes changed: each
// read either succeeds, is refused having added nothing, or fails with an
// error and what came before the damage.
TEST(JwwImport, CutAndFlippedSamplesReadOrSaySo) {
  TestApplication();
  const char* data = std::getenv("JORVAK_TESTDATA");
  JV_REQUIRE_INPUT(data && std::filesystem::is_directory(data), "shared test data");
  TempFolder folder;
  const auto mangled = folder.path() / "mangled.jww";
  // One generator with a fixed seed serves both files in turn, so changing the list or the number
  // of rounds changes what later rounds draw.
  std::mt19937 random(35);
  for (const char* rel : {"jww/ezjww/Test2.jww", "jww/ezjww/block_regressions/non_block.jww"}) {
    const auto source = std::filesystem::path(data) / rel;
    ASSERT_TRUE(std::filesystem::exists(source)) << source;
    const std::string whole = paneltest::WholeFile(source);
    TCADPanel wholePanel;
    std::string wholeError;
    // The undamaged file must read first, because its record count sets the limit for the damaged
    // copies.
    ASSERT_TRUE(wholePanel.ReadJWW(source.string(), wholeError)) << wholeError;
    for (int round = 0; round < paneltest::kMangledRounds; ++round) {
      const std::string bytes = paneltest::Mangled(whole, round, random);
      std::ofstream(mangled, std::ios::binary | std::ios::trunc) << bytes;
      // A fresh panel each round, since reads append and the counts below must belong to this read
      // alone.
      TCADPanel panel;
      std::string error;
      const bool read = panel.ReadJWW(mangled.string(), error);
      SCOPED_TRACE(std::string(rel) + " round " + std::to_string(round));
      if (read) {
        EXPECT_TRUE(error.empty());
      } else if (error.empty()) {
        EXPECT_EQ(panel.RecordLength(), 0) << "refused as no JWW file, but added to";
      } else {
        EXPECT_LE(panel.RecordLength(), wholePanel.RecordLength() + 64) << "far more than the whole file";
      }
    }
  }
}

}  // namespace
