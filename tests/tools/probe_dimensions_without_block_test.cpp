// Linear dimensions whose block is missing, read on every road that reads
// them (File > Open, the start-up read, the DWG-read item, the DXF-read
// item; from DXF, R2000 DWG and R12 DWG) and compared with what ezdxf draws
// of them: extension lines square to a dimension line through P10, the
// text the file gives.
//
// - x_acad_p10_ovr.dxf and x_acad_p10_ovr_mm.dxf of the cases: group 1
//   "OVR" and "<> mm" showed the measured "50.0000".
// - P10 where ezdxf puts it, at the foot of P13's extension line: the
//   dimension was drawn crooked.
// - A drawing of such dimensions alone: an arrowhead at the origin each.
// - item_dim_missing_block.dxf and item_dim_noname.dxf: the DXF-read item
//   left the first out, and placed the wheel of the INSERT read before the
//   second at the origin.
// - The DWG roads read no text of a dimension (and R12 none of its points).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "probe_import_samples.h"
#include "probe_open_drawing.h"
#include "probe_runner.h"
#include "required_inputs.h"
#include "temp_folder.h"
#include "tests/import/dwg/readers/dwg12_fixture.h"
#include "tests/import/dwg/readers/dwg_object_fixture.h"
#include "tests/import/dwg/readers/r2000_fixture.h"

