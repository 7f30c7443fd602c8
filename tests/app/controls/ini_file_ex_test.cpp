#include "app/controls/ini_file_ex.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace jv {
namespace {
namespace fs = std::filesystem;

class IniStringsTest : public testing::Test {
 protected:
  void SetUp() override {
    path_ = (fs::temp_directory_path() / ("jv_inix_" + std::to_string(getpid()) + "_" +
                                          testing::UnitTest::GetInstance()->current_test_info()->name() + ".ini"))
                .string();
    fs::remove(path_);
  }
  void TearDown() override { fs::remove(path_); }
  std::string Read() {
    std::ifstream in(path_, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  std::string path_;
};

TEST_F(IniStringsTest, EmptyListWritesOnlyTheCount) {
  { TIniFileEx(path_).WriteStrings("CAM", "Header", {}); }
  EXPECT_EQ(Read(), "[CAM]\r\nHeader_Count=0\r\n");
}

TEST_F(IniStringsTest, ShorterListKeepsStaleKeysButReadsShort) {
  { TIniFileEx(path_).WriteStrings("CAM", "Footer", {"M30", "%", "x"}); }
  { TIniFileEx(path_).WriteStrings("CAM", "Footer", {"M02"}); }
  EXPECT_EQ(Read(), "[CAM]\r\nFooter_Count=1\r\nFooter_0=M02\r\nFooter_1=%\r\nFooter_2=x\r\n");
  std::vector<std::string> lines{"old"};
  TIniFileEx(path_).ReadStrings("CAM", "Footer", lines);
  EXPECT_EQ(lines, std::vector<std::string>{"M02"});
}

TEST_F(IniStringsTest, MissingLineReadsEmptyAndMissingListEmpties) {
  std::ofstream(path_, std::ios::binary) << "[CAM]\r\nHeader_Count=2\r\nHeader_0=%\r\n";
  std::vector<std::string> lines{"old"};
  TIniFileEx ini(path_);
  ini.ReadStrings("CAM", "Header", lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"%", ""}));
  ini.ReadStrings("CAM", "ToolHeader", lines);
  EXPECT_TRUE(lines.empty());
}

TEST_F(IniStringsTest, DamagedCountDoesNotRunAway) {
  std::ofstream(path_, std::ios::binary) << "[CAM]\r\nHeader_Count=-4\r\nFooter_Count=2147483647\r\n";
  std::vector<std::string> lines{"old"};
  TIniFileEx ini(path_);
  ini.ReadStrings("CAM", "Header", lines);
  EXPECT_TRUE(lines.empty());
  ini.ReadStrings("CAM", "Footer", lines);
  EXPECT_LE(lines.size(), 100000u);
}

}  // namespace
}  // namespace jv
