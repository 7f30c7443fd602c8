// The walk of a loaded CAD model into elements of the current page: lines,
// arcs, circles, ellipses, points and texts; what gives nothing is counted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <map>
#include <optional>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/files/dxf_export_marks.h"
#include "core/files/imported_layer_names.h"
#include "core/model/drawing.h"
#include "core/model/model_settings.h"
#include "core/model/stored_texts.h"
#include "import/dwg/model/cad_colors.h"
#include "import/dwg/model/layout_walk.h"

namespace jv::dwg {

class TcdDXFConverter;
class TcdDXFLayer;
class TcdLines;

struct ImportTarget {
  jv::Drawing& drawing;
  jv::ModelSettings rules;
  // Makes the named layer current before an entity's elements are made;
  // false leaves the entity out. Asked once per layer of the file: the
  // walk remembers the drawing's current layer it made, or the refusal.
  std::function<bool(const std::string&)> selectLayer;
  // Out: the kinds of the entities that gave no element, with their
  // counts, the readers' unread ones included.
  std::map<std::string, int> leftOut = {};
  // Out: the entities left out because selectLayer refused their layer.
  size_t refusedByLayer = 0;
  // Out: texts or layer names longer than a drawing keeps were shortened.
  bool shortened = false;
  // Out: the entities of the paper space (layouts) left out: those of
  // every layout the read did not take.
  size_t paperSpaceLeftOut = 0;
  // The names selectLayer is given: the file's layer names in Shift-JIS,
  // made on the reading thread once the first entity goes on a layer (the
  // file's tables are read by then), with what they replaced.
  std::optional<jv::ImportedLayerNames> layerNames = std::nullopt;
};

// What a drawing keeps of an element's text and of a layer's name, in bytes.
inline constexpr size_t kMaxKeptTextBytes = jv::kStoredTextBytes;
inline constexpr size_t kMaxKeptLayerNameBytes = 255;

// What the walk asks of an entity's class, found once per class: the class
// tests cost more than the rest of a plain entity's walk.
struct WalkedClass {
  enum class Shape : uint8_t { Face, Solid, ShapeRef, Point, Line, Ellipse, Arc, Circle, Spline, Polyline, Text,
                               Hatch, Other };
  Shape shape = Shape::Other;
  bool arc = false, ellipse = false, text = false, shapeRef = false, hatch = false;  // damage checks
  bool penLine = false;
  // Its walk reads nothing of the model but the entity: it may be walked
  // on another thread while the read goes on.
  bool alone = false;
  bool nothingLost = false;  // gives no element and loses nothing
  bool table = false;        // draws through its cells' block, when the file has it
};

// The state of one walk: where it puts the elements, the insert and matrix
// it is in, the kinds that gave nothing.
struct EntityWalk {
  ImportTarget& target;
  TcdCADIterate& params;
  std::map<std::string, int> leftOut = {};
  // The converter walked: which of the program's exports it read.
  const TcdDXFConverter* converter = nullptr;
  // The export kind where no converter is at hand.
  jv::DxfExportKind exportKind = jv::DxfExportKind::Foreign;
  // An export's line types by the patterns its entities point to, found
  // on the first entity (the tables come before the entities).
  bool exportLineTypesFound = false;
  std::vector<std::pair<const TcdLines*, int>> exportLineTypes = {};
  // The drawing's layer each of the model's layers went to, -1 where it
  // was refused (the layers live as long as the model).
  std::unordered_map<const void*, int> chosenLayers = {};
  // The classes met, and the last colour's index.
  std::vector<std::pair<const std::type_info*, WalkedClass>> classes = {};
  bool colourKnown = false;
  uint32_t lastColour = 0;
  int lastColourIndex = 0;
  // The multi-line text whose runs were last found standing on edge: it is
  // named once, not once a run.
  const void* edgeOnOwner = nullptr;
  // The entity being converted lost what it shows (a line too short to
  // hold, a text standing on edge) though it made no element: it is named
  // where its walk ends, on whichever thread walked it.
  bool lost = false;
};

// The walk of an import, made before the converter reads: the reader hands
// it the model's entities as it reads them (the converter's ModelStream),
// and Finish walks the converter's current layout for what the read kept,
// with inserts expanded. When that layout gives nothing, the first other
// layout that gives something is walked instead.
class HandedWalk;

class ImportWalk {
 public:
  ImportWalk(TcdDXFConverter& Converter, ImportTarget& Target);
  ImportWalk(const ImportWalk&) = delete;
  ImportWalk& operator=(const ImportWalk&) = delete;
  // Ends the walk on the second thread without waiting for it.
  ~ImportWalk();
  // Called once the read has ended; the converter hands nothing more.
  // Gives the left-out kinds, the readers' unread ones included, to the
  // target. A walk whose read failed is dropped without it: the converter
  // went with the failed read.
  void Finish();
  // Called when the read failed, before the failure goes on: the walk of
  // what the read handed over ends. Gives the walk's own failure, which
  // came first, if it failed.
  std::exception_ptr EndAfterFailure() noexcept;

 private:
  void Stream(std::unique_ptr<TcdDXFEntity>& Entity);

  TcdDXFConverter& converter_;
  TcdCADIterate params_;
  EntityWalk walk_;
  size_t before_;  // the drawing's elements before the walk
  // Plain entities of a streamed read are walked on a second thread.
  std::unique_ptr<HandedWalk> handed_;
  bool handedOff_ = false;  // no second thread could be had
};

// The walk of a converter that has read already.
void WalkIntoDrawing(TcdDXFConverter& Converter, ImportTarget& Target);

}  // namespace jv::dwg
