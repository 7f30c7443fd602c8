/*
 * Reads full font names out of the TrueType "name" table, lists installed fonts through
 * fontconfig, and opens single faces with FreeType to give glyph outlines as byte buffers at one
 * common cell height. Both name readers pass a bounds-checked read function to the same table
 * parser, and the font list uses the file variant. Open settles a face's cmaps and scale once;
 * GetOutline then turns a code into a glyph index, loads that glyph unscaled and converts its
 * contours. Look-ups switch the active charmap and loads replace the face's glyph slot, so even
 * const calls on one face share mutable state and must not overlap.
 */
#include "import/dwg/fonts/truetype_fonts.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>

#include "import/dwg/fonts/font_name_codec.h"
#include "import/dwg/fonts/symbol_encoding.h"
#include "platform/fonts/font_files.h"
#include "platform/text/ascii_case.h"

namespace jv::dwg {

namespace {

// --- the "name" table ---

// Reads big-endian numbers through a bounded source; any short read makes
// the whole look-up fail.
template <class Source> struct BigEndian {
  Source& src;
  // Stays false once a read has failed, so several reads can be made in a row and tested once. The
  // failed read returns 0, which by itself looks like a stored zero.
  bool ok = true;
  uint32_t U16(uint64_t at) {
    uint8_t b[2];
    if (!src(at, b, 2)) return ok = false, 0;
    return (b[0] << 8) | b[1];
  }
  uint32_t U32(uint64_t at) {
    uint8_t b[4];
    if (!src(at, b, 4)) return ok = false, 0;
    // The top byte is widened first, because shifting a promoted int left by 24 would overflow for
    // bytes from 0x80 up.
    return (uint32_t(b[0]) << 24) | (b[1] << 16) | (b[2] << 8) | b[3];
  }
};

// An empty result stands for each kind of failure: another file version, no such table, a short
// read, or a string in an encoding that is not converted here.
template <class Source> std::string FullName(Source& src) {
  BigEndian<Source> be{src};
  // The file must begin with the bytes 00 01 00 00, so collections ("ttcf") and CFF fonts ("OTTO")
  // end here without a name.
  if (be.U16(0) != 1 || be.U16(2) != 0 || !be.ok) return {};
  const uint32_t tables = be.U16(4);
  uint64_t name_at = 0;
  bool found = false;
  for (uint32_t i = 0; i < tables && be.ok; ++i) {
    // The directory starts after a 12-byte header and has 16 bytes per table, with the table's
    // offset at byte 8. The record for i = 2 is at 44 and its offset field at 52.
    const uint64_t rec = 12 + 16ull * i;
    char tag[4];
    if (!src(rec, reinterpret_cast<uint8_t*>(tag), 4)) return {};
    bool match = true;
    for (int k = 0; k < 4; ++k)
      if (jv::AsciiLower(tag[k]) != "name"[k]) match = false;
    if (match) {
      name_at = be.U32(rec + 8);
      found = true;
      break;
    }
  }
  if (!found || !be.ok) return {};
  if (be.U16(name_at) != 0) return {};
  const uint32_t count = be.U16(name_at + 2);
  const uint32_t storage = be.U16(name_at + 4);
  if (!be.ok) return {};
  struct Record {
    uint32_t platform, encoding, language, length, offset;
  };
  // The choice can change more than once: of records in the languages 1041, 1033 and 0, in that
  // order, the last is kept, and another 1033 after them would replace it again.
  std::optional<Record> kept;
  for (uint32_t i = 0; i < count; ++i) {
    const uint64_t at = name_at + 6 + 12ull * i;
    Record r{be.U16(at), be.U16(at + 2), be.U16(at + 4), be.U16(at + 8), be.U16(at + 10)};
    const uint32_t id = be.U16(at + 6);
    if (!be.ok) return {};
    // Empty strings are passed over here, so that they cannot displace a record with text.
    if (id != 4 || r.length == 0) continue;
    // The first full name, unless a US English or a language-neutral one
    // comes later.
    if (!kept || (r.language == 1033 && kept->language != 1033) ||
        (r.language == 0 && kept->language != 0))
      kept = r;
  }
  if (!kept) return {};
  std::string bytes(kept->length, '\0');
  // The string's offset counts from the storage area, which itself counts from the start of the
  // table, so all three are added.
  if (!src(name_at + storage + kept->offset, reinterpret_cast<uint8_t*>(bytes.data()), kept->length))
    return {};
  // Platforms 0 and 3 store UTF-16 with the high byte first; the strings accepted below hold
  // single bytes and go out unconverted.
  if ((kept->platform == 0 || kept->platform == 3) && (kept->encoding == 0 || kept->encoding == 1))
    return Utf16BeToCp932(bytes);
  if ((kept->platform == 1 || kept->platform == 2) && kept->encoding == 0) return bytes;
  return {};
}

// --- code conversion for the 8-bit glyph call ---

uint32_t DecodeUtf8(const std::string& s) {
  // Only the first character is decoded. An empty string gives 0, which GlyphIndex takes as no
  // glyph.
  if (s.empty()) return 0;
  const unsigned char c = static_cast<unsigned char>(s[0]);
  if (c < 0x80) return c;
  int n = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
  // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or three
  // following bytes. E3 81 82 gives 3, then 0xC1, then 0x3042.
  uint32_t cp = c & (0x3F >> n);
  for (int i = 1; i <= n && i < static_cast<int>(s.size()); ++i) cp = (cp << 6) | (s[i] & 0x3F);
  return cp;
}

// Rebuilds the byte string, lead byte first, and takes it through UTF-8: 0x82A0 becomes the bytes
// 82 A0 and then U+3042.
uint32_t Cp932CodeToUnicode(uint32_t code) {
  std::string bytes;
  if (code > 0xFF) bytes.push_back(static_cast<char>((code >> 8) & 0xFF));
  bytes.push_back(static_cast<char>(code & 0xFF));
  if (code == 0) return 0;
  return DecodeUtf8(Cp932ToUtf8(bytes));
}

// --- the native outline buffer ---

class OutlineWriter {
 public:
  // The size is written as 0 and filled in by EndPolygon, so each StartPolygon needs its
  // EndPolygon before the next one. Size, type and start point make a header of 16 bytes.
  void StartPolygon(double x, double y) {
    polygon_ = buf_.size();
    Put32(0);
    Put32(24);  // the polygon type the engine always gives
    PutPoint(x, y);
    record_ = std::string::npos;
  }
  void Point(int type, double x, double y) {
    if (record_ == std::string::npos || record_type_ != type) {
      record_ = buf_.size();
      record_type_ = type;
      Put16(type);
      Put16(0);
    }
    // The count is kept only in the buffer, low byte first, so it is read back, raised and stored
    // again for each point.
    const uint16_t n = static_cast<uint16_t>(buf_[record_ + 2] | (buf_[record_ + 3] << 8)) + 1;
    buf_[record_ + 2] = n & 0xFF;
    buf_[record_ + 3] = n >> 8;
    PutPoint(x, y);
  }
  // Makes the next point open a new record even if its type is the same. Without it two
  // neighbouring curves would run together, and the on-curve point between them would be read as a
  // control point.
  void EndRecord() { record_ = std::string::npos; }
  void EndPolygon() {
    // The size includes the header, so a reader steps from one polygon to the next by adding it.
    const uint32_t size = static_cast<uint32_t>(buf_.size() - polygon_);
    for (int i = 0; i < 4; ++i) buf_[polygon_ + i] = (size >> (8 * i)) & 0xFF;
  }
  std::vector<uint8_t> Take() { return std::move(buf_); }

