// Loading a drawing into the engine's picture while the main window runs:
// the busy cursor shows and input waits until the load has ended.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>

#include "app/main/picture_copies.h"
#include "app/print/emf_writer.h"

#include "import/dwg/fonts/truetype_glyphs.h"
#include "import/dwg/readers/picture_formats.h"
#include "main_window_fixture.h"
#include "tests/import/dwg/fonts/truetype_fixtures.h"
#include "tests/import/dwg/readers/stand_in_picture.h"
#include "required_inputs.h"

namespace {

using namespace jv::dwg;
using namespace jv::dwg::testing_fixtures;

// Adds to the main window fixture a way to queue a click on the drawing window from inside a
// running load.
class PictureLoadingTest : public MainWindowTest {
 protected:
  // Posts rather than sends: the three events wait in Qt's queue, which owns and deletes them,
  // until something runs the event loop. The held buttons are those after the event, so the press
  // lists the left button and the release lists none.
  void PostClick(QPoint p) {
    for (auto [type, button, held] :
         {std::tuple{QEvent::MouseMove, Qt::NoButton, Qt::MouseButtons()},
          std::tuple{QEvent::MouseButtonPress, Qt::LeftButton, Qt::MouseButtons(Qt::LeftButton)},
          std::tuple{QEvent::MouseButtonRelease, Qt::LeftButton, Qt::MouseButtons()}})
      QCoreApplication::postEvent(
          DrawForm, new QMouseEvent(type, QPointF(p), DrawForm->mapToGlobal(QPointF(p)), button, held, Qt::NoModifier));
  }
};

// The click is posted from within the load, after its first row. The element count must stay 0
// through all three rows and after LoadPicture returns; only processEvents may turn the click into
// the one point.
TEST_F(PictureLoadingTest, ClickDuringTheLoadIsHandledAfterIt) {
  CreateAndShowForms();
  ASSERT_EQ(main_->RunningCommand(), 1000);  // a click makes a point
  WriteFile("plan.tstp", "0\nEOF\n");
  StandInScript script;
  script.startTick = 0;
  script.rows = {{0, 0, 1, 1, 0, 1000}, {0, 0, 2, 2, 0, 2000}, {0, 0, 3, 3, 0, 3000}};
  struct Seen {
    size_t elements;
    int busy;
  };
  std::vector<Seen> seen;
  // The sample is taken after the click is posted, so even the first one would show a click
  // handled too early.
  script.afterRow = [&](size_t row) {
    if (row == 0) PostClick(DrawForm->rect().center());
    seen.push_back({DrawForm->drawing.Elements.size(), ui_.busyDepth});
  };
  // The factory holds script by reference, so the format is unregistered again before script goes
  // out of scope.
  RegisterFileFormat("tstp", "Stand-in", [&script] { return std::make_unique<StandInImage>(script); });
  std::unique_ptr<TcdDXFImage> picture = LoadPicture(Folder() + "plan.tstp");
  UnregisterFileFormat("tstp");
  ASSERT_EQ(seen.size(), 3u);
  for (const Seen& s : seen) {
    EXPECT_EQ(s.elements, 0u);
    EXPECT_EQ(s.busy, 1);
  }
  EXPECT_EQ(ui_.busyDepth, 0);
  EXPECT_EQ(DrawForm->drawing.Elements.size(), 0u);
  QApplication::processEvents();
  EXPECT_EQ(DrawForm->drawing.Elements.size(), 1u);
  EXPECT_EQ(picture->Converter->GetCount(csEntities), 3);
}

// The picture's own lines, as it paints them on any canvas.
class PainterCanvas : public TGraphicCanvas {
 public:
  explicit PainterCanvas(QPainter& p) : p_(p) {}
  void Polyline(const jv::dwg::TPoint* pts, size_t n, uint32_t color) override {
    QPolygon line;
    for (size_t i = 0; i < n; ++i) line << QPoint(pts[i].X, pts[i].Y);
    // The low byte is red and the third is blue: 0x0000FF gives pure red, 0xFF0000 pure blue.
    // Width 0 is Qt's cosmetic pen, one pixel wide under any transform.
    p_.setPen(QPen(QColor(int(color & 0xFF), int(color >> 8 & 0xFF), int(color >> 16 & 0xFF)), 0));
    p_.drawPolyline(line);
  }
  // The points of all loops lie one after another in pts, so `at` runs on across loops: with
  // counts {4, 3} the first loop takes points 0 to 3 and the second 4 to 6. They go into one path
  // because the fill rule acts between loops; filled one by one, an inner loop would cover its
  // hole.
  void PolyPolygon(const jv::dwg::TPoint* pts, const int* counts, size_t loops, uint32_t color,
                   TFillRule rule) override {
    QPainterPath path;
    path.setFillRule(rule == TFillRule::frWinding ? Qt::WindingFill : Qt::OddEvenFill);
    size_t at = 0;
    for (size_t l = 0; l < loops; ++l) {
      QPolygon loop;
      for (int i = 0; i < counts[l]; ++i, ++at) loop << QPoint(pts[at].X, pts[at].Y);
      path.addPolygon(loop);
      // addPolygon leaves the subpath open; without closing it the pen would miss the edge from
      // the last point back to the first.
      path.closeSubpath();
    }
    const QColor c(int(color & 0xFF), int(color >> 8 & 0xFF), int(color >> 16 & 0xFF));
    p_.setPen(QPen(c, 0));
    p_.setBrush(c);
    p_.drawPath(path);
  }

