// Contours whose offsets fall apart or pinch, milled through the real
// program with a tool of 10 (contour command 0xB040). Two round lobes joined
// by a neck 6 wide: the offset once ran through the neck, 4 mm into both of
// its walls; now the lobe at the approach is milled and the program says that
// the part beyond the neck was left out. Two lobes of arcs of about 170
// degrees joined by a neck of two short lines, milled outside: the offsets of
// the lobes crossed beyond the neck, and the loop cutting dropped the neck's
// line between them though it still limited the path, which came 0.46 into
// it. The programs are read back as the NC view runs them, at 0 and 3
// decimals with R and with I and J: the tool never comes nearer a wall than
// its radius less the rounding, and reaches the whole wall of a lobe. The
// contour offset command (8130) copies one lobe of the dumbbell, and says so.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cam/nc_arc_words.h"
#include "probe_runner.h"
#include "tests/cam/ncview/nc_trace.h"
#include "temp_folder.h"

namespace contour_necks {
namespace {

using nc_trace::Move;
using nc_trace::Point;
using probe_test::JapaneseText;
using probe_test::Shell;

constexpr double kPi = 3.14159265358979323846;
constexpr double kToolRadius = 5;

std::string Number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9f", v);
  return text;
}

// A line, or an arc counter-clockwise from angle a1 to a2, as the DXF has it.
struct Wall {
  bool arc;
  double x1, y1, x2, y2;  // line: the ends; arc: the centre, the radius and a1
  double a2 = 0;
};

Wall Line(double x1, double y1, double x2, double y2) { return {false, x1, y1, x2, y2}; }
Wall Arc(double cx, double cy, double r, double a1, double a2) { return {true, cx, cy, r, a1, a2}; }

double WallDistance(const Wall& w, Point p) {
  if (!w.arc) {
    const double dx = w.x2 - w.x1, dy = w.y2 - w.y1;
    const double t = std::clamp(((p.x - w.x1) * dx + (p.y - w.y1) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(p.x - w.x1 - t * dx, p.y - w.y1 - t * dy);
  }
  const double cx = w.x1, cy = w.y1, r = w.x2, a1 = w.y2, a2 = w.a2;
  double t = std::fmod(std::atan2(p.y - cy, p.x - cx) - a1, 2 * kPi);
  if (t < 0) t += 2 * kPi;
  if (t <= std::fmod(a2 - a1 + 4 * kPi, 2 * kPi)) return std::fabs(std::hypot(p.x - cx, p.y - cy) - r);
  return std::min(std::hypot(p.x - cx - r * std::cos(a1), p.y - cy - r * std::sin(a1)),
                  std::hypot(p.x - cx - r * std::cos(a2), p.y - cy - r * std::sin(a2)));
}

double Distance(const std::vector<Wall>& walls, Point p) {
  double d = 1e9;
  for (const Wall& w : walls) d = std::min(d, WallDistance(w, p));
  return d;
}

std::string Dxf(const std::vector<Wall>& walls) {
  std::string dxf = "0\nSECTION\n2\nENTITIES\n";
  for (const Wall& w : walls) {
    if (w.arc)
      dxf += "0\nARC\n8\n0\n10\n" + Number(w.x1) + "\n20\n" + Number(w.y1) + "\n40\n" + Number(w.x2) + "\n50\n" +
             Number(w.y2 * 180 / kPi) + "\n51\n" + Number(w.a2 * 180 / kPi) + "\n";
    else
      dxf += "0\nLINE\n8\n0\n10\n" + Number(w.x1) + "\n20\n" + Number(w.y1) + "\n11\n" + Number(w.x2) + "\n21\n" +
             Number(w.y2) + "\n";
  }
  return dxf + "0\nENDSEC\n0\nEOF\n";
}

// Two lobes about (-18, 0) (radius 12) and (18, 0) (radius 8) joined by a
// neck 6 wide.
constexpr double kLeftRadius = 12, kRightRadius = 8, kLobeX = 18;
const double kLeftMouth = std::asin(3 / kLeftRadius), kRightMouth = std::asin(3 / kRightRadius);
std::vector<Wall> Dumbbell() {
  const double xl = -kLobeX + kLeftRadius * std::cos(kLeftMouth), xr = kLobeX - kRightRadius * std::cos(kRightMouth);
  return {Arc(-kLobeX, 0, kLeftRadius, kLeftMouth, 2 * kPi - kLeftMouth),
          Arc(kLobeX, 0, kRightRadius, kPi + kRightMouth, 3 * kPi - kRightMouth), Line(xl, -3, xr, -3),
          Line(xl, 3, xr, 3)};
}

// Lobes of two arcs each joined by two lines, one of them 7.6 long, 100 to
// the right of the dumbbell.
std::vector<Wall> ArcLobes() {
  constexpr double x = 100;
  return {Line(x - 43.240103523, -51.563161984, x - 35.836803422, -49.806936201),
          Arc(x - 16.947779212, -40.172250951, 21.204301343, -2.669923188, 0.232916644),
          Arc(x - 16.947779212, -40.172250951, 21.204301343, 0.232916644, 3.135756476),
          Line(x - 38.151719437, -40.048499595, x - 45.555019538, -41.804725379),
          Arc(x - 64.783419482, -51.519918025, 21.543359360, 0.467840588, 3.374509298),
          Arc(x - 64.783419482, -51.519918025, 21.543359360, 3.374509298, 6.281178007)};
}

// Points of a lobe's wall every 0.05 mm, over `reach` each way of `middle`
// (away from the neck, where a round tool reaches the whole wall).
std::vector<Point> LobeWall(double cx, double r, double middle, double reach) {
  std::vector<Point> points;
  const int n = static_cast<int>(2 * reach * r / 0.05);
  for (int k = 0; k <= n; ++k) {
    const double a = middle - reach + 2 * reach * k / n;
    points.push_back({cx + r * std::cos(a), r * std::sin(a)});
  }
  return points;
}

std::string Cam(int floatPoint, bool byRadius) {
  char text[256];
  std::snprintf(text, sizeof text,
                "[CAM]\r\nDiameter=%g\r\nS=1000\r\nF=200\r\nZF=50\r\nAZF=0\r\nIZ=10\r\nR=2\r\nBZ=0\r\nEZ=-5\r\n"
                "Q=3\r\nFA=0\r\nXY=4\r\nFloatPoint=%d\r\nRout=%d\r\n",
                2 * kToolRadius, floatPoint, byRadius ? 1 : 0);
  return text;
}

// Inside each lobe of the dumbbell: picked at its far end, approached 2.5
// off its offset; then outside the arc lobes, picked in the middle of their
// lower line and approached from 14 below it.
const std::string kScript = "view fit\ncommand 0xB040\naction MillLineInButton\naction SetCamButton\n"
                            "click -30 0\ntype -22.5,0\n"
                            "click 26 0\ntype 18.5,0\n"
                            "click 60.461547 -50.685049\ntype 63.692976,-64.307012\n"
                            "key Escape\nanswer ok\naction MillStopButton\n";

struct NeckRun {
  std::vector<std::vector<std::string>> stages;
  std::string log;
  int status = -1;
};

NeckRun RunSetting(int floatPoint, bool byRadius, const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  std::filesystem::copy(std::filesystem::path(JORVAK_SOURCE_DIR) / "Lang", folder / "Lang",
                        std::filesystem::copy_options::recursive);
  const auto write = [&](const std::string& name, const std::string& bytes) {
    std::ofstream(folder / name, std::ios::binary) << bytes;
  };
  std::vector<Wall> walls = Dumbbell();
  for (const Wall& w : ArcLobes()) walls.push_back(w);
  write("drawing.dxf", Dxf(walls));
  write("Jorvak.ini", Cam(floatPoint, byRadius));
  write("s.probe", kScript);
  const probe_test::ProbeOutput r = probe_test::Probe(
      "--home " + Shell(folder.string() + "/") + " --open " + Shell((folder / "drawing.dxf").string()) + " --log --nc " +
      Shell((folder / "out.nc").string()) + " " + Shell((folder / "s.probe").string()));
  NeckRun out;
  out.status = r.status;
  out.log = r.out;
  out.stages = probe_test::NcStages(folder / "out.nc");
  return out;
}

size_t Occurrences(const std::string& text, const std::string& word) {
  size_t n = 0;
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
  return n;
}

TEST(ProbeContourNecks, EachLobeIsMilledClearOfTheWallsAndTheOtherIsTold) {
  const TempFolder folder("jv_contour_necks");
  std::vector<NeckRun> runs(4);
  std::vector<std::thread> workers;
  for (int k = 0; k < 4; ++k)
    workers.emplace_back([&, k] { runs[k] = RunSetting(k / 2 * 3, k % 2 == 1, folder.Path() / std::to_string(k)); });
  for (std::thread& t : workers) t.join();

  std::vector<Wall> walls = Dumbbell();
  for (const Wall& w : ArcLobes()) walls.push_back(w);
  // the whole wall of each lobe of the dumbbell, but half a radian by its neck
  const std::vector<Point> reached[] = {LobeWall(-kLobeX, kLeftRadius, kPi, kPi - kLeftMouth - 0.5),
                                        LobeWall(kLobeX, kRightRadius, 0, kPi - kRightMouth - 0.5), {}};
  for (int k = 0; k < 4; ++k) {
    const int floatPoint = k / 2 * 3;
    SCOPED_TRACE("FloatPoint=" + std::to_string(floatPoint) + " Rout=" + std::to_string(k % 2));
    ASSERT_EQ(runs[k].status, 0) << runs[k].log;
    // once for each lobe of the dumbbell: the part beyond the neck was left out
    EXPECT_EQ(Occurrences(runs[k].log, "text=\"" + JapaneseText(0x8136) + "\""), 2u) << runs[k].log;
    ASSERT_EQ(runs[k].stages.size(), 3u) << runs[k].log;
    const double allowed = jv::WordsStrayBound(floatPoint) + 1e-6;
    for (size_t s = 0; s < 3; ++s) {
      std::string listing;
      for (const std::string& line : runs[k].stages[s]) listing += line + "\n";
      SCOPED_TRACE(listing);
      std::string refused;
      const std::vector<Move> moves = nc_trace::ViewMoves(runs[k].stages[s], &refused);
      EXPECT_EQ(refused, "");
      double nearest = 1e9;
      for (const Point& p : nc_trace::CutPoints(moves)) nearest = std::min(nearest, Distance(walls, p));
      EXPECT_GE(nearest, kToolRadius - allowed);
      double farthest = 0;
      for (const Point& w : reached[s]) farthest = std::max(farthest, nc_trace::DistanceToCuts(moves, w));
      EXPECT_LE(farthest, kToolRadius + allowed);
    }
  }
}

// The points of the lines and arcs a dump lists after the first `skip`
// elements, every 0.05 mm.
std::vector<Point> DumpedPoints(const std::string& out, size_t skip) {
  std::vector<Point> points;
  const std::vector<std::string> lines = probe_test::LinesStartingWith(out, "element ");
  for (size_t k = skip; k < lines.size(); ++k) {
    const std::string& line = lines[k];
    const size_t at = line.find("geom=");
    std::vector<double> v;
    std::istringstream in(line.substr(at + 5, line.find(' ', at) - at - 5));
    for (std::string n; std::getline(in, n, ',');) v.push_back(std::atof(n.c_str()));
    const bool arc = line.find(" type=3 ") != std::string::npos;
    const double length = arc ? v[2] * (v[4] - v[3]) : std::hypot(v[2] - v[0], v[3] - v[1]);
    const int n = static_cast<int>(length / 0.05) + 1;
    for (int i = 0; i <= n; ++i) {
      const double t = double(i) / n, a = arc ? v[3] + t * (v[4] - v[3]) : 0;
      points.push_back(arc ? Point{v[0] + v[2] * std::cos(a), v[1] + v[2] * std::sin(a)}
                           : Point{v[0] + t * (v[2] - v[0]), v[1] + t * (v[3] - v[1])});
    }
  }
  return points;
}

// The contour offset command on the dumbbell, picked on the neck from
// inside: the copy once ran through the neck, a millimetre from its walls;
// now it is the right lobe's, the lobe nearer the pick, and the left one is
// told as left out.
TEST(ProbeContourNecks, OffsetCommandCopiesTheLobeNearThePickAndTellsTheOther) {
  const TempFolder temp("jv_contour_neck_offset");
  const std::filesystem::path home = probe_test::ProgramFolderWithTexts(temp);
  const std::vector<Wall> walls = Dumbbell();
  std::ofstream(home / "drawing.dxf", std::ios::binary) << Dxf(walls);
  std::ofstream(home / "s.probe", std::ios::binary) << "view fit\ncommand 8130\nclick 2 -2.8\ntype 5\nkey Escape\n";
  const probe_test::ProbeOutput r =
      probe_test::Probe("--home " + Shell(home.string() + "/") + " --open " + Shell((home / "drawing.dxf").string()) +
                        " --log --dump " + Shell((home / "s.probe").string()));
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(Occurrences(r.out, "text=\"" + JapaneseText(0x8136) + "\""), 1u) << r.out;
  const std::vector<Point> copy = DumpedPoints(r.out, walls.size());
  ASSERT_FALSE(copy.empty()) << r.out;
  for (const Point& p : copy) {
    EXPECT_GE(Distance(walls, p), kToolRadius - 1e-5) << p.x << "," << p.y;
    EXPECT_GT(p.x, 6) << p.x << "," << p.y;
  }
}

}  // namespace
}  // namespace contour_necks
