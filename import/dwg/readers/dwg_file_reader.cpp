#include "import/dwg/readers/dwg_file_reader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <optional>
#include <string>

#include "import/dwg/model/groups.h"
#include "import/dwg/model/layouts.h"
#include "import/dwg/model/scope_exit.h"
#include "import/dwg/model/table_items.h"
#include "import/dwg/readers/dwg12_reader.h"
#include "import/dwg/readers/dwg2004_unpack.h"
#include "import/dwg/readers/dwg_bits.h"
#include "import/dwg/readers/dwg_class_table.h"
#include "import/dwg/readers/dwg_table_readers.h"
#include "platform/codepages/drawing_code_pages.h"
#include "platform/text/ascii_case.h"

namespace jv::dwg {

namespace {

using Sentinel = std::array<std::uint8_t, 16>;
constexpr Sentinel kPreviewSentinel{0x1F, 0x25, 0x6D, 0x07, 0xD4, 0x36, 0x28, 0x28,
                                    0x9D, 0x57, 0xCA, 0x3F, 0x9D, 0x44, 0x10, 0x2B};
constexpr Sentinel kHeaderSentinel{0xCF, 0x7B, 0x1F, 0x23, 0xFD, 0xDE, 0x38, 0xA9,
                                   0x5F, 0x7C, 0x68, 0xB8, 0x4E, 0x6D, 0x33, 0x5F};
constexpr Sentinel kClassesSentinel{0x8D, 0xA1, 0xC4, 0xB8, 0xC4, 0xA9, 0xF8, 0xC5,
                                    0xC0, 0xDC, 0xF4, 0x5F, 0xE7, 0xCF, 0xB6, 0x8A};

constexpr std::size_t kFileHeaderSize = 25;
constexpr std::size_t kPreviewHeadSize = 16 + 4 + 1 + 256 * 9;
// Owners read on demand nest no deeper than this.
constexpr int kMaxDepth = 64;
// A cut file names thousands of objects past its end: the first notes say
// enough.
constexpr std::size_t kMaxDamageNotes = 16;

bool StartsWith(std::span<const std::uint8_t> Data, const Sentinel& S) {
  return Data.size() >= S.size() && std::equal(S.begin(), S.end(), Data.begin());
}

std::int32_t I32(std::span<const std::uint8_t> D, std::size_t At) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | D[At + static_cast<std::size_t>(i)];
  return static_cast<std::int32_t>(v);
}

// A header or classes section: its sentinel, the size of its data, the
// data, and the check sum of the size and the data.
bool SectionSumHolds(std::span<const std::uint8_t> Bytes) {
  constexpr std::size_t kDataAt = 16 + 4;
  if (Bytes.size() < kDataAt + 2) return false;
  const auto size = static_cast<std::uint32_t>(I32(Bytes, 16));
  if (size > Bytes.size() - kDataAt - 2) return false;
  const std::size_t end = kDataAt + size;
  return DwgCrc16(Bytes.subspan(16, 4 + std::size_t{size})) == (Bytes[end] | (Bytes[end + 1] << 8));
}

int TypeOfClassName(std::string Name) {
  // Older files store the terminating zero with the name.
  if (const auto zero = Name.find('\0'); zero != std::string::npos) Name.resize(zero);
  for (char& c : Name) c = jv::AsciiUpper(c);
  static constexpr std::pair<const char*, int> kNames[] = {
      {"LWPOLYLINE", 77}, {"HATCH", 78}, {"LAYOUT", 82}, {"IMAGE", 54},
      {"IMAGEDEF", 55},   {"SORTENTSTABLE", 58}, {"OLE2FRAME", 74}};
  for (const auto& [name, type] : kNames)
    if (Name == name) return type;
  return 0;
}

// The modular chars of the object map, which lie on whole bytes; false
// when the chain runs into End. Only the first five bytes of an unsigned
// one carry bits; longer chains are stepped over.
bool TakeUMC(const std::uint8_t*& P, const std::uint8_t* End, std::uint32_t& Value) {
  std::uint32_t v = 0;
  for (int i = 0; P < End; ++i) {
    const unsigned b = *P++;
    if (i < 5) v |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
    if ((b & 0x80) == 0) {
      Value = v;
      return true;
    }
  }
  return false;
}

// The last byte holds six bits and the sign.
bool TakeMC(const std::uint8_t*& P, const std::uint8_t* End, std::int32_t& Value) {
  std::uint32_t v = 0;
  unsigned shift = 0;
  while (P < End) {
    const unsigned b = *P++;
    if ((b & 0x80) == 0) {
      if (shift < 32) v |= static_cast<std::uint32_t>(b & 0x3F) << shift;
      Value = static_cast<std::int32_t>((b & 0x40) != 0 ? 0u - v : v);
      return true;
    }
    if (shift < 32) v |= static_cast<std::uint32_t>(b & 0x7F) << shift;
    shift += 7;
  }
  return false;
}

// An object's bytes after its size, cut at the end of the data.
struct ObjectBytes {
  std::span<const std::uint8_t> bytes;
  bool runsPast = false;     // the size reaches past the data
  bool checkSumBad = false;  // else: the check sum after the bytes
};

ObjectBytes BytesAt(std::span<const std::uint8_t> Data, std::size_t Offset) {
  // The size: 15 bits per word while the top bit is set.
  std::size_t at = Offset;
  std::uint64_t size = 0;
  for (int shift = 0; shift <= 45 && at + 2 <= Data.size(); shift += 15) {
    const unsigned word = Data[at] | (Data[at + 1] << 8);
    at += 2;
    size |= std::uint64_t{word & 0x7FFFu} << shift;
    if (word <= 0x7FFF) break;
  }
  ObjectBytes o;
  if (size > Data.size() - at) {
    o.runsPast = true;
  } else {
    // The object's size and data are followed by their check sum.
    const auto end = at + static_cast<std::size_t>(size);
    o.checkSumBad = end + 2 > Data.size() ||
                    DwgCrc16(Data.subspan(Offset, end - Offset)) != (Data[end] | (Data[end + 1] << 8));
  }
  o.bytes = Data.subspan(at, static_cast<std::size_t>(std::min<std::uint64_t>(size, Data.size() - at)));
  return o;
}

// The entity types whose fields touch nothing but their reader and its
// entity, which may be decoded on another thread: the common ones. A hatch
// swaps its entity; tables and layouts are few.
bool DecodableAhead(int Type) {
  switch (Type) {
    case 1: case 2: case 3:                       // TEXT, ATTRIB, ATTDEF
    case 7: case 8:                               // INSERT, MINSERT
    case 10: case 11: case 12: case 13: case 14:  // vertices
    case 15: case 16: case 29: case 30:           // polylines
    case 17: case 18: case 19:                    // ARC, CIRCLE, LINE
    case 20: case 21: case 22: case 23: case 24: case 25: case 26:  // dimensions
    case 27: case 28: case 31: case 32:           // POINT, 3DFACE, SOLID, TRACE
    case 35: case 36: case 44: case 77:           // ELLIPSE, SPLINE, MTEXT, LWPOLYLINE
      return true;
    default:
      return false;
  }
}

}  // namespace

