// DWG drawings of other programs opened by the probe: what the CAD engine's
// walk keeps of each, and what a refused file shows and keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <numbers>
#include <regex>
#include <set>
#include <sstream>
#include <span>
#include <string>
#include <vector>

#include "core/files/drawing_file.h"
#include "core/model/element_constructors.h"
#include "core/model/pages_layers.h"
#include "import/dwg/readers/dwg_bits.h"
#include "probe_dwg_oracle.h"
#include "platform/text/read_text_ids.h"
#include "platform/ui/named_files_boxes.h"
#include "probe_import_samples.h"
#include "probe_open_drawing.h"
#include "probe_runner.h"
#include "temp_folder.h"
#include "required_inputs.h"

namespace {

using probe_test::LinesStartingWith;
using probe_test::Probe;
using probe_test::ProbeOutput;
using probe_test::Shell;
using namespace probe_import;

// Lines, arcs, circles, ellipses, points and texts the walk keeps, against
// the READMEs' independent counts; splines give a line per sample of their
// curve.
const SampleRow kDwgSamples[] = {
    {"dwg/libredwg/2000/Line.dwg", {.lines = 1}},
    {"dwg/libredwg/2004/Line.dwg", {.lines = 1}},
    {"dwg/libredwg/2000/circle.dwg", {.circles = 1}},
    {"dwg/libredwg/2004/circle.dwg", {.circles = 1}},
    {"dwg/libredwg/2000/Arc.dwg", {.arcs = 1}},
    {"dwg/libredwg/2004/Arc.dwg", {.arcs = 1}},
    {"dwg/libredwg/2000/Ellipse.dwg", {.ellipses = 1}},
    {"dwg/libredwg/2004/Ellipse.dwg", {.ellipses = 1}},
    {"dwg/libredwg/2000/Point.dwg", {.points = 1}},
    {"dwg/libredwg/sample_2000.dwg", {.lines = 7, .circles = 1, .texts = 1}},
};
INSTANTIATE_TEST_SUITE_P(Dwg, OpenedSample, testing::ValuesIn(kDwgSamples), [](const auto& i) {
  std::string name = fs::path(i.param.file).replace_extension().string().substr(4);
  std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
  return name;
});

std::vector<std::string> OfType(const std::string& out, int type) {
  std::vector<std::string> lines;
  for (const std::string& line : LinesStartingWith(out, "element "))
    if (line.find(" type=" + std::to_string(type) + " ") != std::string::npos) lines.push_back(line);
  return lines;
}

ProbeOutput Opened(const fs::path& file) { return Probe("--open " + Shell(file.string()) + " --dump --log"); }
// The file read by the DWG-read item into the drawing open.
ProbeOutput ReadByDwgItem(const fs::path& file) {
  return probe_test::ProbeScript("file " + file.string() + "\naction DWGReadItem\n", "--dump --log");
}

TEST(ProbeDwgImport, OneKindDrawingsMatchTheirPropertyDumps) {
  const fs::path data = Samples();
  JV_REQUIRE_INPUT(!data.empty(), "shared test data");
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
  JV_REQUIRE_INPUT(!data.empty(), "shared test data");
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
  JV_REQUIRE_INPUT(!data.empty(), "shared test data");
  const auto lines = LineEnds(Opened(data / "dwg/libredwg/r10/tmp_line.dwg").out);
  ASSERT_EQ(lines.size(), 1u);
  const double want[4] = {6, 1, 6.183013, 1.683013};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(lines[0][i], want[i], 1e-6) << i;
}

// The scripted drawings of every version: each element the script made,
// found by its type and geometry (fields as the dump writes them).
TEST(ProbeDwgImport, ScriptedEntitiesOfEveryVersion) {
  const fs::path data = Samples();
  JV_REQUIRE_INPUT(!data.empty(), "shared test data");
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
      // Texts become the notes whose capitals stand where the texts' do:
      // size = height / 0.65, the point 0.23 of the size down the text's up.
      // FOO is aligned from (1, 4) to (3, 4): its note, 1.5 sizes long as
      // drawn, spans the 2 between them.
      " type=32 .* geom=1.000000,3.693333,0.000000,1.333333 .*text1=\"FOO\"",
      " type=32 .* geom=9.061288,4.964615,1.047198,0.307692 .*text1=\"ATTR1\"",
  };
  const std::vector<std::string> face = {
      " type=1 .* geom=0.000000,7.000000,4.000000,8.000000 ",
      " type=1 .* geom=4.000000,8.000000,3.000000,9.000000 ",
      " type=1 .* geom=3.000000,9.000000,2.000000,8.000000 ",
      " type=1 .* geom=2.000000,8.000000,0.000000,7.000000 ",
  };
  // The shape (its shape file is not at hand) and the old 3-D line are
  // left out, and said so.
  const struct {
    const char* file;
    bool hasFace;
    const char* attribute;  // its position: the 2000 file's DXF has it elsewhere
    const char* leftOut;
    bool closedPolyline = true;  // 5.5,7.5 6.5,8.5 7.5,7.5, behind a jump record
    // The header ends before the code page's word: its texts read as
    // Shift-JIS, which a message of its own says.
    bool noCodePage = false;
  } rows[] = {{"r2.6/entities.dwg", true, "2.035385,2.000000", "3DLINE 1, SHAPE 1", false, true},
              {"r9/entities.dwg", true, "2.035385,2.000000", "3DLINE 1, SHAPE 1", true, true},
              {"r10/entities.dwg", true, "2.035385,2.000000", "3DLINE 1, SHAPE 1"},
              {"r11/entities-2d.dwg", false, "2.035385,2.000000", "SHAPE 1", false},
              {"r11/entities-3d.dwg", true, "2.035385,2.000000", "SHAPE 1", false},
              {"2000/entities-2d.dwg", false, "3.035385,1.000000", "SHAPE 1", false}};
  const std::vector<std::string> closed = {
      " type=1 .* geom=5.500000,7.500000,6.500000,8.500000 ",
      " type=1 .* geom=6.500000,8.500000,7.500000,7.500000 ",
      " type=1 .* geom=7.500000,7.500000,5.500000,7.500000 ",
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.file);
    const ProbeOutput r = Opened(data / "dwg/libredwg" / row.file);
    const auto messages = LinesStartingWith(r.out, "message");
    ASSERT_EQ(messages.size(), row.noCodePage ? 2u : 1u) << r.out.substr(0, 3000);
    EXPECT_NE(messages.back().find(std::string("：") + row.leftOut + "\""), std::string::npos) << messages.back();
    if (row.noCodePage)
      EXPECT_NE(r.out.find(probe_open::Text(jv::read_text::kAssumedCodePage) + "ANSI_932\""), std::string::npos);
    const auto elements = LinesStartingWith(r.out, "element ");
    std::vector<std::string> wanted = common;
    if (row.hasFace) wanted.insert(wanted.end(), face.begin(), face.end());
    if (row.closedPolyline) wanted.insert(wanted.end(), closed.begin(), closed.end());
    wanted.push_back(std::string(" type=32 .* geom=") + row.attribute + ",1.570796,0.153846 .*text1=\"4\"");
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
// - the oracle takes bulged segments for chords (20 are arcs here, from
//   the chord's ends) and the polyface mesh's face records for vertices
//   (a line to the origin that no drawing holds);
// - lines the oracle does not make: the two splines' sample chains (24
//   lines each), the edges of the two 3-D solids' and the region's ACIS
//   bodies (each edge once), and the leader's arrowhead: 76 lines in all;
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
  JV_REQUIRE_INPUT(!data.empty(), "shared test data");
  const struct {
    const char* file;
    const char* fraction;  // the stacked fraction as the DXF writes it
    std::vector<std::string> fractionWords;  // and as the children give it
    int extraLines;
    const char* leftOut;
  } rows[] = {{"sample_AC1015.dwg", "4'-01/4\"", {"4'-0", "1", "4", "\\\""}, 76 + 1041 - 19, "HATCH 2"},
              // The diagonal fraction is written with a slash.
              {"sample_AC1018.dwg", "4'-01#4\"", {"4'-0", "1/4", "\\\""}, 76 + 1041 - 19, "HATCH 2"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.file);
    const ProbeOutput r = Opened(data / "dwg/acadsharp" / row.file);
    const auto messages = LinesStartingWith(r.out, "message");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(std::string("ACAD_TABLE 2, ") + row.leftOut +
                               ", MESH 2, MLINE 3, MULTILEADER 15, PDFUNDERLAY 1, RAY 1, SHAPE 1, TOLERANCE 3, "
                               "WIPEOUT 1, XLINE 1\""),
              std::string::npos)
        << messages[0];
    // No line runs to the origin: the polyface mesh's face records are no
    // vertices.
    for (const auto& l : LineEnds(r.out)) {
      EXPECT_FALSE(l[0] == 0 && l[1] == 0) << l[2] << "," << l[3];
      EXPECT_FALSE(l[2] == 0 && l[3] == 0) << l[0] << "," << l[1];
    }
    const auto arcs = OfType(r.out, 3);

