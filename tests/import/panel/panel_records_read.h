#pragma once
// The records of a panel read back as kind, numbers and text, for tables
// of expected records.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "import/panel/panel_store.h"

struct ReadRecord {
  ReadRecord() = default;
  ReadRecord(TEntitie k, std::vector<double> values, std::string t = "")
      : kind(k), v(std::move(values)), text(std::move(t)) {}

  TEntitie kind = TEntitie::etPoint;
  // point: x, y; line: x1, y1, x2, y2; circle: cx, cy, r; arc: cx, cy, r,
  // a1, a2; ellipse: cx, cy, rotation, rx, ry, a1, a2; solid: the four
  // corners; circle solid: cx, cy, rotation, rx, ry, a1, a2, inner, fill;
  // text: x, y, angle, height
  std::vector<double> v;
  std::string text;
};

inline std::ostream& operator<<(std::ostream& o, const ReadRecord& r) {
  o << "kind " << static_cast<int>(r.kind) << " (";
  for (size_t i = 0; i < r.v.size(); ++i) o << (i ? ", " : "") << r.v[i];
  return o << ") \"" << r.text << "\"";
}

inline std::vector<ReadRecord> ReadRecords(const TPanelStore& s) {
  std::vector<ReadRecord> out;
  for (int i = 0; i < s.RecordLength(); ++i) {
    int kind = 0, style = 0, width = 0, colour = 0;
    std::string layer;
    EXPECT_TRUE(s.ReadHeader(i, kind, style, width, colour, layer));
    ReadRecord r;
    r.kind = static_cast<TEntitie>(kind);
    double v[8] = {};
    switch (r.kind) {
      case TEntitie::etPoint:
        s.ReadPoint(i, v[0], v[1]);
        r.v.assign(v, v + 2);
        break;
      case TEntitie::etLine:
        s.ReadLine(i, v[0], v[1], v[2], v[3]);
        r.v.assign(v, v + 4);
        break;
      case TEntitie::etCircle:
        s.ReadCircle(i, v[0], v[1], v[2]);
        r.v.assign(v, v + 3);
        break;
      case TEntitie::etArc:
        s.ReadArc(i, v[0], v[1], v[2], v[3], v[4]);
        r.v.assign(v, v + 5);
        break;
      case TEntitie::etElps:
        s.ReadElps(i, v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
        r.v.assign(v, v + 7);
        break;
      case TEntitie::etSolid:
        s.ReadSolid(i, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
        r.v.assign(v, v + 8);
        break;
      case TEntitie::etCircleSolid: {
        TCircleSolid c;
        s.ReadCircleSolid(i, c);
        r.v = {c.Centre.X, c.Centre.Y, c.Rotation, c.RadiusX, c.RadiusY, c.StartAngle, c.EndAngle, c.Inner,
               static_cast<double>(c.Fill)};
        break;
      }
      case TEntitie::etText:
        s.ReadText(i, v[0], v[1], v[2], v[3], r.text);
        r.v.assign(v, v + 4);
        break;
      default:
        break;
    }
    out.push_back(r);
  }
  return out;
}

// The records equal the expected ones in order, their numbers within 1e-9.
inline void ExpectRecords(const std::vector<ReadRecord>& got, const std::vector<ReadRecord>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE("record " + std::to_string(i));
    EXPECT_EQ(got[i].kind, want[i].kind) << got[i];
    EXPECT_EQ(got[i].text, want[i].text);
    ASSERT_EQ(got[i].v.size(), want[i].v.size()) << got[i];
    for (size_t k = 0; k < got[i].v.size(); ++k) EXPECT_NEAR(got[i].v[k], want[i].v[k], 1e-9) << got[i];
  }
}
