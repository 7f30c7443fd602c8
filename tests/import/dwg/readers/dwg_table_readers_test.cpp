// The table object readers, fed hand-assembled objects.

#include <gtest/gtest.h>

#include <numbers>

#include "dwg_object_fixture.h"
#include "import/dwg/readers/dwg_table_readers.h"

namespace {

using namespace dwgtest;

// The common table-entry data with the given name.
DwgWriter& Entry(DwgWriter& w, std::string_view name) {
  // Before R2000 the size field comes here, after the extended data; from R2000 on Frame has
  // already written it. This position is not recorded, so HandlesStartHere would overwrite the
  // start of the frame instead for an R14 table entry.
  if (w.version() < kR2000) w.RL(0);
  w.BL(0);
  if (w.version() >= kR2004) w.B(0);
  // The single 1 bit after the name is where the 64 in the expected block and style flags comes
  // from.
  return w.T(name).B(1).BS(0).B(0);
}

// ---- layers --------------------------------------------------------------

DwgWriter LayerObject(std::uint8_t version, int flags, int color, std::uint32_t lineType) {
  DwgWriter w(version);
  Entry(w.Frame(0x20), "WALLS");
  if (version >= kR2000) {
    w.BS(flags);
  } else {
    // Older versions store the flags as separate bits, lowest first, so 3 becomes 1, 1, 0, 0. From
    // R2000 on they are one number, which also leaves room for values such as 16.
    for (int bit = 0; bit < 4; ++bit) w.B((flags >> bit) & 1);
  }
  if (version >= kR2004)
    w.Bits("00").BL(color);
  else
    w.BS(color);
  w.H(4, 1);
  // Before R2004 a code 4 handle stands in front of the code 3 one, so the reader has to skip
  // ahead until it meets code 3. The R2004 object has the code 3 handle at once.
  if (version >= kR2004)
    w.H(3, 0);
  else
    w.H(4, 7).H(3, 0);
  w.H(5, 0);
  // R2000 and later have one more handle before the line type. A reader that missed it would take
  // this 0 for the line type.
  if (version >= kR2000) w.H(5, 0);
  return w.H(5, lineType);
}

TEST(LayerReader, LayerThatIsOffHasItsColourNegatedAndBit1Clear) {
  for (std::uint8_t version : {kR14, kR2000, kR2004}) {
    SCOPED_TRACE(version);
    FakeSource source;
    TcdDXFLineType lineType;
    source.objects[0x11] = &lineType;
    TdwgLayer reader;
    // The flags are 3 and the colour 5. The value 2 marks the layer as off, so it is taken out of
    // the flags (3 becomes 1) and turns the colour into -5.
    ASSERT_TRUE(ReadObject(reader, LayerObject(version, 2 | 1, 5, 0x11).Pack(), version));
    // Reading stores only the handle 0x11; the lookup in the source happens here, so References
    // must run before Lines is checked.
    reader.References(source);
    auto& layer = static_cast<TcdDXFLayer&>(*reader.entity);
    EXPECT_EQ(layer.Name, "WALLS");
    EXPECT_EQ(layer.Flags, 1);
    EXPECT_EQ(layer.Pen.Color, TcdDXFConverter::IntToColor(-5));
    // The layer points at the Lines member of the line type itself, so the line type has to stay
    // alive as long as the layer uses it.
    EXPECT_EQ(layer.Lines, &lineType.Lines);
    TcdDXFEntity* owner = reader.GetOwner(source);
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(owner, source.converter.GetSection(csLayers));
  }
}

TEST(LayerReader, PlottableFromFlagBit4) {
  for (int flags : {0, 16}) {
    TdwgLayer reader;
    ASSERT_TRUE(ReadObject(reader, LayerObject(kR2000, flags, 3, 0).Pack(), kR2000));
    auto& layer = static_cast<TcdDXFLayer&>(*reader.entity);
    EXPECT_EQ(layer.Plottable, flags != 0 ? 1 : 0);
    // A line type handle of 0 is written as a lone code byte without value bytes, and it must read
    // back as 0.
    EXPECT_EQ(reader.lineTypeHandle, 0);
  }
}

TEST(LayerReader, HandlesThatNeverReachCode3EndAtTheObjectsEnd) {
  DwgWriter w(kR2000);
  Entry(w.Frame(0x20), "L").BS(0).BS(1).H(4, 1);
  // With the one above, six code 4 handles follow and none of code 3. The search for code 3 must
  // stop at the end of the bytes and drop the object, not run on.
  for (int i = 0; i < 5; ++i) w.H(4, 0x30 + i);
  TdwgLayer reader;
  EXPECT_FALSE(ReadObject(reader, w.Pack(), kR2000));
}

// ---- viewport table entries ----------------------------------------------

DwgWriter VPortObject(std::string_view name, double dirZ, double twist, int zoom) {
  DwgWriter w(kR2000);
  Entry(w.Frame(0x20), name).Pt2BD(10, 1).Pt2RD(0, 0).Pt3BD(0, 0, 0).Pt3BD(1, 0, dirZ).BD(twist);
  // The zoom is the last field, so it comes out right only if each field before it was read with
  // its proper width.
  return w.Pt3BD(50, 0, 0).Bits("0000").Bits("00000000").Pt2RD(0, 0).Pt2RD(1, 1).B(0).BS(zoom);
}

TEST(VPortReader, FirstActiveEntryWins) {
  FakeSource source;
  TdwgVPort first, second, other;
  ASSERT_TRUE(ReadObject(first, VPortObject("*Active", 1, std::numbers::pi / 2, 100).Pack(), kR2000));
  ASSERT_TRUE(ReadObject(second, VPortObject("*ACTIVE", 2, 0.5, 200).Pack(), kR2000));
  EXPECT_EQ(first.circleZoom, 100);
  // GetOwner does more than answer null: it also copies the view into the converter. The order of
  // these two calls therefore decides which entry wins.
  EXPECT_EQ(first.GetOwner(source), nullptr);
  EXPECT_EQ(second.GetOwner(source), nullptr);
  EXPECT_EQ(source.converter.HasVPort, 1);
  // The twist is written in radians and kept in degrees: pi / 2 becomes 90. The second entry's 0.5
  // and its direction Z of 2 must leave no trace.
  EXPECT_FLOAT_EQ(source.converter.ViewTwist, 90);
  EXPECT_EQ(source.converter.ViewDirection.X, 1);
  EXPECT_EQ(source.converter.ViewDirection.Z, 1);

  // A new source is needed because HasVPort is already 1 in the first one.
  FakeSource fresh;
  DwgWriter w(kR2000);
  // This object ends right after the common entry data, so an entry with another name must be
  // accepted without its view fields.
  Entry(w.Frame(0x20), "OTHER");
  ASSERT_TRUE(ReadObject(other, w.Pack(), kR2000));
  EXPECT_EQ(other.GetOwner(fresh), nullptr);
  EXPECT_EQ(fresh.converter.HasVPort, 0);
}

// ---- block headers -------------------------------------------------------

TEST(BlockReader, ExternalReferenceReadsNoHandlesAndKeepsItsPath) {
  for (std::uint8_t version : {kR14, kR2004}) {
    DwgWriter w(version);
    // Of the four bits only the third is set; it marks the external reference.
    Entry(w.Frame(0x20), "XREF1").B(0).B(0).B(1).B(0);
    if (version >= kR2000) w.B(0);
    // The object stops after the path. Any attempt to read handles would run past its end, which
    // is why firstOwned stays 0.
    w.Pt3BD(1, 2, 3).T("c:\\plans\\site.dwg");
    FakeSource source;
    TdwgBlock reader;
    ASSERT_TRUE(ReadObject(reader, w.Pack(), version));
    auto& block = static_cast<TcdDXFBlock&>(*reader.entity);
    EXPECT_EQ(block.Name, "XREF1");
    EXPECT_EQ(block.XrefPath, "c:\\plans\\site.dwg");
    EXPECT_EQ(block.Flags, 64 | TcdDXFBlock::kExternalReference);
    EXPECT_EQ(block.BasePoint.Z, 3);
    EXPECT_EQ(reader.firstOwned, 0);
    EXPECT_EQ(reader.GetOwner(source), source.converter.GetSection(csBlocks));
  }
}

TEST(BlockReader, R2004OrdinaryBlockReadsExactlyItsOwnedHandles) {
  DwgWriter w(kR2004);
  // BL(3) is the number of owned handles, which this R2004 object carries and the R2000 one below
  // does not.
  Entry(w.Frame(0x20), "DOOR").B(0).B(1).B(0).B(0).B(0).BL(3).Pt3BD(0, 0, 0).T("");
  // The byte 2 is followed by a 0 that ends that run of bytes, and BL(2) announces the two filler
  // bytes. Both have to be stepped over exactly, or the handles that follow are read from the
  // wrong bit.
  w.RC(2).RC(0).T("a door").BL(2).Bytes(2, 0x55);
  // Four handles follow the code 3 one with 0x30, but the count is 3, so 0x34 must stay out of the
  // list. The first and last owned handles are the ends of that list.
  w.H(4, 1).H(5, 0x0A).H(3, 0x30).H(4, 0x31).H(4, 0x32).H(4, 0x33).H(4, 0x34);
  TdwgBlock reader;
  ASSERT_TRUE(ReadObject(reader, w.Pack(), kR2004));
  EXPECT_EQ(static_cast<TcdDXFBlock&>(*reader.entity).Flags, 64 | 2);
  EXPECT_EQ(reader.ownedList, (std::vector<std::int32_t>{0x31, 0x32, 0x33}));
  EXPECT_EQ(reader.firstOwned, 0x31);
  EXPECT_EQ(reader.lastOwned, 0x33);
}

TEST(BlockReader, R2000BlockReadsFirstAndLastEntity) {
  DwgWriter w(kR2000);
  Entry(w.Frame(0x20), "B").B(1).B(0).B(0).B(0).B(0).Pt3BD(0, 0, 0).T("").RC(0).T("").BL(0);
  // Here only the two ends, 0x31 and 0x39, are stored. The reader keeps them and leaves ownedList
  // empty.
  w.H(4, 1).H(3, 0).H(5, 0x0A).H(3, 0x30).H(4, 0x31).H(4, 0x39);
  TdwgBlock reader;
  ASSERT_TRUE(ReadObject(reader, w.Pack(), kR2000));
  EXPECT_EQ(reader.firstOwned, 0x31);
  EXPECT_EQ(reader.lastOwned, 0x39);
  EXPECT_TRUE(reader.ownedList.empty());
}

// ---- text styles ---------------------------------------------------------

std::vector<std::uint8_t> XString(std::string_view s) {
  // The length takes one byte, so the text may have at most 255 characters.
  std::vector<std::uint8_t> out = {0, static_cast<std::uint8_t>(s.size()), 0xE4, 0x03};
  for (char c : s) out.push_back(static_cast<std::uint8_t>(c));
  return out;
}

DwgWriter StyleObject(const std::vector<std::uint8_t>& xdata) {
  DwgWriter w(kR2000);
  w.FrameWithXData(0x20, xdata);
  // The two 1 bits after the entry data supply the 1 and the 8 of the expected flags, which with
  // 64 make 73.
  Entry(w, "ROMANS").B(1).B(1).BD(0).BD(0.8).BD(0).RC(2).BD(3.5).T("romans.shx").T("bigfont.shx");
  return w.H(4, 1).H(3, 0);
}

TEST(StyleReader, FieldsAndTheFirstExtendedStringAsFaceName) {
  // The reader has to step over these three bytes to find the string behind them. Of the two
  // strings that follow, only the first becomes the face name.
  std::vector<std::uint8_t> xdata = {70, 1, 0};  // a short before the string
  for (std::uint8_t b : XString("Arial")) xdata.push_back(b);
  for (std::uint8_t b : XString("Other")) xdata.push_back(b);
  FakeSource source;
  TdwgStyle reader;
  ASSERT_TRUE(ReadObject(reader, StyleObject(xdata).Pack(), kR2000));
  auto& style = static_cast<TcdDXFStyle&>(*reader.entity);
  EXPECT_EQ(style.Name, "ROMANS");
  EXPECT_EQ(style.Flags, 64 | 1 | 8);
  EXPECT_FLOAT_EQ(style.WidthFactor, 0.8f);
  EXPECT_EQ(style.Generation, 2);
  EXPECT_FLOAT_EQ(style.LastHeight, 3.5f);
  EXPECT_EQ(style.PrimaryFont, "romans.shx");
  EXPECT_EQ(style.BigFont, "bigfont.shx");
  EXPECT_EQ(style.FontName, "Arial");
  TcdDXFEntity* owner = reader.GetOwner(source);
  ASSERT_NE(owner, nullptr);
  EXPECT_EQ(owner, source.converter.GetSection(csStyles));
}

TEST(StyleReader, EmptyStringFirstGivesNoFaceName) {
  std::vector<std::uint8_t> xdata = XString("");
  // The first string alone decides, so this later one must not step in as the face name.
  for (std::uint8_t b : XString("Arial")) xdata.push_back(b);
  TdwgStyle reader;
  ASSERT_TRUE(ReadObject(reader, StyleObject(xdata).Pack(), kR2000));
  EXPECT_EQ(static_cast<TcdDXFStyle&>(*reader.entity).FontName, "");
}

// ---- line types ----------------------------------------------------------

TEST(LineTypeReader, EachDashAppendsATick) {
  DwgWriter w(kR14);
  Entry(w.Frame(0x20), "DASHDOT").T("__ . __").BD(1.5).RC('A').RC(3);
  // Each dash brings further fields behind its length, and a wrong width in one of them would
  // spoil the next tick. The length 0 is kept as a tick of its own, and the object ends after the
  // third dash.
  for (double d : {1.0, -0.25, 0.0}) w.BD(d).BS(0).Pt2RD(0, 0).Pt2BD(1, 0).BS(0);
  FakeSource source;
  TdwgLType reader;
  ASSERT_TRUE(ReadObject(reader, w.Pack(), kR14));
  auto& lineType = static_cast<TcdDXFLineType&>(*reader.entity);
  EXPECT_EQ(lineType.Name, "DASHDOT");
  EXPECT_EQ(lineType.Lines.Ticks, (std::vector<float>{1.0f, -0.25f, 0.0f}));
  TcdDXFEntity* owner = reader.GetOwner(source);
  ASSERT_NE(owner, nullptr);
  EXPECT_EQ(owner, source.converter.GetSection(csLTypes));
}

// ---- layouts, image definitions and sort tables --------------------------

TEST(LayoutReader, PaperUnitsNameAndBlock) {
  DwgWriter w(kR2000);
  w.Frame(0x20).BL(0).T("setup").T("printer").BS(0);
  for (int i = 0; i < 6; ++i) w.BD(0);
  w.T("A4").Pt2BD(0, 0).BS(0).BS(0).BS(0).Pt2BD(0, 0).Pt2BD(0, 0).T("").Pt2BD(1, 1).T("").BS(0);
  w.Pt3BD(0, 0, 0);
  // The layout's own name comes only after the page settings, which hold the texts "setup",
  // "printer" and "A4". Reading one field too few or too many there would give the wrong name.
  w.T("Sheet 1").BS(1).BS(0).Pt3BD(0, 0, 0).Pt2RD(0, 0).Pt2RD(297, 210).Pt3BD(0, 0, 0).Pt3BD(1, 0, 0);
  w.Pt3BD(0, 1, 0).BD(0).BS(0).Pt3BD(0, 0, 0).Pt3BD(0, 0, 0);
  // After the code 3 handle comes one more, 0x70, before the block's handle 0x44.
  w.H(4, 1).H(4, 2).H(3, 0).H(5, 0x70).H(4, 0x44);
  FakeSource source;
  TcdDXFBlock block;
  source.objects[0x44] = &block;
  TdwgLayout reader;
  ASSERT_TRUE(ReadObject(reader, w.Pack(), kR2000));
  reader.References(source);
  auto& layout = static_cast<TcdDXFLayout&>(*reader.entity);
  EXPECT_EQ(layout.Name, "Sheet 1");
  EXPECT_EQ(layout.Spare, 0);
  EXPECT_EQ(layout.Block, &block);
  EXPECT_EQ(reader.GetOwner(source), nullptr);
}

TEST(ImageDefReader, FileName) {
  DwgWriter w(kR2000);
  w.Frame(0x20).BL(0).BB(3).B(1).Pt2RD(640, 480).T("photo.png");
  TdwgImageDef reader;
  ASSERT_TRUE(ReadObject(reader, w.Pack(), kR2000));
  EXPECT_EQ(static_cast<TcdDXFImageDef&>(*reader.entity).FileName, "photo.png");
}

TEST(SortEntsTableReader, SortAndEntityHandles) {
  DwgWriter w(kR2000);
  // The count 2 applies to both lists. The sort handles stand before the common handles and the
  // entity handles after them, and the lists match by position: 0x50 goes with 0x60, 0x51 with
  // 0x61.
  w.Frame(0x20).BL(0).BL(2).H(0, 0x50).H(0, 0x51).H(4, 1).H(3, 0).H(4, 2).H(5, 0x60).H(5, 0x61);
  TdwgSortEntsTable reader;
  ASSERT_TRUE(ReadObject(reader, w.Pack(), kR2000));
  auto& table = static_cast<TcdDXFSortEntsTable&>(*reader.entity);
  EXPECT_EQ(table.SortHandles, (std::vector<std::int32_t>{0x50, 0x51}));
  EXPECT_EQ(table.EntityHandles, (std::vector<std::int32_t>{0x60, 0x61}));

  DwgWriter huge(kR2000);
  // A count of a thousand million with a single handle behind it must end in a dropped object when
  // the bytes run out.
  huge.Frame(0x20).BL(0).BL(1000000000).H(0, 1);
  TdwgSortEntsTable dropped;
  EXPECT_FALSE(ReadObject(dropped, huge.Pack(), kR2000));
}

}  // namespace