std::uint8_t DWGVersion(std::string_view Text) {
  int number = 0;
  bool numeric = Text.size() == 6;
  for (std::size_t i = 2; i < Text.size() && i < 6; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(Text[i]))) numeric = false;
    number = number * 10 + (Text[i] - '0');
  }
  const bool ac = Text.size() >= 2 && Text.substr(0, 2) == "AC";
  if (!numeric || !ac) number = 0;
  if (ac) {
    switch (number) {
      case 1003: case 1004: return 0;
      case 1006: return 1;
      case 1009: return 3;
      case 1012: case 1013: return 4;
      case 1014: return 5;
      case 1015: return 6;
      case 1018: return 7;
      default: break;
    }
  }
  const std::string quoted = " \"" + std::string(Text) + "\"";
  if (number > 1008)
    throw EdwgError("Unsupported new DWG version ID:" + quoted, DwgRefusal::Version, std::string(Text));
  throw EdwgError("Unsupported old DWG version ID:" + quoted, DwgRefusal::Version, std::string(Text));
}

bool& DwgPreviewOnly() {
  static bool previewOnly = false;
  return previewOnly;
}

TdwgReader::TdwgReader(TcdDWGConverter& Converter, std::span<const std::uint8_t> File)
    : converter_(Converter), file_(File), data_(File) {}

TdwgReader::~TdwgReader() = default;

void TdwgReader::ReadFile() {
  converter_.DamagedValues = false;
  ReadHeader();
  if (!converter_.PreviewBitmap.empty()) return;
  ReadObjects();
  if (converter_.ViewDirection.X != 0 || converter_.ViewDirection.Y != 0) converter_.Is3D = 1;
}

void TdwgReader::NoteDamage(std::int64_t Offset, std::string Text) const {
  if (damage_.size() < kMaxDamageNotes)
    damage_.push_back({static_cast<std::size_t>(std::max<std::int64_t>(Offset, 0)), std::move(Text)});
}

std::span<const std::uint8_t> TdwgReader::Section(std::int64_t Offset, std::int64_t Size) const {
  const auto end = static_cast<std::int64_t>(data_.size());
  if (Size <= 0) return {};
  if (Offset < 0 || Offset >= end) {
    NoteDamage(Offset, "section lies outside the file");
    return {};
  }
  if (Size > end - Offset) NoteDamage(Offset, "section runs past the end of the file");
  return data_.subspan(static_cast<std::size_t>(Offset), static_cast<std::size_t>(std::min(Size, end - Offset)));
}

