// Records that close another (SEQEND, ENDBLK, ENDTAB, ENDSEC) written one
// too many or left out, and a 2-D POLYLINE in a tilted plane, read alike on
// every road; expected values are ezdxf's (0.18, recover), frozen below.
//
// - A SEQEND that follows no POLYLINE (the usual source: an INSERT whose
//   ATTRIBs were written without group 66) ended ENTITIES on File > Open,
//   the start-up read and the DWG-read item: the rest of the drawing was
//   dropped unsaid. Inside a BLOCK the same record was called damage.
// - A VERTEX run without its SEQEND swallowed the entity after it on every
//   road: the DXF-read item read on to the next SEQEND anywhere.
// - An old library writes a second ENDSEC inside the HEADER, the header
//   variables going on after it: File > Open called the file damaged and
//   fell back to the DXF-read item's reader, losing the MTEXT.
// - A 2-D POLYLINE in the plane (0, 0.6, 0.8) at elevation 5 came in 3
//   units too low on the roads through the CAD engine, unlike the
//   LWPOLYLINE of the same vertices (group 38).
// - Records out of their place swallowed what followed them, unsaid: a
//   BLOCK written among the entities took them to the end of the section
//   on the roads through the CAD engine; group 66 on a TEXT or a LINE did
//   the same there; a stray ENDSEC inside a block ended it there; a stray
//   ENDSEC, ENDTAB or ENDBLK inside a vertex run dropped the rest of the
//   run (said there, unsaid on the DXF-read item), which also read a HEADER
//   without its ENDSEC to the end of the file and found nothing in it.
// - A HATCH in a tilted plane came in beside its boundary on the roads
//   through the CAD engine, as if at elevation 0.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "probe_import_samples.h"
#include "probe_open_drawing.h"
#include "probe_runner.h"
#include "probe_shapes.h"
#include "required_inputs.h"
#include "temp_folder.h"

