// The drawing window's feel: cursor tracking, picking and snapping, mouse and
// keys, rubber bands and candidate figures (typed text: draw_form_typing.cpp).
// The rules live in core/interaction; these members hold the window's state
// around them.
#include "core/window/program_cursors.h"
#include "core/display/marks.h"
#include "core/geometry/geometry_helpers.h"
#include "core/interaction/object_snap.h"
#include "core/interaction/picked_points.h"
#include "core/window/command_host.h"
#include "core/window/draw_form.h"
#include "geometry/base/file_numbers.h"
#include "platform/ui/ui_services.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QWheelEvent>

namespace {

void Beep() { jv::Ui().Beep(); }

}  // namespace

// ---- state around the rules ------------------------------------------------

namespace {
// Declared ahead of its body because the hook lambdas below already call it.
jv::ExpansionTarget TargetOf(TDrawForm& f);
}  // namespace

// Fills the callbacks through which code outside the window clears the highlight, bands and
// candidates. The lambdas hold `this`, so they may be called only while the window lives.
void TDrawForm::InstallInteractionHooks() {
  // Every move tracks the cursor, not only drags.
  setMouseTracking(true);
  hooks.ClearHighlight = [this] { ClearHighlight(); };
  hooks.EndPreview = [this] { EndPreview(); };
  // The figures are XOR drawn: the second drawing takes them off the screen, so it has to come
  // before the list is cleared. With no candidates nothing is touched.
  hooks.EraseCandidates = [this] {
    if (candidates.Count == 0) return;
    DrawCandidates();
    ClearCandidates();
  };
  hooks.RedrawPreview = [this](int flags) { RedrawPreview(flags); };
  rubberBand.Drawing = &drawing;
  // Called afresh whenever the band needs it, so that it works on the window's state of that
  // moment.
  rubberBand.Expansion = [this] { return TargetOf(*this); };
}

// Collects what the search rules need from the input state, the view and the settings. The scope
// keeps the address of `target`, so the caller's target must live as long as the scope is used.
jv::PickScope TDrawForm::MakePickScope(jv::ExpansionTarget& target) {
  jv::PickScope s(drawing);
  s.PickMask = input.PickMask;
  s.InputFlags = input.InputFlags;
  // The hook is tested first: with none installed the point button counts as off.
  s.OnPointButton = interactionHost.Snaps && interactionHost.Snaps().On;
  s.HiddenElement = input.HiddenElement;
  s.ExcludedElement = input.ExcludedElement;
  s.ViewScale = view.ViewScale;
  s.Expansion = &target;
  s.SymbolFolder = displaySettings.SymbolFolder;
  return s;
}

namespace {

// The window's buffer, pen and the sizes of the current page.
jv::ExpansionTarget TargetOf(TDrawForm& f) { return {f.primitives, f.display, f.scaled}; }

}  // namespace

// ---- picking and snapping ---------------------------------------------------

void TDrawForm::ClearHighlight() {
  // `PickedElement` is more than an index: 0 and up is an element, -1 is nothing, -2 a snap mark
  // standing on the screen, and -3 a free point set by TrackCursor. Only the snap mark case resets
  // it here. For an element the number stays, and callers rely on that or store the next one
  // themselves.
  const int picked = input.PickedElement;
  if (picked == -2) {
    ToggleSnapMark(input.CurrentPoint.x, input.CurrentPoint.y);
    input.PickedElement = -1;
    return;
  }
  // Covers -1 and -3, and also a number past the end of the element list.
  if (picked < 0 || picked >= int(drawing.Elements.size())) return;
  const jv::tgDrawBase& e = drawing.Elements[picked];
  if (e.Deleted || e.Page != drawing.CurrentPage) return;
  const bool backLayer = interactionHost.BackLayerColourDown && interactionHost.BackLayerColourDown();
  // The condition takes both tests together: an element on the current layer, or any element while
  // the back layer button is down, gets its own colour; the rest are drawn in colour 23.
  DrawElement(picked, e.Layer == drawing.CurrentLayer || backLayer ? e.Color : 23);
  // The element drawn again lies over those drawn after it where they
  // cross, and its hollow arrow heads over what passes under them.
  display.NoteErased();
  highlighted_ = -1;
}

