#pragma once
// The panel's record slots, kept in blocks that double in size: a growing
// store moves no record (records are large, and a big drawing has a million
// of them), a record keeps its address while more are added, and a million
// records need only a handful of blocks. The big blocks come from the large
// block memory, which a fresh store fills quickly.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <span>
#include <vector>

#include "platform/memory/large_blocks.h"

template <class T> class TPanelSlots {
 public:
  // Block b holds kBlock << b slots, so block b starts at slot
  // ((1 << b) - 1) * kBlock.
  static constexpr std::size_t kBlockBits = 12;
  static constexpr std::size_t kBlock = std::size_t{1} << kBlockBits;

  std::size_t size() const { return size_; }
  T& operator[](std::size_t i) {
    const Place p = PlaceOf(i);
    return blocks_[p.block][p.offset];
  }
  const T& operator[](std::size_t i) const {
    const Place p = PlaceOf(i);
    return blocks_[p.block][p.offset];
  }

  // One more slot, value-initialised; std::bad_alloc when memory fails
  // (the slots are then as before).
  void emplace_back() {
    if (blocks_.empty() || blocks_.back().size() == blocks_.back().capacity()) {
      const std::size_t blockSlots = kBlock << blocks_.size();
      blocks_.emplace_back();
      try {
        blocks_.back().reserve(blockSlots);
      } catch (...) {
        blocks_.pop_back();
        throw;
      }
    }
    blocks_.back().emplace_back();
    ++size_;
  }
  void clear() {
    blocks_.clear();
    size_ = 0;
  }
  // The first `count` slots as runs of adjacent ones, in order.
  std::vector<std::span<const T>> Runs(std::size_t count) const {
    std::vector<std::span<const T>> runs;
    for (std::size_t b = 0; b < blocks_.size() && count > 0; ++b) {
      const std::size_t n = std::min(count, blocks_[b].size());
      runs.emplace_back(blocks_[b].data(), n);
      count -= n;
    }
    return runs;
  }

 private:
  struct Place {
    std::size_t block, offset;
  };
  static Place PlaceOf(std::size_t i) {
    const std::size_t block = std::bit_width((i >> kBlockBits) + 1) - 1;
    return {block, i - (((std::size_t{1} << block) - 1) << kBlockBits)};
  }

  using Block = std::vector<T, jv::LargeBlockAllocator<T>>;
  std::vector<Block> blocks_;  // block b holds kBlock << b slots at most
  std::size_t size_ = 0;
};
