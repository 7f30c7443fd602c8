// The pocket commands driven as input drives them: parameters, a circle or
// a chained contour, islands one by one, the start point; the stages the
// kernel's tool paths give, the rings of concentric circles, and the
// refusals and failures on the way.
#include "cam_fixture.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "platform/text/language_texts.h"
#include "cam/commands/island_pocket_milling.h"
#include "cam/commands/pocket_milling.h"
#include "geometry/base/tolerances.h"
#include "geometry/toolpath/tool_path_building.h"
#include "pocket_nc_reading.h"

namespace {

using pocket_test::ArcRadii;
using pocket_test::Lines;
using pocket_test::Words;

constexpr int kPocket = 0xB080, kZigzag = 0xB090, kIsland = 0xB100;

// A kernel pocket standing in for the real one: a plunge at the point and
// one feed link, whatever the regions.
jv::PocketRoutine PathAt(double x, double y) {
  return [x, y](PtrList*, ToolPathOptions*, ToolPath* path) {
    const Point2 p{x, y}, q{x + 1, y};
    AddToolPathSegmentItem(path, false, kToolPathRapid, nullptr, &p);
    AddToolPathPointItem(path, false, kToolPathPlunge, &p);
    AddToolPathSegmentItem(path, false, kToolPathFeedLink, &p, &q);
    return FinishToolPath(path);
  };
}

// The tool centre's least distance, read back from the words, to the
// rectangle's walls and to the island.
double WallClearance(const Lines& lines) {
  double nearest = 1e9;
  pocket_test::SampleCuts(lines, 0.01, [&](double x, double y) {
    const double wall = std::min({x, 100 - x, y, 60 - y});
    const double island = std::hypot(x - 50, y - 30) - 10;
    nearest = std::min({nearest, wall, island});
  });
  return nearest;
}

class PocketCommandTest : public cam_test::CamTest {
 public:
  PocketCommandTest() {
    jv::ProgramTexts().SetLines({"(B049)levels", "(B083)open", "(B084)too many", "(B086)Pocket", "(B087)Zigzag",
                                 "(B088)no fit", "(B089)no path", "(B08A)failed", "(B08C)crossing at ", "(B103)open", "(B104)full",
                                 "(B107)twice", "(B109)Island Z", "(B10A)narrow", "(B10B)left out",
                                 "(B08E)part left out at ", "(B10C)adds nothing at ", "(B09F)gouge at ",
                                 "(0450)too many for islands: "});
    // Tool 4, levels of 2 from 0 to -3, step-over 3, no allowance; I and J.
    jv::CamParameters& p = camHost.page.Params;
    p.Diameter = 4, p.S = 1000, p.ZF = 50, p.F = 200, p.IZ = 10, p.R = 2, p.BZ = 0, p.Q = 2, p.EZ = -3;
    p.XY = 3, p.FA = 0;
    camHost.page.ArcsByRadius = false;
    camHost.page.ToolHeader.clear();
    camHost.page.ToolFooter.clear();
  }
  ~PocketCommandTest() override { jv::WindowPocketKernel() = jv::KernelPockets(); }

  void Confirm(int command) {
    Start(command);
    Event(jv::kEventCamParameters);
  }
  // The rectangle's four lines; the bottom one is returned.
  int Rectangle(double x0, double y0, double x1, double y1) {
    const int bottom = Line(x0, y0, x1, y0);
    Line(x1, y0, x1, y1);
    Line(x1, y1, x0, y1);
    Line(x0, y1, x0, y0);
    return bottom;
  }
  // The island pocket of the elements picked at their points, the first
  // as the outer contour, each further one after a yes; then no and P.
  struct PickAt {
    int element;
    double x, y;
  };
  void IslandPocket(const std::vector<PickAt>& picks, double px, double py) {
    Confirm(kIsland);
    for (size_t i = 0; i < picks.size(); ++i) {
      if (i > 0) Event(jv::kEventYes);
      Pick(picks[i].element, picks[i].x, picks[i].y);
    }
    Event(jv::kEventNo);
    Snap(px, py);
  }
  std::string LastMessage() const { return ui.messages.empty() ? std::string() : ui.messages.back().text; }
  const Lines& StageLines() const { return jv::Cam().Stages.back().Lines; }
  std::string G90Line() const {
    for (const std::string& l : StageLines())
      if (l.rfind("G90", 0) == 0) return l;
    return {};
  }

