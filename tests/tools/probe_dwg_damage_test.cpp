// Damaged, unreadable and hostile drawings through the CAD engine's import
// road (a file opened by its extension, and the Convert menu's DWG-read
// item, which also reads DXF): each says what happened, with the file's
// name, and one that gives no element leaves the open drawing, its caption
// and the file history as they were.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/files/drawing_file.h"
#include "core/model/element_constructors.h"
#include "core/model/pages_layers.h"
#include "platform/text/cp932.h"
#include "platform/text/language_texts.h"
#include "probe_import_samples.h"
#include "probe_runner.h"
#include "temp_folder.h"

namespace {

using probe_test::LinesStartingWith;
using probe_test::Probe;
using probe_test::ProbeOutput;
using probe_test::Shell;
using namespace probe_import;

constexpr int kTooManyCopies = 0x030C;
constexpr int kDamagedNothing = 0x0316;
constexpr int kNothingToImport = 0x0317;
constexpr int kDamagedPart = 0x0318;

// A text of the language file the probe starts with, in UTF-8 as the log
// shows it.
std::string Text(int id) {
  jv::LanguageTexts texts;
  EXPECT_TRUE(texts.LoadFile(std::string(JORVAK_SOURCE_DIR) + "/Lang/Japanese.txt"));
  return jv::Utf8FromCp932(texts.TextById(id));
}

std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

enum class Road { Open, DwgReadItem };

// The probe with a saved one-line drawing open first, then the file read
// by the road.
class OpenDrawing {
 public:
  explicit OpenDrawing(const TempFolder& temp) : part_(temp.File("part.jv1")) {
    jorvak::Drawing d;
    jorvak::NewDrawing(d, part_, {});
    jorvak::AddLineElement(d, 1, 0, 1, 0, 0, 10, 10);
    EXPECT_TRUE(jorvak::SaveDrawingFile(d, part_).ok);
    alone_ = Probe("--open " + Shell(part_) + " --dump");
  }

  ProbeOutput Read(const std::string& file, Road road, const std::string& options = "--dump --log") const {
    if (road == Road::Open) return Probe("--open " + Shell(part_) + " --open " + Shell(file) + " " + options);
    return probe_test::ProbeScript("file " + file + "\naction DWGReadItem\n",
                                   "--open " + Shell(part_) + " " + options);
  }

  // Exactly one message: the file's name, a line break, the text.
  static void ExpectOneMessage(const ProbeOutput& r, const std::string& file, int textId) {
    const auto messages = LinesStartingWith(r.out, "message ");
    ASSERT_EQ(messages.size(), 1u) << r.out.substr(0, 3000);
    EXPECT_NE(messages[0].find("text=\"" + file), std::string::npos) << messages[0];
    EXPECT_NE(r.out.find(file + "\n" + Text(textId)), std::string::npos) << r.out.substr(0, 3000);
  }

  // The drawing, its pages and layers, the caption and the history as
  // they were before the read.
  void ExpectKept(const ProbeOutput& r) const {
    for (const char* kind : {"element ", "layer ", "page ", "window "})
      EXPECT_EQ(LinesStartingWith(r.out, kind), LinesStartingWith(alone_.out, kind)) << kind;
  }

 private:
  std::string part_;
  ProbeOutput alone_;
};

// Copies of real drawings cut with `head -c`: how many bytes are kept,
// and what the import gives of them.
struct CutRow {
  const char* name;
  const char* sample;  // under dwg/
  int percent;         // of the file kept; 0: two thirds
  size_t elements;     // imported; 0: the open drawing stays
  Road road;
};

class CutDrawing : public testing::TestWithParam<CutRow> {};

TEST_P(CutDrawing, SaysSoAndKeepsTheOpenDrawingWhenNothingIsLeft) {
  const fs::path data = Samples();
  if (data.empty()) GTEST_SKIP() << "shared test data absent";
  const CutRow& row = GetParam();
  TempFolder temp("jv_probe_dwg_cut");
  const std::string whole = Bytes(data / "dwg" / row.sample);
  const size_t keep = row.percent ? whole.size() * row.percent / 100 : whole.size() * 2 / 3;
  temp.Write("cut.dwg", whole.substr(0, keep));
  const OpenDrawing open(temp);
  const ProbeOutput r = open.Read(temp.File("cut.dwg"), row.road);
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  OpenDrawing::ExpectOneMessage(r, temp.File("cut.dwg"), row.elements ? kDamagedPart : kDamagedNothing);
  if (row.elements == 0) {
    open.ExpectKept(r);
    return;
  }
  EXPECT_EQ(LinesStartingWith(r.out, "element ").size(), row.elements);
  const auto window = LinesStartingWith(r.out, "window ");
  ASSERT_EQ(window.size(), 1u);
  EXPECT_NE(window[0].find("cut.jv1"), std::string::npos) << window[0];
}

INSTANTIATE_TEST_SUITE_P(
    ProbeDwgDamage, CutDrawing,
    testing::Values(CutRow{"R14Half", "acadsharp/sample_AC1014.dwg", 50, 0, Road::Open},
                    CutRow{"R14NineTenths", "acadsharp/sample_AC1014.dwg", 90, 0, Road::Open},
                    CutRow{"R14AlmostWhole", "acadsharp/sample_AC1014.dwg", 99, 0, Road::DwgReadItem},
                    CutRow{"R2000Half", "acadsharp/sample_AC1015.dwg", 50, 0, Road::Open},
                    CutRow{"R2004Quarter", "acadsharp/sample_AC1018.dwg", 25, 0, Road::Open},
                    CutRow{"R2004Half", "acadsharp/sample_AC1018.dwg", 50, 0, Road::DwgReadItem},
                    CutRow{"R2004ThreeQuarters", "acadsharp/sample_AC1018.dwg", 75, 0, Road::Open},
                    CutRow{"R2004AlmostWhole", "acadsharp/sample_AC1018.dwg", 99, 0, Road::Open},
                    CutRow{"R11TwoThirds", "libredwg/r11/entities-2d.dwg", 0, 11, Road::Open}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace
