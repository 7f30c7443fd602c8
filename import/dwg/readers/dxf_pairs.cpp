/*
 * Reads the numbers of a DXF text and splits a big text into pairs ahead of its reader. One thread
 * fills a ring of chunks with SplitDxfPair while the reading thread empties them through Take. The
 * counters filled_ and taken_, guarded by one mutex, decide whose turn a chunk is: the splitter
 * waits while the ring is full, the reader while nothing new is filled. The pairs point into the
 * text, so the text must outlive both.
 */
#include "import/dwg/readers/dxf_pairs.h"

#include <algorithm>
#include <cctype>
#include <charconv>


namespace jv::dwg {

namespace {

// As std::isspace in the program's locale, without a call for ASCII.
bool Blank(char c) {
  const auto b = static_cast<unsigned char>(c);
  if (b < 0x80) return b == ' ' || (b >= '\t' && b <= '\r');
  return std::isspace(b) != 0;
}

// The digits from P on, none at or past End, added to M; where they stop.
const char* AddDigits(const char* p, const char* end, uint64_t& m) {
  // The unsigned subtraction turns characters below '0' into huge numbers, so one comparison
  // rejects both sides.
  for (unsigned digit; p < end && (digit = static_cast<unsigned char>(*p) - unsigned{'0'}) <= 9; ++p)
    m = m * 10 + digit;
  return p;
}

}  // namespace

std::string_view DxfTrimmedView(std::string_view S) {
  while (!S.empty() && Blank(S.front())) S.remove_prefix(1);
  while (!S.empty() && Blank(S.back())) S.remove_suffix(1);
  return S;
}

std::optional<int> DxfWholeInt(std::string_view s) {
  s = DxfTrimmedView(s);
  // from_chars takes no plus sign, so it is removed first: " +12 " gives 12, while "12a", an empty
  // text or an overflow gives nothing.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  int v = 0;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
  return v;
}

std::optional<double> PlainDecimal(std::string_view s) {
  static constexpr double kTens[] = {1e0, 1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,
                                     1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};
  const char* p = s.data();
  const char* const end = p + s.size();
  const bool minus = p < end && *p == '-';
  if (p < end && (*p == '-' || *p == '+')) ++p;
  uint64_t m = 0;
  const char* const whole = p;
  p = AddDigits(p, end, m);
  ptrdiff_t digits = p - whole, fraction = 0;
  if (p < end && *p == '.') {
    const char* const first = ++p;
    p = AddDigits(p, end, m);
    fraction = p - first;
    digits += fraction;
  }
  // Past 18 digits m may have wrapped; it is not used then.
  if (p != end || digits == 0 || digits > 18 || m > (uint64_t{1} << 53)) return std::nullopt;
  double v = static_cast<double>(m);
  // "-12.50" arrives here as 1250 with two fraction digits: 1250 / 100 is 12.5, and the sign is
  // put on last. The limit of 18 digits also keeps the index inside kTens.
  if (fraction > 0) v /= kTens[fraction];
  return minus ? -v : v;
}

// --- splitting ahead ---

TdxfReadAhead::TdxfReadAhead(const char* Start, const char* End, size_t PairsPerChunk, size_t Chunks)
    : start_(Start), end_(End), chunks_(std::max<size_t>(Chunks, 2)) {
  // A chunk of no pairs would leave the splitter standing still, hence at least one. The thread
  // starts after this, when the ring has its final size.
  for (Chunk& c : chunks_) c.pairs.resize(std::max<size_t>(PairsPerChunk, 1));
  thread_ = std::thread([this] { Run(); });
}

TdxfReadAhead::~TdxfReadAhead() {
  {
    const std::lock_guard lock(mutex_);
    // Run looks at this between chunks, so the join waits for at most the chunk in work.
    stop_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void TdxfReadAhead::Run() {
  const char* p = start_;
  for (size_t index = 0; p < end_; ++index) {
    Chunk& chunk = chunks_[index % chunks_.size()];
    {
      std::unique_lock lock(mutex_);
      // The chunk being read still counts as filled. With two chunks, the third filling reuses the
      // first slot and must wait until taken_ is 1.
      changed_.wait(lock, [this] { return stop_ || filled_ - taken_ < chunks_.size(); });
      if (stop_) return;
    }
    // The chunk is this thread's until it is handed over.
    size_t n = 0;
    for (; n < chunk.pairs.size() && p < end_; ++n) {
      SplitDxfPair(p, end_, chunk.pairs[n]);
      p = chunk.pairs[n].End;
    }
    chunk.count = n;
    {
      const std::lock_guard lock(mutex_);
      ++filled_;
    }
    changed_.notify_all();
  }
  {
    const std::lock_guard lock(mutex_);
    done_ = true;
  }
  changed_.notify_all();
}

const TdxfPair& TdxfReadAhead::TakeNextChunk() {
  std::unique_lock lock(mutex_);
  // Giving the chunk back lets the splitter overwrite it, which ends the life of the pair returned
  // last.
  if (reading_) {
    ++taken_;
    reading_ = nullptr;
    changed_.notify_all();
  }
  changed_.wait(lock, [this] { return filled_ > taken_ || done_; });
  // Reached when the splitter is done and its chunks are used up; further calls come here again
  // and get the same empty pair.
  if (filled_ == taken_) {
    SplitDxfPair(end_, end_, past_end_);
    return past_end_;
  }
  reading_ = &chunks_[taken_ % chunks_.size()];
  at_ = 0;
  return reading_->pairs[at_++];
}

}  // namespace jv::dwg