    std::map<std::string, int> got;
    for (const auto& l : LineEnds(r.out)) ++got[Segment(l)];
    std::map<std::string, int> want;
    for (const auto& l : kOracleLines) ++want[Segment(l)];
    --want[Segment({729.268117, 48.538786, 737.89875, 14.071812})];
    --want[Segment({737.89875, 14.071812, 740.39875, 14.071812})];
    ++want[Segment({729.268117, 48.538786, 740.39875, 14.071812})];
    // The oracle takes the mesh's face records for vertices and bulged
    // segments for chords: the chord's ends are an arc's ends here.
    --want[Segment({211.562496, 8.827187, 0.0, 0.0})];
    std::vector<std::array<double, 4>> arcEnds;
    for (const std::string& e : arcs) {
      const auto g = Geom(e);
      arcEnds.push_back({g[0] + g[2] * std::cos(g[3]), g[1] + g[2] * std::sin(g[3]), g[0] + g[2] * std::cos(g[4]),
                         g[1] + g[2] * std::sin(g[4])});
    }
    const auto endsOfAnArc = [&](const std::array<double, 4>& l) {
      const auto near = [](double a, double b) { return std::abs(a - b) < 1e-4; };
      return std::any_of(arcEnds.begin(), arcEnds.end(), [&](const std::array<double, 4>& a) {
        return (near(a[0], l[0]) && near(a[1], l[1]) && near(a[2], l[2]) && near(a[3], l[3])) ||
               (near(a[0], l[2]) && near(a[1], l[3]) && near(a[2], l[0]) && near(a[3], l[1]));
      });
    };
    int extra = 0, chords = 0;
    for (const auto& l : kOracleLines) {
      const std::string segment = Segment(l);
      if (want[segment] <= 0 || got[segment] > 0) continue;
      ++chords;
      EXPECT_TRUE(endsOfAnArc(l)) << "missing line " << segment;
    }
    for (const auto& [segment, n] : got) extra += n - std::max(0, want[segment]);
    // Lines the oracle does not make: the 76 above, less 19 that the meshes'
    // vertex chains gave before their faces' edges were drawn, and the 1041
    // pattern lines of the hatches (both files; their two gradient fills
    // are left out).
    EXPECT_EQ(extra, row.extraLines);
    EXPECT_EQ(chords, 20);

