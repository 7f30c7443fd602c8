#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "import/dwg/model/converter.h"
#include "import/dwg/model/drawn_entities.h"
#include "tests/import/dwg/model/walk_fixtures.h"

namespace jv::dwg {
namespace {

using namespace testing_fixtures;
namespace fs = std::filesystem;

// A folder of its own for each test, removed afterwards.
class Folder {
 public:
  Folder() {
    path_ = fs::temp_directory_path() /
            ("jv_xref_" + std::to_string(::getpid()) + "_" + std::to_string(++counter_));
    fs::remove_all(path_);
    fs::create_directories(path_ / "drawings");
  }
  ~Folder() { fs::remove_all(path_); }
  // The drawings folder; its parent holds files a name must not reach.
  std::string Drawings() const { return (path_ / "drawings").string(); }
  std::string Root() const { return path_.string(); }
  void Write(const fs::path& Path, const std::string& Content) const { std::ofstream(Path) << Content; }

 private:
  fs::path path_;
  static inline int counter_ = 0;
};

// A block referring to File, placed once in the drawing.
TcdDXFBlock* AddReference(TcdDXFConverter& Conv, const std::string& File) {
  TcdDXFBlock* block = NewBlock(Conv, "REF" + std::to_string(Conv.GetCount(csBlocks)));
  block->Flags = TcdDXFBlock::kExternalReference;
  block->XrefPath = File;
  TcdDXFInsert* insert = Put(Conv.Sections[csEntities], InsertOf(block));
  insert->Loaded(&Conv);
  return block;
}

// Stands in for the picture host: a drawing file holds lines "LINE x" and
// "REF name"; every load is counted by path.
struct StandInLoader {
  std::map<std::string, int> loads;
  std::vector<std::string> paths;

