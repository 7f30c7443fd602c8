// The compressed value types of DWG objects, read from hand-assembled bit
// strings. Every row's bits are exactly what its read must consume, so the
// cursor has to end at the last bit given: a read that takes a bit too many
// or too few fails the row even when the value happens to match.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "bit_string.h"
#include "import/dwg/readers/dwg_bits.h"
#include "seed_files.h"

namespace {

using namespace jv::dwg;

constexpr std::uint8_t kR14 = 5;

// ---- integers -------------------------------------------------------------

struct IntCase {
  const char* name;
  std::uint64_t start;  // bit where the read begins; earlier bits are filler
  BitString bits;
  std::int64_t (*read)(TdwgBits&);
  std::int64_t expected;
};
void PrintTo(const IntCase& c, std::ostream* os) { *os << c.name; }

std::int64_t B(TdwgBits& b) { return b.ReadB(); }
std::int64_t BB(TdwgBits& b) { return b.ReadBB(); }
std::int64_t RC(TdwgBits& b) { return b.ReadRC(); }
std::int64_t RS(TdwgBits& b) { return b.ReadRS(); }
std::int64_t RL(TdwgBits& b) { return b.ReadRL(); }
std::int64_t BS(TdwgBits& b) { return b.ReadBS(); }
std::int64_t BL(TdwgBits& b) { return b.ReadBL(); }
std::int64_t UMC(TdwgBits& b) { return b.ReadUMC(); }
std::int64_t MC(TdwgBits& b) { return b.ReadMC(); }

const IntCase kIntCases[] = {
    {"B_set", 0, BitString().Bits("1"), B, 1},
    {"B_last_bit_of_byte", 7, BitString().Bits("0000000 1"), B, 1},
    {"BB_first_bit_weighs_two", 0, BitString().Bits("10"), BB, 2},
    {"BB_straddles_bytes", 7, BitString().Bits("1111111 0 1"), BB, 1},
    {"RC_aligned", 0, BitString().Byte(0xA5), RC, 0xA5},
    // a byte that starts three bits in is put together from two bytes
    {"RC_straddles", 3, BitString().Bits("111").Byte(0xA5), RC, 0xA5},
    {"RS_is_little_endian_and_signed", 0, BitString().Bytes({0xFE, 0xFF}), RS, -2},
    {"RS_straddles", 5, BitString().Bits("10101").Bytes({0x34, 0x12}), RS, 0x1234},
    {"RL_is_little_endian", 0, BitString().Bytes({0x78, 0x56, 0x34, 0x12}), RL, 0x12345678},
    {"RL_straddles_and_is_signed", 1, BitString().Bits("1").Bytes({0x01, 0, 0, 0x80}), RL,
     -2147483647},
    {"BS_code0_is_RS", 0, BitString().Bits("00").Bytes({0x2C, 0x01}), BS, 300},
    {"BS_code0_negative", 0, BitString().Bits("00").Bytes({0xFF, 0xFF}), BS, -1},
    {"BS_code1_is_RC", 0, BitString().Bits("01").Byte(0xFF), BS, 255},
    {"BS_code2_is_zero", 0, BitString().Bits("10"), BS, 0},
    // 256 is implied by the code alone; nothing follows it
    {"BS_code3_is_256", 0, BitString().Bits("11"), BS, 256},
    {"BS_code3_straddles", 7, BitString().Bits("0000000 11"), BS, 256},
    {"BL_code0_is_RL", 0, BitString().Bits("00").Bytes({0, 0, 1, 0}), BL, 65536},
    {"BL_code1_is_RC", 0, BitString().Bits("01").Byte(7), BL, 7},
    {"BL_code2_is_zero", 0, BitString().Bits("10"), BL, 0},
    {"BL_code3_reads_nothing_more", 0, BitString().Bits("11"), BL, 0},
    {"UMC_one_byte", 0, BitString().Byte(0x7F), UMC, 127},
    {"UMC_two_bytes", 0, BitString().Bytes({0x81, 0x01}), UMC, 129},
    {"UMC_fifth_byte_at_shift_28", 0, BitString().Bytes({0x80, 0x80, 0x80, 0x80, 0x0F}), UMC,
     0xF0000000},
    // bytes beyond the fifth are consumed but add nothing
    {"UMC_sixth_byte_ignored", 0, BitString().Bytes({0x81, 0x80, 0x80, 0x80, 0x80, 0x05}), UMC, 1},
    {"MC_positive", 0, BitString().Byte(0x3F), MC, 63},
    {"MC_sign_bit", 0, BitString().Byte(0x41), MC, -1},
    {"MC_two_bytes", 0, BitString().Bytes({0x81, 0x01}), MC, 129},
    {"MC_two_bytes_negative", 0, BitString().Bytes({0x81, 0x41}), MC, -129},
};

class IntRead : public testing::TestWithParam<IntCase> {};

TEST_P(IntRead, DecodesAndConsumesExactlyItsBits) {
  const auto& c = GetParam();
  const auto data = c.bits.Pack();
  TdwgBits bits(data, c.start);
  EXPECT_EQ(c.read(bits), c.expected);
  EXPECT_EQ(bits.Pos(), c.bits.Size());
  EXPECT_FALSE(bits.Failed());
}

INSTANTIATE_TEST_SUITE_P(Bits, IntRead, testing::ValuesIn(kIntCases),
                         [](const auto& i) { return std::string(i.param.name); });

// ---- doubles --------------------------------------------------------------

struct DoubleCase {
  const char* name;
  std::uint64_t start;
  BitString bits;
  double (*read)(TdwgBits&);
  double expected;
  // A value no drawing holds: read as 0, the stream marked damaged and
  // still in step.
  bool damaged = false;
};
void PrintTo(const DoubleCase& c, std::ostream* os) { *os << c.name; }

double RD(TdwgBits& b) { return b.ReadRD(); }
double BD(TdwgBits& b) { return b.ReadBD(); }
double DDOne(TdwgBits& b) { return b.ReadDD(1.0); }
double DDTwoAndAHalf(TdwgBits& b) { return b.ReadDD(2.5); }
double DDHuge(TdwgBits& b) { return b.ReadDD(1e200); }
double DDAtTheBound(TdwgBits& b) { return b.ReadDD(1e101); }
double BT2000(TdwgBits& b) { return b.ReadBT(kDwgR2000); }
double BT14(TdwgBits& b) { return b.ReadBT(kR14); }

const DoubleCase kDoubleCases[] = {
    {"RD_aligned", 0, BitString().Double(1.5), RD, 1.5},
    {"RD_straddles", 4, BitString().Bits("1010").Double(-0.75), RD, -0.75},
    {"RD_at_the_limit_kept", 0, BitString().Double(1e101), RD, 1e101},
    {"RD_huge_is_zero", 0, BitString().Double(1e200), RD, 0.0, true},
    {"RD_huge_negative_is_zero", 0, BitString().Double(-1e200), RD, 0.0, true},
    {"RD_infinity_is_zero", 0, BitString().Double(std::numeric_limits<double>::infinity()), RD, 0.0, true},
    {"RD_nan_is_zero", 0, BitString().Double(std::numeric_limits<double>::quiet_NaN()), RD, 0.0, true},
    {"BD_code0_is_RD", 0, BitString().Bits("00").Double(3.25), BD, 3.25},
    {"BD_code1_is_one", 0, BitString().Bits("01"), BD, 1.0},
    {"BD_code2_is_zero", 0, BitString().Bits("10"), BD, 0.0},
    {"BD_code3_reads_nothing_more", 0, BitString().Bits("11"), BD, 0.0},
    {"DD_code0_is_the_default", 0, BitString().Bits("00"), DDTwoAndAHalf, 2.5},
    // 1.0 is 3FF0000000000000; the low four bytes become 00000001
    {"DD_code1_replaces_low_four_bytes", 0, BitString().Bits("01").Bytes({1, 0, 0, 0}), DDOne,
     1.0 + std::ldexp(1.0, -52)},
    // bytes 4-5 become 00 08 and bytes 6-7 (F0 3F) stay: 3FF0080000000000
    {"DD_code2_keeps_sign_and_exponent", 0, BitString().Bits("10").Bytes({0x00, 0x08, 0, 0, 0, 0}),
     DDOne, 1.0 + std::ldexp(1.0, -9)},
    {"DD_code3_is_a_full_RD", 3, BitString().Bits("000 11").Double(-2.0), DDOne, -2.0},
    {"DD_default_huge_is_zero", 0, BitString().Bits("00"), DDHuge, 0.0, true},
    // Just past the bound, either sign; and the far negative end.
    {"RD_past_the_limit_is_zero", 0, BitString().Double(1e102), RD, 0.0, true},
    {"RD_past_the_negative_limit_is_zero", 0, BitString().Double(-1e102), RD, 0.0, true},
    {"RD_minus_1e300_is_zero", 0, BitString().Double(-1e300), RD, 0.0, true},
    {"RD_minus_infinity_is_zero", 0, BitString().Double(-std::numeric_limits<double>::infinity()), RD, 0.0, true},
    // Odd, but a value: kept, and no damage.
    {"RD_1e100_kept", 0, BitString().Double(1e100), RD, 1e100},
    {"RD_smallest_subnormal_kept", 0, BitString().Double(std::numeric_limits<double>::denorm_min()), RD,
     std::numeric_limits<double>::denorm_min()},
    {"BD_code0_nan_is_zero", 2, BitString().Bits("11 00").Double(std::numeric_limits<double>::quiet_NaN()), BD, 0.0,
     true},
    {"DD_code3_infinity_is_zero", 0, BitString().Bits("11").Double(std::numeric_limits<double>::infinity()), DDOne,
     0.0, true},
    // 1e101 keeps its sign and exponent (54 E6); six bytes of ones after
    // them make 1.006e101: the bytes the file replaces make the damage.
    {"DD_code2_pushes_past_the_limit", 0, BitString().Bits("10").Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}),
     DDAtTheBound, 0.0, true},
    {"DD_code0_at_the_limit_kept", 0, BitString().Bits("00"), DDAtTheBound, 1e101},
    {"BT_r2000_short_form", 0, BitString().Bits("1"), BT2000, 0.0},
    {"BT_r2000_long_form", 0, BitString().Bits("0 01"), BT2000, 1.0},
    {"BT_r14_has_no_short_form", 0, BitString().Bits("01"), BT14, 1.0},
};

