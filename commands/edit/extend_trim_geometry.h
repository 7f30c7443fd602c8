#pragma once
// Moving one end of a line or an arc: which end the user meant (judged on
// the part of the element the window shows) and the new geometry when an
// end goes to a given point, trimming or extending the element.
//
// The pure routines take plain reals so that the edit commands and their
// tests can use them without a window; the two form routines write an
// element image back and redraw it, recording nothing for undo.
#include <optional>

#include "core/display/view_transform.h"
#include "core/model/draw_base.h"

class TDrawForm;

namespace jv {

// World rectangle of the window's client area; top lies above bottom.
struct WorldRect {
  double left = 0, top = 0, right = 0, bottom = 0;
};
WorldRect VisibleRectangle(const ViewState& view);

// Outcode of a point against the rectangle: 1 left, 2 right, 4 below, 8 above.
int RectOutCode(const WorldRect& r, double x, double y);

// True when (x2, y2) is the end nearer to the pick on the visible part of
// the line (ties go to the second end); false for a line wholly outside.
bool SecondLineEndNearer(const WorldRect& visible, double x1, double y1, double x2, double y2, double px,
                         double py);
// True when the end at the end angle is the one nearer to the pick, judged
// on the visible piece of the arc under the pick.
bool ArcEndAngleNearer(const WorldRect& visible, double cx, double cy, double r, double start, double end,
                       double px, double py);

struct LineEnds {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
// The line with one end at n: trimmed to the piece nearer to `ref` when n
// lies inside it, otherwise the end nearer to n moves. Nothing when the
// result would be shorter than 0.00005.
std::optional<LineEnds> MovedLine(const LineEnds& line, DPoint n, DPoint ref);

struct ArcAngles {
  double start = 0, end = 0;
};
// The arc (a circle is taken as 0..2pi) with one end at the direction of n:
// trimmed to the piece nearer to `trimRef` when n's direction lies within
// it, otherwise the end nearer to `extendRef` moves. A result shorter than
// 0.00005 rad is widened to 0.01 degree; the angles come back normalised.
ArcAngles MovedArc(double cx, double cy, double r, ArcAngles arc, bool circle, DPoint n, DPoint extendRef,
                   DPoint trimRef);

// Geometry of an image as line ends or arc angles.
LineEnds LineOf(const jv::tgDrawBase& e);
void SetLine(jv::tgDrawBase& e, const LineEnds& l);

// Window routines on a copy of the element taken at its pick: the new
// geometry is written into the image and the whole image over the element
// at `index`, erased and drawn again. MoveLineEnd returns false (and
// changes nothing) when the line would become too short.
bool MoveLineEnd(TDrawForm& form, jv::tgDrawBase image, DPoint n, DPoint ref, int index);
void MoveArcEnd(TDrawForm& form, jv::tgDrawBase image, DPoint n, DPoint extendRef, DPoint trimRef,
                int index);

// Erases the element, writes `image` over it and draws it in its colour.
void RewriteElement(TDrawForm& form, int index, const jv::tgDrawBase& image);

// ---- edit work work and what the edit commands share -------------------
// An element as it was picked: its index, a full copy of its record and the
// current point of the pick.
struct EditPick {
  int index = -1;
  jv::tgDrawBase image;
  DPoint point;
};
// The two picks an edit operation keeps between its steps.
struct EditWorkSlots {
  EditPick a, b;
};
EditWorkSlots& EditSlots();

bool IsLineOrRound(const jv::tgDrawBase& e);
bool IsRound(const jv::tgDrawBase& e);  // circle or arc
// Takes event 4's picked line, circle or arc into `slot`; false otherwise.
bool TakeLineOrRoundPick(TDrawForm& form, int event, EditPick& slot);
// First prompt, pick mask and no input flags; step 1.
void BeginEdit(TDrawForm& form, int prompt, int pickMask);
// Crossings of the infinite lines and full circles of two lines, circles or
// arcs: 0 (parallel lines included), 1 or 2.
int FullCrossings(const jv::tgDrawBase& a, const jv::tgDrawBase& b, DPoint& p1, DPoint& p2);
// Of `count` crossings the only one or the one nearer to `ref`.
DPoint NearerOf(int count, DPoint p1, DPoint p2, DPoint ref);
double Apart(DPoint a, DPoint b);
// Direction of p seen from the centre, 0 to 2pi.
double DirectionFrom(double cx, double cy, DPoint p);
// Undo records closed as their own group: an element before its change
// (kind 2) and a new element (kind 0; nothing for a refused one, -1).
void RecordChange(TDrawForm& form, int index);
void RecordMade(TDrawForm& form, int index);
// Records the element as deleted (its own undo group), flags and erases it.
void DeleteElement(TDrawForm& form, int index);

}  // namespace jv
