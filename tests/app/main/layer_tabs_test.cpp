// The layer tabs and the layer menu of the main window.
#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QToolButton>

#include <algorithm>

#include "core/files/drawing_file.h"
#include "core/model/element_constructors.h"
#include "core/model/pages_layers.h"
#include "core/model/undo_history.h"
#include "main_window_fixture.h"
#include "platform/ui/tab_strip.h"

namespace {

// Checks that the tab strip and the layer list of page 0 stay in step, whichever side a change
// starts from. A test sets up the layers, then acts through the window's handlers, its menu action
// or the strip itself, and compares names, eye marks and the current index on both sides. Code
// that edits the drawing directly must call RefreshLayerTabs before the tabs can show it. Answers
// and typed names are queued in ui_ before the call that asks for them, and what was asked is read
// back from it afterwards.
class LayerTabsTest : public MainWindowTest {
 protected:
  // A page with the layers A, B, C; layer 0 current, all visible.
  void Start(int layers = 3) {
    // The forms take their texts from this file, so it has to exist before they are made.
    WriteTestLanguage();
    CreateForms();
    main_->show();
    auto& page = D().Pages[0];
    page.Layers.clear();
    // Names are single bytes counted up from 'A', so three layers give A, B, C. Large counts run
    // past the letters and repeat after 256, so such a test can rely on the number of layers but
    // not on distinct names.
    for (int k = 0; k < layers; ++k) page.Layers.push_back({std::string(1, static_cast<char>('A' + k)), 1});
    D().CurrentLayer = 0;
    main_->RefreshLayerTabs();
  }
  jv::Drawing& D() { return DrawForm->drawing; }
  bool Visible(int layer) { return D().Pages[0].Layers[layer].LayerVisible != 0; }
  // The eye mark is kept as the tab's data: 1 for a shown layer, 0 for a hidden one.
  int Image(int tab) { return Bar()->tabData(tab).toInt(); }
  jv::TabStrip* Bar() { return main_->LayerTabBar; }
  void SetNextShow(bool down) { main_->CommandButton(QStringLiteral("LayerNextShowButton"))->setChecked(down); }
  // Calls the window's two mouse handlers in their order, without real mouse events. The result is
  // that of the release: true when the layer menu is to open. A tab of -1 stands for a place
  // beside the tabs.
  bool Click(int tab, Qt::MouseButton button) {
    main_->LayerTabMouseDown(tab, button);
    return main_->LayerTabMouseUp(button);
  }
};

TEST_F(LayerTabsTest, TabsMirrorTheLayersOfThePage) {
  Start();
  D().Pages[0].Layers[1].LayerVisible = 0;
  main_->RefreshLayerTabs();
  ASSERT_EQ(Bar()->count(), 3);
  EXPECT_EQ(Bar()->tabText(1), QStringLiteral("B"));
  EXPECT_EQ(Image(0), 1);
  EXPECT_EQ(Image(1), 0);
  EXPECT_EQ(Bar()->currentIndex(), 0);
}

// A page of 10 000 layers opens with a tab for each, in the order of the
// layers and all shown; a smaller drawing after it leaves no tab behind.
// (The time of the open over the number of layers is measured in
// bench/app/main.)
TEST_F(LayerTabsTest, TenThousandLayersOpenInOnePassWithTheirNamesInOrder) {
  Start();
  const int count = 10000;
  const std::string path = (folder_ / "layers.jv1").string();
  {
    // The block ends the life of this drawing before the window reads the file, so the tabs can
    // only come from what was saved.
    jv::Drawing d;
    jv::NewDrawing(d, path, {});
    d.Pages[0].Layers.clear();
    for (int k = 0; k < count; ++k) d.Pages[0].Layers.push_back({"L" + std::to_string(k), 1});
    ASSERT_TRUE(jv::SaveDrawingFile(d, path).ok);
  }
  main_->OpenDrawingFile(path);
  QCoreApplication::processEvents();
  ASSERT_EQ(Bar()->count(), count);
  // Mismatches are counted and checked once, so a shifted order gives one failure instead of
  // thousands.
  int wrong = 0;
  for (int k = 0; k < count; ++k) wrong += Bar()->tabText(k) != QString("L%1").arg(k);
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(Image(count - 1), 1);

  // The strip must shrink from 10 000 tabs to the single layer of a new drawing.
  main_->FileNew();
  EXPECT_EQ(Bar()->count(), 1);
}

TEST_F(LayerTabsTest, LeftClickOnAnotherTabHidesThePreviousLayer) {
  Start();
  EXPECT_FALSE(Click(2, Qt::LeftButton));
  EXPECT_EQ(D().CurrentLayer, 2);
  EXPECT_FALSE(Visible(0));
  EXPECT_TRUE(Visible(2));
  EXPECT_EQ(Image(0), 0);
  EXPECT_EQ(Image(2), 1);
}

TEST_F(LayerTabsTest, WithTheNextShowButtonDownThePreviousLayerStays) {
  Start();
  // With the button down, moving from layer 0 to layer 2 leaves both shown; without it layer 0
  // would be hidden.
  SetNextShow(true);
  Click(2, Qt::LeftButton);
  EXPECT_EQ(D().CurrentLayer, 2);
  EXPECT_TRUE(Visible(0));
  EXPECT_EQ(Image(0), 1);
}

TEST_F(LayerTabsTest, LeftClickOnTheCurrentTabChangesNothing) {
  Start();
  // Here the layer left and the layer chosen are the same, so hiding the previous one would hide
  // the layer being drawn on.
  EXPECT_FALSE(Click(0, Qt::LeftButton));
  EXPECT_EQ(D().CurrentLayer, 0);
  for (int k = 0; k < 3; ++k) EXPECT_TRUE(Visible(k));
}

// Runs the same steps for the right and the middle button, which act alike on a tab that is not
// current.
class OtherButtons : public LayerTabsTest, public testing::WithParamInterface<Qt::MouseButton> {};
TEST_P(OtherButtons, ToggleAnotherLayerAndKeepTheCurrentOne) {
  Start();
  // Layer 1 starts hidden, so the first click has to show it and the second has to hide it again.
  D().Pages[0].Layers[1].LayerVisible = 0;
  main_->RefreshLayerTabs();
  EXPECT_FALSE(Click(1, GetParam()));
  EXPECT_TRUE(Visible(1));
  EXPECT_EQ(Image(1), 1);
  EXPECT_EQ(D().CurrentLayer, 0);
  EXPECT_FALSE(Click(1, GetParam()));
  EXPECT_FALSE(Visible(1));
  EXPECT_EQ(Image(1), 0);
  EXPECT_TRUE(Visible(0));
  EXPECT_FALSE(D().Modified) << "visibility is no change of the drawing";
}
INSTANTIATE_TEST_SUITE_P(Buttons, OtherButtons, testing::Values(Qt::RightButton, Qt::MiddleButton),
                         [](const auto& i) { return i.param == Qt::RightButton ? "right" : "middle"; });

TEST_F(LayerTabsTest, RightClickOnTheCurrentTabOrBesideTheTabsOpensTheMenu) {
  Start();
  EXPECT_TRUE(Click(0, Qt::RightButton));
  // Beside the tabs only the right button asks for the menu; the left one does nothing there.
  EXPECT_TRUE(Click(-1, Qt::RightButton));
  EXPECT_FALSE(Click(-1, Qt::LeftButton));
  ASSERT_NE(main_->LayerPopupMenu, nullptr);
  EXPECT_EQ(main_->LayerPopupMenu->actions().size(), 4);
}

TEST_F(LayerTabsTest, DraggingATabMovesTheLayerAndEmptiesTheHistory) {
  Start();
  // An element refers to its layer by index, so moving the layer must renumber the element too.
  const int e = jv::AddLineElement(D(), 1, 0, 1, 0, 0, 10, 0);  // on layer 0
  // A real undo entry is recorded first, so that the empty list at the end proves the move cleared
  // it.
  jv::RecordUndo(D(), 0, e);
  jv::CommitUndoGroup(D());
  ASSERT_FALSE(D().UndoList.empty());
  // The strip moves its own tab and the window has to follow: A, B, C becomes B, C, A. Layer A
  // goes from index 0 to 2, and the element on it and CurrentLayer go with it.
  Bar()->moveTab(0, 2);
  EXPECT_EQ(D().Pages[0].Layers[2].LayerName, "A");
  EXPECT_EQ(D().Pages[0].Layers[0].LayerName, "B");
  EXPECT_EQ(D().Elements[e].Layer, 2);
  EXPECT_EQ(D().CurrentLayer, 2);
  EXPECT_TRUE(D().UndoList.empty());
  EXPECT_EQ(Bar()->tabText(2), QStringLiteral("A"));
}

// The proposal is "Layer" followed by the present number of layers, so two layers give "Layer2".
struct ProposalRow {
  const char* name;
  int layers;
  const char* proposal;
};
class AddProposal : public LayerTabsTest, public testing::WithParamInterface<ProposalRow> {};
TEST_P(AddProposal, ProposesLayerAndTheCountEvenWhenTheNameIsTaken) {
  Start(GetParam().layers);
  // The last layer already bears the proposed name, which shows that the proposal is not changed
  // to avoid a duplicate.
  D().Pages[0].Layers.back().LayerName = GetParam().proposal;
  // An empty optional answers the query as a cancel.
  ui_.inputs.push_back(std::nullopt);
  main_->LayerAddItemClick();
  ASSERT_EQ(ui_.queries.size(), 1u);
  EXPECT_EQ(ui_.queries[0].value, GetParam().proposal);
  // The test language file gives each text as "T" and its id in hex, so this checks which text is
  // used, whatever its wording.
  EXPECT_EQ(ui_.queries[0].prompt, "T0401");
  EXPECT_EQ(static_cast<int>(D().Pages[0].Layers.size()), GetParam().layers) << "a cancelled query adds nothing";
}
INSTANTIATE_TEST_SUITE_P(Counts, AddProposal,
                         testing::Values(ProposalRow{"two", 2, "Layer2"}, ProposalRow{"three", 3, "Layer3"}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(LayerTabsTest, AddedLayerBecomesCurrentWithItsTabAndTheHistoryGoes) {
  Start();
  // An empty group is enough to make the history non-empty before the layer is added.
  D().UndoList.push_back({});
  ui_.inputs.push_back(std::string("Walls"));
  main_->LayerAddItemClick();
  ASSERT_EQ(Bar()->count(), 4);
  EXPECT_EQ(Bar()->tabText(3), QStringLiteral("Walls"));
  EXPECT_EQ(D().CurrentLayer, 3);
  EXPECT_EQ(Bar()->currentIndex(), 3);
  EXPECT_TRUE(D().UndoList.empty());
}

TEST_F(LayerTabsTest, TheLastLayerIsNotDeleted) {
  Start(1);
  main_->LayerDelItemClick();
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0].text, "T0402");
  EXPECT_EQ(ui_.messages[0].icon, jv::MessageIcon::Stop);
  EXPECT_EQ(D().Pages[0].Layers.size(), 1u);
}

TEST_F(LayerTabsTest, DeleteAsksAndRemovesTheCurrentLayer) {
  Start();
  D().CurrentLayer = 1;
  // The first request is cancelled and must leave all three layers; only the second, answered with
  // Ok, removes one.
  ui_.answers.push_back(jv::MessageResult::Cancel);
  main_->LayerDelItemClick();
  EXPECT_EQ(D().Pages[0].Layers.size(), 3u);
  ui_.answers.push_back(jv::MessageResult::Ok);
  main_->LayerDelItemClick();
  EXPECT_EQ(ui_.messages.back().text, "T0403");
  EXPECT_EQ(D().Pages[0].Layers.size(), 2u);
  EXPECT_EQ(Bar()->count(), 2);
}

TEST_F(LayerTabsTest, CopyAsksWithTheSystemCaption) {
  Start();
  ui_.answers.push_back(jv::MessageResult::Ok);
  main_->LayerCopyItemClick();
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0].text, "T0404");
  EXPECT_EQ(ui_.messages[0].caption, " Halvorin System Message");
  EXPECT_EQ(D().Pages[0].Layers.size(), 4u);
  EXPECT_EQ(Bar()->count(), 4);
}