 private:
  void Put16(uint32_t v) {
    buf_.push_back(v & 0xFF);
    buf_.push_back((v >> 8) & 0xFF);
  }
  void Put32(uint32_t v) {
    Put16(v & 0xFFFF);
    Put16(v >> 16);
  }
  void PutPoint(double x, double y) {
    // Going through a signed integer keeps negative values in two's complement. 1.5 becomes 98304
    // and is stored as 00 80 01 00, the fraction before the integer part.
    for (double v : {x, y}) Put32(static_cast<uint32_t>(static_cast<int32_t>(std::lround(v * 65536.0))));
  }
  std::vector<uint8_t> buf_;
  size_t polygon_ = 0, record_ = std::string::npos;
  int record_type_ = 0;
};

// FreeType's contours become polygons that start at an on-curve point,
// with runs of straight points as line records and runs of off-curve points
// with their end point as quadratic-spline records. The closing line back to
// the start stays implied, as the engine's own outlines leave it.
std::vector<uint8_t> NativeOutline(const FT_Outline& o, double scale) {
  OutlineWriter w;
  int first = 0;
  for (int c = 0; c < o.n_contours; ++c) {
    const int last = o.contours[c];
    const int n = last - first + 1;
    // A single point encloses nothing and is left out, but first must still move on, or the next
    // contour would begin at the wrong point.
    if (n < 2) {
      first = last + 1;
      continue;
    }
    // Indices wrap round the contour, so start + k may run past its last point.
    auto pt = [&](int i) { return o.points[first + (i % n)]; };
    auto on = [&](int i) { return FT_CURVE_TAG(o.tags[first + (i % n)]) == FT_CURVE_TAG_ON; };
    int start = -1;
    for (int i = 0; i < n; ++i)
      if (on(i)) {
        start = i;
        break;
      }
    double sx, sy;
    if (start >= 0) {
      sx = pt(start).x;
      sy = pt(start).y;
    } else {  // all off-curve: start between the first two
      sx = (pt(0).x + pt(1).x) / 2.0;
      sy = (pt(0).y + pt(1).y) / 2.0;
      start = 0;
    }
    // An off-curve point at start can only mean that the search found no on-curve point and the
    // start is the midpoint made above.
    const bool synthetic = !on(start);
    w.StartPolygon(sx * scale, sy * scale);
    std::vector<std::pair<double, double>> offs;
    // A made-up start is not one of the points, so all n are visited: for n = 4 these are 1, 2, 3
    // and 0. A real start is already in the header and is left out.
    const int steps = synthetic ? n : n - 1;
    for (int k = 1; k <= steps; ++k) {
      const int i = start + k;
      const FT_Vector p = pt(i);
      if (on(i)) {
        if (!offs.empty()) {
          // Each curve gets a record of its own, so two off-curve points and their end make one
          // record of three points. The on-curve points implied between off-curve ones are left to
          // the reader.
          w.EndRecord();
          for (auto& [x, y] : offs) w.Point(2, x * scale, y * scale);
          w.Point(2, p.x * scale, p.y * scale);
          w.EndRecord();
          offs.clear();
        } else {
          w.Point(1, p.x * scale, p.y * scale);
        }
      } else {
        offs.emplace_back(p.x, p.y);
      }
    }
    if (synthetic || !offs.empty()) {  // the last curve ends at the start
      if (synthetic && offs.empty()) offs.emplace_back(pt(start).x, pt(start).y);
      // Off-curve points left at the end bend back to the start. Unlike a straight closing line
      // this cannot stay implied, so the start is written out as the end point.
      w.EndRecord();
      for (auto& [x, y] : offs) w.Point(2, x * scale, y * scale);
      w.Point(2, sx * scale, sy * scale);
    }
    w.EndPolygon();
    first = last + 1;
  }
  return w.Take();
}

}  // namespace

std::string ReadTrueTypeFullName(std::span<const uint8_t> Data) {
  auto src = [&](uint64_t at, uint8_t* out, size_t n) {
    // Subtracting rather than adding keeps a huge offset from overflowing the sum and passing the
    // test.
    if (at > Data.size() || n > Data.size() - at) return false;
    std::memcpy(out, Data.data() + at, n);
    return true;
  };
  return FullName(src);
}

std::string ReadTrueTypeFullNameFromFile(const std::string& Path) {
  std::ifstream in(Path, std::ios::binary);
  if (!in) return {};
  in.seekg(0, std::ios::end);
  // A failed tellg gives -1, which becomes a size of 0, so that reads are refused.
  const uint64_t size = static_cast<uint64_t>(std::max<std::streamoff>(0, in.tellg()));
  auto src = [&](uint64_t at, uint8_t* out, size_t n) {
    if (at > size || n > size - at) return false;
    // A short read leaves the stream's error flags set, and seekg would then fail; they are
    // cleared before each read.
    in.clear();
    in.seekg(static_cast<std::streamoff>(at));
    in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(n));
    return static_cast<size_t>(in.gcount()) == n;
  };
  return FullName(src);
}

