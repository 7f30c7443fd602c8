#include "import/panel/jww_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unordered_map>

#include "platform/text/cp932.h"

namespace {

// Little-endian reads that never pass the end: the first short read sets a
// sticky failure and every later read gives zeros.
class JwwBytes {
 public:
  explicit JwwBytes(std::span<const uint8_t> b) : b_(b) {}
  bool failed() const { return failed_; }
  bool atEnd() const { return pos_ >= b_.size(); }
  size_t remaining() const { return b_.size() - pos_; }
  bool onlyZerosLeft() const {
    return std::all_of(b_.begin() + static_cast<std::ptrdiff_t>(pos_), b_.end(), [](uint8_t v) { return v == 0; });
  }

  const uint8_t* take(size_t n) {
    if (failed_ || n > remaining()) {
      failed_ = true;
      return nullptr;
    }
    const uint8_t* p = b_.data() + pos_;
    pos_ += n;
    return p;
  }
  uint64_t le(size_t n) {
    const uint8_t* p = take(n);
    uint64_t v = 0;
    for (size_t i = 0; p && i < n; ++i) v |= uint64_t{p[i]} << (8 * i);
    return v;
  }
  uint8_t u8() { return static_cast<uint8_t>(le(1)); }
  uint16_t u16() { return static_cast<uint16_t>(le(2)); }
  uint32_t u32() { return static_cast<uint32_t>(le(4)); }
  double f64() { return std::bit_cast<double>(le(8)); }
  std::string bytes(size_t n) {
    const uint8_t* p = take(n);
    return p ? std::string(reinterpret_cast<const char*>(p), n) : std::string();
  }
  // A length byte, or 255 and a u16 length (0xFFFF: a u32 follows), then
  // the bytes. The u16 0xFFFE marks a UTF-16 string, as version 700 writes
  // every string; it comes back as CP932.
  std::string str() {
    size_t n = u8();
    if (n < 255) return bytes(n);
    n = u16();
    if (n == 0xFFFE) return utf16();
    if (n == 0xFFFF) n = u32();
    return bytes(n);
  }
  // A record's text as a drawing keeps it: a sequence CP932 does not
  // decode, and a character of a UTF-16 text that CP932 lacks, becomes "?"
  // and is counted in `replaced`.
  std::string text() {
    size_t n = u8();
    if (n < 255) return jv::Cp932Repaired(bytes(n), replaced);
    n = u16();
    if (n == 0xFFFE) return utf16(&replaced);
    if (n == 0xFFFF) n = u32();
    return jv::Cp932Repaired(bytes(n), replaced);
  }
  size_t replaced = 0;
  std::string utf16(size_t* counted = nullptr) {
    size_t n = u8();
    if (n == 255) {
      n = u16();
      if (n == 0xFFFF) n = u32();
    }
    if (n > remaining() / 2) {
      failed_ = true;
      return {};
    }
    const uint8_t* p = take(2 * n);
    size_t uncounted = 0;
    return p ? jv::Cp932FromUtf16LeReplacing(p, n, counted ? *counted : uncounted) : std::string();
  }

  template <class T, size_t N>
  void fill(std::array<T, N>& a) {
    for (T& v : a) v = read<T>();
  }
  template <class T>
  T read() {
    if constexpr (std::is_same_v<T, uint32_t>) return u32();
    else if constexpr (std::is_same_v<T, double>) return f64();
    else {
      T v{};
      fill(v);
      return v;
    }
  }

