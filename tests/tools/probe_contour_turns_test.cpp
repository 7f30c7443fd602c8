// Contours that keep every turn at every decimals setting, through the real
// program: circles closed by short flats, whose long arcs a control would
// read as whole circles or as nothing when their ends round alike, milled
// outside and inside and pocketed at 0 to 3 decimals with R and with I and
// J; the programs read back as the NC view runs them (arcs as LinuxCNC's
// rs274 runs them), and measured against the drawn walls. Then the small
// circles whose approach cut into the wall, and the circle too small for
// the decimals, refused with their messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cam/nc_arc_words.h"
#include "platform/text/cp932.h"
#include "platform/text/language_texts.h"
#include "probe_runner.h"
#include "tests/cam/ncview/nc_trace.h"
#include "temp_folder.h"

namespace {

using nc_trace::DistanceToCuts;
using nc_trace::Move;
using nc_trace::Point;
using probe_test::JapaneseText;
using probe_test::Shell;

constexpr double kPi = 3.14159265358979323846;
constexpr double kWallRadius = 20;
constexpr double kToolRadius = 5;  // Diameter below
constexpr double kSpacing = 100;   // between the drawings, in whole units

std::string Cam(int floatPoint, bool byRadius, double diameter = 2 * kToolRadius) {
  char text[256];
  std::snprintf(text, sizeof text,
                "[CAM]\r\nDiameter=%g\r\nS=1000\r\nF=200\r\nZF=50\r\nAZF=0\r\nIZ=10\r\nR=2\r\nBZ=0\r\nEZ=-5\r\n"
                "Q=3\r\nFA=0\r\nXY=4\r\nFloatPoint=%d\r\nRout=%d\r\n",
                diameter, floatPoint, byRadius ? 1 : 0);
  return text;
}

std::string Number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6f", v);
  return text;
}

// The circle of radius 20 about (cx, 0), its right side cut off by a flat
// of the given length: an arc of nearly a whole turn and a short line.
struct FlatCircle {
  double cx, flat;
  double HalfAngle() const { return std::asin(flat / 2 / kWallRadius); }
  double FlatX() const { return cx + kWallRadius * std::cos(HalfAngle()); }

  std::string Dxf() const {
    const double a = HalfAngle() * 180 / kPi;
    return "0\nARC\n8\n0\n10\n" + Number(cx) + "\n20\n0\n40\n" + Number(kWallRadius) + "\n50\n" + Number(a) +
           "\n51\n" + Number(360 - a) + "\n0\nLINE\n8\n0\n10\n" + Number(FlatX()) + "\n20\n" + Number(-flat / 2) +
           "\n11\n" + Number(FlatX()) + "\n21\n" + Number(flat / 2) + "\n";
  }
  // How far a point lies from the wall, and whether inside it.
  double Distance(Point p) const {
    const double a = std::atan2(p.y, p.x - cx);
    double d = std::fabs(a) >= HalfAngle() ? std::fabs(std::hypot(p.x - cx, p.y) - kWallRadius) : 1e9;
    const double t = std::clamp(p.y, -flat / 2, flat / 2);
    d = std::min(d, std::hypot(p.x - FlatX(), p.y - t));
    const double e = flat / 2;
    for (double sy : {-e, e}) d = std::min(d, std::hypot(p.x - FlatX(), p.y - sy));
    return d;
  }
  // The wall every 0.05 mm.
  std::vector<Point> WallPoints() const {
    std::vector<Point> points;
    const double a = HalfAngle(), span = 2 * kPi - 2 * a;
    const int n = static_cast<int>(span * kWallRadius / 0.05);
    for (int k = 0; k <= n; ++k) {
      const double t = a + span * k / n;
      points.push_back({cx + kWallRadius * std::cos(t), kWallRadius * std::sin(t)});
    }
    const int m = static_cast<int>(flat / 0.01) + 1;
    for (int k = 0; k <= m; ++k) points.push_back({FlatX(), -flat / 2 + flat * k / m});
    return points;
  }
};

// What a flat circle gets, one stage each, in this order. Inside at the
// flat: the approach lies where the tool's corner at the flat cuts the arc
// back past the contour's start (the offset once turned the cut-back piece
// into a whole circle across the flat).
enum class Cut { kOutside, kInside, kInsideAtFlat, kPocket };

// Flats of 0.01 to 0.3 mm leave arcs of 359.97 to 359.1 degrees; 0.28 is
// the flat of 0.4 degrees the fault was found with; 1.74 leaves 355 (its
// outward offset once lost the flat and its corner arcs, running the circle
// of 25 past it 0.02 too near). The pocket's regions are not built over the
// flat of 0.01 (the pocket is refused with "the tool does not fit"), so it
// is milled only.
struct FlatCase {
  double flat;
  std::vector<Cut> cuts;
};
const FlatCase kFlats[] = {
    {0.01, {Cut::kOutside, Cut::kInside}},
    {0.03, {Cut::kOutside, Cut::kInside, Cut::kPocket}},
    {0.07, {Cut::kOutside, Cut::kInside, Cut::kPocket}},
    {0.15, {Cut::kOutside, Cut::kInside, Cut::kPocket}},
    {0.28, {Cut::kOutside, Cut::kInside, Cut::kInsideAtFlat, Cut::kPocket}},
    {0.3, {Cut::kOutside, Cut::kInside, Cut::kPocket}},
    {1.74, {Cut::kOutside, Cut::kInside, Cut::kInsideAtFlat, Cut::kPocket}},
};

