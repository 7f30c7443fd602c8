// JWW circle solids (a solid of pen style 101 and above: a filled circle,
// ellipse or part of one, its centre, radius, flatness, tilt, start, sweep
// and fill kind held in place of its corners) through every JWW road: File
// > Open, a start with the file, the JWW-read item, and the open dialog's
// preview. They came in as four lines from the centre to points near the
// page's corner, nothing said; a house's 949 anchor-bolt dots fanned across
// its plan. A drawing takes what bounds the fill, the preview the fill.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <map>
#include <ostream>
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

namespace probe_jww_circle_solids {

using probe_import::Geom;
using probe_jww_file::JwwFile;
using probe_jww_file::kPi;
using probe_test::LinesStartingWith;
using probe_test::Probe;
using probe_test::ProbeOutput;
using probe_test::Shell;

constexpr double kTurn = 2 * kPi;
constexpr double kHalf = 7.0710678118654755;  // 10 cos 45°

// An anchor line from (0, 0) to (1, 0), then circle solids of each fill
// kind, turned, flattened and in a block.
std::string Drawing() {
  JwwFile f;
  f.b.u16(10);
  f.Line(0, 0, 1, 0);
  f.CircleSolid({600, -200, 20, 1, 0, 0, kTurn, 100});    // the whole disc
  f.CircleSolid({100, 0, 10, 1, 0, 0, kPi / 2, 0});        // a sector
  f.CircleSolid({450, 0, 10, 1, kPi / 2, 0, kPi / 2, 0});  // a sector turned a quarter
  f.CircleSolid({150, 0, 10, 1, 0, kPi / 4, kPi / 2, -1}); // a segment
  f.CircleSolid({200, 0, 10, 1, 0, 0, kPi, 0.5});          // a half ring
  f.CircleSolid({250, 0, 10, 1, 0, 0, kTurn, 0.25});       // a whole ring
  f.CircleSolid({300, 0, 10, 0.5, kPi / 6, 0, kTurn, 100}); // a flattened, tilted disc
  f.CircleSolid({350, 0, 10, 0.5, kPi / 2, 0, kPi / 2, 0}); // a flattened, tilted sector
  f.Reference(1, 400, 0, 2, kPi / 2);                       // a sector twice the size, turned
  f.b.u16(1);
  f.Definition(1, 1);
  f.CircleSolid({0, 0, 10, 1, 0, 0, kPi / 2, 0});
  return std::string(f.b.b.begin(), f.b.b.end());
}

// ---- roads ----------------------------------------------------------------------

enum class Road { Open, Start, ReadItem, Preview };
struct RoadRow {
  const char* name;
  Road road;
};
const RoadRow kRoads[] = {
    {"open", Road::Open}, {"start", Road::Start}, {"jww_read_item", Road::ReadItem}, {"preview", Road::Preview}};

void PrintTo(const RoadRow& r, std::ostream* os) { *os << r.name; }

ProbeOutput Read(const probe_open::OpenDrawing& open, const TempFolder& temp, const std::string& file, Road road,
                 const std::string& options = "--dump --log") {
  switch (road) {
    case Road::Open: return open.Read(file, probe_open::Road::Open, options);
    case Road::Start: return Probe("--open " + Shell(file) + " " + options);
    case Road::ReadItem: return open.Read(file, probe_open::Road::JwwReadItem, options);
    case Road::Preview: break;
  }
  temp.Write("preview.probe", "preview " + file + "\n");
  return Probe(options + " " + Shell(temp.File("preview.probe")));
}

// One probe run a road, shared by the rows.
const ProbeOutput& ReadOnce(Road road) {
  static TempFolder temp("jv_probe_jww_circle_solids");
  static const probe_open::OpenDrawing open(temp);
  static std::map<Road, ProbeOutput> runs;
  auto [at, fresh] = runs.try_emplace(road);
  if (fresh) {
    temp.Write("solids.jww", Drawing());
    at->second = Read(open, temp, temp.File("solids.jww"), road);
  }
  return at->second;
}

// ---- what comes in ---------------------------------------------------------------

struct Shape {
  int type;                  // 1 line, 2 circle, 3 arc, 5 ellipse
  std::vector<double> geom;  // its leading numbers, less the anchor's shift
};

// The dump's elements, each point less the shift of the anchor line's
// start (the drawing lands centred on its paper).
std::vector<Shape> Drawn(const std::string& out) {
  const auto lines = LinesStartingWith(out, "element ");
  if (lines.empty()) return {};
  const std::vector<double> anchor = Geom(lines[0]);
  std::vector<Shape> shapes;
  for (const std::string& l : lines) {
    Shape s{std::stoi(l.substr(l.find(" type=") + 6)), Geom(l)};
    const size_t points = s.type == 1 ? 4 : 2;
    for (size_t k = 0; k < points && k < s.geom.size(); ++k) s.geom[k] -= anchor[k % 2];
    shapes.push_back(s);
  }
  return shapes;
}

bool Matches(const Shape& got, const Shape& want) {
  if (got.type != want.type || got.geom.size() < want.geom.size()) return false;
  for (size_t k = 0; k < want.geom.size(); ++k)
    if (!(std::fabs(got.geom[k] - want.geom[k]) <= 1e-4)) return false;
  return true;
}

// The preview's circle solids: cx, cy, rotation, rx, ry, a1, a2, inner, fill.
std::vector<std::vector<double>> PreviewSolids(const std::string& out) {
  std::vector<std::vector<double>> solids;
  for (const std::string& l : LinesStartingWith(out, "preview record "))
    if (l.find(" kind=20 ") != std::string::npos) {
      std::vector<double> g = Geom(l);
      g.push_back(std::stod(l.substr(l.find(" fill=") + 6)));
      solids.push_back(g);
    }
  return solids;
}

struct SolidRow {
  const char* name;
  std::vector<Shape> drawn;    // what a drawing takes: what bounds the fill
  std::vector<double> filled;  // the preview's record: cx, cy, rotation, rx, ry, a1, a2, inner, fill
};
void PrintTo(const SolidRow& r, std::ostream* os) { *os << r.name; }

// TSolidFill
constexpr double kWhole = 0, kSector = 1, kSegment = 2, kRing = 3;

const SolidRow kSolids[] = {
    {"whole_disc", {{2, {600, -200, 20}}}, {600, -200, 0, 20, 20, 0, kTurn, 0, kWhole}},
    {"sector",
     {{3, {100, 0, 10, 0, kPi / 2}}, {1, {100, 0, 110, 0}}, {1, {100, 0, 100, 10}}},
     {100, 0, 0, 10, 10, 0, kPi / 2, 0, kSector}},
    // a round one's tilt turns its start
    {"sector_turned",
     {{3, {450, 0, 10, kPi / 2, kPi}}, {1, {450, 0, 450, 10}}, {1, {450, 0, 440, 0}}},
     {450, 0, 0, 10, 10, kPi / 2, kPi, 0, kSector}},
    {"segment",
     {{3, {150, 0, 10, kPi / 4, 3 * kPi / 4}}, {1, {150 + kHalf, kHalf, 150 - kHalf, kHalf}}},
     {150, 0, 0, 10, 10, kPi / 4, 3 * kPi / 4, 0, kSegment}},
    {"half_ring",
     {{3, {200, 0, 10, 0, kPi}}, {3, {200, 0, 5, 0, kPi}}, {1, {205, 0, 210, 0}}, {1, {195, 0, 190, 0}}},
     {200, 0, 0, 10, 10, 0, kPi, 0.5, kRing}},
    {"whole_ring", {{2, {250, 0, 10}}, {2, {250, 0, 2.5}}}, {250, 0, 0, 10, 10, 0, kTurn, 0.25, kRing}},
    // an ellipse element holds its whole axes
    {"flattened_disc", {{5, {300, 0, kPi / 6, 20, 10, 0, kTurn}}}, {300, 0, kPi / 6, 10, 5, 0, kTurn, 0, kWhole}},
    {"flattened_sector",
     {{5, {350, 0, kPi / 2, 20, 10, 0, kPi / 2}}, {1, {350, 0, 350, 10}}, {1, {350, 0, 345, 0}}},
     {350, 0, kPi / 2, 10, 5, 0, kPi / 2, 0, kSector}},
    {"sector_in_a_block",
     {{3, {400, 0, 20, kPi / 2, kPi}}, {1, {400, 0, 400, 20}}, {1, {400, 0, 380, 0}}},
     {400, 0, 0, 20, 20, kPi / 2, kPi, 0, kSector}},
};

class ProbeJwwCircleSolid : public testing::TestWithParam<std::tuple<SolidRow, RoadRow>> {};

TEST_P(ProbeJwwCircleSolid, ComesInAsWhatItFills) {
  const SolidRow& row = std::get<0>(GetParam());
  const RoadRow& road = std::get<1>(GetParam());
  const ProbeOutput& r = ReadOnce(road.road);
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  EXPECT_TRUE(LinesStartingWith(r.out, "message ").empty()) << r.out.substr(0, 3000);
  if (road.road == Road::Preview) {
    const auto solids = PreviewSolids(r.out);
    const auto found = std::find_if(solids.begin(), solids.end(), [&](const std::vector<double>& g) {
      return Matches({20, g}, {20, row.filled});
    });
    EXPECT_NE(found, solids.end()) << r.out.substr(0, 4000);
    return;
  }
  const std::vector<Shape> drawn = Drawn(r.out);
  for (const Shape& want : row.drawn)
    EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [&](const Shape& s) { return Matches(s, want); }))
        << "type " << want.type << " at " << want.geom[0] << "," << want.geom[1] << "\n" << r.out.substr(0, 4000);
}

