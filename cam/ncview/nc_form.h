#pragma once
// The NC view: the NC editor's program as a wire drawing of the tool path in
// one of four projections, and its simulation block by block, in single
// steps or continuously. It keeps no picture of the program: every redraw
// runs the program again from its first line.
#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "cam/ncview/nc_interpreter.h"
#include "cam/ncview/nc_view_transform.h"
#include "platform/gdi/window_surface.h"

class QAbstractButton;
class QPlainTextEdit;
class QProgressBar;
class QTabBar;
class QTextBlock;
class QTextDocument;

// What the view uses of the main window's VIEW page. Every link may be
// missing: the view then draws nothing, shows nothing or reads 0.
struct NcViewLinks {
  QPointer<QPlainTextEdit> Editor;
  QPointer<QProgressBar> Progress;
  QPointer<QAbstractButton> M00Button, M01Button;
  QPointer<QTabBar> ViewTab;
  std::function<double()> RetractHeight;  // the CAM page's Z retract height
  std::function<void(double x, double y, double z)> ShowToolPosition;
  // The status line: a block the view cannot draw, or the program's name
  // again once no such block is left.
  std::function<void(const QString& text)> ShowStatus;
};

class TNcForm : public QWidget, private jv::NcPathSink {
 public:
  explicit TNcForm(QWidget* parent = nullptr);
  ~TNcForm() override;

  NcViewLinks Links;

  // ---- block parser and executor ---------------------------------------------
  std::int32_t ParseBlock(std::string_view text);
  void ExecuteBlock();
  void ProjectPoint(double x, double y, double z, double& u, double& v) const;
  void WorldToScreen(double u, double v, std::int32_t& px, std::int32_t& py) const;
  // Style 0 solid, 1 dotted, 2 dash-dot, in the pen colour already set.
  bool DrawClippedLine(std::int32_t px1, std::int32_t py1, std::int32_t px2, std::int32_t py2, std::int32_t style);
  void DrawLine3D(double x1, double y1, double z1, double x2, double y2, double z2, std::int32_t style);

  // ---- view and simulation ---------------------------------------------------
  void HomeView();
  // The view tab's change; refused, saying why, while a run or steps are
  // under way.
  void ViewTabChange(int index);
  void DrawAxes();
  void DrawProgram();
  void DrawProgramToLine();
  void StepBlock();
  void RunProgram();
  // True while a run reads the editor's program between events: the
  // program must not change under it (jv::NcProgramHold).
  bool HoldsProgram() const { return *holds_ > 0; }
  // The redraw of a paint: up to the run line while a run or steps are
  // under way, else the whole program.
  void FormPaint();

  // Mouse handlers, in client pixels.
  void FormMouseWheel(int delta);
  void FormMouseDown(Qt::MouseButton button, QPoint point);
  void FormMouseMove(Qt::MouseButtons buttons, QPoint point);
  void FormMouseUp();

  jv::NcInterpreter Nc;
  jv::NcViewTransform View;
  std::int32_t ViewIndex = 0;
  QPoint LastMouse;
  QPoint HomeCentre;
  std::int32_t RunState = jv::kNcIdle;
  std::int32_t RunLine = 0;
  std::int32_t StepDelay = 20;  // ms before each block of a continuous run
  int WheelCount = 0;
  // The work of the redraws (paints, pans, turns, zooms): the program lines
  // they interpreted, and the redraws that began while another was under
  // way.
  std::int64_t LinesRedrawn = 0;
  int RedrawsInsideAnother = 0;
  jv::WindowSurface surface;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void Line3D(double x1, double y1, double z1, double x2, double y2, double z2, std::int32_t style,
              std::uint32_t color) override;
  void CommonStart();
  void StartSequence();  // a fresh run or step sequence: also the progress range
  int LineCount() const;
  // Prepares and executes one editor line; false for a line holding "%".
  bool RunEditorLine(int index);
  bool RunEditorLine(int index, jv::NcInterpreter& nc, std::int32_t& runState);
  bool RunEditorBlock(const QTextBlock& block, jv::NcInterpreter& nc, std::int32_t& runState);
  // One line's bytes; `number` counts from 1 and names the line in reports.
  bool RunLineText(std::string_view line, int number, jv::NcInterpreter& nc, std::int32_t& runState);
  // Interprets the kept program's lines up to `upTo` (counted from 1; all
  // when negative) on `nc` for a redraw, without letting events in.
  void RedrawLines(jv::NcInterpreter& nc, std::int32_t& state, int upTo);
  void GotoLine(int line);  // counted from 1
  void SetProgress(int position);
  void SetProgressRange();  // 0 to the editor's number of lines
  void ShowPosition();
  void EnsureSurface();
  void Redraw();
  // The first block of a drawing or run that could not be drawn goes to the
  // status line with its line number (counted from 1).
  void BeginFaultReports();
  void ReportFault(int line, jv::NcBlockFault fault);

  // Cleared when the form goes, so that a run inside the event loop of a
  // closing program stops instead of touching a dead form.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::shared_ptr<int> holds_ = std::make_shared<int>(0);
  bool homed_ = false;
  // The editor's program as bytes, each line ended by '\n', kept until the
  // document changes.
  std::string_view ProgramBytes();
  QPointer<QTextDocument> programDocument_;
  QMetaObject::Connection programWatch_;
  std::string programBytes_;
  bool programStale_ = true;
  bool faultReported_ = false;
  bool faultShown_ = false;
  bool redrawing_ = false;
};

// The one NC view (created eleventh at start).
extern TNcForm* NcForm;
