/*
 * Links passes into one tool path. Each routine looks up where the path so far ends and, when the
 * next pass starts elsewhere, adds a retract, a rapid and a plunge; when the points coincide the
 * tool stays down. Links go in before the contour or items they lead to, because everything is
 * appended at the end.
 */
#include "geometry/toolpath/tool_path_building.h"

#include <cmath>

#include "geometry/base/tolerances.h"
#include "geometry/contours/contour_edits.h"
#include "geometry/contours/edge_query.h"

namespace {

bool Coincide(const Point2& a, const Point2& b) {
  return std::fabs(a.x - b.x) <= PointTolerance && std::fabs(a.y - b.y) <= PointTolerance;
}

}  // namespace

int AppendContourPass(Contour* contour, const Point2* entryPoint,
                      const ContourLocation* entryLocation, ToolPath* path) {
  contour->attributes |= kContourUsedInPass;
  Point2 entry{0, 0};
  if (entryLocation) {
    // Done before anything is added, so a return of 0 leaves the path unchanged and the contour
    // with the caller.
    if (!SplitContourAt(contour, entryLocation)) return 0;
    if (entryPoint) entry = *entryPoint;
  } else {
    GetContourStartPoint(contour, &entry);
  }
  Point2 last;
  if (GetToolPathLastPosition(path, &last)) {
    if (!Coincide(last, entry)) {
      AddToolPathPointItem(path, false, kToolPathRetract, &last);
      AddToolPathSegmentItem(path, false, kToolPathRapid, &last, &entry);
      AddToolPathPointItem(path, false, kToolPathPlunge, &entry);
    }
  } else {
    AddToolPathSegmentItem(path, false, kToolPathRapid, nullptr, &entry);
    AddToolPathPointItem(path, false, kToolPathPlunge, &entry);
  }
  AddToolPathContourItem(path, false, contour);
  return 1;
}

int FinishToolPath(ToolPath* path) {
  Point2 last;
  if (GetToolPathItemCount(path) == 0 || !GetToolPathLastPosition(path, &last)) return 1;
  const auto* tail = static_cast<const ToolPathItem*>(GetLastPtrListItem(path->items));
  // A trailing rapid counts as closed, which makes a second call add nothing.
  if (tail->kind == kToolPathRapid) return 1;
  if (tail->kind != kToolPathRetract) AddToolPathPointItem(path, false, kToolPathRetract, &last);
  AddToolPathSegmentItem(path, false, kToolPathRapid, &last, nullptr);
  return 1;
}

int JoinToolPaths(ToolPath* path, ToolPath* other) {
  Point2 last, first;
  // Both ends are read before links are added, since links carry positions too. An end at (0,0)
  // and a start at (10,0) give a retract at (0,0), a rapid and a plunge at (10,0).
  const bool hasLast = GetToolPathLastPosition(path, &last);
  const bool hasFirst = GetToolPathFirstPosition(other, &first);
  if (!(hasLast && hasFirst && Coincide(last, first))) {
    const Point2* l = hasLast ? &last : nullptr;
    const Point2* f = hasFirst ? &first : nullptr;
    AddToolPathPointItem(path, false, kToolPathRetract, l);
    AddToolPathSegmentItem(path, false, kToolPathRapid, l, f);
    AddToolPathPointItem(path, false, kToolPathPlunge, f);
  }
  if (other && other->items) ConcatPtrLists(path->items, other->items);
  return 1;
}
