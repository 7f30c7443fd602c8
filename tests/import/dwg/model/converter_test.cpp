/*
 * Exercises the drawing converter through small models built in memory: name look-ups, layout
 * slots, header values, loading progress, reference counting, extents and draw order. Entities are
 * put straight into the section tables, so a test controls their order, layers and handles without
 * parsing a drawing. Header tests feed text through SetSourceStream and then set HeaderEnd by
 * hand, because header values are read only once that end is known. Draw-order tests share
 * SortWith, which numbers entities by their X coordinate and reads the numbers back after sorting.
 */
#include "import/dwg/model/converter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <stdexcept>
#include <typeinfo>

#include "tests/import/dwg/model/walk_fixtures.h"

namespace jv::dwg {
namespace {

using namespace testing_fixtures;

// Index 0 is the model layout and index 1 the paper one. An index past the end gives null, not an
// exception, and the layer table does not exist until a look-up needs it.
TEST(Converter, AFreshConverterHasTwoLayoutsAndNoTables) {
  TcdDXFConverter conv;
  EXPECT_EQ(conv.GetLayoutsCount(), 2);
  EXPECT_EQ(conv.GetLayout(0)->GetPaperSpace(), 0);
  EXPECT_EQ(conv.GetLayout(1)->GetPaperSpace(), 1);
  EXPECT_EQ(conv.GetLayout(1)->Name, "Layout1");
  EXPECT_EQ(conv.GetLayout(2), nullptr);
  EXPECT_EQ(conv.GetCount(csLayers), 0);
  EXPECT_EQ(conv.GetSection(csLayers), nullptr);
  EXPECT_EQ(conv.NumberOfPartsInCircle, 47);
  EXPECT_EQ(conv.NumberOfPartsInSpline, 24);
}

TEST(Converter, LookUpsCreateLayersAndStylesButNotLineTypes) {
  TcdDXFConverter conv;
  TcdDXFLayer* walls = conv.LayerByName("Walls");
  ASSERT_NE(walls, nullptr);
  ASSERT_NE(conv.GetSection(csLayers), nullptr);
  EXPECT_EQ(conv.GetCount(csLayers), 1);
  EXPECT_EQ(walls->Name, "Walls");
  EXPECT_EQ(walls->Lines, &DefaultLines());
  // Same object, not a copy: layer names are compared without regard to case, so another spelling
  // must not add a second record.
  EXPECT_EQ(conv.LayerByName("WALLS"), walls);
  EXPECT_EQ(conv.GetCount(csLayers), 1);
  EXPECT_EQ(conv.GetCount(csTables), 1);  // the table lives in the tables section

  TcdDXFStyle* standard = conv.StyleByName("");
  ASSERT_NE(standard, nullptr);
  EXPECT_EQ(standard->Name, "STANDARD");
  EXPECT_EQ(conv.StyleByName("standard"), standard);
  EXPECT_EQ(conv.DimensionStyleByName("Iso"), conv.DimensionStyleByName("ISO"));

  // A line type that is missing stays missing. The look-up gives null and must not create the
  // table as a side effect, unlike the layer look-up above.
  EXPECT_EQ(conv.LTypeByName("DASHED"), nullptr);
  EXPECT_EQ(conv.LinesByName("DASHED"), nullptr);
  EXPECT_EQ(conv.GetSection(csLTypes), nullptr);
}

TEST(Converter, LineTypesAndBlocksAreFoundByTheirComparisons) {
  TcdDXFConverter conv;
  auto table = std::make_unique<TcdDXFTable>();
  TcdDXFTable* raw = Put(conv.Sections[csTables], std::move(table));
  // The table is already held by the tables section; the slot only gets a raw pointer to it, which
  // makes it the place where line types are searched.
  conv.SetSection(csLTypes, raw);
  auto lt = std::make_unique<TcdDXFLineType>();
  lt->Name = "Dashed";
  TcdDXFLineType* dashed = Put(raw, std::move(lt));
  EXPECT_EQ(conv.LTypeByName("DASHED"), dashed);
  EXPECT_EQ(conv.LinesByName("dashed"), &dashed->Lines);

  TcdDXFBlock* door = NewBlock(conv, "Door");
  // Block names must match exactly, while line type names ignore case. Using one comparison for
  // both would break one half of this test.
  EXPECT_EQ(conv.BlockByName("Door"), door);
  EXPECT_EQ(conv.BlockByName("DOOR"), nullptr);
}

// A slot takes only the class that belongs to it: a block is refused as layer table, and a plain
// table as entities section. The image definition look-up reports an index outside its range by
// throwing, where GetLayout gives null.
TEST(Converter, SectionSlotsCheckTheClass) {
  TcdDXFConverter conv;
  TcdDXFBlock block;
  EXPECT_THROW(conv.SetSection(csLayers, &block), std::bad_cast);
  TcdDXFTable table;
  EXPECT_THROW(conv.SetSection(csEntities, &table), std::bad_cast);
  EXPECT_THROW(conv.GetImageDef(0), std::out_of_range);
}

TEST(Converter, NewEntityGivesNilWhenTheOwnerRefuses) {
  TcdDXFConverter conv;
  TcdDXFBlock* block = NewBlock(conv, "B");
  EXPECT_NE(conv.NewEntity(block, CreateEntity<TcdDXFLine>), nullptr);
  EXPECT_EQ(conv.NewEntity(block, CreateEntity<TcdDXFSeqend>), nullptr);
  EXPECT_EQ(block->GetCount(), 1);
  // Two attempts were made and one entity was kept, so AddCount is 2 while GetCount is 1: a
  // refused entity still counts as an attempt.
  EXPECT_EQ(block->AddCount, 2);
}

// The look-up remembers where each name stood; it still finds the layer
// the table holds when the table was changed behind its back.
TEST(Converter, LayerLookUpFollowsTheTable) {
  TcdDXFConverter conv;
  conv.LayerByName("A");
  TcdDXFLayer* b = conv.LayerByName("B");
  // Editing through this reference bypasses the converter, so nothing tells the look-up that its
  // remembered places may be out of date.
  auto& list = conv.GetSection(csLayers)->Entities;
  // A record of the same name added by a reader wins, as the last one.
  auto later = std::make_unique<TcdDXFLayer>();
  later->Name = "a";
  TcdDXFLayer* second = later.get();
  list.push_back(std::move(later));
  EXPECT_EQ(conv.LayerByName("A"), second);
  // Renamed in place: found under the new name, and the old name is free.
  b->Name = "C";
  EXPECT_EQ(conv.LayerByName("c"), b);
  TcdDXFLayer* made = conv.LayerByName("B");
  EXPECT_NE(made, b);
  EXPECT_EQ(made->Name, "B");
  // Taken out and the rest moved up: no stale place is trusted.
  list.erase(list.begin());
  EXPECT_EQ(conv.LayerByName("C"), b);
  EXPECT_EQ(conv.LayerByName("A"), second);
  // The table held A, C, a and the new B; erasing the first leaves three. A count of 4 would mean
  // that one of the two look-ups above missed its layer and created another.
  EXPECT_EQ(conv.GetCount(csLayers), 3);
}

// A name asked for before is answered from memory only while the table
// gives the same answer.
TEST(Converter, LayerNamesAskedBeforeFollowTheTable) {
  TcdDXFConverter conv;
  TcdDXFLayer* a = conv.LayerByName("A");
  TcdDXFLayer* b = conv.LayerByName("B");
  EXPECT_EQ(conv.LayerByName("A"), a);
  EXPECT_EQ(conv.LayerByName("b"), b);
  // Asked twice in the same spelling, so the second answer may come from memory and must still be
  // the layer created as "B".
  EXPECT_EQ(conv.LayerByName("b"), b);
  // Renamed in place, nothing added: the name asked before is free.
  b->Name = "C";
  TcdDXFLayer* made = conv.LayerByName("b");
  EXPECT_NE(made, b);
  // A created layer takes the spelling of the request, here the lower-case one, and not that of
  // the renamed layer which had the name before.
  EXPECT_EQ(made->Name, "b");
  EXPECT_EQ(conv.LayerByName("c"), b);
  // A later record of the same name wins, also for the spelling asked before.
  EXPECT_EQ(conv.LayerByName("A"), a);
  auto later = std::make_unique<TcdDXFLayer>();
  later->Name = "a";
  TcdDXFLayer* second = later.get();
  conv.GetSection(csLayers)->Entities.push_back(std::move(later));
  EXPECT_EQ(conv.LayerByName("A"), second);
  EXPECT_EQ(conv.LayerByName("a"), second);
}

// The code page is looked up in the header once, and again when the
// source, the header's end or the code page given changes.
TEST(Converter, CodePageFollowsTheSourceAndTheHeader) {
  // Builds the smallest header that names a code page. Codes and values alternate line by line,
  // and ENDSEC gives the tests a mark to point HeaderEnd at.
  const auto header = [](const char* page) {
    return std::string("  0\nSECTION\n  2\nHEADER\n  9\n$DWGCODEPAGE\n  3\n") + page + "\n  0\nENDSEC\n  0\nEOF\n";
  };
  TcdDXFConverter conv;
  conv.SetCodePage(874);
  EXPECT_EQ(conv.GetCodePage(), 874);
  std::istringstream first(header("ANSI_1251"));
  conv.SetSourceStream(first);
  EXPECT_EQ(conv.GetCodePage(), 874);  // no header end yet
  // HeaderEnd points into the text of the current source, so it has to be set again after each
  // SetSourceStream.
  conv.HeaderEnd = std::strstr(conv.Source->data(), "ENDSEC");
  EXPECT_EQ(conv.GetCodePage(), 1251);
  std::istringstream second(header("ANSI_1252"));
  conv.SetSourceStream(second);
  conv.HeaderEnd = std::strstr(conv.Source->data(), "ENDSEC");
  EXPECT_EQ(conv.GetCodePage(), 1252);
  conv.HeaderEnd = nullptr;
  // Without a header end the converter goes back to the code page given by SetCodePage, not to the
  // last one found in a header.
  EXPECT_EQ(conv.GetCodePage(), 874);
  conv.SetCodePage(1250);
  EXPECT_EQ(conv.GetCodePage(), 1250);
}

TEST(Converter, LayerNamesAndLayoutSlots) {
  TcdDXFConverter conv;
  conv.LayerByName("a")->Used = 1;
  conv.LayerByName("b");
  std::vector<std::pair<std::string, TcdDXFLayer*>> names{{"old", nullptr}};
  // The first flag limits the result to used layers, the second keeps what the list already holds.
  // Here "old" is dropped and only "a" is used.
  conv.GetLayerNames(names, true, false);
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0].first, "a");
  conv.GetLayerNames(names, false, true);
  // The one name kept from the previous call plus both layers make three; names already in the
  // list are not merged with the new ones.
  EXPECT_EQ(names.size(), 3u);

