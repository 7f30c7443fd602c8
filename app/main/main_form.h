#pragma once
// The main window: menus, tool bars, the CAD, CAM and VIEW pages, the status
// bar and the command input box; it hosts the drawing window and the NC
// view and holds the running command, the pen and the language texts.
#include <QMainWindow>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>
#include <functional>
#include <memory>

#include "import/dwg/drawing/early_import.h"
#include "import/panel/cad_panel.h"

#include "app/controls/easy_calc.h"
#include "app/controls/ini_changed_settings.h"
#include "app/main/help_page.h"
#include "app/main/second_start.h"
#include "core/window/command_host.h"
#include "platform/ui/ui_services.h"

class QAbstractButton;
class QAction;
class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QScrollArea;
class QSpinBox;
class QSplitter;
class QStatusBar;
class QTabBar;
class QTabWidget;
class QTableWidget;
class QTimer;
class QToolBar;
class QToolButton;
class QVBoxLayout;
class TNcForm;

namespace jv {
class TabStrip;
class TIniFile;
class TFindDialog;
class TReplaceDialog;
}

class TMainForm : public QMainWindow, public jv::CommandHost {
 public:
  // The creation handler: program folder, ini name, language texts, message
  // caption, file history, pen, and the folders DRAW and DRAW/BACKUP.
  explicit TMainForm(QWidget* parent = nullptr);
  // For tests: a given program folder (ends in '/').
  TMainForm(std::string programFolder, QWidget* parent);
  // Writes the tool panel width, the CAM section and the file history.
  ~TMainForm() override;

  // ---- language texts -----------------------------------------------------
  static std::string TextById(int id);
  void LoadLanguage();
  // Sets the captions and hints of the window's own controls by text id.
  void ApplyLanguageTexts();

  // ---- program folder -----------------------------------------------------
  std::string ProgramFolderPath(const std::string& name) const;
  // Where a file dialog for a folder of the settings starts: the folder when
  // it exists, else the program folder (a missing folder's name would be
  // offered as the file name).
  std::string DialogStartFolder(const std::string& folder) const;
  // The same for a dialog or a write that puts a file into the folder: the
  // folder is made first.
  std::string FolderToWriteInto(const std::string& folder) const;

  // ---- commands -----------------------------------------------------------
  void AcCommandExecute(QAbstractButton* button);
  void ResumeCommand() override;
  QToolButton* CommandButton(const QString& name) const;
  void OriginButtonClick();

  // ---- what the drawing window asks of the running command ----------------
  int32_t RunningCommand() const override { return CommandNo; }
  void SetCommandStep(int32_t step) override { CommandStep = step; }
  void ResetInputBox() override;
  void WithdrawRepeatValue() override { SetRepeatValue(0, RepeatValue); }
  void SetMessagePane(const std::string& hint, const std::string& caption) override;
  void SetMessageCaption(const std::string& caption) override;
  std::string MessagePaneCaption() const override;
  int32_t CurrentCommandStep() const override { return CommandStep; }
  void OfferRepeatValue(double value) override { SetRepeatValue(1, value); }
  void FocusInputBox() override;
  int32_t PenColorCode() const override { return PenColor; }
  int32_t PenLineTypeCode() const override { return PenLineType; }
  int32_t PenLineWidthCode() const override { return PenLineWidth; }
  std::string MessageBoxCaption() const override { return MessageCaption; }
  bool CopySwitchDown() const override;
  double RememberedOffset() const override;
  void RememberOffset(double distance) override;
  double RepairGap() const override;
  void SetRepairGap(double gap) override;
  int32_t DimensionRounding() const override;
  double DimensionScale() const override { return DimensionFactor; }
  std::string FontBoxName() const override;
  int32_t ArrowIndex() const override;
  bool TextSlantDown() const override;
  bool DimCenterDown() const override;
  double TextSizeValue() const override;
  void SetInputBoxText(const std::string& text) override;
  std::string WorkFilePath() const override;
  void SetPenLineType(int32_t code) override { LineTypeItemClick(code); }
  void SetPenLineWidth(int32_t code) override { DotItemClick(code); }
  void SetPenColor(int32_t code) override { ColorItemClick(code); }
  void SetTextSizeCaption(const std::string& caption) override;
  void SetOriginButtonDown(bool down) override;
  void PrepareSymbolOpenDialog(const jv::FileDialogRequest& request) override { SymbolOpenDialog = request; }
  void PrepareSymbolSaveDialog(const jv::FileDialogRequest& request) override { SymbolSaveDialog = request; }

