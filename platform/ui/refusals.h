#pragma once
// The one way a field, a query or the input box says why it does not take
// what was typed: the reason in the operation-error box with its beep,
// then what was typed (in the status bar while a key is handled, see
// TypingScope). The settings dialog, the other dialogs, the queries and
// the input box all refuse through these.
#include <string>

class QString;

namespace jv {

inline constexpr int kNotANumberText = 0x51E;
inline constexpr int kOutOfRangeText = 0x54B;  // the range follows it
inline constexpr int kNotInCp932Text = 0x409;  // the characters follow it
inline constexpr int kNotAPointText = 0x40A;
// Text typed at a step that takes nothing typed, and one that asks yes or no.
inline constexpr int kNothingTypedAskedText = 0x40F;
inline constexpr int kYesOrNoAskedText = 0x411;

// "0.001 - 1000": both ends in plain decimals, however small or large.
std::string RangeText(double lo, double hi);

// The text of `textId`, `detail` after it and, on a line of its own, what
// the field holds (CP932; left out when empty).
void SayRefused(int textId, const std::string& detail, const std::string& typedCp932);

// The characters of `text` CP932 lacks by their code points, each once:
// "U+00D8 U+2013".
std::string LackedCharacterCodes(const QString& text);

// A typed text holding characters CP932 lacks: the drawing's texts, names
// and the program's files keep CP932 only. The box names those characters.
void SayNotInCp932(const QString& typed);

}  // namespace jv
