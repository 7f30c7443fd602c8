/*
 * Checks how a layout limits its box to a clip box, and how loading ties it to a block, a kind and
 * a place in the converter's list. A layout with a layout block takes its box from there; without
 * one it walks the entities section. Blocks have to be filled before LoadLayout is called.
 */
#include <gtest/gtest.h>

#include <memory>

#include "import/dwg/model/converter.h"
#include "import/dwg/model/drawn_entities.h"
#include "import/dwg/model/layouts.h"
#include "tests/import/dwg/model/walk_fixtures.h"

namespace jv::dwg {
namespace {

using namespace testing_fixtures;

TEST(Layout, DoClipWithoutSetBoxKeepsTheBox) {
  TcdDXFLayout l;
  l.Box = {0, 10, 0, 10, 0, 0};
  l.DoClip();
  EXPECT_DOUBLE_EQ(l.Box.Right, 10);
  // The fields run Left, Top, Z1, Right, Bottom, Z2. Clipping keeps the common part: 2 and 8 come
  // from the clip box, 10 and 0 from the layout, whose sides lie further in there.
  l.SetBox({2, 8, 0, 20, -5, 0});
  l.DoClip();
  EXPECT_DOUBLE_EQ(l.Box.Left, 2);
  EXPECT_DOUBLE_EQ(l.Box.Top, 8);
  EXPECT_DOUBLE_EQ(l.Box.Right, 10);
  EXPECT_DOUBLE_EQ(l.Box.Bottom, 0);
}

TEST(Layout, WithoutABlockWalksTheEntitiesSection) {
  TcdDXFConverter conv;
  TcdDXFLine* line = Put(conv.Sections[csEntities], Line(0, 0, 1, 0));
  auto l = std::make_unique<TcdDXFLayout>();
  l->BlockRecordHandle = 99;  // no such record
  TcdDXFLayout* loaded = LoadLayout(conv, std::move(l));
  EXPECT_EQ(loaded->Block, nullptr);
  EXPECT_EQ(loaded->Kind, 2);
  EXPECT_EQ(loaded->GetPaperSpace(), 1);
  EXPECT_EQ(conv.GetLayout(1), loaded);
  // The converter starts with one layout, so the loaded one is the second, at index 1.
  EXPECT_EQ(conv.GetLayoutsCount(), 2);
  EXPECT_EQ(loaded->GetCount(), 1);
  TcdCADIterate p;
  // This is no real insert and must not be followed; the walk has to clear it before the first
  // callback.
  p.Insert = reinterpret_cast<TcdDXFInsert*>(&p);  // left over from an earlier walk
  conv.Params = &p;
  Walk w;
  w.conv = &conv;
  loaded->Iterate(&conv, Walk::Proc, &w);
  ASSERT_EQ(w.CountOf(line), 1);
  EXPECT_EQ(w.visits[0].params.Insert, nullptr);
}

TEST(Layout, FindsItsLayoutBlockWhateverTheCase) {
  TcdDXFConverter conv;
  TcdDXFBlock* model = NewBlock(conv, "*Model_Space");
  // The block is flagged as paper space, yet its layout still counts as the model and takes place
  // 0.
  model->IsPaperSpace = 1;
  Put(model, Line(0, 0, 4, 3));
  model->Loaded(&conv);
  TcdDXFBlock* plain = NewBlock(conv, "*PAPER_SPACE7");  // not a layout's block
  auto l = std::make_unique<TcdDXFLayout>();
  l->Block = model;
  l->BlockName.clear();
  TcdDXFLayout* loaded = LoadLayout(conv, std::move(l));
  EXPECT_EQ(loaded->Block, model);
  EXPECT_TRUE(loaded->GetIsModel());
  EXPECT_EQ(loaded->Kind, 1);
  EXPECT_EQ(conv.GetLayout(0), loaded);
  EXPECT_DOUBLE_EQ(loaded->GetBox().Right, 4);
  EXPECT_FALSE(loaded->IsEmpty);

  auto sheet = std::make_unique<TcdDXFLayout>(7);
  sheet->Block = plain;
  TcdDXFLayout* last = LoadLayout(conv, std::move(sheet));
  // The block given by hand is dropped on loading, as its name isn't that of a layout block.
  EXPECT_EQ(last->Block, nullptr);
  EXPECT_EQ(last->Kind, 2);
  EXPECT_EQ(conv.GetLayoutsCount(), 3);
  // The list holds three layouts, places 0 to 2, so the requested 7 becomes 2.
  EXPECT_EQ(last->GetPaperSpace(), 2);  // limited to its place in the list
}

TEST(Layout, ClearingTheClipForgetsItsBox) {
  TcdDXFLayout l;
  l.SetBox({0, 1, 0, 1, 0, 0});
  EXPECT_TRUE(l.Clipped);
  l.SetClipped(false);
  EXPECT_TRUE(IsBadRect(l.ClipBox));
  l.Box = {0, 10, 0, 10, 0, 0};
  l.DoClip();
  // With the old clip box still in force this would be 1.
  EXPECT_DOUBLE_EQ(l.Box.Right, 10);
}

}  // namespace
}  // namespace jv::dwg