    const auto circles = OfType(r.out, 2);
    ASSERT_EQ(circles.size(), std::size(kOracleCircles));
    for (const auto& c : kOracleCircles) {
      EXPECT_TRUE(std::any_of(circles.begin(), circles.end(), [&](const std::string& e) {
        const auto g = Geom(e);
        return std::abs(g[0] - c[0]) < 2e-6 && std::abs(g[1] - c[1]) < 2e-6 && std::abs(g[2] - c[2]) < 2e-6;
      })) << c[0] << "," << c[1];
    }
    ASSERT_EQ(arcs.size(), std::size(kOracleArcs) + 20) << "the oracle's and one for each bulged segment";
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
    // A character code is its character, in the word it stands in.
    wantWords["94\\U+00B0"] = 0, wantWords["94°"] += 2;
    wantWords["\\U+220545,6"] = 0, wantWords["φ45,6"] += 1;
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

// The left-out message's list of kinds with their counts.
const std::regex kLeftOutList("：[0-9A-Z_]+ [0-9]+(, [0-9A-Z_]+ [0-9]+)*\"");

// Drawings of many kinds: each imports without an error and gives elements.
TEST(ProbeDwgImport, LargerDrawingsImportWithoutError) {
  const fs::path data = Samples();
  JV_REQUIRE_INPUT(!data.empty(), "shared test data");
  for (const char* file : {"acadsharp/sample_AC1014.dwg", "acadsharp/sample_AC1015.dwg", "acadsharp/sample_AC1018.dwg",
                           "libredwg/example_r13.dwg", "libredwg/example_r14.dwg", "libredwg/2000/TS1.dwg",
                           "libredwg/2000/Leader.dwg", "libredwg/2004/Surface.dwg", "libredwg/r2.6/dim.dwg",
                           "libredwg/2004/HatchG.dwg"}) {
    SCOPED_TRACE(file);
    const ProbeOutput r = Opened(data / "dwg" / file);
    ASSERT_EQ(r.status, 0);
    // At most the one message that names what was left out, besides the
    // one of a header too short to name a code page (r2.6).
    std::vector<std::string> messages;
    for (const std::string& m : probe_test::WholeMessages(r.out))
      if (m.find(probe_open::Text(jv::read_text::kAssumedCodePage)) == std::string::npos) messages.push_back(m);
    ASSERT_LE(messages.size(), 1u) << r.out.substr(0, 2000);
    if (!messages.empty()) EXPECT_TRUE(std::regex_search(messages[0], kLeftOutList)) << messages[0];
    const Kinds k = KindsOf(r.out);
    EXPECT_GT(k.lines, 0u) << k;
  }
}

// The same drawing saved as R2000 and as R2004: the R2004 file's binary
// ACIS data of its region and solid was turned into text with six digits,
// putting their edges up to 0.5 off at 100 000. Every line end of the R2004
// drawing is one of the R2000 drawing, to the dump's six decimals.
TEST(ProbeDwgImport, BodiesOfR2004ComeInAsInR2000) {
  const fs::path data = Samples();
  JV_REQUIRE_INPUT(!data.empty(), "shared test data");
  const auto ends = [](const ProbeOutput& r) {
    std::set<std::pair<long long, long long>> at;
    for (const auto& l : LineEnds(r.out))
      for (int k : {0, 2}) at.insert({std::llround(l[k] * 1e6), std::llround(l[k + 1] * 1e6)});
    return at;
  };
  const auto r2000 = ends(Opened(data / "dwg/acadsharp/sample_AC1015.dwg"));
  const auto r2004 = ends(Opened(data / "dwg/acadsharp/sample_AC1018.dwg"));
  ASSERT_FALSE(r2004.empty());
  std::vector<std::pair<long long, long long>> apart;
  std::set_difference(r2004.begin(), r2004.end(), r2000.begin(), r2000.end(), std::back_inserter(apart));
  EXPECT_TRUE(apart.empty()) << apart.size() << " ends, the first at " << apart[0].first << "," << apart[0].second;
}

// example_r13.dwg: its two regions and its solid keep their last wireframe
// between their ACIS data and their handles, which only each entity's size
// steps over. Both roads give their edges as the DXF twin and the R14 copy
// do (the solid's top and bottom edges lie on each other, twice each), and
// the drawing is neither damaged nor short of a body.
TEST(ProbeDwgImport, BodiesOfR13ComeInOnBothRoads) {
  const fs::path data = Samples();
  JV_REQUIRE_INPUT(!data.empty(), "shared test data");
  const std::map<std::string, int> want = {
      // the four-sided region
      {"-1219.899,12535.435 -2199.208,10997.252", 1},
      {"-2199.208,10997.252 -1359.800,10344.689", 1},
      {"-1359.800,10344.689 -54.055,11789.649", 1},
      {"-54.055,11789.649 -1219.899,12535.435", 1},
      // the rectangular region
      {"-3632.042,-45.808 -6836.331,-45.808", 1},
      {"-6836.331,-45.808 -6836.331,3983.340", 1},
      {"-6836.331,3983.340 -3632.042,3983.340", 1},
      {"-3632.042,3983.340 -3632.042,-45.808", 1},
      // the solid
      {"2229.632,13562.283 3443.449,14169.087", 2},
      {"3443.449,14169.087 4237.098,14169.087", 2},
      {"4237.098,14169.087 2229.632,13562.283", 2},
      {"2232.368,13563.372 3443.508,14168.837", 2},
      {"3443.508,14168.837 4235.407,14168.837", 2},
      {"4235.407,14168.837 2232.368,13563.372", 2},
  };
  const fs::path file = data / "dwg/libredwg/example_r13.dwg";
  for (const bool item : {false, true}) {
    SCOPED_TRACE(item ? "DWG-read item" : "File > Open");
    const ProbeOutput r = item ? ReadByDwgItem(file) : Opened(file);
    ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
    std::map<std::string, int> got;
    for (const auto& l : LineEnds(r.out)) {
      char at[128];
      std::snprintf(at, sizeof at, "%.3f,%.3f %.3f,%.3f", l[0], l[1], l[2], l[3]);
      if (want.count(at)) ++got[at];
    }
    EXPECT_EQ(got, want);
    const auto messages = probe_test::WholeMessages(r.out);
    ASSERT_EQ(messages.size(), 1u) << r.out.substr(0, 2000);
    EXPECT_NE(messages[0].find(probe_open::Text(jv::read_text::kLeftOut)), std::string::npos) << messages[0];
    for (const char* kind : {"REGION", "3DSOLID"}) EXPECT_EQ(messages[0].find(kind), std::string::npos) << messages[0];
  }
}

// A Japanese note 45.5 long at 3.5 (4 half-width and 11 full-width
// characters) in an MTEXT 60 wide stays one note on every road that reads
// MTEXT; the Latin one beside it, 91.5 long as drawn, breaks where its
// note passes 60.
TEST(ProbeDwgImport, JapaneseMTextWrapsAtItsWidthAsDrawn) {
  const fs::path file = SharedCase("reads13/mtext_wrap_ja.dxf");
  JV_REQUIRE_INPUT(!file.empty(), "shared cases");
  for (const bool item : {false, true}) {
    SCOPED_TRACE(item ? "DWG-read item" : "File > Open");
    const ProbeOutput r = item ? ReadByDwgItem(file) : Opened(file);
    ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
    std::vector<std::string> texts;
    for (const std::string& e : OfType(r.out, 32)) {
      const size_t at = e.find("text1=\"") + 7;
      texts.push_back(e.substr(at, e.find('"', at) - at));
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"3. 表面処理 三価クロメート", "3. Surface finish:", "zinc plated cr3"}))
        << r.out.substr(0, 3000);
  }
}

