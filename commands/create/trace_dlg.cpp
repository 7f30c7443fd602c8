/*
 * Builds the raster trace dialog, keeps its contour image in step with the controls and sends the
 * traced result to the drawing. Opening a file stores the source; that, a change of level or a
 * click on the contour or line button then runs MakeContourImage, which starts from a fresh copy
 * of the source and not from the last contour. FormResize lays the two views over each other in
 * the scroll box and takes its measures from the source. Sending traces contour_ as it stands
 * while events still run, so sending_ blocks a close until the trace is done.
 */
#include "commands/create/trace_dlg.h"

#include <QApplication>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/text/language_texts.h"
#include "commands/create/command_support.h"
#include "commands/create/trace_points.h"
#include "core/window/draw_form.h"
#include "platform/images/image_files.h"
#include "platform/text/cp932.h"
#include "platform/text/cp932_qt.h"
#include "platform/text/path_text.h"
#include "platform/ui/button_texts.h"
#include "platform/ui/file_kind_refusal.h"
#include "platform/ui/number_spin_box.h"
#include "platform/ui/refusals.h"
#include "platform/ui/ui_services.h"

namespace {

constexpr int kCaptionText = 0x23;
constexpr int kMessageCaptionText = 0x300;
constexpr int kTooSmallText = 0x738;
constexpr int kUnreadableText = 0x739;
constexpr int kTooLargeText = 0x3A0;
constexpr int kNoImageText = 0x73A;
constexpr int kMinSide = 4;
constexpr int kInitialLevel = 130;

QString TraceText(int id) { return jv::QStringFromCp932(jv::ProgramTexts().TextById(id)); }

// Frames of the busy animation and the pause after each round.
constexpr int kFrameMs = 200;
constexpr int kFrames = 8;
constexpr int kRepeatPauseMs = 3000;

}  // namespace

TraceAnimator::TraceAnimator(QWidget* parent) : QWidget(parent), timer_(new QTimer(this)) {
  timer_->setSingleShot(true);
  // The timer fires once and is re-armed with the pause that fits: 200 ms between frames, 3000 ms
  // when frame 7 wraps round to 0. update() only queues the paint, so the timer runs again by the
  // time paintEvent asks Running().
  connect(timer_, &QTimer::timeout, this, [this] {
    frame_ = (frame_ + 1) % kFrames;
    update();
    timer_->start(frame_ == 0 ? kRepeatPauseMs : kFrameMs);
  });
}

void TraceAnimator::Start() {
  frame_ = 0;
  timer_->start(kFrameMs);
}

// The repaint after the timer has stopped finds Running() false and draws nothing, which clears
// the last arc.
void TraceAnimator::Stop() {
  timer_->stop();
  frame_ = 0;
  update();
}

bool TraceAnimator::Running() const { return timer_->isActive(); }

void TraceAnimator::paintEvent(QPaintEvent*) {
  if (!Running()) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const int side = std::min(width(), height()) - 8;
  const QRect box((width() - side) / 2, (height() - side) / 2, side, side);
  p.setPen(QPen(palette().color(QPalette::Highlight), 3));
  // Qt counts arc angles in sixteenths of a degree, anticlockwise when positive. Frame 2 gives -2
  // * 360 / 8 * 16 = -1440, a quarter arc starting 90 degrees clockwise from three o'clock.
  p.drawArc(box, -frame_ * 360 / kFrames * 16, 90 * 16);
}

