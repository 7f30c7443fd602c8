// A plain text edit kept to what CP932 holds: whatever comes in that CP932
// lacks becomes "?" as it comes, however it comes, and its lines go out as
// CP932 without losing one.
#include "platform/ui/cp932_plain_text.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <functional>
#include <string>
#include <vector>

#include "tests/qt_test_application.h"

namespace {

class KeptEditTest : public testing::Test {
 public:
  KeptEditTest() {
    jv::KeepToCp932(edit_, [this](std::size_t n) { told_.push_back(n); });
  }
  void Key(const QString& text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
    QApplication::sendEvent(&edit_, &press);
  }
  void TypeText(const char* utf8) {
    for (QChar c : QString::fromUtf8(utf8)) Key(QString(c));
  }
  QString Text() const { return edit_.toPlainText(); }

 protected:
  QApplication& app_ = TestApplication();  // before the edit
  QPlainTextEdit edit_;
  std::vector<std::size_t> told_;
};

// The ways text comes into the edit; each is one change, told once.
struct Arrival {
  const char* name;
  std::function<void(KeptEditTest&, QPlainTextEdit&)> bring;
  const char* text;                // what the edit then holds (UTF-8)
  std::vector<std::size_t> told;  // what each change was told
};

void PrintTo(const Arrival& a, std::ostream* os) { *os << a.name; }

class KeptEditArrivals : public KeptEditTest, public testing::WithParamInterface<Arrival> {};

const Arrival kArrivals[] = {
    // typed key by key: each key is a change of its own
    {"typed", [](KeptEditTest& t, QPlainTextEdit&) { t.TypeText("G01 (\xC3\x98" "10 \xE2\x80\x93 ROUGH)"); },
     "G01 (?10 ? ROUGH)", {1, 1}},
    // kanji CP932 holds are left as they are
    {"typed_kanji", [](KeptEditTest& t, QPlainTextEdit&) { t.TypeText("(\xE6\x9D\x90\xE6\x96\x99)"); },
     "(\xE6\x9D\x90\xE6\x96\x99)", {}},
    {"pasted_lines",
     [](KeptEditTest&, QPlainTextEdit& e) {
       QApplication::clipboard()->setText(QString::fromUtf8("(\xC3\x98" "1)\nG90\n(\xF0\x9F\x98\x80 \xC3\x98)"));
       e.paste();
     },
     "(?1)\nG90\n(? ?)", {3}},
    {"input_method_commit",
     [](KeptEditTest&, QPlainTextEdit& e) {
       QInputMethodEvent commit;
       commit.setCommitString(QString::fromUtf8("\xE8\x8D\x92 \xC3\x98" "50"));
       QApplication::sendEvent(&e, &commit);
     },
     "\xE8\x8D\x92 ?50", {1}},
    {"set_by_the_program",
     [](KeptEditTest&, QPlainTextEdit& e) { e.setPlainText(QString::fromUtf8("%\n(\xC3\x98)\n%")); }, "%\n(?)\n%",
     {1}},
    {"inserted_in_the_middle",
     [](KeptEditTest& t, QPlainTextEdit& e) {
       t.TypeText("G01X5.");
       QTextCursor c = e.textCursor();
       c.setPosition(3);
       e.setTextCursor(c);
       t.TypeText(" \xC3\x98 ");
     },
     "G01 ? X5.", {1}},
};

TEST_P(KeptEditArrivals, WhatCp932LacksBecomesAQuestionMark) {
  GetParam().bring(*this, edit_);
  EXPECT_EQ(Text(), QString::fromUtf8(GetParam().text));
  EXPECT_EQ(told_, GetParam().told);
}

INSTANTIATE_TEST_SUITE_P(Ways, KeptEditArrivals, testing::ValuesIn(kArrivals),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(KeptEditTest, TheCaretStaysBehindTheReplacedCharacter) {
  TypeText("G01X5.");
  QTextCursor c = edit_.textCursor();
  c.setPosition(3);
  edit_.setTextCursor(c);
  TypeText("\xC3\x98");
  EXPECT_EQ(edit_.textCursor().position(), 4);
  TypeText("Y");
  EXPECT_EQ(Text(), QStringLiteral("G01?YX5."));
}

// The replacement is part of the change that brought the character: one
// undo takes both back, and nothing CP932 lacks comes back.
TEST_F(KeptEditTest, UndoTakesTheReplacementBackWithItsChange) {
  edit_.setPlainText(QStringLiteral("G90"));
  QTextCursor c = edit_.textCursor();
  c.movePosition(QTextCursor::End);
  edit_.setTextCursor(c);
  QApplication::clipboard()->setText(QString::fromUtf8(" (\xC3\x98)"));
  edit_.paste();
  EXPECT_EQ(Text(), QStringLiteral("G90 (?)"));
  edit_.undo();
  EXPECT_EQ(Text(), QStringLiteral("G90"));
  edit_.redo();
  EXPECT_EQ(Text(), QStringLiteral("G90 (?)"));
  EXPECT_EQ(told_, std::vector<std::size_t>{1});
}

// Lines put in as CP932 come out as they went in; bytes CP932 does not
// decode are counted and become "?", without telling (the caller does).
TEST_F(KeptEditTest, LinesGoInAndOutAsCp932) {
  const std::vector<std::string> lines = {"%", "(\x8D\xDE\x97\xBF)", "", "(PART \xFD A)", "M30"};
  EXPECT_EQ(jv::SetCp932Lines(edit_, lines), 1u);
  EXPECT_EQ(jv::Cp932Lines(edit_),
            (std::vector<std::string>{"%", "(\x8D\xDE\x97\xBF)", "", "(PART ? A)", "M30"}));
  EXPECT_TRUE(told_.empty());
  EXPECT_FALSE(edit_.document()->isUndoAvailable());
  EXPECT_EQ(jv::SetCp932Lines(edit_, {}), 0u);
  EXPECT_TRUE(jv::Cp932Lines(edit_).empty()) << "an empty edit has no lines";
}

// An edit nothing keeps still gives every line: "?" for what CP932 lacks.
TEST(Cp932PlainText, AnEditNotKeptLosesNoLine) {
  TestApplication();
  QPlainTextEdit edit;
  edit.setPlainText(QString::fromUtf8("G01 X50. (\xC3\x98" "10)\nG01 Y30."));
  EXPECT_EQ(jv::Cp932Lines(edit), (std::vector<std::string>{"G01 X50. (?10)", "G01 Y30."}));
}

}  // namespace
