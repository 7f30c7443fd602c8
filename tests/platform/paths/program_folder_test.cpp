#include "platform/paths/program_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "small_disk.h"
#include "unprivileged.h"

namespace jv {
namespace {
namespace fs = std::filesystem;

class ProgramFolderTest : public testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("jv_pf_" + std::to_string(getpid()) + "_" +
                                         testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "bin" / "Lang");
    std::ofstream(root_ / "bin" / "Lang" / "Japanese.txt") << "(0000)x\r\n";
  }
  void TearDown() override {
    fs::permissions(root_ / "bin", fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(root_);
  }
  std::string P(const fs::path& p) { return p.string(); }
  fs::path root_;
};

TEST_F(ProgramFolderTest, JorvakHomeWinsAndGetsLanguageFiles) {
  std::string f = ResolveProgramFolder({P(root_ / "bin"), P(root_ / "home"), P(root_ / "xdg"), P(root_)});
  EXPECT_EQ(f, P(root_ / "home") + "/");
  EXPECT_TRUE(fs::exists(root_ / "home" / "Lang" / "Japanese.txt"));
}

TEST_F(ProgramFolderTest, ExistingLanguageFileIsNotReplaced) {
  fs::create_directories(root_ / "home" / "Lang");
  std::ofstream(root_ / "home" / "Lang" / "Japanese.txt") << "mine";
  ResolveProgramFolder({P(root_ / "bin"), P(root_ / "home"), "", P(root_)});
  std::ifstream in(root_ / "home" / "Lang" / "Japanese.txt");
  std::string s;
  in >> s;
  EXPECT_EQ(s, "mine");
}

std::string Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Copies cut short by a disk that filled at the first start (0 or 4 096
// bytes) were kept for good: empty captions at every later start. A copy
// that is the shipped file's first bytes is made again; one the user
// changed stays.
TEST_F(ProgramFolderTest, ACopyCutShortIsMadeAgain) {
  const std::string shipped = "(0000)x\r\n(0001)y\r\n";
  std::ofstream(root_ / "bin" / "Lang" / "Japanese.txt", std::ios::binary) << shipped;
  std::ofstream(root_ / "bin" / "Lang" / "English.txt", std::ios::binary) << shipped;
  std::ofstream(root_ / "bin" / "Lang" / "Mine.txt", std::ios::binary) << shipped;
  fs::create_directories(root_ / "home" / "Lang");
  std::ofstream(root_ / "home" / "Lang" / "Japanese.txt", std::ios::binary) << shipped.substr(0, 9);
  std::ofstream(root_ / "home" / "Lang" / "English.txt", std::ios::binary) << "";
  std::ofstream(root_ / "home" / "Lang" / "Mine.txt", std::ios::binary) << "(0000)z\r\n";
  ResolveProgramFolder({P(root_ / "bin"), P(root_ / "home"), "", P(root_)});
  EXPECT_EQ(Bytes(root_ / "home" / "Lang" / "Japanese.txt"), shipped);
  EXPECT_EQ(Bytes(root_ / "home" / "Lang" / "English.txt"), shipped);
  EXPECT_EQ(Bytes(root_ / "home" / "Lang" / "Mine.txt"), "(0000)z\r\n") << "the user's own stays";
}

// The disk fills while the shipped files are copied: each copy is whole or
// absent, none cut, nothing else left behind; once there is room, the next
// start makes what is missing.
TEST_F(ProgramFolderTest, AFullDiskAtTheFirstStartLeavesNoCopyCut) {
  for (const char* name : {"Japanese.txt", "English.txt"})
    fs::copy_file(fs::path(JORVAK_SOURCE_DIR) / "Lang" / name, root_ / "bin" / "Lang" / name,
                  fs::copy_options::overwrite_existing);
  // Room for one of the two files, not for both.
  SmallDisk disk(root_ / "home", 56);
  JV_REQUIRE_SMALL_DISK(disk);
  ResolveProgramFolder({P(root_ / "bin"), P(root_ / "home"), "", P(root_)});
  int whole = 0;
  for (const auto& e : fs::directory_iterator(root_ / "home" / "Lang")) {
    EXPECT_EQ(Bytes(e.path()), Bytes(root_ / "bin" / "Lang" / e.path().filename())) << e.path();
    ++whole;
  }
  EXPECT_EQ(whole, 1) << "one fits";
  ASSERT_TRUE(disk.Grow(1024));
  ResolveProgramFolder({P(root_ / "bin"), P(root_ / "home"), "", P(root_)});
  for (const char* name : {"Japanese.txt", "English.txt"})
    EXPECT_EQ(Bytes(root_ / "home" / "Lang" / name), Bytes(root_ / "bin" / "Lang" / name)) << name;
}

TEST_F(ProgramFolderTest, WritableExecutableFolder) {
  EXPECT_EQ(ResolveProgramFolder({P(root_ / "bin"), "", P(root_ / "xdg"), P(root_)}), P(root_ / "bin") + "/");
}

TEST_F(ProgramFolderTest, MissingExecutableFolderFallsBackToXdg) {
  // An installed program under a folder we cannot write behaves the same.
  EXPECT_EQ(ResolveProgramFolder({P(root_ / "gone"), "", P(root_ / "xdg"), P(root_)}), P(root_ / "xdg/jorvak/"));
  EXPECT_EQ(ResolveProgramFolder({P(root_ / "gone"), "", "", P(root_)}), P(root_ / ".local/share/jorvak/"));
}

TEST_F(ProgramFolderTest, ReadOnlyExecutableFolderFallsBackToXdg) {
  fs::permissions(root_ / "bin", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  fs::permissions(root_, fs::perms::all, fs::perm_options::add);  // the fallbacks are made here
  EXPECT_TRUE(PassesWithoutPrivileges([&] {
    return ResolveProgramFolder({P(root_ / "bin"), "", P(root_ / "xdg"), P(root_)}) == P(root_ / "xdg/jorvak/") &&
           ResolveProgramFolder({P(root_ / "bin"), "", "", P(root_)}) == P(root_ / ".local/share/jorvak/");
  }));
  EXPECT_TRUE(fs::exists(root_ / "xdg" / "jorvak" / "Lang" / "Japanese.txt"));
  EXPECT_TRUE(fs::exists(root_ / ".local" / "share" / "jorvak" / "Lang" / "Japanese.txt"));
}

// The help page ships beside the executable or in the installed share
// folder; the program folder's own copy counts only after those.
TEST_F(ProgramFolderTest, ShippedFilesAreFoundBesideTheExecutableThenInTheShareFolder) {
  const std::string bin = P(root_ / "bin");
  fs::create_directories(root_ / "share" / "jorvak");
  fs::create_directories(root_ / "home");
  std::vector<std::string> folders = ShippedFolders(bin);
  folders.push_back(P(root_ / "home"));
  EXPECT_EQ(FirstHolding(folders, "Jorvak.html"), "");
  std::ofstream(root_ / "home" / "Jorvak.html") << "home";
  EXPECT_EQ(FirstHolding(folders, "Jorvak.html"), P(root_ / "home" / "Jorvak.html"));
  std::ofstream(root_ / "share" / "jorvak" / "Jorvak.html") << "installed";
  EXPECT_EQ(FirstHolding(folders, "Jorvak.html"), bin + "/../share/jorvak/Jorvak.html");
  std::ofstream(root_ / "bin" / "Jorvak.html") << "beside";
  EXPECT_EQ(FirstHolding(folders, "Jorvak.html"), bin + "/Jorvak.html");
}

TEST_F(ProgramFolderTest, AFolderIsMadeOnItsFirstUse) {
  EXPECT_TRUE(MakeFolderWhenMissing(P(root_ / "home" / "SYMBOL")));
  EXPECT_TRUE(fs::is_directory(root_ / "home" / "SYMBOL"));
  EXPECT_TRUE(MakeFolderWhenMissing(P(root_ / "home" / "SYMBOL")));
  // A file of that name blocks it: the folder is still missing.
  std::ofstream(root_ / "home" / "TITLE") << "x";
  EXPECT_FALSE(MakeFolderWhenMissing(P(root_ / "home" / "TITLE")));
  EXPECT_FALSE(MakeFolderWhenMissing(""));
}

}  // namespace
}  // namespace jv
