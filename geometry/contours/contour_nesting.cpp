/*
 * Closed contours are sorted by how far right they reach and peeled off from the front: the first
 * record left becomes an outer boundary, and the records still listed are searched for its
 * islands. Each record finds its contour through an edge's owner, so a contour has to outlive its
 * record. A contour that joins a region leaves both the contour list and the record list, and the
 * region's set then owns it. Contours still in the contour list at the end remain the caller's.
 */
#include "geometry/contours/contour_nesting.h"

#include <cmath>

#include "geometry/base/kernel_alloc.h"
#include "geometry/base/tolerances.h"
#include "geometry/contours/contour_classify.h"
#include "geometry/contours/contour_construction.h"
#include "geometry/contours/contour_curves.h"
#include "geometry/contours/edge_query.h"

namespace {

NestingRecord* RecordOf(const PtrNode* n) { return static_cast<NestingRecord*>(n->item); }
Contour* ContourOfRecord(const NestingRecord* r) { return r->where.edge->owner; }

bool RecordsInOrder(void* a, void* b) {
  return CompareNestingRecords(static_cast<NestingRecord*>(a), static_cast<NestingRecord*>(b));
}

// The record is freed first, as it can only be reached through the node; the contour it refers to
// is left alone.
void DropRecord(PtrList* records, PtrNode* n) {
  FreeNestingRecord(RecordOf(n));
  RemovePtrNode(records, n);
}

}  // namespace

void FreeNestingRecord(NestingRecord* record) {
  if (record) KernelFree(record);
}

// Returns 0 and leaves where untouched when the contour has no first edge or no start point, so a
// caller tells this case by presetting where.
double GetRightmostLocation(const Contour* c, ContourLocation* where) {
  Edge* first = GetFirstEdge(c);
  Point2 start;
  if (!first || !GetEdgeStartPoint(first, &start)) return 0;
  // Seeding with a real point rather than 0 keeps the result right for contours lying wholly at
  // negative x.
  double maxX = start.x;
  ContourLocation at = {first, {0, 0}};
  GetEdgeStartParam(first, &at.param);
  for (void* item : PtrItems(c->edges)) {
    auto* e = static_cast<Edge*>(item);
    CurveParam p;
    if (e->curve && FindRightmostCurvePoint(e->curve, &maxX, &p)) at = {e, p};
  }
  if (where) *where = at;
  return maxX;
}

bool CompareNestingRecords(const NestingRecord* a, const NestingRecord* b) {
  if (std::fabs(a->rightmostX - b->rightmostX) > PointTolerance) return a->rightmostX > b->rightmostX;
  const double areaA = ContourArea(ContourOfRecord(a)), areaB = ContourArea(ContourOfRecord(b));
  if (std::fabs(std::fabs(areaA) - std::fabs(areaB)) > PointTolerance) return areaA > areaB;
  return a->ccw != 0;
}

PtrList* SortContoursForNesting(const PtrList* contours) {
  PtrList* records = NewPtrList();
  if (!records) return nullptr;
  for (void* item : PtrItems(contours)) {
    auto* c = static_cast<Contour*>(item);
    // Open contours get no record, so nesting passes them by and they stay in the contour list.
    if (!UpdateContourClosed(c)) continue;
    auto* r = static_cast<NestingRecord*>(KernelAlloc(sizeof(NestingRecord)));
    if (!r) break;
    *r = NestingRecord{};
    r->rightmostX = GetRightmostLocation(c, &r->where);
    r->ccw = GetContourOrientation(c) == kCounterClockwise ? 1 : 0;
    // The record was zeroed, so a null edge here means that no rightmost location was found.
    if (!r->where.edge || !AppendPtrListItem(records, r)) FreeNestingRecord(r);
  }
  BubbleSortPtrList(records, RecordsInOrder);
  return records;
}

// Judged only against the contours still in records: once an outer boundary has been taken out,
// those directly inside it count as top level.
bool IsTopLevelContour(const PtrList* records, const Contour* c) {
  Point2 p;
  if (!GetContourStartPoint(c, &p)) return true;
  for (void* item : PtrItems(records)) {
    const auto* r = static_cast<const NestingRecord*>(item);
    const Contour* other = ContourOfRecord(r);
    if (other == c) continue;
    const int k = ClassifyPointInContour(other, &p);
    // The classification follows the contour's direction: the enclosed side is 0 for a
    // counter-clockwise contour and 1 for a clockwise one.
    if ((r->ccw && k == 0) || (!r->ccw && k == 1)) return false;
  }
  return true;
}

