#pragma once
// Pre-R13 DWG files built byte by byte from the record layout: a header,
// one line type, one layer, six blocks, and the records given. The header
// reaches past the code page's word at 0x3F9 unless it is made short, as
// the oldest versions' are.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "import/dwg/readers/dwg_bits.h"

namespace dwg12_fixture {

class Dwg12Bytes {
 public:
  Dwg12Bytes& U8(int v) { b.push_back(static_cast<std::uint8_t>(v)); return *this; }
  Dwg12Bytes& U16(int v) { return U8(v).U8(v >> 8); }
  Dwg12Bytes& I32(std::int32_t v) { return U16(v & 0xFFFF).U16((v >> 16) & 0xFFFF); }
  Dwg12Bytes& F64(double v) {
    std::uint8_t raw[8];
    std::memcpy(raw, &v, 8);
    b.insert(b.end(), raw, raw + 8);
    return *this;
  }
  Dwg12Bytes& Name(const std::string& s, std::size_t width = 32) {
    for (std::size_t i = 0; i < width; ++i) U8(i < s.size() ? s[i] : 0);
    return *this;
  }
  Dwg12Bytes& Str(const std::string& s) {
    U16(static_cast<int>(s.size()));
    for (char c : s) U8(c);
    return *this;
  }
  Dwg12Bytes& Pad(std::size_t to) {
    b.resize(std::max(b.size(), to), 0);
    return *this;
  }
  std::vector<std::uint8_t> b;
};

// An entity record: the head, then the given fields. One of its own length
// ends with its check sum, as AC1009 writes it (the older versions leave
// the two bytes unread); one given a length has none. Head flags announce
// optional fields, which then lead the given ones (0x04 elevation, 0x08
// thickness).
inline Dwg12Bytes Record(int type, int options, const Dwg12Bytes& fields, int length = -1, int headFlags = 0) {
  Dwg12Bytes r;
  r.U8(type).U8(headFlags).U16(length >= 0 ? length : 8 + static_cast<int>(fields.b.size()) + 2).U16(0).U16(options);
  r.b.insert(r.b.end(), fields.b.begin(), fields.b.end());
  if (length < 0) r.U16(jv::dwg::DwgCrc16(r.b));
  return r;
}

struct R12File {
  static constexpr std::int32_t kCodePageAt = 0x3F9;
  static constexpr std::int32_t kEntitiesAt = 0x400;
  static constexpr std::int32_t kShortEntitiesAt = 84 + 191 + 39 + 6 * 39;
  std::vector<Dwg12Bytes> entities;
  std::vector<Dwg12Bytes> blocks;  // the blocks section, after the entities
  std::vector<Dwg12Bytes> extras;  // the extra entity section, at the end of the file
  bool blocksEndZero = true;
  std::string version = "AC1009";
  int layerColor = -7;
  std::string layerName = "WALLS";
  int dashes = 20;
  int codePage = 0;  // the format's number; 0 names none
  bool shortHeader = false;  // the entities start before the code page's word

  std::vector<std::uint8_t> Build() const {
    constexpr int kLType = 191, kLayer = 39, kBlock = 39;
    const std::int32_t ltypeAt = 84, layerAt = ltypeAt + kLType, blockAt = layerAt + kLayer;
    const std::int32_t entitiesAt = shortHeader ? kShortEntitiesAt : kEntitiesAt;
    std::int32_t entitiesEnd = entitiesAt;
    for (const Dwg12Bytes& e : entities) entitiesEnd += static_cast<std::int32_t>(e.b.size());
    std::int32_t blocksEnd = entitiesEnd;
    for (const Dwg12Bytes& e : blocks) blocksEnd += static_cast<std::int32_t>(e.b.size());
    std::int32_t extrasSize = 0;
    for (const Dwg12Bytes& e : extras) extrasSize += static_cast<std::int32_t>(e.b.size());
    const bool endGiven = !blocksEndZero || !extras.empty();

    Dwg12Bytes f;
    f.Name(version, 6).Pad(0x14);
    f.I32(entitiesAt).I32(entitiesEnd).I32(entitiesEnd).I32(0).I32(endGiven ? blocksEnd : 0);
    f.I32(extras.empty() ? 0 : static_cast<std::int32_t>(0x80000000u | static_cast<std::uint32_t>(extrasSize)));
    f.U16(kBlock).U16(6).U16(0).I32(blockAt);
    f.U16(kLayer).U16(1).U16(0).I32(layerAt);
    f.Pad(0x4A).U16(kLType).U16(1).U16(0).I32(ltypeAt).Pad(84);
    // Line type: a count byte at 84, the pattern length and the dashes.
    f.U8(0).Name("DASHED").Pad(ltypeAt + 84).U8(dashes);
    for (int i = 0; i <= 12; ++i) f.F64(i);
    f.Pad(layerAt);
    f.U8(0).Name(layerName).U8(0).U8(0).U16(layerColor).U16(0);
    for (int i = 0; i < 6; ++i) {
      const bool anonymous = i == 5;
      f.U8(anonymous ? 1 : 0).Name(anonymous ? "*U" : "B" + std::to_string(i)).U16(0);
      f.I32(anonymous ? 0x40000000 : 0x40000000 + 1000 * (i + 1));
    }
    if (!shortHeader) f.Pad(kCodePageAt).U16(codePage).Pad(kEntitiesAt);
    for (const Dwg12Bytes& e : entities) f.b.insert(f.b.end(), e.b.begin(), e.b.end());
    for (const Dwg12Bytes& e : blocks) f.b.insert(f.b.end(), e.b.begin(), e.b.end());
    for (const Dwg12Bytes& e : extras) f.b.insert(f.b.end(), e.b.begin(), e.b.end());
    return f.b;
  }
};

}  // namespace dwg12_fixture
