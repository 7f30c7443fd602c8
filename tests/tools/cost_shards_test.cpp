// The shards of a test program dealt out by measured time (cost_shards.h):
// every test in exactly one shard, the slow ones first, each to the shard
// with the least time so far.
#include "tests/cost_shards.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "temp_folder.h"

namespace {

using jv::test::CostedTest;
using jv::test::DealByCost;

struct DealRow {
  const char* name;
  std::vector<CostedTest> tests;
  int shards;
  std::vector<std::vector<std::string>> expected;  // each shard's tests in dealing order
};

const DealRow kDeals[] = {
    // Dealt by count (the n-th test to shard n modulo 2), the two slow tests
    // went to one shard.
    {"slow_ones_apart", {{"A.a", 9000}, {"A.b", 100}, {"A.c", 8000}, {"A.d", 100}}, 2, {{"A.a"}, {"A.c", "A.b", "A.d"}}},
    // The small ones fill the shard the big one left light.
    {"small_fill_the_light_shard",
     {{"S.x", 10}, {"S.y", 9}, {"S.z", 8}, {"S.p", 1}, {"S.q", 1}, {"S.r", 1}},
     2,
     {{"S.x", "S.p", "S.q", "S.r"}, {"S.y", "S.z"}}},
    // Equal costs go by name, so that every shard deals alike.
    {"ties_by_name", {{"T.c", 5}, {"T.a", 5}, {"T.b", 5}}, 3, {{"T.a"}, {"T.b"}, {"T.c"}}},
    {"more_shards_than_tests", {{"M.only", 7}}, 3, {{"M.only"}, {}, {}}},
};

class DealTest : public testing::TestWithParam<DealRow> {};

TEST_P(DealTest, EveryTestInOneShardTheSlowOnesApart) {
  const DealRow& row = GetParam();
  std::vector<std::string> all;
  for (int shard = 0; shard < row.shards; ++shard) {
    const std::vector<std::string> mine = DealByCost(row.tests, row.shards, shard);
    EXPECT_EQ(mine, row.expected[size_t(shard)]) << shard;
    all.insert(all.end(), mine.begin(), mine.end());
  }
  std::sort(all.begin(), all.end());
  std::vector<std::string> names;
  for (const CostedTest& t : row.tests) names.push_back(t.name);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(all, names);
}

INSTANTIATE_TEST_SUITE_P(CostShards, DealTest, testing::ValuesIn(kDeals),
                         [](const auto& i) { return std::string(i.param.name); });

// Comments, blank and broken lines of the costs file are passed over.
TEST(CostShards, ReadsTheMeasuredMillisecondsOnly) {
  TempFolder temp("jv_cost_shards");
  temp.Write("costs.txt", "# measured\nA.a 120\n\nA.b x\nA.c -5\nA.d 7 extra\nA/P.e/1 30\n");
  const auto costs = jv::test::ReadTestCosts(temp.File("costs.txt"));
  EXPECT_EQ(costs, (std::map<std::string, int64_t>{{"A.a", 120}, {"A/P.e/1", 30}}));
  EXPECT_TRUE(jv::test::ReadTestCosts(temp.File("none.txt")).empty());
}

}  // namespace
