/*
 * Plays an engine picture into one of two receivers: a painter over a QImage, or a list of page
 * figures that EmfBytes turns into metafile bytes. Each receiver is target and canvas in one
 * object, so BeginDraw hands back the receiver itself, and the figures follow until EndDraw. The
 * receivers keep only a reference to the caller's image or page, which must outlive them. A size
 * already set there is what Width and Height report.
 */
#include "app/main/picture_copies.h"

#include <algorithm>

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include "app/print/emf_writer.h"

namespace jv {

namespace {

// Red is in the lowest byte and the top byte is ignored: 0x00FF8000 gives red 0, green 128, blue
// 255.
QRgb RgbOf(uint32_t C) { return qRgb(int(C & 0xFF), int((C >> 8) & 0xFF), int((C >> 16) & 0xFF)); }

class ImageTarget : public dwg::TGraphicTarget, public dwg::TGraphicCanvas {
 public:
  explicit ImageTarget(QImage& image) : image_(image) {}
  int Width() const override { return image_.width(); }
  int Height() const override { return image_.height(); }
  // A new image has undefined pixels until BeginDraw fills it; one that already has the size is
  // kept.
  void SetSize(int w, int h) override {
    if (w != image_.width() || h != image_.height() || image_.isNull())
      image_ = QImage(w, h, QImage::Format_RGB32);
  }
  void Clear() override { image_ = QImage(); }
  // A true-colour image has no colour table to take the palette.
  void SetPalette(const dwg::TPaletteEntries&) override {}
  dwg::TGraphicCanvas& BeginDraw() override {
    image_.fill(Qt::white);
    painter_.begin(&image_);
    return *this;
  }
  // The painter must let go of the image here, before the image is replaced or used by the caller.
  void EndDraw() override { painter_.end(); }
  void Polyline(const dwg::TPoint* points, size_t count, uint32_t color) override {
    QPolygon line;
    line.reserve(int(count));
    for (size_t i = 0; i < count; ++i) line << QPoint(points[i].X, points[i].Y);
    // Width 0 is a cosmetic pen, one pixel wide under any scaling.
    painter_.setPen(QPen(QColor(RgbOf(color)), 0));
    // A polyline through a single point would draw nothing, so it is set as a dot.
    if (count == 1)
      painter_.drawPoint(line[0]);
    else
      painter_.drawPolyline(line);
  }
  // The loops lie end to end in points: counts of 4 and 3 take points 0 to 3, then 4 to 6. They
  // share one path so that the fill rule can leave holes where loops overlap.
  void PolyPolygon(const dwg::TPoint* points, const int* counts, size_t loops, uint32_t color,
                   dwg::TFillRule rule) override {
    QPainterPath path;
    path.setFillRule(rule == dwg::TFillRule::frWinding ? Qt::WindingFill : Qt::OddEvenFill);
    size_t at = 0;
    for (size_t l = 0; l < loops; ++l) {
      QPolygon loop;
      for (int i = 0; i < counts[l]; ++i, ++at) loop << QPoint(points[at].X, points[at].Y);
      path.addPolygon(loop);
      path.closeSubpath();
    }
    painter_.setPen(QPen(QColor(RgbOf(color)), 0));
    painter_.setBrush(QColor(RgbOf(color)));
    painter_.drawPath(path);
  }

 private:
  QImage& image_;
  QPainter painter_;
};

class PageTarget : public dwg::TGraphicTarget, public dwg::TGraphicCanvas {
 public:
  PageTarget(RecordedPage& page) : page_(page) {}
  int Width() const override { return page_.Width; }
  int Height() const override { return page_.Height; }
  void SetSize(int w, int h) override {
    page_.Width = w;
    page_.Height = h;
  }
  // Drops the size along with the figures, which PictureMetafile relies on to notice an empty
  // picture.
  void Clear() override { page_ = RecordedPage{}; }
  void SetPalette(const dwg::TPaletteEntries&) override {}
  dwg::TGraphicCanvas& BeginDraw() override {
    page_.Figures.clear();
    return *this;
  }
  void EndDraw() override {}
  // Each segment becomes a figure of its own: 4 points give 3 lines, and a single point gives
  // none.
  void Polyline(const dwg::TPoint* points, size_t count, uint32_t color) override {
    PageFigure f;
    f.kind = PageFigure::Line;
    f.penColor = RgbOf(color);
    for (size_t i = 1; i < count; ++i) {
      f.points = {QPoint(points[i - 1].X, points[i - 1].Y), QPoint(points[i].X, points[i].Y)};
      page_.Figures.push_back(f);
    }
  }
  void PolyPolygon(const dwg::TPoint* points, const int* counts, size_t loops, uint32_t color,
                   dwg::TFillRule rule) override {
    PageFigure f;
    f.kind = PageFigure::Polygon;
    f.penColor = f.brushColor = RgbOf(color);
    f.filled = true;
    f.winding = rule == dwg::TFillRule::frWinding;
    size_t total = 0;
    // A negative count adds nothing to the total.
    for (size_t l = 0; l < loops; ++l) total += size_t(std::max(counts[l], 0));
    for (size_t i = 0; i < total; ++i) f.points.push_back(QPoint(points[i].X, points[i].Y));
    if (f.points.empty()) return;
    // Loop lengths are stored only when there are several; a single loop is simply all the points.
    if (loops > 1) f.loops.assign(counts, counts + loops);
    page_.Figures.push_back(std::move(f));
  }

 private:
  RecordedPage& page_;
};

}  // namespace

void AssignPictureToImage(const dwg::TGraphic& Graphic, QImage& Image) {
  ImageTarget target(Image);
  dwg::AssignToBitmap(Graphic, target);
}

// The wanted size goes into the page before the engine runs, and the page returned carries the
// size the engine settled on.
RecordedPage PicturePage(const dwg::TGraphic& Graphic, int Width, int Height) {
  RecordedPage page;
  page.Width = Width;
  page.Height = Height;
  PageTarget target(page);
  dwg::AssignToMetafile(Graphic, target);
  return page;
}

std::vector<std::uint8_t> PictureMetafile(const dwg::TGraphic& Graphic, int Width, int Height) {
  const RecordedPage page = PicturePage(Graphic, Width, Height);
  // Without a positive width and height there is no page to write, so the result is empty.
  if (page.Width <= 0 || page.Height <= 0) return {};
  return EmfBytes(page);
}

}  // namespace jv