// --- header, preview, sections ---

// A code page the program cannot read leaves the texts to the system's,
// and is named.
void TdwgReader::TakeCodePage(int Number) {
  const std::optional<int> codePage = ReadableCodePageOfDwgNumber(Number);
  const std::string_view name = DwgCodePageName(Number);
  converter_.SetCodePage(codePage.value_or(0));
  converter_.UnreadDwgCodePage = codePage ? "" : name.empty() ? "DWG " + std::to_string(Number) : std::string(name);
}

void TdwgReader::ReadHeader() {
  if (file_.size() < kFileHeaderSize) {
    NoteDamage(0, "file is shorter than its header");
    return;
  }
  if (DwgPreviewOnly()) {
    ReadImage();
    if (!converter_.PreviewBitmap.empty()) return;
  }
  TakeCodePage(file_[0x13] | (file_[0x14] << 8));
  std::vector<std::array<std::int32_t, 3>> locators;
  if (version >= kDwgR2004) {
    if (file_[0x18] != 0) throw EdwgError("Encrypted by password", DwgRefusal::Password);
    Unpacked2004 u = Unpack2004(file_);
    for (DwgNote& note : u.notes) NoteDamage(static_cast<std::int64_t>(note.offset), std::move(note.text));
    unpacked_ = std::move(u.stream);
    data_ = unpacked_;
    for (int i = 0; i < 3 && kUnpackedLocatorsAt + 9 * (i + 1) <= data_.size(); ++i) {
      const std::size_t at = kUnpackedLocatorsAt + 9 * static_cast<std::size_t>(i);
      locators.push_back({data_[at], I32(data_, at + 1), I32(data_, at + 5)});
    }
  } else {
    const std::int32_t count = I32(file_, 0x15);
    const std::size_t fits = (file_.size() - kFileHeaderSize) / 9;
    const std::size_t n = count <= 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(count), fits);
    if (count > 0 && static_cast<std::size_t>(count) > fits)
      NoteDamage(0x15, "section locators run past the end of the file");
    for (std::size_t i = 0; i < n; ++i) {
      const std::size_t at = kFileHeaderSize + 9 * i;
      locators.push_back({file_[at], I32(file_, at + 1), I32(file_, at + 5)});
    }
  }
  // Each section is read once: a file that names one again gains nothing
  // but time.
  for (const auto& [record, offset, size] : locators) {
    if (record < 0 || record > 2 || read_sections_[record]) continue;
    read_sections_[record] = true;
    if (record == 0) ReadHeadVars(offset, size);
    if (record == 1) ReadClasses(offset, size);
    if (record == 2) ReadObjMap(offset, size);
  }
}

void TdwgReader::ReadImage() {
  if (file_.size() < kFileHeaderSize) return;
  const std::int64_t address = I32(file_, 0x0D);
  const auto end = static_cast<std::int64_t>(file_.size());
  if (address < 0 || address >= end) return;
  const auto head = file_.subspan(static_cast<std::size_t>(address));
  if (!StartsWith(head, kPreviewSentinel) || head.size() < 21) return;
  const int entries = head[20];
  for (int i = 0; i < entries; ++i) {
    const std::size_t at = 21 + 9 * static_cast<std::size_t>(i);
    if (at + 9 > head.size() || at + 9 > kPreviewHeadSize) return;
    if (head[at] != 2) continue;
    const std::int64_t start = I32(head, at + 1);
    const std::int64_t size = I32(head, at + 5);
    // The bitmap header alone is 40 bytes.
    if (start < 0 || size < 40 || start > end || size > end - start) return;
    const auto dib = file_.subspan(static_cast<std::size_t>(start), static_cast<std::size_t>(size));
    const std::uint32_t fileSize = static_cast<std::uint32_t>(size) + 14;
    const std::uint32_t imageSize = static_cast<std::uint32_t>(I32(dib, 20));
    const std::uint32_t pixels = fileSize - imageSize;
    std::vector<std::uint8_t> bmp{'B', 'M'};
    for (std::uint32_t v : {fileSize, 0u, pixels})
      for (int k = 0; k < 4; ++k) bmp.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
    bmp.insert(bmp.end(), dib.begin(), dib.end());
    converter_.PreviewBitmap = std::move(bmp);
    return;
  }
}

