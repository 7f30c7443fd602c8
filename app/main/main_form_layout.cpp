// The main window's components, built in code where a form resource would
// have held them. Every component carries the object name other parts use.
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <vector>

#include "app/controls/typed_combo_box.h"
#include "app/main/command_buttons.h"
#include "app/main/main_form.h"
#include "app/resources/pictograms.h"
#include "core/machining/nc_words.h"
#include "platform/ui/tab_strip.h"
#include "platform/ui/number_spin_box.h"
#include "platform/ui/plain_text_edit.h"

namespace {

// Side of the square buttons in pixels. The 24-pixel icons leave 3 pixels free on each side, and
// PopupMenu adds 12 to the width for its arrow.
constexpr int kButtonSize = 30;
// Seven buttons of 30 pixels make a row 210 wide, which fits the 242 pixels that BuildCadPage
// first gives the palette's pane.
constexpr int kToolPanelColumns = 7;

// Stand-in for a button that has no pictogram of its own yet: the short
// name of the button in a framed square.
QIcon PlaceholderIcon(const QString& label) {
  // The picture has the icon size that MakeButton sets, so the tiny text is not scaled on an
  // ordinary screen.
  QPixmap pm(24, 24);
  pm.fill(QColor(240, 240, 248));
  QPainter p(&pm);
  p.setPen(QColor(40, 60, 120));
  // A one-pixel outline reaches one pixel beyond the given width and height, so 23 here draws
  // along pixels 0 to 23, the very edge of the picture.
  p.drawRect(0, 0, 23, 23);
  QFont f = p.font();
  // Four characters such as "L110" need the 7-pixel font to fit the 22-pixel text area, while
  // three or fewer are drawn at 9.
  f.setPixelSize(label.size() > 3 ? 7 : 9);
  p.setFont(f);
  p.drawText(QRect(1, 1, 22, 22), Qt::AlignCenter | Qt::TextWrapAnywhere, label);
  return QIcon(pm);
}

// Shortens an object name to what fits into a placeholder. "Text150Button" loses "Button", its
// first digit is at index 4, and the result is "T150". "DimRoundButton" has no digit and yields
// its capitals, "DR".
QString ShortLabel(const QString& name) {
  QString s = name;
  s.remove(QStringLiteral("Button"));
  // Family word and number: "Line110" -> "L110"; others: the capitals.
  int digit = 0;
  while (digit < s.size() && !s[digit].isDigit()) ++digit;
  // Everything between the first letter and the first digit is dropped, so "NcM00" becomes "N00"
  // and not "M00".
  if (digit < s.size()) return s.left(1) + s.mid(digit);
  QString caps;
  for (QChar c : s) {
    if (c.isUpper()) caps += c;
  }
  // The cut at four characters keeps the label drawable. A name with neither digits nor capitals
  // gives an empty label, which leaves just the frame.
  return caps.left(4);
}

// The object name does double duty: it selects the pictogram and lets findChild find the button
// later. The parent owns the button, but placing it in a layout, tagging it and connecting its
// click are left to the caller.
QToolButton* MakeButton(QWidget* parent, const QString& name, bool checkable) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  const QIcon icon = jv::ButtonIcon(name.toStdString());
  // A null icon means no pictogram was found under this name, and the button would then show
  // blank, so a drawn label takes its place.
  b->setIcon(icon.isNull() ? PlaceholderIcon(ShortLabel(name)) : icon);
  b->setIconSize(QSize(24, 24));
  b->setFixedSize(kButtonSize, kButtonSize);
  b->setCheckable(checkable);
  b->setAutoRaise(true);
  return b;
}

// Creates an action owned by parent and found by its object name. Its triggered signal is left
// unconnected, and it is reachable by the user once it has been added to a menu or widget.
QAction* MakeAction(QObject* parent, const char* name, const QString& text) {
  auto* a = new QAction(text, parent);
  a->setObjectName(QString::fromLatin1(name));
  return a;
}

// Gives a button a drop-down list. The actions belong to owner and not to the menu, so with the
// window as owner they are found by name among its children. Each item's text is at first its
// object name.
QMenu* PopupMenu(QWidget* owner, QToolButton* button, std::initializer_list<const char*> items) {
  auto* menu = new QMenu(owner);
  for (const char* item : items) {
    QAction* a = MakeAction(owner, item, QString::fromLatin1(item));
    a->setIcon(jv::ButtonIcon(item));
    menu->addAction(a);
  }
  // QToolButton does not take ownership of a menu set this way, which is why the menu was created
  // with owner as its parent.
  button->setMenu(menu);
  // In this mode the button's main part still sends clicked, and just the arrow beside it opens
  // the menu.
  button->setPopupMode(QToolButton::MenuButtonPopup);
  // Replaces the square width that MakeButton fixed: 30 + 12 = 42 pixels, so the arrow does not
  // eat into the icon. The height stays 30.
  button->setFixedWidth(kButtonSize + 12);
  return menu;
}

