// One drawing in DWG and in DXF, each loaded as the import loads it and
// walked into a drawing: the DXF picture gives the DWG's elements, less
// what only one of the two readers reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <numbers>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/model/draw_base.h"
#include "core/model/pages_layers.h"
#include "import/dwg/drawing/entity_walk.h"
#include "import/dwg/readers/dxf_image.h"
#include "import/dwg/readers/picture_formats.h"
#include "platform/ui/recording_ui_services.h"
#include "tests/import/dwg/drawing/element_rows.h"
#include "required_inputs.h"

namespace jv::dwg {
namespace {

namespace fs = std::filesystem;

// The drawing's elements as rows, in no order.
std::multiset<std::string> WalkedNames(const fs::path& file) {
  std::unique_ptr<TcdDXFImage> picture = LoadPicture(file.string(), [](TcdDXFImage& p) {
    p.Converter->ImportMode = TcdImportMode::imImport;
    p.Converter->ExpandInserts = 1;
  });
  jv::Drawing d;
  jv::NewDrawing(d, "walk.jv1", {});
  ImportTarget target{d, {}, nullptr};
  WalkIntoDrawing(*picture->Converter, target);
  const std::vector<std::string> rows = test::ElementRows(d);
  return {rows.begin(), rows.end()};
}

std::map<std::string, int> Kinds(const std::multiset<std::string>& rows) {
  std::map<std::string, int> kinds;
  for (const std::string& row : rows) ++kinds[row.substr(0, row.find(' '))];
  return kinds;
}

// Differences, each with its reason:
// - the two ACAD_TABLE entities: the DXF reader reads them, the DWG object
//   readers have none for them; their cells give 33 lines, 3 circles (a
//   block in a cell) and 26 texts from the DXF only (their notes wrapped
//   at the cells' widths as the notes are drawn);
// - the leader: the DXF lists the hook line's end as a vertex, the DWG does
//   not store it, so two DXF lines are one DWG line
//   (729.268117, 48.538786)-(740.39875, 14.071812);
// - AC1018 only: its DWG keeps the ACIS bodies binary; their numbers come
//   in whole (six digits put 20 more edges of the 3-D solids and the
//   region a little off the DXF's), but five edges of one body run the
//   other way than the DXF's. (Its leader drew
//   an arrow 1 long, three lines more on each side, while its header was
//   read only up to $LTSCALE.)
TEST(CrossReader, DxfPictureGivesTheDwgsElements) {
  const char* data = std::getenv("JORVAK_TESTDATA");
  JV_REQUIRE_INPUT(data && fs::is_directory(fs::path(data) / "dwg/acadsharp"), "shared test data");
  RecordingUiServices ui;
  ScopedUi scope{ui};
  using KindCount = std::map<std::string, int>;
  const struct {
    const char* base;
    KindCount onlyDwg, onlyDxf;
  } rows[] = {
      {"sample_AC1015", {{"line", 1}}, {{"circle", 3}, {"line", 35}, {"text", 26}}},
      {"sample_AC1018", {{"line", 6}}, {{"circle", 3}, {"line", 40}, {"text", 26}}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.base);
    const fs::path folder = fs::path(data) / "dwg/acadsharp";
    const auto dwg = WalkedNames(folder / (std::string(row.base) + ".dwg"));
    const auto dxf = WalkedNames(folder / (std::string(row.base) + "_ascii.dxf"));
    std::multiset<std::string> onlyDwg, onlyDxf;
    std::set_difference(dwg.begin(), dwg.end(), dxf.begin(), dxf.end(), std::inserter(onlyDwg, onlyDwg.end()));
    std::set_difference(dxf.begin(), dxf.end(), dwg.begin(), dwg.end(), std::inserter(onlyDxf, onlyDxf.end()));
    std::ostringstream list;
    for (const auto& s : onlyDwg) list << "dwg: " << s << "\n";
    for (const auto& s : onlyDxf) list << "dxf: " << s << "\n";
    EXPECT_EQ(Kinds(onlyDwg), row.onlyDwg) << list.str();
    EXPECT_EQ(Kinds(onlyDxf), row.onlyDxf) << list.str();
    EXPECT_EQ(onlyDwg.count("line 729.268117 48.538786 740.398750 14.071812"), 1u);
    EXPECT_GT(dwg.size(), 500u);
  }
}

}  // namespace
}  // namespace jv::dwg
