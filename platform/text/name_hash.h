#pragma once
// A short name of one length for a longer one, where the longer one does
// not fit (a temporary file's name in its folder) or has no place (a path
// in another folder's file name): 16 hexadecimal digits of FNV-1a, 64 bits.
// The same text gives the same digits in every program and every run.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace jv {

inline constexpr std::size_t kNameHashDigits = 16;

inline std::string NameHash(std::string_view name) {
  uint64_t h = 0xcbf29ce484222325ULL;
  for (unsigned char c : name) {
    h ^= c;
    h *= 0x100000001b3ULL;
  }
  char digits[kNameHashDigits + 1];
  std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(h));
  return digits;
}

}  // namespace jv
