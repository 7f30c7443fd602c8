// The programs of every machining command, written through the real program
// at 0 to 3 decimals with R and with I/J arcs, read by LinuxCNC's
// stand-alone interpreter (rs274 -g): it must accept each, and the NC view
// must draw the path it reports, to half a unit of the last decimal. One run
// of the program per setting writes every command's stage; each stage is
// read as a program of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <iterator>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "cam/nc_arc_words.h"
#include "probe_runner.h"
#include "rs274_reader.h"
#include "tests/cam/commands/pocket_reach.h"
#include "tests/outline_families.h"
#include "tests/cam/ncview/nc_trace.h"
#include "temp_folder.h"
#include "required_inputs.h"

namespace {

using nc_trace::Move;
using probe_test::Shell;

using rs274_reader::Differences;
using rs274_reader::kRs274;
using rs274_reader::PathOf;
using rs274_reader::Rs274Moves;
constexpr double kRetractHeight = 10;  // IZ below

// ---- drawings ------------------------------------------------------------------

// DXF groups of lines and arcs (angles in degrees, counter-clockwise).
struct DxfWriter {
  std::string text = "0\nSECTION\n2\nENTITIES\n";
  void Line(double x1, double y1, double x2, double y2) {
    text += "0\nLINE\n8\n0\n10\n" + Num(x1) + "\n20\n" + Num(y1) + "\n11\n" + Num(x2) + "\n21\n" + Num(y2) + "\n";
  }
  void Arc(double cx, double cy, double r, double from, double to) {
    text += "0\nARC\n8\n0\n10\n" + Num(cx) + "\n20\n" + Num(cy) + "\n40\n" + Num(r) + "\n50\n" + Num(from) +
            "\n51\n" + Num(to) + "\n";
  }
  void Circle(double cx, double cy, double r) {
    text += "0\nCIRCLE\n8\n0\n10\n" + Num(cx) + "\n20\n" + Num(cy) + "\n40\n" + Num(r) + "\n";
  }
  std::string End() const { return text + "0\nENDSEC\n0\nEOF\n"; }
  static std::string Num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6f", v);
    return buf;
  }
};

// The rounded rectangle (0, 0)-(100, 50) with corners of radius 5.4, moved
// by (dx + d, d); without its top side when open.
void RoundedRectangle(DxfWriter& w, double dx, double d, bool open) {
  const double r = 5.4, x = dx + d;
  w.Line(x + r, d, x + 100 - r, d);
  w.Arc(x + 100 - r, d + r, r, 270, 360);
  w.Line(x + 100, d + r, x + 100, d + 50 - r);
  w.Arc(x + 100 - r, d + 50 - r, r, 0, 90);
  if (!open) w.Line(x + 100 - r, d + 50, x + r, d + 50);
  w.Arc(x + r, d + 50 - r, r, 90, 180);
  w.Line(x, d + 50 - r, x, d + r);
  w.Arc(x + r, d + r, r, 180, 270);
}

// A pocket's walls bulging into it close to a half circle: the rectangle
// (0, 0)-(120, 80) whose bottom side bulges up to (60, 27) between x = 40
// and 80, and whose top side bulges down to (60, 53) alike; moved by dx.
constexpr double kBulgeHeight = 27;
struct BulgeWall {
  double cx, cy, r, from, to;  // degrees, counter-clockwise
};
BulgeWall BottomBulge(double dx) {
  const double k = (kBulgeHeight * kBulgeHeight - 400) / (2 * kBulgeHeight);
  const double a = std::atan2(k, 20) * 180 / 3.14159265358979323846;
  return {dx + 60, k, kBulgeHeight - k, -a, 180 + a};
}
BulgeWall TopBulge(double dx) {
  const BulgeWall b = BottomBulge(dx);
  return {b.cx, 80 - b.cy, b.r, 180 + b.from, -b.from};
}

void Bulges(DxfWriter& w, double dx) {
  const BulgeWall bottom = BottomBulge(dx), top = TopBulge(dx);
  w.Line(dx, 0, dx + 40, 0);
  w.Arc(bottom.cx, bottom.cy, bottom.r, bottom.from, bottom.to);
  w.Line(dx + 80, 0, dx + 120, 0);
  w.Line(dx + 120, 0, dx + 120, 80);
  w.Line(dx + 120, 80, dx + 80, 80);
  w.Arc(top.cx, top.cy, top.r, top.from, top.to);
  w.Line(dx + 40, 80, dx, 80);
  w.Line(dx, 80, dx, 0);
}

// An outline of arcs of 150 to 200 degrees (one concave) and a line, with
// two square islands; moved by dx.
void WideArcs(DxfWriter& w, double dx) {
  w.Arc(dx + 91.697714, 80.141936, 25.804238, 315.479468, 131.362514);
  w.Arc(dx + 47.914083, 70.001450, 39.815636, 47.825895, 198.543770);
  w.Arc(dx + 15.886648, 46.598912, 12.168722, 118.043433, 316.130116);
  w.Arc(dx + 41.698374, 22.714314, 23.001667, 325.773645, 137.797645);
  w.Arc(dx + 103.578383, 52.742836, 11.361509, 240.160989, 54.993604);
  w.Line(dx + 60.716657, 9.776710, dx + 97.925297, 42.887557);
  for (const auto& [x0, y0, x1, y1] : {std::array<double, 4>{44, 54, 54, 64}, std::array<double, 4>{78, 62, 86, 70}}) {
    w.Line(dx + x0, y0, dx + x1, y0);
    w.Line(dx + x1, y0, dx + x1, y1);
    w.Line(dx + x1, y1, dx + x0, y1);
    w.Line(dx + x0, y1, dx + x0, y0);
  }
}

