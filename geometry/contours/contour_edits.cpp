#include "geometry/contours/contour_edits.h"

namespace {

// Corner kinds 1 and 3 describe a turn as seen along the travel; they swap
// when the travel turns round.
std::uint8_t ReversedCorner(std::uint8_t kind) {
  if (kind == 1) return 3;
  if (kind == 3) return 1;
  return kind;
}

}  // namespace

void ReverseEdgeList(PtrList* edges) {
  if (GetPtrListCount(edges) == 0) return;
  ReversePtrList(edges);
  // A joint sits at an edge's end: after the turn the joint at the end of an
  // edge is the one the edge after it carried.
  const auto* first = static_cast<const Edge*>(GetFirstPtrListItem(edges));
  const std::uint8_t firstCorner = first->corner;
  const Point2 firstJoint = first->jointPoint;
  for (PtrNode* n = GetFirstPtrNode(edges); n; n = n->next) {
    auto* e = static_cast<Edge*>(n->item);
    e->sense = -e->sense;
    const std::uint8_t corner = n->next ? static_cast<Edge*>(n->next->item)->corner : firstCorner;
    e->jointPoint = n->next ? static_cast<Edge*>(n->next->item)->jointPoint : firstJoint;
    e->corner = ReversedCorner(corner);
  }
}

void ReverseContour(Contour* contour) {
  if (!contour) return;
  ReverseEdgeList(contour->edges);
  ReversePtrList(contour->links);
}
