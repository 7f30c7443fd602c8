/*
 * Renders the SVG compiled in under a cursor's resource name into a QCursor, and registers that
 * function as the loader behind the drawing window's cursors.
 */
#include "app/resources/cursor_pictures.h"

#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include "core/window/program_cursors.h"

namespace jv {

QCursor CursorPicture(std::string_view name) {
  const QString path = QStringLiteral(":/cursors/") + QString::fromLatin1(name.data(), int(name.size())) +
                       QStringLiteral(".svg");
  QSvgRenderer svg(path);
  if (!svg.isValid()) return QCursor(Qt::ArrowCursor);
  QPixmap pm(kCursorSize, kCursorSize);
  // A new pixmap's pixels are undefined, so they are cleared before drawing.
  pm.fill(Qt::transparent);
  {
    // No smoothing: a cursor's one-pixel lines must stay on their pixels.
    QPainter p(&pm);
    svg.render(&p, QRectF(0, 0, kCursorSize, kCursorSize));
  }
  return QCursor(pm, kCursorHotSpot.x(), kCursorHotSpot.y());
}

void InstallCursorPictures() { SetCursorPictureLoader(CursorPicture); }

}  // namespace jv
