// Objects decoded ahead on a second thread: the hand-over itself, and the
// DWG reader reading the same model, in the same order, with the same
// damage on both roads (sound, cut and flipped copies of the samples).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "import/dwg/model/drawn_entities.h"
#include "import/dwg/model/layouts.h"
#include "import/dwg/model/table_items.h"
#include "import/dwg/readers/dwg_decode_ahead.h"
#include "import/dwg/readers/dwg_entity_readers.h"
#include "import/dwg/readers/dwg_file_reader.h"
#include "seed_files.h"
#include "required_inputs.h"

namespace decode_ahead_test {

using namespace jv::dwg;
namespace fs = std::filesystem;

// --- the hand-over ---

// Each record names its position by its handle.
TdwgDecoded Numbered(std::size_t Index) {
  TdwgDecoded d{std::make_unique<TdwgLine>(), 19};
  d.object->handle = static_cast<std::int32_t>(Index);
  return d;
}

struct TakeOrder {
  const char* name;
  std::vector<std::size_t> indexes;
  bool everyOne;  // every position is given once
};

// From up to To, To left out.
std::vector<std::size_t> Range(std::ptrdiff_t From, std::ptrdiff_t To, std::ptrdiff_t Step = 1) {
  std::vector<std::size_t> v;
  for (std::ptrdiff_t i = From; Step > 0 ? i < To : i > To; i += Step) v.push_back(static_cast<std::size_t>(i));
  return v;
}

std::vector<std::size_t> Joined(std::initializer_list<std::vector<std::size_t>> Parts) {
  std::vector<std::size_t> v;
  for (const auto& p : Parts) v.insert(v.end(), p.begin(), p.end());
  return v;
}

// The positions given, in the order asked.
std::vector<std::size_t> Given(const std::vector<std::size_t>& Order, std::size_t Count) {
  TdwgDecodeAhead ahead(Count, {0, 16, 4}, Numbered);
  EXPECT_TRUE(ahead.Running());
  std::vector<std::size_t> given;
  for (const std::size_t i : Order) {
    const TdwgDecoded d = ahead.Take(i);
    if (!d.object) continue;
    EXPECT_EQ(d.object->handle, static_cast<std::int32_t>(i));
    given.push_back(i);
  }
  return given;
}

class DecodeAheadOrder : public testing::TestWithParam<TakeOrder> {};

// However the reading thread asks, a record comes at most once and only
// for its own position, positions past the map give nothing, and which
// ones come depends on the order of the questions alone, not on how fast
// the second thread is.
TEST_P(DecodeAheadOrder, GivesEachRecordOnceForItsPosition) {
  constexpr std::size_t kCount = 1000;
  const std::vector<std::size_t> given = Given(GetParam().indexes, kCount);
  std::vector<int> times(kCount + 10, 0);
  for (const std::size_t i : given) EXPECT_EQ(++times[i], 1) << "position " << i << " given twice";
  for (std::size_t i = kCount; i < times.size(); ++i) EXPECT_EQ(times[i], 0);
  if (GetParam().everyOne) EXPECT_EQ(given.size(), kCount);
  for (int run = 0; run < 3; ++run) EXPECT_EQ(Given(GetParam().indexes, kCount), given);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, DecodeAheadOrder,
    testing::Values(TakeOrder{"InOrder", Range(0, 1000), true},
                    TakeOrder{"TwiceEach", Joined({Range(0, 1000), Range(0, 1000)}), true},
                    TakeOrder{"Backwards", Range(999, -1, -1), false},
                    TakeOrder{"JumpToEndAndBack", Joined({Range(0, 40), Range(990, 1000), Range(40, 1000)}), false},
                    TakeOrder{"OwnerFarAhead", Joined({Range(0, 10), Range(300, 700), Range(10, 300), Range(700, 1010)}),
                              false},
                    TakeOrder{"EveryThird", Joined({Range(0, 1000, 3), Range(1, 1000, 3), Range(2, 1000, 3)}), false}),
    [](const testing::TestParamInfo<TakeOrder>& i) { return std::string(i.param.name); });

// Ended while the second thread waits for room, or in the middle of a
// chunk: it stops and is joined, and what it decoded is freed.
TEST(DecodeAhead, EndsWhereverTheReadingStops) {
  for (const std::size_t taken : {0, 1, 50, 999}) {
    TdwgDecodeAhead ahead(100000, {0, 64, 2}, Numbered);
    for (std::size_t i = 0; i < taken; ++i) ahead.Take(i);
    std::this_thread::yield();
  }
}

// A decoder that throws ends the decoding ahead, here in a chunk that
// held other records before; the reading thread reads the rest itself.
TEST(DecodeAhead, ThrowingDecoderLeavesTheRestUndecoded) {
  constexpr std::size_t kThrowsAt = 45;
  TdwgDecodeAhead ahead(100, {0, 10, 3}, [](std::size_t i) {
    if (i == kThrowsAt) throw std::bad_alloc();
    return Numbered(i);
  });
  // The odd records of the first chunks are left where they are.
  std::vector<std::size_t> order = Range(0, 40, 2);
  for (const std::size_t i : Range(40, 100)) order.push_back(i);
  std::size_t given = 0;
  for (const std::size_t i : order) {
    const TdwgDecoded d = ahead.Take(i);
    if (!d.object) continue;
    EXPECT_EQ(d.object->handle, static_cast<std::int32_t>(i));
    EXPECT_LT(i, kThrowsAt);
    ++given;
  }
  EXPECT_EQ(given, 20u + kThrowsAt - 40);
}

// Readers given back are freed by the second thread or at the end,
// whether or not their chunk is still there.
TEST(DecodeAhead, TakesBackDoneReaders) {
  TdwgDecodeAhead ahead(200, {0, 10, 2}, Numbered);
  for (std::size_t i = 0; i < 200; ++i) {
    TdwgDecoded d = ahead.Take(i);
    ASSERT_NE(d.object, nullptr);
    // Some come back late, after their chunk went back.
    if (i % 7 != 0) ahead.GiveBack(i, std::move(d.object));
    if (i >= 20 && i % 7 == 1) ahead.GiveBack(i - 15, std::make_unique<TdwgLine>());
  }
}

// --- the reader on both roads ---

fs::path SampleFolder() { return fs::path(TestFolder("JORVAK_TESTDATA", JORVAK_TESTDATA_FALLBACK)) / "dwg"; }

std::string Hex(double V) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%a", V);
  return buffer;
}

