#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "import/dwg/model/converter.h"
#include "import/dwg/model/drawn_entities.h"
#include "tests/import/dwg/model/walk_fixtures.h"

namespace jv::dwg {
namespace {

using namespace testing_fixtures;

// A rotated dimension measuring from P13 to P14 with its line through P10,
// loaded the way the extents computation loads it.
TcdDXFDimension* Placed(TcdDXFConverter& Conv, TFPoint P13, TFPoint P14, TFPoint P10, TFPoint P11, uint8_t Flags,
                        double Degrees = 0, const std::string& Text = "") {
  auto d = std::make_unique<TcdDXFDimension>();
  d->LinDefPoint1 = P13;
  d->LinDefPoint2 = P14;
  d->DefPoint = P10;
  d->MiddlePoint = P11;
  d->DimFlags = Flags;
  d->DimRotation = Degrees;
  d->DimText = Text;
  TcdDXFDimension* raw = Put(Conv.Sections[csEntities], std::move(d));
  Conv.InExtents = 1;
  raw->Loaded(&Conv);
  Conv.InExtents = 0;
  return raw;
}

TcdDXFDimension* Dimension(TcdDXFConverter& Conv, TFPoint P13, TFPoint P14, TFPoint P10, uint8_t Flags = 0) {
  return Placed(Conv, P13, P14, P10, {(P13.X + P14.X) / 2, P10.Y, 0}, Flags);
}

template <class T> std::vector<T*> Of(const TcdDXFBlock& B) {
  std::vector<T*> r;
  for (const auto& e : B.Entities)
    if (IsExactly<T>(e.get())) r.push_back(static_cast<T*>(e.get()));
  return r;
}

void ExpectLine(const TcdDXFLine& L, double x1, double y1, double x2, double y2) {
  EXPECT_NEAR(L.Point1.X, x1, 1e-9);
  EXPECT_NEAR(L.Point1.Y, y1, 1e-9);
  EXPECT_NEAR(L.Point2.X, x2, 1e-9);
  EXPECT_NEAR(L.Point2.Y, y2, 1e-9);
}

TEST(Dimension, RotatedDimensionBuildsLinesTextAndArrows) {
  TcdDXFConverter conv;
  TcdDXFDimension* d = Dimension(conv, {0, 0, 0}, {10, 0, 0}, {10, 5, 0});
  ASSERT_NE(d->Block, nullptr);
  EXPECT_EQ(d->Block->Name, "cdDim0");
  EXPECT_EQ(d->DimFlags, 255);
  const auto lines = Of<TcdDXFLine>(*d->Block);
  ASSERT_EQ(lines.size(), 4u);
  ExpectLine(*lines[0], 10, 0.0625, 10, 5);
  ExpectLine(*lines[1], 0, 0.0625, 0, 5);
  // The dimension line's halves stop at the text.
  EXPECT_NEAR(lines[2]->Point1.X, 10, 1e-9);
  EXPECT_NEAR(lines[2]->Point1.Y, 4.82, 1e-9);
  EXPECT_NEAR(lines[3]->Point1.X, 0, 1e-9);
  EXPECT_NEAR(lines[3]->Point2.Y, 4.82, 1e-9);
  EXPECT_GT(lines[2]->Point2.X, lines[3]->Point2.X);
  const auto texts = Of<TcdDXFText>(*d->Block);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->Text, "10.0000");
  EXPECT_NEAR((texts[0]->Box.Left + texts[0]->Box.Right) / 2, 5, 1e-6);
  const auto arrows = Of<TcdDXFInsert>(*d->Block);
  ASSERT_EQ(arrows.size(), 4u);
  EXPECT_EQ(arrows[0]->Block->Name, "_CLOSEDFILLED");
  EXPECT_EQ(arrows[1]->Block, arrows[0]->Block);
  EXPECT_FLOAT_EQ(arrows[0]->Scale.X, 0.18f);
  EXPECT_NEAR(arrows[0]->Point.X, 10, 1e-9);
  EXPECT_FLOAT_EQ(arrows[0]->Angle, 0);  // towards the extension line at X 10
  EXPECT_FLOAT_EQ(arrows[1]->Angle, 180);
  EXPECT_EQ(arrows[2]->Block->Name, "cdCLOSEDFILEDLINE");
}

TEST(Dimension, ShortDimensionPutsTailedArrowsOutside) {
  TcdDXFConverter conv;
  TcdDXFDimension* d = Dimension(conv, {0, 0, 0}, {0.3, 0, 0}, {0.3, 5, 0});
  ASSERT_NE(d->Block, nullptr);
  const auto arrows = Of<TcdDXFInsert>(*d->Block);
  ASSERT_GE(arrows.size(), 2u);
  EXPECT_EQ(arrows[0]->Block->Name, "cdCLOSEDFILEDEXT");
}

TEST(Dimension, UnplacedOrNonLinearDimensionsBuildNothing) {
  for (uint8_t flags : {0, 2, 3, 4, 6}) {
    TcdDXFConverter conv;
    auto d = std::make_unique<TcdDXFDimension>();
    d->DimFlags = flags;
    d->LinDefPoint2 = {10, 0, 0};
    d->DefPoint = {10, 5, 0};
    d->MiddlePoint = flags == 0 ? TFPoint{10, 5, 0} : TFPoint{5, 5, 0};
    TcdDXFDimension* raw = Put(conv.Sections[csEntities], std::move(d));
    conv.InExtents = 1;
    raw->Loaded(&conv);
    EXPECT_EQ(raw->Block, nullptr) << int(flags);
    EXPECT_EQ(conv.GetCount(csBlocks), 0) << int(flags);
  }
}

TEST(Dimension, RotatedAtItsOriginMeasuresToTheFootOnItsLine) {
  TcdDXFConverter conv;
  auto d = std::make_unique<TcdDXFDimension>();
  d->LinDefPoint1 = {0, 0, 0};
  d->LinDefPoint2 = {8, 6, 0};
  d->DefPoint = {8, 6, 0};
  d->MiddlePoint = {4, 6, 0};  // the line through P10 and P11 is level at Y 6
  TcdDXFDimension* raw = Put(conv.Sections[csEntities], std::move(d));
  conv.InExtents = 1;
  raw->Loaded(&conv);
  ASSERT_NE(raw->Block, nullptr);
  const auto texts = Of<TcdDXFText>(*raw->Block);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->Text, "8.0000");
  const auto lines = Of<TcdDXFLine>(*raw->Block);
  ASSERT_GE(lines.size(), 4u);
  // Extension line 1 rises from P13 to the foot (0, 6) and a little past.
  ExpectLine(*lines[lines.size() - 3], 0, 0.0625, 0, 6.18);
}

