/*
 * Tells which side of a contour or region a point lies on by counting how often a ray from the
 * point crosses the edges, and derives orientation from signed area. An odd count means the point
 * is enclosed; for a single contour the direction of travel then decides which side is the region
 * side. Rays that cannot decide are replaced by others in new directions. The classifier classes
 * run the same test for many points, with curve pointers and boxes gathered once in the
 * constructor.
 */
#include "geometry/contours/contour_classify.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "geometry/base/tolerances.h"
#include "geometry/contours/contour_crossings.h"
#include "geometry/contours/contour_curves.h"
#include "geometry/contours/contour_edits.h"
#include "geometry/contours/edge_query.h"
#include "geometry/regions/crossing_counts.h"

namespace {

// The finest step between the directions tried. A point that no ray of a
// thousand directions decides lies as near the contour as the tolerance
// tells; going on down to the parameter resolution tried ten million
// directions, each against every edge.
constexpr double kFinestRayStep = 0.01;

// A ray through a joint or along an edge cannot decide; other directions are
// tried, first in quarter turns, then in finer steps.
template <class Horizontal, class Directed, class Decide>
int ClassifyByRays(Horizontal horizontal, Directed directed, Decide decide) {
  // The counters return the number of crossings, -1 for a point on the contour, and another
  // negative value when this ray cannot decide.
  const int n = horizontal();
  if (n == -1) return 2;
  if (n >= 0) return decide(n);
  // The small reduction keeps out the full turn, which would repeat the +x ray already tried.
  const double fullTurn = 2 * std::numbers::pi - ParamResolution;
  // Steps run 1.571, 0.801, 0.409 and so on to 0.0141, eight rounds in all. With a factor of
  // exactly 0.5 every second direction would repeat one from the round before.
  for (double step = std::numbers::pi / 2; step > kFinestRayStep; step *= 0.51) {
    for (double angle = step; angle < fullTurn; angle += step) {
      const int m = directed(std::cos(angle), std::sin(angle));
      if (m == -1) return 2;
      if (m >= 0) return decide(m);
    }
  }
  return 3;
}

}  // namespace

int ClassifyPointInContour(const Contour* c, const Point2* p) {
  const bool counterClockwise = GetContourOrientation(c) == kCounterClockwise;
  return ClassifyByRays([&] { return CountRayCrossingsOfContour(c, p, 1); },
                        [&](double cs, double sn) {
                          return CountDirectedCrossingsOfContour(c, p, cs, sn, 1);
                        },
                        [&](int n) {
                          // Odd means enclosed, which is the left side only for counter-clockwise
                          // travel. A clockwise contour, such as an island, has its region side
                          // outside, so there an even count gives 0.
                          const bool odd = n % 2 == 1;
                          return counterClockwise == odd ? 0 : 1;
                        });
}

// Orientation plays no part here: a point within an island crosses the island and the outer
// boundary once each, and the total of 2 reads as outside.
int ClassifyPointInRegion(const ContourSet* set, const Point2* p) {
  return ClassifyByRays([&] { return CountRayCrossingsInRegion(set, p, 1); },
                        [&](double cs, double sn) {
                          return CountDirectedCrossingsInRegion(set, p, cs, sn, 1);
                        },
                        [](int n) { return n % 2 == 1 ? 0 : 1; });
}

namespace {

std::vector<const Curve*> CurvesOf(const ContourSet* set) {
  std::vector<const Curve*> curves;
  if (set)
    for (void* c : PtrItems(set->contours))
      if (c)
        for (void* e : PtrItems(static_cast<const Contour*>(c)->edges)) curves.push_back(static_cast<Edge*>(e)->curve);
  return curves;
}

std::vector<Box2> BoxesOf(const std::vector<const Curve*>& curves) {
  std::vector<Box2> boxes;
  const double nan = std::nan("");
  // A null curve still gets a box, so that an index found in the grid names the same edge in
  // curves_.
  for (const Curve* c : curves) boxes.push_back(c ? c->box : Box2{nan, nan, nan, nan});
  return boxes;
}

}  // namespace

// curves_ must stay declared before grid_, since members are initialised in order of declaration
// and the boxes are built from it. The curve pointers are borrowed while the boxes are copies
// taken now.
RegionPointClassifier::RegionPointClassifier(const ContourSet* set)
    : set_(set), curves_(CurvesOf(set)), grid_(BoxesOf(curves_)) {}

