// Parallel copies of lines, circles and arcs (8120), the stretch of what a
// window touches (8150), and copies of elements of other layers into the
// current layer: one picked element (8160) or a chained contour (8170), in
// place.
#include <cmath>

#include "platform/ui/error_boxes.h"
#include "core/window/command_host.h"
#include "platform/ini/ini_file.h"
#include "platform/text/language_texts.h"
#include "core/window/config_settings.h"
#include "commands/edit/contour_pick.h"
#include "commands/edit/edit_command_support.h"
#include "commands/edit/move_copy.h"
#include "commands/edit/transform_selection.h"
#include "core/geometry/geometry_helpers.h"
#include "core/model/element_constructors.h"
#include "core/model/element_store.h"
#include "core/model/finite_elements.h"
#include "core/model/undo_history.h"

namespace {

using namespace jv;
using namespace jv::edit;

bool OnCurrentPageAndLayer(const jv::Drawing& d, int i) {
  const jv::tgDrawBase& e = d.Elements[i];
  return e.Page == d.CurrentPage && e.Layer == d.CurrentLayer;
}

// The copy of the element at `source` on the current page and layer, drawn
// in its own colour; -1 when the store is full.
int CopyToCurrentLayer(TDrawForm& f, int source) {
  jv::Drawing& d = f.drawing;
  // Moved by nothing: a curve or hatching still gets a store entry of its own.
  const auto inPlace = [](jv::Drawing& dr, jv::tgDrawBase& e) {
    TranslateElement(dr, e, 0, 0);
    return true;
  };
  const int c = CopyElement(d, source, inPlace, false);
  if (c < 0) return -1;
  d.Elements[c].Page = d.CurrentPage;
  d.Elements[c].Layer = d.CurrentLayer;
  f.DrawElement(c, d.Elements[c].Color);
  return c;
}

bool PickedIn(const TDrawForm& f, int event) {
  const int i = f.input.PickedElement;
  return event == kEventPickedElement && i >= 0 && i < static_cast<int>(f.drawing.Elements.size());
}

// The offset distance lasts for the whole run of the program.
double offsetDistance = 10;

// A typed distance: accepted, it is kept and shown in the offset message.
void TakeOffsetDistance(TDrawForm& f) {
  const double v = f.input.TypedValue;
  if (!(v >= 0.001 && v <= 100000)) {
    ShowErrorText(0x8122);
    return;
  }
  offsetDistance = v;
  f.ShowMessageText(jv::ProgramTexts().TextById(0x8123) + TIniFile::FormatFloat(v));
  f.SetInputState(0x0E, kInputValue, 0, 0);
  if (jv::MainWindowHost) jv::MainWindowHost->WithdrawRepeatValue();
  SetStep(2);
}

int OffsetColour() {
  jv::ModelSettings s;
  if (ConfigSettings) s.AutoPenLine = ConfigSettings->AutoPenLine;
  s.PenColor = PenColor();
  return jv::GetLineColor(s);
}

// The parallel copy of the picked line, circle or arc on the side of the
// click; -1 (after its message, for a circle or arc that would vanish) when
// nothing is made.
int OffsetCopy(TDrawForm& f, const jv::tgDrawBase& e, double px, double py, double dist) {
  const int colour = OffsetColour(), type = PenLineType(), width = PenLineWidth();
  if (e.Type == jv::kLine) {
    double a = 0, b = 0, c = 0, ux = 0, uy = 0;
    jv::LineEquation(e.R(0), e.R(1), e.R(2), e.R(3), a, b, c);
    const double o = a * px + b * py + c >= 0 ? -dist : dist;
    jv::UnitVector(e.R(0), e.R(1), e.R(2), e.R(3), ux, uy);
    return jv::AddLineElement(f.drawing, colour, type, width, e.R(0) + o * uy, e.R(1) - o * ux,
                                  e.R(2) + o * uy, e.R(3) - o * ux, f.Painter());
  }
  const double r = e.R(2);
  const double nr = jv::PointDistance(px, py, e.R(0), e.R(1)) >= r ? r + dist : r - dist;
  if (nr <= 0.00005) {
    ShowErrorText(e.Type == jv::kCircle ? 0x8124 : 0x8125);
    return -1;
  }
  if (e.Type == jv::kCircle)
    return jv::AddCircleElement(f.drawing, colour, type, width, e.R(0), e.R(1), nr, f.Painter());
  return jv::AddArcElement(f.drawing, colour, type, width, e.R(0), e.R(1), nr, e.R(3), e.R(4), f.Painter());
}

// The stretch window between its corner steps, and the vector step.
WindowCorners stretchCorner;
constexpr int kHighlightColour = 21;
constexpr double kLeastStretchWindow = 0.0001;
constexpr int kStretchLeftOffScreenText = 0x8155;
constexpr double kLeastLength = 0.00005;

// Whether the stretch takes the element at `i`. Lines and linear
// dimensions also learn which of their ends (measured points) lie inside:
// only those ends move.
bool StretchTakes(TDrawForm& f, int i, const TrapWindow& w) {
  jv::tgDrawBase& e = f.drawing.Elements[i];
  switch (e.Type) {
    case jv::kPoint:
    case jv::kSymbol:
    case jv::kNote: return PointInWindow(w, e.R(0), e.R(1));
    case jv::kLine:
    case jv::kLinearDim: {
      const int first = e.Type == jv::kLine ? 0 : 2;
      e.FirstEndFlag = PointInWindow(w, e.R(first), e.R(first + 1));
      e.SecondEndFlag = PointInWindow(w, e.R(first + 2), e.R(first + 3));
      return TouchesWindow(f, i, w);
    }
    // An auxiliary arc is a construction aid, not part of the shape.
    case jv::kArc: return e.LineType != 6 && TouchesWindow(f, i, w);
    case jv::kEllipse:
    case jv::kCurve:
    case jv::kHatch: return false;
    default: return TouchesWindow(f, i, w);
  }
}

// Marks and highlights what the window takes; returns how many, and in
// `leftOffScreen` how many it would have taken had they been on the screen.
int TakeForStretch(TDrawForm& f, const TrapWindow& w, std::size_t& leftOffScreen) {
  int taken = 0;
  for (int i = 0; i < static_cast<int>(f.drawing.Elements.size()); ++i) {
    jv::tgDrawBase& e = f.drawing.Elements[i];
    e.WorkMark = 0;
    if (jv::edit::OffScreenOnCurrentPage(f.drawing, e) && StretchTakes(f, i, w)) ++leftOffScreen;
    if (!e.OnScreen || e.Deleted || e.Page != f.drawing.CurrentPage || !StretchTakes(f, i, w)) continue;
    e.WorkMark = 1;
    f.DrawElement(i, kHighlightColour);
    ++taken;
  }
  return taken;
}

// The two points with those whose flag is set moved by (dx, dy).
struct StretchedEnds {
  double x1, y1, x2, y2;
};
StretchedEnds MoveFlaggedEnds(const jv::tgDrawBase& e, int first, double dx, double dy) {
  const double m1 = e.FirstEndFlag ? 1 : 0, m2 = e.SecondEndFlag ? 1 : 0;
  return {e.R(first) + m1 * dx, e.R(first + 1) + m1 * dy, e.R(first + 2) + m2 * dx, e.R(first + 3) + m2 * dy};
}

// Stretches one taken element; true when it was recorded for undo. A line
// or dimension that would shrink to nothing is left as it was, and so is
// one whose result would hold numbers past the doubles (counted).
bool StretchElement(TDrawForm& f, int i, double dx, double dy, size_t& notFinite) {
  jv::Drawing& d = f.drawing;
  if (d.Elements[i].Type != jv::kLine && d.Elements[i].Type != jv::kLinearDim) {
    jv::tgDrawBase moved = d.Elements[i];
    bool past = false;
    TransformFinite(d, moved, [dx, dy](jv::Drawing& dr, jv::tgDrawBase& e) { return TranslateElement(dr, e, dx, dy); },
                    past);
    if (past) {
      ++notFinite;
      return false;
    }
    const bool recorded = jv::RecordUndo(d, 12, i);
    d.Elements[i] = moved;
    return recorded;
  }
  jv::tgDrawBase e = d.Elements[i];
  const int first = e.Type == jv::kLine ? 0 : 2;
  const StretchedEnds p = MoveFlaggedEnds(e, first, dx, dy);
  if (!(jv::PointDistance(p.x1, p.y1, p.x2, p.y2) > kLeastLength)) return false;
  if (e.Type == jv::kLinearDim) {
    e.SetR(0, e.R(0) + dx);
    e.SetR(1, e.R(1) + dy);
  }
  e.SetR(first, p.x1);
  e.SetR(first + 1, p.y1);
  e.SetR(first + 2, p.x2);
  e.SetR(first + 3, p.y2);
  if (!jv::IsFiniteElement(d, e)) {
    ++notFinite;
    return false;
  }
  const bool recorded = jv::RecordUndo(d, 12, i);
  if (e.Type == jv::kLinearDim) {
    // The value is the distance between the extension lines.
    const double g = e.R(6);
    const double value = std::fabs(jv::SignedLineDistance(
        p.x1, p.y1, p.x1 + 100 * std::cos(g), p.y1 + 100 * std::sin(g), p.x2, p.y2));
    // The old text stays in the store for the undo image that refers to it.
    e.Text1 = jv::AddString(d, f.DimensionValueText(value, true));
  }
  d.Elements[i] = e;
  return recorded;
}

}  // namespace

