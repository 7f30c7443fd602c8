#pragma once

#include "geometry/base/point2.h"
#include "geometry/base/ptr_list.h"

// Ordering of an unordered list into a chain by nearest ends.

// Writes an item's start or end point; CurveItemStartPoint and
// CurveItemEndPoint (curve_query.h) serve lists of Curves.
using PtrItemPointFn = bool (*)(void* item, Point2* point);

// Moves the items of in into out (a new list when null; out may be in) in
// chain order: each step places, at the chain's end or front, the item whose
// end is nearest to a free end of the chain. With keepDirection false an item
// may also join by its other end; items themselves are never reversed. There
// is no gap limit: every item is placed. in is left empty unless it is out.
PtrList* ChainCurveList(PtrList* in, PtrItemPointFn startOf, PtrItemPointFn endOf,
                        bool keepDirection, PtrList* out);

// The largest gap closed while chaining a copy of the list (joining by
// either end), with the items on either side of it; the list is unchanged.
double LargestChainGap(const PtrList* list, PtrItemPointFn startOf, PtrItemPointFn endOf,
                       void** itemA, void** itemB);
