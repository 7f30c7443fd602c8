// The layer names a read of another program's drawing (DXF, DWG) gives the
// drawing. The readers match names as the file spells them, so that "Bé"
// and "Bè" stay two; only the name a layer takes in the drawing is turned
// into CP932, once a name, the way the file's texts are: its bytes in the
// file's code page (UTF-8 from AC1021 on), its "\U+xxxx" codes and its
// "\M+nxxxx" codes of double-byte characters. A
// character CP932 lacks becomes "?" and is counted once a name however
// many entities use it. Names that only meet once their characters were
// replaced ("벽" and "문" both "?") are kept apart by a number, "?(2)".
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

namespace jv {

// A name of the file as CP932 (the characters it lacks as "?", counted in
// `replaced`), for where the program shows or keeps it.
std::string ImportedNameAsCp932(std::string_view spelled, int codePage, bool utf8, std::size_t& replaced);

class ImportedLayerNames {
 public:
  // The file's code page (0: the system's, 932), or UTF-8.
  ImportedLayerNames(int codePage = 0, bool utf8 = false) : codePage_(codePage), utf8_(utf8) {}

  // The drawing's name of the file's name `spelled`. `used`: an entity
  // goes on the layer, so what its name replaced is counted; a layer the
  // file lists is named without (it takes its number in the file's order).
  const std::string& Of(std::string_view spelled, bool used = true);

  // Characters replaced by "?" in the names used, each name once.
  std::size_t Replaced() const { return replaced_; }
  // Names used that were given a number to keep them apart.
  std::size_t Numbered() const { return numbered_; }

 private:
  struct Name {
    std::string shown;
    std::size_t replaced = 0;
    bool numbered = false;
    bool counted = false;
  };
  std::string NumberedName(const std::string& base);

  int codePage_;
  bool utf8_;
  std::unordered_map<std::string, Name> bySpelling_;
  // The drawing's names given, and whether "?" replaced a character in it.
  std::unordered_map<std::string, bool> taken_;
  // The number to try next after a name that met another.
  std::unordered_map<std::string, unsigned> nextNumber_;
  std::size_t replaced_ = 0;
  std::size_t numbered_ = 0;
  // The names asked for last, by their length and last byte: a reader asks
  // for every entity's layer, and a drawing has few layers.
  struct Quick {
    std::string spelled;
    const Name* name = nullptr;
  };
  std::array<Quick, 16> quick_;
};

}  // namespace jv
