#pragma once
// What the running command's step accepts and what input delivered to it.
// Plain data: tests build it without a window.
#include <cstdint>
#include <string>

#include "core/model/event_codes.h"

namespace jv {

struct WorldPoint {
  double x = 0;
  double y = 0;
};

// Bits of the pick mask: element type n below 8 is bit n.
inline constexpr int32_t kPickDimensions = 0x100;
inline constexpr int32_t kPickAnnotations = 0x200;
inline constexpr int32_t kPickFreePoint = 0x1000;
inline constexpr int32_t kPickTracking = 0x2000;
inline constexpr int32_t kPickCurrentLayerOnly = 0x8000;

// Bits of the input flags.
inline constexpr int32_t kInputSnappedPoint = 0x1;
inline constexpr int32_t kInputFreePoint = 0x2;
inline constexpr int32_t kInputBasePoint = 0x4;
inline constexpr int32_t kInputValue = 0x8;
inline constexpr int32_t kInputCoordinates = 0x10;
inline constexpr int32_t kInputText = 0x20;
inline constexpr int32_t kInputYesNo = 0x40;
inline constexpr int32_t kInputSymbolToOpen = 0x80;
inline constexpr int32_t kInputSymbolToSave = 0x100;

// Event codes every handler receives: core/model/event_codes.h.

struct LocalOriginState {
  double x = 0;
  double y = 0;
  bool set = false;
};

struct InputState {
  int32_t PickMask = 0;
  int32_t InputFlags = 0;
  WorldPoint BasePoint;  // given with kInputBasePoint
  int32_t PickedElement = -1;
  int32_t HiddenElement = -1;    // being moved: redraws and picking skip it
  int32_t ExcludedElement = -1;  // picking ignores it
  double TypedValue = 0;
  std::string TypedText;  // CP932; or the UTF-8 name of a browsed file
  int32_t ChainState = 0;
  double CommandAngle = 0;
  LocalOriginState LocalOrigin;
  // The point a step reads: tracked from the cursor or typed as coordinates.
  WorldPoint CurrentPoint;
  // The running rubber band (0 none); saved around temporary commands.
  int32_t PreviewKind = 0;
  // The screen cursor number the window shows (0 the plain arrow).
  int16_t Cursor = 0;
};

// The answer cursor of yes/no steps.
inline constexpr int16_t kAnswerCursor = 12;

}  // namespace jv
