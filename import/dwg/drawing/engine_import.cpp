#include "import/dwg/drawing/engine_import.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <system_error>
#include <unordered_map>

#include "core/model/page.h"
#include "core/model/pages_layers.h"
#include "import/dwg/drawing/dwg_preview.h"
#include "import/dwg/drawing/entity_walk.h"
#include "import/dwg/model/converter.h"
#include "import/dwg/model/text_codepages.h"
#include "import/dwg/readers/picture_formats.h"

namespace jv::dwg {
namespace {

// The file read with its entities walked into `target` as they are read,
// where the reader can: the walk is made on the converter before the read,
// in import mode, so entities take their import forms as they load. When
// the read fails, the walk of what it handed over ends first; a failure of
// that walk came first and is the one that goes on.
std::unique_ptr<TcdDXFImage> LoadForImport(const std::string& fileName, ImportTarget& target,
                                           std::unique_ptr<ImportWalk>& walk, const TProgressEvent& watch = {}) {
  try {
    return LoadPicture(
        fileName, [&](TcdDXFImage& p) { walk = std::make_unique<ImportWalk>(*p.Converter, target); }, watch);
  } catch (...) {
    if (walk)
      if (const std::exception_ptr first = walk->EndAfterFailure()) std::rethrow_exception(first);
    throw;
  }
}

// Room for the elements a file of its size can give, so that the store
// does not move while the walk fills it: a move holds the old store and
// the new one at once, half as much again at the peak of a big import. The
// room is address space only until elements fill it (the store's blocks
// are mapped as they are touched). A line takes 32 bytes of a DXF file at
// the least; DWG entities give about as many elements per byte or fewer.
void ReserveElementsFor(jv::Drawing& drawing, const std::string& fileName) {
  constexpr std::uintmax_t kFewestBytesPerElement = 32;
  constexpr std::uintmax_t kMostReserved = 20'000'000;  // 2 GB of address space
  std::error_code ec;
  const std::uintmax_t bytes = std::filesystem::file_size(fileName, ec);
  if (ec) return;
  try {
    const auto room = static_cast<size_t>(std::min(bytes / kFewestBytesPerElement, kMostReserved));
    drawing.Elements.reserve(room);
    // The texts' store likewise: its slots are small, its strings apart.
    drawing.Strings.reserve(room);
  } catch (const std::bad_alloc&) {
    // The store grows as it must.
  }
}

// A name of the file as the messages show it.
std::string ShownName(const TcdDXFConverter& Converter, const std::string& Name) {
  size_t replaced = 0;
  const bool utf8 = Converter.TextsFromUtf8;
  return jv::ImportedNameAsCp932(Name, utf8 ? 0 : Converter.GetCodePage(), utf8, replaced);
}

}  // namespace

EngineImport ImportThroughEngine(const std::string& fileName, jv::Drawing& drawing, const jv::ModelSettings& rules,
                                 bool layerMode, const TProgressEvent& watch) {
  EngineImport read;
  jv::tgPage& page = drawing.Pages[drawing.CurrentPage];
  if (layerMode) page.Layers.clear();  // the file's layers come on first use
  std::unordered_map<std::string, int> layerIndex;
  // Without the file's layers its layer names are not kept at all.
  ImportTarget target{drawing, rules, nullptr};
  if (layerMode)
    target.selectLayer = [&](const std::string& name) { return SelectImportLayer(drawing, &layerIndex, name); };
  try {
    ReserveElementsFor(drawing, fileName);
    std::unique_ptr<ImportWalk> walk;
    std::unique_ptr<TcdDXFImage> picture = LoadForImport(fileName, target, walk, watch);
    walk->Finish();
    read.leftOut = std::move(target.leftOut);
    read.refusedByLayer = target.refusedByLayer;
    read.paperSpaceLeftOut = target.paperSpaceLeftOut;
    read.shortened = target.shortened || picture->Converter->TextsCut;
    read.replacedCharacters = picture->Converter->ReplacedCharacters.load();
    read.paragraphsTaken = picture->Converter->ParagraphsTaken.load();
    if (target.layerNames) {
      read.replacedCharacters += target.layerNames->Replaced();
      read.numberedLayers = target.layerNames->Numbered();
    }
    read.unreadCodePage = picture->Converter->UnreadCodePage();
    read.assumedCodePage = picture->Converter->AssumedDwgCodePage;
    read.cutShort = picture->CutShort;
    read.damagedValues = picture->Converter->DamagedValues;
    read.blockCopiesCut = picture->Converter->BlockCopies.Cut();
    read.copiesCutIn = ShownName(*picture->Converter, picture->Converter->CopiesCutIn);
    read.patternLinesCut = picture->Converter->PatternFills.cut;
    read.referenceTroubles = std::move(picture->ReferenceTroubles);
  } catch (const std::bad_alloc&) {
    read.end = EngineImport::End::OutOfMemory;
    return read;
  } catch (const EdwgError& e) {
    read.end = EngineImport::End::Failed;
    read.failure = e.what();
    read.refusal = e.Refusal;
    read.refusedVersion = e.RefusedVersion;
    return read;
  } catch (const std::exception& e) {
    read.end = EngineImport::End::Failed;
    read.failure = e.what();
    return read;
  }
  if (page.Layers.empty()) page.Layers.push_back({"", 1});
  return read;
}

bool ReadEngineDrawing(const std::string& fileName, jv::Drawing& drawing, bool* handBack) {
  if (handBack) *handBack = false;
  jv::NewDrawing(drawing, fileName, {});
  ImportTarget target{drawing, {}, nullptr};
  try {
    std::unique_ptr<ImportWalk> walk;
    const std::unique_ptr<TcdDXFImage> picture = LoadForImport(fileName, target, walk);
    walk->Finish();
    // The same hand-back rule as the import's: copies cut at their bound are kept.
    if (handBack && (picture->CutShort || (drawing.Elements.empty() && !picture->Converter->BlockCopies.Cut()))) {
      *handBack = true;
      return false;
    }
  } catch (const std::exception&) {
    if (handBack) *handBack = true;
    return false;
  }
  return true;
}

}  // namespace jv::dwg
