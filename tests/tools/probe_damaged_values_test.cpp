// Values no drawing has in a DXF: NaN, infinities and numbers past the
// doubles where a number belongs (a real or an integer), and a data line
// that is no hexadecimal.
// Every road that reads a DXF (File > Open, the DWG-read item, the read at
// the start, the DXF-read item) leaves out the entity holding the damage,
// reads the rest of the file, says that the file is damaged and names what
// it left out, as it names an angle of 1e308. The roads that read a DWG do
// the same with its doubles; a DWG whose object map was zeroed is damaged,
// not empty, while a sound one of no entities is still empty.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "platform/text/read_text_ids.h"
#include "probe_import_samples.h"
#include "probe_open_drawing.h"
#include "probe_runner.h"
#include "temp_folder.h"
#include "tests/import/dwg/readers/dwg_object_fixture.h"
#include "tests/import/dwg/readers/r2000_fixture.h"
#include "required_inputs.h"

// Named: the unity build puts this file beside others of the same words.
namespace probe_damaged_values {

namespace fs = std::filesystem;
using probe_open::OpenDrawing;
using probe_open::kDxfWays;
using probe_open::kEngineWays;
using probe_open::ReadBy;
using probe_open::Road;
using probe_open::Way;
using probe_open::WayRow;
using probe_open::Text;
using probe_test::LinesStartingWith;
using probe_test::ProbeOutput;
using probe_test::Shell;

using jv::read_text::kDamagedNothing;
using jv::read_text::kDamagedPart;
using jv::read_text::kLeftOut;
using jv::read_text::kNothingToImport;

// The messages other than the one naming what was left out, and that one.
struct Said {
  std::vector<std::string> others;
  std::vector<std::string> leftOut;
};
Said SaidBy(const ProbeOutput& r) {
  Said said;
  for (const std::string& m : LinesStartingWith(r.out, "message "))
    (m.find("text=\"" + Text(kLeftOut)) == std::string::npos ? said.others : said.leftOut).push_back(m);
  return said;
}

// A block B of one line, the damaged entity, then a line every road reads.
std::string DxfOf(const std::string& entity) {
  return "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nB\n70\n0\n10\n0\n20\n0\n"
         "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n5\n21\n5\n0\nENDBLK\n0\nENDSEC\n"
         "0\nSECTION\n2\nENTITIES\n" +
         entity + "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n100\n21\n0\n0\nENDSEC\n0\nEOF\n";
}

struct DamageRow {
  const char* name;
  std::string entity;
  const char* kind;  // named as left out
  // The DXF-read item's reader does not read the damaged group (it keeps no
  // hatch pattern): it reads the file as sound and gives this many elements.
  size_t unreadByPanel = 0;
  // ... and names these as not brought in (it has no element for a hatch).
  const char* panelLeftOut = "";
};

const std::string kHatchOfPattern =
    "0\nHATCH\n8\n0\n10\n0\n20\n0\n30\n0\n2\nANSI31\n70\n0\n71\n0\n91\n1\n92\n1\n93\n4\n"
    "72\n1\n10\n0\n20\n0\n11\n10\n21\n0\n72\n1\n10\n10\n20\n0\n11\n10\n21\n10\n"
    "72\n1\n10\n10\n20\n10\n11\n0\n21\n10\n72\n1\n10\n0\n20\n10\n11\n0\n21\n0\n97\n0\n"
    "75\n0\n76\n1\n52\n0\n41\n1\n77\n0\n78\n1\n53\n";

const DamageRow kDamage[] = {
    // Read as 0, this gave an arc from 0 to 90 degrees.
    {"arc_start_nan", "0\nARC\n8\n0\n10\n0\n20\n0\n40\n5\n50\nnan\n51\n90\n", "ARC"},
    {"arc_start_NaN", "0\nARC\n8\n0\n10\n0\n20\n0\n40\n5\n50\nNaN\n51\n90\n", "ARC"},
    {"arc_end_minus_inf", "0\nARC\n8\n0\n10\n0\n20\n0\n40\n5\n50\n0\n51\n-inf\n", "ARC"},
    // Past the doubles: once read short, the arc kept from 0 to 90.
    {"arc_start_1e309", "0\nARC\n8\n0\n10\n0\n20\n0\n40\n5\n50\n1e309\n51\n90\n", "ARC"},
    {"ellipse_start_nan", "0\nELLIPSE\n8\n0\n10\n0\n20\n0\n11\n10\n21\n0\n40\n0.5\n41\nnan\n42\n1\n", "ELLIPSE"},
    {"ellipse_end_infinity", "0\nELLIPSE\n8\n0\n10\n0\n20\n0\n11\n10\n21\n0\n40\n0.5\n41\n0\n42\ninfinity\n",
     "ELLIPSE"},
    {"text_height_nan", "0\nTEXT\n8\n0\n10\n0\n20\n0\n40\nnan\n50\n0\n1\nABC\n", "TEXT"},
    {"text_rotation_inf", "0\nTEXT\n8\n0\n10\n0\n20\n0\n40\n2.5\n50\ninf\n1\nABC\n", "TEXT"},
    // The DXF-read item turns its inserts too now: damage on every road.
    {"insert_angle_nan", "0\nINSERT\n8\n0\n2\nB\n10\n0\n20\n0\n50\nnan\n", "INSERT"},
    {"hatch_pattern_angle_nan", kHatchOfPattern + "nan\n43\n0\n44\n0\n45\n0\n46\n3\n79\n0\n", "HATCH", 1,
     "HATCH 1"},
    // Its ends read as 0 made a line of no length, dropped without a word.
    {"line_ends_nan", "0\nLINE\n8\n0\n10\nnan\n20\nnan\n11\nnan\n21\nnan\n", "LINE"},
    // Integer groups: read as 0, the text was kept left-aligned and the
    // panel's reader stopped at the line.
    {"text_alignment_72_nan", "0\nTEXT\n8\n0\n10\n0\n20\n0\n40\n2.5\n1\nABC\n72\nnan\n11\n5\n21\n0\n", "TEXT"},
    {"text_alignment_73_1e309", "0\nTEXT\n8\n0\n10\n0\n20\n0\n40\n2.5\n1\nABC\n73\n1e309\n11\n5\n21\n0\n", "TEXT"},
    {"line_colour_nan", "0\nLINE\n8\n0\n62\nnan\n10\n0\n20\n0\n11\n5\n21\n5\n", "LINE"},
    {"circle_colour_plus_inf", "0\nCIRCLE\n8\n0\n62\n+inf\n10\n0\n20\n0\n40\n3\n", "CIRCLE"},
    {"lwpolyline_flags_minus_inf", "0\nLWPOLYLINE\n8\n0\n90\n2\n70\n-inf\n10\n0\n20\n0\n10\n10\n20\n0\n", "LWPOLYLINE"},
    {"insert_columns_1e309", "0\nINSERT\n8\n0\n2\nB\n10\n0\n20\n0\n70\n1e309\n", "INSERT"},
};

class DamagedValue : public testing::TestWithParam<std::tuple<DamageRow, WayRow>> {};

// The line after the damaged entity is read; the file is said damaged and
// the entity named as left out. The start's read is the one its open took.
TEST_P(DamagedValue, IsLeftOutAndSaidWithTheRestRead) {
  const auto& [row, way] = GetParam();
  TempFolder temp("jv_probe_damaged_value");
  temp.Write("d.dxf", DxfOf(row.entity));
  const OpenDrawing open(temp);
  const ProbeOutput r = ReadBy(way.way, open, temp.File("d.dxf"));
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  if (way.way == Way::Start)
    EXPECT_EQ(LinesStartingWith(r.out, "early-read "), std::vector<std::string>{"early-read taken"});
  const auto elements = LinesStartingWith(r.out, "element ");
  const Said said = SaidBy(r);
  if (way.way == Way::DxfReadItem && row.unreadByPanel > 0) {
    EXPECT_EQ(elements.size(), row.unreadByPanel) << r.out.substr(0, 3000);
    EXPECT_TRUE(said.others.empty()) << r.out.substr(0, 3000);
    if (*row.panelLeftOut == '\0') {
      EXPECT_TRUE(said.leftOut.empty()) << r.out.substr(0, 3000);
      return;
    }
    ASSERT_EQ(said.leftOut.size(), 1u) << r.out.substr(0, 3000);
    EXPECT_NE(said.leftOut[0].find("text=\"" + Text(kLeftOut) + row.panelLeftOut + "\""), std::string::npos)
        << said.leftOut[0];
    return;
  }
  ASSERT_EQ(elements.size(), 1u) << r.out.substr(0, 3000);
  EXPECT_NE(elements[0].find("geom=0.000000,0.000000,100.000000,0.000000"), std::string::npos) << elements[0];
  OpenDrawing::ExpectOneMessage(r, temp.File("d.dxf"), kDamagedPart);
  ASSERT_EQ(said.leftOut.size(), 1u) << r.out.substr(0, 3000);
  EXPECT_NE(said.leftOut[0].find("text=\"" + Text(kLeftOut) + row.kind + " 1\""), std::string::npos) << said.leftOut[0];
}

INSTANTIATE_TEST_SUITE_P(Probe, DamagedValue, testing::Combine(testing::ValuesIn(kDamage), testing::ValuesIn(kDxfWays)),
                         probe_open::RowOnWayName);

class OnlyDamage : public testing::TestWithParam<WayRow> {};

// A file of nothing but a damaged entity gives nothing: the damage and the
// entity are said, and the drawing open before stays (at the start, the
// empty one the program starts with).
TEST_P(OnlyDamage, GivesNothingAndSaysWhy) {
  const Way way = GetParam().way;
  TempFolder temp("jv_probe_only_damage");
  temp.Write("d.dxf", "0\nSECTION\n2\nENTITIES\n0\nARC\n8\n0\n10\n0\n20\n0\n40\n5\n50\nnan\n51\n90\n0\nENDSEC\n0\nEOF\n");
  const OpenDrawing open(temp);
  const ProbeOutput r = ReadBy(way, open, temp.File("d.dxf"));
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  OpenDrawing::ExpectOneMessage(r, temp.File("d.dxf"), kDamagedNothing);
  EXPECT_EQ(SaidBy(r).leftOut.size(), 1u) << r.out.substr(0, 3000);
  if (way == Way::Start)
    EXPECT_TRUE(LinesStartingWith(r.out, "element ").empty()) << r.out.substr(0, 3000);
  else
    open.ExpectKept(r);
}

INSTANTIATE_TEST_SUITE_P(Probe, OnlyDamage, testing::ValuesIn(kDxfWays),
                         [](const auto& i) { return std::string(i.param.name); });

class DamagedFrameData : public testing::TestWithParam<WayRow> {};

// A drawing of the shared samples with one character of an OLE frame's data
// made no hexadecimal: the engine once refused the file (and File > Open
// gave what the panel's reader made of it, 92 elements, without a word).
// Now its roads read all of it, with the frame left out as it always was,
// and say the file is damaged; the sound file says nothing of damage.
TEST_P(DamagedFrameData, LeavesTheFrameOutAndReadsTheRest) {
  const Way way = GetParam().way;
  const std::filesystem::path data = probe_import::Samples();
  JV_REQUIRE_INPUT(!data.empty(), "shared test data");
  TempFolder temp("jv_probe_frame_data");
  std::string bytes = temp.Read((data / "dwg/libredwg/2000/TS1.dxf").string());
  constexpr size_t kInFrameData = 90243;  // inside a 310 line of its OLE2FRAME
  ASSERT_GT(bytes.size(), kInFrameData);
  ASSERT_EQ(bytes[kInFrameData], 'F');
  temp.Write("sound.dxf", bytes);
  bytes[kInFrameData] = 'V';
  temp.Write("ts1.dxf", bytes);
  const OpenDrawing open(temp);
  const std::string leftOut = "text=\"" + Text(kLeftOut) + "MLINE 1, OLE2FRAME 1, RAY 1\"";
  for (const char* file : {"sound.dxf", "ts1.dxf"}) {
    SCOPED_TRACE(file);
    const ProbeOutput r = ReadBy(way, open, temp.File(file));
    ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
    EXPECT_EQ(LinesStartingWith(r.out, "element ").size(), 303u);
    const Said said = SaidBy(r);
    ASSERT_EQ(said.leftOut.size(), 1u) << r.out.substr(0, 3000);
    EXPECT_NE(said.leftOut[0].find(leftOut), std::string::npos) << said.leftOut[0];
    if (std::string(file) == "sound.dxf")
      EXPECT_TRUE(said.others.empty()) << r.out.substr(0, 3000);
    else
      OpenDrawing::ExpectOneMessage(r, temp.File(file), kDamagedPart);
  }
}

INSTANTIATE_TEST_SUITE_P(Probe, DamagedFrameData, testing::ValuesIn(kEngineWays),
                         [](const auto& i) { return std::string(i.param.name); });

// ---- DWG --------------------------------------------------------------------

// The drawings that showed the fault, beside the shared samples.
fs::path Cases() {
  const fs::path samples = probe_import::Samples();
  return samples.empty() ? fs::path() : samples.parent_path() / "cases";
}

struct CaseRow {
  const char* name;
  const char* file;  // under the cases
  const char* kind;  // left out
  int type;          // of the element that no longer comes in
};

const CaseRow kCaseFiles[] = {
    // Read as 0 once: a circle of radius 0 and an arc of radius 0, said nowhere.
    {"circle_radius_inf", "numbers/circle_radius_inf.dwg", "CIRCLE", 2},
    {"arc_radius_nan", "numbers/arc_radius_nan.dwg", "ARC", 3},
};

class DwgDamagedValue : public testing::TestWithParam<std::tuple<CaseRow, WayRow>> {};

// Ten entities, one of them damaged: nine elements, the damage said, the
// entity named.
TEST_P(DwgDamagedValue, LeavesTheEntityOutAndSaysSo) {
  const auto& [row, way] = GetParam();
  const fs::path file = Cases() / row.file;
  JV_REQUIRE_INPUT(fs::exists(file), "shared cases");
  TempFolder temp("jv_probe_dwg_value");
  temp.Write("d.dwg", temp.Read(file.string()));
  const OpenDrawing open(temp);
  const ProbeOutput r = ReadBy(way.way, open, temp.File("d.dwg"));
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  if (way.way == Way::Start) {
    EXPECT_EQ(LinesStartingWith(r.out, "early-read "), std::vector<std::string>{"early-read taken"});
  }
  EXPECT_EQ(LinesStartingWith(r.out, "element ").size(), 9u) << r.out.substr(0, 3000);
  EXPECT_EQ(probe_import::CountByType(r.out).count(row.type), 0u) << r.out.substr(0, 3000);
  OpenDrawing::ExpectOneMessage(r, temp.File("d.dwg"), kDamagedPart);
  const auto leftOut = SaidBy(r).leftOut;
  ASSERT_EQ(leftOut.size(), 1u) << r.out.substr(0, 3000);
  EXPECT_NE(leftOut[0].find("text=\"" + Text(kLeftOut) + row.kind + " 1\""), std::string::npos) << leftOut[0];
}

INSTANTIATE_TEST_SUITE_P(Probe, DwgDamagedValue,
                         testing::Combine(testing::ValuesIn(kCaseFiles), testing::ValuesIn(kEngineWays)),
                         probe_open::RowOnWayName);

// An AC1015 drawing of one circle of the given radius, or of a layer alone.
std::string R2000Drawing(bool circle, double radius = 0) {
  using namespace dwgtest;
  R15File file;
  file.checkSums = true;
  DwgWriter w(kR2000);
  if (circle) {
    const DwgWriter::Common c;
    w.BS(18).Frame(0x20).CommonHead(c).Pt3BD(1, 2, 0).BD(radius).BT(0).BE().CommonHandles(c, 0, 0);
  } else {
    w.BS(51).Frame(0x20).BL(0).T("0").B(1).BS(0).B(0).BS(0).BS(7).H(4, 1).H(4, 7).H(3, 0).H(5, 0).H(5, 0).H(5, 0);
  }
  file.objects = {{0x20, w.Pack()}};
  file.blocks = {{{0x20, 0}}};
  const std::vector<std::uint8_t> bytes = file.Build();
  return std::string(bytes.begin(), bytes.end());
}

// Drawings of one object or none: which are damaged, which are empty, and
// what comes in.
struct OneObjectRow {
  const char* name;
  std::string (*bytes)();  // empty when the samples are absent
  int text;                // the one message, 0 for none
  const char* leftOut;     // the kind named as left out, or none
};

std::string SampleBytes(const std::string& name) {
  const std::vector<std::uint8_t> b = jv::test::FileBytes(probe_import::Samples() / name);
  return std::string(b.begin(), b.end());
}

// A sample with a run of 3 338 zero bytes over its object map, which then
// read as a map of nothing: once called empty.
std::string ZeroedObjectMap() {
  const fs::path samples = probe_import::Samples();
  if (samples.empty()) return {};
  std::string bytes = SampleBytes("dwg/libredwg/2000/Line.dwg");
  // Its last 3 338 bytes hold the map, at 173 152 of 174 005.
  if (bytes.size() != 174005) return {};
  std::fill(bytes.end() - 3338, bytes.end(), '\0');
  return bytes;
}

// The same sample with its section locators zeroed: it names no section.
std::string ZeroedLocators() {
  const fs::path samples = probe_import::Samples();
  if (samples.empty()) return {};
  std::string bytes = SampleBytes("dwg/libredwg/2000/Line.dwg");
  std::fill(bytes.begin() + 0x15, bytes.begin() + 0x15 + 3338, '\0');
  return bytes;
}

const OneObjectRow kOneObject[] = {
    // Nothing but a damaged entity: the damage and the entity are said.
    {"only_a_damaged_circle", [] { return R2000Drawing(true, std::numeric_limits<double>::quiet_NaN()); },
     kDamagedNothing, "CIRCLE"},
    {"zeroed_object_map", ZeroedObjectMap, kDamagedNothing, nullptr},
    {"zeroed_locators", ZeroedLocators, kDamagedNothing, nullptr},
    // A sound drawing of a layer and no entity is empty, and says so.
    {"sound_without_entities", [] { return R2000Drawing(false); }, kNothingToImport, nullptr},
    // Odd, but a value: the circle comes in.
    {"radius_1e100", [] { return R2000Drawing(true, 1e100); }, 0, nullptr},
};

class DwgOfOneObject : public testing::TestWithParam<std::tuple<OneObjectRow, WayRow>> {};

// A read that gives nothing says why, and the drawing open before stays (at
// the start, the empty one the program starts with).
TEST_P(DwgOfOneObject, IsSaidDamagedEmptyOrRead) {
  const auto& [row, way] = GetParam();
  const std::string bytes = row.bytes();
  JV_REQUIRE_INPUT(!bytes.empty(), "shared test data");
  TempFolder temp("jv_probe_dwg_nothing");
  temp.Write("d.dwg", bytes);
  const OpenDrawing open(temp);
  const ProbeOutput r = ReadBy(way.way, open, temp.File("d.dwg"));
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  if (row.text == 0) {
    EXPECT_TRUE(LinesStartingWith(r.out, "message ").empty()) << r.out.substr(0, 3000);
    EXPECT_EQ(LinesStartingWith(r.out, "element ").size(), 1u) << r.out.substr(0, 3000);
    return;
  }
  OpenDrawing::ExpectOneMessage(r, temp.File("d.dwg"), row.text);
  const auto leftOut = SaidBy(r).leftOut;
  ASSERT_EQ(leftOut.size(), row.leftOut ? 1u : 0u) << r.out.substr(0, 3000);
  if (row.leftOut)
    EXPECT_NE(leftOut[0].find("text=\"" + Text(kLeftOut) + row.leftOut + " 1\""), std::string::npos) << leftOut[0];
  if (way.way == Way::Start)
    EXPECT_TRUE(LinesStartingWith(r.out, "element ").empty()) << r.out.substr(0, 3000);
  else
    open.ExpectKept(r);
}

INSTANTIATE_TEST_SUITE_P(Probe, DwgOfOneObject,
                         testing::Combine(testing::ValuesIn(kOneObject), testing::ValuesIn(kEngineWays)),
                         probe_open::RowOnWayName);

class DwgReferenceDamaged : public testing::TestWithParam<WayRow> {};

// A drawing that references a DWG holding a damaged circle: the damage of
// the reference is said by its name, as a reference read short is.
TEST_P(DwgReferenceDamaged, IsSaidByItsName) {
  TempFolder temp("jv_probe_dwg_reference");
  temp.Write("part.dwg", R2000Drawing(true, std::numeric_limits<double>::infinity()));
  temp.Write("main.dxf",
             "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nREF\n70\n4\n1\npart.dwg\n0\nENDBLK\n0\nENDSEC\n"
             "0\nSECTION\n2\nENTITIES\n0\nINSERT\n2\nREF\n10\n100\n20\n0\n"
             "0\nLINE\n10\n0\n20\n0\n11\n1\n21\n0\n0\nENDSEC\n0\nEOF\n");
  const OpenDrawing open(temp);
  const ProbeOutput r = ReadBy(GetParam().way, open, temp.File("main.dxf"));
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  EXPECT_EQ(LinesStartingWith(r.out, "element ").size(), 1u) << r.out.substr(0, 3000);
  EXPECT_NE(r.out.find("part.dwg\n" + Text(kDamagedPart)), std::string::npos) << r.out.substr(0, 3000);
}

INSTANTIATE_TEST_SUITE_P(Probe, DwgReferenceDamaged, testing::ValuesIn(kEngineWays),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace probe_damaged_values
