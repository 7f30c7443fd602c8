#include "geometry/contours/contour_offset.h"

#include <cmath>
#include <numbers>

#include "geometry/base/tolerances.h"
#include "geometry/contours/contour_classify.h"
#include "geometry/contours/contour_construction.h"
#include "geometry/contours/contour_edits.h"
#include "geometry/contours/edge_query.h"
#include "geometry/contours/list_owners.h"
#include "geometry/contours/raw_offset.h"
#include "geometry/contours/offset_pruning.h"
#include "geometry/contours/tip_loops.h"
#include "geometry/regions/link_trimming.h"
#include "geometry/regions/region_composition.h"

namespace {

void FreeContours(PtrList* list) {
  for (void* item : PtrItems(list)) FreeContour(static_cast<Contour*>(item));
  ClearPtrList(list);
}

// The raw offset of s to its right by |d|, traced into contours appended to out.
bool AppendRawOffset(Contour* s, double d, const OffsetOptions* options, double effective,
                     PtrList* out) {
  const double distance = std::fabs(d);
  const PtrList* overrides = options ? options->distances : nullptr;
  PtrList* records = overrides ? NewPtrList() : nullptr;
  PtrList* pieceRecords = overrides ? NewPtrList() : nullptr;
  const auto freeRecords = [&]() {
    FreePtrListAndItems(records, FreeDistanceOverrideItem);
    FreePtrListAndItems(pieceRecords, FreeDistanceOverrideItem);
  };
  if (overrides && (!records || !pieceRecords)) {
    freeRecords();
    return false;
  }
  PtrList* copies = CopyEdgesForOffset(s, distance, overrides, records);
  PtrList* pieces = copies ? SplitForOffset(s, copies, distance, records, pieceRecords) : nullptr;
  if (!pieces) {
    freeRecords();
    return false;
  }
  PtrList* offsetPieces = OffsetPieces(pieces, distance, options, pieceRecords);
  if (!offsetPieces) {
    freeRecords();
    return false;
  }
  if (overrides && effective > 0)
    JoinDistanceSteps(offsetPieces, s->closed != 0, distance, options, pieceRecords);
  // Pieces of distances that change along the source keep records of their
  // own: those are left as cut.
  if (!overrides) CutRightTurnOverlaps(offsetPieces, s->closed != 0, distance);
  TrimRawOffset(s, distance, options, offsetPieces);
  AssembleOffsetPieces(offsetPieces, out, overrides ? nullptr : s, distance);
  FreePtrListAndItems(offsetPieces, FreeContourItem);
  freeRecords();
  return true;
}

struct RawOffsetResults {
  bool built;
  bool droppedOpen;  // a closed source left an open run, which was dropped
  int kept;
};

// The raw offset's contours at the offset distance, appended to out (in the
// source's own direction; the caller turns them back when reversed).
RawOffsetResults ValidRawOffset(Contour* s, double d, const OffsetOptions* options, double effective,
                                PtrList* out) {
  RawOffsetResults results{false, false, 0};
  const bool reversed = effective < 0;
  if (reversed) ReverseContour(s);
  results.built = AppendRawOffset(s, d, options, effective, out);
  if (reversed) ReverseContour(s);
  for (PtrNode* n = GetFirstPtrNode(out); n;) {
    PtrNode* next = n->next;
    auto* r = static_cast<Contour*>(n->item);
    if (IsValidOffsetResult(s, r, d, options)) {
      ++results.kept;
    } else {
      if (s->closed && !r->closed) results.droppedOpen = true;
      FreeContour(r);
      RemovePtrNode(out, n);
    }
    n = next;
  }
  return results;
}

}  // namespace

bool IsValidOffsetResult(const Contour* source, const Contour* result, double d,
                         const OffsetOptions* options) {
  if (source->closed && !result->closed) return false;
  Point2 p;
  if (!GetContourStartPoint(result, &p)) return false;
  if (IsAtOffsetDistance(source, d, options, &p)) return true;
  // A loop of a region that falls apart may start where two pieces touched,
  // a point as near to three source edges as to one; its first edge's middle
  // tells better.
  return GetEdgeMidPoint(GetFirstEdge(result), &p) && IsAtOffsetDistance(source, d, options, &p);
}

