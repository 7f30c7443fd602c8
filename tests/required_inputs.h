#pragma once
// Inputs some tests need from outside the tree: the shared cases beside the
// test data and LinuxCNC's rs274. On a developer's machine a missing one
// skips the test; under CI (CI=true) it fails it, since a set-up that lost
// them would otherwise pass with the checks never run. Abilities of the
// run (root, making a device, acting as another user) are needed alike:
// CI runs as root, and a run that lost them must not pass without the rows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace jv_test {

inline bool InCi() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && std::strcmp(ci, "true") == 0;
}

}  // namespace jv_test

// JV_REQUIRE_INPUT(present, "what"): a statement; skips (or, under CI, fails)
// the running test when `present` is false.
#define JV_REQUIRE_INPUT(present, what)                                     \
  if (present) {                                                            \
  } else if (::jv_test::InCi())                                             \
    GTEST_FAIL() << (what) << " missing: CI=true needs it";                 \
  else                                                                      \
    GTEST_SKIP() << (what) << " absent"

// JV_REQUIRE_ABILITY(present, "what"): the same for an ability the row
// needs of the process; "what" names it.
#define JV_REQUIRE_ABILITY(present, what)                                   \
  if (present) {                                                            \
  } else if (::jv_test::InCi())                                             \
    GTEST_FAIL() << (what) << " not to be had: CI=true needs it";           \
  else                                                                      \
    GTEST_SKIP() << (what) << " not to be had here"