  // ---- command input box, repeat and browse buttons -----------------------
  // Flag 1 offers the value on the repeat button; flag 0 withdraws it.
  void SetRepeatValue(uint8_t flag, double value);
  // 0 plain input; 1 the quick texts of the settings in the box's list.
  void SetInputComboMode(unsigned mode) override;
  void InputComboEnter();
  void RepeatButtonClick();
  void CommDlgButtonClick();
  jv::TEasyCalc EasyCalc;
  // The symbol commands set folder, filter and name before a browse step.
  jv::FileDialogRequest SymbolOpenDialog, SymbolSaveDialog;
  // The request with the drawing preview of the drawing and symbol dialogs;
  // with `frames` the preview shows the frames from the frame folder.
  jv::FileDialogRequest WithDrawingPreview(jv::FileDialogRequest request, bool frames) const;
  // The previews the panel has no reader for: DWG drawings through the engine.
  static void RegisterDrawingPreviews();

  // ---- tool bar settings, view actions, tool and help menus ---------------
  void ShowGridPitch(double pitch);
  void SetArrowActionsEnabled(bool enabled);
  void SetEditActionsEnabled(bool enabled);
  // The button triggers the action and is enabled with it.
  void BindButtonToAction(const char* button, QAction* action);
  void LineTypeItemClick(int tag);
  void DotItemClick(int tag);
  void ColorItemClick(int tag);
  void ArrowItemClick(int tag);
  void DimRoundItemClick(int tag);
  void TextSizeButtonClick();
  void GridStatClick();
  void GridSwitchButtonClick();
  void AutoPointCancelButtonClick();
  void AcAutoPointExecute();  // Tab: inverts AutoPointCancelButton
  void SystemInfoItemClick();
  // Shows the help page of the language in use at an anchor ("contents",
  // "commands"); a missing page, or no browser to show it, is said.
  void HelpItemClick(const char* anchor = kHelpContentsAnchor);
  // The image index a tool button shows (the pictograms come later).
  static int ImageIndexOf(const QObject* button);
  bool CamPageShown() const { return currentPage_ == 1; }

  // ---- file history -------------------------------------------------------
  // Puts the name first; the same name further down goes; at most 9.
  void AddFileHistory(const std::string& fileName);
  void LoadFileHistory();
  void WriteFileHistory(jv::TIniFile& ini) const;
  std::vector<std::string> FileHistory;  // paths as the system gives them, newest first
  static constexpr size_t kFileHistoryMax = 9;

  // ---- opening and saving drawings (file_commands.cpp) --------------------
  // True when the drawing is not modified or the user agrees to discard it
  // (OK / Cancel, the system caption).
  bool ConfirmDiscard();
  // Opens a drawing by its extension (.jv1, .qx7, .dxf, .dwg, .jww; others
  // are refused with the extensions it opens);
  // a name longer than any path of the system, and one of no regular file
  // (a folder, a named pipe, a device), is refused with a message.
  // False when the file was read and gave nothing: the open drawing stays.
  // The first open ends the read of the drawing named at the start
  // (EarlyRead), taking its drawing when it is of that file as it is now,
  // read with the settings the open uses.
  bool OpenDrawingFile(const std::string& fileName);
  std::unique_ptr<jv::dwg::EarlyImport> EarlyRead;
  void FileNew();
  void FileOpen();
  void FileSave();
  void FileSaveAs();
  void QX7SaveItemClick();
  void DXFReadItemClick();
  void DXFWriteItemClick();
  void DWGReadItemClick();
  void JWWReadItemClick();
  bool ImportThroughPanel(int filterId, const std::string& folder, bool dxf);
  // File > Open of a DXF the CAD engine handed back (`engineDamaged`: it
  // found damage, its read giving `engineElements`; `engineFailure`: its
  // text when it refused the file), or of a JWW: the panel's reader, or the
  // engine's read again when that gave more of a damaged file. False when
  // nothing was read: the open drawing stays.
  bool OpenThroughPanel(const std::string& fileName, bool dxf, bool layerFlag, bool engineDamaged,
                        size_t engineElements, const std::string& engineFailure = "");
  // Hands each file over in turn.
  void OpenDroppedFiles(const std::vector<std::string>& fileNames);

