// Texts, curves and filled shapes of other programs' drawings come in as
// those programs mean them, through File ▸ Open and the DWG-read item (and
// the DXF-read item where it reads the kind): multi-line texts whole and on
// one line, splines through their fit points on the curve the file means,
// traces as the solids they are, old 3-D faces with every corner. DXF
// fixtures are written by ezdxf, an independent reader, which also says
// what they hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "probe_import_samples.h"
#include "probe_runner.h"
#include "temp_folder.h"
#include "tests/core/files/dxf_test_support.h"
#include "tests/import/dwg/readers/dwg12_fixture.h"
#include "required_inputs.h"

namespace {

using probe_import::Geom;
using probe_import::Samples;
using probe_test::LinesStartingWith;
using probe_test::Probe;
using probe_test::ProbeOutput;
using probe_test::Shell;

// Writes a fixture with ezdxf and says what ezdxf reads in it:
//   mtext VERSION DXF TXT   one MTEXT per text below; TXT: the plain text of each
//   spline DXF TXT          fit points and end tangents only; TXT: ezdxf's
//                           curve through them, one "x y" a line
//   stored SOURCE DXF TXT   the fit points of SOURCE's spline 225 only; TXT:
//                           the curve of that spline's control points
//   trace DXF TXT           one TRACE; TXT: its four corners in the file's order
constexpr const char* kFixtureScript = R"PY(
import re, sys, ezdxf
from ezdxf.math import Vec3, fit_points_to_cad_cv
from ezdxf.tools.text import plain_mtext
kind = sys.argv[1]
def curve(path, points):
    with open(path, 'w') as f:
        for p in points:
            print('%.9f %.9f' % (p.x, p.y), file=f)
if kind == 'mtext':
    version, dxf, txt = sys.argv[2:5]
    doc = ezdxf.new(version)
    msp = doc.modelspace()
    for i, t in enumerate(['日本語 abc', 'abc ±5 def', '日本語のMTEXT', 'X;Y', 'ソ表;ポ']):
        msp.add_mtext(t, dxfattribs={'char_height': 5, 'insert': (0, -20 * i)})
    doc.saveas(dxf)
    # ezdxf leaves the character codes an R2000 file holds as they are.
    code = re.compile(r'\\U\+([0-9A-Fa-f]{4})')
    with open(txt, 'w', encoding='utf-8') as f:
        for e in ezdxf.readfile(dxf).modelspace().query('MTEXT'):
            print(plain_mtext(code.sub(lambda m: chr(int(m.group(1), 16)), e.text)), file=f)
elif kind == 'spline':
    dxf, txt = sys.argv[2:4]
    fits = [Vec3(0, 0), Vec3(30, 40), Vec3(60, 10), Vec3(100, 50), Vec3(130, 0)]
    start, end = Vec3(1, 2, 0), Vec3(1, -1, 0)
    doc = ezdxf.new('R2000')
    s = doc.modelspace().add_spline(fit_points=fits)
    s.dxf.start_tangent = start
    s.dxf.end_tangent = end
    doc.saveas(dxf)
    read = ezdxf.readfile(dxf).modelspace().query('SPLINE')[0]
    assert len(read.control_points) == 0
    tangents = [Vec3(read.dxf.start_tangent), Vec3(read.dxf.end_tangent)]
    curve(txt, fit_points_to_cad_cv(read.fit_points, tangents=tangents).approximate(20000))
elif kind == 'stored':
    source, dxf, txt = sys.argv[2:5]
    stored = ezdxf.readfile(source).entitydb['225']
    doc = ezdxf.new('R2000')
    doc.modelspace().add_spline(fit_points=stored.fit_points)
    doc.saveas(dxf)
    curve(txt, stored.construction_tool().approximate(20000))
elif kind == 'trace':
    dxf, txt = sys.argv[2:4]
    doc = ezdxf.new('R2000')
    doc.modelspace().add_trace([(0, 0), (10, 0), (0, 5), (10, 5)])
    doc.saveas(dxf)
    with open(txt, 'w') as f:
        for e in ezdxf.readfile(dxf).modelspace().query('TRACE'):
            for p in (e.dxf.vtx0, e.dxf.vtx1, e.dxf.vtx2, e.dxf.vtx3):
                print('%.9f %.9f' % (p[0], p[1]), file=f)
)PY";

