// Tangent lines to circles, the bisector of two lines, centre crosses and
// moving one end of a line.
#include <cmath>
#include <vector>

#include "platform/ui/error_boxes.h"
#include "commands/create/circle_commands.h"
#include "commands/create/command_support.h"
#include "commands/create/tangent_line_geometry.h"
#include "core/geometry/geometry_helpers.h"
#include "core/interaction/rubber_band.h"

namespace {

using namespace jv;
using jv::tgDrawBase;

constexpr int kLineMask = 1 << jv::kLine;
// Points, circles, arcs, symbols and ellipses.
constexpr int kTangentMask = 0x3D;
// An end point move nearer than this to the fixed end is refused.
constexpr double kEndMoveLimit = 0.00005;
constexpr double kMinCross = 1, kMaxCross = 10000;

// ---- tangent line: kept between the steps of one operation ----

TangentInput g_firstInput;
// Filled in step 2 and read again in step 3, which arrives as a separate event; the choice is made
// from this list, and the copies given to AddCandidate serve the display.
std::vector<Segment> g_candidates;

// A snapped point, or what a picked element stands for; nothing (no beep
// yet) for anything else.
std::optional<TangentInput> TangentStepInput(const TDrawForm& form, int event) {
  if (event == kEventSnappedPoint) return TangentInput{CurrentPoint(form), 0, false};
  if (event != kEventPickedElement) return std::nullopt;
  const tgDrawBase* e = PickedRecord(form);
  return e ? TangentInputOf(*e) : std::nullopt;
}

void MakeLine(TDrawForm& form, const Segment& s) { KeepNewElement(form, AddLine(form, s.a, s.b)); }

// ---- mid line ----

int g_firstLine = -1;
// A copy of the record and not a pointer to it, so step 2 works with the line as it was when
// picked.
tgDrawBase g_firstGeometry;
DPoint g_firstPick;
DPoint g_crossing;

const tgDrawBase* PickedLine(const TDrawForm& form, int event) { return PickedOf(form, event, {jv::kLine}); }

// ---- centre line: the cross length lasts for the whole run ----

double g_crossLength = 0;

// ---- end-point move ----

int g_movedLine = -1;
// True when R(2) and R(3) are the coordinates to replace, false for R(0) and R(1).
bool g_movesSecondEnd = false;
DPoint g_fixedEnd;

}  // namespace

// Each call handles one event for the current step. Steps 1 and 2 collect two inputs; a single
// tangent is then drawn at once, while several are shown and step 3 waits for a free point to
// choose between them. A refused input beeps and leaves the step as it is, so the user can try
// again.
void TDrawForm::TangentialLineCommand(int event) {
  switch (CommandStep()) {
    case 0: return EnterStep(*this, 1, 0x2081, kTangentMask, 0);
    case 1: {
      const std::optional<TangentInput> in = TangentStepInput(*this, event);
      if (!in) return Beep();
      g_firstInput = *in;
      ShowPrompt(0x2082);
      return SetCommandStep(2);
    }
    case 2: {
      const std::optional<TangentInput> in = TangentStepInput(*this, event);
      if (!in) return Beep();
      g_candidates = TangentCandidates(g_firstInput, *in);
      if (g_candidates.empty()) {
        ShowErrorText(0x2083);
        return Restart(*this);
      }
      if (g_candidates.size() == 1) {
        MakeLine(*this, g_candidates.front());
        return Restart(*this);
      }
      ClearCandidates();
      for (const Segment& s : g_candidates) AddCandidate(1, s.a.x, s.a.y, s.b.x, s.b.y, 0);
      DrawCandidates();
      return EnterStep(*this, 3, 0x2084, 0, kInputFreePoint);
    }
    default: {
      if (event != kEventFreePoint || g_candidates.empty()) return Beep();
      const Segment chosen = NearestCandidate(g_candidates, CurrentPoint(*this));
      EraseCandidates(*this);
      MakeLine(*this, chosen);
      return Restart(*this);
    }
  }
}

