// The circle tangent to three elements driven through the dispatcher: the
// closed form for three lines, the numeric search and its failures.
#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "commands/create/tangent_circle3_geometry.h"
#include "create_fixture.h"

namespace {

using namespace create_test;

// Fixture that keeps one piece of shared state in order: the solver behind the numeric search is a
// replaceable function that outlives a test. The constructor saves it and the destructor puts it
// back, so a lambda installed by one test, which captures that test's locals by reference, can't
// be called from another.
class TangentCircle3 : public CreateTest {
 public:
  TangentCircle3() {
    saved_ = jv::TangentCircleSolver();
    // The number in brackets is the text's id. The tests compare against what follows it, so 3024
    // shows as "all parallel".
    jv::ProgramTexts().SetLines({"(3024)all parallel", "(3025)coincident", "(3026)one point",
                                 "(3027)search failed", "(3028)no circle"});
  }
  ~TangentCircle3() override { jv::TangentCircleSolver() = saved_; }

  // Starts the command afresh and clicks each element at (0, 0), so its callers choose elements by
  // index and say nothing about the click position. The same index may be passed more than once.
  void PickThree(int a, int b, int c) {
    Start(3020);
    for (int e : {a, b, c}) Pick(e, 0, 0);
  }
  // The offered circles as (cx, cy, r), in order.
  std::vector<std::array<double, 3>> Offered() const {
    std::vector<std::array<double, 3>> out;
    for (int i = 0; i < form.candidates.Count; ++i) {
      const jv::Candidate& c = form.candidates.Items[i];
      // A failed kind is reported without stopping, so the caller still gets an entry for each
      // candidate.
      EXPECT_EQ(c.Kind, 2);
      out.push_back({c.R1, c.R2, c.R3});
    }
    return out;
  }
  // With no message yet it returns an empty string, because back() on an empty vector is
  // undefined.
  std::string LastMessage() const { return ui.messages.empty() ? std::string() : ui.messages.back().text; }

 private:
  jv::TangentSolverCall saved_;
};

// A macro, so that a failure is reported at the line of the test that uses it. The do/while makes
// it a single statement. The argument c is evaluated three times, so it should have no side
// effects.
#define EXPECT_CIRCLE3(c, x, y, r, tol) \
  do {                                   \
    EXPECT_NEAR((c)[0], (x), (tol));     \
    EXPECT_NEAR((c)[1], (y), (tol));     \
    EXPECT_NEAR((c)[2], (r), (tol));     \
  } while (0)

TEST_F(TangentCircle3, TriangleOffersExcirclesThenTheIncircle) {
  // A right triangle with legs of 10 on the axes and the hypotenuse on x + y = 10.
  const int a = Line(0, 0, 10, 0), b = Line(0, 0, 0, 10), c = Line(10, 0, 0, 10);
  const size_t before = form.drawing.Elements.size();
  Start(3020);
  EXPECT_EQ(host.hint, Hint(0x3021));
  EXPECT_EQ(form.input.PickMask, 0x3F);
  Pick(a, 5, 0);
  EXPECT_EQ(host.hint, Hint(0x3022));
  Pick(b, 0, 5);
  EXPECT_EQ(host.hint, Hint(0x3023));
  Pick(c, 5, 5);
  EXPECT_EQ(host.hint, Hint(0x3029));
  EXPECT_EQ(host.step, 4);
  const auto offered = Offered();
  ASSERT_EQ(offered.size(), 4u);
  // The inradius of a right triangle is half of legs minus hypotenuse: (10 + 10 - 14.14214) / 2 =
  // 2.92893.
  const double in = 10 - 5 * std::sqrt(2.0);  // 2.92893
  EXPECT_CIRCLE3(offered[3], in, in, in, 1e-9);
  // Each excircle touches all three lines.
  for (const auto& o : offered) {
    // The distances to y = 0, to x = 0 and to x + y = 10 must each equal the radius. Absolute
    // values are needed because excircle centres lie on different sides of the lines.
    EXPECT_NEAR(std::fabs(o[1]), o[2], 1e-9);
    EXPECT_NEAR(std::fabs(o[0]), o[2], 1e-9);
    EXPECT_NEAR(std::fabs(o[0] + o[1] - 10) / std::sqrt(2.0), o[2], 1e-9);
  }
  // This point is 0.1 inside the top of the incircle. The nearest excircle outline is about 1
  // away, so the choice is clear.
  Free(in, 2 * in - 0.1);
  const auto made = Made(before);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].Type, jv::kCircle);
  EXPECT_NEAR(made[0].R(0), in, 1e-9);
  EXPECT_NEAR(made[0].R(2), in, 1e-9);
  EXPECT_EQ(form.candidates.Count, 0);
  EXPECT_EQ(host.step, 1);
  // Picks and offered candidates leave no undo entry; the finished circle adds one.
  EXPECT_EQ(form.drawing.UndoList.size(), 1u);
}

