// A TEXT and an MTEXT of the same height and value land as notes of the
// same size, on every road that reads both, from DXF and from DWG: a text
// holding full-width characters by its cell (its height), a Latin one by
// its capitals, and every run of a multi-line text (wrapped, on several
// lines, or a TEXT drawn through one for its formatting) by the rule of
// the whole text it belongs to.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "probe_import_samples.h"
#include "probe_runner.h"
#include "temp_folder.h"
#include "tests/import/dwg/readers/dwg_object_fixture.h"
#include "tests/import/dwg/readers/r2000_fixture.h"

// Named, not anonymous: the probe's test files are also built as one unit.
namespace text_mtext_sizes {

using probe_import::Geom;
using probe_test::LinesStartingWith;
using probe_test::ProbeOutput;
using probe_test::Shell;

constexpr double kHeight = 5;
constexpr double kCell = kHeight;                // full-width: the height is the cell
constexpr double kCapitals = kHeight / 0.65;     // Latin: the height is the capitals'
constexpr double kBand = 100;                    // each case's texts lie in a band of their own

// One TEXT and one MTEXT of height 5 holding the same characters, written
// as each file kind writes them.
struct SizeCase {
  const char* name;
  const char* text;   // TEXT value in UTF-8, %% codes as the file has them
  const char* mtext;  // MTEXT value in UTF-8, with its codes
  double width;       // the MTEXT's reference width; 0: none
  double size;        // every note of both
  size_t runs = 1;    // the MTEXT's notes
};

const SizeCase kCases[] = {
    // the sample of the fault: one TEXT note of 5, one MTEXT note of 7.692
    {"japanese_and_latin", "日本語 abc", "日本語 abc", 0, kCell},
    {"latin", "abc", "abc", 0, kCapitals},
    // the diameter sign is written as a code in Latin texts
    {"diameter_sign", "%%c20", "%%c20", 0, kCapitals},
    // underlined: the TEXT is drawn through a multi-line text
    {"underlined", "%%u日本語 abc", "\\L日本語 abc", 0, kCell},
    {"underlined_latin", "%%uabc", "\\Labc", 0, kCapitals},
    // wrapped into two runs: the Latin run goes with the Japanese one
    {"wrapped", "日本語 abc", "日本語 abc", 10, kCell, 2},
    // a Latin line above a Japanese one is the same one text
    {"two_lines", "abc 日本語", "abc\\P日本語", 0, kCell, 2},
};

// UTF-8 to the \U+ codes that files before R2007 hold for what their code
// page lacks; ASCII stays.
std::string UnicodeCodes(const std::string& utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    if (b < 0x80) {
      out += utf8[i++];
      continue;
    }
    const int n = b >= 0xE0 ? 3 : 2;
    uint32_t c = b & (n == 3 ? 0x0F : 0x1F);
    for (int k = 1; k < n; ++k) c = c << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += n;
    char hex[8];
    std::snprintf(hex, sizeof hex, "%04X", c);
    out += std::string("\\U+") + hex;
  }
  return out;
}

double BandTop(size_t k) { return -kBand * double(k); }

std::string DxfFile(const char* version, bool utf8) {
  std::string s = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\n" + std::string(version) + "\n0\nENDSEC\n";
  s += "0\nSECTION\n2\nENTITIES\n";
  for (size_t k = 0; k < std::size(kCases); ++k) {
    const SizeCase& c = kCases[k];
    const std::string text = utf8 ? c.text : UnicodeCodes(c.text);
    const std::string mtext = utf8 ? c.mtext : UnicodeCodes(c.mtext);
    const std::string y = std::to_string(BandTop(k)), my = std::to_string(BandTop(k) - kBand / 2);
    s += "0\nTEXT\n8\n0\n10\n0\n20\n" + y + "\n40\n5\n1\n" + text + "\n";
    s += "0\nMTEXT\n8\n0\n10\n0\n20\n" + my + "\n40\n5\n41\n" + std::to_string(c.width) + "\n71\n1\n1\n" + mtext + "\n";
  }
  return s + "0\nENDSEC\n0\nEOF\n";
}

// The same texts as an AC1015 drawing: a TEXT and an MTEXT object per case.
std::vector<uint8_t> DwgFile() {
  using namespace dwgtest;
  R15File file;
  file.checkSums = true;
  std::vector<std::pair<uint32_t, int64_t>> map;
  const DwgWriter::Common common;
  for (size_t k = 0; k < std::size(kCases); ++k) {
    const SizeCase& c = kCases[k];
    const auto handle = static_cast<uint32_t>(0x40 + 2 * k);
    DwgWriter text(kR2000);
    // Data flags 0xFF: no elevation, alignment point, oblique, rotation,
    // width factor, generation or justification.
    text.BS(1).Frame(handle).CommonHead(common).RC(0xFF).Pt2RD(0, BandTop(k)).BE().BT(0).RD(kHeight);
    text.T(UnicodeCodes(c.text)).CommonHandles(common, 0, 0).H(5, 0);
    DwgWriter mtext(kR2000);
    mtext.BS(44).Frame(handle + 1).CommonHead(common).Pt3BD(0, BandTop(k) - kBand / 2, 0).Pt3BD(0, 0, 1);
    mtext.Pt3BD(1, 0, 0).BD(c.width).BD(kHeight).BS(1).BS(1).Pt2BD(0, 0).T(UnicodeCodes(c.mtext));
    mtext.BS(1).BD(1).B(0).CommonHandles(common, 0, 0).H(5, 0);
    for (const DwgWriter* w : {&text, &mtext}) {
      map.emplace_back(handle + (w == &mtext), static_cast<int64_t>(file.objects.size()));
      file.objects.emplace_back(handle + (w == &mtext), w->Pack());
    }
  }
  file.blocks = {map};
  return file.Build();
}

