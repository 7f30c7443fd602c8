// The JWW writer: its bytes for small documents, the bounds it refuses,
// saving over a file, and round trips through the reader.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "import/panel/cad_panel.h"
#include "import/panel/jww_reader.h"
#include "import/panel/jww_writer.h"
#include "qt_test_application.h"
#include "tests/import/panel/jww_bytes.h"
#include "tests/temp_folder.h"
#include "required_inputs.h"
#include "unprivileged.h"

namespace {

using jwwtest::Bytes;
using jwwtest::Header;

// The caller gets whatever bytes were made even when the save fails: gtest's ASSERT macros need a
// void function, so a failure here is recorded and the test goes on.
std::string Save(TJwwDrawing& d) {
  std::string out;
  EXPECT_TRUE(JwwSaveBytes(d, out));
  return out;
}

// Reading back is a check in itself: a result other than Read fails the calling test, which then
// goes on with whatever the reader left in the drawing.
TJwwDrawing Reread(const std::string& bytes) {
  TJwwDrawing d;
  const std::span<const uint8_t> span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  EXPECT_EQ(JwwReadBytes(span, d), JwwResult::Read);
  return d;
}

// The length of the header the writer puts before the object count.
size_t HeaderLength(TJwwDrawing d) {
  // The drawing came in by value, so emptying the record lists leaves the caller's copy alone. The
  // block definitions may stay, because without an insert in JWWBlock none are written.
  d.JWWSen.clear();
  d.JWWEnko.clear();
  d.JWWTen.clear();
  d.JWWMoji.clear();
  d.JWWSunpou.clear();
  d.JWWSolid.clear();
  d.JWWBlock.clear();
  return Save(d).size() - 4;  // the count u16 and the closing u16 0
}

// Little-endian: the bytes 58 02 give 0x0258. The casts to uint8_t keep a byte of 0x80 or more
// from being sign-extended and spoiling the high half where char is signed.
uint16_t U16(const std::string& b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}

TJwwDrawing Empty600() {
  TJwwDrawing d;
  d.JWWHd.Version = 600;
  return d;
}

// A header read from an older file has its newer items cleared, even when
// the document held a newer file's header; written, it is version 600.
TEST(JwwWriter, OlderHeaderIsWrittenAsVersion600WithClearedNewerItems) {
  // One drawing serves both reads, so the second has to overwrite or clear what the first one and
  // the assignments below left in the header.
  TJwwDrawing d;
  Bytes v600 = Header(600);
  v600.u16(0);
  ASSERT_EQ(JwwReadBytes(v600.b, d), JwwResult::Read);
  d.JWWHd.Item15 = {1, 2};
  d.JWWHd.Marks[7].A = 3;
  d.JWWHd.SxfLineTypes[0][0] = 4;
  d.JWWHd.SxfPrinterPens[0].Name = "pen";
  const std::string v600Bytes = Save(d);
  // Shows that a newer item set by hand does reach the file. Without this, the zeros expected
  // further down could also come from a writer that leaves the items out.
  EXPECT_EQ(Reread(v600Bytes).JWWHd.Item15[1], 2);

  Bytes v230 = Header(230);
  v230.u16(1).newClass("CDataSen").head(230, 0, 1, 0, 0).f64(1).f64(2).f64(3).f64(4);
  // Reads over the filled 600 header on purpose; a fresh drawing would have nothing to clear.
  ASSERT_EQ(JwwReadBytes(v230.b, d), JwwResult::Read);
  const TJwwDrawing back = Reread(Save(d));
  EXPECT_EQ(d.JWWHd.Version, 600u);
  EXPECT_EQ(back.JWWHd.Version, 600u);
  EXPECT_EQ(back.JWWHd.Item15[1], 0);
  EXPECT_EQ(back.JWWHd.Marks[7].A, 0);
  EXPECT_EQ(back.JWWHd.SxfLineTypes[0][0], 0u);
  EXPECT_EQ(back.JWWHd.SxfPrinterPens[0].Name, "");
  // Items the older file does hold must survive the clearing: these three values were put there by
  // Header(230).
  EXPECT_EQ(back.JWWHd.Memo, "memo");
  EXPECT_EQ(back.JWWHd.LayerNames[15][15], "last layer");
  EXPECT_EQ(back.JWWHd.Item30e[5], 30.5);
  ASSERT_EQ(back.JWWSen.size(), 1u);
  EXPECT_EQ(back.JWWSen[0].EndY, 4);
}

TEST(JwwWriter, ClassTagsAndMapIndex) {
  TJwwDrawing d = Empty600();
  // The writer puts lines before arcs, so the stream is line class, line, line, arc class, arc,
  // whatever order the lists are filled in.
  d.JWWSen.resize(2);
  d.JWWEnko.resize(1);
  d.JWWEnko[0].Radius = 5;
  const std::string b = Save(d);
  size_t at = HeaderLength(d);
  EXPECT_EQ(U16(b, at), 3);
  at += 2;
  // A class seen for the first time is spelled out: the u16 0xFFFF, the version 600 as 0x0258, the
  // name's length, then the name. For CDataSen that is 2 + 2 + 2 + 8 = 14 bytes.
  EXPECT_EQ(U16(b, at), 0xFFFF);
  EXPECT_EQ(U16(b, at + 2), 0x0258);
  EXPECT_EQ(U16(b, at + 4), 8);
  EXPECT_EQ(b.substr(at + 6, 8), "CDataSen");
  // A line record is a 15-byte head and four doubles, 47 bytes.
  const size_t line = 15 + 4 * 8;
  at += 14 + line;
  // The second line names its class by index: 0x8000 plus 1, the number the line class took. This
  // short tag is 2 bytes.
  EXPECT_EQ(U16(b, at), 0x8001);
  at += 2 + line;
  EXPECT_EQ(U16(b, at), 0xFFFF);
  EXPECT_EQ(b.substr(at + 6, 9), "CDataEnko");
  // Index 4 after the line class (1), two lines (2, 3): a second arc would
  // refer to it with 0x8004.
  d.JWWEnko.resize(2);
  const std::string two = Save(d);
  // Counted from the end: the closing u16, the last arc's record of 15 + 56 + 4 = 75 bytes, and
  // the 2-byte tag in front of it.
  EXPECT_EQ(U16(two, two.size() - 2 - (15 + 7 * 8 + 4) - 2), 0x8004);
  const TJwwDrawing back = Reread(b);
  EXPECT_EQ(back.JWWSen.size(), 2u);
  ASSERT_EQ(back.JWWEnko.size(), 1u);
  EXPECT_EQ(back.JWWEnko[0].Radius, 5);
}

// Past 0x7FFF the count takes the long form, and so do references to a
// class whose index passed 0x7FFF.
TEST(JwwWriter, LongCountsAndLongReferences) {
  // Here n is the whole object count. The line class takes index 1 and the n - 2 lines take 2 to n
  // - 1, so the point class gets index n itself: one value tests both the count and the reference
  // at their limit.
  for (size_t n : {size_t{0x7FFF}, size_t{0x8000}}) {
    SCOPED_TRACE(n);
    TJwwDrawing d = Empty600();
    d.JWWSen.resize(n - 2);
    d.JWWTen.resize(2);
    d.JWWTen[1].X = 7;
    const std::string b = Save(d);
    const size_t at = HeaderLength(d);
    const size_t point = 15 + 2 * 8 + 4;
    if (n < 0x8000) {
      EXPECT_EQ(U16(b, at), n);
      // The point class has index 0x7FFF, whose short tag would read as a
      // new class: the reference takes the long form.
      EXPECT_EQ(U16(b, b.size() - 2 - point - 6), 0x7FFF);
    } else {
      // The long count is 0xFFFF and then a u32, whose low half is checked next.
      EXPECT_EQ(U16(b, at), 0xFFFF);
      EXPECT_EQ(U16(b, at + 2), n);
      // The second point refers to its class, index n, the long way.
      const size_t ref = b.size() - 2 - point - 6;
      // A long reference takes 6 bytes: the u16 0x7FFF, then a u32 holding the index with its top
      // bit set. For n = 0x8000 that is 0x80008000, read here as the halves 0x8000 and 0x8000.
      EXPECT_EQ(U16(b, ref), 0x7FFF);
      EXPECT_EQ(U16(b, ref + 2), n);
      EXPECT_EQ(U16(b, ref + 4), 0x8000);
    }
    const TJwwDrawing back = Reread(b);
    EXPECT_EQ(back.JWWSen.size(), n - 2);
    ASSERT_EQ(back.JWWTen.size(), 2u);
    EXPECT_EQ(back.JWWTen[1].X, 7);
  }
}

TEST(JwwWriter, StringLengthsAndOptionalFields) {
  struct Row {
    size_t length;
    std::string prefix;
  };
  // The explicit lengths matter for the second prefix, which would otherwise end at its zero byte.
  // It is the byte FF followed by the u16 255; up to 254 a single byte is enough.
  for (const Row& row : {Row{254, std::string("\xFE", 1)}, Row{255, std::string("\xFF\xFF\x00", 3)}}) {
    SCOPED_TRACE(row.length);
    TJwwDrawing d = Empty600();
    d.JWWHd.Memo = std::string(row.length, 'm');
    // The memo's length prefix starts at byte 12 of the file. The extra m checks that the text
    // follows the prefix directly.
    EXPECT_EQ(Save(d).substr(12, row.prefix.size() + 1), row.prefix + "m");
    EXPECT_EQ(Reread(Save(d)).JWWHd.Memo, d.JWWHd.Memo);
  }
  TJwwDrawing d = Empty600();
  d.JWWSolid.resize(2);
  // Pen colour 10 is what makes a solid carry its RGB; the second solid has colour 9, so its value
  // is dropped and reads back as 0.
  d.JWWSolid[0].PenColor = 10;
  d.JWWSolid[0].Rgb = 0x123456;
  d.JWWSolid[1].PenColor = 9;
  d.JWWSolid[1].Rgb = 0x654321;
  d.JWWTen.resize(1);
  // Pen style 100 makes the point carry 4 + 16 more bytes, among them the scale checked below.
  d.JWWTen[0].PenStyle = 100;
  d.JWWTen[0].Scale = 2;
  const std::string b = Save(d);
  // A solid has a 15-byte head and eight doubles, 79 bytes. After the header the sum is 2 for the
  // count, 69 for the point with its class, 99 for the first solid with its class and colour, 81
  // for the second and 2 at the end: 253.
  const size_t solid = 15 + 8 * 8;
  // Point with its extra fields, solid with RGB, solid without.
  EXPECT_EQ(b.size(), HeaderLength(d) + 2 + (14 + 15 + 2 * 8 + 4 + 4 + 16) + (16 + solid + 4) + (2 + solid) + 2);
  const TJwwDrawing back = Reread(b);
  EXPECT_EQ(back.JWWSolid[0].Rgb, 0x123456u);
  EXPECT_EQ(back.JWWSolid[1].Rgb, 0u);
  EXPECT_EQ(back.JWWTen[0].Scale, 2);
}

// A circle solid (pen style 101 and above) is a solid record like any
// other: its numbers, style and own colour come back as they were.
TEST(JwwWriter, CircleSolidsComeBackAsTheyWere) {
  TJwwDrawing d = Empty600();
  d.JWWSolid.resize(1);
  d.JWWSolid[0].PenStyle = 101;
  // Needed for the colour check: with another pen colour, such as 9 in the test above, the RGB is
  // not written.
  d.JWWSolid[0].PenColor = 10;
  d.JWWSolid[0].Rgb = 0x123456;
  d.JWWSolid[0].Corners = {600, -200, 20, 0.5, 0.25, 1, 2, -1};
  const TJwwDrawing back = Reread(Save(d));
  ASSERT_EQ(back.JWWSolid.size(), 1u);
  EXPECT_EQ(back.JWWSolid[0].PenStyle, 101);
  EXPECT_EQ(back.JWWSolid[0].Rgb, 0x123456u);
  EXPECT_EQ(back.JWWSolid[0].Corners, d.JWWSolid[0].Corners);
}

// Definitions go into the file only with an insert that uses them.
TJwwDrawing WithDefinitions(uint32_t definitions, uint32_t entries = 1) {
  TJwwDrawing d = Empty600();
  Bytes b = Header(600);
  // No objects, then the definition count. Both are written as plain u16 values, so this helper
  // suits small counts only.
  b.u16(0).u16(static_cast<uint16_t>(definitions));
  bool first = true;
  for (uint32_t k = 0; k < definitions; ++k) {
    if (first) b.newClass("CDataList");
    else b.u16(0x8001);
    b.head(600, 0, 1, 0, 0).u32(k).u32(0).u32(0).str("blk").u16(static_cast<uint16_t>(entries));
    for (uint32_t i = 0; i < entries; ++i) {
      if (first) b.newClass("CDataSen");
      else b.u16(0x8003);
      // Each line starts at (definition number, entry number), so a test can tell from the
      // coordinates which definition an entry came from.
      b.head(600, 0, 1, 0, 0).f64(k).f64(i).f64(0).f64(0);
      first = false;
    }
    first = false;
  }
  EXPECT_EQ(JwwReadBytes(b.b, d), JwwResult::Read);
  return d;
}

TEST(JwwWriter, DefinitionsFollowInsertsOnly) {
  TJwwDrawing d = WithDefinitions(2);
  ASSERT_EQ(d.JWWBlockList.getBlockListCount(), 2);
  // The reader kept both definitions, but with no insert the file ends in a definition count of 0.
  std::string b = Save(d);
  EXPECT_EQ(U16(b, b.size() - 2), 0);
  EXPECT_EQ(Reread(b).JWWBlockList.getBlockListCount(), 0);

  d.JWWBlock.resize(1);
  // A single insert of definition 1 brings the whole list along, definition 0 included.
  d.JWWBlock[0].Number = 1;
  const TJwwDrawing back = Reread(Save(d));
  ASSERT_EQ(back.JWWBlockList.getBlockListCount(), 2);
  ASSERT_EQ(back.JWWBlock.size(), 1u);
  const auto* entry = back.JWWBlockList.GetData(1, 0);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(std::get<CDataSen>(*entry).StartX, 1);
}

TEST(JwwWriter, WhatTheReaderCouldNotTakeBackIsRefused) {
  // Starts non-empty so that the check after the refusal shows the writer emptying it.
  std::string out = "old";
  // Definitions numbered 0 and 2.
  TJwwDrawing renumbered = Empty600();
  // Every case with definitions needs an insert; without one the definitions would not be written
  // and their limits would go untested.
  renumbered.JWWBlock.resize(1);
  for (uint32_t k : {0u, 2u}) {
    CDataList list;
    list.Number = k;
    renumbered.JWWBlockList.AddBlockList(list);
  }
  EXPECT_FALSE(JwwSaveBytes(renumbered, out));
  EXPECT_TRUE(out.empty());

  // The last number of definitions that is accepted, and the first that is refused.
  for (uint32_t definitions : {0x7FFEu, 0x7FFFu}) {
    SCOPED_TRACE(definitions);
    TJwwDrawing many = Empty600();
    many.JWWBlock.resize(1);
    for (uint32_t k = 0; k < definitions; ++k) {
      CDataList list;
      list.Number = k;
      many.JWWBlockList.AddBlockList(list);
    }
    const bool fits = definitions == 0x7FFE;
    EXPECT_EQ(JwwSaveBytes(many, out), fits);
    if (fits) EXPECT_EQ(Reread(out).JWWBlockList.getBlockListCount(), static_cast<int>(definitions));
  }

  for (uint32_t entries : {0xFFFEu, 0xFFFFu}) {
    SCOPED_TRACE(entries);
    TJwwDrawing big = Empty600();
    big.JWWBlock.resize(1);
    CDataList list;
    // The count is set by hand to match the entries added below, which go to the definition added
    // last.
    list.Count = entries;
    big.JWWBlockList.AddBlockList(list);
    for (uint32_t i = 0; i < entries; ++i) big.JWWBlockList.AddDataList(CDataSen{});
    const bool fits = entries == 0xFFFE;
    EXPECT_EQ(JwwSaveBytes(big, out), fits);
    if (fits) EXPECT_EQ(Reread(out).JWWBlockList.EntryCount(), entries);
  }

  // Text of 0xFFFD bytes is the longest accepted; one byte more refuses the whole save.
  for (size_t length : {size_t{0xFFFD}, size_t{0xFFFE}}) {
    SCOPED_TRACE(length);
    TJwwDrawing text = Empty600();
    text.JWWMoji.resize(1);
    text.JWWMoji[0].Text = std::string(length, 'x');
    const bool fits = length == 0xFFFD;
    EXPECT_EQ(JwwSaveBytes(text, out), fits);
    if (fits) EXPECT_EQ(Reread(out).JWWMoji[0].Text, text.JWWMoji[0].Text);
  }
}

TEST(JwwWriter, FailedSaveLeavesTheOldFile) {
  TempFolder folder;
  TJwwDrawing empty = Empty600();
  // A regular file stands where the path needs a folder, so nothing can be created under it.
  const auto notFolder = folder.path() / "file";
  std::ofstream(notFolder) << "kept";
  EXPECT_FALSE(jwwSave((notFolder / "plan.jww").string(), empty));
  // The target name is taken by a folder that is not empty. The save must fail and leave its
  // contents in place.
  const auto busy = folder.path() / "busy.jww";
  std::filesystem::create_directory(busy);
  std::ofstream(busy / "inside") << "kept";
  EXPECT_FALSE(jwwSave(busy.string(), empty));
  EXPECT_TRUE(std::filesystem::is_regular_file(busy / "inside"));

  const auto file = folder.path() / "plan.jww";
  std::ofstream(file) << "old";
  // The folder loses its write permission while the old file keeps its own, so the refusal has to
  // come from needing a new entry in the folder, not from opening plan.jww.
  std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  TJwwDrawing d = Empty600();
  // Root writes into read-only folders: the save runs as a user the folder binds.
  EXPECT_TRUE(PassesWithoutPrivileges([&] { return !jwwSave(file.string(), d); }));
  // Given back before the checks, because the second save has to succeed and the temporary folder
  // has to be removable. The EXPECT above does not return early, so this line is reached even when
  // it fails.
  std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_all);
  std::ifstream in(file);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
  EXPECT_TRUE(jwwSave(file.string(), d));
  TJwwDrawing back;
  EXPECT_EQ(jwwRead(file.string(), back), JwwResult::Read);
}

