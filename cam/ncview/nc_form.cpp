#include "cam/ncview/nc_form.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QThread>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include <cmath>

#include "cam/ncview/nc_program_hold.h"
#include "core/geometry/geometry_helpers.h"
#include "platform/text/cp932_qt.h"
#include "platform/text/language_texts.h"
#include "platform/ui/refusals.h"
#include "platform/ui/ui_services.h"

TNcForm* NcForm = nullptr;

namespace {

constexpr QRgb kBackground = 0xFF808080;
constexpr std::uint32_t kAxisX = 0x0000FF, kAxisY = 0x008000, kAxisZ = 0xFF0000;
constexpr double kAxisReach = 5000;  // program units either way from the origin
// The axis triad in the lower left corner, in pixels.
constexpr int kTriadInset = 50, kTriadLength = 40, kTriadHeadBase = 25, kTriadHeadHalf = 5;
// Every fifth wheel notification zooms, by 1.2 in or 1/1.2 out.
constexpr int kWheelNotifications = 5;
constexpr double kZoomIn = 1.2, kZoomOut = 0.83333333333333336, kMinZoomOutScale = 0.01;
constexpr int kPanThreshold = 5;
// A view tab chosen while the program runs or is stepped through.
constexpr int kViewWhileRunningText = 0xB311;
// Rotation stops just short of a quarter turn, where the projection folds.
constexpr double kMaxViewAngle = 1.5707463267948965;

struct TabAngles {
  double alpha, beta;  // degrees
};
constexpr std::array<TabAngles, 4> kTabAngles = {{{-30, 30}, {0, 0}, {-90, 0}, {0, -90}}};

double ClampAngle(double a) {
  if (a > M_PI / 2) return kMaxViewAngle;
  if (a < -M_PI / 2) return -kMaxViewAngle;
  return a;
}

}  // namespace

TNcForm::TNcForm(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("NcForm"));
  setWindowTitle(QStringLiteral("noname.nc"));
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::ClickFocus);
  Nc.Sink = this;
  // The view starts inclined; the "XY,I" tab, once chosen, sets its own angles.
  View.Scale = 1.0;
  View.Alpha = -0.5;
  View.Beta = 0.5;
  HomeView();
  // A run that is under way when the program's last window closes stops at
  // its next block instead of playing the rest of the program unseen.
  connect(qGuiApp, &QGuiApplication::lastWindowClosed, this, [this] {
    RunLine = 0;
    RunState = jv::kNcIdle;
  });
  if (!NcForm) NcForm = this;
}

TNcForm::~TNcForm() {
  *alive_ = false;
  if (NcForm == this) NcForm = nullptr;
}

// ---- block parser and executor ------------------------------------------------

std::int32_t TNcForm::ParseBlock(std::string_view text) { return Nc.ParseBlock(text); }

void TNcForm::ExecuteBlock() { Nc.ExecuteBlock(RunState); }

void TNcForm::ProjectPoint(double x, double y, double z, double& u, double& v) const {
  View.ProjectPoint(x, y, z, u, v);
}

void TNcForm::WorldToScreen(double u, double v, std::int32_t& px, std::int32_t& py) const {
  View.WorldToScreen(u, v, px, py);
}

bool TNcForm::DrawClippedLine(std::int32_t px1, std::int32_t py1, std::int32_t px2, std::int32_t py2,
                              std::int32_t style) {
  if (!View.ClipLine(px1, py1, px2, py2)) return false;
  jv::Canvas& c = surface.WindowCanvas;
  c.Pen.Style = style == jv::kNcDotted    ? jv::CanvasPenStyle::Dot
                : style == jv::kNcDashDot ? jv::CanvasPenStyle::DashDot
                                          : jv::CanvasPenStyle::Solid;
  c.MoveTo(px1, py1);
  c.LineTo(px2, py2);
  return true;
}

void TNcForm::DrawLine3D(double x1, double y1, double z1, double x2, double y2, double z2, std::int32_t style) {
  std::int32_t px1, py1, px2, py2;
  View.ScreenPoint(x1, y1, z1, px1, py1);
  View.ScreenPoint(x2, y2, z2, px2, py2);
  // A line within one pixel draws nothing: the canvas is not asked. Dense
  // programs seen whole are mostly such lines.
  if (px1 == px2 && py1 == py2) return;
  DrawClippedLine(px1, py1, px2, py2, style);
}

