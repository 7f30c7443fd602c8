#pragma once
// Hand assembly of bit strings for the DWG reader tests: bits are written
// most significant first, as the format stores them, and packed into bytes
// padded with zero bits.

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

class BitString {
 public:
  // '0' and '1' are bits; anything else (blanks) only helps reading.
  BitString& Bits(std::string_view s) {
    for (char c : s)
      if (c == '0' || c == '1') bits_ += c;
    return *this;
  }
  BitString& Byte(int b) {
    for (int i = 7; i >= 0; --i) bits_ += ((b >> i) & 1) != 0 ? '1' : '0';
    return *this;
  }
  BitString& Bytes(std::initializer_list<int> bytes) {
    for (int b : bytes) Byte(b);
    return *this;
  }
  BitString& Text(std::string_view s) {
    for (char c : s) Byte(static_cast<unsigned char>(c));
    return *this;
  }
  // An IEEE double in the file's little-endian byte order.
  BitString& Double(double v) {
    const auto u = std::bit_cast<std::uint64_t>(v);
    for (int i = 0; i < 8; ++i) Byte(static_cast<int>((u >> (8 * i)) & 0xFF));
    return *this;
  }
  std::size_t Size() const { return bits_.size(); }
  // Writes B over the bits from `at` on: a field whose value is known only
  // once what follows it is written.
  BitString& Overwrite(std::size_t at, const BitString& B) {
    bits_.replace(at, B.bits_.size(), B.bits_);
    return *this;
  }
  std::vector<std::uint8_t> Pack() const {
    std::vector<std::uint8_t> out((bits_.size() + 7) / 8, 0);
    for (std::size_t i = 0; i < bits_.size(); ++i)
      if (bits_[i] == '1') out[i / 8] |= static_cast<std::uint8_t>(0x80 >> (i % 8));
    return out;
  }

 private:
  std::string bits_;
};
