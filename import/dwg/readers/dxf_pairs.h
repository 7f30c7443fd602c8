// The pairs of an ASCII DXF text as the text itself gives them: a group
// code line and a value line, split without the reader's state. The reader
// applies its own rules (the end, a stop, damage only before 0/EOF) to
// each pair; a big text is split ahead on a thread of its own.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "import/dwg/model/text_codepages.h"

namespace jv::dwg {

struct TdxfPair {
  const char* End = nullptr;  // past the value line
  std::string_view Value;
  // The lines the pair took: empty lines before the code line count too.
  size_t Lines = 0;
  double Number = 0;  // when HasNumber
  int32_t Code = 0;
  bool CodeRead = false;   // a code line stood before the end of the text
  bool CodeBad = false;    // and it spells no integer
  bool ValueNul = false;   // the value line holds a NUL byte
  bool HasNumber = false;  // a number group whose value is a plain decimal
};

// The text without the blanks around it (as std::isspace), in place.
std::string_view DxfTrimmedView(std::string_view S);
// The integer the whole text spells, blanks around it allowed, or nothing.
std::optional<int> DxfWholeInt(std::string_view S);
// As DxfWholeInt. Nearly every code line is a few digits, read straight.
inline std::optional<int> DxfIntOf(std::string_view S) {
  if (!S.empty() && S.size() <= 9) {
    int v = 0;
    size_t i = 0;
    for (unsigned digit; i < S.size() && (digit = static_cast<unsigned char>(S[i]) - unsigned{'0'}) <= 9; ++i)
      v = v * 10 + static_cast<int>(digit);
    if (i == S.size()) return v;
  }
  return DxfWholeInt(S);
}
// The group codes whose values are numbers, by the DXF's ranges; readers
// also ask other groups for a number, where a text gives 0.
inline bool DxfRealGroup(int Code) {
  return (Code >= 10 && Code <= 59) || (Code >= 110 && Code <= 149) || (Code >= 210 && Code <= 239) ||
         (Code >= 460 && Code <= 469) || (Code >= 1010 && Code <= 1059);
}

// A decimal number of at most 18 digits, without exponent, whose digits
// as an integer and power of ten are both exact doubles: the one division
// then rounds as from_chars does. Anything else is nothing.
std::optional<double> PlainDecimal(std::string_view S);

// The pair at P, a position in [.., End], into t; at End, the empty pair.
// Inline: the reader splits every pair of a small text itself.
inline void SplitDxfPair(const char* P, const char* End, TdxfPair& t) {
  const char* p = P;
  t.Lines = 0;
  t.CodeRead = t.CodeBad = t.HasNumber = false;
  std::optional<int> code;
  bool straight = false;
  // Nearly every code line is a few digits and its line end.
  if (p < End) {
    const char* const stop = End - p > 9 ? p + 9 : End;
    const char* q = p;
    int v = 0;
    for (unsigned digit; q < stop && (digit = static_cast<unsigned char>(*q) - unsigned{'0'}) <= 9; ++q)
      v = v * 10 + static_cast<int>(digit);
    if (q > p && q < End && (*q == '\n' || *q == '\r')) {
      if (*q == '\r') ++q;
      if (q < End && *q == '\n') ++q;
      p = q;
      code = v;
      straight = true;
      t.Lines = 1;
    }
  }
  if (!straight) {
    std::string_view line;
    do {
      line = NextBufferLine(p, End);
      ++t.Lines;
    } while (line.empty() && p < End);
    if (p < End) code = DxfIntOf(line);
  }
  if (p < End) {
    t.CodeRead = true;
    t.CodeBad = !code;
    t.Code = code.value_or(0);
  }
  bool controls = false;
  t.Value = NextBufferLine(p, End, controls);
  ++t.Lines;
  t.ValueNul = controls && t.Value.find('\0') != std::string_view::npos;
  t.End = p;
  // At the end the reader reads no value; elsewhere the number of a number
  // group is read once, here, as the reader's FloatValue reads it.
  if (t.CodeRead && !t.CodeBad && p < End && DxfRealGroup(t.Code)) {
    std::string_view spaced = t.Value;
    while (!spaced.empty() && (spaced.front() == ' ' || spaced.front() == '\t')) spaced.remove_prefix(1);
    while (!spaced.empty() && (spaced.back() == ' ' || spaced.back() == '\t')) spaced.remove_suffix(1);
    if (const std::optional<double> v = PlainDecimal(spaced)) {
      t.HasNumber = true;
      t.Number = *v;
    }
  }
}


// Splits [Start, End) into pairs on a thread of its own, a chunk of pairs
// at a time and at most a few chunks ahead of the reading thread. The
// thread reads only the text and its own chunks; it is stopped and joined
// when this goes, on every road.
class TdxfReadAhead {
 public:
  TdxfReadAhead(const char* Start, const char* End, size_t PairsPerChunk, size_t Chunks);
  ~TdxfReadAhead();
  TdxfReadAhead(const TdxfReadAhead&) = delete;
  TdxfReadAhead& operator=(const TdxfReadAhead&) = delete;

  // The pairs from Start in turn, each as SplitDxfPair gives it at the end
  // of the one before; past the last, the empty pair at End. Valid until
  // the next Take.
  const TdxfPair& Take() {
    if (reading_ && at_ < reading_->count) return reading_->pairs[at_++];
    return TakeNextChunk();
  }

 private:
  struct Chunk {
    std::vector<TdxfPair> pairs;
    size_t count = 0;
  };
  void Run();
  const TdxfPair& TakeNextChunk();

  const char* const start_;
  const char* const end_;
  std::vector<Chunk> chunks_;  // a ring
  std::mutex mutex_;
  std::condition_variable changed_;
  size_t filled_ = 0;  // chunks handed over, guarded by mutex_
  size_t taken_ = 0;   // chunks given back, guarded by mutex_
  bool done_ = false;  // the thread has split the whole text, guarded
  bool stop_ = false;  // guarded
  // The reading thread's own.
  Chunk* reading_ = nullptr;
  size_t at_ = 0;
  TdxfPair past_end_;
  std::thread thread_;
};

}  // namespace jv::dwg
