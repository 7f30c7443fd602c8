// Free SHX fonts made by other programs, from the shared test data folder.
// Their shape sources (SHP text) are compiled here into a unifont of our own,
// independently of the reader, and both must draw the same pen paths.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "import/dwg/fonts/shx_fixtures.h"
#include "import/dwg/fonts/shx_font.h"
#include "required_inputs.h"

namespace {

namespace fs = std::filesystem;
using jv::dwg::ShxPoly;
using jv::dwg::TcdSHXFont;
using namespace shx_fixture;

std::optional<fs::path> SampleFolder() {
  const char* root = std::getenv("JORVAK_TESTDATA");
  if (!root || !*root) return std::nullopt;
  fs::path dir = fs::path(root) / "fonts" / "shx";
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return std::nullopt;
  return dir;
}

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 32);
  return s;
}

// The file of that name in any case, or nullopt.
std::optional<fs::path> FindFile(const fs::path& dir, const std::string& name) {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec))
    if (Upper(e.path().filename().string()) == Upper(name)) return e.path();
  return std::nullopt;
}

// One shape of an SHP source: "*number,bytes,name" and its byte list.
struct ShpShape {
  bool info = false;  // *UNIFONT
  uint32_t number = 0;
  size_t declared = 0;
  std::string name;
  Bytes codes;
  bool consistent = true;  // the byte list has the declared length
};

// SHP numbers: a leading 0 makes them hexadecimal, a sign may precede.
std::optional<long> ShpNumber(std::string t) {
  bool negative = false;
  if (!t.empty() && (t[0] == '-' || t[0] == '+')) {
    negative = t[0] == '-';
    t.erase(0, 1);
  }
  if (t.empty()) return std::nullopt;
  char* end = nullptr;
  long v = t.size() > 1 && t[0] == '0' ? std::strtol(t.c_str(), &end, 16)
                                        : std::strtol(t.c_str(), &end, 10);
  if (*end != 0) return std::nullopt;
  return negative ? -v : v;
}

std::vector<ShpShape> ParseShp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<ShpShape> shapes;
  std::string line;
  while (std::getline(in, line)) {
    if (size_t c = line.find(';'); c != std::string::npos) line.erase(c);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (line.empty()) continue;
    if (line[0] == '*') {
      ShpShape s;
      std::stringstream head(line.substr(1));
      std::string number, bytes;
      std::getline(head, number, ',');
      std::getline(head, bytes, ',');
      std::getline(head, s.name);
      s.info = Upper(number) == "UNIFONT";
      if (!s.info) s.number = uint32_t(ShpNumber(number).value_or(0));
      s.declared = size_t(ShpNumber(bytes).value_or(0));
      shapes.push_back(s);
      continue;
    }
    if (shapes.empty()) continue;
    std::string cleaned;
    for (char ch : line)
      if (ch != '(' && ch != ')' && ch != ' ' && ch != '\t') cleaned += ch;
    std::stringstream tokens(cleaned);
    std::string t;
    while (std::getline(tokens, t, ',')) {
      if (t.empty()) continue;
      std::optional<long> v = ShpNumber(t);
      if (!v) {
        shapes.back().consistent = false;
        continue;
      }
      // a value past one byte is a two-byte shape number, high byte first
      if (*v > 255) shapes.back().codes.push_back(uint8_t(*v >> 8));
      shapes.back().codes.push_back(uint8_t(*v));
    }
  }
  for (ShpShape& s : shapes) s.consistent = s.consistent && s.codes.size() == s.declared;
  return shapes;
}

struct UnifontCase {
  const char* name;
  const char* file;
  int records;  // the count field: the glyphs and the font record, as the folder's README gives them
};
void PrintTo(const UnifontCase& c, std::ostream* os) { *os << c.name; }

const UnifontCase kUnifonts[] = {
    {"kanji", "kst32b.shx", 6722},
    {"latin", "iso3098.shx", 319},
};

class ShxSample : public testing::TestWithParam<UnifontCase> {};