  auto model = std::make_unique<TcdDXFLayout>(0);
  TcdDXFLayout* m = model.get();
  // Setting a layout replaces the one in its slot instead of adding another, so the count stays at
  // 2 with model at 0 and paper at 1.
  conv.SetModelLayout(std::move(model));
  auto paper = std::make_unique<TcdDXFLayout>(1);
  TcdDXFLayout* p = paper.get();
  conv.SetPaperLayout(std::move(paper));
  ASSERT_EQ(conv.GetLayoutsCount(), 2);
  EXPECT_EQ(conv.GetLayout(0), m);
  EXPECT_EQ(conv.GetLayout(1), p);
  conv.DeletePaperLayout();
  conv.DeletePaperLayout();  // nothing left at index 1
  EXPECT_EQ(conv.GetLayoutsCount(), 1);
  conv.DeleteModelLayout();
  EXPECT_EQ(conv.GetLayoutsCount(), 0);
  conv.SetPaperLayout(std::make_unique<TcdDXFLayout>(1));  // goes first in an empty list
  EXPECT_EQ(conv.GetLayoutsCount(), 1);
}

// --- header variables ---

std::string HeaderText(const char* eol) {
  // Pairs of group code and value, with values picked for their special handling: a line scale of
  // 0, a negative point mode and a tile mode of 0. The $NEXT variable has a code 40 that must not
  // be taken for a value of an earlier variable.
  const char* lines[] = {"  0", "SECTION", "  2", "HEADER", "  9", "$ACADVER", "  1", "AC1015",
                         "  9", "$LTSCALE", " 40", "0", "  9", "$PDMODE", " 70", "-3",
                         "  9", "$EXTMIN", " 10", "1.5", " 20", "-2.25", " 30", "0.0",
                         "  9", "$TILEMODE", " 70", "0", "  9", "$NEXT", " 40", "7",
                         "  0", "ENDSEC", "  0", "EOF"};
  std::string s;
  for (const char* l : lines) s += std::string(l) + eol;
  return s;
}

