#pragma once
// Copies of a real file for the readers' robustness tests: cut at random
// lengths, or with random bytes changed.
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace paneltest {

constexpr int kMangledRounds = 200;

inline std::string WholeFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Rounds below 100 cut the bytes, the others change one to eight of them.
inline std::string Mangled(const std::string& whole, int round, std::mt19937& random) {
  std::string bytes = whole;
  if (whole.empty()) return bytes;
  std::uniform_int_distribution<size_t> at(0, whole.size() - 1);
  if (round < 100) {
    bytes.resize(at(random));
  } else {
    for (int i = 0; i < 1 + round % 8; ++i) bytes[at(random)] = static_cast<char>(random());
  }
  return bytes;
}

}  // namespace paneltest