// HatchG: a closed polyline of 53 bulged segments gives 53 arcs, each
// ending where the next begins, a closed rectangle 4 lines; its two filled
// hatches give nothing and are named as left out.
TEST(ProbeDwgImport, HatchDrawingGivesItsPolylinesAndNamesItsFills) {
  const fs::path data = Samples();
  JV_REQUIRE_INPUT(!data.empty(), "shared test data");
  const ProbeOutput r = Opened(data / "dwg/libredwg/2004/HatchG.dwg");
  EXPECT_EQ(KindsOf(r.out), (Kinds{.lines = 4, .arcs = 53}));
  const auto messages = LinesStartingWith(r.out, "message");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("：HATCH 2\""), std::string::npos) << messages[0];
  std::map<std::pair<long, long>, int> ends;
  for (const std::string& e : OfType(r.out, 3)) {
    const auto g = Geom(e);
    for (double a : {g[3], g[4]})
      ++ends[{std::lround((g[0] + g[2] * std::cos(a)) * 1e4), std::lround((g[1] + g[2] * std::sin(a)) * 1e4)}];
  }
  EXPECT_EQ(ends.size(), 53u);
  for (const auto& [at, n] : ends) EXPECT_EQ(n, 2) << at.first << "," << at.second;
  const auto lines = LineEnds(r.out);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_NEAR(lines[3][2], lines[0][0], 1e-9);
  EXPECT_NEAR(lines[3][3], lines[0][1], 1e-9);
}

