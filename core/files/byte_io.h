// Little-endian byte reading and writing at file boundaries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace jv {

// Reads from a span and never passes its end: the first short read sets a
// sticky failure, returns zeros and consumes nothing more.
class ByteReader {
 public:
  explicit ByteReader(std::span<const uint8_t> data) : data_(data) {}

  std::size_t offset() const { return pos_; }
  std::size_t remaining() const { return data_.size() - pos_; }
  bool failed() const { return failed_; }

  bool bytes(void* out, std::size_t n) {
    if (failed_ || n > remaining()) {
      failed_ = true;
      std::memset(out, 0, n);
      return false;
    }
    std::memcpy(out, data_.data() + pos_, n);
    pos_ += n;
    return true;
  }
  std::span<const uint8_t> take(std::size_t n) {
    if (failed_ || n > remaining()) {
      failed_ = true;
      return {};
    }
    auto s = data_.subspan(pos_, n);
    pos_ += n;
    return s;
  }
  bool skip(std::size_t n) {
    if (failed_ || n > remaining()) {
      failed_ = true;
      return false;
    }
    pos_ += n;
    return true;
  }
  uint8_t u8() { return get<uint8_t>(); }
  int16_t i16() { return get<int16_t>(); }
  uint16_t u16() { return get<uint16_t>(); }
  int32_t i32() { return get<int32_t>(); }
  double f64() { return get<double>(); }

 private:
  template <class T> T get() {
    T v;
    bytes(&v, sizeof v);
    return v;
  }
  std::span<const uint8_t> data_;
  std::size_t pos_ = 0;
  bool failed_ = false;
};

class ByteWriter {
 public:
  std::vector<uint8_t>& out() { return out_; }
  const std::vector<uint8_t>& out() const { return out_; }
  void bytes(const void* p, std::size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    out_.insert(out_.end(), b, b + n);
  }
  void zeros(std::size_t n) { out_.insert(out_.end(), n, 0); }
  void u8(uint8_t v) { put(v); }
  void i16(int16_t v) { put(v); }
  void u16(uint16_t v) { put(v); }
  void i32(int32_t v) { put(v); }
  void f64(double v) { put(v); }
  // The bytes of a text and its terminating zero.
  void text0(const std::string& s) {
    bytes(s.data(), s.size());
    u8(0);
  }

 private:
  template <class T> void put(T v) { bytes(&v, sizeof v); }
  std::vector<uint8_t> out_;
};

// A text field of a fixed width: the bytes up to the first zero.
inline std::string FixedText(std::span<const uint8_t> field) {
  std::size_t n = 0;
  while (n < field.size() && field[n] != 0) ++n;
  return std::string(reinterpret_cast<const char*>(field.data()), n);
}

}  // namespace jv
