#pragma once
// A stage of a program read by LinuxCNC's stand-alone interpreter (rs274 -g)
// and compared with what the NC view draws of it: the moves each reports,
// vertical runs at one point taken as one, the first move where they part.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "shell_word.h"
#include "tests/cam/ncview/nc_trace.h"

namespace rs274_reader {

using nc_trace::Move;
using probe_test::Shell;

inline constexpr const char* kRs274 = "/usr/bin/rs274";

// A vertical run of moves at one point (a plunge, a drilling cycle with its
// pecks) as one move: kind -1, its lowest height in cx, where it ends in z.
// Moves of no length are left out: the reader reports some the view does
// not draw.
inline std::vector<Move> PathOf(const std::vector<Move>& moves, double tolerance) {
  std::vector<Move> path;
  double px = 0, py = 0, pz = 0;
  const auto near = [&](double a, double b) { return std::fabs(a - b) <= tolerance; };
  const auto vertical = static_cast<nc_trace::MoveKind>(-1);
  for (const Move& m : moves) {
    const bool still = near(m.x, px) && near(m.y, py);
    if (m.kind != nc_trace::kArc && still) {
      if (near(m.z, pz)) continue;
      if (path.empty() || path.back().kind != vertical) {
        Move v = m;
        v.kind = vertical;
        v.cx = std::min(pz, m.z);
        path.push_back(v);
      }
      path.back().z = m.z;
      path.back().cx = std::min(path.back().cx, m.z);
    } else {
      path.push_back(m);
    }
    px = m.x, py = m.y, pz = m.z;
  }
  return path;
}

inline std::string Differences(const std::vector<Move>& view, const std::vector<Move>& trace, double tolerance) {
  std::ostringstream out;
  const auto off = [&](double a, double b) { return std::fabs(a - b) > tolerance; };
  for (size_t i = 0; i < std::max(view.size(), trace.size()); ++i) {
    if (i >= view.size() || i >= trace.size()) {
      out << "the view has " << view.size() << " moves, the reader " << trace.size();
      break;
    }
    const Move& a = view[i];
    const Move& b = trace[i];
    bool same = a.kind == b.kind && !off(a.x, b.x) && !off(a.y, b.y) && !off(a.z, b.z);
    if (a.kind == nc_trace::kArc) same = same && !off(a.cx, b.cx) && !off(a.cy, b.cy) && a.turn == b.turn;
    if (a.kind == static_cast<nc_trace::MoveKind>(-1)) same = same && !off(a.cx, b.cx);
    if (!same) {
      out << "move " << i << ": view kind " << a.kind << " (" << a.x << ", " << a.y << ", " << a.z << ") c (" << a.cx
          << ", " << a.cy << "), reader kind " << b.kind << " (" << b.x << ", " << b.y << ", " << b.z << ") c ("
          << b.cx << ", " << b.cy << ")";
      break;
    }
  }
  return out.str();
}

// The moves rs274 reports for the stage as a program of its own; empty, and
// why in `failure`, when it refuses it.
inline std::vector<Move> Rs274Moves(const std::vector<std::string>& stage, const std::filesystem::path& folder,
                                    std::string& failure) {
  std::filesystem::create_directories(folder);
  const auto file = [&](const std::string& name) { return (folder / name).string(); };
  std::string text;
  for (const std::string& line : stage) text += line + "\n";
  std::ofstream(folder / "stage.ngc", std::ios::binary) << text << "M2\n";
  std::string table;
  for (int t = 1; t <= 20; ++t) table += "T" + std::to_string(t) + " P" + std::to_string(t) + " D10 Z0\n";
  std::ofstream(folder / "tool.tbl", std::ios::binary) << table;
  // rs274 keeps its tool table in a memory-mapped file, $HOME/.tool.mmap,
  // that every run writes anew: runs sharing it (other test runs on the
  // machine) pull it from under each other and die of a bus error. Each
  // run gets a home of its own.
  const std::string command = "HOME=" + Shell(folder.string()) + " " + std::string(kRs274) + " -g -t " +
                              Shell(file("tool.tbl")) + " " +
                              Shell(file("stage.ngc")) + " " + Shell(file("canon.txt")) + " >" +
                              Shell(file("rs274.log")) + " 2>&1";
  if (std::system(command.c_str()) != 0) {
    std::ifstream log(folder / "rs274.log");
    const std::string said((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    const size_t from = said.find("executing");
    failure = "rs274 refused it:" + said.substr(from == std::string::npos ? 0 : from + 9);
    return {};
  }
  return nc_trace::ReadTrace(file("canon.txt"));
}

// The stages read as one program, one run of rs274 for all of them: the
// moves of each stage, in the stages' order. Each stage is marked by a
// comment of its own before it, which rs274 reports where it comes.
inline std::vector<std::vector<Move>> Rs274StageMoves(const std::vector<std::vector<std::string>>& stages,
                                                                 const std::filesystem::path& folder,
                                                                 std::string& failure) {
  std::vector<std::string> program;
  for (size_t k = 0; k < stages.size(); ++k) {
    program.push_back("(STAGE " + std::to_string(k) + ")");
    program.insert(program.end(), stages[k].begin(), stages[k].end());
  }
  if (Rs274Moves(program, folder, failure).empty() && !failure.empty()) return {};
  std::ifstream canon(folder / "canon.txt");
  std::vector<std::string> chunks;
  for (std::string line; std::getline(canon, line);) {
    if (line.find("COMMENT(\"STAGE ") != std::string::npos) chunks.emplace_back();
    else if (!chunks.empty()) chunks.back() += line + "\n";
  }
  std::vector<std::vector<Move>> moves;
  for (const std::string& chunk : chunks) {
    std::istringstream in(chunk);
    moves.push_back(nc_trace::ParseTrace(in));
  }
  if (moves.size() != stages.size()) failure = "rs274 reported " + std::to_string(moves.size()) + " stages";
  return moves;
}

}  // namespace rs274_reader
