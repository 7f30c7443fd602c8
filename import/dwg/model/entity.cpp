/*
 * Gives the base entity classes their shared behaviour. A walk calls Invoke, which hands the
 * entity to the callback only if IsInvoke lets it pass the converter's clipping. Copying runs down
 * the AssignEntity chain: each override calls its base first, and the pen and vertex classes then
 * take their own fields only when As finds the source to be of their class. IsInvoke and
 * GetBoxPoints both build on the virtual GetBox, which gives a bad box here.
 */
#include "import/dwg/model/entity.h"

#include <cctype>

#include "import/dwg/model/converter.h"
#include "import/dwg/model/layout_walk.h"
#include "import/dwg/model/table_items.h"
#include "import/dwg/model/text_codepages.h"
#include "platform/text/ascii_case.h"

namespace jv::dwg {

namespace {

std::string Trim(const std::string& s) {
  // The casts matter: isspace is undefined for negative char values, which bytes above 127 can be.
  // An all-blank string comes back empty.
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

TFRect PointBox(const TFPoint& p) { return {p.X, p.Y, p.Z, p.X, p.Y, p.Z}; }

}  // namespace

TFRect TcdDXFEntity::GetBox() { return BadRect(); }

bool TcdDXFEntity::GetVisible() const {
  // An entity without a layer, such as a TcdDXFVertex, depends on its own visibility alone.
  if (const TcdDXFLayer* layer = GetLayer(); layer && (layer->GetFrozen() || !layer->GetVisible()))
    return false;
  return GetVisibility();
}

void TcdDXFEntity::Invoke(TcdDXFConverter* Converter, TcdCADEntityProc Proc, void* Data) {
  if (Proc && IsInvoke(Converter)) Proc(Data, this);
}

// Only a viewport's walk of model space clips: then entities wholly outside
// the viewport's clip box are skipped.
bool TcdDXFEntity::IsInvoke(TcdDXFConverter* Converter) {
  if (!Converter || Converter->ImportMode != TcdImportMode::imImport || !Converter->Clipping)
    return true;
  const TFMatrix4x3 m = Converter->Params ? Converter->Params->Matrix : IdentityMat();
  return FRectClipState(GetBox(), Converter->ClipBox, m) != -1;
}

std::string TcdDXFEntity::EntName() const {
  const char* start = GetSrcStart();
  const char* end = GetSrcEnd();
  if (start && end) {
    const char* p = start;
    std::string line;
    ReadBufferLine(line, p, end);
    // DXF text comes as pairs of lines, a group code and its value; code 0 carries the object's
    // type name. Any other code, or a blank name, falls through to the class name.
    if (Trim(line) == "0") {
      ReadBufferLine(line, p, end);
      line = Trim(line);
      if (!line.empty()) return line;
    }
  }
  std::string name = ClassName();
  for (char& c : name) c = jv::AsciiUpper(c);
  // Upper-casing came first so that this test matches "Tcd". TcdDXFVertex becomes TCDDXFVERTEX,
  // then VERTEX.
  if (name.rfind("TCD", 0) == 0 && name.size() >= 6) name.erase(0, 6);
  return name;
}

bool TcdDXFEntity::GetBoxPoints(bool AllCorners, TcdCADPointProc Proc, void* Data) {
  const TFRect b = GetBox();
  // With a bad box or no Proc nothing is called, and the result is the same false as after a
  // normal run.
  if (IsBadRect(b) || !Proc) return false;
  const double x1 = b.Left, y1 = b.Top, z1 = b.Z1, x2 = b.Right, y2 = b.Bottom, z2 = b.Z2;
  Proc(Data, {x1, y1, z1});
  Proc(Data, {x2, y2, z2});
  if (AllCorners) {
    const TFPoint rest[6] = {{x1, y1, z2}, {x1, y2, z1}, {x1, y2, z2},
                             {x2, y1, z1}, {x2, y1, z2}, {x2, y2, z1}};
    for (const TFPoint& p : rest) Proc(Data, p);
  }
  return false;
}

void TcdDXFObjectEntity::AssignEntity(TcdDXFEntity* Source) {
  TcdDXFEntity::AssignEntity(Source);
  if (!Source) return;
  // The virtual getters let any entity serve as source; one that lacks a property gives the base
  // default, such as handle -1. The pointers are shared, not cloned, so the source text must
  // outlive both objects.
  Converter = Source->GetConverter();
  Layer = Source->GetLayer();
  OnDraw = Source->GetOnDraw();
  PaperSpace = Source->GetPaperSpace();
  SrcEnd = Source->GetSrcEnd();
  SrcStart = Source->GetSrcStart();
  Visibility = Source->GetVisibility() ? 1 : 0;
  Handle = Source->GetHandle();
}

void TcdDXFObjectEntity::Draw() {
  if (OnDraw) OnDraw.Code(OnDraw.Data, this);
}

void TcdDXFPenEntity::AssignEntity(TcdDXFEntity* Source) {
  TcdDXFObjectEntity::AssignEntity(Source);
  if (auto* pen = As<TcdDXFPenEntity>(Source)) Pen = pen->Pen;
}

TFRect TcdDXFCustomVertex::GetBox() { return PointBox(Point); }

void TcdDXFCustomVertex::AssignEntity(TcdDXFEntity* Source) {
  TcdDXFObjectEntity::AssignEntity(Source);
  if (auto* v = As<TcdDXFCustomVertex>(Source)) Point = v->Point;
}

TFRect TcdDXFVertex::GetBox() { return PointBox(Point); }

void TcdDXFVertex::AssignEntity(TcdDXFEntity* Source) {
  TcdDXFEntity::AssignEntity(Source);
  auto* v = As<TcdDXFVertex>(Source);
  if (!v || v == this) return;
  Point = v->Point;
  // Each vertex owns its index array, so it is cloned; a source without one clears the old array
  // here.
  PolyFaceIndexes = v->PolyFaceIndexes ? std::make_unique<std::array<int32_t, 4>>(*v->PolyFaceIndexes)
                                       : nullptr;
  Bulge = v->Bulge;
  EndWidth = v->EndWidth;
  Flags = v->Flags;
  StartWidth = v->StartWidth;
}

std::array<int32_t, 4>& TcdDXFVertex::NewPolyFaceIndexes() {
  if (!PolyFaceIndexes) PolyFaceIndexes = std::make_unique<std::array<int32_t, 4>>();
  return *PolyFaceIndexes;
}

}  // namespace jv::dwg