 private:
  std::span<const uint8_t> b_;
  size_t pos_ = 0;
  bool failed_ = false;
};

constexpr uint32_t kPenWidthVersion = 351;
constexpr uint32_t kSxfVersion = 420;

// Items after the version, in file order; `h.Version` decides the optional ones.
void ReadHeaderItems(JwwBytes& r, JWWHead& h) {
  const uint32_t v = h.Version;
  h.Memo = r.str();
  h.PaperSize = r.u32();
  h.WriteGroup = r.u32();
  for (auto& block : h.GroupBlocks) {
    if (const uint8_t* p = r.take(block.size())) std::memcpy(block.data(), p, block.size());
  }
  r.fill(h.Reserved);
  r.fill(h.Item8);
  r.fill(h.Item9);
  r.fill(h.Item10);
  r.fill(h.Item11);
  for (auto& group : h.LayerNames)
    for (auto& name : group) name = r.str();
  for (auto& name : h.GroupNames) name = r.str();
  r.fill(h.Item14a);
  h.Item14b = r.u32();
  h.Item14c = r.f64();
  if (v >= 300) r.fill(h.Item15);
  h.Item16 = r.u32();
  r.fill(h.Item17);
  const int marks = v >= 300 ? 8 : 4;
  for (int i = 0; i < marks; ++i) {
    auto& m = h.Marks[i];
    m.A = r.f64();
    m.B = r.f64();
    m.C = r.f64();
    if (v >= 300) m.D = r.u32();
  }
  if (v >= 300) {
    r.fill(h.Item19a);
    h.Item19b = r.u32();
    r.fill(h.Item19c);
    h.Item19d = r.u32();
  }
  r.fill(h.Item20);
  r.fill(h.ScreenPens);
  for (auto& pen : h.PrinterPens) {
    pen.Color = r.u32();
    pen.Width = r.u32();
    pen.PointRadius = r.f64();
  }
  r.fill(h.LineTypes2to9);
  r.fill(h.LineTypes11to15);
  r.fill(h.LineTypes16to19);
  r.fill(h.Switches);
  // Older files hold another meaning in the eleventh switch.
  if (v < 600) h.Switches[10] = 10;
  r.fill(h.Item27a);
  r.fill(h.Item27b);
  r.fill(h.Item27c);
  if (v >= kSxfVersion) {
    r.fill(h.SxfScreenPens);
    for (auto& pen : h.SxfPrinterPens) {
      pen.Name = r.str();
      pen.Color = r.u32();
      pen.Width = r.u32();
      pen.PointRadius = r.f64();
    }
    r.fill(h.SxfLineTypes);
    for (auto& type : h.SxfNamedLineTypes) {
      type.Name = r.str();
      type.Segments = r.u32();
      r.fill(type.Pitch);
    }
  }
  for (auto& kind : h.TextKinds) {
    kind.SizeX = r.f64();
    kind.SizeY = r.f64();
    kind.Spacing = r.f64();
    kind.Color = r.u32();
  }
  r.fill(h.Item30a);
  r.fill(h.Item30b);
  r.fill(h.Item30c);
  h.Item30d = r.u32();
  r.fill(h.Item30e);
}

// Signature, version and header items. The header is read into a cleared
// one, so items an older version lacks never keep an earlier file's values,
// and kept only when whole, so a refused or cut file leaves the last one.
JwwResult ReadHeader(JwwBytes& r, JWWHead& head) {
  JWWHead h;
  h.Signature = r.bytes(8);
  if (r.failed() || h.Signature != "JwwData.") return JwwResult::Refused;
  h.Version = r.u32();
  if (r.failed()) return JwwResult::Damaged;
  if (h.Version != 230 && h.Version < 300) return JwwResult::Refused;
  ReadHeaderItems(r, h);
  if (r.failed()) return JwwResult::Damaged;
  head = std::move(h);
  return JwwResult::Read;
}

// ---- records ---------------------------------------------------------------

struct RecordReader {
  JwwBytes& r;
  uint32_t version;

