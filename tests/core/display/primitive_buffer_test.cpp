#include "core/display/primitive_buffer.h"

#include "draw_fixture.h"

#include <memory>

using namespace jv;

namespace {

using Buffer = DrawFixture;

using V = std::array<double, 8>;

// A composite keeps every primitive it appends: the 1000th and later ones
// were once dropped without a word, so a symbol of 1100 lines showed,
// exported and picked 999 of them.
TEST_F(Buffer, HoldsEveryRecordUpToItsBound) {
  auto buf = std::make_unique<PrimitiveBuffer>();
  for (int i = 0; i < 1100; ++i) EXPECT_TRUE(buf->AddPrimitive(dc, kPrimLine, V{double(i)}));
  dc.SelectPen(5, 1, 2);
  EXPECT_TRUE(buf->AddPrimitive(dc, kPrimText, V{}, "late"));
  ASSERT_EQ(buf->DrawBufCount, 1101);
  EXPECT_EQ(buf->Used().size(), 1101u);
  EXPECT_EQ(buf->DrawBuf[1099].Values[0], 1099);
  EXPECT_EQ(buf->DrawBuf[1100].Text, "late");
  EXPECT_EQ(buf->DrawBuf[1100].Color, 5);
  EXPECT_FALSE(buf->Dropped);

  // Past the bound the rest is dropped and the buffer says so, until it is
  // emptied for the next element.
  while (buf->DrawBufCount < PrimitiveBuffer::kMaxRecords) buf->AddPrimitive(dc, kPrimLine, V{});
  EXPECT_FALSE(buf->Dropped);
  EXPECT_FALSE(buf->AddPrimitive(dc, kPrimCircle, V{-1, -1, 3}));
  EXPECT_TRUE(buf->Dropped);
  EXPECT_EQ(buf->DrawBufCount, PrimitiveBuffer::kMaxRecords);
  buf->Clear();
  EXPECT_FALSE(buf->Dropped);
  EXPECT_TRUE(buf->AddPrimitive(dc, kPrimLine, V{7}));
  EXPECT_EQ(buf->Used().size(), 1u);
  EXPECT_EQ(buf->DrawBuf[0].Values[0], 7);
}

TEST_F(Buffer, EmptyBufferDrawsNothing) {
  auto buf = std::make_unique<PrimitiveBuffer>();
  EXPECT_FALSE(buf->DrawPrimitives(dc));
  EXPECT_EQ(InkCount(image), 0);
}

// Records are reused: a new expansion's text record holds exactly its own
// text, however long the earlier one was.
TEST_F(Buffer, ReusedRecordsHoldOnlyTheirOwnFields) {
  auto buf = std::make_unique<PrimitiveBuffer>();
  buf->AddPrimitive(dc, kPrimText, V{1, 2, 0.5, 3.5, 9, 9, 9, 9}, "LONGER TEXT", true);
  buf->Clear();
  buf->AddPrimitive(dc, kPrimText, V{1, 2, 0, 3.5}, "AB");
  EXPECT_EQ(buf->DrawBuf[0].Text, "AB");
  EXPECT_EQ(buf->DrawBuf[0].Slant, 0);
  EXPECT_EQ(buf->DrawBuf[0].Values[4], 0);
  buf->Clear();
  buf->AddPrimitive(dc, kPrimLine, V{0, 0, 1, 1});
  EXPECT_EQ(buf->DrawBuf[0].Text, "");
}

struct InvisibleCase {
  const char* name;
  int kind;
  V values;
  const char* text;
};

// Pixel factor 1/0.28: 100 pixels are 28 mm.
const InvisibleCase kInvisible[] = {
    // a dot of radius 0 (a dot diameter setting of 0)
    {"dot_radius_zero", kPrimFilledDot, V{0, 0, 0}, ""},
    {"hollow_dot_radius_zero", kPrimHollowDot, V{0, 0, 0}, ""},
    // three vertices outside in different directions: not drawn although
    // the triangle covers the window
    {"triangle_round_the_window", kPrimFilledTriangle, V{-100, -100, 100, -100, 0, 100}, ""},
    {"empty_text", kPrimText, V{0, 0, 0, 5}, ""},
    {"unknown_kind", 7, V{0, 0, 10, 10}, ""},
    {"line_beside_window", kPrimLine, V{100, 0, 120, 5}, ""},
    {"dot_beside_window", kPrimHollowDot, V{100, 0, 2}, ""},
};

class InvisibleTest : public DrawFixture, public testing::WithParamInterface<InvisibleCase> {
  void TestBody() override {}
};

TEST_P(InvisibleTest, DrawsNothing) {
  auto buf = std::make_unique<PrimitiveBuffer>();
  buf->AddPrimitive(dc, GetParam().kind, GetParam().values, GetParam().text);
  EXPECT_EQ(buf->DrawBufCount, 1);
  EXPECT_FALSE(buf->DrawPrimitives(dc));
  EXPECT_EQ(InkCount(image), 0);
}

INSTANTIATE_TEST_SUITE_P(Records, InvisibleTest, testing::ValuesIn(kInvisible),
                         [](const auto& i) { return std::string(i.param.name); });

// Each record is drawn with the pen it was appended with, whatever pen is
// current when the buffer is drawn.
TEST_F(Buffer, RecordsKeepTheirPens) {
  auto buf = std::make_unique<PrimitiveBuffer>();
  dc.SelectPen(3, 0, 1);
  buf->AddPrimitive(dc, kPrimLine, V{Mm(-90), Mm(20), Mm(90), Mm(20)});
  dc.SelectPen(5, 1, 2);
  buf->AddPrimitive(dc, kPrimLine, V{Mm(-90), Mm(-20), Mm(90), Mm(-20)});
  EXPECT_EQ(buf->DrawBuf[1].Color, 5);
  EXPECT_EQ(buf->DrawBuf[1].LineType, 1);
  EXPECT_EQ(buf->DrawBuf[1].LineWidth, 2);
  dc.SelectPen(0, 0, 1);
  EXPECT_TRUE(buf->DrawPrimitives(dc));
  EXPECT_EQ(image.pixel(100, 40), dc.ColorTable[3]);
  EXPECT_EQ(image.pixel(12, 80), dc.ColorTable[5]);
  // the dashes of the wide pen: 12 on, 4 off from the first pixel (x = 10)
  EXPECT_EQ(RowText(image, 80, 10, 41), std::string(12, '#') + "...." + std::string(12, '#') + "....");
}

TEST_F(Buffer, TrianglesAndDotsFill) {
  auto buf = std::make_unique<PrimitiveBuffer>();
  dc.SelectPen(4, 0, 1);
  buf->AddPrimitive(dc, kPrimFilledTriangle, V{Mm(-80), Mm(-10), Mm(-40), Mm(-10), Mm(-60), Mm(30)});
  buf->AddPrimitive(dc, kPrimHollowTriangle, V{Mm(-20), Mm(-10), Mm(20), Mm(-10), 0, Mm(30)});
  buf->AddPrimitive(dc, kPrimFilledDot, V{Mm(60), 0, Mm(10)});
  buf->AddPrimitive(dc, kPrimHollowDot, V{Mm(60), Mm(-35), Mm(10)});
  image.fill(0xFF808080);  // a grey screen shows the hollow fills
  EXPECT_TRUE(buf->DrawPrimitives(dc));
  EXPECT_EQ(image.pixel(40, 60), dc.ColorTable[4]);          // inside the filled triangle
  EXPECT_EQ(image.pixel(100, 60), dc.ColorTable[kColorErase]);  // inside the hollow one
  EXPECT_EQ(image.pixel(160, 60), dc.ColorTable[4]);         // the filled dot
  EXPECT_EQ(image.pixel(160, 95), dc.ColorTable[kColorErase]);  // the hollow dot
}

TEST_F(Buffer, TextRecordDrawsWithPageSizeFactor) {
  auto buf = std::make_unique<PrimitiveBuffer>();
  buf->AddPrimitive(dc, kPrimText, V{0, 0, 0, 1}, "Hello");
  // 1 paper mm on a 1:1 page is 3.6 pixels: a box; at factor 5, a text
  NotXor();
  EXPECT_TRUE(buf->DrawPrimitives(dc));
  EXPECT_NEAR(InkBounds(image).bottom - InkBounds(image).top, 4, 1);
  image.fill(kScreen);
  dc.SizeFactor = 5;
  EXPECT_TRUE(buf->DrawPrimitives(dc));
  EXPECT_NEAR(InkBounds(image).bottom - InkBounds(image).top, 18, 1);
}

}  // namespace
