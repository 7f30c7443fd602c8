/*
 * Compares the given point, then each entry's box corners, with the NC word limit and returns the
 * first offset from the origin that exceeds it.
 */
#include "cam/commands/word_reach.h"

#include <cmath>

#include "core/contours/entry_geometry.h"
#include "core/machining/nc_words.h"

namespace jv {

// A NaN coordinate is returned too, because the comparison with the limit is negated.
std::optional<double> FirstPastWords(std::span<const tgContour> work, CamPoint p, CamPoint origin) {
  std::optional<double> past;
  const auto look = [&](double x, double y) {
    for (const double v : {x - origin.x, y - origin.y})
      if (!past && !(std::fabs(v) <= kNcWordMax)) past = v;
  };
  look(p.x, p.y);
  for (const tgContour& e : work) {
    if (e.Kind == kContourRemoved) {  // a picked circle
      const double r = std::fabs(e.R());
      look(e.CX() - r, e.CY() - r);
      look(e.CX() + r, e.CY() + r);
      continue;
    }
    const EntryBox box = BoxOfEntry(e);
    look(box.x0, box.y0);
    look(box.x1, box.y1);
  }
  return past;
}

}  // namespace jv
