/*
 * Checks how dimensions, balloons and symbols turn into drawing primitives, and how those
 * primitives answer picking and snapping. Elements are added to a drawing held by the fixture,
 * then expanded into the fixture's shared buffer. Distances are measured against whatever that
 * buffer holds, so an expansion or a hand-added primitive has to come first. Snapping takes the
 * element itself and returns a point, or nothing for notes and symbols.
 */
#include "core/display/composite_expansion.h"

#include "expansion_fixture.h"
#include "tests/temp_folder.h"
#include "tests/core/model/fresh_drawing.h"

#include "core/files/figure_file.h"
#include "core/model/element_constructors.h"
#include "tests/pi.h"

#include <numbers>
#include <vector>

namespace {

struct Composite : ExpansionFixture {
  jv::Drawing d = jv::Fresh();
  std::filesystem::path noFolder = "/nonexistent-symbol-folder";

  // Horizontal dimension of (0, 0)-(10, 0) with its line at y = 5, filled
  // heads and the text "10" at (3, 5.5), 3.2 high and wide.
  const jv::tgDrawBase& Linear() {
    // Every call appends another dimension to the drawing, so a test that needs the same one again
    // reads it back from the drawing.
    const int i = jv::AddLinearDimensionElement(d, 3, 1, 3, 5, 0, 0, 10, 0, kPi / 2, 0, 6, 6, 0, 0, 0,
                                                    jv::DimTexts{"10", "", ""});
    return d.Elements.at(i);
  }
};

struct DistanceCase {
  const char* name;
  DPoint at;
  double distance;
};

const DistanceCase kDistances[] = {
    {"under_the_dimension_line", {5, 4.6}, 0.4},
    {"inside_the_text_box", {4, 7}, 1.0},  // its nearest edge, the left one
    {"beside_an_extension_line", {-0.25, 3}, 0.25},
    {"on_a_head_edge", {7.5, 5.25}, 0},
};

struct Picking : Composite, testing::WithParamInterface<DistanceCase> {};

TEST_P(Picking, FindsTheDimensionThroughItsPrimitives) {
  ASSERT_TRUE(ExpandCompositeElement(target, d, Linear(), noFolder));
  EXPECT_NEAR(PrimitiveDistance(buf(), 1.0, GetParam().at.x, GetParam().at.y), GetParam().distance, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Points, Picking, testing::ValuesIn(kDistances),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(Composite, TextBoxesGrowWithThePageSizeFactor) {
  buffer->AddPrimitive(pen, kPrimText, {0, 0, 0, 2}, "AB");
  // 2 paper mm at a factor of 3: a 6 x 6 box
  EXPECT_NEAR(PrimitiveDistance(buf(), 3.0, 3, 7), 1.0, 1e-9);
}

TEST_F(Composite, EmptyExpansionsAndEmptyTextsAreNeverPicked) {
  EXPECT_EQ(PrimitiveDistance(buf(), 1.0, 0, 0), kNoDistance);
  buffer->AddPrimitive(pen, kPrimText, {0, 0, 0, 2}, "");
  EXPECT_EQ(PrimitiveDistance(buf(), 1.0, 0, 0), kNoDistance);
}

TEST_F(Composite, OnPointSnapsToTheFootOnTheNearestLine) {
  // The dimension line is 0.2 below the point and the text box 0.3 above it, so the line wins.
  const auto onLine = CompositeOnPoint(target, d, Linear(), 4, 5.2);
  ASSERT_TRUE(onLine);
  EXPECT_NEAR(onLine->x, 4, 1e-9);
  EXPECT_NEAR(onLine->y, 5, 1e-9);
  const auto onExtension = CompositeOnPoint(target, d, d.Elements.back(), 0.3, 3);
  ASSERT_TRUE(onExtension);
  EXPECT_NEAR(onExtension->x, 0, 1e-9);
  EXPECT_NEAR(onExtension->y, 3, 1e-9);
}

TEST_F(Composite, OnPointSnapsToABalloonCircle) {
  const int i = jv::AddBalloonElement(d, 3, 1, 0, 0, 30, 0, 10, "", 0, 0);
  const auto p = CompositeOnPoint(target, d, d.Elements.at(i), 0, 12);
  ASSERT_TRUE(p);
  EXPECT_NEAR(p->x, 0, 1e-9);
  EXPECT_NEAR(p->y, 10, 1e-9);
}

TEST_F(Composite, OnPointIgnoresNotesAndSymbols) {
  jv::tgDrawBase note;
  note.Type = jv::kNote;
  EXPECT_FALSE(CompositeOnPoint(target, d, note, 0, 0));
  const int s = jv::AddSymbolElement(d, 0, 0, 0, 1, "x.jvs");
  EXPECT_FALSE(CompositeOnPoint(target, d, d.Elements.at(s), 0, 0));
}

TEST_F(Composite, SymbolsAreExpandedWithTheirStoredName) {
  jv::test::TempFolder folder;
  jv::Figure line;
  line.type = jv::kFigureLine;
  line.reals = {0, 0, 1, 0, 0};
  jv::test::WriteBytes(folder.path() / "bolt.jvs",
                       jv::FigureFileBytes(jv::FigureFileKind::Symbol, std::vector<jv::Figure>{line}));
  // The stored name differs in case from the file on disk and must still find it. The figure's
  // line from (0, 0) to (1, 0) then moves by the insertion point (5, 6).
  const int s = jv::AddSymbolElement(d, 5, 6, 0, 1, "BOLT.jvs");
  ASSERT_TRUE(ExpandCompositeElement(target, d, d.Elements.at(s), folder.path()));
  ExpectPrims(buf(), {Line(5, 6, 6, 6)});
}

// The window shows a symbol whose file is missing as a mark, picked
// through its frame; the roads that write or print figures get none of it.
TEST_F(Composite, AMissingSymbolIsPickedButNotOutput) {
  const int s = jv::AddSymbolElement(d, 5, 6, 0, 1, "gone.jvs");
  ASSERT_TRUE(ExpandCompositeElement(target, d, d.Elements.at(s), noFolder));
  EXPECT_TRUE(buf().MarkOnly);
  EXPECT_NEAR(PrimitiveDistance(buf(), 1.0, 4.5, 7), 0, 1e-9);  // on the frame's left side
  // The buffer still holds the mark from the expansion above, so a count of 0 also shows that the
  // old content is dropped. The call succeeds even though nothing is left to output.
  ASSERT_TRUE(ExpandCompositeForOutput(target, d, d.Elements.at(s), noFolder));
  EXPECT_EQ(buf().DrawBufCount, 0);
  // a dimension goes out whole
  ASSERT_TRUE(ExpandCompositeForOutput(target, d, Linear(), noFolder));
  EXPECT_GT(buf().DrawBufCount, 0);
}

TEST_F(Composite, OtherTypesLeaveTheBufferAlone) {
  // The primitive put in beforehand shows that a refused type returns false without emptying the
  // buffer.
  buffer->AddPrimitive(pen, kPrimLine, {0, 0, 1, 1});
  jv::tgDrawBase line;
  line.Type = jv::kLine;
  EXPECT_FALSE(ExpandCompositeElement(target, d, line, noFolder));
  EXPECT_EQ(buf().DrawBufCount, 1);
}

}  // namespace
