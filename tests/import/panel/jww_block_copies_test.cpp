// Block references of a JWW drawing come in as copies of their
// definitions: moved, scaled, turned and mirrored as the reference places
// them, nested ones within, on the reference's layer. References that
// cannot be copied (no such definition, a loop, nesting or values no
// drawing has) are counted by name, and copies stop at their bound.
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "import/panel/jww_import.h"
#include "import/panel/jww_reader.h"
#include "import/panel/panel_store.h"
#include "platform/memory/copy_budget.h"
#include "tests/import/panel/jww_records_build.h"
#include "tests/import/panel/panel_records_read.h"
#include "tests/pi.h"

namespace {

using Entry = TJWWBlockList::Entry;
using jwwrec::Arc;
using jwwrec::Define;
using jwwrec::Moji;
using jwwrec::Ref;
using jwwrec::Sen;

struct PlaceRow {
  const char* name;
  CDataBlock reference;  // of definition 1
  Entry entry;           // its one entry
  ReadRecord want;
};

class JwwBlockPlacement : public testing::TestWithParam<PlaceRow> {};

TEST_P(JwwBlockPlacement, PlacesTheDefinitionAsTheReferenceSays) {
  const PlaceRow& row = GetParam();
  TJwwDrawing d;
  Define(d, 1, {row.entry});
  d.JWWBlock.push_back(row.reference);
  TPanelStore s;
  EXPECT_FALSE(ImportJww(s, d).copiesCut);
  ExpectRecords(ReadRecords(s), {row.want});
  EXPECT_TRUE(s.LeftOut.empty());
}

const PlaceRow kPlaceRows[] = {
    {"moved", Ref(1, 10, 20), Sen(0, 0, 5, 0), {TEntitie::etLine, {10, 20, 15, 20}}},
    {"turned_a_quarter", Ref(1, 0, 0, 1, 1, kPi / 2), Sen(1, 0, 2, 0), {TEntitie::etLine, {0, 1, 0, 2}}},
    // the arc's angles turn with it
    {"arc_turned_a_quarter", Ref(1, 5, 0, 1, 1, kPi / 2), Arc(1, 0, 2, 0, kPi / 2, false),
     {TEntitie::etArc, {5, 1, 2, kPi / 2, kPi}}},
    // scales 2 and 3 make the circle an ellipse, its long axis upright
    {"circle_scaled_unevenly", Ref(1, 0, 0, 2, 3), Arc(1, 1, 1, 0, 2 * kPi, true),
     {TEntitie::etElps, {2, 3, kPi / 2, 3, 2, 0, 2 * kPi}}},
    // mirrored about the upright: the first quadrant's arc runs in the second
    {"arc_mirrored", Ref(1, 0, 0, -1, 1), Arc(0, 0, 1, 0, kPi / 2, false), {TEntitie::etArc, {0, 0, 1, kPi / 2, kPi}}},
    // a mirrored text reads forward from the far end of where it lies
    {"text_mirrored", Ref(1, 0, 0, -1, 1), Moji(0, 0, 0, 2, "AB"), {TEntitie::etText, {-2, 0, 0, 2}, "AB"}},
    {"text_scaled_and_turned", Ref(1, 0, 0, 2, 2, kPi / 2), Moji(1, 0, 0, 2.5, "A"),
     {TEntitie::etText, {0, 2, kPi / 2, 5}, "A"}},
};
INSTANTIATE_TEST_SUITE_P(JwwImport, JwwBlockPlacement, testing::ValuesIn(kPlaceRows),
                         [](const auto& i) { return std::string(i.param.name); });

// A reference inside a definition places its own definition within the
// outer placement; every copy lies on the outermost reference's layer and
// keeps its own pen.
TEST(JwwImport, NestedReferencesComposeAndTakeTheOuterLayer) {
  TJwwDrawing d;
  CDataSen line = Sen(0, 0, 1, 0);
  line.PenColor = 3;
  line.Layer = 9;
  Define(d, 1, {Ref(2, 10, 0)});
  Define(d, 2, {line});
  CDataBlock outer = Ref(1, 0, 5, 1, 1, kPi / 2);
  outer.Layer = 4;
  d.JWWBlock.push_back(outer);
  d.JWWBlock.push_back(Ref(2, 100, 100));
  TPanelStore s;
  ImportJww(s, d);
  ExpectRecords(ReadRecords(s), {{TEntitie::etLine, {0, 15, 0, 16}}, {TEntitie::etLine, {100, 100, 101, 100}}});
  int kind, style, width, colour;
  std::string layer;
  ASSERT_TRUE(s.ReadHeader(0, kind, style, width, colour, layer));
  EXPECT_EQ(layer, "4");
  EXPECT_EQ(colour, 2);
  ASSERT_TRUE(s.ReadHeader(1, kind, style, width, colour, layer));
  EXPECT_EQ(layer, "0");
}

// Two references of definitions with the same number take the first
// definition; entries past those a definition holds are not its own.
TEST(JwwImport, ADefinitionCopiesOnlyItsOwnEntries) {
  TJwwDrawing d;
  Define(d, 1, {Sen(0, 0, 1, 0), Sen(0, 0, 2, 0)});
  Define(d, 1, {Sen(0, 0, 3, 0)});
  Define(d, 2, {});
  d.JWWBlock.push_back(Ref(1, 0, 0));
  d.JWWBlock.push_back(Ref(2, 0, 0));
  TPanelStore s;
  ImportJww(s, d);
  ExpectRecords(ReadRecords(s), {{TEntitie::etLine, {0, 0, 1, 0}}, {TEntitie::etLine, {0, 0, 2, 0}}});
  EXPECT_TRUE(s.LeftOut.empty());
}

// Definitions that hold each other, met from the middle of the ring (1
// holds 2, 2 holds 3, 3 holds 2 again): each copy lies where the chain of
// references places it, and only the reference that closes the ring is
// left out and counted.
TEST(JwwImport, ARingIsPlacedUpToTheReferenceThatClosesIt) {
  TJwwDrawing d;
  Define(d, 1, {Sen(0, 0, 1, 0), Ref(2, 10, 0)});
  Define(d, 2, {Sen(0, 0, 1, 0), Ref(3, 0, 10)});
  Define(d, 3, {Sen(0, 0, 1, 0), Ref(2, 5, 5)});
  d.JWWBlock.push_back(Ref(1, 0, 0));
  TPanelStore s;
  ImportJww(s, d);
  ExpectRecords(ReadRecords(s), {{TEntitie::etLine, {0, 0, 1, 0}},
                                 {TEntitie::etLine, {10, 0, 11, 0}},
                                 {TEntitie::etLine, {10, 10, 11, 10}}});
  EXPECT_EQ(s.LeftOut, (std::map<std::string, int>{{"BLOCK", 1}}));
}

struct RefusalRow {
  const char* name;
  std::function<void(TJwwDrawing&)> build;
  int records;  // what still comes in
  std::map<std::string, int> leftOut;
};

class JwwBlockRefusal : public testing::TestWithParam<RefusalRow> {};

// Each ends at once, keeps what it can and counts what it leaves out.
TEST_P(JwwBlockRefusal, IsCountedAndTheRestComesIn) {
  const RefusalRow& row = GetParam();
  TJwwDrawing d;
  row.build(d);
  TPanelStore s;
  EXPECT_FALSE(ImportJww(s, d).copiesCut);
  EXPECT_EQ(s.RecordLength(), row.records);
  EXPECT_EQ(s.LeftOut, row.leftOut);
}

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

const RefusalRow kRefusalRows[] = {
    {"no_such_definition", [](TJwwDrawing& d) {
       Define(d, 1, {Sen(0, 0, 1, 0)});
       d.JWWBlock.push_back(Ref(7, 0, 0));
     }, 0, {{"BLOCK", 1}}},
    {"definition_inside_itself", [](TJwwDrawing& d) {
       Define(d, 1, {Sen(0, 0, 1, 0), Ref(1, 5, 0)});
       d.JWWBlock.push_back(Ref(1, 0, 0));
     }, 1, {{"BLOCK", 1}}},
    {"loop_of_two", [](TJwwDrawing& d) {
       Define(d, 1, {Ref(2, 0, 0)});
       Define(d, 2, {Sen(0, 0, 1, 0), Ref(1, 0, 0)});
       d.JWWBlock.push_back(Ref(1, 0, 0));
     }, 1, {{"BLOCK", 1}}},
    {"scale_nan", [](TJwwDrawing& d) {
       Define(d, 1, {Sen(0, 0, 1, 0)});
       d.JWWBlock.push_back(Ref(1, 0, 0, kNan, 1));
     }, 0, {{"BLOCK", 1}}},
    {"turn_1e308", [](TJwwDrawing& d) {
       Define(d, 1, {Sen(0, 0, 1, 0)});
       d.JWWBlock.push_back(Ref(1, 0, 0, 1, 1, 1e308));
     }, 0, {{"BLOCK", 1}}},
    {"point_infinite", [](TJwwDrawing& d) {
       Define(d, 1, {Sen(0, 0, 1, 0)});
       d.JWWBlock.push_back(Ref(1, kInf, 0));
     }, 0, {{"BLOCK", 1}}},
    // 300 definitions each holding the next: the chain ends at the bound
    {"nested_past_the_bound", [](TJwwDrawing& d) {
       for (uint32_t k = 0; k < 300; ++k) Define(d, k, {Ref(k + 1, 1, 0)});
       Define(d, 300, {Sen(0, 0, 1, 0)});
       d.JWWBlock.push_back(Ref(0, 0, 0));
     }, 0, {{"BLOCK", 1}}},
    // scales that each pass, nested, put the line past the coordinate bound
    {"nested_scales_past_the_coordinate_bound", [](TJwwDrawing& d) {
       Define(d, 1, {Ref(2, 0, 0, 1e9, 1e9)});
       Define(d, 2, {Ref(3, 0, 0, 1e9, 1e9)});
       Define(d, 3, {Sen(1, 0, 2, 0), Sen(0, 0, 1e-12, 0)});
       d.JWWBlock.push_back(Ref(1, 0, 0));
     }, 1, {{"LINE", 1}}},
};
INSTANTIATE_TEST_SUITE_P(JwwImport, JwwBlockRefusal, testing::ValuesIn(kRefusalRows),
                         [](const auto& i) { return std::string(i.param.name); });

// 2000 references of a block of 1000 lines: the copies end at the bound,
// every one that fits kept, and the drawing's own records all come in.
TEST(JwwImport, BlockCopiesStopAtTheBound) {
  TJwwDrawing d;
  std::vector<Entry> lines, references;
  for (int k = 0; k < 1000; ++k) lines.push_back(Sen(k, 0, k, 1));
  for (int k = 0; k < 2000; ++k) references.push_back(Ref(2, 0, k));
  Define(d, 1, references);
  Define(d, 2, lines);
  d.JWWBlock.push_back(Ref(1, 0, 0));
  d.JWWSen.push_back(Sen(0, 0, -1, 0));
  TPanelStore s;
  EXPECT_TRUE(ImportJww(s, d).copiesCut);
  EXPECT_EQ(s.RecordLength(), jv::CopyBudget::kBound.elements + 1);
  EXPECT_EQ(s.Copies.Block, "1");  // the definition placed, by its number: it has no name
  EXPECT_TRUE(s.LeftOut.empty());
  double x1, y1, x2, y2;
  ASSERT_TRUE(s.ReadLine(0, x1, y1, x2, y2));
  EXPECT_EQ(x2, -1);
}

// What a copy weighs: a text its bytes besides one record. A reference
// of a definition of ten references of the leaf asks for ten copies; those
// that fit in the bound are made, and the definition placed is named.
struct JwwWeightRow {
  const char* name;
  Entry leaf;
  jv::CopyWeight bound;
  int records;
  bool cut;
};

class JwwCopyWeights : public testing::TestWithParam<JwwWeightRow> {};

TEST_P(JwwCopyWeights, CopiesThatFitAreMade) {
  const JwwWeightRow& row = GetParam();
  TJwwDrawing d;
  Define(d, 1, std::vector<Entry>(10, Ref(2, 0, 0)));
  Define(d, 2, {row.leaf});
  d.JWWBlock.push_back(Ref(1, 0, 0));
  TPanelStore s;
  s.Copies.Budget = jv::CopyBudget(row.bound);
  EXPECT_EQ(ImportJww(s, d).copiesCut, row.cut);
  EXPECT_EQ(s.RecordLength(), row.records);
  EXPECT_EQ(s.Copies.Block, row.cut ? "1" : "");
}

const JwwWeightRow kJwwWeights[] = {
    {"text_bytes", Moji(0, 0, 0, 2, std::string(100, 'A')), {100, 500}, 5, true},
    {"text_bytes_all_fit", Moji(0, 0, 0, 2, std::string(100, 'A')), {100, 1000}, 10, false},
    {"text_elements", Moji(0, 0, 0, 2, "A"), {3, 1000}, 3, true},
    {"lines", Sen(0, 0, 1, 0), {7, 0}, 7, true},
};
INSTANTIATE_TEST_SUITE_P(JwwImport, JwwCopyWeights, testing::ValuesIn(kJwwWeights),
                         [](const auto& i) { return std::string(i.param.name); });

// Thirty levels of definitions holding two references each of the next,
// the last empty: a billion references that copy nothing. They are walked
// up to the bound on references met, and the read says it stopped.
TEST(JwwImport, ReferencesOfNothingEndAtTheBoundOnReferencesMet) {
  TJwwDrawing d;
  for (uint32_t k = 0; k < 30; ++k) Define(d, k, {Ref(k + 1, 0, 0), Ref(k + 1, 1, 0)});
  Define(d, 30, {});
  d.JWWBlock.push_back(Ref(0, 0, 0));
  d.JWWSen.push_back(Sen(0, 0, -1, 0));
  TPanelStore s;
  EXPECT_TRUE(ImportJww(s, d).copiesCut);
  EXPECT_EQ(s.RecordLength(), 1);
  EXPECT_EQ(s.Copies.Block, "0");
  EXPECT_TRUE(s.LeftOut.empty());
}

}  // namespace