// The circle of radius 20 about (dx, 0) from 0.4 to 359.6 degrees, closed
// by a flat of 0.28 on its right: ends of its long arcs round alike.
void CircleWithFlat(DxfWriter& w, double dx) {
  w.Arc(dx, 0, 20, 0.4, 359.6);
  w.Line(dx + 19.999513, -0.139625, dx + 19.999513, 0.139625);
}

// The same from 0.1 to 359.9 degrees, closed by a flat of 0.07.
void CircleWithSmallFlat(DxfWriter& w, double dx) {
  w.Arc(dx, 0, 20, 0.1, 359.9);
  w.Line(dx + 19.99997, -0.0349, dx + 19.99997, 0.0349);
}

// A lobe of radius 17.2 with a neck 6 wide, open at the neck's end: the
// top line, the lobe arc, the bottom line; moved by dx.
void NeckOpen(DxfWriter& w, double dx) {
  w.Line(dx + 15.324113157, 3, dx, 3);
  w.Arc(dx - 16.933968649, 0, 17.197653742, 10.046210899, 349.953789101);
  w.Line(dx, -3, dx + 15.324113157, -3);
}

// The outline moved by dx: lines, arcs and circles.
void Outline(DxfWriter& w, const outline_families::Outline& o, double dx) {
  const double k = 180 / outline_families::kPi;
  for (const outline_families::Loop& loop : o.loops)
    for (const outline_families::Piece& p : loop) {
      const drawn_walls::Wall wall = p.AsWall();
      if (!p.arc) w.Line(dx + p.a.x, p.a.y, dx + p.b.x, p.b.y);
      else if (wall.sweep >= 2 * outline_families::kPi) w.Circle(dx + p.c.x, p.c.y, p.r);
      else w.Arc(dx + p.c.x, p.c.y, p.r, wall.a0 * k, (wall.a0 + wall.sweep) * k);
    }
}

enum class Drawing {
  kNone, kRr54, kRr54Moved, kRr54Open, kBulges, kCircleWithFlat, kWideArcs, kSmallFlatCircle, kOutline, kNeckOpen
};

const char* const kRectangle =
    "view 2 50 30\ncommand 2000\nclick 0 0\nclick 100 0\nclick 100 0\nclick 100 60\nclick 100 60\nclick 0 60\n"
    "click 0 60\nclick 0 0\n";
const char* const kContourArcs = "command 0xB040\naction MillArcInOutButton\naction SetCamButton\n";
const char* const kThreeHoles = "view 2 50 30\ncommand 1000\ntype 20,20\ntype 50,30\ntype 80,40\ncommand 0xB010\n"
                                "action SetCamButton\nclick 20 20\nclick 50 30\nclick 80 40\nkey End\n";

struct ProgramCase {
  std::string name;
  Drawing drawing;
  std::string script;
  int outline = -1;  // of Outlines(), for Drawing::kOutline
};

