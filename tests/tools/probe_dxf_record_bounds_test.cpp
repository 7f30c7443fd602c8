// Where a DXF record or the file ends, and what a record may hold, read
// alike on every road; expected values are ezdxf's (0.18), frozen below.
//
// - A POLYLINE without group 66 (optional since R2000): File > Open took
//   its VERTEX records for entities of their own, called the file damaged
//   and fell back to the DXF-read item's reader, losing the MTEXT.
// - Bytes after EOF (a blank line, a DOS end-of-file byte): the DXF-read
//   item said "DXF Syntax Error" though everything was read.
// - A closed outline in metres with a step of 0.0008: every road left the
//   step out unsaid, so the outline came in open. A line shorter than the
//   drawing holds is named.
// - A polyline's bulge of noise (1e-15) came in as an arc of radius 2.5e15,
//   which the DXF export wrote with equal angles: nothing to any reader.
// - The object an R2018 MTEXT or multi-line ATTRIB embeds after group 101:
//   File > Open took its values for the note's own (8 one-word notes 61.5
//   high, turned 78.7 degrees); a multi-line attribute came in as one note
//   holding "\P".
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
namespace probe_dxf_record_bounds {

using probe_open::kDxfWays;
using probe_open::kEngineWays;
using probe_open::LeftOutSaying;
using probe_open::OpenDrawing;
using probe_open::ReadBy;
using probe_open::Way;
using probe_open::WayRow;
using probe_shapes::Drawn;
using probe_shapes::LineShape;
using probe_shapes::Listed;
using probe_shapes::Shapes;
using probe_test::DumpField;
using probe_test::LinesStartingWith;
using probe_test::ProbeOutput;

// The notes of a dump, in its order.
struct Note {
  std::string text;
  double x = 0, y = 0, height = 0;
};
std::vector<Note> Notes(const std::string& out) {
  std::vector<Note> notes;
  for (const std::string& e : LinesStartingWith(out, "element "))
    if (e.find(" type=32 ") != std::string::npos) {
      const std::vector<double> g = probe_import::Geom(e);
      notes.push_back({DumpField(e, "text1"), g[0], g[1], g[3]});
    }
  return notes;
}

// The messages the read showed.
std::vector<std::string> Messages(const ProbeOutput& r) { return probe_test::WholeMessages(r.out); }

// A LINE 0.00003 long (shorter than any drawing holds) beside one 30 long,
// and a LINE standing upright (a point in the plan, nothing lost).
std::string TooShortLine() {
  return "0\nSECTION\n2\nENTITIES\n"
         "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n30\n21\n0\n"
         "0\nLINE\n8\n0\n10\n40\n20\n0\n11\n40.00003\n21\n0\n"
         "0\nLINE\n8\n0\n10\n50\n20\n0\n30\n0\n11\n50\n21\n0\n31\n10\n"
         "0\nENDSEC\n0\nEOF\n";
}

// An LWPOLYLINE from (0, 0) to (10, 0) whose bulge is 1e-15, and a LINE.
std::string NoiseBulge() {
  return "0\nSECTION\n2\nENTITIES\n"
         "0\nLWPOLYLINE\n8\n0\n90\n2\n70\n0\n10\n0\n20\n0\n42\n1e-15\n10\n10\n20\n0\n"
         "0\nLINE\n8\n0\n10\n0\n20\n-5\n11\n30\n21\n-5\n"
         "0\nENDSEC\n0\nEOF\n";
}

struct ReadRow {
  const char* name;
  const char* sharedCase;  // else `written`
  std::string written;
  std::multiset<std::string> shapes;  // all but notes
  std::vector<std::string> notes;     // on the roads through the CAD engine
  const char* leftOut;                // the kinds named, or null for no message at all
  const char* itemLeftOut;            // the same for the DXF-read item, which reads no MTEXT
};
void PrintTo(const ReadRow& row, std::ostream* os) { *os << row.name; }

// ezdxf: the MTEXT "MTEXT KEPT?" at (0, 20), a CIRCLE r 5 about (50, 0)
// and a 3-D POLYLINE through (0, 0, 0), (10, 0, 5), (20, 10, 0), with or
// without group 66.
const std::multiset<std::string> kPolylineFile = {"circle 50.000,0.000 r5.000", LineShape(0, 0, 10, 0),
                                                  LineShape(10, 0, 20, 10)};
// ezdxf: LINEs (0,0)-(10,0), (10,10)-(0,10), (0,10)-(0,0) and an ARC r 5
// about (10, 5) from -90 to 90 degrees.
const std::multiset<std::string> kSquareWithArc = {LineShape(0, 0, 10, 0), LineShape(10, 10, 0, 10),
                                                   LineShape(0, 10, 0, 0),
                                                   "arc 10.000,5.000 r5.000 10.000,0.000 10.000,10.000"};

const ReadRow kReads[] = {
    {"polyline_with_66", "reads/polyline_with_66.dxf", "", kPolylineFile, {"MTEXT KEPT?"}, nullptr, "MTEXT 1"},
    {"polyline_without_66", "reads/polyline_without_66.dxf", "", kPolylineFile, {"MTEXT KEPT?"}, nullptr,
     "MTEXT 1"},
    {"blank_after_eof", "reads/blank_after_eof.dxf", "", kSquareWithArc, {}, nullptr, nullptr},
    {"ctrlz_after_eof", "reads/ctrlz_after_eof.dxf", "", kSquareWithArc, {}, nullptr, nullptr},
    // ezdxf: six LINEs, the outline 2 x 1 closed through the step
    // (2, 0.5)-(2.0008, 0.5).
    {"short_line_metres",
     "reads/short_line_metres.dxf",
     "",
     {LineShape(0, 0, 2, 0), LineShape(2, 0, 2, 0.5), LineShape(2, 0.5, 2.0008, 0.5), LineShape(2.0008, 0.5, 2.0008, 1),
      LineShape(2.0008, 1, 0, 1), LineShape(0, 1, 0, 0)},
     {},
     nullptr,
     nullptr},
    {"line_shorter_than_held", nullptr, TooShortLine(), {LineShape(0, 0, 30, 0)}, {}, "LINE 1", "LINE 1"},
    // A bulge of 1e-15 from (0, 0) to (10, 0) came in as an arc of radius
    // 2.5e15 whose angles hold its ends only to about 2 mm: it is the
    // segment's line (ezdxf: the bulge makes no visible arc).
    {"bulge_of_noise", nullptr, NoiseBulge(), {LineShape(0, 0, 10, 0), LineShape(0, -5, 30, -5)}, {}, nullptr, nullptr},
};

class RecordBounds : public testing::TestWithParam<std::tuple<ReadRow, WayRow>> {};

TEST_P(RecordBounds, ReadAsEzdxfReadsThem) {
  const auto& [row, way] = GetParam();
  TempFolder temp("jv_probe_record_bounds");
  const std::string file = temp.File("read.dxf");
  JV_REQUIRE_INPUT(probe_import::PutCaseOrText(file, row.sharedCase, row.written), "shared cases");
  const OpenDrawing open(temp);
  const ProbeOutput r = ReadBy(way.way, open, file);
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  EXPECT_EQ(Drawn(r.out), row.shapes) << Listed(Drawn(r.out));
  const bool item = way.way == Way::DxfReadItem;
  std::vector<std::string> texts;
  for (const Note& n : Notes(r.out)) texts.push_back(n.text);
  EXPECT_EQ(texts, item ? std::vector<std::string>() : row.notes);
  const char* leftOut = item ? row.itemLeftOut : row.leftOut;
  const std::vector<std::string> messages = Messages(r);
  if (!leftOut) {
    EXPECT_TRUE(messages.empty()) << r.out.substr(0, 3000);
  } else {
    ASSERT_EQ(messages.size(), 1u) << r.out.substr(0, 3000);
    EXPECT_NE(messages[0].find(LeftOutSaying(leftOut)), std::string::npos) << messages[0];
  }
}

INSTANTIATE_TEST_SUITE_P(Probe, RecordBounds, testing::Combine(testing::ValuesIn(kReads), testing::ValuesIn(kDxfWays)),
                         probe_open::RowOnWayName);

// ezdxf reads the ATTRIB's embedded MTEXT as "LINE ONE\nLINE TWO": every
// road makes a note a line, the second lower, the first where the
// attribute's single line stands (its top at (100, 110)).
class MultiLineAttribute : public testing::TestWithParam<WayRow> {};

TEST_P(MultiLineAttribute, ComesInAsItsLines) {
  TempFolder temp("jv_probe_multi_line_attribute");
  const std::string file = temp.File("attrib.dxf");
  JV_REQUIRE_INPUT(probe_import::PutCaseOrText(file, "reads/attrib_multiline_r2018.dxf", ""), "shared cases");
  const OpenDrawing open(temp);
  const ProbeOutput r = ReadBy(GetParam().way, open, file);
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  EXPECT_TRUE(Messages(r).empty()) << r.out.substr(0, 3000);
  const std::vector<Note> notes = Notes(r.out);
  ASSERT_EQ(notes.size(), 2u) << r.out.substr(0, 3000);
  EXPECT_EQ(notes[0].text, "LINE ONE");
  EXPECT_EQ(notes[1].text, "LINE TWO");
  EXPECT_NEAR(notes[0].x, 100, 1e-6);
  EXPECT_NEAR(notes[1].x, 100, 1e-6);
  EXPECT_GT(notes[0].y, 100);
  EXPECT_LT(notes[0].y, 110);
  EXPECT_LT(notes[1].y, notes[0].y - notes[1].height / 2);
}

INSTANTIATE_TEST_SUITE_P(Probe, MultiLineAttribute, testing::ValuesIn(kDxfWays),
                         [](const auto& i) { return std::string(i.param.name); });

// ezdxf: one MTEXT at (10, 50), height 2.5, two static columns 40 wide
// with a gutter of 2: "NOTE ONE two three" and "COLUMN TWO four five", the
// second column at x = 52. Saved as R2007 the columns are MTEXTs of their
// own; as R2018 one MTEXT whose embedded object holds the columns. Both
// come in as the same two notes.
class MTextColumns : public testing::TestWithParam<WayRow> {};

TEST_P(MTextColumns, StandSideBySideWhateverTheVersion) {
  TempFolder temp("jv_probe_mtext_columns");
  const OpenDrawing open(temp);
  for (const char* version : {"R2007", "R2018"}) {
    SCOPED_TRACE(version);
    const std::string file = temp.File(std::string("columns_") + version + ".dxf");
    JV_REQUIRE_INPUT(
        probe_import::PutCaseOrText(file, (std::string("reads/mtext_columns_") + version + ".dxf").c_str(), ""),
        "shared cases");
    const ProbeOutput r = ReadBy(GetParam().way, open, file);
    ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
    EXPECT_TRUE(Messages(r).empty()) << r.out.substr(0, 3000);
    const std::vector<Note> notes = Notes(r.out);
    ASSERT_EQ(notes.size(), 2u) << r.out.substr(0, 3000);
    EXPECT_EQ(notes[0].text, "NOTE ONE two three");
    EXPECT_EQ(notes[1].text, "COLUMN TWO four five");
    EXPECT_NEAR(notes[0].x, 10, 1e-6);
    EXPECT_NEAR(notes[1].x, 52, 1e-6);
    for (const Note& n : notes) {
      EXPECT_NEAR(n.y, 46.615385, 1e-5);
      EXPECT_NEAR(n.height, 3.846154, 1e-5);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Probe, MTextColumns, testing::ValuesIn(kEngineWays),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace probe_dxf_record_bounds
