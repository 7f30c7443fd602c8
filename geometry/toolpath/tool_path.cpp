/*
 * Keeps a tool path as a list of records, each a kind byte with a variant payload, and builds,
 * measures, reverses and shifts it. The NewToolPath...Item functions pair each kind with its
 * payload type, and the AddToolPath...Item functions hand the result to Place, which puts it at
 * either end of the list. Position queries and edits then choose by kind or by payload, so the two
 * must keep matching. A placed record belongs to the path, along with the contour or user data it
 * holds, and FreeToolPath releases them together.
 */
#include "geometry/toolpath/tool_path.h"

#include <new>
#include <utility>

#include "geometry/base/kernel_alloc.h"
#include "geometry/contours/contour_edits.h"
#include "geometry/contours/contour_transforms.h"
#include "geometry/contours/edge_query.h"

namespace {

bool IsPointKind(std::uint8_t k) {
  return k == kToolPathPlunge || k == kToolPathReplunge || k == kToolPathRetract;
}

bool IsSegmentKind(std::uint8_t k) {
  return k == kToolPathMove2 || k == kToolPathMove4 || k == kToolPathFeedLink ||
         k == kToolPathRapid || k == kToolPathMove8 || k == kToolPathMove13;
}

// Records are made with new, not the kernel allocator, because the variant can hold a std::string
// that needs its constructor and destructor. Null means that memory ran out.
ToolPathItem* NewItem(std::uint8_t kind, ToolPathPayload&& payload) {
  return new (std::nothrow) ToolPathItem{kind, std::move(payload)};
}

// Takes the item over in either case: on failure it is freed here, so the caller must not touch it
// again. A null item, from a constructor that refused its arguments or found no memory, passes
// through as null, which lets the Add functions nest the two calls without a check between them.
PtrNode* Place(ToolPath* path, bool atFront, ToolPathItem* item) {
  if (!item) return nullptr;
  PtrNode* node = path && path->items ? AddPtrListItemAtEnd(path->items, item, atFront) : nullptr;
  if (!node) {
    // The contour stays with the caller when the item could not be placed.
    if (auto* c = std::get_if<Contour*>(&item->payload)) *c = nullptr;
    FreeToolPathItem(item);
  }
  return node;
}

}  // namespace

ToolPath* NewToolPath() {
  PtrList* items = NewPtrList();
  if (!items) return nullptr;
  auto* path = new (std::nothrow) ToolPath{items, nullptr, nullptr};
  if (!path) FreePtrList(items);
  return path;
}

void FreeToolPath(ToolPath* path) {
  if (!path) return;
  FreePtrListAndItems(path->items, FreeToolPathItemItem);
  // The path's own user data is released only through its function; without one it is left alone,
  // unlike the data of a user data record.
  if (path->userData && path->userDataFree) path->userDataFree(path->userData);
  delete path;
}

void FreeToolPathItem(ToolPathItem* item) {
  if (!item) return;
  if (auto* c = std::get_if<Contour*>(&item->payload)) {
    FreeContour(*c);
  } else if (auto* u = std::get_if<ToolPathUserData>(&item->payload)) {
    // Data handed over without a release function must come from the kernel allocator, since
    // KernelFree is what releases it.
    if (u->dataFree)
      u->dataFree(u->data);
    else
      KernelFree(u->data);
  }
  delete item;
}

// Gives the release function the void* signature that FreePtrListAndItems calls for each item.
void FreeToolPathItemItem(void* item) { FreeToolPathItem(static_cast<ToolPathItem*>(item)); }

ToolPathItem* NewToolPathPointItem(std::uint8_t kind, const Point2* point) {
  if (!IsPointKind(kind)) return nullptr;
  // A missing point is stored as (0, 0) with the flag at 0. The flag alone tells it from a real
  // point at the origin, so readers have to test it first.
  ToolPathPoint p{point ? *point : Point2{0, 0}, static_cast<std::uint8_t>(point ? 1 : 0)};
  return NewItem(kind, p);
}

