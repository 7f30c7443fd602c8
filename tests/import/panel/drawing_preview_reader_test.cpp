// Native and QX7 drawings for the preview: fixtures written by the drawing
// core's writers (drawings, frame files) or assembled by hand (QX7 title
// files, damaged drawings).
#include "import/panel/drawing_preview_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numbers>

#include "core/files/drawing_file.h"
#include "core/files/figure_file.h"
#include "core/files/hand_bytes.h"
#include "core/model/element_constructors.h"
#include "core/model/pages_layers.h"
#include "import/panel/cad_panel.h"
#include "platform/ui/recording_ui_services.h"
#include "preview_test_support.h"
#include "qt_test_application.h"
#include "temp_folder.h"

namespace {

using jv::Drawing;
using jv::HeadFormat;
using preview_test::Heads;
using preview_test::Kinds;

// Replaces any earlier content. The stream is a temporary that closes at the end of the statement,
// so the bytes are on file before a reader opens it. The folder must already exist.
void Write(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<std::streamsize>(bytes.size()));
}

jv::Figure FrameLine(double x1, double y1, double x2, double y2) {
  jv::Figure g;
  g.type = jv::kFigureLine;
  g.reals = {x1, y1, x2, y2, 0};
  return g;
}

// One page with the frame "F.JVW" (scale 2, origin (100, 50), dimension
// scale 2).
Drawing OnePage() {
  Drawing d;
  jv::NewDrawing(d, "plan", {});
  auto& p = d.Pages[0];
  p.FrameFile = "F.JVW";
  // Frame measures are divided by the page scale and then moved by the origin, while the dimension
  // scale multiplies the height of text elements: a frame length of 10 gives 5, and a text of
  // height 3.5 gives 7.
  p.PageScale = 2;
  p.OriginX = 100;
  p.OriginY = 50;
  p.SizeFactor = 2;
  return d;
}

// Writes the drawing to bytes and reads them back in the same format, so writer and reader are
// tested together. Without a lookup the page still names F.JVW, but no frame record is added, and
// tests of elements can count from record 0.
TDrawingPreviewResult Read(TPanelStore& panel, const Drawing& d, HeadFormat f = HeadFormat::Native,
                           const TPreviewFileLookup& files = {}) {
  return ReadDrawingPreview(panel, jv::DrawingFileBytes(d, f), f, files);
}

TEST(DrawingPreview, ShowsPageZeroAndTheCurvesOfOtherPages) {
  Drawing d = OnePage();
  jv::AddLineElement(d, 2, 1, 1, 0, 0, 10, 10);
  jv::NewPage(d, "second", {});
  d.Pages[1].FrameFile = "G.JVW";
  // The next line and curve go to the second page. The line must stay out of the preview, while
  // the curve must come through.
  d.CurrentPage = 1;
  jv::AddLineElement(d, 2, 1, 1, 0, 0, 20, 20);
  const std::vector<jv::tgPoint> points{{0, 0}, {5, 5}, {10, 0}};
  jv::AddCurveElement(d, 3, 0, 1, points, false);
  const auto frames = [](const std::string& name) -> std::optional<std::vector<uint8_t>> {
    const std::vector<jv::Figure> one{FrameLine(0, 0, 10, 0)};
    // Both pages' frames can be found, so a reader that also took the second page's frame would
    // show one line too many.
    if (name == "F.JVW" || name == "G.JVW") return jv::FigureFileBytes(jv::FigureFileKind::Frame, one);
    return std::nullopt;
  };
  TPanelStore panel;
  EXPECT_TRUE(Read(panel, d, HeadFormat::Native, frames).complete);
  // The frame of the first page comes first, then page 0's line and the curve.
  ASSERT_EQ(Kinds(panel), (std::vector<TEntitie>{TEntitie::etLine, TEntitie::etLine, TEntitie::etSpln}));
  const auto heads = Heads(panel);
  EXPECT_EQ(heads[0].layer, "");
  EXPECT_EQ(heads[0].color, 14);
  EXPECT_EQ(heads[1].layer, "Page0");
  // The panel's colour is one more than the element's: 2 was given above.
  EXPECT_EQ(heads[1].color, 3);
  EXPECT_EQ(heads[2].layer, "Page0");
  double x1, y1, x2, y2;
  // The frame line from (0, 0) to (10, 0) lands at the origin (100, 50) and ends at 100 + 10 / 2 =
  // 105.
  panel.ReadLine(0, x1, y1, x2, y2);
  EXPECT_DOUBLE_EQ(x1, 100);
  EXPECT_DOUBLE_EQ(y1, 50);
  EXPECT_DOUBLE_EQ(x2, 105);
  EXPECT_DOUBLE_EQ(y2, 50);
  TArrayDPoint spline;
  // Starts as the opposite of the expected value, so the check below fails if ReadSpline leaves it
  // alone.
  bool closed = true;
  panel.ReadSpline(2, spline, closed);
  EXPECT_EQ(spline.size(), 3u);
  EXPECT_FALSE(closed);
}