INSTANTIATE_TEST_SUITE_P(Probe, ProbeJwwCircleSolid,
                         testing::Combine(testing::ValuesIn(kSolids), testing::ValuesIn(kRoads)),
                         probe_open::RowOnWayName);

// Nothing but the anchor and what bounds the fills comes in: no line to
// where the solids' numbers lie.
class ProbeJwwCircleSolidRoad : public testing::TestWithParam<RoadRow> {};

TEST_P(ProbeJwwCircleSolidRoad, NothingElseComesIn) {
  const ProbeOutput& r = ReadOnce(GetParam().road);
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  if (GetParam().road == Road::Preview) {
    EXPECT_EQ(LinesStartingWith(r.out, "preview records="), std::vector<std::string>{"preview records=10"});
    EXPECT_EQ(PreviewSolids(r.out).size(), 9u);
    return;
  }
  std::map<int, size_t> want{{1, 1}};
  for (const SolidRow& row : kSolids)
    for (const Shape& s : row.drawn) ++want[s.type];
  EXPECT_EQ(probe_import::CountByType(r.out), want) << r.out.substr(0, 4000);
}

INSTANTIATE_TEST_SUITE_P(Probe, ProbeJwwCircleSolidRoad, testing::ValuesIn(kRoads),
                         [](const auto& i) { return std::string(i.param.name); });

