#include "platform/ini/ini_file.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <locale>

#include "temp_folder.h"

namespace jv {
namespace {
class IniFileTest : public testing::Test {
 protected:
  void Write(const std::string& bytes) { dir_.Write("Jorvak.ini", bytes); }
  std::string Read() { return dir_.Read("Jorvak.ini"); }
  TempFolder dir_{"jv_ini"};
  std::string path_ = dir_.File("Jorvak.ini");
};

TEST_F(IniFileTest, CrlfFileWithCp932ValueSurvivesByteForByte) {
  // Font name ＭＳ ゴシック in CP932, a comment and an unknown key.
  const std::string original =
      "[CONFIG]\r\nFont=\x82\x6C\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4E\r\n; kept\r\nUnknown=1\r\n\r\n"
      "[DIM]\r\nArrowLen=2.5\r\n";
  Write(original);
  {
    TIniFile ini(path_);
    EXPECT_EQ(ini.ReadString("config", "FONT", ""), "\x82\x6C\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4E");
    ini.WriteString("CONFIG", "Font", ini.ReadString("CONFIG", "Font", ""));  // same value: no change
    ini.WriteFloat("DIM", "ArrowLen", 2.5);
    ASSERT_TRUE(ini.UpdateFile());
  }
  EXPECT_EQ(Read(), original);
}

TEST_F(IniFileTest, NewKeysGoToTheirSectionAndLinesEndInCrlf) {
  Write("[A]\nx=1\n\n[B]\ny=2\n");
  {
    TIniFile ini(path_);
    ini.WriteInteger("a", "z", 3);
    ini.WriteString("C", "w", "v");
  }
  EXPECT_EQ(Read(), "[A]\r\nx=1\r\nz=3\r\n\r\n[B]\r\ny=2\r\n[C]\r\nw=v\r\n");
}

struct IntegerCase {
  const char* name;
  const char* text;
  int expected;  // default is -7
};

class IniIntegerTest : public IniFileTest, public testing::WithParamInterface<IntegerCase> {};

TEST_P(IniIntegerTest, ReadsOrFallsBack) {
  Write(std::string("[S]\r\nK=") + GetParam().text + "\r\n");
  TIniFile ini(path_);
  EXPECT_EQ(ini.ReadInteger("S", "K", -7), GetParam().expected);
}

const IntegerCase kIntegerCases[] = {
    {"plain", "42", 42},
    {"negative", "-3", -3},
    {"blanks_around", "  12  ", 12},
    {"hex_dollar", "$1F", 31},
    {"hex_0x", "0x10", 16},
    {"colour_pattern", "$FFFFFFFF", -1},
    // malformed texts read as the default, never as a partial number
    {"trailing_letters", "12abc", -7},
    {"real", "1.5", -7},
    {"empty", "", -7},
    {"overflow", "99999999999", -7},
    {"sign_only", "-", -7},
};
INSTANTIATE_TEST_SUITE_P(Ini, IniIntegerTest, testing::ValuesIn(kIntegerCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(IniFileTest, MissingFileAndKeysGiveDefaults) {
  TIniFile ini(path_);
  EXPECT_EQ(ini.ReadString("X", "Y", "d"), "d");
  EXPECT_EQ(ini.ReadInteger("X", "Y", 5), 5);
  EXPECT_TRUE(ini.ReadBool("X", "Y", true));
  EXPECT_DOUBLE_EQ(ini.ReadFloat("X", "Y", 2.5), 2.5);
  EXPECT_FALSE(ini.SectionExists("X"));
}

// A folder where the settings file should be reads as no settings and is
// not written over; before, reading it threw and ended the program.
TEST_F(IniFileTest, AFolderOfTheNameGivesDefaultsAndCannotBeWritten) {
  std::filesystem::create_directories(path_);
  TIniFile ini(path_);
  EXPECT_EQ(ini.ReadString("CONFIG", "Language", "Japanese.txt"), "Japanese.txt");
  ini.WriteString("CONFIG", "Language", "English.txt");
  EXPECT_FALSE(ini.UpdateFile());
  EXPECT_TRUE(std::filesystem::is_directory(path_));
}

TEST_F(IniFileTest, BoolsAreIntegers) {
  Write("[S]\r\nA=5\r\nB=0\r\nC=yes\r\n");
  TIniFile ini(path_);
  EXPECT_TRUE(ini.ReadBool("S", "A", false));
  EXPECT_FALSE(ini.ReadBool("S", "B", true));
  EXPECT_TRUE(ini.ReadBool("S", "C", true));  // not a number: the default
  ini.WriteBool("S", "D", true);
  EXPECT_EQ(ini.ReadString("S", "D", ""), "1");
}

// A decimal comma in the user's locale must not leak into the file.
struct CommaPoint : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
};

TEST_F(IniFileTest, RealsUseAPointUnderACommaLocale) {
  std::locale saved = std::locale::global(std::locale(std::locale::classic(), new CommaPoint));
  const char* c = std::setlocale(LC_ALL, "de_DE.UTF-8");
  {
    TIniFile ini(path_);
    ini.WriteFloat("S", "A", 2.5);
    ini.WriteFloat("S", "B", 0.1);
    ini.WriteFloat("S", "C", 1e-5);
    ini.WriteFloat("S", "D", 1.0 / 3.0);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "A", 0), 2.5);
  }
  std::setlocale(LC_ALL, "C");
  std::locale::global(saved);
  EXPECT_EQ(Read(), "[S]\r\nA=2.5\r\nB=0.1\r\nC=1E-5\r\nD=0.333333333333333\r\n");
  TIniFile ini(path_);
  EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "C", 0), 1e-5);
  // Where de_DE.UTF-8 is not installed the C library keeps its point; the
  // C++ locale above still carries the comma.
  (void)c;
}

TEST_F(IniFileTest, CommaRealReadsAsDefault) {
  Write("[S]\r\nA=2,5\r\n");
  TIniFile ini(path_);
  EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "A", 9.0), 9.0);
}

TEST_F(IniFileTest, EraseSectionAndDeleteKey) {
  Write("[H]\r\nFile1=a\r\nFile2=b\r\n[Z]\r\nk=v\r\n");
  {
    TIniFile ini(path_);
    ini.EraseSection("h");
    ini.DeleteKey("Z", "K");
    ini.WriteString("H", "File1", "c");
  }
  EXPECT_EQ(Read(), "[Z]\r\n[H]\r\nFile1=c\r\n");
}

TEST_F(IniFileTest, KeysOfASectionInFileOrder) {
  Write("[S]\r\nb=1\r\n;c=2\r\na=3\r\n");
  TIniFile ini(path_);
  EXPECT_EQ(ini.ReadSection("s"), (std::vector<std::string>{"b", "a"}));
}

TEST_F(IniFileTest, UnwritableFileReportsFailure) {
  TIniFile ini(dir_.File("missing_dir/x.ini"));
  ini.WriteString("S", "K", "V");
  EXPECT_FALSE(ini.UpdateFile());
}

}  // namespace
}  // namespace jv
