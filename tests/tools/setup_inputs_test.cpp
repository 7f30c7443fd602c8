// The test command stops before it builds when an input the tests need
// from outside the tree is missing, and names it: a machine without the
// shared data or rs274 ran those tests as skipped and came out green.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "probe_runner.h"
#include "temp_folder.h"

namespace setup_inputs {
namespace {

using probe_test::Shell;

const std::filesystem::path kTools = std::filesystem::path(JORVAK_SOURCE_DIR) / "tools";

TEST(TestInputs, EachMissingOneIsNamedAndFails) {
  const TempFolder temp("jv_test_inputs");
  std::filesystem::create_directories(temp / "shared/testdata");
  struct Case {
    const char* name;
    std::string shared, rs274;
    std::vector<std::string> named;
  };
  const std::string rs274 = (temp / "rs274").string();
  temp.Write("rs274", "#!/bin/sh\n");
  std::filesystem::permissions(rs274, std::filesystem::perms::owner_all);
  const Case cases[] = {
      // the cases folder gone, the data still there
      {"NoCases", (temp / "shared").string(), rs274, {"/shared/cases"}},
      // nothing beside the clone, and no interpreter
      {"NothingAtAll", (temp / "none").string(), (temp / "none/rs274").string(),
       {"/none/testdata", "/none/cases", "/none/rs274"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const probe_test::ProbeOutput r = probe_test::RunCommand("bash " + Shell((kTools / "test-inputs").string()) + " " + Shell(c.shared) + " " + Shell(c.rs274));
    EXPECT_NE(r.status, 0) << r.out;
    for (const std::string& name : c.named) EXPECT_NE(r.out.find("missing: " + temp.Path().string() + name), std::string::npos) << r.out;
  }
  std::filesystem::create_directories(temp / "shared/cases");
  const probe_test::ProbeOutput whole = probe_test::RunCommand("bash " + Shell((kTools / "test-inputs").string()) + " " + Shell((temp / "shared").string()) +
                         " " + Shell(rs274));
  EXPECT_EQ(whole.status, 0) << whole.out;
  EXPECT_EQ(whole.out, "");
}

// The set-up itself, in a clone with nothing beside it and nothing to
// install: it stops at the check, before it configures anything.
TEST(TestInputs, TheTestCommandStopsBeforeItBuilds) {
  const TempFolder temp("jv_setup_inputs");
  const std::filesystem::path clone = temp / "clone";
  std::filesystem::create_directories(clone / "tools");
  for (const char* name : {"setup", "test-inputs"}) std::filesystem::copy_file(kTools / name, clone / "tools" / name);
  temp.Write("clone/tools/packages.txt", "# nothing\n");
  const probe_test::ProbeOutput r = probe_test::RunCommand("bash " + Shell((clone / "tools/setup").string()) + " test");
  EXPECT_NE(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("missing: ../shared/testdata"), std::string::npos) << r.out;
  EXPECT_FALSE(std::filesystem::exists(clone / "build")) << r.out;
}

// The README's test command (and CI, which runs it through .ci/run) runs the
// tests under CI=true, which turns a test's missing input into a failure
// rather than a skip (tests/required_inputs.h). The command is taken from
// the README and run, with CI unset, in a clone whose cmake, ninja and ctest
// are stand-ins: ctest writes down the CI the tests would see.
TEST(TestCommand, RunsTheTestsUnderCi) {
  const std::filesystem::path source(JORVAK_SOURCE_DIR);
  std::string command;
  {
    std::ifstream readme(source / "README.md");
    bool next = false;
    for (std::string line; std::getline(readme, line);) {
      if (line.find("build and run every test:") != std::string::npos) next = true;
      else if (next && line.rfind("    ", 0) == 0) {
        command = line.substr(line.find_first_not_of(' '));
        break;
      }
    }
  }
  ASSERT_EQ(command, "bash tools/setup test");
  {
    std::ifstream ci(source / ".ci/run");
    const std::string run((std::istreambuf_iterator<char>(ci)), std::istreambuf_iterator<char>());
    EXPECT_NE(run.find("exec " + command), std::string::npos) << run;
  }
  const TempFolder temp("jv_test_command_ci");
  const std::filesystem::path clone = temp / "clone";
  std::filesystem::create_directories(clone / "tools");
  std::filesystem::copy_file(kTools / "setup", clone / "tools/setup");
  temp.Write("clone/tools/packages.txt", "# nothing\n");
  temp.Write("clone/tools/test-inputs", "exit 0\n");
  const std::string seen = temp.File("seen");
  const std::pair<const char*, std::string> standIns[] = {
      // cmake makes the folder it configures, as the real one does
      {"cmake", "for a; do [ \"$b\" = -B ] && mkdir -p \"$a\"; b=$a; done; exit 0\n"},
      {"ninja", "exit 0\n"},
      {"ctest", "echo \"CI=${CI-unset}\" >>" + Shell(seen) + "; exit 1\n"},
  };
  std::filesystem::create_directories(temp / "bin");
  for (const auto& [name, script] : standIns) {
    temp.Write(std::string("bin/") + name, "#!/bin/sh\n" + script);
    std::filesystem::permissions(temp / "bin" / name, std::filesystem::perms::owner_all);
  }
  const probe_test::ProbeOutput r = probe_test::RunCommand("cd " + Shell(clone.string()) + " && env -u CI PATH=" +
                                                           Shell(temp.File("bin")) + ":\"$PATH\" " + command);
  EXPECT_NE(r.status, 0) << r.out;  // the stand-in ctest fails
  EXPECT_EQ(temp.Read("seen"), "CI=true\n") << r.out;
}

}  // namespace
}  // namespace setup_inputs
