/*
 * Checks the recording double that stands in for the user interface in tests. A ScopedUi makes the
 * double the target of Ui(); a test then queues answers, calls through Ui() as program code would,
 * and reads back what was recorded. Message boxes, file dialogs and input queries draw on separate
 * queues, and an empty queue counts as a cancel.
 */
#include "platform/ui/ui_services.h"

#include <gtest/gtest.h>

#include "platform/ui/error_boxes.h"
#include "platform/ui/recording_ui_services.h"

namespace jv {
namespace {

TEST(UiServices, DoubleRecordsAndAnswersFromQueues) {
  RecordingUiServices ui;
  // Declared after the double, so the scope ends before the double is destroyed.
  ScopedUi scope(ui);
  Ui().Beep();
  Ui().Beep();
  ui.answers.push_back(MessageResult::Yes);
  EXPECT_EQ(Ui().MessageBox("q", "c", MessageIcon::Question, MessageButtons::YesNo), MessageResult::Yes);
  // An empty queue must not block or invent consent.
  EXPECT_EQ(Ui().MessageBox("q2", "c", MessageIcon::Question, MessageButtons::OkCancel), MessageResult::Cancel);
  Ui().ShowMessage("plain");
  EXPECT_EQ(ui.beeps, 2);
  // ASSERT, since the lines below index into the list.
  ASSERT_EQ(ui.messages.size(), 3u);
  EXPECT_EQ(ui.messages[0].text, "q");
  EXPECT_TRUE(ui.messages[2].plain);

  ui.fileNames.push_back(std::string("/tmp/a.jv1"));
  EXPECT_EQ(Ui().OpenFileName({"t", "f", "/tmp", ""}), std::string("/tmp/a.jv1"));
  EXPECT_FALSE(Ui().SaveFileName({}).has_value());
  EXPECT_EQ(ui.fileRequests.size(), 2u);

  std::string value = "old";
  // A nullopt stands for Cancel: the query returns false and leaves `value` alone.
  ui.inputs.push_back(std::nullopt);
  ui.inputs.push_back(std::string("new"));
  EXPECT_FALSE(Ui().InputQuery("c", "p", value));
  EXPECT_EQ(value, "old");
  EXPECT_TRUE(Ui().InputQuery("c", "p", value));
  EXPECT_EQ(value, "new");
}

// A query or dialog that checks what is chosen stays open on a refusal, said
// as a note inside it: the next queued answer is typed into it, and a
// Cancel or the end of the queue closes it.
TEST(UiServices, DoubleTypesTheNextAnswerIntoAQueryThatRefused) {
  RecordingUiServices ui;
  ScopedUi scope(ui);
  const TakesChoice takesDigits = [](const std::string& typed) {
    if (typed.find_first_not_of("0123456789") == std::string::npos) return true;
    ShowErrorMessage("no number");
    return false;
  };
  std::string value = "1";
  // The comma gets "3,5" refused, "35" is taken, and "left" stays queued.
  ui.inputs = {std::string("3,5"), std::string("35"), std::string("left")};
  EXPECT_TRUE(Ui().InputQuery("c", "p", value, takesDigits));
  EXPECT_EQ(value, "35");
  EXPECT_EQ(ui.queries.size(), 1u);
  EXPECT_EQ(ui.inputs.size(), 1u) << "the answer after the one taken waits";
  // The assignment replaces the queue, dropping "left"; "x" is refused and the nullopt then
  // cancels before "7" is reached.
  ui.inputs = {std::string("x"), std::nullopt, std::string("7")};
  EXPECT_FALSE(Ui().InputQuery("c", "p", value, takesDigits));
  EXPECT_EQ(value, "35");
  EXPECT_EQ(ui.notes, (std::vector<std::string>{"no number", "no number"}));
  // An error shown from inside the check becomes a note with a beep, not a message box of its own.
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(ui.beeps, 2);

  FileDialogRequest request;
  request.takes = takesDigits;
  ui.fileNames = {std::string("a"), std::string("12")};
  EXPECT_EQ(Ui().SaveFileName(request), std::string("12"));
  ui.fileNames = {std::string("b")};
  EXPECT_FALSE(Ui().OpenFileName(request).has_value());
  // One request per dialog, however many answers were typed into it.
  EXPECT_EQ(ui.fileRequests.size(), 2u);
  // The two from the queries, plus one each for "a" and "b".
  EXPECT_EQ(ui.notes.size(), 4u);
}

TEST(UiServices, ScopeRestoresPreviousServices) {
  RecordingUiServices outer, inner;
  ScopedUi a(outer);
  {
    ScopedUi b(inner);
    Ui().Beep();
  }
  // The inner scope has ended, so this beep must reach `outer` again.
  Ui().Beep();
  EXPECT_EQ(inner.beeps, 1);
  EXPECT_EQ(outer.beeps, 1);
}

}  // namespace
}  // namespace jv