TEST_F(TangentCircle3, TwoParallelLinesOfferTheRightSideOfTheThirdFirst) {
  // The three Line calls may run in any order, so the element indices can differ, but each result
  // still lands in its own pick position. The parallels y = 0 and y = 4 fix the radius at 2 and
  // the centre at y = 2, which leaves x = 2 and x = -2 beside the third line.
  PickThree(Line(-10, 0, 10, 0), Line(-10, 4, 10, 4), Line(0, -10, 0, 10));
  const auto offered = Offered();
  ASSERT_EQ(offered.size(), 2u);
  EXPECT_CIRCLE3(offered[0], 2, 2, 2, 1e-9);
  EXPECT_CIRCLE3(offered[1], -2, 2, 2, 1e-9);
}

struct LineFailure {
  std::string name;
  // Each line is x1, y1, x2, y2, and the lines are picked in this order.
  std::array<std::array<double, 4>, 3> lines;
  const char* message;
};

class TangentCircle3LineFailures : public TangentCircle3, public testing::WithParamInterface<LineFailure> {};

TEST_P(TangentCircle3LineFailures, ShowTheirMessageAndRestart) {
  int index[3];
  for (int i = 0; i < 3; ++i) {
    const auto& l = GetParam().lines[i];
    index[i] = Line(l[0], l[1], l[2], l[3]);
  }
  PickThree(index[0], index[1], index[2]);
  EXPECT_EQ(LastMessage(), GetParam().message);
  EXPECT_EQ(host.step, 1);
  EXPECT_EQ(form.candidates.Count, 0);
}

// The second case has segments from x = 0 to 10 and from 20 to 30 on y = 0. They don't overlap,
// yet count as coincident, so the closed form works with endless lines. The third case meets at
// the origin.
INSTANTIATE_TEST_SUITE_P(
    Cases, TangentCircle3LineFailures,
    testing::Values(LineFailure{"ThreeParallels", {{{0, 0, 10, 0}, {0, 4, 10, 4}, {0, 8, 10, 8}}}, "all parallel"},
                    LineFailure{"TwoOnOneLine", {{{0, 0, 10, 0}, {20, 0, 30, 0}, {0, -5, 0, 5}}}, "coincident"},
                    LineFailure{"ThroughOnePoint", {{{-5, 0, 5, 0}, {0, -5, 0, 5}, {-5, -5, 5, 5}}}, "one point"}),
    [](const auto& info) { return info.param.name; });

// Picking an element again is accepted here, and the answer is the all-parallel text, not the
// coincident one.
TEST_F(TangentCircle3, OneLinePickedThreeTimesIsAllParallel) {
  const int l = Line(0, 0, 10, 0);
  PickThree(l, l, l);
  EXPECT_EQ(LastMessage(), "all parallel");
}

// The circle of radius 2 about (10, 10) with the two axes.
class TangentCircle3Search : public TangentCircle3 {
 public:
  // These are element indices. The base class is constructed before them, so the drawing already
  // exists when they are added.
  int x = Line(-20, 0, 20, 0), y = Line(0, -20, 0, 20), c = Circle(10, 10, 2);
};