std::string CutScript(Cut cut, const FlatCircle& c) {
  const double cx = c.cx;
  const std::string pick = "click " + Number(cx - kWallRadius) + " 0\n";
  // As the fault was found: arcs in and out from 50 off the centre at 1
  // degree, (49.9924, 0.8726), or where the arc is there.
  const double approach = std::max(kPi / 180, c.HalfAngle() + kPi / 360);
  switch (cut) {
    case Cut::kOutside:
      return "command 0xB040\naction MillArcInOutButton\naction SetCamButton\n" + pick + "type " +
             Number(cx + 50 * std::cos(approach)) + "," + Number(50 * std::sin(approach)) + "\nkey Escape\n";
    case Cut::kInside:
      return "command 0xB040\naction MillArcInOutButton\naction SetCamButton\n" + pick + "type " + Number(cx - 5) +
             ",0\nkey Escape\n";
    case Cut::kInsideAtFlat: {
      // Between the flat's end and where the tool centre's corner meets
      // the circle of 15, 12 off the centre; straight in, as an arc in
      // towards that corner would touch the flat.
      const double along = kWallRadius * std::cos(c.HalfAngle()) - kToolRadius;
      const double corner = std::atan2(std::sqrt(std::pow(kWallRadius - kToolRadius, 2) - along * along), along);
      const double a = (c.HalfAngle() + corner) / 2;
      return "command 0xB040\naction MillLineInButton\naction SetCamButton\n" + pick + "type " +
             Number(cx + 12 * std::cos(a)) + "," + Number(12 * std::sin(a)) + "\nkey Escape\n";
    }
    case Cut::kPocket:
      return "command 0xB080\naction SetCamButton\n" + pick + "type " + Number(cx + 12) + ",0\nkey Escape\n";
  }
  return {};
}

struct SettingRun {
  std::vector<std::vector<std::string>> stages;
  std::string failure;
};

// One run of the program at a setting: every flat circle with every cut,
// then machining end; the NC text cut into its stages.
SettingRun RunSetting(int floatPoint, bool byRadius, const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  std::filesystem::copy(std::filesystem::path(JORVAK_SOURCE_DIR) / "Lang", folder / "Lang",
                        std::filesystem::copy_options::recursive);
  const auto write = [&](const std::string& name, const std::string& bytes) {
    std::ofstream(folder / name, std::ios::binary) << bytes;
  };
  std::string dxf = "0\nSECTION\n2\nENTITIES\n", script = "view fit\n";
  size_t stages = 0;
  for (size_t k = 0; k < std::size(kFlats); ++k) {
    const FlatCircle c{kSpacing * static_cast<double>(k), kFlats[k].flat};
    dxf += c.Dxf();
    for (Cut cut : kFlats[k].cuts) script += CutScript(cut, c), ++stages;
  }
  write("drawing.dxf", dxf + "0\nENDSEC\n0\nEOF\n");
  write("Jorvak.ini", Cam(floatPoint, byRadius));
  write("s.probe", script + "answer ok\naction MillStopButton\n");
  const probe_test::ProbeOutput r =
      probe_test::Probe("--home " + Shell(folder.string() + "/") + " --open " + Shell((folder / "drawing.dxf").string()) +
                        " --log --nc " + Shell((folder / "out.nc").string()) + " " +
                        Shell((folder / "s.probe").string()));
  SettingRun out;
  if (r.status != 0) {
    out.failure = r.out;
    return out;
  }
  out.stages = probe_test::NcStages(folder / "out.nc");
  if (out.stages.size() != stages) {
    out.failure = "the program has " + std::to_string(out.stages.size()) + " stages:\n";
    for (const std::string& line : probe_test::LinesStartingWith(r.out, "message")) out.failure += line + "\n";
  }
  return out;
}

class ContourTurnsTest : public testing::Test {
 protected:
  // The eight settings' runs, written side by side once.
  static const std::vector<SettingRun>& Runs() {
    static const TempFolder folder("jv_contour_turns");
    static const std::vector<SettingRun> runs = [] {
      std::vector<SettingRun> all(8);
      std::vector<std::thread> workers;
      for (int k = 0; k < 8; ++k)
        workers.emplace_back([&, k] { all[k] = RunSetting(k / 2, k % 2 == 1, folder.Path() / std::to_string(k)); });
      for (std::thread& t : workers) t.join();
      return all;
    }();
    return runs;
  }
};

