// Values no drawing has (an angle of 1e308, NaN, a scale of 1e300) and
// blocks nested past the bound on copies, through every road that reads a
// DXF: File > Open (the CAD engine), the DWG-read item (the engine too) and
// the DXF-read item (the panel's reader). Each ends at once, keeps the rest
// of the file and names what it left out; nesting gives the first copies
// up to the bound, with one message naming it.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <tuple>
#include <vector>

#include "core/files/drawing_file.h"
#include "core/model/drawing.h"
#include "platform/text/read_text_ids.h"
#include "probe_open_drawing.h"
#include "probe_runner.h"
#include "temp_folder.h"

namespace {

using probe_open::OpenDrawing;
using probe_open::Road;
using probe_open::Text;
using probe_test::LinesStartingWith;
using probe_test::ProbeOutput;
using probe_test::Shell;

using jv::read_text::kLeftOut;
using jv::read_text::kNothingToImport;
using jv::read_text::kTooManyCopies;

// One entity with a value no drawing has, and a line after it that every
// road reads.
std::string DxfOf(const std::string& entity) {
  return "0\nSECTION\n2\nENTITIES\n" + entity +
         "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n100\n21\n0\n0\nENDSEC\n0\nEOF\n";
}

struct AbsurdRow {
  const char* name;
  std::string entity;
  const char* kind;  // named as left out
};

const AbsurdRow kAbsurd[] = {
    {"arc_start_1e308", "0\nARC\n8\n0\n10\n0\n20\n0\n40\n5\n50\n1e308\n51\n90\n", "ARC 1"},
    {"arc_start_1e16", "0\nARC\n8\n0\n10\n0\n20\n0\n40\n5\n50\n1e16\n51\n90\n", "ARC 1"},
    {"arc_end_1e308", "0\nARC\n8\n0\n10\n0\n20\n0\n40\n5\n50\n0\n51\n1e308\n", "ARC 1"},
    {"arc_start_negative_1e308", "0\nARC\n8\n0\n10\n0\n20\n0\n40\n5\n50\n-1e308\n51\n90\n", "ARC 1"},
    {"ellipse_end_parameter_1e308",
     "0\nELLIPSE\n8\n0\n10\n0\n20\n0\n11\n10\n21\n0\n40\n0.5\n41\n0\n42\n1e308\n", "ELLIPSE 1"},
    {"text_rotation_1e308", "0\nTEXT\n8\n0\n10\n0\n20\n0\n40\n2.5\n50\n1e308\n1\nABC\n", "TEXT 1"},
};

struct RoadRow {
  const char* name;
  Road road;
};

class AbsurdValue : public testing::TestWithParam<std::tuple<AbsurdRow, RoadRow>> {};

// The read ends (a hang meets the probe's time limit), keeps the line and
// names the entity as left out; the open drawing gives way to the file's.
TEST_P(AbsurdValue, EndsAtOnceAndNamesWhatItLeftOut) {
  const auto& [row, road] = GetParam();
  TempFolder temp("jv_probe_absurd");
  temp.Write("a.dxf", DxfOf(row.entity));
  const OpenDrawing open(temp);
  const ProbeOutput r = open.Read(temp.File("a.dxf"), road.road);
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  const auto elements = LinesStartingWith(r.out, "element ");
  ASSERT_EQ(elements.size(), 1u) << r.out.substr(0, 3000);
  EXPECT_NE(elements[0].find("geom=0.000000,0.000000,100.000000,0.000000"), std::string::npos) << elements[0];
  const auto messages = LinesStartingWith(r.out, "message ");
  ASSERT_EQ(messages.size(), 1u) << r.out.substr(0, 3000);
  EXPECT_NE(messages[0].find("text=\"" + Text(kLeftOut) + row.kind + "\""), std::string::npos) << messages[0];
}

const RoadRow kRoads[] = {
    {"open", Road::Open}, {"dwg_read_item", Road::DwgReadItem}, {"dxf_read_item", Road::DxfReadItem}};
INSTANTIATE_TEST_SUITE_P(Probe, AbsurdValue, testing::Combine(testing::ValuesIn(kAbsurd), testing::ValuesIn(kRoads)),
                         probe_open::RowOnWayName);

// Inserts turned or scaled by what no file means are left out by name, on
// the engine's roads; the panel's reader reads no insert angle and names
// the absurd scale.
struct AbsurdInsertRow {
  const char* name;
  const char* groups;  // of the INSERT, after its block name
  Road road;
};

class AbsurdInsert : public testing::TestWithParam<AbsurdInsertRow> {};

TEST_P(AbsurdInsert, IsLeftOutByName) {
  const AbsurdInsertRow& row = GetParam();
  TempFolder temp("jv_probe_absurd_insert");
  const std::string dxf = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nB\n70\n0\n10\n0\n20\n0\n"
                          "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n5\n21\n5\n0\nENDBLK\n0\nENDSEC\n"
                          "0\nSECTION\n2\nENTITIES\n0\nINSERT\n8\n0\n2\nB\n10\n0\n20\n0\n" +
                          std::string(row.groups) + "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n100\n21\n0\n0\nENDSEC\n0\nEOF\n";
  temp.Write("i.dxf", dxf);
  const OpenDrawing open(temp);
  const ProbeOutput r = open.Read(temp.File("i.dxf"), row.road);
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  EXPECT_EQ(LinesStartingWith(r.out, "element ").size(), 1u) << r.out.substr(0, 3000);
  const auto messages = LinesStartingWith(r.out, "message ");
  ASSERT_EQ(messages.size(), 1u) << r.out.substr(0, 3000);
  EXPECT_NE(messages[0].find("text=\"" + Text(kLeftOut) + "INSERT 1\""), std::string::npos) << messages[0];
}

const AbsurdInsertRow kInserts[] = {
    {"angle_1e308_open", "50\n1e308\n", Road::Open},
    {"angle_1e308_dwg_read_item", "50\n1e308\n", Road::DwgReadItem},
    {"scale_1e300_open", "41\n1e300\n", Road::Open},
    {"scale_1e300_dxf_read_item", "41\n1e300\n", Road::DxfReadItem},
};
INSTANTIATE_TEST_SUITE_P(Probe, AbsurdInsert, testing::ValuesIn(kInserts),
                         [](const auto& i) { return std::string(i.param.name); });

// A line out to the ends of the doubles and a huge circle: File > Open
// reads both; the DXF-read item keeps the circle and names the line.
TEST(ProbeAbsurdValues, TheDxfReadItemNamesALineItCannotKeep) {
  TempFolder temp("jv_probe_absurd_line");
  temp.Write("big.dxf", DxfOf("0\nLINE\n8\n0\n10\n1e308\n20\n1e308\n11\n-1e308\n21\n-1e308\n"
                              "0\nCIRCLE\n8\n0\n10\n0\n20\n0\n40\n1e308\n"));
  const OpenDrawing open(temp);
  const ProbeOutput engine = open.Read(temp.File("big.dxf"), Road::Open);
  ASSERT_EQ(engine.status, 0);
  EXPECT_EQ(LinesStartingWith(engine.out, "element ").size(), 3u) << engine.out.substr(0, 3000);
  EXPECT_TRUE(LinesStartingWith(engine.out, "message ").empty()) << engine.out.substr(0, 3000);
  const ProbeOutput panel = open.Read(temp.File("big.dxf"), Road::DxfReadItem);
  ASSERT_EQ(panel.status, 0);
  EXPECT_EQ(LinesStartingWith(panel.out, "element ").size(), 2u) << panel.out.substr(0, 3000);
  EXPECT_EQ(
      LinesStartingWith(panel.out, "message "),
      std::vector<std::string>{"message caption=\"" + Text(0x0300) + "\" text=\"" + Text(kLeftOut) + "LINE 1\" -> ok"});
}

// ---- nesting past the bound on copies ----------------------------------------

// `levels` blocks of `fan` inserts each over a block of one line, and one
// insert of the top block: fan^levels line copies asked for.
std::string Nested(int levels, int fan) {
  std::string dxf = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nN0\n70\n0\n10\n0\n20\n0\n"
                    "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n0\n0\nENDBLK\n";
  for (int k = 1; k <= levels; ++k) {
    dxf += "0\nBLOCK\n8\n0\n2\nN" + std::to_string(k) + "\n70\n0\n10\n0\n20\n0\n";
    for (int j = 0; j < fan; ++j)
      dxf += "0\nINSERT\n8\n0\n2\nN" + std::to_string(k - 1) + "\n10\n" + std::to_string(2 * j) + "\n20\n" +
             std::to_string(k) + "\n";
    dxf += "0\nENDBLK\n";
  }
  return dxf + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nINSERT\n8\n0\n2\nN" + std::to_string(levels) +
         "\n10\n0\n20\n0\n0\nENDSEC\n0\nEOF\n";
}

struct NestingRow {
  const char* name;
  int levels, fan;
  Road road;
};

class NestingPastTheBound : public testing::TestWithParam<NestingRow> {};

// The engine's roads give the first copies up to the bound (a few short
// where the bound on inserts met ends the walk first) with one message
// naming the bound; the drawing is saved to count them.
TEST_P(NestingPastTheBound, GivesTheFirstCopiesAndNamesTheBound) {
  const NestingRow& row = GetParam();
  TempFolder temp("jv_probe_nesting");
  temp.Write("n.dxf", Nested(row.levels, row.fan));
  const std::string save = " --log --save " + Shell(temp.File("n.jv1"));
  const ProbeOutput r = row.road == Road::Open
                            ? probe_test::Probe("--open " + Shell(temp.File("n.dxf")) + save)
                            : probe_test::ProbeScript("file " + temp.File("n.dxf") + "\naction DWGReadItem\n", save);
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  const auto messages = LinesStartingWith(r.out, "message ");
  ASSERT_EQ(messages.size(), 1u) << r.out.substr(0, 3000);
  EXPECT_NE(r.out.find(temp.File("n.dxf") + "\n" + Text(kTooManyCopies)), std::string::npos) << r.out.substr(0, 3000);
  jv::Drawing d;
  ASSERT_TRUE(jv::LoadDrawingFile(d, temp.File("n.jv1"), {}).ok);
  EXPECT_GT(d.Elements.size(), 999'000u);
  EXPECT_LE(d.Elements.size(), 1'000'000u);
}

const NestingRow kNesting[] = {
    {"ten_levels_of_four_open", 10, 4, Road::Open},
    {"twenty_levels_of_two_open", 20, 2, Road::Open},
    {"sixty_four_levels_of_two_open", 64, 2, Road::Open},
};
INSTANTIATE_TEST_SUITE_P(Probe, NestingPastTheBound, testing::ValuesIn(kNesting),
                         [](const auto& i) { return std::string(i.param.name); });

// The DXF-read item expands a block one level deep: the inserts inside it
// are named as left out, one for every copy of their block.
TEST(ProbeAbsurdValues, TheDxfReadItemNamesTheInsertsItDoesNotNest) {
  TempFolder temp("jv_probe_nesting_panel");
  // A block of a line and two inserts of the line's block, placed twice.
  const std::string dxf =
      "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nLEAF\n70\n0\n10\n0\n20\n0\n"
      "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n0\n0\nENDBLK\n"
      "0\nBLOCK\n8\n0\n2\nTOP\n70\n0\n10\n0\n20\n0\n0\nLINE\n8\n0\n10\n0\n20\n5\n11\n9\n21\n5\n"
      "0\nINSERT\n8\n0\n2\nLEAF\n10\n0\n20\n0\n0\nINSERT\n8\n0\n2\nLEAF\n10\n3\n20\n0\n0\nENDBLK\n0\nENDSEC\n"
      "0\nSECTION\n2\nENTITIES\n0\nINSERT\n8\n0\n2\nTOP\n10\n0\n20\n0\n0\nINSERT\n8\n0\n2\nTOP\n10\n20\n20\n0\n"
      "0\nENDSEC\n0\nEOF\n";
  temp.Write("n.dxf", dxf);
  const OpenDrawing open(temp);
  const ProbeOutput r = open.Read(temp.File("n.dxf"), Road::DxfReadItem);
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  EXPECT_EQ(LinesStartingWith(r.out, "element ").size(), 2u) << r.out.substr(0, 3000);
  EXPECT_EQ(LinesStartingWith(r.out, "message "),
            std::vector<std::string>{"message caption=\"" + Text(0x0300) + "\" text=\"" + Text(kLeftOut) +
                                     "INSERT 4\" -> ok"});
  // Nothing else in the file: nothing read, said, and the open drawing stays.
  temp.Write("only.dxf", Nested(3, 2));
  const ProbeOutput only = open.Read(temp.File("only.dxf"), Road::DxfReadItem);
  ASSERT_EQ(only.status, 0);
  OpenDrawing::ExpectOneMessage(only, temp.File("only.dxf"), kNothingToImport);
  EXPECT_NE(only.out.find(Text(kLeftOut) + "INSERT 2\""), std::string::npos) << only.out.substr(0, 3000);
  open.ExpectKept(only);
}

}  // namespace
