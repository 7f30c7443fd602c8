// Picks through the real program that once milled into a wall or past a
// crossing without a word.
//
// An open chain of three elements (a line, a lobe arc, a line) milled by
// the open-contour command picked on each element, outside and inside,
// near and far from the origin: the chain was followed forward from the
// pick only, so a pick on the lobe left the first line out and cut 1.65
// into it, and a pick on the last line was refused as a chain of one.
// Each pick mills the whole chain: every tool centre keeps the radius from
// every element, and the tool passes along each of them.
//
// An outline of four concave arcs whose neighbours cross beyond their
// shared corner: the offsets, contour milling, Z-level and the three
// pockets went on as if it were whole. Each refuses it with one message
// that names a point where two of its walls cross, and writes nothing.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "cam/nc_arc_words.h"
#include "probe_runner.h"
#include "tests/cam/commands/pocket_reach.h"
#include "temp_folder.h"

namespace open_chains_crossings {
namespace {

using pocket_reach::P2;
using probe_test::JapaneseText;
using probe_test::Shell;

struct Drawing {
  std::vector<std::array<double, 4>> lines;  // x0 y0 x1 y1
  std::vector<std::array<double, 5>> arcs;   // centre, radius, degrees counter-clockwise

  Drawing Moved(P2 by) const {
    Drawing d = *this;
    for (auto& l : d.lines) l[0] += by.x, l[1] += by.y, l[2] += by.x, l[3] += by.y;
    for (auto& a : d.arcs) a[0] += by.x, a[1] += by.y;
    return d;
  }
  pocket_reach::Walls Walls() const {
    std::vector<pocket_reach::Wall> w;
    for (const auto& l : lines) w.push_back(pocket_reach::WallLine(l[0], l[1], l[2], l[3]));
    for (const auto& a : arcs) w.push_back(pocket_reach::WallArc(a[0], a[1], a[2], a[3], a[4]));
    return pocket_reach::Walls(w, 64);
  }
  // Each element alone, to ask whether the tool passes along it.
  std::vector<pocket_reach::Walls> Elements() const {
    std::vector<pocket_reach::Walls> each;
    for (const auto& l : lines) each.emplace_back(std::vector{pocket_reach::WallLine(l[0], l[1], l[2], l[3])}, 64);
    for (const auto& a : arcs) each.emplace_back(std::vector{pocket_reach::WallArc(a[0], a[1], a[2], a[3], a[4])}, 64);
    return each;
  }
};

std::string DxfOf(const std::vector<Drawing>& drawings) {
  std::ostringstream dxf;
  dxf.precision(17);
  dxf << "0\nSECTION\n2\nENTITIES\n";
  for (const Drawing& d : drawings) {
    for (const auto& l : d.lines)
      dxf << "0\nLINE\n8\n0\n10\n" << l[0] << "\n20\n" << l[1] << "\n11\n" << l[2] << "\n21\n" << l[3] << "\n";
    for (const auto& a : d.arcs)
      dxf << "0\nARC\n8\n0\n10\n" << a[0] << "\n20\n" << a[1] << "\n40\n" << a[2] << "\n50\n" << a[3] << "\n51\n"
          << a[4] << "\n";
  }
  dxf << "0\nENDSEC\n0\nEOF\n";
  return dxf.str();
}

// A lobe of radius 17.2 with a neck 6 wide and 15.3 long, open at the
// neck's end: the top line, the lobe, the bottom line.
const Drawing kNeckOpen{{{15.324113157, 3, 0, 3}, {0, -3, 15.324113157, -3}},
                        {{-16.933968649, 0, 17.197653742, 10.046210899, 349.953789101}}};

// Four concave arcs; the right one crosses the top one at (104.849, 59.499)
// besides meeting it at their corner.
const Drawing kCrossingDent{{},
                            {{58.015384428, -108.778845802, 123.282691909, 61.927513064, 118.072486936},
                             {134.287399891, 34.231183192, 38.795340951, 118.072486936, 241.927513064},
                             {58.015384428, 129.378520033, 84.122307420, 226.397181027, 313.602818973},
                             {-111.536605233, 34.231183192, 116.671282712, 342.938468780, 17.061531220}}};

const char* const kCamPage =
    "[CAM]\r\nDiameter=%g\r\nS=1000\r\nF=200\r\nZF=50\r\nAZF=0\r\nIZ=10\r\nR=2\r\nBZ=0\r\nEZ=-5\r\nQ=3\r\nFA=0\r\n"
    "XY=%g\r\nFloatPoint=3\r\nRout=0\r\n";

struct ProgramRun {
  std::string log;
  std::vector<std::vector<std::string>> stages;
  size_t elements = 0;
};

// One start of the program: the drawings opened, the script, machining end.
ProgramRun RunProgram(const std::vector<Drawing>& drawings, const std::string& script, double diameter,
                      double step) {
  TempFolder temp("jv_open_chains");
  std::filesystem::copy(std::filesystem::path(JORVAK_SOURCE_DIR) / "Lang", temp / "Lang",
                        std::filesystem::copy_options::recursive);
  char page[512];
  std::snprintf(page, sizeof page, kCamPage, diameter, step);
  temp.Write("Jorvak.ini", page);
  temp.Write("drawing.dxf", DxfOf(drawings));
  temp.Write("s.probe", script + "answer ok\naction MillStopButton\n");
  const probe_test::ProbeOutput r =
      probe_test::Probe("--home " + Shell(temp.Slash()) + " --open " + Shell(temp.File("drawing.dxf")) +
                        " --log --dump --nc " + Shell(temp.File("out.nc")) + " " + Shell(temp.File("s.probe")));
  EXPECT_EQ(r.status, 0) << r.out;
  ProgramRun run{r.out, probe_test::NcStages(temp / "out.nc"), 0};
  run.elements = probe_test::LinesStartingWith(r.out, "element ").size();
  return run;
}

std::string Point(P2 p) {
  char text[96];
  std::snprintf(text, sizeof text, "%.6f %.6f", p.x, p.y);
  return text;
}
std::string Typed(P2 p) {
  char text[96];
  std::snprintf(text, sizeof text, "type %.6f,%.6f\n", p.x, p.y);
  return text;
}

// ---- open chains ------------------------------------------------------------------

constexpr double kOpenToolRadius = 2;
// The rounding of three decimals on a line and on an arc's centre.
const double kRounding = jv::WordsStrayBound(3) + 1e-4;

struct OpenPick {
  std::string name;
  P2 click;  // two tenths of a millimetre off the element, on the side milled
  P2 start, end;
  P2 at;  // where the copy of the chain lies
};
void PrintTo(const OpenPick& p, std::ostream* os) { *os << p.name; }

const P2 kOutsideStart{22.77346, 5.916716}, kOutsideEnd{40.258082, 0};
const P2 kInsideStart{22, -1}, kInsideEnd{22, 1};

const std::vector<OpenPick>& OpenPicks() {
  static const std::vector<OpenPick> picks = {
      {"BottomOutside", {8, -3.2}, kOutsideStart, kOutsideEnd, {0, 0}},
      {"LobeOutside", {-34.331622, 0}, kOutsideStart, kOutsideEnd, {300, 0}},
      {"TopOutside", {8, 3.2}, kOutsideStart, kOutsideEnd, {600, 0}},
      {"BottomInside", {8, -2.8}, kInsideStart, kInsideEnd, {900, 0}},
      {"LobeInside", {-33.931622, 0}, kInsideStart, kInsideEnd, {1200, 0}},
      {"TopInside", {8, 2.8}, kInsideStart, kInsideEnd, {1500, 0}},
      {"LobeOutsideFar1e5", {-34.331622, 0}, kOutsideStart, kOutsideEnd, {1e5, 1e5}},
      {"TopInsideFar999000", {8, 2.8}, kInsideStart, kInsideEnd, {999000, -999000}},
  };
  return picks;
}

// Every pick in one start of the program, each on a copy of its own.
const ProgramRun& OpenRun() {
  static const ProgramRun run = [] {
    std::vector<Drawing> copies;
    std::string script;
    for (const OpenPick& p : OpenPicks()) {
      copies.push_back(kNeckOpen.Moved(p.at));
      const P2 click{p.click.x + p.at.x, p.click.y + p.at.y};
      script += "view 10 " + Point(click) + "\ncommand 0xB050\naction SetCamButton\nmove " + Point(click) +
                "\nclick " + Point(click) + "\n" + Typed({p.start.x + p.at.x, p.start.y + p.at.y}) +
                Typed({p.end.x + p.at.x, p.end.y + p.at.y}) + "key Escape\n";
    }
    return RunProgram(copies, script, 2 * kOpenToolRadius, 1.6);
  }();
  return run;
}

class ProbeOpenChainPicks : public testing::TestWithParam<OpenPick> {};

TEST_P(ProbeOpenChainPicks, MillTheWholeChainAndKeepTheRadiusFromEachElement) {
  const OpenPick& pick = GetParam();
  const ProgramRun& run = OpenRun();
  EXPECT_EQ(probe_test::SaidTexts(run.log), std::vector<std::string>{}) << run.log;
  // The stage cut near this copy.
  const std::vector<std::string>* stage = nullptr;
  pocket_reach::ControlRun cut;
  for (const auto& s : run.stages) {
    pocket_reach::ControlRun c = pocket_reach::RunLines(s);
    if (!c.cuts.empty() && std::hypot(c.cuts[0].from.x - pick.at.x, c.cuts[0].from.y - pick.at.y) < 100)
      stage = &s, cut = std::move(c);
  }
  ASSERT_NE(stage, nullptr) << run.log;
  EXPECT_EQ(cut.refused, 0);
  EXPECT_EQ(cut.rapidsInMaterial, 0);
  const Drawing chain = kNeckOpen.Moved(pick.at);
  // The moves from the start point and to the end point go where the user
  // put those points; the chain is milled between them.
  const P2 start{pick.start.x + pick.at.x, pick.start.y + pick.at.y}, end{pick.end.x + pick.at.x, pick.end.y + pick.at.y};
  const auto at = [](P2 a, P2 b) { return std::hypot(a.x - b.x, a.y - b.y) < 2e-3; };
  std::erase_if(cut.cuts, [&](const pocket_reach::Cut& c) { return at(c.from, start) || at(c.to, end); });
  ASSERT_FALSE(cut.cuts.empty());
  P2 where;
  EXPECT_GE(pocket_reach::NearestWall(chain.Walls(), cut.cuts, kOpenToolRadius + 1, &where),
            kOpenToolRadius - kRounding)
      << where.x << " " << where.y;
  // The tool passes along each element, at its radius.
  const std::vector<pocket_reach::Walls> elements = chain.Elements();
  for (size_t k = 0; k < elements.size(); ++k)
    EXPECT_LE(pocket_reach::NearestWall(elements[k], cut.cuts, kOpenToolRadius + 1, &where),
              kOpenToolRadius + kRounding)
        << "element " << k << " is left out";
}

INSTANTIATE_TEST_SUITE_P(ProbeMachining, ProbeOpenChainPicks, testing::ValuesIn(OpenPicks()),
                         [](const auto& info) { return info.param.name; });

// ---- an outline whose neighbours cross -----------------------------------------------

struct CrossingPick {
  std::string name;
  std::string script;  // %s: the pick; %a: a point inside, for an approach or a start
  std::string said;    // the message's text before the place
  P2 at;
};
void PrintTo(const CrossingPick& p, std::ostream* os) { *os << p.name; }

const P2 kDentPick{58.015384, 45.056213}, kDentInside{58.015384, 36};

std::string ContourCrossingText() { return JapaneseText(0xB151); }
std::string OutlinesCrossText() { return JapaneseText(0xB08C); }

const std::vector<CrossingPick>& CrossingPicks() {
  static const std::vector<CrossingPick> picks = {
      {"RoundCopy8130", "command 8130\nclick %s\ntype 2\n", JapaneseText(0x8135) + JapaneseText(0xB150), {0, 0}},
      {"SharpCopy8140", "command 8140\nclick %s\ntype 2\n", JapaneseText(0x8146) + JapaneseText(0xB150), {300, 0}},
      {"ContourMilling", "command 0xB040\naction MillLineInButton\naction SetCamButton\nclick %s\ntype %a\n",
       ContourCrossingText(), {600, 0}},
      {"ZLevel", "command 0xB110\naction SetCamButton\nclick %s\n", ContourCrossingText(), {900, 0}},
      {"RingPocket", "command 0xB080\naction SetCamButton\nclick %s\ntype %a\n", OutlinesCrossText(), {1200, 0}},
      {"ZigzagPocket", "command 0xB090\naction SetCamButton\nclick %s\ntype %a\n", OutlinesCrossText(), {1500, 0}},
      {"IslandPocket", "command 0xB100\naction SetCamButton\nclick %s\nkey n\ntype %a\n", OutlinesCrossText(),
       {1800, 0}},
      {"ContourMillingFar1e5", "command 0xB040\naction MillLineInButton\naction SetCamButton\nclick %s\ntype %a\n",
       ContourCrossingText(), {1e5, 1e5}},
      {"RingPocketFar999000", "command 0xB080\naction SetCamButton\nclick %s\ntype %a\n", OutlinesCrossText(),
       {999000, -999000}},
  };
  return picks;
}

const ProgramRun& CrossingRun() {
  static const ProgramRun run = [] {
    std::vector<Drawing> copies;
    std::string script;
    for (const CrossingPick& p : CrossingPicks()) {
      copies.push_back(kCrossingDent.Moved(p.at));
      const P2 click{kDentPick.x + p.at.x, kDentPick.y + p.at.y};
      std::string s = p.script;
      s.replace(s.find("%s"), 2, Point(click));
      if (const size_t a = s.find("%a"); a != std::string::npos) {
        std::string inside = Typed({kDentInside.x + p.at.x, kDentInside.y + p.at.y}).substr(5);
        inside.pop_back();
        s.replace(a, 2, inside);
      }
      script += "view 10 " + Point(click) + "\nmove " + Point(click) + "\n" + s + "key Escape\n";
    }
    return RunProgram(copies, script, 10, 4);
  }();
  return run;
}

class ProbeCrossingNeighbours : public testing::TestWithParam<CrossingPick> {};

TEST_P(ProbeCrossingNeighbours, AreRefusedWithThePlaceAndNothingIsWritten) {
  const CrossingPick& pick = GetParam();
  const ProgramRun& run = CrossingRun();
  EXPECT_EQ(run.stages.size(), 0u) << run.log;
  EXPECT_EQ(run.elements, 4 * CrossingPicks().size()) << run.log;
  // The message that names a place on this copy.
  int found = 0;
  for (const std::string& m : probe_test::SaidTexts(run.log)) {
    if (m.rfind(pick.said, 0) != 0) continue;
    P2 at;
    if (std::sscanf(m.c_str() + pick.said.size(), "%lf, %lf", &at.x, &at.y) != 2) continue;
    if (std::hypot(at.x - pick.at.x - 58, at.y - pick.at.y - 40) > 150) continue;
    ++found;
    int on = 0;
    for (const auto& a : kCrossingDent.Moved(pick.at).arcs)
      on += pocket_reach::Walls(std::vector{pocket_reach::WallArc(a[0], a[1], a[2], a[3], a[4])}, 64)
                .Distance(at, 1) < 2e-3;
    EXPECT_GE(on, 2) << m;
  }
  EXPECT_EQ(found, 1) << run.log;
  // One message a pick, and at machining end that there is no stage. The
  // start point a pocket or contour types after its refused pick finds the
  // pick step again, which takes nothing typed and says so.
  std::vector<std::string> messages = probe_test::SaidTexts(run.log);
  std::erase_if(messages, [](const std::string& m) { return m.rfind(JapaneseText(0x40F), 0) == 0; });
  ASSERT_EQ(messages.size(), CrossingPicks().size() + 1) << run.log;
  EXPECT_EQ(messages.back(), JapaneseText(0xB300));
}

INSTANTIATE_TEST_SUITE_P(ProbeMachining, ProbeCrossingNeighbours, testing::ValuesIn(CrossingPicks()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace open_chains_crossings
