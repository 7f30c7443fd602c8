// Entities drawn in a plane of their own (what CAD programs write for a
// mirrored part: extrusion 0,0,-1) and insert arrays, read on both DXF
// roads: the DWG-read item's engine and File > Open; and solid bodies
// placed by their transform.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/text/read_text_ids.h"
#include "probe_open_drawing.h"
#include "probe_import_samples.h"
#include "probe_shapes.h"
#include "probe_runner.h"
#include "temp_folder.h"
#include "required_inputs.h"

namespace {

using probe_test::LinesStartingWith;
using probe_test::ProbeOutput;
using namespace probe_import;
using probe_shapes::LineShape;
using probe_shapes::Listed;
using probe_shapes::Shapes;

enum class PlaneRoad { Engine, Open };

std::string RoadName(PlaneRoad r) { return r == PlaneRoad::Engine ? "DWG-read item" : "File > Open"; }

ProbeOutput Read(PlaneRoad road, const std::string& file) {
  if (road == PlaneRoad::Engine) return probe_test::ProbeScript("file " + file + "\naction DWGReadItem\n");
  return probe_test::Probe("--open " + probe_test::Shell(file) + " --dump --log");
}

// Every kind that lies in its own plane, each written with extrusion
// (0,0,-1): a circle, an arc from 0 to 90 degrees, a light and an old
// polyline (the old one with a half-circle bulge), a solid, a text; a
// circle in a tilted plane, seen as an ellipse; and a 3-D polyline, whose
// points are the world's whatever its extrusion.
std::string MirroredParts() {
  const std::string down = "210\n0\n220\n0\n230\n-1\n";
  return "0\nSECTION\n2\nENTITIES\n"
         "0\nCIRCLE\n8\n0\n10\n10\n20\n10\n30\n0\n40\n5\n" + down +
         "0\nARC\n8\n0\n10\n30\n20\n10\n30\n0\n40\n5\n50\n0\n51\n90\n" + down +
         "0\nLWPOLYLINE\n8\n0\n90\n3\n70\n0\n" + down + "10\n40\n20\n0\n10\n60\n20\n0\n10\n60\n20\n10\n" +
         "0\nPOLYLINE\n8\n0\n66\n1\n10\n0\n20\n0\n30\n0\n70\n0\n" + down +
         "0\nVERTEX\n8\n0\n10\n70\n20\n0\n42\n1\n0\nVERTEX\n8\n0\n10\n90\n20\n0\n0\nVERTEX\n8\n0\n10\n90\n20\n10\n"
         "0\nSEQEND\n8\n0\n"
         "0\nSOLID\n8\n0\n10\n0\n20\n-20\n11\n10\n21\n-20\n12\n0\n22\n-30\n13\n10\n23\n-30\n" + down +
         "0\nTEXT\n8\n0\n10\n20\n20\n-20\n30\n0\n40\n2.5\n1\nHI\n" + down +
         "0\nCIRCLE\n8\n0\n10\n100\n20\n0\n30\n0\n40\n5\n210\n0\n220\n-0.6\n230\n0.8\n"
         "0\nPOLYLINE\n8\n0\n66\n1\n10\n0\n20\n0\n30\n0\n70\n8\n" + down +
         "0\nVERTEX\n8\n0\n10\n0\n20\n50\n30\n0\n70\n32\n0\nVERTEX\n8\n0\n10\n10\n20\n50\n30\n0\n70\n32\n"
         "0\nSEQEND\n8\n0\n"
         "0\nENDSEC\n0\nEOF\n";
}

class EntityPlanes : public testing::TestWithParam<PlaneRoad> {};

TEST_P(EntityPlanes, MirroredPartsLandOnTheOtherSideOfTheYAxis) {
  TempFolder temp("jv_probe_planes");
  temp.Write("mirrored.dxf", MirroredParts());
  const ProbeOutput r = Read(GetParam(), temp.File("mirrored.dxf"));
  ASSERT_EQ(r.status, 0) << r.out;
  const std::multiset<std::string> want = {
      "circle -10.000,10.000 r5.000",
      // Seen from below the arc runs from 90 to 180 degrees.
      "arc -30.000,10.000 r5.000 -30.000,15.000 -35.000,10.000",
      LineShape(-40, 0, -60, 0),
      LineShape(-60, 0, -60, 10),
      // The bulge's half circle below the chord stays below it.
      "arc -80.000,0.000 r10.000 -90.000,0.000 -70.000,0.000",
      LineShape(-90, 0, -90, 10),
      LineShape(0, -20, -10, -20),
      LineShape(-10, -20, -10, -30),
      LineShape(-10, -30, 0, -30),
      LineShape(0, -30, 0, -20),
      "text left",
      // The tilted plane's circle: its Y axis shortened to 0.8.
      "ellipse 100.000,0.000 5.000 4.000",
      LineShape(0, 50, 10, 50),
  };
  EXPECT_EQ(Shapes(r.out), want) << RoadName(GetParam()) << Listed(Shapes(r.out));
  EXPECT_TRUE(LinesStartingWith(r.out, "message").empty()) << r.out.substr(0, 2000);
}

// An insert written in a plane seen from below places a mirrored copy: its
// insertion point and its block's curves land on the other side.
TEST_P(EntityPlanes, MirroredInsertsPlaceMirroredCopies) {
  TempFolder temp("jv_probe_planes");
  temp.Write("insert.dxf",
             "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nB\n70\n0\n10\n0\n20\n0\n"
             "0\nCIRCLE\n8\n0\n10\n0\n20\n0\n40\n1\n"
             "0\nARC\n8\n0\n10\n5\n20\n0\n40\n1\n50\n0\n51\n90\n"
             "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n3\n21\n1\n"
             "0\nENDBLK\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
             "0\nINSERT\n8\n0\n2\nB\n10\n10\n20\n10\n210\n0\n220\n0\n230\n-1\n"
             "0\nENDSEC\n0\nEOF\n");
  const ProbeOutput r = Read(GetParam(), temp.File("insert.dxf"));
  ASSERT_EQ(r.status, 0) << r.out;
  const std::multiset<std::string> want = {
      "circle -10.000,10.000 r1.000",
      "arc -15.000,10.000 r1.000 -15.000,11.000 -16.000,10.000",
      LineShape(-13, 11, -10, 10),
  };
  EXPECT_EQ(Shapes(r.out), want) << RoadName(GetParam()) << Listed(Shapes(r.out));
}

// A block of one line in an array of 3 columns 10 apart and 2 rows 5 apart.
std::string InsertArray(int columns, int rows) {
  return "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nB\n70\n0\n10\n0\n20\n0\n"
         "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n0\n"
         "0\nENDBLK\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
         "0\nINSERT\n8\n0\n2\nB\n10\n100\n20\n0\n70\n" +
         std::to_string(columns) + "\n71\n" + std::to_string(rows) + "\n44\n10\n45\n5\n0\nENDSEC\n0\nEOF\n";
}

TEST_P(EntityPlanes, InsertArraysGiveACopyInEveryCell) {
  TempFolder temp("jv_probe_planes");
  temp.Write("array.dxf", InsertArray(3, 2));
  const ProbeOutput r = Read(GetParam(), temp.File("array.dxf"));
  ASSERT_EQ(r.status, 0) << r.out;
  std::multiset<std::string> want;
  for (int row = 0; row < 2; ++row)
    for (int column = 0; column < 3; ++column)
      want.insert(LineShape(100 + 10 * column, 5 * row, 101 + 10 * column, 5 * row));
  EXPECT_EQ(Shapes(r.out), want) << RoadName(GetParam()) << Listed(Shapes(r.out));
  EXPECT_TRUE(LinesStartingWith(r.out, "message").empty()) << r.out.substr(0, 2000);
}

// 31 623 x 31 623 copies are more than the copy bound: the read stops there
// and says so.
TEST_P(EntityPlanes, AHugeInsertArrayStopsAtTheCopyBound) {
  TempFolder temp("jv_probe_planes");
  temp.Write("huge.dxf", InsertArray(31623, 31623));
  const std::string file = temp.File("huge.dxf");
  const ProbeOutput r = GetParam() == PlaneRoad::Engine
                            ? probe_test::ProbeScript("file " + file + "\naction DWGReadItem\n", "--log")
                            : probe_test::Probe("--open " + probe_test::Shell(file) + " --log");
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  const auto messages = LinesStartingWith(r.out, "message");
  ASSERT_EQ(messages.size(), 1u) << r.out.substr(0, 2000);
  // The message names the file on its first line, the bound after it.
  EXPECT_NE(r.out.find(file + "\n" + probe_open::Text(jv::read_text::kTooManyCopies), r.out.find("message ")),
            std::string::npos)
      << r.out.substr(0, 2000);
}

// The sample's REGION and two 3DSOLIDs keep their points before the
// transform their bodies name: placed by it they lie in their sample box.
// Each 3-D edge gives one wire; a solid's top and bottom edges lie on each
// other in the plan, so a segment there comes at most twice.
TEST(SolidBodies, LieWhereTheirTransformPutsThem) {
  const fs::path data = Samples();
  JV_REQUIRE_INPUT(!data.empty(), "shared test data");
  const ProbeOutput r = probe_test::Probe(
      "--open " + probe_test::Shell((data / "dwg/acadsharp/sample_AC1018.dwg").string()) + " --dump");
  ASSERT_EQ(r.status, 0);
  std::map<std::string, int> inBox;
  for (const auto& l : LineEnds(r.out))
    if (std::min(l[0], l[2]) > 15 && std::max(l[0], l[2]) < 34.5 && std::min(l[1], l[3]) > -224 &&
        std::max(l[1], l[3]) < -216.5)
      ++inBox[LineShape(l[0], l[1], l[2], l[3])];
  // The box's square, the region's seven sides and the prism's five.
  EXPECT_EQ(inBox.size(), 16u);
  for (const auto& [segment, n] : inBox) EXPECT_LE(n, 2) << segment;
  EXPECT_EQ(inBox[LineShape(15.2767, -223.35, 20.2767, -223.35)], 2);
}

INSTANTIATE_TEST_SUITE_P(Roads, EntityPlanes, testing::Values(PlaneRoad::Engine, PlaneRoad::Open),
                         [](const auto& i) { return i.param == PlaneRoad::Engine ? "Engine" : "Open"; });

}  // namespace
