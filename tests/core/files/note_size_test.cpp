// Note sizes through the drawing files: cut to four decimals, a size that
// has four decimals kept whatever its binary rounding (2.51 came back as
// 2.5099, 1.001 as 1.0009 and then 1.0008), save -> open -> save giving the
// same bytes, and a size too small for the file raised to the smallest it
// keeps and counted instead of read back as 0.
#include "core/files/note_size.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "core/files/drawing_file.h"
#include "core/files/element_record.h"
#include "core/files/work_file.h"
#include "core/model/element_constructors.h"
#include "core/model/pages_layers.h"
#include "hand_bytes.h"
#include "temp_folder.h"

namespace jv {
namespace {

using test::Bytes;
using test::Head24;

struct SizeCase {
  const char* name;
  double size;
  double kept;
  bool raised;
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

const SizeCase kSizeCases[] = {
    // 2.51 times 10000 is 25099.999999999996: still 2.51
    {"typed_four_decimal_size_kept", 2.51, 2.51, false},
    {"one_thousandth_kept", 1.001, 1.001, false},
    {"fourth_decimal_kept", 1.0009, 1.0009, false},
    {"fifth_decimal_cut", 2.50999, 2.5099, false},
    {"cut_toward_zero_not_rounded", 3.14159, 3.1415, false},
    {"negative_cut_toward_zero", -2.71828, -2.7182, false},
    {"smallest_kept", 0.0001, 0.0001, false},
    // would read back as 0, a note that no longer shows
    {"below_the_smallest_raised", 0.00001, 0.0001, true},
    {"just_below_the_smallest_raised", 0.000099999, 0.0001, true},
    {"negative_below_the_smallest_raised", -0.00001, -0.0001, true},
    {"zero_stays_zero", 0.0, 0.0, false},
    // the size is a real in the file: no 32-bit count of steps
    {"past_32_bit_steps_kept", 214748.5, 214748.5, false},
    {"large_cut", 123456789.12345, 123456789.1234, false},
    // no fourth decimal left to cut
    {"huge_kept", 1e300, 1e300, false},
};

class NoteSizeRule : public testing::TestWithParam<SizeCase> {};

TEST_P(NoteSizeRule, KeepsFourDecimals) {
  const SizeCase& c = GetParam();
  const FileNoteSize once = NoteSizeInFile(c.size);
  EXPECT_EQ(once.size, c.kept);
  EXPECT_EQ(once.raised, c.raised);
  // What the file holds gives itself again: a save of what was read
  // writes the same size.
  const FileNoteSize twice = NoteSizeInFile(once.size);
  EXPECT_EQ(twice.size, once.size);
  EXPECT_FALSE(twice.raised);
}

INSTANTIATE_TEST_SUITE_P(Sizes, NoteSizeRule, testing::ValuesIn(kSizeCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(NoteSizeRule, NoNumberIsLeftAsItIs) {
  EXPECT_TRUE(std::isnan(NoteSizeInFile(std::nan("")).size));
  EXPECT_EQ(NoteSizeInFile(std::numeric_limits<double>::infinity()).size, std::numeric_limits<double>::infinity());
}

// The 2 000 sizes 0.01 to 20.00 as typed: the nearest real to each decimal.
std::vector<double> TypedHundredths() {
  std::vector<double> sizes;
  for (int k = 1; k <= 2000; ++k)
    sizes.push_back(std::stod(std::to_string(k / 100) + "." + (k % 100 < 10 ? "0" : "") + std::to_string(k % 100)));
  return sizes;
}

Drawing NotesOf(const std::vector<double>& sizes) {
  Drawing d;
  const ModelSettings s;
  NewDrawing(d, "/w/notes.jv1", s);
  for (std::size_t k = 0; k < sizes.size(); ++k)
    EXPECT_GE(AddTextElement(d, s, 1, double(k % 50), double(k / 50), 0, sizes[k], "N", "", 0), 0) << k;
  return d;
}

// The sizes of the notes that differ from `want`, as "want -> got".
std::vector<std::string> SizesChanged(const Drawing& d, const std::vector<double>& want) {
  std::vector<std::string> changed;
  std::size_t k = 0;
  for (const tgDrawBase& e : d.Elements) {
    if (e.Deleted || e.Type != kNote) continue;
    if (k >= want.size()) return {"more notes than saved"};
    if (e.R(3) != want[k]) changed.push_back(std::to_string(want[k]) + " -> " + std::to_string(e.R(3)));
    ++k;
  }
  if (k != want.size()) changed.push_back(std::to_string(want.size() - k) + " notes missing");
  return changed;
}

class NoteSizeRoundTrip : public testing::TestWithParam<HeadFormat> {};

// Saved, opened and saved again: every size as typed, and the same bytes.
TEST_P(NoteSizeRoundTrip, EveryHundredthUpToTwentyKeepsItsSizeAndTheFileItsBytes) {
  const std::vector<double> sizes = TypedHundredths();
  const Drawing typed = NotesOf(sizes);
  std::size_t raised = 0;
  const std::vector<uint8_t> first = DrawingFileBytes(typed, GetParam(), &raised);
  EXPECT_EQ(raised, 0u);
  Drawing opened;
  const FileResult r = ParseDrawingFile(first, GetParam(), "notes.jv1", {}, opened);
  ASSERT_TRUE(r.ok);
  EXPECT_TRUE(r.issues.empty());
  EXPECT_EQ(r.raisedNoteSizes, 0u);
  EXPECT_EQ(SizesChanged(opened, sizes), std::vector<std::string>{});
  EXPECT_TRUE(DrawingFileBytes(opened, GetParam()) == first);
}

INSTANTIATE_TEST_SUITE_P(Files, NoteSizeRoundTrip, testing::Values(HeadFormat::Native, HeadFormat::Qx7),
                         [](const auto& i) { return std::string(i.param == HeadFormat::Native ? "Native" : "Qx7"); });

// A size with more decimals is written as it reads back: the first save
// is already the fixed point.
TEST(NoteSizeFile, ASizeOfMoreDecimalsIsWrittenAsItReadsBack) {
  const Drawing typed = NotesOf({2.50999, 1.00099999, 7.123456789});
  const std::vector<uint8_t> first = DrawingFileBytes(typed, HeadFormat::Native);
  Drawing opened;
  ASSERT_TRUE(ParseDrawingFile(first, HeadFormat::Native, "n.jv1", {}, opened).ok);
  EXPECT_EQ(SizesChanged(opened, {2.5099, 1.0009, 7.1234}), std::vector<std::string>{});
  EXPECT_TRUE(DrawingFileBytes(opened, HeadFormat::Native) == first);
}

// The work file keeps the size as it is: copy and paste cut nothing.
TEST(NoteSizeFile, TheWorkFileKeepsEverySizeAsItIs) {
  std::vector<double> sizes = TypedHundredths();
  sizes.push_back(2.50999);
  sizes.push_back(0.00001);
  const Drawing typed = NotesOf(sizes);
  std::vector<ElementRecord> records;
  for (const tgDrawBase& e : typed.Elements) records.push_back(RecordOfElement(typed, e));
  const std::vector<uint8_t> bytes = WorkFileBytes(records);
  const WorkFile read = ParseWorkFile(bytes);
  ASSERT_TRUE(read.complete);
  ASSERT_EQ(read.records.size(), sizes.size());
  for (std::size_t k = 0; k < sizes.size(); ++k) {
    tgDrawBase e;
    e.Geometry = read.records[k].geometry;
    EXPECT_EQ(e.R(3), sizes[k]) << k;
  }
  EXPECT_TRUE(WorkFileBytes(read.records) == bytes);
}

// A file of an older save holds a size too small to keep: read at the
// smallest size and counted, so the window can say it.
TEST(NoteSizeFile, ASizeTooSmallInAFileIsReadAtTheSmallestAndCounted) {
  Bytes f = Bytes().raw("JORVAK V1").zero(1).le16(7).zero(1246);
  f.add(Head24(1000)).add(test::PagePayload("Page0")).add(Head24(1001)).add(test::LayerPayload("Layer0"));
  f.add(Head24(9999)).add(Head24(9999));
  for (double size : {0.00001, 2.5, -0.00002, 0.0})
    f.add(Head24(32, 0, 0, 0, 0, 1, 0, 0, 12)).raw("A").zero(1).reals({0, 0, 0, size, 0});
  Drawing d;
  const FileResult r = ParseDrawingFile(f.b, HeadFormat::Native, "old.jv1", {}, d);
  ASSERT_TRUE(r.ok);
  EXPECT_TRUE(r.issues.empty());
  EXPECT_EQ(r.raisedNoteSizes, 2u);
  EXPECT_EQ(SizesChanged(d, {0.0001, 2.5, -0.0001, 0.0}), std::vector<std::string>{});
}

// Saving a note too small for the file writes the smallest size and
// counts it; the drawing keeps its own size.
TEST(NoteSizeFile, ASaveOfASizeTooSmallWritesTheSmallestAndCountsIt) {
  test::TempFolder dir;
  Drawing d = NotesOf({0.00001, 3.5, 0.00005});
  const FileResult saved = SaveDrawingFile(d, dir / "small.jv1");
  ASSERT_TRUE(saved.ok);
  EXPECT_EQ(saved.raisedNoteSizes, 2u);
  EXPECT_EQ(SizesChanged(d, {0.00001, 3.5, 0.00005}), std::vector<std::string>{});
  Drawing opened;
  const FileResult read = LoadDrawingFile(opened, dir / "small.jv1", {});
  ASSERT_TRUE(read.ok);
  EXPECT_EQ(read.raisedNoteSizes, 0u);
  EXPECT_EQ(SizesChanged(opened, {0.0001, 3.5, 0.0001}), std::vector<std::string>{});
  const FileResult qx7 = SaveSiblingFile(d, dir / "small.qx7");
  ASSERT_TRUE(qx7.ok);
  EXPECT_EQ(qx7.raisedNoteSizes, 2u);
}

}  // namespace
}  // namespace jv
