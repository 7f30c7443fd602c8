// DXF drawings through the picture registry: the same model as the
// drawing reader builds, references resolved in the drawing's own folder,
// and the DWG and DXF forms of one drawing read to the same kinds.

#include <gtest/gtest.h>

#include <filesystem>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <unistd.h>

#include "import/dwg/model/drawn_entities.h"
#include "import/dwg/model/groups.h"
#include "import/dwg/readers/dxf_image.h"
#include "import/dwg/readers/dxf_reader.h"
#include "import/dwg/readers/picture_formats.h"
#include "platform/ui/recording_ui_services.h"
#include "tests/import/dwg/readers/seed_files.h"
#include "tests/import/dwg/readers/walk_count.h"
#include "required_inputs.h"
#include "file_size_limit.h"

namespace jv::dwg {
namespace {

namespace fs = std::filesystem;

fs::path PictureSamples() { return fs::path(TestFolder("JORVAK_TESTDATA", JORVAK_TESTDATA_FALLBACK)) / "dwg"; }

using Kinds = std::map<std::string, int>;

// Top-level entities of the model and the sheets by class.
Kinds KindsOf(TcdDXFConverter& Conv) {
  Kinds kinds;
  for (int i = 0; i < Conv.GetCount(csEntities); ++i) ++kinds[Conv.GetEntity(i)->ClassName()];
  return kinds;
}

class DxfPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("jorvak_dxf_picture_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "draw/sub");
  }
  void TearDown() override { fs::remove_all(root_); }
  void Write(const fs::path& Path, const std::string& Text) { std::ofstream(root_ / Path, std::ios::binary) << Text; }

