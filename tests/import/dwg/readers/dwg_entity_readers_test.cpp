// The entity readers, fed hand-assembled objects. Each object is followed
// by fields whose values show that every earlier field took exactly its
// width: one bit too many or too few shifts them.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <numbers>
#include <string>

#include "dwg_object_fixture.h"
#include "import/dwg/model/groups.h"
#include "import/dwg/model/hatches.h"
#include "import/dwg/readers/dwg_class_table.h"
#include "import/dwg/readers/dwg_entity_readers.h"

namespace {

using namespace dwgtest;

using Common = DwgWriter::Common;

// Handles under which the fixture's layer and line type are registered in the fake source. Objects
// carry these numbers in their handle part, and References turns them into pointers, so a test
// that compares with &layer or &lineType also proves that the handles were read at the right bit.
constexpr std::uint32_t kLayer = 0x10;
constexpr std::uint32_t kLineType = 0x11;

// The layer draws with the line type's own Lines, so its pattern differs from DefaultLines() by
// address. That is what lets a test see whether an entity fell back to its layer. The source keeps
// plain addresses of the two members, which are declared before it and so outlive it. Tests add
// their local objects to the same table, each under its own handle.
struct Fixture : ::testing::Test {
  Fixture() {
    layer.Name = "WALLS";
    lineType.Name = "DASHED";
    lineType.Lines.AddTick(1);
    lineType.Lines.AddTick(-1);
    layer.Lines = &lineType.Lines;
    source.objects[kLayer] = &layer;
    source.objects[kLineType] = &lineType;
  }
  TcdDXFLayer layer;
  TcdDXFLineType lineType;
  FakeSource source;
};

// Builds a line from (1, 2) to (5, 2) for any version. From R2000 on, a leading 1 bit says both Z
// are zero, and each end coordinate is a DD, written as the default (the start coordinate) and
// then the value: DD(1, 5) gives X 5, DD(2, 2) repeats Y 2. Earlier versions store two full
// points. The common handles come last, so a wrong width in any field before them spoils the layer
// as well.
DwgWriter LineObject(std::uint8_t version, const Common& c) {
  DwgWriter w(version);
  w.Frame(0x20).CommonHead(c);
  if (version >= kR2000)
    w.B(1).RD(1).DD(1, 5).RD(2).DD(2, 2);
  else
    w.Pt3BD(1, 2, 0).Pt3BD(5, 2, 0);
  w.BT(0).BE();
  w.CommonHandles(c, kLayer, kLineType);
  return w;
}

// ---- common entity data -------------------------------------------------

struct CommonCase {
  const char* name;
  std::uint8_t version;
  int colorWritten;
  // Has to agree with colorWritten: in the R2004 rows the BL is present exactly when bit 0x8000 is
  // set. A row that sets one without the other would describe an object whose later fields are all
  // shifted.
  bool trueColor;  // R2004: a BL follows the colour
  // Written for R2000 and later; the R14 rows leave it at 0 because their objects have no such
  // byte.
  int lineWeightIndex;
  int colorIndex;  // what the entity gets
  float thickness;
};
// GoogleTest finds this through the argument's namespace and prints the row's name in a failure
// instead of its raw bytes. It has to stay in the same namespace as CommonCase.
void PrintTo(const CommonCase& c, std::ostream* os) { *os << c.name; }

// Adds the parameter to the existing Fixture by WithParamInterface. TestWithParam would bring in a
// second ::testing::Test base, as Fixture already derives from one.
class CommonData : public Fixture, public ::testing::WithParamInterface<CommonCase> {};

// Writes the common data field by field instead of through CommonHead, because the colour, the BL
// after it and the line weight byte are what vary. The end point and the layer are checked last:
// if the reader takes a BL that is not there, or misses one that is, Point2.X no longer comes out
// as 5 and the layer handle is lost.
TEST_P(CommonData, ColourLineWeightAndTheFieldsAfterThem) {
  const CommonCase& k = GetParam();
  DwgWriter w(k.version);
  w.Frame(0x20).B(0);
  if (k.version < kR2000) w.RL(0);
  w.BB(2).BL(0);
  if (k.version < kR2000) w.B(1);
  w.B(1).BS(k.colorWritten);
  if (k.trueColor) w.BL(0x00C0FFEE);
  w.BD(1.0);
  if (k.version >= kR2000) w.BB(0).BB(0);
  w.BS(0);
  if (k.version >= kR2000) w.RC(k.lineWeightIndex);
  // The same line as LineObject makes, so the expected end X of 5 holds in both layouts.
  if (k.version >= kR2000)
    w.B(1).RD(1).DD(1, 5).RD(2).DD(2, 2);
  else
    w.Pt3BD(1, 2, 0).Pt3BD(5, 2, 0);
  w.BT(0).BE().CommonHandles(Common{}, kLayer, 0);

  TdwgLine reader;
  ASSERT_TRUE(ReadObject(reader, w.Pack(), k.version));
  reader.References(source);
  auto& line = static_cast<TcdDXFLine&>(*reader.entity);
  EXPECT_EQ(line.GetColor(), TcdDXFConverter::IntToColor(k.colorIndex));
  EXPECT_FLOAT_EQ(line.Thickness, k.thickness);
  EXPECT_EQ(line.Point2.X, 5);
  EXPECT_EQ(line.GetLayer(), &layer);
}

// A colour is cut to its low byte, 300 - 256 = 44, but 256 itself is kept, since the cut would
// turn it into 0. In the R2004 rows the flag bits go and index 3 remains: 0x8000 announces a BL,
// 0x4000 does not. The line weight is an index into a table of widths: 7 gives 0.25, 1 gives 0.05,
// and 24 gives 0.
const CommonCase kCommonCases[] = {
    {"R14_low_8_bits", kR14, 300, false, 0, 44, 0},
    {"R14_by_layer_kept", kR14, 256, false, 0, 256, 0},
    {"R2000_weight_index_7", kR2000, 5, false, 7, 5, 0.25f},
    {"R2000_weight_index_24_is_0", kR2000, 5, false, 24, 5, 0},
    {"R2004_true_colour_skips_its_BL", kR2004, 0x8000 | 3, true, 1, 3, 0.05f},
    {"R2004_no_true_colour_without_the_flag", kR2004, 0x4000 | 3, false, 0, 3, 0},
};
// The row's name becomes the suffix of the test's name, so names within a table must be unique and
// made of letters, digits and underscores; GoogleTest refuses others.
INSTANTIATE_TEST_SUITE_P(Versions, CommonData, ::testing::ValuesIn(kCommonCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(Fixture, LineTypeFlags2GiveNoLineTypeWhateverTheLayerHas) {
  Common c;
  c.lineTypeFlags = 2;
  TdwgLine reader;
  ASSERT_TRUE(ReadObject(reader, LineObject(kR2000, c).Pack(), kR2000));
  reader.References(source);
  auto& line = static_cast<TcdDXFLine&>(*reader.entity);
  EXPECT_EQ(line.GetLayer(), &layer);
  EXPECT_EQ(line.Lines, &DefaultLines());

  c.lineTypeFlags = 3;  // by handle
  TdwgLine byHandle;
  ASSERT_TRUE(ReadObject(byHandle, LineObject(kR2000, c).Pack(), kR2000));
  byHandle.References(source);
  EXPECT_EQ(static_cast<TcdDXFLine&>(*byHandle.entity).Lines, &lineType.Lines);
}

// With entityMode 0 the object names its owner, and with links set it names its next entity. The
// owner handle is 0x40, where each round registers a fresh block, and 0x99 must arrive in the
// source as the next handle. Line types by handle are read in the same pass, so the test covers
// the order of all the common handles in the three versions.
TEST_F(Fixture, LineOfEachVersionWithOwnerAndNextEntity) {
  for (std::uint8_t version : {kR14, kR2000, kR2004}) {
    SCOPED_TRACE(version);
    TcdDXFBlock block;
    source.objects[0x40] = &block;
    Common c;
    c.entityMode = 0;
    c.links = true;
    c.lineTypeFlags = 3;
    TdwgLine reader;
    ASSERT_TRUE(ReadObject(reader, LineObject(version, c).Pack(), version));
    reader.References(source);
    auto& line = static_cast<TcdDXFLine&>(*reader.entity);
    EXPECT_EQ(line.Point1.X, 1);
    EXPECT_EQ(line.Point1.Y, 2);
    EXPECT_EQ(line.Point2.X, 5);
    EXPECT_EQ(line.Point2.Y, 2);
    EXPECT_EQ(line.Lines, &lineType.Lines);
    EXPECT_EQ(reader.GetOwner(source), &block);
    EXPECT_EQ(source.next, 0x99);
  }
}

// The object is read under handle 0x30. References is not called here, so GetOwner alone must
// report the following handle to the source: 0x30 + 1 = 0x31. Mode 1 names no owner, which sends
// the entity to the entities section and sets its paper space mark.
TEST_F(Fixture, EntityWithoutOwnerGoesToTheEntitiesAndPaperSpaceIsMarked) {
  Common c;
  c.entityMode = 1;
  TdwgLine reader;
  ASSERT_TRUE(ReadObject(reader, LineObject(kR2000, c).Pack(), kR2000, 0x30));
  EXPECT_EQ(reader.GetOwner(source), source.converter.GetSection(csEntities));
  EXPECT_EQ(reader.entity->GetPaperSpace(), 1);
  EXPECT_EQ(source.next, 0x31);  // no links: the next handle follows
}

// A complete object loses its last three bytes. The result has to be false, so that a caller drops
// the entity instead of keeping one built from bits that are not there.
TEST_F(Fixture, ReadingPastTheObjectDropsIt) {
  std::vector<std::uint8_t> bytes = LineObject(kR2000, Common{}).Pack();
  for (int i = 0; i < 3; ++i) bytes.pop_back();
  TdwgLine reader;
  EXPECT_FALSE(ReadObject(reader, bytes, kR2000));
}

// ---- vertices, meshes and polylines --------------------------------------

TEST_F(Fixture, NegativeStartWidthIsBothWidthsAndReadsNoEndWidth) {
  // A start width of -2.5 stands for both widths being 2.5, and no end width follows. A reader
  // that still looked for one would take the bulge 0.75 as the end width and the next 0 as the
  // bulge. With 1.5 the end width 0.5 is present and the bulge comes after it.
  for (double start : {-2.5, 1.5}) {
    DwgWriter w(kR2000);
    w.Frame(0x20).CommonHead(Common{}).RC(0).Pt3BD(3, 4, 0).BD(start);
    if (start >= 0) w.BD(0.5);
    w.BD(0.75).BD(0).CommonHandles(Common{}, kLayer, 0);
    TdwgVertex2D reader;
    ASSERT_TRUE(ReadObject(reader, w.Pack(), kR2000));
    auto& v = static_cast<TcdDXFVertex&>(*reader.entity);
    EXPECT_FLOAT_EQ(v.StartWidth, std::fabs(start));
    EXPECT_FLOAT_EQ(v.EndWidth, start < 0 ? 2.5f : 0.5f);
    EXPECT_EQ(v.Bulge, 0.75);
  }
}

// The vertex counts 3 and 4 stand while the densities are 0; densities 6 and 8 take their place,
// as the stored vertices are then those of the smoothed mesh. In R2004 the BL gives the number of
// owned handles that follow the common ones, and the first and last owned are taken from the ends
// of that list.
TEST_F(Fixture, MeshDensitiesReplaceTheVertexCountsOnlyWhenGiven) {
  struct Case {
    int mDensity, nDensity, m, n;
  };
  for (const Case& k : {Case{0, 0, 3, 4}, Case{6, 8, 6, 8}}) {
    DwgWriter w(kR2004);
    w.Frame(0x20).CommonHead(Common{}).BS(1).BS(0).BS(3).BS(4).BS(k.mDensity).BS(k.nDensity).BL(2);
    w.CommonHandles(Common{}, kLayer, 0).H(4, 0x50).H(4, 0x51);
    TdwgMesh reader;
    ASSERT_TRUE(ReadObject(reader, w.Pack(), kR2004));
    auto& mesh = static_cast<TcdDXFPolyline&>(*reader.entity);
    EXPECT_EQ(mesh.MCount, k.m);
    EXPECT_EQ(mesh.NCount, k.n);
    EXPECT_TRUE(mesh.GetClosed());
    EXPECT_EQ(reader.ownedList, (std::vector<std::int32_t>{0x50, 0x51}));
    EXPECT_EQ(reader.firstOwned, 0x50);
    EXPECT_EQ(reader.lastOwned, 0x51);
  }
}

// In R2000 a polyline has no count, just the handles of its first and last vertex. The elevation 7
// is held by the polyline and reaches a vertex when AddEntity takes it in: one with Z 0 becomes 7,
// one with its own Z of 2 keeps it. Elevation is thus a default and is not added to the vertex's
// height.
TEST_F(Fixture, PolylineVerticesTakeItsElevation) {
  DwgWriter w(kR2000);
  w.Frame(0x20).CommonHead(Common{}).BS(1).BS(0).Pt2BD(0, 0).BT(0).BD(7).BE();
  w.CommonHandles(Common{}, kLayer, 0).H(4, 0x50).H(4, 0x52);
  TdwgPolyline reader;
  ASSERT_TRUE(ReadObject(reader, w.Pack(), kR2000));
  EXPECT_EQ(reader.firstOwned, 0x50);
  EXPECT_EQ(reader.lastOwned, 0x52);
  auto& poly = static_cast<TcdDWGPolyline&>(*reader.entity);
  EXPECT_TRUE(poly.GetClosed());
  std::unique_ptr<TcdDXFEntity> flat = std::make_unique<TcdDXFVertex>();
  auto high = std::make_unique<TcdDXFVertex>();
  high->Point.Z = 2;
  // AddEntity is handed a named pointer of the base type, so the vertex is moved into one after
  // its Z is set.
  std::unique_ptr<TcdDXFEntity> raised = std::move(high);
  ASSERT_TRUE(poly.AddEntity(flat));
  ASSERT_TRUE(poly.AddEntity(raised));
  EXPECT_EQ(poly.GetVertex(0)->Point.Z, 7);
  EXPECT_EQ(poly.GetVertex(1)->Point.Z, 2);
}

TEST_F(Fixture, LightweightPolylineKeepsOneBulgePerPoint) {
  DwgWriter w(kR2000);
  // Each flag bit announces a part of what follows: 8 the elevation (BD 4) and 0x10 a count of
  // bulges, here 5 for 3 points; 0x200 marks the polyline closed.
  w.Frame(0x20).CommonHead(Common{}).BS(0x200 | 0x10 | 8).BD(4).BL(3).BL(5);
  // The first point is stored in full and each later one as DD pairs against the point before: (0,
  // 0), then X 0 to 10 and Y unchanged gives (10, 0), then X unchanged and Y 0 to 5 gives (10, 5).
  w.Pt2RD(0, 0).DD(0, 10).DD(0, 0).DD(10, 10).DD(0, 5);
  // All five bulges have to be read to reach the handles, but the two beyond the third point are
  // dropped, so the vertices end with 0.3.
  for (double b : {0.1, 0.2, 0.3, 0.4, 0.5}) w.BD(b);
  w.CommonHandles(Common{}, kLayer, 0);
  TdwgLWPline reader;
  ASSERT_TRUE(ReadObject(reader, w.Pack(), kR2000));
  auto& poly = static_cast<TcdDXFPolyline&>(*reader.entity);
  EXPECT_TRUE(poly.GetClosed());
  ASSERT_EQ(poly.Vertexes.size(), 3u);
  EXPECT_EQ(poly.GetVertex(1)->Point.X, 10);
  EXPECT_EQ(poly.GetVertex(2)->Point.Y, 5);
  EXPECT_EQ(poly.GetVertex(2)->Point.Z, 4);
  EXPECT_EQ(poly.GetVertex(0)->Bulge, 0.1);
  EXPECT_EQ(poly.GetVertex(2)->Bulge, 0.3);
  EXPECT_EQ(reader.GetOwner(source), source.converter.GetSection(csEntities));
}

// ---- texts ---------------------------------------------------------------

TEST_F(Fixture, R2000TextWithAllDataFlagsReadsOnlyTheRequiredFields) {
  // In the data flags byte a set bit means that the field is absent. With 0xFF what remains is the
  // insertion point, the extrusion, the thickness, the height and the value. The absent fields get
  // defaults: Z 0, the second point equal to the first, a width factor of 1. The style handle
  // after the common ones shows that nothing else was consumed.
  DwgWriter w(kR2000);
  w.Frame(0x20).CommonHead(Common{}).RC(0xFF).Pt2RD(3, 4).BE().BT(0).RD(2.5).T("ABC");
  w.CommonHandles(Common{}, kLayer, 0).H(5, 0x60);
  TcdDXFStyle style;
  source.objects[0x60] = &style;
  TdwgText reader;
  ASSERT_TRUE(ReadObject(reader, w.Pack(), kR2000));
  reader.References(source);
  auto& text = static_cast<TcdDXFText&>(*reader.entity);
  EXPECT_EQ(text.Point.X, 3);
  EXPECT_EQ(text.Point.Y, 4);
  EXPECT_EQ(text.Point.Z, 0);
  EXPECT_EQ(text.Point2.X, 3);
  EXPECT_EQ(text.Point2.Y, 4);
  EXPECT_EQ(text.Height, 2.5);
  EXPECT_EQ(text.Text, "ABC");
  EXPECT_EQ(text.Style, &style);
  EXPECT_EQ(text.WidthFactor, 1);
}

TEST_F(Fixture, R2000TextWithNoDataFlagsReadsEveryField) {
  DwgWriter w(kR2000);
  // With the flags at 0 every field is present. The elevation comes first and serves both points.
  // The second point is a DD pair against the insertion point, so DD(3, 9) gives X 9 and DD(4, 4)
  // keeps Y 4.
  w.Frame(0x20).CommonHead(Common{}).RC(0).RD(1.5).Pt2RD(3, 4).DD(3, 9).DD(4, 4).BE().BT(0);
  // The rotation is stored in radians and kept in degrees: pi / 2 becomes 90. The RD of 0.5 before
  // it has to be stepped over, and the three shorts after the value are the generation and the two
  // alignments.
  w.RD(0.5).RD(std::numbers::pi / 2).RD(2.5).RD(0.8).T("X").BS(2).BS(1).BS(3);
  w.CommonHandles(Common{}, kLayer, 0).H(5, 0);
  TdwgText reader;
  ASSERT_TRUE(ReadObject(reader, w.Pack(), kR2000));
  auto& text = static_cast<TcdDXFText&>(*reader.entity);
  EXPECT_EQ(text.Point.Z, 1.5);
  EXPECT_EQ(text.Point2.X, 9);
  EXPECT_EQ(text.Point2.Z, 1.5);
  EXPECT_FLOAT_EQ(text.Rotation, 90);
  EXPECT_FLOAT_EQ(text.WidthFactor, 0.8f);
  EXPECT_EQ(text.Generation, 2);
  EXPECT_EQ(text.HAlign, 1);
  EXPECT_EQ(text.VAlign, 3);
}

// A text of R13/R14 and a solid of any version lie at their elevation, as
// their DXF twins do: in a tilted plane a point of Z 0 lands elsewhere in
// the plan (the elevation was read and dropped).
TEST_F(Fixture, R14TextLiesAtItsElevation) {
  // R14 has no data flags byte: each field is written, and the second point is two plain RD. The
  // elevation 5 is stored once and must become the Z of both points, whose own data hold X and Y.
  DwgWriter w(kR14);
  w.Frame(0x20).CommonHead(Common{}).BD(5).Pt2RD(1, 1).Pt2RD(2, 1).Pt3BD(0, 0.6, 0.8).BD(0).BD(0).BD(0);
  w.BD(2).BD(1).T("V").BS(0).BS(0).BS(0);
  w.CommonHandles(Common{}, kLayer, 0).H(5, 0);
  TdwgText reader;
  ASSERT_TRUE(ReadObject(reader, w.Pack(), kR14));
  auto& text = static_cast<TcdDXFText&>(*reader.entity);
  EXPECT_EQ(text.Point.X, 1);
  EXPECT_EQ(text.Point.Z, 5);
  EXPECT_EQ(text.Point2.X, 2);
  EXPECT_EQ(text.Point2.Z, 5);
  EXPECT_EQ(text.Height, 2);
}

// A corner is stored as X and Y, with one elevation ahead of the four. Giving each corner a
// different position shows that their order is kept, and the loop at the end checks that none of
// them was left at Z 0. Both layouts are the same here apart from the widths that the version
// gives to the thickness and the extrusion.
TEST_F(Fixture, SolidCornersLieAtItsElevation) {
  for (const auto version : {kR14, kR2000}) {
    SCOPED_TRACE(version == kR14 ? "R14" : "R2000");
    DwgWriter w(version);
    w.Frame(0x1F).CommonHead(Common{}).BT(0).BD(5).Pt2RD(0, 0).Pt2RD(2, 0).Pt2RD(0, 2).Pt2RD(2, 2).BE();
    w.CommonHandles(Common{}, kLayer, 0);
    TdwgSolid reader;
    ASSERT_TRUE(ReadObject(reader, w.Pack(), version));
    auto& solid = static_cast<TcdDXFSolid&>(*reader.entity);
    EXPECT_EQ(solid.Point2.X, 2);
    EXPECT_EQ(solid.Point3.Y, 2);
    for (const TFPoint& corner : {solid.Point1, solid.Point2, solid.Point3, solid.Point4}) EXPECT_EQ(corner.Z, 5);
  }
}

// An attribute definition is a text followed by its own fields: the tag, a short that is skipped,
// the flags byte and the prompt. The flags value of 2 comes after the tag and that short, so it
// comes out right if both took their width.
TEST_F(Fixture, AttributeDefinitionReadsTagFlagsAndPrompt) {
  DwgWriter w(kR14);
  w.Frame(0x20).CommonHead(Common{}).BD(0).Pt2RD(1, 1).Pt2RD(0, 0).Pt3BD(0, 0, 1).BD(0).BD(0).BD(0);
  w.BD(2).BD(1).T("V").BS(0).BS(0).BS(0).T("TAG").BS(0).RC(2).T("Prompt");
  w.CommonHandles(Common{}, kLayer, 0).H(5, 0);
  TdwgAttdef reader;
  ASSERT_TRUE(ReadObject(reader, w.Pack(), kR14));
  auto& def = static_cast<TcdDXFAttdef&>(*reader.entity);
  EXPECT_EQ(def.Tag, "TAG");
  EXPECT_EQ(def.Flags, 2);
  EXPECT_EQ(def.Height, 2);
}

// Files of R2000 and later count the zero byte in a text's length.
TEST_F(Fixture, TextValueAndTagEndAtTheirZeroByte) {
  DwgWriter w(kR14);
  w.Frame(0x20).CommonHead(Common{}).BD(0).Pt2RD(1, 1).Pt2RD(0, 0).Pt3BD(0, 0, 1).BD(0).BD(0).BD(0);
  // The strings are built with an explicit length, since a plain literal would stop at the zero
  // byte and never put it in the object. The stored lengths are 3 and 4, but the entity has to
  // hold "V1" and "TAG"; a zero left at the end would make later comparisons of tags fail.
  w.BD(2).BD(1).T(std::string("V1\0", 3)).BS(0).BS(0).BS(0).T(std::string("TAG\0", 4)).BS(0).RC(2).T("Prompt");
  w.CommonHandles(Common{}, kLayer, 0).H(5, 0);
  TdwgAttdef reader;
  ASSERT_TRUE(ReadObject(reader, w.Pack(), kR14));
  auto& def = static_cast<TcdDXFAttdef&>(*reader.entity);
  EXPECT_EQ(def.Tag, "TAG");
  EXPECT_EQ(def.Text, "V1");
}

TEST_F(Fixture, MTextValueGetsCodesForTabsAndLineFeeds) {
  DwgWriter w(kR2004);
  w.Frame(0x20).CommonHead(Common{}).Pt3BD(1, 2, 0).Pt3BD(0, 0, 1).Pt3BD(1, 0, 0).BD(10).BD(2.5);
  w.BS(1).BS(1).Pt2BD(0, 0).T(std::string("a\tb\nc\0", 6)).BS(1).BD(1.5).B(0).Bits("00");
  w.CommonHandles(Common{}, kLayer, 0).H(5, 0);
  TdwgMText reader;
  ASSERT_TRUE(ReadObject(reader, w.Pack(), kR2004));
  auto& m = static_cast<TcdDXFMText&>(*reader.entity);
  EXPECT_EQ(m.Text, "a^Ib^Jc");
  EXPECT_FLOAT_EQ(m.LineSpacingFactor, 1.5f);
  EXPECT_EQ(m.Height, 2.5);
}

// ---- inserts -------------------------------------------------------------

struct ScaleCase {
  const char* name;
  // Two bits that say which scales are stored: 3 none, 2 one value for all three axes, 1 Y and Z
  // with X fixed at 1, 0 all three.
  int flags;
  double x, y, z;
};
void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }
class InsertScale : public Fixture, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(InsertScale, R2000DataFlags) {
  const ScaleCase& k = GetParam();
  DwgWriter w(kR2000);
  w.Frame(0x20).CommonHead(Common{}).Pt3BD(1, 2, 0).BB(k.flags);
  // The RD for X is there when bit 1 is clear, which is the case for flags 0 and 2; otherwise X is
  // 1.
  if ((k.flags & 1) == 0) w.RD(k.x);
  // Flags 0 and 1 carry Y and Z, both with X as their default. Z does not default to Y: in the
  // last row X is 2 and Y is 4, and DD(2, 2) must read as 2, where a default taken from Y would
  // give 4.
  if (k.flags < 2) w.DD(k.x, k.y).DD(k.x, k.z);
  w.BD(std::numbers::pi).Pt3BD(0, 0, 1).B(0).CommonHandles(Common{}, kLayer, 0).H(5, 0x70);
  TcdDXFBlock block;
  source.objects[0x70] = &block;
  TdwgInsert reader;
  ASSERT_TRUE(ReadObject(reader, w.Pack(), kR2000));
  reader.References(source);
  auto& insert = static_cast<TcdDXFInsert&>(*reader.entity);
  EXPECT_EQ(insert.Scale.X, k.x);
  EXPECT_EQ(insert.Scale.Y, k.y);
  EXPECT_EQ(insert.Scale.Z, k.z);
  EXPECT_FLOAT_EQ(insert.Angle, 180);
  EXPECT_EQ(insert.Block, &block);
}

// The expected scales are also what the test writes, so in the first two rows, where values are
// left out of the object, they have to be what the reader fills in by itself.
const ScaleCase kScaleCases[] = {
    {"flags3_is_one", 3, 1, 1, 1},
    {"flags2_is_uniform", 2, 2.5, 2.5, 2.5},
    {"flags1_x_one_then_defaults", 1, 1, 1, 3},
    {"flags0_RD_then_two_DD", 0, 2, 4, 2},
};
INSTANTIATE_TEST_SUITE_P(Flags, InsertScale, ::testing::ValuesIn(kScaleCases),
                         [](const auto& i) { return std::string(i.param.name); });

// The count of attributes is there because the bit before it is 1. The handles follow in a fixed
// order after the common ones: the block first, then as many attributes as counted. A reader that
// skipped the count would lose both the block and the list.
TEST_F(Fixture, R2004InsertWithAttributesReadsItsOwnedCount) {
  DwgWriter w(kR2004);
  w.Frame(0x20).CommonHead(Common{}).Pt3BD(0, 0, 0).BB(3).BD(0).Pt3BD(0, 0, 1).B(1).BL(2);
  w.CommonHandles(Common{}, kLayer, 0).H(5, 0x70).H(4, 0x80).H(4, 0x81);
  TdwgInsert reader;
  ASSERT_TRUE(ReadObject(reader, w.Pack(), kR2004));
  EXPECT_EQ(reader.ownedCount, 2);
  EXPECT_EQ(reader.blockHandle, 0x70);
  EXPECT_EQ(reader.ownedList, (std::vector<std::int32_t>{0x80, 0x81}));
}

TEST_F(Fixture, LinearDimensionReadsItsPointsAndKeepsTheBlockHandle) {
  DwgWriter w(kR2000);
  // The text's middle point comes near the start, as the pair (5, 5) after the extrusion. The
  // fields from the flags byte on have to be stepped over one by one to reach the points.
  w.Frame(0x20).CommonHead(Common{}).Pt3BD(0, 0, 1).Pt2RD(5, 5).BD(0).RC(1).T("").Pt2BD(0, 0);
  w.Pt3BD(1, 1, 1).BD(0).BS(5).BS(1).Pt2BD(1, 0).Pt2RD(8, 9);
  // The three points are stored with the definition point last: X 1 and 2 go to LinDefPoint1 and
  // LinDefPoint2, and X 3 goes to DefPoint. Distinct X values make any swap visible.
  w.Pt3BD(1, 0, 0).Pt3BD(2, 0, 0).Pt3BD(3, 0, 0).Pt2BD(0, 0);
  // Two handles follow the common ones, and the block is the second. Different numbers show that
  // the first, 0x71, is not taken for it.
  w.CommonHandles(Common{}, kLayer, 0).H(5, 0x71).H(5, 0x72);
  TdwgDimLinear reader;
  ASSERT_TRUE(ReadObject(reader, w.Pack(), kR2000));
  auto& dim = static_cast<TcdDXFDimension&>(*reader.entity);
  EXPECT_EQ(dim.Point.X, 8);
  EXPECT_EQ(dim.LinDefPoint1.X, 1);
  EXPECT_EQ(dim.LinDefPoint2.X, 2);
  EXPECT_EQ(dim.DefPoint.X, 3);
  EXPECT_EQ(dim.DimFlags, 1);
  EXPECT_EQ(reader.blockHandle, 0x72);
  // The text's middle, kept for a dimension drawn from its points.
  EXPECT_EQ(dim.MiddlePoint.X, 5);
  EXPECT_EQ(dim.MiddlePoint.Y, 5);
}

// The dimension's block is its picture where it lies: an insert scale of
// nothing (a DWG converted from DXF, which has no groups for it) reads as
// one, any other is kept.
TEST_F(Fixture, DimensionInsertScaleOfNothingReadsAsOne) {
  // The rule works on each axis alone: (1, 0, 1) becomes (1, 1, 1) through its Y. A negative scale
  // is a mirror image and must stay, so the test for nothing is against zero and not against being
  // positive. DefPoint.X is checked in each round because zeros and ones take different widths
  // from other values, and the points come after the scale.
  const struct {
    TFPoint written, read;
  } rows[] = {{{0, 0, 0}, {1, 1, 1}}, {{1, 0, 1}, {1, 1, 1}}, {{2, 2, 1}, {2, 2, 1}}, {{-1, 1, 1}, {-1, 1, 1}}};
  for (const auto& row : rows) {
    DwgWriter w(kR2000);
    w.Frame(0x20).CommonHead(Common{}).Pt3BD(0, 0, 1).Pt2RD(5, 5).BD(0).RC(1).T("").Pt2BD(0, 0);
    w.Pt3BD(row.written.X, row.written.Y, row.written.Z).BD(0).BS(5).BS(1).Pt2BD(1, 0).Pt2RD(0, 0);
    w.Pt3BD(1, 0, 0).Pt3BD(2, 0, 0).Pt3BD(3, 0, 0).Pt2BD(0, 0);
    w.CommonHandles(Common{}, kLayer, 0).H(5, 0x71).H(5, 0x72);
    TdwgDimLinear reader;
    ASSERT_TRUE(ReadObject(reader, w.Pack(), kR2000));
    const auto& dim = static_cast<TcdDXFDimension&>(*reader.entity);
    EXPECT_EQ(dim.Scale.X, row.read.X) << row.written.X << "," << row.written.Y;
    EXPECT_EQ(dim.Scale.Y, row.read.Y) << row.written.X << "," << row.written.Y;
    EXPECT_EQ(dim.Scale.Z, row.read.Z) << row.written.X << "," << row.written.Y;
    EXPECT_EQ(dim.DefPoint.X, 3);
  }
}

// An insert array keeps its columns, rows and spacings; the handles after
// them show every field took its width.
TEST_F(Fixture, InsertArrayKeepsItsGrid) {
  DwgWriter w(kR2000);
  // Flags 3 leave the scale at 1 with nothing stored, and the 0 bit after the extrusion means no
  // attributes, so the grid follows at once: columns, rows, then the two spacings. A negative row
  // spacing is kept with its sign.
  w.Frame(0x20).CommonHead(Common{}).Pt3BD(1, 2, 0).BB(3).BD(0).Pt3BD(0, 0, 1).B(0);
  w.BS(4).BS(3).BD(2.5).BD(-1.5).CommonHandles(Common{}, kLayer, 0).H(5, 0x70);
  TcdDXFBlock block;
  source.objects[0x70] = &block;
  TdwgMInsert reader;
  ASSERT_TRUE(ReadObject(reader, w.Pack(), kR2000));
  reader.References(source);
  const auto& insert = static_cast<TcdDXFInsert&>(*reader.entity);
  EXPECT_EQ(insert.Columns, 4);
  EXPECT_EQ(insert.Rows, 3);
  EXPECT_EQ(insert.ColumnSpacing, 2.5);
  EXPECT_EQ(insert.RowSpacing, -1.5);
  EXPECT_EQ(insert.Block, &block);
}

// ---- hatches -------------------------------------------------------------

// A hatch with one line-edge path; solid or with one dashed pattern line.
DwgWriter HatchObject(std::uint8_t version, bool solid, int color) {
  Common c;
  c.color = color;
  DwgWriter w(version);
  w.Frame(0x20).CommonHead(c);
  // R2004 puts the gradient fields ahead of the rest even when there is no gradient. The layout is
  // that of GradientFields with a count of zero colours, so no colour entries follow, and the last
  // BS(0) is the length of an empty name.
  if (version >= kR2004) w.BL(0).BL(0).BD(0).BD(0).BL(0).BD(0).BL(0).BS(0);
  // The elevation and the extrusion, then the pattern name and the solid bit. The bit, not the
  // name, tells whether pattern lines follow.
  w.BD(0).Pt3BD(0, 0, 1).T(solid ? "SOLID" : "ANSI31").B(solid ? 1 : 0);
  // One path: BL(1) is the number of paths, the next its flags, the third its number of edges.
  // RC(1) makes the edge a line from (0, 0) to (10, 0), and BL(0) closes the path with no handles
  // of boundary objects.
  w.B(0).BL(1).BL(1).BL(1).RC(1).Pt2RD(0, 0).Pt2RD(10, 0).BL(0);
  w.BS(0).BS(1);
  // Present for a patterned hatch alone: pattern angle and scale, a bit, then one line with its
  // angle, origin, offset (0, 3) and two dashes, 2 drawn and 1 left open.
  if (!solid) w.Pt2BD(0, 1).B(0).BS(1).BD(std::numbers::pi / 4).Pt2BD(0, 0).Pt2BD(0, 3).BS(2).BD(2).BD(-1);
  w.BL(0).CommonHandles(c, kLayer, 0);
  return w;
}

// A solid hatch must be exactly a TcdCADCurvePolygon, while a patterned one is a TcdCADHatch. The
// class can be settled only after the solid bit is read, and the layer and colour, read before and
// after it, still have to reach the final entity.
TEST_F(Fixture, SolidHatchArrivesAsCurvePolygonWithLayerAndColour) {
  TdwgHatch reader;
  ASSERT_TRUE(ReadObject(reader, HatchObject(kR2000, true, 5).Pack(), kR2000));
  reader.References(source);
  ASSERT_TRUE(IsExactly<TcdCADCurvePolygon>(reader.entity.get()));
  auto& polygon = static_cast<TcdCADCurvePolygon&>(*reader.entity);
  EXPECT_EQ(polygon.GetLayer(), &layer);
  EXPECT_EQ(polygon.GetColor(), TcdDXFConverter::IntToColor(5));
  ASSERT_TRUE(polygon.BoundaryData);
  ASSERT_EQ(polygon.BoundaryData->size(), 1u);
  EXPECT_EQ((*polygon.BoundaryData)[0]->Edges.size(), 1u);
}

// Uses R2004 so that the unused gradient fields have to be stepped over first. The line's angle is
// turned from pi / 4 into 45 degrees, and the dashes 2 and -1 become the ticks of the line's own
// pattern, sign included.
TEST_F(Fixture, PatternedHatchKeepsItsPatternLines) {
  TdwgHatch reader;
  ASSERT_TRUE(ReadObject(reader, HatchObject(kR2004, false, 3).Pack(), kR2004));
  reader.References(source);
  auto* hatch = As<TcdCADHatch>(reader.entity.get());
  ASSERT_NE(hatch, nullptr);
  EXPECT_EQ(hatch->PatternName, "ANSI31");
  ASSERT_EQ(hatch->PatternLineCount, 1);
  ASSERT_EQ(hatch->PatternLines.size(), 1u);
  const TcdPatternLine& line = *hatch->PatternLines[0];
  EXPECT_DOUBLE_EQ(line.Angle, 45);
  EXPECT_EQ(line.Offset.Y, 3);
  ASSERT_TRUE(line.Lines);
  EXPECT_EQ(line.Lines->Ticks, (std::vector<float>{2, -1}));
  EXPECT_EQ(hatch->GetLayer(), &layer);
}

TEST_F(Fixture, HatchPathsOfEveryEdgeKind) {
  // Three paths in one hatch, each kind of edge with a layout of its own. As nothing gives an
  // edge's length, one field misread in any of them shifts the paths behind it; the count of three
  // and the values checked in the last path depend on every edge before them.
  DwgWriter w(kR2000);
  w.Frame(0x20).CommonHead(Common{}).BD(0).Pt3BD(0, 0, 1).T("SOLID").B(1).B(0).BL(3);
  // Edges: an arc, an ellipse and a spline.
  w.BL(0).BL(3).RC(2).Pt2RD(1, 1).BD(2).BD(0).BD(std::numbers::pi).B(1);
  // An ellipse gives its centre, the end of its major axis, the ratio of its axes, two angles and
  // a direction bit. The ratio 0.5 is kept in Radius, and the angles are marked as true angles,
  // not as parameters.
  w.RC(3).Pt2RD(0, 0).Pt2RD(4, 0).BD(0.5).BD(0).BD(std::numbers::pi / 2).B(0);
  // The bit after the degree says that the spline is rational, so each control point is followed
  // by its weight. Without reading the weights, the second control point would not come out with Y
  // 5.
  w.RC(4).BL(3).B(1).B(0).BL(2).BL(2).BD(0).BD(1).Pt2RD(0, 0).BD(1).Pt2RD(5, 5).BD(1).BL(0);
  // A polyline with bulges that asks for the pixel size.
  w.BL(2 | 4).B(1).B(1).BL(2).Pt2RD(0, 0).BD(0.5).Pt2RD(3, 0).BD(0).BL(0);
  // A path whose curves are not kept.
  w.BL(0x20).BL(1).RC(1).Pt2RD(0, 0).Pt2RD(1, 1).BL(0);
  // The BD of 0.1 is the pixel size. It is here because the second path has bit 4 in its flags; no
  // pixel size is written for a hatch whose paths lack that bit, as in HatchObject. One seed point
  // follows.
  w.BS(0).BS(1).BD(0.1).BL(1).Pt2RD(7, 7).CommonHandles(Common{}, kLayer, 0);
  TdwgHatch reader;
  ASSERT_TRUE(ReadObject(reader, w.Pack(), kR2000));
  auto& polygon = static_cast<TcdCADCurvePolygon&>(*reader.entity);
  ASSERT_TRUE(polygon.BoundaryData);
  auto& paths = *polygon.BoundaryData;
  ASSERT_EQ(paths.size(), 3u);
  // Checks the first path's edges by their class and then their values. The arc's end angle
  // arrives in degrees, 180 for pi.
  ASSERT_EQ(paths[0]->Edges.size(), 3u);
  auto* arc = dynamic_cast<Tcd2DArc*>(paths[0]->Edges[0].get());
  ASSERT_NE(arc, nullptr);
  EXPECT_EQ(arc->Radius, 2);
  EXPECT_DOUBLE_EQ(arc->EndAngle, 180);
  EXPECT_TRUE(arc->GetCounterClockWise());
  auto* ellipse = dynamic_cast<Tcd2DEllipse*>(paths[0]->Edges[1].get());
  ASSERT_NE(ellipse, nullptr);
  EXPECT_FALSE(ellipse->GetIsAngleInParam());
  EXPECT_EQ(ellipse->MajorAxis.X, 4);
  EXPECT_EQ(ellipse->Radius, 0.5);
  auto* spline = dynamic_cast<Tcd2DSpline*>(paths[0]->Edges[2].get());
  ASSERT_NE(spline, nullptr);
  EXPECT_EQ(spline->Knots, (std::vector<float>{0, 1}));
  ASSERT_EQ(spline->Controls.size(), 2u);
  EXPECT_EQ(spline->Controls[1].Y, 5);
  ASSERT_EQ(paths[1]->Edges.size(), 1u);
  auto* poly = dynamic_cast<Tcd2DPolyline*>(paths[1]->Edges[0].get());
  ASSERT_NE(poly, nullptr);
  EXPECT_EQ(poly->Vertexes.size(), 2u);
  EXPECT_EQ(poly->GetBulges(0), 0.5f);
  // The path with flags 0x20 still has its place in the list and its flags, but no edges. Its line
  // must nevertheless be read in full, or the fields after the paths would be taken from the
  // middle of it.
  EXPECT_EQ(paths[2]->PathFlags, 0x20);
  EXPECT_TRUE(paths[2]->Edges.empty());
}

// The gradient fields of R2004: a gradient flag, a reserved word, angle,
// shift, a single-colour flag, tint, then each colour (a value, a short,
// the true colour, a byte) and the gradient's name.
DwgWriter GradientFields(std::int32_t gradient, std::string_view name, const Common& c) {
  DwgWriter w(kR2004);
  w.Frame(0x20).CommonHead(c);
  w.BL(gradient).BL(0).BD(0).BD(0).BL(0).BD(0).BL(2);
  // The low three bytes hold red, green and blue from the top down: 01, 02, 03. The entity's
  // colour has red in the low byte, so it becomes 0x030201. The cast is needed because the literal
  // is larger than a signed 32-bit value can hold.
  w.BD(0).BS(0).BL(static_cast<std::int32_t>(0xC2010203u)).RC(0);
  w.BD(1).BS(0).BL(static_cast<std::int32_t>(0xC2040506u)).RC(0).T(name);
  return w;
}

// Pattern fills of R2004 files announce two colours as gradients do; their
// paths and pattern lines follow and are read, their colour is their own.
TEST_F(Fixture, R2004HatchAnnouncingColoursWithoutGradientReadsItsPattern) {
  // The gradient flag is 0, yet two colours and the name "LINEAR" are stored. They must be read to
  // keep the position and then left unused: the gradient name stays empty and the colour is index
  // 3 from the common data, not the first gradient colour.
  const Common blue{.color = 3};
  DwgWriter w = GradientFields(0, "LINEAR", blue);
  w.BD(0).Pt3BD(0, 0, 1).T("ANSI31").B(0);
  w.B(0).BL(1).BL(1).BL(1).RC(1).Pt2RD(0, 0).Pt2RD(10, 0).BL(0);
  // The pattern line has no dashes: its last BS is 0, and the line still counts as one.
  w.BS(0).BS(1).Pt2BD(0, 1).B(0).BS(1).BD(0).Pt2BD(0, 0).Pt2BD(0, 3).BS(0);
  w.BL(0).CommonHandles(blue, kLayer, 0);
  TdwgHatch reader;
  ASSERT_TRUE(ReadObject(reader, w.Pack(), kR2004));
  reader.References(source);
  auto& hatch = static_cast<TcdCADHatch&>(*reader.entity);
  EXPECT_EQ(hatch.PatternName, "ANSI31");
  EXPECT_TRUE(hatch.GradientName.empty());
  ASSERT_TRUE(hatch.BoundaryData);
  EXPECT_EQ(hatch.BoundaryData->size(), 1u);
  EXPECT_EQ(hatch.PatternLineCount, 1);
  ASSERT_EQ(hatch.PatternLines.size(), 1u);
  EXPECT_EQ(hatch.PatternLines[0]->Offset.Y, 3);
  EXPECT_EQ(hatch.GetLayer(), &layer);
  EXPECT_EQ(hatch.GetColor(), TcdDXFConverter::IntToColor(3));
}

TEST_F(Fixture, GradientHatchTakesItsFirstColourAndName) {
  // The flag is 1, so the first of the two colours becomes the entity's. The hatch has no paths at
  // all, which must not stop it from being kept. References runs before the colour is checked,
  // since it is the step that could put the common colour over it.
  DwgWriter w = GradientFields(1, "GGGGGG", Common{});
  w.BD(0).Pt3BD(0, 0, 1).T("").B(1).B(0).BL(0).BS(0).BS(0).BL(0).CommonHandles(Common{}, kLayer, 0);
  TdwgHatch reader;
  ASSERT_TRUE(ReadObject(reader, w.Pack(), kR2004));
  reader.References(source);
  auto& polygon = static_cast<TcdCADCurvePolygon&>(*reader.entity);
  EXPECT_EQ(polygon.GetColor(), 0x030201);  // red in the low byte; the common colour is not applied
  EXPECT_EQ(polygon.GradientName, "GGGGGG");
}

// ---- frames --------------------------------------------------------------

DwgWriter OleObject(int dataLength, int dataBytesGiven) {
  // The stored length and the bytes really given are separate, so a test can make them disagree.
  // The fixed part counts in the length: 2 bytes of zero bits, four corners of 24 bytes, 22 bytes,
  // the type byte and 7 bytes, 128 in all. The last eight bits come after the data and are not
  // counted.
  DwgWriter w(kR2000);
  w.Frame(0x20).CommonHead(Common{}).BS(1).BS(0).BL(dataLength).Bits(std::string(16, '0'));
  // Of the four corners the first and the third, (1, 2) and (3, 4), become Point and Point2.
  w.Pt3RD(1, 2, 0).Pt3RD(0, 0, 0).Pt3RD(3, 4, 0).Pt3RD(0, 0, 0).Bits(std::string(176, '0'));
  w.RC(1).Bits(std::string(56, '0')).Bytes(dataBytesGiven, 0xAB).Bits("00000000");
  w.CommonHandles(Common{}, kLayer, 0);
  return w;
}

// A length of 132 less the 128 fixed bytes leaves the 4 bytes of data. Taking the length as that
// of the data alone would read far into the handles.
TEST_F(Fixture, OleFrameKeepsItsData) {
  TdwgOLE2Frame reader;
  ASSERT_TRUE(ReadObject(reader, OleObject(128 + 4, 4).Pack(), kR2000));
  auto& frame = static_cast<TcdDXFOle2Frame&>(*reader.entity);
  EXPECT_EQ(frame.BinData, std::string(4, '\xAB'));
  EXPECT_EQ(frame.OleType, 1);
  EXPECT_EQ(frame.Point2.X, 3);
}

// A length of 5 is less than the fixed part, so 5 - 128 must not be used as a size. The fixed
// fields are read whatever the length says, and the data stay empty.
TEST_F(Fixture, OleFrameWithShortDataLengthKeepsCornersAndGetsNoData) {
  TdwgOLE2Frame reader;
  ASSERT_TRUE(ReadObject(reader, OleObject(5, 0).Pack(), kR2000));
  auto& frame = static_cast<TcdDXFOle2Frame&>(*reader.entity);
  EXPECT_TRUE(frame.BinData.empty());
  EXPECT_EQ(frame.Point.X, 1);
  EXPECT_EQ(frame.Point2.Y, 4);

  // Fixed fields cut off by the object's end.
  DwgWriter cut(kR2000);
  cut.Frame(0x20).CommonHead(Common{}).BS(1).BS(0).BL(5).Bits(std::string(16, '0')).Pt3RD(1, 2, 0);
  TdwgOLE2Frame dropped;
  EXPECT_FALSE(ReadObject(dropped, cut.Pack(), kR2000));
}

TEST_F(Fixture, ViewportReadsFrozenLayersAndBoundary) {
  TcdDXFPolyline boundary;
  source.objects[0x90] = &boundary;
  DwgWriter w(kR2000);
  w.Frame(0x20).CommonHead(Common{}).Pt3BD(5, 5, 0).BD(10).BD(8).Pt3BD(0, 0, 0).Pt3BD(0, 0, 1).BD(0);
  w.BD(20).BD(50).BD(0).BD(0).BD(0).Pt2RD(7, 6).Pt2RD(0, 0).Pt2RD(1, 1).Pt2RD(1, 1).BS(100);
  // BL(2) is the number of frozen layers, whose handles come much later; the status flags follow
  // it.
  w.BL(2).BL(0x8000).T("").RC(0).Bits("00").Pt3BD(0, 0, 0).Pt3BD(1, 0, 0).Pt3BD(0, 1, 0).BD(0).BS(0);
  // The two frozen layers come right after the common handles and the boundary after them, so the
  // boundary is found only if the count was used. The layers stay as numbers, and 0x12 is kept
  // though no object is registered under it; the boundary is turned into a pointer by References.
  w.CommonHandles(Common{}, kLayer, 0).H(5, 0x10).H(5, 0x12).H(5, 0x90).H(5, 0).H(5, 0).H(5, 0);
  TdwgViewport reader;
  ASSERT_TRUE(ReadObject(reader, w.Pack(), kR2000));
  reader.References(source);
  auto& vp = static_cast<TcdDXFViewport&>(*reader.entity);
  EXPECT_EQ(vp.Width, 10);
  EXPECT_EQ(vp.ViewHeight, 20);
  EXPECT_EQ(vp.ViewCenter.X, 7);
  EXPECT_EQ(vp.StatusFlags, 0x8000);
  EXPECT_EQ(vp.FrozenLayers, (std::vector<std::int32_t>{0x10, 0x12}));
  EXPECT_EQ(vp.Boundary, &boundary);
}

// ---- bounds --------------------------------------------------------------

TEST_F(Fixture, CountsThatCannotFitDropTheObject) {
  // A lightweight polyline of 2^31 - 1 points in 40 bytes.
  DwgWriter lw(kR2000);
  // Each count in this test has to be held against what is left of the object before any room is
  // made for it. Here the object is padded to 40 bytes, so the reader meets a count it could never
  // fill, and no vertex may be left behind.
  lw.Frame(0x20).CommonHead(Common{}).BS(0).BL(0x7FFFFFFF).Pt2RD(0, 0);
  std::vector<std::uint8_t> bytes = lw.Pack();
  bytes.resize(40, 0);
  TdwgLWPline poly;
  EXPECT_FALSE(ReadObject(poly, bytes, kR2000));
  EXPECT_TRUE(static_cast<TcdDXFPolyline&>(*poly.entity).Vertexes.empty());

  // A hatch of 10^9 paths.
  DwgWriter hw(kR2000);
  // The 32 zero bytes give the reader something to go on with. It still has to fail, since even
  // the smallest path takes some bits and 10^9 of them cannot fit.
  hw.Frame(0x20).CommonHead(Common{}).BD(0).Pt3BD(0, 0, 1).T("X").B(0).B(0).BL(1000000000).Bytes(32, 0);
  TdwgHatch hatch;
  EXPECT_FALSE(ReadObject(hatch, hw.Pack(), kR2000));
  auto& h = static_cast<TcdCADHatch&>(*hatch.entity);
  EXPECT_TRUE(!h.BoundaryData || h.BoundaryData->empty());

  // A spline of 10^9 knots.
  DwgWriter sw(kR2000);
  // The knots are counted before the control points, and both counts are known before the first
  // knot is read. A capacity of 0 shows that no memory was reserved on the strength of the count.
  sw.Frame(0x20).CommonHead(Common{}).BS(1).BS(3).B(0).B(0).B(0).Pt2BD(0, 0).BL(1000000000).BL(4).B(0);
  sw.Bytes(32, 0);
  TdwgSpline spline;
  EXPECT_FALSE(ReadObject(spline, sw.Pack(), kR2000));
  auto& s = static_cast<TcdDXFSpline&>(*spline.entity);
  EXPECT_TRUE(s.Knots.empty());
  EXPECT_EQ(s.Knots.capacity(), 0u);
}

TEST_F(Fixture, SplineReadsKnotsControlsAndFits) {
  DwgWriter w(kR2000);
  // The leading 3 asks for both forms of the curve: fit data and knots with control points. The
  // fit tolerance, the two tangents and the number of fit points come first.
  w.Frame(0x20).CommonHead(Common{}).BS(3).BS(3).BD(0).Pt3BD(1, 0, 0).Pt3BD(0, 1, 0).BL(1);
  // The second bit marks the curve closed, and the last bit says that weights are stored.
  w.B(0).B(1).B(0).Pt2BD(0, 0).BL(2).BL(2).B(1);
  // Two knots, then each control point with its weight, then the fit point, although its count was
  // read long before. If a weight were missed, the second control point and the fit point would
  // not come out with X 2 and 9.
  w.BD(0).BD(1).Pt3BD(1, 1, 0).BD(1).Pt3BD(2, 2, 0).BD(1).Pt3BD(9, 9, 0);
  w.CommonHandles(Common{}, kLayer, 0);
  TdwgSpline reader;
  ASSERT_TRUE(ReadObject(reader, w.Pack(), kR2000));
  auto& s = static_cast<TcdDXFSpline&>(*reader.entity);
  EXPECT_TRUE(s.GetClosed());
  EXPECT_EQ(s.Knots, (std::vector<float>{0, 1}));
  ASSERT_EQ(s.Controls.size(), 2u);
  EXPECT_EQ(s.Controls[1].X, 2);
  ASSERT_EQ(s.Fits.size(), 1u);
  EXPECT_EQ(s.Fits[0].X, 9);
  EXPECT_EQ(s.EndTangent.Y, 1);
}

TEST_F(Fixture, LeaderTakesArrowSizeFromItsExtendedDataOrTheHeader) {
  // Extended data: 70 = 41 then 40 = 0.5 (the arrow size override).
  std::vector<std::uint8_t> xdata = {70, 41, 0, 40};
  // The double is stored with its low byte first, so the loop shifts by 8 * i and appends from the
  // lowest byte up. The short 41 before it is in the same order, as 41 and 0.
  const double size = 0.5;
  const auto bits = std::bit_cast<std::uint64_t>(size);
  for (int i = 0; i < 8; ++i) xdata.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
  for (bool withXData : {true, false}) {
    DwgWriter w(kR2000);
    if (withXData)
      w.FrameWithXData(0x20, xdata);
    else
      w.Frame(0x20);
    // The path type 1 makes the leader a spline. The count 2 is followed by the points (0, 0) and
    // (4, 0), which become its controls.
    w.CommonHead(Common{}).B(0).BS(3).BS(1).BL(2).Pt3BD(0, 0, 0).Pt3BD(4, 0, 0);
    w.Pt3BD(0, 0, 0).Pt3BD(0, 0, 1).Pt3BD(0, 1, 0).Pt3BD(0, 0, 0).Pt3BD(0, 0, 0).Pt2BD(0, 0);
    w.B(0).B(1).BS(0).Bits("00").CommonHandles(Common{}, kLayer, 0);
    TdwgLeader reader;
    ASSERT_TRUE(ReadObject(reader, w.Pack(), kR2000));
    reader.References(source);
    auto& leader = static_cast<TcdDXFLeader&>(*reader.entity);
    EXPECT_EQ(leader.SplinePath, 1);
    ASSERT_EQ(leader.Controls.size(), 2u);
    EXPECT_FLOAT_EQ(leader.ArrowInsert->Angle, 90);
    // The size is checked after References, since without the override it cannot come from the
    // object and must be taken from the drawing, here 0.25. With the override 0.5 wins.
    EXPECT_FLOAT_EQ(leader.ArrowSize, withXData ? 0.5f : 0.25f);
  }
}

TEST_F(Fixture, ImageCountsItsClipVerticesAgainstTheObject) {
  // The lambda takes the count to announce and the number of vertices to write, so they can
  // disagree. Each vertex is two RD, 16 bytes: 3 of 3 reads through to the image definition's
  // handle 0x77, while 1000000 would need 16 MB in an object that has one, and the reader must
  // drop it.
  auto image = [](std::int32_t clipVertices, int given) {
    DwgWriter w(kR2000);
    w.Frame(0x20).CommonHead(Common{}).BL(0).Pt3BD(1, 2, 0).Pt3BD(1, 0, 0).Pt3BD(0, 1, 0).Pt2RD(640, 480);
    w.BS(7).Bits(std::string(25, '0')).BS(2).BL(clipVertices);
    for (int i = 0; i < given; ++i) w.Pt2RD(i, i);
    w.CommonHandles(Common{}, kLayer, 0).H(5, 0x77);
    return w.Pack();
  };
  TdwgImageEnt reader;
  ASSERT_TRUE(ReadObject(reader, image(3, 3), kR2000));
  auto& e = static_cast<TcdDXFImageEnt&>(*reader.entity);
  EXPECT_EQ(e.ImageDefHandle, 0x77);
  EXPECT_EQ(e.Point4.X, 640);
  TdwgImageEnt dropped;
  EXPECT_FALSE(ReadObject(dropped, image(1000000, 1), kR2000));
}

// ---- REGION, 3DSOLID and BODY --------------------------------------------
// The ACIS text reaches the body; the layer and line type named after it
// count only for a region whose handles were found.

// SAT characters as the text blocks store them; a tab stays a tab.
std::string Stored(const std::string& Sat) {
  // Takes each character from 0x9F: 'r' is 0x72 and is stored as 0x2D. The character is held as
  // unsigned so that the subtraction works on its byte value.
  std::string out;
  for (unsigned char c : Sat) out += static_cast<char>(c == '\t' ? c : 0x9F - c);
  return out;
}

// An ACIS object of the version: text blocks holding Sat, then Between,
// then the common handles naming the layer and the line type.
std::vector<std::uint8_t> AcisObject(std::uint8_t Version, const std::string& Sat, const std::string& Between) {
  // Colour 3 and a line type by handle are set so that each of them could reach the entity; the
  // tests then tell which of them do.
  DwgWriter::Common c;
  c.color = 3;
  c.lineTypeFlags = 3;
  DwgWriter w(Version);
  w.Frame(0x20).CommonHead(c).BB(1).RC(0x40).BD(1);
  const std::string stored = Stored(Sat);
  // A text block is its length and its bytes, and a length of 0 ends the blocks. What Between
  // holds therefore lies after the text and before the handles, where a reader that knows nothing
  // of it has to search.
  w.BL(static_cast<std::int32_t>(stored.size()));
  for (unsigned char b : stored) w.RC(b);
  w.BL(0);
  for (unsigned char b : Between) w.RC(b);
  w.CommonHandles(c, kLayer, kLineType);
  return w.Pack();
}

// SATText keeps the characters encoded, and xor with 0x5F makes them readable: 0x2D becomes 0x72,
// 'r'. It works on a copy, so the entity is unchanged.
std::string SatOf(const TcdDXFEntity& E) {
  std::string sat = static_cast<const TcdDXFACISEntity&>(E).SATText;
  for (char& c : sat) c = static_cast<char>(c ^ 0x5F);
  return sat;
}

TcdLines* LinesOf(const TcdDXFEntity& E) { return static_cast<const TcdDXFACISEntity&>(E).GetLines(); }

// The type number alone must choose the reader and the entity's class. The cast checks that all
// three share the base that reads the text, which later tests rely on when they look at
// handlesFound.
TEST_F(Fixture, AcisTypesReadTheirBodies) {
  TcdDXFConverter converter;
  const std::pair<int, std::string> types[] = {
      {37, "TcdDXFRegion"}, {38, "TcdDXF3dSolid"}, {39, "TcdDXFBody"}};
  for (const auto& [type, name] : types) {
    std::unique_ptr<TdwgObject> object = NewObject(type, false, converter);
    ASSERT_TRUE(object) << type;
    EXPECT_EQ(object->entity->ClassName(), name);
    EXPECT_TRUE(dynamic_cast<TdwgACISEntity*>(object.get())) << type;
  }
}

// The expected layer and line type are those of a newly made solid, so the test does not depend on
// which defaults the class has. The colour comes from the common data ahead of the text and is
// used whether or not the handles are found. The expected text is split in two literals because a
// hex escape would otherwise take in the 'b' of "body".
TEST_F(Fixture, AcisSolidKeepsTheDefaultLayerAndLineTypeButTakesItsColour) {
  // R14 data followed by fields this reader skips, ended by the mark:
  // the handles are still found, the layer and line type still unused.
  const std::pair<std::uint8_t, std::string> cases[] = {
      {kR14, std::string("\x07\x09\x41\x35", 4)}, {kR14, ""}, {kR2000, ""}, {kR2004, ""}};
  for (const auto& [version, between] : cases) {
    SCOPED_TRACE(int(version));
    Tdwg3dSolid reader;
    ASSERT_TRUE(ReadObject(reader, AcisObject(version, "400 0 1 0\tbody", between), version));
    // Of the four cases just the first has bytes ending in the mark, so handlesFound must be true
    // there and false in the others.
    EXPECT_EQ(reader.handlesFound, !between.empty());
    reader.References(source);
    const TcdDXF3dSolid fresh;
    EXPECT_EQ(reader.entity->GetLayer(), fresh.GetLayer());
    EXPECT_EQ(LinesOf(*reader.entity), fresh.GetLines());
    EXPECT_EQ(reader.entity->GetColor(), TcdDXFConverter::IntToColor(3));
    // The tab arrives as a plain space of the stored text, which the
    // body's parse sees as a separator.
    EXPECT_EQ(SatOf(*reader.entity), "400 0 1 0\x7F" "body");
    EXPECT_TRUE(static_cast<TcdDXFACISEntity&>(*reader.entity).TextSource);
  }
}

TEST_F(Fixture, AcisRegionUsesItsHandlesOnlyAfterTheirMark) {
  // The filler holds 0x41 twice, and the second is followed by 0x35, which ends it. Once the mark
  // is found, a region uses the layer and line type behind it; the solid above, with the same kind
  // of filler, does not.
  TdwgRegion marked;
  ASSERT_TRUE(ReadObject(marked, AcisObject(kR14, "region", std::string("\x41\x07\x41\x35", 4)), kR14));
  EXPECT_TRUE(marked.handlesTrusted);
  marked.References(source);
  EXPECT_EQ(marked.entity->GetLayer(), &layer);
  EXPECT_EQ(LinesOf(*marked.entity), &lineType.Lines);
  EXPECT_EQ(SatOf(*marked.entity), "region");

  // The same object without filler has the same handles in it, but nothing shows where they begin,
  // so the region must leave them unused.
  TdwgRegion unmarked;
  ASSERT_TRUE(ReadObject(unmarked, AcisObject(kR14, "region", ""), kR14));
  EXPECT_FALSE(unmarked.handlesTrusted);
  unmarked.References(source);
  EXPECT_NE(unmarked.entity->GetLayer(), &layer);
}

// ---- handles where the entity's size puts them ---------------------------
// R13 and R14 give each entity's size in bits in its common data, which is
// where its handles start; fields a reader does not know lie before them.
// An R13 body keeps its last wireframe there (example_r13.dwg: a point,
// four isolines, none drawn), whose bits hold no mark before the handles.

struct SizedRow {
  const char* name;
  std::uint8_t version;
  int type;          // 19 LINE, 37 REGION, 38 3DSOLID, 39 BODY
  bool layerUsed;    // the layer named by the handles reaches the entity
};

class SizedEntity : public Fixture, public ::testing::WithParamInterface<SizedRow> {};

// Unlike AcisObject, this states where the handles begin. Bits of unknown meaning lie before them,
// and the reader has to jump to the stated place and not go on from the last field it knows. The
// rows check that this holds for a plain line and for bodies, and which entities then use the
// layer.
TEST_P(SizedEntity, ReadsItsHandlesWhereTheSizeSays) {
  const SizedRow& row = GetParam();
  DwgWriter::Common c;
  c.color = 3;
  c.lineTypeFlags = 3;
  DwgWriter w(row.version);
  w.Frame(0x20).CommonHead(c);
  const bool body = row.type != 19;
  if (body) {
    w.BB(1).RC(0x40).BD(1);
    const std::string stored = Stored("region");
    w.BL(static_cast<std::int32_t>(stored.size()));
    for (unsigned char b : stored) w.RC(b);
    w.BL(0);
    // The wireframe: shown, a point, four isolines, none present; no wires.
    w.B(1).B(1).Pt3BD(-5234.19, 1968.77, 0).BL(4).B(0).BL(0).B(1);
  } else {
    w.Pt3BD(1, 2, 0).Pt3BD(5, 2, 0).BT(0).BE();
    // Twelve bits, not a whole number of bytes, so that a reader rounding to bytes would miss the
    // handles.
    w.Bits("1011 0010 0111");  // fields of a later release, unknown here
  }
  // Has to come after the last data field and directly before the common handles, since the
  // current position is what is recorded as their start.
  w.HandlesStartHere().CommonHandles(c, kLayer, kLineType);
  std::unique_ptr<TdwgObject> reader = NewObject(row.type, false, source.converter);
  ASSERT_TRUE(reader);
  ASSERT_TRUE(ReadObject(*reader, w.Pack(), row.version));
  reader->References(source);
  // Compares two truth values, so a row with layerUsed false also fails if the layer does reach
  // the entity.
  EXPECT_EQ(reader->entity->GetLayer() == &layer, row.layerUsed);
  EXPECT_EQ(reader->entity->GetColor(), TcdDXFConverter::IntToColor(3));
  if (body) {
    // True for the solid and the body too: their handles are found, and it is by rule that the
    // layer is not taken from them.
    EXPECT_TRUE(static_cast<TdwgACISEntity&>(*reader).handlesFound);
    EXPECT_EQ(SatOf(*reader->entity), "region");
    // The layer reaches the edges the body is drawn with.
    if (row.layerUsed) EXPECT_EQ(static_cast<TcdDXFACISEntity&>(*reader->entity).PenLine->GetLayer(), &layer);
  } else {
    EXPECT_EQ(static_cast<TcdDXFLine&>(*reader->entity).Lines, &lineType.Lines);
  }
}

// The regions come in three versions because each can place the handles differently. The solid and
// body rows keep the rule of their own tests even when the size gives the place, and the line rows
// show that the jump is not special to bodies.
const SizedRow kSizedRows[] = {
    // the drawing's own case: the region's handles follow its wireframe
    {"R13_region", kR13, 37, true},
    {"R14_region", kR14, 37, true},
    {"R2000_region", kR2000, 37, true},
    // a solid or body keeps the drawing's layer, however its handles are found
    {"R13_solid", kR13, 38, false},
    {"R13_body", kR13, 39, false},
    // every kind: unknown fields before the handles are stepped over
    {"R13_line", kR13, 19, true},
    {"R14_line", kR14, 19, true},
};
INSTANTIATE_TEST_SUITE_P(Versions, SizedEntity, ::testing::ValuesIn(kSizedRows),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
