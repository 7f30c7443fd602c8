#include "app/print/emf_writer.h"

#include "core/files/file_io.h"
#include "platform/text/cp932_qt.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

namespace jv {

namespace {

// Stock objects are selected before one of ours is deleted, since a
// selected object cannot be.
constexpr std::uint32_t kStockWhiteBrush = 0x80000000;
constexpr std::uint32_t kStockBlackPen = 0x80000007;
constexpr std::uint32_t kStockSystemFont = 0x8000000D;
constexpr std::uint32_t kPenHandle = 1, kBrushHandle = 2, kFontHandle = 3;
constexpr std::uint16_t kHandleCount = 4;  // slot 0 is reserved for the file

std::uint32_t ColorRef(QRgb c) { return std::uint32_t(qRed(c)) | std::uint32_t(qGreen(c)) << 8 | std::uint32_t(qBlue(c)) << 16; }

class RecordWriter {
 public:
  std::vector<std::uint8_t> bytes;
  std::uint32_t records = 0;

  void Begin(std::uint32_t type) {
    start_ = bytes.size();
    U32(type);
    U32(0);  // size, filled by End
  }
  void End() {
    while (bytes.size() % 4) bytes.push_back(0);
    const std::uint32_t size = std::uint32_t(bytes.size() - start_);
    std::memcpy(bytes.data() + start_ + 4, &size, 4);
    ++records;
  }
  void U8(std::uint8_t v) { bytes.push_back(v); }
  void U16(std::uint16_t v) { Raw(&v, 2); }
  void U32(std::uint32_t v) { Raw(&v, 4); }
  void I32(std::int32_t v) { Raw(&v, 4); }
  void F32(float v) { Raw(&v, 4); }
  void Rect(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) { I32(l), I32(t), I32(r), I32(b); }
  void Zeros(size_t n) { bytes.insert(bytes.end(), n, 0); }
  void Bytes(const void* p, size_t n) { Raw(p, n); }
  // UTF-16 code units, cut or padded with zeros to `units`.
  void Wide(const std::u16string& s, size_t units) {
    for (size_t i = 0; i < units; ++i) U16(i < s.size() ? std::uint16_t(s[i]) : 0);
  }
  size_t Offset() const { return bytes.size() - start_; }
  void Put32(size_t recordOffset, std::uint32_t v) { std::memcpy(bytes.data() + start_ + recordOffset, &v, 4); }

  // One record of a type and a few 32-bit fields.
  void Simple(std::uint32_t type, std::initializer_list<std::uint32_t> fields) {
    Begin(type);
    for (std::uint32_t f : fields) U32(f);
    End();
  }

 private:
  void Raw(const void* p, size_t n) {
    const auto* b = static_cast<const std::uint8_t*>(p);
    bytes.insert(bytes.end(), b, b + n);
  }
  size_t start_ = 0;
};

std::u16string Utf16(const QString& s) { return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), size_t(s.size())); }

struct PenState {
  QRgb color;
  int width;
  bool operator==(const PenState&) const = default;
};
struct FontState {
  std::string face;
  int height, escapement;
  bool italic;
  bool operator==(const FontState&) const = default;
};

class PageWriter {
 public:
  explicit PageWriter(const RecordedPage& page) : page_(page) {}

  std::vector<std::uint8_t> Write() {
    Header();
    w_.Simple(kEmrSetMapMode, {1});    // MM_TEXT: paper units are device units
    w_.Simple(kEmrSetBkMode, {1});     // TRANSPARENT
    w_.Simple(kEmrSetTextAlign, {8});  // TA_LEFT | TA_BOTTOM: texts stand on their point
    // Lines that run over the paper's edge are cut there, as on the printer.
    w_.Simple(kEmrIntersectClipRect, {0, 0, std::uint32_t(std::max(1, page_.Width)), std::uint32_t(std::max(1, page_.Height))});
    for (const PageFigure& f : page_.Figures) Figure(f);
    if (pen_) ReleaseObject(kStockBlackPen, kPenHandle);
    if (brush_) ReleaseObject(kStockWhiteBrush, kBrushHandle);
    if (font_) ReleaseObject(kStockSystemFont, kFontHandle);
    w_.Begin(kEmrEof);
    w_.U32(0);   // no palette
    w_.U32(16);  // where a palette would start
    w_.U32(20);  // this record's size, last
    w_.End();
    const std::uint32_t total = std::uint32_t(w_.bytes.size());
    std::memcpy(w_.bytes.data() + 48, &total, 4);
    std::memcpy(w_.bytes.data() + 52, &w_.records, 4);
    return std::move(w_.bytes);
  }

