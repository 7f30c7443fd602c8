// Which elements the cursor finds and in which order: the filters, the
// strict tolerance, equal distances in index order and the stepping.
#include "pick_fixture.h"

#include "core/display/composite_expansion.h"
#include "core/geometry/geometry_helpers.h"
#include "core/model/element_store.h"

#include <cmath>
#include <numbers>

namespace {

struct Picking : testing::Test, PickFixture {};

TEST_F(Picking, EqualDistancesHighlightTheLowerIndexAndStepToTheOther) {
  const int above = Line(-10, 1, 10, 1);
  const int below = Line(-10, -1, 10, -1);
  NearElements n;
  SearchNearElements(Scope(0x2), 0, 0, kTrackPixels, SearchKind::Tracking, n);
  ASSERT_EQ(n.NearCount, 2);
  EXPECT_EQ(n.NearList[0].Element, above);
  EXPECT_EQ(n.NearIndex, 0);
  ASSERT_TRUE(NextCandidate(n));
  EXPECT_EQ(n.NearList[n.NearIndex].Element, below);
  // Past the last entry the list does not wrap: the caller beeps.
  EXPECT_FALSE(NextCandidate(n));
  EXPECT_EQ(n.NearIndex, 1);
}

TEST_F(Picking, NearestComesFirstWhateverTheIndexOrder) {
  Line(-10, 2, 10, 2);
  const int nearer = Line(-10, -0.5, 10, -0.5);
  NearElements n;
  SearchNearElements(Scope(0x2), 0, 0, kTrackPixels, SearchKind::Tracking, n);
  ASSERT_EQ(n.NearCount, 2);
  EXPECT_EQ(n.NearList[0].Element, nearer);
  EXPECT_DOUBLE_EQ(n.NearList[0].Distance, 0.5);
}

TEST_F(Picking, SingleEntryCannotStep) {
  Line(-10, 1, 10, 1);
  NearElements n;
  SearchNearElements(Scope(0x2), 0, 0, kTrackPixels, SearchKind::Tracking, n);
  EXPECT_FALSE(NextCandidate(n));
}

// At scale 2 ten pixels are 1.4 mm, and only distances strictly below count.
TEST_F(Picking, ToleranceFollowsTheScaleAndIsStrict) {
  EXPECT_DOUBLE_EQ(PickTolerance(kTrackPixels, 2.0), 1.4);
  const int inside = Line(-10, 1.39, 10, 1.39);
  Line(-10, -1.41, 10, -1.41);
  NearElements n;
  SearchNearElements(Scope(0x2, 0, 2.0), 0, 0, kTrackPixels, SearchKind::Tracking, n);
  ASSERT_EQ(n.NearCount, 1);
  EXPECT_EQ(n.NearList[0].Element, inside);
}

TEST_F(Picking, OnlyTheFirst127InIndexOrderAreConsidered) {
  for (int i = 0; i < 127; ++i) Point(0, 1.0 + i * 0.001);
  const int nearest = Point(0, 0);  // index 127: never reached
  NearElements n;
  SearchNearElements(Scope(0x1), 0, 0, kTrackPixels, SearchKind::Tracking, n);
  EXPECT_EQ(n.NearCount, 127);
  EXPECT_EQ(n.NearList[0].Element, 0);
  for (int i = 0; i < n.NearCount; ++i) EXPECT_NE(n.NearList[i].Element, nearest);
}

// Each row changes one thing about a line 1 mm from the cursor that would
// otherwise be found.
struct FilterCase {
  const char* name;
  void (*change)(jv::Drawing&, PickScope&);
};

const FilterCase kFilters[] = {
    {"deleted", [](jv::Drawing& d, PickScope&) { d.Elements[0].Deleted = 1; }},
    // scrolled out of the window at the last redraw
    {"not_on_screen", [](jv::Drawing& d, PickScope&) { d.Elements[0].OnScreen = 0; }},
    {"page_hidden", [](jv::Drawing& d, PickScope&) { d.Pages[0].Shown = 0; }},
    {"layer_hidden", [](jv::Drawing& d, PickScope&) { d.Pages[0].Layers[0].LayerVisible = 0; }},
    // visible, but the step wants the current layer only
    {"other_layer_with_0x8000",
     [](jv::Drawing& d, PickScope& s) {
       d.CurrentLayer = 1;
       s.PickMask |= kPickCurrentLayerOnly;
     }},
    {"hidden_element", [](jv::Drawing&, PickScope& s) { s.HiddenElement = 0; }},
    {"excluded_element", [](jv::Drawing&, PickScope& s) { s.ExcludedElement = 0; }},
    {"mask_without_lines", [](jv::Drawing&, PickScope& s) { s.PickMask = 0x4; }},
};

struct Filters : testing::TestWithParam<FilterCase>, PickFixture {};

TEST_P(Filters, LeaveTheElementOut) {
  Line(-10, 1, 10, 1);
  PickScope s = Scope(0x2);
  NearElements n;
  SearchNearElements(s, 0, 0, kTrackPixels, SearchKind::Tracking, n);
  ASSERT_EQ(n.NearCount, 1);  // the unchanged fixture finds it
  GetParam().change(d, s);
  SearchNearElements(s, 0, 0, kTrackPixels, SearchKind::Tracking, n);
  EXPECT_EQ(n.NearCount, 0);
}

INSTANTIATE_TEST_SUITE_P(Picking, Filters, testing::ValuesIn(kFilters),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(Picking, SnapStepAdmitsGeometryWhateverTheMask) {
  Line(-10, 1, 10, 1);
  NearElements n;
  SearchNearElements(Scope(0, kInputSnappedPoint), 0, 0, kTrackPixels, SearchKind::Tracking, n);
  EXPECT_EQ(n.NearCount, 1);
}

TEST_F(Picking, IntersectionPickAdmitsLinesCirclesAndArcsOnly) {
  Point(0, 0.5);
  const int line = Line(-10, 1, 10, 1);
  NearElements n;
  SearchNearElements(Scope(0x1), 0, 0, kIntersectionPixels, SearchKind::Intersection, n);
  ASSERT_EQ(n.NearCount, 1);
  EXPECT_EQ(n.NearList[0].Element, line);
}

// Distances of the figures measured along their drawn chords.
struct DistanceCase {
  const char* name;
  int mask;
  int (*make)(jv::Drawing&);
  double x, y;
  double expected;  // kNoDistance: never picked
};

int MakeEllipse(jv::Drawing& d) {
  // axes 20 and 10, turned a quarter: the first axis end lies at (0, 10)
  return jv::AddEllipseElement(d, 1, 0, 1, 0, 0, std::numbers::pi / 2, 20, 10, 0, jv::kTwoPi);
}
int MakeHalfEllipse(jv::Drawing& d) {
  return jv::AddEllipseElement(d, 1, 0, 1, 0, 0, 0, 20, 10, 0, std::numbers::pi);
}
int MakeCurve(jv::Drawing& d) {
  const jv::tgPoint pts[] = {{0, 0}, {10, 0}, {20, 0}};
  return jv::AddCurveElement(d, 1, 0, 1, pts, false);
}
int MakeHatch(jv::Drawing& d) {
  const jv::tgP2 segs[] = {{0, 0, 10, 0}, {0, 5, 10, 5}};
  return jv::AddHatchElement(d, 1, 0, 1, segs);
}
int MakeNote(jv::Drawing& d) {
  jv::ModelSettings s;
  // "ABCD" of size 2: box 2 high, 4 wide from (0, 0)
  return jv::AddTextElement(d, s, 1, 0, 0, 0, 2, "ABCD", "", 0);
}
int MakeEmptyNote(jv::Drawing& d) {
  const int i = MakeNote(d);
  d.Strings[d.Elements[i].Text1].clear();
  return i;
}

const DistanceCase kDistances[] = {
    // the sample at parameter 0 is the end of the first axis
    {"ellipse_turned", 0x20, MakeEllipse, 0, 10.5, 0.5},
    // the upper half has no chord across its open side; nearest is the chord
    // from the 85 to the 90 degree sample, just under the top (0, 5)
    {"half_ellipse_open_side", 0x20, MakeHalfEllipse, 0, -1, 5.99857},
    // three points on a line: the spans run straight along it
    {"curve_straight", 0x40, MakeCurve, 15, 1, 1},
    {"hatch_nearest_segment", 0x80, MakeHatch, 5, 4, 1},
    // inside the box: the nearest edge (the top, y = 2)
    {"note_inside_box", 0x200, MakeNote, 1, 1.5, 0.5},
    {"note_empty_never", 0x200, MakeEmptyNote, 1, 1.5, kNoDistance},
};

struct Distances : testing::TestWithParam<DistanceCase>, PickFixture {};

TEST_P(Distances, AlongTheDrawnFigure) {
  const DistanceCase& c = GetParam();
  const int i = Shown(c.make(d));
  ASSERT_GE(i, 0);
  DrawContextHolder h;
  PickScope s = Scope(c.mask);
  s.Expansion = &h.target;
  const std::optional<double> dist = ElementPickDistance(s, d.Elements[i], c.x, c.y, SearchKind::Tracking);
  ASSERT_TRUE(dist);
  EXPECT_NEAR(*dist, c.expected, 1e-5);
  // A mask without the type's bit does not admit it.
  s.PickMask = 0;
  EXPECT_FALSE(ElementPickDistance(s, d.Elements[i], c.x, c.y, SearchKind::Tracking));
}

INSTANTIATE_TEST_SUITE_P(Picking, Distances, testing::ValuesIn(kDistances),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
