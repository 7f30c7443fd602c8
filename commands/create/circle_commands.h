#pragma once
// What the circle, arc and tangent-circle commands share between them.
#include <optional>
#include <span>

#include "core/display/view_transform.h"
#include "core/window/draw_form.h"

namespace jv {

// The radius the circle commands last took or computed, for the whole run;
// offered as the repeat value whenever they ask for a radius.
double& RememberedRadius();

// A circle or arc in the colour and pen of the moment, drawn at once and
// recorded alone; nothing when the store refuses it.
void MakeCircle(TDrawForm& form, double cx, double cy, double r);
void MakeArc(TDrawForm& form, double cx, double cy, double r, double start, double end);

// Removes the shown candidate figures of the window and empties its list.
void EraseCandidates(TDrawForm& form);
// Full circles of radius r about the centres as the candidates, shown, and
// the step that waits for the click choosing one.
void OfferCircleCandidates(TDrawForm& form, std::span<const DPoint> centres, double r, int prompt);

// The radius steps: asks for a radius, offering the remembered one; takes
// the typed value's magnitude (remembered at once) or nothing after a beep.
void AskForRadius(TDrawForm& form, int prompt);
std::optional<double> TakeTypedRadius(TDrawForm& form, int event);
void EraseCandidates(TDrawForm& form);

}  // namespace jv
