/*
 * Turns a QX4 element stream into calls on a TPanelStore. After a fixed head, each record is a
 * 32-bit word, a payload whose size follows from the type in that word, and the texts that the
 * payload marks as present. ReadQx4Preview cuts the stream into such records and passes them to
 * Qx4Reader, which adds the figures and keeps the page names and the page scale for later records.
 * A page record therefore has to precede the elements that use its name as their layer. ReadError
 * and MathError unwind to ReadQx4Preview, which turns them into the returned message.
 */
#include "import/panel/qx4_preview_reader.h"

#include <array>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <optional>

#include "core/files/byte_io.h"
#include "import/panel/cad_panel.h"
#include "import/panel/full_width_text.h"

namespace {

constexpr std::size_t kHeadBytes = 1154;
constexpr uint8_t kArrow = 9;
// Every figure of the title file gets this colour; the colour in its own word is not used.
constexpr int kQx4FrameColor = 14;
constexpr int kPageType = 255;

// Where reading stopped short: the file ended inside a record.
struct ReadError {};
// A value the arithmetic cannot take (a cosine outside -1..1, a zero scale).
struct MathError {};

// The fields of the element word (and of the title file's figure word).
struct Word {
  // Only type 7 uses segments and only type 18 uses inner. For title figures just type and
  // lineType count.
  int type, page, lineType, color, segments, width;
  bool inner;
};

// Only the low three bits count, so callers pass the shifted word unmasked. Codes 1 and 2 both
// give 2, and 5 to 7 give 0.
int LineTypeCode(uint32_t bits) {
  static constexpr std::array<int, 8> kCodes{0, 2, 2, 3, 4, 0, 0, 0};
  return kCodes[bits & 7];
}

// Example: 0x81080001 gives type 1, page 0, line type 0, color 2 (stored 1, plus 1), segments 1,
// width 2 (bit 31 set) and inner false (bit 30 clear).
Word DecodeWord(uint32_t w) {
  return {static_cast<int>(w & 0xFF),
          static_cast<int>((w >> 8) & 0xFF),
          LineTypeCode(w >> 16),
          static_cast<int>((w >> 19) & 15) + 1,
          static_cast<int>((w >> 24) & 15),
          static_cast<int>(w >> 31) + 1,
          ((w >> 30) & 1) != 0};
}

// Payload size by type; nothing for a type the stream does not list.
std::optional<std::size_t> Qx4PayloadBytes(int type) {
  // The stream carries no record lengths, so these sizes alone lead to the next record. Types that
  // draw nothing, such as 4 and 6, are listed too so that they can be stepped over.
  switch (type) {
    case 0: return 16;
    case 1: return 32;
    case 2: case 3: return 40;
    case 4: return 36;
    case 5: return 56;
    case 6: case 7: return 64;
    case 16: case 17: return 52;
    case 18: case 19: return 44;
    case 20: return 52;
    case 21: return 24;
    case 22: case 23: case 24: return 48;
    case 32: case 33: return 20;
    case 34: case 35: case 36: return 32;
    case 37: return 28;
    case kPageType: return 44;
    default: return std::nullopt;
  }
}

// Offsets of the text-presence words in the payload, in text order.
std::span<const int> PresenceOffsets(int type) {
  static constexpr int k4[] = {32}, k16[] = {40, 44, 48}, k17[] = {40}, k18[] = {32}, k19[] = {32, 36, 40},
                       k21[] = {16, 20}, k22[] = {36, 40, 44}, k32[] = {16}, k37[] = {20, 24}, k255[] = {36, 40};
  // The position in each list is the text's index in Record: for a page record, offset 36
  // announces t[0], the title file's name, and offset 40 announces t[1], the page name.
  switch (type) {
    case 4: return k4;
    case 16: case 20: return k16;
    case 17: return k17;
    case 18: return k18;
    case 19: return k19;
    case 21: return k21;
    case 22: case 23: case 24: return k22;
    case 32: case 33: return k32;
    case 37: return k37;
    case kPageType: return k255;
    default: return {};
  }
}


// Throwing here spares the stream loop a check after each read; TitleFile mostly checks failed()
// itself, because a short title file is no error of the drawing.
std::span<const uint8_t> Take(jv::ByteReader& r, std::size_t n) {
  auto s = r.take(n);
  if (r.failed()) throw ReadError{};
  return s;
}

// A length byte and that many bytes of text, which ends at its first zero.
std::string LengthText(jv::ByteReader& r) {
  const uint8_t n = Take(r, 1)[0];
  return jv::FixedText(Take(r, n));
}

// Holds references to the store and the look-up, so both must outlive the reader. The page number
// is eight bits wide, so 256 names cover every index.
class Qx4Reader {
 public:
  Qx4Reader(TPanelStore& panel, bool firstPageOnly, const TPreviewFileLookup& titles)
      : panel_(panel), firstPageOnly_(firstPageOnly), titles_(titles) {}

