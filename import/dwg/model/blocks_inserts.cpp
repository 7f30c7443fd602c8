// Blocks and the inserts that place them: boxes, matrices and the
// expansion of an insert during the layout walk.
#include <algorithm>
#include <utility>

#include "geometry/base/block_placement.h"
#include "geometry/base/file_angles.h"
#include "import/dwg/model/converter.h"
#include "import/dwg/model/drawn_entities.h"
#include "import/dwg/model/hatches.h"
#include "import/dwg/model/scope_exit.h"
#include "platform/text/ascii_case.h"

namespace jv::dwg {

namespace {

// The engine's points and matrices as the shared placement takes them.
struct Triple {
  double v[3];
};
Triple Coords(const TFPoint& p) { return {{p.X, p.Y, p.Z}}; }
struct Axes {
  double v[3][3];
};
Axes AxisRows(const TFPoint (&a)[3]) {
  Axes r;
  for (int i = 0; i < 3; ++i) {
    r.v[i][0] = a[i].X;
    r.v[i][1] = a[i].Y;
    r.v[i][2] = a[i].Z;
  }
  return r;
}
jv::SpaceMap ToSpaceMap(const TFMatrix4x3& m) {
  jv::SpaceMap s;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) s.m[i][j] = m.M[i][j];
  for (int j = 0; j < 3; ++j) s.t[j] = m.M[3][j];
  return s;
}
TFMatrix4x3 FromSpaceMap(const jv::SpaceMap& s) {
  TFMatrix4x3 m;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m.M[i][j] = s.m[i][j];
  for (int j = 0; j < 3; ++j) m.M[3][j] = s.t[j];
  return m;
}

// Deeper nesting is taken for a fault in the file: expansion stops there.
// Far deeper than drawings nest, so that a file of few blocks nested deep
// still gives its first copies up to the bound on copies.
constexpr int kMaxInsertNesting = 256;

bool IsPaperSpaceName(std::string_view Name) {
  return jv::AsciiFindNoCase(Name, "*PAPER_SPACE") != std::string_view::npos;
}

enum class Refusal { None, Cycle, TooDeep, Damaged };

// The insert would expand a block that is already being expanded further
// out, or lie deeper than the nesting limit.
Refusal ExpansionRefused(const TcdDXFBlock* Block, const TcdDXFInsert* Outer) {
  int depth = 1;
  for (const TcdDXFInsert* i = Outer; i; i = i->OwnerInsert) {
    if (i->Block == Block) return Refusal::Cycle;
    if (++depth > kMaxInsertNesting) return Refusal::TooDeep;
  }
  return Refusal::None;
}

// What a copy of an entity weighs, known before it is handed over: a
// polyline or spline gives a line a point and a hatch one a pattern
// segment; a text weighs its bytes besides.
jv::CopyWeight CopyWeightOf(TcdDXFEntity* Entity) {
  if (const auto* text = As<TcdDXFText>(Entity))
    return {1, static_cast<int64_t>(text->Text.size())};
  if (const auto* line = As<TcdDXFPolyline>(Entity))
    return {static_cast<int64_t>(std::max({line->PolyPoints.size(), line->Vertexes.size(), size_t{1}})), 0};
  if (const auto* hatch = As<TcdCADHatch>(Entity))
    return {static_cast<int64_t>(std::max(hatch->FillSegments.size() / 2, size_t{1})), 0};
  return {1, 0};
}

// The block of the insert placed in the drawing that `Inner` lies in, by
// name, or the kind of a block without one.
std::string PlacedBlockName(const TcdDXFInsert* Inner) {
  if (!Inner) return {};
  while (Inner->OwnerInsert) Inner = Inner->OwnerInsert;
  if (Inner->Block && !Inner->Block->Name.empty()) return Inner->Block->Name;
  const std::string kind = Inner->EntName();
  return kind.substr(0, kind.find(' '));
}

// Spends the copies' budget of `Counter` where the walk stands now.
void CutCopies(TcdDXFConverter& Counter, const TcdDXFInsert* Inner) {
  Counter.BlockCopies.Spend();
  if (Counter.CopiesCutIn.empty()) Counter.CopiesCutIn = PlacedBlockName(Inner);
}

// The walk's callback behind the budget of block copies: every entity
// handed over from inside an insert is a copy, taken from the budget of
// the converter whose walk expanded the outermost insert.
struct CopyCount {
  TcdCADEntityProc proc;
  void* data;
  TcdDXFConverter* converter;
};

void CountCopy(void* Data, TcdDXFEntity* Entity) {
  auto& count = *static_cast<CopyCount*>(Data);
  TcdDXFConverter& c = *count.converter;
  if (c.BlockCopies.Cut()) return;
  if (!c.BlockCopies.Take(CopyWeightOf(Entity))) {
    CutCopies(c, count.converter->Params ? count.converter->Params->Insert : nullptr);
    return;
  }
  if (count.proc) count.proc(count.data, Entity);
}

}  // namespace