namespace {

// Where contour c lies against outer by its start point; a start on outer's
// boundary (two circles touching there) is decided by the first edge middle
// off it, and only a contour lying on outer throughout counts as on it.
int ClassifyContourStart(const Contour* outer, Contour* c, const Point2* start) {
  const int k = ClassifyPointInContour(outer, start);
  if (k != 2) return k;
  for (void* item : PtrItems(c->edges)) {
    Point2 mid;
    ContourLocation at;
    if (!GetEdgeMidLocation(static_cast<Edge*>(item), &mid, &at)) continue;
    const int m = ClassifyPointInContour(outer, &mid);
    if (m != 2) return m;
  }
  return 2;
}

}  // namespace

// Takes ownership of outer, which must already be out of both lists, and frees it on failure. For
// nested squares reaching x = 10, 8 and 6, the first call gets 10 as outer, finds 8 top level and
// 6 inside it, and returns 10 with 8; 6 then starts a region of its own.
PtrList* CollectIslands(Contour* outer, bool ccw, PtrList* contours, PtrList* records) {
  if (!ccw) OrientContour(outer, 1);
  PtrList* region = NewPtrList();
  if (!region || !AppendPtrListItem(region, outer)) {
    FreePtrList(region);
    FreeContour(outer);
    return nullptr;
  }
  // All flags are set before any contour is taken: dropping a record would make the contours
  // inside it look top level, and turning a contour would no longer match its record's ccw.
  for (void* item : PtrItems(records)) {
    auto* r = static_cast<NestingRecord*>(item);
    r->topLevel = IsTopLevelContour(records, ContourOfRecord(r)) ? 1 : 0;
  }
  for (PtrNode* n = GetFirstPtrNode(records); n;) {
    PtrNode* next = n->next;
    const NestingRecord* r = RecordOf(n);
    Contour* c = ContourOfRecord(r);
    Point2 p;
    // A contour whose rightmost point is left of outer's box cannot lie inside it, which spares
    // the costlier classification.
    if (r->rightmostX >= outer->box.xmin && r->topLevel && GetContourStartPoint(c, &p)) {
      const int k = ClassifyContourStart(outer, c, &p);
      if (k == 0 || k == 2) {
        OrientContour(c, 0);
        // Left in the list (the caller frees it) when it cannot be taken.
        if (AppendPtrListItem(region, c)) {
          // The contour now belongs to the region, so it leaves the caller's list to keep a single
          // owner.
          RemovePtrListItem(contours, c);
          DropRecord(records, n);
        }
      }
    }
    n = next;
  }
  return region;
}

// Trusts the directions as given and turns nothing: a clockwise outer is freed and yields no
// region, and a clockwise contour starting in or on outer joins it without a test for contours in
// between.
PtrList* CollectIslandsByOrientation(Contour* outer, bool ccw, PtrList* contours,
                                     PtrList* records) {
  if (!ccw) {
    FreeContour(outer);
    return nullptr;
  }
  PtrList* region = NewPtrList();
  if (!region || !AppendPtrListItem(region, outer)) {
    FreePtrList(region);
    FreeContour(outer);
    return nullptr;
  }
  for (PtrNode* n = GetFirstPtrNode(records); n;) {
    PtrNode* next = n->next;
    const NestingRecord* r = RecordOf(n);
    Contour* c = ContourOfRecord(r);
    Point2 p;
    if (r->rightmostX >= outer->box.xmin && !r->ccw && GetContourStartPoint(c, &p)) {
      const int k = ClassifyPointInContour(outer, &p);
      if (k == 0 || k == 2) {
        if (AppendPtrListItem(region, c)) {
          RemovePtrListItem(contours, c);
          DropRecord(records, n);
        }
      }
    }
    n = next;
  }
  return region;
}

