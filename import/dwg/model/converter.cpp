#include "import/dwg/model/converter.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <typeinfo>

#include "import/dwg/fonts/font_paths.h"
#include "import/dwg/fonts/shx_text_layout.h"
#include "import/dwg/fonts/truetype_fonts.h"
#include "import/dwg/model/drawn_entities.h"
#include "import/dwg/model/name_case.h"
#include "import/dwg/model/scope_exit.h"

namespace jv::dwg {

namespace {

// The configured SHX folders, then the program's font folder, each ended
// by ";".
std::string SHXSearchPath() {
  std::string path;
  std::vector<std::string> folders;
  FindAutoCADSHXPaths(&folders);
  for (const std::string& f : folders) path += f + ";";
  for (size_t p; (p = path.find(";;")) != std::string::npos;) path.erase(p, 1);
  if (!path.empty()) {
    if (path.front() == ';') path.erase(0, 1);
    if (path.empty() || path.back() != ';') path += ';';
  }
  return path;
}

// The last item of class T whose name, folded, is Wanted (already folded).
// Compared without copies: a table of many layers is searched once for each
// entity.
template <class T>
T* LastNamed(TcdDXFTable* Table, const std::string& Wanted, NameCase Case, int CodePage) {
  const auto same = [&](const std::string& name) { return SameFolded(name, Wanted, Case, CodePage); };
  for (auto it = Table->Entities.rbegin(); it != Table->Entities.rend(); ++it)
    if (auto* item = As<T>(it->get()); item && same(item->Name)) return item;
  return nullptr;
}

// Removes Entity from Group's children; the caller gets it back when it is
// not to be freed.
bool TakeOut(TcdDXFTable* Group, TcdDXFEntity* Entity, bool FreeIt) {
  if (!Group) return false;
  auto& list = Group->Entities;
  const auto it = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.get() == Entity; });
  if (it == list.end()) return false;
  if (!FreeIt) it->release();
  list.erase(it);
  return true;
}

}  // namespace

TcdLines& DefaultLines() {
  static TcdLines lines;
  return lines;
}

TcdDXFConverter::TcdDXFConverter(const std::string& Name) {
  for (int s : {csTables, csBlocks, csEntities}) {
    own_sections_[s] = std::make_unique<TcdDXFSection>();
    own_sections_[s]->Converter = this;
    Sections[s] = own_sections_[s].get();
  }
  Layouts.push_back(std::make_unique<TcdDXFLayout>(0));
  Layouts.push_back(std::make_unique<TcdDXFLayout>(1));
  for (auto& layout : Layouts) layout->Converter = this;
  Initialize(Name);
  SHXFonts = std::make_unique<TcdSHXFontList>(SHXSearchPath(), cnstDefaultSHXFont);
}

TcdDXFConverter::~TcdDXFConverter() {
  Clear();
  FreeSource();
}

void TcdDXFConverter::Initialize(const std::string&) { Main = std::make_unique<TcdDXFSection>(); }

void TcdDXFConverter::StopLoading() {
  if (Source) Position = Source->data();
}

void TcdDXFConverter::Release() {
  if (RefCount > 0) --RefCount;
  if (RefCount >= 1) return;
  if (Loading)
    StopLoading();
  else
    delete this;
}

void TcdDXFConverter::Clear() {
  AnsiCharCount = OemCharCount = LoadedCount = 0;
  Is3D = 0;
  for (int s : {csTables, csBlocks, csEntities}) Sections[s]->Entities.clear();
  for (int s = csLTypes; s <= csBlockRecords; ++s) Sections[s] = nullptr;
  // A new layer table may take the freed one's address.
  layer_places_table_ = nullptr;
  if (Main) {
    for (auto& e : Main->Entities)
      if (std::find(Sections.begin(), Sections.begin() + 3, e.get()) != Sections.begin() + 3)
        e.release();
    Main->Entities.clear();
  }
  if (Layouts.size() > 2) Layouts.erase(Layouts.begin() + 2, Layouts.end());
}

void TcdDXFConverter::SetSection(TConvSection S, TcdDXFEntity* Group) {
  if (S <= csEntities) {
    auto* section = dynamic_cast<TcdDXFSection*>(Group);
    if (!section) throw std::bad_cast();
    if (section == own_sections_[S].get()) return;
    own_sections_[S].reset(section);
    section->Converter = this;
    Sections[S] = section;
    return;
  }
  auto* table = dynamic_cast<TcdDXFTable*>(Group);
  if (Group && !table) throw std::bad_cast();
  Sections[S] = table;
  if (S == csLayers) layer_places_table_ = nullptr;
}

TcdDXFEntity* TcdDXFConverter::NewEntity(TcdDXFEntity* Owner, TcdDXFEntityClass Class) {
  if (!Owner || !Class) return nullptr;
  std::unique_ptr<TcdDXFEntity> e = Class();
  TcdDXFEntity* raw = e.get();
  if (!Owner->AddEntity(e)) return nullptr;
  // An owner that accepts without keeping (layouts, sort tables in a
  // section) leaves the object with the caller, who has none here.
  return e ? e.release() : raw;
}

