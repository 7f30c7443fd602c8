// Two programs on one program folder, one with a drawing and one started
// without a file beside it, ended together by SIGTERM as a log-out ends
// them: each saves its settings and history. The first to
// finish took the other's temporary settings file while it was still being
// written, whose rename then failed: "設定を保存できませんでした。" and that
// program's settings and history were lost (7 of 9 runs). Real processes,
// several rounds, as the meeting of the two saves is a matter of timing.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <string>
#include <vector>

#include "probe_process.h"
#include "probe_runner.h"
#include "temp_folder.h"

namespace programs_ending_together {

using probe_test::LinesStartingWith;
using probe_test::Process;
using probe_test::Shell;

constexpr int kRounds = 10;

std::vector<std::string> TemporaryFiles(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    if (name.find(".saving-") != std::string::npos) names.push_back(name);
  }
  return names;
}

TEST(ProgramsEndingTogether, EachSavesItsSettingsAndHistory) {
  TempFolder temp("jv_probe_end_together");
  temp.Write("line.probe", "command 2000\nclick 0 0\nclick 10 10\n");
  const std::string file = temp.File("drawing.jv1");
  ASSERT_EQ(probe_test::Probe("--save " + Shell(file) + " " + Shell(temp.File("line.probe"))).status, 0);
  temp.Write("serve.probe", "serve\n");
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    TempFolder folder("jv_probe_end_together_home");
    const std::filesystem::path home = probe_test::ProgramFolderWithTexts(folder);
    const std::vector<std::string> env = {"QT_QPA_PLATFORM=offscreen", "JORVAK_HOME=" + home.string()};
    Process first({JORVAK_PROBE, "--listen", "--log", "--home", home.string(), "--open", file, temp.File("serve.probe")},
                  env);
    ASSERT_TRUE(first.WaitForLine("serving")) << first.out;
    Process second({JORVAK_PROBE, "--listen", "--log", "--home", home.string(), temp.File("serve.probe")}, env);
    ASSERT_TRUE(second.WaitForLine("serving")) << second.out;

    first.Signal(SIGTERM);
    second.Signal(SIGTERM);
    EXPECT_EQ(first.Wait(), 0) << first.out;
    EXPECT_EQ(second.Wait(), 0) << second.out;
    for (const Process* p : {&first, &second}) {
      EXPECT_EQ(LinesStartingWith(p->out, "message "), std::vector<std::string>{}) << p->out;
      EXPECT_EQ(LinesStartingWith(p->out, "main window closed").size(), 1u) << p->out;
    }
    // One of the two saves came last and stays whole; nothing half-written
    // is left beside it.
    EXPECT_EQ(TemporaryFiles(home), std::vector<std::string>{});
    const std::string ini = folder.Read("home/Jorvak.ini");
    EXPECT_NE(ini.find("ToolPanelWidth="), std::string::npos) << ini;
    EXPECT_NE(ini.find("\r\n", ini.size() - 2), std::string::npos) << ini;
  }
}

}  // namespace programs_ending_together
