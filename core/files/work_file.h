// The work file "WORP.DAT" of cut, copy, paste and the text dialogs: no
// header, element records with 24-byte heads, coordinates relative to the
// base point chosen when it was written.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "core/files/element_record.h"
#include "core/files/read_result.h"
#include "platform/files/atomic_file.h"

namespace jv {

inline constexpr char kWorkFileName[] = "WORP.DAT";

struct WorkFile {
  FileResult result;  // ok false only when the file cannot be opened
  std::vector<ElementRecord> records;  // in file order, up to any damage
  bool complete = true;  // false when damage ended the reading early
};

// A cut last record ends the reading quietly; a record of a type that is no
// element type ends it with the stop box "ClipBord Read Erroe...".
WorkFile ParseWorkFile(std::span<const uint8_t> bytes);
WorkFile ReadWorkFile(const std::filesystem::path& path);

// Moves the coordinates of a record by (dx, dy): the points its type keeps
// in the first reals (a linear dimension's first three, not its angle), a
// curve's points and a hatching's segments. The work file holds them
// relative to its base point.
void OffsetRecord(ElementRecord& rec, double dx, double dy);

std::vector<uint8_t> WorkFileBytes(std::span<const ElementRecord> records);
// Saved atomically, with the system's error when the file cannot be written.
// The elements are a copy of the drawing of file `source`: the work file
// takes that file's mode, or 0600 (CopyMode).
SaveResult WriteWorkFile(const std::filesystem::path& path, std::span<const ElementRecord> records,
                         const std::filesystem::path& source);

}  // namespace jv