  KernelToleranceScope tolerances_;
};

TEST_F(PocketCommandTest, CirclePocketRingsStayInsideTheAllowanceLevelByLevel) {
  const int circle = Circle(0, 0, 10);
  camHost.page.Params.FA = 0.5;
  camHost.repeat = 1.0;
  Start(kPocket);
  EXPECT_EQ(camHost.hint, Hint(0xB081));
  EXPECT_EQ(camHost.panelOpened, 1);
  EXPECT_FALSE(camHost.repeat.has_value());
  Snap(1, 1);  // only the confirmation goes on
  EXPECT_EQ(ui.beeps, 1);
  Event(jv::kEventCamParameters);
  EXPECT_EQ(camHost.hint, Hint(0xB082));
  EXPECT_EQ(form.input.PickMask, 0x0E);
  Pick(circle, 10, 0);
  EXPECT_EQ(camHost.hint, Hint(0xB085));
  EXPECT_EQ(form.input.PickMask, 0x3F);
  EXPECT_EQ(form.input.InputFlags, 0x11);
  EXPECT_EQ(form.ContourWorkBuffer.ContourCount, 1);
  Snap(0, 0);

  ASSERT_EQ(jv::Cam().Stages.size(), 1u);
  EXPECT_EQ(rows, std::vector<std::string>{"Pocket Z-3"});
  const Lines& lines = StageLines();
  EXPECT_EQ(lines[0], "(MILL-4)");
  // 10 - 2 - 0.5: the outermost ring.
  const std::vector<double> radii = ArcRadii(lines);
  ASSERT_FALSE(radii.empty());
  EXPECT_NEAR(*std::ranges::max_element(radii), 7.5, 0.0005);
  // Two levels, the second the first at its own depth.
  std::vector<size_t> starts;
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i] == "G01Z-2.0F50" || lines[i] == "G01Z-3.0F50") starts.push_back(i);
  ASSERT_GE(starts.size(), 2u);
  const auto second = std::ranges::find(lines, "G01Z-3.0F50");
  const size_t half = second - lines.begin() - 1;  // the approach line before it
  Lines level1(lines.begin() + 3, lines.begin() + half), level2(lines.begin() + half, lines.end() - 1);
  for (std::string& l : level1)
    if (l.find("Z-2.0") != std::string::npos) l.replace(l.find("Z-2.0"), 5, "Z-3.0");
  EXPECT_EQ(level1, level2);
  const std::vector<jv::tgClData>& moves = jv::Cam().Stages[0].Moves;
  ASSERT_GE(moves.size(), 3u);
  EXPECT_EQ(moves.front().Kind, 100);
  EXPECT_EQ(moves[moves.size() - 1].Kind, 0);  // each level's return
  EXPECT_EQ(moves[moves.size() - 2].Kind, 0);
  EXPECT_NE(moves[moves.size() - 3].Kind, 0);
  EXPECT_EQ(camHost.step, 3);  // the next contour
}

TEST_F(PocketCommandTest, ContourTooSmallForTheToolListsNoStage) {
  const int small = Rectangle(0, 0, 3, 3);
  Confirm(kPocket);
  Pick(small, 1, 0);
  EXPECT_EQ(form.ContourWorkBuffer.ContourCount, 4);
  Snap(1.5, 1.5);
  EXPECT_EQ(LastMessage(), "no fit");
  EXPECT_TRUE(jv::Cam().Stages.empty());
  EXPECT_TRUE(rows.empty());
  EXPECT_EQ(camHost.step, 3);
}

TEST_F(PocketCommandTest, KernelEntryElsewhereStartsTheStageAndTheNextContourNeedsNoConfirmation) {
  jv::WindowPocketKernel().contourParallel = PathAt(3, 3);
  const int first = Circle(0, 0, 10), second = Circle(50, 0, 10);
  jv::Cam().ToolPosition = {9, 9};
  Confirm(kPocket);
  Pick(first, 10, 0);
  Snap(0, 0);
  EXPECT_EQ(G90Line(), "G90G00X3.0Y3.0");
  // The second pocket's path lies in its own circle.
  jv::WindowPocketKernel().contourParallel = PathAt(53, 3);
  ASSERT_EQ(jv::Cam().Stages.size(), 1u);
  EXPECT_EQ(jv::Cam().Stages[0].StartX, 3);
  EXPECT_EQ(jv::Cam().Stages[0].StartY, 3);
  EXPECT_EQ(jv::Cam().Stages[0].EndX, 0);
  EXPECT_EQ(jv::Cam().ToolPosition.x, 3);
  Pick(second, 60, 0);
  Snap(50, 0);
  EXPECT_EQ(rows, (std::vector<std::string>{"Pocket Z-3", "Pocket Z-3"}));
  EXPECT_EQ(camHost.panelOpened, 1);
}

// The kernel's own path with the second half of its passes' edges left
// out: rings that stop short, zigzag passes that miss the top. The stage is
// written and the note tells where a part the tool reaches is left uncut,
// on both commands and on the island pocket.
jv::PocketRoutine HalfOf(jv::PocketRoutine routine) {
  return [routine](PtrList* regions, ToolPathOptions* options, ToolPath* path) {
    const int result = routine(regions, options, path);
    int edges = 0;
    for (void* item : PtrItems(path->items))
      if (const auto* pass = std::get_if<Contour*>(&static_cast<ToolPathItem*>(item)->payload))
        edges += GetPtrListCount((*pass)->edges);
    int kept = 0;
    for (PtrNode* n = GetFirstPtrNode(path->items); n;) {
      PtrNode* next = n->next;
      auto* item = static_cast<ToolPathItem*>(n->item);
      if (auto* pass = std::get_if<Contour*>(&item->payload)) {
        for (PtrNode* e = GetFirstPtrNode((*pass)->edges); e;) {
          PtrNode* after = e->next;
          if (++kept > edges / 2) {
            FreeEdgeItem(e->item);
            RemovePtrNode((*pass)->edges, e);
          }
          e = after;
        }
        if (GetPtrListCount((*pass)->edges) == 0) {
          FreeToolPathItem(item);
          RemovePtrNode(path->items, n);
        }
      }
      n = next;
    }
    return result;
  };
}