TEST(Dimension, UnnamedBlocksAreCountedAndArrowBlocksShared) {
  TcdDXFConverter conv;
  TcdDXFDimension* a = Dimension(conv, {0, 0, 0}, {10, 0, 0}, {10, 5, 0});
  TcdDXFDimension* b = Dimension(conv, {0, 0, 0}, {20, 0, 0}, {20, 5, 0});
  EXPECT_EQ(a->Block->Name, "cdDim0");
  EXPECT_EQ(b->Block->Name, "cdDim1");
  // Two dimension blocks, the filled arrow and the tick, each once.
  EXPECT_EQ(conv.GetCount(csBlocks), 4);
  EXPECT_EQ(Of<TcdDXFInsert>(*a->Block)[0]->Block, Of<TcdDXFInsert>(*b->Block)[0]->Block);
  // The walk sees the built entities, never the dimension.
  conv.ExpandInserts = 1;
  TcdCADIterate p;
  Walk w = RunWalk(conv, p);
  EXPECT_EQ(w.CountOf(a), 0);
  EXPECT_GT(w.visits.size(), 10u);
}

// The halves of the dimension line, the last two of the four lines that
// follow any lines leading to a moved text.
struct Halves {
  TcdDXFLine* two;
  TcdDXFLine* one;
};
Halves HalvesOf(const TcdDXFBlock& B) {
  const auto lines = Of<TcdDXFLine>(B);
  return {lines[lines.size() - 2], lines[lines.size() - 1]};
}

