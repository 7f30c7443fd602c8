#pragma once
// The fuzz targets of the DWG readers start from the fixtures of these
// tests, kept as files under seeds/. A test compares each file with its
// fixture; run the tests with JORVAK_WRITE_SEEDS=1 to rewrite the files
// after a fixture changed.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

// The environment names the folders; the build's own idea of them is the
// fallback (ctest may not pass the environment on).
inline const char* TestFolder(const char* variable, const char* fallback) {
  const char* v = std::getenv(variable);
  return v != nullptr && *v != '\0' ? v : fallback;
}

inline std::vector<std::uint8_t> ReadWholeFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline void ExpectSeedFile(const char* folder, const char* name, const std::vector<std::uint8_t>& bytes) {
  const auto path = std::filesystem::path(TestFolder("JORVAK_SOURCE", JORVAK_SOURCE_FALLBACK)) /
                    "tests/import/dwg/readers/seeds" / folder / name;
  if (std::getenv("JORVAK_WRITE_SEEDS") != nullptr) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  EXPECT_EQ(ReadWholeFile(path), bytes) << path;
}
