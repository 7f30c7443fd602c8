// Drawing, editing and exploding curves through the dispatcher.
#include <cmath>

#include "commands/create/curve_commands.h"
#include "core/display/bezier.h"
#include "create_fixture.h"

namespace {

using namespace create_test;
using jv::tgDrawBase;

// Entered points gather in form.rubberBand.Curve until the end event turns them into an element;
// that element holds a block number and a count, and PointsOf follows them into the drawing's
// CurvePoints. Command 2130 makes an open curve, 2140 a closed one, 2150 moves one point and 2160
// replaces a curve by lines. The tests for the last two place their curve with Curve() and then go
// through start, pick and value or point in that order. Results are read from the form, the host
// double and the recorded beeps and messages.
class CurveCommands : public CreateTest {
 protected:
  // The space after "point" and the one before "next" belong to the texts: the prompt is put
  // together as text, number, text, and Prompt() expects "point 4 next".
  CurveCommands() { jv::ProgramTexts().SetLines({"(2131)point ", "(2132) next", "(2133)too few", "(2163)spans", "(0446)joined", "(0447)too small"}); }

  std::string Prompt(int n) const { return "point " + std::to_string(n) + " next"; }
  // The count comes from the element and not from the block, so a wrong count written to the
  // element shows up as a wrong number of points.
  std::vector<jv::DPoint> PointsOf(const tgDrawBase& curve) const {
    std::vector<jv::DPoint> out;
    const auto& block = form.drawing.CurvePoints.at(curve.Int(jv::kCurveBlockOffset));
    for (int i = 0; i < curve.Int(jv::kCurveCountOffset); ++i) out.push_back({block.P[i].x, block.P[i].y});
    return out;
  }
  // Colour 4, line type 2 and width 3 differ from one another, so the explode test can tell
  // whether the lines took each value from the curve and did not mix them up.
  int Curve(std::vector<jv::tgPoint> points, bool closed) {
    return jv::AddCurveElement(form.drawing, 4, 2, 3, points, closed);
  }
};

// Four points make three spans when open and four when closed; the line counts expected below,
// such as 30 and 40, rest on that.
const std::vector<jv::tgPoint> kFour = {{0, 0}, {10, 5}, {20, 0}, {30, 5}};

// ---- 2130 and 2140 -----------------------------------------------------------

TEST_F(CurveCommands, ThreePointsAndEndMakeTheCurveOfTheEnteredPoints) {
  // Both commands run in one drawing, so made[0] below is the curve of 2130 and made[1] that of
  // 2140.
  for (const int command : {2130, 2140}) {
    Start(command);
    EXPECT_EQ(host.caption, Prompt(1));
    EXPECT_EQ(form.input.PickMask, 0x3F);
    EXPECT_EQ(form.input.InputFlags, 0x11);
    Snap(0, 0);
    Free(10, 5);
    EXPECT_EQ(form.input.PreviewKind, 0) << "no band before the third point";
    TypedXY(20, 0);
    EXPECT_EQ(form.input.PreviewKind, jv::kPreviewCurve);
    EXPECT_EQ(host.caption, Prompt(4));
    // The end event must not take the cursor as a fourth point: the curve still has three points
    // and ends at (20, 0), not at (25, 9).
    form.input.CurrentPoint = {25, 9};  // the cursor has moved on
    Event(jv::kEventEnd);
    EXPECT_EQ(form.input.PreviewKind, 0);
    EXPECT_EQ(host.step, 1);
  }
  const auto made = Made(0);
  ASSERT_EQ(made.size(), 2u);
  for (const tgDrawBase& curve : made) {
    EXPECT_EQ(curve.Type, jv::kCurve);
    const auto points = PointsOf(curve);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[2].x, 20);
    EXPECT_EQ(points[2].y, 0);
  }
  EXPECT_EQ(made[0].Byte(jv::kCurveClosedOffset), 0);
  EXPECT_EQ(made[1].Byte(jv::kCurveClosedOffset), 1);
  ASSERT_EQ(form.drawing.UndoList.size(), 2u);
  EXPECT_EQ(form.drawing.UndoList[0].UndoKind, 0);
}

