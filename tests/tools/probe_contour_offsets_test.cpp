// The contour offset commands (8130 with round corners, 8140 with sharp
// ones) and the contour milling command (0xB040) through the real program,
// on the drawings that showed their faults and on random outlines (stars
// with sharp tips, tips whose sides cross short of their point, necks,
// notches, dents), inside and outside. 8140 on the dumbbell kept the raw
// offset's loops: two lines through the neck a millimetre from both walls,
// a third of the lobe, and no word; the tips, notches and dent stopped the
// offset and the milling with "failed" though an offset of one loop is
// there; tips whose sides cross steeply, well short of their point, were
// offset without a word though the outline crosses itself there.
//
// Each copy the program adds, and each path its program mills (read back as
// the NC view runs it), keeps the distance from every wall, does not cross
// itself, holds the area an offset made here another way holds (Clipper,
// offset_oracle.h), and passes every centre of a round tool that touches a
// wall of its part; a part left out is told (text 0x8136), and nothing
// else is said. An outline that crosses itself is refused by each command,
// which names where.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cam/nc_arc_words.h"
#include "core/contours/contour_buffer.h"
#include "core/contours/contour_measures.h"
#include "core/contours/contour_offset_commands.h"
#include "core/contours/offset_oracle.h"
#include "core/contours/random_outlines.h"
#include "probe_runner.h"
#include "temp_folder.h"
#include "tests/cam/ncview/nc_trace.h"
#include "required_inputs.h"