// The parameter is the line end used to build the header text, so the same expectations run for
// each convention.
class HeaderTest : public testing::TestWithParam<const char*> {};

TEST_P(HeaderTest, ValuesAreReadUpToTheNextVariable) {
  TcdDXFConverter conv;
  std::istringstream in(HeaderText(GetParam()));
  conv.SetSourceStream(in);
  EXPECT_EQ(conv.HeadVar("$ACADVER", 1), "");  // no header end yet
  const char* start = conv.Source->data();
  conv.HeaderEnd = std::strstr(start, "ENDSEC");
  EXPECT_EQ(conv.HeadVar("$ACADVER", 1), "AC1015");
  EXPECT_EQ(conv.HeadVar("$ACADVER", 40), "");  // a code 40 follows only after the next 9
  EXPECT_EQ(conv.HeadVar("$MISSING", 1), "");
  // The header stores 0, which is no usable scale, so 1.0 is given instead.
  EXPECT_EQ(conv.GetLScale(), 1.0);
  // The header holds -3; the sign is dropped.
  EXPECT_EQ(conv.GetPointDisplayMode(), 3);
  const TFRect ext = conv.GetExtents();
  // Code 10 of $EXTMIN becomes Left and code 20 becomes Top.
  EXPECT_EQ(ext.Left, 1.5);
  EXPECT_EQ(ext.Top, -2.25);
  // A $TILEMODE of 0 selects the paper layout at index 1; with no header to read, the index is 0.
  EXPECT_EQ(conv.GetDefaultLayoutIndex(), 1);
  EXPECT_EQ(conv.GetCodePage(), 0);
}
// A carriage return left on a value would make "AC1015" compare unequal, so the last two line ends
// check that it is stripped.
INSTANTIATE_TEST_SUITE_P(LineEnds, HeaderTest, testing::Values("\n", "\r\n", "\r"));

