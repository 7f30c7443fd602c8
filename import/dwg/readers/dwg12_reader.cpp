#include "import/dwg/readers/dwg12_reader.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <numbers>
#include <utility>

#include "import/dwg/model/drawn_entities.h"
#include "import/dwg/model/groups.h"
#include "import/dwg/model/table_items.h"
#include "import/dwg/readers/dwg_bits.h"

namespace jv::dwg {

namespace {

constexpr int kRecordHead = 8;
constexpr int kMaxDashes = 12;

std::int32_t LeI32(std::span<const std::uint8_t> D, std::size_t At) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | D[At + static_cast<std::size_t>(i)];
  return static_cast<std::int32_t>(v);
}

int I16(std::span<const std::uint8_t> D, std::size_t At) {
  return static_cast<std::int16_t>(D[At] | (D[At + 1] << 8));
}

double F64(std::span<const std::uint8_t> D, std::size_t At) {
  double v = 0;
  std::memcpy(&v, D.data() + At, sizeof v);
  return v;
}

std::unique_ptr<TcdDXFEntity> NewEntity12(int Type) {
  switch (Type) {
    case 1: return std::make_unique<TcdDXFLine>();
    case 2: return std::make_unique<TcdDXFPoint>();
    case 3: return std::make_unique<TcdDXFCircle>();
    case 4: return std::make_unique<TcdDXFShape>();
    case 7: return std::make_unique<TcdDXFText>();
    case 8: return std::make_unique<TcdDXFArc>();
    case 9:  // a trace keeps its corners as a solid does
    case 11: return std::make_unique<TcdDXFSolid>();
    case 12: return std::make_unique<TcdDXFBlock>();
    case 14: return std::make_unique<TcdDXFInsert>();
    case 15: return std::make_unique<TcdDXFAttdef>();
    case 16: return std::make_unique<TcdDXFAttrib>();
    case 17: return std::make_unique<TcdDXFSeqend>();
    case 19: return std::make_unique<TcdDXFPolyline>();
    case 20: return std::make_unique<TcdDXFVertex>();
    case 22: return std::make_unique<TcdDXF3dFace>();
    case 23: return std::make_unique<TcdDXFDimension>();
    default: return nullptr;
  }
}

// The record types of these versions are 1 to 24, with bit 0x80 on a
// deleted record; any other type byte is damage.
bool KnownRecordType(int Type) {
  const int t = Type & 0x7F;
  return t >= 1 && t <= 24;
}

// Drawn kinds without a reader count for the import's report; deleted
// records (type bit 0x80) and control records do not.
void CountUnread12(TcdDXFConverter& Converter, int Type) {
  if (Type == 21) ++Converter.UnreadKinds["3DLINE"];
}

}  // namespace

const char* Dwg12EntityKind(int Type) {
  switch (Type) {
    case 1: return "LINE";
    case 2: return "POINT";
    case 3: return "CIRCLE";
    case 4: return "SHAPE";
    case 7: return "TEXT";
    case 8: return "ARC";
    case 9: return "TRACE";
    case 11: return "SOLID";
    case 14: return "INSERT";
    case 15: return "ATTDEF";
    case 16: return "ATTRIB";
    case 19: return "POLYLINE";
    case 20: return "VERTEX";
    case 22: return "3DFACE";
    case 23: return "DIMENSION";
    default: return "?";
  }
}

// --- bytes ---

const std::uint8_t* Tdwg12Reader::Take(std::size_t N) {
  const std::size_t end = std::min(file_.size(), limit_);
  if (pos_ > end || N > end - pos_) throw EdwgError("Stream read error");
  const std::uint8_t* p = file_.data() + pos_;
  pos_ += N;
  return p;
}

int Tdwg12Reader::ReadWord() {
  const std::uint8_t* p = Take(2);
  return static_cast<std::int16_t>(p[0] | (p[1] << 8));
}

double Tdwg12Reader::ReadDouble() {
  double v = 0;
  std::memcpy(&v, Take(8), sizeof v);
  return FileDouble(v);
}

double Tdwg12Reader::FileDouble(double V) {
  if (IsFileDouble(V)) [[likely]]
    return V;
  damaged_value_ = true;
  converter_.DamagedValues = true;
  return 0;
}

double Tdwg12Reader::ReadAngle() { return ReadDouble() * 180 / std::numbers::pi; }

TFPoint Tdwg12Reader::ReadPoint(bool ThreeD, double Elevation) {
  TFPoint p;
  p.X = ReadDouble();
  p.Y = ReadDouble();
  p.Z = ThreeD ? ReadDouble() : Elevation;
  return p;
}