// No validator is attached, so the field can hold empty or non-numeric text, and code reading it
// has to allow for that.
QLineEdit* NumberEdit(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  e->setMaximumWidth(90);
  return e;
}

// The height limit keeps the four lists of the SETTING page compact; longer text scrolls inside
// the memo.
QPlainTextEdit* ListMemo(QWidget* parent, const char* name) {
  auto* m = new jv::PlainTextEdit(parent);
  m->setObjectName(QString::fromLatin1(name));
  m->setMaximumHeight(70);
  return m;
}

}  // namespace

// Creates the shared actions first and then hangs them into the menus. Actions held in a member
// can be used directly, while the others, such as DXFReadItem, are reached by object name as
// children of the window.
void TMainForm::BuildMenus() {
  auto* bar = menuBar();
  bar->setObjectName(QStringLiteral("MainMenu"));
  AcFileNew = MakeAction(this, "AcFileNew", QStringLiteral("New"));
  AcFileOpen = MakeAction(this, "AcFileOpen", QStringLiteral("Open"));
  AcFileSave = MakeAction(this, "AcFileSave", QStringLiteral("Save"));
  AcFileNew->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
  AcFileOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  AcFileSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  AcFileSaveAs = MakeAction(this, "AcFileSaveAs", QStringLiteral("Save as"));
  AcPrint = MakeAction(this, "AcPrint", QStringLiteral("Print"));
  AcExit = MakeAction(this, "AcExit", QStringLiteral("Exit"));
  AcEnd = MakeAction(this, "AcEnd", QStringLiteral("End"));
  AcUndo = MakeAction(this, "AcUndo", QStringLiteral("Undo"));
  AcRedo = MakeAction(this, "AcRedo", QStringLiteral("Redo"));
  AcBoxZoom = MakeAction(this, "AcBoxZoom", QStringLiteral("Box zoom"));
  AcBoxZoom->setShortcut(QKeySequence(Qt::Key_F1));
  AcClipCut = MakeAction(this, "AcClipCut", QStringLiteral("Cut"));
  AcClipCut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
  AcClipCopy = MakeAction(this, "AcClipCopy", QStringLiteral("Copy"));
  AcClipCopy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  AcClipPaste = MakeAction(this, "AcClipPaste", QStringLiteral("Paste"));
  AcClipPaste->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
  AcOrigin = MakeAction(this, "AcOrigin", QStringLiteral("Origin"));
  AcOrigin->setShortcut(QKeySequence(Qt::Key_F11));
  // These actions stand in none of the menus built here, and a shortcut works only while its
  // action belongs to some widget. Adding them to the window is what makes F1, F11 and the
  // clipboard keys respond.
  for (QAction* a : {AcEnd, AcUndo, AcRedo, AcBoxZoom, AcClipCut, AcClipCopy, AcClipPaste, AcOrigin}) addAction(a);
  // Going through close() sends the window a close event, so the exit command takes the same path
  // as the window's own close button.
  connect(AcExit, &QAction::triggered, this, &QWidget::close);

  FileMenuItem = bar->addMenu(QStringLiteral("File"));
  FileMenuItem->setObjectName(QStringLiteral("FileMenuItem"));
  FileMenuItem->addActions({AcFileNew, AcFileOpen, AcFileSave, AcFileSaveAs});
  FileMenuItem->addSeparator();
  FileMenuItem->addAction(AcPrint);
  MRUItem = new QMenu(this);  // the history's entries stand in the File menu at this place
  MRUItem->setObjectName(QStringLiteral("MRUItem"));
  // Kept in a member as the anchor for the history: it has no object name, and inserting into a
  // menu needs the action before which the new entry goes.
  mruSeparator_ = FileMenuItem->addSeparator();
  FileMenuItem->addAction(AcExit);

  ConvertMenuItem = bar->addMenu(QStringLiteral("Convert"));
  ConvertMenuItem->setObjectName(QStringLiteral("ConvertMenuItem"));
  ConvertMenuItem->addAction(MakeAction(this, "QX7SaveItem", QStringLiteral("QX7")));
  ConvertMenuItem->addSeparator();
  ConvertMenuItem->addAction(MakeAction(this, "DXFReadItem", QStringLiteral("DXF read")));
  ConvertMenuItem->addAction(MakeAction(this, "DXFWriteItem", QStringLiteral("DXF write")));
  ConvertMenuItem->addSeparator();
  ConvertMenuItem->addAction(MakeAction(this, "DWGReadItem", QStringLiteral("DWG read")));
  ConvertMenuItem->addAction(MakeAction(this, "JWWReadItem", QStringLiteral("JWW read")));

  ToolMenuItem = bar->addMenu(QStringLiteral("Tool"));
  ToolMenuItem->setObjectName(QStringLiteral("ToolMenuItem"));
  ToolMenuItem->addAction(MakeAction(this, "TTypeItem", QStringLiteral("TrueType")));
  ToolMenuItem->addAction(MakeAction(this, "VectorFontItem", QStringLiteral("Vector font")));
  ToolMenuItem->addAction(MakeAction(this, "TraceItem", QStringLiteral("Trace")));

  HelpMenuItem = bar->addMenu(QStringLiteral("Help"));
  HelpMenuItem->setObjectName(QStringLiteral("HelpMenuItem"));
  QAction* help = MakeAction(this, "HelpItem", QStringLiteral("Help"));
  // F1 alone already belongs to AcBoxZoom. Two active actions on one key would make it ambiguous,
  // and neither would fire normally.
  help->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F1));
  HelpMenuItem->addAction(help);
  HelpMenuItem->addAction(MakeAction(this, "AboutItem", QStringLiteral("About")));
  HelpMenuItem->addAction(MakeAction(this, "SystemInfoItem", QStringLiteral("System")));
}

