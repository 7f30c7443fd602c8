/*
 * Checks the entity classes on objects built by hand: their names, colours, visibility, children,
 * boxes, walks and copies. Containers take a child through AddEntity, which gets the caller's
 * unique_ptr by reference and empties it when it lists the child, so tests look at the pointer as
 * well as at the result. Loaded comes after the fields are set and works out what depends on them
 * or on the converter, such as a group's box or a layer's number. Walks take a plain function with
 * a data pointer, and here they collect into Visits.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "import/dwg/model/converter.h"
#include "import/dwg/model/drawn_entities.h"
#include "import/dwg/model/groups.h"
#include "import/dwg/model/layouts.h"
#include "import/dwg/model/table_items.h"

namespace jv::dwg {
namespace {

// Returns the base pointer type because AddEntity takes a reference to exactly that type; a
// unique_ptr to a derived class would not bind to it.
template <class T> std::unique_ptr<TcdDXFEntity> Make() { return std::make_unique<T>(); }

// --- names ---

struct NameCase {
  const char* name;
  // A creating function rather than an object, so that the table holds no entities and the test
  // makes its own.
  TcdDXFEntityClass make;
  const char* expected;
};
// GoogleTest finds this by argument-dependent lookup and prints the row's name in failure messages
// instead of its raw bytes.
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }
class ClassNameTest : public testing::TestWithParam<NameCase> {};
// Entities just made have no source pointers, so the name comes from the class: TcdDXFLWPolyline
// loses its prefix and is put in capitals, LWPOLYLINE.
TEST_P(ClassNameTest, EntNameWithoutSourceText) {
  EXPECT_EQ(GetParam().make()->EntName(), GetParam().expected);
}
const NameCase kClassNames[] = {
    {"polyline", CreateEntity<TcdDXFPolyline>, "POLYLINE"},
    {"face", CreateEntity<TcdDXF3dFace>, "3DFACE"},
    {"line", CreateEntity<TcdDXFLine>, "LINE"},
    {"lwpolyline", CreateEntity<TcdDXFLWPolyline>, "LWPOLYLINE"},
    {"seqend", CreateEntity<TcdDXFSeqend>, "SEQEND"},
    // named items and containers fall back to the class name while unnamed
    {"unnamed_layer", CreateEntity<TcdDXFLayer>, "LAYER"},
    {"unnamed_table", CreateEntity<TcdDXFTable>, "TABLE"},
    {"unnamed_block", CreateEntity<TcdDXFBlock>, "BLOCK"},
};
// The row names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Classes, ClassNameTest, testing::ValuesIn(kClassNames),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(EntName, ReadFromTheDxfTextAfterTheZeroLine) {
  // The blanks around the name and the carriage return must be trimmed off, and the name must win
  // over the object's class.
  const char src[] = "  0\r\n  LWPOLYLINE \r\n  5\r\n2F\r\n";
  TcdDXFPolyline p;  // made as a polyline, but the file called it LWPOLYLINE
  p.SetSrcStart(src);
  p.SetSrcEnd(src + std::strlen(src));
  EXPECT_EQ(p.EntName(), "LWPOLYLINE");
  // A text that does not start with the "0" line gives the class name.
  const char other[] = "  8\nLAYER1\n";
  p.SetSrcStart(other);
  p.SetSrcEnd(other + std::strlen(other));
  EXPECT_EQ(p.EntName(), "POLYLINE");
  // An empty name line too.
  const char empty[] = "0\n   \n";
  p.SetSrcStart(empty);
  p.SetSrcEnd(empty + std::strlen(empty));
  EXPECT_EQ(p.EntName(), "POLYLINE");
  // One pointer alone is not a source.
  p.SetSrcEnd(nullptr);
  EXPECT_EQ(p.EntName(), "POLYLINE");
}

TEST(EntName, NamedItemsGiveTheirName) {
  TcdDXFLayer layer;
  layer.Name = "WALLS";
  EXPECT_EQ(layer.EntName(), "WALLS");
  TcdDXFTable table;
  table.Name = "LTYPE";
  EXPECT_EQ(table.EntName(), "LTYPE");
  TcdDXFBlock block;
  block.Name = "*Model_Space";
  EXPECT_EQ(block.EntName(), "*Model_Space");
}

// --- colours and layers ---

struct ColorCase {
  const char* name;
  int index;
  // Red is in the low byte and blue in the high one, so plain red is 0x0000FF.
  int32_t expected;
};
void PrintTo(const ColorCase& c, std::ostream* os) { *os << c.name; }
class IntToColorTest : public testing::TestWithParam<ColorCase> {};
TEST_P(IntToColorTest, Value) {
  EXPECT_EQ(TcdDXFConverter::IntToColor(GetParam().index), GetParam().expected);
}
// From 10 on, each ten turns the hue by 15 degrees: 21 gives (2 - 1) * 15 = 15, and 90 gives (9 -
// 1) * 15 = 120. An odd last digit is the pale form, halfway to white, so a channel of 0 becomes
// 0x7F. The last digits also darken in steps: 29 has three tenths of the brightness of 21, which
// takes 0xFF down to 0x4C.
const ColorCase kColors[] = {
    {"by_block", 0, clByBlock},
    {"foreground", 7, clNone},
    {"by_layer", 256, clByLayer},
    {"above_256", 300, clByLayer},
    {"negative_unchanged", -3, -3},
    {"red", 1, 0x0000FF},
    {"blue", 5, 0xFF0000},
    {"grey_8", 8, 0x808080},
    {"hue_0_full", 10, 0x0000FF},
    {"hue_0_pale", 11, 0x7F7FFF},
    {"hue_15_pale", 21, 0x7F9FFF},
    {"hue_15_darkest_pale", 29, 0x262F4C},
    {"hue_120_full", 90, 0x00FF00},
    {"grey_250", 250, 0x333333},
    {"white_255", 255, 0xFFFFFF},
};
INSTANTIATE_TEST_SUITE_P(Palette, IntToColorTest, testing::ValuesIn(kColors),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(Layers, ALayerThatIsOffGetsThePositiveColourAndHidesItsEntities) {
  TcdDXFConverter conv;
  TcdDXFLayer layer;
  layer.Name = "OFF";
  // A DXF layer that is off carries its colour number negated. IntToColor leaves negative numbers
  // as they are, so the layer itself has to drop the sign and remember that it is off.
  layer.SetColor(-5);
  layer.Loaded(&conv);
  EXPECT_EQ(layer.GetColor(), TcdDXFConverter::IntToColor(5));
  EXPECT_FALSE(layer.GetVisible());
  TcdDXFLine line;
  TcdDXFCircle circle;
  TcdDXFInsert insert;
  // The list type is spelled out because the three addresses have different types; from bare
  // braces the compiler could not deduce a common one.
  for (TcdDXFEntity* e : std::initializer_list<TcdDXFEntity*>{&line, &circle, &insert}) {
    e->SetLayer(&layer);
    EXPECT_FALSE(e->GetVisible()) << e->ClassName();
  }
}

TEST(Layers, VisibilityOfEntities) {
  TcdDXFLayer layer;
  TcdDXFLine line;
  EXPECT_TRUE(line.GetVisible());  // no layer: its own visibility
  line.SetLayer(&layer);
  EXPECT_TRUE(line.GetVisible());
  layer.SetFrozen(true);
  EXPECT_FALSE(line.GetVisible());
  // Bit 0 is the frozen flag. Thawing 0x45 must clear that bit alone and leave 0x44.
  layer.Flags = 0x45;
  layer.SetFrozen(false);
  EXPECT_EQ(layer.Flags, 0x44);  // other bits kept
  EXPECT_TRUE(line.GetVisible());
  line.SetVisibility(false);
  EXPECT_FALSE(line.GetVisible());
}

TEST(Layers, AnUnnumberedLayerTakesTheCountOfTheLayerTable) {
  TcdDXFConverter conv;
  auto table = std::make_unique<TcdDXFTable>();
  table->Name = "LAYER";
  // The converter only borrows this pointer; the table still belongs to the local unique_ptr until
  // the end of the test.
  conv.Sections[csLayers] = table.get();
  for (int i = 0; i < 3; ++i) {
    std::unique_ptr<TcdDXFEntity> l = Make<TcdDXFLayer>();
    ASSERT_TRUE(table->AddEntity(l));
  }
  TcdDXFLayer fresh;
  fresh.Loaded(&conv);
  // The new layer is not in the table itself, so it gets the count of the three that are. A handle
  // that was already set, like 0x10 below, is kept.
  EXPECT_EQ(fresh.GetHandle(), 3);
  TcdDXFLayer read;
  read.SetHandle(0x10);
  read.Loaded(&conv);
  EXPECT_EQ(read.GetHandle(), 0x10);
  // Ownership moves to the tables section. Otherwise the table, declared after the converter,
  // would be destroyed first and leave Sections[csLayers] dangling.
  std::unique_ptr<TcdDXFEntity> owned(std::move(table));
  ASSERT_TRUE(conv.Sections[csTables]->AddEntity(owned));
}

// The name decides, not the pattern: both types get the same two ticks, and only Continuous comes
// out solid.
TEST(LineTypes, ContinuousIsSolid) {
  for (auto [name, solid] : {std::pair{"Continuous", true}, std::pair{"DASHED", false}}) {
    TcdDXFLineType lt;
    lt.Name = name;
    lt.Lines.AddTick(1);
    lt.Lines.AddTick(-1);
    lt.Loaded(nullptr);
    EXPECT_EQ(lt.Lines.IsSolid(), solid) << name;
  }
}

// --- containers ---

std::unique_ptr<TcdDXFEntity> ViewportEntity(int32_t handle) {
  auto vp = std::make_unique<TcdDXFViewport>();
  vp->SetHandle(handle);
  return vp;
}

// Handles arrive as 0x30, 0x20, 0x40. The second one is lowest, so it ends with ID 0 and becomes
// MainViewport, 0x30 has ID 1, and 0x40 keeps its place as 2.
TEST(Containers, TheViewportWithTheLowestHandleHoldsIdZero) {
  for (bool in_block : {false, true}) {
    std::unique_ptr<TcdDXFGroup> owner;
    if (in_block)
      owner = std::make_unique<TcdDXFBlock>();
    else
      owner = std::make_unique<TcdDXFTable>();
    std::vector<TcdDXFViewport*> vps;
    for (int32_t h : {0x30, 0x20, 0x40}) {
      auto vp = ViewportEntity(h);
      // The raw pointer has to be taken before AddEntity, which empties vp.
      vps.push_back(static_cast<TcdDXFViewport*>(vp.get()));
      ASSERT_TRUE(owner->AddEntity(vp));
    }
    EXPECT_EQ(vps[0]->ID, 1);
    EXPECT_EQ(vps[1]->ID, 0);
    EXPECT_EQ(vps[2]->ID, 2);
    EXPECT_EQ(owner->MainViewport, vps[1]);
    if (in_block) EXPECT_EQ(vps[0]->Owner, owner.get());
  }
}

TEST(Containers, SeqendIsRefusedEverywhere) {
  TcdDXFTable table;
  TcdDXFSection section;
  TcdDXFBlock block;
  for (TcdDXFEntity* owner : std::initializer_list<TcdDXFEntity*>{&table, &section, &block}) {
    std::unique_ptr<TcdDXFEntity> s = Make<TcdDXFSeqend>();
    EXPECT_FALSE(owner->AddEntity(s)) << owner->ClassName();
    EXPECT_NE(s, nullptr);  // still the caller's
    EXPECT_EQ(owner->GetCount(), 0);
  }
  EXPECT_EQ(block.AddCount, 1);  // the refused call counts
}

TEST(Containers, SectionsAcceptLayoutsAndSortTablesWithoutListingThem) {
  TcdDXFSection section;
  for (TcdDXFEntityClass make : {CreateEntity<TcdDXFLayout>, CreateEntity<TcdDXFSortEntsTable>}) {
    std::unique_ptr<TcdDXFEntity> e = make();
    EXPECT_TRUE(section.AddEntity(e));
    // True does not mean here that ownership has passed: the section accepts these two classes but
    // leaves the object with the caller.
    EXPECT_NE(e, nullptr);
  }
  EXPECT_EQ(section.GetCount(), 0);
  std::unique_ptr<TcdDXFEntity> line = Make<TcdDXFLine>();
  TcdDXFEntity* raw = line.get();
  EXPECT_TRUE(section.AddEntity(line));
  EXPECT_EQ(line, nullptr);
  EXPECT_EQ(section.GetEntity(0), raw);
  EXPECT_EQ(section.GetEntity(1), nullptr);
  EXPECT_TRUE(section.GetComplex());
}

TEST(Containers, BlocksRefuseChildrenOnceLoaded) {
  TcdDXFBlock block;
  std::unique_ptr<TcdDXFEntity> a = Make<TcdDXFLine>();
  EXPECT_TRUE(block.AddEntity(a));
  block.IsLoaded = 1;
  std::unique_ptr<TcdDXFEntity> b = Make<TcdDXFLine>();
  EXPECT_FALSE(block.AddEntity(b));
  EXPECT_EQ(block.GetCount(), 1);
  // AddCount counts calls and not children: two calls, one of them refused, and a single child.
  EXPECT_EQ(block.AddCount, 2);
}

// A child's class must match exactly, so an insert takes an ATTRIB but not an object of its base
// class. A line takes no children at all, not even another line.
TEST(Containers, ExactClassesOnly) {
  TcdDXFPolyline poly;
  std::unique_ptr<TcdDXFEntity> v = Make<TcdDXFVertex>();
  std::unique_ptr<TcdDXFEntity> line = Make<TcdDXFLine>();
  EXPECT_TRUE(poly.AddEntity(v));
  EXPECT_FALSE(poly.AddEntity(line));
  EXPECT_EQ(poly.GetCount(), 1);
  TcdDXFInsert insert;
  std::unique_ptr<TcdDXFEntity> attrib = Make<TcdDXFAttrib>();
  std::unique_ptr<TcdDXFEntity> attdef = Make<TcdDXFAttdef>();  // the base of ATTRIB
  EXPECT_TRUE(insert.AddEntity(attrib));
  EXPECT_FALSE(insert.AddEntity(attdef));
  EXPECT_EQ(insert.GetCount(), 1);
  TcdDXFLine plain;
  std::unique_ptr<TcdDXFEntity> child = Make<TcdDXFLine>();
  EXPECT_FALSE(plain.AddEntity(child));
}

// An entity whose box is a single point, which makes the expected boxes and clipping results easy
// to work out by hand.
std::unique_ptr<TcdDXFEntity> PointAt(double x, double y, bool visible = true) {
  auto e = std::make_unique<TcdDXFCustomVertex>();
  e->Point = {x, y, 0};
  e->SetVisibility(visible);
  return e;
}

TEST(Containers, GroupBoxUnitesTheVisibleChildren) {
  TcdDXFGroup group;
  group.Entities.push_back(PointAt(1, 1));
  group.Entities.push_back(PointAt(-2, 5));
  group.Entities.push_back(PointAt(50, 50, false));  // hidden: left out
  group.Entities.push_back(Make<TcdDXFEntity>());  // a bad box adds nothing
  // Loaded gathers the children's boxes. From (1, 1) and (-2, 5) come X -2 to 1 and Y 1 to 5; had
  // the hidden point counted, Right and Top would be 50.
  group.Loaded(nullptr);
  const TFRect b = group.GetBox();
  EXPECT_EQ(b.Left, -2);
  EXPECT_EQ(b.Right, 1);
  EXPECT_EQ(b.Top, 5);
  EXPECT_EQ(b.Bottom, 1);
}

TEST(Containers, SectionHeaderEndGoesToTheConverter) {
  TcdDXFConverter conv;
  const char src[] = "0\nSECTION\n2\nHEADER\n0\nENDSEC\n";
  TcdDXFSection header;
  header.Name = "HEADER";
  // Offset 20 lies just behind the 0 that opens the ENDSEC pair. The test needs only that the very
  // same pointer arrives in HeaderEnd.
  header.SetSrcEnd(src + 20);
  header.Loaded(&conv);
  EXPECT_EQ(conv.HeaderEnd, src + 20);
}

// --- walks ---

struct Visits {
  std::vector<TcdDXFEntity*> seen;
  std::vector<int32_t> spaces;
};
// The paper space is noted during the call, because a group lends its own space to a child only
// while that child is being walked.
void CollectEntity(void* data, TcdDXFEntity* e) {
  static_cast<Visits*>(data)->seen.push_back(e);
  static_cast<Visits*>(data)->spaces.push_back(e->GetPaperSpace());
}

TEST(Walks, GroupsWalkChildrenInTheirOwnSpaceSectionsFilterByIt) {
  TcdDXFConverter conv;
  conv.CurrentPaperSpace = 1;
  TcdDXFGroup group;
  group.SetPaperSpace(1);
  auto a = PointAt(0, 0);
  a->SetPaperSpace(0);
  TcdDXFEntity* pa = a.get();
  group.Entities.push_back(std::move(a));
  Visits v;
  group.Iterate(&conv, CollectEntity, &v);
  ASSERT_EQ(v.seen.size(), 1u);
  EXPECT_EQ(v.spaces[0], 1);          // walked in the group's space
  EXPECT_EQ(pa->GetPaperSpace(), 0);  // and given its own back
  // The group is now in space 0 while the converter walks space 1, so the whole group is skipped.
  group.SetPaperSpace(0);
  v = {};
  group.Iterate(&conv, CollectEntity, &v);
  EXPECT_TRUE(v.seen.empty());

  TcdDXFSection section;
  for (int32_t space : {0, 1, 1}) {
    auto e = PointAt(0, 0);
    e->SetPaperSpace(space);
    std::unique_ptr<TcdDXFEntity> child(std::move(e));
    section.AddEntity(child);
  }
  v = {};
  section.Iterate(&conv, CollectEntity, &v);
  // A section lends no space: each child is judged by its own, so the one in space 0 drops out and
  // entity 1 is seen first.
  ASSERT_EQ(v.seen.size(), 2u);
  EXPECT_EQ(v.seen[0], section.GetEntity(1));
}

struct ClipCase {
  const char* name;
  TFPoint point;  // the entity's box is this point, moved by (10, 0)
  bool invoked;
};
void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.name; }
class ClipTest : public testing::TestWithParam<ClipCase> {};
TEST_P(ClipTest, InvokedUnlessOutside) {
  TcdDXFConverter conv;
  TcdCADIterate params;
  params.Matrix = StdMat({1, 1, 1}, {10, 0, 0});
  conv.Params = &params;
  conv.ImportMode = TcdImportMode::imImport;
  conv.Clipping = 1;
  // The limits are left 0, top 4, right 14, bottom 0, and the entity's box is moved by 10 before
  // the comparison. X 4 lands on 14, and touching counts as inside; X 4.5 lands on 14.5 and is
  // out, though unmoved it would have been well within.
  conv.ClipBox = FloatRect(0, 4, 14, 0);
  auto e = PointAt(GetParam().point.X, GetParam().point.Y);
  Visits v;
  e->Invoke(&conv, CollectEntity, &v);
  EXPECT_EQ(v.seen.size(), GetParam().invoked ? 1u : 0u);
  // Without import mode, or without clipping, nothing is filtered.
  conv.ImportMode = TcdImportMode::imView;
  v = {};
  e->Invoke(&conv, CollectEntity, &v);
  EXPECT_EQ(v.seen.size(), 1u);
}
const ClipCase kClips[] = {
    {"inside", {2, 2, 0}, true},
    {"touches_right_edge", {4, 2, 0}, true},
    {"touches_top_edge", {2, 4, 0}, true},
    {"outside_right", {4.5, 2, 0}, false},
    {"outside_below", {2, -0.5, 0}, false},
};
INSTANTIATE_TEST_SUITE_P(Boxes, ClipTest, testing::ValuesIn(kClips),
                         [](const auto& i) { return std::string(i.param.name); });

void CollectPoint(void* data, const TFPoint& p) { static_cast<std::vector<TFPoint>*>(data)->push_back(p); }

TEST(BoxPoints, BadBoxCallsNothingAndCornersComeInOrder) {
  TcdDXFInsert insert;  // without a block it keeps the bad box
  std::vector<TFPoint> got;
  EXPECT_FALSE(insert.GetBoxPoints(true, CollectPoint, &got));
  EXPECT_TRUE(got.empty());

  TcdDXFGroup group;
  group.Box = MakeFRect(1, 4, 5, 2, 3, 6);  // x 1..2, y 4..3, z 5..6
  // The result is false here as well, although two points were delivered, so it does not tell a
  // good box from a bad one.
  EXPECT_FALSE(group.GetBoxPoints(false, CollectPoint, &got));
  ASSERT_EQ(got.size(), 2u);
  got.clear();
  group.GetBoxPoints(true, CollectPoint, &got);
  // The first two are opposite ends of a diagonal of the box. The order is part of what is
  // checked, as the points are compared by index.
  const TFPoint expected[8] = {{1, 4, 5}, {2, 3, 6}, {1, 4, 6}, {1, 3, 5},
                               {1, 3, 6}, {2, 4, 5}, {2, 4, 6}, {2, 3, 5}};
  ASSERT_EQ(got.size(), 8u);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(got[i].X, expected[i].X) << i;
    EXPECT_EQ(got[i].Y, expected[i].Y) << i;
    EXPECT_EQ(got[i].Z, expected[i].Z) << i;
  }
}

// --- sort table, copies, small behaviour ---

TEST(SortEntsTable, TheConverterKeepsTheLastOneAndHandlesAreReplaced) {
  TcdDXFConverter conv;
  auto* first = new TcdDXFSortEntsTable;
  first->Loaded(&conv);  // the converter owns it from here on
  auto* second = new TcdDXFSortEntsTable;
  second->SortHandles = {0x90, 0x91};
  second->EntityHandles = {0x20, 0x21};
  second->Loaded(&conv);  // frees the first
  EXPECT_EQ(conv.SortEntsTable.get(), second);
  second->Loaded(&conv);  // loading again keeps it
  EXPECT_EQ(conv.SortEntsTable.get(), second);
  TcdDXFLine line;
  line.SetHandle(0x21);
  // The two lists run in parallel: 0x21 is at index 1 of EntityHandles, so the line gets
  // SortHandles[1], which is 0x91. A handle not in the list, such as 0x22, stays as it was.
  EXPECT_TRUE(second->ReplaceHandle(&line));
  EXPECT_EQ(line.GetHandle(), 0x91);
  line.SetHandle(0x22);
  EXPECT_FALSE(second->ReplaceHandle(&line));
  EXPECT_EQ(line.GetHandle(), 0x22);
}

TEST(Assign, CopiesTheFieldsOfEachClassItShares) {
  TcdDXFLayer layer;
  TcdDXFConverter conv;
  TcdDXFText src;
  src.Converter = &conv;
  src.SetLayer(&layer);
  src.SetHandle(0x77);
  src.SetPaperSpace(2);
  src.SetVisibility(false);
  src.Point = {1, 2, 3};
  TcdDXFCustomVertex dst;
  // Source and target are of different classes, so only what both have is carried over: the
  // general entity fields and the point.
  dst.AssignEntity(&src);
  EXPECT_EQ(dst.GetConverter(), &conv);
  EXPECT_EQ(dst.GetLayer(), &layer);
  EXPECT_EQ(dst.GetHandle(), 0x77);
  EXPECT_EQ(dst.GetPaperSpace(), 2);
  EXPECT_FALSE(dst.GetVisibility());
  EXPECT_EQ(dst.Point.Y, 2);

  TcdDXFVertex v1;
  v1.SetPolyFaceIndex3(-7);
  v1.Bulge = 0.5;
  TcdDXFVertex v2;
  v2.AssignEntity(&v1);
  EXPECT_EQ(v2.GetPolyFaceIndex3(), -7);
  EXPECT_EQ(v2.GetPolyFaceIndex1(), 0);
  EXPECT_NE(v2.PolyFaceIndexes.get(), v1.PolyFaceIndexes.get());  // an own copy
  EXPECT_EQ(v2.Bulge, 0.5);
  TcdDXFVertex empty;
  // Reading an index that was never set gives 0 and must not create the array, as the null pointer
  // on the next line shows.
  EXPECT_EQ(empty.GetPolyFaceIndex4(), 0);
  EXPECT_EQ(empty.PolyFaceIndexes, nullptr);
}

TEST(Defaults, WhatTheConstructorsSet) {
  TcdDXFLine line;
  EXPECT_EQ(line.GetHandle(), -1);
  EXPECT_TRUE(line.GetVisibility());
  EXPECT_EQ(line.GetColor(), clByLayer);
  EXPECT_EQ(line.Extrusion.Z, 1);
  // A bare entity has no colour of its own; the by-layer default seen on the line is not set by
  // the base class.
  EXPECT_EQ(TcdDXFEntity().GetColor(), clNone);
  EXPECT_EQ(TcdDXFEntity().GetLineTypeScale(), 1.0);
  TcdDXFInsert ins;
  EXPECT_EQ(ins.Scale.X, 1);
  EXPECT_FALSE(IsRotated(ins.Matrix));
  EXPECT_EQ(ins.Matrix.M[0][0], 1);
  TcdDXFLeader leader;
  ASSERT_NE(leader.ArrowInsert, nullptr);
  EXPECT_EQ(leader.ArrowBlockID, "#");
  // A weight from the file is kept; only an unset one is taken.
  line.SetLWeight(35);
  // Weights count in hundredths, so 35 gives 0.35. Had the later 100 been taken, the thickness
  // would be 1.
  EXPECT_FLOAT_EQ(line.GetThickness(), 0.35f);
  line.SetLWeight(100);
  EXPECT_FLOAT_EQ(line.GetThickness(), 0.35f);
}

TEST(Draw, CallsTheEventWithTheObject) {
  TcdDXFLine line;
  TcdDXFEntity* drawn = nullptr;
  line.Draw();  // no event: nothing
  // The event is a pair of function and data pointer; a lambda fits only because it captures
  // nothing, and the result has to go out through the data pointer.
  line.SetOnDraw({[](void* d, TcdDXFEntity* e) { *static_cast<TcdDXFEntity**>(d) = e; }, &drawn});
  line.Draw();
  EXPECT_EQ(drawn, &line);
}

}  // namespace
}  // namespace jv::dwg