  StandInLoader() {
    DrawingLoader() = [this](const std::string& Path) -> TcdDXFConverter* {
      ++loads[fs::path(Path).filename().string()];
      paths.push_back(Path);
      std::ifstream in(Path);
      if (!in) return nullptr;
      auto* conv = new TcdDXFConverter;
      conv->Folder = fs::path(Path).parent_path().string();
      std::string word, arg;
      while (in >> word >> arg) {
        if (word == "LINE") {
          const double x = std::stod(arg);
          Put(conv->Sections[csEntities], Line(x, 0, x, 1))->Loaded(conv);
        } else if (word == "REF") {
          AddReference(*conv, arg);
        } else {
          conv->Release();
          throw std::runtime_error("bad drawing");
        }
      }
      return conv;
    };
  }
  ~StandInLoader() { DrawingLoader() = nullptr; }
};

TEST(Xref, NetworkNameIsLookedForByItsBareName) {
  Folder dir;
  dir.Write(fs::path(dir.Drawings()) / "X.dxf", "LINE 1");
  StandInLoader loader;
  TcdDXFXref xref;
  EXPECT_TRUE(xref.AddCADImage("\\\\server\\share\\x.dxf", dir.Drawings()));
  ASSERT_NE(xref.Image, nullptr);
  EXPECT_EQ(xref.FileName, "x.dxf");
  EXPECT_EQ(xref.Name, "x");
  EXPECT_EQ(loader.paths, std::vector<std::string>{(fs::path(dir.Drawings()) / "X.dxf").string()});
}

TEST(Xref, NamesOutsideTheDrawingsFolderAreNotOpenedAsGiven) {
  Folder dir;
  dir.Write(fs::path(dir.Root()) / "x.dwg", "LINE 9");  // what "..\x.dwg" would reach
  dir.Write(fs::path(dir.Drawings()) / "x.dwg", "LINE 1");
  const std::string inside = (fs::path(dir.Drawings()) / "x.dwg").string();
  const std::string outside = (fs::path(dir.Root()) / "x.dwg").string();
  for (const std::string& name : {std::string("..\\x.dwg"), std::string("C:\\REF\\x.dwg"), std::string("/x.dwg"),
                                  outside}) {
    StandInLoader loader;
    TcdDXFXref xref;
    EXPECT_TRUE(xref.AddCADImage(name, dir.Drawings())) << name;
    EXPECT_EQ(loader.paths, std::vector<std::string>{inside}) << name;
    EXPECT_EQ(xref.FileName, "x.dwg");
  }
  StandInLoader loader;
  TcdDXFXref sub;
  fs::create_directories(fs::path(dir.Drawings()) / "Parts");
  dir.Write(fs::path(dir.Drawings()) / "Parts" / "Bolt.DXF", "LINE 2");
  EXPECT_TRUE(sub.AddCADImage("parts\\bolt.dxf", dir.Drawings()));
  EXPECT_EQ(sub.FileName, "parts\\bolt.dxf");
  TcdDXFXref missing;
  EXPECT_FALSE(missing.AddCADImage("..\\nowhere.dwg", dir.Drawings()));
  EXPECT_EQ(missing.Image, nullptr);
}

// A link inside the drawings folder that leads out of it is not followed,
// whether it names a folder on the way or the file itself; one that stays
// inside is.
TEST(Xref, LinksLeadingOutOfTheDrawingsFolderAreNotFollowed) {
  Folder dir;
  fs::create_directories(fs::path(dir.Root()) / "outside");
  dir.Write(fs::path(dir.Root()) / "outside" / "secret.dxf", "LINE 9");
  fs::create_directories(fs::path(dir.Drawings()) / "parts");
  dir.Write(fs::path(dir.Drawings()) / "parts" / "bolt.dxf", "LINE 2");
  fs::create_directory_symlink(fs::path(dir.Root()) / "outside", fs::path(dir.Drawings()) / "lnk");
  fs::create_symlink(fs::path(dir.Root()) / "outside" / "secret.dxf", fs::path(dir.Drawings()) / "direct.dxf");
  fs::create_directory_symlink(fs::path(dir.Drawings()) / "parts", fs::path(dir.Drawings()) / "inner");
  const struct {
    const char* name;
    bool opened;
  } rows[] = {{"lnk/secret.dxf", false}, {"LNK\\secret.dxf", false}, {"direct.dxf", false},
              {"inner/bolt.dxf", true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    StandInLoader loader;
    TcdDXFXref xref;
    EXPECT_EQ(xref.AddCADImage(row.name, dir.Drawings()), row.opened);
    EXPECT_EQ(loader.loads.count("secret.dxf"), 0u);
    EXPECT_EQ(xref.Image != nullptr, row.opened);
  }
}

// A name from a drawing is looked for as the file system spells it (read
// in the drawing's code page, in UTF-8), then by its own bytes, and no
// second byte of a two-byte character parts folders: "ソ" is 83 5C and
// "表" 95 5C in Shift-JIS. Looking the bytes up alone found no file named
// in UTF-8, and every 0x5C became a folder separator.
struct SpelledRow {
  const char* name;
  std::string given;   // the name's bytes in the drawing
  int codePage;        // the drawing's (0 the system's)
  std::string onDisk;  // the file in the drawings folder, '/' between parts
  bool found;
  std::string bare = {};  // BareFileName, when the row checks it
};
void PrintTo(const SpelledRow& Row, std::ostream* Out) { *Out << Row.name; }

const std::string kSofuto = "\x83\x5C\x83\x74\x83\x67\x95\x5C.dxf";  // ソフト表.dxf in Shift-JIS
constexpr int kUtf8Spelled = 65001;  // the code page of names in UTF-8

const SpelledRow kSpelled[] = {
    {"cp932_name_utf8_file", kSofuto, 932, "ソフト表.dxf", true, kSofuto},
    {"system_code_page", kSofuto, 0, "ソフト表.dxf", true},
    {"cp932_folder_and_name", "\x95\x94\x95\x69\\" + kSofuto, 932, "部品/ソフト表.dxf", true, kSofuto},
    {"cp932_bytes_on_disk", kSofuto, 932, kSofuto, true},
    {"cp1252_accent", "pi\xE8" "ce.dxf", 1252, "pièce.dxf", true},
    {"utf8_other_case", "Plans\\敷地.DXF", kUtf8Spelled, "plans/敷地.dxf", true, "敷地.DXF"},
    // Safety holds for every spelling: nothing outside, no absolute name.
    {"cp932_up_a_folder", "..\\" + kSofuto, 932, "../ソフト表.dxf", false},
    {"cp932_absolute", "/tmp/" + kSofuto, 932, "../ソフト表.dxf", false},
    // The bare name beside the drawing stands for an absolute one.
    {"cp932_drive_bare_beside", "C:\\REF\\" + kSofuto, 932, "ソフト表.dxf", true, kSofuto},
    {"missing", kSofuto, 932, "other.dxf", false},
};

class SpelledReference : public testing::TestWithParam<SpelledRow> {};

TEST_P(SpelledReference, IsFoundInsideTheFolderUnderAnySpelling) {
  const SpelledRow& row = GetParam();
  Folder dir;
  const fs::path file = fs::path(dir.Drawings()) / row.onDisk;
  fs::create_directories(file.parent_path());
  dir.Write(file, "LINE 1");
  bool as_given = false;
  const std::string found = FindReferencedFile(dir.Drawings(), row.given, row.codePage, as_given);
  EXPECT_EQ(!found.empty(), row.found) << found;
  if (row.found) EXPECT_EQ(fs::weakly_canonical(found), fs::weakly_canonical(file));
  if (!row.bare.empty()) EXPECT_EQ(BareFileName(row.given, row.codePage), row.bare);
}

INSTANTIATE_TEST_SUITE_P(Xref, SpelledReference, testing::ValuesIn(kSpelled),
                         [](const testing::TestParamInfo<SpelledRow>& i) { return std::string(i.param.name); });

// A reference not found is named as the drawing spells it, read in its
// code page; what reads as no character stays out.
TEST(Xref, MissingReferenceIsNamedInItsCodePage) {
  Folder dir;
  StandInLoader loader;
  std::vector<std::string> named;
  MissingReferenceNote() = [&](const std::string& Name) { named.push_back(Name); };
  TcdDXFXref latin, japanese;
  EXPECT_FALSE(latin.AddCADImage("pi\xE8" "ce.dxf", dir.Drawings(), 1252));
  EXPECT_FALSE(japanese.AddCADImage(kSofuto + "\x82", dir.Drawings(), 932));
  MissingReferenceNote() = nullptr;
  EXPECT_EQ(named, (std::vector<std::string>{"pièce.dxf", "ソフト表.dxf"}));
}

// A drawing in the test's folder that walks with its inserts expanded.
class ReferringDrawing : public testing::Test {
 protected:
  ReferringDrawing() {
    conv.Folder = dir.Drawings();
    conv.ExpandInserts = 1;
  }
  void Write(const std::string& Name, const std::string& Content) {
    dir.Write(fs::path(dir.Drawings()) / Name, Content);
  }

  Folder dir;
  StandInLoader loader;
  TcdDXFConverter conv;
};

TEST_F(ReferringDrawing, OtherExtensionStaysWithABadBoxAndWalksNothing) {
  Write("notes.txt", "LINE 1");
  TcdDXFBlock* block = AddReference(conv, "notes.txt");
  ASSERT_NE(block->Xref, nullptr);
  EXPECT_EQ(block->Xref->Image, nullptr);
  EXPECT_TRUE(IsBadRect(block->Xref->GetBox()));
  EXPECT_TRUE(loader.paths.empty());
  TcdCADIterate p;
  EXPECT_TRUE(RunWalk(conv, p).visits.empty());
}

TEST_F(ReferringDrawing, DrawingsReferringToEachOtherLoadOnceEach) {
  Write("a.dxf", "LINE 1 REF b.dxf");
  Write("b.dxf", "LINE 2 REF a.dxf");
  TcdDXFBlock* block = AddReference(conv, "a.dxf");
  ASSERT_NE(block->Xref, nullptr);
  EXPECT_EQ(loader.loads["a.dxf"], 1);
  EXPECT_EQ(loader.loads["b.dxf"], 1);
  TcdCADIterate p;
  p.Matrix = StdMat({1, 1, 1}, {100, 0, 0});
  Walk w = RunWalk(conv, p);
  std::vector<double> xs;
  for (const Visit& v : w.visits)
    if (auto* line = As<TcdDXFLine>(v.entity)) xs.push_back(PtXMat(line->Point1, v.params.Matrix).X);
  EXPECT_EQ(xs, (std::vector<double>{101, 102}));
  EXPECT_EQ(p.Matrix.M[3][0], 100);  // the record is back as it was
}

TEST_F(ReferringDrawing, FailedLoadLeavesNoReference) {
  Write("bad.dwg", "CIRCLE 1");
  TcdDXFBlock* block = AddReference(conv, "bad.dwg");
  EXPECT_EQ(block->Xref, nullptr);
  EXPECT_TRUE(block->Entities.empty());
}

TEST(Image, FrameCornersFollowThePixelVectors) {
  TcdDXFConverter conv;
  TcdDXFImageEnt image;
  image.Point1 = {0, 0, 0};
  image.Point2 = {0.1, 0, 0};
  image.Point3 = {0, 0.1, 0};
  image.Point4 = {100, 50, 0};
  for (int pass = 0; pass < 2; ++pass) {  // loading again keeps the frame
    image.Loaded(&conv);
    EXPECT_NEAR(image.Point1.X, 0, 1e-12);
    EXPECT_NEAR(image.Point2.X, 10, 1e-12);
    EXPECT_NEAR(image.Point2.Y, 0, 1e-12);
    EXPECT_NEAR(image.Point3.X, 0, 1e-12);
    EXPECT_NEAR(image.Point3.Y, 5, 1e-12);
    EXPECT_NEAR(image.Point4.X, 10, 1e-12);
    EXPECT_NEAR(image.Point4.Y, 5, 1e-12);
  }
}

TEST(Image, DefinitionKeepsItsNameAndAnEmptyPicture) {
  Folder dir;
  dir.Write(fs::path(dir.Drawings()) / "photo.png", "\x89PNG\r\n\x1a\n");
  TcdDXFConverter conv;
  conv.Folder = dir.Drawings();
  auto def = std::make_unique<TcdDXFImageDef>();
  def->FileName = "photo.png";
  def->Handle = 7;
  def->Loaded(&conv);
  EXPECT_EQ(def->FileName, "photo.png");
  EXPECT_TRUE(def->Picture->Empty());
  TcdDXFImageDef missing;
  missing.FileName = "C:\\pics\\gone.png";
  missing.Loaded(&conv);
  EXPECT_EQ(missing.FileName, "gone.png");

  conv.ImageDefs.push_back(std::move(def));
  TcdDXFImageEnt image;
  image.ImageDefHandle = 7;
  image.FindPicture(&conv);
  EXPECT_TRUE(image.Borrowed);
  EXPECT_EQ(image.Picture, nullptr);
  image.SetImage({4, 2, true});
  EXPECT_FALSE(image.Borrowed);
  EXPECT_TRUE(image.Monochrome);
  EXPECT_NE(image.EntName().find(" 4 x 2"), std::string::npos);
}

TEST(Style, ZeroWidthFactorLoadsAsOneAndFaceComesFromTheFont) {
  TcdDXFConverter conv;
  struct Case {
    const char* primary;
    const char* face;
  } cases[] = {{"txt", "Arial"}, {"romans.shx", "romans"}};
  for (const Case& c : cases) {
    TcdDXFStyle style;
    style.WidthFactor = 0;
    style.PrimaryFont = c.primary;
    style.Loaded(&conv);
    EXPECT_EQ(style.WidthFactor, 1);
    EXPECT_EQ(style.FontName, c.face);
  }
}

}  // namespace
}  // namespace jv::dwg
