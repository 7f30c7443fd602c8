// Frame, symbol and title-block files, written by hand from the 56-byte
// figure record layout.
#include "core/files/figure_file.h"

#include <gtest/gtest.h>

#include <string>

#include "hand_bytes.h"
#include "temp_folder.h"

namespace jv {
namespace {

using test::Bytes;

constexpr double kFigureTwoPi = 6.283185307179586;

// Builds one record: four single bytes, two 16-bit lengths, the slant, seven zero bytes and the
// reals, so five reals give 16 + 40 = 56 bytes. The number of reals is not checked here, so a
// caller has to pass five.
Bytes Record(int type, int colour, int lineType, int width, int len1, int len2, int slant,
             std::initializer_list<double> reals) {
  Bytes r;
  r.u8(type).u8(colour).u8(lineType).u8(width).le16(len1).le16(len2).u8(slant).u8(0).zero(6).reals(reals);
  return r;
}

Bytes FrameHead() { return Bytes().raw("JORVAK WK1").zero(1); }
Bytes SymbolHead() { return Bytes().raw("JORVAK SYM1").u8(0x5A); }  // byte 11 is not read
Bytes TitleHead() { return Bytes().raw("HVTITLE V7").zero(1); }

// A line, a circle, an arc, a record of type 4 (skipped), a text with both
// texts, then one more line.
Bytes Figures() {
  Bytes b;
  b.add(Record(1, 3, 1, 2, 0, 0, 0, {0, 0, 100, 0, 0}));
  b.add(Record(2, 0, 0, 1, 0, 0, 0, {10, 20, 5, 0, kFigureTwoPi}));
  b.add(Record(3, 0, 2, 1, 0, 0, 0, {1, 2, 3, 0.5, 1.5}));
  b.add(Record(4, 0, 0, 1, 0, 0, 0, {9, 9, 9, 9, 9}));
  // The two lengths count each text without its closing zero: 4 and 6 here, while 4 + 1 + 6 + 1 =
  // 12 bytes follow the record. The next record starts only after the second zero.
  b.add(Record(32, 1, 0, 0, 4, 6, 1, {5, 6, 0.25, 3.5, 1.0})).raw("\x90\x7d\x96\xca").zero(1).raw("Gothic").zero(1);
  b.add(Record(1, 0, 0, 1, 0, 0, 0, {0, 0, 0, 50, 0}));
  return b;
}

// What a read of Figures() must give: six records become five figures, since type 4 is left out.
// The text lengths have no value here; the texts themselves come last.
std::vector<Figure> ExpectedFigures() {
  return {
      {1, 3, 1, 2, 0, {0, 0, 100, 0, 0}, "", ""},
      {2, 0, 0, 1, 0, {10, 20, 5, 0, kFigureTwoPi}, "", ""},
      {3, 0, 2, 1, 0, {1, 2, 3, 0.5, 1.5}, "", ""},
      {32, 1, 0, 0, 1, {5, 6, 0.25, 3.5, 1.0}, "\x90\x7d\x96\xca", "Gothic"},
      {1, 0, 0, 1, 0, {0, 0, 0, 50, 0}, "", ""},
  };
}

struct KindCase {
  const char* name;
  FigureFileKind kind;
  Bytes head;
};

class FigureFileTest : public testing::TestWithParam<KindCase> {};

TEST_P(FigureFileTest, ReadsTheFiguresAndSkipsOtherTypes) {
  const auto& c = GetParam();
  const FigureFile f = ParseFigureFile(Bytes(c.head).add(Figures()).b, c.kind);
  EXPECT_EQ(f.status, FigureFileStatus::Read);
  EXPECT_EQ(f.figures, ExpectedFigures());
  EXPECT_FALSE(f.cutShort);
  EXPECT_EQ(f.skipped, 1u) << "the record of type 4";
}

// Reading back alone would miss a mistake that writer and reader share, so the head is also
// compared with the one written by hand.
TEST_P(FigureFileTest, WriteThenRead) {
  const auto& c = GetParam();
  const auto figures = ExpectedFigures();
  const auto bytes = FigureFileBytes(c.kind, figures);
  EXPECT_EQ(ParseFigureFile(bytes, c.kind).figures, figures);
  // Keeps the range taken from the written bytes below within their end.
  ASSERT_GE(bytes.size(), c.head.size());
  // The last byte of the head is left out, because the symbol head holds 0x5A there, which the
  // reader ignores and the writer need not repeat. That compares 10 bytes for frame and title
  // block and 11 for symbol.
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + c.head.size() - 1),
            std::string(c.head.b.begin(), c.head.b.end() - 1));
}

