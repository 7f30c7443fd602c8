#include "platform/fonts/font_faces.h"

#include <array>
#include <cstdint>

#include "platform/text/ascii_case.h"

namespace jv {

namespace {

struct FaceRow {
  const char* windowsFace;  // UTF-8
  const char* linuxFace;
};

// Gothic (sans) faces go to IPAGothic, Mincho (serif) faces to IPAMincho;
// the three Latin core faces to their metric-compatible Liberation faces.
constexpr std::array kFaces = {
    FaceRow{"ＭＳ ゴシック", "IPAGothic"},
    FaceRow{"ＭＳ Ｐゴシック", "IPAGothic"},
    FaceRow{"ＭＳ ＵＩ Ｇｏｔｈｉｃ", "IPAGothic"},
    FaceRow{"MS UI Gothic", "IPAGothic"},
    FaceRow{"メイリオ", "IPAGothic"},
    FaceRow{"Meiryo", "IPAGothic"},
    FaceRow{"Meiryo UI", "IPAGothic"},
    FaceRow{"游ゴシック", "IPAGothic"},
    FaceRow{"Yu Gothic", "IPAGothic"},
    FaceRow{"MS Gothic", "IPAGothic"},
    FaceRow{"MS PGothic", "IPAGothic"},
    FaceRow{"ＭＳ 明朝", "IPAMincho"},
    FaceRow{"MS Mincho", "IPAMincho"},
    FaceRow{"MS PMincho", "IPAMincho"},
    FaceRow{"ＭＳ Ｐ明朝", "IPAMincho"},
    FaceRow{"游明朝", "IPAMincho"},
    FaceRow{"Yu Mincho", "IPAMincho"},
    FaceRow{"Arial", "Liberation Sans"},
    FaceRow{"Times New Roman", "Liberation Serif"},
    FaceRow{"Courier New", "Liberation Mono"},
};

// Full-width ASCII forms (U+FF01..U+FF5E) and the ideographic space fold to
// their ASCII letters, ASCII letters to lower case, and runs of blanks to
// one blank without blanks at the ends. Other bytes pass unchanged.
std::string FoldFace(std::string_view face) {
  std::string out;
  bool blank = false;
  auto put = [&](char c) {
    if (c == ' ' || c == '\t') {
      blank = !out.empty();
      return;
    }
    if (blank) out += ' ';
    blank = false;
    out += AsciiLower(c);
  };
  for (std::size_t i = 0; i < face.size(); ++i) {
    const auto b0 = static_cast<uint8_t>(face[i]);
    if (b0 == 0xEF && i + 2 < face.size()) {
      // U+FF01..U+FF5E are EF BC 81..EF BD 9E in UTF-8.
      const uint32_t u = ((b0 & 0x0Fu) << 12) | ((uint8_t(face[i + 1]) & 0x3Fu) << 6) | (uint8_t(face[i + 2]) & 0x3Fu);
      if (u >= 0xFF01 && u <= 0xFF5E) {
        put(char(u - 0xFEE0));
        i += 2;
        continue;
      }
    }
    if (b0 == 0xE3 && i + 2 < face.size() && uint8_t(face[i + 1]) == 0x80 && uint8_t(face[i + 2]) == 0x80) {
      put(' ');  // U+3000
      i += 2;
      continue;
    }
    put(char(b0));
  }
  return out;
}

}  // namespace

std::string SubstituteFontFaceUtf8(std::string_view face) {
  const std::string key = FoldFace(face);
  for (const FaceRow& row : kFaces)
    if (FoldFace(row.windowsFace) == key) return row.linuxFace;
  return std::string(face);
}

}  // namespace jv
