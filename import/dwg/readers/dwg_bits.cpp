#include "import/dwg/readers/dwg_bits.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>

namespace jv::dwg {

namespace {

// The check sum's step for a byte value, eight bytes back from the end of
// a run of eight (table 0: the last byte), so that eight bytes take one
// step of eight look-ups that do not wait on each other.
constexpr std::array<std::array<std::uint16_t, 256>, 8> kCrcTables = [] {
  std::array<std::array<std::uint16_t, 256>, 8> t{};
  for (unsigned i = 0; i < 256; ++i) {
    unsigned c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xA001u : c >> 1;
    t[0][i] = static_cast<std::uint16_t>(c);
  }
  for (std::size_t k = 1; k < 8; ++k)
    for (unsigned i = 0; i < 256; ++i)
      t[k][i] = static_cast<std::uint16_t>((t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFFu]);
  return t;
}();

}  // namespace

std::uint16_t DwgCrc16(std::span<const std::uint8_t> bytes, std::uint16_t seed) {
  const auto& t = kCrcTables;
  unsigned c = seed;
  const std::uint8_t* p = bytes.data();
  std::size_t n = bytes.size();
  for (; n >= 8; n -= 8, p += 8) {
    c ^= p[0] | (p[1] << 8);
    c = t[7][c & 0xFFu] ^ t[6][c >> 8] ^ t[5][p[2]] ^ t[4][p[3]] ^ t[3][p[4]] ^ t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]];
  }
  for (; n > 0; --n, ++p) c = (c >> 8) ^ t[0][(c ^ *p) & 0xFFu];
  return static_cast<std::uint16_t>(c);
}

TdwgBits::TdwgBits(std::span<const std::uint8_t> data, std::uint64_t bitPos)
    : data_(data), pos_(bitPos) {}

bool TdwgBits::Short(std::uint64_t count) {
  failed_ = true;
  // Keep stepping so that positions stay meaningful to callers that compare
  // them with an end; saturate instead of wrapping.
  pos_ = count > std::numeric_limits<std::uint64_t>::max() - pos_
             ? std::numeric_limits<std::uint64_t>::max()
             : pos_ + count;
  return false;
}

// The bytes under the bits are all there: the one after the last only
// when the cursor is not byte-aligned, and then the checked bits reach
// into it. Where nine bytes remain they are taken in one load.
template <unsigned N> std::uint64_t TdwgBits::TakeLittleEndian() {
  static_assert(N >= 1 && N <= 8);
  const std::size_t index = static_cast<std::size_t>(pos_ >> 3);
  const unsigned shift = static_cast<unsigned>(pos_ & 7);
  const std::uint8_t* p = data_.data() + index;
  std::uint64_t v = 0;
  if (index + 9 <= data_.size()) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    if constexpr (std::endian::native == std::endian::little) w = __builtin_bswap64(w);
    // the next 64 bits of the stream, the first on top
    if (shift != 0) w = (w << shift) | (p[8] >> (8 - shift));
    v = __builtin_bswap64(w);
  } else {
    for (unsigned i = 0; i < N; ++i) {
      const unsigned byte = shift == 0 ? p[i] : ((p[i] << shift) | (p[i + 1] >> (8 - shift))) & 0xFFu;
      v |= std::uint64_t{byte} << (8 * i);
    }
  }
  if constexpr (N < 8) v &= (std::uint64_t{1} << (8 * N)) - 1;
  pos_ += N * 8;
  return v;
}

void TdwgBits::Fail() {
  failed_ = true;
  pos_ = std::max(pos_, EndPos());
}

void TdwgBits::Skip(std::int64_t bits) {
  if (bits < 0) {
    const std::uint64_t back = std::uint64_t{0} - static_cast<std::uint64_t>(bits);
    if (back > pos_)
      Fail();
    else
      pos_ -= back;
    return;
  }
  const std::uint64_t forward = static_cast<std::uint64_t>(bits);
  if (Have(forward)) pos_ += forward;
}

void TdwgBits::ReadBytes(std::span<std::uint8_t> out) {
  if (!Have(std::uint64_t{out.size()} * 8)) {
    for (auto& b : out) b = 0;
    return;
  }
  Copy(out.data(), out.size());
}

void TdwgBits::Copy(std::uint8_t* out, std::size_t n) {
  const std::uint8_t* p = data_.data() + (pos_ >> 3);
  const unsigned shift = static_cast<unsigned>(pos_ & 7);
  if (shift == 0) {
    std::copy(p, p + n, out);
  } else {
    for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<std::uint8_t>((p[i] << shift) | (p[i + 1] >> (8 - shift)));
  }
  pos_ += std::uint64_t{n} * 8;
}

std::string TdwgBits::ReadBytes(std::size_t n) {
  // A count beyond the whole data cannot fit; checking it first also keeps
  // the bit count from wrapping.
  if (n > data_.size()) {
    Fail();
    return {};
  }
  if (!Have(std::uint64_t{n} * 8)) return {};
  std::string s(n, '\0');
  Copy(reinterpret_cast<std::uint8_t*>(s.data()), n);
  return s;
}

int TdwgBits::ReadRS() { return Have(16) ? static_cast<std::int16_t>(TakeLittleEndian<2>()) : 0; }

