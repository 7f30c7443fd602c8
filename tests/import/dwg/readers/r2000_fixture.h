#pragma once
// Assembles small AC1015 files from hand-built objects (dwg_object_fixture.h):
// the objects one after another behind a bare file header, and the object
// map that finds them. Only the check sums are the reader's own.

#include <cstddef>
#include <cstdint>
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

  std::vector<std::uint8_t> Build() const {
    std::vector<std::uint8_t> f{'A', 'C', '1', '0', '1', '5'};
    f.resize(0x15, 0);
    f.push_back(1);
    f.resize(0x19 + 9, 0);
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
