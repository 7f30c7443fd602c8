#pragma once
// The user-interface texts of the language file, looked up by text id.
// The lines are kept exactly as the file holds them (CP932 bytes); the first
// line that contains the id's head "(XXXX)" wins, wherever in the line the
// head stands. Every head of every line is indexed when the lines are set:
// a start looks up hundreds of texts, each of which scanned the file.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace jv {

class LanguageTexts {
 public:
  // Replaces the lines by those of the file (UTF-8 path); false, and no
  // lines at all, when the file cannot be read.
  bool LoadFile(const std::string& path);
  void SetLines(std::vector<std::string> lines);
  const std::vector<std::string>& Lines() const { return lines_; }
  // Whether any line holds a text id's head: a file without one is no
  // language file.
  bool HoldsTexts() const { return !firstLine_.empty(); }

  // Adds the lines of `other` that hold ids these lines lack, after them: a
  // copy of a language file cut short, or made before texts were added,
  // shows the shipped file's texts where it has none of its own.
  void TakeMissingFrom(const LanguageTexts& other);

  // The text of the id: the first line holding its head, less the line's
  // first six bytes; empty when no line holds it.
  std::string TextById(int id) const;

  // "(%04X)": at least four upper-case hexadecimal digits.
  static std::string Head(int id);

 private:
  void IndexHeads();

  std::vector<std::string> lines_;
  std::unordered_map<uint32_t, size_t> firstLine_;  // id -> the first line holding its head
};

// The texts the program loaded at start.
LanguageTexts& ProgramTexts();

// Splits bytes into lines at CR LF, lone CR or lone LF.
std::vector<std::string> SplitLines(std::string_view bytes);

}  // namespace jv
