// Segment adjust (one element to one boundary), continuous segment adjust
// (many elements to one boundary) and break (one element split in two).
#include <cmath>
#include <optional>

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

constexpr double kAdjustNear = 0.00005;
constexpr int kAdjustCurrentLineOrRound = 0x800E;
constexpr int kLineOrRound = 0x000E;
constexpr int kBoundaryMask = 0x101F;  // free point, point, line, circle, arc, symbol
constexpr int kCutMask = 0x100F;       // free point, point, line, circle, arc

// Failures, added to the command's base text id (0x7000, 0x7010, 0x7020).
constexpr int kParallel = 3;
constexpr int kNoResult = 4;
constexpr int kShortPiece = 5;  // break only

// A boundary standing for a point (free point, point element, symbol).
bool IsPointBoundary(const tgDrawBase& b) { return b.Type == jv::kPoint || b.Type == jv::kSymbol; }

tgDrawBase LineImage(DPoint a, DPoint b) {
  tgDrawBase e;
  e.Type = jv::kLine;
  SetLine(e, {a.x, a.y, b.x, b.y});
  return e;
}

tgDrawBase PointImage(DPoint p) {
  tgDrawBase e;
  e.Type = jv::kPoint;
  e.SetR(0, p.x);
  e.SetR(1, p.y);
  return e;
}

// Adjusts element A of the work to boundary B; 0 or the failure.
int AdjustLine(TDrawForm& form, const EditPick& a, const EditPick& b) {
  const LineEnds l = LineOf(a.image);
  DPoint x, p2;
  if (IsPointBoundary(b.image)) {
    const DPoint p{b.image.R(0), b.image.R(1)};
    double ux, uy;
    jv::UnitVector(l.x1, l.y1, l.x2, l.y2, ux, uy);
    if (!jv::IntersectLines(l.x1, l.y1, l.x2, l.y2, p.x, p.y, p.x + 100 * uy, p.y - 100 * ux, x.x, x.y))
      return kNoResult;
  } else {
    const int n = FullCrossings(a.image, b.image, x, p2);
    if (n == 0) return b.image.Type == jv::kLine ? kParallel : kNoResult;
    x = NearerOf(n, x, p2, b.point);
  }
  LineEnds moved = l;
  if (SecondLineEndNearer(VisibleRectangle(form.view), l.x1, l.y1, l.x2, l.y2, a.point.x, a.point.y))
    moved.x2 = x.x, moved.y2 = x.y;
  else
    moved.x1 = x.x, moved.y1 = x.y;
  if (std::hypot(moved.x2 - moved.x1, moved.y2 - moved.y1) < kAdjustNear) return kNoResult;
  RecordChange(form, a.index);
  tgDrawBase image = a.image;
  SetLine(image, moved);
  RewriteElement(form, a.index, image);
  return 0;
}

int AdjustRound(TDrawForm& form, const EditPick& a, const EditPick& b) {
  const double cx = a.image.R(0), cy = a.image.R(1), r = a.image.R(2);
  double start = a.image.R(3), end = a.image.R(4);
  // A circle opens at angle 0, on the side away from the pick, so that the
  // end choice has two ends to compare.
  if (a.image.Type == jv::kCircle) {
    start = a.point.y < cy ? 0 : kAdjustNear;
    end = a.point.y < cy ? kTwoPi - kAdjustNear : kTwoPi;
  }
  DPoint p1, p2;
  int n = 0;
  if (IsPointBoundary(b.image)) {
    DPoint p{b.image.R(0), b.image.R(1)};
    if (Apart(p, {cx, cy}) < kAdjustNear) p.x += 100;
    n = jv::IntersectLineCircle(p.x, p.y, cx, cy, cx, cy, r, p1.x, p1.y, p2.x, p2.y);
  } else {
    n = FullCrossings(a.image, b.image, p1, p2);
  }
  if (n == 0) return kNoResult;
  const double theta = DirectionFrom(cx, cy, NearerOf(n, p1, p2, b.point));
  if (ArcEndAngleNearer(VisibleRectangle(form.view), cx, cy, r, start, end, a.point.x, a.point.y))
    end = theta;
  else
    start = theta;
  const double span = std::fabs(end - start);
  if (span < kAdjustNear || std::fabs(span - kTwoPi) < kAdjustNear) return kNoResult;
  RecordChange(form, a.index);
  jv::NormalizeArcAngles(start, end);
  tgDrawBase image = a.image;
  image.Type = jv::kArc;
  image.SetR(3, start);
  image.SetR(4, end);
  RewriteElement(form, a.index, image);
  return 0;
}

