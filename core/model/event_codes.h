// The event codes a command handler receives from the dispatcher. One list,
// read by the window, the commands and the contour chaining alike.
#pragma once

namespace jv {

inline constexpr int kEventStart = -1;
inline constexpr int kEventTyped = 1;
inline constexpr int kEventSnappedPoint = 2;
inline constexpr int kEventFreePoint = 3;
inline constexpr int kEventPickedElement = 4;
inline constexpr int kEventYes = 5;
inline constexpr int kEventNo = 6;
inline constexpr int kEventEnd = 7;
inline constexpr int kEventBackspace = 8;
inline constexpr int kEventFileChosen = 9;
inline constexpr int kEventContourClosed = 20;
inline constexpr int kEventContourOpen = 21;
inline constexpr int kEventCamParameters = 24;
inline constexpr int kEventChainAbandoned = 9999;

}  // namespace jv
