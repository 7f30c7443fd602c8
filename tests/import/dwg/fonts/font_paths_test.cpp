/*
 * Tests how font folders and user folders are found from a settings file, the XDG environment and
 * the disk. The fixture builds a private folder tree and points HOME, the shared data folder and
 * the program folder into it, so results do not depend on the machine's own settings. Each test
 * then lays down the files it needs before it calls a lookup. The raster font test stands outside
 * the fixture and asks about the fonts really installed.
 */
#include "import/dwg/fonts/font_paths.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

namespace jv::dwg {
namespace {

namespace fs = std::filesystem;

// A fresh home, program folder and XDG environment for each test; the old
// environment comes back afterwards.
class FontPathsTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep test programs running side by side out of each other's
    // folders. Clearing the folder first removes what a broken-off run with the same id left.
    root_ = fs::temp_directory_path() /
            ("jv_font_paths_" + std::to_string(::getpid()) + "_" +
             testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "home");
    fs::create_directories(root_ / "program");
    for (const char* v : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CACHE_HOME"}) {
      const char* old = std::getenv(v);
      saved_.emplace_back(v, old ? std::optional<std::string>(old) : std::nullopt);
      unsetenv(v);
    }
    setenv("HOME", (root_ / "home").c_str(), 1);
    setenv("XDG_DATA_DIRS", (root_ / "shared").c_str(), 1);
    SetProgramFolder((root_ / "program").string());
  }
  // The environment and the program folder belong to the whole process, so later tests would see
  // this test's paths if they were not put back.
  void TearDown() override {
    for (auto& [name, value] : saved_)
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    SetProgramFolder("");
    fs::remove_all(root_);
  }
  void Touch(const fs::path& p) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "x";
  }
  void WriteIni(const std::string& text) { std::ofstream(root_ / "program" / "Jorvak.ini") << text; }

  fs::path root_;
  // An empty optional marks a variable that was not set, which TearDown must unset again; setting
  // it to an empty string would be a different state.
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// A null list is allowed and still gives the found or not found answer.
TEST_F(FontPathsTest, NothingConfiguredFindsNothing) {
  std::vector<std::string> list;
  EXPECT_FALSE(FindAutoCADSHXPaths(&list));
  EXPECT_TRUE(list.empty());
  EXPECT_FALSE(FindAutoCADSHXPaths(nullptr));
}

TEST_F(FontPathsTest, ListedFoldersWithShxFilesThenTheProgramFontFolder) {
  Touch(root_ / "a" / "txt.SHX");  // matched without case
  Touch(root_ / "b" / "readme.txt");  // no SHX file: left out
  Touch(root_ / "program" / "Fonts" / "simplex.shx");
  // The value under CONFIG is a decoy: only the folder section counts. Section and key match
  // without case, and the blanks around the equals sign are dropped. Folder a is listed twice and
  // comes back twice, after what the list already held.
  WriteIni("[CONFIG]\r\nSHXFolders=/nowhere\r\n[folder]\r\nshxfolders = " + (root_ / "a").string() +
           ";" + (root_ / "b").string() + ";" + (root_ / "a").string() + "\r\n");
  std::vector<std::string> list{"kept"};
  EXPECT_TRUE(FindAutoCADSHXPaths(&list));
  const std::vector<std::string> expected{"kept", (root_ / "a").string(), (root_ / "a").string(),
                                          (root_ / "program" / "Fonts").string()};
  EXPECT_EQ(list, expected);
}

