// The panel's view and painting: its picture, the mouse pan, the wheel
// zoom and fitting the view to the records.
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWheelEvent>

#include <cstdio>
#include <filesystem>
#include <string_view>

#include "import/panel/cad_panel.h"
#include "import/panel/panel_image_canvas.h"
#include "import/panel/panel_painter.h"
#include "platform/files/atomic_file.h"
#include "platform/ui/ui_services.h"

namespace {

constexpr double kWheelFactor = 1.5;

uint32_t RgbOf(const QColor& c) { return (c.red() << 16) | (c.green() << 8) | c.blue(); }

}  // namespace

TPanelRecords TCADPanel::PanelRecords() const { return RecordRuns(); }

QColor TCADPanel::GetRGB(uint8_t color) {
  const uint32_t rgb = PanelColorRgb(color);
  return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// Redraws the whole picture from the records. update() then only asks for a paintEvent, which
// copies the picture to the screen, so changed records or offsets stay unseen until this runs.
void TCADPanel::Paint() {
  const QSize size = this->size();
  if (picture_.size() != size) picture_ = QImage(size, QImage::Format_RGB32);
  // A panel without width or height gives a null image, which cannot be painted on.
  if (!picture_.isNull()) {
    TPanelImageCanvas canvas(picture_);
    TPanelPainter painter(*this, canvas, DimScale(), DimSizes());
    painter.Paint(PanelRecords(), RgbOf(Color), ShowGrid, RgbOf(GridColor));
  }
  update();
}

void TCADPanel::AutoScaleToPaint() {
  AutoScale();
  Paint();
}

bool TCADPanel::SaveToBmp(const std::string& fileName) {
  Paint();
  // Made whole in memory, then saved as every file is: a write cut short (a
  // full disk, a file-size limit) leaves the older file.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // A null picture cannot be saved, so an empty panel returns false before the file is touched.
  if (!picture_.save(&buffer, "BMP")) return false;
  return static_cast<bool>(
      jv::WriteFileAtomically(std::filesystem::path(fileName), std::string_view(bytes.constData(), size_t(bytes.size()))));
}

void TCADPanel::SaveToClipBord() {
  Paint();
  QApplication::clipboard()->setImage(picture_);
}

void TCADPanel::paintEvent(QPaintEvent* event) {
  // Source and target share coordinates, so just the exposed part is copied and no record is drawn
  // again.
  QPainter(this).drawImage(event->rect().topLeft(), picture_, event->rect());
}

void TCADPanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  SetClientSize(width(), height(), kBevelWidth);
  // With MouseAction on, the user's own pan and zoom survive a resize; otherwise the view is
  // fitted again.
  if (!MouseAction) AutoScale();
  Paint();
}

void TCADPanel::mouseMoveEvent(QMouseEvent* event) {
  if (!MouseAction) return;
  const QPoint at = event->position().toPoint();
  double x, y;
  RealPos(at.x(), at.y(), x, y);
  char hint[64];
  std::snprintf(hint, sizeof hint, "X%.2f Y%.2f", x, y);
  setToolTip(QString::fromLatin1(hint));
  // The cursor set by mousePressEvent doubles as the mark that a pan is under way. The offsets
  // grow by the pixels since the last move: from 100 to 107 adds 7 to OffsetX.
  if ((event->buttons() & Qt::MiddleButton) && cursor().shape() == Qt::SizeAllCursor) {
    OffsetX += at.x() - DragX;
    OffsetY += at.y() - DragY;
    Paint();
    DragX = at.x();
    DragY = at.y();
  }
}

void TCADPanel::mousePressEvent(QMouseEvent* event) {
  if (!MouseAction) return;
  if (!hasFocus()) setFocus();
  if (event->button() == Qt::MiddleButton) {
    DragX = event->position().toPoint().x();
    DragY = event->position().toPoint().y();
    setCursor(Qt::SizeAllCursor);
  }
}

void TCADPanel::mouseReleaseEvent(QMouseEvent* event) {
  if (MouseAction && event->button() == Qt::MiddleButton) unsetCursor();
}

void TCADPanel::wheelEvent(QWheelEvent* event) {
  // An event not accepted goes on to the parent widget. That includes one that zoomed while
  // OnMouseWheel is unset, since the result comes from that handler.
  event->setAccepted(MouseAction && DoMouseWheel(event->angleDelta().y(), event->position().toPoint()));
}

// Notifications work in pairs: the first arms the wheel, the second zooms and disarms it. One
// outside the panel while armed returns false and leaves it armed.
bool TCADPanel::DoMouseWheel(int delta, QPoint at) {
  if (!MouseAction) return false;
  if (!WheelArmed) {
    WheelArmed = true;
  } else {
    if (!rect().contains(at)) return false;
    const bool zoomIn = delta > 0;
    if (zoomIn ? Scale > kMaxScale : Scale < kMinScale) {
      jv::Ui().Beep();
    } else {
      // ScaleCalc runs with the offsets shifted by the cursor's distance from the centre; the same
      // shift is taken back afterwards, so the two halves must stay matched.
      OffsetX += CentreX - at.x();
      OffsetY += CentreY - at.y();
      ScaleCalc(zoomIn ? Scale * kWheelFactor : Scale / kWheelFactor);
      OffsetX -= CentreX - at.x();
      OffsetY -= CentreY - at.y();
    }
    Paint();
    WheelArmed = false;
  }
  return OnMouseWheel && OnMouseWheel(delta, at);
}
