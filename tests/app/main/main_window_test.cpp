/*
 * Checks the main window through its public members: command buttons and their tags, language
 * texts, page switching, CAM fields, file history and the question before closing. A window test
 * first writes its language file, and any ini file it needs, then calls CreateForms and, where it
 * matters, shows the window, since the first showing starts the point command. Settings are
 * written when the window is destroyed, so the tests on saving delete main_ and then look at the
 * ini file or at the reported error. Message boxes go to ui_, which records them and hands back
 * queued answers. One test needs no window and reads the program's own language files.
 */
#include <QAction>
#include <QFontComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QCheckBox>
#include <QLabel>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>

#include "app/controls/ini_file_ex.h"
#include "platform/text/language_texts.h"
#include "app/main/command_buttons.h"
#include "main_window_fixture.h"
#include "platform/gdi/font_faces.h"
#include "platform/text/cp932.h"

namespace {

// Gives the text the test language holds for an id: the letter T and the id as four upper-case
// hexadecimal digits, so 0xB03A becomes "TB03A" and 0 becomes "T0000".
QString Hint(int id) { return QString::asprintf("T%04X", id); }

TEST_F(MainWindowTest, EveryDrawingCommandButtonHasItsTagAndHint) {
  WriteTestLanguage();
  CreateForms();
  const auto& buttons = DrawingCommandButtons();
  EXPECT_EQ(buttons.size(), 118u);
  std::set<int> tags;
  for (const CommandButtonRow& row : buttons) {
    QToolButton* b = main_->CommandButton(QString::fromStdString(row.name));
    // Buttons are found by object name. The ASSERT on the next line has to come before the other
    // checks, because they dereference the pointer.
    ASSERT_NE(b, nullptr) << row.name;
    EXPECT_EQ(TagOf(b), row.tag) << row.name;
    EXPECT_EQ(b->toolTip(), Hint(row.textId)) << row.name;
    EXPECT_EQ(b->parentWidget()->objectName(), row.toolBar) << row.name;
    tags.insert(row.tag);
  }
  // A set drops duplicates, so 118 tags from 118 rows means that no two buttons share a tag.
  EXPECT_EQ(tags.size(), 118u);
  // Spot checks against the button tables: the line family skips 2110.
  const std::pair<const char*, int> rows[] = {
      {"Point00Button", 1000}, {"Point60Button", 1060}, {"Line100Button", 2100}, {"Line110Button", 2120},
      {"Line150Button", 2160}, {"Circle100Button", 3100}, {"Sym80Button", 4080}, {"Dim120Button", 5120},
      {"Dim150Button", 5150}, {"Dim190Button", 5190}, {"Text130Button", 6130}, {"Text150Button", 6150},
      {"Edit170Button", 7170}, {"Move170Button", 8170}, {"Calc60Button", 9060}};
  for (auto [name, tag] : rows) {
    QToolButton* b = main_->CommandButton(name);
    ASSERT_NE(b, nullptr) << name;
    EXPECT_EQ(TagOf(b), tag) << name;
  }
  // Text ids are hexadecimal and tags decimal, though their digits agree here: the tag is 2120 and
  // the text id 0x2120. A decimal 2120 passed to Hint would give "T0848" instead.
  EXPECT_EQ(main_->CommandButton("Line110Button")->toolTip(), "T2120");
  EXPECT_EQ(main_->CommandButton("Calc00Button")->parentWidget(), main_->CaeToolBar);
  EXPECT_EQ(tags.count(2110), 0u);
  // A name that belongs to no button gives null, which is why the lookups above are checked before
  // use.
  EXPECT_EQ(main_->CommandButton("Line160Button"), nullptr);
  EXPECT_FALSE(main_->CommandButton("Text150Button")->isCheckable());
  EXPECT_EQ(main_->CommandButton("DimCenterButton")->toolTip(), "T5900");
  EXPECT_EQ(main_->CommandButton("DimRoundButton")->toolTip(), "T5901");
  EXPECT_EQ(main_->CommandButton("CopySwitchButton")->toolTip(), "T8200");
}

TEST_F(MainWindowTest, MachiningButtonsCarryTheirTagsAndHints) {
  WriteTestLanguage();
  CreateForms();
  const char* commands[] = {"HoleButton",   "AutoHoleButton", "AutoHoleAreaButton", "ConterButton",
                            "OpenConterButton", "LineCutButton", "MouseMillButton", "PockButton",
                            "ZigzagButton", "IslandButton",   "MountButton",        "OrignButton"};
  // The tags count in tens as if their digits were decimal: 0xB090 is followed by 0xB100, not by
  // 0xB0A0. The order must match the names in the array above, since the loop pairs them by index.
  const int tags[] = {0xB010, 0xB020, 0xB030, 0xB040, 0xB050, 0xB060,
                      0xB070, 0xB080, 0xB090, 0xB100, 0xB110, 0xB120};
  for (int i = 0; i < 12; ++i) {
    QToolButton* b = main_->CommandButton(commands[i]);
    ASSERT_NE(b, nullptr) << commands[i];
    EXPECT_EQ(TagOf(b), tags[i]) << commands[i];
  }
  // The same tag as a decimal number: 0xB120 is 45056 + 256 + 32 = 45344.
  EXPECT_EQ(TagOf(main_->CommandButton("OrignButton")), 45344);
  // Two more buttons than in the tag check, AutoHoleAreaCanButton and InsCodeButton, which are
  // checked for their hints alone. For the other twelve the text id equals the tag.
  const std::pair<const char*, int> hints[] = {
      {"HoleButton", 0xB010},      {"AutoHoleButton", 0xB020},   {"AutoHoleAreaButton", 0xB030},
      {"AutoHoleAreaCanButton", 0xB03A}, {"ConterButton", 0xB040}, {"OpenConterButton", 0xB050},
      {"LineCutButton", 0xB060},   {"MouseMillButton", 0xB070},  {"PockButton", 0xB080},
      {"ZigzagButton", 0xB090},    {"IslandButton", 0xB100},     {"MountButton", 0xB110},
      {"OrignButton", 0xB120},     {"InsCodeButton", 0xB130}};
  for (auto [name, id] : hints) EXPECT_EQ(main_->CommandButton(name)->toolTip(), Hint(id)) << name;
  // Negative tags keep these buttons apart from the drawing and machining commands. The tag
  // becomes CommandNo while such a command is under way, as with -1 for BoxZoomButton in the test
  // of temporary commands.
  EXPECT_EQ(TagOf(main_->CommandButton("BoxZoomButton")), -1);
  EXPECT_EQ(TagOf(main_->CommandButton("ClipCutButton")), -2);
  EXPECT_EQ(TagOf(main_->CommandButton("ClipCopyButton")), -3);
  EXPECT_EQ(TagOf(main_->CommandButton("ClipPasteButton")), -4);
  EXPECT_EQ(TagOf(main_->CommandButton("OriginButton")), -5);
  EXPECT_EQ(TagOf(main_->CommandButton("SpoideButton")), -6);
}

TEST_F(MainWindowTest, EveryAssignedControlExistsAndTakesItsText) {
  WriteTestLanguage();
  CreateForms();
  EXPECT_EQ(LanguageAssignments().size(), 298u);  // with the nine palette captions
  for (const LanguageAssignment& a : LanguageAssignments()) {
    QObject* o = main_->findChild<QObject*>(QString::fromStdString(a.control));
    ASSERT_NE(o, nullptr) << a.control;
    QString text;
    // The order of the casts matters. A QMenu is a widget as well and has to be caught before the
    // tool tip branch, and a QAction is no widget, so the cast to QWidget there would give null. A
    // caption on some other kind of control leaves the text empty and fails the comparison below.
    if (auto* m = qobject_cast<QMenu*>(o)) text = m->title();
    else if (auto* act = qobject_cast<QAction*>(o)) text = act->text();
    else if (!a.caption) text = qobject_cast<QWidget*>(o)->toolTip();
    else if (auto* l = qobject_cast<QLabel*>(o)) text = l->text();
    else if (auto* c = qobject_cast<QCheckBox*>(o)) text = c->text();
    EXPECT_EQ(text, Hint(a.id)) << a.control;
  }
}

// The language files of the program hold every id the window and the shell use.
TEST(LanguageFiles, HoldEveryIdOfTheShell) {
  // The path comes from the build, so the test reads the files in the source tree and not a copy
  // written by a fixture.
  const std::string root = JORVAK_SOURCE_DIR;
  for (const char* file : {"/Lang/Japanese.txt", "/Lang/English.txt"}) {
    jv::LanguageTexts texts;
    ASSERT_TRUE(texts.LoadFile(root + file)) << file;
    for (const LanguageAssignment& a : LanguageAssignments())
      EXPECT_FALSE(texts.TextById(a.id).empty()) << file << " " << std::hex << a.id;
    for (int id : ShellTextIds()) EXPECT_FALSE(texts.TextById(id).empty()) << file << " " << std::hex << id;
    EXPECT_EQ(texts.TextById(0x0000), jv::Cp932Literal("ジョルヴァク")) << file;
    for (const std::string& line : texts.Lines()) {
      // "(XXXX)" with upper-case hexadecimal digits, and valid CP932 text
      ASSERT_GE(line.size(), 6u) << line;
      // The length check above makes indexes 0 to 5 valid: a bracket, four digits and a bracket.
      // The text after them may be empty here; the checks by id above catch that for the ids in
      // use.
      EXPECT_EQ(line[0], '(');
      EXPECT_EQ(line[5], ')');
      // Lower-case digits are refused, so "(B03A)" passes and "(b03a)" fails.
      for (int i = 1; i < 5; ++i) EXPECT_TRUE(std::isdigit(line[i]) || (line[i] >= 'A' && line[i] <= 'F')) << line;
      // These three bytes are U+FFFD in UTF-8, the character a decoder puts in place of bytes it
      // cannot read. Finding none means the line was decoded whole.
      EXPECT_EQ(jv::Utf8FromCp932(line).find("\xEF\xBF\xBD"), std::string::npos) << line;
    }
  }
}

TEST_F(MainWindowTest, CaptionIsTitleVersionAndDrawingName) {
  // Ids 0000 and 0032 get words of their own, so the title and the About caption can be told apart
  // in the checks below.
  WriteTestLanguage("(0000)Title\r\n(0032)About\r\n");
  CreateForms();
  main_->show();
  EXPECT_EQ(main_->VersionText, "Ver1.20");
  EXPECT_EQ(main_->windowTitle().toStdString(), "Title Ver1.20 - " + Folder() + "DRAW/NoName.jv1");
  // The drawing window shows the path alone; title and version belong to the main window.
  EXPECT_EQ(DrawForm->windowTitle().toStdString(), Folder() + "DRAW/NoName.jv1");
  EXPECT_EQ(about_->windowTitle(), "About");
  EXPECT_EQ(about_->VersionLabel->text(), "Title Ver1.20");
  // The drawing window now sits in the CAD page.
  EXPECT_EQ(DrawForm->parentWidget(), main_->FormPanelCAD);
}

TEST_F(MainWindowTest, FirstShowingStartsThePointCommandAndAppliesSettings) {
  WriteTestLanguage();
  // The ini file has to be there before the forms are made and shown. Each value differs in its
  // effect: one switch on, one off, and a number that ends up in a button's tag.
  WriteFile("Jorvak.ini", "[CONFIG]\r\nShowGrid=1\r\nCrossPoint=0\r\n[DIM]\r\nDimSetCenter=1\r\nDimExp=3\r\n");
  CreateForms();
  main_->show();
  EXPECT_EQ(main_->CommandNo, 1000);
  EXPECT_EQ(main_->CommandStep, 1) << "the point command waits for its point";
  EXPECT_EQ(main_->CommandButtonName, "Point00Button");
  EXPECT_TRUE(main_->CommandButton("Point00Button")->isChecked());
  EXPECT_EQ(main_->CommandStat->text(), "T1000");
  EXPECT_TRUE(main_->CommandButton("GridSwitchButton")->isChecked());
  // The ini file above has no entry named for this switch, so it shows the default, which is on.
  EXPECT_TRUE(main_->CommandButton("VertPointButton")->isChecked());
  EXPECT_FALSE(main_->CommandButton("CrossPointButton")->isChecked());
  EXPECT_TRUE(main_->CommandButton("DimCenterButton")->isChecked());
  // For this button the tag is no command number but the value of DimExp.
  EXPECT_EQ(TagOf(main_->CommandButton("DimRoundButton")), 3);
  // The default face ＭＳ ゴシック is shown as the face that stands in for it.
  EXPECT_EQ(main_->FontComboBox->currentFont().family(), QFont(jv::SubstituteFontFace(QString::fromUtf8("ＭＳ ゴシック"))).family());
}

TEST_F(MainWindowTest, CommandButtonsPressOneAtATimeAndTemporaryCommandsResume) {
  WriteTestLanguage();
  CreateForms();
  main_->show();
  QToolButton* line = main_->CommandButton("Line00Button");
  line->click();
  EXPECT_EQ(main_->CommandNo, 2000);
  EXPECT_FALSE(main_->CommandButton("Point00Button")->isChecked());
  EXPECT_TRUE(line->isChecked());
  // Set by hand to a step that a fresh start does not give, as the point and circle commands begin
  // at 1. Finding 2 again later shows that the line command was resumed and not started anew.
  main_->CommandStep = 2;
  main_->AcCommandExecute(main_->CommandButton("BoxZoomButton"));
  EXPECT_EQ(main_->CommandNo, -1);
  // The name still belongs to the suspended command, while CommandNo already holds the temporary
  // one.
  EXPECT_EQ(main_->CommandButtonName, "Line00Button");
  // A second temporary button ends the first and resumes the line command.
  main_->AcCommandExecute(main_->CommandButton("ClipCopyButton"));
  // The copy command itself does not start: the second button only ends the zoom, so CommandNo is
  // 2000 and neither temporary button stays down.
  EXPECT_EQ(main_->CommandNo, 2000);
  EXPECT_EQ(main_->CommandStep, 2);
  EXPECT_FALSE(main_->CommandButton("BoxZoomButton")->isChecked());
  EXPECT_FALSE(main_->CommandButton("ClipCopyButton")->isChecked());
  // A drawing command during a temporary one replaces it.
  main_->AcCommandExecute(main_->CommandButton("ClipCutButton"));
  main_->CommandButton("Circle00Button")->click();
  // The suspended line command is given up here; the number goes to 3000 and not back to 2000.
  EXPECT_EQ(main_->CommandNo, 3000);
  EXPECT_EQ(main_->CommandStep, 1) << "the circle command waits for its centre";
  EXPECT_FALSE(main_->CommandButton("ClipCutButton")->isChecked());
  // The shortcut actions and the origin button take the same way.
  main_->AcBoxZoom->trigger();
  EXPECT_EQ(main_->CommandNo, -1);
  // Triggering the same temporary command again ends it and brings back the circle command, which
  // is now the one to resume.
  main_->AcBoxZoom->trigger();
  EXPECT_EQ(main_->CommandNo, 3000);
  main_->CommandButton("OriginButton")->click();
  EXPECT_EQ(main_->CommandNo, -5);
  EXPECT_TRUE(main_->CommandButton("OriginButton")->isChecked());
  main_->CommandButton("OriginButton")->click();
  EXPECT_EQ(main_->CommandNo, 3000);
  EXPECT_FALSE(main_->CommandButton("OriginButton")->isChecked());
  EXPECT_TRUE(main_->CommandButton("Circle00Button")->isChecked());
}

TEST_F(MainWindowTest, ViewPageSwapsTheToolBarsAndBack) {
  WriteTestLanguage();
  CreateForms();
  main_->show();
  EXPECT_TRUE(main_->ToolBarCAD->isVisible());
  EXPECT_FALSE(main_->ToolBarNC->isVisible());
  // Page 0 is the drawing page, 1 the CAM page and 2 the VIEW page. The test goes 0, 2, 1, 0, so
  // each page is entered from a different one.
  main_->MainTab->setCurrentIndex(2);
  EXPECT_FALSE(main_->ToolBarCAD->isVisible());
  EXPECT_FALSE(main_->ToolBarKEY->isVisible());
  EXPECT_TRUE(main_->ToolBarNC->isVisible());
  EXPECT_FALSE(main_->FileMenuItem->menuAction()->isVisible());
  EXPECT_FALSE(main_->AcUndo->isEnabled());
  EXPECT_FALSE(main_->MessageStat->isVisible());
  main_->MainTab->setCurrentIndex(1);
  EXPECT_TRUE(main_->ToolBarCAD->isVisible());
  EXPECT_TRUE(main_->ToolBarKEY->isVisible());
  EXPECT_FALSE(main_->ToolBarNC->isVisible());
  // Entering the CAM page starts the command of OrignButton, whose tag is 0xB120. Back on page 0
  // the point command, 1000, runs again.
  EXPECT_EQ(main_->CommandNo, 0xB120);
  EXPECT_FALSE(main_->CommandButton("OriginButton")->isEnabled());
  EXPECT_EQ(main_->LayerTab->parentWidget(), main_->CamLayerHost);
  main_->MainTab->setCurrentIndex(0);
  EXPECT_TRUE(main_->ToolBarCAD->isVisible());
  EXPECT_TRUE(main_->FileMenuItem->menuAction()->isVisible());
  EXPECT_TRUE(main_->AcUndo->isEnabled());
  EXPECT_EQ(main_->CommandNo, 1000);
  EXPECT_TRUE(main_->CommandButton("OriginButton")->isEnabled());
  EXPECT_TRUE(main_->MessageStat->isVisible());
}

TEST_F(MainWindowTest, WithoutIniTheCamListsStartWithTheDefaultProgramFrame) {
  WriteTestLanguage();
  CreateForms();
  main_->show();
  // These defaults need the ini file to be absent. One that exists but lacks the CAM lists leaves
  // them empty, as IniWithoutCamListsStartsThemEmpty checks.
  EXPECT_EQ(main_->Header->toPlainText(), "%");
  EXPECT_EQ(main_->ToolHeader->toPlainText(), "M01");
  EXPECT_EQ(main_->ToolFooter->toPlainText(), "M05");
  EXPECT_EQ(main_->Footer->toPlainText(), "M30\n%");
  EXPECT_EQ(main_->EditDiameter->text(), "10");
  EXPECT_EQ(main_->EditS->text(), "1000");
  EXPECT_EQ(main_->EditIZ->text(), "50");
  EXPECT_EQ(main_->EditR->text(), "5");
  EXPECT_EQ(main_->FloatPoint->value(), 3);
  EXPECT_TRUE(main_->NcRoutCheck->isChecked());
}

// The spinner offers the decimals the writers write; a stored value beyond
// them is brought into that range.
TEST_F(MainWindowTest, DecimalsSpinnerKeepsToTheWritersRange) {
  WriteTestLanguage();
  // The first element names its type so that the others can be plain braces. Stored 5 is shown as
  // 3, -2 as 0, and 2 stays 2, which covers both ends and the inside of the range.
  for (const auto& [stored, shown] : {std::pair{"5", 3}, {"-2", 0}, {"2", 2}}) {
    WriteFile("Jorvak.ini", std::string("[CAM]\r\nFloatPoint=") + stored + "\r\n");
    CreateForms();
    main_->show();
    EXPECT_EQ(main_->FloatPoint->minimum(), 0);
    EXPECT_EQ(main_->FloatPoint->maximum(), 3);
    EXPECT_EQ(main_->FloatPoint->value(), shown) << stored;
    // The forms have to go before the next round, which writes a new ini file and makes them
    // afresh to read it.
    DestroyForms();
  }
}

TEST_F(MainWindowTest, IniWithoutCamListsStartsThemEmpty) {
  WriteTestLanguage();
  WriteFile("Jorvak.ini", "[CONFIG]\r\nToolPanelWidth=3\r\n");
  CreateForms();
  main_->show();
  EXPECT_TRUE(main_->Header->toPlainText().isEmpty());
  EXPECT_TRUE(main_->Footer->toPlainText().isEmpty());
  EXPECT_EQ(main_->ToolPanel->width(), 242);  // 5 or less reads as the design width
}

TEST_F(MainWindowTest, CamValuesAreWrittenAtExit) {
  WriteTestLanguage();
  CreateForms();
  main_->show();
  PressCommand(0xB040);
  main_->EditS->setText("999.9");
  main_->EditDiameter->setText("6.35");
  main_->EditQ->setText("1");
  // Confirms the values typed so far. The feed typed after this is not confirmed, so the ini file
  // keeps the earlier 100.
  main_->SetCamButtonClick();
  main_->EnableCamParameters(true);
  main_->EditF->setText("-12.7");  // a feed OK would refuse, never confirmed
  // The program frame needs no confirming: this text is set after the click above and is still
  // saved.
  main_->Footer->setPlainText("M02");
  delete main_;
  // The window is gone, so the pointer must not be left dangling for the code that runs after the
  // test body.
  main_ = nullptr;
  // Opened only after the window is destroyed, because that is when the values are written.
  jv::TIniFileEx ini(Folder() + "Jorvak.ini");
  EXPECT_EQ(ini.ReadString("CAM", "S", ""), "999");  // cut toward zero
  EXPECT_EQ(ini.ReadString("CAM", "F", ""), "100");  // the value read stays
  EXPECT_EQ(ini.ReadString("CAM", "Diameter", ""), "6.35");
  std::vector<std::string> footer;
  ini.ReadStrings("CAM", "Footer", footer);
  EXPECT_EQ(footer, std::vector<std::string>{"M02"});
  // A stored width of 5 or less would be read as the design width at the next start, so the value
  // saved has to be above that.
  EXPECT_EQ(ini.ReadInteger("CONFIG", "ToolPanelWidth", 0) > 5, true);
}

TEST_F(MainWindowTest, FileHistoryKeepsNineNewestFirstWithoutDuplicates) {
  WriteTestLanguage();
  CreateForms();
  // Ten names go into a list of nine: f10 ends up in front, f1 drops out and f2 is the last one
  // left.
  for (int i = 1; i <= 10; ++i) main_->AddFileHistory("/d/f" + std::to_string(i) + ".jv1");
  ASSERT_EQ(main_->FileHistory.size(), 9u);
  EXPECT_EQ(main_->FileHistory.front(), "/d/f10.jv1");
  EXPECT_EQ(main_->FileHistory.back(), "/d/f2.jv1");
  // A name already in the list moves to the front instead of being added, so the size stays 9 and
  // f2 is not pushed out.
  main_->AddFileHistory("/d/f5.jv1");
  ASSERT_EQ(main_->FileHistory.size(), 9u);
  EXPECT_EQ(main_->FileHistory.front(), "/d/f5.jv1");
  EXPECT_EQ(std::count(main_->FileHistory.begin(), main_->FileHistory.end(), "/d/f5.jv1"), 1);
  // Another letter case names another file here.
  main_->AddFileHistory("/D/F5.JV1");
  EXPECT_EQ(main_->FileHistory[0], "/D/F5.JV1");
  EXPECT_EQ(main_->FileHistory[1], "/d/f5.jv1");
  main_->AddFileHistory("/d/図面.jv1");
  // Copied now because the list goes with the window deleted below.
  const std::vector<std::string> before = main_->FileHistory;
  // It survives a restart through the FileHistory section.
  delete main_;
  // A second window on the same folder stands for the restart. It is kept in main_, so the checks
  // below and the fixture work on the new one.
  main_ = new TMainForm(Folder(), nullptr);
  EXPECT_EQ(main_->FileHistory, before);
  // Paths are kept as UTF-8.
  EXPECT_NE(ReadFile("Jorvak.ini").find("File1=/d/\xE5\x9B\xB3\xE9\x9D\xA2.jv1\r\n"), std::string::npos);
  // The File menu lists them.
  EXPECT_NE(main_->findChild<QAction*>("MRUItem1"), nullptr);
  EXPECT_NE(main_->findChild<QAction*>("MRUItem9"), nullptr);
}

TEST_F(MainWindowTest, FileHistoryReadingStopsAtAGapAndSkipsDuplicates) {
  WriteTestLanguage();
  // File3 repeats File1 and is skipped, while File2 differs in letter case and stays. The empty
  // File5 ends the reading, so File6 is never reached and three names remain.
  WriteFile("Jorvak.ini",
            "[FileHistory]\r\nFile1=/a.jv1\r\nFile2=/A.JV1\r\nFile3=/a.jv1\r\nFile4=/b.jv1\r\nFile5=\r\nFile6=/c.jv1\r\n");
  CreateForms();
  EXPECT_EQ(main_->FileHistory, (std::vector<std::string>{"/a.jv1", "/A.JV1", "/b.jv1"}));
}

TEST_F(MainWindowTest, ModifiedDrawingAsksBeforeClosing) {
  WriteTestLanguage();
  CreateForms();
  main_->show();
  DrawForm->drawing.Modified = true;
  // Queued before close(), since the question is answered from this list while close() is running.
  // Cancel keeps the window open, and Ok further down lets it close.
  ui_.answers.push_back(jv::MessageResult::Cancel);
  EXPECT_FALSE(main_->close());
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0].text, "T0301");
  EXPECT_EQ(ui_.messages[0].caption, " Halvorin System Message");
  EXPECT_EQ(ui_.messages[0].icon, jv::MessageIcon::Question);
  ui_.answers.push_back(jv::MessageResult::Ok);
  EXPECT_TRUE(main_->close());
  // Cleared by hand so that the last close() meets an unchanged drawing; the message count then
  // has to stay at 2.
  DrawForm->drawing.Modified = false;
  main_->show();
  EXPECT_TRUE(main_->close());
  EXPECT_EQ(ui_.messages.size(), 2u);  // no question for an unchanged drawing
}

TEST_F(MainWindowTest, FailedIniWriteAtExitIsReported) {
  WriteTestLanguage();
  CreateForms();
  main_->AddFileHistory("/d/a.jv1");  // something to write
  // The folder does not exist, so the write fails with ENOENT. The path is changed only after
  // CreateForms, which leaves the start of the window untouched.
  main_->IniFileName = Folder() + "no_such_folder/Jorvak.ini";
  delete main_;
  main_ = nullptr;
  // Calling back() on an empty list is undefined, so the test has to stop here if nothing was
  // reported.
  ASSERT_FALSE(ui_.messages.empty());
  // The message is text 0381, a line break and the system's own error text. That text is fetched
  // with strerror because its wording depends on the platform.
  EXPECT_EQ(ui_.messages.back().text, "T0381\n" + std::string(std::strerror(ENOENT)));
  EXPECT_EQ(ui_.messages.back().icon, jv::MessageIcon::Stop);
}

}  // namespace
