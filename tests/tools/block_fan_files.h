#pragma once
// Small drawings whose blocks fan out into far more copies than a read can
// make: levels of definitions, each placing the next `fan` times, the last
// holding one entity (a long text, a multi-line text or a line); the
// drawing places the first `fan` times between two anchor lines. Written
// from the formats' layouts (DXF groups, the JWW record stream, the pre-R13
// DWG record list) for the probe's tests and the bench of the reads.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/import/dwg/readers/dwg12_fixture.h"
#include "tests/import/panel/jww_bytes.h"

namespace block_fan {

enum class Leaf { Text, MText, Line };

struct Fan {
  int levels = 6;
  int fan = 10;
  size_t textBytes = 10'000;
  Leaf leaf = Leaf::Text;
  // In DXF: every reference carries an attribute of `textBytes`, and the
  // last definition holds a line (its attribute definition besides).
  bool attributes = false;
};

// Levels of `fan` references ending in a leaf of `bytes` of text.
inline Fan TextFan(size_t bytes, int levels = 6, int fan = 10, Leaf leaf = Leaf::Text) {
  Fan f;
  f.levels = levels;
  f.fan = fan;
  f.textBytes = bytes;
  f.leaf = leaf;
  return f;
}

// Six levels of ten references, each carrying an attribute of `bytes`.
inline Fan AttributeFan(size_t bytes) {
  Fan f = TextFan(bytes);
  f.attributes = true;
  return f;
}

// The copies the drawing asks for: fan ^ levels.
inline double CopiesAskedFor(const Fan& f) {
  double n = 1;
  for (int k = 0; k < f.levels; ++k) n *= f.fan;
  return n;
}

// ---- DXF ----------------------------------------------------------------------------

class DxfGroups {
 public:
  DxfGroups& operator()(int code, const std::string& value) {
    text_ += std::to_string(code) + "\n" + value + "\n";
    return *this;
  }
  DxfGroups& operator()(int code, double value) {
    std::string v = std::to_string(value);
    return (*this)(code, v);
  }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

inline void DxfAnchor(DxfGroups& g, double x) {
  g(0, "LINE")(8, "0")(10, x)(20, 0.0)(30, 0.0)(11, x)(21, -5.0)(31, 0.0);
}

inline void DxfInsert(DxfGroups& g, const Fan& f, const std::string& block, double x) {
  g(0, "INSERT")(8, "0");
  if (f.attributes) g(66, "1");
  g(2, block)(10, x)(20, 0.0)(30, 0.0);
  if (!f.attributes) return;
  g(0, "ATTRIB")(8, "0")(10, x)(20, 0.0)(30, 0.0)(40, 2.5)(1, std::string(f.textBytes, 'A'))(2, "TAG")(70, "0");
  g(0, "SEQEND")(8, "0");
}

// A multi-line text's value in pieces of 250 bytes (groups 3), the last in 1.
inline void DxfMTextValue(DxfGroups& g, std::string value) {
  while (value.size() > 250) {
    g(3, value.substr(0, 250));
    value.erase(0, 250);
  }
  g(1, value);
}

inline std::string Dxf(const Fan& f) {
  DxfGroups g;
  g(0, "SECTION")(2, "HEADER")(9, "$ACADVER")(1, f.leaf == Leaf::MText ? "AC1015" : "AC1009")(0, "ENDSEC");
  g(0, "SECTION")(2, "BLOCKS");
  for (int level = 0; level < f.levels; ++level) {
    const std::string name = "B" + std::to_string(level);
    const bool last = level == f.levels - 1;
    g(0, "BLOCK")(8, "0")(2, name)(70, last && f.attributes ? "2" : "0")(10, 0.0)(20, 0.0)(30, 0.0)(3, name);
    if (!last) {
      for (int k = 0; k < f.fan; ++k) DxfInsert(g, f, "B" + std::to_string(level + 1), k);
    } else if (f.attributes) {
      g(0, "ATTDEF")(8, "0")(10, 0.0)(20, 0.0)(30, 0.0)(40, 2.5)(1, "X")(3, "P")(2, "TAG")(70, "0");
      DxfAnchor(g, 0);
    } else if (f.leaf == Leaf::Text) {
      g(0, "TEXT")(8, "0")(10, 0.0)(20, 0.0)(30, 0.0)(40, 2.5)(1, std::string(f.textBytes, 'A'));
    } else if (f.leaf == Leaf::MText) {
      g(0, "MTEXT")(8, "0")(10, 0.0)(20, 0.0)(30, 0.0)(40, 2.5)(41, 1000.0);
      DxfMTextValue(g, std::string(f.textBytes, 'A'));
    } else {
      g(0, "LINE")(8, "0")(10, 0.0)(20, 0.0)(30, 0.0)(11, 1.0)(21, 1.0)(31, 0.0);
    }
    g(0, "ENDBLK")(8, "0");
  }
  g(0, "ENDSEC")(0, "SECTION")(2, "ENTITIES");
  DxfAnchor(g, -10);
  for (int k = 0; k < f.fan; ++k) DxfInsert(g, f, "B0", 100.0 * k);
  DxfAnchor(g, -20);
  g(0, "ENDSEC")(0, "EOF");
  return g.Text();
}

// One insert array of `columns` x `rows` copies of a block of one text,
// between two anchor lines: the panel's reader copies one level only, so
// an array is how a small file asks it for many copies.
inline std::string DxfArray(int columns, int rows, size_t textBytes) {
  DxfGroups g;
  g(0, "SECTION")(2, "BLOCKS")(0, "BLOCK")(8, "0")(2, "T")(70, "0")(10, 0.0)(20, 0.0)(30, 0.0)(3, "T");
  g(0, "TEXT")(8, "0")(10, 0.0)(20, 0.0)(30, 0.0)(40, 2.5)(1, std::string(textBytes, 'A'));
  g(0, "ENDBLK")(8, "0")(0, "ENDSEC")(0, "SECTION")(2, "ENTITIES");
  DxfAnchor(g, -10);
  g(0, "INSERT")(8, "0")(2, "T")(10, 0.0)(20, 0.0)(30, 0.0)(70, std::to_string(columns))(71, std::to_string(rows));
  g(44, 10.0)(45, 10.0);
  DxfAnchor(g, -20);
  g(0, "ENDSEC")(0, "EOF");
  return g.Text();
}

// The line of the file where the array's INSERT stands.
inline int DxfArrayInsertLine(const std::string& text) {
  int line = 1;
  for (size_t at = 0; at < text.size(); ++at) {
    if (text.compare(at, 7, "INSERT\n") == 0 && (at == 0 || text[at - 1] == '\n')) return line;
    if (text[at] == '\n') ++line;
  }
  return 0;
}

// ---- JWW ----------------------------------------------------------------------------

// Version 600; definitions numbered from 1, each named "B" and its level.
inline std::string Jww(const Fan& f) {
  constexpr uint32_t kV = 600;
  jwwtest::Bytes b = jwwtest::Header(kV);
  jwwtest::ClassTags tags;
  const auto object = [&](const char* name) -> jwwtest::Bytes& {
    tags.tag(b, name);
    return b.head(kV, 1, 1, 0, 0);
  };
  const auto line = [&](double x1, double y1, double x2, double y2) {
    object("CDataSen").f64(x1).f64(y1).f64(x2).f64(y2);
  };
  const auto reference = [&](uint32_t number, double x) {
    object("CDataBlock").f64(x).f64(0).f64(1).f64(1).f64(0).u32(number);
  };
  b.u16(static_cast<uint16_t>(f.fan + 2));
  line(-10, 0, -10, -5);
  line(-20, 0, -20, -5);
  for (int k = 0; k < f.fan; ++k) reference(1, 100.0 * k);
  b.u16(static_cast<uint16_t>(f.levels));
  for (int level = 0; level < f.levels; ++level) {
    const bool last = level == f.levels - 1;
    object("CDataList").u32(static_cast<uint32_t>(level + 1)).u32(0).u32(0).str("B" + std::to_string(level));
    b.u16(static_cast<uint16_t>(last ? 1 : f.fan));
    if (!last) {
      for (int k = 0; k < f.fan; ++k) reference(static_cast<uint32_t>(level + 2), k);
    } else if (f.leaf == Leaf::Line) {
      line(0, 0, 1, 1);
    } else {
      const std::string text(f.textBytes, 'A');
      object("CDataMoji").f64(0).f64(0).f64(2.5).f64(0).u32(1).f64(2.5).f64(2.5).f64(0).f64(0).str("").str(text);
    }
  }
  return std::string(b.b.begin(), b.b.end());
}

// ---- DWG (R12) ----------------------------------------------------------------------

// The fixture's five named blocks B0..B4 start at 1000, 2000, .. 5000 in the
// blocks section (the anonymous one at 0): each block's end record fills up
// to the next one's start. At most five levels; the leaf is a text or line.
inline std::vector<uint8_t> DwgR12(const Fan& f) {
  using dwg12_fixture::Dwg12Bytes;
  using dwg12_fixture::Record;
  constexpr size_t kBlockRoom = 1000;
  const auto origin = [] { return Dwg12Bytes().F64(0).F64(0); };
  const auto insert = [](int block, double x) { return Record(14, 0, Dwg12Bytes().U16(block).F64(x).F64(0)); };
  const auto line = [](double x1, double y1, double x2, double y2) {
    return Record(1, 0, Dwg12Bytes().F64(x1).F64(y1).F64(0).F64(x2).F64(y2).F64(0));
  };
  dwg12_fixture::R12File file;
  file.entities.push_back(line(-10, 0, -10, -5));
  for (int k = 0; k < f.fan; ++k) file.entities.push_back(insert(0, 100.0 * k));
  file.entities.push_back(line(-20, 0, -20, -5));
  size_t at = 0;
  // Block records up to `start`, then an end record that reaches `next`.
  const auto block = [&](std::vector<Dwg12Bytes> records, size_t next) {
    records.insert(records.begin(), Record(12, 0, origin()));
    for (const Dwg12Bytes& r : records) {
      file.blocks.push_back(r);
      at += r.b.size();
    }
    constexpr size_t kEndRecord = 10;  // head and check sum
    Dwg12Bytes fill;
    if (next > at + kEndRecord) fill.Pad(next - at - kEndRecord);
    file.blocks.push_back(Record(13, 0, fill));
    at += file.blocks.back().b.size();
  };
  block({}, kBlockRoom);
  const int levels = std::min(f.levels, 5);
  for (int level = 0; level < levels; ++level) {
    std::vector<Dwg12Bytes> records;
    if (level < levels - 1) {
      for (int k = 0; k < f.fan; ++k) records.push_back(insert(level + 1, k));
    } else if (f.leaf == Leaf::Line) {
      records.push_back(line(0, 0, 1, 1));
    } else {
      Dwg12Bytes text = origin();
      text.F64(2.5).Str(std::string(f.textBytes, 'A'));
      records.push_back(Record(7, 0, text));
    }
    block(std::move(records), kBlockRoom * (level + 2));
  }
  file.blocksEndZero = false;
  return file.Build();
}

inline std::string DwgR12File(const Fan& f) {
  const std::vector<uint8_t> bytes = DwgR12(f);
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace block_fan
