#include "import/dwg/readers/dxf_reader.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <new>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include "core/files/dxf_spaces.h"
#include "geometry/base/file_numbers.h"
#include "import/dwg/model/cad_colors.h"
#include "import/dwg/model/drawn_entities.h"
#include "import/dwg/model/flat_entities.h"
#include "import/dwg/model/groups.h"
#include "import/dwg/model/hatches.h"
#include "import/dwg/model/scope_exit.h"
#include "import/dwg/model/table_items.h"
#include "import/dwg/model/text_codepages.h"
#include "import/dwg/readers/dxf_image.h"
#include "import/dwg/readers/dxf_object_readers.h"
#include "platform/files/file_kind.h"
#include "platform/text/ascii_case.h"

namespace jv::dwg {

namespace {

bool IntegerGroup(int Code) {
  return (Code >= 60 && Code <= 99) || (Code >= 170 && Code <= 179) || (Code >= 270 && Code <= 289) ||
         (Code >= 370 && Code <= 389) || (Code >= 400 && Code <= 409) || (Code >= 420 && Code <= 429) ||
         (Code >= 440 && Code <= 459) || (Code >= 1060 && Code <= 1071);
}

bool DxfNameGroup(int Code) { return Code == 2 || (Code >= 6 && Code <= 8) || Code == 1003; }

bool SpellsInteger(std::string_view s) {
  std::string_view v = DxfTrimmedView(s);
  if (!v.empty() && (v.front() == '+' || v.front() == '-')) v.remove_prefix(1);
  return !v.empty() && std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Real drawings nest a handful of levels (section, block, insert, attribute).
constexpr size_t kMaxNesting = 64;

// The converter's section slot of a SECTION or TABLE name, or -1.
int SlotOf(const std::string& Name) {
  static const char* const names[] = {"TABLES", "BLOCKS", "ENTITIES", "LTYPE",
                                      "LAYER",  "STYLE",  "DIMSTYLE", "BLOCK_RECORD"};
  for (int i = 0; i < 8; ++i)
    if (Name == names[i]) return i;
  return -1;
}

// The groups whose children are the drawing's entities: the ENTITIES
// section and the blocks.
bool HoldsDxfDrawnEntities(TcdDXFEntity* Group) {
  if (As<TcdDXFBlock>(Group)) return true;
  const auto* section = As<TcdDXFSection>(Group);
  return section && section->Name == "ENTITIES";
}

// SECTION and TABLE: the first group 2 names the object.
class TdxfTable : public TdxfEntity {
 public:
  TdxfTable() { EntitiesFollow = true; }
  void ReadProperty(TdxfReader& R) override {
    if (R.Code == 2 && !Str(2).empty()) return;
    TdxfEntity::ReadProperty(R);
  }
  void Commit(TdxfReader& R) override;
};

// A group replacing a slot takes over the children of the slot's previous
// group, so the entities already read keep the layers, blocks and styles
// they point to. The previous table stays, empty, with the group that
// holds it, which frees it once; a previous section is taken out of the
// main group and freed by the converter.
void TdxfTable::Commit(TdxfReader& R) {
  Str(8).clear();
  TdxfEntity::Commit(R);
  auto* group = As<TcdDXFTable>(Model);
  if (!group) return;
  group->Name = DxfUpper(Str(2));
  const int slot = SlotOf(group->Name);
  if (slot < 0) return;
  TcdDXFConverter& c = R.Converter;
  const auto s = static_cast<TConvSection>(slot);
  TcdDXFTable* old = c.GetSection(s);
  // The three sections belong to the converter and stand in its main
  // group only; a slot group that is still being read stays.
  if (slot <= csEntities && (!As<TcdDXFSection>(group) || R.OpenParent() != c.Main.get())) return;
  if (old == group || (old && R.IsOpen(old)) || !R.OpenChainKeeps()) return;
  if (old) {
    group->Entities = std::move(old->Entities);  // the new group has no children yet
    old->Entities.clear();
    if (slot <= csEntities) {
      // Searched from the end: the previous section is mostly the last.
      auto& list = c.Main->Entities;
      const auto it = std::find_if(list.rbegin(), list.rend(), [old](const auto& e) { return e.get() == old; });
      if (it != list.rend()) {
        it->release();
        list.erase(std::next(it).base());
      }
    }
  }
  c.SetSection(s, group);
  if (slot <= csEntities) {
    // From here on the converter owns the section, also when the read
    // fails before the section reaches the main group.
    Owned.release();
    ConverterOwned = true;
  }
}

// An import takes the model's entities as they are read (the converter's
// ModelStream), so that a big drawing is never whole in memory. Only drawn
// entities go: tables, blocks and the other objects the converter points
// to stay, and so do paper space (for the layouts), viewports and images
// (an image waits for its definition, which comes later in OBJECTS).
bool MayGoToWalk(const TcdDXFConverter& C, const TcdDXFEntity* Parent, TcdDXFEntity* Entity) {
  if (!C.ModelStream || Parent != C.Sections[csEntities] || Entity->GetPaperSpace() != 0) return false;
  if (As<TcdDXFPenLine>(Entity)) return !As<TcdDXFImageEnt>(Entity);
  return As<TcdDXFCustomVertex>(Entity) || As<TcdDXFAcadTable>(Entity) || As<TcdDXFACISEntity>(Entity) ||
         As<TcdCADPolyPolygon>(Entity) || As<TcdFlatEntity>(Entity);
}

// Once loaded: an insert of a block the file has not given (yet) stays, to
// be found when the read has ended.
bool WalkableNow(TcdDXFEntity* Entity) {
  Entity->GetBox();  // finds the blocks the read has left pending
  auto* insert = As<TcdDXFInsert>(Entity);
  return !insert || !insert->PendingConverter;
}

class TdxfSeqend : public TdxfEntity {
 public:
  bool IsTerminator() const override { return true; }
};

// The groups whose children come as a run of records, each ended by its
// own closing record: the drawing by EOF, a section by ENDSEC, a table by
// ENDTAB, a block by ENDBLK, and a polyline's vertices or an insert's
// attributes by SEQEND.
enum class RunKind : uint8_t { Drawing, Section, Table, Block, Parts };

RunKind KindOfRun(const TdxfReader& R, TcdDXFEntity* Group) {
  if (Group && Group == R.Converter.Main.get()) return RunKind::Drawing;
  if (As<TcdDXFSection>(Group)) return RunKind::Section;
  if (As<TcdDXFTable>(Group)) return RunKind::Table;
  if (As<TcdDXFBlock>(Group)) return RunKind::Block;
  return RunKind::Parts;
}

// What a run makes of the record it meets.
enum class RunStep : uint8_t {
  Read,   // one of its children
  Close,  // its own closing record: read, and the run ends
  Leave,  // left unread for a group above: the closing record of one of
          // them, or a record this group cannot hold (its closing record
          // is missing)
  Stray,  // the closing record of nothing open here: passed over
};

// Writers leave a closing record out (a VERTEX run without its SEQEND) or
// write one too many (a SEQEND after attributes whose INSERT has no group
// 66, a second ENDSEC inside the HEADER): a record closes only what it
// belongs to, so that neither ends the section around it and drops the
// rest of the drawing.
[[gnu::always_inline]] inline RunStep PlainStepOf(RunKind Kind, TcdDXFEntity* Group, std::string_view Name) {
  const bool seqend = Name == "SEQEND", endsec = Name == "ENDSEC", endtab = Name == "ENDTAB",
             endblk = Name == "ENDBLK", section = Name == "SECTION";
  switch (Kind) {
    case RunKind::Drawing:
      return seqend || endsec || endtab || endblk ? RunStep::Stray : RunStep::Read;
    case RunKind::Section:
      if (endsec) return RunStep::Close;
      if (section) return RunStep::Leave;
      return seqend || endtab || endblk ? RunStep::Stray : RunStep::Read;
    case RunKind::Table:
      if (endtab) return RunStep::Close;
      if (endsec || section || Name == "TABLE") return RunStep::Leave;
      return seqend || endblk ? RunStep::Stray : RunStep::Read;
    case RunKind::Block:
      if (endblk) return RunStep::Close;
      if (endsec || section || Name == "BLOCK") return RunStep::Leave;
      return seqend || endtab ? RunStep::Stray : RunStep::Read;
    case RunKind::Parts:
      if (seqend) return RunStep::Close;
      if (endsec || endtab || endblk || section) return RunStep::Leave;
      // A polyline holds vertices and an insert attributes: anything else
      // is the next entity, after a run whose SEQEND is missing. Group 66
      // on anything else (a TEXT, a LINE, the flags of a VISUALSTYLE
      // object) opens no run: what follows is its parent's.
      if (As<TcdDXFPolyline>(Group)) return Name == "VERTEX" ? RunStep::Read : RunStep::Leave;
      if (As<TcdDXFInsert>(Group)) return Name == "ATTRIB" ? RunStep::Read : RunStep::Leave;
      return RunStep::Leave;
  }
  return RunStep::Read;
}

// The name of the record after the one whose groups start at From, or
// nothing where the text ends first (a name with nothing after it is cut).
// Asked only at a closing record out of its place: its few groups are split
// here, apart from the pairs split ahead.
std::string_view NextRecordName(const char* From, const char* End) {
  // More groups than any closing record is written with: no closing record.
  constexpr int kMaxClosingGroups = 32;
  TdxfPair pair;
  const char* p = From;
  for (int n = 0; n <= kMaxClosingGroups && p < End; ++n, p = pair.End) {
    SplitDxfPair(p, End, pair);
    if (!pair.CodeRead) break;
    if (pair.Code == 0) return pair.End < End ? pair.Value : std::string_view();
  }
  return {};
}

// A closing record of a group above, met inside a block or a run of parts,
// ends them only where the record after it is none of theirs: followed by
// another vertex of the polyline, say, or by its SEQEND, it was one too
// many and is passed over.
[[gnu::noinline]] RunStep StepAtLeave(RunKind Kind, TcdDXFEntity* Group, const TdxfReader& R) {
  const std::string_view Name = R.Value;
  if ((Kind != RunKind::Parts && Kind != RunKind::Block) || (Name != "ENDSEC" && Name != "ENDTAB" && Name != "ENDBLK"))
    return RunStep::Leave;
  const std::string_view next = NextRecordName(R.Current, R.EndPos);
  return !next.empty() && next != "EOF" && PlainStepOf(Kind, Group, next) != RunStep::Leave ? RunStep::Stray
                                                                                             : RunStep::Leave;
}

// Inline: asked of every record read.
[[gnu::always_inline]] inline RunStep StepOf(RunKind Kind, TcdDXFEntity* Group, const TdxfReader& R) {
  const RunStep step = PlainStepOf(Kind, Group, R.Value);
  if (step != RunStep::Leave) [[likely]]
    return step;
  return StepAtLeave(Kind, Group, R);
}

// The records that close a run.
bool ClosingRecord(std::string_view Name) {
  return Name == "SEQEND" || Name == "ENDSEC" || Name == "ENDTAB" || Name == "ENDBLK" || Name == "EOF";
}

// The groups that place a record in the world, for the few kinds that
// nothing after them can move (no extrusion, scale or angle takes their
// points anywhere): one of them the end of the text cut is kept when
// these came whole. Any other kind cut may have lost a group that moves
// it, and is left out.
struct KeptWhenCut {
  std::string_view name;
  std::array<int, 4> groups;  // 0: none (a group 0 ends a record)
};
constexpr KeptWhenCut kKeptWhenCut[] = {{"LINE", {10, 20, 11, 21}}, {"POINT", {10, 20}}};

// Whether the record whose name starts at From, cut by the end of the text
// at End, came whole: its groups ended by the code line of the next group 0
// (whose name the end cut), or holding every group that places it, its last
// value ended by its line break (else that value may be cut too: 20.0 read
// as 2).
bool WholeWhereCut(const char* From, const char* End) {
  TdxfPair pair;
  SplitDxfPair(From, End, pair);
  const std::string_view name = pair.Value;
  uint64_t given = 0;
  const char* p = pair.End;
  for (; p < End; p = pair.End) {
    SplitDxfPair(p, End, pair);
    if (!pair.CodeRead) break;
    if (pair.Code >= 0 && pair.Code < 64) given |= uint64_t{1} << pair.Code;
  }
  if (p < End && DxfTrimmedView(std::string_view(p, End - p)) == "0") return true;
  const auto kept = std::find_if(std::begin(kKeptWhenCut), std::end(kKeptWhenCut),
                                 [name](const KeptWhenCut& k) { return k.name == name; });
  if (kept == std::end(kKeptWhenCut) || End <= From || (End[-1] != '\n' && End[-1] != '\r')) return false;
  return std::all_of(kept->groups.begin(), kept->groups.end(), [given](int g) { return g == 0 || ((given >> g) & 1); });
}

// After a closing record only the next group of its kind, or one that
// closes a group above, may follow; anything else (header variables,
// entities) shows that it was one too many and its group goes on.
bool MayFollowClose(RunKind Kind, std::string_view Next) {
  const std::string_view next = DxfTrimmedView(Next);
  const bool above = next == "SECTION" || next == "EOF";
  switch (Kind) {
    case RunKind::Section: return above;
    case RunKind::Table: return above || next == "TABLE" || next == "ENDSEC";
    case RunKind::Block: return above || next == "BLOCK" || next == "ENDSEC";
    case RunKind::Drawing:
    case RunKind::Parts: return true;
  }
  return true;
}

}  // namespace

std::string DxfTrimmed(std::string_view S) { return std::string(DxfTrimmedView(S)); }

std::string DxfUpper(std::string S) {
  for (char& c : S) c = jv::AsciiUpper(c);
  return S;
}

std::unique_ptr<TdxfEntity> NewTableReader() { return std::make_unique<TdxfTable>(); }
std::unique_ptr<TdxfEntity> NewSeqendReader() { return std::make_unique<TdxfSeqend>(); }

// --- the generic record ---

namespace {

// Freed readers by size, kept by the thread that read with them.
class SpareReaders {
 public:
  SpareReaders() = default;
  SpareReaders(const SpareReaders&) = delete;
  SpareReaders& operator=(const SpareReaders&) = delete;
  ~SpareReaders() {
    for (Spare& s : spares_)
      if (s.memory) ::operator delete(s.memory);
  }
  void* Take(size_t Size) {
    for (Spare& s : spares_)
      if (s.memory && s.size == Size) return std::exchange(s.memory, nullptr);
    return nullptr;
  }
  bool Keep(void* P, size_t Size) {
    for (Spare& s : spares_)
      if (!s.memory) {
        s = {P, Size};
        return true;
      }
    return false;
  }

