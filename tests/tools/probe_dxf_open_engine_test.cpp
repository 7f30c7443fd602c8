// File ▸ Open of a DXF takes the CAD engine's road: what the DWG-read item
// reads, with texts in UTF-8 from R2007 on, splines of any degree, and text
// codes read rather than shown.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "probe_import_samples.h"
#include "probe_runner.h"
#include "temp_folder.h"
#include "required_inputs.h"

namespace {

using probe_test::LinesStartingWith;
using probe_test::ProbeOutput;
using probe_test::Shell;
using namespace probe_import;

std::string Dxf(const std::vector<std::pair<int, std::string>>& groups) {
  std::string text;
  for (const auto& [code, value] : groups) text += std::to_string(code) + "\n" + value + "\n";
  return text;
}

ProbeOutput OpenFile(const std::string& file) { return probe_test::Probe("--open " + Shell(file) + " --dump --log"); }
ProbeOutput ReadWithDwgItem(const std::string& file) {
  return probe_test::ProbeScript("file " + file + "\naction DWGReadItem\n");
}

std::string Text1(const std::string& line) {
  const size_t from = line.find(" text1=\"") + 8;
  return line.substr(from, line.find("\" text2=") - from);
}

std::vector<std::string> EngineTexts(const std::string& out) {
  std::vector<std::string> texts;
  for (const std::string& line : LinesStartingWith(out, "element "))
    if (line.find(" type=32 ") != std::string::npos) texts.push_back(Text1(line));
  return texts;
}

// From AC1021 on a DXF is UTF-8 whatever its code page says; on both roads
// the text comes in whole, as the characters it holds.
TEST(ProbeDxfOpenEngine, TextsOfAnR2007DxfAreUtf8OnBothRoads) {
  TempFolder temp("jv_probe_utf8");
  const std::string japanese = "日本語の文字";
  for (const char* version : {"AC1021", "AC1027"}) {
    temp.Write("u.dxf", Dxf({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, version}, {9, "$DWGCODEPAGE"},
                             {3, "ANSI_1252"}, {0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"}, {0, "TEXT"}, {8, "0"},
                             {10, "0"}, {20, "0"}, {40, "2.5"}, {1, japanese}, {0, "ENDSEC"}, {0, "EOF"}}));
    for (bool menu : {false, true}) {
      SCOPED_TRACE(std::string(version) + (menu ? " DWG-read item" : " File open"));
      const ProbeOutput r = menu ? ReadWithDwgItem(temp.File("u.dxf")) : OpenFile(temp.File("u.dxf"));
      EXPECT_EQ(EngineTexts(r.out), std::vector<std::string>{japanese}) << r.out.substr(0, 3000);
      EXPECT_TRUE(LinesStartingWith(r.out, "message ").empty()) << r.out.substr(0, 3000);
    }
  }
}

// A degree-2 spline is a curve, not its chord; a TEXT's under- and overline
// marks leave it one text; an MTEXT symbol stays in its run and its codes
// are read: strike-through, the fixed space, a diagonal fraction, braces.
TEST(ProbeDxfOpenEngine, SplinesAndTextCodes) {
  TempFolder temp("jv_probe_kinds");
  temp.Write("k.dxf", Dxf({{0, "SECTION"}, {2, "ENTITIES"}, {0, "SPLINE"}, {8, "0"}, {70, "8"}, {71, "2"},
                           {72, "6"}, {73, "3"}, {40, "0"}, {40, "0"}, {40, "0"}, {40, "1"}, {40, "1"}, {40, "1"},
                           {10, "130"}, {20, "0"}, {10, "130"}, {20, "20"}, {10, "150"}, {20, "20"},
                           {0, "TEXT"}, {8, "0"}, {10, "0"}, {20, "50"}, {40, "2.5"},
                           {1, "%%c20 %%d %%p %%u und %%o"},
                           {0, "MTEXT"}, {8, "0"}, {10, "0"}, {20, "80"}, {40, "2.5"}, {71, "1"},
                           {1, "\\U+220545,6 a\\Kb\\k\\~c\\S5#8;\\{d\\}"}, {0, "ENDSEC"}, {0, "EOF"}}));
  const ProbeOutput r = OpenFile(temp.File("k.dxf"));
  // The quadratic's middle, (135, 15), lies 7 mm off the chord.
  bool middle = false;
  for (const std::string& line : LinesStartingWith(r.out, "element ")) {
    if (line.find(" type=1 ") == std::string::npos) continue;
    const auto g = Geom(line);
    for (int end : {0, 2})
      if (std::hypot(g[end] - 135, g[end + 1] - 15) < 1e-6) middle = true;
  }
  EXPECT_TRUE(middle) << r.out.substr(0, 3000);
  const std::vector<std::string> texts = EngineTexts(r.out);
  const std::vector<std::string> expected = {"φ20 ﾟ ±  und ", "φ45,6 a", "b", " c", "5/8", "{d}"};
  EXPECT_EQ(texts, expected) << r.out.substr(0, 3000);
  // Each MTEXT run starts right of the one before.
  std::vector<double> starts;
  for (const std::string& line : LinesStartingWith(r.out, "element "))
    if (line.find(" type=32 ") != std::string::npos && Geom(line)[1] > 60) starts.push_back(Geom(line)[0]);
  for (size_t i = 1; i < starts.size(); ++i) EXPECT_GT(starts[i], starts[i - 1] + 0.5) << i;
}

// The samples come in through File ▸ Open as through the DWG-read item,
// element for element: inserts turned and nested, every kind the engine
// reads, and one message naming the kinds it leaves out.
TEST(ProbeDxfOpenEngine, SamplesOpenAsTheDwgReadItemReadsThem) {
  const fs::path data = Samples();
  JV_REQUIRE_INPUT(!data.empty(), "shared test data");
  for (const char* file : {"dwg/acadsharp/sample_AC1015_ascii.dxf", "dwg/acadsharp/sample_AC1009_ascii.dxf",
                           "dwg/libredwg/r10/tmp_line.dxf"}) {
    SCOPED_TRACE(file);
    const std::string path = (data / file).string();
    const ProbeOutput opened = OpenFile(path);
    const ProbeOutput read = ReadWithDwgItem(path);
    const auto elements = LinesStartingWith(opened.out, "element ");
    EXPECT_FALSE(elements.empty());
    EXPECT_TRUE(elements == LinesStartingWith(read.out, "element "));
    EXPECT_EQ(LinesStartingWith(opened.out, "message "), LinesStartingWith(read.out, "message "));
    const auto window = LinesStartingWith(opened.out, "window ");
    ASSERT_EQ(window.size(), 1u);
    EXPECT_NE(window[0].find(path), std::string::npos) << window[0];  // in the history
  }
  // The block's line from (0,0) to (1,1), inserted at (6,1) at half size
  // and turned by 30 degrees: 75 degrees, 0.707 long.
  const ProbeOutput turned = OpenFile((data / "dwg/libredwg/r10/tmp_line.dxf").string());
  const auto lines = LinesStartingWith(turned.out, "element ");
  ASSERT_EQ(lines.size(), 1u);
  const auto g = Geom(lines[0]);
  EXPECT_NEAR(g[0], 6, 1e-6);
  EXPECT_NEAR(g[1], 1, 1e-6);
  EXPECT_NEAR(std::atan2(g[3] - g[1], g[2] - g[0]) * 180 / std::numbers::pi, 75, 0.01) << lines[0];
  EXPECT_NEAR(std::hypot(g[3] - g[1], g[2] - g[0]), std::sqrt(0.5), 1e-5) << lines[0];
}

// A spline leader of a DWG runs through its middle vertex.
TEST(ProbeDxfOpenEngine, SplineLeaderPassesThroughItsVertices) {
  const fs::path data = Samples();
  JV_REQUIRE_INPUT(!data.empty(), "shared test data");
  const ProbeOutput r = probe_test::Probe("--open " + Shell((data / "dwg/libredwg/2000/Leader.dwg").string()) +
                                          " --dump");
  bool through = false;
  for (const std::string& line : LinesStartingWith(r.out, "element ")) {
    if (line.find(" type=1 ") == std::string::npos) continue;
    const auto g = Geom(line);
    for (int end : {0, 2})
      if (std::hypot(g[end] - 12.43818642667787, g[end + 1] - 12.75399576363243) < 1e-5) through = true;
  }
  EXPECT_TRUE(through) << r.out.substr(0, 3000);
}

}  // namespace