TEST_P(ShxSample, UnifontMatchesItsSource) {
  auto dir = SampleFolder();
  JV_REQUIRE_INPUT(dir, "JORVAK_TESTDATA/fonts/shx");
  const UnifontCase& c = GetParam();
  auto file = FindFile(*dir, c.file);
  ASSERT_TRUE(file) << c.file << " is not in the sample folder";

  TcdSHXFont font(file->string());
  ASSERT_TRUE(font.Load());
  EXPECT_EQ(font.Kind, TcdSHXFont::kUnicodeFont);
  EXPECT_EQ(font.GetNumChars(), c.records);

  auto source = FindFile(*dir, fs::path(c.file).replace_extension(".shp").string());
  ASSERT_TRUE(source) << "no SHP source beside " << c.file;
  std::vector<ShpShape> shp = ParseShp(*source);
  ASSERT_FALSE(shp.empty());
  ASSERT_TRUE(shp.front().info) << "the source starts with its font information";
  // every record of the source is one shape of the file, the information included
  EXPECT_EQ(font.GetNumChars(), shp.size());

  // Our own compilation of the source: a unifont with the same shapes.
  const Bytes& info = shp.front().codes;
  ASSERT_GE(info.size(), 2u);
  std::vector<Shape> shapes;
  for (size_t i = 1; i < shp.size(); ++i)
    shapes.push_back({uint16_t(shp[i].number), shp[i].name, shp[i].codes});
  TcdSHXFont compiled;
  ASSERT_TRUE(compiled.LoadFromMemory(UniFont(info[0], info[1], shapes)));
  EXPECT_EQ(font.GetAbove(), compiled.GetAbove());
  EXPECT_EQ(font.GetBelow(), compiled.GetBelow());

  // Codes spread over the whole source, each drawn both ways.
  size_t step = std::max<size_t>(1, shp.size() / 400);
  int compared = 0;
  for (size_t i = 1; i < shp.size(); i += step) {
    if (!shp[i].consistent) continue;
    SCOPED_TRACE(shp[i].number);
    ShxPoly a, b;
    double ax = 0, ay = 0, bx = 0, by = 0;
    bool okA = font.GetSymbol(shp[i].number, 0, 0, false, false, false, false, a, ax, ay);
    bool okB = compiled.GetSymbol(shp[i].number, 0, 0, false, false, false, false, b, bx, by);
    ASSERT_EQ(okA, okB);
    ASSERT_EQ(a.size(), b.size());
    for (size_t k = 0; k < a.size(); ++k) {
      EXPECT_DOUBLE_EQ(a[k].X, b[k].X);
      EXPECT_DOUBLE_EQ(a[k].Y, b[k].Y);
      EXPECT_DOUBLE_EQ(a[k].Bulge, b[k].Bulge);
      EXPECT_EQ(a[k].PenDown, b[k].PenDown);
    }
    EXPECT_DOUBLE_EQ(ax, bx);
    EXPECT_DOUBLE_EQ(ay, by);
    ++compared;
  }
  EXPECT_GE(compared, std::min<int>(10, int(shp.size()) - 1)) << "too few shapes of the source could be compiled";
}

INSTANTIATE_TEST_SUITE_P(Fonts, ShxSample, testing::ValuesIn(kUnifonts),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(ShxSampleShapes, LineTypeShapesDraw) {
  auto dir = SampleFolder();
  JV_REQUIRE_INPUT(dir, "JORVAK_TESTDATA/fonts/shx");
  auto file = FindFile(*dir, "ltypeshp.shx");
  ASSERT_TRUE(file) << "ltypeshp.shx is not in the sample folder";
  TcdSHXFont font(file->string());
  ASSERT_TRUE(font.Load());
  EXPECT_EQ(font.Kind, TcdSHXFont::kShapeFile);
  for (uint32_t n = 130; n <= 134; ++n) {
    SCOPED_TRACE(n);
    ShxPoly out;
    double ex, ey;
    ASSERT_TRUE(font.GetSymbol(n, 0, 0, false, false, false, false, out, ex, ey));
    bool drawn = false;
    for (const auto& p : out) drawn |= p.PenDown;
    EXPECT_TRUE(drawn);
  }
}

}  // namespace