TEST_F(PocketCommandTest, PassesThatLeaveAPartUncutAreSaid) {
  const jv::PocketKernel kernel = jv::KernelPockets();
  jv::WindowPocketKernel() = {HalfOf(kernel.contourParallel), HalfOf(kernel.zigzag)};
  const int outline = Rectangle(0, 0, 100, 60);
  for (const int command : {kPocket, kZigzag}) {
    SCOPED_TRACE(command);
    ui.messages.clear();
    Confirm(command);
    Pick(outline, 50, 0);
    Snap(50, 30);
    EXPECT_EQ(LastMessage().rfind("part left out at ", 0), 0u) << LastMessage();
  }
  ui.messages.clear();
  IslandPocket({{outline, 50, 0}, {Circle(50, 30, 5), 55, 30}}, 20, 30);
  EXPECT_EQ(LastMessage().rfind("part left out at ", 0), 0u) << LastMessage();
  EXPECT_EQ(rows.size(), 3u);
}

TEST_F(PocketCommandTest, KernelFailureAndExceptionDropTheStage) {
  const int circle = Circle(0, 0, 10);
  struct Case {
    jv::PocketRoutine routine;
    const char* message;
  };
  // The start point lies where the tool centre can go: a routine that
  // makes no rings is the calculation's failure, not the start point's.
  const Case cases[] = {
      {[](PtrList*, ToolPathOptions*, ToolPath*) { return -4; }, "failed"},
      {[](PtrList*, ToolPathOptions*, ToolPath* path) -> int {
         PathAt(1, 1)(nullptr, nullptr, path);  // what the path holds is freed too
         throw std::runtime_error("kernel");
       },
       "failed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    jv::WindowPocketKernel().contourParallel = c.routine;
    Confirm(kPocket);
    Pick(circle, 10, 0);
    Snap(0, 0);
    EXPECT_EQ(LastMessage(), c.message);
    EXPECT_TRUE(jv::Cam().Stages.empty());
    EXPECT_TRUE(rows.empty());
    EXPECT_EQ(camHost.step, 3);
  }
}

// A kernel path that would cut into a wall or an island: a plunge 1 mm
// from the left wall for a tool of radius 2, a link across the island.
// Each pocket command refuses it at the place, after the path built again
// at a finer step-over gouges too; a path clean at that step-over is cut.
TEST_F(PocketCommandTest, AMoveIntoAWallOrAnIslandIsNeverWritten) {
  const auto gouging = [](PtrList*, ToolPathOptions*, ToolPath* path) {
    const Point2 p{1, 30}, q{10, 30}, r{90, 30};
    AddToolPathPointItem(path, false, kToolPathPlunge, &p);
    AddToolPathSegmentItem(path, false, kToolPathFeedLink, &p, &q);
    AddToolPathSegmentItem(path, false, kToolPathFeedLink, &q, &r);
    return FinishToolPath(path);
  };
  std::vector<double> steps;
  jv::WindowPocketKernel() = {gouging, gouging};
  const int outline = Rectangle(0, 0, 100, 60);
  for (const int command : {kPocket, kZigzag}) {
    SCOPED_TRACE(command);
    Confirm(command);
    Pick(outline, 50, 0);
    Snap(50, 30);
    EXPECT_EQ(LastMessage(), "gouge at 1, 30");
  }
  // Across the island at every step-over, then at the page's only.
  const auto across = [](PtrList*, ToolPathOptions*, ToolPath* path) {
    const Point2 p{20, 30}, q{80, 30};
    AddToolPathPointItem(path, false, kToolPathPlunge, &p);
    AddToolPathSegmentItem(path, false, kToolPathFeedLink, &p, &q);
    return FinishToolPath(path);
  };
  jv::WindowPocketKernel().contourParallel = across;
  ui.messages.clear();
  IslandPocket({{outline, 50, 0}, {Circle(50, 30, 5), 55, 30}}, 20, 30);
  EXPECT_TRUE(rows.empty());
  EXPECT_TRUE(jv::Cam().Stages.empty());
  EXPECT_EQ(LastMessage().rfind("gouge at ", 0), 0u) << LastMessage();
  jv::WindowPocketKernel().contourParallel = [&](PtrList* regions, ToolPathOptions* options, ToolPath* path) {
    steps.push_back(options->stepOver);
    return options->stepOver < 3 ? PathAt(20, 20)(regions, options, path) : across(regions, options, path);
  };
  ui.messages.clear();
  IslandPocket({{outline, 50, 0}, {Circle(50, 30, 5), 55, 30}}, 20, 30);
  // The stand-in's path leaves most of the pocket, which is said.
  for (const auto& m : ui.messages) EXPECT_EQ(m.text.rfind("part left out at ", 0), 0u) << m.text;
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[0], 3);
  EXPECT_LT(steps[1], 3);
  EXPECT_GT(steps[1], 2.9);
  EXPECT_EQ(rows.size(), 1u);
}

