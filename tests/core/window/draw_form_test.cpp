/*
 * Checks that a TDrawForm registers itself in the global DrawForm while it lives and clears it
 * when destroyed.
 */
#include "core/window/draw_form.h"

#include <gtest/gtest.h>

#include "qt_test_application.h"

namespace {

TEST(DrawForm, ShellIsTheNamedGlobalWindow) {
  TestApplication();
  {
    TDrawForm form;
    EXPECT_EQ(form.objectName(), "DrawForm");
    EXPECT_EQ(DrawForm, &form);
    EXPECT_FALSE(form.drawing.Modified);
  }
  EXPECT_EQ(DrawForm, nullptr);
}

}  // namespace
