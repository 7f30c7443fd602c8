// How the drawing's stores grow when full.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace jv {

// The capacity after a growth: half as much again, at least `least` more,
// so that filling a store one slot at a time costs time in proportion to
// its size.
inline std::size_t GrownCapacity(std::size_t capacity, std::size_t least) {
  return capacity + std::max(capacity / 2, least);
}

// The most slots the element and string stores may hold: their indices are
// 32-bit. Tests lower it to meet a store that cannot grow.
inline std::size_t StoreSlotLimit = static_cast<std::size_t>(std::numeric_limits<int32_t>::max());

}  // namespace jv
