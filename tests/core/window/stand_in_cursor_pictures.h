#pragma once
// The shell installs the cursors' pictures at start; the window's tests
// install a blank 32 x 32 picture in their place, so a program cursor still
// shows as a picture of its own rather than a standard shape.
#include <QCursor>
#include <QPixmap>
#include <string_view>

#include "core/window/program_cursors.h"

inline void InstallStandInCursorPictures() {
  jv::SetCursorPictureLoader([](std::string_view) {
    QPixmap pm(jv::kCursorSize, jv::kCursorSize);
    pm.fill(Qt::transparent);
    return QCursor(pm, jv::kCursorHotSpot.x(), jv::kCursorHotSpot.y());
  });
}
