#include <cstddef>
#include <cstdint>

#include "core/files/figure_file.h"

// The same bytes go through all three kinds; only the matching magic gets
// past the head, so every seed exercises one record loop.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (auto kind : {jv::FigureFileKind::Frame, jv::FigureFileKind::Symbol,
                    jv::FigureFileKind::TitleBlock}) {
    const auto f = jv::ParseFigureFile({data, size}, kind);
    if (f.status == jv::FigureFileStatus::Read) jv::FigureFileBytes(kind, f.figures);
  }
  return 0;
}
