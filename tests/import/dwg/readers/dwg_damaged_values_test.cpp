// Doubles no drawing holds (NaN, infinities, magnitudes past 1e101) in the
// fields of DWG entities, R2000 and R12: the entity holding one is left out
// and named, a polyline or insert goes with its damaged vertex or
// attribute, the file is marked damaged, and the rest is read. 1e100 is
// odd but a value, read like any other.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "dwg12_fixture.h"
#include "dwg_object_fixture.h"
#include "r2000_fixture.h"
#include "import/dwg/model/drawn_entities.h"
#include "import/dwg/model/groups.h"
#include "import/dwg/readers/dwg_file_reader.h"

namespace {

using namespace dwgtest;
using Common = DwgWriter::Common;
using Counts = std::map<std::string, int>;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct ValueRow {
  const char* name;
  double value;
  bool damage;
};

const ValueRow kValues[] = {
    {"nan", kNaN, true},
    {"plus_inf", kInf, true},
    {"minus_inf", -kInf, true},
    {"1e102", 1e102, true},  // just past the bound
    {"minus_1e300", -1e300, true},
    {"1e100", 1e100, false},  // odd, but a value
};

// What a read left: the entities of the ENTITIES section, the kinds named
// as left out, and the marks.
struct Read {
  int entities = 0;
  double lastLineX = 0;  // the start of the sound line read after the entity
  Counts leftOut;
  bool damagedValues = false;
  bool noted = false;  // damage of another kind (cut short)
  std::size_t decodedAhead = 0;
};

Read ReadFile(const std::vector<std::uint8_t>& bytes, const jv::dwg::TdwgAheadPlan* ahead = nullptr) {
  Read r;
  TcdDWGConverter converter;
  auto reader = CreateDwgReader(converter, bytes);
  if (ahead) reader->aheadPlan = *ahead;
  reader->ReadFile();
  r.entities = converter.GetCount(csEntities);
  for (int i = 0; i < r.entities; ++i)
    if (auto* line = As<TcdDXFLine>(converter.GetEntity(i))) r.lastLineX = line->Point1.X;
  r.leftOut = converter.UnreadKinds;
  r.damagedValues = converter.DamagedValues;
  r.noted = !reader->Damage().empty();
  r.decodedAhead = reader->DecodedAhead();
  return r;
}

// The entity under test left out and named when it held damage, else read
// with its `entities`; the sound line after it read either way.
void ExpectLeftOutOrRead(const Read& r, bool damage, const char* kind, int entities) {
  EXPECT_FALSE(r.noted);
  EXPECT_EQ(r.lastLineX, 7);
  EXPECT_EQ(r.damagedValues, damage);
  EXPECT_EQ(r.entities, damage ? 1 : entities + 1);
  EXPECT_EQ(r.leftOut, (damage ? Counts{{kind, 1}} : Counts{}));
}

// ---- R2000 ------------------------------------------------------------------

using Objects = std::vector<std::pair<std::uint32_t, Object>>;

// The sound line after the entity under test starts at x 7.
Object SoundLine(std::uint32_t handle) {
  DwgWriter w(kR2000);
  const Common c;
  w.BS(19).Frame(handle).CommonHead(c).B(1).RD(7).DD(7, 8).RD(0).DD(0, 1).BT(0).BE();
  return w.CommonHandles(c, 0, 0).Pack();
}

// An entity of the type, its fields written by `fields`.
template <class F> Object Entity(int type, std::uint32_t handle, F fields, const Common& c = {}) {
  DwgWriter w(kR2000);
  w.BS(type).Frame(handle).CommonHead(c);
  fields(w);
  return w.CommonHandles(c, 0, 0).Pack();
}

Object Line(double x2, double y1) {
  return Entity(19, 0x20, [&](DwgWriter& w) { w.B(1).RD(1).DD(1, x2).RD(y1).DD(y1, 6).BT(0).BE(); });
}

Object Circle(double x, double radius) {
  return Entity(18, 0x20, [&](DwgWriter& w) { w.Pt3BD(x, 2, 0).BD(radius).BT(0).BE(); });
}

Object Arc(double radius, double start, double end) {
  return Entity(17, 0x20, [&](DwgWriter& w) { w.Pt3BD(1, 2, 0).BD(radius).BT(0).BE().BD(start).BD(end); });
}

// Rotation and height given (data flags 0xF7), the rest absent.
void TextFields(DwgWriter& w, double x, double rotation, double height) {
  w.RC(0xF7).Pt2RD(x, 0).BE().BT(0).RD(rotation).RD(height).T("A");
}

Object Text(double x, double rotation, double height) {
  DwgWriter w(kR2000);
  const Common c;
  w.BS(1).Frame(0x20).CommonHead(c);
  TextFields(w, x, rotation, height);
  return w.CommonHandles(c, 0, 0).H(5, 0).Pack();
}

// Scale flags 0: x as RD, y and z as DD on x.
Object Insert(double x, double scaleX, double scaleY, double rotation, bool attribs = false) {
  DwgWriter w(kR2000);
  const Common c;
  w.BS(7).Frame(0x40).CommonHead(c).Pt3BD(x, 0, 0).BB(0).RD(scaleX).DD(scaleX, scaleY).DD(scaleX, scaleX);
  w.BD(rotation).Pt3BD(0, 0, 1).B(attribs ? 1 : 0).CommonHandles(c, 0, 0).H(5, 0);
  if (attribs) w.H(4, 0x41).H(4, 0x41);
  return w.Pack();
}

// Owned by the insert at 0x40.
Object Attrib(double height) {
  DwgWriter w(kR2000);
  Common c;
  c.entityMode = 0;
  w.BS(2).Frame(0x41).CommonHead(c);
  TextFields(w, 0, 0, height);
  w.T("TAG").BS(0).RC(0);
  return w.CommonHandles(c, 0, 0).H(5, 0).Pack();
}

// Its vertices run from first to last.
Object Polyline(std::uint32_t first, std::uint32_t last) {
  DwgWriter w(kR2000);
  const Common c;
  w.BS(15).Frame(0x40).CommonHead(c).BS(0).BS(0).Pt2BD(0, 0).BT(0).BD(0).BE();
  return w.CommonHandles(c, 0, 0).H(4, first).H(4, last).H(3, 0).Pack();
}

// A 2-D vertex owned by the polyline at 0x40.
Object Vertex(std::uint32_t handle, double x, double bulge) {
  Common c;
  c.entityMode = 0;
  return Entity(10, handle, [&](DwgWriter& w) { w.RC(0).Pt3BD(x, 0, 0).BD(0).BD(0).BD(bulge).BD(0); }, c);
}

Object LwPolyline(double x2) {
  return Entity(77, 0x20, [&](DwgWriter& w) { w.BS(0).BL(2).Pt2RD(0, 0).DD(0, x2).DD(0, 0); });
}

struct FieldRow {
  const char* name;
  Objects (*objects)(double v);  // in map order; the sound line follows
  const char* kind;              // named as left out
  int entities;                  // the entity's own, when the value is sound
};

const FieldRow kFields[] = {
    // The sample: a line end read as 0 made another line.
    {"line_end_x", [](double v) { return Objects{{0x20, Line(v, 2)}}; }, "LINE", 1},
    // The first coordinate is the default of the second's DD.
    {"line_start_y", [](double v) { return Objects{{0x20, Line(5, v)}}; }, "LINE", 1},
    {"circle_centre_x", [](double v) { return Objects{{0x20, Circle(v, 3)}}; }, "CIRCLE", 1},
    {"circle_radius", [](double v) { return Objects{{0x20, Circle(1, v)}}; }, "CIRCLE", 1},
    {"arc_radius", [](double v) { return Objects{{0x20, Arc(v, 0, 1)}}; }, "ARC", 1},
    {"arc_start_angle", [](double v) { return Objects{{0x20, Arc(3, v, 1)}}; }, "ARC", 1},
    {"arc_end_angle", [](double v) { return Objects{{0x20, Arc(3, 0, v)}}; }, "ARC", 1},
    {"text_insertion_x", [](double v) { return Objects{{0x20, Text(v, 0, 2.5)}}; }, "TEXT", 1},
    {"text_height", [](double v) { return Objects{{0x20, Text(0, 0, v)}}; }, "TEXT", 1},
    {"text_rotation", [](double v) { return Objects{{0x20, Text(0, v, 2.5)}}; }, "TEXT", 1},
    // Read as 0, a scale dropped the block's contents.
    {"insert_scale_x", [](double v) { return Objects{{0x40, Insert(0, v, v, 0)}}; }, "INSERT", 1},
    {"insert_scale_y", [](double v) { return Objects{{0x40, Insert(0, 1, v, 0)}}; }, "INSERT", 1},
    {"insert_rotation", [](double v) { return Objects{{0x40, Insert(0, 1, 1, v)}}; }, "INSERT", 1},
    // Damage of a part is the whole's: the insert goes with its attribute.
    {"attrib_height",
     [](double v) { return Objects{{0x40, Insert(0, 1, 1, 0, true)}, {0x41, Attrib(v)}}; }, "INSERT", 1},
    // The polyline reads its vertices as its own run.
    {"vertex_x_in_the_run",
     [](double v) {
       return Objects{{0x40, Polyline(0x41, 0x42)}, {0x41, Vertex(0x41, 1, 0)}, {0x42, Vertex(0x42, v, 0)}};
     },
     "POLYLINE", 1},
    // The first vertex in the map reads its polyline, whose run reads the
    // second: the damaged vertex is finished before the polyline is.
    {"vertex_x_read_before_the_polyline",
     [](double v) {
       return Objects{{0x30, Vertex(0x30, v, 0)}, {0x31, Vertex(0x31, 2, 0)}, {0x40, Polyline(0x30, 0x31)}};
     },
     "POLYLINE", 1},
    {"vertex_bulge",
     [](double v) {
       return Objects{{0x40, Polyline(0x41, 0x42)}, {0x41, Vertex(0x41, 1, v)}, {0x42, Vertex(0x42, 2, 0)}};
     },
     "POLYLINE", 1},
    {"lwpolyline_point_x", [](double v) { return Objects{{0x20, LwPolyline(v)}}; }, "LWPOLYLINE", 1},
};

std::vector<std::uint8_t> R2000File(const Objects& objects) {
  R15File file;
  file.checkSums = true;
  file.objects = objects;
  file.objects.push_back({0x60, SoundLine(0x60)});
  std::vector<std::pair<std::uint32_t, std::int64_t>> map;
  for (std::size_t i = 0; i < file.objects.size(); ++i)
    map.push_back({file.objects[i].first, static_cast<std::int64_t>(i)});
  std::sort(map.begin(), map.end());
  file.blocks = {map};
  return file.Build();
}

class R2000Value : public testing::TestWithParam<std::tuple<FieldRow, ValueRow>> {};

// On one thread and with every object offered to the second: the same read.
TEST_P(R2000Value, DamageLeavesTheEntityOutAndNamesIt) {
  const auto& [field, value] = GetParam();
  const auto bytes = R2000File(field.objects(value.value));
  const jv::dwg::TdwgAheadPlan ahead{0, 1, 2};
  for (const jv::dwg::TdwgAheadPlan* plan : {static_cast<const jv::dwg::TdwgAheadPlan*>(nullptr), &ahead}) {
    SCOPED_TRACE(plan ? "decoded ahead" : "one thread");
    const Read r = ReadFile(bytes, plan);
    ExpectLeftOutOrRead(r, value.damage, field.kind, field.entities);
    // The sound line at least came from the second thread.
    if (plan) {
      EXPECT_GT(r.decodedAhead, 0u);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Fields, R2000Value, testing::Combine(testing::ValuesIn(kFields), testing::ValuesIn(kValues)),
                         [](const auto& i) {
                           return std::string(std::get<0>(i.param).name) + "_" + std::get<1>(i.param).name;
                         });

// A vertex outside its polyline's run is read after the polyline was done
// and loaded: the damaged vertex alone is left out, by its own name.
TEST(R2000Value, PartReadAfterItsWholeIsLeftOutAlone) {
  const auto bytes = R2000File(
      {{0x40, Polyline(0x41, 0x41)}, {0x41, Vertex(0x41, 1, 0)}, {0x50, Vertex(0x50, kInf, 0)}});
  const Read r = ReadFile(bytes);
  EXPECT_TRUE(r.damagedValues);
  EXPECT_EQ(r.entities, 2);
  EXPECT_EQ(r.leftOut, (Counts{{"VERTEX", 1}}));
}

// ---- R12 --------------------------------------------------------------------

using dwg12_fixture::Dwg12Bytes;
using dwg12_fixture::R12File;
using dwg12_fixture::Record;

Dwg12Bytes Line12(double x) { return Record(1, 0, Dwg12Bytes().F64(x).F64(2).F64(0).F64(3).F64(4).F64(0)); }
Dwg12Bytes Circle12(double radius) { return Record(3, 0, Dwg12Bytes().F64(1).F64(2).F64(radius)); }
Dwg12Bytes Arc12(double end) { return Record(8, 0, Dwg12Bytes().F64(1).F64(2).F64(3).F64(0).F64(end)); }
// Option 1: a rotation follows the value.
Dwg12Bytes Text12(double height, double rotation) {
  return Record(7, 1, Dwg12Bytes().F64(0).F64(0).F64(height).Str("A").F64(rotation));
}
// Option 1: an x scale.
Dwg12Bytes Insert12(double scale) { return Record(14, 1, Dwg12Bytes().U16(0).F64(0).F64(0).F64(scale)); }
Dwg12Bytes Attrib12(double height) {
  return Record(16, 0, Dwg12Bytes().F64(0).F64(0).F64(height).Str("V").Str("TAG").U8(0));
}
Dwg12Bytes Vertex12(double x) { return Record(20, 0, Dwg12Bytes().F64(x).F64(0)); }
Dwg12Bytes Seqend12() { return Record(17, 0, Dwg12Bytes()); }
// The record head's elevation (flag 4) is the circle's.
Dwg12Bytes ElevatedCircle12(double z) {
  Dwg12Bytes r;
  r.U8(3).U8(4).U16(8 + 8 + 24 + 2).U16(0).U16(0).F64(z).F64(1).F64(2).F64(3);
  return r.U16(jv::dwg::DwgCrc16(r.b));
}

struct Field12Row {
  const char* name;
  std::vector<Dwg12Bytes> (*records)(double v);
  const char* kind;
  int entities;  // the records' own, when the value is sound
};

const Field12Row kFields12[] = {
    {"line_start_x", [](double v) { return std::vector{Line12(v)}; }, "LINE", 1},
    {"circle_radius", [](double v) { return std::vector{Circle12(v)}; }, "CIRCLE", 1},
    {"circle_elevation", [](double v) { return std::vector{ElevatedCircle12(v)}; }, "CIRCLE", 1},
    {"arc_end_angle", [](double v) { return std::vector{Arc12(v)}; }, "ARC", 1},
    {"text_height", [](double v) { return std::vector{Text12(v, 0)}; }, "TEXT", 1},
    {"text_rotation", [](double v) { return std::vector{Text12(2.5, v)}; }, "TEXT", 1},
    {"insert_scale_x", [](double v) { return std::vector{Insert12(v)}; }, "INSERT", 1},
    {"attrib_height", [](double v) { return std::vector{Insert12(1), Attrib12(v), Seqend12()}; }, "INSERT", 1},
    {"vertex_x",
     [](double v) { return std::vector{Record(19, 0, Dwg12Bytes()), Vertex12(1), Vertex12(v), Seqend12()}; },
     "POLYLINE", 1},
    // A run without its end: the next entity ends it.
    {"vertex_x_without_seqend",
     [](double v) { return std::vector{Record(19, 0, Dwg12Bytes()), Vertex12(v), Vertex12(2)}; }, "POLYLINE", 1},
};

class R12Value : public testing::TestWithParam<std::tuple<Field12Row, ValueRow>> {};

TEST_P(R12Value, DamageLeavesTheEntityOutAndNamesIt) {
  const auto& [field, value] = GetParam();
  R12File file;
  file.entities = field.records(value.value);
  file.entities.push_back(Line12(7));
  ExpectLeftOutOrRead(ReadFile(file.Build()), value.damage, field.kind, field.entities);
}

INSTANTIATE_TEST_SUITE_P(Fields, R12Value, testing::Combine(testing::ValuesIn(kFields12), testing::ValuesIn(kValues)),
                         [](const auto& i) {
                           return std::string(std::get<0>(i.param).name) + "_" + std::get<1>(i.param).name;
                         });

// Where no entity holds the value, 0 stands for it and the file is damaged:
// a block's base point keeps the block and its line; a line type's dash
// keeps the line type.
TEST(R12Value, BlocksAndTablesKeepZeroAndAreSaid) {
  R12File block;
  block.blocks = {Record(12, 0, Dwg12Bytes().F64(kNaN).F64(0)), Line12(5), Record(13, 0, Dwg12Bytes())};
  block.entities = {Line12(7)};
  TcdDWGConverter converter;
  const auto bytes = block.Build();
  CreateDwgReader(converter, bytes)->ReadFile();
  EXPECT_TRUE(converter.DamagedValues);
  EXPECT_TRUE(converter.UnreadKinds.empty());
  auto* b = As<TcdDXFBlock>(converter.GetBlock(0));
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->BasePoint.X, 0);
  EXPECT_EQ(b->GetCount(), 1);

  R12File table;
  table.entities = {Line12(7)};
  auto dashed = table.Build();
  const std::size_t firstDash = 84 + 84 + 1 + 8;  // after the count and the pattern's length
  const double inf = kInf;
  std::memcpy(dashed.data() + firstDash, &inf, 8);
  TcdDWGConverter tables;
  CreateDwgReader(tables, dashed)->ReadFile();
  EXPECT_TRUE(tables.DamagedValues);
  EXPECT_EQ(tables.GetCount(csEntities), 1);
  auto* lineType = As<TcdDXFLineType>(tables.GetLType(0));
  ASSERT_NE(lineType, nullptr);
  EXPECT_EQ(lineType->Lines.GetTick(0), 0);
}

}  // namespace
