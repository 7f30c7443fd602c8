// Script lines and key names of the probe.
#include <gtest/gtest.h>

#include "probe_script.h"

namespace {

TEST(ScriptTest, CommentsAndBlankLinesGiveNoActionButKeepLineNumbers) {
  // The comment and the empty line use up numbers 1 and 2, so the actions carry 3 and 4. The third
  // line also ends in a carriage return, and the fourth is indented.
  const auto actions = probe::ParseScript("# start\n\ncommand 0x3E8  # point\r\n  click 1 2 shift\n");
  ASSERT_EQ(actions.size(), 2u);
  EXPECT_EQ(actions[0].line, 3);
  EXPECT_EQ(actions[0].verb, "command");
  EXPECT_EQ(actions[0].args, std::vector<std::string>{"0x3E8"});
  EXPECT_EQ(actions[1].line, 4);
  EXPECT_EQ(actions[1].args, (std::vector<std::string>{"1", "2", "shift"}));
}

TEST(ScriptTest, TypedTextKeepsHashesAndInnerBlanks) {
  const auto a = probe::ParseLine("type 10, 20 # not a comment", 1);
  // An assertion rather than an expectation, since the next line dereferences the result.
  ASSERT_TRUE(a);
  EXPECT_EQ(a->text, "10, 20 # not a comment");
  EXPECT_EQ(probe::ParseLine("file /tmp/a b.jv1", 2)->text, "/tmp/a b.jv1");
  // NC programs carry comments in brackets and may hold a hash
  EXPECT_EQ(probe::ParseLine("edit G01X10 (#1)", 3)->text, "G01X10 (#1)");
  // Characters typed and texts filled in are texts as well.
  EXPECT_EQ(probe::ParseLine("keys 部品 #2  A", 6)->text, "部品 #2  A");
  // Unlike with field, the first word after fill is not split off into args.
  EXPECT_EQ(probe::ParseLine("fill WakuNameCombo a #b.jvw", 7)->text, "WakuNameCombo a #b.jvw");
  // a field's text follows its name, blanks and hashes kept; it may be empty
  const auto field = probe::ParseLine("field EditFA 1e9 # 2", 4);
  EXPECT_EQ(field->args, std::vector<std::string>{"EditFA"});
  EXPECT_EQ(field->text, "1e9 # 2");
  // With no blank after the name there is nothing to split, and the text is empty.
  EXPECT_EQ(probe::ParseLine("field EditS", 5)->text, "");
}

TEST(ScriptTest, NumbersDecimalAndHexadecimal) {
  EXPECT_EQ(probe::ParseInt("1000"), 1000);
  EXPECT_EQ(probe::ParseInt("0xB010"), 0xB010);
  EXPECT_EQ(probe::ParseInt("-3"), -3);
  // Digits at the start are not enough; the whole word has to be a number.
  EXPECT_FALSE(probe::ParseInt("12a"));
  EXPECT_FALSE(probe::ParseInt(""));
  EXPECT_EQ(probe::ParseReal("-2.5"), -2.5);
  EXPECT_FALSE(probe::ParseReal("1,5"));
  EXPECT_FALSE(probe::ParseReal("nan"));
}

struct KeyCase {
  const char* name;
  int key;
  Qt::KeyboardModifiers modifiers;
  // Empty when the key types nothing, as with Ctrl held.
  const char* text;
};

class Keys : public testing::TestWithParam<KeyCase> {};

TEST_P(Keys, NameGivesKeyModifiersAndText) {
  const auto k = probe::ParseKey(GetParam().name);
  ASSERT_TRUE(k) << GetParam().name;
  EXPECT_EQ(k->key, GetParam().key);
  EXPECT_EQ(k->modifiers, GetParam().modifiers);
  EXPECT_EQ(k->text, GetParam().text);
}

// The names mix upper and lower case because lookup ignores case. Only "shift+n" shows Shift
// changing the text, from "n" to "N".
const KeyCase kKeys[] = {
    {"Escape", Qt::Key_Escape, {}, ""},
    {"BackSpace", Qt::Key_Backspace, {}, ""},
    {"Space", Qt::Key_Space, {}, " "},
    {"PageDown", Qt::Key_PageDown, {}, ""},
    {"F12", Qt::Key_F12, {}, ""},
    {"shift+F1", Qt::Key_F1, Qt::ShiftModifier, ""},
    {"ctrl+z", Qt::Key_Z, Qt::ControlModifier, ""},
    {"y", Qt::Key_Y, {}, "y"},
    {"shift+n", Qt::Key_N, Qt::ShiftModifier, "N"},
    {"7", Qt::Key_7, {}, "7"},
    {"ctrl+alt+Delete", Qt::Key_Delete, Qt::ControlModifier | Qt::AltModifier, ""},
};
INSTANTIATE_TEST_SUITE_P(Script, Keys, testing::ValuesIn(kKeys));

TEST(ScriptTest, UnknownKeyNamesAreRefused) {
  // F13 and F0 lie just outside 1 to 12, "meta" is not an accepted modifier, "ab" is neither one
  // character nor a name, and "Escap" shows that a shortened name does not match.
  for (const char* name : {"F13", "F0", "meta+a", "ab", "", "shift+", "Escap"}) {
    EXPECT_FALSE(probe::ParseKey(name)) << name;
  }
}

}  // namespace
