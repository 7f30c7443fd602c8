#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "import/dwg/model/converter.h"
#include "import/dwg/model/drawn_entities.h"
#include "platform/memory/copy_budget.h"
#include "tests/import/dwg/model/walk_fixtures.h"

namespace jv::dwg {
namespace {

using namespace testing_fixtures;

void ExpectPoint(const TFPoint& p, double x, double y, double z) {
  EXPECT_NEAR(p.X, x, 1e-12);
  EXPECT_NEAR(p.Y, y, 1e-12);
  EXPECT_NEAR(p.Z, z, 1e-12);
}

TEST(Insert, MovesByTheBasePointScalesTurnsAndPlaces) {
  TcdDXFConverter conv;
  TcdDXFBlock* block = NewBlock(conv, "B");
  block->BasePoint = {1, 0, 0};
  Put(block, Line(1, 0, 2, 0));
  auto insert = InsertOf(block);
  insert->Scale = {2, 2, 1};
  insert->Angle = 90;
  insert->Point = {10, 0, 0};
  insert->Loaded(&conv);
  ExpectPoint(PtXMat({2, 0, 0}, insert->Matrix), 10, 2, 0);
  EXPECT_TRUE(block->IsLoaded);
  const TFRect box = insert->GetBox();  // the block's line from (10, 0) to (10, 2)
  EXPECT_NEAR(box.Left, 10, 1e-12);
  EXPECT_NEAR(box.Right, 10, 1e-12);
  EXPECT_NEAR(box.Bottom, 0, 1e-12);
  EXPECT_NEAR(box.Top, 2, 1e-12);
  EXPECT_EQ(insert->Layer, conv.LayerByName("0"));
  EXPECT_EQ(insert->Converter, &conv);
}

TEST(Insert, WithoutABlockOrOfAnEmptyBlockItStaysUnplaced) {
  TcdDXFConverter conv;
  TcdDXFInsert blockless;
  blockless.Point = {5, 5, 0};
  blockless.Loaded(&conv);
  EXPECT_TRUE(IsBadRect(blockless.GetBox()));
  EXPECT_EQ(blockless.Layer, nullptr);
  auto empty = InsertOf(NewBlock(conv, "E"));
  empty->Point = {5, 5, 0};
  empty->Loaded(&conv);
  EXPECT_TRUE(IsBadRect(empty->GetBox()));
  ExpectPoint(PtXMat({1, 1, 1}, empty->Matrix), 1, 1, 1);
}

TEST(Insert, EntNameNamesTheBlock) {
  TcdDXFConverter conv;
  TcdDXFInsert insert;
  EXPECT_EQ(insert.EntName(), "INSERT");
  insert.Block = NewBlock(conv, "Door 2");
  EXPECT_EQ(insert.EntName(), "INSERT Door 2");
}

TEST(Insert, FindBlockIsCaseSensitiveAndResolveFindsLaterBlocks) {
  TcdDXFConverter conv;
  TcdDXFBlock* door = NewBlock(conv, "DOOR");
  TcdDXFInsert insert;
  EXPECT_EQ(insert.FindBlock(&conv, "door"), nullptr);
  EXPECT_EQ(insert.BlockName, "door");
  EXPECT_EQ(insert.FindBlock(&conv, "DOOR"), door);
  EXPECT_EQ(insert.BlockName, "");

  insert.BlockName = "WINDOW";
  insert.PendingConverter = &conv;
  EXPECT_TRUE(IsBadRect(insert.GetBox()));
  EXPECT_EQ(insert.PendingConverter, &conv);  // still waiting
  TcdDXFBlock* window = NewBlock(conv, "WINDOW");
  Put(window, Line(0, 0, 3, 1));
  EXPECT_EQ(insert.GetBox().Right, 3);
  EXPECT_EQ(insert.Block, window);
  EXPECT_EQ(insert.PendingConverter, nullptr);
  EXPECT_EQ(insert.BlockName, "");
}

TEST(Block, AChildWaitingForItsBlockHoldsTheBoxBack) {
  TcdDXFConverter conv;
  TcdDXFBlock* outer = NewBlock(conv, "OUTER");
  Put(outer, Line(0, 0, 1, 1));
  auto* waiting = Put(outer, std::make_unique<TcdDXFInsert>());
  waiting->BlockName = "LATER";
  waiting->PendingConverter = &conv;
  outer->Loaded(&conv);
  EXPECT_FALSE(outer->IsLoaded);
  EXPECT_EQ(outer->PendingIndex, 1);
  EXPECT_TRUE(IsBadRect(outer->Box));

  TcdDXFBlock* later = NewBlock(conv, "LATER");
  Put(later, Line(5, 5, 6, 6));
  auto top = InsertOf(outer);
  top->Loaded(&conv);
  EXPECT_TRUE(outer->IsLoaded);
  EXPECT_EQ(outer->PendingIndex, -1);
  EXPECT_EQ(top->GetBox().Right, 6);
}

TEST(Block, PaperSpaceBlocksAndAttributeDefinitionsInTheBox) {
  TcdDXFConverter conv;
  for (const char* name : {"*Paper_Space0", "NORMAL"}) {
    TcdDXFBlock* block = NewBlock(conv, name);
    Put(block, Line(0, 0, 1, 1));
    auto def = std::make_unique<TcdDXFAttdef>();
    def->Point = {50, 50, 0};
    def->Text = "V";  // measured, its box starts at its point
    def->Height = 1;
    def->Loaded(&conv);
    Put(block, std::move(def));
    block->Loaded(&conv);
    const bool paper = std::string(name) != "NORMAL";
    EXPECT_EQ(block->IsPaperSpace, paper ? 1 : 0) << name;
    EXPECT_EQ(block->GetPaperSpace(), paper ? 2 : 0) << name;
    EXPECT_TRUE(block->IsLoaded);
    // A paper-space block counts every visible child; a plain one leaves
    // out definitions without flags.
    if (paper)
      EXPECT_GT(block->Box.Right, 50) << name;
    else
      EXPECT_EQ(block->Box.Right, 1) << name;
  }
  TcdDXFBlock* empty = NewBlock(conv, "*PAPER_SPACE");
  empty->Loaded(&conv);
  EXPECT_EQ(empty->IsPaperSpace, 0);

  TcdDXFBlock* flagged = NewBlock(conv, "FLAGGED");
  Put(flagged, Line(0, 0, 1, 1));
  auto def = std::make_unique<TcdDXFAttdef>();
  def->Point = {50, 50, 0};
  def->Text = "V";
  def->Height = 1;
  def->Loaded(&conv);
  def->Flags = TcdDXFAttdef::kInvisible;
  Put(flagged, std::move(def));
  flagged->Loaded(&conv);
  EXPECT_GT(flagged->Box.Right, 50);
}

std::unique_ptr<TcdDXFAttrib> Attrib(const char* tag, uint8_t flags) {
  auto a = std::make_unique<TcdDXFAttrib>();
  a->Tag = tag;
  a->Flags = flags;
  return a;
}

// An attribute marked invisible shows nothing, with a definition or
// without: once the one with a definition was drawn all the same.
TEST(Insert, InvisibleAttributesAreNotWalkedWithOrWithoutDefinitions) {
  TcdDXFConverter conv;
  conv.ExpandInserts = 1;
  TcdDXFBlock* block = NewBlock(conv, "B");
  auto def_a = std::make_unique<TcdDXFAttdef>();
  def_a->Tag = "A";
  TcdDXFAttdef* a_def = Put(block, std::move(def_a));
  auto def_c = std::make_unique<TcdDXFAttdef>();
  def_c->Tag = "C";
  def_c->Flags = TcdDXFAttdef::kConstant;
  TcdDXFAttdef* c_def = Put(block, std::move(def_c));
  auto* insert = Put(conv.Sections[csEntities], InsertOf(block));
  insert->Point = {7, 0, 0};
  auto* a = Put(insert, Attrib("A", TcdDXFAttdef::kInvisible));
  auto* c = Put(insert, Attrib("C", TcdDXFAttdef::kInvisible));
  auto* x = Put(insert, Attrib("X", TcdDXFAttdef::kInvisible));
  auto* y = Put(insert, Attrib("Y", 0));
  insert->Loaded(&conv);

  TcdCADIterate p;
  Walk w = RunWalk(conv, p);
  EXPECT_EQ(w.CountOf(a), 0);
  EXPECT_EQ(w.CountOf(c), 0);
  EXPECT_EQ(w.CountOf(x), 0);
  EXPECT_EQ(w.CountOf(y), 1);
  // The definition does not show in the invisible attribute's place either.
  EXPECT_TRUE(a_def->SkipOnce);
  EXPECT_FALSE(c_def->SkipOnce);
  // Attributes come first, with the matrix of the level above the insert.
  ASSERT_EQ(w.visits[0].entity, y);
  EXPECT_EQ(w.visits[0].params.Insert, insert);
  EXPECT_EQ(w.visits[0].params.Matrix.M[3][0], 0);
  EXPECT_EQ(insert->AttribMatrix, nullptr);

  conv.ExpandInserts = 0;
  w = RunWalk(conv, p);
  ASSERT_EQ(w.visits.size(), 1u);
  EXPECT_EQ(w.visits[0].entity, insert);
}

void CountInsertEvents(void* data, TcdDXFEntity* e) {
  auto* d = static_cast<std::vector<int>*>(data);
  d->push_back(static_cast<TcdDXFInsert*>(e)->Invoking);
}

TEST(Insert, TheInsertEventComesBeforeAndAfterTheBlock) {
  TcdDXFConverter conv;
  conv.ExpandInserts = 1;
  TcdDXFBlock* block = NewBlock(conv, "B");
  Put(block, Line(0, 0, 1, 1));
  Put(conv.Sections[csEntities], InsertOf(block))->Loaded(&conv);
  std::vector<int> events;
  conv.OnInsert = {CountInsertEvents, &events};
  TcdCADIterate p;
  RunWalk(conv, p);
  EXPECT_EQ(events, (std::vector<int>{1, 0}));
}

TEST(Block, DeleteEntityUncountsTheChild) {
  TcdDXFConverter conv;
  TcdDXFBlock* block = NewBlock(conv, "B");
  TcdDXFEntity* line = Put(block, Line(0, 0, 1, 1));
  Put(block, Line(0, 0, 2, 2));
  TcdDXFLine stranger;
  EXPECT_FALSE(block->DeleteEntity(&stranger, false));
  EXPECT_TRUE(block->DeleteEntity(line, true));
  EXPECT_EQ(block->GetCount(), 1);
  EXPECT_EQ(block->AddCount, 1);
}

TEST(Insert, AssignEntityCopiesAttributesAsNewObjects) {
  TcdDXFConverter conv;
  TcdDXFBlock* block = NewBlock(conv, "B");
  TcdDXFInsert source;
  source.Block = block;
  source.Angle = 30;
  source.Scale = {2, 3, 4};
  source.Color = 0x123456;
  source.Point = {1, 2, 3};
  TcdDXFAttrib* a = Put(&source, Attrib("TAG", TcdDXFAttdef::kInvisible));
  a->SkipOnce = true;
  const TFMatrix4x3 outer = StdMat({1, 1, 1}, {9, 9, 9});
  source.AttribMatrix = &outer;
  TcdDXFInsert copy;
  copy.AssignEntity(&source);
  EXPECT_EQ(copy.Block, block);
  EXPECT_EQ(copy.Angle, 30);
  EXPECT_EQ(copy.Scale.Z, 4);
  EXPECT_EQ(copy.Color, 0x123456);
  EXPECT_EQ(copy.Point.Y, 2);
  ASSERT_EQ(copy.GetCount(), 1);
  auto* c = static_cast<TcdDXFAttrib*>(copy.GetEntity(0));
  EXPECT_NE(c, a);
  EXPECT_EQ(c->Tag, "TAG");
  EXPECT_EQ(c->Flags, TcdDXFAttdef::kInvisible);
  EXPECT_FALSE(c->SkipOnce);
  ASSERT_NE(copy.AttribMatrix, nullptr);
  EXPECT_NE(copy.AttribMatrix, &outer);
  EXPECT_EQ(copy.AttribMatrix->M[3][0], 9);
  source.AttribMatrix = nullptr;
  copy.AssignEntity(&source);
  EXPECT_EQ(copy.AttribMatrix, nullptr);
}

// --- blocks that insert themselves ---

TEST(Cycles, ABlockInsertingItselfLoadsMeasuresAndWalksOnce) {
  for (bool pending : {false, true}) {
    SCOPED_TRACE(pending ? "waiting inserts" : "direct inserts");
    TcdDXFConverter conv;
    conv.ExpandInserts = 1;
    TcdDXFBlock* self = NewBlock(conv, "SELF");
    TcdDXFEntity* line = Put(self, Line(0, 0, 1, 1));
    auto* inner = Put(self, InsertOf(self));
    if (pending) {
      inner->Block = nullptr;
      inner->BlockName = "SELF";
      inner->PendingConverter = &conv;
    }
    auto* top = Put(conv.Sections[csEntities], InsertOf(self));
    top->Point = {10, 0, 0};
    top->SetOnDraw({[](void*, TcdDXFEntity*) {}, nullptr});
    inner->Loaded(&conv);
    self->Loaded(&conv);
    top->Loaded(&conv);
    conv.DoExtents();
    EXPECT_EQ(top->GetBox().Right, 11);
    EXPECT_EQ(conv.GetLayout(0)->GetBox().Right, 11);
    TcdCADIterate p;
    Walk w = RunWalk(conv, p);
    EXPECT_EQ(w.CountOf(line), 1);
    // The insert that closes the ring is handed over once, unexpanded, so
    // that the walk names it as left out.
    EXPECT_EQ(w.CountOf(inner), 1);
    EXPECT_EQ(w.visits.size(), 2u);
  }
}

TEST(Cycles, TwoBlocksInsertingEachOtherWalkEachLineOnce) {
  for (bool pending : {false, true}) {
    SCOPED_TRACE(pending ? "waiting inserts" : "direct inserts");
    TcdDXFConverter conv;
    conv.ExpandInserts = 1;
    TcdDXFBlock* a = NewBlock(conv, "A");
    TcdDXFBlock* b = NewBlock(conv, "B");
    TcdDXFEntity* line_a = Put(a, Line(0, 0, 1, 1));
    TcdDXFEntity* line_b = Put(b, Line(2, 2, 3, 3));
    auto* a_to_b = Put(a, InsertOf(b));
    auto* b_to_a = Put(b, InsertOf(a));
    if (pending)
      for (auto [insert, name] : {std::pair{a_to_b, "B"}, std::pair{b_to_a, "A"}}) {
        insert->Block = nullptr;
        insert->BlockName = name;
        insert->PendingConverter = &conv;
      }
    auto* top = Put(conv.Sections[csEntities], InsertOf(a));
    a_to_b->Loaded(&conv);
    b_to_a->Loaded(&conv);
    top->Loaded(&conv);
    top->GetBox();
    TcdCADIterate p;
    Walk w = RunWalk(conv, p);
    EXPECT_EQ(w.CountOf(line_a), 1);
    EXPECT_EQ(w.CountOf(line_b), 1);
    EXPECT_FALSE(IsBadRect(top->GetBox()));
    // B's insert of A closes the ring: handed over once, unexpanded.
    EXPECT_EQ(w.CountOf(a_to_b), 0);
    EXPECT_EQ(w.CountOf(b_to_a), 1);
  }
}

TEST(Cycles, DeepChainsStopAtTwoHundredAndFiftySixInserts) {
  TcdDXFConverter conv;
  conv.ExpandInserts = 1;
  constexpr int kBlocks = 300;
  std::vector<TcdDXFBlock*> blocks;
  std::vector<TcdDXFEntity*> lines;
  for (int i = 0; i < kBlocks; ++i) {
    blocks.push_back(NewBlock(conv, "B" + std::to_string(i)));
    lines.push_back(Put(blocks.back(), Line(i, 0, i, 1)));
  }
  std::vector<TcdDXFInsert*> links;
  for (int i = 0; i + 1 < kBlocks; ++i) links.push_back(Put(blocks[i], InsertOf(blocks[i + 1])));
  for (int i = kBlocks - 2; i >= 0; --i) links[i]->Loaded(&conv);
  Put(conv.Sections[csEntities], InsertOf(blocks[0]))->Loaded(&conv);
  TcdCADIterate p;
  Walk w = RunWalk(conv, p);
  // The lines of the 256 blocks expanded, then the insert that was not,
  // handed over so that the import names it as left out.
  ASSERT_EQ(w.visits.size(), 257u);
  EXPECT_EQ(w.visits[255].entity, lines[255]);
  EXPECT_EQ(w.visits.back().entity, links[255]);
}

// An insert turned or scaled by what no file means is damage: the walk
// gets the insert itself, unexpanded, so that the import names it.
struct DamagedInsertRow {
  const char* name;
  float angle;
  TFPoint scale;
};

class DamagedInsert : public testing::TestWithParam<DamagedInsertRow> {};

TEST_P(DamagedInsert, IsHandedOverUnexpanded) {
  const DamagedInsertRow& row = GetParam();
  TcdDXFConverter conv;
  conv.ExpandInserts = 1;
  TcdDXFBlock* block = NewBlock(conv, "B");
  TcdDXFEntity* line = Put(block, Line(0, 0, 1, 1));
  std::unique_ptr<TcdDXFInsert> made = InsertOf(block);
  made->Angle = row.angle;
  made->Scale = row.scale;
  TcdDXFInsert* insert = Put(conv.Sections[csEntities], std::move(made));
  insert->Loaded(&conv);
  TcdCADIterate p;
  const Walk w = RunWalk(conv, p);
  const bool sound = std::string(row.name) == "sound";
  EXPECT_EQ(w.CountOf(line), sound ? 1 : 0);
  EXPECT_EQ(w.CountOf(insert), sound ? 0 : 1);
}

const DamagedInsertRow kDamagedInserts[] = {
    {"sound", 3600, {2, -3, 1}},
    {"angle_infinite", std::numeric_limits<float>::infinity(), {1, 1, 1}},
    {"angle_nan", std::numeric_limits<float>::quiet_NaN(), {1, 1, 1}},
    {"angle_absurd", 1e12f, {1, 1, 1}},
    {"scale_nan", 0, {std::nan(""), 1, 1}},
    {"scale_absurd", 0, {1, 1e300, 1}},
    {"scale_infinite_z", 0, {1, 1, std::numeric_limits<double>::infinity()}},
};
INSTANTIATE_TEST_SUITE_P(Insert, DamagedInsert, testing::ValuesIn(kDamagedInserts),
                         [](const auto& i) { return std::string(i.param.name); });

// Levels of two inserts each, past the nesting limit: the inserts below the
// limit double at every level, so the walk must end at its bound on inserts
// met whatever holds the deepest block, and say it stopped.
TEST(Copies, DeepNestingOfManyInsertsEndsAtTheBound) {
  const struct {
    int levels;
    bool leafLine;  // the deepest block holds a line, or nothing
    int64_t insertBound;
    bool cut;
  } rows[] = {{80, true, 100000, true}, {80, false, 100000, true}, {200, false, 1000, true},
              {5, true, 100000, false}, {5, false, 100000, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << row.levels << " levels, line " << row.leafLine);
    TcdDXFConverter conv;
    conv.ExpandInserts = 1;
    conv.MaxInsertsMet = row.insertBound;
    std::vector<TcdDXFBlock*> blocks{NewBlock(conv, "N0")};
    if (row.leafLine) Put(blocks[0], Line(0, 0, 1, 1));
    for (int k = 1; k <= row.levels; ++k) {
      blocks.push_back(NewBlock(conv, "N" + std::to_string(k)));
      for (int j = 0; j < 2; ++j) Put(blocks[k], InsertOf(blocks[k - 1]))->Loaded(&conv);
    }
    Put(conv.Sections[csEntities], InsertOf(blocks.back()))->Loaded(&conv);
    TcdCADIterate p;
    const Walk w = RunWalk(conv, p);
    EXPECT_EQ(conv.BlockCopies.Cut(), row.cut);
    EXPECT_LE(conv.InsertsMet, row.insertBound + 1);
    if (!row.cut) EXPECT_EQ(w.visits.size(), row.leafLine ? 32u : 0u);
  }
}

// Nested blocks multiply: a block of ten inserts of a block of ten lines,
// placed three times, asks for 300 line copies. The walk hands over no more
// than the bound, then expands nothing, and says so, naming the block
// placed; the next walk counts afresh. Entities outside inserts are no
// copies.
TEST(Copies, TheWalkStopsAtTheBoundOnBlockCopies) {
  TcdDXFConverter conv;
  conv.ExpandInserts = 1;
  TcdDXFBlock* leaf = NewBlock(conv, "LEAF");
  for (int i = 0; i < 10; ++i) Put(leaf, Line(i, 0, i, 1));
  TcdDXFBlock* ten = NewBlock(conv, "TEN");
  for (int i = 0; i < 10; ++i) Put(ten, InsertOf(leaf))->Loaded(&conv);
  for (int i = 0; i < 3; ++i) Put(conv.Sections[csEntities], InsertOf(ten))->Loaded(&conv);
  TcdDXFEntity* loose = Put(conv.Sections[csEntities], Line(0, 5, 1, 5));
  const struct {
    int64_t bound;
    size_t visits;  // copies handed over, and the loose line
    bool cut;
  } rows[] = {{1000, 301, false}, {300, 301, false}, {299, 300, true}, {45, 46, true}, {0, 1, true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.bound);
    conv.BlockCopies = jv::CopyBudget({row.bound, 1000});
    TcdCADIterate p;
    const Walk w = RunWalk(conv, p);
    EXPECT_EQ(w.visits.size(), row.visits);
    EXPECT_EQ(w.CountOf(loose), 1);
    EXPECT_EQ(conv.BlockCopies.Cut(), row.cut);
    EXPECT_EQ(conv.BlockCopies.Taken().elements, std::min<int64_t>(300, row.bound));
    EXPECT_EQ(conv.CopiesCutIn, row.cut ? "TEN" : "");
  }
}

// What a copy weighs: its elements (a polyline one a point) and the bytes
// of its texts. Thirty copies of the leaf are asked for (three inserts of a
// block of ten inserts of it); the walk hands over those that fit.
struct WeightRow {
  const char* name;
  std::function<std::unique_ptr<TcdDXFEntity>()> leaf;
  jv::CopyWeight bound;
  size_t copies;  // handed over
  bool cut;
};

std::unique_ptr<TcdDXFEntity> TextOf(size_t bytes) {
  auto t = std::make_unique<TcdDXFText>();
  t->Text = std::string(bytes, 'A');
  return t;
}

std::unique_ptr<TcdDXFEntity> PolylineOf(size_t points) {
  auto p = std::make_unique<TcdDXFLWPolyline>();
  for (size_t k = 0; k < points; ++k) p->PolyPoints.push_back({static_cast<double>(k), 0, 0});
  return p;
}

class CopyWeights : public testing::TestWithParam<WeightRow> {};

TEST_P(CopyWeights, TheWalkHandsOverTheCopiesThatFit) {
  const WeightRow& row = GetParam();
  TcdDXFConverter conv;
  conv.ExpandInserts = 1;
  TcdDXFBlock* leaf = NewBlock(conv, "LEAF");
  TcdDXFEntity* entity = Put(leaf, row.leaf());
  TcdDXFBlock* ten = NewBlock(conv, "TEN");
  for (int i = 0; i < 10; ++i) Put(ten, InsertOf(leaf))->Loaded(&conv);
  for (int i = 0; i < 3; ++i) Put(conv.Sections[csEntities], InsertOf(ten))->Loaded(&conv);
  conv.BlockCopies = jv::CopyBudget(row.bound);
  TcdCADIterate p;
  const Walk w = RunWalk(conv, p);
  EXPECT_EQ(static_cast<size_t>(w.CountOf(entity)), row.copies);
  EXPECT_EQ(conv.BlockCopies.Cut(), row.cut);
  EXPECT_LE(conv.BlockCopies.Taken().elements, row.bound.elements);
  EXPECT_LE(conv.BlockCopies.Taken().textBytes, row.bound.textBytes);
}

const WeightRow kWeights[] = {
    // a thousand bytes hold ten copies of a 100-byte text
    {"text_bytes", [] { return TextOf(100); }, {1000, 1000}, 10, true},
    {"text_bytes_all_fit", [] { return TextOf(100); }, {1000, 3000}, 30, false},
    // one byte short of the thirtieth copy
    {"text_bytes_one_short", [] { return TextOf(100); }, {1000, 2999}, 29, true},
    // a copy that does not fit is not made in part
    {"text_longer_than_the_bound", [] { return TextOf(1001); }, {1000, 1000}, 0, true},
    {"text_elements", [] { return TextOf(1); }, {12, 1000}, 12, true},
    // a polyline of ten points weighs ten elements
    {"polyline_points", [] { return PolylineOf(10); }, {100, 1000}, 10, true},
    {"polyline_points_all_fit", [] { return PolylineOf(10); }, {300, 0}, 30, false},
    {"lines", [] { return Line(0, 0, 1, 1); }, {29, 0}, 29, true},
};
INSTANTIATE_TEST_SUITE_P(Copies, CopyWeights, testing::ValuesIn(kWeights),
                         [](const auto& i) { return std::string(i.param.name); });

// A multi-line text placed in the drawing holds its own runs, no copies:
// they are walked whatever the budget. Inside a block its runs are copies.
TEST(Copies, MultiLineTextRunsAreCopiesOnlyInsideBlocks) {
  for (const bool inBlock : {false, true}) {
    SCOPED_TRACE(inBlock ? "in a block" : "in the drawing");
    TcdDXFConverter conv;
    conv.ExpandInserts = 1;
    TcdDXFBlock* holder = inBlock ? NewBlock(conv, "M") : nullptr;
    auto made = std::make_unique<TcdDXFMText>();
    made->Text = "AAAA\\PBBBB";
    made->Height = 1;
    TcdDXFEntity* owner = holder ? static_cast<TcdDXFEntity*>(holder) : conv.Sections[csEntities];
    Put(owner, std::move(made))->Loaded(&conv);
    if (holder) Put(conv.Sections[csEntities], InsertOf(holder))->Loaded(&conv);
    conv.BlockCopies = jv::CopyBudget({10, 6});  // room for one run of four bytes
    TcdCADIterate p;
    const Walk w = RunWalk(conv, p);
    EXPECT_EQ(w.visits.size(), inBlock ? 1u : 2u);
    EXPECT_EQ(conv.BlockCopies.Cut(), inBlock);
    EXPECT_EQ(conv.CopiesCutIn, inBlock ? "M" : "");
  }
}

}  // namespace
}  // namespace jv::dwg