TEST_F(LayerTabsTest, RenameTakesAnyTextAndMarksTheDrawingModified) {
  Start();
  // "B" is already the name of layer 1, so this also shows that duplicate names are accepted.
  ui_.inputs.push_back(std::string("B"));
  main_->LayerRenItemClick();
  EXPECT_EQ(D().Pages[0].Layers[0].LayerName, "B");
  EXPECT_EQ(Bar()->tabText(0), QStringLiteral("B"));
  EXPECT_EQ(ui_.queries.at(0).value, "A");
  EXPECT_TRUE(D().Modified) << "a rename left unsaved must be asked about at exit";
}

TEST_F(LayerTabsTest, RenameToTheSameNameLeavesTheDrawingUnmodified) {
  Start();
  ui_.inputs.push_back(std::string("A"));
  main_->LayerRenItemClick();
  EXPECT_EQ(D().Pages[0].Layers[0].LayerName, "A");
  EXPECT_FALSE(D().Modified);
}

// A tab shows the start of a long layer name, marked as cut, so that the
// bar never measures megabytes of text; the layer keeps its whole name.
TEST_F(LayerTabsTest, LongNamesShowTheirStartOnTheTab) {
  Start();
  const std::string kanji = "\x89\xE6";  // one two-byte character
  std::string kanjis;
  for (int i = 0; i < 300; ++i) kanjis += kanji;
  // The cut falls after 256 characters, not bytes: 256 stay whole, 257 become 256 and the
  // ellipsis, and 300 two-byte characters, 600 bytes in all, are also cut at 256 characters.
  const struct {
    const char* name;
    std::string layer;
    QString tab;
  } cases[] = {
      {"256 characters", std::string(256, 'a'), QString(256, 'a')},
      {"257 characters", std::string(257, 'a'), QString(256, 'a') + QChar(0x2026)},
      {"5 MB", std::string(5 << 20, 'b'), QString(256, 'b') + QChar(0x2026)},
      {"300 two-byte characters", kanjis, QString(256, QChar(0x753B)) + QChar(0x2026)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Written straight into the drawing, since the rename query would refuse names over 255 bytes.
    D().Pages[0].Layers[1].LayerName = c.layer;
    main_->RefreshLayerTabs();
    EXPECT_EQ(Bar()->tabText(1), c.tab);
    EXPECT_EQ(D().Pages[0].Layers[1].LayerName, c.layer);
    QCoreApplication::processEvents();  // the bar lays out and paints its tabs
  }
  // Through the menu a name is what a drawing file keeps, 255 bytes at
  // most: a longer one is refused inside the query, without a box, and the
  // tab stays; the query, still open, takes the next name.
  const QString before = Bar()->tabText(0);
  const std::string name0 = D().Pages[0].Layers[0].LayerName;
  ui_.messages.clear();
  ui_.notes.clear();
  // The only queued input is too long, so the query ends without an accepted name and leaves one
  // note.
  ui_.inputs.push_back(std::string(1 << 20, 'c'));
  main_->LayerRenItemClick();
  EXPECT_EQ(D().Pages[0].Layers[0].LayerName, name0);
  EXPECT_EQ(Bar()->tabText(0), before);
  EXPECT_TRUE(ui_.messages.empty());
  EXPECT_EQ(ui_.notes.size(), 1u);
  // The query refuses the first input and takes the second in the same call. The notes were not
  // cleared since the last rename, so this refusal brings them to two.
  ui_.inputs.push_back(std::string(1 << 20, 'c'));
  ui_.inputs.push_back(std::string(255, 'c'));
  main_->LayerRenItemClick();
  EXPECT_EQ(ui_.notes.size(), 2u);
  EXPECT_EQ(D().Pages[0].Layers[0].LayerName, std::string(255, 'c'));
  // At 255 characters the longest name the query takes is still under the tab's limit of 256, so
  // it shows uncut.
  EXPECT_EQ(Bar()->tabText(0), QString(255, 'c'));
}

// The last of 300 layers, current and scrolled into view, renamed through
// the layer menu to a longer name: its tab stays wholly before the arrows.
TEST_F(LayerTabsTest, ARenamedCurrentTabStaysInView) {
  Start(300);
  main_->resize(800, 600);
  D().CurrentLayer = 299;
  main_->RefreshLayerTabs();
  QCoreApplication::processEvents();
  // Forty wide letters make the tab much wider than its one-character name did, which would push
  // its end under the arrows if the strip did not scroll again.
  ui_.inputs.push_back(std::string(40, 'W'));
  main_->findChild<QAction*>(QStringLiteral("LayerRenItem"))->trigger();
  QCoreApplication::processEvents();
  // Finds the left edge of the leftmost visible arrow. Starting from the full width means that a
  // strip without arrows fails the check below instead of passing unnoticed.
  int arrows = Bar()->width();
  for (QToolButton* b : Bar()->findChildren<QToolButton*>())
    if (b->isVisible()) arrows = std::min(arrows, b->x());
  ASSERT_LT(arrows, Bar()->width()) << "300 tabs overflow the strip";
  const QRect tab = Bar()->tabRect(299);
  EXPECT_EQ(Bar()->tabText(299), QString(40, 'W'));
  EXPECT_GE(tab.left(), 0);
  // QRect::right() is the last pixel inside the tab, so a tab that touches arrows starting at 700
  // ends at 699.
  EXPECT_LE(tab.right(), arrows - 1) << "the tab ends before the scroll arrows";
}

TEST_F(LayerTabsTest, AllShowAndAllButCurrentButtons) {
  Start();
  // A middle layer is current, so layers on both sides of it have to be hidden.
  D().CurrentLayer = 1;
  main_->LayerAllNotShowButtonClick();
  EXPECT_FALSE(Visible(0));
  EXPECT_TRUE(Visible(1));
  EXPECT_FALSE(Visible(2));
  EXPECT_EQ(Image(2), 0);
  main_->LayerAllShowButtonClick();
  for (int k = 0; k < 3; ++k) EXPECT_TRUE(Visible(k));
  EXPECT_EQ(Image(2), 1);
}

}  // namespace
