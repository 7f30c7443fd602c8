// Hatches whose pattern asks for hundreds of thousands of lines, read
// through every road of the CAD engine (File > Open, the DWG-read item,
// the read at the start), from a DXF and from a DWG. A read fills its
// hatches with as many lines as its copies of blocks may make (a million
// elements): a hatch within that comes in whole and silently, one past it
// comes in cut at the bound and the read says so. A reported square that
// asked for about 445 000 lines came in as 100 000, half of it, unsaid.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/text/read_text_ids.h"
#include "probe_import_samples.h"
#include "probe_open_drawing.h"
#include "probe_runner.h"
#include "temp_folder.h"
#include "tests/import/dwg/readers/dwg_object_fixture.h"
#include "tests/import/dwg/readers/r2000_fixture.h"
#include "required_inputs.h"

namespace probe_hatch_fill {

namespace fs = std::filesystem;
using probe_open::kEngineWays;
using probe_open::OpenDrawing;
using probe_open::ReadBy;
using probe_open::Text;
using probe_open::Way;
using probe_open::WayRow;
using probe_test::LinesStartingWith;
using probe_test::ProbeOutput;

using jv::read_text::kPatternLinesCut;

// The square (0, 0) to (side, side), hatched with level lines at y 0.5,
// 1.5 and on: `side` lines. A line from (0, -5) to (10, -5) follows.
std::string DxfFile(int side) {
  const std::string n = std::to_string(side);
  std::string s = "0\nSECTION\n2\nENTITIES\n0\nHATCH\n8\n0\n10\n0\n20\n0\n30\n0\n210\n0\n220\n0\n230\n1\n"
                  "2\nLEVEL\n70\n0\n71\n0\n91\n1\n92\n3\n72\n0\n73\n1\n93\n4\n";
  const std::string o = "0";
  for (const auto& [x, y] : std::vector<std::pair<std::string, std::string>>{{o, o}, {n, o}, {n, n}, {o, n}})
    s += "10\n" + x + "\n20\n" + y + "\n";
  s += "97\n0\n75\n1\n76\n1\n52\n0\n41\n1\n77\n0\n78\n1\n53\n0\n43\n0\n44\n0.5\n45\n0\n46\n1\n79\n0\n98\n0\n";
  return s + "0\nLINE\n8\n0\n10\n0\n20\n-5\n11\n10\n21\n-5\n0\nENDSEC\n0\nEOF\n";
}

// The same as an AC1015 drawing: the hatch, a class of its own, and the line.
std::string DwgFile(int side) {
  using namespace dwgtest;
  constexpr int kHatchClass = 500;
  const double n = side;
  const DwgWriter::Common c;
  DwgWriter classes(kR2000);
  classes.BS(kHatchClass).BS(0).T("ObjectDBX Classes").T("AcDbHatch").T("HATCH").B(0).BS(0x1F2);
  DwgWriter hatch(kR2000);
  hatch.BS(kHatchClass).Frame(0x40).CommonHead(c);
  // Elevation, extrusion, name, not solid, not associative, one path of
  // four line edges.
  hatch.BD(0).Pt3BD(0, 0, 1).T("LEVEL").B(0).B(0).BL(1).BL(1).BL(4);
  const double corners[5][2] = {{0, 0}, {n, 0}, {n, n}, {0, n}, {0, 0}};
  for (int k = 0; k < 4; ++k) hatch.RC(1).Pt2RD(corners[k][0], corners[k][1]).Pt2RD(corners[k + 1][0], corners[k + 1][1]);
  // No boundary objects; style, user-defined pattern of one line family.
  hatch.BL(0).BS(0).BS(1).BD(0).BD(1).B(0).BS(1).BD(0).Pt2BD(0, 0.5).Pt2BD(0, 1).BS(0);
  hatch.BL(0).CommonHandles(c, 0, 0);
  DwgWriter line(kR2000);
  line.BS(19).Frame(0x41).CommonHead(c).B(1).RD(0).DD(0, 10).RD(-5).DD(-5, -5).BT(0).BE().CommonHandles(c, 0, 0);
  R15File file;
  file.checkSums = true;
  file.classes = classes.Pack();
  file.objects = {{0x40, hatch.Pack()}, {0x41, line.Pack()}};
  file.blocks = {{{0x40, 0}, {0x41, 1}}};
  const std::vector<std::uint8_t> bytes = file.Build();
  return std::string(bytes.begin(), bytes.end());
}

struct FillRow {
  const char* name;
  const char* extension;
  std::string (*file)(int side);
  int side;
  size_t elements;  // the hatch's lines and the line after it
  bool cut;
};

const FillRow kFills[] = {
    // As many lines as the reported square: whole.
    {"dxf_445000_lines", "dxf", DxfFile, 445'000, 445'001, false},
    {"dxf_1200000_lines", "dxf", DxfFile, 1'200'000, 1'000'001, true},
    {"dwg_445000_lines", "dwg", DwgFile, 445'000, 445'001, false},
    {"dwg_1200000_lines", "dwg", DwgFile, 1'200'000, 1'000'001, true},
};

class HatchFill : public testing::TestWithParam<std::tuple<FillRow, WayRow>> {};

TEST_P(HatchFill, IsWholeWithinTheBoundOrSaidCut) {
  const auto& [row, way] = GetParam();
  TempFolder temp("jv_probe_hatch_fill");
  const std::string name = std::string("h.") + row.extension;
  temp.Write(name, row.file(row.side));
  const OpenDrawing open(temp);
  const ProbeOutput r = ReadBy(way.way, open, temp.File(name), "--count --log");
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  EXPECT_EQ(LinesStartingWith(r.out, "count "),
            std::vector<std::string>{"count elements=" + std::to_string(row.elements) + " text-bytes=0"});
  const auto messages = LinesStartingWith(r.out, "message ");
  if (!row.cut) {
    EXPECT_TRUE(messages.empty()) << r.out.substr(0, 3000);
    return;
  }
  ASSERT_EQ(messages.size(), 1u) << r.out.substr(0, 3000);
  EXPECT_NE(r.out.find(temp.File(name) + "\n" + Text(kPatternLinesCut)), std::string::npos) << r.out.substr(0, 3000);
}

INSTANTIATE_TEST_SUITE_P(Probe, HatchFill, testing::Combine(testing::ValuesIn(kFills), testing::ValuesIn(kEngineWays)),
                         probe_open::RowOnWayName);

// The reported square as it is: every one of its lines, silently.
class ReportedHatch : public testing::TestWithParam<WayRow> {};

TEST_P(ReportedHatch, ComesInWhole) {
  const fs::path file = probe_import::SharedCase(fs::path("numbers") / "hatch_half_filled.dxf");
  JV_REQUIRE_INPUT(!file.empty(), "shared cases");
  TempFolder temp("jv_probe_hatch_case");
  fs::copy_file(file, temp.File("hatch.dxf"));
  const OpenDrawing open(temp);
  const ProbeOutput r = ReadBy(GetParam().way, open, temp.File("hatch.dxf"), "--count --log");
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  EXPECT_TRUE(LinesStartingWith(r.out, "message ").empty()) << r.out.substr(0, 3000);
  const auto count = LinesStartingWith(r.out, "count elements=");
  ASSERT_EQ(count.size(), 1u) << r.out.substr(0, 3000);
  // 1000 * sqrt(2) across, lines 0.003175 apart.
  EXPECT_GT(std::stol(count[0].substr(15)), 445'000) << count[0];
}

INSTANTIATE_TEST_SUITE_P(Probe, ReportedHatch, testing::ValuesIn(kEngineWays),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace probe_hatch_fill
