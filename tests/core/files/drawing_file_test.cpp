// Native drawing files: fixtures are assembled by hand from the record
// layout (magic, 1248-byte header block, 24-byte heads, payloads).
#include "core/files/drawing_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/files/element_record.h"
#include "core/model/element_constructors.h"
#include "core/model/element_store.h"
#include "core/model/pages_layers.h"
#include "hand_bytes.h"
#include "temp_folder.h"
#include "unprivileged.h"

namespace jv {
namespace {

using test::Bytes;
using test::Head24;

// The literal is the double nearest to 2π, so the whole-circle repair case can compare with
// EXPECT_EQ rather than within a tolerance.
constexpr double kTwoPiValue = 6.283185307179586;

// Nine characters and a zero make 10 bytes. The version digit is therefore byte 8, which the
// wrong-magic test overwrites.
Bytes Magic() { return Bytes().raw("JORVAK V1").zero(1); }
// A 16-bit 7 and 1246 zeros fill the 1248-byte block. The writer puts the same 7 there whatever
// was read, so this block also serves as the expected output.
Bytes Header() { return Bytes().le16(7).zero(1246); }

// Magic, header, one page "Page0" with one layer "Layer0", the end records,
// then the given element records.
Bytes OnePageFile(const Bytes& elements) {
  // The first 9999 ends the layers of the page and the second ends the list of pages; the elements
  // follow with neither a count nor an end record, up to the last byte. Everything before them
  // takes 10 + 1248 + 24 + 552 + 24 + 264 + 24 + 24 = 2170 bytes.
  Bytes f = Magic();
  f.add(Header())
      .add(Head24(1000))
      .add(test::PagePayload("Page0"))
      .add(Head24(1001))
      .add(test::LayerPayload("Layer0"))
      .add(Head24(9999))
      .add(Head24(9999))
      .add(elements);
  return f;
}

// A line without texts is 24 + 32 = 56 bytes. SecondTextLengthFFFF and the cuts in the damage
// table count back from the end of the file by this size.
Bytes LineRecord(double x1, double y1, double x2, double y2, int colour = 1, int page = 0, int layer = 0) {
  Bytes r = Head24(1, page, layer, 0, 1, 0, 0, 0, colour);
  r.reals({x1, y1, x2, y2});
  return r;
}

// Damaged files also pass through here: ok stays true for them and the damage shows only in
// issues, Modified and DamagedSource. A file refused outright must call ParseDrawingFile itself.
// The check is an EXPECT because a gtest ASSERT cannot be used in a function that returns a value.
Drawing Open(const Bytes& file, const ModelSettings& s = {}, FileResult* out = nullptr) {
  Drawing d;
  FileResult r = ParseDrawingFile(file.b, HeadFormat::Native, "in.jv1", s, d);
  EXPECT_TRUE(r.ok);
  if (out) *out = r;
  return d;
}

// The writer is held against bytes put together by hand before anything is read back, since a
// round trip alone would not notice a reader and a writer that share the same mistake.
TEST(NativeWriter, OneLineDrawingWritesTheExactBytes) {
  Drawing d;
  ModelSettings s;  // new pages: A4 (4), portrait (1)
  NewDrawing(d, "plan", s);
  AddLineElement(d, 1, 2, 1, 1, 2, 3, 4);
  // Set by hand so that the false expected after the save can only have come from SaveDrawingFile.
  d.Modified = true;

  Bytes want = Magic();
  want.add(Header())
      .add(Head24(1000))
      .add(test::PagePayload("Page0", "", 4, 1))
      .add(Head24(1001))
      .add(test::LayerPayload("Layer0"))
      .add(Head24(9999))
      .add(Head24(9999))
      .add(Head24(1, 0, 0, 2, 1, 0, 0, 0, 1))
      .reals({1, 2, 3, 4});
  // Checks the hand-made bytes themselves: 2170 up to the closing end record plus 56 for the line,
  // 2226 in all. A helper of the wrong size is then reported here and not as a long byte mismatch.
  ASSERT_EQ(want.size(), 10u + 1248 + 24 + 552 + 24 + 264 + 24 + 24 + 24 + 32);
  EXPECT_EQ(DrawingFileBytes(d, HeadFormat::Native), want.b);

  test::TempFolder dir;
  const FileResult saved = SaveDrawingFile(d, dir / "plan.jv1");
  EXPECT_TRUE(saved.ok);
  EXPECT_TRUE(saved.notes.empty());
  EXPECT_FALSE(d.Modified);
  EXPECT_EQ(test::FileBytes(dir / "plan.jv1"), want.b);

  Drawing back;
  ASSERT_TRUE(LoadDrawingFile(back, dir / "plan.jv1", s).ok);
  ASSERT_EQ(back.Elements.size(), 1u);
  EXPECT_EQ(back.Elements[0], d.Elements[0]);
  EXPECT_EQ(back.Pages, d.Pages);
  EXPECT_EQ(back.FileName, (dir / "plan.jv1").string());
}

// Only the tail of the file is compared: 24 bytes of head, 3 of text, its zero and five reals, 68
// in all. The length in the head is 3, so the zero is not counted, and the empty second text adds
// no byte, not even a zero.
TEST(NativeWriter, TextIsWrittenWithItsLengthAndAZero) {
  Drawing d;
  NewDrawing(d, "t", ModelSettings{});
  AddTextElement(d, ModelSettings{}, 12, 5, 6, 0, 2.5, "abc", "", 0);
  const auto bytes = DrawingFileBytes(d, HeadFormat::Native);
  Bytes tail = Head24(32, 0, 0, 0, 0, 3, 0, 0, 12);
  tail.raw("abc").zero(1).reals({5, 6, 0, 2.5, 0});
  // Without this guard a file shorter than the tail would put the start of the range below before
  // the first byte.
  ASSERT_GE(bytes.size(), tail.size());
  EXPECT_EQ(std::vector<uint8_t>(bytes.end() - tail.size(), bytes.end()), tail.b);
}

// The file holds no trace of the element flagged as deleted. Colours 1, 2 and 3 tell the lines
// apart, so finding 1 and 3 at indices 0 and 1 shows which one went.
TEST(NativeWriter, DeletedElementsAreLeftOutAndTheRestRenumbered) {
  Drawing d;
  NewDrawing(d, "t", ModelSettings{});
  AddLineElement(d, 1, 0, 1, 0, 0, 1, 0);
  AddLineElement(d, 2, 0, 1, 0, 0, 2, 0);
  AddLineElement(d, 3, 0, 1, 0, 0, 3, 0);
  d.Elements[1].Deleted = 1;
  Drawing back = Open(Bytes{DrawingFileBytes(d, HeadFormat::Native)});
  ASSERT_EQ(back.Elements.size(), 2u);
  EXPECT_EQ(back.Elements[0].Color, 1);
  EXPECT_EQ(back.Elements[1].Color, 3);
}

// Hatch segments, curve points and strings lie in stores beside the elements, which hold only
// indices into them. The values are looked up through the index each element has after reading,
// because that index need not be the one it had when written.
TEST(NativeWriter, CurvesHatchesAndTextsSurviveWriteAndRead) {
  Drawing d;
  ModelSettings s;
  s.FontBoxName = "Mincho";
  NewDrawing(d, "t", s);
  AddLayer(d, "second");
  // Must come after AddLayer, which makes layer 1, and before the elements are added, since they
  // take the current layer; the curve is checked for it below.
  d.CurrentLayer = 1;
  const tgPoint pts[] = {{0, 0}, {1, 2}, {3, 1}};
  const tgP2 segs[] = {{0, 0, 1, 0}, {0, 1, 1, 1}};
  AddHatchElement(d, 4, 1, 2, segs);  // a list index 0 the curve's block index will differ from
  AddCurveElement(d, 5, 0, 1, pts, true);
  AddTextElement(d, s, 12, 1, 1, 0.5, 3.5, "\x93\xfa\x96\x7b", "Mincho", 1);  // "日本"
  AddLinearDimensionElement(d, 3, 1, 0, 5, 0, 0, 10, 0, 1.5707963267948966, 0, 9, 9, 0, 1, 0, {"10", "-0.1", "+0.2"});
  d.Pages[0].FrameFile = "title.jvw";
  d.Pages[0].OriginX = 12.5;
  d.Pages[0].PageScale = 0.5;

  Drawing back = Open(Bytes{DrawingFileBytes(d, HeadFormat::Native)}, s);
  ASSERT_EQ(back.Elements.size(), 4u);
  EXPECT_EQ(back.Pages, d.Pages);
  const tgDrawBase& h = back.Elements[0];
  EXPECT_EQ(back.Hatches.at(h.Int(kHatchListOffset)), (tgP2Array{segs[0], segs[1]}));
  const tgDrawBase& c = back.Elements[1];
  EXPECT_EQ(c.Layer, 1);
  EXPECT_EQ(c.Int(kCurveCountOffset), 3);
  EXPECT_EQ(c.Byte(kCurveClosedOffset), 1);
  // The middle point is compared because its two coordinates differ, which would show an exchange
  // of x and y.
  EXPECT_EQ(back.CurvePoints.at(c.Int(kCurveBlockOffset)).P[1], (tgPoint{1, 2}));
  EXPECT_EQ(GetElementString(back, back.Elements[2].Text1), "\x93\xfa\x96\x7b");
  EXPECT_EQ(GetElementString(back, back.Elements[2].Text2), "Mincho");
  EXPECT_EQ(back.Elements[3].Geometry, d.Elements[3].Geometry);
  EXPECT_EQ(GetElementString(back, back.Elements[3].Text3), "+0.2");
}

// The block is kept with the drawing from reading to writing, apart from its first word: 3 goes in
// and 7 comes out.
TEST(NativeWriter, HeaderBlockIsCarriedWithItsFirstWordSeven) {
  Bytes file = Magic();
  // 2 bytes of number, 7 of text and 1239 zeros make the 1248 bytes; a wrong sum would shift each
  // record after it.
  file.le16(3).raw("carried").zero(1248 - 9);
  file.add(Head24(1000)).add(test::PagePayload("P")).add(Head24(1001)).add(test::LayerPayload("L"));
  file.add(Head24(9999)).add(Head24(9999));
  Drawing d = Open(file);
  const auto out = DrawingFileBytes(d, HeadFormat::Native);
  ASSERT_GE(out.size(), 10u + 1248);
  // Byte 10 is the first after the magic. The low byte comes first, so 7 is stored as 7, 0, and
  // the carried text begins at byte 12.
  EXPECT_EQ(out[10], 7);
  EXPECT_EQ(out[11], 0);
  EXPECT_EQ(std::string(out.begin() + 12, out.begin() + 19), "carried");
}

// Repairs and conversions applied to one element record on reading.
struct RepairCase {
  const char* name;
  // The only element of a one-page file, so the check gets Elements[0].
  Bytes record;
  bool white, black;
  // The colour a converted element takes. It matters only where white is set and the colour is 7,
  // or black is set and the colour is 0.
  int autoPenLine;
  std::function<void(const tgDrawBase&)> check;
};

class NativeReaderRepairTest : public testing::TestWithParam<RepairCase> {};

// Each row sets all three conversion settings, so that it does not lean on their defaults. The
// count is asserted first because the check reads element 0.
TEST_P(NativeReaderRepairTest, Applies) {
  const auto& c = GetParam();
  ModelSettings s;
  s.WhiteConvertCheck = c.white;
  s.BlackConvertCheck = c.black;
  s.AutoPenLine = c.autoPenLine;
  Drawing d = Open(OnePageFile(c.record), s);
  ASSERT_EQ(d.Elements.size(), 1u);
  c.check(d.Elements[0]);
}

// The two angles are the fourth and fifth reals, which the checks read as R(3) and R(4).
Bytes ArcRecord(double a1, double a2) { return Head24(3, 0, 0, 0, 1, 0, 0, 0, 1).reals({0, 0, 5, a1, a2}); }
// The size is the fourth real, R(3) after reading. The text "A" stands between head and reals, so
// the reader must step over it to find the size.
Bytes NoteRecord(double size) {
  return Head24(32, 0, 0, 0, 0, 1, 0, 0, 12).raw("A").zero(1).reals({0, 0, 0, size, 0});
}

// Sizes are cut at the fourth decimal: 3.14159 gives 3.1415 where rounding would give 3.1416, and
// -2.71828 gives -2.7182, not -2.7183. For 214748.5 the count of steps is 2147485000, just above
// the 32-bit limit of 2147483647, so a cut by way of a 32-bit integer would spoil it. The colour
// rows set one check at a time, or both with a colour that neither concerns.
const RepairCase kRepairCases[] = {
    // Angles a turn or more apart run from where each lies in the turn, as
    // every reader of arcs takes them; once they made a whole circle.
    {"arc_past_full_turn_runs_from_where_its_ends_lie", ArcRecord(0, 7.0), false, false, 0,
     [](const tgDrawBase& e) {
       // 7.0 lies 0.717 into the second turn, so the arc runs from 0 to about 0.717.
       EXPECT_EQ(e.R(3), 0.0);
       EXPECT_NEAR(e.R(4), 7.0 - kTwoPiValue, 1e-12);
     }},
    {"arc_full_turn_backwards_runs_round", ArcRecord(5.3, -1.0), false, false, 0,
     [](const tgDrawBase& e) {
       // The ends are 6.3 apart, just over a turn of 6.283. In the turn -1.0 lies at 5.283, a
       // little before the start at 5.3, so the start goes back one turn to -0.983 and the arc
       // runs on for 6.266, nearly all the way round.
       EXPECT_NEAR(e.R(3), 5.3 - kTwoPiValue, 1e-12);
       EXPECT_NEAR(e.R(4), kTwoPiValue - 1.0, 1e-12);
     }},
    {"arc_whole_turns_apart_becomes_circle", ArcRecord(0.5, 0.5 + 2 * kTwoPiValue), false, false, 0,
     [](const tgDrawBase& e) {
       // Two whole turns apart, both ends lie at the same place, 0.5. The circle is stored as 0 to
       // one turn and the 0.5 is not kept.
       EXPECT_EQ(e.R(3), 0.0);
       EXPECT_EQ(e.R(4), kTwoPiValue);
     }},
    {"arc_below_full_turn_kept", ArcRecord(-1.0, 5.2), false, false, 0,
     [](const tgDrawBase& e) {
       // The ends are 6.2 apart, under a turn of 6.283, so both angles stay exactly as stored, the
       // negative one included.
       EXPECT_EQ(e.R(3), -1.0);
       EXPECT_EQ(e.R(4), 5.2);
     }},
    // cut toward zero, not rounded
    {"note_size_cut_to_four_decimals", NoteRecord(3.14159), false, false, 0,
     [](const tgDrawBase& e) { EXPECT_EQ(e.R(3), 3.1415); }},
    {"negative_note_size_cut_toward_zero", NoteRecord(-2.71828), false, false, 0,
     [](const tgDrawBase& e) { EXPECT_EQ(e.R(3), -2.7182); }},
    // the size is a real in the file: 10000 steps past 2^31 are no limit
    {"note_size_past_32_bit_steps_kept", NoteRecord(214748.5), false, false, 0,
     [](const tgDrawBase& e) { EXPECT_EQ(e.R(3), 214748.5); }},
    {"huge_note_size_cut_to_four_decimals", NoteRecord(123456789.12345), false, false, 0,
     [](const tgDrawBase& e) { EXPECT_EQ(e.R(3), 123456789.1234); }},
    {"negative_huge_note_size_kept", NoteRecord(-5e8), false, false, 0,
     [](const tgDrawBase& e) { EXPECT_EQ(e.R(3), -5e8); }},
    // no fourth decimal left to cut, and no step count to overflow
    {"note_size_1e300_kept", NoteRecord(1e300), false, false, 0,
     [](const tgDrawBase& e) { EXPECT_EQ(e.R(3), 1e300); }},
    {"white_becomes_line_colour", LineRecord(0, 0, 1, 0, 7), true, false, 0,
     [](const tgDrawBase& e) { EXPECT_EQ(e.Color, 0); }},
    {"white_kept_without_the_check", LineRecord(0, 0, 1, 0, 7), false, true, 2,
     [](const tgDrawBase& e) { EXPECT_EQ(e.Color, 7); }},
    {"black_becomes_line_colour", LineRecord(0, 0, 1, 0, 0), false, true, 2,
     [](const tgDrawBase& e) { EXPECT_EQ(e.Color, 2); }},
    {"other_colours_untouched", LineRecord(0, 0, 1, 0, 5), true, true, 2,
     [](const tgDrawBase& e) { EXPECT_EQ(e.Color, 5); }},
};
INSTANTIATE_TEST_SUITE_P(Records, NativeReaderRepairTest, testing::ValuesIn(kRepairCases),
                         [](const auto& i) { return std::string(i.param.name); });

// The first page has two layers and values unlike each other, so a field read from the wrong place
// shows up.
TEST(NativeReader, PagesLayersAndShownFlags) {
  Bytes f = Magic();
  f.add(Header());
  f.add(Head24(1000)).add(test::PagePayload("Front", "a.jvw", 3, 1, 10, 20, 0.5, 2));
  f.add(Head24(1001)).add(test::LayerPayload("Walls")).add(Head24(1001)).add(test::LayerPayload("Doors"));
  // One end record closes "Front" only. As another page record follows it, the list goes on; after
  // "Back" the second of two end records closes it.
  f.add(Head24(9999));
  f.add(Head24(1000)).add(test::PagePayload("Back")).add(Head24(1001)).add(test::LayerPayload("L"));
  f.add(Head24(9999)).add(Head24(9999));
  // The line lies on page 1, which is not shown after reading; it must be kept all the same.
  f.add(LineRecord(0, 0, 1, 1, 1, 1, 0));
  Drawing d = Open(f);
  ASSERT_EQ(d.Pages.size(), 2u);
  const tgPage& p = d.Pages[0];
  EXPECT_EQ(p.PageName, "Front");
  EXPECT_EQ(p.FrameFile, "a.jvw");
  EXPECT_EQ(p.PaperCode, 3);
  EXPECT_EQ(p.Orientation, 1);
  EXPECT_EQ(p.OriginX, 10);
  EXPECT_EQ(p.OriginY, 20);
  EXPECT_EQ(p.PageScale, 0.5);
  EXPECT_EQ(p.SizeFactor, 2);
  EXPECT_EQ(p.Layers, (std::vector<tgLayer>{{"Walls", 1}, {"Doors", 1}}));
  EXPECT_EQ(p.Shown, 1);
  EXPECT_EQ(d.Pages[1].Shown, 0);  // only page 0 is shown after reading
  ASSERT_EQ(d.Elements.size(), 1u);
  EXPECT_EQ(d.Elements[0].Page, 1);
  EXPECT_FALSE(d.Modified);
  EXPECT_EQ(d.CurrentPage, 0);
  EXPECT_EQ(d.CurrentLayer, 0);
}

// The file has page 0 only and the line asks for page 5. The element stays in its place with
// Deleted set, so index 0 still reaches it, and the user gets one note.
TEST(NativeReader, ElementsOnMissingPagesOrLayersAreRepaired) {
  FileResult r;
  Drawing d = Open(OnePageFile(LineRecord(0, 0, 1, 0, 1, 5, 0)), {}, &r);
  EXPECT_EQ(d.Elements[0].Deleted, 1);
  ASSERT_EQ(r.notes.size(), 1u);
  EXPECT_EQ(r.notes[0].text, "ページオーバー要素を発見しましたが削除しました。");
}

// The magic must be checked before anything in the target drawing is touched: d already holds a
// line, a name and unsaved changes, and all three must outlast the refusal.
TEST(NativeReader, WrongMagicLeavesTheOpenDrawingAlone) {
  Drawing d;
  NewDrawing(d, "mine", ModelSettings{});
  AddLineElement(d, 1, 0, 1, 0, 0, 5, 5);
  d.Modified = true;
  const Drawing before = d;
  Bytes f = OnePageFile(LineRecord(0, 0, 1, 0));
  // Byte 8 is the version digit; the rest of the file is sound, so nothing else can cause the
  // refusal.
  f.b[8] = '2';  // "JORVAK V2"
  const FileResult r = ParseDrawingFile(f.b, HeadFormat::Native, "x.jv1", ModelSettings{}, d);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.notes, (UserNotes{{NoteKind::Beep, ""}, {NoteKind::ErrorBox, "バージョンが違います。"}}));
  EXPECT_EQ(d.Elements, before.Elements);
  EXPECT_EQ(d.FileName, before.FileName);
  EXPECT_TRUE(d.Modified);
}

// A file that cannot be opened gives the error box alone, without the beep that goes before the
// box for a wrong version.
TEST(NativeReader, MissingFileCannotBeOpened) {
  test::TempFolder dir;
  Drawing d;
  const FileResult r = LoadDrawingFile(d, dir / "absent.jv1", ModelSettings{});
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.notes, (UserNotes{{NoteKind::ErrorBox, "ファイルが開けませんでした！"}}));
}

