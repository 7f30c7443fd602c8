/*
 * Serialises a drawing into one byte string and hands that string to the atomic file writer. The
 * block definitions are checked first, then the header, the counted list of main records and the
 * block definitions are appended to a single buffer. One object writer serves both lists, because
 * its class tags refer back to positions counted from the first record on. A string too long to
 * store only raises a flag while writing goes on, and the flag is looked at once at the end,
 * before the bytes are handed out.
 */
#include "import/panel/jww_writer.h"

#include <bit>
#include <cstring>
#include <map>
#include <type_traits>

#include "platform/files/atomic_file.h"

namespace {

// Bounds tighter than the u16 fields: the reader takes the definition count
// as a tag (0x7FFF and above would announce a class or reference), an entry
// count of 0xFFFF as the escape for a u32 count, and a string length of
// 0xFFFE or 0xFFFF as the marks of a UTF-16 string and of a u32 length.
constexpr size_t kMaxDefinitions = 0x7FFE;
constexpr uint32_t kMaxEntries = 0xFFFE;
constexpr size_t kMaxString = 0xFFFD;
constexpr uint32_t kMinVersion = 600;

// Growing output buffer with the primitive encodings. Once tooLong is set the bytes in b lack a
// string, so they must not be used.
class JwwOut {
 public:
  std::string b;
  bool tooLong = false;

  // Low byte first, whatever the byte order of the machine: u16(0x8001) appends 01 80.
  void le(uint64_t v, int n) {
    for (int i = 0; i < n; ++i) b.push_back(static_cast<char>(v >> (8 * i)));
  }
  void u8(uint8_t v) { le(v, 1); }
  void u16(uint16_t v) { le(v, 2); }
  void u32(uint32_t v) { le(v, 4); }
  void f64(double v) { le(std::bit_cast<uint64_t>(v), 8); }
  void raw(const std::string& s) { b += s; }
  // A length below 255 takes one byte; a longer one takes the byte 255 and then a u16. A string of
  // 300 bytes starts FF 2C 01. The refusal comes before the u16 cast, which would otherwise cut
  // the length short.
  void str(const std::string& s) {
    if (s.size() > kMaxString) {
      tooLong = true;
      return;
    }
    if (s.size() < 255) {
      u8(static_cast<uint8_t>(s.size()));
    } else {
      u8(255);
      u16(static_cast<uint16_t>(s.size()));
    }
    raw(s);
  }
  // Walks nested arrays by calling itself until it meets u32 or double elements, so an array of
  // arrays goes out row by row. Another element type does not compile, rather than being written
  // in a wrong width.
  template <class T, size_t N>
  void put(const std::array<T, N>& a) {
    for (const T& v : a) {
      if constexpr (std::is_same_v<T, uint32_t>) u32(v);
      else if constexpr (std::is_same_v<T, double>) f64(v);
      else put(v);
    }
  }
};

// Header items in file order, in the form of version 420 and above.
void WriteHeader(JwwOut& o, const JWWHead& h) {
  // The signature has no length in front of it, unlike the memo, which goes through str().
  o.raw("JwwData.");
  o.u32(h.Version);
  o.str(h.Memo);
  o.u32(h.PaperSize);
  o.u32(h.WriteGroup);
  for (const auto& block : h.GroupBlocks) o.raw(std::string(reinterpret_cast<const char*>(block.data()), block.size()));
  o.put(h.Reserved);
  o.put(h.Item8);
  o.put(h.Item9);
  o.put(h.Item10);
  o.put(h.Item11);
  for (const auto& group : h.LayerNames)
    for (const auto& name : group) o.str(name);
  for (const auto& name : h.GroupNames) o.str(name);
  o.put(h.Item14a);
  o.u32(h.Item14b);
  o.f64(h.Item14c);
  o.put(h.Item15);
  o.u32(h.Item16);
  o.put(h.Item17);
  for (const auto& m : h.Marks) {
    o.f64(m.A);
    o.f64(m.B);
    o.f64(m.C);
    o.u32(m.D);
  }
  o.put(h.Item19a);
  o.u32(h.Item19b);
  o.put(h.Item19c);
  o.u32(h.Item19d);
  o.put(h.Item20);
  o.put(h.ScreenPens);
  for (const auto& pen : h.PrinterPens) {
    o.u32(pen.Color);
    o.u32(pen.Width);
    o.f64(pen.PointRadius);
  }
  o.put(h.LineTypes2to9);
  o.put(h.LineTypes11to15);
  o.put(h.LineTypes16to19);
  o.put(h.Switches);
  o.put(h.Item27a);
  o.put(h.Item27b);
  o.put(h.Item27c);
  o.put(h.SxfScreenPens);
  for (const auto& pen : h.SxfPrinterPens) {
    o.str(pen.Name);
    o.u32(pen.Color);
    o.u32(pen.Width);
    o.f64(pen.PointRadius);
  }
  o.put(h.SxfLineTypes);
  for (const auto& type : h.SxfNamedLineTypes) {
    o.str(type.Name);
    o.u32(type.Segments);
    o.put(type.Pitch);
  }
  for (const auto& kind : h.TextKinds) {
    o.f64(kind.SizeX);
    o.f64(kind.SizeY);
    o.f64(kind.Spacing);
    o.u32(kind.Color);
  }
  o.put(h.Item30a);
  o.put(h.Item30b);
  o.put(h.Item30c);
  o.u32(h.Item30d);
  o.put(h.Item30e);
}

// Objects with their class tags; the map index counts classes and objects.
class ObjectWriter {
 public:
  ObjectWriter(JwwOut& o, uint32_t version) : o_(o), schema_(static_cast<uint16_t>(version)) {}

