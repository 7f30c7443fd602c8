// Open and closed curves through entered points, moving one point of a
// curve, and replacing a curve by the lines that follow it.
#include <cmath>
#include <string>
#include <vector>

#include "platform/ui/error_boxes.h"
#include "platform/text/language_texts.h"
#include "commands/create/command_support.h"
#include "commands/create/create_geometry.h"
#include "commands/create/curve_commands.h"
#include "core/display/bezier.h"
#include "core/geometry/geometry_helpers.h"
#include "core/interaction/rubber_band.h"
#include "core/window/command_host.h"

namespace {

using namespace jv;
using jv::tgDrawBase;

constexpr int kCurveMask = 1 << jv::kCurve;
// The buffer's last entry is the point following the cursor.
constexpr int kMaxEntered = CurvePointBuffer::kCapacity - 1;
// The band starts once this many points are entered.
constexpr int kBandPoints = 3;
// Moves the band's cursor copy off the point just entered.
constexpr double kBandOffset = 0.1;
constexpr int kMinPerSpan = 3, kMaxPerSpan = 20;

// The curve's own points from its block of the curve point store; empty
// when the element holds no valid block.
std::vector<DPoint> CurvePointsOf(const jv::Drawing& d, const tgDrawBase& curve) {
  const int block = curve.Int(jv::kCurveBlockOffset);
  const int count = curve.Int(jv::kCurveCountOffset);
  std::vector<DPoint> points;
  if (block < 0 || block >= static_cast<int>(d.CurvePoints.size()) || count < 0) return points;
  for (int i = 0; i < std::min(count, jv::kCurveBlockPoints); ++i)
    points.push_back({d.CurvePoints[block].P[i].x, d.CurvePoints[block].P[i].y});
  return points;
}

bool Closed(const tgDrawBase& curve) { return curve.Byte(jv::kCurveClosedOffset) != 0; }

// ---- drawing a curve ----

CurvePointBuffer& Buffer(TDrawForm& form) { return form.rubberBand.Curve; }

void ShowNextPointPrompt(TDrawForm& form) {
  const LanguageTexts& texts = ProgramTexts();
  form.ShowMessageText(texts.TextById(0x2131) + std::to_string(Buffer(form).Count + 1) + texts.TextById(0x2132));
}

bool IsEntered(const CurvePointBuffer& b, DPoint p) {
  for (int i = 0; i < b.Count; ++i)
    if (b.Points[i].x == p.x && b.Points[i].y == p.y) return true;
  return false;
}

// A picked element's point: the band follows it as if the cursor stood there.
std::optional<DPoint> PickedCurvePoint(TDrawForm& form) {
  const std::optional<DPoint> p = PointInput(form, kEventPickedElement);
  if (!p) return std::nullopt;
  if (IsEntered(Buffer(form), *p)) {
    Beep();
    return std::nullopt;
  }
  if (form.input.PreviewKind == kPreviewCurve) {
    form.PreviewCurve(p->x, p->y, kPreviewRemove);
    form.input.CurrentPoint = {p->x, p->y};
    form.PreviewCurve(p->x, p->y, kPreviewDraw);
  }
  return p;
}

void AddCurvePoint(TDrawForm& form, int event) {
  std::optional<DPoint> p;
  if (event == kEventPickedElement)
    p = PickedCurvePoint(form);
  else
    p = CurrentPoint(form);
  if (!p) return;
  CurvePointBuffer& b = Buffer(form);
  if (b.Count >= kMaxEntered || IsEntered(b, *p)) return Beep();
  // The band on the screen ends at the cursor it was last drawn to, whose
  // place the new point takes: it goes before that place changes (a typed
  // point moves no cursor) and is drawn anew from the new point.
  const bool running = form.input.PreviewKind == kPreviewCurve;
  if (running) form.PreviewCurve(p->x, p->y, kPreviewRemove);
  b.Points[b.Count] = *p;
  ++b.Count;
  b.Points[b.Count] = *p;
  if (b.Count >= kBandPoints)
    form.PreviewCurve(p->x + kBandOffset, p->y + kBandOffset, kPreviewStart | kPreviewDraw);
  ShowNextPointPrompt(form);
}

void DropCurvePoint(TDrawForm& form) {
  CurvePointBuffer& b = Buffer(form);
  if (b.Count == 0) return Beep();
  const DPoint c = CurrentPoint(form);
  if (b.Count >= kBandPoints) {
    form.PreviewCurve(c.x, c.y, kPreviewRemove);
    --b.Count;
    form.PreviewCurve(c.x, c.y, kPreviewDraw);
  } else if (b.Count == 2) {
    form.EndPreview();
    b.Count = 1;
  } else {
    b.Count = 0;
  }
  ShowNextPointPrompt(form);
}

void MakeCurve(TDrawForm& form) {
  const CurvePointBuffer& b = Buffer(form);
  std::vector<jv::tgPoint> points;
  for (int i = 0; i < b.Count; ++i) points.push_back({b.Points[i].x, b.Points[i].y});
  KeepNewElement(form, AddCurve(form, points, b.Closed));
}

// ---- curve edit and explode: kept between the steps of one operation ----

int g_curve = -1;
int g_perSpan = 10;  // lasts for the whole run

}  // namespace

