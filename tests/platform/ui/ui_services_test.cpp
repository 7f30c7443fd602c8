#include "platform/ui/ui_services.h"

#include <gtest/gtest.h>

#include "platform/ui/recording_ui_services.h"

namespace jv {
namespace {

TEST(UiServices, DoubleRecordsAndAnswersFromQueues) {
  RecordingUiServices ui;
  ScopedUi scope(ui);
  Ui().Beep();
  Ui().Beep();
  ui.answers.push_back(MessageResult::Yes);
  EXPECT_EQ(Ui().MessageBox("q", "c", MessageIcon::Question, MessageButtons::YesNo), MessageResult::Yes);
  // An empty queue must not block or invent consent.
  EXPECT_EQ(Ui().MessageBox("q2", "c", MessageIcon::Question, MessageButtons::OkCancel), MessageResult::Cancel);
  Ui().ShowMessage("plain");
  EXPECT_EQ(ui.beeps, 2);
  ASSERT_EQ(ui.messages.size(), 3u);
  EXPECT_EQ(ui.messages[0].text, "q");
  EXPECT_TRUE(ui.messages[2].plain);

  ui.fileNames.push_back(std::string("/tmp/a.jv1"));
  EXPECT_EQ(Ui().OpenFileName({"t", "f", "/tmp", ""}), std::string("/tmp/a.jv1"));
  EXPECT_FALSE(Ui().SaveFileName({}).has_value());
  EXPECT_EQ(ui.fileRequests.size(), 2u);

  std::string value = "old";
  ui.inputs.push_back(std::nullopt);
  ui.inputs.push_back(std::string("new"));
  EXPECT_FALSE(Ui().InputQuery("c", "p", value));
  EXPECT_EQ(value, "old");
  EXPECT_TRUE(Ui().InputQuery("c", "p", value));
  EXPECT_EQ(value, "new");
}

TEST(UiServices, ScopeRestoresPreviousServices) {
  RecordingUiServices outer, inner;
  ScopedUi a(outer);
  {
    ScopedUi b(inner);
    Ui().Beep();
  }
  Ui().Beep();
  EXPECT_EQ(inner.beeps, 1);
  EXPECT_EQ(outer.beeps, 1);
}

}  // namespace
}  // namespace jv