void TcdDXFBlock::Loaded(TcdDXFConverter* Converter) {
  if (IsLoaded || loading_ || BeingRead) return;
  loading_ = true;
  OnScopeExit done([this] { loading_ = false; });
  if ((Flags & (kExternalReference | kResolvedReference)) && !XrefPath.empty() && !Xref) {
    auto xref = std::make_unique<TcdDXFXref>();
    xref->Layer = Layer;
    if (xref->AddCADImage(XrefPath, Converter ? Converter->Folder : std::string(),
                          Converter ? Converter->NameCodePage() : 0)) {
      xref->Loaded(Converter);
      TcdDXFXref* raw = xref.get();
      std::unique_ptr<TcdDXFEntity> child = std::move(xref);
      if (AddEntity(child)) Xref = raw;
    }
  }
  if (IsPaperSpaceName(Name) && !Entities.empty()) {
    IsPaperSpace = 1;
    PaperSpace = 2;
    TcdDXFGroup::Loaded(Converter);
    IsLoaded = 1;
    return;
  }
  ApplyBox();
  IsLoaded = PendingIndex == -1 ? 1 : 0;
}

bool TcdDXFBlock::DeleteEntity(TcdDXFEntity* Entity, bool FreeIt) {
  const auto it = std::find_if(Entities.begin(), Entities.end(),
                               [&](const auto& e) { return e.get() == Entity; });
  if (it == Entities.end()) return false;
  --AddCount;
  if (!FreeIt) it->release();
  Entities.erase(it);
  return true;
}

void TcdDXFBlock::ApplyBox() {
  Box = BadRect();
  PendingIndex = -1;
  for (size_t i = 0; i < Entities.size(); ++i) {
    TcdDXFEntity* child = Entities[i].get();
    if (!child->GetVisibility()) continue;
    if (IsExactly<TcdDXFAttdef>(child) && static_cast<TcdDXFAttdef*>(child)->Flags == 0) continue;
    UnionFRect(Box, child->GetBox());
    if (auto* insert = As<TcdDXFInsert>(child); insert && insert->PendingConverter) {
      Box = BadRect();
      PendingIndex = static_cast<int32_t>(i);
      return;
    }
  }
}

std::string TcdDXFInsert::EntName() const {
  std::string name = TcdDXFEntity::EntName();
  if (Block) name += " " + Block->Name;
  return name;
}

TFRect TcdDXFInsert::GetBox() {
  if (PendingConverter) Resolve(PendingConverter);
  return Box;
}

TcdDXFBlock* TcdDXFInsert::FindBlock(TcdDXFConverter* Converter, const std::string& Name) {
  TcdDXFBlock* found = Converter ? Converter->BlockByName(Name) : nullptr;
  if (found)
    BlockName.clear();
  else if (BlockName.empty())
    BlockName = Name;
  return found;
}

