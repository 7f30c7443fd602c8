/*
 * Carries a QString face name through the UTF-8 substitution and back.
 */
#include "platform/gdi/font_faces.h"

#include "platform/fonts/font_faces.h"

namespace jv {

QString SubstituteFontFace(const QString& face) {
  const QByteArray utf8 = face.toUtf8();
  const std::string found = SubstituteFontFaceUtf8(std::string_view(utf8.constData(), std::size_t(utf8.size())));
  // An unchanged name returns `face` itself, which skips the conversion back from UTF-8.
  return found == std::string_view(utf8.constData(), std::size_t(utf8.size())) ? face : QString::fromStdString(found);
}

}  // namespace jv
