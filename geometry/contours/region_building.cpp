/*
 * Turns loose curves into regions or contours and cuts away the surroundings of a second, excluded
 * set of curves. Input curves are copied first, because chaining takes the curves it uses out of
 * the list it is given; what remains in the copy tells whether curves were left over. The excluded
 * curves are chained and grown in the same way, then subtracted from each result. Owner objects
 * free the intermediate lists on every early return, so an item that moves to an output list has
 * to be unlinked from its old list.
 */
#include "geometry/contours/region_building.h"

#include <cmath>
#include <numbers>

#include "geometry/base/curve_query.h"
#include "geometry/base/tolerances.h"
#include "geometry/contours/contour_construction.h"
#include "geometry/contours/contour_edits.h"
#include "geometry/contours/list_owners.h"
#include "geometry/contours/contour_nesting.h"
#include "geometry/contours/contour_offset.h"
#include "geometry/contours/contour_roles.h"
#include "geometry/regions/region_boolean.h"
#include "geometry/regions/region_composition.h"
#include "geometry/toolpath/island_offset.h"

namespace {

// A list of copies of every item; null when memory runs out.
template <class T>
PtrList* CopyItems(const PtrList* items, T* (*copy)(const T*), void (*release)(T*),
                   PtrItemFn releaseItem) {
  // On failure the current copy is not yet in the list, so it is released on its own before the
  // list and the copies already in it are freed.
  PtrList* list = NewPtrList();
  if (!list) return nullptr;
  for (void* item : PtrItems(items)) {
    T* c = copy(static_cast<const T*>(item));
    if (!c || !AppendPtrListItem(list, c)) {
      release(c);
      FreePtrListAndItems(list, releaseItem);
      return nullptr;
    }
  }
  return list;
}

// An arc of more than a half turn has a bulge beyond 1 that grows without
// bound towards a whole turn; its parameters then crowd into the middle of
// 0..1, where the parameter tolerances of the kernel (and of its root
// solver) take points a good part of a millimetre apart for one: such an
// arc lost the passes above and below its centre. Cut in the middle of its
// sweep, each half has a bulge of at most 1. False for any other curve;
// true with the halves (null when memory ran out) for such an arc.
bool SplitWideArc(const Curve* c, Curve* halves[2]) {
  if (c->kind != kCurveArc) return false;
  auto* arc = const_cast<Curve*>(c);  // the queries only read it
  Point2 centre, start, end;
  double radius = 0, angle = 0, sweep = 0;
  int direction = 1;
  // Only sweeps clearly between a half turn and a whole turn go on; a whole turn, or a radius
  // within PointTolerance, is left as it is. The outer end points are read from the curve instead
  // of being computed from the angles, so the halves begin and end where the arc did.
  if (!GetArcInfo(arc, &centre, &radius, &angle, &sweep, &direction) || radius <= PointTolerance ||
      !(sweep > std::numbers::pi + ParamResolution) || sweep >= 2 * std::numbers::pi - ParamResolution ||
      !CurveStartPoint(c, &start) || !CurveEndPoint(c, &end))
    return false;
  const double middle = angle + direction * sweep / 2;
  const Point2 m = {centre.x + radius * std::cos(middle), centre.y + radius * std::sin(middle)};
  // A bulge is the tangent of a quarter of the swept angle, and each half sweeps sweep / 2, hence
  // sweep / 8. For a sweep of 270 degrees each half covers 135 and gets tan(33.75) = 0.67, where
  // the whole arc had tan(67.5) = 2.41. The direction supplies the sign.
  const double bulge = direction * std::tan(sweep / 8);
  // Both halves use the same point m, so no gap opens between them when they are chained.
  halves[0] = NewBulgeArcCurve(&start, &m, bulge);
  halves[1] = NewBulgeArcCurve(&m, &end, bulge);
  return true;
}

// Copies of the curves, arcs of more than a half turn as two halves; null
// when memory runs out.
PtrList* CopyCurveList(const PtrList* curves) {
  CurveListOwner list(NewPtrList());
  if (!list) return nullptr;
  for (void* item : PtrItems(curves)) {
    const auto* c = static_cast<const Curve*>(item);
    Curve* parts[2] = {nullptr, nullptr};
    const int n = SplitWideArc(c, parts) ? 2 : 1;
    if (n == 1) parts[0] = CopyCurve(c);
    for (int i = 0; i < n; ++i) {
      if (parts[i] && AppendPtrListItem(list.get(), parts[i])) continue;
      // Parts before i already belong to the list and are freed with it; only those from i on are
      // still loose. If the second half cannot be appended, just that half is freed here.
      for (int k = i; k < n; ++k) FreeCurve(parts[k]);
      return nullptr;
    }
  }
  return list.release();
}

bool HasCurves(const PtrList* curves) { return GetPtrListCount(curves) > 0; }

// The regions of the excluded curves grown by |distance|, marked as
// boundary; null on failure.
PtrList* GrownExcludedRegions(PtrList* excluded, double distance, double gap) {
  CurveListOwner copy(CopyCurveList(excluded));
  if (!copy) return nullptr;
  // Excluded curves that form no region stay in copy and are dropped with it, without being
  // reported. If none forms a region, grown stays empty and the later subtraction has nothing to
  // cut.
  RegionListOwner chained(ChainCurvesIntoRegions(copy.get(), nullptr, gap, nullptr));
  if (!chained) return nullptr;
  RegionListOwner grown(NewPtrList());
  if (!grown) return nullptr;
  // The sign of distance does not matter: -2 and 2 both grow the regions by 2. One region that
  // cannot be offset fails the whole call, so the caller does not cut with an incomplete set.
  for (void* item : PtrItems(chained.get()))
    if (!OffsetContours(static_cast<ContourSet*>(item), std::fabs(distance), nullptr, grown.get()))
      return nullptr;
  for (void* item : PtrItems(grown.get()))
    AddRoleToSet(static_cast<ContourSet*>(item), kEdgeRoleBoundary);
  return grown.release();
}

// Copies of the grown regions: the subtraction consumes its list.
PtrList* CopyRegionList(const PtrList* regions) {
  return CopyItems(regions, CopyContourSet, FreeContourSet, FreeContourSetItem);
}

// False when memory runs out; what was not moved stays in from.
bool MoveAllItems(PtrList* from, PtrList* to) {
  while (PtrNode* n = GetFirstPtrNode(from)) {
    // Append first, unlink second: if the append fails, the item still has its owner in from.
    // After the loop from is empty, but the list itself is still the caller's to free.
    if (!AppendPtrListItem(to, n->item)) return false;
    RemovePtrNode(from, n);
  }
  return true;
}

}  // namespace

