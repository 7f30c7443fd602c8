// The font library keeps its configuration for the life of the process; it
// is released when the tests end so that the sanitizer build's leak check
// sees only leaks of our own.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

namespace {

class FontconfigTeardown : public testing::Environment {
 public:
  void TearDown() override { FcFini(); }
};

const testing::Environment* const kTeardown = testing::AddGlobalTestEnvironment(new FontconfigTeardown);

}  // namespace
