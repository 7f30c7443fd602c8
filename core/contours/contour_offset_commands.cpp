#include "core/contours/contour_offset_commands.h"

#include <cmath>

#include "core/contours/contour_offset.h"
#include "core/geometry/geometry_helpers.h"
#include "core/model/element_constructors.h"
#include "core/model/undo_history.h"

namespace jv {
namespace {

class BusyScope {
  ContourCommandHost& host_;

 public:
  explicit BusyScope(ContourCommandHost& host) : host_(host) { host_.SetBusy(true); }
  ~BusyScope() { host_.SetBusy(false); }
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

// The typed distance, or false (after the error box) above the limit.
bool AcceptDistance(ContourCommandContext& c, int tooFarText) {
  if (std::abs(c.typedValue) > kMaxOffsetDistance) {
    c.host.ShowErrorText(tooFarText);
    return false;
  }
  c.offsetDistance = std::abs(c.typedValue);
  return true;
}

void Finish(ContourCommandContext& c, int recorded) {
  if (recorded > 0) CommitUndoGroup(c.drawing);
  c.host.Restart();
}

// Of two intersections the one nearer to the reference point (a tie takes
// the second).
void Nearer(int n, const double p[4], double rx, double ry, double& x, double& y) {
  if (n == 1) {
    x = p[0], y = p[1];
    return;
  }
  NearerPoint(p[0], p[1], p[2], p[3], rx, ry, x, y);
}

// The meeting point of entry `prev`'s end with entry `cur`'s start, or false
// when their curves do not meet where they may.
bool CornerPoint(const tgContour& prev, const tgContour& cur, double& x, double& y) {
  double p[4];
  double ex, ey, sx, sy;
  EntryEnd(prev, ex, ey);
  EntryStart(cur, sx, sy);
  if (prev.IsLine() && cur.IsLine()) {
    if (!LineHasDirection(prev) || !LineHasDirection(cur)) return false;
    if (IntersectLines(prev.X1(), prev.Y1(), prev.X2(), prev.Y2(), cur.X1(), cur.Y1(), cur.X2(), cur.Y2(), x, y) == 0)
      return false;
    // A meeting point at the far end of either line would swallow it.
    return PointDistance(x, y, prev.X1(), prev.Y1()) > kCornerJoinGap &&
           PointDistance(x, y, cur.X2(), cur.Y2()) > kCornerJoinGap;
  }
  int n = 0;
  if (cur.IsLine()) {
    if (!LineHasDirection(cur)) return false;
    n = IntersectLineCircle(cur.X1(), cur.Y1(), cur.X2(), cur.Y2(), prev.CX(), prev.CY(), prev.R(), p[0], p[1], p[2],
                            p[3]);
    if (n == 0) return false;
    Nearer(n, p, ex, ey, x, y);
    return true;
  }
  if (prev.IsLine()) {
    if (!LineHasDirection(prev)) return false;
    n = IntersectLineCircle(prev.X1(), prev.Y1(), prev.X2(), prev.Y2(), cur.CX(), cur.CY(), cur.R(), p[0], p[1],
                            p[2], p[3]);
  } else {
    n = IntersectCircles(prev.CX(), prev.CY(), prev.R(), cur.CX(), cur.CY(), cur.R(), p[0], p[1], p[2], p[3]);
  }
  if (n == 0) return false;
  Nearer(n, p, sx, sy, x, y);
  return true;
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

bool MoveContourEntries(ContourBuffer& b, double d) {
  for (int i = 0; i < b.ContourCount && i < kContourCapacity; ++i) {
    tgContour& e = b.Entries[i];
    if (e.IsLine()) {
      MoveLineLeft(e, d);
    } else if (e.Kind == kContourClockwise) {
      e.R() += d;
    } else if (e.Kind == kContourCounterClockwise) {
      if (e.R() - d < kCornerMinRadius) return false;
      e.R() -= d;
    }
  }
  return true;
}

bool WrapClosedContour(ContourBuffer& b) {
  const int n = b.ContourCount;
  if (n < 1 || n + 2 > kContourCapacity) return false;
  const tgContour first = b.Entries[0], last = b.Entries[n - 1];
  for (int i = n; i > 0; --i) b.Entries[i] = b.Entries[i - 1];
  b.Entries[0] = last;
  b.Entries[n + 1] = first;
  b.ContourCount = n + 2;
  return true;
}

void JoinContourCorners(ContourBuffer& b) {
  for (int i = 1; i < b.ContourCount && i < kContourCapacity; ++i) {
    tgContour& prev = b.Entries[i - 1];
    tgContour& cur = b.Entries[i];
    double ex, ey, sx, sy, px, py;
    EntryEnd(prev, ex, ey);
    EntryStart(cur, sx, sy);
    if (PointDistance(ex, ey, sx, sy) < kCornerJoinGap) continue;
    if (!CornerPoint(prev, cur, px, py)) continue;
    MoveEntryEnd(prev, px, py);
    MoveEntryStart(cur, px, py);
  }
}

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

  int recorded = 0;
  bool crossed = false;
  {
    BusyScope busy(c.host);
    bool ok = true;
    UserNotes& notes = c.drawing.Notes;
    if (c.closedContour) ok = CloseContourForOffset(c.contour, notes);
    if (ok && !ContourHasNoCrossing(c.contour)) crossed = true, ok = false;
    if (ok) ok = OffsetContour(c.contour, c.offsetDistance, notes);
    if (ok && c.closedContour) ok = MergeContourAfterOffset(c.contour, notes);
    if (ok && c.contour.ContourCount > 1) recorded = AddContourElements(c, 0, c.contour.ContourCount - 1);
  }
  if (crossed) c.host.ShowErrorText(kOffsetCrossingText);
  Finish(c, recorded);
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
    // Wrapping needs two more places than the chain holds.
    if (c.closedContour && c.contour.ContourCount + 2 > kContourCapacity) {
      c.drawing.Notes.push_back({NoteKind::ErrorBox, kContourOverflowText});
      return c.host.Restart();
    }
    return AskDistance(c, kCornerDistancePrompt);
  }
  if (c.commandStep != 3 || event != kEventTyped) return c.host.Beep();
  if (!AcceptDistance(c, kCornerTooFarText)) return;

  if (!MoveContourEntries(c.contour, c.offsetDistance)) {
    c.host.ShowErrorText(kCornerArcVanishesText);
    return c.host.Restart();
  }
  int first = 0, last = c.contour.ContourCount - 1;
  if (c.closedContour && WrapClosedContour(c.contour)) first = 1;  // the copies are left out
  JoinContourCorners(c.contour);
  if (first == 1) last = c.contour.ContourCount - 2;
  Finish(c, AddContourElements(c, first, last));
}

}  // namespace jv
