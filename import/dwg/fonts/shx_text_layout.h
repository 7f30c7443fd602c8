// Laying out whole strings in SHX fonts, and the list of fonts and text
// styles that the text entities draw with. All results are in font units.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "import/dwg/fonts/shx_font.h"

namespace jv::dwg {

// What an outline reports beside its points: the font's ascent and descent
// and the extent of the pen run.
struct ShxTextExtent {
  double Above = 0;
  double Below = 0;
  double Left = 0;
  double Bottom = 0;
  double Right = 0;
  double Top = 0;
};

// The measured box of a text: the extent and its size.
struct ShxTextBox : ShxTextExtent {
  double Width = 0;
  double Height = 0;
};

// The text of one call: 8-bit bytes, or the wide text when those are empty.
struct ShxTextInput {
  const std::string& Text;
  const std::u16string& Wide;
};

// Outline of a text with a main font and an optional big font, the pen
// starting at (0, 0). The mirrored flag changes no point: the caller's matrix
// mirrors the text.
void LayoutShxText(TcdSHXFont& main, TcdSHXFont* big, ShxTextInput text, bool vertical,
                   bool mirrored, ShxPoly& out, ShxTextExtent& extent);
// Box of a text with the same fonts.
ShxTextBox MeasureShxText(TcdSHXFont& main, TcdSHXFont* big, ShxTextInput text, bool vertical);

struct TcdTextStyle {
  std::string FontPath;
  std::string BigFontPath;
  std::string Name;
  double Oblique = 0;
  double WidthFactor = 1;
  bool Vertical = false;
  bool UpsideDown = false;
  bool Backward = false;
  int FontIndex = -1;
  int BigFontIndex = -1;
  bool Found = false;
};

// Told of an SHX font a text style names that the font folders lack (its
// texts take the default font), as the drawing spells it, read as text.
// Set by the picture host.
using TcdMissingFontNote = std::function<void(const std::string& Name)>;
TcdMissingFontNote& MissingFontNote();

class TcdSHXFontList {
 public:
  // paths: folders separated by ";"; only existing folders are kept.
  TcdSHXFontList(const std::string& paths, const std::string& defaultFont);

  void AddStyle(const std::string& name, const std::string& fontFile,
                const std::string& bigFontFile, bool vertical, bool upsideDown, bool backward,
                double oblique, double widthFactor);

  // The code page the drawing spells font file names in (0 the system's,
  // 65001 UTF-8): set before styles are added.
  void SetNameCodePage(int codePage) { NameCodePage = codePage; }
  // The SHX fonts that added styles name and the search folders lack (the
  // default font takes their place), each once since the last call; none
  // when there are no search folders.
  std::vector<std::string> TakeMissingFonts() { return std::exchange(MissingFonts, {}); }

  const std::string& GetDefaultFont() const { return DefaultFont; }
  const std::string& GetDefaultFontPath() const { return DefaultFontPath; }
  void SetDefaultFontPath(std::string path) { DefaultFontPath = std::move(path); }
  const std::vector<std::string>& GetSearchPath() const { return SearchPath; }
  const TcdTextStyle* FindStyle(const std::string& name) const;
  size_t FontCount() const { return Fonts.size(); }

  // The fonts of a registered style, loaded on demand; false when the style
  // is unknown or its main font cannot be loaded. big is nullptr without a
  // big font or when it cannot be loaded.
  bool StyleFonts(const std::string& style, TcdSHXFont*& main, TcdSHXFont*& big);
  // A font by file name, searched in the list, then in the search folders,
  // then the default font; nullptr when none loads.
  TcdSHXFont* FontByFile(const std::string& file);
  // A shape file by file name, from the search folders only: a shape
  // number means nothing in the default font. nullptr when none loads.
  TcdSHXFont* ShapeFileByName(const std::string& file);

 private:
  struct FontEntry {
    std::string Name;
    std::unique_ptr<TcdSHXFont> Font;
  };
  struct StyleEntry {
    std::string Name;
    TcdTextStyle Style;
  };
  // Full path of a font file in the search folders, "" when absent.
  std::string Resolve(const std::string& file, bool& found) const;
  int RegisterFont(const std::string& file, std::string& path, bool& found);
  TcdSHXFont* FontAt(int index, const std::string& path);

  std::string DefaultFont;
  std::string DefaultFontPath;
  std::vector<FontEntry> Fonts;
  std::vector<StyleEntry> Styles;
  std::vector<std::string> SearchPath;
  int NameCodePage = 0;
  std::vector<std::string> MissingFonts;
  std::vector<std::string> SaidMissing;
};

// The routines the text entities call. Each answers false, leaving its
// outputs untouched, when the style is not registered or the font does not
// load; the caller then draws the text its own way.
bool GetSHXText(TcdSHXFontList& list, const std::string& style, const std::string& text,
                const std::u16string& wide, ShxPoly& out, ShxTextExtent& extent);
bool DrawSHXText(TcdSHXFontList& list, const std::string& fontFile, const std::string& text,
                 const std::u16string& wide, bool vertical, bool mirrored, ShxPoly& out,
                 ShxTextExtent& extent);
bool GetSHXTextBox(TcdSHXFontList& list, const std::string& style, const std::string& text,
                   const std::u16string& wide, ShxTextBox& box);
bool DrawSHXTextBox(TcdSHXFontList& list, const std::string& fontFile, const std::string& text,
                    const std::u16string& wide, bool vertical, ShxTextBox& box);
bool IsUnicodeSHX(TcdSHXFontList& list, const std::string& fontFile);

}  // namespace jv::dwg