TTraceDlg::TTraceDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TraceDlg"));
  setSizeGripEnabled(true);
  setWindowFlag(Qt::WindowMaximizeButtonHint, true);
  resize(718, 519 + 30);
  const auto named = [](auto* w, const char* name) {
    w->setObjectName(QLatin1String(name));
    return w;
  };
  ScrollBox = named(new QScrollArea(this), "ScrollBox");
  // Made without a parent because setWidget hands it to the scroll area, which then owns it;
  // FormResize sets its size.
  canvas_ = new QWidget;
  ScrollBox->setWidget(canvas_);
  ScrollBox->setWidgetResizable(false);
  OriginalView = named(new QLabel(canvas_), "OriginalView");
  VectorView = named(new QLabel(canvas_), "VectorView");

  StatusBarPro1 = named(new QWidget(this), "StatusBarPro1");
  auto* bar = new QHBoxLayout(StatusBarPro1);
  bar->setContentsMargins(0, 0, 0, 0);
  bar->setSpacing(0);
  const auto panel = [&](QWidget* w, int width) {
    w->setFixedWidth(width);
    bar->addWidget(w);
  };
  OpenButton = named(new QPushButton(StatusBarPro1), "OpenButton");
  panel(OpenButton, 80);
  RzSpinner = named(new jv::NumberSpinBox(StatusBarPro1), "RzSpinner");
  RzSpinner->setRange(0, 255);
  RzSpinner->setValue(kInitialLevel);
  panel(RzSpinner, 70);
  RzTrackBar1 = named(new QSlider(Qt::Horizontal, StatusBarPro1), "RzTrackBar1");
  RzTrackBar1->setRange(0, 25);
  RzTrackBar1->setValue(kInitialLevel / 10);
  panel(RzTrackBar1, 200);
  viewButtons_ = new QButtonGroup(this);
  for (auto [button, name] : {std::pair{&RasterButton, "RasterButton"}, std::pair{&ContButton, "ContButton"},
                              std::pair{&LineButton, "LineButton"}}) {
    *button = named(new QToolButton(StatusBarPro1), name);
    (*button)->setCheckable(true);
    viewButtons_->addButton(*button);
    panel(*button, 60);
  }
  ContButton->setChecked(true);
  SendButton = named(new QPushButton(StatusBarPro1), "SendButton");
  panel(SendButton, 80);
  RzAnimator = named(new TraceAnimator(StatusBarPro1), "RzAnimator");
  panel(RzAnimator, 40);
  CloseButton = named(new QPushButton(jv::CloseButtonText(), StatusBarPro1), "CloseButton");
  CloseButton->setDefault(true);
  panel(CloseButton, 60);
  panel(new QWidget(StatusBarPro1), 50);
  bar->addStretch(1);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(ScrollBox, 1);
  layout->addWidget(StatusBarPro1);

  // Connected after the initial values are set, so building the dialog does not run the change
  // handlers.
  connect(OpenButton, &QPushButton::clicked, this, [this] { OpenButtonClick(); });
  connect(RzSpinner, &QSpinBox::valueChanged, this, [this] { RzSpinnerChange(); });
  connect(RzTrackBar1, &QSlider::valueChanged, this, [this] { RzTrackBar1Change(); });
  connect(viewButtons_, &QButtonGroup::buttonClicked, this, [this](QAbstractButton* b) { RasterButtonClick(b); });
  connect(SendButton, &QPushButton::clicked, this, [this] { SendButtonClick(); });
  connect(CloseButton, &QPushButton::clicked, this, [this] { reject(); });
  FormCreate();
}

void TTraceDlg::FormCreate() {
  setWindowTitle(TraceText(kCaptionText));
  OpenButton->setText(TraceText(0x731));
  RasterButton->setText(TraceText(0x733));
  ContButton->setText(TraceText(0x734));
  LineButton->setText(TraceText(0x735));
  SendButton->setText(TraceText(0x736));
  RzSpinner->setToolTip(TraceText(0x732));
  RzTrackBar1->setToolTip(TraceText(0x732));
}

void TTraceDlg::ShowContourView(bool contour) {
  VectorView->setVisible(contour);
  OriginalView->setVisible(!contour);
}

// The contour image is kept as it was: a showing after line mode shows the
// line-mode image under the contour button until the next change.
void TTraceDlg::FormShow() {
  ContButton->setChecked(true);
  ShowContourView(true);
}

void TTraceDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A spontaneous show comes from the window system, as after minimising, and must not reset the
  // chosen view.
  if (!event->spontaneous()) FormShow();
}

void TTraceDlg::FormResize() {
  const QSize image = source_.size();
  const QSize view = ScrollBox->viewport()->size();
  // The canvas fills at least the viewport. An image of 400 x 300 in a view of 600 x 500 lands at
  // (100, 100); a larger image starts at 0 and is scrolled.
  canvas_->resize(std::max(image.width(), view.width()), std::max(image.height(), view.height()));
  // A view smaller than the scroll box sits in its middle.
  const QPoint at(std::max(0, (view.width() - image.width()) / 2), std::max(0, (view.height() - image.height()) / 2));
  OriginalView->setGeometry(QRect(at, image));
  VectorView->setGeometry(QRect(at, image));
  ShowContourView(true);
}

void TTraceDlg::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  FormResize();
}

void TTraceDlg::SetImages(const QImage& source, const QImage& contour) {
  source_ = source;
  contour_ = contour;
  OriginalView->setPixmap(QPixmap::fromImage(source_));
  VectorView->setPixmap(QPixmap::fromImage(contour_));
}