  // False at a type the stream does not list.
  bool Record(const Word& w, const TRecordFields& p, const std::array<std::string, 3>& t);
  // Raised by types 0 to 3 only; the lines of a type 7 record do not count.
  int added = 0;

 private:
  void Page(const Word& w, const TRecordFields& p, const std::array<std::string, 3>& t);
  void TitleFile(const std::string& name, double ox, double oy);

  TPanelStore& panel_;
  bool firstPageOnly_;
  const TPreviewFileLookup& titles_;
  std::array<std::string, 256> pageNames_;
  double pageScale_ = 1.0;
};

bool Qx4Reader::Record(const Word& w, const TRecordFields& p, const std::array<std::string, 3>& t) {
  const std::string& layer = pageNames_[w.page];
  // The two flags differ when all pages are wanted: a line on page 3 is then added, but types 7
  // and 16 to 20 are still taken from page 0 only.
  const bool shown = !firstPageOnly_ || w.page == 0;
  const bool firstPage = w.page == 0;
  // Indexes the payload as 32-bit floats: f(3) reads offset 12.
  auto f = [&](int i) { return p.F32(4 * i); };
  switch (w.type) {
    case 0:
      if (!shown) break;
      panel_.AddPoint(p.F64(0), p.F64(8), w.color, layer);
      ++added;
      break;
    case 1:
      if (!shown) break;
      panel_.AddLine(p.F64(0), p.F64(8), p.F64(16), p.F64(24), w.lineType, w.width, w.color, layer);
      ++added;
      break;
    case 2:
      if (!shown) break;
      panel_.AddCircle(p.F64(0), p.F64(8), p.F64(16), w.lineType, w.width, w.color, layer);
      ++added;
      break;
    case 3:
      if (!shown) break;
      panel_.AddArc(p.F64(0), p.F64(8), p.F64(16), p.F64(24), p.F64(32), w.lineType, w.width, w.color, layer);
      ++added;
      break;
    case 5:
      if (!shown) break;
      panel_.AddElps(p.F64(0), p.F64(8), p.F64(16), p.F64(24), p.F64(32), p.F64(40), p.F64(48), w.lineType,
                     w.width, 0, layer);
      break;
    case 7:
      // The payload is four arrays of four floats, one per coordinate: segment 1 runs from the
      // values at offsets 4 and 20 to those at 36 and 52.
      if (!firstPage) break;
      // The arrays hold four segments; a larger count takes those four.
      for (int i = 0; i < std::min(w.segments, 4); ++i)
        panel_.AddLine(p.F32(4 * i), p.F32(16 + 4 * i), p.F32(32 + 4 * i), p.F32(48 + 4 * i), w.lineType,
                       w.width, w.color, layer);
      break;
    case 16: {
      if (!firstPage) break;
      const double c = p.F32(24);
      // Written as a negated range test so that a NaN, which fails both comparisons, is rejected
      // as well.
      if (!(c >= -1.0 && c <= 1.0)) throw MathError{};
      double angle = std::acos(c);
      // acos yields only 0 to pi, so the sign of the value at offset 28 selects the other half
      // turn: cosine 0 gives pi/2, or 3*pi/2 when that value is negative.
      if (p.F32(28) < 0) angle = 2 * std::numbers::pi - angle;
      panel_.AddDim(f(0), f(1), f(2), f(3), f(4), f(5), angle, kArrow, kArrow, w.color, ToFullWidth(t[0]), layer);
      break;
    }
    case 17:
      if (!firstPage) break;
      panel_.AddDimCf(f(0), f(1), f(2), f(3), f(4), f(5), kArrow, w.color, ToFullWidth(t[0]), layer);
      break;
    case 18:
      if (!firstPage) break;
      if (w.inner)
        panel_.AddDimRin(f(0), f(1), f(2), f(3), f(4), f(5), kArrow, w.color, ToFullWidth(t[0]), layer);
      else
        panel_.AddDimR(f(0), f(1), f(2), f(3), f(4), f(5), kArrow, w.color, ToFullWidth(t[0]), layer);
      break;
    case 19:
      if (!firstPage) break;
      panel_.AddDimPie(f(0), f(1), f(2), f(3), f(4), kArrow, kArrow, w.color, ToFullWidth(t[0]), layer);
      break;
    case 20:
      if (!firstPage) break;
      panel_.AddDimAngl(f(0), f(1), f(2), f(3), f(4), f(5), f(6), f(7), kArrow, kArrow, w.color,
                        ToFullWidth(t[0]), layer);
      break;
    case 32:
      if (!shown) break;
      // The fourth value is multiplied by the dimension scale, which is 1.0 until the record of
      // page 0 sets it.
      panel_.AddText(f(0), f(1), f(2), f(3) * panel_.DimScale(), w.color, ToFullWidth(t[0]), layer);
      break;
    case 33:
      if (!shown) break;
      panel_.AddTxArrow(f(0), f(1), f(2), f(3), kArrow, w.color, t[0], layer);
      break;
    case 34:
      if (!shown) break;
      panel_.AddSecAr1(f(0), f(1), f(2), f(3), kArrow, w.color, layer);
      break;
    case 35:
      if (!shown) break;
      panel_.AddSecAr2(f(0), f(1), f(2), f(3), f(4), f(5), kArrow, w.color, layer);
      break;
    case 36:
      if (!shown) break;
      panel_.AddSecAr3(f(0), f(1), f(2), f(3), f(4), f(5), f(6), f(7), kArrow, w.color, layer);
      break;
    case 37:
      if (!shown) break;
      panel_.AddBaln(f(0), f(1), f(2), f(3), f(4), kArrow, w.color, ToFullWidth(t[0]), layer);
      break;
    case kPageType:
      Page(w, p, t);
      break;
    case 4: case 6: case 21: case 22: case 23: case 24:
      break;  // their texts are read and dropped
    default:
      // Qx4PayloadBytes lists the same types as this switch, so a type added to one must be added
      // to the other.
      return false;
  }
  return true;
}

// Each page's name is kept, but only page 0 sets the scales and draws the frame. The name and
// pageScale_ are stored before TitleFile runs, because it reads both.
void Qx4Reader::Page(const Word& w, const TRecordFields& p, const std::array<std::string, 3>& t) {
  pageNames_[w.page] = t[1];
  if (w.page != 0) return;
  pageScale_ = p.F64(20);
  panel_.SetDimScale(p.F64(28));
  TitleFile(t[0], p.F64(4), p.F64(12));
}

void Qx4Reader::TitleFile(const std::string& name, double ox, double oy) {
  if (!titles_) return;
  const auto bytes = titles_(name);
  if (!bytes) return;
  jv::ByteReader r(*bytes);
  const auto magic = r.take(11);
  if (r.failed() || jv::FixedText(magic) != "HVTITLE V4") return;
  // Tested only once a title file has been accepted, so a zero scale does no harm to a drawing
  // without one.
  if (pageScale_ == 0) throw MathError{};
  // Title coordinates are divided by the page scale and then moved to the origin: with scale 0.5
  // and ox 10, x 20 becomes 20 * 2 + 10 = 50.
  const double s = 1.0 / pageScale_;
  const std::string& layer = pageNames_[0];
  // A figure cut short by the end of the file is not added.
  while (r.remaining() >= 4) {
    const Word w = DecodeWord(r.i32());
    const auto size = w.type == 1 ? 32 : w.type == 2 || w.type == 3 ? 40 : w.type == 32 ? 20 : 0;
    const TRecordFields p(r.take(size));
    if (r.failed()) return;
    if (w.type == 1) {
      panel_.AddLine(p.F64(0) * s + ox, p.F64(8) * s + oy, p.F64(16) * s + ox, p.F64(24) * s + oy, w.lineType, 1,
                     kQx4FrameColor, layer);
    } else if (w.type == 2) {
      panel_.AddCircle(p.F64(0) * s + ox, p.F64(8) * s + oy, p.F64(16) * s, w.lineType, 1, kQx4FrameColor, layer);
    } else if (w.type == 3) {
      panel_.AddArc(p.F64(0) * s + ox, p.F64(8) * s + oy, p.F64(16) * s, p.F64(24), p.F64(32), w.lineType, 1,
                    kQx4FrameColor, layer);
    } else if (w.type == 32 && p.I32(16) != -1) {
      std::string text;
      try {
        text = LengthText(r);
      } catch (const ReadError&) {
        // Caught here so that a title text cut short ends only the frame; the drawing's own
        // records are still read.
        return;
      }
      panel_.AddText(p.F32(0) * s + ox, p.F32(4) * s + oy, p.F32(8), p.F32(12) * s, kQx4FrameColor, text, layer);
    }
  }
}

}  // namespace

