#include "import/dwg/readers/dwg_decode_ahead.h"

#include <algorithm>
#include <system_error>

namespace jv::dwg {

TdwgDecodeAhead::TdwgDecodeAhead(std::size_t Count, const TdwgAheadPlan& Plan, Decode Decoder)
    : count_(Count),
      chunk_size_(std::max<std::size_t>(Plan.chunkSize, 1)),
      decode_(std::move(Decoder)),
      chunks_(std::max<std::size_t>(Plan.chunks, 1)) {
  for (Chunk& c : chunks_) {
    c.items.resize(chunk_size_);
    c.spent.reserve(chunk_size_);
  }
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
  const std::size_t chunkCount = (count_ + chunk_size_ - 1) / chunk_size_;
  for (std::size_t number = 0; number < chunkCount; ++number) {
    Chunk& chunk = chunks_[number % chunks_.size()];
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return stop_.load(std::memory_order_relaxed) || chunk.state.load() == kFree; });
      if (stop_.load(std::memory_order_relaxed)) break;
      chunk.number = number;
      chunk.state.store(kBusy, std::memory_order_release);
    }
    const std::size_t first = number * chunk_size_;
    const std::size_t n = std::min(chunk_size_, count_ - first);
    bool failed = false;
    std::size_t i = 0;
    try {
      chunk.spent.clear();
      for (; i < n && !stop_.load(std::memory_order_relaxed); ++i) chunk.items[i] = decode_(first + i);
    } catch (...) {
      // Out of memory, say: the reading thread meets it again, if at all,
      // where it belongs. What is done of the chunk stays usable.
      failed = true;
    }
    // The rest still holds what the chunk before left.
    for (; i < n; ++i) chunk.items[i] = {};
    {
      const std::lock_guard lock(mutex_);
      chunk.state.store(kReady, std::memory_order_release);
    }
    changed_.notify_all();
    if (failed) break;
  }
  {
    const std::lock_guard lock(mutex_);
    ended_ = true;
  }
  changed_.notify_all();
}

bool TdwgDecodeAhead::GiveUpBelowFloor() {
  bool freed = false;
  for (Chunk& chunk : chunks_) {
    // Only this thread turns a ready chunk free, so it stays ready here.
    if (chunk.state.load(std::memory_order_acquire) != kReady || chunk.number >= floor_) continue;
    // What is left in it the second thread frees as it decodes anew.
    chunk.state.store(kFree, std::memory_order_release);
    freed = true;
  }
  return freed;
}

TdwgDecoded TdwgDecodeAhead::Take(std::size_t Index) {
  if (!Running() || Index >= count_) return {};
  const std::size_t number = Index / chunk_size_;
  // Behind the highest chunk asked for, everything is read here: what the
  // second thread gives then does not hang on how far it got meanwhile.
  if (number < floor_) return {};
  Chunk& chunk = chunks_[number % chunks_.size()];
  const auto ready = [&] { return chunk.state.load(std::memory_order_acquire) == kReady && chunk.number == number; };
  if (number > floor_ || !ready()) {
    floor_ = number;
    std::unique_lock lock(mutex_);
    // The second thread decodes every chunk in order: the ones before this
    // go back to it as they are done, until this one is.
    while (!ready()) {
      if (GiveUpBelowFloor()) changed_.notify_all();
      if (ready()) break;
      if (ended_) return {};
      changed_.wait(lock);
    }
  }
  TdwgDecoded& item = chunk.items[Index - number * chunk_size_];
  if (item.object) ++given_;
  return std::move(item);
}

void TdwgDecodeAhead::GiveBack(std::size_t Index, std::unique_ptr<TdwgObject> Object) {
  const std::size_t number = Index / chunk_size_;
  Chunk& chunk = chunks_[number % chunks_.size()];
  // Only this thread turns a ready chunk free; room was reserved.
  if (chunk.state.load(std::memory_order_acquire) == kReady && chunk.number == number &&
      chunk.spent.size() < chunk.spent.capacity())
    chunk.spent.push_back(std::move(Object));
}

}  // namespace jv::dwg