void TdwgReader::ReadHeadVars(std::int64_t Offset, std::int64_t Size) {
  const auto bytes = Section(Offset, Size);
  if (!StartsWith(bytes, kHeaderSentinel)) {
    if (!bytes.empty()) NoteDamage(Offset, "header section cannot be read");
    return;
  }
  if (!SectionSumHolds(bytes)) NoteDamage(Offset, "header section check sum does not hold");
  TdwgBits b(bytes, 160);
  // No entity holds these: a value no drawing has reads as 0 and a header
  // cut short keeps the defaults, and either is said as damage.
  OnScopeExit said([&] {
    if (b.Failed()) NoteDamage(Offset, "header section cannot be read");
    converter_.DamagedValues = converter_.DamagedValues || b.DamagedValue();
  });
  const bool r14 = version < kDwgR2000;
  const bool r2004 = version >= kDwgR2004;
  b.Read3BD();
  b.ReadBD();
  for (int i = 0; i < 4; ++i) b.ReadT();
  b.ReadBL();
  b.ReadBL();
  if (r14) b.ReadBS();
  if (!r2004) b.ReadH(0);
  b.Skip(15 + (r14 ? 5 : 0) + (r2004 ? 1 : 0));
  const int tileMode = b.ReadB();
  b.Skip(4 + (r14 ? 1 : 0));
  b.ReadBS();
  if (r14) b.ReadBS();
  for (int i = 0; i < 4; ++i) b.ReadBS();
  for (int i = 0; i < 2; ++i) {
    b.ReadBS();
    if (r14) b.ReadBS();
  }
  const int pdMode = b.ReadBS();
  if (r14) b.ReadBS();
  if (r2004)
    for (int i = 0; i < 3; ++i) b.ReadBL();
  for (int i = 0; i < 16; ++i) b.ReadBS();
  const int measurement = b.ReadBS();
  b.ReadBS();
  b.ReadBS();
  const double ltScale = b.ReadBD();
  if (b.Failed()) return;
  converter_.DefaultLayoutIndexCache = 1 - tileMode;
  converter_.PointDisplayModeCache = pdMode;
  measurement_ = measurement;
  converter_.LScaleCache = ltScale;

  for (int i = 0; i < 6; ++i) b.Read3BD();
  b.Read2BD();
  b.ReadT();
  // The creation and update times, three longs more from R2004 on, the
  // editing and user times.
  for (int i = 0; i < 4; ++i) b.ReadBL();
  if (r2004)
    for (int i = 0; i < 3; ++i) b.ReadBL();
  for (int i = 0; i < 4; ++i) b.ReadBL();
  // The current colour: an index alone before R2004, then an index, a
  // true colour and a flag byte that says which names follow.
  b.ReadBS();
  if (r2004) {
    b.ReadBL();
    const int names = b.ReadRC();
    if (names & 1) b.ReadT();
    if (names & 2) b.ReadT();
  }
  for (int i = 0; i < 6; ++i) b.ReadH(0);
  if (!r14) b.ReadBD();
  TFRect extents{};
  for (int space = 0; space < 2; ++space) {
    b.Read3BD();
    const TFPoint min = b.Read3BD();
    const TFPoint max = b.Read3BD();
    b.Read2RD();
    b.Read2RD();
    b.ReadBD();
    for (int i = 0; i < 3; ++i) b.Read3BD();
    b.ReadH(0);
    if (!r14) {
      b.ReadH(0);
      b.ReadBS();
      b.ReadH(0);
      for (int i = 0; i < 6; ++i) b.Read3BD();
    }
    if (space == 1) extents = TFRect{min.X, min.Y, min.Z, max.X, max.Y, max.Z};
  }
  if (b.Failed()) return;
  converter_.HeaderExtents = extents;
  if (r14) {
    b.Skip(86);
    for (int i = 0; i < 6; ++i) b.ReadBS();
    b.ReadH(0);
  } else {
    b.ReadT();
    b.ReadT();
  }
  const double dimScale = b.ReadBD();
  const double dimArrow = b.ReadBD();
  if (!b.Failed()) arrow_size_ = static_cast<float>(dimScale * dimArrow);
}

void TdwgReader::ReadClasses(std::int64_t Offset, std::int64_t Size) {
  const auto bytes = Section(Offset, Size);
  // Without the classes, the objects of class types (lightweight
  // polylines, hatches and more) are lost: that is damage.
  if (!StartsWith(bytes, kClassesSentinel)) {
    if (!bytes.empty()) NoteDamage(Offset, "classes section cannot be read");
    return;
  }
  // Zeros inside lose the classes, and the objects of their types, without
  // a trace: the check sum tells.
  if (!SectionSumHolds(bytes)) NoteDamage(Offset, "classes section check sum does not hold");
  TdwgBits b(bytes, 128);
  const std::int64_t size = b.ReadRL();
  if (size < 20 || size > Size - 20) {
    NoteDamage(Offset, "classes section cannot be read");
    return;
  }
  const std::uint64_t end = b.Pos() + 8 * static_cast<std::uint64_t>(size) - 20;
  if (version >= kDwgR2004) b.Skip(35);
  // Each class takes more than a byte, so the loop ends with the data.
  while (b.Pos() < end && !b.Failed()) {
    const int number = b.ReadBS();
    b.ReadBS();
    b.ReadT();
    b.ReadT();
    std::string dxfName = b.ReadT();
    b.ReadB();
    const int itemClass = b.ReadBS();
    if (version >= kDwgR2004) {
      b.ReadBL();
      for (int i = 0; i < 4; ++i) b.ReadBS();
    }
    if (b.Failed() || number < 500) continue;
    const int type = TypeOfClassName(dxfName);
    if (type == 0) {
      constexpr int kEntityClass = 0x1F2;
      if (const auto zero = dxfName.find('\0'); zero != std::string::npos) dxfName.resize(zero);
      if (itemClass == kEntityClass && !dxfName.empty()) unread_classes_[number] = dxfName;
      continue;
    }
    const auto entry = static_cast<std::size_t>(number - 500);
    if (entry >= class_map_.size()) class_map_.resize(entry + 1, 0);
    class_map_[entry] = type;
  }
}

