// A note keeps its size through File ▸ Save and the QX7 export and back,
// however large: the files hold the size as a real, and reading them cut it
// to four decimals without passing it through a 32-bit count of steps.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/files/drawing_file.h"
#include "core/model/drawing.h"
#include "core/model/element_constructors.h"
#include "core/model/model_settings.h"
#include "core/model/pages_layers.h"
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

INSTANTIATE_TEST_SUITE_P(ProbeFiles, NoteSizeRoundTrip,
                         testing::Values(SaveRow{"Native", "--save", "saved.jv1"},
                                         SaveRow{"Qx7", "--qx7", "saved.QX7"}),
                         [](const testing::TestParamInfo<SaveRow>& i) { return std::string(i.param.name); });

}  // namespace note_size_round_trip