// Each call overwrites found_, so one classifier must not be used by two threads at once.
int RegionPointClassifier::Classify(const Point2* p) {
  if (!set_ || !p || !std::isfinite(p->x) || !std::isfinite(p->y)) return ClassifyPointInRegion(set_, p);
  // A curve counts along the ray only when its box reaches the ray's
  // height and its right side (CountRayCrossings); the largest finite
  // coordinate stands in for the ray's far end.
  grid_.Find(Box2{p->x, p->y, std::numeric_limits<double>::max(), p->y}, PointTolerance, &found_);
  int total = 0;
  for (int i : found_) {
    const Curve* c = curves_[static_cast<std::size_t>(i)];
    if (!c) continue;
    const int n = CountRayCrossings(c, p, 1);
    // Any negative ends the sum, because parity means nothing once one curve is undecided; only -1
    // is a final answer.
    if (n < 0) {
      total = n;
      break;
    }
    total += n;
  }
  if (total == -1) return 2;
  if (total >= 0) return total % 2 == 1 ? 0 : 1;
  // The ray could not decide: the other directions, as ever.
  return ClassifyPointInRegion(set_, p);
}

RegionListPointClassifier::RegionListPointClassifier(const PtrList* sets) {
  for (void* item : PtrItems(sets)) each_.emplace_back(static_cast<const ContourSet*>(item));
}

int RegionListPointClassifier::Classify(const Point2* p) {
  for (RegionPointClassifier& region : each_) {
    const int code = region.Classify(p);
    if (code == 0 || code == 2) return code;
  }
  return 1;
}

int ClassifyPointInRegionList(const PtrList* sets, const Point2* p) {
  for (void* item : PtrItems(sets)) {
    const int code = ClassifyPointInRegion(static_cast<const ContourSet*>(item), p);
    // An undecided 3 does not stop the search, so the list can give 1 although one region was
    // undecided.
    if (code == 0 || code == 2) return code;
  }
  return 1;
}

int ClassifyPointInContourList(const PtrList* contours, const Point2* p) {
  if (!contours) return 1;
  // Being on a contour (2) or undecided (3) also fails the test; a list without contours passes it
  // with 0.
  for (void* item : PtrItems(contours))
    if (ClassifyPointInContour(static_cast<const Contour*>(item), p) != 0) return 1;
  return 0;
}

int FindContourAroundPoint(const PtrList* contours, const Point2* p, PtrNode** node) {
  PtrNode* found = nullptr;
  int result = GetPtrListCount(contours) == 0 ? 1 : 0;
  for (PtrNode* n = GetFirstPtrNode(contours); n; n = n->next) {
    const int code = ClassifyPointInContour(static_cast<const Contour*>(n->item), p);
    // Being on the wrong side of the third contour gives the second node and result 0. An
    // undecided contour is passed over.
    if (code == 1) {
      found = n->prev;
      result = found ? 0 : 1;
      break;
    }
    if (code == 2) {
      found = n;
      result = 2;
      break;
    }
  }
  if (node) *node = found;
  return result;
}

Contour* FindInnerContour(Contour* a, Contour* b) {
  Point2 p;
  // One point stands for the whole contour, so this suits contours that do not cross each other.
  if (GetContourMidLocation(a, &p, nullptr) && ClassifyPointInContour(b, &p) == 0) return a;
  if (GetContourMidLocation(b, &p, nullptr) && ClassifyPointInContour(a, &p) == 0) return b;
  return nullptr;
}

double EdgeAreaTerm(const Edge* e, const Point2* reference) {
  if (!e || !e->curve) return 0;
  const double term = CurveAreaTerm(e->curve, reference);
  // The curve's term follows its parameter direction, so an edge travelled backwards counts with
  // the opposite sign.
  return e->sense == -1 ? -term : term;
}

double ContourArea(const Contour* c) {
  if (!c) return 0;
  // The sum round a closed contour does not depend on the reference point; one amid the contour
  // keeps the terms small and loses fewer digits.
  const Point2 centre = {(c->box.xmin + c->box.xmax) / 2, (c->box.ymin + c->box.ymax) / 2};
  double area = 0;
  for (void* item : PtrItems(c->edges)) area += EdgeAreaTerm(static_cast<const Edge*>(item), &centre);
  return area;
}

double ContourListArea(const PtrList* contours) {
  double area = 0;
  for (void* item : PtrItems(contours)) area += ContourArea(static_cast<const Contour*>(item));
  return area;
}

double ContourSetArea(const ContourSet* set) { return set ? ContourListArea(set->contours) : 0; }

int GetContourOrientation(const Contour* c) {
  if (!c || !c->closed) return kNoOrientation;
  const double area = ContourArea(c);
  // Areas within the tolerance of zero have no reliable sign, so slivers count as having no
  // orientation.
  if (area > PointTolerance) return kCounterClockwise;
  if (area < -PointTolerance) return kClockwise;
  return kNoOrientation;
}

void OrientContour(Contour* c, int wanted) {
  if (!c || c->closed != 1) return;
  const bool counterClockwise = GetContourOrientation(c) == kCounterClockwise;
  // wanted is not an orientation code: 1 asks for counter-clockwise, whereas kCounterClockwise is
  // 0.
  if (counterClockwise != (wanted == 1)) ReverseContour(c);
}