// Runs the fixture script; false (with ezdxf's message) when it fails.
bool MakeFixture(const TempFolder& temp, const std::string& python, const std::string& arguments, std::string& error) {
  temp.Write("fixture.py", kFixtureScript);
  const std::string command =
      python + " " + Shell(temp.File("fixture.py")) + " " + arguments + " 2>" + Shell(temp.File("fixture.err"));
  if (std::system(command.c_str()) == 0) return true;
  std::ifstream in(temp.File("fixture.err"));
  error.assign(std::istreambuf_iterator<char>(in), {});
  return false;
}

std::vector<std::string> FixtureLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

struct XY {
  double x, y;
};

std::vector<XY> CurvePoints(const std::string& path) {
  std::vector<XY> points;
  for (const std::string& line : FixtureLines(path)) {
    std::istringstream in(line);
    XY p;
    if (in >> p.x >> p.y) points.push_back(p);
  }
  return points;
}

enum class ImportRoad { Open, DwgReadItem, DxfReadItem };

const char* ImportRoadName(ImportRoad road) {
  return road == ImportRoad::Open ? "File open" : road == ImportRoad::DwgReadItem ? "DWG-read item" : "DXF-read item";
}

ProbeOutput ReadOnRoad(const std::string& file, ImportRoad road) {
  if (road == ImportRoad::Open) return Probe("--open " + Shell(file) + " --dump --log");
  const char* item = road == ImportRoad::DwgReadItem ? "DWGReadItem" : "DXFReadItem";
  return probe_test::ProbeScript("file " + file + "\naction " + item + "\n");
}

std::string NoteText(const std::string& line) {
  const size_t from = line.find(" text1=\"") + 8;
  return line.substr(from, line.find("\" text2=") - from);
}

std::vector<std::vector<double>> DrawnLines(const ProbeOutput& r) {
  std::vector<std::vector<double>> lines;
  for (const std::string& line : LinesStartingWith(r.out, "element "))
    if (line.find(" type=1 ") != std::string::npos) lines.push_back(Geom(line));
  return lines;
}

// ---- multi-line texts ------------------------------------------------------------

struct MTextRow {
  const char* name;
  const char* version;
  ImportRoad road;
};

void PrintTo(const MTextRow& Row, std::ostream* Out) { *Out << Row.name; }

class ImportedMText : public testing::TestWithParam<MTextRow> {};

// Each MTEXT, without a width, is one note reading as ezdxf's plain text:
// Japanese characters whole (UTF-8 from R2007 on, character codes before),
// no line broken but where the text breaks it, a ";" outside a code kept.
TEST_P(ImportedMText, IsOneNoteOfItsPlainText) {
  const std::string python = jv::test::PythonWithEzdxf();
  JV_REQUIRE_INPUT(!python.empty(), "python3-ezdxf (it makes the MTEXT fixtures)");
  TempFolder temp("jv_probe_mtext");
  const MTextRow& row = GetParam();
  std::string error;
  ASSERT_TRUE(MakeFixture(temp, python,
                      std::string("mtext ") + row.version + " " + Shell(temp.File("m.dxf")) + " " +
                          Shell(temp.File("m.txt")),
                      error))
      << error;
  std::vector<std::string> expected = FixtureLines(temp.File("m.txt"));
  ASSERT_EQ(expected.size(), 5u);
  const ProbeOutput r = ReadOnRoad(temp.File("m.dxf"), row.road);
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 3000);
  std::vector<std::string> texts;
  for (const std::string& line : LinesStartingWith(r.out, "element ")) texts.push_back(NoteText(line));
  std::sort(texts.begin(), texts.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(texts, expected) << r.out.substr(0, 3000);
  EXPECT_TRUE(LinesStartingWith(r.out, "message ").empty()) << r.out.substr(0, 3000);
}