// The circle solids that came in, saved and exported as DXF, read back as
// they were: the native file element for element, the DXF through File >
// Open shape for shape.
TEST(ProbeJwwCircleSolids, SaveAndDxfExportReadBack) {
  TempFolder temp("jv_probe_jww_circle_solids_saved");
  temp.Write("solids.jww", Drawing());
  const std::string saved = temp.File("saved.jv1"), exported = temp.File("exported.dxf");
  const ProbeOutput opened = Probe("--open " + Shell(temp.File("solids.jww")) + " --save " + Shell(saved) +
                                   " --dxf " + Shell(exported) + " --dump");
  ASSERT_EQ(opened.status, 0) << opened.out.substr(0, 2000);
  const std::vector<Shape> drawn = Drawn(opened.out);
  size_t shapes = 1;
  for (const SolidRow& row : kSolids) shapes += row.drawn.size();
  ASSERT_EQ(drawn.size(), shapes);
  for (const std::string& file : {saved, exported}) {
    const ProbeOutput back = Probe("--open " + Shell(file) + " --dump --log");
    ASSERT_EQ(back.status, 0) << file << "\n" << back.out.substr(0, 2000);
    EXPECT_TRUE(LinesStartingWith(back.out, "message ").empty()) << file << "\n" << back.out.substr(0, 3000);
    const std::vector<Shape> read = Drawn(back.out);
    ASSERT_EQ(read.size(), drawn.size()) << file;
    for (const Shape& want : drawn)
      EXPECT_TRUE(std::any_of(read.begin(), read.end(), [&](const Shape& s) { return Matches(s, want); }))
          << file << ": type " << want.type << " at " << want.geom[0] << "," << want.geom[1];
  }
}

