#pragma once
// Owners of kernel lists: the list is freed with its items when the owner
// goes out of scope, on a failure path too.
#include <memory>

#include "geometry/base/curve.h"
#include "geometry/base/ptr_list.h"
#include "geometry/contours/contour.h"

struct CurveListFree {
  void operator()(PtrList* l) const { FreePtrListAndItems(l, FreeCurveItem); }
};
using CurveListOwner = std::unique_ptr<PtrList, CurveListFree>;

// A list of regions (contour sets).
struct RegionListFree {
  void operator()(PtrList* l) const { FreePtrListAndItems(l, FreeContourSetItem); }
};
using RegionListOwner = std::unique_ptr<PtrList, RegionListFree>;

// A list of contours.
struct ContourListFree {
  void operator()(PtrList* l) const { FreePtrListAndItems(l, FreeContourItem); }
};
using ContourListOwner = std::unique_ptr<PtrList, ContourListFree>;