// Builds the drawing bar at the top, the key bar at the bottom and the NC bar, hidden at first.
// Buttons are named and in some cases tagged here, but no clicks are connected, unlike the command
// buttons of the CAD and CAM pages.
void TMainForm::BuildToolBars() {
  ToolBarCAD = new QToolBar(this);
  ToolBarCAD->setObjectName(QStringLiteral("ToolBarCAD"));
  ToolBarCAD->setMovable(false);
  addToolBar(Qt::TopToolBarArea, ToolBarCAD);
  for (const char* n : {"DrawOpenButton", "DrawSaveButton", "DrawSaveAsButton", "PropButton", "PrintButton",
                        "ConfigButton"})
    ToolBarCAD->addWidget(MakeButton(ToolBarCAD, QString::fromLatin1(n), false));
  ToolBarCAD->addSeparator();
  QToolButton* box = MakeButton(ToolBarCAD, QStringLiteral("BoxZoomButton"), true);
  // The tags set in this method are negative and distinct: -1 here, -2 to -4 for the clipboard
  // buttons, -5 for OriginButton on the key bar and -6 for SpoideButton. A new tagged button needs
  // a value outside this set.
  SetTag(box, -1);
  ToolBarCAD->addWidget(box);
  for (const char* n : {"FitButton", "BackButton", "ForwardButton"})
    ToolBarCAD->addWidget(MakeButton(ToolBarCAD, QString::fromLatin1(n), false));
  ToolBarCAD->addSeparator();
  for (const char* n : {"UndoButton", "RedoButton"})
    ToolBarCAD->addWidget(MakeButton(ToolBarCAD, QString::fromLatin1(n), false));
  ToolBarCAD->addSeparator();
  // Counts down through the list, giving ClipCutButton -2, ClipCopyButton -3 and ClipPasteButton
  // -4. Reordering the names would therefore change their tags.
  int tag = -2;
  for (const char* n : {"ClipCutButton", "ClipCopyButton", "ClipPasteButton"}) {
    QToolButton* b = MakeButton(ToolBarCAD, QString::fromLatin1(n), true);
    SetTag(b, tag--);
    ToolBarCAD->addWidget(b);
  }
  QToolButton* spoide = MakeButton(ToolBarCAD, QStringLiteral("SpoideButton"), true);
  SetTag(spoide, -6);
  ToolBarCAD->addWidget(spoide);
  ToolBarCAD->addSeparator();
  QToolButton* lineType = MakeButton(ToolBarCAD, QStringLiteral("LineTypeButton"), false);
  // The window is passed as owner, so the items are found from the window and not from the toolbar
  // or its button.
  PopupMenu(this, lineType, {"LineTypeItem1", "LineTypeItem2", "LineTypeItem3", "LineTypeItem4", "LineTypeItem5",
                             "LineTypeItem6", "LineTypeItem7"});
  ToolBarCAD->addWidget(lineType);
  QToolButton* dot = MakeButton(ToolBarCAD, QStringLiteral("DotButton"), false);
  PopupMenu(this, dot, {"DotItem1", "DotItem2", "DotItem3"});
  ToolBarCAD->addWidget(dot);
  QToolButton* color = MakeButton(ToolBarCAD, QStringLiteral("ColorButton"), false);
  PopupMenu(this, color, {"ColorItem", "ColorItem0", "ColorItem1", "ColorItem2", "ColorItem3", "ColorItem4",
                          "ColorItem5", "ColorItem6", "ColorItem7", "ColorItem8", "ColorItem9", "ColorItemA",
                          "ColorItemB", "ColorItemC", "ColorItemD", "ColorItemE", "ColorItemF"});
  ToolBarCAD->addWidget(color);
  QToolButton* arrow = MakeButton(ToolBarCAD, QStringLiteral("ArrowButton"), false);
  PopupMenu(this, arrow, {"ArrowItem0", "ArrowItem1", "ArrowItem2", "ArrowItem3", "ArrowItem4", "ArrowItem5",
                          "ArrowItem6", "ArrowItem7"});
  ToolBarCAD->addWidget(arrow);
  ToolBarCAD->addSeparator();
  FontComboBox = new QFontComboBox(ToolBarCAD);
  FontComboBox->setObjectName(QStringLiteral("FontComboBox"));
  // Notes are laid out by character cells: the faces the settings offer.
  FontComboBox->setFontFilters(QFontComboBox::MonospacedFonts);
  FontComboBox->setMaximumWidth(160);
  ToolBarCAD->addWidget(FontComboBox);
  for (const char* n : {"TextSizeButton", "TextSlantButton"})
    ToolBarCAD->addWidget(MakeButton(ToolBarCAD, QString::fromLatin1(n), false));

  ToolBarKEY = new QToolBar(this);
  ToolBarKEY->setObjectName(QStringLiteral("ToolBarKEY"));
  ToolBarKEY->setMovable(false);
  addToolBar(Qt::BottomToolBarArea, ToolBarKEY);
  // These are checkable but stand in no button group, so as built here several can be down at the
  // same time.
  for (const char* n : {"VertPointButton", "CrossPointButton", "SidePointButton", "PolePointButton",
                        "CenterPointButton", "OnPointButton", "AutoPointCancelButton"})
    ToolBarKEY->addWidget(MakeButton(ToolBarKEY, QString::fromLatin1(n), true));
  ToolBarKEY->addSeparator();
  for (const char* n : {"LayerAllShowlButton", "LayerAllNotShowButton", "LayerNextShowButton"})
    ToolBarKEY->addWidget(MakeButton(ToolBarKEY, QString::fromLatin1(n), false));
  // Two-state: while down, other layers keep their own colours on the screen.
  ToolBarKEY->addWidget(MakeButton(ToolBarKEY, QStringLiteral("BackLayerColorButton"), true));
  ToolBarKEY->addSeparator();
  QToolButton* origin = MakeButton(ToolBarKEY, QStringLiteral("OriginButton"), true);
  SetTag(origin, -5);
  ToolBarKEY->addWidget(origin);
  ToolBarKEY->addWidget(MakeButton(ToolBarKEY, QStringLiteral("GridSwitchButton"), true));
  ToolBarKEY->addWidget(MakeButton(ToolBarKEY, QStringLiteral("CommDlgButton"), false));
  ToolBarKEY->addWidget(MakeButton(ToolBarKEY, QStringLiteral("RepeatButton"), false));
  InputComboBox = new QComboBox(ToolBarKEY);
  InputComboBox->setObjectName(QStringLiteral("InputComboBox"));
  // The quick texts of a text step are listed, not completed into what is typed.
  jv::KeepTypedText(InputComboBox);
  InputComboBox->setMinimumWidth(260);
  ToolBarKEY->addWidget(InputComboBox);

  // Shares the top area with ToolBarCAD and comes after it because it is added later.
  ToolBarNC = new QToolBar(this);
  ToolBarNC->setObjectName(QStringLiteral("ToolBarNC"));
  ToolBarNC->setMovable(false);
  addToolBar(Qt::TopToolBarArea, ToolBarNC);
  for (const char* n : {"NcNewButton", "NcOpenButton", "NcSaveButton", "NcSaveAsButton", "SeqnNoButton",
                        "NcFindButton", "NcNextButton", "NcReplaceButton", "NcUndoButton", "NcRedoButton"})
    ToolBarNC->addWidget(MakeButton(ToolBarNC, QString::fromLatin1(n), false));
  ToolBarNC->addSeparator();
  for (const char* n : {"HomeButton", "NcM00Button", "NcM01Button", "NcSingleButton", "NcRunButton", "NcPauseButton",
                        "NcStopButton"})
    ToolBarNC->addWidget(MakeButton(ToolBarNC, QString::fromLatin1(n), false));
  ToolBarNC->addSeparator();
  // Checkable without a group: nothing here makes the three exclude one another, and none starts
  // pressed.
  for (const char* n : {"LoButton", "MidButton", "HiButton"})
    ToolBarNC->addWidget(MakeButton(ToolBarNC, QString::fromLatin1(n), true));
  ToolBarNC->addSeparator();
  for (const char* n : {"ToolPosXLabel", "ToolPosYLabel", "ToolPosZLabel"}) {
    auto* l = new QLabel(QStringLiteral("0.000"), ToolBarNC);
    l->setObjectName(QString::fromLatin1(n));
    // A least width keeps the neighbouring labels from shifting as the number of digits changes.
    l->setMinimumWidth(70);
    ToolBarNC->addWidget(l);
  }
  // An explicit hide is needed, because showing the window also shows children that were not
  // hidden themselves. The bar stays away until it is shown by its own call.
  ToolBarNC->hide();
}

