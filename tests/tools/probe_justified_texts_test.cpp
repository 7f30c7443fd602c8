// Texts justified right, centred or aligned stand where the drawing draws
// them. They were placed by the CAD engine's own font measure, which took a
// Japanese text about 1.4 times as wide as the window draws it and a Latin
// one about 0.8 times: a Japanese title aligned right at x 0 ended near
// x -19 and a Latin one ran 10 past its point. The DXF-read item read no
// justification at all and started every text at its first point. Each
// note is measured as the window sets it (each byte half its size wide)
// against the point its text is justified on, on every road.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/text/cp932.h"
#include "probe_import_samples.h"
#include "probe_open_drawing.h"
#include "probe_runner.h"
#include "required_inputs.h"
#include "temp_folder.h"

// Named: the probe's test files are also built as one unit.
namespace probe_justified_texts {

using probe_import::Geom;
using probe_open::kDxfWays;
using probe_open::kEngineWays;
using probe_open::OpenDrawing;
using probe_open::ReadBy;
using probe_open::WayRow;
using probe_test::DumpField;
using probe_test::LinesStartingWith;
using probe_test::ProbeOutput;
using probe_test::Shell;

// Closer than any road's fault came (the smallest, a dimension's text of
// 0.28, sat 0.008 off its middle); the dump gives six decimals.
constexpr double kTolerance = 1e-4;

enum class Just { Left, Right, Centre, Spans };

// A note and the point its text is justified on.
struct Placed {
  const char* text;  // UTF-8
  int nth;           // of the notes holding it, in the dump's order
  Just just;
  double x, y;             // Spans: the first point
  double x2 = 0, y2 = 0;   // Spans: the second
};

struct JustifiedRow {
  const char* name;
  const char* shared;  // under ../shared, else `written`
  std::string written;
  std::vector<Placed> placed;
  // The notes are runs of one line: each starts where the one before it
  // ends.
  bool runs = false;
};
void PrintTo(const JustifiedRow& row, std::ostream* os) { *os << row.name; }

// A record of `kind` and its groups, as a file writes them.
std::string Record(const char* kind, std::initializer_list<std::pair<int, const char*>> groups) {
  std::string s = std::string("0\n") + kind + "\n8\n0\n";
  for (const auto& [code, value] : groups) s += std::to_string(code) + "\n" + value + "\n";
  return s;
}
std::string Entities(const std::string& records, const std::string& blocks = "") {
  const std::string head = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n";
  return head + (blocks.empty() ? "" : "0\nSECTION\n2\nBLOCKS\n" + blocks + "0\nENDSEC\n") +
         "0\nSECTION\n2\nENTITIES\n" + records + "0\nENDSEC\n0\nEOF\n";
}

const char* const kHyoumen = "\\U+8868\\U+9762\\U+51E6\\U+7406";  // 表面処理

// TEXTs of every justification the window can follow, one at each point.
std::string Texts() {
  return Entities(
      Record("TEXT", {{10, "0"}, {20, "0"}, {40, "3.5"}, {1, "Middle"}, {72, "4"}, {11, "0"}, {21, "0"}}) +
      Record("TEXT", {{10, "20"}, {20, "0"}, {40, "3.5"}, {50, "90"}, {1, "Turned"}, {72, "2"}, {11, "20"},
                      {21, "0"}}) +
      Record("TEXT", {{10, "40"}, {20, "0"}, {40, "3.5"}, {1, "Top right"}, {72, "2"}, {73, "3"}, {11, "40"},
                      {21, "0"}}) +
      Record("TEXT", {{10, "60"}, {20, "0"}, {40, "3.5"}, {1, "Bottom centre"}, {72, "1"}, {73, "1"},
                      {11, "60"}, {21, "0"}}) +
      // a full-width text narrowed: its cell is 0.8 of its height
      Record("TEXT", {{10, "80"}, {20, "0"}, {40, "3.5"}, {41, "0.8"}, {1, kHyoumen}, {72, "2"}, {11, "80"},
                      {21, "0"}}) +
      Record("TEXT", {{10, "0"}, {20, "-20"}, {40, "3.5"}, {1, "Aligned"}, {72, "3"}, {11, "40"}, {21, "-20"}}) +
      Record("TEXT", {{10, "0"}, {20, "-40"}, {40, "3.5"}, {1, "\\U+6574\\U+5217"}, {72, "3"}, {11, "40"},
                      {21, "-40"}}) +
      Record("TEXT", {{10, "0"}, {20, "-60"}, {40, "3.5"}, {1, "\\U+9069\\U+5408"}, {72, "5"}, {11, "40"},
                      {21, "-60"}}) +
      // aligned along its points, which its rotation (none given) does not
      // follow
      Record("TEXT", {{10, "0"}, {20, "-100"}, {40, "3.5"}, {1, "Slanted"}, {72, "3"}, {11, "30"}, {21, "-60"}}));
}

// A block's attribute aligned right, and a block's text centred, placed
// straight and turned.
std::string Blocks() {
  const std::string blocks =
      Record("BLOCK", {{2, "A"}, {70, "2"}, {10, "0"}, {20, "0"}}) +
      Record("ATTDEF", {{10, "0"}, {20, "0"}, {40, "3.5"}, {1, "x"}, {3, "p"}, {2, "TAG"}, {70, "0"}, {72, "2"},
                        {11, "0"}, {21, "0"}}) +
      Record("ENDBLK", {}) + Record("BLOCK", {{2, "T"}, {70, "0"}, {10, "0"}, {20, "0"}}) +
      Record("TEXT", {{10, "0"}, {20, "0"}, {40, "3.5"}, {1, "In a block"}, {72, "1"}, {11, "0"}, {21, "0"}}) +
      Record("ENDBLK", {});
  return Entities(Record("INSERT", {{66, "1"}, {2, "A"}, {10, "10"}, {20, "10"}}) +
                      Record("ATTRIB", {{10, "10"}, {20, "10"}, {40, "3.5"}, {1, "Attribute value"}, {2, "TAG"},
                                        {70, "0"}, {72, "2"}, {11, "10"}, {21, "10"}}) +
                      Record("SEQEND", {}) + Record("INSERT", {{2, "T"}, {10, "10"}, {20, "50"}}) +
                      Record("INSERT", {{2, "T"}, {10, "60"}, {20, "50"}, {50, "90"}}),
                  blocks);
}

const JustifiedRow kEveryRoad[] = {
    // the user's case: right at (0, 100), centred at (0, 80), a Latin one
    // right at (0, 60)
    {"case_texts",
     "cases/reads14/t_ja_align.dxf",
     "",
     {{"3. 表面処理 三価クロメート", 0, Just::Right, 0, 100},
      {"3. 表面処理 三価クロメート", 1, Just::Centre, 0, 80},
      {"Surface finish zinc", 0, Just::Right, 0, 60}}},
    {"texts",
     nullptr,
     Texts(),
     {{"Middle", 0, Just::Centre, 0, 0},
      {"Turned", 0, Just::Right, 20, 0},
      {"Top right", 0, Just::Right, 40, 0},
      {"Bottom centre", 0, Just::Centre, 60, 0},
      {"表面処理", 0, Just::Right, 80, 0},
      // aligned: scaled whole to span its points
      {"Aligned", 0, Just::Spans, 0, -20, 40, -20},
      {"整列", 0, Just::Spans, 0, -40, 40, -40},
      // fitted: the note keeps its height, full-width or not, and runs
      // from its first point
      {"適合", 0, Just::Left, 0, -60},
      {"Slanted", 0, Just::Spans, 0, -100, 30, -60}}},
    {"blocks",
     nullptr,
     Blocks(),
     {{"Attribute value", 0, Just::Right, 10, 10},
      {"In a block", 0, Just::Centre, 10, 50},
      {"In a block", 1, Just::Centre, 60, 50}}},
};

// What the DXF-read item does not read (MTEXT, dimensions it draws as its
// own) and DWG drawings.
const JustifiedRow kEngineRoads[] = {
    // the user's case: attached top right at (0, 100), 60 wide
    {"case_mtext",
     "cases/reads14/mt9_ja_right.dxf",
     "",
     {{"3. 表面処理 三価クロメート", 0, Just::Right, 0, 100}}},
    {"mtext",
     nullptr,
     Entities(Record("MTEXT", {{10, "0"}, {20, "0"}, {40, "3.5"}, {41, "80"}, {71, "2"}, {1, "Centred note"}}) +
              Record("MTEXT", {{10, "0"}, {20, "-20"}, {40, "3.5"}, {71, "6"}, {1, "Right note"}})),
     {{"Centred note", 0, Just::Centre, 0, 0}, {"Right note", 0, Just::Right, 0, -20}}},
    // every line at the attachment point: without a width, and where a
    // word passes it
    {"mtext_lines",
     nullptr,
     Entities(Record("MTEXT", {{10, "0"}, {20, "0"}, {40, "3.5"}, {71, "5"}, {1, "A longer first line\\PShort"}}) +
              Record("MTEXT", {{10, "0"}, {20, "-20"}, {40, "3.5"}, {41, "30"}, {71, "3"},
                               {1, "Averyveryverylongword\\PTail"}})),
     {{"A longer first line", 0, Just::Centre, 0, 0},
      {"Short", 0, Just::Centre, 0, 0},
      {"Averyveryverylongword", 0, Just::Right, 0, -20},
      {"Tail", 0, Just::Right, 0, -20}}},
    // runs of other fonts set end to end, the line aligned right
    {"mtext_latin_runs",
     nullptr,
     Entities(Record("MTEXT", {{10, "0"}, {20, "0"}, {40, "3.5"}, {41, "100"}, {71, "3"},
                               {1, "ABC{\\fArial|b1;DEF}GHI"}})),
     {{"GHI", 0, Just::Right, 0, 0}},
     true},
    {"mtext_japanese_runs",
     nullptr,
     Entities(Record("MTEXT", {{10, "0"}, {20, "0"}, {40, "3.5"}, {71, "3"},
                               {1, "AB{\\fArial|b1;\\U+8868\\U+9762}CD"}})),
     {{"CD", 0, Just::Right, 0, 0}},
     true},
    // a linear dimension without its block: the text on the middle of its line
    {"dimension_without_block",
     nullptr,
     Entities(Record("DIMENSION", {{10, "100"}, {20, "20"}, {11, "50"}, {21, "20"}, {70, "0"}, {13, "0"}, {23, "0"},
                                   {14, "100"}, {24, "0"}})),
     {{"100.0000", 0, Just::Centre, 50, 20}}},
    // a dimension's text centred on its middle, turned 30 degrees, and a
    // note of two lines attached middle right
    {"dwg_drawing",
     "testdata/dwg/acadsharp/sample_AC1015.dwg",
     "",
     {{"46,72", 0, Just::Centre, 339.0659510877516, 34.45477396013389},
      {"this is a Mtext", 2, Just::Right, 199.3303423240288, 15.32610174482911},
      {"with multiple lines", 2, Just::Right, 199.3303423240288, 15.32610174482911}}},
};

struct Note {
  double x, y, angle, size;
  std::string text;
  // Its length as the window sets it: each byte half the size wide.
  double Length() const { return size * 0.5 * double(jv::Cp932FromUtf8Replacing(text).size()); }
  // How far along its direction `px, py` lies from its start.
  double Along(double px, double py) const { return (px - x) * std::cos(angle) + (py - y) * std::sin(angle); }
};

std::vector<Note> Notes(const std::string& out) {
  std::vector<Note> notes;
  for (const std::string& e : LinesStartingWith(out, "element ")) {
    if (e.find(" type=32 ") == std::string::npos) continue;
    const std::vector<double> g = Geom(e);
    if (g.size() >= 4) notes.push_back({g[0], g[1], g[2], g[3], DumpField(e, "text1")});
  }
  return notes;
}

void ExpectPlaced(const std::vector<Note>& notes, const Placed& p) {
  SCOPED_TRACE(p.text);
  int seen = 0;
  const Note* note = nullptr;
  for (const Note& n : notes)
    if (n.text == p.text && seen++ == p.nth) note = &n;
  ASSERT_NE(note, nullptr) << "no such note";
  const double length = note->Length(), along = note->Along(p.x, p.y);
  switch (p.just) {
    case Just::Left: EXPECT_NEAR(along, 0, kTolerance) << "it does not start at its point"; break;
    case Just::Right: EXPECT_NEAR(along, length, kTolerance) << "its end lies off its point"; break;
    case Just::Centre: EXPECT_NEAR(along, length / 2, kTolerance) << "its middle lies off its point"; break;
    case Just::Spans:
      EXPECT_NEAR(along, 0, kTolerance) << "it does not start at its first point";
      EXPECT_NEAR(note->Along(p.x2, p.y2), length, kTolerance) << "it does not reach its second point";
      break;
  }
}

class JustifiedTexts : public testing::TestWithParam<std::tuple<JustifiedRow, WayRow>> {};

TEST_P(JustifiedTexts, StandWhereTheyAreDrawn) {
  const auto& [row, way] = GetParam();
  TempFolder temp("jv_probe_justified_texts");
  std::string file = temp.File("read.dxf");
  if (row.shared) {
    const probe_import::fs::path data = probe_import::Samples();
    file = data.empty() ? "" : (data.parent_path() / row.shared).string();
    JV_REQUIRE_INPUT(!file.empty() && probe_import::fs::exists(file), row.shared);
  } else {
    temp.Write("read.dxf", row.written);
  }
  const OpenDrawing open(temp);
  const ProbeOutput r = ReadBy(way.way, open, file);
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  const std::vector<Note> notes = Notes(r.out);
  for (const Placed& p : row.placed) ExpectPlaced(notes, p);
  if (!row.runs) return;
  ASSERT_GE(notes.size(), 2u);
  for (size_t k = 1; k < notes.size(); ++k)
    EXPECT_NEAR(notes[k - 1].Along(notes[k].x, notes[k].y), notes[k - 1].Length(), kTolerance)
        << notes[k].text << " does not start where " << notes[k - 1].text << " ends";
}

INSTANTIATE_TEST_SUITE_P(EveryRoad, JustifiedTexts,
                         testing::Combine(testing::ValuesIn(kEveryRoad), testing::ValuesIn(kDxfWays)),
                         probe_open::RowOnWayName);
INSTANTIATE_TEST_SUITE_P(EngineRoads, JustifiedTexts,
                         testing::Combine(testing::ValuesIn(kEngineRoads), testing::ValuesIn(kEngineWays)),
                         probe_open::RowOnWayName);

// The columns of the image with ink in rows `top` to `bottom` (the
// screen's colour is that of the corner), but for those of the line at
// `line`.
struct Columns {
  int left = -1, right = -1;
};
Columns InkColumns(const QImage& image, int top, int bottom, int line) {
  const QRgb screen = image.pixel(0, 0);
  Columns c;
  for (int x = 0; x < image.width(); ++x) {
    if (std::abs(x - line) <= 1) continue;
    for (int y = std::max(top, 0); y <= std::min(bottom, image.height() - 1); ++y)
      if (qGray(image.pixel(x, y)) < qGray(screen) / 2) {
        if (c.left < 0) c.left = x;
        c.right = x;
        break;
      }
  }
  return c;
}

class JustifiedTextsInTheWindow : public testing::TestWithParam<WayRow> {};

// The user's case as the window shows it, the line x = 0 through the
// three texts' points: the letters of the texts aligned right end at the
// line, those of the centred one stand as far either side of it, within
// half a letter (the letters' own margins).
TEST_P(JustifiedTextsInTheWindow, EndAtOrStraddleTheLine) {
  const probe_import::fs::path file = probe_import::SharedCase("reads14/t_ja_align.dxf");
  JV_REQUIRE_INPUT(!file.empty(), "shared cases");
  TempFolder temp("jv_probe_justified_window");
  const std::string png = temp.File("w.png");
  // (-10, 80) at the window's centre, about 10 pixels a millimetre
  const std::string view = "view 3 -10 80\n";
  const bool item = GetParam().way == probe_open::Way::DxfReadItem;
  const ProbeOutput r =
      item ? probe_test::ProbeScript("file " + file.string() + "\naction DXFReadItem\n" + view, "--png " + Shell(png))
           : probe_test::ProbeScript(view, "--open " + Shell(file.string()) + " --png " + Shell(png));
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  const QImage image(QString::fromStdString(png));
  ASSERT_FALSE(image.isNull());
  // The line x = 0 from y 50 to 110: the darkest column, and its rows give
  // the scale.
  int line = -1, top = -1, bottom = -1, most = 0;
  for (int x = 0; x < image.width(); ++x) {
    int dark = 0, first = -1, last = -1;
    for (int y = 0; y < image.height(); ++y)
      if (qGray(image.pixel(x, y)) < 64) {
        ++dark;
        if (first < 0) first = y;
        last = y;
      }
    if (dark > most) most = dark, line = x, top = first, bottom = last;
  }
  ASSERT_GT(most, 300) << "the line x = 0 is not drawn";
  const double perMm = double(bottom - top) / 60;
  const auto row = [&](double y) { return top + int(std::lround((110 - y) * perMm)); };
  // half a letter of the Japanese notes (size 3.5, letters half as wide)
  const double halfLetter = 0.5 * 0.5 * 3.5 * perMm;
  // Each text's letters stand in the band of its capitals above its point.
  struct Text {
    const char* name;
    double y;
    bool centred;
  };
  for (const Text& t : {Text{"japanese_right", 100, false}, Text{"japanese_centred", 80, true},
                        Text{"latin_right", 60, false}}) {
    SCOPED_TRACE(t.name);
    const Columns ink = InkColumns(image, row(t.y + 3.5), row(t.y), line);
    ASSERT_GE(ink.left, 0) << "nothing drawn";
    if (t.centred) {
      EXPECT_NEAR((ink.left + ink.right) / 2.0, line, halfLetter);
    } else {
      EXPECT_LE(ink.right, line + 1);
      EXPECT_GE(ink.right, line - halfLetter);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Probe, JustifiedTextsInTheWindow,
                         testing::Values(WayRow{"open", probe_open::Way::Open},
                                         WayRow{"dxf_read_item", probe_open::Way::DxfReadItem}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace probe_justified_texts
