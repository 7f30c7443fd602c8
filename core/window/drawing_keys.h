#pragma once
// The keys the drawing window answers (FormKeyDown, FormKeyPress), each
// with the text id of what it does, for the help page.
#include <span>

namespace jv {

struct DrawingKey {
  const char* name;  // as printed on the key, e.g. "Page Up", "Shift+Home"
  int textId;        // description in the language file
};

std::span<const DrawingKey> DrawingWindowKeys();

}  // namespace jv
