// The reader of the versions before R13 on hand-built AC1009 files: the
// tables, the block list, vertices and attributes, and the bounds.

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "import/dwg/model/drawn_entities.h"
#include "import/dwg/model/groups.h"
#include "import/dwg/model/table_items.h"
#include "import/dwg/readers/dwg12_reader.h"
#include "tests/import/dwg/readers/dwg12_fixture.h"

namespace {

using namespace jv::dwg;
using dwg12_fixture::Dwg12Bytes;
using dwg12_fixture::R12File;
using dwg12_fixture::Record;

struct Dwg12Loaded {
  TcdDWGConverter converter;
  std::vector<std::uint8_t> bytes;
  std::unique_ptr<TdwgReader> reader;
  explicit Dwg12Loaded(std::vector<std::uint8_t> b) : bytes(std::move(b)) {
    reader = CreateDwgReader(converter, bytes);
    reader->ReadFile();
  }
  Tdwg12Reader& R12() { return static_cast<Tdwg12Reader&>(*reader); }
};

Dwg12Bytes Point(double x, double y) { return Dwg12Bytes().F64(x).F64(y); }

Dwg12Bytes LineRecord(double x = 1) {
  Dwg12Bytes p;
  p.F64(x).F64(2).F64(0).F64(3).F64(4).F64(0);
  return Record(1, 0, p);
}

Dwg12Bytes Jump(std::uint32_t address) { return Dwg12Bytes().U8(18).U8(0).U16(8).I32(static_cast<std::int32_t>(address)); }

// The start X of each line the entities section holds, in order.
std::vector<double> LineStarts(TcdDXFConverter& c) {
  std::vector<double> xs;
  for (int i = 0; i < c.GetCount(csEntities); ++i)
    if (auto* l = As<TcdDXFLine>(c.GetEntity(i))) xs.push_back(l->Point1.X);
  return xs;
}

TEST(Dwg12Reader, TablesAndBlockNames) {
  R12File file;
  Dwg12Bytes block = Point(0, 0);
  file.blocks = {Record(12, 0, block), LineRecord(), Record(13, 0, Dwg12Bytes())};
  Dwg12Loaded l(file.Build());
  ASSERT_EQ(l.R12().BlockList().size(), 6u);
  EXPECT_EQ(l.R12().BlockList()[5].first, "*U5");
  EXPECT_EQ(l.R12().BlockList()[4].first, "B4");

  auto* layer = As<TcdDXFLayer>(l.converter.GetLayer(0));
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->Name, "WALLS");
  EXPECT_EQ(layer->Flags & 1, 1);
  EXPECT_EQ(layer->Pen.Color, clByLayer);

  auto* lineType = As<TcdDXFLineType>(l.converter.GetLType(0));
  ASSERT_NE(lineType, nullptr);
  ASSERT_EQ(lineType->Lines.Count(), 12);
  EXPECT_EQ(lineType->Lines.GetTick(0), 1);
  EXPECT_EQ(lineType->Lines.GetTick(11), 12);
  EXPECT_EQ(layer->Lines, &lineType->Lines);

  // A blocks-section end of 0 reads to the end of the file.
  auto* b = As<TcdDXFBlock>(l.converter.GetBlock(0));
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Name, "*U5");
  EXPECT_EQ(b->GetCount(), 1);
}

