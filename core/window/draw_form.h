#pragma once
// The drawing window: owns the drawing, the view and the input state of the
// running command, and is the one way input reaches a command.
//
// Declarations only. Each subsystem adds its members in its own block below
// and defines them in its own folder (draw_form_<subsystem>.cpp), so that
// blocks grow side by side without touching each other.
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/display/cutter_paths.h"
#include "core/machining/nc_words.h"
#include "core/contours/contour_chaining.h"
#include "core/display/draw_context.h"
#include "core/display/primitive_buffer.h"
#include "core/display/redraw_split.h"
#include "core/display/view_history.h"
#include "core/display/view_transform.h"
#include "core/model/drawing.h"
#include "core/model/element_painter.h"
#include "core/model/finite_edits.h"
#include "core/window/display_host.h"
#include "platform/gdi/window_surface.h"

#include <memory>

#include "core/window/command_table.h"
#include "core/window/display_hooks.h"
#include "core/window/input_state.h"
#include "core/files/dxf_writer.h"
#include "core/model/model_settings.h"

#include <functional>
#include "core/window/interaction_host.h"
#include "core/interaction/candidate_figures.h"
#include "core/interaction/element_picking.h"
#include "core/interaction/input_rules.h"
#include "core/interaction/rubber_band.h"

#include <filesystem>

class QLineEdit;
class TCADPanel;
namespace jv::dwg {
struct EngineImportResult;
}

class TDrawForm : public QWidget {
 public:
  explicit TDrawForm(QWidget* parent = nullptr);
  ~TDrawForm() override;

  // ---- window shell -------------------------------------------------------
  // The drawing's file name is the window's caption (windowTitle).

  // ---- drawing state ------------------------------------------------------
  // The whole drawing as plain data (elements, texts, pages, undo history).
  // Its `Modified` flag is set by every change and cleared when a drawing is
  // started or written; the main window asks before a modified drawing is
  // discarded.
  jv::Drawing drawing;

  // ---- dispatcher and input state -----------------------------------------
  // The input state of the running command's step (core/window/dispatcher.cpp).
  jv::InputState input;
  jv::DisplayHooks hooks;
  // The program's command rows, sorted by number; handed in at start.
  std::span<const jv::CommandEntry> CommandTable;
  // Runs the handler of the main window's command number with the event; a
  // start event (negative) first resets the input state. Every call counts
  // toward the backup copy.
  void ExecuteCommand(int event);
  // Escape: a temporary command ends and the command it interrupted goes on
  // at its step (true); any other command starts again (false).
  bool EscapeCommand();
  // Ends the command in progress as Escape does, a temporary command and the
  // one it interrupted alike, before another drawing takes the window's
  // place: no point, pick or figure of one drawing may carry into the next.
  void EndCommandInProgress();
  void SetInputState(int32_t pickMask, int32_t inputFlags, double baseX, double baseY);
  // The message pane's hint becomes "$XXXX" and its caption the id's text.
  void ShowPrompt(int textId);
  void ShowMessageText(const std::string& text);  // CP932
  // Writes the drawing to the backup folder under the drawing folder,
  // leaving Modified as it was. False when the write failed (reported).
  bool WriteBackupCopy();
  // Whether what is drawn of an element of this drawing (a curve's spans,
  // the lines and texts of a dimension, symbol or annotation) holds only
  // finite numbers. An input whose elements hold NaN or an infinity, here
  // or in their numbers, is taken back when it returns (0x0339).
  bool FiguresFinite(const jv::tgDrawBase& e);

  // ---- view and display ---------------------------------------------------
  // The view (scale, offset, centre, clip rectangle, grid pitch), its
  // history, the pen and primitives drawing through it, the buffer composite
  // elements are expanded into, and the window image with its back bitmap.
  // Paint events only copy the window image to the screen.
  jv::ViewState view;
  jv::ViewHistory viewHistory;
  jv::DrawContext display{view};
  jv::PrimitiveBuffer primitives;
  jv::RedrawSplit redrawSplit;  // when the full redraw draws in parts
  jv::WindowSurface surface;
  DisplaySettings displaySettings;
  DisplayHost host;

