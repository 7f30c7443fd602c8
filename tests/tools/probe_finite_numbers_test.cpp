// NaN and the infinities never enter the drawing, on any road. Finite but
// absurd numbers of a DXF whose arithmetic overflows (a spline through
// z = 1e308, an ellipse's axis of 1e308, a bulge of 1e308, an extrusion of
// 1e308) leave their entity out by name; a drawing file or QX7 file holding
// NaN or an infinity is damaged: the element is left out and said. Edits
// and measures whose result would pass the doubles say so and make nothing.
// What was read is then saved, reopened and exported without one `nan`.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <span>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "core/files/drawing_file.h"
#include "core/files/work_file.h"
#include "core/model/element_constructors.h"
#include "core/model/pages_layers.h"
#include "platform/text/read_text_ids.h"
#include "probe_finite_checks.h"
#include "probe_import_samples.h"
#include "probe_jww_file.h"
#include "probe_open_drawing.h"
#include "probe_runner.h"
#include "temp_folder.h"
#include "tests/import/dwg/readers/dwg12_fixture.h"
#include "required_inputs.h"

namespace probe_finite_numbers {

using probe_finite::ExpectFiniteDxf;
using probe_finite::ExpectFiniteElements;
using probe_open::OpenDrawing;
using probe_open::kDxfWays;
using probe_open::ReadBy;
using probe_open::Road;
using probe_open::Way;
using probe_open::WayRow;
using probe_open::Text;
using probe_test::LinesStartingWith;
using probe_test::Probe;
using probe_test::ProbeOutput;
using probe_test::Shell;

using jv::read_text::kDamagedNothing;
using jv::read_text::kDamagedPart;
using jv::read_text::kLeftOut;
using jv::read_text::kNonFinite;
constexpr int kLeftAsTheyWere = 0x0339;
constexpr int kPastTheNumbers = 0x033A;
constexpr int kWorkFileDamaged = 0x0A62;

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// ---- what every road leaves ------------------------------------------------------

// The drawing saved after a read, opened again: whole, finite and silent.
void ExpectSavedWhole(const TempFolder& temp, size_t elements) {
  const ProbeOutput again = Probe("--open " + Shell(temp.File("saved.jv1")) + " --dump --log");
  ASSERT_EQ(again.status, 0) << again.out.substr(0, 2000);
  EXPECT_EQ(LinesStartingWith(again.out, "element ").size(), elements) << again.out.substr(0, 3000);
  EXPECT_TRUE(LinesStartingWith(again.out, "message ").empty()) << again.out.substr(0, 3000);
  ExpectFiniteElements(again.out);
  ExpectFiniteDxf(temp.Read("saved.dxf"));
}

std::string SaveOptions(const TempFolder& temp) {
  return " --save " + Shell(temp.File("saved.jv1")) + " --dxf " + Shell(temp.File("saved.dxf"));
}

// The box naming what was left out, if any.
std::vector<std::string> LeftOutBoxes(const ProbeOutput& r) {
  std::vector<std::string> boxes;
  for (const std::string& m : LinesStartingWith(r.out, "message "))
    if (m.find("text=\"" + Text(kLeftOut)) != std::string::npos) boxes.push_back(m);
  return boxes;
}

// ---- DXF numbers whose arithmetic overflows ------------------------------------

// A block FAR of a line from x = 1.7e308, the entity, and a line every
// road reads.
std::string DxfOf(const std::string& entity) {
  return "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nFAR\n70\n0\n10\n0\n20\n0\n"
         "0\nLINE\n8\n0\n10\n1.7e308\n20\n0\n11\n0\n21\n0\n0\nENDBLK\n0\nENDSEC\n"
         "0\nSECTION\n2\nENTITIES\n" +
         entity + "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n100\n21\n0\n0\nENDSEC\n0\nEOF\n";
}

struct OverflowRow {
  const char* name;
  std::string entity;
  const char* kind;  // named as left out by the engine's roads
  // The DXF-read item's reader works with fewer numbers (no z, arcs found
  // in the plane; a spline of fit points it names unread): the elements it
  // gives and the kind it names, nullptr for none.
  size_t panelElements;
  const char* panelKind;
};

const OverflowRow kOverflows[] = {
    // The shared case: its spline's 71 lines were all NaN.
    {"spline_fit_point_z_1e308",
     "0\nSPLINE\n8\n0\n70\n0\n71\n3\n74\n4\n11\n0\n21\n0\n31\n1e308\n11\n10\n21\n10\n31\n0\n"
     "11\n20\n21\n0\n31\n0\n11\n30\n21\n10\n31\n0\n",
     "SPLINE", 1, "SPLINE"},
    // Its ellipse gave 30,40,-nan; the DXF-read item's doubled axis inf.
    {"ellipse_major_axis_x_1e308",
     "0\nELLIPSE\n8\n0\n10\n30\n20\n40\n30\n0\n11\n1e308\n21\n0\n31\n0\n40\n0.5\n41\n0\n42\n6.283185307179586\n",
     "ELLIPSE", 1, "ELLIPSE"},
    {"ellipse_major_axis_1p5e308_both_ways",
     "0\nELLIPSE\n8\n0\n10\n30\n20\n40\n30\n0\n11\n1.5e308\n21\n1.5e308\n31\n0\n40\n0.5\n41\n0\n42\n1\n", "ELLIPSE", 1,
     "ELLIPSE"},
    // An element of seven NaNs.
    {"lwpolyline_bulge_1e308", "0\nLWPOLYLINE\n8\n0\n90\n2\n70\n0\n10\n0\n20\n0\n42\n1e308\n10\n10\n20\n0\n",
     "LWPOLYLINE", 2, nullptr},
    {"lwpolyline_bulge_1e200", "0\nLWPOLYLINE\n8\n0\n90\n2\n70\n0\n10\n0\n20\n0\n42\n1e200\n10\n10\n20\n0\n",
     "LWPOLYLINE", 2, nullptr},
    {"polyline_vertex_bulge_1e308",
     "0\nPOLYLINE\n8\n0\n66\n1\n70\n0\n0\nVERTEX\n8\n0\n10\n0\n20\n0\n42\n1e308\n0\nVERTEX\n8\n0\n10\n10\n20\n0\n"
     "0\nSEQEND\n8\n0\n",
     "POLYLINE", 2, nullptr},
    {"circle_extrusion_1e308", "0\nCIRCLE\n8\n0\n10\n5\n20\n5\n30\n0\n40\n2\n210\n1e308\n220\n1e308\n230\n1\n",
     "CIRCLE", 2, nullptr},
    {"arc_extrusion_1e308",
     "0\nARC\n8\n0\n10\n5\n20\n5\n30\n0\n40\n2\n50\n0\n51\n90\n210\n1e308\n220\n-1e308\n230\n1e308\n", "ARC", 2,
     nullptr},
    // The insertion point takes the block's line past the doubles: the
    // line is what is lost.
    {"insert_moves_a_line_past_the_doubles", "0\nINSERT\n8\n0\n2\nFAR\n10\n1.7e308\n20\n0\n", "LINE", 1, "LINE"},
};

class Overflow : public testing::TestWithParam<std::tuple<OverflowRow, WayRow>> {};

// The entity is left out by its name, alone in the box (the file is not
// damaged: its numbers are numbers); the line after it comes in, and what
// came is saved, reopened and exported finite.
TEST_P(Overflow, LeavesTheEntityOutByName) {
  const auto& [row, way] = GetParam();
  TempFolder temp("jv_probe_overflow");
  temp.Write("o.dxf", DxfOf(row.entity));
  const OpenDrawing open(temp);
  const ProbeOutput r = ReadBy(way.way, open, temp.File("o.dxf"), "--dump --log" + SaveOptions(temp));
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  if (way.way == Way::Start) {
    EXPECT_EQ(LinesStartingWith(r.out, "early-read "), std::vector<std::string>{"early-read taken"});
  }
  const bool panel = way.way == Way::DxfReadItem;
  const size_t elements = panel ? row.panelElements : 1;
  const char* kind = panel ? row.panelKind : row.kind;
  const auto lines = LinesStartingWith(r.out, "element ");
  ASSERT_EQ(lines.size(), elements) << r.out.substr(0, 3000);
  EXPECT_NE(lines.back().find("geom=0.000000,0.000000,100.000000,0.000000"), std::string::npos) << lines.back();
  ExpectFiniteElements(r.out);
  const auto messages = LinesStartingWith(r.out, "message ");
  if (kind) {
    ASSERT_EQ(messages.size(), 1u) << r.out.substr(0, 3000);
    EXPECT_NE(messages[0].find("text=\"" + Text(kLeftOut) + kind + " 1\""), std::string::npos) << messages[0];
  } else {
    EXPECT_TRUE(messages.empty()) << r.out.substr(0, 3000);
  }
  ExpectSavedWhole(temp, elements);
}

INSTANTIATE_TEST_SUITE_P(Probe, Overflow, testing::Combine(testing::ValuesIn(kOverflows), testing::ValuesIn(kDxfWays)),
                         probe_open::RowOnWayName);

// The files the fault was reported with, as they are.
class ReportedCase : public testing::TestWithParam<WayRow> {};

TEST_P(ReportedCase, ComesInFinite) {
  const std::filesystem::path data = probe_import::Samples();
  const std::filesystem::path cases = data.empty() ? data : data.parent_path() / "cases" / "numbers";
  JV_REQUIRE_INPUT(!cases.empty() && std::filesystem::exists(cases / "spline_ellipse_1e308.dxf"), "shared cases");
  const Way way = GetParam().way;
  struct Case {
    const char* file;
    const char* engineKinds;
    const char* panelKinds;  // nullptr: the panel reads it finite, silently
  };
  for (const Case& c : {Case{"spline_ellipse_1e308.dxf", "ELLIPSE 1, SPLINE 1", "ELLIPSE 1, SPLINE 1"},
                        Case{"bulge_1e308.dxf", "LWPOLYLINE 1", nullptr}}) {
    SCOPED_TRACE(c.file);
    TempFolder temp("jv_probe_reported");
    std::filesystem::copy_file(cases / c.file, temp.File(c.file));
    const OpenDrawing open(temp);
    const ProbeOutput r = ReadBy(way, open, temp.File(c.file), "--dump --log" + SaveOptions(temp));
    ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
    ExpectFiniteElements(r.out);
    const char* kinds = way == Way::DxfReadItem ? c.panelKinds : c.engineKinds;
    const auto messages = LinesStartingWith(r.out, "message ");
    if (kinds) {
      ASSERT_EQ(messages.size(), 1u) << r.out.substr(0, 3000);
      EXPECT_NE(messages[0].find(Text(kLeftOut) + kinds + "\""), std::string::npos) << messages[0];
    } else {
      EXPECT_TRUE(messages.empty()) << r.out.substr(0, 3000);
    }
    ExpectSavedWhole(temp, LinesStartingWith(r.out, "element ").size());
  }
}

INSTANTIATE_TEST_SUITE_P(Probe, ReportedCase, testing::ValuesIn(kDxfWays),
                         [](const auto& i) { return std::string(i.param.name); });

// The reported drawing file of one NaN coordinate: the element is left out
// and named, the file said damaged, the rest saved and exported finite.
TEST(ProbeFiniteNumbers, ReportedDrawingFileComesInFinite) {
  const std::filesystem::path file = probe_import::SharedCase(std::filesystem::path("numbers") / "nan_coordinate.jv1");
  JV_REQUIRE_INPUT(!file.empty(), "shared cases");
  TempFolder temp("jv_probe_reported_jv1");
  std::filesystem::copy_file(file, temp.File("nan_coordinate.jv1"));
  const OpenDrawing open(temp);
  const ProbeOutput r =
      open.Read(temp.File("nan_coordinate.jv1"), Road::Open, "--dump --log" + SaveOptions(temp));
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  const size_t elements = LinesStartingWith(r.out, "element ").size();
  EXPECT_GE(elements, 1u) << r.out.substr(0, 3000);
  ExpectFiniteElements(r.out);
  OpenDrawing::ExpectOneMessage(r, temp.File("nan_coordinate.jv1"), kDamagedPart);
  const auto boxes = LeftOutBoxes(r);
  ASSERT_EQ(boxes.size(), 1u) << r.out.substr(0, 3000);
  EXPECT_NE(boxes[0].find(Text(kLeftOut) + Text(kNonFinite) + " 1\""), std::string::npos) << boxes[0];
  ExpectSavedWhole(temp, elements);
}

// A DWG: an R12 circle whose extrusion of 1e308 would tilt it past the
// doubles; no drawing holds such a value, so the reader takes it as damage.
// The circle is left out by name, the file said damaged, the line after it
// comes in.
class DwgOverflow : public testing::TestWithParam<WayRow> {};

TEST_P(DwgOverflow, LeavesTheEntityOutByName) {
  using dwg12_fixture::Dwg12Bytes;
  Dwg12Bytes circle, line;
  circle.F64(5).F64(5).F64(2).F64(1e308).F64(1e308).F64(1);
  line.F64(0).F64(0).F64(0).F64(100).F64(0).F64(0);
  dwg12_fixture::R12File file;
  file.entities = {dwg12_fixture::Record(3, 1, circle), dwg12_fixture::Record(1, 0, line)};
  TempFolder temp("jv_probe_dwg_overflow");
  const std::vector<std::uint8_t> bytes = file.Build();
  temp.Write("o.dwg", std::string(bytes.begin(), bytes.end()));
  const OpenDrawing open(temp);
  const ProbeOutput r = ReadBy(GetParam().way, open, temp.File("o.dwg"), "--dump --log" + SaveOptions(temp));
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  const auto lines = LinesStartingWith(r.out, "element ");
  ASSERT_EQ(lines.size(), 1u) << r.out.substr(0, 3000);
  EXPECT_NE(lines[0].find("geom=0.000000,0.000000,100.000000,0.000000"), std::string::npos) << lines[0];
  OpenDrawing::ExpectOneMessage(r, temp.File("o.dwg"), kDamagedPart);
  EXPECT_EQ(LeftOutBoxes(r).size(), 1u) << r.out.substr(0, 3000);
  EXPECT_NE(r.out.find(Text(kLeftOut) + "CIRCLE 1\""), std::string::npos) << r.out.substr(0, 3000);
  ExpectSavedWhole(temp, 1);
}

const WayRow kDwgWays[] = {{"open", Way::Open}, {"dwg_read_item", Way::DwgReadItem}, {"start", Way::Start}};
INSTANTIATE_TEST_SUITE_P(Probe, DwgOverflow, testing::ValuesIn(kDwgWays),
                         [](const auto& i) { return std::string(i.param.name); });

// ---- JWW numbers -----------------------------------------------------------------

using probe_jww_file::JwwFile;

// The entity, then an anchor line from (0, 0) to (100, 0). A reference
// places block 1, a line from (0, 0) to (blockLineEnd, 0).
struct JwwRow {
  const char* name;
  void (*entity)(JwwFile&);
  double blockLineEnd;  // 0: no block
};

const JwwRow kJww[] = {
    {"line_start_x_nan", [](JwwFile& f) { f.Line(kNan, 0, 5, 5); }, 0},
    {"circle_radius_inf", [](JwwFile& f) { f.Circle(20, 20, kInf); }, 0},
    {"text_at_minus_inf", [](JwwFile& f) { f.Moji(-kInf, 10, 2.5, "A"); }, 0},
    {"solid_corner_nan", [](JwwFile& f) { f.Solid({10, 10, 20, 10, kNan, 20, 20, 20}); }, 0},
    // Finite numbers whose products and sums pass the doubles.
    {"reference_scale_1e308", [](JwwFile& f) { f.Reference(1, 0, 0, 1e308, 0); }, 4},
    {"reference_at_1p7e308_of_a_far_line", [](JwwFile& f) { f.Reference(1, 1.7e308, 0, 1, 0); }, 1.7e308},
};

std::string JwwOf(const JwwRow& row) {
  JwwFile f;
  f.b.u16(2);
  row.entity(f);
  f.Line(0, 0, 100, 0);
  f.b.u16(row.blockLineEnd != 0 ? 1 : 0);
  if (row.blockLineEnd != 0) {
    f.Definition(1, 1);
    f.Line(0, 0, row.blockLineEnd, 0);
  }
  return std::string(f.b.b.begin(), f.b.b.end());
}

struct JwwRoadRow {
  const char* name;
  Road road;
};
const JwwRoadRow kJwwRoads[] = {{"open", Road::Open}, {"jww_read_item", Road::JwwReadItem}};

class JwwNumbers : public testing::TestWithParam<std::tuple<JwwRow, JwwRoadRow>> {};

// File > Open and the JWW-read item leave the entity out and say the file
// is damaged; the anchor line comes in, and what came is saved, reopened
// and exported finite.
TEST_P(JwwNumbers, AreDamageLeftOutAndSaid) {
  const auto& [row, road] = GetParam();
  TempFolder temp("jv_probe_jww_numbers");
  temp.Write("n.jww", JwwOf(row));
  const OpenDrawing open(temp);
  const ProbeOutput r = open.Read(temp.File("n.jww"), road.road, "--dump --log" + SaveOptions(temp));
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  const auto lines = LinesStartingWith(r.out, "element ");
  ASSERT_EQ(lines.size(), 1u) << r.out.substr(0, 3000);
  // The drawing lands centred on its paper: the anchor keeps its length.
  const std::vector<double> g = probe_import::Geom(lines[0]);
  ASSERT_EQ(g.size(), 4u);
  EXPECT_DOUBLE_EQ(g[2] - g[0], 100);
  EXPECT_DOUBLE_EQ(g[3] - g[1], 0);
  ExpectFiniteElements(r.out);
  OpenDrawing::ExpectOneMessage(r, temp.File("n.jww"), kDamagedPart);
  ExpectSavedWhole(temp, 1);
}

INSTANTIATE_TEST_SUITE_P(Probe, JwwNumbers, testing::Combine(testing::ValuesIn(kJww), testing::ValuesIn(kJwwRoads)),
                         probe_open::RowOnWayName);

// ---- drawing files holding NaN or an infinity -----------------------------------

// A drawing of one element of most kinds; `spoil` puts the bad number in.
jv::Drawing Sample() {
  jv::Drawing d;
  jv::NewDrawing(d, "sample.jv1", {});
  jv::AddLineElement(d, 1, 0, 1, 0, 0, 10, 10);                          // 0
  jv::AddCircleElement(d, 1, 0, 1, 20, 20, 5);                           // 1
  jv::AddArcElement(d, 1, 0, 1, 40, 20, 5, 0, 1.5);                      // 2
  jv::AddEllipseElement(d, 1, 0, 1, 60, 20, 0, 10, 5, 0, 6.28318530718);  // 3
  jv::AddCurveElement(d, 1, 0, 1, std::vector<jv::tgPoint>{{0, 40}, {10, 45}, {20, 40}}, false);  // 4
  jv::AddHatchElement(d, 1, 0, 1, std::vector<jv::tgP2>{{0, 60, 10, 60}, {0, 62, 10, 62}});     // 5
  jv::AddTextElement(d, {}, 1, 30, 60, 0, 2.5, "ABC", "", 0);            // 6
  jv::AddLinearDimensionElement(d, 1, 1, 50, 70, 40, 60, 60, 60, 1.5707963, 0, 1, 1, 0, 0, 0,
                                {"20", "", ""});                          // 7
  jv::AddThreeLineArrowElement(d, 1, 1, 0, 80, 10, 80, 8, 82, 4, 82, 1);  // 8
  return d;
}
constexpr size_t kSampleElements = 9;

struct NativeRow {
  const char* name;
  std::function<void(jv::Drawing&)> spoil;
  size_t leftOut;  // elements; a page's numbers are mended, said as damage
};

const NativeRow kNative[] = {
    {"line_start_x_nan", [](jv::Drawing& d) { d.Elements[0].SetR(0, kNan); }, 1},
    {"circle_radius_inf", [](jv::Drawing& d) { d.Elements[1].SetR(2, kInf); }, 1},
    // Read as a turn or more, this arc became a whole circle.
    {"arc_end_minus_inf", [](jv::Drawing& d) { d.Elements[2].SetR(4, -kInf); }, 1},
    {"ellipse_start_parameter_nan", [](jv::Drawing& d) { d.Elements[3].SetR(5, kNan); }, 1},
    {"curve_point_inf", [](jv::Drawing& d) { d.CurvePoints.back().P[1] = {kInf, 45}; }, 1},
    {"hatch_segment_nan", [](jv::Drawing& d) { d.Hatches.back()[1].y2 = kNan; }, 1},
    {"note_size_nan", [](jv::Drawing& d) { d.Elements[6].SetR(3, kNan); }, 1},
    {"dimension_direction_inf", [](jv::Drawing& d) { d.Elements[7].SetR(6, kInf); }, 1},
    {"arrow_second_bend_minus_inf", [](jv::Drawing& d) { d.Elements[8].SetR(7, -kInf); }, 1},
    {"two_elements", [](jv::Drawing& d) {
       d.Elements[0].SetR(3, kNan);
       d.Elements[1].SetR(0, -kInf);
     }, 2},
    {"page_origin_nan_and_scale_inf", [](jv::Drawing& d) {
       d.Pages[0].OriginX = kNan;
       d.Pages[0].PageScale = kInf;
     }, 0},
};

struct FormatRow {
  const char* name;
  const char* extension;
};
const FormatRow kFormats[] = {{"jv1", ".jv1"}, {"qx7", ".qx7"}};

// The file as the program's writer lays it out, with the spoilt numbers.
void WriteSpoilt(const TempFolder& temp, const std::string& name, const NativeRow& row) {
  jv::Drawing d = Sample();
  row.spoil(d);
  const bool qx7 = name.ends_with(".qx7");
  ASSERT_TRUE((qx7 ? jv::SaveSiblingFile(d, temp.File(name)) : jv::SaveDrawingFile(d, temp.File(name))).ok);
}

class NativeNumbers : public testing::TestWithParam<std::tuple<NativeRow, FormatRow>> {};

// File > Open leaves the elements out, says the file is damaged and names
// them; what came is saved, reopened and exported finite.
TEST_P(NativeNumbers, AreDamageLeftOutAndSaid) {
  const auto& [row, format] = GetParam();
  TempFolder temp("jv_probe_native_numbers");
  const std::string name = std::string("spoilt") + format.extension;
  WriteSpoilt(temp, name, row);
  const OpenDrawing open(temp);
  const ProbeOutput r = open.Read(temp.File(name), Road::Open, "--dump --log" + SaveOptions(temp));
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  const size_t elements = kSampleElements - row.leftOut;
  EXPECT_EQ(LinesStartingWith(r.out, "element ").size(), elements) << r.out.substr(0, 3000);
  ExpectFiniteElements(r.out);
  for (const std::string& p : LinesStartingWith(r.out, "page "))
    EXPECT_TRUE(p.find("nan") == std::string::npos && p.find("inf") == std::string::npos) << p;
  OpenDrawing::ExpectOneMessage(r, temp.File(name), kDamagedPart);
  const auto boxes = LeftOutBoxes(r);
  if (row.leftOut == 0) {
    EXPECT_TRUE(boxes.empty()) << r.out.substr(0, 3000);
  } else {
    ASSERT_EQ(boxes.size(), 1u) << r.out.substr(0, 3000);
    EXPECT_NE(boxes[0].find(Text(kLeftOut) + Text(kNonFinite) + " " + std::to_string(row.leftOut) + "\""),
              std::string::npos)
        << boxes[0];
  }
  ExpectSavedWhole(temp, elements);
}

INSTANTIATE_TEST_SUITE_P(Probe, NativeNumbers,
                         testing::Combine(testing::ValuesIn(kNative), testing::ValuesIn(kFormats)),
                         probe_open::RowOnWayName);

class NativeNumbersOnly : public testing::TestWithParam<FormatRow> {};

// A file whose only element is NaN gives nothing: said, and the open
// drawing stays.
TEST_P(NativeNumbersOnly, LeaveTheOpenDrawing) {
  TempFolder temp("jv_probe_native_only");
  const std::string name = std::string("nan") + GetParam().extension;
  jv::Drawing d;
  jv::NewDrawing(d, name, {});
  jv::AddLineElement(d, 1, 0, 1, 0, 0, 10, 10);
  d.Elements[0].SetR(1, kNan);
  ASSERT_TRUE((GetParam().extension == std::string(".qx7") ? jv::SaveSiblingFile(d, temp.File(name))
                                                            : jv::SaveDrawingFile(d, temp.File(name)))
                  .ok);
  const OpenDrawing open(temp);
  const ProbeOutput r = open.Read(temp.File(name), Road::Open);
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  OpenDrawing::ExpectOneMessage(r, temp.File(name), kDamagedNothing);
  EXPECT_EQ(LeftOutBoxes(r).size(), 1u) << r.out.substr(0, 3000);
  open.ExpectKept(r);
}

INSTANTIATE_TEST_SUITE_P(Probe, NativeNumbersOnly, testing::ValuesIn(kFormats),
                         [](const auto& i) { return std::string(i.param.name); });

// Saving over the file would lose the element left out: the save asks, and
// a No keeps the file byte for byte.
TEST(ProbeFiniteNumbers, SavingOverTheSpoiltFileAsksFirst) {
  TempFolder temp("jv_probe_native_save_over");
  WriteSpoilt(temp, "spoilt.jv1", kNative[0]);
  const std::string before = temp.Read("spoilt.jv1");
  temp.Write("s.probe", "answer no\naction AcFileSave\n");
  const ProbeOutput r =
      Probe("--open " + Shell(temp.File("spoilt.jv1")) + " --log --dump " + Shell(temp.File("s.probe")));
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  EXPECT_NE(r.out.find(temp.File("spoilt.jv1") + "\n" + Text(0x0319)), std::string::npos) << r.out.substr(0, 3000);
  EXPECT_EQ(temp.Read("spoilt.jv1"), before);
}

// ---- typed numbers, and the edits and measures made from them ------------------

struct TypedRow {
  const char* name;
  const char* script;
  int text;            // the box said (0: none)
  const char* suffix;  // after the text
  size_t elements;
};

// A circle of radius 1e308 through (0, 50), trapped; a line of 10 trapped;
// a square of side 2e154, whose area passes the doubles.
#define HUGE_CIRCLE "command 3000\ntype -1e308,50\ntype 1e308\ncommand 8020\nclick 0 50\n"
#define SHORT_LINE "command 2000\ntype 50,50\ntype 60,50\ncommand 8000\nclick 40 40\nclick 110 80\n"
#define HUGE_SQUARE                                                                                           \
  "command 2000\ntype 0,0\ntype 2e154,0\ntype 2e154,0\ntype 2e154,2e154\ntype 2e154,2e154\ntype 0,2e154\n" \
  "type 0,2e154\ntype 0,0\n"

const TypedRow kTyped[] = {
    // Scaled by 100 the radius was inf, the centre -inf.
    {"scale_the_circle_by_100", HUGE_CIRCLE "command 8110\ntype 0,0\ntype 100\n", kLeftAsTheyWere, "1", 1},
    {"turn_the_circle_about_a_far_point", HUGE_CIRCLE "command 8090\ntype 1e308,50\ntype 180\n", kLeftAsTheyWere, "1",
     1},
    // The second move made inf,5000,inf,5000.
    {"move_the_line_by_1e308_twice", SHORT_LINE "command 8070\ntype 1e308,0\ncommand 8070\ntype 1e308,0\n",
     kLeftAsTheyWere, "1", 1},
    // An offset of 1e5 is lost in the radius: a finite copy.
    {"offset_the_circle", HUGE_CIRCLE "command 8120\ntype 100000\nclick 0 50\n", 0, "", 2},
    // The area printed "inf mm2".
    {"area_of_the_square", HUGE_SQUARE "command 9030\nclick 50 0.2\n", kPastTheNumbers, "", 4},
    {"centre_of_gravity_of_the_square", HUGE_SQUARE "command 9040\nclick 50 0.2\n", kPastTheNumbers, "", 4},
};

class Typed : public testing::TestWithParam<TypedRow> {};

TEST_P(Typed, MakesNoElementPastTheDoubles) {
  const TypedRow& row = GetParam();
  TempFolder temp("jv_probe_typed_far");
  temp.Write("s.probe", row.script);
  const ProbeOutput r =
      Probe("--log --dump --dxf " + Shell(temp.File("saved.dxf")) + " " + Shell(temp.File("s.probe")));
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  EXPECT_EQ(LinesStartingWith(r.out, "element ").size(), row.elements) << r.out.substr(0, 3000);
  ExpectFiniteElements(r.out);
  // In a box, or in the status bar where a typed value brought it.
  const auto said = probe_test::SaidTexts(r.out);
  if (row.text == 0) {
    EXPECT_TRUE(said.empty()) << r.out.substr(0, 3000);
  } else {
    EXPECT_EQ(said, std::vector<std::string>{Text(row.text) + row.suffix}) << r.out.substr(0, 3000);
  }
  ExpectFiniteDxf(temp.Read("saved.dxf"));
}

INSTANTIATE_TEST_SUITE_P(Probe, Typed, testing::ValuesIn(kTyped),
                         [](const auto& i) { return std::string(i.param.name); });

// ---- the work file -------------------------------------------------------------

jv::ElementRecord LineRecord(double x1, double y1, double x2, double y2) {
  jv::ElementRecord line;
  line.head.type = jv::kLine;
  line.head.lineWidth = 1;
  const double g[4] = {x1, y1, x2, y2};
  std::memcpy(line.geometry.data(), g, sizeof g);
  return line;
}

struct PasteRow {
  const char* name;
  jv::ElementRecord second;  // after a line of 10
  const char* at;            // the paste point
  int text;
  const char* suffix;
};

const PasteRow kPastes[] = {
    // A NaN in the file is damage of the file.
    {"record_holding_nan", LineRecord(0, 0, kNan, 5), "100,50", kWorkFileDamaged, ""},
    // A far record pasted far passes the doubles.
    {"record_pasted_past_the_doubles", LineRecord(1.7e308, 0, 1.7e308, 10), "1.7e308,50", kLeftAsTheyWere, "1"},
};

class Paste : public testing::TestWithParam<PasteRow> {};

TEST_P(Paste, LeavesTheRecordOutAndSaysWhy) {
  const PasteRow& row = GetParam();
  TempFolder home("jv_probe_paste_home");
  TempFolder temp("jv_probe_paste");
  std::filesystem::copy(std::filesystem::path(JORVAK_SOURCE_DIR) / "Lang", home / "Lang",
                        std::filesystem::copy_options::recursive);
  const std::vector<jv::ElementRecord> records = {LineRecord(0, 0, 10, 0), row.second};
  const std::vector<uint8_t> bytes = jv::WorkFileBytes(std::span(records));
  home.Write("WORP.DAT", std::string(bytes.begin(), bytes.end()));
  temp.Write("s.probe", std::string("command 2000\nkey ctrl+v\ntype ") + row.at + "\n");
  const ProbeOutput r = Probe("--log --dump --home " + Shell(home.Slash()) + " " + Shell(temp.File("s.probe")));
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  EXPECT_EQ(LinesStartingWith(r.out, "element ").size(), 1u) << r.out.substr(0, 3000);
  ExpectFiniteElements(r.out);
  // The paste's point was typed: said in the status bar.
  EXPECT_EQ(probe_test::SaidTexts(r.out), std::vector<std::string>{Text(row.text) + row.suffix})
      << r.out.substr(0, 3000);
}

INSTANTIATE_TEST_SUITE_P(Probe, Paste, testing::ValuesIn(kPastes),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace probe_finite_numbers