// Only draws and remembers the number; `PickedElement` is set by the caller. ClearHighlight is the
// counterpart that puts the normal colour back.
void TDrawForm::HighlightElement(int element) {
  DrawElement(element, jv::kColorHighlight);
  highlighted_ = element;
}

// Draws or removes the square mark: the pen inverts what lies under it, so a second call with the
// same point restores the picture. Callers therefore have to keep count of whether a mark is
// showing, which they do with -2 in `PickedElement`.
void TDrawForm::ToggleSnapMark(double x, double y) {
  jv::Canvas* c = display.CurrentCanvas;
  if (!c) return;
  const jv::DPoint p = view.WorldToScreenRounded(x, y);
  const int px = jv::CutToPixel(p.x), py = jv::CutToPixel(p.y);
  const jv::CanvasPen saved = c->Pen;
  const jv::CanvasBrush savedBrush = c->Brush;
  c->Pen.Mode = jv::CanvasPenMode::NotXor;
  c->Pen.Style = jv::CanvasPenStyle::Solid;
  c->Pen.Width = 2;
  c->Pen.Color = display.Rgb(jv::kColorXor);
  c->Brush.Clear = true;
  // With the point at pixel 100, 50 the corners are 96, 46 and 104, 54.
  c->Rectangle(px - 4, py - 4, px + 4, py + 4);
  c->Pen = saved;
  // The saved pen comes back except for its mode, which is put to Copy whatever it was before, so
  // that later drawing does not invert.
  c->Pen.Mode = jv::CanvasPenMode::Copy;
  c->Brush = savedBrush;
  update();
}

// Run on every tracked mouse move. The search fills `Near`, then the branch rule decides: Pick
// highlights an element and returns, Snap marks a point and returns if it finds one, and
// everything else ends as a free point at the bottom.
void TDrawForm::TrackCursor(double x, double y) {
  jv::ExpansionTarget target = TargetOf(*this);
  const jv::PickScope scope = MakePickScope(target);
  jv::SearchNearElements(scope, x, y, jv::kTrackPixels, jv::SearchKind::Tracking, Near);
  const jv::SnapButtons buttons = interactionHost.Snaps ? interactionHost.Snaps() : jv::SnapButtons{};
  const jv::TrackBranch branch =
      jv::ChooseTrackBranch(input.InputFlags, input.PickMask, buttons.AutoCancel, Near.NearCount);

  if (branch == jv::TrackBranch::Pick) {
    input.CurrentPoint = {x, y};
    // When no kind of element may be picked, only the point is recorded; highlight and cursor
    // shape stay as they are.
    if (input.PickMask == 0) return;
    if (Near.NearCount == 0) {
      ClearHighlight();
      input.PickedElement = -1;
      CursorNo = 0;
    } else {
      // Cursor 1 is also a state: the right button and the Insert key test for it before stepping
      // to another candidate. Three elements near give 1, a single one gives 0.
      CursorNo = Near.NearCount >= 2 ? 1 : 0;
      const int element = Near.NearList[Near.NearIndex].Element;
      // Nothing is redrawn while the cursor stays on the same element. On a change the order
      // matters: ClearHighlight reads the old number from `PickedElement`, so the new one is
      // stored after it.
      if (element != input.PickedElement) {
        // Clearing draws the element again, which would bring the hidden one back onto the screen.
        if (input.PickedElement != input.HiddenElement) ClearHighlight();
        input.PickedElement = element;
        HighlightElement(element);
      }
    }
    setCursor(jv::ProgramCursor(CursorNo));
    return;
  }

  if (branch == jv::TrackBranch::Snap) {
    std::optional<jv::DPoint> base;
    // Without the flag `base` stays empty, and the snap rules get no base point to work from.
    if (input.InputFlags & jv::kInputBasePoint) base = jv::DPoint{input.BasePoint.x, input.BasePoint.y};
    if (const std::optional<jv::SnapPoint> p = jv::FindSnapPoint(scope, Near, x, y, buttons, base)) {
      // Keep leaves the number from the previous move, so the shape does not change.
      if (p->Cursor != jv::CursorShape::Keep) CursorNo = int(p->Cursor);
      setCursor(jv::ProgramCursor(CursorNo));
      // The mark already stands at this point. Toggling it again would remove it, so the move ends
      // here, and `CurrentPoint` keeps the place where the mark was drawn.
      const bool same = input.PickedElement == -2 &&
                        jv::PointDistance(p->Point.x, p->Point.y, input.CurrentPoint.x, input.CurrentPoint.y) <
                            jv::kSameSnapDistance;
      Near.NearCount = 0;
      if (same) return;
      // The old mark has to be toggled at its own point, so this comes before `CurrentPoint` takes
      // the new one.
      if (input.PickedElement == -2) ToggleSnapMark(input.CurrentPoint.x, input.CurrentPoint.y);
      else if (input.PickedElement >= 0 && input.PickedElement != input.HiddenElement) ClearHighlight();
      ToggleSnapMark(p->Point.x, p->Point.y);
      input.CurrentPoint = {p->Point.x, p->Point.y};
      input.PickedElement = -2;
      return;
    }
  }

  // Free point, or a snap step that found no point.
  if (input.PickedElement >= 0 && input.PickedElement != input.HiddenElement) ClearHighlight();
  // Again before `CurrentPoint` changes, since the mark can be removed only where it was drawn.
  if (input.PickedElement == -2) ToggleSnapMark(input.CurrentPoint.x, input.CurrentPoint.y);
  // Shift gives the exact cursor position; otherwise the point falls on the grid.
  const jv::DPoint p = ShiftHeld() ? jv::DPoint{x, y} : jv::GridRound({x, y}, view.GridPitch);
  input.CurrentPoint = {p.x, p.y};
  // Unlike -1, this value tells FormMouseMove that the point is settled already, with the grid
  // applied or skipped.
  input.PickedElement = -3;
  CursorNo = 0;
  setCursor(jv::ProgramCursor(CursorNo));
}