  void head(CDataHead& h) {
    h.Group = r.u32();
    h.PenStyle = r.u8();
    h.PenColor = r.u16();
    h.PenWidth = version >= kPenWidthVersion ? r.u16() : 0;
    h.Layer = r.u16();
    h.LayerGroup = r.u16();
    h.Flags = r.u16();
  }
  void fields(CDataSen& s) {
    head(s);
    s.StartX = r.f64();
    s.StartY = r.f64();
    s.EndX = r.f64();
    s.EndY = r.f64();
  }
  void fields(CDataEnko& e) {
    head(e);
    e.CenterX = r.f64();
    e.CenterY = r.f64();
    e.Radius = r.f64();
    e.StartAngle = r.f64();
    e.ArcAngle = r.f64();
    e.TiltAngle = r.f64();
    e.Flatness = r.f64();
    e.FullCircle = r.u32();
  }
  void fields(CDataTen& t) {
    head(t);
    t.X = r.f64();
    t.Y = r.f64();
    t.Flag = r.u32();
    if (t.PenStyle == 100) {
      t.Code = r.u32();
      t.Angle = r.f64();
      t.Scale = r.f64();
    }
  }
  void fields(CDataMoji& m) {
    head(m);
    m.StartX = r.f64();
    m.StartY = r.f64();
    m.EndX = r.f64();
    m.EndY = r.f64();
    m.Kind = r.u32();
    m.SizeX = r.f64();
    m.SizeY = r.f64();
    m.Spacing = r.f64();
    m.Angle = r.f64();
    m.FontName = r.str();
    m.Text = r.text();
  }
  void fields(CDataSolid& s) {
    head(s);
    r.fill(s.Corners);
    if (s.PenColor == 10) s.Rgb = r.u32();
  }
  void fields(CDataBlock& b) {
    head(b);
    r.fill(b.Values);
    b.Number = r.u32();
  }
  void fields(CDataSunpou& d) {
    head(d);
    fields(d.Line);
    fields(d.Text);
    if (version >= kSxfVersion) {
      d.Mode = r.u16();
      for (auto& l : d.Lines) fields(l);
      for (auto& p : d.Points) fields(p);
    }
  }
  void fields(CDataList& l) {
    head(l);
    l.Number = r.u32();
    l.Value1 = r.u32();
    l.Value2 = r.u32();
    l.Name = r.str();
    l.Count = r.u16();
    if (l.Count == 0xFFFF) l.Count = r.u32();
  }
};

// Where a record read outside a definition goes.
struct Target {
  TJwwDrawing& d;
  std::vector<CDataSen>& of(CDataSen*) { return d.JWWSen; }
  std::vector<CDataEnko>& of(CDataEnko*) { return d.JWWEnko; }
  std::vector<CDataTen>& of(CDataTen*) { return d.JWWTen; }
  std::vector<CDataMoji>& of(CDataMoji*) { return d.JWWMoji; }
  std::vector<CDataSolid>& of(CDataSolid*) { return d.JWWSolid; }
  std::vector<CDataBlock>& of(CDataBlock*) { return d.JWWBlock; }
  std::vector<CDataSunpou>& of(CDataSunpou*) { return d.JWWSunpou; }
};

JwwResult ReadRecords(JwwBytes& r, TJwwDrawing& d) {
  RecordReader rec{r, d.JWWHd.Version};
  Target target{d};
  // The object count only announces the main list; the arrays grow with
  // what is really there, so a false count can neither overflow them nor
  // make them allocate ahead of the bytes. It still tells where the list
  // ends: one ending sooner lost its tail.
  uint64_t declared = r.u16();
  if (declared == 0xFFFF) declared = r.u32();
  // Class index -> name; a later class with the same index replaces it.
  std::unordered_map<uint32_t, std::string> classes;
  uint32_t nextIndex = 1;
  bool open = false;
  uint32_t expected = 0, added = 0;
  uint64_t objects = 0;  // tags of the main list, then of the definitions
  // The count before the definitions comes as a reference tag; each
  // definition then announces its entries.
  uint32_t definitionsDeclared = 0, definitions = 0;
  bool damaged = false;

  auto store = [&]<class Record>(Record record) {
    rec.fields(record);
    if (r.failed()) return;
    if (open) {
      d.JWWBlockList.AddDataList(record);
      ++added;
    } else {
      target.of(static_cast<Record*>(nullptr)).push_back(std::move(record));
    }
  };

  // Every pass takes at least the two bytes of a tag, so the loop ends.
  bool endTag = false;  // the loop ended at a tag 0
  while (!r.atEnd() && !r.failed()) {
    const uint16_t tag = r.u16();
    if (r.failed()) break;
    if (tag == 0) {
      endTag = true;
      break;
    }
    const bool mainList = objects < declared;
    ++objects;
    uint32_t index = 0;
    if (tag == 0x7FFF) {
      index = r.u32() & 0x7FFFFFFF;
    } else if (tag == 0xFFFF) {
      r.u16();  // schema
      const uint16_t length = r.u16();
      std::string name = r.bytes(length);
      if (r.failed()) break;
      classes[nextIndex] = std::move(name);
      index = nextIndex++;
    } else if (tag & 0x8000) {
      index = tag & 0x7FFF;
    } else if (!mainList && objects == declared + 1) {
      definitionsDeclared = tag;
    }
    const auto found = index ? classes.find(index) : classes.end();
    // A class tag naming no class read before is a damaged byte; what
    // follows it is read on as tags, as before.
    if (index != 0 && found == classes.end()) damaged = true;
    const std::string& name = found == classes.end() ? std::string() : found->second;
    if (open && added == expected) open = false;

    if (name == "CDataList") {
      CDataList list;
      rec.fields(list);
      if (r.failed()) break;
      d.JWWBlockList.AddBlockList(list);
      ++definitions;
      open = true;
      added = 0;
      expected = list.Count;
    } else if (name == "CDataSen") store(CDataSen{});
    else if (name == "CDataEnko") store(CDataEnko{});
    else if (name == "CDataTen") store(CDataTen{});
    else if (name == "CDataMoji") store(CDataMoji{});
    else if (name == "CDataSolid") store(CDataSolid{});
    else if (name == "CDataBlock") store(CDataBlock{});
    else if (name == "CDataSunpou") store(CDataSunpou{});
    if (!name.empty()) ++nextIndex;
  }
  // A list that ends before what it announced: the main list, the
  // definitions, or the entries of the last one.
  if (objects < declared || definitions < definitionsDeclared || (open && added < expected)) damaged = true;
  // An empty drawing's stream ends at its first tag, the count of no
  // definitions, with nothing but zeros after it (a later version's count
  // of no images). Anything else after it is objects whose count and first
  // tag were wiped.
  if (endTag && objects == 0 && !r.onlyZerosLeft()) damaged = true;
  return r.failed() || damaged ? JwwResult::Damaged : JwwResult::Read;
}

// Far beyond any drawing; keeps a wrong path (a device, a huge file) from
// being read whole into memory.
constexpr std::uintmax_t kMaxFileBytes = 256u << 20;

JwwResult WithFile(const std::string& fileName, TJwwDrawing& d,
                   JwwResult (*read)(std::span<const uint8_t>, TJwwDrawing&)) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(fileName, ec)) return JwwResult::Refused;
  const auto size = std::filesystem::file_size(fileName, ec);
  if (ec) return JwwResult::Refused;
  if (size > kMaxFileBytes) return JwwResult::Damaged;
  std::ifstream in(fileName, std::ios::binary);
  if (!in) return JwwResult::Refused;
  std::vector<uint8_t> bytes(size);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
  bytes.resize(static_cast<size_t>(in.gcount()));
  return read(bytes, d);
}

}  // namespace