  // Sizes of dimensions and annotations on the current page (paper sizes of
  // the settings times the page's size factor): ScaledArrowLen ...
  jv::ScaledSizes scaled;

  void FormCreate();
  void FormShow();
  void FormResize();
  void FormPaint();
  void FormDestroy();
  // Fills the dispatcher's display hooks with this window's drawing.
  void ConnectDisplayHooks();

  // Takes the settings store's display values, when there is a store.
  void LoadDisplaySettings();
  void UpdateScaledSizes(double sizeFactor);
  void ShowScale();
  // The element count in the main window's status pane: the slots in use,
  // deleted elements included.
  void ShowElementCount();
  void ZoomToFit();
  // Take back the last edit group, or bring back the last one taken back:
  // a beep when there is none, else the drawing is modified and the running
  // command restarts.
  void UndoEdit();
  void RedoEdit();

  // Drawing in the screen colour erases, and cuts what lay under: the
  // window is redrawn once the user action that erased has been handled
  // (so for every figure drawn in that colour: marks, the page frame).
  void DrawElement(int index, int color);
  // The way the drawing's own operations (constructors, undo) draw.
  jv::ElementPainter* Painter();
  void RedrawAll(bool direct);
  void DrawPageFrame(int color);
  void DrawGrid();
  bool DrawPointMark(double x, double y);
  void DrawSnapMark(double x, double y);
  void DrawBoxMark(double x, double y);
  void DrawSquareMark(double x, double y);
  void DrawDotMark(double x, double y, int color);
  void DrawLocalOrigin(bool draw);

  // ---- picking, snapping and previews -------------------------------------
  // Cursor tracking, picking, object snap, mouse and keys, rubber bands and
  // candidate figures (core/window/draw_form_interaction.cpp); the work is
  // done by core/interaction on plain data.
  jv::NearElements Near;  // NearList, NearCount, NearIndex
  jv::RubberBand rubberBand{display};
  jv::CandidateList candidates;
  jv::InteractionHost interactionHost;
  int CursorNo = 0;  // the shown cursor: 0 arrow, 1 NEXTCURSOR, 3-9 snaps, 12 answer
  // The zoom step and the arrow keys' pan in pixels, read from the settings
  // store at each use, so a confirmed settings dialog acts at once.
  double ZoomFac() const;
  int ScrollFac() const;

  void TrackCursor(double x, double y);
  bool PickIntersection(int px, int py);
  void ClearHighlight();
  void HighlightElement(int element);  // the element under the cursor
  void NextNearCandidate();  // right click and Insert while NEXTCURSOR shows
  void ToggleSnapMark(double x, double y);
  // Picked element as a point for a point step; false (after a beep) for
  // types that give none.
  bool PickedEndPoint(double& x, double& y);
  bool PickedTangentPoint(double& x, double& y);

  // Rubber bands: a command starts one with flag 1 (and 8); the window
  // moves it, draws it after full redraws and removes it.
  void PreviewLine(double x, double y, int flags);
  void PreviewOrthoLine(double x, double y, int flags);
  void PreviewRectangle(double x, double y, int flags);
  void PreviewAngleLine(double x, double y, int flags);
  void PreviewCurve(double x, double y, int flags);
  void PreviewCurveEdit(double x, double y, int flags);
  void PreviewCircle(double x, double y, int flags);
  void PreviewToolCircle(double x, double y, int flags, double radius);
  void PreviewCircle3Points(double x, double y, int flags);
  void PreviewArc3Points(double x, double y, int flags);
  void PreviewPaste(double x, double y, int flags);
  void PreviewZoomBox(double x, double y, int flags);
  void PreviewDimensionMove(double x, double y, int flags, int element);
  void PreviewTextMove(double x, double y, int flags, int element);
  void PreviewSymbol(double x, double y, int flags, double angle, double scale, const std::string& file);
  void PreviewSymbolMove(double x, double y, int flags, int element);
  void RedrawPreview(int flags);
  void EndPreview();

  void AddCandidate(int kind, double r1, double r2, double r3, double r4, double r5);
  void DrawCandidates();
  void ClearCandidates();
  // What a full redraw owes the interaction: candidates, the rubber band,
  // and forgetting the highlight and the elements under the cursor.
  void RedrawInteraction();