 private:
  void Header() {
    const std::int32_t w = std::max(1, page_.Width), h = std::max(1, page_.Height);
    const std::u16string description = u"Jorvak" + std::u16string(1, u'\0') + u"page" + std::u16string(2, u'\0');
    w_.Begin(kEmrHeader);
    w_.Rect(0, 0, w - 1, h - 1);            // bounds, device units, inclusive
    w_.Rect(0, 0, w * 10 - 1, h * 10 - 1);  // frame, 0.01 mm, inclusive
    w_.U32(kEmfSignature);
    w_.U32(0x00010000);
    w_.U32(0);  // bytes, filled at the end
    w_.U32(0);  // records, filled at the end
    w_.U16(kHandleCount);
    w_.U16(0);
    w_.U32(std::uint32_t(description.size()));
    w_.U32(kEmfHeaderBytes);
    w_.U32(0);  // palette entries
    w_.I32(w), w_.I32(h);  // the reference device in pixels ...
    w_.I32(std::max(1, int(std::lround(w / 10.0)))), w_.I32(std::max(1, int(std::lround(h / 10.0))));  // ... and mm
    w_.U32(0), w_.U32(0), w_.U32(0);  // no pixel format, no OpenGL
    w_.I32(w * 100), w_.I32(h * 100);  // and micrometres
    w_.Wide(description, description.size());
    w_.End();
  }

  void ReleaseObject(std::uint32_t stock, std::uint32_t handle) {
    w_.Simple(kEmrSelectObject, {stock});
    w_.Simple(kEmrDeleteObject, {handle});
  }

  void UsePen(const PageFigure& f) {
    const PenState want{f.penColor, std::max(1, f.penWidth)};
    if (pen_ == want) return;
    if (pen_) ReleaseObject(kStockBlackPen, kPenHandle);
    w_.Simple(kEmrCreatePen, {kPenHandle, 0 /* PS_SOLID */, std::uint32_t(want.width), 0, ColorRef(want.color)});
    w_.Simple(kEmrSelectObject, {kPenHandle});
    pen_ = want;
  }

  void UseBrush(const PageFigure& f) {
    if (!f.filled) {
      w_.Simple(kEmrSelectObject, {0x80000005});  // NULL_BRUSH
      selectedBrush_.reset();
      return;
    }
    if (brush_ == f.brushColor && selectedBrush_ == f.brushColor) return;
    if (brush_ != f.brushColor) {
      if (brush_) ReleaseObject(kStockWhiteBrush, kBrushHandle);
      w_.Simple(kEmrCreateBrushIndirect, {kBrushHandle, 0 /* BS_SOLID */, ColorRef(f.brushColor), 0});
      brush_ = f.brushColor;
    }
    w_.Simple(kEmrSelectObject, {kBrushHandle});
    selectedBrush_ = f.brushColor;
  }

