#pragma once
// JWW drawings for the probe tests, made byte by byte to the format's
// layout: lines, circles, texts, solids, circle solids, dimensions and
// block references.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/import/panel/jww_bytes.h"

namespace probe_jww_file {

constexpr double kPi = 3.14159265358979323846;
constexpr uint32_t kV = 600;

struct JwwFile {
  jwwtest::Bytes b = jwwtest::Header(kV);
  jwwtest::ClassTags tags;

  jwwtest::Bytes& Object(const char* name, uint16_t colour = 1, uint8_t style = 1) {
    tags.tag(b, name);
    return b.head(kV, style, colour, 0, 0);
  }
  // Parts of a dimension carry a head and no tag.
  void SenFields(double x1, double y1, double x2, double y2) { b.head(kV, 1, 1, 0, 0).f64(x1).f64(y1).f64(x2).f64(y2); }
  void MojiFields(double x, double y, double size, const std::string& text) {
    b.f64(x).f64(y).f64(x + size).f64(y).u32(1).f64(size).f64(size).f64(0).f64(0).str("").str(text);
  }
  // A marked point (style 100) carries a code, a turn and a scale.
  void TenFields(double x, double y, uint8_t style) {
    b.head(kV, style, 1, 0, 0).f64(x).f64(y).u32(0);
    if (style == 100) b.u32(1).f64(0).f64(1);
  }

  void Line(double x1, double y1, double x2, double y2) { Object("CDataSen").f64(x1).f64(y1).f64(x2).f64(y2); }
  void Circle(double x, double y, double r) {
    Object("CDataEnko").f64(x).f64(y).f64(r).f64(0).f64(2 * kPi).f64(0).f64(1).u32(1);
  }
  void Moji(double x, double y, double size, const std::string& text) {
    Object("CDataMoji");
    MojiFields(x, y, size, text);
  }
  void Solid(std::vector<double> corners) {
    jwwtest::Bytes& o = Object("CDataSolid", 2);
    for (double c : corners) o.f64(c);
  }
  // A solid of pen style 101: centre x, y, radius, flatness, tilt, start,
  // sweep and fill kind in place of its corners.
  void CircleSolid(const std::array<double, 8>& values) {
    jwwtest::Bytes& o = Object("CDataSolid", 2, 101);
    for (double v : values) o.f64(v);
  }
  // A dimension in SXF mode from (x1, 0) to (x2, 0), arrows at its ends.
  void Dimension(double x1, double x2, const std::string& text) {
    Object("CDataSunpou");
    SenFields(x1, 0, x2, 0);
    b.head(kV, 1, 1, 0, 0);
    MojiFields((x1 + x2) / 2, 1, 2.5, text);
    b.u16(1);
    SenFields(x1, -5, x1, 2);
    SenFields(x2, -5, x2, 2);
    TenFields(x1, 0, 100);
    TenFields(x2, 0, 100);
    TenFields(x1, -5, 1);
    TenFields(x2, -5, 1);
  }
  void Reference(uint32_t number, double x, double y, double scale, double turn) {
    Object("CDataBlock").f64(x).f64(y).f64(scale).f64(scale).f64(turn).u32(number);
  }
  void Definition(uint32_t number, uint16_t entries) {
    Object("CDataList").u32(number).u32(0).u32(0).str("block").u16(entries);
  }
};

}  // namespace probe_jww_file
