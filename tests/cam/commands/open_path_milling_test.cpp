// The open-contour, line-cut and mouse-mill writers on hand-made paths, and
// the depth passes they share. NC lines are written out by hand.
#include "cam/commands/open_path_milling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "core/machining/stage_list.h"
#include "stage_output_double.h"

namespace {

using stage_test::LineEntry;
using stage_test::Lines;
using stage_test::Page;
using stage_test::RecordedOutput;

// (0, 2) to (10, 2), a quarter circle round (10, 4) to (12, 4), up to
// (12, 12).
std::vector<jv::tgContour> Hook() {
  jv::tgContour arc;
  arc.Kind = jv::kContourCounterClockwise;
  arc.CX() = 10, arc.CY() = 4, arc.R() = 2;
  // Angles are in radians: 1.5 pi puts the start at (10, 4 - 2), where the first line ends, and 2
  // pi the end at (10 + 2, 4), where the last line begins.
  arc.StartAngle() = 1.5 * std::numbers::pi, arc.EndAngle() = 2 * std::numbers::pi;
  return {LineEntry(0, 2, 10, 2), arc, LineEntry(12, 4, 12, 12)};
}

// The four sides come back to (0, 0), so this path is passed to the writer as closed.
std::vector<jv::tgContour> OpenSquare() {
  return {LineEntry(0, 0, 10, 0), LineEntry(10, 0, 10, 10), LineEntry(10, 10, 0, 10), LineEntry(0, 10, 0, 0)};
}

// Keeps the state, the recorded drawing output and the writer's result of one run together, so
// that two runs in one test do not mix their lines.
struct OpenPathWriter {
  jv::CamState cam;
  RecordedOutput out;
  bool complete = false;
  OpenPathWriter() {
    cam.ToolDiameter = 4;
    cam.StartZ = 0;
    // The stage has to exist before a writer runs and before lines() is read, as lines() takes the
    // last one.
    jv::AddStage(cam);
  }
  // Checked after every test body that uses this struct: an arc given by R whose end words equal
  // its start words fixes no centre, so none may be written.
  ~OpenPathWriter() { EXPECT_EQ(stage_test::ArcsEndingWhereTheyStart(lines()), Lines{}); }
  const Lines& lines() const { return cam.Stages.back().Lines; }
};

TEST(OpenContourWriter, FeedsFromBAlongThePathToEAndBackToBBetweenPasses) {
  OpenPathWriter w;
  w.complete = jv::WriteOpenContourNc(Page(), w.cam, Hook(), -5, 0, 12, 17, w.out);
  // The plunge has already set G01, so the first two moves carry no code. After the G03 a line
  // needs G01 again, and the leg to E writes it even though it is then in force.
  const Lines pass1 = {"G00Z2.0", "G01Z-2.0F50", "X0.0Y2.0F200", "X10.0Y2.0", "G03X12.0Y4.0R2.0",
                       "G01X12.0Y12.0", "G01X12.0Y17.0"};
  Lines expected = {"(MILL-4)", "M01", "G90G00X-5.0Y0.0", "M03S1000"};
  expected.insert(expected.end(), pass1.begin(), pass1.end());
  // The move back to B needs no code because the lift has just set G00.
  expected.insert(expected.end(), {"G00Z10.0", "X-5.0Y0.0"});
  Lines pass2 = pass1;
  // The second pass differs in its depth alone: another step of 2 from -2 would reach -4, so it
  // stops at the end Z, -3.
  pass2[1] = "G01Z-3.0F50";
  expected.insert(expected.end(), pass2.begin(), pass2.end());
  expected.insert(expected.end(), {"G00Z10.0", "M05", ""});
  EXPECT_EQ(w.lines(), expected);
  EXPECT_TRUE(w.complete);
  // The rapid to B recorded, then only the first pass with tool circles.
  EXPECT_EQ(w.out.Kinds(), (std::vector<int>{0, 100, 1, 100, 101, 100, 103, 100, 101, 100, 100, 1, 0}));
  EXPECT_EQ(w.out.rapids, 1);
  EXPECT_EQ(w.cam.ToolPosition.x, 12);
  EXPECT_EQ(w.cam.ToolPosition.y, 17);
  EXPECT_EQ(w.cam.StageName, "MILL-4");
}

TEST(LineCutWriter, OpenPathGoesUpAndBackToItsStartBetweenPasses) {
  OpenPathWriter w;
  w.complete = jv::WriteLineCutNc(Page(), w.cam, Hook(), false, w.out);
  EXPECT_EQ(w.lines(), (Lines{"(MILL-4)", "M01", "G90G00X0.0Y2.0", "M03S1000", "G00Z2.0",
                              "G01Z-2.0F50", "X10.0Y2.0F200", "G03X12.0Y4.0R2.0", "G01X12.0Y12.0",
                              "G00Z10.0", "X0.0Y2.0", "G00Z2.0",
                              "G01Z-3.0F50", "X10.0Y2.0F200", "G03X12.0Y4.0R2.0", "G01X12.0Y12.0",
                              "G00Z10.0", "M05", ""}));
  EXPECT_EQ(w.out.Kinds(), (std::vector<int>{100, 101, 100, 103, 100, 101, 100, 0}));
  EXPECT_EQ(w.out.rapids, 1);  // drawn, not recorded
  EXPECT_EQ(w.cam.ToolPosition.x, 12);
  EXPECT_EQ(w.cam.ToolPosition.y, 12);
}

TEST(LineCutWriter, ClosedPathPlungesAgainAtItsStartWithoutLifting) {
  OpenPathWriter w;
  // With closed set, the last side ends over the next plunge, so no lift or rapid stands between
  // the passes.
  w.complete = jv::WriteLineCutNc(Page(), w.cam, OpenSquare(), true, w.out);
  EXPECT_EQ(w.lines(), (Lines{"(MILL-4)", "M01", "G90G00X0.0Y0.0", "M03S1000", "G00Z2.0",
                              "G01Z-2.0F50", "X10.0Y0.0F200", "X10.0Y10.0", "X0.0Y10.0", "X0.0Y0.0",
                              "G01Z-3.0F50", "X10.0Y0.0F200", "X10.0Y10.0", "X0.0Y10.0", "X0.0Y0.0",
                              "G00Z10.0", "M05", ""}));
  // One entry of 100 before the first side and one after each of the four make nine; the second
  // pass adds none.
  EXPECT_EQ(w.out.Kinds(), (std::vector<int>{100, 101, 100, 101, 100, 101, 100, 101, 100}));
}

TEST(LineCutWriter, ArcFirstCarriesItsCodeAndTheFeed) {
  OpenPathWriter w;
  std::vector<jv::tgContour> path = Hook();
  // Without its first line the path starts with the arc, at (10, 2).
  path.erase(path.begin());
  jv::CamPageValues page = Page();
  page.Params.Q = 5;  // one pass
  jv::WriteLineCutNc(page, w.cam, path, false, w.out);
  EXPECT_EQ(w.lines()[5], "G01Z-3.0F50");
  // The plunge left G01 in force, so the arc must name G03 itself; as the first move of the pass
  // it also takes the feed.
  EXPECT_EQ(w.lines()[6], "G03X12.0Y4.0R2.0F200");
  EXPECT_EQ(w.lines()[7], "G01X12.0Y12.0");
  EXPECT_EQ(w.lines()[8], "G00Z10.0");
}

TEST(LineCutWriter, ArcsEndingOnTheWordsOfTheirStartAreLeftOut) {
  // A join arc about (10, 0.05) of radius 0.05 from -90 degrees to
  // (10.04, 0.02): at one decimal it starts and ends on X10.0Y0.0.
  jv::tgContour arc;
  arc.Kind = jv::kContourCounterClockwise;
  arc.CX() = 10, arc.CY() = 0.05, arc.R() = 0.05;
  // The end lies (0.04, -0.03) from the centre, a distance of 0.05, so it is on the circle.
  arc.StartAngle() = -std::numbers::pi / 2, arc.EndAngle() = std::atan2(-0.03, 0.04);
  jv::CamPageValues page = Page();
  // The case depends on this: with two decimals the end would read X10.04Y0.02 and no longer match
  // the start.
  page.FloatPoint = 1;
  page.Params.Q = 5;  // one pass
  OpenPathWriter w;
  const std::vector<jv::tgContour> path = {LineEntry(0, 0, 10, 0), arc, LineEntry(10.04, 0.02, 10.04, 10)};
  jv::WriteLineCutNc(page, w.cam, path, false, w.out);
  // Drops the five lines before the plunge and the three from the lift on. The last line carries
  // no G01, since no G03 was written to leave.
  EXPECT_EQ(Lines(w.lines().begin() + 5, w.lines().end() - 3),
            (Lines{"G01Z-3.0F50", "X10.0Y0.0F200", "X10.0Y10.0"}));
  EXPECT_EQ(w.out.Kinds(), (std::vector<int>{100, 101, 100, 103, 100, 101, 100}));  // still shown
  // Left out first, the feed goes on the first line written.
  OpenPathWriter first;
  // The path now begins with the arc. As that is not written, F200 has to move to the line after
  // it, or the pass would have no feed.
  jv::WriteLineCutNc(page, first.cam, std::span(path).subspan(1), false, first.out);
  EXPECT_EQ(first.lines()[6], "X10.0Y10.0F200");
}

struct MouseMill : OpenPathWriter {
  // The writer takes its points from cam.Holes, not from an argument. Each is given as flag, x, y.
  void Path(std::initializer_list<jv::tgHole> points) { cam.Holes = points; }
};

TEST(MouseMillWriter, RapidLegsKeepTheirCodeUntilAFeedLegAndTheFirstCarriesTheFeed) {
  MouseMill w;
  // A flag describes the leg that arrives at its point: 1 is a rapid, 0 a feed move. So the legs
  // to (10, 0) and (10, 10) are rapids and the one to (0, 10) cuts, using the F200 written on the
  // first leg.
  w.Path({{0, 0, 0}, {1, 10, 0}, {1, 10, 10}, {0, 0, 10}});
  w.complete = jv::WriteMouseMillNc(Page(), w.cam, w.out);
  EXPECT_EQ(w.lines(), (Lines{"(MILL-4)", "M01", "G90G00X0.0Y0.0", "M03S1000",
                              "G00Z2.0", "G01Z-2.0F50", "G00X10.0Y0.0F200", "X10.0Y10.0", "G01X0.0Y10.0",
                              "G00Z10.0", "X0.0Y0.0",
                              "G00Z2.0", "G01Z-3.0F50", "G00X10.0Y0.0F200", "X10.0Y10.0", "G01X0.0Y10.0",
                              "G00Z10.0", "M05", ""}));
  // Outlines on every pass; the way back to P0 only on the first.
  EXPECT_EQ(w.out.Kinds(), (std::vector<int>{100, 1000, 1000, 1001, 0, 1000, 1000, 1001}));
  EXPECT_EQ(w.out.moves[3].d[4], 2);  // the tool radius
  EXPECT_EQ(w.cam.ToolPosition.x, 0);
  EXPECT_EQ(w.cam.ToolPosition.y, 10);
}

TEST(MouseMillWriter, FeedLegsAfterTheDepthMoveCarryNoCode) {
  MouseMill w;
  w.Path({{0, 0, 0}, {0, 10, 0}, {1, 20, 0}});
  jv::CamPageValues page = Page();
  page.Params.Q = 5;
  jv::WriteMouseMillNc(page, w.cam, w.out);
  // G01 is still in force from the plunge; only the change to a rapid on the next leg needs a
  // code.
  EXPECT_EQ(w.lines()[6], "X10.0Y0.0F200");
  EXPECT_EQ(w.lines()[7], "G00X20.0Y0.0");
}

TEST(MouseMillWriter, SinglePointOnlyPlunges) {
  MouseMill w;
  // With no second point there are no legs, but the lift and the move back to the point are still
  // written between the passes.
  w.Path({{0, 5, 5}});
  jv::WriteMouseMillNc(Page(), w.cam, w.out);
  EXPECT_EQ(w.lines(), (Lines{"(MILL-4)", "M01", "G90G00X5.0Y5.0", "M03S1000", "G00Z2.0", "G01Z-2.0F50",
                              "G00Z10.0", "X5.0Y5.0", "G00Z2.0", "G01Z-3.0F50", "G00Z10.0", "M05", ""}));
}

struct OpenPathDepthCase {
  const char* name;
  double start, step, end;
  std::vector<double> depths;
};

class PathDepthTest : public testing::TestWithParam<OpenPathDepthCase> {};

TEST_P(PathDepthTest, PassesGoDownToTheEndZ) {
  const OpenPathDepthCase& c = GetParam();
  jv::CamParameters par;
  par.Q = c.step, par.EZ = c.end;
  std::vector<double> depths;
  std::vector<bool> lasts;
  // The callback gets the depth and, as its third argument, whether this is the last pass; the
  // result is true when the end Z was reached.
  EXPECT_TRUE(jv::ForEachDepthPass(c.start, par, [&](double z, bool, bool last) {
    depths.push_back(z);
    lasts.push_back(last);
  }));
  // Compares the doubles exactly, so a depth that merely rounds to the end Z would fail here.
  EXPECT_EQ(depths, c.depths);
  ASSERT_FALSE(lasts.empty());
  EXPECT_TRUE(lasts.back());
  // Together with the check above, this means that no pass before the final one is marked as last.
  EXPECT_EQ(std::count(lasts.begin(), lasts.end(), true), 1);
}

// In the last case the second pass stops 0.00006 above the end, so a third is needed: it would go
// to -9.99988 and is clamped to -5.
const OpenPathDepthCase kDepthCases[] = {
    // the last step is cut short to the end Z
    {"two_passes", 0, 2, -3, {-2, -3}},
    // start and end alike: the first step lands below and is clamped
    {"start_is_end", -1, 2, -1, {-1}},
    // -4.99998 rounds to -5 at four decimals: written as -5 exactly
    {"rounds_onto_end", 0, 2.49999, -5, {-2.49999, -5}},
    // -4.99994 rounds to -4.9999, above the end and not within 0.00005
    {"just_above_end", 0, 4.99994, -5, {-4.99994, -5}},
};
// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(PathDepths, PathDepthTest, testing::ValuesIn(kDepthCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(DepthPasses, StopAfter101PassesThatDoNotGetDeeper) {
  jv::CamParameters par;
  // A step of 0 keeps the depth at 0, so -1 is never reached and only the pass limit ends the
  // loop. The result is then false, yet one pass is still marked as last.
  par.Q = 0, par.EZ = -1;
  int passes = 0, lasts = 0;
  EXPECT_FALSE(jv::ForEachDepthPass(0, par, [&](double, bool, bool last) {
    ++passes;
    lasts += last;
  }));
  EXPECT_EQ(passes, 101);
  EXPECT_EQ(lasts, 1);
}

}  // namespace
