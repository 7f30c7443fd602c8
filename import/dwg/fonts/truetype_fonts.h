// Installed TrueType fonts: the table of display and file names, the full
// name read from a font file's "name" table, and one face of the font
// engine with its outlines at the engine's height of 5472 units.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace jv::dwg {

// Every outline is taken at this height (the cell height of the face), in
// units with Y upwards from the baseline.
inline constexpr int kGlyphHeight = 5472;

// The full name (name id 4) of a TrueType file, as a CP932 text; empty when
// the data is not a version 1.0 TrueType file or has no usable full name.
std::string ReadTrueTypeFullName(std::span<const uint8_t> Data);
std::string ReadTrueTypeFullNameFromFile(const std::string& Path);

class TcdTableFonts {
 public:
  // Lists the font files the font library knows: display name (the full
  // name of a TrueType file followed by " (TrueType)") and file name.
  TcdTableFonts();
  // A table of given entries, for hosts that list fonts themselves.
  TcdTableFonts(std::vector<std::string> Names, std::vector<std::string> FileNames);

  std::string GetFontFileName(std::string_view DisplayName) const;
  std::string GetFontName(std::string_view FileName) const;
  // Cuts the name before the first of " Bold", " Italic" and " (".
  static std::string ClearStyleInFontName(std::string_view Name);

  std::vector<std::string> Names;      // CP932
  std::vector<std::string> FileNames;  // without folder
};

// Font style bits of glyph sets.
inline constexpr uint8_t kStyleBold = 1;
inline constexpr uint8_t kStyleItalic = 2;
inline constexpr uint8_t kStyleUnderline = 4;
inline constexpr uint8_t kStyleStrikeOut = 8;

// The outline of one character in the engine's native form: polygons of a
// header (size, type, start point) and line or quadratic-spline records of
// 16.16 fixed-point points, little-endian.
struct TcdGlyphOutline {
  std::vector<uint8_t> Buffer;  // empty for a blank
  int Advance = 0;              // horizontal advance
  int BlackBoxHeight = 0;
  int Top = 0, Bottom = 0;      // of the black box, Y up
};

// One installed face, chosen by face name and style the way the system
// chooses fonts (Windows face names find their stand-ins). Codes up to
// 255 find their glyphs as the system finds them in a symbol font: in a
// symbol-encoded cmap (3,0) at 0xF000 + code, and in a Unicode face that
// stands in for "Symbol" through the Symbol encoding.
class TcdFontFace {
 public:
  ~TcdFontFace();
  TcdFontFace(const TcdFontFace&) = delete;
  TcdFontFace& operator=(const TcdFontFace&) = delete;

  // FaceName is CP932; nullptr when no face can be opened.
  static std::shared_ptr<TcdFontFace> Open(const std::string& FaceName, uint8_t Style);

  // Code is a CP932 code (a byte, or lead byte << 8 | trail byte) unless
  // Wide is set, when it is a UTF-16 code (symbol faces: see above). False
  // when the face has no glyph for it (the outline is then empty with
  // advance 0).
  // Without Shape only the measures are filled, not the buffer.
  bool GetOutline(uint32_t Code, bool Wide, TcdGlyphOutline& Out, bool Shape = true) const;
  const std::array<uint8_t, 10>& Panose() const { return panose_; }
  int Ascent() const { return ascent_; }
  const std::string& FileName() const { return file_; }

 private:
  TcdFontFace() = default;
  uint32_t GlyphIndex(uint32_t Code, bool Wide) const;  // 0: no glyph
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::array<uint8_t, 10> panose_{};
  int ascent_ = 0;
  double scale_ = 1;  // font units to glyph units
  bool symbol_bytes_ = false;  // asked for "Symbol": bytes in its encoding
  std::string file_;
};

}  // namespace jv::dwg
