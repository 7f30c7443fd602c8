// Where a justified DXF text stands. A TEXT or ATTRIB names how it is
// justified (group 72 across; 73 up and down, 74 for an attribute) and the
// point it is justified on (group 11). Its run stands before that point by
// the part of its length the justification puts there, and below or above
// it by the part of its height. The length is the note's as the drawing
// window draws it, never another font's, so that a text aligned right ends
// at its point and a centred one is centred on it as drawn. Both the CAD
// engine's reader and the DXF-read item place their texts here: the run in
// the text's own plane first, then its note where a block or a plane puts
// that point, measured there.
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>

#include "core/files/dxf_export_marks.h"
#include "core/model/note_text_metrics.h"
#include "geometry/base/block_placement.h"

namespace jv {

// Group 72.
enum DxfTextAcross : int { kDxfLeft = 0, kDxfCentre = 1, kDxfRight = 2, kDxfAligned = 3, kDxfMiddle = 4, kDxfFit = 5 };
// Group 73 of a TEXT, 74 of an ATTRIB.
enum DxfTextUpDown : int { kDxfBaseline = 0, kDxfBottom = 1, kDxfVerticalMiddle = 2, kDxfTop = 3 };
// The bit of group 71 that writes a text backwards (mirrored along its line).
inline constexpr int kDxfBackwards = 2;

// A text's run in its own plane.
struct DxfTextRun {
  // The point its note is set out from, its height and width factor.
  double x = 0, y = 0;
  double height = 0, widthFactor = 1;
  // The part of the note's length that lies before (x, y) along the text's
  // direction: 0 for a run that starts there, 1/2 centred, 1 ending there.
  double before = 0;
  // An aligned text's distance from its first point to its second, which
  // its note spans wherever it is placed; 0 for others.
  double span = 0;
  // A fitted text's distance between its points, which its note never
  // runs past wherever it is placed; 0 for others.
  double room = 0;
  // Its direction (radians): an aligned or fitted text's runs from its
  // first point to its second, whatever its rotation says.
  double rotation = 0;
};

// The run of a text of `height` and `widthFactor` turned by `rotation`
// (radians), justified by `across` and `upDown`, whose note is `length`
// long at that height and width factor. `first` is group 10; `second`
// group 11 where the file gives it, else nullptr (the text then stands on
// its first point, as a left one). An aligned text runs from its first
// point towards its second, scaled whole to reach it. A fitted one keeps its height and
// width factor, whatever its characters: a note cannot be stretched, so it
// runs from its first point at its own size, unless that runs past its
// second point where it stands: then it takes the size at which it spans
// them, as an aligned one does (`room`). A text written `backwards`
// covers its length on the other side of its point: a left one ends there,
// one aligned right starts there.
inline DxfTextRun JustifiedDxfText(int across, int upDown, const double first[2], const double second[2],
                                   double rotation, double height, double widthFactor, double length,
                                   bool backwards = false) {
  DxfTextRun run{first[0], first[1], height, widthFactor};
  run.rotation = rotation;
  const bool stretched = across == kDxfAligned || across == kDxfFit;
  if (!second) {
    run.before = backwards ? 1 : 0;
    return run;
  }
  const double span = std::hypot(second[0] - first[0], second[1] - first[1]);
  if (stretched && span > 0 && std::isfinite(span)) run.rotation = std::atan2(second[1] - first[1], second[0] - first[0]);
  // Whether a fitted one's note passes its second point is measured where
  // it stands (NoteOfDxfRun): a block may stretch its room or raise it.
  if (across == kDxfFit && span > 0 && std::isfinite(span)) run.room = span;
  if (across == kDxfAligned) {
    if (length > 0 && std::isfinite(span / length)) {
      run.height *= span / length;
      run.span = span;
    }
  }
  double before = 0, up = 0;
  if (across == kDxfCentre || across == kDxfMiddle) before = 0.5;
  if (across == kDxfRight) before = 1;
  switch (upDown) {
    case kDxfBottom: up = run.height / 3; break;
    case kDxfVerticalMiddle: up = -run.height / 2; break;
    case kDxfTop: up = -run.height; break;
    default: break;
  }
  if (across == kDxfMiddle) up = -run.height / 2;
  // A stretched text spans its two points whichever way its letters face.
  if (backwards && !stretched) before = 1 - before;
  run.before = before;
  const double* base = stretched || (across == kDxfLeft && upDown == kDxfBaseline) ? first : second;
  const double c = std::cos(run.rotation), s = std::sin(run.rotation);
  run.x = base[0] - up * s;
  run.y = base[1] + up * c;
  return run;
}

// A text of its plane's own direction and up, `rotation` (radians) from
// the plane's X: as a map that turns, scales and mirrors nothing places it.
inline PlacedText UnmovedText(double rotation) {
  PlacedText t;
  t.angle = rotation;
  t.along = {std::cos(rotation), std::sin(rotation)};
  return t;
}

// The note (its insertion point, angle `placed.angle`, size) of `run`
// where `placed` takes its plane, its point at `at` in the world, by
// `rule`; `lengthPerSize` is the note's length for a size of 1
// (NoteTextLength of its text). The note is measured where it stands: it
// covers, along the placed line, what the run covers in its plane, from
// `before` of its length behind its point (a mirror turns that round and
// the note runs back from the far end, its letters upright), an aligned
// one spans the placed distance between its points, however a block
// stretches it along its line, and a fitted one runs no farther than that.
inline TextPlace NoteOfDxfRun(const DxfTextRun& run, DxfTextRule rule, PlanePoint at, const PlacedText& placed,
                              double lengthPerSize) {
  double height = run.height * placed.heightScale;
  const double widthFactor = WidthFactorThrough(placed, run.widthFactor);
  if (run.span > 0 || run.room > 0) {
    // Every rule's size grows with the height alone.
    const double length = NoteOfDxfText(rule, 0, 0, 0, height, widthFactor).Height * lengthPerSize;
    const double reach = (run.span > 0 ? run.span : run.room) * placed.alongLength;
    const double scale = reach / length;
    if (length > 0 && std::isfinite(scale) && (run.span > 0 || scale < 1)) height *= scale;
  }
  const TextPlace note = NoteOfDxfText(rule, at.x, at.y, placed.angle, height, widthFactor);
  const double length = note.Height * lengthPerSize;
  const double back = run.before * length / placed.alongLength;
  const PlanePoint start = NoteStart(placed, {note.X - back * placed.along.x, note.Y - back * placed.along.y}, length);
  return {start.x, start.y, note.Height};
}

// The MTEXT a multi-line attribute (R2018) embeds after its group 101:
// the groups that place its lines, which stand where the same text as an
// MTEXT stands, whatever the attribute's own groups say. A number that is
// not finite is not taken.
struct DxfEmbeddedMText {
  double point[3] = {0, 0, 0};  // 10, 20, 30: in the world, as an MTEXT's
  bool pointGiven = false;
  double height = 0;  // 40
  double width = 0;   // 41: its box's; 0 none
  int attachment = 0;  // 71: 1 top left .. 9 bottom right
  double direction[3] = {0, 0, 0};  // 11, 21, 31: in the world
  bool directionGiven = false;
  double rotation = 0;  // 50, degrees
  bool rotationGiven = false;