  void FormMouseDown(Qt::MouseButton button, int x, int y, Qt::KeyboardModifiers shift);
  void FormMouseMove(Qt::MouseButtons buttons, int x, int y, Qt::KeyboardModifiers shift);
  void FormMouseUp();
  void FormMouseWheel(int delta, QPoint mouse);
  void FormKeyDown(int key, Qt::KeyboardModifiers shift);
  void FormKeyPress(std::uint8_t ch);
  // Text from a key or an input method's commit: each printable character
  // as its CP932 bytes (a beep for one CP932 cannot hold); once one has
  // been given to the input box, the rest is typed into the box.
  void TypeCharacters(const QString& text);
  // A word or key (CP932) the running step cannot take, typed or committed
  // here or entered in the input box: said once, with the step's own text
  // (how to answer a yes or no; else that the step takes picks).
  void SayNotTaken(const std::string& word);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  bool event(QEvent* event) override;

 private:
  void InstallInteractionHooks();
  // One byte through the key rule; true when the input box takes the text
  // typed after it.
  bool TypeByte(std::uint8_t ch);
  // Typed text goes on in the input box: the box gets it, and the focus,
  // once the event that brought it is over (HandOffToInputBox, queued).
  // Moving the focus inside the event would have the input method commit
  // what it still holds to this window again, inside the commit being typed.
  // Any input that comes before the queued call has the hand-over done
  // first, so that it finds the box as it would had the program kept up.
  struct InputBoxHandOff {
    bool queued = false;
    bool fill = false;   // the box's text is replaced by `text`; else `text` goes at its caret
    std::string text;    // CP932
  };
  void QueueHandOffToInputBox();
  void HandOffToInputBox();
  void AddToInputBox(const std::string& bytes);
  // Whether typed text waits for its hand-over, outside the typing of the
  // commit that queued it.
  bool HandOffPending() const;
  // Hands that text on before the input `e` that came after it (a key, a
  // click); true when `e` was sent on to the widget that has the focus now.
  bool HandOffBefore(QEvent* e);
  InputBoxHandOff handOff_;
  bool handingOff_ = false;  // the focus is on its way to the input box
  int commitDepth_ = 0;      // input-method commits being typed
  // The word the input method is composing here (`composing_`): shown in the
  // input box (`composedIn_`), and dropped when a
  // step is taken by other means than typing it (a pick, a command button),
  // so that it never turns up in a later step.
  QLineEdit* CompositionBox() const;
  void ShowComposition(const QInputMethodEvent& e);
  void HideComposition();
  void DropComposition();
  // A word committed at a step that takes no typed text: the answer of a
  // yes-or-no step (y, n, はい, いいえ), else said as not asked for. False
  // when the word goes on as typed characters.
  bool CommitAnswered(const QString& commit);
  bool composing_ = false;
  bool dropping_ = false;
  QPointer<QLineEdit> composedIn_;
  void RunPreview(const std::function<void()>& call);
  void RunPreview(void (jv::RubberBand::*routine)(double, double, int), double x, double y, int flags);
  jv::PickScope MakePickScope(jv::ExpansionTarget& target);
  // Calls of ExecuteCommand under way (handlers restart themselves through
  // it), and the drawing as the outermost one found it: what one input did
  // is judged against that.
  int commandDepth_ = 0;
  jv::EditMark inputMark_;
  // Values an input measured past the doubles for what it makes (a
  // dimension's value); the input is taken back.
  std::size_t valuesPastTheDoubles_ = 0;
  // Takes back what the input since inputMark_ made or changed when an
  // element of it, or what is drawn of it, holds NaN or an infinity; the
  // number of such elements.
  std::size_t TakeBackNonFiniteInput();
  bool skipNextMove_ = false;
  jv::IPoint lastMouse_{-1, -1};
  jv::IPoint panStart_;
  bool panning_ = false;
  jv::WheelCounter wheel_;
  jv::KeyPressState keyState_;
  // The modifiers of the last mouse or key event: Shift as the user holds it
  // now, also where the platform cannot be asked.
  Qt::KeyboardModifiers lastModifiers_;
  bool ShiftHeld() const;