TEST(Converter, HeaderDefaultsWithoutASource) {
  TcdDXFConverter conv;
  EXPECT_EQ(conv.GetLScale(), 1.0);
  EXPECT_EQ(conv.GetPointDisplayMode(), 0);
  EXPECT_EQ(conv.GetDefaultLayoutIndex(), 0);
  conv.SetCodePage(932);
  EXPECT_EQ(conv.GetCodePage(), 932);
}

// Count serves as the total for progress and Pos as the place reached, so a total of at least 1
// keeps a division by it defined. While loading, the total is the source length; otherwise it is
// the number of Loads calls.
TEST(Converter, CountIsNeverZero) {
  TcdDXFConverter conv;
  EXPECT_EQ(conv.Count(), 1);
  conv.SetLoading(true, nullptr);
  EXPECT_EQ(conv.Count(), 1);  // loading without a source
  std::istringstream in("0123456789");
  conv.SetSourceStream(in);
  EXPECT_EQ(conv.Count(), 10);
  conv.SetLoading(true, conv.Source->data() + 3);
  // Positions count from one: an offset of 3 gives 4. That leaves 0 free to mean that no loading
  // is under way.
  EXPECT_EQ(conv.Pos(), 4);
  conv.StopLoading();
  EXPECT_EQ(conv.Pos(), 0);
  conv.SetLoading(false, nullptr);
  auto line = Line(0, 0, 1, 1);
  conv.Loads(line.get());
  conv.Loads(line.get());
  // The same entity passed twice counts twice; Loads counts calls, not distinct entities.
  EXPECT_EQ(conv.Count(), 2);
}

