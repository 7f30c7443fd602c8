/*
 * Looks up the program's cursors by number or by resource name in one fixed table and renders the
 * matching compiled-in SVG. A number is first turned into its name, so both ways end in the same
 * loader.
 */
#include "app/resources/program_cursors.h"

#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace jv {
namespace {

// The numbers have a gap: 10 and 11 have no row, so ProgramCursor(10) gives the arrow.
constexpr ProgramCursorRow kCursors[] = {
    {"NEXTCURSOR", 1},      {"PAGECURSOR", 2},      {"VERTICALCURSOR", 3}, {"CROSSCURSOR", 4},
    {"SIDECURSOR", 5},      {"ONCURSOR", 6},        {"CENTERCURSOR", 7},   {"ARCCENTERCURSOR", 8},
    {"POLECURSOR", 9},      {"ANSCURSOR", 12},      {"PAGEENVCURSOR", 13},
};

}  // namespace

std::span<const ProgramCursorRow> ProgramCursorRows() { return kCursors; }

QCursor LoadProgramCursor(std::string_view name) {
  bool known = false;
  // Only a name in the table goes on to form a resource path; another gets the arrow even if a
  // picture exists.
  for (const ProgramCursorRow& row : kCursors) known = known || name == row.name;
  if (!known) return QCursor(Qt::ArrowCursor);
  const QString path = QStringLiteral(":/cursors/") + QString::fromLatin1(name.data(), int(name.size())) +
                       QStringLiteral(".svg");
  QSvgRenderer svg(path);
  if (!svg.isValid()) return QCursor(Qt::ArrowCursor);
  QPixmap pm(kCursorSize, kCursorSize);
  pm.fill(Qt::transparent);
  {
    // No smoothing: a cursor's one-pixel lines must stay on their pixels.
    QPainter p(&pm);
    svg.render(&p, QRectF(0, 0, kCursorSize, kCursorSize));
  }
  return QCursor(pm, kCursorHotSpot.x(), kCursorHotSpot.y());
}

QCursor ProgramCursor(int number) {
  for (const ProgramCursorRow& row : kCursors) {
    if (row.number == number) return LoadProgramCursor(row.name);
  }
  return QCursor(Qt::ArrowCursor);
}

}  // namespace jv