 public:

  // ---- files --------------------------------------------------------------
  // (draw_form_files.cpp) Starting, reading, writing, importing and
  // exporting the drawing. Each of them that starts a drawing sets the
  // caption to the drawing's name; `LayersChanged` (filled by the main
  // window) rebuilds the layer tabs.
  std::function<void()> LayersChanged;
  // The settings the drawing's own rules read, from the settings store.
  jv::ModelSettings DrawingRules() const;
  void ShowFileName();
  void RefreshLayerTabs();
  void NewDrawing(const std::string& fileName);
  // False, with the drawing unchanged, when the file was refused; the
  // readers' and writers' messages are shown.
  // A damaged file that gave no element is said and refused as well.
  bool LoadDrawingFile(const std::string& fileName);
  bool LoadSiblingFile(const std::string& fileName);
  bool SaveDrawingFile(const std::string& fileName);
  bool SaveSiblingFile(const std::string& fileName);
  // A new drawing named after the file from the panel's records; then
  // layer 0, tabs, view fitted, redraw, history emptied, start event
  // (import/panel/panel_import.cpp). With `layerMode` the elements go on
  // layers named like the source's, else all on the page's first layer.
  // The number of records left out for want of a layer is returned; none
  // when no record became an element: the open drawing then stays. A
  // record whose elements would hold NaN or an infinity is left out by its
  // kind; `damaged` tells whether any element was left out as damage.
  std::optional<size_t> ImportFromPanel(const TCADPanel& panel, const std::string& fileName, bool layerMode,
                                        bool* damaged = nullptr);
  // True while imported elements go on layers of the source's names; kept
  // after an import.
  bool ImportLayerMode = false;
  // In layer mode: makes the current page's layer of that name current,
  // appending it (visible) on first use; false, the current layer kept,
  // when the page already holds all the layers it can. Otherwise nothing.
  bool SelectImportLayer(const std::string& name);
  // The current page's layer numbers by name while an import fills it.
  std::unordered_map<std::string, int>* ImportLayerIndex = nullptr;
  // A new drawing from a DWG or DXF file read by the CAD engine
  // (import/dwg/drawing/dwg_import.cpp). A file the engine cannot read, or
  // that gives no element, shows its message and leaves the open drawing
  // as it was: false. A file read short is imported with its message.
  // Given `handBack`, a file the engine cannot open or reads short, whose
  // inserts pass the bound on block copies, or that gives no element, is not
  // imported and nothing is said: the open drawing stays, handBack->given is
  // set, false, for another reader, which learns whether the engine found
  // the file damaged (a refusal is damage, with the engine's text) and how
  // many elements its read gave.
  struct EngineHandBack {
    bool given = false;
    bool damaged = false;
    size_t elements = 0;
    std::string failure;  // the engine's text when it refused the file
  };
  // Given `early`, the file read ahead with the same layer mode and rules
  // is taken instead of reading it again.
  bool ImportWithConverter(const std::string& fileName, bool layerFlag, EngineHandBack* handBack = nullptr,
                           jv::dwg::EngineImportResult* early = nullptr);
  // The system's error (nothing else changed) when the file could not be written.
  jv::SaveResult WriteDxfFile(const std::string& fileName);
  jv::DxfSources DxfExpansion();
  void ImportInto(const std::string& fileName, const std::function<void(jv::tgPage&)>& fill);
  // The same, but when `fill` answers false or throws, the open drawing is
  // put back as it was and nothing else changes: false (or the throw).
  // Elements holding NaN or an infinity are left out, their count in
  // `nonFinite`; an import left with no element is refused.
  bool TryImportInto(const std::string& fileName, const std::function<bool(jv::tgPage&)>& fill,
                     size_t* nonFinite = nullptr);

  // ---- contours -----------------------------------------------------------
  // The chained contour (core/contours); ChainState is input.ChainState.
  jv::ContourBuffer ContourBuffer;
  jv::ContourBuffer ContourWorkBuffer;  // the pocket commands' contours
  jv::ContourChain Chain;
  bool ContourClosed = false;  // the contour offset commands' chaining result
  // The chained elements and the offered branches, drawn by a full redraw
  // while chaining is under way.
  void DrawChainState();