std::string ReadQx4Preview(TPanelStore& panel, std::span<const uint8_t> bytes, bool firstPageOnly,
                           const TPreviewFileLookup& titleFiles) {
  // Clears a scale left by an earlier drawing, since a stream without a record for page 0 sets
  // none.
  panel.SetDimScale(1.0);
  Qx4Reader reader(panel, firstPageOnly, titleFiles);
  jv::ByteReader r(bytes);
  try {
    // The head is skipped unread; a file shorter than it ends with the read error and count 0.
    Take(r, kHeadBytes);
    // One to three bytes left over end the reading without an error, whereas a whole word with a
    // cut payload throws.
    while (r.remaining() >= 4) {
      const Word w = DecodeWord(static_cast<uint32_t>(r.i32()));
      const auto size = Qx4PayloadBytes(w.type);
      if (!size) break;
      const TRecordFields p(Take(r, *size));
      std::array<std::string, 3> texts;
      std::size_t k = 0;
      for (int at : PresenceOffsets(w.type)) {
        // Texts are read even for types that draw nothing, or the next word would be taken from
        // inside a text. The index advances for an absent text too, so a page record without a
        // title name still has its page name in t[1].
        if (p.I32(at) != -1) texts[k] = LengthText(r);
        ++k;
      }
      if (!reader.Record(w, p, texts)) break;
    }
  } catch (const ReadError&) {
    return "QX4 Read Error Line is : " + std::to_string(reader.added);
  } catch (const MathError&) {
    return "MathError";
  }
  return {};
}

std::string TCADPanel::ReadQX4(const std::string& fileName, bool FirstPageOnly) {
  const auto bytes = PreviewFileBytes(fileName);
  if (!bytes) return fileName + "Is Not Found...";
  // The temporary look-up lives until this full expression ends, which covers the reader's
  // reference to it.
  return ReadQx4Preview(*this, *bytes, FirstPageOnly, PreviewFilesIn(TitlePath));
}