std::string Tdwg12Reader::ReadString() {
  const auto n = static_cast<std::size_t>(ReadWord() & 0xFFFF);
  const std::uint8_t* p = Take(n);
  return std::string(reinterpret_cast<const char*>(p), n);
}

std::string Tdwg12Reader::ReadName(std::size_t At) const {
  const char* p = reinterpret_cast<const char*>(file_.data() + At);
  return std::string(p, strnlen(p, 32));
}

Tdwg12Reader::Table Tdwg12Reader::TableAt(std::size_t At) const {
  if (At + 10 > file_.size()) return {};
  // The count is a word; the word after it holds flags.
  return {I16(file_, At) & 0xFFFF, I16(file_, At + 2) & 0xFFFF, LeI32(file_, At + 6)};
}

std::int32_t Tdwg12Reader::RecordsInFile(const Table& T, int Need) const {
  const auto size = static_cast<std::int64_t>(file_.size());
  if (T.count <= 0) return 0;
  if (T.start < 0 || T.start + Need > size) {
    NoteDamage(T.start, "table lies outside the file");
    return 0;
  }
  // Records past the file's end end the table; a record size of 0 would
  // read one record again and again.
  const std::int64_t stride = std::max(T.recordSize, 1);
  const std::int64_t fit = (size - Need - T.start) / stride + 1;
  if (T.count > fit) NoteDamage(T.start, "table runs past the end of the file");
  return static_cast<std::int32_t>(std::min<std::int64_t>(T.count, fit));
}

// --- header and tables ---

std::string Tdwg12Reader::StyleFont(std::size_t Index) const {
  // The font name follows the name, the heights, the factors and the flags
  // of an AC1009 record; the older records are not known well enough.
  constexpr std::size_t kFontAt = 68, kFontLength = 64;
  const Table& t = style_table_;
  if (version < 3 || t.start < 0 || Index >= static_cast<std::size_t>(std::max(t.count, 0)) ||
      static_cast<std::size_t>(t.recordSize) < kFontAt + kFontLength)
    return {};
  const std::size_t at = static_cast<std::size_t>(t.start) + Index * static_cast<std::size_t>(t.recordSize) + kFontAt;
  if (at + kFontLength > file_.size()) return {};
  const char* p = reinterpret_cast<const char*>(file_.data() + at);
  return std::string(p, strnlen(p, kFontLength));
}

void Tdwg12Reader::ReadHeader() {
  if (file_.size() < kHeaderSize) throw EdwgError("Stream read error");
  const auto size = static_cast<std::int64_t>(file_.size());
  entities_start_ = LeI32(file_, 0x14);
  entities_end_ = LeI32(file_, 0x18);
  blocks_start_ = LeI32(file_, 0x1C);
  // The word at 0x24 is where the extra entity section starts, and where
  // the blocks section ends (0: at the end of the file).
  const std::int64_t extrasAt = LeI32(file_, 0x24);
  extras_start_ = extrasAt;
  const auto extrasSize = static_cast<std::uint32_t>(LeI32(file_, 0x28));
  extras_end_ = extras_start_ + ((extrasSize & 0x80000000u) ? (extrasSize & 0x3FFFFFFFu) : 0);
  const bool extrasInFile = FitSection(extras_start_, extras_end_);
  blocks_end_ = extrasAt != 0 ? extrasAt : size;
  // The blocks section's own size (flagged 0x40000000) ends it before
  // that, where AC1009 puts a check sequence the records must not be read
  // from; it alone ends it where the extra section lies outside the file.
  const auto blocksSize = static_cast<std::uint32_t>(LeI32(file_, 0x20));
  if (blocksSize & 0x40000000u) {
    const std::int64_t end = blocks_start_ + (blocksSize & 0x3FFFFFFFu);
    if (end >= blocks_start_ && (end <= blocks_end_ || !extrasInFile)) blocks_end_ = end;
  }
  FitSection(entities_start_, entities_end_);
  FitSection(blocks_start_, blocks_end_);
  // The header names the texts' code page at 0x3F9 in the table of R13 and
  // later; the short headers of the oldest versions end before it, and
  // their texts are read as Shift-JIS, which the read names.
  constexpr std::size_t kCodePageAt = 0x3F9;
  if (LeI32(file_, 0x14) >= static_cast<std::int64_t>(kCodePageAt + 2) && file_.size() >= kCodePageAt + 2) {
    TakeCodePage(file_[kCodePageAt] | (file_[kCodePageAt + 1] << 8));
  } else {
    converter_.SetCodePage(0);
    converter_.AssumedDwgCodePage = "ANSI_932";
  }
  block_table_ = TableAt(0x2C);
  layer_table_ = TableAt(0x36);
  style_table_ = TableAt(0x40);
  ltype_table_ = TableAt(0x4A);
}

