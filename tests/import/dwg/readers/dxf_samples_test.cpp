#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "import/dwg/model/drawn_entities.h"
#include "import/dwg/readers/dxf_reader.h"
#include "tests/import/dwg/fontconfig_teardown.h"
#include "tests/import/dwg/readers/seed_files.h"
#include "tests/import/dwg/readers/walk_count.h"
#include "required_inputs.h"

namespace jv::dwg {
namespace {

namespace fs = std::filesystem;

fs::path DataRoot() { return TestFolder("JORVAK_TESTDATA", JORVAK_TESTDATA_FALLBACK); }

std::vector<fs::path> DxfSamples() {
  std::vector<fs::path> out;
  std::error_code ec;
  for (const char* folder : {"dxf/ezdxf", "dwg/acadsharp", "dwg/libredwg"}) {
    const fs::path dir = DataRoot() / folder;
    if (!fs::is_directory(dir, ec)) continue;
    for (const auto& e : fs::recursive_directory_iterator(dir, ec)) {
      std::string ext = e.path().extension().string();
      std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
      if (ext == ".dxf") out.push_back(e.path());
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

struct Released {
  void operator()(TcdDXFConverter* c) const { c->Release(); }
};
using Drawing = std::unique_ptr<TcdDXFConverter, Released>;

// Binary files read as text too: whatever they hold, the load ends.
TEST(DxfSamples, EverySampleLoadsAndWalks) {
  const auto samples = DxfSamples();
  JV_REQUIRE_INPUT(!samples.empty(), "DXF samples under $JORVAK_TESTDATA");
  EXPECT_GE(samples.size(), 40u);
  for (const auto& path : samples) {
    SCOPED_TRACE(path.string());
    try {
      Drawing conv(LoadDXFDrawingFile(path.string()));
      ASSERT_TRUE(conv);
      WalkCount(*conv);
    } catch (const EdxfError& e) {
      SUCCEED() << e.what();
    }
  }
}

// Every whole text sample is read to its end, also one whose BLOCK_RECORD
// entries follow another table's ENDTAB without a TABLE of their own
// (recover02: its model's entities are ezdxf's, 59 TEXT, 35 LINE and 1
// LWPOLYLINE, beside the 2 viewports of its sheets).
// The one without EOF (recover01) says it was cut short, as does the R1.4
// interchange text, which is no DXF at all. Binary files are not read, and
// say nothing.
TEST(DxfSamples, OnlyBrokenSamplesAreReadShort) {
  const auto samples = DxfSamples();
  JV_REQUIRE_INPUT(!samples.empty(), "DXF samples under $JORVAK_TESTDATA");
  for (const auto& path : samples) {
    SCOPED_TRACE(path.string());
    const std::string name = path.filename().string();
    Drawing conv(new TcdDXFConverter());
    std::ifstream in(path, std::ios::binary);
    const bool broken = name == "recover01.dxf" || path.parent_path().filename() == "r1.4";
    EXPECT_EQ(ReadDXFStream(*conv, in), broken);
    if (name == "recover02.dxf") {
      std::map<std::string, int> kinds;
      for (int i = 0; i < conv->GetCount(csEntities); ++i) ++kinds[conv->GetEntity(i)->ClassName()];
      EXPECT_EQ(kinds, (std::map<std::string, int>{{"TcdDXFText", 59}, {"TcdDXFLine", 35}, {"TcdDXFPolyline", 1}, {"TcdDXFViewport", 2}}));
    }
  }
}

TEST(DxfSamples, AcadsharpDrawingHasTheKindsItHolds) {
  const fs::path path = DataRoot() / "dwg/acadsharp/sample_AC1015_ascii.dxf";
  JV_REQUIRE_INPUT(fs::exists(path), "sample " + std::filesystem::path(path).string());
  Drawing conv(LoadDXFDrawingFile(path.string()));
  ASSERT_TRUE(conv);
  std::map<std::string, int> kinds;
  for (int i = 0; i < conv->GetCount(csEntities); ++i) ++kinds[conv->GetEntity(i)->ClassName()];
  // The counts of an independent reader, without the kinds this engine
  // does not keep (multi-leaders, multi-lines, tolerances, meshes,
  // underlays, rays, construction lines, shapes, wipeouts).
  const std::map<std::string, int> expected = {
      {"TcdDXFLine", 26},       {"TcdDXFText", 29},     {"TcdDXFPolyline", 23}, {"TcdDXFDimension", 11},
      {"TcdDXFCircle", 8},      {"TcdCADHatch", 8},     {"TcdDXFInsert", 6},    {"TcdDXFPoint", 6},
      {"TcdDXFMText", 5},       {"TcdDXF3dSolid", 2},   {"TcdDXFAcadTable", 2}, {"TcdDXFSpline", 2},
      {"TcdDXF3dFace", 1},      {"TcdDXFArc", 1},       {"TcdDXFEllipse", 1},   {"TcdDXFImageEnt", 1},
      {"TcdDXFLeader", 1},      {"TcdDXFRegion", 1},    {"TcdDXFSolid", 1},     {"TcdDXFViewport", 2}};
  // Solid fills arrive as curve polygons.
  const int polygons = kinds.count("TcdCADCurvePolygon") ? kinds["TcdCADCurvePolygon"] : 0;
  kinds["TcdCADHatch"] += polygons;
  kinds.erase("TcdCADCurvePolygon");
  EXPECT_EQ(kinds, expected);
  // The file's 27 definitions and the arrow block the leader makes.
  EXPECT_EQ(conv->GetCount(csBlocks), 28);
  EXPECT_EQ(conv->HeadVar("$ACADVER", 1), "AC1015");
  // The solids and the region have edges to show.
  for (int i = 0; i < conv->GetCount(csEntities); ++i) {
    if (auto* body = As<TcdDXFACISEntity>(conv->GetEntity(i))) {
      EXPECT_GT(body->GetCount(), 0) << body->ClassName();
    }
  }
  EXPECT_GT(WalkCount(*conv), 163);
}

TEST(DxfSamples, TruncatedTextsLoad) {
  const fs::path path = DataRoot() / "dwg/acadsharp/sample_AC1015_ascii.dxf";
  JV_REQUIRE_INPUT(fs::exists(path), "sample " + std::filesystem::path(path).string());
  std::ifstream file(path, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(file)), {});
  // Only a cut after the name of the last 0/EOF keeps the text whole.
  const size_t eof = text.rfind("EOF") + 3;
  std::mt19937 random(70);
  std::uniform_int_distribution<size_t> length(0, text.size());
  for (int i = 0; i < 100; ++i) {
    const size_t n = i == 0 ? eof - 1 : i == 1 ? eof : length(random);
    SCOPED_TRACE(n);
    Drawing conv(new TcdDXFConverter());
    std::istringstream in(text.substr(0, n));
    try {
      EXPECT_EQ(ReadDXFStream(*conv, in), n < eof);
      WalkCount(*conv);
    } catch (const EdxfError&) {
    }
  }
}

}  // namespace
}  // namespace jv::dwg