ToolPathItem* NewToolPathSegmentItem(std::uint8_t kind, const Point2* from, const Point2* to) {
  if (!IsSegmentKind(kind)) return nullptr;
  // Each end has a flag of its own, so a segment may know only where it starts or only where it
  // goes.
  ToolPathSegment s{from ? *from : Point2{0, 0}, to ? *to : Point2{0, 0},
                    static_cast<std::uint8_t>(from ? 1 : 0), static_cast<std::uint8_t>(to ? 1 : 0)};
  return NewItem(kind, s);
}

ToolPathItem* NewToolPathContourItem(Contour* contour) {
  return NewItem(kToolPathContourPass, contour);
}

ToolPathItem* NewToolPathPointPairItem(std::uint8_t kind, const Point2* first,
                                       const Point2* second) {
  // This payload has no validity flags, so both points are required.
  if ((kind != kToolPathPointPair14 && kind != kToolPathPointPair15) || !first || !second)
    return nullptr;
  return NewItem(kind, ToolPathPointPair{*first, *second});
}

ToolPathItem* NewToolPathMarkItem(const Point2* point, std::int32_t a, std::int32_t b) {
  ToolPathMark m{point ? *point : Point2{0, 0}, a, b, static_cast<std::uint8_t>(point ? 1 : 0)};
  return NewItem(kToolPathMark, m);
}