// MainTab must exist before the three page builders run, since each adds its page to it. Their
// order fixes the tab indices: CAD is 0, CAM is 1 and VIEW is 2.
void TMainForm::BuildPages() {
  MainTab = new QTabWidget(this);
  MainTab->setObjectName(QStringLiteral("MainTab"));
  setCentralWidget(MainTab);
  BuildCadPage();
  BuildCamPage();
  BuildViewPage();
  MainTab->setCurrentIndex(0);
}

// Lays out a splitter with the scrolled button palette on the left and the layer tabs above the
// drawing area on the right. The palette comes from two tables: PaletteGroups gives the sections
// and DrawingCommandButtons the buttons in them.
void TMainForm::BuildCadPage() {
  CADTab = new QWidget;
  CADTab->setObjectName(QStringLiteral("CADTab"));
  MainTab->addTab(CADTab, QStringLiteral("CAD"));
  auto* split = new QSplitter(Qt::Horizontal, CADTab);
  split->setObjectName(QStringLiteral("ToolSplitter"));
  auto* layout = new QHBoxLayout(CADTab);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(split);

  // A widget created with a splitter as its parent becomes its next pane. ToolPanel is thus pane 0
  // and LayerTab, created later, pane 1, which the stretch factor and sizes below rely on.
  ToolPanel = new QWidget(split);
  ToolPanel->setObjectName(QStringLiteral("ToolPanel"));
  auto* toolLayout = new QVBoxLayout(ToolPanel);
  toolLayout->setContentsMargins(0, 0, 0, 0);
  Panel1 = new QScrollArea(ToolPanel);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  // Lets the inner widget grow to the width of the view, so the captions span the whole palette.
  Panel1->setWidgetResizable(true);
  // Narrowed by its splitter the palette scrolls sideways too: every
  // button stays within reach.
  Panel1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  toolLayout->addWidget(Panel1);
  auto* inner = new QWidget;
  inner->setObjectName(QStringLiteral("ToolPanelInner"));
  auto* stack = new QVBoxLayout(inner);
  stack->setSpacing(2);
  // Each group scans the whole button table and picks its own rows, so buttons appear in table
  // order. A row whose toolBar matches no group gets no button.
  for (const PaletteGroup& group : PaletteGroups()) {
    const char* bar = group.toolBar;
    auto* caption = new QLabel(inner);  // its text comes from the language file
    caption->setObjectName(QString::fromLatin1(bar) + QStringLiteral("Caption"));
    caption->setStyleSheet(QStringLiteral("background: #334c80; color: white; padding: 1px 4px;"));
    stack->addWidget(caption);
    auto* grid = new QWidget(inner);
    grid->setObjectName(QString::fromLatin1(bar));
    auto* g = new QGridLayout(grid);
    g->setSpacing(0);
    g->setContentsMargins(0, 0, 0, 0);
    // Declared inside the loop so that each group starts again at the top left. The lambda below
    // changes it by reference.
    int i = 0;
    auto place = [&](QToolButton* b) {
      // With seven columns, index 6 ends the first row at column 6 and index 7 starts row 1 at
      // column 0.
      g->addWidget(b, i / kToolPanelColumns, i % kToolPanelColumns);
      ++i;
    };
    for (const CommandButtonRow& row : DrawingCommandButtons()) {
      // Compares the characters of the names; comparing the pointers could fail for equal names
      // stored at different addresses.
      if (qstrcmp(row.toolBar, bar) != 0) continue;
      // The font change of notes starts afresh each time: it never shows pressed.
      QToolButton* b = MakeButton(grid, QString::fromStdString(row.name), row.name != "Text150Button");
      SetTag(b, row.tag);
      // The button is captured by value because b ends with this pass of the loop. A checkable
      // button toggles before it sends clicked, so AcCommandExecute sees the new state.
      connect(b, &QToolButton::clicked, this, [this, b] { AcCommandExecute(b); });
      place(b);
    }
    // These extra buttons follow the table's rows in the same grid, but get no tag and no
    // connection to AcCommandExecute here.
    if (qstrcmp(bar, "DimToolBar") == 0) {
      place(MakeButton(grid, QStringLiteral("DimCenterButton"), true));
      place(MakeButton(grid, QStringLiteral("DimRoundButton"), false));
    }
    if (qstrcmp(bar, "MoveToolBar") == 0) place(MakeButton(grid, QStringLiteral("CopySwitchButton"), true));
    // Buttons use columns 0 to 6. The empty column 7 takes the spare width and keeps them packed
    // to the left.
    g->setColumnStretch(kToolPanelColumns, 1);
    if (qstrcmp(bar, "CaeToolBar") == 0) CaeToolBar = grid;
    stack->addWidget(grid);
  }
  // Takes the spare height, so the groups stay together at the top of a tall window.
  stack->addStretch(1);
  // Set after the contents are laid out, as QScrollArea expects its widget's layout to be in
  // place. The area then owns the widget.
  Panel1->setWidget(inner);
  // Much less than one row of buttons, so the user can squeeze the palette to a strip and scroll
  // it.
  ToolPanel->setMinimumWidth(40);

  LayerTab = new QWidget(split);
  LayerTab->setObjectName(QStringLiteral("LayerTab"));
  auto* lt = new QVBoxLayout(LayerTab);
  lt->setContentsMargins(0, 0, 0, 0);
  lt->setSpacing(0);
  LayerTabBar = new jv::TabStrip(LayerTab);
  LayerTabBar->setObjectName(QStringLiteral("LayerTabBar"));
  LayerTabBar->addTab(QStringLiteral("Layer0"));
  // With this policy Qt builds the right-click menu from the widget's own actions, so the
  // addAction calls below are all the menu needs.
  LayerTabBar->setContextMenuPolicy(Qt::ActionsContextMenu);
  for (const char* n : {"LayerAddItem", "LayerDelItem", "LayerCopyItem", "LayerRenItem"})
    LayerTabBar->addAction(MakeAction(this, n, QString::fromLatin1(n)));
  lt->addWidget(LayerTabBar);
  FormPanelCAD = new QWidget(LayerTab);
  FormPanelCAD->setObjectName(QStringLiteral("FormPanelCAD"));
  // The layout starts empty and without margins, so that a widget added to it fills the whole
  // panel.
  auto* host = new QVBoxLayout(FormPanelCAD);
  host->setContentsMargins(0, 0, 0, 0);
  lt->addWidget(FormPanelCAD, 1);
  // When the window is resized, the extra width goes to the layer pane and the palette keeps its
  // own.
  split->setStretchFactor(1, 1);
  split->setSizes({242, 800});
}

