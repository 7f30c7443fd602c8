// Attributes marked invisible (flag 1) are not drawn, on any road: the DXF
// roads (File > Open, the start-up read, the DWG-read item, the DXF-read
// item) and an old DWG read by the DWG-read item. They were drawn as
// visible texts everywhere (attrib_invisible.dxf of the cases showed
// "HIDDENVAL" beside "A-101"), unlike other readers.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "probe_import_samples.h"
#include "probe_open_drawing.h"
#include "probe_runner.h"
#include "temp_folder.h"
#include "required_inputs.h"

// Named: the probe's test files are also built as one unit.
namespace probe_invisible_attributes {

using probe_open::kDxfWays;
using probe_open::OpenDrawing;
using probe_open::ReadBy;
using probe_open::Road;
using probe_open::WayRow;
using probe_test::LinesStartingWith;
using probe_test::ProbeOutput;

// A block of a line and two attribute definitions placed with their
// attributes, one visible and one invisible; an invisible attribute of no
// definition; an invisible definition the insert gives no value; a
// visible text.
const std::string kAttributes =
    "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n"
    "0\nSECTION\n2\nBLOCKS\n"
    "0\nBLOCK\n8\n0\n2\nTAG\n70\n2\n10\n0\n20\n0\n3\nTAG\n"
    "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n20\n21\n0\n"
    "0\nATTDEF\n8\n0\n10\n0\n20\n2\n40\n2.5\n1\n\n3\n\n2\nPARTNO\n70\n0\n"
    "0\nATTDEF\n8\n0\n10\n0\n20\n-4\n40\n2.5\n1\n\n3\n\n2\nHIDDEN\n70\n1\n"
    "0\nATTDEF\n8\n0\n10\n0\n20\n-8\n40\n2.5\n1\nFIXEDHIDDEN\n3\n\n2\nFIXED\n70\n3\n"
    "0\nENDBLK\n8\n0\n0\nENDSEC\n"
    "0\nSECTION\n2\nENTITIES\n"
    "0\nINSERT\n8\n0\n66\n1\n2\nTAG\n10\n50\n20\n50\n"
    "0\nATTRIB\n8\n0\n10\n50\n20\n52\n40\n2.5\n1\nA-101\n2\nPARTNO\n70\n0\n"
    "0\nATTRIB\n8\n0\n10\n50\n20\n46\n40\n2.5\n1\nHIDDENVAL\n2\nHIDDEN\n70\n1\n"
    "0\nATTRIB\n8\n0\n10\n50\n20\n40\n40\n2.5\n1\nSTRAYVAL\n2\nSTRAY\n70\n1\n"
    "0\nSEQEND\n8\n0\n"
    "0\nTEXT\n8\n0\n10\n0\n20\n0\n40\n2.5\n1\nSHOWN\n"
    "0\nENDSEC\n0\nEOF\n";

std::vector<std::string> Texts(const std::string& out) {
  std::vector<std::string> texts;
  for (const std::string& line : LinesStartingWith(out, "element ")) {
    const size_t at = line.find(" text1=\"");
    if (at == std::string::npos || line.find(" type=32 ") == std::string::npos) continue;
    texts.push_back(line.substr(at + 8, line.find('"', at + 8) - at - 8));
  }
  std::sort(texts.begin(), texts.end());
  return texts;
}

class InvisibleAttributes : public testing::TestWithParam<WayRow> {};

TEST_P(InvisibleAttributes, AreLeftOutUnsaid) {
  TempFolder temp("jv_probe_invisible_attributes");
  temp.Write("attributes.dxf", kAttributes);
  const OpenDrawing open(temp);
  const ProbeOutput r = ReadBy(GetParam().way, open, temp.File("attributes.dxf"));
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  EXPECT_EQ(Texts(r.out), (std::vector<std::string>{"A-101", "SHOWN"})) << r.out.substr(0, 3000);
  // The block's line comes in with them.
  EXPECT_NE(r.out.find("geom=50.000000,50.000000,70.000000,50.000000"), std::string::npos) << r.out.substr(0, 3000);
  EXPECT_TRUE(LinesStartingWith(r.out, "message ").empty()) << r.out.substr(0, 3000);
}

INSTANTIATE_TEST_SUITE_P(Probe, InvisibleAttributes, testing::ValuesIn(probe_open::kDxfWays),
                         [](const auto& i) { return std::string(i.param.name); });

// The old DWG reader keeps an attribute's flags: the R11 drawing of the
// shared test data with its attribute "4" marked invisible in a copy
// (which the reader then also finds damaged, its check sum unchanged)
// loses that text and keeps the others.
TEST(InvisibleAttributes, OldDwgAttributeMarkedInvisibleIsLeftOut) {
  const std::filesystem::path data = probe_import::Samples();
  JV_REQUIRE_INPUT(!data.empty(), "shared test data");
  const std::filesystem::path source = data / "dwg/libredwg/r11/entities-2d.dwg";
  std::ifstream in(source, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The attribute's tag ATTR2, its flags right after it, then its turn.
  const std::string tag = std::string("\x05\x00", 2) + "ATTR2";
  const size_t attrib = bytes.find(tag, bytes.find(tag) + 1);
  ASSERT_NE(attrib, std::string::npos);
  ASSERT_EQ(bytes[attrib + tag.size()], '\0');
  TempFolder temp("jv_probe_invisible_dwg");
  temp.Write("visible.dwg", bytes);
  bytes[attrib + tag.size()] = '\x01';
  temp.Write("invisible.dwg", bytes);
  const OpenDrawing open(temp);
  const ProbeOutput visible = open.Read(temp.File("visible.dwg"), Road::DwgReadItem);
  const ProbeOutput invisible = open.Read(temp.File("invisible.dwg"), Road::DwgReadItem);
  EXPECT_EQ(Texts(visible.out), (std::vector<std::string>{"4", "ATTR1", "FOO"})) << visible.out.substr(0, 3000);
  EXPECT_EQ(Texts(invisible.out), (std::vector<std::string>{"ATTR1", "FOO"})) << invisible.out.substr(0, 3000);
}

}  // namespace probe_invisible_attributes
