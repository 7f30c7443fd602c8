// Loading a drawing into the engine's picture while the main window runs:
// the busy cursor shows and input waits until the load has ended.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include "import/dwg/readers/picture_formats.h"
#include "main_window_fixture.h"
#include "tests/import/dwg/readers/stand_in_picture.h"

namespace {

using namespace jv::dwg;
using namespace jv::dwg::testing_fixtures;

class PictureLoadingTest : public MainWindowTest {
 protected:
  void PostClick(QPoint p) {
    for (auto [type, button, held] :
         {std::tuple{QEvent::MouseMove, Qt::NoButton, Qt::MouseButtons()},
          std::tuple{QEvent::MouseButtonPress, Qt::LeftButton, Qt::MouseButtons(Qt::LeftButton)},
          std::tuple{QEvent::MouseButtonRelease, Qt::LeftButton, Qt::MouseButtons()}})
      QCoreApplication::postEvent(
          DrawForm, new QMouseEvent(type, QPointF(p), DrawForm->mapToGlobal(QPointF(p)), button, held, Qt::NoModifier));
  }
};

TEST_F(PictureLoadingTest, ClickDuringTheLoadIsHandledAfterIt) {
  CreateAndShowForms();
  ASSERT_EQ(main_->RunningCommand(), 1000);  // a click makes a point
  WriteFile("plan.tstp", "0\nEOF\n");
  StandInScript script;
  script.startTick = 0;
  script.rows = {{0, 0, 1, 1, 0, 1000}, {0, 0, 2, 2, 0, 2000}, {0, 0, 3, 3, 0, 3000}};
  struct Seen {
    size_t elements;
    int busy;
  };
  std::vector<Seen> seen;
  script.afterRow = [&](size_t row) {
    if (row == 0) PostClick(DrawForm->rect().center());
    seen.push_back({DrawForm->drawing.Elements.size(), ui_.busyDepth});
  };
  RegisterFileFormat("tstp", "Stand-in", [&script] { return std::make_unique<StandInImage>(script); });
  std::unique_ptr<TcdDXFImage> picture = LoadPicture(Folder() + "plan.tstp");
  UnregisterFileFormat("tstp");
  ASSERT_EQ(seen.size(), 3u);
  for (const Seen& s : seen) {
    EXPECT_EQ(s.elements, 0u);
    EXPECT_EQ(s.busy, 1);
  }
  EXPECT_EQ(ui_.busyDepth, 0);
  EXPECT_EQ(DrawForm->drawing.Elements.size(), 0u);
  QApplication::processEvents();
  EXPECT_EQ(DrawForm->drawing.Elements.size(), 1u);
  EXPECT_EQ(picture->Converter->GetCount(csEntities), 3);
}

}  // namespace
