// An import walks the model's entities as the DXF reader reads them and
// frees each: the drawing it gives holds the elements the walk of the
// whole read model gives, with the same left-out kinds and the same cut at
// the bound on block copies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/model/pages_layers.h"
#include "import/dwg/drawing/entity_walk.h"
#include "import/dwg/model/converter.h"
#include "import/dwg/readers/dxf_image.h"
#include "import/dwg/readers/picture_formats.h"
#include "platform/ui/recording_ui_services.h"
#include "tests/import/dwg/drawing/element_rows.h"

namespace jv::dwg {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  bool read = false;
  std::vector<std::string> rows;
  std::map<std::string, int> leftOut;
  bool copiesCut = false;
};

constexpr int64_t kSmallCopyBound = 25;  // the generated drawings reach it

// The import's way: the walk is made before the read and takes the model's
// entities as they come. Or, `streamed` false, the walk of what was read.
Outcome Import(const fs::path& file, bool streamed) {
  Outcome out;
  jv::Drawing d;
  jv::NewDrawing(d, "walk.jv1", {});
  ImportTarget target{d, {}, nullptr};
  std::unique_ptr<ImportWalk> walk;
  std::unique_ptr<TcdDXFImage> picture;
  try {
    picture = LoadPicture(file.string(), [&](TcdDXFImage& p) {
      if (file.filename() == "many_inserts.dxf") p.Converter->BlockCopies = jv::CopyBudget({kSmallCopyBound, 1 << 20});
      if (streamed) {
        walk = std::make_unique<ImportWalk>(*p.Converter, target);
      } else {
        p.Converter->ImportMode = TcdImportMode::imImport;
        p.Converter->ExpandInserts = 1;
      }
    });
  } catch (const std::exception&) {
    return out;
  }
  if (streamed) {
    walk->Finish();
  } else {
    WalkIntoDrawing(*picture->Converter, target);
  }
  out.read = true;
  out.rows = test::ElementRows(d);
  out.leftOut = target.leftOut;
  out.copiesCut = picture->Converter->BlockCopies.Cut();
  return out;
}

// Drawings made here for what the samples do not hold.
const char* const kBlocksAfterEntities =
    "0\nSECTION\n2\nENTITIES\n"
    "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n0\n"
    "0\nINSERT\n8\n0\n2\nLATE\n10\n5\n20\n5\n"
    "0\nLINE\n8\n0\n10\n0\n20\n2\n11\n1\n21\n2\n"
    "0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n"
    "0\nBLOCK\n8\n0\n2\nLATE\n70\n0\n10\n0\n20\n0\n"
    "0\nCIRCLE\n8\n0\n10\n0\n20\n0\n40\n1\n0\nENDBLK\n"
    "0\nENDSEC\n0\nEOF\n";

const char* const kPaperOnly =
    "0\nSECTION\n2\nENTITIES\n"
    "0\nLINE\n8\n0\n67\n1\n10\n0\n20\n0\n11\n3\n21\n4\n"
    "0\nCIRCLE\n8\n0\n67\n1\n10\n1\n20\n1\n40\n2\n"
    "0\nENDSEC\n0\nEOF\n";

// Ten inserts of a block of four lines: 40 copies, past the bound of 25
// only when counted over all of them.
std::string ManyInserts() {
  std::string s =
      "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nFOUR\n70\n0\n10\n0\n20\n0\n";
  for (int k = 0; k < 4; ++k)
    s += "0\nLINE\n8\n0\n10\n" + std::to_string(k) + "\n20\n0\n11\n" + std::to_string(k) + "\n21\n1\n";
  s += "0\nENDBLK\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
  for (int k = 0; k < 10; ++k) s += "0\nINSERT\n8\n0\n2\nFOUR\n10\n" + std::to_string(10 * k) + "\n20\n0\n";
  return s + "0\nENDSEC\n0\nEOF\n";
}

const fs::path& MadeDrawings() {
  static const fs::path made = [] {
    const fs::path folder = fs::temp_directory_path() / ("jv-streamed-walk-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::ofstream(folder / "blocks_after_entities.dxf", std::ios::binary) << kBlocksAfterEntities;
    std::ofstream(folder / "paper_only.dxf", std::ios::binary) << kPaperOnly;
    std::ofstream(folder / "many_inserts.dxf", std::ios::binary) << ManyInserts();
    return folder;
  }();
  return made;
}

std::vector<fs::path> Drawings() {
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(MadeDrawings())) files.push_back(e.path());
  if (const char* data = std::getenv("JORVAK_TESTDATA"); data && fs::is_directory(data))
    for (const auto& e : fs::recursive_directory_iterator(data)) {
      std::string ext = e.path().extension().string();
      std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
      if (e.is_regular_file() && ext == ".dxf") files.push_back(e.path());
    }
  std::sort(files.begin(), files.end());
  return files;
}

TEST(StreamedWalk, GivesWhatTheWalkOfTheReadModelGives) {
  RecordingUiServices ui;
  ScopedUi scope{ui};
  int compared = 0;
  for (const fs::path& file : Drawings()) {
    SCOPED_TRACE(file.string());
    const Outcome whole = Import(file, false);
    const Outcome streamed = Import(file, true);
    ASSERT_EQ(streamed.read, whole.read);
    if (!whole.read) continue;
    ++compared;
    // The same elements; their order is the file's, where the read model
    // is put in drawing order or in depth order before its walk.
    std::multiset<std::string> a(streamed.rows.begin(), streamed.rows.end()), b(whole.rows.begin(), whole.rows.end());
    EXPECT_EQ(a, b);
    EXPECT_EQ(streamed.leftOut, whole.leftOut);
    EXPECT_EQ(streamed.copiesCut, whole.copiesCut);
  }
  EXPECT_GE(compared, 3);
}

// The generated drawings give what they hold, on the streamed road.
TEST(StreamedWalk, KeptEntitiesAndTheBoundStillWork) {
  RecordingUiServices ui;
  ScopedUi scope{ui};
  const fs::path& folder = MadeDrawings();
  const struct {
    const char* file;
    size_t elements;
    bool cut;
  } rows[] = {
      {"blocks_after_entities.dxf", 3, false},  // the insert waits for its block
      {"paper_only.dxf", 2, false},            // the paper sheet, when the model gives nothing
      {"many_inserts.dxf", 25, true},           // 25 copies, then the bound
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.file);
    const Outcome streamed = Import(folder / row.file, true);
    ASSERT_TRUE(streamed.read);
    EXPECT_EQ(streamed.rows.size(), row.elements);
    EXPECT_EQ(streamed.copiesCut, row.cut);
  }
}

}  // namespace
}  // namespace jv::dwg