  void UseFont(const PageFigure& f) {
    const FontState want{f.face, std::max(1, f.height), f.escapement, f.italic};
    if (font_ == want) return;
    if (font_) ReleaseObject(kStockSystemFont, kFontHandle);
    w_.Begin(kEmrExtCreateFontIndirectW);
    w_.U32(kFontHandle);
    // LOGFONTW
    w_.I32(want.height);  // positive: the whole cell, as the canvas sizes fonts
    w_.I32(0);
    w_.I32(want.escapement);
    w_.I32(want.escapement);  // orientation along, for readers that turn glyphs by it
    w_.I32(0);                // default weight
    w_.U8(want.italic ? 1 : 0);
    w_.U8(0), w_.U8(0);
    w_.U8(128);  // SHIFTJIS_CHARSET
    w_.U8(7);    // OUT_TT_ONLY_PRECIS
    w_.U8(0);
    w_.U8(2);  // PROOF_QUALITY
    w_.U8(1);  // FIXED_PITCH
    w_.Wide(Utf16(QStringFromCp932(want.face)), 32);
    // The rest of the panose form the readers expect: full name, style,
    // version, style size, match, reserved, vendor, culture, panose, pad.
    w_.Zeros(128 + 64 + 6 * 4 + 10 + 2);
    w_.End();
    w_.Simple(kEmrSelectObject, {kFontHandle});
    font_ = want;
  }

  void Figure(const PageFigure& f) {
    switch (f.kind) {
      case PageFigure::Line:
        if (f.points.size() != 2) return;
        UsePen(f);
        if (position_ != f.points[0]) w_.Simple(kEmrMoveToEx, {std::uint32_t(f.points[0].x()), std::uint32_t(f.points[0].y())});
        w_.Simple(kEmrLineTo, {std::uint32_t(f.points[1].x()), std::uint32_t(f.points[1].y())});
        position_ = f.points[1];
        return;
      case PageFigure::Polygon: {
        if (f.points.empty()) return;
        UsePen(f);
        UseBrush(f);
        const std::uint32_t mode = f.winding ? 2 /* WINDING */ : 1 /* ALTERNATE */;
        if (fillMode_ != mode) w_.Simple(kEmrSetPolyFillMode, {mode});
        fillMode_ = mode;
        int l = f.points[0].x(), r = l, t = f.points[0].y(), b = t;
        for (QPoint p : f.points) l = std::min(l, p.x()), r = std::max(r, p.x()), t = std::min(t, p.y()), b = std::max(b, p.y());
        w_.Begin(f.loops.empty() ? kEmrPolygon : kEmrPolyPolygon);
        w_.Rect(l, t, r, b);
        if (!f.loops.empty()) {
          w_.U32(std::uint32_t(f.loops.size()));
          w_.U32(std::uint32_t(f.points.size()));
          for (int n : f.loops) w_.U32(std::uint32_t(std::max(n, 0)));
        } else {
          w_.U32(std::uint32_t(f.points.size()));
        }
        for (QPoint p : f.points) w_.I32(p.x()), w_.I32(p.y());
        w_.End();
        return;
      }
      case PageFigure::Ellipse:
        if (f.points.size() != 2) return;
        UsePen(f);
        UseBrush(f);
        w_.Simple(kEmrEllipse, {std::uint32_t(f.points[0].x()), std::uint32_t(f.points[0].y()),
                                std::uint32_t(f.points[1].x()), std::uint32_t(f.points[1].y())});
        return;
      case PageFigure::Text: Text(f); return;
      case PageFigure::Raster: Raster(f); return;
    }
  }

