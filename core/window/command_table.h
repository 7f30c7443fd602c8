#pragma once
// How the dispatcher reaches a command's handler: one row per command
// number, sorted by number. The program's list lives outside core/ and is
// handed to the drawing window.
#include <span>

class TDrawForm;

namespace jv {

struct CommandEntry {
  int number;
  void (*run)(TDrawForm& form, int event);
};

// The row of a command number, or nullptr. The rows must be sorted.
const CommandEntry* FindCommand(std::span<const CommandEntry> table, int number);

}  // namespace jv