INSTANTIATE_TEST_SUITE_P(ProbeImport, ImportedMText,
                         testing::Values(MTextRow{"R2000Open", "R2000", ImportRoad::Open},
                                         MTextRow{"R2000DwgReadItem", "R2000", ImportRoad::DwgReadItem},
                                         MTextRow{"R2018Open", "R2018", ImportRoad::Open},
                                         MTextRow{"R2018DwgReadItem", "R2018", ImportRoad::DwgReadItem}),
                         [](const testing::TestParamInfo<MTextRow>& i) { return std::string(i.param.name); });

// ---- splines through fit points ----------------------------------------------------

double DistanceToCurve(const XY& p, const std::vector<XY>& poly) {
  double best = INFINITY;
  for (size_t i = 1; i < poly.size(); ++i) {
    const XY& a = poly[i - 1];
    const XY& b = poly[i];
    const double dx = b.x - a.x, dy = b.y - a.y, l = dx * dx + dy * dy;
    const double t = l == 0 ? 0 : std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l, 0.0, 1.0);
    best = std::min(best, std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy));
  }
  return best;
}

// The curve drawn for the fixture's only spline lies on `curve`, from its
// first point to its last, on File ▸ Open and the DWG-read item.
void ExpectSplineOn(const std::string& dxf, const std::vector<XY>& curve, double tolerance) {
  ASSERT_GE(curve.size(), 2u);
  for (ImportRoad road : {ImportRoad::Open, ImportRoad::DwgReadItem}) {
    SCOPED_TRACE(ImportRoadName(road));
    const ProbeOutput r = ReadOnRoad(dxf, road);
    const auto lines = DrawnLines(r);
    ASSERT_GE(lines.size(), 24u) << r.out.substr(0, 3000);
    double worst = 0;
    for (const auto& g : lines)
      for (int end : {0, 2}) worst = std::max(worst, DistanceToCurve({g[end], g[end + 1]}, curve));
    EXPECT_LT(worst, tolerance);
    EXPECT_NEAR(lines.front()[0], curve.front().x, 1e-5);
    EXPECT_NEAR(lines.front()[1], curve.front().y, 1e-5);
    EXPECT_NEAR(lines.back()[2], curve.back().x, 1e-5);
    EXPECT_NEAR(lines.back()[3], curve.back().y, 1e-5);
    EXPECT_TRUE(LinesStartingWith(r.out, "message ").empty()) << r.out.substr(0, 3000);
  }
}

// With the end tangents the file gives: ezdxf's curve through the points.
TEST(ProbeImport, SplineThroughFitPointsFollowsItsTangents) {
  const std::string python = jv::test::PythonWithEzdxf();
  JV_REQUIRE_INPUT(!python.empty(), "python3-ezdxf (it makes the spline fixture)");
  TempFolder temp("jv_probe_fit_spline");
  std::string error;
  ASSERT_TRUE(MakeFixture(temp, python, "spline " + Shell(temp.File("s.dxf")) + " " + Shell(temp.File("s.txt")), error))
      << error;
  ExpectSplineOn(temp.File("s.dxf"), CurvePoints(temp.File("s.txt")), 1e-4);
}

// Without end tangents the curve is the one a real drawing stores with its
// fit points: unbent at both ends.
TEST(ProbeImport, SplineThroughFitPointsWithoutTangentsIsTheStoredCurve) {
  const auto data = Samples();
  JV_REQUIRE_INPUT(!data.empty(), "shared test data");
  const std::string python = jv::test::PythonWithEzdxf();
  JV_REQUIRE_INPUT(!python.empty(), "python3-ezdxf (it makes the spline fixture)");
  TempFolder temp("jv_probe_stored_spline");
  std::string error;
  const std::string source = (data / "dwg/libredwg/2000/TS1.dxf").string();
  ASSERT_TRUE(MakeFixture(temp, python,
                      "stored " + Shell(source) + " " + Shell(temp.File("s.dxf")) + " " + Shell(temp.File("s.txt")),
                      error))
      << error;
  ExpectSplineOn(temp.File("s.dxf"), CurvePoints(temp.File("s.txt")), 1e-4);
}

