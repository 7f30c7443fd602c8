// The drawing window's file operations: DXF export through the screen's
// expansions and curve spans, starting a drawing.
#include <QFileInfo>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>

#include <gtest/gtest.h>

#include "core/model/element_constructors.h"
#include "core/model/pages_layers.h"
#include "core/model/undo_history.h"
#include "core/window/draw_form.h"
#include "platform/ui/recording_ui_services.h"
#include "qt_test_application.h"
#include "tests/core/files/dxf_test_support.h"
#include "tests/temp_folder.h"
#include "required_inputs.h"

namespace {

using jv::test::CountEntities;
using jv::test::DxfEntities;
using jv::test::GroupValue;

// Binary mode keeps the bytes as written; a file that cannot be opened gives an empty string, so a
// missing output shows up as a failed comparison.
std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The window is held by pointer because members are built before the constructor body, and
// TestApplication() has to run before a widget is made. It is declared after scopedUi, so it is
// destroyed while the recording services are still in place.
struct DrawFormFiles : testing::Test {
  jv::RecordingUiServices ui;
  jv::ScopedUi scopedUi{ui};
  std::unique_ptr<TDrawForm> form;
  jv::test::TempFolder dir;
  DrawFormFiles() {
    TestApplication();
    form = std::make_unique<TDrawForm>();
    form->resize(200, 120);
    form->NewDrawing("/w/plan.jv1");
  }
  jv::Drawing& d() { return form->drawing; }
  // A failed write is recorded but does not stop the test, so callers still get whatever can be
  // parsed from the path.
  std::vector<jv::test::DxfGroups> Export() {
    const auto path = dir / "out.dxf";
    EXPECT_TRUE(form->WriteDxfFile(path.string()));
    return DxfEntities(ReadAll(path));
  }
};

// The expected lines are 20 per span: an open curve of n points has n - 1 spans, a closed one has
// n. Five points thus give 4 * 20 = 80 open and 5 * 20 = 100 closed.
struct CurveRow {
  const char* name;
  int points;
  bool closed;
  int lines;
};
class DxfCurves : public DrawFormFiles, public testing::WithParamInterface<CurveRow> {};
TEST_P(DxfCurves, CurveBecomesTwentyLinesPerSpan) {
  std::vector<jv::tgPoint> pts;
  // A zigzag: (0, 0), (10, 5), (20, 0) and so on, so neighbouring spans never lie on one straight
  // line.
  for (int k = 0; k < GetParam().points; ++k) pts.push_back({10.0 * k, (k % 2) * 5.0});
  ASSERT_GE(jv::AddCurveElement(d(), 1, 0, 1, pts, GetParam().closed), 0);
  const auto es = Export();
  EXPECT_EQ(CountEntities(es, "LINE"), GetParam().lines);
  // The total equals the LINE count, so the curve adds no entity of another type.
  EXPECT_EQ(static_cast<int>(es.size()), GetParam().lines);
  // The first line starts at point 0.
  EXPECT_EQ(GroupValue(es.front(), " 10"), "0.000000000000");
}
INSTANTIATE_TEST_SUITE_P(Spans, DxfCurves,
                         testing::Values(CurveRow{"open_two", 2, false, 20}, CurveRow{"open_five", 5, false, 80},
                                         CurveRow{"closed_three", 3, true, 60},
                                         CurveRow{"closed_five", 5, true, 100}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(DrawFormFiles, RedDimensionIsWrittenInRedThroughout) {
  ASSERT_GE(jv::AddLinearDimensionElement(d(), 1, 1, 50, 20, 0, 0, 100, 0, std::numbers::pi / 2, 0, 6, 6, 0,
                                              0, 0, {"100", "", ""}),
            0);
  const auto es = Export();
  // Without this an empty export would pass the colour loop unchecked.
  ASSERT_FALSE(es.empty());
  EXPECT_GT(CountEntities(es, "TEXT"), 0);
  // Group 62 is the DXF colour number and 1 is red; the message names the type of the entity that
  // differs.
  for (const auto& e : es) EXPECT_EQ(GroupValue(e, " 62"), "1") << e.front().second;
}

TEST_F(DrawFormFiles, ExportDoesNotTouchModifiedOrTheName) {
  jv::AddLineElement(d(), 1, 0, 1, 0, 0, 10, 0);
  // Set by hand so that an export which cleared the flag, as a save might, would be noticed.
  d().Modified = true;
  Export();
  EXPECT_TRUE(d().Modified);
  EXPECT_EQ(d().FileName, "/w/plan.jv1");
  // The folder "missing" is never created, so the file cannot be opened and the failure has to
  // come back as false.
  EXPECT_FALSE(form->WriteDxfFile((dir / "missing" / "x.dxf").string()));
}

// One element of every type; the counts were checked once with a DXF
// library and are kept here so that a change of output shows.
TEST_F(DrawFormFiles, EveryElementTypeGivesTheKeptEntityCounts) {
  auto& dr = d();
  jv::AddPointElement(dr, 0, 1, 1);
  jv::AddLineElement(dr, 1, 1, 1, 0, 0, 50, 0);
  jv::AddCircleElement(dr, 2, 2, 1, 20, 20, 5);
  jv::AddArcElement(dr, 3, 3, 1, 40, 20, 5, 0, std::numbers::pi);
  jv::AddEllipseElement(dr, 4, 4, 1, 60, 20, 0.3, 10, 20, 0, 2 * std::numbers::pi);
  const std::vector<jv::tgPoint> pts = {{0, 40}, {10, 45}, {20, 40}};
  jv::AddCurveElement(dr, 5, 5, 1, pts, false);
  const std::vector<jv::tgP2> segs = {{0, 60, 10, 60}, {0, 62, 10, 62}};
  jv::AddHatchElement(dr, 6, 0, 1, segs);
  jv::AddTextElement(dr, {}, 7, 0, 80, 0, 3.5, "NOTE", "", 0);
  jv::AddSymbolElement(dr, 80, 80, 0, 1, "none.jvs");  // not found: no entity (the export names it)
  jv::AddLinearDimensionElement(dr, 1, 1, 50, 100, 0, 90, 100, 90, std::numbers::pi / 2, 0, 6, 6, 0, 0, 0,
                                    {"100", "", ""});
  jv::AddDiameterDimensionElement(dr, 3, 1, 30, 30, 20, 20, 5, 6, 6, 0, {"10", "", ""});
  jv::AddAngleDimensionElement(dr, 3, 1, 10, 10, 0, 0, 0, std::numbers::pi / 4, 0, 0, 6, 6, 0, 0, 0,
                                   {"45", "", ""});
  jv::AddLeaderNoteElement(dr, 2, 1, 120, 30, 110, 20, "LEADER", 6, 0);
  jv::AddArrowElement(dr, 2, 1, 120, 50, 130, 50, 9);
  jv::AddBalloonElement(dr, 2, 1, 150, 50, 140, 40, 5, "1", 7, 0);
  jv::AddLineElement(dr, 1, 6, 1, 0, 0, 50, 50);  // auxiliary: left out
  const auto path = dir / "all.dxf";
  ASSERT_TRUE(form->WriteDxfFile(path.string()));
  const auto es = DxfEntities(ReadAll(path));
  std::map<std::string, int> counts;
  for (const auto& e : es) ++counts[e.front().second];
  // The open curve through three points accounts for 2 * 20 = 40 of the lines. The six texts match
  // the six elements given a wording: the note, three dimensions, the leader and the balloon.
  // Comparing whole maps also catches a type that is not listed.
  const std::map<std::string, int> kept = {{"ARC", 4}, {"CIRCLE", 3}, {"ELLIPSE", 1}, {"LINE", 76}, {"POINT", 1}, {"TEXT", 6}};
  EXPECT_EQ(counts, kept);

  // Where a DXF library is at hand, it reads the file without complaint.
  const std::string python = jv::test::PythonWithEzdxf();
  JV_REQUIRE_INPUT(!python.empty(), "python3-ezdxf");
  // Audit errors exit with 1, and an exception while reading also ends in a non-zero status. The
  // counts are sorted by type name, the order in which std::map walks the kept ones.
  const std::string script = "import ezdxf,sys,collections\n"
                             "doc=ezdxf.readfile(sys.argv[1])\n"
                             "a=doc.audit()\n"
                             "c=collections.Counter(e.dxftype() for e in doc.modelspace())\n"
                             "print(' '.join(f'{k}={v}' for k,v in sorted(c.items())))\n"
                             "sys.exit(1 if a.has_errors else 0)\n";
  // The temporary stream closes at the end of the statement, so the script is complete on disk
  // before Python starts.
  std::ofstream(dir / "check.py") << script;
  const std::string out = (dir / "ezdxf.txt").string();
  const int rc = std::system((python + " " + (dir / "check.py").string() + " " + path.string() + " > " + out).c_str());
  EXPECT_EQ(rc, 0);
  std::string expected;
  for (const auto& [k, v] : kept) expected += (expected.empty() ? "" : " ") + k + "=" + std::to_string(v);
  // The added newline is the one Python's print puts after the counts.
  EXPECT_EQ(ReadAll(out), expected + "\n");
}

}  // namespace
