/*
 * Builds small drawings in a converter, walks them with a recording callback, and checks which
 * entities were handed over and what the walk's parameter record held at each visit. Walk tests
 * fill blocks first, place inserts, call Loaded on those with a block, and then walk. The record
 * belongs to the caller: the walk changes it while inside an insert and must put it back, also
 * after an exception. The later tests call the colour, layer, scale, line style and arc helpers
 * directly on entities filled by hand, without a walk.
 */
#include "import/dwg/model/layout_walk.h"

#include <gtest/gtest.h>

#include <numbers>
#include <stdexcept>

#include "tests/import/dwg/model/walk_fixtures.h"

namespace jv::dwg {
namespace {

using namespace testing_fixtures;

// Compares the twelve cells with an absolute tolerance of 1e-12; a failure prints the row and
// column that differ.
void ExpectMatrix(const TFMatrix4x3& a, const TFMatrix4x3& b) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(a.M[r][c], b.M[r][c], 1e-12) << r << "," << c;
}

TEST(LayoutWalk, AnEmptySectionNeverCallsBack) {
  TcdDXFConverter conv;
  TcdCADIterate p;
  EXPECT_TRUE(RunWalk(conv, p).visits.empty());
  // The walk leaves the converter pointing at the caller's record even when there was nothing to
  // visit, so p has to outlive any later use of Params.
  EXPECT_EQ(conv.Params, &p);
}

TEST(LayoutWalk, InsertsWithoutABlockOrWithoutExpansionAreHandedOver) {
  TcdDXFConverter conv;
  TcdDXFBlock* block = NewBlock(conv, "B");
  TcdDXFEntity* inner = Put(block, Line(0, 0, 1, 1));
  // An insert without a block has nothing to expand, so it reaches the callback itself even with
  // ExpandInserts on.
  auto* blockless = Put(conv.Sections[csEntities], std::make_unique<TcdDXFInsert>());
  auto* placed = Put(conv.Sections[csEntities], InsertOf(block));
  placed->Loaded(&conv);
  TcdCADIterate p;
  conv.ExpandInserts = 1;
  Walk w = RunWalk(conv, p);
  ASSERT_EQ(w.visits.size(), 2u);
  EXPECT_EQ(w.visits[0].entity, blockless);
  EXPECT_EQ(w.visits[1].entity, inner);
  // The same drawing with expansion off: the count stays 2, but the second visit is now the insert
  // and not the line in its block.
  conv.ExpandInserts = 0;
  w = RunWalk(conv, p);
  ASSERT_EQ(w.visits.size(), 2u);
  EXPECT_EQ(w.visits[1].entity, placed);
  // Invoking has to be back at 0 after the expanding walk too, or the count would carry over into
  // the next one.
  EXPECT_EQ(placed->Invoking, 0);
}

// Calls DoScale2D for every entity, as the import walk does.
void ScalingProc(void* data, TcdDXFEntity* e) {
  // The data pointer must be a Walk whose conv is set. DoScale2D writes into the live record
  // before Walk::Proc stores it, so the stored parameters already hold the scales for this entity.
  auto* w = static_cast<Walk*>(data);
  DoScale2D(*w->conv->Params);
  Walk::Proc(data, e);
}

TEST(LayoutWalk, ThreeNestedInsertsMultiplyInwardAndPutTheRecordBack) {
  TcdDXFConverter conv;
  conv.ExpandInserts = 1;
  TcdDXFBlock* inner = NewBlock(conv, "INNER");
  TcdDXFBlock* middle = NewBlock(conv, "MIDDLE");
  TcdDXFBlock* outer = NewBlock(conv, "OUTER");
  TcdDXFEntity* leaf = Put(inner, Line(1, 1, 2, 1));
  TcdDXFEntity* leaf2 = Put(inner, Line(0, 0, 0, 3));
  auto* i1 = Put(middle, InsertOf(inner));
  i1->Point = {1, 0, 0};
  i1->Scale = {2, 2, 1};
  i1->Color = 0x0000FF;
  auto* i2 = Put(outer, InsertOf(middle));
  i2->Angle = 90;
  i2->Color = 0x00FF00;
  // This visit fills XScale with 3 before an insert is entered. Scales already present are not
  // worked out again, so the 6 expected below shows that the walk starts afresh inside the
  // inserts.
  Put(conv.Sections[csEntities], Line(0, 0, 1, 0));  // walked at top level first
  auto* i3 = Put(conv.Sections[csEntities], InsertOf(outer));
  i3->Point = {0, 10, 0};
  for (TcdDXFInsert* i : {i1, i2, i3}) i->Loaded(&conv);

  TcdCADIterate p;
  p.Matrix = StdMat({3, 3, 3}, {0, 0, 0});
  p.Rotated = 1;
  Walk w;
  w.conv = &conv;
  conv.Iterate(ScalingProc, &w, p);
  ASSERT_EQ(w.visits.size(), 3u);
  EXPECT_EQ(w.visits[1].entity, leaf);
  EXPECT_EQ(w.visits[2].entity, leaf2);
  // Points are multiplied from the left, so the innermost insert's matrix comes first and the
  // caller's own matrix last.
  const TFMatrix4x3 expected =
      MatXMat(MatXMat(MatXMat(i1->Matrix, i2->Matrix), i3->Matrix), StdMat({3, 3, 3}, {0, 0, 0}));
  for (int k : {1, 2}) {
    ExpectMatrix(w.visits[k].params.Matrix, expected);
    // Inside the chain the record names the innermost insert and carries its red, not the green of
    // the insert around it.
    EXPECT_EQ(w.visits[k].params.Insert, i1);
    EXPECT_EQ(w.visits[k].params.Color, 0x0000FF);
  }
  EXPECT_FLOAT_EQ(w.visits[1].params.XScale, 6);  // 2 * 3, worked out for the new matrix
  EXPECT_FLOAT_EQ(w.visits[1].params.Angle, 90);
  // A block point lands where the three matrices take it.
  const TFPoint q = PtXMat({1, 1, 0}, w.visits[1].params.Matrix);
  // By hand: (1,1) scaled by 2 and moved by 1 in X is (3,2), turned by 90 degrees (-2,3), moved by
  // 10 in Y (-2,13), and scaled by 3 (-6,39).
  EXPECT_NEAR(q.X, -6, 1e-12);
  EXPECT_NEAR(q.Y, 39, 1e-12);

  // After the walk the caller's values are back, including the scale and angle that the top-level
  // line had left there.
  ExpectMatrix(p.Matrix, StdMat({3, 3, 3}, {0, 0, 0}));
  EXPECT_EQ(p.Insert, nullptr);
  EXPECT_EQ(p.Color, clByLayer);
  EXPECT_EQ(p.Rotated, 1);
  EXPECT_FLOAT_EQ(p.XScale, 3);  // written at top level, before the inserts
  EXPECT_FLOAT_EQ(p.Angle, 0);
  // The owner links stay set after the walk and lead from the innermost insert to the top-level
  // one, which has no owner.
  EXPECT_EQ(i1->OwnerInsert, i2);
  EXPECT_EQ(i2->OwnerInsert, i3);
  EXPECT_EQ(i3->OwnerInsert, nullptr);
  EXPECT_EQ(i1->AttribMatrix, nullptr);
}

TEST(LayoutWalk, TopLevelFiltersBySpaceBlocksDoNot) {
  TcdDXFConverter conv;
  conv.ExpandInserts = 1;
  TcdDXFBlock* block = NewBlock(conv, "B");
  auto* odd = Put(block, Line(0, 0, 1, 1));
  // A space number that is never the current one here: a visit to this line proves that the space
  // isn't compared inside a block.
  odd->SetPaperSpace(7);
  auto* sheet = Put(conv.Sections[csEntities], Line(0, 0, 1, 1));
  sheet->SetPaperSpace(1);
  auto* insert = Put(conv.Sections[csEntities], InsertOf(block));
  insert->Loaded(&conv);
  TcdCADIterate p;
  Walk w = RunWalk(conv, p);
  // With space 0 current the sheet line is skipped, while the insert is expanded and its line in
  // space 7 is visited.
  ASSERT_EQ(w.visits.size(), 1u);
  EXPECT_EQ(w.visits[0].entity, odd);
  // Neither the child's nor the block's space number may be changed by the walk.
  EXPECT_EQ(odd->GetPaperSpace(), 7);
  EXPECT_EQ(block->GetPaperSpace(), 0);
  // Now the insert is the one filtered out, and the contents of its block go with it.
  conv.CurrentPaperSpace = 1;
  w = RunWalk(conv, p);
  ASSERT_EQ(w.visits.size(), 1u);
  EXPECT_EQ(w.visits[0].entity, sheet);
}

TEST(LayoutWalk, AClippedImportSkipsEntitiesWithoutABox) {
  TcdDXFConverter conv;
  auto* boxed = Put(conv.Sections[csEntities], Line(0, 0, 1, 1));
  Put(conv.Sections[csEntities], std::make_unique<TcdDXFPolyline>());  // no points: the bad box
  auto* edge = Put(conv.Sections[csEntities], Line(10, 0, 11, 1));  // touches the clip box
  conv.ImportMode = TcdImportMode::imImport;
  conv.Clipping = 1;
  // The box spans X from -5 to 10 and Y from -5 to 5. The line starting at X = 10 shares only the
  // border and is still kept, so the comparison includes the edges.
  conv.ClipBox = FloatRect(-5, 5, 10, -5);
  TcdCADIterate p;
  Walk w = RunWalk(conv, p);
  ASSERT_EQ(w.visits.size(), 2u);
  EXPECT_EQ(w.visits[0].entity, boxed);
  EXPECT_EQ(w.visits[1].entity, edge);
}

TEST(LayoutWalk, AProcThatThrowsLeavesNoExpansionState) {
  TcdDXFConverter conv;
  conv.ExpandInserts = 1;
  TcdDXFBlock* block = NewBlock(conv, "B");
  auto* child = Put(block, Line(0, 0, 1, 1));
  child->SetPaperSpace(4);
  auto* insert = Put(conv.Sections[csEntities], InsertOf(block));
  insert->Loaded(&conv);
  TcdCADIterate p;
  // The line in the block is the sole entity that reaches the callback, so the exception leaves
  // from within the expanded insert, when the record and the counters are changed.
  auto thrower = [](void*, TcdDXFEntity*) { throw std::runtime_error("stop"); };
  EXPECT_THROW(conv.Iterate(thrower, nullptr, p), std::runtime_error);
  EXPECT_EQ(p.Insert, nullptr);
  ExpectMatrix(p.Matrix, IdentityMat());
  EXPECT_EQ(insert->Invoking, 0);
  EXPECT_EQ(child->GetPaperSpace(), 4);
  EXPECT_EQ(block->GetPaperSpace(), 0);
}

// --- colours and layers ---

struct LayoutColorCase {
  const char* name;
  int32_t color;
  const char* layer;  // nullptr: none
  int chain;          // inserts: 0 none, 1 inner, 2 inner in outer
  // The insert values are copied in whatever the chain, but with chain 0 EntColor gets no insert,
  // and with chain 1 the outer one isn't linked.
  int32_t inner_color;
  const char* inner_layer;
  int32_t outer_color;
  const char* outer_layer;
  int32_t expected;
};
// Lets googletest print a failing case by its name instead of its bytes.
void PrintTo(const LayoutColorCase& c, std::ostream* os) { *os << c.name; }
class EntColorTest : public testing::TestWithParam<LayoutColorCase> {};

// Colours hold red in the lowest byte, then green, then blue.
constexpr int32_t kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000, kGrey = 0x808080;

TEST_P(EntColorTest, Resolves) {
  const LayoutColorCase& c = GetParam();
  TcdDXFConverter conv;
  // Layer 0 gets a colour that no other layer or case uses, so a result taken from it can't be
  // mistaken for another source.
  conv.LayerByName("0")->Pen.Color = kGrey;
  conv.LayerByName("red")->Pen.Color = kRed;
  conv.LayerByName("green")->Pen.Color = kGreen;
  auto layer = [&](const char* n) { return n ? conv.LayerByName(n) : nullptr; };
  TcdDXFLine e;
  e.Pen.Color = c.color;
  e.Layer = layer(c.layer);
  TcdDXFInsert inner, outer;
  inner.Color = c.inner_color;
  inner.Layer = layer(c.inner_layer);
  outer.Color = c.outer_color;
  outer.Layer = layer(c.outer_layer);
  // No walk runs here, so the owner link is set by hand; EntColor gets just the inner insert and
  // reaches the outer one through it.
  if (c.chain == 2) inner.OwnerInsert = &outer;
  EXPECT_EQ(EntColor(&e, c.chain ? &inner : nullptr), c.expected);
}
// In by_block_through_two the line asks its insert, which asks the outer one, and green comes
// back. In by_layer_on_0_takes_outermost both inserts are blue, but the line wants a layer colour:
// the inner insert is on layer 0 too, so the outer insert's layer gives red.
const LayoutColorCase kColorCases[] = {
    {"negative", -3, "red", 0, 0, nullptr, 0, nullptr, clNone},
    {"no_layer_keeps_by_layer", clByLayer, nullptr, 1, kBlue, "red", 0, nullptr, clByLayer},
    {"no_layer_keeps_own", kBlue, nullptr, 0, 0, nullptr, 0, nullptr, kBlue},
    {"by_layer", clByLayer, "green", 1, kBlue, "red", 0, nullptr, kGreen},
    {"by_layer_on_0_top_level", clByLayer, "0", 0, 0, nullptr, 0, nullptr, kGrey},
    {"by_block_top_level", clByBlock, "green", 0, 0, nullptr, 0, nullptr, clNone},
    {"by_block_from_insert", clByBlock, "green", 1, kBlue, "red", 0, nullptr, kBlue},
    {"by_block_insert_by_layer", clByBlock, "0", 1, clByLayer, "red", 0, nullptr, kRed},
    {"by_block_through_two", clByBlock, "0", 2, clByBlock, "0", kGreen, "red", kGreen},
    {"by_layer_on_0_takes_outermost", clByLayer, "0", 2, kBlue, "0", kBlue, "red", kRed},
    {"by_layer_on_0_one_insert", clByLayer, "0", 1, kBlue, "green", 0, nullptr, kGreen},
};
// The case name becomes part of the test name, so it must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, EntColorTest, testing::ValuesIn(kColorCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(EntLayer, LayerZeroAndMissingLayersTakeTheInsertsRealLayer) {
  TcdDXFConverter conv;
  TcdDXFLayer* zero = conv.LayerByName("0");
  TcdDXFLayer* walls = conv.LayerByName("walls");
  TcdDXFInsert outer, inner;
  outer.Layer = walls;
  inner.Layer = zero;
  inner.OwnerInsert = &outer;
  TcdDXFLine e;
  EXPECT_EQ(EntLayer(&e, nullptr), nullptr);
  // The line has no layer and the inner insert is on layer 0, so the search goes on to the outer
  // insert.
  EXPECT_EQ(EntLayer(&e, &inner), walls);
  e.Layer = zero;
  EXPECT_EQ(EntLayer(&e, &inner), walls);
  e.Layer = conv.LayerByName("own");
  EXPECT_EQ(EntLayer(&e, &inner), e.Layer);
  // The line is still on its own layer here, so the dimension's layer takes precedence even over
  // that.
  TcdDXFDimension dim;
  dim.Layer = walls;
  EXPECT_EQ(EntLayer(&e, &dim), walls);  // a dimension's parts are on its layer
}

