// Pre-R13 DWG files whose header names a section or a table outside the
// file, and jump records that lead there: every road through the CAD
// engine (File > Open, the DWG-read item, the read at the start) reads
// what lies within the file, says that the file is damaged, and keeps the
// open drawing when nothing could be read. A reported R10 drawing whose
// extra section started 436 MB before the file killed the program at the
// jump into it, on all three.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "platform/text/read_text_ids.h"
#include "probe_import_samples.h"
#include "probe_open_drawing.h"
#include "probe_runner.h"
#include "temp_folder.h"
#include "tests/import/dwg/readers/dwg12_fixture.h"
#include "required_inputs.h"

namespace probe_old_dwg_sections {

namespace fs = std::filesystem;
using dwg12_fixture::Dwg12Bytes;
using dwg12_fixture::R12File;
using dwg12_fixture::Record;
using probe_open::kEngineWays;
using probe_open::OpenDrawing;
using probe_open::ReadBy;
using probe_open::Text;
using probe_open::Way;
using probe_open::WayRow;
using probe_test::LinesStartingWith;
using probe_test::ProbeOutput;

using jv::read_text::kDamagedNothing;
using jv::read_text::kDamagedPart;
using jv::read_text::kLeftOut;

// A line from (x, 0) to (x, 10).
Dwg12Bytes Line(double x) {
  Dwg12Bytes p;
  p.F64(x).F64(0).F64(0).F64(x).F64(10).F64(0);
  return Record(1, 0, p);
}

Dwg12Bytes Jump(std::uint32_t address) {
  return Dwg12Bytes().U8(18).U8(0).U16(8).I32(static_cast<std::int32_t>(address));
}

// Lines at x 1 and 2, a jump into the extra section (a line at x 3 and a
// jump back), and a line at x 4; a block of a line follows.
std::vector<std::uint8_t> Drawing() {
  constexpr std::uint32_t kLine = 58;  // a line record with its check sum
  const std::uint32_t back = R12File::kEntitiesAt + 2 * kLine + 8;
  R12File file;
  file.entities = {Line(1), Line(2), Jump(0x80000000u), Line(4)};
  file.extras = {Line(3), Jump(back)};
  file.blocks = {Record(12, 0, Dwg12Bytes().F64(0).F64(0)), Line(9), Record(13, 0, Dwg12Bytes())};
  return file.Build();
}

struct SectionRow {
  const char* name;
  std::size_t at;       // the header word changed
  std::uint32_t value;  // its new value
  std::vector<int> lines;  // the x of the lines that come in
};

const SectionRow kSections[] = {
    // The reported file's: the jump led 436 MB before the file.
    {"extra_section_before_the_file", 0x24, 0xE60010C0u, {1, 2}},
    {"extra_section_past_the_file", 0x24, 0x7FFFFFF0u, {1, 2}},
    {"blocks_before_the_file", 0x1C, 0x80000000u, {1, 2, 3, 4}},
    {"entities_before_the_file", 0x14, 0xFFFFFF00u, {}},
    {"entities_past_the_file", 0x14, 0x7FFFFFF0u, {}},
    {"layers_before_the_file", 0x36 + 6, 0xFFFFFFF0u, {}},
};

class SectionOutsideTheFile : public testing::TestWithParam<std::tuple<SectionRow, WayRow>> {};

TEST_P(SectionOutsideTheFile, IsSaidAndWhatLiesWithinComesIn) {
  const auto& [row, way] = GetParam();
  TempFolder temp("jv_probe_old_dwg");
  std::vector<std::uint8_t> bytes = Drawing();
  std::memcpy(bytes.data() + row.at, &row.value, 4);
  temp.Write("d.dwg", std::string(bytes.begin(), bytes.end()));
  const OpenDrawing open(temp);
  const ProbeOutput r = ReadBy(way.way, open, temp.File("d.dwg"));
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  std::vector<std::string> said;
  for (const std::string& m : LinesStartingWith(r.out, "message "))
    if (m.find("text=\"" + Text(kLeftOut)) == std::string::npos) said.push_back(m);
  ASSERT_EQ(said.size(), 1u) << r.out.substr(0, 3000);
  EXPECT_NE(r.out.find(temp.File("d.dwg") + "\n" + Text(row.lines.empty() ? kDamagedNothing : kDamagedPart)),
            std::string::npos)
      << r.out.substr(0, 3000);
  std::vector<std::string> expected;
  for (const int x : row.lines) {
    const std::string v = std::to_string(x) + ".000000";
    expected.push_back("geom=" + v + ",0.000000," + v + ",10.000000");
  }
  std::vector<std::string> got;
  for (const std::string& e : LinesStartingWith(r.out, "element ")) {
    const size_t at = e.find("geom=");
    got.push_back(e.substr(at, e.find(' ', at) - at));
  }
  if (row.lines.empty() && way.way != Way::Start) {
    open.ExpectKept(r);
  } else {
    EXPECT_EQ(got, expected);
  }
}

INSTANTIATE_TEST_SUITE_P(Probe, SectionOutsideTheFile,
                         testing::Combine(testing::ValuesIn(kSections), testing::ValuesIn(kEngineWays)),
                         probe_open::RowOnWayName);

// The reported file as it is: the part before the jump comes in, with
// fewer elements than the sound drawing it was made from, and the damage
// is said.
class ReportedJump : public testing::TestWithParam<WayRow> {};

TEST_P(ReportedJump, IsSaidAndThePartBeforeComesIn) {
  const fs::path data = probe_import::Samples();
  const fs::path file = probe_import::SharedCase(fs::path("dwg") / "r12_jump_before_file.dwg");
  JV_REQUIRE_INPUT(!file.empty(), "shared cases");
  TempFolder temp("jv_probe_old_dwg_case");
  fs::copy_file(file, temp.File("r12.dwg"));
  fs::copy_file(data / "dwg" / "libredwg" / "r10" / "entities.dwg", temp.File("sound.dwg"));
  const OpenDrawing open(temp);
  const ProbeOutput r = ReadBy(GetParam().way, open, temp.File("r12.dwg"));
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  OpenDrawing::ExpectOneMessage(r, temp.File("r12.dwg"), kDamagedPart);
  const size_t part = LinesStartingWith(r.out, "element ").size();
  const size_t whole = LinesStartingWith(ReadBy(GetParam().way, open, temp.File("sound.dwg")).out, "element ").size();
  EXPECT_GT(part, 0u);
  EXPECT_LT(part, whole);
}

INSTANTIATE_TEST_SUITE_P(Probe, ReportedJump, testing::ValuesIn(kEngineWays),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace probe_old_dwg_sections
