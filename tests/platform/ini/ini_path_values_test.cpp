// Paths in the settings file are UTF-8 whatever they hold, and what older
// files hold (CP932, or the UTF-8 bytes of a name CP932 lacked) reads back
// as the same path, whether its file is there or away.
#include "platform/ini/ini_path_values.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "temp_folder.h"

namespace jv {
namespace {

struct WrittenPath {
  const char* name;
  std::string path;
  std::string line;  // as the file holds it
};
class PathWritten : public testing::TestWithParam<WrittenPath> {};
TEST_P(PathWritten, ReadsBackAsTheSamePath) {
  TempFolder dir("jv_ini_paths");
  const std::string file = dir.File("Jorvak.ini");
  {
    TIniFile ini(file);
    WritePathValue(ini, "FOLDER", "Jv1Folder", GetParam().path);
  }
  EXPECT_EQ(dir.Read("Jorvak.ini"), "[FOLDER]\r\nJv1Folder=" + GetParam().line + "\r\n");
  const TIniFile ini(file);
  EXPECT_EQ(ReadPathValue(ini, "FOLDER", "Jv1Folder", "<none>"), GetParam().path);
}
const WrittenPath kWrittenPaths[] = {
    {"ascii", "/home/user/DRAW", "/home/user/DRAW"},
    // characters CP932 lacks: accents, Hangul; and one it holds
    {"accented_home", "/home/jos\xC3\xA9/Prog \xC3\xA9/DRAW", "/home/jos\xC3\xA9/Prog \xC3\xA9/DRAW"},
    {"korean_user", "/home/\xED\x99\x8D\xEA\xB8\xB8\xEB\x8F\x99/DRAW", "/home/\xED\x99\x8D\xEA\xB8\xB8\xEB\x8F\x99/DRAW"},
    {"japanese", "/home/u/\xE5\x9B\xB3\xE9\x9D\xA2", "/home/u/\xE5\x9B\xB3\xE9\x9D\xA2"},
    {"line_feed", "/tmp/a\nb", R"("/tmp/a\x0Ab")"},
    // Latin-1 bytes: no UTF-8, kept byte for byte
    {"no_utf8", "/home/caf\xE9", R"("/home/caf\xE9")"},
};
INSTANTIATE_TEST_SUITE_P(Ini, PathWritten, testing::ValuesIn(kWrittenPaths),
                         [](const auto& i) { return std::string(i.param.name); });

// Values of older files, read with a folder in which `present` exists.
struct OlderPath {
  const char* name;
  std::string value;
  const char* present;  // a file made in the folder first, or ""
  std::string path;     // what is read, relative to the folder
};
class OlderPathValue : public testing::TestWithParam<OlderPath> {};
TEST_P(OlderPathValue, ReadsAsThePathItWasWrittenFor) {
  TempFolder dir("jv_ini_old_paths");
  const OlderPath& r = GetParam();
  if (*r.present) dir.Write(r.present, "x");
  dir.Write("Jorvak.ini", "[FileHistory]\r\nFile1=" + r.value + "\r\n");
  const TIniFile ini(dir.File("Jorvak.ini"));
  EXPECT_EQ(ReadPathValue(ini, "FileHistory", "File1", "", dir.Path()), r.path);
}
const OlderPath kOlderPaths[] = {
    // 図面.jv1 in CP932
    {"cp932_name", "\x90\x7D\x96\xCA.jv1", "", "\xE5\x9B\xB3\xE9\x9D\xA2.jv1"},
    // 홍길동.jv1 kept as its UTF-8 bytes: read so also while the file is away
    {"utf8_name_cp932_lacks_file_away", "\xED\x99\x8D\xEA\xB8\xB8\xEB\x8F\x99.jv1", "",
     "\xED\x99\x8D\xEA\xB8\xB8\xEB\x8F\x99.jv1"},
    // C3 A9 is both é in UTF-8 and ﾃｩ in CP932: the reading whose file is
    // there wins, UTF-8 when neither is
    {"both_readings_utf8_file_there", "\xC3\xA9.jv1", "\xC3\xA9.jv1", "\xC3\xA9.jv1"},
    {"both_readings_cp932_file_there", "\xC3\xA9.jv1", "\xEF\xBE\x83\xEF\xBD\xA9.jv1", "\xEF\xBE\x83\xEF\xBD\xA9.jv1"},
    {"both_readings_none_there", "\xC3\xA9.jv1", "", "\xC3\xA9.jv1"},
    // bytes that are neither, kept by the older writer as they were
    {"raw_bytes_file_there", "caf\xE9.jv1", "caf\xE9.jv1", "caf\xE9.jv1"},
};
INSTANTIATE_TEST_SUITE_P(Ini, OlderPathValue, testing::ValuesIn(kOlderPaths),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace jv
