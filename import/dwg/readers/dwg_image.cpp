/*
 * Loads a DWG stream into the converter's drawing, or keeps just its preview bitmap. Loading looks
 * at the first bytes for the version, rewinds, hands the stream to the converter and lets a reader
 * chosen for that file fill it; sorting, viewport and extents follow. While a preview bitmap is
 * held, emptiness and size are answered from it and not from the drawing. The image being loaded
 * and the preview-only switch live outside the object, so both are put back on every way out, a
 * throw included.
 */
#include "import/dwg/readers/dwg_image.h"

#include <algorithm>
#include <istream>
#include <span>

#include "import/dwg/model/scope_exit.h"
#include "import/dwg/readers/dwg_file_reader.h"
#include "import/dwg/readers/picture_formats.h"

namespace jv::dwg {

namespace {

constexpr const char* kDWGPictureType = "application/x-jorvak-dwg-picture";

// Width and height of the bitmap header behind the 14-byte file header.
int BitmapSide(const std::vector<std::uint8_t>& Bmp, std::size_t At) {
  // A header cut off before the field's four bytes gives a side of 0.
  if (Bmp.size() < At + 4) return 0;
  std::int32_t v = 0;
  // Least significant byte first: 40 01 00 00 gives 0x140, a side of 320.
  for (int i = 3; i >= 0; --i) v = (v << 8) | Bmp[At + static_cast<std::size_t>(i)];
  // A bitmap stored top-down has a negative height. INT32_MIN has no positive counterpart, so it
  // is caught before abs.
  return v == INT32_MIN ? 0 : std::abs(v);
}

}  // namespace

TcdDWGImage::TcdDWGImage() : TcdDXFImage(new TcdDWGConverter()) {
  ClipboardFormat = RegisterClipboardFormat(kDWGPictureType);
}

const std::vector<std::uint8_t>* TcdDWGImage::BM() const {
  const auto& bmp = DWGConverter().PreviewBitmap;
  return bmp.empty() ? nullptr : &bmp;
}

bool TcdDWGImage::GetEmpty() const { return TcdDXFImage::GetEmpty() && !BM(); }

// The width lies 4 bytes into the bitmap header, 14 + 4 = 18 from the start; the height follows at
// 22.
int TcdDWGImage::GetWidth() const { return BM() ? BitmapSide(*BM(), 18) : TcdDXFImage::GetWidth(); }

int TcdDWGImage::GetHeight() const { return BM() ? BitmapSide(*BM(), 22) : TcdDXFImage::GetHeight(); }

void TcdDWGImage::DoProgress(int Stage, int Done, int Total) {
  const auto stage = Stage == 0 ? TProgressStage::psStarting
                                : Stage == 1 ? TProgressStage::psRunning : TProgressStage::psEnding;
  // Multiplied in 64 bits, as Done * 100 leaves the int range from about 21.5 million on.
  const std::int64_t percent = Total > 0 ? std::clamp<std::int64_t>(std::int64_t{Done} * 100 / Total, 0, 100) : 0;
  Progress(*this, stage, static_cast<std::uint8_t>(percent), false, TRect{}, "");
}

void TcdDWGImage::LoadFromStream(std::istream& Stream) {
  TcdDXFImage* const outer = LoadingImage();
  OnScopeExit done([outer] { LoadingImage() = outer; });
  LoadingImage() = this;
  char head[6] = {};
  Stream.read(head, sizeof head);
  const auto got = static_cast<std::size_t>(Stream.gcount());
  if (got == 0) {
    CutShort = true;  // nothing at all is left of the file
    LoadingImage() = outer;
    GetExtents();
    return;
  }
  // A file shorter than six bytes sets the fail bit, and seekg does nothing while that is set.
  Stream.clear();
  Stream.seekg(-static_cast<std::streamoff>(got), std::ios::cur);
  DWGVersion(std::string_view(head, got));
  TcdDWGConverter& converter = DWGConverter();
  converter.Stopped = false;
  converter.SetSourceStream(Stream);
  const std::vector<char>& source = *converter.Source;
  // A view of the converter's buffer, which must neither move nor go away while the reader works.
  const std::span<const std::uint8_t> file(reinterpret_cast<const std::uint8_t*>(source.data()), source.size());
  std::unique_ptr<TdwgReader> reader = CreateDwgReader(converter, file);
  reader->OnProgress = [this](int Stage, int Done, int Total) { DoProgress(Stage, Done, Total); };
  CutShort = false;
  ReferenceTroubles.clear();
  try {
    reader->ReadFile();
  } catch (const EdwgError&) {
    // Past a cut the records read make no sense: what came before stays.
    if (reader->Damage().empty()) throw;
  }
  CutShort = !reader->Damage().empty();
  SetMillimetres(reader->Measurement() != 0);
  converter.SortEntities();
  SetDefaultViewPort();
  // With a preview the size comes from the bitmap, so no extents are needed.
  if (!BM()) GetExtents();
}

void TcdDWGImage::LoadPreviewFromFile(const std::string& FileName) {
  // The earlier value is put back, not false, so a load inside another preview load leaves the
  // switch on.
  const bool previous = DwgPreviewOnly();
  DwgPreviewOnly() = true;
  OnScopeExit restore([previous] { DwgPreviewOnly() = previous; });
  LoadFromFile(FileName);
}

void RegisterDWGPicture() {
  const std::uint16_t format = RegisterClipboardFormat(kDWGPictureType);
  const auto make = []() -> std::unique_ptr<TcdDXFImage> { return std::make_unique<TcdDWGImage>(); };
  RegisterClipboardFormatClass(format, make);
  RegisterFileFormat("dwg", "AutoCAD DWG", make);
}

}  // namespace jv::dwg
