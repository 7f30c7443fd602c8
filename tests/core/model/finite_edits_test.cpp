// The rule every command meets where its input returns: an edit that made
// or changed an element holding NaN or an infinity (or whose drawn figures
// would) is taken back whole, and the drawing, its undo history and its
// modified flag are as before it; a finite edit stands.
#include "core/model/finite_edits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/model/element_constructors.h"
#include "core/model/undo_history.h"
#include "fresh_drawing.h"

namespace finite_edits_test {

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Counts what the take-back erases and draws.
struct CountingPainter : jv::ElementPainter {
  std::vector<int> erased, drawn;
  bool DrawElement(const jv::Drawing&, int index, int colour) override {
    (colour == jv::kEraseColour ? erased : drawn).push_back(index);
    return true;
  }
};

// A drawing of two committed edits: a line (0) from (0, 0) to (10, 0), then
// a circle (1) about (20, 0) of radius 5; saved, so not modified.
jv::Drawing Before() {
  jv::Drawing d = jv::Fresh();
  jv::RecordUndo(d, jv::kUndoAdded, jv::AddLineElement(d, 1, 0, 1, 0, 0, 10, 0));
  jv::CommitUndoGroup(d);
  jv::RecordUndo(d, jv::kUndoAdded, jv::AddCircleElement(d, 1, 0, 1, 20, 0, 5));
  jv::CommitUndoGroup(d);
  d.Modified = false;
  return d;
}

// Changes element `i` as the commands do: recorded, then changed.
void Change(jv::Drawing& d, int i, int kind, const std::function<void(jv::tgDrawBase&)>& change) {
  jv::RecordUndo(d, kind, i);
  change(d.Elements[i]);
}

void Made(jv::Drawing& d, int i, int kind = jv::kUndoAdded) { jv::RecordUndo(d, kind, i); }

struct EditRow {
  const char* name;
  std::function<void(jv::Drawing&)> edit;
  std::size_t notFinite;  // 0: the edit stands
  std::size_t valuesPastTheDoubles = 0;
};

const EditRow kEdits[] = {
    {"finite_line_stands",
     [](jv::Drawing& d) {
       Made(d, jv::AddLineElement(d, 1, 0, 1, 0, 5, 1e308, 5));
       jv::CommitUndoGroup(d);
     },
     0},
    // The three-point circle through (-1e160, 0), (0, 1e160), (1e160, 0).
    {"circle_of_nan",
     [](jv::Drawing& d) {
       Made(d, jv::AddCircleElement(d, 1, 0, 1, kNan, kNan, kNan));
       jv::CommitUndoGroup(d);
     },
     1},
    // A rectangle whose last side passes the doubles goes whole.
    {"one_side_of_four_infinite",
     [](jv::Drawing& d) {
       for (const double x : {0.0, 10.0, 20.0}) Made(d, jv::AddLineElement(d, 1, 0, 1, x, 9, x + 5, 9), jv::kUndoManyAdded);
       Made(d, jv::AddLineElement(d, 1, 0, 1, 0, 9, kInf, 9), jv::kUndoManyAdded);
       jv::CommitUndoGroup(d);
     },
     1},
    {"line_changed_to_infinity",
     [](jv::Drawing& d) {
       Change(d, 0, jv::kUndoChanged, [](jv::tgDrawBase& e) { e.SetR(2, kInf); });
       jv::CommitUndoGroup(d);
     },
     1},
    // The group is closed before the change, as some commands do.
    {"committed_before_the_change",
     [](jv::Drawing& d) {
       jv::RecordUndo(d, jv::kUndoChanged, 1);
       jv::CommitUndoGroup(d);
       d.Elements[1].SetR(2, -kInf);
     },
     1},
    // A fillet: two lines trimmed and an arc made; the arc is NaN.
    {"trimmed_and_made",
     [](jv::Drawing& d) {
       Change(d, 0, jv::kUndoManyChanged, [](jv::tgDrawBase& e) { e.SetR(2, 8); });
       Change(d, 1, jv::kUndoManyChanged, [](jv::tgDrawBase& e) { e.SetR(2, 4); });
       Made(d, jv::AddArcElement(d, 1, 0, 1, kNan, 0, 2, 0, 1), jv::kUndoManyAdded);
       jv::CommitUndoGroup(d);
     },
     1},
    // Changed twice: the first record holds the element as it was.
    {"changed_twice",
     [](jv::Drawing& d) {
       Change(d, 0, jv::kUndoChanged, [](jv::tgDrawBase& e) { e.SetR(0, 3); });
       jv::CommitUndoGroup(d);
       Change(d, 0, jv::kUndoChanged, [](jv::tgDrawBase& e) { e.SetR(1, kNan); });
       jv::CommitUndoGroup(d);
     },
     1},
    // Deleted with its flag set before the record, then a NaN made.
    {"deleted_then_nan_made",
     [](jv::Drawing& d) {
       d.Elements[0].Deleted = 1;
       Made(d, 0, jv::kUndoManyDeleted);
       Made(d, jv::AddPointElement(d, 1, kNan, 0), jv::kUndoManyAdded);
       jv::CommitUndoGroup(d);
     },
     1},
    {"curve_point_infinite",
     [](jv::Drawing& d) {
       Made(d, jv::AddCurveElement(d, 1, 0, 1, std::vector<jv::tgPoint>{{0, 0}, {kInf, 1}, {2, 0}}, false));
       jv::CommitUndoGroup(d);
     },
     1},
    {"hatch_segment_nan",
     [](jv::Drawing& d) {
       Made(d, jv::AddHatchElement(d, 1, 0, 1, std::vector<jv::tgP2>{{0, 0, 1, 1}, {0, kNan, 1, 1}}));
       jv::CommitUndoGroup(d);
     },
     1},
    // A dimension whose points are finite but whose value read "inf".
    {"value_past_the_doubles",
     [](jv::Drawing& d) {
       Made(d, jv::AddDiameterDimensionElement(d, 3, 1, 20, 20, 0, 0, 1.7e308, 1, 1, 0, {"inf", "", ""}));
       jv::CommitUndoGroup(d);
     },
     1, 1},
};

class Edit : public testing::TestWithParam<EditRow> {};

TEST_P(Edit, IsTakenBackWholeOrStands) {
  const EditRow& row = GetParam();
  jv::Drawing d = Before();
  const jv::Drawing before = d;
  const jv::EditMark mark = jv::MarkEdit(d);
  row.edit(d);
  const jv::Drawing after = d;
  CountingPainter painter;
  jv::EditCheck check;
  check.painter = &painter;
  check.valuesPastTheDoubles = row.valuesPastTheDoubles;
  EXPECT_EQ(jv::TakeBackNonFiniteEdit(d, mark, check), row.notFinite);
  if (row.notFinite == 0) {
    EXPECT_EQ(d.Elements, after.Elements);
    EXPECT_EQ(d.UndoList, after.UndoList);
    EXPECT_TRUE(painter.erased.empty());
    return;
  }
  // What was there is as it was, and is drawn again.
  for (std::size_t i = 0; i < before.Elements.size(); ++i) {
    jv::tgDrawBase e = d.Elements[i];
    e.OnScreen = before.Elements[i].OnScreen;
    EXPECT_EQ(e, before.Elements[i]) << "element " << i;
  }
  // What was made is a deleted slot holding nothing.
  for (std::size_t i = before.Elements.size(); i < d.Elements.size(); ++i) {
    const jv::tgDrawBase& e = d.Elements[i];
    EXPECT_TRUE(e.Deleted) << "element " << i;
    EXPECT_TRUE(jv::IsFiniteElement(d, e)) << "element " << i;
    EXPECT_EQ(e.Geometry, (std::array<uint8_t, jv::kGeometryBytes>{})) << "element " << i;
    EXPECT_NE(std::find(painter.erased.begin(), painter.erased.end(), static_cast<int>(i)), painter.erased.end());
  }
  for (const jv::tgP100& block : d.CurvePoints) EXPECT_TRUE(jv::FiniteGeometry(jv::kCurve, {}, block.P.first(100)));
  for (const jv::tgP2Array& list : d.Hatches) EXPECT_TRUE(jv::FiniteGeometry(jv::kHatch, {}, {}, list));
  EXPECT_EQ(d.UndoList, before.UndoList);
  EXPECT_EQ(d.UndoGroup, before.UndoGroup);
  EXPECT_FALSE(d.Modified);
  // Undo takes back the circle, the edit before.
  EXPECT_EQ(jv::UndoEdit(d), jv::HistoryStep::Done);
  EXPECT_TRUE(d.Elements[1].Deleted);
  EXPECT_FALSE(d.Elements[0].Deleted);
  // A second look finds nothing more.
  EXPECT_EQ(jv::TakeBackNonFiniteEdit(d, jv::MarkEdit(d)), 0u);
}

INSTANTIATE_TEST_SUITE_P(Edits, Edit, testing::ValuesIn(kEdits),
                         [](const auto& i) { return std::string(i.param.name); });

// A group the user began before this input (its first record made then)
// keeps that record; only the input's own go.
TEST(FiniteEdits, KeepsTheRecordsOfTheGroupBeforeTheInput) {
  jv::Drawing d = Before();
  Change(d, 0, jv::kUndoManyChanged, [](jv::tgDrawBase& e) { e.SetR(3, 1); });
  const jv::tgDrawBase changed = d.Elements[0];
  const std::vector<jv::tgUndo> records = d.UndoList;
  const jv::EditMark mark = jv::MarkEdit(d);
  Change(d, 1, jv::kUndoManyChanged, [](jv::tgDrawBase& e) { e.SetR(2, kInf); });
  jv::CommitUndoGroup(d);
  EXPECT_EQ(jv::TakeBackNonFiniteEdit(d, mark), 1u);
  EXPECT_EQ(d.UndoList, records);
  EXPECT_EQ(d.UndoGroup, mark.undoGroup) << "the group is still open";
  EXPECT_EQ(d.Elements[0], changed);
  EXPECT_EQ(d.Elements[1].R(2), 5);
}

// The figures drawn of an element count when the window gives them: a
// curve whose spans pass the doubles goes; an element that drew badly
// before the edit does not hold back a change of its colour.
TEST(FiniteEdits, CountsTheDrawnFiguresWhereGiven) {
  jv::Drawing d = Before();
  const jv::EditMark mark = jv::MarkEdit(d);
  jv::EditCheck check;
  check.drawnFinite = [](const jv::Drawing&, const jv::tgDrawBase& e) { return e.Type != jv::kCurve; };
  const jv::tgPoint far[] = {{-1.7e308, 0}, {0, 1.7e308}, {1.7e308, 0}};
  const int curve = jv::AddCurveElement(d, 1, 0, 1, far, false);
  Made(d, curve);
  jv::CommitUndoGroup(d);
  {
    jv::Drawing plain = d;
    EXPECT_EQ(jv::TakeBackNonFiniteEdit(plain, mark), 0u) << "its numbers are finite";
  }
  EXPECT_EQ(jv::TakeBackNonFiniteEdit(d, mark, check), 1u);
  EXPECT_TRUE(d.Elements[curve].Deleted);

  // Changing the colour of a curve that drew badly before stands.
  jv::Drawing kept = Before();
  const int old = jv::AddCurveElement(kept, 1, 0, 1, far, false);
  const jv::EditMark before = jv::MarkEdit(kept);
  Change(kept, old, jv::kUndoChanged, [](jv::tgDrawBase& e) { e.Color = 4; });
  jv::CommitUndoGroup(kept);
  EXPECT_EQ(jv::TakeBackNonFiniteEdit(kept, before, check), 0u);
  EXPECT_EQ(kept.Elements[old].Color, 4);
}

// A drawing that took the edited one's place (a file read while a
// command's box was open) was judged by its read: nothing of it goes.
TEST(FiniteEdits, JudgesNothingInAnotherDrawing) {
  jv::Drawing d = Before();
  const jv::EditMark mark = jv::MarkEdit(d);
  jv::Drawing read = jv::Fresh();
  for (int k = 0; k < 3; ++k) jv::AddLineElement(read, 1, 0, 1, 0, k, 10, k);
  jv::AddPointElement(read, 1, kNan, 0);  // no read lets one in; were it here, it is not the edit's
  d = std::move(read);
  const jv::Drawing after = d;
  EXPECT_EQ(jv::TakeBackNonFiniteEdit(d, mark), 0u);
  EXPECT_EQ(d.Elements, after.Elements);
  jv::NewDrawing(d, "new", {});
  EXPECT_NE(d.Serial, after.Serial) << "a new drawing in place is another drawing";
}

// An undo during the input leaves the history alone: only the elements
// made that are not finite go, with their records.
TEST(FiniteEdits, AfterAnUndoTakesOutOnlyWhatIsNotFinite) {
  jv::Drawing d = Before();
  const jv::EditMark mark = jv::MarkEdit(d);
  ASSERT_EQ(jv::UndoEdit(d), jv::HistoryStep::Done);
  const int line = jv::AddLineElement(d, 1, 0, 1, 0, 3, 4, 3);
  Made(d, line);
  const int nan = jv::AddPointElement(d, 1, 0, kNan);
  Made(d, nan);
  jv::CommitUndoGroup(d);
  EXPECT_EQ(jv::TakeBackNonFiniteEdit(d, mark), 1u);
  EXPECT_FALSE(d.Elements[line].Deleted);
  EXPECT_TRUE(d.Elements[nan].Deleted);
  for (const jv::tgUndo& r : d.UndoList) EXPECT_NE(r.ElementIndex, nan);
  EXPECT_TRUE(d.Elements[1].Deleted) << "the undo stands";
}

}  // namespace finite_edits_test
