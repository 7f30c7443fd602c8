#include "core/files/dxf_text_justification.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "core/files/dxf_export_marks.h"
#include "geometry/base/block_placement.h"

namespace jv {
namespace {

constexpr double kEps = 1e-12;

// A text of height 5 whose note is 10 long, from (0, 0); `second` its
// group 11 where it has one.
struct RunRow {
  const char* name;
  int across, upDown;
  bool backwards;
  bool hasSecond;
  double second[2];
  // expected
  double x, y, height, before, span, degrees;
  double room = 0;
};
void PrintTo(const RunRow& row, std::ostream* os) { *os << row.name; }

const RunRow kRuns[] = {
    {"left", kDxfLeft, kDxfBaseline, false, false, {}, 0, 0, 5, 0, 0, 0},
    {"left_backwards", kDxfLeft, kDxfBaseline, true, false, {}, 0, 0, 5, 1, 0, 0},
    {"centred", kDxfCentre, kDxfBaseline, false, true, {100, 0}, 100, 0, 5, 0.5, 0, 0},
    {"centred_backwards", kDxfCentre, kDxfBaseline, true, true, {100, 0}, 100, 0, 5, 0.5, 0, 0},
    {"right", kDxfRight, kDxfBaseline, false, true, {200, 0}, 200, 0, 5, 1, 0, 0},
    // ends at its point written forwards, starts there written backwards
    {"right_backwards", kDxfRight, kDxfBaseline, true, true, {200, 0}, 200, 0, 5, 0, 0, 0},
    {"middle", kDxfMiddle, kDxfBaseline, false, true, {100, 0}, 100, -2.5, 5, 0.5, 0, 0},
    {"top_right", kDxfRight, kDxfTop, false, true, {100, 0}, 100, -5, 5, 1, 0, 0},
    {"left_on_its_foot", kDxfLeft, kDxfBottom, false, true, {100, 0}, 100, 5.0 / 3, 5, 0, 0, 0},
    // scaled whole to reach its second point, along the points
    {"aligned", kDxfAligned, kDxfBaseline, false, true, {30, 40}, 0, 0, 25, 0, 50, 53.13010235415598},
    // the same written backwards: it spans its points all the same
    {"aligned_backwards", kDxfAligned, kDxfBaseline, true, true, {30, 40}, 0, 0, 25, 0, 50, 53.13010235415598},
    // keeps its height, runs from its first point
    {"fitted", kDxfFit, kDxfBaseline, false, true, {106, 0}, 0, 0, 5, 0, 0, 0, 106},
    {"fitted_backwards", kDxfFit, kDxfBaseline, true, true, {106, 0}, 0, 0, 5, 0, 0, 0, 106},
    // its note just reaches its second point: kept
    {"fitted_just", kDxfFit, kDxfBaseline, false, true, {10, 0}, 0, 0, 5, 0, 0, 0, 10},
    // its note would pass its second point: the size at which it spans
    // them, along them
    {"fitted_past", kDxfFit, kDxfBaseline, false, true, {3, 4}, 0, 0, 2.5, 0, 0, 53.13010235415598, 5},
    {"fitted_past_far", kDxfFit, kDxfBaseline, false, true, {8, 0}, 0, 0, 4, 0, 0, 0, 8},
    // its points one: nothing to fit between, it stands on its first
    {"fitted_on_one_point", kDxfFit, kDxfBaseline, false, true, {0, 0}, 0, 0, 5, 0, 0, 0, 0},
};

class JustifiedRun : public testing::TestWithParam<RunRow> {};

TEST_P(JustifiedRun, StandsBeforeAndAboutItsPoint) {
  const RunRow& row = GetParam();
  const double first[2] = {0, 0};
  const DxfTextRun run =
      JustifiedDxfText(row.across, row.upDown, first, row.hasSecond ? row.second : nullptr, 0, 5, 0.8, 10, row.backwards);
  EXPECT_NEAR(run.x, row.x, kEps);
  EXPECT_NEAR(run.y, row.y, kEps);
  EXPECT_NEAR(run.height, row.height, kEps);
  EXPECT_EQ(run.widthFactor, 0.8) << "a note cannot be stretched: the width factor stays";
  EXPECT_NEAR(run.before, row.before, kEps);
  EXPECT_NEAR(run.span, row.span, kEps);
  EXPECT_NEAR(run.room, row.room, kEps);
  EXPECT_NEAR(run.rotation * 180 / 3.14159265358979323846, row.degrees, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Texts, JustifiedRun, testing::ValuesIn(kRuns),
                         [](const auto& i) { return std::string(i.param.name); });

// A run of height 5 (its note 5 in size by the Size rule) of 4 bytes, its
// point put at (100, 0), where a map takes its plane: its note's start and
// size there.
struct PlacedRow {
  const char* name;
  PlanePoint along, up;  // the images of the text's direction and up
  double before, span;
  double x, size;
  double room = 0;
};
void PrintTo(const PlacedRow& row, std::ostream* os) { *os << row.name; }

const PlacedRow kPlaced[] = {
    {"right", {1, 0}, {0, 1}, 1, 0, 90, 5},
    // stretched along the line: ends on its point all the same, its size
    // that of its height
    {"right_stretched", {2, 0}, {0, 1}, 1, 0, 90, 5},
    {"centred_stretched", {2, 0}, {0, 1}, 0.5, 0, 95, 5},
    // mirrored: the note runs back from the far end, upright
    {"right_mirrored", {-1, 0}, {0, 1}, 1, 0, 100, 5},
    {"left_mirrored", {-1, 0}, {0, 1}, 0, 0, 90, 5},
    // raised: the note grows with the height, still ending on its point
    {"right_raised", {1, 0}, {0, 3}, 1, 0, 70, 15},
    // aligned over 10 in its plane, 20 where it stands
    {"aligned_stretched", {2, 0}, {0, 1}, 0, 10, 100, 10},
    {"aligned_mirrored", {-2, 0}, {0, 1}, 0, 10, 80, 10},
    // fitted in 12, 10 long: kept; in 8: the size at which it spans 8
    {"fitted_room", {1, 0}, {0, 1}, 0, 0, 100, 5, 12},
    {"fitted_past", {1, 0}, {0, 1}, 0, 0, 100, 4, 8},
    // it fits in its plane but a block raises it past its point there, or
    // stretches the room it runs in
    {"fitted_raised_past", {1, 0}, {0, 3}, 0, 0, 100, 4, 8},
    {"fitted_raised", {1, 0}, {0, 3}, 0, 0, 100, 6, 12},
    {"fitted_stretched", {2, 0}, {0, 1}, 0, 0, 100, 5, 8},
};

class PlacedRun : public testing::TestWithParam<PlacedRow> {};

TEST_P(PlacedRun, IsMeasuredWhereItStands) {
  const PlacedRow& row = GetParam();
  DxfTextRun run;
  run.height = 5;
  run.before = row.before;
  run.span = row.span;
  run.room = row.room;
  const TextPlace note = NoteOfDxfRun(run, DxfTextRule::Size, {100, 0}, TextThrough(row.along, row.up), 2);
  EXPECT_NEAR(note.X, row.x, kEps);
  EXPECT_NEAR(note.Y, 0, kEps);
  EXPECT_NEAR(note.Height, row.size, kEps);
}

INSTANTIATE_TEST_SUITE_P(Maps, PlacedRun, testing::ValuesIn(kPlaced),
                         [](const auto& i) { return std::string(i.param.name); });

// The justification a paragraph's code names, among its other items.
TEST(ParagraphJustification, IsTheQItem) {
  const struct {
    const char* body;
    bool named;
    char justified;
  } rows[] = {{"xqc", true, 'c'},   {"xqr", true, 'r'},       {"xql", true, 'l'},      {"xqj", true, 'l'},
              {"xqd", true, 'l'},   {"xq*", true, 0},         {"xi-3,l3,qr", true, 'r'}, {"xsm1.5,qc", true, 'c'},
              {"i-3,l3,t4", false, 0}, {"xi-3,l3,t3", false, 0}, {"x", false, 0},        {"xq", false, 0}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.body);
    bool named = !row.named;
    EXPECT_EQ(DxfParagraphJustification(row.body, named), row.justified);
    EXPECT_EQ(named, row.named);
  }
  EXPECT_EQ(DxfParagraphShare('c', 1), 0.5);
  EXPECT_EQ(DxfParagraphShare('l', 1), 0);
  EXPECT_EQ(DxfParagraphShare(0, 1), 1);
}

}  // namespace
}  // namespace jv
