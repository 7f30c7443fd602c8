// The stage list's life: a failed stage dropped from the end, the tool
// position at a command's start, and the stage names of the first NC line.
#include <gtest/gtest.h>

#include <string>

#include "core/machining/cam_state.h"
#include "core/machining/stage_list.h"

namespace {

jv::CamState TwoStages() {
  jv::CamState cam;
  jv::AddStage(cam);
  jv::AddStageLine(cam, "(MILL-10)");
  jv::CompleteStage(cam, 1, 2, 3, 4);
  jv::AddStage(cam);
  jv::AddStageLine(cam, "(MILL-6)");
  return cam;
}

TEST(StageList, DroppingRemovesOnlyTheLastStage) {
  jv::CamState cam = TwoStages();
  jv::DropLastStage(cam);
  ASSERT_EQ(cam.Stages.size(), 1u);
  EXPECT_EQ(cam.Stages[0].Lines, std::vector<std::string>{"(MILL-10)"});
  EXPECT_EQ(cam.Stages[0].EndX, 3);
  // The next stage takes the dropped one's index again.
  jv::AddStage(cam);
  EXPECT_EQ(jv::CompleteStage(cam, 0, 0, 0, 0), 1);
  jv::DropLastStage(cam);
  jv::DropLastStage(cam);
  jv::DropLastStage(cam);  // empty: nothing happens
  EXPECT_TRUE(cam.Stages.empty());
}

TEST(StageList, ToolGoesToTheOriginOnlyWhileNoStageExists) {
  jv::CamState cam = TwoStages();
  cam.MachiningOrigin = {5, 6};
  cam.ToolPosition = {7, 8};
  jv::InitToolPosition(cam);
  EXPECT_EQ(cam.ToolPosition.x, 7);
  EXPECT_EQ(cam.ToolPosition.y, 8);
  cam.Stages.clear();
  jv::InitToolPosition(cam);
  EXPECT_EQ(cam.ToolPosition.x, 5);
  EXPECT_EQ(cam.ToolPosition.y, 6);
}

struct NameCase {
  const char* name;
  const char* prefix;
  double diameter;
  const char* expected;
};

const NameCase kNames[] = {
    {"WholeNumberHasNoPoint", "MILL-", 10, "MILL-10"},
    {"Fraction", "DRILL-", 3.5, "DRILL-3.5"},
    {"NoTrailingZeros", "MILL-", 0.25, "MILL-0.25"},
    // a binary fraction shown with at most 15 significant digits
    {"FifteenDigits", "MILL-", 0.1 + 0.2, "MILL-0.3"},
    {"Large", "MILL-", 300, "MILL-300"},
};

class StageNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(StageNameTest, PrefixAndShortestDiameter) {
  EXPECT_EQ(jv::ToolStageName(GetParam().prefix, GetParam().diameter), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Names, StageNameTest, testing::ValuesIn(kNames),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
