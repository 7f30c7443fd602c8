// Blocks placed turned, scaled, mirrored, stretched, in arrays and in a
// plane seen from below, on every road that reads a DXF: File > Open, the
// start-up read, the DWG-read item and the DXF-read item. The DXF-read item
// once moved and scaled points only: a block inserted at 90 degrees came in
// unturned, its circle and arc kept their radius, and a mirrored arc ran the
// wrong way, without a word; File > Open fell back to it for a file cut
// short. The shapes below are ezdxf's (0.18.1, `virtual_entities` of every
// array cell), frozen. Texts are placed as File > Open places them. A block
// the file defines after the entities that place it is placed on every road.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "probe_import_samples.h"
#include "probe_open_drawing.h"
#include "probe_runner.h"
#include "probe_shapes.h"
#include "temp_folder.h"

// Named: the probe's test files are also built as one unit.
namespace probe_block_placement {

using probe_import::Geom;
using probe_open::kDxfWays;
using probe_open::OpenDrawing;
using probe_open::ReadBy;
using probe_open::Text;
using probe_open::Way;
using probe_open::WayRow;
using probe_shapes::Listed;
using probe_shapes::Shapes;
using probe_test::LinesStartingWith;
using probe_test::ProbeOutput;

using Groups = std::vector<std::pair<int, std::string>>;

std::string Pairs(const Groups& groups) {
  std::string s;
  for (const auto& [code, value] : groups) s += std::to_string(code) + "\n" + value + "\n";
  return s;
}

// Block B: a line from (0,0) to (10,0), a circle of radius 2 about (10,0)
// and an arc of radius 5 about (0,0) from 0 to 90 degrees, as in
// insert_rotation.dxf of the cases. Block T: a text turned 10 degrees.
const std::string kBlocks =
    Pairs({{0, "BLOCK"}, {8, "0"}, {2, "B"}, {70, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {3, "B"},
          {0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {11, "10"}, {21, "0"},
          {0, "CIRCLE"}, {8, "0"}, {10, "10"}, {20, "0"}, {40, "2"},
          {0, "ARC"}, {8, "0"}, {10, "0"}, {20, "0"}, {40, "5"}, {50, "0"}, {51, "90"},
          {0, "ENDBLK"}, {8, "0"},
          {0, "BLOCK"}, {8, "0"}, {2, "T"}, {70, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {3, "T"},
          {0, "TEXT"}, {8, "0"}, {10, "1"}, {20, "2"}, {40, "2.5"}, {1, "AB12"}, {50, "10"},
          {0, "ENDBLK"}, {8, "0"}});

struct PlacementRow {
  const char* name;
  const char* block;
  Groups insert;  // besides the layer, block and point
  // ezdxf's shapes; empty for a text, placed as File > Open places it
  std::multiset<std::string> shapes;
};

void PrintTo(const PlacementRow& row, std::ostream* os) { *os << row.name; }

const PlacementRow kRows[] = {
    // insert_rotation.dxf's first insert: scale 2, turned 90 degrees.
    {"turned_and_scaled", "B", {{41, "2"}, {42, "2"}, {50, "90"}},
     {"arc 1000.000,100.000 r10.000 1000.000,110.000 990.000,100.000", "circle 1000.000,120.000 r4.000",
      "line 1000.000,100.000 1000.000,120.000"}},
    // Its second: X scale -1; the arc runs from 90 to 180 degrees.
    {"mirrored_in_x", "B", {{41, "-1"}, {42, "1"}},
     {"arc 2000.000,100.000 r5.000 2000.000,105.000 1995.000,100.000", "circle 1990.000,100.000 r2.000",
      "line 1990.000,100.000 2000.000,100.000"}},
    // Scaled (2, 1): the circle and the arc become ellipses.
    {"stretched", "B", {{41, "2"}, {42, "1"}},
     {"ellipse 3000.000,100.000 10.000 5.000", "ellipse 3020.000,100.000 4.000 2.000",
      "line 3000.000,100.000 3020.000,100.000"}},
    {"turned_30", "B", {{50, "30"}},
     {"arc 4000.000,100.000 r5.000 4004.330,102.500 3997.500,104.330", "circle 4008.660,105.000 r2.000",
      "line 4000.000,100.000 4008.660,105.000"}},
    {"mirrored_and_turned", "B", {{41, "1"}, {42, "-1"}, {50, "45"}},
     {"arc 5000.000,100.000 r5.000 5003.536,96.464 5003.536,103.536", "circle 5007.071,107.071 r2.000",
      "line 5000.000,100.000 5007.071,107.071"}},
    // Two columns 30 apart and two rows 40 apart, along the turned axes.
    {"array_turned", "B", {{50, "90"}, {70, "2"}, {71, "2"}, {44, "30"}, {45, "40"}},
     {"arc 5960.000,100.000 r5.000 5960.000,105.000 5955.000,100.000",
      "arc 5960.000,130.000 r5.000 5960.000,135.000 5955.000,130.000",
      "arc 6000.000,100.000 r5.000 6000.000,105.000 5995.000,100.000",
      "arc 6000.000,130.000 r5.000 6000.000,135.000 5995.000,130.000", "circle 5960.000,110.000 r2.000",
      "circle 5960.000,140.000 r2.000", "circle 6000.000,110.000 r2.000", "circle 6000.000,140.000 r2.000",
      "line 5960.000,100.000 5960.000,110.000", "line 5960.000,130.000 5960.000,140.000",
      "line 6000.000,100.000 6000.000,110.000", "line 6000.000,130.000 6000.000,140.000"}},
    // Extrusion (0, 0, -1): a mirrored part, its point given in its plane.
    {"seen_from_below", "B", {{210, "0"}, {220, "0"}, {230, "-1"}},
     {"arc 7000.000,100.000 r5.000 7000.000,105.000 6995.000,100.000", "circle 6990.000,100.000 r2.000",
      "line 6990.000,100.000 7000.000,100.000"}},
    {"text_plain", "T", {}, {}},
    {"text_turned", "T", {{50, "90"}}, {}},
    {"text_mirrored", "T", {{41, "-1"}, {42, "1"}}, {}},
    {"text_scaled", "T", {{41, "2"}, {42, "2"}}, {}},
    {"text_stretched_up", "T", {{41, "1"}, {42, "3"}}, {}},
    {"text_upside_down", "T", {{41, "1"}, {42, "-1"}}, {}},
    {"text_wide_and_turned", "T", {{41, "3"}, {42, "1"}, {50, "30"}}, {}},
};

constexpr double kStrip = 1000;  // each row's copies lie within 500 of x = 1000 (k + 1)

double RowX(size_t k) { return kStrip * static_cast<double>(k + 1); }

// Every row's insert in one file; `blocksLast` puts BLOCKS after ENTITIES,
// `cut` ends the file inside the last ENDSEC, without EOF.
std::string PlacementDxf(bool blocksLast, bool cut) {
  std::string inserts;
  for (size_t k = 0; k < std::size(kRows); ++k) {
    const PlacementRow& row = kRows[k];
    const bool below = row.name == std::string("seen_from_below");
    Groups g = {{0, "INSERT"}, {8, row.name}, {2, row.block}, {10, std::to_string(below ? -RowX(k) : RowX(k))},
                {20, "100"}, {30, "0"}};
    g.insert(g.end(), row.insert.begin(), row.insert.end());
    inserts += Pairs(g);
  }
  const std::string blocks = "0\nSECTION\n2\nBLOCKS\n" + kBlocks + "0\nENDSEC\n";
  const std::string entities = "0\nSECTION\n2\nENTITIES\n" + inserts;
  std::string dxf = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n";
  if (cut) return dxf + blocks + entities + "0\nENDSE";
  dxf += blocksLast ? entities + "0\nENDSEC\n" + blocks : blocks + entities + "0\nENDSEC\n";
  return dxf + "0\nEOF\n";
}

enum class Form { Whole, BlocksLast, Cut };
constexpr Form kForms[] = {Form::Whole, Form::BlocksLast, Form::Cut};
const char* NameOf(Form f) { return f == Form::Whole ? "whole" : f == Form::BlocksLast ? "blocks_last" : "cut"; }

// One probe run per road and form of the file, shared by the rows.
class Runs {
 public:
  static Runs& Shared() {
    static Runs runs;
    return runs;
  }
  const ProbeOutput& Of(const WayRow& way, Form form) {
    auto [at, fresh] = runs_.try_emplace({way.way, form});
    if (fresh) {
      const std::string name = std::string(NameOf(form)) + ".dxf";
      temp_.Write(name, PlacementDxf(form == Form::BlocksLast, form == Form::Cut));
      at->second = ReadBy(way.way, open_, temp_.File(name));
    }
    return at->second;
  }

 private:
  Runs() : temp_("jv_probe_block_placement"), open_(temp_) {}
  TempFolder temp_;
  OpenDrawing open_;
  std::map<std::pair<Way, Form>, ProbeOutput> runs_;
};

// The dump's elements whose first point lies in the row's strip.
std::string ElementsOfRow(const std::string& out, size_t k) {
  std::string lines;
  for (const std::string& line : LinesStartingWith(out, "element ")) {
    const double x = Geom(line).at(0);
    if (std::fabs(x - RowX(k)) < kStrip / 2) lines += line + "\n";
  }
  return lines;
}

// A note's point, angle and size, to compare with a tolerance.
std::vector<double> NoteGeom(const std::string& elements) {
  const auto notes = LinesStartingWith(elements, "element ");
  if (notes.size() != 1 || notes[0].find(" type=32 ") == std::string::npos) return {};
  return Geom(notes[0]);
}

class BlockPlacement : public testing::TestWithParam<PlacementRow> {};

TEST_P(BlockPlacement, EveryRoadPlacesTheBlockAsEzdxfAndFileOpen) {
  const PlacementRow& row = GetParam();
  // The row's place in the file, by its name (the parameter is a copy).
  size_t k = 0;
  while (kRows[k].name != std::string(row.name)) ++k;
  const std::string fileOpen = ElementsOfRow(Runs::Shared().Of(kDxfWays[0], Form::Whole).out, k);
  for (const Form form : kForms) {
    for (const WayRow& way : kDxfWays) {
      SCOPED_TRACE(std::string(way.name) + ", " + NameOf(form));
      const ProbeOutput& r = Runs::Shared().Of(way, form);
      ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
      const std::string elements = ElementsOfRow(r.out, k);
      if (!row.shapes.empty()) {
        EXPECT_EQ(Shapes(elements), row.shapes) << Listed(Shapes(elements));
        continue;
      }
      const std::vector<double> note = NoteGeom(elements), want = NoteGeom(fileOpen);
      ASSERT_EQ(note.size(), 4u) << elements;
      ASSERT_EQ(want.size(), 4u) << fileOpen;
      for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(note[i], want[i], 1e-6) << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Probe, BlockPlacement, testing::ValuesIn(kRows),
                         [](const auto& i) { return std::string(i.param.name); });

// What the roads say: nothing of the whole files, blocks after the entities
// included; of the one cut inside its last word, that it is damaged, and no
// kind named after the cut word ("ENDSE 1" once).
TEST(BlockPlacement, OnlyTheCutFileIsSaidDamagedAndNoCutWordIsAKind) {
  for (const Form form : kForms) {
    for (const WayRow& way : kDxfWays) {
      SCOPED_TRACE(std::string(way.name) + ", " + NameOf(form));
      const ProbeOutput& r = Runs::Shared().Of(way, form);
      const auto messages = LinesStartingWith(r.out, "message ");
      EXPECT_EQ(r.out.find("ENDSE "), std::string::npos) << r.out.substr(0, 3000);
      if (form != Form::Cut) {
        EXPECT_TRUE(messages.empty()) << r.out.substr(0, 3000);
        continue;
      }
      // The DXF-read item says it by its reader's own text, the others by
      // the damaged part read.
      ASSERT_FALSE(messages.empty()) << r.out.substr(0, 3000);
      const std::string said = way.way == Way::DxfReadItem ? "DXF Syntax Error Line is : "
                                                           : Text(jv::read_text::kDamagedPart);
      EXPECT_NE(r.out.find(said), std::string::npos) << r.out.substr(0, 3000);
    }
  }
}

}  // namespace probe_block_placement
