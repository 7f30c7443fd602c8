// Extrusions no plane can be made of: the length of (1e155, 1e155, 1e155)
// overflows the doubles, that of (0, 0, 1e-160) falls below them, and
// (0, 0, 0) has none. Each turned every point of its entity to the origin:
// an INSERT of such an extrusion lost its block's line and mirrored its
// arc, unsaid. Every road through the CAD engine (File > Open, the
// DWG-read item, the read at the start) now leaves each entity whose
// points lie in its extrusion's plane out by name, from a DXF and from a
// DWG; a line keeps its world ends whatever its extrusion says and comes
// in, and so does the line after them.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "platform/text/read_text_ids.h"
#include "probe_import_samples.h"
#include "probe_open_drawing.h"
#include "probe_runner.h"
#include "temp_folder.h"
#include "tests/import/dwg/readers/dwg12_fixture.h"
#include "required_inputs.h"

namespace probe_extrusions {

namespace fs = std::filesystem;
using probe_open::kEngineWays;
using probe_open::OpenDrawing;
using probe_open::ReadBy;
using probe_open::Text;
using probe_open::Way;
using probe_open::WayRow;
using probe_test::LinesStartingWith;
using probe_test::ProbeOutput;

using jv::read_text::kLeftOut;

struct Direction {
  const char* x;
  const char* y;
  const char* z;
};

// The elements and the left-out box a read gave.
struct Read {
  std::vector<std::string> elements;
  std::vector<std::string> messages;
};

Read ReadOf(const ProbeOutput& r) {
  Read read;
  for (const std::string& e : LinesStartingWith(r.out, "element ")) {
    const size_t at = e.find("geom=");
    read.elements.push_back(e.substr(at, e.find(' ', at) - at));
  }
  read.messages = LinesStartingWith(r.out, "message ");
  return read;
}

const char kAnchor[] = "geom=0.000000,0.000000,100.000000,0.000000";
const char kLine[] = "geom=50.000000,50.000000,60.000000,50.000000";

// ---- DXF ----------------------------------------------------------------------------

// A block B of a line and an arc; every kind that lies in its extrusion's
// plane, and a line, with the extrusion; a sound line last.
std::string DxfFile(const Direction& n) {
  const std::string ext = "210\n" + std::string(n.x) + "\n220\n" + n.y + "\n230\n" + n.z + "\n";
  std::string s = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nB\n70\n0\n10\n0\n20\n0\n"
                  "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n10\n21\n10\n"
                  "0\nARC\n8\n0\n10\n0\n20\n0\n40\n5\n50\n0\n51\n90\n0\nENDBLK\n0\nENDSEC\n"
                  "0\nSECTION\n2\nENTITIES\n";
  s += "0\nCIRCLE\n8\n0\n10\n5\n20\n5\n40\n2\n" + ext;
  s += "0\nARC\n8\n0\n10\n5\n20\n5\n40\n2\n50\n0\n51\n90\n" + ext;
  s += "0\nELLIPSE\n8\n0\n10\n5\n20\n5\n11\n3\n21\n0\n40\n0.5\n41\n0\n42\n6.283185307179586\n" + ext;
  s += "0\nLWPOLYLINE\n8\n0\n90\n2\n70\n0\n10\n0\n20\n0\n10\n5\n20\n0\n" + ext;
  s += "0\nPOLYLINE\n8\n0\n66\n1\n70\n0\n" + ext +
       "0\nVERTEX\n8\n0\n10\n0\n20\n0\n0\nVERTEX\n8\n0\n10\n5\n20\n0\n0\nSEQEND\n8\n0\n";
  s += "0\nTEXT\n8\n0\n10\n0\n20\n0\n40\n2.5\n1\nA\n" + ext;
  s += "0\nMTEXT\n8\n0\n10\n0\n20\n0\n40\n2.5\n1\nA\n" + ext;
  s += "0\nSOLID\n8\n0\n10\n0\n20\n0\n11\n1\n21\n0\n12\n0\n22\n1\n13\n1\n23\n1\n" + ext;
  s += "0\nHATCH\n8\n0\n10\n0\n20\n0\n30\n0\n" + ext +
       "2\nLEVEL\n70\n0\n71\n0\n91\n1\n92\n3\n72\n0\n73\n1\n93\n4\n10\n0\n20\n0\n10\n10\n20\n0\n10\n10\n20\n10\n"
       "10\n0\n20\n10\n97\n0\n75\n1\n76\n1\n52\n0\n41\n1\n77\n0\n78\n1\n53\n0\n43\n0\n44\n0.5\n45\n0\n46\n1\n"
       "79\n0\n98\n0\n";
  s += "0\nINSERT\n8\n0\n2\nB\n10\n0\n20\n0\n" + ext;
  s += "0\nLINE\n8\n0\n10\n50\n20\n50\n11\n60\n21\n50\n" + ext;
  return s + "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n100\n21\n0\n0\nENDSEC\n0\nEOF\n";
}

struct DxfRow {
  const char* name;
  Direction n;
};

const DxfRow kDxfRows[] = {
    // The reported INSERT's.
    {"each_way_1e155", {"1e155", "1e155", "1e155"}},
    {"z_1e200", {"0", "0", "1e200"}},
    {"z_1e_minus_160", {"0", "0", "1e-160"}},
    {"zero", {"0", "0", "-0"}},
};

class DxfExtrusion : public testing::TestWithParam<std::tuple<DxfRow, WayRow>> {};

TEST_P(DxfExtrusion, LeavesTheEntitiesInItsPlaneOutByName) {
  const auto& [row, way] = GetParam();
  TempFolder temp("jv_probe_extrusion");
  temp.Write("e.dxf", DxfFile(row.n));
  const OpenDrawing open(temp);
  const Read r = ReadOf(ReadBy(way.way, open, temp.File("e.dxf")));
  EXPECT_EQ(r.elements, (std::vector<std::string>{kLine, kAnchor}));
  ASSERT_EQ(r.messages.size(), 1u);
  EXPECT_NE(r.messages[0].find("text=\"" + Text(kLeftOut) +
                               "ARC 1, CIRCLE 1, ELLIPSE 1, HATCH 1, INSERT 1, LWPOLYLINE 1, MTEXT 1, POLYLINE 1, "
                               "SOLID 1, TEXT 1\""),
            std::string::npos)
      << r.messages[0];
}

INSTANTIATE_TEST_SUITE_P(Probe, DxfExtrusion,
                         testing::Combine(testing::ValuesIn(kDxfRows), testing::ValuesIn(kEngineWays)),
                         probe_open::RowOnWayName);

// Extrusions a plane is made of, long or short, come in without a word.
TEST(ProbeExtrusions, UsableDirectionsComeInSilently) {
  TempFolder temp("jv_probe_extrusion_usable");
  const OpenDrawing open(temp);
  for (const Direction& n : {Direction{"0", "0", "-1"}, Direction{"0", "0", "1e150"}, Direction{"1e-150", "0", "1e-150"}}) {
    SCOPED_TRACE(std::string(n.x) + " " + n.y + " " + n.z);
    temp.Write("e.dxf", DxfFile(n));
    const Read r = ReadOf(ReadBy(Way::Open, open, temp.File("e.dxf")));
    EXPECT_TRUE(r.messages.empty()) << r.messages[0];
    EXPECT_GT(r.elements.size(), 12u);
  }
}

// ---- DWG ----------------------------------------------------------------------------

using dwg12_fixture::Dwg12Bytes;
using dwg12_fixture::R12File;
using dwg12_fixture::Record;

// An R12 drawing: a circle, an arc, a solid, an insert of the anonymous
// block (a line and an arc) and a line, each with the extrusion; a sound
// line last. Numbers as small as 1e-160 are numbers a drawing holds.
std::vector<std::uint8_t> DwgFile(double z) {
  const auto ext = [z](Dwg12Bytes b) { return b.F64(0).F64(0).F64(z); };
  R12File file;
  file.entities = {
      Record(3, 1, ext(Dwg12Bytes().F64(5).F64(5).F64(2))),
      Record(8, 1, ext(Dwg12Bytes().F64(5).F64(5).F64(2).F64(0).F64(1.5707963267948966))),
      Record(11, 1, ext(Dwg12Bytes().F64(0).F64(0).F64(1).F64(0).F64(0).F64(1).F64(1).F64(1))),
      Record(14, 0x100, ext(Dwg12Bytes().U16(5).F64(0).F64(0))),
      Record(1, 1, ext(Dwg12Bytes().F64(50).F64(50).F64(0).F64(60).F64(50).F64(0))),
      Record(1, 0, Dwg12Bytes().F64(0).F64(0).F64(0).F64(100).F64(0).F64(0)),
  };
  Dwg12Bytes arc;
  arc.F64(0).F64(0).F64(5).F64(0).F64(1.5707963267948966);
  file.blocks = {Record(12, 0, Dwg12Bytes().F64(0).F64(0)),
                 Record(1, 0, Dwg12Bytes().F64(0).F64(0).F64(0).F64(10).F64(10).F64(0)), Record(8, 0, arc),
                 Record(13, 0, Dwg12Bytes())};
  file.blocksEndZero = false;
  return file.Build();
}

struct DwgRow {
  const char* name;
  double z;
  const char* leftOut;
};

const DwgRow kDwgRows[] = {
    {"z_1e_minus_160", 1e-160, "ARC 1, CIRCLE 1, INSERT 1, SOLID 1"},
    {"zero", 0, "ARC 1, CIRCLE 1, INSERT 1, SOLID 1"},
};

class DwgExtrusion : public testing::TestWithParam<std::tuple<DwgRow, WayRow>> {};

TEST_P(DwgExtrusion, LeavesTheEntitiesInItsPlaneOutByName) {
  const auto& [row, way] = GetParam();
  TempFolder temp("jv_probe_dwg_extrusion");
  const std::vector<std::uint8_t> bytes = DwgFile(row.z);
  temp.Write("e.dwg", std::string(bytes.begin(), bytes.end()));
  const OpenDrawing open(temp);
  const Read r = ReadOf(ReadBy(way.way, open, temp.File("e.dwg")));
  EXPECT_EQ(r.elements, (std::vector<std::string>{kLine, kAnchor}));
  ASSERT_EQ(r.messages.size(), 1u);
  EXPECT_NE(r.messages[0].find("text=\"" + Text(kLeftOut) + row.leftOut + "\""), std::string::npos) << r.messages[0];
}

INSTANTIATE_TEST_SUITE_P(Probe, DwgExtrusion,
                         testing::Combine(testing::ValuesIn(kDwgRows), testing::ValuesIn(kEngineWays)),
                         probe_open::RowOnWayName);

// The reported drawing as it is: the INSERT is named, the line beside it
// comes in.
class ReportedExtrusion : public testing::TestWithParam<WayRow> {};

TEST_P(ReportedExtrusion, NamesTheInsert) {
  const fs::path file = probe_import::SharedCase(fs::path("numbers") / "insert_extrusion_1e155.dxf");
  JV_REQUIRE_INPUT(!file.empty(), "shared cases");
  TempFolder temp("jv_probe_extrusion_case");
  fs::copy_file(file, temp.File("insert.dxf"));
  const OpenDrawing open(temp);
  const Read r = ReadOf(ReadBy(GetParam().way, open, temp.File("insert.dxf")));
  EXPECT_EQ(r.elements, std::vector<std::string>{"geom=100.000000,100.000000,200.000000,100.000000"});
  ASSERT_EQ(r.messages.size(), 1u);
  EXPECT_NE(r.messages[0].find("text=\"" + Text(kLeftOut) + "INSERT 1\""), std::string::npos) << r.messages[0];
}

INSTANTIATE_TEST_SUITE_P(Probe, ReportedExtrusion, testing::ValuesIn(kEngineWays),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace probe_extrusions
