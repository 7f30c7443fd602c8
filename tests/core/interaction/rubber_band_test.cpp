// Rubber bands never leave traces: every kind started, moved and ended gives
// back the image it started on, a full redraw shows the band once, and a
// band suspended for a temporary command comes back as it was.
#include "core/display/draw_fixture.h"
#include "core/geometry/geometry_helpers.h"
#include "core/interaction/rubber_band.h"

#include <numbers>

namespace {

struct BandFixture : DrawFixture {
  RubberBand band{dc};
  BandFixture() {
    // Something under the band, so XOR has more than white to work on.
    dc.SelectPen(3, 0, 1);
    dc.DrawLine(-20, -10, 20, 10);
    dc.DrawArc(0, 0, 8, 0, jorvak::kTwoPi);
  }
  void Background() {
    image.fill(kScreen);
    dc.SelectPen(3, 0, 1);
    dc.DrawLine(-20, -10, 20, 10);
    dc.DrawArc(0, 0, 8, 0, jorvak::kTwoPi);
  }
};

struct KindCase {
  const char* name;
  int kind;
  void (*start)(RubberBand&);
};

const KindCase kKinds[] = {
    {"line", kPreviewLine, [](RubberBand& b) { b.PreviewLine(-10, 5, 9); }},
    {"ortho_line", kPreviewOrthoLine, [](RubberBand& b) { b.PreviewOrthoLine(-10, 5, 9); }},
    {"rectangle", kPreviewRectangle, [](RubberBand& b) { b.PreviewRectangle(-10, 5, 9); }},
    {"angle_line", kPreviewAngleLine,
     [](RubberBand& b) {
       b.CommandAngle = std::numbers::pi / 6;
       b.PreviewAngleLine(-10, 5, 9);
     }},
    {"circle", kPreviewCircle, [](RubberBand& b) { b.PreviewCircle(-10, 5, 9); }},
    {"tool_circle", kPreviewToolCircle, [](RubberBand& b) { b.PreviewToolCircle(-10, 5, 9, 3); }},
    {"circle_three_points", kPreviewCircle3,
     [](RubberBand& b) {
       b.PreviewCircle3Points(-10, 0, 1);
       b.PreviewCircle3Points(0, 6, 10);
     }},
    {"arc_three_points", kPreviewArc3,
     [](RubberBand& b) {
       b.PreviewArc3Points(-10, 0, 1);
       b.PreviewArc3Points(0, 6, 10);
     }},
    {"curve", kPreviewCurve,
     [](RubberBand& b) {
       b.Curve.Points[0] = {-20, 0};
       b.Curve.Points[1] = {-10, 8};
       b.Curve.Count = 2;
       b.PreviewCurve(-5, -3, 9);
     }},
    {"curve_edit", kPreviewCurveEdit,
     [](RubberBand& b) {
       b.Curve.Points[0] = {-20, 0};
       b.Curve.Points[1] = {-10, 8};
       b.Curve.Points[2] = {0, 0};
       b.Curve.Count = 3;
       b.CurvePointIndex = 1;
       b.PreviewCurveEdit(-10, 8, 9);
     }},
    {"zoom_box", kPreviewZoomBox, [](RubberBand& b) { b.PreviewZoomBox(-10, 5, 9); }},
};

struct Kinds : BandFixture, testing::WithParamInterface<KindCase> {};

TEST_P(Kinds, StartedMovedAndEndedLeaveTheImageAsItWas) {
  const QImage before = image;
  GetParam().start(band);
  EXPECT_EQ(band.PreviewKind, GetParam().kind);
  EXPECT_EQ(canvas.Pen.Mode, CanvasPenMode::Copy);  // never left in not-XOR
  for (DPoint p : {DPoint{12, 7}, DPoint{15, -9}, DPoint{-3, 14}, DPoint{15, -9}}) {
    band.RedrawPreview(p, kPreviewRemove | kPreviewDraw);
    EXPECT_EQ(canvas.Pen.Mode, CanvasPenMode::Copy);
    EXPECT_NE(image, before) << "the band is visible";
  }
  band.EndPreview({15, -9});
  EXPECT_EQ(band.PreviewKind, kPreviewNone);
  EXPECT_EQ(image, before);
}

INSTANTIATE_TEST_SUITE_P(Bands, Kinds, testing::ValuesIn(kKinds),
                         [](const auto& i) { return std::string(i.param.name); });

struct Bands : BandFixture {};

TEST_F(Bands, FullRedrawShowsTheBandOnce) {
  band.PreviewLine(-10, 5, 9);
  band.RedrawPreview({12, 7}, kPreviewRemove | kPreviewDraw);
  const QImage once = image;
  // The redraw wipes the XOR figure and draws the page; the band is drawn anew.
  Background();
  band.RedrawPreview({12, 7}, kPreviewDraw);
  EXPECT_EQ(image, once);
  Background();
  const QImage clean = image;
  band.RedrawPreview({12, 7}, kPreviewDraw);
  band.EndPreview({12, 7});
  EXPECT_EQ(image, clean);
}

TEST_F(Bands, TemporaryCommandRemovesTheBandAndResumingRestoresIt) {
  const QImage clean = image;
  band.PreviewLine(-10, 5, 9);
  band.RedrawPreview({12, 7}, kPreviewRemove | kPreviewDraw);
  const QImage withLine = image;
  // the zoom box starts: the main window saved the kind, the start ends the band
  const int saved = band.PreviewKind;
  band.EndPreview({12, 7});
  EXPECT_EQ(image, clean);
  band.PreviewZoomBox(0, 0, 9);
  band.RedrawPreview({6, 6}, kPreviewRemove | kPreviewDraw);
  band.EndPreview({6, 6});
  EXPECT_EQ(image, clean);
  // resuming restores the kind and draws the stored figure again
  band.PreviewKind = saved;
  band.RedrawPreview({3, 3}, kPreviewRemove);
  EXPECT_EQ(image, withLine);
  band.EndPreview({3, 3});
  EXPECT_EQ(image, clean);
}

TEST_F(Bands, CurveWithTheCursorOnAnEnteredPointKeepsThePreviousBand) {
  const QImage clean = image;
  band.Curve.Points[0] = {-20, 0};
  band.Curve.Points[1] = {-10, 8};
  band.Curve.Count = 2;
  band.PreviewCurve(5, 5, 9);
  const QImage shown = image;
  band.RedrawPreview({-10, 8}, kPreviewRemove | kPreviewDraw);
  EXPECT_EQ(image, shown);
  // ending there still removes the band
  band.EndPreview({-10, 8});
  EXPECT_EQ(image, clean);
}

TEST_F(Bands, CurveNeedsTwoEnteredPoints) {
  const QImage clean = image;
  band.Curve.Points[0] = {-20, 0};
  band.Curve.Count = 1;
  band.PreviewCurve(5, 5, 9);
  EXPECT_EQ(band.PreviewKind, kPreviewNone);
  EXPECT_EQ(image, clean);
}

TEST_F(Bands, ThreePointBandOfCollinearPointsShowsNothing) {
  const QImage clean = image;
  band.PreviewCircle3Points(-10, 0, 1);
  band.PreviewCircle3Points(0, 0, 10);  // the cursor on the second point: no circle
  EXPECT_EQ(image, clean);
  band.RedrawPreview({10, 0}, kPreviewRemove | kPreviewDraw);  // still on the line
  EXPECT_EQ(image, clean);
  band.EndPreview({10, 0});
  EXPECT_EQ(image, clean);
}

TEST_F(Bands, EachKindKeepsItsOwnStateWhileAnotherRuns) {
  const QImage clean = image;
  band.PreviewCircle(0, 0, 9);
  band.RedrawPreview({5, 0}, kPreviewRemove | kPreviewDraw);
  const QImage withCircle = image;
  band.RedrawPreview({5, 0}, kPreviewRemove);  // suspended
  band.PreviewLine(-5, -5, 9);
  band.EndPreview({0, 0});
  band.PreviewKind = kPreviewCircle;
  band.RedrawPreview({9, 9}, kPreviewRemove);  // the radius 5 comes back
  EXPECT_EQ(image, withCircle);
  band.EndPreview({9, 9});
  EXPECT_EQ(image, clean);
}

TEST(CircleThroughThreePoints, CollinearGivesNone) {
  EXPECT_FALSE(CircleFrom3Points({0, 0}, {1, 1}, {2, 2}));
  const std::optional<CircleThrough> c = CircleFrom3Points({0, 0}, {2, 0}, {0, 2});
  ASSERT_TRUE(c);
  EXPECT_DOUBLE_EQ(c->cx, 1);
  EXPECT_DOUBLE_EQ(c->cy, 1);
  EXPECT_DOUBLE_EQ(c->r, std::sqrt(2.0));
}

TEST(OrthoBand, EqualOffsetsGiveTheVerticalLine) {
  EXPECT_EQ(OrthoLineEnd({0, 0}, {3, 3}), (DPoint{0, 3}));
  EXPECT_EQ(OrthoLineEnd({0, 0}, {4, 3}), (DPoint{4, 0}));
  EXPECT_EQ(OrthoLineEnd({0, 0}, {-2, 3}), (DPoint{0, 3}));
}

TEST(AngleBand, FootOnTheLineOfTheCommandAngle) {
  const DPoint f = AngleLineFoot({1, 1}, std::numbers::pi / 4, {3, 1});
  EXPECT_NEAR(f.x, 2, 1e-9);
  EXPECT_NEAR(f.y, 2, 1e-9);
}

TEST(CurveBand, NearlyRepeatedLastPointIsLeftOut) {
  EXPECT_EQ(CurvePreviewPoints({{0, 0}, {10, 0}, {10.05, -0.05}}).size(), 2u);
  EXPECT_EQ(CurvePreviewPoints({{0, 0}, {10, 0}, {10.05, 0.2}}).size(), 3u);
}

}  // namespace