  // ---- dimension texts ----------------------------------------------------
  // (commands/create/dimension_text.cpp) The value text under the main
  // window's rounding mode and dimension factor, and the centring of a
  // dimension's text point on its dimension line or arc.
  std::string DimensionValueText(double value, bool cutZeros);
  void CenterLinearDimensionText(jv::tgDrawBase& e, int textLength);
  void CenterAngleDimensionText(jv::tgDrawBase& e);
  bool LinearDimensionTextInside(const jv::tgDrawBase& e) const;
  bool AngleDimensionTextInside(const jv::tgDrawBase& e) const;

  // ---- dimension commands -------------------------------------------------
  // (commands/create/dimension_support.cpp) Whether Shift is held as a pick
  // arrives: a circle or arc picked with it stands for its centre.
  bool ShiftHeldAtPick() const;

  // ---- command handlers ---------------------------------------------------
  // Each handler runs as a step machine on the command step; it is defined
  // in the folder of its command family and reached through CommandTable.
  // Element creation
  void PointCommand(int event);
  void RelativePointCommand(int event);
  void IntersectionPointCommand(int event);
  void DefinitionPointCommand(int event);
  void DivisionPointCommand(int event);
  void PointEmphasisCommand(int event);
  void PointDeleteCommand(int event);
  void TwoPointsLineCommand(int event);
  void VertHorzLineCommand(int event);
  void ContinuousLineCommand(int event);
  void RectangleCommand(int event);
  void AngleLineCommand(int event);
  void RelativeAngleLineCommand(int event);
  void ParallelLineCommand(int event);
  void PerpendicularLineCommand(int event);
  void TangentialLineCommand(int event);
  void MidLineCommand(int event);
  void CenterLineCommand(int event);
  void EndPointMoveCommand(int event);
  void CurveCommand(int event);
  void CurveEditCommand(int event);
  void CurveExplodeCommand(int event);
  void CircleCommand(int event);
  void TangentCircleCommand(int event);
  void TangentCircle3Command(int event);
  void Circle3PointsCommand(int event);
  void Arc2PointsCommand(int event);
  void Arc3PointsCommand(int event);
  void EllipseCommand(int event);
  void EllipseRotateCommand(int event);
  void EllipseExplodeCommand(int event);
  void ArcToCircleCommand(int event);
  void CircleToArcCommand(int event);
  void SymbolPlaceCommand(int event);
  void SymbolMoveCommand(int event);
  void SymbolScaleCommand(int event);
  void SymbolRotateCommand(int event);
  void SymbolMirrorCommand(int event);
  void SymbolQuoteCommand(int event);
  void SymbolReplaceCommand(int event);
  void SymbolExplodeCommand(int event);
  void SymbolSaveCommand(int event);
  void HorizontalDimensionCommand(int event);
  void VerticalDimensionCommand(int event);
  void DistanceDimensionCommand(int event);
  void ChamferDimensionCommand(int event);
  void DiameterDimensionCommand(int event);
  void RadiusDimensionCommand(int event);
  void RadiusLeaderShortenCommand(int event);
  void LeaderRadiusDimensionCommand(int event);
  void AngleDimensionCommand(int event);
  void ArcLengthDimensionCommand(int event);
  void CoordinateDimensionCommand(int event);
  void DimensionMoveCommand(int event);
  void DimensionAlignCommand(int event);
  void DimensionCenterAllCommand(int event);
  void LeaderEraseCommand(int event);
  void DimensionEditCommand(int event);
  void NoteCommand(int event);
  void LeaderNoteCommand(int event);
  void ArrowCommand(int event);
  void TwoLineArrowCommand(int event);
  void ThreeLineArrowCommand(int event);
  void BalloonCommand(int event);
  void BalloonSizeCommand(int event);
  void NoteTextChangeCommand(int event);
  void NoteSizeCommand(int event);
  void NoteAngleCommand(int event);
  void NoteMoveCommand(int event);
  void ArrowChangeCommand(int event);
  void TextSizeAllCommand(int event);
  void FontChangeCommand(int event);
  // Editing, selection and analysis; temporary commands
  void AttributePickCommand(int event);
  void LocalOriginCommand(int event);
  void ClipPasteCommand(int event);
  void ClipCopyCommand(int event);
  void ClipCutCommand(int event);
  void BoxZoomCommand(int event);
  // The trapped elements of the current page and layer (or, when the user
  // agrees, all of them) into the work file relative to the base point; a
  // cut also deletes them as one undo step. False when nothing was written.
  bool WriteWorkFile(double baseX, double baseY, bool cut);
  void SegmentAdjustCommand(int event);
  void ContinuousSegmentAdjustCommand(int event);
  void BreakCommand(int event);
  void EdgeCommand(int event);
  void TrimCommand(int event);
  void ChamferCommand(int event);
  void FilletCommand(int event);
  void DeleteCommand(int event);
  void AreaDeleteCommand(int event);
  void HatchCommand(int event);
  void LineTypeChangeCommand(int event);
  void ColorChangeCommand(int event);
  void ColorByLineTypeCommand(int event);
  void LineTypeByLineTypeCommand(int event);
  void ColorByColorCommand(int event);
  void TextSlantCommand(int event);
  void FrameMoveCommand(int event);
  void FrameRegisterCommand(int event);
  void WindowTrapCommand(int event);
  void ContourTrapCommand(int event);
  void ToggleTrapCommand(int event);
  void ReleaseTrapCommand(int event);
  void DeleteTrappedCommand(int event);
  void TrappedLineTypeCommand(int event);
  void TrappedColorCommand(int event);
  void TranslateCommand(int event);
  void BaseMoveCommand(int event);
  void RotateCommand(int event);
  void MirrorCommand(int event);
  void ScaleCommand(int event);
  void OffsetCommand(int event);
  void StretchCommand(int event);
  void SingleCopyCommand(int event);
  void ContourCopyCommand(int event);
  void ElementAnalysisCommand(int event);
  void DistanceAnalysisCommand(int event);
  void PerimeterCommand(int event);
  void AreaCommand(int event);
  void CentroidCommand(int event);
  void ContourRepairCommand(int event);
  void DuplicateDeleteCommand(int event);
  // Contour offset
  void ContourOffsetCommand(int event);
  void ContourOffsetCornerCommand(int event);
  // Machining
  void ManualHoleCommand(int event);
  void AutoHoleCommand(int event);
  void AutoHoleAreaCommand(int event);
  void ContourMachiningCommand(int event);
  void OpenContourMachiningCommand(int event);
  void LineCutCommand(int event);
  void MouseMillCommand(int event);
  void PocketCommand(int event);
  void IslandPocketCommand(int event);
  void ZLevelMachiningCommand(int event);
  void MachiningOriginCommand(int event);

