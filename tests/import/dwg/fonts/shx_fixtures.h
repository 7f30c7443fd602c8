// Hand-built SHX files for the tests, written from the format description
// and not by the reader: a shape file, a big font and a Unicode font.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "import/dwg/fonts/shx_font.h"

namespace shx_fixture {

using Bytes = std::vector<uint8_t>;

struct Shape {
  uint16_t number;
  std::string name;
  Bytes codes;  // the shape's byte codes after the name
};

inline void Put16(Bytes& b, unsigned v) {
  b.push_back(uint8_t(v & 0xFF));
  b.push_back(uint8_t((v >> 8) & 0xFF));
}
inline void Put32(Bytes& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
inline Bytes Definition(const Shape& s) {
  Bytes d(s.name.begin(), s.name.end());
  d.push_back(0);
  d.insert(d.end(), s.codes.begin(), s.codes.end());
  return d;
}
// Signature text followed by CR LF and the end-of-file mark 0x1A.
inline Bytes Head(const std::string& signature) {
  std::string head = signature + "\r\n\x1A";
  return Bytes(head.begin(), head.end());
}

// Font information of a shape file or big font: name, 0, above, below, modes.
inline Shape Info(uint8_t above, uint8_t below, uint8_t modes = 0, std::string name = "TEST") {
  return {0, std::move(name), {above, below, modes}};
}

// Shape file: 24-byte head, first and last number, count at 28, index of
// (number, length) at 30, then the definitions in index order.
inline Bytes ShapeFile(const std::vector<Shape>& shapes,
                       const std::string& signature = "AutoCAD-86 shapes 1.0") {
  Bytes b = Head(signature);
  Put16(b, shapes.empty() ? 0 : shapes.front().number);
  Put16(b, shapes.empty() ? 0 : shapes.back().number);
  Put16(b, unsigned(shapes.size()));
  for (const Shape& s : shapes) {
    Put16(b, s.number);
    Put16(b, unsigned(Definition(s).size()));
  }
  for (const Shape& s : shapes) {
    Bytes d = Definition(s);
    b.insert(b.end(), d.begin(), d.end());
  }
  return b;
}

// Big font: 25-byte head, two unused bytes, count at 27, range count at 29,
// ranges, index of (number, length, offset), definitions. shapes[0] is the
// font information. emptySlots adds index entries of zeros, as real files do.
inline Bytes BigFont(const std::vector<std::pair<uint16_t, uint16_t>>& ranges,
                     const std::vector<Shape>& shapes, int emptySlots = 0) {
  Bytes b = Head("AutoCAD-86 bigfont 1.0");
  b.insert(b.end(), {0, 0});
  Put16(b, unsigned(shapes.size() + emptySlots));
  Put16(b, unsigned(ranges.size()));
  for (auto [start, end] : ranges) {
    Put16(b, start);
    Put16(b, end);
  }
  uint32_t offset = uint32_t(b.size() + 8 * (shapes.size() + emptySlots));
  for (const Shape& s : shapes) {
    uint32_t len = uint32_t(Definition(s).size());
    Put16(b, s.number);
    Put16(b, len);
    Put32(b, offset);
    offset += len;
  }
  for (int i = 0; i < emptySlots; ++i) Put32(b, 0), Put32(b, 0);
  for (const Shape& s : shapes) {
    Bytes d = Definition(s);
    b.insert(b.end(), d.begin(), d.end());
  }
  return b;
}

// Unicode font: 25-byte head, count at 25 (low half of 32 bits), then the
// font information record whose number is the high half (0), then records
// of (number, length, definition).
inline Bytes UniFont(uint8_t above, uint8_t below, const std::vector<Shape>& shapes,
                     uint8_t modes = 0, uint8_t encoding = 0, uint8_t type = 0) {
  Bytes b = Head("AutoCAD-86 unifont 1.0");
  Put16(b, unsigned(shapes.size() + 1));
  Bytes info = Definition({0, "UNITEST", {above, below, modes, encoding, type}});
  Put16(b, 0);
  Put16(b, unsigned(info.size()));
  b.insert(b.end(), info.begin(), info.end());
  for (const Shape& s : shapes) {
    Bytes d = Definition(s);
    Put16(b, s.number);
    Put16(b, unsigned(d.size()));
    b.insert(b.end(), d.begin(), d.end());
  }
  return b;
}

// An expected pen point; the three-value form has no bulge.
struct Pt {
  Pt(double x, double y, bool down) : x(x), y(y), bulge(0), down(down) {}
  Pt(double x, double y, double bulge, bool down) : x(x), y(y), bulge(bulge), down(down) {}
  double x, y, bulge;
  bool down;
};

inline void ExpectPoints(const jv::dwg::ShxPoly& got, const std::vector<Pt>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(got[i].X, want[i].x, 1e-9);
    EXPECT_NEAR(got[i].Y, want[i].y, 1e-9);
    EXPECT_NEAR(got[i].Bulge, want[i].bulge, 1e-7);
    EXPECT_EQ(got[i].PenDown, want[i].down);
  }
}

// A signed displacement as the byte the format stores.
constexpr uint8_t S(int v) { return uint8_t(int8_t(v)); }

}  // namespace shx_fixture