int SubtractGrownCurveRegions(PtrList* regions, PtrList* excluded, double distance, double gap,
                              PtrList* out) {
  // Without excluded curves the regions themselves move to out, and regions ends up empty.
  // Otherwise the loop below leaves the sources linked in regions, so the caller frees that list
  // in both cases. After a failure part way, out keeps what was added before it.
  if (!HasCurves(excluded))
    return MoveAllItems(regions, out) ? kRegionBuildDone : kRegionBuildFailed;
  RegionListOwner grown(GrownExcludedRegions(excluded, distance, gap));
  if (!grown) return kRegionBuildFailed;
  for (void* item : PtrItems(regions)) {
    RegionListOwner cut(CopyRegionList(grown.get()));
    if (!cut) return kRegionBuildFailed;
    if (!SubtractRegionList(static_cast<ContourSet*>(item), cut.get(), out))
      return kRegionBuildFailed;
  }
  return kRegionBuildDone;
}

int BuildRegionsWithRole(PtrList* curves, PtrList* excluded, double distance, double gap, int role,
                         PtrList* out) {
  CurveListOwner copy(CopyCurveList(curves));
  if (!copy) return kRegionBuildFailed;
  RegionListOwner regions(ChainCurvesIntoRegions(copy.get(), nullptr, gap, nullptr));
  // A null list and an empty one give the same answer here, kRegionBuildNone, not
  // kRegionBuildFailed.
  if (!regions || GetPtrListCount(regions.get()) == 0) return kRegionBuildNone;
  for (void* item : PtrItems(regions.get())) {
    auto* set = static_cast<ContourSet*>(item);
    if (role == kEdgeRoleBoundary) MarkSetBoundary(set);
    else if (role == kEdgeRoleIsland) MarkSetIsland(set);
  }
  // The count has to be taken before copy is released. It only raises a success: with one curve
  // left over, a result of 1 from the subtraction becomes 2, while a 0 is returned unchanged.
  const int leftover = GetPtrListCount(copy.get());
  copy.reset();
  const int e = SubtractGrownCurveRegions(regions.get(), excluded, distance, gap, out);
  if (e <= 0) return e;
  return leftover > 0 ? kRegionBuildLeftovers : kRegionBuildDone;
}