TEST_F(TangentCircle3Search, FindsBothTouchingCirclesInAnyPickOrder) {
  std::array<int, 3> order{x, y, c};
  // next_permutation stops when it wraps round to ascending order, so starting sorted is what
  // makes it visit all six orders.
  std::sort(order.begin(), order.end());
  do {
    PickThree(order[0], order[1], order[2]);
    auto offered = Offered();
    ASSERT_EQ(offered.size(), 2u) << order[0] << order[1] << order[2];
    std::sort(offered.begin(), offered.end());
    // By symmetry the centre is (r, r). Touching from outside needs sqrt(2) * (10 - r) = r + 2, so
    // r = 5.02944; enclosing the picked circle needs r - 2 on the right, so r = 6.68629. The
    // offers are sorted first so that the check doesn't depend on their order.
    EXPECT_CIRCLE3(offered[0], 5.02944, 5.02944, 5.02944, 1e-4);
    EXPECT_CIRCLE3(offered[1], 6.68629, 6.68629, 6.68629, 1e-4);
    Event(jv::kEventStart);
  } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(TangentCircle3Search, TangentPointsOnlyOnExtensionsFindNothing) {
  // These lines end at 1, while the circles would touch the axes at 5.03 and 6.69. Unlike the
  // closed form for three lines, the search holds to the drawn extent.
  PickThree(Line(-1, 0, 1, 0), Line(0, -1, 0, 1), c);
  EXPECT_EQ(LastMessage(), "no circle");
  EXPECT_EQ(host.step, 1);
}

TEST_F(TangentCircle3Search, NeverOffersAPickedCircle) {
  const int own = Circle(2, 2, 2);  // touches both axes itself
  PickThree(x, y, own);
  const auto offered = Offered();
  // Without this check an empty offer would let the loop pass. Other solutions do exist, such as
  // the circle of radius 11.657 about (11.657, 11.657).
  EXPECT_FALSE(offered.empty());
  for (const auto& o : offered)
    EXPECT_FALSE(std::fabs(o[0] - 2) < 0.005 && std::fabs(o[1] - 2) < 0.005 && std::fabs(o[2] - 2) < 0.005)
        << o[0] << " " << o[1] << " " << o[2];
}

TEST_F(TangentCircle3Search, SymbolsAndEllipsesAreRefused) {
  const int symbol = jv::AddSymbolElement(form.drawing, 5, 5, 0, 1, "S.jvs");
  const int ellipse = jv::AddEllipseElement(form.drawing, 1, 0, 1, 0, 0, 0, 10, 5, 0, 6.283185307179586);
  Start(3020);
  Pick(x, 0, 0);
  Pick(symbol, 5, 5);
  Pick(ellipse, 5, 0);
  // The third beep comes from a click on no element. None of the three refusals moves the command
  // past step 2.
  Free(1, 1);
  EXPECT_EQ(ui.beeps, 3);
  EXPECT_EQ(host.step, 2);
}

// What the search hands the solver, call by call.
struct SolverCall {
  // A copy of the arguments as they came in. Radius, centre and parameters are passed by
  // reference, so they must be recorded before the fake solver writes to them.
  std::array<TangentSolverCurve, 3> curves;
  double radius, cx, cy, t1, t2, t3, tolerance;
};

TEST_F(TangentCircle3Search, CallsTheSolverOnTheGridCarryingRadiusAndCentre) {
  const int p = PointAt(3, 4);
  std::vector<SolverCall> calls;
  jv::TangentCircleSolver() = [&](const TangentSolverCurve& c1, const TangentSolverCurve& c2,
                                  const TangentSolverCurve& c3, double& r, Point2& m, double& t1, double& t2,
                                  double& t3, double tol) {
    calls.push_back({{c1, c2, c3}, r, m.x, m.y, t1, t2, t3, tol});
    // Radius and centre must reach the next call changed (10 becomes 11), while the parameters
    // must not: the 7 is replaced by the next grid value.
    r += 1, m.x += 2, m.y += 3, t1 = t2 = t3 = 7;  // left for the next call
    return -1;
  };
  PickThree(x, c, p);
  EXPECT_EQ(LastMessage(), "no circle");
  // 21 values for each of three parameters give 21 * 21 * 21 = 9261 calls. The values run from
  // -0.01 in steps of 0.05 up to 0.99, with t3 changing fastest, t2 every 21 calls and t1 every
  // 441.
  ASSERT_EQ(calls.size(), 9261u);
  const SolverCall& first = calls.front();
  EXPECT_EQ(first.radius, 10.0);
  EXPECT_EQ(first.cx, 0.0);
  EXPECT_EQ(first.cy, 0.0);
  EXPECT_EQ(first.tolerance, 1e-5);
  EXPECT_EQ(calls[1].radius, 11.0);
  EXPECT_EQ(calls[1].cy, 3.0);
  EXPECT_NEAR(first.t1, -0.01, 1e-15);
  EXPECT_NEAR(calls[1].t3, 0.04, 1e-15);
  EXPECT_NEAR(calls[21].t2, 0.04, 1e-15);
  EXPECT_NEAR(calls[441].t1, 0.04, 1e-15);
  EXPECT_NEAR(calls.back().t1, 0.99, 1e-12);
  EXPECT_NEAR(calls.back().t2, 0.99, 1e-12);
  EXPECT_NEAR(calls.back().t3, 0.99, 1e-12);

  const TangentSolverCurve& line = first.curves[0];
  // A line is handed over as its start and the vector to its end: from x = -20 to 20 that is 40.
  EXPECT_EQ(line.kind, 2);
  EXPECT_EQ((std::array<double, 6>{line.p[0], line.p[1], line.p[2], line.u[0], line.u[1], line.u[2]}),
            (std::array<double, 6>{-20, 0, 0, 40, 0, 0}));
  const TangentSolverCurve& circle = first.curves[1];
  EXPECT_EQ(circle.kind, 1);
  // Centre, two unit axes, radius and angle range. The end angle is 0.005 short of a full turn.
  EXPECT_EQ((std::array<double, 12>{circle.p[0], circle.p[1], circle.p[2], circle.u[0], circle.u[1], circle.u[2],
                                    circle.v[0], circle.v[1], circle.v[2], circle.radius, circle.angle0,
                                    circle.angle1}),
            (std::array<double, 12>{10, 10, 0, 1, 0, 0, 0, 1, 0, 2, 0, 6.278185307179586}));
  const TangentSolverCurve& point = first.curves[2];
  // A point goes in as a tiny circle, so it shares the circle's kind.
  EXPECT_EQ(point.kind, 1);
  EXPECT_EQ(point.p[0], 3.0);
  EXPECT_EQ(point.radius, 5e-8);
}

TEST_F(TangentCircle3Search, SkipsNonFiniteAndRepeatedResultsAndShowsEvenOne) {
  int n = 0;
  jv::TangentCircleSolver() = [&](const TangentSolverCurve&, const TangentSolverCurve&, const TangentSolverCurve&,
                                  double& r, Point2& m, double&, double&, double&, double) {
    ++n;
    if (n == 1) r = std::nan("");                     // never a solution
    else if (n == 2) r = 2, m = {10.001, 10.002};      // the picked circle
    else r = 4, m = {1, 2};                            // found again and again
    return 0;
  };
  const size_t before = form.drawing.Elements.size();
  PickThree(x, y, c);
  const auto offered = Offered();
  ASSERT_EQ(offered.size(), 1u);
  EXPECT_CIRCLE3(offered[0], 1, 2, 4, 0);
  EXPECT_EQ(host.step, 4);
  // (5, 2) lies on the offered circle, 4 to the right of its centre (1, 2). Even a single offer
  // waits for this click.
  Free(5, 2);
  const auto made = Made(before);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].R(2), 4.0);
}

TEST_F(TangentCircle3Search, AThrowingSolverEndsTheSearch) {
  int n = 0;
  jv::TangentCircleSolver() = [&](const TangentSolverCurve&, const TangentSolverCurve&, const TangentSolverCurve&,
                                  double& r, Point2& m, double&, double&, double&, double) -> int {
    if (++n == 2) throw std::runtime_error("broken");
    r = 4, m = {1, 2};
    return 0;
  };
  PickThree(x, y, c);
  // The first call had already found a circle. The exception ends the search at once and that
  // result isn't offered.
  EXPECT_EQ(n, 2);
  EXPECT_EQ(LastMessage(), "search failed");
  EXPECT_EQ(host.step, 1);
  EXPECT_EQ(form.candidates.Count, 0);
}

}  // namespace
