// Edge: two elements trimmed or extended to their common corner. Trim: the
// piece of an element between its neighbouring crossings with the elements
// on screen removed.
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/ui/error_boxes.h"
#include "commands/create/command_support.h"
#include "commands/edit/extend_trim_geometry.h"
#include "core/geometry/geometry_helpers.h"
#include "core/model/element_constructors.h"
#include "core/model/undo_history.h"
#include "core/window/draw_form.h"

namespace {

using namespace jv;
using jv::kTwoPi;
using jv::tgDrawBase;

// Pick mask that both commands hand to BeginEdit, which passes it to SetInputState.
constexpr int kTrimCurrentLineOrRound = 0x800E;
constexpr int kShortPieceText = 0x7042;
constexpr int kTooManyCrossingsText = 0x7043;
constexpr double kNear = 0.00005;
// Enough crossings for any real drawing; a pick allocates nothing.
constexpr int kMostCrossings = 100;
// Gather tests the limit only after a whole element has been added. It can enter with 99 points
// and add two, ending at 101, and the trim functions then append the two ends of the element: 101
// + 2 = 103.
constexpr int kListSize = kMostCrossings + 3;

// Lines, circles and arcs drawn on screen by the last drawing, on a shown
// page and a visible layer.
bool Cuts(const jv::Drawing& d, const tgDrawBase& e) {
  // The page and layer numbers are range-checked before they index Pages and Layers, so an element
  // with a stale number simply does not cut.
  if (!IsLineOrRound(e) || e.Deleted || !e.OnScreen) return false;
  if (e.Page < 0 || e.Page >= static_cast<int>(d.Pages.size())) return false;
  const jv::tgPage& page = d.Pages[e.Page];
  if (!page.Shown || e.Layer < 0 || e.Layer >= static_cast<int>(page.Layers.size())) return false;
  return page.Layers[e.Layer].LayerVisible;
}

// Tests the direction of `p` from the centre only. That is enough here because `p` comes from
// FullCrossings and already lies on the circle; an arc still has to be checked, since
// FullCrossings ignores its angles.
bool OnRound(const tgDrawBase& c, DPoint p, bool tolerant) {
  if (c.Type == jv::kCircle) return true;
  return tolerant ? jv::AngleInArcTolerant(c.R(0), c.R(1), c.R(3), c.R(4), p.x, p.y)
                  : jv::AngleInArc(c.R(0), c.R(1), c.R(3), c.R(4), p.x, p.y);
}

bool OnCutter(const tgDrawBase& c, DPoint p) {
  if (c.Type == jv::kLine) return jv::ProjectsOnSegment(c.R(0), c.R(1), c.R(2), c.R(3), p.x, p.y);
  return OnRound(c, p, true);
}

// Stricter than OnCutter: the trimmed element is tested with the inside and the plain arc test,
// the cutting one with the segment and the tolerant arc test.
bool OnTrimmed(const tgDrawBase& e, DPoint p) {
  if (e.Type == jv::kLine) return jv::ProjectsInsideSegment(e.R(0), e.R(1), e.R(2), e.R(3), p.x, p.y);
  return OnRound(e, p, false);
}

struct Crossings {
  std::array<DPoint, kListSize> points;
  int count = 0;
  bool tooMany = false;
};

// Collects the points where the element `self` is crossed, in element order and with duplicates
// kept; the trim functions sort and merge them. When the limit is reached it stops with `tooMany`
// set, and the points found so far stay usable.
void Gather(const jv::Drawing& d, int self, Crossings& out) {
  const tgDrawBase& e = d.Elements[self];
  for (int i = 0; i < static_cast<int>(d.Elements.size()); ++i) {
    const tgDrawBase& c = d.Elements[i];
    if (i == self || !Cuts(d, c)) continue;
    DPoint p[2];
    const int n = FullCrossings(e, c, p[0], p[1]);
    for (int k = 0; k < n; ++k)
      if (OnTrimmed(e, p[k]) && OnCutter(c, p[k])) out.points[out.count++] = p[k];
    if (out.count >= kMostCrossings) {
      out.tooMany = true;
      return;
    }
  }
}

// Index of the piece nearest to the pick; the first of equal distances.
template <class Dist>
int NearestPiece(int pieces, Dist&& distance) {
  // `distance(0)` is called unconditionally, so there must be at least one piece.
  int best = 0;
  double bestDistance = distance(0);
  for (int i = 1; i < pieces; ++i) {
    const double d = distance(i);
    if (d < bestDistance) best = i, bestDistance = d;
  }
  return best;
}

// Cuts the line at its crossings and removes the piece nearest to the pick. For a line from x = 0
// to 10 crossed at 4 and 7, a pick at 1 leaves 4 to 10, a pick at 9 leaves 0 to 7, and a pick at 5
// leaves 0 to 4 and adds a new line from 7 to 10.
void TrimLine(TDrawForm& form, int index, Crossings& list, DPoint pick) {
  // A working copy: the stored line must stay unchanged until RewriteElement has erased it from
  // the screen.
  tgDrawBase e = form.drawing.Elements[index];
  const DPoint first{e.R(0), e.R(1)}, second{e.R(2), e.R(3)};
  auto& pts = list.points;
  int n = list.count;
  pts[n++] = first;
  pts[n++] = second;
  // All the points lie on the line, so their distance from its first end puts them in order along
  // it.
  std::stable_sort(pts.begin(), pts.begin() + n,
                   [&](DPoint a, DPoint b) { return Apart(first, a) < Apart(first, b); });
  for (int i = 0; i + 1 < n; ++i)
    if (Apart(pts[i + 1], pts[i]) < kNear) {
      std::copy(pts.begin() + i + 2, pts.begin() + n, pts.begin() + i + 1);
      --n;
    }
  const int pieces = n - 1;
  const int u = NearestPiece(pieces, [&](int i) {
    return jv::PointSegmentDistance(pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y, pick.x, pick.y);
  });
  // The piece at the first end goes. If the next point already lies at the second end, nothing
  // would remain and the whole line is deleted.
  if (u == 0) {
    if (Apart(pts[1], second) <= kNear) return DeleteElement(form, index);
    RecordChange(form, index);
    SetLine(e, {pts[1].x, pts[1].y, second.x, second.y});
    return RewriteElement(form, index, e);
  }
  if (u == pieces - 1) {
    if (Apart(pts[u], first) <= kNear) return DeleteElement(form, index);
    RecordChange(form, index);
    SetLine(e, {first.x, first.y, pts[u].x, pts[u].y});
    return RewriteElement(form, index, e);
  }
  if (Apart(pts[u], first) <= kNear) return DeleteElement(form, index);
  // The piece past the trimmed one becomes a new line. Asked before the
  // cut: the store refuses one this short, and that piece would go unsaid.
  // The piece before keeps the same rule, so that the line's direction
  // does not decide.
  if (jv::IsRefusedLine(first.x, first.y, pts[u].x, pts[u].y) ||
      jv::IsRefusedLine(pts[u + 1].x, pts[u + 1].y, second.x, second.y))
    return ShowErrorText(kShortPieceText);
  RecordChange(form, index);
  SetLine(e, {first.x, first.y, pts[u].x, pts[u].y});
  RewriteElement(form, index, e);
  // The new line takes its pen from the trimmed one. Its ends come from `pts` and `second`,
  // because `e` has been shortened by now.
  RecordMade(form, jv::AddLineElement(form.drawing, e.Color, e.LineType, e.LineWidth, pts[u + 1].x,
                                          pts[u + 1].y, second.x, second.y, form.Painter()));
}

// Also turns a circle into an arc; centre and radius keep their places in R(0) to R(2).
void SetAngles(tgDrawBase& e, double start, double end) {
  e.Type = jv::kArc;
  e.SetR(3, start);
  e.SetR(4, end);
}

// A circle crossed at one place only has no arc to keep between its first
// and last crossing: the caller deletes it as an uncrossed one.
bool CrossedAtOnePlace(const Crossings& list) {
  // Comparing with the first crossing is enough: one point away from it proves a second place.
  for (int i = 1; i < list.count; ++i)
    if (Apart(list.points[i], list.points[0]) >= kNear) return false;
  return list.count > 0;
}

// Turns the circle into the arc left after removing the piece under the pick. The caller has made
// sure that there are crossings at two places or more.
void TrimCircle(TDrawForm& form, int index, const Crossings& list, DPoint pick) {
  tgDrawBase e = form.drawing.Elements[index];
  const double cx = e.R(0), cy = e.R(1), r = e.R(2);
  std::array<double, kListSize> a{};
  int n = 0;
  for (int i = 0; i < list.count; ++i) a[n++] = DirectionFrom(cx, cy, list.points[i]);
  // 0 and a full turn close the list, so that the pieces cover the whole circle. The seam at 0 is
  // no real crossing; it splits one arc into the first and the last piece.
  a[n++] = 0;
  a[n++] = kTwoPi;
  std::stable_sort(a.begin(), a.begin() + n);
  const int pieces = n - 1;
  const int u =
      NearestPiece(pieces, [&](int i) { return jv::DistanceToArc(cx, cy, r, a[i], a[i + 1], pick.x, pick.y); });
  RecordChange(form, index);
  // The first and last piece are one arc across the seam, so a pick on either removes both. With
  // crossings at 90 and 180 degrees, a pick at 270 leaves 90 to 180. A pick at 135 takes the other
  // branch and leaves 180 - 360 = -180 to 90: a full turn is subtracted to keep the start below
  // the end.
  if (u == 0 || u == pieces - 1)
    SetAngles(e, a[1], a[pieces - 1]);
  else
    SetAngles(e, a[u + 1] - kTwoPi, a[u]);
  RewriteElement(form, index, e);
}

// An arc whose crossings all lie at its ends is deleted.
void TrimArc(TDrawForm& form, int index, const Crossings& list, DPoint pick) {
  tgDrawBase e = form.drawing.Elements[index];
  const double cx = e.R(0), cy = e.R(1), r = e.R(2), start = e.R(3), end = e.R(4);
  // Larger than any angle in the list, so marked entries sort behind the real ones and the search
  // for the first of them gives the new count.
  constexpr double kMarked = 9999999;
  std::array<double, kListSize> a{};
  int n = 0;
  for (int i = 0; i < list.count; ++i) a[n++] = DirectionFrom(cx, cy, list.points[i]);
  a[n++] = start;
  a[n++] = end;
  // Crossing directions have to be brought into the range of an arc that starts below 0. For an
  // arc from -90 to 90 degrees, a crossing at 315 exceeds -90 + 360 = 270 and becomes -45. The
  // loop leaves out the last entry, the end angle.
  if (start < 0)
    for (int i = 0; i < n - 1; ++i)
      if (a[i] > start + kTwoPi) a[i] -= kTwoPi;
  // Of angles that nearly coincide the first one stays. The crossings stand before the two ends,
  // so a crossing at an end replaces that end instead of making an empty piece.
  for (int i = 1; i < n; ++i)
    for (int j = 0; j < i; ++j)
      if (a[j] != kMarked && std::fabs(a[i] - a[j]) < kNear) {
        a[i] = kMarked;
        break;
      }
  std::stable_sort(a.begin(), a.begin() + n);
  n = static_cast<int>(std::find(a.begin(), a.begin() + n, kMarked) - a.begin());
  // Two angles bound a single piece, the whole arc, so nothing would be left to keep.
  if (n < 3) return DeleteElement(form, index);
  const int pieces = n - 1;
  const int u =
      NearestPiece(pieces, [&](int i) { return jv::DistanceToArc(cx, cy, r, a[i], a[i + 1], pick.x, pick.y); });
  RecordChange(form, index);
  if (u == 0) {
    SetAngles(e, a[1], end);
  } else if (u == pieces - 1) {
    SetAngles(e, start, a[pieces - 1]);
  } else {
    // A middle piece leaves two arcs: the part past it becomes a new element and the picked one
    // keeps the part before. An arc from 0 to 3 radians crossed at 1 and 2 and picked at 1.5
    // becomes a new arc from 2 to 3 and the old one from 0 to 1.
    RecordMade(form, jv::AddArcElement(form.drawing, e.Color, e.LineType, e.LineWidth, cx, cy, r, a[u + 1],
                                           end, form.Painter()));
    SetAngles(e, start, a[u]);
  }
  RewriteElement(form, index, e);
}

}  // namespace