  // ---- machining display --------------------------------------------------
  void InitMachining();
  void DrawMachiningOrigin(bool draw);
  void DrawNcPaths();

  // ---- cutter-location paths (core/window/draw_form_cutter_paths.cpp) ------
  // The recorded tool moves of the stages, drawn by cam/display with this
  // window's arrowheads and the CAM page's detailed-path switch.
  bool DrawArrowLine(double x1, double y1, double x2, double y2);
  bool DrawArrowArc(double cx, double cy, double r, double a1, double a2, bool clockwise);
  // Appends the move to the last stage of the stage list and draws it.
  void RecordCutterMove(int kind, int color, double d1, double d2, double d3, double d4, double d5, double d6);
  void DrawStagePath(int stage, bool highlight);
  void DrawAllStagePaths(int stage);
  void DrawToolOutline(double x1, double y1, double x2, double y2, double r);
  // Preview kind 20: the tool outline from its anchor to the cursor.
  void ToolOutlinePreview(double x, double y, int flags);
  jv::ToolOutlineBand toolOutline;
  jv::CutterPathStyle PathStyle() const;
  // The stage list: a machining command appends a stage, its NC lines and
  // moves, then completes it, which lists it in the CAM page's stage grid.
  void AddStage();
  void AddStageLine(const std::string& text);  // CP932
  void AddStageRow(const std::string& caption, double startX, double startY, double endX, double endY);
  void DropLastStage();
  void InitToolPosition();

