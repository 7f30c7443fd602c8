// Files a drawing names, looked up inside their folder under the file
// system's spelling (UTF-8) and then by the name's own bytes, which a folder
// unpacked from an archive made on Japanese Windows keeps. No second byte
// of a two-byte character parts folders: "ソ" is 83 5C, "表" 95 5C, "十"
// 8F 5C and "能" 94 5C in CP932.
#include "platform/lookup/named_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "temp_folder.h"

namespace jv {
namespace {

namespace fs = std::filesystem;

const std::string kSofuto = "\x83\x5C\x83\x74\x83\x67\x95\x5C";  // ソフト表
const std::string kJyunou = "\x8F\x5C\x94\x5C";                 // 十能
const std::string kBuhin = "\x95\x94\x95\x69";                  // 部品

struct NamedRow {
  const char* name;
  std::string given;   // as the drawing spells it
  int codePage;        // the drawing's (0 the system's)
  std::string onDisk;  // below the folder, '/' between parts
  bool found;
};
void PrintTo(const NamedRow& row, std::ostream* os) { *os << row.name; }

const NamedRow kRows[] = {
    {"utf8_spelling", kSofuto + ".jvs", 932, "ソフト表.jvs", true},
    {"own_bytes", kSofuto + ".jvs", 932, kSofuto + ".jvs", true},
    {"own_bytes_system_code_page", kJyunou + ".JVS", 0, kJyunou + ".jvs", true},
    {"own_bytes_in_own_folder", kBuhin + "\\" + kSofuto + ".jvs", 932, kBuhin + "/" + kSofuto + ".jvs", true},
    {"own_bytes_slash", kBuhin + "/" + kJyunou + ".jvw", 932, kBuhin + "/" + kJyunou + ".jvw", true},
    {"utf8_folder_other_case", "Parts\\" + kSofuto + ".JVS", 932, "parts/ソフト表.jvs", true},
    {"utf8_name_as_utf8", "部品\\ソフト表.jvs", kUtf8NameCodePage, "部品/ソフト表.jvs", true},
    {"latin1", "pi\xE8" "ce.jvs", 1252, "pièce.jvs", true},
    // A trail byte of another case is no ASCII letter to fold: "ヂ" (83 61)
    // is not "ア" (83 41).
    {"trail_byte_not_folded", "\x83\x61.jvs", 932, "\x83\x41.jvs", false},
    {"up_a_folder", "..\\" + kSofuto + ".jvs", 932, "../" + kSofuto + ".jvs", false},
    {"absolute", "/" + kSofuto + ".jvs", 932, kSofuto + ".jvs", false},
    {"drive", "C:\\" + kSofuto + ".jvs", 932, kSofuto + ".jvs", false},
    {"dot_part", ".\\" + kSofuto + ".jvs", 932, kSofuto + ".jvs", false},
    {"missing", kSofuto + ".jvs", 932, "other.jvs", false},
};

class NamedFile : public testing::TestWithParam<NamedRow> {};

TEST_P(NamedFile, IsFoundInsideItsFolderUnderEitherSpelling) {
  const NamedRow& row = GetParam();
  test::TempFolder root;
  const fs::path folder = root.Path() / "SYMBOL";
  const fs::path file = folder / row.onDisk;
  fs::create_directories(file.parent_path());
  test::WriteBytes(file, {1});
  const auto found = FindNamedFile(folder, row.given, row.codePage);
  ASSERT_EQ(found.has_value(), row.found) << (found ? found->string() : "");
  if (row.found) EXPECT_EQ(fs::weakly_canonical(*found), fs::weakly_canonical(file));
}

INSTANTIATE_TEST_SUITE_P(Names, NamedFile, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<NamedRow>& i) { return std::string(i.param.name); });

TEST(NamedFile, ALinkOutOfTheFolderIsNotFollowed) {
  test::TempFolder root;
  const fs::path folder = root.Path() / "SYMBOL";
  fs::create_directories(folder);
  test::WriteBytes(root.Path() / (kSofuto + ".jvs"), {1});
  ASSERT_EQ(::symlink((root.Path() / (kSofuto + ".jvs")).c_str(), (folder / (kSofuto + ".jvs")).c_str()), 0);
  EXPECT_FALSE(FindNamedFile(folder, kSofuto + ".jvs", 932));
  fs::create_directories(folder / (kBuhin + ".jvs"));
  EXPECT_FALSE(FindNamedFile(folder, kBuhin + ".jvs", 932)) << "a folder is no file";
}

}  // namespace
}  // namespace jv
