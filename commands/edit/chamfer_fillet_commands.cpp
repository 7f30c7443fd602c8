// Chamfer and fillet: two picked lines, circles or arcs, a typed distance
// or radius, a click among the candidates shown; the new line or arc joins
// the two elements, which are trimmed or extended to it.
#include <cmath>
#include <optional>
#include <vector>

#include "platform/ui/error_boxes.h"
#include "commands/create/circle_commands.h"
#include "commands/create/command_support.h"
#include "commands/edit/chamfer_fillet_commands.h"
#include "commands/edit/chamfer_fillet_geometry.h"
#include "commands/edit/extend_trim_geometry.h"
#include "core/geometry/geometry_helpers.h"
#include "core/model/element_constructors.h"
#include "core/model/undo_history.h"
#include "core/window/draw_form.h"

namespace jv {

ChamferFilletValues& BlendValues() {
  static ChamferFilletValues values;
  return values;
}

}  // namespace jv

namespace {

using namespace jv;

constexpr int kCurrentLineOrRound = 0x800E;
constexpr double kSmallestValue = 0.00005;
constexpr double kLargestValue = 1000;

struct BlendTexts {
  int firstPick, secondPick, askValue, outOfRange, none, choose, tooSmall, pastEnd;
};
constexpr BlendTexts kChamferTexts{0x7051, 0x7052, 0x7053, 0x7054, 0x7055, 0x7056, 0x7057, 0x7058};
constexpr BlendTexts kFilletTexts{0x7061, 0x7062, 0x7063, 0x7064, 0x7065, 0x7066, 0x7067, 0x7068};

// Kept from step 3 to the choice.
ChamferCandidates g_chamfers;
TangentSolutions g_fillets;

// Steps 0 to 3, alike for both commands: the accepted typed value, once
// step 3 takes it; nothing while the command waits or after a refusal.
std::optional<double> PicksAndValue(TDrawForm& form, int event, const BlendTexts& texts, double& remembered) {
  EditWorkSlots& work = EditSlots();
  switch (CommandStep()) {
    case 0:
      BeginEdit(form, texts.firstPick, kCurrentLineOrRound);
      return std::nullopt;
    case 1:
      if (!TakeLineOrRoundPick(form, event, work.a)) {
        Beep();
        return std::nullopt;
      }
      form.ShowPrompt(texts.secondPick);
      SetCommandStep(2);
      return std::nullopt;
    case 2:
      if (!TakeLineOrRoundPick(form, event, work.b)) {
        Beep();
        return std::nullopt;
      }
      EnterStep(form, 3, texts.askValue, 0, kInputValue);
      OfferRepeatValue(remembered);
      return std::nullopt;
    default: {
      if (event != kEventTyped) {
        Beep();
        return std::nullopt;
      }
      const double v = form.input.TypedValue;
      if (!(v >= kSmallestValue && v <= kLargestValue)) {
        ShowErrorText(texts.outOfRange);
        return std::nullopt;
      }
      remembered = v;
      WithdrawRepeatValue();
      return v;
    }
  }
}

// Step 4 begins alike: the candidates go from the screen on every event;
// only a free click goes on to the choice.
bool TakeChoiceClick(TDrawForm& form, int event) {
  EraseCandidates(form);
  if (event == kEventFreePoint) return true;
  Beep();
  return false;
}

// A picked element trimmed or extended so that one end lies at n.
void MoveEnd(TDrawForm& form, const EditPick& p, DPoint n, DPoint trimRef) {
  if (p.image.Type == jv::kLine)
    MoveLineEnd(form, p.image, n, trimRef, p.index);
  else
    MoveArcEnd(form, p.image, n, p.point, trimRef, p.index);
}

// Two undo steps: the new element first, then both picked elements as
// they were picked, so undo restores the elements before it removes the
// new one.
void FinishBlend(TDrawForm& form, int made) {
  if (made >= 0 && jv::RecordUndo(form.drawing, 0, made)) jv::CommitUndoGroup(form.drawing);
  const EditWorkSlots& work = EditSlots();
  bool recorded = jv::RecordUndoData(form.drawing, 12, work.a.index, work.a.image);
  recorded |= jv::RecordUndoData(form.drawing, 12, work.b.index, work.b.image);
  if (recorded) jv::CommitUndoGroup(form.drawing);
  Restart(form);
}

// A chosen blend that cannot be made: said before either element changes,
// so that the drawing and its undo history stay as they were.
void RefuseBlend(TDrawForm& form, int text) {
  ShowErrorText(text);
  Restart(form);
}

// Whether both picked elements keep a piece past their new ends, away from
// the corner; asked before either changes.
bool BothKeepAPiece(DPoint na, DPoint refA, DPoint nb, DPoint refB, DPoint corner) {
  const EditWorkSlots& work = EditSlots();
  return LeavesLineFromCorner(work.a.image, na, refA, corner) && LeavesLineFromCorner(work.b.image, nb, refB, corner);
}

bool BothLines(const EditWorkSlots& work) {
  return work.a.image.Type == jv::kLine && work.b.image.Type == jv::kLine;
}

void MakeChamfer(TDrawForm& form, DPoint click) {
  const EditWorkSlots& work = EditSlots();
  const double d = BlendValues().chamferDistance;
  const ChamferCandidate c = ChooseChamfer(g_chamfers, BothLines(work), d, click);
  // Asked before the trims: the store takes no line this short, and the
  // elements trimmed without their chamfer would lose the corner. A nearly
  // straight joint offers such a line between the points on one side of it.
  if (jv::IsRefusedLine(c.a.x, c.a.y, c.b.x, c.b.y)) return RefuseBlend(form, kChamferTexts.tooSmall);
  // Each element keeps its piece past the chamfer point, away from the
  // corner. A reference beside the chamfer line (a point far out from the
  // corner through its mid point, or the mid point moved off the line)
  // lies over the corner's stubs once the joint is nearly straight: below
  // about 1.15 degrees the stubs stayed and the long pieces went.
  const DPoint refA = PastChamferPoint(work.a.image, c.a, c.corner);
  const DPoint refB = PastChamferPoint(work.b.image, c.b, c.corner);
  if (!BothKeepAPiece(c.a, refA, c.b, refB, c.corner)) return RefuseBlend(form, kChamferTexts.pastEnd);
  MoveEnd(form, work.a, c.a, refA);
  MoveEnd(form, work.b, c.b, refB);
  FinishBlend(form, AddLine(form, c.a, c.b));
}

void MakeFillet(TDrawForm& form, DPoint click) {
  const EditWorkSlots& work = EditSlots();
  const double r = BlendValues().filletRadius;
  const TangentSolution& s = ChooseTangentSolution(g_fillets, r, click);
  const DPoint q{s.x, s.y};
  const DPoint corner = FilletCorner(work.a.image, work.b.image, click);
  const DPoint far = FarPointOfCircle(corner, q, r);
  const DPoint ta = FilletTangentPoint(work.a.image, {q.x, q.y, r});
  const DPoint tb = FilletTangentPoint(work.b.image, {q.x, q.y, r});
  // Both tangent points within the kernel's zero distance of the corner (a
  // small radius at a nearly straight joint): the arc nearer the corner
  // cannot be told from the other, which goes nearly the whole way round.
  const auto atCorner = [&](DPoint t) { return jv::PointDistance(corner.x, corner.y, t.x, t.y) == 0; };
  if (atCorner(ta) && atCorner(tb)) return RefuseBlend(form, kFilletTexts.tooSmall);
  if (!BothKeepAPiece(ta, far, tb, far, corner)) return RefuseBlend(form, kFilletTexts.pastEnd);
  MoveEnd(form, work.a, ta, far);
  MoveEnd(form, work.b, tb, far);
  const ArcRange arc = FilletArc(q, r, ta, tb, corner);
  FinishBlend(form, AddArc(form, q.x, q.y, r, arc.start, arc.end));
}

int FindChamfers(double d) {
  const EditWorkSlots& work = EditSlots();
  g_chamfers = ChamferCandidates{};
  ChamferCandidatesFor(work.a.image, work.b.image, d, g_chamfers);
  return g_chamfers.count;
}

void OfferChamfers(TDrawForm& form, double) {
  form.ClearCandidates();
  for (int i = 0; i < g_chamfers.count; ++i) {
    const ChamferCandidate& c = g_chamfers.items[i];
    form.AddCandidate(1, c.a.x, c.a.y, c.b.x, c.b.y, 0);
  }
  form.DrawCandidates();
  EnterStep(form, 4, kChamferTexts.choose, 0, kInputFreePoint);
}

int FindFillets(double r) {
  const EditWorkSlots& work = EditSlots();
  g_fillets = TangentSolutions{};
  FilletCentres(work.a.image, work.b.image, r, g_fillets);
  return g_fillets.count;
}

void OfferFillets(TDrawForm& form, double r) {
  std::vector<DPoint> centres;
  for (int i = 0; i < g_fillets.count; ++i) centres.push_back({g_fillets.items[i].x, g_fillets.items[i].y});
  OfferCircleCandidates(form, centres, r, kFilletTexts.choose);
}

// What tells the chamfer from the fillet; the steps are the same.
struct Blend {
  const BlendTexts& texts;
  double& value;
  int (*find)(double value);  // the number of candidates found
  void (*offer)(TDrawForm& form, double value);
  void (*make)(TDrawForm& form, DPoint click);
};

void RunBlend(TDrawForm& form, int event, const Blend& blend) {
  if (CommandStep() == 4) {
    if (TakeChoiceClick(form, event)) blend.make(form, CurrentPoint(form));
    return;
  }
  const std::optional<double> value = PicksAndValue(form, event, blend.texts, blend.value);
  if (!value) return;
  if (blend.find(*value) == 0) {
    ShowErrorText(blend.texts.none);
    return Restart(form);
  }
  blend.offer(form, *value);
}

}  // namespace

void TDrawForm::ChamferCommand(int event) {
  RunBlend(*this, event, {kChamferTexts, BlendValues().chamferDistance, FindChamfers, OfferChamfers, MakeChamfer});
}

void TDrawForm::FilletCommand(int event) {
  RunBlend(*this, event, {kFilletTexts, BlendValues().filletRadius, FindFillets, OfferFillets, MakeFillet});
}
