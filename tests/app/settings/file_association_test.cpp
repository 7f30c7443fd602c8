/*
 * Checks how the program registers itself for a file type on a freedesktop system.
 * AssociateFileType writes a desktop entry and a MIME package below a data folder, then refreshes
 * the databases through a runner that is passed in, and returns an empty string on success or an
 * error text. The tests pass a recording runner and a fake tool finder, so they can inspect the
 * written files and the argument lists without touching the user's own associations. RunTool is
 * tried with real programs, and the last test goes through the dialog's buttons, which use the
 * same injected parts.
 */
#include "app/settings/file_association.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QPushButton>

#include "app/settings/config_dlg.h"
#include "platform/ui/recording_ui_services.h"
#include "qt_test_application.h"
#include "temp_folder.h"

namespace {

struct ExecCase {
  const char* name;
  const char* path;
  const char* argument;  // as written after "Exec="
};
class ExecArgumentTest : public testing::TestWithParam<ExecCase> {};
TEST_P(ExecArgumentTest, ProgramPathIsOneQuotedArgument) {
  EXPECT_EQ(jv::DesktopExecArgument(GetParam().path), GetParam().argument);
}
// Two escapings apply in turn, first the quoting of the argument and then that of the string
// value. A single backslash becomes two and then four; a double quote becomes \" and then \\".
const ExecCase kExec[] = {
    {"plain", "/usr/bin/jorvak", R"("/usr/bin/jorvak")"},
    // a blank would otherwise split the path and start /opt/My
    {"blank", "/opt/My Apps/jorvak", R"("/opt/My Apps/jorvak")"},
    // reserved characters take a backslash, which the string value doubles
    {"quote", "/opt/a\"b/jorvak", R"("/opt/a\\"b/jorvak")"},
    {"dollar_and_backtick", "/opt/$x`y`/jorvak", R"("/opt/\\$x\\`y\\`/jorvak")"},
    {"backslash", "/opt/a\\b/jorvak", R"("/opt/a\\\\b/jorvak")"},
    // a lone % would be read as a field code
    {"percent", "/opt/100%f/jorvak", R"("/opt/100%%f/jorvak")"},
};
INSTANTIATE_TEST_SUITE_P(Association, ExecArgumentTest, testing::ValuesIn(kExec),
                         [](const auto& i) { return std::string(i.param.name); });

struct Call {
  std::string program;
  std::vector<std::string> args;
};

class AssociationTest : public testing::Test {
 protected:
  std::string Home() const { return dir_.Path().string() + "/data"; }
  // The runner notes the call even when it is told to fail, and its error begins with the program
  // name, which the button test looks for. It captures this, so it must not outlive the fixture.
  jv::ToolRunner Recorder(bool ok = true) {
    return [this, ok](const std::string& program, const std::vector<std::string>& args, std::string& error) {
      calls_.push_back({program, args});
      if (!ok) error = program + ": exit 1";
      return ok;
    };
  }
  TempFolder dir_{"jv_assoc"};
  std::vector<Call> calls_;
};

TEST_F(AssociationTest, Jv1WritesAQuotedEntryAndAMimePackage) {
  const std::string error = jv::AssociateFileType(jv::AssociationKind::Jv1, "/opt/My Apps/jorvak", Home(),
                                                  Recorder(), [](const std::string&) { return false; });
  EXPECT_EQ(error, "");
  const std::string desktop = dir_.Read("data/applications/jorvak-jv1.desktop");
  EXPECT_NE(desktop.find("[Desktop Entry]\n"), std::string::npos);
  // The newlines on both sides pin a complete line. %f stands outside the quotes because a field
  // code inside a quoted argument is not expanded.
  EXPECT_NE(desktop.find("\nExec=\"/opt/My Apps/jorvak\" %f\n"), std::string::npos) << desktop;
  EXPECT_NE(desktop.find("\nMimeType=application/x-jorvak-drawing;\n"), std::string::npos);
  const std::string mime = dir_.Read("data/mime/packages/jorvak-jv1.xml");
  EXPECT_NE(mime.find("<mime-type type=\"application/x-jorvak-drawing\">"), std::string::npos);
  EXPECT_NE(mime.find("<glob pattern=\"*.jv1\"/>"), std::string::npos) << mime;
  // The tools get argument lists; absent optional tools are not run.
  ASSERT_EQ(calls_.size(), 1u);
  // The finder reported no tool as present, yet this one still ran: it is required, and its
  // failure counts as an error.
  EXPECT_EQ(calls_[0].program, "update-mime-database");
  EXPECT_EQ(calls_[0].args, std::vector<std::string>{Home() + "/mime"});
}

TEST_F(AssociationTest, DxfRunsEveryInstalledTool) {
  EXPECT_EQ(jv::AssociateFileType(jv::AssociationKind::Dxf, "/usr/bin/jorvak", Home(), Recorder(),
                                  [](const std::string&) { return true; }),
            "");
  EXPECT_NE(dir_.Read("data/mime/packages/jorvak-dxf.xml").find("<glob pattern=\"*.dxf\"/>"), std::string::npos);
  EXPECT_NE(dir_.Read("data/applications/jorvak-dxf.desktop").find("MimeType=image/vnd.dxf;"), std::string::npos);
  // With every tool found, the two optional ones follow the MIME database update. ASSERT stops the
  // test here if there are fewer calls, since the lines below index the vector.
  ASSERT_EQ(calls_.size(), 3u);
  EXPECT_EQ(calls_[1].program, "update-desktop-database");
  EXPECT_EQ(calls_[1].args, std::vector<std::string>{Home() + "/applications"});
  EXPECT_EQ(calls_[2].program, "xdg-mime");
  // xdg-mime takes the name of the desktop file, not its path.
  EXPECT_EQ(calls_[2].args, (std::vector<std::string>{"default", "jorvak-dxf.desktop", "image/vnd.dxf"}));
}

TEST_F(AssociationTest, FailuresAreReported) {
  EXPECT_NE(jv::AssociateFileType(jv::AssociationKind::Jv1, "/usr/bin/jorvak", Home(), Recorder(false),
                                  [](const std::string&) { return false; }),
            "");
  // A file where the data folder should be: nothing can be written.
  dir_.Write("blocked", "x");
  // Drops the call recorded by the first half, so the final check sees only the blocked attempt.
  // The finder says yes there, which shows that the failed write, and not an absent tool, kept the
  // runner idle.
  calls_.clear();
  EXPECT_NE(jv::AssociateFileType(jv::AssociationKind::Jv1, "/usr/bin/jorvak", dir_.File("blocked"), Recorder(),
                                  [](const std::string&) { return true; }),
            "");
  EXPECT_TRUE(calls_.empty());
}

TEST_F(AssociationTest, RunToolPassesArgumentsWithoutAShell) {
  std::string error;
  // A shell would split this name at the blanks and end the command at the semicolon; the exact
  // file exists only if it arrived as one argument.
  const std::string marker = dir_.File("made by touch; echo x");
  EXPECT_TRUE(jv::RunTool("touch", {marker}, error)) << error;
  EXPECT_TRUE(std::filesystem::exists(marker));
  EXPECT_FALSE(jv::RunTool("false", {}, error));
  EXPECT_FALSE(jv::RunTool("/nonexistent/tool", {}, error));
  EXPECT_FALSE(error.empty());
}

TEST_F(AssociationTest, ButtonsBeepOnSuccessAndSayWhenItFailed) {
  // This fixture has no SetUp that creates the Qt application, and the dialog below needs one.
  TestApplication();
  jv::RecordingUiServices ui;
  jv::ScopedUi scope(ui);
  TConfigDlg c(dir_.Slash());
  c.AssociationProgramPath = "/opt/My Apps/jorvak";
  c.AssociationDataHome = Home();
  c.AssociationRunner = Recorder();
  c.AssociationToolFinder = [](const std::string&) { return false; };
  c.SetQx7ButtonClick();
  EXPECT_EQ(ui.beeps, 1);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_NE(dir_.Read("data/applications/jorvak-jv1.desktop").find("Exec=\"/opt/My Apps/jorvak\" %f"),
            std::string::npos);
  c.AssociationRunner = Recorder(false);
  c.SetDxfButtonClick();
  // Still the one beep of the first click: a failure shows a message instead.
  EXPECT_EQ(ui.beeps, 1);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].icon, jv::MessageIcon::Stop);
  EXPECT_NE(ui.messages[0].text.find("update-mime-database"), std::string::npos);
}

}  // namespace