bool Tdwg12Reader::FitSection(std::int64_t& Start, std::int64_t& End) const {
  const auto size = static_cast<std::int64_t>(file_.size());
  if (Start == End && Start >= 0 && Start <= size) return true;  // an empty section
  if (Start < 0 || Start >= size || End < Start) {
    NoteDamage(std::clamp<std::int64_t>(Start, 0, size), "section lies outside the file");
    Start = End = 0;
    return false;
  }
  // A section that runs past the end of the file was cut: what lies within
  // is read, and the cut is noted.
  if (End > size) {
    NoteDamage(Start, "section runs past the end of the file");
    End = size;
  }
  return true;
}

void Tdwg12Reader::Progress(int Stage) {
  const std::int64_t total = std::max<std::int64_t>(total_, 1);
  const auto scale = [total](std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v * 1000 / total, 0, 1000));
  };
  DoProgress(Stage, scale(done_), 1000);
}

void Tdwg12Reader::ReadObjects() {
  done_ = 0;
  total_ = std::int64_t{layer_table_.recordSize} * std::max(layer_table_.count, 0) +
           std::int64_t{ltype_table_.recordSize} * std::max(ltype_table_.count, 0) +
           std::max<std::int64_t>(entities_end_ - entities_start_, 0) +
           std::max<std::int64_t>(blocks_end_ - blocks_start_, 0);
  ReadBlks();
  if (version != 0) ReadVPorts();
  Progress(0);
  ReadLTypes();
  ReadLayers();
  ReadEntities(blocks_start_, blocks_end_);
  EndBlock();
  current_block_ = nullptr;
  ReadEntities(entities_start_, entities_end_);
  converter_.Loads(converter_.GetSection(csEntities));
  Progress(2);
}

void Tdwg12Reader::ReadBlks() {
  blocks_.clear();
  block_at_.clear();
  const int need = 1 + 32 + (version == 3 ? 2 : 0) + 4;
  const std::int32_t n = RecordsInFile(block_table_, need);
  for (std::int32_t i = 0; i < n; ++i) {
    const std::size_t at = static_cast<std::size_t>(block_table_.start) + std::size_t(i) * block_table_.recordSize;
    std::string name = ReadName(at + 1);
    if (file_[at] & 1) name += std::to_string(i);
    const auto offset = static_cast<std::uint32_t>(LeI32(file_, at + need - 4)) & 0x3FFFFFFFu;
    block_at_.emplace(offset, blocks_.size());
    blocks_.emplace_back(std::move(name), offset);
  }
}

void Tdwg12Reader::ReadVPorts() {
  constexpr int kRecord = 115;
  const Table t = TableAt(kVPortTableAt);
  const std::int32_t n = RecordsInFile(t, kRecord);
  for (std::int32_t i = 0; i < n; ++i) {
    const std::size_t at = static_cast<std::size_t>(t.start) + std::size_t(i) * t.recordSize;
    if (ReadName(at + 1) != "*ACTIVE") continue;
    converter_.ViewDirection = {FileDouble(F64(file_, at + 91)), FileDouble(F64(file_, at + 99)),
                                FileDouble(F64(file_, at + 107))};
    return;
  }
}

void Tdwg12Reader::ReadTable(const Table& T, int Need, TConvSection Section,
                             const std::function<std::unique_ptr<TcdDXFEntity>(std::size_t At)>& Read) {
  const std::int32_t n = RecordsInFile(T, Need);
  TcdDXFTable* section = converter_.GetSection(Section);
  for (std::int32_t i = 0; i < n && !Stopped(); ++i) {
    const std::size_t at = static_cast<std::size_t>(T.start) + std::size_t(i) * T.recordSize;
    done_ += static_cast<std::int64_t>(at) - T.start;
    Progress(1);
    std::unique_ptr<TcdDXFEntity> e = Read(at);
    if (!e) return;
    TcdDXFEntity* raw = e.get();
    if (section && section->AddEntity(e)) converter_.Loads(raw);
  }
}

