#include "geometry/toolpath/pocket_contour_parallel.h"

#include <cmath>

#include "geometry/base/curve.h"
#include "geometry/base/curve_intersect.h"
#include "geometry/base/tolerances.h"
#include "geometry/contours/contour_classify.h"
#include "geometry/contours/contour_construction.h"
#include "geometry/contours/contour_edits.h"
#include "geometry/contours/contour_nearest.h"
#include "geometry/contours/edge_query.h"
#include "geometry/toolpath/ring_entries.h"
#include "geometry/toolpath/ring_residuals.h"
#include "geometry/toolpath/tool_path_building.h"

namespace {

struct Emission {
  ToolPath* path;
  double stepOver;
  double linkDist;  // a ring piece closer than this is linked directly
  const ContourSet* region;
};

// Whether the straight feed from a to b stays in the region: it crosses
// none of the region's edges between its ends, and points along it lie
// inside or on the edges. Where a ring passes a narrow gap, the point a
// step-over beside it can lie in the island across the gap; and a link
// shorter than the step-over from one ring to the next can cut across the
// rounded corner of an island's region, into the island.
bool FeedStaysInRegion(const ContourSet* region, const Point2& a, const Point2& b) {
  constexpr int kSamples = 16;
  for (int i = 0; i <= kSamples; ++i) {
    const Point2 p = {a.x + (b.x - a.x) * i / kSamples, a.y + (b.y - a.y) * i / kSamples};
    const int k = ClassifyPointInRegion(region, &p);
    if (k != 0 && k != 2) return false;
  }
  if (PointsEqual(&a, &b)) return true;
  CurveOwner feed(NewLineCurve(&a, &b));
  if (!feed) return false;
  // The ends lie on rings, which may run along the edges: meetings there
  // are no crossings.
  constexpr double kEndSlack = 1e-4;
  for (void* c : PtrItems(region->contours))
    for (void* item : PtrItems(static_cast<Contour*>(c)->edges)) {
      const Curve* edge = static_cast<const Edge*>(item)->curve;
      if (!edge) continue;
      double ta[2], tb[2];
      Point2 points[2];
      int codes[2];
      const int n = IntersectCurvesToArrays(feed.get(), edge, ta, tb, points, codes, nullptr);
      if (n == -25 || n == -4) continue;
      if (n < 0) return false;  // along an edge
      for (int h = 0; h < n; ++h)
        if (codes[h] % 2 != 0 && Point2Distance(&points[h], &a) > kEndSlack &&
            Point2Distance(&points[h], &b) > kEndSlack)
          return false;
    }
  return true;
}

Ring* RingAt(PtrNode* n) { return static_cast<Ring*>(n->item); }

bool IsEmitted(const Ring* ring) { return (ring->contour->attributes & kContourUsedInPass) != 0; }

void ClearAttributes(RingNode* node) {
  for (void* r : PtrItems(node->rings)) static_cast<Ring*>(r)->contour->attributes = 0;
  for (void* c : PtrItems(node->children)) ClearAttributes(static_cast<RingNode*>(c));
}

void AddPoint(ToolPath* path, std::uint8_t kind, const Point2* p) {
  AddToolPathPointItem(path, false, kind, p);
}
void AddSegment(ToolPath* path, std::uint8_t kind, const Point2* from, const Point2* to) {
  AddToolPathSegmentItem(path, false, kind, from, to);
}
void AddContour(ToolPath* path, Contour* contour) {
  if (contour && !AddToolPathContourItem(path, false, contour)) FreeContour(contour);
}

enum class Side { kLeft, kRight };

// Brings the tool to target: directly when near, else by retract, rapid and
// re-plunge (beside target when a direction is given, so the last stretch
// is a feed move one step-over long).
void LinkToPoint(const Emission& e, const Point2* target, const Point2* direction, Side side,
                 bool forced) {
  Point2 last;
  if (!GetToolPathLastPosition(e.path, &last)) {
    AddPoint(e.path, kToolPathPlunge, target);
    return;
  }
  const double gap = Point2Distance(&last, target);
  if (forced && gap > PointTolerance) {
    AddPoint(e.path, kToolPathRetract, &last);
    AddSegment(e.path, kToolPathRapid, &last, target);
    AddPoint(e.path, kToolPathReplunge, target);
    return;
  }
  Point2 u;
  if (!forced && gap > e.stepOver + PointTolerance && direction && NormalizeVector(direction, &u)) {
    Point2 beside;
    OffsetAlongPerp(target, side == Side::kRight ? e.stepOver : -e.stepOver, &u, &beside);
    if (!FeedStaysInRegion(e.region, beside, *target)) beside = *target;
    AddPoint(e.path, kToolPathRetract, &last);
    AddSegment(e.path, kToolPathRapid, &last, &beside);
    AddPoint(e.path, kToolPathReplunge, &beside);
    if (!PointsEqual(&beside, target)) AddSegment(e.path, kToolPathFeedLink, &beside, target);
    return;
  }
  if (gap <= PointTolerance) return;
  if (FeedStaysInRegion(e.region, last, *target)) {
    AddSegment(e.path, kToolPathFeedLink, &last, target);
    return;
  }
  // A straight feed would cut what stays: over it at the retract height.
  AddPoint(e.path, kToolPathRetract, &last);
  AddSegment(e.path, kToolPathRapid, &last, target);
  AddPoint(e.path, kToolPathReplunge, target);
}

void LinkToRingStart(const Emission& e, const Ring* ring, Side side) {
  Point2 start, tangent;
  if (!GetContourStartPointTangent(ring->contour, &start, &tangent)) return;
  LinkToPoint(e, &start, &tangent, side, false);
}

// A copy of the ring; with corner excursions, cut after every marked corner,
// each piece followed by the move out to the corner target and back.
void AppendRingPass(const Emission& e, const Ring* ring) {
  Contour* copy = CopyContour(ring->contour, nullptr, nullptr);
  if (!copy) return;
  if (e.stepOver - PointTolerance <= e.linkDist || !ring->outer) {
    AddContour(e.path, copy);
    return;
  }
  while (GetPtrListCount(copy->edges) > 0) {
    PtrNode* n = copy->edges->first;
    while (n && static_cast<Edge*>(n->item)->corner != kCornerExcursion) n = n->next;
    if (!n) break;
    auto* corner = static_cast<Edge*>(n->item);
    Point2 k, j = corner->jointPoint;
    GetEdgeEndPoint(corner, &k);
    PtrList* edges = MovePtrNodeRange(copy->edges, copy->edges->first, n->next, nullptr);
    Contour* piece = edges ? NewContour(nullptr, edges) : nullptr;
    if (!piece) {
      FreePtrListAndItems(edges, FreeEdgeItem);
      break;
    }
    corner->corner = 0;
    for (void* item : PtrItems(piece->edges)) static_cast<Edge*>(item)->owner = piece;
    // Out to the corner target and back, unless that would leave the region.
    const bool excursion = FeedStaysInRegion(e.region, k, j);
    if (Curve* out = excursion ? NewLineCurve(&k, &j) : nullptr) {
      if (Edge* edge = NewEdge(piece, out, 1)) AddEdgeToContour(piece, edge, false);
      else FreeCurve(out);
    }
    UpdateContourClosed(piece);
    AddContour(e.path, piece);
    if (excursion) AddSegment(e.path, kToolPathFeedLink, &j, &k);
  }
  if (GetPtrListCount(copy->edges) > 0) {
    UpdateContourClosed(copy);
    AddContour(e.path, copy);
  } else {
    FreeContour(copy);
  }
}

void MarkEmitted(Ring* ring) { ring->contour->attributes |= kContourUsedInPass; }

// A residual piece, entered from the node's rings when one is near, else
// from just before the piece along its first edge.
void AppendResidualPass(const Emission& e, const RingNode* node, const Contour* piece) {
  Point2 last, a, tangent;
  if (!GetContourStartPointTangent(piece, &a, &tangent)) return;
  const bool hasLast = GetToolPathLastPosition(e.path, &last);
  AddPoint(e.path, kToolPathRetract, hasLast ? &last : nullptr);
  Point2 b = a;
  double best = -1;
  for (void* r : PtrItems(node->rings)) {
    ContourLocation at;
    Point2 foot;
    if (!FindNearestLocation(static_cast<Ring*>(r)->contour, &a, true, &at, &foot)) continue;
    const double d = Point2Distance(&foot, &a);
    if (best < 0 || d < best) {
      best = d;
      b = foot;
    }
  }
  Point2 u;
  if ((best < 0 || best > e.linkDist) && NormalizeVector(&tangent, &u))
    AddScaledVector(&a, -e.linkDist, &u, &b);
  // Where the feed in would leave the region, the tool plunges on the piece.
  if (!FeedStaysInRegion(e.region, b, a)) b = a;
  AddSegment(e.path, kToolPathRapid, hasLast ? &last : nullptr, &b);
  AddPoint(e.path, kToolPathReplunge, &b);
  if (!PointsEqual(&a, &b)) AddSegment(e.path, kToolPathFeedLink, &b, &a);
  AddContour(e.path, CopyContour(piece, nullptr, nullptr));
}

void EmitNode(const Emission& e, RingNode* node) {
  PtrNode* first = GetFirstPtrNode(node->rings);
  if (node->parent && first && !IsEmitted(RingAt(first)))
    LinkToPoint(e, &node->linkPoint, nullptr, Side::kLeft, true);
  for (PtrNode* n = first; n && !IsEmitted(RingAt(n)); n = n->next) {
    LinkToRingStart(e, RingAt(n), Side::kLeft);
    AppendRingPass(e, RingAt(n));
    MarkEmitted(RingAt(n));
  }
  if (GetPtrListCount(node->residuals) == 0) {
    for (void* c : PtrItems(node->children)) EmitNode(e, static_cast<RingNode*>(c));
    return;
  }
  // With residuals the branches go nearest first, then the pieces.
  const int count = GetPtrListCount(node->children);
  bool* done = count ? new (std::nothrow) bool[count]() : nullptr;
  for (int left = done ? count : 0; left > 0; --left) {
    Point2 last{0, 0};
    GetToolPathLastPosition(e.path, &last);
    int best = -1, i = 0;
    double bestDistance = 0;
    RingNode* next = nullptr;
    for (void* c : PtrItems(node->children)) {
      auto* child = static_cast<RingNode*>(c);
      const double d = Point2Distance(&child->linkPoint, &last);
      if (!done[i] && (best < 0 || d < bestDistance)) {
        best = i;
        bestDistance = d;
        next = child;
      }
      ++i;
    }
    done[best] = true;
    EmitNode(e, next);
  }
  delete[] done;
  const int pieces = GetPtrListCount(node->residuals);
  bool* cut = new (std::nothrow) bool[pieces]();
  for (int left = cut ? pieces : 0; left > 0; --left) {
    Point2 last{0, 0};
    GetToolPathLastPosition(e.path, &last);
    int best = -1, i = 0;
    double bestDistance = 0;
    const Contour* next = nullptr;
    for (void* p : PtrItems(node->residuals)) {
      Point2 s;
      GetContourStartPoint(static_cast<Contour*>(p), &s);
      const double d = Point2Distance(&s, &last);
      if (!cut[i] && (best < 0 || d < bestDistance)) {
        best = i;
        bestDistance = d;
        next = static_cast<Contour*>(p);
      }
      ++i;
    }
    cut[best] = true;
    AppendResidualPass(e, node, next);
  }
  delete[] cut;
}

int EmitPocketRings(const ContourSet* region, RingNode* root, const ToolPathOptions* options, ToolPath* path) {
  const Emission e{path, options->stepOver,
                   (options->flagWord & kPocketResidualPass) ? options->toolRadius : options->stepOver, region};
  if (Ring* start = root->startRing) {
    for (RingNode* node = start->node; node; node = node->parent) {
      for (PtrNode* n = GetLastPtrNode(node->rings); n; n = n->prev) {
        Ring* ring = RingAt(n);
        ReverseContour(ring->contour);
        LinkToRingStart(e, ring, Side::kRight);
        AppendRingPass(e, ring);
        MarkEmitted(ring);
      }
    }
  }
  EmitNode(e, root);
  return 1;
}

Point2 RingStart(const Ring* ring) {
  Point2 p{0, 0};
  if (ring) GetContourStartPoint(ring->contour, &p);
  return p;
}

}  // namespace

