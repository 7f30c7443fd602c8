#pragma once
// Writes the printed page as an enhanced metafile in the public record
// layout, so that other programs (office suites, vector editors) open it.
// The reference device has pixels of 0.1 mm: paper units are written as
// they stand, with the mapping mode that takes them as device units.
#include "app/print/recorded_page.h"

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/files/atomic_file.h"

namespace jv {

// Record types written.
enum EmfRecordType : std::uint32_t {
  kEmrHeader = 1,
  kEmrPolygon = 3,
  kEmrPolyPolygon = 8,
  kEmrEof = 14,
  kEmrSetMapMode = 17,
  kEmrSetBkMode = 18,
  kEmrSetPolyFillMode = 19,
  kEmrSetTextAlign = 22,
  kEmrSetTextColor = 24,
  kEmrIntersectClipRect = 30,
  kEmrMoveToEx = 27,
  kEmrSelectObject = 37,
  kEmrCreatePen = 38,
  kEmrCreateBrushIndirect = 39,
  kEmrDeleteObject = 40,
  kEmrEllipse = 42,
  kEmrLineTo = 54,
  kEmrPlgBlt = 79,
  kEmrStretchDIBits = 81,
  kEmrExtCreateFontIndirectW = 82,
  kEmrExtTextOutW = 84,
};

inline constexpr std::uint32_t kEmfSignature = 0x464D4520;  // " EMF"
inline constexpr std::uint32_t kEmfHeaderBytes = 108;

std::vector<std::uint8_t> EmfBytes(const RecordedPage& page);

// Saved through a temporary file renamed over the target; a file that could
// not be written (the old file is then unchanged) gives the system's error.
SaveResult WriteEmfFile(const std::filesystem::path& path, const RecordedPage& page);

}  // namespace jv
