#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "import/dwg/model/converter.h"
#include "import/dwg/model/drawn_entities.h"

namespace jv::dwg {
namespace {

std::unique_ptr<TcdDXFMText> MTextOf(const std::string& Value, double Height = 1) {
  auto m = std::make_unique<TcdDXFMText>();
  m->Text = Value;
  m->Height = Height;
  return m;
}

std::vector<TcdDXFText*> Children(const TcdDXFMText& M) {
  std::vector<TcdDXFText*> r;
  for (const auto& e : M.Block->Entities) r.push_back(static_cast<TcdDXFText*>(e.get()));
  return r;
}

using Strings = std::vector<std::string>;

Strings TextsOf(const std::vector<TcdDXFText*>& Kids) {
  Strings r;
  for (const TcdDXFText* k : Kids) r.push_back(k->Text);
  return r;
}

// Lays out one multi-line text and keeps it while the test looks at it.
class MTextLayout : public testing::Test {
 protected:
  std::vector<TcdDXFText*> Lay(const std::string& Value, double Height = 1, float Width = 0,
                               uint8_t Attachment = 1) {
    m = MTextOf(Value, Height);
    m->ReferenceWidth = Width;
    m->Attachment = Attachment;
    m->Loaded(&conv);
    return Children(*m);
  }