// --- font table ---

TcdTableFonts::TcdTableFonts() {
  FcPattern* pattern = FcPatternCreate();
  FcObjectSet* os = FcObjectSetBuild(FC_FILE, FC_FULLNAME, FC_FAMILY, nullptr);
  FcFontSet* set = FcFontList(nullptr, pattern, os);
  struct Entry {
    std::string path, fc_name;
  };
  std::vector<Entry> entries;
  std::set<std::string> seen;
  for (int i = 0; set && i < set->nfont; ++i) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch || !file) continue;
    // The strings belong to the font set, so they are copied before the set is destroyed.
    const std::string path = reinterpret_cast<const char*>(file);
    if (!seen.insert(path).second) continue;  // one entry per file, as a font list has
    FcChar8* name = nullptr;
    if (FcPatternGetString(set->fonts[i], FC_FULLNAME, 0, &name) != FcResultMatch || !name)
      FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &name);
    entries.push_back({path, name ? reinterpret_cast<const char*>(name) : ""});
  }
  if (set) FcFontSetDestroy(set);
  FcObjectSetDestroy(os);
  FcPatternDestroy(pattern);
  // The look-ups return the first match, so this order decides which file wins when two share a
  // display name.
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.path < b.path; });
  for (const Entry& e : entries) {
    const std::filesystem::path p(e.path);
    const std::string ext = jv::ToAsciiLower(p.extension().string());
    std::string display = Utf8ToCp932(e.fc_name);
    // The name in the file takes precedence over fontconfig's, which stays when the file yields
    // none.
    if (ext == ".ttf") {
      const std::string full = ReadTrueTypeFullNameFromFile(e.path);
      if (!full.empty()) display = full;
    }
    if (ext == ".ttf" || ext == ".ttc") display += " (TrueType)";
    else if (ext == ".otf") display += " (OpenType)";
    Names.push_back(display);
    FileNames.push_back(Utf8ToCp932(p.filename().string()));
  }
}