int BuildRegionsFromCurves(PtrList* curves, PtrList* excluded, double distance, double gap,
                           PtrList* out) {
  return BuildRegionsWithRole(curves, excluded, distance, gap, 0, out);
}

int BuildBoundaryRegionsFromCurves(PtrList* curves, PtrList* excluded, double distance, double gap,
                                   PtrList* out) {
  return BuildRegionsWithRole(curves, excluded, distance, gap, kEdgeRoleBoundary, out);
}

int BuildIslandRegionsFromCurves(PtrList* curves, PtrList* excluded, double distance, double gap,
                                 PtrList* out) {
  return BuildRegionsWithRole(curves, excluded, distance, gap, kEdgeRoleIsland, out);
}

int OffsetRegion(PtrList* boundaryCurves, PtrList* islandCurves, double distance,
                 std::uint8_t arcLinks, PtrList* excluded, double excludeDistance, double gap,
                 PtrList* out) {
  CurveListOwner boundary, islands;
  // Each input list is optional. A null one leaves its owner empty and is passed on as null, so
  // only a failed copy of a list that was given counts as a failure.
  if (boundaryCurves && !(boundary = CurveListOwner(CopyCurveList(boundaryCurves))))
    return kRegionBuildFailed;
  if (islandCurves && !(islands = CurveListOwner(CopyCurveList(islandCurves))))
    return kRegionBuildFailed;
  RegionListOwner composed(ComposeRegionsFromCurves(boundary.get(), kEdgeRoleBoundary,
                                                    islands.get(), kEdgeRoleIsland, gap, nullptr));
  if (!composed || GetPtrListCount(composed.get()) == 0) return kRegionBuildNone;
  // Composing has removed the curves it used, so whatever is left in either copy is a leftover.
  // This is decided now because both copies are released next, and returned only if the later
  // steps succeed.
  const int h = HasCurves(boundary.get()) || HasCurves(islands.get()) ? kRegionBuildLeftovers
                                                                      : kRegionBuildDone;
  boundary.reset();
  islands.reset();
  RegionListOwner results(NewPtrList());
  if (!results) return kRegionBuildFailed;
  for (void* item : PtrItems(composed.get()))
    if (!OffsetRegionIslands(static_cast<ContourSet*>(item), distance, arcLinks, results.get()))
      return kRegionBuildFailed;
  composed.reset();
  // The subtraction answers 1 or 0. A 0 replaces the leftover state in h; with a 1, h decides
  // between kRegionBuildDone and kRegionBuildLeftovers.
  const int l = SubtractGrownCurveRegions(results.get(), excluded, excludeDistance, gap, out);
  return l <= 0 ? l : h;
}