void TDrawForm::StretchCommand(int event) {
  switch (Step()) {
    case 0:
      ShowPrompt(0x8151);
      SetInputState(0x3F, kInputSnappedPoint | kInputCoordinates, 0, 0);
      SetStep(1);
      return;
    case 1:
    case 2: {
      TrapWindow w;
      if (!WindowCornerStep(*this, event, 0x8152, stretchCorner, w, {kLeastStretchWindow, true})) return;
      std::size_t leftOffScreen = 0;
      if (TakeForStretch(*this, w, leftOffScreen) == 0) {
        jv::edit::SayNothingTaken(0x8153, kStretchLeftOffScreenText, leftOffScreen);
        break;
      }
      SayLeftOffScreen(kStretchLeftOffScreenText, leftOffScreen);
      ShowPrompt(0x8154);
      SetInputState(0, kInputCoordinates, 0, 0);
      SetStep(3);
      return;
    }
    default: {
      if (event != kEventTyped && event != kEventSnappedPoint) return Beep();
      double dx = 0, dy = 0;
      VectorInput(*this, event, dx, dy);
      bool any = false;
      size_t notFinite = 0;
      for (int i = 0; i < static_cast<int>(drawing.Elements.size()); ++i)
        if (drawing.Elements[i].WorkMark) any = StretchElement(*this, i, dx, dy, notFinite) || any;
      if (any) jv::CommitUndoGroup(drawing);
      RedrawAll(false);
      SayLeftAsTheyWere(drawing, notFinite);
      break;
    }
  }
  Restart(*this);
}

