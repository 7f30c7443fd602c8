// Texts on the canvas. A drawing's long texts are set out one character per
// piece, so a redraw draws hundreds of thousands of characters in a handful
// of fonts: each character, and each short text, is shaped once per font and
// canvas, and its glyphs are drawn from then on without shaping again.
#include "platform/gdi/canvas.h"

#include "platform/gdi/font_faces.h"
#include "platform/text/cp932.h"
#include "platform/text/cp932_qt.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <QTransform>
#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace jv {

namespace {

QFont MakeFont(const CanvasFont& f) {
  QFont font(SubstituteFontFace(f.Face));
  font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferMatch));
  font.setItalic(f.Italic);
  font.setHintingPreference(QFont::PreferFullHinting);
  const int h = std::max(f.Height, 1);
  font.setPixelSize(h);
  // The canvas height is the whole cell; Qt's pixel size is the em.
  const int cell = QFontMetrics(font).height();
  if (cell > h) font.setPixelSize(std::max(1, int(std::lround(double(h) * h / cell))));
  return font;
}

// Qt keeps glyphs up to this size (QT_MAX_CACHED_GLYPH_SIZE) as images and
// draws larger ones as outlines. Only glyphs drawn as images land on the
// same pixels whether shaped once here or by QPainter::drawText each time.
int CachedGlyphLimit() {
  const int set = qEnvironmentVariableIntValue("QT_MAX_CACHED_GLYPH_SIZE");
  return set > 0 ? std::min(set, 64) : 64;
}

