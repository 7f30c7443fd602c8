/*
 * Checks that the element constructors refuse unusable input without leaving anything behind, and
 * that accepted values land in the right bytes of the record. A constructor returns the index of
 * the new element, or -1 when it refuses. Texts, curve points and hatch segments sit in tables of
 * the drawing, and the record holds indices into them, so the tests follow an index from the
 * element to its table. Each test starts from its own fresh drawing, which is why the expected
 * indices begin at 0.
 */
#include "core/model/element_constructors.h"

#include <gtest/gtest.h>

#include "fresh_drawing.h"

#include <functional>
#include <string>
#include <vector>

#include "core/model/element_store.h"
#include "core/model/pages_layers.h"
#include "fake_painter.h"
#include "tests/pi.h"

namespace jv {
namespace {

TEST(LineConstructor, RefusesLinesShorterThanAThousandth) {
  Drawing d = Fresh();
  EXPECT_EQ(AddLineElement(d, 1, 0, 1, 0, 0, 0.0009, 0), -1);
  EXPECT_TRUE(d.Elements.empty());  // no slot taken
  // The limit itself is allowed: 0.001 passes, 0.0009 does not. Index 0 for this second line shows
  // that the refused one used up nothing.
  EXPECT_EQ(AddLineElement(d, 1, 0, 1, 0, 0, 0.001, 0), 0);
}

struct TextCase {
  const char* name;
  std::string text;
  bool made;
};

class TextConstructorTest : public testing::TestWithParam<TextCase> {};

TEST_P(TextConstructorTest, RefusesEmptyAndShortBlankTexts) {
  Drawing d = Fresh();
  const int i = AddTextElement(d, ModelSettings{}, 12, 0, 0, 0, 3.5, GetParam().text, "", 0);
  if (GetParam().made) {
    ASSERT_EQ(i, 0);
    EXPECT_EQ(GetElementString(d, d.Elements[i].Text1), GetParam().text);
  } else {
    EXPECT_EQ(i, -1);
    EXPECT_TRUE(d.Elements.empty());
    // Refusal has to come before the text is stored, or the table would keep a string that no
    // element refers to.
    EXPECT_TRUE(d.Strings.empty());
  }
}

const std::string kFullBlank = "\x81\x40";
std::string Times(const std::string& s, int n) {
  std::string out;
  while (n-- > 0) out += s;
  return out;
}

// The count goes by blanks, not bytes: five full blanks are 10 bytes and refused, six half blanks
// are 6 bytes and accepted. The refusal covers a repeated blank of one kind, so a half and a full
// blank together pass. So does half of a two-byte blank, which is no blank at all.
const TextCase kTextCases[] = {
    {"empty", "", false},
    {"one_half_blank", " ", false},
    {"five_half_blanks", "     ", false},
    {"six_half_blanks", "      ", true},
    {"one_full_blank", kFullBlank, false},
    {"five_full_blanks", Times(kFullBlank, 5), false},
    {"six_full_blanks", Times(kFullBlank, 6), true},
    {"mixed_blanks", " " + kFullBlank, true},
    {"full_blank_then_half", kFullBlank + " ", true},
    {"lone_lead_byte", "\x81", true},
    {"blank_bytes_turned_round", "\x40\x81", true},
    {"blank_then_letter", " a", true},
    {"word", "abc", true},
};
INSTANTIATE_TEST_SUITE_P(Texts, TextConstructorTest, testing::ValuesIn(kTextCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(TextConstructor, KeepsTheFontOnlyWhenTheFontBoxDiffers) {
  Drawing d = Fresh();
  ModelSettings s;
  s.FontName = "MS Gothic";
  s.FontBoxName = "MS Gothic";
  const int same = AddTextElement(d, s, 12, 0, 0, 0, 3.5, "A", "MS Gothic", 1);
  // -1 means that the element names no font of its own, here because the box and the setting hold
  // the same name. Once the box differs, the name is stored and Text2 is its index.
  EXPECT_EQ(d.Elements[same].Text2, -1);
  s.FontBoxName = "MS Mincho";
  const int other = AddTextElement(d, s, 12, 0, 0, 0, 3.5, "A", "MS Mincho", 1);
  EXPECT_EQ(GetElementString(d, d.Elements[other].Text2), "MS Mincho");
  EXPECT_EQ(d.Elements[other].LineWidth, 0);
  EXPECT_EQ(d.Elements[other].Byte(32), 1);  // slant flag
}

TEST(CurveConstructor, HoldsAtMostOneHundredPoints) {
  Drawing d = Fresh();
  std::vector<tgPoint> pts(100);
  for (int k = 0; k < 100; ++k) pts[k] = {double(k), double(k * k)};
  const int i = AddCurveElement(d, 0, 0, 1, pts, true);
  ASSERT_EQ(i, 0);
  EXPECT_EQ(d.Elements[i].Int(kCurveCountOffset), 100);
  EXPECT_EQ(d.Elements[i].Byte(kCurveClosedOffset), 1);
  const int block = d.Elements[i].Int(kCurveBlockOffset);
  EXPECT_EQ(d.CurvePoints.at(block).P[99], (tgPoint{99, 9801}));  // the block is filled exactly

  pts.push_back({1, 1});
  // A hundred and one points do not fit the block. The check must run before a record or a block
  // is taken, so both tables stay at one entry.
  EXPECT_EQ(AddCurveElement(d, 0, 0, 1, pts, false), -1);
  EXPECT_EQ(d.Elements.size(), 1u);
  EXPECT_EQ(d.CurvePoints.size(), 1u);
}

TEST(ArcConstructor, StoresTheNormalizedAnglesAndCircleFullTurn) {
  Drawing d = Fresh();
  const int a = AddArcElement(d, 1, 0, 1, 0, 0, 5, 3.0, 1.0);
  // The start 3.0 lies past the end 1.0, so a full turn is taken off it: 3.0 - 6.2832 is about
  // -3.2832. The end stays, and the sweep is 4.2832.
  EXPECT_NEAR(d.Elements[a].R(3), 3.0 - 2 * kPi, 1e-12);
  EXPECT_EQ(d.Elements[a].R(4), 1.0);
  const int c = AddCircleElement(d, 1, 0, 1, 2, 3, 0);  // radius 0 is not refused
  ASSERT_EQ(c, 1);
  EXPECT_EQ(d.Elements[c].R(3), 0.0);
  EXPECT_EQ(d.Elements[c].R(4), 6.283185307179586);
}

// Where each constructor puts its values in the geometry area, checked
// against the byte offsets of the record layout.
struct LayoutCase {
  const char* name;
  std::function<int(Drawing&)> make;
  uint8_t type, lineType, width;
  std::vector<std::pair<int, double>> reals;   // offset, value
  std::vector<std::pair<int, int>> bytes;      // offset, value
  // -1 cannot serve as the default, because a record holds it for a slot without a string and some
  // cases expect exactly that.
  int text1 = -2, text2 = -2, text3 = -2;      // -2: not checked
};

class ConstructorLayoutTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(ConstructorLayoutTest, FillsTheGeometryArea) {
  const auto& c = GetParam();
  Drawing d = Fresh();
  // The current layer is moved to 1 so that the stored Layer cannot match by being left at zero.
  d.Pages[0].Layers.push_back({"L1", 1});
  d.CurrentLayer = 1;
  const int i = c.make(d);
  ASSERT_GE(i, 0);
  const tgDrawBase& e = d.Elements[i];
  EXPECT_EQ(e.Type, c.type);
  EXPECT_EQ(e.LineType, c.lineType);
  EXPECT_EQ(e.LineWidth, c.width);
  EXPECT_EQ(e.Page, 0);
  EXPECT_EQ(e.Layer, 1);
  EXPECT_EQ(e.WorkMark, 0);
  std::vector<bool> named(kGeometryBytes, false);
  for (auto [off, v] : c.reals) {
    EXPECT_EQ(e.Real(off), v) << "real at " << off;
    // A real covers eight bytes. Bytes that stay unmarked are checked for zero below, so a stray
    // write outside the listed fields fails too.
    for (int k = 0; k < 8; ++k) named[off + k] = true;
  }
  for (auto [off, v] : c.bytes) {
    EXPECT_EQ(e.Byte(off), v) << "byte at " << off;
    named[off] = true;
  }
  for (int k = 0; k < kGeometryBytes; ++k)
    if (!named[k]) {
      EXPECT_EQ(e.Byte(k), 0) << "unnamed byte " << k << " must stay 0";
    }
  if (c.text1 != -2) {
    EXPECT_EQ(e.Text1, c.text1);
  }
  if (c.text2 != -2) {
    EXPECT_EQ(e.Text2, c.text2);
  }
  if (c.text3 != -2) {
    EXPECT_EQ(e.Text3, c.text3);
  }
}

// Strings are numbered as they are stored, so the three texts of diameter_dim give 0, 1 and 2. An
// empty text takes no number and leaves -1, as in linear_dim. coordinate_dim keeps -1 in the first
// slot and uses the other two.
const LayoutCase kLayoutCases[] = {
    {"point", [](Drawing& d) { return AddPointElement(d, 4, 1.5, 2.5); }, 0, 0, 1, {{0, 1.5}, {8, 2.5}}, {}},
    {"line", [](Drawing& d) { return AddLineElement(d, 4, 2, 3, 1, 2, 3, 4); }, 1, 2, 3,
     {{0, 1}, {8, 2}, {16, 3}, {24, 4}}, {}, -1, -1, -1},
    {"symbol", [](Drawing& d) { return AddSymbolElement(d, 1, 2, 0.5, 2, "A.JVS"); }, 4, 0, 0,
     {{0, 1}, {8, 2}, {16, 0.5}, {24, 2}}, {}, 0, -1, -1},
    {"ellipse", [](Drawing& d) { return AddEllipseElement(d, 4, 1, 2, 1, 2, 0.3, 20, 10, 0.1, 0.2); }, 5, 1, 2,
     {{0, 1}, {8, 2}, {16, 0.3}, {24, 20}, {32, 10}, {40, 0.1}, {48, 0.2}}, {}},
    // the no-second-extension-line flag lands in the fifth flag byte
    {"linear_dim",
     [](Drawing& d) {
       // 250 must come back as 250, so the byte is read as unsigned.
       return AddLinearDimensionElement(d, 3, 1, 1, 2, 3, 4, 5, 6, 1.5, 250, 9, 1, 0, 1, 0, {"12", "", ""});
     },
     16, 0, 1, {{0, 1}, {8, 2}, {16, 3}, {24, 4}, {32, 5}, {40, 6}, {48, 1.5}},
     {{56, 250}, {57, 9}, {58, 1}, {59, 0}, {60, 1}, {61, 0}}, 0, -1, -1},
    {"diameter_dim",
     [](Drawing& d) { return AddDiameterDimensionElement(d, 3, 1, 1, 2, 3, 4, 5, 6, 7, 1, {"a", "b", "c"}); },
     17, 0, 1, {{0, 1}, {8, 2}, {16, 3}, {24, 4}, {32, 5}}, {{40, 6}, {41, 7}, {42, 1}}, 0, 1, 2},
    {"leader_dim",
     [](Drawing& d) { return AddLeaderDimensionElement(d, 3, 1, 1, 2, 3, 4, 5, 6, 7, 1, {"a", "", ""}); }, 18, 0,
     1, {{0, 1}, {8, 2}, {16, 3}, {24, 4}, {32, 5}}, {{40, 6}, {41, 7}, {42, 1}}},
    {"radius_dim",
     [](Drawing& d) { return AddRadiusDimensionElement(d, 3, 2, 1, 2, 3, 4, 5, 0.5, 6, 1, 1, {"R5", "", ""}); },
     19, 0, 2, {{0, 1}, {8, 2}, {16, 3}, {24, 4}, {32, 5}, {40, 0.5}}, {{48, 6}, {49, 1}, {50, 1}}},
    {"chamfer_dim",
     [](Drawing& d) { return AddChamferDimensionElement(d, 3, 1, 1, 2, 3, 4, 5, 6, 9, 1, {"C1", "", ""}); }, 21,
     0, 1, {{0, 1}, {8, 2}, {16, 3}, {24, 4}, {32, 5}, {40, 6}}, {{48, 9}, {49, 1}}},
    {"angle_dim",
     [](Drawing& d) {
       // Eight reals fill bytes 0 to 63, so the five small values near the end of the call go to
       // bytes 64 to 68 in their order.
       return AddAngleDimensionElement(d, 3, 1, 1, 2, 3, 4, 0.1, 0.2, 7, 8, 9, 1, 1, 0, 1, {"30", "", ""});
     },
     22, 0, 1, {{0, 1}, {8, 2}, {16, 3}, {24, 4}, {32, 0.1}, {40, 0.2}, {48, 7}, {56, 8}},
     {{64, 9}, {65, 1}, {66, 1}, {67, 0}, {68, 1}}},
    {"coordinate_dim",
     [](Drawing& d) { return AddCoordinateDimensionElement(d, 3, 1, 1, 2, 3, 4, 7, 1, "Y10", "X20"); }, 23, 0, 1,
     {{0, 1}, {8, 2}, {16, 3}, {24, 4}}, {{32, 7}, {33, 1}}, -1, 0, 1},
    {"note",
     [](Drawing& d) { return AddTextElement(d, ModelSettings{}, 12, 1, 2, 0.5, 3.5, "T", "", 1); }, 32, 0, 0,
     {{0, 1}, {8, 2}, {16, 0.5}, {24, 3.5}}, {{32, 1}}, 0, -1, -1},
    {"leader_note", [](Drawing& d) { return AddLeaderNoteElement(d, 12, 1, 1, 2, 3, 4, "T", 6, 1); }, 33, 0, 1,
     {{0, 1}, {8, 2}, {16, 3}, {24, 4}}, {{32, 6}, {33, 1}}, 0, -1, -1},
    {"arrow", [](Drawing& d) { return AddArrowElement(d, 12, 1, 1, 2, 3, 4, 9); }, 34, 0, 1,
     {{0, 1}, {8, 2}, {16, 3}, {24, 4}}, {{64, 9}}},
    {"two_line_arrow", [](Drawing& d) { return AddTwoLineArrowElement(d, 12, 1, 1, 2, 3, 4, 5, 6, 9); }, 35, 0,
     1, {{0, 1}, {8, 2}, {16, 3}, {24, 4}, {32, 5}, {40, 6}}, {{64, 9}}},
    {"three_line_arrow",
     [](Drawing& d) { return AddThreeLineArrowElement(d, 12, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9); }, 36, 0, 1,
     {{0, 1}, {8, 2}, {16, 3}, {24, 4}, {32, 5}, {40, 6}, {48, 7}, {56, 8}}, {{64, 9}}},
    {"balloon", [](Drawing& d) { return AddBalloonElement(d, 12, 1, 1, 2, 3, 4, 5, "1", 7, 1); }, 37, 0, 1,
     {{0, 1}, {8, 2}, {16, 3}, {24, 4}, {32, 5}}, {{40, 7}, {41, 1}}, 0, -1, -1},
};
INSTANTIATE_TEST_SUITE_P(Types, ConstructorLayoutTest, testing::ValuesIn(kLayoutCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(DrawNow, DrawsOnceAndRecordsWhetherItWasOnScreen) {
  Drawing d = Fresh();
  FakePainter p;
  p.onScreen = false;
  const std::vector<tgP2> segs = {{0, 0, 1, 1}};
  // The painter is called even for an element off the screen. Its answer becomes OnScreen, and the
  // call is recorded all the same.
  const int outside = AddHatchElement(d, 2, 0, 1, segs, &p);
  EXPECT_EQ(d.Elements[outside].OnScreen, 0);
  p.onScreen = true;
  const int inside = AddHatchElement(d, 2, 0, 1, segs, &p);
  EXPECT_EQ(d.Elements[inside].OnScreen, 1);
  EXPECT_EQ(p.calls, (std::vector<FakePainter::Call>{{outside, 2}, {inside, 2}}));
  // onScreen is still true here, so the 0 comes from the missing painter and not from its answer.
  const int quiet = AddLineElement(d, 2, 0, 1, 0, 0, 5, 5);  // no painter: not drawn
  EXPECT_EQ(d.Elements[quiet].OnScreen, 0);
  EXPECT_EQ(p.calls.size(), 2u);
  EXPECT_EQ(d.Hatches.at(d.Elements[inside].Int(kHatchListOffset)), segs);
  EXPECT_EQ(d.Elements[inside].Int(kHatchCountOffset), 1);
}

}  // namespace
}  // namespace jv
