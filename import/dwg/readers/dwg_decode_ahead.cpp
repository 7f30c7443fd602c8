#include "import/dwg/readers/dwg_decode_ahead.h"

#include <algorithm>
#include <system_error>

namespace jv::dwg {

TdwgDecodeAhead::TdwgDecodeAhead(std::size_t Count, const TdwgAheadPlan& Plan, Decode Decoder)
    : count_(Count),
      chunk_size_(std::max<std::size_t>(Plan.chunkSize, 1)),
      decode_(std::move(Decoder)),
      chunks_(std::max<std::size_t>(Plan.chunks, 1)) {
  for (Chunk& c : chunks_) c.items.resize(chunk_size_);
  try {
    thread_ = std::thread([this] { Run(); });
  } catch (const std::system_error&) {
    // Without a second thread everything is read on this one.
  }
}

TdwgDecodeAhead::~TdwgDecodeAhead() {
  {
    const std::lock_guard lock(mutex_);
    stop_.store(true, std::memory_order_relaxed);
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void TdwgDecodeAhead::Run() {
  for (std::size_t number = 0;; ++number) {
    // Behind the reading thread, decoding is in vain: on to its chunk.
    number = std::max(number, reading_chunk_.load(std::memory_order_relaxed));
    if (number >= (count_ + chunk_size_ - 1) / chunk_size_) return;
    Chunk& chunk = chunks_[number % chunks_.size()];
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return stop_.load(std::memory_order_relaxed) || chunk.state.load() == kFree; });
      if (stop_.load(std::memory_order_relaxed)) return;
      chunk.number = number;
      chunk.state.store(kBusy, std::memory_order_release);
    }
    const std::size_t first = number * chunk_size_;
    const std::size_t n = std::min(chunk_size_, count_ - first);
    bool failed = false;
    try {
      for (std::size_t i = 0; i < n && !stop_.load(std::memory_order_relaxed); ++i) chunk.items[i] = decode_(first + i);
    } catch (...) {
      // Out of memory, say: the reading thread meets it again, if at all,
      // where it belongs. What is done of the chunk stays usable.
      failed = true;
    }
    {
      const std::lock_guard lock(mutex_);
      chunk.state.store(kReady, std::memory_order_release);
    }
    changed_.notify_all();
    if (failed) return;
  }
}

void TdwgDecodeAhead::GiveUpBefore(std::size_t Number) {
  bool freed = false;
  for (Chunk& chunk : chunks_) {
    if (chunk.state.load(std::memory_order_acquire) != kReady || chunk.number >= Number) continue;
    for (TdwgDecoded& item : chunk.items) item = {};
    {
      const std::lock_guard lock(mutex_);
      chunk.state.store(kFree, std::memory_order_release);
    }
    freed = true;
  }
  if (freed) changed_.notify_all();
}

TdwgDecoded TdwgDecodeAhead::Take(std::size_t Index) {
  if (!Running() || Index >= count_) return {};
  const std::size_t number = Index / chunk_size_;
  if (number != last_taken_chunk_) {
    GiveUpBefore(number);
    last_taken_chunk_ = number;
    reading_chunk_.store(number, std::memory_order_relaxed);
  }
  Chunk& chunk = chunks_[number % chunks_.size()];
  int state = chunk.state.load(std::memory_order_acquire);
  // The number is fixed while the chunk is busy or ready.
  if (state == kFree || chunk.number != number) return {};
  if (state == kBusy) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return chunk.state.load(std::memory_order_acquire) == kReady; });
  }
  return std::move(chunk.items[Index - number * chunk_size_]);
}

}  // namespace jv::dwg