// Outlines that cross have no inside to pocket: a bow tie of four lines,
// and a square island standing across the rectangle's bottom wall, which
// the regions once took as a pocket of its own while the rectangle's
// pocket ran through the island. Each is refused, naming where they cross.
TEST_F(PocketCommandTest, CrossingOutlinesAreRefusedWhereTheyCross) {
  const int bowTie = Line(0, 0, 100, 60);
  Line(100, 60, 100, 0);
  Line(100, 0, 0, 60);
  Line(0, 60, 0, 0);
  for (const int command : {kPocket, kZigzag}) {
    Confirm(command);
    Pick(bowTie, 50, 30);
    Snap(20, 30);
    EXPECT_EQ(LastMessage(), "crossing at 50, 30");
    EXPECT_TRUE(jv::Cam().Stages.empty());
    EXPECT_TRUE(rows.empty());
  }
  const int bottom = Rectangle(200, 0, 300, 60);
  const int island = Rectangle(280, -10, 310, 20);
  IslandPocket({{bottom, 250, 0}, {island, 295, -10}}, 220, 40);
  EXPECT_EQ(LastMessage(), "crossing at 280, 0");
  EXPECT_TRUE(jv::Cam().Stages.empty());
  EXPECT_TRUE(rows.empty());
}

TEST_F(PocketCommandTest, ZigzagPassesRunSlightlyOffTheXAxis) {
  double angle = 0;
  jv::WindowPocketKernel().zigzag = [&](PtrList* regions, ToolPathOptions* options, ToolPath* path) {
    angle = GetAngleOption(options);
    return PathAt(0, 0)(regions, options, path);
  };
  const int circle = Circle(0, 0, 10);
  Confirm(kZigzag);
  Pick(circle, 10, 0);
  Snap(0, 0);
  EXPECT_DOUBLE_EQ(angle, 0.012345 * std::numbers::pi / 180);
  EXPECT_EQ(rows, std::vector<std::string>{"Zigzag Z-3"});
}

TEST_F(PocketCommandTest, ZigzagPassesClimbByTheirLengthTimesTheAngle) {
  camHost.page.FloatPoint = 4;
  const int bottom = Rectangle(0, 0, 54, 30);
  Confirm(kZigzag);
  Pick(bottom, 27, 0);
  Snap(27, 15);
  ASSERT_EQ(rows, std::vector<std::string>{"Zigzag Z-3"});
  // The tool centre runs from 2 to 52: passes of 50 climb 0.0108.
  const double slope = std::tan(0.012345 * std::numbers::pi / 180);
  double x = 0, y = 0;
  int passes = 0;
  for (const std::string& l : StageLines()) {
    const auto w = Words(l);
    const double nx = w.count('X') ? w.at('X') : x, ny = w.count('Y') ? w.at('Y') : y;
    // Runs along the region's bottom and top are boundary, not passes.
    const bool boundary = ny == y && (y == 2 || y == 28);
    if (std::fabs(nx - x) > 40 && l.rfind("G90", 0) != 0 && !boundary) {
      ++passes;
      EXPECT_NEAR(ny - y, (nx - x) * slope, 0.00015) << l;
      EXPECT_NEAR(std::fabs(ny - y), 0.0108, 0.0002) << l;
    }
    x = nx, y = ny;
  }
  EXPECT_GE(passes, 2 * 9);  // 36 / 3 + 1 passes a level, roughly
}

TEST_F(PocketCommandTest, ZigzagStartOutsideTheToolCentresRegionCutsNothing) {
  const int bottom = Rectangle(0, 0, 54, 30);
  Confirm(kZigzag);
  Pick(bottom, 27, 0);
  Snap(1, 1);  // within the tool radius of the walls
  EXPECT_EQ(LastMessage(), "no path");
  EXPECT_TRUE(jv::Cam().Stages.empty());
  EXPECT_TRUE(rows.empty());
}

