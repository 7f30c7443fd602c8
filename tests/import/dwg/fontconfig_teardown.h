// The font library keeps its configuration for the life of the process; it
// is released when the tests end so that the sanitizer build's leak check
// sees only leaks of our own. Include it in one file of a test program.
#pragma once

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

namespace jv::dwg::testing_fixtures {

class FontconfigTeardown : public testing::Environment {
 public:
  void TearDown() override { FcFini(); }
};

inline const testing::Environment* const kFontconfigTeardown =
    testing::AddGlobalTestEnvironment(new FontconfigTeardown);

}  // namespace jv::dwg::testing_fixtures