class DoubleRead : public testing::TestWithParam<DoubleCase> {};

TEST_P(DoubleRead, DecodesAndConsumesExactlyItsBits) {
  const auto& c = GetParam();
  const auto data = c.bits.Pack();
  TdwgBits bits(data, c.start);
  EXPECT_EQ(c.read(bits), c.expected);
  EXPECT_EQ(bits.Pos(), c.bits.Size());
  EXPECT_FALSE(bits.Failed());
  EXPECT_EQ(bits.DamagedValue(), c.damaged);
}

// The mark stays once set: a sound value read after a damaged one does not
// clear the object's damage.
TEST(DoubleReadDamage, StaysMarkedForTheRestOfTheStream) {
  const auto data = BitString().Double(std::numeric_limits<double>::infinity()).Bits("00").Double(2.5).Pack();
  TdwgBits bits(data);
  EXPECT_EQ(bits.ReadRD(), 0.0);
  EXPECT_EQ(bits.ReadBD(), 2.5);
  EXPECT_TRUE(bits.DamagedValue());
  EXPECT_FALSE(bits.Failed());
}

INSTANTIATE_TEST_SUITE_P(Bits, DoubleRead, testing::ValuesIn(kDoubleCases),
                         [](const auto& i) { return std::string(i.param.name); });