void TcdDXFInsert::Resolve(TcdDXFConverter* Converter) {
  if (!BlockName.empty()) Block = FindBlock(Converter, std::string(BlockName));
  // Loaded loads the block where it is not loaded yet. Loading it here as
  // well loaded a block still waiting for an insert twice at every level of
  // nesting: 2^n loads for n levels.
  Loaded(Converter);
}

void TcdDXFInsert::PlaceAt(const TFPoint& At) {
  InitializeMatrix();
  // The map every road that places blocks builds.
  TFPoint axes[3];
  DoNewAutoCADAxes(Extrusion, axes[0], axes[1], axes[2]);
  Matrix = FromSpaceMap(jv::InsertPlacement(ToSpaceMap(Matrix), Coords(Block->BasePoint).v, Coords(Scale).v, Angle,
                                            AxisRows(axes).v, Coords(At).v));
}

void TcdDXFInsert::Loaded(TcdDXFConverter* Converter) {
  this->Converter = Converter;
  Box = BadRect();
  if (Block) {
    // The block is being loaded further in (blocks that insert each other,
    // met from the middle of the ring): this insert adds nothing to its
    // box and waits for nothing, but it is placed all the same, for what
    // it places when it is reached from another side. Its point stays as
    // read, for a load of its own.
    if (Block->BeingLoaded()) {
      PendingConverter = nullptr;
      TFPoint at = Point;
      if (IsExtruded(Extrusion)) DoExtrusion(at, Extrusion);
      PlaceAt(at);
      return;
    }
    if (!Block->IsLoaded) Block->Loaded(Converter);
    // A block not loaded yet, still read or waiting for a block of its own,
    // is looked at again when this insert's box is asked for.
    PendingConverter = Block->IsLoaded ? nullptr : Converter;
  }
  if (!Block || (Block->Entities.empty() && Attribs.empty()) || PendingConverter) return;
  if (Block->Xref && Converter &&
      std::find(Converter->XRefs.begin(), Converter->XRefs.end(), Block->Xref) == Converter->XRefs.end())
    Converter->XRefs.push_back(Block->Xref);
  Box = Block->Box;
  if (IsExtruded(Extrusion)) DoExtrusion(Point, Extrusion);
  PlaceAt(Point);
  if (!Block->Entities.empty() && !IsBadRect(Box)) {
    TransRectCorners(Box, Matrix);
    if (Columns > 1 || Rows > 1) {
      const TFRect one = Box;
      for (const auto& [c, r] : {std::pair{Columns - 1, 0}, {0, Rows - 1}, {Columns - 1, Rows - 1}}) {
        TFRect far = one;
        const TFPoint d = CellOffset(std::max(c, 0), std::max(r, 0));
        OffsetFRect(far, d.X, d.Y, d.Z);
        UnionFRect(Box, far);
      }
    }
  }
  for (const auto& a : Attribs)
    if (!(static_cast<TcdDXFAttrib*>(a.get())->Flags & TcdDXFAttdef::kInvisible))
      UnionFRect(Box, a->GetBox());
  if (!Layer && Converter) Layer = Converter->LayerByName("0");
}

