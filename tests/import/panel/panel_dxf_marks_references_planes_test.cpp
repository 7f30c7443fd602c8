// The panel's DXF reader on what it once took wrongly without a word: a
// text that starts with the byte-order mark of UTF-8 (refused at its first
// line), blocks that refer to other drawings (placed as empty blocks,
// unsaid), circles and arcs in a plane standing on edge to the plan (drawn
// as plan circles and arcs of no span), and the outline of a hatch in a
// tilted plane (drawn at elevation 0).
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
namespace panel_dxf_marks_references_planes {

using panel_dxf_groups::Dxf;
using panel_dxf_groups::Groups;
using panel_dxf_groups::Text;
using panel_dxf_groups::operator+;

std::string Read(TPanelStore& s, const std::string& dxf) {
  std::istringstream in(dxf);
  return ReadPanelDxf(s, in);
}

const std::string kMark = "\xEF\xBB\xBF";
const Groups kLine = {{0, "LINE"}, {10, "0"}, {20, "0"}, {11, "9"}, {21, "0"}};

// ---- the byte-order mark ----------------------------------------------------

struct MarkRow {
  const char* name;
  std::string dxf;
  bool read;              // whole, without an error
  int records;
  std::string text = {};  // the first note's, CP932
};
void PrintTo(const MarkRow& r, std::ostream* os) { *os << r.name; }

const MarkRow kMarks[] = {
    {"before_the_first_code", kMark + Dxf(kLine), true, 1},
    // The mark says UTF-8 whatever the header's version and code page say.
    {"texts_are_utf8",
     kMark + Text({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1009"}, {9, "$DWGCODEPAGE"},
                   {3, "ANSI_1252"}, {0, "ENDSEC"}}) +
         Dxf({{0, "TEXT"}, {10, "0"}, {20, "0"}, {40, "2"}, {1, "部品"}}),
     true, 1, "\x95\x94\x95\x69"},
    // Only the file's first bytes are a mark: elsewhere the bytes are a
    // value, here one that no code spells.
    {"inside_the_text_is_damage", Text({{0, "SECTION"}, {2, "ENTITIES"}}) + kMark + Text(kLine) + "0\nEOF\n", false, 0},
    {"the_mark_alone", kMark, false, 0},
};

class PanelByteOrderMark : public testing::TestWithParam<MarkRow> {};

TEST_P(PanelByteOrderMark, IsPassedOverAtTheStartOnly) {
  const MarkRow& row = GetParam();
  TPanelStore s;
  const std::string error = Read(s, row.dxf);
  EXPECT_EQ(error.empty(), row.read) << error;
  ASSERT_EQ(s.RecordLength(), row.records);
  if (row.text.empty()) return;
  double x, y, angle, height;
  std::string text;
  ASSERT_TRUE(s.ReadText(0, x, y, angle, height, text));
  EXPECT_EQ(text, row.text);
  EXPECT_EQ(s.ReplacedCharacters, 0u);
}

INSTANTIATE_TEST_SUITE_P(PanelDxf, PanelByteOrderMark, testing::ValuesIn(kMarks),
                         [](const auto& i) { return std::string(i.param.name); });

// ---- references to other drawings -------------------------------------------

// Block `name` referring to `path` by its flags (4: a reference, 32: one
// resolved), holding nothing.
Groups Reference(const std::string& name, const std::string& path, const char* flags = "4") {
  return {{0, "BLOCK"}, {2, name}, {70, flags}, {10, "0"}, {20, "0"}, {3, name}, {1, path}, {0, "ENDBLK"}};
}
Groups Insert(const std::string& name, const char* x = "0") { return {{0, "INSERT"}, {2, name}, {10, x}, {20, "0"}}; }
Groups Header(const char* version, const char* codePage) {
  return {{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, version}, {9, "$DWGCODEPAGE"}, {3, codePage},
          {0, "ENDSEC"}};
}

struct ReferenceRow {
  const char* name;
  std::string dxf;
  std::vector<std::string> named;  // UTF-8, in the order placed
};
void PrintTo(const ReferenceRow& r, std::ostream* os) { *os << r.name; }

const ReferenceRow kReferences[] = {
    {"ascii_placed_twice", Dxf(Insert("XR") + Insert("XR", "50") + kLine, Reference("XR", "site.dxf")), {"site.dxf"}},
    {"resolved_flag", Dxf(Insert("XR"), Reference("XR", "parts\\bolt.dwg", "36")), {"parts\\bolt.dwg"}},
    // Defined but never placed: nothing of it is left out.
    {"not_placed", Dxf(kLine, Reference("XR", "site.dxf")), {}},
    // Placed before its definition.
    {"placed_first", Dxf(Insert("XR"), Reference("XR", "site.dxf")), {"site.dxf"}},
    {"shift_jis",
     Text(Header("AC1015", "ANSI_932")) + Dxf(Insert("XR"), Reference("XR", "\x83\x5C\x83\x74\x83\x67\x95\x5C.dxf")),
     {"ソフト表.dxf"}},
    {"latin_1252", Text(Header("AC1015", "ANSI_1252")) + Dxf(Insert("XR"), Reference("XR", "pi\xE8" "ce.dxf")),
     {"pièce.dxf"}},
    {"utf8", Text(Header("AC1024", "ANSI_1252")) + Dxf(Insert("XR"), Reference("XR", "敷地.dxf")), {"敷地.dxf"}},
    {"two_references", Dxf(Insert("B") + Insert("A"), Reference("A", "a.dxf") + Reference("B", "b.dxf")),
     {"b.dxf", "a.dxf"}},
    // An ordinary block is no reference, whatever its group 1 holds.
    {"plain_block", Dxf(Insert("P"), Reference("P", "note", "0")), {}},
};

class PanelReferences : public testing::TestWithParam<ReferenceRow> {};

TEST_P(PanelReferences, AreNamedOnceWherePlaced) {
  const ReferenceRow& row = GetParam();
  TPanelStore s;
  ASSERT_EQ(Read(s, row.dxf), "");
  EXPECT_EQ(s.UnreadReferences, row.named);
  EXPECT_TRUE(s.LeftOut.empty());
}

INSTANTIATE_TEST_SUITE_P(PanelDxf, PanelReferences, testing::ValuesIn(kReferences),
                         [](const auto& i) { return std::string(i.param.name); });

// ---- curves on edge ------------------------------------------------------------

const Groups kOnEdge = {{210, "1"}, {220, "0"}, {230, "0"}};
const Groups kCircle = {{0, "CIRCLE"}, {10, "2"}, {20, "0"}, {40, "2"}};
const Groups kArc = {{0, "ARC"}, {10, "5"}, {20, "0"}, {40, "2"}, {50, "0"}, {51, "90"}};
// A half circle from (0, 0) to (10, 0), in the plane of the groups after
// the head.
Groups BulgedPolyline(const Groups& plane) {
  return Groups{{0, "LWPOLYLINE"}, {90, "2"}, {70, "0"}} + plane +
         Groups{{10, "0"}, {20, "0"}, {42, "1"}, {10, "10"}, {20, "0"}};
}

struct EdgeRow {
  const char* name;
  std::string dxf;
  std::map<std::string, int> leftOut;
  std::vector<std::vector<double>> lines;  // the records, all lines
};
void PrintTo(const EdgeRow& r, std::ostream* os) { *os << r.name; }

const EdgeRow kEdges[] = {
    {"circle_and_arc", Dxf(kCircle + kOnEdge + kArc + kOnEdge), {{"ARC", 1}, {"CIRCLE", 1}}, {}},
    // The arc of a polyline there is the line between its ends.
    {"polyline_arc", Dxf(BulgedPolyline(kOnEdge)), {}, {{0, 0, 0, 10}}},
    // In a block: with every copy.
    {"in_a_block_placed_twice",
     Dxf(Insert("E", "100") + Insert("E", "200"),
         Groups{{0, "BLOCK"}, {2, "E"}, {10, "0"}, {20, "0"}} + kCircle + kOnEdge + kArc + kOnEdge +
             BulgedPolyline(kOnEdge) + Groups{{0, "ENDBLK"}}),
     {{"ARC", 2}, {"CIRCLE", 2}},
     {{100, 0, 100, 10}, {200, 0, 200, 10}}},
    // A plan block placed on edge: its polyline's arc is the line too.
    {"placed_on_edge",
     Dxf(Groups{{0, "INSERT"}, {2, "F"}, {10, "0"}, {20, "50"}, {30, "0"}, {210, "0"}, {220, "1"}, {230, "0"}},
         Groups{{0, "BLOCK"}, {2, "F"}, {10, "0"}, {20, "0"}} + BulgedPolyline({}) + Groups{{0, "ENDBLK"}}),
     {},
     {{0, 0, -10, 0}}},
};

class PanelCurvesOnEdge : public testing::TestWithParam<EdgeRow> {};

TEST_P(PanelCurvesOnEdge, AreLeftOutAndNamedAsFileOpenDoes) {
  const EdgeRow& row = GetParam();
  TPanelStore s;
  ASSERT_EQ(Read(s, row.dxf), "");
  std::map<std::string, int> lost = s.LeftOut;
  for (const auto& [kind, count] : s.Refused) lost[kind] += count;
  EXPECT_EQ(lost, row.leftOut);
  ASSERT_EQ(s.RecordLength(), static_cast<int>(row.lines.size()));
  for (size_t i = 0; i < row.lines.size(); ++i) {
    double x1, y1, x2, y2;
    ASSERT_TRUE(s.ReadLine(static_cast<int>(i), x1, y1, x2, y2)) << i;
    const std::vector<double>& w = row.lines[i];
    EXPECT_NEAR(x1, w[0], 1e-9);
    EXPECT_NEAR(y1, w[1], 1e-9);
    EXPECT_NEAR(x2, w[2], 1e-9);
    EXPECT_NEAR(y2, w[3], 1e-9);
  }
}

INSTANTIATE_TEST_SUITE_P(PanelDxf, PanelCurvesOnEdge, testing::ValuesIn(kEdges),
                         [](const auto& i) { return std::string(i.param.name); });

// ---- hatches at an elevation ----------------------------------------------------

// A HATCH of the rectangle (0, 0)-(4, 3) of its plane, at the elevation its
// elevation point gives (group 30), in the plane of `plane`.
Groups HatchAt(const char* elevation, const Groups& plane) {
  return Groups{{0, "HATCH"}, {10, "0"}, {20, "0"}, {30, elevation}} + plane +
         Groups{{2, "ANSI31"}, {70, "0"}, {71, "0"}, {91, "1"}, {92, "2"}, {72, "0"}, {73, "1"}, {93, "4"},
                {10, "0"},     {20, "0"}, {10, "4"}, {20, "0"}, {10, "4"}, {20, "3"}, {10, "0"}, {20, "3"},
                {97, "0"},     {75, "1"}, {76, "1"}, {52, "0"}, {41, "1"}, {77, "0"}, {78, "0"}};
}
const Groups kTilted = {{210, "0"}, {220, "0.6"}, {230, "0.8"}};

struct HatchRow {
  const char* name;
  std::string dxf;
  std::vector<std::pair<double, double>> points;  // the outline in the plan
};
void PrintTo(const HatchRow& r, std::ostream* os) { *os << r.name; }

// The plane (0, 0.6, 0.8) takes (x, y, z) to the plan's (-x, 0.6 z - 0.8 y).
const HatchRow kHatches[] = {
    // The elevation of a plan hatch lifts it off the plan, no more.
    {"in_the_plan", Dxf(HatchAt("10", {})), {{0, 0}, {4, 0}, {4, 3}, {0, 3}}},
    // Read at elevation 0, the outline lay 3 lower than its boundary.
    {"in_a_tilted_plane", Dxf(HatchAt("5", kTilted)), {{0, 3}, {-4, 3}, {-4, 0.6}, {0, 0.6}}},
    {"in_a_block",
     Dxf(Insert("H", "100"), Groups{{0, "BLOCK"}, {2, "H"}, {10, "0"}, {20, "0"}} + HatchAt("5", kTilted) +
                                 Groups{{0, "ENDBLK"}}),
     {{100, 3}, {96, 3}, {96, 0.6}, {100, 0.6}}},
};

class PanelHatchElevation : public testing::TestWithParam<HatchRow> {};

TEST_P(PanelHatchElevation, LiftsTheOutlineInItsPlane) {
  const HatchRow& row = GetParam();
  TPanelStore s;
  ASSERT_EQ(Read(s, row.dxf), "");
  ASSERT_EQ(s.RecordLength(), 1);
  TArrayDPoint points;
  ASSERT_TRUE(s.ReadHatch(0, points));
  ASSERT_EQ(points.size(), row.points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    EXPECT_NEAR(points[i].X, row.points[i].first, 1e-9) << i;
    EXPECT_NEAR(points[i].Y, row.points[i].second, 1e-9) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(PanelDxf, PanelHatchElevation, testing::ValuesIn(kHatches),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace panel_dxf_marks_references_planes
