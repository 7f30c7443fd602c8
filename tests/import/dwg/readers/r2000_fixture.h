#pragma once
// Assembles small AC1015 files from hand-built objects (dwg_object_fixture.h):
// the objects one after another behind a bare file header, and the object
// map that finds them. Only the check sums are the reader's own.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <utility>
#include <vector>

#include "import/dwg/readers/dwg_bits.h"

namespace dwgtest {

// One object's bytes as the object reader reads them.
using Object = std::vector<std::uint8_t>;

// The object map's unsigned and signed modular numbers.
inline void PutUMC(std::vector<std::uint8_t>& out, std::uint32_t v) {
  do {
    const std::uint8_t b = v & 0x7F;
    v >>= 7;
    out.push_back(v != 0 ? (b | 0x80) : b);
  } while (v != 0);
}

inline void PutMC(std::vector<std::uint8_t>& out, std::int64_t v) {
  const bool negative = v < 0;
  std::uint64_t m = negative ? -v : v;
  while (m >= 0x40) {
    out.push_back(static_cast<std::uint8_t>((m & 0x7F) | 0x80));
    m >>= 7;
  }
  out.push_back(static_cast<std::uint8_t>(m | (negative ? 0x40 : 0)));
}

// An AC1015 file with one locator, for the object map; the objects lie
// between the header and the map.
struct R15File {
  std::vector<std::pair<std::uint32_t, Object>> objects;
  // Per map block: (handle, object index, or -1 - offset for an offset of
  // its own).
  std::vector<std::vector<std::pair<std::uint32_t, std::int64_t>>> blocks;
  // Blocks after the one of size 2, which ends the map.
  std::vector<std::vector<std::pair<std::uint32_t, std::int64_t>>> after;
  // Each object and map block followed by its check sum, as in a sound
  // file; without, every object reads as damaged.
  bool checkSums = false;
  // The bits of the classes (each a number, two names, the DXF name, a
  // flag and an item class), for a classes section of their own after the
  // objects; none: no such section.
  std::vector<std::uint8_t> classes;

  std::vector<std::uint8_t> Build() const {
    std::vector<std::uint8_t> f{'A', 'C', '1', '0', '1', '5'};
    f.resize(0x15, 0);
    f.push_back(classes.empty() ? 1 : 2);
    f.resize(0x19 + 9 * (classes.empty() ? 1 : 2), 0);
    std::vector<std::int64_t> at;
    for (const auto& [handle, bytes] : objects) {
      at.push_back(static_cast<std::int64_t>(f.size()));
      f.push_back(static_cast<std::uint8_t>(bytes.size()));
      f.push_back(static_cast<std::uint8_t>(bytes.size() >> 8));
      f.insert(f.end(), bytes.begin(), bytes.end());
      if (checkSums) {
        const std::uint16_t sum = jv::dwg::DwgCrc16(std::span(f).subspan(static_cast<std::size_t>(at.back())));
        f.push_back(static_cast<std::uint8_t>(sum));
        f.push_back(static_cast<std::uint8_t>(sum >> 8));
      }
    }
    if (!classes.empty()) {
      // Sentinel, size, the bits, the check sum of size and bits, and the
      // closing sentinel; its locator is the second.
      static constexpr std::uint8_t kSentinel[16] = {0x8D, 0xA1, 0xC4, 0xB8, 0xC4, 0xA9, 0xF8, 0xC5,
                                                     0xC0, 0xDC, 0xF4, 0x5F, 0xE7, 0xCF, 0xB6, 0x8A};
      const std::size_t start = f.size();
      f.insert(f.end(), std::begin(kSentinel), std::end(kSentinel));
      for (int k = 0; k < 4; ++k) f.push_back(static_cast<std::uint8_t>(classes.size() >> (8 * k)));
      f.insert(f.end(), classes.begin(), classes.end());
      const std::uint16_t sum = jv::dwg::DwgCrc16(std::span(f).subspan(start + 16));
      f.push_back(static_cast<std::uint8_t>(sum));
      f.push_back(static_cast<std::uint8_t>(sum >> 8));
      for (const std::uint8_t b : kSentinel) f.push_back(static_cast<std::uint8_t>(~b));
      const std::size_t size = f.size() - start;
      f[0x22] = 1;
      for (int k = 0; k < 4; ++k) {
        f[0x23 + k] = static_cast<std::uint8_t>(start >> (8 * k));
        f[0x27 + k] = static_cast<std::uint8_t>(size >> (8 * k));
      }
    }
    const std::size_t map = f.size();
    auto block = [&](const auto& pairs) {
      std::vector<std::uint8_t> data;
      std::uint32_t handle = 0;
      std::int64_t offset = 0;
      for (const auto& [h, what] : pairs) {
        const std::int64_t o = what >= 0 ? at[static_cast<std::size_t>(what)] : -1 - what;
        PutUMC(data, h - handle);
        PutMC(data, o - offset);
        handle = h;
        offset = o;
      }
      const std::size_t size = data.size() + 2, start = f.size();
      f.push_back(static_cast<std::uint8_t>(size >> 8));
      f.push_back(static_cast<std::uint8_t>(size));
      f.insert(f.end(), data.begin(), data.end());
      const std::uint16_t sum = checkSums ? jv::dwg::DwgCrc16(std::span(f).subspan(start)) : 0;
      f.push_back(static_cast<std::uint8_t>(sum >> 8));  // high byte first
      f.push_back(static_cast<std::uint8_t>(sum));
    };
    for (const auto& b : blocks) block(b);
    f.push_back(0);
    f.push_back(2);
    f.push_back(0);
    f.push_back(0);
    for (const auto& b : after) block(b);
    const std::size_t size = f.size() - map;
    f[0x19] = 2;
    for (int k = 0; k < 4; ++k) {
      f[0x1A + k] = static_cast<std::uint8_t>(map >> (8 * k));
      f[0x1E + k] = static_cast<std::uint8_t>(size >> (8 * k));
    }
    return f;
  }
};

}  // namespace dwgtest
