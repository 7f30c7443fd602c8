#include "core/files/dxf_text_justification.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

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
    // its note would pass its second point: the room it is set in where it
    // stands, along its points
    {"fitted_past", kDxfFit, kDxfBaseline, false, true, {3, 4}, 0, 0, 5, 0, 0, 53.13010235415598, 5},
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

// Where a code that runs to its ";" ends, from the byte after its letter.
struct CodeBodyRow {
  const char* name;
  std::string value;
  std::string_view stops;
  // expected
  bool code;
  std::size_t end;
  bool overParagraphs;
};
void PrintTo(const CodeBodyRow& row, std::ostream* os) { *os << row.name; }

const CodeBodyRow kCodeBodies[] = {
    {"closed", "xqc;Line two", kDxfParagraphCodeStops, true, 3, false},
    // no ";" after it at all: no code, its text kept
    {"without_semicolon", "xqc Line two\\PLine three", kDxfParagraphCodeStops, false, 0, false},
    // its ";" two paragraphs on: the paragraphs taken in
    {"semicolon_paragraphs_on", "xqc Line two\\PLine three; and", kDxfParagraphCodeStops, true, 24, true},
    {"bar", "xqc|Line;", kDxfParagraphCodeStops, true, 3, false},
    // a font name ends at the next code, before the paragraph break
    {"font_at_next_code", "Arial Line\\PLine;", "\\;{}|", true, 10, false},
    // a double-byte character whose second byte is a backslash is no
    // paragraph break, nor a stop
    {"double_byte", "qc\x95\\P;", "\\;", true, 5, false},
    {"at_the_end", "", kDxfParagraphCodeStops, false, 0, false},
};

class CodeBody : public testing::TestWithParam<CodeBodyRow> {};

TEST_P(CodeBody, EndsWhereEzdxfEndsIt) {
  const CodeBodyRow& row = GetParam();
  const DxfCodeBody body = DxfCodeBodyAt(
      row.value, 0, row.stops, [](unsigned char b) { return (b >= 0x81 && b <= 0x9F) || b >= 0xE0; },
      row.value.rfind(';'));
  EXPECT_EQ(body.code, row.code);
  if (row.code) EXPECT_EQ(body.end, row.end);
  EXPECT_EQ(body.overParagraphs, row.overParagraphs);
}

INSTANTIATE_TEST_SUITE_P(Codes, CodeBody, testing::ValuesIn(kCodeBodies),
                         [](const auto& i) { return std::string(i.param.name); });

// The groups of the MTEXT a multi-line attribute embeds: what places its
// lines, and what a file's damaged or missing group leaves.
TEST(EmbeddedMText, TakesTheGroupsThatPlaceItsLines) {
  DxfEmbeddedMText e;
  EXPECT_EQ(e.Attachment(), 1) << "an MTEXT's own attachment";
  EXPECT_EQ(e.Rotation(0.5), 0.5) << "none given: the attribute's";
  for (const auto& [code, value] : {std::pair{10, 3.0}, {20, 4.0}, {40, 2.5}, {41, 60.0}, {71, 9.0}})
    EXPECT_TRUE(e.Take(code, value)) << code;
  EXPECT_TRUE(e.pointGiven);
  EXPECT_EQ(e.point[0], 3);
  EXPECT_EQ(e.point[1], 4);
  EXPECT_EQ(e.width, 60);
  EXPECT_EQ(e.Before(), 1);
  EXPECT_EQ(e.Row(), 2);
  EXPECT_FALSE(e.Take(7, 0)) << "its style is not kept";
  EXPECT_TRUE(e.Take(50, 90));
  EXPECT_NEAR(e.Rotation(0), 3.14159265358979323846 / 2, 1e-12);
  EXPECT_TRUE(e.Take(11, 0));
  EXPECT_TRUE(e.Take(21, -1));
  EXPECT_NEAR(e.Rotation(0), -3.14159265358979323846 / 2, 1e-12) << "a direction before a rotation";
  // Damaged numbers leave what was there, or nothing.
  for (const double bad : {std::nan(""), HUGE_VAL, 1e300, -5.0}) {
    DxfEmbeddedMText d;
    d.Take(10, bad);
    d.Take(40, bad);
    d.Take(41, bad);
    d.Take(71, bad);
    EXPECT_EQ(d.pointGiven, std::isfinite(bad)) << bad;
    EXPECT_EQ(d.height, bad == 1e300 ? 1e300 : 0) << bad;
    EXPECT_EQ(d.width, bad == 1e300 ? 1e300 : 0) << bad;
    EXPECT_EQ(d.Attachment(), 1) << bad;
  }
}

}  // namespace
}  // namespace jv
