/*
 * Checks how a table entity gets its drawing. Loading looks up a block by name and gives the table
 * an insert of it, from which the bounding box and the entity walk both get the cell lines. The
 * block must be in the converter before the table is loaded.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "import/dwg/model/converter.h"
#include "import/dwg/model/drawn_entities.h"
#include "tests/import/dwg/model/walk_fixtures.h"

namespace jv::dwg {
namespace {

using namespace testing_fixtures;

TcdDXFAcadTable* LoadedTable(TcdDXFConverter& Conv, const std::string& BlockName) {
  auto t = std::make_unique<TcdDXFAcadTable>();
  t->BlockName = BlockName;
  t->InsertPoint = {100, 50, 0};
  TcdDXFAcadTable* raw = Put(Conv.Sections[csEntities], std::move(t));
  Conv.Loads(raw);
  return raw;
}

TEST(AcadTable, FindsOnlyTheBlockNamedExactly) {
  // The near misses differ in one way each: another digit, lower case, a trailing space.
  for (const char* name : {"*T9", "*t1", "*T1 "}) {
    TcdDXFConverter conv;
    Put(NewBlock(conv, "*T1"), Line(0, 0, 10, 0));
    TcdDXFAcadTable* t = LoadedTable(conv, name);
    EXPECT_EQ(t->TableInsert, nullptr) << name;
    EXPECT_TRUE(IsBadRect(t->GetBox())) << name;
    EXPECT_EQ(conv.GetCount(csEntities), 1) << name;
  }
}

TEST(AcadTable, WalkMeetsEachCellLineOnceAtTheInsertPoint) {
  TcdDXFConverter conv;
  TcdDXFBlock* cells = NewBlock(conv, "*T1");
  TcdDXFLine* top = Put(cells, Line(0, 0, 10, 0));
  TcdDXFLine* side = Put(cells, Line(0, 0, 0, -5));
  TcdDXFAcadTable* t = LoadedTable(conv, "*T1");
  ASSERT_NE(t->TableInsert, nullptr);
  EXPECT_EQ(t->TableInsert->Block, cells);
  // The insert is the table's own, not one of the section's entities.
  EXPECT_EQ(conv.GetCount(csEntities), 1);
  const TFRect box = t->GetBox();
  // The insert point (100, 50) shifts the block: right is 100 + 10, bottom is 50 - 5.
  EXPECT_DOUBLE_EQ(box.Left, 100);
  EXPECT_DOUBLE_EQ(box.Right, 110);
  EXPECT_DOUBLE_EQ(box.Bottom, 45);

  TcdCADIterate p;
  conv.ExpandInserts = 0;
  Walk w = RunWalk(conv, p);
  EXPECT_EQ(w.CountOf(t), 1);
  EXPECT_EQ(w.CountOf(top), 1);
  EXPECT_EQ(w.CountOf(side), 1);
  EXPECT_EQ(conv.ExpandInserts, 0);  // restored after the table's walk
}

}  // namespace
}  // namespace jv::dwg
