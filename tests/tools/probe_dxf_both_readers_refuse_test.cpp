// What the README says both DXF readers do not read, through File > Open
// and the DXF-read item: ARC_DIMENSION, LIGHT and 3DLINE are left out and
// named, and so is a table (ACAD_TABLE) whose cells' block the file lacks,
// which File > Open once dropped without a word; a binary DXF is refused.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "probe_open_drawing.h"
#include "probe_runner.h"
#include "temp_folder.h"

// Named: the probe's test files are also built as one unit.
namespace probe_dxf_both_readers_refuse {

using probe_open::OpenDrawing;
using probe_open::Road;
using probe_open::LeftOutSaying;
using probe_test::LinesStartingWith;
using probe_test::ProbeOutput;

const std::string kLine = "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n10\n21\n0\n";

const std::string kKindsLeftOut =
    "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1018\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
    // A table naming a block the file does not have.
    "0\nACAD_TABLE\n5\n99\n100\nAcDbEntity\n8\n0\n100\nAcDbBlockReference\n2\n*T1\n10\n0\n20\n0\n30\n0\n"
    "100\nAcDbTable\n280\n0\n11\n1\n21\n0\n31\n0\n90\n0\n91\n1\n92\n1\n141\n10\n142\n40\n"
    "0\nARC_DIMENSION\n5\n9A\n100\nAcDbEntity\n8\n0\n100\nAcDbDimension\n2\n*D1\n10\n0\n20\n0\n30\n0\n"
    "11\n5\n21\n5\n31\n0\n70\n5\n100\nAcDbArcDimension\n13\n10\n23\n0\n33\n0\n14\n0\n24\n10\n34\n0\n"
    "15\n0\n25\n0\n35\n0\n40\n0\n41\n1.57\n"
    "0\nLIGHT\n5\n9B\n100\nAcDbEntity\n8\n0\n100\nAcDbLight\n90\n1\n1\nLight1\n70\n2\n10\n5\n20\n5\n30\n5\n" +
    kLine + "0\nENDSEC\n0\nEOF\n";

// An R12 file of the old 3-D line.
const std::string k3dLine = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
                            "0\n3DLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n20\n21\n20\n31\n0\n" +
                            kLine + "0\nENDSEC\n0\nEOF\n";

// The sentinel of a binary DXF, then a few of its bytes.
const std::string kBinary = std::string("AutoCAD Binary DXF\r\n\x1a\x00", 22) + std::string("\x00\x00SECTION\x00\x02", 11);

struct FileRow {
  const char* name;
  std::string dxf;
  const char* leftOut;  // the kinds named; "" where the file is refused
};

void PrintTo(const FileRow& row, std::ostream* os) { *os << row.name; }

const FileRow kRows[] = {
    {"table_arc_dimension_light", kKindsLeftOut, "ACAD_TABLE 1, ARC_DIMENSION 1, LIGHT 1"},
    {"old_3d_line", k3dLine, "3DLINE 1"},
    {"binary", kBinary, ""},
};

class BothReadersRefuse : public testing::TestWithParam<FileRow> {};

TEST_P(BothReadersRefuse, AsTheReadmeSays) {
  const FileRow& row = GetParam();
  TempFolder temp("jv_probe_both_readers_refuse");
  temp.Write("f.dxf", row.dxf);
  const OpenDrawing open(temp);
  for (const Road road : {Road::Open, Road::DxfReadItem}) {
    SCOPED_TRACE(road == Road::Open ? "File > Open" : "DXF-read item");
    const ProbeOutput r = open.Read(temp.File("f.dxf"), road);
    ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
    const auto messages = LinesStartingWith(r.out, "message ");
    ASSERT_EQ(messages.size(), 1u) << r.out.substr(0, 3000);
    if (*row.leftOut == '\0') {
      EXPECT_NE(messages[0].find("DXF Syntax Error Line is : 1\""), std::string::npos) << messages[0];
      open.ExpectKept(r);
      continue;
    }
    EXPECT_NE(messages[0].find(LeftOutSaying(row.leftOut)), std::string::npos)
        << messages[0];
    // The line beside them comes in.
    EXPECT_NE(r.out.find("geom=0.000000,0.000000,10.000000,0.000000 "), std::string::npos) << r.out.substr(0, 3000);
  }
}

INSTANTIATE_TEST_SUITE_P(Probe, BothReadersRefuse, testing::ValuesIn(kRows),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace probe_dxf_both_readers_refuse