TEST_F(PocketCommandTest, ZigzagAroundAnIslandNeverGouges) {
  // No command collects an island for the zigzag: the work buffer is
  // filled by hand and the window's writer called directly.
  camHost.page.Params.Diameter = 6, camHost.page.Params.FA = 0.2, camHost.page.Params.XY = 2;
  jv::Cam().ToolDiameter = 6;
  jv::Cam().StartZ = 0;
  jv::ContourBuffer& work = form.ContourWorkBuffer;
  const jv::tgContour sides[] = {stage_test::LineEntry(0, 0, 100, 0), stage_test::LineEntry(100, 0, 100, 60),
                                     stage_test::LineEntry(100, 60, 0, 60), stage_test::LineEntry(0, 60, 0, 0)};
  work.ContourCount = 0;
  jv::AppendToPocketWork(work, sides);
  jv::AppendCircleToPocketWork(work, -1, 50, 30, 10);
  form.AddStage();
  ASSERT_TRUE(form.WritePocketNc(10, 10, false));
  const double clearance = WallClearance(StageLines());
  EXPECT_GE(clearance, 3.2 - 0.002);
  EXPECT_LT(clearance, 3.3);
}

TEST_F(PocketCommandTest, OpenChainIsRefusedAndTheCommandStartsOver) {
  const int open = Line(0, 0, 10, 0);
  Line(10, 0, 10, 10);
  Confirm(kPocket);
  Pick(open, 5, 0);
  EXPECT_EQ(LastMessage(), "open");
  EXPECT_EQ(camHost.hint, Hint(0xB081));
  EXPECT_EQ(camHost.step, 1);
}

TEST_F(PocketCommandTest, LongChainIsCutAtTheWorkBuffersLimit) {
  // A polygon of 2999 sides, the longest chain there is: the work buffer
  // is full with it.
  jv::WindowPocketKernel().contourParallel = PathAt(0, 0);
  constexpr int kSides = 2999;
  int first = -1;
  for (int i = 0; i < kSides; ++i) {
    const double a = 2 * std::numbers::pi * i / kSides, b = 2 * std::numbers::pi * (i + 1) / kSides;
    const int e = Line(100 * std::cos(a), 100 * std::sin(a), 100 * std::cos(b), 100 * std::sin(b));
    if (i == 0) first = e;
  }
  Confirm(kPocket);
  Pick(first, 100, 0.05);
  EXPECT_EQ(LastMessage(), "too many");
  EXPECT_EQ(form.ContourWorkBuffer.ContourCount, 2999);
  EXPECT_EQ(camHost.step, 5);
  Snap(0, 0);
  EXPECT_EQ(rows.size(), 1u);
}

TEST_F(PocketCommandTest, LevelsStopAfterTheHundredAndFirstKeepingTheStage) {
  jv::WindowPocketKernel().contourParallel = PathAt(0, 0);
  camHost.page.Params.Q = 0.01;
  const int circle = Circle(0, 0, 10), outer = Circle(50, 0, 20), island = Circle(50, 0, 5);
  Confirm(kPocket);
  Pick(circle, 10, 0);
  Snap(0, 0);
  // The stand-in path cuts a millimetre of each pocket: the note of the
  // part left out follows.
  const auto levels = [&] {
    return std::ranges::count_if(ui.messages, [](const auto& m) { return m.text == "levels"; });
  };
  EXPECT_EQ(levels(), 1);
  EXPECT_EQ(std::ranges::count(StageLines(), "G01Z-1.01F50"), 1);
  EXPECT_EQ(std::ranges::count(StageLines(), "G01Z-1.02F50"), 0);
  IslandPocket({{outer, 70, 0}, {island, 55, 0}}, 60, 0);
  EXPECT_EQ(levels(), 2);
  EXPECT_EQ(std::ranges::count(StageLines(), "G01Z-1.01F50"), 1);
  EXPECT_EQ(std::ranges::count(StageLines(), "G01Z-1.02F50"), 0);
  EXPECT_EQ(rows.size(), 2u);
}

TEST(PocketWork, AppendingStopsOneShortOfTheBuffer) {
  jv::ContourBuffer work;
  std::vector<jv::tgContour> chain(2998, stage_test::LineEntry(0, 0, 1, 0));
  EXPECT_TRUE(jv::AppendToPocketWork(work, chain));
  EXPECT_EQ(work.ContourCount, 2998);
  EXPECT_FALSE(jv::AppendToPocketWork(work, std::span(chain).first(5)));
  EXPECT_EQ(work.ContourCount, 2999);
  EXPECT_FALSE(jv::AppendCircleToPocketWork(work, 0, 0, 0, 5));
  EXPECT_FALSE(jv::AppendToPocketWork(work, std::span(chain).first(1)));
  EXPECT_EQ(work.ContourCount, 2999);
}

// ---- island pocket

class IslandPocketTest : public PocketCommandTest {
 public:
  // The rings: radius and code of every arc line.
  std::vector<std::pair<double, std::string>> Rings() const {
    std::vector<std::pair<double, std::string>> rings;
    for (const std::string& l : StageLines()) {
      const auto w = Words(l);
      if (w.count('I')) rings.push_back({std::round(std::hypot(w.at('I'), w.at('J')) * 1000) / 1000, l.substr(0, 3)});
    }
    return rings;
  }
};