void TdwgReader::ReadObjMap(std::int64_t Offset, std::int64_t Size) {
  const auto bytes = Section(Offset, Size);
  const std::int64_t base = version >= kDwgR2004 ? Offset + Size : 0;
  // The pairs go behind those of an earlier map, in place: a copy of a
  // large map stayed in the process's memory after it was freed.
  std::size_t at = 0;
  bool ended = false;  // by the block of size 2 that closes the map
  while (at + 2 <= bytes.size()) {
    const std::size_t size = (std::size_t{bytes[at]} << 8) | bytes[at + 1];
    if (size <= 2) {
      // Only the block of size 2 closes the map: a smaller size is no
      // block at all, as where the map was zeroed.
      ended = size == 2;
      break;
    }
    const std::size_t end = std::min(at + size, bytes.size());
    // Each block is followed by the check sum of its bytes, high byte first.
    if (end + 2 > bytes.size() ||
        DwgCrc16(bytes.subspan(at, size)) != ((bytes[end] << 8) | bytes[end + 1]))
      NoteDamage(Offset + static_cast<std::int64_t>(at), "object map block check sum does not hold");
    const std::uint8_t* p = bytes.data() + at + 2;
    const std::uint8_t* const blockEnd = bytes.data() + end;
    std::uint32_t handle = 0;
    std::int64_t offset = base;
    while (p < blockEnd) {
      std::uint32_t handleStep = 0;
      std::int32_t offsetStep = 0;
      if (!TakeUMC(p, blockEnd, handleStep) || !TakeMC(p, blockEnd, offsetStep)) break;
      handle += handleStep;
      offset += offsetStep;
      map_.push_back({static_cast<std::int32_t>(handle), true, offset, nullptr});
    }
    at += size + 2;
  }
  if (!ended && !bytes.empty()) NoteDamage(Offset, "object map breaks off");
  // Sorted once, keeping the file's order among equal handles: of two
  // pairs with one handle the later one counts. Maps come sorted as a
  // rule, so the sort is mostly skipped.
  const auto byHandle = [](const MapEntry& a, const MapEntry& b) { return a.handle < b.handle; };
  if (!std::is_sorted(map_.begin(), map_.end(), byHandle)) std::stable_sort(map_.begin(), map_.end(), byHandle);
  std::size_t kept = 0;
  for (const MapEntry& pair : map_) {
    if (kept > 0 && map_[kept - 1].handle == pair.handle)
      map_[kept - 1] = pair;
    else
      map_[kept++] = pair;
  }
  map_.resize(kept);
}

// --- handles and objects ---

std::size_t TdwgReader::FindHandle(std::int32_t Handle, bool& Found) const {
  // Objects are mostly read in map order: the last place found or the one
  // after it saves a search of a map that outgrows the caches.
  for (const std::size_t at : {last_found_, last_found_ + 1}) {
    if (at < map_.size() && map_[at].handle == Handle) {
      last_found_ = at;
      Found = true;
      return at;
    }
  }
  // Between those, every entity asks for its layer and line type: a few
  // handles asked for again and again, kept apart so that the walk in map
  // order keeps its place.
  std::size_t& recent = recent_found_[static_cast<std::uint32_t>(Handle) % recent_found_.size()];
  if (recent < map_.size() && map_[recent].handle == Handle) {
    Found = true;
    return recent;
  }
  const auto it = std::lower_bound(map_.begin(), map_.end(), Handle,
                                   [](const MapEntry& e, std::int32_t h) { return e.handle < h; });
  Found = it != map_.end() && it->handle == Handle;
  if (Found) last_found_ = recent = static_cast<std::size_t>(it - map_.begin());
  return static_cast<std::size_t>(it - map_.begin());
}

int TdwgReader::VarCode(int Type) const {
  if (Type >= 500) {
    const auto entry = static_cast<std::size_t>(Type - 500);
    if (entry < class_map_.size() && class_map_[entry] != 0) return class_map_[entry];
  }
  return Type;
}

