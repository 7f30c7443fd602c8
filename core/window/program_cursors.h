#pragma once
// The drawing window's own cursors, by their resource names and by the
// screen cursor numbers the window shows them under. The pictures belong to
// the program's resources: the shell installs their loader at start, and
// until it does every cursor is the plain arrow.
#include <QCursor>
#include <QPoint>
#include <functional>
#include <span>
#include <string_view>

namespace jv {

struct ProgramCursorRow {
  const char* name;  // "NEXTCURSOR", ...
  int number;        // screen cursor number (10 and 11 stay free)
};

// The eleven cursors in the order they are loaded.
std::span<const ProgramCursorRow> ProgramCursorRows();

// Every cursor is 32 x 32 pixels and points with the centre of its cross.
inline constexpr int kCursorSize = 32;
inline constexpr QPoint kCursorHotSpot{15, 15};

// Draws the cursor of a known resource name.
using CursorPictureLoader = std::function<QCursor(std::string_view name)>;
void SetCursorPictureLoader(CursorPictureLoader loader);

// The cursor of a resource name; the plain arrow for an unknown name.
QCursor LoadProgramCursor(std::string_view name);

// The cursor of a screen cursor number; the plain arrow for a free number.
QCursor ProgramCursor(int number);

}  // namespace jv