// Damaged files: reading stops at the damage, keeps what came before it,
// never runs past the bytes, and marks a drawing that lacks part of its
// file as changed from it, so that no save replaces the file unasked.
struct DamageCase {
  const char* name;
  Bytes file;
  std::size_t elements;  // elements read
  // Files that merely end too soon give no note; their damage is told through issues. A stop box
  // comes only for a record type the reader does not know.
  UserNotes notes;
  // False for the rows where a page or layer is absent but no bytes are: the reader fills the gap,
  // and the drawing counts as unchanged.
  bool damaged = true;
};

class NativeReaderDamageTest : public testing::TestWithParam<DamageCase> {};

TEST_P(NativeReaderDamageTest, StopsCleanly) {
  const auto& c = GetParam();
  FileResult r;
  Drawing d = Open(c.file, {}, &r);
  EXPECT_EQ(d.Elements.size(), c.elements);
  EXPECT_EQ(r.notes, c.notes);
  // Even a file of nothing but the magic must give a page with a layer. The assertion keeps the
  // next line from indexing an empty list.
  ASSERT_FALSE(d.Pages.empty());
  EXPECT_FALSE(d.Pages[0].Layers.empty());
  // The three signs go together: with an issue the drawing is modified and remembers the damaged
  // file by name, and without one it is neither.
  EXPECT_EQ(!r.issues.empty(), c.damaged);
  EXPECT_EQ(d.Modified, c.damaged);
  EXPECT_EQ(d.DamagedSource, c.damaged ? "in.jv1" : "");
}