void TcdDXFInsert::Invoke(TcdDXFConverter* Conv, TcdCADEntityProc Proc, void* Data) {
  Invoking = Conv && Conv->ExpandInserts && Block ? 1 : 0;
  if (!Invoking) {
    if (Proc) Proc(Data, this);
    return;
  }
  // Called outside a walk: a record of its own for this expansion.
  TcdCADIterate own_record;
  const bool borrowed = !Conv->Params;
  if (borrowed) Conv->Params = &own_record;
  OnScopeExit unset([&] {
    if (borrowed) Conv->Params = nullptr;
  });
  TcdCADIterate& params = *Conv->Params;
  // Past the bound the walk ends quickly: no insert expands any more.
  const bool counted = Proc == CountCopy;
  TcdDXFConverter& counter = counted ? *static_cast<CopyCount*>(Data)->converter : *Conv;
  // Every insert met counts, expanded or not: nesting past the limit or
  // blocks that hold only inserts would else be walked one by one without
  // end, billions of them from a small file.
  if (!counter.BlockCopies.Cut() && ++counter.InsertsMet > counter.MaxInsertsMet)
    CutCopies(counter, params.Insert ? params.Insert : this);
  if (counter.BlockCopies.Cut()) {
    Invoking = 0;
    return;
  }
  // Turned, scaled or extruded by what no file means: damage, handed over
  // unexpanded so that the walk names it as left out.
  const bool damaged = !IsFileAngle(Angle, 360) || !IsFileScale(Scale.X) || !IsFileScale(Scale.Y) ||
                       !IsFileScale(Scale.Z) || !IsFileDirection(Extrusion.X, Extrusion.Y, Extrusion.Z);
  switch (damaged ? Refusal::Damaged : ExpansionRefused(Block, params.Insert)) {
    case Refusal::None: break;
    case Refusal::Cycle:
    case Refusal::Damaged:
    case Refusal::TooDeep:
      // Handed over unexpanded, so that the walk names it as left out.
      Invoking = 0;
      if (Proc) Proc(Data, this);
      return;
  }
  CopyCount count{Proc, Data, Conv};
  // A multi-line text placed in the drawing itself is no copy: its runs
  // hold no more than its own text.
  const bool ownText = !params.Insert && As<TcdDXFMText>(this);
  if (!counted && !ownText) {
    Proc = CountCopy;
    Data = &count;
  }
  // An insert of a referenced drawing places that drawing's blocks in the
  // main drawing.
  TFMatrix4x3 up;
  TcdDXFConverter* main = Converter ? Converter->GetMainConverter(up) : nullptr;
  const TFMatrix4x3 saved_transform = main ? main->GetTransform3d() : IdentityMat();
  if (main) main->SetTransform3d(MatXMat(Matrix, up));

  const TcdCADIterate saved = params;
  const TFMatrix4x3* saved_attrib_matrix = AttribMatrix;
  {
    OnScopeExit restore([&] {
      AttribMatrix = saved_attrib_matrix;
      params = saved;
      OwnerInsert = params.Insert;
      if (main) main->SetTransform3d(saved_transform);
      Invoking = 0;
    });
    AttribMatrix = &saved.Matrix;
    OwnerInsert = params.Insert;
    params.Insert = this;
    params.XScale = params.YScale = 0;
    params.Color = GetColor();
    for (const auto& a : Attribs) {
      auto* attrib = static_cast<TcdDXFAttrib*>(a.get());
      TcdDXFAttdef* def = nullptr;
      for (const auto& c : Block->Entities)
        if (auto* d = As<TcdDXFAttdef>(c.get()); d && d->Tag == attrib->Tag) {
          def = d;
          break;
        }
      // An attribute marked invisible shows nothing, nor does its
      // definition in its place.
      if (def && !(def->Flags & TcdDXFAttdef::kConstant)) def->SkipOnce = true;
      if (!(attrib->Flags & TcdDXFAttdef::kInvisible)) attrib->Invoke(Conv, Proc, Data);
    }
    params.XScale = params.YScale = 0;
    params.Matrix = MatXMat(Matrix, params.Matrix);
    if (Conv->OnInsert) Conv->OnInsert.Code(Conv->OnInsert.Data, this);
    TcdDXFBlock* block = Block;
    OnScopeExit space([block, own = block->GetPaperSpace()] { block->SetPaperSpace(own); });
    block->SetPaperSpace(GetPaperSpace());
    // Every copy of an array is taken from the copies' budget, one that
    // hands over nothing as well: a huge array of such a block ends there
    // too.
    TcdDXFConverter& counter = ownText ? *Conv : *static_cast<CopyCount*>(Data)->converter;
    const int32_t columns = std::max(Columns, 1), rows = std::max(Rows, 1);
    for (int32_t row = 0; row < rows && !counter.BlockCopies.Cut(); ++row) {
      for (int32_t column = 0; column < columns && !counter.BlockCopies.Cut(); ++column) {
        const int64_t before = counter.BlockCopies.Taken().elements;
        if (row > 0 || column > 0) {
          const TFPoint d = CellOffset(column, row);
          TFMatrix4x3 cell = Matrix;
          cell.M[3][0] += d.X;
          cell.M[3][1] += d.Y;
          cell.M[3][2] += d.Z;
          params.Matrix = MatXMat(cell, saved.Matrix);
        }
        block->Iterate(Conv, Proc, Data);
        const bool empty = counter.BlockCopies.Taken().elements == before && (row > 0 || column > 0);
        if (empty && !counter.BlockCopies.Take({1, 0})) CutCopies(counter, this);
      }
    }
  }
  if (Conv->OnInsert) Conv->OnInsert.Code(Conv->OnInsert.Data, this);
}

