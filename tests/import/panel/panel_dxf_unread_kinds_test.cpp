// The entities of kinds the panel's DXF reader does not read (MTEXT, LEADER,
// 3DFACE, ...): skipped as before, and named as left out by the name the
// file gives them, once per entity in ENTITIES and in the blocks that are
// placed. What draws nothing (a viewport, the ends and parts of other
// records, a block's attribute definitions whose values come with its
// inserts) is left out unsaid; what lies on a paper sheet is counted with
// the paper space, not by its kind, as opening the file counts it. So are the splines it reads and cannot draw (too few
// control points), and in a block those of no fit point and the hatches of
// no point, with every copy.
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "import/panel/panel_dxf_reader.h"
#include "import/panel/panel_store.h"
#include "tests/import/panel/panel_dxf_groups.h"

// Named: the unity build puts this file beside the reader's other tests.
namespace panel_dxf_unread_kinds {

using panel_dxf_groups::Dxf;
using panel_dxf_groups::Groups;
using panel_dxf_groups::Text;
using panel_dxf_groups::operator+;

const Groups kLine = {{0, "LINE"}, {10, "0"}, {20, "0"}, {11, "9"}, {21, "0"}};
const Groups kMText = {{0, "MTEXT"}, {10, "1"}, {20, "1"}, {40, "2.5"}, {1, "note"}};
const Groups kEllipse = {{0, "ELLIPSE"}, {10, "0"}, {20, "0"}, {11, "3"}, {21, "0"}, {40, "0.5"},
                         {41, "0"},      {42, "6.283185307179586"}};

// Block B: a line, a note, an ellipse (which blocks do not keep) and an
// attribute definition.
const Groups kBlockB = Groups{{0, "BLOCK"}, {2, "B"}, {10, "0"}, {20, "0"}} + kLine + kMText + kEllipse +
                       Groups{{0, "ATTDEF"}, {10, "0"}, {20, "0"}, {40, "2"}, {1, "x"}, {2, "TAG"}, {0, "ENDBLK"}};
Groups InsertB(const char* x) { return {{0, "INSERT"}, {2, "B"}, {10, x}, {20, "0"}}; }

struct UnreadRow {
  const char* name;
  std::string dxf;
  std::map<std::string, int> leftOut;
  int records;  // what the panel holds after the read
  size_t paper = 0;  // entities of the paper space left out
};

void PrintTo(const UnreadRow& row, std::ostream* os) { *os << row.name; }

class UnreadKinds : public testing::TestWithParam<UnreadRow> {};

TEST_P(UnreadKinds, AreNamedAndTheRestIsRead) {
  TPanelStore s;
  std::istringstream in(GetParam().dxf);
  ASSERT_EQ(ReadPanelDxf(s, in), "");
  EXPECT_EQ(s.LeftOut, GetParam().leftOut);
  EXPECT_EQ(s.RecordLength(), GetParam().records);
  EXPECT_EQ(s.PaperSpaceLeftOut, GetParam().paper);
  EXPECT_FALSE(s.DamagedValues);
  EXPECT_TRUE(s.Refused.empty());
}

// A spline by its control points, and a hatch with no boundary point after
// its elevation point.
const Groups kSplineByControls = {{0, "SPLINE"}, {70, "8"}, {71, "3"}, {10, "0"}, {20, "0"}, {10, "5"},
                                  {20, "5"},     {10, "9"}, {20, "0"},  {10, "12"}, {20, "4"}};
const Groups kHatchOfNoPoint = {{0, "HATCH"}, {10, "0"}, {20, "0"}, {91, "1"}, {92, "2"}, {93, "0"}, {97, "0"}};

const UnreadRow kRows[] = {
    {"mtext_leader_face_in_entities",
     Dxf(kMText + Groups{{0, "LEADER"}, {10, "0"}, {20, "0"}, {10, "5"}, {20, "5"}} + kMText +
         Groups{{0, "3DFACE"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}, {12, "1"}, {22, "1"}, {13, "0"}, {23, "1"}} +
         kLine),
     {{"3DFACE", 1}, {"LEADER", 1}, {"MTEXT", 2}},
     1},
    // Kinds of newer programs and of none: each named as the file names it.
    {"kinds_of_other_programs",
     Dxf(Groups{{0, "XLINE"}, {0, "RAY"}, {0, "REGION"}, {0, "3DSOLID"}, {0, "IMAGE"}, {0, "OLE2FRAME"},
                {0, "WIPEOUT"}, {0, "TOLERANCE"}, {0, "ACAD_TABLE"}, {0, "MULTILEADER"}, {0, "MLINE"},
                {0, "ACAD_PROXY_ENTITY"}, {0, "AECC_COGO_POINT"}} +
         kLine),
     {{"XLINE", 1}, {"RAY", 1}, {"REGION", 1}, {"3DSOLID", 1}, {"IMAGE", 1}, {"OLE2FRAME", 1}, {"WIPEOUT", 1},
      {"TOLERANCE", 1}, {"ACAD_TABLE", 1}, {"MULTILEADER", 1}, {"MLINE", 1}, {"ACAD_PROXY_ENTITY", 1},
      {"AECC_COGO_POINT", 1}},
     1},
    // A paper sheet's entities are left out, read or not, wherever their
    // 67 stands, and counted with the paper space; a viewport draws nothing.
    {"on_a_paper_sheet",
     Dxf(Groups{{0, "MTEXT"}, {67, "1"}, {10, "0"}, {20, "0"}, {1, "a"}} +
         Groups{{0, "MTEXT"}, {10, "0"}, {20, "0"}, {1, "b"}, {67, "1"}} +
         Groups{{0, "VIEWPORT"}, {67, "1"}, {10, "0"}, {20, "0"}} +
         Groups{{0, "LINE"}, {67, "1"}, {10, "0"}, {20, "0"}, {11, "5"}, {21, "0"}} + kLine),
     {},
     1,
     3},
    // 67 0 says the model: these come in as opening the file draws them,
    // the note named as a kind not read.
    {"in_the_model_by_group_67",
     Dxf(Groups{{0, "MTEXT"}, {67, "0"}, {10, "0"}, {20, "0"}, {1, "a"}} +
         Groups{{0, "LINE"}, {67, "0"}, {10, "0"}, {20, "0"}, {11, "5"}, {21, "0"}} +
         Groups{{0, "CIRCLE"}, {10, "0"}, {20, "0"}, {67, "  0"}, {40, "1"}} +
         Groups{{0, "TEXT"}, {67, "0"}, {1, "a"}, {40, "2"}} + kLine),
     {{"MTEXT", 1}},
     4},
    // The ends and parts of other records, stray ones included.
    {"records_that_draw_nothing",
     Dxf(Groups{{0, "VIEWPORT"}, {10, "0"}, {0, "SEQEND"}, {0, "VERTEX"}, {10, "1"}, {0, "ENDBLK"}, {0, " SEQEND "}} +
         kLine),
     {},
     1},
    {"insert_with_attributes",
     Dxf(InsertB("0") + Groups{{66, "1"}, {0, "ATTRIB"}, {10, "0"}, {20, "0"}, {40, "2"}, {1, "v"}, {2, "TAG"},
                              {0, "SEQEND"}},
         Groups{{0, "BLOCK"}, {2, "B"}, {10, "0"}, {20, "0"}} + kLine + Groups{{0, "ENDBLK"}}),
     {},
     2},
    // Outside a block an attribute definition shows its tag where it stands.
    {"attdef_outside_a_block", Dxf(Groups{{0, "ATTDEF"}, {10, "0"}, {20, "0"}, {40, "2"}, {2, "TAG"}} + kLine),
     {{"ATTDEF", 1}}, 1},
    // Named once per entity of the block, however often it is placed: by
    // inserts and by an insert array of four copies.
    {"block_placed_many_times",
     Dxf(InsertB("0") + InsertB("10") + InsertB("20") +
             Groups{{0, "INSERT"}, {2, "B"}, {70, "2"}, {71, "2"}, {44, "10"}, {45, "10"}},
         kBlockB),
     {{"ELLIPSE", 1}, {"MTEXT", 1}},
     7},
    {"block_never_placed", Dxf(kLine, kBlockB), {}, 1},
    // A constant attribute shows its value with every insert, unless hidden.
    {"constant_attributes_of_a_block",
     Dxf(InsertB("0"), Groups{{0, "BLOCK"}, {2, "B"}, {10, "0"}, {20, "0"}} + kLine +
                           Groups{{0, "ATTDEF"}, {1, "shown"}, {2, "A"}, {70, "2"}, {0, "ATTDEF"}, {1, "hidden"},
                                  {2, "B"}, {70, "3"}, {0, "ATTDEF"}, {1, "asked"}, {2, "C"}, {70, "8"},
                                  {0, "ENDBLK"}}),
     {{"ATTDEF", 1}},
     1},
    // A dimension's text is a note of its block.
    {"dimension_block_text",
     Dxf({{0, "DIMENSION"}, {2, "*D1"}},
         Groups{{0, "BLOCK"}, {2, "*D1"}, {10, "0"}, {20, "0"}} + kLine + kMText + Groups{{0, "ENDBLK"}}),
     {{"MTEXT", 1}},
     1},
    // An insert left out for its scale places nothing: only it is named.
    {"block_of_an_insert_left_out", Dxf(Groups{{0, "INSERT"}, {2, "B"}, {41, "1e300"}} + kLine, kBlockB),
     {{"INSERT", 1}}, 1},
    // Read by its control points: one given by fit points only has none.
    {"spline_of_fit_points_only",
     Dxf(Groups{{0, "SPLINE"}, {70, "8"}, {11, "0"}, {21, "0"}, {11, "5"}, {21, "5"}, {11, "9"}, {21, "0"}} + kLine),
     {{"SPLINE", 1}},
     1},
    // Blocks keep fit points: a spline of control points only keeps none,
    // and is lost with every copy, as a hatch of no point.
    {"spline_and_hatch_of_no_point_in_a_block",
     Dxf(InsertB("0") + InsertB("10"),
         Groups{{0, "BLOCK"}, {2, "B"}, {10, "0"}, {20, "0"}} + kLine + kSplineByControls + kHatchOfNoPoint +
             Groups{{0, "ENDBLK"}}),
     {{"HATCH", 2}, {"SPLINE", 2}},
     2},
    // A bulge between two equal vertices draws nothing, as a line of no
    // length: no arc of no radius is refused.
    {"bulge_between_equal_vertices",
     Dxf(Groups{{0, "LWPOLYLINE"}, {90, "3"}, {10, "0"}, {20, "5"}, {42, "1"}, {10, "0"}, {20, "5"}, {10, "9"},
                {20, "5"}}),
     {},
     1},
    // This reader reads names as written: a lower-case LINE is a kind it
    // does not read.
    {"names_as_written",
     Dxf(Groups{{0, "  MTEXT  "}, {10, "0"}, {0, "line"}, {10, "0"}, {20, "0"}, {11, "5"}, {21, "0"}} + kLine),
     {{"MTEXT", 1}, {"line", 1}},
     1},
    // Damage that put a text where a name belongs: cut to what names use.
    {"name_too_long_for_a_kind",
     Dxf(Groups{{0, "THIS IS A LONG NOTE THAT STOOD IN A TEXT GROUP"}, {10, "0"}, {0, ""}} + kLine),
     {{"THIS IS A LONG NOTE THAT STOOD I", 1}, {"?", 1}},
     1},
    // References to blocks the file lacks place nothing, each named; one
    // of a block defined empty loses nothing.
    {"inserts_of_a_missing_block", Dxf(Groups{{0, "INSERT"}, {2, "NONE"}, {10, "0"}, {20, "0"}} + kLine +
                                       Groups{{0, "INSERT"}, {2, "NONE"}, {10, "5"}, {20, "0"}, {70, "4"}}),
     {{"INSERT", 2}}, 1},
    {"dimension_of_a_missing_block", Dxf(Groups{{0, "DIMENSION"}, {2, "*D4"}} + kLine), {{"DIMENSION", 1}}, 1},
    {"insert_of_an_empty_block",
     Dxf(Groups{{0, "INSERT"}, {2, "E"}, {10, "0"}, {20, "0"}} + kLine,
         Groups{{0, "BLOCK"}, {2, "E"}, {10, "0"}, {20, "0"}, {0, "ENDBLK"}}),
     {}, 1},
    // A block defined after the entities that place it is placed all the
    // same, as File > Open places it; what of it this reader leaves out is
    // named as for a block defined first.
    {"block_defined_after_its_insert",
     Text({{0, "SECTION"}, {2, "ENTITIES"}}) + Text(Groups{{0, "INSERT"}, {2, "B"}, {10, "0"}, {20, "0"}} + kLine) +
         Text({{0, "ENDSEC"}, {0, "SECTION"}, {2, "BLOCKS"}}) + Text(kBlockB) + Text({{0, "ENDSEC"}, {0, "EOF"}}),
     {{"ELLIPSE", 1}, {"MTEXT", 1}}, 2},
    // One the file never defines brings nothing in, and is named.
    {"block_never_defined",
     Text({{0, "SECTION"}, {2, "ENTITIES"}}) + Text(Groups{{0, "INSERT"}, {2, "NONE"}, {10, "0"}, {20, "0"}} + kLine) +
         Text({{0, "ENDSEC"}, {0, "SECTION"}, {2, "BLOCKS"}}) + Text(kBlockB) + Text({{0, "ENDSEC"}, {0, "EOF"}}),
     {{"INSERT", 1}}, 1},
    // A mesh face naming vertex 7 of 3, in a block placed twice: the sound
    // face comes with each copy, the mesh is named with each.
    {"damaged_mesh_in_a_block",
     Dxf(InsertB("0") + InsertB("10"),
         Groups{{0, "BLOCK"}, {2, "B"}, {10, "0"}, {20, "0"}, {0, "POLYLINE"}, {70, "64"}, {0, "VERTEX"},
                {10, "0"},    {20, "0"}, {70, "192"}, {0, "VERTEX"}, {10, "5"}, {20, "0"}, {70, "192"},
                {0, "VERTEX"}, {10, "5"}, {20, "5"}, {70, "192"}, {0, "VERTEX"}, {70, "128"}, {71, "1"},
                {72, "2"},    {73, "3"}, {0, "VERTEX"}, {70, "128"}, {71, "1"}, {72, "7"}, {73, "3"},
                {0, "SEQEND"}, {0, "ENDBLK"}}),
     {{"POLYLINE", 2}},
     6},
};

INSTANTIATE_TEST_SUITE_P(PanelDxf, UnreadKinds, testing::ValuesIn(kRows),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace panel_dxf_unread_kinds