// ---- points ---------------------------------------------------------------

struct PointCase {
  const char* name;
  BitString bits;
  TFPoint (*read)(TdwgBits&);
  TFPoint expected;
};
void PrintTo(const PointCase& c, std::ostream* os) { *os << c.name; }

const PointCase kPointCases[] = {
    {"2RD_has_zero_z", BitString().Double(1.0).Double(-2.0),
     [](TdwgBits& b) { return b.Read2RD(); }, {1.0, -2.0, 0.0}},
    {"3RD", BitString().Double(1.0).Double(2.0).Double(3.0),
     [](TdwgBits& b) { return b.Read3RD(); }, {1.0, 2.0, 3.0}},
    {"2BD_short_codes", BitString().Bits("01 10"), [](TdwgBits& b) { return b.Read2BD(); },
     {1.0, 0.0, 0.0}},
    // the RD of y starts four bits into a byte
    {"3BD_mixed_codes", BitString().Bits("01 00").Double(2.5).Bits("10"),
     [](TdwgBits& b) { return b.Read3BD(); }, {1.0, 2.5, 0.0}},
    {"BE_r2000_short_form", BitString().Bits("1"),
     [](TdwgBits& b) { return b.ReadBE(kDwgR2000); }, {0.0, 0.0, 1.0}},
    {"BE_r2000_long_form", BitString().Bits("0 01 10 00").Double(-1.0),
     [](TdwgBits& b) { return b.ReadBE(kDwgR2000); }, {1.0, 0.0, -1.0}},
    {"BE_r14_is_3BD", BitString().Bits("10 10 01"), [](TdwgBits& b) { return b.ReadBE(kR14); },
     {0.0, 0.0, 1.0}},
};