int SubtractGrownCurveRegionsFromContours(PtrList* contours, PtrList* excluded, double distance,
                                          double gap, PtrList* out) {
  struct ContourListFree {
    void operator()(PtrList* l) const { FreePtrListAndItems(l, FreeContourItem); }
  };
  // Ownership of the list passes to this function at once, so the contours are freed on failure
  // too and the caller must not touch the list again.
  std::unique_ptr<PtrList, ContourListFree> owned(contours);
  if (!HasCurves(excluded))
    return MoveAllItems(contours, out) ? kRegionBuildDone : kRegionBuildFailed;
  RegionListOwner grown(GrownExcludedRegions(excluded, distance, gap));
  if (!grown) return kRegionBuildFailed;
  for (void* item : PtrItems(contours)) {
    RegionListOwner cut(CopyRegionList(grown.get()));
    RegionListOwner pieces(NewPtrList());
    if (!cut || !pieces) return kRegionBuildFailed;
    if (!SubtractRegionListFromContour(static_cast<Contour*>(item), cut.get(), pieces.get()))
      return kRegionBuildFailed;
    for (void* r : PtrItems(pieces.get())) {
      auto* set = static_cast<ContourSet*>(r);
      PtrNode* first = GetFirstPtrNode(set->contours);
      if (!first) continue;
      auto* c = static_cast<Contour*>(first->item);
      // The contour is appended before it is unlinked, so that its set still owns it if the append
      // fails. The set's other contours are freed with pieces.
      if (!AppendPtrListItem(out, c)) return kRegionBuildFailed;
      RemovePtrNode(set->contours, first);
      // The set is freed at the end of this round while the contour lives on in out, so its link
      // back to the set must be cleared.
      c->owner = nullptr;
    }
  }
  return kRegionBuildDone;
}

int BuildRegionsAndContoursFromCurves(PtrList* curves, PtrList* excluded, double distance,
                                      const Point2* start, double gap, PtrList* outRegions,
                                      PtrList* outContours) {
  CurveListOwner copy(CopyCurveList(curves));
  if (!copy) return kRegionBuildFailed;
  PtrList* contours = BuildContoursFromCurves(nullptr, copy.get(), nullptr, 0, gap);
  if (!contours) return kRegionBuildFailed;
  if (GetPtrListCount(contours) == 0) {
    FreePtrList(contours);
    return kRegionBuildNone;
  }
  const int leftover = GetPtrListCount(copy.get());
  copy.reset();
  int e = kRegionBuildDone;
  if (outContours) {
    // Copies: the nesting below takes the closed contours over.
    PtrList* forContours = NewPtrList();
    if (!forContours) e = kRegionBuildFailed;
    for (void* item : PtrItems(contours)) {
      if (e <= 0) break;
      Contour* c = CopyContour(static_cast<Contour*>(item), nullptr, nullptr);
      if (!c || !AppendPtrListItem(forContours, c)) {
        FreeContour(c);
        e = kRegionBuildFailed;
        break;
      }
      // Only open contours are turned; a closed one has no end that could be nearer to start.
      if (start && !c->closed) ReverseTowardPoint(c, start);
    }
    // The call takes forContours over whatever its result, so the list is freed here only when the
    // call is not made.
    if (e > 0)
      e = SubtractGrownCurveRegionsFromContours(forContours, excluded, distance, gap, outContours);
    else
      FreePtrListAndItems(forContours, FreeContourItem);
  }
  if (outRegions && e > 0) {
    // This must come after the copying above, since nesting takes closed contours out of the list.
    // If this part fails, outContours keeps the contours it has already received.
    RegionListOwner regions(NestContoursIntoRegions(contours, nullptr));
    if (!regions) e = kRegionBuildFailed;
    else e = SubtractGrownCurveRegions(regions.get(), excluded, distance, gap, outRegions);
  }
  // Frees what nesting did not take, such as the open contours, or all of them when no regions
  // were asked for.
  FreePtrListAndItems(contours, FreeContourItem);
  if (e <= 0) return e;
  return leftover > 0 ? kRegionBuildLeftovers : kRegionBuildDone;
}