// Moves the highlight to the next element of the list the last search left in `Near`. If there is
// no next one it beeps and the present highlight stays.
void TDrawForm::NextNearCandidate() {
  if (!jv::NextCandidate(Near)) {
    Beep();
    return;
  }
  // Uses the old `PickedElement`, so it must run before the next line replaces it.
  ClearHighlight();
  input.PickedElement = Near.NearList[Near.NearIndex].Element;
  HighlightElement(input.PickedElement);
}

// On success the crossing becomes `CurrentPoint` and gets a box mark. The beep here is for nothing
// near; any other failure just returns false, and the click then raises no event.
bool TDrawForm::PickIntersection(int px, int py) {
  const jv::DPoint w = view.ScreenToWorld(px, py);
  jv::ExpansionTarget target = TargetOf(*this);
  const jv::IntersectionResult r = jv::PickIntersection(MakePickScope(target), w.x, w.y);
  if (r.Outcome == jv::IntersectionPick::NothingNear) Beep();
  if (r.Outcome != jv::IntersectionPick::Found) return false;
  input.CurrentPoint = {r.Point.x, r.Point.y};
  DrawBoxMark(r.Point.x, r.Point.y);
  return true;
}

// Joins the modifiers of the last event with the keyboard's state now. A key pressed since that
// event is seen at once; one released since then still counts until the next event updates
// `lastModifiers_`.
bool TDrawForm::ShiftHeld() const {
  return ((lastModifiers_ | QGuiApplication::queryKeyboardModifiers()) & Qt::ShiftModifier) != 0;
}

bool TDrawForm::AltHeld() const {
  return ((lastModifiers_ | QGuiApplication::queryKeyboardModifiers()) & Qt::AltModifier) != 0;
}

// Without a valid picked element, or when the rule finds no point, it beeps and returns false,
// leaving `x` and `y` untouched. PickedTangentPoint answers in the same way.
bool TDrawForm::PickedEndPoint(double& x, double& y) {
  if (input.PickedElement < 0 || input.PickedElement >= int(drawing.Elements.size())) return Beep(), false;
  const std::optional<jv::DPoint> p = jv::PickedEndPoint(drawing.Elements[input.PickedElement],
                                                         {input.CurrentPoint.x, input.CurrentPoint.y}, ShiftHeld());
  if (!p) return Beep(), false;
  x = p->x;
  y = p->y;
  return true;
}