class PointRead : public testing::TestWithParam<PointCase> {};

TEST_P(PointRead, DecodesAndConsumesExactlyItsBits) {
  const auto& c = GetParam();
  const auto data = c.bits.Pack();
  TdwgBits bits(data);
  const TFPoint p = c.read(bits);
  EXPECT_EQ(p.X, c.expected.X);
  EXPECT_EQ(p.Y, c.expected.Y);
  EXPECT_EQ(p.Z, c.expected.Z);
  EXPECT_EQ(bits.Pos(), c.bits.Size());
  EXPECT_FALSE(bits.Failed());
}

INSTANTIATE_TEST_SUITE_P(Bits, PointRead, testing::ValuesIn(kPointCases),
                         [](const auto& i) { return std::string(i.param.name); });

// ---- handles --------------------------------------------------------------

struct HandleCase {
  const char* name;
  BitString bits;
  std::int32_t expected;
  int code;
};
void PrintTo(const HandleCase& c, std::ostream* os) { *os << c.name; }

constexpr std::int32_t kRef = 100;

const HandleCase kHandleCases[] = {
    {"plus_one_reads_nothing_more", BitString().Byte(0x60), kRef + 1, 6},
    // the counter still announces a byte, which is consumed and unused
    {"plus_one_consumes_its_counter", BitString().Bytes({0x61, 0x07}), kRef + 1, 6},
    {"minus_one", BitString().Bytes({0x81, 0x33}), kRef - 1, 8},
    {"plus_value", BitString().Bytes({0xA1, 0x05}), kRef + 5, 10},
    {"minus_value", BitString().Bytes({0xC1, 0x05}), kRef - 5, 12},
    {"absolute_most_significant_first", BitString().Bytes({0x52, 0x01, 0x02}), 0x0102, 5},
    {"absolute_none", BitString().Byte(0x30), 0, 3},
    {"long_counter_keeps_low_32_bits",
     BitString().Bytes({0x46, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06}), 0x03040506, 4},
};

class HandleRead : public testing::TestWithParam<HandleCase> {};

TEST_P(HandleRead, ResolvesAgainstTheObjectHandle) {
  const auto& c = GetParam();
  const auto data = c.bits.Pack();
  TdwgBits bits(data);
  int code = -1;
  EXPECT_EQ(bits.ReadH(kRef, code), c.expected);
  EXPECT_EQ(code, c.code);
  EXPECT_EQ(bits.Pos(), c.bits.Size());
}

INSTANTIATE_TEST_SUITE_P(Bits, HandleRead, testing::ValuesIn(kHandleCases),
                         [](const auto& i) { return std::string(i.param.name); });

// ---- texts and bytes ------------------------------------------------------

