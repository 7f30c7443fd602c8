// Numbers of any size a user can type go out in the DXF export whole and
// come back as written through every road that reads a DXF: File ▸ Open
// and the DWG-read item (the CAD engine) and the DXF-read item (the import
// panel). A radius of 1e308 was written as 1e62: the writer cut each
// number to 63 characters.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "probe_import_samples.h"
#include "probe_runner.h"
#include "temp_folder.h"
#include "tests/core/files/dxf_test_support.h"

namespace dxf_whole_reals {

using probe_import::Geom;
using probe_test::LinesStartingWith;
using probe_test::Probe;
using probe_test::ProbeOutput;
using probe_test::Shell;

struct WholeRow {
  const char* name;
  const char* script;  // draws one element
  const char* entity;  // what it is written as
  const char* code;    // the group of the largest number
  int index;           // the same number's place in the dump's geometry
};

void PrintTo(const WholeRow& r, std::ostream* os) { *os << r.name; }

const WholeRow kWhole[] = {
    {"circle_radius_1e308", "command 3000\ntype 0,0\ntype 1e308\n", "CIRCLE", " 40", 2},
    // the first radius whose digits were cut
    {"circle_radius_1e63", "command 3000\ntype 0,0\ntype 1e63\n", "CIRCLE", " 40", 2},
    {"circle_far_out", "command 3000\ntype 1e100,-1e100\ntype 2.5\n", "CIRCLE", " 10", 0},
    {"line_across_1e70", "command 2000\ntype -1e70,5\ntype 1e70,-2.5\n", "LINE", " 11", 2},
};

// The numbers of a geometry agree to the last digits a real holds.
bool Same(const std::vector<double>& a, const std::vector<double>& b) {
  if (a.size() != b.size()) return false;
  for (size_t k = 0; k < a.size(); ++k)
    if (!(std::fabs(a[k] - b[k]) <= 1e-6 + 1e-12 * std::fabs(b[k]))) return false;
  return true;
}

class WholeReals : public testing::TestWithParam<WholeRow> {};

TEST_P(WholeReals, GoOutWholeAndComeBackOnEveryRoad) {
  const WholeRow& row = GetParam();
  TempFolder temp("jv_probe_whole_reals");
  temp.Write("draw.probe", row.script);
  const ProbeOutput drawn =
      Probe("--dump --log --dxf " + Shell(temp.File("out.dxf")) + " " + Shell(temp.File("draw.probe")));
  ASSERT_EQ(drawn.status, 0) << drawn.out.substr(0, 3000);
  EXPECT_TRUE(probe_test::SaidNothing(drawn.out)) << drawn.out.substr(0, 3000);
  const auto drawnElements = LinesStartingWith(drawn.out, "element ");
  ASSERT_EQ(drawnElements.size(), 1u) << drawn.out.substr(0, 3000);
  const std::vector<double> g = Geom(drawnElements[0]);

  // The file holds the number as it was drawn.
  const auto entities = jv::test::DxfEntities(temp.Read("out.dxf"));
  ASSERT_EQ(entities.size(), 1u);
  EXPECT_EQ(entities[0].front().second, row.entity);
  const std::string value = jv::test::GroupValue(entities[0], row.code);
  ASSERT_LT(row.index, static_cast<int>(g.size()));
  EXPECT_EQ(std::strtod(value.c_str(), nullptr), g[row.index]) << value;

  const struct {
    const char* name;
    std::string options;
  } roads[] = {
      {"file_open", "--open " + Shell(temp.File("out.dxf")) + " --dump --log"},
      {"dwg_read_item", "--dump --log " + Shell(temp.File("dwg.probe"))},
      {"dxf_read_item", "--dump --log " + Shell(temp.File("dxf.probe"))},
  };
  temp.Write("dwg.probe", "file " + temp.File("out.dxf") + "\naction DWGReadItem\n");
  temp.Write("dxf.probe", "file " + temp.File("out.dxf") + "\naction DXFReadItem\n");
  for (const auto& road : roads) {
    const ProbeOutput read = Probe(road.options);
    ASSERT_EQ(read.status, 0) << road.name << "\n" << read.out.substr(0, 3000);
    EXPECT_TRUE(LinesStartingWith(read.out, "message ").empty()) << road.name << "\n" << read.out.substr(0, 3000);
    const auto back = LinesStartingWith(read.out, "element ");
    ASSERT_EQ(back.size(), 1u) << road.name << "\n" << read.out.substr(0, 3000);
    EXPECT_TRUE(Same(Geom(back[0]), g)) << road.name << "\n" << back[0] << "\n" << drawnElements[0];
  }
}

INSTANTIATE_TEST_SUITE_P(ProbeDxfExport, WholeReals, testing::ValuesIn(kWhole),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace dxf_whole_reals
