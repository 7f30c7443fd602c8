#pragma once
// What the annotation commands share: the style a new annotation takes from
// the main window, the typed or copied text of their last step, and where an
// annotation keeps its points and its arrow code.
#include <cstdint>
#include <optional>
#include <string>

#include "commands/create/command_support.h"
#include "core/model/model_settings.h"
#include "core/window/draw_form.h"

namespace jv {

struct AnnotationStyle {
  jv::ModelSettings rules;  // the settings' and the font box's faces
  int colour = 0;
  int width = 1;
  uint8_t arrow = 0;      // the arrow code of the arrow button's choice
  uint8_t slant = 0;      // 1 while the text slant button is down
  double size = 3.2;      // the text size button's value
};
AnnotationStyle CurrentAnnotationStyle(const TDrawForm& form);

// Texts are kept as CP932 bytes; a full-width character counts two.
inline constexpr size_t kMaxNoteTextBytes = 255;

// Enters the step that takes a typed text or the text of a picked
// annotation, with the quick texts offered in the input box.
void EnterTextStep(TDrawForm& form, int step, int prompt);
// The text the text step was given; nothing after a beep or an error box
// (`emptyError` for an empty text), the step kept.
std::optional<std::string> TextStepInput(TDrawForm& form, int event, int emptyError);
// A changed text as typed: nothing after a beep or an error box.
std::optional<std::string> TypedNoteText(TDrawForm& form, int event, int emptyError);

// Annotations of the current page and layer.
inline constexpr int kPickOwnAnnotations = kPickCurrentLayerOnly | kPickAnnotations;

bool IsAnnotation(const jv::tgDrawBase& e);
// The live annotation at `index`, or the one picked by event 4; nullptr
// otherwise.
const jv::tgDrawBase* AnnotationAt(const TDrawForm& form, int index);
const jv::tgDrawBase* PickedAnnotation(const TDrawForm& form, int event);
// How many points an annotation has that can be moved, stored as x, y pairs
// from its first geometry real.
int AnnotationPointCount(const jv::tgDrawBase& e);
// The point of `e` that moves when it was picked at `at`: the one strictly
// nearest, else the last.
int MovingPointIndex(const jv::tgDrawBase& e, DPoint at);
// The byte of the geometry that holds the arrow code; -1 for a note.
int ArrowCodeByte(const jv::tgDrawBase& e);

}  // namespace jv
