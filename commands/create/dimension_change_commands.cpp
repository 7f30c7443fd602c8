// The commands that change dimensions already drawn: moving and aligning
// their texts, centring them all, hiding an extension line, and the edit
// dialog.
#include <cmath>
#include <string>

#include "platform/ui/error_boxes.h"
#include "commands/create/command_support.h"
#include "commands/create/dim_edit_dlg.h"
#include "commands/create/dimension_support.h"
#include "commands/create/dimension_text.h"
#include "core/display/draw_context.h"
#include "core/geometry/geometry_helpers.h"
#include "core/interaction/rubber_band.h"
#include "core/model/element_store.h"
#include "core/model/undo_history.h"
#include "core/window/command_host.h"

namespace {

using namespace jv;
using jv::tgDrawBase;

constexpr int kPickOwnDimensions = kPickCurrentLayerOnly | kPickDimensions;
// Alignment about a centre accepts centres this far apart.
constexpr double kSameCentre = 0.01;

// Kept between the steps of one operation.
int g_moving = -1;
struct AlignReference {
  bool linear = false;
  double x1 = 0, y1 = 0, direction = 0;  // a linear reference's first end and direction
  double cx = 0, cy = 0, r = 0;          // an angle reference's centre and radius
};
AlignReference g_reference;

bool IsDimension(const tgDrawBase& e) { return e.Type >= jv::kLinearDim && e.Type <= jv::kFileDim; }

void DrawOwn(TDrawForm& form, int i) { form.DrawElement(i, form.drawing.Elements[i].Color); }

// The picked dimension of event 4, or nullptr.
const tgDrawBase* PickedDimension(const TDrawForm& form, int event) {
  const tgDrawBase* e = event == kEventPickedElement ? PickedRecord(form) : nullptr;
  return e && !e->Deleted && IsDimension(*e) ? e : nullptr;
}

void CentreText(TDrawForm& form, tgDrawBase& e) {
  if (e.Type == jv::kLinearDim)
    form.CenterLinearDimensionText(e, TextBytes(jv::GetElementString(form.drawing, e.Text1)));
  else if (e.Type == jv::kAngleDim)
    form.CenterAngleDimensionText(e);
}

// Changes one dimension as its own undo operation, erased before and drawn after.
template <class Change> void ChangeDimension(TDrawForm& form, int i, Change change) {
  form.DrawElement(i, kColorErase);
  if (jv::RecordUndo(form.drawing, 2, i)) jv::CommitUndoGroup(form.drawing);
  change(form.drawing.Elements[i]);
  DrawOwn(form, i);
}

// The foot of (x, y) on the line through the reference's first end along its direction.
DPoint FootOnReference(const AlignReference& ref, double x, double y) {
  const double ux = std::cos(ref.direction), uy = std::sin(ref.direction);
  const double s = (x - ref.x1) * ux + (y - ref.y1) * uy;
  return {ref.x1 + s * ux, ref.y1 + s * uy};
}

// The point of the reference arc in the direction of (x, y) from its
// centre; a point on the centre itself takes the direction along +x.
DPoint OnReferenceArc(const AlignReference& ref, double x, double y) {
  const double dx = x - ref.cx, dy = y - ref.cy;
  const double len = std::hypot(dx, dy);
  if (len == 0) return {ref.cx + ref.r, ref.cy};
  return {ref.cx + ref.r * dx / len, ref.cy + ref.r * dy / len};
}

void CentreAllTexts(TDrawForm& form) {
  jv::Drawing& d = form.drawing;
  bool recorded = false;
  {
    HourglassCursor busy;
    for (int i = 0; i < static_cast<int>(d.Elements.size()); ++i) {
      const tgDrawBase& e = d.Elements[i];
      if (e.Deleted || e.Page != d.CurrentPage || e.Layer != d.CurrentLayer) continue;
      const bool inside = (e.Type == jv::kLinearDim && form.LinearDimensionTextInside(e)) ||
                          (e.Type == jv::kAngleDim && form.AngleDimensionTextInside(e));
      if (!inside) continue;
      recorded = jv::RecordUndo(d, 12, i) || recorded;
      form.DrawElement(i, kColorErase);
      CentreText(form, d.Elements[i]);
      DrawOwn(form, i);
    }
  }
  if (recorded) jv::CommitUndoGroup(d);
}

// Hides the extension line whose end on the dimension line or arc lies
// nearer the click, or shows it again; the second one at equal distance.
void ToggleNearerExtensionLine(tgDrawBase& e, double x, double y) {
  double d1, d2;
  int firstFlag;
  if (e.Type == jv::kLinearDim) {
    const Feet f = ExtensionFeet(e);
    d1 = jv::PointDistance(x, y, f.x1, f.y1);
    d2 = jv::PointDistance(x, y, f.x2, f.y2);
    firstFlag = 59;
  } else {
    const double cx = e.R(2), cy = e.R(3);
    const double r = jv::PointDistance(cx, cy, e.R(0), e.R(1));
    d1 = jv::PointDistance(x, y, cx + r * std::cos(e.R(4)), cy + r * std::sin(e.R(4)));
    d2 = jv::PointDistance(x, y, cx + r * std::cos(e.R(5)), cy + r * std::sin(e.R(5)));
    firstFlag = 66;
  }
  const int flag = d1 >= d2 ? firstFlag + 1 : firstFlag;
  e.SetByte(flag, e.Byte(flag) == 0 ? 1 : 0);
}

}  // namespace