  RecordingUiServices ui_;
  ScopedUi scope_{ui_};
  fs::path root_;
};

TEST_F(DxfPicture, SampleLoadsAsTheDrawingReaderReadsIt) {
  for (const char* name : {"acadsharp/sample_AC1015_ascii.dxf", "libredwg/2000/TS1.dxf", "libredwg/example_r14.dxf"}) {
    const fs::path path = PictureSamples() / name;
    JV_REQUIRE_INPUT(fs::exists(path), "sample " + std::filesystem::path(path).string());
    SCOPED_TRACE(name);
    std::unique_ptr<TcdDXFImage> picture = LoadPicture(path.string());
    ASSERT_TRUE(picture);
    std::unique_ptr<TcdDXFConverter, TcdReleaseConverter> direct(LoadDXFDrawingFile(path.string()));
    ASSERT_TRUE(direct);
    EXPECT_EQ(KindsOf(*picture->Converter), KindsOf(*direct));
    EXPECT_EQ(picture->Converter->GetCount(csBlocks), direct->GetCount(csBlocks));
    EXPECT_GT(picture->GetWidth(), 1);
    EXPECT_EQ(ui_.busyDepth, 0);
  }
}

// A drawing with one external-reference block naming Reference, inserted
// at X 100, and a line.
std::string Referring(const std::string& Reference) {
  return "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nREF\n70\n4\n1\n" + Reference +
         "\n0\nENDBLK\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nINSERT\n2\nREF\n10\n100\n20\n0\n"
         "0\nLINE\n10\n0\n20\n0\n11\n1\n21\n0\n0\nENDSEC\n0\nEOF\n";
}

// The drawing that the one reference of Conv loaded, nil when none did.
TcdDXFConverter* Referenced(TcdDXFConverter& Conv) {
  EXPECT_LE(Conv.XRefs.size(), 1u);
  return Conv.XRefs.empty() ? nullptr : Conv.XRefs[0]->Image.get();
}

TEST_F(DxfPicture, ReferencesResolveInTheDrawingsFolderAndCyclesEnd) {
  // a names sub\b; b's "..\a.dxf" is not opened as given, so its bare
  // name finds sub/a, whose "b.dxf" closes the cycle there.
  Write("draw/a.dxf", Referring("sub\\b.dxf"));
  Write("draw/sub/b.dxf", Referring("..\\a.dxf"));
  Write("draw/sub/a.dxf", Referring("b.dxf"));
  std::unique_ptr<TcdDXFImage> picture = LoadPicture((root_ / "draw/a.dxf").string());
  TcdDXFConverter* b = Referenced(*picture->Converter);
  ASSERT_TRUE(b);
  EXPECT_EQ(fs::path(b->Folder), root_ / "draw/sub");
  TcdDXFConverter* subA = Referenced(*b);
  ASSERT_TRUE(subA);
  EXPECT_EQ(Referenced(*subA), nullptr);
  // Own line, b's line under the insert, sub/a's line under b's insert.
  EXPECT_GE(WalkCount(*picture->Converter), 3);

  // The file read at the top is in the chain too: naming itself loads
  // nothing more.
  Write("draw/self.dxf", Referring("self.dxf"));
  std::unique_ptr<TcdDXFImage> self = LoadPicture((root_ / "draw/self.dxf").string());
  EXPECT_EQ(Referenced(*self->Converter), nullptr);
}

// The picture saved as a file is the file read, byte for byte; a save the
// file-size limit cuts is told and leaves the older file (an ofstream wrote
// the part that fitted over it, and told nothing).
TEST_F(DxfPicture, SavedFileIsTheFileReadOrNothing) {
  const std::string text = Referring("none.dxf");
  Write("draw/a.dxf", text);
  std::unique_ptr<TcdDXFImage> picture = LoadPicture((root_ / "draw/a.dxf").string());
  ASSERT_TRUE(picture);
  const std::string copy = (root_ / "draw/copy.dxf").string();
  ASSERT_TRUE(picture->SaveToFile(copy));
  std::ifstream in(copy, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
  Write("draw/old.dxf", "older");
  {
    const FileSizeLimit limit(text.size() / 2);
    EXPECT_EQ(picture->SaveToFile((root_ / "draw/old.dxf").string()).error, EFBIG);
  }
  EXPECT_EQ(fs::file_size(root_ / "draw/old.dxf"), 5u);
}

// The DWG file and the DXF written from it, each through its own reader.
// The DWG reader keeps polylines in its own class, which counts as the
// DXF one here.
TEST_F(DxfPicture, DwgAndItsDxfGiveTheSameKinds) {
  struct Pair {
    const char* base;
    Kinds dxfOnly;  // what only the DXF reader reads
    Kinds dwgOnly;  // what only the DWG reader reads
  };
  // ACAD_TABLE objects: the DWG object readers have no reader for them.
  // A TRACE is a solid on both. example_r14.dxf, written by another program,
  // holds two inserts of anonymous blocks (*X15 with reactors, *T14 before
  // a proxy entity) that the DWG reader does not meet as inserts.
  const Pair pairs[] = {
      {"acadsharp/sample_AC1015", {{"TcdDXFAcadTable", 2}}, {}},
      {"acadsharp/sample_AC1018", {{"TcdDXFAcadTable", 2}}, {}},
      {"libredwg/2000/TS1", {{"TcdDXFAcadTable", 1}}, {}},
      {"libredwg/sample_2000", {}, {}},
      {"libredwg/example_r14", {{"TcdDXFInsert", 2}}, {}},
  };
  for (const Pair& pair : pairs) {
    const std::string base = (PictureSamples() / pair.base).string();
    const std::string dxf = base + (fs::exists(base + "_ascii.dxf") ? "_ascii.dxf" : ".dxf");
    JV_REQUIRE_INPUT(fs::exists(base + ".dwg") && fs::exists(dxf), "sample " + std::string(base));
    SCOPED_TRACE(pair.base);
    std::unique_ptr<TcdDXFImage> fromDwg = LoadPicture(base + ".dwg");
    std::unique_ptr<TcdDXFImage> fromDxf = LoadPicture(dxf);
    Kinds dwgKinds = KindsOf(*fromDwg->Converter), dxfKinds = KindsOf(*fromDxf->Converter);
    if (auto it = dwgKinds.find("TcdDWGPolyline"); it != dwgKinds.end()) {
      dwgKinds["TcdDXFPolyline"] += it->second;
      dwgKinds.erase(it);
    }
    for (const auto& [kind, n] : pair.dxfOnly) dwgKinds[kind] += n;
    for (const auto& [kind, n] : pair.dwgOnly) dxfKinds[kind] += n;
    EXPECT_EQ(dwgKinds, dxfKinds);
    EXPECT_GT(dwgKinds.size(), 3u);
  }
}

}  // namespace
}  // namespace jv::dwg