// Puts a fixed-width column of two sub-pages on the left and the layer host on the right.
// CamMachiningPage holds the buttons, number fields and stage grid, and CamSettingPage the text
// lists and output options.
void TMainForm::BuildCamPage() {
  CAMTab = new QWidget;
  CAMTab->setObjectName(QStringLiteral("CAMTab"));
  MainTab->addTab(CAMTab, QStringLiteral("CAM"));
  auto* layout = new QHBoxLayout(CAMTab);
  layout->setContentsMargins(0, 0, 0, 0);

  // Two sub-pages, each scrolled, so that their columns never set the
  // window's least height: the machining one and SETTING with the NC text
  // lists and the output options.
  auto* sub = new QTabWidget(CAMTab);
  sub->setObjectName(QStringLiteral("CamSubTab"));
  // The parameter column inside is fixed at 300, which leaves 30 pixels for the frame and the
  // vertical scroll bar. This matters because sideways scrolling is switched off.
  sub->setFixedWidth(330);
  auto scrolled = [sub](const char* name, const QString& caption) {
    auto* area = new QScrollArea;
    area->setObjectName(QString::fromLatin1(name));
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sub->addTab(area, caption);
    return area;
  };
  // The machining sub-page is the parameter panel: its buttons, edits and
  // stage grid scroll, while the confirmation button, which every machining
  // prompt asks for, stays in sight below them at any window height.
  auto* panel = new QWidget;
  panel->setObjectName(QStringLiteral("NclParmPanel"));
  auto* pl = new QVBoxLayout(panel);
  pl->setContentsMargins(0, 0, 0, 0);
  auto* machiningPage = new QScrollArea(panel);
  machiningPage->setObjectName(QStringLiteral("CamMachiningPage"));
  machiningPage->setWidgetResizable(true);
  machiningPage->setFrameShape(QFrame::NoFrame);
  machiningPage->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The stretch gives the scroll area all spare height. A widget appended to this layout
  // afterwards lands below it, outside the part that scrolls.
  pl->addWidget(machiningPage, 1);
  sub->addTab(panel, QStringLiteral("CAM"));
  QScrollArea* settingPage = scrolled("CamSettingPage", QStringLiteral("SETTING"));

  auto* side = new QWidget;
  side->setObjectName(QStringLiteral("CamParameters"));
  side->setFixedWidth(300);
  auto* sl = new QVBoxLayout(side);
  auto* bar = new QWidget(side);
  bar->setObjectName(QStringLiteral("CamToolBar"));
  auto* bg = new QGridLayout(bar);
  bg->setSpacing(0);
  bg->setContentsMargins(0, 0, 0, 0);
  // One running index places three sets of buttons in rows of eight: the cycle button at 0, then
  // the table's rows, then the fixed names. Index 8 opens row 1. Eight buttons take 240 pixels of
  // the 300 available.
  int i = 0;
  QToolButton* cycle = MakeButton(bar, QStringLiteral("CyclelButton"), false);
  bg->addWidget(cycle, 0, i++);
  for (const CommandButtonRow& row : MachiningButtons()) {
    // A tag of 0 marks a row without a drawing-style command: its button does not stay down, gets
    // no tag and is not connected to AcCommandExecute.
    QToolButton* b = MakeButton(bar, QString::fromStdString(row.name), row.tag != 0);
    if (row.tag != 0) {
      SetTag(b, row.tag);
      connect(b, &QToolButton::clicked, this, [this, b] { AcCommandExecute(b); });
    }
    bg->addWidget(b, i / 8, i % 8);
    ++i;
  }
  for (const char* n : {"ToLeftButton", "ToRightButton", "MillLineInButton", "MillArcInButton", "MillArcInOutButton",
                        "ProcDelButton", "MillStopButton", "FinePathButton", "OilButton"}) {
    bg->addWidget(MakeButton(bar, QString::fromLatin1(n), true), i / 8, i % 8);
    ++i;
  }
  // The side and the approach are one choice each: one button of a group
  // stays down, left and line-in at start.
  for (const auto& group : {std::vector<const char*>{"ToLeftButton", "ToRightButton"},
                            std::vector<const char*>{"MillLineInButton", "MillArcInButton", "MillArcInOutButton"}}) {
    auto* buttons = new QButtonGroup(bar);
    buttons->setExclusive(true);
    // Looks the buttons up by name, so they must already exist under bar. A name in these lists
    // has to match one created above, since findChild returns null otherwise.
    for (const char* n : group) buttons->addButton(bar->findChild<QToolButton*>(QString::fromLatin1(n)));
    bar->findChild<QToolButton*>(QString::fromLatin1(group.front()))->setChecked(true);
  }
  sl->addWidget(bar);

  auto* params = new QGridLayout;
  // This array, edits and editNames run in parallel, and the index is also the grid row: for r =
  // 3, "ZFeedLabe" stands beside EditZF. A new field needs an entry at the same position in all
  // three and a higher loop bound. The label names are lookup keys, so their spelling matters.
  const char* labels[] = {"DiameterLabel", "RotateLabel", "ApproachFeedLabel", "ZFeedLabe",
                          "XYFeedLabe",    "ZshelterLabel", "ApproachLabel", "StartZLabel",
                          "StepLabel",     "EndZLabel",   "IncisionLabel", "FinishingAllowanceLabel"};
  // Holds the addresses of the member pointers, so the loop can store each new edit directly in
  // its member.
  QLineEdit** edits[] = {&EditDiameter, &EditS, &EditAZF, &EditZF, &EditF, &EditIZ,
                         &EditR,        &EditBZ, &EditQ, &EditEZ, &EditXY, &EditFA};
  const char* editNames[] = {"EditDiameter", "EditS", "EditAZF", "EditZF", "EditF", "EditIZ",
                             "EditR",        "EditBZ", "EditQ", "EditEZ", "EditXY", "EditFA"};
  for (int r = 0; r < 12; ++r) {
    auto* l = new QLabel(QString::fromLatin1(labels[r]), side);
    l->setObjectName(QString::fromLatin1(labels[r]));
    params->addWidget(l, r, 0);
    *edits[r] = NumberEdit(side, editNames[r]);
    params->addWidget(*edits[r], r, 1);
  }
  sl->addLayout(params);

  // Starts with three columns and no rows.
  MillGrid = new QTableWidget(0, 3, side);
  MillGrid->setObjectName(QStringLiteral("MillGrid"));
  MillGrid->horizontalHeader()->setStretchLastSection(true);
  MillGrid->setMinimumHeight(120);
  // The grid takes the height left over in the column; when there is too little, it keeps at least
  // 120 pixels and the page scrolls.
  sl->addWidget(MillGrid, 1);
  machiningPage->setWidget(side);

  auto* setting = new QWidget;
  setting->setObjectName(QStringLiteral("CamSetting"));
  auto* st = new QVBoxLayout(setting);
  // Each list under its own name, as the ini file keeps it.
  QPlainTextEdit** memos[] = {&Header, &ToolHeader, &ToolFooter, &Footer};
  // Parallel to memos, index by index. Each name serves as the memo's object name and the
  // caption's first text, and with "Label" added as the caption's object name, as in
  // "ToolHeaderLabel".
  const char* memoNames[] = {"Header", "ToolHeader", "ToolFooter", "Footer"};
  for (int k = 0; k < 4; ++k) {
    auto* caption = new QLabel(QString::fromLatin1(memoNames[k]), setting);
    caption->setObjectName(QString::fromLatin1(memoNames[k]) + QStringLiteral("Label"));
    st->addWidget(caption);
    *memos[k] = ListMemo(setting, memoNames[k]);
    // Should the caption's text contain a mnemonic, its key moves the focus to this memo.
    caption->setBuddy(*memos[k]);
    st->addWidget(*memos[k]);
  }
  auto* output = new QGridLayout;
  auto* floatLabel = new QLabel(QStringLiteral("NcFloatLabel"), setting);
  floatLabel->setObjectName(QStringLiteral("NcFloatLabel"));
  output->addWidget(floatLabel, 0, 0);
  FloatPoint = new jv::NumberSpinBox(setting);
  FloatPoint->setObjectName(QStringLiteral("FloatPoint"));
  // The spin box clamps values to this range, so it has to be set before a value is loaded;
  // otherwise the default range of 0 to 99 would apply.
  FloatPoint->setRange(jv::kNcMinDecimals, jv::kNcMaxDecimals);
  floatLabel->setBuddy(FloatPoint);
  output->addWidget(FloatPoint, 0, 1);
  NcRoutCheck = new QCheckBox(QStringLiteral("NcRoutCheck"), setting);
  NcRoutCheck->setObjectName(QStringLiteral("NcRoutCheck"));
  output->addWidget(NcRoutCheck, 1, 0, 1, 2);
  st->addLayout(output);
  st->addStretch(1);
  settingPage->setWidget(setting);
  layout->addWidget(sub);

  CamLayerHost = new QWidget(CAMTab);
  CamLayerHost->setObjectName(QStringLiteral("CamLayerHost"));
  auto* hl = new QVBoxLayout(CamLayerHost);
  hl->setContentsMargins(0, 0, 0, 0);
  // The sub-pages are fixed at 330 pixels, so all further width of the page goes to this host.
  layout->addWidget(CamLayerHost, 1);
}