// ---- block list ------------------------------------------------------------

void TJWWBlockList::Init() {
  definitions_.clear();
  entries_.clear();
  firsts_.clear();
}

std::span<const TJWWBlockList::Entry> TJWWBlockList::EntriesOf(size_t k) const {
  if (k >= firsts_.size()) return {};
  // Entries go to the open definition until the next one opens.
  const size_t end = k + 1 < firsts_.size() ? firsts_[k + 1] : entries_.size();
  return std::span<const Entry>(entries_).subspan(firsts_[k], end - firsts_[k]);
}

bool TJWWBlockList::GetBlockList(uint32_t number, CDataList& definition) const {
  for (auto it = definitions_.rbegin(); it != definitions_.rend(); ++it) {
    if (it->Number == number) {
      definition = *it;
      return true;
    }
  }
  return false;
}

uint32_t TJWWBlockList::GetDataListCount(uint32_t number) const {
  CDataList definition;
  return GetBlockList(number, definition) ? definition.Count : 0;
}

const TJWWBlockList::Entry* TJWWBlockList::GetData(uint32_t number, uint32_t i) const {
  // Entries of a definition follow those of every definition before the
  // first one bearing its number.
  uint64_t at = i;
  bool found = false;
  for (const CDataList& definition : definitions_) {
    if (definition.Number == number) {
      found = true;
      break;
    }
    at += definition.Count;
  }
  if (!found || at >= entries_.size()) return nullptr;
  return &entries_[static_cast<size_t>(at)];
}

bool TJWWBlockList::GetDataType(uint32_t number, uint32_t i, CDataType& type) const {
  const Entry* entry = GetData(number, i);
  if (!entry) return false;
  // The variant lists the kinds in the order of their numbers.
  type = static_cast<CDataType>(entry->index());
  return true;
}

// ---- entry points ----------------------------------------------------------

JwwResult JwwCheckBytes(std::span<const uint8_t> bytes, TJwwDrawing& drawing) {
  JwwBytes r(bytes);
  return ReadHeader(r, drawing.JWWHd);
}

JwwResult JwwReadBytes(std::span<const uint8_t> bytes, TJwwDrawing& drawing) {
  drawing.JWWSen.clear();
  drawing.JWWEnko.clear();
  drawing.JWWTen.clear();
  drawing.JWWMoji.clear();
  drawing.JWWSolid.clear();
  drawing.JWWBlock.clear();
  drawing.JWWSunpou.clear();
  drawing.JWWBlockList.Init();
  JwwBytes r(bytes);
  const JwwResult header = ReadHeader(r, drawing.JWWHd);
  if (header != JwwResult::Read) return header;
  const JwwResult records = ReadRecords(r, drawing);
  drawing.ReplacedCharacters = r.replaced;
  return records;
}

JwwResult jwwCheck(const std::string& fileName, TJwwDrawing& drawing) {
  return WithFile(fileName, drawing, JwwCheckBytes);
}

JwwResult jwwRead(const std::string& fileName, TJwwDrawing& drawing) {
  return WithFile(fileName, drawing, JwwReadBytes);
}
