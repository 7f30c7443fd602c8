// QX7 files: the native structure with the magic "HVDRAW V7" and 20-byte
// record heads; fixtures assembled by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/files/drawing_file.h"
#include "core/model/element_constructors.h"
#include "core/model/element_store.h"
#include "core/model/pages_layers.h"
#include "hand_bytes.h"
#include "temp_folder.h"

namespace jv {
namespace {

using test::Bytes;
using test::Head20;

// The header comes to 1258 bytes: nine letters of magic, a zero, two bytes for the 7 and 1246
// zeros. Records follow at once, so a changed count here would shift every head in these fixtures.
Bytes Qx7Start() { return Bytes().raw("HVDRAW V7").zero(1).le16(7).zero(1246); }

// One page record followed by its first layer record. The closing 9999 is left to the caller,
// because a test may want to add further layers before it.
Bytes Page(const std::string& name, const std::string& frame = "", int paper = 4) {
  return Bytes(Head20(1000)).add(test::PagePayload(name, frame, paper)).add(Head20(1001)).add(
      test::LayerPayload("Layer0"));
}

// A line from (0, 0) to (x2, 0). As x2 is the third real, tests read it back as R(2) and can use
// it to tell the lines apart.
Bytes Line(int page, double x2, int colour = 1) {
  return Bytes(Head20(1, page, 0, 0, 1, 0, 0, 0, colour)).reals({0, 0, x2, 0});
}

// Expects the parse to report ok, which it does even for files that stop early or are cut, so a
// test of a refused file has to call ParseDrawingFile itself. The optional out hands over the
// result for checks of notes and issues.
Drawing OpenQx7(const Bytes& file, FileResult* out = nullptr) {
  Drawing d;
  FileResult r = ParseDrawingFile(file.b, HeadFormat::Qx7, "/d/sib.qx7", ModelSettings{}, d);
  EXPECT_TRUE(r.ok);
  if (out) *out = r;
  return d;
}

// Reading the first page alone lost three of the four elements of a
// drawing of three pages exported as QX7, without a word.
TEST(Qx7Reader, EveryPageLoadsWithItsLayersAndElements) {
  Bytes f = Qx7Start();
  f.add(Page("A")).add(Head20(9999));
  // The second layer record goes in before the 9999 that closes page B, which is what makes it
  // belong to that page.
  f.add(Page("B")).add(Head20(1001)).add(test::LayerPayload("extra")).add(Head20(9999));
  // The first 9999 closes page C and the second closes the list of pages. Elements may follow only
  // after both.
  f.add(Page("C", "t.rf4", 1)).add(Head20(9999)).add(Head20(9999));
  // The pages are out of order on purpose: page 0 owns the first and the last line. The x2 values
  // 1 to 4 show that file order is kept.
  f.add(Line(0, 1)).add(Line(1, 2)).add(Line(2, 3)).add(Line(0, 4));
  FileResult r;
  Drawing d = OpenQx7(f, &r);
  ASSERT_EQ(d.Pages.size(), 3u);
  EXPECT_EQ(d.Pages[0].PageName, "A");
  EXPECT_EQ(d.Pages[1].Layers, (std::vector<tgLayer>{{"Layer0", 1}, {"extra", 1}}));
  // The sibling's frame names and large papers are taken alike on every page.
  EXPECT_EQ(d.Pages[2].FrameFile, "t.RF7");
  EXPECT_EQ(d.Pages[2].PaperCode, 3);
  ASSERT_EQ(d.Elements.size(), 4u);
  constexpr int kPages[] = {0, 1, 2, 0};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(d.Elements[i].R(2), i + 1);
    EXPECT_EQ(d.Elements[i].Page, kPages[i]);
    EXPECT_EQ(d.Elements[i].Deleted, 0);
  }
  EXPECT_TRUE(r.notes.empty());
  EXPECT_FALSE(d.Modified);
  EXPECT_EQ(d.FileName, "/d/sib.jv1");  // saving it writes a native file
}

// A page number the file has no page for: both readers leave the element
// out and say so; the QX7 reader dropped it without a word.
struct DamagedPageCase {
  // Becomes the end of the test's name, so it has to be unique in the table and made of letters,
  // digits and underscores.
  const char* name;
  HeadFormat format;
  int page;
};

class DamagedPageNumber : public testing::TestWithParam<DamagedPageCase> {};

TEST_P(DamagedPageNumber, IsLeftOutAndNamedAsByTheNativeReader) {
  const DamagedPageCase& c = GetParam();
  const bool native = c.format == HeadFormat::Native;
  // Picks the head size by format, so both readers get the same sequence of records and share one
  // set of expectations.
  const auto head = [&](int type, int page = 0) { return native ? test::Head24(type, page) : Head20(type, page); };
  Bytes f = Bytes().raw(native ? "JORVAK V1" : "HVDRAW V7").zero(1).le16(7).zero(1246);
  f.add(head(1000)).add(test::PagePayload("A")).add(head(1001)).add(test::LayerPayload("Layer0")).add(head(9999));
  f.add(head(1000)).add(test::PagePayload("B")).add(head(1001)).add(test::LayerPayload("Layer0")).add(head(9999));
  f.add(head(9999));
  // The first line lies on the existing page 1 and the second on the damaged number. With pages 0
  // and 1 in the file, 2 is the first number past the end.
  f.add(head(1, 1)).reals({0, 0, 1, 0}).add(head(1, c.page)).reals({0, 0, 2, 0});
  Drawing d;
  const FileResult r = ParseDrawingFile(f.b, c.format, "/d/x", ModelSettings{}, d);
  ASSERT_TRUE(r.ok);
  // Left out means marked, not removed: the bad element keeps its slot in Elements with Deleted
  // set to 1, and the good one before it is untouched.
  ASSERT_EQ(d.Elements.size(), 2u);
  EXPECT_EQ(d.Elements[0].Deleted, 0);
  EXPECT_EQ(d.Elements[1].Deleted, 1);
  // The message comes back in the result's notes, while the drawing's own Notes stay empty.
  EXPECT_EQ(d.Notes, (UserNotes{}));
  EXPECT_EQ(r.notes, (UserNotes{{NoteKind::ExclamationBox, "ページオーバー要素を発見しましたが削除しました。"}}));
}

const DamagedPageCase kDamagedPages[] = {
    {"qx7_past_the_last_page", HeadFormat::Qx7, 2},
    {"qx7_negative", HeadFormat::Qx7, -3},
    // the native reader, as the QX7 one must do
    {"native_past_the_last_page", HeadFormat::Native, 2},
};
INSTANTIATE_TEST_SUITE_P(Readers, DamagedPageNumber, testing::ValuesIn(kDamagedPages),
                         [](const auto& i) { return std::string(i.param.name); });

struct PaperCase {
  const char* name;
  // The paper code written in the file, and the code the drawing holds after reading.
  int read, kept;
};

class Qx7PaperTest : public testing::TestWithParam<PaperCase> {};

TEST_P(Qx7PaperTest, LargePapersBecomeA3) {
  // No element records follow the two closing 9999 heads, so this also covers a file that ends
  // right after its pages.
  Drawing d = OpenQx7(Bytes(Qx7Start()).add(Page("P", "", GetParam().read)).add(Head20(9999)).add(Head20(9999)));
  EXPECT_EQ(d.Pages[0].PaperCode, GetParam().kept);
}

// Codes 0 to 2 all turn into 3, while 3 and 4 pass unchanged. Code 3 is the boundary between the
// two rules.
const PaperCase kPaperCases[] = {{"a0", 0, 3}, {"a1", 1, 3}, {"a2", 2, 3}, {"a3", 3, 3}, {"a4", 4, 4}};
INSTANTIATE_TEST_SUITE_P(Papers, Qx7PaperTest, testing::ValuesIn(kPaperCases),
                         [](const auto& i) { return std::string(i.param.name); });

struct FrameCase {
  const char* name;
  std::string read, kept;
};

class Qx7FrameTest : public testing::TestWithParam<FrameCase> {};

TEST_P(Qx7FrameTest, SiblingFrameNamesGetOurExtension) {
  Drawing d = OpenQx7(Bytes(Qx7Start()).add(Page("P", GetParam().read)).add(Head20(9999)).add(Head20(9999)));
  EXPECT_EQ(d.Pages[0].FrameFile, GetParam().kept);
}

// Only an ending written wholly in lower or wholly in upper case is replaced. An empty name stays
// empty and gains no extension.
const FrameCase kFrameCases[] = {
    {"lower_rf4", "title.rf4", "title.RF7"},
    {"upper_rf4", "title.RF4", "title.RF7"},
    {"other_extension", "title.jvw", "title.jvw"},
    {"mixed_case_not_matched", "title.Rf4", "title.Rf4"},
    {"none", "", ""},
};
INSTANTIATE_TEST_SUITE_P(Frames, Qx7FrameTest, testing::ValuesIn(kFrameCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(Qx7Reader, SymbolNamesGetTheJvsExtension) {
  // The sixth argument is the text's length without its closing zero: 8 for "bolt.hvs", 3 for
  // "nut" below. It must match the raw bytes, or the reals after the text would be read from the
  // wrong place.
  Bytes sym = Head20(4, 0, 0, 0, 0, 8, 0, 0, 0);
  sym.raw("bolt.hvs").zero(1).reals({1, 2, 0, 1});
  Bytes noExt = Head20(4, 0, 0, 0, 0, 3, 0, 0, 0);
  noExt.raw("nut").zero(1).reals({1, 2, 0, 1});
  Drawing d = OpenQx7(Bytes(Qx7Start()).add(Page("P")).add(Head20(9999)).add(Head20(9999)).add(sym).add(noExt));
  ASSERT_EQ(d.Elements.size(), 2u);
  // A sibling extension is replaced, and a name without one gets the extension added.
  EXPECT_EQ(GetElementString(d, d.Elements[0].Text1), "bolt.JVS");
  EXPECT_EQ(GetElementString(d, d.Elements[1].Text1), "nut.JVS");
}

TEST(Qx7Reader, UnknownTypeStopsWithItsOwnBoxOnAnyPage) {
  FileResult r;
  Bytes f = Qx7Start();
  // Type 50 also names page 3, which does not exist, yet only the stop note is expected. The good
  // line after it is not read, so one element remains.
  f.add(Page("P")).add(Head20(9999)).add(Head20(9999)).add(Line(0, 1)).add(Head20(50, 3)).add(Line(0, 2));
  Drawing d = OpenQx7(f, &r);
  EXPECT_EQ(d.Elements.size(), 1u);
  EXPECT_EQ(r.notes, (UserNotes{{NoteKind::StopBox, "QX7 Read Erroe..."}}));
}

// A cut counts as damage, and it names the file that was read, not the
// drawing's name; the elements before it stay, on every page.
TEST(Qx7Reader, ACutFileIsDamagedButOtherPagesAreNot) {
  Bytes f = Qx7Start();
  f.add(Page("A")).add(Head20(9999)).add(Page("B")).add(Head20(9999)).add(Head20(9999));
  f.add(Line(0, 1)).add(Line(1, 2));
  FileResult r;
  // The uncut file is read first as a control: lines on two pages raise no issue and leave the
  // drawing unmodified.
  Drawing whole = OpenQx7(f, &r);
  EXPECT_TRUE(r.issues.empty());
  EXPECT_FALSE(whole.Modified);
  f.add(Line(0, 3));
  // Dropping one byte leaves the last real of the third line incomplete, so that line is lost and
  // the two before it stay.
  f.b.pop_back();
  Drawing cut = OpenQx7(f, &r);
  EXPECT_EQ(cut.Elements.size(), 2u);
  EXPECT_FALSE(r.issues.empty());
  EXPECT_TRUE(cut.Modified);
  EXPECT_EQ(cut.DamagedSource, "/d/sib.qx7");
}

TEST(Qx7Reader, NativeMagicIsRefused) {
  Drawing d;
  // Both magics have nine letters, so this header differs from a QX7 one in the magic alone.
  Bytes f = Bytes().raw("JORVAK V1").zero(1).le16(7).zero(1246);
  const FileResult r = ParseDrawingFile(f.b, HeadFormat::Qx7, "x", ModelSettings{}, d);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.notes.back(), (UserNote{NoteKind::ErrorBox, "バージョンが違います。"}));
  EXPECT_TRUE(d.Pages.empty());
}

TEST(Qx7Writer, ExportOfTwoPagesWritesBoth) {
  Drawing d;
  NewDrawing(d, "t", ModelSettings{});
  AddLineElement(d, 1, 0, 1, 0, 0, 1, 0);
  NewPage(d, "Second", ModelSettings{});
  // AddLineElement takes no page number, so the current page is set first for the second line to
  // land on page 1.
  d.CurrentPage = 1;
  AddLineElement(d, 2, 0, 1, 0, 0, 2, 0);
  // Set by hand so that the check after the save proves that exporting clears it.
  d.Modified = true;

  // The expected file is built record by record and compared byte for byte, so a change in the
  // order of pages, closing heads or elements fails here even if the reader would accept it.
  Bytes want = Qx7Start();
  want.add(Head20(1000)).add(test::PagePayload("Page0", "", 4, 1)).add(Head20(1001)).add(test::LayerPayload("Layer0"));
  want.add(Head20(9999));
  want.add(Head20(1000)).add(test::PagePayload("Second", "", 4, 1)).add(Head20(1001)).add(test::LayerPayload("Layer0"));
  want.add(Head20(9999)).add(Head20(9999));
  want.add(Head20(1, 0, 0, 0, 1, 0, 0, 0, 1)).reals({0, 0, 1, 0});
  want.add(Head20(1, 1, 0, 0, 1, 0, 0, 0, 2)).reals({0, 0, 2, 0});

  test::TempFolder dir;
  ASSERT_TRUE(SaveSiblingFile(d, dir / "out.qx7").ok);
  EXPECT_FALSE(d.Modified);  // leaving afterwards asks nothing
  EXPECT_EQ(test::FileBytes(dir / "out.qx7"), want.b);

  Drawing back;
  ASSERT_TRUE(LoadSiblingFile(back, dir / "out.qx7", ModelSettings{}).ok);
  ASSERT_EQ(back.Pages.size(), 2u);
  EXPECT_EQ(back.Pages[1].PageName, "Second");
  ASSERT_EQ(back.Elements.size(), 2u);
  EXPECT_EQ(back.Elements[1].Page, 1);
}

}  // namespace
}  // namespace jv
