#pragma once
// TrueType characters as straight strokes: the outline of one character,
// its quadratic curves flattened into lines, kept contour by contour.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct TFontStroke {
  int32_t Glyph = 0;  // the outline contour, counted from 0 within a character
  int32_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;  // glyph units, Y up
  bool operator==(const TFontStroke&) const = default;
};

struct TStrokeBounds {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;  // Top the least Y
};

using TEnumStrokesCallback = std::function<bool(int32_t, const TFontStroke&)>;

// Strokes in the order they were made: those of one contour follow one
// another and contour numbers never decrease.
class TStrokeCollection {
 public:
  void Add(const TFontStroke& stroke) { strokes_.push_back(stroke); }
  int32_t Count() const { return static_cast<int32_t>(strokes_.size()); }
  void FreeStrokes() { strokes_.clear(); }
  int32_t GetNumGlyphs() const { return strokes_.empty() ? 0 : strokes_.back().Glyph + 1; }
  // Index of the contour's first stroke; -1 for a contour out of range.
  int32_t StartOfGlyph(int32_t glyph) const;
  // -1 for a contour out of range.
  int32_t GlyphNumStrokes(int32_t glyph) const;
  TFontStroke GetFontStroke(int32_t index) const { return strokes_.at(index); }
  // Calls back for each stroke until the callback says stop; its last answer.
  bool EnumStrokes(const TEnumStrokesCallback& callback) const;
  TStrokeBounds GetBounds() const;

 private:
  std::vector<TFontStroke> strokes_;
};

// The font a character's outline is taken from.
struct TGlyphFontRequest {
  std::string Family;  // UTF-8; Windows faces find their stand-ins
  bool Bold = false, Italic = false;
  int PointSize = 1024;
};

// The strokes of `code` in the font at 1024 units per em, each curve
// (quadratic or cubic) in `precision` pieces; nullptr when the character
// has no outline (a blank) or the font cannot be opened.
std::unique_ptr<TStrokeCollection> CharacterGlyphStrokes(const TGlyphFontRequest& font, char16_t code,
                                                         int precision);
// How far the font moves the pen after `code`, in the same units; 0 when
// the font or the character is missing.
double CharacterAdvance(const TGlyphFontRequest& font, char16_t code);
