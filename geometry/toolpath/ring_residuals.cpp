/*
 * Finds what rings one step-over apart leave uncut and records it in the ring tree. For corners, a
 * joint test on unit tangents selects the critical ones, and BuildCornerExcursions stores a target
 * point on the edge that ends there. For areas, the three Collect functions grow the next pieces
 * back by the tool radius and compare the result with the region: leftover areas become child
 * nodes of the given node, and uncovered stretches of island contour join its residuals. The
 * temporary lists are owned and freed here, while the pieces remain the caller's.
 */
#include "geometry/toolpath/ring_residuals.h"

#include <cmath>

#include "geometry/base/curve_intersect.h"
#include "geometry/base/tolerances.h"
#include "geometry/contours/contour_clipping.h"
#include "geometry/contours/contour_nearest.h"
#include "geometry/contours/contour_offset.h"
#include "geometry/contours/edge_query.h"
#include "geometry/regions/region_boolean.h"
#include "geometry/toolpath/offset_meetings.h"

namespace {

// Both tangents come back with unit length, which lets callers read their dot product as the
// cosine of the turn. An edge without a usable direction gives false.
bool JointTangents(const Edge* edge, const Edge* next, Point2* t1, Point2* t2) {
  return GetEdgeEndTangent(edge, t1) && GetEdgeStartTangent(next, t2) && NormalizeVector(t1, t1) &&
         NormalizeVector(t2, t2);
}

Edge* EdgeAt(PtrNode* n) { return static_cast<Edge*>(n->item); }

// The edge of contour on which p lies, or null.
Edge* EdgeThrough(const Contour* contour, const Point2* p) {
  ContourLocation at;
  Point2 foot;
  // The nearest location always lies somewhere on the contour, so p counts as on it only when the
  // foot coincides with p.
  if (!FindNearestLocation(contour, p, true, &at, &foot) || !PointsEqual(&foot, p)) return nullptr;
  return at.edge;
}

// Where the line through k along v meets the edges from first to last
// (cyclically), nearest to k.
bool NearestLineHit(const Contour* g, Edge* first, Edge* last, const Point2* k, const Point2* v,
                    double reach, Point2* out) {
  // v must have unit length for reach to be a distance; the line extends that far to both sides of
  // k.
  Point2 a, b;
  AddScaledVector(k, -reach, v, &a);
  AddScaledVector(k, reach, v, &b);
  Curve* line = NewLineCurve(&a, &b);
  PtrList* hits = NewPtrList();
  bool found = false;
  double best = 0;
  PtrNode* n = line && hits ? FindPtrNode(g->edges, first) : nullptr;
  // The guard allows one round at most, so the walk ends even if last is never met. Both first and
  // last are tested.
  for (int guard = GetPtrListCount(g->edges); n && guard-- > 0;
       n = GetNextPtrNodeCyclic(n, g->edges)) {
    // Each edge gets a fresh list, so hits of earlier edges are not measured again. If the new
    // list cannot be made, the best hit so far still counts.
    FreePtrListAndItems(hits, FreeCurveHitItem);
    hits = NewPtrList();
    if (!hits) break;
    IntersectCurves(line, EdgeAt(n)->curve, hits);
    for (void* h : PtrItems(hits)) {
      const Point2& p = static_cast<CurveHit*>(h)->point;
      const double d = Point2Distance(&p, k);
      if (!found || d < best) {
        found = true;
        best = d;
        *out = p;
      }
    }
    if (EdgeAt(n) == last) break;
  }
  FreePtrListAndItems(hits, FreeCurveHitItem);
  FreeCurve(line);
  return found;
}

void FreeResidualRegion(void* set) { FreeContourSet(static_cast<ContourSet*>(set)); }

const Contour* OuterContourOf(const ContourSet* region) {
  return static_cast<const Contour*>(GetFirstPtrListItem(region->contours));
}

}  // namespace

double CornerAllowance(const Edge* first, const Edge* second, double value) {
  Point2 t1, t2;
  if (!JointTangents(first, second, &t1, &t2)) return value;
  // Rounding can push the dot product of unit vectors slightly past 1, where acos has no value,
  // hence the clamp. A straight joint gives 1 * value, a right angle about 1.707 * value and a
  // reversal 2 * value.
  const double a = std::acos(std::fmax(-1.0, std::fmin(1.0, DotProduct(&t1, &t2))));
  return (std::sin(a / 2) + 1) * value;
}

