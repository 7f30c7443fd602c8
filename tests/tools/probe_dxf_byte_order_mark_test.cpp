// A DXF whose first bytes are the byte-order mark of UTF-8 (as editors on
// Windows save text) was called damaged by File > Open and the start-up
// read and refused by the DXF-read item at its first line. The mark says
// the text is UTF-8: every road reads the file, its texts and names as
// UTF-8 whatever version the header gives. (ezdxf's readfile refuses such
// a file; its recover reads the entities, below, and takes the texts by
// the header's code page, which an R12 file without one leaves to 1252.)
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "probe_import_samples.h"
#include "probe_open_drawing.h"
#include "probe_runner.h"
#include "probe_shapes.h"
#include "required_inputs.h"
#include "temp_folder.h"

// Named: the probe's test files are also built as one unit.
namespace probe_dxf_byte_order_mark {

using probe_open::kDxfWays;
using probe_open::OpenDrawing;
using probe_open::ReadBy;
using probe_open::WayRow;
using probe_shapes::LineShape;
using probe_shapes::Listed;
using probe_shapes::Shapes;
using probe_test::DumpField;
using probe_test::LinesStartingWith;
using probe_test::ProbeOutput;

const std::string kMark = "\xEF\xBB\xBF";

struct MarkRow {
  const char* name;
  const char* sharedCase;  // else `written`
  std::string written;
  std::multiset<std::string> shapes;
  std::vector<std::string> texts;   // the notes' texts, UTF-8
  std::vector<std::string> layers;  // the page's layers, UTF-8
};
void PrintTo(const MarkRow& row, std::ostream* os) { *os << row.name; }

const MarkRow kRows[] = {
    {"shared_r12_ascii",
     "reads/bom_r12_ascii.dxf",
     "",
     {LineShape(0, 0, 50, 0), LineShape(0, 5, 50, 5), "text right"},
     {"hello"},
     {"0", "L1"}},
    // Japanese names and texts in UTF-8, an R12 header naming no code page.
    {"r12_utf8_texts",
     nullptr,
     kMark +
         "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n"
         "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n1\n"
         "0\nLAYER\n2\n図面\n70\n0\n62\n3\n6\nCONTINUOUS\n0\nENDTAB\n0\nENDSEC\n"
         "0\nSECTION\n2\nENTITIES\n"
         "0\nLINE\n8\n図面\n10\n0\n20\n0\n11\n50\n21\n0\n"
         "0\nTEXT\n8\n0\n10\n0\n20\n-10\n40\n2.5\n1\n部品φ8\n"
         "0\nENDSEC\n0\nEOF\n",
     {LineShape(0, 0, 50, 0), "text right"},
     {"部品φ8"},
     {"図面", "0"}},
};

class ByteOrderMark : public testing::TestWithParam<std::tuple<MarkRow, WayRow>> {};

TEST_P(ByteOrderMark, SaysTheTextIsUtf8) {
  const auto& [row, way] = GetParam();
  TempFolder temp("jv_probe_byte_order_mark");
  const std::string file = temp.File("marked.dxf");
  JV_REQUIRE_INPUT(probe_import::PutCaseOrText(file, row.sharedCase, row.written), "shared cases");
  const OpenDrawing open(temp);
  const ProbeOutput r = ReadBy(way.way, open, file);
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  // Read whole: nothing said.
  EXPECT_TRUE(LinesStartingWith(r.out, "message ").empty()) << r.out.substr(0, 3000);
  EXPECT_EQ(Shapes(r.out), row.shapes) << Listed(Shapes(r.out));
  std::vector<std::string> texts, layers;
  for (const std::string& e : LinesStartingWith(r.out, "element "))
    if (const std::string t = DumpField(e, "text1"); !t.empty()) texts.push_back(t);
  for (const std::string& l : LinesStartingWith(r.out, "layer ")) layers.push_back(DumpField(l, "name"));
  EXPECT_EQ(texts, row.texts);
  EXPECT_EQ(layers, row.layers);
}

INSTANTIATE_TEST_SUITE_P(Probe, ByteOrderMark, testing::Combine(testing::ValuesIn(kRows), testing::ValuesIn(kDxfWays)),
                         probe_open::RowOnWayName);

}  // namespace probe_dxf_byte_order_mark