// A folder named in CP932 by an older settings file (図面) is the UTF-8
// folder of that name; one in UTF-8 is taken as it stands.
TEST_F(FontPathsTest, ListedFoldersInCp932OrUtf8) {
  Touch(root_ / "\xE5\x9B\xB3\xE9\x9D\xA2" / "txt.shx");
  Touch(root_ / "caf\xC3\xA9" / "txt.shx");
  // The bytes 90 7D 96 CA cannot be UTF-8, since 90 is a continuation byte, while C3 A9 is valid.
  // Both names share one line, so the encoding has to be settled for each entry, not for the line.
  WriteIni("[FOLDER]\r\nSHXFolders=" + (root_ / "\x90\x7D\x96\xCA").string() + ";" +
           (root_ / "caf\xC3\xA9").string() + "\r\n");
  std::vector<std::string> list;
  EXPECT_TRUE(FindAutoCADSHXPaths(&list));
  const std::vector<std::string> expected{(root_ / "\xE5\x9B\xB3\xE9\x9D\xA2").string(),
                                          (root_ / "caf\xC3\xA9").string()};
  EXPECT_EQ(list, expected);
}

TEST_F(FontPathsTest, UserFoldersFromTheXdgFile) {
  fs::create_directories(root_ / "home" / ".config");
  // The lookup expands $HOME, strips the quotes and adds a closing slash. Dokumente is never
  // created here, so the answer does not depend on the folder being there.
  std::ofstream(root_ / "home" / ".config" / "user-dirs.dirs")
      << "# comment\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\nXDG_TEMPLATES_DIR=\"/t\"\n";
  std::string path;
  EXPECT_TRUE(GetSpecialFolderPath(CSIDL_PERSONAL, path));
  EXPECT_EQ(path, (root_ / "home" / "Dokumente").string() + "/");
  EXPECT_TRUE(GetSpecialFolderPath(CSIDL_TEMPLATES, path));
  EXPECT_EQ(path, "/t/");
  EXPECT_TRUE(GetSpecialFolderPath(CSIDL_DESKTOP, path));  // the XDG default
  EXPECT_EQ(path, (root_ / "home" / "Desktop").string() + "/");
  EXPECT_FALSE(GetSpecialFolderPath(9, path));  // no counterpart on this system
  EXPECT_EQ(path, "");
}

// The order of the steps shows the preference: the shared folder answers while the user's has no
// fonts, then loses to it. Files are found in subfolders too, and the extension matches without
// case.
TEST_F(FontPathsTest, FontsFolderIsTheUsersWhenItHoldsTrueTypeFilesElseTheShared) {
  std::string path;
  EXPECT_FALSE(GetSpecialFolderPath(CSIDL_FONTS, path));
  Touch(root_ / "shared" / "fonts" / "truetype" / "x" / "a.ttf");
  ASSERT_TRUE(GetSpecialFolderPath(CSIDL_FONTS, path));
  EXPECT_EQ(path, (root_ / "shared" / "fonts").string() + "/");
  Touch(root_ / "home" / ".local" / "share" / "fonts" / "b.TTF");
  ASSERT_TRUE(GetSpecialFolderPath(CSIDL_FONTS, path));
  EXPECT_EQ(path, (root_ / "home" / ".local" / "share" / "fonts").string() + "/");
}

TEST_F(FontPathsTest, LocalFilesAndFolders) {
  Touch(root_ / "f.dwg");
  EXPECT_TRUE(IsExistingLocalFile((root_ / "f.dwg").string()));
  EXPECT_FALSE(IsExistingLocalFile((root_ / "g.dwg").string()));
  EXPECT_FALSE(IsExistingLocalFile("\\\\server\\share\\f.dwg"));
  // a network name is refused even when such a path exists locally
  EXPECT_FALSE(IsExistingLocalFile("/" + (root_ / "f.dwg").string()));
  EXPECT_TRUE(DirectoryExists(root_.string()));
  EXPECT_FALSE(DirectoryExists((root_ / "f.dwg").string()));
}

// Needs the Liberation fonts on the machine that runs the tests.
TEST(RasterFonts, ScalableInstalledFamily) {
  EXPECT_TRUE(IsSystemNotRasterFont("Liberation Sans Bold"));
  EXPECT_FALSE(IsSystemNotRasterFont("No Such Family Anywhere"));
}

}  // namespace
}  // namespace jv::dwg