TcdDXFEntity* TdwgReader::ObjByHandle(std::int32_t Handle) {
  bool found = false;
  const std::size_t index = FindHandle(Handle, found);
  if (!found) return nullptr;
  if (!map_[index].unread) return map_[index].entity;
  // A deeper owner counts as missing.
  if (depth_ >= kMaxDepth) return nullptr;
  return ReadAt(index);
}

TcdDXFEntity* TdwgReader::ReadAt(std::size_t Index) {
  bool unread = false;
  TcdDXFEntity* e = ReadObject(map_[Index].offset, map_[Index].handle, Index, unread);
  if (!unread) {
    map_[Index].unread = false;
    map_[Index].entity = e;
  }
  return e;
}

void TdwgReader::Drop(std::unique_ptr<TcdDXFEntity> Entity) {
  if (Entity) dropped_.push_back(std::move(Entity));
}

void TdwgReader::Forget(TcdDXFEntity* Entity) {
  const auto it = replaceable_.find(Entity);
  if (it == replaceable_.end()) return;
  if (it->second < map_.size() && map_[it->second].entity == Entity) map_[it->second].entity = nullptr;
  replaceable_.erase(it);
}

TdwgDecoded TdwgReader::DecodeAhead(std::size_t Index) const {
  const std::int64_t offset = map_[Index].offset;
  if (offset < 0 || offset >= static_cast<std::int64_t>(data_.size())) return {};
  const ObjectBytes object = BytesAt(data_, static_cast<std::size_t>(offset));
  if (object.runsPast || object.checkSumBad) return {};
  TdwgBits bits(object.bytes);
  const int type = bits.ReadBS();
  const int code = VarCode(type);
  if (bits.Failed() || !DecodableAhead(code)) return {};
  TdwgDecoded decoded{MakeObject(code, type >= 500), code};
  if (!decoded.object) return {};
  TdwgObject& obj = *decoded.object;
  obj.handle = map_[Index].handle;
  obj.version = version;
  obj.entity->SetHandle(obj.handle);
  // A value no drawing has is damage, which the reading thread meets itself.
  if (!ReadObjectFields(obj, bits) || obj.damagedValue) return {};
  return decoded;
}

TcdDXFEntity* TdwgReader::ReadObject(std::int64_t Offset, std::int32_t Handle, std::size_t Index, bool& Unread) {
  Unread = false;
  Pending saved = pending_;
  next_handle_ = 0;
  TdwgDecoded decoded = ahead_ ? ahead_->Take(Index) : TdwgDecoded{};
  std::unique_ptr<TdwgObject> obj = std::move(decoded.object);
  int code = decoded.type;
  bool ok = true;
  const bool fromAhead = obj != nullptr;
  if (obj) {
    // Decoded whole on the second thread: what NewObject and the fields
    // would have done here but the event.
    if (converter_.OnCreate) converter_.OnCreate.Code(converter_.OnCreate.Data, obj->entity.get());
    StepProgress();
    ++depth_;
    map_[Index].unread = false;
    map_[Index].entity = obj->entity.get();
  } else {
    const auto end = static_cast<std::int64_t>(data_.size());
    if (Offset < 0 || Offset >= end) {
      NoteDamage(Offset, "object lies outside the file");
      progress_ += 2;
      return nullptr;
    }
    const ObjectBytes object = BytesAt(data_, static_cast<std::size_t>(Offset));
    if (object.runsPast)
      NoteDamage(Offset, "object runs past the end of the file");
    else if (object.checkSumBad)
      NoteDamage(Offset, "object check sum does not hold");
    TdwgBits bits(object.bytes);
    const int type = bits.ReadBS();
    code = VarCode(type);
    obj = bits.Failed() ? nullptr : NewObject(code, type >= 500, converter_);
    // Only the layout type makes a layout reader.
    if (obj && skip_layouts_ && code == kDwgLayoutType) {
      Unread = true;
      return kLeftUnread;
    }
    StepProgress();
    if (!obj) {
      if (bits.Failed())
        NoteDamage(Offset, "object cannot be read");
      else
        CountUnread(type);
      // Read once: a second look-up of the handle finds nothing again.
      map_[Index].unread = false;
      return nullptr;
    }
    ++depth_;
    map_[Index].unread = false;
    map_[Index].entity = obj->entity.get();
    obj->handle = Handle;
    obj->version = version;
    obj->entity->SetHandle(Handle);
    ok = ReadObjectFields(*obj, bits);
  }
  obj->type = code;
  // A solid hatch has swapped its entity meanwhile.
  map_[Index].entity = obj->entity.get();
  TcdDXFEntity* result = nullptr;
  // Fields that do not fit in the object's own size (a count or size made
  // huge, a run of zeros) leave it out, as damage; an entity is named with
  // the kinds left out, as one holding a damaged value is.
  if (!ok) {
    NoteDamage(Offset, "object cannot be read");
    if (const char* kind = DwgEntityKind(code); dynamic_cast<const TdwgEntity*>(obj.get()) && kind[0] != '?')
      ++converter_.UnreadKinds[kind];
  }
  if (ok && obj->damagedValue) converter_.DamagedValues = true;
  if (ok) {
    if (OnObject) OnObject(code, obj->entity.get());
    pending_ = {};
    obj->References(*this);
    pending_ = saved;
    if (pending_.object) {
      // This object is the owner the pending one asked for.
      TdwgObject& owned = *pending_.object;
      TcdDXFEntity* done = FinishObject(owned, obj->entity.get());
      bool found = false;
      const std::size_t at = FindHandle(owned.handle, found);
      if (found) map_[at].entity = done;
      pending_ = {nullptr, done};
      saved = pending_;
    }
    pending_ = {obj.get(), nullptr};
    TcdDXFEntity* owner = obj->GetOwner(*this);
    if (pending_.object == obj.get())
      result = FinishObject(*obj, owner);
    else
      result = pending_.entity;
  }
  pending_ = saved;
  --depth_;
  if (!result) {
    map_[Index].entity = nullptr;
    Drop(std::move(obj->entity));
  }
  if (fromAhead) ahead_->GiveBack(Index, std::move(obj));
  return result;
}

