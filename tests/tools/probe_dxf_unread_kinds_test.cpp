// The DXF-read item over files holding entities of kinds its reader does
// not read, or reads and cannot bring in (splines and hatches, which the
// drawing takes from it as no element, and shapes its store refuses): it
// imports what it reads and names the rest in the left-out box, as opening
// the file names what the engine skips; a paper sheet's entities are
// counted as the paper space's, as opening the file counts them; the
// blocks never placed and the records that draw nothing are left out
// unsaid.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/text/read_text_ids.h"
#include "probe_open_drawing.h"
#include "probe_runner.h"
#include "temp_folder.h"

// Named: the unity build puts this file beside others of the same words.
namespace probe_dxf_unread_kinds {

using probe_open::OpenDrawing;
using probe_open::Road;
using probe_open::Text;
using probe_test::LinesStartingWith;
using probe_test::ProbeOutput;

using jv::read_text::kLeftOut;
using jv::read_text::kNothingToImport;

const std::string kLine = "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n100\n21\n0\n";
const std::string kMText = "0\nMTEXT\n8\n0\n10\n1\n20\n1\n40\n2.5\n1\nnote\n";

std::string Dxf(const std::string& entities, const std::string& blocks = "") {
  return (blocks.empty() ? "" : "0\nSECTION\n2\nBLOCKS\n" + blocks + "0\nENDSEC\n") + "0\nSECTION\n2\nENTITIES\n" +
         entities + "0\nENDSEC\n0\nEOF\n";
}

// A block of a line from (0,0) to (5,5), a note, an ellipse (which blocks
// do not keep), an attribute definition (its value comes with each insert)
// and a constant one (shown with each insert).
const std::string kBlockB =
    "0\nBLOCK\n8\n0\n2\nB\n70\n0\n10\n0\n20\n0\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n5\n21\n5\n" + kMText +
    "0\nELLIPSE\n8\n0\n10\n0\n20\n0\n11\n3\n21\n0\n40\n0.5\n41\n0\n42\n6.283185307179586\n"
    "0\nATTDEF\n8\n0\n10\n0\n20\n0\n40\n2\n1\nx\n2\nTAG\n70\n0\n"
    "0\nATTDEF\n8\n0\n10\n0\n20\n0\n40\n2\n1\ny\n2\nFIXED\n70\n2\n0\nENDBLK\n";

// A spline by four control points, and one by its fit points only (as the
// DXF-read item reads splines in blocks).
const std::string kSplineByControls =
    "0\nSPLINE\n8\n0\n70\n8\n71\n3\n72\n8\n73\n4\n40\n0\n40\n0\n40\n0\n40\n0\n40\n1\n40\n1\n40\n1\n40\n1\n"
    "10\n0\n20\n10\n10\n5\n20\n15\n10\n10\n20\n10\n10\n15\n20\n15\n";
const std::string kSplineByFits =
    "0\nSPLINE\n8\n0\n70\n8\n71\n3\n74\n4\n11\n0\n21\n10\n11\n5\n21\n15\n11\n10\n21\n10\n11\n15\n21\n15\n";
// A solid-filled hatch of one boundary of four corners, the last given.
std::string HatchOf(const std::string& last) {
  return "0\nHATCH\n8\n0\n10\n0\n20\n0\n30\n0\n2\nSOLID\n70\n1\n71\n0\n91\n1\n92\n3\n72\n0\n73\n1\n93\n4\n"
         "10\n0\n20\n20\n10\n10\n20\n20\n10\n10\n20\n30\n" +
         last + "97\n0\n75\n0\n76\n1\n98\n0\n";
}
const std::string kHatch = HatchOf("10\n0\n20\n30\n");
// Two placings of block S, then a line.
const std::string kSTwiceAndALine =
    "0\nINSERT\n8\n0\n2\nS\n10\n0\n20\n0\n0\nINSERT\n8\n0\n2\nS\n10\n50\n20\n0\n" + kLine;
std::string BlockS(const std::string& entity) {
  return "0\nBLOCK\n8\n0\n2\nS\n70\n0\n10\n0\n20\n0\n" + entity + "0\nENDBLK\n";
}

struct UnreadRow {
  const char* name;
  std::string dxf;
  std::vector<std::string> geoms;  // of the line elements imported, in order
  const char* leftOut;             // the kinds the box names; "" for no box
  int paper = 0;                   // and the paper space's entities it counts after them
};

void PrintTo(const UnreadRow& row, std::ostream* os) { *os << row.name; }

const UnreadRow kRows[] = {
    {"in_entities",
     Dxf(kMText + "0\nLEADER\n8\n0\n10\n0\n20\n0\n10\n5\n20\n5\n" +
         "0\n3DFACE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n0\n12\n1\n22\n1\n13\n0\n23\n1\n" +
         "0\nMTEXT\n8\n0\n67\n1\n10\n0\n20\n0\n1\npaper\n0\nVIEWPORT\n8\n0\n67\n1\n10\n0\n20\n0\n" + kLine),
     {"0.000000,0.000000,100.000000,0.000000"},
     "3DFACE 1, LEADER 1, MTEXT 1",
     1},
    // Named once for the block, not for each copy.
    {"in_a_placed_block",
     Dxf("0\nINSERT\n8\n0\n2\nB\n10\n0\n20\n0\n0\nINSERT\n8\n0\n2\nB\n10\n10\n20\n0\n", kBlockB),
     {"0.000000,0.000000,5.000000,5.000000", "10.000000,0.000000,15.000000,5.000000"},
     "ATTDEF 1, ELLIPSE 1, MTEXT 1"},
    {"in_a_block_never_placed",
     Dxf(kLine, "0\nBLOCK\n8\n0\n2\nU\n70\n0\n10\n0\n20\n0\n0\nMLINE\n8\n0\n10\n0\n20\n0\n0\nENDBLK\n"),
     {"0.000000,0.000000,100.000000,0.000000"},
     ""},
    // The text of a dimension is a note of its block.
    {"dimension_text",
     Dxf("0\nDIMENSION\n8\n0\n2\n*D1\n",
         "0\nBLOCK\n8\n0\n2\n*D1\n70\n1\n10\n0\n20\n0\n" + kLine + kMText + "0\nENDBLK\n"),
     {"0.000000,0.000000,100.000000,0.000000"},
     "MTEXT 1"},
    // A line that says the model in its group 67, which this reader once
    // ended it at: it comes in.
    {"line_in_the_model_by_group_67", Dxf("0\nLINE\n8\n0\n67\n0\n10\n0\n20\n9\n11\n9\n21\n9\n" + kLine),
     {"0.000000,9.000000,9.000000,9.000000", "0.000000,0.000000,100.000000,0.000000"}, ""},
    // Read, and kept for the panel's picture, but the drawing has no element
    // for them.
    {"spline_and_hatch", Dxf(kSplineByControls + kHatch + kLine), {"0.000000,0.000000,100.000000,0.000000"},
     "HATCH 1, SPLINE 1"},
    // A line, a spline of fit points only, a hatch and a note: the reader
    // finds no control point to read the spline by.
    {"line_spline_hatch_mtext", Dxf(kLine + kSplineByFits + kHatch + kMText), {"0.000000,0.000000,100.000000,0.000000"},
     "HATCH 1, MTEXT 1, SPLINE 1"},
    // Shapes the panel's store refuses.
    {"hatch_with_a_repeated_corner", Dxf(HatchOf("10\n10\n20\n30\n") + kLine),
     {"0.000000,0.000000,100.000000,0.000000"}, "HATCH 1"},
    {"solid_whose_first_corners_meet",
     Dxf("0\nSOLID\n8\n0\n10\n0\n20\n0\n11\n0\n21\n0\n12\n5\n22\n5\n13\n0\n23\n5\n" + kLine),
     {"0.000000,0.000000,100.000000,0.000000"}, "SOLID 1"},
    {"circle_of_no_radius", Dxf("0\nCIRCLE\n8\n0\n10\n5\n20\n5\n40\n0\n" + kLine),
     {"0.000000,0.000000,100.000000,0.000000"}, "CIRCLE 1"},
    // What draws nothing loses nothing: a line of no length, a bulge
    // between two equal vertices.
    {"line_of_no_length", Dxf("0\nLINE\n8\n0\n10\n5\n20\n5\n11\n5\n21\n5\n" + kLine),
     {"0.000000,0.000000,100.000000,0.000000"}, ""},
    {"bulge_between_equal_vertices",
     Dxf("0\nLWPOLYLINE\n8\n0\n90\n3\n70\n0\n10\n0\n20\n5\n42\n1\n10\n0\n20\n5\n10\n10\n20\n5\n" + kLine),
     {"0.000000,5.000000,10.000000,5.000000", "0.000000,0.000000,100.000000,0.000000"}, ""},
    // In a block, what is read is lost with every copy; a spline of
    // control points only is not kept by the block at all.
    {"spline_of_fit_points_in_a_block", Dxf(kSTwiceAndALine, BlockS(kSplineByFits)),
     {"0.000000,0.000000,100.000000,0.000000"}, "SPLINE 2"},
    {"spline_of_control_points_in_a_block", Dxf(kSTwiceAndALine, BlockS(kSplineByControls)),
     {"0.000000,0.000000,100.000000,0.000000"}, "SPLINE 2"},
    {"hatch_in_a_block", Dxf(kSTwiceAndALine, BlockS(kHatch)), {"0.000000,0.000000,100.000000,0.000000"},
     "HATCH 2"},
    {"spline_in_a_block_never_placed", Dxf(kLine, BlockS(kSplineByFits)), {"0.000000,0.000000,100.000000,0.000000"},
     ""},
};

class DxfReadItemUnread : public testing::TestWithParam<UnreadRow> {};

TEST_P(DxfReadItemUnread, ImportsWhatItReadsAndNamesTheRest) {
  const UnreadRow& row = GetParam();
  TempFolder temp("jv_probe_unread_kinds");
  temp.Write("u.dxf", row.dxf);
  const OpenDrawing open(temp);
  const ProbeOutput r = open.Read(temp.File("u.dxf"), Road::DxfReadItem);
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  const auto elements = LinesStartingWith(r.out, "element ");
  ASSERT_EQ(elements.size(), row.geoms.size()) << r.out.substr(0, 3000);
  for (size_t i = 0; i < elements.size(); ++i) {
    EXPECT_NE(elements[i].find(" type=1 "), std::string::npos) << elements[i];
    EXPECT_NE(elements[i].find(" geom=" + row.geoms[i] + " "), std::string::npos) << elements[i];
  }
  const auto messages = LinesStartingWith(r.out, "message ");
  if (*row.leftOut == '\0') {
    EXPECT_TRUE(messages.empty()) << r.out.substr(0, 3000);
    return;
  }
  ASSERT_EQ(messages.size(), 1u) << r.out.substr(0, 3000);
  const std::string paper = row.paper > 0 ? ", " + Text(jv::read_text::kPaperSpace) + " " + std::to_string(row.paper) : "";
  EXPECT_NE(messages[0].find("text=\"" + Text(kLeftOut) + row.leftOut + paper + "\""), std::string::npos)
      << messages[0];
}

INSTANTIATE_TEST_SUITE_P(Probe, DxfReadItemUnread, testing::ValuesIn(kRows),
                         [](const auto& i) { return std::string(i.param.name); });

// A file of nothing the reader reads: the kinds are named, the read is
// said to have brought nothing, and the drawing open before stays.
TEST(DxfReadItemUnread, NothingReadKeepsTheOpenDrawing) {
  TempFolder temp("jv_probe_unread_only");
  temp.Write("u.dxf", Dxf(kMText + kMText + "0\nVIEWPORT\n8\n0\n10\n0\n20\n0\n"));
  const OpenDrawing open(temp);
  const ProbeOutput r = open.Read(temp.File("u.dxf"), Road::DxfReadItem);
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  open.ExpectKept(r);
  OpenDrawing::ExpectOneMessage(r, temp.File("u.dxf"), kNothingToImport);
  EXPECT_NE(r.out.find("text=\"" + Text(kLeftOut) + "MTEXT 2\""), std::string::npos) << r.out.substr(0, 3000);
}

}  // namespace probe_dxf_unread_kinds
