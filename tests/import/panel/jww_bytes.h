#pragma once
// Builds JWW files byte by byte from the format's layout, for the reader
// and import tests (not from the reader's code).
#include <bit>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace jwwtest {

struct Bytes {
  std::vector<uint8_t> b;
  Bytes& le(uint64_t v, int n) {
    for (int i = 0; i < n; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return *this;
  }
  Bytes& u8(uint8_t v) { return le(v, 1); }
  Bytes& u16(uint16_t v) { return le(v, 2); }
  Bytes& u32(uint32_t v) { return le(v, 4); }
  Bytes& f64(double v) { return le(std::bit_cast<uint64_t>(v), 8); }
  Bytes& raw(const std::string& s) {
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
  Bytes& str(const std::string& s) {
    if (s.size() < 255) u8(static_cast<uint8_t>(s.size()));
    else u8(255).u16(static_cast<uint16_t>(s.size()));
    return raw(s);
  }
  // The UTF-16 form: 255, 0xFFFE, then the unit count as a byte (form 0),
  // as 255 and a u16 (form 1) or as 255, 0xFFFF and a u32 (form 2).
  Bytes& ustr(const std::u16string& s, int form = 0) {
    u8(255).u16(0xFFFE);
    if (form == 0) u8(static_cast<uint8_t>(s.size()));
    else if (form == 1) u8(255).u16(static_cast<uint16_t>(s.size()));
    else u8(255).u16(0xFFFF).u32(static_cast<uint32_t>(s.size()));
    for (char16_t c : s) u16(c);
    return *this;
  }
  Bytes& u32s(int n) {
    for (int i = 0; i < n; ++i) u32(0);
    return *this;
  }
  Bytes& f64s(int n) {
    for (int i = 0; i < n; ++i) f64(0);
    return *this;
  }
  // A new-class tag with its schema and name.
  Bytes& newClass(const std::string& name) { return u16(0xFFFF).u16(600).u16(static_cast<uint16_t>(name.size())).raw(name); }
  // The record head; the pen width (9 here) is there from version 351.
  Bytes& head(uint32_t version, uint8_t style, uint16_t color, uint16_t layer, uint16_t group) {
    u32(0).u8(style).u16(color);
    if (version >= 351) u16(9);
    return u16(layer).u16(group).u16(0);
  }
};

// The class tags of an object stream: a new class where a class first
// comes, a reference to its index after. Every new class and every object
// takes an index, counted from 1.
struct ClassTags {
  std::map<std::string, uint16_t> index;
  uint16_t next = 1;
  Bytes& tag(Bytes& b, const std::string& name) {
    if (const auto found = index.find(name); found != index.end()) {
      ++next;
      return b.u16(static_cast<uint16_t>(0x8000 | found->second));
    }
    index[name] = next;
    next += 2;
    return b.newClass(name);
  }
};

// A whole header of that version: memo "memo", the last layer named
// "last layer", the eleventh display switch 7, the last setting 30.5.
inline Bytes Header(uint32_t v) {
  Bytes h;
  h.raw("JwwData.").u32(v).str("memo").u32(3).u32(0);
  for (int g = 0; g < 16; ++g) h.u32(0).u32(0).f64(1).u32(0).u32s(32);
  h.u32s(14).u32s(7).f64s(3).u32s(2).f64s(5);
  for (int i = 0; i < 255; ++i) h.str("");
  h.str("last layer");
  for (int i = 0; i < 16; ++i) h.str("group");
  h.f64s(2).u32(0).f64(0);
  if (v >= 300) h.f64s(2);
  h.u32(0).f64s(6);
  for (int i = 0; i < (v >= 300 ? 8 : 4); ++i) {
    h.f64s(3);
    if (v >= 300) h.u32(0);
  }
  if (v >= 300) h.f64s(3).u32(0).f64s(3).u32(0);
  h.f64s(11).u32s(20);
  for (int i = 0; i < 10; ++i) h.u32(0).u32(0).f64(0);
  h.u32s(32).u32s(25).u32s(16);
  h.u32s(10).u32(7);
  h.u32s(5).f64s(9).u32s(2);
  if (v >= 420) {
    h.u32s(2 * 257);
    for (int i = 0; i < 257; ++i) h.str("pen").u32(0).u32(0).f64(0);
    h.u32s(4 * 33);
    for (int i = 0; i < 33; ++i) h.str("type").u32(0).f64s(10);
  }
  for (int i = 0; i < 10; ++i) h.f64s(3).u32(0);
  h.f64s(3).u32s(2).f64s(2).u32(0).f64s(5).f64(30.5);
  return h;
}

}  // namespace jwwtest
