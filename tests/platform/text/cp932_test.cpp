#include "platform/text/cp932.h"

#include <gtest/gtest.h>

#include "platform/text/cp932_qt.h"

namespace jv {
namespace {

TEST(Cp932, DecodesKatakanaAndBackslash) {
  // ジョルヴァク in CP932; 0x5C stays a backslash (paths in old files).
  const std::string bytes = "\x83\x57\x83\x87\x83\x8B\x83\x94\x83\x40\x83\x4E\x5C";
  EXPECT_EQ(Utf8FromCp932(bytes), "ジョルヴァク\\");
  EXPECT_EQ(Cp932FromUtf8("ジョルヴァク\\"), bytes);
}

TEST(Cp932, HalfWidthKatakanaAndNecRow13) {
  EXPECT_EQ(Utf8FromCp932("\xB1"), "ｱ");
  EXPECT_EQ(Utf8FromCp932("\x87\x40"), "①");  // a CP932 extension, not in plain Shift-JIS
  EXPECT_EQ(Cp932FromUtf8("①"), std::string("\x87\x40"));
}

TEST(Cp932, UndecodableBytesBecomeReplacementCharacters) {
  // A lone lead byte at the end and an unused byte must not stop the text.
  EXPECT_EQ(Utf8FromCp932("A\xA0" "B\x82"), "A\xEF\xBF\xBD" "B\xEF\xBF\xBD");
}

TEST(Cp932, CharacterOutsideCp932IsRefused) {
  EXPECT_FALSE(Cp932FromUtf8("emoji 😀").has_value());
  EXPECT_FALSE(Cp932FromUtf8("한").has_value());
  EXPECT_EQ(Cp932FromUtf8(""), std::string());
}

TEST(Cp932, QtBoundary) {
  EXPECT_EQ(QStringFromCp932("\x82\x60\x82\x50"), QString::fromUtf8("Ａ１"));
  EXPECT_EQ(Cp932FromQString(QString::fromUtf8("図面")), std::string("\x90\x7D\x96\xCA"));
  EXPECT_FALSE(Cp932FromQString(QString::fromUtf8("😀")).has_value());
}

}  // namespace
}  // namespace jv