TcdTableFonts::TcdTableFonts(std::vector<std::string> NamesList, std::vector<std::string> Files)
    : Names(std::move(NamesList)), FileNames(std::move(Files)) {
  // The look-ups pair the two lists by index; missing file names become empty and surplus ones are
  // dropped.
  FileNames.resize(Names.size());
}

std::string TcdTableFonts::GetFontFileName(std::string_view DisplayName) const {
  for (size_t i = 0; i < Names.size() && i < FileNames.size(); ++i)
    if (jv::AsciiEqualNoCase(Names[i], DisplayName)) return FileNames[i];
  return {};
}

std::string TcdTableFonts::GetFontName(std::string_view FileName) const {
  for (size_t i = 0; i < Names.size() && i < FileNames.size(); ++i)
    if (jv::AsciiEqualNoCase(FileNames[i], FileName)) return Names[i];
  return {};
}

std::string TcdTableFonts::ClearStyleInFontName(std::string_view Name) {
  size_t cut = Name.size();
  // A marker that is not found gives npos, the largest value, and so leaves the cut alone. "Arial
  // Bold (TrueType)" becomes "Arial".
  for (std::string_view marker : {" Bold", " Italic", " ("}) cut = std::min(cut, Name.find(marker));
  return std::string(Name.substr(0, cut));
}

// --- faces ---

