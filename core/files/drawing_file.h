// The native drawing file (magic "JORVAK V1", 24-byte record heads) and the
// sibling product's QX7 file (magic "HVDRAW V7", 20-byte heads): all pages
// with their layers, then every live element.
//
// Readers build a fresh drawing and replace the open one only when the file
// is accepted; damage ends the reading at the damaged record and keeps what
// was read before it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "core/files/read_result.h"
#include "core/files/record_head.h"
#include "core/model/drawing.h"
#include "core/model/model_settings.h"

namespace jv {

inline constexpr std::size_t kMagicBytes = 10;
inline constexpr std::size_t kPagePayloadBytes = 552;
inline constexpr std::size_t kLayerPayloadBytes = 264;
inline constexpr std::size_t kNameFieldBytes = 256;

// Writes the drawing; on success clears Modified. A failed write leaves the
// old file as it was, keeps Modified and reports "保存に失敗しました！" with
// the system's reason.
// Notes too small for the file are saved at its smallest size and counted
// in the result's raisedNoteSizes, as the readers count those they raise.
FileResult SaveDrawingFile(Drawing& d, const std::filesystem::path& path);
FileResult SaveSiblingFile(Drawing& d, const std::filesystem::path& path);
// A copy of the drawing (its backup): saved as SaveDrawingFile, taking the
// mode of the file the drawing was opened from or saved to (StoredFile),
// or 0600 for a new or imported one.
FileResult SaveDrawingCopy(Drawing& d, const std::filesystem::path& path);
// Replaces `d` with the file's drawing, every page; on refusal `d` stays as
// it was.
FileResult LoadDrawingFile(Drawing& d, const std::filesystem::path& path, const ModelSettings& s);
FileResult LoadSiblingFile(Drawing& d, const std::filesystem::path& path, const ModelSettings& s);

// The same on bytes in memory. `fileName` names the new drawing. Note
// sizes are written as the reader gives them back (note_size.h); the notes
// below the smallest size the file keeps are counted in `raisedNotes`, the
// texts longer than it keeps, which are cut, in `cutTexts`.
std::vector<uint8_t> DrawingFileBytes(const Drawing& d, HeadFormat f, std::size_t* raisedNotes = nullptr,
                                      std::size_t* cutTexts = nullptr);
FileResult ParseDrawingFile(std::span<const uint8_t> bytes, HeadFormat f, const std::string& fileName,
                            const ModelSettings& s, Drawing& d);

}  // namespace jv
