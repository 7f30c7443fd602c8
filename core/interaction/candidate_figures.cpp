/*
 * Holds a bounded list of candidate figures and draws them in NotXor mode, so drawing an unchanged
 * list a second time removes it from the canvas. ClearCandidates erases nothing on screen, so that
 * second DrawCandidates has to come first.
 */
#include "core/interaction/candidate_figures.h"

#include "core/geometry/geometry_helpers.h"
#include "core/interaction/rubber_band.h"

namespace jv {

void CandidateList::AddCandidate(int kind, double r1, double r2, double r3, double r4, double r5) {
  // Once the list is full, further candidates are dropped without notice.
  if (Count >= kCapacity) return;
  Items[Count++] = {kind, r1, r2, r3, r4, r5};
}

void CandidateList::ClearCandidates(DrawContext& dc) {
  Count = 0;
  if (dc.CurrentCanvas) dc.CurrentCanvas->Pen.Mode = CanvasPenMode::Copy;
}

void CandidateList::DrawCandidates(DrawContext& dc) const {
  if (dc.CurrentCanvas) dc.CurrentCanvas->Pen.Mode = CanvasPenMode::NotXor;
  dc.SelectPen(kColorXor, kLineSolid, 1);
  for (int i = 0; i < Count; ++i) {
    const Candidate& c = Items[i];
    // Kind selects the meaning of the reals: two end points, a full circle, or an arc with its
    // angles.
    if (c.Kind == 1) dc.DrawLine(c.R1, c.R2, c.R3, c.R4);
    if (c.Kind == 2) dc.DrawArc(c.R1, c.R2, c.R3, 0, jv::kTwoPi);
    if (c.Kind == 3) dc.DrawArc(c.R1, c.R2, c.R3, c.R4, c.R5);
  }
  if (dc.CurrentCanvas) dc.CurrentCanvas->Pen.Mode = CanvasPenMode::Copy;
}

}  // namespace jv