TEST(BitsText, EmptyTextReadsOnlyItsLength) {
  const auto data = BitString().Bits("10").Bits("111111").Pack();
  TdwgBits bits(data);
  EXPECT_EQ(bits.ReadT(), "");
  EXPECT_EQ(bits.Pos(), 2u);
}

TEST(BitsText, KeepsStoredBytesIncludingZeros) {
  // length 3 as BS code 1, so the bytes start two bits into a byte
  const auto data = BitString().Bits("01").Byte(3).Text(std::string("a\0b", 3)).Pack();
  TdwgBits bits(data);
  EXPECT_EQ(bits.ReadT(), std::string("a\0b", 3));
  EXPECT_EQ(bits.Pos(), 2u + 8 + 24);
  EXPECT_FALSE(bits.Failed());
}

TEST(BitsBytes, ReadsWholeBytesFromAnyBit) {
  const auto data = BitString().Bits("101").Bytes({0xDE, 0xAD, 0xBE}).Pack();
  TdwgBits bits(data, 3);
  std::uint8_t out[3] = {};
  bits.ReadBytes(out);
  EXPECT_EQ(out[0], 0xDE);
  EXPECT_EQ(out[1], 0xAD);
  EXPECT_EQ(out[2], 0xBE);
  EXPECT_EQ(bits.Pos(), 27u);
}

// The check sum of records and map blocks: the catalogue's check value of
// this polynomial from seed 0, and the eight-byte steps against a bit by
// bit reckoning for every length around them, from the files' seed.
TEST(BitsCheckSum, MatchesTheBitByBitSum) {
  const std::string check = "123456789";
  EXPECT_EQ(DwgCrc16(std::span(reinterpret_cast<const std::uint8_t*>(check.data()), check.size()), 0), 0xBB3D);
  std::vector<std::uint8_t> bytes;
  for (int i = 0; i < 40; ++i) bytes.push_back(static_cast<std::uint8_t>(i * 37 + 11));
  for (std::size_t n = 0; n <= bytes.size(); ++n) {
    unsigned c = 0xC0C1;
    for (std::size_t i = 0; i < n; ++i) {
      c ^= bytes[i];
      for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xA001u : c >> 1;
    }
    EXPECT_EQ(DwgCrc16(std::span(bytes.data(), n)), c) << n << " bytes";
  }
}

// A run of values as an object stores them: none byte-aligned after the
// first two bits.
TEST(BitsSequence, MixedValuesFollowWithoutAlignment) {
  const auto data = BitString()
                        .Bits("01").Byte(44)            // BS 44 (a type number)
                        .Bits("00").Double(0.5)         // BD 0.5
                        .Bits("01").Byte(2).Text("OK")  // T "OK"
                        .Bytes({0x51, 0x1F})            // H absolute 0x1F, code 5
                        .Bits("1")                      // B
                        .Bits("11")                     // BS 256
                        .Pack();
  TdwgBits bits(data);
  EXPECT_EQ(bits.ReadBS(), 44);
  EXPECT_EQ(bits.ReadBD(), 0.5);
  EXPECT_EQ(bits.ReadT(), "OK");
  int code = 0;
  EXPECT_EQ(bits.ReadH(7, code), 0x1F);
  EXPECT_EQ(code, 5);
  EXPECT_EQ(bits.ReadB(), 1);
  EXPECT_EQ(bits.ReadBS(), 256);
  EXPECT_EQ(bits.Pos(), 10u + 66 + 10 + 16 + 16 + 1 + 2);
  EXPECT_FALSE(bits.Failed());
}

// The fuzz target reads: version index, script length - 1, the script (6 BS,
// 8 BD, 16 T, 17 H, 0 B), then the bits of the sequence above.
TEST(BitsSeeds, MatchTheFixtures) {
  auto seed = std::vector<std::uint8_t>{kDwgR2000, 5, 6, 8, 16, 17, 0, 6};
  const auto bits = BitString()
                        .Bits("01").Byte(44).Bits("00").Double(0.5).Bits("01").Byte(2).Text("OK")
                        .Bytes({0x51, 0x1F}).Bits("1 11").Pack();
  seed.insert(seed.end(), bits.begin(), bits.end());
  ExpectSeedFile("bits", "mixed.bin", seed);
  ExpectSeedFile("bits", "modular_chars.bin", {kDwgR2000, 1, 19, 20, 0x81, 0x01, 0x81, 0x41, 0x7F, 0x3F});
}