  // ---- drilling (cam/commands/drilling_commands.cpp) -----------------------
  // One drilling stage over the hole list into the last stage; false when
  // it was dropped, said, for a number its words cannot hold.
  bool WriteDrillProgram();
  // The hole commands' stage once the holes are final.
  void CompleteDrillStage();
  // Step 0 of every machining command: the tool back at its start, the
  // prompt, the parameter edits the command uses opened, then step 1.
  void StartMachiningCommand(int promptId);

  // ---- NC words and machining end (cam/commands/nc_word_members.cpp) -------
  // The words of the G-code writers by the CAM page's settings as they
  // stand at the call, X and Y relative to the machining origin.
  jv::NcWords NcWordFormat() const;
  std::string FormatNumber(double value) const;
  std::string FormatX(double x) const;
  std::string FormatY(double y) const;
  std::string FormatZ(double z) const;
  std::string FormatI(double i) const;
  std::string FormatJ(double j) const;
  std::string FormatR(double r) const;
  std::string FormatIntWord(const std::string& prefix, int n) const;
  std::string FormatZMove(double z) const;
  static double SignedArcRadius(double r, double startAngle, double endAngle);
  // The listed stages into the NC editor between header and footer.
  void AssembleProgram();

  // ---- contour chaining for the machining commands (draw_form_contours.cpp)
  // Chains ContourBuffer from the element so that (x, y) lies on its left:
  // -1 circle, 0 cannot, 1 started. Messages are shown.
  int ChainContour(int element, double x, double y);
  // Enters contour-choice mode and runs its first click; the outcome (20,
  // 21, 9999) reaches the running command now or after the branch clicks.
  void StartContourChoice();
  // Offsets ContourBuffer to its left; false (its message shown) on failure.
  // A contour too narrow for the distance is told with the text of
  // `tooNarrowText` when one is given (a command's own words for it).
  bool OffsetContour(double distance, int tooNarrowText = 0);

  // ---- open-path milling writers (cam/commands) ----------------------------
  // Each writes the last stage from the contour buffer or the hole list,
  // puts the tool at the path's end and shows the pass-limit message; false
  // when the stage was dropped, said, for a number its words cannot hold.
  bool WriteOpenContourNc(double bx, double by, double ex, double ey);
  bool WriteLineCutNc(bool closed);
  bool WriteMouseMillNc();
  // The Z-level stage from the chained contour cut at P and the profile;
  // listed, or dropped when the contour cannot take the tool. False when it
  // was refused, said, for an approach that would cut into the wall.
  bool WriteZLevelNc(double px, double py, const jv::tgDrawBase& profile);
  // Whether the Alt key is held now (a mouse-mill point reached by a rapid).
  bool AltHeld() const;

  // ---- pocket writers (cam/commands/pocket_commands.cpp) --------------------
  // The pocket of ContourWorkBuffer entered at P into the last stage:
  // contour-parallel rings or zigzag passes, or the rings between two
  // concentric circles. False, with the message shown, when nothing was
  // written; the tool then stays where it was.
  bool WritePocketNc(double px, double py, bool contourParallel);
  bool WriteIslandPocketNc(double px, double py);

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  bool shownOnce_ = false;
  // The element whose highlight the window shows, -1 for none.
  int highlighted_ = -1;
  // After an erase (jv::DrawContext::Erased): a full redraw that keeps the
  // highlight or snap mark under the cursor.
  void RedrawWhatErasingCut();
  void RedrawPage(bool direct, bool busyCursor);
  std::unique_ptr<jv::ElementPainter> painter_;
  std::function<bool(const jv::Drawing&, const jv::tgDrawBase&)> CompositeDrawing();
  void ShowViewStep(jv::ViewStep step, const char* warning, const char* caption);
  bool LoadNativeOrSibling(const std::string& fileName, bool sibling);
};

// The one drawing window of the program (created third at start).
extern TDrawForm* DrawForm;

namespace jv {
// Dispatcher calls since the last backup copy, for the whole run.
extern int32_t BackupCount;
}  // namespace jv