// ---- traces and old faces ----------------------------------------------------------

// The outline of four corners in the order a solid is filled: 1, 2, 4, 3.
std::vector<std::vector<double>> FillOutline(const std::vector<XY>& c) {
  const int order[] = {0, 1, 3, 2, 0};
  std::vector<std::vector<double>> lines;
  for (int i = 0; i < 4; ++i) lines.push_back({c[order[i]].x, c[order[i]].y, c[order[i + 1]].x, c[order[i + 1]].y});
  return lines;
}

void ExpectDrawnLines(const ProbeOutput& r, const std::vector<std::vector<double>>& expected) {
  const auto lines = DrawnLines(r);
  ASSERT_EQ(lines.size(), expected.size()) << r.out.substr(0, 3000);
  for (size_t i = 0; i < lines.size(); ++i)
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(lines[i][k], expected[i][k], 1e-6) << i;
  EXPECT_TRUE(LinesStartingWith(r.out, "message ").empty()) << r.out.substr(0, 3000);
}

// A TRACE is drawn on every road, as a SOLID of its corners is.
TEST(ProbeImport, TraceIsDrawnOnEveryRoad) {
  const std::string python = jv::test::PythonWithEzdxf();
  JV_REQUIRE_INPUT(!python.empty(), "python3-ezdxf (it makes the TRACE fixture)");
  TempFolder temp("jv_probe_trace");
  std::string error;
  ASSERT_TRUE(MakeFixture(temp, python, "trace " + Shell(temp.File("t.dxf")) + " " + Shell(temp.File("t.txt")), error))
      << error;
  const std::vector<XY> corners = CurvePoints(temp.File("t.txt"));
  ASSERT_EQ(corners.size(), 4u);
  for (ImportRoad road : {ImportRoad::Open, ImportRoad::DwgReadItem, ImportRoad::DxfReadItem}) {
    SCOPED_TRACE(ImportRoadName(road));
    ExpectDrawnLines(ReadOnRoad(temp.File("t.dxf"), road), FillOutline(corners));
  }
}

// An AC1003 3DFACE record of 96 bytes holds a 2-D first corner and three
// 3-D ones: each corner where the file holds it.
TEST(ProbeImport, OldFaceWithATwoDFirstCornerKeepsEveryCorner) {
  using dwg12_fixture::Dwg12Bytes;
  Dwg12Bytes corners;
  corners.F64(0).F64(0);
  for (const XY& c : {XY{10, 0}, XY{10, 10}, XY{0, 10}}) corners.F64(c.x).F64(c.y).F64(5);
  dwg12_fixture::R12File file;
  file.version = "AC1003";
  file.layerColor = 7;
  file.entities = {dwg12_fixture::Record(22, 0, corners, 96)};  // no check sum before AC1009
  ASSERT_EQ(file.entities[0].b.size(), 96u);
  TempFolder temp("jv_probe_old_face");
  const std::vector<std::uint8_t> bytes = file.Build();
  temp.Write("face.dwg", std::string(bytes.begin(), bytes.end()));
  const std::vector<std::vector<double>> expected = {{0, 0, 10, 0}, {10, 0, 10, 10}, {10, 10, 0, 10}, {0, 10, 0, 0}};
  for (ImportRoad road : {ImportRoad::Open, ImportRoad::DwgReadItem}) {
    SCOPED_TRACE(ImportRoadName(road));
    ExpectDrawnLines(ReadOnRoad(temp.File("face.dwg"), road), expected);
  }
}

}  // namespace