// The element lines of a dump without their numbers, sorted.
std::vector<std::string> ElementRows(const std::string& out) {
  std::vector<std::string> rows;
  for (const std::string& line : LinesStartingWith(out, "element ")) rows.push_back(line.substr(line.find(" type=")));
  std::sort(rows.begin(), rows.end());
  return rows;
}

int32_t I32(const std::string& b, size_t at) {
  int32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}
void PutI32(std::string& b, size_t at, int32_t v) { std::memcpy(b.data() + at, &v, 4); }

// An R11/R12 drawing with every record of its entities section moved onto
// the paper sheet as a drawing made on a sheet stores them: flag 0x40, an
// extra byte with bit 2 after the head, and the paper-space word 1 after
// the optional fields. The addresses behind the section move with it.
std::string OnPaperSheet12(const std::string& dwg) {
  const int32_t start = I32(dwg, 0x14), end = I32(dwg, 0x18);
  std::string section;
  for (int32_t at = start; at < end;) {
    const auto type = static_cast<uint8_t>(dwg[at]), flags = static_cast<uint8_t>(dwg[at + 1]);
    const int length = static_cast<uint8_t>(dwg[at + 2]) | static_cast<uint8_t>(dwg[at + 3]) << 8;
    std::string record = dwg.substr(at, length);
    if (type < 0x80 && !(flags & 0x40)) {
      size_t fields = 8 + (flags & 1 ? 1 : 0) + (flags & 2 ? 2 : 0) + ((flags & 4) && type > 2 && type != 22 ? 8 : 0) +
                      (flags & 8 ? 8 : 0);
      if (flags & 0x20) fields += 1 + static_cast<uint8_t>(record[fields]);
      record.insert(fields, std::string("\x01\x00", 2));
      record.insert(8, "\x04");
      record[1] = static_cast<char>(flags | 0x40);
      record[2] = static_cast<char>((length + 3) & 0xFF);
      record[3] = static_cast<char>((length + 3) >> 8);
    }
    section += record;
    at += length;
  }
  const auto grow = static_cast<int32_t>(section.size()) - (end - start);
  std::string out = dwg.substr(0, start) + section + dwg.substr(end);
  // Section ends and starts, and the starts of the tables the reader reads.
  for (size_t field : {0x18, 0x1C, 0x24, 0x2C + 6, 0x36 + 6, 0x4A + 6, 0x500 + 6})
    if (I32(out, field) >= end) PutI32(out, field, I32(out, field) + grow);
  return out;
}

// The entity-mode fields (two bits, 2 for model space) of the six entities
// of sample_2000.dwg, by bit position in the file, found once from its
// object map; 1 puts an entity on the paper sheet. The first `count` of
// them are put there.
std::string OnPaperSheet2000(std::string dwg, size_t count = 6) {
  constexpr size_t kModes[] = {149749u, 150109u, 150829u, 151333u, 151749u, 152093u};
  for (const size_t bit : std::span(kModes).first(std::min(count, std::size(kModes)))) {
    const auto get = [&](size_t b) { return (static_cast<uint8_t>(dwg[b / 8]) >> (7 - b % 8)) & 1; };
    const auto flip = [&](size_t b) { dwg[b / 8] = static_cast<char>(dwg[b / 8] ^ (1 << (7 - b % 8))); };
    EXPECT_EQ(get(bit) * 2 + get(bit + 1), 2) << bit;
    flip(bit);
    flip(bit + 1);
  }
  return dwg;
}