const ProgramCase kFixedPrograms[] = {
    {"ContourOutsideRectangle", Drawing::kNone,
     std::string(kRectangle) + kContourArcs + "click 50 0.5\nclick 50 -20\n"},
    {"ContourInsideRectangle", Drawing::kNone, std::string(kRectangle) + kContourArcs + "click 50 0.5\nclick 50 30\n"},
    {"ContourOutsideRr54", Drawing::kRr54,
     std::string("view 2 50 25\n") + kContourArcs + "click 50 0.5\nclick 50 -20\n"},
    {"ContourInsideRr54", Drawing::kRr54, std::string("view 2 50 25\n") + kContourArcs + "click 50 0.5\nclick 50 25\n"},
    {"ContourInsideRr54Moved", Drawing::kRr54Moved,
     std::string("view 2 50 25\n") + kContourArcs + "click 50.5 1\nclick 50.5 25.5\n"},
    {"LineCut", Drawing::kRr54, "view 2 50 25\ncommand 0xB060\naction SetCamButton\nclick 50 0.2\n"},
    {"OpenContour", Drawing::kRr54Open,
     "view 2 50 25\ncommand 0xB050\naction SetCamButton\nclick 50 0.5\nclick 0 70\nclick 100 70\n"},
    // An open chain picked on its middle element and on its last: the whole
    // chain is milled.
    {"OpenContourPickedOnTheLobe", Drawing::kNeckOpen,
     "view 10 -34.331622 0\ncommand 0xB050\naction SetCamButton\nclick -34.331622 0\ntype 22.77346,5.916716\n"
     "type 40.258082,0\n"},
    {"OpenContourPickedOnTheTop", Drawing::kNeckOpen,
     "view 10 8 3.2\ncommand 0xB050\naction SetCamButton\nclick 8 3.2\ntype 22.77346,5.916716\n"
     "type 40.258082,0\n"},
    {"MouseMill", Drawing::kNone,
     "view 10 5 5\ncommand 0xB070\naction SetCamButton\nclick 0 0\nclick 10 0\nclick 10 10 alt\nclick 0 10\n"
     "key End\n"},
    {"Pocket", Drawing::kRr54, "view 2 50 25\ncommand 0xB080\naction SetCamButton\nclick 50 0.5\nclick 50 25\n"},
    {"PocketBulges", Drawing::kBulges,
     "view 2 60 40\ncommand 0xB080\naction SetCamButton\nclick 0 40\nclick 20 40\n"},
    {"Zigzag", Drawing::kRr54, "view 2 50 25\ncommand 0xB090\naction SetCamButton\nclick 50 0.5\nclick 50 25\n"},
    {"PocketWideArcs", Drawing::kWideArcs,
     "view 2 60 60\ncommand 0xB080\naction SetCamButton\nclick 79.3210 26.3321\ntype 62.0008,72.1126\n"},
    {"ZigzagWideArcs", Drawing::kWideArcs,
     "view 2 60 60\ncommand 0xB090\naction SetCamButton\nclick 79.3210 26.3321\ntype 62.0008,72.1126\n"},
    {"IslandPocketWideArcs", Drawing::kWideArcs,
     "view 2 60 60\ncommand 0xB100\naction SetCamButton\nclick 79.3210 26.3321\nkey y\nclick 49 54\nkey y\n"
     "click 82 62\nkey n\ntype 62.0008,72.1126\n"},
    {"ZigzagSmallFlatCircle", Drawing::kSmallFlatCircle,
     "view 2 0 0\ncommand 0xB090\naction SetCamButton\nclick -20 0\ntype 12,0\n"},
    {"IslandPocket", Drawing::kNone,
     "view 2 50 30\ncommand 3000\ntype 50,30\ntype 20\ncommand 3000\ntype 50,30\ntype 5\n"
     "command 0xB100\naction SetCamButton\nclick 70 30\nkey y\nclick 55 30\nkey n\nclick 50 45\n"},
    {"ZLevel", Drawing::kNone,
     "view 10 10 0\ncommand 2000\nclick 0 0\nclick 10 0\nclick 10 0\nclick 10 10\nclick 10 10\nclick 0 10\n"
     "click 0 10\nclick 0 0\nclick 20 0\nclick 23 -10\ncommand 0xB110\naction SetCamButton\nclick 5 0.2\n"
     "click 5 -10\nclick 21.5 -5\n"},
    {"DrillG81", Drawing::kNone, std::string("action G811\n") + kThreeHoles},
    {"DrillG73", Drawing::kNone, std::string("action G73\n") + kThreeHoles},
    {"DrillG83", Drawing::kNone, std::string("action G841\n") + kThreeHoles},
    {"DrillG84", Drawing::kNone, std::string("action G842\n") + kThreeHoles},
    {"ContourAroundAFlat", Drawing::kCircleWithFlat,
     std::string("view 2 0 0\n") + kContourArcs + "click -20 0\ntype 49.9924,0.8726\n"},
    {"PocketWithAFlat", Drawing::kCircleWithFlat,
     "view 2 0 0\ncommand 0xB080\naction SetCamButton\nclick -20 0\ntype 12,0\n"},
    // Contours of Outlines() whose offsets once failed: the star's tips
    // outside, its notches and the dents inside.
    {"ContourOutsideStarTips", Drawing::kOutline,
     std::string("view 10 -30.2511 22.4583\n") + kContourArcs + "click -30.2511 22.4583\ntype -30.7521,30.2422\n", 1},
    {"ContourInsideStarNotches", Drawing::kOutline,
     std::string("view 10 43.1225 -28.0885\n") + kContourArcs + "click 43.1225 -28.0885\ntype 39.1149,-21.3968\n", 2},
    {"ContourInsideDented", Drawing::kOutline,
     std::string("view 10 60.9324 11.1799\n") + kContourArcs + "click 60.9324 11.1799\ntype 53.1339,11.3298\n", 0},
};

// ---- the programs of one setting ---------------------------------------------

struct Setting {
  int floatPoint;
  bool byRadius;
};

std::vector<Setting> Settings() {
  std::vector<Setting> settings;
  for (int fp = 0; fp <= 3; ++fp)
    for (bool r : {false, true}) settings.push_back({fp, r});
  return settings;
}

// ---- outlines whose offsets once failed, and outlines at random -----------------

// The tool's radius (Diameter below).
constexpr double kToolRadius = 5;

const std::vector<outline_families::Outline>& Outlines() {
  static const std::vector<outline_families::Outline> outlines = [] {
    std::vector<outline_families::Outline> o = {outline_families::Dented(), outline_families::StarTips(),
                                                outline_families::StarNotches(), outline_families::NeckDumbbell(9),
                                                outline_families::NeckDumbbell(12)};
    // One of each family; the dents with islands.
    const std::pair<const char*, int> random[] = {{"Star", 0},    {"Dumbbell", 1}, {"Slot", 2},    {"Notches", 3},
                                                  {"Dents", 2},   {"Cusps", 2},    {"WideArcs", 4}};
    for (const auto& [family, seed] : random) o.push_back(outline_families::RandomOutline(family, seed));
    // Necks as wide as the tool and one step-over each side, where a ring
    // pinches to nothing; near the origin and far from it, with the concave
    // outline whose zigzag once failed far out.
    for (int k = 0; k <= 1; ++k) o.push_back(outline_families::FittingNeck(kToolRadius, 4, k));
    o.push_back(outline_families::Moved(outline_families::FittingNeck(kToolRadius, 4, 1), {1e5, 1e5}));
    o.push_back(outline_families::Moved(outline_families::ConcaveSides(), {1e5, -1e5}));
    o.push_back(outline_families::Moved(outline_families::ConcaveSides(), {950000, -950000}));
    return o;
  }();
  return outlines;
}

std::string PointText(drawn_walls::P2 p) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.6f,%.6f", p.x, p.y);
  return buf;
}

// A point on the piece, where a click picks it: a line's middle, an arc's.
drawn_walls::P2 OnPiece(const outline_families::Piece& p) {
  if (!p.arc) return {(p.a.x + p.b.x) / 2, (p.a.y + p.b.y) / 2};
  const double a = p.from + p.sweep / 2;
  return {p.c.x + p.r * std::cos(a), p.c.y + p.r * std::sin(a)};
}