// Places the text editor with its progress bar in the left pane and a tab strip above a single
// view panel in the right one.
void TMainForm::BuildViewPage() {
  ViewPage = new QWidget;
  ViewPage->setObjectName(QStringLiteral("ViewPage"));
  MainTab->addTab(ViewPage, QStringLiteral("VIEW"));
  auto* layout = new QHBoxLayout(ViewPage);
  layout->setContentsMargins(0, 0, 0, 0);
  ViewSplitter = new QSplitter(Qt::Horizontal, ViewPage);
  ViewSplitter->setObjectName(QStringLiteral("ViewSplitter"));
  layout->addWidget(ViewSplitter);
  // The left widget has to be created before the right one, because creation order decides the
  // pane order in the splitter.
  auto* left = new QWidget(ViewSplitter);
  auto* ll = new QVBoxLayout(left);
  ll->setContentsMargins(0, 0, 0, 0);
  SynEdit = new jv::PlainTextEdit(left);
  SynEdit->setObjectName(QStringLiteral("SynEdit"));
  // Each line of text stays one line on the screen, and long ones scroll sideways.
  SynEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
  SynEdit->setContextMenuPolicy(Qt::ActionsContextMenu);
  for (const char* n : {"EditCutItem", "EditCopyItem", "EditPasteItem", "EditSelectAllItem"})
    SynEdit->addAction(MakeAction(this, n, QString::fromLatin1(n)));
  ll->addWidget(SynEdit, 1);
  ProgressBar = new QProgressBar(left);
  ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
  ll->addWidget(ProgressBar);
  auto* right = new QWidget(ViewSplitter);
  auto* rl = new QVBoxLayout(right);
  rl->setContentsMargins(0, 0, 0, 0);
  rl->setSpacing(0);
  // A bare tab bar has no pages of its own. Switching tabs just sends a signal, while the same
  // FormPanelView stays below whichever tab is current.
  ViewTab = new QTabBar(right);
  ViewTab->setObjectName(QStringLiteral("ViewTab"));
  // The order fixes the tab indices, from 0 for " XY,I " to 3 for " YZ ".
  for (const char* t : {" XY,I ", " XY ", " XZ ", " YZ "}) ViewTab->addTab(QString::fromLatin1(t));
  rl->addWidget(ViewTab);
  FormPanelView = new QWidget(right);
  FormPanelView->setObjectName(QStringLiteral("FormPanelView"));
  auto* hl = new QVBoxLayout(FormPanelView);
  hl->setContentsMargins(0, 0, 0, 0);
  rl->addWidget(FormPanelView, 1);
  ViewSplitter->setStretchFactor(1, 1);
  ViewSplitter->setSizes({450, 750});
}

