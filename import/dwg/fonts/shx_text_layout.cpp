/*
 * Turns strings into SHX outlines or boxes and resolves the fonts and styles they need. Split cuts
 * a string into main-font, big-font and control codes, and both LayoutShxText and MeasureShxText
 * walk that same list, so drawing and measuring agree on codes and scale. The font list maps style
 * names to indices into a shared vector of fonts, loading a font when it is registered and
 * retrying a failed load on use. The functions at the end join the two halves: they fetch loaded
 * fonts from the list first and lay out or measure only if that succeeds. Text styles must be
 * added before they are looked up by name.
 */
#include "import/dwg/fonts/shx_text_layout.h"

#include "platform/codepages/drawing_code_pages.h"
#include "platform/lookup/named_files.h"
#include "platform/text/ascii_case.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace jv::dwg {

namespace {

constexpr uint16_t kQuestionMark = 63;
constexpr uint16_t kBlank = 32;

// The control characters inside texts: 1 and 2 switch the underline on and
// off, 3 and 4 the overline.
bool IsControl(uint16_t c) { return c >= 1 && c <= 4; }

// Stroke state carried from character to character; a control code changes it for the characters
// that follow and adds no glyph itself.
struct LineState {
  bool Underline = false;
  bool Overline = false;
  // The lower code of each pair switches on, the higher off: 1 sets Underline and 2 clears it,
  // with Overline untouched, and 3 and 4 do the same for Overline.
  void Apply(uint16_t c) {
    if (c == 1 || c == 2) Underline = c == 1;
    if (c == 3 || c == 4) Overline = c == 3;
  }
};

// One character of a text: a code of the main font, or a code of the big
// font (a lead byte with its trail byte), or a control character.
struct ShxChar {
  // Tells which font Code belongs to. It also keeps a big-font code in the range 1 to 4 from being
  // taken for a control character.
  bool Big = false;
  uint16_t Code = 0;
};

struct SplitText {
  std::vector<ShxChar> Chars;
  // True once the text holds at least one big-font code, even if that shape later turns out to be
  // missing.
  bool UsesBig = false;  // main-font characters are scaled by Ratio
  // Big-font ascent divided by main-font ascent. With ascents 8 and 6 it is 1.333, so a main-font
  // glyph 6 high comes out 8 high, level with its big-font neighbours. It stays 1 without big-font
  // codes or when the main ascent is 0.
  double Ratio = 1;
};

// Big is set on a character only when the big font is usable, so callers may dereference big for
// such characters without testing it.
SplitText Split(const TcdSHXFont& main, const TcdSHXFont* big, ShxTextInput in) {
  SplitText s;
  // An Extended big font is left out here, so its text is read as main-font codes throughout.
  bool usable = big && big->GetLoaded() && !big->Extended;
  if (!in.Text.empty()) {
    const std::string& t = in.Text;
    // Looking at every byte, trail bytes included, gives no false hit: the first byte in range
    // that has a successor is itself a lead byte. The last byte is excluded because it cannot
    // start a pair.
    for (size_t i = 0; usable && i + 1 < t.size(); ++i)
      if (big->BigFontInRange(uint8_t(t[i]))) s.UsesBig = true;
    for (size_t i = 0; i < t.size(); ++i) {
      uint8_t b = uint8_t(t[i]);
      // A lead byte at the very end has no trail byte and falls through to the main font as a
      // single code. Otherwise the pair is joined high byte first, so 0x88 0x9F becomes 0x889F,
      // and the extra increment skips the trail byte.
      if (usable && big->BigFontInRange(b) && i + 1 < t.size()) {
        s.Chars.push_back({true, uint16_t(b << 8 | uint8_t(t[i + 1]))});
        ++i;
      } else {
        s.Chars.push_back({false, b});
      }
    }
  } else {
    const std::u16string& w = in.Wide;
    // A wide code needs no trail byte, so the last character counts too:
    // the same text, 8-bit or wide, is then scaled alike.
    for (size_t i = 0; usable && i < w.size(); ++i)
      if (big->BigFontWordInRange(w[i])) s.UsesBig = true;
    for (char16_t c : w) s.Chars.push_back({usable && big->BigFontWordInRange(c), uint16_t(c)});
  }
  // A main font without an ascent would make every ratio infinite.
  if (s.UsesBig && main.Above != 0) s.Ratio = double(big->Above) / main.Above;
  return s;
}

}  // namespace