TEST(DoScale2D, ScalesAngleAndMirror) {
  TcdCADIterate p;
  TFMatrix4x3 turn;
  MatFromExtr({0, 0, 1}, turn, 90);
  // Scaling comes before the turn, so the X scale stays 2 and the Y scale 3 although the axes have
  // changed places.
  p.Matrix = MatXMat(StdMat({2, 3, 1}, {5, 5, 0}), turn);
  DoScale2D(p);
  EXPECT_FLOAT_EQ(p.XScale, 2);
  EXPECT_FLOAT_EQ(p.YScale, 3);
  EXPECT_FLOAT_EQ(p.Angle, 90);
  p.Matrix = StdMat({5, 5, 5}, {0, 0, 0});
  DoScale2D(p);  // scales already there: nothing changes
  EXPECT_FLOAT_EQ(p.XScale, 2);

  // A fresh record is needed, since one with scales in it would be left as it is.
  TcdCADIterate m;
  m.Matrix = StdMat({-2, 1, 1}, {0, 0, 0});
  DoScale2D(m);
  EXPECT_FLOAT_EQ(m.XScale, -2);
  EXPECT_FLOAT_EQ(m.Angle, 180);

  TcdCADIterate tiny;
  // An X scale this small comes out as exactly 0, while the Y scale keeps its value.
  tiny.Matrix = StdMat({1e-12, 1, 1}, {0, 0, 0});
  TextParms(tiny);
  EXPECT_EQ(tiny.XScale, 0);
  EXPECT_FLOAT_EQ(tiny.YScale, 1);
}

