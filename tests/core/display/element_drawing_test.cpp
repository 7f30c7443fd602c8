// One element on the screen by its type, damaged store references, and the
// points zoom to fit takes from the current page.
#include "core/display/element_drawing.h"

#include "core/model/element_constructors.h"
#include "core/model/pages_layers.h"
#include "draw_fixture.h"

#include <algorithm>
#include <limits>

namespace {

// Each test starts from a newly made drawing, and `look` is handed over at each call of Draw, so a
// test that needs another font factor sets it before drawing.
struct ElementDrawing : DrawFixture {
  jv::Drawing d;
  ElementLook look;
  ElementDrawing() { jv::NewDrawing(d, "", jv::ModelSettings{}); }
  void Draw(int i, int colour = 1) { DrawElementInColor(dc, d, i, colour, look, {}); }
};

TEST_F(ElementDrawing, TextHeightIsItsSizeTimesTheFontFactor) {
  // size 3.5 with font factor 1.2: drawn 4.2 mm high, the same picture as a
  // 4.2 mm text drawn directly
  look.FontFac = 1.2;
  jv::ModelSettings s;
  const int t = jv::AddTextElement(d, s, 1, -20, -5, 0, 3.5, "ABC", "IPAGothic", 0);
  Draw(t);
  EXPECT_EQ(d.Elements[t].OnScreen, 1);

  // The comparison picture shares the view, colour table and font name of the fixture. Its pen
  // takes colour 1, the default of Draw, since the two images are compared pixel by pixel.
  QImage expected = MakeCanvasImage(200, 120, kScreen);
  Canvas expectedCanvas{&expected};
  DrawContext other{view};
  other.ColorTable = dc.ColorTable;
  other.FontName = dc.FontName;
  other.CurrentCanvas = &expectedCanvas;
  other.SelectPen(1, 0, 1);
  other.DrawText(-20, -5, 0, 4.2, "ABC", false, "IPAGothic");
  EXPECT_TRUE(SameBits(image, expected));
  // Two blank images would also be equal, so this makes sure that a text was drawn at all.
  EXPECT_GT(InkCount(image, kScreen), 0);
}

TEST_F(ElementDrawing, DamagedStoreReferencesDrawNothing) {
  const jv::tgPoint pts[] = {{-10, 0}, {0, 10}, {10, 0}};
  const int c = jv::AddCurveElement(d, 1, 0, 1, pts, false);
  const jv::tgP2 segs[] = {{-10, -10, 10, -10}};
  const int h = jv::AddHatchElement(d, 1, 0, 1, segs);
  // One integer of the element, at `offset`, is overwritten with `value`. `shown` is expected of
  // both the OnScreen flag and the pixels, so the two may not disagree.
  struct Case {
    const char* name;
    int element;
    int offset;
    int value;
    bool shown;
  } cases[] = {
      {"curve block past the store", c, jv::kCurveBlockOffset, 5, false},
      {"negative curve block", c, jv::kCurveBlockOffset, -1, false},
      {"curve count beyond the block is cut to 100", c, jv::kCurveCountOffset, 1000000, true},
      {"hatch list past the store", h, jv::kHatchListOffset, 9, false},
      {"hatch count beyond its list is cut", h, jv::kHatchCountOffset, 1000, true},
  };
  for (const Case& k : cases) {
    jv::tgDrawBase& e = d.Elements[k.element];
    // The copy is taken before the damage and put back at the end of the round. That restores the
    // OnScreen flag too, so no case sees the damage or the result of the one before it.
    const jv::tgDrawBase kept = e;
    e.SetInt(k.offset, k.value);
    image.fill(kScreen);
    Draw(k.element);
    EXPECT_EQ(e.OnScreen != 0, k.shown) << k.name;
    EXPECT_EQ(InkCount(image, kScreen) > 0, k.shown) << k.name;
    e = kept;
  }
}

TEST_F(ElementDrawing, UnknownTypeDrawsNothingAndKeepsItsFlag) {
  const int i = jv::AddLineElement(d, 1, 0, 1, -10, 0, 10, 0);
  d.Elements[i].Type = 20;  // there is no type 20
  // Set beforehand, so that a flag left alone can be told from one that drawing has cleared.
  d.Elements[i].OnScreen = 1;
  Draw(i);
  EXPECT_EQ(d.Elements[i].OnScreen, 1);
  EXPECT_EQ(InkCount(image, kScreen), 0);
  // The redraw still lists the element although it left no ink. The -1 names no element to leave
  // out, unlike the index passed in the next test.
  EXPECT_EQ(DrawPageElements(dc, d, -1, false, look, {}), std::vector<int>{i});
}

TEST_F(ElementDrawing, HiddenElementIsLeftOutOfTheRedraw) {
  const int i = jv::AddLineElement(d, 1, 0, 1, -10, 0, 10, 0);
  EXPECT_TRUE(DrawPageElements(dc, d, i, false, look, {}).empty());
  EXPECT_EQ(InkCount(image, kScreen), 0);
}

bool Has(const std::vector<DPoint>& pts, DPoint p) {
  return std::find(pts.begin(), pts.end(), p) != pts.end();
}

TEST_F(ElementDrawing, ExtentTakesShownElementsOfTheCurrentPageOnly) {
  jv::AddLayer(d, "Hidden");
  jv::SetLayerVisible(d, 1, false);
  // New elements must land on the visible layer 0; only the line moved to layer 1 below is meant
  // to be hidden.
  d.CurrentLayer = 0;
  jv::AddLineElement(d, 1, 0, 1, 1, 2, 3, 4);
  jv::AddCircleElement(d, 1, 0, 1, 10, 10, 5);
  const int deleted = jv::AddLineElement(d, 1, 0, 1, 100, 100, 101, 100);
  const int other = jv::AddLineElement(d, 1, 0, 1, 200, 200, 201, 200);
  const int hidden = jv::AddLineElement(d, 1, 0, 1, 300, 300, 301, 300);
  ASSERT_TRUE(deleted >= 0 && other >= 0 && hidden >= 0);
  // Each of these three lines is left out for one reason only. Their coordinates of 100 and more
  // lie far beyond the expected upper corner (54, 54), so one that slipped through would also
  // spoil the corner check.
  d.Elements[deleted].Deleted = 1;
  d.Elements[other].Page = 1;
  d.Elements[hidden].Layer = 1;
  // a quarter arc from 0 to 90 degrees passes no axis point but its ends
  jv::AddArcElement(d, 1, 0, 1, 0, 0, 2, 0, 1.5707963267948966);
  // The longer axis counts in both directions, although the other is only 2: 50 - 4 = 46 and 50 +
  // 4 = 54 for x and y alike.
  jv::AddEllipseElement(d, 1, 0, 1, 50, 50, 0.3, 4, 2, 0, 6.283185307179586);

  const std::vector<DPoint> pts = PageExtentPoints(d);
  EXPECT_TRUE(Has(pts, {1, 2}));
  EXPECT_TRUE(Has(pts, {3, 4}));
  EXPECT_TRUE(Has(pts, {5, 5}));    // circle centre less its radius
  EXPECT_TRUE(Has(pts, {15, 15}));  // and plus it
  EXPECT_TRUE(Has(pts, {2, 0}));
  EXPECT_TRUE(Has(pts, {46, 46}));  // ellipse: centre less the first axis
  EXPECT_TRUE(Has(pts, {54, 54}));
  EXPECT_FALSE(Has(pts, {100, 100}));
  EXPECT_FALSE(Has(pts, {200, 200}));
  EXPECT_FALSE(Has(pts, {300, 300}));
  // Zoom to fit takes only the corners: the same box, without the points.
  DPoint low = pts[0], high = pts[0];
  for (const DPoint& p : pts) {
    low = {std::min(low.x, p.x), std::min(low.y, p.y)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y)};
  }
  EXPECT_EQ(PageExtentCorners(d), (std::vector<DPoint>{low, high}));
  EXPECT_EQ(high, (DPoint{54, 54}));
}