void TNcForm::Line3D(double x1, double y1, double z1, double x2, double y2, double z2, std::int32_t style,
                     std::uint32_t color) {
  surface.WindowCanvas.Pen.Color = 0xFF000000u | color;
  DrawLine3D(x1, y1, z1, x2, y2, z2, style);
}

// ---- view ---------------------------------------------------------------------

void TNcForm::HomeView() {
  const int w = width(), h = height();
  View.ClipXMin = 1;
  View.ClipYMin = 1;
  View.ClipXMax = w - 2;
  View.ClipYMax = h - 2;
  HomeCentre = QPoint((w - 1) / 2, (h - 1) / 2);
  View.OriginX = HomeCentre.x();
  View.OriginY = HomeCentre.y();
}

void TNcForm::ViewTabChange(int index) {
  if (RunState != jv::kNcIdle) {
    if (Links.ViewTab) {
      const QSignalBlocker quiet(Links.ViewTab);
      Links.ViewTab->setCurrentIndex(ViewIndex);
    }
    // The tab springs back: say why, and what lets it change.
    jv::SayRefused(kViewWhileRunningText, "", "");
    return;
  }
  if (index < 0 || index >= int(kTabAngles.size())) return;
  ViewIndex = index;
  View.Alpha = jv::DegToRad(kTabAngles[index].alpha);
  View.Beta = jv::DegToRad(kTabAngles[index].beta);
  FormPaint();
}

void TNcForm::EnsureSurface() {
  const int w = std::max(1, width()), h = std::max(1, height());
  if (surface.Window.width() != w || surface.Window.height() != h) surface.Resize(w, h, kBackground);
}

void TNcForm::DrawAxes() {
  EnsureSurface();
  surface.Window.fill(kBackground);
  jv::Canvas& c = surface.WindowCanvas;
  c.Pen.Width = 1;
  c.Pen.Mode = jv::CanvasPenMode::Copy;
  Line3D(0, -kAxisReach, 0, 0, kAxisReach, 0, jv::kNcDashDot, kAxisY);
  Line3D(-kAxisReach, 0, 0, kAxisReach, 0, 0, jv::kNcDashDot, kAxisX);
  Line3D(0, 0, -kAxisReach, 0, 0, kAxisReach, jv::kNcDashDot, kAxisZ);

  // The triad turns with the view but ignores its scale, origin and clipping.
  const int ox = kTriadInset, oy = height() - kTriadInset;
  const auto screen = [&](const std::array<double, 3>& p) {
    double u, v;
    ProjectPoint(p[0], p[1], p[2], u, v);
    return QPoint(ox + static_cast<int>(u), oy - static_cast<int>(v));
  };
  const auto line = [&](QPoint a, QPoint b) {
    c.MoveTo(a.x(), a.y());
    c.LineTo(b.x(), b.y());
  };
  c.Pen.Style = jv::CanvasPenStyle::Solid;
  const std::array<std::pair<int, std::uint32_t>, 3> axes = {{{1, kAxisY}, {0, kAxisX}, {2, kAxisZ}}};
  for (const auto& [axis, color] : axes) {
    c.Pen.Color = 0xFF000000u | color;
    const int o1 = (axis + 1) % 3, o2 = (axis + 2) % 3;
    std::array<double, 3> tip{}, base{};
    tip[axis] = kTriadLength;
    base[axis] = kTriadHeadBase;
    std::array<QPoint, 4> corners;
    for (int k = 0; k < 4; ++k) {
      std::array<double, 3> p = base;
      p[k % 2 == 0 ? o1 : o2] = k < 2 ? kTriadHeadHalf : -kTriadHeadHalf;
      corners[k] = screen(p);
    }
    const QPoint t = screen(tip);
    line(QPoint(ox, oy), t);
    for (const QPoint& q : corners) line(t, q);
    for (int k = 0; k < 4; ++k) line(corners[k], corners[(k + 1) % 4]);
  }
}

// ---- program ------------------------------------------------------------------

int TNcForm::LineCount() const {
  if (!Links.Editor || Links.Editor->document()->isEmpty()) return 0;
  return Links.Editor->document()->blockCount();
}

bool TNcForm::RunEditorLine(int index) { return RunEditorLine(index, Nc, RunState); }

