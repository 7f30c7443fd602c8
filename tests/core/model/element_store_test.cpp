/*
 * Checks how a drawing hands out slots for elements and texts, and which colour the pen settings
 * give. Each test builds its own empty drawing, so the first index expected is 0 and later ones
 * follow in order. Failure and "no text" both come back as -1, and an element's text fields hold
 * indices into the string store.
 */
#include "core/model/element_store.h"

#include <gtest/gtest.h>

#include "fresh_drawing.h"

#include "core/model/element_constructors.h"
#include "core/model/pages_layers.h"
#include "core/model/store_growth.h"

namespace jv {
namespace {

TEST(ElementStore, FirstSlotIsZeroAndThePaneCountsIt) {
  Drawing d = Fresh();
  EXPECT_EQ(ElementCountText(d), "L         0");
  EXPECT_EQ(AllocateElement(d), 0);
  EXPECT_EQ(ElementCountText(d), "L         1");
  EXPECT_EQ(d.Elements[0], tgDrawBase{});  // a fresh slot is zero-filled
}

TEST(ElementStore, DeletedSlotIsNeverHandedOutAgain) {
  Drawing d = Fresh();
  const int a = AddLineElement(d, 1, 0, 1, 0, 0, 10, 0);
  // Deleting sets a flag and leaves the vector's size alone, so the next line element gets index
  // 1, not 0.
  d.Elements[a].Deleted = 1;
  EXPECT_EQ(ElementCountText(d), "L         1");  // deleted ones still count
  EXPECT_EQ(AddLineElement(d, 1, 0, 1, 0, 0, 10, 0), 1);
  EXPECT_EQ(ElementCountText(d), "L         2");
}

// Slots come in order through every growth and keep what they hold.
TEST(ElementStore, GrowthKeepsIndicesAndContents) {
  Drawing d = Fresh();
  for (int k = 0; k < 25000; ++k) {
    ASSERT_EQ(AllocateElement(d), k);
    d.Elements[k].SetInt(0, k);
  }
  for (int k = 0; k < 25000; ++k) ASSERT_EQ(d.Elements[k].Int(0), k) << k;
  // Bounds the spare room: growth may about double the store, not more.
  EXPECT_LT(d.Elements.capacity(), 2 * 25000u + kStoreGrowth);
}

// A store that cannot grow says so and hands out nothing.
TEST(ElementStore, AFullStoreSaysSoAndHandsOutNothing) {
  Drawing d = Fresh();
  // The limit is shared by all tests, so it is put back before the first ASSERT, which would leave
  // the function early on failure.
  const std::size_t limit = StoreSlotLimit;
  StoreSlotLimit = 3;
  for (int k = 0; k < 3; ++k) EXPECT_EQ(AllocateElement(d), k);
  EXPECT_EQ(AllocateElement(d), -1);
  EXPECT_EQ(AddLineElement(d, 1, 0, 1, 0, 0, 10, 0), -1);
  StoreSlotLimit = limit;
  EXPECT_EQ(d.Elements.size(), 3u);
  ASSERT_FALSE(d.Notes.empty());
  EXPECT_EQ(d.Notes.back().text, "ＤＢ用メモリーの獲得に失敗しました。");
}

TEST(ElementStore, EmptyTextStoresNothing) {
  Drawing d = Fresh();
  EXPECT_EQ(AddString(d, ""), -1);
  EXPECT_TRUE(d.Strings.empty());
  EXPECT_EQ(AddString(d, "abc"), 0);
  EXPECT_EQ(GetElementString(d, 0), "abc");
  EXPECT_EQ(GetElementString(d, -1), "");
  // an element made with an empty tolerance text keeps -1 there
  const int i = AddDiameterDimensionElement(d, 3, 1, 0, 0, 0, 0, 5, 1, 1, 0, {"10", "", ""});
  EXPECT_EQ(d.Elements[i].Text2, -1);
  // "abc" and "10" are the two; the empty texts took no slot.
  EXPECT_EQ(d.Strings.size(), 2u);
}

TEST(ElementStore, SymbolNamesDifferingInCaseCompareEqualAfterUpperCasing) {
  Drawing d = Fresh();
  const int a = AddSymbolElement(d, 0, 0, 0, 1, "Bolt.jvs");
  const int b = AddSymbolElement(d, 5, 0, 0, 1, "bOLT.JVS");
  EXPECT_EQ(UpperElementString(d, d.Elements[a].Text1), UpperElementString(d, d.Elements[b].Text1));
  // Reads the store itself, so upper-casing must show there and not just in the returned text.
  EXPECT_EQ(GetElementString(d, d.Elements[a].Text1), "BOLT.JVS");
  EXPECT_EQ(GetElementString(d, d.Elements[b].Text1), "BOLT.JVS");
}


TEST(ColourRules, AutomaticPenTakesTheSettingsColours) {
  ModelSettings s;
  // At -1 each getter reads its own Auto field; 5 or 0 overrides all three.
  s.PenColor = -1;
  s.AutoPenLine = 0;
  s.AutoPenDim = 3;
  s.AutoPenText = 12;
  EXPECT_EQ(GetLineColor(s), 0);
  EXPECT_EQ(GetDimensionColor(s), 3);
  EXPECT_EQ(GetTextColor(s), 12);
  s.PenColor = 5;
  EXPECT_EQ(GetLineColor(s), 5);
  EXPECT_EQ(GetDimensionColor(s), 5);
  EXPECT_EQ(GetTextColor(s), 5);
  s.PenColor = 0;  // colour 0 is a colour, not "automatic"
  EXPECT_EQ(GetDimensionColor(s), 0);
}

}  // namespace
}  // namespace jv
