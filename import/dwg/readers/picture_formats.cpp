/*
 * Keeps one process-wide table that maps file extensions and clipboard format numbers to functions
 * that make an empty picture, and uses it to load files, referenced drawings and clipboard data.
 * The table is built on first use, with the DXF entries and the hooks for referenced drawings put
 * in at the same time. Calls that register go straight to that table, while lookups of a picture
 * class go through a second step that first adds the DWG entries. Nothing here locks the table
 * after it is built.
 */
#include "import/dwg/readers/picture_formats.h"

#include <algorithm>
#include <map>
#include <vector>

#include "import/dwg/fonts/shx_text_layout.h"
#include "import/dwg/model/scope_exit.h"
#include "import/dwg/readers/dwg_image.h"
#include "import/dwg/readers/dxf_image.h"
#include "import/dwg/readers/dxf_reader.h"
#include "platform/text/ascii_case.h"
#include "platform/ui/ui_services.h"

namespace jv::dwg {

namespace {

constexpr uint16_t kFirstRegisteredFormat = 0xC000;
constexpr const char* kPlainText = "text/plain";
constexpr const char* kDXFPictureType = "application/x-jorvak-dxf-picture";

std::string Lower(std::string_view S) { return jv::ToAsciiLower(S); }

// A dot counts only after the last slash of either kind: "plan.DXF" gives "dxf", while "v1.2/plan"
// gives "" because its dot belongs to the folder.
std::string ExtensionOf(const std::string& FileName) {
  const size_t slash = FileName.find_last_of("/\\");
  const size_t dot = FileName.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  return Lower(FileName.substr(dot + 1));
}

struct FileFormat {
  std::string Description;
  TGraphicClass Class;
};

struct Formats {
  // A type's number is 0xC000 plus its index here, so entries are only appended: removing or
  // reordering one would change numbers already handed out.
  std::vector<std::string> ClipboardTypes;  // from kFirstRegisteredFormat on
  std::map<std::string, FileFormat> ByExtension;
  std::map<uint16_t, TGraphicClass> ByClipboardFormat;
  uint16_t DXFFormat = 0;
};

// A referenced drawing: read into a picture of its own, whose converter
// the xref keeps.
TcdDXFConverter* LoadReferencedDrawing(const std::string& Path) {
  std::unique_ptr<TcdDXFImage> picture = CreatePictureForFile(Path);
  if (!picture) return nullptr;
  picture->SetIsWithoutBorder(true);
  try {
    picture->LoadFromFile(Path);
  } catch (...) {
    // The flag is true when nothing could be loaded; the note further down passes false for a
    // drawing that loaded but is cut short or damaged.
    NoteReferenceTrouble({Path, true});
    throw;
  }
  // The drawing that names this one reports its troubles and those of the
  // drawings it names in turn.
  for (TcdReferenceTrouble& t : picture->ReferenceTroubles) NoteReferenceTrouble(std::move(t));
  if (picture->CutShort || picture->Converter->DamagedValues) NoteReferenceTrouble({Path, false});
  picture->SetCurrentLayout(picture->GetLayout(0));
  picture->SetOwnSource(false);
  // The picture is destroyed on return, so the converter needs a reference of its own, which
  // passes to the caller.
  picture->Converter->Reference();
  return picture->Converter;
}

std::unique_ptr<TcdDXFImage> NewDXFImage() { return std::make_unique<TcdDXFImage>(); }

Formats& Registry() {
  // Built once and never deleted, so it is still there while other statics are destroyed. Nothing
  // called while it is being built may call Registry() again, which is why the DXF entries are
  // written through f.
  static Formats* formats = [] {
    auto* f = new Formats;
    f->ClipboardTypes.push_back(kDXFPictureType);
    // Holds because the DXF type was pushed first: index 0 is 0xC000.
    f->DXFFormat = kFirstRegisteredFormat;
    f->ByExtension["dxf"] = {"AutoCAD DXF", NewDXFImage};
    f->ByClipboardFormat[f->DXFFormat] = NewDXFImage;
    // Hooks that are already set are kept. This one has to be in place before RegisterDXFReader,
    // which passes files other than DXF to the loader installed before it.
    if (!DrawingLoader()) DrawingLoader() = LoadReferencedDrawing;
    if (!MissingReferenceNote())
      MissingReferenceNote() = [](const std::string& Name) { NoteReferenceTrouble({Name, true}); };
    if (!MissingFontNote())
      MissingFontNote() = [](const std::string& Name) { NoteReferenceTrouble({Name, true, true}); };
    // DXF references load straight into a converter; the rest as pictures.
    RegisterDXFReader();
    return f;
  }();
  return *formats;
}

// The registry with the engine's DWG pictures in; they register through
// the public calls, so only once the registry itself stands.
Formats& Registered() {
  Formats& f = Registry();
  // The static makes the registration run once. The public register calls must keep using
  // Registry(): through Registered() they would re-enter this initialisation.
  static const bool dwg = (RegisterDWGPicture(), true);
  (void)dwg;
  return f;
}

}  // namespace

uint16_t RegisterClipboardFormat(const std::string& Type) {
  if (Type == kPlainText) return TcdDXFImage::CF_TEXT;
  auto& types = Registry().ClipboardTypes;
  const auto it = std::find(types.begin(), types.end(), Type);
  // Asking again for a known type gives its first number; with only the DXF type listed, a new
  // type gets 0xC001.
  if (it != types.end()) return static_cast<uint16_t>(kFirstRegisteredFormat + (it - types.begin()));
  types.push_back(Type);
  return static_cast<uint16_t>(kFirstRegisteredFormat + types.size() - 1);
}

std::string ClipboardFormatType(uint16_t Format) {
  if (Format == TcdDXFImage::CF_TEXT) return kPlainText;
  const auto& types = Registry().ClipboardTypes;
  // The first test keeps the difference from going negative before it is compared with the count.
  // With two types, 0xC001 is index 1 and 0xC002 gives "".
  if (Format < kFirstRegisteredFormat || Format - kFirstRegisteredFormat >= static_cast<int>(types.size())) return "";
  return types[Format - kFirstRegisteredFormat];
}

uint16_t DXFClipboardFormat() { return Registry().DXFFormat; }

void RegisterFileFormat(const std::string& Extension, const std::string& Description, TGraphicClass Class) {
  Registry().ByExtension[Lower(Extension)] = {Description, std::move(Class)};
}

void UnregisterFileFormat(const std::string& Extension) { Registry().ByExtension.erase(Lower(Extension)); }

void RegisterClipboardFormatClass(uint16_t Format, TGraphicClass Class) {
  Registry().ByClipboardFormat[Format] = std::move(Class);
}

std::string FileFormatDescription(const std::string& Extension) {
  const auto& by = Registered().ByExtension;
  const auto it = by.find(Lower(Extension));
  return it == by.end() ? "" : it->second.Description;
}

std::unique_ptr<TcdDXFImage> CreatePictureForFile(const std::string& FileName) {
  const auto& by = Registered().ByExtension;
  const auto it = by.find(ExtensionOf(FileName));
  // An entry may hold an empty function, and calling that would throw, so it counts as no class.
  return it == by.end() || !it->second.Class ? nullptr : it->second.Class();
}

std::unique_ptr<TcdDXFImage> LoadPicture(const std::string& FileName,
                                         const std::function<void(TcdDXFImage&)>& Prepare,
                                         const TProgressEvent& Watch) {
  std::unique_ptr<TcdDXFImage> picture = CreatePictureForFile(FileName);
  if (!picture) throw EInvalidGraphic("Unknown picture file extension (." + ExtensionOf(FileName) + ")");
  if (Prepare) Prepare(*picture);
  if (Watch) {
    picture->OnProgress = Watch;
    try {
      picture->LoadFromFile(FileName);
    } catch (...) {
      picture->OnProgress = nullptr;
      throw;
    }
    picture->OnProgress = nullptr;
    return picture;
  }
  // Progress only shows the busy cursor: no input is taken until the load
  // has ended, so nothing can act on a half-read drawing.
  bool busy = false;
  OnScopeExit done([&] {
    picture->OnProgress = nullptr;
    if (busy) Ui().SetBusy(false);
  });
  // The flag pairs the calls: a repeated psStarting does not set the cursor again, and a psEnding
  // without a start does nothing. The handler refers to a local variable, so it must not outlive
  // this call.
  picture->OnProgress = [&busy](TGraphic&, TProgressStage Stage, uint8_t, bool, const TRect&, const std::string&) {
    if (Stage == TProgressStage::psStarting && !busy) {
      busy = true;
      Ui().SetBusy(true);
    } else if (Stage == TProgressStage::psEnding && busy) {
      busy = false;
      Ui().SetBusy(false);
    }
  };
  picture->LoadFromFile(FileName);
  return picture;
}

void CopyPictureToClipboard(const TcdDXFImage& Picture) {
  uint16_t format = 0;
  TGlobalHandle data;
  uint32_t palette = 0;
  Picture.SaveToClipboardFormat(format, data, palette);
  // Without data the clipboard keeps what it held.
  if (!data) return;
  const std::string bytes(data->Bytes.begin(), data->Bytes.end());
  std::vector<ClipboardItem> items{{ClipboardFormatType(Picture.ClipboardFormat), bytes}};
  if (format == TcdDXFImage::CF_TEXT) items.push_back({kPlainText, bytes});
  Ui().SetClipboard(items);
}

std::unique_ptr<TcdDXFImage> PastePictureFromClipboard() {
  // The map is walked in ascending format number, so the DXF type at 0xC000 is tried before types
  // registered later. The first type with data decides: if its load throws, no other is tried.
  for (const auto& [format, make] : Registered().ByClipboardFormat) {
    std::optional<std::string> bytes = Ui().ClipboardData(ClipboardFormatType(format));
    if (!bytes || !make) continue;
    auto data = std::make_shared<TGlobalBlock>();
    data->Bytes.assign(bytes->begin(), bytes->end());
    std::unique_ptr<TcdDXFImage> picture = make();
    picture->LoadFromClipboardFormat(format, data, 0);
    return picture;
  }
  return nullptr;
}

const TPaletteEntries& PicturePalette() {
  static const TPaletteEntries palette = [] {
    TPaletteEntries p(216);
    // Six levels per channel, 0 to 255 in steps of 51, make 216 colours with red in the lowest
    // byte. Entry 100 has red 4 * 51 = 204, green (16 mod 6) * 51 = 204 and blue 2 * 51 = 102;
    // entry 215 is white.
    for (uint32_t i = 0; i < 216; ++i) p[i] = (i % 6) * 51 | ((i / 6) % 6) * 51 << 8 | (i / 36) * 51 << 16;
    return p;
  }();
  return palette;
}

}  // namespace jv::dwg