 private:
  QPainter& p_;
};

// Equality is by direction too: the same line drawn from its other end does not match, so the
// comparison also checks drawing order.
struct Segment {
  QPoint from, to;
  bool operator==(const Segment&) const = default;
};

// Filled loops, their points in order and the point count of each.
struct Area {
  // The points of all loops run together and `loops` says where to cut, so the same points split
  // differently compare unequal.
  std::vector<QPoint> points;
  std::vector<std::uint32_t> loops;
  bool winding = false;
  bool operator==(const Area&) const = default;
};

// Records what a picture draws instead of painting it. Colours are dropped, so comparisons made
// with it cover geometry, order and fill rule only.
class SegmentCanvas : public TGraphicCanvas {
 public:
  void Polyline(const jv::dwg::TPoint* pts, size_t n, uint32_t) override {
    // n points give n - 1 segments, each starting where the one before ended. Starting at 1 makes
    // zero points or a single point give none, with no n - 1 to wrap around.
    for (size_t i = 1; i < n; ++i) segments.push_back({{pts[i - 1].X, pts[i - 1].Y}, {pts[i].X, pts[i].Y}});
  }
  void PolyPolygon(const jv::dwg::TPoint* pts, const int* counts, size_t loops, uint32_t,
                   TFillRule rule) override {
    Area a;
    a.winding = rule == TFillRule::frWinding;
    size_t at = 0;
    for (size_t l = 0; l < loops; ++l) {
      a.loops.push_back(std::uint32_t(counts[l]));
      for (int i = 0; i < counts[l]; ++i, ++at) a.points.push_back({pts[at].X, pts[at].Y});
    }
    areas.push_back(std::move(a));
  }
  std::vector<Segment> segments;
  std::vector<Area> areas;
};

std::filesystem::path SampleDwg(const char* name) {
  return std::filesystem::path(JORVAK_SOURCE_DIR) / "../shared/testdata/dwg" / name;
}

// A drawing of lines and a text, and one of texts, hatches, bodies and an
// image beside its lines.
class PictureCopyTest : public testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    const std::filesystem::path sample = SampleDwg(GetParam());
    JV_REQUIRE_INPUT(std::filesystem::exists(sample), "sample " + std::filesystem::path(sample).string());
    picture_ = LoadPicture(sample.string());
    ASSERT_NE(picture_, nullptr);
  }
  // The order of these three matters: members are destroyed in reverse, so the picture goes first,
  // then the scope, and the services the scope refers to last.
  jv::RecordingUiServices ui_;
  jv::ScopedUi scope_{ui_};
  std::unique_ptr<TcdDXFImage> picture_;
};

TEST_P(PictureCopyTest, BitmapIsThePicturesOwnDrawing) {
  // Left null on purpose: the copy then has to take the picture's own size, unlike the sized image
  // further down.
  QImage copy;
  jv::AssignPictureToImage(*picture_, copy);
  ASSERT_EQ(copy.size(), QSize(picture_->GetWidth(), picture_->GetHeight()));

  QImage own(copy.size(), QImage::Format_RGB32);
  own.fill(Qt::white);
  {
    // The painter gets its own block so that it has finished with the image before the pixels are
    // read.
    QPainter p(&own);
    PainterCanvas canvas(p);
    picture_->StretchDraw(canvas, {0, 0, own.width(), own.height()});
  }
  // Counts pixels that are not white, since two blank images would also match pixel for pixel.
  int drawn = 0;
  for (int y = 0; y < own.height(); ++y)
    for (int x = 0; x < own.width(); ++x) {
      ASSERT_EQ(copy.pixel(x, y), own.pixel(x, y)) << x << "," << y;
      drawn += own.pixel(x, y) != qRgb(255, 255, 255);
    }
  EXPECT_GT(drawn, 0);

  // A given size is kept and drawn over whole.
  QImage wide(900, 200, QImage::Format_RGB32);
  jv::AssignPictureToImage(*picture_, wide);
  EXPECT_EQ(wide.size(), QSize(900, 200));
  bool anything = false;
  for (int y = 0; y < 200 && !anything; ++y)
    for (int x = 0; x < 900 && !anything; ++x) anything = wide.pixel(x, y) != qRgb(255, 255, 255);
  EXPECT_TRUE(anything);
}