// Named: the probe's test files are also built as one unit.
namespace probe_dimensions_without_block {

namespace fs = std::filesystem;
using probe_import::Geom;
using probe_open::OpenDrawing;
using probe_open::ReadBy;
using probe_open::Way;
using probe_test::LinesStartingWith;
using probe_test::ProbeOutput;

// The dimensions of the files this test writes: measured from P13 (100, 50)
// to P14 (150, 50), their line at Y 70, their text's middle (125, 71).
constexpr double kX13 = 100, kX14 = 150, kY = 50, kLineY = 70;

std::string Dimension(double p10x, const std::string& text, const std::string& block = "") {
  std::string s = "0\nDIMENSION\n8\n0\n";
  if (!block.empty()) s += "2\n" + block + "\n";
  if (!text.empty()) s += "1\n" + text + "\n";
  s += "10\n" + std::to_string(p10x) + "\n20\n70\n30\n0\n11\n125\n21\n71\n31\n0\n70\n32\n";
  s += "13\n100\n23\n50\n33\n0\n14\n150\n24\n50\n34\n0\n50\n0\n";
  return s;
}

std::string Dxf(const std::string& entities) {
  return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + entities +
         "0\nENDSEC\n0\nEOF\n";
}

// As ezdxf writes it: P10 on P13's extension line.
std::string EzdxfPoint10() { return Dxf(Dimension(kX13, "<> mm", "*D3")); }
// Two dimensions and nothing else, neither with a block.
std::string DimensionsAlone() { return Dxf(Dimension(kX14, "") + Dimension(kX13, "<>")); }

// The same dimension as an R2000 DWG, its block handle null.
std::vector<uint8_t> R2000Dwg() {
  using namespace dwgtest;
  R15File file;
  file.checkSums = true;
  const DwgWriter::Common common;
  DwgWriter w(kR2000);
  w.BS(21).Frame(0x40).CommonHead(common).Pt3BD(0, 0, 1).Pt2RD(125, 71).BD(0).RC(32).T("<> mm").Pt2BD(0, 0);
  w.Pt3BD(1, 1, 1).BD(0).BS(5).BS(1).Pt2BD(1, 0).Pt2RD(0, 0);
  w.Pt3BD(kX13, kY, 0).Pt3BD(kX14, kY, 0).Pt3BD(kX13, kLineY, 0).Pt2BD(0, 0);
  w.CommonHandles(common, 0, 0).H(5, 0).H(5, 0);
  file.objects = {{0x40, w.Pack()}};
  file.blocks = {{{0x40, 0}}};
  return file.Build();
}

// And as an R12 DWG: a block index of no block; the definition point, the
// text's middle, the kind, the text; P13, P14 and the rotation.
std::vector<uint8_t> R12Dwg() {
  using namespace dwg12_fixture;
  R12File file;
  Dwg12Bytes f;
  f.U16(99);
  f.F64(kX13).F64(kLineY).F64(0).F64(125).F64(71).U8(32).Str("<> mm");
  f.F64(kX13).F64(kY).F64(0).F64(kX14).F64(kY).F64(0).F64(0);
  file.entities.push_back(Record(23, 2 | 4 | 0x08 | 0x10 | 0x100, f));
  return file.Build();
}

enum class Kind { Dxf, Dwg };

struct DimRow {
  const char* name;
  Kind kind;
  const char* sharedCase;          // a file of the cases, or
  std::string (*dxf)();            // a DXF this test writes, or
  std::vector<uint8_t> (*dwg)();   // a DWG
  double x13, y13, lineY;          // P13 (P14 50 to its right) and the dimension line
  std::vector<std::string> texts;  // the dimensions' texts, in order
  bool wheel;                      // the wheel of item_*.dxf, placed once at (100, 100)
};
void PrintTo(const DimRow& r, std::ostream* os) { *os << r.name; }

const DimRow kDxfRows[] = {
    {"acad_ovr", Kind::Dxf, "reads/x_acad_p10_ovr.dxf", nullptr, nullptr, 0, 0, 20, {"OVR"}, false},
    {"acad_measure_mm", Kind::Dxf, "reads/x_acad_p10_ovr_mm.dxf", nullptr, nullptr, 0, 0, 20, {"50.0000 mm"}, false},
    {"ezdxf_point_10", Kind::Dxf, nullptr, EzdxfPoint10, nullptr, kX13, kY, kLineY, {"50.0000 mm"}, false},
    {"dimensions_alone", Kind::Dxf, nullptr, DimensionsAlone, nullptr, kX13, kY, kLineY, {"50.0000", "50.0000"},
     false},
    {"item_missing_block", Kind::Dxf, "reads/item_dim_missing_block.dxf", nullptr, nullptr, 0, 0, 20, {"50.0000"},
     true},
    {"item_no_block_name", Kind::Dxf, "reads/item_dim_noname.dxf", nullptr, nullptr, 0, 0, 20, {"50.0000"}, true},
};
// The DWG roads, which read the same dimension of a DWG.
const DimRow kDwgRows[] = {
    {"r2000_dwg", Kind::Dwg, nullptr, nullptr, R2000Dwg, kX13, kY, kLineY, {"50.0000 mm"}, false},
    {"r12_dwg", Kind::Dwg, nullptr, nullptr, R12Dwg, kX13, kY, kLineY, {"50.0000 mm"}, false},
};

struct Element {
  int type;
  std::vector<double> g;
  std::string text;
};

std::vector<Element> Elements(const std::string& out) {
  std::vector<Element> all;
  for (const std::string& line : LinesStartingWith(out, "element ")) {
    const size_t type = line.find(" type="), text = line.find(" text1=\"");
    const size_t end = line.find("\" text2=");
    all.push_back({std::stoi(line.substr(type + 6)), Geom(line),
                   text == std::string::npos ? "" : line.substr(text + 8, end - text - 8)});
  }
  return all;
}

// The file of the row, written or copied into `temp`; empty when the
// cases are absent.
fs::path FileOf(const DimRow& row, const TempFolder& temp) {
  if (row.sharedCase) {
    const fs::path file = probe_import::SharedCase(row.sharedCase);
    if (file.empty()) return {};
    fs::copy_file(file, temp.File(file.filename().string()), fs::copy_options::overwrite_existing);
    return temp.File(file.filename().string());
  }
  if (row.dxf) {
    temp.Write(std::string(row.name) + ".dxf", row.dxf());
    return temp.File(std::string(row.name) + ".dxf");
  }
  const std::vector<uint8_t> bytes = row.dwg();
  temp.Write(std::string(row.name) + ".dwg", std::string(bytes.begin(), bytes.end()));
  return temp.File(std::string(row.name) + ".dwg");
}

class DimensionWithoutBlock : public testing::TestWithParam<std::tuple<DimRow, probe_open::WayRow>> {};

TEST_P(DimensionWithoutBlock, IsDrawnFromItsPointsWithItsText) {
  const auto& [row, way] = GetParam();
  TempFolder temp("jv_probe_dimensions_without_block");
  const fs::path file = FileOf(row, temp);
  JV_REQUIRE_INPUT(!file.empty(), "shared cases");
  const OpenDrawing open(temp);
  const ProbeOutput r = ReadBy(way.way, open, file.string());
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  EXPECT_TRUE(LinesStartingWith(r.out, "message ").empty()) << r.out.substr(0, 3000);
  const std::vector<Element> elements = Elements(r.out);
  const double x13 = row.x13, x14 = row.x13 + 50, y = row.y13, lineY = row.lineY;
  // The wheel of the INSERT before the dimension, once, where it placed it.
  size_t wheels = 0;
  for (const Element& e : elements) {
    if (e.type != 2) continue;
    ++wheels;
    EXPECT_NEAR(e.g[0], 100, 1e-6);
    EXPECT_NEAR(e.g[1], 100, 1e-6);
  }
  EXPECT_EQ(wheels, row.wheel ? 1u : 0u);
  std::vector<std::string> texts;
  if (way.way == Way::DxfReadItem) {
    // The drawing's own linear dimension: text on the line above its
    // middle, from P13 to P14, extension lines upwards.
    for (const Element& e : elements) {
      if (e.type != 16) continue;
      texts.push_back(e.text);
      ASSERT_EQ(e.g.size(), 7u);
      const std::vector<double> want = {x13 + 25, lineY, x13, y, x14, y, std::acos(0.0)};
      for (size_t k = 0; k < want.size(); ++k) EXPECT_NEAR(e.g[k], want[k], 1e-6) << k;
    }
  } else {
    // Lines, arrowheads and a text. Every line longer than an arrowhead
    // runs level or upright: the extension lines at P13 and P14 up to the
    // dimension line, the dimension line from one to the other within an
    // overshoot of 0.18 below P10's height.
    double extension13 = -1, extension14 = -1, lineFrom = 1e300, lineTo = -1e300;
    for (const Element& e : elements) {
      if (e.type == 32) texts.push_back(e.text);
      // Nothing at the origin, where the drawing has nothing.
      if (x13 != 0 && e.type != 32)
        for (size_t k = 0; k + 1 < e.g.size() && k < 4; k += 2)
          EXPECT_GT(std::hypot(e.g[k], e.g[k + 1]), 1) << "type " << e.type;
      if (e.type != 1) continue;
      const double dx = e.g[2] - e.g[0], dy = e.g[3] - e.g[1];
      if (std::hypot(dx, dy) < 0.5) continue;  // an arrowhead's side or a tick
      EXPECT_TRUE(std::fabs(dx) < 1e-9 || std::fabs(dy) < 1e-9) << e.g[0] << "," << e.g[1] << " " << e.g[2] << ","
                                                              << e.g[3];
      if (std::fabs(dx) < 1e-9 && std::fabs(e.g[0] - x13) < 1e-9) extension13 = std::max(e.g[1], e.g[3]);
      if (std::fabs(dx) < 1e-9 && std::fabs(e.g[0] - x14) < 1e-9) extension14 = std::max(e.g[1], e.g[3]);
      if (std::fabs(dy) < 1e-9 && e.g[1] > lineY - 0.2 && e.g[1] <= lineY + 1e-9) {
        lineFrom = std::min({lineFrom, e.g[0], e.g[2]});
        lineTo = std::max({lineTo, e.g[0], e.g[2]});
      }
    }
    EXPECT_NEAR(extension13, lineY, 1e-6);
    EXPECT_NEAR(extension14, lineY, 1e-6);
    EXPECT_NEAR(lineFrom, x13, 1e-6);
    EXPECT_NEAR(lineTo, x14, 1e-6);
  }
  EXPECT_EQ(texts, row.texts);
}

INSTANTIATE_TEST_SUITE_P(Dxf, DimensionWithoutBlock,
                         testing::Combine(testing::ValuesIn(kDxfRows), testing::ValuesIn(probe_open::kDxfWays)),
                         probe_open::RowOnWayName);
INSTANTIATE_TEST_SUITE_P(Dwg, DimensionWithoutBlock,
                         testing::Combine(testing::ValuesIn(kDwgRows), testing::ValuesIn(probe_open::kEngineWays)),
                         probe_open::RowOnWayName);

}  // namespace probe_dimensions_without_block
