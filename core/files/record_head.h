// The record head before every page, layer, end and element record of the
// drawing files and the work file: 24 bytes in the native drawing file and
// the work file, 20 bytes in the sibling QX7 file.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <span>

namespace jv {

inline constexpr int16_t kPageRecord = 1000;
inline constexpr int16_t kLayerRecord = 1001;
inline constexpr int16_t kEndRecord = 9999;

enum class HeadFormat { Native, Qx7 };

inline constexpr std::size_t HeadBytes(HeadFormat f) { return f == HeadFormat::Native ? 24 : 20; }

struct RecordHead {
  int16_t type = 0;  // 1000 page, 1001 layer, 9999 end, else the element type
  int16_t page = 0;
  int16_t layer = 0;
  int16_t lineType = 0;
  int16_t lineWidth = 0;
  std::array<int16_t, 3> textLen{};
  int32_t color = 0;
  bool operator==(const RecordHead&) const = default;
};

// The fields in the order of the format, once for reading, writing and the
// layout check of the tests.
template <class IO> void HeadFields(IO& io, HeadFormat f, RecordHead& h) {
  if (f == HeadFormat::Native) {
    io.i16(0, h.type); io.i16(2, h.page); io.i16(4, h.layer); io.zero(6, 2);
    io.i16(8, h.lineType); io.i16(10, h.lineWidth);
    for (int i = 0; i < 3; ++i) io.i16(12 + 2 * i, h.textLen[i]);
    io.zero(18, 2); io.i32(20, h.color);
  } else {
    io.i16(0, h.type); io.i16(2, h.page); io.i16(4, h.layer);
    io.i16(6, h.lineType); io.i16(8, h.lineWidth);
    for (int i = 0; i < 3; ++i) io.i16(10 + 2 * i, h.textLen[i]);
    io.i32(16, h.color);
  }
}

struct HeadDecoder {
  std::span<const uint8_t> in;
  void i16(int off, int16_t& v) { std::memcpy(&v, in.data() + off, 2); }
  void i32(int off, int32_t& v) { std::memcpy(&v, in.data() + off, 4); }
  void zero(int, int) {}
};

struct HeadEncoder {
  std::span<uint8_t> out;
  void i16(int off, int16_t& v) { std::memcpy(out.data() + off, &v, 2); }
  void i32(int off, int32_t& v) { std::memcpy(out.data() + off, &v, 4); }
  void zero(int off, int n) { std::memset(out.data() + off, 0, n); }
};

// `in` must hold HeadBytes(f) bytes.
inline RecordHead DecodeHead(std::span<const uint8_t> in, HeadFormat f) {
  RecordHead h;
  HeadDecoder io{in};
  HeadFields(io, f, h);
  return h;
}

inline void EncodeHead(std::span<uint8_t> out, HeadFormat f, RecordHead h) {
  HeadEncoder io{out};
  HeadFields(io, f, h);
}

}  // namespace jv
