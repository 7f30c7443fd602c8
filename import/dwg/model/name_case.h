// Upper- and lower-cased copies of names (layers, styles, blocks, files),
// which a drawing compares without case.
#pragma once

#include <cctype>
#include <string>

namespace jv::dwg {

inline std::string UpperCased(std::string S) {
  for (char& c : S) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return S;
}

inline std::string LowerCased(std::string S) {
  for (char& c : S) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return S;
}

}  // namespace jv::dwg
