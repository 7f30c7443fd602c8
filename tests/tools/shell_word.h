#pragma once
// A text as one word of a shell command line, quoted.
#include <string>

namespace probe_test {

inline std::string Shell(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

}  // namespace probe_test
