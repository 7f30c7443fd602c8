// The 56-byte figure record (line, circle, arc or text) and the three files
// made of such records: drawing-frame files ("JORVAK WK1", 11-byte head),
// symbol files ("JORVAK SYM1", 12-byte head) and the sibling product's
// title blocks ("HVTITLE V7", 11-byte head). A text record is followed by
// its two texts, each only when its length is above 0, each with a zero.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace jv {

inline constexpr std::size_t kFigureRecordBytes = 56;
// A symbol file is read up to this many figures: each placed symbol is read
// again and expanded whole at every redraw, so a larger one would hold the
// window up and take its memory.
inline constexpr std::size_t kMaxSymbolFigures = 1'000'000;

enum FigureType : uint8_t { kFigureLine = 1, kFigureCircle = 2, kFigureArc = 3, kFigureText = 32 };

struct Figure {
  uint8_t type = 0;
  uint8_t colour = 0;
  uint8_t lineType = 0;
  uint8_t width = 0;
  uint8_t slant = 0;
  // By type: line x1, y1, x2, y2, 0; circle cx, cy, r, 0, 2pi; arc cx, cy,
  // r, start, end; text x, y, angle, height, slant as a real.
  std::array<double, 5> reals{};
  std::string text1;  // the text (CP932)
  std::string text2;  // the font face; empty for the settings' font
  bool operator==(const Figure&) const = default;
};

enum class FigureFileKind { Frame, Symbol, TitleBlock };

enum class FigureFileStatus {
  Read,        // the figures that could be read are there
  CannotOpen,  // missing, unreadable, or a name outside the folder
  WrongMagic,
};

struct FigureFile {
  FigureFileStatus status = FigureFileStatus::CannotOpen;
  std::vector<Figure> figures;  // lines, circles, arcs and texts, in file order
  bool cutShort = false;        // the file ended inside a record or a text
  std::size_t skipped = 0;      // records of a type no figure has, passed over
  bool tooMany = false;          // symbol figures past kMaxSymbolFigures were left unread
  // Figures holding a value no drawing has (NaN, infinite, a coordinate or
  // size past a million kilometres, an absurd angle), left out.
  std::size_t damaged = 0;
};

FigureFile ParseFigureFile(std::span<const uint8_t> bytes, FigureFileKind kind);
FigureFile ReadFigureFile(const std::filesystem::path& path, FigureFileKind kind);
// A name stored in a drawing (CP932), looked up inside its configured
// folder (ResolveStoredName).
FigureFile ReadFigureFileIn(const std::filesystem::path& folder, const std::string& name, FigureFileKind kind);

// The head of a file of the kind and its figures, as the frame registration
// and the symbol save write them (reserved bytes 0).
std::vector<uint8_t> FigureFileBytes(FigureFileKind kind, std::span<const Figure> figures);

// A symbol placed with a negative scale is drawn mirrored: its figures
// across the symbol's own Y axis (x to -x), then scaled by the magnitude,
// turned by `angle` and moved. This gives a figure that mirror image. A
// text cannot be drawn in mirror writing: its place is mirrored and it
// keeps reading from left to right along its mirrored line.
Figure MirroredFigure(const Figure& g, double angle);

}  // namespace jv
