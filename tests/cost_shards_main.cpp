// The main of a test program whose ctest shards are balanced by measured
// time (jorvak_test's COSTS): gtest's own sharding deals the tests out by
// count, and a few slow tests in one shard kept the whole stage waiting.
#include <gtest/gtest.h>

#include <cstdlib>

#include "cost_shards.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  jv::test::ShardByCost(std::getenv("JORVAK_TEST_COSTS"));
  jv::test::RecordCosts(std::getenv("JORVAK_TEST_COSTS_OUT"));
  return RUN_ALL_TESTS();
}
