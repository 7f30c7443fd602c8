// Other drawings placed in this one: as a layout of their own, or as an
// insert of a block that holds an xref of the drawing.
#include <cmath>

#include "import/dwg/model/converter.h"
#include "import/dwg/model/drawn_entities.h"

namespace jv::dwg {

namespace {

// Moves Child into Owner and returns it as a plain pointer, taken beforehand because Child is
// empty afterwards. When Owner refuses, the object is freed here and the result is nil.
template <class T> T* Keep(TcdDXFEntity* Owner, std::unique_ptr<T>& Child) {
  T* raw = Child.get();
  std::unique_ptr<TcdDXFEntity> e = std::move(Child);
  return Owner->AddEntity(e) ? raw : nullptr;
}

// Owner already holds Conv, or is Conv: placing it would make the chain
// of main converters a ring, which walks never leave.
bool HoldsOrIs(const TcdDXFConverter* Owner, const TcdDXFConverter* Conv) {
  // The climb starts at Conv itself. If A holds B, then B's Parent is A, and placing A in B meets
  // B, then A, and is refused.
  for (const TcdDXFConverter* c = Conv; c; c = c->Parent)
    if (c == Owner) return true;
  return false;
}

}  // namespace

TcdDXFLayout* TcdDXFConverter::AddLayout(TcdDXFConverter* Owner, const std::string& Name) {
  auto layout = std::make_unique<TcdDXFLayout>();
  FireCreated(layout.get());
  layout->Name = Name;
  layout->BlockName = "-";
  if (Owner) {
    // The reference is counted before Image takes Owner. Unlike NewXRefInsert, this leaves Owner's
    // Parent alone.
    Owner->Reference();
    layout->Image.reset(Owner);
  }
  return LoadLayout(*this, std::move(layout));
}

// Builds from the inside out: the xref is loaded and put into the block, then the block and the
// insert are loaded. The blocks section takes the block, to which the insert only points; the
// insert belongs to the caller, who has to add it somewhere.
std::unique_ptr<TcdDXFInsert> TcdDXFConverter::NewXRefInsert(TcdDXFConverter* Owner, const std::string& Name,
                                                             TcdDXFLayer* Layer, const TFPoint& Position,
                                                             const TFPoint& Scale, float Rotation) {
  auto xref = std::make_unique<TcdDXFXref>();
  xref->Converter = this;
  auto insert = std::make_unique<TcdDXFInsert>();
  insert->Layer = Layer;
  auto block = std::make_unique<TcdDXFBlock>();
  block->Converter = this;
  block->Layer = insert->Layer;
  insert->Block = block.get();
  xref->Layer = block->Layer;
  FireCreated(insert.get());
  FireCreated(block.get());
  FireCreated(xref.get());
  if (Owner && !HoldsOrIs(Owner, this)) {
    Owner->Parent = this;
    Owner->Reference();
    xref->Image.reset(Owner);
  }
  xref->Name = Name;
  xref->Loaded(this);
  block->Name = Name;
  block->Flags = 0;
  insert->Point = Position;
  insert->Scale = Scale;
  insert->Angle = Rotation;
  // Keep empties xref, so its name and loading had to come first.
  block->Xref = Keep(block.get(), xref);
  block->Loaded(this);
  insert->Loaded(this);
  Keep(Sections[csBlocks], block);
  return insert;
}

TcdDXFInsert* TcdDXFConverter::AddXRef(TcdDXFConverter* Owner, const std::string& Name, const TFPoint& Position,
                                       const TFPoint& Scale, float Rotation) {
  // The first layer of the table is taken whatever its name; "0" is asked for only when there is
  // none.
  TcdDXFLayer* layer = GetCount(csLayers) > 0 ? As<TcdDXFLayer>(GetLayer(0)) : nullptr;
  if (!layer) layer = LayerByName("0");
  std::unique_ptr<TcdDXFEntity> child = NewXRefInsert(Owner, Name, layer, Position, Scale, Rotation);
  auto* insert = static_cast<TcdDXFInsert*>(child.get());
  // AddEntity empties child when it accepts it, so a child still set afterwards means a refusal.
  Sections[csEntities]->AddEntity(child);
  // A refused insert is freed with child.
  return child ? nullptr : insert;
}

TcdDXFInsert* TcdDXFConverter::AddXRefEx(TcdDXFConverter* Owner, const std::string& Name, TcdDXFLayout* Layout,
                                         float Rotation, const TFPoint& Position, const TFPoint& Scale) {
  if (std::fabs(Rotation) > 1e9f) Rotation = 1e9f;
  std::unique_ptr<TcdDXFEntity> child =
      NewXRefInsert(Owner, Name, LayerByName("Redline_layer"), Position, Scale, Rotation);
  auto* insert = static_cast<TcdDXFInsert*>(child.get());
  if (Layout && Layout->Block) {
    TcdDXFBlock* block = Layout->Block;
    // The block changes after it was loaded, so the flag is cleared and the block loaded again
    // with the insert in it. Only then is its box taken for the layout.
    block->IsLoaded = 0;
    block->AddEntity(child);
    block->Loaded(this);
    Layout->Box = block->GetBox();
  } else {
    // Without a block the paper space number ties the insert to its layout. The layout's box is
    // not touched here; DoExtents later joins the insert's box to the layout of that number.
    if (Layout) insert->PaperSpace = Layout->PaperSpace;
    Sections[csEntities]->AddEntity(child);
  }
  // A refused insert is freed with child.
  return child ? nullptr : insert;
}

}  // namespace jv::dwg