void TDrawForm::OffsetCommand(int event) {
  switch (Step()) {
    case 0:
      ShowPrompt(0x8121);
      SetInputState(0, kInputValue, 0, 0);
      if (jv::MainWindowHost) jv::MainWindowHost->OfferRepeatValue(offsetDistance);
      SetStep(1);
      return;
    case 1:
      if (event != kEventTyped) return Beep();
      TakeOffsetDistance(*this);
      return;
    default: {
      if (event == kEventTyped) return TakeOffsetDistance(*this);
      if (!PickedIn(*this, event)) return Beep();
      const jv::tgDrawBase picked = drawing.Elements[input.PickedElement];
      if (picked.Type != jv::kLine && picked.Type != jv::kCircle && picked.Type != jv::kArc)
        return Beep();
      const jv::StoreMark before = jv::MarkStores(drawing);
      const int c = OffsetCopy(*this, picked, input.CurrentPoint.x, input.CurrentPoint.y, offsetDistance);
      // A line out to the ends of the doubles has no direction to offset in.
      if (c >= 0 && !jv::KeepFiniteSince(drawing, before)) return SayLeftAsTheyWere(drawing, 1);
      if (c >= 0 && jv::RecordUndo(drawing, 0, c)) jv::CommitUndoGroup(drawing);
      return;
    }
  }
}

void TDrawForm::SingleCopyCommand(int event) {
  if (Step() == 0) {
    ShowPrompt(0x8161);
    SetInputState(0x0FFF, 0, 0, 0);
    SetStep(1);
    return;
  }
  if (!PickedIn(*this, event)) {
    Beep();
    return;
  }
  const int source = input.PickedElement;
  if (OnCurrentPageAndLayer(drawing, source)) {
    ShowErrorText(0x8162);
    return;
  }
  input.PickedElement = -1;
  const int c = CopyToCurrentLayer(*this, source);
  if (c >= 0 && jv::RecordUndo(drawing, 0, c)) jv::CommitUndoGroup(drawing);
  Restart(*this);
}

void TDrawForm::ContourCopyCommand(int event) {
  switch (Step()) {
    case 0:
      ShowPrompt(0x8171);
      SetInputState(0x0A, 0, 0, 0);
      SetStep(1);
      return;
    case 1: {
      if (!PickedIn(*this, event)) {
        Beep();
        return;
      }
      const int start = input.PickedElement;
      if (OnCurrentPageAndLayer(drawing, start)) {
        ShowErrorText(0x8172);
        return;
      }
      SetInputState(0, 0, 0, 0);
      input.PickedElement = -1;
      SetStep(2);
      if (!StartChaining(*this, start)) {
        SetInputState(0x0A, 0, 0, 0);
        SetStep(1);
      }
      return;
    }
    default:
      if (event == kEventContourClosed || event == kEventContourOpen) {
        RedrawChainedContour(*this);
        const jv::ContourBuffer& b = ContourBuffer;
        bool any = false;
        for (int k = 0; k < b.ContourCount && k < jv::kContourCapacity; ++k) {
          const int i = b[k].Element;
          if (i < 0 || i >= static_cast<int>(drawing.Elements.size())) continue;
          const int c = CopyToCurrentLayer(*this, i);
          if (c < 0) break;
          any = jv::RecordUndo(drawing, 10, c) || any;
        }
        if (any) jv::CommitUndoGroup(drawing);
        Restart(*this);
      } else if (event == kEventChainAbandoned) {
        RedrawChainedContour(*this);
        Restart(*this);
      }
      return;
  }
}