std::int32_t TdwgBits::ReadRL() { return Have(32) ? static_cast<std::int32_t>(TakeLittleEndian<4>()) : 0; }

double TdwgBits::ReadRD() { return Have(64) ? Checked(std::bit_cast<double>(TakeLittleEndian<8>())) : 0.0; }

int TdwgBits::ReadBS() {
  switch (ReadBB()) {
    case 0: return ReadRS();
    case 1: return ReadRC();
    case 2: return 0;
    default: return 256;
  }
}

std::int32_t TdwgBits::ReadBL() {
  switch (ReadBB()) {
    case 0: return ReadRL();
    case 1: return ReadRC();
    default: return 0;
  }
}

double TdwgBits::ReadBD() {
  switch (ReadBB()) {
    case 0: return ReadRD();
    case 1: return 1.0;
    default: return 0.0;
  }
}

// The code says how many of the default's bytes the file replaces: the
// low four, the low six, or all eight.
double TdwgBits::ReadDD(double defaultValue) {
  std::uint64_t bits = std::bit_cast<std::uint64_t>(defaultValue);
  switch (ReadBB()) {
    case 0:
      break;
    case 1: {
      const std::uint64_t low = Have(32) ? TakeLittleEndian<4>() : 0;
      bits = (bits & 0xFFFFFFFF00000000u) | low;
      break;
    }
    case 2: {
      const std::uint64_t middle = Have(16) ? TakeLittleEndian<2>() : 0;
      const std::uint64_t low = Have(32) ? TakeLittleEndian<4>() : 0;
      bits = (bits & 0xFFFF000000000000u) | (middle << 32) | low;
      break;
    }
    default:
      return ReadRD();
  }
  return Checked(std::bit_cast<double>(bits));
}

TFPoint TdwgBits::Read2RD() {
  const double x = ReadRD();
  return {x, ReadRD(), 0.0};
}

TFPoint TdwgBits::Read3RD() {
  const double x = ReadRD();
  const double y = ReadRD();
  return {x, y, ReadRD()};
}

TFPoint TdwgBits::Read2BD() {
  const double x = ReadBD();
  return {x, ReadBD(), 0.0};
}

TFPoint TdwgBits::Read3BD() {
  const double x = ReadBD();
  const double y = ReadBD();
  return {x, y, ReadBD()};
}

double TdwgBits::ReadBT(std::uint8_t version) {
  if (version >= kDwgR2000 && ReadB() == 1) return 0.0;
  return ReadBD();
}

TFPoint TdwgBits::ReadBE(std::uint8_t version) {
  if (version >= kDwgR2000 && ReadB() == 1) return {0.0, 0.0, 1.0};
  return Read3BD();
}

// A negative length can only come from damage: it reads as an empty text
// and fails the stream.
std::string TdwgBits::ReadT() {
  const int n = ReadBS();
  if (n < 0) {
    Fail();
    return {};
  }
  if (n == 0) return {};
  return ReadBytes(static_cast<std::size_t>(n));
}

std::int32_t TdwgBits::ReadH(std::int32_t ref, int& code) {
  const bool wasFailed = failed_;
  const int head = ReadRC();
  code = head >> 4;
  std::uint32_t value = 0;
  for (int i = head & 0x0F; i > 0; --i) value = (value << 8) | static_cast<std::uint32_t>(ReadRC());
  if (failed_ && !wasFailed) return 0;
  // Handles wrap like the 32-bit integers they are kept in.
  const auto base = static_cast<std::uint32_t>(ref);
  switch (code) {
    case 6: return static_cast<std::int32_t>(base + 1);
    case 8: return static_cast<std::int32_t>(base - 1);
    case 10: return static_cast<std::int32_t>(base + value);
    case 12: return static_cast<std::int32_t>(base - value);
    default: return static_cast<std::int32_t>(value);
  }
}

std::int32_t TdwgBits::ReadH(std::int32_t ref) {
  int code = 0;
  return ReadH(ref, code);
}

// Only the first five bytes carry bits; longer chains are consumed so that
// the next value starts where the file puts it. A chain that runs into the
// end stops there (the zero read has a clear high bit) and reads as 0.
std::uint32_t TdwgBits::ReadUMC() {
  const bool wasFailed = failed_;
  std::uint32_t value = 0;
  for (int i = 0;; ++i) {
    const int b = ReadRC();
    if (i < 5) value |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
    if ((b & 0x80) == 0) return failed_ && !wasFailed ? 0 : value;
  }
}

std::int32_t TdwgBits::ReadMC() {
  const bool wasFailed = failed_;
  std::uint32_t value = 0;
  unsigned shift = 0;
  for (;;) {
    const int b = ReadRC();
    if ((b & 0x80) == 0) {
      if (failed_ && !wasFailed) return 0;
      if (shift < 32) value |= static_cast<std::uint32_t>(b & 0x3F) << shift;
      return static_cast<std::int32_t>((b & 0x40) != 0 ? 0u - value : value);
    }
    if (shift < 32) value |= static_cast<std::uint32_t>(b & 0x7F) << shift;
    shift += 7;
  }
}

}  // namespace jv::dwg
