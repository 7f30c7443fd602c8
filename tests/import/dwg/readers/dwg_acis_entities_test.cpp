// REGION, 3DSOLID and BODY objects, hand-assembled: the ACIS text reaches
// the body, and the layer and line type named after it count only for a
// region whose handles were found.

#include <gtest/gtest.h>

#include <string>

#include "dwg_object_fixture.h"
#include "import/dwg/model/groups.h"
#include "import/dwg/readers/dwg_class_table.h"
#include "import/dwg/readers/dwg_entity_readers.h"

namespace {

using namespace dwgtest;

constexpr std::uint32_t kLayer = 0x10;
constexpr std::uint32_t kLineType = 0x11;

// SAT characters as the text blocks store them; a tab stays a tab.
std::string Stored(const std::string& Sat) {
  std::string out;
  for (unsigned char c : Sat) out += static_cast<char>(c == '\t' ? c : 0x9F - c);
  return out;
}

// An ACIS object of the version: text blocks holding Sat, then Between,
// then the common handles naming the layer and the line type.
std::vector<std::uint8_t> AcisObject(std::uint8_t Version, const std::string& Sat, const std::string& Between) {
  DwgWriter::Common c;
  c.color = 3;
  c.lineTypeFlags = 3;
  DwgWriter w(Version);
  w.Frame(0x20).CommonHead(c).BB(1).RC(0x40).BD(1);
  const std::string stored = Stored(Sat);
  w.BL(static_cast<std::int32_t>(stored.size()));
  for (unsigned char b : stored) w.RC(b);
  w.BL(0);
  for (unsigned char b : Between) w.RC(b);
  w.CommonHandles(c, kLayer, kLineType);
  return w.Pack();
}

std::string SatOf(const TcdDXFEntity& E) {
  std::string sat = static_cast<const TcdDXFACISEntity&>(E).SATText;
  for (char& c : sat) c = static_cast<char>(c ^ 0x5F);
  return sat;
}

TcdLines* LinesOf(const TcdDXFEntity& E) { return static_cast<const TcdDXFACISEntity&>(E).GetLines(); }

struct AcisFixture : ::testing::Test {
  AcisFixture() {
    layer.Name = "WALLS";
    lineType.Name = "DASHED";
    lineType.Lines.AddTick(1);
    lineType.Lines.AddTick(-1);
    source.objects[kLayer] = &layer;
    source.objects[kLineType] = &lineType;
  }
  TcdDXFLayer layer;
  TcdDXFLineType lineType;
  FakeSource source;
};

TEST_F(AcisFixture, TypesReadTheirBodies) {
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

TEST_F(AcisFixture, SolidKeepsTheDefaultLayerAndLineTypeButTakesItsColour) {
  // R14 data followed by fields this reader skips, ended by the mark:
  // the handles are still found, the layer and line type still unused.
  const std::pair<std::uint8_t, std::string> cases[] = {
      {kR14, std::string("\x07\x09\x41\x35", 4)}, {kR14, ""}, {kR2000, ""}, {kR2004, ""}};
  for (const auto& [version, between] : cases) {
    SCOPED_TRACE(int(version));
    Tdwg3dSolid reader;
    ASSERT_TRUE(ReadObject(reader, AcisObject(version, "400 0 1 0\tbody", between), version));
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

TEST_F(AcisFixture, RegionUsesItsHandlesOnlyAfterTheirMark) {
  TdwgRegion marked;
  ASSERT_TRUE(ReadObject(marked, AcisObject(kR14, "region", std::string("\x41\x07\x41\x35", 4)), kR14));
  EXPECT_TRUE(marked.handlesTrusted);
  marked.References(source);
  EXPECT_EQ(marked.entity->GetLayer(), &layer);
  EXPECT_EQ(LinesOf(*marked.entity), &lineType.Lines);
  EXPECT_EQ(SatOf(*marked.entity), "region");

  TdwgRegion unmarked;
  ASSERT_TRUE(ReadObject(unmarked, AcisObject(kR14, "region", ""), kR14));
  EXPECT_FALSE(unmarked.handlesTrusted);
  unmarked.References(source);
  EXPECT_NE(unmarked.entity->GetLayer(), &layer);
}

}  // namespace