// Takes a copy, so the caller's bytes stay whole. The number dropped must not exceed the size, or
// the unsigned subtraction wraps round to a huge length.
Bytes Cut(Bytes b, std::size_t drop) {
  b.b.resize(b.b.size() - drop);
  return b;
}

// The count written and the points stored are given apart, so that a record can claim more than it
// holds. It takes 36 bytes plus 16 for each stored point, and point k is (k, 0), which lets a test
// tell which points were kept.
Bytes CurveRecord(int count, int stored) {
  Bytes r = Head24(6, 0, 0, 0, 1, 0, 0, 0, 1);
  r.le32(0).le32(count).u8(0).zero(3);
  for (int k = 0; k < stored; ++k) r.reals({double(k), 0});
  return r;
}

// 24 bytes of head, the text, its zero and 40 bytes of reals: 71 for "abcdef". Dropping 44 of them
// leaves the head and "abc".
Bytes NoteWithText(const std::string& text) {
  return Bytes(Head24(32, 0, 0, 0, 0, static_cast<int>(text.size()))).raw(text).zero(1).reals({0, 0, 3.5, 0, 0});
}

Bytes TwoLines() { return Bytes(LineRecord(0, 0, 1, 0)).add(LineRecord(0, 0, 2, 0)); }

// The text length of the second of two lines set to 0xFFFF.
Bytes SecondTextLengthFFFF() {
  // The second line is the last 56 bytes, and the length of its first text is at bytes 12 and 13
  // of the head. 0xFFFF is 65535, or -1 if taken as signed, and the 32 bytes left after the head
  // can satisfy neither.
  Bytes f = OnePageFile(TwoLines());
  const std::size_t second = f.size() - 56;
  f.b[second + 12] = 0xFF;
  f.b[second + 13] = 0xFF;
  return f;
}

