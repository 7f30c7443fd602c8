// The budget of block copies: a copy is taken whole when it fits beside
// what was taken, and the first that does not fit spends the budget, so
// that a read is cut at one place even when lighter copies follow.
#include "platform/memory/copy_budget.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using jv::CopyBudget;
using jv::CopyWeight;

struct TakeRow {
  const char* name;
  CopyWeight bound;
  std::vector<CopyWeight> copies;
  size_t taken;  // the copies taken, from the first
  CopyWeight spent;
  bool cut;
};

class CopyBudgetTake : public testing::TestWithParam<TakeRow> {};

TEST_P(CopyBudgetTake, TakesTheCopiesThatFitUpToTheFirstThatDoesNot) {
  const TakeRow& row = GetParam();
  CopyBudget budget(row.bound);
  size_t taken = 0;
  for (const CopyWeight& w : row.copies) taken += budget.Take(w) ? 1 : 0;
  EXPECT_EQ(taken, row.taken);
  EXPECT_EQ(budget.Taken(), row.spent);
  EXPECT_EQ(budget.Cut(), row.cut);
}

const TakeRow kTakes[] = {
    // filled to the bound exactly: nothing left out, nothing said
    {"up_to_the_bound", {3, 30}, {{1, 10}, {1, 10}, {1, 10}}, 3, {3, 30}, false},
    {"one_element_past", {2, 30}, {{1, 10}, {1, 10}, {1, 10}}, 2, {2, 20}, true},
    {"one_byte_past", {5, 29}, {{1, 10}, {1, 10}, {1, 10}}, 2, {2, 20}, true},
    // a copy heavier than the room left is not taken in part
    {"heavy_copy", {10, 100}, {{1, 60}, {1, 60}}, 1, {1, 60}, true},
    // after the cut a lighter copy that would fit is refused as well
    {"lighter_after_the_cut", {10, 100}, {{1, 60}, {1, 60}, {1, 1}}, 1, {1, 60}, true},
    {"nothing_fits", {0, 0}, {{1, 0}}, 0, {0, 0}, true},
    {"weightless_copies", {0, 0}, {{0, 0}, {0, 0}}, 2, {0, 0}, false},
};
INSTANTIATE_TEST_SUITE_P(CopyBudget, CopyBudgetTake, testing::ValuesIn(kTakes),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(CopyBudget, SpendCutsAndRestartKeepsTheBound) {
  CopyBudget budget({2, 10});
  EXPECT_TRUE(budget.Take({1, 5}));
  budget.Spend();
  EXPECT_TRUE(budget.Cut());
  EXPECT_FALSE(budget.Take({0, 0}));
  budget.Restart();
  EXPECT_FALSE(budget.Cut());
  EXPECT_EQ(budget.Taken(), (CopyWeight{0, 0}));
  EXPECT_EQ(budget.Bound(), (CopyWeight{2, 10}));
  EXPECT_TRUE(budget.Take({2, 10}));
  EXPECT_EQ(CopyBudget().Bound(), CopyBudget::kBound);
}

}  // namespace
