// Leaders: a straight or smoothed path with an arrow at its first vertex.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "import/dwg/model/converter.h"
#include "import/dwg/model/drawn_entities.h"
#include "import/dwg/model/name_case.h"

namespace jv::dwg {

namespace {

constexpr const char* kArrowBlockName = "Filled_arrow_for_leader";
// Must stay in upper case, because FindBlockByPointer upper-cases the ID it looks for and compares
// it with OwnerID as stored.
constexpr const char* kNewBlockID = "#NEWBLOCKID";

double HeaderNumber(TcdDXFConverter* Converter, const char* Name) {
  // Text that is no number, and infinite or NaN values, give 1, which leaves a product unchanged.
  const double v = ConvToFloatDef(Converter->HeadVar(Name, 40), 1.0);
  return std::isfinite(v) ? v : 1.0;
}

}  // namespace

void TcdDXFLeader::SetColor(int32_t Value) {
  TcdDXFSpline::SetColor(Value);
  // The arrow is drawn through its own insert, which has to be given the new colour separately.
  ArrowInsert->SetColor(Value);
}

TcdDXFBlock* TcdDXFLeader::FindBlockByPointer(TcdDXFConverter* Converter, const std::string& ID) const {
  const std::string wanted = UpperCased(ID);
  for (int i = 0; Converter && i < Converter->GetCount(csBlocks); ++i)
    if (auto* b = As<TcdDXFBlock>(Converter->GetBlock(i)); b && b->OwnerID == wanted) return b;
  return nullptr;
}

void TcdDXFLeader::Loaded(TcdDXFConverter* Converter) {
  const int n = static_cast<int>(Controls.size()) - 1;
  ArrowShown = false;
  if (n <= 0) {
    TcdDXFSpline::Loaded(Converter);
    return;
  }
  ArrowPoint = Controls[0];
  LastPoint = Controls[n];
  int k = 1;
  // The arrow points from the first vertex that differs from the tip in X or Y, so repeated points
  // at the start are skipped. With the tip at (0,0) and that vertex at (3,4), acos(-3/5) is about
  // 126.9 degrees, and the negative Y difference turns it into -126.9. The clamp keeps rounding
  // from pushing acos out of its domain.
  for (int i = 1; i <= n; ++i) {
    const TFPoint& p = Controls[i];
    const double d = std::hypot(ArrowPoint.X - p.X, ArrowPoint.Y - p.Y);
    if (d < 1e-6) continue;
    double angle = Degree(std::acos(std::clamp((ArrowPoint.X - p.X) / d, -1.0, 1.0)));
    if (ArrowPoint.Y - p.Y < 0) angle = -angle;
    ArrowAngle = static_cast<float>(angle);
    k = i;
    break;
  }
  // A spline path passes through the leader's vertices.
  ThroughControls = SplinePath != 0;
  TcdDXFSpline::Loaded(Converter);
  LoadInsert(Converter, k);
}

void TcdDXFLeader::LoadInsert(TcdDXFConverter* Converter, int K) {
  ArrowInsert->Layer = Layer;
  ArrowShown = false;
  if (!HasArrow || !Converter || K <= 0 || K >= static_cast<int>(Controls.size())) return;
  // A size or scale of 0 counts as not given and is taken from the drawing's header.
  if (ArrowSize == 0) ArrowSize = ToSingle(HeaderNumber(Converter, "$DIMASZ"));
  if (DimScale == 0) DimScale = ToSingle(HeaderNumber(Converter, "$DIMSCALE"));
  const double size = double(DimScale) * ArrowSize;
  // The arrow is left out when it would take more than 70% of the distance to vertex K: a size of
  // 2.5 fits a distance of 4 (limit 2.8) but not 3 (limit 2.1).
  if (size > 0.7 * DistanceF(Controls[0], Controls[K])) return;
  if (!ArrowInsert->Block) {
    TcdDXFBlock* block = FindBlockByPointer(Converter, ArrowBlockID);
    // Second choice is the arrow block built below by an earlier leader, so that one block serves
    // them all.
    if (!block) block = FindBlockByPointer(Converter, kNewBlockID);
    if (!block) {
      auto built = std::make_unique<TcdDXFBlock>();
      built->Name = kArrowBlockName;
      built->OwnerID = kNewBlockID;
      built->Layer = Layer;
      auto solid = std::make_unique<TcdDXFSolid>();
      if (Converter->OnCreate) Converter->OnCreate.Code(Converter->OnCreate.Data, solid.get());
      // A triangle with its tip at the origin, pointing along +X, 1 long and 1/3 wide; the
      // insert's scale is therefore the arrow's length, and its angle turns the arrow about the
      // tip.
      solid->Point1 = {-1, 1.0 / 6, 0};
      solid->Point2 = {0, 0, 0};
      solid->Point3 = {-1, 1.0 / 6, 0};
      solid->Point4 = {-1, -1.0 / 6, 0};
      solid->SetColor(Pen.Color);
      solid->Layer = Layer;
      solid->Loaded(Converter);
      std::unique_ptr<TcdDXFEntity> child = std::move(solid);
      built->AddEntity(child);
      built->Loaded(Converter);
      // The block is shared, so its parts take their colour from each leader's insert.
      for (const auto& e : built->Entities) e->SetColor(clByBlock);
      block = built.get();
      std::unique_ptr<TcdDXFEntity> entry = std::move(built);
      // If the section refuses the block, this returns before ArrowInsert could keep a pointer to
      // it.
      if (!Converter->Sections[csBlocks]->AddEntity(entry)) return;
    }
    ArrowInsert->Block = block;
  }
  if (!ArrowInsert->Block->Entities.empty()) ArrowInsert->Block->Entities.front()->SetVisibility(true);
  ArrowInsert->Angle = ArrowAngle;
  const float s = ToSingle(size);
  ArrowInsert->Scale = {s, s, s};
  ArrowInsert->SetColor(Pen.Color);
  ArrowInsert->Point = ArrowPoint;
  ArrowInsert->Loaded(Converter);
  UnionFRect(Box, ArrowInsert->GetBox());
  // Set last, so each early return above leaves the leader without an arrow in Invoke.
  ArrowShown = true;
}

void TcdDXFLeader::Invoke(TcdDXFConverter* Converter, TcdCADEntityProc Proc, void* Data) {
  TcdDXFEntity::Invoke(Converter, Proc, Data);
  if (ArrowShown && Converter) InvokeExpanded(*ArrowInsert, Converter, Proc, Data);
}

}  // namespace jv::dwg