// Stands before the table on purpose: objects in one source file are initialised in the order they
// are defined, and the rows copy this one.
const UserNotes kNoNotes;

// Cutting 5 bytes spoils the last real of the second line; cutting 50 leaves 6 bytes of its head.
// Cutting 20 from a three-point curve leaves one point and 12 bytes, and the whole curve is
// dropped, not shortened. After the unknown type 99 even the sound line behind it is not read. The
// curve of 101 points counts as damage although both elements arrive, because one point is left
// out.
const DamageCase kDamageCases[] = {
    {"cut_inside_the_last_record", Cut(OnePageFile(TwoLines()), 5), 1, kNoNotes},
    {"cut_inside_a_head", Cut(OnePageFile(TwoLines()), 50), 1, kNoNotes},
    {"cut_inside_a_text", Cut(OnePageFile(Bytes(LineRecord(0, 0, 1, 0)).add(NoteWithText("abcdef"))), 40 + 4), 1,
     kNoNotes},
    {"cut_inside_curve_points", Cut(OnePageFile(Bytes(LineRecord(0, 0, 1, 0)).add(CurveRecord(3, 3))), 20), 1,
     kNoNotes},
    {"text_length_ffff", SecondTextLengthFFFF(), 1, kNoNotes},
    {"unknown_type_stops_with_one_box",
     OnePageFile(Bytes(LineRecord(0, 0, 1, 0)).add(Head24(99).reals({1, 2})).add(LineRecord(0, 0, 3, 0))), 1,
     {{NoteKind::StopBox, "JV1 Read Erroe..."}}},
    {"type_20_is_no_element", OnePageFile(Bytes(Head24(20)).add(LineRecord(0, 0, 3, 0))), 0,
     {{NoteKind::StopBox, "JV1 Read Erroe..."}}},
    // 101 points are read past in full, so the following line is read right
    {"curve_of_101_points", OnePageFile(Bytes(CurveRecord(101, 101)).add(LineRecord(0, 0, 3, 0))), 2, kNoNotes},
    {"curve_count_beyond_the_file", OnePageFile(Bytes(LineRecord(0, 0, 1, 0)).add(CurveRecord(0x7FFFFFFF, 2))), 1,
     kNoNotes},
    {"negative_curve_count", OnePageFile(CurveRecord(-5, 0)), 0, kNoNotes},
    {"hatch_count_beyond_the_file",
     OnePageFile(Bytes(Head24(7)).le32(0).le32(100000000).reals({0, 0, 1, 1})), 0, kNoNotes},
    {"negative_text_length", OnePageFile(Bytes(Head24(32, 0, 0, 0, 0, -3)).raw("abc").zero(1)), 0, kNoNotes},
    {"text_longer_than_the_file", OnePageFile(Bytes(Head24(32, 0, 0, 0, 0, 0x7FFF)).raw("abc").zero(1)), 0,
     kNoNotes},
    {"only_the_magic", Magic(), 0, kNoNotes},
    {"header_cut_short", Bytes(Magic()).zero(100), 0, kNoNotes},
    {"page_payload_cut_short", Bytes(Magic()).add(Header()).add(Head24(1000)).zero(100), 0, kNoNotes},
    {"cut_after_a_layer",
     Bytes(Magic()).add(Header()).add(Head24(1000)).add(test::PagePayload("P")).add(Head24(1001)).add(
         test::LayerPayload("L")),
     0, kNoNotes},
    {"cut_before_the_closing_end_record", Cut(OnePageFile(Bytes()), 24), 0, kNoNotes},
    // a file without any page record still gets its page "Page0"
    {"no_page_record", Bytes(Magic()).add(Header()).add(Head24(9999)).add(LineRecord(0, 0, 1, 0)), 1, kNoNotes,
     false},
    {"page_without_layers",
     Bytes(Magic()).add(Header()).add(Head24(1000)).add(test::PagePayload("P")).add(Head24(9999)).add(Head24(9999)),
     0, kNoNotes, false},
};
INSTANTIATE_TEST_SUITE_P(Files, NativeReaderDamageTest, testing::ValuesIn(kDamageCases),
                         [](const auto& i) { return std::string(i.param.name); });