TEST_F(ElementDrawing, ExtentCornersPassOverPointsAtInfinityAndAreNoneWithoutPoints) {
  EXPECT_TRUE(PageExtentCorners(d).empty());
  // The corners mix the two ends: the lowest x and y are -1 and -4, the highest 3 and 2, so
  // neither corner is an end of the line.
  jv::AddLineElement(d, 1, 0, 1, -1, 2, 3, -4);
  // Both ends lie inside the box of the first line, so only an infinite value that got through
  // could change the corners.
  const int far = jv::AddLineElement(d, 1, 0, 1, 0, 0, 1, 1);
  ASSERT_GE(far, 0);
  d.Elements[far].SetR(2, std::numeric_limits<double>::infinity());
  EXPECT_EQ(PageExtentCorners(d), (std::vector<DPoint>{{-1, -4}, {3, 2}}));
}

// The test of a whole pass answers as the test of one element, for every
// way an element can be left out.
TEST_F(ElementDrawing, PassTestOfShownElementsAgreesWithTheSingleTest) {
  // This becomes layer 1, hidden by its 0, which makes 2 the first layer number past the page's
  // list.
  d.Pages[0].Layers.push_back({"hidden", 0});
  const int i = jv::AddLineElement(d, 1, 0, 1, -10, 0, 10, 0);
  struct Case {
    const char* name;
    void (*change)(jv::Drawing&, jv::tgDrawBase&);
    bool shown;
  } cases[] = {
      {"shown", [](jv::Drawing&, jv::tgDrawBase&) {}, true},
      {"deleted", [](jv::Drawing&, jv::tgDrawBase& e) { e.Deleted = 1; }, false},
      {"other page", [](jv::Drawing&, jv::tgDrawBase& e) { e.Page = 1; }, false},
      {"hidden layer", [](jv::Drawing&, jv::tgDrawBase& e) { e.Layer = 1; }, false},
      {"layer past the page's", [](jv::Drawing&, jv::tgDrawBase& e) { e.Layer = 2; }, false},
      {"negative layer", [](jv::Drawing&, jv::tgDrawBase& e) { e.Layer = -1; }, false},
      {"current page past the pages",
       [](jv::Drawing& dr, jv::tgDrawBase& e) {
         // The element's page follows the current page, so a mere mismatch of pages cannot be what
         // hides it; the page number out of range has to.
         dr.CurrentPage = 3;
         e.Page = 3;
       },
       false},
      {"negative current page",
       [](jv::Drawing& dr, jv::tgDrawBase& e) {
         dr.CurrentPage = -1;
         e.Page = -1;
       },
       false},
  };
  for (const Case& k : cases) {
    // Every case works on its own copy, so changes do not add up, and the element must be taken
    // from that copy rather than from `d`.
    jv::Drawing changed = d;
    k.change(changed, changed.Elements[i]);
    EXPECT_EQ(ShownOnCurrentPage(changed, changed.Elements[i]), k.shown) << k.name;
    // The pass test is built from the drawing first and then asked about the element, so it has to
    // be made after the change to see the altered current page and layers.
    EXPECT_EQ(CurrentPageShown(changed)(changed.Elements[i]), k.shown) << k.name;
  }
}

}  // namespace
