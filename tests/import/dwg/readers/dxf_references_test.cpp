#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>
#include <string>
#include <vector>

#include "import/dwg/model/drawn_entities.h"
#include "import/dwg/readers/dxf_image.h"
#include "import/dwg/readers/dxf_reader.h"
#include "import/dwg/readers/picture_formats.h"

namespace jv::dwg {
namespace {

namespace fs = std::filesystem;

// A drawing with one external-reference block per name and an insert of
// each at X 100, then one line from (0, 0) to (1, 0).
std::string DrawingWithReferences(const std::vector<std::string>& References) {
  std::string s = "0\nSECTION\n2\nBLOCKS\n";
  for (size_t i = 0; i < References.size(); ++i)
    s += "0\nBLOCK\n2\nREF" + std::to_string(i) + "\n70\n4\n1\n" + References[i] + "\n0\nENDBLK\n";
  s += "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
  for (size_t i = 0; i < References.size(); ++i) s += "0\nINSERT\n2\nREF" + std::to_string(i) + "\n10\n100\n20\n0\n";
  s += "0\nLINE\n10\n0\n20\n0\n11\n1\n21\n0\n0\nENDSEC\n0\nEOF\n";
  return s;
}

class DxfReferences : public ::testing::Test {
 protected:
  void SetUp() override {
    // The registry sets the loader at its first look-up; look up first, so
    // that what is saved and put back is that loader, not the empty one
    // that would stay once the registry stands.
    (void)FileFormatDescription("dxf");
    saved_ = DrawingLoader();
    root_ = fs::temp_directory_path() / ("jorvak_dxf_refs_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "outer/draw/sub");
    RegisterDXFReader();
    TcdDrawingLoader inner = DrawingLoader();
    DrawingLoader() = [this, inner](const std::string& Path) {
      ++loads_[fs::path(Path).lexically_normal().string()];
      return inner(Path);
    };
  }
  void TearDown() override {
    DrawingLoader() = saved_;
    fs::remove_all(root_);
  }
  void Write(const fs::path& Path, const std::string& Text) { std::ofstream(root_ / Path, std::ios::binary) << Text; }
  int Loads(const fs::path& Path) { return loads_[(root_ / Path).lexically_normal().string()]; }

  // The lines that reach the walk, as world points.
  std::vector<std::pair<TFPoint, TFPoint>> WalkLines(const fs::path& Path) {
    std::unique_ptr<TcdDXFConverter, TcdReleaseConverter> conv(LoadDXFDrawingFile((root_ / Path).string()));
    EXPECT_TRUE(conv);
    struct Seen {
      TcdCADIterate params;
      std::vector<std::pair<TFPoint, TFPoint>> lines;
    } seen;
    conv->ExpandInserts = 1;
    conv->Iterate(
        [](void* d, TcdDXFEntity* e) {
          auto* s = static_cast<Seen*>(d);
          if (auto* line = As<TcdDXFLine>(e); line && IsExactly<TcdDXFLine>(e))
            s->lines.push_back({PtXMat(line->Point1, s->params.Matrix), PtXMat(line->Point2, s->params.Matrix)});
        },
        &seen, seen.params);
    return seen.lines;
  }

  TcdDrawingLoader saved_;
  fs::path root_;
  std::map<std::string, int> loads_;
};

TEST_F(DxfReferences, DrawingsNamingEachOtherLoadOnceAndWalkToAnEnd) {
  Write("outer/draw/a.dxf", DrawingWithReferences({"b.dxf"}));
  Write("outer/draw/b.dxf", DrawingWithReferences({"a.dxf"}));
  const auto lines = WalkLines("outer/draw/a.dxf");
  EXPECT_EQ(Loads("outer/draw/b.dxf"), 1);
  EXPECT_EQ(Loads("outer/draw/a.dxf"), 0);  // the cycle is cut where it closes
  // a's own line and b's line under the insert.
  EXPECT_EQ(lines.size(), 2u);
}

TEST_F(DxfReferences, RelativeNamesAreFoundInTheDrawingsFolderOnly) {
  Write("outer/draw/a.dxf", DrawingWithReferences({"sub\\b.dxf", "..\\c.dxf"}));
  Write("outer/draw/sub/b.dxf", DrawingWithReferences({}));
  Write("outer/c.dxf", DrawingWithReferences({}));
  const auto lines = WalkLines("outer/draw/a.dxf");
  EXPECT_EQ(Loads("outer/draw/sub/b.dxf"), 1);
  EXPECT_EQ(Loads("outer/c.dxf"), 0);
  ASSERT_EQ(lines.size(), 2u);
  bool moved = false;
  for (const auto& [p1, p2] : lines)
    if (p1.X == 100 && p2.X == 101) moved = true;
  EXPECT_TRUE(moved) << "the referenced line arrives under the insert's matrix";
}

// A referenced drawing read short is noted by its own name with the
// picture of the drawing that names it, so that the import names it; the
// naming drawing itself was read whole.
TEST_F(DxfReferences, AReferenceCutShortIsNotedWithThePictureNamingIt) {
  const std::string whole = DrawingWithReferences({});
  for (const bool cut : {false, true}) {
    SCOPED_TRACE(cut ? "cut" : "whole");
    Write("outer/draw/b.dxf", cut ? whole.substr(0, whole.size() - 8) : whole);
    Write("outer/draw/a.dxf", DrawingWithReferences({"b.dxf"}));
    const auto picture = LoadPicture((root_ / "outer/draw/a.dxf").string());
    ASSERT_TRUE(picture);
    EXPECT_FALSE(picture->CutShort);
    ASSERT_EQ(picture->ReferenceTroubles.size(), cut ? 1u : 0u);
    if (!cut) continue;
    EXPECT_EQ(fs::path(picture->ReferenceTroubles[0].FileName).filename(), "b.dxf");
    EXPECT_FALSE(picture->ReferenceTroubles[0].Unread);
  }
}

}  // namespace
}  // namespace jv::dwg
