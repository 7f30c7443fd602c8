/*
 * Steps through a tool path with a cursor that holds the current item node and, inside a contour
 * pass, the current edge node. Remaining edges are used up before the next item is taken, so a
 * pass appears as one step per edge. The cursor points into the path and owns none of it, so the
 * path must outlive the walk.
 */
#include "geometry/toolpath/tool_path_walk.h"

#include <new>

#include "geometry/base/curve_query.h"

namespace {

void Reset(ToolPathWalk* walk) {
  *walk = ToolPathWalk{nullptr, nullptr, kToolPathWalkNotStarted, nullptr, -1};
}

void StepOnEdge(ToolPathWalk* walk) {
  auto* edge = static_cast<Edge*>(walk->edge->item);
  walk->payload = edge->curve;
  walk->sense = edge->sense;
  // Stays the step code when the edge has no curve or one that is neither line nor arc.
  walk->kind = kToolPathContourPass;
  if (!edge->curve) return;
  if (edge->curve->kind == kCurveLine) {
    walk->kind = kToolPathStepLine;
  } else if (edge->curve->kind == kCurveArc) {
    int direction = 1;
    GetArcDirection(edge->curve, &direction);
    // An edge with negative sense runs its curve backwards, so direction 1 with sense -1 gives -1,
    // a clockwise step.
    walk->kind = direction * edge->sense > 0 ? kToolPathStepArcCcw : kToolPathStepArcCw;
  }
}

}  // namespace

ToolPathWalk* NewToolPathWalk() {
  auto* walk = new (std::nothrow) ToolPathWalk;
  if (walk) Reset(walk);
  return walk;
}

void FreeToolPathWalk(ToolPathWalk* walk) { delete walk; }

int BeginToolPathWalk(const ToolPath* path, ToolPathWalk* walk) {
  // The walk is left untouched when the path has no items.
  if (GetToolPathItemCount(path) == 0) return -4;
  Reset(walk);
  return 1;
}

int NextToolPathStep(const ToolPath* path, ToolPathWalk* walk) {
  if (walk->edge && walk->edge->next) {
    walk->edge = walk->edge->next;
    StepOnEdge(walk);
    return 3;
  }
  walk->edge = nullptr;
  // A contour pass without edges gives no step; the walk moves past it.
  for (;;) {
    // The walk stays on the last item once finished, so it does not restart.
    PtrNode* next =
        walk->item ? walk->item->next : (path ? GetFirstPtrNode(path->items) : nullptr);
    if (!next) return 1;
    walk->item = next;
    auto* item = static_cast<ToolPathItem*>(walk->item->item);
    if (auto* c = std::get_if<Contour*>(&item->payload)) {
      walk->edge = *c ? GetFirstPtrNode((*c)->edges) : nullptr;
      if (!walk->edge) continue;
      StepOnEdge(walk);
      return 3;
    }
    walk->kind = item->kind;
    walk->sense = -1;
    // Points at the payload inside the item, so it is valid only while the item lives. Contour
    // passes never get here.
    walk->payload = std::visit([](auto& p) -> void* { return &p; }, item->payload);
    return 3;
  }
}