// Drawings whose entities all lie on the paper sheet import them as their
// model-space twins do.
TEST(ProbeDwgImport, PaperSheetDrawingsImportTheirEntities) {
  const fs::path data = Samples();
  JV_REQUIRE_INPUT(!data.empty(), "shared test data");
  TempFolder temp("jv_probe_dwg_paper");
  const struct {
    const char* file;
    std::string (*edit)(const std::string&);
  } rows[] = {{"r11/entities-2d.dwg", [](const std::string& d) { return OnPaperSheet12(d); }},
              {"sample_2000.dwg", [](const std::string& d) { return OnPaperSheet2000(d); }}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.file);
    const fs::path original = data / "dwg/libredwg" / row.file;
    temp.Write("sheet.dwg", row.edit(temp.Read(original.string())));
    const auto want = ElementRows(Opened(original).out);
    ASSERT_FALSE(want.empty());
    EXPECT_EQ(ElementRows(Opened(temp.File("sheet.dwg")).out), want);
  }
}

// A drawing whose model holds entities imports them and names what its
// paper sheet holds, as a DXF does.
TEST(ProbeDwgImport, EntitiesOnThePaperSheetBesideTheModelAreNamed) {
  const fs::path data = Samples();
  JV_REQUIRE_INPUT(!data.empty(), "shared test data");
  TempFolder temp("jv_probe_dwg_paper_named");
  const fs::path original = data / "dwg/libredwg/sample_2000.dwg";
  temp.Write("sheet.dwg", OnPaperSheet2000(temp.Read(original.string()), 1));
  const auto all = ElementRows(Opened(original).out);
  const ProbeOutput r = Opened(temp.File("sheet.dwg"));
  const auto model = ElementRows(r.out);
  ASSERT_EQ(model.size() + 1, all.size());
  EXPECT_TRUE(std::includes(all.begin(), all.end(), model.begin(), model.end()));
  EXPECT_NE(r.out.find(probe_open::Text(jv::read_text::kLeftOut) + probe_open::Text(jv::read_text::kPaperSpace) +
                       " 1\""),
            std::string::npos)
      << r.out.substr(0, 3000);
}

// The shape of r11/entities-2d.dwg with its style pointed at the shape file
// ltypeshp and its number at that file's BOX (up 1, right 2, down 2, left
// 2, up 1): drawn at (6, 6), size 1, turned 30 degrees, when the program's
// font folder holds the file; named as left out when it does not.
TEST(ProbeDwgImport, R12ShapeIsDrawnThroughItsShapeFile) {
  const fs::path data = Samples();
  JV_REQUIRE_INPUT(!data.empty(), "shared test data");
  TempFolder temp("jv_probe_dwg_shape");
  std::string dwg = temp.Read((data / "dwg/libredwg/r11/entities-2d.dwg").string());
  const size_t font = static_cast<size_t>(I32(dwg, 0x40 + 6)) + (static_cast<uint8_t>(dwg[0x40]) | static_cast<uint8_t>(dwg[0x41]) << 8) + 68;
  ASSERT_EQ(dwg.substr(font, 3), std::string("es\0", 3));
  dwg.replace(font, 9, std::string("ltypeshp\0", 9));
  constexpr size_t kShape = 0x89F, kNumber = kShape + 8 + 24;
  ASSERT_EQ(dwg[kShape], 4);
  ASSERT_EQ(static_cast<uint8_t>(dwg[kNumber]), 0x83);
  dwg[kNumber] = static_cast<char>(0x84);
  // The record's check sum over its bytes before it, as a writer keeps it.
  const size_t length = static_cast<uint8_t>(dwg[kShape + 2]) | static_cast<uint8_t>(dwg[kShape + 3]) << 8;
  const uint16_t sum = jv::dwg::DwgCrc16(
      std::span(reinterpret_cast<const uint8_t*>(dwg.data()) + kShape, length - 2));
  dwg[kShape + length - 2] = static_cast<char>(sum & 0xFF);
  dwg[kShape + length - 1] = static_cast<char>(sum >> 8);
  temp.Write("shape.dwg", dwg);

  TempFolder home("jv_probe_dwg_shape_home");
  fs::copy(fs::path(JORVAK_SOURCE_DIR) / "Lang", home / "Lang", fs::copy_options::recursive);
  fs::create_directories(home / "Fonts");
  fs::copy_file(data / "fonts/shx/ltypeshp.shx", home / "Fonts" / "ltypeshp.shx");

  const std::string open = " --open " + Shell(temp.File("shape.dwg")) + " --dump --log";
  const ProbeOutput without = Probe(open);
  const auto said = LinesStartingWith(without.out, "message");
  ASSERT_EQ(said.size(), 1u);
  EXPECT_NE(said[0].find("：SHAPE 1\""), std::string::npos) << said[0];

  const ProbeOutput with = Probe("--home " + Shell(home.Slash()) + open);
  // The font folder lacks the text style's font txt, and says so alone.
  const auto whole = probe_test::WholeMessages(with.out);
  ASSERT_EQ(whole.size(), 1u) << with.out.substr(0, 2000);
  EXPECT_NE(whole[0].find(probe_open::Text(jv::kFontsNotFound) + "\ntxt\""), std::string::npos) << whole[0];
  std::vector<std::array<double, 4>> drawn;
  const auto before = LineEnds(without.out);
  for (const auto& l : LineEnds(with.out))
    if (std::find(before.begin(), before.end(), l) == before.end()) drawn.push_back(l);
  const double c = std::cos(std::numbers::pi / 6), s = std::sin(std::numbers::pi / 6);
  // The dump keeps six decimals.
  const double path[6][2] = {{0, 0}, {0, 1}, {2, 1}, {2, -1}, {0, -1}, {0, 0}};
  ASSERT_EQ(drawn.size(), 5u) << with.out.substr(0, 3000);
  for (size_t k = 0; k < 5; ++k) {
    for (size_t end = 0; end < 2; ++end) {
      const double x = path[k + end][0], y = path[k + end][1];
      EXPECT_NEAR(drawn[k][2 * end], 6 + x * c - y * s, 1e-6) << k;
      EXPECT_NEAR(drawn[k][2 * end + 1], 6 + x * s + y * c, 1e-6) << k;
    }
  }
}

