// The two contour offset commands as step machines on plain data: 8130
// rounds outside corners with arcs and cuts loops (through OffsetContour),
// 8140 moves every element and joins neighbours at their intersections so
// that corners stay sharp. The drawing window's handlers build a context
// from their members and call these; everything the window itself shows or
// sends goes through ContourCommandHost.
#pragma once

#include "core/contours/contour_buffer.h"
#include "core/contours/contour_chaining.h"
#include "core/model/drawing.h"
#include "core/model/element_painter.h"

namespace jv {

inline constexpr int kContourOffsetCommandNo = 8130;
inline constexpr int kContourOffsetCornerCommandNo = 8140;

// Text ids of the two commands.
inline constexpr int kOffsetPickPrompt = 0x8131;
inline constexpr int kOffsetDistancePrompt = 0x8133;
inline constexpr int kOffsetTooFarText = 0x8134;
inline constexpr int kOffsetCrossingText = 0x8135;
inline constexpr int kCornerPickPrompt = 0x8141;
inline constexpr int kCornerDistancePrompt = 0x8143;  // also the error of a one-element chain
inline constexpr int kCornerTooFarText = 0x8144;
inline constexpr int kCornerArcVanishesText = 0x8145;

inline constexpr int kContourPickMask = 10;   // lines and arcs
inline constexpr int kTypedValueInput = 8;
inline constexpr int kUndoAddedMany = 10;
inline constexpr double kMaxOffsetDistance = 100.0;
// A counter-clockwise arc shrunk below this radius vanishes (8140).
inline constexpr double kCornerMinRadius = 0.0005;
// Ends closer than this are already joined (8140).
inline constexpr double kCornerJoinGap = 0.0001;

// Event codes the commands take besides the chaining's.
using jv::kEventStart;
using jv::kEventTyped;
inline constexpr int kEventPicked = jv::kEventPickedElement;

// What the commands need from the drawing window and the main window.
class ContourCommandHost {
 public:
  virtual ~ContourCommandHost() = default;
  virtual void ShowPrompt(int textId) = 0;
  virtual void SetInputState(int pickMask, int inputFlags) = 0;
  virtual void Beep() = 0;
  virtual void ShowErrorText(int textId) = 0;  // beep and the error box
  virtual void SetRepeatValue(double value) = 0;
  virtual void SetBusy(bool busy) {}  // the hourglass cursor
  // The left click that runs the first chain step (chaining protocol).
  virtual void SendChainClick() = 0;
  // The start event through the dispatcher.
  virtual void Restart() = 0;
};

// One call's view of the window's members.
struct ContourCommandContext {
  Drawing& drawing;
  ContourBuffer& contour;
  ContourChain& chain;
  int32_t& chainState;      // ChainState of the drawing window
  ContourCommandHost& host;
  int& commandStep;         // the main window's CommandStep
  double& offsetDistance;   // OffsetDistance, remembered between runs
  bool& closedContour;      // the chaining result of the run
  int& pickedElement;       // PickedElement
  double pointX = 0, pointY = 0;  // the current point
  double typedValue = 0;          // TypedValue
  int lineColour = 0, lineType = 0, lineWidth = 1;  // the current pen
  ChainDisplay* chainDisplay = nullptr;  // highlight of chained elements
  ElementPainter* painter = nullptr;     // new elements are drawn at once
};

void ContourOffsetCommand(ContourCommandContext& c, int event);
void ContourOffsetCornerCommand(ContourCommandContext& c, int event);

// ---- work of the steps -------------------------------------------------------

// Adds entries first..last of the buffer as line and arc elements with the
// pen, each recorded for undo; returns how many were recorded.
int AddContourElements(ContourCommandContext& c, int first, int last);
// Moves every entry by d to its left in place; false when a
// counter-clockwise arc would shrink below kCornerMinRadius.
bool MoveContourEntries(ContourBuffer& b, double d);
// Gives a closed contour's entries their true neighbours on both sides: a
// copy of the last entry before the first and a copy of the first after the
// last. False (nothing changed) when the buffer has no room for two more.
bool WrapClosedContour(ContourBuffer& b);
// Joins each entry to the one before at the intersection of their curves.
void JoinContourCorners(ContourBuffer& b);

}  // namespace jv