  // The index moves on after the fields, so each tagged record takes one index, and the first
  // record of a class takes two with its class. Starting from 1, a first CDataSen puts its class
  // at 1 and itself at 2; a second one is tagged 0x8001 and takes 3.
  template <class Record>
  void object(const Record& r) {
    tag(ClassName(static_cast<const Record*>(nullptr)));
    fields(r);
    ++mapIndex_;
  }

 private:
  static const char* ClassName(const CDataSen*) { return "CDataSen"; }
  static const char* ClassName(const CDataEnko*) { return "CDataEnko"; }
  static const char* ClassName(const CDataTen*) { return "CDataTen"; }
  static const char* ClassName(const CDataMoji*) { return "CDataMoji"; }
  static const char* ClassName(const CDataSunpou*) { return "CDataSunpou"; }
  static const char* ClassName(const CDataSolid*) { return "CDataSolid"; }
  static const char* ClassName(const CDataBlock*) { return "CDataBlock"; }
  static const char* ClassName(const CDataList*) { return "CDataList"; }

  // The first record of a class writes 0xFFFF, the schema, the name's length and the name, and
  // remembers the class's index. Later ones write only a reference to that index, so records must
  // be written in the order in which they are to be read.
  void tag(const std::string& name) {
    const auto [it, first] = classes_.try_emplace(name, mapIndex_);
    if (first) {
      o_.u16(0xFFFF);
      o_.u16(schema_);
      o_.u16(static_cast<uint16_t>(name.size()));
      o_.raw(name);
      ++mapIndex_;
    } else if (it->second < 0x7FFF) {
      // 0x8000 | 0x7FFF would be the new-class tag: index 0x7FFF and above
      // take the long form.
      o_.u16(static_cast<uint16_t>(0x8000 | it->second));
    } else {
      o_.u16(0x7FFF);
      o_.u32(it->second | 0x80000000u);
    }
  }

  void head(const CDataHead& h) {
    o_.u32(h.Group);
    o_.u8(h.PenStyle);
    o_.u16(h.PenColor);
    o_.u16(h.PenWidth);
    o_.u16(h.Layer);
    o_.u16(h.LayerGroup);
    o_.u16(h.Flags);
  }
  void fields(const CDataSen& s) {
    head(s);
    o_.f64(s.StartX);
    o_.f64(s.StartY);
    o_.f64(s.EndX);
    o_.f64(s.EndY);
  }
  void fields(const CDataEnko& e) {
    head(e);
    for (double v : {e.CenterX, e.CenterY, e.Radius, e.StartAngle, e.ArcAngle, e.TiltAngle, e.Flatness}) o_.f64(v);
    o_.u32(e.FullCircle);
  }
  // The last three values exist only for pen style 100, so the pen style in the head decides how
  // long the record is.
  void fields(const CDataTen& t) {
    head(t);
    o_.f64(t.X);
    o_.f64(t.Y);
    o_.u32(t.Flag);
    if (t.PenStyle == 100) {
      o_.u32(t.Code);
      o_.f64(t.Angle);
      o_.f64(t.Scale);
    }
  }
  void fields(const CDataMoji& m) {
    head(m);
    for (double v : {m.StartX, m.StartY, m.EndX, m.EndY}) o_.f64(v);
    o_.u32(m.Kind);
    for (double v : {m.SizeX, m.SizeY, m.Spacing, m.Angle}) o_.f64(v);
    o_.str(m.FontName);
    o_.str(m.Text);
  }
  // The colour value follows only when the pen colour is 10; written for another pen colour it
  // would shift what comes after it.
  void fields(const CDataSolid& s) {
    head(s);
    o_.put(s.Corners);
    if (s.PenColor == 10) o_.u32(s.Rgb);
  }
  void fields(const CDataBlock& b) {
    head(b);
    o_.put(b.Values);
    o_.u32(b.Number);
  }
  // The parts go through fields() and not object(): they carry heads but no class tags, and they
  // take no index. Tagging them would shift the index of later classes.
  void fields(const CDataSunpou& d) {
    head(d);
    fields(d.Line);
    fields(d.Text);
    o_.u16(d.Mode);
    for (const auto& l : d.Lines) fields(l);
    for (const auto& p : d.Points) fields(p);
  }
  // Writes the definition's own values and its entry count; the entries are tagged objects that
  // the caller writes right after it. The cast to u16 loses nothing because DefinitionsWritable
  // has bounded the count.
  void fields(const CDataList& l) {
    head(l);
    o_.u32(l.Number);
    o_.u32(l.Value1);
    o_.u32(l.Value2);
    o_.str(l.Name);
    o_.u16(static_cast<uint16_t>(l.Count));
  }

