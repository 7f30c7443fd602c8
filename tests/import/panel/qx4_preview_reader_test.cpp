// QX4 drawings assembled byte by byte from the element stream's layout:
// 1154 head bytes, then element words with their payloads and texts.
#include "import/panel/qx4_preview_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>

#include "core/files/hand_bytes.h"
#include "preview_test_support.h"

namespace {

using jv::test::Bytes;
using preview_test::Heads;
using preview_test::Kinds;

Bytes& F32(Bytes& b, std::initializer_list<float> vs) {
  for (float v : vs) {
    uint32_t u;
    std::memcpy(&u, &v, 4);
    b.le32(u);
  }
  return b;
}

// Type lies in bits 0 to 7, page from bit 8, line type in bits 16 to 18, colour from bit 19 and
// the segment count from bit 24. Word(1, 0, 1, 15) is 0x790001. Nothing is masked, so a line type
// above 7 would run into the colour.
uint32_t Word(int type, int page = 0, int lineType = 0, int colour = 0, int segments = 0) {
  return static_cast<uint32_t>(type) | static_cast<uint32_t>(page) << 8 | static_cast<uint32_t>(lineType) << 16 |
         static_cast<uint32_t>(colour) << 19 | static_cast<uint32_t>(segments) << 24;
}

// The magic takes nine bytes, so 1145 zeros bring the first element word to offset 1154.
Bytes Head() { return Bytes().raw("HVDRAW V4").zero(1154 - 9); }

Bytes Line(double x1, double y1, double x2, double y2, uint32_t word = Word(1)) {
  return Bytes().le32(word).reals({x1, y1, x2, y2});
}

// After the four floats a presence word says whether a text follows: -1 for none, 0 for a length
// byte and the characters. One length byte limits the text to 255 characters.
Bytes Text(float x, float y, float height, const std::string& text, int page = 0) {
  Bytes b;
  F32(b.le32(Word(32, page)), {x, y, 0.0f, height});
  b.le32(text.empty() ? -1 : 0);
  if (!text.empty()) b.u8(static_cast<unsigned>(text.size())).raw(text);
  return b;
}

// The angle is stored as its cosine and sine, the seventh and eighth floats. The three closing -1
// words say that no text follows.
Bytes LinearDim(float cosine, float sine, int page = 0) {
  Bytes b;
  F32(b.le32(Word(16, page)), {0, 0, 10, 0, 5, 5, cosine, sine, 0, 0});
  return b.le32(-1).le32(-1).le32(-1);
}

// A page record: frame origin, page scale, dimension scale, the title file
// (text 1) and the page name (text 2).
Bytes Page(int page, double ox, double oy, double scale, double dimScale, const std::string& title,
           const std::string& name) {
  // Both presence words come before either text, so a page with a title and a name has word, word,
  // title, name.
  Bytes b;
  b.le32(Word(255, page)).zero(4).reals({ox, oy, scale, dimScale});
  b.le32(title.empty() ? -1 : 0).le32(name.empty() ? -1 : 0);
  if (!title.empty()) b.u8(static_cast<unsigned>(title.size())).raw(title);
  if (!name.empty()) b.u8(static_cast<unsigned>(name.size())).raw(name);
  return b;
}

// The returned function holds a pointer to this object, so the object must outlive it. A name that
// is not in the map gives nullopt, which stands for a missing file.
struct Files {
  std::map<std::string, std::vector<uint8_t>> byName;
  TPreviewFileLookup Lookup() const {
    return [this](const std::string& name) -> std::optional<std::vector<uint8_t>> {
      auto it = byName.find(name);
      if (it == byName.end()) return std::nullopt;
      return it->second;
    };
  }
};

std::string ReadQx4(TPanelStore& panel, const Bytes& file, bool firstPageOnly = true, const Files& files = {}) {
  return ReadQx4Preview(panel, file.b, firstPageOnly, files.Lookup());
}

TEST(Qx4Preview, OnlyTheHeadAddsNothing) {
  TPanelStore panel;
  EXPECT_EQ(ReadQx4(panel, Head()), "");
  EXPECT_EQ(panel.RecordLength(), 0);
}

TEST(Qx4Preview, PagesDecideWhatIsShown) {
  // Both elements lie on page 1 and page 0 holds nothing, so whatever is shown comes from a page
  // other than the first.
  const Bytes file = Head().add(Line(0, 0, 1, 1, Word(1, 1))).add(LinearDim(1, 0, 1));
  TPanelStore firstOnly, all;
  ReadQx4(firstOnly, file, true);
  ReadQx4(all, file, false);
  // The line of page 1 follows the flag; a dimension is shown on page 0 only.
  EXPECT_EQ(firstOnly.RecordLength(), 0);
  EXPECT_EQ(Kinds(all), std::vector<TEntitie>{TEntitie::etLine});
}

TEST(Qx4Preview, AnUnlistedTypeEndsTheReading) {
  // Type 8 stands between two good lines. Reading stops there without an error text, so only the
  // line before it is counted.
  const Bytes file = Head().add(Line(0, 0, 1, 1)).add(Bytes().le32(Word(8))).add(Line(0, 0, 2, 2));
  TPanelStore panel;
  EXPECT_EQ(ReadQx4(panel, file), "");
  EXPECT_EQ(panel.RecordLength(), 1);
}

TEST(Qx4Preview, TextHeightFollowsTheFirstPagesDimensionScale) {
  // The page's dimension scale is 2, so a stored height of 2.5 is read back as 5.
  const Bytes file = Head().add(Page(0, 0, 0, 1, 2, "", "")).add(Text(1, 2, 2.5f, "A"));
  TPanelStore panel;
  ReadQx4(panel, file);
  double x, y, angle, height;
  std::string text;
  ASSERT_TRUE(panel.ReadText(0, x, y, angle, height, text));
  EXPECT_DOUBLE_EQ(height, 5.0);
}

TEST(Qx4Preview, HatchingTakesAtMostTheFourStoredSegments) {
  for (const auto& [count, lines] : std::vector<std::pair<int, int>>{{0, 0}, {3, 3}, {6, 4}}) {
    Bytes b = Head();
    b.le32(Word(7, 0, 0, 0, count));
    // The payload is ordered by coordinate, not by segment: four x1, four y1, four x2, four y2.
    // Segment 2 therefore runs from x 2 to x 7. All sixteen floats are there whatever the count
    // says, so a count of 6 still gives four lines.
    F32(b, {0, 1, 2, 3, 0, 0, 0, 0, 5, 6, 7, 8, 5, 5, 5, 5});
    TPanelStore panel;
    EXPECT_EQ(ReadQx4(panel, b), "") << count;
    ASSERT_EQ(panel.RecordLength(), lines) << count;
    if (lines == 0) continue;
    double x1, y1, x2, y2;
    panel.ReadLine(2, x1, y1, x2, y2);
    EXPECT_DOUBLE_EQ(x1, 2);
    EXPECT_DOUBLE_EQ(x2, 7);
  }
}

TEST(Qx4Preview, ElementWordBitsGiveStyleColourAndWidth) {
  TPanelStore panel;
  // Line type 1 becomes style 2 and colour 15 becomes colour 16. The top bit, set here by hand
  // because Word has no argument for it, goes with width 2.
  ReadQx4(panel, Head().add(Line(0, 0, 1, 1, Word(1, 0, 1, 15) | 0x80000000u)));
  const auto heads = Heads(panel);
  ASSERT_EQ(heads.size(), 1u);
  EXPECT_EQ(heads[0].style, 2);
  EXPECT_EQ(heads[0].color, 16);
  EXPECT_EQ(heads[0].width, 2);
}

TEST(Qx4Preview, DimensionAngleComesFromCosineAndSine) {
  TPanelStore panel;
  // A cosine of 0 fits both a quarter and three quarters of a turn; the sine of -1 settles it at
  // three quarters. The tolerance allows for the angle having been stored as 32-bit floats.
  ReadQx4(panel, Head().add(LinearDim(0, -1)));
  double x1, y1, x2, y2, x3, y3, angle;
  uint8_t a1, a2;
  std::string text;
  ASSERT_TRUE(panel.ReadDim(0, x1, y1, x2, y2, x3, y3, angle, a1, a2, text));
  EXPECT_NEAR(angle, 3 * std::numbers::pi / 2, 1e-6);
  EXPECT_EQ(a1, 9);
  // A cosine no angle has cannot be taken.
  TPanelStore bad;
  EXPECT_EQ(ReadQx4(bad, Head().add(LinearDim(1.5f, 0))), "MathError");
}

TEST(Qx4Preview, TitleFileAddsTheFrameOfTheFirstPage) {
  // The title file has its own short head, ten characters of magic and a zero byte, and then
  // elements with the same kind of words as the drawing.
  Bytes title = Bytes().raw("HVTITLE V4").zero(1);
  title.le32(1 | 1 << 16).reals({0, 0, 10, 0});
  Bytes text;
  F32(text.le32(32), {2, 2, 0, 4});
  title.add(text.le32(0).u8(2).raw("T1"));
  Files files;
  files.byName["A4.TTL"] = title.b;
  // The line in this file is well formed, so the magic alone decides that it gives no frame.
  files.byName["ODD.TTL"] = Bytes().raw("HVTITLE V7").zero(1).le32(1).reals({0, 0, 10, 0}).b;
  const auto read = [&](const std::string& name) {
    TPanelStore panel;
    // The page has its origin at (100, 50) and scale 2. Frame coordinates are divided by the scale
    // and then moved by the origin: the line's end at x 10 lands at 100 + 10 / 2 = 105, and the
    // text height 4 becomes 2.
    ReadQx4(panel, Head().add(Page(0, 100, 50, 2, 1, name, "P1")), true, files);
    return panel;
  };
  const TPanelStore panel = read("A4.TTL");
  const auto heads = Heads(panel);
  ASSERT_EQ(heads.size(), 2u);
  // The frame line's word carries colour 0, yet it is shown in colour 14. Its layer is the page's
  // name.
  EXPECT_EQ(heads[0].color, 14);
  EXPECT_EQ(heads[0].style, 2);
  EXPECT_EQ(heads[0].layer, "P1");
  double x1, y1, x2, y2;
  panel.ReadLine(0, x1, y1, x2, y2);
  EXPECT_DOUBLE_EQ(x1, 100);
  EXPECT_DOUBLE_EQ(y1, 50);
  EXPECT_DOUBLE_EQ(x2, 105);
  double x, y, angle, height;
  std::string t;
  panel.ReadText(1, x, y, angle, height, t);
  EXPECT_EQ(t, "T1");
  EXPECT_DOUBLE_EQ(height, 2);
  // Another magic, or no such file: no frame.
  EXPECT_EQ(read("ODD.TTL").RecordLength(), 0);
  EXPECT_EQ(read("NONE.TTL").RecordLength(), 0);
}

TEST(Qx4Preview, AbsentTextLeavesTheNextRecordRightAfterThePayload) {
  Bytes note;
  // The -1 is followed directly by the next element word, with no length byte. A reader that
  // skipped one would take the line from the wrong offset, which the check of y2 would show.
  F32(note.le32(Word(33)), {0, 0, 5, 5}).le32(-1);
  TPanelStore panel;
  EXPECT_EQ(ReadQx4(panel, Head().add(note).add(Line(1, 2, 3, 4))), "");
  ASSERT_EQ(Kinds(panel), (std::vector<TEntitie>{TEntitie::etArrow, TEntitie::etLine}));
  double x1, y1, x2, y2;
  panel.ReadLine(1, x1, y1, x2, y2);
  EXPECT_DOUBLE_EQ(y2, 4);
}

TEST(Qx4Preview, TextsAreShownFullWidth) {
  TPanelStore panel;
  ReadQx4(panel, Head().add(Text(0, 0, 3, "A1")));
  double x, y, angle, height;
  std::string text;
  ASSERT_TRUE(panel.ReadText(0, x, y, angle, height, text));
  // Each one-byte character comes back as two bytes, so the two characters give four.
  EXPECT_EQ(text, "\x82\x60\x82\x50");
}

TEST(Qx4Preview, ACutRecordKeepsTheRecordsBeforeIt) {
  Bytes file = Head().add(Line(0, 0, 1, 1)).add(Line(0, 0, 2, 2));
  // Five bytes are missing from the second line, so it adds no record. The first stays, although
  // the call returns an error text.
  file.b.resize(file.b.size() - 5);
  TPanelStore panel;
  EXPECT_EQ(ReadQx4(panel, file), "QX4 Read Error Line is : 1");
  EXPECT_EQ(panel.RecordLength(), 1);
}

}  // namespace
