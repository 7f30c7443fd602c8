// Other drawings placed in a drawing: as a layout of their own and as an
// insert of an xref block.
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

// Another drawing: one line, its model box known. Made with new, as
// converters are shared by reference counting.
TcdDXFConverter* OtherDrawing() {
  auto* other = new TcdDXFConverter;
  Put(other->Sections[csEntities], Line(0, 0, 4, 2));
  // The values run left, top, first Z, right, bottom, second Z, so this box spans X 0 to 4 and Y 0
  // to 2, just what the line covers.
  other->GetLayout(0)->Box = {0, 2, 0, 4, 0, 0};
  return other;
}

// Target of the converter's OnCreate event, which is a pair of function and data pointer. It keeps
// class names in order of creation, so a test can check which objects are announced and when.
struct Created {
  std::vector<std::string> names;
  static void Code(void* data, TcdDXFEntity* e) { static_cast<Created*>(data)->names.push_back(e->ClassName()); }
};

TEST(AddLayout, ShowsTheOtherDrawingsModel) {
  TcdDXFConverter host;
  TcdConverterRef other(OtherDrawing());
  Created created;
  host.OnCreate = {Created::Code, &created};
  TcdDXFLayout* layout = host.AddLayout(other.get(), "Other");
  EXPECT_EQ(created.names, std::vector<std::string>{"TcdDXFLayout"});
  // A new converter already has two layouts, 0 and 1, so the added one gets index 2.
  ASSERT_EQ(host.GetLayoutsCount(), 3);
  EXPECT_EQ(host.GetLayout(2), layout);
  EXPECT_EQ(layout->Kind, 0);
  EXPECT_EQ(layout->Name, "Other");
  EXPECT_EQ(layout->BlockName, "-");
  EXPECT_DOUBLE_EQ(layout->GetBox().Right, 4);
  // One reference is held by the test's own TcdConverterRef, the other by the layout.
  EXPECT_EQ(other->RefCount, 2);

  // The walk: the other drawing's model under this drawing's record and
  // clipping; the other drawing's own state comes back afterwards.
  other->CurrentPaperSpace = 3;
  host.ClipBox = {-1, 10, 0, 10, -1, 0};
  host.Clipping = 1;
  TcdCADIterate p;
  p.Matrix = StdMat({2, 2, 1}, {1, 0, 0});
  host.Params = &p;
  Walk w;
  w.conv = &host;
  layout->Iterate(&host, Walk::Proc, &w);
  ASSERT_EQ(w.visits.size(), 1u);
  // The line's end (4, 2) is scaled by 2 to (8, 4), then moved by (1, 0) to (9, 4). This shows
  // that the host's matrix reaches the other drawing's entities.
  const TFPoint end = PtXMat(static_cast<TcdDXFLine*>(w.visits[0].entity)->Point2, w.visits[0].params.Matrix);
  EXPECT_DOUBLE_EQ(end.X, 9);
  EXPECT_DOUBLE_EQ(end.Y, 4);
  EXPECT_EQ(other->CurrentPaperSpace, 3);
  EXPECT_EQ(other->Clipping, 0);
  EXPECT_TRUE(IsBadRect(other->ClipBox));
  EXPECT_EQ(other->Params, nullptr);
  // The host is declared before p and so outlives it; without this reset it would keep a pointer
  // to a destroyed object.
  host.Params = nullptr;

  // Destroying the layout must give back its reference. The pointer in layout is dangling from
  // here on.
  host.Layouts.pop_back();
  EXPECT_EQ(other->RefCount, 1);
}

TEST(AddXRef, PlacesTheDrawingAsAnInsertOfItsOwnBlock) {
  TcdDXFConverter host;
  TcdDXFLayer* first = host.LayerByName("Walls");
  host.LayerByName("Doors");
  TcdConverterRef other(OtherDrawing());
  Created created;
  host.OnCreate = {Created::Code, &created};
  TcdDXFInsert* insert = host.AddXRef(other.get(), "Plan", {10, 0, 0}, {2, 2, 1}, 0);
  ASSERT_NE(insert, nullptr);
  // The insert is announced before the block it refers to, and the xref inside that block comes
  // last.
  EXPECT_EQ(created.names, (std::vector<std::string>{"TcdDXFInsert", "TcdDXFBlock", "TcdDXFXref"}));
  // With several layers present the insert goes on the first one, and so does the xref within the
  // block.
  EXPECT_EQ(insert->Layer, first);
  ASSERT_NE(insert->Block, nullptr);
  EXPECT_EQ(insert->Block->Name, "Plan");
  EXPECT_EQ(insert->Block->Flags, 0);
  EXPECT_EQ(host.BlockByName("Plan"), insert->Block);
  EXPECT_EQ(host.GetEntity(0), insert);
  ASSERT_NE(insert->Block->Xref, nullptr);
  EXPECT_EQ(insert->Block->Xref->Image.get(), other.get());
  EXPECT_EQ(insert->Block->Xref->Name, "Plan");
  EXPECT_EQ(insert->Block->Xref->Layer, first);
  EXPECT_EQ(other->Parent, &host);
  EXPECT_EQ(other->RefCount, 2);
  // The other drawing's box, X 0 to 4, is scaled by 2 and moved by 10: left 10, right 4 * 2 + 10 =
  // 18.
  EXPECT_DOUBLE_EQ(insert->GetBox().Left, 10);
  EXPECT_DOUBLE_EQ(insert->GetBox().Right, 18);

  // With inserts expanded the walk goes through the block and the xref down to the line, which is
  // then the only entity visited.
  host.ExpandInserts = 1;
  TcdCADIterate p;
  Walk w = RunWalk(host, p);
  ASSERT_EQ(w.visits.size(), 1u);
  const TFPoint end = PtXMat(static_cast<TcdDXFLine*>(w.visits[0].entity)->Point2, w.visits[0].params.Matrix);
  EXPECT_DOUBLE_EQ(end.X, 18);
  EXPECT_DOUBLE_EQ(end.Y, 4);
}