TEST(Dimension, HalvesStopAtTheTextBoxSideFacingTheirEnd) {
  // P13, P14, P10, flags; then whether half 2 ends at the text box's left
  // (true) or right side.
  struct Case {
    const char* name;
    TFPoint p13, p14, p10;
    uint8_t flags;
    bool half2_left;
  };
  const Case cases[] = {
      {"rotated, end 2 right", {0, 0, 0}, {10, 0, 0}, {10, 5, 0}, 0, false},
      {"rotated, end 2 left", {10, 0, 0}, {0, 0, 0}, {0, 5, 0}, 0, true},
      {"rotated, rising through both sides", {10, 1, 0}, {0, 0, 0}, {-0.5, 5, 0}, 0, true},
      {"aligned, end 2 right", {0, 0, 0}, {10, 0, 0}, {10, 5, 0}, 1, false},
      // Only a rotated dimension turns the pair round when end 2 lies left.
      {"aligned, end 2 left", {10, 0, 0}, {0, 0, 0}, {0, 5, 0}, 1, false},
  };
  for (const Case& c : cases) {
    TcdDXFConverter conv;
    TcdDXFDimension* d = Dimension(conv, c.p13, c.p14, c.p10, c.flags);
    ASSERT_NE(d->Block, nullptr) << c.name;
    const TcdDXFText& text = *Of<TcdDXFText>(*d->Block)[0];
    const Halves h = HalvesOf(*d->Block);
    const double x2 = h.two->Point2.X, x1 = h.one->Point2.X;
    EXPECT_GT(x2, text.Box.Left - 0.5) << c.name;
    EXPECT_LT(x2, text.Box.Right + 0.5) << c.name;
    EXPECT_EQ(x2 < x1, c.half2_left) << c.name;
  }
}

TEST(Dimension, RisingLineThroughTopAndBottomEndsEachHalfOnItsOwnSide) {
  TcdDXFConverter conv;
  // A vertical dimension line rising from end 2 at Y 0 to end 1 at Y 10.
  TcdDXFDimension* d = Dimension(conv, {0, 10, 0}, {0, 0, 0}, {5, 0, 0});
  ASSERT_NE(d->Block, nullptr);
  const TcdDXFText& text = *Of<TcdDXFText>(*d->Block)[0];
  const Halves h = HalvesOf(*d->Block);
  EXPECT_NEAR(h.two->Point1.Y, 0, 1e-9);
  // The box a measured text is cut from is grown by the text gap.
  EXPECT_NEAR(h.two->Point2.Y, text.Box.Bottom - 0.0625, 1e-6);
  EXPECT_NEAR(h.one->Point1.Y, 10, 1e-9);
  EXPECT_NEAR(h.one->Point2.Y, text.Box.Top + 0.0625, 1e-6);
}

