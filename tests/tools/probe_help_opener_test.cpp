// The help page is shown by the desktop's opener (xdg-open), which starts
// at once and may fail after it started ("no method available" where the
// desktop has no browser). Its exit status decides: a page nothing showed
// is said with its place, on both roads to the help. A stand-in opener
// gives each outcome through the real program.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "probe_runner.h"
#include "temp_folder.h"

namespace {

using probe_test::LinesStartingWith;
using probe_test::Probe;
using probe_test::ProbeOutput;
using probe_test::Shell;

struct OpenerRow {
  const char* name;
  const char* road;    // the script line that asks for the help
  const char* opener;  // the stand-in's shell script; nullptr: no such program
  bool shown;
};

void PrintTo(const OpenerRow& r, std::ostream* os) { *os << r.name; }

class HelpOpener : public testing::TestWithParam<OpenerRow> {};

TEST_P(HelpOpener, SaysThePagesPlaceWhenNothingShowedIt) {
  const OpenerRow& r = GetParam();
  TempFolder temp("jv_probe_help_opener");
  const std::filesystem::path home = probe_test::ProgramFolderWithTexts(temp);
  const std::string opener = temp.File("opener");
  if (r.opener) {
    temp.Write("opener", std::string("#!/bin/sh\n") + r.opener);
    ASSERT_EQ(chmod(opener.c_str(), 0755), 0);
  }
  temp.Write("s.probe", r.road);
  // A process of its own: the opener is a child of the row's program.
  const ProbeOutput out = Probe("--log --home " + Shell(home.string()) + " --opener " + Shell(opener) + " " +
                                    Shell(temp.File("s.probe")),
                                "timeout 60 ");
  ASSERT_EQ(out.status, 0) << out.out;
  const std::filesystem::path page = std::filesystem::path(JORVAK_PROBE).parent_path() / "Jorvak.html";
  EXPECT_EQ(LinesStartingWith(out.out, "open-url -> "),
            std::vector<std::string>{r.shown ? "open-url -> shown" : "open-url -> failed"})
      << out.out;
  const std::vector<std::string> said =
      r.shown ? std::vector<std::string>{} : std::vector<std::string>{probe_test::JapaneseText(0x0391) + page.string()};
  EXPECT_EQ(probe_test::SaidTexts(out.out), said) << out.out;
}

const OpenerRow kOpeners[] = {
    {"shown", "action HelpItem\n", "exit 0\n", true},
    // xdg-open on a desktop with no browser: it started, then failed
    {"no_method_available", "action HelpItem\n",
     "echo \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n", false},
    {"no_method_available_by_its_key", "key shift+F1\n",
     "echo \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n", false},
    {"opener_not_installed", "action HelpItem\n", nullptr, false},
    {"opener_killed", "action HelpItem\n", "kill -KILL $$\n", false},
};

INSTANTIATE_TEST_SUITE_P(Help, HelpOpener, testing::ValuesIn(kOpeners),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