// Circle solids whose numbers fill nothing the reader knows (an unknown
// fill kind, no radius) give nothing and are said, by name, on every road
// that makes a drawing; the rest comes in.
class ProbeJwwCircleSolidUnplaced : public testing::TestWithParam<RoadRow> {};

TEST_P(ProbeJwwCircleSolidUnplaced, AreSaid) {
  TempFolder temp("jv_probe_jww_circle_solids_unplaced");
  JwwFile f;
  f.b.u16(3);
  f.Line(0, 0, 1, 0);
  f.CircleSolid({100, 0, 10, 1, 0, 0, kTurn, 50});
  f.CircleSolid({100, 0, 0, 1, 0, 0, kTurn, 100});
  temp.Write("unplaced.jww", std::string(f.b.b.begin(), f.b.b.end()));
  const probe_open::OpenDrawing open(temp);
  const ProbeOutput r = Read(open, temp, temp.File("unplaced.jww"), GetParam().road);
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  EXPECT_EQ(probe_import::CountByType(r.out), (std::map<int, size_t>{{1, 1}})) << r.out.substr(0, 3000);
  const std::string kinds = probe_open::Text(jv::read_text::kUnplacedCircleSolids) + " 2";
  probe_open::ExpectLeftOutSaid(probe_test::WholeMessages(r.out), kinds.c_str(), r.out);
}

// The preview says nothing of any file.
INSTANTIATE_TEST_SUITE_P(Probe, ProbeJwwCircleSolidUnplaced,
                         testing::ValuesIn(std::begin(kRoads), std::end(kRoads) - 1),
                         [](const auto& i) { return std::string(i.param.name); });

// The shared case: the shared Test5.jww with one circle solid added, the
// whole disc of radius 20 at (600, -200). It comes in as Test5 does with
// one circle more, and its preview as Test5's with the disc.
class ProbeJwwCircleSolidCase : public testing::TestWithParam<RoadRow> {};

std::vector<std::string> SortedElements(const std::string& out) {
  std::vector<std::string> elements;
  for (const std::string& l : LinesStartingWith(out, "element ")) elements.push_back(l.substr(l.find(" type=")));
  std::sort(elements.begin(), elements.end());
  return elements;
}

TEST_P(ProbeJwwCircleSolidCase, AddsTheFilledDiscToTest5) {
  const std::filesystem::path with = probe_import::SharedCase("reads16/jww_circle_solid.jww");
  const std::filesystem::path data = probe_import::Samples();
  JV_REQUIRE_INPUT(!with.empty() && !data.empty(), "shared/cases/reads16 and the shared test data");
  TempFolder temp("jv_probe_jww_circle_solid_case");
  const probe_open::OpenDrawing open(temp);
  const Road road = GetParam().road;
  const ProbeOutput plain = Read(open, temp, (data / "jww/ezjww/Test5.jww").string(), road);
  const ProbeOutput r = Read(open, temp, with.string(), road);
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  EXPECT_TRUE(LinesStartingWith(r.out, "message ").empty()) << r.out.substr(0, 3000);
  if (road == Road::Preview) {
    const auto solids = PreviewSolids(r.out);
    ASSERT_EQ(solids.size(), 1u) << r.out.substr(0, 3000);
    EXPECT_TRUE(Matches({20, solids[0]}, {20, {600, -200, 0, 20, 20, 0, kTurn, 0, kWhole}}));
    EXPECT_EQ(LinesStartingWith(plain.out, "preview records=").at(0), "preview records=89");
    EXPECT_EQ(LinesStartingWith(r.out, "preview records=").at(0), "preview records=90");
    return;
  }
  std::vector<std::string> added = SortedElements(r.out), before = SortedElements(plain.out);
  ASSERT_EQ(added.size(), before.size() + 1);
  std::vector<std::string> more;
  std::set_difference(added.begin(), added.end(), before.begin(), before.end(), std::back_inserter(more));
  ASSERT_EQ(more.size(), 1u);
  EXPECT_EQ(more[0].substr(0, 8), " type=2 ") << more[0];
  const std::vector<double> circle = Geom(more[0]);
  EXPECT_NEAR(circle.at(2), 20, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Probe, ProbeJwwCircleSolidCase, testing::ValuesIn(kRoads),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace probe_jww_circle_solids