// Strokes of all characters go to the same out, which is not cleared here. The pen (x, y) is
// handed in as the start of each shape and receives its end, which is what chains the characters.
void LayoutShxText(TcdSHXFont& main, TcdSHXFont* big, ShxTextInput text, bool vertical,
                   bool mirrored, ShxPoly& out, ShxTextExtent& extent) {
  SplitText s = Split(main, big, text);
  LineState line;
  double x = 0, y = 0;
  // Set only when a big-font shape was really drawn; if all of them were replaced by "?", the
  // extent reports the main font's ascent and descent.
  bool bigDrawn = false;
  for (const ShxChar& c : s.Chars) {
    if (!c.Big && IsControl(c.Code)) {
      line.Apply(c.Code);
      continue;
    }
    bool u = line.Underline, o = line.Overline;
    if (c.Big) {
      // A missing big-font shape becomes the main font's "?", scaled by Ratio like the other
      // main-font glyphs in a mixed text.
      if (big->GetSymbol(c.Code, x, y, vertical, mirrored, u, o, out, x, y)) bigDrawn = true;
      else main.GetScaledSymbol(kQuestionMark, x, y, s.Ratio, vertical, mirrored, u, o, out, x, y);
    } else if (s.UsesBig) {
      if (!main.GetScaledSymbol(c.Code, x, y, s.Ratio, vertical, mirrored, u, o, out, x, y))
        main.GetScaledSymbol(kQuestionMark, x, y, s.Ratio, vertical, mirrored, u, o, out, x, y);
    } else if (!main.GetSymbol(c.Code, x, y, vertical, mirrored, u, o, out, x, y)) {
      main.GetSymbol(kQuestionMark, x, y, vertical, mirrored, u, o, out, x, y);
    }
  }
  const TcdSHXFont& metrics = bigDrawn ? *big : main;
  extent.Above = metrics.Above;
  extent.Below = metrics.Below;
  extent.Left = 0;
  extent.Bottom = -extent.Below;
  // The final pen position, not the rightmost ink: overhang or a trailing gap of the last glyph is
  // not corrected for. MeasureShxText looks at the ink instead.
  extent.Right = x;
  extent.Top = extent.Above;
}

// Works in two passes: the first resolves each code to a cached shape and its scale, the second
// combines them. The second needs the total count, because the first and last glyphs are treated
// differently.
ShxTextBox MeasureShxText(TcdSHXFont& main, TcdSHXFont* big, ShxTextInput text, bool vertical) {
  struct Glyph {
    // Points into a cache owned by the font, so the fonts must not be reloaded while the glyph
    // list is in use.
    const ShxShapeCache* Shape;
    double F;
    double Above;  // of the font the glyph comes from
    bool Underline, Overline, Blank;
  };
  SplitText s = Split(main, big, text);
  LineState line;
  std::vector<Glyph> glyphs;
  bool bigSeen = false;
  for (const ShxChar& c : s.Chars) {
    if (!c.Big && IsControl(c.Code)) {
      line.Apply(c.Code);
      continue;
    }
    TcdSHXFont* font = c.Big ? big : &main;
    const ShxShapeCache* shape = font->ShapeMetrics(c.Code, vertical);
    if (!shape) {
      font = &main;
      shape = main.ShapeMetrics(kQuestionMark, vertical);
    }
    bigSeen |= c.Big;
    // Neither the shape nor "?" exists, so the character takes no room and does not count as first
    // or last glyph below.
    if (!shape) continue;
    // Main-font glyphs (the "?" stand-in too) are drawn scaled by the ratio.
    double f = font == &main && s.UsesBig ? s.Ratio : 1;
    glyphs.push_back({shape, f, double(font->Above), line.Underline, line.Overline,
                      !c.Big && c.Code == kBlank});
  }

  ShxTextBox box;
  const TcdSHXFont& metrics = bigSeen && big ? *big : main;
  box.Above = metrics.Above;
  box.Below = metrics.Below;
  // Without this return the starting values of the minimum and maximum searches below would end up
  // in the box.
  if (glyphs.empty()) return box;

  if (vertical) {
    // Characters are stacked from 0, so the width is the widest spread of ink while the height is
    // the sum of advances. Three glyphs with AdvanceY -8 and scale 1 give Bottom -24 and Height
    // 24. Underline and overline do not widen this box.
    double left = 100000, right = -100000, bottom = 0;
    for (const Glyph& g : glyphs) {
      left = std::min(left, g.Shape->MinX * g.F);
      right = std::max(right, g.Shape->MaxX * g.F);
      // Scaled like the pen run of the drawn text, so that box and outline agree.
      bottom += g.Shape->AdvanceY * g.F;
    }
    box.Left = left;
    box.Right = right;
    box.Bottom = bottom;
    box.Top = 0;
    box.Width = right - left;
  } else {
    double bottom = 100000, top = -100000, width = 0;
    size_t n = glyphs.size();
    for (size_t k = 0; k < n; ++k) {
      const Glyph& g = glyphs[k];
      double advance = g.Shape->AdvanceX * g.F;
      // A blank at either end has no ink to measure, so its box is taken to run from 0 to its
      // advance; otherwise a trailing blank would add nothing to the width.
      bool noInk = g.Blank && (k == 0 || k + 1 == n);
      double minX = noInk ? 0 : g.Shape->MinX * g.F;
      double maxX = noInk ? advance : g.Shape->MaxX * g.F;
      if (k == 0) box.Left = minX;
      // A lone glyph counts with its full advance. In a longer text all but the last add their
      // advance and the last adds its right ink edge: advances 6 and 6 with a last MaxX of 5 give
      // 6 + 5 = 11, not 12.
      if (n == 1) width = advance;
      else width += k + 1 < n ? advance : maxX;
      bottom = std::min(bottom, g.Shape->MinY * g.F);
      top = std::max(top, g.Shape->MaxY * g.F);
      // The strokes may lie outside the glyph's ink, so they extend the box. With an ascent of 10
      // and scale 1, the underline reaches down to -2 and the overline up to 12.
      if (g.Underline) bottom = std::min(bottom, -0.2 * g.Above * g.F);
      if (g.Overline) top = std::max(top, 1.2 * g.Above * g.F);
    }
    box.Bottom = bottom;
    box.Top = top;
    box.Right = width;
    box.Width = width;
  }
  box.Height = box.Top - box.Bottom;
  return box;
}