TEST(DrawingPreview, ElementsTakeThePreviewsShapes) {
  Drawing d = OnePage();
  jv::AddCircleElement(d, 0, 0, 1, 5, 5, 3);
  jv::AddEllipseElement(d, 0, 0, 1, 0, 0, 0.5, 10, 4, 0, 1);
  jv::AddTextElement(d, {}, 0, 1, 1, 0, 3.5, "NOTE", "", 0);
  // The same drawing goes through both formats and must give the same records, in the order the
  // elements were added.
  for (HeadFormat f : {HeadFormat::Native, HeadFormat::Qx7}) {
    TPanelStore panel;
    Read(panel, d, f);
    ASSERT_EQ(Kinds(panel), (std::vector<TEntitie>{TEntitie::etArc, TEntitie::etElps, TEntitie::etText}));
    double cx, cy, r, a1, a2;
    panel.ReadArc(0, cx, cy, r, a1, a2);
    // A circle has no kind of its own here: it comes back as an arc over the full turn.
    EXPECT_DOUBLE_EQ(a1, 0);
    EXPECT_DOUBLE_EQ(a2, 2 * std::numbers::pi);
    double rot, rx, ry;
    panel.ReadElps(1, cx, cy, rot, rx, ry, a1, a2);
    // The 10 and 4 given to AddEllipseElement are whole axes, and the preview keeps half of each.
    EXPECT_DOUBLE_EQ(rx, 5);
    EXPECT_DOUBLE_EQ(ry, 2);
    double x, y, angle, height;
    std::string text;
    panel.ReadText(2, x, y, angle, height, text);
    EXPECT_DOUBLE_EQ(height, 7);  // times the page's dimension scale
    EXPECT_EQ(text, "NOTE");
  }
}

// A radius dimension keeps its form: the through-centre flag the writer
// puts beside the arrow chooses the line through the centre; without it the
// line starts at the arc.
TEST(DrawingPreview, RadiusDimensionsFollowTheirThroughCentreFlag) {
  for (const uint8_t through : {uint8_t{0}, uint8_t{1}}) {
    Drawing d = OnePage();
    jv::AddRadiusDimensionElement(d, 0, 0, 30, 20, 10, 10, 8, 0, 1, through, 0, {"R8"});
    TPanelStore panel;
    Read(panel, d);
    EXPECT_EQ(Kinds(panel), (std::vector<TEntitie>{through ? TEntitie::etDimRin : TEntitie::etDimR}))
        << int(through);
  }
}

