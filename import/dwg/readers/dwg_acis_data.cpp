/*
 * Turns the ACIS data at a bit cursor into one stored text form, whichever of two encodings it
 * came in. ReadACISData picks the path from a leading flag: text blocks are recoded character by
 * character as they arrive, while binary blocks are gathered up to the end marker, passed whole
 * through ConvertSAB and then XORed with 0x5F. Reads are cut to the end the caller gives, so the
 * cursor position on return matters. ScanRegionHandles continues from that position and looks for
 * the byte pair that precedes the handles.
 */
#include "import/dwg/readers/dwg_acis_data.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace jv::dwg {

namespace {

constexpr char kSeparator = '\x7F';

// Bytes left before EndBit, counted from the cursor.
std::uint64_t BytesLeft(const TdwgBits& Bits, std::uint64_t EndBit) {
  // A cursor at or past the end gives 0 instead of wrapping the unsigned difference, and a partial
  // last byte is not counted: 15 bits left give 1.
  const std::uint64_t end = std::min(EndBit, Bits.EndPos());
  return Bits.Pos() < end ? (end - Bits.Pos()) / 8 : 0;
}

void AppendInt(std::string& Out, std::int32_t V) {
  char buf[16];
  Out.append(buf, std::to_chars(buf, buf + sizeof buf, V).ptr);
}

// The shortest text that reads back as the same double, whatever the
// locale: the SAT text carries what the binary data held, not six digits
// (an edge at 11789.649091 came in at 11789.6).
void AppendDouble(std::string& Out, double V) {
  char buf[32];
  Out.append(buf, std::to_chars(buf, buf + sizeof buf, V).ptr);
}

}  // namespace

std::string ConvertSAB(std::string_view Sab) {
  std::string out;
  out.reserve(Sab.size() * 2);
  const auto* p = reinterpret_cast<const unsigned char*>(Sab.data());
  const size_t n = Sab.size();
  size_t i = 0;
  // Since i never passes n, the subtraction cannot wrap. The readers below do no check of their
  // own, so each case asks here first; a token cut short ends the conversion with the text made so
  // far.
  auto have = [&](size_t k) { return n - i >= k; };
  auto int32 = [&] {
    std::int32_t v;
    std::memcpy(&v, p + i, 4);
    i += 4;
    return v;
  };
  auto real = [&] {
    double v;
    std::memcpy(&v, p + i, 8);
    i += 8;
    return v;
  };
  // Set while the latest tag 14 word is "intcurve" and cleared by the next tag 21, so of two zero
  // values after that word the first gives "full" and the second "open".
  bool intcurve = false;
  std::string last_enum;
  while (i < n) {
    const unsigned char tag = p[i++];
    switch (tag) {
      case 4:
        if (!have(4)) return out;
        out += kSeparator;
        AppendInt(out, int32());
        break;
      case 6:
        if (!have(8)) return out;
        out += kSeparator;
        AppendDouble(out, real());
        break;
      case 7: {
        // The length byte itself is counted, hence 1 + p[i]: a string of 5 needs 6 bytes from
        // here.
        if (!have(1) || !have(1 + p[i])) return out;
        const size_t len = p[i++];
        out += kSeparator;
        AppendInt(out, static_cast<std::int32_t>(len));
        out += kSeparator;
        out.append(reinterpret_cast<const char*>(p + i), len);
        i += len;
        break;
      }
      case 12:
        if (!have(4)) return out;
        out += kSeparator;
        out += '$';
        AppendInt(out, int32());
        break;
      case 13:
      case 14: {
        if (!have(1) || !have(1 + p[i])) return out;
        const size_t len = p[i++];
        const std::string_view word(reinterpret_cast<const char*>(p + i), len);
        out += word;
        i += len;
        // Tag 14 words are joined to the word that follows: 14 "ellipse" then 13 "curve" gives
        // "ellipse-curve".
        if (tag == 14) {
          out += '-';
          intcurve = word == "intcurve";
        }
        break;
      }
      case 15: out += "\x7F{"; break;
      case 16: out += "\x7F}"; break;
      case 17: out += "\x7F#"; break;
      case 19:
      case 20:
        if (!have(24)) return out;
        for (int k = 0; k < 3; ++k) {
          out += kSeparator;
          AppendDouble(out, real());
        }
        break;
      case 21: {
        if (!have(1)) return out;
        const unsigned char v = p[i++];
        // Other values give no word of their own: the previous one again.
        if (v == 0)
          last_enum = intcurve ? "\x7F" "full" : "\x7F" "open";
        else if (v == 2)
          last_enum = "\x7F" "periodic";
        out += last_enum;
        intcurve = false;
        break;
      }
      default: break;
    }
  }
  return out;
}

TdwgACISData ReadACISData(TdwgBits& Bits, std::uint64_t EndBit) {
  TdwgACISData data;
  data.TextSource = Bits.ReadBB() != 0;
  if (Bits.ReadRC() != 0x40) return data;
  Bits.ReadBD();
  std::string& text = data.Text;
  for (;;) {
    // Text blocks carry their own length and a length of 0 ends them; binary data has none and is
    // taken in steps of 1024 until the marker turns up or the bytes run out.
    const std::uint64_t size = data.TextSource ? static_cast<std::uint32_t>(Bits.ReadBL()) : 1024;
    const std::uint64_t count = std::min(size, BytesLeft(Bits, EndBit));
    if (size == 0 || count == 0 || Bits.Failed()) break;
    const std::string block = Bits.ReadBytes(static_cast<size_t>(count));
    if (data.TextSource) {
      for (unsigned char c : block) {
        // A tab ends up like a space: 0x9F - 0x20 is 0x7F, and XOR 0x5F makes that 0x20 again.
        if (c == '\t')
          text += ' ';
        else if (c >= 0x20 && c <= 0x7F)
          text += static_cast<char>((0x9F - c) ^ 0x5F);
      }
      continue;
    }
    // The marker may straddle two blocks: search from where it could start.
    const size_t from = text.size() >= kAcisEndMarker.size() ? text.size() - kAcisEndMarker.size() + 1 : 0;
    text += block;
    const size_t at = text.find(kAcisEndMarker, from);
    if (at != std::string::npos) {
      const size_t beyond = text.size() - (at + kAcisEndMarker.size());
      // The last block usually reads beyond the marker; stepping back leaves the cursor right
      // behind it, where the object's next fields begin.
      Bits.Skip(-static_cast<std::int64_t>(beyond * 8));
      text.resize(at);
      break;
    }
  }
  if (!data.TextSource) {
    // Converted only once complete, because a token may be split between two blocks.
    text = ConvertSAB(text);
    for (char& c : text) c = static_cast<char>(c ^ 0x5F);
  }
  return data;
}

bool ScanRegionHandles(TdwgBits& Bits, std::uint64_t EndBit) {
  for (int scanned = 0; scanned < 64 && BytesLeft(Bits, EndBit) > 0; ++scanned) {
    if (Bits.ReadRC() != 0x41 || BytesLeft(Bits, EndBit) == 0) continue;
    if (Bits.ReadRC() == 0x35) return true;
    // The byte just read may itself start the pair, as in 41 41 35, so it is given back. When
    // nothing is found the cursor stays where the scan stopped, and the caller has to restore it.
    Bits.Skip(-8);
  }
  return false;
}

}  // namespace jv::dwg
