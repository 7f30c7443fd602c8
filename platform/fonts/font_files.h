#pragma once
// Which installed font file serves a face.
#include <string>

namespace jv {

// The scalable font file fontconfig picks for `family` (UTF-8, an installed
// face) in the given weight and slant, and the face's index inside it;
// empty when there is none.
std::string MatchFontFile(const std::string& family, bool bold, bool italic, int& index);

}  // namespace jv