// Named: the probe's test files are also built as one unit.
namespace probe_dxf_closing_records {

using probe_open::kDxfWays;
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

// The texts of the dump's notes, in its order.
std::vector<std::string> NoteTexts(const std::string& out) {
  std::vector<std::string> texts;
  for (const std::string& e : LinesStartingWith(out, "element "))
    if (e.find(" type=32 ") != std::string::npos) texts.push_back(DumpField(e, "text1"));
  return texts;
}

std::string Entities(const std::string& records) {
  return "0\nSECTION\n2\nENTITIES\n" + records + "0\nENDSEC\n0\nEOF\n";
}
std::string Line(double x1, double y1, double x2, double y2) {
  return "0\nLINE\n8\n0\n10\n" + std::to_string(x1) + "\n20\n" + std::to_string(y1) + "\n11\n" +
         std::to_string(x2) + "\n21\n" + std::to_string(y2) + "\n";
}
// A POLYLINE from (0, 0) by (10, 0) to (10, 5), without its SEQEND.
std::string VertexRun() {
  return "0\nPOLYLINE\n8\n0\n66\n1\n10\n0\n20\n0\n30\n0\n"
         "0\nVERTEX\n8\n0\n10\n0\n20\n0\n0\nVERTEX\n8\n0\n10\n10\n20\n0\n0\nVERTEX\n8\n0\n10\n10\n20\n5\n";
}
// Block B of `records`, placed at (100, 0), and a LINE after it.
std::string BlockPlaced(const std::string& records) {
  return "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nB\n70\n0\n10\n0\n20\n0\n3\nB\n" + records +
         "0\nENDBLK\n8\n0\n0\nENDSEC\n" +
         Entities("0\nINSERT\n8\n0\n2\nB\n10\n100\n20\n0\n" + Line(0, 30, 10, 30));
}
// VertexRun() with a closing record of a group above before its last
// vertex (10, 5), its SEQEND, then a line.
std::string VertexRunHolding(const char* closing) {
  return Entities("0\nPOLYLINE\n8\n0\n66\n1\n10\n0\n20\n0\n30\n0\n"
                  "0\nVERTEX\n8\n0\n10\n0\n20\n0\n0\nVERTEX\n8\n0\n10\n10\n20\n0\n0\n" +
                  std::string(closing) + "\n0\nVERTEX\n8\n0\n10\n10\n20\n5\n0\nSEQEND\n8\n0\n" +
                  Line(0, 20, 10, 20));
}
// Block B holding attributes T and U, placed at the origin with the values
// V at (0, 0) and W at (0, -5), a stray ENDSEC between them.
std::string AttributesAroundEndsec() {
  return "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nB\n70\n2\n10\n0\n20\n0\n3\nB\n" + Line(0, 0, 5, 5) +
         "0\nATTDEF\n8\n0\n10\n0\n20\n0\n40\n1\n1\nD\n3\nP\n2\nT\n70\n0\n"
         "0\nATTDEF\n8\n0\n10\n0\n20\n-5\n40\n1\n1\nD\n3\nP\n2\nU\n70\n0\n0\nENDBLK\n8\n0\n0\nENDSEC\n" +
         Entities("0\nINSERT\n8\n0\n2\nB\n66\n1\n10\n0\n20\n0\n"
                  "0\nATTRIB\n8\n0\n10\n0\n20\n0\n40\n1\n1\nV\n2\nT\n70\n0\n0\nENDSEC\n"
                  "0\nATTRIB\n8\n0\n10\n0\n20\n-5\n40\n1\n1\nW\n2\nU\n70\n0\n0\nSEQEND\n8\n0\n" +
                  Line(0, 20, 10, 20));
}
// A LAYER table whose ENDTAB comes twice, a line on its layer after it.
std::string TableClosedTwice() {
  return "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n2\n0\nLAYER\n2\nA\n70\n0\n62\n1\n6\nCONTINUOUS\n"
         "0\nENDTAB\n0\nLAYER\n2\nB\n70\n0\n62\n3\n6\nCONTINUOUS\n0\nENDTAB\n0\nENDSEC\n" +
         Entities("0\nLINE\n8\nB\n10\n0\n20\n0\n11\n10\n21\n0\n");
}

struct ClosingRow {
  const char* name;
  const char* sharedCase;  // else `written`
  std::string written;
  std::multiset<std::string> shapes;  // all but notes
  std::vector<std::string> notes;     // on the roads through the CAD engine
  std::vector<std::string> itemNotes;  // on the DXF-read item, which reads no MTEXT
  const char* itemLeftOut = nullptr;   // the kinds it names as not read
  const char* leftOut = nullptr;       // the kinds every road names as not read
};
void PrintTo(const ClosingRow& row, std::ostream* os) { *os << row.name; }

const std::multiset<std::string> kThreeLines = {LineShape(0, 0, 10, 0), LineShape(0, 10, 10, 10),
                                                LineShape(0, 20, 10, 20)};
// The insert's block holds a line (0, 0)-(5, 5) and an attribute T; the
// insert at the origin gives it the value V.
const std::multiset<std::string> kInsertFile = {LineShape(0, 0, 10, 0), LineShape(0, 0, 5, 5),
                                                LineShape(0, 10, 10, 10), LineShape(0, 20, 10, 20)};
const std::multiset<std::string> kHeaderFile = {LineShape(0, 0, 100, 0), "circle 50.000,50.000 r20.000"};
const std::multiset<std::string> kVertexRunAndLine = {LineShape(0, 0, 10, 0), LineShape(10, 0, 10, 5),
                                                      LineShape(0, 20, 10, 20)};

const ClosingRow kClosing[] = {
    {"stray_seqend", "reads13/stray_seqend.dxf", "", kThreeLines, {}, {}},
    {"insert_attrib_with_66", "reads13/insert_attrib_with_66.dxf", "", kInsertFile, {"V"}, {"V"}},
    {"insert_attrib_without_66", "reads13/insert_attrib_without_66.dxf", "", kInsertFile, {"V"}, {"V"}},
    {"header_endsec_ok", "reads13/header_endsec_ok.dxf", "", kHeaderFile, {"MTEXT KEPT?", "TEXT KEPT?"},
     {"TEXT KEPT?"}, "MTEXT 1"},
    {"header_stray_endsec", "reads13/header_stray_endsec.dxf", "", kHeaderFile, {"MTEXT KEPT?", "TEXT KEPT?"},
     {"TEXT KEPT?"}, "MTEXT 1"},
    // The line after a vertex run is the section's, not the polyline's.
    {"vertex_run_then_line", nullptr, Entities(VertexRun() + Line(0, 20, 10, 20)), kVertexRunAndLine, {}, {}},
    // The vertex run ends its block: the block is placed whole, and the
    // line after the insert is read.
    {"vertex_run_ends_block",
     nullptr,
     BlockPlaced(VertexRun()),
     {LineShape(100, 0, 110, 0), LineShape(110, 0, 110, 5), LineShape(0, 30, 10, 30)},
     {},
     {}},
    {"stray_seqend_in_block",
     nullptr,
     BlockPlaced(Line(0, 0, 10, 0) + "0\nSEQEND\n8\n0\n" + Line(0, 10, 10, 10)),
     {LineShape(100, 0, 110, 0), LineShape(100, 10, 110, 10), LineShape(0, 30, 10, 30)},
     {},
     {}},
    // ENDSEC, ENDBLK and ENDTAB inside ENTITIES, each followed by entities
    // that no other section holds.
    {"stray_closers_in_entities",
     nullptr,
     Entities(Line(0, 0, 10, 0) + "0\nENDSEC\n" + Line(0, 10, 10, 10) + "0\nENDBLK\n0\nENDTAB\n" +
              Line(0, 20, 10, 20)),
     kThreeLines,
     {},
     {}},
    // The second layer's entry after the first ENDTAB is read: its line
    // comes in on it.
    {"table_closed_twice", nullptr, TableClosedTwice(), {LineShape(0, 0, 10, 0)}, {}, {}},
    // A block among the entities ends at its ENDBLK; it defines nothing
    // there and is named, not its line (0, 70)-(5, 70).
    {"block_among_entities",
     "reads14/block_among_entities.dxf",
     "",
     {LineShape(0, 0, 5, 0), LineShape(10, 0, 15, 0), LineShape(20, 0, 25, 0)},
     {},
     {},
     nullptr,
     "BLOCK 1"},
    // Group 66 opens a run only on a POLYLINE or an INSERT.
    {"text_with_66", "reads14/text_with_66.dxf", "", {LineShape(0, 0, 10, 0), LineShape(0, 10, 10, 10)}, {"note"},
     {"note"}},
    {"line_with_66",
     nullptr,
     Entities("0\nLINE\n8\n0\n66\n1\n10\n0\n20\n0\n11\n10\n21\n0\n" + Line(0, 10, 10, 10) +
              Line(0, 20, 10, 20)),
     kThreeLines,
     {},
     {}},
    // A closing record inside a vertex run, followed by another vertex or
    // its SEQEND, was one too many: the run goes on.
    {"endsec_inside_vertex_run",
     "reads14/endsec_inside_vertex_run.dxf",
     "",
     {LineShape(0, -10, 10, -10), LineShape(10, -10, 10, -20), LineShape(0, 0, 10, 0), LineShape(0, 10, 10, 10),
      LineShape(0, 20, 10, 20)},
     {},
     {}},
    {"endtab_inside_vertex_run", nullptr, VertexRunHolding("ENDTAB"), kVertexRunAndLine, {}, {}},
    {"endblk_inside_vertex_run", nullptr, VertexRunHolding("ENDBLK"), kVertexRunAndLine, {}, {}},
    {"endsec_inside_attribute_run",
     nullptr,
     AttributesAroundEndsec(),
     {LineShape(0, 0, 5, 5), LineShape(0, 20, 10, 20)},
     {"V", "W"},
     {"V", "W"}},
    // Followed by the next section, the ENDSEC is the section's own: it
    // ends the run and the block whose SEQEND and ENDBLK are missing.
    {"vertex_run_then_endsec",
     nullptr,
     "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nB\n70\n0\n10\n0\n20\n0\n3\nB\n" + VertexRun() +
         "0\nENDSEC\n" + Entities("0\nINSERT\n8\n0\n2\nB\n10\n100\n20\n0\n" + Line(0, 30, 10, 30)),
     {LineShape(100, 0, 110, 0), LineShape(110, 0, 110, 5), LineShape(0, 30, 10, 30)},
     {},
     {}},
    // ... and inside a block, followed by a line: the line is the block's.
    {"endsec_inside_block",
     nullptr,
     BlockPlaced(Line(0, 0, 10, 0) + "0\nENDSEC\n" + Line(0, 10, 10, 10)),
     {LineShape(100, 0, 110, 0), LineShape(100, 10, 110, 10), LineShape(0, 30, 10, 30)},
     {},
     {}},
    // A HEADER without its ENDSEC ends where the next section starts.
    {"header_no_endsec", "reads14/header_no_endsec.dxf", "", kThreeLines, {}, {}},
};

class ClosingRecords : public testing::TestWithParam<std::tuple<ClosingRow, WayRow>> {};

TEST_P(ClosingRecords, CloseOnlyWhatTheyBelongTo) {
  const auto& [row, way] = GetParam();
  TempFolder temp("jv_probe_closing_records");
  const std::string file = temp.File("read.dxf");
  JV_REQUIRE_INPUT(probe_import::PutCaseOrText(file, row.sharedCase, row.written), "shared cases");
  const OpenDrawing open(temp);
  const ProbeOutput r = ReadBy(way.way, open, file);
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  EXPECT_EQ(Drawn(r.out), row.shapes) << Listed(Drawn(r.out)) << "\n" << r.out.substr(0, 3000);
  const bool item = way.way == Way::DxfReadItem;
  EXPECT_EQ(NoteTexts(r.out), item ? row.itemNotes : row.notes);
  // The file is whole: nothing to say but the kinds a road does not read.
  probe_open::ExpectLeftOutSaid(probe_test::WholeMessages(r.out), item && row.itemLeftOut ? row.itemLeftOut : row.leftOut,
                                r.out);
}

INSTANTIATE_TEST_SUITE_P(Probe, ClosingRecords,
                         testing::Combine(testing::ValuesIn(kClosing), testing::ValuesIn(kDxfWays)),
                         probe_open::RowOnWayName);

// Entities in the plane (0, 0.6, 0.8) at elevation 5 (OCS x runs along
// world -x): each lands 3 higher in the plan than at elevation 0.
std::string InTiltedPlane() {
  const std::string plane = "210\n0\n220\n0.6\n230\n0.8\n";
  const auto corners = [](const char* x1, const char* x2) {
    return std::string("10\n") + x1 + "\n20\n0\n30\n5\n11\n" + x2 + "\n21\n0\n31\n5\n12\n" + x1 +
           "\n22\n2\n32\n5\n13\n" + x2 + "\n23\n2\n33\n5\n";
  };
  return "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nB\n70\n0\n10\n0\n20\n0\n30\n0\n3\nB\n" + Line(0, 0, 1, 0) +
         "0\nENDBLK\n8\n0\n0\nENDSEC\n" +
         Entities("0\nPOLYLINE\n8\n0\n66\n1\n10\n0\n20\n0\n30\n5\n70\n1\n" + plane +
                  "0\nVERTEX\n8\n0\n10\n0\n20\n0\n30\n0\n0\nVERTEX\n8\n0\n10\n4\n20\n0\n30\n0\n"
                  "0\nVERTEX\n8\n0\n10\n4\n20\n3\n30\n0\n0\nVERTEX\n8\n0\n10\n0\n20\n3\n30\n0\n0\nSEQEND\n8\n0\n"
                  "0\nCIRCLE\n8\n0\n10\n20\n20\n0\n30\n5\n40\n1\n" + plane +
                  "0\nARC\n8\n0\n10\n30\n20\n0\n30\n5\n40\n2\n50\n0\n51\n90\n" + plane +
                  "0\nTEXT\n8\n0\n10\n40\n20\n0\n30\n5\n40\n1\n1\nT\n" + plane + "0\nSOLID\n8\n0\n" +
                  corners("50", "52") + plane + "0\nINSERT\n8\n0\n2\nB\n10\n60\n20\n0\n30\n5\n" + plane +
                  "0\nTRACE\n8\n0\n" + corners("70", "72") + plane);
}

// The outline of a rectangle in the plan by two corners.
std::multiset<std::string> Outline(double x1, double y1, double x2, double y2) {
  return {LineShape(x1, y1, x2, y1), LineShape(x2, y1, x2, y2), LineShape(x2, y2, x1, y2), LineShape(x1, y2, x1, y1)};
}
std::multiset<std::string> Joined(std::initializer_list<std::multiset<std::string>> parts) {
  std::multiset<std::string> all;
  for (const auto& p : parts) all.insert(p.begin(), p.end());
  return all;
}

struct PlaneRow {
  const char* name;
  const char* sharedCase;  // else `written`
  std::string written;
  std::multiset<std::string> shapes;
};
void PrintTo(const PlaneRow& row, std::ostream* os) { *os << row.name; }

const PlaneRow kPlanes[] = {
    // ezdxf: the POLYLINE (0, 3)-(-4, 0.6), the LWPOLYLINE 10 further
    // along -x, the circle about (-20, 3) seen as an ellipse.
    {"polyline_ocs_elevation",
     "reads13/polyline_ocs_elevation.dxf",
     "",
     Joined({Outline(0, 3, -4, 0.6), Outline(-10, 3, -14, 0.6), {"ellipse -20.000,3.000 1.000 0.800"}})},
    // ezdxf: every entity of the plane; the text stands right of its point
    // (-40, 3), the block's line from the insert's (-60, 3).
    {"entities_in_tilted_plane",
     nullptr,
     InTiltedPlane(),
     Joined({Outline(0, 3, -4, 0.6),
             {"ellipse -20.000,3.000 1.000 0.800", "ellipse -30.000,3.000 2.000 1.600", "text left",
              LineShape(-60, 3, -61, 3)},
             Outline(-50, 3, -52, 1.4),
             Outline(-70, 3, -72, 1.4)})},
};

class TiltedPlane : public testing::TestWithParam<std::tuple<PlaneRow, WayRow>> {};

TEST_P(TiltedPlane, ElevationGoesThroughThePlane) {
  const auto& [row, way] = GetParam();
  TempFolder temp("jv_probe_tilted_plane");
  const std::string file = temp.File("plane.dxf");
  JV_REQUIRE_INPUT(probe_import::PutCaseOrText(file, row.sharedCase, row.written), "shared cases");
  const OpenDrawing open(temp);
  const ProbeOutput r = ReadBy(way.way, open, file);
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  EXPECT_EQ(Shapes(r.out), row.shapes) << Listed(Shapes(r.out));
  EXPECT_TRUE(probe_test::WholeMessages(r.out).empty()) << r.out.substr(0, 3000);
}

INSTANTIATE_TEST_SUITE_P(Probe, TiltedPlane, testing::Combine(testing::ValuesIn(kPlanes), testing::ValuesIn(kDxfWays)),
                         probe_open::RowOnWayName);

// A pattern HATCH (ANSI31) of the square (70, 0)-(80, 10) and an
// LWPOLYLINE of the same square, both in the plane (0.48, 0.36, 0.8) at
// elevation 10 (the hatch's by its elevation point, group 30).
std::string HatchAndOutlineInPlane() {
  const std::string plane = "210\n0.48\n220\n0.36\n230\n0.8\n";
  return "0\nHATCH\n8\n0\n10\n0\n20\n0\n30\n10\n" + plane +
         "2\nANSI31\n70\n0\n71\n0\n91\n1\n92\n3\n72\n0\n73\n1\n93\n4\n"
         "10\n70\n20\n0\n10\n80\n20\n0\n10\n80\n20\n10\n10\n70\n20\n10\n97\n0\n"
         "75\n1\n76\n1\n52\n0\n41\n0.5\n77\n0\n78\n1\n53\n45\n43\n0\n44\n0\n"
         "45\n-1.1225320152\n46\n1.1225320152\n79\n0\n98\n0\n"
         "0\nLWPOLYLINE\n8\n0\n90\n4\n70\n1\n38\n10\n"
         "10\n70\n20\n0\n10\n80\n20\n0\n10\n80\n20\n10\n10\n70\n20\n10\n" +
         plane;
}

struct HatchRow {
  const char* name;
  const char* sharedCase;  // else `written`
  std::string written;
  const char* itemLeftOut;  // the DXF-read item brings no hatch in
};
void PrintTo(const HatchRow& row, std::ostream* os) { *os << row.name; }

const HatchRow kHatches[] = {
    {"hatch_tilt_el10", "reads14/hatch_tilt_el10.dxf", "", "HATCH 1"},
    // The same two in a block placed at the origin.
    {"in_a_block",
     nullptr,
     "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nH\n70\n0\n10\n0\n20\n0\n3\nH\n" + HatchAndOutlineInPlane() +
         "0\nENDBLK\n8\n0\n0\nENDSEC\n" + Entities("0\nINSERT\n8\n0\n2\nH\n10\n0\n20\n0\n"),
     "HATCH 1"},
};

// Whether (x, y) lies inside the convex outline `corners` (counter-
// clockwise or clockwise), or on it within a thousandth.
bool InsideOutline(const std::vector<std::pair<double, double>>& corners, double x, double y) {
  int side = 0;
  for (size_t i = 0; i < corners.size(); ++i) {
    const auto [x1, y1] = corners[i];
    const auto [x2, y2] = corners[(i + 1) % corners.size()];
    const double cross = ((x2 - x1) * (y - y1) - (y2 - y1) * (x - x1)) / std::hypot(x2 - x1, y2 - y1);
    if (std::fabs(cross) < 1e-3) continue;
    const int s = cross > 0 ? 1 : -1;
    if (side != 0 && s != side) return false;
    side = s;
  }
  return true;
}

class HatchInTiltedPlane : public testing::TestWithParam<std::tuple<HatchRow, WayRow>> {};

// The square's corners in the plan, by the plane's axes (-0.6, 0.8, 0) and
// (-0.64, -0.48, 0.6): the LWPOLYLINE's outline. Every other line is the
// hatch's, and lies inside it (at elevation 0 they lay 6.0 beside it).
TEST_P(HatchInTiltedPlane, LiesInsideItsBoundary) {
  const auto& [row, way] = GetParam();
  TempFolder temp("jv_probe_hatch_plane");
  const std::string file = temp.File("hatch.dxf");
  JV_REQUIRE_INPUT(probe_import::PutCaseOrText(file, row.sharedCase, row.written), "shared cases");
  const OpenDrawing open(temp);
  const ProbeOutput r = ReadBy(way.way, open, file);
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  const std::vector<std::pair<double, double>> corners = {{-37.2, 59.6}, {-43.2, 67.6}, {-49.6, 62.8}, {-43.6, 54.8}};
  std::multiset<std::string> outline;
  for (size_t i = 0; i < corners.size(); ++i) {
    const auto [x1, y1] = corners[i];
    const auto [x2, y2] = corners[(i + 1) % corners.size()];
    outline.insert(LineShape(x1, y1, x2, y2));
  }
  size_t hatchLines = 0;
  for (const std::string& e : LinesStartingWith(r.out, "element ")) {
    ASSERT_EQ(probe_shapes::TypeOf(e), 1) << e;
    const std::vector<double> g = probe_import::Geom(e);
    if (const auto side = outline.find(LineShape(g[0], g[1], g[2], g[3])); side != outline.end()) {
      outline.erase(side);
      continue;
    }
    ++hatchLines;
    EXPECT_TRUE(InsideOutline(corners, g[0], g[1]) && InsideOutline(corners, g[2], g[3])) << e;
  }
  EXPECT_TRUE(outline.empty()) << Listed(outline);
  const bool item = way.way == Way::DxfReadItem;
  if (item)
    EXPECT_EQ(hatchLines, 0u);
  else
    EXPECT_GT(hatchLines, 0u);
  probe_open::ExpectLeftOutSaid(probe_test::WholeMessages(r.out), item ? row.itemLeftOut : nullptr, r.out);
}

INSTANTIATE_TEST_SUITE_P(Probe, HatchInTiltedPlane,
                         testing::Combine(testing::ValuesIn(kHatches), testing::ValuesIn(kDxfWays)),
                         probe_open::RowOnWayName);

}  // namespace probe_dxf_closing_records
