// The closed-contour writer on hand-made contours and circles, and the
// approach-point test, the start cut and the circle path it relies on. NC
// lines are written out by hand from the tool and contour geometry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "cam/nc_arc_words.h"
#include "cam/commands/contour_milling.h"
#include "cam/ncview/nc_interpreter.h"
#include "core/machining/stage_list.h"
#include "stage_output_double.h"

namespace {

using stage_test::Lines;
using stage_test::LineEntry;
using stage_test::Page;
using stage_test::RecordedMove;
using stage_test::RecordedOutput;

// A square of side 10 around the origin that starts and ends at (-5, 0).
std::vector<jv::tgContour> Square() {
  return {LineEntry(-5, 0, -5, -5), LineEntry(-5, -5, 5, -5), LineEntry(5, -5, 5, 5), LineEntry(5, 5, -5, 5),
          LineEntry(-5, 5, -5, 0)};
}

struct Writer {
  jv::CamState cam;
  RecordedOutput out;
  bool complete = false;
  Writer() {
    cam.ToolDiameter = 4;
    jv::AddStage(cam);
  }
  ~Writer() { EXPECT_EQ(stage_test::ArcsEndingWhereTheyStart(cam.Stages.back().Lines), Lines{}); }
  const Lines& Write(const jv::CamPageValues& page, const std::vector<jv::tgContour>& contour, double px,
                     double py, double sx, double sy, bool circle) {
    complete = jv::WriteContourNc(page, cam, contour, px, py, sx, sy, circle, out);
    return cam.Stages.back().Lines;
  }
};

TEST(ContourWriter, LineApproachAroundASquareInTwoPasses) {
  Writer w;
  w.cam.ToolPosition = {-30, 0};
  const Lines& lines = w.Write(Page(), Square(), -10, 0, -5, 0, false);
  const Lines pass1 = {"G01Z-2.0F50", "X-5.0Y0.0F200", "X-5.0Y-5.0", "X5.0Y-5.0", "X5.0Y5.0", "X-5.0Y5.0",
                       "X-5.0Y0.0",   "X-10.0Y0.0"};
  Lines expected = {"(MILL-4)", "M01", "G90G00X-10.0Y0.0", "M03S1000", "G00Z2.0"};
  expected.insert(expected.end(), pass1.begin(), pass1.end());
  expected.push_back("G01Z-3.0F50");
  expected.insert(expected.end(), pass1.begin() + 1, pass1.end());
  expected.insert(expected.end(), {"G00Z10.0", "M05", ""});
  EXPECT_EQ(lines, expected);
  EXPECT_TRUE(w.complete);
  EXPECT_EQ(w.cam.StageName, "MILL-4");
  EXPECT_EQ(w.cam.ToolPosition.x, -10);  // the stage ends where it starts
  EXPECT_EQ(w.out.rapids, 1);
  // The tool at P; each pass approaches; the contour with the tool and the
  // exit only once.
  EXPECT_EQ(w.out.Kinds(), (std::vector<int>{100, 1, 101, 100, 101, 100, 101, 100, 101, 100, 101, 100, 1, 1}));
  EXPECT_EQ(w.out.moves[3].d[0], -5);  // tool circle at the end of the first line
  EXPECT_EQ(w.out.moves[3].d[1], -5);
  EXPECT_EQ(w.out.moves[2].d[5], 2);  // tool radius
}

TEST(ContourWriter, CoolantAndApproachFeedAndOriginShowInTheHead) {
  Writer w;
  w.cam.MachiningOrigin = {-10, 0};
  jv::CamPageValues page = Page();
  page.CoolantTag = 8;
  page.CoolantCaption = "M08";
  page.Params.AZF = 5;
  page.ToolHeader.clear();
  const Lines& lines = w.Write(page, Square(), -10, 0, -5, 0, false);
  EXPECT_EQ(Lines(lines.begin(), lines.begin() + 6),
            (Lines{"(MILL-4)", "G90G00X0.0Y0.0", "M03S1000", "M08", "G01Z2.0F5", "G01Z-2.0F50"}));
  EXPECT_EQ(lines[6], "X5.0Y0.0F200");
}

TEST(ContourWriter, ArcInAndOutAroundACircleFromOutsideWithIJ) {
  // Circle r 10 at the origin, P (20, 0): tool centre on r' 12, S (12, 0),
  // L 8. Arc centre A (18, 0), radius 6; E and T 3 off the line through
  // W (18 - 3*sqrt(3), 0): E above (right of the approach), T below.
  Writer w;
  w.cam.MillCircle = {0, 0, 12};
  jv::CamPageValues page = Page();
  page.Approach = jv::ApproachKind::ArcInOut;
  page.ArcsByRadius = false;  // the full circle is I and J in any case
  page.Params.Q = 5;          // one pass
  const Lines& lines = w.Write(page, {}, 20, 0, 12, 0, true);
  EXPECT_EQ(lines, (Lines{"(MILL-4)", "M01", "G90G00X20.0Y0.0", "M03S1000", "G00Z2.0", "G01Z-3.0F50",
                          "G01X12.804Y3.0F200", "G03X12.0Y0.0I5.196J-3.0", "G02I-12.0J0.0",
                          "G03X12.804Y-3.0I6.0J0.0", "G01X20.0Y0.0F200", "G00Z10.0", "M05", ""}));
  // P, approach line, entry arc, tool at E, full circle, exit arc, line
  // back, tool at T.
  EXPECT_EQ(w.out.Kinds(), (std::vector<int>{100, 1, 3, 100, 20, 3, 1, 100}));
  const RecordedMove& entry = w.out.moves[2];
  EXPECT_NEAR(entry.d[3], 5 * std::numbers::pi / 6, 1e-9);  // from E at 150 degrees
  EXPECT_NEAR(entry.d[4], std::numbers::pi, 1e-9);          // to S at 180
  EXPECT_EQ(w.out.moves[4].d[2], 12);
}

TEST(ContourWriter, ClockwiseArcInFromInsideWithR) {
  // P (2, 0) inside the circle r 10: r' 8, S (8, 0), L 6; A (3.5, 0), radius
  // 4.5; travelling right, E lies 2.25 to the left of W (3.5 + 2.25*sqrt(3), 0).
  Writer w;
  w.cam.ToLeft = false;
  w.cam.MillCircle = {0, 0, 8};
  jv::CamPageValues page = Page();
  page.Approach = jv::ApproachKind::ArcIn;
  page.Params.Q = 5;
  const Lines& lines = w.Write(page, {}, 2, 0, 8, 0, true);
  EXPECT_EQ(Lines(lines.begin() + 5, lines.end() - 3),
            (Lines{"G01Z-3.0F50", "G01X7.397Y2.25F200", "G02X8.0Y0.0R4.5", "G02I-8.0J0.0", "G01X2.0Y0.0"}));
  const RecordedMove& entry = w.out.moves[2];
  EXPECT_EQ(entry.kind, 2);
  EXPECT_NEAR(entry.d[3], 0, 1e-9);  // S at 0 degrees
  EXPECT_NEAR(entry.d[4], std::numbers::pi / 6, 1e-9);
}

TEST(ContourWriter, ArcEntriesCarryTheirCodeAndTheLineAfterThemG01) {
  // A half disc: the arc from (-5, 0) over the top to (5, 0)... travelled
  // clockwise, then the diameter back.
  jv::tgContour arc;
  arc.Kind = jv::kContourClockwise;
  arc.CX() = 0, arc.CY() = 0, arc.R() = 5, arc.StartAngle() = 0, arc.EndAngle() = std::numbers::pi;
  const std::vector<jv::tgContour> contour = {arc, LineEntry(5, 0, -5, 0)};
  Writer w;
  jv::CamPageValues page = Page();
  page.Params.Q = 5;
  Lines lines = w.Write(page, contour, -5, -5, -5, 0, false);
  EXPECT_EQ(Lines(lines.begin() + 6, lines.end() - 3), (Lines{"X-5.0Y0.0F200", "G02X5.0Y0.0R5.0", "G01X-5.0Y0.0",
                                                              "X-5.0Y-5.0"}));
  Writer ij;
  page.ArcsByRadius = false;
  lines = ij.Write(page, contour, -5, -5, -5, 0, false);
  EXPECT_EQ(lines[7], "G02X5.0Y0.0I5.0J0.0");
  EXPECT_EQ(ij.out.Kinds()[2], 102);
}

TEST(ContourWriter, ApproachArcsShorterThanTheResolutionAreLeftOut) {
  // Circle r 10, P (10.1, 0), S (10, 0), L 0.1: the entry arc from
  // E (10.010, 0.0375) and the exit arc to T (10.010, -0.0375) both end on
  // the words of where the tool stands at one decimal.
  Writer w;
  w.cam.ToolDiameter = 0.5;
  w.cam.MillCircle = {0, 0, 10};
  jv::CamPageValues page = Page();
  page.FloatPoint = 1;
  page.Approach = jv::ApproachKind::ArcInOut;
  page.ArcsByRadius = false;
  page.ToolHeader.clear(), page.ToolFooter.clear();
  const Lines pass = {"G01X10.0Y0.0F200", "G02I-10.0J0.0", "G01X10.1Y0.0F200"};
  Lines expected = {"(MILL-0.5)", "G90G00X10.1Y0.0", "M03S1000", "G00Z2.0", "G01Z-2.0F50"};
  expected.insert(expected.end(), pass.begin(), pass.end());
  expected.push_back("G01Z-3.0F50");
  expected.insert(expected.end(), pass.begin(), pass.end());
  expected.insert(expected.end(), {"G00Z10.0", ""});
  EXPECT_EQ(w.Write(page, {}, 10.1, 0, 10, 0, true), expected);
  // The display keeps both arcs.
  EXPECT_EQ(w.out.Kinds(), (std::vector<int>{100, 1, 3, 100, 20, 3, 1, 100, 1, 3, 100, 20}));
}

TEST(ArcCheck, FindsArcsOnTheWordsOfTheirStartAlsoWhenModal) {
  EXPECT_EQ(stage_test::ArcsEndingWhereTheyStart({"G90X1.0Y2.0", "G03X1.0Y2.0I1.0J0.0", "G02I1.0J0.0",
                                                  "G01X3.0Y2.0", "G02X3.0R1.0", "X3.0Y2.5R1.0", "X3.0R1.0"}),
            (Lines{"G03X1.0Y2.0I1.0J0.0", "G02X3.0R1.0", "X3.0R1.0"}));
}

struct DepthCase {
  const char* name;
  double startZ, step, endZ;
  std::vector<std::string> depths;
};

const DepthCase kDepths[] = {
    {"StepsThenTheEnd", 0, 2, -5, {"G01Z-2.0F50", "G01Z-4.0F50", "G01Z-5.0F50"}},
    {"StartAtTheEndIsOnePass", -3, 1, -3, {"G01Z-3.0F50"}},
    {"StepPastTheEndIsOnePass", 0, 10, -3, {"G01Z-3.0F50"}},
    // within 0.00005 of the end counts as there
    {"NearlyAtTheEnd", 0, 1.99998, -4, {"G01Z-2.0F50", "G01Z-4.0F50"}},
};

class DepthTest : public testing::TestWithParam<DepthCase> {};

TEST_P(DepthTest, PassesGoOneStepDeeperUpToTheEnd) {
  jv::CamPageValues page = Page();
  page.Params.BZ = GetParam().startZ, page.Params.Q = GetParam().step, page.Params.EZ = GetParam().endZ;
  Writer w;
  std::vector<std::string> depths;
  for (const std::string& l : w.Write(page, Square(), -10, 0, -5, 0, false))
    if (l.rfind("G01Z", 0) == 0) depths.push_back(l);
  EXPECT_EQ(depths, GetParam().depths);
  EXPECT_TRUE(w.complete);
}

INSTANTIATE_TEST_SUITE_P(Depths, DepthTest, testing::ValuesIn(kDepths),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(ContourWriter, AHundredAndOnePassesAtMost) {
  jv::CamPageValues page = Page();
  page.Params.BZ = 0, page.Params.Q = 1, page.Params.EZ = -500;
  Writer w;
  const Lines& lines = w.Write(page, Square(), -10, 0, -5, 0, false);
  int passes = 0;
  std::string last;
  for (const std::string& l : lines)
    if (l.rfind("G01Z", 0) == 0) ++passes, last = l;
  EXPECT_EQ(passes, 101);
  EXPECT_EQ(last, "G01Z-101.0F50");
  EXPECT_FALSE(w.complete);
  EXPECT_EQ(lines.back(), "");  // the stage is still closed
  EXPECT_EQ(lines[lines.size() - 3], "G00Z10.0");
}

TEST(ApproachPoint, LinesCirclesAndArcs) {
  jv::tgDrawBase line;
  line.Type = jv::kLine;
  line.SetR(0, 0), line.SetR(1, 0), line.SetR(2, 10), line.SetR(3, 0);
  EXPECT_TRUE(jv::IsValidApproachPoint(line, 5, -3));
  EXPECT_FALSE(jv::IsValidApproachPoint(line, 12, -3));  // beyond the end
  EXPECT_FALSE(jv::IsValidApproachPoint(line, 0, -3));   // at the end is not inside
  jv::tgDrawBase circle;
  circle.Type = jv::kCircle;
  circle.SetR(0, 0), circle.SetR(1, 0), circle.SetR(2, 10);
  EXPECT_FALSE(jv::IsValidApproachPoint(circle, 10, 0));  // on the circle
  EXPECT_TRUE(jv::IsValidApproachPoint(circle, 10.0001, 0));
  EXPECT_TRUE(jv::IsValidApproachPoint(circle, 9.9999, 0));
  jv::tgDrawBase arc;
  arc.Type = jv::kArc;
  arc.SetR(0, 0), arc.SetR(1, 0), arc.SetR(2, 10), arc.SetR(3, 0), arc.SetR(4, std::numbers::pi / 2);
  EXPECT_TRUE(jv::IsValidApproachPoint(arc, 20, 20));
  EXPECT_TRUE(jv::IsValidApproachPoint(arc, 0, 0));  // the centre
  EXPECT_FALSE(jv::IsValidApproachPoint(arc, -5, -5));
}

TEST(StartCut, LineAndArcsShareTheCutWithTheirAppendedCopy) {
  jv::ContourBuffer b;
  b[0] = LineEntry(0, 0, 10, 0);
  b[1] = LineEntry(10, 0, 0, 0);
  b.ContourCount = 2;
  jv::SplitContourAtStart(b, 4, 7);
  ASSERT_EQ(b.ContourCount, 3);
  EXPECT_NEAR(b[0].X1(), 4, 1e-12);
  EXPECT_NEAR(b[0].Y1(), 0, 1e-12);
  EXPECT_EQ(b[0].X2(), 10);
  EXPECT_EQ(b[2].X1(), 0);
  EXPECT_NEAR(b[2].X2(), 4, 1e-12);

  // Counter-clockwise arc 0..pi: the point at 90 degrees cuts it there.
  jv::tgContour arc;
  arc.Kind = jv::kContourCounterClockwise;
  arc.CX() = 0, arc.CY() = 0, arc.R() = 5, arc.StartAngle() = 0, arc.EndAngle() = std::numbers::pi;
  b[0] = arc;
  b.ContourCount = 2;
  jv::SplitContourAtStart(b, 0, 9);
  EXPECT_NEAR(b[0].StartAngle(), std::numbers::pi / 2, 1e-12);
  EXPECT_NEAR(b[2].EndAngle(), std::numbers::pi / 2, 1e-12);
  EXPECT_EQ(b[2].StartAngle(), 0);

  // Clockwise arc -pi/2..pi/2 cut at 0 degrees (a point at 2pi - 0 wraps
  // below the end angle); at the centre it is cut in the middle.
  arc.Kind = jv::kContourClockwise;
  arc.StartAngle() = -std::numbers::pi / 2, arc.EndAngle() = std::numbers::pi / 2;
  b[0] = arc;
  b.ContourCount = 2;
  jv::SplitContourAtStart(b, 3, -0.0000001);
  EXPECT_NEAR(b[0].EndAngle(), 0, 1e-6);
  EXPECT_NEAR(b[2].StartAngle(), 0, 1e-6);
  b[0] = arc;
  b.ContourCount = 2;
  jv::SplitContourAtStart(b, 0, 0);
  EXPECT_NEAR(b[0].EndAngle(), 0, 1e-12);
}

TEST(CirclePath, OutsideInsideAndTooSmall) {
  jv::MillCircleValue c;
  double sx = 0, sy = 0;
  ASSERT_TRUE(jv::CircleToolPath(1, 1, 10, 1, 21, 2.5, c, sx, sy));
  EXPECT_EQ(c.r, 12.5);
  EXPECT_NEAR(sx, 1, 1e-12);
  EXPECT_NEAR(sy, 13.5, 1e-12);
  ASSERT_TRUE(jv::CircleToolPath(0, 0, 10, 3, 0, 2.5, c, sx, sy));
  EXPECT_EQ(c.r, 7.5);
  EXPECT_NEAR(sx, 7.5, 1e-12);
  ASSERT_TRUE(jv::CircleToolPath(0, 0, 10, 0, 0, 2.5, c, sx, sy));  // at the centre: straight up
  EXPECT_NEAR(sy, 7.5, 1e-12);
  EXPECT_FALSE(jv::CircleToolPath(0, 0, 2, 1, 0, 2, c, sx, sy));  // radius 0
  EXPECT_FALSE(jv::CircleToolPath(0, 0, 2, 1, 0, 3, c, sx, sy));
}

}  // namespace

namespace {

// Draws the stage's lines as the NC view executes them, from (0, 0, 0).
struct ViewDrawing : jv::NcPathSink {
  struct Seg {
    double x1, y1, x2, y2;
    int style;
  };
  std::vector<Seg> segs;
  void Line3D(double x1, double y1, double, double x2, double y2, double, std::int32_t style,
              std::uint32_t) override {
    segs.push_back({x1, y1, x2, y2, style});
  }
  explicit ViewDrawing(const Lines& lines) {
    jv::NcInterpreter nc;
    nc.Sink = this;
    nc.StartProgram();
    std::int32_t run = jv::kNcRunning;
    for (const std::string& line : lines)
      if (auto text = jv::PrepareBlockText(line); text && nc.ParseBlock(*text) != 0) nc.ExecuteBlock(run);
  }
};

// Numbers at 0 decimals keep their point, so the view reads them in whole
// units as the stage meant them.
TEST(ContourWriter, CircleStageAtZeroDecimalsDrawsAtFullSize) {
  Writer w;
  w.cam.MillCircle = {0, 0, 12};
  jv::CamPageValues page = Page();
  page.FloatPoint = 0;
  page.ArcsByRadius = false;
  page.Params.Q = 3, page.Params.EZ = -5;
  const Lines& lines = w.Write(page, {}, 20, 0, 12, 0, true);
  for (const char* expected : {"G90G00X20.Y0.", "G01Z-3.F50", "X12.Y0.F200", "G02I-12.J0.", "G01X20.Y0."})
    EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected;
  const ViewDrawing view(lines);
  bool feedIn = false;
  int onCircle = 0;
  for (const ViewDrawing::Seg& s : view.segs) {
    feedIn |= s.style == jv::kNcSolid && s.x1 == 20 && s.y1 == 0 && s.x2 == 12 && s.y2 == 0;
    if (std::hypot(s.x1, s.y1) < 12.5 && std::hypot(s.x2, s.y2) < 12.5) {
      EXPECT_NEAR(std::hypot(s.x2, s.y2), 12, 1e-9);
      ++onCircle;
    }
  }
  EXPECT_TRUE(feedIn);
  EXPECT_GE(onCircle, 2 * 72);  // a whole turn on each of the two passes
}

// A circle off the grid of whole units: I-12.J0. from (13, 0) and I-13.J0.
// both run 1.0 or more off it, beyond what rounding allows (0.75). Its two
// halves go in quarters (at whole units I and J fit only some, and a half
// circle by R is ill-conditioned), which keep the path within it.
TEST(ContourWriter, CircleStageOffTheGridGoesInHalves) {
  Writer w;
  w.cam.MillCircle = {0.4, 0.3, 12.35};
  jv::CamPageValues page = Page();
  page.FloatPoint = 0;
  page.ArcsByRadius = true;
  page.Params.Q = 5, page.Params.EZ = -5;
  const Lines& lines = w.Write(page, {}, 20.75, 0.3, 12.75, 0.3, true);
  const auto halves = std::find(lines.begin(), lines.end(), "X13.Y0.F200");
  ASSERT_NE(halves, lines.end());
  EXPECT_EQ(Lines(halves + 1, halves + 5), (Lines{"G02X0.Y-12.R12.", "G02X-12.Y0.I0.J12.", "G02X0.Y13.R12.",
                                                 "G02X13.Y0.I0.J-13."}));
  const ViewDrawing view(lines);
  int onCircle = 0;
  for (const ViewDrawing::Seg& s : view.segs) {
    const double r = std::hypot(s.x2 - 0.4, s.y2 - 0.3);
    if (std::hypot(s.x1 - 0.4, s.y1 - 0.3) < 14 && r < 14) {
      EXPECT_NEAR(r, 12.35, jv::WordsStrayBound(0));
      ++onCircle;
    }
  }
  EXPECT_GE(onCircle, 72);
}

}  // namespace
