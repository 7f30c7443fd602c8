// Note sizes as the drawing files keep them: four decimals, cut toward zero
// when read. The writers store a size as it will be read back, so that a
// drawing saved, opened and saved again gives the same file.
#pragma once

namespace jv {

// The smallest size a note keeps through a drawing file: a smaller one
// would read back as 0, a note that no longer shows.
inline constexpr double kSmallestFileNoteSize = 0.0001;

struct FileNoteSize {
  double size = 0;
  bool raised = false;  // below the smallest: it took that size, its sign kept
};

// `size` cut toward zero to four decimals as the nearest real to that
// decimal; a four-decimal number keeps itself, whatever its binary
// rounding, and the result gives itself again. A size past the fourth
// decimals a real holds, or no number, stays as it is.
FileNoteSize NoteSizeInFile(double size);

}  // namespace jv
