#include "app/controls/ini_file_ex.h"

#include <gtest/gtest.h>

#include "temp_folder.h"

namespace jv {
namespace {
class IniStringsTest : public testing::Test {
 protected:
  std::string Read() { return dir_.Read("Jorvak.ini"); }
  void Write(const std::string& bytes) { dir_.Write("Jorvak.ini", bytes); }
  TempFolder dir_{"jv_inix"};
  std::string path_ = dir_.File("Jorvak.ini");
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
  Write("[CAM]\r\nHeader_Count=2\r\nHeader_0=%\r\n");
  std::vector<std::string> lines{"old"};
  TIniFileEx ini(path_);
  ini.ReadStrings("CAM", "Header", lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"%", ""}));
  ini.ReadStrings("CAM", "ToolHeader", lines);
  EXPECT_TRUE(lines.empty());
}

TEST_F(IniStringsTest, DamagedCountDoesNotRunAway) {
  Write("[CAM]\r\nHeader_Count=-4\r\nFooter_Count=2147483647\r\n");
  std::vector<std::string> lines{"old"};
  TIniFileEx ini(path_);
  ini.ReadStrings("CAM", "Header", lines);
  EXPECT_TRUE(lines.empty());
  ini.ReadStrings("CAM", "Footer", lines);
  EXPECT_LE(lines.size(), 100000u);
}

}  // namespace
}  // namespace jv