// What a read gives that a user or a later step could tell apart.
struct Outcome {
  std::vector<std::string> reads;    // per object read: type and handle, in order
  std::vector<std::string> created;  // per entity made: its class, in order
  std::vector<std::string> model;    // per entity of the walk, inserts expanded
  std::string damage;
  std::string unread;
  std::string error;
  std::string counts;
  std::size_t decodedAhead = 0;
};

void OnCreated(void* Data, TcdDXFEntity* E) { static_cast<Outcome*>(Data)->created.emplace_back(E->ClassName()); }

void OnWalked(void* Data, TcdDXFEntity* E) {
  const TFRect b = E->GetBox();
  std::string line = std::string(E->ClassName()) + " " + std::to_string(E->GetHandle()) + " " +
                     (E->GetLayer() ? E->GetLayer()->Name : "-") + " " + std::to_string(E->GetColor()) + " " +
                     Hex(E->GetLineTypeScale()) + " " + std::to_string(E->GetVisibility()) + " " +
                     std::to_string(E->GetPaperSpace());
  for (const double v : {b.Left, b.Top, b.Z1, b.Right, b.Bottom, b.Z2}) line += " " + Hex(v);
  if (auto* t = As<TcdDXFText>(E)) line += " [" + t->Text + "]";
  if (auto* t = As<TcdDXFMText>(E)) line += " [" + t->Text + "]";
  static_cast<Outcome*>(Data)->model.push_back(std::move(line));
}

Outcome ReadOnRoad(const std::vector<std::uint8_t>& Bytes, const TdwgAheadPlan& Plan) {
  Outcome o;
  TcdDWGConverter converter;
  converter.OnCreate = {OnCreated, &o};
  try {
    auto reader = CreateDwgReader(converter, Bytes);
    reader->aheadPlan = Plan;
    reader->OnObject = [&o](int Type, TcdDXFEntity* E) {
      o.reads.push_back(std::to_string(Type) + " " + std::to_string(E->GetHandle()));
    };
    reader->ReadFile();
    o.decodedAhead = reader->DecodedAhead();
    for (const DwgNote& n : reader->Damage()) o.damage += std::to_string(n.offset) + ": " + n.text + "\n";
  } catch (const EdwgError& e) {
    o.error = e.what();
  }
  for (const auto& [kind, n] : converter.UnreadKinds) o.unread += kind + "=" + std::to_string(n) + " ";
  o.counts = std::to_string(converter.GetCount(csEntities)) + " " + std::to_string(converter.GetCount(csBlocks)) +
             " " + std::to_string(converter.GetLayoutsCount());
  converter.ExpandInserts = 1;
  TcdCADIterate params;
  converter.Iterate(OnWalked, &o, params);
  return o;
}

// Empty when equal, else the first line that differs.
std::string FirstDifference(const std::vector<std::string>& A, const std::vector<std::string>& B) {
  for (std::size_t i = 0; i < std::min(A.size(), B.size()); ++i)
    if (A[i] != B[i]) return "line " + std::to_string(i) + ": \"" + A[i] + "\" against \"" + B[i] + "\"";
  if (A.size() != B.size()) return "lengths " + std::to_string(A.size()) + " against " + std::to_string(B.size());
  return "";
}

