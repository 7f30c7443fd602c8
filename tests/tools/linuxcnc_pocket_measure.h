#pragma once
// What the pocket tests through the real program share: loops of lines,
// the shared cases' drawings as loops, the program's complaints in a
// probe's log, and one stage measured as rs274 reads it and a control
// runs it against the walls meant.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cam/nc_arc_words.h"
#include "probe_cam_walls.h"
#include "rs274_reader.h"
#include "tests/cam/commands/pocket_reach.h"
#include "tests/cam/ncview/nc_trace.h"
#include "tests/outline_families.h"

namespace pocket_shapes {

using outline_families::Loop;
using outline_families::Outline;
using pocket_reach::P2;

inline constexpr double kShapePi = 3.14159265358979323846;

// A closed loop of lines through the points, the way they are given.
inline Loop Polygon(const std::vector<P2>& p) {
  Loop loop;
  for (size_t i = 0; i < p.size(); ++i) loop.push_back({false, p[i], p[(i + 1) % p.size()], {}, 0, 0, 0});
  return loop;
}


// A square's four sides, each its own line.
inline Loop Square(double x0, double y0, double x1, double y1) { return Polygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}); }


// The program's messages of trouble, one a line: its boxes, and the notes
// in the status bar where a typed point brought them.
inline std::string Complaints(const std::string& log) {
  std::istringstream in(log);
  std::string out;
  for (std::string line; std::getline(in, line);)
    if (line.rfind("message caption=\"オペレーションエラー\"", 0) == 0 || line.rfind("note ", 0) == 0 ||
        line.rfind("beep", 0) == 0)
      out += line + "\n";
  return out;
}


// What the words of a setting may put a tool centre off the path: each end
// half a unit of the last decimal each way, R, I and J a tenth of a unit
// more, and rs274's four decimals.
inline double Rounding(int floatPoint) { return jv::WordsStrayBound(floatPoint) + 1e-4; }

// What one stage came to: how rs274 read it, how it ran as a control runs
// it, and what it cut against its walls.
struct StageMeasure {
  std::string refusal, differences;
  pocket_reach::ControlRun run;
  double nearest = 0;
  P2 nearestAt;
  cam_walls::SweptMeasure swept;
};

// The walls of a shape placed, as a stage is measured against them.
struct ShapeWalls {
  std::unique_ptr<pocket_reach::Walls> walls;
  cam_walls::PlacedWalls placed;
};

inline ShapeWalls WallsOf(const Outline& o, P2 at, double radius) {
  return {std::make_unique<pocket_reach::Walls>(outline_families::Moved(o, at).Walls(), 2 * radius + 2),
          cam_walls::WallsOf(o, at, radius)};
}

inline StageMeasure MeasureStage(const std::vector<std::string>& stage, int floatPoint, const ShapeWalls& w, double radius,
                          const std::filesystem::path& folder) {
  StageMeasure m;
  const std::vector<nc_trace::Move> trace = rs274_reader::Rs274Moves(stage, folder, m.refusal);
  if (m.refusal.empty())
    m.differences = rs274_reader::Differences(rs274_reader::PathOf(nc_trace::ViewMoves(stage), 1e-6),
                                              rs274_reader::PathOf(trace, 1e-6),
                                              std::pow(10.0, -floatPoint) / 2 + 1e-6);
  m.run = pocket_reach::RunLines(stage);
  if (m.run.cuts.empty()) return m;
  m.nearest = pocket_reach::NearestWall(*w.walls, m.run.cuts, radius + 1, &m.nearestAt);
  m.swept = cam_walls::MeasureSwept(w.placed, m.run.cuts, radius, Rounding(floatPoint));
  return m;
}

// The checks of a measured stage.
inline void ExpectClean(const StageMeasure& m, double radius, int floatPoint) {
  EXPECT_EQ(m.refusal, "");
  EXPECT_EQ(m.differences, "");
  EXPECT_EQ(m.run.refused, 0);
  EXPECT_EQ(m.run.rapidsInMaterial, 0);
  ASSERT_FALSE(m.run.cuts.empty());
  EXPECT_GE(m.nearest, radius - Rounding(floatPoint)) << m.nearestAt.x << " " << m.nearestAt.y;
  EXPECT_LE(m.swept.uncut, m.swept.slivers) << "of " << m.swept.reach << " mm2 the tool reaches";
  EXPECT_LE(m.swept.outside, m.swept.slivers);
}


// The shared cases' folder beside the test data; empty when absent.
inline std::filesystem::path SharedCases() {
  const char* data = std::getenv("JORVAK_TESTDATA");
  if (!data) return {};
  const std::filesystem::path folder = std::filesystem::path(data).parent_path() / "cases";
  std::error_code ec;
  return std::filesystem::is_directory(folder, ec) ? folder : std::filesystem::path();
}

inline std::string FileText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The walls of a DXF file as loops: each run of LINEs that meet end to end
// until it comes back to its start (the file lists them so), each closed
// LWPOLYLINE of straight sides, each CIRCLE.
inline std::vector<Loop> DrawnLoops(const std::string& dxf) {
  std::vector<std::string> t;
  std::istringstream in(dxf);
  for (std::string line; std::getline(in, line);) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    while (!line.empty() && line.front() == ' ') line.erase(0, 1);
    t.push_back(line);
  }
  std::vector<Loop> loops;
  bool open = false;
  for (size_t i = 0; i + 1 < t.size(); i += 2) {
    if (t[i] != "0" || (t[i + 1] != "LINE" && t[i + 1] != "LWPOLYLINE" && t[i + 1] != "CIRCLE")) continue;
    std::vector<P2> vertices;
    outline_families::Piece p;
    for (size_t j = i + 2; j + 1 < t.size() && t[j] != "0"; j += 2) {
      const double v = std::atof(t[j + 1].c_str());
      const int code = std::atoi(t[j].c_str());
      if (code == 10) p.a.x = v, vertices.push_back({v, 0});
      if (code == 20) p.a.y = v, vertices.back().y = v;
      if (code == 11) p.b.x = v;
      if (code == 21) p.b.y = v;
      if (code == 40) p.r = v;
    }
    if (t[i + 1] == "LWPOLYLINE") {
      loops.push_back(Polygon(vertices));
      continue;
    }
    if (t[i + 1] == "CIRCLE") {
      p.arc = true, p.c = p.a, p.sweep = 2 * kShapePi;
      p.a = p.b = {p.c.x + p.r, p.c.y};
      loops.push_back({p});
      continue;
    }
    if (!open) loops.emplace_back(), open = true;
    loops.back().push_back(p);
    open = loops.back().size() < 3 || drawn_walls::Dist(p.b, loops.back().front().a) > 1e-6;
  }
  return loops;
}


}  // namespace pocket_shapes
