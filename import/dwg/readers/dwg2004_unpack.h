#pragma once
// AC1018 files keep their sections in compressed pages found through a page
// map and a section map. Unpack2004 lays the four sections the reader needs
// end to end behind a short R13-style header, so that the rest of the reader
// treats the result like an AC1015 file.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace jv::dwg {

// Something found wrong in a file: where (file offset) and what.
struct DwgNote {
  std::size_t offset = 0;
  std::string text;
};

// Layout of the rebuilt stream: an 80-byte header naming AC1018, the count 4
// at 0x15 and four 9-byte locators (record number, offset, size) from 0x19
// for the header variables, classes, object map and objects.
inline constexpr std::size_t kUnpackedHeaderSize = 80;
inline constexpr std::size_t kUnpackedLocatorsAt = 0x19;
inline constexpr int kUnpackedSections = 4;
// No data page decodes to more than this.
inline constexpr std::size_t kR2004PageBytes = 0x7400;

struct Unpacked2004 {
  std::vector<std::uint8_t> stream;
  // Empty for a sound file. Damaged parts are left as zero bytes (or as
  // zero locators) and named here.
  std::vector<DwgNote> notes;
};

// The whole file in memory in, the rebuilt stream out. Never reads outside
// the file; the output is bounded by a fixed multiple of the file size.
Unpacked2004 Unpack2004(std::span<const std::uint8_t> file);

struct DecodeEnd {
  std::size_t out = 0;   // where the output stopped
  bool damaged = false;  // an operand or literal ran past the source, or a
                         // copy reached back before the buffer
};

// The LZ77 variant of AC1018 pages. Decodes src into buffer[from, end);
// back references may reach into buffer[0, from), the output already made.
// There is no end code: decoding stops when either side is used up.
DecodeEnd Decompress2004(std::span<const std::uint8_t> src, std::span<std::uint8_t> buffer,
                         std::size_t from);

}  // namespace jv::dwg
