#pragma once
// Writer of JWW drawings: the reader's per-read document written back in the
// layout the reader takes, always with the header of version 600 and above.
#include <string>

#include "import/panel/jww_reader.h"

// The whole file as bytes; false (and `out` empty) when the document holds
// what the format cannot carry back to the reader: block definitions not
// numbered 0 to count - 1, more than 32766 of them, a definition of more
// than 65534 entries or one whose entries are missing, a string of 65534
// bytes or more. Raises a version below 600 to 600 in the document.
bool JwwSaveBytes(TJwwDrawing& drawing, std::string& out);

// The same saved through a temporary file renamed over the target, so a
// failed save returns false and leaves an existing file as it was.
bool jwwSave(const std::string& fileName, TJwwDrawing& drawing);
