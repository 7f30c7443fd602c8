#include "platform/ini/ini_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <locale>
#include <ostream>
#include <string>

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

// A settings file past any real one's size (junk appended, a file of zeros)
// was read whole by every settings object: seconds at 64 MB, no end at 1 GB,
// and then written back with the settings after the junk. It reads as one
// that cannot be read, without reading it, and is left as it is; one of the
// bound's size still reads. A write that would take the file past the bound
// is refused too, the old file kept: the next start would refuse it whole.
struct SizeRow {
  const char* name;
  std::uintmax_t size;
  bool read;
  bool written;  // the write of Grid=2 (the zeros' line gains its line end)
};
void PrintTo(const SizeRow& r, std::ostream* os) { *os << r.name; }
class IniFileSizeTest : public IniFileTest, public testing::WithParamInterface<SizeRow> {};

TEST_P(IniFileSizeTest, PastTheBoundIsLeftAlone) {
  const SizeRow& row = GetParam();
  const std::string head = "[CONFIG]\r\nGrid=5\r\n";
  Write(head);
  std::filesystem::resize_file(path_, row.size);  // zeros after the head, on disk only where written
  const std::size_t reads = IniFileReads();
  {
    TIniFile ini(path_);
    EXPECT_EQ(ini.FileRead(), row.read);
    EXPECT_EQ(ini.ReadError(), row.read ? 0 : EFBIG);
    EXPECT_EQ(IniFileReadError(path_), ini.ReadError());
    EXPECT_EQ(ini.ReadFloat("CONFIG", "Grid", 1), row.read ? 5 : 1);
    ini.WriteString("CONFIG", "Grid", "2");
    std::string why;
    EXPECT_EQ(ini.UpdateFile(&why), row.written);
    EXPECT_EQ(ini.PassesTheBound(), row.read && !row.written);
    EXPECT_EQ(why.empty(), row.written);
  }
  if (!row.read) EXPECT_EQ(IniFileReads(), reads) << "not a byte of it read";
  EXPECT_EQ(std::filesystem::file_size(path_), row.written ? row.size + 2 : row.size);
  if (!row.written) {
    std::string start(head.size(), '\0');
    std::ifstream(path_, std::ios::binary).read(start.data(), std::streamsize(start.size()));
    EXPECT_EQ(start, head);
  }
}

const SizeRow kSizeRows[] = {
    {"two_bytes_below_the_bound", kMostIniFileBytes - 2, true, true},
    {"at_the_bound", kMostIniFileBytes, true, false},
    {"a_byte_past_the_bound", kMostIniFileBytes + 1, false, false},
    {"a_gigabyte", std::uintmax_t(1) << 30, false, false},
};
INSTANTIATE_TEST_SUITE_P(Ini, IniFileSizeTest, testing::ValuesIn(kSizeRows),
                         [](const auto& i) { return std::string(i.param.name); });

