// Rubber bands never leave traces: every kind started, moved and ended gives
// back the image it started on, a full redraw shows the band once, and a
// band suspended for a temporary command comes back as it was.
#include "core/display/draw_fixture.h"
#include "core/geometry/geometry_helpers.h"
#include "core/display/primitive_buffer.h"
#include "core/files/figure_file.h"
#include "core/interaction/rubber_band.h"
#include "core/model/element_constructors.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <vector>

namespace {

struct BandFixture : DrawFixture {
  RubberBand band{dc};
  BandFixture() {
    // Something under the band, so XOR has more than white to work on.
    dc.SelectPen(3, 0, 1);
    dc.DrawLine(-20, -10, 20, 10);
    dc.DrawArc(0, 0, 8, 0, jv::kTwoPi);
  }
  // Stands in for a page redraw. It must repeat the constructor's drawing exactly, because the
  // full-redraw test compares a picture begun there with one begun here.
  void Background() {
    image.fill(kScreen);
    dc.SelectPen(3, 0, 1);
    dc.DrawLine(-20, -10, 20, 10);
    dc.DrawArc(0, 0, 8, 0, jv::kTwoPi);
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
       // Two calls bring this band up: the first enters P1, the second P2. The cursor supplies the
       // third point.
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
       // Index 1 selects the middle of the three points, and the start is given at that point's
       // own position, (-10, 8).
       b.Curve.Points[0] = {-20, 0};
       b.Curve.Points[1] = {-10, 8};
       b.Curve.Points[2] = {0, 0};
       b.Curve.Count = 3;
       b.CurvePointIndex = 1;
       b.PreviewCurveEdit(-10, 8, 9);
     }},
    {"zoom_box", kPreviewZoomBox, [](RubberBand& b) { b.PreviewZoomBox(-10, 5, 9); }},
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// beside the one that comes with the fixture.
struct Kinds : BandFixture, testing::WithParamInterface<KindCase> {};

TEST_P(Kinds, StartedMovedAndEndedLeaveTheImageAsItWas) {
  const QImage before = image;
  GetParam().start(band);
  EXPECT_EQ(band.PreviewKind, GetParam().kind);
  EXPECT_EQ(canvas.Pen.Mode, CanvasPenMode::Copy);  // never left in not-XOR
  // (15, -9) is reached from (12, 7) and again from (-3, 14), so the removal has to go by the
  // figure last drawn and not by the new cursor.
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
  // Only the draw flag is given, because the wipe has already taken the old figure away. In XOR a
  // removal would draw that figure again and leave it as a trace.
  band.RedrawPreview({12, 7}, kPreviewDraw);
  EXPECT_EQ(image, once);
  Background();
  const QImage clean = image;
  // A figure drawn with the draw flag alone must be stored too, otherwise EndPreview could not
  // take it away.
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
  // The remove flag toggles the stored figure: with no band on the picture it draws the line to
  // (12, 7) again. The cursor at (3, 3) plays no part.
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
  // (-10, 8) equals Points[1], so no new curve is drawn. The removal has to be skipped as well, or
  // the curve to (5, 5) would vanish while the cursor rests there.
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
  // The points all lie on y = 0, so no circle passes through them. The band must also know that it
  // drew nothing, since an XOR removal of a figure never drawn would put ink on the picture.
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
  // A line is started and ended in between. If both kinds shared one store, its points would
  // overwrite the circle's.
  band.PreviewLine(-5, -5, 9);
  band.EndPreview({0, 0});
  band.PreviewKind = kPreviewCircle;
  // With the circle off the picture, this flag draws it again from the stored figure. Taken from
  // the cursor at (9, 9), the radius would be about 12.7.
  band.RedrawPreview({9, 9}, kPreviewRemove);  // the radius 5 comes back
  EXPECT_EQ(image, withCircle);
  band.EndPreview({9, 9});
  EXPECT_EQ(image, clean);
}

TEST(CircleThroughThreePoints, CollinearGivesNone) {
  EXPECT_FALSE(CircleFrom3Points({0, 0}, {1, 1}, {2, 2}));
  // The right angle at (0, 0) makes the side from (2, 0) to (0, 2) a diameter. Its middle is the
  // centre and half its length the radius.
  const std::optional<CircleThrough> c = CircleFrom3Points({0, 0}, {2, 0}, {0, 2});
  ASSERT_TRUE(c);
  EXPECT_DOUBLE_EQ(c->cx, 1);
  EXPECT_DOUBLE_EQ(c->cy, 1);
  EXPECT_DOUBLE_EQ(c->r, std::sqrt(2.0));
}

// The end keeps the larger offset and takes the other coordinate from the start: (4, 3) gives (4,
// 0). Horizontal needs a strictly larger x offset, so the tie at (3, 3) goes to the vertical.
TEST(OrthoBand, EqualOffsetsGiveTheVerticalLine) {
  EXPECT_EQ(OrthoLineEnd({0, 0}, {3, 3}), (DPoint{0, 3}));
  EXPECT_EQ(OrthoLineEnd({0, 0}, {4, 3}), (DPoint{4, 0}));
  EXPECT_EQ(OrthoLineEnd({0, 0}, {-2, 3}), (DPoint{0, 3}));
}

TEST(AngleBand, FootOnTheLineOfTheCommandAngle) {
  // The cursor is (2, 0) away from the start. Along 45 degrees that is 2 * cos(45), about 1.414,
  // which adds 1 to each coordinate of (1, 1).
  const DPoint f = AngleLineFoot({1, 1}, std::numbers::pi / 4, {3, 1});
  EXPECT_NEAR(f.x, 2, 1e-9);
  EXPECT_NEAR(f.y, 2, 1e-9);
}

// Both last points are 0.05 off in x. The one also 0.05 off in y is dropped, the one 0.2 off in y
// stays, so being close in one coordinate is not enough.
TEST(CurveBand, NearlyRepeatedLastPointIsLeftOut) {
  EXPECT_EQ(CurvePreviewPoints({{0, 0}, {10, 0}, {10.05, -0.05}}).size(), 2u);
  EXPECT_EQ(CurvePreviewPoints({{0, 0}, {10, 0}, {10.05, 0.2}}).size(), 3u);
}

}  // namespace

