// The copies of the shipped language files in a new program folder. A disk
// that filled during the copy at the first start left them cut (0 or 4 096
// bytes), for good: empty captions and messages at every later start, also
// after space was freed. A copy is whole or absent now, a missing one is
// made at the next start, and a copy that lacks texts shows the shipped
// file's for them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/text/cp932.h"
#include "probe_runner.h"
#include "small_disk.h"
#include "temp_folder.h"

namespace language_copies {
namespace {

namespace fs = std::filesystem;
using probe_test::JapaneseText;
using probe_test::Probe;
using probe_test::ProbeOutput;
using probe_test::Shell;

using probe_test::ReadAll;

// Opens a folder as a drawing: the refusal's words come from the language
// file (it names the folder, then says what it is).
ProbeOutput OpenAFolder(const TempFolder& temp, const fs::path& home) {
  fs::create_directories(temp.Path() / "dir.dxf");
  temp.Write("s.probe", "file " + temp.File("dir.dxf") + "\naction AcFileOpen\n");
  return Probe("--log --home " + Shell(home.string()) + " " + Shell(temp.File("s.probe")));
}

// The refusal is said inside the open dialog, which stays open.
bool SaysItIsAFolder(const ProbeOutput& r, const TempFolder& temp, const std::string& words = JapaneseText(0x03CC)) {
  return r.out.find("note text=\"" + temp.File("dir.dxf") + " " + words + "\"") != std::string::npos;
}

TEST(LanguageCopies, AFullDiskAtTheFirstStartLeavesNoCopyCut) {
  TempFolder temp("jv_probe_lang_full");
  // Room for one of the two files, not for both.
  SmallDisk disk(temp.Path() / "home", 56);
  JV_REQUIRE_SMALL_DISK(disk);
  const fs::path home = disk.Path(), shipped = fs::path(JORVAK_SOURCE_DIR) / "Lang";
  for (int start = 0; start < 2; ++start) {
    const ProbeOutput r = OpenAFolder(temp, home);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(SaysItIsAFolder(r, temp)) << "start " << start << "\n" << r.out;
    int copies = 0;
    for (const auto& e : fs::directory_iterator(home / "Lang")) {
      EXPECT_EQ(ReadAll(e.path()), ReadAll(shipped / e.path().filename())) << e.path() << " whole";
      ++copies;
    }
    EXPECT_EQ(copies, start == 0 ? 1 : 2);
    // Space freed: the next start makes the copy that is missing.
    if (start == 0) {
      ASSERT_TRUE(disk.Grow(4096));
    }
  }
}

// A copy changed by the user, or made before texts were added, that lacks
// texts: the shipped file's stand in for them, its own stay.
TEST(LanguageCopies, ACopyThatLacksTextsShowsTheShippedOnes) {
  TempFolder temp("jv_probe_lang_lacks");
  const fs::path home = temp.Path() / "home";
  fs::create_directories(home / "Lang");
  temp.Write("home/Lang/Japanese.txt", "(03CC)" + jv::Cp932Literal("私家版") + "\r\n");
  const ProbeOutput r = OpenAFolder(temp, home);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(SaysItIsAFolder(r, temp, "私家版")) << "its own text stays\n" << r.out;
  EXPECT_NE(r.out.find("prompt \"" + JapaneseText(0x1001) + "\""), std::string::npos)
      << "the shipped text stands in for one it lacks\n" << r.out;
}

}  // namespace
}  // namespace language_copies
