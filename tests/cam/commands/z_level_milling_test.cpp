// The Z-level writer on a square chained clockwise from (10, 0), approached
// from below: the levels a profile gives, the offsets they stand at (read
// from the written X and Y words), and the profile check.
#include "cam/commands/z_level_milling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>
#include <string>
#include <vector>

#include "core/machining/stage_list.h"
#include "core/contours/contour_offset.h"
#include "stage_output_double.h"
#include "tests/pi.h"

namespace {

using stage_test::LineEntry;
using stage_test::Lines;
using stage_test::RecordedOutput;

jv::tgDrawBase LineProfile(double x1, double y1, double x2, double y2) {
  jv::tgDrawBase e;
  e.Type = jv::kLine;
  e.SetR(0, x1), e.SetR(1, y1), e.SetR(2, x2), e.SetR(3, y2);
  return e;
}

jv::tgDrawBase ArcProfile(double cx, double cy, double r, double a1, double a2) {
  jv::tgDrawBase e;
  e.Type = jv::kArc;
  e.SetR(0, cx), e.SetR(1, cy), e.SetR(2, r), e.SetR(3, a1), e.SetR(4, a2);
  return e;
}

// Tool 4, speed 1000, Z feed 50, XY feed 200, retract 10, approach height
// 2, depth step 4; line in, no tool header or footer.
jv::CamPageValues ZLevelPage() {
  jv::CamPageValues page;
  page.Params.Diameter = 4, page.Params.S = 1000, page.Params.ZF = 50, page.Params.F = 200;
  page.Params.IZ = 10, page.Params.R = 2, page.Params.Q = 4;
  return page;
}

struct ZLevel {
  jv::CamState cam;
  RecordedOutput out;
  jv::ContourBuffer buffer;
  jv::ZLevelStage stage;
  int offsets = 0, failAt = 0;  // failAt: the offset call that fails, 0 none
  ZLevel() {
    cam.ToolDiameter = 4;
    jv::AddStage(cam);
    // The square (0, 0)-(20, 20) clockwise, cut at (10, 0).
    const jv::tgContour square[] = {LineEntry(10, 0, 0, 0), LineEntry(0, 0, 0, 20), LineEntry(0, 20, 20, 20),
                                         LineEntry(20, 20, 20, 0), LineEntry(20, 0, 10, 0)};
    for (const jv::tgContour& e : square) buffer[buffer.ContourCount++] = e;
  }
  ~ZLevel() { EXPECT_EQ(stage_test::ArcsEndingWhereTheyStart(lines()), Lines{}); }
  const Lines& Write(const jv::CamPageValues& page, const jv::tgDrawBase& profile, jv::CamPoint p = {10, -10}) {
    const jv::ContourOffset offset = [this](jv::ContourBuffer& b, double d) {
      jv::UserNotes notes;
      return ++offsets != failAt && jv::OffsetContour(b, d, notes);
    };
    stage = jv::WriteZLevelNc(page, cam, buffer, profile, p, offset, out);
    return lines();
  }
  const Lines& lines() const { return cam.Stages.back().Lines; }
  // The lines that start with the text (and hold the second one).
  Lines Starting(const std::string& text, const std::string& holding = {}) const {
    Lines found;
    for (const std::string& l : lines())
      if (l.rfind(text, 0) == 0 && l.find(holding) != std::string::npos) found.push_back(l);
    return found;
  }
};

struct ProfileCase {
  const char* name;
  jv::tgDrawBase profile;
  double step;
  Lines depths;  // the plunge of each level
  Lines starts;  // the approach to S on the bottom edge: its Y is minus the offset
  double lastZ;
  jv::CamPoint p = {10, -10};  // clear of the wall at every level
};

const ProfileCase kProfiles[] = {
    // 1.2 out per 4 down: offsets of 2 + 1.2, 2.4 and 3
    {"SlopedLine", LineProfile(0, 0, 3, -10), 4, {"G01Z-4.0F50", "G01Z-8.0F50", "G01Z-10.0F50"},
     {"X10.0Y-3.2F200", "X10.0Y-4.4F200", "X10.0Y-5.0F200"}, -10},
    {"DrawnFromTheBottom", LineProfile(3, -10, 0, 0), 4, {"G01Z-4.0F50", "G01Z-8.0F50", "G01Z-10.0F50"},
     {"X10.0Y-3.2F200", "X10.0Y-4.4F200", "X10.0Y-5.0F200"}, -10},
    {"GoingLeft", LineProfile(50, 7, 47, -3), 4, {"G01Z-4.0F50", "G01Z-8.0F50", "G01Z-10.0F50"},
     {"X10.0Y-3.2F200", "X10.0Y-4.4F200", "X10.0Y-5.0F200"}, -10},
    {"VerticalLine", LineProfile(0, 0, 0, -10), 4, {"G01Z-4.0F50", "G01Z-8.0F50", "G01Z-10.0F50"},
     {"X10.0Y-2.0F200", "X10.0Y-2.0F200", "X10.0Y-2.0F200"}, -10},
    {"StepBeyondTheHeight", LineProfile(0, 0, 3, -10), 20, {"G01Z-10.0F50"}, {"X10.0Y-5.0F200"}, -10},
    // a quarter circle of radius 10 falling to the right: 8, 9.798 and 10
    // out, the bottom on the arc's end; approached from 15 below, as the
    // wall stands 10 out at the bottom
    {"QuarterArc", ArcProfile(0, 0, 10, 0, kPi / 2), 4, {"G01Z-4.0F50", "G01Z-8.0F50", "G01Z-10.0F50"},
     {"X10.0Y-10.0F200", "X10.0Y-11.798F200", "X10.0Y-12.0F200"}, -10, {10, -15}},
    // the same wall drawn on the left of its centre
    {"QuarterArcOnTheLeft", ArcProfile(0, 0, 10, kPi / 2, kPi), 4, {"G01Z-4.0F50", "G01Z-8.0F50", "G01Z-10.0F50"},
     {"X10.0Y-10.0F200", "X10.0Y-11.798F200", "X10.0Y-12.0F200"}, -10, {10, -15}},
};

class ZLevelProfileTest : public testing::TestWithParam<ProfileCase> {};

TEST_P(ZLevelProfileTest, LevelsAndTheirOffsetsFollowTheProfile) {
  const ProfileCase& c = GetParam();
  jv::CamPageValues page = ZLevelPage();
  page.Params.Q = c.step;
  ZLevel z;
  z.Write(page, c.profile, c.p);
  EXPECT_TRUE(z.stage.finished);
  EXPECT_EQ(z.Starting("G01Z"), c.depths);
  EXPECT_EQ(z.Starting("X10.0Y", "F200"), c.starts);
  EXPECT_DOUBLE_EQ(z.stage.lastZ, c.lastZ);
  // No retract between levels: only the approach height and the end.
  EXPECT_EQ(z.Starting("G00Z"), (Lines{"G00Z2.0", "G00Z10.0"}));
  EXPECT_EQ(z.lines().back(), "");
}

INSTANTIATE_TEST_SUITE_P(Profiles, ZLevelProfileTest, testing::ValuesIn(kProfiles),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(ZLevelWriter, StageHeadAndOneLevelInFull) {
  jv::CamPageValues page = ZLevelPage();
  page.Params.Q = 20;
  ZLevel z;
  z.cam.ToolPosition = {-30, 0};
  const Lines& lines = z.Write(page, LineProfile(0, 0, 0, -10));
  EXPECT_EQ(lines, (Lines{"(MILL-4)", "G90G00X10.0Y-10.0", "M03S1000", "G00Z2.0", "G01Z-10.0F50", "X10.0Y-2.0F200",
                          "X0.0Y-2.0", "G02X-2.0Y0.0R2.0", "G01X-2.0Y20.0", "G02X0.0Y22.0R2.0", "G01X20.0Y22.0",
                          "G02X22.0Y20.0R2.0", "G01X22.0Y0.0", "G02X20.0Y-2.0R2.0", "G01X10.0Y-2.0",
                          "X10.0Y-10.0", "G00Z10.0", ""}));
  EXPECT_EQ(z.cam.ToolPosition.x, 10);
  EXPECT_EQ(z.cam.ToolPosition.y, -10);
  EXPECT_EQ(z.out.rapids, 1);
}

TEST(ZLevelWriter, EveryLevelIsRecordedInFull) {
  ZLevel z;
  z.Write(ZLevelPage(), LineProfile(0, 0, 3, -10));
  // The tool at P, then per level the approach, four sides with their
  // corners, each with the tool at its end, and the exit.
  std::vector<int> level = {1};
  for (int k = 0; k < 9; ++k) level.insert(level.end(), {k % 2 ? 102 : 101, 100});
  level.push_back(1);
  std::vector<int> expected = {100};
  for (int k = 0; k < 3; ++k) expected.insert(expected.end(), level.begin(), level.end());
  EXPECT_EQ(z.out.Kinds(), expected);
}

TEST(ZLevelWriter, RightTurnBendsTheApproachArcButKeepsTheContour) {
  jv::CamPageValues page = ZLevelPage();
  page.Params.Q = 20;
  page.Approach = jv::ApproachKind::ArcIn;
  ZLevel z;
  z.cam.ToLeft = false;
  const Lines& lines = z.Write(page, LineProfile(0, 0, 0, -10));
  // L 8 straight up: E 3 to the left of W (10, -8 + 3 * sqrt(3)).
  EXPECT_EQ(lines[5], "G01X7.0Y-2.804F200");
  EXPECT_EQ(lines[6], "G02X10.0Y-2.0R6.0");
  EXPECT_EQ(lines[7], "G01X0.0Y-2.0");  // still towards -x
}

TEST(ZLevelWriter, OffsetFailingFirstLeavesTheStageUnfinished) {
  ZLevel z;
  z.failAt = 1;
  z.Write(ZLevelPage(), LineProfile(0, 0, 3, -10));
  EXPECT_FALSE(z.stage.finished);
  EXPECT_EQ(z.Starting("G01Z"), Lines{});
  EXPECT_EQ(z.Starting("G00Z10.0"), Lines{});
}

TEST(ZLevelWriter, OffsetFailingAtTheThirdLevelEndsTheStageAfterTheSecond) {
  ZLevel z;
  z.failAt = 4;  // the tool radius, then one offset per level
  z.Write(ZLevelPage(), LineProfile(0, 0, 3, -10));
  EXPECT_TRUE(z.stage.finished);
  EXPECT_EQ(z.Starting("G01Z"), (Lines{"G01Z-4.0F50", "G01Z-8.0F50"}));
  EXPECT_DOUBLE_EQ(z.stage.lastZ, -8);
  EXPECT_EQ(Lines(z.lines().end() - 3, z.lines().end()), (Lines{"X10.0Y-10.0", "G00Z10.0", ""}));
}

TEST(ZLevelWriter, ShortApproachArcsAreLeftOutAtOneDecimal) {
  // P 0.05 below S of the first level: the approach and exit arcs end on
  // the words of where the tool stands.
  jv::CamPageValues page = ZLevelPage();
  page.FloatPoint = 1;
  page.Approach = jv::ApproachKind::ArcInOut;
  page.ArcsByRadius = false;
  ZLevel z;
  z.Write(page, LineProfile(0, 0, 0, -10), {10, -2.05});
  EXPECT_EQ(z.Starting("G03X10.0Y-2.0"), Lines{});
  EXPECT_EQ(z.Starting("G03X10.0Y-2.1"), Lines{});
}

// Every level is approached as contour milling approaches its path: the
// tool keeps its radius from the wall as it stands at that level, the
// contour moved out by the profile's distance from its top. A plunge or an
// approach nearer the wall at any level refuses the whole stage. Tool 4,
// approached from below the bottom side (y = 0).
struct ZLevelApproachCase {
  const char* name;
  jv::tgDrawBase profile;
  jv::ApproachKind kind;
  jv::CamPoint p;
  int refusal;
};

const ZLevelApproachCase kZLevelApproaches[] = {
    // a straight wall 1 from P: the plunge would cut 1 into it
    {"PlungeIntoAStraightWall", LineProfile(0, 0, 0, -10), jv::ApproachKind::LineIn, {10, -1}, jv::kZLevelApproachCutsText},
    {"ClearOfAStraightWall", LineProfile(0, 0, 0, -10), jv::ApproachKind::LineIn, {10, -2.5}, 0},
    // 1.2 out per 4 down: 4 from the wall clears the first level (3.2), not
    // the second (4.4)
    {"WallComesNearerBelow", LineProfile(0, 0, 3, -10), jv::ApproachKind::LineIn, {10, -4}, jv::kZLevelApproachCutsText},
    {"ClearAtTheBottom", LineProfile(0, 0, 3, -10), jv::ApproachKind::LineIn, {10, -5.5}, 0},
    // the arcs in and out swing 1.5 either side of the way up, clear
    {"ArcsInAndOut", LineProfile(0, 0, 0, -10), jv::ApproachKind::ArcInOut, {10, -6}, 0},
    {"ArcsInAndOutFromWithinTheRadius", LineProfile(0, 0, 0, -10), jv::ApproachKind::ArcInOut, {10, -1.5},
     jv::kZLevelApproachCutsText},
};

class ZLevelApproachTest : public testing::TestWithParam<ZLevelApproachCase> {};

TEST_P(ZLevelApproachTest, EveryLevelIsApproachedClearOfItsWall) {
  const ZLevelApproachCase& c = GetParam();
  jv::CamPageValues page = ZLevelPage();
  page.Approach = c.kind;
  ZLevel z;
  z.Write(page, c.profile, c.p);
  EXPECT_EQ(z.stage.refusal, c.refusal);
  EXPECT_EQ(z.stage.finished, c.refusal == 0);
}

INSTANTIATE_TEST_SUITE_P(Approaches, ZLevelApproachTest, testing::ValuesIn(kZLevelApproaches),
                         [](const auto& i) { return std::string(i.param.name); });

struct RefusalCase {
  const char* name;
  jv::tgDrawBase profile;
  int refusal;
};

const RefusalCase kRefusals[] = {
    {"SlopedLine", LineProfile(0, 0, 3, -10), 0},
    {"HorizontalLine", LineProfile(0, 0, 10, 0.00004), 0xB118},
    {"QuarterArc", ArcProfile(0, 0, 5, 0, kPi / 2), 0},
    {"LastQuarterArc", ArcProfile(0, 0, 5, 1.5 * kPi, 2 * kPi), 0},
    {"AcrossTheTop", ArcProfile(0, 0, 5, kPi / 4, 3 * kPi / 4), 0xB11A},
    {"HalfCircle", ArcProfile(0, 0, 5, 0, kPi), 0xB119},
};

class ZLevelRefusalTest : public testing::TestWithParam<RefusalCase> {};

TEST_P(ZLevelRefusalTest, ProfileIsTakenOrRefusedWithItsMessage) {
  EXPECT_EQ(jv::ZLevelProfileRefusal(GetParam().profile), GetParam().refusal);
}

INSTANTIATE_TEST_SUITE_P(Profiles, ZLevelRefusalTest, testing::ValuesIn(kRefusals),
                         [](const auto& i) { return std::string(i.param.name); });

// Profiles that need more levels than one stage cuts, or move the contour
// farther than an offset goes, are refused with both numbers before any
// level is written.
struct BoundCase {
  const char* name;
  jv::tgDrawBase profile;
  double step, toolRadius;
  jv::ZLevelBound expected;
};

const BoundCase kBounds[] = {
    {"ThousandLevels", LineProfile(0, 0, 3, -10), 0.01, 2, {}},
    {"TenThousandLevels", LineProfile(0, 0, 3, -10), 0.001, 2, {0xB141, 10000, 1000}},
    {"StepFinerThanTheHeightsTell", LineProfile(0, 0, 3, -10), 1e-300, 2, {0xB141, 1e301, 1000}},
    {"TallProfile", LineProfile(0, 0, 0, -1e300), 1, 2, {0xB141, 1e300, 1000}},
    {"ArcLevelsCounted", ArcProfile(0, 0, 50, 0, kPi / 2), 0.01, 2, {0xB141, 5000, 1000}},
    {"WideSlope", LineProfile(0, 0, 1e6, -10), 1, 2, {0xB142, 1e6 + 2, 1000}},
    {"WideWithTheTool", LineProfile(0, 0, 900, -10), 1, 150, {0xB142, 1050, 1000}},
    {"WideArc", ArcProfile(0, 0, 2000, 1.5 * kPi, 2 * kPi), 5, 2, {0xB142, 2002, 1000}},
    {"AsWideAsAnOffsetGoes", LineProfile(0, 0, 998, -10), 1, 2, {}},
};

class ZLevelBoundTest : public testing::TestWithParam<BoundCase> {};

TEST_P(ZLevelBoundTest, IsRefusedWithTheNumberAndTheLimit) {
  const BoundCase& c = GetParam();
  const jv::ZLevelBound b = jv::ZLevelPastBounds(c.profile, c.step, c.toolRadius);
  EXPECT_EQ(b.text, c.expected.text);
  EXPECT_NEAR(b.value, c.expected.value, 1e-9 * std::max(1.0, c.expected.value));
  EXPECT_EQ(b.limit, c.expected.limit);
}

INSTANTIATE_TEST_SUITE_P(Profiles, ZLevelBoundTest, testing::ValuesIn(kBounds),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