const KindCase kKinds[] = {
    {"frame", FigureFileKind::Frame, FrameHead()},
    {"symbol", FigureFileKind::Symbol, SymbolHead()},
    {"title_block", FigureFileKind::TitleBlock, TitleHead()},
};
INSTANTIATE_TEST_SUITE_P(Kinds, FigureFileTest, testing::ValuesIn(kKinds),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(FigureFile, ForeignMagicIsNotRead) {
  // a title block is no frame file, and the other way round
  EXPECT_EQ(ParseFigureFile(Bytes(TitleHead()).add(Figures()).b, FigureFileKind::Frame).status,
            FigureFileStatus::WrongMagic);
  EXPECT_EQ(ParseFigureFile(Bytes(FrameHead()).add(Figures()).b, FigureFileKind::TitleBlock).status,
            FigureFileStatus::WrongMagic);
  // Four bytes are less than a whole head, and that counts as a wrong magic too.
  EXPECT_EQ(ParseFigureFile(Bytes().raw("JORV").b, FigureFileKind::Frame).status, FigureFileStatus::WrongMagic);
}

TEST(FigureFile, DamageEndsTheFiguresThere) {
  // a record cut in the middle
  Bytes cut = FrameHead();
  cut.add(Record(1, 0, 0, 1, 0, 0, 0, {0, 0, 1, 1, 0})).add(Record(1, 0, 0, 1, 0, 0, 0, {0, 0, 2, 2, 0}));
  // Takes 10 bytes off the second record and leaves 46 of its 56, so the first figure stays and
  // the second is dropped whole.
  cut.b.resize(cut.b.size() - 10);
  FigureFile f = ParseFigureFile(cut.b, FigureFileKind::Frame);
  EXPECT_EQ(f.figures.size(), 1u);
  EXPECT_TRUE(f.cutShort);
  // a text longer than the bytes that follow: what is there is kept, and the frame ends
  Bytes longText = FrameHead();
  longText.add(Record(32, 0, 0, 0, 30000, 0, 0, {0, 0, 0, 5, 0})).raw("abc");
  f = ParseFigureFile(longText.b, FigureFileKind::Frame);
  ASSERT_EQ(f.figures.size(), 1u);
  EXPECT_EQ(f.figures[0].text1, "abc");
  EXPECT_TRUE(f.cutShort);
  // negative lengths are no text
  Bytes negative = FrameHead();
  // Taken as unsigned, -4 would be 65532 and swallow the record after it. No text bytes or zeros
  // follow the first record, so the line has to be found directly behind its 56 bytes.
  negative.add(Record(32, 0, 0, 0, -4, -1, 0, {0, 0, 0, 5, 0})).add(Record(1, 0, 0, 1, 0, 0, 0, {0, 0, 1, 0, 0}));
  f = ParseFigureFile(negative.b, FigureFileKind::Frame);
  ASSERT_EQ(f.figures.size(), 2u);
  EXPECT_EQ(f.figures[0].text1, "");
}

TEST(FigureFile, NamesAreResolvedInsideTheirFolderOnly) {
  test::TempFolder root;
  std::filesystem::create_directory(root / "TITLE");
  test::WriteBytes(root / "TITLE" / "a3.jvw", Bytes(FrameHead()).add(Figures()).b);
  // A valid frame, so that a refusal below comes from where the name leads and not from a missing
  // or unreadable file.
  test::WriteBytes(root / "x.jvw", Bytes(FrameHead()).add(Figures()).b);
  const auto folder = root / "TITLE";
  EXPECT_EQ(ReadFigureFileIn(folder, "A3.JVW", FigureFileKind::Frame).figures.size(), 5u);  // any letter case
  // outside the folder counts as not found, so no frame is drawn
  const FigureFile outside = ReadFigureFileIn(folder, "../x.jvw", FigureFileKind::Frame);
  EXPECT_EQ(outside.status, FigureFileStatus::CannotOpen);
  EXPECT_TRUE(outside.figures.empty());
  // Joining a folder and an absolute path with std::filesystem gives the absolute path alone, so
  // this name would reach the file if it were simply appended.
  EXPECT_EQ(ReadFigureFileIn(folder, (root / "x.jvw").string(), FigureFileKind::Frame).status,
            FigureFileStatus::CannotOpen);
  EXPECT_EQ(ReadFigureFileIn(folder, "missing.jvw", FigureFileKind::Frame).status, FigureFileStatus::CannotOpen);
}

}  // namespace
}  // namespace jv
