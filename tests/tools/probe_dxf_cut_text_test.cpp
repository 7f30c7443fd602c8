// A DXF cut off before its ENDSEC and EOF, at or inside its last entity.
// The roads through the CAD engine (File > Open, the DWG-read item, the
// read at the start) took the end of the text for a group 0 in place of the
// last pair read, so a LINE cut after its 21 came in with the end (10, 0)
// for (10, 20), and a LINE cut after its start or inside a value came in
// with ends the file never gave; a closed POLYLINE cut in its vertex run
// was closed from its last vertex read. Now nothing read from a cut file is
// made up: the last entity is kept only where the groups that place it all
// came whole and nothing after them could have moved it; else it is left
// out and named. The DXF-read item never finishes an entity the end cut;
// it says the file ends where no DXF may, and now names that entity too.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/text/read_text_ids.h"
#include "probe_open_drawing.h"
#include "probe_runner.h"
#include "probe_shapes.h"
#include "temp_folder.h"

// Named: the probe's test files are also built as one unit.
namespace probe_dxf_cut_text {

using probe_open::kDxfWays;
using probe_open::OpenDrawing;
using probe_open::ReadBy;
using probe_open::Text;
using probe_open::Way;
using probe_open::WayRow;
using probe_shapes::Drawn;
using probe_shapes::LineShape;
using probe_shapes::Listed;
using probe_test::ProbeOutput;

// ENTITIES of two lines, then `last`, where the text stops: no ENDSEC, no
// EOF.
std::string CutAfter(const std::string& last) {
  return "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n10\n21\n0\n"
         "0\nLINE\n8\n0\n10\n0\n20\n10\n11\n10\n21\n10\n" +
         last;
}

const std::multiset<std::string> kTwoLines = {LineShape(0, 0, 10, 0), LineShape(0, 10, 10, 10)};
const std::string kClosedRun =
    "0\nPOLYLINE\n8\n0\n66\n1\n70\n1\n10\n0\n20\n0\n"
    "0\nVERTEX\n8\n0\n10\n20\n20\n0\n0\nVERTEX\n8\n0\n10\n30\n20\n0\n0\nVERTEX\n8\n0\n10\n30\n20\n5\n";

struct CutRow {
  const char* name;
  std::string last;
  std::multiset<std::string> engineShapes;  // on the roads through the CAD engine
  const char* leftOut;                      // what they name as left out, or nothing
  std::multiset<std::string> itemShapes;    // on the DXF-read item
  const char* itemLeftOut;                  // what it names as left out
};
void PrintTo(const CutRow& row, std::ostream* os) { *os << row.name; }

const CutRow kCuts[] = {
    // Every group that places the line is there, its last value whole.
    {"after_a_whole_line",
     "0\nLINE\n8\n0\n10\n0\n20\n20\n11\n10\n21\n20\n",
     {LineShape(0, 0, 10, 0), LineShape(0, 10, 10, 10), LineShape(0, 20, 10, 20)},
     nullptr,
     kTwoLines,
     "LINE 1"},
    {"after_a_lines_start", "0\nLINE\n8\n0\n10\n0\n20\n20\n", kTwoLines, "LINE 1", kTwoLines, "LINE 1"},
    // 20.0 cut to 2: a value without its line break may be cut itself.
    {"inside_a_value", "0\nLINE\n8\n0\n10\n0\n20\n20\n11\n10\n21\n2", kTwoLines, "LINE 1", kTwoLines,
     "LINE 1"},
    // Its plane (210..230) may have followed.
    {"after_a_circles_radius", "0\nCIRCLE\n8\n0\n10\n50\n20\n0\n40\n5\n", kTwoLines, "CIRCLE 1", kTwoLines,
     "CIRCLE 1"},
    // The code line of the next record came: the circle's groups are all
    // it has.
    {"after_a_circle_and_a_group_zero",
     "0\nCIRCLE\n8\n0\n10\n50\n20\n0\n40\n5\n0\n",
     {LineShape(0, 0, 10, 0), LineShape(0, 10, 10, 10), "circle 50.000,0.000 r5.000"},
     nullptr,
     {LineShape(0, 0, 10, 0), LineShape(0, 10, 10, 10), "circle 50.000,0.000 r5.000"},
     nullptr},
    // More vertices, and the closing side from the last of them, may have
    // followed.
    {"inside_a_closed_vertex_run", kClosedRun, kTwoLines, "POLYLINE 1", kTwoLines, "POLYLINE 1"},
    {"after_a_closed_vertex_runs_vertex", kClosedRun + "0\n", kTwoLines, "POLYLINE 1", kTwoLines, "POLYLINE 1"},
    // Its SEQEND came whole: the polyline is.
    {"after_a_vertex_runs_seqend",
     kClosedRun + "0\nSEQEND\n",
     {LineShape(0, 0, 10, 0), LineShape(0, 10, 10, 10), LineShape(20, 0, 30, 0), LineShape(30, 0, 30, 5),
      LineShape(30, 5, 20, 0)},
     nullptr,
     {LineShape(0, 0, 10, 0), LineShape(0, 10, 10, 10), LineShape(20, 0, 30, 0), LineShape(30, 0, 30, 5),
      LineShape(30, 5, 20, 0)},
     nullptr},
};

class CutText : public testing::TestWithParam<std::tuple<CutRow, WayRow>> {};

TEST_P(CutText, MakesNothingUp) {
  const auto& [row, way] = GetParam();
  TempFolder temp("jv_probe_cut_text");
  const std::string file = temp.File("cut.dxf");
  temp.Write("cut.dxf", CutAfter(row.last));
  const OpenDrawing open(temp);
  const ProbeOutput r = ReadBy(way.way, open, file);
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  const bool item = way.way == Way::DxfReadItem;
  EXPECT_EQ(Drawn(r.out), item ? row.itemShapes : row.engineShapes) << Listed(Drawn(r.out));
  std::vector<std::string> leftOut, others;
  for (const std::string& m : probe_test::WholeMessages(r.out))
    (m.find("text=\"" + Text(jv::read_text::kLeftOut)) == std::string::npos ? others : leftOut).push_back(m);
  ASSERT_EQ(others.size(), 1u) << r.out.substr(0, 3000);
  if (item)
    EXPECT_NE(others[0].find("DXF Syntax Error Line is : "), std::string::npos) << others[0];
  else
    EXPECT_NE(others[0].find(file + "\n" + Text(jv::read_text::kDamagedPart)), std::string::npos) << others[0];
  probe_open::ExpectLeftOutSaid(leftOut, item ? row.itemLeftOut : row.leftOut, r.out);
}

INSTANTIATE_TEST_SUITE_P(Probe, CutText, testing::Combine(testing::ValuesIn(kCuts), testing::ValuesIn(kDxfWays)),
                         probe_open::RowOnWayName);

}  // namespace probe_dxf_cut_text
