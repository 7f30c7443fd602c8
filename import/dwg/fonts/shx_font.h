// SHX shape fonts: the three kinds of SHX file (shape files, big fonts for
// double-byte character sets, Unicode fonts) and the interpreter that turns a
// shape's byte codes into pen points. Everything is in the font's own units.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace jv::dwg {

// One output point. Bulge is the tangent of a quarter of the included angle of
// the arc that ends here (positive counter-clockwise); PenDown says whether the
// stroke from the previous point to this one is drawn.
struct ShxPoint {
  double X = 0;
  double Y = 0;
  double Bulge = 0;
  bool PenDown = false;
};
using ShxPoly = std::vector<ShxPoint>;

// What interpreting a shape leaves behind for one text direction. Horizontal
// and vertical text interpret code 14 differently, so each direction keeps its
// own points, advance and box.
struct ShxShapeCache {
  ShxPoly Polys;
  double AdvanceX = 0;
  double AdvanceY = 0;
  double Scale = 1;  // the factor the shape's codes 3 and 4 leave behind
  double MinX = 0;
  double MaxX = 0;
  double MaxY = 0;
  double MinY = 0;
  bool Failed = false;  // interpreted once and refused; not tried again
};

struct TcdSHXRecord {
  uint16_t Number = 0;
  uint16_t DefLength = 0;
  std::string Name;
  int64_t Offset = 0;        // file position of the definition
  std::vector<uint8_t> Def;  // held only while the shape is interpreted
  ShxShapeCache Horizontal;
  ShxShapeCache Vertical;
  int32_t Start = 0;  // position in Def of the first shape byte
  bool Busy = false;  // being interpreted: a reference back to it is a cycle
};

class TcdSHXFont {
 public:
  enum Kinds : uint8_t { kShapeFile = 0, kBigFont = 1, kUnicodeFont = 2 };

  explicit TcdSHXFont(std::string fileName = {});

  // Reads the file named by FileName. False for a missing file or another
  // signature; a damaged index keeps what could be read.
  bool Load();
  // The same from bytes already in memory (no file is touched afterwards).
  bool LoadFromMemory(std::vector<uint8_t> bytes);

  // Position in Shapes of a shape number, -1 when absent. Shape files look
  // numbers 1 to 255 up in CodeIndex.
  int FindSymbol(uint32_t number, bool useCodeIndex) const;
  bool BigFontInRange(uint8_t byte) const;
  bool BigFontWordInRange(uint16_t code) const;

  // Draws a shape at (x0, y0) with scale 1 and returns whether it exists;
  // endX/endY receive the pen position after it. Underline and overline add
  // one stroke each below or above the character.
  bool GetSymbol(uint32_t number, double x0, double y0, bool vertical, bool mirrored,
                 bool underline, bool overline, ShxPoly& out, double& endX, double& endY);
  // The same, every point scaled by ratio about (x0, y0).
  bool GetScaledSymbol(uint32_t number, double x0, double y0, double ratio, bool vertical,
                       bool mirrored, bool underline, bool overline, ShxPoly& out,
                       double& endX, double& endY);

  // Interprets a shape into its cache when needed and answers the cache for
  // the direction, or nullptr when the shape is missing or refused.
  const ShxShapeCache* ShapeMetrics(uint32_t number, bool vertical);

  // LineFeed when known, else the height of the box of character 10.
  double GetLineFeed();

  const std::string& GetName() const { return FileName; }
  bool GetLoaded() const { return Loaded; }
  int32_t GetAbove() const { return Above; }
  int32_t GetBelow() const { return Below; }
  uint16_t GetNumChars() const { return NumChars; }
  bool IsShapeFile() const { return Kind == kShapeFile; }

  double LineFeed = 0;
  int32_t Above = 0;
  int32_t Below = 0;
  std::string FileName;
  uint16_t NumChars = 0;
  uint8_t Kind = kShapeFile;
  bool Loaded = false;
  uint8_t Modes = 0;
  uint8_t FontType = 0;
  uint8_t Encoding = 0;
  std::vector<TcdSHXRecord> Shapes;
  uint16_t RangeCount = 0;
  bool Extended = false;
  uint8_t ExtHeight = 0;
  uint8_t ExtWidth = 0;
  std::array<std::pair<uint16_t, uint16_t>, 63> Ranges{};
  // Shape files: position in Shapes of shape number i, -1 for none. Kept as
  // int rather than a byte so that a file with more than 255 entries cannot
  // make one number draw another shape.
  std::array<int, 256> CodeIndex{};

 private:
  friend struct ShxInterpreter;
  bool Parse(const std::vector<uint8_t>& file);
  void ParseNormSHX(const std::vector<uint8_t>& file);
  void ParseBigSHX(const std::vector<uint8_t>& file);
  void ParseUnicodeSHX(const std::vector<uint8_t>& file);
  void PrepareShapes(bool withCodeIndex);
  // Reads the definition of Shapes[pos] into its Def, Name and Start.
  bool ReadDefinition(int pos);
  bool ProcessSymb(uint32_t number, double& x, double& y, double& scale, bool vertical,
                   bool mirrored, ShxPoly& out, int depth);
  // Interprets Shapes[pos] from its definition bytes, without the cache.
  bool InterpretDirect(int pos, double& x, double& y, double& scale, bool vertical,
                       bool mirrored, ShxPoly& out, int depth);
  // The interpreted shape at pos for one direction, or nullptr.
  ShxShapeCache* Cached(int pos, bool vertical, int depth);

  std::optional<std::vector<uint8_t>> memory_;  // set by LoadFromMemory
};

}  // namespace jv::dwg
