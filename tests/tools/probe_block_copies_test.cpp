// Small files whose blocks fan out into more than a read can make, on every
// road that copies blocks: File > Open (DXF and DWG through the engine, JWW
// through the panel), the start-up read of the file the program starts
// with, and the DWG-, DXF- and JWW-read items. Each read stops where the
// copies pass the bound on what they weigh (elements and text bytes), keeps
// what it read before and after, and says so once, naming the block whose
// copies were cut. Before the bound, a file that weighed gigabytes of texts.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "block_fan_files.h"
#include "platform/memory/copy_budget.h"
#include "platform/text/read_text_ids.h"
#include "probe_import_samples.h"
#include "probe_open_drawing.h"
#include "probe_runner.h"
#include "temp_folder.h"
#include "required_inputs.h"

namespace probe_block_copies {

namespace fs = std::filesystem;
using block_fan::Leaf;
using block_fan::TextFan;
using probe_open::Text;
using probe_test::LinesStartingWith;
using probe_test::ProbeOutput;
using probe_test::Shell;

constexpr jv::CopyWeight kBound = jv::CopyBudget::kBound;

enum class Road { Open, StartUp, DwgReadItem, DxfReadItem, JwwReadItem };

const char* RoadName(Road road) {
  switch (road) {
    case Road::Open: return "open";
    case Road::StartUp: return "start_up";
    case Road::DwgReadItem: return "dwg_read_item";
    case Road::DxfReadItem: return "dxf_read_item";
    case Road::JwwReadItem: return "jww_read_item";
  }
  return "";
}

// The read of `file` on `road`, with the log and the drawing's count. The
// start-up read is the first file the probe opens, read meanwhile; File >
// Open reads it in its open.
ProbeOutput Read(const std::string& file, Road road) {
  const std::string options = " --count --log --tell-early-read";
  if (road == Road::StartUp) return probe_test::Probe("--open " + Shell(file) + options);
  if (road == Road::Open) return probe_test::Probe("--no-early-read --open " + Shell(file) + options);
  const char* item = road == Road::DwgReadItem ? "DWGReadItem" : road == Road::DxfReadItem ? "DXFReadItem" : "JWWReadItem";
  return probe_test::ProbeScript("file " + file + "\naction " + item + "\n", options);
}

struct Count {
  int64_t elements = -1, textBytes = -1;
};

Count CountOf(const ProbeOutput& r) {
  Count c;
  for (const std::string& l : LinesStartingWith(r.out, "count "))
    std::sscanf(l.c_str(), "count elements=%" SCNd64 " text-bytes=%" SCNd64, &c.elements, &c.textBytes);
  return c;
}

// The messages besides the box of the kinds left out.
std::vector<std::string> Messages(const ProbeOutput& r) {
  std::vector<std::string> messages;
  for (const std::string& m : LinesStartingWith(r.out, "message "))
    if (m.find("text=\"" + Text(jv::read_text::kLeftOut)) == std::string::npos) messages.push_back(m);
  return messages;
}

// What the bound's box says after the file's name.
std::string CutText(const std::string& block, int line) {
  std::string text = Text(jv::read_text::kTooManyCopies) + "\n" + Text(jv::read_text::kCopiesCutIn) + block;
  if (line > 0) text += "\n" + Text(jv::read_text::kCopiesCutAtLine) + std::to_string(line);
  return text;
}

struct FanRow {
  const char* name;  // says why the row is there
  const char* extension;
  std::function<std::string()> file;
  Road road;
  std::string block;  // named where the copies were cut; "" where they fit and nothing is said
  // The drawing's elements and text bytes after the read; -1 where copies of
  // two kinds leave them to the bound.
  int64_t elements, textBytes;
  int line = 0;  // named with the block (the panel's DXF reader)
};

// The copies of a text of `bytes` the bound on text bytes lets in.
int64_t TextCopies(size_t bytes) { return kBound.textBytes / static_cast<int64_t>(bytes); }
// No copy in these files weighs more text than this.
constexpr int64_t kLongestText = 10'000;

// A fan cut at the bound on text bytes: its copies of the text, and the
// anchor lines before and after them.
FanRow Cut(const char* name, const char* extension, std::function<std::string()> file, Road road, size_t bytes,
           const char* block, int line = 0) {
  const int64_t copies = TextCopies(bytes);
  return {name, extension, std::move(file), road, block, copies + 2, copies * static_cast<int64_t>(bytes), line};
}

std::string DxfFan() { return block_fan::Dxf(TextFan(1000)); }
std::string JwwFan() { return block_fan::Jww(TextFan(1000)); }
std::string DwgFan() { return block_fan::DwgR12File(TextFan(10'000, 5, 16)); }
// An array of 1000 x 1000 copies of a 10 000-byte text; the line of its
// INSERT, where the panel's reader says it cut the copies.
std::string Array() { return block_fan::DxfArray(1000, 1000, 10'000); }
const int kArrayLine = block_fan::DxfArrayInsertLine(Array());

const FanRow kFans[] = {
    // a million copies of a 1 000-byte text: 1 GB of texts before the bound
    Cut("dxf_text_fan", "dxf", DxfFan, Road::Open, 1000, "B0"),
    Cut("dxf_text_fan", "dxf", DxfFan, Road::StartUp, 1000, "B0"),
    Cut("dxf_text_fan", "dxf", DxfFan, Road::DwgReadItem, 1000, "B0"),
    // nine levels: a billion copies asked for, as many cut
    Cut("dxf_deep_fan", "dxf", [] { return block_fan::Dxf(TextFan(1000, 9)); }, Road::Open, 1000, "B0"),
    // a multi-line text's runs weigh their bytes as a text does
    Cut("dxf_mtext_fan", "dxf", [] { return block_fan::Dxf(TextFan(10'000, 6, 10, Leaf::MText)); }, Road::Open,
        10'000, "B0"),
    // every reference's attribute of 300 bytes is copied with its block, at
    // every level, beside the copies of the line at the last
    {"dxf_attribute_fan", "dxf", [] { return block_fan::Dxf(block_fan::AttributeFan(300)); }, Road::DwgReadItem,
     "B0", -1, -1},
    // the panel's reader copies one level: an array of a long text
    Cut("dxf_text_array", "dxf", Array, Road::DxfReadItem, 10'000, "T", kArrayLine),
    Cut("dxf_text_array", "dxf", Array, Road::Open, 10'000, "T"),
    // ten thousand copies of a 1 000-byte text fit: read whole, nothing said
    {"dxf_fan_within_the_bound", "dxf", [] { return block_fan::Dxf(TextFan(1000, 4)); }, Road::Open, "", 10'002,
     10'000'000},
    Cut("jww_text_fan", "jww", JwwFan, Road::Open, 1000, "B0"),
    Cut("jww_text_fan", "jww", JwwFan, Road::JwwReadItem, 1000, "B0"),
    {"jww_fan_within_the_bound", "jww", [] { return block_fan::Jww(TextFan(1000, 4)); }, Road::JwwReadItem, "",
     10'002, 10'000'000},
    // five levels of sixteen references in a pre-R13 DWG
    Cut("dwg_text_fan", "dwg", DwgFan, Road::Open, 10'000, "B0"),
    Cut("dwg_text_fan", "dwg", DwgFan, Road::StartUp, 10'000, "B0"),
    Cut("dwg_text_fan", "dwg", DwgFan, Road::DwgReadItem, 10'000, "B0"),
};

void PrintTo(const FanRow& row, std::ostream* os) { *os << row.name << " " << RoadName(row.road); }

class BlockCopies : public testing::TestWithParam<FanRow> {};

TEST_P(BlockCopies, StopAtTheBoundOnWhatTheyWeigh) {
  const FanRow& row = GetParam();
  TempFolder temp("jv_probe_block_copies");
  const std::string name = std::string("fan.") + row.extension;
  temp.Write(name, row.file());
  ASSERT_LE(fs::file_size(temp / name), 30'000u);  // small files all
  const std::string file = temp.File(name);
  const ProbeOutput r = Read(file, row.road);
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 3000);
  const Count count = CountOf(r);
  if (row.elements >= 0) {
    EXPECT_EQ(count.elements, row.elements);
    EXPECT_EQ(count.textBytes, row.textBytes);
  }
  const std::vector<std::string> messages = Messages(r);
  if (row.block.empty()) {
    EXPECT_TRUE(messages.empty()) << r.out.substr(0, 3000);
    return;
  }
  ASSERT_EQ(messages.size(), 1u) << r.out.substr(0, 3000);
  EXPECT_NE(r.out.find("text=\"" + file + "\n" + CutText(row.block, row.line) + "\""), std::string::npos)
      << r.out.substr(0, 3000);
  // Within the bound, and up to it: no copy that fitted was left out.
  EXPECT_LE(count.elements, kBound.elements + 2);
  EXPECT_LE(count.textBytes, kBound.textBytes);
  EXPECT_GT(count.textBytes, kBound.textBytes - kLongestText);
  // The start-up read is taken, not read again.
  if (row.road == Road::StartUp) EXPECT_NE(r.out.find("early-read taken"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Probe, BlockCopies, testing::ValuesIn(kFans), [](const auto& i) {
  return std::string(i.param.name) + "_" + RoadName(i.param.road);
});

// The drawings the fault was found with (../shared/cases/blocks): six levels
// of ten, the last a text of 10 000 bytes. They took more than 3 GB.
struct CaseRow {
  const char* file;
  Road road;
  const char* block;
};

const CaseRow kCases[] = {
    {"text10k_fan.jww", Road::Open, "B"},
    {"text10k_fan.jww", Road::JwwReadItem, "B"},
    {"text10k_fan.dxf", Road::Open, "B0"},
    {"text10k_fan.dxf", Road::StartUp, "B0"},
    {"text10k_fan.dxf", Road::DwgReadItem, "B0"},
};

class BlockCopyCases : public testing::TestWithParam<CaseRow> {};

TEST_P(BlockCopyCases, OpenWithinTheBound) {
  const fs::path data = probe_import::Samples();
  const fs::path file = data.empty() ? fs::path() : data.parent_path() / "cases/blocks" / GetParam().file;
  std::error_code ec;
  JV_REQUIRE_INPUT(!file.empty() && fs::is_regular_file(file, ec), "shared cases");
  const ProbeOutput r = Read(file.string(), GetParam().road);
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 3000);
  const std::vector<std::string> messages = Messages(r);
  ASSERT_EQ(messages.size(), 1u) << r.out.substr(0, 3000);
  EXPECT_NE(r.out.find("text=\"" + file.string() + "\n" + CutText(GetParam().block, 0) + "\""), std::string::npos)
      << r.out.substr(0, 3000);
  const Count count = CountOf(r);
  EXPECT_LE(count.elements, kBound.elements + 10);
  EXPECT_LE(count.textBytes, kBound.textBytes);
  EXPECT_GT(count.textBytes, kBound.textBytes - kLongestText);
}

INSTANTIATE_TEST_SUITE_P(Probe, BlockCopyCases, testing::ValuesIn(kCases), [](const auto& i) {
  std::string name = std::string(i.param.file) + "_" + RoadName(i.param.road);
  for (char& c : name)
    if (c == '.') c = '_';
  return name;
});

}  // namespace probe_block_copies