namespace {

// Moved dimensions, notes, annotations and symbols drawn through their
// expansion; the element itself never changes.
struct CompositeCase {
  const char* name;
  int (*make)(jv::Drawing&);
  void (*start)(RubberBand&, int element);
};

int Dimension(jv::Drawing& d) {
  return jv::AddLinearDimensionElement(d, 1, 1, 0, 10, -10, 0, 10, 0, std::numbers::pi / 2, 0, 1, 1, 0, 0, 0,
                                           {"20", "", ""});
}
int Note(jv::Drawing& d) { return jv::AddTextElement(d, jv::ModelSettings{}, 1, 0, 0, 0, 3.5, "AB", "", 0); }
int Arrow(jv::Drawing& d) { return jv::AddArrowElement(d, 1, 1, -10, 0, 0, 5, 1); }
int Symbol(jv::Drawing& d) { return jv::AddSymbolElement(d, 0, 0, 0, 1, "BAND.JVS"); }

// symbol_place ignores the element index and draws from the file name. Its element is made all the
// same, because the test needs one to check that it stays unchanged.
const CompositeCase kComposites[] = {
    {"dimension_move", Dimension, [](RubberBand& b, int e) { b.PreviewDimensionMove(0, 10, 9, e); }},
    {"note_move", Note, [](RubberBand& b, int e) { b.PreviewTextMove(0, 0, 9, e); }},
    {"arrow_head_move",
     Arrow,
     [](RubberBand& b, int e) {
       b.NotePointIndex = 1;
       b.PreviewTextMove(0, 5, 9, e);
     }},
    // a symbol drawn from its file (a line and a circle)
    {"symbol_place", Symbol, [](RubberBand& b, int) { b.PreviewSymbol(0, 0, 9, 0, 1, "BAND.JVS"); }},
    {"symbol_move", Symbol, [](RubberBand& b, int e) { b.PreviewSymbolMove(0, 0, 9, e); }},
};

struct Composites : BandFixture, testing::WithParamInterface<CompositeCase> {
  jv::Drawing drawing;
  std::unique_ptr<PrimitiveBuffer> buffer = std::make_unique<PrimitiveBuffer>();
  Composites() {
    drawing.Pages.resize(1);
    drawing.Pages[0].Layers.resize(1);
    band.Drawing = &drawing;
    band.Expansion = [this] { return ExpansionTarget{*buffer, dc, UpdateScaledSizes(DimensionSettings{}, 1.0)}; };
    band.SymbolFolder = testing::TempDir();
    jv::Figure line{.type = jv::kFigureLine, .reals = {-5, 0, 5, 0, 0}};
    jv::Figure circle{.type = jv::kFigureCircle, .reals = {0, 0, 3, 0, 2 * std::numbers::pi}};
    const std::vector<jv::Figure> figures{line, circle};
    const std::vector<uint8_t> bytes = jv::FigureFileBytes(jv::FigureFileKind::Symbol, figures);
    // The stream is a temporary, so the file is closed at the end of this statement, before a test
    // reads it.
    std::ofstream(std::filesystem::path(testing::TempDir()) / "BAND.JVS", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
};

TEST_P(Composites, FollowTheCursorAndLeaveNoTraces) {
  const int e = GetParam().make(drawing);
  ASSERT_GE(e, 0);
  // A copy, not a reference: compared with itself the element could never show a change.
  const jv::tgDrawBase original = drawing.Elements[e];
  const QImage before = image;
  GetParam().start(band, e);
  EXPECT_EQ(canvas.Pen.Mode, CanvasPenMode::Copy);
  for (DPoint p : {DPoint{12, 7}, DPoint{-15, -9}}) {
    band.RedrawPreview(p, kPreviewRemove | kPreviewDraw);
    EXPECT_NE(image, before) << "the moved figure is visible";
  }
  band.EndPreview({-15, -9});
  EXPECT_EQ(image, before);
  EXPECT_EQ(drawing.Elements[e], original);
}

INSTANTIATE_TEST_SUITE_P(Bands, Composites, testing::ValuesIn(kComposites),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace

namespace {

// Built on DrawFixture and not BandFixture, so the background strokes are missing and ink found
// near a point comes from the arc.
struct ArcBand : DrawFixture {
  RubberBand band{dc};
  // Ink anywhere in the 5 x 5 pixels around the world point.
  bool InkNear(double x, double y) {
    const DPoint s = view.WorldToScreenRounded(x, y);
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx)
        if (IsInk(image, int(s.x) + dx, int(s.y) + dy, kScreen)) return true;
    return false;
  }
};

// P1 (-10, 0) and P2 (0, 10) on the circle of radius 10 about the origin.
TEST_F(ArcBand, ThreePointArcRunsThroughTheSecondPointOnEitherSide) {
  band.PreviewArc3Points(-10, 0, 1);
  band.PreviewArc3Points(0, 10, 10);
  // right of P1 -> P2: the upper half from (10, 0) round to P1
  band.RedrawPreview({10, 0}, kPreviewRemove | kPreviewDraw);
  EXPECT_TRUE(InkNear(0, 10));
  EXPECT_FALSE(InkNear(0, -10));
  // left of it: the long way from P1 down and round to the cursor, still through P2
  band.RedrawPreview({-7.0710678118654755, 7.0710678118654755}, kPreviewRemove | kPreviewDraw);
  EXPECT_TRUE(InkNear(0, 10));
  // The cursor sits at 135 degrees, between P2 at 90 and P1 at 180. The arc runs from 180 through
  // 270 and 0 to 135, which is 315 degrees, so the bottom has ink and the point at 157.5 degrees
  // has none.
  EXPECT_TRUE(InkNear(0, -10));
  EXPECT_FALSE(InkNear(-9.2387953251128674, 3.8268343236508979)) << "the short way is left out";
  band.EndPreview({0, 0});
  EXPECT_EQ(RowText(image, 60, 0, 199), std::string(200, '.'));
}

}  // namespace
