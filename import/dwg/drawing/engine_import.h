// The read of a DWG or DXF file through the CAD engine into a new drawing,
// apart from the window: the same on the main thread and on a worker.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "core/model/drawing.h"
#include "core/model/model_settings.h"
#include "import/dwg/fonts/graphic_copies.h"
#include "import/dwg/readers/dwg_file_reader.h"
#include "import/dwg/readers/dxf_image.h"

namespace jv::dwg {

// What the read gave besides the elements, for the messages and for the
// hand-back to the panel's reader.
struct EngineImport {
  enum class End { Read, OutOfMemory, Failed };
  End end = End::Read;
  std::string failure;  // the engine's text when it refused the file
  // A DWG of a version or protection the engine does not read: said in the
  // user's language, with the version text.
  DwgRefusal refusal = DwgRefusal::None;
  std::string refusedVersion;
  bool cutShort = false;
  // Values no drawing has were read as damage; the entities holding them
  // are among the kinds left out.
  bool damagedValues = false;
  bool blockCopiesCut = false;
  std::string copiesCutIn;  // the block placed whose copies were cut
  bool patternLinesCut = false;  // a hatch got fewer pattern lines than it asks for
  bool shortened = false;  // texts or layer names cut to what a drawing keeps
  size_t replacedCharacters = 0;  // characters of texts and layer names CP932 lacks, read as "?"
  size_t numberedLayers = 0;  // layers whose names met once replaced, kept apart by a number
  std::string unreadCodePage;  // the file's code page, named, when the program cannot read it
  std::string assumedCodePage;  // the code page taken for a file that names none, named
  size_t refusedByLayer = 0;  // entities on layers past what a page holds
  size_t paperSpaceLeftOut = 0;  // entities of the layouts the read did not take
  size_t paragraphsTaken = 0;  // multi-line texts whose paragraphs a code took in
  std::map<std::string, int> leftOut;  // the kinds that gave no element
  std::vector<TcdReferenceTrouble> referenceTroubles;
};

// A drawing read ahead of its open, with what its read gave.
struct EngineImportResult {
  jv::Drawing drawing;
  EngineImport read;
};

// Reads `fileName` into `drawing`, made by NewImportDrawing with `rules`.
// In `layerMode` the entities go on layers of their own names, made on
// first use, else on the page's first layer. The engine's model is gone
// when this returns. An out-of-memory or refused read ends the read with
// `drawing` half filled. `watch` as for LoadPicture.
EngineImport ImportThroughEngine(const std::string& fileName, jv::Drawing& drawing, const jv::ModelSettings& rules,
                                 bool layerMode, const TProgressEvent& watch = {});

// The read gives the file to the panel's reader: read short, or nothing
// imported unless the copies of blocks stopped at their bound (no other
// reader does better there).
inline bool HandsBack(const EngineImport& read, const jv::Drawing& drawing) {
  return read.cutShort || (drawing.Elements.empty() && !read.blockCopiesCut);
}

}  // namespace jv::dwg
