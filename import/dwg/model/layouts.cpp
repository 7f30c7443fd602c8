/*
 * Settles which entities and which box a layout stands for: those of its own block, the
 * converter's entities section when it has no block, or another drawing held in Image. LoadLayout
 * sets the converter pointer that GetCount and GetEntity fall back on, then has Loaded settle
 * Kind, PaperSpace, Block and Box, and files the layout by the first two. Iterate and DoClip build
 * on those results, so they belong after loading.
 */
#include "import/dwg/model/layouts.h"

#include <algorithm>
#include <cctype>

#include "import/dwg/model/converter.h"
#include "import/dwg/model/groups.h"
#include "import/dwg/model/layout_walk.h"
#include "import/dwg/model/name_case.h"

namespace jv::dwg {

TcdDXFLayout::TcdDXFLayout(int Sheet) {
  PaperSpace = Sheet;
  if (Sheet == 0) {
    Kind = 1;
  } else if (Sheet == 1) {
    Name = "Layout1";
    BlockName = "*PAPER_SPACE";
  } else {
    Name.clear();
    BlockName.clear();
  }
}

// Only widens ClipBox; Box itself stays as it is until DoClip runs.
void TcdDXFLayout::SetBox(const TFRect& R) {
  Clipped = true;
  UnionFRect(ClipBox, R);
}

namespace {

std::string Trimmed(const std::string& S) {
  const size_t a = S.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return {};
  return S.substr(a, S.find_last_not_of(" \t\r\n") - a + 1);
}

}  // namespace

int TcdDXFLayout::GetCount() const {
  if (Block) return Block->GetCount();
  return Converter ? Converter->GetCount(csEntities) : 0;
}

TcdDXFEntity* TcdDXFLayout::GetEntity(int Index) const {
  if (Block) return Block->GetEntity(Index);
  return Converter ? Converter->GetEntity(Index) : nullptr;
}

bool TcdDXFLayout::GetIsModel() const { return UpperCased(BlockName) == "*MODEL_SPACE"; }

void TcdDXFLayout::Loaded(TcdDXFConverter* Converter) {
  if (Image) {
    Kind = 0;
    Box = Image->GetLayoutsCount() > 0 ? Image->GetLayout(0)->GetBox() : BadRect();
    TcdDXFObjectEntity::Loaded(Converter);
    return;
  }
  if (Converter) {
    // A block linked beforehand serves only to give its name. The pointer is then dropped and
    // looked up again by name, so it ends as an entry of this converter's blocks section or null.
    BlockName = Trimmed(Block ? Block->Name : Converter->BlockRecordNameByHandle(BlockRecordHandle));
    Block = nullptr;
    const int names = Converter->NameCodePage();
    TcdDXFTable* blocks = Converter->GetSection(csBlocks);
    for (int i = 0; blocks && i < blocks->GetCount(); ++i) {
      auto* b = As<TcdDXFBlock>(blocks->GetEntity(i));
      if (b && SameFolded(b->Name, BlockName, NameCase::Upper, names)) {
        Block = b;
        break;
      }
    }
    // Without a block, counting and walking fall back to the entities section.
    if (Block && !Block->IsPaperSpace) Block = nullptr;
    if (Block) {
      // Provisional number that also keeps the layout out of the paper slot, which LoadLayout
      // fills only for number 1. LoadLayout caps it after adding the layout: with two layouts in
      // all, min(2, 1) gives 1.
      PaperSpace = 2;
      Box = Block->GetBox();
      IsEmpty = IsBadRect(Box);
    }
  }
  if (GetIsModel() || PaperSpace == 0) {
    Kind = 1;
    if (PaperSpace < 0) PaperSpace = 0;
  } else {
    Kind = 2;
    if (PaperSpace < 2) PaperSpace = 1;
  }
  TcdDXFObjectEntity::Loaded(Converter);
}

TcdDXFLayout* LoadLayout(TcdDXFConverter& Converter, std::unique_ptr<TcdDXFLayout> Layout) {
  TcdDXFLayout* l = Layout.get();
  l->Converter = &Converter;
  l->Loaded(&Converter);
  if (l->Kind == 0) {
    Converter.Layouts.push_back(std::move(Layout));
  } else if (l->Kind == 1) {
    Converter.SetModelLayout(std::move(Layout));
  } else if (l->PaperSpace == 1) {
    Converter.SetPaperLayout(std::move(Layout));
  } else {
    Converter.Layouts.push_back(std::move(Layout));
    l->PaperSpace = std::min(l->PaperSpace, Converter.GetLayoutsCount() - 1);
  }
  return l;
}

void TcdDXFLayout::Iterate(TcdDXFConverter* Converter, TcdCADEntityProc Proc, void* Data) {
  if (!Converter) return;
  if (TcdCADIterate* p = Converter->Params) {
    // The record may still hold values from an earlier walk; a scale of 0 makes DoScale2D compute
    // it anew.
    p->Insert = nullptr;
    p->Color = clByLayer;
    p->XScale = p->YScale = 0;
  }
  if (Image) {
    IterateOtherDrawing(*Image, *Converter, Proc, Data);
  } else if (Block) {
    Block->Iterate(Converter, Proc, Data);
  } else {
    TcdCADIterate own;
    Converter->Iterate(Proc, Data, Converter->Params ? *Converter->Params : own);
  }
}

void TcdDXFLayout::SetClipped(bool Value) {
  if (Value == Clipped) return;
  Clipped = Value;
  if (!Value) ClipBox = BadRect();
}

void TcdDXFLayout::DoClip() {
  if (!Clipped || IsBadRect(ClipBox)) return;
  // Y grows upwards, so Top takes the smaller value and Bottom the larger: a Top of 10 against a
  // clip Top of 7 becomes 7.
  Box.Left = std::max(Box.Left, ClipBox.Left);
  Box.Top = std::min(Box.Top, ClipBox.Top);
  Box.Right = std::min(Box.Right, ClipBox.Right);
  Box.Bottom = std::max(Box.Bottom, ClipBox.Bottom);
}

}  // namespace jv::dwg