TEST_F(IslandPocketTest, ConcentricCirclesAreCutAsRingsFromTheIslandOutward) {
  const int outer = Circle(0, 0, 20), island = Circle(0, 0, 5);
  const std::vector<std::pair<double, std::string>> expected = {
      {7, "G02"}, {10, "G03"}, {13, "G03"}, {16, "G03"}, {18, "G03"}};
  for (bool radiusWords : {false, true}) {
    for (bool islandFirst : {false, true}) {
      SCOPED_TRACE(std::string(radiusWords ? "R" : "IJ") + (islandFirst ? " island first" : ""));
      camHost.page.ArcsByRadius = radiusWords;
      jv::Cam() = jv::CamState{};
      rows.clear();
      const PickAt o{outer, 20, 0}, i{island, 5, 0};
      IslandPocket(islandFirst ? std::vector{i, o} : std::vector{o, i}, 0, 0);
      ASSERT_EQ(jv::Cam().Stages.size(), 1u);
      std::vector<std::pair<double, std::string>> rings = Rings();
      ASSERT_EQ(rings.size(), 10u);  // two levels
      EXPECT_EQ(std::vector(rings.begin(), rings.begin() + 5), expected);
      EXPECT_EQ(rows, std::vector<std::string>{"Island Z-3"});
      // At the centre the tool would plunge into the island: it enters on
      // the first ring at angle 0 instead, at every level.
      const Lines& lines = StageLines();
      EXPECT_EQ(G90Line(), "G90G00X7.0Y0.0");
      EXPECT_EQ(std::ranges::count(lines, "G01X7.0Y0.0F200"), 2);
      EXPECT_EQ(std::ranges::count(lines, "G01X7.0Y0.0"), 2);
      EXPECT_EQ(jv::Cam().Stages[0].StartX, 7);
      EXPECT_EQ(jv::Cam().Stages[0].EndX, 0);
      EXPECT_EQ(camHost.hint, Hint(0xB102));
      EXPECT_EQ(form.ContourWorkBuffer.ContourCount, 0);
    }
  }
}

TEST_F(IslandPocketTest, StartPointInsideTheRingIsKept) {
  const int outer = Circle(0, 0, 20), island = Circle(0, 0, 5);
  IslandPocket({{outer, 20, 0}, {island, 5, 0}}, 0, 12);
  EXPECT_EQ(G90Line(), "G90G00X0.0Y12.0");
  const Lines& lines = StageLines();
  EXPECT_EQ(lines[lines.size() - 3], "G01X0.0Y12.0");
  EXPECT_EQ(jv::Cam().Stages[0].StartY, 12);
}

TEST_F(IslandPocketTest, RingTooNarrowOrCircleTwiceIsRefused) {
  // Width 4 = diameter + 2 x 0.
  const int outer = Circle(0, 0, 10), island = Circle(0, 0, 6);
  IslandPocket({{outer, 10, 0}, {island, 6, 0}}, 8, 0);
  EXPECT_EQ(LastMessage(), "narrow");
  // The same circle twice is one contour picked twice, as with any other.
  IslandPocket({{outer, 10, 0}, {outer, 10, 0}}, 8, 0);
  EXPECT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(LastMessage(), "twice");
  EXPECT_EQ(camHost.hint, Hint(0xB102));
  EXPECT_TRUE(jv::Cam().Stages.empty());
  EXPECT_TRUE(rows.empty());
}

// An island circle picked twice cancelled itself in the kernel's nesting,
// and the tool passed through the island's middle.
TEST_F(IslandPocketTest, IslandCirclePickedTwiceIsRefused) {
  const int bottom = Rectangle(0, 0, 60, 40), island = Circle(30, 20, 6);
  IslandPocket({{bottom, 30, 0}, {island, 36, 20}, {island, 36, 20}}, 5, 5);
  EXPECT_EQ(LastMessage(), "twice");
  EXPECT_EQ(form.ContourWorkBuffer.ContourCount, 0);
  EXPECT_EQ(camHost.step, 3);
  EXPECT_TRUE(rows.empty());
}

// Tool 0.5 about an island of 0.1: the first ring, of 0.35 about
// (0.1, 0.1), would read as G02I0.J0. at 0 decimals, which a control
// refuses. It is left out, and the stage says so; at 1 decimal it is cut.
TEST_F(IslandPocketTest, RingTooSmallForTheDecimalsIsLeftOutAndTold) {
  camHost.page.Params.Diameter = 0.5;
  camHost.page.Params.XY = 0.4;
  const int outer = Circle(0.1, 0.1, 3), island = Circle(0.1, 0.1, 0.1);
  for (int floatPoint : {0, 1}) {
    SCOPED_TRACE(floatPoint);
    camHost.page.FloatPoint = floatPoint;
    jv::Cam() = jv::CamState{};
    ui.messages.clear();
    IslandPocket({{outer, 3.1, 0.1}, {island, 0.2, 0.1}}, 1.5, 0.1);
    ASSERT_EQ(jv::Cam().Stages.size(), 1u);
    EXPECT_EQ(LastMessage(), floatPoint == 0 ? "left out" : "");
    const std::vector<std::pair<double, std::string>> rings = Rings();
    ASSERT_FALSE(rings.empty());
    for (const auto& [radius, code] : rings) EXPECT_GT(radius, 0);
    // The innermost ring a control runs: the next one, of 0.75, as I1.J0.;
    // or at 1 decimal that of 0.35, as I0.3 or so.
    if (floatPoint == 0)
      EXPECT_EQ(std::ranges::min(rings).first, 1);
    else
      EXPECT_NEAR(std::ranges::min(rings).first, 0.35, 0.05);
  }
}

