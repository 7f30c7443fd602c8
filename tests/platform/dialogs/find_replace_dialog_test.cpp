// The dialogs report their buttons through their events, with the options
// the user set; the replace dialog searches down.
#include "platform/dialogs/find_replace_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "qt_test_application.h"

namespace {

TEST(FindDialog, FindNextReportsTheTextAndOptions) {
  TestApplication();
  jv::TFindDialog dialog;
  EXPECT_TRUE(dialog.Down()) << "down at first";
  int finds = 0;
  dialog.OnFind = [&] { ++finds; };
  dialog.FindEdit->setText(QStringLiteral("M30"));
  dialog.UpRadio->setChecked(true);
  dialog.MatchCaseCheck->setChecked(true);
  // click() runs the handler before it returns, so the count can be checked without an event loop.
  dialog.FindNextButton->click();
  EXPECT_EQ(finds, 1);
  EXPECT_EQ(dialog.FindText(), QStringLiteral("M30"));
  EXPECT_FALSE(dialog.Down());
  EXPECT_TRUE(dialog.MatchCase());
  EXPECT_FALSE(dialog.WholeWord());
  // The find dialog has no replace field, so code handling both dialogs must check this pointer
  // before using it.
  EXPECT_EQ(dialog.ReplaceEdit, nullptr);
}

TEST(ReplaceDialog, ReplaceAndReplaceAllAreTold) {
  TestApplication();
  jv::TReplaceDialog dialog;
  std::vector<bool> all;
  int finds = 0;
  // Both replace buttons raise this one event, and ReplaceAll() tells them apart. It is read
  // inside the handler because it falls back to false afterwards: the clicks below record false,
  // then true.
  dialog.OnReplace = [&] { all.push_back(dialog.ReplaceAll()); };
  dialog.OnFind = [&] { ++finds; };
  dialog.SetOptions(false, true, false);
  dialog.ReplaceButton->click();
  dialog.ReplaceAllButton->click();
  dialog.FindNextButton->click();
  EXPECT_EQ(all, (std::vector<bool>{false, true}));
  EXPECT_FALSE(dialog.ReplaceAll()) << "only while the event runs";
  // Neither replace button raises the find event; the single count comes from Find Next.
  EXPECT_EQ(finds, 1);
  EXPECT_TRUE(dialog.WholeWord());
  EXPECT_TRUE(dialog.Down()) << "no direction to choose";
}

}  // namespace
