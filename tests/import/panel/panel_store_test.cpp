// The panel's entity store: what it refuses, how it normalises arcs, how
// records, points, point lists and layers come back, its growth, and the
// dimension texts.
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "import/panel/panel_store.h"
#include "tests/pi.h"

namespace {

// Adds records to a panel store, reads them back and compares every figure that matters to the
// case. Two tables drive the broadest checks: one hands a fresh store a single record and looks at
// the record count, the layer list and the two tallies of refused kinds, the other formats one
// number as a dimension text. The remaining tests cover behaviour that needs several calls in
// order, such as taking over another store's records, clearing, growing and reading past the end.
// Reads address records by their index in the order of adding, so an Add that is refused shifts
// the indices after it.
double Deg(double d) { return d * kPi / 180; }

// One call on an empty store and what must be left behind. A row names a kind in at most one of
// the two strings; a row that is not stored and names neither expects a refusal that leaves both
// tallies empty.
struct RefusalRow {
  const char* name;
  std::function<void(TPanelStore&)> add;
  bool stored;
  // The kind counted as left out: refused for a value no drawing has.
  const char* damage = "";
  // The kind counted as refused for its shape; a line too short is
  // refused in silence (""), as the drawing refuses it.
  const char* refused = "";
};

class Refusals : public testing::TestWithParam<RefusalRow> {};

// Every row gets its own store, so a stored record gives a length of exactly 1 and a refused one a
// tally of exactly 1, with nothing carried over from the row before.
TEST_P(Refusals, StoreOrRefuseAndCount) {
  TPanelStore s;
  GetParam().add(s);
  EXPECT_EQ(s.RecordLength(), GetParam().stored ? 1 : 0);
  // The test comes before anything is reserved: a refused record brings no layer.
  EXPECT_EQ(s.GetLayerList().size(), GetParam().stored ? 1u : 0u);
  // An empty name means that the whole map must be empty. A given name is compared against a map
  // with that single entry, so a second kind or a count of 2 also fails. Both maps are checked for
  // each row, which proves that a refusal lands in the right one and not in both.
  const std::string damage = GetParam().damage;
  if (damage.empty())
    EXPECT_TRUE(s.LeftOut.empty());
  else
    EXPECT_EQ(s.LeftOut, (std::map<std::string, int>{{damage, 1}}));
  // Copied into a std::string so that it can be tested for emptiness and used as the map key by
  // its characters, not by its pointer.
  const std::string refused = GetParam().refused;
  if (refused.empty())
    EXPECT_TRUE(s.Refused.empty());
  else
    EXPECT_EQ(s.Refused, (std::map<std::string, int>{{refused, 1}}));
}

// Rows come in pairs around a limit where there is one: a line of 0.00004 is refused and one of
// 0.00005 is stored. Values that are not finite, or finite but absurd such as an angle of 1e308,
// count in LeftOut; shapes that are too small or have coinciding neighbours count in Refused. A
// solid may repeat its third corner as the fourth, which makes a triangle, but not its first as
// the second or its second as the third. Large turns alone are no damage: a text at 100π, fifty
// whole turns, is stored.
const RefusalRow kRefusals[] = {
    // Shorter than the drawing holds and no point: lost, and named.
    {"line_4e_5_refused", [](TPanelStore& s) { s.AddLine(0, 0, 0.00004, 0, 0, 1, 1, "L"); }, false, "", "LINE"},
    {"line_of_no_length_refused", [](TPanelStore& s) { s.AddLine(3, 4, 3, 4, 0, 1, 1, "L"); }, false},
    {"line_5e_5_stored", [](TPanelStore& s) { s.AddLine(0, 0, 0.00005, 0, 0, 1, 1, "L"); }, true},
    {"circle_tiny_refused", [](TPanelStore& s) { s.AddCircle(0, 0, 0.00004, 0, 1, 1, "L"); }, false, "", "CIRCLE"},
    {"circle_nan_refused", [](TPanelStore& s) { s.AddCircle(0, 0, std::nan(""), 0, 1, 1, "L"); }, false, "CIRCLE"},
    // overflowing reader arithmetic must not put infinities into a drawing
    {"line_to_infinity_refused", [](TPanelStore& s) { s.AddLine(0, 0, HUGE_VAL, 0, 0, 1, 1, "L"); }, false, "LINE"},
    // finite ends whose distance overflows
    {"line_across_the_doubles_refused", [](TPanelStore& s) { s.AddLine(1e308, 1e308, -1e308, -1e308, 0, 1, 1, "L"); },
     false, "LINE"},
    {"point_at_infinity_refused", [](TPanelStore& s) { s.AddPoint(-HUGE_VAL, 0, 1, "L"); }, false, "POINT"},
    {"arc_nan_angle_refused", [](TPanelStore& s) { s.AddArc(0, 0, 1, std::nan(""), 1, 0, 1, 1, "L"); }, false, "ARC"},
    {"arc_absurd_angle_refused", [](TPanelStore& s) { s.AddArc(0, 0, 1, 1e308, 1, 0, 1, 1, "L"); }, false, "ARC"},
    {"ellipse_absurd_parameter_refused", [](TPanelStore& s) { s.AddElps(0, 0, 0, 2, 1, 0, 1e20, 0, 1, 1, "L"); },
     false, "ELLIPSE"},
    {"text_absurd_rotation_refused", [](TPanelStore& s) { s.AddText(0, 0, -1e300, 2.5, 1, "A", "L"); }, false,
     "TEXT"},
    {"text_nan_height_refused", [](TPanelStore& s) { s.AddText(0, 0, 0, std::nan(""), 1, "A", "L"); }, false, "TEXT"},
    {"text_turned_many_times_stored", [](TPanelStore& s) { s.AddText(0, 0, 100 * kPi, 2.5, 1, "A", "L"); }, true},
    // More than a turn from start to end: from where the start lies in the
    // turn, as every reader takes arcs.
    {"arc_7_to_0_stored_in_one_turn", [](TPanelStore& s) { s.AddArc(0, 0, 1, 7, 0, 0, 1, 1, "L"); }, true},
    {"arc_350_to_10_stored", [](TPanelStore& s) { s.AddArc(0, 0, 1, Deg(350), Deg(10), 0, 1, 1, "L"); }, true},
    {"ellipse_flat_refused", [](TPanelStore& s) { s.AddElps(0, 0, 0, 2, 0.00004, 0, 1, 0, 1, 1, "L"); }, false, "",
     "ELLIPSE"},
    // An elliptic arc runs counter-clockwise from the start round to the end.
    {"ellipse_reversed_runs_round", [](TPanelStore& s) { s.AddElps(0, 0, 0, 2, 1, 1, 0, 0, 1, 1, "L"); }, true},
    {"solid_corner1_is_2_refused", [](TPanelStore& s) { s.AddSolid(0, 0, 0, 0, 1, 1, 0, 1, 1, "L"); }, false, "",
     "SOLID"},
    {"solid_corner2_is_3_refused", [](TPanelStore& s) { s.AddSolid(0, 0, 1, 0, 1, 0, 0, 1, 1, "L"); }, false, "",
     "SOLID"},
    {"solid_corner3_is_4_stored", [](TPanelStore& s) { s.AddSolid(0, 0, 1, 0, 1, 1, 1, 1, 1, "L"); }, true},
    {"spline_two_points_refused", [](TPanelStore& s) { s.AddSpline({{0, 0}, {1, 1}}, false, 0, 1, 1, "L"); }, false,
     "", "SPLINE"},
    {"spline_repeated_refused",
     [](TPanelStore& s) { s.AddSpline({{0, 0}, {1, 1}, {1, 1}, {2, 0}}, false, 0, 1, 1, "L"); }, false, "",
     "SPLINE"},
    // a list of points holds no infinity either: its record is damage
    {"spline_point_at_infinity_refused",
     [](TPanelStore& s) { s.AddSpline({{0, 0}, {1, 1}, {HUGE_VAL, 2}, {3, 0}}, false, 0, 1, 1, "L"); }, false,
     "SPLINE"},
    {"hatch_point_nan_refused", [](TPanelStore& s) { s.AddHatch({{0, 0}, {1, 0}, {std::nan(""), 1}}, 1, "L"); },
     false, "HATCH"},
    {"hatch_repeated_refused", [](TPanelStore& s) { s.AddHatch({{0, 0}, {0, 0}, {1, 0}}, 1, "L"); }, false, "",
     "HATCH"},
    {"dim_measured_points_equal_refused",
     [](TPanelStore& s) { s.AddDim(5, 5, 1, 1, 1, 1.00004, 0, 1, 1, 1, "0", "L"); }, false, "", "DIMENSION"},
};
// The row's name becomes the test's name. GoogleTest takes only letters, digits and underscores
// there and wants each name once per suite, so new rows must keep to that.
INSTANTIATE_TEST_SUITE_P(Store, Refusals, testing::ValuesIn(kRefusals),
                         [](const auto& i) { return std::string(i.param.name); });

// What was refused goes with the records a store takes over, and a
// cleared store forgets it, as it forgets what was left out.
TEST(PanelStore, RefusedKindsGoWithTheRecordsAndAreCleared) {
  // Neither Add stores a record: the spline has too few points and the circle has a NaN radius.
  // The source is therefore empty apart from its two tallies, and the test shows that they move
  // even when there are no records to take.
  TPanelStore source;
  source.AddSpline({{0, 0}, {1, 1}}, false, 0, 1, 1, "L");
  source.AddCircle(0, 0, std::nan(""), 0, 1, 1, "L");
  TPanelStore s;
  // std::move only permits the taking; it is TakeRecordsOf that must leave the source's tallies
  // empty, and the check on the source further down relies on that.
  s.TakeRecordsOf(std::move(source));
  EXPECT_EQ(s.Refused, (std::map<std::string, int>{{"SPLINE", 1}}));
  EXPECT_EQ(s.LeftOut, (std::map<std::string, int>{{"CIRCLE", 1}}));
  EXPECT_TRUE(source.Refused.empty());
  s.Clear();
  EXPECT_TRUE(s.Refused.empty());
  EXPECT_TRUE(s.LeftOut.empty());
}

// An arc from 350° to 10° comes back as −10° to 10°: the start is lowered by a full turn, 350 −
// 360 = −10, so the start stays below the end and the sweep stays 20°. Callers can then walk from
// the first angle to the second without handling the wrap. The small tolerance covers the rounding
// in degrees to radians and in taking off the turn.
TEST(PanelStore, ArcAcrossZeroStartsBelowZero) {
  TPanelStore s;
  s.AddArc(1, 2, 3, Deg(350), Deg(10), 0, 1, 2, "L");
  double cx, cy, r, a1, a2;
  ASSERT_TRUE(s.ReadArc(0, cx, cy, r, a1, a2));
  EXPECT_NEAR(a1, Deg(-10), 1e-12);
  EXPECT_NEAR(a2, Deg(10), 1e-12);
}

// Layers are listed in the order of first use, and a record finds its layer again by name. The
// third record reuses "A" after "B" was added, so it must not get a second entry or the most
// recent layer.
TEST(PanelStore, LayersAreSharedByNameAndComeBackWithTheHeader) {
  TPanelStore s;
  s.AddPoint(0, 0, 1, "A");
  s.AddLine(0, 0, 1, 0, 2, 3, 4, "B");
  s.AddPoint(0, 0, 1, "A");
  EXPECT_EQ(s.GetLayerList(), (std::vector<std::string>{"A", "B"}));
  const char* expected[] = {"A", "B", "A"};
  for (int i = 0; i < 3; ++i) {
    int kind, style, width, color;
    std::string layer;
    ASSERT_TRUE(s.ReadHeader(i, kind, style, width, color, layer));
    EXPECT_EQ(layer, expected[i]);
  }
  int kind, style, width, color;
  std::string layer;
  // Record 1 is the line, the only one here added with a style and a width. Its 2, 3 and 4 differ,
  // so a header that mixes up style, width and colour fails.
  ASSERT_TRUE(s.ReadHeader(1, kind, style, width, color, layer));
  EXPECT_EQ(kind, static_cast<int>(TEntitie::etLine));
  EXPECT_EQ(style, 2);
  EXPECT_EQ(width, 3);
  EXPECT_EQ(color, 4);
  // AddLayer returns the index of the layer in the list. "A" and "B" hold 0 and 1, so a lower-case
  // "a" taken as a new name gets 2, whereas a comparison that ignored case would return 0.
  EXPECT_EQ(s.AddLayer("a"), 2);  // names compare exactly
}

// With one record stored only index 0 is valid, so RecordLength() is the first index past the end
// and −1 lies before the start. The outputs begin with values that no record here has, which makes
// any write by a failing read visible. Callers may therefore keep their old values when a read
// returns false.
TEST(PanelStore, ReadsPastTheLastRecordFailAndLeaveTheOutputs) {
  TPanelStore s;
  s.AddPoint(1, 2, 1, "0");
  int kind = -7, style = -7, width = -7, color = -7;
  std::string layer = "kept";
  EXPECT_FALSE(s.ReadHeader(s.RecordLength(), kind, style, width, color, layer));
  EXPECT_FALSE(s.ReadHeader(-1, kind, style, width, color, layer));
  EXPECT_EQ(kind, -7);
  EXPECT_EQ(layer, "kept");
  double x = 9, y = 9;
  EXPECT_FALSE(s.ReadPoint(1, x, y));
  EXPECT_EQ(x, 9);
}

// The extents belong to the store and not to its records, so Clear leaves ExtMinX at 5. The point
// added afterwards must become record 0 on a list that holds just its own layer; a leftover "X" or
// "Y" would shift the layer indices.
TEST(PanelStore, ClearEmptiesRecordsAndLayersButKeepsTheExtents) {
  TPanelStore s;
  s.ExtMinX = 5;
  s.AddPoint(0, 0, 1, "X");
  s.AddPoint(0, 0, 1, "Y");
  s.Clear();
  EXPECT_EQ(s.RecordLength(), 0);
  EXPECT_TRUE(s.GetLayerList().empty());
  EXPECT_EQ(s.ExtMinX, 5);
  s.AddPoint(3, 4, 1, "0");
  EXPECT_EQ(s.GetLayerList(), (std::vector<std::string>{"0"}));
  double x, y;
  ASSERT_TRUE(s.ReadPoint(0, x, y));
  EXPECT_EQ(x, 3);
}

// Radii, angles and texts lie apart from the records: a store that takes
// another's records (the early read of an open) takes them along, each
// still with its own record, and a cleared store starts them afresh.
TEST(PanelStore, RecordsTakenOverOrClearedKeepTheirOwnRadiiAndTexts) {
  // The lines between the circle and the text make a record's index differ from its place among
  // the radii or texts: the circle is record 1 but the first with a radius, the text is record 3
  // but the first with a string. An index used in the wrong list would show at once.
  TPanelStore source;
  source.AddLine(0, 0, 1, 1, 0, 1, 1, "0");
  source.AddCircle(5, 5, 2.5, 0, 1, 1, "0");
  source.AddLine(0, 0, 2, 2, 0, 1, 1, "0");
  source.AddText(1, 2, 0.5, 3.5, 1, "ABC", "0");
  TPanelStore s;
  // The taking store is not empty beforehand. A length of 4 afterwards, not 5, shows that its own
  // circle is replaced and not kept in front, and a radius of 2.5 instead of 9 shows the same for
  // the radii.
  s.AddCircle(0, 0, 9, 0, 1, 1, "old");
  s.TakeRecordsOf(std::move(source));
  EXPECT_EQ(source.RecordLength(), 0);
  ASSERT_EQ(s.RecordLength(), 4);
  double x, y, r, angle, height;
  std::string text;
  ASSERT_TRUE(s.ReadCircle(1, x, y, r));
  EXPECT_EQ(r, 2.5);
  ASSERT_TRUE(s.ReadText(3, x, y, angle, height, text));
  // TDPoint serves here merely as a pair, to compare angle and height in one expectation.
  EXPECT_EQ((TDPoint{angle, height}), (TDPoint{0.5, 3.5}));
  EXPECT_EQ(text, "ABC");
  // After clearing, the text comes first and the circle second, the reverse of before. Had Clear
  // left the old radii or strings in place, these reads could return 2.5 or "ABC" instead of 4 and
  // "D".
  s.Clear();
  s.AddText(0, 0, 0, 1, 1, "D", "0");
  s.AddCircle(0, 0, 4, 0, 1, 1, "0");
  ASSERT_TRUE(s.ReadText(0, x, y, angle, height, text));
  EXPECT_EQ(text, "D");
  ASSERT_TRUE(s.ReadCircle(1, x, y, r));
  EXPECT_EQ(r, 4);
}

// The loop runs up to and including kGrowBy, which the length of 10001 shows to be 10000. The last
// point is thus the first one beyond that step, and its index is 10000. The sign of y differs from
// that of x so that swapped coordinates do not pass.
TEST(PanelStore, TheTenThousandAndFirstPointIsStoredAfterGrowth) {
  TPanelStore s;
  for (int i = 0; i <= TPanelStore::kGrowBy; ++i) s.AddPoint(i, -i, 1, "0");
  ASSERT_EQ(s.RecordLength(), 10001);
  double x, y;
  ASSERT_TRUE(s.ReadPoint(10000, x, y));
  EXPECT_EQ(x, 10000);
  EXPECT_EQ(y, -10000);
}

TEST(PanelStore, RecordsAndPointsOverManyBlocksReadBackInOrder) {
  TPanelStore s;
  // Three full blocks and one record more, so the last index falls just past a block boundary and
  // the loop below crosses every boundary before it.
  const int n = 3 * static_cast<int>(TPanelSlots<TDrawBase>::kBlock) + 1;
  // The line from (i, −i) to (i, 1) is i + 1 long, so none is short enough to be refused and the
  // index of each record equals i.
  for (int i = 0; i < n; ++i) s.AddLine(i, -i, i, 1, 0, 1, 1, "0");
  ASSERT_EQ(s.RecordLength(), n);
  for (int i = 0; i < n; ++i) {
    double x1, y1, x2, y2;
    ASSERT_TRUE(s.ReadLine(i, x1, y1, x2, y2));
    // ASSERT stops at the first wrong record; EXPECT would report every one after it as well.
    ASSERT_EQ((TDPoint{x1, y1}), (TDPoint{double(i), double(-i)})) << i;
    ASSERT_EQ((TDPoint{x2, y2}), (TDPoint{double(i), 1})) << i;
  }
}

// Every kind read back with the values it was added with, in the order of
// the Add parameters: distinct numbers catch swapped fields.
TEST(PanelStore, EveryKindReadsBackWhatWasAdded) {
  // The order of these calls fixes the record indices used in the reads below, from 0 for the
  // ellipse to 15 for the last. A kind added in the middle shifts all later indices, so a new one
  // goes at the end, with the count raised to match.
  TPanelStore s;
  s.AddElps(1, 2, 3, 4, 5, 6, 7, 2, 1, 9, "E");
  s.AddSolid(1, 2, 3, 4, 5, 6, 7, 8, 9, "S");
  s.AddSpline({{0, 0}, {1, 1}, {2, 0}}, true, 1, 1, 3, "P");
  s.AddHatch({{0, 0}, {1, 0}, {1, 1}}, 3, "H");
  s.AddDim(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, "dim", "D");
  s.AddDimPie(1, 2, 3, 4, 5, 6, 7, 8, "pie", "D");
  s.AddDimR(1, 2, 3, 4, 5, 6, 7, 8, "r", "D");
  s.AddDimRin(1, 2, 3, 4, 5, 6, 7, 8, "rin", "D");
  s.AddDimAngl(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, "ang", "D");
  s.AddDimCf(1, 2, 3, 4, 5, 6, 7, 8, "cf", "D");
  s.AddText(1, 2, 3, 4, 5, "txt", "T");
  s.AddTxArrow(1, 2, 3, 4, 5, 6, "lead", "T");
  s.AddSecAr1(1, 2, 3, 4, 5, 6, "A");
  s.AddSecAr2(1, 2, 3, 4, 5, 6, 7, 8, "A");
  s.AddSecAr3(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, "A");
  s.AddBaln(1, 2, 3, 4, 5, 6, 7, "bal", "B");
  ASSERT_EQ(s.RecordLength(), 16);

  // One buffer serves every read and keeps the numbers of the previous one. The ASSERT on each
  // read's result keeps a failed read from being compared against such leftovers.
  double v[9];
  uint8_t a1, a2;
  std::string text;
  TArrayDPoint pts;
  bool closed = false;
  ASSERT_TRUE(s.ReadElps(0, v[0], v[1], v[2], v[3], v[4], v[5], v[6]));
  EXPECT_EQ(std::vector<double>(v, v + 5), (std::vector<double>{1, 2, 3, 4, 5}));
  // Parameters 6 to 7 come back in one turn, where they lie in it.
  EXPECT_NEAR(v[5], 6 - 2 * kPi, 1e-12);
  // 2π is about 6.283, so 6 becomes about −0.283 and 7 about 0.717. The end lies within the first
  // turn, the start drops below zero to stay under it, and the sweep is still 1.
  EXPECT_NEAR(v[6], 7 - 2 * kPi, 1e-12);
  ASSERT_TRUE(s.ReadSolid(1, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]));
  EXPECT_EQ(std::vector<double>(v, v + 8), (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8}));
  ASSERT_TRUE(s.ReadSpline(2, pts, closed));
  EXPECT_EQ(pts, (TArrayDPoint{{0, 0}, {1, 1}, {2, 0}}));
  EXPECT_TRUE(closed);
  ASSERT_TRUE(s.ReadHatch(3, pts));
  EXPECT_EQ(pts, (TArrayDPoint{{0, 0}, {1, 0}, {1, 1}}));
  ASSERT_TRUE(s.ReadDim(4, v[0], v[1], v[2], v[3], v[4], v[5], v[6], a1, a2, text));
  EXPECT_EQ(std::vector<double>(v, v + 7), (std::vector<double>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(a1, 8);
  EXPECT_EQ(a2, 9);
  EXPECT_EQ(text, "dim");
  ASSERT_TRUE(s.ReadDimPie(5, v[0], v[1], v[2], v[3], v[4], a1, a2, text));
  EXPECT_EQ(std::vector<double>(v, v + 5), (std::vector<double>{1, 2, 3, 4, 5}));
  // Both arrow bytes in one number: 6 and 7 give 67, while swapped they would give 76.
  EXPECT_EQ(a1 * 10 + a2, 67);
  EXPECT_EQ(text, "pie");
  ASSERT_TRUE(s.ReadDimR(6, v[0], v[1], v[2], v[3], v[4], v[5], a1, text));
  EXPECT_EQ(std::vector<double>(v, v + 6), (std::vector<double>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(a1, 7);
  EXPECT_EQ(text, "r");
  ASSERT_TRUE(s.ReadDimRin(7, v[0], v[1], v[2], v[3], v[4], v[5], a1, text));
  EXPECT_EQ(text, "rin");
  ASSERT_TRUE(s.ReadDimAngl(8, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], a1, a2, text));
  EXPECT_EQ(std::vector<double>(v, v + 8), (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8}));
  // Here the arrows are 9 and 10, so 9 · 10 + 10 = 100; swapped they would give 109.
  EXPECT_EQ(a1 * 10 + a2, 100);
  EXPECT_EQ(text, "ang");
  ASSERT_TRUE(s.ReadDimCf(9, v[0], v[1], v[2], v[3], v[4], v[5], a1, text));
  EXPECT_EQ(std::vector<double>(v, v + 6), (std::vector<double>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(a1, 7);
  ASSERT_TRUE(s.ReadText(10, v[0], v[1], v[2], v[3], text));
  EXPECT_EQ(std::vector<double>(v, v + 4), (std::vector<double>{1, 2, 3, 4}));
  EXPECT_EQ(text, "txt");
  ASSERT_TRUE(s.ReadTxArrow(11, v[0], v[1], v[2], v[3], a1, text));
  EXPECT_EQ(std::vector<double>(v, v + 4), (std::vector<double>{1, 2, 3, 4}));
  EXPECT_EQ(a1, 5);
  EXPECT_EQ(text, "lead");
  ASSERT_TRUE(s.ReadSecAr1(12, v[0], v[1], v[2], v[3], a1));
  EXPECT_EQ(a1, 5);
  ASSERT_TRUE(s.ReadSecAr2(13, v[0], v[1], v[2], v[3], v[4], v[5], a1));
  EXPECT_EQ(std::vector<double>(v, v + 6), (std::vector<double>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(a1, 7);
  ASSERT_TRUE(s.ReadSecAr3(14, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], a1));
  EXPECT_EQ(std::vector<double>(v, v + 8), (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(a1, 9);
  ASSERT_TRUE(s.ReadBaln(15, v[0], v[1], v[2], v[3], v[4], a1, text));
  EXPECT_EQ(std::vector<double>(v, v + 5), (std::vector<double>{1, 2, 3, 4, 5}));
  EXPECT_EQ(a1, 6);
  EXPECT_EQ(text, "bal");
  // Kinds without style and width parameters carry zeros.
  int kind, style, width, color;
  std::string layer;
  ASSERT_TRUE(s.ReadHeader(4, kind, style, width, color, layer));
  EXPECT_EQ(style + width, 0);
  // Record 4 came from AddDim, whose last number before the strings is the colour, 10.
  EXPECT_EQ(color, 10);
}

// One number to format: round goes into the store's DimRound as the number of decimals, trim says
// whether trailing zeros are dropped.
struct DimTextRow {
  const char* name;
  int round;
  double value;
  bool trim;
  const char* text;
};

class DimTexts : public testing::TestWithParam<DimTextRow> {};

// DimRound is a setting of the store and not an argument, so it has to be set before Num2DimText
// is called.
TEST_P(DimTexts, Formats) {
  TPanelStore s;
  s.DimRound = GetParam().round;
  EXPECT_EQ(s.Num2DimText(GetParam().value, GetParam().trim), GetParam().text);
}

// With three decimals 12.5 is 12.500 and trimming takes it back to 12.5; with two, 2.00 loses both
// zeros and then the bare point as well. The value 100 has no decimals, and trimming its zeros
// would turn it into 1. Four decimals are still formatted, with 1.23456 rounded up to 1.2346, but
// five give an empty text.
const DimTextRow kDimTexts[] = {
    {"trailing_zeros_go", 3, 12.5, true, "12.5"},
    {"no_point_stays_whole", 0, 100, true, "100"},  // zeros before no point are not trimmed
    {"bare_point_goes", 2, 2.0, true, "2"},
    {"untrimmed_keeps_zeros", 2, 2.0, false, "2.00"},
    {"four_decimals_round", 4, 1.23456, false, "1.2346"},
    {"round_out_of_range_is_empty", 5, 1.0, false, ""},
};
// These names follow the same rule as the refusal rows.
INSTANTIATE_TEST_SUITE_P(Store, DimTexts, testing::ValuesIn(kDimTexts),
                         [](const auto& i) { return std::string(i.param.name); });

// At the initial scale an arrow is 2.5 long; a scale of 2 makes it 5. The other sizes are checked
// after scaling only. The reference is fetched after SetDimScale, so the test does not depend on
// whether one taken earlier would follow the change.
TEST(PanelStore, DimensionScaleScalesTheDrawingSizes) {
  TPanelStore s;
  EXPECT_EQ(s.DimSizes().ArrowLength, 2.5);
  s.SetDimScale(2.0);
  EXPECT_EQ(s.DimScale(), 2.0);
  const TPanelDimSizes& z = s.DimSizes();
  EXPECT_EQ(z.ExtensionGap, 2.0);
  EXPECT_EQ(z.ArrowRoom, 8.0);
  EXPECT_EQ(z.ExtensionOvershoot, 5.0);
  EXPECT_EQ(z.CharPitch, 3.2);
  EXPECT_EQ(z.TextGap, 1.0);
  EXPECT_EQ(z.ArrowHalfWidth, 1.0);
  EXPECT_EQ(z.ArrowLength, 5.0);
}

}  // namespace