TEST_F(IslandPocketTest, CentresApartGoToTheGeneralPocket) {
  const int outer = Circle(0, 0, 20), island = Circle(0.0001, 0, 5);
  IslandPocket({{outer, 20, 0}, {island, 5.0001, 0}}, 12, 0);
  ASSERT_EQ(rows, std::vector<std::string>{"Island Z-3"});
  for (const std::string& l : StageLines()) EXPECT_NE(l.rfind("G02I", 0), 0u) << l;
}

TEST_F(IslandPocketTest, ContourPickedAgainAsIslandStartsOverWithTheOuterContour) {
  const int bottom = Rectangle(0, 0, 40, 30);
  Confirm(kIsland);
  Pick(bottom, 20, 0);
  EXPECT_EQ(camHost.hint, Hint(0xB105));
  EXPECT_EQ(form.input.InputFlags, 0x40);
  Snap(1, 1);  // only yes or no
  EXPECT_EQ(ui.beeps, 1);
  Event(jv::kEventYes);
  EXPECT_EQ(camHost.hint, Hint(0xB106));
  Pick(bottom, 20, 0);
  Event(jv::kEventNo);
  EXPECT_EQ(LastMessage(), "twice");
  EXPECT_EQ(form.ContourWorkBuffer.ContourCount, 0);
  EXPECT_EQ(camHost.hint, Hint(0xB102));
  EXPECT_EQ(camHost.step, 3);
  // No island at all: the outer contour's own pocket.
  Pick(bottom, 20, 0);
  Event(jv::kEventNo);
  EXPECT_EQ(camHost.hint, Hint(0xB108));
  Snap(20, 15);
  EXPECT_EQ(rows, std::vector<std::string>{"Island Z-3"});
  EXPECT_EQ(G90Line(), "G90G00X20.0Y15.0");
}

// Machined without the island that did not fit, the pocket would mill it
// away: the whole pocket is refused, with the number of elements.
TEST_F(IslandPocketTest, CircleFindsNoRoomInAFullWorkBuffer) {
  const int circle = Circle(0, 0, 10);
  Confirm(kIsland);
  form.ContourWorkBuffer.ContourCount = jv::kPocketWorkLimit;
  Pick(circle, 10, 0);
  EXPECT_EQ(LastMessage(), "too many for islands: 3000");
  EXPECT_EQ(form.ContourWorkBuffer.ContourCount, 0);
  EXPECT_EQ(camHost.hint, Hint(0xB102));
  EXPECT_EQ(camHost.step, 3);
}

TEST_F(IslandPocketTest, ChainedIslandPastTheWorkBufferRefusesThePocket) {
  const int outer = Circle(50, 30, 100), island = Rectangle(40, 20, 60, 40);
  Confirm(kIsland);
  Pick(outer, 150, 30);
  form.ContourWorkBuffer.ContourCount = jv::kPocketWorkLimit - 3;
  Event(jv::kEventYes);
  Pick(island, 50, 20);
  EXPECT_EQ(LastMessage(), "too many for islands: 3000");
  EXPECT_EQ(form.ContourWorkBuffer.ContourCount, 0);
  EXPECT_EQ(camHost.hint, Hint(0xB102));
  // One element fewer fits: the island is collected.
  Pick(outer, 150, 30);
  form.ContourWorkBuffer.ContourCount = jv::kPocketWorkLimit - 4;
  Event(jv::kEventYes);
  Pick(island, 50, 20);
  EXPECT_EQ(form.ContourWorkBuffer.ContourCount, jv::kPocketWorkLimit);
  EXPECT_EQ(camHost.hint, Hint(0xB105));
}

TEST_F(IslandPocketTest, OpenOuterContourIsRefused) {
  const int open = Line(0, 0, 10, 0);
  Confirm(kIsland);
  Pick(open, 5, 0);
  EXPECT_EQ(LastMessage(), "open");
  EXPECT_EQ(camHost.step, 1);
}

