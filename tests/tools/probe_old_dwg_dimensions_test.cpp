// Dimensions of an R12 drawing, one of each kind with every optional
// field, on every road through the CAD engine: each places its block, and
// nothing is said to be damaged. A dimension with both the clone point and
// the kind, or with an arc's point, was read out of step: a real R11
// drawing was said to be damaged on every road and lost two of its fifteen
// dimensions.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "probe_open_drawing.h"
#include "probe_runner.h"
#include "probe_shapes.h"
#include "temp_folder.h"
#include "tests/import/dwg/readers/dwg12_fixture.h"

// Named: the probe's test files are also built as one unit.
namespace probe_old_dwg_dimensions {

using dwg12_fixture::Dwg12Bytes;
using dwg12_fixture::R12File;
using dwg12_fixture::Record;
using probe_open::kEngineWays;
using probe_open::OpenDrawing;
using probe_open::ReadBy;
using probe_open::WayRow;
using probe_shapes::Listed;
using probe_shapes::Shapes;
using probe_test::LinesStartingWith;
using probe_test::ProbeOutput;

Dwg12Bytes& Point3(Dwg12Bytes& f, double x, double y, double z) { return f.F64(x).F64(y).F64(z); }

// The record of a dimension of `kind` placing block 5 (*U5), its clone
// point (x, 0): the block index, the definition point (3-D), the text's
// middle (2-D), the clone point (2-D, option 1), the kind (2), the text
// (4); the kind's own fields (13, 14, 15 3-D and 16 2-D points, 0x08 to
// 0x40; the reals 40, 50, 51, 52, 53, 0x80 to 0x800) in its own order; the
// extrusion (0x4000) and the dimension style (0x8000).
Dwg12Bytes Dimension(int kind, double x) {
  Dwg12Bytes f;
  f.U16(5);
  Point3(f, 1, 2, 0).F64(4).F64(5).F64(x).F64(0).U8(kind).Str("<>");
  int options = 1 | 2 | 4 | 0x4000 | 0x8000;
  const auto points = [&](int count) {
    for (int i = 0; i < count; ++i) Point3(f, 10.0 * i, 0, 0);
    options |= (1 << (3 + count)) - 8;
  };
  switch (kind) {
    case 0:  // rotated: 13, 14; 50, 51, 52, 53
      points(2);
      f.F64(0).F64(0).F64(0).F64(0);
      options |= 0x100 | 0x200 | 0x400 | 0x800;
      break;
    case 1:  // aligned: 13, 14; 51, 52, 53
      points(2);
      f.F64(0).F64(0).F64(0);
      options |= 0x200 | 0x400 | 0x800;
      break;
    case 2:  // angular: 13, 14, 15, then the arc's point 16 in 2-D; 51, 53
      points(3);
      f.F64(5).F64(5).F64(0).F64(0);
      options |= 0x40 | 0x200 | 0x800;
      break;
    case 3:  // diameter and radius: 15; 40, 51, 53
    case 4:
      Point3(f, 5, 0, 0).F64(2).F64(0).F64(0);
      options |= 0x20 | 0x80 | 0x200 | 0x800;
      break;
    case 5:  // angular by three points: 13, 14, 15; 51, 53
      points(3);
      f.F64(0).F64(0);
      options |= 0x200 | 0x800;
      break;
    case 6:  // ordinate: 13, 14; 51, 53
      points(2);
      f.F64(0).F64(0);
      options |= 0x200 | 0x800;
      break;
  }
  Point3(f, 0, 0, 1).U16(0);
  return Record(23, options, f);
}

TEST(OldDwgDimensions, EveryKindPlacesItsBlockOnEveryEngineRoad) {
  R12File file;
  Dwg12Bytes line;
  Point3(Point3(line, 0, 0, 0), 0, 10, 0);
  file.blocks = {Record(12, 0, Dwg12Bytes().F64(0).F64(0)), Record(1, 0, line), Record(13, 0, Dwg12Bytes())};
  std::multiset<std::string> want;
  for (int kind = 0; kind <= 6; ++kind) {
    const double x = 100.0 * (kind + 1);
    file.entities.push_back(Dimension(kind, x));
    want.insert(probe_shapes::LineShape(x, 0, x, 10));
  }
  const std::vector<std::uint8_t> bytes = file.Build();
  TempFolder temp("jv_probe_old_dwg_dimensions");
  temp.Write("dims.dwg", std::string(bytes.begin(), bytes.end()));
  const OpenDrawing open(temp);
  for (const WayRow& way : kEngineWays) {
    SCOPED_TRACE(way.name);
    const ProbeOutput r = ReadBy(way.way, open, temp.File("dims.dwg"));
    ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
    EXPECT_TRUE(LinesStartingWith(r.out, "message ").empty()) << r.out.substr(0, 3000);
    EXPECT_EQ(Shapes(r.out), want) << Listed(Shapes(r.out));
  }
}

}  // namespace probe_old_dwg_dimensions