bool TNcForm::RunEditorLine(int index, jv::NcInterpreter& nc, std::int32_t& runState) {
  QTextBlock block;
  if (Links.Editor) block = Links.Editor->document()->findBlockByNumber(index);
  return RunEditorBlock(block, nc, runState);
}

namespace {

// An editor line as the interpreter reads it: plain ASCII as it stands (most
// program lines), anything else in CP932, as Save writes it ("?" for what
// CP932 lacks: the words of the line stay).
void LineBytes(QStringView text, std::string& line) {
  line.resize(static_cast<std::size_t>(text.size()));
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (c >= 0x80) {
      std::size_t replaced = 0;
      line = jv::Cp932FromQStringReplacing(text.toString(), replaced);
      return;
    }
    line[static_cast<std::size_t>(i)] = static_cast<char>(c);
  }
}

}  // namespace

std::string_view TNcForm::ProgramBytes() {
  QTextDocument* document = Links.Editor ? Links.Editor->document() : nullptr;
  if (document != programDocument_) {
    disconnect(programWatch_);
    programDocument_ = document;
    programStale_ = true;
    if (document)
      programWatch_ = connect(document, &QTextDocument::contentsChange, this, [this] { programStale_ = true; });
  }
  if (programStale_) {
    // The text in one piece and its lines in one pass: a block looked up
    // line by line costs more than the line's own work.
    const QString text = document ? document->toRawText() : QString();
    const char16_t* c = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype n = text.size();
    programBytes_.clear();
    programBytes_.reserve(static_cast<std::size_t>(n) + 1);
    std::string line;
    for (qsizetype start = 0; start <= n;) {
      qsizetype end = start;
      bool ascii = true;
      for (; end < n && c[end] != QChar::ParagraphSeparator; ++end) ascii = ascii && c[end] < 0x80;
      if (ascii) {
        std::size_t at = programBytes_.size();
        programBytes_.resize(at + static_cast<std::size_t>(end - start));
        for (qsizetype i = start; i < end; ++i) programBytes_[at++] = static_cast<char>(c[i]);
      } else {
        LineBytes(QStringView(text).mid(start, end - start), line);
        programBytes_ += line;
      }
      programBytes_ += '\n';
      start = end + 1;
    }
    programStale_ = false;
  }
  return programBytes_;
}

bool TNcForm::RunEditorBlock(const QTextBlock& block, jv::NcInterpreter& nc, std::int32_t& runState) {
  std::string line;
  if (block.isValid()) LineBytes(block.text(), line);
  return RunLineText(line, block.isValid() ? block.blockNumber() + 1 : 0, nc, runState);
}

bool TNcForm::RunLineText(std::string_view line, int number, jv::NcInterpreter& nc, std::int32_t& runState) {
  const std::optional<std::string_view> text = jv::PrepareBlockView(line);
  if (!text) return false;
  if (nc.ParseBlock(*text) != 0) {
    nc.ExecuteBlock(runState);
    if (nc.Fault != jv::kNcNoFault) ReportFault(number, nc.Fault);
  }
  return true;
}

void TNcForm::BeginFaultReports() {
  faultReported_ = false;
  if (!faultShown_) return;
  faultShown_ = false;
  if (Links.ShowStatus) Links.ShowStatus(windowTitle());
}

void TNcForm::ReportFault(int line, jv::NcBlockFault fault) {
  if (faultReported_) return;
  faultReported_ = faultShown_ = true;
  if (!Links.ShowStatus) return;
  const jv::LanguageTexts& texts = jv::ProgramTexts();
  const int reason = fault == jv::kNcRadiusTooShort ? 0xB308 : fault == jv::kNcRadiiDiffer ? 0xB309 : 0xB30A;
  Links.ShowStatus(QStringLiteral("%1 %2: %3")
                       .arg(jv::QStringFromCp932(texts.TextById(0xB307)))
                       .arg(line)
                       .arg(jv::QStringFromCp932(texts.TextById(reason))));
}

void TNcForm::CommonStart() {
  Nc.RetractHeight = Links.RetractHeight ? Links.RetractHeight() : 0;
  Nc.StartProgram();
  BeginFaultReports();
  DrawAxes();
}