// Every stage is run without a refused block; no point of a cut comes
// nearer the wall than the tool's radius less the rounding (the ends of a
// word half a unit off each way, R, I and J a tenth of a unit more); and
// the tool comes within its radius plus the rounding of every point of the
// wall, the long arc's whole turn included, less only the corner inside
// where the flat meets the arc, which a round tool cannot reach.
TEST_F(ContourTurnsTest, EveryTurnIsCutAndNoWallCutInto) {
  const std::vector<SettingRun>& runs = Runs();
  for (int k = 0; k < 8; ++k) {
    const int floatPoint = k / 2;
    SCOPED_TRACE("FloatPoint=" + std::to_string(floatPoint) + " Rout=" + std::to_string(k % 2));
    ASSERT_EQ(runs[k].failure, "");
    const double allowed = jv::WordsStrayBound(floatPoint) + 1e-6;
    size_t next = 0;
    for (size_t f = 0; f < std::size(kFlats); ++f) {
      const FlatCircle c{kSpacing * static_cast<double>(f), kFlats[f].flat};
      for (Cut cut : kFlats[f].cuts) {
        const std::vector<std::string>& stage = runs[k].stages[next++];
        std::string listing;
        for (const std::string& line : stage) listing += line + "\n";
        SCOPED_TRACE("flat " + std::to_string(c.flat) + " cut " + std::to_string(int(cut)) + "\n" + listing);
        std::string refused;
        const std::vector<Move> moves = nc_trace::ViewMoves(stage, &refused);
        EXPECT_EQ(refused, "");
        double nearest = 1e9;
        for (const Point& p : nc_trace::CutPoints(moves)) nearest = std::min(nearest, c.Distance(p));
        EXPECT_GE(nearest, kToolRadius - allowed);
        const double corner = cut == Cut::kOutside ? 0 : kToolRadius / std::cos(c.HalfAngle() / 2) - kToolRadius;
        double farthest = 0;
        for (const Point& w : c.WallPoints()) farthest = std::max(farthest, DistanceToCuts(moves, w));
        EXPECT_LE(farthest, kToolRadius + allowed + corner);
      }
    }
  }
}

// ---- refusals --------------------------------------------------------------------

struct Refusal {
  const char* name;
  double diameter;
  int floatPoint;
  std::string script;  // after the circle is drawn about (0.123, 0.456)
  double radius;
  int message;
};

std::string CircleApproach(const char* approachButton, double px, double py) {
  return std::string("command 0xB040\naction ") + approachButton + "\naction SetCamButton\nclick PICK 0.456\ntype " +
         Number(px) + "," + Number(py) + "\n";
}

const Refusal kRefusals[] = {
    // tool 10 inside circles of 5.3, 5.7 and 6.4 from 3.5 off their centre
    {"Circle53", 10, 0, CircleApproach("MillArcInButton", 3.623, 0.456), 5.3, 0xB04B},
    {"Circle57", 10, 1, CircleApproach("MillArcInButton", 3.623, 0.456), 5.7, 0xB04B},
    {"Circle64", 10, 3, CircleApproach("MillLineInButton", 3.623, 0.456), 6.4, 0xB04B},
    // inside a circle of 20, plunging 2.5 off the wall
    {"PlungeNearTheWall", 10, 3, CircleApproach("MillArcInOutButton", 17.623, 0.456), 20, 0xB04A},
    // tool 1 inside a circle of 0.8 about (0.1, 0.1): the tool centre's
    // circle of 0.3 has no words at 0 decimals
    {"CircleTooSmallForTheDecimals", 1, 0, CircleApproach("MillLineInButton", 0.1, 0.1), 0.8, 0xB04C},
};

class ContourRefusalTest : public testing::TestWithParam<Refusal> {};

// The message, and no stage: machining end finds none.
TEST_P(ContourRefusalTest, ApproachIsRefusedWithItsMessage) {
  const Refusal& c = GetParam();
  const bool tiny = c.message == 0xB04C;
  const double cx = tiny ? 0.1 : 0.123, cy = tiny ? 0.1 : 0.456;
  std::string script = c.script;
  script.replace(script.find("PICK 0.456"), 10, Number(cx + c.radius) + " " + Number(cy));
  TempFolder temp("jv_contour_refusal");
  std::filesystem::copy(std::filesystem::path(JORVAK_SOURCE_DIR) / "Lang", temp / "Lang",
                        std::filesystem::copy_options::recursive);
  temp.Write("Jorvak.ini", Cam(c.floatPoint, false, c.diameter));
  temp.Write("s.probe", "view " + Number(40 / (c.radius + 1)) + " 0 0\ncommand 3000\ntype " + Number(cx) + "," +
                            Number(cy) + "\ntype " + Number(c.radius) + "\n" + script +
                            "answer ok\naction MillStopButton\n");
  const probe_test::ProbeOutput r =
      probe_test::Probe("--home " + Shell(temp.Slash()) + " --log --nc " + Shell(temp.File("out.nc")) + " " +
                        Shell(temp.File("s.probe")));
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("text=\"" + JapaneseText(c.message) + "\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("text=\"" + JapaneseText(0xB300) + "\""), std::string::npos) << r.out;  // no stages
  EXPECT_EQ(temp.Read("out.nc").find("(MILL"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(ProbeMachining, ContourRefusalTest, testing::ValuesIn(kRefusals),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
