/*
 * Feeds OLE frames hexadecimal text in pieces and checks the bytes they collect. Successive
 * SetBinData calls append to BinData, except that a header arriving first leaves just LeadByte
 * behind. The last test takes such a frame through a converter's load and copies it.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "import/dwg/model/converter.h"
#include "import/dwg/model/drawn_entities.h"

namespace jv::dwg {
namespace {

// Byte i is (i * 7 + Seed) mod 256, written as two capital digits: HexOf(3, 3) gives "030A11".
std::string HexOf(int Bytes, int Seed) {
  static const char digits[] = "0123456789ABCDEF";
  std::string s;
  for (int i = 0; i < Bytes; ++i) {
    const int b = (i * 7 + Seed) & 0xFF;
    s += digits[b >> 4];
    s += digits[b & 15];
  }
  return s;
}

TEST(Ole2Frame, CompoundFileKeepsEveryByte) {
  TcdDXFOle2Frame f;
  EXPECT_EQ(f.OleType, 2);
  f.SetBinData("D0CF11E0A1B11AE1");
  f.SetBinData("00FF7");  // an odd last digit is dropped
  // The length is given because the zero byte would otherwise end the string early.
  EXPECT_EQ(f.BinData, std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\x00\xFF", 10));
}

TEST(Ole2Frame, LeadingHeaderGivesOnlyItsByte24) {
  TcdDXFOle2Frame f;
  const std::string header = HexOf(128, 1);
  f.SetBinData(header);
  EXPECT_TRUE(f.BinData.empty());
  EXPECT_EQ(f.LeadByte, (24 * 7 + 1) & 0xFF);
  f.SetBinData("D0CF");
  f.SetBinData("0102");
  EXPECT_EQ(f.BinData, "\xD0\xCF\x01\x02");
}

TEST(Ole2Frame, NonHexPairThrowsAndKeepsWhatCameBefore) {
  TcdDXFOle2Frame f;
  f.SetBinData("D0CF");
  // "01" is a good pair, yet it is not kept either: a failing call adds nothing.
  EXPECT_THROW(f.SetBinData("01G2"), std::invalid_argument);
  EXPECT_EQ(f.BinData, "\xD0\xCF");
}

TEST(Ole2Frame, LoadsBytesThatAreNoCompoundFileQuietly) {
  TcdDXFConverter conv;
  TcdDXFOle2Frame f;
  f.SetBinData("D0CF");
  f.SetBinData(HexOf(40, 3));
  f.Point = {5, 1, 0};
  f.Point2 = {1, 4, 0};
  EXPECT_NO_THROW(conv.Loads(&f));
  EXPECT_EQ(f.BinData.size(), 42u);
  // The corners as given.
  const TFRect box = f.GetBox();
  EXPECT_EQ(box.Left, 5);
  EXPECT_EQ(box.Top, 1);
  EXPECT_EQ(box.Right, 1);
  EXPECT_EQ(box.Bottom, 4);

  TcdDXFOle2Frame copy;
  copy.AssignEntity(&f);
  EXPECT_EQ(copy.BinData, f.BinData);
  EXPECT_EQ(copy.Point2.Y, 4);
  EXPECT_EQ(copy.Point.X, 5);
}

}  // namespace
}  // namespace jv::dwg