void TDrawForm::DimensionMoveCommand(int event) {
  switch (CommandStep()) {
    case 0: return EnterStep(*this, 1, 0x5151, kPickOwnDimensions, 0);
    case 1: {
      if (!PickedDimension(*this, event)) return Beep();
      const int i = input.PickedElement;
      input.HiddenElement = i;
      g_moving = i;
      input.PickedElement = -1;
      ShowPrompt(0x5152);
      DrawElement(i, kColorErase);
      PreviewDimensionMove(input.CurrentPoint.x, input.CurrentPoint.y, kPreviewStart | kPreviewDraw, i);
      SetInputState(kPickFreePoint, 0, 0, 0);
      return SetCommandStep(2);
    }
    case 2: {
      if (event != kEventFreePoint) return Beep();
      EndPreview();
      const int i = g_moving;
      if (KeptElement(*this, i, {jv::kLinearDim, jv::kDiameterDim, jv::kLeaderDim, jv::kRadiusDim,
                                 jv::kChamferDim, jv::kAngleDim, jv::kCoordinateDim, jv::kFileDim})) {
        if (jv::RecordUndo(drawing, 2, i)) jv::CommitUndoGroup(drawing);
        tgDrawBase& e = drawing.Elements[i];
        e.SetR(0, input.CurrentPoint.x);
        e.SetR(1, input.CurrentPoint.y);
        if (MainWindowHost && MainWindowHost->DimCenterDown()) CentreText(*this, e);
        DrawOwn(*this, i);
      }
      // Drawn already: the start event need not draw it again.
      input.HiddenElement = -1;
      return Restart(*this);
    }
    default: return Restart(*this);
  }
}

void TDrawForm::DimensionAlignCommand(int event) {
  switch (CommandStep()) {
    case 0: return EnterStep(*this, 1, 0x5161, kPickOwnDimensions, 0);
    case 1: {
      const tgDrawBase* e = PickedDimension(*this, event);
      if (!e) return Beep();
      if (e->Type == jv::kLinearDim) {
        const Feet f = ExtensionFeet(*e);
        g_reference = {true, f.x1, f.y1, std::atan2(f.y2 - f.y1, f.x2 - f.x1)};
      } else if (e->Type == jv::kAngleDim) {
        g_reference = {false, 0, 0, 0, e->R(2), e->R(3), jv::PointDistance(e->R(2), e->R(3), e->R(0), e->R(1))};
      } else {
        return ShowErrorText(0x5162);
      }
      return EnterStep(*this, 2, 0x5163, kPickOwnDimensions, 0);
    }
    case 2: {
      const tgDrawBase* e = PickedDimension(*this, event);
      if (!e) return Beep();
      DPoint t;
      if (g_reference.linear) {
        if (e->Type != jv::kLinearDim) return ShowErrorText(0x5164);
        t = FootOnReference(g_reference, e->R(0), e->R(1));
      } else {
        if (e->Type != jv::kAngleDim) return ShowErrorText(0x5165);
        if (jv::PointDistance(e->R(2), e->R(3), g_reference.cx, g_reference.cy) > kSameCentre)
          return ShowErrorText(0x5166);
        t = OnReferenceArc(g_reference, e->R(0), e->R(1));
      }
      return ChangeDimension(*this, input.PickedElement, [&](tgDrawBase& d) {
        d.SetR(0, t.x);
        d.SetR(1, t.y);
      });
    }
    default: return Restart(*this);
  }
}

void TDrawForm::DimensionCenterAllCommand(int event) {
  switch (CommandStep()) {
    case 0: return EnterStep(*this, 1, 0x5171, 0, kInputYesNo);
    case 1:
      if (event == kEventYes) CentreAllTexts(*this);
      else if (event != kEventNo) return Beep();
      return Restart(*this);
    default: return Restart(*this);
  }
}

void TDrawForm::LeaderEraseCommand(int event) {
  switch (CommandStep()) {
    case 0: return EnterStep(*this, 1, 0x5181, kPickOwnDimensions, 0);
    case 1: {
      const tgDrawBase* e = PickedDimension(*this, event);
      if (!e) return Beep();
      if (e->Type != jv::kLinearDim && e->Type != jv::kAngleDim) return ShowErrorText(0x5182);
      const double x = input.CurrentPoint.x, y = input.CurrentPoint.y;
      ChangeDimension(*this, input.PickedElement, [&](tgDrawBase& d) { ToggleNearerExtensionLine(d, x, y); });
      return Restart(*this);
    }
    default: return Restart(*this);
  }
}

void TDrawForm::DimensionEditCommand(int event) {
  switch (CommandStep()) {
    case 0: return EnterStep(*this, 1, 0x5191, kPickOwnDimensions, 0);
    case 1: {
      // Anything but a pick waits without a beep.
      if (!PickedDimension(*this, event)) return;
      const int i = input.PickedElement;
      try {
        if (ShowDimensionEditDialog(*this)) DrawOwn(*this, i);
      } catch (...) {
        // The command starts over whatever went wrong.
      }
      return Restart(*this);
    }
    default: return Restart(*this);
  }
}
