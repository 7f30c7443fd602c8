/*
 * Checks the DXF pair reader from two sides: its quick road for plain decimals, and its splitting
 * of a text into code and value pairs ahead of the parser. The decimal rows go to PlainDecimal
 * directly and are held against std::from_chars. For the second side, ReadBy loads a text with a
 * given chunk size and Describe writes the outcome down as a string, so that two whole reads are
 * compared with one string comparison. The rows are variants of one sound drawing, kSound, each
 * damaged, cut or stopped in its own way, and a last test cuts that drawing at each byte.
 */
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "import/dwg/model/drawn_entities.h"
#include "import/dwg/model/table_items.h"
#include "import/dwg/readers/dxf_pairs.h"
#include "import/dwg/readers/dxf_reader.h"

namespace jv::dwg {
namespace {

// A plain decimal must stop where its text stops, though the bytes after
// it are digits too, and give the number the number reader gives, to the
// last bit.
struct DecimalRow {
  // Becomes the end of the test's name, so GoogleTest needs it unique in the suite and made of
  // letters, digits or underscores.
  const char* name;
  std::string text;
  // Whether PlainDecimal must take the text. False does not mean malformed: "12345678E2" is a
  // number, but not one for this road.
  bool plain;
};

class DxfPlainDecimal : public testing::TestWithParam<DecimalRow> {};

TEST_P(DxfPlainDecimal, StopsAtTheTextsEndAndReadsAsTheNumberReader) {
  const std::string& text = GetParam().text;
  // The last tail would run on into the number if the length of the view were ignored: "7" would
  // read as 798765432109876543210.
  for (const std::string tail : {"", "\n", "98765432109876543210"}) {
    SCOPED_TRACE("tail \"" + tail + "\"");
    const std::string buffer = text + tail;
    const std::optional<double> v = PlainDecimal(std::string_view(buffer.data(), text.size()));
    ASSERT_EQ(v.has_value(), GetParam().plain);
    if (!v) continue;
    // std::from_chars takes a leading minus but no plus, so "+0.00000001" is handed over from its
    // second character.
    const size_t sign = text.starts_with('+') ? 1 : 0;
    double expected = 0;
    std::from_chars(text.data() + sign, text.data() + text.size(), expected);
    // Bits are compared because == would let -0 pass for 0, and a tolerance would hide an error in
    // the last place.
    EXPECT_EQ(std::bit_cast<uint64_t>(*v), std::bit_cast<uint64_t>(expected)) << *v << " against " << expected;
  }
}

// The refused rows sit just past a limit. 9007199254740993 is 2^53 + 1, which no double holds; ':'
// and '/' are the ASCII neighbours of '9' and '0', where a digit test off by one would show. The
// literal of HighByte is split because a hex escape takes in as many hex digits as follow it, and
// would swallow "45678".
INSTANTIATE_TEST_SUITE_P(
    DxfPairs, DxfPlainDecimal,
    testing::Values(DecimalRow{"OneDigit", "7", true}, DecimalRow{"SevenDigits", "1234567", true},
                    DecimalRow{"EightDigits", "12345678", true}, DecimalRow{"NineDigits", "123456789", true},
                    DecimalRow{"SixteenDigits", "1234567890123456", true},
                    DecimalRow{"EightAndEight", "12345678.87654321", true},
                    DecimalRow{"NegativeFraction", "-0.12345678", true}, DecimalRow{"PlusFraction", "+0.00000001", true},
                    DecimalRow{"Coordinate", "4523.79553509819", true},
                    DecimalRow{"EighteenDigits", "0.00000000012345678", true},
                    DecimalRow{"SixteenDigitsPastAnExactDouble", "9876543210987654", false},
                    DecimalRow{"NineteenDigits", "1234567890.123456789", false},
                    DecimalRow{"PastTwoToTheFiftyThird", "9007199254740993", false},
                    DecimalRow{"LetterAmongEight", "1234a678", false}, DecimalRow{"TwoPoints", "12345678.1.2", false},
                    DecimalRow{"ColonAfterNine", "9:", false}, DecimalRow{"SlashBeforeZero", "/0", false},
                    DecimalRow{"HighByte", "12\xb3" "45678", false}, DecimalRow{"Empty", "", false},
                    DecimalRow{"PointOnly", ".", false}, DecimalRow{"Exponent", "12345678E2", false}),
    [](const testing::TestParamInfo<DecimalRow>& i) { return std::string(i.param.name); });

// What a read gives, in text: the model's objects, the reader's end
// state and its error. Two reads of one text must give the same.
std::string Describe(TcdDXFEntity* e, const char* base, int depth) {
  char line[512];
  const TcdDXFLayer* layer = e->GetLayer();
  // Two reads hold their texts at different addresses, so positions are given as distances from
  // the start of the source, with -1 for none.
  const auto offset = [base](const char* p) { return p ? static_cast<long>(p - base) : -1L; };
  std::snprintf(line, sizeof line, "%*s%s h%d src %ld-%ld layer %s colour %d", depth * 2, "", e->ClassName(),
                e->GetHandle(), offset(e->GetSrcStart()), offset(e->GetSrcEnd()), layer ? layer->Name.c_str() : "-",
                e->GetColor());
  std::string s = line;
  // std::to_string keeps six decimals of a double, so values that differ further down would look
  // equal; the bit patterns show them.
  if (const auto* pen = As<TcdDXFPenLine>(e))
    s += " p1 " + std::to_string(pen->Point1.X) + "," + std::to_string(std::bit_cast<uint64_t>(pen->Point1.Y));
  if (const auto* l = As<TcdDXFLine>(e)) s += " p2 " + std::to_string(std::bit_cast<uint64_t>(l->Point2.X));
  if (const auto* c = As<TcdDXFCircle>(e)) s += " r " + std::to_string(std::bit_cast<uint64_t>(c->Radius));
  if (const auto* t = As<TcdDXFText>(e)) s += " text " + std::to_string(t->GetUnicodeText().size());
  s += "\n";
  // Children follow their parent, two blanks deeper, so a change of order or of nesting changes
  // the text as well.
  for (int i = 0; i < e->GetCount(); ++i)
    if (TcdDXFEntity* child = e->GetEntity(i)) s += Describe(child, base, depth + 1);
  return s;
}

// Reads Text, split ahead PairsAhead pairs a chunk (0: as it is read),
// stopped from outside after StopAfter objects (0: not stopped).
std::string ReadBy(const std::string& Text, size_t PairsAhead, int StopAfter = 0) {
  auto conv = std::make_unique<TcdDXFConverter>();
  std::istringstream in(Text);
  conv->SetSourceStream(in);
  // The callback is a plain function with a void pointer and can capture nothing, so the converter
  // and the count travel in this struct, which has to outlive Load.
  struct Stop {
    TcdDXFConverter* conv;
    int left;
  } stop{conv.get(), StopAfter};
  if (StopAfter > 0)
    conv->OnRead = {[](void* d, TcdDXFConverter*) {
                      auto* s = static_cast<Stop*>(d);
                      // Equal to zero, not below it: objects reported after the stop take the
                      // count negative and do not stop the load again.
                      if (--s->left == 0) s->conv->StopLoading();
                    },
                    &stop};
  TdxfReader reader(*conv);
  reader.ReadAheadFrom = PairsAhead > 0 ? 0 : SIZE_MAX;
  reader.ReadAheadPairs = PairsAhead;
  std::string s;
  // The error becomes part of the description and the code goes on, so the state that a failed
  // read leaves behind is compared too.
  try {
    reader.Load();
  } catch (const EdxfError& e) {
    s += std::string("error ") + e.what() + "\n";
  }
  char line[256];
  // Value is copied into a string because %s needs a terminating NUL.
  std::snprintf(line, sizeof line,
                "cut %d damaged %d values %d eof %d notread %d line %d code %d value %s loaded %d\n",
                reader.CutShort, reader.Damaged, conv->DamagedValues, reader.ReachedEof, reader.NotRead, reader.LineNo,
                reader.Code, std::string(reader.Value).c_str(), static_cast<int>(conv->LoadedCount));
  s += line;
  for (const auto& [kind, count] : conv->UnreadKinds) s += "unread " + kind + " " + std::to_string(count) + "\n";
  const char* base = conv->Source ? conv->Source->data() : nullptr;
  s += Describe(conv->Main.get(), base, 0);
  for (const auto& def : conv->ImageDefs) s += Describe(def.get(), base, 0);
  return s;
}

std::string PairLines(const std::vector<std::pair<int, std::string>>& Pairs, const char* Break = "\n") {
  std::string s;
  for (const auto& [code, value] : Pairs) s += std::to_string(code) + Break + value + Break;
  return s;
}

// RoadRows changes this list by position and by searching its text: entry 16 is the line's group
// 30, entry 23 the circle's group 40. Inserting or removing pairs means adjusting those places.
const std::vector<std::pair<int, std::string>> kSound = {
    {0, "SECTION"}, {2, "TABLES"},   {0, "TABLE"},  {2, "LAYER"},     {0, "LAYER"},   {2, "WALLS"},
    {62, "3"},      {0, "ENDTAB"},   {0, "ENDSEC"}, {0, "SECTION"},   {2, "ENTITIES"}, {0, "LINE"},
    {5, "1A"},      {8, "WALLS"},    {10, "4523.79553509819"},        {20, "-0.125"}, {30, "0"},
    {11, "12345678.87654321"},       {21, "1e3"},   {0, "CIRCLE"},    {8, "0"},       {10, "1"},
    {20, "2"},      {40, " 2.5\t"}, {0, "TEXT"},   {10, "0"},        {20, "0"},      {40, "2.5"},
    {1, "ABC"},     {0, "POLYLINE"}, {66, "1"},     {0, "VERTEX"},    {10, "1"},      {0, "VERTEX"},
    {10, "2"},      {0, "SEQEND"},   {0, "BOGUS"},  {0, "ENDSEC"},    {0, "EOF"}};

struct RoadRow {
  const char* name;
  std::string text;
  int stop_after = 0;
};

class DxfReadAhead : public testing::TestWithParam<RoadRow> {};

// The text split ahead on a thread, in chunks of every size from one pair,
// reads as the text split as it is read: the same objects, the same
// damage, the same end and the same error.
TEST_P(DxfReadAhead, ReadsAsTheTextSplitAsItIsRead) {
  const std::string expected = ReadBy(GetParam().text, 0, GetParam().stop_after);
  // One pair a chunk puts a boundary after each pair, while 4096 holds all 39 pairs of kSound at
  // once.
  for (const size_t pairs : {1, 2, 3, 7, 4096}) {
    SCOPED_TRACE("pairs a chunk " + std::to_string(pairs));
    EXPECT_EQ(ReadBy(GetParam().text, pairs, GetParam().stop_after), expected);
  }
}

std::vector<RoadRow> RoadRows() {
  std::vector<std::pair<int, std::string>> badNumber = kSound;
  badNumber[16].second = "1k20";
  std::vector<std::pair<int, std::string>> comments = {{0, "SECTION"}, {2, "ENTITIES"}, {0, "OLE2FRAME"}};
  // The comments push the data away from its frame: at 7 pairs a chunk the frame, pair 2, is in
  // the first chunk and the 310 group, pair 23, in the fourth.
  for (int i = 0; i < 20; ++i) comments.push_back({999, "comment"});
  comments.push_back({310, "ZZ"});
  comments.push_back({0, "ENDSEC"});
  std::string blankLines = PairLines(kSound);
  blankLines.insert(blankLines.find("0\nCIRCLE"), "\n\n\n");
  std::string codeText = PairLines(kSound);
  codeText.replace(codeText.find("20\n2\n"), 2, "2.5");
  std::vector<std::pair<int, std::string>> noDrawingHas = kSound;
  noDrawingHas[16].second = "nan";    // the Z of the line's start
  noDrawingHas[23].second = "1e999";  // the circle's radius
  std::string nul = PairLines(kSound);
  // The length is given because the string would otherwise end at the NUL, after "A".
  nul.replace(nul.find("ABC"), 3, std::string("A\0C", 3));
  const std::string utf8 = PairLines({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1021"}, {0, "ENDSEC"},
                                {0, "SECTION"}, {2, "ENTITIES"}, {0, "TEXT"}, {10, "1"}, {40, "2"},
                                {1, "\xE6\x97\xA5\xE6\x9C\xAC"}, {0, "ENDSEC"}, {0, "EOF"}});
  // CutInsideAnEntity keeps 20 characters from "CIRCLE" on, which ends it right after the "2" of
  // group 20, with no line end and no radius.
  return {
      {"Sound", PairLines(kSound)},
      {"CarriageReturns", PairLines(kSound, "\r\n")},
      {"BlankLinesBeforeACode", blankLines},
      {"NoLineEndAtTheEnd", PairLines(kSound).substr(0, PairLines(kSound).size() - 1)},
      {"TrashAfterEof", PairLines(kSound) + "garbage\n\x01\x02\n0\n"},
      {"CutInsideAnEntity", PairLines(kSound).substr(0, PairLines(kSound).find("CIRCLE") + 20)},
      {"BadNumber", PairLines(badNumber)},
      {"CodeThatIsNoNumber", codeText},
      {"NulInAValue", nul},
      {"Utf8Texts", utf8},
      {"DataThatIsNoHex", PairLines(comments)},
      {"NumbersNoDrawingHas", PairLines(noDrawingHas)},
      {"Empty", ""},
      {"StoppedAfterTheLine", PairLines(kSound), 10},
      {"StoppedAtOnce", PairLines(kSound), 1},
  };
}

INSTANTIATE_TEST_SUITE_P(DxfPairs, DxfReadAhead, testing::ValuesIn(RoadRows()),
                         [](const testing::TestParamInfo<RoadRow>& i) { return std::string(i.param.name); });

// Cut at every byte, so at every place in a pair and at every chunk
// boundary: the two roads still agree.
TEST(DxfPairs, EveryCutReadsTheSameOnBothRoads) {
  const std::string text = PairLines(kSound, "\r\n");
  // The bound is inclusive, so both the empty text and the whole one are read.
  for (size_t cut = 0; cut <= text.size(); ++cut) {
    const std::string part = text.substr(0, cut);
    const std::string expected = ReadBy(part, 0);
    for (const size_t pairs : {1, 2, 5}) ASSERT_EQ(ReadBy(part, pairs), expected) << "cut at " << cut << ", " << pairs;
  }
}

}  // namespace
}  // namespace jv::dwg
