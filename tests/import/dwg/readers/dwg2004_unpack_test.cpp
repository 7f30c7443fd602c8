// Unpacking of AC1018 files into the R13 form the object reader expects:
// the page decoder on opcode strings, then whole files assembled by hand
// (r2004_fixture.h), damaged variants of them, and the real samples of the
// shared test data when they are present.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <random>

#include "import/dwg/readers/dwg2004_unpack.h"
#include "r2004_fixture.h"
#include "seed_files.h"
#include "required_inputs.h"

// The largest single allocation since the last reset: damaged sizes in a
// file must not turn into huge buffers, even short-lived ones.
std::atomic<std::size_t> gLargestAllocation{0};

namespace {

using namespace jv::dwg;
using r2004::Bytes;

Bytes Text(std::string_view s) { return Bytes(s.begin(), s.end()); }

Bytes Repeat(std::uint8_t b, std::size_t n) { return Bytes(n, b); }

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

std::int32_t I32(const Bytes& d, std::size_t at) {
  return static_cast<std::int32_t>(d[at] | d[at + 1] << 8 | d[at + 2] << 16 |
                                   static_cast<std::uint32_t>(d[at + 3]) << 24);
}

// ---- the page decoder -----------------------------------------------------

struct DecodeCase {
  const char* name;
  Bytes history;  // output already made before this page
  Bytes src;
  std::size_t outLength;
  Bytes expected;  // the new output
  bool damaged;
};

void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

// Output history whose bytes differ from their neighbours', so that a copy
// from a wrong offset shows.
Bytes Ramp(std::size_t n) {
  Bytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(i * 7 + (i >> 8));
  return b;
}

Bytes Head(const Bytes& b, std::size_t n) { return Bytes(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(n)); }

const Bytes kLong = Ramp(300);

const DecodeCase kDecodeCases[] = {
    // 0x00 with the extension 0x00 0x05: 18 + 255 + 5 literal bytes
    {"literal_run_with_extension", {}, Concat({{0x00, 0x00, 0x05}, Head(kLong, 278)}), 278,
     Head(kLong, 278), false},
    {"short_literal_run", {}, Concat({{0x01}, Text("wxyz")}), 4, Text("wxyz"), false},
    {"op_0F_is_eighteen_literals", {}, Concat({{0x0F}, Text("abcdefghijklmnopqr")}), 18,
     Text("abcdefghijklmnopqr"), false},
    // 0x60: length 6 - 1 = 5, offset 0 + 0 * 4 + 1 = 1
    {"offset_one_repeats_a_byte", {}, Concat({{0x01}, Text("wxyz"), {0x60, 0x00}}), 9,
     Text("wxyzzzzzz"), false},
    // 0x4E: length 3, offset ((0x4E >> 2) & 3) + 2 * 4 + 1 = 12, two trailing literals
    {"short_copy_with_trailing_literals", Text("ABCDEFGHIJKL"), Concat({{0x4E, 0x02}, Text("yz")}), 5,
     Text("ABCyz"), false},
    // 0x22: length 4; word 0x000D: offset 3 + 1 = 4, one trailing literal
    {"copy_with_word_offset", Text("0123"), Concat({{0x22, 0x0D, 0x00}, Text("!")}), 5, Text("0123!"),
     false},
    // 0x20 then extension 2: length 33 + 2 = 35 from offset 1
    {"copy_with_extension", Text("abcd"), {0x20, 0x02, 0x00, 0x00}, 35, Repeat('d', 35), false},
    // 0x12: length 4; word 0x000C: offset 3 + 0x4000
    {"far_copy", Ramp(0x4003), {0x12, 0x0C, 0x00}, 4,
     Head(Ramp(0x4003), 4), false},
    // 0x10 then extension 1: length 9 + 1 = 10, offset 0x4000
    {"far_copy_with_extension", Ramp(0x4000), {0x10, 0x01, 0x00, 0x00}, 10,
     Head(Ramp(0x4000), 10), false},
    // a 6-byte copy with two trailing literals where 5 bytes are left: the
    // copy is cut to 3 so that the literals still end at the output end
    {"copy_cut_at_output_end", Text("abcdef"), Concat({{0x76, 0x01}, Text("XY")}), 5,
     Text("abcXY"), false},
    {"literal_run_cut_at_output_end", {}, Concat({{0x03}, Text("abcdef")}), 4, Text("abcd"), false},
    // room for one byte but two trailing literals: only one is written
    {"trailing_literals_cut_at_output_end", Text("abc"), Concat({{0x46, 0x00}, Text("XY")}), 1,
     Text("X"), false},
    // decoding stops at the source end; the output keeps its zeros
    {"source_ends_before_output", {}, Concat({{0x01}, Text("abcd")}), 6,
     Concat({Text("abcd"), {0, 0}}), false},
    {"back_reference_before_the_output", Text("ab"), {0x60, 0x01}, 5, Bytes(5, 0), true},
    {"word_missing", Text("ab"), {0x22, 0x01}, 4, Bytes(4, 0), true},
    {"extension_runs_out", {}, {0x00, 0x00, 0x00}, 4, Bytes(4, 0), true},
    {"literal_run_longer_than_source", {}, Concat({{0x05}, Text("abc")}), 8,
     Concat({Text("abc"), Bytes(5, 0)}), true},
};

class Decode : public testing::TestWithParam<DecodeCase> {};

TEST_P(Decode, ProducesTheBytesTheOpcodesDescribe) {
  const auto& c = GetParam();
  Bytes buffer = c.history;
  buffer.resize(c.history.size() + c.outLength, 0);
  const auto end = Decompress2004(c.src, buffer, c.history.size());
  EXPECT_EQ(Bytes(buffer.begin() + static_cast<std::ptrdiff_t>(c.history.size()), buffer.end()), c.expected);
  EXPECT_EQ(end.damaged, c.damaged);
  EXPECT_TRUE(std::equal(c.history.begin(), c.history.end(), buffer.begin()));
}

INSTANTIATE_TEST_SUITE_P(R2004, Decode, testing::ValuesIn(kDecodeCases),
                         [](const auto& i) { return std::string(i.param.name); });

// ---- whole files ----------------------------------------------------------

Bytes HeaderVariables() {
  Bytes b = {0xCF, 0x7B, 0x1F, 0x23, 0xFD, 0xDE, 0x38, 0xA9,
             0x5F, 0x7C, 0x68, 0xB8, 0x4E, 0x6D, 0x33, 0x5F};
  for (int i = 0; i < 24; ++i) b.push_back(static_cast<std::uint8_t>(i * 11));
  return b;
}

Bytes Classes() {
  Bytes b = {0x8D, 0xA1, 0xC4, 0xB8, 0xC4, 0xA9, 0xF8, 0xC5,
             0xC0, 0xDC, 0xF4, 0x5F, 0xE7, 0xCF, 0xB6, 0x8A};
  for (int i = 0; i < 12; ++i) b.push_back(static_cast<std::uint8_t>(0xF0 - i));
  return b;
}

struct UnpackFixture {
  r2004::File file;
  std::vector<std::optional<Bytes>> sections;  // what the stream must hold
};

// Sections spread over pages that lie in the file in another order than
// their numbers, a gap among them, an object section of 0x7400 * 2 + 10
// bytes in three pages, and two sections the reader does not want.
UnpackFixture Synthetic(bool withClasses = true) {
  r2004::Builder b;
  const auto header = r2004::LiteralPage(HeaderVariables());
  const auto classes = r2004::LiteralPage(Classes());
  r2004::PageWriter handles;
  handles.Literal("abcdef").Copy(6, 6, "XY").Copy(2, 6);
  r2004::PageWriter first;
  first.Literal("0123456789ABCDEF").Copy(16, 0x7400 - 16);
  // far copies need more than 0x4000 bytes behind them
  r2004::PageWriter second;
  second.Literal("qrstuvwxyzQRSTUV").Copy(16, 0x4000).Literal("WXYZ").Copy(0x4004, 20).Copy(
      16, 0x7400 - 0x4028);
  r2004::PageWriter last;
  last.Literal("0123456789");
  const auto preview = r2004::LiteralPage(Text("not wanted"));

  b.AddDataPage(1, header.compressed);
  b.AddDataPage(20, preview.compressed);
  b.AddDataPage(12, last.compressed);
  b.AddDataPage(10, first.compressed);
  b.AddGap(0x40);
  b.AddDataPage(11, second.compressed);
  b.AddDataPage(3, handles.compressed);
  b.AddDataPage(2, classes.compressed);

  auto size = [](const r2004::PageWriter& w) { return static_cast<std::int32_t>(w.compressed.size()); };
  b.AddSection("AcDb:Preview", 10, {{20, size(preview)}});
  b.AddSection("AcDb:AcDbObjects", 0x7400 * 2 + 10, {{10, size(first)}, {11, size(second)}, {12, size(last)}});
  b.AddSection("AcDb:Header", 40, {{1, size(header)}});
  b.AddSection("AcDb:SummaryInfo", 100, {});
  // the stored size of the classes counts eight bytes more than they have
  if (withClasses) b.AddSection("AcDb:Classes", 28 + 8, {{2, size(classes)}});
  b.AddSection("AcDb:Handles", 20, {{3, size(handles)}});

  UnpackFixture f;
  f.file = b.Build();
  f.sections = {header.content, withClasses ? std::optional(classes.content) : std::nullopt,
                handles.content, Concat({first.content, second.content, last.content})};
  return f;
}

TEST(Unpack2004, RebuildsTheSectionsBehindAnR13Header) {
  const auto f = Synthetic();
  ASSERT_EQ(f.sections[2], Text("abcdefabcdefXYXYXYXY"));
  const auto r = Unpack2004(f.file.bytes);
  EXPECT_TRUE(r.notes.empty()) << r.notes.front().text;
  ASSERT_EQ(r.stream.size(), 80u + 40 + 28 + 20 + 0x7400 * 2 + 10);
  EXPECT_EQ(r.stream, r2004::ExpectedStream(f.sections));
  // the locators where the object reader looks for them
  EXPECT_EQ(I32(r.stream, 0x15), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(r.stream[0x19 + 9 * i], i);
  EXPECT_EQ(I32(r.stream, 0x19 + 1), 80);
  EXPECT_EQ(I32(r.stream, 0x19 + 9 + 1), 80 + 40);
  EXPECT_EQ(I32(r.stream, 0x19 + 9 + 5), 28);
  EXPECT_EQ(I32(r.stream, 0x19 + 27 + 1), 80 + 40 + 28 + 20);
  EXPECT_EQ(I32(r.stream, 0x19 + 27 + 5), 0x7400 * 2 + 10);
}

TEST(Unpack2004, MissingClassesLeaveTheirLocatorZero) {
  const auto f = Synthetic(false);
  const auto r = Unpack2004(f.file.bytes);
  EXPECT_TRUE(r.notes.empty());
  EXPECT_EQ(r.stream, r2004::ExpectedStream(f.sections));
  EXPECT_TRUE(std::all_of(r.stream.begin() + 0x19 + 9, r.stream.begin() + 0x19 + 18,
                          [](std::uint8_t b) { return b == 0; }));
}

// ---- damaged files --------------------------------------------------------

struct DamageCase {
  const char* name;
  void (*damage)(UnpackFixture&);
  // the sections still expected; none where only the header remains
  std::vector<std::optional<Bytes>> (*expected)(const UnpackFixture&);
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

void PatchMap(UnpackFixture& f, const std::string& section, std::size_t field, std::int64_t v) {
  r2004::PutI32(f.file.bytes, f.file.sectionMapContentAt + f.file.descriptionAt.at(section) + field, v);
}

std::vector<std::optional<Bytes>> NothingLeft(const UnpackFixture&) { return {}; }

std::vector<std::optional<Bytes>> AllSections(const UnpackFixture& f) { return f.sections; }

UnpackFixture Rebuilt(std::optional<std::int32_t> pageMapAddress, std::optional<std::int32_t> sectionMapPage);

const DamageCase kDamageCases[] = {
    {"page_map_outside_the_file",
     [](UnpackFixture& f) {
       // the header half is scrambled: rebuild it with another address
       f = Rebuilt(0x7FFFFF00, std::nullopt);
     },
     NothingLeft},
    {"section_map_page_out_of_range", [](UnpackFixture& f) { f = Rebuilt(std::nullopt, 5000); }, NothingLeft},
    {"section_map_page_never_listed", [](UnpackFixture& f) { f = Rebuilt(std::nullopt, 7); }, NothingLeft},
    {"section_map_size_impossible",
     [](UnpackFixture& f) { r2004::PutI32(f.file.bytes, f.file.sectionMapAt + 4, 0x7FFFFFF0); }, NothingLeft},
    {"page_count_beyond_the_map",
     [](UnpackFixture& f) { PatchMap(f, "AcDb:Preview", 0x08, 0x7FFFFFFF); }, NothingLeft},
    {"negative_page_count", [](UnpackFixture& f) { PatchMap(f, "AcDb:Preview", 0x08, -1); }, NothingLeft},
    // a page the page map never placed stays zero instead of being decoded
    // from the start of the file
    {"data_page_not_in_the_page_map",
     [](UnpackFixture& f) { PatchMap(f, "AcDb:Handles", 0x60, 1999); },
     [](const UnpackFixture& f) {
       auto s = f.sections;
       s[2] = Bytes(s[2]->size(), 0);
       return s;
     }},
    {"data_page_number_out_of_range", [](UnpackFixture& f) { PatchMap(f, "AcDb:Handles", 0x60, 9999); },
     [](const UnpackFixture& f) {
       auto s = f.sections;
       s[2] = Bytes(s[2]->size(), 0);
       return s;
     }},
    // decoding still stops at the end of the page's output
    {"compressed_size_past_the_file",
     [](UnpackFixture& f) { PatchMap(f, "AcDb:AcDbObjects", 0x60 + 32 + 4, 0x7FFFFFFF); }, AllSections},
    // the section cannot be longer than its one page; the next section
    // follows right behind what the page gave
    {"section_larger_than_its_pages",
     [](UnpackFixture& f) { PatchMap(f, "AcDb:Header", 0x00, 0x7FFFFFFF); },
     [](const UnpackFixture& f) {
       auto s = f.sections;
       s[0]->resize(0x7400, 0);
       return s;
     }},
    {"negative_section_size", [](UnpackFixture& f) { PatchMap(f, "AcDb:Header", 0x00, -5); },
     [](const UnpackFixture& f) {
       auto s = f.sections;
       s[0] = Bytes{};
       return s;
     }},
};

UnpackFixture Rebuilt(std::optional<std::int32_t> pageMapAddress, std::optional<std::int32_t> sectionMapPage) {
  // same layout as Synthetic(); only the scrambled header differs
  UnpackFixture f = Synthetic();
  Bytes block(0x80, 0);
  r2004::PutI32(block, 0x54, pageMapAddress.value_or(static_cast<std::int32_t>(f.file.pageMapAt - 0x100)));
  r2004::PutI32(block, 0x5C, sectionMapPage.value_or(30));
  std::uint32_t seed = 1;
  for (std::size_t i = 0; i < block.size(); ++i) {
    seed = seed * 0x343FDu + 0x269EC3u;
    f.file.bytes[0x80 + i] = static_cast<std::uint8_t>(block[i] ^ (seed >> 16));
  }
  return f;
}

class Damage : public testing::TestWithParam<DamageCase> {};

TEST_P(Damage, IsNamedAndKeepsTheRestSound) {
  const auto& c = GetParam();
  UnpackFixture f = Synthetic();
  c.damage(f);
  const auto r = Unpack2004(f.file.bytes);
  EXPECT_FALSE(r.notes.empty());
  EXPECT_EQ(r.stream, r2004::ExpectedStream(c.expected(f)));
}

INSTANTIATE_TEST_SUITE_P(R2004, Damage, testing::ValuesIn(kDamageCases),
                         [](const auto& i) { return std::string(i.param.name); });

// Whatever the damage, no buffer grows beyond a fixed multiple of the file
// and every locator points inside the stream.
void ExpectBounded(const Bytes& file) {
  gLargestAllocation = 0;
  const auto r = Unpack2004(file);
  EXPECT_LE(gLargestAllocation.load(), 256 * file.size() + 0x10100);
  ASSERT_GE(r.stream.size(), 80u);
  for (int i = 0; i < 4; ++i) {
    const auto offset = static_cast<std::uint32_t>(I32(r.stream, 0x19 + 9 * i + 1));
    const auto size = static_cast<std::uint32_t>(I32(r.stream, 0x19 + 9 * i + 5));
    EXPECT_LE(std::uint64_t{offset} + size, r.stream.size());
  }
}

void Mangle(const Bytes& file, unsigned seed, int truncations, int flips) {
  std::mt19937 random(seed);
  for (int i = 0; i < truncations; ++i) {
    const auto cut = std::uniform_int_distribution<std::size_t>(0, file.size() - 1)(random);
    const Bytes part(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(cut));
    ExpectBounded(part);
  }
  for (int i = 0; i < flips; ++i) {
    Bytes copy = file;
    const int count = std::uniform_int_distribution<int>(1, 4)(random);
    for (int k = 0; k < count; ++k) {
      const auto at = std::uniform_int_distribution<std::size_t>(0, file.size() - 1)(random);
      copy[at] = static_cast<std::uint8_t>(random());
    }
    ExpectBounded(copy);
  }
}

TEST(Unpack2004, SurvivesTruncationAndFlippedBytes) {
  Mangle(Synthetic().file.bytes, 2004, 150, 300);
}

// ---- real files -----------------------------------------------------------

std::vector<std::filesystem::path> SampleFiles() {
  std::vector<std::filesystem::path> out;
  const char* root = TestFolder("JORVAK_TESTDATA", JORVAK_TESTDATA_FALLBACK);
  const std::filesystem::path dwg = std::filesystem::path(root) / "dwg";
  std::error_code ec;
  if (!std::filesystem::is_directory(dwg, ec)) return out;
  // With the folder there, the named samples must be there too.
  const auto acadsharp = dwg / "acadsharp/sample_AC1018.dwg";
  EXPECT_TRUE(std::filesystem::exists(acadsharp)) << acadsharp;
  out.push_back(acadsharp);
  const size_t named = out.size();
  for (const auto& e : std::filesystem::directory_iterator(dwg / "libredwg/2004", ec))
    if (e.path().extension() == ".dwg" || e.path().extension() == ".DWG") out.push_back(e.path());
  EXPECT_GT(out.size(), named) << "no drawings in " << dwg / "libredwg/2004";
  return out;
}

// Files of other versions and password-protected ones never reach
// unpacking: the file reader turns them away first.
bool Unpackable(const Bytes& b) {
  return b.size() > 0x100 && std::equal(b.begin(), b.begin() + 6, "AC1018") && b[0x18] == 0;
}

TEST(Unpack2004Samples, SectionsLieWhereTheLocatorsSay) {
  const auto samples = SampleFiles();
  JV_REQUIRE_INPUT(!samples.empty(), "AC1018 samples under $JORVAK_TESTDATA/dwg");
  const Bytes headerSentinel = {0xCF, 0x7B, 0x1F, 0x23, 0xFD, 0xDE, 0x38, 0xA9,
                                0x5F, 0x7C, 0x68, 0xB8, 0x4E, 0x6D, 0x33, 0x5F};
  const Bytes classesSentinel = {0x8D, 0xA1, 0xC4, 0xB8, 0xC4, 0xA9, 0xF8, 0xC5,
                                 0xC0, 0xDC, 0xF4, 0x5F, 0xE7, 0xCF, 0xB6, 0x8A};
  for (const auto& path : samples) {
    SCOPED_TRACE(path.string());
    const Bytes file = ReadWholeFile(path);
    if (!Unpackable(file)) continue;
    const auto r = Unpack2004(file);
    for (const auto& n : r.notes) ADD_FAILURE() << n.offset << ": " << n.text;
    std::size_t next = 80;
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(r.stream[0x19 + 9 * i], i);
      EXPECT_EQ(static_cast<std::size_t>(I32(r.stream, 0x19 + 9 * i + 1)), next);
      next += static_cast<std::size_t>(I32(r.stream, 0x19 + 9 * i + 5));
    }
    ASSERT_EQ(next, r.stream.size());
    const auto startsWith = [&](int i, const Bytes& sentinel) {
      const auto offset = static_cast<std::size_t>(I32(r.stream, 0x19 + 9 * i + 1));
      const auto size = static_cast<std::size_t>(I32(r.stream, 0x19 + 9 * i + 5));
      return size >= sentinel.size() &&
             std::equal(sentinel.begin(), sentinel.end(), r.stream.begin() + static_cast<std::ptrdiff_t>(offset));
    };
    EXPECT_TRUE(startsWith(0, headerSentinel));
    EXPECT_TRUE(startsWith(1, classesSentinel));
  }
}

TEST(Unpack2004Samples, SurviveTruncationAndFlippedBytes) {
  const auto samples = SampleFiles();
  JV_REQUIRE_INPUT(!samples.empty(), "AC1018 samples under $JORVAK_TESTDATA/dwg");
  unsigned seed = 1;
  for (const auto& path : samples) {
    SCOPED_TRACE(path.string());
    const Bytes file = ReadWholeFile(path);
    if (Unpackable(file)) Mangle(file, seed++, 100, 50);
  }
}

TEST(Unpack2004Seeds, MatchTheFixtures) {
  ExpectSeedFile("r2004", "synthetic.dwg", Synthetic().file.bytes);
  ExpectSeedFile("r2004", "no_classes.dwg", Synthetic(false).file.bytes);
}

}  // namespace

// Replacing the global allocation functions is how the test sees sizes;
// gcc takes the malloc/free pairing inside them for a mismatch. The thread
// checker's runtime defines them itself, past replacing: in its build the
// largest allocation stays 0 and the bound goes unchecked.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define UNPACK_TEST_KEEPS_ALLOCATION_FUNCTIONS
#endif
#endif
#ifndef UNPACK_TEST_KEEPS_ALLOCATION_FUNCTIONS
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t n) {
  std::size_t seen = gLargestAllocation.load(std::memory_order_relaxed);
  while (n > seen && !gLargestAllocation.compare_exchange_weak(seen, n)) {
  }
  if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
// The other forms (the no-throw ones serve temporary buffers of stable
// sorts) pair with these, or the sanitizer's own would meet free.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return ::operator new(n);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t n) { return ::operator new(n); }
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return ::operator new(n, t); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#endif
