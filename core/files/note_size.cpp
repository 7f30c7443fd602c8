#include "core/files/note_size.h"

#include <cmath>

#include "core/geometry/rounding.h"

namespace jv {

FileNoteSize NoteSizeInFile(double size) {
  const double steps = FourDecimalSteps(size);
  if (!(std::fabs(steps) < 0x1p53)) return {size, false};
  if (steps == 0 && size != 0) return {std::copysign(kSmallestFileNoteSize, size), true};
  // The division, unlike a product with 0.0001, gives the real nearest the
  // decimal, which counts the same steps again.
  return {steps / 10000.0, false};
}

}  // namespace jv
