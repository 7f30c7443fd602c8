// The canvas keeps the glyphs of the characters it has drawn, per font; what
// it draws must stay what Qt's own text drawing makes of each piece, after
// any change of face, size, slant, colour, angle or mode.
#include "platform/gdi/canvas.h"

#include "platform/gdi/pixel_probe.h"
#include "platform/text/cp932_qt.h"

#include <QFontMetrics>
#include <QPainter>

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

using namespace jv;

namespace {

using ::PrintTo;  // rows print as their name

constexpr QRgb kPaper = 0xFFFFFFFF;

// Each piece drawn by Qt's text road with a painter of its own, in a font
// made afresh: the canvas's pixels before it kept any glyph.
void DrawWithQt(QImage& image, const Canvas& looks, std::span<const CanvasTextPiece> pieces) {
  Canvas fresh;
  fresh.Font = looks.Font;
  const QFont font = fresh.ResolvedFont();
  const QFontMetrics metrics(font);
  for (const CanvasTextPiece& piece : pieces) {
    if (piece.Text.empty()) continue;
    const QString text = QStringFromCp932(piece.Text);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    if (looks.Pen.Mode == CanvasPenMode::NotXor) p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    p.translate(piece.X, piece.Y);
    p.rotate(-looks.Font.Escapement / 10.0);
    if (!looks.Brush.Clear)
      p.fillRect(QRect(0, -metrics.height(), metrics.horizontalAdvance(text), metrics.height()),
                 QColor::fromRgb(looks.Brush.Color));
    p.setFont(font);
    p.setPen(QColor::fromRgb(looks.Font.Color));
    p.drawText(QPointF(0, -metrics.descent()), text);
  }
}

struct Look {
  const char* face;
  int height;
  int escapement;
  bool italic = false;
  QRgb color = 0xFF000000;
  bool box = false;  // the background box of erasing
  CanvasPenMode mode = CanvasPenMode::Copy;
};

void Apply(Canvas& c, const Look& look) {
  c.Font.Face = QString::fromUtf8(look.face);
  c.Font.Height = look.height;
  c.Font.Escapement = look.escapement;
  c.Font.Italic = look.italic;
  c.Font.Color = look.color;
  c.Brush.Clear = !look.box;
  c.Brush.Color = 0xFFC0E0FF;
  c.Pen.Mode = look.mode;
}

// Characters of every kind a drawing holds, set out as a text is: ASCII,
// two-byte Japanese, half-width kana, bytes CP932 cannot decode, control
// characters, blanks, and whole short texts (a ligature, a lead byte left
// without its trail, mixed widths) and long ones.
std::vector<CanvasTextPiece> SampleAt(int x, int y, int pitch) {
  static const char* const kSamples[] = {
      "A", "g", "W", " ", "\x83\x57", "\x8A\xBF", "\x82\xA0", "\xB1", "\x80", "\xFD\x41", "\t", "\x7F", "\\", "~",
      "\x81\x60", "AV", "\x93\xFA\x96\x7B", "Jorvak", "12.5", "ffi", "A\x83\x57", "\x83\x57\x83", "R5 \xB1", "Jorvak 2026 \x83\x57\x83\x87\x83\x8B\x83\x94\x83\x41\x83\x4E 1.25",
  };
  std::vector<CanvasTextPiece> pieces;
  for (const char* s : kSamples) {
    pieces.push_back({x, y, s});
    x += pitch;
  }
  return pieces;
}

struct LooksRow {
  const char* name;
  std::vector<Look> looks;  // drawn in turn on one canvas
};

class CanvasTextLooks : public testing::TestWithParam<LooksRow> {};

TEST_P(CanvasTextLooks, PiecesShowAsQtDrawsThem) {
  EnsureGuiApp();
  QImage image = MakeCanvasImage(900, 700, kPaper);
  QImage expected = MakeCanvasImage(900, 700, kPaper);
  Canvas canvas(&image);
  Canvas looks;
  int row = 0;
  // Twice through the looks: the second time the glyphs come from the cache.
  // A third time each piece alone, as a short text is drawn.
  for (int round = 0; round < 3; ++round) {
    for (const Look& look : GetParam().looks) {
      Apply(canvas, look);
      Apply(looks, look);
      const int y = 60 + (row++ % 12) * 50;
      const std::vector<CanvasTextPiece> pieces = SampleAt(300, y, look.height);
      if (round < 2) {
        canvas.TextOut(pieces);
      } else {
        for (const CanvasTextPiece& piece : pieces) canvas.TextOut(piece.X, piece.Y, piece.Text);
      }
      DrawWithQt(expected, looks, pieces);
    }
  }
  EXPECT_FALSE(SameBits(image, MakeCanvasImage(900, 700, kPaper))) << "the texts must show";
  EXPECT_TRUE(SameBits(image, expected));
}

const LooksRow kLooks[] = {
    {"level_gothic", {{"IPAGothic", 16, 0}}},
    {"tiny_and_odd_sizes", {{"IPAGothic", 4, 0}, {"IPAGothic", 7, 0}, {"IPAGothic", 13, 0}}},
    {"upright_and_upside_down", {{"IPAGothic", 16, 900}, {"IPAGothic", 16, 1800}, {"IPAGothic", 16, 2700}}},
    {"turned_by_odd_angles", {{"IPAGothic", 16, 300}, {"IPAGothic", 16, 1234}, {"IPAGothic", 16, 3599}}},
    {"erasing_boxes", {{"IPAGothic", 16, 0, false, 0xFFC0E0FF, true}, {"IPAGothic", 16, 450, false, 0xFF000000, true}}},
    {"not_xor", {{"IPAGothic", 16, 0, false, 0xFFE0C010, false, CanvasPenMode::NotXor}}},
    // Glyphs Qt draws as outlines, level and turned.
    {"beyond_the_glyph_image_size", {{"IPAGothic", 64, 0}, {"IPAGothic", 75, 0}, {"IPAGothic", 75, 300}}},
    {"latin_face_with_japanese_fallback", {{"Arial", 16, 0}, {"Arial", 16, 450}}},
    {"faces_colours_and_slant_in_turn",
     {{"MS Gothic", 16, 0, false, 0xFFFF0000},
      {"MS Mincho", 16, 0, false, 0xFF0000FF},
      {"MS Gothic", 16, 0, true, 0xFF008000},
      {"MS Gothic", 17, 0, false, 0xFF808000},
      {"MS Gothic", 16, 0, false, 0xFF00FFFF}}},
    // More sizes than a canvas keeps fonts for, then the first again.
    {"many_sizes",
     {{"IPAGothic", 10, 0}, {"IPAGothic", 11, 0}, {"IPAGothic", 12, 0}, {"IPAGothic", 13, 0}, {"IPAGothic", 14, 0},
      {"IPAGothic", 15, 0}, {"IPAGothic", 16, 0}, {"IPAGothic", 17, 0}, {"IPAGothic", 18, 0}, {"IPAGothic", 10, 0}}},
};

INSTANTIATE_TEST_SUITE_P(Looks, CanvasTextLooks, testing::ValuesIn(kLooks),
                         [](const auto& i) { return std::string(i.param.name); });

// Every single byte and more two-byte codes than a font keeps the glyphs
// of, each as a piece of its own, level and turned.
TEST(CanvasTextCodes, EveryCodeShowsAsQtDrawsIt) {
  EnsureGuiApp();
  std::vector<std::string> codes;
  for (int b = 0; b < 256; ++b) codes.push_back(std::string(1, char(b)));
  for (int lead : {0x81, 0x82, 0x83, 0x84, 0x87, 0x88, 0x89, 0x8A, 0x8B, 0x8C, 0x8D, 0x8E, 0x8F, 0x90, 0x91, 0x92, 0x93,
                   0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9A, 0x9B, 0x9C, 0x9D, 0x9E, 0x9F, 0xE0, 0xED, 0xEE, 0xFA, 0xFC})
    for (int trail = 0x3F; trail <= 0xFD; ++trail) codes.push_back(std::string{char(lead), char(trail)});
  ASSERT_GT(codes.size(), 6000u);
  for (const int escapement : {0, 450}) {
    SCOPED_TRACE(escapement);
    QImage image = MakeCanvasImage(1300, 1000, kPaper);
    QImage expected = MakeCanvasImage(1300, 1000, kPaper);
    Canvas canvas(&image);
    canvas.Font.Face = "IPAGothic";
    canvas.Font.Height = 9;
    canvas.Font.Escapement = escapement;
    canvas.Brush.Clear = true;
    std::vector<CanvasTextPiece> pieces;
    for (std::size_t i = 0; i < codes.size(); ++i)
      pieces.push_back({int(20 + (i % 140) * 9), int(20 + (i / 140) * 20), codes[i]});
    canvas.TextOut(pieces);
    DrawWithQt(expected, canvas, pieces);
    EXPECT_TRUE(SameBits(image, expected));
  }
}

}  // namespace