bool TDrawForm::PickedTangentPoint(double& x, double& y) {
  if (input.PickedElement < 0 || input.PickedElement >= int(drawing.Elements.size())) return Beep(), false;
  const std::optional<jv::DPoint> p =
      jv::PickedTangentPoint(drawing.Elements[input.PickedElement], {input.CurrentPoint.x, input.CurrentPoint.y},
                             ShiftHeld(), input.CommandAngle);
  if (!p) return Beep(), false;
  x = p->x;
  y = p->y;
  return true;
}

// ---- rubber bands and candidates --------------------------------------------

// The dispatcher and the main window keep the kind in the input state (it is
// saved around temporary commands); the band reads and updates it.
void TDrawForm::RunPreview(const std::function<void()>& call) {
  // Copied in before each call because the input state is the master copy. Only the kind travels
  // back afterwards: a change the band made to its angle or folder would be overwritten by the
  // next call.
  rubberBand.PreviewKind = input.PreviewKind;
  rubberBand.CommandAngle = input.CommandAngle;
  rubberBand.SymbolFolder = displaySettings.SymbolFolder;
  call();
  input.PreviewKind = rubberBand.PreviewKind;
  update();
}

// For the bands that need no more than a point and flags. Those with a radius, an element or a
// symbol file pass a lambda to the other overload.
void TDrawForm::RunPreview(void (jv::RubberBand::*routine)(double, double, int), double x, double y, int flags) {
  RunPreview([&] { (rubberBand.*routine)(x, y, flags); });
}

void TDrawForm::PreviewLine(double x, double y, int f) { RunPreview(&jv::RubberBand::PreviewLine, x, y, f); }
void TDrawForm::PreviewOrthoLine(double x, double y, int f) { RunPreview(&jv::RubberBand::PreviewOrthoLine, x, y, f); }
void TDrawForm::PreviewRectangle(double x, double y, int f) { RunPreview(&jv::RubberBand::PreviewRectangle, x, y, f); }
void TDrawForm::PreviewAngleLine(double x, double y, int f) { RunPreview(&jv::RubberBand::PreviewAngleLine, x, y, f); }
void TDrawForm::PreviewCurve(double x, double y, int f) { RunPreview(&jv::RubberBand::PreviewCurve, x, y, f); }
void TDrawForm::PreviewCurveEdit(double x, double y, int f) { RunPreview(&jv::RubberBand::PreviewCurveEdit, x, y, f); }
void TDrawForm::PreviewCircle(double x, double y, int f) { RunPreview(&jv::RubberBand::PreviewCircle, x, y, f); }
void TDrawForm::PreviewCircle3Points(double x, double y, int f) {
  RunPreview(&jv::RubberBand::PreviewCircle3Points, x, y, f);
}
void TDrawForm::PreviewArc3Points(double x, double y, int f) { RunPreview(&jv::RubberBand::PreviewArc3Points, x, y, f); }
void TDrawForm::PreviewPaste(double x, double y, int f) { RunPreview(&jv::RubberBand::PreviewPaste, x, y, f); }
void TDrawForm::PreviewZoomBox(double x, double y, int f) { RunPreview(&jv::RubberBand::PreviewZoomBox, x, y, f); }
void TDrawForm::PreviewToolCircle(double x, double y, int f, double radius) {
  RunPreview([&] { rubberBand.PreviewToolCircle(x, y, f, radius); });
}
void TDrawForm::PreviewDimensionMove(double x, double y, int f, int element) {
  RunPreview([&] { rubberBand.PreviewDimensionMove(x, y, f, element); });
}
void TDrawForm::PreviewTextMove(double x, double y, int f, int element) {
  RunPreview([&] { rubberBand.PreviewTextMove(x, y, f, element); });
}
void TDrawForm::PreviewSymbol(double x, double y, int f, double angle, double scale, const std::string& file) {
  RunPreview([&] { rubberBand.PreviewSymbol(x, y, f, angle, scale, file); });
}
void TDrawForm::PreviewSymbolMove(double x, double y, int f, int element) {
  RunPreview([&] { rubberBand.PreviewSymbolMove(x, y, f, element); });
}