 private:
  struct Spare {
    void* memory = nullptr;
    size_t size = 0;
  };
  std::array<Spare, 8> spares_;
};

SpareReaders& Spares() {
  thread_local SpareReaders spares;
  return spares;
}

}  // namespace

void* TdxfEntity::operator new(size_t Size) {
  if (void* p = Spares().Take(Size)) return p;
  return ::operator new(Size);
}

void TdxfEntity::operator delete(void* P, size_t Size) {
  if (P && !Spares().Keep(P, Size)) ::operator delete(P);
}

TdxfEntity::TdxfEntity() {
  Flt(48) = 1.0;
  Int(62) = 256;
}

void TdxfEntity::ReadState(TdxfReader& R) {
  SrcStart = R.PairStart;
  ReadProps(R);
  SrcEnd = R.PairStart;
  Commit(R);
  R.Converter.SetLoading(true, R.Current);
  R.DoEvent(R.Converter.OnRead);
  // Deeper runs are read as runs of the level above: a file cannot nest
  // objects until the stack runs out.
  if (EntitiesFollow && R.open_.size() < kMaxNesting) {
    // Damage in the object's own groups is not its children's.
    const bool ownDamage = std::exchange(R.damaged_value_, false);
    ReadEntities(R);
    R.damaged_value_ = R.damaged_value_ || ownDamage;
  }
  if (R.damaged_value_) [[unlikely]]
    TakeDamage(R);
}

// Damage met while this object was read, in its groups or its children's.
// Read into a group of drawn entities, the object is left out (its parent
// finds no model to take), counted by the name the file gives it, which
// starts its text. A part's damage (a polyline's vertex, an insert's
// attribute) is the damage of the entity it is part of, left marked for
// that entity. Tables, sections and blocks stay whatever they hold: what
// is read into them and after them depends on them.
void TdxfEntity::TakeDamage(TdxfReader& R) {
  TcdDXFEntity* parent = R.OpenParent();
  const bool drawn = HoldsDxfDrawnEntities(parent);
  if (drawn || !parent || parent->GetComplex()) R.damaged_value_ = false;
  if (!drawn || !Model || ConverterOwned || Model->GetComplex()) return;
  TdxfPair named;
  SplitDxfPair(SrcStart, R.EndPos, named);
  ++R.Converter.UnreadKinds[DxfUpper(DxfTrimmed(named.Value))];
  Owned.reset();
  Model = nullptr;
}

void TdxfEntity::ReadProps(TdxfReader& R) {
  bool embedded = false;
  for (;;) {
    R.Next();
    if (R.Code == 0) break;
    if (R.Code == 101) embedded = true;
    if (embedded)
      ReadEmbedded(R);
    else if (R.Code == 66)
      EntitiesFollow = R.IntValue() != 0;
    else
      ReadProperty(R);
  }
  if (R.TextEnded) [[unlikely]]
    TakeCut(R);
}

// A record the end of the text cut is damaged unless what placed it came
// whole; a closing record has nothing to lose.
void TdxfEntity::TakeCut(TdxfReader& R) {
  if (!IsTerminator() && !WholeWhereCut(SrcStart, R.EndPos)) R.damaged_value_ = true;
}

void TdxfEntity::ReadEntities(TdxfReader& R) {
  R.open_.push_back(Model);
  OnScopeExit close([&R] { R.open_.pop_back(); });
  const bool drawn = HoldsDxfDrawnEntities(Model);
  const RunKind kind = KindOfRun(R, Model);
  // Only a table of the TABLES section goes on past a second ENDTAB: one a
  // writer put among the entities ends at its first, before the entities
  // that follow it.
  TcdDXFEntity* parent = R.open_.size() >= 2 ? R.open_[R.open_.size() - 2] : nullptr;
  const auto* parentSection = As<TcdDXFSection>(parent);
  // The same holds for a block written among the entities: it ends at its
  // first ENDBLK, and the entities after it are the section's.
  const bool endsAtFirstClose =
      (kind == RunKind::Table && !(parentSection && parentSection->Name == "TABLES")) ||
      (kind == RunKind::Block && !(parentSection && parentSection->Name == "BLOCKS"));
  // A closing record of this group met before its last one.
  bool closedEarly = false;
  while (R.Value != "EOF") {
    // Where the text ends, every open group ends with it; so it does after
    // a record's name with nothing after it. Parts after the cut may be
    // missing: their entity is damaged.
    if (R.Current >= R.EndPos && (R.TextEnded || !ClosingRecord(R.Value))) [[unlikely]] {
      if (kind == RunKind::Parts) R.damaged_value_ = true;
      if (closedEarly && Model) Model->SetSrcEnd(R.PairStart);
      break;
    }
    const RunStep step = StepOf(kind, Model, R);
    if (step == RunStep::Leave) break;
    const char* stepStart = R.PairStart;
    std::unique_ptr<TdxfEntity> child = R.CreateEntity(R.Value);
    // An entity of a kind without a reader gives nothing: it is counted,
    // as the DWG reader counts its own, for the import's left-out message.
    if (drawn && !child->Model && !child->IsTerminator()) ++R.Converter.UnreadKinds[DxfUpper(DxfTrimmed(R.Value))];
    try {
      child->ReadState(R);
    } catch (...) {
      // A table may hold a slot of the converter: it stays with its parent,
      // like everything read before the failure.
      if (Model && As<TcdDXFTable>(child->Owned.get())) Model->AddEntity(child->Owned);
      throw;
    }
    if (TcdDXFEntity* raw = child->Model; raw && child->ConverterOwned) {
      std::unique_ptr<TcdDXFEntity> listed(raw);
      const bool kept = Model && Model->AddEntity(listed);
      listed.release();
      if (kept) R.Converter.Loads(raw);
    } else if (raw && child->Owned && As<TcdDXFImageDef>(raw)) {
      // The converter keeps image definitions, for the images to find.
      R.Converter.ImageDefs.push_back(std::move(child->Owned));
      R.Converter.Loads(raw);
    } else if (raw && MayGoToWalk(R.Converter, Model, raw)) {
      R.Converter.Loads(raw);
      if (WalkableNow(raw))
        R.Converter.ModelStream(child->Owned);
      else
        Model->AddEntity(child->Owned);
      child->Owned.reset();
    } else if (raw) {
      if (Model && Model->AddEntity(child->Owned)) {
        if (!child->Owned) {
          R.Converter.Loads(raw);
        } else if (As<TcdDXFLayout>(raw)) {
          // Accepted without being kept: the converter keeps layouts and
          // its sort table itself.
          child->Owned.release();
          LoadLayout(R.Converter, std::unique_ptr<TcdDXFLayout>(static_cast<TcdDXFLayout*>(raw)));
          ++R.Converter.LoadedCount;
        } else if (As<TcdDXFSortEntsTable>(raw)) {
          child->Owned.release();
          R.Converter.Loads(raw);
        } else {
          R.Converter.Loads(raw);
        }
      }
      child->Owned.reset();
    }
    if (step == RunStep::Close) {
      if (R.Current >= R.EndPos || endsAtFirstClose || MayFollowClose(kind, R.Value)) {
        // The group spans to its last closing record: the header's
        // variables after a second ENDSEC are looked up in it.
        if (closedEarly && Model) Model->SetSrcEnd(stepStart);
        break;
      }
      closedEarly = true;
    }
  }
}

void TdxfEntity::Coord(TdxfReader& R) {
  static constexpr double TFPoint::*kAxes[] = {&TFPoint::X, &TFPoint::Y, &TFPoint::Z};
  Pt(R.Code).*kAxes[R.Code / 10 - 1] = R.FloatValue();
}

void TdxfEntity::SetLType(TdxfReader& R, TcdDXFEntity* Target) {
  if (!Str(6).empty() && Target) Target->SetLType(R.Converter.LTypeByName(Str(6)));
}

namespace {

// What the generic record does with the groups below 80, by code.
enum class Slot : uint8_t { None, Str, Coord, Elevation, Thickness, Flt, Int };
constexpr std::array<Slot, 80> kSlots = [] {
  std::array<Slot, 80> byCode{};
  for (int g = 1; g <= 9; ++g) byCode[g] = Slot::Str;
  for (int g = 10; g <= 37; ++g) byCode[g] = Slot::Coord;
  byCode[38] = Slot::Elevation;
  byCode[39] = Slot::Thickness;
  for (int g = 40; g <= 59; ++g) byCode[g] = Slot::Flt;
  for (int g = 60; g <= 79; ++g) byCode[g] = Slot::Int;
  return byCode;
}();

}  // namespace

void TdxfEntity::ReadProperty(TdxfReader& R) {
  const int g = R.Code;
  if (g >= 0 && g < static_cast<int>(kSlots.size())) {
    switch (kSlots[g]) {
      case Slot::None: break;
      case Slot::Str: Str(g) = R.Value; break;
      case Slot::Coord: Coord(R); break;
      case Slot::Elevation: Elevation = R.FloatValue(); break;
      case Slot::Thickness: ZThick = R.FloatValue(); break;
      case Slot::Flt: Flt(g) = R.FloatValue(); break;
      case Slot::Int: Int(g) = R.IntValue(); break;
    }
    return;
  }
  switch (g) {
    case 210: Extrusion.X = R.FloatValue(); break;
    case 220: Extrusion.Y = R.FloatValue(); break;
    case 230: Extrusion.Z = R.FloatValue(); break;
    case 370: LineWeight = R.IntValue(); break;
    default: break;
  }
}

void TdxfEntity::Commit(TdxfReader& R) {
  if (!Model) return;
  CommitTo(R, Model);
  EntitiesFollow = EntitiesFollow || Model->GetComplex();
  Model->SetSrcStart(SrcStart);
  Model->SetSrcEnd(SrcEnd);
}

void TdxfEntity::CommitTo(TdxfReader& R, TcdDXFEntity* Target) {
  Target->SetHandle(StringHexToIntDef(Str(5), -1));
  if (!Str(8).empty()) {
    Target->SetLayer(R.Converter.LayerByName(Str(8)));
    if (TcdDXFLayer* layer = Target->GetLayer()) layer->Used = 1;
  }
  Target->SetLineTypeScale(static_cast<float>(Flt(48)));
  Target->SetVisibility(Int(60) == 0);
  // The program's exports before their comment wrote colour indices 8 to
  // 15 as 9 to 16.
  const int aci = Int(62);
  const int oldIndex = R.Converter.ExportKind == DxfExportKind::OwnBeforeComment ? OldDxfExportColourIndex(aci) : -1;
  Target->SetColor(oldIndex >= 0 ? ColorOfColorIndex(oldIndex) : TcdDXFConverter::IntToColor(aci));
  Target->SetPaperSpace(DxfPaperSpace(Int(67)));
}

// --- the reader ---

TdxfReader::TdxfReader(TcdDXFConverter& C) : Converter(C), Root(std::make_unique<TdxfEntity>()) {
  Root->Model = C.Main.get();
}

bool TdxfReader::OpenChainKeeps() const {
  return std::all_of(open_.begin(), open_.end(), [](TcdDXFEntity* e) { return As<TcdDXFTable>(e) != nullptr; });
}

bool TdxfReader::IsOpen(const TcdDXFEntity* Model) const {
  return std::find(open_.begin(), open_.end(), Model) != open_.end();
}

void TdxfReader::Next() {
  // Taken ahead only while the text is being read: a stop from outside
  // ends it here.
  const TdxfPair* taken = &split_;
  if (ahead_ && Current < EndPos)
    taken = &ahead_->Take();
  else
    SplitDxfPair(Current, EndPos, split_);
  const TdxfPair& pair = *taken;
  PairStart = Current;
  Current = pair.End;
  LineNo += static_cast<int32_t>(pair.Lines);
  if (pair.CodeRead) {
    // A code line that is no number means the pairs are out of step.
    if (pair.CodeBad && !ReachedEof) Damaged = true;
    Code = pair.Code;
  }
  Value = pair.Value;
  has_number_ = pair.HasNumber;
  number_ = pair.Number;
  if (pair.ValueNul && !ReachedEof) Damaged = true;
  // From AC1021 on the file is UTF-8 whatever its code page says.
  if (version_next_ && Code == 1) {
    Converter.TextsFromUtf8 = utf8_mark_ || DxfTrimmedView(Value) >= "AC1021";
    version_next_was_ = true;
  }
  version_next_ = Code == 9 && DxfTrimmedView(Value) == "$ACADVER";
  if (Converter.TextsFromUtf8) TakeUtf8Value();
  // Blanks around it are looked for only where there are more bytes.
  if (Code == 0 && Value.size() >= 3 && (Value == "EOF" || (Value.size() > 3 && DxfTrimmedView(Value) == "EOF")))
    ReachedEof = true;
  // Stopped from outside: the converter's position is back at the start
  // (its Pos() is 0).
  if (const std::vector<char>* source = Converter.Source;
      !source || !Converter.Position || Converter.Position == source->data()) [[unlikely]] {
    Current = EndPos;
    return EndText();
  }
  // The last pair of a cut text is read as it stands: its value is the
  // file's. Only past it (no code line was left) does the end stand in for
  // the closing records.
  if (Current >= EndPos && !pair.CodeRead) [[unlikely]]
    EndText();
}

void TdxfReader::EndText() {
  Code = 0;
  Value = "SEQEND";
  has_number_ = false;
  TextEnded = true;
}

// Names (of blocks, table entries and tags: 2; line types 6, styles 7,
// layers 8 and 1003) stay as the file spells them, so that two that differ
// only in characters Shift-JIS lacks stay two; a layer's name is converted
// where the drawing takes it. A BLOCK repeats its name in 3, a DICTIONARY
// names its entries in 3, a LAYOUT is named in 1; the HEADER's values go
// to no object. The file names of a BLOCK that refers to another drawing
// and of an IMAGEDEF (1) stay too: they are looked for as the file system
// spells them. Every other text becomes Shift-JIS here.
void TdxfReader::TakeUtf8Value() {
  if (version_next_was_) in_header_ = true;  // $ACADVER said UTF-8: the header goes on
  version_next_was_ = false;
  if (Code == 0) {
    const std::string_view object = DxfTrimmedView(Value);
    object_name_group_ = object == "BLOCK" || object == "DICTIONARY" ? 3 : object == "LAYOUT" ? 1 : -1;
    object_file_group_ = object == "BLOCK" || object == "IMAGEDEF" ? 1 : -1;
    if (object == "ENDSEC") in_header_ = false;
    section_next_ = object == "SECTION";
  } else {
    if (section_next_ && Code == 2) in_header_ = DxfTrimmedView(Value) == "HEADER";
    section_next_ = false;
  }
  if (DxfNameGroup(Code) || Code == object_name_group_ || Code == object_file_group_ || in_header_ ||
      std::none_of(Value.begin(), Value.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
    return;
  size_t replaced = 0;
  converted_ = Utf8TextToCp932(Value, &replaced);
  if (replaced > 0) Converter.ReplacedCharacters.fetch_add(replaced, std::memory_order_relaxed);
  Value = converted_;
  has_number_ = false;
}

int TdxfReader::IntValue() const {
  const std::optional<int> v = DxfIntOf(Value);
  // A number too big for an int is read as 0 without counting as damage.
  if (!v && IntegerGroup(Code) && !SpellsInteger(Value)) {
    // NaN, an infinity or a number past the doubles is damage of the object
    // holding it, as in a real group; any other text puts the pairs out of step.
    const std::string_view t = DxfTrimmedView(Value);
    if (ReadFileReal(t.substr(t.starts_with('+') ? 1 : 0)).kind == FileRealKind::Damage)
      NoteDamagedValue();
    else
      Damaged = true;
  }
  return v.value_or(0);
}

double TdxfReader::NumberOfValue() const {
  std::string_view spaced = Value;
  while (!spaced.empty() && (spaced.front() == ' ' || spaced.front() == '\t')) spaced.remove_prefix(1);
  while (!spaced.empty() && (spaced.back() == ' ' || spaced.back() == '\t')) spaced.remove_suffix(1);
  if (const std::optional<double> plain = PlainDecimal(spaced)) return *plain;
  const std::string_view t = DxfTrimmedView(Value);
  const FileReal read = ReadFileReal(t.substr(t.starts_with('+') ? 1 : 0));
  // Read once where the number reader's own trimming (of spaces and tabs
  // only) leaves the same text; anything else as the reader gives it.
  if (read.kind == FileRealKind::Number && spaced.data() == t.data() && spaced.size() == t.size()) return read.value;
  if (DxfRealGroup(Code)) {
    // NaN, an infinity or a number past the doubles is a number all the
    // same: the pairs are in step, and the object holding it is damaged.
    if (read.kind == FileRealKind::Damage) {
      NoteDamagedValue();
      return 0;
    }
    if (read.kind == FileRealKind::NotANumber) Damaged = true;
  }
  return ConvToFloatDef(Value, 0);
}
int TdxfReader::HandleValue() const { return StringHexToIntDef(Value, -1); }

std::unique_ptr<TdxfEntity> TdxfReader::CreateEntity(std::string_view Name) {
  const size_t known = std::min(names_used_, names_seen_.size());
  const SeenName* seen = std::find_if(names_seen_.begin(), names_seen_.begin() + known,
                                      [Name](const SeenName& s) { return s.name == Name; });
  if (seen == names_seen_.begin() + known) {
    SeenName& slot = names_seen_[names_used_++ % names_seen_.size()];
    slot = {std::string(Name), FindDxfRow(Name)};
    seen = &slot;
  }
  const TcdDXFEntityClass model_class = seen->row ? seen->row->Model : nullptr;
  std::unique_ptr<TdxfEntity> object = seen->row ? seen->row->Reader() : std::make_unique<TdxfEntity>();
  if (model_class) {
    object->Owned = model_class();
    object->Model = object->Owned.get();
    if (Converter.OnCreate) Converter.OnCreate.Code(Converter.OnCreate.Data, object->Model);
  }
  return object;
}

void TdxfReader::Load() {
  Converter.Clear();
  const char* start = Converter.Source ? Converter.Source->data() : nullptr;
  Converter.SetLoading(true, start);
  OnScopeExit finish([this] {
    ahead_.reset();
    Converter.SortEntities();
    Converter.SetLoading(false, EndPos);
  });
  Converter.LScaleCache = 0;
  EndPos = start ? start + Converter.Source->size() : nullptr;
  Converter.HeaderEnd = EndPos;
  // A byte-order mark says the text is UTF-8, whatever version it gives.
  static constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
  utf8_mark_ = start && std::string_view(start, EndPos - start).starts_with(kUtf8Mark);
  if (utf8_mark_) {
    start += kUtf8Mark.size();
    Converter.TextsFromUtf8 = true;
  }
  Current = PairStart = start;
  Converter.ExportKind =
      start ? DxfExportKindOf(std::string_view(start, std::min<size_t>(EndPos - start, kDxfExportMarksBytes)))
            : DxfExportKind::Foreign;
  ReachedEof = CutShort = NotRead = Damaged = damaged_value_ = false;
  Converter.DamagedValues = false;
  DoEvent(Converter.OnBeginRead);
  // Binary DXF is another format: read as text it would give garbage, so
  // nothing is read from it.
  static constexpr std::string_view kBinaryDxf = "AutoCAD Binary DXF";
  if (start && std::string_view(start, EndPos - start).starts_with(kBinaryDxf)) {
    NotRead = true;
    DoEvent(Converter.OnEndRead);
    return;
  }
  ahead_.reset();
  if (start && static_cast<size_t>(EndPos - start) >= ReadAheadFrom) {
    try {
      ahead_ = std::make_unique<TdxfReadAhead>(start, EndPos, ReadAheadPairs, kReadAheadChunks);
    } catch (const std::system_error&) {
      // No thread to be had: the text is split here, as a small one is.
    }
  }
  try {
    Root->ReadState(*this);
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception& e) {
    char head[64];
    std::snprintf(head, sizeof head, "DXF read error on line %d: ", LineNo);
    throw EdxfError(head + std::string(Value) + "\r\n" + e.what());
  }
  CutShort = !ReachedEof || Damaged;
  DoEvent(Converter.OnEndRead);
  Converter.Is3D = Converter.ViewDirection.X != 0 || Converter.ViewDirection.Y != 0;
}

// --- entry points for the picture host and for references ---

bool ReadDXFStream(TcdDXFConverter& Converter, std::istream& Stream) {
  Converter.SetSourceStream(Stream);
  TdxfReader reader(Converter);
  reader.Load();
  return reader.CutShort;
}

TcdDXFConverter* LoadDXFDrawingFile(const std::string& Path) {
  // A reference naming a pipe or a device is no drawing to wait on.
  std::ifstream file;
  if (KindOfFile(Path) == FileKind::Regular) file.open(Path, std::ios::binary);
  if (!file.is_open()) {
    NoteReferenceTrouble({Path, true});
    return nullptr;
  }
  const TcdLoadingDrawing loading(Path);
  auto* converter = new TcdDXFConverter();
  try {
    converter->Folder = std::filesystem::path(Path).parent_path().string();
    converter->SetSourceStream(file);
    TdxfReader reader(*converter);
    reader.Load();
    if (reader.NotRead || reader.CutShort || converter->DamagedValues) NoteReferenceTrouble({Path, reader.NotRead});
  } catch (...) {
    converter->Release();
    NoteReferenceTrouble({Path, true});
    throw;
  }
  return converter;
}

void RegisterDXFReader() {
  TcdDrawingLoader previous = DrawingLoader();
  DrawingLoader() = [previous](const std::string& Path) -> TcdDXFConverter* {
    if (jv::AsciiEqualNoCase(std::filesystem::path(Path).extension().string(), ".dxf"))
      return LoadDXFDrawingFile(Path);
    return previous ? previous(Path) : nullptr;
  };
}

}  // namespace jv::dwg