TEST_F(CurveCommands, EndWithTwoPointsShowsItsTextAndAddingGoesOn) {
  Start(2130);
  Snap(0, 0);
  Snap(5, 5);
  Event(jv::kEventEnd);
  EXPECT_EQ(Messages(), std::vector<std::string>{"too few"});
  EXPECT_EQ(host.step, 1);
  // The refused end kept the two points already entered, so one more point is enough and the curve
  // comes out with three.
  Snap(10, 0);
  Event(jv::kEventEnd);
  const auto made = Made(0);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(PointsOf(made[0]).size(), 3u);
}

TEST_F(CurveCommands, PromptCountsUpAndBackspaceDropsPoints) {
  Start(2130);
  Event(jv::kEventBackspace);
  EXPECT_EQ(ui.beeps, 1);
  // Squares keep the points apart: (0, 0), (1, 1) and (2, 4). A repeated point would be refused
  // and the prompt would not reach 4.
  for (int i = 0; i < 3; ++i) Snap(i, i * i);
  EXPECT_EQ(host.caption, Prompt(4));
  Event(jv::kEventBackspace);
  EXPECT_EQ(host.caption, Prompt(3));
  // Two points left by a backspace keep the preview on, although entering the first two points
  // does not switch it on. It goes off when one point is left.
  EXPECT_EQ(form.input.PreviewKind, jv::kPreviewCurve);
  Event(jv::kEventBackspace);
  EXPECT_EQ(host.caption, Prompt(2));
  EXPECT_EQ(form.input.PreviewKind, 0);
  Event(jv::kEventBackspace);
  EXPECT_EQ(host.caption, Prompt(1));
  EXPECT_EQ(form.rubberBand.Curve.Count, 0);
  Event(jv::kEventBackspace);
  EXPECT_EQ(ui.beeps, 2);
  EXPECT_EQ(host.step, 1);
}

TEST_F(CurveCommands, RepeatedPointAndTheHundredthPointOnlyBeep) {
  Start(2130);
  Snap(1, 1);
  Snap(1, 1);
  EXPECT_EQ(ui.beeps, 1);
  // This adds 98 points to the one at (1, 1), which makes 99, the most a curve takes. The prompt
  // then asks for point 100, but the next point is refused with a beep.
  for (int i = 2; i <= 99; ++i) Snap(i, i % 2);
  EXPECT_EQ(ui.beeps, 1);
  EXPECT_EQ(form.rubberBand.Curve.Count, 99);
  EXPECT_EQ(host.caption, Prompt(100));
  Snap(500, 0);
  EXPECT_EQ(ui.beeps, 2);
  EXPECT_EQ(form.rubberBand.Curve.Count, 99);
  Event(jv::kEventEnd);
  const auto made = Made(0);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(PointsOf(made[0]).size(), 99u);
}

TEST_F(CurveCommands, PickedElementGivesItsEndPoint) {
  // The line is element 0, so Made(1) further down leaves it out and returns just the curve.
  const int line = Line(0, 0, 10, 0);
  Start(2130);
  Pick(line, 1, 0);
  Snap(5, 5);
  // The pick at x = 9 is nearer the end at x = 10 and yields that end. Picking there again yields
  // the same point, which is refused like any repeated point.
  Pick(line, 9, 0);
  Pick(line, 9, 0);
  EXPECT_EQ(ui.beeps, 1) << "the same end again";
  Event(jv::kEventEnd);
  const auto made = Made(1);
  ASSERT_EQ(made.size(), 1u);
  const auto points = PointsOf(made[0]);
  ASSERT_EQ(points.size(), 3u);
  EXPECT_EQ(points[0].x, 0);
  EXPECT_EQ(points[2].x, 10);
}

// ---- 2160 ------------------------------------------------------------------