  // ---- files handed over from outside (handed_files.cpp) -------------------
  // A file from a later start or a drop waits while a dialog, a question
  // box, a pop-up menu or a drag is open (each may still act on the drawing
  // it was opened for), then opens from the event loop as if dropped.
  // A later start waiting for the answer is offered the name when its open
  // can begin, and hears "taken" once it confirms.
  void HandOverFile(const std::string& fileName, jv::HandOverReply reply = {});
  size_t HandedFilesWaiting() const { return handedFiles_.size(); }
  // The copy-data message: identifier 1 hands the name over (true), others
  // do nothing; a program closing, told to end or without its window
  // refuses it, so that the start opens it.
  bool CopyDataReceived(int identifier, const std::string& fileName, jv::HandOverReply reply = {});
  // Takes the names later starts of the program send to this server name;
  // false when another program listens there.
  bool ListenForSecondStarts(const QString& serverName);
  // Told how each hand-over of a later start ended.
  jv::SecondStartServer::Watcher HandOverEnded;

  // ---- the exit (program_exit.cpp) ------------------------------------------
  // Asks for every unsaved document: the drawing (OK / Cancel), the stages
  // waiting for machining end (OK / Cancel) and the NC program (the question
  // of NC New, naming the program). True when nothing is kept. Names handed
  // over meanwhile are refused.
  bool ConfirmExit();
  // SIGTERM and SIGINT: the window closes the ordinary way (asking for
  // unsaved work) as soon as no box, dialog or menu of the program is open,
  // so that the program never lives on without its window behind one.
  void CloseWhenAtRest();
  bool CloseWanted() const { return closeWanted_; }
  // True when the NC editor holds no unsaved change or the user lets it go.
  bool MayDropNcProgram();
  // True when the stage list lists no stage or the user lets them go
  // (cam_page.cpp).
  bool MayDropStages();
  // True, saying why in the status bar, while a run of the NC view reads
  // the editor's program: every road that would change the program then
  // leaves it as it is (nc_simulation.cpp).
  bool NcProgramHeld();
  // The depth of event loops at which the window waits for the user: 1
  // under the program's own loop, 0 where a test or the probe drives it.
  int RestLoopLevel = 0;
  // The main window's caption: the prefix and the drawing window's caption.
  void ShowDrawingCaption();
  // The setting ReadLayerOpen, inverted while Shift is held.
  bool ImportLayerFlag() const;
  void ConnectFileCommands();
  std::function<bool()> ShiftKeyDown;  // the keyboard's Shift state
  std::string OpenDialogFolder;        // initial folders of the drawing dialogs
  std::string SaveDialogFolder;
  TCADPanel CADPanel;

  // ---- layer tabs and layer menu (layer_tabs.cpp) --------------------------
  void RefreshLayerTabs();
  void LayerTabMouseDown(int tab, Qt::MouseButton button);
  // True when the layer menu should open (right button on the current tab
  // or beside the tabs).
  bool LayerTabMouseUp(Qt::MouseButton button);
  void LayerAddItemClick();
  void LayerDelItemClick();
  void LayerCopyItemClick();
  void LayerRenItemClick();
  void LayerTabTabOrderChange(int from, int to);
  void LayerAllShowButtonClick();
  void LayerAllNotShowButtonClick();
  void ConnectLayerTabs();
  int LayerPressTab = -1;
  int LayerPreviousLayer = -1;
  QMenu* LayerPopupMenu = nullptr;

