// Sizes a DWG drawing takes from its header, on every road that reads a
// DWG. The R2004 header was read only as far as $LTSCALE: the leader of
// sample_AC1018.dwg drew its arrow 1 long, where the same drawing as R2000
// (and its DXF, $DIMASZ 0.18, $DIMSCALE 1) draws it 0.18 long.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>

#include "probe_import_samples.h"
#include "probe_open_drawing.h"
#include "probe_runner.h"
#include "probe_shapes.h"
#include "required_inputs.h"
#include "temp_folder.h"

// Named: the probe's test files are also built as one unit.
namespace probe_dwg_header_sizes {

using probe_import::Geom;
using probe_open::kEngineWays;
using probe_open::OpenDrawing;
using probe_open::ReadBy;
using probe_open::WayRow;
using probe_shapes::Listed;
using probe_shapes::Shapes;
using probe_test::LinesStartingWith;
using probe_test::ProbeOutput;

// The leader's first vertex, where its arrow points (the DXF twin's LEADER).
constexpr double kTipX = 717.8687154323397, kTipY = 2.941179455067986;

// The elements that start within `reach` of the arrow's tip.
std::multiset<std::string> NearTheTip(const std::string& out, double reach) {
  std::string near;
  for (const std::string& line : LinesStartingWith(out, "element ")) {
    const auto g = Geom(line);
    if (g.size() >= 2 && std::hypot(g[0] - kTipX, g[1] - kTipY) < reach) near += line + "\n";
  }
  return Shapes(near);
}

class DwgHeaderSizes : public testing::TestWithParam<WayRow> {};

TEST_P(DwgHeaderSizes, TheR2004LeaderArrowIsAsTheR2000One) {
  const std::filesystem::path data = probe_import::Samples();
  JV_REQUIRE_INPUT(!data.empty(), "shared test data");
  TempFolder temp("jv_probe_dwg_header_sizes");
  const OpenDrawing open(temp);
  std::multiset<std::string> arrows[2];
  const char* versions[] = {"AC1015", "AC1018"};
  for (int v = 0; v < 2; ++v) {
    const std::string name = std::string("sample_") + versions[v] + ".dwg";
    std::filesystem::copy_file(data / "dwg/acadsharp" / name, temp / name);
    const ProbeOutput r = ReadBy(GetParam().way, open, temp.File(name));
    ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
    // An arrow 1 long reaches past 0.9 from its tip; one of 0.18 does not.
    arrows[v] = NearTheTip(r.out, 0.9);
  }
  EXPECT_FALSE(arrows[0].empty());
  EXPECT_EQ(arrows[1], arrows[0]) << Listed(arrows[1]) << "\nR2000:" << Listed(arrows[0]);
}

INSTANTIATE_TEST_SUITE_P(Probe, DwgHeaderSizes, testing::ValuesIn(kEngineWays),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace probe_dwg_header_sizes
