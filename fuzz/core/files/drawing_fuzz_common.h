// Reads a drawing file from the fuzzer's bytes, writes what was read and
// reads that again: neither step may crash, hang or run past its bytes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/files/drawing_file.h"

inline void FuzzDrawingFile(const uint8_t* data, std::size_t size, jv::HeadFormat f) {
  jv::ModelSettings s;
  jv::Drawing d;
  const auto r = jv::ParseDrawingFile({data, size}, f, "fuzz.jv1", s, d);
  if (!r.ok) return;
  const auto again = jv::DrawingFileBytes(d, f);
  jv::Drawing d2;
  jv::ParseDrawingFile(again, f, "fuzz.jv1", s, d2);
}
