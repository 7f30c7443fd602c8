/*
 * Gathers what commands need to create or change annotations: the drawing style of the moment, the
 * text and the picked element. A command enters its text step with EnterTextStep and hands the
 * next events to TextStepInput, which takes a typed text or copies that of a picked annotation;
 * both ways end in the same length check. The look-ups for points and arrow codes go by the
 * element's type. Nothing is kept here between calls.
 */
#include "commands/create/annotation_support.h"

#include "platform/ui/error_boxes.h"
#include "commands/create/dimension_text.h"
#include "core/geometry/geometry_helpers.h"
#include "core/model/element_store.h"
#include "core/window/command_host.h"

namespace jv {

AnnotationStyle CurrentAnnotationStyle(const TDrawForm& form) {
  AnnotationStyle style;
  style.rules = form.DrawingRules();
  const CommandHost* host = MainWindowHost;
  if (host) style.rules.PenColor = host->PenColorCode();
  // The text colour is worked out from the rules, so the pen colour has to be put into them first.
  style.colour = jv::GetTextColor(style.rules);
  style.width = host ? host->PenLineWidthCode() : 1;
  style.arrow = static_cast<uint8_t>(ArrowIndexToCode(host ? host->ArrowIndex() : 1));
  style.slant = host && host->TextSlantDown() ? 1 : 0;
  style.size = host ? host->TextSizeValue() : 3.2;
  return style;
}

void EnterTextStep(TDrawForm& form, int step, int prompt) {
  EnterStep(form, step, prompt, kPickAnnotations, kInputText);
  if (MainWindowHost) MainWindowHost->SetInputComboMode(1);
}

namespace {

std::optional<std::string> CheckedText(std::string text, int emptyError) {
  if (text.empty()) {
    ShowErrorText(emptyError);
    return std::nullopt;
  }
  // Counts bytes, not characters: 127 full-width characters make 254 bytes and pass, 128 make 256
  // and are refused.
  if (text.size() > kMaxNoteTextBytes) {
    ShowErrorText(0x6006);
    return std::nullopt;
  }
  return text;
}

}  // namespace

std::optional<std::string> TextStepInput(TDrawForm& form, int event, int emptyError) {
  if (event == kEventPickedElement) {
    const jv::tgDrawBase* e = PickedAnnotation(form, event);
    if (!e) {
      Beep();
      return std::nullopt;
    }
    return CheckedText(jv::GetElementString(form.drawing, e->Text1), emptyError);
  }
  return TypedNoteText(form, event, emptyError);
}

std::optional<std::string> TypedNoteText(TDrawForm& form, int event, int emptyError) {
  if (event != kEventTyped) {
    Beep();
    return std::nullopt;
  }
  return CheckedText(form.input.TypedText, emptyError);
}

// A range test on the type numbers: a new type numbered between these two counts as an annotation.
bool IsAnnotation(const jv::tgDrawBase& e) { return e.Type >= jv::kNote && e.Type <= jv::kFileAnnotation; }

const jv::tgDrawBase* AnnotationAt(const TDrawForm& form, int index) {
  if (index < 0 || index >= static_cast<int>(form.drawing.Elements.size())) return nullptr;
  const jv::tgDrawBase& e = form.drawing.Elements[index];
  return !e.Deleted && IsAnnotation(e) ? &e : nullptr;
}

const jv::tgDrawBase* PickedAnnotation(const TDrawForm& form, int event) {
  // The event is tested first because PickedElement is only meant for a pick event.
  return event == kEventPickedElement ? AnnotationAt(form, form.input.PickedElement) : nullptr;
}

int AnnotationPointCount(const jv::tgDrawBase& e) {
  switch (e.Type) {
    case jv::kNote: return 1;
    case jv::kTwoLineArrow:
    case jv::kFileAnnotation: return 3;
    case jv::kThreeLineArrow: return 4;
    default: return 2;
  }
}

int MovingPointIndex(const jv::tgDrawBase& e, DPoint at) {
  const int n = AnnotationPointCount(e);
  double d[4];
  for (int k = 0; k < n; ++k) d[k] = jv::PointDistance(at.x, at.y, e.R(2 * k), e.R(2 * k + 1));
  // A point wins only when it is strictly nearer than the others. With distances 1, 1 and 5
  // neither of the first two wins, and the last point, index 2, is returned.
  for (int k = 0; k < n; ++k) {
    bool nearest = true;
    for (int j = 0; j < n; ++j)
      if (j != k && !(d[k] < d[j])) nearest = false;
    if (nearest) return k;
  }
  return n - 1;
}

int ArrowCodeByte(const jv::tgDrawBase& e) {
  switch (e.Type) {
    case jv::kLeaderNote: return 32;
    case jv::kArrow:
    case jv::kTwoLineArrow:
    case jv::kThreeLineArrow: return 64;
    case jv::kBalloon: return 40;
    case jv::kFileAnnotation: return 49;
    default: return -1;
  }
}

}  // namespace jv