TEST(Dwg12Reader, VerticesAndAttributes) {
  R12File file;
  Dwg12Bytes faceOnly;
  faceOnly.U8(0x80).U16(1).U16(2).U16(3).U16(4);
  Dwg12Bytes withPoint = Point(5, 6);
  withPoint.U8(0x80).U16(7).U16(8).U16(9).U16(99);
  Dwg12Bytes attrib = Point(0, 0);
  attrib.F64(2.5).Str("VALUE").Str("TAG").U8(0);
  file.entities = {Record(19, 0, Dwg12Bytes()),
                   Record(20, 0x20 | 8 | 0x100, faceOnly),
                   Record(20, 8, withPoint),
                   Record(17, 0, Dwg12Bytes()),
                   Record(19, 0, Dwg12Bytes()),
                   Record(16, 0, attrib)};
  Dwg12Loaded l(file.Build());
  ASSERT_EQ(l.converter.GetCount(csEntities), 2);
  auto* poly = As<TcdDXFPolyline>(l.converter.GetEntity(0));
  ASSERT_NE(poly, nullptr);
  ASSERT_EQ(poly->Vertexes.size(), 2u);
  auto* v1 = static_cast<TcdDXFVertex*>(poly->Vertexes[0].get());
  auto* v2 = static_cast<TcdDXFVertex*>(poly->Vertexes[1].get());
  EXPECT_EQ(v1->Point.X, 0);
  EXPECT_EQ(v1->GetPolyFaceIndex4(), 4);
  EXPECT_EQ(v2->Point.X, 5);
  EXPECT_EQ(v2->GetPolyFaceIndex3(), 9);
  EXPECT_EQ(v2->GetPolyFaceIndex4(), 0);
  // The attribute after the second polyline has no owner.
  auto* second = As<TcdDXFPolyline>(l.converter.GetEntity(1));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->GetCount(), 0);
}

TEST(Dwg12Reader, BoundsOfRecordsAndTables) {
  // A record length of 0 ends its section, and is damage.
  R12File file;
  file.entities = {Record(1, 0, Dwg12Bytes(), 0), LineRecord()};
  Dwg12Loaded zero(file.Build());
  EXPECT_EQ(zero.converter.GetCount(csEntities), 0);
  EXPECT_FALSE(zero.reader->Damage().empty());

  // A layer index past the layers read leaves that record out, as damage;
  // the next record is read.
  R12File bad;
  Dwg12Bytes line = LineRecord();
  line.b[4] = 3;
  bad.entities = {line, LineRecord(7)};
  Dwg12Loaded badLayer(bad.Build());
  EXPECT_EQ(LineStarts(badLayer.converter), std::vector<double>{7});
  EXPECT_FALSE(badLayer.reader->Damage().empty());

  // Tables that reach past the end of the file end there.
  R12File whole;
  whole.entities = {LineRecord()};
  auto bytes = whole.Build();
  for (std::size_t cut : {84u, 84u + 100u, 84u + 191u + 20u}) {
    std::vector<std::uint8_t> part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
    TcdDWGConverter converter;
    auto reader = CreateDwgReader(converter, part);
    try {
      reader->ReadFile();
    } catch (const EdwgError&) {
    }
  }
}