// A balloon keeps its circle, its text and the leader to its head.
TEST(DrawingPreview, BalloonsShowTheirCircleTextAndLeader) {
  Drawing d = OnePage();
  jv::AddBalloonElement(d, 4, 1, 20, 30, 40, 10, 5, "A1", 3, 0);
  for (HeadFormat f : {HeadFormat::Native, HeadFormat::Qx7}) {
    TPanelStore panel;
    EXPECT_TRUE(Read(panel, d, f).complete);
    ASSERT_EQ(Kinds(panel), std::vector<TEntitie>{TEntitie::etBaln});
    EXPECT_EQ(Heads(panel)[0].color, 5);
    EXPECT_EQ(Heads(panel)[0].layer, "Page0");
    double cx, cy, hx, hy, r;
    uint8_t arrow = 0;
    std::string text;
    ASSERT_TRUE(panel.ReadBaln(0, cx, cy, hx, hy, r, arrow, text));
    // Unlike frame lines, the balloon is neither moved by the page's origin nor divided by its
    // scale: centre, head and radius come back as they were given.
    EXPECT_EQ((std::vector<double>{cx, cy, hx, hy, r}), (std::vector<double>{20, 30, 40, 10, 5}));
    EXPECT_EQ(arrow, 3);
    EXPECT_EQ(text, "A1");
  }
}

// A QX7 title file: 11-byte magic, then 48-byte records with the reals at 8.
std::vector<uint8_t> TitleV7(const std::string& magic) {
  jv::test::Bytes b;
  // Fills the magic up to 11 bytes: "HVTITLE V7" has 10, so one zero follows. A magic longer than
  // 11 would make the unsigned difference wrap to a huge count.
  b.raw(magic).zero(11 - magic.size());
  // Four single bytes and two 16-bit values make the 8 bytes before the reals, and five reals of 8
  // bytes complete the 48. The 9 is the line type that the reader turns into 0.
  b.u8(1).u8(0).u8(9).u8(0).le16(0).le16(0).reals({0, 0, 10, 0, 0});
  // The text itself follows its 48-byte record and ends with a zero byte. Of its reals, 4 is the y
  // position and 6 the height.
  b.u8(32).u8(0).u8(0).u8(0).le16(2).le16(0).reals({0, 4, 0, 6, 0}).raw("AB").zero(1);
  return b.b;
}

TEST(DrawingPreview, Qx7FrameComesFromItsTitleFile) {
  Drawing d = OnePage();
  const auto files = [](const std::string& name) -> std::optional<std::vector<uint8_t>> {
    if (name == "F.JVW") return TitleV7("HVTITLE V7");
    return std::nullopt;
  };
  TPanelStore panel;
  Read(panel, d, HeadFormat::Qx7, files);
  ASSERT_EQ(Kinds(panel), (std::vector<TEntitie>{TEntitie::etLine, TEntitie::etText}));
  EXPECT_EQ(Heads(panel)[0].style, 0);  // a line type above 4 counts as 0
  double x, y, angle, height;
  std::string text;
  panel.ReadText(1, x, y, angle, height, text);
  // Frame texts use the page scale only: y is 50 + 4 / 2 = 52 and the height 6 / 2 = 3, without
  // the dimension scale that text elements get.
  EXPECT_DOUBLE_EQ(y, 52);
  EXPECT_DOUBLE_EQ(height, 3);
  EXPECT_EQ(text, "AB");
  // A native drawing does not take a title file as its frame.
  TPanelStore native;
  Read(native, d, HeadFormat::Native, files);
  EXPECT_EQ(native.RecordLength(), 0);
}

TEST(DrawingPreview, FrameTextsWithoutTextStillPassTheirFontName) {
  jv::Figure empty;
  empty.type = jv::kFigureText;
  empty.text2 = "FONT";
  empty.reals = {0, 0, 0, 3, 0};
  // The line stands second on purpose: if the font name of the empty text were left unread, the
  // line's record would be taken from the wrong bytes and not come out as a line.
  const std::vector<jv::Figure> figures{empty, FrameLine(0, 0, 10, 0)};
  const auto files = [&](const std::string&) -> std::optional<std::vector<uint8_t>> {
    return jv::FigureFileBytes(jv::FigureFileKind::Frame, figures);
  };
  TPanelStore panel;
  Read(panel, OnePage(), HeadFormat::Native, files);
  EXPECT_EQ(Kinds(panel), std::vector<TEntitie>{TEntitie::etLine});
}

