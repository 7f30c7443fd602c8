// The two contour offset commands driven event by event the way the drawing
// window's dispatcher drives them: start event, pick, the chaining click,
// the typed distance, and the restart that follows.
#include "core/contours/contour_offset_commands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <memory>
#include <ostream>
#include <optional>

#include "core/contours/contour_fixtures.h"
#include "core/contours/contour_offset.h"
#include "core/model/element_constructors.h"
#include "core/model/undo_history.h"

namespace jv {
namespace {

using test::HasLine;
using test::kPi;

constexpr int kChainClick = 100000;  // a queued left click, not an event code

// Stands in for the drawing window and its dispatcher: the handler's
// restart and chaining click are queued and run after it returns, in order.
struct Window : ContourCommandHost {
  Drawing d = Fresh();
  std::unique_ptr<ContourBuffer> contour = std::make_unique<ContourBuffer>();
  ContourChain chain;
  int32_t chainState = kChainIdle;
  int commandNo = kContourOffsetCommandNo;
  int step = 0;
  double offsetDistance = 10.0;
  bool closed = false;
  int picked = -1;
  double px = 0, py = 0, typed = 0;
  int pickMask = -1, inputFlags = -1;

  std::vector<int> prompts, errorTexts;
  std::vector<EntryPoint> crossings;  // the places told with the crossing texts
  int beeps = 0, restarts = 0;
  std::optional<double> repeat;
  std::deque<int> queue;
  bool draining = false;

  void ShowPrompt(int id) override { prompts.push_back(id); }
  void SetInputState(int mask, int flags) override { pickMask = mask, inputFlags = flags; }
  void Beep() override { ++beeps; }
  void ShowErrorText(int id) override { errorTexts.push_back(id); }
  void ShowCrossingText(int id, double x, double y) override {
    errorTexts.push_back(id);
    crossings.push_back({x, y});
  }
  void SetRepeatValue(double v) override { repeat = v; }
  void SendChainClick() override { queue.push_back(kChainClick); }
  void Restart() override {
    ++restarts;
    queue.push_back(kEventStart);
  }

  void Execute(int event) {
    queue.push_back(event);
    if (draining) return;
    draining = true;
    while (!queue.empty()) {
      const int e = queue.front();
      queue.pop_front();
      if (e == kChainClick)
        ChainClick();
      else
        Dispatch(e);
    }
    draining = false;
  }

  void Dispatch(int event) {
    if (event < 0) {  // the start event resets the input state first
      picked = -1;
      repeat.reset();
      step = 0;
      chainState = kChainIdle;
    }
    ContourCommandContext c{d, *contour, chain, chainState, *this, step, offsetDistance, closed, picked, px, py, typed, 2, 0, 1};
    if (commandNo == kContourOffsetCommandNo)
      ContourOffsetCommand(c, event);
    else
      ContourOffsetCornerCommand(c, event);
  }

  // The drawing window's left click while chaining runs.
  void ChainClick() {
    if (chainState == kChainIdle) return;
    const int r = ChainStep(d, *contour, chain, chainState, px, py);
    if (r != kEventBranchWait) Execute(r);
  }

  // ---- what the user does ----
  void Start(int command) {
    commandNo = command;
    Execute(kEventStart);
  }
  void Pick(int element, double x, double y) {
    picked = element, px = x, py = y;
    Execute(kEventPicked);
  }
  void Click(double x, double y) {
    px = x, py = y;
    Execute(kChainClick);
  }
  void Type(double v) {
    typed = v;
    Execute(kEventTyped);
  }

