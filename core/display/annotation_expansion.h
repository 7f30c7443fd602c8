#pragma once
// Annotations (leader notes, arrows, balloons, tolerance frames) expanded
// into the primitive buffer like dimensions. Each routine empties the
// buffer first and appends with the current pen; `text` is the element's
// first text (CP932 bytes).
#include "core/display/arrowheads.h"
#include "core/model/draw_base.h"

#include <string_view>

namespace jv {

void ExpandLeaderNote(ExpansionTarget& t, const jv::tgDrawBase& e, std::string_view text);
void ExpandArrow(ExpansionTarget& t, const jv::tgDrawBase& e);
void ExpandTwoLineArrow(ExpansionTarget& t, const jv::tgDrawBase& e);
void ExpandThreeLineArrow(ExpansionTarget& t, const jv::tgDrawBase& e);
void ExpandBalloon(ExpansionTarget& t, const jv::tgDrawBase& e, std::string_view text);
// The tolerance frame: leader, frame, symbol cell and one or two text cells.
void ExpandLeaderSymbol(ExpansionTarget& t, const jv::tgDrawBase& e, std::string_view text);

// The routine of the element's type; false (buffer untouched) for any
// other type, note texts included.
bool ExpandAnnotation(ExpansionTarget& t, const jv::tgDrawBase& e, std::string_view text);

}  // namespace jv
