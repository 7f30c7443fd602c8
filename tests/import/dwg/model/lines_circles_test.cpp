/*
 * Checks the points, boxes and angles that lines, points, solids, circles, arcs and ellipses work
 * out when they are loaded. Loaded turns the raw fields into samples or dash ends, so fields and
 * patterns are set first and Loaded is called again after a change. An import's load drops the
 * samples of plain curves and the copied ends of solid lines; the tests compare such a curve with
 * one loaded the ordinary way and expect equal results, for plane boxes down to the bit. Sampling
 * is checked against angles worked out here.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "import/dwg/model/converter.h"
#include "import/dwg/model/drawn_entities.h"
#include "import/dwg/model/layout_walk.h"

namespace jv::dwg {
namespace {

// A tolerance of 0 asks for equal values, which the import tests below make use of.
void ExpectAt(const TFPoint& p, double x, double y, double z, double tol = 1e-9) {
  EXPECT_NEAR(p.X, x, tol);
  EXPECT_NEAR(p.Y, y, tol);
  EXPECT_NEAR(p.Z, z, tol);
}

// The data pointer must be a vector of points; points are appended, so callers clear it between
// uses.
void Collect(void* data, const TFPoint& p) { static_cast<std::vector<TFPoint>*>(data)->push_back(p); }

TEST(Lines, SolidAndDashedDottedPoints) {
  TcdDXFConverter conv;
  TcdDXFLine line;
  line.Point1 = {0, 0, 0};
  line.Point2 = {10, 0, 0};
  line.Loaded(&conv);
  ASSERT_EQ(line.DottedPoints.size(), 2u);
  ExpectAt(line.DottedPoints[1], 10, 0, 0);
  // Loading also gives an entity without a layer the layer 0, and one without a pattern the shared
  // default.
  EXPECT_EQ(line.Layer, conv.LayerByName("0"));
  EXPECT_EQ(line.Lines, &DefaultLines());

  TcdLines dashed;
  // One repeat is 1.5 long, so a line of 10 holds more than six. The output lists dash ends in
  // pairs, hence the even count.
  dashed.Ticks = {1, -0.5f};
  line.SetFLines(dashed);
  line.Loaded(&conv);
  EXPECT_GT(line.DottedPoints.size(), 4u);
  EXPECT_EQ(line.DottedPoints.size() % 2, 0u);
  // Without a line type the entity goes back to the shared default pattern.
  line.SetLType(nullptr);
  EXPECT_EQ(line.Lines, &DefaultLines());
}

TEST(Lines, PointsBoxesAndZThickness) {
  TcdDXFPoint point;
  point.Point1 = {3, 4, 5};
  // Loading works without a converter as well.
  point.Loaded(nullptr);
  const TFRect pb = point.GetBox();
  EXPECT_EQ(pb.Left, 3);
  EXPECT_EQ(pb.Right, 3);
  EXPECT_EQ(pb.Z1, 5);
  std::vector<TFPoint> got;
  EXPECT_TRUE(point.GetBoxPoints(true, Collect, &got));
  EXPECT_EQ(got.size(), 1u);

  TcdDXFLine line;
  line.Point2 = {1, 0, 0};
  line.ZThick = 3;
  EXPECT_EQ(line.GetBox().Z2, 3);
  got.clear();
  // With a Z thickness the line gives eight points and returns false; without it, it gives its two
  // ends and returns true.
  EXPECT_FALSE(line.GetBoxPoints(true, Collect, &got));
  EXPECT_EQ(got.size(), 8u);
  line.ZThick = 0;
  got.clear();
  EXPECT_TRUE(line.GetBoxPoints(true, Collect, &got));
  EXPECT_EQ(got.size(), 2u);

  // Half the weight goes to each side: the left edge moves from 0 to -1 and the top from 0 to 1.
  line.Thickness = 2;  // a line weight widens the box in X and Y only
  const TFRect wb = line.GetBox();
  EXPECT_EQ(wb.Left, -1);
  EXPECT_EQ(wb.Top, 1);
  EXPECT_EQ(wb.Z2, 0);
}

TEST(Lines, LineWeightIsTakenOnce) {
  TcdDXFLine line;
  line.SetLWeight(35);
  line.SetLWeight(50);
  // The weight comes in hundredths, so 35 gives 0.35; the later 50 is ignored because a weight is
  // already there.
  EXPECT_FLOAT_EQ(line.Thickness, 0.35f);
}

TEST(Solids, ExtrusionFlipsTheCornersButNotTheDottedEdge) {
  TcdDXFSolid solid;
  solid.Extrusion = {0, 0, -1};
  solid.Point1 = {1, 2, 3};
  solid.Point2 = {4, 5, 6};
  solid.Point3 = {7, 8, 9};
  solid.Point4 = {10, 11, 12};
  solid.Loaded(nullptr);
  // For an extrusion of minus Z the corners change sign in X and Z and keep their Y.
  ExpectAt(solid.Point1, -1, 2, -3);
  ExpectAt(solid.Point2, -4, 5, -6);
  ExpectAt(solid.Point3, -7, 8, -9);
  ExpectAt(solid.Point4, -10, 11, -12);
  ASSERT_EQ(solid.DottedPoints.size(), 2u);
  // The dotted edge is taken before the corners are flipped, so it still holds the raw
  // coordinates.
  ExpectAt(solid.DottedPoints[0], 1, 2, 3);
  ExpectAt(solid.DottedPoints[1], 4, 5, 6);
  std::vector<TFPoint> got;
  solid.GetBoxPoints(false, Collect, &got);
  EXPECT_EQ(got.size(), 4u);
}

// --- circles, arcs, ellipses ---

TEST(Circles, FullTurnWithTheDefaultParts) {
  TcdDXFConverter conv;
  TcdDXFCircle circle;
  circle.Point1 = {1, 1, 0};
  circle.Radius = 2;
  circle.Loaded(&conv);
  // The default of 47 parts gives 48 samples, since the start and the end of the turn are both
  // stored and fall on the same point.
  ASSERT_EQ(circle.PolyPoints.size(), 48u);
  ExpectAt(circle.PolyPoints.front(), 3, 1, 0);
  ExpectAt(circle.PolyPoints.back(), 3, 1, 0);
  EXPECT_TRUE(circle.GetClosed());
  // A solid curve has no second list: the dotted list is the samples themselves, so a change to
  // the samples shows in both.
  EXPECT_EQ(circle.DottedList, &circle.PolyPoints);
  // With 47 parts the nearest samples lie half a step, about 3.8 degrees, from the leftmost point,
  // so the box ends near -0.9955 instead of -1.
  EXPECT_NEAR(circle.GetBox().Left, -1, 1e-2);  // the samples miss 180 degrees

  conv.NumberOfPartsInCircle = 0;  // set directly, past the setter
  // A count of 0 can't divide the turn, so loading falls back to the default number of parts.
  circle.Loaded(&conv);
  EXPECT_EQ(circle.PolyPoints.size(), 48u);
  conv.SetNumberOfPartsInCircle(8);
  circle.Loaded(&conv);
  EXPECT_EQ(circle.PolyPoints.size(), 9u);
}

TEST(Circles, DashedCirclesCutTheirCurve) {
  TcdDXFCircle circle;
  circle.Radius = 10;
  TcdLines dashed;
  dashed.Ticks = {2, -1};
  circle.SetFLines(dashed);
  circle.Loaded(nullptr);
  ASSERT_NE(circle.DottedList, &circle.PolyPoints);
  // The circumference is about 62.8 and one repeat is 3 long, so some twenty dashes with two ends
  // each are expected.
  EXPECT_GT(circle.DottedList->size(), 20u);
}

// A circle, or an arc from `start` to `end` degrees.
std::unique_ptr<TcdDXFCircle> CircleOrArc(bool isArc, double start, double end) {
  // The angles are ignored for a circle, which runs through the full turn.
  if (!isArc) return std::make_unique<TcdDXFCircle>();
  auto arc = std::make_unique<TcdDXFArc>();
  arc->StartAngle = start;
  arc->EndAngle = end;
  return arc;
}

// Each sample is the one before turned by the step, but every sixteenth
// and the last are taken afresh from the angle: those are exact.
struct FreshSampleCase {
  const char* name;
  double start, end;  // already in order; a circle when both are unset
  int parts;
};
class FreshSampleTest : public testing::TestWithParam<FreshSampleCase> {};
// For 33 parts the exact samples are 0, 16, 32 and 33; the ones between carry the rounding of
// repeated turning and are held to 1e-12.
TEST_P(FreshSampleTest, EverySixteenthAndTheLastAreExact) {
  const FreshSampleCase& c = GetParam();
  TcdDXFConverter conv;
  conv.SetNumberOfPartsInCircle(c.parts);
  std::unique_ptr<TcdDXFCircle> curve = CircleOrArc(c.start != c.end, c.start, c.end);
  curve->Point1 = {3, -4, 0.5};
  curve->Radius = 2.75;
  curve->Loaded(&conv);
  const std::vector<TFPoint>& points = curve->PolyPoints;
  ASSERT_EQ(points.size(), static_cast<size_t>(c.parts) + 1);
  // The expected values have to be formed in the same steps as the samples, because they are
  // compared for equality and a different order could round differently.
  const double from = Radian(c.start == c.end ? 0 : c.start), to = Radian(c.start == c.end ? 360 : c.end);
  const double step = (to - from) / c.parts;
  for (int k = 0; k <= c.parts; ++k) {
    // The last angle is the end itself, as the start plus all the steps may miss it by a rounding
    // error.
    const double t = k == c.parts ? to : from + k * step;
    const double x = 2.75 * std::cos(t), y = 2.75 * std::sin(t);
    const TFPoint& p = points[static_cast<size_t>(k)];
    if (k % 16 == 0 || k == c.parts) {
      // Written out as a turn with cosine 1 and sine 0, the general form for a curve with a turned
      // axis.
      EXPECT_EQ(p.X, 3 + x * 1 - y * 0) << k;
      EXPECT_EQ(p.Y, -4 + x * 0 + y * 1) << k;
    } else {
      EXPECT_NEAR(p.X, 3 + x, 1e-12) << k;
      EXPECT_NEAR(p.Y, -4 + y, 1e-12) << k;
    }
    EXPECT_EQ(p.Z, 0.5);
  }
}
// The counts lie around 16: with 15 the last sample is the sole fresh one after the first, with 16
// the last is also the sixteenth, and with 17 two fresh samples follow each other.
INSTANTIATE_TEST_SUITE_P(Parts, FreshSampleTest,
                         testing::Values(FreshSampleCase{"TwoParts", 0, 0, 2}, FreshSampleCase{"Fifteen", 0, 0, 15},
                                         FreshSampleCase{"Sixteen", 0, 0, 16}, FreshSampleCase{"Seventeen", 0, 0, 17},
                                         FreshSampleCase{"DefaultCircle", 0, 0, 47},
                                         FreshSampleCase{"ArcOfThirtyThree", 20, 250, 33},
                                         FreshSampleCase{"ArcOfSixtyFour", 0, 90, 64}),
                         [](const testing::TestParamInfo<FreshSampleCase>& i) { return std::string(i.param.name); });

struct ArcCase {
  // The angles as given, then the range expected from them.
  double start, end, from, to;
};
class ArcSamplingTest : public testing::TestWithParam<ArcCase> {};
TEST_P(ArcSamplingTest, NormalisedAngles) {
  TcdDXFArc arc;
  arc.Radius = 1;
  arc.StartAngle = GetParam().start;
  arc.EndAngle = GetParam().end;
  const TcdCurveParams p = arc.Params();
  // A start beyond the end is moved back by a turn, so the range always rises: 350 to 10 becomes
  // -10 to 10. 540 is first brought to 180 and, being more than 30, becomes -180.
  EXPECT_DOUBLE_EQ(p.Start, GetParam().from);
  EXPECT_DOUBLE_EQ(p.End, GetParam().to);
  arc.Loaded(nullptr);
  EXPECT_FALSE(arc.GetClosed());
  const double a = Radian(GetParam().from), b = Radian(GetParam().to);
  ExpectAt(arc.PolyPoints.front(), std::cos(a), std::sin(a), 0);
  ExpectAt(arc.PolyPoints.back(), std::cos(b), std::sin(b), 0);
}
INSTANTIATE_TEST_SUITE_P(Angles, ArcSamplingTest,
                         testing::Values(ArcCase{350, 10, -10, 10}, ArcCase{90, 45, -270, 45},
                                         ArcCase{0, 90, 0, 90}, ArcCase{540, 30, -180, 30}));

// An import's load lets a plain curve's samples go; whoever asks for them
// afterwards gets exactly the points an ordinary load keeps.
struct ImportCurveCase {
  const char* name;
  // A function rather than an object, since the test needs two equal curves, one for each
  // converter.
  std::unique_ptr<TcdDXFCircle> (*make)();
  bool dashed;  // a dashed curve keeps its samples for its dashes
};
std::unique_ptr<TcdDXFCircle> PlainCircle() {
  auto c = std::make_unique<TcdDXFCircle>();
  c->Point1 = {1, 2, 0};
  c->Radius = 3;
  return c;
}
std::unique_ptr<TcdDXFCircle> PlainArc() {
  auto a = std::make_unique<TcdDXFArc>();
  a->Point1 = {2, -1, 0};
  a->Radius = 2;
  a->StartAngle = 30;
  a->EndAngle = 200;
  return a;
}
std::unique_ptr<TcdDXFCircle> ExtrudedArc() {
  auto a = std::make_unique<TcdDXFArc>();
  a->Point1 = {1, 0, 2};
  a->Radius = 1.5;
  // The arc passes through 0 degrees and is mirrored as well, so its samples need both the angle
  // range and the extrusion put right.
  a->StartAngle = 350;
  a->EndAngle = 100;
  a->Extrusion = {0, 0, -1};
  return a;
}
std::unique_ptr<TcdDXFCircle> TurnedEllipse() {
  auto e = std::make_unique<TcdDXFEllipse>();
  e->Point1 = {-1, 4, 0};
  // The axis is 5 long and slanted, so neither end of the ellipse lies on a coordinate direction
  // from its centre.
  e->MajorAxis = {3, 4, 0};
  e->Ratio = 0.25;
  e->StartAngle = 30;
  e->EndAngle = 300;
  return e;
}
std::unique_ptr<TcdDXFCircle> DashedCircle() {
  auto c = PlainCircle();
  TcdLines dashed;
  dashed.Ticks = {2, -1};
  c->SetFLines(dashed);
  return c;
}
class ImportCurveTest : public testing::TestWithParam<ImportCurveCase> {};
TEST_P(ImportCurveTest, SamplesAreMadeAgainAsTheyWere) {
  TcdDXFConverter plainConv, importConv;
  importConv.ImportMode = TcdImportMode::imImport;
  importConv.SetNumberOfPartsInCircle(7);  // few enough to give the box points
  plainConv.SetNumberOfPartsInCircle(7);
  auto kept = GetParam().make(), lean = GetParam().make();
  kept->Loaded(&plainConv);
  lean->Loaded(&importConv);
  // Checked before anything asks for the points, to be sure that the import load really dropped
  // them.
  EXPECT_EQ(lean->PolyPoints.empty(), !GetParam().dashed);
  // The returned reference may lead into this buffer, so it has to live as long as points is used.
  std::vector<TFPoint> scratch;
  const std::vector<TFPoint>& points = lean->CurvePoints(scratch);
  ASSERT_EQ(points.size(), kept->PolyPoints.size());
  for (size_t i = 0; i < points.size(); ++i) ExpectAt(points[i], kept->PolyPoints[i].X, kept->PolyPoints[i].Y, kept->PolyPoints[i].Z, 0);
  // The box must not depend on whether the samples were kept, so the six sides are compared for
  // equality.
  const TFRect a = kept->GetBox(), b = lean->GetBox();
  EXPECT_EQ(std::vector<double>({a.Left, a.Top, a.Z1, a.Right, a.Bottom, a.Z2}),
            std::vector<double>({b.Left, b.Top, b.Z1, b.Right, b.Bottom, b.Z2}));
  std::vector<TFPoint> keptCorners, leanCorners;
  EXPECT_EQ(kept->GetBoxPoints(true, Collect, &keptCorners), lean->GetBoxPoints(true, Collect, &leanCorners));
  ASSERT_EQ(keptCorners.size(), leanCorners.size());
  EXPECT_EQ(keptCorners.size(), 8u);
  for (size_t i = 0; i < keptCorners.size(); ++i) ExpectAt(leanCorners[i], keptCorners[i].X, keptCorners[i].Y, keptCorners[i].Z, 0);
  // The cast gives null for a curve that isn't an arc, and the end points are then not compared.
  if (auto* keptArc = As<TcdDXFArc>(kept.get())) {
    TcdCADIterate params;
    params.Matrix = IdentityMat();
    const TcdArcParams x = EntArc(keptArc, params), y = EntArc(As<TcdDXFArc>(lean.get()), params);
    ExpectAt(y.StartPoint, x.StartPoint.X, x.StartPoint.Y, x.StartPoint.Z, 0);
    ExpectAt(y.EndPoint, x.EndPoint.X, x.EndPoint.Y, x.EndPoint.Z, 0);
  }
}
INSTANTIATE_TEST_SUITE_P(Curves, ImportCurveTest,
                         testing::Values(ImportCurveCase{"PlainCircle", PlainCircle, false},
                                         ImportCurveCase{"PlainArc", PlainArc, false},
                                         ImportCurveCase{"ExtrudedArc", ExtrudedArc, false},
                                         ImportCurveCase{"TurnedEllipse", TurnedEllipse, false},
                                         ImportCurveCase{"DashedCircle", DashedCircle, true}),
                         [](const testing::TestParamInfo<ImportCurveCase>& i) { return std::string(i.param.name); });

// An import boxes a plain curve in the drawing's plane from the samples
// that reach furthest; the box is that of all its samples to the bit, also
// where samples round to one value or touch 0.
struct PlaneBoxCase {
  const char* name;
  double x, y, radius;
  double start, end;  // an arc's angles; a circle when both are 0
  int parts;
};
std::unique_ptr<TcdDXFCircle> PlaneCurve(const PlaneBoxCase& c) {
  // An arc from 0 to 0 can't be written as a case, because two zero angles mean a circle.
  std::unique_ptr<TcdDXFCircle> curve = CircleOrArc(c.start != 0 || c.end != 0, c.start, c.end);
  curve->Point1 = {c.x, c.y, 0.25};
  curve->Radius = c.radius;
  return curve;
}
// Comparing bits tells 0.0 from -0.0, which == treats as equal.
std::vector<uint64_t> BoxBits(const TFRect& b) {
  std::vector<uint64_t> bits;
  for (double v : {b.Left, b.Top, b.Z1, b.Right, b.Bottom, b.Z2}) bits.push_back(std::bit_cast<uint64_t>(v));
  return bits;
}
// The box an import keeps against the box of every sample of a view's load.
void ExpectPlaneBoxOfAllSamples(const PlaneBoxCase& c, TcdDXFConverter& plainConv, TcdDXFConverter& importConv) {
  auto kept = PlaneCurve(c), lean = PlaneCurve(c);
  kept->Loaded(&plainConv);
  lean->Loaded(&importConv);
  // If the samples were still there, the box could come from them and the comparison would prove
  // nothing. The assertion leaves just this helper, so a loop around it goes on.
  ASSERT_TRUE(lean->PolyPoints.empty());
  EXPECT_EQ(BoxBits(lean->GetBox()), BoxBits(kept->GetBox()))
      << c.name << " at " << c.x << "," << c.y << " r " << c.radius << " from " << c.start << " to " << c.end
      << " in " << c.parts;
}
class PlaneBoxTest : public testing::TestWithParam<PlaneBoxCase> {};
TEST_P(PlaneBoxTest, IsTheBoxOfAllSamples) {
  TcdDXFConverter plainConv, importConv;
  importConv.ImportMode = TcdImportMode::imImport;
  // Both converters need the same count, as the samples and so the box depend on it.
  plainConv.SetNumberOfPartsInCircle(GetParam().parts);
  importConv.SetNumberOfPartsInCircle(GetParam().parts);
  ExpectPlaneBoxOfAllSamples(GetParam(), plainConv, importConv);
}
// With 48 parts samples fall on 90, 180 and 270 degrees, with 47 on none of them. A radius of
// 1e-12 is lost when added to 1e6, so the samples there round to the centre's coordinates.
INSTANTIATE_TEST_SUITE_P(
    Curves, PlaneBoxTest,
    testing::Values(PlaneBoxCase{"Circle", 1, 2, 3, 0, 0, 47}, PlaneBoxCase{"EvenParts", 1, 2, 3, 0, 0, 48},
                    PlaneBoxCase{"TwoParts", 1, 2, 3, 0, 0, 2},
                    PlaneBoxCase{"ManyParts", -7, 5, 0.5, 0, 0, 5000},
                    PlaneBoxCase{"LeftSideOnZero", 3, 0, 3, 0, 0, 48},
                    PlaneBoxCase{"CentreOnMinusZero", -0.0, -0.0, 1, 0, 0, 47},
                    PlaneBoxCase{"ArcEndingOnZero", -2, 0, 2, 0, 180, 16},
                    PlaneBoxCase{"RadiusLostInTheCentre", 1e6, -1e6, 1e-12, 0, 0, 47},
                    PlaneBoxCase{"NoRadius", 4, 5, 0, 0, 0, 47}, PlaneBoxCase{"NegativeRadius", 4, 5, -2, 0, 0, 47},
                    PlaneBoxCase{"HugeRadius", 0, 0, 1e305, 0, 0, 47},
                    PlaneBoxCase{"ArcOverZeroDegrees", 1, 1, 2, 350, 10, 47},
                    PlaneBoxCase{"ArcOfNoAngle", 1, 1, 2, 90, 90, 47},
                    PlaneBoxCase{"TinyArc", 1, 1, 2, 44.999, 45.001, 47},
                    PlaneBoxCase{"ArcOfTurns", 1, 1, 2, 10, 1000, 47},
                    PlaneBoxCase{"ArcOfNegativeAngles", 1, 1, 2, -720, -700, 47},
                    PlaneBoxCase{"ArcFarAround", 1, 1, 2, 1e12, 1e12 + 30, 47}),
    [](const testing::TestParamInfo<PlaneBoxCase>& i) { return std::string(i.param.name); });

// Circles and arcs of many sizes and angles in turn, as a drawing holds
// them: the samples of one turn known from the circle before serve the
// next, never an arc's or another count's.
TEST(PlaneBox, CirclesAndArcsInTurnKeepTheBoxesOfAllSamples) {
  // The fixed seed repeats the same sequence, so a failing case comes back on the next run.
  std::mt19937 random(107);
  // The last range is an exponent: radii run from 1e-9 to 1e6.
  std::uniform_real_distribution<double> place(-1e4, 1e4), angle(-400, 400), scale(-9, 6);
  TcdDXFConverter plainConv, importConv;
  importConv.ImportMode = TcdImportMode::imImport;
  // The same two converters serve the whole run, so whatever is remembered from one curve or count
  // meets the next.
  for (int parts : {3, 7, 47, 48, 200}) {
    plainConv.SetNumberOfPartsInCircle(parts);
    importConv.SetNumberOfPartsInCircle(parts);
    for (int i = 0; i < 400; ++i) {
      PlaneBoxCase c{"random", place(random), place(random), std::pow(10.0, scale(random)), 0, 0, parts};
      // With the centre at minus the radius, the point at 0 degrees has X = 0, where the sign of
      // zero matters.
      if (i % 5 == 0) c.x = -c.radius;  // touching the Y axis
      // Odd turns are arcs and even ones circles, so the two kinds alternate.
      if (i % 2 == 1) {
        c.start = angle(random);
        // Now and then the arc covers a whole turn, which must not be mistaken for a circle with
        // its start at 0.
        c.end = i % 7 == 0 ? c.start + 360 : angle(random);
      }
      ExpectPlaneBoxOfAllSamples(c, plainConv, importConv);
    }
  }
}

TEST(Lines, ImportLoadKeepsNoCopyOfASolidLinesEnds) {
  TcdDXFConverter conv;
  conv.ImportMode = TcdImportMode::imImport;
  TcdDXFLine line;
  line.Point2 = {10, 0, 0};
  line.Loaded(&conv);
  // The two ends are already in Point1 and Point2; the dash ends of a patterned line are stored
  // even in an import.
  EXPECT_TRUE(line.DottedPoints.empty());
  TcdLines dashed;
  dashed.Ticks = {1, -0.5f};
  line.SetFLines(dashed);
  line.Loaded(&conv);
  EXPECT_GT(line.DottedPoints.size(), 4u);
}

TEST(Arcs, EndPointsLieOnTheCircleAfterTheExtrusion) {
  TcdDXFArc arc;
  arc.Point1 = {1, 0, 2};
  arc.Radius = 1;
  arc.StartAngle = 0;
  arc.EndAngle = 90;
  arc.Extrusion = {0, 0, -1};
  arc.Loaded(nullptr);
  // Before the extrusion the arc runs from (2,0,2) to (1,1,2); changing the sign of X and Z gives
  // the points expected here, and the samples must agree with them.
  ExpectAt(arc.GetStartingPoint(), -2, 0, -2);
  ExpectAt(arc.GetEndingPoint(), -1, 1, -2);
  ExpectAt(arc.PolyPoints.front(), -2, 0, -2);
  ExpectAt(arc.PolyPoints.back(), -1, 1, -2);
}

TEST(Ellipses, RadiiTurnAndOpenFullTurn) {
  TcdDXFEllipse e;
  e.Point1 = {1, 1, 0};
  e.MajorAxis = {4, 0, 0};
  e.Ratio = 0.5;
  e.StartAngle = 0;
  e.EndAngle = 360;
  e.Loaded(nullptr);
  EXPECT_EQ(e.Radius, 4);
  const TcdCurveParams p = e.Params();
  // The second radius is the length of the major axis times the ratio, 4 * 0.5.
  EXPECT_EQ(p.RY, 2);
  EXPECT_EQ(p.Start, 0);
  // The end stays at 360 and isn't reduced to 0, which would leave an empty range.
  EXPECT_EQ(p.End, 360);
  // Unlike a circle, an ellipse over the full turn counts as open although its first and last
  // samples meet.
  EXPECT_FALSE(e.GetClosed());
  ExpectAt(e.PolyPoints.front(), 5, 1, 0);
  ExpectAt(e.PolyPoints.back(), 5, 1, 0);
  EXPECT_NEAR(e.GetBox().Top, 3, 0.01);

  // An axis of no length has no direction; the turn then comes out as cosine 0 and sine 1, a
  // quarter turn.
  e.MajorAxis = {0, 0, 0};
  e.Loaded(nullptr);
  const TcdCurveParams z = e.Params();
  EXPECT_EQ(z.C, 0);
  EXPECT_EQ(z.S, 1);

  TcdDXFEllipse turned;
  turned.MajorAxis = {0, 2, 0};
  turned.Ratio = 0.5;
  turned.StartAngle = 0;
  turned.EndAngle = 90;
  turned.Loaded(nullptr);
  EXPECT_NEAR(turned.AxisAngle, std::numbers::pi / 2, 1e-12);
  ExpectAt(turned.PolyPoints.front(), 0, 2, 0);
  // At parameter 90 the point lies on the minor axis, 2 * 0.5 = 1 long and a quarter turn on from
  // the major one, so it is (-1,0).
  ExpectAt(turned.PolyPoints.back(), -1, 0, 0);
}

// Parameters many turns apart run from where each lies in the turn, as
// every reader takes them (ezdxf: 10 to 800 degrees is 10 to 80); once the
// end was cut to a whole turn from the start.
TEST(Ellipses, ParametersManyTurnsApartComeInOneTurn) {
  TcdDXFEllipse e;
  e.MajorAxis = {1, 0, 0};
  e.Ratio = 1;
  e.StartAngle = 10;
  e.EndAngle = 800;
  // The comma makes sure that Loaded has run before Params is read.
  const TcdCurveParams p = (e.Loaded(nullptr), e.Params());
  EXPECT_EQ(p.Start, 10);
  // 800 less two turns is 80.
  EXPECT_EQ(p.End, 80);
  // Whole turns apart: the whole ellipse.
  e.EndAngle = 730;
  // 10 and 730 fall on the same place in the turn, and that is taken as the whole ellipse and not
  // as an empty arc. Params follows the changed angle without another load.
  EXPECT_EQ(e.Params().Start, 0);
  EXPECT_EQ(e.Params().End, 360);
}

}  // namespace
}  // namespace jv::dwg
