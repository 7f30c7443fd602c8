#include "core/model/pages_layers.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "core/model/element_constructors.h"
#include "core/model/element_store.h"
#include "core/model/undo_history.h"

namespace jv {
namespace {

// A drawing whose current page has three layers, with one line on each
// (element k on layer k).
Drawing ThreeLayers() {
  Drawing d;
  NewDrawing(d, "test", ModelSettings{});
  AddLayer(d, "");
  AddLayer(d, "");
  for (int16_t k = 0; k < 3; ++k) {
    d.CurrentLayer = k;
    AddLineElement(d, 1, 0, 1, 0, k, 10, k);
  }
  d.Notes.clear();
  return d;
}

std::vector<int> LayersOfElements(const Drawing& d) {
  std::vector<int> out;
  for (const auto& e : d.Elements) out.push_back(e.Layer);
  return out;
}

std::vector<std::string> LayerNames(const Drawing& d) {
  std::vector<std::string> out;
  for (const auto& l : d.Pages[d.CurrentPage].Layers) out.push_back(l.LayerName);
  return out;
}

TEST(NewDrawing, HasOnePageWithOneVisibleLayer) {
  Drawing d;
  d.Elements.resize(4);
  d.Strings.push_back("old");
  ModelSettings s;
  s.PaperSize = 3;
  s.PaperDirection = false;
  NewDrawing(d, "/home/u/plan.dxf", s);
  EXPECT_EQ(d.FileName, "/home/u/plan.jv1");
  EXPECT_TRUE(d.Elements.empty());
  EXPECT_TRUE(d.Strings.empty());
  ASSERT_EQ(d.Pages.size(), 1u);
  const tgPage& p = d.Pages[0];
  EXPECT_EQ(p.PageName, "Page0");
  ASSERT_EQ(p.Layers.size(), 1u);
  EXPECT_EQ(p.Layers[0], (tgLayer{"Layer0", 1}));
  EXPECT_EQ(p.PageScale, 1.0);
  EXPECT_EQ(p.SizeFactor, 1.0);
  EXPECT_EQ(p.PaperCode, 3);
  EXPECT_EQ(p.Orientation, 0);
  EXPECT_EQ(p.Shown, 1);
  EXPECT_FALSE(d.Modified);
  EXPECT_EQ(DrawingNameFor("dir.v2/noext"), "dir.v2/noext.jv1");
}

// A path is UTF-8: no byte of a multi-byte character ends the name part or
// takes a dot with it. Names stored inside drawings are CP932, where an
// ASCII byte after a lead byte belongs to the character.
TEST(ChangeFileExt, PathsAreWalkedAsUtf8AndStoredNamesAsCp932) {
  struct Row {
    std::string name, expected;
  };
  const Row paths[] = {
      {"/d/図面です.jv1", "/d/図面です.pdf"},     // す ends in 0x99
      {"/d/木造平面例.jww", "/d/木造平面例.pdf"},  // 例 ends in 0x8B
      {"/d/一覧表.dxf", "/d/一覧表.pdf"},
      {"/d/性能", "/d/性能.pdf"},
      {"/版.2/図面 です", "/版.2/図面 です.pdf"},
      {"/d/a.b.c", "/d/a.b.pdf"},
      {"a\\b.c", "a\\b.pdf"},
  };
  for (const Row& r : paths) EXPECT_EQ(ChangeFileExt(r.name, ".pdf"), r.expected) << r.name;
  // CP932: ソ is 0x83 0x5C, 表 0x95 0x5C; a real backslash separates.
  const Row stored[] = {
      {"\x83\x5C.rf4", "\x83\x5C.RF7"},
      {"A.B\x83\x5C", "A.RF7"},  // the trail byte is no separator
      {"A.B\\\x95\x5C", "A.B\\\x95\x5C.RF7"},
      {"SUB.D\\NAME.rf4", "SUB.D\\NAME.RF7"},
  };
  for (const Row& r : stored) EXPECT_EQ(ChangeStoredNameExt(r.name, ".RF7"), r.expected) << r.name;
}

TEST(AddLayer, EmptyNameIsNumbered) {
  Drawing d;
  NewDrawing(d, "t", ModelSettings{});
  AddLayer(d, "Walls");
  EXPECT_EQ(AddLayer(d, ""), 2);
  EXPECT_EQ(LayerNames(d), (std::vector<std::string>{"Layer0", "Walls", "Layer2"}));
  EXPECT_TRUE(d.Modified);
}

TEST(DeleteLayer, MiddleLayerShiftsTheHigherOnesDown) {
  Drawing d = ThreeLayers();
  d.Pages[0].Layers[2].LayerVisible = 0;
  d.CurrentLayer = 1;
  ASSERT_EQ(DeleteLayer(d, 1), 1);
  EXPECT_EQ(d.Elements[1].Deleted, 1);
  EXPECT_EQ(LayersOfElements(d), (std::vector<int>{0, 1, 1}));
  EXPECT_EQ(LayerNames(d), (std::vector<std::string>{"Layer0", "Layer2"}));
  EXPECT_EQ(d.CurrentLayer, 1);
  EXPECT_EQ(d.Pages[0].Layers[1].LayerVisible, 1);
  EXPECT_TRUE(d.Notes.empty());
}

TEST(DeleteLayer, LastLayerMakesThePreviousCurrent) {
  Drawing d = ThreeLayers();
  d.CurrentLayer = 2;
  ASSERT_EQ(DeleteLayer(d, 2), 1);
  EXPECT_EQ(d.CurrentLayer, 1);
  EXPECT_EQ(d.Elements[2].Deleted, 1);
  EXPECT_EQ(LayerCount(d), 2);
}

TEST(DeleteLayer, RefusesBadNumbersAndTheOnlyLayer) {
  Drawing d = ThreeLayers();
  EXPECT_EQ(DeleteLayer(d, 5), 0);
  ASSERT_EQ(d.Notes.size(), 1u);
  EXPECT_EQ(d.Notes[0], (UserNote{NoteKind::StopBox, "5：削除番号が不正です。"}));
  Drawing one;
  NewDrawing(one, "t", ModelSettings{});
  EXPECT_EQ(DeleteLayer(one, 0), 0);
  EXPECT_EQ(LayerCount(one), 1);
}

struct MoveCase {
  const char* name;
  int from, to;
  std::vector<int> layersAfter;          // of elements 0, 1, 2 (first on layer k)
  std::vector<std::string> namesAfter;
};

class MoveLayerTest : public testing::TestWithParam<MoveCase> {};

TEST_P(MoveLayerTest, RenumbersTheElements) {
  const auto& c = GetParam();
  Drawing d = ThreeLayers();
  d.Pages[0].Layers[0].LayerName = "A";
  d.Pages[0].Layers[1].LayerName = "B";
  d.Pages[0].Layers[2].LayerName = "C";
  d.Pages[0].Layers[c.from].LayerVisible = 0;
  ASSERT_TRUE(MoveLayer(d, c.from, c.to));
  EXPECT_EQ(LayersOfElements(d), c.layersAfter);
  EXPECT_EQ(LayerNames(d), c.namesAfter);
  EXPECT_EQ(d.CurrentLayer, c.to);
  EXPECT_EQ(d.Pages[0].Layers[c.to].LayerVisible, 1);
  for (const auto& e : d.Elements) EXPECT_EQ(e.WorkMark, 0);
}

const MoveCase kMoveCases[] = {
    {"first_to_last", 0, 2, {2, 0, 1}, {"B", "C", "A"}},
    {"last_to_first", 2, 0, {1, 2, 0}, {"C", "A", "B"}},
    {"middle_down", 1, 0, {1, 0, 2}, {"B", "A", "C"}},
};
INSTANTIATE_TEST_SUITE_P(Moves, MoveLayerTest, testing::ValuesIn(kMoveCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(MoveLayer, RefusalsNameTheNumber) {
  Drawing d = ThreeLayers();
  EXPECT_FALSE(MoveLayer(d, 0, 0));
  EXPECT_FALSE(MoveLayer(d, 5, 1));
  EXPECT_FALSE(MoveLayer(d, 1, 7));
  EXPECT_EQ(d.Notes, (UserNotes{{NoteKind::StopBox, "0：移動元と移動先の番号が同じです。"},
                                {NoteKind::StopBox, "5：移動元の番号が不正です。"},
                                {NoteKind::StopBox, "7：移動先の番号が不正です。"}}));
  EXPECT_EQ(LayersOfElements(d), (std::vector<int>{0, 1, 2}));
}

// A move renumbers layers outside the history; an undo afterwards would put
// an element back with its old layer number, so the history is emptied.
TEST(MoveLayer, EmptiesTheUndoHistory) {
  Drawing d = ThreeLayers();
  RecordUndo(d, kUndoChanged, 0);
  d.Elements[0].Color = 7;
  CommitUndoGroup(d);
  ASSERT_TRUE(MoveLayer(d, 0, 2));
  EXPECT_EQ(UndoEdit(d), HistoryStep::Beep);
  EXPECT_EQ(d.Elements[0].Layer, 2);
}

TEST(CopyLayer, CopiesLiveElementsWithTheirOwnBlocksListsAndTexts) {
  Drawing d;
  NewDrawing(d, "t", ModelSettings{});
  d.Pages[0].Layers[0].LayerName = "Parts";
  const tgPoint pts[] = {{0, 0}, {1, 1}, {2, 0}};
  const tgP2 segs[] = {{0, 0, 1, 0}};
  const int curve = AddCurveElement(d, 1, 0, 1, pts, false);
  const int hatch = AddHatchElement(d, 1, 0, 1, segs);
  const int note = AddTextElement(d, ModelSettings{}, 12, 0, 0, 0, 3, "M6", "", 0);
  const int gone = AddLineElement(d, 1, 0, 1, 0, 0, 1, 1);
  d.Elements[gone].Deleted = 1;
  d.Elements[note].Trapped = 1;

  EXPECT_FALSE(CopyLayer(d));
  EXPECT_EQ(LayerNames(d), (std::vector<std::string>{"Parts", "Parts1"}));
  EXPECT_EQ(d.CurrentLayer, 1);
  ASSERT_EQ(d.Elements.size(), 7u);  // the deleted line is not copied
  const tgDrawBase& c = d.Elements[4];
  const tgDrawBase& h = d.Elements[5];
  const tgDrawBase& t = d.Elements[6];
  EXPECT_EQ(c.Layer, 1);
  EXPECT_NE(c.Int(kCurveBlockOffset), d.Elements[curve].Int(kCurveBlockOffset));
  EXPECT_EQ(d.CurvePoints[c.Int(kCurveBlockOffset)], d.CurvePoints[d.Elements[curve].Int(kCurveBlockOffset)]);
  EXPECT_NE(h.Int(kHatchListOffset), d.Elements[hatch].Int(kHatchListOffset));
  EXPECT_EQ(d.Hatches[h.Int(kHatchListOffset)], d.Hatches[d.Elements[hatch].Int(kHatchListOffset)]);
  EXPECT_NE(t.Text1, d.Elements[note].Text1);
  EXPECT_EQ(GetElementString(d, t.Text1), "M6");
  EXPECT_EQ(t.Trapped, 0);
}

// "図" in CP932, a two-byte character; 127 of them are 254 bytes.
const std::string kZu = "\x90\x7D";
std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Every road that makes a layer name keeps it within the 255 bytes a
// drawing file keeps, and cuts a longer one between characters.
struct LongNameCase {
  const char* name;
  std::string source;  // the name given or the layer copied
  bool copy;           // CopyLayer of a layer of that name, else AddLayer
  std::string made;
  bool shortened;      // what CopyLayer says
};

const LongNameCase kLongNames[] = {
    // 256 bytes: the last character goes whole, not its second byte
    {"add_128_two_byte", Repeat(kZu, 128), false, Repeat(kZu, 127), false},
    {"add_255_one_byte", std::string(255, 'a'), false, std::string(255, 'a'), false},
    // with "1" 255 bytes: fits
    {"copy_of_254_bytes", Repeat(kZu, 127), true, Repeat(kZu, 127) + "1", false},
    // with "1" 256 bytes: the "1" does not fit
    {"copy_of_255_bytes", std::string(255, 'a'), true, std::string(255, 'a'), true},
    {"copy_of_a_and_127_two_byte", "a" + Repeat(kZu, 127), true, "a" + Repeat(kZu, 127), true},
};

class LongLayerNames : public testing::TestWithParam<LongNameCase> {};

TEST_P(LongLayerNames, AreKeptWithinTheFileField) {
  const LongNameCase& c = GetParam();
  Drawing d;
  NewDrawing(d, "t", ModelSettings{});
  if (c.copy) {
    d.Pages[0].Layers[0].LayerName = c.source;
    EXPECT_EQ(CopyLayer(d), c.shortened);
  } else {
    AddLayer(d, c.source);
  }
  EXPECT_EQ(d.Pages[0].Layers.back().LayerName, c.made);
}

INSTANTIATE_TEST_SUITE_P(Names, LongLayerNames, testing::ValuesIn(kLongNames),
                         [](const auto& i) { return std::string(i.param.name); });

// An import's layer names are cut like the file would cut them, so that two
// names alike in their first 254 bytes are one layer, as they would be once
// saved and read again; the import is told.
TEST(SelectImportLayer, CutsLongNamesAndSaysSo) {
  Drawing d;
  NewDrawing(d, "t", ModelSettings{});
  d.Pages[0].Layers.clear();
  std::unordered_map<std::string, int> index;
  bool shortened = false;
  ASSERT_TRUE(SelectImportLayer(d, &index, "short", &shortened));
  EXPECT_FALSE(shortened);
  ASSERT_TRUE(SelectImportLayer(d, &index, Repeat(kZu, 130), &shortened));
  EXPECT_TRUE(shortened);
  ASSERT_TRUE(SelectImportLayer(d, &index, Repeat(kZu, 128) + "x", &shortened));
  EXPECT_EQ(d.CurrentLayer, 1);
  EXPECT_EQ(LayerNames(d), (std::vector<std::string>{"short", Repeat(kZu, 127)}));
}

TEST(CheckPageLayerRange, DeletesElementsOnMissingPagesOrLayers) {
  Drawing d;
  NewDrawing(d, "t", ModelSettings{});
  const int onPage5 = AddPointElement(d, 1, 0, 0);
  d.Elements[onPage5].Page = 5;
  EXPECT_EQ(CheckPageLayerRange(d), 1);
  EXPECT_EQ(d.Elements[onPage5].Deleted, 1);
  EXPECT_EQ(d.Notes.back(), (UserNote{NoteKind::ExclamationBox, "ページオーバー要素を発見しましたが削除しました。"}));

  AddLayer(d, "");
  const int onLayer9 = AddPointElement(d, 1, 0, 0);
  d.Elements[onLayer9].Layer = 9;
  d.Notes.clear();
  EXPECT_EQ(CheckPageLayerRange(d), 1);
  EXPECT_EQ(d.Notes.back(), (UserNote{NoteKind::ExclamationBox, "レイヤオーバー要素を発見しましたが削除しました。"}));
  d.Notes.clear();
  EXPECT_EQ(CheckPageLayerRange(d), 0);  // already deleted ones are not examined
  EXPECT_TRUE(d.Notes.empty());
}

}  // namespace
}  // namespace jv
