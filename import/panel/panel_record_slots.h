#pragma once
// The panel's record slots, kept in blocks of fixed size: a growing store
// moves no record (records are large, and a big drawing has a million of
// them), and a record keeps its address while more are added.
#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

template <class T> class TPanelSlots {
 public:
  static constexpr std::size_t kBlockBits = 12;
  static constexpr std::size_t kBlock = std::size_t{1} << kBlockBits;

  std::size_t size() const { return size_; }
  T& operator[](std::size_t i) { return blocks_[i >> kBlockBits][i & (kBlock - 1)]; }
  const T& operator[](std::size_t i) const { return blocks_[i >> kBlockBits][i & (kBlock - 1)]; }

  // One more slot, value-initialised; std::bad_alloc when memory fails
  // (the slots are then as before).
  void emplace_back() {
    if (size_ == blocks_.size() * kBlock) {
      blocks_.emplace_back();
      try {
        blocks_.back().reserve(kBlock);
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
  std::vector<std::vector<T>> blocks_;  // each holds kBlock slots at most
  std::size_t size_ = 0;
};