void Tdwg12Reader::ReadLTypes() {
  ReadTable(ltype_table_, 85, csLTypes, [this](std::size_t at) -> std::unique_ptr<TcdDXFEntity> {
    auto lt = std::make_unique<TcdDXFLineType>();
    lt->Name = ReadName(at + 1);
    // Before AC1009 the count sits two bytes earlier and so do the dashes.
    const std::size_t countAt = at + (OldVer() ? 82 : 84);
    const int dashes = std::min<int>(file_[countAt], kMaxDashes);
    // A record whose dashes lie past the file's end ends the table.
    if (countAt + 1 + 8 * std::size_t(dashes + 1) > file_.size()) return nullptr;
    pos_ = countAt + 1;
    ReadDouble();  // the pattern's length
    for (int d = 0; d < dashes; ++d) lt->Lines.AddTick(static_cast<float>(ReadDouble()));
    return lt;
  });
  if (TcdDXFTable* section = converter_.GetSection(csLTypes))
    for (auto& e : section->Entities)
      if (auto* lt = As<TcdDXFLineType>(e.get())) ltypes_.push_back(lt);
}

void Tdwg12Reader::ReadLayers() {
  ReadTable(layer_table_, 39, csLayers, [this](std::size_t at) -> std::unique_ptr<TcdDXFEntity> {
    auto layer = std::make_unique<TcdDXFLayer>();
    layer->Flags = file_[at];
    layer->Name = ReadName(at + 1);
    if (!layer->Name.empty()) {
      const int color = I16(file_, at + (OldVer() ? 33 : 35));
      if (color < 0)
        layer->Flags |= 1;
      else
        layer->SetColor(TcdDXFConverter::IntToColor(color));
      const int lt = I16(file_, at + 37);
      if (lt >= 0 && lt < static_cast<int>(ltypes_.size())) layer->Lines = &ltypes_[lt]->Lines;
    }
    return layer;
  });
}

// --- entities ---

// A block whose end record is missing (the next block begins, or the
// section ends) is read as far as it goes.
void Tdwg12Reader::EndBlock() {
  if (current_block_) current_block_->BeingRead = false;
}

std::string Tdwg12Reader::NextBlkName() const {
  const std::int64_t offset = record_offset_ - blocks_start_;
  if (offset < 0 || offset > 0x3FFFFFFF) return {};
  const auto it = block_at_.find(static_cast<std::uint32_t>(offset));
  return it == block_at_.end() ? std::string() : blocks_[it->second].first;
}

void Tdwg12Reader::FindBlock(TcdDXFInsert& Insert) {
  const auto index = static_cast<std::size_t>(ReadWord() & 0xFFFF);
  const std::string name = index < blocks_.size() ? blocks_[index].first : std::string();
  if (!name.empty()) Insert.Block = Insert.FindBlock(&converter_, name);
  Insert.PendingConverter = &converter_;
}

void Tdwg12Reader::ReadEntities(std::int64_t Start, std::int64_t End) {
  // The header's sections were fitted into the file (FitSection).
  const auto size = static_cast<std::int64_t>(file_.size());
  // A sound file walks each record once: jumps that lead round in a circle
  // run out of this.
  std::int64_t budget = size;
  std::int64_t runEnd = End;
  std::int64_t position = Start;
  while (position < runEnd && !Stopped()) {
    // A record list that breaks off has lost the rest of its section: past
    // the break nothing can be found again.
    const int length = position + kRecordHead <= size ? I16(file_, static_cast<std::size_t>(position) + 2) & 0xFFFF : 0;
    if (length < kRecordHead || position + length > size) {
      NoteDamage(position, "record list breaks off");
      break;
    }
    // Sound records fill their section exactly: one that reaches past its
    // end has lost step with the list.
    if (position + length > runEnd) {
      NoteDamage(position, "record runs past the end of its section");
      break;
    }
    if ((budget -= length) < 0) {
      NoteDamage(position, "records are read again");
      break;
    }
    record_offset_ = position;
    done_ += length;
    const int type = file_[static_cast<std::size_t>(position)];
    if (!KnownRecordType(type)) NoteDamage(position, "record of no known type");
    // AC1009 ends each record with the check sum of the bytes before it;
    // a record whose sum does not hold is read all the same.
    if (version == 3 && type != 18 && !CheckSumHolds(position, length))
      NoteDamage(position, "record check sum does not hold");
    if (type == 18) {
      // A jump: the list goes on in the extra entity section, or back.
      if (!JumpTarget(position, Start, End, position, runEnd)) {
        NoteDamage(record_offset_, "jump leads outside the sections");
        break;
      }
    } else {
      if (!ReadRecord(position, length)) NoteDamage(position, "record cannot be read");
      position += length;
    }
    Progress(1);
  }
  // A run of parts does not go on into the next section.
  EndParts();
}

