// Damage inside a DWG through every road that reads one (File > Open, the
// DWG-read item, the read at the start): a double no drawing holds leaves
// its entity out, named, with the rest read and the file said to be
// damaged; a file whose object map was zeroed is damaged, not empty, while
// a sound file of no entities is still empty.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "platform/text/read_text_ids.h"
#include "probe_import_samples.h"
#include "probe_open_drawing.h"
#include "probe_runner.h"
#include "temp_folder.h"
#include "tests/import/dwg/readers/dwg_object_fixture.h"
#include "tests/import/dwg/readers/r2000_fixture.h"

// Named: the unity build puts this file beside others of the same words.
namespace probe_dwg_damaged_values {

namespace fs = std::filesystem;
using probe_open::OpenDrawing;
using probe_open::Road;
using probe_open::Text;
using probe_test::LinesStartingWith;
using probe_test::ProbeOutput;
using probe_test::Shell;

using jv::read_text::kDamagedNothing;
using jv::read_text::kDamagedPart;
using jv::read_text::kLeftOut;
using jv::read_text::kNothingToImport;

enum class Way { Open, DwgReadItem, Start };

struct WayRow {
  const char* name;
  Way way;
};

const WayRow kWays[] = {{"open", Way::Open}, {"dwg_read_item", Way::DwgReadItem}, {"start", Way::Start}};

// The file read over the open one-line drawing, or named at the start
// (read early, then taken by its open).
ProbeOutput ReadBy(Way way, const OpenDrawing& open, const std::string& file) {
  if (way == Way::Start) return probe_test::Probe("--open " + Shell(file) + " --dump --log --tell-early-read");
  return open.Read(file, way == Way::Open ? Road::Open : Road::DwgReadItem);
}

// The boxes naming what was left out.
std::vector<std::string> LeftOutSaid(const ProbeOutput& r) {
  std::vector<std::string> said;
  for (const std::string& m : LinesStartingWith(r.out, "message "))
    if (m.find("text=\"" + Text(kLeftOut)) != std::string::npos) said.push_back(m);
  return said;
}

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
  if (!fs::exists(file)) GTEST_SKIP() << "the cases are absent";
  TempFolder temp("jv_probe_dwg_value");
  temp.Write("d.dwg", temp.Read(file.string()));
  const OpenDrawing open(temp);
  const ProbeOutput r = ReadBy(way.way, open, temp.File("d.dwg"));
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  if (way.way == Way::Start)
    EXPECT_EQ(LinesStartingWith(r.out, "early-read "), std::vector<std::string>{"early-read taken"});
  const auto elements = LinesStartingWith(r.out, "element ");
  EXPECT_EQ(elements.size(), 9u) << r.out.substr(0, 3000);
  EXPECT_EQ(probe_import::CountByType(r.out).count(row.type), 0u) << r.out.substr(0, 3000);
  OpenDrawing::ExpectOneMessage(r, temp.File("d.dwg"), kDamagedPart);
  const auto leftOut = LeftOutSaid(r);
  ASSERT_EQ(leftOut.size(), 1u) << r.out.substr(0, 3000);
  EXPECT_NE(leftOut[0].find("text=\"" + Text(kLeftOut) + row.kind + " 1\""), std::string::npos) << leftOut[0];
}

INSTANTIATE_TEST_SUITE_P(Probe, DwgDamagedValue, testing::Combine(testing::ValuesIn(kCaseFiles), testing::ValuesIn(kWays)),
                         [](const auto& i) {
                           return std::string(std::get<0>(i.param).name) + "_" + std::get<1>(i.param).name;
                         });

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

class DwgOnlyDamage : public testing::TestWithParam<WayRow> {};

// A file of nothing but a damaged entity gives nothing: the damage and the
// entity are said, and the drawing open before stays (at the start, the
// empty one the program starts with).
TEST_P(DwgOnlyDamage, GivesNothingAndSaysWhy) {
  const Way way = GetParam().way;
  TempFolder temp("jv_probe_dwg_only_damage");
  temp.Write("d.dwg", R2000Drawing(true, std::numeric_limits<double>::quiet_NaN()));
  const OpenDrawing open(temp);
  const ProbeOutput r = ReadBy(way, open, temp.File("d.dwg"));
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  OpenDrawing::ExpectOneMessage(r, temp.File("d.dwg"), kDamagedNothing);
  EXPECT_EQ(LeftOutSaid(r).size(), 1u) << r.out.substr(0, 3000);
  if (way == Way::Start)
    EXPECT_TRUE(LinesStartingWith(r.out, "element ").empty()) << r.out.substr(0, 3000);
  else
    open.ExpectKept(r);
}

INSTANTIATE_TEST_SUITE_P(Probe, DwgOnlyDamage, testing::ValuesIn(kWays),
                         [](const auto& i) { return std::string(i.param.name); });

// Files that give no element: which are damaged, which are empty.
struct NothingRow {
  const char* name;
  std::string (*bytes)();  // empty when the samples are absent
  int text;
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

const NothingRow kNothing[] = {
    {"zeroed_object_map", ZeroedObjectMap, kDamagedNothing},
    {"zeroed_locators", ZeroedLocators, kDamagedNothing},
    // A sound drawing of a layer and no entity is empty, and says so.
    {"sound_without_entities", [] { return R2000Drawing(false); }, kNothingToImport},
    // Odd, but a value: the circle comes in.
    {"radius_1e100", [] { return R2000Drawing(true, 1e100); }, 0},
};

class DwgGivingNothing : public testing::TestWithParam<std::tuple<NothingRow, WayRow>> {};

TEST_P(DwgGivingNothing, IsSaidDamagedOrEmpty) {
  const auto& [row, way] = GetParam();
  const std::string bytes = row.bytes();
  if (bytes.empty()) GTEST_SKIP() << "shared test data absent";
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
  if (way.way == Way::Start)
    EXPECT_TRUE(LinesStartingWith(r.out, "element ").empty()) << r.out.substr(0, 3000);
  else
    open.ExpectKept(r);
}

INSTANTIATE_TEST_SUITE_P(Probe, DwgGivingNothing, testing::Combine(testing::ValuesIn(kNothing), testing::ValuesIn(kWays)),
                         [](const auto& i) {
                           return std::string(std::get<0>(i.param).name) + "_" + std::get<1>(i.param).name;
                         });

}  // namespace probe_dwg_damaged_values