// ---- the end of the data --------------------------------------------------

struct EndCase {
  const char* name;
  std::vector<std::uint8_t> data;
  std::uint64_t start;
  std::int64_t (*read)(TdwgBits&);
};
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

const EndCase kEndCases[] = {
    {"RL_short_by_a_byte", {0x78, 0x56, 0x34}, 0, RL},
    // a byte that starts one bit before the end is not all there
    {"RC_one_bit_short", {0xFF}, 1, RC},
    {"B_at_end", {0xFF}, 8, B},
    {"BS_code_without_its_RS", {0x3F}, 0, BS},
    {"BL_code_without_its_RL", {0x3F, 0xFF}, 0, BL},
    // a chain of set high bits that runs into the end stops there
    {"UMC_without_its_last_byte", {0xFF, 0xFF}, 0, UMC},
    {"MC_without_its_last_byte", {0x81}, 0, MC},
    {"H_counter_beyond_the_end", {0x54, 0x01}, 0,
     [](TdwgBits& b) { return std::int64_t{b.ReadH(0)}; }},
    {"T_longer_than_the_data", {0x40, 0xC0, 0x41, 0x42}, 0,
     [](TdwgBits& b) { return static_cast<std::int64_t>(b.ReadT().size()); }},
    // length -1 as BS code 0: damage, not a huge text
    {"T_negative_length", {0x3F, 0xFF, 0xC0}, 0,
     [](TdwgBits& b) { return static_cast<std::int64_t>(b.ReadT().size()); }},
    {"Bytes_count_beyond_any_data", {0x01, 0x02}, 0,
     [](TdwgBits& b) { return static_cast<std::int64_t>(b.ReadBytes(SIZE_MAX).size()); }},
    {"RD_past_the_end", {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}, 1,
     [](TdwgBits& b) { return static_cast<std::int64_t>(b.ReadRD()); }},
};

class EndRead : public testing::TestWithParam<EndCase> {};

TEST_P(EndRead, YieldsZeroAndFailsForGood) {
  const auto& c = GetParam();
  TdwgBits bits(c.data, c.start);
  EXPECT_EQ(c.read(bits), 0);
  EXPECT_TRUE(bits.Failed());
  EXPECT_GE(bits.Pos(), bits.EndPos());
  EXPECT_EQ(bits.ReadRC(), 0);
  EXPECT_TRUE(bits.Failed());
}

INSTANTIATE_TEST_SUITE_P(Bits, EndRead, testing::ValuesIn(kEndCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(BitsEnd, LastByteAlignedDoesNotNeedTheNextOne) {
  const std::uint8_t data[] = {0x12, 0x34};
  TdwgBits bits(data, 8);
  EXPECT_EQ(bits.ReadRC(), 0x34);
  EXPECT_FALSE(bits.Failed());
  EXPECT_EQ(bits.Pos(), bits.EndPos());
}

TEST(BitsEnd, SkipsAreBoundedBothWays) {
  const std::uint8_t data[] = {0x12, 0x34};
  TdwgBits forward(data);
  forward.Skip(16);
  EXPECT_FALSE(forward.Failed());
  forward.Skip(1);
  EXPECT_TRUE(forward.Failed());

  TdwgBits back(data, 4);
  back.Skip(-4);
  EXPECT_FALSE(back.Failed());
  EXPECT_EQ(back.Pos(), 0u);
  back.Skip(-1);
  EXPECT_TRUE(back.Failed());
  EXPECT_EQ(back.ReadRC(), 0);
}

TEST(BitsEnd, EmptyDataReadsZeros) {
  TdwgBits bits;
  EXPECT_EQ(bits.ReadBS(), 0);
  EXPECT_EQ(bits.Read3BD().Z, 0.0);
  EXPECT_EQ(bits.ReadUMC(), 0u);
  EXPECT_TRUE(bits.Failed());
}

}  // namespace
