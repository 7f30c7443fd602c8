// The drilling writer with each cycle choice, the like-hole search and the
// hole tour, on plain data.
#include "cam/commands/drilling.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/machining/stage_list.h"
#include "core/model/element_constructors.h"

namespace {

using Lines = std::vector<std::string>;

// One recorded drawing call. Kind 100 is a hole's circle with centre and radius in d1 to d3; kind
// 0 is a rapid from (d1, d2) to (d3, d4). The defaulted comparison is exact, with no tolerance.
struct DrillMove {
  int kind;
  double d1, d2, d3, d4;
  bool operator==(const DrillMove&) const = default;
};

// Takes the place of the real output and keeps the two calls in separate lists, because the writer
// sends the leg to the first hole through Rapid and the later legs through Move. The last two
// arguments of Move are dropped, so no test here checks them.
class RecordingOutput : public jv::NcStageOutput {
 public:
  std::vector<DrillMove> moves;
  std::vector<DrillMove> rapids;
  void Move(int kind, double d1, double d2, double d3, double d4, double, double) override {
    moves.push_back({kind, d1, d2, d3, d4});
  }
  void Rapid(double x1, double y1, double x2, double y2) override { rapids.push_back({0, x1, y1, x2, y2}); }
};

// 3 decimals, diameter 5, spindle 1000, M08, R 2, end Z -10, Q 3, Z feed
// 100, retract 5, rapid approach, M01 before and M09 after the stage.
jv::CamPageValues DrillPage() {
  jv::CamPageValues page;
  jv::CamParameters& p = page.Params;
  // Q shows up just in the G83 and G73 lines. AZF 0 makes the approach without a cycle a rapid,
  // G00Z2.0; a value such as 30 turns it into G01Z2.0F30.
  p.Diameter = 5, p.S = 1000, p.R = 2, p.EZ = -10, p.Q = 3, p.ZF = 100, p.IZ = 5, p.AZF = 0;
  // The tag decides whether the caption is written: with tag 0 the M08 line disappears even though
  // the caption is still set.
  page.CoolantTag = 8, page.CoolantCaption = "M08";
  page.ToolHeader = {"M01"};
  page.ToolFooter = {"M09"};
  return page;
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct CycleCase {
  const char* name;
  int cycle;
  Lines lines;
};

// The first hole is reached by the G90G00 line, so the cycle line carries no coordinates and
// drills where the tool stands. The cycle stays in force, so the next hole needs its coordinates
// alone. Each program ends with an empty line.
const CycleCase kCycles[] = {
    // a Q word for the peck cycle, which starts from the retract height and
    // returns to it (G98); G80 after the last hole
    {"G83", 83,
     {"(DRILL-5)", "M01", "G90G00X10.0Y10.0", "M03S1000", "M08", "G00Z5.0", "G98G83R2.0Z-10.0Q3.0F100",
      "X20.0Y10.0", "G80", "M09", ""}},
    {"G73", 73,
     {"(DRILL-5)", "M01", "G90G00X10.0Y10.0", "M03S1000", "M08", "G00Z5.0", "G98G73R2.0Z-10.0Q3.0F100",
      "X20.0Y10.0", "G80", "M09", ""}},
    // tapping and plain drilling take no Q word
    {"G84", 84,
     {"(DRILL-5)", "M01", "G90G00X10.0Y10.0", "M03S1000", "M08", "G00Z5.0", "G98G84R2.0Z-10.0F100", "X20.0Y10.0",
      "G80", "M09", ""}},
    {"G81", 81,
     {"(DRILL-5)", "M01", "G90G00X10.0Y10.0", "M03S1000", "M08", "G00Z5.0", "G98G81R2.0Z-10.0F100", "X20.0Y10.0",
      "G80", "M09", ""}},
    // no cycle: approach, feed and retract after every hole, no G80
    {"Explicit", 0,
     {"(DRILL-5)", "M01", "G90G00X10.0Y10.0", "M03S1000", "M08", "G00Z2.0", "G01Z-10.0F100", "G00Z5.0",
      "X20.0Y10.0", "G00Z2.0", "G01Z-10.0F100", "G00Z5.0", "M09", ""}},
};

class CycleTest : public testing::TestWithParam<CycleCase> {};

TEST_P(CycleTest, TwoHolesGiveTheStageLines) {
  jv::CamState cam;
  cam.Holes = {{0, 10, 10}, {0, 20, 10}};
  // The writer fills the last stage, so one must exist before it is called.
  jv::AddStage(cam);
  RecordingOutput out;
  jv::WriteDrillNc(DrillPage(), GetParam().cycle, cam, out);
  EXPECT_EQ(cam.Stages.back().Lines, GetParam().lines);
  EXPECT_EQ(cam.StageName, "DRILL-5");
}

INSTANTIATE_TEST_SUITE_P(Drilling, CycleTest, testing::ValuesIn(kCycles),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(DrillWriter, FirstLegIsDrawnButNotRecorded) {
  jv::CamState cam;
  // The leg from here to (10, 10) must arrive through Rapid and be absent from the moves. The
  // circles have radius 2.5, half the diameter 5, and the tool position ends on the last hole,
  // (20, 30).
  cam.ToolPosition = {1, 2};
  cam.Holes = {{0, 10, 10}, {0, 20, 10}, {0, 20, 30}};
  jv::AddStage(cam);
  RecordingOutput out;
  jv::WriteDrillNc(DrillPage(), 81, cam, out);
  EXPECT_EQ(out.rapids, (std::vector<DrillMove>{{0, 1, 2, 10, 10}}));
  EXPECT_EQ(out.moves, (std::vector<DrillMove>{{100, 10, 10, 2.5, 0},
                                                  {0, 10, 10, 20, 10},
                                                  {100, 20, 10, 2.5, 0},
                                                  {0, 20, 10, 20, 30},
                                                  {100, 20, 30, 2.5, 0}}));
  EXPECT_EQ(cam.ToolPosition.x, 20);
  EXPECT_EQ(cam.ToolPosition.y, 30);
}

TEST(DrillWriter, OriginAndNoCoolant) {
  jv::CamState cam;
  // Subtracting a negative origin adds: the hole (10, 10) becomes X5.0 and Y15.0, from 10 - 5 and
  // 10 + 5.
  cam.MachiningOrigin = {5, -5};
  cam.Holes = {{0, 10, 10}};
  jv::AddStage(cam);
  jv::CamPageValues page = DrillPage();
  page.CoolantTag = 0;
  page.ToolHeader.clear();
  page.ToolFooter.clear();
  page.Params.AZF = 30;  // a fed approach in the explicit moves
  RecordingOutput out;
  jv::WriteDrillNc(page, 0, cam, out);
  EXPECT_EQ(cam.Stages.back().Lines,
            (Lines{"(DRILL-5)", "G90G00X5.0Y15.0", "M03S1000", "G01Z2.0F30", "G01Z-10.0F100", "G00Z5.0", ""}));
}

// The caption writes numbers without padding, -10 as Z-10, where the program lines write Z-10.0.
TEST(DrillWriter, CaptionCountsHolesAndGivesTheDepth) {
  EXPECT_EQ(jv::DrillStageCaption("DRILL-3.5", 4, -10), "DRILL-3.5 * 4 Z-10");
  EXPECT_EQ(jv::DrillStageCaption("DRILL-5", 1, -2.5), "DRILL-5 * 1 Z-2.5");
}

// The like-hole search over a small drawing: the picked circle is the first
// element, radius 5, colour 1, line type 0, at (0, 0), area (-10..10)^2.
class LikeHoles : public testing::Test {
 public:
  // The order is XMin, XMax, YMin, YMax, not corner by corner.
  LikeHoles() { area = {-10, 10, -10, 10}; }
  // Returns the element's index, which the tests use both as the pick and to change the element
  // afterwards.
  int Circle(double x, double y, double r, int colour = 1, int lineType = 0) {
    return jv::AddCircleElement(d, colour, lineType, 1, x, y, r);
  }
  int Symbol(double x, double y, const std::string& file) {
    const int i = jv::AddSymbolElement(d, x, y, 0, 1, file);
    // All symbols share one colour, so a symbol left out of the result was not refused for its
    // colour.
    d.Elements[i].Color = 3;
    return i;
  }
  // Candidates come in drawing order with Flag 1; the tour hands its holes back with Flag 0. The
  // flag is checked here so that the tests need compare places alone.
  std::vector<std::pair<double, double>> Found(int picked) const {
    std::vector<std::pair<double, double>> out;
    for (const jv::tgHole& h : jv::LikeHoleCandidates(d, picked, area)) {
      EXPECT_EQ(h.Flag, 1);
      out.emplace_back(h.x, h.y);
    }
    return out;
  }
  jv::Drawing d;
  jv::HoleArea area;
};

TEST_F(LikeHoles, CirclesOfTheRadiusColourAndLineTypeInsideTheArea) {
  const int picked = Circle(0, 0, 5);
  Circle(1, 0, 5.00004);  // radius within 0.00005: alike
  Circle(2, 0, 5.0001);   // not
  Circle(3, 0, 5, 2);     // other colour
  Circle(4, 0, 5, 1, 1);  // other line type
  Circle(10, -10, 5);     // on the area's corner: inside
  Circle(10.001, 0, 5);   // just outside
  // This circle and the next two match in radius, colour, line type and area, so each can be
  // refused just for the one field set on it.
  const int deleted = Circle(5, 0, 5);
  d.Elements[deleted].Deleted = 1;
  const int otherLayer = Circle(6, 0, 5);
  d.Elements[otherLayer].Layer = 1;
  const int otherPage = Circle(7, 0, 5);
  d.Elements[otherPage].Page = 1;
  jv::AddLineElement(d, 1, 0, 1, 0, 0, 1, 1);
  EXPECT_EQ(Found(picked), (std::vector<std::pair<double, double>>{{0, 0}, {1, 0}, {10, -10}}));
}

TEST_F(LikeHoles, PickedCircleOutsideTheAreaIsNotAHole) {
  // The picked circle serves as the pattern even from outside, but its own place is tested against
  // the area like the rest.
  const int picked = Circle(50, 0, 5);
  Circle(1, 1, 5);
  EXPECT_EQ(Found(picked), (std::vector<std::pair<double, double>>{{1, 1}}));
}

TEST_F(LikeHoles, SymbolsMatchTheirFileInAnyCase) {
  // Inside the area but a circle, so a picked symbol must pass it over.
  Circle(0, 0, 5);
  const int picked = Symbol(1, 1, "bolt.sym");
  Symbol(2, 2, "BOLT.SYM");
  Symbol(3, 3, "nut.sym");
  EXPECT_EQ(Found(picked), (std::vector<std::pair<double, double>>{{1, 1}, {2, 2}}));
}

TEST_F(LikeHoles, OtherPickedTypesTakeNothing) {
  const int line = jv::AddLineElement(d, 1, 0, 1, 0, 0, 1, 1);
  EXPECT_TRUE(Found(line).empty());
  // Indices before and past the drawing's elements must give an empty list, not a read out of
  // range.
  EXPECT_TRUE(Found(-1).empty());
  EXPECT_TRUE(Found(99).empty());
}

// Runs the tour and strips it to places. Without an origin given it starts from (0.005, 0.005).
std::vector<std::pair<double, double>> Tour(std::vector<jv::tgHole> c, jv::CamPoint origin = {}) {
  std::vector<std::pair<double, double>> out;
  for (const jv::tgHole& h : jv::HoleTour(std::move(c), origin)) {
    EXPECT_EQ(h.Flag, 0);
    out.emplace_back(h.x, h.y);
  }
  return out;
}

TEST(HoleTour, NearestNextFromBesideTheOrigin) {
  // From (10, 0), (10, 10) and (20, 0) are equally near: candidate order.
  EXPECT_EQ(Tour({{1, 30, 0}, {1, 10, 0}, {1, 10, 10}, {1, 20, 0}}),
            (std::vector<std::pair<double, double>>{{10, 0}, {10, 10}, {20, 0}, {30, 0}}));
  // Measured from the origin (100, 100) + 0.005.
  EXPECT_EQ(Tour({{1, 90, 100}, {1, 110, 100}}, {100, 100}),
            (std::vector<std::pair<double, double>>{{110, 100}, {90, 100}}));
}

TEST(HoleTour, EquallyNearHolesKeepCandidateOrder) {
  // (10, 0) and (0, 10) lie equally far from (0.005, 0.005).
  EXPECT_EQ(Tour({{1, 0, 10}, {1, 10, 0}}), (std::vector<std::pair<double, double>>{{0, 10}, {10, 0}}));
  // The same holes given the other way round come out the other way round, so the tie is not
  // settled by coordinates.
  EXPECT_EQ(Tour({{1, 10, 0}, {1, 0, 10}}), (std::vector<std::pair<double, double>>{{10, 0}, {0, 10}}));
}

TEST(HoleTour, DuplicatesOfAHoleAreDroppedButAHoleAtTheStartIsDrilled) {
  EXPECT_EQ(Tour({{1, 5, 5}, {1, 5, 5}, {1, 8, 5}}), (std::vector<std::pair<double, double>>{{5, 5}, {8, 5}}));
  // The tour starts at (0.005, 0.005): a hole right there is the first.
  EXPECT_EQ(Tour({{1, 0.005, 0.005}}), (std::vector<std::pair<double, double>>{{0.005, 0.005}}));
  // Both rules at once: the first is kept although it lies at distance zero from the start, the
  // second is dropped as its duplicate.
  EXPECT_EQ(Tour({{1, 0.005, 0.005}, {1, 0.005, 0.005}}), (std::vector<std::pair<double, double>>{{0.005, 0.005}}));
  EXPECT_EQ(Tour({{1, 1.005, 2.005}, {1, 3, 2}}, {1, 2}),
            (std::vector<std::pair<double, double>>{{1.005, 2.005}, {3, 2}}));
}

// A nearest-hole search that began with a finite limit, say 1e7, would find neither of these and
// leave them out.
TEST(HoleTour, FarHolesAreStillDrilled) {
  EXPECT_EQ(Tour({{1, 2e7, 0}, {1, -3e7, 0}}), (std::vector<std::pair<double, double>>{{2e7, 0}, {-3e7, 0}}));
}

}  // namespace