ToolPathItem* NewToolPathTextItem(const char* text, std::int32_t value) {
  // The text is held whole; copying it may run out of memory like any record.
  try {
    // The string is copied before NewItem runs, and that copy can throw even though the record's
    // own allocation cannot; hence the try block. A null text is stored as an empty one.
    return NewItem(kToolPathText, ToolPathText{std::string(text ? text : ""), value});
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

ToolPathItem* NewToolPathUserDataItem(std::int32_t tag, void* data, ToolPathDataFree dataFree) {
  return NewItem(kToolPathUserData, ToolPathUserData{tag, data, dataFree});
}

PtrNode* AddToolPathItem(ToolPath* path, bool atFront, ToolPathItem* item) {
  return Place(path, atFront, item);
}

PtrNode* AddToolPathPointItem(ToolPath* path, bool atFront, std::uint8_t kind,
                              const Point2* point) {
  return Place(path, atFront, NewToolPathPointItem(kind, point));
}

PtrNode* AddToolPathSegmentItem(ToolPath* path, bool atFront, std::uint8_t kind, const Point2* from,
                                const Point2* to) {
  return Place(path, atFront, NewToolPathSegmentItem(kind, from, to));
}

// Once placed, the contour is the path's to free. On null it is still the caller's, whether the
// record could not be made or could not be placed.
PtrNode* AddToolPathContourItem(ToolPath* path, bool atFront, Contour* contour) {
  return Place(path, atFront, NewToolPathContourItem(contour));
}

PtrNode* AddToolPathPointPairItem(ToolPath* path, bool atFront, std::uint8_t kind,
                                  const Point2* first, const Point2* second) {
  return Place(path, atFront, NewToolPathPointPairItem(kind, first, second));
}

PtrNode* AddToolPathMarkItem(ToolPath* path, bool atFront, const Point2* point, std::int32_t a,
                             std::int32_t b) {
  return Place(path, atFront, NewToolPathMarkItem(point, a, b));
}

PtrNode* AddToolPathTextItem(ToolPath* path, bool atFront, const char* text, std::int32_t value) {
  return Place(path, atFront, NewToolPathTextItem(text, value));
}

PtrNode* AddToolPathUserDataItem(ToolPath* path, bool atFront, std::int32_t tag, void* data,
                                 ToolPathDataFree dataFree) {
  return Place(path, atFront, NewToolPathUserDataItem(tag, data, dataFree));
}

int GetToolPathItemCount(const ToolPath* path) {
  return path ? GetPtrListCount(path->items) : 0;
}

namespace {

// Finds where the tool is at the start of an item or, with last, at its end. Point pairs, marks,
// texts and user data have no position.
bool ItemPosition(const ToolPathItem* item, bool last, Point2* out) {
  if (!item) return false;
  if (IsPointKind(item->kind)) {
    const auto* p = std::get_if<ToolPathPoint>(&item->payload);
    // A retract never reports a position, even when it was made with a point, so searches pass
    // over it to its neighbours.
    if (item->kind == kToolPathRetract || !p || !p->valid) return false;
    *out = p->point;
    return true;
  }
  if (IsSegmentKind(item->kind)) {
    const auto* s = std::get_if<ToolPathSegment>(&item->payload);
    if (!s) return false;
    const bool preferTo = last;
    if (preferTo ? s->toValid : s->fromValid) {
      *out = preferTo ? s->to : s->from;
      return true;
    }
    // With the wanted end unset the other one stands in: a rapid that knows only its target gives
    // that target as both first and last position.
    if (preferTo ? s->fromValid : s->toValid) {
      *out = preferTo ? s->from : s->to;
      return true;
    }
    return false;
  }
  if (item->kind == kToolPathContourPass) {
    const auto* c = std::get_if<Contour*>(&item->payload);
    if (!c || !*c) return false;
    return (last ? GetContourEndPoint(*c, out) : GetContourStartPoint(*c, out)) != 0;
  }
  return false;
}

}  // namespace

bool GetToolPathItemFirstPosition(const ToolPathItem* item, Point2* out) {
  return ItemPosition(item, false, out);
}

bool GetToolPathItemLastPosition(const ToolPathItem* item, Point2* out) {
  return ItemPosition(item, true, out);
}

bool GetToolPathFirstPosition(const ToolPath* path, Point2* out) {
  if (!path) return false;
  // Items without a position are skipped rather than ending the search, so a mark or text at the
  // front does not hide the first move.
  for (PtrNode* n = GetFirstPtrNode(path->items); n; n = n->next)
    if (ItemPosition(static_cast<ToolPathItem*>(n->item), false, out)) return true;
  return false;
}

bool GetToolPathLastPosition(const ToolPath* path, Point2* out) {
  if (!path) return false;
  for (PtrNode* n = GetLastPtrNode(path->items); n; n = n->prev)
    if (ItemPosition(static_cast<ToolPathItem*>(n->item), true, out)) return true;
  return false;
}

// Turns the list round first and then each item in itself, since a move run backwards also swaps
// its ends. Plunges and retracts trade roles, but a replunge becomes a retract and returns as a
// plain plunge, so reversing twice does not restore it.
void ReverseToolPath(ToolPath* path) {
  if (!path || !path->items) return;
  ReversePtrList(path->items);
  for (void* v : PtrItems(path->items)) {
    auto* item = static_cast<ToolPathItem*>(v);
    if (item->kind == kToolPathPlunge || item->kind == kToolPathReplunge) {
      // Only the kind changes; the point stays in the payload and counts as a position again if a
      // second reversal makes this a plunge.
      item->kind = kToolPathRetract;
    } else if (item->kind == kToolPathRetract) {
      item->kind = kToolPathPlunge;
    } else if (auto* s = std::get_if<ToolPathSegment>(&item->payload)) {
      std::swap(s->from, s->to);
      std::swap(s->fromValid, s->toValid);
    } else if (auto* c = std::get_if<Contour*>(&item->payload)) {
      ReverseContour(*c);
    }
  }
}

void TranslateToolPath(ToolPath* path, const Point2* v) {
  if (!path || !path->items) return;
  // The vector is read through the pointer for every point, so it must not be one of the points
  // stored in this path, which would change while it is in use.
  const auto move = [v](Point2& p) { p.x += v->x, p.y += v->y; };
  for (void* item : PtrItems(path->items)) {
    ToolPathPayload& payload = static_cast<ToolPathItem*>(item)->payload;
    if (auto* p = std::get_if<ToolPathPoint>(&payload)) {
      // Unset points are shifted as well; their flags stay 0, so the values still go unread by the
      // position queries.
      move(p->point);
    } else if (auto* s = std::get_if<ToolPathSegment>(&payload)) {
      move(s->from), move(s->to);
    } else if (auto* q = std::get_if<ToolPathPointPair>(&payload)) {
      move(q->first), move(q->second);
    } else if (auto* m = std::get_if<ToolPathMark>(&payload)) {
      move(m->point);
    } else if (auto* c = std::get_if<Contour*>(&payload); c && *c) {
      TranslateContour(*c, v);
    }
  }
}
