/*
 * Turns cursor numbers into names through a fixed table, and names into cursors through one
 * replaceable loader. A lookup by number ends in the lookup by name, so both share the same
 * fallback to the arrow.
 */
#include "core/window/program_cursors.h"

#include <utility>

namespace jv {
namespace {

constexpr ProgramCursorRow kCursors[] = {
    {"NEXTCURSOR", 1},      {"PAGECURSOR", 2},      {"VERTICALCURSOR", 3}, {"CROSSCURSOR", 4},
    {"SIDECURSOR", 5},      {"ONCURSOR", 6},        {"CENTERCURSOR", 7},   {"ARCCENTERCURSOR", 8},
    {"POLECURSOR", 9},      {"ANSCURSOR", 12},      {"PAGEENVCURSOR", 13},
};

// Built on first call, so a loader can be installed even during another file's static
// initialisation.
CursorPictureLoader& Loader() {
  static CursorPictureLoader loader;
  return loader;
}

}  // namespace

std::span<const ProgramCursorRow> ProgramCursorRows() { return kCursors; }

void SetCursorPictureLoader(CursorPictureLoader loader) { Loader() = std::move(loader); }

QCursor LoadProgramCursor(std::string_view name) {
  bool known = false;
  for (const ProgramCursorRow& row : kCursors) known = known || name == row.name;
  // Calling an empty std::function would throw, so a missing loader is caught here.
  if (!known || !Loader()) return QCursor(Qt::ArrowCursor);
  return Loader()(name);
}

QCursor ProgramCursor(int number) {
  for (const ProgramCursorRow& row : kCursors) {
    if (row.number == number) return LoadProgramCursor(row.name);
  }
  return QCursor(Qt::ArrowCursor);
}

}  // namespace jv