  JwwOut& o_;
  uint16_t schema_;
  uint32_t mapIndex_ = 1;
  std::map<std::string, uint32_t> classes_;
};

// Definitions by number 0 to count - 1, each with all its entries.
bool DefinitionsWritable(const TJWWBlockList& blocks) {
  const size_t count = static_cast<size_t>(blocks.getBlockListCount());
  if (count > kMaxDefinitions) return false;
  for (uint32_t k = 0; k < count; ++k) {
    CDataList definition;
    if (!blocks.GetBlockList(k, definition)) return false;
    if (definition.Count > kMaxEntries) return false;
    // Asks for the last entry only. The test for zero comes first because Count - 1 would wrap
    // round on an empty definition.
    if (definition.Count && !blocks.GetData(k, definition.Count - 1)) return false;
  }
  return true;
}

}  // namespace

// The document is not const because its version may be raised here. `out` is cleared first and
// filled only on success, so a failed call leaves it empty.
bool JwwSaveBytes(TJwwDrawing& d, std::string& out) {
  out.clear();
  if (!d.JWWBlock.empty() && !DefinitionsWritable(d.JWWBlockList)) return false;
  // Done before the header and the object writer are set up, since both take the version: one as a
  // header field, the other as the schema in its class tags.
  if (d.JWWHd.Version < kMinVersion) d.JWWHd.Version = kMinVersion;

  JwwOut o;
  WriteHeader(o, d.JWWHd);
  const uint64_t count = uint64_t{d.JWWSen.size()} + d.JWWEnko.size() + d.JWWTen.size() + d.JWWMoji.size() +
                         d.JWWSunpou.size() + d.JWWSolid.size() + d.JWWBlock.size();
  // From 0x8000 records on, the count takes the long form: 40000 records give 0xFFFF and then
  // 40000 as a u32.
  if (count < 0x8000) {
    o.u16(static_cast<uint16_t>(count));
  } else {
    o.u16(0xFFFF);
    o.u32(static_cast<uint32_t>(count));
  }
  ObjectWriter w(o, d.JWWHd.Version);
  for (const auto& r : d.JWWSen) w.object(r);
  for (const auto& r : d.JWWEnko) w.object(r);
  for (const auto& r : d.JWWTen) w.object(r);
  for (const auto& r : d.JWWMoji) w.object(r);
  for (const auto& r : d.JWWSunpou) w.object(r);
  for (const auto& r : d.JWWSolid) w.object(r);
  for (const auto& r : d.JWWBlock) w.object(r);

  // Without a block reference the definitions are left out and a count of zero is written, which
  // is why they were not checked above either.
  if (d.JWWBlock.empty()) {
    o.u16(0);
  } else {
    const TJWWBlockList& blocks = d.JWWBlockList;
    const uint32_t definitions = static_cast<uint32_t>(blocks.getBlockListCount());
    o.u16(static_cast<uint16_t>(definitions));
    for (uint32_t k = 0; k < definitions; ++k) {
      CDataList definition;
      // The result needs no test, nor does the pointer from GetData below: DefinitionsWritable has
      // been through the same numbers.
      blocks.GetBlockList(k, definition);
      w.object(definition);
      for (uint32_t i = 0; i < definition.Count; ++i)
        std::visit([&](const auto& entry) { w.object(entry); }, *blocks.GetData(k, i));
    }
  }
  if (o.tooLong) return false;
  out = std::move(o.b);
  return true;
}

// The file is touched only after the whole drawing has been turned into bytes.
bool jwwSave(const std::string& fileName, TJwwDrawing& drawing) {
  std::string bytes;
  return JwwSaveBytes(drawing, bytes) && jv::WriteFileAtomically(fileName, bytes);
}