QString TextFromCp932(std::string_view cp932) {
  // Below 0x80 CP932 is ASCII: most texts need no converter.
  if (std::all_of(cp932.begin(), cp932.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return QString::fromLatin1(cp932.data(), static_cast<qsizetype>(cp932.size()));
  return QStringFromCp932(cp932);
}

// One character (one or two CP932 bytes), or a short text drawn whole, as
// drawn in a font: its glyphs about the start of its baseline, and its
// advance for the background box.
struct Character {
  QString text;
  QList<QGlyphRun> runs;
  int advance = 0;
  bool fromGlyphs = false;  // else drawn through Qt's text road each time
};

}  // namespace

// A font as made for the canvas, with the characters drawn in it so far.
struct CanvasMadeFont {
  QString face;
  int height = 0;
  bool italic = false;
  QFont font;
  QFontMetrics metrics{QFont()};
  int averageCharWidth = 0, cellHeight = 0, descent = 0;
  bool glyphsAsImages = false;
  std::unordered_map<std::uint64_t, Character> characters;
  std::unordered_set<std::uint64_t> seenOnce;  // short texts drawn once

  // Characters of a drawing are few, but every two-byte code may come up,
  // and short texts (numbers, marks) are many.
  static constexpr std::size_t kMaxCharacters = 4096;
  static constexpr std::size_t kMaxSeen = 16384;

  explicit CanvasMadeFont(const CanvasFont& f)
      : face(f.Face), height(f.Height), italic(f.Italic), font(MakeFont(f)), metrics(font) {
    averageCharWidth = metrics.averageCharWidth();
    cellHeight = metrics.height();
    descent = metrics.descent();
    glyphsAsImages = font.pixelSize() <= CachedGlyphLimit();
  }

  // A character shaped on first use, a short text (kShapedWhole bytes at
  // most) on its second: shaping costs several times what Qt's own drawing of
  // a text does, and many short texts of a drawing (numbers, labels) come
  // once. Nothing for a short text seen for the first time.
  const Character* CharacterOf(std::string_view bytes) {
    std::uint64_t key = std::uint64_t(bytes.size()) << 56;
    for (std::size_t i = 0; i < bytes.size(); ++i) key |= std::uint64_t(static_cast<unsigned char>(bytes[i])) << (8 * i);
    if (auto found = characters.find(key); found != characters.end()) return &found->second;
    if (bytes.size() > 2) {
      if (seenOnce.size() >= kMaxSeen) seenOnce.clear();
      if (seenOnce.insert(key).second) return nullptr;
    }
    if (characters.size() >= kMaxCharacters) characters.clear();
    Character c;
    c.text = TextFromCp932(bytes);
    c.advance = metrics.horizontalAdvance(c.text);
    if (glyphsAsImages) {
      // Laid out as QPainter::drawText lays out a line, fallback faces
      // included; the runs are kept about the baseline's start.
      QTextLayout layout(c.text, font);
      layout.beginLayout();
      const QTextLine line = layout.createLine();
      layout.endLayout();
      c.runs = layout.glyphRuns();
      const qreal ascent = line.ascent();
      for (QGlyphRun& run : c.runs) {
        QList<QPointF> positions = run.positions();
        for (QPointF& q : positions) q.ry() -= ascent;
        run.setPositions(positions);
      }
      c.fromGlyphs = true;
    }
    return &characters.emplace(key, std::move(c)).first->second;
  }
};

class CanvasTextCache {
 public:
  CanvasMadeFont& FontFor(const CanvasFont& f) {
    // Fonts and glyphs belong to the thread that made them.
    if (thread_ != std::this_thread::get_id()) {
      fonts_.clear();
      thread_ = std::this_thread::get_id();
    }
    for (std::size_t i = 0; i < fonts_.size(); ++i) {
      CanvasMadeFont& m = *fonts_[i];
      if (m.height != f.Height || m.italic != f.Italic || m.face != f.Face) continue;
      if (i != 0) std::rotate(fonts_.begin(), fonts_.begin() + std::ptrdiff_t(i), fonts_.begin() + std::ptrdiff_t(i) + 1);
      return *fonts_.front();
    }
    if (fonts_.size() >= kMaxFonts) fonts_.pop_back();
    fonts_.insert(fonts_.begin(), std::make_unique<CanvasMadeFont>(f));
    return *fonts_.front();
  }

 private:
  // A drawing names a few faces in a few sizes; zooming makes new sizes.
  static constexpr std::size_t kMaxFonts = 8;
  std::thread::id thread_;
  std::vector<std::unique_ptr<CanvasMadeFont>> fonts_;  // the last used first
};

CanvasTextCacheSlot::CanvasTextCacheSlot() = default;
CanvasTextCacheSlot::CanvasTextCacheSlot(const CanvasTextCacheSlot&) {}
CanvasTextCacheSlot& CanvasTextCacheSlot::operator=(const CanvasTextCacheSlot&) { return *this; }
CanvasTextCacheSlot::~CanvasTextCacheSlot() = default;

CanvasTextCache& CanvasTextCacheSlot::Get() const {
  if (!cache_) cache_ = std::make_unique<CanvasTextCache>();
  return *cache_;
}

QFont Canvas::ResolvedFont() const { return text_.Get().FontFor(Font).font; }

QString Canvas::ResolvedFontFamily() const { return QFontInfo(ResolvedFont()).family(); }

int Canvas::LargestImageFontHeight() { return CachedGlyphLimit(); }

namespace {

// The start of the text as far as it can reach into an image whose
// farthest corner lies `reach` pixels from where it begins. Shaping costs
// time by the length of the text, and a drawing may hold texts of many
// megabytes; what lies beyond the corner is never seen.
QString VisibleStart(std::string_view cp932Text, const QFontMetrics& metrics, int averageCharWidth, double reach) {
  size_t chars = static_cast<size_t>(reach / std::max(1, averageCharWidth / 2)) + 16;
  for (;;) {
    const std::string_view start = Cp932Prefix(cp932Text, chars);
    QString text = TextFromCp932(start);
    if (start.size() == cp932Text.size() || metrics.horizontalAdvance(text) > reach) return text;
    chars *= 2;
  }
}

// Pieces of up to this many bytes (characters, and short texts drawn in one
// piece) are shaped once per font; a drawing repeats them many times.
constexpr std::size_t kShapedWhole = 6;

// A text of up to 16 bytes has no more characters than VisibleStart takes
// at the least: it is drawn whole without measuring how far it may reach.
constexpr std::size_t kAlwaysWhole = 16;

}  // namespace

void Canvas::TextOut(int x, int y, std::string_view cp932Text) {
  const CanvasTextPiece piece{x, y, cp932Text};
  TextOut(std::span<const CanvasTextPiece>(&piece, 1));
}

namespace {

// Glyphs of many level pieces gathered into one run per font face: in copy
// mode without background boxes the order of the pieces does not change a
// pixel (texts are drawn opaque and unsmoothed), and one run costs far less
// than one per piece.
class LevelGlyphs {
 public:
  void Add(const Character& c, QPointF at) {
    for (const QGlyphRun& run : c.runs) {
      Group& g = GroupFor(run.rawFont());
      g.glyphs.append(run.glyphIndexes());
      for (const QPointF& q : run.positions()) g.positions.append(at + q);
    }
  }
  void Draw(QPainter& p) {
    p.resetTransform();
    for (const Group& g : groups_) {
      QGlyphRun run;
      run.setRawFont(g.font);
      run.setGlyphIndexes(g.glyphs);
      run.setPositions(g.positions);
      p.drawGlyphRun(QPointF(0, 0), run);
    }
  }

 private:
  struct Group {
    QRawFont font;
    QList<quint32> glyphs;
    QList<QPointF> positions;
  };
  Group& GroupFor(const QRawFont& font) {
    for (Group& g : groups_)
      if (g.font == font) return g;
    groups_.push_back({font, {}, {}});
    return groups_.back();
  }
  std::vector<Group> groups_;
};

}  // namespace

void Canvas::TextOut(std::span<const CanvasTextPiece> pieces) {
  if (!target_ || pieces.empty()) return;
  CanvasMadeFont& made = text_.Get().FontFor(Font);
  const int cell = made.cellHeight;
  const QPointF baseline(0, -made.descent);
  const qreal turn = -Font.Escapement / 10.0;
  const QColor background = QColor::fromRgb(Brush.Color);
  // A single piece (a short text) is drawn straight from its runs.
  const bool gather = pieces.size() > 1 && made.glyphsAsImages && Font.Escapement == 0 && Brush.Clear &&
                      Pen.Mode == CanvasPenMode::Copy;
  LevelGlyphs level;
  QPainter p(target_);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setRenderHint(QPainter::TextAntialiasing, false);
  if (Pen.Mode == CanvasPenMode::NotXor) p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
  p.setFont(made.font);
  p.setPen(QColor::fromRgb(Font.Color));
  for (const CanvasTextPiece& piece : pieces) {
    if (piece.Text.empty()) continue;
    const Character* c = piece.Text.size() <= kShapedWhole ? made.CharacterOf(piece.Text) : nullptr;
    if (gather && c && c->fromGlyphs) {
      level.Add(*c, QPointF(piece.X, piece.Y) + baseline);
      continue;
    }
    QTransform at;
    at.translate(piece.X, piece.Y);
    at.rotate(turn);
    p.setTransform(at);
    if (c) {
      if (!Brush.Clear) p.fillRect(QRect(0, -cell, c->advance, cell), background);
      if (c->fromGlyphs) {
        for (const QGlyphRun& run : c->runs) p.drawGlyphRun(baseline, run);
      } else {
        p.drawText(baseline, c->text);
      }
      continue;
    }
    QString text;
    if (piece.Text.size() <= kAlwaysWhole) {
      text = TextFromCp932(piece.Text);
    } else {
      double reach = 0;
      for (const QPoint corner : {QPoint(0, 0), QPoint(target_->width(), 0), QPoint(0, target_->height()),
                                  QPoint(target_->width(), target_->height())})
        reach = std::max(reach, std::hypot(double(corner.x() - piece.X), double(corner.y() - piece.Y)));
      text = VisibleStart(piece.Text, made.metrics, made.averageCharWidth, reach + cell);
    }
    if (!Brush.Clear) p.fillRect(QRect(0, -cell, made.metrics.horizontalAdvance(text), cell), background);
    p.drawText(baseline, text);
  }
  if (gather) level.Draw(p);
}

}  // namespace jv
