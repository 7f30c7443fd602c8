// The enhanced metafile of a page, read back with a walk over the public
// record layout written here by hand: header fields, every record's size,
// the object records and the end-of-file record.
#include "app/print/emf_writer.h"

#include "qt_test_application.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>

namespace {

using jv::PageFigure;

std::uint32_t U32(const std::vector<std::uint8_t>& b, size_t at) {
  std::uint32_t v = 0;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}
std::int32_t I32(const std::vector<std::uint8_t>& b, size_t at) { return std::int32_t(U32(b, at)); }

struct Record {
  std::uint32_t type, size;
  size_t at;
};

// Walks the records; fails the test on a size that breaks the layout.
std::vector<Record> Walk(const std::vector<std::uint8_t>& b) {
  std::vector<Record> out;
  size_t at = 0;
  while (at + 8 <= b.size()) {
    const Record r{U32(b, at), U32(b, at + 4), at};
    EXPECT_GE(r.size, 8u) << "record at " << at;
    EXPECT_EQ(r.size % 4, 0u) << "record at " << at;
    EXPECT_LE(at + r.size, b.size()) << "record at " << at;
    if (r.size < 8 || at + r.size > b.size()) break;
    out.push_back(r);
    at += r.size;
  }
  EXPECT_EQ(at, b.size());
  return out;
}

jv::RecordedPage SamplePage() {
  jv::RecordedPage page;
  page.Width = 2970;
  page.Height = 2100;
  PageFigure line;
  line.points = {{100, 200}, {900, 200}};
  line.penWidth = 2;
  page.Figures.push_back(line);
  PageFigure tri;
  tri.kind = PageFigure::Polygon;
  tri.filled = true;
  tri.brushColor = 0xFFFF0000;
  tri.points = {{10, 10}, {50, 10}, {30, 40}};
  page.Figures.push_back(tri);
  PageFigure dot;
  dot.kind = PageFigure::Ellipse;
  dot.filled = true;
  dot.points = {{100, 100}, {120, 120}};
  page.Figures.push_back(dot);
  PageFigure text;
  text.kind = PageFigure::Text;
  text.text = "A\x82\xa0";  // "A" and a hiragana in CP932
  text.face = "Font";
  text.height = 35;
  text.points = {{300, 400}};
  page.Figures.push_back(text);
  return page;
}

TEST(EmfWriter, HeaderRecordSizesAndEndOfFile) {
  TestApplication();
  const std::vector<std::uint8_t> b = jv::EmfBytes(SamplePage());
  ASSERT_GE(b.size(), 108u + 20u);
  // Header: type 1, its size, bounds in device units, frame in 0.01 mm.
  EXPECT_EQ(U32(b, 0), 1u);
  EXPECT_GE(U32(b, 4), 108u);
  EXPECT_EQ(I32(b, 8), 0);
  EXPECT_EQ(I32(b, 16), 2969);
  EXPECT_EQ(I32(b, 20), 2099);
  EXPECT_EQ(I32(b, 32), 29699);  // 297 mm in 0.01 mm, inclusive
  EXPECT_EQ(I32(b, 36), 20999);
  EXPECT_EQ(U32(b, 40), 0x464D4520u);  // " EMF"
  EXPECT_EQ(U32(b, 44), 0x10000u);
  EXPECT_EQ(U32(b, 48), b.size());
  // Reference device: 0.1 mm pixels, so 2970 x 2100 of them on 297 x 210 mm.
  EXPECT_EQ(I32(b, 72), 2970);
  EXPECT_EQ(I32(b, 76), 2100);
  EXPECT_EQ(I32(b, 80), 297);
  EXPECT_EQ(I32(b, 84), 210);
  // The description lies inside the header record.
  EXPECT_LE(U32(b, 64) + 2 * U32(b, 60), U32(b, 4));

  const std::vector<Record> records = Walk(b);
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(U32(b, 52), records.size());
  const Record& eof = records.back();
  EXPECT_EQ(eof.type, 14u);
  EXPECT_EQ(eof.size, 20u);
  EXPECT_EQ(U32(b, eof.at + 16), 20u);  // the size repeated last
  const std::uint16_t handles = std::uint16_t(U32(b, 56) & 0xFFFF);

  std::map<std::uint32_t, int> count;
  for (const Record& r : records) {
    ++count[r.type];
    switch (r.type) {
      case 38: EXPECT_EQ(r.size, 28u); break;  // pen
      case 39: EXPECT_EQ(r.size, 24u); break;  // brush
      case 37: case 40:                        // select, delete: handles in the table or stock objects
        EXPECT_EQ(r.size, 12u);
        if (U32(b, r.at + 8) < 0x80000000u) EXPECT_LT(U32(b, r.at + 8), handles);
        break;
      case 27: case 54: EXPECT_EQ(r.size, 16u); break;  // move, line
      case 3: EXPECT_EQ(r.size, 28u + 8u * U32(b, r.at + 24)); break;
      case 42: EXPECT_EQ(r.size, 24u); break;
      case 82: EXPECT_EQ(r.size, 332u); break;  // font with the full panose form
      case 84: {
        const std::uint32_t chars = U32(b, r.at + 44), off = U32(b, r.at + 48), dx = U32(b, r.at + 72);
        EXPECT_EQ(chars, 2u);
        EXPECT_LE(off + 2 * chars, dx);
        EXPECT_LE(dx + 4 * chars, r.size);
        std::uint16_t c[2];
        std::memcpy(c, b.data() + r.at + off, 4);
        EXPECT_EQ(c[0], u'A');
        EXPECT_EQ(c[1], u'\u3042');
        EXPECT_EQ(I32(b, r.at + 36), 300);
        EXPECT_EQ(I32(b, r.at + 40), 400);
        break;
      }
      default: break;
    }
  }
  EXPECT_EQ(count[1], 1);
  EXPECT_EQ(count[54], 1);
  EXPECT_EQ(count[3], 1);
  EXPECT_EQ(count[42], 1);
  EXPECT_EQ(count[84], 1);
  EXPECT_EQ(count[82], 1);
}

TEST(EmfWriter, AnEmptyPageIsHeaderAndEndOfFile) {
  jv::RecordedPage page;
  page.Width = 100;
  page.Height = 50;
  const std::vector<std::uint8_t> b = jv::EmfBytes(page);
  const std::vector<Record> records = Walk(b);
  ASSERT_GE(records.size(), 2u);
  EXPECT_EQ(records.front().type, 1u);
  EXPECT_EQ(records.back().type, 14u);
  EXPECT_EQ(U32(b, 52), records.size());
}

TEST(EmfWriter, FileHoldsTheBytes) {
  TestApplication();
  TempFolder folder;
  const jv::RecordedPage page = SamplePage();
  ASSERT_TRUE(jv::WriteEmfFile(folder.Path() / "page.emf", page));
  const std::string file = folder.Read("page.emf");
  const std::vector<std::uint8_t> b = jv::EmfBytes(page);
  EXPECT_EQ(file, std::string(b.begin(), b.end()));
  // A folder that does not exist is a failure, not a silent success.
  EXPECT_FALSE(jv::WriteEmfFile(folder.Path() / "missing" / "page.emf", page));
}

// A polygon of two nested squares wound the same way: the fill mode goes
// before it, the loops' sizes with it, and the page painted shows the
// inner square empty or filled by that mode.
struct LoopsCase {
  const char* name;
  bool winding;
  std::uint32_t mode;  // as written
};
class EmfLoopsTest : public testing::TestWithParam<LoopsCase> {};
TEST_P(EmfLoopsTest, FillModeAndLoopsAreWrittenAndPainted) {
  TestApplication();
  const LoopsCase& c = GetParam();
  jv::RecordedPage page;
  page.Width = page.Height = 100;
  PageFigure f;
  f.kind = PageFigure::Polygon;
  f.filled = true;
  f.penColor = f.brushColor = 0xFF0000FF;
  f.winding = c.winding;
  f.points = {{10, 10}, {90, 10}, {90, 90}, {10, 90}, {40, 40}, {60, 40}, {60, 60}, {40, 60}};
  f.loops = {4, 4};
  page.Figures.push_back(f);

  const std::vector<std::uint8_t> b = jv::EmfBytes(page);
  std::uint32_t mode = 1;
  int polygons = 0;
  for (const Record& r : Walk(b)) {
    if (r.type == jv::kEmrSetPolyFillMode) mode = U32(b, r.at + 8);
    if (r.type != jv::kEmrPolyPolygon) continue;
    ++polygons;
    EXPECT_EQ(mode, c.mode);
    EXPECT_EQ(U32(b, r.at + 24), 2u);  // loops
    EXPECT_EQ(U32(b, r.at + 28), 8u);  // points
    EXPECT_EQ(U32(b, r.at + 32), 4u);
    EXPECT_EQ(U32(b, r.at + 36), 4u);
    EXPECT_EQ(r.size, 40u + 8u * 8u);
    EXPECT_EQ(I32(b, r.at + 40 + 8 * 4), 40);  // the inner square's first point
  }
  EXPECT_EQ(polygons, 1);

  const QImage image = jv::RenderRecordedPage(page, jv::kUnitsPerInch);
  ASSERT_EQ(image.width(), 100);
  EXPECT_EQ(image.pixel(20, 20), qRgb(0, 0, 255));
  EXPECT_EQ(image.pixel(50, 50), c.winding ? qRgb(0, 0, 255) : qRgb(255, 255, 255));
  EXPECT_EQ(image.pixel(95, 95), qRgb(255, 255, 255));
}
INSTANTIATE_TEST_SUITE_P(Modes, EmfLoopsTest,
                         testing::Values(LoopsCase{"Alternate", false, 1}, LoopsCase{"Winding", true, 2}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
