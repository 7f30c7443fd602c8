#pragma once
// Moves as a second G-code reader reports them (one canonical call per line:
// STRAIGHT_TRAVERSE, STRAIGHT_FEED, ARC_FEED) and the same moves gathered
// from what the NC view's interpreter draws, so the two can be compared.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cam/ncview/nc_interpreter.h"

namespace nc_trace {

enum MoveKind { kRapid, kFeed, kArc };

struct Move {
  MoveKind kind = kRapid;
  double x = 0, y = 0, z = 0;  // end point
  double cx = 0, cy = 0;       // arcs: centre
  int turn = 0;                // arcs: -1 clockwise, +1 counter-clockwise
};

// The motions of a canonical trace, in its order.
inline std::vector<Move> ParseTrace(std::istream& in) {
  std::vector<Move> moves;
  for (std::string line; std::getline(in, line);) {
    const auto open = line.find('(');
    if (open == std::string::npos) continue;
    std::vector<double> v;
    std::istringstream args(line.substr(open + 1));
    for (std::string a; std::getline(args, a, ',');) v.push_back(std::atof(a.c_str()));
    if (line.find("STRAIGHT_TRAVERSE(") != std::string::npos && v.size() >= 3) {
      moves.push_back({kRapid, v[0], v[1], v[2]});
    } else if (line.find("STRAIGHT_FEED(") != std::string::npos && v.size() >= 3) {
      moves.push_back({kFeed, v[0], v[1], v[2]});
    } else if (line.find("ARC_FEED(") != std::string::npos && v.size() >= 6) {
      moves.push_back({kArc, v[0], v[1], v[5], v[2], v[3], static_cast<int>(v[4])});
    }
  }
  return moves;
}

inline std::vector<Move> ReadTrace(const std::string& path) {
  std::ifstream in(path);
  return ParseTrace(in);
}

// A LinuxCNC program in the view's dialect: upper case, comments cut, and
// every number given a decimal point so that it reads in whole units.
inline std::string ToViewDialect(const std::string& line) {
  std::string out;
  int depth = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '(') ++depth;
    if (depth > 0) {
      if (c == ')') --depth;
      continue;
    }
    if (c == ' ' || c == '\t' || c == '\r') continue;
    out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (std::isalpha(static_cast<unsigned char>(c))) {
      size_t j = i + 1;
      std::string number;
      while (j < line.size() && (std::isdigit(static_cast<unsigned char>(line[j])) || line[j] == '.' ||
                                 line[j] == '-' || line[j] == '+'))
        number += line[j++];
      if (!number.empty() && number[0] == '+') number.erase(0, 1);
      if (!number.empty() && number.find('.') == std::string::npos) number += '.';
      out += number;
      i = j - 1;
    }
  }
  return out;
}

// Gathers the view's drawing into moves: one per drawn line, or one per arc
// (its centre told first, its chords after it) up to the end of the block.
class MoveRecorder : public jv::NcPathSink {
 public:
  std::vector<Move> moves;

  void Line3D(double, double, double, double x2, double y2, double z2, std::int32_t style, std::uint32_t) override {
    if (inArc_) {
      moves.back().x = x2, moves.back().y = y2, moves.back().z = z2;
      return;
    }
    moves.push_back({style == jv::kNcDotted ? kRapid : kFeed, x2, y2, z2});
  }
  void ArcCentre(double cx, double cy, bool clockwise) override {
    moves.push_back({kArc, 0, 0, 0, cx, cy, clockwise ? -1 : 1});
    inArc_ = true;
  }
  void EndBlock() { inArc_ = false; }

 private:
  bool inArc_ = false;
};

// Runs the program lines through a fresh interpreter starting at (0, 0, 0);
// the lines of the blocks it refuses go to `refused` when given.
inline std::vector<Move> ViewMoves(const std::vector<std::string>& lines, std::string* refused = nullptr) {
  MoveRecorder rec;
  jv::NcInterpreter nc;
  nc.Sink = &rec;
  nc.StartProgram();
  std::int32_t runState = jv::kNcRunning;
  for (const std::string& line : lines) {
    const auto text = jv::PrepareBlockText(line);
    if (text && nc.ParseBlock(*text) != 0) nc.ExecuteBlock(runState);
    if (refused && nc.Fault != jv::kNcNoFault) *refused += line + "\n";
    rec.EndBlock();
  }
  return rec.moves;
}

struct Point {
  double x = 0, y = 0;
};

