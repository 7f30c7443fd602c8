// A note keeps its size through File ▸ Save and the QX7 export and back,
// however large: the files hold the size as a real, and reading them cut it
// to four decimals without passing it through a 32-bit count of steps. A
// size of four decimals keeps them through every save and open (2.51 came
// back as 2.5099, and one step less at every save), a drawing saved,
// opened and saved again is the same file, and a size too small for the
// file is said and kept at the smallest the file holds.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "core/files/drawing_file.h"
#include "core/model/drawing.h"
#include "core/model/element_constructors.h"
#include "core/model/model_settings.h"
#include "core/model/pages_layers.h"
#include "core/files/hand_bytes.h"
#include "probe_import_samples.h"
#include "probe_runner.h"
#include "temp_folder.h"

namespace note_size_round_trip {

using probe_import::Geom;
using probe_test::LinesStartingWith;
using probe_test::Probe;
using probe_test::ProbeOutput;
using probe_test::Shell;

// Sizes as typed; each comes back as it was saved.
constexpr double kSizes[] = {
    5.25,
    214748.3647,   // the largest a 32-bit count of steps held
    214748.5,      // just past it: came back as 214748.3647
    1234567.8912,
    1e9,
};

struct SaveRow {
  const char* name;
  const char* option;  // the probe's writer
  const char* file;
};

void PrintTo(const SaveRow& Row, std::ostream* Out) { *Out << Row.name; }

class NoteSizeRoundTrip : public testing::TestWithParam<SaveRow> {};

std::vector<double> NoteSizes(const ProbeOutput& r) {
  std::vector<double> sizes;
  for (const std::string& line : LinesStartingWith(r.out, "element "))
    if (line.find(" type=32 ") != std::string::npos) sizes.push_back(Geom(line)[3]);
  return sizes;
}

TEST_P(NoteSizeRoundTrip, KeepsTheSize) {
  TempFolder temp("jv_probe_note_size");
  jv::Drawing d;
  const jv::ModelSettings s;
  jv::NewDrawing(d, temp.File("notes.jv1"), s);
  for (size_t k = 0; k < std::size(kSizes); ++k)
    ASSERT_GE(jv::AddTextElement(d, s, 1, 0, 10.0 * double(k), 0, kSizes[k], "N" + std::to_string(k), "", 0), 0);
  ASSERT_TRUE(jv::SaveDrawingFile(d, temp.File("notes.jv1")).ok);
  const SaveRow& row = GetParam();
  const std::string saved = temp.File(row.file);
  const ProbeOutput opened = Probe("--open " + Shell(temp.File("notes.jv1")) + " --dump " + row.option + " " +
                                   Shell(saved));
  ASSERT_EQ(opened.status, 0) << opened.out.substr(0, 3000);
  const ProbeOutput reopened = Probe("--open " + Shell(saved) + " --dump --log");
  ASSERT_EQ(reopened.status, 0) << reopened.out.substr(0, 3000);
  EXPECT_TRUE(LinesStartingWith(reopened.out, "message ").empty()) << reopened.out.substr(0, 3000);
  const std::vector<double> expected(std::begin(kSizes), std::end(kSizes));
  for (const ProbeOutput* r : {&opened, &reopened}) {
    const std::vector<double> sizes = NoteSizes(*r);
    ASSERT_EQ(sizes.size(), expected.size()) << r->out.substr(0, 3000);
    // The dump's six decimals.
    for (size_t k = 0; k < sizes.size(); ++k) EXPECT_NEAR(sizes[k], expected[k], 5e-7) << k;
  }
}

const SaveRow kSaveRows[] = {SaveRow{"Native", "--save", "saved.jv1"}, SaveRow{"Qx7", "--qx7", "saved.QX7"}};

INSTANTIATE_TEST_SUITE_P(ProbeFiles, NoteSizeRoundTrip, testing::ValuesIn(kSaveRows),
                         [](const testing::TestParamInfo<SaveRow>& i) { return std::string(i.param.name); });

// The dump's text of a size: six decimals.
std::string SixDecimals(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.6f", v);
  return buf;
}

// The sizes of the dump as its text, to tell 2.5099 from 2.51.
std::vector<std::string> DumpedSizes(const ProbeOutput& r) {
  std::vector<std::string> sizes;
  for (const std::string& line : LinesStartingWith(r.out, "element ")) {
    if (line.find(" type=32 ") == std::string::npos) continue;
    const size_t geom = line.find(" geom=") + 6;
    size_t at = geom;
    for (int comma = 0; comma < 3; ++comma) at = line.find(',', at) + 1;
    sizes.push_back(line.substr(at, line.find_first_of(", ", at) - at));
  }
  return sizes;
}

class NoteSizeFixedPoint : public testing::TestWithParam<SaveRow> {};

// The 2 000 sizes 0.01 to 20.00, each a note: opened and saved by the
// program, opened and saved again: every size as typed and the second file
// the first one's bytes.
TEST_P(NoteSizeFixedPoint, EveryHundredthUpToTwentyKeepsItsSizeAndTheFileItsBytes) {
  TempFolder temp("jv_probe_note_fixed_point");
  jv::Drawing d;
  const jv::ModelSettings s;
  jv::NewDrawing(d, temp.File("typed.jv1"), s);
  std::vector<std::string> typed;
  for (int k = 1; k <= 2000; ++k) {
    const double size = std::stod(std::to_string(k / 100) + "." + (k % 100 < 10 ? "0" : "") + std::to_string(k % 100));
    ASSERT_GE(jv::AddTextElement(d, s, 1, k % 50, k / 50, 0, size, "N", "", 0), 0);
    typed.push_back(SixDecimals(size));
  }
  ASSERT_TRUE(jv::SaveDrawingFile(d, temp.File("typed.jv1")).ok);
  const SaveRow& row = GetParam();
  const std::string first = temp.File(std::string("first.") + row.file), second = temp.File(std::string("second.") + row.file);
  const ProbeOutput saved = Probe("--open " + Shell(temp.File("typed.jv1")) + " --log " + row.option + " " + Shell(first));
  ASSERT_EQ(saved.status, 0) << saved.out.substr(0, 3000);
  const ProbeOutput again = Probe("--open " + Shell(first) + " --dump --log " + row.option + " " + Shell(second));
  ASSERT_EQ(again.status, 0) << again.out.substr(0, 3000);
  for (const ProbeOutput* r : {&saved, &again}) EXPECT_EQ(LinesStartingWith(r->out, "message "), std::vector<std::string>{});
  const std::vector<std::string> sizes = DumpedSizes(again);
  ASSERT_EQ(sizes.size(), typed.size());
  std::vector<std::string> changed;
  for (size_t k = 0; k < sizes.size(); ++k)
    if (sizes[k] != typed[k]) changed.push_back(typed[k] + " -> " + sizes[k]);
  EXPECT_EQ(changed, std::vector<std::string>{});
  EXPECT_TRUE(temp.Read(std::string("first.") + row.file) == temp.Read(std::string("second.") + row.file));
}

INSTANTIATE_TEST_SUITE_P(ProbeFiles, NoteSizeFixedPoint, testing::ValuesIn(kSaveRows),
                         [](const testing::TestParamInfo<SaveRow>& i) { return std::string(i.param.name); });

std::string SmallNotesSaved(const std::string& file, int count) {
  return "message caption=\"" + probe_test::JapaneseText(0x0300) + "\" text=\"" + file + "\n" +
         probe_test::JapaneseText(0x0341) + std::to_string(count) + "\" -> ok";
}

// A DXF text far smaller than a drawing file keeps: the save says so and
// writes the smallest size, which opens as a note that shows.
TEST_P(NoteSizeFixedPoint, ASizeTooSmallForTheFileIsSaidAndSavedAtTheSmallest) {
  TempFolder temp("jv_probe_note_too_small");
  temp.Write("small.dxf",
             "0\nSECTION\n2\nENTITIES\n0\nTEXT\n8\n0\n10\n0\n20\n0\n40\n0.00001\n1\nABC\n"
             "0\nTEXT\n8\n0\n10\n0\n20\n10\n40\n2.5\n1\nDEF\n0\nENDSEC\n0\nEOF\n");
  const SaveRow& row = GetParam();
  const std::string saved = temp.File(row.file);
  const ProbeOutput out =
      Probe("--open " + Shell(temp.File("small.dxf")) + " --dump --log " + row.option + " " + Shell(saved));
  ASSERT_EQ(out.status, 0) << out.out.substr(0, 3000);
  EXPECT_EQ(LinesStartingWith(out.out, "message ").size(), 1u) << out.out.substr(0, 3000);
  EXPECT_NE(out.out.find(SmallNotesSaved(saved, 1)), std::string::npos) << out.out.substr(0, 3000);
  const std::vector<double> before = NoteSizes(out);
  ASSERT_EQ(before.size(), 2u);
  EXPECT_LT(before[0], 0.0001);
  const ProbeOutput reopened = Probe("--open " + Shell(saved) + " --dump --log");
  ASSERT_EQ(reopened.status, 0) << reopened.out.substr(0, 3000);
  EXPECT_TRUE(LinesStartingWith(reopened.out, "message ").empty()) << reopened.out.substr(0, 3000);
  const std::vector<double> after = NoteSizes(reopened);
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[0], 0.0001);
  EXPECT_NEAR(after[1], before[1], 1e-4);
}

