#include "platform/text/cp932.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/codepages/drawing_code_pages.h"
#include "platform/text/cp932_qt.h"

namespace jv {
namespace {

class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv cannot convert CP932");
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts the whole input; on a byte sequence the source cannot decode,
  // calls on_bad with the bytes left (which may append a replacement) and
  // skips `skip` bytes.
  template <class OnBad>
  bool Run(std::string_view in, std::string& out, OnBad on_bad) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in.data());
    size_t left = in.size();
    char buf[512];
    while (left > 0) {
      char* dst = buf;
      size_t room = sizeof buf;
      size_t r = iconv(cd_, &src, &left, &dst, &room);
      out.append(buf, dst - buf);
      if (r != static_cast<size_t>(-1)) continue;
      if (errno == E2BIG) continue;
      // EILSEQ or EINVAL (cut sequence at the end)
      size_t skip = 1;
      if (!on_bad(out, reinterpret_cast<const unsigned char*>(src), left, skip)) return false;
      src += skip;
      left -= skip;
    }
    char* dst = buf;
    size_t room = sizeof buf;
    iconv(cd_, nullptr, nullptr, &dst, &room);
    out.append(buf, dst - buf);
    return true;
  }

 private:
  iconv_t cd_;
};

Converter& Decoder() {
  static thread_local Converter c("UTF-8", "CP932");
  return c;
}
Converter& Encoder() {
  static thread_local Converter c("CP932", "UTF-8");
  return c;
}

// Lead bytes each followed by their continuation bytes.
bool IsUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    const size_t n = b < 0x80 ? 1 : (b >= 0xC2 && b < 0xE0) ? 2 : (b >= 0xE0 && b < 0xF0) ? 3 : (b >= 0xF0 && b < 0xF5) ? 4 : 0;
    if (n == 0 || n > s.size() - i) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

bool IsCp932TrailByte(unsigned char b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

// The code point of the UTF-8 sequence at `i` (valid by construction),
// and its length.
uint32_t CodePointAt(std::string_view s, size_t i, size_t& n) {
  const auto b = static_cast<unsigned char>(s[i]);
  n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
  uint32_t c = n == 1 ? b : b & (0x7F >> n);
  for (size_t k = 1; k < n && i + k < s.size(); ++k) c = c << 6 | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  return c;
}

}  // namespace

std::string Utf8FromCp932(std::string_view cp932) {
  std::string out;
  out.reserve(cp932.size() * 2);
  Decoder().Run(cp932, out, [](std::string& o, const unsigned char* b, size_t left, size_t& skip) {
    // A valid lead byte with an undecodable trail eats both bytes, as one
    // character does on screen.
    skip = (IsCp932LeadByte(*b) && left >= 2) ? 2 : 1;
    o += "\xEF\xBF\xBD";
    return true;
  });
  return out;
}

std::optional<std::string> Cp932FromUtf8(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  bool ok = Encoder().Run(utf8, out, [](std::string&, const unsigned char*, size_t, size_t&) { return false; });
  if (!ok) return std::nullopt;
  return out;
}

std::string Cp932FromUtf8Replacing(std::string_view utf8) {
  size_t replaced = 0;
  return Cp932FromUtf8Replacing(utf8, replaced);
}

std::string Cp932FromUtf8Replacing(std::string_view utf8, size_t& replaced) {
  std::string out;
  out.reserve(utf8.size());
  Encoder().Run(utf8, out, [&replaced](std::string& o, const unsigned char* b, size_t left, size_t& skip) {
    // A lead byte and its continuation bytes stand for one character.
    const size_t n = *b >= 0xF0 ? 4 : *b >= 0xE0 ? 3 : *b >= 0xC0 ? 2 : 1;
    skip = 1;
    while (skip < std::min(n, left) && (b[skip] & 0xC0) == 0x80) ++skip;
    o += '?';
    ++replaced;
    return true;
  });
  return out;
}

std::string Cp932Repaired(std::string_view cp932, size_t& replaced) {
  if (IsAsciiText(cp932)) return std::string(cp932);
  // Where the decoder stops, and how far each sequence it cannot read goes:
  // a lead byte takes the byte after it along unless that is ASCII, which
  // stays as the letter or digit of a word it may be.
  std::vector<std::pair<size_t, size_t>> bad;
  std::string decoded;
  Decoder().Run(cp932, decoded, [&](std::string&, const unsigned char* b, size_t left, size_t& skip) {
    skip = (IsCp932LeadByte(*b) && left >= 2 && b[1] >= 0x80) ? 2 : 1;
    bad.emplace_back(static_cast<size_t>(reinterpret_cast<const char*>(b) - cp932.data()), skip);
    return true;
  });
  if (bad.empty()) return std::string(cp932);
  std::string out;
  out.reserve(cp932.size());
  size_t at = 0;
  for (const auto& [offset, length] : bad) {
    out.append(cp932, at, offset - at);
    out += '?';
    at = offset + length;
  }
  out.append(cp932, at);
  replaced += bad.size();
  return out;
}

