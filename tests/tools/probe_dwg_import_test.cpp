// DWG drawings of other programs opened by the probe: what the CAD engine's
// walk keeps of each, and what a refused file shows and keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/files/drawing_file.h"
#include "core/model/element_constructors.h"
#include "core/model/pages_layers.h"
#include "probe_dwg_oracle.h"
#include "probe_import_samples.h"
#include "probe_runner.h"
#include "temp_folder.h"

namespace {

using probe_test::LinesStartingWith;
using probe_test::Probe;
using probe_test::ProbeOutput;
using probe_test::Shell;
using namespace probe_import;

// Lines, arcs, circles and texts the walk keeps, against the READMEs'
// independent counts: ellipses, hatches, points and the kinds the readers
// drop give nothing; polylines give a line per chord and splines a line per
// sample of their curve.
const SampleRow kDwgSamples[] = {
    {"dwg/libredwg/2000/Line.dwg", {.lines = 1}},
    {"dwg/libredwg/2004/Line.dwg", {.lines = 1}},
    {"dwg/libredwg/2000/circle.dwg", {.circles = 1}},
    {"dwg/libredwg/2004/circle.dwg", {.circles = 1}},
    {"dwg/libredwg/2000/Arc.dwg", {.arcs = 1}},
    {"dwg/libredwg/2004/Arc.dwg", {.arcs = 1}},
    {"dwg/libredwg/2000/Ellipse.dwg", {}},
    {"dwg/libredwg/2004/Ellipse.dwg", {}},
    {"dwg/libredwg/2000/Point.dwg", {}},
    {"dwg/libredwg/sample_2000.dwg", {.lines = 7, .circles = 1, .texts = 1}},
};
INSTANTIATE_TEST_SUITE_P(Dwg, OpenedSample, testing::ValuesIn(kDwgSamples), [](const auto& i) {
  std::string name = fs::path(i.param.file).replace_extension().string().substr(4);
  std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
  return name;
});

// The numbers of a dump line's "geom=" field.
std::vector<double> Geom(const std::string& line) {
  std::vector<double> v;
  std::istringstream in(line.substr(line.find(" geom=") + 6));
  for (double x; in >> x;) {
    v.push_back(x);
    if (in.peek() != ',') break;
    in.get();
  }
  return v;
}

std::vector<std::string> OfType(const std::string& out, int type) {
  std::vector<std::string> lines;
  for (const std::string& line : LinesStartingWith(out, "element "))
    if (line.find(" type=" + std::to_string(type) + " ") != std::string::npos) lines.push_back(line);
  return lines;
}

ProbeOutput Opened(const fs::path& file) { return Probe("--open " + Shell(file.string()) + " --dump --log"); }

TEST(ProbeDwgImport, OneKindDrawingsMatchTheirPropertyDumps) {
  const fs::path data = Samples();
  if (data.empty()) GTEST_SKIP() << "shared test data absent";
  for (const char* version : {"2000", "2004"}) {
    SCOPED_TRACE(version);
    const fs::path folder = data / "dwg/libredwg" / version;
    const auto lines = LineEnds(Opened(folder / "Line.dwg").out);
    ASSERT_EQ(lines.size(), 1u);
    const double want[4] = {21.6078, 2.81192, 11.0307, 16.6375};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(lines[0][i], want[i], 1e-4) << i;

    const auto circles = OfType(Opened(folder / "circle.dwg").out, 2);
    ASSERT_EQ(circles.size(), 1u);
    const auto c = Geom(circles[0]);
    EXPECT_NEAR(c[0], 23.4493, 1e-4);
    EXPECT_NEAR(c[1], -1.09239, 1e-5);
    EXPECT_NEAR(c[2], 13.5304, 1e-4);

    const auto arcs = OfType(Opened(folder / "Arc.dwg").out, 3);
    ASSERT_EQ(arcs.size(), 1u);
    const auto a = Geom(arcs[0]);
    EXPECT_NEAR(a[0], -18.1933, 1e-4);
    EXPECT_NEAR(a[1], 6.68652, 1e-5);
    EXPECT_NEAR(a[2], 8.2931, 1e-4);
    EXPECT_NEAR(std::remainder(a[3] - 2.00242, 2 * std::numbers::pi), 0, 1e-5);
    EXPECT_NEAR(a[4] - a[3], 5.79953, 1e-5);

    const auto chain = LineEnds(Opened(folder / "Polyline.dwg").out);
    ASSERT_GE(chain.size(), 2u);
    EXPECT_NEAR(chain[0][0], 9.00535, 1e-5);
    EXPECT_NEAR(chain[0][1], 12.2913, 1e-4);
    EXPECT_NEAR(chain[0][2], 17.1819, 1e-4);
    EXPECT_NEAR(chain[1][2], 20.7826, 1e-4);
    EXPECT_NEAR(chain[1][3], 8.24476, 1e-5);

    const auto spline = LineEnds(Opened(folder / "Spline.dwg").out);
    ASSERT_GE(spline.size(), 2u);
    EXPECT_NEAR(spline[0][0], 28.059, 1e-3);
    EXPECT_NEAR(spline[0][1], 8.80677, 1e-5);
    for (size_t k = 1; k < spline.size(); ++k) {
      EXPECT_NEAR(spline[k][0], spline[k - 1][2], 1e-9) << k;
      EXPECT_NEAR(spline[k][1], spline[k - 1][3], 1e-9) << k;
    }
  }
}

TEST(ProbeDwgImport, SampleDrawingGivesItsCircleLinesAndText) {
  const fs::path data = Samples();
  if (data.empty()) GTEST_SKIP() << "shared test data absent";
  const ProbeOutput r = Opened(data / "dwg/libredwg/sample_2000.dwg");
  const auto circles = OfType(r.out, 2);
  ASSERT_EQ(circles.size(), 1u) << r.out;
  const auto c = Geom(circles[0]);
  EXPECT_NEAR(c[0], 199.6812627452187, 1e-6);
  EXPECT_NEAR(c[1], 24.69575912391304, 1e-6);
  EXPECT_NEAR(c[2], 20, 1e-6);
  const auto texts = OfType(r.out, 32);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NE(texts[0].find("text1=\"Jen teksto simpla, cxu ne?\""), std::string::npos) << texts[0];
  // The DXF's three lines, unshifted; the one of colour number 3 (green)
  // gets colour index 2.
  const struct {
    double ends[4];
    int color;  // -1: by layer, not checked
  } lines[] = {{{99.6812627452187, 94.69575912391304, 199.6812627452187, 94.69575912391304}, 2},
               {{199.6812627452187, 194.695759123913, 199.6812627452187, 94.69575912391304}, -1},
               {{99.6812627452187, 94.69575912391304, 199.6812627452187, 194.695759123913}, -1}};
  const auto all = OfType(r.out, 1);
  for (const auto& want : lines) {
    const auto at = std::find_if(all.begin(), all.end(), [&](const std::string& e) {
      const auto g = Geom(e);
      for (int i = 0; i < 4; ++i) {
        if (std::abs(g[i] - want.ends[i]) > 1e-6) return false;
      }
      return true;
    });
    ASSERT_NE(at, all.end()) << want.ends[0] << "," << want.ends[1];
    if (want.color >= 0) {
      EXPECT_NE(at->find(" color=" + std::to_string(want.color) + " "), std::string::npos) << *at;
    }
  }
}

TEST(ProbeDwgImport, InsertedBlockLineOfAnR10Drawing) {
  const fs::path data = Samples();
  if (data.empty()) GTEST_SKIP() << "shared test data absent";
  const auto lines = LineEnds(Opened(data / "dwg/libredwg/r10/tmp_line.dwg").out);
  ASSERT_EQ(lines.size(), 1u);
  const double want[4] = {6, 1, 6.183013, 1.683013};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(lines[0][i], want[i], 1e-6) << i;
}

// The scripted drawings of every version: each element the script made,
// found by its type and geometry (fields as the dump writes them).
TEST(ProbeDwgImport, ScriptedEntitiesOfEveryVersion) {
  const fs::path data = Samples();
  if (data.empty()) GTEST_SKIP() << "shared test data absent";
  const std::vector<std::string> common = {
      " type=1 .* geom=2.000000,3.000000,3.000000,4.000000 ",
      " type=2 .* geom=3.000000,1.000000,1.000000,0.000000,6.283185 ",
      " type=3 .* geom=5.000000,5.000000,1.000000,4.712389,6.283185 ",
      " type=1 .* geom=7.000000,1.000000,8.000000,2.000000 ",
      " type=1 .* geom=8.000000,2.000000,8.000000,4.000000 ",
      " type=1 .* geom=8.000000,4.000000,7.000000,3.000000 ",
      " type=1 .* geom=7.000000,3.000000,7.000000,1.000000 ",
      " type=1 .* geom=6.000000,1.000000,6.183013,1.683013 ",
      " type=1 .* geom=5.000000,7.000000,6.000000,8.000000 ",
      " type=1 .* geom=6.000000,8.000000,7.000000,7.000000 ",
      " type=32 .* geom=1.000000,4.000000,0.000000,[0-9.]+ .*text1=\"FOO\"",
      " type=32 .* geom=9.000000,5.000000,1.047198,[0-9.]+ .*text1=\"ATTR1\"",
  };
  const std::vector<std::string> face = {
      " type=1 .* geom=0.000000,7.000000,4.000000,8.000000 ",
      " type=1 .* geom=4.000000,8.000000,3.000000,9.000000 ",
      " type=1 .* geom=3.000000,9.000000,2.000000,8.000000 ",
      " type=1 .* geom=2.000000,8.000000,0.000000,7.000000 ",
  };
  const struct {
    const char* file;
    bool hasFace;
    const char* attribute;  // its position: the 2000 file's DXF has it elsewhere
  } rows[] = {{"r2.6/entities.dwg", true, "2.000000,2.000000"},    {"r9/entities.dwg", true, "2.000000,2.000000"},
              {"r10/entities.dwg", true, "2.000000,2.000000"},     {"r11/entities-2d.dwg", false, "2.000000,2.000000"},
              {"r11/entities-3d.dwg", true, "2.000000,2.000000"},  {"2000/entities-2d.dwg", false, "3.000000,1.000000"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.file);
    const ProbeOutput r = Opened(data / "dwg/libredwg" / row.file);
    EXPECT_TRUE(LinesStartingWith(r.out, "message").empty());
    const auto elements = LinesStartingWith(r.out, "element ");
    std::vector<std::string> wanted = common;
    if (row.hasFace) wanted.insert(wanted.end(), face.begin(), face.end());
    wanted.push_back(std::string(" type=32 .* geom=") + row.attribute + ",1.570796,0.100000 .*text1=\"4\"");
    for (const std::string& pattern : wanted) {
      const std::regex re(pattern);
      EXPECT_TRUE(std::any_of(elements.begin(), elements.end(), [&](const std::string& e) { return std::regex_search(e, re); }))
          << pattern;
    }
  }
}

// The ACadSharp drawing against the oracle's elements from its DXF
// (probe_dwg_oracle.h). Lines are compared as segments, either way round:
// the image frame comes in corner order, the DXF's in outline order.
// Differences, each with its reason:
// - the leader: the DXF lists the hook line's end (737.89875, 14.071812)
//   as a vertex, the DWG does not store it, so its last two oracle lines
//   are one line (729.268117, 48.538786)-(740.39875, 14.071812) here;
// - lines the oracle does not make: the two splines' sample chains (24
//   lines each), the edges of the two 3-D solids' and the region's ACIS
//   bodies, and the leader's arrowhead: 94 lines in all;
// - dimension texts are multi-line texts whose children split the value:
//   a stacked fraction "1/4" ("1#4" in AC1018) gives "1", "4" ("1#4") and
//   the inch sign apart, "\U+00B0" the child ° (Shift-JIS 81 8B in the
//   drawing), "\U+2205" the child φ.
std::string Segment(const std::array<double, 4>& l) {
  char a[64], b[64];
  std::snprintf(a, sizeof a, "%.6f,%.6f", l[0] + 0.0, l[1] + 0.0);
  std::snprintf(b, sizeof b, "%.6f,%.6f", l[2] + 0.0, l[3] + 0.0);
  return std::string(a) < b ? std::string(a) + " " + b : std::string(b) + " " + a;
}

std::map<std::string, int> Words(const std::vector<std::string>& texts) {
  std::map<std::string, int> words;
  for (const std::string& t : texts) {
    std::istringstream in(t);
    for (std::string w; in >> w;) ++words[w];
  }
  return words;
}

TEST(ProbeDwgImport, AcadSharpDrawingsMatchTheOracle) {
  const fs::path data = Samples();
  if (data.empty()) GTEST_SKIP() << "shared test data absent";
  const struct {
    const char* file;
    const char* fraction;  // the stacked fraction as the DXF writes it
    std::vector<std::string> fractionWords;  // and as the children give it
  } rows[] = {{"sample_AC1015.dwg", "4'-01/4\"", {"4'-0", "1", "4", "\\\""}},
              {"sample_AC1018.dwg", "4'-01#4\"", {"4'-0", "1#4", "\\\""}}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.file);
    const ProbeOutput r = Opened(data / "dwg/acadsharp" / row.file);
    EXPECT_TRUE(LinesStartingWith(r.out, "message").empty());

    std::map<std::string, int> got;
    for (const auto& l : LineEnds(r.out)) ++got[Segment(l)];
    std::map<std::string, int> want;
    for (const auto& l : kOracleLines) ++want[Segment(l)];
    --want[Segment({729.268117, 48.538786, 737.89875, 14.071812})];
    --want[Segment({737.89875, 14.071812, 740.39875, 14.071812})];
    ++want[Segment({729.268117, 48.538786, 740.39875, 14.071812})];
    int extra = 0;
    for (const auto& [segment, n] : want) {
      EXPECT_GE(got[segment], n) << "missing line " << segment;
    }
    for (const auto& [segment, n] : got) extra += n - std::max(0, want[segment]);
    EXPECT_EQ(extra, 94);

    const auto circles = OfType(r.out, 2);
    ASSERT_EQ(circles.size(), std::size(kOracleCircles));
    for (const auto& c : kOracleCircles) {
      EXPECT_TRUE(std::any_of(circles.begin(), circles.end(), [&](const std::string& e) {
        const auto g = Geom(e);
        return std::abs(g[0] - c[0]) < 2e-6 && std::abs(g[1] - c[1]) < 2e-6 && std::abs(g[2] - c[2]) < 2e-6;
      })) << c[0] << "," << c[1];
    }
    const auto arcs = OfType(r.out, 3);
    ASSERT_EQ(arcs.size(), std::size(kOracleArcs));
    for (const auto& a : kOracleArcs) {
      EXPECT_TRUE(std::any_of(arcs.begin(), arcs.end(), [&](const std::string& e) {
        const auto g = Geom(e);
        const auto same = [](double x, double y) { return std::abs(std::remainder(x - y, 2 * std::numbers::pi)) < 2e-6; };
        return std::abs(g[0] - a[0]) < 2e-6 && std::abs(g[1] - a[1]) < 2e-6 && std::abs(g[2] - a[2]) < 2e-6 &&
               same(g[3], a[3]) && same(g[4], a[4]);
      })) << a[0] << "," << a[1];
    }

    std::vector<std::string> oracle;
    for (std::string_view t : kOracleTexts) oracle.emplace_back(t == "4'-01/4\"" ? std::string_view(row.fraction) : t);
    std::map<std::string, int> wantWords = Words(oracle);
    wantWords["4'-01/4\""] = 0, wantWords[row.fraction] = 0;
    for (const std::string& w : row.fractionWords) ++wantWords[w];
    wantWords["94\\U+00B0"] = 0, wantWords["94"] += 2, wantWords["°"] += 2;
    wantWords["\\U+220545,6"] = 0, wantWords["φ"] += 1, wantWords["45,6"] += 1;
    std::erase_if(wantWords, [](const auto& w) { return w.second == 0; });
    std::vector<std::string> texts;
    const std::regex value(" text1=\"((?:[^\"\\\\]|\\\\.)*)\"");
    for (const std::string& e : OfType(r.out, 32)) {
      std::smatch m;
      if (std::regex_search(e, m, value)) texts.push_back(m[1]);
    }
    EXPECT_EQ(Words(texts), wantWords);
  }
}