  // A raster on its corners as a device-independent bitmap of 32 bits,
  // rows bottom first, any transparency laid on white. A raster that lies
  // square to the page stretches into its box; a turned or slanted one
  // is copied onto the parallelogram of its corners.
  void Raster(const PageFigure& f) {
    if (f.points.size() != 3 || f.raster.isNull()) return;
    const QPoint tl = f.points[0], tr = f.points[1], bl = f.points[2], br = tr + bl - tl;
    QImage flat(f.raster.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
      QPainter painter(&flat);
      painter.drawImage(QPoint(0, 0), f.raster);
    }
    const std::int32_t w = flat.width(), h = flat.height();
    const bool square = tl.y() == tr.y() && tl.x() == bl.x();
    const std::uint32_t head = square ? 80 : 140, info = 40, bits = std::uint32_t(w) * std::uint32_t(h) * 4;
    w_.Begin(square ? kEmrStretchDIBits : kEmrPlgBlt);
    w_.Rect(std::min({tl.x(), tr.x(), bl.x(), br.x()}), std::min({tl.y(), tr.y(), bl.y(), br.y()}),
            std::max({tl.x(), tr.x(), bl.x(), br.x()}), std::max({tl.y(), tr.y(), bl.y(), br.y()}));
    if (square) {
      w_.I32(tl.x()), w_.I32(tl.y());
      w_.I32(0), w_.I32(0), w_.I32(w), w_.I32(h);  // the whole source
      w_.U32(head), w_.U32(info), w_.U32(head + info), w_.U32(bits);
      w_.U32(0);           // DIB_RGB_COLORS
      w_.U32(0x00CC0020);  // SRCCOPY
      w_.I32(tr.x() - tl.x()), w_.I32(bl.y() - tl.y());
    } else {
      for (QPoint p : {tl, tr, bl}) w_.I32(p.x()), w_.I32(p.y());
      w_.I32(0), w_.I32(0), w_.I32(w), w_.I32(h);
      w_.F32(1), w_.F32(0), w_.F32(0), w_.F32(1), w_.F32(0), w_.F32(0);  // the source as it stands
      w_.U32(0xFFFFFF);  // background
      w_.U32(0);         // DIB_RGB_COLORS
      w_.U32(head), w_.U32(info), w_.U32(head + info), w_.U32(bits);
      w_.Zeros(7 * 4);  // no mask
    }
    // BITMAPINFOHEADER
    w_.U32(info), w_.I32(w), w_.I32(h);
    w_.U16(1), w_.U16(32);
    w_.U32(0);  // BI_RGB
    w_.U32(bits);
    w_.Zeros(4 * 4);
    for (int y = h - 1; y >= 0; --y) w_.Bytes(flat.constScanLine(y), size_t(w) * 4);
    w_.End();
  }

  void Text(const PageFigure& f) {
    if (f.points.empty() || f.text.empty()) return;
    const QString text = QStringFromCp932(f.text);
    const std::u16string units = Utf16(text);
    UseFont(f);
    w_.Simple(kEmrSetTextColor, {ColorRef(f.penColor)});
    // Advances of the face that shows the text here, in paper units.
    const QFontMetricsF metrics(PageFont(f, std::max(1, f.height)));
    std::vector<std::int32_t> dx;
    for (qsizetype i = 0; i < text.size(); ++i) {
      if (text[i].isLowSurrogate()) {
        dx.push_back(0);
        continue;
      }
      const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
      dx.push_back(std::int32_t(std::lround(metrics.horizontalAdvance(text.mid(i, n)))));
    }
    const std::uint32_t stringOffset = 76;
    const std::uint32_t stringBytes = std::uint32_t((units.size() * 2 + 3) / 4 * 4);
    w_.Begin(kEmrExtTextOutW);
    w_.Rect(0, 0, -1, -1);  // bounds not computed
    w_.U32(1);              // GM_COMPATIBLE
    w_.F32(10.0f), w_.F32(10.0f);  // paper units to 0.01 mm
    w_.I32(f.points[0].x()), w_.I32(f.points[0].y());
    w_.U32(std::uint32_t(units.size()));
    w_.U32(stringOffset);
    w_.U32(0);             // options
    w_.Rect(0, 0, -1, -1);  // no clipping rectangle
    w_.U32(stringOffset + stringBytes);
    w_.Wide(units, units.size());
    while (w_.Offset() % 4) w_.U8(0);
    for (std::int32_t d : dx) w_.I32(d);
    w_.End();
  }

  const RecordedPage& page_;
  RecordWriter w_;
  std::optional<PenState> pen_;
  std::optional<QRgb> brush_, selectedBrush_;
  std::optional<FontState> font_;
  std::optional<QPoint> position_;
  std::uint32_t fillMode_ = 1;  // ALTERNATE, the device's own
};

}  // namespace

std::vector<std::uint8_t> EmfBytes(const RecordedPage& page) { return PageWriter(page).Write(); }

SaveResult WriteEmfFile(const std::filesystem::path& path, const RecordedPage& page) {
  const std::vector<std::uint8_t> bytes = EmfBytes(page);
  return jv::WriteFileAtomically(path, bytes);
}

}  // namespace jv