// Adjusts A to B and shows the failure text of the command based at `base`.
bool Adjust(TDrawForm& form, const EditPick& a, const EditPick& b, int base) {
  const int failure = a.image.Type == jv::kLine ? AdjustLine(form, a, b) : AdjustRound(form, a, b);
  if (failure) ShowErrorText(base + failure);
  return failure == 0;
}

// The boundary of event 3 (a free point) or 4 (a picked element of `types`,
// a bit per element type); false for anything else.
bool TakeBoundary(TDrawForm& form, int event, int types, EditPick& b) {
  const DPoint current{form.input.CurrentPoint.x, form.input.CurrentPoint.y};
  if (event == kEventFreePoint) {
    b = {-1, PointImage(current), current};
    return true;
  }
  const tgDrawBase* e = event == kEventPickedElement ? PickedRecord(form) : nullptr;
  if (!e || e->Type > 7 || !(types & (1 << e->Type))) return false;
  b = {form.input.PickedElement, *e, current};
  return true;
}

// The cutting figure for a point: the perpendicular through it for a line,
// the ray from the centre through it for a circle or arc.
tgDrawBase CuttingLineThrough(const tgDrawBase& a, DPoint p) {
  if (a.Type == jv::kLine) {
    double ux, uy;
    jv::UnitVector(a.R(0), a.R(1), a.R(2), a.R(3), ux, uy);
    return LineImage(p, {p.x + 10 * uy, p.y - 10 * ux});
  }
  const DPoint centre{a.R(0), a.R(1)};
  if (Apart(p, centre) < kAdjustNear) p.x += 10;
  return LineImage(centre, p);
}

int BreakLine(TDrawForm& form, const EditPick& a, DPoint x) {
  const LineEnds l = LineOf(a.image);
  if (!jv::ProjectsInsideSegment(l.x1, l.y1, l.x2, l.y2, x.x, x.y) || Apart(x, {l.x1, l.y1}) <= kAdjustNear ||
      Apart(x, {l.x2, l.y2}) <= kAdjustNear)
    return kNoResult;
  // Asked before the cut: the store refuses a new piece this short, and the
  // rest of the line would go unsaid. The first piece keeps the same rule.
  if (jv::IsRefusedLine(l.x1, l.y1, x.x, x.y) || jv::IsRefusedLine(x.x, x.y, l.x2, l.y2)) return kShortPiece;
  tgDrawBase image = a.image;
  SetLine(image, {l.x1, l.y1, x.x, x.y});
  RecordChange(form, a.index);
  RewriteElement(form, a.index, image);
  const int made = jv::AddLineElement(form.drawing, image.Color, image.LineType, image.LineWidth, x.x, x.y,
                                          l.x2, l.y2, form.Painter());
  RecordMade(form, made);
  return 0;
}

