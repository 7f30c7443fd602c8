// Upper- and lower-cased copies of names (layers, styles, blocks, files),
// which a drawing compares without case. Only ASCII letters fold, and never
// the second byte of a two-byte character: in Shift-JIS "ア" is 83 41 and
// "ヂ" 83 61, which a fold of every byte would make one name.
#pragma once

#include <string>
#include <string_view>

#include "platform/codepages/drawing_code_pages.h"
#include "platform/text/ascii_case.h"

namespace jv::dwg {

// Code page of names that are UTF-8: no byte of a character is ASCII.
inline constexpr int kUtf8Names = 65001;

enum class NameCase { Upper, Lower };

constexpr char FoldedByte(char C, NameCase Case) {
  return Case == NameCase::Upper ? jv::AsciiUpper(C) : jv::AsciiLower(C);
}

// CodePage 0 is the system's (Shift-JIS).
inline std::string Folded(std::string S, NameCase Case, int CodePage) {
  for (size_t i = 0; i < S.size(); ++i) {
    const auto c = static_cast<unsigned char>(S[i]);
    if (IsCodePageLeadByte(CodePage, c))
      ++i;
    else
      S[i] = FoldedByte(S[i], Case);
  }
  return S;
}
inline std::string UpperCased(std::string S, int CodePage = 0) {
  return Folded(std::move(S), NameCase::Upper, CodePage);
}
inline std::string LowerCased(std::string S, int CodePage = 0) {
  return Folded(std::move(S), NameCase::Lower, CodePage);
}

// A and B are one name once folded; without copies.
inline bool SameFolded(std::string_view A, std::string_view B, NameCase Case, int CodePage) {
  if (A.size() != B.size()) return false;
  for (size_t i = 0; i < A.size(); ++i) {
    const auto a = static_cast<unsigned char>(A[i]);
    const auto b = static_cast<unsigned char>(B[i]);
    if (IsCodePageLeadByte(CodePage, a)) {
      // A lead byte folds to itself: the second bytes compare as they stand.
      if (a != b) return false;
      if (i + 1 < A.size() && A[i + 1] != B[i + 1]) return false;
      ++i;
    } else if (FoldedByte(A[i], Case) != FoldedByte(B[i], Case)) {
      return false;
    }
  }
  return true;
}

}  // namespace jv::dwg
