// Search and replace in the editor: direction, case, whole words, the walk
// of repeated searches, and replacements that contain their find text.
#include "platform/dialogs/editor_search.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTextCursor>

#include "qt_test_application.h"

namespace {

// Positions: "G01 X10" 0..6, "g01 Y2" 8..13, "XG01 G01" 15..22 (end 23).
const char kProgram[] = "G01 X10\ng01 Y2\nXG01 G01";

struct FindCase {
  const char* name;
  // A position between characters, counted from 0, so 23 stands behind the last character of
  // kProgram.
  int caret;
  const char* find;
  jv::SearchOptions options;
  int expectedStart;  // -1: nothing found
};

// Leaves the replace flags at their defaults, so these options only search.
jv::SearchOptions Opt(bool backwards, bool matchCase, bool wholeWord) {
  jv::SearchOptions o;
  o.backwards = backwards, o.matchCase = matchCase, o.wholeWord = wholeWord;
  return o;
}

// Caret 1 lies past the start of the first G01. From there the next hit is 8 ignoring case, 16
// with case matched, and 20 with whole words too, since the G01 at 16 follows an X. Backwards from
// 23, the hit 20..23 counts although it ends right at the caret.
const FindCase kFindCases[] = {
    {"ForwardFromTheStart", 0, "G01", Opt(false, false, false), 0},
    {"ForwardIgnoresCase", 1, "G01", Opt(false, false, false), 8},
    {"MatchCaseSkipsLowerCase", 1, "G01", Opt(false, true, false), 16},
    {"WholeWordSkipsPartOfAWord", 1, "G01", Opt(false, true, true), 20},
    {"BackwardFromTheEnd", 23, "g01", Opt(true, false, false), 20},
    {"BackwardMatchCase", 15, "G01", Opt(true, true, false), 0},
    {"WholeWordRefusesAPrefix", 0, "X1", Opt(false, false, true), -1},
    {"NothingBehindTheCaretForward", 21, "X10", Opt(false, false, false), -1},
    {"NotInTheText", 0, "G02", Opt(false, false, false), -1},
};

class EditorFindTest : public testing::TestWithParam<FindCase> {};

// A hit must end up selected in the editor, while a miss must leave the caret where it was.
TEST_P(EditorFindTest, SelectsTheHitFromTheCaret) {
  // Qt needs its application object before any widget is built, so this stays ahead of the editor.
  TestApplication();
  QPlainTextEdit editor;
  editor.setPlainText(QString::fromLatin1(kProgram));
  QTextCursor caret = editor.textCursor();
  caret.setPosition(GetParam().caret);
  // textCursor() hands out a copy; moving it has no effect on the editor until it is set back.
  editor.setTextCursor(caret);
  const FindCase& c = GetParam();
  const int found = jv::SearchReplace(editor, QString::fromLatin1(c.find), QString(), c.options);
  if (c.expectedStart < 0) {
    EXPECT_EQ(found, 0);
    EXPECT_EQ(editor.textCursor().position(), c.caret) << "the caret stays";
    return;
  }
  EXPECT_EQ(found, 1);
  EXPECT_EQ(editor.textCursor().selectionStart(), c.expectedStart);
  // Compares lengths, not text, because a hit may differ from the search text in case.
  EXPECT_EQ(editor.textCursor().selectedText().size(), QString::fromLatin1(c.find).size());
}

INSTANTIATE_TEST_SUITE_P(Cases, EditorFindTest, testing::ValuesIn(kFindCases),
                         [](const auto& i) { return std::string(i.param.name); });

// Each search goes on from the selection the last one left, so the caller places the caret once
// and the starts come back in search order.
std::vector<int> Walk(QPlainTextEdit& editor, const char* find, bool backwards) {
  std::vector<int> starts;
  while (jv::SearchReplace(editor, QString::fromLatin1(find), QString(), Opt(backwards, false, false)) == 1) {
    starts.push_back(editor.textCursor().selectionStart());
    // Stops after the eleventh hit: a search that wrapped round would otherwise loop forever
    // instead of failing the comparison.
    if (starts.size() > 10) break;
  }
  return starts;
}

TEST(EditorSearch, RepeatedSearchesWalkThroughTheTextWithoutWrapping) {
  TestApplication();
  QPlainTextEdit editor;
  editor.setPlainText(QString::fromLatin1(kProgram));
  editor.moveCursor(QTextCursor::Start);
  EXPECT_EQ(Walk(editor, "g01", false), (std::vector<int>{0, 8, 16, 20}));
  // Drops the selection left on the last hit, so that the backward walk finds 20 again first.
  editor.moveCursor(QTextCursor::End);
  EXPECT_EQ(Walk(editor, "g01", true), (std::vector<int>{20, 16, 8, 0}));
}

TEST(EditorSearch, ReplaceTakesTheSelectedHitAndReplaceAllRunsToTheEnd) {
  TestApplication();
  QPlainTextEdit editor;
  editor.setPlainText(QStringLiteral("G01 X1\nG01 X2\nG01 X3"));
  QTextCursor c = editor.textCursor();
  c.setPosition(7);
  c.setPosition(10, QTextCursor::KeepAnchor);  // the second G01, as a search leaves it
  editor.setTextCursor(c);
  jv::SearchOptions replace;
  replace.replace = true;
  EXPECT_EQ(jv::SearchReplace(editor, QStringLiteral("G01"), QStringLiteral("G1"), replace), 1);
  EXPECT_EQ(editor.toPlainText(), QStringLiteral("G01 X1\nG1 X2\nG01 X3"));

  // Puts the caret at the start of the second line, behind the X of the first, which must
  // therefore stay.
  editor.moveCursor(QTextCursor::Start);
  editor.moveCursor(QTextCursor::Down);
  replace.replaceAll = true;
  EXPECT_EQ(jv::SearchReplace(editor, QStringLiteral("X"), QStringLiteral("Y"), replace), 2)
      << "from the caret on, not the whole text";
  EXPECT_EQ(editor.toPlainText(), QStringLiteral("G01 X1\nG1 Y2\nG01 Y3"));
  // Takes back both Y's but keeps the earlier G1, which was a step of its own.
  editor.undo();
  EXPECT_EQ(editor.toPlainText(), QStringLiteral("G01 X1\nG1 X2\nG01 X3")) << "one undo step";
}

TEST(EditorSearch, ReplacementHoldingTheFindTextEnds) {
  TestApplication();
  // Each "aa" put in holds "a" again; a count of 2 shows that the run goes on beyond its own
  // replacements in either direction.
  for (bool backwards : {false, true}) {
    QPlainTextEdit editor;
    editor.setPlainText(QStringLiteral("a b a"));
    editor.moveCursor(backwards ? QTextCursor::End : QTextCursor::Start);
    jv::SearchOptions all;
    all.replace = all.replaceAll = true;
    all.backwards = backwards;
    EXPECT_EQ(jv::SearchReplace(editor, QStringLiteral("a"), QStringLiteral("aa"), all), 2) << backwards;
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("aa b aa"));
  }
}

}  // namespace