  std::vector<tgDrawBase> Added(int from) const {
    return std::vector<tgDrawBase>(d.Elements.begin() + from, d.Elements.end());
  }
};

// A 10 x 10 square of four lines; returns the bottom side.
int Square(Window& w) { return test::AddPolyline(w.d, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true)[0]; }

int CountType(const std::vector<tgDrawBase>& es, int type) {
  int n = 0;
  for (const tgDrawBase& e : es) n += e.Type == type;
  return n;
}

TEST(ContourOffsetCommand, StepsPromptsAndInput) {
  Window w;
  const int bottom = Square(w);
  w.Start(kContourOffsetCommandNo);
  EXPECT_EQ(w.prompts, (std::vector<int>{0x8131}));
  EXPECT_EQ(w.pickMask, 10);
  EXPECT_EQ(w.step, 1);
  w.Pick(bottom, 5, 1);
  EXPECT_EQ(w.prompts, (std::vector<int>{0x8131, 0x8133}));
  EXPECT_EQ(w.inputFlags, 8);
  EXPECT_EQ(w.step, 3);
  EXPECT_TRUE(w.closed);
  EXPECT_EQ(w.repeat, 10.0);  // the remembered distance is offered
}

TEST(ContourOffsetCommand, InsidePickGivesSmallerSharpSquareUndoneAtOnce) {
  Window w;
  const int bottom = Square(w);
  w.Start(kContourOffsetCommandNo);
  w.Pick(bottom, 5, 1);
  w.Type(1);
  const auto added = w.Added(4);
  ASSERT_EQ(added.size(), 4u);
  EXPECT_TRUE(HasLine(added, 1, 1, 9, 1) || HasLine(added, 5, 1, 9, 1));
  EXPECT_TRUE(HasLine(added, 9, 1, 9, 9));
  EXPECT_TRUE(HasLine(added, 9, 9, 1, 9));
  EXPECT_TRUE(HasLine(added, 1, 9, 1, 1));
  for (const tgDrawBase& e : added) EXPECT_EQ(e.Color, 2);
  EXPECT_EQ(w.step, 1);  // restarted
  EXPECT_TRUE(w.d.Modified);

  EXPECT_EQ(UndoEdit(w.d), HistoryStep::Done);
  for (int i = 4; i < 8; ++i) EXPECT_TRUE(w.d.Elements[i].Deleted) << i;
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(w.d.Elements[i].Deleted) << i;
}

TEST(ContourOffsetCommand, OutsidePickGivesQuarterCircleCorners) {
  Window w;
  const int bottom = Square(w);
  w.Start(kContourOffsetCommandNo);
  w.Pick(bottom, 5, -1);
  w.Type(1);
  const auto added = w.Added(4);
  ASSERT_EQ(added.size(), 8u);
  EXPECT_EQ(CountType(added, kArc), 4);
  for (const tgDrawBase& e : added) {
    if (e.Type == kArc) EXPECT_NEAR(e.R(2), 1, 1e-6);
  }
  EXPECT_TRUE(HasLine(added, -1, 0, -1, 10));  // clockwise: the left side runs upwards
}

TEST(ContourOffsetCommand, SelfCrossingContourAddsNothing) {
  Window w;
  const int first = test::AddPolyline(w.d, {{0, 0}, {10, 10}, {10, 0}, {0, 10}}, true)[0];
  w.Start(kContourOffsetCommandNo);
  w.Pick(first, 5, 4);
  ASSERT_EQ(w.step, 3);
  w.Type(1);
  EXPECT_EQ(w.errorTexts, (std::vector<int>{0x8135}));
  ASSERT_EQ(w.crossings.size(), 1u);  // where the diagonals cross
  EXPECT_NEAR(w.crossings[0].x, 5, 1e-9);
  EXPECT_NEAR(w.crossings[0].y, 5, 1e-9);
  EXPECT_EQ(w.d.Elements.size(), 4u);
  EXPECT_TRUE(w.d.UndoList.empty());
  EXPECT_EQ(w.step, 1);
}

// Four concave arcs whose right one crosses the top one again 14 mm short
// of the corner they meet at: both commands once offset it without a word.
// Neighbours crossing as steeply as that cross the contour; the place is
// told.
TEST(ContourOffsetCommands, NeighboursCrossingBeyondTheirCornerAddNothing) {
  for (const int command : {kContourOffsetCommandNo, kContourOffsetCornerCommandNo}) {
    SCOPED_TRACE(command);
    Window w;
    const double k = kPi / 180;
    AddArcElement(w.d, 0, 0, 1, 58.015384428, -108.778845802, 123.282691909, 61.927513064 * k, 118.072486936 * k);
    AddArcElement(w.d, 0, 0, 1, 134.287399891, 34.231183192, 38.795340951, 118.072486936 * k, 241.927513064 * k);
    const int top = AddArcElement(w.d, 0, 0, 1, 58.015384428, 129.378520033, 84.122307420, 226.397181027 * k,
                                  313.602818973 * k);
    AddArcElement(w.d, 0, 0, 1, -111.536605233, 34.231183192, 116.671282712, 342.938468780 * k, 17.061531220 * k);
    w.Start(command);
    w.Pick(top, 58.015384, 45.056213);  // just inside the top arc
    ASSERT_EQ(w.step, 3);
    w.Type(2);
    EXPECT_EQ(w.errorTexts, (std::vector<int>{command == kContourOffsetCommandNo ? 0x8135 : kCornerCrossingText}));
    ASSERT_EQ(w.crossings.size(), 1u);
    EXPECT_NEAR(w.crossings[0].x, 104.849, 1e-3);
    EXPECT_NEAR(w.crossings[0].y, 59.499, 1e-3);
    EXPECT_EQ(w.d.Elements.size(), 4u);
  }
}

TEST(ContourOffsetCornerCommand, SelfCrossingContourAddsNothing) {
  Window w;
  const int first = test::AddPolyline(w.d, {{0, 0}, {10, 10}, {10, 0}, {0, 10}}, true)[0];
  w.Start(kContourOffsetCornerCommandNo);
  w.Pick(first, 5, 4);
  ASSERT_EQ(w.step, 3);
  w.Type(1);
  EXPECT_EQ(w.errorTexts, (std::vector<int>{kCornerCrossingText}));
  EXPECT_EQ(w.d.Elements.size(), 4u);
  EXPECT_TRUE(w.d.UndoList.empty());
  EXPECT_EQ(w.step, 1);
}

// Places narrower than twice the distance, picked inside: the copy is cut
// where it would come nearer the walls, the part beyond a neck is told,
// and a contour narrower everywhere gets nothing and its cause.
struct NarrowCase {
  const char* name;
  int command;
  bool dumbbell;  // else a square of side 6
  double distance;
  int arcs, lines;  // of the copy
  const char* note;
};
void PrintTo(const NarrowCase& c, std::ostream* os) { *os << c.name; }
class NarrowPlaces : public testing::TestWithParam<NarrowCase> {};

// Lobes of radius 12 about (-18, 0) and 8 about (18, 0) joined by a neck 6
// wide; returns the left lobe.
int Dumbbell(Window& w) {
  const double a = std::asin(3.0 / 12), b = std::asin(3.0 / 8);
  const double xl = -18 + 12 * std::cos(a), xr = 18 - 8 * std::cos(b);
  const int left = AddArcElement(w.d, 1, 0, 1, -18, 0, 12, a, 2 * kPi - a);
  AddArcElement(w.d, 1, 0, 1, 18, 0, 8, kPi + b, 3 * kPi - b);
  test::AddLine(w.d, xl, -3, xr, -3);
  test::AddLine(w.d, xl, 3, xr, 3);
  return left;
}

TEST_P(NarrowPlaces, CutToTheDistanceOrRefusedWithTheCause) {
  const NarrowCase& p = GetParam();
  Window w;
  const int picked = p.dumbbell ? Dumbbell(w) : test::AddPolyline(w.d, {{0, 0}, {6, 0}, {6, 6}, {0, 6}}, true)[0];
  const size_t before = w.d.Elements.size();
  w.Start(p.command);
  if (p.dumbbell)
    w.Pick(picked, -29.75, 0);
  else
    w.Pick(picked, 3, 0.2);
  ASSERT_EQ(w.step, 3);
  w.Type(p.distance);
  EXPECT_TRUE(w.errorTexts.empty());
  ASSERT_EQ(w.d.Notes.size(), 1u);
  EXPECT_EQ(w.d.Notes[0].text, p.note);
  const std::vector<tgDrawBase> added = w.Added(static_cast<int>(before));
  EXPECT_EQ(CountType(added, kArc), p.arcs);
  EXPECT_EQ(CountType(added, kLine), p.lines);
  for (const tgDrawBase& e : added) {
    if (e.Type == kArc) {
      EXPECT_LT(e.R(0), -6);  // all of the left lobe
    }
    if (e.Type == kLine) ADD_FAILURE() << "a line in the neck";
  }
}

const NarrowCase kNarrowCases[] = {
    // the lobe at 5 and the neck's corners at 5, the right lobe told
    {"round_dumbbell", kContourOffsetCommandNo, true, 5, 3, 0, kOffsetPartLeftOutText},
    // the neck's corners lose their neighbours to the cut: they stay round
    {"sharp_dumbbell", kContourOffsetCornerCommandNo, true, 5, 3, 0, kOffsetPartLeftOutText},
    {"round_square_too_narrow", kContourOffsetCommandNo, false, 3.5, 0, 0, kOffsetTooNarrowText},
    {"sharp_square_too_narrow", kContourOffsetCornerCommandNo, false, 3.5, 0, 0, kOffsetTooNarrowText},
};
INSTANTIATE_TEST_SUITE_P(ContourOffsetCommands, NarrowPlaces, testing::ValuesIn(kNarrowCases),
                         [](const auto& i) { return std::string(i.param.name); });

struct DistanceCase {
  const char* name;
  int command;
  double typed;
  bool accepted;
  int refusal;  // text id when refused
};
void PrintTo(const DistanceCase& c, std::ostream* os) { *os << c.name; }

class TypedDistance : public testing::TestWithParam<DistanceCase> {};

// The sign of the typed distance is dropped: the offset goes to the picked
// side and the magnitude is remembered; above 100 the step stays.
TEST_P(TypedDistance, LimitAndSign) {
  const DistanceCase& p = GetParam();
  Window w;
  const int bottom = Square(w);
  w.Start(p.command);
  w.Pick(bottom, 5, 1);
  w.Type(p.typed);
  if (!p.accepted) {
    EXPECT_EQ(w.errorTexts, (std::vector<int>{p.refusal}));
    EXPECT_EQ(w.step, 3);
    EXPECT_EQ(w.d.Elements.size(), 4u);
    EXPECT_EQ(w.offsetDistance, 10.0);
    return;
  }
  EXPECT_TRUE(w.errorTexts.empty());
  EXPECT_EQ(w.offsetDistance, std::abs(p.typed));
  w.Pick(bottom, 5, 1);  // the next run offers the magnitude
  EXPECT_EQ(w.repeat, std::abs(p.typed));
}

const DistanceCase kDistances[] = {
    {"minus_3_offers_3", kContourOffsetCommandNo, -3, true, 0},
    {"corner_minus_3_offers_3", kContourOffsetCornerCommandNo, -3, true, 0},
    {"exactly_100", kContourOffsetCommandNo, 100, true, 0},
    {"above_100", kContourOffsetCommandNo, 100.001, false, 0x8134},
    {"below_minus_100", kContourOffsetCommandNo, -100.001, false, 0x8134},
    {"corner_above_100", kContourOffsetCornerCommandNo, 100.001, false, 0x8144},
    // Below the least distance an offset moves the contour by, the copy
    // once was refused without a word: the reason is said.
    {"zero", kContourOffsetCommandNo, 0, false, kOffsetTooSmallText},
    {"minus_zero", kContourOffsetCommandNo, -0.0, false, kOffsetTooSmallText},
    {"below_the_least", kContourOffsetCommandNo, 1e-5, false, kOffsetTooSmallText},
    {"corner_below_the_least", kContourOffsetCornerCommandNo, -4.9e-5, false, kOffsetTooSmallText},
    {"not_a_number", kContourOffsetCommandNo, std::nan(""), false, 0x8134},
};
INSTANTIATE_TEST_SUITE_P(ContourOffsetCommands, TypedDistance, testing::ValuesIn(kDistances),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(ContourOffsetCommand, MinusThreeOffsetsByThreeTowardThePick) {
  Window w;
  const int bottom = Square(w);
  w.Start(kContourOffsetCommandNo);
  w.Pick(bottom, 5, 1);
  w.Type(-3);
  EXPECT_TRUE(HasLine(w.Added(4), 7, 3, 7, 7));
}

TEST(ContourOffsetCommand, RefusedDistanceCanBeTypedAgain) {
  Window w;
  const int bottom = Square(w);
  w.Start(kContourOffsetCommandNo);
  w.Pick(bottom, 5, 1);
  w.Type(100.001);
  w.Type(2);
  EXPECT_EQ(w.Added(4).size(), 4u);
  EXPECT_TRUE(HasLine(w.Added(4), 8, 2, 8, 8));
}

TEST(ContourOffsetCommand, UnexpectedEventsBeep) {
  Window w;
  const int bottom = Square(w);
  w.Start(kContourOffsetCommandNo);
  w.Execute(2);  // a snapped point where an element is wanted
  EXPECT_EQ(w.beeps, 1);
  EXPECT_EQ(w.step, 1);
  w.Pick(bottom, 5, 1);
  w.Execute(kEventPicked);  // a pick where a distance is wanted
  EXPECT_EQ(w.beeps, 2);
  EXPECT_EQ(w.step, 3);
}

TEST(ContourOffsetCommand, BranchChoiceAndAbandon) {
  Window w;
  const int a = test::AddLine(w.d, 0, 0, 10, 0);
  test::AddLine(w.d, 10, 0, 10, 10);
  test::AddLine(w.d, 10, 0, 20, 0);
  w.Start(kContourOffsetCommandNo);
  w.Pick(a, 5, 1);
  EXPECT_EQ(w.chainState, kChainBranchWait);
  EXPECT_EQ(w.step, 2);
  w.Click(10.1, 5);  // the upward branch
  EXPECT_EQ(w.step, 3);
  EXPECT_FALSE(w.closed);
  EXPECT_EQ(w.contour->ContourCount, 2);

  // The End key at a branch abandons and the command starts again.
  w.Start(kContourOffsetCommandNo);
  w.Pick(a, 5, 1);
  ASSERT_EQ(w.chainState, kChainBranchWait);
  const int restarts = w.restarts;
  w.Execute(DeclineBranchChoice(w.chain, w.chainState));
  EXPECT_EQ(w.restarts, restarts + 1);
  EXPECT_EQ(w.step, 1);
}

TEST(ContourOffsetCornerCommand, OutsidePickGivesLargerSharpSquare) {
  Window w;
  const int bottom = Square(w);
  w.Start(kContourOffsetCornerCommandNo);
  EXPECT_EQ(w.prompts, (std::vector<int>{0x8141}));
  w.Pick(bottom, 5, -1);
  EXPECT_EQ(w.prompts.back(), 0x8143);
  w.Type(1);
  const auto added = w.Added(4);
  ASSERT_EQ(added.size(), 4u);  // the wrapped copies are left out
  // Every side, the first and the last included, reaches the corners.
  EXPECT_TRUE(HasLine(added, 11, -1, -1, -1));
  EXPECT_TRUE(HasLine(added, -1, -1, -1, 11));
  EXPECT_TRUE(HasLine(added, -1, 11, 11, 11));
  EXPECT_TRUE(HasLine(added, 11, 11, 11, -1));
  EXPECT_EQ(UndoEdit(w.d), HistoryStep::Done);
  for (int i = 4; i < 8; ++i) EXPECT_TRUE(w.d.Elements[i].Deleted) << i;
}

struct OpenCase {
  const char* name;
  int command;
  test::Pt corner, end;  // the chain runs (0, 0), corner, end
  test::Pt expected[3];  // the offset chain's points
};
void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }
class OpenTwoLines : public testing::TestWithParam<OpenCase> {};

// Open chains are offset without closing; their two ends stay where the
// moved elements end.
TEST_P(OpenTwoLines, OffsetByOneTowardThePick) {
  const OpenCase& p = GetParam();
  Window w;
  const int a = test::AddLine(w.d, 0, 0, p.corner.x, p.corner.y);
  test::AddLine(w.d, p.corner.x, p.corner.y, p.end.x, p.end.y);
  w.Start(p.command);
  w.Pick(a, 2, 1);
  ASSERT_FALSE(w.closed);
  w.Type(1);
  const auto added = w.Added(2);
  ASSERT_EQ(added.size(), 2u);
  const auto& e = p.expected;
  EXPECT_TRUE(HasLine(added, e[0].x, e[0].y, e[1].x, e[1].y));
  EXPECT_TRUE(HasLine(added, e[1].x, e[1].y, e[2].x, e[2].y));
}

const OpenCase kOpenCases[] = {
    {"inner_corner", kContourOffsetCommandNo, {10, 0}, {10, 10}, {{0, 1}, {9, 1}, {9, 10}}},
    {"corner_inner_corner", kContourOffsetCornerCommandNo, {10, 0}, {10, 10}, {{0, 1}, {9, 1}, {9, 10}}},
    // parallel neighbours are not joined: the two lines stay two
    {"corner_collinear", kContourOffsetCornerCommandNo, {5, 0}, {10, 0}, {{0, 1}, {5, 1}, {10, 1}}},
};
INSTANTIATE_TEST_SUITE_P(ContourOffsetCommands, OpenTwoLines, testing::ValuesIn(kOpenCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(ContourOffsetCornerCommand, ArcAndLinesJoinAtTheirIntersections) {
  Window w;
  // A quarter of a disc: two radii and the arc, picked inside.
  const int a = test::AddLine(w.d, 0, 0, 10, 0);
  AddArcElement(w.d, 1, 0, 1, 0, 0, 10, 0, kPi / 2);
  test::AddLine(w.d, 0, 10, 0, 0);
  w.Start(kContourOffsetCornerCommandNo);
  w.Pick(a, 5, 1);
  w.Type(1);
  const auto added = w.Added(3);
  ASSERT_EQ(added.size(), 3u);
  const double y = std::sqrt(81.0 - 1.0);  // where x = 1 meets the circle of radius 9
  EXPECT_TRUE(HasLine(added, 1, 1, y, 1));
  EXPECT_TRUE(HasLine(added, 1, y, 1, 1));
  ASSERT_EQ(added[1].Type, kArc);
  EXPECT_NEAR(added[1].R(2), 9, 1e-9);
  EXPECT_NEAR(added[1].R(3), std::asin(1.0 / 9), 1e-9);
  EXPECT_NEAR(added[1].R(4), kPi / 2 - std::asin(1.0 / 9), 1e-9);
}

TEST(ContourOffsetCornerCommand, SingleElementChainIsRefused) {
  Window w;
  const int a = test::AddLine(w.d, 0, 0, 10, 0);
  w.Start(kContourOffsetCornerCommandNo);
  w.Pick(a, 5, 1);
  EXPECT_EQ(w.errorTexts, (std::vector<int>{0x8143}));
  EXPECT_EQ(w.step, 1);
  EXPECT_EQ(w.prompts, (std::vector<int>{0x8141, 0x8141}));
}

TEST(ContourOffsetCornerCommand, VanishingArcAddsNothing) {
  Window w;
  const int a = test::AddLine(w.d, -5, 0, 0, 0);
  AddArcElement(w.d, 1, 0, 1, 0, 0.5, 0.5, 3 * kPi / 2, 2 * kPi);
  test::AddLine(w.d, 0.5, 0.5, 0.5, 5);
  w.Start(kContourOffsetCornerCommandNo);
  w.Pick(a, -2, 1);
  ASSERT_EQ(w.step, 3);
  w.Type(1);
  EXPECT_EQ(w.errorTexts, (std::vector<int>{0x8145}));
  EXPECT_EQ(w.d.Elements.size(), 3u);
  EXPECT_EQ(w.step, 1);
}

// A closed chain of 2999 entries has no room for the two wrapped copies: the
// command refuses it before moving anything.
TEST(ContourOffsetCornerCommand, ClosedChainAtTheLimitIsRefused) {
  Window w;
  const int n = kChainLimit;
  for (int i = 0; i < n; ++i) {
    const double a1 = 2 * kPi * i / n, a2 = 2 * kPi * (i + 1) / n;
    test::AddLine(w.d, 100 * std::cos(a1), 100 * std::sin(a1), 100 * std::cos(a2), 100 * std::sin(a2));
  }
  w.Start(kContourOffsetCornerCommandNo);
  w.Pick(0, 0, 0);
  ASSERT_EQ(w.contour->ContourCount, n);
  const tgContour before = w.contour->Entries[0];
  ASSERT_EQ(w.d.Notes.size(), 1u);
  EXPECT_EQ(w.d.Notes[0], (UserNote{NoteKind::ErrorBox, kContourOverflowText}));
  EXPECT_EQ(w.step, 1);
  EXPECT_EQ(w.prompts.back(), 0x8141);
  EXPECT_EQ(w.contour->ContourCount, n);
  EXPECT_EQ(w.contour->Entries[0].X1(), before.X1());
}

}  // namespace
}  // namespace jv