bool IsCriticalJoint(const Edge* edge, const Edge* next, const RingGrowth& g) {
  Point2 t1, t2;
  if (!JointTangents(edge, next, &t1, &t2)) return false;
  const double cross = CrossProduct(&t1, &t2);
  const double dot = DotProduct(&t1, &t2);
  // Near-parallel tangents have a cross product too small to show a side, so the dot product
  // separates a reversal from a straight continuation.
  const bool turns = cross >= ParamResolution || (cross > -ParamResolution && dot <= 0);
  // The root is the cosine of half the turn. For a right angle and a step-over of 10 the left side
  // is 10 / 1.707, about 5.86: critical for a radius of 5, not for 6. The divisor is at least 1,
  // so a step-over within the radius never gives a critical joint.
  return turns && g.stepOver / (1 + std::sqrt(std::fmax(0.0, (dot + 1) * 0.5))) > g.toolRadius;
}

bool HasCriticalCorner(const Contour* ring, const RingGrowth& g) {
  for (PtrNode* n = GetFirstPtrNode(ring->edges); n; n = n->next)
    if (IsCriticalJoint(EdgeAt(n), EdgeAt(GetNextPtrNodeCyclic(n, ring->edges)), g)) return true;
  return false;
}

bool BuildCornerExcursions(Contour* ring, Contour* previous, double stepOver, double toolRadius) {
  PtrList* offsets = OffsetSingleContour(previous, -toolRadius, nullptr, nullptr);
  // The targets are sought on one contour, so an offset that vanishes or falls apart makes the
  // whole attempt fail.
  const bool single = GetPtrListCount(offsets) == 1;
  const Contour* g = single ? static_cast<Contour*>(GetFirstPtrListItem(offsets)) : nullptr;
  // Only the step-over and the radius matter to the joint test; the flag word is not read there.
  const RingGrowth growth{stepOver, toolRadius, 1};
  const double d = stepOver - toolRadius;
  bool ok = single;
  for (PtrNode* n = ok ? GetFirstPtrNode(ring->edges) : nullptr; n && ok; n = n->next) {
    Edge* edge = EdgeAt(n);
    Edge* next = EdgeAt(GetNextPtrNodeCyclic(n, ring->edges));
    if (!IsCriticalJoint(edge, next, growth)) continue;
    Point2 k, t1, t2, p1, p2;
    ok = GetEdgeEndPoint(edge, &k) && JointTangents(edge, next, &t1, &t2);
    if (!ok) break;
    // The ring lies d inside the offset contour, so stepping d from the corner across each tangent
    // should land on the two offset edges that belong to this corner. With step-over 9, radius 5
    // and a square corner at (0,0), k is (9,9), d is 4 and the points are (5,9) and (9,5).
    OffsetAlongPerp(&k, d, &t1, &p1);
    OffsetAlongPerp(&k, d, &t2, &p2);
    Edge* e1 = EdgeThrough(g, &p1);
    Edge* e2 = EdgeThrough(g, &p2);
    Point2 target;
    if (!e1 || !e2) {
      ok = false;
    } else if (GetNextEdge(e1) == e2) {
      ok = GetEdgeEndPoint(e1, &target) != 0;
    } else {
      Point2 v;
      // Other edges lie between the two, so the target is where the corner's bisector crosses
      // them; the difference of the unit tangents runs along it.
      SubVectors(&t1, &t2, &v);
      ok = NormalizeVector(&v, &v) &&
           NearestLineHit(g, e1, e2, &k, &v, 4 * (stepOver + toolRadius), &target);
    }
    if (ok) {
      // Marks are set corner by corner, so after a false result the ring may carry some of them
      // already.
      edge->corner = kCornerExcursion;
      edge->jointPoint = target;
    }
  }
  FreePtrListAndItems(offsets, FreeContourItem);
  return ok;
}

