#pragma once
// The pictures of the drawing window's cursors, drawn from the SVG files
// compiled into the program.
#include <QCursor>
#include <string_view>

namespace jv {

// The picture of a cursor's resource name; the plain arrow when the program
// holds no picture of that name.
QCursor CursorPicture(std::string_view name);

// Hands the pictures to the drawing window's cursors.
void InstallCursorPictures();

}  // namespace jv