TFPoint TcdDXFInsert::CellOffset(int32_t Column, int32_t Row) const {
  TFMatrix4x3 turn;
  MatFromExtr(Extrusion, turn, Angle);
  return PtXMat({Column * ColumnSpacing, Row * RowSpacing, 0}, turn);
}

void TcdDXFInsert::AssignEntity(TcdDXFEntity* Source) {
  TcdDXFCustomVertex::AssignEntity(Source);
  auto* src = As<TcdDXFInsert>(Source);
  if (!src || src == this) return;
  Angle = src->Angle;
  Attribs.clear();
  for (const auto& a : src->Attribs) {
    auto copy = std::make_unique<TcdDXFAttrib>();
    copy->AssignEntity(a.get());
    copy->Loaded(Converter);
    Attribs.push_back(std::move(copy));
  }
  Block = src->Block;
  Color = src->Color;
  Extrusion = src->Extrusion;
  Matrix = src->Matrix;
  BlockName = src->BlockName;
  OwnerInsert = src->OwnerInsert;
  PendingConverter = src->PendingConverter;
  Scale = src->Scale;
  Columns = src->Columns;
  Rows = src->Rows;
  ColumnSpacing = src->ColumnSpacing;
  RowSpacing = src->RowSpacing;
  own_attrib_matrix_ =
      src->AttribMatrix ? std::make_unique<TFMatrix4x3>(*src->AttribMatrix) : nullptr;
  AttribMatrix = own_attrib_matrix_.get();
}

void TcdDXFAttdef::AssignEntity(TcdDXFEntity* Source) {
  TcdDXFText::AssignEntity(Source);
  if (auto* def = As<TcdDXFAttdef>(Source); def && def != this) {
    Tag = def->Tag;
    Flags = def->Flags;
  }
  SkipOnce = false;
  Other.reset();
}

TcdDXFAttrib* TcdDXFInsert::Attrib(const std::string& Tag, TFPoint& Point) const {
  for (const auto& a : Attribs) {
    auto* attrib = static_cast<TcdDXFAttrib*>(a.get());
    if (attrib->Tag != Tag) continue;
    if (AttribMatrix) Point = PtXMat(attrib->StartPoint, *AttribMatrix);
    return attrib;
  }
  return nullptr;
}

TcdDXFLayer* TcdDXFInsert::RealLayer() const {
  if (!OwnerInsert || (Layer && Layer->Name != "0")) return Layer;
  return OwnerInsert->RealLayer();
}

int32_t TcdDXFInsert::RealColor(int32_t C) const {
  if (C != clByLayer) return C;
  if (Color != clByLayer || !OwnerInsert) return Color;
  return OwnerInsert->RealColor(Color);
}

void InvokeExpanded(TcdDXFInsert& Insert, TcdDXFConverter* Converter, TcdCADEntityProc Proc, void* Data) {
  const uint8_t expand = Converter->ExpandInserts;
  OnScopeExit restore([&] { Converter->ExpandInserts = expand; });
  Converter->ExpandInserts = 1;
  Insert.Invoke(Converter, Proc, Data);
}

}  // namespace jv::dwg