// Every element type as the format lays it out: a whole file is no damage.
TEST(NativeReader, AnIntactFileOfEveryElementTypeIsNoDamage) {
  Bytes elements;
  // Types 6 and 7 have a length that depends on their count and are added by themselves below; 20
  // is not here because the reader stops at it. That makes 21 types and 23 elements.
  const int types[] = {0, 1, 2, 3, 4, 5, 16, 17, 18, 19, 21, 22, 23, 24, 32, 33, 34, 35, 36, 37, 38};
  // Each one carries a three-letter text, so the reader must step over the text and its zero
  // before a payload of any type.
  for (int type : types) elements.add(Head24(type, 0, 0, 0, 0, 3)).raw("abc").zero(1).zero(PayloadBytes(type));
  elements.add(CurveRecord(3, 3));
  // A count of 2 needs eight reals, four for each segment.
  elements.add(Head24(7)).le32(0).le32(2).reals({0, 0, 1, 1, 2, 2, 3, 3});
  FileResult r;
  Drawing d = Open(OnePageFile(elements), {}, &r);
  EXPECT_EQ(d.Elements.size(), std::size(types) + 2);
  EXPECT_TRUE(r.issues.empty());
  EXPECT_TRUE(r.notes.empty());
  EXPECT_FALSE(d.Modified);
  EXPECT_TRUE(d.DamagedSource.empty());
}

