// The temporary commands reached by their keys in the running program,
// each inside another command that goes on afterwards.
#include <gtest/gtest.h>

#include <algorithm>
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

// One run of a script: the raw output with its exit status, and the lines the tests check picked
// out of it. The status is asserted first, so a failed run shows its output before its missing
// elements do.
struct Played {
  ProbeOutput out;
  std::vector<std::string> elements;
  std::string state;
};

class ProbeTemporary : public testing::Test {
 protected:
  // Writes the script, runs it on the test's own program folder and splits the output by line
  // prefix. A second call in the same test would reuse that folder, with whatever the first run
  // left in it.
  Played Play(const std::string& script) {
    temp_.Write("s.probe", script);
    Played r;
    r.out = Probe("--log --dump --home " + Shell(home_.Path().string()) + " " + Shell(temp_.File("s.probe")));
    r.elements = LinesStartingWith(r.out.out, "element ");
    const auto states = LinesStartingWith(r.out.out, "state ");
    // Calling back() on an empty vector is undefined, so a run without a state line leaves `state`
    // empty and the comparison with it fails.
    if (!states.empty()) r.state = states.back();
    return r;
  }
  // The space after the coordinates ends the match, so a longer last number doesn't pass. Deleted
  // elements match as well, since the dump lists them too.
  bool Has(const Played& r, const std::string& geom) const {
    return std::any_of(r.elements.begin(), r.elements.end(),
                       [&](const std::string& e) { return e.find("geom=" + geom + " ") != std::string::npos; });
  }
  void SetUp() override {
    std::filesystem::copy(std::filesystem::path(JORVAK_SOURCE_DIR) / "Lang", home_.Path() / "Lang",
                          std::filesystem::copy_options::recursive);
  }
  TempFolder home_{"jv_probe_temp_home"};
  TempFolder temp_{"jv_probe_temp"};
};

// The copy's base point 10,10 lands on 100,50, a shift of 90,40, which takes the line's other end
// from 20,10 to 110,50. The two undo steps are the line and the paste.
TEST_F(ProbeTemporary, CopyAndPasteByKeysInsideTheLineCommand) {
  const Played r = Play(
      "command 2000\ntype 10,10\ntype 20,10\n"
      "answer yes\nkey ctrl+c\ntype 10,10\n"
      "key ctrl+v\nmove 60 60\ntype 100,50\n"
      "type 0,0\n");
  ASSERT_EQ(r.out.status, 0) << r.out.out;
  EXPECT_EQ(std::filesystem::file_size(home_.Path() / "WORP.DAT"), 56u) << r.out.out;
  EXPECT_TRUE(Has(r, "10.000000,10.000000,20.000000,10.000000")) << r.out.out;
  EXPECT_TRUE(Has(r, "100.000000,50.000000,110.000000,50.000000")) << r.out.out;
  const auto prompts = LinesStartingWith(r.out.out, "prompt ");
  for (const char* p : {"prompt \"コピーの基準点を指示してください\"", "prompt \"貼り付ける位置を指示してください\""})
    EXPECT_NE(std::find(prompts.begin(), prompts.end(), p), prompts.end()) << p << "\n" << r.out.out;
  // The last point began a new line: the line command ran on.
  EXPECT_EQ(r.state, "state command=2000 step=2 modified=1 undo=2 redo=0") << r.out.out;
}

TEST_F(ProbeTemporary, CutByKeyDeletesAndWrites) {
  const Played r = Play(
      "command 2000\ntype 0,0\ntype 10,0\n"
      "answer yes\nkey ctrl+x\ntype 0,0\n");
  ASSERT_EQ(r.out.status, 0) << r.out.out;
  EXPECT_EQ(std::filesystem::file_size(home_.Path() / "WORP.DAT"), 56u) << r.out.out;
  EXPECT_EQ(r.state, "state command=2000 step=1 modified=1 undo=2 redo=0") << r.out.out;
  // A cut line stays in the dump marked as deleted, so one element is expected here, not none.
  ASSERT_EQ(r.elements.size(), 1u) << r.out.out;
  EXPECT_NE(r.elements[0].find(" deleted "), std::string::npos) << r.elements[0];
}

// The two clicks are corners of the box and must not be taken as the line's second point, which is
// 30,0. The zoom adds no undo step.
TEST_F(ProbeTemporary, BoxZoomByKeyBetweenTheTwoPointsOfALine) {
  const Played r = Play(
      "view 1 0 0\ncommand 2000\ntype 0,0\n"
      "key F1\nclick -20 -20\nclick 20 10\n"
      "type 30,0\n");
  ASSERT_EQ(r.out.status, 0) << r.out.out;
  EXPECT_TRUE(Has(r, "0.000000,0.000000,30.000000,0.000000")) << r.out.out;
  const auto views = LinesStartingWith(r.out.out, "view ");
  ASSERT_EQ(views.size(), 1u) << r.out.out;
  EXPECT_EQ(views[0].find("view scale=1.000000 "), std::string::npos) << views[0];
  EXPECT_EQ(r.state, "state command=2000 step=1 modified=1 undo=1 redo=0") << r.out.out;
}

// With the origin at 0,0.001, the typed 5,5 becomes 5,5.001. The second F11 ends the shift and
// takes no point, so 7,7 stays as typed.
TEST_F(ProbeTemporary, LocalOriginByKeyMovesTypedPoints) {
  const Played r = Play(
      "command 1000\nkey F11\ntype 0,0.001\n"
      "type 5,5\nkey F11\ntype 7,7\n");
  ASSERT_EQ(r.out.status, 0) << r.out.out;
  EXPECT_TRUE(Has(r, "5.000000,5.001000")) << r.out.out;
  EXPECT_TRUE(Has(r, "7.000000,7.000000")) << r.out.out;
  EXPECT_EQ(r.state, "state command=1000 step=1 modified=1 undo=2 redo=0") << r.out.out;
}

}  // namespace
