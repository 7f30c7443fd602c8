// The JWW reader over files built byte by byte here from the format's
// layout: header versions, class tags and indices, block definitions,
// optional fields, and damaged input.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "import/panel/jww_reader.h"
#include "tests/import/panel/jww_bytes.h"
#include "tests/temp_folder.h"
#include "required_inputs.h"

namespace {

using jwwtest::Bytes;
using jwwtest::Header;

JwwResult Read(const Bytes& b, TJwwDrawing& d) { return JwwReadBytes(b.b, d); }

struct VersionRow {
  const char* name;
  uint32_t version;
  JwwResult result;
  uint32_t switch11;  // the eleventh display switch after reading (file holds 7)
};

class Versions : public testing::TestWithParam<VersionRow> {};

// A line after the header lands whole only when the header and the record
// head had the length the version asks for.
TEST_P(Versions, HeaderLengthAndSwitchFollowTheVersion) {
  const VersionRow& row = GetParam();
  Bytes b = Header(row.version);
  b.u16(1);  // object count
  b.newClass("CDataSen");
  b.head(row.version, 1, 2, 3, 4);
  b.f64(1.5).f64(2.5).f64(3.5).f64(4.5);
  TJwwDrawing d;
  ASSERT_EQ(JwwCheckBytes(b.b, d), row.result);
  ASSERT_EQ(Read(b, d), row.result);
  if (row.result != JwwResult::Read) {
    EXPECT_TRUE(d.JWWSen.empty());
    return;
  }
  EXPECT_EQ(d.JWWHd.Version, row.version);
  EXPECT_EQ(d.JWWHd.Memo, "memo");
  EXPECT_EQ(d.JWWHd.LayerNames[15][15], "last layer");
  EXPECT_EQ(d.JWWHd.Switches[10], row.switch11);
  EXPECT_EQ(d.JWWHd.Item30e[5], 30.5);
  ASSERT_EQ(d.JWWSen.size(), 1u);
  const CDataSen& s = d.JWWSen[0];
  EXPECT_EQ(s.PenStyle, 1);
  EXPECT_EQ(s.PenColor, 2);
  EXPECT_EQ(s.Layer, 3);
  EXPECT_EQ(s.LayerGroup, 4);
  EXPECT_EQ(s.PenWidth, row.version >= 351 ? 9 : 0);
  EXPECT_EQ(s.StartX, 1.5);
  EXPECT_EQ(s.EndY, 4.5);
}

const VersionRow kVersions[] = {
    {"v230_oldest_accepted", 230, JwwResult::Read, 10},
    {"v231_refused", 231, JwwResult::Refused, 0},
    {"v299_refused", 299, JwwResult::Refused, 0},
    {"v300_adds_items_15_19_and_long_marks", 300, JwwResult::Read, 10},
    {"v350_short_head", 350, JwwResult::Read, 10},
    {"v351_head_with_pen_width", 351, JwwResult::Read, 10},
    {"v419_no_sxf", 419, JwwResult::Read, 10},
    {"v420_sxf_tables", 420, JwwResult::Read, 10},
    {"v599_switch_forced", 599, JwwResult::Read, 10},
    {"v600_switch_kept", 600, JwwResult::Read, 7},
};
INSTANTIATE_TEST_SUITE_P(JwwReader, Versions, testing::ValuesIn(kVersions),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(JwwReader, WrongSignatureIsRefusedAndKeepsTheLastHeader) {
  TJwwDrawing d;
  ASSERT_EQ(JwwCheckBytes(Header(600).b, d), JwwResult::Read);
  Bytes b = Header(300);
  b.b[3] = 'X';
  EXPECT_EQ(Read(b, d), JwwResult::Refused);
  EXPECT_EQ(d.JWWHd.Version, 600u);
}

// Tags name classes by index; the index counts new classes and objects alike.
TEST(JwwReader, ClassTagsCountClassesAndObjects) {
  const uint32_t v = 600;
  Bytes b = Header(v);
  b.u16(6);
  b.newClass("CDataSen");  // class 1, object 2
  b.head(v, 0, 0, 0, 0).f64(1).f64(0).f64(0).f64(0);
  b.u16(0x8001);  // object 3
  b.head(v, 0, 0, 0, 0).f64(2).f64(0).f64(0).f64(0);
  b.newClass("CDataTen");  // class 4, object 5; style 100 adds code, angle, scale
  b.head(v, 100, 0, 0, 0).f64(3).f64(4).u32(1).u32(77).f64(0.5).f64(2);
  b.u16(0x8004);  // object 6, plain point
  b.head(v, 1, 0, 0, 0).f64(5).f64(6).u32(0);
  b.u16(0x7FFF).u32(0x80000001);  // long form of class 1: object 7
  b.head(v, 0, 0, 0, 0).f64(3).f64(0).f64(0).f64(0);
  b.u16(0x0002);  // a reference to object 2: nothing follows
  b.newClass("CDataSolid");  // class 8 (the reference took no index)
  b.head(v, 0, 10, 0, 0);
  for (int i = 0; i < 8; ++i) b.f64(i);
  b.u32(0x00FF8040);
  b.newClass("CDataUnknown");  // no fields are read for it
  b.u16(0x8008);               // so this is the next tag: a second solid
  b.head(v, 0, 3, 0, 0);
  for (int i = 0; i < 8; ++i) b.f64(-i);
  TJwwDrawing d;
  ASSERT_EQ(Read(b, d), JwwResult::Read);
  ASSERT_EQ(d.JWWSen.size(), 3u);
  EXPECT_EQ(d.JWWSen[1].StartX, 2);
  EXPECT_EQ(d.JWWSen[2].StartX, 3);
  ASSERT_EQ(d.JWWTen.size(), 2u);
  EXPECT_EQ(d.JWWTen[0].Code, 77u);
  EXPECT_EQ(d.JWWTen[0].Scale, 2);
  EXPECT_EQ(d.JWWTen[1].X, 5);
  EXPECT_EQ(d.JWWTen[1].Code, 0u);
  ASSERT_EQ(d.JWWSolid.size(), 2u);
  EXPECT_EQ(d.JWWSolid[0].Rgb, 0x00FF8040u);
  EXPECT_EQ(d.JWWSolid[0].Corners[7], 7);
  EXPECT_EQ(d.JWWSolid[1].Rgb, 0u);
  EXPECT_EQ(d.JWWSolid[1].Corners[7], -7);
}

TEST(JwwReader, BlockEntriesStayOutOfTheMainList) {
  const uint32_t v = 600;
  Bytes b = Header(v);
  b.u16(1);
  b.newClass("CDataSen");  // 1, object 2
  b.head(v, 0, 0, 0, 0).f64(1).f64(0).f64(0).f64(0);
  b.u16(0);  // a zero definition count ends the reading
  TJwwDrawing d;
  ASSERT_EQ(Read(b, d), JwwResult::Read);
  EXPECT_EQ(d.JWWSen.size(), 1u);
  EXPECT_EQ(d.JWWBlockList.getBlockListCount(), 0);

  b.b.resize(b.b.size() - 2);
  b.u16(2);  // the definition count: taken as a reference, reads nothing
  b.newClass("CDataList");  // class 3, object 4
  b.head(v, 0, 0, 0, 0).u32(0).u32(0).u32(0).str("door").u16(2);
  b.u16(0x8001);  // entry 1 (object 5)
  b.head(v, 0, 0, 0, 0).f64(10).f64(0).f64(0).f64(0);
  b.newClass("CDataEnko");  // entry 2: class 6, object 7
  b.head(v, 0, 0, 0, 0).f64(0).f64(0).f64(5).f64(0).f64(0).f64(0).f64(1).u32(1);
  b.u16(0x8003);  // an empty definition (object 8)
  b.head(v, 0, 0, 0, 0).u32(1).u32(0).u32(0).str("empty").u16(0);
  b.u16(0x8001);  // back in the main list
  b.head(v, 0, 0, 0, 0).f64(20).f64(0).f64(0).f64(0);
  ASSERT_EQ(Read(b, d), JwwResult::Read);
  ASSERT_EQ(d.JWWSen.size(), 2u);
  EXPECT_EQ(d.JWWSen[1].StartX, 20);
  EXPECT_TRUE(d.JWWEnko.empty());
  ASSERT_EQ(d.JWWBlockList.getBlockListCount(), 2);
  CDataList door;
  ASSERT_TRUE(d.JWWBlockList.GetBlockList(0, door));
  EXPECT_EQ(door.Name, "door");
  EXPECT_EQ(d.JWWBlockList.GetDataListCount(0), 2u);
  EXPECT_EQ(d.JWWBlockList.GetDataListCount(1), 0u);
  CDataType type{};
  ASSERT_TRUE(d.JWWBlockList.GetDataType(0, 1, type));
  EXPECT_EQ(type, CDataType::Enko);
  const auto* first = d.JWWBlockList.GetData(0, 0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(std::get<CDataSen>(*first).StartX, 10);
  // A number no definition bears leads nowhere instead of past the entries.
  EXPECT_EQ(d.JWWBlockList.GetData(7, 0), nullptr);

  // A second read starts from empty lists.
  ASSERT_EQ(Read(b, d), JwwResult::Read);
  EXPECT_EQ(d.JWWSen.size(), 2u);
  EXPECT_EQ(d.JWWBlockList.getBlockListCount(), 2);
}

TEST(JwwReader, DimensionTailFromVersion420) {
  for (uint32_t v : {419u, 420u}) {
    SCOPED_TRACE(v);
    Bytes b = Header(v);
    b.u16(2);
    b.newClass("CDataSunpou");
    b.head(v, 0, 0, 0, 0);
    b.head(v, 0, 0, 0, 0).f64(1).f64(2).f64(3).f64(4);
    b.head(v, 0, 0, 0, 0).f64(0).f64(0).f64(0).f64(0).u32(1).f64(2.5).f64(2.5).f64(0).f64(0).str("").str("100");
    if (v >= 420) {
      b.u16(3);
      for (int i = 0; i < 2; ++i) b.head(v, 0, 0, 0, 0).f64(i).f64(0).f64(0).f64(0);
      for (int i = 0; i < 4; ++i) b.head(v, 0, 0, 0, 0).f64(i).f64(9).u32(0);
    }
    b.newClass("CDataSen");  // lands whole only after a dimension of the right length
    b.head(v, 0, 0, 0, 0).f64(7).f64(0).f64(0).f64(0);
    TJwwDrawing d;
    ASSERT_EQ(Read(b, d), JwwResult::Read);
    ASSERT_EQ(d.JWWSunpou.size(), 1u);
    EXPECT_EQ(d.JWWSunpou[0].Line.EndY, 4);
    EXPECT_EQ(d.JWWSunpou[0].Text.Text, "100");
    EXPECT_EQ(d.JWWSunpou[0].Mode, v >= 420 ? 3 : 0);
    EXPECT_EQ(d.JWWSunpou[0].Points[3].X, v >= 420 ? 3 : 0);
    ASSERT_EQ(d.JWWSen.size(), 1u);
    EXPECT_EQ(d.JWWSen[0].StartX, 7);
  }
}

TEST(JwwReader, LongStringsAndLongObjectCount) {
  const uint32_t v = 600;
  for (size_t n : {254u, 255u, 300u}) {
    SCOPED_TRACE(n);
    Bytes b = Header(v);
    b.u16(0xFFFF).u32(1);
    b.newClass("CDataMoji");
    b.head(v, 0, 0, 0, 0).f64(0).f64(0).f64(0).f64(0).u32(0).f64(0).f64(0).f64(0).f64(0);
    b.str("font").str(std::string(n, 'a'));
    TJwwDrawing d;
    ASSERT_EQ(Read(b, d), JwwResult::Read);
    ASSERT_EQ(d.JWWMoji.size(), 1u);
    EXPECT_EQ(d.JWWMoji[0].Text.size(), n);
  }
}

TEST(JwwReader, FileEndingAfterTheMainListIsRead) {
  Bytes b = Header(600);
  b.u16(0);
  TJwwDrawing d;
  EXPECT_EQ(Read(b, d), JwwResult::Read);
}

// Any cut of a valid file either reads (cut between objects) or reports
// damage; never more records than are there.
TEST(JwwReader, EveryCutEndsCleanly) {
  const uint32_t v = 351;
  Bytes b = Header(v);
  const size_t headerEnd = b.b.size();
  b.u16(2);
  b.newClass("CDataMoji");
  b.head(v, 0, 0, 0, 0).f64(0).f64(0).f64(0).f64(0).u32(0).f64(0).f64(0).f64(0).f64(0).str("f").str("text");
  b.newClass("CDataEnko");
  b.head(v, 0, 0, 0, 0).f64(0).f64(0).f64(1).f64(0).f64(0).f64(0).f64(1).u32(1);
  for (size_t cut = 0; cut < b.b.size(); ++cut) {
    TJwwDrawing d;
    std::span<const uint8_t> part(b.b.data(), cut);
    const JwwResult r = JwwReadBytes(part, d);
    if (cut < 8) {
      EXPECT_EQ(r, JwwResult::Refused) << cut;  // no signature
    } else {
      // Also a cut between objects: the list ends before its count.
      EXPECT_EQ(r, JwwResult::Damaged) << cut << " of header " << headerEnd;
    }
    EXPECT_EQ(d.JWWEnko.size(), 0u) << cut;
  }
}

struct DamageRow {
  const char* name;
  void (*tail)(Bytes&);
};

class Damage : public testing::TestWithParam<DamageRow> {};

TEST_P(Damage, IsReportedWithoutReadingPastTheEnd) {
  Bytes b = Header(600);
  GetParam().tail(b);
  TJwwDrawing d;
  EXPECT_EQ(Read(b, d), JwwResult::Damaged);
}

const DamageRow kDamage[] = {
    {"class_name_longer_than_the_file", [](Bytes& b) { b.u16(1).u16(0xFFFF).u16(600).u16(60000).raw("CDataSen"); }},
    {"text_longer_than_the_file",
     [](Bytes& b) {
       b.u16(1).newClass("CDataMoji");
       b.head(600, 0, 0, 0, 0).f64(0).f64(0).f64(0).f64(0).u32(0).f64(0).f64(0).f64(0).f64(0).str("f");
       b.u8(255).u16(65000).raw("abc");
     }},
    {"huge_object_count_and_huge_block_count",
     [](Bytes& b) {
       b.u16(0xFFFF).u32(0xFFFFFFFF).newClass("CDataList");
       b.head(600, 0, 0, 0, 0).u32(0).u32(0).u32(0).str("b").u16(0xFFFF).u32(0xFFFFFFFF);
       b.newClass("CDataSen").head(600, 0, 0, 0, 0).f64(1);
     }},
};
INSTANTIATE_TEST_SUITE_P(JwwReader, Damage, testing::ValuesIn(kDamage),
                         [](const auto& i) { return std::string(i.param.name); });

// Lists that end before what they announce, or tags naming no class read
// before them, are damage; the lines read before it are kept.
struct ListDamageRow {
  const char* name;
  void (*objects)(Bytes&);
  JwwResult result;
  size_t lines;
};

class ListDamage : public testing::TestWithParam<ListDamageRow> {};

TEST_P(ListDamage, IsFoundAndKeepsWhatCameBefore) {
  Bytes b = Header(600);
  GetParam().objects(b);
  TJwwDrawing d;
  EXPECT_EQ(Read(b, d), GetParam().result);
  EXPECT_EQ(d.JWWSen.size(), GetParam().lines);
}

void Line(Bytes& b, double x) { b.head(600, 0, 0, 0, 0).f64(x).f64(0).f64(0).f64(0); }

const ListDamageRow kListDamage[] = {
    {"main_list_whole",
     [](Bytes& b) {
       b.u16(2).newClass("CDataSen");
       Line(b, 1);
       b.u16(0x8001);
       Line(b, 2);
       b.u16(0);
     },
     JwwResult::Read, 2},
    {"main_list_ending_in_a_zero_tag",
     [](Bytes& b) {
       b.u16(3).newClass("CDataSen");
       Line(b, 1);
       b.u16(0).u16(0x8001);
       Line(b, 2);
     },
     JwwResult::Damaged, 1},
    {"main_list_ending_with_the_file",
     [](Bytes& b) {
       b.u16(0xFFFF).u32(5).newClass("CDataSen");
       Line(b, 1);
     },
     JwwResult::Damaged, 1},
    {"tag_of_a_class_never_read",
     [](Bytes& b) {
       b.u16(2).newClass("CDataSen");
       Line(b, 1);
       b.u16(0x8005);
       Line(b, 2);
     },
     JwwResult::Damaged, 1},
    {"long_tag_of_a_class_never_read",
     [](Bytes& b) {
       b.u16(2).newClass("CDataSen");
       Line(b, 1);
       b.u16(0x7FFF).u32(0x80000009);
     },
     JwwResult::Damaged, 1},
    {"tag_naming_an_object_not_a_class",
     [](Bytes& b) {
       b.u16(3).newClass("CDataSen");  // class 1, object 2
       Line(b, 1);
       b.u16(0x8002);
     },
     JwwResult::Damaged, 1},
    {"fewer_definitions_than_counted",
     [](Bytes& b) {
       b.u16(1).newClass("CDataSen");
       Line(b, 1);
       b.u16(2).newClass("CDataList");
       b.head(600, 0, 0, 0, 0).u32(0).u32(0).u32(0).str("a").u16(0);
     },
     JwwResult::Damaged, 1},
    // An empty drawing's stream: the count of no objects, then of no
    // definitions; a later version adds a count of no images.
    {"empty_lists", [](Bytes& b) { b.u16(0).u16(0); }, JwwResult::Read, 0},
    {"empty_lists_and_zeros", [](Bytes& b) { b.u16(0).u16(0).u32(0); }, JwwResult::Read, 0},
    // The object count and the first tag wiped to zeros: the objects after
    // them are not an empty drawing's.
    {"count_and_first_tag_wiped",
     [](Bytes& b) {
       b.u16(0).u16(0).u16(600).u16(8).raw("CDataSen");
       Line(b, 1);
       b.u16(0);
     },
     JwwResult::Damaged, 0},
    {"definition_ending_before_its_entries",
     [](Bytes& b) {
       b.u16(1).newClass("CDataSen");
       Line(b, 1);
       b.u16(1).newClass("CDataList");
       b.head(600, 0, 0, 0, 0).u32(0).u32(0).u32(0).str("a").u16(2);
       b.u16(0x8001);
       Line(b, 5);
     },
     JwwResult::Damaged, 1},
};
INSTANTIATE_TEST_SUITE_P(JwwReader, ListDamage, testing::ValuesIn(kListDamage),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(JwwReader, MissingFileIsRefusedAndCutFileIsDamaged) {
  TempFolder folder;
  TJwwDrawing d;
  EXPECT_EQ(jwwCheck((folder.path() / "none.jww").string(), d), JwwResult::Refused);
  EXPECT_EQ(jwwRead(folder.path().string(), d), JwwResult::Refused);  // a folder
  const auto cut = folder.path() / "cut.jww";
  Bytes b = Header(600);
  b.b.resize(b.b.size() - 1);
  std::ofstream(cut, std::ios::binary).write(reinterpret_cast<const char*>(b.b.data()), b.b.size());
  EXPECT_EQ(jwwCheck(cut.string(), d), JwwResult::Damaged);
}

// The fuzz seeds, one file per header form, each holding every kind the
// import takes and a block definition with one line.
TEST(JwwReader, SeedFilesReadWhole) {
  const char* source = std::getenv("JORVAK_SOURCE");
  JV_REQUIRE_INPUT(source, "JORVAK_SOURCE");
  for (const char* name : {"v230.jww", "v420.jww"}) {
    SCOPED_TRACE(name);
    TJwwDrawing d;
    ASSERT_EQ(jwwRead((std::filesystem::path(source) / "tests/import/panel/jww" / name).string(), d),
              JwwResult::Read);
    EXPECT_EQ(d.JWWHd.Memo, "seed");
    EXPECT_EQ(d.JWWSen.size(), 1u);
    EXPECT_EQ(d.JWWEnko.size(), 1u);
    ASSERT_EQ(d.JWWTen.size(), 1u);
    EXPECT_EQ(d.JWWTen[0].Scale, 1);
    ASSERT_EQ(d.JWWMoji.size(), 1u);
    EXPECT_EQ(d.JWWMoji[0].Text, "text");
    ASSERT_EQ(d.JWWSolid.size(), 1u);
    EXPECT_EQ(d.JWWSolid[0].Rgb, 255u);
    EXPECT_EQ(d.JWWBlockList.getBlockListCount(), 1);
    EXPECT_EQ(d.JWWBlockList.EntryCount(), 1u);
  }
}

// Version 700 writes every string in the UTF-16 form; the reader gives
// CP932 and still takes 8-bit strings.
Bytes Version700WithText(const std::u16string& memo, const std::u16string& text, int form) {
  const uint32_t v = 700;
  Bytes b = Header(v);
  Bytes head;
  head.raw("JwwData.").u32(v).ustr(memo, form);
  // The header's own memo is "memo": 12 bytes of signature and version,
  // then its length byte and four letters.
  b.b.erase(b.b.begin(), b.b.begin() + 17);
  b.b.insert(b.b.begin(), head.b.begin(), head.b.end());
  b.u16(1).newClass("CDataMoji");
  b.head(v, 0, 0, 0, 0).f64(0).f64(0).f64(0).f64(0).u32(0).f64(0).f64(0).f64(0).f64(0);
  b.ustr(u"ＭＳ ゴシック", form).ustr(text, form);
  return b;
}

TEST(JwwReader, Version700StringsComeBackAsCp932) {
  const std::string nihongo = "\x93\xfa\x96\x7b\x8c\xea";  // 日本語 in CP932
  for (int form : {0, 1, 2}) {
    SCOPED_TRACE(form);
    TJwwDrawing d;
    ASSERT_EQ(Read(Version700WithText(u"日本語", u"日本語", form), d), JwwResult::Read);
    EXPECT_EQ(d.JWWHd.Memo, nihongo);
    EXPECT_EQ(d.JWWHd.LayerNames[15][15], "last layer");  // 8-bit strings stay
    ASSERT_EQ(d.JWWMoji.size(), 1u);
    EXPECT_EQ(d.JWWMoji[0].Text, nihongo);
    EXPECT_EQ(d.JWWMoji[0].FontName, "\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e");
  }
  TJwwDrawing d;
  // U+00E9 and an emoji (a surrogate pair) have no CP932 form; a lone
  // surrogate is no character.
  ASSERT_EQ(Read(Version700WithText(u"", u"a\u00e9b\U0001F600c", 0), d), JwwResult::Read);
  ASSERT_EQ(d.JWWMoji.size(), 1u);
  EXPECT_EQ(d.JWWMoji[0].Text, "a?b?c");
  std::u16string lone = u"x";
  lone += char16_t(0xD800);
  ASSERT_EQ(Read(Version700WithText(u"", lone, 0), d), JwwResult::Read);
  EXPECT_EQ(d.JWWMoji.at(0).Text, "x?");
}

TEST(JwwReader, AnEightBitLengthOf0xFFFFTakesTheLongLength) {
  Bytes b = Header(600);
  b.u16(1).newClass("CDataMoji");
  b.head(600, 0, 0, 0, 0).f64(0).f64(0).f64(0).f64(0).u32(0).f64(0).f64(0).f64(0).f64(0).str("f");
  b.u8(255).u16(0xFFFF).u32(70000).raw(std::string(70000, 'z'));
  TJwwDrawing d;
  ASSERT_EQ(Read(b, d), JwwResult::Read);
  ASSERT_EQ(d.JWWMoji.size(), 1u);
  EXPECT_EQ(d.JWWMoji[0].Text, std::string(70000, 'z'));
}

// Lengths that announce more units than the bytes hold; the reader is given
// exactly the bytes, so a read past them would show under the sanitizer.
TEST(JwwReader, AUtf16LengthRunningPastTheEndIsDamage) {
  for (const auto& tail : {std::vector<uint8_t>{255, 0xFE, 0xFF, 200, 'a', 0},
                           std::vector<uint8_t>{255, 0xFE, 0xFF, 255, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'a', 0},
                           std::vector<uint8_t>{255, 0xFE, 0xFF, 255, 0x10, 0x00, 'a'}}) {
    Bytes b = Header(700);
    b.u16(1).newClass("CDataMoji");
    b.head(700, 0, 0, 0, 0).f64(0).f64(0).f64(0).f64(0).u32(0).f64(0).f64(0).f64(0).f64(0).str("f");
    b.b.insert(b.b.end(), tail.begin(), tail.end());
    const std::vector<uint8_t> exact(b.b);
    TJwwDrawing d;
    EXPECT_EQ(JwwReadBytes(exact, d), JwwResult::Damaged);
    EXPECT_TRUE(d.JWWMoji.empty());
  }
}

// Raw record counts of the samples as the README's independent reader gives
// them (arcs and circles are one kind here), and the block definitions.
struct JwwSample {
  const char* file;
  size_t lines, arcs, points, texts, inserts;
  int definitions;
  size_t definitionEntries;
};
constexpr JwwSample kJwwSamples[] = {
    {"Test1.jww", 1642, 4, 4, 36, 0, 0, 0},
    {"Test2.jww", 38, 4, 6, 23, 0, 0, 0},
    {"Test3.jww", 104, 6, 33, 56, 0, 0, 0},
    {"Test4.jww", 72, 1, 18, 21, 0, 0, 0},
    {"Test5.jww", 46, 0, 0, 43, 0, 0, 0},
    {"Test6.jww", 1641, 67, 19, 235, 0, 0, 0},
    {"Test7.jww", 4083, 5, 26, 93, 0, 0, 0},
    {"block_regressions/2-circles-blocks.jww", 4, 0, 0, 6, 1, 1, 2},
    {"block_regressions/2blocks.jww", 0, 0, 0, 6, 2, 2, 4},
    {"block_regressions/3blocks.jww", 0, 0, 0, 6, 1, 1, 6},
    {"block_regressions/copy-block.jww", 0, 0, 0, 6, 1, 1, 8},
    {"block_regressions/non_block.jww", 4, 2, 0, 6, 0, 0, 0},
    {"block_regressions/out1_in2.jww", 1, 0, 0, 6, 1, 1, 2},
    {"block_regressions/sqr-circle-blocks.jww", 0, 1, 0, 6, 1, 1, 5},
};

TEST(JwwReader, SharedSamplesReadWithoutDamage) {
  const char* data = std::getenv("JORVAK_TESTDATA");
  const std::filesystem::path folder = data ? std::filesystem::path(data) / "jww" : std::filesystem::path();
  std::error_code ec;
  JV_REQUIRE_INPUT(data && std::filesystem::is_directory(folder, ec), "shared JWW samples");
  const std::filesystem::path samples = folder / "ezjww";
  size_t seen = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(samples)) {
    if (e.path().extension() != ".jww") continue;
    const std::string name = e.path().lexically_relative(samples).generic_string();
    SCOPED_TRACE(name);
    const JwwSample* row = nullptr;
    for (const JwwSample& s : kJwwSamples)
      if (name == s.file) row = &s;
    ASSERT_NE(row, nullptr) << "a sample the table does not know";
    ++seen;
    TJwwDrawing d;
    ASSERT_EQ(jwwRead(e.path().string(), d), JwwResult::Read);
    EXPECT_EQ(d.JWWSen.size(), row->lines);
    EXPECT_EQ(d.JWWEnko.size(), row->arcs);
    EXPECT_EQ(d.JWWTen.size(), row->points);
    EXPECT_EQ(d.JWWMoji.size(), row->texts);
    EXPECT_EQ(d.JWWBlock.size(), row->inserts);
    EXPECT_EQ(d.JWWBlockList.getBlockListCount(), row->definitions);
    EXPECT_EQ(d.JWWBlockList.EntryCount(), row->definitionEntries);
  }
  EXPECT_EQ(seen, std::size(kJwwSamples)) << "samples of the table are missing";
}

}  // namespace