void TTraceDlg::OpenButtonClick() {
  jv::FileDialogRequest request;
  request.title = jv::ProgramTexts().TextById(0x737);
  request.filter = jv::Cp932Literal(
      "すべてのイメージ (*.bmp;*.jpg)|*.bmp;*.jpg|ビットマップ (*.bmp)|*.bmp|JPEG (*.jpg)|*.jpg");
  request.takes = jv::RegularFileTaken;
  const std::optional<std::string> name = jv::Ui().OpenFileName(request);
  if (!name) return;
  const jv::RgbImageRead read = jv::ReadRgbImage(*name);
  if (read.image.isNull()) {
    // The dialog stays as it was, with the image it had.
    std::string text = jv::ReadableCp932(*name);
    if (read.fault == jv::RgbImageFault::kTooLarge)
      text = jv::ProgramTexts().TextById(kTooLargeText) + "\r\n" + text + " (" + std::to_string(read.size.width()) +
             " x " + std::to_string(read.size.height()) + ")";
    else
      text = jv::ProgramTexts().TextById(kUnreadableText) + "\r\n" + text;
    jv::Ui().MessageBox(text, jv::ProgramTexts().TextById(kMessageCaptionText), jv::MessageIcon::Stop,
                        jv::MessageButtons::Ok);
    return;
  }
  const QImage& image = read.image;
  ContButton->setChecked(true);
  SetImages(image, contour_);
  MakeContourImage();
  FormResize();
  setWindowTitle(jv::QStringFromPath(*name));
}

// The original needs no new work and is just shown. The other two buttons differ in the binarising
// that MakeContourImage picks from LineButton, so the contour is made again.
void TTraceDlg::RasterButtonClick(QAbstractButton* sender) {
  if (sender == RasterButton) {
    ShowContourView(false);
    return;
  }
  ShowContourView(true);
  MakeContourImage();
}

void TTraceDlg::RzSpinnerChange() {
  // An image too small to trace was refused when it was read: a box at
  // each step of the spinner would take the keys typed into it.
  if (source_.width() >= kMinSide && source_.height() >= kMinSide) MakeContourImage();
}

// Positions 0 to 25 become levels 0 to 250, and the spinner's own change signal then rebuilds the
// contour. Position 0 asks for the automatic level. The spinner does not move the slider back.
void TTraceDlg::RzTrackBar1Change() { RzSpinner->setValue(RzTrackBar1->value() * 10); }

void TTraceDlg::MakeContourImage() {
  if (source_.width() < kMinSide || source_.height() < kMinSide) {
    jv::Ui().MessageBox(jv::ProgramTexts().TextById(kTooSmallText), jv::ProgramTexts().TextById(kMessageCaptionText),
                        jv::MessageIcon::None, jv::MessageButtons::Ok);
    return;
  }
  const jv::HourglassCursor busy;
  OriginalView->hide();
  // The helpers below change the image in place, so they get a copy; a contour made from an
  // earlier contour would have lost the greys.
  QImage image = source_.copy();
  const int level = BoundaryLevel(RzSpinner->value(), image);
  if (LineButton->isChecked())
    BinariseLines(level, image);
  else
    BinariseContour(level, image);
  // Needs the binarised image, since it looks for pixels that are exactly black. A dark 2 x 2 spot
  // inside the image grows to 3 x 3 in contour mode, and its centre, black on all four sides,
  // turns grey so that the outline remains.
  HollowInterior(image);
  SetImages(source_, image);
  ShowContourView(true);
}

void TTraceDlg::SendButtonClick() {
  // With no image opened there is nothing to trace: say so rather than
  // close having drawn nothing.
  if (windowTitle().isEmpty() || source_.isNull()) return jv::SayRefused(kNoImageText, "", "");
  // Events run during the trace to keep the animation going; the buttons
  // are off meanwhile so that nothing starts a second trace or closes the
  // dialog under it.
  sending_ = true;
  StatusBarPro1->setEnabled(false);
  RzAnimator->Start();
  // This local image must outlive the trace, because RgbView is given a bare pointer into its
  // pixels.
  const QImage image = contour_.convertToFormat(QImage::Format_RGB888);
  {
    const jv::HourglassCursor busy;
    // Timers and paints run, which moves the animation; mouse and key events wait until the trace
    // is over.
    const auto keepAlive = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
    // The row length is passed separately because QImage pads rows to four bytes: 5 pixels take 15
    // bytes but the row is 16.
    jv::PNTs list(jv::RgbView{image.constBits(), image.width(), image.height(), int(image.bytesPerLine())},
                  keepAlive);
    if (DrawForm) jv::SendTraceToDrawing(list, DrawForm->drawing, jv::LineColour(), image.width(), image.height(),
                                         keepAlive);
  }
  RzAnimator->Stop();
  StatusBarPro1->setEnabled(true);
  sending_ = false;
  if (DrawForm) DrawForm->RedrawAll(false);
  accept();
}

// Escape, the window's close box and CloseButton all end here, so this one test keeps the dialog
// open while a send works. The accept() that ends a send does not pass through it.
void TTraceDlg::reject() {
  if (!sending_) QDialog::reject();
}