// Every shared sample: read, written, read again gives the same records and
// definitions (the second write equals the first), and the written files
// import with the same elements.
TEST(JwwWriter, SharedSamplesRoundTrip) {
  const char* data = std::getenv("JORVAK_TESTDATA");
  // The path is built only when the variable is set, since making a string from a null pointer is
  // undefined.
  const std::filesystem::path folder = data ? std::filesystem::path(data) / "jww" / "ezjww" : std::filesystem::path();
  std::error_code ec;
  JV_REQUIRE_INPUT(data && std::filesystem::is_directory(folder, ec), "shared JWW samples");
  TestApplication();
  TempFolder out;
  size_t seen = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) {
    if (e.path().extension() != ".jww") continue;
    SCOPED_TRACE(e.path().string());
    ++seen;
    TJwwDrawing d;
    ASSERT_EQ(jwwRead(e.path().string(), d), JwwResult::Read);
    // Samples from different subfolders may share a name and overwrite each other here; each is
    // read back within its own round, so that does no harm.
    const auto written = out.path() / e.path().filename();
    ASSERT_TRUE(jwwSave(written.string(), d));
    TJwwDrawing back;
    ASSERT_EQ(jwwRead(written.string(), back), JwwResult::Read);
    EXPECT_EQ(back.JWWSen.size(), d.JWWSen.size());
    EXPECT_EQ(back.JWWEnko.size(), d.JWWEnko.size());
    EXPECT_EQ(back.JWWTen.size(), d.JWWTen.size());
    EXPECT_EQ(back.JWWMoji.size(), d.JWWMoji.size());
    EXPECT_EQ(back.JWWSunpou.size(), d.JWWSunpou.size());
    EXPECT_EQ(back.JWWSolid.size(), d.JWWSolid.size());
    EXPECT_EQ(back.JWWBlock.size(), d.JWWBlock.size());
    // Without an insert the definitions are not written, so the counts may rightly differ.
    if (!d.JWWBlock.empty()) {
      EXPECT_EQ(back.JWWBlockList.getBlockListCount(), d.JWWBlockList.getBlockListCount());
      EXPECT_EQ(back.JWWBlockList.EntryCount(), d.JWWBlockList.EntryCount());
    }
    std::string first, second;
    ASSERT_TRUE(JwwSaveBytes(d, first));
    ASSERT_TRUE(JwwSaveBytes(back, second));
    // Comparing the bytes covers the fields that the size checks miss. EXPECT_TRUE keeps a failure
    // from printing two whole binary files.
    EXPECT_TRUE(first == second) << "a field changed on the way through the file";

    TCADPanel original, rewritten;
    std::string error;
    ASSERT_TRUE(original.ReadJWW(e.path().string(), error)) << error;
    ASSERT_TRUE(rewritten.ReadJWW(written.string(), error)) << error;
    // Has to stop the test on a mismatch: the loop uses one index for both panels.
    ASSERT_EQ(rewritten.RecordLength(), original.RecordLength());
    for (int i = 0; i < original.RecordLength(); ++i) {
      int k1, s1, w1, c1, k2, s2, w2, c2;
      std::string l1, l2;
      ASSERT_TRUE(original.ReadHeader(i, k1, s1, w1, c1, l1));
      ASSERT_TRUE(rewritten.ReadHeader(i, k2, s2, w2, c2, l2));
      EXPECT_EQ(std::tie(k1, s1, w1, c1, l1), std::tie(k2, s2, w2, c2, l2)) << "record " << i;
    }
  }
  // Keeps a nearly empty sample folder from passing unnoticed: at least 8 files must have gone
  // through.
  EXPECT_GT(seen, 7u);
}

}  // namespace
