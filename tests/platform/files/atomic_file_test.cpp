// Saves through a temporary file: what the replaced file keeps (mode,
// links), what killed saves left behind, and the folder flush.
#include "platform/files/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "temp_folder.h"

namespace jv {
namespace {

namespace fs = std::filesystem;

mode_t ModeOf(const fs::path& p) {
  struct stat st {};
  EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
  return st.st_mode & 07777;
}

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class ModeKept : public testing::TestWithParam<mode_t> {};
TEST_P(ModeKept, SavingOverAFileKeepsItsMode) {
  TempFolder dir;
  dir.Write("a.jv1", "old");
  ASSERT_EQ(::chmod((dir / "a.jv1").c_str(), GetParam()), 0);
  ASSERT_TRUE(WriteFileAtomically(dir / "a.jv1", std::string_view("new")));
  EXPECT_EQ(dir.Read("a.jv1"), "new");
  EXPECT_EQ(ModeOf(dir / "a.jv1"), GetParam());
}
INSTANTIATE_TEST_SUITE_P(Modes, ModeKept, testing::Values(0600, 0640, 0644, 0664, 0444, 0755));

TEST(AtomicFile, ANewFileGetsTheModeOfAnyNewFile) {
  TempFolder dir;
  const mode_t old = ::umask(027);
  const bool ok = WriteFileAtomically(dir / "new.jv1", std::string_view("x"));
  ::umask(old);
  ASSERT_TRUE(ok);
  EXPECT_EQ(ModeOf(dir / "new.jv1"), 0640);
}

TEST(AtomicFile, SavingThroughALinkKeepsTheLinkAndReplacesItsTarget) {
  TempFolder dir;
  fs::create_directory(dir / "real");
  dir.Write("real/a.jv1", "old");
  ::chmod((dir / "real/a.jv1").c_str(), 0600);
  fs::create_symlink("real/a.jv1", dir / "link.jv1");
  fs::create_symlink(dir / "link.jv1", dir / "link2.jv1");  // a link to the link, absolute

  ASSERT_TRUE(WriteFileAtomically(dir / "link2.jv1", std::string_view("new")));
  EXPECT_TRUE(fs::is_symlink(dir / "link.jv1"));
  EXPECT_TRUE(fs::is_symlink(dir / "link2.jv1"));
  EXPECT_EQ(dir.Read("real/a.jv1"), "new");
  EXPECT_EQ(ModeOf(dir / "real/a.jv1"), 0600u);
  EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"link.jv1", "link2.jv1", "real"}));
  EXPECT_EQ(Names(dir / "real"), (std::vector<std::string>{"a.jv1"}));
}

TEST(AtomicFile, ALinkToNothingYetGetsItsFile) {
  TempFolder dir;
  fs::create_symlink("made.jv1", dir / "link.jv1");
  ASSERT_TRUE(WriteFileAtomically(dir / "link.jv1", std::string_view("new")));
  EXPECT_TRUE(fs::is_symlink(dir / "link.jv1"));
  EXPECT_EQ(dir.Read("made.jv1"), "new");
}

TEST(AtomicFile, ALinkLoopIsRefusedAndNothingIsWritten) {
  TempFolder dir;
  fs::create_symlink("b.jv1", dir / "a.jv1");
  fs::create_symlink("a.jv1", dir / "b.jv1");
  EXPECT_FALSE(WriteFileAtomically(dir / "a.jv1", std::string_view("new")));
  EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"a.jv1", "b.jv1"}));
}

// Only the temporary files of this very name are leftovers: other names,
// other shapes, folders and links stay.
TEST(AtomicFile, LeftoversOfKilledSavesOfTheSameNameAreRemoved) {
  TempFolder dir;
  dir.Write("a.jv1", "old");
  for (const char* name : {"a.jv1.saving-Ab12Cd", "a.jv1.saving-zzzzzz", "a.jv1.saving-toolong", "a.jv1.saving-ab_12c",
                           "a.jv1.backup", "a.jv1.AbC123", "b.jv1.saving-Ab12Cd", "xa.jv1.saving-Ab12Cd"})
    dir.Write(name, std::string(1000, 'x'));
  fs::create_directory(dir / "a.jv1.saving-Dir123");
  fs::create_symlink("a.jv1.backup", dir / "a.jv1.saving-Lnk123");

  ASSERT_TRUE(WriteFileAtomically(dir / "a.jv1", std::string_view("new")));
  EXPECT_EQ(Names(dir.Path()),
            (std::vector<std::string>{"a.jv1", "a.jv1.AbC123", "a.jv1.backup", "a.jv1.saving-Dir123",
                                      "a.jv1.saving-Lnk123", "a.jv1.saving-ab_12c", "a.jv1.saving-toolong",
                                      "b.jv1.saving-Ab12Cd", "xa.jv1.saving-Ab12Cd"}));
}

// The folder is flushed once the new file is in place under its name.
TEST(AtomicFile, TheFolderIsFlushedAfterTheRename) {
  TempFolder dir;
  dir.Write("a.jv1", "old");
  std::vector<std::string> seen;
  FolderSync old = ReplaceFolderSync([&](const fs::path& folder) {
    seen.push_back(folder.string() + ":" + dir.Read("a.jv1") + ":" + std::to_string(Names(dir.Path()).size()));
    return false;  // a folder that cannot be flushed still has the file
  });
  const bool ok = WriteFileAtomically(dir / "a.jv1", std::string_view("new"));
  ReplaceFolderSync(std::move(old));
  EXPECT_TRUE(ok);
  EXPECT_EQ(seen, (std::vector<std::string>{dir.Path().string() + ":new:1"}));
}

TEST(AtomicFile, AFailedSaveFlushesNothingAndLeavesNoTemporaryFile) {
  TempFolder dir;
  fs::create_directory(dir / "busy.jv1");
  int syncs = 0;
  FolderSync old = ReplaceFolderSync([&](const fs::path&) { return ++syncs > 0; });
  EXPECT_FALSE(WriteFileAtomically(dir / "busy.jv1", std::string_view("new")));
  ReplaceFolderSync(std::move(old));
  EXPECT_EQ(syncs, 0);
  EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"busy.jv1"}));
}

}  // namespace
}  // namespace jv