// The tool outline of the mouse mill is the machining display's band; the
// others are the rubber band's.
void TDrawForm::RedrawPreview(int flags) {
  if (input.PreviewKind == jv::kPreviewToolOutline) {
    ToolOutlinePreview(input.CurrentPoint.x, input.CurrentPoint.y, flags);
    return;
  }
  RunPreview([&] { rubberBand.RedrawPreview({input.CurrentPoint.x, input.CurrentPoint.y}, flags); });
}

// Takes the running figure off the screen and leaves the kind at none, so a later RedrawPreview
// has no figure of this command to go on with.
void TDrawForm::EndPreview() {
  if (input.PreviewKind == jv::kPreviewToolOutline) {
    ToolOutlinePreview(input.CurrentPoint.x, input.CurrentPoint.y, jv::kPreviewRemove);
    input.PreviewKind = jv::kPreviewNone;
    return;
  }
  // The band is called directly, not through RunPreview, so it must be told here which kind is
  // running.
  rubberBand.PreviewKind = input.PreviewKind;
  rubberBand.EndPreview({input.CurrentPoint.x, input.CurrentPoint.y});
  input.PreviewKind = jv::kPreviewNone;
  update();
}

void TDrawForm::AddCandidate(int kind, double r1, double r2, double r3, double r4, double r5) {
  candidates.AddCandidate(kind, r1, r2, r3, r4, r5);
}

void TDrawForm::DrawCandidates() {
  candidates.DrawCandidates(display);
  update();
}

void TDrawForm::ClearCandidates() { candidates.ClearCandidates(display); }

void TDrawForm::RedrawInteraction() {
  // The redraw wiped every XOR figure: the highlight and the snap mark are
  // gone with it, and the figures that are still running are drawn anew.
  input.PickedElement = -1;
  highlighted_ = -1;
  Near.NearCount = 0;
  // Drawn once and without erasing first: on the wiped picture a second XOR drawing would take the
  // figures away again.
  if (candidates.Count > 0) candidates.DrawCandidates(display);
  // Draw without remove, because the old figure went with the redraw.
  RedrawPreview(jv::kPreviewDraw);
}

// ---- mouse and keys ---------------------------------------------------------

void TDrawForm::FormMouseDown(Qt::MouseButton button, int x, int y, Qt::KeyboardModifiers shift) {
  // Set on every press and release: FormMouseMove drops the next move, so a twitch of the hand at
  // the click does not shift the point just chosen.
  skipNextMove_ = true;
  if (x < 0 || y < 0 || x > width() || y > height()) return;
  if (!hasFocus()) setFocus();
  // Zero means that no command event is raised; the button may still have acted on its own.
  int event = 0;
  if (button == Qt::LeftButton) {
    const jv::SnapButtons buttons = interactionHost.Snaps ? interactionHost.Snaps() : jv::SnapButtons{};
    const jv::ClickState state{input.InputFlags, input.PickMask, input.PickedElement, input.ChainState,
                               buttons.AutoCancel, (shift & Qt::ControlModifier) != 0};
    switch (jv::LeftClickRule(state)) {
      case jv::LeftClick::ChainStep:
        if (interactionHost.ChainStep) {
          const int r = interactionHost.ChainStep();
          // Only a finished or abandoned chain is passed on to the command; with any other result
          // the click ends here.
          if (r == jv::kEventContourClosed || r == jv::kEventContourOpen || r == jv::kEventChainAbandoned) event = r;
        }
        break;
      case jv::LeftClick::Yes: event = jv::kEventYes; break;
      case jv::LeftClick::SnappedPoint:
        // Removes the mark but not the point: the command reads the snapped position from
        // `CurrentPoint`.
        ToggleSnapMark(input.CurrentPoint.x, input.CurrentPoint.y);
        input.PickedElement = -1;
        event = jv::kEventSnappedPoint;
        break;
      case jv::LeftClick::ExactFreePoint: {
        const jv::DPoint w = view.ScreenToWorld(x, y);
        // Taken straight from the click, without the grid.
        input.CurrentPoint = {w.x, w.y};
        input.PickedElement = -1;
        event = jv::kEventFreePoint;
        break;
      }
      case jv::LeftClick::IntersectionPick:
        if (PickIntersection(x, y)) event = jv::kEventSnappedPoint;
        break;
      case jv::LeftClick::TrackedFreePoint:
        // `CurrentPoint` stays as the last tracked move left it, so the command gets the point
        // that was shown.
        input.PickedElement = -1;
        event = jv::kEventFreePoint;
        break;
      case jv::LeftClick::PickedElement:
        // Gives the element its normal colour but keeps its number in `PickedElement`, from which
        // the command can tell what was picked.
        ClearHighlight();
        event = jv::kEventPickedElement;
        break;
      case jv::LeftClick::FreeWhenNothing: event = jv::kEventFreePoint; break;
      case jv::LeftClick::Beep: Beep(); break;
    }
  } else if (button == Qt::RightButton) {
    switch (jv::RightClickRule(input.InputFlags, CursorNo == 1, input.PickedElement)) {
      case jv::RightClick::No: event = jv::kEventNo; break;
      case jv::RightClick::NextCandidate: NextNearCandidate(); break;
      case jv::RightClick::Menu:
        if (interactionHost.OpenPopupMenu) interactionHost.OpenPopupMenu();
        break;
      case jv::RightClick::Nothing: break;
    }
  } else if (button == Qt::MiddleButton) {
    viewHistory.PushView(view);
    panning_ = true;
    setCursor(Qt::SizeAllCursor);
    panStart_ = {x, y};
  }
  // Last, so that the command finds the point, the element and the marks already settled.
  if (event != 0) ExecuteCommand(event);
}