TEST(Converter, ScanOemCountsTheTwoByteRanges) {
  TcdDXFConverter conv;
  // The space after the third escape is needed: a hex escape runs on over all hex digits, so "ab"
  // directly behind it would become part of the number. The three high bytes split two to one,
  // which tips OEM() to true; the plain characters count for neither side.
  conv.ScanOEM("\x81\x82\xC5 ab");
  EXPECT_EQ(conv.OemCharCount, 2);
  EXPECT_EQ(conv.AnsiCharCount, 1);
  EXPECT_TRUE(conv.OEM());
}

// Reports its own destruction through a flag owned by the test, since the object cannot be asked
// once it is gone. The flag has to outlive the converter.
class Watched : public TcdDXFConverter {
 public:
  explicit Watched(bool* gone) : gone_(gone) {}
  ~Watched() override { *gone_ = true; }

 private:
  bool* gone_;
};

TEST(Converter, TheLastReleaseDestroysUnlessLoading) {
  bool gone = false;
  // Must come from the heap, because the last Release deletes the object. It starts with one
  // reference: Reference makes two, so the first Release leaves it alive and the second destroys
  // it.
  auto* conv = new Watched(&gone);
  conv->Reference();
  conv->Release();
  EXPECT_FALSE(gone);
  conv->Release();
  EXPECT_TRUE(gone);

  gone = false;
  conv = new Watched(&gone);
  std::istringstream in("abc");
  conv->SetSourceStream(in);
  conv->SetLoading(true, conv->Source->data() + 1);
  conv->Release();
  EXPECT_FALSE(gone);  // a reader still runs: it is told to stop instead
  EXPECT_EQ(conv->Pos(), 0);
  EXPECT_EQ(conv->RefCount, 0);
  // The count is already 0 and no further Release is due, so the object left alive for the reader
  // has to be deleted here.
  delete conv;
  EXPECT_TRUE(gone);
}

// Replaces the work of Loaded with a counter, so a test can see how often the converter reloads a
// curve.
class CountingPolyline : public TcdDXFPolyline {
 public:
  void Loaded(TcdDXFConverter*) override { ++loads; }
  int loads = 0;
};
class CountingSpline : public TcdDXFSpline {
 public:
  void Loaded(TcdDXFConverter*) override { ++loads; }
  int loads = 0;
};

TEST(Converter, SamplingChangesReloadTheCurvesOnce) {
  TcdDXFConverter conv;
  auto* top = Put(conv.Sections[csEntities], std::make_unique<CountingPolyline>());
  auto* inner = Put(NewBlock(conv, "B"), std::make_unique<CountingPolyline>());
  auto* spline = Put(conv.Sections[csEntities], std::make_unique<CountingSpline>());
  // Circle parts go from 47 to 10 and, by way of 0 for the default, back to 47: two changes, two
  // reloads. Curves inside blocks must be reached as well as those in the entities section.
  conv.SetNumberOfPartsInCircle(10);
  EXPECT_EQ(conv.NumberOfPartsInCircle, 10);
  conv.SetNumberOfPartsInCircle(0);
  EXPECT_EQ(conv.NumberOfPartsInCircle, 47);
  conv.SetNumberOfPartsInCircle(47);  // the value it holds: nothing to do
  EXPECT_EQ(top->loads, 2);
  EXPECT_EQ(inner->loads, 2);
  EXPECT_EQ(spline->loads, 2);  // a spline is a polyline too
  conv.SetNumberOfPartsInSpline(1);
  EXPECT_EQ(conv.NumberOfPartsInSpline, 24);  // unchanged: 1 means the default
  // The splines are reloaded although the stored number ends up the same, while the plain polyline
  // keeps its 2 loads because spline parts do not concern it.
  EXPECT_EQ(spline->loads, 3);
  EXPECT_EQ(top->loads, 2);
}

