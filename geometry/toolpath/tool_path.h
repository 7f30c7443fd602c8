// A tool path: the ordered moves the pocket routines produce and the NC
// writer walks. Each item is a kind and a payload owned by the item.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "geometry/base/point2.h"
#include "geometry/base/ptr_list.h"
#include "geometry/contours/contour.h"

enum ToolPathItemKind : std::uint8_t {
  kToolPathPlunge = 0,
  kToolPathReplunge = 1,
  kToolPathMove2 = 2,
  kToolPathRetract = 3,  // not a tool position
  kToolPathMove4 = 4,
  kToolPathFeedLink = 5,
  kToolPathContourPass = 6,
  kToolPathRapid = 7,  // no from: from wherever the tool is; no to: ends the path
  kToolPathMove8 = 8,
  // Step codes of the walk only, never items.
  kToolPathStepLine = 10,
  kToolPathStepArcCcw = 11,
  kToolPathStepArcCw = 12,
  kToolPathMove13 = 13,
  kToolPathPointPair14 = 14,
  kToolPathPointPair15 = 15,
  kToolPathMark = 16,
  kToolPathText = 17,
  kToolPathUserData = 18,
};

struct ToolPathPoint {
  Point2 point;
  std::uint8_t valid;
};

struct ToolPathSegment {
  Point2 from;
  Point2 to;
  std::uint8_t fromValid;
  std::uint8_t toValid;
};

struct ToolPathPointPair {
  Point2 first;
  Point2 second;
};

struct ToolPathMark {
  Point2 point;
  std::int32_t a;
  std::int32_t b;
  std::uint8_t valid;
};

struct ToolPathText {
  std::string text;
  std::int32_t value;
};

using ToolPathDataFree = void (*)(void* data);

struct ToolPathUserData {
  std::int32_t tag;
  void* data;
  ToolPathDataFree dataFree;  // may be null: then data is freed with KernelFree
};

// Contour* for kind 6, owned by the item.
using ToolPathPayload = std::variant<ToolPathPoint, ToolPathSegment, ToolPathPointPair, ToolPathMark,
                                     ToolPathText, ToolPathUserData, Contour*>;

struct ToolPathItem {
  std::uint8_t kind;  // a ToolPathItemKind
  ToolPathPayload payload;
};

struct ToolPath {
  PtrList* items;  // of ToolPathItem, owned
  void* userData;
  ToolPathDataFree userDataFree;
};

ToolPath* NewToolPath();  // null when memory is exhausted
void FreeToolPath(ToolPath* path);
void FreeToolPathItem(ToolPathItem* item);
void FreeToolPathItemItem(void* item);

// Constructors; null when the kind does not carry that payload or memory is
// exhausted. A null point leaves its valid flag 0.
ToolPathItem* NewToolPathPointItem(std::uint8_t kind, const Point2* point);  // 0, 1, 3
ToolPathItem* NewToolPathSegmentItem(std::uint8_t kind, const Point2* from,
                                     const Point2* to);  // 2, 4, 5, 7, 8, 13
ToolPathItem* NewToolPathContourItem(Contour* contour);  // 6; takes the contour over
ToolPathItem* NewToolPathPointPairItem(std::uint8_t kind, const Point2* first,
                                       const Point2* second);  // 14, 15
ToolPathItem* NewToolPathMarkItem(const Point2* point, std::int32_t a, std::int32_t b);
ToolPathItem* NewToolPathTextItem(const char* text, std::int32_t value);
ToolPathItem* NewToolPathUserDataItem(std::int32_t tag, void* data, ToolPathDataFree dataFree);

// Adders: the item goes to the front when atFront, else to the end. The new
// node, or null when building the item failed. A contour the adder could not
// place stays the caller's.
PtrNode* AddToolPathItem(ToolPath* path, bool atFront, ToolPathItem* item);
PtrNode* AddToolPathPointItem(ToolPath* path, bool atFront, std::uint8_t kind, const Point2* point);
PtrNode* AddToolPathSegmentItem(ToolPath* path, bool atFront, std::uint8_t kind, const Point2* from,
                                const Point2* to);
PtrNode* AddToolPathContourItem(ToolPath* path, bool atFront, Contour* contour);
PtrNode* AddToolPathPointPairItem(ToolPath* path, bool atFront, std::uint8_t kind,
                                  const Point2* first, const Point2* second);
PtrNode* AddToolPathMarkItem(ToolPath* path, bool atFront, const Point2* point, std::int32_t a,
                             std::int32_t b);
PtrNode* AddToolPathTextItem(ToolPath* path, bool atFront, const char* text, std::int32_t value);
PtrNode* AddToolPathUserDataItem(ToolPath* path, bool atFront, std::int32_t tag, void* data,
                                 ToolPathDataFree dataFree);

int GetToolPathItemCount(const ToolPath* path);
// The item's own first/last tool position; false when it has none.
bool GetToolPathItemFirstPosition(const ToolPathItem* item, Point2* out);
bool GetToolPathItemLastPosition(const ToolPathItem* item, Point2* out);
// The first/last position over the whole path, skipping items without one.
bool GetToolPathFirstPosition(const ToolPath* path, Point2* out);
bool GetToolPathLastPosition(const ToolPath* path, Point2* out);

// The same path cut backwards: plunges become retracts and back.
void ReverseToolPath(ToolPath* path);
// Every position of the path moved by v.
void TranslateToolPath(ToolPath* path, const Point2* v);
