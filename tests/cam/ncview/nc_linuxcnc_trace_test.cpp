// The NC view's executor against LinuxCNC's stand-alone interpreter: sample
// programs from the shared test data and the traces it made of them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "nc_trace.h"
#include "required_inputs.h"

namespace {

using nc_trace::Move;

// The program's lines and its trace; false when the shared data is absent.
bool ReadSample(const std::string& name, std::vector<std::string>& lines, std::vector<Move>& trace) {
  const char* data = std::getenv("JORVAK_TESTDATA");
  if (!data) return false;
  const std::filesystem::path folder = std::filesystem::path(data) / "nc" / "linuxcnc";
  std::ifstream in(folder / (name + ".ngc"));
  if (!in) return false;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  trace = nc_trace::ReadTrace((folder / "canon" / (name + ".canon.txt")).string());
  return !trace.empty();
}

// R-form arcs from radius 2 in to radius 0.002, in inches.
TEST(LinuxCncTrace, ArcSpiralInTheViewsDialect) {
  std::vector<std::string> lines;
  std::vector<Move> trace;
  JV_REQUIRE_INPUT(ReadSample("arcspiral", lines, trace), "shared LinuxCNC samples");
  for (std::string& line : lines) line = nc_trace::ToViewDialect(line);
  const std::vector<Move> view = nc_trace::ViewMoves(lines);
  EXPECT_EQ(nc_trace::Count(view, nc_trace::kArc), 999);
  nc_trace::ExpectSameMoves(view, trace, 1e-4);
}

// A post processor's program read as it stands, from (0, 0, 0).
TEST(LinuxCncTrace, PlasmaTestMoveForMove) {
  std::vector<std::string> lines;
  std::vector<Move> trace;
  JV_REQUIRE_INPUT(ReadSample("plasmatest", lines, trace), "shared LinuxCNC samples");
  const std::vector<Move> view = nc_trace::ViewMoves(lines);
  EXPECT_EQ(nc_trace::Count(view, nc_trace::kRapid), 15);
  EXPECT_EQ(nc_trace::Count(view, nc_trace::kFeed), 218);
  EXPECT_EQ(nc_trace::Count(view, nc_trace::kArc), 129);
  // The lone "N0100 G00" is a traverse of length 0 in the trace; the view
  // draws nothing for a block without axis words.
  ASSERT_EQ(trace.size(), 363u);
  ASSERT_EQ(trace[0].kind, nc_trace::kRapid);
  EXPECT_EQ(std::hypot(std::hypot(trace[0].x, trace[0].y), trace[0].z), 0);
  trace.erase(trace.begin());
  nc_trace::ExpectSameMoves(view, trace, 1e-4);
}

}  // namespace
