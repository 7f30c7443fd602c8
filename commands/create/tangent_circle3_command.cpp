// The circle tangent to three picked lines, circles, arcs or points.
#include <optional>

#include "platform/ui/error_boxes.h"
#include "commands/create/circle_commands.h"
#include "commands/create/command_support.h"
#include "commands/create/tangent_circle3_geometry.h"
#include "core/geometry/geometry_helpers.h"

namespace {

using namespace jv;

// Kept between the steps of one operation.
jv::tgDrawBase g_tangentTo[3];
// Filled by FindAndOffer after the third pick and read again when the user chooses, so it has to
// outlive the event between them.
TangentSolutions g_circles;

// Indexed by the picks already taken: step 0 shows the first, and a successful pick in step 1 or 2
// shows the next.
constexpr int kPrompts[3] = {0x3021, 0x3022, 0x3023};

// Symbols and ellipses give the solvers no curve: they are refused.
bool TakePick(TDrawForm& form, int event, jv::tgDrawBase& out) {
  const jv::tgDrawBase* e = PickedOf(form, event, {jv::kPoint, jv::kLine, jv::kCircle, jv::kArc});
  if (!e) return false;
  out = *e;
  return true;
}

// Tells the quick closed form from the grid search, the same test TangentCirclesOf3 makes.
bool AllLines() {
  for (const auto& e : g_tangentTo)
    if (e.Type != jv::kLine) return false;
  return true;
}

// Runs once all three picks are stored. A failure text ends the operation; otherwise every
// solution becomes a full-circle candidate and step 4 waits for a free point.
void FindAndOffer(TDrawForm& form) {
  g_circles = TangentSolutions{};
  std::optional<HourglassCursor> busy;
  if (!AllLines()) busy.emplace();  // the search takes a while
  const int failure = TangentCirclesOf3(g_tangentTo[0], g_tangentTo[1], g_tangentTo[2], g_circles);
  busy.reset();
  if (failure) {
    ShowErrorText(failure);
    return Restart(form);
  }
  form.ClearCandidates();
  for (int i = 0; i < g_circles.count; ++i) {
    const TangentSolution& s = g_circles.items[i];
    form.AddCandidate(2, s.x, s.y, s.radius, 0, jv::kTwoPi);
  }
  form.DrawCandidates();
  EnterStep(form, 4, 0x3029, 0, kInputFreePoint);
}

}  // namespace

void TDrawForm::TangentCircle3Command(int event) {
  const int step = CommandStep();
  if (step == 0) return EnterStep(*this, 1, kPrompts[0], 0x3F, 0);
  if (step <= 3) {
    // A refused pick leaves the step unchanged, so the same element can be picked again.
    if (!TakePick(*this, event, g_tangentTo[step - 1])) return Beep();
    if (step == 3) return FindAndOffer(*this);
    ShowPrompt(kPrompts[step]);
    SetCommandStep(step + 1);
    return;
  }
  // Only step 4 gets here, where nothing but a free point selects a candidate.
  if (event != kEventFreePoint) return Beep();
  EraseCandidates(*this);
  const TangentSolution& s = ChooseTangentSolution(g_circles, CurrentPoint(*this));
  MakeCircle(*this, s.x, s.y, s.radius);
  Restart(*this);
}
