#pragma once
// What the import tests read from the shared samples and from dumps.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "probe_runner.h"

namespace probe_import {

using probe_test::LinesStartingWith;
namespace fs = std::filesystem;

// The shared samples' folder; empty when absent.
inline fs::path Samples() {
  const char* data = std::getenv("JORVAK_TESTDATA");
  std::error_code ec;
  return data && fs::is_directory(data, ec) ? fs::path(data) : fs::path();
}

// Elements of the dump by type number.
inline std::map<int, size_t> CountByType(const std::string& out) {
  std::map<int, size_t> counts;
  for (const std::string& line : LinesStartingWith(out, "element ")) {
    const size_t at = line.find(" type=");
    if (at != std::string::npos) ++counts[std::stoi(line.substr(at + 6))];
  }
  return counts;
}

struct Kinds {
  size_t lines = 0, circles = 0, arcs = 0, ellipses = 0, points = 0, texts = 0;
  bool operator==(const Kinds&) const = default;
};
inline std::ostream& operator<<(std::ostream& o, const Kinds& k) {
  return o << "lines " << k.lines << ", circles " << k.circles << ", arcs " << k.arcs << ", ellipses " << k.ellipses
           << ", points " << k.points << ", texts " << k.texts;
}
inline Kinds KindsOf(const std::string& out) {
  auto c = CountByType(out);
  const Kinds k{c[1], c[2], c[3], c[5], c[0], c[32]};
  c.erase(0), c.erase(1), c.erase(2), c.erase(3), c.erase(5), c.erase(32);
  EXPECT_TRUE(c.empty()) << "elements of other types";
  return k;
}

struct SampleRow {
  const char* file;  // under the shared test data
  Kinds kinds;
};

// A sample opened by the probe gives these kinds, says nothing and enters
// the history (probe_import_test.cpp); other files add their rows.
class OpenedSample : public testing::TestWithParam<SampleRow> {};

// The line elements' ends of a dump, in order.
inline std::vector<std::array<double, 4>> LineEnds(const std::string& out) {
  std::vector<std::array<double, 4>> lines;
  for (const std::string& line : LinesStartingWith(out, "element ")) {
    if (line.find(" type=1 ") == std::string::npos) continue;
    std::istringstream geom(line.substr(line.find(" geom=") + 6));
    std::array<double, 4> ends{};
    char comma;
    geom >> ends[0] >> comma >> ends[1] >> comma >> ends[2] >> comma >> ends[3];
    lines.push_back(ends);
  }
  return lines;
}

}  // namespace probe_import
