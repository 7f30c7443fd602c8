// The program never writes a settings file its next start refuses to read.
// A file of exactly the bound (quick texts grown by use) was written back a
// few bytes past it after an ordinary run, without a word; the next start
// then refused it whole and ran on the defaults. The write is refused and
// said, on the exit's road and the settings dialog's, the old file kept,
// and the next start reads it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>

#include "platform/ini/ini_file.h"
#include "probe_runner.h"
#include "temp_folder.h"

namespace settings_bound {
namespace {

using probe_test::JapaneseText;
using probe_test::Occurrences;
using probe_test::ProbeOutput;
using probe_test::Shell;

// Quick texts of 80 characters up to the bound, the last one filled out so
// that the file is exactly that long.
std::string FileAtTheBound() {
  const size_t bound = jv::kMostIniFileBytes;
  std::string texts;
  int n = 0;
  const size_t head = std::string("[TEXT]\r\nQuickTextCount=00000\r\n").size();
  for (;; ++n) {
    const std::string line = "QuickText" + std::to_string(n) + "=" + std::string(80, 'x') + "\r\n";
    if (head + texts.size() + line.size() > bound) break;
    texts += line;
  }
  texts.insert(texts.size() - 2, std::string(bound - head - texts.size(), 'y'));
  char count[8];
  std::snprintf(count, sizeof count, "%05d", n);
  return "[TEXT]\r\nQuickTextCount=" + std::string(count) + "\r\n" + texts;
}

struct BoundRow {
  const char* name;
  const char* script;
  int refusal;  // what the refused write is said as, before the reason
};
void PrintTo(const BoundRow& row, std::ostream* os) { *os << row.name; }

const BoundRow kRows[] = {
    // the exit adds the CAM page's keys the file lacks
    {"AtTheExit", "view fit\n", 0x0381},
    // the settings dialog's OK writes every field
    {"AtTheSettingsDialogsOk", "fill GridEdit 2.5\naction ConfigButton\n", 0x054A},
};

class SettingsPastTheBound : public testing::TestWithParam<BoundRow> {};

TEST_P(SettingsPastTheBound, AreNotWrittenAndTheFileStaysReadable) {
  const BoundRow& row = GetParam();
  TempFolder home("jv_probe_settings_bound");
  std::filesystem::copy(std::filesystem::path(JORVAK_SOURCE_DIR) / "Lang", home / "Lang",
                        std::filesystem::copy_options::recursive);
  const std::string file = FileAtTheBound();
  ASSERT_EQ(file.size(), jv::kMostIniFileBytes);
  home.Write("Jorvak.ini", file);
  const ProbeOutput r = probe_test::ProbeScript(row.script, "--log --home " + Shell(home.Slash()));
  ASSERT_EQ(r.status, 0) << r.out;
  const std::string said = JapaneseText(row.refusal) + "\n" + JapaneseText(0x0468) +
                           std::to_string(jv::kMostIniFileBytes);
  EXPECT_EQ(Occurrences(r.out, said), 1u) << r.out.substr(0, 4000);
  EXPECT_TRUE(home.Read("Jorvak.ini") == file) << "the old file is kept";
  // The next start reads it: its quick texts, not the defaults.
  const ProbeOutput next = probe_test::ProbeScript("view fit\n", "--log --home " + Shell(home.Slash()));
  ASSERT_EQ(next.status, 0) << next.out;
  EXPECT_EQ(Occurrences(next.out, JapaneseText(0x0466)), 0u) << next.out.substr(0, 4000);
}

INSTANTIATE_TEST_SUITE_P(Probe, SettingsPastTheBound, testing::ValuesIn(kRows),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace settings_bound
