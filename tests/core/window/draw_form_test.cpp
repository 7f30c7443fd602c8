#include "core/window/draw_form.h"

#include <gtest/gtest.h>

#include <QApplication>

namespace {

TEST(DrawForm, ShellIsTheNamedGlobalWindow) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "test";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
  {
    TDrawForm form;
    EXPECT_EQ(form.objectName(), "DrawForm");
    EXPECT_EQ(DrawForm, &form);
    EXPECT_FALSE(form.Modified);
  }
  EXPECT_EQ(DrawForm, nullptr);
}

}  // namespace