// Every end of every line lies on the drawn curve, and the chain runs
// through each curve point, ends included.
void ExpectChainOnCurve(const std::vector<tgDrawBase>& lines, const std::vector<jv::tgPoint>& points, bool closed,
                        int perSpan) {
  std::vector<jv::DPoint> pts;
  for (const auto& p : points) pts.push_back({p.x, p.y});
  // The curve is sampled six times as finely as the lines divide it, so with 10 pieces a span each
  // line end should meet every sixth sample. That allows a tolerance of 1e-9 without computing a
  // distance to the curve.
  const std::vector<jv::DPoint> fine = jv::CurveStepPoints(pts, closed, perSpan * 6);
  const auto onCurve = [&](double x, double y) {
    for (const jv::DPoint& q : fine)
      if (std::hypot(q.x - x, q.y - y) < 1e-9) return true;
    return false;
  };
  // Testing the far ends is enough here, because each start must equal the previous end exactly;
  // the very first start is compared with the first curve point below.
  for (size_t k = 0; k < lines.size(); ++k) {
    EXPECT_TRUE(onCurve(lines[k].R(2), lines[k].R(3))) << k;
    if (k > 0) {
      EXPECT_EQ(lines[k].R(0), lines[k - 1].R(2));
      EXPECT_EQ(lines[k].R(1), lines[k - 1].R(3));
    }
  }
  // A closed curve has one more span, from the last point back to the first: four points with 10
  // pieces give 40 lines, against 30 when open.
  const size_t spans = closed ? points.size() : points.size() - 1;
  ASSERT_EQ(lines.size(), spans * perSpan);
  for (size_t i = 0; i < spans; ++i) {
    const tgDrawBase& l = lines[i * perSpan];
    EXPECT_NEAR(l.R(0), points[i].x, 1e-9) << i;
    EXPECT_NEAR(l.R(1), points[i].y, 1e-9) << i;
  }
  const tgDrawBase& last = lines.back();
  const jv::tgPoint end = closed ? points.front() : points.back();
  EXPECT_NEAR(last.R(2), end.x, 1e-9);
  EXPECT_NEAR(last.R(3), end.y, 1e-9);
}

TEST_F(CurveCommands, ExplodeMakesLinesOnTheCurveOneSpanMoreWhenClosed) {
  for (const bool closed : {false, true}) {
    const int curve = Curve(kFour, closed);
    // Taken after the curve is added, so Made(before) holds this round's lines and nothing left
    // from the round before.
    const size_t before = form.drawing.Elements.size();
    Start(2160);
    EXPECT_EQ(form.input.PickMask, 0x40);
    Pick(curve, 10, 5);
    EXPECT_EQ(host.hint, Hint(0x2162));
    EXPECT_EQ(host.repeat, 10.0);
    Typed(10);
    EXPECT_EQ(host.step, 1);
    const auto lines = Made(before);
    ASSERT_EQ(lines.size(), closed ? 40u : 30u);
    for (const tgDrawBase& l : lines) {
      EXPECT_EQ(l.Type, jv::kLine);
      EXPECT_EQ(l.Color, 4);
      EXPECT_EQ(l.LineType, 2);
      EXPECT_EQ(l.LineWidth, 3);
    }
    ExpectChainOnCurve(lines, kFour, closed, 10);
    EXPECT_TRUE(form.drawing.Elements[curve].Deleted);
  }
}

// A span too short for its pieces is one line joined to its neighbours; a
// curve too short for any line stays, and each is said.
TEST_F(CurveCommands, ExplodeJoinsPiecesTooShortAndKeepsACurveTooShortForALine) {
  const struct {
    std::vector<jv::tgPoint> points;
    size_t least, most;
    std::vector<std::string> said;
  } rows[] = {
      {{{0, 0}, {10, 0}, {10.0005, 0.0002}, {20, 5}}, 20, 29, {"joined"}},
      {{{0, 0}, {0.0003, 0}, {0.0006, 0.0001}}, 0, 0, {"too small"}},
  };
  // The first row asks for 3 x 10 pieces, but its middle span is only about 0.0005 long, below the
  // 0.001 a line needs, so fewer than 30 lines remain. The second curve is about 0.0006 long in
  // all and gives none.
  for (const auto& row : rows) {
    ui.messages.clear();
    const int curve = Curve(row.points, false);
    const size_t before = form.drawing.Elements.size();
    Start(2160);
    Pick(curve, row.points[1].x, row.points[1].y);
    Typed(10);
    const auto lines = Made(before);
    EXPECT_GE(lines.size(), row.least);
    EXPECT_LE(lines.size(), row.most);
    EXPECT_EQ(Messages(), row.said);
    // The curve may go only when lines take its place; otherwise the drawing would lose it with
    // nothing in return.
    EXPECT_EQ(form.drawing.Elements[curve].Deleted != 0, !lines.empty());
    if (!lines.empty())
      ExpectJoinedChain(lines, {row.points.front().x, row.points.front().y},
                        {row.points.back().x, row.points.back().y});
  }
}