// The measured value is not stored in LineFeed, so it is worked out again on each call. If the
// font lacks character 10, "?" is measured instead, and with neither the result is 0.
double TcdSHXFont::GetLineFeed() {
  if (LineFeed != 0) return LineFeed;
  static const std::u16string kNoWide;
  const std::string lf(1, '\n');
  return MeasureShxText(*this, nullptr, {lf, kNoWide}, false).Height;
}

// ---- font list ----

namespace {

// Bytes 0xA0 to 0xDF between the two ranges are not lead bytes; CP932 uses A1 to DF for
// single-byte katakana.
bool IsShiftJisLead(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Upper-cases the single-byte letters of a CP932 text; trail bytes of
// double-byte characters are left as they are.
std::string UpperAnsi(const std::string& s) {
  std::string r = s;
  for (size_t i = 0; i < r.size(); ++i) {
    uint8_t b = uint8_t(r[i]);
    // Many trail bytes have the value of a small letter: raising 83 62 to 83 42 would make it a
    // different katakana. A lead byte at the end simply ends the loop.
    if (IsShiftJisLead(b)) ++i;
    else r[i] = jv::AsciiUpper(r[i]);
  }
  return r;
}

// Folds both sides as CP932, whatever code page the drawing's names use.
bool EqualNoCase(const std::string& a, const std::string& b) { return UpperAnsi(a) == UpperAnsi(b); }

std::string TrimBlanks(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

// A font named by a drawing is looked for by its bare file name inside the
// search folders only: folders written into the drawing are not followed.
// No second byte of a two-byte character parts folders ("表" is 95 5C).
std::string BareFileName(const std::string& file, int codePage) {
  // Start of the part after the last separator seen: "C:\fonts\txt.shx" leaves "txt.shx", and a
  // name ending in a separator leaves an empty string.
  size_t from = 0;
  for (size_t i = 0; i < file.size(); ++i) {
    if (IsCodePageLeadByte(codePage, uint8_t(file[i])))
      ++i;
    else if (file[i] == '/' || file[i] == '\\')
      from = i + 1;
  }
  std::string name = TrimBlanks(file.substr(std::min(from, file.size())));
  // These two name folders, not files; an empty result makes Resolve report the font as not found.
  if (name == "." || name == "..") name.clear();
  return name;
}

// A name of an SHX file: its extension, or none (".SHX" is then added).
bool NamesShx(const std::string& bare) {
  // "txt" and "txt.shx" pass, "arial.ttf" does not. AddStyle uses this to keep other kinds of font
  // out of the missing list.
  const size_t dot = bare.rfind('.');
  return dot == std::string::npos || UpperAnsi(bare.substr(dot)) == ".SHX";
}

}  // namespace

// Returned by reference so that a host can assign its function. Until then it is empty, and
// calling an empty std::function throws, so test it first.
TcdMissingFontNote& MissingFontNote() {
  static TcdMissingFontNote note;
  return note;
}

// The default font is resolved here, after the search path is filled and while NameCodePage is
// still 0; a later SetNameCodePage does not change its path.
TcdSHXFontList::TcdSHXFontList(const std::string& paths, const std::string& defaultFont) {
  size_t from = 0;
  while (from <= paths.size()) {
    size_t cut = paths.find(';', from);
    if (cut == std::string::npos) cut = paths.size();
    std::string piece = TrimBlanks(paths.substr(from, cut - from));
    std::error_code ec;
    // The error_code form keeps an unreadable or malformed folder from throwing; such a piece is
    // skipped.
    if (!piece.empty() && std::filesystem::is_directory(piece, ec)) {
      if (piece.back() != '/') piece += '/';
      SearchPath.push_back(piece);
    }
    from = cut + 1;
  }
  DefaultFont = UpperAnsi(defaultFont);
  bool found = false;
  std::string path = Resolve(DefaultFont, found);
  if (found) DefaultFontPath = path;
}

// Folders are tried in the order of the search path and the first hit wins. Any dot in the name
// counts as an extension, so "txt" becomes "txt.SHX" but "a.b" is looked up unchanged.
std::string TcdSHXFontList::Resolve(const std::string& file, bool& found) const {
  found = false;
  std::string name = BareFileName(file, NameCodePage);
  if (name.empty()) return {};
  if (name.find('.') == std::string::npos) name += ".SHX";
  // Looked up as drawings' other files are: the file system's spelling of
  // the name, then its own bytes; without regard to letter case.
  for (const std::string& folder : SearchPath) {
    if (const auto path = FindNamedFile(folder, name, NameCodePage)) {
      found = true;
      return path->string();
    }
  }
  return {};
}

// Path and found are filled in before the search for an existing entry, so a style that shares a
// font still gets both. A missing font is entered under its own name with the default font's path,
// which gives the style a valid index either way.
int TcdSHXFontList::RegisterFont(const std::string& file, std::string& path, bool& found) {
  path = Resolve(file, found);
  if (!found) path = DefaultFontPath;
  for (size_t i = 0; i < Fonts.size(); ++i)
    if (EqualNoCase(Fonts[i].Name, file)) return int(i);
  auto font = std::make_unique<TcdSHXFont>(path);
  font->Load();  // a failed load is kept and tried again when the style is used
  Fonts.push_back({file, std::move(font)});
  return int(Fonts.size() - 1);
}

// A second style of the same name is stored but not found, since FindStyle returns the first
// match.
void TcdSHXFontList::AddStyle(const std::string& name, const std::string& fontFile,
                              const std::string& bigFontFile, bool vertical, bool upsideDown,
                              bool backward, double oblique, double widthFactor) {
  TcdTextStyle st;
  st.Name = UpperAnsi(name);
  st.Vertical = vertical;
  st.UpsideDown = upsideDown;
  st.Backward = backward;
  st.Oblique = oblique;
  st.WidthFactor = widthFactor;
  const auto noteMissing = [this](const std::string& file, bool found) {
    const std::string bare = BareFileName(file, NameCodePage);
    if (found || bare.empty() || SearchPath.empty() || !NamesShx(bare)) return;
    // SaidMissing is separate from MissingFonts and is not emptied by TakeMissingFonts, so a given
    // spelling is listed only once in the life of this list.
    if (std::find(SaidMissing.begin(), SaidMissing.end(), file) != SaidMissing.end()) return;
    SaidMissing.push_back(file);
    MissingFonts.push_back(file);
  };
  st.FontIndex = RegisterFont(fontFile, st.FontPath, st.Found);
  noteMissing(fontFile, st.Found);
  if (!bigFontFile.empty()) {
    // Found tells the outcome of the last search, here the big font's.
    st.BigFontIndex = RegisterFont(bigFontFile, st.BigFontPath, st.Found);
    noteMissing(bigFontFile, st.Found);
  }
  Styles.push_back({name, std::move(st)});
}

const TcdTextStyle* TcdSHXFontList::FindStyle(const std::string& name) const {
  for (const StyleEntry& s : Styles)
    if (EqualNoCase(s.Name, name)) return &s.Style;
  return nullptr;
}

// A font whose earlier load failed gets the style's path and another try here, so a file that has
// appeared since can still be picked up.
TcdSHXFont* TcdSHXFontList::FontAt(int index, const std::string& path) {
  if (index < 0 || size_t(index) >= Fonts.size()) return nullptr;
  std::unique_ptr<TcdSHXFont>& font = Fonts[size_t(index)].Font;
  if (!font) {
    font = std::make_unique<TcdSHXFont>(path);
    font->Load();
  } else if (!font->GetLoaded()) {
    font->FileName = path;
    font->Load();
  }
  return font->GetLoaded() ? font.get() : nullptr;
}

// A style that names a big font fails as a whole if that font does not load. Both outputs are
// written only at the end, so a false answer leaves them as they were. The fonts sit behind
// unique_ptr, so the pointers stay valid when Fonts grows.
bool TcdSHXFontList::StyleFonts(const std::string& style, TcdSHXFont*& main, TcdSHXFont*& big) {
  const TcdTextStyle* st = FindStyle(style);
  if (!st) return false;
  TcdSHXFont* m = FontAt(st->FontIndex, st->FontPath);
  if (!m) return false;
  TcdSHXFont* b = nullptr;
  if (st->BigFontIndex >= 0) {
    b = FontAt(st->BigFontIndex, st->BigFontPath);
    if (!b) return false;
  }
  main = m;
  big = b;
  return true;
}

TcdSHXFont* TcdSHXFontList::FontByFile(const std::string& file) {
  for (FontEntry& e : Fonts) {
    // The first entry with this name decides: if its font will not load, the answer is nullptr
    // without a new search of the folders.
    if (!EqualNoCase(e.Name, file)) continue;
    if (e.Font && !e.Font->GetLoaded()) e.Font->Load();
    return e.Font && e.Font->GetLoaded() ? e.Font.get() : nullptr;
  }
  bool found = false;
  std::string path = Resolve(file, found);
  if (!found) path = DefaultFontPath;
  auto font = std::make_unique<TcdSHXFont>(path);
  // A font that fails to load is not entered, so the next call searches the folders again.
  if (!font->Load()) return nullptr;
  Fonts.push_back({UpperAnsi(file), std::move(font)});
  return Fonts.back().Font.get();
}

TcdSHXFont* TcdSHXFontList::ShapeFileByName(const std::string& file) {
  bool found = false;
  const std::string path = Resolve(file, found);
  if (!found) return nullptr;
  // Compared by full path, not by entry name: an entry can carry the wanted name yet hold the
  // default font, whose shapes would be the wrong ones.
  for (FontEntry& e : Fonts)
    if (e.Font && e.Font->GetName() == path) return e.Font->GetLoaded() || e.Font->Load() ? e.Font.get() : nullptr;
  auto font = std::make_unique<TcdSHXFont>(path);
  if (!font->Load()) return nullptr;
  Fonts.push_back({UpperAnsi(file), std::move(font)});
  return Fonts.back().Font.get();
}

bool GetSHXText(TcdSHXFontList& list, const std::string& style, const std::string& text,
                const std::u16string& wide, ShxPoly& out, ShxTextExtent& extent) {
  TcdSHXFont *main = nullptr, *big = nullptr;
  if (!list.StyleFonts(style, main, big)) return false;
  // Cannot be null here, because StyleFonts has just found the same style.
  const TcdTextStyle* st = list.FindStyle(style);
  LayoutShxText(*main, big, {text, wide}, st->Vertical, st->Backward || st->UpsideDown, out,
                extent);
  return true;
}

bool DrawSHXText(TcdSHXFontList& list, const std::string& fontFile, const std::string& text,
                 const std::u16string& wide, bool vertical, bool mirrored, ShxPoly& out,
                 ShxTextExtent& extent) {
  TcdSHXFont* font = list.FontByFile(fontFile);
  if (!font) return false;
  LayoutShxText(*font, nullptr, {text, wide}, vertical, mirrored, out, extent);
  return true;
}

bool GetSHXTextBox(TcdSHXFontList& list, const std::string& style, const std::string& text,
                   const std::u16string& wide, ShxTextBox& box) {
  TcdSHXFont *main = nullptr, *big = nullptr;
  if (!list.StyleFonts(style, main, big)) return false;
  box = MeasureShxText(*main, big, {text, wide}, list.FindStyle(style)->Vertical);
  return true;
}

bool DrawSHXTextBox(TcdSHXFontList& list, const std::string& fontFile, const std::string& text,
                    const std::u16string& wide, bool vertical, ShxTextBox& box) {
  TcdSHXFont* font = list.FontByFile(fontFile);
  if (!font) return false;
  box = MeasureShxText(*font, nullptr, {text, wide}, vertical);
  return true;
}

// Finding out may load the font and add it to the list. For a name the folders lack, the answer
// describes the default font; it is false when nothing loads.
bool IsUnicodeSHX(TcdSHXFontList& list, const std::string& fontFile) {
  TcdSHXFont* font = list.FontByFile(fontFile);
  return font && font->Kind == TcdSHXFont::kUnicodeFont;
}

}  // namespace jv::dwg
