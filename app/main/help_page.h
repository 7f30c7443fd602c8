#pragma once
// Where the help page of a language lies and the anchors the program opens
// it at. The pages are written at build time by tools/help from the
// program's own tables and language files.
#include <string>

inline constexpr const char* kHelpContentsAnchor = "contents";
inline constexpr const char* kHelpCommandsAnchor = "commands";
// The pictures the pages show lie in this folder beside them.
inline constexpr const char* kHelpImageFolder = "HelpImages";

// "Japanese.txt" -> "Jorvak.html"; any other language file "X.txt" ->
// "Jorvak-X.html".
inline std::string HelpPageName(const std::string& languageFile) {
  std::string stem = languageFile;
  if (stem.size() > 4 && stem.compare(stem.size() - 4, 4, ".txt") == 0) stem.resize(stem.size() - 4);
  if (stem == "Japanese" || stem.empty()) return "Jorvak.html";
  return "Jorvak-" + stem + ".html";
}
