#pragma once
// What a field of a dialog or a query says of a value it does not take: a
// text that is no number, or a number outside its range (the range is
// named, so that the user knows what to type), each with what was typed, in
// the operation-error box with its beep. Every number field of the
// program's dialogs reads its number through RealFieldIn, so that all of
// them take and refuse alike.
#include <optional>
#include <string>

#include "app/settings/setting_ranges.h"
#include "platform/text/typed_number.h"
#include "platform/ui/refusals.h"

class QString;
class QWidget;

namespace jv {

void SayNotANumber(const std::string& typedCp932);
void SayOutOfRange(RealRange range, const std::string& typedCp932);

// Why a typed text is refused as a number of the range: it is no number
// (full-width digits among them), or a number outside the range, which is
// named. `typedCp932` is what was typed.
void SayNumberRefused(const TypedNumber& typed, RealRange range, const std::string& typedCp932);

// The number a field's text is, by the one rule of typed numbers
// (ReadTypedNumber). Nothing for any other text and for a number a double
// cannot hold.
std::optional<double> FieldReal(const QString& text);

// Brings the field before the user: the page of every tab control it lies
// on is shown, the caret put in it and what it holds chosen.
void ShowField(QWidget* field);

// The number a line edit or an editable combo box holds, when it lies in
// the range; otherwise the field is shown, the refusal said (with the range
// when the text is a number outside it) and nothing returned.
std::optional<double> RealFieldIn(QWidget* field, RealRange range);

// A page, layer or frame name typed (CP932) that fits what a drawing file
// keeps; otherwise false after saying the limit, and the name is not taken.
bool NameFitsDrawing(const std::string& nameCp932);

}  // namespace jv
