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
#include <vector>

#include "block_fan_files.h"
#include "platform/memory/copy_budget.h"
#include "platform/text/read_text_ids.h"
#include "probe_import_samples.h"
#include "probe_open_drawing.h"
#include "probe_runner.h"
#include "temp_folder.h"

namespace probe_block_copies {

namespace fs = std::filesystem;
using block_fan::Fan;
using block_fan::Leaf;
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
  int64_t copies;      // the copies of the leaf read; -1: none expected, the bound not met
  int64_t extra;       // elements besides the copies (anchors, a part read before)
  size_t leafBytes;    // the text bytes of one copy
  std::string block;   // the block named where the copies were cut
  int line = 0;        // the line named with it (the panel's DXF reader)
};

std::string Bytes(const std::vector<uint8_t>& b) { return std::string(b.begin(), b.end()); }

Fan TextFan(size_t bytes, int levels = 6, int fan = 10, Leaf leaf = Leaf::Text) {
  Fan f;
  f.levels = levels;
  f.fan = fan;
  f.textBytes = bytes;
  f.leaf = leaf;
  return f;
}

Fan AttributeFan(size_t bytes) {
  Fan f = TextFan(bytes, 6);
  f.attributes = true;
  return f;
}

// The copies of a text of `bytes` the bound on text bytes lets in.
int64_t TextCopies(size_t bytes) { return kBound.textBytes / static_cast<int64_t>(bytes); }

// An array of 1000 x 1000 copies of a 10 000-byte text; the line of its
// INSERT, where the panel's reader says it cut the copies.
std::string Array() { return block_fan::DxfArray(1000, 1000, 10'000); }
const int kArrayLine = block_fan::DxfArrayInsertLine(Array());

const FanRow kFans[] = {
    // a million copies of a 1 000-byte text: 1 GB of texts before the bound
    {"dxf_text_fan", "dxf", [] { return block_fan::Dxf(TextFan(1000)); }, Road::Open, TextCopies(1000), 2, 1000, "B0"},
    {"dxf_text_fan", "dxf", [] { return block_fan::Dxf(TextFan(1000)); }, Road::StartUp, TextCopies(1000), 2, 1000,
     "B0"},
    {"dxf_text_fan", "dxf", [] { return block_fan::Dxf(TextFan(1000)); }, Road::DwgReadItem, TextCopies(1000), 2,
     1000, "B0"},
    // nine levels: a billion copies asked for, as many cut
    {"dxf_deep_fan", "dxf", [] { return block_fan::Dxf(TextFan(1000, 9)); }, Road::Open, TextCopies(1000), 2, 1000,
     "B0"},
    // a multi-line text's runs weigh their bytes as a text does
    {"dxf_mtext_fan", "dxf", [] { return block_fan::Dxf(TextFan(10'000, 6, 10, Leaf::MText)); }, Road::Open,
     TextCopies(10'000), 2, 10'000, "B0"},
    // every reference's attribute is copied with its block: 300 bytes at
    // every level, the copies made of lines and attributes both
    {"dxf_attribute_fan", "dxf", [] { return block_fan::Dxf(AttributeFan(300)); }, Road::DwgReadItem, -2, 2, 300,
     "B0"},
    // the panel's reader copies one level: an array of a long text
    {"dxf_text_array", "dxf", Array, Road::DxfReadItem, TextCopies(10'000), 2, 10'000, "T", kArrayLine},
    {"dxf_text_array", "dxf", Array, Road::Open, TextCopies(10'000), 2, 10'000, "T"},
    // ten thousand copies of a 1 000-byte text fit: read whole, nothing said
    {"dxf_fan_within_the_bound", "dxf", [] { return block_fan::Dxf(TextFan(1000, 4)); }, Road::Open, -1, 10'002, 0,
     ""},
    {"jww_text_fan", "jww", [] { return block_fan::Jww(TextFan(1000)); }, Road::Open, TextCopies(1000), 2, 1000,
     "B0"},
    {"jww_text_fan", "jww", [] { return block_fan::Jww(TextFan(1000)); }, Road::JwwReadItem, TextCopies(1000), 2,
     1000, "B0"},
    {"jww_fan_within_the_bound", "jww", [] { return block_fan::Jww(TextFan(1000, 4)); }, Road::JwwReadItem, -1,
     10'002, 0, ""},
    // five levels of sixteen references in a pre-R13 DWG
    {"dwg_text_fan", "dwg", [] { return Bytes(block_fan::DwgR12(TextFan(10'000, 5, 16))); }, Road::Open,
     TextCopies(10'000), 2, 10'000, "B0"},
    {"dwg_text_fan", "dwg", [] { return Bytes(block_fan::DwgR12(TextFan(10'000, 5, 16))); }, Road::StartUp,
     TextCopies(10'000), 2, 10'000, "B0"},
    {"dwg_text_fan", "dwg", [] { return Bytes(block_fan::DwgR12(TextFan(10'000, 5, 16))); }, Road::DwgReadItem,
     TextCopies(10'000), 2, 10'000, "B0"},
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
  const std::vector<std::string> messages = Messages(r);
  if (row.copies == -1) {
    EXPECT_TRUE(messages.empty()) << r.out.substr(0, 3000);
    EXPECT_EQ(count.elements, row.extra);
    return;
  }
  ASSERT_EQ(messages.size(), 1u) << r.out.substr(0, 3000);
  EXPECT_NE(r.out.find("text=\"" + file + "\n" + CutText(row.block, row.line) + "\""), std::string::npos)
      << r.out.substr(0, 3000);
  // Within the bound, and up to it: no copy that fitted was left out.
  EXPECT_LE(count.elements, kBound.elements + row.extra);
  EXPECT_LE(count.textBytes, kBound.textBytes);
  EXPECT_GT(count.textBytes, kBound.textBytes - static_cast<int64_t>(row.leafBytes) * (row.copies == -2 ? 6 : 1));
  // The copies read, and the anchors before and after them.
  if (row.copies >= 0) {
    EXPECT_EQ(count.elements, row.copies + row.extra);
    EXPECT_EQ(count.textBytes, row.copies * static_cast<int64_t>(row.leafBytes));
  }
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
  if (file.empty() || !fs::is_regular_file(file, ec)) GTEST_SKIP() << "shared cases absent";
  const ProbeOutput r = Read(file.string(), GetParam().road);
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 3000);
  const std::vector<std::string> messages = Messages(r);
  ASSERT_EQ(messages.size(), 1u) << r.out.substr(0, 3000);
  EXPECT_NE(r.out.find("text=\"" + file.string() + "\n" + CutText(GetParam().block, 0) + "\""), std::string::npos)
      << r.out.substr(0, 3000);
  const Count count = CountOf(r);
  EXPECT_LE(count.elements, kBound.elements + 10);
  EXPECT_LE(count.textBytes, kBound.textBytes);
  EXPECT_GT(count.textBytes, kBound.textBytes - 10'000);
}

INSTANTIATE_TEST_SUITE_P(Probe, BlockCopyCases, testing::ValuesIn(kCases), [](const auto& i) {
  std::string name = std::string(i.param.file) + "_" + RoadName(i.param.road);
  for (char& c : name)
    if (c == '.') c = '_';
  return name;
});

}  // namespace probe_block_copies