void TDrawForm::FormMouseMove(Qt::MouseButtons buttons, int x, int y, Qt::KeyboardModifiers shift) {
  if (lastMouse_ == jv::IPoint{x, y}) return;
  lastMouse_ = {x, y};
  if (skipNextMove_) {
    skipNextMove_ = false;
    return;
  }
  if (buttons & Qt::MiddleButton) {
    // `panStart_` moves only when a step is taken, so small moves add up until one is due. If a
    // step from 100, 100 falls due at 130, 90, the offset changes by 30 and -10, and the next step
    // is measured from 130, 90.
    if (panning_ && jv::PanStepDue(panStart_, {x, y})) {
      viewHistory.PushView(view);
      view.ViewOffset.x += x - panStart_.x;
      view.ViewOffset.y += y - panStart_.y;
      RedrawAll(false);
      panStart_ = {x, y};
    }
    return;
  }
  const jv::DPoint w = view.ScreenToWorld(x, y);
  TrackCursor(w.x, w.y);
  // In a pick step that found nothing, TrackCursor leaves the raw cursor position; the grid is
  // applied here, again unless Shift is held.
  if (input.PickedElement == -1 && !(shift & Qt::ShiftModifier)) {
    const jv::DPoint g = jv::GridRound(w, view.GridPitch);
    input.CurrentPoint = {g.x, g.y};
  }
  if (interactionHost.ShowPosition) {
    interactionHost.ShowPosition("X " + FixedDecimals(input.CurrentPoint.x, 3),
                                 "Y " + FixedDecimals(input.CurrentPoint.y, 3));
  }
  // Both flags in one call: the band is taken from its old place and drawn at the new
  // `CurrentPoint`, which therefore has to be final by now.
  RedrawPreview(jv::kPreviewRemove | jv::kPreviewDraw);
}

// The button is not looked at: releasing any of them ends a pan.
void TDrawForm::FormMouseUp() {
  skipNextMove_ = true;
  if (panning_) {
    panning_ = false;
    // Setting the number also ends the state of several candidates, so the right button steps
    // through them again only after a tracked move has found some.
    CursorNo = input.InputFlags & jv::kInputYesNo ? 12 : 0;
    setCursor(jv::ProgramCursor(CursorNo));
  }
}

void TDrawForm::FormMouseWheel(int delta, QPoint mouse) {
  if (!wheel_.Notify()) return;
  if (mouse.x() < 0 || mouse.y() < 0 || mouse.x() > width() || mouse.y() > height()) return;
  const bool zoomIn = delta > 0;
  if (jv::AtZoomLimit(view, zoomIn)) {
    Beep();
    return;
  }
  // Kept before the zoom changes the view, so that the history holds the one the user came from.
  viewHistory.PushView(view);
  // A scale beyond the limits is refused by SetScale, which beeps itself.
  if (!jv::ZoomAtCursor(view, {mouse.x(), mouse.y()}, zoomIn, ZoomFac())) return;
  RedrawAll(true);
  ShowScale();
}