// Saving over the damaged file ends its claim; a save elsewhere keeps it.
TEST(NativeWriter, SavingOverTheDamagedFileClearsItsName) {
  test::TempFolder dir;
  // One missing byte is enough: the second line can no longer be read whole, and the drawing is
  // marked with this path.
  test::WriteBytes(dir / "a.jv1", Cut(OnePageFile(TwoLines()), 1).b);
  Drawing d;
  ASSERT_TRUE(LoadDrawingFile(d, dir / "a.jv1", {}).ok);
  EXPECT_EQ(d.DamagedSource, (dir / "a.jv1").string());
  // The save elsewhere has to come first, since the name is gone once the damaged file itself has
  // been replaced.
  ASSERT_TRUE(SaveDrawingFile(d, dir / "b.jv1").ok);
  EXPECT_EQ(d.DamagedSource, (dir / "a.jv1").string());
  ASSERT_TRUE(SaveDrawingFile(d, dir / "a.jv1").ok);
  EXPECT_TRUE(d.DamagedSource.empty());
}

TEST(NativeReader, CurveOfMoreThanOneHundredPointsKeepsOneHundred) {
  Drawing d = Open(OnePageFile(CurveRecord(101, 101)));
  ASSERT_EQ(d.Elements.size(), 1u);
  // The count in the element is lowered along with the points; left at 101 it would send later
  // code past the end of the block.
  EXPECT_EQ(d.Elements[0].Int(kCurveCountOffset), 100);
  EXPECT_EQ(d.CurvePoints.at(d.Elements[0].Int(kCurveBlockOffset)).P[99], (tgPoint{99, 0}));
}

TEST(NativeReader, NoPageRecordGivesPage0) {
  Drawing d = Open(Bytes(Magic()).add(Header()).add(Head24(9999)).add(LineRecord(0, 0, 1, 0)));
  ASSERT_EQ(d.Pages.size(), 1u);
  EXPECT_EQ(d.Pages[0].PageName, "Page0");
  // The line asks for page 0 of a file without pages. That it is not flagged shows that the
  // made-up page already counts when elements are checked for missing pages.
  EXPECT_EQ(d.Elements[0].Deleted, 0);
}

// The stores grow with what the file holds: 300 000 curves without points
// take room by their records, not a 100-point block each.
TEST(NativeReader, CurvesWithoutPointsTakeLittleMoreThanTheirFile) {
  // Each curve is 24 + 12 = 36 bytes, about 10.8 MB in all. A full block of 100 points takes 1600
  // bytes, so one for each curve would come to 480 MB.
  Bytes elements;
  const Bytes curve = CurveRecord(0, 0);
  elements.b.reserve(300000 * curve.size());
  for (int k = 0; k < 300000; ++k) elements.add(curve);
  const Bytes file = OnePageFile(elements);
  FileResult r;
  Drawing d = Open(file, {}, &r);
  ASSERT_EQ(d.Elements.size(), 300000u);
  EXPECT_TRUE(r.issues.empty());
  // Capacity is counted rather than size, because room reserved and left unused is also held.
  std::size_t held = d.Elements.capacity() * sizeof(tgDrawBase) + d.CurvePoints.capacity() * sizeof(tgP100) +
                     d.Hatches.capacity() * sizeof(tgP2Array) + d.Strings.capacity() * sizeof(std::string);
  for (const tgP100& block : d.CurvePoints) held += block.P.size() * sizeof(tgPoint);
  // Four times the file is about 43 MB: room for element records larger than their 36 bytes in the
  // file, but far below full blocks.
  EXPECT_LT(held, 4 * file.size());
}

