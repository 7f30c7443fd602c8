// TrueType text glyphs: the flattened contours and box of one character,
// the glyph set of one font, and the process-wide container of glyph sets.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "import/dwg/fonts/font_streams.h"
#include "import/dwg/fonts/truetype_fonts.h"
#include "import/dwg/model/geometry.h"

namespace jv::dwg {

struct TcdPoint2D {
  float X = 0, Y = 0;
};

// Top is the largest Y, Bottom the smallest.
struct TcdGlyphBox {
  float Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// Where glyphs are filled: pen and brush of one colour, non-zero winding.
class TcdGlyphCanvas {
 public:
  virtual ~TcdGlyphCanvas() = default;
  virtual uint32_t FontColor() const = 0;
  virtual void SetPenAndBrush(uint32_t Color, int PenWidth) = 0;
  virtual void PolyPolygon(const std::vector<TPoint>& Points, const std::vector<int>& Counts) = 0;
  virtual void Line(const TPoint& A, const TPoint& B) = 0;
};

class TcdGlyph {
 public:
  void MoveTo(const TcdPoint2D& P);
  void LineTo(const TcdPoint2D& P);
  void CurveTo(const TcdPoint2D& Control, const TcdPoint2D& End);
  void AddFirstPoint();
  // Reads the engine's native outline buffer; damaged records end it.
  void Decompose(const uint8_t* Buffer, size_t Size);
  void Curve3DivRecursiveBezierPt(TcdPoint2D P1, TcdPoint2D P2, TcdPoint2D P3, uint16_t Depth);
  void CalcBox();
  // The box's corners through M (x' = x m11 + y m21 + m41, ...), boxed.
  TFRect GetBox(const TFMatrix4x3& M) const;
  void ClearPoints() { Contours.clear(); }
  void Draw(TcdGlyphCanvas& Canvas, float XOffset, const TFMatrix4x3& M) const;

  TcdGlyphBox Box;
  std::vector<std::vector<TcdPoint2D>> Contours;
};

struct TMat2 {
  double eM11 = 1, eM12 = 0, eM21 = 0, eM22 = 1;
};

class TcdTextGlyph {
 public:
  TcdTextGlyph();

  // Codes up to 255 are CP932 bytes in slots of their own; larger codes
  // get a slot after them in the order added.
  void AddGlyph(const TcdFontFace& Face, uint32_t Code);
  void AddGlyphW(const TcdFontFace& Face, bool Wide, uint32_t Code);
  TcdGlyph* GetGlyph(uint32_t Code) const;
  TcdGlyph* GetGlyphUni(uint32_t Code) const;
  void InitKoef(const TcdFontFace& Face);
  // Makes the glyphs of the text (the wide text when it is not empty) in
  // the font's face at the engine height.
  void Loaded(const std::string& Text, const TmvFont& Font);
  void LoadedW(const std::string& Text, const std::u16string& WideText, const TmvFont& Font);
  // The box of the loaded glyphs of the text, through M; Z is M's Z shift.
  TFRect GetBox(const std::string& Text, const TFMatrix4x3& M) const;
  TFRect GetBoxW(const std::string& Text, const std::u16string& WideText, const TFMatrix4x3& M) const;
  // GetBoxW in two steps, for a text boxed through more than one matrix:
  // the run's box at the engine height (false: no glyph loaded), then
  // that box through M.
  bool RunBoxW(const std::string& Text, const std::u16string& WideText, TcdGlyphBox& Box) const;
  static TFRect RunBoxThrough(const TcdGlyphBox& Box, const TFMatrix4x3& M);
  void DrawText(TcdGlyphCanvas& Canvas, const std::string& Text, const TFMatrix4x3& M);
  void DrawTextW(TcdGlyphCanvas& Canvas, const std::string& Text, const std::u16string& WideText,
                 const TFMatrix4x3& M);
  void DrawTextExt(TcdGlyphCanvas& Canvas, uint8_t Style, const std::string& Text, const TFMatrix4x3& M);
  void DrawTextExtW(TcdGlyphCanvas& Canvas, uint8_t Style, const std::string& Text,
                    const std::u16string& WideText, const TFMatrix4x3& M);
  void ClearPointsInGplyphs();
  const TcdFontFace* Face() const { return face_.get(); }

  std::vector<std::unique_ptr<TcdGlyph>> Glyphs;
  std::unique_ptr<std::vector<uint32_t>> UniCodes;
  double Koef = 0;
  TMat2 Mat2;

 private:
  void UseFont(const TmvFont& Font);
  // Codes of the wide text when it is not empty, else the text's bytes.
  static std::vector<uint32_t> Codes(const std::string& Text, const std::u16string& WideText, bool& Wide);
  float DrawCodes(TcdGlyphCanvas& Canvas, const std::vector<uint32_t>& Codes, bool Wide, bool MakeMissing,
                  const TFMatrix4x3& M);
  void DrawStyleLines(TcdGlyphCanvas& Canvas, uint8_t Style, float End, const TFMatrix4x3& M);

  // The face of characters the font lacks, opened when first needed.
  const TcdFontFace* Fallback();
  static constexpr const char* kFallbackFace = "IPAGothic";

  std::shared_ptr<TcdFontFace> face_;
  std::string face_name_;
  uint8_t face_style_ = 0;
  std::shared_ptr<TcdFontFace> fallback_;
  bool fallback_tried_ = false;
};

struct TCellOfContainer {
  std::string FontName;
  uint8_t Style = 0;  // 1 bold, 2 italic, 4 underline, 8 strike-out
  std::unique_ptr<TcdTextGlyph> TextGlyph;
};

class TcdContainerOfTextGlyphs {
 public:
  int GetCount() const { return static_cast<int>(Cells.size()); }
  TcdTextGlyph* GetTextGlyph(int Index) const;
  int IndexOf(const std::string& FontName, uint8_t Style) const;
  TcdTextGlyph* AddTextGlyphsByFont(const TmvFont& Font);
  void Clear() { Cells.clear(); }
  void Reference() { ++RefCount; }
  // The last holder's release empties the container.
  void Release();

  std::vector<std::unique_ptr<TCellOfContainer>> Cells;
  int32_t RefCount = 0;
};

// The glyph sets of the process, shared by every picture.
TcdContainerOfTextGlyphs& ContainerOfTextGlyphs();

uint8_t GlyphStyleOf(const TmvFont& Font);

}  // namespace jv::dwg