struct TcdFontFace::Impl {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  FT_CharMap symbol = nullptr;   // a (3,0) cmap
  FT_CharMap unicode = nullptr;  // the one FreeType chose, when Unicode
  // The face must go before its library. Either may still be null when Open gave up halfway.
  ~Impl() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

// Defined here because the unique_ptr needs the complete Impl to delete it.
TcdFontFace::~TcdFontFace() = default;

std::shared_ptr<TcdFontFace> TcdFontFace::Open(const std::string& FaceName, uint8_t Style) {
  std::string family = Cp932ToUtf8(FaceName);
  if (family.empty()) family = FaceName;
  // Tested before the substitution, which may put another name in its place.
  const bool symbolFace = jv::AsciiEqualNoCase(family, "Symbol");
  family = SubstituteFaceName(family);
  int index = 0;
  const std::string path = MatchFontFile(family, Style & kStyleBold, Style & kStyleItalic, index);
  if (path.empty()) return nullptr;

  std::shared_ptr<TcdFontFace> f(new TcdFontFace);
  f->impl_ = std::make_unique<Impl>();
  if (FT_Init_FreeType(&f->impl_->library) != 0) return nullptr;
  if (FT_New_Face(f->impl_->library, path.c_str(), index, &f->impl_->face) != 0) return nullptr;
  FT_Face face = f->impl_->face;
  if (!FT_IS_SCALABLE(face)) return nullptr;
  f->file_ = path;
  f->symbol_bytes_ = symbolFace;
  if (face->charmap && face->charmap->encoding == FT_ENCODING_UNICODE) f->impl_->unicode = face->charmap;
  for (int i = 0; i < face->num_charmaps; ++i)
    if (face->charmaps[i]->encoding == FT_ENCODING_MS_SYMBOL) f->impl_->symbol = face->charmaps[i];
  // The cell height (ascent + descent of the system metrics) is what the
  // height of a font request sets.
  double cell = face->ascender - face->descender;
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (os2 && os2->usWinAscent + os2->usWinDescent > 0) cell = os2->usWinAscent + os2->usWinDescent;
  if (cell <= 0) cell = face->units_per_EM > 0 ? face->units_per_EM : 1000;
  // Takes font units to glyph units: a cell of 2736 units gives a scale of 2.
  f->scale_ = kGlyphHeight / cell;
  if (os2) {
    std::copy(std::begin(os2->panose), std::end(os2->panose), f->panose_.begin());
    f->ascent_ = static_cast<int>(std::lround(os2->sTypoAscender * f->scale_));
  } else {
    f->ascent_ = static_cast<int>(std::lround(face->ascender * f->scale_));
  }
  return f;
}

// Asks the symbol cmap first, then turns the code into a Unicode character. In a symbol face the
// byte 0x61 is looked up at 0xF061, then at 0x61.
uint32_t TcdFontFace::GlyphIndex(uint32_t Code, bool Wide) const {
  FT_Face face = impl_->face;
  if (impl_->symbol && (Code <= 0xFF || (Wide && !impl_->unicode))) {
    FT_Set_Charmap(face, impl_->symbol);
    if (Code <= 0xFF)
      if (const FT_UInt index = FT_Get_Char_Index(face, 0xF000 | Code)) return index;
    if (const FT_UInt index = FT_Get_Char_Index(face, Code)) return index;
  }
  uint32_t cp;
  if (symbol_bytes_ && Code <= 0xFF)
    cp = SymbolCodeToUnicode(static_cast<uint8_t>(Code));
  else
    cp = Wide ? Code : Cp932CodeToUnicode(Code);
  if (cp == 0) return 0;
  if (impl_->unicode) {
    // Set for each look-up, since an earlier call may have left the symbol cmap active.
    FT_Set_Charmap(face, impl_->unicode);
  } else if (impl_->symbol) {
    return 0;  // the symbol cmap was asked above; nothing reads Unicode
  }
  return FT_Get_Char_Index(face, cp);
}

bool TcdFontFace::GetOutline(uint32_t Code, bool Wide, TcdGlyphOutline& Out, bool Shape) const {
  // Cleared first, so a failed call leaves no measures from an earlier character.
  Out = {};
  FT_Face face = impl_->face;
  const FT_UInt index = GlyphIndex(Code, Wide);
  if (index == 0) return false;
  // Without FreeType's scaling the metrics and points stay in font units, and scale_ is applied
  // exactly once.
  if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
    return false;
  const FT_GlyphSlot g = face->glyph;
  Out.Advance = static_cast<int>(std::lround(g->metrics.horiAdvance * scale_));
  Out.BlackBoxHeight = static_cast<int>(std::lround(g->metrics.height * scale_));
  Out.Top = static_cast<int>(std::lround(g->metrics.horiBearingY * scale_));
  Out.Bottom = static_cast<int>(std::lround((g->metrics.horiBearingY - g->metrics.height) * scale_));
  // A blank such as a space has no contours: the call succeeds with an advance and an empty
  // buffer.
  if (Shape && g->format == FT_GLYPH_FORMAT_OUTLINE && g->outline.n_contours > 0)
    Out.Buffer = NativeOutline(g->outline, scale_);
  return true;
}

}  // namespace jv::dwg