TEST(Dimension, AlignedWithPlacedTextAtItsOriginReachesTheLineThroughTheText) {
  TcdDXFConverter conv;
  TcdDXFDimension* d = Placed(conv, {0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {5, 3, 0}, 129);
  ASSERT_NE(d->Block, nullptr);
  const auto lines = Of<TcdDXFLine>(*d->Block);
  ASSERT_EQ(lines.size(), 4u);
  ExpectLine(*lines[0], 10, 0.0625, 10, 3.18);
  ExpectLine(*lines[1], 0, 0.0625, 0, 3.18);
  EXPECT_NEAR(lines[2]->Point1.X, 10, 1e-9);
  EXPECT_NEAR(lines[2]->Point1.Y, 3, 1e-9);
  EXPECT_NEAR(lines[3]->Point1.X, 0, 1e-9);
  const TcdDXFText& text = *Of<TcdDXFText>(*d->Block)[0];
  EXPECT_EQ(text.Text, "10.0000");  // the measure, not the dimension line
  EXPECT_NEAR((text.Box.Left + text.Box.Right) / 2, 5, 1e-6);
  EXPECT_GT(text.Box.Bottom, 2.9);
  // A placed text gets no ticks.
  EXPECT_EQ(Of<TcdDXFInsert>(*d->Block).size(), 2u);
}

TEST(Dimension, AlignedWithTextBeyondItsEndStretchesTheNearerEndToTheText) {
  TcdDXFConverter conv;
  TcdDXFDimension* d = Placed(conv, {0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {14, 3, 0}, 129);
  ASSERT_NE(d->Block, nullptr);
  const TcdDXFText& text = *Of<TcdDXFText>(*d->Block)[0];
  EXPECT_NEAR((text.Box.Left + text.Box.Right) / 2, 14, 1e-6);
  const auto lines = Of<TcdDXFLine>(*d->Block);
  ASSERT_EQ(lines.size(), 4u);
  // Extension line 2 leans from P14 to the text and starts one offset along itself.
  const TcdDXFLine& ext2 = *lines[0];
  const double lean = std::atan2(ext2.Point2.Y - ext2.Point1.Y, ext2.Point2.X - ext2.Point1.X);
  EXPECT_NEAR(ext2.Point1.X, 10 + 0.0625 * std::cos(lean), 1e-9);
  EXPECT_NEAR(ext2.Point1.Y, 0.0625 * std::sin(lean), 1e-9);
  EXPECT_GT(ext2.Point2.X, text.Box.Left);
  EXPECT_LT(ext2.Point2.X, text.Box.Right + 0.2);
  // Extension line 1 stays square to the measured side.
  ExpectLine(*lines[1], 0, 0.0625, 0, 3.18);
  // The dimension line runs from inside the text to the foot of P13.
  EXPECT_GT(lines[2]->Point1.X, text.Box.Left);
  EXPECT_LT(lines[2]->Point1.X, text.Box.Right);
  EXPECT_NEAR(lines[2]->Point1.Y, 3, 1e-9);
}

TEST(Dimension, AlignedShortDimensionLeadsALineToItsPlacedText) {
  TcdDXFConverter conv;
  // A measured side of 0.6 leaning up about 5.7 degrees: the arrows fit
  // inside but the text does not (3 x 0.18 < 0.6 < 4 x 0.18).
  const TFPoint p14{0.6, 0.06, 0};
  const double len = std::hypot(0.6, 0.06), s = 0.06 / len;
  const TFPoint p10{p14.X - s, p14.Y + 0.6 / len, 0};
  const TFPoint p11{2, 1.5, 0};
  TcdDXFDimension* d = Placed(conv, {0, 0, 0}, p14, p10, p11, 129);
  ASSERT_NE(d->Block, nullptr);
  const TcdDXFText& text = *Of<TcdDXFText>(*d->Block)[0];
  const double width = text.Box.Right - text.Box.Left;
  const auto lines = Of<TcdDXFLine>(*d->Block);
  ASSERT_EQ(lines.size(), 5u);
  // The leading line ends half a text width short of P11, lowered by twice
  // the arrow size times the sine of the slope (the line rises to end 2).
  EXPECT_NEAR(lines[0]->Point2.X, 2 - width / 2, 1e-6);
  EXPECT_NEAR(lines[0]->Point2.Y, 1.5 - 2 * 0.18 * s, 1e-6);
  // The text starts where the line ends: centred on P11.
  EXPECT_NEAR((text.Box.Left + text.Box.Right) / 2, 2, 1e-6);
  // The halves span the whole dimension line.
  const Halves h = HalvesOf(*d->Block);
  EXPECT_NEAR(h.two->Point2.X, h.one->Point1.X, 1e-9);
  EXPECT_NEAR(h.one->Point2.X, h.two->Point1.X, 1e-9);
}

TEST(Dimension, AlignedSteepDimensionMeetsItsPlacedTextWithALevelLine) {
  TcdDXFConverter conv;
  // A vertical measured side of 0.6 with the text placed above its top.
  TcdDXFDimension* d = Placed(conv, {0, 0, 0}, {0, 0.6, 0}, {1, 0.6, 0}, {0.5, 2, 0}, 129);
  ASSERT_NE(d->Block, nullptr);
  const TcdDXFText& text = *Of<TcdDXFText>(*d->Block)[0];
  const double width = text.Box.Right - text.Box.Left;
  EXPECT_NEAR((text.Box.Left + text.Box.Right) / 2, 0.5, 1e-6);
  const auto lines = Of<TcdDXFLine>(*d->Block);
  ASSERT_EQ(lines.size(), 6u);
  // Up along the dimension line from end 2 to the text's height ...
  ExpectLine(*lines[0], 0.32, 0.6, 0.32, 2);
  // ... and across from beside the text to there.
  ExpectLine(*lines[1], 0.5 - width / 2 - 0.0625, 2, 0.32, 2);
}

// A dimension whose block is missing is drawn from its points: its
// dimension line passes through P10 along its direction (a rotated one's
// angle, group 50; an aligned one's measured side), wherever on it P10
// stands. With P10 where ezdxf puts it, at the foot of P13's extension
// line, it was drawn crooked, and a rotated one measured the slanted
// distance between its origins. The feet, where ezdxf's extension lines
// meet its dimension line, are frozen here.
struct FromPointsRow {
  const char* name;
  uint8_t flags;
  double degrees;
  TFPoint p13, p14, p10;
  TFPoint foot13, foot14;
  const char* text;
};
void PrintTo(const FromPointsRow& r, std::ostream* os) { *os << r.name; }
const FromPointsRow kFromPoints[] = {
    // x_acad_p10_ovr.dxf of the cases: P10 on P14's extension line
    {"p10_at_p14_foot", 0, 0, {0, 0, 0}, {50, 0, 0}, {50, 20, 0}, {0, 20, 0}, {50, 20, 0}, "50.0000"},
    {"p10_at_p13_foot", 0, 0, {0, 0, 0}, {50, 0, 0}, {0, 20, 0}, {0, 20, 0}, {50, 20, 0}, "50.0000"},
    {"rotated_30", 0, 30, {0, 0, 0}, {50, 0, 0}, {-8.660254037844386, 15, 0}, {-8.660254037844386, 15, 0},
     {28.839745962155614, 36.650635094610966, 0}, "43.3013"},
    {"level_over_a_slanted_side", 0, 0, {0, 0, 0}, {50, 10, 0}, {0, 20, 0}, {0, 20, 0}, {50, 20, 0}, "50.0000"},
    // group 70 of most files: bit 5, the block serves this dimension alone
    {"rotated_of_its_own_block", 32, 0, {0, 0, 0}, {50, 0, 0}, {0, 20, 0}, {0, 20, 0}, {50, 20, 0}, "50.0000"},
    {"aligned", 1, 0, {0, 0, 0}, {30, 40, 0}, {-8, 6, 0}, {-8, 6, 0}, {22, 46, 0}, "50.0000"},
    {"aligned_of_its_own_block", 33, 0, {0, 0, 0}, {30, 40, 0}, {22, 46, 0}, {-8, 6, 0}, {22, 46, 0}, "50.0000"},
};
class DimensionFromPoints : public testing::TestWithParam<FromPointsRow> {};
TEST_P(DimensionFromPoints, ExtensionLinesMeetItsLineSquare) {
  const FromPointsRow& row = GetParam();
  TcdDXFConverter conv;
  const TFPoint middle{(row.foot13.X + row.foot14.X) / 2, (row.foot13.Y + row.foot14.Y) / 2, 0};
  TcdDXFDimension* raw = Placed(conv, row.p13, row.p14, row.p10, middle, row.flags, row.degrees);
  ASSERT_NE(raw->Block, nullptr);
  const auto lines = Of<TcdDXFLine>(*raw->Block);
  ASSERT_EQ(lines.size(), 4u);
  // Extension line 2 from P14 to its foot, 1 from P13 to its foot, each
  // starting the offset of 0.0625 away from its origin.
  const auto expectExtension = [](const TcdDXFLine& l, const TFPoint& from, const TFPoint& foot) {
    const double length = std::hypot(foot.X - from.X, foot.Y - from.Y);
    const double ux = (foot.X - from.X) / length, uy = (foot.Y - from.Y) / length;
    ExpectLine(l, from.X + 0.0625 * ux, from.Y + 0.0625 * uy, foot.X, foot.Y);
  };
  expectExtension(*lines[0], row.p14, row.foot14);
  expectExtension(*lines[1], row.p13, row.foot13);
  // The dimension line runs from foot to foot, drawn the extension's
  // overshoot of 0.18 short of them.
  const double dx = row.foot14.X - row.foot13.X, dy = row.foot14.Y - row.foot13.Y;
  for (const TcdDXFLine* half : {lines[2], lines[3]})
    EXPECT_NEAR((half->Point2.X - half->Point1.X) * dy - (half->Point2.Y - half->Point1.Y) * dx, 0, 1e-6);
  const auto texts = Of<TcdDXFText>(*raw->Block);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->Text, row.text);
}
INSTANTIATE_TEST_SUITE_P(Dimension, DimensionFromPoints, testing::ValuesIn(kFromPoints),
                         [](const auto& i) { return std::string(i.param.name); });

// The text a dimension shows, by its group 1: none or "<>" the measurement,
// "<>" inside a text the measurement there, one space no text, any other
// text itself. Each was the measurement.
TEST(Dimension, TextOfTheFileReplacesTheMeasurement) {
  const struct {
    const char* given;
    const char* shown;
  } rows[] = {{"", "50.0000"}, {"<>", "50.0000"}, {"OVR", "OVR"}, {"<> mm", "50.0000 mm"}, {"L=<>", "L=50.0000"},
              {" ", ""}};
  for (const auto& row : rows) {
    TcdDXFConverter conv;
    TcdDXFDimension* raw = Placed(conv, {0, 0, 0}, {50, 0, 0}, {50, 20, 0}, {25, 21, 0}, 0, 0, row.given);
    ASSERT_NE(raw->Block, nullptr) << row.given;
    const auto texts = Of<TcdDXFText>(*raw->Block);
    ASSERT_EQ(texts.size(), 1u) << row.given;
    EXPECT_EQ(texts[0]->Text, row.shown) << row.given;
  }
}

}  // namespace
}  // namespace jv::dwg