// Counts that ask for more than the file holds are damage found before any
// room is taken for them.
TEST(NativeReader, CountsPastTheFileTakeNoRoom) {
  // The count claims 2147483647 points of 16 bytes, some 34 GB, where 32 bytes follow. The store
  // must stay empty, without even a block for the failed record.
  Drawing curve = Open(OnePageFile(CurveRecord(0x7FFFFFFF, 2)));
  EXPECT_TRUE(curve.CurvePoints.empty());
  EXPECT_TRUE(curve.Modified);
  Drawing hatch = Open(OnePageFile(Bytes(Head24(7)).le32(0).le32(0x7FFFFFFF).reals({0, 0, 1, 1})));
  EXPECT_TRUE(hatch.Hatches.empty());
  EXPECT_TRUE(hatch.Modified);
}

// Layer numbers are 16-bit: a page keeps its first 32 768 layers, and the
// rest left out makes the drawing one that lacks part of its file.
TEST(NativeReader, LayersPastWhatAPageCanHoldAreLeftOutAndReported) {
  Bytes f = Magic();
  f.add(Header()).add(Head24(1000)).add(test::PagePayload("P"));
  // Two layers more than a page keeps, each named by its number, so the name of the last one kept
  // shows that it is the end of the list that was dropped.
  for (int k = 0; k < kMaxLayersPerPage + 2; ++k) f.add(Head24(1001)).add(test::LayerPayload("L" + std::to_string(k)));
  // The line after the excess layers must still be read, and layer 5 is among those kept, so its
  // number stays.
  f.add(Head24(9999)).add(Head24(9999)).add(LineRecord(0, 0, 1, 0, 1, 0, 5));
  FileResult r;
  Drawing d = Open(f, {}, &r);
  ASSERT_EQ(d.Pages[0].Layers.size(), std::size_t(kMaxLayersPerPage));
  EXPECT_EQ(d.Pages[0].Layers.back().LayerName, "L" + std::to_string(kMaxLayersPerPage - 1));
  ASSERT_EQ(r.issues.size(), 1u);
  EXPECT_EQ(r.issues[0].what, "2 layers left out");
  EXPECT_TRUE(d.Modified);
  ASSERT_EQ(d.Elements.size(), 1u);
  EXPECT_EQ(d.Elements[0].Layer, 5);
}

// "図" in CP932, a two-byte character.
const std::string kZu = "\x90\x7D";

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// A name field without its zero (256 bytes of two-byte characters) is
// damage: the name is cut between characters, never inside the last one.
TEST(NativeReader, ANameFieldWithoutItsZeroIsCutBetweenCharacters) {
  // 128 characters of two bytes fill the 256-byte field and leave no zero. At most 255 bytes can
  // be a name, and as that is odd, 127 characters or 254 bytes remain.
  Bytes f = Magic();
  f.add(Header()).add(Head24(1000)).add(test::PagePayload("P", Repeat(kZu, 128)));
  f.add(Head24(1001)).add(test::LayerPayload(Repeat(kZu, 128)));
  f.add(Head24(9999)).add(Head24(9999)).add(LineRecord(0, 0, 1, 0));
  FileResult r;
  Drawing d = Open(f, {}, &r);
  EXPECT_EQ(d.Pages[0].FrameFile, Repeat(kZu, 127));
  EXPECT_EQ(d.Pages[0].Layers, (std::vector<tgLayer>{{Repeat(kZu, 127), 1}}));
  // Two fields are bad, the frame file and the layer name, yet the file gets a single issue.
  ASSERT_EQ(r.issues.size(), 1u);
  EXPECT_TRUE(d.Modified);
  EXPECT_EQ(d.Elements.size(), 1u);
}

// Names longer than their fields, which no road of the program makes any
// more, are written cut between characters: the file reads back whole
// characters. 128 two-byte characters are 256 bytes; cut at 255 bytes the
// last one would lose its second byte.
TEST(NativeWriter, NamesPastTheirFieldAreCutBetweenCharacters) {
  Drawing d;
  NewDrawing(d, "t", ModelSettings{});
  d.Pages[0].PageName = Repeat(kZu, 128);
  d.Pages[0].FrameFile = "a" + Repeat(kZu, 128);
  d.Pages[0].Layers[0].LayerName = Repeat(kZu, 200);
  const std::vector<uint8_t> bytes = DrawingFileBytes(d, HeadFormat::Native);
  const std::string file(bytes.begin(), bytes.end());
  // The page payload starts at 10 + 1248 + 24 = 1282 and the layer payload at 1282 + 552 + 24 =
  // 1858. The frame file name is the second 256 bytes of the page payload.
  const std::size_t page = 10 + 1248 + 24, layer = page + 552 + 24;
  EXPECT_EQ(file.substr(page, 256), Repeat(kZu, 127) + std::string(2, '\0'));
  // The leading "a" shifts the characters by one byte: 1 + 254 makes exactly 255, so just one zero
  // follows, where the other two names leave two.
  EXPECT_EQ(file.substr(page + 256, 256), "a" + Repeat(kZu, 127) + std::string(1, '\0'));
  EXPECT_EQ(file.substr(layer, 256), Repeat(kZu, 127) + std::string(2, '\0'));
}