// Damage inside the sections: what is read is kept, and the damage noted,
// so that the import says the drawing is only part of the file. A sound
// block section follows the entities.
TEST(Dwg12Reader, DamageInsideTheSectionsIsNoted) {
  Dwg12Bytes shortLine = LineRecord(2);
  shortLine.b[2] = 8 + 16;  // its fields run past its own length
  shortLine.b.resize(8 + 16);
  Dwg12Bytes zeroed = Dwg12Bytes().Pad(8);
  // A line whose length reaches 40 bytes into the blocks section.
  Dwg12Bytes overlong = LineRecord(2);
  overlong.b[2] = static_cast<std::uint8_t>(overlong.b.size() + 40);
  Dwg12Bytes unknownType = LineRecord(2);
  unknownType.b[0] = 'A';
  // The start point's Y changed after the check sum was taken.
  Dwg12Bytes changed = LineRecord(2);
  changed.b[8 + 8 + 7] ^= 0x10;
  const Dwg12Bytes block[] = {Record(12, 0, Point(0, 0)), LineRecord(5), Record(13, 0, Dwg12Bytes())};
  const struct {
    const char* what;
    std::vector<Dwg12Bytes> entities;
    std::vector<double> lines;
    bool damaged;
  } rows[] = {
      {"sound", {LineRecord(1), LineRecord(2)}, {1, 2}, false},
      {"list breaks off", {LineRecord(1), zeroed, LineRecord(3)}, {1}, true},
      {"record too short for its fields", {LineRecord(1), shortLine, LineRecord(3)}, {1, 3}, true},
      {"record past the end of the file", {LineRecord(1), Record(1, 0, Dwg12Bytes(), 4000)}, {1}, true},
      {"record past the end of its section", {LineRecord(1), overlong}, {1}, true},
      {"record of no known type", {LineRecord(1), unknownType, LineRecord(3)}, {1, 3}, true},
      {"check sum that does not hold", {LineRecord(1), changed, LineRecord(3)}, {1, 2, 3}, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    R12File file;
    file.entities = row.entities;
    file.blocks.assign(std::begin(block), std::end(block));
    file.blocksEndZero = false;
    Dwg12Loaded l(file.Build());
    EXPECT_EQ(LineStarts(l.converter), row.lines);
    EXPECT_EQ(!l.reader->Damage().empty(), row.damaged);
  }
}

TEST(Dwg12Reader, ASectionOutsideTheFileIsDamage) {
  R12File file;
  file.entities = {LineRecord(1)};
  file.blocks = {Record(12, 0, Point(0, 0)), LineRecord(), Record(13, 0, Dwg12Bytes())};
  std::vector<std::uint8_t> bytes = file.Build();
  const auto past = static_cast<std::int32_t>(bytes.size() + 100);
  std::memcpy(bytes.data() + 0x1C, &past, 4);  // the blocks section starts past the end
  Dwg12Loaded l(bytes);
  EXPECT_EQ(LineStarts(l.converter), std::vector<double>{1});
  EXPECT_FALSE(l.reader->Damage().empty());
}

// A jump record goes on with the list in the extra entity section (address
// flagged 0x80000000), and a jump there comes back (a file offset).
TEST(Dwg12Reader, JumpsAreFollowed) {
  // The record after the jump (a line is 58 bytes with its check sum).
  const std::uint32_t afterJump = R12File::kEntitiesAt + 58 + 8;
  const struct {
    const char* what;
    std::vector<Dwg12Bytes> extras;
    std::vector<double> lines;
    bool damaged;
  } rows[] = {
      {"there and back", {LineRecord(2), Jump(afterJump)}, {1, 2, 3}, false},
      {"to the end of the extra section", {LineRecord(2)}, {1, 2}, false},
      {"round in a circle", {LineRecord(2), Jump(0x80000000u)}, {}, true},
      {"outside the sections", {LineRecord(2), Jump(0x00FFFFFFu)}, {1, 2}, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    R12File file;
    file.entities = {LineRecord(1), Jump(0x80000000u), LineRecord(3)};
    file.extras = row.extras;
    Dwg12Loaded l(file.Build());
    const std::vector<double> lines = LineStarts(l.converter);
    // A circle reads the lines again until it is stopped: what matters is
    // that it ends, and says so.
    if (!row.lines.empty()) {
      EXPECT_EQ(lines, row.lines);
    }
    EXPECT_EQ(!l.reader->Damage().empty(), row.damaged);
  }
  // A jump before any extra section is damage, not a way round the file.
  R12File none;
  none.entities = {LineRecord(1), Jump(0x80000000u), LineRecord(3)};
  Dwg12Loaded l(none.Build());
  EXPECT_EQ(LineStarts(l.converter), std::vector<double>{1});
  EXPECT_FALSE(l.reader->Damage().empty());
}

// Every section start, size and table the header names is checked against
// the file before anything is read there: one that lies outside is damage
// and is not read; a jump into it leads nowhere. A reported R10 drawing
// whose extra section started 436 MB before the file crashed the reader
// at the jump into it.
struct HeaderRow {
  const char* name;
  std::size_t at;       // the header word changed
  std::uint32_t value;  // its new value
  std::vector<double> lines;
};

void PrintTo(const HeaderRow& Row, std::ostream* Out) { *Out << Row.name; }

class HeaderOutsideTheFile : public testing::TestWithParam<HeaderRow> {};

TEST_P(HeaderOutsideTheFile, IsDamageAndNotRead) {
  const HeaderRow& row = GetParam();
  // Line 1, a jump into the extra section (line 2, a jump back to line 3);
  // a block of one line (x 5) after them.
  const std::uint32_t afterJump = R12File::kEntitiesAt + 58 + 8;
  R12File file;
  file.entities = {LineRecord(1), Jump(0x80000000u), LineRecord(3), LineRecord(4)};
  file.extras = {LineRecord(2), Jump(afterJump)};
  file.blocks = {Record(12, 0, Point(0, 0)), LineRecord(5), Record(13, 0, Dwg12Bytes())};
  std::vector<std::uint8_t> bytes = file.Build();
  Dwg12Loaded sound(bytes);
  ASSERT_EQ(LineStarts(sound.converter), (std::vector<double>{1, 2, 3, 4}));
  ASSERT_TRUE(sound.reader->Damage().empty());
  std::memcpy(bytes.data() + row.at, &row.value, 4);
  Dwg12Loaded l(bytes);
  EXPECT_EQ(LineStarts(l.converter), row.lines);
  EXPECT_FALSE(l.reader->Damage().empty());
}

const HeaderRow kHeaderRows[] = {
    // The reported file's extra section: the jump into it went to -436 MB.
    {"extra_section_before_the_file", 0x24, 0xE60010C0u, {1}},
    {"extra_section_past_the_file", 0x24, 0x7FFFFFF0u, {1}},
    {"extra_section_running_past_the_file", 0x28, 0xBFFFFFFFu, {1, 2, 3, 4}},
    {"entities_before_the_file", 0x14, 0xFFFFFF00u, {}},
    {"entities_ending_before_they_start", 0x18, 10u, {}},
    {"entities_past_the_file", 0x14, 0x7FFFFFF0u, {}},
    {"blocks_before_the_file", 0x1C, 0x80000000u, {1, 2, 3, 4}},
    {"layer_table_before_the_file", 0x36 + 6, 0xFFFFFFF0u, {}},
    {"block_table_before_the_file", 0x2C + 6, 0x80000010u, {1, 2, 3, 4}},
};
INSTANTIATE_TEST_SUITE_P(Dwg12Reader, HeaderOutsideTheFile, testing::ValuesIn(kHeaderRows),
                         [](const auto& i) { return std::string(i.param.name); });

// Before AC1009 a 3DFACE record holds 2-D or 3-D corners, or a 2-D first
// corner and three 3-D ones; its length tells.
struct OldFaceRow {
  const char* name;
  std::vector<double> fields;
  TFPoint corners[4];
};

void PrintTo(const OldFaceRow& Row, std::ostream* Out) { *Out << Row.name; }

class OldFaces : public testing::TestWithParam<OldFaceRow> {};

TEST_P(OldFaces, ReadTheCornersTheRecordHolds) {
  Dwg12Bytes fields;
  for (double v : GetParam().fields) fields.F64(v);
  for (const char* version : {"AC1003", "AC1004", "AC1006"}) {
    SCOPED_TRACE(version);
    R12File file;
    file.version = version;
    file.entities = {Record(22, 0, fields)};
    Dwg12Loaded l(file.Build());
    ASSERT_EQ(l.converter.GetCount(csEntities), 1);
    auto* f = As<TcdDXF3dFace>(l.converter.GetEntity(0));
    ASSERT_TRUE(f);
    const TFPoint corners[4] = {f->Point1, f->Point2, f->Point3, f->Point4};
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(corners[i].X, GetParam().corners[i].X) << i;
      EXPECT_EQ(corners[i].Y, GetParam().corners[i].Y) << i;
      EXPECT_EQ(corners[i].Z, GetParam().corners[i].Z) << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Dwg12Reader, OldFaces,
    testing::Values(OldFaceRow{"TwoD", {0, 10, 1, 11, 2, 12, 3, 13}, {{0, 10, 0}, {1, 11, 0}, {2, 12, 0}, {3, 13, 0}}},
                    OldFaceRow{"FirstCornerTwoD",
                               {0, 0, 1, 1, 5, 2, 2, 5, 3, 3, 5},
                               {{0, 0, 0}, {1, 1, 5}, {2, 2, 5}, {3, 3, 5}}},
                    OldFaceRow{"ThreeD", {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3}, {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}}}),
    [](const testing::TestParamInfo<OldFaceRow>& i) { return std::string(i.param.name); });

// Dimensions of every kind with every optional field, as AC1009 writes
// them: the block index, the definition point (3-D) and the text's middle
// (2-D); then, as the options announce them, the clone point (2-D, bit 1),
// the kind (bit 2), the text (bit 4), the kind's own points and reals in
// its own order (13, 14, 15 3-D, 16 2-D; 40, 50, 51, 52, 53), the
// extrusion (bit 0x4000) and the dimension style (a word, bit 0x8000). A
// dimension with both the clone point and the kind read the one without
// the other, and a point read past the record left two of fifteen out of
// a real R11 drawing, said to be damaged.
Dwg12Bytes P3(double x, double y, double z) { return Dwg12Bytes().F64(x).F64(y).F64(z); }
Dwg12Bytes Reals(std::initializer_list<double> values) {
  Dwg12Bytes f;
  for (double v : values) f.F64(v);
  return f;
}
Dwg12Bytes InOrder(std::initializer_list<Dwg12Bytes> parts) {
  Dwg12Bytes f;
  for (const Dwg12Bytes& p : parts) f.b.insert(f.b.end(), p.b.begin(), p.b.end());
  return f;
}

// What every kind begins with after the block index: the definition point
// (1, 2, 3), the text's middle (4, 5), the clone point (7, 8), the kind
// byte and the text "T".
Dwg12Bytes Lead(int kind) { return InOrder({P3(1, 2, 3), Point(4, 5), Point(7, 8), Dwg12Bytes().U8(kind).Str("T")}); }
// The extrusion (0, 0, -1) and the dimension style 0.
const Dwg12Bytes kEnd = InOrder({P3(0, 0, -1), Dwg12Bytes().U16(0)});
constexpr int kCommon = 1 | 2 | 4 | 0x4000 | 0x8000;

struct DimensionRow {
  const char* name;
  const char* version;
  int options;
  Dwg12Bytes fields;  // after the block index
  int kind;           // the kind byte kept; -1: the dimension is left out
  bool damaged = false;
  int length = -1;  // the record's length, when it is not its own
};

void PrintTo(const DimensionRow& row, std::ostream* os) { *os << row.name; }

class Dwg12Dimensions : public testing::TestWithParam<DimensionRow> {};

TEST_P(Dwg12Dimensions, ReadEachKindsFields) {
  const DimensionRow& row = GetParam();
  R12File file;
  file.version = row.version;
  Dwg12Bytes fields = Dwg12Bytes().U16(5);
  fields.b.insert(fields.b.end(), row.fields.b.begin(), row.fields.b.end());
  file.entities = {Record(23, row.options, fields, row.length), LineRecord(9)};
  Dwg12Loaded l(file.Build());
  EXPECT_EQ(!l.reader->Damage().empty(), row.damaged);
  // The record after it is read where it lies.
  EXPECT_EQ(LineStarts(l.converter), std::vector<double>{9});
  TcdDXFDimension* d = nullptr;
  for (int i = 0; i < l.converter.GetCount(csEntities); ++i)
    if (auto* found = As<TcdDXFDimension>(l.converter.GetEntity(i))) d = found;
  if (row.kind < 0) {
    EXPECT_EQ(d, nullptr);
    return;
  }
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->DimFlags, row.kind);
  if (row.options & 1) {
    EXPECT_EQ(d->Point.X, 7);
    EXPECT_EQ(d->Point.Y, 8);
  }
  if (row.options & 0x4000) {
    EXPECT_EQ(d->Extrusion.X, 0);
    EXPECT_EQ(d->Extrusion.Y, 0);
    EXPECT_EQ(d->Extrusion.Z, -1);
  }
}

const DimensionRow kDimensionRows[] = {
    // 13, 14, then 50 (rotation), 51, 52 (slant), 53.
    {"rotated", "AC1009", kCommon | 0x08 | 0x10 | 0x100 | 0x200 | 0x400 | 0x800,
     InOrder({Lead(0x80), P3(10, 0, 0), P3(20, 0, 0), Reals({0.1, 0.2, 0.3, 0.4}), kEnd}), 0x80},
    {"aligned", "AC1009", kCommon | 0x08 | 0x10 | 0x200 | 0x400 | 0x800,
     InOrder({Lead(0x81), P3(10, 0, 0), P3(20, 5, 0), Reals({0.2, 0.3, 0.4}), kEnd}), 0x81},
    // 13, 14 (first line), 15 (second line's start), 16 (the arc's point,
    // 2-D in the entity's plane).
    {"angular", "AC1009", kCommon | 0x08 | 0x10 | 0x20 | 0x40 | 0x200 | 0x800,
     InOrder({Lead(0x82), P3(0, 0, 0), P3(10, 0, 0), P3(0, 0, 0), Point(5, 5), Reals({0.2, 0.4}), kEnd}), 0x82},
    // 15 (the point on the curve), 40 (the leader's length).
    {"diameter", "AC1009", kCommon | 0x20 | 0x80 | 0x200 | 0x800,
     InOrder({Lead(0x83), P3(5, 0, 0), Reals({2.5, 0.2, 0.4}), kEnd}), 0x83},
    {"radius", "AC1009", kCommon | 0x20 | 0x80 | 0x200 | 0x800,
     InOrder({Lead(0x84), P3(5, 0, 0), Reals({2.5, 0.2, 0.4}), kEnd}), 0x84},
    // 13, 14 (the extension lines), 15 (the vertex).
    {"angular_by_three_points", "AC1009", kCommon | 0x08 | 0x10 | 0x20 | 0x200 | 0x800,
     InOrder({Lead(0x85), P3(10, 0, 0), P3(0, 10, 0), P3(0, 0, 0), Reals({0.2, 0.4}), kEnd}), 0x85},
    // 13 (the feature), 14 (the leader's end); 0x40 is the X ordinate.
    {"ordinate", "AC1009", kCommon | 0x08 | 0x10 | 0x200 | 0x800,
     InOrder({Lead(0xC6), P3(10, 0, 0), P3(10, 20, 0), Reals({0.2, 0.4}), kEnd}), 0xC6},
    // A bit of a field the kind has not reads nothing.
    {"bit_of_another_kinds_field", "AC1009", kCommon | 0x08 | 0x20 | 0x80,
     InOrder({Lead(0x84), P3(5, 0, 0), Reals({2.5}), kEnd}), 0x84},
    // Fields not kept that run past the record leave the dimension whole.
    {"style_cut_off", "AC1009", kCommon | 0x20 | 0x80, InOrder({Lead(0x84), P3(5, 0, 0), Reals({2.5}), P3(0, 0, -1)}),
     0x84},
    {"text_past_the_record", "AC1009", 1 | 2 | 4, InOrder({P3(1, 2, 3), Point(4, 5), Point(7, 8), Dwg12Bytes().U8(0x84).U16(500)}),
     0x84},
    // The extrusion is kept: a field before it past the record is damage.
    {"extrusion_after_a_field_past_the_record", "AC1009", kCommon | 0x20 | 0x80,
     InOrder({Lead(0x84), P3(5, 0, 0)}), -1, true},
    // Before AC1009 the points are 2-D: a radius of r2.6/dim.dwg.
    {"radius_of_ac1003", "AC1003", 0x02 | 0x20, InOrder({Point(3, 2), Point(3, 1.5), Dwg12Bytes().U8(4), Point(3, 1)}), 4},
    {"angular_of_ac1003", "AC1003", 0x02 | 0x08 | 0x10 | 0x20 | 0x40,
     InOrder({Point(10, 1), Point(3.195, 3.09), Dwg12Bytes().U8(0x82), Point(7, 1), Point(7, 3), Point(7, 1), Point(10, 3)}),
     0x82},
};
INSTANTIATE_TEST_SUITE_P(Dwg12Reader, Dwg12Dimensions, testing::ValuesIn(kDimensionRows),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