// The pockets of each outline: rings and zigzag, and the island pocket
// with its islands picked one by one.
std::vector<ProgramCase> OutlinePrograms() {
  std::vector<ProgramCase> cases;
  const auto spaced = [](std::string xy) { return xy.replace(xy.find(','), 1, " "); };
  for (size_t i = 0; i < Outlines().size(); ++i) {
    const outline_families::Outline& o = Outlines()[i];
    std::mt19937 rng{static_cast<unsigned>(i)};
    drawn_walls::P2 start;
    if (!outline_families::FreePoint(rng, o.Walls(), kToolRadius + 0.5, &start)) continue;
    // An outline far out is viewed about its pick.
    const drawn_walls::P2 on = OnPiece(o.loops[0][0]);
    const bool far = std::fabs(on.x) + std::fabs(on.y) > 1e4;
    const std::string view = far ? "view 2 " + spaced(PointText(on)) + "\n" : std::string("view 2 0 0\n");
    const std::string type = "type " + PointText(start) + "\n";
    // The mouse is moved onto each place it clicks: the drawing window
    // takes a click at the pixel of the last one, after the view moved, for
    // the place that pixel showed before.
    const auto clickAt = [&](drawn_walls::P2 p) {
      const std::string at = spaced(PointText(p));
      return "move " + at + "\nclick " + at + "\n";
    };
    const std::string click = "action SetCamButton\n" + clickAt(OnPiece(o.loops[0][0]));
    const std::string name = o.family + (far ? "Far" : "") + (i < 5 ? "" : std::to_string(i));
    if (o.family.rfind("Neck", 0) == 0) {
      // Outside, picked on the neck's top line, approached from above it.
      const std::string h = std::to_string(std::stoi(o.family.substr(4)) / 2.0);
      cases.push_back({"ContourOutside" + name, Drawing::kOutline,
                       view + kContourArcs + "click 0 " + h + "\ntype 0,18.5\n", int(i)});
      continue;
    }
    if (o.loops.size() == 1) {
      cases.push_back({"PocketOf" + name, Drawing::kOutline, view + "command 0xB080\n" + click + type, int(i)});
      cases.push_back({"ZigzagOf" + name, Drawing::kOutline, view + "command 0xB090\n" + click + type, int(i)});
    }
    std::string islands;
    for (size_t k = 1; k < o.loops.size(); ++k)
      islands += "key y\n" + clickAt(OnPiece(o.loops[k][0]));
    cases.push_back({"IslandPocketOf" + name, Drawing::kOutline,
                     view + "command 0xB100\n" + click + islands + "key n\n" + type, int(i)});
  }
  return cases;
}

const std::vector<ProgramCase>& Programs() {
  static const std::vector<ProgramCase> programs = [] {
    std::vector<ProgramCase> p(std::begin(kFixedPrograms), std::end(kFixedPrograms));
    for (const ProgramCase& c : OutlinePrograms()) p.push_back(c);
    return p;
  }();
  return programs;
}

const size_t kCases = Programs().size();
// Each command works on its own copy of its drawing, this far to the right
// of the last: whole units keep the rounding of every number alike.
constexpr double kCaseSpacing = 300;

std::string Shifted(const std::string& script, double dx) {
  std::ostringstream out;
  out.precision(10);
  std::istringstream in(script);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string verb;
    words >> verb;
    double x = 0, y = 0;
    char comma = 0;
    if ((verb == "click" || verb == "move" || verb == "view") && words >> x) {
      if (verb == "view") {
        double scale = x;
        words >> x >> y;
        out << "view " << scale << " " << x + dx << " " << y << "\n";
        continue;
      }
      words >> y;
      std::string rest;
      std::getline(words, rest);
      out << verb << " " << x + dx << " " << y << rest << "\n";
    } else if (verb == "type" && words >> x >> comma >> y && comma == ',') {
      out << "type " << x + dx << "," << y << "\n";
    } else {
      out << line << "\n";
    }
  }
  return out.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The stages of every command at one setting, in the table's order, or why
// there are none.
struct SettingPrograms {
  std::vector<std::vector<std::string>> stages;
  std::string failure;
};

// One run of the real program: every command of the table on its drawing,
// then machining end; the NC text cut into its stages.
SettingPrograms WriteAll(Setting s, const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  const auto write = [&](const std::string& name, const std::string& bytes) {
    std::ofstream(folder / name, std::ios::binary) << bytes;
  };
  const auto file = [&](const std::string& name) { return (folder / name).string(); };
  std::filesystem::copy(std::filesystem::path(JORVAK_SOURCE_DIR) / "Lang", folder / "Lang",
                        std::filesystem::copy_options::recursive);
  write("Jorvak.ini", "[CAM]\r\nDiameter=10\r\nS=1000\r\nF=200\r\nZF=50\r\nAZF=0\r\nIZ=10\r\nR=2\r\nBZ=0\r\n"
                      "EZ=-5\r\nQ=3\r\nFA=0\r\nXY=4\r\nFloatPoint=" + std::to_string(s.floatPoint) +
                      "\r\nRout=" + (s.byRadius ? "1" : "0") + "\r\n");
  DxfWriter dxf;
  std::string script;
  for (size_t k = 0; k < kCases; ++k) {
    const ProgramCase& c = Programs()[k];
    const double dx = kCaseSpacing * static_cast<double>(k);
    if (c.drawing == Drawing::kBulges)
      Bulges(dxf, dx);
    else if (c.drawing == Drawing::kWideArcs)
      WideArcs(dxf, dx);
    else if (c.drawing == Drawing::kSmallFlatCircle)
      CircleWithSmallFlat(dxf, dx);
    else if (c.drawing == Drawing::kCircleWithFlat)
      CircleWithFlat(dxf, dx);
    else if (c.drawing == Drawing::kOutline)
      Outline(dxf, Outlines()[size_t(c.outline)], dx);
    else if (c.drawing == Drawing::kNeckOpen)
      NeckOpen(dxf, dx);
    else if (c.drawing != Drawing::kNone)
      RoundedRectangle(dxf, dx, c.drawing == Drawing::kRr54Moved ? 0.5 : 0, c.drawing == Drawing::kRr54Open);
    script += Shifted(c.script, dx) + "key Escape\n";
  }
  write("drawing.dxf", dxf.End());
  write("s.probe", script + "answer ok\naction MillStopButton\n");
  const probe_test::ProbeOutput r =
      probe_test::Probe("--home " + Shell(folder.string() + "/") + " --open " + Shell(file("drawing.dxf")) +
                        " --nc " + Shell(file("out.nc")) + " " + Shell(file("s.probe")));
  SettingPrograms out;
  if (r.status != 0) {
    out.failure = "jorvak-probe: " + r.out;
    return out;
  }
  std::ifstream in(folder / "out.nc", std::ios::binary);
  bool inStage = false;
  for (const std::string& line :
       Lines(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()))) {
    if (!inStage && !line.empty() && line[0] == '(') {
      out.stages.emplace_back();
      inStage = true;
    }
    if (inStage && line.empty()) inStage = false;
    if (inStage) out.stages.back().push_back(line);
  }
  if (out.stages.size() != kCases) {
    out.failure = "the program has " + std::to_string(out.stages.size()) + " stages, not " + std::to_string(kCases);
    for (const auto& stage : out.stages) out.failure += "\n" + stage[0] + " " + (stage.size() > 1 ? stage[1] : "");
  }
  return out;
}