  // ---- settings the window keeps itself -----------------------------------
  void ReadWindowSettings();  // CONFIG/ToolPanelWidth and CAM, at first showing
  // Only what this program changed since it read them (and what the file
  // lacks): other programs' values and hand edits stay.
  void WriteWindowSettings(jv::TIniFile& ini) const;

  // ---- pages --------------------------------------------------------------
  void MainTabChange(int page);

  // ---- CAM page: parameters, stage grid, machining end --------------------
  // The edits a machining command's button opens and closes.
  void SetMachiningEdits(int commandNo);
  jv::CamParameters ParameterValues() const;
  jv::CamPageValues CamPage() const override;
  int32_t DrillCycleTag() const override;
  // Opens the edits of the running command, or closes them all.
  void EnableCamParameters(bool enabled) override;
  void SetCamButtonClick();
  void MillGridClick(int row, int column, bool shift);
  // A drop onto dropRow (-1: outside the rows) from source.
  void MillGridDragDrop(const QObject* source, int dropRow);
  void ProcDelButtonClick();
  void MillStopButtonClick();
  // Header, an empty line, the stages in grid order, footer into the editor;
  // then the grid, the stage list and the hole list are emptied.
  void AssembleProgram() override;
  void ShowToolPosition(double x, double y, double z);
  QLabel *LabelX = nullptr, *LabelY = nullptr, *LabelZ = nullptr;

  // ---- NC editor and NC files ---------------------------------------------
  void NcNewButtonClick();
  void NcOpenButtonClick();
  // Reads the NC program file into the editor (its questions asked before).
  void OpenNcFile(const std::string& fileName);
  // Local files dropped or pasted onto the NC editor: one opens as NC ▸ Open
  // opens it, asking for a changed program; anything else is refused.
  void NcFilesBrought(const std::vector<std::string>& files, bool others);
  void NcSaveButtonClick();
  void NcSaveAsButtonClick();
  void SeqnNoButtonClick();
  // The replace dialog's event: its find text, replacement and options.
  void ReplaceDialogReplace();
  // Says in a box that `count` characters NC text cannot hold were made "?"
  // in the file of that UTF-8 name as it was read; nothing when none were.
  // What is typed is said in the status bar (KeepNcTextToCp932).
  void TellNcTextReplaced(std::size_t count, const std::string& fileName);
  // The editor's program becomes untitled: its Save goes to the NC folder.
  void MakeNcProgramUntitled();
  std::string NcFileName = "noname.nc";  // UTF-8; "noname.nc" while untitled

  // ---- CAM page drop-downs and buttons, inserted text, the stage drag ------
  void G73Click(QAction* item);        // the cycle items: caption and Tag to CyclelButton
  void OilM08ItemClick(QAction* item);  // the coolant items: to OilButton
  void FinePathButtonClick();
  void InsCodeButtonClick();
  void AutoHoleAreaCanButtonClick();
  // Completes the current stage with its start and end points and lists it
  // in a new grid row: its index in column 0, the caption (CP932) in column 1.
  void AddStageRow(const std::string& caption, double startX, double startY, double endX, double endY);
  bool MillGridDragOver(const QObject* source);
  void ConnectStageGridDrag();
  QLabel* MillInfoImage = nullptr;  // "picture" property: DrillImage or MillImage
  QToolButton *CyclelButton = nullptr, *OilButton = nullptr;
  // A Shift-click in column 0 waits for the mouse to move before dragging.
  bool GridDragPending = false;

  // ---- NC editor search and popup menu --------------------------------------
  void NcFindButtonClick();
  void NcNextButtonClick();
  void NcReplaceButtonClick();
  // The find event of either dialog.
  void FindDialogFind(jv::TFindDialog* dialog);
  void ConnectNcEditor();
  jv::TFindDialog* FindDialog = nullptr;
  jv::TReplaceDialog* ReplaceDialog = nullptr;
  QMenu* EditorPopupMenu = nullptr;

