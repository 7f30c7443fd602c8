#include "platform/gdi/font_faces.h"

#include <array>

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
// their ASCII letters, so "ＭＳ ゴシック" and "MS ゴシック" compare equal.
QString FoldFace(const QString& face) {
  QString out;
  out.reserve(face.size());
  for (QChar c : face) {
    const char16_t u = c.unicode();
    if (u >= 0xFF01 && u <= 0xFF5E)
      out += QChar(char16_t(u - 0xFEE0));
    else if (u == 0x3000)
      out += QChar(u' ');
    else
      out += c;
  }
  return out.simplified().toCaseFolded();
}

}  // namespace

QString SubstituteFontFace(const QString& face) {
  const QString key = FoldFace(face);
  for (const FaceRow& row : kFaces)
    if (FoldFace(QString::fromUtf8(row.windowsFace)) == key) return QString::fromUtf8(row.linuxFace);
  return face;
}

}  // namespace jv
