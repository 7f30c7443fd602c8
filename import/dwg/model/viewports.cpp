// Paper-space viewports walk the model through their view; the VPORT
// table entry only tells the converter that the drawing has one.
#include <algorithm>
#include <unordered_set>

#include "import/dwg/model/converter.h"
#include "import/dwg/model/groups.h"
#include "import/dwg/model/layout_walk.h"
#include "import/dwg/model/layouts.h"
#include "import/dwg/model/scope_exit.h"
#include "import/dwg/model/table_items.h"

namespace jv::dwg {

namespace {

// Linear search in list order: empty slots are skipped and the first entity with the handle wins.
TcdDXFEntity* ByHandle(const TcdDXFEntity& List, int32_t Handle) {
  for (int i = 0; i < List.GetCount(); ++i)
    if (TcdDXFEntity* e = List.GetEntity(i); e && e->GetHandle() == Handle) return e;
  return nullptr;
}

}  // namespace

// A viewport with Status 0 still reports its frame although its model is not drawn. Invoke treats
// it the same way and passes on the entity alone.
TFRect TcdDXFViewport::GetBox() { return GetDrawModel() || Status == 0 ? Box : BadRect(); }

// The off flag overrules the rest. Without an Owner, Status must be at least 1, and ValueA 1 also
// asks for an ID of at least 1: Status 2, ValueA 1, ID 0 gives false. With an Owner, ID alone
// decides.
bool TcdDXFViewport::GetDrawModel() const {
  if (StatusFlags & kOff) return false;
  if (!Owner) return !(Status < 1 || (ValueA == 1 && ID < 1));
  return ID >= 1;
}

// A boundary already set wins over the handle, and handle 0 means there is none. An owned viewport
// looks among its owner's entities, any other in the entities section, which needs a Converter.
TcdDXFEntity* TcdDXFViewport::GetBoundary(TcdDXFConverter* Converter) const {
  if (Boundary) return Boundary;
  if (BoundaryHandle == 0) return nullptr;
  if (Owner) return ByHandle(*Owner, BoundaryHandle);
  return Converter ? ByHandle(*Converter->GetSection(csEntities), BoundaryHandle) : nullptr;
}

void TcdDXFViewport::Loaded(TcdDXFConverter* Converter) {
  Box.Left = Center.X - Width / 2.0;
  Box.Top = Center.Y + Height / 2.0;
  Box.Right = Center.X + Width / 2.0;
  Box.Bottom = Center.Y - Height / 2.0;
  Box.Z1 = Box.Z2 = 0;
  Frame = Box;
  // Zero heights are replaced before the division. Height 10 over ViewHeight 200 gives a scale of
  // 0.05; a ViewHeight of 0 gives 1.
  const double height = Height == 0 ? 1.0 : Height;
  const double view = ViewHeight == 0 ? height : ViewHeight;
  const double s = height / view;
  Scale = {s, s, s};
  // A zero vector has no direction to look along, so the view falls back to looking down the Z
  // axis.
  if (ViewDirection.X == 0 && ViewDirection.Y == 0 && ViewDirection.Z == 0) ViewDirection = {0, 0, 1};
  GetViewTwistMatrix(ViewDirection, ViewMatrix, TwistAngle);
  const TFPoint t = PtXMat(ViewTarget, ViewMatrix);
  // Chosen so that the target plus ViewCenter lands on Center. With t.X 3, ViewCenter.X 7, s 0.05
  // and Center.X 5 the move is 4.5, and view X 10 goes to 10 * 0.05 + 4.5 = 5.
  const TFPoint move{Center.X - (t.X + ViewCenter.X) * s, Center.Y - (t.Y + ViewCenter.Y) * s, Center.Z - t.Z * s};
  ViewMatrix = MatXMat(ViewMatrix, StdMat(Scale, move));
  PaperSpace = 1;
  TcdDXFPenEntity::Loaded(Converter);
}

void TcdDXFViewport::Invoke(TcdDXFConverter* Converter, TcdCADEntityProc Proc, void* Data) {
  if (!GetDrawModel()) {
    if (Status == 0) TcdDXFPenEntity::Invoke(Converter, Proc, Data);
    return;
  }
  TcdDXFPenEntity::Invoke(Converter, Proc, Data);
  if (!Converter) return;

  TFMatrix4x3 ignored;
  TcdDXFConverter* main = Converter->GetMainConverter(ignored);
  TcdDXFConverter* own = GetConverter();
  const TFMatrix4x3 noted = own ? own->GetTransform3d() : main->GetTransform3d();
  if (own) main->SetTransform3d(MatXMat(ViewMatrix, main->GetTransform3d()));

  TcdCADIterate* const outer = Converter->Params;
  const TcdCADIterate saved = outer ? *outer : TcdCADIterate{};
  const int32_t paper = Converter->CurrentPaperSpace;
  std::vector<TcdDXFLayer*> marked;
  // Runs on every way out from here, an exception from Proc included. It holds marked by
  // reference, so layers added further down are unfrozen too.
  OnScopeExit restore([&] {
    Converter->Params = outer;
    if (outer) *outer = saved;
    Converter->CurrentPaperSpace = paper;
    Converter->ClipBox = BadRect();
    Converter->Clipping = 0;
    for (TcdDXFLayer* l : marked) l->ViewFrozen = 0;
    main->SetTransform3d(noted);
  });

  // The matrix may mirror the box and swap its corners, so they are sorted again: the left is the
  // smaller X, the top the larger Y.
  const TFPoint a = PtXMat(Box.TopLeft(), saved.Matrix), b = PtXMat(Box.BottomRight(), saved.Matrix);
  Converter->Clipping = 1;
  Converter->ClipBox = {std::min(a.X, b.X), std::max(a.Y, b.Y), std::min(a.Z, b.Z),
                        std::max(a.X, b.X), std::min(a.Y, b.Y), std::max(a.Z, b.Z)};
  if (!FrozenLayers.empty()) {
    const std::unordered_set<int32_t> frozen(FrozenLayers.begin(), FrozenLayers.end());
    TcdDXFTable* layers = Converter->GetSection(csLayers);
    for (int i = 0; layers && i < layers->GetCount(); ++i) {
      auto* l = As<TcdDXFLayer>(layers->GetEntity(i));
      // Layers that already carry the flag are left out of marked; otherwise the restore would
      // clear a flag this call did not set.
      if (l && !l->ViewFrozen && frozen.count(l->GetHandle())) {
        l->ViewFrozen = 1;
        marked.push_back(l);
      }
    }
  }

  // The walk gets its own copy of the record, in which a point goes through the view first and
  // then through the matrix in force outside.
  TcdCADIterate inner = saved;
  inner.Matrix = MatXMat(ViewMatrix, saved.Matrix);
  inner.Rotated = IsRotated(inner.Matrix) ? 1 : 0;
  inner.Insert = nullptr;
  inner.XScale = inner.YScale = 0;
  Converter->CurrentPaperSpace = 0;
  Converter->Iterate(Proc, Data, inner);
}

void TcdDXFVport::Loaded(TcdDXFConverter* Converter) {
  TcdDXFObjectEntity::Loaded(Converter);
  if (Converter) Converter->HasVPort = 1;
}

}  // namespace jv::dwg
