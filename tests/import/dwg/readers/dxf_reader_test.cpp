#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "import/dwg/model/drawn_entities.h"
#include "import/dwg/model/table_items.h"
#include "import/dwg/model/text_codepages.h"
#include "import/dwg/readers/dxf_reader.h"

namespace jv::dwg {
namespace {

// Pairs written one per line: "code\nvalue\n".
std::string Dxf(const std::vector<std::pair<int, std::string>>& Pairs) {
  std::string s;
  for (const auto& [code, value] : Pairs) s += std::to_string(code) + "\n" + value + "\n";
  return s;
}

std::unique_ptr<TcdDXFConverter> Read(const std::string& Text) {
  auto conv = std::make_unique<TcdDXFConverter>();
  std::istringstream in(Text);
  ReadDXFStream(*conv, in);
  return conv;
}

// The polyline the end cuts inside its vertex run, whose vertex lacks its
// Y, is left out and named: more vertices may have followed.
TEST(DxfReader, TextWithoutEofEndsEveryOpenRun) {
  auto conv = Read(Dxf({{0, "SECTION"}, {2, "ENTITIES"}, {0, "LINE"}, {8, "A"}, {10, "1"}, {20, "2"}, {11, "3.5"},
                        {21, "4"}, {0, "POLYLINE"}, {66, "1"}, {0, "VERTEX"}, {10, "1"}}));
  ASSERT_EQ(conv->GetCount(csEntities), 1);
  auto* line = As<TcdDXFLine>(conv->GetEntity(0));
  ASSERT_NE(line, nullptr);
  EXPECT_DOUBLE_EQ(line->Point2.X, 3.5);
  EXPECT_EQ(line->Layer->Name, "A");
  EXPECT_TRUE(line->Layer->Used);
  EXPECT_EQ(conv->UnreadKinds, (std::map<std::string, int>{{"POLYLINE", 1}}));
  EXPECT_EQ(conv->Loading, 0);
}

TEST(DxfReader, NamesAreMatchedExactly) {
  for (const char* name : {"LINE ", "line", " LINE"}) {
    auto conv = Read(Dxf({{0, "SECTION"}, {2, "ENTITIES"}, {0, name}, {10, "1"}, {0, "LINE"}, {0, "ENDSEC"}, {0, "EOF"}}));
    EXPECT_EQ(conv->GetCount(csEntities), 1) << '"' << name << '"';
  }
}

TEST(DxfReader, HeaderKeepsItsNameAndNoLayerAndIsReadLazily) {
  const std::string text = Dxf({{0, "SECTION"},   {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1015"}, {9, "$CLAYER"},
                                {8, "WALLS"},     {9, "$DIMBLK"}, {2, "ARROW"},   {9, "$LTSCALE"}, {40, "2.5"},
                                {0, "ENDSEC"},    {0, "SECTION"}, {2, "ENTITIES"}, {0, "ENDSEC"}, {0, "EOF"}});
  auto conv = Read(text);
  auto* header = As<TcdDXFSection>(conv->Main->GetEntity(0));
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->Name, "HEADER");
  EXPECT_EQ(header->GetLayer(), nullptr);
  EXPECT_EQ(conv->GetCount(csLayers), 0);
  EXPECT_EQ(conv->HeadVar("$ACADVER", 1), "AC1015");
  EXPECT_DOUBLE_EQ(conv->GetLScale(), 2.5);
  // The header's end bounds the search.
  EXPECT_LT(conv->HeaderEnd, conv->SourceEnd);
  EXPECT_EQ(std::string(conv->HeaderEnd, 9), "0\nENDSEC\n");
}

// Fails the read when it has read `count` objects: an error inside the
// read, raised where the reader tells the converter of each object read.
struct FailAfter {
  int count;
};
TcdConverterEvent FailingOnRead(FailAfter& after) {
  return {[](void* d, TcdDXFConverter*) {
            if (--static_cast<FailAfter*>(d)->count == 0) throw std::runtime_error("failed here");
          },
          &after};
}

TEST(DxfReader, FailureNamesTheLineAndItsText) {
  std::vector<std::pair<int, std::string>> pairs = {{0, "SECTION"}, {2, "ENTITIES"}, {0, "OLE2FRAME"}};
  // Lines 1 to 6 are taken; 56 comment pairs bring the ENDSEC that ends
  // the frame's groups to lines 119 and 120.
  for (int i = 0; i < 56; ++i) pairs.push_back({999, "comment"});
  pairs.insert(pairs.end(), {{0, "ENDSEC"}, {0, "EOF"}});
  auto conv = std::make_unique<TcdDXFConverter>();
  FailAfter after{3};  // the root, the section, the frame
  conv->OnRead = FailingOnRead(after);
  std::istringstream in(Dxf(pairs));
  try {
    ReadDXFStream(*conv, in);
    FAIL() << "no error raised";
  } catch (const EdxfError& e) {
    EXPECT_EQ(std::string(e.what()), "DXF read error on line 120: ENDSEC\r\nfailed here");
  }
  EXPECT_EQ(conv->Loading, 0);
}

TEST(DxfReader, ReplacedTablesHandTheirItemsOnAndAreFreedOnce) {
  // A layer named before the TABLES section, then two LAYER tables: every
  // layer stays alive for the entities that point to it.
  auto conv = Read(Dxf({{0, "SECTION"}, {2, "ENTITIES"}, {0, "LINE"}, {8, "EARLY"}, {0, "ENDSEC"},
                        {0, "SECTION"}, {2, "TABLES"},   {0, "TABLE"}, {2, "LAYER"},  {0, "LAYER"},
                        {2, "FIRST"},   {0, "ENDTAB"},   {0, "TABLE"}, {2, "LAYER"},  {0, "LAYER"},
                        {2, "SECOND"},  {62, "-3"},      {0, "ENDTAB"}, {0, "ENDSEC"}, {0, "SECTION"},
                        {2, "ENTITIES"}, {0, "ENDSEC"},  {0, "EOF"}}));
  EXPECT_EQ(conv->GetCount(csLayers), 3);
  EXPECT_EQ(conv->LayerByName("EARLY")->Name, "EARLY");
  EXPECT_EQ(conv->LayerByName("SECOND")->GetVisible(), false);
  // The replaced tables stay, emptied, in the tables section.
  EXPECT_EQ(conv->GetSection(csTables)->GetCount(), 3);
  EXPECT_EQ(conv->GetSection(csTables)->GetEntity(0)->GetCount(), 0);
  // The second ENTITIES section took the first one's line over.
  EXPECT_EQ(conv->GetCount(csEntities), 1);
  EXPECT_EQ(conv->Main->GetCount(), 2);
}

// Lines that name their layers, with no table before them: each name makes
// one layer, whatever its case, and a table read after them takes them on.
TEST(DxfReader, LayersNamedByEntitiesAreMadeOncePerName) {
  const std::string text = Dxf({{0, "SECTION"}, {2, "ENTITIES"}, {0, "LINE"},   {8, "Walls"},  {0, "LINE"},
                                {8, "doors"},   {0, "LINE"},     {8, "WALLS"},  {0, "LINE"},   {8, "Doors"},
                                {0, "LINE"},    {8, "walls"},    {0, "ENDSEC"}, {0, "SECTION"}, {2, "TABLES"},
                                {0, "TABLE"},   {2, "LAYER"},    {0, "LAYER"},  {2, "WINDOWS"}, {0, "ENDTAB"},
                                {0, "ENDSEC"},  {0, "SECTION"},  {2, "ENTITIES"}, {0, "LINE"}, {8, "Windows"},
                                {0, "LINE"},    {8, "DOORS"},    {0, "ENDSEC"}, {0, "EOF"}});
  // The same converter twice: the second read finds nothing of the first.
  auto conv = std::make_unique<TcdDXFConverter>();
  for (int read = 0; read < 2; ++read) {
    SCOPED_TRACE(read);
    std::istringstream in(text);
    ReadDXFStream(*conv, in);
    ASSERT_EQ(conv->GetCount(csLayers), 3);
    std::vector<std::string> names;
    for (int i = 0; i < conv->GetCount(csLayers); ++i) names.push_back(As<TcdDXFLayer>(conv->GetLayer(i))->Name);
    EXPECT_EQ(names, (std::vector<std::string>{"Walls", "doors", "WINDOWS"}));
    const int count = conv->GetCount(csEntities);
    ASSERT_GE(count, 2);
    EXPECT_EQ(conv->GetEntity(count - 2)->GetLayer(), conv->LayerByName("windows"));
    EXPECT_EQ(conv->GetEntity(count - 1)->GetLayer(), conv->LayerByName("DOORS"));
    EXPECT_EQ(conv->GetCount(csLayers), 3);
  }
}

TEST(DxfReader, TablesThatCannotBeKeptTakeNoSlot) {
  // A polyline keeps vertices only; an unknown object keeps nothing.
  for (const char* holder : {"POLYLINE", "UNKNOWN"}) {
    SCOPED_TRACE(holder);
    auto conv = Read(Dxf({{0, "SECTION"}, {2, "TABLES"},   {0, "TABLE"},  {2, "LAYER"}, {0, "LAYER"},
                          {2, "A"},       {0, "ENDTAB"},   {0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"},
                          {0, "LINE"},    {8, "A"},        {0, holder},   {66, "1"},    {0, "TABLE"},
                          {2, "LAYER"},   {0, "ENDTAB"},   {0, "SEQEND"}, {0, "TABLE"}, {2, "LAYER"},
                          {0, "ENDTAB"},  {0, "ENDSEC"},   {0, "EOF"}}));
    auto* line = As<TcdDXFLine>(conv->GetEntity(0));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->Layer->Name, "A");
    EXPECT_EQ(conv->LayerByName("A"), line->Layer);
  }
}

TEST(DxfReader, ATableBeingReadWhenTheReadFailsStaysWithItsSection) {
  auto conv = std::make_unique<TcdDXFConverter>();
  FailAfter after{5};  // the root, the section, the table, the layer, the frame
  conv->OnRead = FailingOnRead(after);
  std::istringstream in(Dxf({{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LAYER"}, {0, "LAYER"}, {2, "A"},
                             {0, "OLE2FRAME"}, {310, "D0CF"}, {0, "ENDTAB"}}));
  EXPECT_THROW(ReadDXFStream(*conv, in), EdxfError);
  EXPECT_EQ(conv->LayerByName("A")->Name, "A");
  EXPECT_EQ(conv->GetCount(csLayers), 1);
}

TEST(DxfReader, ASectionStillBeingReadIsNotReplaced) {
  auto conv = Read(Dxf({{0, "SECTION"}, {2, "ENTITIES"}, {0, "SECTION"}, {2, "ENTITIES"}, {0, "LINE"},
                        {0, "ENDSEC"}, {0, "LINE"}, {0, "ENDSEC"}, {0, "EOF"}}));
  EXPECT_EQ(conv->Main->GetCount(), 1);
  EXPECT_EQ(conv->GetCount(csEntities), 2);
}

TEST(DxfReader, DeepNestingEndsWithoutExhaustingTheStack) {
  std::string text;
  for (int i = 0; i < 200000; ++i) text += "0\nPOLYLINE\n66\n1\n";
  auto conv = Read(text);
  EXPECT_GT(conv->Main->GetCount(), 0);
}

// From AC1021 on the texts are UTF-8 whatever $DWGCODEPAGE says; before
// it they follow the code page.
TEST(DxfReader, TextsOfR2007OnAreUtf8) {
  const std::string japanese = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE6\x96\x87\xE5\xAD\x97";
  const struct {
    const char* version;
    std::u16string expected;
    bool marked = false;  // the text starts with the byte-order mark of UTF-8
  } rows[] = {{"AC1021", u"\u65E5\u672C\u8A9E\u306E\u6587\u5B57"},
              {"AC1032", u"\u65E5\u672C\u8A9E\u306E\u6587\u5B57"},
              // Read by its code page, 1252: one character a byte.
              {"AC1018", StrToUnicode(1252, japanese)},
              // The mark says UTF-8, whatever the version and code page say.
              {"AC1018", u"\u65E5\u672C\u8A9E\u306E\u6587\u5B57", true},
              {"AC1009", u"\u65E5\u672C\u8A9E\u306E\u6587\u5B57", true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.version) + (row.marked ? " marked" : ""));
    const std::string mark = row.marked ? "\xEF\xBB\xBF" : "";
    auto conv = Read(mark + Dxf({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, row.version}, {9, "$DWGCODEPAGE"},
                                 {3, "ANSI_1252"}, {0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"}, {0, "TEXT"},
                                 {10, "0"}, {20, "0"}, {40, "2.5"}, {1, japanese}, {0, "ENDSEC"}, {0, "EOF"}}));
    auto* text = As<TcdDXFText>(conv->GetEntity(0));
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->UnicodeText == row.expected);
  }
}

// The file's degree and weights shape the spline; a leader's group 71 is
// its arrow, and its spline path runs through its vertices.
TEST(DxfReader, SplineDegreeWeightsAndSplineLeaders) {
  auto conv = Read(Dxf({{0, "SECTION"}, {2, "ENTITIES"},
                        {0, "SPLINE"}, {70, "12"}, {71, "2"}, {72, "6"}, {73, "3"},
                        {40, "0"}, {40, "0"}, {40, "0"}, {40, "1"}, {40, "1"}, {40, "1"},
                        {41, "1"}, {41, "0.7071067811865476"}, {41, "1"},
                        {10, "10"}, {20, "0"}, {10, "10"}, {20, "10"}, {10, "0"}, {20, "10"},
                        {0, "LEADER"}, {71, "0"}, {72, "1"}, {76, "3"},
                        {10, "0"}, {20, "0"}, {10, "5"}, {20, "5"}, {10, "10"}, {20, "5"},
                        {0, "ENDSEC"}, {0, "EOF"}}));
  auto* spline = As<TcdDXFSpline>(conv->GetEntity(0));
  ASSERT_NE(spline, nullptr);
  ASSERT_GT(spline->PolyPoints.size(), 10u);
  for (const TFPoint& p : spline->PolyPoints) EXPECT_NEAR(std::hypot(p.X, p.Y), 10, 1e-6);  // a quarter circle
  auto* leader = As<TcdDXFLeader>(conv->GetEntity(1));
  ASSERT_NE(leader, nullptr);
  EXPECT_EQ(leader->HasArrow, 0);
  EXPECT_GT(leader->PolyPoints.size(), 10u);
  EXPECT_TRUE(std::any_of(leader->PolyPoints.begin(), leader->PolyPoints.end(),
                          [](const TFPoint& p) { return std::hypot(p.X - 5, p.Y - 5) < 1e-9; }));
}

TEST(DxfReader, EventsAndSourcePositions) {
  const std::string text = Dxf({{0, "SECTION"}, {2, "ENTITIES"}, {0, "CIRCLE"}, {40, "2"}, {0, "ENDSEC"}, {0, "EOF"}});
  struct Counts {
    int begin = 0, read = 0, end = 0, created = 0;
  } counts;
  auto conv = std::make_unique<TcdDXFConverter>();
  conv->OnBeginRead = {[](void* d, TcdDXFConverter*) { ++static_cast<Counts*>(d)->begin; }, &counts};
  conv->OnRead = {[](void* d, TcdDXFConverter*) { ++static_cast<Counts*>(d)->read; }, &counts};
  conv->OnEndRead = {[](void* d, TcdDXFConverter*) { ++static_cast<Counts*>(d)->end; }, &counts};
  conv->OnCreate = {[](void* d, TcdDXFEntity*) { ++static_cast<Counts*>(d)->created; }, &counts};
  std::istringstream in(text);
  ReadDXFStream(*conv, in);
  EXPECT_EQ(counts.begin, 1);
  EXPECT_EQ(counts.end, 1);
  EXPECT_EQ(counts.created, 2);  // the section and the circle
  // Root, section, circle and ENDSEC; the EOF ends the read.
  EXPECT_EQ(counts.read, 4);
  auto* circle = conv->GetEntity(0);
  ASSERT_NE(circle, nullptr);
  EXPECT_EQ(std::string(circle->GetSrcStart(), 9), "0\nCIRCLE\n");
  EXPECT_EQ(std::string(circle->GetSrcEnd(), 9), "0\nENDSEC\n");
}

// An old library writes a second ENDSEC inside the HEADER and goes on with
// its variables: they are looked up in the header, and the drawing after
// it is read whole.
TEST(DxfReader, HeaderVariablesAfterASecondEndsecAreTheHeaders) {
  auto conv = std::make_unique<TcdDXFConverter>();
  std::istringstream in(Dxf({{0, "SECTION"}, {2, "HEADER"}, {9, "$HANDSEED"}, {5, "FFFF"}, {0, "ENDSEC"},
                             {9, "$LTSCALE"}, {40, "2.5"}, {0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"},
                             {0, "LINE"}, {10, "1"}, {11, "2"}, {0, "ENDSEC"}, {0, "EOF"}}));
  EXPECT_FALSE(ReadDXFStream(*conv, in));
  EXPECT_EQ(conv->HeadVar("$LTSCALE", 40), "2.5");
  EXPECT_EQ(conv->GetCount(csEntities), 1);
}

// Whether a read says it was cut short: only a text read up to its 0/EOF
// is whole. A stray ENDSEC after a section is passed over and the rest
// read; a binary DXF is not read as text at all.
struct CutRow {
  const char* name;
  std::string text;
  bool cut;
  int entities;
};

class DxfCutShort : public testing::TestWithParam<CutRow> {};

TEST_P(DxfCutShort, OnlyATextReadToItsEofIsWhole) {
  auto conv = std::make_unique<TcdDXFConverter>();
  std::istringstream in(GetParam().text);
  EXPECT_EQ(ReadDXFStream(*conv, in), GetParam().cut);
  EXPECT_EQ(conv->GetCount(csEntities), GetParam().entities);
}

const std::string kLine = Dxf({{0, "SECTION"}, {2, "ENTITIES"}, {0, "LINE"}, {10, "1"}, {11, "2"}, {0, "ENDSEC"}});

INSTANTIATE_TEST_SUITE_P(
    DxfReader, DxfCutShort,
    testing::Values(CutRow{"Whole", kLine + Dxf({{0, "EOF"}}), false, 1},
                    CutRow{"EofWithoutLineEnd", kLine + "0\nEOF", false, 1},
                    CutRow{"EofWithBlanksAndCarriageReturns", kLine + "  0\r\nEOF  \r\n", false, 1},
                    CutRow{"TrashAfterEof", kLine + Dxf({{0, "EOF"}}) + "garbage\n\x01\x02", false, 1},
                    CutRow{"NoEof", kLine, true, 1},
                    CutRow{"CutInsideEof", kLine + "0\nEO", true, 1},
                    // The line lacks its Y and its end: left out.
                    CutRow{"CutInsideAnEntity", Dxf({{0, "SECTION"}, {2, "ENTITIES"}, {0, "LINE"}, {10, "1"}}), true, 0},
                    CutRow{"Empty", "", true, 0},
                    // The byte-order mark of UTF-8 is passed over at the start.
                    CutRow{"ByteOrderMarkFirst", "\xEF\xBB\xBF" + kLine + Dxf({{0, "EOF"}}), false, 1},
                    CutRow{"ByteOrderMarkAlone", "\xEF\xBB\xBF", true, 0},
                    CutRow{"StrayEndsecBeforeTheEntities",
                           Dxf({{0, "SECTION"}, {2, "TABLES"}, {0, "ENDSEC"}, {0, "ENDSEC"}}) + kLine + Dxf({{0, "EOF"}}),
                           false, 1},
                    CutRow{"Binary", std::string("AutoCAD Binary DXF\r\n\x1a\0\0\0SECTION\0\x02\0ENTITIES\0", 43), false, 0},
                    // Damage inside: the pairs may be out of step from there.
                    CutRow{"LetterForALineBreak",
                           Dxf({{0, "SECTION"}, {2, "ENTITIES"}, {0, "LINE"}, {10, "1k20"}, {11, "2"}, {0, "ENDSEC"},
                                {0, "EOF"}}),
                           true, 1},
                    CutRow{"CodeThatIsNoNumber",
                           "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n1\n2.5\n2\n0\nENDSEC\n0\nEOF\n", true, 1},
                    CutRow{"IntegerThatIsNoNumber",
                           Dxf({{0, "SECTION"}, {2, "ENTITIES"}, {0, "LINE"}, {62, "red"}, {0, "ENDSEC"}, {0, "EOF"}}),
                           true, 1},
                    CutRow{"NulInAValue", std::string("0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n1\0\n0\nENDSEC\n0\nEOF\n", 49),
                           true, 1},
                    CutRow{"NumbersOfEveryShape",
                           Dxf({{0, "SECTION"}, {2, "ENTITIES"}, {0, "LINE"}, {10, " +1.5E+02 "}, {20, "-.5"},
                                {11, "2"}, {62, "  -7"}, {420, "4294967295"}, {0, "ENDSEC"}, {0, "EOF"}}),
                           false, 1},
                    CutRow{"NulsAfterEof", kLine + Dxf({{0, "EOF"}}) + std::string(8, '\0'), false, 1}),
    [](const auto& i) { return std::string(i.param.name); });

// Plain decimals are read straight; the value must be the one the number
// reader gives for the text, to the last bit (the sign of zero too), and
// the forms the straight road leaves alone still go the long way.
struct NumberRow {
  const char* name;
  const char* text;
};

class DxfNumberTest : public testing::TestWithParam<NumberRow> {};

TEST_P(DxfNumberTest, ReadAsTheNumberReaderReadsIt) {
  auto conv = std::make_unique<TcdDXFConverter>();
  std::istringstream in(Dxf({{0, "SECTION"}, {2, "ENTITIES"}, {0, "LINE"}, {10, GetParam().text}, {0, "ENDSEC"}, {0, "EOF"}}));
  EXPECT_FALSE(ReadDXFStream(*conv, in));
  auto* line = As<TcdDXFLine>(conv->GetEntity(0));
  ASSERT_NE(line, nullptr);
  const double expected = std::strtod(GetParam().text, nullptr);
  EXPECT_EQ(std::bit_cast<uint64_t>(line->Point1.X), std::bit_cast<uint64_t>(expected))
      << line->Point1.X << " against " << expected;
}

INSTANTIATE_TEST_SUITE_P(
    DxfReader, DxfNumberTest,
    testing::Values(NumberRow{"Tenth", "0.1"}, NumberRow{"Coordinate", "4523.79553509819"},
                    NumberRow{"NearlyAThird", "0.30000000000000004"}, NumberRow{"NegativeZero", "-0"},
                    NumberRow{"NegativeZeroPointZero", "-0.000"}, NumberRow{"TwoToTheFiftyThird", "9007199254740992"},
                    NumberRow{"OnePastTwoToTheFiftyThird", "9007199254740993"},
                    NumberRow{"EighteenDigits", "123456789012345678"}, NumberRow{"NineteenDigits", "1234567890.123456789"},
                    NumberRow{"TinyWithLeadingZeros", "0.000000000000000001"}, NumberRow{"PointLast", "12."},
                    NumberRow{"PointFirst", ".5"}, NumberRow{"PlusPointFirst", "+.5"}, NumberRow{"Minus", "-2.5"},
                    NumberRow{"Blanks", "  12.25\t"}, NumberRow{"Exponent", "1.5E-7"}, NumberRow{"Integer", "42"},
                    // Too small for the doubles: 0, and no damage.
                    NumberRow{"PastTheSmallestDouble", "1e-400"}, NumberRow{"SmallestDouble", "4.9e-324"}),
    [](const testing::TestParamInfo<NumberRow>& i) { return std::string(i.param.name); });

// A number no drawing has (NaN, an infinity, past the doubles), spelled as
// the number reader reads it, is damage of the entity holding it: the
// entity is left out and counted by its name, the read goes on in step
// (the line after it is read, the text is not cut short), and the
// converter says the values were damaged. The same words where no number
// belongs are texts.
struct DamagedValueRow {
  const char* name;
  std::vector<std::pair<int, std::string>> entities;  // before a sound line
  std::map<std::string, int> unread;
  bool damaged = true;
  std::vector<std::pair<int, std::string>> before = {};  // sections before ENTITIES
  int kept = 0;  // entities of the row that stay
};

class DxfDamagedValue : public testing::TestWithParam<DamagedValueRow> {};

TEST_P(DxfDamagedValue, LeavesTheEntityOutAndReadsOn) {
  const DamagedValueRow& row = GetParam();
  std::vector<std::pair<int, std::string>> pairs = row.before;
  pairs.insert(pairs.end(), {{0, "SECTION"}, {2, "ENTITIES"}});
  pairs.insert(pairs.end(), row.entities.begin(), row.entities.end());
  pairs.insert(pairs.end(), {{0, "LINE"}, {10, "0"}, {11, "100"}, {0, "ENDSEC"}, {0, "EOF"}});
  auto conv = std::make_unique<TcdDXFConverter>();
  std::istringstream in(Dxf(pairs));
  EXPECT_FALSE(ReadDXFStream(*conv, in));
  EXPECT_EQ(conv->UnreadKinds, row.unread);
  EXPECT_EQ(conv->DamagedValues, row.damaged);
  const int count = conv->GetCount(csEntities);
  ASSERT_GT(count, 0);
  auto* line = As<TcdDXFLine>(conv->GetEntity(count - 1));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->Point2.X, 100);
  EXPECT_EQ(count, 1 + row.kept);
}

using Pairs = std::vector<std::pair<int, std::string>>;
Pairs Arc(const std::string& start) { return {{0, "ARC"}, {40, "5"}, {50, start}, {51, "90"}}; }

INSTANTIATE_TEST_SUITE_P(
    DxfReader, DxfDamagedValue,
    testing::Values(
        DamagedValueRow{"ArcStartNan", Arc("nan"), {{"ARC", 1}}},
        DamagedValueRow{"ArcStartNanInCapitals", Arc("NaN"), {{"ARC", 1}}},
        DamagedValueRow{"ArcStartInf", Arc("inf"), {{"ARC", 1}}},
        DamagedValueRow{"ArcStartMinusInf", Arc("-inf"), {{"ARC", 1}}},
        DamagedValueRow{"ArcStartPlusInfinity", Arc(" +Infinity "), {{"ARC", 1}}},
        DamagedValueRow{"ArcStartNanWithPayload", Arc("nan(7)"), {{"ARC", 1}}},
        DamagedValueRow{"ArcStartPastTheDoubles", Arc("1e309"), {{"ARC", 1}}},
        DamagedValueRow{"ArcStartPastTheDoublesBelowZero", Arc("-12.5e400"), {{"ARC", 1}}},
        DamagedValueRow{"ArcStartOfFourHundredDigits", Arc(std::string(400, '9')), {{"ARC", 1}}},
        DamagedValueRow{"LineEndsNan", {{0, "LINE"}, {10, "nan"}, {20, "nan"}, {11, "nan"}, {21, "nan"}}, {{"LINE", 1}}},
        DamagedValueRow{"EllipseStartParameterNan",
                        {{0, "ELLIPSE"}, {11, "10"}, {40, "0.5"}, {41, "nan"}, {42, "1"}}, {{"ELLIPSE", 1}}},
        DamagedValueRow{"EllipseEndParameterInf",
                        {{0, "ELLIPSE"}, {11, "10"}, {40, "0.5"}, {41, "0"}, {42, "inf"}}, {{"ELLIPSE", 1}}},
        DamagedValueRow{"TextHeightNan", {{0, "TEXT"}, {40, "nan"}, {1, "ABC"}}, {{"TEXT", 1}}},
        DamagedValueRow{"TextRotationInf", {{0, "TEXT"}, {40, "2.5"}, {50, "inf"}, {1, "ABC"}}, {{"TEXT", 1}}},
        // The same in an integer group: read as 0, the text stayed, left-aligned.
        DamagedValueRow{"TextAlignmentNan", {{0, "TEXT"}, {40, "2.5"}, {1, "ABC"}, {72, "nan"}}, {{"TEXT", 1}}},
        DamagedValueRow{"LineColourMinusInf", {{0, "LINE"}, {62, "-inf"}, {11, "5"}}, {{"LINE", 1}}},
        DamagedValueRow{"LwpolylineFlagsPastTheDoubles",
                        {{0, "LWPOLYLINE"}, {90, "2"}, {70, "1e309"}, {10, "0"}, {20, "0"}, {10, "5"}, {20, "1"}},
                        {{"LWPOLYLINE", 1}}},
        DamagedValueRow{"MTextHeightNan", {{0, "MTEXT"}, {40, "nan"}, {1, "ABC"}}, {{"MTEXT", 1}}},
        DamagedValueRow{"InsertAngleNan", {{0, "INSERT"}, {2, "B"}, {50, "nan"}}, {{"INSERT", 1}}},
        DamagedValueRow{"HatchPatternAngleNan",
                        {{0, "HATCH"}, {2, "ANSI31"}, {70, "0"}, {91, "0"}, {78, "1"}, {53, "nan"}, {43, "0"}},
                        {{"HATCH", 1}}},
        // A part's damage is the whole's.
        DamagedValueRow{"PolylineVertexNan",
                        {{0, "POLYLINE"}, {66, "1"}, {0, "VERTEX"}, {10, "0"}, {0, "VERTEX"}, {10, "nan"},
                         {0, "SEQEND"}},
                        {{"POLYLINE", 1}}},
        DamagedValueRow{"InsertAttributeHeightInf",
                        {{0, "INSERT"}, {2, "B"}, {66, "1"}, {0, "ATTRIB"}, {40, "inf"}, {1, "A"}, {0, "SEQEND"}},
                        {{"INSERT", 1}}},
        DamagedValueRow{"LwpolylineVertexPastTheDoubles",
                        {{0, "LWPOLYLINE"}, {90, "2"}, {10, "0"}, {20, "0"}, {10, "5"}, {20, "1e309"}},
                        {{"LWPOLYLINE", 1}}},
        DamagedValueRow{"OleFrameDataThatIsNoHex", {{0, "OLE2FRAME"}, {310, "D0CF11E0FV"}, {310, "00"}},
                        {{"OLE2FRAME", 1}}},
        // Of a kind no reader reads: counted once.
        DamagedValueRow{"UnreadKindHoldingNan", {{0, "RAY"}, {10, "nan"}}, {{"RAY", 1}}},
        // A block keeps its other entities; what it left out is counted once.
        DamagedValueRow{"BlockLineNan", {}, {{"LINE", 1}}, true,
                        {{0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"}, {2, "B"}, {0, "LINE"}, {10, "nan"},
                         {0, "CIRCLE"}, {40, "1"}, {0, "ENDBLK"}, {0, "ENDSEC"}}},
        // Damage where no entity is drawn is damage all the same; 0 is kept.
        DamagedValueRow{"HeaderExtentsNan", {}, {}, true,
                        {{0, "SECTION"}, {2, "HEADER"}, {9, "$EXTMIN"}, {10, "nan"}, {20, "0"}, {0, "ENDSEC"}}},
        DamagedValueRow{"BlockBaseInf", {}, {}, true,
                        {{0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"}, {2, "B"}, {10, "inf"}, {0, "ENDBLK"},
                         {0, "ENDSEC"}}},
        // Texts, names and handles spelled like numbers are no damage.
        DamagedValueRow{"WordsWhereTextsBelong",
                        {{0, "TEXT"}, {8, "inf"}, {40, "2.5"}, {1, "nan"}, {0, "HATCH"}, {8, "NaN"}, {2, "INF"},
                         {70, "1"}},
                        {}, false, {}, 2},
        DamagedValueRow{"TooSmallForTheDoubles", Arc("1e-400"), {}, false, {}, 1}),
    [](const testing::TestParamInfo<DamagedValueRow>& i) { return std::string(i.param.name); });

// The block of a damaged entity's insert is still read: the block and its
// sound entities stay with the converter.
TEST(DxfReader, ABlockKeepsItsSoundEntities) {
  auto conv = Read(Dxf({{0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"}, {2, "B"}, {0, "LINE"}, {10, "nan"},
                        {0, "CIRCLE"}, {40, "1"}, {0, "ENDBLK"}, {0, "ENDSEC"}, {0, "EOF"}}));
  TcdDXFEntity* block = conv->GetBlock(0);
  ASSERT_NE(block, nullptr);
  ASSERT_EQ(block->GetCount(), 1);
  EXPECT_NE(As<TcdDXFCircle>(block->GetEntity(0)), nullptr);
}

}  // namespace
}  // namespace jv::dwg
