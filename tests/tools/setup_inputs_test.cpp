// The test command stops before it builds when an input the tests need
// from outside the tree is missing, and names it: a machine without the
// shared data or rs274 ran those tests as skipped and came out green.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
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

}  // namespace
}  // namespace setup_inputs
