#include "geometry/toolpath/zigzag_paths.h"

#include <cmath>

#include "geometry/base/tolerances.h"
#include "geometry/contours/contour_edits.h"
#include "geometry/contours/contour_transforms.h"
#include "geometry/contours/edge_query.h"

namespace {

}  // namespace

bool AppendEdgeToPath(PtrList* paths, Edge* edge) {
  if (!paths || !edge) return false;
  Point2 start;
  GetEdgeStartPoint(edge, &start);
  auto* last = static_cast<Contour*>(GetLastPtrListItem(paths));
  if (last) {
    Edge* tail = GetLastEdge(last);
    Point2 tailStart;
    if (tail && (tail->roles & kZigzagTakeBack) && GetEdgeStartPoint(tail, &tailStart) &&
        PointsEqual(&tailStart, &start)) {
      RemoveLastPtrNode(last->edges);
      FreeEdge(tail);
      if (GetPtrListCount(last->edges) == 0) {
        RemoveLastPtrNode(paths);
        FreeContour(last);
        last = static_cast<Contour*>(GetLastPtrListItem(paths));
      }
    }
  }
  Point2 end;
  if (last && GetContourEndPoint(last, &end) && PointsEqual(&end, &start)) {
    PtrList* piece = NewPtrList();
    if (piece && AppendPtrListItem(piece, edge)) {
      AppendEdgesToContour(last, piece);
      FreePtrList(piece);
      return true;
    }
    FreePtrList(piece);
    FreeEdge(edge);
    return false;
  }
  PtrList* edges = NewPtrList();
  Contour* chain = nullptr;
  if (edges && AppendPtrListItem(edges, edge)) {
    chain = NewContour(nullptr, edges);
    if (chain && AppendPtrListItem(paths, chain)) return true;
  }
  if (chain) {
    FreeContour(chain);
    return false;
  }
  FreePtrList(edges);
  FreeEdge(edge);
  return false;
}

void MergePaths(PtrList* paths) {
  bool changed = true;
  while (changed) {
    changed = false;
    for (PtrNode* p = GetFirstPtrNode(paths); p && !changed; p = p->next) {
      auto* a = static_cast<Contour*>(p->item);
      Point2 aEnd;
      if (!GetContourEndPoint(a, &aEnd)) continue;
      for (PtrNode* q = p->next; q; q = q->next) {
        auto* b = static_cast<Contour*>(q->item);
        Point2 bStart, bEnd;
        if (!GetContourStartPoint(b, &bStart) || !GetContourEndPoint(b, &bEnd)) continue;
        const bool startMeets = PointsEqual(&bStart, &aEnd);
        if (!startMeets && !PointsEqual(&bEnd, &aEnd)) continue;
        if (!startMeets) ReverseContour(b);
        JoinContours(a, b);
        RemovePtrNode(paths, q);
        FreeContour(b);
        changed = true;
        break;
      }
    }
  }
}

AffineTransform MirrorTransform(int type) {
  AffineTransform m;
  SetAffineIdentity(&m);
  if (type == 1) m.a = -1;
  if (type == 3) m.d = -1;
  return m;
}

Contour* MirrorContourByType(Contour* contour, int type) {
  if (!contour) return nullptr;
  const AffineTransform m = MirrorTransform(type);
  TransformContour(contour, &m);
  if (type == 1 || type == 3) ReverseContour(contour);
  return contour;
}

void AppendContourEdges(PtrList* paths, Contour* contour, int type) {
  if (!contour) return;
  const AffineTransform m = MirrorTransform(type);
  while (GetPtrListCount(contour->edges) > 0) {
    auto* e = static_cast<Edge*>(GetFirstPtrListItem(contour->edges));
    RemoveFirstPtrNode(contour->edges);
    TransformEdge(e, &m);
    e->owner = nullptr;
    AppendEdgeToPath(paths, e);
  }
  FreeContour(contour);
}

void AppendMirroredContours(PtrList* paths, const Point2* point, PtrList* contours, int type) {
  const bool backwards = type == 1 || type == 3;
  while (GetPtrListCount(contours) > 0) {
    auto* c = static_cast<Contour*>(backwards ? GetLastPtrListItem(contours)
                                              : GetFirstPtrListItem(contours));
    if (backwards)
      RemoveLastPtrNode(contours);
    else
      RemoveFirstPtrNode(contours);
    AppendContourEdges(paths, c, type);
  }
  (void)point;
}