void TdwgReader::StepProgress() {
  progress_ += 2;
  // The share done is what is shown: a call for every object would mostly
  // repeat it.
  const auto total = static_cast<int>(map_.size() * 2);
  const std::int64_t percent = total > 0 ? std::int64_t{progress_} * 100 / total : 0;
  if (percent == shown_percent_) return;
  shown_percent_ = percent;
  DoProgress(1, progress_, total);
}

void TdwgReader::CountUnread(int Type) {
  // The fixed entity types without a reader.
  static constexpr std::pair<int, const char*> kFixed[] = {{33, "SHAPE"},     {40, "RAY"},   {41, "XLINE"},
                                                           {43, "OLEFRAME"},  {46, "TOLERANCE"}, {47, "MLINE"},
                                                           {498, "ACAD_PROXY_ENTITY"}};
  for (const auto& [type, name] : kFixed) {
    if (type == Type) {
      ++converter_.UnreadKinds[name];
      return;
    }
  }
  if (const auto it = unread_classes_.find(Type); it != unread_classes_.end()) ++converter_.UnreadKinds[it->second];
}

TcdDXFEntity* TdwgReader::FinishObject(TdwgObject& Obj, TcdDXFEntity* Owner) {
  TcdDXFEntity* e = Obj.entity.get();
  if (!e) return nullptr;
  bool found = false;
  const std::size_t at = FindHandle(Obj.handle, found);
  // The reader's type tells the entity's class.
  if (Obj.type == kDwgLayoutType) {
    std::vector<TcdDXFLayout*> before;
    for (auto& l : converter_.Layouts) before.push_back(l.get());
    std::unique_ptr<TcdDXFLayout> layout(static_cast<TcdDXFLayout*>(Obj.entity.release()));
    LoadLayout(converter_, std::move(layout));
    for (TcdDXFLayout* old : before)
      if (std::none_of(converter_.Layouts.begin(), converter_.Layouts.end(),
                       [old](const auto& l) { return l.get() == old; }))
        Forget(old);
    if (found) replaceable_[e] = at;
    return e;
  }
  if (Obj.type == kDwgImageDefType) {
    converter_.ImageDefs.push_back(std::move(Obj.entity));
    converter_.Loads(e);
    return e;
  }
  if (Obj.type == kDwgSortEntsType) {
    if (converter_.SortEntsTable) Forget(converter_.SortEntsTable.get());
    // Loading hands it to the converter.
    Obj.entity.release();
    converter_.Loads(e);
    if (found) replaceable_[e] = at;
    return e;
  }
  // Only a read that met damage holds damaged objects or marks; a part
  // read before its whole (it asked for its owner) marked the whole.
  if (converter_.DamagedValues) [[unlikely]] {
    if (PartDamaged(e)) Obj.damagedValue = true;
    if (Obj.damagedValue && LeaveOutDamaged(Obj, Owner)) return nullptr;
  }
  if (!Owner || !Owner->AddEntity(Obj.entity)) return nullptr;
  // An owner that accepts without keeping leaves it to the reader.
  if (Obj.entity) Drop(std::move(Obj.entity));
  if (Obj.firstOwned != 0 && Obj.lastOwned != 0 && depth_ < kMaxDepth) {
    if (found) {
      map_[at].unread = false;
      map_[at].entity = e;
    }
    pending_ = {};
    const bool skipped = skip_layouts_;
    skip_layouts_ = true;
    auto* block = As<TcdDXFBlock>(e);
    if (block) block->BeingRead = true;
    bool f = false;
    const std::size_t last = FindHandle(Obj.lastOwned, f);
    try {
      if (!Obj.ownedList.empty()) {
        ReadPart(map_.size(), last, &Obj.ownedList);
      } else {
        const std::size_t first = FindHandle(Obj.firstOwned, f);
        ReadPart(first, last, nullptr);
      }
    } catch (...) {
      skip_layouts_ = skipped;
      if (block) block->BeingRead = false;
      throw;
    }
    skip_layouts_ = skipped;
    if (block) block->BeingRead = false;
    if (PartDamaged(e)) {
      // A part read in the run was damaged: so is the whole, which goes as
      // an entity holding damage goes.
      Drop(TakeOutOfGroup(Owner, e));
      if (found) map_[at].entity = nullptr;
      if (!LeaveOutDamaged(Obj, Owner)) ++converter_.UnreadKinds[DwgEntityKind(Obj.type)];
      return nullptr;
    }
  }
  converter_.Loads(e);
  return e;
}