// The eight settings' programs, written side by side once for all cases.
const std::vector<SettingPrograms>& AllPrograms() {
  static const TempFolder folder("jv_linuxcnc");
  static const std::vector<SettingPrograms> programs = [] {
    const std::vector<Setting> settings = Settings();
    std::vector<SettingPrograms> all(settings.size());
    std::vector<std::thread> workers;
    for (size_t k = 0; k < settings.size(); ++k)
      workers.emplace_back([&, k] { all[k] = WriteAll(settings[k], folder.Path() / ("s" + std::to_string(k))); });
    for (std::thread& t : workers) t.join();
    return all;
  }();
  return programs;
}

// ---- one program read by both ---------------------------------------------------

// What rs274 made of a stage: its moves, or why it refused it.
struct Rs274Read {
  std::vector<Move> trace;
  std::string failure;
};

// Empty when rs274 accepts the stage as a program of its own and its moves
// are the view's; else what went wrong.
std::string ReadByBoth(const std::vector<std::string>& stage, Setting s, const Rs274Read& read) {
  bool cuts = false;
  for (const std::string& line : stage)
    for (const char* code : {"G01", "G73", "G81", "G83", "G84"}) cuts = cuts || line.find(code) != std::string::npos;
  if (!cuts) return "no cutting move written";
  const std::string& failure = read.failure;
  const std::vector<Move>& trace = read.trace;
  if (!failure.empty()) return failure;
  const double tolerance = std::pow(10.0, -s.floatPoint) / 2 + 1e-6;
  // Every stage leaves the tool at the retract height, in any reader.
  if (trace.empty() || std::fabs(trace.back().z - kRetractHeight) > tolerance)
    return "the stage does not end at the retract height";
  return Differences(PathOf(nc_trace::ViewMoves(stage), 1e-6), PathOf(trace, 1e-6),
                     tolerance);
}

class LinuxCncPrograms : public testing::TestWithParam<size_t> {};

TEST_P(LinuxCncPrograms, ReaderAcceptsAndTheViewDrawsAlike) {
  JV_REQUIRE_INPUT(std::filesystem::exists(kRs274), "LinuxCNC's rs274");
  const std::vector<Setting> settings = Settings();
  const std::vector<SettingPrograms>& all = AllPrograms();
  TempFolder temp("jv_linuxcnc_read");
  for (size_t k = 0; k < settings.size(); ++k) ASSERT_EQ(all[k].failure, "") << k;
  // rs274 reads the settings' programs side by side: each of its runs
  // waits mostly for its own start.
  std::vector<Rs274Read> read(settings.size());
  std::vector<std::thread> readers;
  for (size_t k = 0; k < settings.size(); ++k)
    readers.emplace_back([&, k] { read[k].trace = Rs274Moves(all[k].stages[GetParam()], temp / std::to_string(k), read[k].failure); });
  for (std::thread& t : readers) t.join();
  for (size_t k = 0; k < settings.size(); ++k) {
    SCOPED_TRACE("FloatPoint=" + std::to_string(settings[k].floatPoint) + " Rout=" +
                 std::to_string(settings[k].byRadius));
    const std::vector<std::string>& stage = all[k].stages[GetParam()];
    std::string listing;
    for (const std::string& line : stage) listing += line + "\n";
    EXPECT_EQ(ReadByBoth(stage, settings[k], read[k]), "") << listing;
  }
}

INSTANTIATE_TEST_SUITE_P(Commands, LinuxCncPrograms, testing::Range(size_t{0}, kCases),
                         [](const auto& info) { return Programs()[info.param].name; });

// ---- numbers at the edge of the words ------------------------------------------------

