/*
 * Turns the text of a script into actions, and single words into keys and numbers, with no state
 * kept between calls. ParseScript cuts the text into lines and passes each with its number to
 * ParseLine, which splits off the verb and keeps the remainder either as one text or as separate
 * words. Verbs are not checked against a list, and words stay strings; ParseKey, ParseInt and
 * ParseReal turn a word into a value. These three give nullopt for a word they cannot read.
 */
#include "probe_script.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

#include "platform/text/ascii_case.h"

namespace probe {
namespace {

// The casts matter: isspace is undefined for negative char values, which bytes of UTF-8 text can
// be. A string of blanks gives an empty one.
std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

// Verbs and key names read the same under every locale (the probe runs
// under a Turkish one, where tolower('I') stays 'I').
std::string Lower(const std::string& s) { return jv::ToAsciiLower(s); }

bool TakesText(const std::string& verb) {
  return verb == "type" || verb == "input" || verb == "file" || verb == "edit" || verb == "keys" || verb == "fill" ||
         verb == "preview" || verb == "pdf";
}

}  // namespace

std::optional<Action> ParseLine(const std::string& raw, int number) {
  // Trimming comes first, so an indented "#" still starts a comment, and blanks at the line's end
  // are lost even for verbs that take text.
  std::string line = Trim(raw);
  if (line.empty() || line[0] == '#') return std::nullopt;
  Action a;
  a.line = number;
  const size_t blank = line.find_first_of(" \t");
  a.verb = line.substr(0, blank);
  std::string rest = blank == std::string::npos ? "" : line.substr(blank + 1);
  if (TakesText(a.verb)) {
    // Only the one blank after the verb separates; the text keeps the rest.
    a.text = rest;
    return a;
  }
  if (a.verb == "field") {
    // The edit's name, then its text as it stands (empty, or with blanks).
    const size_t nameEnd = rest.find(' ');
    a.args.push_back(rest.substr(0, nameEnd));
    a.text = nameEnd == std::string::npos ? "" : rest.substr(nameEnd + 1);
    return a;
  }
  // The cut is made before splitting, so a hash inside a word ends it too: "1#2" leaves "1".
  const size_t hash = rest.find('#');
  if (hash != std::string::npos) rest = rest.substr(0, hash);
  std::istringstream words(rest);
  for (std::string w; words >> w;) a.args.push_back(w);
  return a;
}

std::vector<Action> ParseScript(const std::string& script) {
  std::vector<Action> actions;
  std::istringstream in(script);
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    // Counted before parsing, so lines that give no action still advance the number.
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (auto a = ParseLine(line, number)) actions.push_back(*a);
  }
  return actions;
}

std::optional<KeyStroke> ParseKey(const std::string& name) {
  KeyStroke k;
  std::string rest = name;
  for (;;) {
    const size_t plus = rest.find('+');
    // A plus at the very end is no separator: "shift+" stays whole, matches no name below and is
    // refused.
    if (plus == std::string::npos || plus + 1 == rest.size()) break;
    const std::string prefix = Lower(rest.substr(0, plus));
    if (prefix == "shift")
      k.modifiers |= Qt::ShiftModifier;
    else if (prefix == "ctrl")
      k.modifiers |= Qt::ControlModifier;
    else if (prefix == "alt")
      k.modifiers |= Qt::AltModifier;
    else
      return std::nullopt;
    rest = rest.substr(plus + 1);
  }
  if (rest.empty()) return std::nullopt;
  if (rest.size() == 1 && std::isalnum(static_cast<unsigned char>(rest[0]))) {
    const char c = rest[0];
    // Qt numbers its digit and letter keys in ASCII order, so an offset is enough: "z" gives Key_A
    // + 25, which is Key_Z.
    k.key = std::isdigit(static_cast<unsigned char>(c)) ? Qt::Key_0 + (c - '0') : Qt::Key_A + (jv::AsciiUpper(c) - 'A');
    const bool upper = (k.modifiers & Qt::ShiftModifier) && std::isalpha(static_cast<unsigned char>(c));
    // With Ctrl or Alt held the key types nothing, so the text stays empty.
    if (!(k.modifiers & (Qt::ControlModifier | Qt::AltModifier)))
      k.text = std::string(1, upper ? jv::AsciiUpper(c) : c);
    return k;
  }
  static const struct {
    const char* name;
    int key;
  } kNames[] = {{"escape", Qt::Key_Escape},   {"end", Qt::Key_End},         {"backspace", Qt::Key_Backspace},
                {"space", Qt::Key_Space},     {"insert", Qt::Key_Insert},   {"delete", Qt::Key_Delete},
                {"home", Qt::Key_Home},       {"pageup", Qt::Key_PageUp},   {"pagedown", Qt::Key_PageDown},
                {"left", Qt::Key_Left},       {"right", Qt::Key_Right},     {"up", Qt::Key_Up},
                {"down", Qt::Key_Down},       {"tab", Qt::Key_Tab},         {"return", Qt::Key_Return},
                {"enter", Qt::Key_Return}};
  const std::string lower = Lower(rest);
  for (const auto& n : kNames) {
    if (lower == n.name) {
      k.key = n.key;
      if (k.key == Qt::Key_Space) k.text = " ";
      return k;
    }
  }
  if (lower.size() >= 2 && lower[0] == 'f') {
    auto n = ParseInt(lower.substr(1));
    // ParseInt also reads signs and hexadecimal, so the digit check is what refuses "F+5" and
    // "F0x5".
    if (n && *n >= 1 && *n <= 12 && lower.substr(1).find_first_not_of("0123456789") == std::string::npos) {
      k.key = Qt::Key_F1 + (*n - 1);
      return k;
    }
  }
  return std::nullopt;
}

std::optional<int> ParseInt(const std::string& word) {
  if (word.empty()) return std::nullopt;
  // Base 16 is chosen only for a leading 0x; otherwise base 10 is forced, so "010" is 10 and not
  // octal 8.
  const bool hex = word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X');
  char* end = nullptr;
  const long v = std::strtol(word.c_str(), &end, hex ? 16 : 10);
  // strtol stops at the first character it cannot use, so anything left over refuses the word.
  if (*end != '\0' || v < -0x7fffffffL || v > 0x7fffffffL) return std::nullopt;
  return static_cast<int>(v);
}

std::optional<double> ParseReal(const std::string& word) {
  if (word.empty()) return std::nullopt;
  char* end = nullptr;
  const double v = std::strtod(word.c_str(), &end);
  // strtod reads "nan" as a number; only NaN differs from itself, so the comparison refuses it.
  if (*end != '\0' || v != v) return std::nullopt;
  return v;
}

}  // namespace probe