enum class Harm { kNone, kZeroed, kFlipped };

struct SampleRow {
  const char* name;
  const char* file;
  Harm harm;
  TdwgAheadPlan plan;  // of the road with the second thread
};

std::vector<std::uint8_t> Harmed(std::vector<std::uint8_t> Bytes, Harm H) {
  std::mt19937 random(107);
  // A run of zeros over objects, the object map behind them kept.
  if (H == Harm::kZeroed)
    std::fill(Bytes.begin() + static_cast<std::ptrdiff_t>(Bytes.size() * 2 / 5),
              Bytes.begin() + static_cast<std::ptrdiff_t>(Bytes.size() * 9 / 20), 0);
  if (H == Harm::kFlipped)
    for (int k = 0; k < 40; ++k)
      Bytes[std::uniform_int_distribution<std::size_t>(Bytes.size() / 10, Bytes.size() - 1)(random)] ^=
          static_cast<std::uint8_t>(1 + random() % 255);
  return Bytes;
}

class DecodeAheadReading : public testing::TestWithParam<SampleRow> {};

TEST_P(DecodeAheadReading, ReadsWhatOneThreadReads) {
  const fs::path path = SampleFolder() / GetParam().file;
  JV_REQUIRE_INPUT(fs::exists(path), "sample " + std::filesystem::path(path).string());
  const auto bytes = Harmed(ReadWholeFile(path), GetParam().harm);
  const Outcome one = ReadOnRoad(bytes, {std::numeric_limits<std::size_t>::max(), 512, 8});
  const Outcome two = ReadOnRoad(bytes, GetParam().plan);
  EXPECT_FALSE(one.reads.empty());
  EXPECT_EQ(FirstDifference(one.reads, two.reads), "");
  EXPECT_EQ(FirstDifference(one.created, two.created), "");
  EXPECT_EQ(FirstDifference(one.model, two.model), "");
  EXPECT_EQ(one.damage, two.damage);
  EXPECT_EQ(one.unread, two.unread);
  EXPECT_EQ(one.error, two.error);
  EXPECT_EQ(one.counts, two.counts);
  // The second road did take decoded objects.
  EXPECT_EQ(one.decodedAhead, 0u);
  EXPECT_GT(two.decodedAhead, 0u);
  if (GetParam().harm != Harm::kNone) {
    EXPECT_NE(one.damage + one.error, "");
  }
}

constexpr TdwgAheadPlan kSmallChunks{0, 7, 3};
constexpr TdwgAheadPlan kUsual{0, 512, 8};

INSTANTIATE_TEST_SUITE_P(
    Files, DecodeAheadReading,
    testing::Values(SampleRow{"R13", "libredwg/example_r13.dwg", Harm::kNone, kSmallChunks},
                    SampleRow{"R14", "libredwg/example_r14.dwg", Harm::kNone, kSmallChunks},
                    SampleRow{"R14Leader", "libredwg/r14/Leader.dwg", Harm::kNone, kSmallChunks},
                    SampleRow{"R14Sample", "acadsharp/sample_AC1014.dwg", Harm::kNone, kUsual},
                    SampleRow{"R2000", "acadsharp/sample_AC1015.dwg", Harm::kNone, kSmallChunks},
                    SampleRow{"R2000Entities", "libredwg/2000/entities-2d.dwg", Harm::kNone, kSmallChunks},
                    SampleRow{"R2000Text", "libredwg/2000/TS1.dwg", Harm::kNone, kSmallChunks},
                    SampleRow{"R2004", "acadsharp/sample_AC1018.dwg", Harm::kNone, kSmallChunks},
                    SampleRow{"R2004Hatch", "libredwg/2004/HatchG.dwg", Harm::kNone, kSmallChunks},
                    SampleRow{"Big", "generated/mixed_200k_r2000.dwg", Harm::kNone, kUsual},
                    SampleRow{"R14Zeroed", "libredwg/example_r14.dwg", Harm::kZeroed, kSmallChunks},
                    SampleRow{"R2000Zeroed", "acadsharp/sample_AC1015.dwg", Harm::kZeroed, kSmallChunks},
                    SampleRow{"R2000Flipped", "acadsharp/sample_AC1015.dwg", Harm::kFlipped, kSmallChunks},
                    SampleRow{"R2004Flipped", "acadsharp/sample_AC1018.dwg", Harm::kFlipped, kSmallChunks},
                    SampleRow{"BigZeroed", "generated/mixed_200k_r2000.dwg", Harm::kZeroed, kUsual}),
    [](const testing::TestParamInfo<SampleRow>& i) { return std::string(i.param.name); });

}  // namespace decode_ahead_test