  // The groups it keeps, all numbers.
  static bool Keeps(int code) {
    return code == 10 || code == 20 || code == 30 || code == 11 || code == 21 || code == 31 || code == 40 ||
           code == 41 || code == 50 || code == 71;
  }
  // Takes a group of the embedded object; false for one it does not keep.
  bool Take(int code, double value) {
    const bool finite = std::isfinite(value);
    switch (code) {
      case 10: case 20: case 30:
        if (finite) point[code / 10 - 1] = value, pointGiven = true;
        return true;
      case 11: case 21: case 31:
        if (finite) direction[code / 10 - 1] = value, directionGiven = true;
        return true;
      case 40: height = finite && value > 0 ? value : 0; return true;
      case 41: width = finite && value > 0 ? value : 0; return true;
      case 50:
        if (finite) rotation = value, rotationGiven = true;
        return true;
      case 71: attachment = value >= 1 && value <= 9 ? static_cast<int>(value) : 0; return true;
      default: return false;
    }
  }
  // 1 top left .. 9 bottom right; a file's other value as an MTEXT's own.
  int Attachment() const { return attachment >= 1 && attachment <= 9 ? attachment : 1; }
  // The part of its box's width before its point: 0, 1/2 or 1.
  double Before() const { return ((Attachment() - 1) % 3) / 2.0; }
  // Its box's row on its point: 0 top, 1 middle, 2 bottom.
  int Row() const { return (Attachment() - 1) / 3; }
  // Its lines' direction in the plan (radians): its own where it gives
  // one, else `own`, the attribute's.
  double Rotation(double own) const {
    if (directionGiven && (direction[0] != 0 || direction[1] != 0)) return std::atan2(direction[1], direction[0]);
    return rotationGiven ? rotation * std::numbers::pi / 180 : own;
  }
};

// Where the body of a multi-line text's code that runs to its ";" (the
// paragraph, colour, font, width, tracking, slant and stacking codes)
// ends. It runs from `from`, the byte after the code's letter, to the
// first of `stops` that is no second byte of a double-byte character
// (`isLead` tells a first byte). `lastSemicolon` is where the value's last
// ";" stands (npos: none), found once a value. A code whose ";" never
// comes is no code,
// as ezdxf reads it: its backslash and letter are text and so is what
// follows them (`code` false). One whose body holds a paragraph break
// ("\\P") took the paragraphs up to its stop into it, as ezdxf takes
// them: their text is lost, and a reader says so.
// What ends a paragraph code's body.
inline constexpr std::string_view kDxfParagraphCodeStops = ";|";
struct DxfCodeBody {
  bool code = false;
  std::size_t end = 0;  // where the body ends: at its stop, or the value's end
  bool overParagraphs = false;
};
template <class IsLead>
DxfCodeBody DxfCodeBodyAt(std::string_view value, std::size_t from, std::string_view stops, IsLead&& isLead,
                          std::size_t lastSemicolon) {
  DxfCodeBody body;
  from = std::min(from, value.size());
  // No double-byte character's second byte is a ";".
  body.code = lastSemicolon != std::string_view::npos && lastSemicolon >= from && lastSemicolon < value.size();
  if (!body.code) return body;
  std::size_t at = from;
  while (at < value.size() && stops.find(value[at]) == std::string_view::npos) {
    if (value[at] == '\\' && at + 1 < value.size() && value[at + 1] == 'P') body.overParagraphs = true;
    at += isLead(static_cast<unsigned char>(value[at])) && at + 1 < value.size() ? 2 : 1;
  }
  body.end = at;
  return body;
}

// The justification a multi-line text's paragraph code names ("\\p" up to
// its ";", `body` the part between): an item "q" and a letter, the items
// parted by commas and the first after an "x" that opens the extended form.
// 'l', 'c' or 'r'; 0 for the text's own ("q*"); `named` false where no
// item names one. Justified and distributed lines spread over the width
// from its left, which a line of notes cannot: they stand at its left.
inline char DxfParagraphJustification(std::string_view body, bool& named) {
  named = false;
  for (std::size_t at = 0; at < body.size();) {
    const std::size_t end = std::min(body.find(',', at), body.size());
    std::size_t item = at;
    if (at == 0 && body[0] == 'x') ++item;
    if (end > item + 1 && body[item] == 'q') {
      named = true;
      const char how = body[item + 1];
      return how == 'c' || how == 'C' ? 'c' : how == 'r' || how == 'R' ? 'r' : how == '*' ? 0 : 'l';
    }
    at = end + 1;
  }
  return 0;
}

// The part of the room a line leaves in its text's box that goes before
// it: by its paragraph's justification, else `own`, the text's.
inline double DxfParagraphShare(char justified, double own) {
  return justified == 'c' ? 0.5 : justified == 'r' ? 1.0 : justified == 'l' ? 0.0 : own;
}

}  // namespace jv