namespace {

// The pieces grown back by the tool radius: what the rings inside them cut.
PtrList* GrowPieces(PtrList* pieces, double toolRadius) {
  // The caller owns the returned list and its regions; null means that the list could not be made.
  PtrList* grown = NewPtrList();
  for (PtrNode* n = grown ? GetFirstPtrNode(pieces) : nullptr; n; n = n->next)
    OffsetContours(static_cast<ContourSet*>(n->item), toolRadius, nullptr, grown);
  return grown;
}

// The areas of the region deeper than the tool radius that the grown pieces
// leave: what no ring cuts. Null when memory ran out.
PtrList* AreasLeft(const ContourSet* region, PtrList* grown, double toolRadius) {
  // Where the walls and islands shrunk and grown by the radius would meet
  // along a line, the overlap loses what lies beyond; a hair farther, they
  // cross, and the rings along the areas still cut that hair.
  const double depth = DistanceClearOfMeetings(region, toolRadius, true, true, 4);
  PtrList* shrunk = OffsetContours(const_cast<ContourSet*>(region), -depth, nullptr, nullptr);
  // An empty list means nothing is left over, so callers must keep it apart from null, which is a
  // failure.
  PtrList* areas = shrunk ? NewPtrList() : nullptr;
  for (PtrNode* n = areas ? shrunk->first : nullptr; n; n = n->next)
    SubtractRegionsInTurn(static_cast<ContourSet*>(n->item), grown, areas);
  FreePtrListAndItems(shrunk, FreeResidualRegion);
  return areas;
}

bool AppendResiduals(RingNode* node, PtrList* found) {
  if (!node->residuals) node->residuals = NewPtrList();
  if (!node->residuals) return false;
  // The caller frees found with whatever it still holds, so the items have to pass to the
  // residuals here.
  ConcatPtrLists(node->residuals, found);
  return true;
}

bool ClipIslands(const ContourSet* region, PtrList* grown, RingNode* node, const RingGrowth& g) {
  auto* outer = const_cast<Contour*>(OuterContourOf(region));
  bool ok = true;
  // The first contour is the outer boundary; the islands start at the second. The region must
  // therefore have at least one contour.
  for (PtrNode* n = region->contours->first->next; n && ok; n = n->next) {
    PtrList* found = ClipContourOutsideRegions(static_cast<Contour*>(n->item), grown, nullptr);
    // With this flag, stretches of an island outside the region's outer contour are dropped as
    // well. The unclipped pieces are freed once their inner parts have been collected.
    if (found && (g.flagWord & kPocketClipIslandResiduals)) {
      PtrList* inside = NewPtrList();
      for (void* piece : PtrItems(found))
        if (inside) ClipContourInsideContour(static_cast<Contour*>(piece), outer, inside);
      FreePtrListAndItems(found, FreeContourItem);
      found = inside;
    }
    ok = found && AppendResiduals(node, found);
    FreePtrListAndItems(found, FreeContourItem);
  }
  return ok;
}

}  // namespace

bool CollectIslandResiduals(const ContourSet* region, PtrList* pieces, RingNode* node,
                            const RingGrowth& g) {
  if (GetPtrListCount(region->contours) < 2) return true;
  PtrList* grown = GrowPieces(pieces, g.toolRadius);
  const bool ok = grown && ClipIslands(region, grown, node, g);
  FreePtrListAndItems(grown, FreeResidualRegion);
  return ok;
}

bool CollectSplitResiduals(const ContourSet* region, PtrList* pieces, RingNode* node,
                           const RingGrowth& g) {
  PtrList* grown = GrowPieces(pieces, g.toolRadius);
  PtrList* areas = grown ? AreasLeft(region, grown, g.toolRadius) : nullptr;
  bool ok = areas != nullptr;
  // Looked up once before children are added, so all the new rings get the same outer ring.
  Ring* inner = GetInnermostRing(node);
  for (PtrNode* n = ok ? areas->first : nullptr; n && ok; n = n->next)
    ok = NewChildWithRing(node, OuterContourOf(static_cast<ContourSet*>(n->item)), inner, true) != nullptr;
  // Islands are clipped against the same grown pieces, which is why those are freed only at the
  // end.
  ok = ok && (GetPtrListCount(region->contours) < 2 || ClipIslands(region, grown, node, g));
  FreePtrListAndItems(areas, FreeResidualRegion);
  FreePtrListAndItems(grown, FreeResidualRegion);
  return ok;
}

bool CollectDeepResiduals(const ContourSet* region, PtrList* pieces, RingNode* node, const RingGrowth& g) {
  // A step-over within the radius leaves nothing: whatever lies deeper than
  // the radius lies within the pieces.
  if (g.toolRadius <= 0 || g.stepOver <= g.toolRadius) return true;
  PtrList* grown = GrowPieces(pieces, g.toolRadius);
  PtrList* areas = grown ? AreasLeft(region, grown, g.toolRadius) : nullptr;
  bool ok = areas != nullptr;
  Ring* inner = GetInnermostRing(node);
  // Every closed contour of an area gets a ring, its holes included, whereas CollectSplitResiduals
  // takes the outer contour alone.
  for (PtrNode* n = ok ? areas->first : nullptr; n && ok; n = n->next)
    for (PtrNode* c = static_cast<ContourSet*>(n->item)->contours->first; c && ok; c = c->next)
      if (const auto* contour = static_cast<const Contour*>(c->item); contour->closed)
        ok = NewChildWithRing(node, contour, inner, true) != nullptr;
  FreePtrListAndItems(areas, FreeResidualRegion);
  FreePtrListAndItems(grown, FreeResidualRegion);
  return ok;
}
