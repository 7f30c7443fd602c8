// The frame move and the frame registration through the dispatcher.
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "core/files/figure_file.h"
#include "edit_fixture.h"
#include "tests/temp_folder.h"

namespace {

using jv::FigureFileKind;
using jv::test::FileBytes;

// Runs command 7160, which moves the origin of the current page, and command 7170, which writes
// that page's figures to a frame file under a typed name. The title folder is set to a temporary
// folder, so the files written can be read back, as bytes and through ParseFigureFile. TypeText
// stores the name before it sends the typed event, because the command takes the name from the
// input state. After a name is written or refused the command accepts the next one.
class FrameCommands : public edit_test::EditTest {
 protected:
  FrameCommands() {
    form.displaySettings.TitleFolder = folder.Path().string();
    jv::ProgramTexts().SetLines({"(7173)overwrite frame", "(7174)cannot write frame"});
  }
  void TypeText(const std::string& text) {
    form.input.TypedText = text;
    Event(jv::kEventTyped);
  }
  // Built before the constructor body runs, which needs its path for the title folder.
  TempFolder folder{"jv_frames"};
};

TEST_F(FrameCommands, MoveSetsTheOriginWithoutUndo) {
  form.drawing.Modified = false;
  Start(7160);
  EXPECT_EQ(form.input.PickMask, 0x3F);
  Snap(12, 34);
  EXPECT_EQ(form.drawing.Pages[0].OriginX, 12);
  EXPECT_EQ(form.drawing.Pages[0].OriginY, 34);
  EXPECT_TRUE(form.drawing.Modified);
  EXPECT_TRUE(form.drawing.UndoList.empty());
}

TEST_F(FrameCommands, RegisterWritesTheCurrentPagesFigures) {
  Line(1, 2, 3, 4);
  const int hidden = Circle(5, 6, 7);
  // A hidden layer does not keep a figure out of the frame: this circle is written, while the
  // symbol, the line on page 1 and the deleted line are left out.
  form.drawing.Elements[hidden].Layer = 1;
  form.drawing.Pages[0].Layers[1].LayerVisible = 0;
  jv::AddSymbolElement(form.drawing, 0, 0, 0, 1, "S.jvs");
  const int other = Line(0, 0, 5, 5);
  form.drawing.Elements[other].Page = 1;
  const int gone = Line(0, 0, 6, 6);
  form.drawing.Elements[gone].Deleted = 1;
  Arc(1, 1, 2, 0.5, 1.5);
  const std::string longText = std::string(300, 'n');
  jv::AddTextElement(form.drawing, {}, 12, 8, 9, 0.25, 3.5, longText, "", 1);

  Start(7170);
  EXPECT_EQ(form.input.InputFlags, 0x120);
  TypeText("FRAME");
  EXPECT_EQ(host.step, 1);
  const auto bytes = FileBytes(folder / "FRAME.jvw");
  ASSERT_GE(bytes.size(), 11u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 11), std::string("JORVAK WK1\0", 11));
  // The head takes 11 bytes, each of the four figures 56, and the text 256 more; its 300
  // characters are cut to 255.
  EXPECT_EQ(bytes.size(), 11 + 4 * 56 + 256u);
  const auto read = jv::ParseFigureFile(bytes, FigureFileKind::Frame);
  ASSERT_EQ(read.figures.size(), 4u);
  EXPECT_EQ(read.figures[0].reals, (std::array<double, 5>{1, 2, 3, 4, 0}));
  EXPECT_EQ(read.figures[1].reals, (std::array<double, 5>{5, 6, 7, 0, 2 * kPi}));
  EXPECT_EQ(read.figures[2].reals, (std::array<double, 5>{1, 1, 2, 0.5, 1.5}));
  EXPECT_EQ(read.figures[3].reals, (std::array<double, 5>{8, 9, 0.25, 3.5, 1}));
  EXPECT_EQ(read.figures[3].slant, 1);
  EXPECT_EQ(read.figures[3].text1, std::string(255, 'n'));
  EXPECT_FALSE(read.cutShort);

  // The ending is added even to a name that already has it.
  TypeText("F.jvw");
  EXPECT_TRUE(std::filesystem::exists(folder / "F.jvw.jvw"));
}

TEST_F(FrameCommands, RegisterAsksBeforeOverwritingAndRefusesOtherFolders) {
  Line(1, 2, 3, 4);
  folder.Write("old.jvw", "old");
  Start(7170);
  TypeText("OLD");  // found whatever its case
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].caption, "overwrite frame");
  EXPECT_EQ(folder.Read("old.jvw"), "old");
  for (const char* name : {"../x", "/tmp/x"}) {
    TypeText(name);
    EXPECT_EQ(LastError(), "cannot write frame") << name;
  }
  // A folder that is not there: the system says why.
  TypeText("none/x");
  // This name stays below the title folder, so it gets as far as the file system, whose reason
  // follows the text on a new line.
  EXPECT_EQ(LastError(), std::string("cannot write frame\n") + std::strerror(ENOENT));
  const int beeps = ui.beeps;
  Snap(1, 1);
  EXPECT_EQ(ui.beeps, beeps + 1);
  EXPECT_EQ(host.step, 1);
}

}  // namespace