enum class Road { Open, DwgReadItem };

struct SizeRow {
  const char* name;
  const char* file;  // the fixture's name: its extension picks the reader
  Road road;
};

void PrintTo(const SizeRow& Row, std::ostream* Out) { *Out << Row.name; }

class TextBesideMText : public testing::TestWithParam<SizeRow> {};

TEST_P(TextBesideMText, LandAtTheSameSize) {
  TempFolder temp("jv_probe_text_sizes");
  temp.Write("r2018.dxf", DxfFile("AC1032", true));
  temp.Write("r2000.dxf", DxfFile("AC1015", false));
  {
    const std::vector<uint8_t> dwg = DwgFile();
    std::ofstream(temp.File("r2000.dwg"), std::ios::binary).write(reinterpret_cast<const char*>(dwg.data()),
                                                                   static_cast<std::streamsize>(dwg.size()));
  }
  const SizeRow& row = GetParam();
  const std::string path = temp.File(row.file);
  const ProbeOutput r = row.road == Road::Open ? probe_test::Probe("--open " + Shell(path) + " --dump --log")
                                               : probe_test::ProbeScript("file " + path + "\naction DWGReadItem\n");
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 3000);
  EXPECT_TRUE(LinesStartingWith(r.out, "message ").empty()) << r.out.substr(0, 3000);
  // The notes of each case's TEXT (upper half of its band) and MTEXT.
  std::vector<std::vector<double>> textSizes(std::size(kCases)), mtextSizes(std::size(kCases));
  for (const std::string& line : LinesStartingWith(r.out, "element ")) {
    if (line.find(" type=32 ") == std::string::npos) continue;
    const std::vector<double> g = Geom(line);
    ASSERT_EQ(g.size(), 4u) << line;
    const double below = -g[1];
    const auto k = static_cast<size_t>(std::floor((below + kBand / 4) / kBand));
    ASSERT_LT(k, std::size(kCases)) << line;
    (below + kBand / 4 - kBand * double(k) < kBand / 2 ? textSizes : mtextSizes)[k].push_back(g[3]);
  }
  for (size_t k = 0; k < std::size(kCases); ++k) {
    SCOPED_TRACE(kCases[k].name);
    ASSERT_EQ(textSizes[k].size(), 1u);
    EXPECT_NEAR(textSizes[k][0], kCases[k].size, 1e-6);
    EXPECT_EQ(mtextSizes[k].size(), kCases[k].runs);
    for (double size : mtextSizes[k]) EXPECT_NEAR(size, kCases[k].size, 1e-6);
  }
}

// Multi-line texts side by side in a block inserted twice: each keeps the
// rule of its own text, however the walk goes from one to the next.
TEST(ProbeImport, MTextsSideBySideKeepTheirOwnRule) {
  TempFolder temp("jv_probe_mtext_rules");
  std::string dxf = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1032\n0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n"
                    "0\nBLOCK\n2\nB\n10\n0\n20\n0\n";
  const std::pair<const char*, double> texts[] = {{"abc", kCapitals}, {"日本語", kCell}, {"def", kCapitals}};
  for (size_t k = 0; k < std::size(texts); ++k)
    dxf += "0\nMTEXT\n8\n0\n10\n0\n20\n" + std::to_string(-20.0 * double(k)) + "\n40\n5\n71\n1\n1\n" +
           texts[k].first + "\n";
  dxf += "0\nENDBLK\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
  for (const char* x : {"0", "100"}) dxf += "0\nINSERT\n8\n0\n2\nB\n10\n" + std::string(x) + "\n20\n0\n";
  temp.Write("side.dxf", dxf + "0\nENDSEC\n0\nEOF\n");
  const ProbeOutput r = probe_test::Probe("--open " + Shell(temp.File("side.dxf")) + " --dump");
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 3000);
  size_t notes = 0;
  for (const std::string& line : LinesStartingWith(r.out, "element ")) {
    for (const auto& [text, size] : texts)
      if (line.find("text1=\"" + std::string(text) + "\"") != std::string::npos) {
        EXPECT_NEAR(Geom(line)[3], size, 1e-6) << line;
        ++notes;
      }
  }
  EXPECT_EQ(notes, 2 * std::size(texts)) << r.out.substr(0, 3000);
}

INSTANTIATE_TEST_SUITE_P(ProbeImport, TextBesideMText,
                         testing::Values(SizeRow{"R2018DxfOpen", "r2018.dxf", Road::Open},
                                         SizeRow{"R2018DxfDwgReadItem", "r2018.dxf", Road::DwgReadItem},
                                         SizeRow{"R2000DxfOpen", "r2000.dxf", Road::Open},
                                         SizeRow{"R2000DxfDwgReadItem", "r2000.dxf", Road::DwgReadItem},
                                         SizeRow{"R2000DwgOpen", "r2000.dwg", Road::Open},
                                         SizeRow{"R2000DwgDwgReadItem", "r2000.dwg", Road::DwgReadItem}),
                         [](const testing::TestParamInfo<SizeRow>& i) { return std::string(i.param.name); });

}  // namespace text_mtext_sizes