void TDrawForm::CurveCommand(int event) {
  CurvePointBuffer& b = Buffer(*this);
  b.Closed = MainWindowHost && MainWindowHost->RunningCommand() == 2140;
  if (CommandStep() == 0) {
    b.Count = 0;
    ShowNextPointPrompt(*this);
    SetInputState(kPointPickMask, kPointInputFlags, 0, 0);
    return SetCommandStep(1);
  }
  switch (event) {
    case kEventTyped:
    case kEventSnappedPoint:
    case kEventFreePoint:
    case kEventPickedElement: return AddCurvePoint(*this, event);
    case kEventEnd:
      if (b.Count < kBandPoints) return ShowErrorText(0x2133);
      EndPreview();
      MakeCurve(*this);
      return Restart(*this);
    case kEventBackspace: return DropCurvePoint(*this);
    default: return Beep();
  }
}

void TDrawForm::CurveEditCommand(int event) {
  CurvePointBuffer& b = Buffer(*this);
  switch (CommandStep()) {
    case 0:
      b.Count = 0;
      return EnterStep(*this, 1, 0x2151, kCurveMask, 0);
    case 1: {
      const tgDrawBase* curve = PickedOf(*this, event, {jv::kCurve});
      if (!curve) return Beep();
      const std::vector<DPoint> points = CurvePointsOf(drawing, *curve);
      if (points.empty()) return Beep();
      const int i = input.PickedElement;
      g_curve = i;
      DrawElement(i, kColorErase);
      input.HiddenElement = i;
      input.PickedElement = -1;
      b.Points.fill({});
      std::copy(points.begin(), points.end(), b.Points.begin());
      b.Count = static_cast<int>(points.size());
      b.Closed = Closed(*curve);
      const DPoint pick = CurrentPoint(*this);
      int nearest = 0;
      for (int k = 1; k < b.Count; ++k) {
        if (jv::PointDistance(pick.x, pick.y, points[k].x, points[k].y) <
            jv::PointDistance(pick.x, pick.y, points[nearest].x, points[nearest].y))
          nearest = k;
      }
      rubberBand.CurvePointIndex = nearest;
      PreviewCurveEdit(points[nearest].x, points[nearest].y, kPreviewStart | kPreviewDraw);
      return EnterStep(*this, 2, 0x2152, kPointPickMask, kPointInputFlags);
    }
    default: {
      if (event != kEventTyped && event != kEventSnappedPoint && event != kEventFreePoint) return Beep();
      EndPreview();
      if (KeptElement(*this, g_curve, {jv::kCurve})) {
        tgDrawBase& e = drawing.Elements[g_curve];
        const int block = e.Int(jv::kCurveBlockOffset);
        jv::tgPoint& moved = drawing.CurvePoints[block].P[rubberBand.CurvePointIndex];
        const jv::tgPoint was = moved;
        moved = {input.CurrentPoint.x, input.CurrentPoint.y};
        // Moved in place, past the undo history by which the dispatcher
        // judges an input: a curve whose spans would pass the doubles keeps
        // its point here, and it is said with the rest.
        if (!FiguresFinite(e)) {
          moved = was;
          ++drawing.NotFiniteUnsaid;
        } else {
          // Not in the undo history, but a change all the same: closing must ask.
          drawing.Modified = true;
        }
        DrawInOwnColour(*this, g_curve);
      }
      input.HiddenElement = -1;
      return Restart(*this);
    }
  }
}

namespace jv {

int CurveToLines(TDrawForm& form, tgDrawBase curve, int perSpan) {
  const std::vector<DPoint> points = CurvePointsOf(form.drawing, curve);
  const std::vector<DPoint> steps =
      points.size() < 2 ? std::vector<DPoint>() : CurveStepPoints(points, Closed(curve), perSpan);
  const std::vector<DPoint> chain = StoredChainPoints(steps);
  if (chain.size() < 2) return kTextChainTooShort;
  bool recorded = false;
  for (std::size_t k = 1; k < chain.size(); ++k)
    recorded = RecordNew(form, AddLineLike(form, curve, chain[k - 1], chain[k]), true) || recorded;
  if (recorded) CloseUndoGroup(form);
  return chain.size() < steps.size() ? kTextChainPiecesJoined : 0;
}

}  // namespace jv

void TDrawForm::CurveExplodeCommand(int event) {
  switch (CommandStep()) {
    case 0: return EnterStep(*this, 1, 0x2161, kCurveMask, 0);
    case 1: {
      if (!PickedOf(*this, event, {jv::kCurve})) return Beep();
      g_curve = input.PickedElement;
      EnterStep(*this, 2, 0x2162, 0, kInputValue);
      return OfferRepeatValue(g_perSpan);
    }
    default: {
      if (event != kEventTyped) return Beep();
      // Cut toward zero first: 20.9 is taken as 20.
      const double whole = std::trunc(std::fabs(input.TypedValue));
      if (!(whole >= kMinPerSpan && whole <= kMaxPerSpan)) return ShowErrorText(0x2163);
      g_perSpan = static_cast<int>(whole);
      int said = 0;
      if (const tgDrawBase* curve = KeptElement(*this, g_curve, {jv::kCurve})) {
        said = CurveToLines(*this, *curve, g_perSpan);
        if (said != kTextChainTooShort) {
          if (jv::RecordUndo(drawing, 1, g_curve)) CloseUndoGroup(*this);
          drawing.Elements[g_curve].Deleted = 1;
        }
      }
      Restart(*this);
      if (said != 0) ShowErrorText(said);
      return;
    }
  }
}
