#pragma once
// Shards of a test program dealt out by measured time. The costs file has a
// line "Suite.Test MILLISECONDS" per test (tools/test-costs writes it from a
// run); a test it does not list yet costs the mean of those it lists. Every
// shard works out the same deal: the tests by falling cost (then by name),
// each to the shard with the least time so far.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace jv::test {

// Test name -> milliseconds; empty when the file cannot be read.
inline std::map<std::string, int64_t> ReadTestCosts(const std::string& path) {
  std::map<std::string, int64_t> costs;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string name, rest;
    int64_t ms = -1;
    if (!(words >> name) || name[0] == '#' || !(words >> ms) || ms < 0 || words >> rest) continue;
    costs[name] = ms;
  }
  return costs;
}

struct CostedTest {
  std::string name;
  int64_t ms = 0;
};

// The tests of shard `index` of `total`.
inline std::vector<std::string> DealByCost(std::vector<CostedTest> tests, int total, int index) {
  std::sort(tests.begin(), tests.end(),
            [](const CostedTest& a, const CostedTest& b) { return a.ms != b.ms ? a.ms > b.ms : a.name < b.name; });
  std::vector<int64_t> load(static_cast<size_t>(total), 0);
  std::vector<std::string> mine;
  for (const CostedTest& t : tests) {
    const size_t least = static_cast<size_t>(std::min_element(load.begin(), load.end()) - load.begin());
    load[least] += t.ms;
    if (static_cast<int>(least) == index) mine.push_back(t.name);
  }
  return mine;
}

inline std::optional<int> EnvNumber(const char* name) {
  const char* v = std::getenv(name);
  if (!v || !*v) return std::nullopt;
  int n = 0;
  const std::string s = v;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return n;
}

// Turns gtest's sharding (GTEST_TOTAL_SHARDS, GTEST_SHARD_INDEX) into a
// filter of this shard's tests. Left to gtest when a filter was given, or
// without a readable costs file.
inline void ShardByCost(const char* costsFile) {
  const std::optional<int> total = EnvNumber("GTEST_TOTAL_SHARDS"), index = EnvNumber("GTEST_SHARD_INDEX");
  if (!costsFile || !total || !index || *total < 1 || *index < 0 || *index >= *total) return;
  if (GTEST_FLAG_GET(filter) != "*") return;
  const std::map<std::string, int64_t> costs = ReadTestCosts(costsFile);
  if (costs.empty()) return;
  std::vector<CostedTest> tests;
  int64_t known = 0, knownCount = 0;
  const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
  for (int s = 0; s < unit.total_test_suite_count(); ++s) {
    const testing::TestSuite& suite = *unit.GetTestSuite(s);
    for (int t = 0; t < suite.total_test_count(); ++t) {
      CostedTest c{std::string(suite.name()) + "." + suite.GetTestInfo(t)->name(), -1};
      if (auto found = costs.find(c.name); found != costs.end()) {
        c.ms = found->second;
        known += c.ms;
        ++knownCount;
      }
      tests.push_back(std::move(c));
    }
  }
  const int64_t unknown = knownCount ? known / knownCount : 1;
  for (CostedTest& t : tests)
    if (t.ms < 0) t.ms = unknown;
  std::string filter;
  for (const std::string& name : DealByCost(std::move(tests), *total, *index)) (filter += filter.empty() ? "" : ":") += name;
  // An empty filter would run every test.
  GTEST_FLAG_SET(filter, filter.empty() ? "-*" : filter);
  unsetenv("GTEST_TOTAL_SHARDS");
  unsetenv("GTEST_SHARD_INDEX");
}

// With JORVAK_TEST_COSTS_OUT naming a folder, each test's time is written
// there at the end, a file per process (tools/test-costs gathers them).
class CostRecorder : public testing::EmptyTestEventListener {
 public:
  explicit CostRecorder(std::string folder) : folder_(std::move(folder)) {}
  void OnTestEnd(const testing::TestInfo& info) override {
    lines_ += std::string(info.test_suite_name()) + "." + info.name() + " " +
              std::to_string(info.result()->elapsed_time()) + "\n";
  }
  void OnTestProgramEnd(const testing::UnitTest&) override {
    std::ofstream(folder_ + "/costs-" + std::to_string(getpid()) + ".txt") << lines_;
  }

 private:
  std::string folder_;
  std::string lines_;
};

inline void RecordCosts(const char* folder) {
  if (folder && *folder) testing::UnitTest::GetInstance()->listeners().Append(new CostRecorder(folder));
}

}  // namespace jv::test