// An island that does not close is left out and said; the outline and the
// islands picked before it stay, and the pocket can be finished without
// it. An island whose branch choice is ended with the End key ends the
// command, as Escape there does: nothing goes on as if it were taken.
TEST_F(IslandPocketTest, IslandThatDoesNotCloseIsLeftOutAndEndAtItsQuestionEndsTheCommand) {
  const int bottom = Rectangle(0, 0, 100, 60);
  const int open = Line(40, 20, 60, 20);
  // Two squares with a line between them: picked right on it, the chain asks.
  Line(30, 30, 40, 30), Line(40, 30, 50, 30), Line(50, 30, 50, 40), Line(50, 40, 40, 40), Line(40, 40, 30, 40);
  Line(30, 40, 30, 30);
  const int between = Line(40, 30, 40, 40);
  Confirm(kIsland);
  Pick(bottom, 50, 0);
  ASSERT_EQ(form.ContourWorkBuffer.ContourCount, 4);
  Event(jv::kEventYes);
  Pick(open, 50, 20);
  EXPECT_EQ(LastMessage(), "open");
  EXPECT_EQ(form.ContourWorkBuffer.ContourCount, 4);
  EXPECT_EQ(camHost.hint, Hint(0xB105));
  Event(jv::kEventNo);
  Snap(50, 30);
  EXPECT_EQ(rows, std::vector<std::string>{"Island Z-3"});

  rows.clear();
  const size_t stages = jv::Cam().Stages.size();
  Confirm(kIsland);
  Pick(bottom, 50, 0);
  Event(jv::kEventYes);
  ui.messages.clear();
  Pick(between, 40, 35);
  ASSERT_EQ(form.input.ChainState, jv::kChainBranchWait);
  form.ExecuteCommand(jv::DeclineBranchChoice(form.Chain, form.input.ChainState));
  EXPECT_EQ(camHost.step, 1);
  EXPECT_EQ(camHost.hint, Hint(0xB101));
  Event(jv::kEventNo);
  Snap(50, 30);
  EXPECT_TRUE(rows.empty());
  EXPECT_EQ(jv::Cam().Stages.size(), stages);
}

// A picked island that adds nothing to what stays is said with a place on
// it, and the rest is cut: a rib beside the room picked as the outline,
// along its wall (the rib's walls cut the room's at its corners), and a
// circle inside a boss picked before it.
TEST_F(IslandPocketTest, AnIslandThatAddsNothingIsSaid) {
  {
    SCOPED_TRACE("a rib beside the room");
    const int bottom = Line(0, 0, 45, 0);
    Line(45, 0, 45, 60), Line(45, 60, 0, 60), Line(0, 60, 0, 0);
    const int rib = Line(45, 0, 55, 0);
    Line(55, 0, 55, 60), Line(55, 60, 45, 60);
    Confirm(kIsland);
    Pick(bottom, 20, 0.2);
    // The room's wall and the rib's bottom meet the room's bottom: the
    // chain asks, and the room is answered; then the rib, its left side
    // the room's wall.
    const auto box = [](double x0, double y0, double x1, double y1) {
      const double c[5][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
      std::vector<jv::tgContour> walls(4);
      for (size_t k = 0; k < 4; ++k) {
        walls[k].Kind = jv::kContourLine;
        walls[k].X1() = c[k][0], walls[k].Y1() = c[k][1], walls[k].X2() = c[k + 1][0], walls[k].Y2() = c[k + 1][1];
      }
      return walls;
    };
    EXPECT_GT(AnswerAlong(box(0, 0, 45, 60)), 0);
    Event(jv::kEventYes);
    Pick(rib, 50, -0.2);
    EXPECT_GT(AnswerAlong(box(45, 0, 55, 60)), 0);
    Event(jv::kEventNo);
    Snap(20, 30);
    EXPECT_EQ(rows, std::vector<std::string>{"Island Z-3"});
    EXPECT_EQ(LastMessage().rfind("adds nothing at ", 0), 0u) << LastMessage();
  }
  form.drawing.Elements.clear();
  rows.clear();
  ui.messages.clear();
  {
    SCOPED_TRACE("a circle inside a boss");
    const int bottom = Rectangle(0, 0, 100, 60);
    const int boss = Circle(50, 30, 10), inner = Circle(50, 30, 4);
    IslandPocket({{bottom, 50, 0}, {boss, 60, 30}, {inner, 54, 30}}, 10, 10);
    EXPECT_EQ(rows, std::vector<std::string>{"Island Z-3"});
    EXPECT_EQ(LastMessage(), "adds nothing at 54, 30");
  }
}

TEST_F(IslandPocketTest, ContourParallelPocketAroundAnIslandNeverGouges) {
  camHost.page.Params.Diameter = 6, camHost.page.Params.FA = 0.2, camHost.page.Params.XY = 2;
  const int bottom = Rectangle(0, 0, 100, 60);
  const int island = Circle(50, 30, 10);
  IslandPocket({{bottom, 50, 0}, {island, 60, 30}}, 10, 10);
  ASSERT_EQ(rows, std::vector<std::string>{"Island Z-3"});
  const double clearance = WallClearance(StageLines());
  EXPECT_GE(clearance, 3.2 - 0.002);
  EXPECT_LT(clearance, 3.3);  // the last ring runs along the walls
}

}  // namespace