// The points the tool centre cuts through below the top (Z under 0),
// every `step` of the path: straight feeds and arcs, each from the end of
// the move before, an arc's radius going from its start's to its end's.
inline std::vector<Point> CutPoints(const std::vector<Move>& moves, double step = 0.02) {
  constexpr double kTwoPi = 6.283185307179586;
  std::vector<Point> points;
  Move at{};
  for (const Move& m : moves) {
    if (m.kind != kRapid && m.z < 0) {
      if (m.kind == kFeed) {
        const int n = static_cast<int>(std::hypot(m.x - at.x, m.y - at.y) / step) + 1;
        for (int k = 0; k <= n; ++k) points.push_back({at.x + (m.x - at.x) * k / n, at.y + (m.y - at.y) * k / n});
      } else {
        const double r1 = std::hypot(at.x - m.cx, at.y - m.cy), r2 = std::hypot(m.x - m.cx, m.y - m.cy);
        const double a1 = std::atan2(at.y - m.cy, at.x - m.cx), a2 = std::atan2(m.y - m.cy, m.x - m.cx);
        double turn = std::fmod(m.turn < 0 ? a1 - a2 : a2 - a1, kTwoPi);
        if (turn <= 0) turn += kTwoPi;
        const int n = static_cast<int>(turn * std::max(r1, r2) / step) + 1;
        for (int k = 0; k <= n; ++k) {
          const double t = double(k) / n, a = a1 + (m.turn < 0 ? -turn : turn) * t, r = r1 + t * (r2 - r1);
          points.push_back({m.cx + r * std::cos(a), m.cy + r * std::sin(a)});
        }
      }
    }
    at = m;
  }
  return points;
}

// The least distance from p to the cutting moves (below Z 0): straight
// feeds and arcs, each from the end of the move before.
inline double DistanceToCuts(const std::vector<Move>& moves, Point p) {
  constexpr double kTwoPi = 6.283185307179586;
  double least = 1e9;
  Move at{};
  for (const Move& m : moves) {
    if (m.kind == kFeed && m.z < 0) {
      const double dx = m.x - at.x, dy = m.y - at.y, len2 = dx * dx + dy * dy;
      const double t = len2 > 0 ? std::clamp(((p.x - at.x) * dx + (p.y - at.y) * dy) / len2, 0.0, 1.0) : 0;
      least = std::min(least, std::hypot(p.x - at.x - t * dx, p.y - at.y - t * dy));
    } else if (m.kind == kArc && m.z < 0) {
      // Its angles from the start the way it turns; the radius is the
      // start's, as the view draws it.
      const double r = std::hypot(at.x - m.cx, at.y - m.cy);
      const double a1 = std::atan2(at.y - m.cy, at.x - m.cx), a2 = std::atan2(m.y - m.cy, m.x - m.cx);
      const auto ahead = [&](double a) {
        const double t = std::fmod(m.turn < 0 ? a1 - a : a - a1, kTwoPi);
        return t < 0 ? t + kTwoPi : t;
      };
      double turn = ahead(a2);
      if (turn <= 1e-12) turn = kTwoPi;
      if (ahead(std::atan2(p.y - m.cy, p.x - m.cx)) <= turn)
        least = std::min(least, std::fabs(std::hypot(p.x - m.cx, p.y - m.cy) - r));
      least = std::min({least, std::hypot(p.x - at.x, p.y - at.y), std::hypot(p.x - m.x, p.y - m.y)});
    }
    at = m;
  }
  return least;
}

inline int Count(const std::vector<Move>& moves, MoveKind kind) {
  return static_cast<int>(std::count_if(moves.begin(), moves.end(), [&](const Move& m) { return m.kind == kind; }));
}

// Both lists move for move: kinds, end points and arcs' centres and turns.
inline void ExpectSameMoves(const std::vector<Move>& view, const std::vector<Move>& trace, double tolerance) {
  ASSERT_EQ(view.size(), trace.size());
  for (size_t i = 0; i < view.size(); ++i) {
    const Move& a = view[i];
    const Move& b = trace[i];
    SCOPED_TRACE("move " + std::to_string(i));
    ASSERT_EQ(a.kind, b.kind);
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
    if (a.kind == kArc) {
      EXPECT_NEAR(a.cx, b.cx, tolerance);
      EXPECT_NEAR(a.cy, b.cy, tolerance);
      EXPECT_EQ(a.turn, b.turn);
    }
  }
}

}  // namespace nc_trace
