/*
 * Finds which end of a line or arc an edit moves and where it goes, and writes the result to the
 * drawing. MovedLine and MovedArc only compute; MoveLineEnd and MoveArcEnd apply their results
 * through RewriteElement, which redraws the element. Undo is separate: callers use the Record
 * functions or record for themselves, before changing an element and after adding one. Picks are
 * copied into EditPick slots, so a command can keep the first while it waits for the second.
 */
#include "commands/edit/extend_trim_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "core/display/draw_context.h"
#include "core/geometry/geometry_helpers.h"
#include "commands/create/command_support.h"
#include "core/model/undo_history.h"
#include "core/window/draw_form.h"
#include "core/window/input_state.h"

namespace jv {

using jv::kGeomEps;
using jv::kTwoPi;

namespace {

// Shorter lines and arcs are not worth keeping.
constexpr double kShortest = 0.00005;
// About 0.000175 radians, more than kShortest, so an arc widened to this is no longer too short.
constexpr double kHundredthDegree = 0.01 * 3.141592653589793 / 180.0;

double Apart(double x1, double y1, double x2, double y2) { return std::hypot(x2 - x1, y2 - y1); }

double DirectionFromCentre(double cx, double cy, double x, double y) {
  return jv::PseudoAngleToRad(jv::PseudoAngle(cx, cy, x, y));
}

}  // namespace

WorldRect VisibleRectangle(const ViewState& view) {
  const DPoint a = view.ScreenToWorld(static_cast<std::int32_t>(view.ClipRect.xmin),
                                      static_cast<std::int32_t>(view.ClipRect.ymin));
  const DPoint b = view.ScreenToWorld(static_cast<std::int32_t>(view.ClipRect.xmax),
                                      static_cast<std::int32_t>(view.ClipRect.ymax));
  return {a.x, a.y, b.x, b.y};
}

// One bit for each edge the point lies beyond: left and above gives 1 + 8 = 9, inside gives 0. A
// point exactly on an edge counts as inside, which lets the clipping below finish once a
// coordinate has been set to the edge.
int RectOutCode(const WorldRect& r, double x, double y) {
  int code = 0;
  if (x < r.left) code |= 1;
  if (x > r.right) code |= 2;
  if (y < r.bottom) code |= 4;
  if (y > r.top) code |= 8;
  return code;
}

// Clips the line to the visible rectangle and tells whether the second end of the visible part is
// at least as near to (px, py) as the first. A line without a visible part gives false.
bool SecondLineEndNearer(const WorldRect& visible, double x1, double y1, double x2, double y2, double px,
                         double py) {
  int c1 = RectOutCode(visible, x1, y1), c2 = RectOutCode(visible, x2, y2);
  bool exchanged = false;
  while (c1 | c2) {
    // Both ends lie beyond the same edge, so no part of the line can be visible.
    if (c1 & c2) return false;
    // The steps below move end 2 only, so the outer end is put there. `exchanged` remembers the
    // swap, since the answer depends on which end is which.
    if (c2 == 0) {
      std::swap(x1, x2);
      std::swap(y1, y2);
      std::swap(c1, c2);
      exchanged = !exchanged;
    }
    if (c2 & 1) {
      // The divisor cannot be zero: end 2 is beyond this edge and end 1 is not, or the test above
      // would have returned. From (10, 10) to (-10, 0) with the left edge at 0, y becomes 10 +
      // (-10) * (-10) / (-20) = 5.
      y2 = y1 + (y2 - y1) * (visible.left - x1) / (x2 - x1);
      x2 = visible.left;
    } else if (c2 & 2) {
      y2 = y1 + (y2 - y1) * (visible.right - x1) / (x2 - x1);
      x2 = visible.right;
    } else if (c2 & 4) {
      x2 = x1 + (x2 - x1) * (visible.bottom - y1) / (y2 - y1);
      y2 = visible.bottom;
    } else {
      x2 = x1 + (x2 - x1) * (visible.top - y1) / (y2 - y1);
      y2 = visible.top;
    }
    c2 = RectOutCode(visible, x2, y2);
  }
  if (exchanged) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  return Apart(x1, y1, px, py) >= Apart(x2, y2, px, py);
}

// The arc counterpart of SecondLineEndNearer: cuts the arc where it crosses the edges of the
// visible rectangle, takes the piece nearest to (px, py) and tells whether its end is at least as
// near as its start.
bool ArcEndAngleNearer(const WorldRect& v, double cx, double cy, double r, double start, double end, double px,
                       double py) {
  const std::array<LineEnds, 4> edges{{{v.left, v.top, v.right, v.top},
                                       {v.right, v.top, v.right, v.bottom},
                                       {v.right, v.bottom, v.left, v.bottom},
                                       {v.left, v.bottom, v.left, v.top}}};
  // Four edges with two crossings each, and the end angle: 4 * 2 + 1 = 9.
  std::array<double, 9> angles{};
  int n = 0;
  for (const LineEnds& e : edges) {
    double ax, ay, bx, by;
    if (jv::IntersectLineCircle(e.x1, e.y1, e.x2, e.y2, cx, cy, r, ax, ay, bx, by) != 2) continue;
    for (const auto& [x, y] : {std::pair{ax, ay}, std::pair{bx, by}}) {
      if (!jv::ProjectsInsideSegment(e.x1, e.y1, e.x2, e.y2, x, y)) continue;
      if (!jv::AngleInArc(cx, cy, start, end, x, y)) continue;
      double a = DirectionFromCentre(cx, cy, x, y);
      // Brings the direction into the range of an arc with a negative start, so that sorting
      // follows the arc.
      if (a > start + kTwoPi) a -= kTwoPi;
      angles[n++] = a;
    }
  }
  double pieceStart = start, pieceEnd = end;
  // Without crossings the arc is taken as a whole. Otherwise the end angle closes the list, and
  // each piece runs from the angle before it, the first one from `start`.
  if (n > 0) {
    angles[n++] = end;
    std::stable_sort(angles.begin(), angles.begin() + n);
    double best = 0;
    for (int i = 0; i < n; ++i) {
      const double a1 = i == 0 ? start : angles[i - 1], a2 = angles[i];
      const double d = jv::DistanceToArc(cx, cy, r, a1, a2, px, py);
      if (i == 0 || d < best) {
        best = d;
        pieceStart = a1;
        pieceEnd = a2;
      }
    }
  }
  const double sx = cx + r * std::cos(pieceStart), sy = cy + r * std::sin(pieceStart);
  const double ex = cx + r * std::cos(pieceEnd), ey = cy + r * std::sin(pieceEnd);
  return Apart(sx, sy, px, py) >= Apart(ex, ey, px, py);
}

// Moves one end of the line to `n`. If `n` falls within the line, the part nearer to `ref` is
// kept; otherwise the end nearer to `n` is extended and `ref` plays no part. For a line from 0 to
// 10 and `n` at 4, a `ref` at 1 gives 0 to 4 and one at 8 gives 4 to 10; `n` at 15 gives 0 to 15.
std::optional<LineEnds> MovedLine(const LineEnds& l, DPoint n, DPoint ref) {
  LineEnds out = l;
  if (jv::ProjectsInsideSegment(l.x1, l.y1, l.x2, l.y2, n.x, n.y)) {
    const double first = jv::PointSegmentDistance(l.x1, l.y1, n.x, n.y, ref.x, ref.y);
    const double second = jv::PointSegmentDistance(n.x, n.y, l.x2, l.y2, ref.x, ref.y);
    if (first < second) {
      out.x2 = n.x, out.y2 = n.y;
    } else {
      out.x1 = n.x, out.y1 = n.y;
    }
  } else if (Apart(l.x1, l.y1, n.x, n.y) >= Apart(l.x2, l.y2, n.x, n.y)) {
    out.x2 = n.x, out.y2 = n.y;
  } else {
    out.x1 = n.x, out.y1 = n.y;
  }
  if (Apart(out.x1, out.y1, out.x2, out.y2) < kShortest) return std::nullopt;
  return out;
}

// Moves one end of the arc to the direction of `n`. Within the arc, the part nearer to `trimRef`
// is kept; outside it, the end nearer to `extendRef` is moved, not the one nearer to `n` as with a
// line.
ArcAngles MovedArc(double cx, double cy, double r, ArcAngles arc, bool circle, DPoint n, DPoint extendRef,
                   DPoint trimRef) {
  if (circle) arc = {0, kTwoPi};
  double theta = DirectionFromCentre(cx, cy, n.x, n.y);
  if (jv::AngleInArc(cx, cy, arc.start, arc.end, n.x, n.y)) {
    // On an arc from -1 to 1 a direction of 5.78 means -0.5.
    if (theta > arc.end) theta -= kTwoPi;
    const double first = jv::DistanceToArc(cx, cy, r, arc.start, theta, trimRef.x, trimRef.y);
    const double second = jv::DistanceToArc(cx, cy, r, theta, arc.end, trimRef.x, trimRef.y);
    if (first < second)
      arc.end = theta;
    else
      arc.start = theta;
  } else {
    const double sx = cx + r * std::cos(arc.start), sy = cy + r * std::sin(arc.start);
    const double ex = cx + r * std::cos(arc.end), ey = cy + r * std::sin(arc.end);
    if (Apart(sx, sy, extendRef.x, extendRef.y) >= Apart(ex, ey, extendRef.x, extendRef.y)) {
      arc.end = theta;
      // Keeps the start below the end when the arc is extended past the zero direction. An arc
      // from 3 to 4 extended to 1 becomes 3 - 6.283 = -3.283 to 1.
      if (arc.end < arc.start) arc.start -= kTwoPi;
    } else {
      arc.start = theta;
      if (arc.start > arc.end) arc.start -= kTwoPi;
    }
  }
  // An arc of almost no length is widened, not refused as a line is. At a full turn the start
  // gives way, so that the end does not grow past it.
  if (std::fabs(arc.end - arc.start) < kShortest) {
    if (arc.end >= kTwoPi)
      arc.start = arc.end - kHundredthDegree;
    else
      arc.end = arc.start + kHundredthDegree;
  }
  jv::NormalizeArcAngles(arc.start, arc.end);
  return arc;
}

LineEnds LineOf(const jv::tgDrawBase& e) { return {e.R(0), e.R(1), e.R(2), e.R(3)}; }

void SetLine(jv::tgDrawBase& e, const LineEnds& l) {
  e.SetR(0, l.x1);
  e.SetR(1, l.y1);
  e.SetR(2, l.x2);
  e.SetR(3, l.y2);
}

// The erasing draw uses the stored record, so it must come before the new one is stored;
// afterwards the old shape could no longer be found.
void RewriteElement(TDrawForm& form, int index, const jv::tgDrawBase& image) {
  form.DrawElement(index, kColorErase);
  form.drawing.Elements[index] = image;
  form.DrawElement(index, image.Color);
}

// False when the line would become too short; it is then neither changed nor redrawn.
bool MoveLineEnd(TDrawForm& form, jv::tgDrawBase image, DPoint n, DPoint ref, int index) {
  const std::optional<LineEnds> moved = MovedLine(LineOf(image), n, ref);
  if (!moved) return false;
  SetLine(image, *moved);
  RewriteElement(form, index, image);
  return true;
}

void MoveArcEnd(TDrawForm& form, jv::tgDrawBase image, DPoint n, DPoint extendRef, DPoint trimRef, int index) {
  // The type is read here before the next statement makes the image an arc; a circle has no angles
  // of its own to start from.
  const ArcAngles a = MovedArc(image.R(0), image.R(1), image.R(2), {image.R(3), image.R(4)},
                               image.Type == jv::kCircle, n, extendRef, trimRef);
  image.Type = jv::kArc;
  image.SetR(3, a.start);
  image.SetR(4, a.end);
  RewriteElement(form, index, image);
}

// One set of slots for the whole program, kept between events; a command has to fill a slot before
// reading it.
EditWorkSlots& EditSlots() {
  static EditWorkSlots work;
  return work;
}

bool IsRound(const jv::tgDrawBase& e) { return e.Type == jv::kCircle || e.Type == jv::kArc; }
bool IsLineOrRound(const jv::tgDrawBase& e) { return e.Type == jv::kLine || IsRound(e); }

// Stores the index, a copy of the record and the point of the pick. On false the slot is
// unchanged.
bool TakeLineOrRoundPick(TDrawForm& form, int event, EditPick& slot) {
  const jv::tgDrawBase* e = event == kEventPickedElement ? PickedRecord(form) : nullptr;
  if (!e || !IsLineOrRound(*e)) return false;
  slot = {form.input.PickedElement, *e, {form.input.CurrentPoint.x, form.input.CurrentPoint.y}};
  return true;
}

void BeginEdit(TDrawForm& form, int prompt, int pickMask) {
  form.ShowPrompt(prompt);
  form.SetInputState(pickMask, 0, 0, 0);
  SetCommandStep(1);
}

// Crossings of the elements taken at full length: arcs are passed as whole circles, so callers
// that need points on the arc must filter them. Returns the number found; for two lines only `p1`
// is set.
int FullCrossings(const jv::tgDrawBase& a, const jv::tgDrawBase& b, DPoint& p1, DPoint& p2) {
  const bool lineA = a.Type == jv::kLine, lineB = b.Type == jv::kLine;
  if (lineA && lineB)
    return jv::IntersectLines(a.R(0), a.R(1), a.R(2), a.R(3), b.R(0), b.R(1), b.R(2), b.R(3), p1.x, p1.y);
  if (lineA || lineB) {
    const jv::tgDrawBase& l = lineA ? a : b;
    const jv::tgDrawBase& c = lineA ? b : a;
    return jv::IntersectLineCircle(l.R(0), l.R(1), l.R(2), l.R(3), c.R(0), c.R(1), c.R(2), p1.x, p1.y, p2.x,
                                       p2.y);
  }
  return jv::IntersectCircles(a.R(0), a.R(1), a.R(2), b.R(0), b.R(1), b.R(2), p1.x, p1.y, p2.x, p2.y);
}

// With fewer than two crossings `p2` may never have been set and is not looked at.
DPoint NearerOf(int count, DPoint p1, DPoint p2, DPoint ref) {
  if (count < 2) return p1;
  DPoint out;
  jv::NearerPoint(p1.x, p1.y, p2.x, p2.y, ref.x, ref.y, out.x, out.y);
  return out;
}

double Apart(DPoint a, DPoint b) { return std::hypot(b.x - a.x, b.y - a.y); }

double DirectionFrom(double cx, double cy, DPoint p) { return DirectionFromCentre(cx, cy, p.x, p.y); }

// To be called while the store still holds the old element. The group is committed only if
// something was recorded.
void RecordChange(TDrawForm& form, int index) {
  if (jv::RecordUndo(form.drawing, 2, index)) jv::CommitUndoGroup(form.drawing);
}

// Takes the result of an Add function directly; a negative index means that no element was made,
// and nothing is recorded.
void RecordMade(TDrawForm& form, int index) {
  if (index >= 0 && jv::RecordUndo(form.drawing, 0, index)) jv::CommitUndoGroup(form.drawing);
}

// The element is recorded and erased from the screen before it is marked. It stays in the list, so
// the indices of the others remain valid.
void DeleteElement(TDrawForm& form, int index) {
  if (jv::RecordUndo(form.drawing, 1, index)) jv::CommitUndoGroup(form.drawing);
  form.DrawElement(index, kColorErase);
  form.drawing.Elements[index].Deleted = 1;
  form.drawing.Elements[index].OnScreen = 0;
}

}  // namespace jv
