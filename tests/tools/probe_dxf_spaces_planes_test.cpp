// The drawings that showed how the DXF roads took a drawing's spaces and
// the planes of texts and ellipses, read on every road that reads a DXF
// (File > Open, the start-up read, the DWG-read item, the DXF-read item)
// and compared, element by element, with what ezdxf makes of them (its
// model space with the inserts exploded; its values frozen below).
//
// - A title block on a paper sheet whose INSERT gives group 67 before the
//   block name: the DXF-read item placed the block named last, at the point
//   given last, or, with 67 0, lost the block; its paper sheet's other kinds
//   came in. Every road takes the model and names what the layouts hold;
//   File > Open and the start-up read of a file cut short hand it to that
//   reader, which does the same.
// - A drawing whose model is empty, with three layouts: every road took
//   the active one and said nothing of the other two, kept as blocks.
// - A text written with extrusion (0, 0, -1) came in unmirrored on every
//   road, where a block of it placed with that extrusion came in mirrored;
//   the DXF-read item drew an ellipse of that extrusion mirrored.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "core/model/note_text_metrics.h"
#include "platform/text/read_text_ids.h"
#include "probe_import_samples.h"
#include "probe_open_drawing.h"
#include "probe_runner.h"
#include "required_inputs.h"
#include "temp_folder.h"

// Named: the probe's test files are also built as one unit.
namespace probe_dxf_spaces_planes {

namespace fs = std::filesystem;
using probe_import::Geom;
using probe_open::kDxfWays;
using probe_open::OpenDrawing;
using probe_open::ReadBy;
using probe_open::Text;
using probe_open::WayRow;
using probe_test::LinesStartingWith;
using probe_test::ProbeOutput;

constexpr double kPi = std::numbers::pi;
constexpr double kNear = 2e-6;  // the dump's six decimals
constexpr double kOnCurve = 1e-5;  // a point of a curve, from its angles of six decimals

struct Point {
  double x, y;
};

// One primitive of ezdxf's model space, in world coordinates.
struct EzdxfLine {
  Point a, b;
};
struct EzdxfText {
  const char* text;
  Point insert;      // ocs.to_wcs(insert)
  double direction;  // degrees of ocs.to_wcs(the rotation's unit vector)
  bool mirrored;     // the up's image turns the other way
  double height;
};
struct EzdxfEllipse {
  Point centre, start, end, middle;  // construction_tool(): its ends and the point halfway
};

struct CaseRow {
  const char* name;
  const char* file;  // of the shared cases
  std::vector<EzdxfLine> lines;
  std::vector<EzdxfText> texts;
  std::vector<EzdxfEllipse> ellipses;
  int paperSpace;  // ezdxf's entities of the layouts but viewports
  bool cut;        // the file ends short: said as damage
};
void PrintTo(const CaseRow& row, std::ostream* os) { *os << row.name; }

const EzdxfLine kBlockA = {{60, 10}, {68.660254, 15}};

const CaseRow kCases[] = {
    {"paperspace_insert", "import/paperspace_insert.dxf", {kBlockA}, {}, {}, 1, false},
    {"model_space_67_insert", "import/model_space_67_insert.dxf", {kBlockA, {{300, 300}, {500, 300}}}, {}, {}, 0,
     false},
    {"paperspace_kinds", "import/paperspace_kinds.dxf", {{{0, 0}, {1, 0}}}, {}, {}, 10, false},
    {"paperspace_dim_attrib", "import/paperspace_dim_attrib.dxf", {kBlockA}, {}, {}, 2, false},
    // ezdxf's values of the whole file, paperspace_insert.dxf.
    {"paperspace_insert_cut", "import/paperspace_insert_cut.dxf", {kBlockA}, {}, {}, 1, true},
    // An empty model and three layouts: the active one (Layout2: a line, a
    // text, a frame) is taken; Layout1 (four entities) and Layout3 (an arc),
    // kept as blocks, went unsaid.
    {"pspace_layouts_model_empty",
     "import_names/pspace_layouts_model_empty.dxf",
     {{{200, 200}, {260, 210}},
      {{5, 5}, {215, 5}},
      {{215, 5}, {215, 153.5}},
      {{215, 153.5}, {5, 153.5}},
      {{5, 153.5}, {5, 5}}},
     {{"L2TEXT", {200, 220}, 0, false, 3}},
     {},
     5,
     false},
    {"text_negz",
     "import/text_negz.dxf",
     {},
     {{"NEGZ", {10, 20}, 150, true, 2}, {"INBLOCK", {10, 40}, 150, true, 2}},
     {},
     0,
     false},
    {"ellipse_negz",
     "import/ellipse_negz.dxf",
     {},
     {},
     {{{0, 0}, {10, 0}, {0, -5}, {7.071068, -3.535534}}, {{30, 0}, {40, 0}, {30, 5}, {37.071068, 3.535534}}},
     0,
     false},
};

bool Near(Point p, Point q, double near = kNear) { return std::fabs(p.x - q.x) <= near && std::fabs(p.y - q.y) <= near; }

std::string Said(Point p) { return std::to_string(p.x) + "," + std::to_string(p.y); }

std::string TextOf(const std::string& line) {
  const size_t at = line.find(" text1=\"") + 8;
  return line.substr(at, line.find('"', at) - at);
}

// The line elements match ezdxf's lines, in either direction.
void ExpectLines(const std::vector<std::string>& elements, const std::vector<EzdxfLine>& want) {
  std::vector<EzdxfLine> got;
  for (const std::string& e : elements)
    if (e.find(" type=1 ") != std::string::npos) {
      const std::vector<double> g = Geom(e);
      got.push_back({{g[0], g[1]}, {g[2], g[3]}});
    }
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    const bool same = (Near(got[i].a, want[i].a) && Near(got[i].b, want[i].b)) ||
                      (Near(got[i].a, want[i].b) && Near(got[i].b, want[i].a));
    EXPECT_TRUE(same) << i << ": " << Said(got[i].a) << " " << Said(got[i].b);
  }
}

