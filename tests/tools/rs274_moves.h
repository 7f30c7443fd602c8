#pragma once
// A stage of the program's NC text read by LinuxCNC's stand-alone
// interpreter (rs274 -g, Debian linuxcnc-uspace) as a program of its own:
// the moves it reports, or why it refused the stage.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "probe_runner.h"
#include "tests/cam/ncview/nc_trace.h"

namespace rs274_moves {

inline constexpr const char* kRs274 = "/usr/bin/rs274";

// The moves rs274 reports for the stage, run in `folder`; empty, and why
// in `failure`, when it refuses it.
inline std::vector<nc_trace::Move> Rs274Moves(const std::vector<std::string>& stage,
                                              const std::filesystem::path& folder, std::string& failure) {
  using probe_test::Shell;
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
                              Shell(file("tool.tbl")) + " " + Shell(file("stage.ngc")) + " " +
                              Shell(file("canon.txt")) + " >" + Shell(file("rs274.log")) + " 2>&1";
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
inline std::vector<std::vector<nc_trace::Move>> Rs274StageMoves(const std::vector<std::vector<std::string>>& stages,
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
  std::vector<std::vector<nc_trace::Move>> moves;
  for (const std::string& chunk : chunks) {
    std::istringstream in(chunk);
    moves.push_back(nc_trace::ParseTrace(in));
  }
  if (moves.size() != stages.size()) failure = "rs274 reported " + std::to_string(moves.size()) + " stages";
  return moves;
}

}  // namespace rs274_moves