TEST(DrawingPreview, FrameNamesLeavingTheFolderAddNothing) {
  TempFolder dir;
  std::filesystem::create_directory(dir / "TITLE");
  const auto frame = jv::FigureFileBytes(jv::FigureFileKind::Frame,
                                             std::vector<jv::Figure>{FrameLine(0, 0, 10, 0)});
  // This copy lies outside the folder given to the lookup, so "..\\x.jvw" would reach a real frame
  // if the name were followed.
  Write(dir / "x.jvw", frame);
  Write(dir / "TITLE" / "x.jvw", frame);
  const auto files = PreviewFilesIn((dir / "TITLE").string());
  for (const std::string name : {"..\\x.jvw", "C:\\TITLE\\x.jvw", "/x.jvw", "TITLE\\x.jvw", "y.jvw"}) {
    Drawing d = OnePage();
    d.Pages[0].FrameFile = name;
    TPanelStore panel;
    Read(panel, d, HeadFormat::Native, files);
    EXPECT_EQ(panel.RecordLength(), 0) << name;
  }
  // Case does not matter inside the folder.
  Drawing d = OnePage();
  // The file on disk is x.jvw, so this also holds where the file system tells case apart. Finding
  // it shows that the lookup works and that the names above gave nothing because they were refused
  // or, for y.jvw, absent.
  d.Pages[0].FrameFile = "X.JVW";
  TPanelStore panel;
  Read(panel, d, HeadFormat::Native, files);
  EXPECT_EQ(panel.RecordLength(), 1);
}

TEST(DrawingPreview, DamagedFilesEndTheReading) {
  Drawing d = OnePage();
  jv::AddLineElement(d, 0, 0, 1, 0, 0, 10, 10);
  const std::vector<uint8_t> whole = jv::DrawingFileBytes(d, HeadFormat::Native);
  // A curve announcing 2^31-1 points in a short file: the end, silently.
  jv::test::Bytes curve = jv::test::Head24(6);
  // Only two reals follow the announced count, so the reader must compare the count with the bytes
  // left before it reserves or reads points.
  curve.le32(0).le32(0x7FFFFFFF).le32(0).reals({1, 2});
  jv::test::Bytes file;
  file.b = whole;
  // A sound line follows the curve. It must not appear, since the reading ends at the curve: the
  // count below stays at the 1 line of the whole file.
  file.add(curve).add(jv::test::Head24(1)).reals({0, 0, 5, 5});
  TPanelStore panel;
  TDrawingPreviewResult r = ReadDrawingPreview(panel, file.b, HeadFormat::Native, {});
  // A count too large for the file still counts as a complete reading, whereas a record cut short,
  // as in the last case below, does not.
  EXPECT_TRUE(r.complete);
  EXPECT_EQ(panel.RecordLength(), 1);
  // A hatching likewise.
  jv::test::Bytes hatch;
  hatch.b = whole;
  hatch.add(jv::test::Head24(7)).le32(0).le32(1000).reals({0, 0, 1, 1});
  TPanelStore hatched;
  EXPECT_TRUE(ReadDrawingPreview(hatched, hatch.b, HeadFormat::Native, {}).complete);
  EXPECT_EQ(hatched.RecordLength(), 1);
  // Cut inside the payload of the line: not complete.
  TPanelStore cut;
  // The line's payload ends in an 8-byte real, so dropping 4 bytes leaves half of it.
  std::vector<uint8_t> shorter(whole.begin(), whole.end() - 4);
  EXPECT_FALSE(ReadDrawingPreview(cut, shorter, HeadFormat::Native, {}).complete);
}