PtrList* OffsetSingleContour(Contour* s, double d, const OffsetOptions* options, PtrList* out) {
  if (!s || GetPtrListCount(s->edges) == 0) return nullptr;
  const double gap = GetContourToleranceFactor() * PointTolerance;
  CloseContourGaps(s, gap);
  UpdateContourClosed(s);
  if (!out && !(out = NewPtrList())) return nullptr;
  const double e = MaxOverrideDistance(d, options ? options->distances : nullptr);
  if (std::fabs(e) <= PointTolerance) {
    Contour* copy = CopyContour(s, nullptr, nullptr);
    if (!copy) return nullptr;
    if (!AppendPtrListItem(out, copy)) {
      FreeContour(copy);
      return nullptr;
    }
    return out;
  }
  // Shrunk by the radius of a disk of its area or more, a closed contour
  // leaves nothing: no larger disk fits in it, and of one as large (to a
  // ten-thousandth of the area, a polygon of many sides round it) only its
  // middle point would be left. Offset all the same, a contour of many
  // short edges round such a disk has every offset edge crossing nearly
  // every other near the middle, and the links of those crossings took
  // minutes.
  const double area = s->closed && !(options && options->distances) ? ContourArea(s) : 0;
  const auto usedUp = [&](double by) { return area * by < 0 && std::fabs(area) <= std::numbers::pi * by * by * (1 + 1e-4); };
  if (usedUp(e)) return out;
  const bool reversed = e < 0;
  PtrListOwner first(NewPtrList());
  if (!first) return nullptr;
  const RawOffsetResults results = ValidRawOffset(s, d, options, e, first.get());
  if (!results.built) {
    FreeContours(first.get());
    return nullptr;
  }
  PtrList* chosen = first.get();
  // Where the region is exactly twice the distance wide somewhere, the
  // offset pieces touch along a line and tracing them can lose one, or all
  // of them: a neck that fits the distance exactly leaves nothing, though
  // the parts on either side of it are wide. Where nothing at all is left,
  // the offset a hair nearer (within the kernel's own tolerance of the
  // distance) is one loop touching itself along the neck's middle, as it is
  // where tracing does not fail. Otherwise a closed contour whose offset
  // leaves an open run, or still no loop, is offset again a hair farther,
  // and that result kept when it holds more loops (one used up everywhere
  // holds none either way).
  PtrListOwner again(NewPtrList());
  const bool retry = s->closed && !(options && options->distances) && again;
  if (retry && results.kept == 0 && !results.droppedOpen) {
    const double nearer = d - std::copysign(2 * PointTolerance, d);
    const RawOffsetResults joined = ValidRawOffset(s, nearer, options, nearer, again.get());
    if (joined.built && !joined.droppedOpen && joined.kept > 0)
      chosen = again.get();
    else
      FreeContours(again.get());
  }
  // A hair farther may be farther than a disk of its area allows, where
  // nothing is left to find.
  const double farther = d + std::copysign(100 * PointTolerance, d);
  if (retry && chosen == first.get() && (results.droppedOpen || results.kept == 0) && !usedUp(farther)) {
    const RawOffsetResults apart = ValidRawOffset(s, farther, options, farther, again.get());
    if (apart.built && !apart.droppedOpen && apart.kept > results.kept) chosen = again.get();
  }
  Contour* source = s->source ? s->source : s;
  for (void* item : PtrItems(chosen)) {
    auto* r = static_cast<Contour*>(item);
    CloseContourGaps(r, gap);
    UpdateContourClosed(r);
    r->source = source;
    r->attributes |= s->attributes;
    if (reversed) ReverseContour(r);
  }
  if (!MovePtrNodeRange(chosen, GetFirstPtrNode(chosen), nullptr, out)) return nullptr;
  FreeContours(first.get());
  FreeContours(again.get());
  return out;
}

