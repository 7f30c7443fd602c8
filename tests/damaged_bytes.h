#pragma once
// Damaged copies of a file's bytes for the tests that feed every reader
// what a broken disk or a cut download would.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace damaged_bytes {

// How a copy is damaged; each is made from a fixed seed, so a failure
// comes back the same.
enum class Damage { ZeroRun, Flips, DuplicatedSlice, HugeCount, Cut, InsertedRun };

inline const char* NameOf(Damage d) {
  switch (d) {
    case Damage::ZeroRun: return "zero_run";
    case Damage::Flips: return "flips";
    case Damage::DuplicatedSlice: return "duplicated_slice";
    case Damage::HugeCount: return "huge_count";
    case Damage::Cut: return "cut";
    case Damage::InsertedRun: return "inserted_run";
  }
  return "";
}

// A text file takes its huge count in a value line after a count's group
// code; a binary one as a 32-bit number over four of its bytes.
inline void MakeCountHuge(std::string& b, std::mt19937& random, bool text) {
  if (text) {
    std::vector<size_t> values;  // where the value lines of counts start
    size_t at = 0;
    for (size_t next; (next = b.find('\n', at)) != std::string::npos; at = next + 1) {
      const std::string code = b.substr(at, next - at);
      const size_t valueEnd = b.find('\n', next + 1);
      if (valueEnd == std::string::npos) break;
      const int c = std::atoi(code.c_str());
      if (code.find_first_not_of(" \r0123456789") == std::string::npos && !code.empty() &&
          ((c >= 70 && c <= 79) || (c >= 90 && c <= 99)))
        values.push_back(next + 1);
    }
    if (!values.empty()) {
      const size_t start = values[random() % values.size()];
      const size_t end = b.find('\n', start);
      const bool cr = end > start && b[end - 1] == '\r';
      b.replace(start, end - start - (cr ? 1 : 0), "1000000000");
      return;
    }
  }
  const size_t at = random() % (b.size() - 4);
  const uint32_t huge = 1'000'000'000;
  std::memcpy(b.data() + at, &huge, 4);
}

inline std::string Damaged(std::string b, Damage kind, uint32_t seed, bool text) {
  std::mt19937 random(seed);
  const size_t size = b.size();
  // Past the first few bytes, so the file is still taken for its kind.
  const size_t from = std::min<size_t>(size / 8, 64);
  auto somewhere = [&] { return from + random() % (size - from); };
  switch (kind) {
    case Damage::ZeroRun: {
      const size_t at = somewhere(), n = std::min<size_t>(8 + random() % 512, size - at);
      std::fill_n(b.begin() + static_cast<std::ptrdiff_t>(at), n, '\0');
      break;
    }
    case Damage::Flips:
      for (int i = 0; i < 4; ++i) b[somewhere()] ^= static_cast<char>(1 << (random() % 8));
      break;
    case Damage::DuplicatedSlice: {
      const size_t at = somewhere(), n = std::min<size_t>(16 + random() % 1024, size - at);
      b.insert(at + n, b.substr(at, n));
      break;
    }
    case Damage::HugeCount: MakeCountHuge(b, random, text); break;
    case Damage::Cut: b.resize(somewhere()); break;
    case Damage::InsertedRun: {
      // A run of one letter put in, as a copy gone wrong writes it: short,
      // or far longer than the file.
      static constexpr size_t kLengths[] = {100, 70'000, 1 << 20};
      const size_t at = somewhere(), n = kLengths[random() % 3];
      b.insert(at, n, static_cast<char>('A' + random() % 26));
      break;
    }
  }
  return b;
}

}  // namespace damaged_bytes