void TakeNextRegion(PtrList* contours, PtrList* records, PtrList* results, int mode) {
  PtrNode* first = GetFirstPtrNode(records);
  if (!first) return;
  // Copied by value because the record is freed two lines below, while its edge and direction are
  // still needed.
  const NestingRecord r = *RecordOf(first);
  Contour* outer = ContourOfRecord(&r);
  DropRecord(records, first);
  RemovePtrListItem(contours, outer);
  PtrList* region = mode == 0 ? CollectIslands(outer, r.ccw != 0, contours, records)
                              : CollectIslandsByOrientation(outer, r.ccw != 0, contours, records);
  if (!region) return;
  ContourSet* set = NewContourSet(region);
  if (!set || !AppendPtrListItem(results, set)) {
    // Once the set exists it holds the region, so freeing the set is enough; before that the list
    // and its contours are freed directly.
    if (set) FreeContourSet(set);
    else FreePtrListAndItems(region, FreeContourItem);
  }
}

// The loop ends because TakeNextRegion drops at least the first record on each call, even when it
// produces no region.
PtrList* NestContours(PtrList* contours, PtrList* results, int mode) {
  if (!results && !(results = NewPtrList())) return nullptr;
  PtrList* records = SortContoursForNesting(contours);
  if (!records) return results;
  while (GetPtrListCount(records) > 0) TakeNextRegion(contours, records, results, mode);
  FreePtrList(records);
  return results;
}

PtrList* NestContoursIntoRegions(PtrList* contours, PtrList* results) {
  return NestContours(contours, results, 0);
}

PtrList* ChainCurvesIntoRegions(PtrList* curves, Curve* start, double gap, PtrList* results) {
  // On failure only a list created here is freed; one passed in still belongs to the caller.
  const bool made = !results;
  if (!results && !(results = NewPtrList())) return nullptr;
  if (GetPtrListCount(curves) == 0) return results;
  PtrList* contours = BuildContoursFromCurves(nullptr, curves, start, 0, gap);
  if (!contours) {
    if (made) FreePtrList(results);
    return nullptr;
  }
  for (void* item : PtrItems(contours)) OrientContour(static_cast<Contour*>(item), 1);
  NestContoursIntoRegions(contours, results);
  // What is left are the open contours, which belong to no region.
  FreePtrListAndItems(contours, FreeContourItem);
  return results;
}

void OrderOutermostFirst(PtrList* contours) {
  PtrNode* best = nullptr;
  double bestX = 0;
  for (PtrNode* n = GetFirstPtrNode(contours); n; n = n->next) {
    const double x = GetRightmostLocation(static_cast<Contour*>(n->item), nullptr);
    // The strict comparison keeps the earlier contour when two reach equally far right.
    if (!best || x > bestX) {
      best = n;
      bestX = x;
    }
  }
  if (!best) return;
  // A second pass is needed because the winner is known only once all contours have been measured.
  for (PtrNode* n = GetFirstPtrNode(contours); n; n = n->next)
    OrientContour(static_cast<Contour*>(n->item), n == best ? 1 : 0);
  MovePtrNodeToFront(contours, best);
}

ContourSet* BuildOuterRegionFromCurves(PtrList* curves, Curve* start, double gap) {
  PtrList* contours = BuildContoursFromCurves(nullptr, curves, start, 0, gap);
  if (!contours) return nullptr;
  if (GetPtrListCount(contours) == 0) {
    FreePtrList(contours);
    return nullptr;
  }
  // Besides putting the outer contour first, this turns it counter-clockwise, so that 0 means
  // inside in the test below.
  OrderOutermostFirst(contours);
  const auto* outer = static_cast<const Contour*>(GetFirstPtrListItem(contours));
  for (PtrNode* n = contours->first->next; n;) {
    PtrNode* next = n->next;
    auto* c = static_cast<Contour*>(n->item);
    Point2 mid;
    // A contour stays only if its middle is strictly inside; one whose middle is on the boundary,
    // or cannot be found, gives its curves back as well.
    if (!GetContourMidLocation(c, &mid, nullptr) || ClassifyPointInContour(outer, &mid) != 0) {
      RemovePtrNode(contours, n);
      ReturnContourCurves(c, curves);
    }
    n = next;
  }
  ContourSet* set = NewContourSet(contours);
  if (!set) FreePtrListAndItems(contours, FreeContourItem);
  return set;
}
