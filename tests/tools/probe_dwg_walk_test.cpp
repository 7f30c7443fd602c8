// What the CAD engine's walk makes of shapes under inserts, hatch patterns
// and kinds it cannot read, on the DWG and the engine's DXF road alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "probe_import_samples.h"
#include "probe_runner.h"
#include "temp_folder.h"
#include "required_inputs.h"

namespace {

using probe_test::LinesStartingWith;
using probe_test::ProbeOutput;
using namespace probe_import;

// Read through the DWG-read menu item, whose engine reads DXF too.
ProbeOutput ReadWithEngine(const std::string& file) {
  return probe_test::ProbeScript("file " + file + "\naction DWGReadItem\n");
}

int TypeOf(const std::string& line) { return std::stoi(line.substr(line.find(" type=") + 6)); }

// A circle, arc or ellipse element as centre + rotated axes, parameters.
struct Curve {
  double cx, cy, turn, a, b, t0, t1;
  std::array<double, 2> At(double t) const {
    const double x = a * std::cos(t), y = b * std::sin(t);
    return {cx + x * std::cos(turn) - y * std::sin(turn), cy + x * std::sin(turn) + y * std::cos(turn)};
  }
};

Curve CurveOf(const std::string& line) {
  const auto g = Geom(line);
  if (TypeOf(line) == 5) return {g[0], g[1], g[2], g[3] / 2, g[4] / 2, g[5], g[6]};
  return {g[0], g[1], 0, g[2], g[2], g[3], g[4]};
}

// A block of a circle round (0, 0) of radius 1 and an arc round (5, 0) of
// radius 1 from 0 to 90 degrees, inserted at (10, 10) with the given
// scales and turn (degrees).
std::string InsertedCurves(double sx, double sy, double turn) {
  std::ostringstream s;
  s << "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nB\n70\n0\n10\n0\n20\n0\n"
    << "0\nCIRCLE\n8\n0\n10\n0\n20\n0\n40\n1\n"
    << "0\nARC\n8\n0\n10\n5\n20\n0\n40\n1\n50\n0\n51\n90\n"
    << "0\nENDBLK\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
    << "0\nINSERT\n8\n0\n2\nB\n10\n10\n20\n10\n41\n" << sx << "\n42\n" << sy << "\n50\n" << turn << "\n"
    << "0\nENDSEC\n0\nEOF\n";
  return s.str();
}

struct InsertRow {
  const char* name;
  double sx, sy, turn;
  int circleType;  // 2 circle, 5 ellipse
};

class StretchedCurves : public testing::TestWithParam<InsertRow> {};

// The elements lie on the images of the block's curves: every image point
// of the circle is on the first, the arc's ends and middle are the second's.
TEST_P(StretchedCurves, FollowTheInsertsScales) {
  const InsertRow& row = GetParam();
  TempFolder temp("jv_probe_dwg_stretch");
  temp.Write("curves.dxf", InsertedCurves(row.sx, row.sy, row.turn));
  const ProbeOutput r = ReadWithEngine(temp.File("curves.dxf"));
  const auto elements = LinesStartingWith(r.out, "element ");
  ASSERT_EQ(elements.size(), 2u) << r.out.substr(0, 2000);
  EXPECT_EQ(TypeOf(elements[0]), row.circleType);
  EXPECT_EQ(TypeOf(elements[1]), row.circleType == 2 ? 3 : 5);
  EXPECT_TRUE(LinesStartingWith(r.out, "message").empty());

  const double c = std::cos(row.turn * std::numbers::pi / 180), s = std::sin(row.turn * std::numbers::pi / 180);
  const auto image = [&](double x, double y) {
    x *= row.sx, y *= row.sy;
    return std::array<double, 2>{10 + x * c - y * s, 10 + x * s + y * c};
  };
  const auto near = [](std::array<double, 2> p, std::array<double, 2> q) {
    return std::hypot(p[0] - q[0], p[1] - q[1]) < 1e-5;
  };
  const Curve circle = CurveOf(elements[0]);
  EXPECT_NEAR(circle.t1 - circle.t0, 2 * std::numbers::pi, 1e-6);
  for (int k = 0; k < 12; ++k) {
    const double t = k * std::numbers::pi / 6;
    const auto p = image(std::cos(t), std::sin(t));
    // Back into the element's own axes: on the curve when this is 1.
    const double dx = p[0] - circle.cx, dy = p[1] - circle.cy;
    const double u = (dx * std::cos(circle.turn) + dy * std::sin(circle.turn)) / circle.a;
    const double v = (-dx * std::sin(circle.turn) + dy * std::cos(circle.turn)) / circle.b;
    EXPECT_NEAR(u * u + v * v, 1, 1e-6) << k;
  }
  const Curve arc = CurveOf(elements[1]);
  const auto from = image(6, 0), to = image(5, 1);
  const auto a0 = arc.At(arc.t0), a1 = arc.At(arc.t1);
  EXPECT_TRUE((near(a0, from) && near(a1, to)) || (near(a0, to) && near(a1, from)))
      << a0[0] << "," << a0[1] << " " << a1[0] << "," << a1[1];
  EXPECT_TRUE(near(arc.At((arc.t0 + arc.t1) / 2), image(5 + std::sqrt(0.5), std::sqrt(0.5))));
}

INSTANTIATE_TEST_SUITE_P(Dxf, StretchedCurves,
                         testing::Values(InsertRow{"Stretched", 2, 1, 0, 5}, InsertRow{"StretchedTurned", 2, 0.5, 30, 5},
                                         InsertRow{"MirroredStretchedTurned", -2, 1, 30, 5},
                                         InsertRow{"EqualScalesTurned", 2, 2, 30, 2},
                                         InsertRow{"MirroredEqualScales", -3, 3, 0, 2}),
                         [](const auto& i) { return std::string(i.param.name); });

// The line elements inside a box, rounded, with their counts.
std::map<std::array<long, 4>, int> LinesWithin(const std::string& out, double left, double bottom, double right,
                                               double top) {
  std::map<std::array<long, 4>, int> lines;
  for (const auto& l : LineEnds(out)) {
    const bool inside = std::min(l[0], l[2]) >= left && std::max(l[0], l[2]) <= right &&
                        std::min(l[1], l[3]) >= bottom && std::max(l[1], l[3]) <= top;
    if (inside) ++lines[{std::lround(l[0] * 1e3), std::lround(l[1] * 1e3), std::lround(l[2] * 1e3), std::lround(l[3] * 1e3)}];
  }
  return lines;
}

// The samples' ANSI31 hatch (a rectangle near (102.7, 0.1)-(123.2, 13.7))
// gives the same pattern lines from the R2000 and R2004 files and from
// their DXF twins: its 4 outline lines and 192 pattern lines.
TEST(ProbeDwgWalk, PatternedHatchGivesItsLinesOnEveryRoad) {
  const fs::path data = Samples();
  JV_REQUIRE_INPUT(!data.empty(), "shared test data");
  const fs::path folder = data / "dwg/acadsharp";
  const auto within = [](const ProbeOutput& r) { return LinesWithin(r.out, 102.7, 0.08, 123.3, 13.72); };
  const auto want = within(probe_test::Probe("--dump --open " + probe_test::Shell((folder / "sample_AC1015.dwg").string())));
  int count = 0;
  for (const auto& [line, n] : want) count += n;
  EXPECT_EQ(count, 196);
  EXPECT_EQ(within(probe_test::Probe("--dump --open " + probe_test::Shell((folder / "sample_AC1018.dwg").string()))),
            want);
  for (const char* twin : {"sample_AC1015_ascii.dxf", "sample_AC1018_ascii.dxf"}) {
    SCOPED_TRACE(twin);
    EXPECT_EQ(within(ReadWithEngine((folder / twin).string())), want);
  }
}

// The kinds named in the left-out message, with their counts.
std::map<std::string, int> LeftOut(const ProbeOutput& r) {
  std::map<std::string, int> kinds;
  for (const std::string& m : LinesStartingWith(r.out, "message")) {
    const size_t at = m.find("：");
    if (at == std::string::npos) continue;
    static const std::regex kind("([0-9A-Z_]+) ([0-9]+)");
    const std::string list = m.substr(at);
    for (std::sregex_iterator i(list.begin(), list.end(), kind), end; i != end; ++i)
      kinds[(*i)[1]] = std::stoi((*i)[2]);
  }
  return kinds;
}

// The engine's DXF road counts the kinds it has no reader for as the DWG
// road does: the DXF twins name what the DWG files name, but for the
// tables, which the DXF road draws through their blocks.
TEST(ProbeDwgWalk, DxfRoadNamesTheKindsItCannotRead) {
  const fs::path data = Samples();
  JV_REQUIRE_INPUT(!data.empty(), "shared test data");
  const fs::path folder = data / "dwg/acadsharp";
  for (const char* version : {"AC1015", "AC1018"}) {
    SCOPED_TRACE(version);
    auto want = LeftOut(probe_test::Probe("--log --dump --open " +
                                          probe_test::Shell((folder / ("sample_" + std::string(version) + ".dwg")).string())));
    ASSERT_EQ(want["XLINE"], 1);
    ASSERT_EQ(want.erase("ACAD_TABLE"), 1u);
    EXPECT_EQ(LeftOut(ReadWithEngine((folder / ("sample_" + std::string(version) + "_ascii.dxf")).string())), want);
  }
}

// A drawing with one external-reference block per name and an insert of
// each, and a line of its own.
std::string Referencing(const std::vector<std::string>& names) {
  std::string s = "0\nSECTION\n2\nBLOCKS\n";
  for (size_t i = 0; i < names.size(); ++i)
    s += "0\nBLOCK\n8\n0\n2\nREF" + std::to_string(i) + "\n70\n4\n1\n" + names[i] + "\n0\nENDBLK\n";
  s += "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
  for (size_t i = 0; i < names.size(); ++i) s += "0\nINSERT\n8\n0\n2\nREF" + std::to_string(i) + "\n10\n100\n20\n0\n";
  return s + "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n0\n0\nENDSEC\n0\nEOF\n";
}

// A referenced drawing read short, or not read at all (a DWG the engine
// refuses, a binary DXF), or not found, is
// named in a message of its own; the drawing naming it was read whole and
// is not.
TEST(ProbeDwgWalk, TroubledReferencesAreNamed) {
  const fs::path data = Samples();
  JV_REQUIRE_INPUT(!data.empty(), "shared test data");
  TempFolder temp("jv_probe_dwg_refs");
  const std::string whole = Referencing({});
  temp.Write("whole.dxf", whole);
  temp.Write("cut.dxf", whole.substr(0, whole.size() - 8));
  temp.Write("refused.dwg", temp.Read((data / "dwg/libredwg/r2.10/entities.dwg").string()));
  temp.Write("binary.dxf", temp.Read((data / "dxf/ezdxf/bin_dxf_r2000.dxf").string()));
  const struct {
    const char* reference;
    const char* said;  // the message's text after the reference's path
    bool found = true;  // else named as the drawing names it
  } rows[] = {{"whole.dxf", nullptr},
              {"cut.dxf", "は壊れています。読み込めたところまでを開きました。"},
              {"refused.dwg", "は参照されている図面ですが、読み込めなかったため省きました。"},
              {"binary.dxf", "は参照されている図面ですが、読み込めなかったため省きました。"},
              {"missing.dxf", "は参照されている図面ですが、読み込めなかったため省きました。", false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.reference);
    temp.Write("main.dxf", Referencing({row.reference}));
    const ProbeOutput r = ReadWithEngine(temp.File("main.dxf"));
    EXPECT_FALSE(LinesStartingWith(r.out, "element ").empty());
    const auto messages = LinesStartingWith(r.out, "message");
    if (!row.said) {
      EXPECT_TRUE(messages.empty()) << messages[0];
      continue;
    }
    // The box's text runs on a second line.
    ASSERT_EQ(messages.size(), 1u) << r.out.substr(0, 2000);
    const std::string shown = row.found ? temp.File(row.reference) : std::string(row.reference);
    EXPECT_NE(r.out.find("text=\"" + shown + "\n" + row.said), std::string::npos) << r.out;
    EXPECT_EQ(messages[0].find("main.dxf"), std::string::npos) << messages[0];
  }
}

// The import walks the model's entities as it reads them; what needs the
// rest of the file waits for it and comes in whole.
TEST(ProbeDwgWalk, EntitiesWaitingForTheRestOfTheFileComeIn) {
  TempFolder temp("jv_probe_dwg_stream");
  const std::string line = "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n";
  const struct {
    const char* name;
    std::string text;
    size_t elements;
    size_t messages = 0;
  } rows[] = {
      {"insert before its block",
       "0\nSECTION\n2\nENTITIES\n0\nINSERT\n8\n0\n2\nLATE\n10\n5\n20\n5\n" + line +
           "0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nLATE\n70\n0\n10\n0\n20\n0\n"
           "0\nCIRCLE\n8\n0\n10\n0\n20\n0\n40\n1\n0\nENDBLK\n0\nENDSEC\n0\nEOF\n",
       2},
      {"paper only",
       "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n67\n1\n10\n0\n20\n0\n11\n3\n21\n4\n"
       "0\nCIRCLE\n8\n0\n67\n1\n10\n1\n20\n1\n40\n2\n0\nENDSEC\n0\nEOF\n",
       2},
      {"table inside the entities",
       "0\nSECTION\n2\nENTITIES\n0\nTABLE\n2\nLAYER\n0\nENDTAB\n" + line + "0\nENDSEC\n0\nEOF\n", 1,
       1},  // the table is named as left out
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    temp.Write("drawing.dxf", row.text);
    const ProbeOutput r = ReadWithEngine(temp.File("drawing.dxf"));
    EXPECT_EQ(LinesStartingWith(r.out, "element ").size(), row.elements) << r.out.substr(0, 2000);
    EXPECT_EQ(LinesStartingWith(r.out, "message").size(), row.messages) << r.out.substr(0, 2000);
  }
}

}  // namespace