// A text longer than a file keeps is cut between characters, and the save
// counts it for the window to say: each of the three texts of an element,
// both file kinds. One at the limit is kept whole and not counted.
TEST(NativeWriter, TextsPastWhatAFileKeepsAreCutAndCounted) {
  test::TempFolder dir;
  // The one-byte "a" makes the length odd: 1 + 2 x 16383 = 32767, so the limit falls just after a
  // whole character.
  const std::string longest = "a" + Repeat(kZu, 16383);  // 32 767 bytes
  for (const auto save : {&SaveDrawingFile, &SaveSiblingFile}) {
    Drawing d;
    NewDrawing(d, "t", ModelSettings{});
    AddTextElement(d, ModelSettings{}, 1, 0, 0, 0, 2.5, longest, "", 0);
    // 32769 bytes, one character too many; cut, it comes back the same as the text of the first
    // element.
    AddTextElement(d, ModelSettings{}, 1, 0, 0, 0, 2.5, longest + kZu, "", 0);
    AddLinearDimensionElement(d, 1, 1, 0, 0, 10, 0, 5, 5, 0, 0, 1, 1, 0, 0, 0,
                              {std::string(40000, 'x'), longest, std::string(32768, 'y')});
    const FileResult r = save(d, dir / "t.jv1");
    ASSERT_TRUE(r.ok);
    // One from the second text element and two from the dimension, its 40000 and 32768 byte texts.
    // The two texts of exactly 32767 bytes do not count.
    EXPECT_EQ(r.cutTexts, 3u);
    Drawing back;
    // Each file kind has to be read by its own loader, so the loader is chosen by the save
    // function of this round.
    ASSERT_TRUE((save == &SaveDrawingFile ? LoadDrawingFile : LoadSiblingFile)(back, dir / "t.jv1", {}).ok);
    ASSERT_EQ(back.Elements.size(), 3u);
    EXPECT_EQ(back.Strings.at(back.Elements[0].Text1), longest);
    EXPECT_EQ(back.Strings.at(back.Elements[1].Text1), longest);
    EXPECT_EQ(back.Strings.at(back.Elements[2].Text1), std::string(32767, 'x'));
    EXPECT_EQ(back.Strings.at(back.Elements[2].Text2), longest);
    EXPECT_EQ(back.Strings.at(back.Elements[2].Text3), std::string(32767, 'y'));
  }
}

// Saving never harms the old file, and a failure is reported and keeps the
// drawing marked as modified.
class SaveFailureTest : public testing::Test {
 protected:
  // Modified is set so that a save that fails but still clears it is caught.
  void SetUp() override {
    NewDrawing(d, "t", ModelSettings{});
    AddLineElement(d, 1, 0, 1, 0, 0, 5, 5);
    d.Modified = true;
  }
  // The note names the system's reason.
  void ExpectFailed(const FileResult& r, int error) {
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.notes, (UserNotes{{NoteKind::ErrorBox, "保存に失敗しました！", std::strerror(error)}}));
    EXPECT_TRUE(d.Modified);
  }
  Drawing d;
  test::TempFolder dir;
};

TEST_F(SaveFailureTest, ReadOnlyFolder) {
  const auto target = dir / "old.jv1";
  test::WriteBytes(target, {1, 2, 3});
  ::chmod(dir.path().c_str(), 0555);
  // Mode bits do not hold back a privileged user, so a save run as root would succeed in this
  // folder; hence the wrapper. The three conditions are joined into the one result it passes on.
  EXPECT_TRUE(PassesWithoutPrivileges([&] {
    const FileResult r = SaveDrawingFile(d, target);
    return !r.ok && r.notes == UserNotes{{NoteKind::ErrorBox, "保存に失敗しました！", std::strerror(EACCES)}} &&
           d.Modified;
  }));
  EXPECT_EQ(test::FileBytes(target), (std::vector<uint8_t>{1, 2, 3}));
  ::chmod(dir.path().c_str(), 0755);
  // The one entry is the old file, so the failed save has left nothing of its own beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// A file cannot take the place of a folder, and the reason reported must be that of the system,
// EISDIR. The folder stays as the only entry.
TEST_F(SaveFailureTest, TargetIsAFolder) {
  std::filesystem::create_directory(dir / "busy.jv1");
  ExpectFailed(SaveDrawingFile(d, dir / "busy.jv1"), EISDIR);
  EXPECT_TRUE(std::filesystem::is_directory(dir / "busy.jv1"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);  // no temporary left
}

// Saving does not create the folders on the way to the target; the missing one is reported as
// ENOENT.
TEST_F(SaveFailureTest, MissingFolder) { ExpectFailed(SaveDrawingFile(d, dir / "no" / "such.jv1"), ENOENT); }

TEST(NativeWriter, SaveReplacesAnOldFile) {
  test::TempFolder dir;
  // Longer than the new file of 2170 bytes, so a save that wrote over the old bytes without
  // shortening the file would leave some of them at the end and fail the comparison.
  test::WriteBytes(dir / "a.jv1", std::vector<uint8_t>(5000, 0xEE));
  Drawing d;
  NewDrawing(d, "a", ModelSettings{});
  ASSERT_TRUE(SaveDrawingFile(d, dir / "a.jv1").ok);
  EXPECT_EQ(test::FileBytes(dir / "a.jv1"), DrawingFileBytes(d, HeadFormat::Native));
}

}  // namespace
}  // namespace jv