int BreakRound(TDrawForm& form, const EditPick& a, DPoint x) {
  const double cx = a.image.R(0), cy = a.image.R(1), r = a.image.R(2);
  const bool circle = a.image.Type == jv::kCircle;
  const double start = circle ? 0 : a.image.R(3), end = circle ? kTwoPi : a.image.R(4);
  const DPoint s{cx + r * std::cos(start), cy + r * std::sin(start)};
  const DPoint e{cx + r * std::cos(end), cy + r * std::sin(end)};
  if (!jv::AngleInArc(cx, cy, start, end, x.x, x.y) || Apart(x, s) <= kAdjustNear || Apart(x, e) <= kAdjustNear)
    return kNoResult;
  double theta = DirectionFrom(cx, cy, x);
  if (theta > end) theta -= kTwoPi;
  tgDrawBase image = a.image;
  image.Type = jv::kArc;
  image.SetR(3, start);
  image.SetR(4, theta);
  RecordChange(form, a.index);
  RewriteElement(form, a.index, image);
  const int made = jv::AddArcElement(form.drawing, image.Color, image.LineType, image.LineWidth, cx, cy, r,
                                         theta, end, form.Painter());
  RecordMade(form, made);
  return 0;
}

// Cuts A at the crossing with the cutting figure; 0 or the failure.
int Break(TDrawForm& form, const EditPick& a, const EditPick& cut) {
  tgDrawBase figure = cut.image;
  DPoint pickB = cut.point;
  if (cut.image.Type == jv::kPoint) {
    pickB = {cut.image.R(0), cut.image.R(1)};
    figure = CuttingLineThrough(a.image, pickB);
  }
  DPoint p1, p2;
  const int n = FullCrossings(a.image, figure, p1, p2);
  if (n == 0)
    return a.image.Type == jv::kLine && figure.Type == jv::kLine ? kParallel : kNoResult;
  const DPoint x = NearerOf(n, p1, p2, pickB);
  const int failure = a.image.Type == jv::kLine ? BreakLine(form, a, x) : BreakRound(form, a, x);
  if (!failure) form.DrawSquareMark(x.x, x.y);
  return failure;
}

}  // namespace

void TDrawForm::SegmentAdjustCommand(int event) {
  EditWorkSlots& work = EditSlots();
  switch (CommandStep()) {
    case 0:
      return BeginEdit(*this, 0x7001, kAdjustCurrentLineOrRound);
    case 1:
      if (!TakeLineOrRoundPick(*this, event, work.a)) return Beep();
      ShowPrompt(0x7002);
      SetInputState(kBoundaryMask, 0, 0, 0);
      // The element cannot be its own boundary.
      input.ExcludedElement = work.a.index;
      SetCommandStep(2);
      return;
    default:
      if (!TakeBoundary(*this, event, 0x1F, work.b)) return Beep();
      if (Adjust(*this, work.a, work.b, 0x7000)) Restart(*this);
  }
}

void TDrawForm::ContinuousSegmentAdjustCommand(int event) {
  EditWorkSlots& work = EditSlots();
  switch (CommandStep()) {
    case 0:
      return BeginEdit(*this, 0x7011, kLineOrRound);
    case 1:
      if (!TakeLineOrRoundPick(*this, event, work.b)) return Beep();
      ShowPrompt(0x7012);
      SetInputState(kAdjustCurrentLineOrRound, 0, 0, 0);
      SetCommandStep(2);
      return;
    case 2:
      if (!TakeLineOrRoundPick(*this, event, work.a)) return Beep();
      Adjust(*this, work.a, work.b, 0x7010);
      return;
    default:
      Restart(*this);
  }
}

void TDrawForm::BreakCommand(int event) {
  EditWorkSlots& work = EditSlots();
  switch (CommandStep()) {
    case 0:
      return BeginEdit(*this, 0x7021, kAdjustCurrentLineOrRound);
    case 1:
      if (!TakeLineOrRoundPick(*this, event, work.a)) return Beep();
      ShowPrompt(0x7022);
      SetInputState(kCutMask, 0, 0, 0);
      SetCommandStep(2);
      return;
    default: {
      if (!TakeBoundary(*this, event, 0x0F, work.b)) return Beep();
      const int failure = Break(*this, work.a, work.b);
      if (failure) return ShowErrorText(0x7020 + failure);
      Restart(*this);
    }
  }
}
