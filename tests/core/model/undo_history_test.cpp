/*
 * Checks that undo and redo move whole groups of element images between the two lists of a
 * drawing. A change is recorded with RecordUndo, before the element is altered unless it was just
 * added, and becomes one step when CommitUndoGroup closes the group. UndoEdit and RedoEdit put the
 * stored images back and leave the opposite record in the other list, or answer Beep when there is
 * nothing to take back.
 */
#include "core/model/undo_history.h"

#include <gtest/gtest.h>

#include "fresh_drawing.h"

#include "core/model/element_constructors.h"
#include "core/model/pages_layers.h"
#include "fake_painter.h"

namespace jv {
namespace {

// Each call closes a group of its own, so three lines take three undos. For a refused line
// RecordUndo returns false and no group is committed.
int DrawLine(Drawing& d, double y) {
  const int i = AddLineElement(d, 1, 0, 1, 0, y, 10, y);
  if (RecordUndo(d, kUndoAdded, i)) CommitUndoGroup(d);
  return i;
}

TEST(UndoRedo, AddedLineGoesAndComesBack) {
  Drawing d = Fresh();
  FakePainter p;
  const int i = DrawLine(d, 0);
  EXPECT_TRUE(d.Modified);
  ASSERT_EQ(UndoEdit(d, &p), HistoryStep::Done);
  EXPECT_EQ(d.Elements[i].Deleted, 1);
  EXPECT_EQ(p.calls.back(), (FakePainter::Call{i, kEraseColour}));
  ASSERT_EQ(d.RedoList.size(), 1u);
  EXPECT_EQ(d.RedoList[0].UndoKind, kUndoDeleted);
  EXPECT_EQ(d.RedoGroup, 1);
  EXPECT_EQ(d.UndoGroup, 0);

  ASSERT_EQ(RedoEdit(d, &p), HistoryStep::Done);
  EXPECT_EQ(d.Elements[i].Deleted, 0);
  EXPECT_EQ(p.calls.back(), (FakePainter::Call{i, 1}));
  EXPECT_EQ(d.UndoGroup, 1);
  EXPECT_EQ(d.RedoGroup, 0);

  ASSERT_EQ(UndoEdit(d, &p), HistoryStep::Done);
  EXPECT_EQ(d.Elements[i].Deleted, 1);
}

TEST(UndoRedo, ThreeDeletedAsOneGroupComeBackWithOneUndo) {
  Drawing d = Fresh();
  for (int k = 0; k < 3; ++k) DrawLine(d, k);
  for (int k = 0; k < 3; ++k) {
    RecordUndo(d, kUndoManyDeleted, k);  // the image before Deleted is set
    d.Elements[k].Deleted = 1;
  }
  CommitUndoGroup(d);
  ASSERT_EQ(UndoEdit(d), HistoryStep::Done);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(d.Elements[k].Deleted, 0) << k;
  EXPECT_EQ(d.RedoGroup, 1);
  ASSERT_EQ(d.RedoList.size(), 3u);
  for (const auto& r : d.RedoList) {
    EXPECT_EQ(r.UndoKind, kUndoManyAdded);
    EXPECT_EQ(r.Group, 0);
  }
  EXPECT_EQ(d.UndoList.size(), 3u);  // the three additions stay
  // Three lines and one deletion made 4 groups and the undo took one off; the redo below brings
  // the count back to 4.
  EXPECT_EQ(d.UndoGroup, 3);
  // redo deletes all three again in one step
  ASSERT_EQ(RedoEdit(d), HistoryStep::Done);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(d.Elements[k].Deleted, 1) << k;
  EXPECT_EQ(d.UndoGroup, 4);
}

TEST(UndoRedo, ChangedElementGetsItsOldImageBack) {
  Drawing d = Fresh();
  const int i = DrawLine(d, 0);
  RecordUndo(d, kUndoChanged, i);
  d.Elements[i].Color = 5;
  CommitUndoGroup(d);
  ASSERT_EQ(UndoEdit(d), HistoryStep::Done);
  EXPECT_EQ(d.Elements[i].Color, 1);
  ASSERT_EQ(d.RedoList.size(), 1u);
  EXPECT_EQ(d.RedoList[0].UndoKind, kUndoChanged);
  // The redo record holds the image as it was just before the undo, colour 5, and that is what the
  // redo restores.
  EXPECT_EQ(d.RedoList[0].Image.Color, 5);
  ASSERT_EQ(RedoEdit(d), HistoryStep::Done);
  EXPECT_EQ(d.Elements[i].Color, 5);
}

TEST(UndoRedo, NothingToTakeBackBeeps) {
  Drawing d = Fresh();
  EXPECT_EQ(UndoEdit(d), HistoryStep::Beep);
  EXPECT_EQ(RedoEdit(d), HistoryStep::Beep);
  EXPECT_FALSE(d.Modified);
}

TEST(UndoRedo, RefusedElementRecordsNothing) {
  Drawing d = Fresh();
  const int i = AddLineElement(d, 1, 0, 1, 0, 0, 0, 0);
  EXPECT_EQ(i, -1);
  EXPECT_FALSE(RecordUndo(d, kUndoAdded, i));
  EXPECT_TRUE(d.UndoList.empty());
}

TEST(UndoRedo, ANewOperationKeepsTheRedoList) {
  Drawing d = Fresh();
  const int a = DrawLine(d, 0);
  UndoEdit(d);
  // Line a now waits in the redo list while b is recorded. The redo puts a's group above b's, so
  // the next undo deletes a and leaves b alone.
  const int b = DrawLine(d, 5);  // a new operation after the undo
  ASSERT_EQ(d.RedoList.size(), 1u);
  ASSERT_EQ(RedoEdit(d), HistoryStep::Done);  // the undone group comes back on top
  EXPECT_EQ(d.Elements[a].Deleted, 0);
  EXPECT_EQ(d.Elements[b].Deleted, 0);
  ASSERT_EQ(UndoEdit(d), HistoryStep::Done);  // and that redo can be taken back
  EXPECT_EQ(d.Elements[a].Deleted, 1);
  EXPECT_EQ(d.Elements[b].Deleted, 0);
}

TEST(UndoRedo, DeletingALayerEmptiesTheHistory) {
  Drawing d = Fresh();
  AddLayer(d, "");
  d.CurrentLayer = 1;
  DrawLine(d, 0);
  ASSERT_EQ(DeleteLayer(d, 1), 1);
  ClearUndoHistory(d);  // as the layer menu does after adding, deleting or copying
  // The line drawn above had left a group to undo, so this beep shows that the history is empty.
  EXPECT_EQ(UndoEdit(d), HistoryStep::Beep);
}

}  // namespace
}  // namespace jv
