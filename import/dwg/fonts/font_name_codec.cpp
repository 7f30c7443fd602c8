/*
 * Converts names between CP932, UTF-8 and UTF-16BE through iconv. Each conversion opens its own
 * converter, so no state is kept between calls. An empty result stands for failure as well as for
 * empty input, and the UTF-16BE path uses that to retry character by character.
 */
#include "import/dwg/fonts/font_name_codec.h"

#include "platform/fonts/font_faces.h"

#include <iconv.h>

#include <algorithm>
#include <cctype>

namespace jv::dwg {

namespace {

std::string Convert(const char* to, const char* from, std::string_view text) {
  if (text.empty()) return {};
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return {};
  // Four output bytes per input byte, plus 8, leave room to spare: a half-width katakana is one
  // CP932 byte but three in UTF-8.
  std::string out(text.size() * 4 + 8, '\0');
  char* in = const_cast<char*>(text.data());
  size_t in_left = text.size();
  char* op = out.data();
  size_t out_left = out.size();
  const size_t r = iconv(cd, &in, &in_left, &op, &out_left);
  iconv_close(cd);
  if (r == static_cast<size_t>(-1) || in_left != 0) return {};
  out.resize(out.size() - out_left);
  return out;
}

}  // namespace

std::string Cp932ToUtf8(std::string_view Text) { return Convert("UTF-8", "CP932", Text); }
std::string Utf8ToCp932(std::string_view Text) { return Convert("CP932", "UTF-8", Text); }
// Characters CP932 cannot hold become '?', as the system's own conversion
// does, so that a font name is never lost for one odd character.
std::string Utf16BeToCp932(std::string_view Bytes) {
  std::string whole = Convert("CP932", "UTF-16BE", Bytes);
  if (!whole.empty() || Bytes.size() < 2) return whole;
  std::string out;
  // An odd last byte is dropped, since it is half a code unit.
  for (size_t i = 0; i + 1 < Bytes.size(); i += 2) {
    size_t n = 2;
    const unsigned hi = static_cast<unsigned char>(Bytes[i]);
    if (hi >= 0xD8 && hi <= 0xDB && i + 3 < Bytes.size()) n = 4;  // a surrogate pair
    const std::string one = Convert("CP932", "UTF-16BE", Bytes.substr(i, n));
    out += one.empty() ? std::string("?") : one;
    // The loop adds 2 itself, so a pair at 0 continues at 4.
    i += n - 2;
  }
  return out;
}

}  // namespace jv::dwg

namespace jv::dwg {

std::string SubstituteFaceName(std::string_view Utf8Name) { return SubstituteFontFaceUtf8(Utf8Name); }

}  // namespace jv::dwg