bool TdwgReader::LeaveOutDamaged(const TdwgObject& Obj, TcdDXFEntity* Owner) {
  if (!Owner) return false;
  if (HoldsDrawnEntities(converter_, Owner)) {
    ++converter_.UnreadKinds[DwgEntityKind(Obj.type)];
    return true;
  }
  // Tables keep their entries: what is read after them depends on them.
  if (Owner->GetComplex()) return false;
  damaged_wholes_.emplace(Owner, Obj.type);
  return true;
}

void TdwgReader::ReadPart(std::size_t From, std::size_t To, const std::vector<std::int32_t>* List) {
  const std::int32_t savedNext = next_handle_;
  next_handle_ = 0;
  std::size_t listAt = 0;
  if (List) {
    From = map_.size();
    next_handle_ = List->empty() ? 0 : (*List)[0];
  }
  while (!Stopped()) {
    std::size_t index = map_.size();
    if (next_handle_ != 0) {
      bool found = false;
      index = FindHandle(next_handle_, found);
      if (!found || !map_[index].unread) {
        next_handle_ = 0;
        index = map_.size();
      }
    }
    if (next_handle_ == 0 && index == map_.size() && From < map_.size()) index = From++;
    if (index < map_.size() && map_[index].unread) {
      next_handle_ = 0;
      ReadAt(index);
    }
    if (index == To) break;
    if (List) {
      ++listAt;
      next_handle_ = listAt < List->size() ? (*List)[listAt] : 0;
    }
    // The object at To itself is still to be read when the chain of next
    // handles did not lead there.
    if (next_handle_ == 0 && From > To) break;
  }
  next_handle_ = savedNext;
}

void TdwgReader::ReadObjects() {
  // Every drawing holds objects (its tables' control objects at least):
  // a map of none is one the file lost, or never named.
  if (map_.empty()) {
    NoteDamage(0, "file names no objects");
    return;
  }
  progress_ = 0;
  shown_percent_ = -1;
  DoProgress(0, progress_, static_cast<int>(map_.size() * 2));
  if (map_.size() >= aheadPlan.from)
    ahead_ = std::make_unique<TdwgDecodeAhead>(map_.size(), aheadPlan,
                                               [this](std::size_t Index) { return DecodeAhead(Index); });
  {
    // The second thread ends with the pass, however that ends.
    struct EndAhead {
      std::unique_ptr<TdwgDecodeAhead>& ahead;
      std::size_t& given;
      ~EndAhead() {
        if (ahead) given = ahead->Given();
        ahead.reset();
      }
    } endAhead{ahead_, decoded_ahead_};
    ReadPart(0, map_.size(), nullptr);
  }
  // Damaged parts of wholes read before them: the parts alone were left out.
  for (const auto& [whole, partType] : damaged_wholes_) ++converter_.UnreadKinds[DwgEntityKind(partType)];
  damaged_wholes_.clear();
  converter_.Loads(converter_.GetSection(csEntities));
  DoProgress(2, progress_, static_cast<int>(map_.size() * 2));
}

std::unique_ptr<TdwgReader> CreateDwgReader(TcdDWGConverter& Converter, std::span<const std::uint8_t> File) {
  const std::string_view text(reinterpret_cast<const char*>(File.data()), std::min<std::size_t>(File.size(), 6));
  const std::uint8_t version = DWGVersion(text);
  std::unique_ptr<TdwgReader> reader;
  if (version > kDwgLastR12)
    reader = std::make_unique<TdwgReader>(Converter, File);
  else
    reader = std::make_unique<Tdwg12Reader>(Converter, File);
  reader->version = version;
  return reader;
}

}  // namespace jv::dwg