// Bulges, ellipses and points of the one-kind drawings, against their
// property dumps.
TEST(ProbeDwgImport, BulgesEllipsesAndPointsGiveTheirElements) {
  const fs::path data = Samples();
  JV_REQUIRE_INPUT(!data.empty(), "shared test data");
  for (const char* version : {"2000", "2004"}) {
    SCOPED_TRACE(version);
    const fs::path folder = data / "dwg/libredwg" / version;
    // The donut: two half circles of radius 2.5 round (25.8461, 3.11167).
    const auto arcs = OfType(Opened(folder / "Donut.dwg").out, 3);
    ASSERT_EQ(arcs.size(), 2u);
    double sweep = 0;
    for (const std::string& a : arcs) {
      const auto g = Geom(a);
      EXPECT_NEAR(g[0], 25.8461, 1e-4);
      EXPECT_NEAR(g[1], 3.11167, 1e-5);
      EXPECT_NEAR(g[2], 2.5, 1e-4);
      sweep += g[4] - g[3];
    }
    EXPECT_NEAR(sweep, 2 * std::numbers::pi, 2e-6);

    const auto ellipses = OfType(Opened(folder / "Ellipse.dwg").out, 5);
    ASSERT_EQ(ellipses.size(), 1u);
    const auto e = Geom(ellipses[0]);  // centre, rotation, axes, parameters
    ASSERT_EQ(e.size(), 7u) << ellipses[0];
    EXPECT_NEAR(e[0], 11.1433, 1e-4);
    EXPECT_NEAR(e[1], 9.5374, 1e-4);
    EXPECT_NEAR(e[3], 2 * 11.8799, 2e-4);
    EXPECT_NEAR(e[4], 2 * 3.99294, 2e-5);
    EXPECT_NEAR(e[6] - e[5], 2 * std::numbers::pi, 2e-6);
    // Its start point (2.39246, 1.50274) at parameter 0.
    const double x = e[3] / 2 * std::cos(e[5]), y = e[4] / 2 * std::sin(e[5]);
    EXPECT_NEAR(e[0] + x * std::cos(e[2]) - y * std::sin(e[2]), 2.39246, 1e-4);
    EXPECT_NEAR(e[1] + x * std::sin(e[2]) + y * std::cos(e[2]), 1.50274, 1e-4);

    const auto points = OfType(Opened(folder / "Point.dwg").out, 0);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_NEAR(Geom(points[0])[0], 27.928, 1e-3);
    EXPECT_NEAR(Geom(points[0])[1], 8.65308, 1e-5);
  }
}