TEST(Converter, ZDepthSortKeepsOneDepthInOrderAndSortsOthersUpward) {
  TcdDXFConverter conv;
  std::vector<TcdDXFLine*> lines;
  for (int i = 0; i < 4; ++i) lines.push_back(Put(conv.Sections[csEntities], Line(i, 0, i, 1)));
  // All depths are equal here, so the sort has to be stable; otherwise entities at one depth would
  // change their drawing order.
  conv.SortEntitiesInZDepth();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(conv.GetEntity(i), lines[i]);
  lines[0]->Point1.Z = lines[0]->Point2.Z = 5;
  lines[2]->Point1.Z = lines[2]->Point2.Z = -1;
  conv.SortEntitiesInZDepth();
  // Depths are now 5, 0, -1, 0 in the original order, so the line at -1 comes first and the one at
  // 5 last.
  EXPECT_EQ(conv.GetEntity(0), lines[2]);
  EXPECT_EQ(conv.GetEntity(3), lines[0]);
}

// Does nothing on purpose: extents count only entities that have a drawing event, so the tests
// need one to attach.
void NoDraw(void*, TcdDXFEntity*) {}

TEST(Converter, ExtentsCountDrawnEntitiesAndDropEmptyLayouts) {
  TcdDXFConverter conv;
  const TcdDrawEvent draws{NoDraw, nullptr};
  auto* drawn = Put(conv.Sections[csEntities], Line(0, 0, 10, 5));
  drawn->SetOnDraw(draws);
  auto undrawn = Line(-100, -100, 100, 100);  // no drawing event
  Put(conv.Sections[csEntities], std::move(undrawn));
  auto point = std::make_unique<TcdDXFPoint>();
  // Has a drawing event and a visible place, yet must not widen the box: Right stays 10, not 50.
  point->Point1 = {50, 50, 0};
  point->SetOnDraw(draws);
  Put(conv.Sections[csEntities], std::move(point));
  auto* hidden = Put(conv.Sections[csEntities], Line(0, 0, 30, 30));
  hidden->SetOnDraw(draws);
  hidden->Layer = conv.LayerByName("off");
  hidden->Layer->Visible = 0;
  auto* sheet3 = Put(conv.Sections[csEntities], Line(1, 1, 2, 2));
  sheet3->SetOnDraw(draws);
  // Sends the line to the layout whose paper space is 3, so it keeps that layout alive and stays
  // out of the model box.
  sheet3->SetPaperSpace(3);
  conv.Layouts.push_back(std::make_unique<TcdDXFLayout>(2));
  conv.Layouts.push_back(std::make_unique<TcdDXFLayout>(3));
  // Remembered by pointer because its index changes from 3 to 1 when the empty layouts before it
  // are removed.
  TcdDXFLayout* kept = conv.Layouts[3].get();

  conv.DoExtents();
  const TFRect model = conv.GetLayout(0)->GetBox();
  EXPECT_EQ(model.Left, 0);
  EXPECT_EQ(model.Right, 10);
  // Y grows upward in this box, so Top holds the larger value.
  EXPECT_EQ(model.Top, 5);
  EXPECT_EQ(model.Bottom, 0);
  // The empty paper layout and the empty sheet 2 go; sheet 3 stays.
  ASSERT_EQ(conv.GetLayoutsCount(), 2);
  EXPECT_EQ(conv.GetLayout(1), kept);
  EXPECT_EQ(conv.InExtents, 0);
}

TEST(Converter, ExtentsCountAnInsertOnALayerThatIsOnlyOff) {
  TcdDXFConverter conv;
  TcdDXFBlock* block = NewBlock(conv, "B");
  auto* inner = Put(block, Line(0, 0, 4, 4));
  inner->Layer = conv.LayerByName("shown");
  block->Loaded(&conv);
  auto* insert = Put(conv.Sections[csEntities], InsertOf(block));
  insert->Layer = conv.LayerByName("off");
  insert->Layer->Visible = 0;
  insert->Loaded(&conv);
  insert->SetOnDraw({NoDraw, nullptr});
  conv.DoExtents();
  // A plain line on a switched-off layer is left out, but an insert is judged by its content: the
  // inner line is on a layer of its own that was not switched off, so its 4 units count.
  EXPECT_EQ(conv.GetLayout(0)->GetBox().Right, 4);
}

