// Pen lines, lines, points and solids: patterns, dash pieces and boxes.
#include "import/dwg/model/converter.h"
#include "import/dwg/model/drawn_entities.h"

namespace jv::dwg {

namespace {

TFRect BoxOfPoint(const TFPoint& p) { return {p.X, p.Y, p.Z, p.X, p.Y, p.Z}; }

}  // namespace

// Value is in hundredths of the unit of Thickness, so 25 gives 0.25. A thickness that is already
// set wins: the weight only fills in a zero.
void TcdDXFPenLine::SetLWeight(int Value) {
  if (Thickness == 0) Thickness = static_cast<float>(Value) / 100.0f;
}

// Lines points into the line type and copies nothing, so the line type must outlive this use. Null
// selects the default pattern instead of leaving Lines null.
void TcdDXFPenLine::SetLType(TcdDXFLineType* Value) {
  Lines = Value ? &Value->Lines : &DefaultLines();
}

TFRect TcdDXFPenLine::GetBox() { return BoxOfPoint(Point1); }

void TcdDXFPenLine::Loaded(TcdDXFConverter*) {
  if (IsExtruded(Extrusion)) DoExtrusion(Point1, Extrusion);
}

void TcdDXFPenLine::AssignEntity(TcdDXFEntity* Source) {
  TcdDXFPenEntity::AssignEntity(Source);
  auto* src = As<TcdDXFPenLine>(Source);
  if (!src || src == this) return;
  Extrusion = src->Extrusion;
  Layer = src->Layer;
  Lines = src->Lines;
  LineTypeScale = src->LineTypeScale;
  Pen = src->Pen;
  Point1 = src->Point1;
  Thickness = src->Thickness;
  ZThick = src->ZThick;
}

// Half the thickness goes on each side, so 0.5 moves every edge out by 0.25. Z stays as it is.
void TcdDXFPenLine::AddThickness(TFRect& Box) const {
  if (Thickness <= 0) return;
  const double h = Thickness / 2.0;
  Box.Left -= h;
  Box.Bottom -= h;
  Box.Right += h;
  Box.Top += h;
}

// The entity's own pattern comes first, then its layer's, then the default one, so Lines is never
// null afterwards. ScaleLines relies on that.
void TcdDXFPenLine::SetLines() {
  if (!Lines) Lines = Layer ? Layer->Lines : nullptr;
  if (!Lines) Lines = &DefaultLines();
  Lines->Check();
}

// Keeps a private copy, so the pattern no longer depends on the lifetime of Source.
void TcdDXFPenLine::SetFLines(const TcdLines& Source) {
  own_lines_ = std::make_unique<TcdLines>();
  own_lines_->Assign(Source);
  Lines = own_lines_.get();
}

// The scale is stored in the pattern, which other entities may share, so set it right before
// cutting dashes. A drawing scale of 2 and a line scale of 0.5 give 1.
void TcdDXFPenLine::ScaleLines(TcdDXFConverter* Converter) {
  const double drawing = Converter ? Converter->GetLScale() : 1.0;
  Lines->SetScale(drawing * GetLineTypeScale());
}

TFRect TcdDXFLine::GetBox() {
  TFRect r = TcdDXFPenLine::GetBox();
  ExpandFRect(r, Point2);
  AddZThick(r);
  AddThickness(r);
  return r;
}

void TcdDXFLine::AddZThick(TFRect& Box) const {
  if (ZThick == 0) return;
  ExpandFRect(Box, {Point1.X, Point1.Y, Point1.Z + ZThick});
  ExpandFRect(Box, {Point2.X, Point2.Y, Point2.Z + ZThick});
}

bool TcdDXFLine::GetBoxPoints(bool AllCorners, TcdCADPointProc Proc, void* Data) {
  // With a Z thickness the two ends no longer bound the line, so the base class supplies the
  // points.
  if (ZThick != 0) return TcdDXFEntity::GetBoxPoints(AllCorners, Proc, Data);
  if (Proc) {
    Proc(Data, Point1);
    Proc(Data, Point2);
  }
  return true;
}

void TcdDXFLine::AssignEntity(TcdDXFEntity* Source) {
  TcdDXFPenLine::AssignEntity(Source);
  if (auto* src = As<TcdDXFLine>(Source); src && src != this) Point2 = src->Point2;
}

void TcdDXFLine::Loaded(TcdDXFConverter* Converter) {
  // The layer must be known before SetLines, which may take its pattern from it.
  if (!Layer && Converter) Layer = Converter->LayerByName("0");
  SetLines();
  ScaleLines(Converter);
  // Line throws on a non-empty list, so points of an earlier load have to go first.
  DottedPoints.clear();
  // An import reads a solid line's ends themselves; a copy of them in
  // every line cost a heap block each.
  if (Lines->IsSolid() && Converter && Converter->ImportMode == TcdImportMode::imImport)
    std::vector<TFPoint>().swap(DottedPoints);
  else if (Lines->IsSolid())
    DottedPoints = {Point1, Point2};
  else
    Lines->Line(Point1, Point2, DottedPoints);
}

bool TcdDXFPoint::GetBoxPoints(bool, TcdCADPointProc Proc, void* Data) {
  if (Proc) Proc(Data, Point1);
  return true;
}

void TcdDXFPoint::Loaded(TcdDXFConverter* Converter) {
  // Both ends must coincide before the line is loaded: a solid pattern then stores two equal
  // points, which is a dot.
  Point2 = Point1;
  TcdDXFLine::Loaded(Converter);
}

TFRect TcdDXFSolid::GetBox() {
  TFRect r = TcdDXFLine::GetBox();
  ExpandFRect(r, Point3);
  ExpandFRect(r, Point4);
  AddThickness(r);
  return r;
}

bool TcdDXFSolid::GetBoxPoints(bool AllCorners, TcdCADPointProc Proc, void* Data) {
  // The line reports its points first; the other two corners follow whether or not there is a Z
  // thickness.
  const bool result = TcdDXFLine::GetBoxPoints(AllCorners, Proc, Data);
  if (Proc) {
    Proc(Data, Point3);
    Proc(Data, Point4);
  }
  return result;
}

void TcdDXFSolid::Loaded(TcdDXFConverter* Converter) {
  TcdDXFLine::Loaded(Converter);
  if (!IsExtruded(Extrusion)) return;
  for (TFPoint* p : {&Point1, &Point2, &Point3, &Point4}) DoExtrusion(*p, Extrusion);
}

}  // namespace jv::dwg