void TNcForm::GotoLine(int line) {
  QPlainTextEdit* editor = Links.Editor;
  if (!editor) return;
  QTextBlock block = editor->document()->findBlockByNumber(line - 1);
  if (!block.isValid()) block = editor->document()->lastBlock();
  editor->setTextCursor(QTextCursor(block));
  editor->centerCursor();
}

void TNcForm::SetProgress(int position) {
  if (Links.Progress) Links.Progress->setValue(position);
}

void TNcForm::SetProgressRange() {
  if (Links.Progress) Links.Progress->setRange(0, LineCount());
}

void TNcForm::ShowPosition() {
  if (Links.ShowToolPosition) Links.ShowToolPosition(Nc.State.X, Nc.State.Y, Nc.State.Z);
}

void TNcForm::RedrawLines(jv::NcInterpreter& nc, std::int32_t& state, int upTo) {
  // No events come in between lines: a move of the view during a long
  // redraw would start another one inside it, each from the first line.
  if (redrawing_) ++RedrawsInsideAnother;
  redrawing_ = true;
  // Line after line from the bytes kept of the program: programs run to
  // millions of lines, and every paint, pan and zoom reads them again.
  const std::string_view program = ProgramBytes();
  int number = 1;
  for (std::size_t start = 0; start < program.size() && (upTo < 0 || number <= upTo); ++number) {
    const std::size_t end = program.find('\n', start);
    RunLineText(program.substr(start, end - start), number, nc, state);
    ++LinesRedrawn;
    if (state == jv::kNcProgramEnd) break;
    start = end + 1;
  }
  redrawing_ = false;
}

void TNcForm::DrawProgram() {
  RunState = jv::kNcRunning;
  CommonStart();
  RedrawLines(Nc, RunState, -1);
  RunLine = 0;
  RunState = jv::kNcIdle;
  SetProgress(0);  // no run under way: a bar left by one would belong to another program
  update();
}

void TNcForm::DrawProgramToLine() {
  // The lines already run are drawn again on a machine of their own: the
  // run's position, modes, run state and a pending pause stay as they are.
  // It costs no more than the drawing of the whole program with no run.
  jv::NcInterpreter redraw;
  redraw.Sink = this;
  redraw.RetractHeight = Links.RetractHeight ? Links.RetractHeight() : 0;
  redraw.StartProgram();
  BeginFaultReports();
  DrawAxes();
  std::int32_t redrawState = jv::kNcRunning;
  RedrawLines(redraw, redrawState, RunLine);
  if (Links.Editor) Links.Editor->setFocus();
  GotoLine(RunLine + 1);
  update();
}

void TNcForm::FormPaint() {
  // A paint at the first block of a run draws only the axes: a whole-program
  // drawing there would end the run.
  if (RunLine != 0 || RunState != jv::kNcIdle)
    DrawProgramToLine();
  else
    DrawProgram();
}

void TNcForm::StartSequence() {
  CommonStart();
  SetProgressRange();
}

void TNcForm::StepBlock() {
  RunState = jv::kNcSingleStep;
  if (RunLine == 0) {
    StartSequence();
    GotoLine(1);
  } else {
    // The editor may hold another program than the one the steps began
    // with (the CAM page writes its program there): its length counts.
    SetProgressRange();
  }
  RunEditorLine(RunLine);
  ++RunLine;
  if (RunState == jv::kNcProgramEnd || RunLine >= LineCount()) {
    RunState = jv::kNcIdle;
    RunLine = 0;
  } else {
    SetProgress(RunLine);
    if (Links.Editor) Links.Editor->setFocus();
    GotoLine(RunLine + 1);
    ShowPosition();
  }
  update();
}