bool IsCp932Text(std::string_view bytes) {
  if (IsAsciiText(bytes)) return true;
  std::string decoded;
  return Decoder().Run(bytes, decoded, [](std::string&, const unsigned char*, size_t, size_t&) { return false; });
}

bool IsUtf8Text(std::string_view bytes) { return IsUtf8(bytes); }

std::string Cp932FromUtf16LeReplacing(const uint8_t* p, size_t units) {
  size_t replaced = 0;
  return Cp932FromUtf16LeReplacing(p, units, replaced);
}

std::string Cp932FromUtf16LeReplacing(const uint8_t* p, size_t units, size_t& replaced) {
  size_t lone = 0;
  std::string text = Cp932FromUtf8Replacing(Utf8FromUtf16(p, units, false, lone), replaced);
  replaced += lone;
  return text;
}

std::string Utf8FromUtf16(const uint8_t* p, size_t units, bool bigEndian, size_t& lone) {
  std::string utf8;
  utf8.reserve(units * 3);
  auto put = [&](uint32_t c) { AppendUtf8(utf8, c); };
  const int high = bigEndian ? 0 : 1;
  auto unit = [&](size_t i) { return static_cast<uint32_t>(p[2 * i + 1 - high] | (p[2 * i + high] << 8)); };
  for (size_t i = 0; i < units; ++i) {
    const uint32_t c = unit(i);
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < units && unit(i + 1) >= 0xDC00 && unit(i + 1) < 0xE000) {
      put(0x10000 + ((c - 0xD800) << 10) + (unit(i + 1) - 0xDC00));
      ++i;
    } else if (c >= 0xD800 && c < 0xE000) {
      utf8 += '?';
      ++lone;
    } else {
      put(c);
    }
  }
  return utf8;
}

std::string ReadableCp932(std::string_view bytes) {
  std::string utf8;
  if (IsUtf8(bytes)) {
    utf8 = bytes;
  } else {
    Decoder().Run(bytes, utf8, [](std::string&, const unsigned char* b, size_t left, size_t& skip) {
      // An unassigned pair is one broken character; a lead byte before a
      // byte that cannot follow it goes alone.
      skip = IsCp932LeadByte(*b) && left >= 2 && IsCp932TrailByte(b[1]) ? 2 : 1;
      return true;
    });
  }
  std::string kept;
  for (size_t i = 0, n = 0; i < utf8.size(); i += n) {
    const uint32_t c = CodePointAt(utf8, i, n);
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0xE000 && c <= 0xF8FF)) continue;
    kept.append(utf8, i, n);
  }
  return Cp932FromUtf8Replacing(kept);
}

std::string Cp932Literal(std::string_view utf8) {
  auto r = Cp932FromUtf8(utf8);
  return r ? *r : std::string();
}

QString QStringFromCp932(std::string_view cp932) {
  std::string u = Utf8FromCp932(cp932);
  return QString::fromUtf8(u.data(), static_cast<qsizetype>(u.size()));
}

std::optional<std::string> Cp932FromQString(const QString& text) {
  QByteArray u = text.toUtf8();
  return Cp932FromUtf8(std::string_view(u.constData(), static_cast<size_t>(u.size())));
}

std::string Cp932FromQStringReplacing(const QString& text, size_t& replaced) {
  // Most NC lines are ASCII, which is its own CP932.
  if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; })) {
    const QByteArray ascii = text.toLatin1();
    return std::string(ascii.constData(), static_cast<size_t>(ascii.size()));
  }
  const QByteArray u = text.toUtf8();
  return Cp932FromUtf8Replacing(std::string_view(u.constData(), static_cast<size_t>(u.size())), replaced);
}

std::vector<std::pair<qsizetype, qsizetype>> Cp932LackedCharacters(const QString& text) {
  std::vector<std::pair<qsizetype, qsizetype>> lacked;
  for (qsizetype start = 0; start <= text.size();) {
    qsizetype end = text.indexOf(QChar::ParagraphSeparator, start);
    if (end < 0) end = text.size();
    // A whole line at a time, as most hold nothing CP932 lacks.
    if (!Cp932FromQString(text.mid(start, end - start))) {
      for (qsizetype i = start; i < end;) {
        const qsizetype n = text[i].isHighSurrogate() && i + 1 < end && text[i + 1].isLowSurrogate() ? 2 : 1;
        if (!Cp932FromQString(text.mid(i, n))) lacked.emplace_back(i, n);
        i += n;
      }
    }
    start = end + 1;
  }
  return lacked;
}

}  // namespace jv
