// The folders of the settings on a new installation: made when the program
// first writes into them, and where the file dialogs start.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>

#include "main_window_fixture.h"

namespace {

namespace fs = std::filesystem;

class DefaultFoldersTest : public MainWindowTest {
 protected:
  void Press(const char* name) {
    if (auto* b = main_->findChild<QAbstractButton*>(QString::fromLatin1(name))) return b->click();
    auto* a = main_->findChild<QAction*>(QString::fromLatin1(name));
    ASSERT_NE(a, nullptr) << name;
    a->trigger();
  }
  // The program folder without its closing slash, as a dialog gets it.
  std::string ProgramFolder() const { return temp_.Path().string(); }
  std::string Sub(const char* name) const { return (temp_.Path() / name).string(); }
};

TEST_F(DefaultFoldersTest, SavingAnUntitledNcProgramMakesTheNcFolder) {
  CreateAndShowForms();
  ASSERT_FALSE(fs::exists(Sub("NC")));
  Press("NcSaveButton");
  EXPECT_TRUE(fs::is_regular_file(temp_.Path() / "NC" / "noname.nc"));
  EXPECT_TRUE(ui_.messages.empty()) << ui_.messages.front().text;
}

// Open dialogs start in a missing folder's stead in the program folder;
// save dialogs make their folder first and start in it.
TEST_F(DefaultFoldersTest, DialogsStartInTheirFolderOrTheProgramFolder) {
  CreateAndShowForms();
  const struct {
    const char* control;
    const char* folder;
    bool made;  // the dialog writes into the folder
  } rows[] = {
      {"NcOpenButton", "NC", false},
      {"DXFReadItem", "DXF", false},
      {"NcSaveAsButton", "NC", true},
      {"DXFWriteItem", "DXF", true},
      {"NcOpenButton", "NC", true},  // now it is there
  };
  for (const auto& r : rows) {
    ui_.fileRequests.clear();
    ui_.fileNames.push_back(std::nullopt);
    Press(r.control);
    ASSERT_EQ(ui_.fileRequests.size(), 1u) << r.control;
    EXPECT_EQ(ui_.fileRequests[0].folder, r.made ? Sub(r.folder) : ProgramFolder()) << r.control;
    EXPECT_EQ(fs::is_directory(Sub(r.folder)), r.made) << r.control;
    EXPECT_NE(ui_.fileRequests[0].fileName, r.folder) << r.control;
  }
}

}  // namespace
