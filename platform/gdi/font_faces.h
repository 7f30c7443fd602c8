#pragma once
// The one table that turns the Windows font faces that drawings and settings
// name into the faces installed on Linux.
#include <QString>

namespace jv {

// Returns the installed face that stands in for `face`; faces without an
// entry come back unchanged. Matching ignores case and the difference
// between full-width and half-width letters and blanks ("ＭＳ ゴシック",
// "MS Gothic" and "ms gothic" are one face).
QString SubstituteFontFace(const QString& face);

}  // namespace jv
