// What symbols and frames keep of what they were given, through the real
// windows: the kinds their files hold no record of (hatchings, ellipses,
// curves) went missing without a word, a mirrored symbol came out turned
// instead, and a symbol saved under a name with "\" could never be placed.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/files/figure_file.h"
#include "probe_runner.h"
#include "temp_folder.h"
#include "tests/core/files/dxf_test_support.h"

namespace symbol_kinds {

using probe_test::JapaneseText;
using probe_test::LinesStartingWith;
using probe_test::Probe;
using probe_test::ProbeOutput;
using probe_test::Shell;

void WriteNewHome(const TempFolder& home) {
  std::filesystem::copy(std::filesystem::path(JORVAK_SOURCE_DIR) / "Lang", home / "Lang",
                        std::filesystem::copy_options::recursive);
  std::filesystem::create_directories(home / "SYMBOL");
  std::filesystem::create_directories(home / "TITLE");
}

std::string WithHome(std::string script, const std::string& home) {
  for (size_t at; (at = script.find("HOME")) != std::string::npos;) script.replace(at, 4, home);
  return script;
}

using Segment = std::array<double, 4>;

// A segment with its ends in order, rounded to micrometres, so that two
// lines compare equal whichever end each starts at.
Segment Ordered(double x1, double y1, double x2, double y2) {
  auto r = [](double v) { return std::round(v * 1000) / 1000 + 0.0; };
  Segment s{r(x1), r(y1), r(x2), r(y2)};
  if (std::make_pair(s[2], s[3]) < std::make_pair(s[0], s[1])) s = {s[2], s[3], s[0], s[1]};
  return s;
}

// The reals after "geom=" of a dump line.
std::vector<double> Geom(const std::string& line) {
  std::vector<double> v;
  const size_t at = line.find("geom=");
  if (at == std::string::npos) return v;
  const char* p = line.c_str() + at + 5;
  while (*p && *p != ' ') {
    char* end = nullptr;
    v.push_back(std::strtod(p, &end));
    if (end == p) break;
    p = end;
    if (*p == ',') ++p;
  }
  return v;
}

// The hatching's segments as the dump prints them ("segments=x1,y1,x2,y2;...").
std::vector<Segment> HatchSegments(const std::string& out) {
  std::vector<Segment> segments;
  for (const std::string& line : LinesStartingWith(out, "element ")) {
    if (line.find(" type=7 ") == std::string::npos) continue;
    const size_t at = line.find("segments=");
    const char* p = line.c_str() + at + 9;
    while (*p && *p != ' ') {
      double v[4];
      char* end = nullptr;
      for (double& x : v) {
        x = std::strtod(p, &end);
        p = end + (*end == ',' ? 1 : 0);
      }
      segments.push_back(Ordered(v[0], v[1], v[2], v[3]));
      if (*p == ';') ++p;
    }
  }
  return segments;
}

// ---- the kinds the files hold no record of -------------------------------

// A 20 x 20 square hatched at 45° with pitch 5 (as in kept/hatch.tmpl), an
// ellipse above it (axes 10 and 5 long about (140, 170)), an open curve of
// four points above that, and a point.
constexpr const char* kKindsDrawing =
    "view 0.5 120 150\n"
    "command 2030\ntype 130,120\ntype 150,140\n"
    "command 7090\nclick 140 120\nkey n\ntype 45\ntype 5\n"
    "command 3060\ntype 140,170\ntype 10\ntype 5\ntype 0\n"
    "command 2130\ntype 125,190\ntype 135,200\ntype 145,190\ntype 155,200\nkey End\n"
    "command 1000\ntype 145,150\n";

struct KindsRoad {
  const char* name;
  const char* save;  // HOME stands for the program folder
  const char* file;  // what it writes, below HOME
  jv::FigureFileKind kind;
  double baseX, baseY;
};

const KindsRoad kKindsRoads[] = {
    // the base point at the square's corner, the window round everything
    {"SymbolSave", "file HOME/SYMBOL/kinds.jvs\ncommand 4080\ntype 130,120\ntype 110,110\ntype 170,210\n",
     "SYMBOL/kinds.jvs", jv::FigureFileKind::Symbol, 130, 120},
    {"FrameRegister", "command 7170\ntype KINDS\n", "TITLE/KINDS.jvw", jv::FigureFileKind::Frame, 0, 0},
};

class ProbeKeptKinds : public testing::TestWithParam<KindsRoad> {};

// The hatching, the ellipse and the curve go in as the lines their explode
// gives; the point, which no record holds, is named as left out. Once the
// square came back as its four sides alone and nothing was said.
TEST_P(ProbeKeptKinds, HatchingsEllipsesAndCurvesGoInAsLines) {
  const KindsRoad& road = GetParam();
  TempFolder home("jv_probe_kept_kinds");
  WriteNewHome(home);
  home.Write("s.probe", WithHome(std::string(kKindsDrawing) + road.save, home.Path().string()));
  const ProbeOutput r = Probe("--log --dump --home " + Shell(home.Slash()) + " " + Shell(home.File("s.probe")));
  ASSERT_EQ(r.status, 0) << r.out;

  const std::vector<Segment> hatch = HatchSegments(r.out);
  ASSERT_GT(hatch.size(), 4u) << r.out;
  const jv::FigureFile saved = jv::ReadFigureFile(home / road.file, road.kind);
  ASSERT_EQ(saved.status, jv::FigureFileStatus::Read) << r.out;
  size_t sides = 0, hatchLines = 0, ellipseLines = 0, curveLines = 0;
  for (const jv::Figure& g : saved.figures) {
    ASSERT_EQ(g.type, jv::kFigureLine) << "the drawing has no circle, arc or note";
    const Segment s = Ordered(g.reals[0] + road.baseX, g.reals[1] + road.baseY, g.reals[2] + road.baseX,
                              g.reals[3] + road.baseY);
    if (s[1] >= 185) {
      ++curveLines;
    } else if (s[1] >= 160) {
      ++ellipseLines;
      EXPECT_NEAR(std::pow((s[0] - 140) / 5, 2) + std::pow((s[1] - 170) / 2.5, 2), 1, 1e-3) << "on the ellipse";
    } else if (std::find(hatch.begin(), hatch.end(), s) != hatch.end()) {
      ++hatchLines;
    } else {
      ++sides;
    }
  }
  EXPECT_EQ(sides, 4u);
  EXPECT_EQ(hatchLines, hatch.size());
  EXPECT_EQ(ellipseLines, 32u);  // as the ellipse explode offers first
  EXPECT_EQ(curveLines, 30u);    // three spans, ten lines each
  // In a box, or in the status bar where a typed corner or name brought it.
  const std::vector<std::string> messages = probe_test::SaidTexts(r.out);
  ASSERT_EQ(messages.size(), 1u) << r.out;
  EXPECT_TRUE(messages[0].ends_with(JapaneseText(0x408B) + JapaneseText(0x9900) + " 1")) << messages[0];
}

INSTANTIATE_TEST_SUITE_P(ProbeSymbols, ProbeKeptKinds, testing::ValuesIn(kKindsRoads),
                         [](const auto& i) { return std::string(i.param.name); });

// The case script kept/hatch.tmpl: the hatched square saved as a symbol, placed and
// exploded gives the hatching's lines back.
TEST(ProbeSymbols, AHatchedSquareComesBackHatched) {
  TempFolder home("jv_probe_hatched_symbol");
  WriteNewHome(home);
  home.Write("s.probe", WithHome("view 0.5 120 100\n"
                                 "command 2030\ntype 130,120\ntype 150,140\n"
                                 "command 7090\nclick 140 120\nkey n\ntype 45\ntype 5\n"
                                 "file HOME/SYMBOL/sect.jvs\ncommand 4080\ntype 130,120\ntype 120,110\ntype 160,150\n"
                                 "command 4000\ntype sect\ntype 0\ntype 200,120\nkey Escape\n"
                                 "command 4070\nclick 200 125\n",
                                 home.Path().string()));
  const ProbeOutput r = Probe("--log --dump --home " + Shell(home.Slash()) + " " + Shell(home.File("s.probe")));
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(probe_test::SaidNothing(r.out)) << r.out;
  std::vector<Segment> expected;
  for (const Segment& s : HatchSegments(r.out)) expected.push_back(Ordered(s[0] + 70, s[1], s[2] + 70, s[3]));
  ASSERT_GT(expected.size(), 0u);
  size_t found = 0, lines = 0;
  for (const std::string& line : LinesStartingWith(r.out, "element ")) {
    if (line.find(" type=1 ") == std::string::npos || line.find(" deleted") != std::string::npos) continue;
    const std::vector<double> g = Geom(line);
    if (g.size() < 4 || g[0] < 195) continue;  // the square itself
    ++lines;
    if (std::find(expected.begin(), expected.end(), Ordered(g[0], g[1], g[2], g[3])) != expected.end()) ++found;
  }
  EXPECT_EQ(found, expected.size()) << r.out;
  EXPECT_EQ(lines, expected.size() + 4) << r.out;
}

// ---- mirrored symbols ------------------------------------------------------

struct MirrorCase {
  const char* name;
  const char* mirror;   // the mirror line and the mirror command's pick
  const char* explode;  // the pick of the mirrored symbol
  Segment foot, leg;    // the exploded lines
  const char* scale;    // the symbol's scale then, in the dump
};

// An L (foot to +x, leg to +y) saved as a symbol and placed at (100, 100),
// mirrored with a window round it. Once the mirror turned it: about x = 150
// its foot still ran to +x, about y = 90 it stood upside down with its foot
// to -x.
const MirrorCase kMirrors[] = {
    {"AboutAVerticalLine", "command 2000\ntype 150,40\ntype 150,80\ncommand 8000\nclick 95 95\nclick 115 110\n"
                           "command 8100\nclick 150 70\n",
     "command 4070\nclick 195 100\n", {190, 100, 200, 100}, {200, 100, 200, 105}, "-1.000000"},
    {"AboutAHorizontalLine", "command 2000\ntype 40,90\ntype 80,90\ncommand 8000\nclick 95 95\nclick 115 110\n"
                             "command 8100\nclick 70 90\n",
     "command 4070\nclick 105 80\n", {100, 80, 110, 80}, {100, 75, 100, 80}, "-1.000000"},
    // Twice is the symbol as it was.
    {"TwiceAboutOneLine", "command 2000\ntype 150,40\ntype 150,80\ncommand 8000\nclick 95 95\nclick 115 110\n"
                          "command 8100\nclick 150 70\ncommand 8100\nclick 150 70\n",
     "command 4070\nclick 105 100\n", {100, 100, 110, 100}, {100, 100, 100, 105}, "1.000000"},
    // The symbol scale keeps the mirror: 2 for the mirrored L is -2.
    {"ScaledAfterwards", "command 2000\ntype 150,40\ntype 150,80\ncommand 8000\nclick 95 95\nclick 115 110\n"
                         "command 8100\nclick 150 70\ncommand 4020\ntype 2\nclick 195 100\nkey Escape\n",
     "command 4070\nclick 190 100\n", {180, 100, 200, 100}, {200, 100, 200, 110}, "-2.000000"},
};

class ProbeMirroredSymbols : public testing::TestWithParam<MirrorCase> {};

TEST_P(ProbeMirroredSymbols, AreDrawnExplodedSavedAndWrittenMirrored) {
  const MirrorCase& c = GetParam();
  TempFolder home("jv_probe_mirrored_symbol");
  WriteNewHome(home);
  const std::string script = std::string("command 2000\ntype 0,0\ntype 10,0\ncommand 2000\ntype 0,0\ntype 0,5\n"
                                         "file HOME/SYMBOL/ell.jvs\ncommand 4080\ntype 0,0\ntype -1,-1\ntype 11,6\n"
                                         "command 4000\ntype ell\ntype 0\ntype 100,100\nkey Escape\n") +
                             c.mirror +
                             // kept by the drawing file and written as DXF, before the explode
                             "file HOME/m.jv1\naction AcFileSaveAs\nfile HOME/m.dxf\naction DXFWriteItem\n" + c.explode;
  home.Write("s.probe", WithHome(script, home.Path().string()));
  const ProbeOutput r = Probe("--log --dump --home " + Shell(home.Slash()) + " " + Shell(home.File("s.probe")));
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(probe_test::SaidNothing(r.out)) << r.out;

  std::vector<Segment> exploded;
  for (const std::string& line : LinesStartingWith(r.out, "element ")) {
    if (line.find(" deleted") != std::string::npos) continue;
    const std::vector<double> g = Geom(line);
    if (line.find(" type=1 ") != std::string::npos && g.size() >= 4 && g[0] > 50 && g[0] < 250 && g[1] > 50 &&
        std::fabs(g[0] - g[2]) + std::fabs(g[1] - g[3]) < 30)
      exploded.push_back(Ordered(g[0], g[1], g[2], g[3]));
  }
  std::sort(exploded.begin(), exploded.end());
  std::vector<Segment> expected{c.foot, c.leg};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(exploded, expected) << r.out;

  // The saved drawing opened again holds the mirrored symbol.
  const ProbeOutput reopened = Probe("--dump --home " + Shell(home.Slash()) + " --open " + Shell(home.File("m.jv1")));
  ASSERT_EQ(reopened.status, 0) << reopened.out;
  bool symbolKept = false;
  for (const std::string& line : LinesStartingWith(reopened.out, "element "))
    if (line.find(" type=4 ") != std::string::npos) {
      const std::vector<double> g = Geom(line);
      ASSERT_GE(g.size(), 4u) << line;
      char scale[32];
      std::snprintf(scale, sizeof scale, "%.6f", g[3]);
      EXPECT_EQ(std::string(scale), c.scale) << line;
      symbolKept = true;
    }
  EXPECT_TRUE(symbolKept) << reopened.out;

  // The DXF holds the symbol's lines where the window drew them.
  std::vector<Segment> written;
  for (const auto& e : jv::test::DxfEntities(home.Read("m.dxf"))) {
    if (e.front().second != "LINE") continue;
    const double x1 = std::stod(jv::test::GroupValue(e, " 10")), y1 = std::stod(jv::test::GroupValue(e, " 20"));
    const double x2 = std::stod(jv::test::GroupValue(e, " 11")), y2 = std::stod(jv::test::GroupValue(e, " 21"));
    if (x1 > 50 && x1 < 250 && y1 > 50 && std::fabs(x1 - x2) + std::fabs(y1 - y2) < 30)
      written.push_back(Ordered(x1, y1, x2, y2));
  }
  std::sort(written.begin(), written.end());
  EXPECT_EQ(written, expected);
}

INSTANTIATE_TEST_SUITE_P(ProbeSymbols, ProbeMirroredSymbols, testing::ValuesIn(kMirrors),
                         [](const auto& i) { return std::string(i.param.name); });

// ---- names with "\" -------------------------------------------------------

struct BackslashCase {
  const char* name;
  const char* script;  // HOME stands for the program folder
  const char* folder;  // where nothing may be written, below HOME
};

// A drawing reads "\" in a stored name as the step into a subfolder: a
// symbol saved as "a\b.jvs" was written and then never found ("シンボル
// ファイルを開けません" at each placing).
const BackslashCase kBackslashNames[] = {
    {"SymbolSave", "command 2000\ntype 10,10\ntype 20,10\nfile HOME/SYMBOL/a\\b.jvs\ncommand 4080\ntype 10,10\n"
                   "type 5,5\ntype 30,30\n", "SYMBOL"},
    // The browse button of the frame registration, which once beeped.
    {"FrameRegisterBrowsed", "command 2000\ntype 10,10\ntype 20,10\nfile HOME/TITLE/a\\b.jvw\ncommand 7170\n"
                             "action CommDlgButton\n", "TITLE"},
};

class ProbeBackslashNames : public testing::TestWithParam<BackslashCase> {};

TEST_P(ProbeBackslashNames, AreRefusedWithTheReason) {
  TempFolder home("jv_probe_backslash");
  WriteNewHome(home);
  home.Write("s.probe", WithHome(GetParam().script, home.Path().string()));
  const ProbeOutput r = Probe("--log --home " + Shell(home.Slash()) + " " + Shell(home.File("s.probe")));
  ASSERT_EQ(r.status, 0) << r.out;
  // In a box, or in the status bar where a typed corner brought it.
  const std::vector<std::string> messages = probe_test::SaidTexts(r.out);
  ASSERT_EQ(messages.size(), 1u) << r.out;
  // The dump writes "\\" as "\\\\".
  std::string said = JapaneseText(0x400E);
  for (size_t at = 0; (at = said.find('\\', at)) != std::string::npos; at += 2) said.insert(at, 1, '\\');
  EXPECT_NE(messages[0].find(said + "a\\\\b.jv"), std::string::npos) << messages[0];
  EXPECT_TRUE(std::filesystem::is_empty(home / GetParam().folder)) << r.out;
}

INSTANTIATE_TEST_SUITE_P(ProbeSymbols, ProbeBackslashNames, testing::ValuesIn(kBackslashNames),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace symbol_kinds
