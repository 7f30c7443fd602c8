#pragma once
// JWW records of a read drawing built in memory, for the import tests.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "import/panel/jww_reader.h"

namespace jwwrec {

inline CDataSen Sen(double x1, double y1, double x2, double y2) {
  CDataSen s;
  s.StartX = x1;
  s.StartY = y1;
  s.EndX = x2;
  s.EndY = y2;
  return s;
}

inline CDataTen Ten(double x, double y, uint8_t style) {
  CDataTen t;
  t.X = x;
  t.Y = y;
  t.PenStyle = style;
  return t;
}

inline CDataEnko Arc(double cx, double cy, double r, double start, double arc, bool full) {
  CDataEnko e;
  e.CenterX = cx;
  e.CenterY = cy;
  e.Radius = r;
  e.StartAngle = start;
  e.ArcAngle = arc;
  e.FullCircle = full;
  return e;
}

inline CDataMoji Moji(double x, double y, double degrees, double size, const std::string& text) {
  CDataMoji m;
  m.StartX = x;
  m.StartY = y;
  m.Angle = degrees;
  m.SizeX = size;
  m.Text = text;
  return m;
}

// A reference of definition `number`: insertion point, scales, turn (radians).
inline CDataBlock Ref(uint32_t number, double x, double y, double sx = 1, double sy = 1, double turn = 0) {
  CDataBlock b;
  b.Values = {x, y, sx, sy, turn};
  b.Number = number;
  return b;
}

// A block definition of that number holding the entries.
inline void Define(TJwwDrawing& d, uint32_t number, const std::vector<TJWWBlockList::Entry>& entries) {
  CDataList list;
  list.Number = number;
  list.Count = static_cast<uint32_t>(entries.size());
  d.JWWBlockList.AddBlockList(list);
  for (const auto& e : entries) std::visit([&](const auto& r) { d.JWWBlockList.AddDataList(r); }, e);
}

}  // namespace jwwrec
