#pragma once
// The probe's script lines and key names, parsed without any window.
#include <Qt>
#include <optional>
#include <string>
#include <vector>

namespace probe {

struct Action {
  int line = 0;                   // 1-based line of the script
  std::string verb;               // "command", "click", ...
  std::vector<std::string> args;  // blank-separated words after the verb
  std::string text;               // the rest of the line as it stands (type, input, file, edit, keys, fill, preview, pdf; field after its name)
};

// Blank lines and comments give no action; "#" starts a comment anywhere
// except in the text of type, input, file, edit, keys, fill, preview, pdf and field.
std::optional<Action> ParseLine(const std::string& line, int number);
std::vector<Action> ParseScript(const std::string& script);

struct KeyStroke {
  int key = 0;  // Qt::Key
  Qt::KeyboardModifiers modifiers;
  std::string text;  // what the key types, for letters, digits and Space
};

// "Escape", "F5", "shift+Insert", "ctrl+z", "y", "7"; nullopt for a name no
// key has.
std::optional<KeyStroke> ParseKey(const std::string& name);

// "12", "-3.5", "0x1F" (command numbers) ; nullopt when not a number.
std::optional<int> ParseInt(const std::string& word);
std::optional<double> ParseReal(const std::string& word);

}  // namespace probe
