#include <QToolButton>

#include "app/main/program_start.h"
#include "main_window_fixture.h"
#include "platform/text/cp932.h"

namespace {

TEST_F(MainWindowTest, CreationMakesDrawAndBackupFolders) {
  WriteTestLanguage();
  CreateForms();
  EXPECT_TRUE(std::filesystem::is_directory(folder_ / "DRAW" / "BACKUP"));
  EXPECT_EQ(main_->ProgramFolder, Folder());
  EXPECT_EQ(main_->IniFileName, Folder() + "Jorvak.ini");
  EXPECT_EQ(main_->ProgramFolderPath("WORP.DAT"), Folder() + "WORP.DAT");
  EXPECT_EQ(main_->MessageCaption, "T0300");
  EXPECT_EQ(main_->PenLineType, 0);
  EXPECT_EQ(main_->PenLineWidth, 1);
  EXPECT_EQ(main_->PenColor, -1);
  EXPECT_EQ(main_->DimensionFactor, 1.0);
  EXPECT_EQ(OffsetDistance, 10.0);
  EXPECT_EQ(RepairTolerance, 0.1);
  EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(MainWindowTest, ExistingDrawFolderGetsOnlyItsBackupFolder) {
  WriteTestLanguage();
  std::filesystem::create_directory(folder_ / "DRAW");
  WriteFile("DRAW/keep.jv1", "x");
  CreateForms();
  EXPECT_TRUE(std::filesystem::is_directory(folder_ / "DRAW" / "BACKUP"));
  EXPECT_EQ(ReadFile("DRAW/keep.jv1"), "x");
}

TEST_F(MainWindowTest, FoldersThatCannotBeMadeAreReportedAndStartGoesOn) {
  WriteTestLanguage();
  WriteFile("DRAW", "a file where the folder should be");
  CreateForms();
  // One message in the user's language, naming the folder.
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0].text, "T0380\n" + Folder());
  EXPECT_TRUE(ui_.messages[0].plain);
  EXPECT_FALSE(main_->ProgramFolderWritable);
  // The settings cannot be written there either: the exit says nothing more.
  main_->IniFileName = Folder() + "no_such_folder/Jorvak.ini";
  delete main_;
  main_ = nullptr;
  EXPECT_EQ(ui_.messages.size(), 1u);
}

TEST_F(MainWindowTest, MissingLanguageFileWarnsAndLeavesTextsEmpty) {
  CreateForms();
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_NE(ui_.messages[0].text.find("Lang/Japanese.txt"), std::string::npos);
  EXPECT_EQ(TMainForm::TextById(0x0000), "");
  EXPECT_EQ(main_->MessageCaption, "");
  EXPECT_TRUE(main_->CommandButton("Line00Button")->toolTip().isEmpty());
}

TEST_F(MainWindowTest, LanguageSettingNamesAFileOfTheLangFolderOnly) {
  WriteTestLanguage();
  WriteFile("Lang/English.txt", "(0300)English caption\r\n");
  WriteFile("secret.txt", "(0300)outside\r\n");
  WriteFile("Jorvak.ini", "[CONFIG]\r\nLanguage=../secret.txt\r\n");
  CreateForms();
  // The directory part is dropped: Lang/secret.txt does not exist, and the
  // Japanese file is read in its place.
  EXPECT_EQ(main_->MessageCaption, "T0300");
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0].text, "T05A1\r\n'secret.txt'");
  delete main_;
  main_ = nullptr;
  ui_.messages.clear();
  WriteFile("Jorvak.ini", "[config]\r\nlanguage=English.txt\r\n");
  main_ = new TMainForm(Folder(), nullptr);
  EXPECT_EQ(main_->MessageCaption, "English caption");
  EXPECT_TRUE(ui_.messages.empty());
}

// A language file the settings name that is not there, or holds no text,
// left every menu, caption and prompt empty, the settings dialog's too: the
// Japanese file takes its place and the start says which name it missed.
struct FallbackCase {
  const char* name;
  const char* setting;
  const char* file;   // made under Lang/: with `bytes`, or a folder when they are null; "" none
  const char* bytes;
};
class LanguageFallback : public MainWindowTest, public testing::WithParamInterface<FallbackCase> {};
TEST_P(LanguageFallback, ReadsTheJapaneseFileAndSaysSo) {
  WriteTestLanguage();
  if (*GetParam().file && GetParam().bytes) WriteFile(std::string("Lang/") + GetParam().file, GetParam().bytes);
  if (*GetParam().file && !GetParam().bytes) std::filesystem::create_directories(folder_ / "Lang" / GetParam().file);
  WriteFile("Jorvak.ini", std::string("[CONFIG]\r\nLanguage=") + GetParam().setting + "\r\n");
  CreateForms();
  EXPECT_EQ(main_->MessageCaption, "T0300");
  EXPECT_EQ(main_->CommandButton("Line00Button")->toolTip().toStdString(), "T2000");
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0].text, std::string("T05A1\r\n'") + GetParam().setting + "'");
  EXPECT_EQ(ui_.messages[0].caption, "T0300");
  // The setting stays as the user left it, for the settings dialog to mend.
  EXPECT_NE(ReadFile("Jorvak.ini").find(std::string("Language=") + GetParam().setting), std::string::npos);
}
const FallbackCase kFallbacks[] = {
    {"file_missing", "Deutsch.txt", "", ""},
    {"name_without_its_extension", "Japanese", "", ""},
    {"file_without_a_text", "Notes.txt", "Notes.txt", "just words\r\n"},
    {"a_folder_of_the_name", "Dir.txt", "Dir.txt", nullptr},
};
INSTANTIATE_TEST_SUITE_P(Start, LanguageFallback, testing::ValuesIn(kFallbacks),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(MainWindowTest, TextByIdUsesTheLoadedFile) {
  WriteTestLanguage("(0400)size (0301) inside\r\n(02A0)upper\r\n(b040)lower\r\n");
  CreateForms();
  EXPECT_EQ(TMainForm::TextById(0x2A0), "upper");
  EXPECT_EQ(TMainForm::TextById(0xB040), "TB040");  // the (b040) line is never taken
  EXPECT_EQ(TMainForm::TextById(0x0301), "size (0301) inside");
  EXPECT_EQ(TMainForm::TextById(0x7777), "");
}

TEST(ProgramStart, TwelveFormsInOrder) {
  TestApp();
  auto home = std::filesystem::temp_directory_path() / ("jv_start_" + std::to_string(getpid()));
  std::filesystem::create_directories(home / "Lang");
  std::ofstream(home / "Lang" / "Japanese.txt", std::ios::binary) << "(0000)X\r\n";
  setenv("JORVAK_HOME", home.c_str(), 1);
  jv::RecordingUiServices ui;
  jv::ScopedUi scope(ui);
  std::vector<QWidget*> forms = CreateForms();
  ASSERT_EQ(forms.size(), 12u);
  for (size_t i = 0; i < forms.size(); ++i) EXPECT_EQ(forms[i]->objectName(), kFormNames[i]) << i;
  EXPECT_EQ(forms[0], MainForm);
  EXPECT_EQ(forms[1], ConfigDlg);
  EXPECT_EQ(forms[2], DrawForm);
  EXPECT_EQ(FindForm("NcForm"), forms[10]);
  for (auto it = forms.rbegin(); it != forms.rend(); ++it) delete *it;
  std::filesystem::remove_all(home);
}

}  // namespace