void TNcForm::RunProgram() {
  // The caret follows the block that runs: a key typed into the editor
  // would land in the program being run.
  const jv::NcProgramHold hold(Links.Editor, holds_);
  RunState = jv::kNcRunning;
  if (RunLine == 0)
    StartSequence();
  else
    SetProgressRange();  // as for the steps: the program in the editor now
  const auto finish = [this] {
    RunLine = 0;
    RunState = jv::kNcIdle;
    SetProgress(0);
    GotoLine(1);
    update();
  };
  const std::shared_ptr<bool> alive = alive_;
  for (int i = RunLine; i < LineCount(); ++i) {
    RunLine = i;
    // Pause, stop, the speed buttons and repaints act between blocks.
    QCoreApplication::processEvents();
    if (!*alive) return;
    SetProgress(i);
    GotoLine(i + 1);
    if (StepDelay > 0) QThread::msleep(static_cast<unsigned long>(StepDelay));
    if (!RunEditorLine(i)) continue;
    update();
    const bool m00 = RunState == jv::kNcStopM00 && Links.M00Button && Links.M00Button->isChecked();
    const bool m01 = RunState == jv::kNcStopM01 && Links.M01Button && Links.M01Button->isChecked();
    if (RunState == jv::kNcIdle || RunState == jv::kNcProgramEnd) {
      finish();
      return;
    }
    if (RunState == jv::kNcPauseRequested || m00 || m01) {
      RunState = jv::kNcRunning;
      RunLine = i + 1;
      if (m00 || m01) GotoLine(i + 1);
      return;
    }
    ShowPosition();
  }
  finish();
}

// ---- mouse --------------------------------------------------------------------

void TNcForm::FormMouseWheel(int delta) {
  if (++WheelCount < kWheelNotifications) return;
  WheelCount = 0;
  double factor = kZoomIn;
  if (delta <= 0) {
    if (View.Scale < kMinZoomOutScale) {
      jv::Ui().Beep();
      return;
    }
    factor = kZoomOut;
  }
  View.Scale *= factor;
  View.OriginX = HomeCentre.x() + static_cast<std::int32_t>((View.OriginX - HomeCentre.x()) * factor);
  View.OriginY = HomeCentre.y() + static_cast<std::int32_t>((View.OriginY - HomeCentre.y()) * factor);
  DrawProgram();
}

void TNcForm::FormMouseDown(Qt::MouseButton button, QPoint point) {
  if (!rect().contains(point)) return;
  if (!hasFocus()) setFocus();
  if (button == Qt::LeftButton) setCursor(Qt::PointingHandCursor);
  if (button == Qt::MiddleButton) setCursor(Qt::SizeAllCursor);
  LastMouse = point;
}

void TNcForm::FormMouseMove(Qt::MouseButtons buttons, QPoint point) {
  if (point == LastMouse) return;
  const int dx = point.x() - LastMouse.x(), dy = point.y() - LastMouse.y();
  const Qt::CursorShape shape = cursor().shape();
  bool moved = false;
  if ((buttons & Qt::MiddleButton) && shape == Qt::SizeAllCursor) {
    if (std::abs(dx) < kPanThreshold && std::abs(dy) < kPanThreshold) return;  // keeps the old point
    View.OriginX += dx;
    View.OriginY += dy;
    moved = true;
  } else if ((buttons & Qt::LeftButton) && shape == Qt::PointingHandCursor && rect().contains(point)) {
    View.Alpha = ClampAngle(View.Alpha + jv::DegToRad(dy / 2));
    View.Beta = ClampAngle(View.Beta + jv::DegToRad(dx / 2));
    moved = true;
  }
  LastMouse = point;
  if (!moved) return;
  if (RunState != jv::kNcIdle)
    DrawProgramToLine();
  else
    DrawProgram();
}

void TNcForm::FormMouseUp() { setCursor(Qt::ArrowCursor); }

// ---- Qt events ----------------------------------------------------------------

void TNcForm::Redraw() {
  // Queued like a paint message, so that a redraw that processes events
  // never runs inside a resize or show handler.
  QTimer::singleShot(0, this, [this] { FormPaint(); });
}

void TNcForm::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, surface.Window);
}

void TNcForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const int w = width(), h = height();
  View.ClipXMin = 1;
  View.ClipYMin = 1;
  View.ClipXMax = w - 2;
  View.ClipYMax = h - 2;
  Redraw();
}

void TNcForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Qt shows the form again with every return to its page; the home view
  // belongs to its first showing only.
  if (!homed_) HomeView();
  homed_ = true;
  Redraw();
}

void TNcForm::wheelEvent(QWheelEvent* event) { FormMouseWheel(event->angleDelta().y()); }

void TNcForm::mousePressEvent(QMouseEvent* event) { FormMouseDown(event->button(), event->position().toPoint()); }

void TNcForm::mouseMoveEvent(QMouseEvent* event) { FormMouseMove(event->buttons(), event->position().toPoint()); }

void TNcForm::mouseReleaseEvent(QMouseEvent*) { FormMouseUp(); }
