/*
 * Turns contours and a family of parallel lines into a table of pass ends. HatchContour and
 * HatchRegion both go through Hatch, which places the lines with FirstScanLine, collects the
 * crossings of the edges in one list per line, has CleanLineCrossings sort and thin each list, and
 * copies what is left into one ScanTable. The lists live only during the call. The table's edge
 * pointers lead into the caller's contours, so they hold only as long as those edges do.
 */
#include "geometry/toolpath/scan_hatching.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/base/kernel_alloc.h"
#include "geometry/base/ptr_list.h"
#include "geometry/base/tolerances.h"
#include "geometry/contours/contour_classify.h"
#include "geometry/contours/contour_crossings.h"
#include "geometry/contours/contour_roles.h"

ScanTable* NewScanTable(int n) {
  auto* table = static_cast<ScanTable*>(KernelAlloc(sizeof(ScanTable)));
  if (!table) return nullptr;
  *table = {nullptr, nullptr, nullptr, 0};
  // Zero or less gives an empty table rather than null, so a caller can tell "no passes" from a
  // failure.
  if (n <= 0) return table;
  table->points = static_cast<Point2*>(KernelAlloc(sizeof(Point2) * n));
  table->params = static_cast<CurveParam*>(KernelAlloc(sizeof(CurveParam) * n));
  table->edges = static_cast<Edge**>(KernelAlloc(sizeof(Edge*) * n));
  if (!table->points || !table->params || !table->edges) {
    FreeScanTable(table);
    return nullptr;
  }
  table->count = n;
  return table;
}

void FreeScanTable(ScanTable* table) {
  if (!table) return;
  KernelFree(table->points);
  KernelFree(table->params);
  KernelFree(table->edges);
  KernelFree(table);
}

// With an even count the pairs stay pairs: entries 0, 1, 2, 3 become 3, 2, 1, 0, so the last pass
// comes first and each one runs backwards.
void ReverseScanTable(ScanTable* table) {
  if (!table) return;
  for (int i = 0, j = table->count - 1; i < j; ++i, --j) {
    std::swap(table->points[i], table->points[j]);
    std::swap(table->params[i], table->params[j]);
    std::swap(table->edges[i], table->edges[j]);
  }
}

namespace {

// What a midpoint is classified against: one contour or a whole region.
struct Material {
  const Contour* contour;
  const ContourSet* region;
  // The result is read below as 0 inside, 1 outside and 2 on a contour. A region, when set, takes
  // precedence over the contour.
  int Classify(const Point2& p) const {
    return region ? ClassifyPointInRegion(region, &p) : ClassifyPointInContour(contour, &p);
  }
};

struct ByAlongLine {
  bool byX;
};

bool CrossingsInOrder(void* x, void* y, void* user) {
  const auto* a = static_cast<const LineCrossing*>(x);
  const auto* b = static_cast<const LineCrossing*>(y);
  return static_cast<const ByAlongLine*>(user)->byX ? a->point.x <= b->point.x
                                                    : a->point.y <= b->point.y;
}

void DropNode(PtrList* line, PtrNode* node) {
  FreeLineCrossing(static_cast<LineCrossing*>(node->item));
  RemovePtrNode(line, node);
}

// Leaves on the line only the crossings that bound material, in order.
void CleanLineCrossings(PtrList* line, bool byX, const Material& material) {
  ByAlongLine order = {byX};
  BubbleSortPtrListWith(line, CrossingsInOrder, &order);
  bool droppedNear = false;
  for (PtrNode* n = GetFirstPtrNode(line); n && n->next;) {
    auto* a = static_cast<LineCrossing*>(n->item);
    auto* b = static_cast<LineCrossing*>(n->next->item);
    // After a merge n stays where it is, so the survivor is compared with the next crossing too
    // and three crossings at one corner shrink to one.
    if (PointsEqual(&a->point, &b->point)) {
      DropNode(line, n->next);
      droppedNear = true;
    } else {
      n = n->next;
    }
  }
  // A single crossing has no partner to form a pass with, as when the line only touches a corner.
  if (line->count == 1) {
    DropNode(line, line->first);
    return;
  }
  bool allInterior = true;
  for (void* item : PtrItems(line)) allInterior &= static_cast<LineCrossing*>(item)->interior != 0;
  // Crossings that all lie within their edges, with none merged, are kept as sorted without any
  // classification. A merge or a hit at an edge's end may be a mere touch, so those lines go on to
  // the midpoint test.
  if (line->count < 2 || (!droppedNear && allInterior)) return;
  std::vector<PtrNode*> nodes;
  for (PtrNode* n = line->first; n; n = n->next) nodes.push_back(n);
  std::vector<int> mid;  // classification of the segment after crossing i
  for (size_t i = 0; i + 1 < nodes.size(); ++i) {
    Point2 m;
    const auto* a = static_cast<LineCrossing*>(nodes[i]->item);
    const auto* b = static_cast<LineCrossing*>(nodes[i + 1]->item);
    m = {(a->point.x + b->point.x) / 2, (a->point.y + b->point.y) / 2};
    mid.push_back(material.Classify(m));
  }
  std::vector<bool> drop(nodes.size(), false);
  if (nodes.size() == 2) {
    // Two crossings stand or fall together: a stretch outside the material or along a contour (2)
    // is no pass.
    drop[0] = drop[1] = mid[0] != 0;
  } else {
    for (size_t i = 1; i + 1 < nodes.size(); ++i) {
      const int before = mid[i - 1], after = mid[i];
      // An inner crossing stays only where exactly one side is outside. With four crossings and
      // midpoints 0, 2, 1 the second goes (0 to 2), the third stays (2 to 1) and the last goes as
      // its side is outside, which leaves the first and third as one pass.
      drop[i] = before == after || (before == 2 && after == 0) || (before == 0 && after == 2);
    }
    if (mid.front() == 1) drop.front() = true;
    if (mid.back() == 1) drop.back() = true;
  }
  for (size_t i = 0; i < nodes.size(); ++i)
    if (drop[i]) DropNode(line, nodes[i]);
}

}  // namespace

