// The two contour offset commands as step machines on plain data: 8130
// rounds outside corners with arcs, 8140 carries the moved elements on to
// where they meet so that corners stay sharp; both cut the loops the move
// makes (through OffsetContour). The drawing window's handlers build a context
// from their members and call these; everything the window itself shows or
// sends goes through ContourCommandHost.
#pragma once

#include "core/contours/contour_buffer.h"
#include "core/contours/contour_chaining.h"
#include "core/contours/contour_offset.h"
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
inline constexpr int kCornerCrossingText = 0x8146;
// Said after the crossing texts of both commands, before the place where
// the contour crosses itself.
inline constexpr int kCrossingPlaceText = 0xB150;
// A distance below kOffsetEps would leave the contour where it is: both
// commands refuse it with this text.
inline constexpr int kOffsetTooSmallText = 0xB152;

inline constexpr int kContourPickMask = 10;  // lines and arcs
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
  // The error box of the text followed by the place where the contour
  // crosses itself (kCrossingPlaceText).
  virtual void ShowCrossingText(int textId, double x, double y) { ShowErrorText(textId); }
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
  int32_t& chainState;  // ChainState of the drawing window
  ContourCommandHost& host;
  int& commandStep;                                 // the main window's CommandStep
  double& offsetDistance;                           // OffsetDistance, remembered between runs
  bool& closedContour;                              // the chaining result of the run
  int& pickedElement;                               // PickedElement
  double pointX = 0, pointY = 0;                    // the current point
  double typedValue = 0;                            // TypedValue
  int lineColour = 0, lineType = 0, lineWidth = 1;  // the current pen
  ChainDisplay* chainDisplay = nullptr;             // highlight of chained elements
  ElementPainter* painter = nullptr;                // new elements are drawn at once
};

void ContourOffsetCommand(ContourCommandContext& c, int event);
void ContourOffsetCornerCommand(ContourCommandContext& c, int event);

// ---- work of the steps -------------------------------------------------------

// Adds entries first..last of the buffer as line and arc elements with the
// pen, each recorded for undo; returns how many were recorded.
int AddContourElements(ContourCommandContext& c, int first, int last);
// Whether a counter-clockwise arc of the buffer would shrink below
// kCornerMinRadius when moved by d to its left.
bool ContourArcVanishes(const ContourBuffer& b, double d);

// How making the offset copy in the buffer ended.
enum class OffsetCopyEnd {
  kDone,         // the buffer holds the copy
  kCrossing,     // the contour crosses itself: nothing was offset
  kArcVanishes,  // sharp corners only: an arc would vanish
  kFailed,       // the offset, closing or merging failed and left a note
};
// The copy of the chained contour at distance d to its left, as the two
// commands make it: a closed contour is closed round its first element
// and merged back; one that crosses itself is refused, and where it
// crosses is left in `crossing` when given.
OffsetCopyEnd MakeOffsetCopy(ContourBuffer& b, bool closed, double d, OffsetCorners corners, UserNotes& notes,
                             EntryPoint* crossing = nullptr);

}  // namespace jv
