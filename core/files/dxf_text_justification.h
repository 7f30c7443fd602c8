// Where a justified DXF text stands. A TEXT or ATTRIB names how it is
// justified (group 72 across; 73 up and down, 74 for an attribute) and the
// point it is justified on (group 11). Its run starts back from that point
// by the part of its length the justification puts before it, and below or
// above it by the part of its height. The length is the note's as the
// drawing window draws it (NoteLengthOfDxfText), never another font's, so
// that a text aligned right ends at its point and a centred one is centred
// on it as drawn. The CAD engine's reader places its texts by the same
// rules and the same length; this is the DXF-read item's form of them.
// Standard library only.
#pragma once

#include <cmath>

namespace jv {

// Group 72.
enum DxfTextAcross : int { kDxfLeft = 0, kDxfCentre = 1, kDxfRight = 2, kDxfAligned = 3, kDxfMiddle = 4, kDxfFit = 5 };
// Group 73 of a TEXT, 74 of an ATTRIB.
enum DxfTextUpDown : int { kDxfBaseline = 0, kDxfBottom = 1, kDxfVerticalMiddle = 2, kDxfTop = 3 };

// A text's run in its own plane: where it starts, its height and width
// factor.
struct DxfTextRun {
  double x = 0, y = 0;
  double height = 0, widthFactor = 1;
};

// The run of a text of `height` and `widthFactor` turned by `rotation`
// (radians), justified by `across` and `upDown`, whose note is `length`
// long at that height and width factor. `first` is group 10; `second`
// group 11 where the file gives it, else nullptr (the text then stands on
// its first point, as a left one). An aligned text runs from its first
// point to its second, scaled whole; a fitted one keeps its height and is
// stretched, as far as its note follows its width factor.
inline DxfTextRun JustifiedDxfText(int across, int upDown, const double first[2], const double second[2],
                                   double rotation, double height, double widthFactor, double length) {
  DxfTextRun run{first[0], first[1], height, widthFactor};
  if (!second) return run;
  const double span = std::hypot(second[0] - first[0], second[1] - first[1]);
  const bool stretched = across == kDxfAligned || across == kDxfFit;
  if (stretched && length > 0 && std::isfinite(span / length)) {
    if (across == kDxfAligned)
      run.height *= span / length;
    else
      run.widthFactor *= span / length;
  }
  double along = 0, up = 0;
  if (across == kDxfCentre || across == kDxfMiddle) along = -length / 2;
  if (across == kDxfRight) along = -length;
  switch (upDown) {
    case kDxfBottom: up = run.height / 3; break;
    case kDxfVerticalMiddle: up = -run.height / 2; break;
    case kDxfTop: up = -run.height; break;
    default: break;
  }
  if (across == kDxfMiddle) up = -run.height / 2;
  if (across == kDxfLeft && upDown == kDxfBaseline) return run;
  const double* base = stretched ? first : second;
  const double c = std::cos(rotation), s = std::sin(rotation);
  run.x = base[0] + along * c - up * s;
  run.y = base[1] + along * s + up * c;
  return run;
}

}  // namespace jv