bool Tdwg12Reader::CheckSumHolds(std::int64_t Position, int Length) const {
  constexpr int kSumBytes = 2;
  if (Length < kRecordHead + kSumBytes) return false;
  const auto at = static_cast<std::size_t>(Position);
  const auto body = static_cast<std::size_t>(Length - kSumBytes);
  return DwgCrc16(file_.subspan(at, body)) == (file_[at + body] | (file_[at + body + 1] << 8));
}

bool Tdwg12Reader::JumpTarget(std::int64_t Position, std::int64_t Start, std::int64_t End, std::int64_t& To,
                              std::int64_t& ToEnd) const {
  // The address's top bits name the section it counts from; none, the file.
  const auto address = static_cast<std::uint32_t>(LeI32(file_, static_cast<std::size_t>(Position) + 4));
  const std::int64_t offset = address & 0x3FFFFFFFu;
  const auto within = [&](std::int64_t From, std::int64_t Until, std::int64_t At) {
    if (At < From || At >= Until) return false;
    To = At;
    ToEnd = Until;
    return true;
  };
  if (address & 0x80000000u) return within(extras_start_, extras_end_, extras_start_ + offset);
  if (address & 0x40000000u) return within(blocks_start_, blocks_end_, blocks_start_ + offset);
  return within(Start, End, offset) || within(extras_start_, extras_end_, offset);
}

bool Tdwg12Reader::ReadRecord(std::int64_t Position, int Length) {
  pos_ = static_cast<std::size_t>(Position);
  limit_ = static_cast<std::size_t>(Position + Length);
  struct Unlimit {
    std::size_t& limit;
    ~Unlimit() { limit = SIZE_MAX; }
  } unlimit{limit_};
  try {
    Record r;
    damaged_value_ = false;
    r.type = ReadByte();
    r.flags = ReadByte();
    ReadWord();  // the length
    const int layerIndex = ReadWord() & 0xFFFF;
    r.options = ReadWord() & 0xFFFF;
    std::unique_ptr<TcdDXFEntity> entity = NewEntity12(r.type);
    // Announced as the R13+ readers do: the picture's extents, and with
    // them the paper sheet's layout, count only announced entities.
    if (entity && converter_.OnCreate) converter_.OnCreate.Code(converter_.OnCreate.Data, entity.get());
    const bool reader = entity || r.type == 13;
    if (!reader) CountUnread12(converter_, r.type);
    if (!reader) return true;
    r.entity = entity.get();
    if (entity) {
      TcdDXFTable* layers = converter_.GetSection(csLayers);
      if (!layers || layerIndex >= layers->GetCount()) return false;
      entity->SetLayer(As<TcdDXFLayer>(layers->GetEntity(layerIndex)));
      int extra = 0;
      if (r.flags & 0x40) extra = ReadByte();
      if (extra & 2) Take(static_cast<std::size_t>(ReadWord() & 0xFFFF));
      if (r.flags & 0x01) entity->SetColor(TcdDXFConverter::IntToColor(ReadByte()));
      if (r.flags & 0x02) {
        const int lt = version < 3 ? ReadByte() : (ReadWord() & 0xFFFF);
        if (lt < static_cast<int>(ltypes_.size())) entity->SetLType(ltypes_[static_cast<std::size_t>(lt)]);
      }
      if ((r.flags & 0x04) && (version == 0 || r.type > 2) && r.type != 22) r.elevation = ReadDouble();
      if (r.flags & 0x08) ReadDouble();
      if (r.flags & 0x20) Take(static_cast<std::size_t>(ReadByte()));
      if (extra & 4) entity->SetPaperSpace(ReadWord() != 0);
      ReadData(r);
      if (OnObject) OnObject(r.type, r.entity);
    }
    TcdDXFEntity* owner = GetOwner(r);
    if (entity && damaged_value_ && LeaveOutDamaged(r, owner)) return true;
    if (entity) {
      TcdDXFEntity* raw = entity.get();
      if (owner && owner->AddEntity(entity)) {
        if (r.type == 12) {
          current_block_ = static_cast<TcdDXFBlock*>(raw);
          current_block_->BeingRead = true;
        }
        else if (r.type != 16 && r.type != 20) StartParts(raw, owner, r.type);
        if (!r.noLoad) converter_.Loads(raw);
      } else if (r.type != 16 && r.type != 20 && r.type != 17) {
        // The entity is freed: nothing may go on pointing at it.
        StartParts(nullptr, nullptr, 0);
      }
    }
    return true;
  } catch (const EdwgError&) {
    // The record's fields run past its end: it is left out, the next one
    // is read where the length says.
    return false;
  }
}

