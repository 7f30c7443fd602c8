// A SPLINE that gives its knot count but no knot values, and texts and
// layer names written in "\M+" codes, read on every road that reads them,
// from DXF and from R2000 DWG, compared with what ezdxf makes of the spline
// (its points frozen below) and with the code page the codes name.
//
// - The spline was drawn as its control polygon, up to 1.48 off the curve
//   ezdxf and GDAL draw (a clamped uniform knot vector), and the read said
//   the file was damaged.
// - "\m+" in lower case stayed as text though "\M+" was decoded; a code
//   cut off by the end of its text vanished uncounted; a layer named in
//   "\M+" codes kept the codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/text/read_text_ids.h"
#include "probe_import_samples.h"
#include "probe_open_drawing.h"
#include "probe_runner.h"
#include "temp_folder.h"
#include "tests/import/dwg/readers/dwg_object_fixture.h"
#include "tests/import/dwg/readers/r2000_fixture.h"

// Named: the probe's test files are also built as one unit.
namespace probe_knotless_splines_text_codes {

using probe_import::Geom;
using probe_open::OpenDrawing;
using probe_open::ReadBy;
using probe_open::Text;
using probe_open::Way;
using probe_test::LinesStartingWith;
using probe_test::ProbeOutput;

// A zigzag 3 wide of five control points, cubic, on layer "\M+18C41" (窟,
// 8C41 of code page 1, 932); a text "A\m+18C41B\M+195" on it: 窟 in lower
// case, then a code cut off by the end.
struct Pt {
  double x, y;
};
const Pt kControls[] = {{0, 0}, {0.5, 3}, {1.5, 0}, {2.5, 3}, {3, 0}};
// ezdxf's curve (knots 0 0 0 0 0.5 1 1 1 1) at a quarter, half and three
// quarters of its knots.
const Pt kOnCurve[] = {{0, 0}, {0.75, 1.875}, {1.5, 1.5}, {2.25, 1.875}, {3, 0}};
const char* const kLayer = "\\M+18C41";
const char* const kText = "A\\m+18C41B\\M+195";

std::string Dxf() {
  std::string s = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n9\n$DWGCODEPAGE\n3\nANSI_1252\n0\nENDSEC\n";
  s += "0\nSECTION\n2\nENTITIES\n0\nSPLINE\n8\n" + std::string(kLayer) + "\n70\n8\n71\n3\n72\n9\n73\n5\n";
  for (const Pt& c : kControls) s += "10\n" + std::to_string(c.x) + "\n20\n" + std::to_string(c.y) + "\n30\n0\n";
  s += "0\nTEXT\n8\n" + std::string(kLayer) + "\n10\n0\n20\n-10\n40\n2.5\n1\n" + kText + "\n";
  return s + "0\nENDSEC\n0\nEOF\n";
}

// The same as an AC1015 drawing: the layer, the spline (no knot at all)
// and the text.
std::vector<uint8_t> Dwg() {
  using namespace dwgtest;
  R15File file;
  file.checkSums = true;
  const DwgWriter::Common common;
  DwgWriter layer(kR2000);
  layer.BS(51).Frame(0x30).BL(0).T(kLayer).B(1).BS(0).B(0);
  layer.BS(0).BS(3).H(4, 1).H(4, 7).H(3, 0).H(5, 0).H(5, 0).H(5, 0);
  DwgWriter spline(kR2000);
  // Control points: not rational, not closed, not periodic, tolerances,
  // no knot, five points, no weights.
  spline.BS(36).Frame(0x40).CommonHead(common).BS(1).BS(3).B(0).B(0).B(0).Pt2BD(0, 0).BL(0).BL(5).B(0);
  for (const Pt& c : kControls) spline.Pt3BD(c.x, c.y, 0);
  spline.CommonHandles(common, 0x30, 0);
  DwgWriter text(kR2000);
  // Data flags 0xFF: no elevation, alignment point, oblique, rotation,
  // width factor, generation or justification.
  text.BS(1).Frame(0x41).CommonHead(common).RC(0xFF).Pt2RD(0, -10).BE().BT(0).RD(2.5);
  text.T(kText).CommonHandles(common, 0x30, 0).H(5, 0);
  file.objects = {{0x30, layer.Pack()}, {0x40, spline.Pack()}, {0x41, text.Pack()}};
  file.blocks = {{{0x30, 0}, {0x40, 1}, {0x41, 2}}};
  return file.Build();
}

enum class Kind { Dxf, Dwg };
struct FileRow {
  const char* name;
  Kind kind;
};
void PrintTo(const FileRow& r, std::ostream* os) { *os << r.name; }
const FileRow kDxfFile[] = {{"dxf", Kind::Dxf}};
const FileRow kDwgFile[] = {{"r2000_dwg", Kind::Dwg}};

class KnotlessSplineAndCodes : public testing::TestWithParam<std::tuple<FileRow, probe_open::WayRow>> {};

TEST_P(KnotlessSplineAndCodes, ComeInAsTheyAreMeant) {
  const auto& [file, way] = GetParam();
  TempFolder temp("jv_probe_knotless_codes");
  std::string path;
  if (file.kind == Kind::Dxf) {
    temp.Write("codes.dxf", Dxf());
    path = temp.File("codes.dxf");
  } else {
    const std::vector<uint8_t> bytes = Dwg();
    temp.Write("codes.dwg", std::string(bytes.begin(), bytes.end()));
    path = temp.File("codes.dwg");
  }
  const OpenDrawing open(temp);
  const ProbeOutput r = ReadBy(way.way, open, path);
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  // The layer is named by its character, its text decoded, the character
  // the cut code stood for a "?", counted and said.
  std::vector<std::string> layers;
  for (const std::string& l : LinesStartingWith(r.out, "layer ")) layers.push_back(l.substr(l.find(" name=")));
  EXPECT_NE(std::find(layers.begin(), layers.end(), " name=\"窟\" visible=1"), layers.end()) << r.out.substr(0, 3000);
  std::vector<std::string> texts;
  for (const std::string& e : LinesStartingWith(r.out, "element "))
    if (e.find(" type=32 ") != std::string::npos) texts.push_back(e.substr(e.find(" text1=")));
  EXPECT_EQ(texts, std::vector<std::string>{" text1=\"A窟B?\" text2=\"\" text3=\"\""});
  const std::string replaced = Text(jv::read_text::kReplacedCharacters);
  const size_t said = r.out.find(replaced);
  ASSERT_NE(said, std::string::npos) << r.out.substr(0, 3000);
  EXPECT_EQ(r.out.compare(said + replaced.size(), 2, "1\""), 0) << r.out.substr(said, 300);
  EXPECT_EQ(r.out.find(replaced, said + 1), std::string::npos) << "said once";
  // Nothing is said to be damaged.
  EXPECT_EQ(r.out.find(Text(jv::read_text::kDamagedPart)), std::string::npos) << r.out.substr(0, 3000);
  // The DXF-read item leaves splines out (and says so); every other road
  // draws the curve through ezdxf's points.
  if (way.way == Way::DxfReadItem) return;
  std::vector<Pt> ends;
  for (const std::string& e : LinesStartingWith(r.out, "element ")) {
    if (e.find(" type=1 ") == std::string::npos) continue;
    const std::vector<double> g = Geom(e);
    ends.push_back({g[0], g[1]});
    ends.push_back({g[2], g[3]});
  }
  for (const Pt& p : kOnCurve) {
    bool on = false;
    for (const Pt& q : ends) on = on || std::hypot(q.x - p.x, q.y - p.y) < 1e-6;
    EXPECT_TRUE(on) << p.x << "," << p.y;
  }
  for (const Pt& q : ends) EXPECT_LT(q.y, 1.9) << "a vertex of the control polygon: " << q.x << "," << q.y;
}

INSTANTIATE_TEST_SUITE_P(Dxf, KnotlessSplineAndCodes,
                         testing::Combine(testing::ValuesIn(kDxfFile), testing::ValuesIn(probe_open::kDxfWays)),
                         probe_open::RowOnWayName);
INSTANTIATE_TEST_SUITE_P(Dwg, KnotlessSplineAndCodes,
                         testing::Combine(testing::ValuesIn(kDwgFile), testing::ValuesIn(probe_open::kEngineWays)),
                         probe_open::RowOnWayName);

}  // namespace probe_knotless_splines_text_codes
