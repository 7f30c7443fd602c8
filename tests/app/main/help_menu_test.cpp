// The help menu item and F1 of the drawing window ask the desktop to show
// the help page of the language in use, each at its own anchor.
#include <QAction>
#include <QCoreApplication>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QDeadlineTimer>
#include <QUrl>

#include "app/main/help_page.h"
#include "main_window_fixture.h"
#include "platform/text/language_texts.h"

namespace {

class HelpMenuTest : public MainWindowTest {
 protected:
  void Start(const std::string& ini = "") {
    if (!ini.empty()) WriteFile("Jorvak.ini", ini);
    CreateAndShowForms();
  }
  void TriggerHelpItem() { main_->findChild<QAction*>(QStringLiteral("HelpItem"))->trigger(); }
  // F1 of the drawing window's own key handler is the finder; a key press
  // delivered through the application meets the main window's F1 shortcut
  // first, which starts the box zoom.
  void PressF1InDrawingWindow() { DrawForm->FormKeyDown(Qt::Key_F1, Qt::NoModifier); }
  std::string PageUrl(const std::string& page, const char* anchor) const {
    return QUrl::fromLocalFile(QString::fromStdString(Folder() + page)).toString().toStdString() + "#" + anchor;
  }
};

TEST_F(HelpMenuTest, HelpItemOpensTheContentsAndF1TheCommandIndex) {
  WriteFile("Jorvak.html", "<html></html>");
  Start();
  TriggerHelpItem();
  PressF1InDrawingWindow();
  EXPECT_EQ(ui_.openedUrls, (std::vector<std::string>{PageUrl("Jorvak.html", kHelpContentsAnchor),
                                                       PageUrl("Jorvak.html", kHelpCommandsAnchor)}));
  EXPECT_EQ(ui_.beeps, 0);
}

// Shift+F1 is the help menu's contents also when the drawing window gets the
// key itself (its shortcut and the box zoom's F1 can clash).
TEST_F(HelpMenuTest, ShiftF1InTheDrawingWindowOpensTheContents) {
  WriteFile("Jorvak.html", "<html></html>");
  Start();
  QKeyEvent shiftF1(QEvent::KeyPress, Qt::Key_F1, Qt::ShiftModifier);
  QCoreApplication::sendEvent(DrawForm, &shiftF1);
  PressF1InDrawingWindow();
  EXPECT_EQ(ui_.openedUrls, (std::vector<std::string>{PageUrl("Jorvak.html", kHelpContentsAnchor),
                                                       PageUrl("Jorvak.html", kHelpCommandsAnchor)}));
}

TEST_F(HelpMenuTest, ThePageOfTheLanguageInUseIsOpened) {
  WriteFile("Lang/English.txt", "(0300)Jorvak\r\n");
  WriteFile("Jorvak.html", "<html></html>");
  WriteFile("Jorvak-English.html", "<html></html>");
  Start("[CONFIG]\r\nLanguage=English.txt\r\n");
  TriggerHelpItem();
  EXPECT_EQ(ui_.openedUrls, (std::vector<std::string>{PageUrl("Jorvak-English.html", kHelpContentsAnchor)}));
}

// Neither a missing page nor a desktop without a browser leaves the user
// with a beep alone: each says what is wrong and where the page is.
TEST_F(HelpMenuTest, AMissingPageOrNoBrowserIsSaid) {
  Start();
  jv::ProgramTexts().SetLines({"(0390)Missing: ", "(0391)No browser: "});
  const std::string page = Folder() + "Jorvak.html";
  TriggerHelpItem();
  PressF1InDrawingWindow();
  EXPECT_TRUE(ui_.openedUrls.empty());
  EXPECT_EQ(ui_.beeps, 2);
  ASSERT_EQ(ui_.messages.size(), 2u);
  EXPECT_EQ(ui_.messages[0].text, "Missing: " + page);

  WriteFile("Jorvak.html", "<html></html>");
  ui_.browserInstalled = false;
  TriggerHelpItem();
  PressF1InDrawingWindow();
  ASSERT_EQ(ui_.messages.size(), 4u);
  EXPECT_EQ(ui_.messages[2].text, "No browser: " + page);
  EXPECT_EQ(ui_.messages[3].text, "No browser: " + page);
}

// Runs the window's events until `done` holds, or for `limit` ms.
template <class Done>
bool EventsUntil(Done&& done, int limit = 10000) {
  const QDeadlineTimer deadline(limit);
  while (!done() && !deadline.hasExpired()) QApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

// An opener fails after it started, while the user has a dialog open: the
// box waits for the dialog to close, and does not take its keyboard.
TEST_F(HelpMenuTest, AFailureSaidLaterWaitsForAnOpenDialog) {
  WriteFile("Jorvak.html", "<html></html>");
  Start();
  jv::ProgramTexts().SetLines({"(0391)No browser: "});
  ui_.openerFailsLater = true;
  TriggerHelpItem();
  ASSERT_EQ(ui_.laterFailures.size(), 1u);
  auto* dialog = new QDialog(main_);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowModality(Qt::ApplicationModal);
  dialog->show();
  ASSERT_TRUE(EventsUntil([] { return QApplication::activeModalWidget() != nullptr; }));
  ui_.laterFailures[0]();
  // A few of the window's looks whether it is at rest.
  EventsUntil([] { return false; }, 300);
  EXPECT_TRUE(ui_.messages.empty());
  dialog->close();
  ASSERT_TRUE(EventsUntil([this] { return !ui_.messages.empty(); }));
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0].text, "No browser: " + Folder() + "Jorvak.html");
}

TEST(HelpPageName, FollowsTheLanguageFile) {
  EXPECT_EQ(HelpPageName("Japanese.txt"), "Jorvak.html");
  EXPECT_EQ(HelpPageName("English.txt"), "Jorvak-English.html");
  EXPECT_EQ(HelpPageName(""), "Jorvak.html");
}

}  // namespace
