// Arcs and elliptic arcs whose angles lie more than a turn apart, on every
// road that reads them: the DXF roads (File > Open, the start-up read, the
// DWG-read item, the DXF-read item), JWW (File > Open and the JWW-read
// item) and the drawing files (.jv1, .qx7). Each end counts where it lies
// in the turn: an ARC from 720 to 30 degrees is the 30 degrees from 0 to 30
// (ezdxf 0.18.1 `arc_angle_span_deg` and its ends, frozen here); it came in
// as 330 degrees, 715 to 30 as 325, an ELLIPSE from -2 pi to pi/6 whole.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <numbers>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "core/files/drawing_file.h"
#include "core/model/element_constructors.h"
#include "core/model/pages_layers.h"
#include "probe_import_samples.h"
#include "probe_jww_file.h"
#include "probe_open_drawing.h"
#include "probe_runner.h"
#include "probe_shapes.h"
#include "temp_folder.h"
#include "tests/import/dwg/readers/dwg12_fixture.h"

// Named: the probe's test files are also built as one unit.
namespace probe_arc_turns {

using probe_import::Geom;
using probe_jww_file::JwwFile;
using probe_open::kDxfWays;
using probe_open::OpenDrawing;
using probe_open::ReadBy;
using probe_open::Road;
using probe_open::Way;
using probe_open::WayRow;
using probe_shapes::Listed;
using probe_shapes::Shapes;
using probe_test::LinesStartingWith;
using probe_test::ProbeOutput;

constexpr double kPi = std::numbers::pi;

struct DxfArcRow {
  const char* name;
  std::string entity;  // its groups after the layer; centre at (1000 (k + 1), 0)
  // An arc's shape (ezdxf's ends); for an ellipse its start parameter in
  // the turn and its span in degrees.
  std::string shape;
  double start = 0, span = 0;
};

void PrintTo(const DxfArcRow& row, std::ostream* os) { *os << row.name; }

std::string Arc(double start, double end) {
  return "0\nARC\n8\n0\n10\n@\n20\n0\n40\n10\n50\n" + std::to_string(start) + "\n51\n" + std::to_string(end) + "\n";
}
std::string Ellipse(double start, double end) {
  char s[160];
  std::snprintf(s, sizeof s, "0\nELLIPSE\n8\n0\n10\n@\n20\n0\n11\n10\n21\n0\n40\n0.5\n41\n%.17g\n42\n%.17g\n", start,
                end);
  return s;
}

const DxfArcRow kDxfRows[] = {
    {"two_turns_to_thirty", Arc(720, 30), "arc 1000.000,0.000 r10.000 1010.000,0.000 1008.660,5.000"},
    {"nearly_two_turns_to_thirty", Arc(715, 30), "arc 2000.000,0.000 r10.000 2009.962,-0.872 2008.660,5.000"},
    {"within_a_turn", Arc(0, 30), "arc 3000.000,0.000 r10.000 3010.000,0.000 3008.660,5.000"},
    {"a_thousand_turns", Arc(360010, 20), "arc 4000.000,0.000 r10.000 4009.848,1.736 4009.397,3.420"},
    {"turns_below_zero", Arc(-400, -370), "arc 5000.000,0.000 r10.000 5007.660,-6.428 5009.848,-1.736"},
    {"ellipse_from_minus_a_turn", Ellipse(-2 * kPi, kPi / 6), "", 0, 30},
    {"ellipse_of_many_turns", Ellipse(10 * kPi / 180, 800 * kPi / 180), "", 10, 70},
};

double RowX(size_t k) { return 1000.0 * static_cast<double>(k + 1); }

std::string ArcsDxf() {
  std::string entities;
  for (size_t k = 0; k < std::size(kDxfRows); ++k) {
    std::string e = kDxfRows[k].entity;
    e.replace(e.find('@'), 1, std::to_string(RowX(k)));
    entities += e;
  }
  return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + entities +
         "0\nENDSEC\n0\nEOF\n";
}

const ProbeOutput& RunOn(const WayRow& way) { return probe_open::ReadOnceBy(way.way, "arcs.dxf", ArcsDxf); }

class DxfArcTurns : public testing::TestWithParam<DxfArcRow> {};

TEST_P(DxfArcTurns, EveryRoadTakesEachEndWhereItLies) {
  const DxfArcRow& row = GetParam();
  // The row's place in the file, by its name (the parameter is a copy).
  size_t k = 0;
  while (kDxfRows[k].name != std::string(row.name)) ++k;
  for (const WayRow& way : kDxfWays) {
    SCOPED_TRACE(way.name);
    const ProbeOutput& r = RunOn(way);
    ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
    EXPECT_TRUE(LinesStartingWith(r.out, "message ").empty()) << r.out.substr(0, 3000);
    const std::string element = probe_shapes::ElementsNearX(r.out, RowX(k));
    if (!row.shape.empty()) {
      EXPECT_EQ(Shapes(element), std::multiset<std::string>{row.shape}) << Listed(Shapes(element));
      continue;
    }
    ASSERT_NE(element.find(" type=5 "), std::string::npos) << element;
    const std::vector<double> g = Geom(element);
    const double start = std::remainder(g.at(5) - row.start * kPi / 180, 2 * kPi);
    EXPECT_NEAR(start, 0, 1e-6) << element;
    EXPECT_NEAR(g.at(6) - g.at(5), row.span * kPi / 180, 1e-6) << element;
  }
}

INSTANTIATE_TEST_SUITE_P(Probe, DxfArcTurns, testing::ValuesIn(kDxfRows),
                         [](const auto& i) { return std::string(i.param.name); });

// The arc element's span and where it starts, in degrees.
struct Span {
  double start, span;
};
Span ArcSpan(const std::string& line) {
  const std::vector<double> g = Geom(line);
  double start = std::fmod(g.at(3) * 180 / kPi, 360);
  if (start < 0) start += 360;
  return {start, (g.at(4) - g.at(3)) * 180 / kPi};
}

// JWW keeps an arc as its start and its arc angle: a span past a turn ends
// where it lies in the turn too.
TEST(ArcTurns, JwwArcsOfManyTurnsOnBothJwwRoads) {
  JwwFile f;
  f.b.u16(3);
  f.Line(0, 0, 1, 0);  // an anchor: the drawing lands centred on its paper
  f.Object("CDataEnko").f64(0).f64(0).f64(10).f64(0).f64(4 * kPi + kPi / 6).f64(0).f64(1).u32(0);
  f.Object("CDataEnko").f64(50).f64(0).f64(10).f64(0).f64(-(4 * kPi + kPi / 6)).f64(0).f64(1).u32(0);
  TempFolder temp("jv_probe_arc_turns_jww");
  temp.Write("arcs.jww", std::string(f.b.b.begin(), f.b.b.end()));
  const OpenDrawing open(temp);
  for (const Road road : {Road::Open, Road::JwwReadItem}) {
    SCOPED_TRACE(road == Road::Open ? "File > Open" : "JWW-read item");
    const ProbeOutput r = open.Read(temp.File("arcs.jww"), road);
    ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
    const auto arcs = LinesStartingWith(r.out, "element ");
    std::vector<Span> spans;
    for (const std::string& line : arcs)
      if (line.find(" type=3 ") != std::string::npos) spans.push_back(ArcSpan(line));
    ASSERT_EQ(spans.size(), 2u) << r.out.substr(0, 3000);
    // 0 plus four turns and 30 degrees; from 30 degrees before 0 round to 0.
    EXPECT_NEAR(spans[0].start, 0, 1e-3);
    EXPECT_NEAR(spans[0].span, 30, 1e-3);
    EXPECT_NEAR(spans[1].start, 330, 1e-3);
    EXPECT_NEAR(spans[1].span, 30, 1e-3);
  }
}

// A drawing file holding arcs whose angles lie many turns apart, as no
// program of ours writes them: the native file and its sibling read them
// as every reader does; ends whole turns apart still make a circle.
TEST(ArcTurns, DrawingFilesReadArcsOfManyTurnsAlike) {
  TempFolder temp("jv_probe_arc_turns_drawing");
  jv::Drawing d;
  jv::NewDrawing(d, temp.File("arcs.jv1"), {});
  const double pairs[][2] = {{4 * kPi, kPi / 6}, {715 * kPi / 180, kPi / 6}, {0.5, 0.5 + 4 * kPi}};
  for (const auto& [a1, a2] : pairs) {
    const int i = jv::AddArcElement(d, 1, 0, 1, 0, 0, 10, 0, 1);
    ASSERT_GE(i, 0);
    d.Elements[static_cast<size_t>(i)].SetR(3, a1);
    d.Elements[static_cast<size_t>(i)].SetR(4, a2);
  }
  ASSERT_TRUE(jv::SaveDrawingFile(d, temp.File("arcs.jv1")).ok);
  ASSERT_TRUE(jv::SaveSiblingFile(d, temp.File("arcs.qx7")).ok);
  for (const char* name : {"arcs.jv1", "arcs.qx7"}) {
    SCOPED_TRACE(name);
    const ProbeOutput r = probe_test::Probe("--open " + probe_test::Shell(temp.File(name)) + " --dump");
    ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
    const auto elements = LinesStartingWith(r.out, "element ");
    ASSERT_EQ(elements.size(), 3u) << r.out.substr(0, 3000);
    const Span thirty = ArcSpan(elements[0]), thirtyFive = ArcSpan(elements[1]), whole = ArcSpan(elements[2]);
    EXPECT_NEAR(thirty.start, 0, 1e-3);
    EXPECT_NEAR(thirty.span, 30, 1e-3);
    EXPECT_NEAR(thirtyFive.start, 355, 1e-3);
    EXPECT_NEAR(thirtyFive.span, 35, 1e-3);
    EXPECT_NEAR(whole.span, 360, 1e-3);
  }
}

// Ends whole turns apart are a whole turn wherever the arc lies, on every
// road that reads an arc: the DXF roads, the CAD engine's roads on an R12
// drawing and both JWW roads. About (175, 0) an ARC from 30 to 750 degrees
// (arc_two_turns_entities_only.dxf), or to 390, came in through the CAD
// engine as 30 to 30: turned through the walk's matrix its ends parted a
// rounding past a turn, and the drawing's rule that takes a turn off a
// span past one left nothing; about (0, 0) it held. The spans are ezdxf's
// (0.18.1 `arc_angle_span_deg`), frozen.
struct WholeTurnRow {
  const char* name;
  double x, y;        // the centre; radius 10
  double start, end;  // degrees
  double span;        // degrees
};

void PrintTo(const WholeTurnRow& row, std::ostream* os) { *os << row.name; }

const WholeTurnRow kWholeTurns[] = {
    {"two_turns_about_175", 175, 0, 30, 750, 360},
    {"a_turn_about_150", 150, 0, 30, 390, 360},
    {"two_turns_about_125", 125, 0, 30, 750, 360},
    {"two_turns_about_minus_175", -175, 0, 30, 750, 360},
    {"three_turns_about_200", 200, 0, 30, 1110, 360},
    // These held.
    {"two_turns_about_the_origin", 0, 0, 30, 750, 360},
    {"two_turns_from_ten", 175, 100, 10, 730, 360},
    // Short of a turn by a tenth of a degree: no whole turn.
    {"short_of_a_turn", -150, 0, 30, 389.9, 359.9},
};

std::string WholeTurnsDxf() {
  std::string entities;
  for (const WholeTurnRow& row : kWholeTurns) {
    char s[200];
    std::snprintf(s, sizeof s, "0\nARC\n8\n0\n10\n%.17g\n20\n%.17g\n40\n10\n50\n%.17g\n51\n%.17g\n", row.x, row.y,
                  row.start, row.end);
    entities += s;
  }
  return "0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
}

// The same arcs in an R12 drawing: centre, radius, angles in radians.
std::vector<std::uint8_t> WholeTurnsDwg() {
  dwg12_fixture::R12File file;
  for (const WholeTurnRow& row : kWholeTurns) {
    dwg12_fixture::Dwg12Bytes f;
    f.F64(row.x).F64(row.y).F64(10).F64(row.start * kPi / 180).F64(row.end * kPi / 180);
    file.entities.push_back(dwg12_fixture::Record(8, 0, f));
  }
  return file.Build();
}

// JWW keeps the start and the angle swept.
std::string WholeTurnsJww() {
  JwwFile f;
  f.b.u16(static_cast<uint16_t>(std::size(kWholeTurns)));
  for (const WholeTurnRow& row : kWholeTurns)
    f.Object("CDataEnko").f64(row.x).f64(row.y).f64(10).f64(row.start * kPi / 180).f64((row.end - row.start) * kPi / 180)
        .f64(0).f64(1).u32(0);
  return std::string(f.b.b.begin(), f.b.b.end());
}

enum class TurnRoad { DxfOpen, DxfDwgReadItem, DxfStart, DxfReadItem, DwgOpen, DwgReadItem, DwgStart, JwwOpen, JwwReadItem };
struct TurnRoadRow {
  const char* name;
  TurnRoad road;
};
const TurnRoadRow kTurnRoads[] = {
    {"dxf_open", TurnRoad::DxfOpen},       {"dxf_dwg_read_item", TurnRoad::DxfDwgReadItem},
    {"dxf_start", TurnRoad::DxfStart},     {"dxf_read_item", TurnRoad::DxfReadItem},
    {"r12_open", TurnRoad::DwgOpen},       {"r12_dwg_read_item", TurnRoad::DwgReadItem},
    {"r12_start", TurnRoad::DwgStart},     {"jww_open", TurnRoad::JwwOpen},
    {"jww_read_item", TurnRoad::JwwReadItem},
};

// One probe run per road, shared by the rows.
const ProbeOutput& WholeTurnsOn(TurnRoad road) {
  static TempFolder temp("jv_probe_whole_turns");
  static const OpenDrawing open(temp);
  static std::map<TurnRoad, ProbeOutput> runs;
  auto [at, fresh] = runs.try_emplace(road);
  if (!fresh) return at->second;
  if (runs.size() == 1) {
    temp.Write("arcs.dxf", WholeTurnsDxf());
    const std::vector<std::uint8_t> dwg = WholeTurnsDwg();
    temp.Write("arcs.dwg", std::string(dwg.begin(), dwg.end()));
    temp.Write("arcs.jww", WholeTurnsJww());
  }
  const std::string dxf = temp.File("arcs.dxf"), dwg = temp.File("arcs.dwg"), jww = temp.File("arcs.jww");
  switch (road) {
    case TurnRoad::DxfOpen: at->second = ReadBy(Way::Open, open, dxf); break;
    case TurnRoad::DxfDwgReadItem: at->second = ReadBy(Way::DwgReadItem, open, dxf); break;
    case TurnRoad::DxfStart: at->second = ReadBy(Way::Start, open, dxf); break;
    case TurnRoad::DxfReadItem: at->second = ReadBy(Way::DxfReadItem, open, dxf); break;
    case TurnRoad::DwgOpen: at->second = ReadBy(Way::Open, open, dwg); break;
    case TurnRoad::DwgReadItem: at->second = ReadBy(Way::DwgReadItem, open, dwg); break;
    case TurnRoad::DwgStart: at->second = ReadBy(Way::Start, open, dwg); break;
    case TurnRoad::JwwOpen: at->second = open.Read(jww, Road::Open); break;
    case TurnRoad::JwwReadItem: at->second = open.Read(jww, Road::JwwReadItem); break;
  }
  return at->second;
}

class WholeTurns : public testing::TestWithParam<WholeTurnRow> {};

TEST_P(WholeTurns, EveryRoadTakesEndsWholeTurnsApartAsAWholeTurn) {
  const WholeTurnRow& row = GetParam();
  size_t k = 0;
  while (kWholeTurns[k].name != std::string(row.name)) ++k;
  for (const TurnRoadRow& road : kTurnRoads) {
    SCOPED_TRACE(road.name);
    const ProbeOutput& r = WholeTurnsOn(road.road);
    ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
    EXPECT_TRUE(LinesStartingWith(r.out, "message ").empty()) << r.out.substr(0, 3000);
    std::vector<std::string> arcs;
    for (const std::string& line : LinesStartingWith(r.out, "element "))
      if (line.find(" type=3 ") != std::string::npos) arcs.push_back(line);
    ASSERT_EQ(arcs.size(), std::size(kWholeTurns)) << r.out.substr(0, 3000);
    // A JWW drawing lands centred on its paper: its arcs are told apart by
    // their order; the others by their centres.
    std::string arc = arcs[k];
    const bool jww = road.road == TurnRoad::JwwOpen || road.road == TurnRoad::JwwReadItem;
    if (!jww) {
      arc.clear();
      for (const std::string& line : arcs)
        if (std::fabs(Geom(line).at(0) - row.x) < 1e-6 && std::fabs(Geom(line).at(1) - row.y) < 1e-6) arc = line;
      ASSERT_FALSE(arc.empty()) << r.out.substr(0, 3000);
    }
    const std::vector<double> g = Geom(arc);
    EXPECT_NEAR(g.at(2), 10, 1e-9) << arc;
    // The dump gives six decimals of a radian.
    EXPECT_NEAR((g.at(4) - g.at(3)) * 180 / kPi, row.span, 1e-3) << arc;
  }
}

INSTANTIATE_TEST_SUITE_P(Probe, WholeTurns, testing::ValuesIn(kWholeTurns),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace probe_arc_turns
