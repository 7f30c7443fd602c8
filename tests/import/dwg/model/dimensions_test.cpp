#include <gtest/gtest.h>

#include <memory>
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
TcdDXFDimension* Dimension(TcdDXFConverter& Conv, TFPoint P13, TFPoint P14, TFPoint P10, uint8_t Flags = 0) {
  auto d = std::make_unique<TcdDXFDimension>();
  d->LinDefPoint1 = P13;
  d->LinDefPoint2 = P14;
  d->DefPoint = P10;
  d->MiddlePoint = {(P13.X + P14.X) / 2, P10.Y, 0};
  d->DimFlags = Flags;
  TcdDXFDimension* raw = Put(Conv.Sections[csEntities], std::move(d));
  Conv.InExtents = 1;
  raw->Loaded(&Conv);
  Conv.InExtents = 0;
  return raw;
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

}  // namespace
}  // namespace jv::dwg