void TcdDXFConverter::Loads(TcdDXFEntity* Entity) {
  if (Entity) Entity->Loaded(this);
  ++LoadedCount;
}

bool TcdDXFConverter::DeleteEntity(TcdDXFEntity* Entity, bool FreeIt) {
  return TakeOut(Sections[csEntities], Entity, FreeIt);
}

bool TcdDXFConverter::DeleteBlock(TcdDXFEntity* Block, bool FreeIt) {
  return TakeOut(Sections[csBlocks], Block, FreeIt);
}

void TcdDXFConverter::GetLayerNames(std::vector<std::pair<std::string, TcdDXFLayer*>>& Strings,
                                    bool ClearFirst, bool All) const {
  if (ClearFirst) Strings.clear();
  for (int i = 0; i < GetCount(csLayers); ++i)
    if (auto* layer = As<TcdDXFLayer>(GetLayer(i)); layer && (All || layer->Used))
      Strings.emplace_back(layer->Name, layer);
}

TcdDXFTable* TcdDXFConverter::NeedTable(TConvSection S, const char* Name) {
  if (!Sections[S]) {
    auto* table = static_cast<TcdDXFTable*>(NewEntity(Sections[csTables], CreateEntity<TcdDXFTable>));
    table->Name = Name;
    Sections[S] = table;
  }
  return Sections[S];
}

TcdDXFLayer* TcdDXFConverter::LayerByName(const std::string& Name) {
  const int names = NameCodePage();
  TcdDXFTable* table = Sections[csLayers] ? Sections[csLayers] : NeedTable(csLayers, "LAYER");
  const auto& list = table->Entities;
  if (layer_places_table_ != table || layer_places_seen_ > list.size()) {
    layer_places_.clear();
    layer_names_.clear();
    for (QuickLayer& quick : layer_quick_) quick.seen = SIZE_MAX;
    layer_places_table_ = table;
    layer_places_seen_ = 0;
  }
  // Layers added since the last look-up.
  for (; layer_places_seen_ < list.size(); ++layer_places_seen_)
    if (auto* item = As<TcdDXFLayer>(list[layer_places_seen_].get()))
      layer_places_[LowerCased(item->Name, names)] = layer_places_seen_;
  // The name as given, found before with the places as they are now: the
  // place its lower case maps to, checked as below.
  QuickLayer& quick = layer_quick_[(Name.size() * 7 + (Name.empty() ? 0 : static_cast<unsigned char>(Name.back()))) %
                                   layer_quick_.size()];
  if (quick.seen == layer_places_seen_ && quick.name == Name && quick.place < list.size()) {
    auto* item = As<TcdDXFLayer>(list[quick.place].get());
    if (item && SameFolded(item->Name, Name, NameCase::Lower, names)) return item;
  }
  if (const auto known = layer_names_.find(Name);
      known != layer_names_.end() && known->second.first == layer_places_seen_ && known->second.second < list.size()) {
    auto* item = As<TcdDXFLayer>(list[known->second.second].get());
    if (item && SameFolded(item->Name, Name, NameCase::Lower, names)) {
      quick = {Name, known->second.first, known->second.second};
      return item;
    }
  }
  const std::string wanted = LowerCased(Name, names);
  const auto place = layer_places_.find(wanted);
  if (place != layer_places_.end() && place->second < list.size()) {
    auto* item = As<TcdDXFLayer>(list[place->second].get());
    if (item && SameFolded(item->Name, wanted, NameCase::Lower, names)) {
      layer_names_[Name] = {layer_places_seen_, place->second};
      quick = {Name, layer_places_seen_, place->second};
      return item;
    }
  }
  // Not where it was, or not seen: the table may have changed in place
  // (a layer renamed, taken out or moved), so it is searched in full. While
  // a reader fills the converter, layers enter the table with their names
  // and nothing renames them: a name never seen is a new layer, and a file
  // whose entities name thousands of layers is not searched per layer.
  const bool unseenWhileReading = Loading && place == layer_places_.end();
  if (auto* found = unseenWhileReading ? nullptr : LastNamed<TcdDXFLayer>(table, wanted, NameCase::Lower, names)) {
    layer_places_table_ = nullptr;  // built anew at the next look-up
    return found;
  }
  auto* layer = static_cast<TcdDXFLayer*>(NewEntity(table, CreateEntity<TcdDXFLayer>));
  layer->Name = Name;
  layer->Lines = &DefaultLines();
  return layer;
}

TcdDXFDimensionStyle* TcdDXFConverter::DimensionStyleByName(const std::string& Name) {
  TcdDXFTable* table = NeedTable(csDimStyles, "DIMSTYLE");
  if (auto* found = LastNamed<TcdDXFDimensionStyle>(table, LowerCased(Name, NameCodePage()), NameCase::Lower, NameCodePage())) return found;
  auto* style = static_cast<TcdDXFDimensionStyle*>(NewEntity(table, CreateEntity<TcdDXFDimensionStyle>));
  style->Name = Name;
  return style;
}

