// The reader of the versions before R13 on hand-built AC1009 files: the
// tables, the block list, vertices and attributes, and the bounds.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "import/dwg/model/drawn_entities.h"
#include "import/dwg/model/groups.h"
#include "import/dwg/model/table_items.h"
#include "import/dwg/readers/dwg12_reader.h"

namespace {

using namespace jv::dwg;

class Bytes {
 public:
  Bytes& U8(int v) { b.push_back(static_cast<std::uint8_t>(v)); return *this; }
  Bytes& U16(int v) { return U8(v).U8(v >> 8); }
  Bytes& I32(std::int32_t v) { return U16(v & 0xFFFF).U16((v >> 16) & 0xFFFF); }
  Bytes& F64(double v) {
    std::uint8_t raw[8];
    std::memcpy(raw, &v, 8);
    b.insert(b.end(), raw, raw + 8);
    return *this;
  }
  Bytes& Name(const std::string& s, std::size_t width = 32) {
    for (std::size_t i = 0; i < width; ++i) U8(i < s.size() ? s[i] : 0);
    return *this;
  }
  Bytes& Str(const std::string& s) {
    U16(static_cast<int>(s.size()));
    for (char c : s) U8(c);
    return *this;
  }
  Bytes& Pad(std::size_t to) {
    b.resize(std::max(b.size(), to), 0);
    return *this;
  }
  std::vector<std::uint8_t> b;
};

// An entity record: the head, then the given fields.
Bytes Record(int type, int options, const Bytes& fields, int length = -1) {
  Bytes r;
  r.U8(type).U8(0).U16(length >= 0 ? length : 8 + static_cast<int>(fields.b.size())).U16(0).U16(options);
  r.b.insert(r.b.end(), fields.b.begin(), fields.b.end());
  return r;
}

struct R12File {
  std::vector<Bytes> entities;
  std::vector<Bytes> blocks;  // the blocks section, at the end of the file
  bool blocksEndZero = true;
  int layerColor = -7;
  int dashes = 20;

  std::vector<std::uint8_t> Build() const {
    constexpr int kLType = 191, kLayer = 39, kBlock = 39;
    const std::int32_t ltypeAt = 84, layerAt = ltypeAt + kLType, blockAt = layerAt + kLayer;
    const std::int32_t entitiesAt = blockAt + 6 * kBlock;
    std::int32_t entitiesEnd = entitiesAt;
    for (const Bytes& e : entities) entitiesEnd += static_cast<std::int32_t>(e.b.size());
    std::int32_t blocksEnd = entitiesEnd;
    for (const Bytes& e : blocks) blocksEnd += static_cast<std::int32_t>(e.b.size());

    Bytes f;
    f.Name("AC1009", 6).Pad(0x14);
    f.I32(entitiesAt).I32(entitiesEnd).I32(entitiesEnd).I32(0).I32(blocksEndZero ? 0 : blocksEnd).I32(0);
    f.U16(kBlock).U16(6).U16(0).I32(blockAt);
    f.U16(kLayer).U16(1).U16(0).I32(layerAt);
    f.Pad(0x4A).U16(kLType).U16(1).U16(0).I32(ltypeAt).Pad(84);
    // Line type: a count byte at 84, the pattern length and the dashes.
    f.U8(0).Name("DASHED").Pad(ltypeAt + 84).U8(dashes);
    for (int i = 0; i <= 12; ++i) f.F64(i);
    f.Pad(layerAt);
    f.U8(0).Name("WALLS").U8(0).U8(0).U16(layerColor).U16(0);
    for (int i = 0; i < 6; ++i) {
      const bool anonymous = i == 5;
      f.U8(anonymous ? 1 : 0).Name(anonymous ? "*U" : "B" + std::to_string(i)).U16(0);
      f.I32(anonymous ? 0x40000000 : 0x40000000 + 1000 * (i + 1));
    }
    for (const Bytes& e : entities) f.b.insert(f.b.end(), e.b.begin(), e.b.end());
    for (const Bytes& e : blocks) f.b.insert(f.b.end(), e.b.begin(), e.b.end());
    return f.b;
  }
};

struct Loaded {
  TcdDWGConverter converter;
  std::vector<std::uint8_t> bytes;
  std::unique_ptr<TdwgReader> reader;
  explicit Loaded(std::vector<std::uint8_t> b) : bytes(std::move(b)) {
    reader = CreateDwgReader(converter, bytes);
    reader->ReadFile();
  }
  Tdwg12Reader& R12() { return static_cast<Tdwg12Reader&>(*reader); }
};

Bytes Point(double x, double y) { return Bytes().F64(x).F64(y); }

Bytes LineRecord() {
  Bytes p;
  p.F64(1).F64(2).F64(0).F64(3).F64(4).F64(0);
  return Record(1, 0, p);
}

TEST(Dwg12Reader, TablesAndBlockNames) {
  R12File file;
  Bytes block = Point(0, 0);
  file.blocks = {Record(12, 0, block), LineRecord(), Record(13, 0, Bytes())};
  Loaded l(file.Build());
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
  Bytes faceOnly;
  faceOnly.U8(0x80).U16(1).U16(2).U16(3).U16(4);
  Bytes withPoint = Point(5, 6);
  withPoint.U8(0x80).U16(7).U16(8).U16(9).U16(99);
  Bytes attrib = Point(0, 0);
  attrib.F64(2.5).Str("VALUE").Str("TAG").U8(0);
  file.entities = {Record(19, 0, Bytes()),
                   Record(20, 0x20 | 8 | 0x100, faceOnly),
                   Record(20, 8, withPoint),
                   Record(17, 0, Bytes()),
                   Record(19, 0, Bytes()),
                   Record(16, 0, attrib)};
  Loaded l(file.Build());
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
  // A record length of 0 ends its section.
  R12File file;
  file.entities = {Record(1, 0, Bytes(), 0), LineRecord()};
  EXPECT_EQ(Loaded(file.Build()).converter.GetCount(csEntities), 0);

  // A layer index past the layers read ends the load with an error.
  R12File bad;
  Bytes line = LineRecord();
  line.b[4] = 3;
  bad.entities = {line};
  try {
    Loaded l(bad.Build());
    FAIL();
  } catch (const EdwgError& e) {
    EXPECT_STREQ(e.what(), "List index out of bounds (3)");
  }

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

}  // namespace