TcdDXFEntity* Tdwg12Reader::GetOwner(Record& R) {
  switch (R.type) {
    case 12:
      EndParts();
      EndBlock();
      R.noLoad = true;
      return converter_.GetSection(csBlocks);
    case 13:
      // A run of parts ends with its block.
      EndParts();
      if (current_block_) {
        EndBlock();
        converter_.Loads(current_block_);
      }
      return nullptr;
    case 16: return As<TcdDXFInsert>(last_parent_);
    case 20: return As<TcdDXFPolyline>(last_parent_);
    case 17:
      EndParts();
      if (IsExactly<TcdDXFPolyline>(last_parent_)) converter_.Loads(last_parent_);
      // The run has ended: vertices after a record that is not read must
      // not join the polyline before it.
      last_parent_ = nullptr;
      return nullptr;
    default:
      if (current_block_) return current_block_;
      return converter_.GetSection(csEntities);
  }
}

bool Tdwg12Reader::LeaveOutDamaged(const Record& R, TcdDXFEntity* Owner) {
  if (R.type == 12) return false;
  if (R.type == 16 || R.type == 20) {
    if (Owner && Owner == last_parent_) parts_damaged_ = true;
    return true;
  }
  ++converter_.UnreadKinds[Dwg12EntityKind(R.type)];
  StartParts(nullptr, nullptr, 0);
  return true;
}

void Tdwg12Reader::StartParts(TcdDXFEntity* Parent, TcdDXFEntity* Owner, int Type) {
  EndParts();
  last_parent_ = Parent;
  parent_owner_ = Owner;
  parent_type_ = Type;
}

void Tdwg12Reader::EndParts() {
  if (!std::exchange(parts_damaged_, false) || !last_parent_) return;
  if (TakeOutOfGroup(parent_owner_, last_parent_)) ++converter_.UnreadKinds[Dwg12EntityKind(parent_type_)];
  last_parent_ = nullptr;
}