// A drawing file of an older save holding sizes below the smallest: opened
// with them at the smallest, and said.
TEST_P(NoteSizeFixedPoint, AFileHoldingSizesTooSmallOpensThemAtTheSmallestAndSaysSo) {
  TempFolder temp("jv_probe_note_old_small");
  const SaveRow& row = GetParam();
  const bool native = std::string(row.name) == "Native";
  const auto head = [native](int type, int t1) {
    return native ? jv::test::Head24(type, 0, 0, 0, 0, t1, 0, 0, 12) : jv::test::Head20(type, 0, 0, 0, 0, t1, 0, 0, 12);
  };
  jv::test::Bytes f = jv::test::Bytes().raw(native ? "JORVAK V1" : "HVDRAW V7").zero(1).le16(7).zero(1246);
  f.add(head(1000, 0)).add(jv::test::PagePayload("Page0")).add(head(1001, 0)).add(jv::test::LayerPayload("Layer0"));
  f.add(head(9999, 0)).add(head(9999, 0));
  for (double size : {0.00001, 2.5, 0.00002})
    f.add(head(32, 1)).raw("A").zero(1).reals({0, 0, 0, size, 0});
  const std::string old = temp.File(std::string("old.") + row.file);
  jv::test::WriteBytes(old, f.b);
  const ProbeOutput out = Probe("--open " + Shell(old) + " --dump --log");
  ASSERT_EQ(out.status, 0) << out.out.substr(0, 3000);
  EXPECT_EQ(LinesStartingWith(out.out, "message ").size(), 1u) << out.out.substr(0, 3000);
  EXPECT_NE(out.out.find("message caption=\"" + probe_test::JapaneseText(0x0300) + "\" text=\"" + old + "\n" +
                         probe_test::JapaneseText(0x0342) + "2\" -> ok"),
            std::string::npos)
      << out.out.substr(0, 3000);
  EXPECT_EQ(NoteSizes(out), (std::vector<double>{0.0001, 2.5, 0.0001}));
}

}  // namespace note_size_round_trip