// A note covers what ezdxf's text covers: the DXF text it stands for (by
// the note's own rule, which the export writes by) starts at ezdxf's
// insertion point and runs its way, at its height. A mirrored text is a
// note running back from its far end, letters upright.
void ExpectTexts(const std::vector<std::string>& elements, const std::vector<EzdxfText>& want) {
  std::vector<std::string> got;
  for (const std::string& e : elements)
    if (e.find(" type=32 ") != std::string::npos) got.push_back(e);
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(want[i].text);
    EXPECT_EQ(TextOf(got[i]), want[i].text);
    const std::vector<double> g = Geom(got[i]);
    const double angle = g[2], size = g[3];
    const double runs = want[i].direction * kPi / 180 + (want[i].mirrored ? kPi : 0);
    EXPECT_NEAR(std::remainder(angle - runs, 2 * kPi), 0, kNear);
    EXPECT_NEAR(size * jv::kNoteCapHeight, want[i].height, kNear);
    const double length = want[i].mirrored ? size * jv::NoteTextLength(want[i].text) : 0;
    const jv::TextPlace dxf =
        jv::DxfTextOfNote(g[0] + length * std::cos(angle), g[1] + length * std::sin(angle), angle, size);
    EXPECT_TRUE(Near({dxf.X, dxf.Y}, want[i].insert)) << Said({dxf.X, dxf.Y});
  }
}

// An ellipse element runs counter-clockwise from its first parameter: its
// ends are ezdxf's two ends (whichever way ezdxf runs), its middle ezdxf's.
void ExpectEllipses(const std::vector<std::string>& elements, const std::vector<EzdxfEllipse>& want) {
  std::vector<std::vector<double>> got;
  for (const std::string& e : elements)
    if (e.find(" type=5 ") != std::string::npos) got.push_back(Geom(e));
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    const std::vector<double>& g = got[i];
    const double a = g[3] / 2, b = g[4] / 2, c = std::cos(g[2]), s = std::sin(g[2]);
    const auto at = [&](double t) {
      return Point{g[0] + a * std::cos(t) * c - b * std::sin(t) * s, g[1] + a * std::cos(t) * s + b * std::sin(t) * c};
    };
    const Point from = at(g[5]), to = at(g[6]), middle = at((g[5] + g[6]) / 2);
    EXPECT_TRUE(Near({g[0], g[1]}, want[i].centre)) << i;
    const bool ends = (Near(from, want[i].start, kOnCurve) && Near(to, want[i].end, kOnCurve)) ||
                      (Near(from, want[i].end, kOnCurve) && Near(to, want[i].start, kOnCurve));
    EXPECT_TRUE(ends) << i << ": " << Said(from) << " " << Said(to);
    EXPECT_TRUE(Near(middle, want[i].middle, kOnCurve)) << i << ": " << Said(middle);
  }
}

class ReportedDxf : public testing::TestWithParam<std::tuple<CaseRow, WayRow>> {};

TEST_P(ReportedDxf, ComesInAsEzdxfReadsIt) {
  const auto& [row, way] = GetParam();
  const fs::path file = probe_import::SharedCase(row.file);
  JV_REQUIRE_INPUT(!file.empty(), "shared cases");
  TempFolder temp("jv_probe_spaces_planes");
  const std::string name = file.filename().string();
  fs::copy_file(file, temp.File(name));
  const OpenDrawing open(temp);
  const ProbeOutput r = ReadBy(way.way, open, temp.File(name));
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  const std::vector<std::string> elements = LinesStartingWith(r.out, "element ");
  ExpectLines(elements, row.lines);
  ExpectTexts(elements, row.texts);
  ExpectEllipses(elements, row.ellipses);
  EXPECT_EQ(elements.size(), row.lines.size() + row.texts.size() + row.ellipses.size()) << r.out.substr(0, 3000);
  // What the layouts hold is named, as one kind, and nothing else is.
  const std::string paper = Text(jv::read_text::kLeftOut) + Text(jv::read_text::kPaperSpace) + " " +
                            std::to_string(row.paperSpace) + "\"";
  size_t said = 0;
  for (const std::string& m : LinesStartingWith(r.out, "message ")) {
    if (m.find(Text(jv::read_text::kLeftOut)) != std::string::npos) {
      EXPECT_NE(m.find(paper), std::string::npos) << m;
      ++said;
    } else {
      EXPECT_TRUE(row.cut) << m;  // the damage of a file cut short, its only other message
    }
  }
  EXPECT_EQ(said, row.paperSpace > 0 ? 1u : 0u) << r.out.substr(0, 3000);
}

INSTANTIATE_TEST_SUITE_P(Probe, ReportedDxf, testing::Combine(testing::ValuesIn(kCases), testing::ValuesIn(kDxfWays)),
                         probe_open::RowOnWayName);

}  // namespace probe_dxf_spaces_planes
