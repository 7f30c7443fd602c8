/*
 * Checks two look-ups of a file name below a folder, against a small tree that is built anew for
 * each test. ResolveInFolder must give an existing file in the spelling it has on disk, or
 * nothing; TargetInFolder also accepts a name that does not exist yet. Both must refuse names that
 * lead out of the folder, be it by dots, an absolute path or a link.
 */
#include "core/files/folder_names.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "temp_folder.h"

namespace jv {
namespace {

class ResolveInFolderTest : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(root / "SYMBOL" / "Parts");
    test::WriteBytes(root / "SYMBOL" / "bolt.jvs", {1});
    test::WriteBytes(root / "SYMBOL" / "Parts" / "Nut.JVS", {1});
    test::WriteBytes(root / "secret.jvs", {1});
    ::symlink((root / "secret.jvs").c_str(), (root / "SYMBOL" / "link.jvs").c_str());
  }
  std::optional<std::filesystem::path> Resolve(const std::string& name) {
    return ResolveInFolder(root / "SYMBOL", name);
  }
  test::TempFolder root;
};

TEST_F(ResolveInFolderTest, FindsNamesInTheFolderInAnyLetterCase) {
  EXPECT_EQ(Resolve("bolt.jvs"), root / "SYMBOL" / "bolt.jvs");
  EXPECT_EQ(Resolve("BOLT.JVS"), root / "SYMBOL" / "bolt.jvs");
  EXPECT_EQ(Resolve("parts\\nut.jvs"), root / "SYMBOL" / "Parts" / "Nut.JVS");  // Windows separators
  EXPECT_EQ(Resolve("Parts/Nut.JVS"), root / "SYMBOL" / "Parts" / "Nut.JVS");
}

TEST_F(ResolveInFolderTest, RefusesEverythingThatLeavesTheFolder) {
  // Some of these stay inside and still give nothing: "./bolt.jvs" points at an existing file,
  // "Parts" is a folder and "missing.jvs" does not exist.
  for (const std::string name : {"../secret.jvs", "Parts/../../secret.jvs", "/etc/passwd", "\\secret.jvs",
                                  "C:\\secret.jvs", "link.jvs", "./bolt.jvs", "", "Parts", "missing.jvs"}) {
    EXPECT_FALSE(Resolve(name)) << name;
  }
}

TEST_F(ResolveInFolderTest, NewFilesGoBelowTheFolderOnly) {
  const auto folder = root / "SYMBOL";
  EXPECT_EQ(TargetInFolder(folder, "BOLT.JVS"), folder / "bolt.jvs") << "an existing file in any case";
  EXPECT_EQ(TargetInFolder(folder, "new.jvs"), folder / "new.jvs");
  EXPECT_EQ(TargetInFolder(folder, "Parts\\new.jvs"), folder / "Parts" / "new.jvs");
  ::symlink(root.Path().c_str(), (folder / "out").c_str());
  // "out" links back to the root, so "out/new.jvs" would land beside SYMBOL although its text
  // holds no "..".
  for (const std::string name : {"../new.jvs", "/tmp/new.jvs", "C:\\new.jvs", "./new.jvs", "", "out/new.jvs"})
    EXPECT_FALSE(TargetInFolder(folder, name)) << name;
}

}  // namespace
}  // namespace jv