  TcdDXFConverter conv;
  std::unique_ptr<TcdDXFMText> m;
};

TEST_F(MTextLayout, EmptyValueGivesAnEmptyBlockStillPlaced) {
  EXPECT_TRUE(Lay("", 1, 10, 2).empty());
  EXPECT_EQ(m->Block->BasePoint.X, 5);
  EXPECT_EQ(PtXMat({5, 0, 0}, m->Matrix).X, 0);
}

TEST_F(MTextLayout, LineFeedStartsALineOnePitchLower) {
  auto kids = Lay("A\\PB");
  ASSERT_EQ(TextsOf(kids), (Strings{"A", "B"}));
  EXPECT_EQ(kids[1]->StartPoint.X, 0);
  const double drop = kids[0]->StartPoint.Y - kids[1]->StartPoint.Y;
  EXPECT_NEAR(drop, 1.6, 0.1);
}

// A ";" that closes a code goes with the code; any other is text.
TEST_F(MTextLayout, SemicolonOutsideACodeIsText) {
  const struct {
    const char* value;
    Strings texts;
  } cases[] = {
      {"A;B", {"A;B"}},
      {"X;Y;", {"X;Y;"}},
      {"{\\C1;a;b}", {"a;b"}},
      {"\\H2x;c;\\A1;d", {"c;", "d"}},
      {"\\fArial|b1|i0|c0|p34;e;f", {"e;f"}},
      {"\\W0.8;\\T1.1;\\Q15;g;", {"g;"}},
      {"\\pi-1,l2;h;", {"h;"}},
      {"\\S1/2;;", {"1", "2", ";"}},
  };
  for (const auto& c : cases) EXPECT_EQ(TextsOf(Lay(c.value)), c.texts) << c.value;
}

TEST_F(MTextLayout, StackedFractionsPutTheUpperPartAbove) {
  for (const char* value : {"\\S1/2;", "\\S1^2;"}) {
    const bool bar = std::string(value).find('/') != std::string::npos;
    auto kids = Lay(value);
    ASSERT_EQ(TextsOf(kids), (Strings{"1", "2"})) << value;
    EXPECT_EQ(kids[0]->FormatState->StackState, 1);
    EXPECT_EQ(kids[1]->FormatState->StackState, 2);
    EXPECT_EQ(kids[0]->Font.Style().test(fmUnderline), bar) << value;
    EXPECT_FALSE(kids[1]->Font.Style().test(fmUnderline));
    EXPECT_GT(kids[0]->Box.Bottom, kids[1]->Box.Top) << value;
    EXPECT_NEAR(kids[0]->StartPoint.X, kids[1]->StartPoint.X, 1e-9);
  }
}

TEST_F(MTextLayout, WordWiderThanTheWidthKeepsItsOwnLine) {
  auto kids = Lay("Wonderful day", 1, 0.5f);
  ASSERT_EQ(TextsOf(kids), (Strings{"Wonderful", "day"}));
  EXPECT_EQ(kids[1]->StartPoint.X, 0);
  EXPECT_LT(kids[1]->StartPoint.Y, kids[0]->StartPoint.Y);
}

TEST_F(MTextLayout, RelativeHeightHoldsInsideItsGroupOnly) {
  auto kids = Lay("{\\H2x;A}B", 1.5);
  ASSERT_EQ(TextsOf(kids), (Strings{"A", "B"}));
  EXPECT_DOUBLE_EQ(kids[0]->Height, 3);
  EXPECT_DOUBLE_EQ(kids[1]->Height, 1.5);
}

TEST_F(MTextLayout, WrappedSentenceKeepsEveryWordWithinTheWidth) {
  const std::string value =
      "This a multiline text to check if libredwg is able to read this in the current file format "
      "version";
  // At 0.2 the sentence fits one line of this width; at 0.5 it needs three.
  for (double height : {0.2, 0.5}) {
    auto kids = Lay(value, height, 13.0319f);
    ASSERT_FALSE(kids.empty());
    if (height > 0.2) EXPECT_GE(kids.size(), 3u);
    std::string joined;
    for (TcdDXFText* k : kids) {
      std::string v = k->Text;
      v.erase(0, v.find_first_not_of(' '));
      v.erase(v.find_last_not_of(' ') + 1);
      if (!joined.empty()) joined += ' ';
      joined += v;
      EXPECT_LE(k->Box.Right, 13.0319 + 1e-6) << v;
    }
    EXPECT_EQ(joined, value) << height;
  }
}

// An import converts a child's text to Shift-JIS when the child is loaded;
// loading it again (placing, wrapping, stacking) must not read those bytes
// as the file's code page once more.
TEST_F(MTextLayout, ImportedChildrenOfAWesternDrawingStayShiftJis) {
  conv.ImportMode = TcdImportMode::imImport;
  conv.SetCodePage(1252);
  const struct {
    const char* value;
    float width;
    Strings texts;
  } cases[] = {
      {"94\\U+00B0", 0, {"94\x81\x8B"}},                           // the degree code, in the run
      {"25\xB0 \xB1", 0, {"25\x81\x8B \x81\x7D"}},               // the file's own bytes
      {"25\xB0 \xB1" "1", 0.5f, {"25\x81\x8B", "\x81\x7D" "1"}},  // wrapped words
      {"\\S\xB1" "1/2;", 0, {"\x81\x7D" "1", "2"}},               // a stacked fraction
  };
  for (const auto& c : cases) EXPECT_EQ(TextsOf(Lay(c.value, 1, c.width)), c.texts) << c.value;
}

// A symbol takes its own width on the line: the run after it starts where
// the symbol ends, not on top of it.
TEST_F(MTextLayout, SymbolsHaveTheirAdvance) {
  conv.ImportMode = TcdImportMode::imImport;
  conv.SetCodePage(1252);
  for (const char* value : {"\\U+2205\\K45,6", "94\\U+00B0 \\KC"}) {
    SCOPED_TRACE(value);
    auto kids = Lay(value, 2.5);
    ASSERT_GE(kids.size(), 2u) << testing::PrintToString(TextsOf(kids));
    for (size_t i = 1; i < kids.size(); ++i) {
      EXPECT_GT(kids[i]->StartPoint.X, kids[i - 1]->StartPoint.X + 0.5) << i;
      EXPECT_GE(kids[i]->Box.Left, kids[i - 1]->Box.Right - 0.3) << i;
    }
  }
}

// Formatting codes are read, not shown: strike-through on and off, the
// space no line breaks at, braces written as text, a diagonal fraction.
TEST_F(MTextLayout, CodesAreReadNotShown) {
  const struct {
    const char* value;
    Strings texts;
  } cases[] = {
      {"a\\Kstruck\\kb", {"a", "struck", "b"}},
      {"1\\~mm", {"1 mm"}},
      {"\\{x\\}", {"{x}"}},
      {"\\S5#8;\"", {"5/8", "\""}},
  };
  for (const auto& c : cases) EXPECT_EQ(TextsOf(Lay(c.value)), c.texts) << c.value;
  auto kids = Lay("a\\Kstruck\\kb");
  ASSERT_EQ(kids.size(), 3u);
  EXPECT_TRUE(kids[1]->Font.Style().test(fmStrikeOut));
  EXPECT_FALSE(kids[2]->Font.Style().test(fmStrikeOut));
}

// An imported value read into runs: one line unless a code breaks it, in
// whatever bytes the drawing's code page gives.
struct ImportedRunRow {
  const char* name;
  int codePage;
  const char* value;
  Strings texts;  // Shift-JIS
};

void PrintTo(const ImportedRunRow& Row, std::ostream* Out) { *Out << Row.name; }

class ImportedRuns : public testing::TestWithParam<ImportedRunRow> {};

TEST_P(ImportedRuns, ReadAsTheFileMeansThem) {
  TcdDXFConverter conv;
  conv.ImportMode = TcdImportMode::imImport;
  conv.SetCodePage(GetParam().codePage);
  auto m = MTextOf(GetParam().value, 5);
  m->Loaded(&conv);
  const auto kids = Children(*m);
  EXPECT_EQ(TextsOf(kids), GetParam().texts);
  // No width: every run but the halves of a fraction on the first line.
  for (const TcdDXFText* k : kids)
    if (k->FormatState->StackState == 0) EXPECT_NEAR(k->StartPoint.Y, kids[0]->StartPoint.Y, 1e-9) << k->Text;
}

// A second byte that is the byte of "{", "}", "\" or "|" belongs to its
// character; characters given by their codes stay in the run.
INSTANTIATE_TEST_SUITE_P(
    MText, ImportedRuns,
    testing::Values(
        ImportedRunRow{"JapaneseWithBrace", 932, "\x93\xfa\x96\x7b\x8c\xea abc", {"\x93\xfa\x96\x7b\x8c\xea abc"}},
        ImportedRunRow{"PlusMinusWithClosingBrace", 932, "abc \x81\x7d" "5 def", {"abc \x81\x7d" "5 def"}},
        ImportedRunRow{"BackslashAndBar", 932, "\x83\x5c\x83\x7c", {"\x83\x5c\x83\x7c"}},
        ImportedRunRow{"InsideAGroup", 932, "{\\C1;\x83\x5c}x", {"\x83\x5c", "x"}},
        ImportedRunRow{"StackedHalves", 932, "\\S\x81\x7d" "1/2;", {"\x81\x7d" "1", "2"}},
        ImportedRunRow{"FontNameWithBackslashByte", 932, "\\F\x83\x5c\x83\x7c;y", {"y"}},
        ImportedRunRow{"CodedJapaneseOfAWesternDrawing", 1252, "\\U+65e5\\U+672c\\U+8a9e abc",
                       {"\x93\xfa\x96\x7b\x8c\xea abc"}},
        ImportedRunRow{"CodedAfterText", 1252, "a\\U+65E5\xb1", {"a\x93\xfa\x81\x7d"}}),
    [](const testing::TestParamInfo<ImportedRunRow>& i) { return std::string(i.param.name); });

// Lines break where the notes the program draws pass the reference width,
// and not before: a note advances half its size a byte, its size the
// text's height where a run holds a full-width character, else the height
// of its capitals (1/0.65 of the text's). "3. 表面処理 三価クロメート" at
// 3.5 is 45.5 long: it was broken at width 60 by the face measured.
struct WrapRow {
  const char* name;
  const char* value;  // Shift-JIS
  float width;
  Strings lines;
};

class WrapByNotes : public testing::TestWithParam<WrapRow> {};

TEST_P(WrapByNotes, BreaksWhereTheDrawnNotePassesTheWidth) {
  const WrapRow& row = GetParam();
  TcdDXFConverter conv;
  conv.ImportMode = TcdImportMode::imImport;
  conv.SetCodePage(932);
  auto m = MTextOf(row.value, 3.5);
  m->ReferenceWidth = row.width;
  m->Loaded(&conv);
  const auto kids = Children(*m);
  EXPECT_EQ(TextsOf(kids), row.lines);
  const bool full = m->RunsHoldFullWidth();
  for (const TcdDXFText* k : kids) {
    const double size = full ? 3.5 : 3.5 / kNoteCapHeight;
    EXPECT_LE(NoteTextLength(k->Text) * size, row.width + 1e-9) << k->Text;
  }
}

INSTANTIATE_TEST_SUITE_P(
    MText, WrapByNotes,
    testing::Values(
        // 45.5 within 60: one line
        WrapRow{"JapaneseWithinItsWidth", "3. \x95\x5c\x96\xca\x8f\x88\x97\x9d \x8eO\x89\xbf\x83N\x83\x8d\x83\x81\x81[\x83g",
                60, {"3. \x95\x5c\x96\xca\x8f\x88\x97\x9d \x8eO\x89\xbf\x83N\x83\x8d\x83\x81\x81[\x83g"}},
        // 45.5 past 40: broken at the blank, 19.25 and 24.5
        WrapRow{"JapanesePastItsWidth", "3. \x95\x5c\x96\xca\x8f\x88\x97\x9d \x8eO\x89\xbf\x83N\x83\x8d\x83\x81\x81[\x83g",
                40, {"3. \x95\x5c\x96\xca\x8f\x88\x97\x9d", "\x8eO\x89\xbf\x83N\x83\x8d\x83\x81\x81[\x83g"}},
        // a full-width run after a Latin one sets the size of both: 26.25,
        // where the Latin run's capitals would give 40
        WrapRow{"LatinRunBeforeAJapaneseOne", "{\\C1;Finish 12345678}\x8eO\x89\xbf", 30,
                {"Finish 12345678", "\x8eO\x89\xbf"}},
        // by its capitals: 18 bytes 48.5, with " zinc" 61.9
        WrapRow{"LatinByItsCapitals", "3. Surface finish: zinc plated cr3", 60,
                {"3. Surface finish:", "zinc plated cr3"}}),
    [](const testing::TestParamInfo<WrapRow>& i) { return std::string(i.param.name); });

// A Japanese run in a Latin face is as wide as its characters: the run
// after it starts where it ends, on the same line.
TEST_F(MTextLayout, JapaneseRunTakesItsWidth) {
  conv.ImportMode = TcdImportMode::imImport;
  conv.SetCodePage(932);
  auto kids = Lay("{\\C1;\x93\xfa\x96\x7b\x8c\xea}abc", 1);
  ASSERT_EQ(TextsOf(kids), (Strings{"\x93\xfa\x96\x7b\x8c\xea", "abc"}));
  EXPECT_GT(kids[0]->Box.Right - kids[0]->Box.Left, 2.4);
  EXPECT_GE(kids[1]->Box.Left, kids[0]->Box.Right - 0.3);
  EXPECT_NEAR(kids[1]->StartPoint.Y, kids[0]->StartPoint.Y, 1e-9);
}

// The codes that end a line: the line feed, the column break and the break
// of a dimension's text before its part below the line. The last two were
// shown as text ("\Xafter", "\N col", a dimension's "\XTYP").
struct LineBreakRow {
  const char* name;
  const char* value;
  Strings lines;  // one run a line
};

void PrintTo(const LineBreakRow& Row, std::ostream* Out) { *Out << Row.name; }

class LineBreaks : public testing::TestWithParam<LineBreakRow> {};

TEST_P(LineBreaks, EveryRunAfterABreakStartsALineLower) {
  TcdDXFConverter conv;
  auto m = MTextOf(GetParam().value);
  m->Loaded(&conv);
  const auto kids = Children(*m);
  ASSERT_EQ(TextsOf(kids), GetParam().lines);
  for (size_t k = 1; k < kids.size(); ++k) {
    EXPECT_EQ(kids[k]->StartPoint.X, 0) << k;
    EXPECT_NEAR(kids[k - 1]->StartPoint.Y - kids[k]->StartPoint.Y, 1.6, 0.1) << k;
  }
}

INSTANTIATE_TEST_SUITE_P(
    MText, LineBreaks,
    testing::Values(LineBreakRow{"LineFeed", "A\\PB", {"A", "B"}},
                    LineBreakRow{"ColumnBreak", "A\\NB", {"A", "B"}},
                    LineBreakRow{"BelowTheDimensionLine", "12\\XTYP", {"12", "TYP"}},
                    LineBreakRow{"BreaksBesideBlanks", "tab\\Xafter \\N col", {"tab", "after ", " col"}}),
    [](const testing::TestParamInfo<LineBreakRow>& i) { return std::string(i.param.name); });

TEST(MText, WalkHandsOverTheChildrenUnderItsMatrix) {
  TcdDXFConverter conv;
  conv.ExpandInserts = 1;
  auto m = MTextOf("A\\PB");
  m->Point = {100, 0, 0};
  std::unique_ptr<TcdDXFEntity> e = std::move(m);
  TcdDXFMText* raw = static_cast<TcdDXFMText*>(e.get());
  ASSERT_TRUE(conv.Sections[csEntities]->AddEntity(e));
  raw->Loaded(&conv);
  struct Seen {
    std::vector<std::string> texts;
    std::vector<double> x;
    TcdDXFConverter* conv;
  } seen{{}, {}, &conv};
  TcdCADIterate p;
  conv.Iterate(
      [](void* d, TcdDXFEntity* ent) {
        auto* s = static_cast<Seen*>(d);
        auto* t = As<TcdDXFText>(ent);
        ASSERT_NE(t, nullptr);
        s->texts.push_back(t->Text);
        s->x.push_back(PtXMat(t->StartPoint, s->conv->Params->Matrix).X);
      },
      &seen, p);
  EXPECT_EQ(seen.texts, (std::vector<std::string>{"A", "B"}));
  for (double x : seen.x) EXPECT_NEAR(x, 100, 1e-9);
}

}  // namespace
}  // namespace jv::dwg
