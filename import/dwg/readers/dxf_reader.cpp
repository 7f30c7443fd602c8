#include "import/dwg/readers/dxf_reader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <new>
#include <optional>
#include <string_view>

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

namespace jv::dwg {

namespace {

// As std::isspace in the program's locale, without a call for ASCII.
bool Blank(char c) {
  const auto b = static_cast<unsigned char>(c);
  if (b < 0x80) return b == ' ' || (b >= '\t' && b <= '\r');
  return std::isspace(b) != 0;
}

// The text without the blanks around it, in place.
std::string_view TrimmedView(std::string_view S) {
  while (!S.empty() && Blank(S.front())) S.remove_prefix(1);
  while (!S.empty() && Blank(S.back())) S.remove_suffix(1);
  return S;
}

// The integer the whole text spells, or nothing.
[[gnu::noinline]] std::optional<int> WholeInt(std::string_view s) {
  s = TrimmedView(s);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  int v = 0;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
  return v;
}

// As WholeInt. Nearly every code line is a few digits, read straight
// where it is asked for.
inline std::optional<int> IntOf(std::string_view s) {
  if (!s.empty() && s.size() <= 9) {
    int v = 0;
    size_t i = 0;
    for (unsigned digit; i < s.size() && (digit = static_cast<unsigned char>(s[i]) - unsigned{'0'}) <= 9; ++i)
      v = v * 10 + static_cast<int>(digit);
    if (i == s.size()) return v;
  }
  return WholeInt(s);
}

// A decimal number of at most 18 digits, without exponent, whose digits
// as an integer and power of ten are both exact doubles: the one division
// then rounds as from_chars does. Anything else is nothing.
std::optional<double> PlainDecimal(std::string_view s) {
  static constexpr double kTens[] = {1e0, 1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,
                                     1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};
  const char* p = s.data();
  const char* const end = p + s.size();
  const bool minus = p < end && *p == '-';
  if (p < end && (*p == '-' || *p == '+')) ++p;
  uint64_t m = 0;
  const char* const whole = p;
  for (unsigned digit; p < end && (digit = static_cast<unsigned char>(*p) - unsigned{'0'}) <= 9; ++p)
    m = m * 10 + digit;
  ptrdiff_t digits = p - whole, fraction = 0;
  if (p < end && *p == '.') {
    const char* const first = ++p;
    for (unsigned digit; p < end && (digit = static_cast<unsigned char>(*p) - unsigned{'0'}) <= 9; ++p)
      m = m * 10 + digit;
    fraction = p - first;
    digits += fraction;
  }
  // Past 18 digits m may have wrapped; it is not used then.
  if (p != end || digits == 0 || digits > 18 || m > (uint64_t{1} << 53)) return std::nullopt;
  double v = static_cast<double>(m);
  if (fraction > 0) v /= kTens[fraction];
  return minus ? -v : v;
}

// The group codes whose values are numbers, by the DXF's ranges; readers
// also ask other groups for a number, where a text gives 0.
bool RealGroup(int Code) {
  return (Code >= 10 && Code <= 59) || (Code >= 110 && Code <= 149) || (Code >= 210 && Code <= 239) ||
         (Code >= 460 && Code <= 469) || (Code >= 1010 && Code <= 1059);
}

bool IntegerGroup(int Code) {
  return (Code >= 60 && Code <= 99) || (Code >= 170 && Code <= 179) || (Code >= 270 && Code <= 289) ||
         (Code >= 370 && Code <= 389) || (Code >= 400 && Code <= 409) || (Code >= 420 && Code <= 429) ||
         (Code >= 440 && Code <= 459) || (Code >= 1060 && Code <= 1071);
}

bool SpellsInteger(std::string_view s) {
  std::string_view v = TrimmedView(s);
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
bool HoldsDrawnEntities(TcdDXFEntity* Group) {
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

}  // namespace

std::string DxfTrimmed(std::string_view S) { return std::string(TrimmedView(S)); }

std::string DxfUpper(std::string S) {
  for (char& c : S) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return S;
}

std::unique_ptr<TdxfEntity> NewTableReader() { return std::make_unique<TdxfTable>(); }
std::unique_ptr<TdxfEntity> NewSeqendReader() { return std::make_unique<TdxfSeqend>(); }

// --- the generic record ---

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
  if (EntitiesFollow && R.open_.size() < kMaxNesting) ReadEntities(R);
}

void TdxfEntity::ReadProps(TdxfReader& R) {
  for (;;) {
    R.Next();
    if (R.Code == 0) break;
    if (R.Code == 66)
      EntitiesFollow = R.IntValue() != 0;
    else
      ReadProperty(R);
  }
}

void TdxfEntity::ReadEntities(TdxfReader& R) {
  R.open_.push_back(Model);
  OnScopeExit close([&R] { R.open_.pop_back(); });
  const bool drawn = HoldsDrawnEntities(Model);
  while (R.Value != "EOF") {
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
    const bool terminator = child->IsTerminator();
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
    if (terminator) break;
  }
}

void TdxfEntity::Coord(TdxfReader& R) {
  TFPoint& p = Pt(R.Code);
  const double v = R.FloatValue();
  if (R.Code < 20)
    p.X = v;
  else if (R.Code < 30)
    p.Y = v;
  else
    p.Z = v;
}

void TdxfEntity::SetLType(TdxfReader& R, TcdDXFEntity* Target) {
  if (!Str(6).empty() && Target) Target->SetLType(R.Converter.LTypeByName(Str(6)));
}

void TdxfEntity::ReadProperty(TdxfReader& R) {
  const int g = R.Code;
  if (g >= 1 && g <= 9)
    Str(g) = R.Value;
  else if (g >= 10 && g <= 37)
    Coord(R);
  else if (g == 38)
    Elevation = R.FloatValue();
  else if (g == 39)
    ZThick = R.FloatValue();
  else if (g >= 40 && g <= 59)
    Flt(g) = R.FloatValue();
  else if (g >= 60 && g <= 79)
    Int(g) = R.IntValue();
  else if (g == 210)
    Extrusion.X = R.FloatValue();
  else if (g == 220)
    Extrusion.Y = R.FloatValue();
  else if (g == 230)
    Extrusion.Z = R.FloatValue();
  else if (g == 370)
    LineWeight = R.IntValue();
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
  Target->SetPaperSpace(Int(67) != 0);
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
  PairStart = Current;
  std::string_view line;
  do {
    line = NextBufferLine(Current, EndPos);
    ++LineNo;
  } while (line.empty() && Current < EndPos);
  if (Current < EndPos) {
    const std::optional<int> code = IntOf(line);
    // A code line that is no number means the pairs are out of step.
    if (!code && !ReachedEof) Damaged = true;
    Code = code.value_or(0);
  }
  bool controls = false;
  Value = NextBufferLine(Current, EndPos, controls);
  ++LineNo;
  if (controls && !ReachedEof && Value.find('\0') != std::string_view::npos) Damaged = true;
  // From AC1021 on the file is UTF-8 whatever its code page says.
  if (version_next_ && Code == 1) Converter.TextsFromUtf8 = TrimmedView(Value) >= "AC1021";
  version_next_ = Code == 9 && TrimmedView(Value) == "$ACADVER";
  if (Converter.TextsFromUtf8 &&
      std::any_of(Value.begin(), Value.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
    converted_ = Utf8TextToCp932(Value);
    Value = converted_;
  }
  if (Code == 0 && (Value == "EOF" || TrimmedView(Value) == "EOF")) ReachedEof = true;
  // Stopped from outside: the converter's position is back at the start
  // (its Pos() is 0).
  if (const std::vector<char>* source = Converter.Source;
      !source || !Converter.Position || Converter.Position == source->data())
    Current = EndPos;
  if (Current >= EndPos) {
    Code = 0;
    Value = "SEQEND";
  }
}

int TdxfReader::IntValue() const {
  const std::optional<int> v = IntOf(Value);
  // A number too big for an int is read as 0 without counting as damage.
  if (!v && IntegerGroup(Code) && !SpellsInteger(Value)) Damaged = true;
  return v.value_or(0);
}

double TdxfReader::FloatValue() const {
  std::string_view spaced = Value;
  while (!spaced.empty() && (spaced.front() == ' ' || spaced.front() == '\t')) spaced.remove_prefix(1);
  while (!spaced.empty() && (spaced.back() == ' ' || spaced.back() == '\t')) spaced.remove_suffix(1);
  if (const std::optional<double> plain = PlainDecimal(spaced)) return *plain;
  const std::string_view t = TrimmedView(Value);
  const size_t sign = t.starts_with('+') ? 1 : 0;
  double v = 0;
  const auto r = std::from_chars(t.data() + sign, t.data() + t.size(), v);
  const bool whole = r.ec == std::errc() && r.ptr == t.data() + t.size();
  // Read once where the number reader's own trimming (of spaces and tabs
  // only) leaves the same text; anything else as the reader gives it.
  if (whole && std::isfinite(v) && spaced.data() == t.data() && spaced.size() == t.size()) return v;
  if (!whole && RealGroup(Code)) Damaged = true;
  return ConvToFloatDef(Value, 0);
}
int TdxfReader::HandleValue() const { return StringHexToIntDef(Value, -1); }

void TdxfReader::DoEvent(const TcdConverterEvent& Event) {
  if (Event) Event.Code(Event.Data, &Converter);
}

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
    Converter.SortEntities();
    Converter.SetLoading(false, EndPos);
  });
  Converter.LScaleCache = 0;
  Current = PairStart = start;
  EndPos = start ? start + Converter.Source->size() : nullptr;
  Converter.HeaderEnd = EndPos;
  Converter.ExportKind =
      start ? DxfExportKindOf(std::string_view(start, std::min<size_t>(EndPos - start, kDxfExportMarksBytes)))
            : DxfExportKind::Foreign;
  ReachedEof = CutShort = NotRead = Damaged = false;
  DoEvent(Converter.OnBeginRead);
  // Binary DXF is another format: read as text it would give garbage, so
  // nothing is read from it.
  static constexpr std::string_view kBinaryDxf = "AutoCAD Binary DXF";
  if (start && std::string_view(start, EndPos - start).starts_with(kBinaryDxf)) {
    NotRead = true;
    DoEvent(Converter.OnEndRead);
    return;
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
  std::ifstream file(Path, std::ios::binary);
  if (!file) {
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
    if (reader.NotRead || reader.CutShort) NoteReferenceTrouble({Path, reader.NotRead});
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
    std::string ext = std::filesystem::path(Path).extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == ".dxf") return LoadDXFDrawingFile(Path);
    return previous ? previous(Path) : nullptr;
  };
}

}  // namespace jv::dwg