int FirstScanLine(const Box2* box, const Point2* origin, double spacing, double angle,
                  Point2* first) {
  const double c = std::cos(angle), s = std::sin(angle);
  const Point2 o = *origin;
  // Normal coordinate across the passes; the lines run from its largest
  // value over the box to its smallest.
  auto normal = [&](double x, double y) {
    // A right angle's cosine is rarely an exact zero; dropping the term keeps that noise from
    // tipping the ceil calls below over to one more line.
    return s * (x - o.x) - (std::fabs(c) <= ParamResolution ? 0.0 : c * (y - o.y));
  };
  const double xHigh = s >= 0 ? box->xmax : box->xmin, xLow = s >= 0 ? box->xmin : box->xmax;
  const double yHigh = c > 0 ? box->ymin : box->ymax, yLow = c > 0 ? box->ymax : box->ymin;
  // Rounding up to a multiple of spacing keeps the lines on the origin's grid. At angle 0, origin
  // (0, 0), spacing 2 and y from -3 to 3, L is 4, the first line is y = -4 and the count is ceil(7
  // / 2) + 1 = 5, up to y = 4.
  const double L = spacing * std::ceil(normal(xHigh, yHigh) / spacing);
  *first = {o.x + L * s, o.y - L * c};
  return static_cast<int>(std::ceil((L - normal(xLow, yLow)) / spacing)) + 1;
}

namespace {

ScanTable* Hatch(const PtrList* contours, const Box2& box, const Point2* origin, double spacing,
                 double angle, const Material& material) {
  // Written this way round the test also turns away NaN, before spacing is used as a divisor.
  if (!(spacing > 0)) return nullptr;
  const double c = std::cos(angle), s = std::sin(angle);
  Point2 o;
  if (origin)
    o = *origin;
  else
    BoxCentre(&box, &o);
  Point2 first;
  const int count = FirstScanLine(&box, &o, spacing, angle, &first);
  if (count <= 0) return NewScanTable(0);
  std::vector<PtrList*> lines(count, nullptr);
  auto freeLines = [&] {
    for (PtrList* line : lines) FreePtrListAndItems(line, FreeLineCrossingItem);
  };
  for (PtrList*& line : lines) {
    line = NewPtrList();
    if (!line) {
      freeLines();
      return nullptr;
    }
  }
  for (void* item : PtrItems(contours)) {
    for (void* e : PtrItems(static_cast<const Contour*>(item)->edges)) {
      const auto* edge = static_cast<const Edge*>(e);
      // The edge goes in as the crossing's owner and is read back from there when the table is
      // filled.
      if (IntersectCurveWithLines(edge->curve, &first, spacing, c, s, e, lines.data(), count) < 0) {
        freeLines();
        return nullptr;
      }
    }
  }
  // Sorting by the axis the lines follow more closely keeps the crossings apart in the compared
  // coordinate; on a vertical line their x would all be equal.
  const bool byX = std::fabs(s) <= std::fabs(c);
  int total = 0;
  for (PtrList* line : lines) {
    CleanLineCrossings(line, byX, material);
    total += line->count;
  }
  ScanTable* table = NewScanTable(total);
  if (table) {
    int k = 0;
    for (PtrList* line : lines) {
      for (void* item : PtrItems(line)) {
        const auto* x = static_cast<const LineCrossing*>(item);
        table->points[k] = x->point;
        table->params[k] = x->param;
        table->edges[k] = static_cast<Edge*>(x->owner);
        ++k;
      }
    }
  }
  freeLines();
  return table;
}

}  // namespace

ScanTable* HatchContour(const Contour* contour, const Point2* origin, double spacing, double angle) {
  if (!contour) return nullptr;
  PtrListOwner one(NewPtrList());
  if (!one || !AppendPtrListItem(one.get(), const_cast<Contour*>(contour))) return nullptr;
  return Hatch(one.get(), contour->box, origin, spacing, angle, {contour, nullptr});
}

ScanTable* HatchRegion(const ContourSet* region, const Point2* origin, double spacing, double angle) {
  if (!region || GetPtrListCount(region->contours) == 0) return nullptr;
  Box2 box = static_cast<const Contour*>(GetFirstPtrListItem(region->contours))->box;
  Point2 centre;
  // The centre is taken before BoxOfContours works on the box, so the default grid depends on the
  // outer contour alone.
  BoxCentre(&box, &centre);
  BoxOfContours(region->contours, &box);
  return Hatch(region->contours, box, origin ? origin : &centre, spacing, angle, {nullptr, region});
}