TEST(Converter, ClearKeepsSectionsAndTheFirstTwoLayouts) {
  TcdDXFConverter conv;
  TcdDXFTable* entities = conv.Sections[csEntities];
  Put(entities, Line(0, 0, 1, 1));
  NewBlock(conv, "B");
  conv.LayerByName("x");
  Put(conv.Main.get(), std::make_unique<TcdDXFTable>());
  conv.Layouts.push_back(std::make_unique<TcdDXFLayout>(2));
  conv.Loads(entities->GetEntity(0));
  conv.Clear();
  EXPECT_EQ(conv.Sections[csEntities], entities);
  EXPECT_EQ(conv.GetCount(csEntities), 0);
  EXPECT_EQ(conv.GetCount(csBlocks), 0);
  EXPECT_EQ(conv.GetCount(csTables), 0);
  // The slot pointed at a table held by the tables section. Once that section is emptied, the slot
  // must be null or it would dangle.
  EXPECT_EQ(conv.GetSection(csLayers), nullptr);
  EXPECT_EQ(conv.Main->GetCount(), 0);
  EXPECT_EQ(conv.GetLayoutsCount(), 2);
  EXPECT_EQ(conv.LoadedCount, 0);
}

// --- draw order ---

struct SortRun {
  std::vector<int> order;     // entity numbers in the final list order
  std::vector<int> handles;   // handles in that order
};

// Entities numbered 0.. with the given handles; the table's pairs.
SortRun SortWith(const std::vector<int32_t>& handles, const std::vector<std::pair<int32_t, int32_t>>& pairs) {
  TcdDXFConverter conv;
  for (size_t i = 0; i < handles.size(); ++i) {
    // X carries the entity number, so the final order can be read back even when handles repeat or
    // are rewritten.
    auto* l = Put(conv.Sections[csEntities], Line(static_cast<double>(i), 0, 0, 0));
    l->SetHandle(handles[i]);
  }
  conv.SortEntsTable = std::make_unique<TcdDXFSortEntsTable>();
  for (auto [entity, sort] : pairs) {
    // The two lists run in parallel: the entity handle and the sort handle at the same index form
    // one pair.
    conv.SortEntsTable->EntityHandles.push_back(entity);
    conv.SortEntsTable->SortHandles.push_back(sort);
  }
  conv.SortEntities();
  SortRun r;
  for (int i = 0; i < conv.GetCount(csEntities); ++i) {
    auto* l = static_cast<TcdDXFLine*>(conv.GetEntity(i));
    r.order.push_back(static_cast<int>(l->Point1.X));
    r.handles.push_back(l->GetHandle());
  }
  return r;
}