  // ---- NC view simulation (nc_simulation.cpp) ------------------------------
  void ConnectNcSimulation();
  // The NC view with its links to the VIEW page; nullptr before it exists.
  TNcForm* NcView();
  void AcViewSingleExecute();
  void AcViewRunExecute();
  void AcViewPauseExecute();
  void AcViewStopExecute();
  void AcViewSingleUpdate();  // the four actions work only on the VIEW page
  void LoButtonClick(QAbstractButton* button);
  void ViewTabChange(int index);
  void HomeButtonClick();
  // The NC view's caption and the status bar show NcFileName.
  void ShowNcFileName();
  // After NC New and Open: the caption and the whole program drawn again.
  void RedrawNcView();
  QAction *AcViewSingle = nullptr, *AcViewRun = nullptr, *AcViewPause = nullptr, *AcViewStop = nullptr;

  // ---- members ------------------------------------------------------------
  int32_t DragSourceRow = -1;
  std::string ProgramFolder;  // ends in '/'
  // False when the program folder refused its drawing folders: the user
  // was told at the start that nothing can be saved there.
  bool ProgramFolderWritable = true;
  std::string MessageCaption;
  std::string IniFileName;
  std::string HelpFileName;
  std::string CommandButtonName;
  int32_t CommandNo = 0;
  int32_t CommandStep = 0;
  int32_t PenLineType = 0;
  int32_t PenLineWidth = 1;
  int32_t PenColor = -1;
  double DimensionFactor = 1.0;
  bool RepeatFlag = false;
  double RepeatValue = 0;
  struct SavedCommandState {
    int32_t step = 0, previewKind = 0, pickMask = 0, inputFlags = 0;
    std::string message;
    int16_t cursor = 0;
  } SavedCommand;
  std::string VersionText;
  std::string CaptionPrefix;
  static constexpr int kVersionTag = 120;

  // ---- components ---------------------------------------------------------
  QMenu* FileMenuItem = nullptr;
  QMenu* ConvertMenuItem = nullptr;
  QMenu* ToolMenuItem = nullptr;
  QMenu* HelpMenuItem = nullptr;
  QMenu* MRUItem = nullptr;
  QAction *AcFileNew = nullptr, *AcFileOpen = nullptr, *AcFileSave = nullptr, *AcFileSaveAs = nullptr,
          *AcPrint = nullptr, *AcExit = nullptr, *AcEnd = nullptr, *AcUndo = nullptr, *AcRedo = nullptr,
          *AcBoxZoom = nullptr, *AcClipCut = nullptr, *AcClipCopy = nullptr, *AcClipPaste = nullptr,
          *AcOrigin = nullptr, *AcAutoScale = nullptr, *AcViewUndo = nullptr, *AcViewRedo = nullptr,
          *AcPageSetting = nullptr, *AcLeft = nullptr, *AcRight = nullptr, *AcUp = nullptr, *AcDown = nullptr,
          *AcAutoPoint = nullptr, *AcXGA = nullptr, *AcVGA = nullptr;
  QToolBar* ToolBarCAD = nullptr;
  QToolBar* ToolBarKEY = nullptr;
  QToolBar* ToolBarNC = nullptr;
  QFontComboBox* FontComboBox = nullptr;
  QComboBox* InputComboBox = nullptr;
  QTabWidget* MainTab = nullptr;
  QWidget* CADTab = nullptr;
  QWidget* CAMTab = nullptr;
  QWidget* ViewPage = nullptr;
  QWidget* ToolPanel = nullptr;
  QScrollArea* Panel1 = nullptr;
  QWidget* CaeToolBar = nullptr;
  QWidget* LayerTab = nullptr;  // the layer tabs with the drawing window below them
  jv::TabStrip* LayerTabBar = nullptr;
  QWidget* FormPanelCAD = nullptr;
  QWidget* FormPanelView = nullptr;
  QTabBar* ViewTab = nullptr;
  QSplitter* ViewSplitter = nullptr;
  QPlainTextEdit* SynEdit = nullptr;
  QProgressBar* ProgressBar = nullptr;
  QStatusBar* RzStatusBar1 = nullptr;
  QLabel *MessageStat = nullptr, *XPosStat = nullptr, *CommandStat = nullptr, *YPosStat = nullptr,
         *ScaleStat = nullptr, *DataLengStat = nullptr, *GridStat = nullptr, *SimpleStat = nullptr;
  // CAM page
  QLineEdit *EditDiameter = nullptr, *EditS = nullptr, *EditF = nullptr, *EditZF = nullptr, *EditAZF = nullptr,
            *EditIZ = nullptr, *EditR = nullptr, *EditBZ = nullptr, *EditEZ = nullptr, *EditQ = nullptr,
            *EditXY = nullptr, *EditFA = nullptr;
  QPlainTextEdit *Header = nullptr, *ToolHeader = nullptr, *ToolFooter = nullptr, *Footer = nullptr;
  QSpinBox* FloatPoint = nullptr;
  QCheckBox* NcRoutCheck = nullptr;
  QTableWidget* MillGrid = nullptr;
  QWidget* CamLayerHost = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // What FontComboBox showed for the settings' face when it was set.
  QString fontBoxShownFamily_;
  // The window's settings as the file gave them (none before the first
  // showing read them), and as the window holds them now.
  std::optional<jv::IniSettingsRead> windowSettingsRead_;
  // The edits' values last read at the start or taken at OK, which the
  // settings keep: OK's check of the whole page decides what is taken, so
  // a value it refused, for its own range or for another edit's, is never
  // stored, nor one typed and never confirmed.
  jv::CamParameters camTaken_;
  std::vector<jv::IniSetting> WindowSettings() const;
  // The files this program added to the history, newest first: at exit they
  // go in front of the history the file then holds.
  std::vector<std::string> historyAddedHere_;
  void BuildMenus();
  void BuildToolBars();
  void BuildPages();
  void BuildCadPage();
  void BuildCamPage();
  void BuildViewPage();
  void BuildStatusBar();
  void CreateFolders();
  void FirstShow();
  void RebuildHistoryMenu();
  void HostForms();
  void ConnectTemporaryCommands();
  void BuildViewActions();
  std::optional<double> QueryReal(int promptId, double low, double high);
  void ConnectInputBox();
  void ConnectToolBarSettings();
  void ConnectCamPage();
  bool SaveNcFile(const std::string& fileName);
  void SaveDrawingWindowState();
  bool eventFilter(QObject* watched, QEvent* event) override;