// Takes one element in step 1 and the other in step 2, then moves an end of each to their
// crossing. The first pick waits in the shared edit slots between the events. A refused pick beeps
// and leaves the step as it is, so the user can pick again.
void TDrawForm::EdgeCommand(int event) {
  EditWorkSlots& work = EditSlots();
  switch (CommandStep()) {
    case 0:
      return BeginEdit(*this, 0x7031, kTrimCurrentLineOrRound);
    case 1:
      if (!TakeLineOrRoundPick(*this, event, work.a)) return Beep();
      ShowPrompt(0x7032);
      SetCommandStep(2);
      return;
    default: {
      if (!TakeLineOrRoundPick(*this, event, work.b)) return Beep();
      DPoint p1, p2;
      const int n = FullCrossings(work.a.image, work.b.image, p1, p2);
      if (n == 0) {
        ShowErrorText(0x7033);
        return Restart(*this);
      }
      // Where the two cross twice, the crossing nearer to the first pick becomes the corner.
      const DPoint corner = NearerOf(n, p1, p2, work.a.point);
      bool recorded = jv::RecordUndo(drawing, 12, work.a.index);
      // `|=` and not `||`, which would skip the second record once the first had succeeded. Both
      // elements are recorded before either is moved, and they share one undo group.
      recorded |= jv::RecordUndo(drawing, 12, work.b.index);
      if (recorded) jv::CommitUndoGroup(drawing);
      for (const EditPick* p : {&work.a, &work.b}) {
        if (p->image.Type == jv::kLine)
          MoveLineEnd(*this, p->image, corner, p->point, p->index);
        else
          MoveArcEnd(*this, p->image, corner, p->point, p->point, p->index);
      }
      Restart(*this);
    }
  }
}

// Every pick in step 1 is a complete trim. After a beep, the box for too many crossings or the
// deletion of a whole element, the step stays at 1 and the next pick is taken directly.
void TDrawForm::TrimCommand(int event) {
  if (CommandStep() == 0) return BeginEdit(*this, 0x7041, kTrimCurrentLineOrRound);
  EditPick picked;
  if (!TakeLineOrRoundPick(*this, event, picked)) return Beep();
  Crossings list;
  Gather(drawing, picked.index, list);
  const bool line = picked.image.Type == jv::kLine;
  // A line goes on with the crossings gathered; a round one cannot be cut
  // into the right arcs from part of them.
  if (list.tooMany && !line) return ShowErrorText(kTooManyCrossingsText);
  // Without a crossing to stop at, the piece under the pick is the whole element.
  if (list.count == 0 || (picked.image.Type == jv::kCircle && CrossedAtOnePlace(list)))
    return DeleteElement(*this, picked.index);
  if (line)
    TrimLine(*this, picked.index, list, picked.point);
  else if (picked.image.Type == jv::kCircle)
    TrimCircle(*this, picked.index, list, picked.point);
  else
    TrimArc(*this, picked.index, list, picked.point);
  Restart(*this);
}
