#pragma once
// The circles tangent to three picked lines, circles, arcs or points: three
// lines in closed form, any other combination by the geometry kernel's
// Newton solver started from a grid of tangent-point guesses.
#include <functional>
#include <optional>

#include "commands/create/circle_geometry.h"
#include "core/model/draw_base.h"
#include "geometry/base/tangent_circle.h"

namespace jv {

// Text ids of the failures; 0 means solutions were found.
inline constexpr int kTextAllParallel = 0x3024;
inline constexpr int kTextCoincidentLines = 0x3025;
inline constexpr int kTextLinesThroughOnePoint = 0x3026;
inline constexpr int kTextSearchFailed = 0x3027;
inline constexpr int kTextNoTouchingCircle = 0x3028;

// The one place the search calls the kernel through; tests replace it to
// count or break the calls. Arguments as SolveTangentCircle takes them,
// returning its result code.
using TangentSolverCall =
    std::function<int(const TangentSolverCurve& c1, const TangentSolverCurve& c2, const TangentSolverCurve& c3,
                      double& radius, Point2& centre, double& t1, double& t2, double& t3, double tolerance)>;
TangentSolverCall& TangentCircleSolver();

// The kernel's curve record of a line, circle, arc or point element;
// nothing for other types, which have no curve the solver can use.
std::optional<TangentSolverCurve> SolverCurveOf(const jv::tgDrawBase& e);

// The closed form for three lines (taken as infinite): the excircles and
// then the incircle, or two circles when two lines are parallel.
int TangentCirclesOf3Lines(const jv::tgDrawBase& l1, const jv::tgDrawBase& l2,
                           const jv::tgDrawBase& l3, TangentSolutions& out);
// The numeric search over the 21 x 21 x 21 grid of start parameters: up to
// eight distinct circles touching the elements within their extents, none
// of them a picked element's own circle.
int TangentCirclesBySearch(const jv::tgDrawBase& e1, const jv::tgDrawBase& e2,
                           const jv::tgDrawBase& e3, TangentSolutions& out);
// The closed form when all three are lines, else the search.
int TangentCirclesOf3(const jv::tgDrawBase& e1, const jv::tgDrawBase& e2, const jv::tgDrawBase& e3,
                      TangentSolutions& out);

}  // namespace jv