// Drawings of many kinds: each imports without a word and gives elements;
// the two hatches of HatchG give nothing, its two polylines their chords.
TEST(ProbeDwgImport, LargerDrawingsImportWithoutError) {
  const fs::path data = Samples();
  if (data.empty()) GTEST_SKIP() << "shared test data absent";
  for (const char* file : {"acadsharp/sample_AC1014.dwg", "acadsharp/sample_AC1015.dwg", "acadsharp/sample_AC1018.dwg",
                           "libredwg/example_r13.dwg", "libredwg/example_r14.dwg", "libredwg/2000/TS1.dwg",
                           "libredwg/2000/Leader.dwg", "libredwg/2004/Surface.dwg", "libredwg/r2.6/dim.dwg",
                           "libredwg/2004/HatchG.dwg"}) {
    SCOPED_TRACE(file);
    const ProbeOutput r = Opened(data / "dwg" / file);
    ASSERT_EQ(r.status, 0);
    EXPECT_TRUE(LinesStartingWith(r.out, "message").empty()) << r.out.substr(0, 2000);
    const Kinds k = KindsOf(r.out);
    EXPECT_GT(k.lines, 0u) << k;
  }
}

// HatchG: a closed polyline of 53 vertices and a closed rectangle give 57
// lines, each chain ending where it began; its two hatches give nothing.
TEST(ProbeDwgImport, HatchDrawingGivesOnlyItsPolylines) {
  const fs::path data = Samples();
  if (data.empty()) GTEST_SKIP() << "shared test data absent";
  const ProbeOutput r = Opened(data / "dwg/libredwg/2004/HatchG.dwg");
  EXPECT_EQ(KindsOf(r.out), (Kinds{.lines = 57}));
  const auto lines = LineEnds(r.out);
  ASSERT_EQ(lines.size(), 57u);
  for (const auto& [first, last] : {std::pair<size_t, size_t>{0, 52}, {53, 56}}) {
    EXPECT_NEAR(lines[last][2], lines[first][0], 1e-9);
    EXPECT_NEAR(lines[last][3], lines[first][1], 1e-9);
  }
}

// A refused file says why, and the drawing opened before stays as it was.
TEST(ProbeDwgImport, RefusedFilesKeepTheOpenDrawing) {
  const fs::path data = Samples();
  if (data.empty()) GTEST_SKIP() << "shared test data absent";
  TempFolder temp("jv_probe_dwg");
  std::string line = temp.Read((data / "dwg/libredwg/2004/Line.dwg").string());
  line[0x18] = 1;
  temp.Write("locked.dwg", line);
  ExpectRefusedKeepTheOpenDrawing(temp, {
      {(data / "dwg/libredwg/r1.4/entities.dwg").string(), "Unsupported old DWG version ID: \\\"AC1.40\\\""},  // quotes escaped by the dump
      {(data / "dwg/libredwg/r2.10/entities.dwg").string(), "Unsupported old DWG version ID"},
      {(data / "dwg/libredwg/example_2007.dwg").string(), "Unsupported"},
      {(data / "dwg/libredwg/2018/Line.dwg").string(), "Unsupported"},
      {temp.File("locked.dwg"), "Encrypted by password"},
  });
}

}  // namespace