// Copied with memcpy because `at` need not be aligned for a 32-bit read. There is no bounds check:
// the caller must know that at + 4 bytes are there.
std::uint32_t U32(const std::vector<std::uint8_t>& b, size_t at) {
  std::uint32_t v = 0;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

// Walks the metafile record by record, rebuilds segments and areas from it, and compares them with
// what the picture draws on a SegmentCanvas at the same size.
TEST_P(PictureCopyTest, MetafileHoldsThePicturesDrawing) {
  const std::vector<std::uint8_t> emf = jv::PictureMetafile(*picture_);
  ASSERT_GE(emf.size(), jv::kEmfHeaderBytes);
  EXPECT_EQ(U32(emf, 40), jv::kEmfSignature);
  EXPECT_EQ(U32(emf, 48), emf.size());

  // The lines read back from the records, pen position carried along, and
  // the filled areas with the fill mode set before them.
  std::vector<Segment> read;
  std::vector<Area> areas;
  bool winding = false;
  QPoint at;
  size_t pos = 0, records = 0;
  while (pos + 8 <= emf.size()) {
    const std::uint32_t type = U32(emf, pos), size = U32(emf, pos + 4);
    // The size counts the record's own 8 bytes of type and size. A smaller value, above all 0,
    // would keep the loop from moving on.
    ASSERT_GE(size, 8u);
    ASSERT_LE(pos + size, emf.size());
    const QPoint p(int(U32(emf, pos + 8)), int(U32(emf, pos + 12)));
    if (type == jv::kEmrMoveToEx) at = p;
    if (type == jv::kEmrLineTo) {
      read.push_back({at, p});
      // Each line starts where the last one ended, so a polyline of three points is one move and
      // two line records.
      at = p;
    }
    // 2 is the winding mode. The mode holds for every polygon after it until another record
    // changes it, hence a variable outside the loop.
    if (type == jv::kEmrSetPolyFillMode) winding = U32(emf, pos + 8) == 2;
    if (type == jv::kEmrPolygon || type == jv::kEmrPolyPolygon) {
      Area a;
      a.winding = winding;
      // 8 bytes of type and size and 16 of bounds. A polygon goes on with its point count and
      // points; a polypolygon with its loop count, total points, the count of each loop, then the
      // points. Loops of 4 and 3 points take q from 24 to 28, 32 and 40, then 7 points of 8 bytes
      // end at 96.
      size_t q = pos + 24;  // past the bounds
      const std::uint32_t loops = type == jv::kEmrPolygon ? 1 : U32(emf, q);
      if (type == jv::kEmrPolyPolygon) q += 4;
      const std::uint32_t total = U32(emf, q);
      q += 4;
      if (type == jv::kEmrPolygon) a.loops = {total};
      for (std::uint32_t l = 0; type == jv::kEmrPolyPolygon && l < loops; ++l, q += 4) a.loops.push_back(U32(emf, q));
      for (std::uint32_t i = 0; i < total; ++i, q += 8)
        a.points.push_back(QPoint(int(U32(emf, q)), int(U32(emf, q + 4))));
      // Ending exactly at the next record shows that the counts and the record's size agree.
      ASSERT_EQ(q, pos + size);
      areas.push_back(std::move(a));
    }
    pos += size;
    ++records;
  }
  EXPECT_EQ(pos, emf.size());
  // The header is itself a record, and the walk from 0 has counted it.
  EXPECT_EQ(U32(emf, 52), records);

  SegmentCanvas own;
  picture_->StretchDraw(own, {0, 0, picture_->GetWidth(), picture_->GetHeight()});
  // Lines of no length still make a record; the writer keeps them all.
  ASSERT_FALSE(own.segments.empty());
  EXPECT_EQ(read, own.segments);
  EXPECT_EQ(areas, own.areas);
}

// The sample with texts and hatches fills glyphs and the hatches' loops.
TEST(PictureCopies, TextsAndHatchesAreFilledInTheCopies) {
  const std::filesystem::path sample = SampleDwg("acadsharp/sample_AC1015.dwg");
  JV_REQUIRE_INPUT(std::filesystem::exists(sample), "sample " + std::filesystem::path(sample).string());
  jv::RecordingUiServices ui;
  jv::ScopedUi scope{ui};
  std::unique_ptr<TcdDXFImage> picture = LoadPicture(sample.string());
  ASSERT_NE(picture, nullptr);
  SegmentCanvas own;
  picture->StretchDraw(own, {0, 0, picture->GetWidth(), picture->GetHeight()});
  // The fill rule tells the two kinds apart: glyphs come with winding, hatches with odd-even.
  const auto count = [&](bool winding) {
    return std::count_if(own.areas.begin(), own.areas.end(), [&](const Area& a) { return a.winding == winding; });
  };
  EXPECT_GT(count(true), 20);  // glyphs of its texts
  EXPECT_GT(count(false), 0);  // its solid hatches
}

// A symbol face of no Latin letters standing in for "Symbol", as the
// office suite's font does where it is installed: the sample's diameter
// sign is drawn with it, and the picture keeps its size. Its texts once
// grew billions of units high, and the picture drew nothing else.
TEST(PictureCopies, SymbolStandInDrawsTheDiameterSignAndKeepsThePicture) {
  const std::filesystem::path sample = SampleDwg("acadsharp/sample_AC1015.dwg");
  JV_REQUIRE_INPUT(std::filesystem::exists(sample), "sample " + std::filesystem::path(sample).string());
  jv::RecordingUiServices ui;
  jv::ScopedUi scope{ui};
  std::pair<int, int> plain;  // width, height
  {
    std::unique_ptr<TcdDXFImage> picture = LoadPicture(sample.string());
    ASSERT_NE(picture, nullptr);
    plain = {picture->GetWidth(), picture->GetHeight()};
  }  // its glyph sets go with it: the next picture makes its own

  const TestFace face = UnicodeSymbolFace();
  // Declared ahead of the picture, so the private fonts are in place when it loads and outlast it.
  PrivateFontConfig fonts({face}, StandInRule("Symbol", face.family));
  ASSERT_TRUE(fonts.ok());
  std::unique_ptr<TcdDXFImage> picture = LoadPicture(sample.string());
  ASSERT_NE(picture, nullptr);
  ASSERT_EQ(std::pair(picture->GetWidth(), picture->GetHeight()), plain);

  const TcdContainerOfTextGlyphs& sets = ContainerOfTextGlyphs();
  const TcdTextGlyph* symbol = sets.GetTextGlyph(sets.IndexOf("Symbol", 0));
  ASSERT_NE(symbol, nullptr);
  ASSERT_NE(symbol->Face(), nullptr);
  EXPECT_NE(symbol->Face()->FileName().find("jorvak-fonts-"), std::string::npos) << symbol->Face()->FileName();
  const TcdGlyph* sign = symbol->GetGlyph(0xC6);
  ASSERT_NE(sign, nullptr);
  // A glyph can be found and still have no outline, which would draw nothing.
  EXPECT_FALSE(sign->Contours.empty());

  QImage copy;
  jv::AssignPictureToImage(*picture, copy);
  int drawn = 0;
  for (int y = 0; y < copy.height(); ++y)
    for (int x = 0; x < copy.width(); ++x) drawn += copy.pixel(x, y) != qRgb(255, 255, 255);
  EXPECT_GT(drawn, 0);
}

INSTANTIATE_TEST_SUITE_P(Samples, PictureCopyTest,
                         testing::Values("libredwg/sample_2000.dwg", "acadsharp/sample_AC1015.dwg"),
                         [](const auto& i) {
                           std::string n = std::filesystem::path(i.param).stem().string();
                           // Test names may hold only letters, digits and underscores. The cast is
                           // needed because isalnum is undefined for negative char values. Folders
                           // are dropped by stem(), so two samples of the same file name would
                           // clash.
                           std::replace_if(n.begin(), n.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
                           return n;
                         });

TEST(PictureCopies, EmptyPictureGivesNothing) {
  struct Empty : TcdDXFImage {
    bool GetEmpty() const override { return true; }
  } empty;
  // Starts as a real image, so a null result shows that the old content was cleared and not merely
  // left alone.
  QImage image(10, 10, QImage::Format_RGB32);
  jv::AssignPictureToImage(empty, image);
  EXPECT_TRUE(image.isNull());
  EXPECT_TRUE(jv::PictureMetafile(empty).empty());
}

}  // namespace
