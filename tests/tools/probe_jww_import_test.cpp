// A JWW drawing's block references, solids and dimensions opened through
// the program's roads (File > Open and the JWW-read item): the blocks
// expanded, the solids as their outlines, the dimensions as their lines,
// arrows and texts; what cannot come in is said.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/text/read_text_ids.h"
#include "probe_import_samples.h"
#include "probe_jww_file.h"
#include "probe_open_drawing.h"
#include "probe_runner.h"
#include "temp_folder.h"
#include "required_inputs.h"

namespace probe_jww {

using probe_import::CountByType;
using probe_import::Geom;
using probe_import::Samples;
using probe_open::Text;
using probe_test::LinesStartingWith;
using probe_test::Probe;
using probe_test::ProbeOutput;
using probe_test::Shell;

using jv::read_text::kDamagedPart;
using jv::read_text::kTooManyCopies;

// ---- the drawings made to the format's layout ------------------------------------

using probe_jww_file::JwwFile;
using probe_jww_file::kPi;

// An anchor line from (0, 0) to (1, 0), a square solid stored as a DXF
// SOLID keeps it, a dimension of 20 with arrows, and two references of a
// block holding a circle, a text and a reference of a block of one line:
// one turned a quarter, one twice the size.
std::string RichDrawing() {
  JwwFile f;
  f.b.u16(5);
  f.Line(0, 0, 1, 0);
  f.Solid({10, 10, 20, 10, 10, 20, 20, 20});
  f.Dimension(30, 50, "20");
  f.Reference(1, 100, 0, 1, kPi / 2);
  f.Reference(1, 200, 0, 2, 0);
  f.b.u16(2);  // definitions
  f.Definition(1, 3);
  f.Circle(0, 0, 2);
  f.Moji(0, 5, 3, "B");
  f.Reference(2, 10, 0, 1, 0);
  f.Definition(2, 1);
  f.Line(0, 0, 4, 0);
  return std::string(f.b.b.begin(), f.b.b.end());
}

// ---- roads ----------------------------------------------------------------------

enum class JwwRoad { Open, ReadItem };

struct RoadRow {
  const char* name;
  JwwRoad road;
};
const RoadRow kRoads[] = {{"open", JwwRoad::Open}, {"jww_read_item", JwwRoad::ReadItem}};

ProbeOutput Read(const probe_open::OpenDrawing& open, const std::string& file, JwwRoad road,
                 const std::string& options = "--dump --log") {
  if (road == JwwRoad::Open) return open.Read(file, probe_open::Road::Open, options);
  return probe_test::ProbeScript("file " + file + "\naction JWWReadItem\n", "--open " + Shell(open.Part()) + " " + options);
}

// The drawing's elements as the probe counts them (--count).
size_t CountedElements(const std::string& out) {
  const auto counts = LinesStartingWith(out, "count elements=");
  return counts.size() == 1 ? std::stoul(counts[0].substr(15)) : 0;
}

// The dump's elements of a type with their numbers, less the shift of the
// anchor line's start (the drawing lands centred on its paper).
std::vector<std::vector<double>> Shapes(const std::string& out, int type) {
  const auto lines = LinesStartingWith(out, "element ");
  const auto anchor = Geom(lines.at(0));
  std::vector<std::vector<double>> shapes;
  for (const std::string& l : lines) {
    if (l.find(" type=" + std::to_string(type) + " ") == std::string::npos) continue;
    std::vector<double> g = Geom(l);
    const size_t points = type == 1 ? 4 : 2;
    for (size_t k = 0; k < points; ++k) g[k] -= anchor[k % 2];
    for (double& v : g) v = std::round(v * 1e4) / 1e4;
    shapes.push_back(g);
  }
  std::sort(shapes.begin(), shapes.end());
  return shapes;
}

class ProbeJwwRoad : public testing::TestWithParam<RoadRow> {};

TEST_P(ProbeJwwRoad, BlocksSolidsAndDimensionsComeIn) {
  TempFolder temp("jv_probe_jww_rich");
  temp.Write("rich.jww", RichDrawing());
  const probe_open::OpenDrawing open(temp);
  const ProbeOutput r = Read(open, temp.File("rich.jww"), GetParam().road);
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  EXPECT_TRUE(LinesStartingWith(r.out, "message ").empty()) << r.out.substr(0, 3000);
  // lines: the anchor, the solid's 4 sides, the dimension's line, 2
  // extension lines and 4 arrow strokes, the two copies of the nested line
  EXPECT_EQ(CountByType(r.out), (std::map<int, size_t>{{1, 14}, {2, 2}, {32, 3}})) << r.out.substr(0, 4000);
  const std::vector<std::vector<double>> lines = Shapes(r.out, 1);
  for (const std::vector<double>& want : std::vector<std::vector<double>>{
           {10, 10, 20, 10}, {20, 10, 20, 20}, {20, 20, 10, 20}, {10, 20, 10, 10},  // the square, round
           {30, 0, 50, 0}, {30, -5, 30, 2}, {50, -5, 50, 2},                       // the dimension
           {30, 0, 32.5, 0.5}, {30, 0, 32.5, -0.5}, {50, 0, 47.5, -0.5}, {50, 0, 47.5, 0.5},
           {100, 10, 100, 14},  // the nested line, turned
           {220, 0, 228, 0}})   // and doubled
    EXPECT_TRUE(std::find(lines.begin(), lines.end(), want) != lines.end()) << want[0] << "," << want[1] << " "
                                                                            << want[2] << "," << want[3];
  const auto circles = Shapes(r.out, 2);
  ASSERT_EQ(circles.size(), 2u);
  EXPECT_EQ(std::vector<double>(circles[0].begin(), circles[0].begin() + 3), (std::vector<double>{100, 0, 2}));
  EXPECT_EQ(std::vector<double>(circles[1].begin(), circles[1].begin() + 3), (std::vector<double>{200, 0, 4}));
  // texts: x, y, angle, size
  EXPECT_EQ(Shapes(r.out, 32), (std::vector<std::vector<double>>{{40, 1, 0, 2.5}, {95, 0, 1.5708, 3}, {200, 10, 0, 6}}));
}

// A reference of a block the file lacks, and a block inside itself: the
// rest comes in, and the file is said to be damaged. Blocks nested into
// more copies than can be read give the first ones and say so.
struct SaidRow {
  const char* name;
  std::string (*file)();
  size_t least, most;  // elements
  int text;
};

std::string Dangling() {
  JwwFile f;
  f.b.u16(2);
  f.Line(0, 0, 1, 0);
  f.Reference(9, 0, 0, 1, 0);
  return std::string(f.b.b.begin(), f.b.b.end());
}

std::string Loop() {
  JwwFile f;
  f.b.u16(2);
  f.Line(0, 0, 1, 0);
  f.Reference(1, 0, 0, 1, 0);
  f.b.u16(1);
  f.Definition(1, 2);
  f.Line(0, 5, 1, 5);
  f.Reference(1, 10, 0, 1, 0);
  return std::string(f.b.b.begin(), f.b.b.end());
}

// Blocks that hold each other, met from the middle of the ring (1 holds
// 2, 2 holds 3, 3 holds 2): the three lines come in, the reference that
// closes the ring is left out.
std::string Ring() {
  JwwFile f;
  f.b.u16(2);
  f.Line(0, 0, 1, 0);
  f.Reference(1, 0, 0, 1, 0);
  f.b.u16(3);
  f.Definition(1, 2);
  f.Line(0, 5, 1, 5);
  f.Reference(2, 10, 0, 1, 0);
  f.Definition(2, 2);
  f.Line(0, 5, 1, 5);
  f.Reference(3, 0, 10, 1, 0);
  f.Definition(3, 2);
  f.Line(0, 5, 1, 5);
  f.Reference(2, 5, 5, 1, 0);
  return std::string(f.b.b.begin(), f.b.b.end());
}

// 1001 references of a block of 1000 lines.
std::string TooManyCopies() {
  JwwFile f;
  f.b.u16(2);
  f.Line(0, 0, 1, 0);
  f.Reference(1, 0, 0, 1, 0);
  f.b.u16(2);
  f.Definition(1, 1001);
  for (int k = 0; k < 1001; ++k) f.Reference(2, 0, k, 1, 0);
  f.Definition(2, 1000);
  for (int k = 0; k < 1000; ++k) f.Line(k, 0, k, 1);
  return std::string(f.b.b.begin(), f.b.b.end());
}

const SaidRow kSaid[] = {
    {"reference_of_no_block", Dangling, 1, 1, kDamagedPart},
    {"block_inside_itself", Loop, 2, 2, kDamagedPart},
    {"ring_met_from_its_middle", Ring, 4, 4, kDamagedPart},
    {"copies_past_the_bound", TooManyCopies, 990'000, 1'000'001, kTooManyCopies},
};

class ProbeJwwSaid : public testing::TestWithParam<std::tuple<SaidRow, RoadRow>> {};

TEST_P(ProbeJwwSaid, TheRestComesInAndTheLossIsSaid) {
  const auto& [row, road] = GetParam();
  TempFolder temp("jv_probe_jww_said");
  temp.Write("said.jww", row.file());
  const probe_open::OpenDrawing open(temp);
  // Counted, not printed: a million copies made a dump of 140 MB.
  const ProbeOutput r = Read(open, temp.File("said.jww"), road.road, "--count --log");
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  const size_t elements = CountedElements(r.out);
  EXPECT_GE(elements, row.least);
  EXPECT_LE(elements, row.most);
  probe_open::OpenDrawing::ExpectOneMessage(r, temp.File("said.jww"), row.text);
}

INSTANTIATE_TEST_SUITE_P(Probe, ProbeJwwRoad, testing::ValuesIn(kRoads),
                         [](const auto& i) { return std::string(i.param.name); });
INSTANTIATE_TEST_SUITE_P(Probe, ProbeJwwSaid, testing::Combine(testing::ValuesIn(kSaid), testing::ValuesIn(kRoads)),
                         probe_open::RowOnWayName);

// Texts whose bytes end in a lone lead byte, in a text and in a
// dimension: what decodes is kept and the byte comes in as "?", counted and
// said. It stayed, a broken character in the drawing's text.
std::string BrokenTexts() {
  JwwFile f;
  f.b.u16(3);
  f.Line(0, 0, 1, 0);
  f.Moji(0, 10, 3, "\x92\x86\x95\xB6\x92");
  f.Dimension(30, 50, "50\x81");
  return std::string(f.b.b.begin(), f.b.b.end());
}

class ProbeJwwTexts : public testing::TestWithParam<RoadRow> {};

TEST_P(ProbeJwwTexts, KeepWhatDecodesAndCountTheRest) {
  TempFolder temp("jv_probe_jww_texts");
  temp.Write("texts.jww", BrokenTexts());
  const probe_open::OpenDrawing open(temp);
  const ProbeOutput r = Read(open, temp.File("texts.jww"), GetParam().road);
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  std::vector<std::string> texts;
  for (const std::string& line : LinesStartingWith(r.out, "element "))
    if (line.find(" type=32 ") != std::string::npos) {
      const size_t from = line.find(" text1=\"") + 8;
      texts.push_back(line.substr(from, line.find("\" ", from) - from));
    }
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(texts, (std::vector<std::string>{"50?", "中文?"}));
  probe_open::OpenDrawing::ExpectOneMessage(r, temp.File("texts.jww"), jv::read_text::kReplacedCharacters);
  EXPECT_NE(r.out.find(Text(jv::read_text::kReplacedCharacters) + "2\""), std::string::npos) << r.out.substr(0, 3000);
}

INSTANTIATE_TEST_SUITE_P(Probe, ProbeJwwTexts, testing::ValuesIn(kRoads),
                         [](const auto& i) { return std::string(i.param.name); });

// The shared samples drawn with blocks give what their twin drawn without
// them gives, element for element.
class ProbeJwwBlockTwin : public testing::TestWithParam<const char*> {};

std::vector<std::string> SortedElements(const std::string& out) {
  std::vector<std::string> elements;
  for (const std::string& l : LinesStartingWith(out, "element ")) elements.push_back(l.substr(l.find(" type=")));
  std::sort(elements.begin(), elements.end());
  return elements;
}

TEST_P(ProbeJwwBlockTwin, DrawsAsTheDrawingWithoutBlocks) {
  const std::filesystem::path data = Samples();
  JV_REQUIRE_INPUT(!data.empty(), "shared test data");
  const std::filesystem::path folder = data / "jww/ezjww/block_regressions";
  const ProbeOutput twin = Probe("--open " + Shell((folder / "non_block.jww").string()) + " --dump");
  const ProbeOutput blocks = Probe("--open " + Shell((folder / GetParam()).string()) + " --dump --log");
  ASSERT_EQ(blocks.status, 0) << blocks.out.substr(0, 2000);
  EXPECT_TRUE(LinesStartingWith(blocks.out, "message ").empty()) << blocks.out.substr(0, 2000);
  EXPECT_EQ(SortedElements(blocks.out), SortedElements(twin.out));
}

INSTANTIATE_TEST_SUITE_P(Probe, ProbeJwwBlockTwin,
                         testing::Values("sqr-circle-blocks.jww", "2-circles-blocks.jww", "3blocks.jww"),
                         [](const auto& i) {
                           std::string name = i.param;
                           name = name.substr(0, name.find('.'));
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

}  // namespace probe_jww