struct SortCase {
  const char* name;
  std::vector<int32_t> handles;
  std::vector<std::pair<int32_t, int32_t>> pairs;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SortCase. Failures then show the case name instead of raw bytes.
void PrintTo(const SortCase& c, std::ostream* os) { *os << c.name; }
class SortSlotsTest : public testing::TestWithParam<SortCase> {};

// A pair whose entity no one has, with a sort handle far away, sends the
// same table down the other path without moving anything.
TEST_P(SortSlotsTest, SlotsGiveTheFallbacksOrderWithoutTouchingHandles) {
  const SortCase& c = GetParam();
  SortRun slots = SortWith(c.handles, c.pairs);
  auto far_pairs = c.pairs;
  // No case uses 7000000 as a handle, so the pair moves nothing; its sort handle only widens the
  // range enough to leave the slot path.
  far_pairs.push_back({7000000, 6000000});
  SortRun fallback = SortWith(c.handles, far_pairs);
  EXPECT_EQ(slots.order, fallback.order);
  std::vector<int32_t> kept;
  // Each entity must still carry the handle it started with. Only the slot run is checked, since
  // the other path may rewrite handles.
  for (int i : slots.order) kept.push_back(c.handles[i]);
  EXPECT_EQ(slots.handles, std::vector<int>(kept.begin(), kept.end()));
}
// In "to_free_handles" the sort keys become 20, 11, 5 and 13, so the ascending order is 2, 1, 3,
// 0. "unsorted_list" also has a pair for handle 14, which no entity carries and which must be
// ignored.
const SortCase kSorts[] = {
    {"reversed", {10, 11, 12, 13}, {{10, 13}, {11, 12}, {12, 11}, {13, 10}}},
    {"to_free_handles", {10, 11, 12, 13}, {{10, 20}, {12, 5}}},
    {"unsorted_list", {13, 10, 12, 11}, {{11, 14}, {14, 11}}},
    {"no_pairs_but_unsorted", {3, 1, 2}, {}},
    {"zero_entity_handle_ignored", {1, 2, 3}, {{0, 9}}},
};
// The case names become part of the test names, so they must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Tables, SortSlotsTest, testing::ValuesIn(kSorts),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(SortEntities, ACollisionPutsTheOccupantFirstAndMovedOnesInPairOrder) {
  // Entity 4 (handle 5) and entity 3 (handle 4) both move to slot 2.
  SortRun r = SortWith({1, 2, 3, 4, 5}, {{5, 2}, {4, 2}});
  // Entity 1 already sits at slot 2 and stays ahead. Entity 4 precedes entity 3 because its pair
  // comes first in the table, and entity 2 with handle 3 follows them all.
  EXPECT_EQ(r.order, (std::vector<int>{0, 1, 4, 3, 2}));
  EXPECT_EQ(r.handles, (std::vector<int>{1, 2, 5, 4, 3}));
}

TEST(SortEntities, EntitiesSharingAHandleAreAllKept) {
  SortRun r = SortWith({1, 1, 2}, {{2, 0}});
  // Entity 2 moves to key 0 and goes first; the two entities with handle 1 keep their list order
  // and neither replaces the other.
  EXPECT_EQ(r.order, (std::vector<int>{2, 0, 1}));
}

TEST(SortEntities, AWideRangeRewritesTheMovedHandles) {
  SortRun r = SortWith({1, 2, 6000000}, {{1, 7000000}});
  EXPECT_EQ(r.order, (std::vector<int>{1, 2, 0}));
  // Here the moved entity takes its sort handle for good: handle 1 has become 7000000. The slot
  // path would have left it alone.
  EXPECT_EQ(r.handles, (std::vector<int>{2, 6000000, 7000000}));
}

TEST(SortEntities, WithoutATableTheDepthDecides) {
  TcdDXFConverter conv;
  auto* a = Put(conv.Sections[csEntities], Line(0, 0, 0, 0));
  a->Point1.Z = a->Point2.Z = 2;
  auto* b = Put(conv.Sections[csEntities], Line(0, 0, 0, 0));
  // No sort table is set, so the order comes from Z: b at 0 goes before a at 2, although a was
  // added first.
  conv.SortEntities();
  EXPECT_EQ(conv.GetEntity(0), b);
  EXPECT_EQ(conv.GetEntity(1), a);
}

TEST(Converter, MainConverterGathersTheTransformationsUpward) {
  TcdDXFConverter outer, inner;
  inner.Parent = &outer;
  inner.SetTransform3d(StdMat({1, 1, 1}, {0, 3, 0}));
  outer.SetTransform3d(StdMat({1, 1, 1}, {5, 0, 0}));
  TFMatrix4x3 m;
  EXPECT_EQ(inner.GetMainConverter(m), &outer);
  // The climb along Parent gathers both moves into m: X is 1 + 5 = 6 and Y is 0 + 3 = 3. A
  // converter without a parent is its own main converter.
  const TFPoint p = PtXMat({1, 0, 0}, m);
  EXPECT_DOUBLE_EQ(p.X, 6);
  EXPECT_DOUBLE_EQ(p.Y, 3);
  EXPECT_EQ(outer.GetMainConverter(m), &outer);
}

}  // namespace
}  // namespace jv::dwg
