#pragma once
// The command fixture of the drawing commands, with a window of 800 x 600
// pixels at scale 1 (about 224 x 168 mm around the origin) and the texts
// of the edit commands' messages.
#include "tests/commands/create/create_fixture.h"
#include "tests/pi.h"

namespace edit_test {

class EditTest : public create_test::CreateTest {
 public:
  EditTest() {
    form.view.ViewScale = 1;
    form.view.ViewOffset = {0, 0};
    form.view.Resize(800, 600);
    // Two pages of two layers; the elements go to page 0, layer 0.
    form.drawing.Pages.assign(2, jv::tgPage{});
    for (auto& page : form.drawing.Pages) page.Layers.assign(2, jv::tgLayer{});
    form.drawing.CurrentPage = 0;
    form.drawing.CurrentLayer = 0;
    jv::ProgramTexts().SetLines({"(7003)parallel", "(7004)no adjust", "(7013)parallel", "(7014)no adjust",
                                 "(7023)parallel", "(7024)no break", "(7033)no corner"});
  }
  // Drawn on screen by the last drawing: only such elements cut.
  int Shown(int index) {
    form.drawing.Elements[index].OnScreen = 1;
    return index;
  }
  const jv::tgDrawBase& E(int index) const { return form.drawing.Elements[index]; }
  // The text of the last error box.
  std::string LastError() const { return ui.messages.empty() ? std::string() : ui.messages.back().text; }
};

#define EXPECT_ARC(e, s, t)                          \
  do {                                               \
    EXPECT_EQ((e).Type, jv::kArc);               \
    EXPECT_NEAR((e).R(3), (s), 1e-9);                \
    EXPECT_NEAR((e).R(4), (t), 1e-9);                \
  } while (0)

}  // namespace edit_test