void Tdwg12Reader::ReadData(Record& R) {
  const int o = R.options;
  const double z = R.elevation;
  switch (R.type) {
    case 1: case 2: {
      auto& e = static_cast<TcdDXFLine&>(*R.entity);
      if (R.type == 1 && version == 0) R.flags |= 0x04;
      // A point has a Z when its record has room for one: the flag does
      // not tell (a flagged point of two coordinates is common).
      const bool threeD = R.type == 1 ? (R.flags & 0x04) == 0 : limit_ - pos_ >= 3 * sizeof(double);
      e.Point1 = ReadPoint(threeD, z);
      if (R.type == 1) e.Point2 = ReadPoint(threeD, z);
      if (o & 1) e.Extrusion = ReadPoint(true, 0);
      break;
    }
    case 3: case 8: {
      auto& e = static_cast<TcdDXFCircle&>(*R.entity);
      e.Point1 = ReadPoint(false, z);
      e.Radius = ReadDouble();
      if (R.type == 8) {
        auto& a = static_cast<TcdDXFArc&>(e);
        a.StartAngle = ReadAngle();
        a.EndAngle = ReadAngle();
      }
      if (o & 1) e.Extrusion = ReadPoint(true, 0);
      break;
    }
    case 9: case 11: {
      auto& e = static_cast<TcdDXFSolid&>(*R.entity);
      e.Point1 = ReadPoint(false, z);
      e.Point2 = ReadPoint(false, z);
      e.Point3 = ReadPoint(false, z);
      e.Point4 = ReadPoint(false, z);
      if (o & 1) e.Extrusion = ReadPoint(true, 0);
      break;
    }
    case 22: {
      auto& e = static_cast<TcdDXF3dFace&>(*R.entity);
      // Before AC1009 the flags do not tell whether the corners have Z:
      // the room the record leaves for them does. Room for eleven numbers
      // is a 2-D first corner followed by three 3-D ones.
      bool firstThreeD = (R.flags & 0x04) == 0, restThreeD = firstThreeD;
      if (version < 3) {
        const std::size_t room = limit_ - pos_;
        firstThreeD = room >= 12 * sizeof(double);
        restThreeD = room >= 11 * sizeof(double);
      }
      e.Point1 = ReadPoint(firstThreeD, z);
      e.Point2 = ReadPoint(restThreeD, z);
      e.Point3 = ReadPoint(restThreeD, z);
      e.Point4 = ReadPoint(restThreeD, z);
      break;
    }
    case 4: {
      auto& e = static_cast<TcdDXFShape&>(*R.entity);
      e.Point1 = ReadPoint(false, z);
      e.Size = ReadDouble();
      e.Number = static_cast<std::uint32_t>(ReadByte());
      if (o & 1) e.Rotation = ReadAngle();
      // Without its shape file a shape draws nothing and is reported as
      // left out; so is one with fields this reader does not know.
      if ((o & 2) && !(o & ~3)) e.FileName = StyleFont(static_cast<std::size_t>(ReadByte()));
      break;
    }
    case 7: {
      auto& e = static_cast<TcdDXFText&>(*R.entity);
      e.Point = ReadPoint(false, z);
      e.Height = ReadDouble();
      e.SetTextValue(ReadString());
      if (o & 1) e.Rotation = static_cast<float>(ReadAngle());
      if (o & 2) e.WidthFactor = static_cast<float>(ReadDouble());
      if (o & 4) e.Oblique = static_cast<float>(ReadAngle());
      if (o & 8) ReadByte();
      if (o & 0x10) ReadByte();
      if (o & 0x20) e.HAlign = static_cast<std::uint8_t>(ReadByte());
      if (o & 0x40) e.Point2 = ReadPoint(false, z);
      if (o & 0x100) e.VAlign = static_cast<std::uint8_t>(ReadByte());
      break;
    }
    case 15: case 16: {
      auto& e = static_cast<TcdDXFAttdef&>(*R.entity);
      e.Point = ReadPoint(false, z);
      e.Height = ReadDouble();
      e.SetTextValue(ReadString());
      if (R.type == 15) ReadString();
      e.Tag = ReadString();
      e.Flags = static_cast<std::uint8_t>(ReadByte());  // invisible, constant, ...
      if (o & 1) ReadByte();
      if (o & 2) e.Rotation = static_cast<float>(ReadAngle());
      if (o & 4) e.WidthFactor = static_cast<float>(ReadDouble());
      if (o & 8) ReadDouble();
      if (o & 0x10) ReadByte();
      if (o & 0x20) ReadByte();
      if (o & 0x40) e.HAlign = static_cast<std::uint8_t>(ReadByte());
      if (o & 0x80) e.Point2 = ReadPoint(false, z);
      break;
    }
    case 12: {
      auto& e = static_cast<TcdDXFBlock&>(*R.entity);
      e.BasePoint = ReadPoint(false, z);
      e.Name = NextBlkName();
      if ((o & 6) == 4) {
        const std::string s = ReadString();
        if (e.Name.rfind(s, 0) != 0) e.Name = s;
      } else if (o & 2) {
        e.XrefPath = ReadString();
        e.Flags |= 4;
      }
      break;
    }
    case 14: {
      auto& e = static_cast<TcdDXFInsert&>(*R.entity);
      FindBlock(e);
      e.Point = ReadPoint(false, z);
      TFPoint scale{1, 1, 1};
      if (o & 1) scale.X = ReadDouble();
      if (o & 2) scale.Y = ReadDouble();
      if (o & 4) e.SetAngle(static_cast<float>(ReadAngle()));
      if (o & 8) scale.Z = ReadDouble();
      // An insert array's columns, rows and spacings.
      if (o & 0x10) e.Columns = ReadWord();
      if (o & 0x20) e.Rows = ReadWord();
      if (o & 0x40) e.ColumnSpacing = ReadDouble();
      if (o & 0x80) e.RowSpacing = ReadDouble();
      if (o & 0x100) e.Extrusion = ReadPoint(true, 0);
      e.Scale = scale;
      break;
    }
    case 19: {
      auto& e = static_cast<TcdDXFPolyline&>(*R.entity);
      R.noLoad = true;
      if (o & 1) {
        e.Flags = ReadByte();
        e.SetClosed((e.Flags & 1) != 0);
      }
      if (o & 2) ReadDouble();
      if (o & 4) ReadDouble();
      if (o & 8) e.Extrusion = ReadPoint(true, 0);
      if (o & 0x10) e.MCount = ReadWord();
      if (o & 0x20) e.NCount = ReadWord();
      if (o & 0x40) {
        e.MCount = ReadWord();
        e.NCount = ReadWord();
      }
      break;
    }
    case 20: {
      auto& e = static_cast<TcdDXFVertex&>(*R.entity);
      if (!(o & 0x20)) e.Point = ReadPoint(false, z);
      if (o & 1) e.StartWidth = static_cast<float>(ReadDouble());
      if (o & 2) e.EndWidth = static_cast<float>(ReadDouble());
      if (o & 4) e.Bulge = ReadDouble();
      if (o & 8) e.Flags = static_cast<std::uint8_t>(ReadByte());
      if (e.Flags == TcdDXFVertex::kPolyFaceRecord) {
        e.SetPolyFaceIndex1(ReadWord());
        e.SetPolyFaceIndex2(ReadWord());
        e.SetPolyFaceIndex3(ReadWord());
        if (o & 0x100) e.SetPolyFaceIndex4(ReadWord());
      }
      if (e.Flags > 63) e.StartWidth = e.EndWidth = 0;
      break;
    }
    case 23: ReadDimension(R); break;
    default: break;
  }
}

