// Circles, arcs and texts in a plane that stands on edge to the plan
// (extrusion (1,0,0) or (0,-1,0)) flatten to a line. A text there was left
// out unsaid on every road but the DXF-read item. File > Open leaves such a circle
// or arc out and names it, and draws a polyline's arc there as the line
// between its ends; the DXF-read item drew the circle as a plan circle and
// the arc as an arc of no span, unsaid. Every road now reads them alike,
// and what it draws lies where ezdxf puts the curves (values below).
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
namespace probe_edge_on_curves {

using probe_open::kDxfWays;
using probe_open::OpenDrawing;
using probe_open::ReadBy;
using probe_open::LeftOutSaying;
using probe_open::WayRow;
using probe_shapes::LineShape;
using probe_shapes::Listed;
using probe_shapes::Shapes;
using probe_test::LinesStartingWith;
using probe_test::ProbeOutput;

// A polyline of one half-circle bulge from (0, 0) to (10, 0) in the plane
// of `extrusion` (groups 210..230, or none).
std::string BulgedPolyline(const std::string& extrusion) {
  return "0\nPOLYLINE\n8\n0\n66\n1\n10\n0\n20\n0\n30\n0\n70\n0\n" + extrusion +
         "0\nVERTEX\n8\n0\n10\n0\n20\n0\n30\n0\n42\n1\n0\nVERTEX\n8\n0\n10\n10\n20\n0\n30\n0\n0\nSEQEND\n8\n0\n";
}

// Block EDGE holds a circle r 2, an arc r 2 and that polyline, all in the
// plane of extrusion (1,0,0), and is placed twice; block FLAT holds the
// polyline in the plan and is placed by an insert of extrusion (0,1,0).
std::string EdgeOnBlocks() {
  const std::string edge = "210\n1\n220\n0\n230\n0\n";
  return "0\nSECTION\n2\nBLOCKS\n"
         "0\nBLOCK\n8\n0\n2\nEDGE\n70\n0\n10\n0\n20\n0\n30\n0\n"
         "0\nCIRCLE\n8\n0\n10\n0\n20\n0\n30\n0\n40\n2\n" + edge +
         "0\nARC\n8\n0\n10\n5\n20\n0\n30\n0\n40\n2\n50\n0\n51\n90\n" + edge + BulgedPolyline(edge) +
         "0\nENDBLK\n8\n0\n"
         "0\nBLOCK\n8\n0\n2\nFLAT\n70\n0\n10\n0\n20\n0\n30\n0\n" + BulgedPolyline("") +
         "0\nENDBLK\n8\n0\n0\nENDSEC\n"
         "0\nSECTION\n2\nENTITIES\n"
         "0\nINSERT\n8\n0\n2\nEDGE\n10\n100\n20\n0\n30\n0\n"
         "0\nINSERT\n8\n0\n2\nEDGE\n10\n200\n20\n0\n30\n0\n"
         "0\nINSERT\n8\n0\n2\nFLAT\n10\n0\n20\n50\n30\n0\n210\n0\n220\n1\n230\n0\n"
         "0\nENDSEC\n0\nEOF\n";
}

struct EdgeRow {
  const char* name;
  const char* sharedCase;  // else `written`
  std::string written;
  std::multiset<std::string> shapes;
  const char* leftOut;  // as the box names the kinds
};
void PrintTo(const EdgeRow& row, std::ostream* os) { *os << row.name; }

const EdgeRow kRows[] = {
    // ezdxf: the circle spans x 2.0..2.8 and the arc x 10..12 on y = 0, in
    // plan a line each; the circle tilted 45 degrees spans x -23..-17,
    // y -2.1213..2.1213: an ellipse of half axes 3 and 2.1213.
    {"shared_circle_arc_tilted",
     "reads/circle_extrusion_item.dxf",
     "",
     {"ellipse -20.000,0.000 3.000 2.121", LineShape(0, -5, 30, -5)},
     "ARC 1, CIRCLE 1"},
    // ezdxf: each copy's circle and arc lie on x = 100 and 200; the
    // polyline's arc spans y 0..10 there, FLAT's x -10..0 on y = 0.
    {"blocks_on_edge",
     nullptr,
     EdgeOnBlocks(),
     {LineShape(100, 0, 100, 10), LineShape(200, 0, 200, 10), LineShape(-10, 0, 0, 0)},
     "ARC 2, CIRCLE 2"},
    // A TEXT in the plane of extrusion (1, 0, 0) is a line in plan (ezdxf
    // puts it on x = 5); one in the plan and a line stay.
    {"text_on_edge",
     nullptr,
     "0\nSECTION\n2\nENTITIES\n"
     "0\nTEXT\n8\n0\n10\n5\n20\n5\n30\n0\n40\n2.5\n1\nEDGE\n210\n1\n220\n0\n230\n0\n"
     "0\nTEXT\n8\n0\n10\n0\n20\n-10\n30\n0\n40\n2.5\n1\nFLAT\n"
     "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n30\n21\n0\n0\nENDSEC\n0\nEOF\n",
     {"text right", LineShape(0, 0, 30, 0)},
     "TEXT 1"},
};

class EdgeOnCurves : public testing::TestWithParam<std::tuple<EdgeRow, WayRow>> {};

TEST_P(EdgeOnCurves, AreLeftOutAndNamedAlike) {
  const auto& [row, way] = GetParam();
  TempFolder temp("jv_probe_edge_on");
  const std::string file = temp.File("edge_on.dxf");
  JV_REQUIRE_INPUT(probe_import::PutCaseOrText(file, row.sharedCase, row.written), "shared cases");
  const OpenDrawing open(temp);
  const ProbeOutput r = ReadBy(way.way, open, file);
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  EXPECT_EQ(Shapes(r.out), row.shapes) << Listed(Shapes(r.out));
  const std::vector<std::string> messages = LinesStartingWith(r.out, "message ");
  ASSERT_EQ(messages.size(), 1u) << r.out.substr(0, 3000);
  EXPECT_NE(messages[0].find(LeftOutSaying(row.leftOut)), std::string::npos)
      << messages[0];
}

INSTANTIATE_TEST_SUITE_P(Probe, EdgeOnCurves, testing::Combine(testing::ValuesIn(kRows), testing::ValuesIn(kDxfWays)),
                         probe_open::RowOnWayName);

}  // namespace probe_edge_on_curves
