// The one table that turns the Windows font faces that drawings and settings
// name into the faces installed on Linux (IPA faces for the Japanese ones,
// the metric-compatible Liberation faces for the Latin core faces). The
// screen, the printer and the DWG engine all look faces up here.
#pragma once

#include <string>
#include <string_view>

namespace jv {

// Returns the installed face (UTF-8) that stands in for `face` (UTF-8);
// faces without an entry come back unchanged. Matching ignores case and the
// difference between full-width and half-width letters and blanks
// ("ＭＳ ゴシック", "MS Gothic" and "ms gothic" are one face).
std::string SubstituteFontFaceUtf8(std::string_view face);

}  // namespace jv
