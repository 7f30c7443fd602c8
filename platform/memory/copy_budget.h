#pragma once
// What the copies of blocks one read makes may weigh. Nested blocks multiply
// a small file into billions of copies, and a copy of a long text weighs as
// much as ten thousand lines: a count of copies alone let a 30 kB file fill
// gigabytes. Every road that copies blocks takes each copy from one budget,
// weighed before it is made, so that what a read makes stays within the
// bound and the read ends in seconds.
#include <cstdint>

namespace jv {

// A copy's weight: the elements it gives (at least one, so that copies of
// nothing end as well) and the bytes of its texts.
struct CopyWeight {
  int64_t elements = 0;
  int64_t textBytes = 0;
  bool operator==(const CopyWeight&) const = default;
};

class CopyBudget {
 public:
  // A million elements open in seconds. Texts cost their bytes in memory and
  // in every redraw, where drawing the glyphs of 32 MiB took seconds alone:
  // 16 MiB (a million copies of 16-byte texts, more than drawings copy, or
  // 1 600 of 10 000 bytes) keep a read and its redraws in seconds.
  static constexpr CopyWeight kBound{1'000'000, int64_t{16} << 20};

  constexpr CopyBudget() = default;
  constexpr explicit CopyBudget(CopyWeight bound) : bound_(bound) {}

  // Takes a copy of `weight` when it fits in the bound beside what was taken
  // before. A copy that does not fit spends the budget: no later copy is
  // taken, however light, so that the read is cut at one place.
  constexpr bool Take(CopyWeight weight) {
    if (cut_) return false;
    if (weight.elements > bound_.elements - taken_.elements || weight.textBytes > bound_.textBytes - taken_.textBytes) {
      cut_ = true;
      return false;
    }
    taken_.elements += weight.elements;
    taken_.textBytes += weight.textBytes;
    return true;
  }
  // Spends the budget for a bound of another kind (copies met, not made).
  constexpr void Spend() { cut_ = true; }
  // Starts afresh with the same bound, for a new read.
  constexpr void Restart() {
    taken_ = {};
    cut_ = false;
  }

  constexpr bool Cut() const { return cut_; }
  constexpr const CopyWeight& Taken() const { return taken_; }
  constexpr const CopyWeight& Bound() const { return bound_; }

 private:
  CopyWeight bound_ = kBound;
  CopyWeight taken_;
  bool cut_ = false;
};

}  // namespace jv