namespace {

// Offsets one contour of a region into main and side as the region's
// combination wants them: all results of the first contour into main,
// of a later one the clockwise ones (islands) into main and the others
// (regions of their own) into side. A loop where neighbouring edges cross
// again (tip_loops.h) is offset apart from its contour: a loop poking into
// the region is an island of it, one off it (for an offset into the region,
// d < 0) a region of its own. Overrides name the source's own edges, so a
// contour with them is offset whole.
void OffsetRegionContour(Contour* s, double d, const OffsetOptions* options, bool first, PtrList* main,
                         PtrList* side) {
  CloseContourGaps(s, GetContourToleranceFactor() * PointTolerance);
  UpdateContourClosed(s);
  ContourListOwner parts(options && options->distances ? nullptr : SplitOffTipLoops(s, d < 0));
  PtrListOwner temp(NewPtrList());
  if (!temp) return;
  bool loop = false;
  const auto route = [&](Contour* c) {
    OffsetSingleContour(c, d, options, temp.get());
    for (void* r : PtrItems(temp.get())) {
      auto* o = static_cast<Contour*>(r);
      const bool toMain = (first && !loop) || GetContourOrientation(o) == kClockwise;
      if (!AppendPtrListItem(toMain ? main : side, o)) FreeContour(o);
    }
    ClearPtrList(temp.get());
  };
  if (!parts) {
    route(s);
    return;
  }
  for (void* item : PtrItems(parts.get())) {
    route(static_cast<Contour*>(item));
    loop = true;
  }
}

}  // namespace

PtrList* CombineOffsetResults(PtrList* main, bool firstClosed, PtrList* out, PtrList* side) {
  PtrList* u = ResolveContourOverlaps(main, nullptr);
  FreeContours(main);
  if (!out && !(out = NewPtrList())) {
    FreePtrListAndItems(u, FreeContourItem);
    FreeContours(side);
    return nullptr;
  }
  for (PtrNode* n = GetFirstPtrNode(u); n;) {
    PtrNode* next = n->next;
    auto* c = static_cast<Contour*>(n->item);
    if (!c->closed) {
      RemovePtrNode(u, n);
      ContourSet* set = firstClosed ? nullptr : NewContourSetOfContour(c);
      if (!set || !AppendPtrListItem(out, set)) {
        if (set) FreeContourSet(set);
        else FreeContour(c);
      }
    }
    n = next;
  }
  GroupContoursIntoRegions(u, out);
  if (side) GroupContoursIntoRegions(side, out);
  // What no region took is not handed back to anyone: free it here.
  FreePtrListAndItems(u, FreeContourItem);
  FreeContours(side);
  return out;
}

PtrList* OffsetContours(ContourSet* set, double distance, const OffsetOptions* options,
                        PtrList* out) {
  if (!out && !(out = NewPtrList())) return nullptr;
  if (!set) return out;
  PtrListOwner main(NewPtrList()), side(NewPtrList());
  if (!main || !side) return out;
  bool first = true;
  for (void* item : PtrItems(set->contours)) {
    auto* s = static_cast<Contour*>(item);
    double ds;
    FindOptionsOverride(options, s, distance, &ds);
    OffsetRegionContour(s, ds, options, first, main.get(), side.get());
    first = false;
  }
  const auto* outer = static_cast<const Contour*>(GetFirstPtrListItem(set->contours));
  return CombineOffsetResults(main.get(), outer && outer->closed, out, side.get());
}

PtrList* OffsetOuterContour(ContourSet* set, double distance, const OffsetOptions* options,
                            PtrList* out) {
  if (!out && !(out = NewPtrList())) return nullptr;
  if (!set || GetPtrListCount(set->contours) == 0) return out;
  PtrListOwner main(NewPtrList()), side(NewPtrList());
  if (!main || !side) return out;
  auto* outer = static_cast<Contour*>(GetFirstPtrListItem(set->contours));
  OffsetRegionContour(outer, distance, options, true, main.get(), side.get());
  for (PtrNode* n = set->contours->first->next; n; n = n->next) {
    Contour* copy = CopyContour(static_cast<Contour*>(n->item), nullptr, nullptr);
    if (copy && !AppendPtrListItem(main.get(), copy)) FreeContour(copy);
  }
  return CombineOffsetResults(main.get(), outer->closed != 0, out, side.get());
}

PtrList* OffsetContourList(PtrList* contours, double d, const OffsetOptions* options,
                           PtrList* out) {
  if (!out && !(out = NewPtrList())) return nullptr;
  for (void* item : PtrItems(contours))
    if (!OffsetSingleContour(static_cast<Contour*>(item), d, options, out)) return nullptr;
  return out;
}

PtrList* OffsetContourSets(PtrList* sets, double d, const OffsetOptions* options, PtrList* out) {
  if (!out && !(out = NewPtrList())) return nullptr;
  for (void* item : PtrItems(sets)) OffsetContours(static_cast<ContourSet*>(item), d, options, out);
  return out;
}
