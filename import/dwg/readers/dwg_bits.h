#pragma once
// Reader of the compressed value types of DWG R13-R2004 objects, header
// variables and classes, which follow each other without byte alignment.
// Bit 0 of a position is the most significant bit of its byte.
//
// Everything here is bounded by the bytes it was given: a value that would
// reach past the end reads as zero and makes the stream failed for good, so
// a record loop only has to test Failed() (or compare positions) to stop.
//
// A double no drawing holds (NaN, an infinity, a magnitude past
// kLargestFileDouble) reads as 0 and marks the stream: the object being read
// is damaged, which its reader judges once the object is read
// (DamagedValue). The stream reads on, in step.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "import/dwg/model/geometry.h"

namespace jv::dwg {

// A text or tag of the file may carry its terminating zero byte; the value
// ends before it.
inline std::string ZeroEnded(std::string Raw) {
  if (const auto zero = Raw.find('\0'); zero != std::string::npos) Raw.resize(zero);
  return Raw;
}


// Version index of AC1015: from it on, thickness and extrusion have a
// one-bit short form.
inline constexpr std::uint8_t kDwgR2000 = 6;

// The largest magnitude of a double a drawing holds; past it, the value is
// damage (1e100 is odd, but a value).
inline constexpr double kLargestFileDouble = 1e101;
// Whether a double of a DWG file is one a drawing holds.
inline bool IsFileDouble(double v) { return std::fabs(v) <= kLargestFileDouble; }

class TdwgBits {
 public:
  TdwgBits() = default;
  explicit TdwgBits(std::span<const std::uint8_t> data, std::uint64_t bitPos = 0);

  // Cursor: a bit position that readers copy, move and compare.
  std::uint64_t Pos() const { return pos_; }
  void SetPos(std::uint64_t bitPos) { pos_ = bitPos; }
  // Moves by a signed bit count; moving before the start or past the end
  // fails the stream and leaves the cursor at or past the end.
  void Skip(std::int64_t bits);
  std::uint64_t EndPos() const { return std::uint64_t{data_.size()} * 8; }
  bool Failed() const { return failed_; }
  // A double no drawing holds was read, as 0, since the stream was made.
  bool DamagedValue() const { return damaged_value_; }
  std::span<const std::uint8_t> Data() const { return data_; }

  int ReadB() {
    if (!Have(1)) return 0;
    const int bit = (data_[pos_ >> 3] >> (7 - (pos_ & 7))) & 1;
    ++pos_;
    return bit;
  }
  int ReadBB() {
    const int high = ReadB();
    return high * 2 + ReadB();
  }
  // n whole bytes from the current bit position, in stored order.
  void ReadBytes(std::span<std::uint8_t> out);
  // n bytes as a string; nothing is allocated when they are not all there.
  std::string ReadBytes(std::size_t n);
  int ReadRC() {
    if (!Have(8)) return 0;
    const std::size_t index = static_cast<std::size_t>(pos_ >> 3);
    const unsigned shift = static_cast<unsigned>(pos_ & 7);
    unsigned v = data_[index];
    // the next byte is there when the checked bits reach into it
    if (shift != 0) v = ((v << shift) | (data_[index + 1] >> (8 - shift))) & 0xFFu;
    pos_ += 8;
    return static_cast<int>(v);
  }
  int ReadRS();
  std::int32_t ReadRL();
  double ReadRD();
  int ReadBS();
  std::int32_t ReadBL();
  double ReadBD();
  double ReadDD(double defaultValue);
  TFPoint Read2RD();
  TFPoint Read3RD();
  TFPoint Read2BD();
  TFPoint Read3BD();
  double ReadBT(std::uint8_t version);
  TFPoint ReadBE(std::uint8_t version);
  std::string ReadT();
  // A handle reference relative to ref (the handle of the object being
  // read); code receives the reference's code nibble.
  std::int32_t ReadH(std::int32_t ref, int& code);
  std::int32_t ReadH(std::int32_t ref);

  // Modular chars of the object map. They are byte-aligned in the file;
  // they are read here at the cursor, which the map reader keeps aligned.
  std::uint32_t ReadUMC();
  std::int32_t ReadMC();

 private:
  // Damage that is not a short read: fails and moves to the end, so that
  // every later read yields zeros as well.
  void Fail();
  // The double, or 0 with the stream marked when no drawing holds it.
  double Checked(double v) {
    if (IsFileDouble(v)) [[likely]]
      return v;
    damaged_value_ = true;
    return 0.0;
  }
  // True when count bits remain; otherwise fails and steps over them.
  bool Have(std::uint64_t count) {
    const std::uint64_t end = EndPos();
    if (pos_ <= end && count <= end - pos_) return true;
    return Short(count);
  }
  // Have's failure: fails and steps over the bits, saturating.
  bool Short(std::uint64_t count);
  // N whole bytes from the cursor, which Have has found there, as a
  // little-endian number.
  template <unsigned N> std::uint64_t TakeLittleEndian();
  // n whole bytes from the cursor, which Have has found there.
  void Copy(std::uint8_t* out, std::size_t n);

  std::span<const std::uint8_t> data_;
  std::uint64_t pos_ = 0;
  bool failed_ = false;
  bool damaged_value_ = false;
};

// The 16-bit check sum the files keep after records and map blocks: the
// reflected polynomial 0xA001 run over the bytes from the seed.
std::uint16_t DwgCrc16(std::span<const std::uint8_t> bytes, std::uint16_t seed = 0xC0C1);

}  // namespace jv::dwg