TEST_F(CurveCommands, ExplodeCountIsCutTowardZeroBeforeItsRangeIsTested) {
  const int curve = Curve(kFour, false);
  Start(2160);
  Pick(curve, 10, 5);
  // 2.5 becomes 2 and is refused, as is 21, and the step stays at 2 so that another count can be
  // typed without a new pick. -20.9 becomes -20 and counts as 20, giving 3 x 20 = 60 lines.
  Typed(2.5);
  Typed(21);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"spans", "spans"}));
  EXPECT_EQ(host.step, 2);
  Typed(-20.9);
  EXPECT_EQ(Made(1).size(), 60u);
}

TEST_F(CurveCommands, ExplodeUndoesCurveFirstThenLines) {
  const int curve = Curve(kFour, false);
  Start(2160);
  Pick(curve, 10, 5);
  Typed(3);
  ASSERT_EQ(Made(0).size(), 9u);
  // Exploding takes two undo steps. After the first, the curve is back beside its 9 lines, which
  // makes 10 elements; the second removes the lines and leaves the curve alone.
  ASSERT_EQ(jv::UndoEdit(form.drawing), jv::HistoryStep::Done);
  EXPECT_FALSE(form.drawing.Elements[curve].Deleted);
  EXPECT_EQ(Made(0).size(), 10u);
  ASSERT_EQ(jv::UndoEdit(form.drawing), jv::HistoryStep::Done);
  EXPECT_EQ(Made(0).size(), 1u);
  Start(2160);
  Pick(curve, 10, 5);
  EXPECT_EQ(host.repeat, 3.0) << "the last accepted count is offered";
}

// ---- 2150 ------------------------------------------------------------------

TEST_F(CurveCommands, EditMovesOnlyTheNearestPointAndMarksTheDrawing) {
  const int curve = Curve(kFour, true);
  // Cleared after the curve is placed, so that the flag found set at the end must come from the
  // edit.
  form.drawing.Modified = false;
  Start(2150);
  EXPECT_EQ(form.input.PickMask, 0x40);
  // (19, 1) lies nearest to the third point, (20, 0), hence index 2.
  Pick(curve, 19, 1);
  EXPECT_EQ(form.input.HiddenElement, curve);
  EXPECT_EQ(form.input.PreviewKind, jv::kPreviewCurveEdit);
  EXPECT_EQ(form.rubberBand.CurvePointIndex, 2);
  EXPECT_EQ(host.hint, Hint(0x2152));
  Pick(curve, 19, 1);
  EXPECT_EQ(ui.beeps, 1) << "a pick is no new position";
  Free(21, -4);
  const tgDrawBase& e = form.drawing.Elements[curve];
  EXPECT_EQ(e.Int(jv::kCurveCountOffset), 4);
  EXPECT_EQ(e.Byte(jv::kCurveClosedOffset), 1);
  const auto points = PointsOf(e);
  ASSERT_EQ(points.size(), 4u);
  EXPECT_EQ(points[2].x, 21);
  EXPECT_EQ(points[2].y, -4);
  for (int i : {0, 1, 3}) {
    EXPECT_EQ(points[i].x, kFour[i].x);
    EXPECT_EQ(points[i].y, kFour[i].y);
  }
  // The point is changed inside the existing element: no second element is made and the undo list
  // stays empty.
  EXPECT_EQ(form.drawing.Elements.size(), 1u);
  EXPECT_TRUE(form.drawing.Modified);
  EXPECT_TRUE(form.drawing.UndoList.empty());
  EXPECT_EQ(form.input.HiddenElement, -1);
  EXPECT_EQ(host.step, 1);
}

TEST_F(CurveCommands, EditAtEqualDistanceTakesTheFirstPoint) {
  const int curve = Curve(kFour, false);
  Start(2150);
  // (5, 2.5) is halfway between (0, 0) and (10, 5), about 5.59 from both. Index 0 wins, so a later
  // point must be strictly nearer to replace an earlier one.
  Pick(curve, 5, 2.5);
  EXPECT_EQ(form.rubberBand.CurvePointIndex, 0);
}

}  // namespace