// Fills the status bar from left to right in the order of the pane calls. Widgets added this way
// are covered while a temporary message is shown through showMessage.
void TMainForm::BuildStatusBar() {
  RzStatusBar1 = statusBar();
  RzStatusBar1->setObjectName(QStringLiteral("RzStatusBar1"));
  // A width above 0 makes a fixed pane. A width of 0 makes one of at least 80 pixels that shares
  // the spare room. Two fixed panes of 380 and 160 and five flexible ones thus need at least 940
  // pixels, plus spacing.
  auto pane = [this](const char* name, int width) {
    auto* l = new QLabel(RzStatusBar1);
    l->setObjectName(QString::fromLatin1(name));
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    if (width > 0) l->setFixedWidth(width);
    else l->setMinimumWidth(80);
    RzStatusBar1->addWidget(l, width > 0 ? 0 : 1);
    return l;
  };
  MessageStat = pane("MessageStat", 380);
  XPosStat = pane("XPosStat", 0);
  CommandStat = pane("CommandStat", 160);
  YPosStat = pane("YPosStat", 0);
  ScaleStat = pane("ScaleStat", 0);
  DataLengStat = pane("DataLengStat", 0);
  GridStat = pane("GridStat", 0);
  // Made without the pane helper, so it has no sunken frame and no least width. While hidden it
  // takes no room; once shown, it would share the spare width with the flexible panes unless those
  // are hidden.
  SimpleStat = new QLabel(RzStatusBar1);
  SimpleStat->setObjectName(QStringLiteral("SimpleStat"));
  RzStatusBar1->addWidget(SimpleStat, 1);
  SimpleStat->hide();
}
