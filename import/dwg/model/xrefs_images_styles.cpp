// External references, raster images and text styles.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "import/dwg/fonts/shx_text_layout.h"
#include "import/dwg/fonts/truetype_fonts.h"
#include "import/dwg/model/converter.h"
#include "import/dwg/model/drawn_entities.h"
#include "import/dwg/model/name_case.h"
#include "import/dwg/model/scope_exit.h"
#include "platform/lookup/named_files.h"
#include "platform/text/ascii_case.h"

namespace jv::dwg {

namespace fs = std::filesystem;

namespace {

// Drawings referring to drawings are followed this deep at most.
constexpr size_t kMaxReferenceDepth = 16;

// '\' turned to '/', but for the second bytes of two-byte characters of
// the code page, which may be 0x5C ("ソ" is 83 5C in Shift-JIS).
std::string Slashed(std::string S, int CodePage) {
  for (size_t i = 0; i < S.size(); ++i) {
    // Skipping here and again in the loop header passes over both bytes; a lead byte at the very
    // end just ends the loop.
    if (IsCodePageLeadByte(CodePage, static_cast<unsigned char>(S[i])))
      ++i;
    else if (S[i] == '\\')
      S[i] = '/';
  }
  return S;
}

// The drawings being loaded, outermost first.
std::vector<std::string>& LoadingChain() {
  // One chain serves the whole process. TcdLoadingDrawing and AddCADImage both push to it, and
  // each takes off only what it pushed.
  static std::vector<std::string> chain;
  return chain;
}

// Brings different spellings of one file to the same key, so that the chain can be searched by
// plain comparison. If the file system reports an error, the path serves as it stands.
std::string Canonical(const std::string& Path) {
  std::error_code ec;
  const fs::path p = fs::weakly_canonical(fs::path(Path), ec);
  return ec ? Path : p.string();
}

}  // namespace

// A reference being loaded is in the chain already.
TcdLoadingDrawing::TcdLoadingDrawing(const std::string& Path) {
  std::vector<std::string>& chain = LoadingChain();
  std::string key = Canonical(Path);
  // Only the innermost entry is compared: AddCADImage pushes its key just before it calls the
  // loader. That entry is left for AddCADImage to pop.
  if (!chain.empty() && chain.back() == key) return;
  chain.push_back(std::move(key));
  pushed_ = true;
}

TcdLoadingDrawing::~TcdLoadingDrawing() {
  // Takes off whatever is last, so these objects must end in the reverse order of their making.
  if (pushed_) LoadingChain().pop_back();
}

// A slot for the function that loads a drawing. While it is empty, AddCADImage returns false for
// drawings it has found.
TcdDrawingLoader& DrawingLoader() {
  static TcdDrawingLoader loader;
  return loader;
}

TcdMissingReferenceNote& MissingReferenceNote() {
  static TcdMissingReferenceNote note;
  return note;
}

namespace {
void NoteMissingReference(const std::string& Name) {
  // The slot may be empty, and calling an empty function object would throw.
  if (MissingReferenceNote()) MissingReferenceNote()(Name);
}
}  // namespace

void TcdReleaseConverter::operator()(TcdDXFConverter* Converter) const {
  if (Converter) Converter->Release();
}

// "C:\refs\plan.dwg" gives "plan.dwg". The drive goes separately because "C:plan.dwg" has no slash
// to cut at. A name that ends in a slash gives an empty string.
std::string BareFileName(const std::string& Name, int CodePage) {
  std::string s = Slashed(Name, CodePage);
  if (s.size() >= 2 && s[1] == ':') s.erase(0, 2);
  const size_t slash = s.rfind('/');
  return slash == std::string::npos ? s : s.substr(slash + 1);
}

std::string ShownReferenceName(const std::string& Name, int CodePage) {
  return Utf8FromCodePage(CodePage, Name, true);
}

std::string FindReferencedFile(const std::string& Folder, const std::string& Name, int CodePage, bool& AsGiven) {
  // Looked up as symbols, frames and fonts are: the file system's spelling,
  // then the name's own bytes.
  const fs::path folder = Folder.empty() ? fs::path(".") : fs::path(Folder);
  // Tells the caller which name matched: true for the name as written, false for the bare name and
  // for no match at all.
  AsGiven = true;
  if (const auto found = FindNamedFile(folder, Name, CodePage)) return found->string();
  AsGiven = false;
  const std::string bare = BareFileName(Name, CodePage);
  // These would stand for the folder itself and not for a file in it.
  if (bare.empty() || bare == "." || bare == "..") return {};
  const auto found = FindNamedFile(folder, bare, CodePage);
  return found ? found->string() : std::string();
}

// --- external references ---

bool TcdDXFXref::AddCADImage(const std::string& FileName, const std::string& Folder, int CodePage) {
  // Every use of FileName without this-> below is the parameter, so the notes show the name as the
  // drawing has it even after the member is cut to its bare form.
  this->FileName = FileName;
  Image.reset();
  bool as_given = false;
  const std::string path = FindReferencedFile(Folder, FileName, CodePage, as_given);
  if (!as_given) this->FileName = BareFileName(FileName, CodePage);
  if (path.empty()) {
    NoteMissingReference(ShownReferenceName(FileName, CodePage));
    return false;
  }
  const std::string bare = BareFileName(FileName, CodePage);
  const size_t dot = bare.rfind('.');
  const std::string ext = dot == std::string::npos ? std::string() : LowerCased(bare.substr(dot));
  // Any other kind of file counts as found: the result is true, but Image stays empty and Loaded
  // and Invoke have nothing to draw.
  if (ext != ".dxf" && ext != ".dwg") return true;

  std::vector<std::string>& chain = LoadingChain();
  const std::string key = Canonical(path);
  // A drawing that names itself again is already drawn: nothing is lost.
  if (std::find(chain.begin(), chain.end(), key) != chain.end()) return false;
  // With 16 drawings in the chain a seventeenth is not opened, and its name is noted as missing.
  if (chain.size() >= kMaxReferenceDepth) {
    NoteMissingReference(ShownReferenceName(FileName, CodePage));
    return false;
  }
  if (!DrawingLoader()) return false;
  // The key must be in the chain before the loader runs, or a drawing that refers back to this one
  // would be loaded over and over.
  chain.push_back(key);
  OnScopeExit pop([&chain] { chain.pop_back(); });
  TcdDXFConverter* loaded = nullptr;
  try {
    loaded = DrawingLoader()(path);
  } catch (...) {
    // A loader that throws is treated like one that returns null: the reference stays without an
    // image and the host drawing goes on.
    loaded = nullptr;
  }
  if (!loaded) return false;
  Image.reset(loaded);
  // Cut at the last dot, so "plan.v2.dwg" becomes "plan.v2".
  Name = dot == std::string::npos ? bare : bare.substr(0, dot);
  return true;
}

void TcdDXFXref::Loaded(TcdDXFConverter* Converter) {
  this->Converter = Converter;
  // Stays the bad rectangle when there is no drawing or it has no layouts.
  Box = BadRect();
  if (!Image || !Converter) return;
  Image->Parent = Converter;
  if (Image->GetLayoutsCount() > 0) Box = Image->GetLayout(0)->GetBox();
  // The drawing takes over the host's line scale and curve divisions, so its lines and arcs come
  // out like those around it.
  Image->LScaleCache = Converter->GetLScale();
  Image->SetNumberOfPartsInSpline(Converter->NumberOfPartsInSpline);
  Image->SetNumberOfPartsInCircle(Converter->NumberOfPartsInCircle);
}

void TcdDXFXref::Invoke(TcdDXFConverter* Converter, TcdCADEntityProc Proc, void* Data) {
  if (Image && Converter) IterateOtherDrawing(*Image, *Converter, Proc, Data);
}

// Walks Other as if it were part of Host: the host's record goes along, with its matrix, and so do
// its clip box and insert setting. Everything changed on either side is put back at the end.
void IterateOtherDrawing(TcdDXFConverter& Other, TcdDXFConverter& Host, TcdCADEntityProc Proc, void* Data) {
  TcdCADIterate own_record;
  // Outside a walk the host has no record, and a fresh one stands in for the length of this call.
  TcdCADIterate& params = Host.Params ? *Host.Params : own_record;
  const TcdCADIterate saved = params;
  const int32_t space = Other.CurrentPaperSpace;
  const TFRect clip_box = Other.ClipBox;
  const uint8_t clipping = Other.Clipping, expand = Other.ExpandInserts;
  TcdCADIterate* const other_params = Other.Params;
  // Also runs when Proc throws, so a drawing that is referred to several times starts each walk
  // from the same state.
  OnScopeExit restore([&] {
    params = saved;
    Other.CurrentPaperSpace = space;
    Other.ClipBox = clip_box;
    Other.Clipping = clipping;
    Other.ExpandInserts = expand;
    Other.Params = other_params;
  });
  Other.CurrentPaperSpace = 0;
  Other.ClipBox = Host.ClipBox;
  Other.Clipping = Host.Clipping;
  Other.ExpandInserts = Host.ExpandInserts;
  Other.Iterate(Proc, Data, params);
}

// --- raster images ---

TcdRasterReader& RasterReader() {
  static TcdRasterReader reader;
  return reader;
}

void TcdDXFImageDef::Loaded(TcdDXFConverter* Converter) {
  this->Converter = Converter;
  bool as_given = false;
  // Without a converter the folder is empty, which FindReferencedFile takes as the current
  // directory.
  const int code_page = Converter ? Converter->NameCodePage() : 0;
  const std::string path =
      FindReferencedFile(Converter ? Converter->Folder : std::string(), FileName, code_page, as_given);
  *Picture = TcdRasterPicture();
  if (path.empty()) {
    // The name is cut to its bare form and the picture stays empty; the image entity itself is not
    // touched here.
    FileName = BareFileName(FileName, code_page);
    return;
  }
  // The import takes an image as its frame and never looks at its pixels;
  // decoding them would cost up to the reader's bound per image for nothing.
  if (Converter && Converter->ImportMode == TcdImportMode::imImport) return;
  if (!RasterReader()) return;
  try {
    // A reader that fails may have filled part of the picture, so it is emptied again here and
    // after an exception.
    if (!RasterReader()(path, *Picture) || !Picture->HasPixels()) *Picture = TcdRasterPicture();
  } catch (...) {
    *Picture = TcdRasterPicture();
  }
}

void TcdDXFImageEnt::Loaded(TcdDXFConverter* Converter) {
  // The points are overwritten with the corners below. Keeping them as read lets a second call
  // start from the same values instead of multiplying the corners again.
  if (!read_kept_) {
    read_[0] = Point1;
    read_[1] = Point2;
    read_[2] = Point3;
    read_[3] = Point4;
    read_kept_ = true;
  }
  const TFPoint at = read_[0];
  // The second and third points are steps along the two sides, the fourth holds how many. Steps
  // (0.5, 0) and (0, 0.5) with counts 200 and 100 from (10, 10) give the corners (10, 10), (110,
  // 10), (10, 60) and (110, 60).
  const TFPoint u{read_[1].X * read_[3].X, read_[1].Y * read_[3].X, read_[1].Z * read_[3].X};
  const TFPoint v{read_[2].X * read_[3].Y, read_[2].Y * read_[3].Y, read_[2].Z * read_[3].Y};
  Point1 = at;
  Point2 = {at.X + u.X, at.Y + u.Y, at.Z + u.Z};
  Point3 = {at.X + v.X, at.Y + v.Y, at.Z + v.Z};
  Point4 = {at.X + u.X + v.X, at.Y + u.Y + v.Y, at.Z + u.Z + v.Z};
  TcdDXFSolid::Loaded(Converter);
}

std::string TcdDXFImageEnt::EntName() const {
  std::string name = TcdDXFSolid::EntName();
  if (!Picture) return name;
  char size[48];
  std::snprintf(size, sizeof size, " %d x %d", Picture->Width, Picture->Height);
  return name + size;
}

void TcdDXFImageEnt::FindPicture(TcdDXFConverter* Converter) {
  if (Borrowed || Picture) return;
  // Set before the search, so a search that finds nothing is not repeated on later calls.
  Borrowed = true;
  for (int i = 0; Converter && i < Converter->ImageDefCount(); ++i) {
    auto* def = As<TcdDXFImageDef>(Converter->GetImageDef(i));
    if (def && def->GetHandle() == ImageDefHandle) {
      // Only a pointer is taken: the picture still belongs to the definition, which has to outlive
      // this use. An empty picture leaves Picture null.
      if (def->Picture && !def->Picture->Empty()) Picture = def->Picture.get();
      break;
    }
  }
  SetMonochrome();
}

void TcdDXFImageEnt::SetImage(const TcdRasterPicture& Graphic) {
  // A borrowed picture is let go, not freed. From here on Picture points to a copy of this
  // entity's own, and FindPicture leaves it alone.
  if (Borrowed) Picture = nullptr;
  if (!own_picture_) own_picture_ = std::make_unique<TcdRasterPicture>();
  *own_picture_ = Graphic;
  Picture = own_picture_.get();
  Borrowed = false;
  SetMonochrome();
}

// --- text styles ---

void TcdDXFStyle::Loaded(TcdDXFConverter* Converter) {
  TcdDXFPenTableItem::Loaded(Converter);
  // Zero, tiny and negative factors all become 1, so text cannot collapse to no width.
  if (WidthFactor < 1e-6) WidthFactor = 1;
  if (!Converter) return;
  TcdSHXFontList& fonts = Converter->GetSHXFonts();
  // Has to come before AddStyle, which is handed font names in this code page.
  fonts.SetNameCodePage(Converter->NameCodePage());
  fonts.AddStyle(Name, PrimaryFont, BigFont, (Flags & 4) != 0, GetUpsideDown(), GetBackward(), Oblique,
                 WidthFactor);
  for (const std::string& font : fonts.TakeMissingFonts())
    if (MissingFontNote()) MissingFontNote()(ShownReferenceName(font, Converter->NameCodePage()));
  // A font name that is already there is kept; the lines below only derive one from the font file.
  if (!FontName.empty()) return;
  const size_t dot = PrimaryFont.find('.');
  if (dot == std::string::npos) {
    FontName = "Arial";
    return;
  }
  // Other font files lend their name without the extension: "romans.shx" gives "romans".
  if (jv::AsciiFindNoCase(PrimaryFont, ".TTF") == std::string::npos) {
    FontName = PrimaryFont.substr(0, dot);
    return;
  }
  const std::string face = Converter->TableFonts().GetFontName(PrimaryFont);
  // If the table knows no face for the file, its name up to the first dot serves, so "arial.ttf"
  // gives "arial".
  FontName = face.empty() ? PrimaryFont.substr(0, dot) : TcdTableFonts::ClearStyleInFontName(face);
}

}  // namespace jv::dwg