// Every settings object made while a shared read of its file lives takes
// that read: the start made seven, each reading the whole file. Another
// file's objects, and those made after it, read their own.
TEST_F(IniFileTest, ObjectsOfASharedReadReadTheFileOnce) {
  Write("[CONFIG]\r\nGrid=5\r\n");
  dir_.Write("other.ini", "[A]\r\nx=1\r\n");
  const std::size_t before = IniFileReads();
  {
    const SharedIniRead start(path_);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(TIniFile(path_).ReadFloat("CONFIG", "Grid", 1), 5);
    EXPECT_EQ(IniFileReadError(path_), 0);
    EXPECT_EQ(IniFileReads(), before + 1);
    EXPECT_EQ(TIniFile(dir_.File("other.ini")).ReadInteger("A", "x", 0), 1);
    EXPECT_EQ(IniFileReads(), before + 2);
  }
  Write("[CONFIG]\r\nGrid=7\r\n");
  EXPECT_EQ(TIniFile(path_).ReadFloat("CONFIG", "Grid", 1), 7);
  EXPECT_EQ(IniFileReads(), before + 3);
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

// Names are found as the file has always been read, now through an index
// of each section: ASCII letters in any case, double-byte characters
// exactly (their second byte may be a letter), the first of two entries.
struct LookupCase {
  const char* name;
  const char* file;
  const char* section;
  const char* key;
  const char* value;  // "<none>" when nothing is found
};
class IniLookupTest : public IniFileTest, public testing::WithParamInterface<LookupCase> {};
TEST_P(IniLookupTest, FindsWhatTheFileHolds) {
  Write(GetParam().file);
  const TIniFile ini(path_);
  EXPECT_EQ(ini.ReadString(GetParam().section, GetParam().key, "<none>"), GetParam().value);
  EXPECT_EQ(ini.ValueExists(GetParam().section, GetParam().key), std::string(GetParam().value) != "<none>");
}
const LookupCase kLookups[] = {
    {"letters_in_any_case", "[Cam]\r\nheader_0=%\r\n", "CAM", "HEADER_0", "%"},
    {"blanks_around_names", "[ S ]\r\n  k  =  v  \r\n", "s", "K", "v"},
    // ア is 83 41 and ャ 83 61: the second bytes are "A" and "a".
    {"second_byte_a_capital", "[S]\r\n\x83\x41=a\r\n\x83\x61=b\r\n", "S", "\x83\x41", "a"},
    {"second_byte_a_small_letter", "[S]\r\n\x83\x41=a\r\n\x83\x61=b\r\n", "S", "\x83\x61", "b"},
    {"section_of_double_bytes", "[\x83\x41]\r\nk=1\r\n", "\x83\x61", "k", "<none>"},
    {"first_of_two_entries", "[S]\r\nk=1\r\nK=2\r\n", "S", "k", "1"},
    {"not_in_a_later_section_of_the_name", "[S]\r\nk=1\r\n[T]\r\n[s]\r\nj=3\r\n", "S", "j", "<none>"},
    {"a_comment_is_no_key", "[S]\r\n;k=1\r\n", "S", ";k", "<none>"},
    {"lines_before_any_section", "k=1\r\n[S]\r\n", "S", "k", "<none>"},
    {"a_key_of_another_section", "[S]\r\n[T]\r\nk=1\r\n", "S", "k", "<none>"},
};
INSTANTIATE_TEST_SUITE_P(Ini, IniLookupTest, testing::ValuesIn(kLookups),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(IniFileTest, WritesGoToTheFirstOfTwoSectionsAndEraseTakesBoth) {
  Write("[S]\r\nk=1\r\n\r\n[T]\r\nt=1\r\n[s]\r\nk=2\r\n");
  {
    TIniFile ini(path_);
    ini.WriteString("S", "k", "3");
    ini.WriteString("S", "new", "4");
    EXPECT_EQ(ini.ReadString("S", "new", ""), "4");
  }
  EXPECT_EQ(Read(), "[S]\r\nk=3\r\nnew=4\r\n\r\n[T]\r\nt=1\r\n[s]\r\nk=2\r\n");
  {
    TIniFile ini(path_);
    ini.EraseSection("S");
    EXPECT_FALSE(ini.SectionExists("s"));
    EXPECT_EQ(ini.ReadString("T", "t", ""), "1");
    ini.WriteString("s", "k", "5");
  }
  EXPECT_EQ(Read(), "[T]\r\nt=1\r\n[s]\r\nk=5\r\n");
}

// A list of thousands of keys written into a section between others, one
// key deleted from its middle and more written: each key lands after the
// section's last entry and reads back, the blank line before the next
// section stays.
TEST_F(IniFileTest, ManyKeysOfOneSectionKeepTheirPlaces) {
  Write("[CAM]\r\nS=1000\r\n\r\n[FileHistory]\r\nFile1=a.jv1\r\n");
  constexpr int kKeys = 3000;
  {
    TIniFile ini(path_);
    for (int i = 0; i < kKeys; ++i) ini.WriteString("CAM", "Header_" + std::to_string(i), std::to_string(i));
    ini.DeleteKey("CAM", "Header_1500");
    ini.WriteString("CAM", "Header_Count", std::to_string(kKeys));
    ini.WriteString("CAM", "Header_5", "five");
  }
  std::string expected = "[CAM]\r\nS=1000\r\n";
  for (int i = 0; i < kKeys; ++i)
    if (i != 1500) expected += "Header_" + std::to_string(i) + "=" + (i == 5 ? "five" : std::to_string(i)) + "\r\n";
  expected += "Header_Count=3000\r\n\r\n[FileHistory]\r\nFile1=a.jv1\r\n";
  EXPECT_EQ(Read(), expected);
  const TIniFile ini(path_);
  EXPECT_EQ(ini.ReadString("cam", "header_2999", ""), "2999");
  EXPECT_FALSE(ini.ValueExists("CAM", "Header_1500"));
  EXPECT_EQ(ini.ReadSection("CAM").size(), size_t{kKeys + 1});
}

// A value never breaks its line. A file name holding a line feed ended its
// history entry there and left the rest as a line of no key; now such a
// value is written quoted with the byte as \xHH and reads back whole. A
// value with nothing to guard is written as it stands, as before.
struct GuardCase {
  const char* name;
  std::string value;
  std::string line;  // as the file holds it
};
class IniGuardTest : public IniFileTest, public testing::WithParamInterface<GuardCase> {};
TEST_P(IniGuardTest, WritesTheValueOnItsLineAndReadsItBack) {
  const GuardCase& c = GetParam();
  {
    TIniFile ini(path_);
    ini.WriteString("FileHistory", "File1", c.value);
    ini.WriteString("FileHistory", "File2", "/next.jv1");
  }
  EXPECT_EQ(Read(), "[FileHistory]\r\nFile1=" + c.line + "\r\nFile2=/next.jv1\r\n");
  const TIniFile ini(path_);
  EXPECT_EQ(ini.ReadString("FileHistory", "File1", "<none>"), c.value);
  EXPECT_EQ(ini.ReadString("FileHistory", "File2", "<none>"), "/next.jv1");
  EXPECT_EQ(ini.ValueEscaped("FileHistory", "File1"), c.line != c.value);
}
const GuardCase kGuards[] = {
    {"line_feed_in_a_file_name", "/tmp/a\nb.jv1", R"("/tmp/a\x0Ab.jv1")"},
    {"carriage_return", "a\rb", R"("a\x0Db")"},
    {"nul_and_escape", std::string("a\0\x1B", 3), R"("a\x00\x1B")"},
    {"delete", "a\x7F", R"("a\x7F")"},
    // quotes and backslashes inside the form are bytes too
    {"quote_and_backslash_beside_a_break", "C:\\\"x\"\n", R"("C:\x5C\x22x\x22\x0A")"},
    // the trail byte of 表 is a backslash; the lead byte stays as it is
    {"cp932_trail_backslash_and_a_break", "\x95\x5C\n", "\"\x95\\x5C\\x0A\""},
    // a plain value that would read as the form is written in it
    {"looks_like_the_form", R"("\x41")", R"("\x22\x5Cx41\x22")"},
    {"tab_stays_plain", "a\tb", "a\tb"},
    {"windows_folder_stays_plain", R"(C:\X\DRAW)", R"(C:\X\DRAW)"},
    {"quoted_text_stays_plain", "\"TYP\"", "\"TYP\""},
};
INSTANTIATE_TEST_SUITE_P(Ini, IniGuardTest, testing::ValuesIn(kGuards),
                         [](const auto& i) { return std::string(i.param.name); });

// What files written before the form hold reads as it did: only a quoted
// value whose every backslash starts a \xHH, with one at least, is the form.
struct OlderValueCase {
  const char* name;
  const char* line;
};
class IniOlderValueTest : public IniFileTest, public testing::WithParamInterface<OlderValueCase> {};
TEST_P(IniOlderValueTest, ReadsAsItStands) {
  Write(std::string("[S]\r\nK=") + GetParam().line + "\r\n");
  const TIniFile ini(path_);
  EXPECT_EQ(ini.ReadString("S", "K", ""), GetParam().line);
  EXPECT_FALSE(ini.ValueEscaped("S", "K"));
}
const OlderValueCase kOlderValues[] = {
    {"quoted_text", "\"M6\""},
    {"quoted_windows_folder", R"("C:\X\DRAW")"},
    {"escape_without_quotes", R"(C:\x12\DRAW)"},
    {"quoted_backslash_not_an_escape", R"("a\xZZ")"},
    {"quoted_with_a_quote_inside", R"("a"\x41")"},
    {"lone_quote", "\""},
};
INSTANTIATE_TEST_SUITE_P(Ini, IniOlderValueTest, testing::ValuesIn(kOlderValues),
                         [](const auto& i) { return std::string(i.param.name); });

// Bytes that are no text (a path that is no UTF-8) keep every byte.
TEST_F(IniFileTest, EscapedStringKeepsEveryByte) {
  const std::string latin1 = "/home/caf\xE9/a.jv1";
  {
    TIniFile ini(path_);
    ini.WriteEscapedString("S", "K", latin1);
    ini.WriteEscapedString("S", "Plain", "/home/a.jv1");
  }
  EXPECT_EQ(Read(), "[S]\r\nK=\"/home/caf\\xE9/a.jv1\"\r\nPlain=/home/a.jv1\r\n");
  const TIniFile ini(path_);
  EXPECT_EQ(ini.ReadString("S", "K", ""), latin1);
  EXPECT_TRUE(ini.ValueEscaped("S", "K"));
}

TEST_F(IniFileTest, UnwritableFileReportsFailure) {
  TIniFile ini(dir_.File("missing_dir/x.ini"));
  ini.WriteString("S", "K", "V");
  EXPECT_FALSE(ini.UpdateFile());
}

// A program that read the file, stalled, and wrote after another program's
// write put its older read back: the other's settings were gone. A write
// goes only onto the file as this object read it (or last wrote it).
struct StaleRow {
  const char* name;
  const char* before;  // the file when read; nullptr: none
  const char* after;   // what another program left before this write; nullptr: none
  bool written;
};
void PrintTo(const StaleRow& r, std::ostream* os) { *os << r.name; }
class IniStaleReadTest : public IniFileTest, public testing::WithParamInterface<StaleRow> {};

TEST_P(IniStaleReadTest, WritesOnlyOverWhatItRead) {
  const StaleRow& r = GetParam();
  if (r.before) Write(r.before);
  TIniFile ini(path_);
  ini.WriteString("CAM", "F", "300");
  std::error_code ec;
  if (r.after) Write(r.after);
  if (!r.after && r.before) std::filesystem::remove(path_, ec);
  std::string why = "unchanged";
  EXPECT_EQ(ini.UpdateFile(&why), r.written);
  EXPECT_EQ(ini.StaleRead(), !r.written);
  if (r.written) {
    EXPECT_EQ(Read(), std::string(r.before ? r.before : "") + "[CAM]\r\nF=300\r\n");
    // Its own write is what it holds now: a second one follows it.
    ini.WriteString("CAM", "S", "12000");
    EXPECT_TRUE(ini.UpdateFile());
    return;
  }
  EXPECT_EQ(why, "") << "no words of the system: nothing failed there";
  EXPECT_EQ(std::filesystem::exists(path_), r.after != nullptr);
  if (r.after) EXPECT_EQ(Read(), r.after);
}

const StaleRow kStaleRows[] = {
    {"unchanged_file", "[A]\r\nx=1\r\n", "[A]\r\nx=1\r\n", true},
    {"still_no_file", nullptr, nullptr, true},
    // another program's history and spindle speed since the read
    {"written_by_another_since", "[A]\r\nx=1\r\n", "[A]\r\nx=1\r\n[CAM]\r\nS=12000\r\n", false},
    {"made_by_another_since", nullptr, "[CAM]\r\nS=12000\r\n", false},
    {"removed_since", "[A]\r\nx=1\r\n", nullptr, false},
};
INSTANTIATE_TEST_SUITE_P(Ini, IniStaleReadTest, testing::ValuesIn(kStaleRows),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace jv