namespace contour_offsets {
namespace {

using jv::tgContour;
using jv::test::ArcEntry;
using jv::test::Backwards;
using jv::test::EndOf;
using jv::test::Gap;
using jv::test::Pt;
using jv::test::StartOf;
using probe_test::JapaneseText;
using probe_test::Shell;

constexpr double kPi = 3.14159265358979323846;
// The dump gives six decimals: an arc's point from its rounded angles lies
// up to its radius times 5e-7 off.
constexpr double kDumpTol = 5e-5;
constexpr double kCoverTol = 1e-4;
constexpr double kTellArea = 0.5;

enum class Command { k8130, k8140, kMilling };
constexpr const char* kCommandNames[] = {"8130", "8140", "milling"};

// ---- drawings ------------------------------------------------------------------

std::string Number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9f", v);
  return text;
}

std::string DxfOf(const std::vector<tgContour>& walls) {
  std::string dxf = "0\nSECTION\n2\nENTITIES\n";
  for (const tgContour& e : walls) {
    if (e.IsArc())
      dxf += "0\nARC\n8\n0\n10\n" + Number(e.CX()) + "\n20\n" + Number(e.CY()) + "\n40\n" + Number(e.R()) + "\n50\n" +
             Number(e.StartAngle() * 180 / kPi) + "\n51\n" + Number(e.EndAngle() * 180 / kPi) + "\n";
    else
      dxf += "0\nLINE\n8\n0\n10\n" + Number(e.X1()) + "\n20\n" + Number(e.Y1()) + "\n11\n" + Number(e.X2()) + "\n21\n" +
             Number(e.Y2()) + "\n";
  }
  return dxf + "0\nENDSEC\n0\nEOF\n";
}

// Lines and arcs in a given order, each turned to go on from the one
// before; the first turned to meet the second.
std::vector<tgContour> Chained(std::vector<tgContour> entries, double tolerance) {
  for (size_t i = 0; i < entries.size(); ++i) {
    if (i == 0) {
      if (entries.size() > 1) {
        const Pt a = EndOf(entries[0]), b = StartOf(entries[0]);
        const tgContour& next = entries[1];
        const double toEnd = std::min(Gap(a, StartOf(next)), Gap(a, EndOf(next)));
        const double toStart = std::min(Gap(b, StartOf(next)), Gap(b, EndOf(next)));
        if (toStart < toEnd) entries[0] = jv::ReversedEntry(entries[0]);
      }
      continue;
    }
    if (Gap(EndOf(entries[i - 1]), StartOf(entries[i])) > tolerance) entries[i] = jv::ReversedEntry(entries[i]);
  }
  return entries;
}

// The lines and arcs of a DXF file, chained into a closed contour running
// counter-clockwise.
std::vector<tgContour> WallsOfDxf(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> t;
  for (std::string s; std::getline(in, s);) {
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ')) s.pop_back();
    t.push_back(s.substr(std::min(s.find_first_not_of(' '), s.size())));
  }
  std::vector<tgContour> loose;
  for (size_t i = 0; i + 1 < t.size(); i += 2) {
    if (t[i] != "0" || (t[i + 1] != "LINE" && t[i + 1] != "ARC")) continue;
    std::map<int, double> v;
    for (size_t j = i + 2; j + 1 < t.size() && t[j] != "0"; j += 2)
      v[std::atoi(t[j].c_str())] = std::atof(t[j + 1].c_str());
    loose.push_back(t[i + 1] == "LINE" ? jv::test::Line(v[10], v[20], v[11], v[21])
                                       : ArcEntry(v[10], v[20], v[40], v[50] * kPi / 180, v[51] * kPi / 180));
  }
  return jv::test::ClosedLoopOf(loose);
}

// ---- where to pick ------------------------------------------------------------

// A click beside an element on the side to offset to, and an approach point
// further out on that side from which the tool runs straight to the path.
struct Pick {
  Pt click, approach;
  bool found = false;
};

Pt LeftNormal(const tgContour& e, double t) {
  const Pt u = jv::test::Tangent(e, t);
  return {-u.y, u.x};
}

bool ApproachValid(const tgContour& e, Pt p) {
  if (e.IsLine()) {
    const double dx = e.X2() - e.X1(), dy = e.Y2() - e.Y1();
    const double t = ((p.x - e.X1()) * dx + (p.y - e.Y1()) * dy) / (dx * dx + dy * dy);
    return t > 0.01 && t < 0.99;
  }
  const double a = jv::test::Wrap(std::atan2(p.y - e.CY(), p.x - e.CX()) - e.StartAngle());
  return a > 0.01 && a < jv::test::Sweep(e) - 0.01;
}

// On the longest element whose middle gives a clear pick: its side is the
// left of `contour`, which runs with the side offset to on its left, and
// the click, the tool and the approach lie on that side (held by the
// outline inside, not outside; not within a lens of its sides).
Pick PickFor(const std::vector<tgContour>& contour, bool inside, double d) {
  const std::vector<Pt> outline = jv::test::Polygon(contour, 0.2);
  const auto onSide = [&](Pt p) {
    const int w = jv::test::Winding(outline, p);
    return inside ? w == 1 : w == 0;
  };
  std::vector<size_t> order(contour.size());
  for (size_t k = 0; k < order.size(); ++k) order[k] = k;
  std::sort(order.begin(), order.end(),
            [&](size_t a, size_t b) { return jv::test::Length(contour[a]) > jv::test::Length(contour[b]); });
  for (const size_t k : order) {
    const tgContour& e = contour[k];
    for (const double t : {0.5, 0.3, 0.7}) {
      const Pt q = jv::test::PointAlong(e, t), n = LeftNormal(e, t);
      Pick p;
      p.click = {q.x + 0.2 * n.x, q.y + 0.2 * n.y};
      std::vector<tgContour> others = contour;
      others.erase(others.begin() + static_cast<long>(k));
      if (jv::test::DistanceToContour(others, p.click) < 0.5 || !onSide(p.click)) continue;
      const Pt s{q.x + d * n.x, q.y + d * n.y};
      if (jv::test::DistanceToContour(contour, s) < d - 1e-9 || !onSide(s)) continue;
      for (const double a : {0.6 * d, d, 1.5 * d}) {
        p.approach = {q.x + (d + a) * n.x, q.y + (d + a) * n.y};
        bool clear = ApproachValid(e, p.approach) && onSide(p.approach);
        for (int i = 0; clear && i <= 20; ++i) {
          const Pt m{s.x + (p.approach.x - s.x) * i / 20, s.y + (p.approach.y - s.y) * i / 20};
          clear = jv::test::DistanceToContour(contour, m) >= d + 0.05 * i / 20;
        }
        if (clear) {
          p.found = true;
          return p;
        }
      }
    }
  }
  return {};
}

// ---- one run of the program ------------------------------------------------------

struct Row {
  std::string name;
  std::vector<tgContour> walls;  // counter-clockwise
  bool inside;
  Command command;
  double d;                // the distance, or the tool's radius
  Pt click{}, approach{};  // where to pick when given, else chosen
  bool picked = false;
  bool crosses = false;  // neighbours cross steeply: the outline crosses itself
};
void PrintTo(const Row& r, std::ostream* os) { *os << r.name; }

struct ProgramRun {
  std::string log;
  int status = -1;
  std::vector<tgContour> copy;        // 8130, 8140: the elements added
  std::vector<nc_trace::Move> moves;  // milling: the path as the NC view runs it
  std::string refused;
  size_t stages = 0;
};

std::string Ini(double diameter) {
  char text[256];
  std::snprintf(text, sizeof text,
                "[CAM]\r\nDiameter=%g\r\nS=1000\r\nF=200\r\nZF=50\r\nAZF=0\r\nIZ=10\r\nR=2\r\nBZ=0\r\nEZ=-5\r\n"
                "Q=10\r\nFA=0\r\nXY=4\r\nFloatPoint=3\r\nRout=0\r\n",
                diameter);
  return text;
}

std::vector<double> Reals(const std::string& line, const std::string& key) {
  std::vector<double> v;
  const size_t at = line.find(key);
  if (at == std::string::npos) return v;
  std::istringstream in(line.substr(at + key.size(), line.find(' ', at) - at - key.size()));
  for (std::string n; std::getline(in, n, ',');) v.push_back(std::atof(n.c_str()));
  return v;
}

ProgramRun RunRow(const Row& row, const Pick& pick, const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  std::filesystem::copy(std::filesystem::path(JORVAK_SOURCE_DIR) / "Lang", folder / "Lang",
                        std::filesystem::copy_options::recursive);
  const auto write = [&](const std::string& name, const std::string& bytes) {
    std::ofstream(folder / name, std::ios::binary) << bytes;
  };
  write("drawing.dxf", DxfOf(row.walls));
  write("Jorvak.ini", Ini(row.command == Command::kMilling ? 2 * row.d : 10));
  char click[96], approach[96], distance[32];
  std::snprintf(click, sizeof click, "click %.6f %.6f\n", pick.click.x, pick.click.y);
  std::snprintf(approach, sizeof approach, "type %.6f,%.6f\n", pick.approach.x, pick.approach.y);
  std::snprintf(distance, sizeof distance, "type %g\n", row.d);
  // Ten pixels a millimetre about the pick: the click lies two pixels
  // off its element on the side picked.
  char view[96];
  std::snprintf(view, sizeof view, "view 10 %.6f %.6f\n", pick.click.x, pick.click.y);
  std::string script = view;
  if (row.command == Command::kMilling)
    script += std::string("command 0xB040\naction MillLineInButton\naction SetCamButton\n") + click + approach +
              "key Escape\nanswer ok\naction MillStopButton\n";
  else
    script += std::string(row.command == Command::k8130 ? "command 8130\n" : "command 8140\n") + click + distance +
              "key Escape\n";
  write("s.probe", script);
  const probe_test::ProbeOutput r = probe_test::Probe(
      "--home " + Shell(folder.string() + "/") + " --open " + Shell((folder / "drawing.dxf").string()) +
      " --log --dump --nc " + Shell((folder / "out.nc").string()) + " " + Shell((folder / "s.probe").string()));
  ProgramRun run;
  run.status = r.status;
  run.log = r.out;
  if (row.command == Command::kMilling) {
    const std::vector<std::vector<std::string>> stages = probe_test::NcStages(folder / "out.nc");
    run.stages = stages.size();
    if (!stages.empty()) run.moves = nc_trace::ViewMoves(stages[0], &run.refused);
    return run;
  }
  const std::vector<std::string> lines = probe_test::LinesStartingWith(r.out, "element ");
  std::vector<tgContour> added;
  for (size_t k = row.walls.size(); k < lines.size(); ++k) {
    const std::vector<double> v = Reals(lines[k], "geom=");
    if (lines[k].find(" type=3 ") != std::string::npos && v.size() == 5)
      added.push_back(ArcEntry(v[0], v[1], v[2], v[3], v[4]));
    else if (v.size() == 4)
      added.push_back(jv::test::Line(v[0], v[1], v[2], v[3]));
  }
  run.copy = Chained(added, 1e-4);
  return run;
}

// ---- the tables ------------------------------------------------------------------

std::filesystem::path CasesFolder() {
  const char* data = std::getenv("JORVAK_TESTDATA");
  if (!data) return {};
  return std::filesystem::path(data).parent_path() / "cases" / "offset";
}

std::vector<Row> CaseRows() {
  std::vector<Row> rows;
  const std::filesystem::path folder = CasesFolder();
  const struct {
    const char* file;
    bool inside;
  } kFiles[] = {{"star_tips", false}, {"star_tips", true}, {"star_notches", true},  {"star_notches", false},
                {"dented", true},     {"dented", false},   {"dumbbell_neck6", true}};
  for (const auto& f : kFiles) {
    const std::filesystem::path file = folder / (std::string(f.file) + ".dxf");
    if (!std::filesystem::exists(file)) continue;
    const std::vector<tgContour> walls = WallsOfDxf(file);
    for (const Command c : {Command::k8130, Command::k8140, Command::kMilling}) {
      // The tools of 6, 10 and 16 and the distances 2, 5 and 8 of the report
      // on the tips outside, the distance 5 and the tool of 10 elsewhere.
      const bool report = std::string(f.file) == "star_tips" && !f.inside;
      const std::vector<double> distances = !report                 ? std::vector<double>{5}
                                            : c == Command::kMilling ? std::vector<double>{3, 5, 8}
                                                                     : std::vector<double>{2, 5, 8};
      for (const double d : distances) {
        char name[96];
        std::snprintf(name, sizeof name, "%s_%s_%s_%g", f.file, f.inside ? "inside" : "outside", kCommandNames[int(c)],
                      d);
        std::replace(std::begin(name), std::end(name), '.', '_');
        rows.push_back({name, walls, f.inside, c, d});
      }
    }
  }
  // The pick of the report: the left lobe of the dumbbell, far from the neck.
  if (std::filesystem::exists(folder / "dumbbell_neck6.dxf"))
    rows.push_back({"dumbbell_neck6_left_lobe_8140_5",
                    WallsOfDxf(folder / "dumbbell_neck6.dxf"),
                    true,
                    Command::k8140,
                    5,
                    {-29.75, 0},
                    {},
                    true});
  return rows;
}

std::vector<Row> RandomRows() {
  std::map<std::string, int> taken;
  const std::map<std::string, int> wanted = {{"tips", 2},  {"lens", 2}, {"star", 0}, {"neck", 1},
                                             {"notch", 1}, {"dent", 1}, {"far", 1}};
  std::vector<Row> rows;
  for (const jv::test::OracleOutline& o : jv::test::OracleOutlines()) {
    const std::string kind = o.name.substr(0, o.name.find('_'));
    if (taken[kind]++ >= wanted.at(kind)) continue;
    // At 5 (a tool of 10) and at 8, where the raw offset's loops of 8140
    // came nearest the walls.
    for (const bool inside : {true, false})
      for (const Command c : {Command::k8130, Command::k8140, Command::kMilling})
        for (const double d : {5.0, 8.0}) {
          // A deep tip may leave no clear pick at 8.
          if (d != 5 && !PickFor(inside ? o.entries : Backwards(o.entries), inside, d).found) continue;
          rows.push_back({o.name + "_" + (inside ? "inside" : "outside") + "_" + kCommandNames[int(c)] +
                              (d == 5 ? "" : "_8"),
                          o.entries, inside, c, d, {}, {}, false, o.crosses});
        }
  }
  return rows;
}

// ---- the judgement ----------------------------------------------------------------

double NearestOfPoints(const std::vector<Pt>& points, const std::vector<tgContour>& walls) {
  double least = 1e300;
  for (const Pt& p : points) least = std::min(least, jv::test::DistanceToContour(walls, p));
  return least;
}

double SegmentDistance(Pt p, ClipperLib::IntPoint a, ClipperLib::IntPoint b) {
  const double ax = a.X / jv::test::kScale, ay = a.Y / jv::test::kScale;
  const double dx = b.X / jv::test::kScale - ax, dy = b.Y / jv::test::kScale - ay, len2 = dx * dx + dy * dy;
  const double t = len2 > 0 ? std::clamp(((p.x - ax) * dx + (p.y - ay) * dy) / len2, 0.0, 1.0) : 0;
  return std::hypot(p.x - ax - t * dx, p.y - ay - t * dy);
}

// The part of the oracle whose outline the points of a path lie on.
size_t PartOfPath(const std::vector<jv::test::Part>& parts, const std::vector<Pt>& points) {
  size_t best = 0;
  double bestSum = 1e300;
  for (size_t k = 0; k < parts.size(); ++k) {
    double sum = 0;
    const size_t step = std::max<size_t>(1, points.size() / 40);
    for (size_t i = 0; i < points.size(); i += step) {
      double least = 1e300;
      const ClipperLib::Path& ring = parts[k].outer;
      for (size_t j = 0; j < ring.size(); ++j)
        least = std::min(least, SegmentDistance(points[i], ring[j], ring[(j + 1) % ring.size()]));
      sum += least;
    }
    if (sum < bestSum) bestSum = sum, best = k;
  }
  return best;
}

class ProbeContourOffsets : public testing::TestWithParam<Row> {};

TEST_P(ProbeContourOffsets, KeepTheDistanceAndHoldWhatAnOffsetMadeAnotherWayHolds) {
  const Row& row = GetParam();
  const std::vector<tgContour> contour = row.inside ? row.walls : Backwards(row.walls);
  Pick pick;
  if (row.picked) {
    pick = {row.click, row.approach, true};
  } else {
    pick = PickFor(contour, row.inside, row.d);
    ASSERT_TRUE(pick.found) << "no clear pick on this outline";
  }
  SCOPED_TRACE("picked at " + std::to_string(pick.click.x) + "," + std::to_string(pick.click.y) + ", approached from " +
               std::to_string(pick.approach.x) + "," + std::to_string(pick.approach.y));
  const TempFolder temp("jv_contour_offsets");
  const ProgramRun run = RunRow(row, pick, temp.Path() / "run");
  ASSERT_EQ(run.status, 0) << run.log;
  // Sharp corners keep the arcs' centres: an arc the distance closes is
  // refused with the cause, and nothing is added.
  const bool vanishes = std::any_of(contour.begin(), contour.end(), [&](const tgContour& e) {
    return e.Kind == jv::kContourCounterClockwise && e.R() - row.d < jv::kCornerMinRadius;
  });
  if (row.command == Command::k8140 && vanishes) {
    EXPECT_EQ(probe_test::SaidTexts(run.log), std::vector<std::string>{JapaneseText(0x8145)}) << run.log;
    EXPECT_TRUE(run.copy.empty());
    return;
  }
  // An outline whose neighbours cross steeply crosses itself: each command
  // refuses it, adds nothing and names a point where two of its walls cross.
  if (row.crosses) {
    std::vector<std::string> messages = probe_test::SaidTexts(run.log);
    // The start point milling types after its refused pick finds the pick
    // step again, which takes nothing typed and says so.
    std::erase_if(messages, [](const std::string& m) { return m.rfind(JapaneseText(0x40F), 0) == 0; });
    // Milling ends with machining end, which finds no stage.
    if (row.command == Command::kMilling) {
      ASSERT_EQ(messages.size(), 2u) << run.log;
      EXPECT_EQ(messages[1], JapaneseText(0xB300));
    } else {
      ASSERT_EQ(messages.size(), 1u) << run.log;
    }
    const std::string said = row.command == Command::kMilling ? JapaneseText(0xB151)
                             : row.command == Command::k8130  ? JapaneseText(0x8135) + JapaneseText(0xB150)
                                                              : JapaneseText(0x8146) + JapaneseText(0xB150);
    ASSERT_EQ(messages[0].substr(0, said.size()), said) << run.log;
    Pt at{};
    ASSERT_EQ(std::sscanf(messages[0].c_str() + said.size(), "%lf, %lf", &at.x, &at.y), 2) << messages[0];
    int walls = 0;
    for (const tgContour& e : row.walls) walls += jv::test::DistanceToContour({e}, at) < 2e-3;
    EXPECT_GE(walls, 2) << at.x << "," << at.y;
    EXPECT_TRUE(run.copy.empty());
    EXPECT_EQ(run.stages, 0u);
    return;
  }
  const std::vector<jv::test::Part> parts = jv::test::OracleParts(contour, row.inside, row.d);
  ASSERT_FALSE(parts.empty());
  // The path: the copy's points, or the tool's along the contour (the
  // approach left out).
  std::vector<Pt> path;
  if (row.command == Command::kMilling) {
    ASSERT_EQ(run.stages, 1u) << run.log;
    for (const nc_trace::Point& p : nc_trace::CutPoints(run.moves)) path.push_back({p.x, p.y});
  } else {
    ASSERT_FALSE(run.copy.empty()) << run.log;
    path = jv::test::Samples(run.copy, 0.2);
  }
  std::vector<Pt> along = path;
  std::erase_if(along, [&](Pt p) { return jv::test::DistanceToContour(contour, p) > row.d + 0.01; });
  ASSERT_FALSE(along.empty());
  const size_t held = row.inside ? PartOfPath(parts, along) : 0;
  const std::string leftOutText = JapaneseText(0x8136);
  const std::vector<std::string> messages = probe_test::SaidTexts(run.log);
  for (const std::string& m : messages) EXPECT_EQ(m, leftOutText) << run.log;
  const bool told = std::find(messages.begin(), messages.end(), leftOutText) != messages.end();
  double leftOut = 0;
  for (size_t k = 0; k < parts.size(); ++k)
    if (k != held) leftOut = std::max(leftOut, parts[k].area);
  if (leftOut >= kTellArea) {
    EXPECT_TRUE(told) << "a part of " << leftOut << " mm2 left out untold\n" << run.log;
  }
  if (parts.size() == 1) {
    EXPECT_FALSE(told) << run.log;
  }

  std::vector<Pt> centres = jv::test::ReachableCentres(contour, row.d);
  const std::vector<Pt> outline = jv::test::Polygon(row.walls, 0.2);
  std::erase_if(centres, [&](Pt c) { return (jv::test::Winding(outline, c) > 0) != row.inside; });

  if (row.command == Command::kMilling) {
    EXPECT_EQ(run.refused, "");
    // Three decimals: the tool stands within the rounding of the path, and
    // the path within that of its ends and centres.
    const double allowed = jv::WordsStrayBound(3) + 1e-6;
    EXPECT_GE(NearestOfPoints(path, row.walls), row.d - allowed);
    for (const Pt& c : centres) {
      const double off = nc_trace::DistanceToCuts(run.moves, {c.x, c.y});
      if (off > 3 * allowed && !(told && off > 0.01)) {
        ADD_FAILURE() << "a touching tool's centre " << c.x << "," << c.y << " lies " << off << " off the path";
        break;
      }
    }
    return;
  }
  const std::vector<tgContour>& copy = run.copy;
  EXPECT_GE(jv::test::NearestDistance(copy, row.walls, 0.1), row.d - kDumpTol);
  EXPECT_LE(jv::test::WidestGap(copy), 2 * kDumpTol);
  EXPECT_FALSE(jv::test::CrossesItself(copy));
  const double area = jv::test::LoopArea(copy), expected = parts[held].area;
  const double tol = 3e-4 * jv::test::PathLength(copy) + 0.01;
  if (row.command == Command::k8140)
    EXPECT_TRUE(row.inside ? area <= expected + tol : area >= expected - tol) << area << " against " << expected;
  else
    EXPECT_NEAR(area, expected, tol);
  for (const Pt& c : centres) {
    const double off = jv::test::DistanceToContour(copy, c);
    if (off > kCoverTol && !(told && off > 0.01)) {
      ADD_FAILURE() << "a touching tool's centre " << c.x << "," << c.y << " lies " << off << " off the copy";
      break;
    }
  }
}

// Where no offset can be made, each command says why in its own words and
// adds nothing: a square of side 6 has nothing inside at 5 from its sides
// (the milling tool of 10 finds no path there), and a contour that crosses
// itself has no side.
struct Refusal {
  const char* name;
  std::vector<tgContour> walls;
  std::string script;
  int text;
};
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

std::vector<tgContour> Polyline(std::initializer_list<Pt> points) {
  std::vector<Pt> p(points);
  std::vector<tgContour> lines;
  for (size_t i = 0; i < p.size(); ++i) lines.push_back(jv::test::Line(p[i].x, p[i].y, p[(i + 1) % p.size()].x, p[(i + 1) % p.size()].y));
  return lines;
}

class ProbeContourOffsetRefusals : public testing::TestWithParam<Refusal> {};

TEST_P(ProbeContourOffsetRefusals, SayWhyAndAddNothing) {
  const Refusal& r = GetParam();
  const TempFolder temp("jv_contour_offset_refusals");
  const std::filesystem::path home = probe_test::ProgramFolderWithTexts(temp);
  std::ofstream(home / "drawing.dxf", std::ios::binary) << DxfOf(r.walls);
  std::ofstream(home / "Jorvak.ini", std::ios::binary) << Ini(10);
  std::ofstream(home / "s.probe", std::ios::binary) << r.script + "key Escape\n";
  const probe_test::ProbeOutput out =
      probe_test::Probe("--home " + Shell(home.string() + "/") + " --open " + Shell((home / "drawing.dxf").string()) +
                        " --log --dump " + Shell((home / "s.probe").string()));
  ASSERT_EQ(out.status, 0) << out.out;
  // A crossing is named after the text.
  std::vector<std::string> messages = probe_test::SaidTexts(out.out);
  if (r.text == 0x8146 && messages.size() == 1 && messages[0].rfind(JapaneseText(r.text), 0) == 0)
    messages[0] = messages[0].substr(0, JapaneseText(r.text).size());
  EXPECT_EQ(messages, std::vector<std::string>{JapaneseText(r.text)}) << out.out;
  EXPECT_EQ(probe_test::LinesStartingWith(out.out, "element ").size(), r.walls.size()) << out.out;
}

const std::vector<tgContour> kSquare6 = Polyline({{0, 0}, {6, 0}, {6, 6}, {0, 6}});
const std::vector<tgContour> kFigureEight = Polyline({{0, 0}, {10, 10}, {10, 0}, {0, 10}});
const Refusal kRefusals[] = {
    {"round_copy_too_narrow", kSquare6, "view 10 3 3\ncommand 8130\nclick 3 0.2\ntype 3.5\n", 0x8137},
    {"sharp_copy_too_narrow", kSquare6, "view 10 3 3\ncommand 8140\nclick 3 0.2\ntype 3.5\n", 0x8137},
    {"milling_tool_too_large", kSquare6,
     "view 10 3 3\ncommand 0xB040\naction MillLineInButton\naction SetCamButton\nclick 3 0.2\ntype 3,2\n", 0xB04F},
    {"sharp_copy_of_a_crossing", kFigureEight, "view 10 2 2\ncommand 8140\nclick 2 2.2\ntype 1\n", 0x8146},
    // distances below the least an offset moves by: once nothing happened
    // and nothing was said
    {"round_copy_at_0", kSquare6, "view 10 3 3\ncommand 8130\nclick 3 0.2\ntype 0\n", 0xB152},
    {"round_copy_at_minus_0", kSquare6, "view 10 3 3\ncommand 8130\nclick 3 0.2\ntype -0\n", 0xB152},
    {"sharp_copy_at_1e_5", kSquare6, "view 10 3 3\ncommand 8140\nclick 3 0.2\ntype 1E-5\n", 0xB152},
};
INSTANTIATE_TEST_SUITE_P(Commands, ProbeContourOffsetRefusals, testing::ValuesIn(kRefusals),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(ProbeContourOffsetCases, DrawingsAreThere) {
  JV_REQUIRE_INPUT(std::filesystem::exists(CasesFolder() / "star_tips.dxf"),
                   "the drawings of shared/cases/offset beside the test data (JORVAK_TESTDATA)");
}

INSTANTIATE_TEST_SUITE_P(Cases, ProbeContourOffsets, testing::ValuesIn(CaseRows()),
                         [](const auto& i) { return i.param.name; });
INSTANTIATE_TEST_SUITE_P(Random, ProbeContourOffsets, testing::ValuesIn(RandomRows()),
                         [](const auto& i) { return i.param.name; });

}  // namespace
}  // namespace contour_offsets
