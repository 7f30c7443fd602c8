/*
 * Checks how string lists are kept in an ini section: a `_Count` key, then one numbered key per
 * line, from `_0` up. The tests either write through WriteStrings and compare the file's raw
 * bytes, or put raw bytes there and read them with ReadStrings. The lists handed to ReadStrings
 * start out holding "old", so contents that were not cleared would show.
 */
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
  // Built from dir_, so it must stay declared after it: members are initialised in order of
  // declaration.
  std::string path_ = dir_.File("Jorvak.ini");
};

TEST_F(IniStringsTest, EmptyListWritesOnlyTheCount) {
  { TIniFileEx(path_).WriteStrings("CAM", "Header", {}); }
  // The writer is a temporary, destroyed before this read, so the check holds whether it saves at
  // once or on destruction.
  EXPECT_EQ(Read(), "[CAM]\r\nHeader_Count=0\r\n");
}

TEST_F(IniStringsTest, ShorterListKeepsStaleKeysButReadsShort) {
  { TIniFileEx(path_).WriteStrings("CAM", "Footer", {"M30", "%", "x"}); }
  { TIniFileEx(path_).WriteStrings("CAM", "Footer", {"M02"}); }
  // The two stale keys remain in the file; the count of 1 alone keeps them out of the list read
  // next.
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
  // Header_1 is missing but counted, so it reads as an empty line and the list keeps its length of
  // 2.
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
  // A loose bound against a runaway; the table below pins exact sizes.
  EXPECT_LE(lines.size(), 100000u);
}

// A count that is no number of lines a list could have (2147483647 had
// every start read, and every exit write, thousands of keys, each found by
// walking the whole file) reads the lines the file holds: nothing there is
// lost, nothing missing is made up. A believed count keeps its empty lines.
struct CountCase {
  const char* name;
  const char* section;  // the [CAM] section's lines
  size_t size;
  const char* first;
  const char* last;
};
// The fixture already is a testing::Test, so the parameter comes through WithParamInterface;
// TestWithParam would add a second Test base.
class IniListCountTest : public IniStringsTest, public testing::WithParamInterface<CountCase> {};
TEST_P(IniListCountTest, ReadsTheLinesThere) {
  Write(std::string("[CAM]\r\n") + GetParam().section);
  std::vector<std::string> lines{"old"};
  TIniFileEx(path_).ReadStrings("CAM", "Header", lines);
  ASSERT_EQ(lines.size(), GetParam().size);
  // front() and back() are undefined on an empty vector, so an empty case ends here and its
  // `first` and `last` go unused.
  if (lines.empty()) return;
  EXPECT_EQ(lines.front(), GetParam().first);
  EXPECT_EQ(lines.back(), GetParam().last);
}
// 10000 is the largest count believed: with Header_0 alone it gives 10000 lines, the last one
// empty. At 10001 the keys are followed instead: Header_0 is there, Header_1 is not, so reading
// stops at one line and Header_2 is not reached. A missing count differs from a damaged one: the
// list is empty though Header_0 exists.
const CountCase kCounts[] = {
    {"past_any_list", "Header_Count=2147483647\r\nHeader_0=%\r\nFooter_0=M30\r\n", 1, "%", "%"},
    {"negative", "Header_Count=-4\r\nHeader_0=%\r\nHeader_1=M3\r\n", 2, "%", "M3"},
    {"no_number", "Header_Count=many\r\nHeader_0=%\r\n", 1, "%", "%"},
    {"past_what_a_number_holds", "Header_Count=99999999999\r\nHeader_0=%\r\n", 1, "%", "%"},
    {"one_past_the_most_stops_at_a_gap", "Header_Count=10001\r\nHeader_0=a\r\nHeader_2=c\r\n", 1, "a", "a"},
    {"the_most_is_believed", "Header_Count=10000\r\nHeader_0=a\r\n", 10000, "a", ""},
    {"no_count_no_list", "Header_0=a\r\n", 0, "", ""},
};
INSTANTIATE_TEST_SUITE_P(Ini, IniListCountTest, testing::ValuesIn(kCounts),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace jv
