// The plain entities of a DXF are walked on a second thread while the file
// is read on; the others on the reading thread. The drawing takes every
// element in the file's order on the page layer of its entity, also past
// the bound of the hand-over queue, and a read that is cut, that fails or
// whose walk fails keeps what came before, as a walk on one thread would.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/model/draw_base.h"
#include "core/model/pages_layers.h"
#include "import/dwg/drawing/engine_import.h"
#include "import/dwg/drawing/entity_walk.h"
#include "import/dwg/fonts/font_streams.h"
#include "import/dwg/fonts/graphic_copies.h"
#include "import/dwg/model/converter.h"
#include "import/dwg/readers/dxf_image.h"
#include "import/dwg/readers/picture_formats.h"
#include "platform/ui/recording_ui_services.h"
#include "tests/temp_folder.h"

namespace jv::dwg {
namespace {

// Entities more than the queue holds at once (64 × 16), so that the
// reading thread waits for room as well.
constexpr int kHandedEntities = 3000;

// Entity k lies at x = k (to k + 0.5) on layer L(k % 5). The kinds take
// turns: those walked on the second thread, and an insert and a
// polyline, which the reading thread walks; every 11th arc is damage.
struct HandedKind {
  const char* name;
  int elements;  // what one entity of the kind gives
};
const HandedKind kHandedKinds[] = {{"LINE", 1}, {"CIRCLE", 1},  {"LWPOLYLINE", 1}, {"TEXT", 1},
                                   {"INSERT", 1}, {"POINT", 1}, {"SOLID", 3},      {"ARC", 1}};

std::string HandedEntity(int k) {
  const std::string x = std::to_string(k), half = std::to_string(k + 0.5);
  const std::string head = "0\n" + std::string(kHandedKinds[k % 8].name) + "\n8\nL" + std::to_string(k % 5) + "\n";
  switch (k % 8) {
    case 0: return head + "10\n" + x + "\n20\n0\n11\n" + x + "\n21\n1\n";
    case 1: return head + "10\n" + x + "\n20\n0\n40\n0.25\n";
    case 2: return head + "90\n2\n10\n" + x + "\n20\n0\n10\n" + x + "\n20\n1\n";
    case 3: return head + "10\n" + x + "\n20\n0\n40\n0.1\n1\nT" + x + "\n";
    case 4: return head + "2\nB\n10\n" + x + "\n20\n0\n";
    case 5: return head + "10\n" + x + "\n20\n0\n";
    case 6: return head + "10\n" + x + "\n20\n0\n11\n" + half + "\n21\n0\n12\n" + x + "\n22\n0.5\n13\n" + x +
                   "\n23\n0.5\n";
    default: {
      const std::string start = k % 11 == 7 ? "1e308" : "0";
      return head + "10\n" + x + "\n20\n0\n40\n0.25\n50\n" + start + "\n51\n90\n";
    }
  }
}

bool Damaged(int k) { return k % 8 == 7 && k % 11 == 7; }

std::string HandedDxf(int count, const std::string& after) {
  std::string s = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nB\n70\n0\n10\n0\n20\n0\n"
                  "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n0\n21\n1\n0\nENDBLK\n0\nENDSEC\n"
                  "0\nSECTION\n2\nENTITIES\n";
  for (int k = 0; k < count; ++k) s += HandedEntity(k);
  return s + after;
}

const std::string kEnd = "0\nENDSEC\n0\nEOF\n";

// What the entities before `count` give: per element the entity's x and
// its layer's name.
std::vector<std::pair<int, std::string>> HandedExpected(int count) {
  std::vector<std::pair<int, std::string>> out;
  for (int k = 0; k < count; ++k)
    if (!Damaged(k))
      for (int n = 0; n < kHandedKinds[k % 8].elements; ++n) out.emplace_back(k, "L" + std::to_string(k % 5));
  return out;
}

std::vector<std::pair<int, std::string>> HandedGiven(const jv::Drawing& d) {
  std::vector<std::pair<int, std::string>> out;
  for (const jv::tgDrawBase& e : d.Elements)
    out.emplace_back(static_cast<int>(std::floor(e.R(0) + 1e-6)),
                     d.Pages[e.Page].Layers[static_cast<size_t>(e.Layer)].LayerName);
  return out;
}

struct HandedRow {
  const char* name;
  std::string text;
  int walked;  // the entities the drawing holds
  EngineImport::End end;
  bool cutShort;
  // The read fails once the file has been read, where it reports that it
  // ends: no group of a file fails the read.
  bool failAtTheEnd = false;
  const char* cutKind = nullptr;  // the kind of the entity the end cut, named
};

constexpr const char* kFailedAtTheEnd = "failed at the end of the read";

class HandedWalkRoad : public testing::TestWithParam<HandedRow> {};

TEST_P(HandedWalkRoad, ElementsComeInTheFilesOrderOnTheirLayers) {
  const HandedRow& row = GetParam();
  RecordingUiServices ui;
  ScopedUi scope{ui};
  TempFolder folder("jv_handed_walk");
  folder.Write("a.dxf", row.text);
  jv::Drawing d;
  jv::NewDrawing(d, "a.jv1", {});
  TProgressEvent watch;
  if (row.failAtTheEnd)
    watch = [](TGraphic&, TProgressStage stage, uint8_t, bool, const TRect&, const std::string&) {
      if (stage == TProgressStage::psEnding) throw std::runtime_error(kFailedAtTheEnd);
    };
  const EngineImport read = ImportThroughEngine(folder.File("a.dxf"), d, {}, true, watch);
  ASSERT_EQ(read.end, row.end) << read.failure;
  if (row.end == EngineImport::End::Read) {
    EXPECT_EQ(read.cutShort, row.cutShort);
    const int damaged = row.walked > 7 ? (row.walked - 1 - 7) / 88 + 1 : 0;  // k = 7 (mod 88)
    std::map<std::string, int> leftOut{{"ARC", damaged}};
    if (row.cutKind) ++leftOut[row.cutKind];
    EXPECT_EQ(read.leftOut, leftOut);
  } else {
    EXPECT_EQ(read.failure, kFailedAtTheEnd);
  }
  EXPECT_EQ(HandedGiven(d), HandedExpected(row.walked));
}

const HandedRow kHandedRows[] = {
    {"whole", HandedDxf(kHandedEntities, kEnd), kHandedEntities, EngineImport::End::Read, false},
    // The last entity, which no group ends, is not read: a TEXT, which
    // groups after the cut could have moved, is named.
    {"cut_short", HandedDxf(1500, ""), 1499, EngineImport::End::Read, true, false, "TEXT"},
    {"failing_read", HandedDxf(2000, kEnd), 2000, EngineImport::End::Failed, false, true},
};
INSTANTIATE_TEST_SUITE_P(Files, HandedWalkRoad, testing::ValuesIn(kHandedRows),
                         [](const auto& i) { return std::string(i.param.name); });

// The walk itself fails on one entity's layer, on either thread: the read
// ends with that failure, and the drawing holds what came before it only.
TEST(HandedWalkFailure, EndsTheReadAndKeepsWhatCameBefore) {
  RecordingUiServices ui;
  ScopedUi scope{ui};
  TempFolder folder("jv_handed_walk_failure");
  for (const int failing : {1500, 1504}) {  // an insert, then a line
    SCOPED_TRACE(failing);
    std::string text = HandedDxf(kHandedEntities, kEnd);
    const std::string bad = HandedEntity(failing);
    std::string marked = bad;
    marked.replace(marked.find("\n8\nL") + 3, 2, "BAD");
    text.replace(text.find(bad), bad.size(), marked);
    folder.Write("a.dxf", text);
    jv::Drawing d;
    jv::NewDrawing(d, "a.jv1", {});
    d.Pages[0].Layers.clear();
    std::unordered_map<std::string, int> index;
    ImportTarget target{d, {}, [&](const std::string& name) {
                          if (name == "BAD") throw std::runtime_error("walk failed");
                          return jv::SelectImportLayer(d, &index, name);
                        }};
    std::unique_ptr<ImportWalk> walk;
    EXPECT_ANY_THROW(LoadPicture(folder.File("a.dxf"),
                                 [&](TcdDXFImage& p) { walk = std::make_unique<ImportWalk>(*p.Converter, target); }));
    walk.reset();
    EXPECT_EQ(HandedGiven(d), HandedExpected(failing));
  }
}

}  // namespace
}  // namespace jv::dwg
