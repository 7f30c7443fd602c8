// A drawing of one horizontal line, one vertical line, one point or one
// line nearly flat, drawn in the window and exported through the probe,
// gets DXF extents with an area around it: readers that fit the drawing to
// its extents refuse a file whose extents have none, and show a blank page
// for extents a ten-thousandth as high as wide. The export still reads
// back as it was drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "probe_import_samples.h"
#include "probe_runner.h"
#include "temp_folder.h"
#include "tests/core/files/dxf_test_support.h"

namespace dxf_flat_extents {

using jv::test::HeaderPoints;
using probe_import::Geom;
using probe_test::LinesStartingWith;
using probe_test::Probe;
using probe_test::ProbeOutput;
using probe_test::Shell;

struct FlatRow {
  const char* name;
  const char* script;
};

void PrintTo(const FlatRow& Row, std::ostream* Out) { *Out << Row.name; }

const FlatRow kFlat[] = {
    {"HorizontalLine", "command 2000\nclick 10 10\nclick 100 10\n"},
    {"VerticalLine", "command 2000\nclick 20 10\nclick 20 60\n"},
    {"OnePoint", "command 1000\nclick 30 40\n"},
    {"LineAHundredLongAThousandthHigh", "command 2000\ntype 0,0\ntype 100,0.001\n"},
};

class FlatDrawing : public testing::TestWithParam<FlatRow> {};

TEST_P(FlatDrawing, ExportsExtentsWithAnArea) {
  TempFolder temp("jv_probe_flat_extents");
  temp.Write("draw.probe", std::string("view 1 0 0\n") + GetParam().script);
  const ProbeOutput drawn = Probe("--dump --dxf " + Shell(temp.File("flat.dxf")) + " " + Shell(temp.File("draw.probe")));
  ASSERT_EQ(drawn.status, 0) << drawn.out.substr(0, 3000);
  const auto drawnElements = LinesStartingWith(drawn.out, "element ");
  ASSERT_EQ(drawnElements.size(), 1u) << drawn.out.substr(0, 3000);
  const std::vector<double> g = Geom(drawnElements[0]);  // x, y of a point; x1, y1, x2, y2 of a line
  ASSERT_GE(g.size(), 2u);
  const double x1 = g[0], y1 = g[1], x2 = g.size() >= 4 ? g[2] : g[0], y2 = g.size() >= 4 ? g[3] : g[1];
  // flat, or nearly
  ASSERT_LT(std::min(std::fabs(x2 - x1), std::fabs(y2 - y1)), 1e-4 * std::max(std::fabs(x2 - x1), std::fabs(y2 - y1)) + 1e-12)
      << drawnElements[0];
  const std::vector<double> v = HeaderPoints(temp.Read("flat.dxf"));
  ASSERT_EQ(v.size(), 8u) << temp.Read("flat.dxf").substr(0, 600);
  const double minX = v[0], minY = v[1], maxX = v[2], maxY = v[3];
  EXPECT_GT(maxX - minX, 0.5);
  EXPECT_GT(maxY - minY, 0.5);
  // Around what is drawn, with it in the middle.
  EXPECT_LE(minX, std::min(x1, x2));
  EXPECT_LE(minY, std::min(y1, y2));
  EXPECT_GE(maxX, std::max(x1, x2));
  EXPECT_GE(maxY, std::max(y1, y2));
  EXPECT_NEAR(minX + maxX, x1 + x2, 1e-6);
  EXPECT_NEAR(minY + maxY, y1 + y2, 1e-6);
  // The program's own export reads back where it was drawn.
  const ProbeOutput read = Probe("--open " + Shell(temp.File("flat.dxf")) + " --dump");
  ASSERT_EQ(read.status, 0) << read.out.substr(0, 3000);
  const auto readElements = LinesStartingWith(read.out, "element ");
  ASSERT_EQ(readElements.size(), 1u) << read.out.substr(0, 3000);
  const std::vector<double> back = Geom(readElements[0]);
  ASSERT_EQ(back.size(), g.size()) << readElements[0];
  for (size_t k = 0; k < g.size(); ++k) EXPECT_NEAR(back[k], g[k], 1e-6) << k;
}

INSTANTIATE_TEST_SUITE_P(ProbeDxfExport, FlatDrawing, testing::ValuesIn(kFlat),
                         [](const testing::TestParamInfo<FlatRow>& i) { return std::string(i.param.name); });

}  // namespace dxf_flat_extents