// The largest values the CAM page takes (speed and feeds of six digits,
// heights and the depth step at the words' edge, which at 0 decimals is
// 999999.4) and a rectangle nearly a kilometre from the origin, milled and
// drilled: rs274 accepts the program and the NC view draws what it
// reports, at 0 to 3 decimals.
TEST(LinuxCncEdgeWords, ReaderAndViewReadTheLargestWordsAlike) {
  JV_REQUIRE_INPUT(std::filesystem::exists(kRs274), "LinuxCNC's rs274");
  TempFolder temp("jv_linuxcnc_edge");
  DxfWriter dxf;
  RoundedRectangle(dxf, 999000, 0, false);
  for (int fp = 0; fp <= 3; ++fp) {
    SCOPED_TRACE("FloatPoint=" + std::to_string(fp));
    const std::filesystem::path folder = temp / std::to_string(fp);
    std::filesystem::create_directories(folder);
    std::filesystem::copy(std::filesystem::path(JORVAK_SOURCE_DIR) / "Lang", folder / "Lang",
                          std::filesystem::copy_options::recursive);
    const auto write = [&](const std::string& name, const std::string& bytes) {
      std::ofstream(folder / name, std::ios::binary) << bytes;
    };
    write("Jorvak.ini", "[CAM]\r\nDiameter=10\r\nS=999999\r\nF=999999\r\nZF=999999\r\nAZF=999999\r\n"
                        "IZ=999999.4\r\nR=999999.3\r\nBZ=0\r\nEZ=-999999.4\r\nQ=999999.4\r\nFA=0\r\n"
                        "FloatPoint=" + std::to_string(fp) + "\r\nRout=1\r\n");
    write("drawing.dxf", dxf.End());
    write("s.probe", "view 2 999050 25\n" + std::string(kContourArcs) +
                         "click 999050 0.5\nclick 999050 -20\nkey Escape\ncommand 0xB010\naction G841\n"
                         "action SetCamButton\ntype 999994.5,-999999.4\nkey End\nanswer ok\naction MillStopButton\n");
    const auto file = [&](const std::string& name) { return (folder / name).string(); };
    const probe_test::ProbeOutput r = probe_test::Probe("--home " + Shell(folder.string() + "/") + " --open " +
                                                        Shell(file("drawing.dxf")) + " --nc " + Shell(file("out.nc")) +
                                                        " " + Shell(file("s.probe")));
    ASSERT_EQ(r.status, 0) << r.out;
    std::ifstream in(folder / "out.nc", std::ios::binary);
    const std::vector<std::string> program =
        Lines(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    std::string listing;
    for (const std::string& line : program) listing += line + "\n";
    ASSERT_NE(listing.find("(DRILL-10)"), std::string::npos) << listing;
    ASSERT_NE(listing.find("M03S999999"), std::string::npos) << listing;
    std::string failure;
    const std::vector<Move> trace = Rs274Moves(program, folder / "rs274", failure);
    ASSERT_EQ(failure, "") << listing;
    const double tolerance = std::pow(10.0, -fp) / 2 + 1e-6;
    EXPECT_EQ(Differences(PathOf(nc_trace::ViewMoves(program), 1e-6), PathOf(trace, 1e-6), tolerance), "")
        << listing;
  }
}

// ---- NC text CP932 lacks ---------------------------------------------------------

std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A program from another tool, in UTF-8, whose comments hold characters
// CP932 lacks, one of them on a move: opened in the NC editor and saved
// again, rs274 runs every move of it as it ran the file that was opened.
TEST(LinuxCncNcText, SavedProgramMovesAsTheOneOpened) {
  JV_REQUIRE_INPUT(std::filesystem::exists(kRs274), "LinuxCNC's rs274");
  TempFolder temp("jv_linuxcnc_text");
  const std::string utf8 =
      "%\r\nO0001 (SAMPLE)\r\n(TOOL: \xC3\x98" "10 ENDMILL)\r\nG90 G54 G00 X0. Y0.\r\nG00 Z5.\r\n"
      "G01 Z-1. F100\r\nG01 X50. Y0. F200 (\xC3\x98" "10 \xE2\x80\x93 ROUGH)\r\nG01 X50. Y30.\r\nG01 X0. Y30.\r\n"
      "G01 X0. Y0.\r\nG00 Z50.\r\nM30\r\n%\r\n";
  temp.Write("in.nc", utf8);
  temp.Write("s.probe", "file " + temp.File("in.nc") + "\naction NcOpenButton\nfile " + temp.File("out.nc") +
                            "\naction NcSaveAsButton\n");
  const probe_test::ProbeOutput r = probe_test::Probe(Shell(temp.File("s.probe")));
  ASSERT_EQ(r.status, 0) << r.out;
  const std::vector<std::string> opened = Lines(utf8), saved = Lines(ReadBytes(temp / "out.nc"));
  ASSERT_EQ(saved.size(), opened.size());
  std::string failure;
  const std::vector<Move> before = Rs274Moves(opened, temp / "before", failure);
  ASSERT_EQ(failure, "");
  const std::vector<Move> after = Rs274Moves(saved, temp / "after", failure);
  ASSERT_EQ(failure, "");
  ASSERT_EQ(before.size(), 8u) << "two rapids, the plunge, four sides and the retract";
  EXPECT_EQ(Differences(after, before, 1e-9), "");
}

// machine/nc_utf16: a program Notepad saved as "Unicode" (UTF-16LE with its
// mark), opened in the NC editor and saved: rs274 mills the rectangle at
// Z-1 that its lines say, where it found no move in the bytes read as CP932.
TEST(LinuxCncNcText, Utf16ProgramSavedMillsItsRectangle) {
  JV_REQUIRE_INPUT(std::filesystem::exists(kRs274), "LinuxCNC's rs274");
  const char* data = std::getenv("JORVAK_TESTDATA");
  const std::filesystem::path opened =
      data ? std::filesystem::path(data).parent_path() / "cases/machine/nc_utf16/utf16le_bom.nc" : "";
  JV_REQUIRE_INPUT(std::filesystem::exists(opened), "shared/cases/machine/nc_utf16 beside the test data");
  TempFolder temp("jv_linuxcnc_utf16");
  temp.Write("s.probe", "file " + opened.string() + "\naction NcOpenButton\nfile " + temp.File("out.nc") +
                            "\naction NcSaveAsButton\n");
  const probe_test::ProbeOutput r = probe_test::Probe(Shell(temp.File("s.probe")));
  ASSERT_EQ(r.status, 0) << r.out;
  const std::vector<std::string> saved = Lines(ReadBytes(temp / "out.nc"));
  ASSERT_EQ(saved.size(), 13u);
  std::string failure;
  const std::vector<Move> moves = Rs274Moves(saved, temp / "rs274", failure);
  ASSERT_EQ(failure, "");
  ASSERT_EQ(moves.size(), 8u) << "two rapids, the plunge, four sides and the retract";
  const double corners[4][2] = {{50, 0}, {50, 30}, {0, 30}, {0, 0}};
  for (int k = 0; k < 4; ++k) {
    const Move& side = moves[3 + k];
    EXPECT_EQ(side.kind, nc_trace::kFeed);
    EXPECT_NEAR(side.x, corners[k][0], 1e-9);
    EXPECT_NEAR(side.y, corners[k][1], 1e-9);
    EXPECT_NEAR(side.z, -1, 1e-9);
  }
}

// Lines typed into the header and the tool header lists with characters
// CP932 lacks: the program machining end makes holds them with "?", and
// rs274 drills the hole it names, at every number of decimals.
TEST(LinuxCncNcText, TypedListLinesStayInTheProgramAtEveryDecimals) {
  JV_REQUIRE_INPUT(std::filesystem::exists(kRs274), "LinuxCNC's rs274");
  TempFolder temp("jv_linuxcnc_lists");
  for (int fp = 0; fp <= 3; ++fp) {
    SCOPED_TRACE("FloatPoint=" + std::to_string(fp));
    const std::filesystem::path folder = temp / std::to_string(fp);
    std::filesystem::create_directories(folder);
    std::filesystem::copy(std::filesystem::path(JORVAK_SOURCE_DIR) / "Lang", folder / "Lang",
                          std::filesystem::copy_options::recursive);
    std::ofstream(folder / "Jorvak.ini", std::ios::binary)
        << "[CAM]\r\nDiameter=10\r\nS=1000\r\nF=200\r\nZF=100\r\nAZF=0\r\nIZ=10\r\nR=2\r\nBZ=0\r\nEZ=-5\r\n"
           "Q=3\r\nFA=0\r\nFloatPoint=" << fp << "\r\nRout=1\r\n";
    std::ofstream(folder / "s.probe", std::ios::binary)
        << "field Header (\xE6\x9D\x90\xE6\x96\x99 \xC3\x98" "50 \xE2\x80\x93)\nfield ToolHeader M01 (\xC3\x98" "10)\n"
           "command 0xB010\naction SetCamButton\ntype 10,10\nkey End\nanswer ok\naction MillStopButton\n";
    const probe_test::ProbeOutput r = probe_test::Probe("--home " + Shell(folder.string() + "/") + " --nc " +
                                                        Shell((folder / "out.nc").string()) + " " +
                                                        Shell((folder / "s.probe").string()));
    ASSERT_EQ(r.status, 0) << r.out;
    const std::vector<std::string> program = Lines(ReadBytes(folder / "out.nc"));
    std::string listing;
    for (const std::string& line : program) listing += line + "\n";
    ASSERT_GE(program.size(), 4u) << listing;
    EXPECT_EQ(program[0], "(\x8D\xDE\x97\xBF ?50 ?)") << listing;
    EXPECT_EQ(program[3], "M01 (?10)") << listing;
    std::string failure;
    const std::vector<Move> trace = Rs274Moves(program, folder / "rs274", failure);
    ASSERT_EQ(failure, "") << listing;
    const bool drilled = std::any_of(trace.begin(), trace.end(), [](const Move& m) {
      return m.kind == nc_trace::kFeed && std::fabs(m.x - 10) < 1e-9 && std::fabs(m.y - 10) < 1e-9 &&
             std::fabs(m.z + 5) < 1e-9;
    });
    EXPECT_TRUE(drilled) << listing;
  }
}

// ---- the pocket's tool against its walls ------------------------------------------

namespace walls {

constexpr double kPi = 3.14159265358979323846;

using Pt = nc_trace::Point;

double SegmentDistance(Pt p, Pt a, Pt b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

// Degrees from `from` counter-clockwise to a, 0 to 360.
double Ccw(double from, double a) {
  const double d = std::fmod(a - from, 360.0);
  return d < 0 ? d + 360 : d;
}

double ArcDistance(Pt p, const BulgeWall& w) {
  const double a = std::atan2(p.y - w.cy, p.x - w.cx) * 180 / kPi;
  if (Ccw(w.from, a) <= Ccw(w.from, w.to)) return std::fabs(std::hypot(p.x - w.cx, p.y - w.cy) - w.r);
  const auto end = [&](double deg) {
    return Pt{w.cx + w.r * std::cos(deg * kPi / 180), w.cy + w.r * std::sin(deg * kPi / 180)};
  };
  const Pt s = end(w.from), e = end(w.to);
  return std::min(std::hypot(p.x - s.x, p.y - s.y), std::hypot(p.x - e.x, p.y - e.y));
}

// The pocket over walls bulging close to a half circle, as rs274 runs it at
// every setting: no point of a cut comes nearer a wall than the tool's
// radius less the rounding (the ends of a word half a unit off each way, R,
// I and J a tenth of a unit more, and rs274's four decimals), and the tool
// reaches the bulges where its ring runs along them.
TEST(LinuxCncPocketWalls, ToolFollowsTheBulgesWithinTheRounding) {
  JV_REQUIRE_INPUT(std::filesystem::exists(kRs274), "LinuxCNC's rs274");
  size_t index = 0;
  while (Programs()[index].name != "PocketBulges") ++index;
  const double dx = kCaseSpacing * static_cast<double>(index);
  const std::vector<std::pair<Pt, Pt>> sides = {{{dx, 0}, {dx + 40, 0}},         {{dx + 80, 0}, {dx + 120, 0}},
                                                {{dx + 120, 0}, {dx + 120, 80}}, {{dx + 120, 80}, {dx + 80, 80}},
                                                {{dx + 40, 80}, {dx, 80}},       {{dx, 80}, {dx, 0}}};
  const BulgeWall bulges[] = {BottomBulge(dx), TopBulge(dx)};
  const std::vector<Setting> settings = Settings();
  const std::vector<SettingPrograms>& all = AllPrograms();
  TempFolder temp("jv_linuxcnc_walls");
  for (size_t k = 0; k < settings.size(); ++k) {
    SCOPED_TRACE("FloatPoint=" + std::to_string(settings[k].floatPoint) + " Rout=" +
                 std::to_string(settings[k].byRadius));
    ASSERT_EQ(all[k].failure, "");
    std::string failure;
    const std::vector<Move> trace = Rs274Moves(all[k].stages[index], temp / std::to_string(k), failure);
    ASSERT_EQ(failure, "");
    const double allowed = jv::WordsStrayBound(settings[k].floatPoint) + 1e-4;
    const std::vector<Pt> cut = nc_trace::CutPoints(trace);
    ASSERT_FALSE(cut.empty());
    double nearest = 1e9;
    for (const Pt& p : cut) {
      for (const auto& [a, b] : sides) nearest = std::min(nearest, SegmentDistance(p, a, b));
      for (const BulgeWall& w : bulges) nearest = std::min(nearest, ArcDistance(p, w));
    }
    EXPECT_GE(nearest, kToolRadius - allowed);
    // Each bulge's wall point on the radius through the tool ring's span
    // (a degree in from where the ring meets the straight cuts) has a cut
    // point the tool's radius away.
    for (const BulgeWall& w : bulges) {
      const double reach = w.r + kToolRadius;
      // The ring's ends lie on the straight cuts 5 from the sides.
      const double rise = std::asin((kToolRadius - std::fabs(w.cy - (w.cy < 40 ? 0 : 80))) / reach) * 180 / kPi;
      const double from = w.cy < 40 ? rise : 180 + rise, span = 180 - 2 * rise;
      std::vector<Pt> near;
      for (const Pt& p : cut)
        if (std::fabs(std::hypot(p.x - w.cx, p.y - w.cy) - reach) < 1) near.push_back(p);
      double farthest = 0;
      for (double t = 1; t <= span - 1; t += 0.5) {
        const double a = (from + t) * kPi / 180;
        const Pt q{w.cx + w.r * std::cos(a), w.cy + w.r * std::sin(a)};
        double d = 1e9;
        for (const Pt& p : near) d = std::min(d, std::hypot(p.x - q.x, p.y - q.y));
        farthest = std::max(farthest, d);
      }
      EXPECT_LE(farthest, kToolRadius + allowed) << "bulge at y " << w.cy;
    }
  }
}

// The programs of the outlines at every setting as the NC view runs them
// (which draws what rs274 reports, above): the tool centre keeps the
// radius from every wall but for the rounding, and each pocket cuts all a
// round tool can reach.
TEST(LinuxCncOutlineWalls, ToolKeepsClearOfEveryWallAndPocketsCutAllItReaches) {
  JV_REQUIRE_INPUT(std::filesystem::exists(kRs274), "LinuxCNC's rs274");
  const std::vector<Setting> settings = Settings();
  const std::vector<SettingPrograms>& all = AllPrograms();
  for (size_t k = 0; k < kCases; ++k) {
    const ProgramCase& c = Programs()[k];
    if (c.drawing != Drawing::kOutline) continue;
    SCOPED_TRACE(c.name);
    outline_families::Outline moved = Outlines()[size_t(c.outline)];
    for (outline_families::Loop& loop : moved.loops)
      loop = outline_families::Placed(loop, 0, {kCaseSpacing * double(k), 0});
    const pocket_reach::Walls walls(moved.Walls(), 2 * kToolRadius + 2);
    // A contour milled inside cuts along its walls only, not all the tool reaches.
    const bool pocket = c.name.rfind("Contour", 0) != 0;
    const pocket_reach::Reach reach = pocket ? pocket_reach::ReachOf(walls, kToolRadius, 0.2) : pocket_reach::Reach{};
    for (size_t s = 0; s < settings.size(); ++s) {
      SCOPED_TRACE("FloatPoint=" + std::to_string(settings[s].floatPoint) + " Rout=" +
                   std::to_string(settings[s].byRadius));
      ASSERT_EQ(all[s].failure, "");
      const double allowed = jv::WordsStrayBound(settings[s].floatPoint) + 1e-4;
      const pocket_reach::ControlRun run = pocket_reach::RunLines(all[s].stages[k]);
      ASSERT_FALSE(run.cuts.empty());
      pocket_reach::P2 at;
      EXPECT_GE(pocket_reach::NearestWall(walls, run.cuts, kToolRadius + 1, &at), kToolRadius - allowed)
          << at.x << " " << at.y;
      if (!pocket) continue;
      pocket_reach::P2 first;
      EXPECT_EQ(pocket_reach::UncutPoints(reach, run.cuts, kToolRadius + allowed, &first), 0)
          << first.x << " " << first.y;
    }
  }
}

}  // namespace walls

}  // namespace