TEST(AddXRef, WithoutLayersGoesOnLayerZero) {
  TcdDXFConverter host;
  TcdConverterRef other(OtherDrawing());
  TcdDXFInsert* insert = host.AddXRef(other.get(), "Plan", {}, {1, 1, 1}, 0);
  ASSERT_NE(insert->Layer, nullptr);
  EXPECT_EQ(insert->Layer->Name, "0");
}

// Placing a drawing inside one it already contains would make an endless loop. The insert, block
// and xref are still made, but the xref's Image stays empty, so the walk finds nothing to draw.
// The same holds for a drawing placed in itself.
TEST(AddXRef, DrawingThatHoldsThisOneIsNotPlacedInIt) {
  TcdDXFConverter host;
  TcdConverterRef other(OtherDrawing());
  other->AddXRef(&host, "Host", {}, {1, 1, 1}, 0);
  ASSERT_EQ(host.Parent, other.get());
  TcdDXFInsert* back = host.AddXRef(other.get(), "Other", {}, {1, 1, 1}, 0);
  TcdDXFInsert* self = host.AddXRef(&host, "Self", {}, {1, 1, 1}, 0);
  for (TcdDXFInsert* i : {back, self}) {
    ASSERT_NE(i, nullptr);
    EXPECT_FALSE(i->Block->Xref->Image);
  }
  // A refused placement must leave the Parent links alone; otherwise host and other would be each
  // other's parent and GetMainConverter could not find an outermost drawing.
  EXPECT_EQ(other->Parent, nullptr);
  TFMatrix4x3 m;
  EXPECT_EQ(host.GetMainConverter(m), other.get());
  host.ExpandInserts = 1;
  TcdCADIterate p;
  EXPECT_TRUE(RunWalk(host, p).visits.empty());
  // The xref in the other drawing holds a reference on host, which lives
  // on the stack: let go of it first.
  other->Clear();
}

TEST(AddXRefEx, GoesIntoTheLayoutsBlock) {
  TcdDXFConverter host;
  TcdDXFBlock* sheet = NewBlock(host, "*Paper_Space0");
  Put(sheet, Line(0, 0, 1, 1));
  sheet->Loaded(&host);
  ASSERT_TRUE(sheet->IsPaperSpace);
  auto l = std::make_unique<TcdDXFLayout>();
  l->Block = sheet;
  TcdDXFLayout* layout = LoadLayout(host, std::move(l));
  ASSERT_EQ(layout->Block, sheet);
  TcdConverterRef other(OtherDrawing());
  TcdDXFInsert* insert = host.AddXRefEx(other.get(), "Plan", layout, 3e9f, {10, 0, 0}, {1, 1, 1});
  ASSERT_NE(insert, nullptr);
  // An angle of 3e9 is stored as 1e9, while the ordinary 30 of the next test goes through
  // unchanged.
  EXPECT_FLOAT_EQ(insert->Angle, 1e9f);
  EXPECT_EQ(insert->Layer->Name, "Redline_layer");
  ASSERT_EQ(sheet->GetCount(), 2);
  EXPECT_EQ(sheet->GetEntity(1), insert);
  EXPECT_EQ(host.GetCount(csEntities), 0);
  // A loaded block refuses new children, yet the insert got in, and the block must count as loaded
  // again afterwards.
  EXPECT_TRUE(sheet->IsLoaded);
  EXPECT_DOUBLE_EQ(layout->Box.Left, sheet->GetBox().Left);
  EXPECT_DOUBLE_EQ(layout->Box.Right, sheet->GetBox().Right);
  // The sheet's own line ends at X 1, so a larger right side proves that the layout's box was
  // taken anew with the insert in it.
  EXPECT_GT(layout->Box.Right, 1);
}

// Layout 1 of a new converter has no block to add to. The insert goes into the drawing's entities
// instead and is marked with paper space 1.
TEST(AddXRefEx, WithoutABlockTakesTheLayoutsSpace) {
  TcdDXFConverter host;
  TcdConverterRef other(OtherDrawing());
  TcdDXFInsert* insert = host.AddXRefEx(other.get(), "Plan", host.GetLayout(1), 30, {}, {1, 1, 1});
  ASSERT_NE(insert, nullptr);
  EXPECT_EQ(insert->GetPaperSpace(), 1);
  EXPECT_EQ(host.GetEntity(0), insert);
  EXPECT_FLOAT_EQ(insert->Angle, 30);
}

}  // namespace
}  // namespace jv::dwg