// A negative command number marks a temporary command. Escape then goes back to the command
// beneath it and returns true; otherwise the running command starts again and the result is false.
bool TDrawForm::EscapeCommand() {
  const bool temporary = jv::MainWindowHost && jv::MainWindowHost->RunningCommand() < 0;
  if (temporary && interactionHost.ResumeCommand) {
    EndPreview();
    interactionHost.ResumeCommand();
    return true;
  }
  ExecuteCommand(jv::kEventStart);
  return false;
}

// When EscapeCommand returns true, the command beneath has only been resumed, so it is sent the
// start event as well. With false that event has already gone out.
void TDrawForm::EndCommandInProgress() {
  // The interrupted command holds points of this drawing too.
  if (EscapeCommand()) ExecuteCommand(jv::kEventStart);
}

void TDrawForm::FormKeyDown(int key, Qt::KeyboardModifiers shift) {
  switch (key) {
    case Qt::Key_Backspace: ExecuteCommand(jv::kEventBackspace); break;
    case Qt::Key_Escape: EscapeCommand(); break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      // With a scale of 2 and a factor of 1.5, Page Up asks for 3 and Page Down for about 1.33. A
      // refused scale leaves the picture as it is.
      if (view.SetScale(key == Qt::Key_PageUp ? view.ViewScale * ZoomFac() : view.ViewScale / ZoomFac())) {
        ShowScale();
        RedrawAll(true);
      }
      break;
    case Qt::Key_End:
      if (input.ChainState == 2) {
        // Reset before the event, so the command already sees the chain as ended.
        input.ChainState = 0;
        ExecuteCommand(jv::kEventChainAbandoned);
      } else {
        ExecuteCommand(jv::kEventEnd);
      }
      break;
    case Qt::Key_Home:
      // Home alone just redraws; with Shift the whole drawing is fitted first, and the old view is
      // kept in the history.
      if (shift & Qt::ShiftModifier) {
        viewHistory.PushView(view);
        ZoomToFit();
      }
      RedrawAll(true);
      break;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
      viewHistory.PushView(view);
      // As in panning, a larger offset moves the drawing right and down, so Left and Up add to it
      // to show what lies further left and up.
      if (key == Qt::Key_Left) view.ViewOffset.x += ScrollFac();
      if (key == Qt::Key_Right) view.ViewOffset.x -= ScrollFac();
      if (key == Qt::Key_Up) view.ViewOffset.y += ScrollFac();
      if (key == Qt::Key_Down) view.ViewOffset.y -= ScrollFac();
      RedrawAll(true);
      break;
    case Qt::Key_Insert:
      if (CursorNo == 1) NextNearCandidate();
      break;
    case Qt::Key_Delete:
      if (interactionHost.StartDeleteCommand) interactionHost.StartDeleteCommand();
      break;
    case Qt::Key_F1:
      // Shift+F1 reaches the window when its menu shortcut and F1's clash.
      if (shift & Qt::ShiftModifier) {
        if (interactionHost.OpenHelpContents) interactionHost.OpenHelpContents();
      } else if (interactionHost.OpenHelp) {
        interactionHost.OpenHelp();
      }
      break;
    default: break;
  }
}

// ---- Qt events --------------------------------------------------------------

void TDrawForm::mousePressEvent(QMouseEvent* e) {
  lastModifiers_ = e->modifiers();
  // Text typed just before the click goes to the input box first, which keeps the user's order.
  // For a mouse press the result is always false, so the click is still handled below.
  HandOffBefore(e);
  const QPoint p = e->position().toPoint();
  FormMouseDown(e->button(), p.x(), p.y(), e->modifiers());
}

void TDrawForm::mouseMoveEvent(QMouseEvent* e) {
  lastModifiers_ = e->modifiers();
  const QPoint p = e->position().toPoint();
  FormMouseMove(e->buttons(), p.x(), p.y(), e->modifiers());
}

void TDrawForm::mouseReleaseEvent(QMouseEvent*) { FormMouseUp(); }

// Only the sign of the angle is used: however large the turn in one event, it asks for a single
// zoom step.
void TDrawForm::wheelEvent(QWheelEvent* e) { FormMouseWheel(e->angleDelta().y(), e->position().toPoint()); }