  // The window waits for the user in its own event loop: no box, dialog or
  // menu is open.
  bool AtRest() const;
  // Runs `say` (a box) once the window is at rest: a box from something that
  // ended later (the help's opener) never takes the keyboard from a dialog,
  // a menu or another box open meanwhile. Dropped when the program ends.
  void SayWhenAtRest(std::function<void()> say);
  bool TakesHandedFiles() const;
  bool CanOpenHandedFile() const;
  void CloseIfWanted();
  void OpenHandedFiles();
  // Their starts open them themselves.
  void RefuseHandedFiles();
  struct HandedFile {
    std::string name;
    jv::HandOverReply reply;
  };
  std::deque<HandedFile> handedFiles_;
  // Running; the exit's questions open; the window closed for the end.
  enum class ExitState { Running, Asking, Ended } exitState_ = ExitState::Running;
  QTimer* handedFileTimer_ = nullptr;
  bool closeWanted_ = false;  // a signal's close waits for the window's rest
  QTimer* closeTimer_ = nullptr;
  bool openingHandedFile_ = false;

  static QWidget* FindTopLevel(const char* name);
  bool shown_ = false;
  int toolPanelWidth_ = 242;
  QAction* mruSeparator_ = nullptr;
  std::vector<QAction*> historyActions_;
  class HintFilter* hintFilter_ = nullptr;
  int currentPage_ = 0;
};

// The caption of the questions before a drawing or a layer is given up.
inline constexpr const char* kSystemMessageCaption = " Halvorin System Message";

// The one main window (created first at start).
extern TMainForm* MainForm;

// Distances remembered by the offset commands and the contour repair.
extern double OffsetDistance;
extern double RepairTolerance;

// A command button's tag is kept as the Qt property "tag".
int TagOf(const QObject* object);
void SetTag(QObject* object, int tag);

// The text id of a drawing command's texts: its decimal digits read as
// hexadecimal (2120 -> 0x2120).
int TextIdOfCommand(int commandNo);
