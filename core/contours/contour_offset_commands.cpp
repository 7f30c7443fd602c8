#include "core/contours/contour_offset_commands.h"

#include <cmath>
#include <optional>

#include "core/contours/contour_offset.h"
#include "core/model/element_constructors.h"
#include "core/model/undo_history.h"

namespace jv {
namespace {

class OffsetBusyScope {
  ContourCommandHost& host_;

 public:
  explicit OffsetBusyScope(ContourCommandHost& host) : host_(host) { host_.SetBusy(true); }
  ~OffsetBusyScope() { host_.SetBusy(false); }
};

// Steps 0 and 1, shared by both commands: prompt for the contour, then start
// chaining at the picked element.
bool PickContourStep(ContourCommandContext& c, int event, int prompt) {
  if (event == kEventStart) {
    c.host.ShowPrompt(prompt);
    c.host.SetInputState(kContourPickMask, 0);
    c.commandStep = 1;
    return true;
  }
  if (c.commandStep != 1) return false;
  if (event != kEventPicked) {
    c.host.Beep();
    return true;
  }
  const int started =
      ChainContour(c.drawing, c.contour, c.chain, c.pickedElement, c.pointX, c.pointY, c.chainDisplay);
  if (started == 0) return true;  // the window shows the note; picking goes on
  if (started < 0) {
    // A circle is no contour; the pick mask keeps them out, this keeps a
    // stale buffer from being taken for a chain.
    c.host.Beep();
    return true;
  }
  // The whole open chain is copied, as the open-contour milling offsets
  // it: followed from the pick on only, the copy of a chain picked past its
  // first element stopped short of the chain.
  c.chain.WholeChain = true;
  c.host.SetInputState(0, 0);
  c.chainState = kChaining;
  c.pickedElement = -1;
  c.commandStep = 2;
  c.host.SendChainClick();
  return true;
}

void AskDistance(ContourCommandContext& c, int prompt) {
  c.host.ShowPrompt(prompt);
  c.host.SetInputState(0, kTypedValueInput);
  c.host.SetRepeatValue(c.offsetDistance);
  c.commandStep = 3;
}

// The typed distance, or false (after the error box) above the limit or
// below the least distance an offset moves the contour by (0 and -0 too,
// which the offset would leave without a word).
bool AcceptDistance(ContourCommandContext& c, int tooFarText) {
  const double d = std::abs(c.typedValue);
  if (!(d <= kMaxOffsetDistance)) {
    c.host.ShowErrorText(tooFarText);
    return false;
  }
  if (d < kOffsetEps) {
    c.host.ShowErrorText(kOffsetTooSmallText);
    return false;
  }
  c.offsetDistance = d;
  return true;
}

void FinishOffsetCommand(ContourCommandContext& c, int recorded) {
  if (recorded > 0) CommitUndoGroup(c.drawing);
  c.host.Restart();
}

}  // namespace

int AddContourElements(ContourCommandContext& c, int first, int last) {
  int recorded = 0;
  for (int i = first; i <= last && i < kContourCapacity; ++i) {
    const tgContour& e = c.contour.Entries[i];
    int index = -1;
    if (e.IsLine()) {
      index = AddLineElement(c.drawing, c.lineColour, c.lineType, c.lineWidth, e.X1(), e.Y1(), e.X2(), e.Y2(),
                             c.painter);
    } else if (e.IsArc()) {
      index = AddArcElement(c.drawing, c.lineColour, c.lineType, c.lineWidth, e.CX(), e.CY(), e.R(), e.StartAngle(),
                            e.EndAngle(), c.painter);
    }
    if (RecordUndo(c.drawing, kUndoAddedMany, index)) ++recorded;
  }
  return recorded;
}

bool ContourArcVanishes(const ContourBuffer& b, double d) {
  for (int i = 0; i < b.ContourCount && i < kContourCapacity; ++i) {
    const tgContour& e = b.Entries[i];
    if (e.Kind == kContourCounterClockwise && e.R() - d < kCornerMinRadius) return true;
  }
  return false;
}

OffsetCopyEnd MakeOffsetCopy(ContourBuffer& b, bool closed, double d, OffsetCorners corners, UserNotes& notes,
                             EntryPoint* crossing) {
  if (corners == OffsetCorners::kSharp && ContourArcVanishes(b, d)) return OffsetCopyEnd::kArcVanishes;
  if (closed && !CloseContourForOffset(b, notes)) return OffsetCopyEnd::kFailed;
  if (const std::optional<EntryPoint> x = FindContourCrossing(b)) {
    if (crossing) *crossing = *x;
    return OffsetCopyEnd::kCrossing;
  }
  if (!OffsetContour(b, d, notes, corners)) return OffsetCopyEnd::kFailed;
  if (closed && !MergeContourAfterOffset(b, notes)) return OffsetCopyEnd::kFailed;
  return OffsetCopyEnd::kDone;
}

namespace {

// Step 3 of both commands after the distance: the copy, added as elements
// and undone as one; a refusal is told after the busy cursor ends.
void AddOffsetCopy(ContourCommandContext& c, OffsetCorners corners, int crossingText) {
  OffsetCopyEnd end;
  EntryPoint crossing;
  {
    OffsetBusyScope busy(c.host);
    end = MakeOffsetCopy(c.contour, c.closedContour, c.offsetDistance, corners, c.drawing.Notes, &crossing);
  }
  int recorded = 0;
  if (end == OffsetCopyEnd::kDone && c.contour.ContourCount > 1)
    recorded = AddContourElements(c, 0, c.contour.ContourCount - 1);
  if (end == OffsetCopyEnd::kArcVanishes) c.host.ShowErrorText(kCornerArcVanishesText);
  if (end == OffsetCopyEnd::kCrossing) c.host.ShowCrossingText(crossingText, crossing.x, crossing.y);
  FinishOffsetCommand(c, recorded);
}

}  // namespace

void ContourOffsetCommand(ContourCommandContext& c, int event) {
  if (PickContourStep(c, event, kOffsetPickPrompt)) return;
  if (c.commandStep == 2) {
    if (event == kEventChainAbandoned) return c.host.Restart();
    if (event != kEventContourClosed && event != kEventContourOpen) return c.host.Beep();
    c.closedContour = event == kEventContourClosed;
    return AskDistance(c, kOffsetDistancePrompt);
  }
  if (c.commandStep != 3 || event != kEventTyped) return c.host.Beep();
  if (!AcceptDistance(c, kOffsetTooFarText)) return;

  AddOffsetCopy(c, OffsetCorners::kRound, kOffsetCrossingText);
}

void ContourOffsetCornerCommand(ContourCommandContext& c, int event) {
  if (PickContourStep(c, event, kCornerPickPrompt)) return;
  if (c.commandStep == 2) {
    if (event == kEventChainAbandoned) return c.host.Restart();
    if (event != kEventContourClosed && event != kEventContourOpen) return c.host.Beep();
    c.closedContour = event == kEventContourClosed;
    if (c.contour.ContourCount <= 1) {
      c.host.ShowErrorText(kCornerDistancePrompt);
      return c.host.Restart();
    }
    // A closed chain this long leaves the offset no room for its corners:
    // refused before anything is moved.
    if (c.closedContour && c.contour.ContourCount + 2 > kContourCapacity) {
      c.drawing.Notes.push_back({NoteKind::ErrorBox, kContourOverflowText});
      return c.host.Restart();
    }
    return AskDistance(c, kCornerDistancePrompt);
  }
  if (c.commandStep != 3 || event != kEventTyped) return c.host.Beep();
  if (!AcceptDistance(c, kCornerTooFarText)) return;

  AddOffsetCopy(c, OffsetCorners::kSharp, kCornerCrossingText);
}

}  // namespace jv