TcdDXFStyle* TcdDXFConverter::StyleByName(const std::string& Name) {
  TcdDXFTable* table = NeedTable(csStyles, "STYLE");
  const std::string wanted = UpperCased(Name.empty() ? "STANDARD" : Name, NameCodePage());
  if (auto* found = LastNamed<TcdDXFStyle>(table, wanted, NameCase::Upper, NameCodePage())) return found;
  auto style = std::make_unique<TcdDXFStyle>();
  style->Name = wanted;
  style->Loaded(this);
  TcdDXFStyle* raw = style.get();
  std::unique_ptr<TcdDXFEntity> child = std::move(style);
  table->AddEntity(child);
  return raw;
}

TcdDXFLineType* TcdDXFConverter::LTypeByName(const std::string& Name) const {
  for (int i = 0; i < GetCount(csLTypes); ++i)
    if (auto* lt = As<TcdDXFLineType>(GetLType(i)); lt && SameFolded(lt->Name, Name, NameCase::Lower, NameCodePage()))
      return lt;
  return nullptr;
}

TcdLines* TcdDXFConverter::LinesByName(const std::string& Name) const {
  TcdDXFLineType* lt = LTypeByName(Name);
  return lt ? &lt->Lines : nullptr;
}

TcdDXFBlock* TcdDXFConverter::BlockByName(const std::string& Name) const {
  for (int i = 0; i < GetCount(csBlocks); ++i)
    if (auto* b = As<TcdDXFBlock>(GetBlock(i)); b && b->Name == Name) return b;
  return nullptr;
}

std::string TcdDXFConverter::BlockRecordNameByHandle(int32_t Handle) const {
  for (int i = 0; i < GetCount(csBlockRecords); ++i)
    if (auto* r = As<TcdDXFBlockRecord>(Child(csBlockRecords, i)); r && r->GetHandle() == Handle)
      return UpperCased(r->Name, NameCodePage());
  return "";
}

TcdDXFLayout* TcdDXFConverter::GetLayout(int I) const {
  if (I < 0 || I >= GetLayoutsCount()) return nullptr;
  return Layouts[I].get();
}

void TcdDXFConverter::SetModelLayout(std::unique_ptr<TcdDXFLayout> L) {
  DeleteModelLayout();
  Layouts.insert(Layouts.begin(), std::move(L));
}

void TcdDXFConverter::SetPaperLayout(std::unique_ptr<TcdDXFLayout> L) {
  DeletePaperLayout();
  Layouts.insert(Layouts.begin() + std::min<size_t>(1, Layouts.size()), std::move(L));
}

void TcdDXFConverter::DeleteModelLayout() {
  if (!Layouts.empty()) Layouts.erase(Layouts.begin());
}

void TcdDXFConverter::DeletePaperLayout() {
  if (Layouts.size() > 1) Layouts.erase(Layouts.begin() + 1);
}

void TcdDXFConverter::CleaningLayouts(bool DropPaper) {
  for (size_t i = Layouts.size(); i-- > 2;)
    if (IsBadRect(Layouts[i]->GetBox())) Layouts.erase(Layouts.begin() + static_cast<long>(i));
  if (DropPaper) DeletePaperLayout();
}

TcdDXFConverter* TcdDXFConverter::GetMainConverter(TFMatrix4x3& M) {
  TcdDXFConverter* conv = this;
  M = Transform3d;
  while (conv->Parent) {
    conv = conv->Parent;
    M = MatXMat(conv->Transform3d, M);
  }
  return conv;
}

TcdTableFonts& TcdDXFConverter::TableFonts() {
  if (!table_fonts_) table_fonts_ = std::make_unique<TcdTableFonts>();
  return *table_fonts_;
}

// Runs Walk as one walk of the drawing: the count of block copies starts
// afresh at the outermost walk, and once for a run of IterateEntity calls.
template <class WalkFn> void TcdDXFConverter::AsOneWalk(TcdCADIterate& P, bool EntityByEntity, WalkFn&& Walk) {
  if (walk_depth_ == 0 && !entity_walks_) {
    BlockCopies.Restart();
    CopiesCutIn.clear();
    InsertsMet = 0;
  }
  if (EntityByEntity) entity_walks_ = true;
  ++walk_depth_;
  OnScopeExit done([this] { --walk_depth_; });
  Params = &P;
  P.Insert = nullptr;
  P.Color = clByLayer;
  P.XScale = P.YScale = 0;
  Walk();
}

void TcdDXFConverter::Iterate(TcdCADEntityProc Proc, void* Data, TcdCADIterate& P) {
  // A viewport walks the model again inside the walk: one count for both.
  AsOneWalk(P, false, [&] { Sections[csEntities]->Iterate(this, Proc, Data); });
}

void TcdDXFConverter::IterateEntity(TcdDXFEntity* Entity, TcdCADEntityProc Proc, void* Data, TcdCADIterate& P) {
  AsOneWalk(P, true, [&] {
    if (Entity->GetPaperSpace() == CurrentPaperSpace) Entity->Invoke(this, Proc, Data);
  });
}

}  // namespace jv::dwg