int PocketContourParallel(PtrList* regions, ToolPathOptions* options, ToolPath* path) {
  if (GetPtrListCount(regions) == 0) return kPocketNoRegions;
  bool startValid = options->startValid != 0;
  bool innerStart = options->innerStart != 0;
  const Point2 startPoint = options->startPoint;
  int result = 1;
  for (void* item : PtrItems(regions)) {
    auto* region = static_cast<ContourSet*>(item);
    if (startValid) {
      const int k = ClassifyPointInRegion(region, &startPoint);
      if (k == 1 || k == 3) {
        startValid = false;
        innerStart = true;
      }
    }
    RingNode* root = BuildRingTree(region, options->stepOver, options->toolRadius,
                                   options->startValid ? &startPoint : nullptr, innerStart,
                                   options->flagWord);
    if (!root) {
      result = kPocketNoRingTree;
      break;
    }
    if (!root->startRing && (innerStart || startValid))
      root->startRing = GetInnermostRing(DeepestFirstNode(root));
    ClearAttributes(root);
    // Without the start point the tool enters where the start chain begins:
    // at the start ring, also where the start point (lying in this region,
    // but outside one cut before) split its branch above the innermost ring.
    Point2 entry = startPoint;
    if (!startValid) {
      if (Ring* s = root->startRing)
        entry = RingStart(s);
      else
        entry = RingStart(static_cast<Ring*>(GetFirstPtrListItem(root->rings)));
    }
    Point2 last;
    if (GetToolPathLastPosition(path, &last)) {
      AddPoint(path, kToolPathRetract, &last);
      AddSegment(path, kToolPathRapid, &last, &entry);
    }
    AddPoint(path, kToolPathPlunge, &entry);
    result = EmitPocketRings(region, root, options, path);
    FreeRingTree(root);
  }
  if (result > 0) FinishToolPath(path);
  options->startValid = startValid ? 1 : 0;
  options->innerStart = innerStart ? 1 : 0;
  return result;
}
