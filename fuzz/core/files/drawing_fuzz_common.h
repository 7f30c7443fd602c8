// Reads a drawing file from the fuzzer's bytes, writes what was read and
// reads that again: neither step may crash, hang or run past its bytes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/files/drawing_file.h"

inline void FuzzDrawingFile(const uint8_t* data, std::size_t size, jorvak::HeadFormat f) {
  jorvak::ModelSettings s;
  jorvak::Drawing d;
  const auto r = jorvak::ParseDrawingFile({data, size}, f, "fuzz.jv1", s, d);
  if (!r.ok) return;
  const auto again = jorvak::DrawingFileBytes(d, f);
  jorvak::Drawing d2;
  jorvak::ParseDrawingFile(again, f, "fuzz.jv1", s, d2);
}