TEST(DrawingPreview, AnUnlistedKindEndsTheReadingWithOneBeep) {
  TestApplication();
  Drawing d = OnePage();
  jv::AddLineElement(d, 0, 0, 1, 0, 0, 10, 10);
  jv::test::Bytes file;
  file.b = jv::DrawingFileBytes(d, HeadFormat::Native);
  // Two unlisted heads and then a sound line: one beep shows that the first head ends the reading,
  // and one record shows that the line after them is not reached.
  file.add(jv::test::Head24(99)).add(jv::test::Head24(99)).add(jv::test::Head24(1)).reals({0, 0, 5, 5});
  TempFolder dir;
  Write(dir / "a.jv1", file.b);
  jv::RecordingUiServices ui;
  // Beeps and messages go to the recorder while this lives, so it is declared after ui and is
  // destroyed before it.
  jv::ScopedUi scope(ui);
  TCADPanel panel;
  std::string error;
  EXPECT_TRUE(panel.ReadJv1((dir / "a.jv1").string(), error));
  EXPECT_EQ(panel.RecordLength(), 1);
  EXPECT_EQ(ui.beeps, 1);
  EXPECT_TRUE(ui.messages.empty());
}

// The head's 32-bit colour comes from the file as it stands: the panel
// colour is one more, kept to its low byte, for every value up to the
// largest (which once overflowed).
TEST(DrawingPreview, AnyColourOfTheFileIsTakenByItsLowByte) {
  TestApplication();
  Drawing d = OnePage();
  jv::AddLineElement(d, 3, 0, 1, 0, 0, 10, 10);
  const std::vector<uint8_t> whole = jv::DrawingFileBytes(d, HeadFormat::Native);
  // A line record is 56 bytes, a 24-byte head and four reals of 8, and the colour is the last 4
  // bytes of the head.
  const std::size_t colourAt = whole.size() - 56 + 20;  // the line is the last record
  // Confirms the offset with the colour given above. If the record's layout changes, the test
  // stops here and does not patch other bytes.
  ASSERT_EQ(whole[colourAt], 3);
  TempFolder dir;
  // Adding one and keeping the low byte: 0x7FFFFFFF becomes 0x80000000 and gives 0, 0xFFFFFFFF
  // wraps to 0, 0x80000000 gives 1, 0xFF becomes 0x100 and gives 0, and 15 gives 16.
  for (const auto& [colour, panelColour] : {std::pair<uint32_t, int>{0x7FFFFFFF, 0}, {0xFFFFFFFF, 0},
                                            {0x80000000, 1}, {0xFF, 0}, {15, 16}}) {
    SCOPED_TRACE(colour);
    std::vector<uint8_t> bytes = whole;
    // The file stores the colour with its lowest byte first.
    for (int k = 0; k < 4; ++k) bytes[colourAt + k] = static_cast<uint8_t>(colour >> (8 * k));
    Write(dir / "c.jv1", bytes);
    TCADPanel panel;
    std::string error;
    ASSERT_TRUE(panel.ReadJv1((dir / "c.jv1").string(), error)) << error;
    ASSERT_EQ(panel.RecordLength(), 1);
    int kind, style, width, read;
    std::string layer;
    ASSERT_TRUE(panel.ReadHeader(0, kind, style, width, read, layer));
    EXPECT_EQ(read, panelColour);
  }
}

TEST(DrawingPreview, Qx7ShowsTheFirstPageWhateverTheFlag) {
  TestApplication();
  Drawing d = OnePage();
  jv::AddLineElement(d, 0, 0, 1, 0, 0, 10, 10);
  jv::NewPage(d, "second", {});
  // Puts the second line on the second page, so a reader that showed both pages would count 2
  // records.
  d.CurrentPage = 1;
  jv::AddLineElement(d, 0, 0, 1, 0, 0, 20, 20);
  TempFolder dir;
  ASSERT_TRUE(jv::SaveSiblingFile(d, dir / "a.qx7").ok);
  std::string error;
  TCADPanel first, all;
  EXPECT_TRUE(first.ReadQX7((dir / "a.qx7").string(), true, error));
  EXPECT_TRUE(all.ReadQX7((dir / "a.qx7").string(), false, error));
  // The flag passed to ReadQX7 makes no difference: true and false both give the one line of a
  // single page.
  EXPECT_EQ(first.RecordLength(), 1);
  EXPECT_EQ(all.RecordLength(), 1);
}

}  // namespace
