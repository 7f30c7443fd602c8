#pragma once
// Machining commands run through the real program: a program folder of its
// own with the CAM page's values in its ini file, a drawing opened from DXF
// text, and the NC editor's lines after machining end.
#include <array>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "probe_runner.h"
#include "temp_folder.h"

namespace probe_test {

// Runs the script in a program folder of its own with that ini file, with
// machining end after it, and returns the NC editor's lines.
// With a DXF drawing given, it is opened before the script runs; with a
// log asked for, the probe's log goes there.
inline std::vector<std::string> CamRunWith(const std::string& script, const std::string& camSection,
                                           const std::string& dxf = "", std::string* log = nullptr) {
  TempFolder temp("jv_probe_cam");
  std::filesystem::copy(std::filesystem::path(JORVAK_SOURCE_DIR) / "Lang", temp / "Lang",
                        std::filesystem::copy_options::recursive);
  temp.Write("Jorvak.ini", "[CAM]\r\n" + camSection);
  temp.Write("s.probe", script + "answer ok\naction MillStopButton\n");
  std::string options;
  if (!dxf.empty()) {
    temp.Write("drawing.dxf", dxf);
    options += " --open " + Shell(temp.File("drawing.dxf"));
  }
  if (log) options += " --log";
  const ProbeOutput r = Probe("--home " + Shell(temp.Slash()) + options + " --nc " + Shell(temp.File("out.nc")) +
                              " " + Shell(temp.File("s.probe")));
  EXPECT_EQ(r.status, 0) << r.out;
  if (log) *log = r.out;
  std::vector<std::string> nc;
  std::istringstream in(temp.Read("out.nc"));
  for (std::string line; std::getline(in, line);) nc.push_back(line);
  return nc;
}

// The NC lines of each stage of a program: from a comment line that opens
// it to the empty line after it.
inline std::vector<std::vector<std::string>> NcStages(const std::vector<std::string>& nc) {
  std::vector<std::vector<std::string>> stages;
  bool in = false;
  for (std::string line : nc) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!in && !line.empty() && line[0] == '(') stages.emplace_back(), in = true;
    if (in && line.empty()) in = false;
    if (in) stages.back().push_back(line);
  }
  return stages;
}

// Lines (x0, y0, x1, y1) and counter-clockwise arcs (centre, radius, start
// and end angle in degrees) as a DXF drawing.
inline std::string DxfDrawing(const std::vector<std::array<double, 4>>& lines,
                              const std::vector<std::array<double, 5>>& arcs) {
  std::ostringstream dxf;
  dxf.precision(17);
  dxf << "0\nSECTION\n2\nENTITIES\n";
  for (const auto& l : lines)
    dxf << "0\nLINE\n8\n0\n10\n" << l[0] << "\n20\n" << l[1] << "\n11\n" << l[2] << "\n21\n" << l[3] << "\n";
  for (const auto& a : arcs)
    dxf << "0\nARC\n8\n0\n10\n" << a[0] << "\n20\n" << a[1] << "\n40\n" << a[2] << "\n50\n" << a[3] << "\n51\n"
        << a[4] << "\n";
  dxf << "0\nENDSEC\n0\nEOF\n";
  return dxf.str();
}

}  // namespace probe_test