void TDrawForm::MidLineCommand(int event) {
  switch (CommandStep()) {
    case 0: return EnterStep(*this, 1, 0x2091, kLineMask, 0);
    case 1: {
      const tgDrawBase* line = PickedLine(*this, event);
      if (!line) return Beep();
      g_firstLine = input.PickedElement;
      g_firstGeometry = *line;
      // The pick positions go along with the lines because two crossing lines have two bisectors,
      // at right angles to each other, and the lines alone do not tell which is meant.
      g_firstPick = CurrentPoint(*this);
      ShowPrompt(0x2092);
      return SetCommandStep(2);
    }
    case 2: {
      const tgDrawBase* line = PickedLine(*this, event);
      if (!line) return Beep();
      // A line has no bisector with itself. The step stays at 2, so another second line can be
      // picked at once.
      if (input.PickedElement == g_firstLine) return ShowErrorText(0x2093);
      const std::optional<Bisector> b = MidLineBisector(g_firstGeometry, g_firstPick, *line, CurrentPoint(*this));
      if (!b) return ShowErrorText(0x2094);
      input.CommandAngle = b->angle;
      g_crossing = b->crossing;
      EnterStep(*this, 3, 0x2095, kPointPickMask, kPointInputFlags);
      return StartPreview(*this, kPreviewAngleLine, g_crossing);
    }
    default: {
      std::optional<DPoint> end;
      if (event == kEventSnappedPoint || event == kEventFreePoint)
        end = AngleLineEndAtPoint(g_crossing, input.CommandAngle, CurrentPoint(*this));
      else if (event == kEventTyped || event == kEventPickedElement)
        end = PointInput(*this, event);  // taken as it is, off the bisector too
      else
        return Beep();
      if (!end) return;  // the pick gave no point: the window has beeped
      if (const int refusal = LineRefusalText(g_crossing, *end)) return ShowErrorText(refusal);
      EndPreview();
      MakeLine(*this, {g_crossing, *end});
      return Restart(*this);
    }
  }
}

void TDrawForm::CenterLineCommand(int event) {
  switch (CommandStep()) {
    case 0:
      EnterStep(*this, 1, 0x2101, 0, kInputValue);
      return OfferRepeatValue(g_crossLength);
    case 1: {
      if (event != kEventTyped) return Beep();
      const double length = std::fabs(input.TypedValue);
      // The sign was dropped, so -50 counts as 50. Both limits are allowed, and the negated test
      // also refuses a value that is not a number.
      if (!(length >= kMinCross && length <= kMaxCross)) return ShowErrorText(0x2102);
      g_crossLength = length;
      EnterStep(*this, 2, 0x2103, kPointPickMask, kPointInputFlags);
      return WithdrawRepeatValue();
    }
    // The step is not changed here, so each further point places another cross of the same length
    // until the command ends.
    default: {
      const std::optional<DPoint> p = PointInput(*this, event);
      if (!p) return;
      bool recorded = false;
      // RecordNew stands before the || so that it runs for every line; the other way round, the
      // first success would keep the remaining lines from being added.
      for (const Segment& s : CrossLines(*p, g_crossLength))
        recorded = RecordNew(*this, AddLine(*this, s.a, s.b), true) || recorded;
      if (recorded) CloseUndoGroup(*this);
    }
  }
}

void TDrawForm::EndPointMoveCommand(int event) {
  switch (CommandStep()) {
    case 0: return EnterStep(*this, 1, 0x2121, kLineMask, 0);
    case 1: {
      const tgDrawBase* line = PickedLine(*this, event);
      if (!line) return Beep();
      const int i = input.PickedElement;
      const DPoint pick = CurrentPoint(*this);
      const DPoint first{line->R(0), line->R(1)}, second{line->R(2), line->R(3)};
      g_movedLine = i;
      // The end nearer to the pick moves, and a tie moves the second. On a line from (0,0) to
      // (100,0), a pick at (80,0) is 20 from the second end and 80 from the first, so the second
      // moves and (0,0) stays fixed.
      g_movesSecondEnd = jv::PointDistance(pick.x, pick.y, second.x, second.y) <=
                         jv::PointDistance(pick.x, pick.y, first.x, first.y);
      g_fixedEnd = g_movesSecondEnd ? first : second;
      // The line is erased and hidden while the preview from the fixed end stands in for it; i
      // keeps its number, since PickedElement is cleared next.
      DrawElement(i, kColorErase);
      input.HiddenElement = i;
      input.PickedElement = -1;
      StartPreview(*this, kPreviewLine, g_fixedEnd);
      SetInputState(kPointPickMask, kPointInputFlags | kInputBasePoint, g_fixedEnd.x, g_fixedEnd.y);
      ShowPrompt(0x2122);
      return SetCommandStep(2);
    }
    default: {
      const std::optional<DPoint> p = PointInput(*this, event);
      if (!p) return;
      if (jv::PointDistance(g_fixedEnd.x, g_fixedEnd.y, p->x, p->y) < kEndMoveLimit)
        return ShowErrorText(kTextLineOfNoLength);
      EndPreview();
      if (KeptElement(*this, g_movedLine, {jv::kLine})) {
        const int end = g_movesSecondEnd ? 2 : 0;
        // The undo record is made before SetR overwrites the coordinates, so it can take the old
        // ones. The group is closed only when something was recorded.
        if (jv::RecordUndo(drawing, 2, g_movedLine)) CloseUndoGroup(*this);
        tgDrawBase& e = drawing.Elements[g_movedLine];
        e.SetR(end, p->x);
        e.SetR(end + 1, p->y);
        DrawInOwnColour(*this, g_movedLine);
      }
      // Drawn already: the start event need not draw it again.
      input.HiddenElement = -1;
      return Restart(*this);
    }
  }
}