namespace {

// The fields of a dimension announced by bits 0x08-0x800 of its options,
// each kind its own, in the order the record holds them: the extension
// lines' points (13, 14, bits 0x08 and 0x10), the vertex or the point on
// the curve (15, 0x20), the arc's point (16, 0x40), the leader's length
// (40, 0x80), the rotation (50, 0x100), the horizontal direction (51,
// 0x200), the extension lines' slant (52, 0x400) and the text's rotation
// (53, 0x800). A kind no drawing has reads every field announced.
constexpr int kDimFields[8][10] = {
    {0x08, 0x10, 0x100, 0x200, 0x400, 0x800},                     // rotated, horizontal, vertical
    {0x08, 0x10, 0x200, 0x400, 0x800},                            // aligned
    {0x08, 0x10, 0x20, 0x40, 0x200, 0x800},                       // angular
    {0x20, 0x80, 0x200, 0x800},                                   // diameter
    {0x20, 0x80, 0x200, 0x800},                                   // radius
    {0x08, 0x10, 0x20, 0x200, 0x800},                             // angular by three points
    {0x08, 0x10, 0x200, 0x800},                                   // ordinate
    {0x08, 0x10, 0x20, 0x40, 0x80, 0x100, 0x200, 0x400, 0x800},  // none of these
};

}  // namespace

void Tdwg12Reader::ReadDimension(Record& R) {
  auto& e = static_cast<TcdDXFDimension&>(*R.entity);
  const int o = R.options;
  const double z = R.elevation;
  // The first versions keep every point of a dimension in 2D; from AC1004
  // on the points in world coordinates (10, 13-15) are 3D, those in the
  // entity's plane (11, 12, 16) 2D.
  const bool threeD = version != 0;
  FindBlock(e);
  // What draws it where its block is missing: the points, the text and
  // the rotation.
  e.DefPoint = ReadPoint(threeD, z);
  e.MiddlePoint = ReadPoint(false, z);
  // A baseline or continued dimension has both the clone point and the
  // kind.
  if (o & 1) e.Point = ReadPoint(false, z);
  if (o & 2) e.DimFlags = static_cast<std::uint8_t>(ReadByte());
  // The fields not kept are stepped over. One that runs past the record
  // (AC1009 ends it with a check sum) leaves the dimension whole, unless a
  // field kept lies after it.
  const std::size_t end = limit_ - std::min<std::size_t>(limit_, version == 3 ? 2 : 0);
  bool fits = true;
  const auto next = [&](std::size_t n) { return fits = fits && pos_ <= end && n <= end - pos_; };
  if (o & 4 && next(2)) {
    // The text's length, then the text.
    const auto length = static_cast<std::size_t>(ReadWord() & 0xFFFF);
    if (next(length)) e.DimText = ZeroEnded(std::string(reinterpret_cast<const char*>(Take(length)), length));
  }
  const std::size_t point = threeD ? 24 : 16;
  for (const int bit : kDimFields[e.DimFlags & 7]) {
    if (bit == 0) break;
    if (!(o & bit)) continue;
    const std::size_t n = bit <= 0x20 ? point : bit == 0x40 ? 16 : 8;
    if (!next(n)) continue;
    if (bit == 0x08)
      e.LinDefPoint1 = ReadPoint(threeD, z);
    else if (bit == 0x10)
      e.LinDefPoint2 = ReadPoint(threeD, z);
    else if (bit == 0x100)
      e.DimRotation = ReadAngle();
    else
      pos_ += n;
  }
  if (o & 0x4000) {
    if (!fits) throw EdwgError("Stream read error");
    e.Extrusion = ReadPoint(true, 0);
  }
  if (o & 0x8000 && next(2)) pos_ += 2;  // the dimension style
}

}  // namespace jv::dwg