// The same script saved by R11 and by R2000 gives as many elements of each
// kind: the trace is an outline on both roads.
TEST(ProbeDwgImport, R11DrawingGivesAsMuchAsItsR2000Twin) {
  const fs::path data = Samples();
  JV_REQUIRE_INPUT(!data.empty(), "shared test data");
  const Kinds r11 = KindsOf(Opened(data / "dwg/libredwg/r11/entities-2d.dwg").out);
  EXPECT_EQ(r11, KindsOf(Opened(data / "dwg/libredwg/2000/entities-2d.dwg").out));
  EXPECT_EQ(r11.lines, 21u) << r11;
}

// The old font's numbered codes: "%%1292.0000" and "90%%127" hold the
// diameter and degree signs.
TEST(ProbeDwgImport, OldFontCodesGiveDiameterAndDegreeSigns) {
  const fs::path data = Samples();
  JV_REQUIRE_INPUT(!data.empty(), "shared test data");
  const ProbeOutput r = Opened(data / "dwg/libredwg/r2.6/dim.dwg");
  const auto texts = OfType(r.out, 32);
  const auto holds = [&](const std::string& value) {
    return std::any_of(texts.begin(), texts.end(),
                       [&](const std::string& t) { return t.find("text1=\"" + value + "\"") != std::string::npos; });
  };
  EXPECT_TRUE(holds("φ2.0000")) << r.out;
  EXPECT_TRUE(holds("90ﾟ")) << r.out;
  EXPECT_EQ(r.out.find('?'), std::string::npos);
}

// The DXF with the SAT text of every solid body replaced by "#": the
// bodies cannot be read and give no edges.
std::string WithDamagedBodies(const std::string& dxf) {
  std::vector<std::string> lines;
  std::istringstream in(dxf);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  const auto trimmed = [](std::string t) {
    t.erase(0, t.find_first_not_of(" \r"));
    t.erase(t.find_last_not_of(" \r") + 1);
    return t;
  };
  bool body = false;
  for (size_t i = 0; i + 1 < lines.size(); i += 2) {
    const std::string code = trimmed(lines[i]), value = trimmed(lines[i + 1]);
    if (code == "0")
      body = value == "3DSOLID" || value == "REGION" || value == "BODY";
    else if (body && (code == "1" || code == "3"))
      lines[i + 1] = "#";
  }
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

// Solid bodies whose SAT text cannot be read are named with the kinds left
// out; intact ones give their edges. Read with the DWG item, whose engine
// also reads DXF.
TEST(ProbeDwgImport, DamagedSolidBodiesAreNamedAsLeftOut) {
  const fs::path data = Samples();
  JV_REQUIRE_INPUT(!data.empty(), "shared test data");
  TempFolder temp("jv_probe_dwg_acis");
  const std::string dxf = temp.Read((data / "dwg/acadsharp/sample_AC1015_ascii.dxf").string());
  temp.Write("intact.dxf", dxf);
  temp.Write("damaged.dxf", WithDamagedBodies(dxf));
  const struct {
    const char* file;
    bool named;
  } rows[] = {{"intact.dxf", false}, {"damaged.dxf", true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.file);
    const ProbeOutput r = probe_test::ProbeScript("file " + temp.File(row.file) + "\naction DWGReadItem\n");
    const auto messages = LinesStartingWith(r.out, "message");
    ASSERT_EQ(messages.size(), 1u) << r.out.substr(0, 2000);
    EXPECT_EQ(messages[0].find("3DSOLID 2") != std::string::npos, row.named) << messages[0];
    EXPECT_EQ(messages[0].find("REGION 1") != std::string::npos, row.named) << messages[0];
  }
}

// A refused file says why, and the drawing opened before stays as it was.
TEST(ProbeDwgImport, RefusedFilesKeepTheOpenDrawing) {
  const fs::path data = Samples();
  JV_REQUIRE_INPUT(!data.empty(), "shared test data");
  TempFolder temp("jv_probe_dwg");
  std::string line = temp.Read((data / "dwg/libredwg/2004/Line.dwg").string());
  line[0x18] = 1;
  temp.Write("locked.dwg", line);
  // In the user's language, after the file's name: its version, or its
  // protection (the engine's English texts once).
  const auto version = [&](const fs::path& file, const char* text) {
    return RefusedRow{file.string(), file.string() + "\n" + probe_test::JapaneseText(0x03B1) + text + "\""};
  };
  ExpectRefusedKeepTheOpenDrawing(temp, {
      version(data / "dwg/libredwg/r1.4/entities.dwg", "AC1.40"),
      version(data / "dwg/libredwg/r2.10/entities.dwg", "AC2.10"),
      version(data / "dwg/libredwg/example_2007.dwg", "AC1021"),
      version(data / "dwg/libredwg/2018/Line.dwg", "AC1032"),
      {temp.File("locked.dwg"), temp.File("locked.dwg") + "\n" + probe_test::JapaneseText(0x03B2) + "\""},
  });
}

}  // namespace
