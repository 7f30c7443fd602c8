// The picture's own drawing of what is more than lines: texts as filled
// glyphs, solid hatches as filled loops, pattern hatches as their lines,
// OLE objects as their frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <tuple>
#include <unistd.h>
#include <vector>

#include "import/dwg/model/drawn_entities.h"
#include "import/dwg/model/groups.h"
#include "import/dwg/model/hatches.h"
#include "import/dwg/readers/dxf_image.h"
#include "import/dwg/readers/picture_formats.h"
#include "platform/ui/recording_ui_services.h"
#include "tests/import/dwg/readers/seed_files.h"
#include "required_inputs.h"

namespace jv::dwg {
namespace {

namespace fs = std::filesystem;

struct Area {
  std::vector<TPoint> points;
  std::vector<int> loops;
  TFillRule rule;
};

using Segment = std::tuple<int, int, int, int>;

class RecordingCanvas : public TGraphicCanvas {
 public:
  void Polyline(const TPoint* P, size_t N, uint32_t) override {
    for (size_t i = 1; i < N; ++i) segments.push_back({P[i - 1].X, P[i - 1].Y, P[i].X, P[i].Y});
  }
  void PolyPolygon(const TPoint* P, const int* Counts, size_t Loops, uint32_t, TFillRule Rule) override {
    Area a{{}, {Counts, Counts + Loops}, Rule};
    int total = 0;
    for (size_t l = 0; l < Loops; ++l) total += Counts[l];
    a.points.assign(P, P + total);
    areas.push_back(std::move(a));
  }
  int Count(TFillRule Rule) const {
    return static_cast<int>(std::count_if(areas.begin(), areas.end(), [&](const Area& a) { return a.rule == Rule; }));
  }
  std::vector<Segment> segments;
  std::vector<Area> areas;
};

// The picture stretched over a rectangle 1000 pixels wide.
TRect Paint(const TcdDXFImage& Image, TGraphicCanvas& Canvas) {
  const TRect r{0, 0, 1000, static_cast<int>(std::lround(1000 * Image.AbsHeight() / Image.AbsWidth()))};
  Image.StretchDraw(Canvas, r);
  return r;
}

bool Inside(const TPoint& P, const TRect& R, int Slack, int Below = 0) {
  return P.X >= R.Left - Slack && P.X <= R.Right + Slack && P.Y >= R.Top - Slack && P.Y <= R.Bottom + Slack + Below;
}

// The drawing of one kind of entity, alone in a DXF file.
struct DrawCase {
  const char* name;
  const char* entities;
  int windingAreas;           // glyphs filled
  std::vector<int> loops;     // loops of the one hatch fill, none without
  int minSegments, maxSegments;
  int below = 0;  // pixels a line may lie under the box: an underline runs at the descent of "y"
};
void PrintTo(const DrawCase& c, std::ostream* os) { *os << c.name; }

class PictureDrawingTest : public testing::TestWithParam<DrawCase> {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("jorvak_picture_drawing_" + std::to_string(::getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  std::unique_ptr<TcdDXFImage> Load(const std::string& Entities) {
    const fs::path file = folder_ / "one.dxf";
    std::ofstream(file, std::ios::binary) << "0\nSECTION\n2\nENTITIES\n" << Entities << "0\nENDSEC\n0\nEOF\n";
    return LoadPicture(file.string());
  }

  RecordingUiServices ui_;
  ScopedUi scope_{ui_};
  fs::path folder_;
};

TEST_P(PictureDrawingTest, DrawsTheEntityWhereItsBoxIs) {
  const DrawCase& c = GetParam();
  std::unique_ptr<TcdDXFImage> picture = Load(c.entities);
  ASSERT_TRUE(picture);
  RecordingCanvas canvas;
  Paint(*picture, canvas);

  EXPECT_EQ(canvas.Count(TFillRule::frWinding), c.windingAreas);
  if (c.loops.empty()) {
    EXPECT_EQ(canvas.Count(TFillRule::frAlternate), 0);
  } else {
    ASSERT_EQ(canvas.Count(TFillRule::frAlternate), 1);
    for (const Area& a : canvas.areas) {
      if (a.rule == TFillRule::frAlternate) EXPECT_EQ(a.loops, c.loops);
    }
  }
  EXPECT_GE(static_cast<int>(canvas.segments.size()), c.minSegments);
  EXPECT_LE(static_cast<int>(canvas.segments.size()), c.maxSegments);

  // Everything drawn lies in the boxes of the entities, as the painting
  // matrix takes them.
  picture->Params = picture->PaintedParams;
  TcdDXFConverter& conv = *picture->Converter;
  std::vector<TRect> boxes;
  for (int i = 0; i < conv.GetCount(csEntities); ++i) {
    const TFRect box = conv.GetEntity(i)->GetBox();
    if (!IsBadRect(box)) boxes.push_back(picture->GetRect(box));
  }
  const auto inBoxes = [&](const TPoint& p, int below = 0) {
    return std::any_of(boxes.begin(), boxes.end(), [&](const TRect& r) { return Inside(p, r, 2, below); });
  };
  for (const Area& a : canvas.areas)
    for (const TPoint& p : a.points) EXPECT_TRUE(inBoxes(p)) << p.X << "," << p.Y;
  for (const auto& [x0, y0, x1, y1] : canvas.segments) {
    EXPECT_TRUE(inBoxes({x0, y0}, c.below)) << x0 << "," << y0;
    EXPECT_TRUE(inBoxes({x1, y1}, c.below)) << x1 << "," << y1;
  }
}

constexpr const char* kSolidWithIsland =
    "0\nHATCH\n8\n0\n10\n0\n20\n0\n30\n0\n210\n0\n220\n0\n230\n1\n2\nSOLID\n70\n1\n71\n0\n91\n2\n"
    "92\n3\n72\n0\n73\n1\n93\n4\n10\n0\n20\n0\n10\n40\n20\n0\n10\n40\n20\n20\n10\n0\n20\n20\n97\n0\n"
    "92\n2\n72\n0\n73\n1\n93\n4\n10\n10\n20\n5\n10\n30\n20\n5\n10\n30\n20\n15\n10\n10\n20\n15\n97\n0\n"
    "75\n0\n76\n1\n98\n0\n";

INSTANTIATE_TEST_SUITE_P(
    Kinds, PictureDrawingTest,
    testing::Values(
        DrawCase{"TextFillsOneAreaPerGlyph", "0\nTEXT\n8\n0\n10\n0\n20\n0\n40\n10\n1\nHI\n", 2, {}, 0, 0},
        DrawCase{"UnderlinedTextAddsItsLine", "0\nTEXT\n8\n0\n10\n0\n20\n0\n40\n10\n1\n%%uHI\n", 2, {}, 1, 2, 200},
        DrawCase{"MTextFillsItsGlyphs", "0\nMTEXT\n8\n0\n10\n0\n20\n0\n40\n10\n41\n100\n1\nAB\n", 2, {}, 0, 0},
        DrawCase{"BlankTextDrawsNothing",
                 "0\nTEXT\n8\n0\n10\n0\n20\n0\n40\n10\n1\n   \n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n5\n21\n0\n", 0, {}, 1, 1},
        DrawCase{"SolidHatchFillsItsLoopsTogether", kSolidWithIsland, 0, {4, 4}, 0, 0},
        DrawCase{"OleObjectShowsItsFrame", "0\nOLE2FRAME\n8\n0\n10\n0\n20\n10\n11\n20\n21\n0\n71\n2\n", 0, {}, 4, 4},
        // A thickness draws the raised copy as a path of its own: three
        // sides and their copies when closed, two and two when open (no
        // line from the end to the copy's start).
        DrawCase{"ClosedThickPolylineDrawsEverySideTwice",
                 "0\nLWPOLYLINE\n8\n0\n39\n2\n90\n3\n70\n1\n10\n0\n20\n0\n10\n10\n20\n0\n10\n10\n20\n10\n", 0, {},
                 6, 6},
        DrawCase{"OpenThickPolylineGainsNoSide",
                 "0\nLWPOLYLINE\n8\n0\n39\n2\n90\n3\n70\n0\n10\n0\n20\n0\n10\n10\n20\n0\n10\n10\n20\n10\n", 0, {},
                 4, 4}),
    [](const auto& i) { return std::string(i.param.name); });

fs::path DrawingSamples() { return fs::path(TestFolder("JORVAK_TESTDATA", JORVAK_TESTDATA_FALLBACK)) / "dwg"; }

// A drawing of many kinds: every pattern line the model generated for a
// hatch of the model space is drawn, so is every wire of its bodies, and
// every text of it fills glyphs inside its box.
TEST(PictureDrawingSample, HatchLinesBodiesAndTextsOfTheModelAreDrawn) {
  const fs::path path = DrawingSamples() / "acadsharp/sample_AC1015.dwg";
  JV_REQUIRE_INPUT(fs::exists(path), "sample " + std::filesystem::path(path).string());
  RecordingUiServices ui;
  ScopedUi scope{ui};
  std::unique_ptr<TcdDXFImage> picture = LoadPicture(path.string());
  ASSERT_TRUE(picture);
  RecordingCanvas canvas;
  Paint(*picture, canvas);
  picture->Params = picture->PaintedParams;

  const std::set<Segment> drawn(canvas.segments.begin(), canvas.segments.end());
  TcdDXFConverter& conv = *picture->Converter;
  size_t hatchLines = 0, texts = 0, wires = 0;
  for (int i = 0; i < conv.GetCount(csEntities); ++i) {
    TcdDXFEntity* e = conv.GetEntity(i);
    if (e->GetPaperSpace() != conv.CurrentPaperSpace || !e->GetVisibility()) continue;
    if (auto* h = dynamic_cast<TcdCADHatch*>(e); h && !h->HasOwnPlane()) {
      for (size_t k = 0; k + 1 < h->FillSegments.size(); k += 2, ++hatchLines) {
        const TPoint a = picture->GetPoint(h->FillSegments[k]), b = picture->GetPoint(h->FillSegments[k + 1]);
        EXPECT_TRUE(drawn.count({a.X, a.Y, b.X, b.Y})) << "hatch line " << k / 2 << " of entity " << i;
      }
    } else if (auto* body = dynamic_cast<TcdDXFACISEntity*>(e)) {
      // The wires decoded from the body: lines and the first piece of
      // each curve.
      for (const auto& wire : body->Entities) {
        const auto* curve = dynamic_cast<const TcdDXFPolyline*>(wire.get());
        const auto* line = dynamic_cast<const TcdDXFLine*>(wire.get());
        if (!line && !(curve && curve->PolyPoints.size() >= 2)) continue;
        const TPoint a = picture->GetPoint(line ? line->Point1 : curve->PolyPoints[0]);
        const TPoint b = picture->GetPoint(line ? line->Point2 : curve->PolyPoints[1]);
        EXPECT_TRUE(drawn.count({a.X, a.Y, b.X, b.Y})) << "wire of entity " << i;
        ++wires;
      }
    } else if (auto* t = dynamic_cast<TcdDXFText*>(e); t && !t->MText && !IsBadRect(t->Box)) {
      ++texts;
      const TRect box = picture->GetRect(t->Box);
      const bool filled = std::any_of(canvas.areas.begin(), canvas.areas.end(), [&](const Area& a) {
        return a.rule == TFillRule::frWinding &&
               std::all_of(a.points.begin(), a.points.end(), [&](const TPoint& p) { return Inside(p, box, 2); });
      });
      EXPECT_TRUE(filled) << "text " << t->Text;
    }
  }
  EXPECT_GT(hatchLines, 0u);
  EXPECT_GT(texts, 0u);
  EXPECT_GT(wires, 0u);
}

}  // namespace
}  // namespace jv::dwg