TEST(EntStyle, ClassesFromTheFirstTicks) {
  struct Case {
    std::vector<float> ticks;
    uint8_t style;
  };
  // The values of the ticks matter, not just their number: a gap of 0.25 after a dash of 1 gives
  // 1, a gap of 0.5 gives 2, and a third tick of 0.1 turns the first result into 3 while 0.5
  // doesn't.
  const Case cases[] = {
      {{}, 0}, {{1, -0.25f}, 1}, {{0, -0.25f}, 2}, {{1, -0.5f}, 2},
      {{1, -0.25f, 0.1f}, 3}, {{1, -0.25f, 0.5f}, 1},
  };
  for (const Case& c : cases) {
    TcdLines lines;
    lines.Ticks = c.ticks;
    TcdDXFLine e;
    // The entity only points at the pattern, which is declared first and so outlives it.
    e.Lines = &lines;
    EXPECT_EQ(EntStyle(&e), c.style) << c.ticks.size();
  }
  TcdDXFLine plain;
  EXPECT_EQ(EntStyle(&plain), 0);
  TcdDXFInsert insert;
  EXPECT_EQ(EntStyle(&insert), 0);
}

TEST(EntArc, BoxEndsAndAnglesInOutputCoordinates) {
  TcdDXFArc arc;
  arc.Point1 = {1, 1, 0};
  arc.Radius = 2;
  arc.PolyPoints = {{3, 1, 0}, {1, 3, 0}};  // a quarter from 0 to 90 degrees
  TcdCADIterate p;
  p.Matrix = StdMat({1, 1, 1}, {10, 0, 0});
  // The matrix moves the centre from (1,1) to (11,1); with radius 2 the box runs from 9 to 13 in
  // X. The samples are set by hand because Loaded isn't called.
  const TcdArcParams a = EntArc(&arc, p);
  ASSERT_EQ(a.Valid, 1);
  EXPECT_EQ(a.Box.Left, 9);
  EXPECT_EQ(a.Box.Right, 13);
  EXPECT_EQ(a.Center.X, 11);
  EXPECT_EQ(a.HalfWidth, 2);
  EXPECT_NEAR(a.StartAngle, 0, 1e-12);
  EXPECT_NEAR(a.EndAngle, std::numbers::pi / 2, 1e-12);
  // With the extrusion turned to minus Z the result is marked as not valid, so callers must look
  // at Valid before using the rest.
  arc.Extrusion = {0, 0, -1};
  EXPECT_EQ(EntArc(&arc, p).Valid, 0);
}

}  // namespace
}  // namespace jv::dwg
