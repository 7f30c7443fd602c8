// The tool bars' settings (pen, arrow, dimension decimals, text size, snap
// switches, grid), the view and edit actions, and the tool and help menus.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QSysInfo>
#include <QToolButton>
#include <QUrl>
#include <filesystem>
#include <sys/sysinfo.h>

#include "app/controls/input_query.h"
#include "app/controls/number_text.h"
#include "app/controls/system_info.h"
#include "app/main/main_form.h"
#include "app/main/typed_input.h"
#include "app/resources/pictograms.h"
#include "app/settings/field_refusal.h"
#include "core/window/draw_form.h"
#include "platform/text/cp932.h"
#include "platform/text/cp932_qt.h"
#include "platform/text/path_text.h"
#include "platform/text/language_texts.h"
#include "platform/ui/error_boxes.h"
#include "platform/ui/ui_services.h"

namespace {

constexpr int kHelpFileMissingText = 0x0390;  // the file's name follows
constexpr int kNoBrowserText = 0x0391;        // the same

// The snap switches that AutoPointCancelButtonClick turns off together and later restores. The
// strings are looked up through CommandButton, so they must match the buttons' names exactly.
constexpr const char* kSnapButtons[] = {"VertPointButton",  "CrossPointButton",  "SidePointButton",
                                        "PolePointButton",  "CenterPointButton", "OnPointButton"};

void SetImageIndex(QAbstractButton* button, int index) { jv::ShowImage(button, index); }

// Calls a hook only when it is set. The test of DrawForm here comes after the argument is
// evaluated, so a caller that passes DrawForm->hooks.X has to test DrawForm itself first.
template <class F>
void Hook(const F& hook) {
  if (DrawForm && hook) hook();
}

// Runs a form of the program modally by its form name; its result, or 0.
int RunForm(const char* name) {
  // Only top-level widgets are searched, and a match that is no QDialog is passed over. The 0 for
  // a form not found equals QDialog::Rejected, so a caller cannot tell it from a cancelled dialog.
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->objectName() == QLatin1String(name)) {
      if (auto* dialog = qobject_cast<QDialog*>(w)) return dialog->exec();
    }
  }
  return 0;
}

}  // namespace

// Gives 0 for a null button and also for one that has no imageIndex property, since an invalid
// QVariant converts to 0.
int TMainForm::ImageIndexOf(const QObject* button) { return button ? button->property("imageIndex").toInt() : 0; }

// Makes the view actions, gives keys to the print, undo and redo actions, and ties both to hooks,
// dialogs and buttons. AcPrint, AcUndo, AcRedo and AcEnd are used but not made here, so they must
// exist before this is called.
void TMainForm::BuildViewActions() {
  struct Row {
    QAction** action;
    const char* name;
    QKeySequence key;
  };
  // Each row holds the address of a member pointer, which the loop below fills. Until that loop
  // has run, these members must not be read.
  const Row rows[] = {
      {&AcAutoScale, "AcAutoScale", QKeySequence(Qt::Key_F2)},
      {&AcViewUndo, "AcViewUndo", QKeySequence(Qt::Key_F3)},
      {&AcViewRedo, "AcViewRedo", QKeySequence(Qt::Key_F4)},
      {&AcPageSetting, "AcPageSetting", QKeySequence(Qt::Key_F5)},
      {&AcLeft, "AcLeft", QKeySequence(Qt::Key_Left)},
      {&AcRight, "AcRight", QKeySequence(Qt::Key_Right)},
      {&AcUp, "AcUp", QKeySequence(Qt::Key_Up)},
      {&AcDown, "AcDown", QKeySequence(Qt::Key_Down)},
      {&AcAutoPoint, "AcAutoPoint", QKeySequence(Qt::Key_Tab)},
      {&AcXGA, "AcXGA", QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_X)},
      {&AcVGA, "AcVGA", QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_V)},
  };
  for (const Row& r : rows) {
    *r.action = new QAction(QString::fromLatin1(r.name), this);
    (*r.action)->setObjectName(QString::fromLatin1(r.name));
    (*r.action)->setShortcut(r.key);
    // Adding the action to the window is what makes its shortcut work, as these actions need not
    // be in a menu.
    addAction(*r.action);
  }
  AcPrint->setShortcut(QKeySequence(Qt::Key_F6));
  AcUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  AcRedo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));

  connect(AcAutoScale, &QAction::triggered, this, [] {
    // Tested before the hooks are named, because reading DrawForm->hooks would already need the
    // window. The fit comes first so that the redraw shows the new view.
    if (!DrawForm) return;
    Hook(DrawForm->hooks.ZoomToFit);
    Hook(DrawForm->hooks.RedrawAll);
  });
  connect(AcViewUndo, &QAction::triggered, this, [] { if (DrawForm) Hook(DrawForm->hooks.ViewUndo); });
  connect(AcViewRedo, &QAction::triggered, this, [] { if (DrawForm) Hook(DrawForm->hooks.ViewRedo); });
  connect(AcUndo, &QAction::triggered, this, [] { if (DrawForm) Hook(DrawForm->hooks.UndoEdit); });
  connect(AcRedo, &QAction::triggered, this, [] { if (DrawForm) Hook(DrawForm->hooks.RedoEdit); });
  connect(AcPageSetting, &QAction::triggered, this, [] { RunForm("PageDlg"); });
  connect(AcPrint, &QAction::triggered, this, [] { RunForm("PrintForm"); });
  // The table copies the action pointers by value, so it has to come after the loop that creates
  // the view actions.
  const std::pair<const char*, QAction*> buttons[] = {
      {"FitButton", AcAutoScale}, {"BackButton", AcViewUndo},     {"ForwardButton", AcViewRedo},
      {"UndoButton", AcUndo},     {"RedoButton", AcRedo},         {"PropButton", AcPageSetting},
      {"PrintButton", AcPrint}};
  for (auto [name, action] : buttons) BindButtonToAction(name, action);
  const std::pair<QAction*, Qt::Key> arrows[] = {
      {AcLeft, Qt::Key_Left}, {AcRight, Qt::Key_Right}, {AcUp, Qt::Key_Up}, {AcDown, Qt::Key_Down}};
  for (auto [action, key] : arrows) {
    // Straight to the window's key handler: a key event sent to it would pass
    // the shortcut map again and trigger this action without end.
    connect(action, &QAction::triggered, this, [key = key] {
      if (DrawForm) DrawForm->FormKeyDown(key, Qt::NoModifier);
    });
  }
  connect(AcEnd, &QAction::triggered, this, [] {
    if (DrawForm) DrawForm->ExecuteCommand(jv::kEventEnd);
  });
  connect(AcAutoPoint, &QAction::triggered, this, &TMainForm::AcAutoPointExecute);
  connect(AcXGA, &QAction::triggered, this, [this] { resize(1024, 768); });
  connect(AcVGA, &QAction::triggered, this, [this] { resize(800, 600); });

  // Keys that belong to the drawing window only work while it has the focus.
  SetArrowActionsEnabled(false);
  // Starts disabled like the arrows, until the drawing window first gets the focus and the handler
  // below enables it.
  AcAutoPoint->setEnabled(false);
  // Qt passes a null widget when the focus leaves the program, which makes the test below false
  // and disables the keys as well.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    // Not on the VIEW page, where the drawing window is out of sight.
    const bool drawing = DrawForm && now == DrawForm && !(MainTab && MainTab->currentIndex() == 2);
    SetArrowActionsEnabled(drawing);
    AcAutoPoint->setEnabled(drawing);
    // The combo box and its line edit are separate widgets and either can hold the focus, so both
    // are compared.
    const bool box = InputComboBox && (now == InputComboBox || now == static_cast<QWidget*>(InputComboBox->lineEdit()));
    // A disabled action does not answer its shortcut, which leaves Ctrl+Z and Ctrl+A to the widget
    // that has the focus. The bound buttons are greyed along with it.
    AcUndo->setEnabled(drawing && !box);
    AcRedo->setEnabled(drawing && !box);
  });
}

void TMainForm::SetArrowActionsEnabled(bool enabled) {
  for (QAction* a : {AcLeft, AcRight, AcUp, AcDown}) a->setEnabled(enabled);
}

// Makes a button the twin of an action: a click triggers the action, and the button is enabled
// just when the action is. A name without a button, or a null action, is passed over.
void TMainForm::BindButtonToAction(const char* name, QAction* action) {
  QToolButton* b = CommandButton(QString::fromLatin1(name));
  if (!b || !action) return;
  connect(b, &QToolButton::clicked, action, &QAction::trigger);
  // enabledChanged reports later changes only, so the present state is copied once by hand.
  b->setEnabled(action->isEnabled());
  connect(action, &QAction::enabledChanged, b, &QWidget::setEnabled);
}

// Undo and redo are also set by the focus handler in BuildViewActions, so the next focus change
// overrides what is set here for those two. The clipboard actions keep this value.
void TMainForm::SetEditActionsEnabled(bool enabled) {
  for (QAction* a : {AcClipCut, AcClipCopy, AcClipPaste, AcUndo, AcRedo}) a->setEnabled(enabled);
}

// Gives the setting items their tags and handlers, and the buttons their first pictures. The tool
// bar's buttons must exist by now. Menu actions are found by object name among this form's
// children, and those not found are skipped.
void TMainForm::ConnectToolBarSettings() {
  auto items = [this](const char* prefix, std::initializer_list<std::pair<const char*, int>> rows, auto click) {
    for (auto [name, tag] : rows) {
      auto* a = findChild<QAction*>(QString::fromLatin1(name));
      if (!a) continue;
      SetTag(a, tag);
      // The tag is copied into the lambda because the loop's variables are gone by the time the
      // item is chosen. One lambda serves all the groups, as click is a pointer to the member
      // function to call.
      connect(a, &QAction::triggered, this, [this, click, tag = tag] { (this->*click)(tag); });
    }
    (void)prefix;
  };
  items("LineType",
        {{"LineTypeItem1", 0}, {"LineTypeItem2", 1}, {"LineTypeItem3", 2}, {"LineTypeItem4", 3},
         {"LineTypeItem5", 4}, {"LineTypeItem6", 5}, {"LineTypeItem7", 6}},
        &TMainForm::LineTypeItemClick);
  // Here the tag is the line width itself, so it starts at 1 and not at 0.
  items("Dot", {{"DotItem1", 1}, {"DotItem2", 2}, {"DotItem3", 3}}, &TMainForm::DotItemClick);
  // The tags run from -1 to 15, and the picture is always one higher: ColorItem has tag -1 and
  // picture 0, ColorItemA has tag 10 and picture 11.
  items("Color",
        {{"ColorItem", -1},  {"ColorItem0", 0},  {"ColorItem1", 1},  {"ColorItem2", 2},  {"ColorItem3", 3},
         {"ColorItem4", 4},  {"ColorItem5", 5},  {"ColorItem6", 6},  {"ColorItem7", 7},  {"ColorItem8", 8},
         {"ColorItem9", 9},  {"ColorItemA", 10}, {"ColorItemB", 11}, {"ColorItemC", 12}, {"ColorItemD", 13},
         {"ColorItemE", 14}, {"ColorItemF", 15}},
        &TMainForm::ColorItemClick);
  items("Arrow",
        {{"ArrowItem0", 0}, {"ArrowItem1", 1}, {"ArrowItem2", 2}, {"ArrowItem3", 3}, {"ArrowItem4", 4},
         {"ArrowItem5", 5}, {"ArrowItem6", 6}, {"ArrowItem7", 7}},
        &TMainForm::ArrowItemClick);

  // The decimals of dimension values: 0, 0.1, 0.01, 0.001, 0.0001.
  QToolButton* dimRound = CommandButton(QStringLiteral("DimRoundButton"));
  auto* dimMenu = new QMenu(this);
  dimMenu->setObjectName(QStringLiteral("DimRoundPopupMenu"));
  const char* dimNames[] = {"DimRoundItem0", "MenuItem2", "MenuItem3", "MenuItem4", "MenuItem5"};
  const char* dimTexts[] = {"0", "0.1", "0.01", "0.001", "0.0001"};
  // The index is the number of decimals and becomes the tag: the item "0.01" has index 2. Names,
  // texts and icons must stay in the same order.
  for (int i = 0; i < 5; ++i) {
    auto* a = new QAction(QString::fromLatin1(dimTexts[i]), this);
    a->setObjectName(QString::fromLatin1(dimNames[i]));
    a->setIcon(jv::ButtonIcon(dimNames[i]));
    SetTag(a, i);
    connect(a, &QAction::triggered, this, [this, i] { DimRoundItemClick(i); });
    dimMenu->addAction(a);
  }
  dimRound->setMenu(dimMenu);
  // A press opens the menu at once; the value changes only when an item is chosen.
  dimRound->setPopupMode(QToolButton::InstantPopup);

  // These first pictures are the ones the click handlers show for line type 0, width 1 and colour
  // -1. The pen's own fields are not set here.
  SetImageIndex(CommandButton(QStringLiteral("LineTypeButton")), 0);
  SetImageIndex(CommandButton(QStringLiteral("DotButton")), 0);
  SetImageIndex(CommandButton(QStringLiteral("ColorButton")), 0);
  QToolButton* arrow = CommandButton(QStringLiteral("ArrowButton"));
  // The chosen arrow is kept as the button's tag, so the tag and the picture have to start at the
  // same number.
  SetTag(arrow, 1);
  SetImageIndex(arrow, 1);

  QToolButton* textSize = CommandButton(QStringLiteral("TextSizeButton"));
  textSize->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // The button's caption is where the text size is put, here and in TextSizeButtonClick.
  textSize->setText(QStringLiteral("3.2"));
  connect(textSize, &QToolButton::clicked, this, &TMainForm::TextSizeButtonClick);
  QToolButton* slant = CommandButton(QStringLiteral("TextSlantButton"));
  slant->setCheckable(true);
  SetImageIndex(slant, 7);
  connect(slant, &QToolButton::toggled, this, [slant](bool on) { SetImageIndex(slant, on ? 8 : 7); });
  // Each row gives the button's name, then its picture when pressed and when released.
  const std::tuple<const char*, int, int> twoState[] = {{"DimCenterButton", 22, 21}, {"CopySwitchButton", 21, 20}};
  for (auto [name, pressed, released] : twoState) {
    QToolButton* b = CommandButton(QString::fromLatin1(name));
    SetImageIndex(b, b->isChecked() ? pressed : released);
    // toggled is also sent when code calls setChecked, so the picture follows the state however it
    // was changed.
    connect(b, &QToolButton::toggled, this, [b, p = pressed, r = released](bool on) { SetImageIndex(b, on ? p : r); });
  }

  QToolButton* autoPoint = CommandButton(QStringLiteral("AutoPointCancelButton"));
  SetImageIndex(autoPoint, 8);
  // clicked, unlike toggled, is not sent by setChecked. AcAutoPointExecute relies on this and
  // calls the handler itself, which therefore runs once either way.
  connect(autoPoint, &QToolButton::clicked, this, &TMainForm::AutoPointCancelButtonClick);
  connect(CommandButton(QStringLiteral("GridSwitchButton")), &QToolButton::clicked, this,
          &TMainForm::GridSwitchButtonClick);
  GridStat->installEventFilter(this);

  auto menuItem = [this](const char* name, auto slot) {
    if (auto* a = findChild<QAction*>(QString::fromLatin1(name))) connect(a, &QAction::triggered, this, slot);
  };
  menuItem("TraceItem", [] { RunForm("TraceDlg"); });
  menuItem("VectorFontItem", [] { RunForm("VectorFontDlg"); });
  menuItem("TTypeItem", [] {
    // Whichever way the dialog closed, the view shows the whole sheet again.
    RunForm("TtTextDlg");
    if (DrawForm) Hook(DrawForm->hooks.ZoomToFit);
  });
  menuItem("AboutItem", [] { RunForm("AboutDlg"); });
  menuItem("HelpItem", [this] { HelpItemClick(); });
  menuItem("SystemInfoItem", [this] { SystemInfoItemClick(); });
}

void TMainForm::LineTypeItemClick(int tag) {
  PenLineType = tag;
  SetImageIndex(CommandButton(QStringLiteral("LineTypeButton")), tag);
}

// Widths count from 1 but pictures from 0, so width 3 shows picture 2.
void TMainForm::DotItemClick(int tag) {
  PenLineWidth = tag;
  SetImageIndex(CommandButton(QStringLiteral("DotButton")), tag - 1);
}

void TMainForm::ColorItemClick(int tag) {
  PenColor = tag;
  SetImageIndex(CommandButton(QStringLiteral("ColorButton")), tag + 1);
}

// No pen field is set for arrows: the tag on the button is the only record made here.
void TMainForm::ArrowItemClick(int tag) {
  QToolButton* arrow = CommandButton(QStringLiteral("ArrowButton"));
  SetTag(arrow, tag);
  SetImageIndex(arrow, tag);
}

void TMainForm::DimRoundItemClick(int tag) {
  QToolButton* dimRound = CommandButton(QStringLiteral("DimRoundButton"));
  SetTag(dimRound, tag);
  // The pictures for the decimals are consecutive from 23, so tags 0 to 4 show 23 to 27.
  SetImageIndex(dimRound, 23 + tag);
}

// Asks for a real near the cursor; nothing when cancelled. A text that is
// no number or lies outside [low, high] is refused inside the query, with
// the range, and the query stays open for another.
std::optional<double> TMainForm::QueryReal(int promptId, double low, double high) {
  std::string text;
  std::optional<double> taken;
  // Judges each text typed while the query is open: true accepts it, false keeps the query open.
  // It captures by reference, so it must not be kept beyond this call.
  const auto takes = [&](const std::string& typed) {
    const jv::TypedNumber n = jv::ReadTypedNumber(typed);
    const jv::RealRange range{low, high, low};
    // Cleared at each attempt, so that no number from an earlier one can pass for the present
    // text.
    taken.reset();
    if (n.IsNumber() && jv::InRange(n.value, range))
      taken = n.value;
    else
      jv::SayNumberRefused(n, range, typed);
    return taken.has_value();
  };
  // A cancelled query gives nothing, whatever was typed before.
  if (!jv::InputQueryNear(MessageCaption, TextById(promptId), text, takes)) return std::nullopt;
  return taken;
}

void TMainForm::TextSizeButtonClick() {
  // A cancelled query leaves the caption as it was.
  if (const std::optional<double> v =
          QueryReal(0x0400, jv::setting_range::kTextSize.lo, jv::setting_range::kTextSize.hi)) {
    CommandButton(QStringLiteral("TextSizeButton"))->setText(QString::fromStdString(jv::GeneralNumber(*v)));
  }
}

void TMainForm::ShowGridPitch(double pitch) {
  GridStat->setText(QString::fromStdString("G " + jv::FormatDecimals(pitch, 3)));
}

void TMainForm::GridStatClick() {
  const std::optional<double> v =
      QueryReal(0x0406, jv::setting_range::kGrid.lo, jv::setting_range::kGrid.hi);
  // Cancelled, both the grid and the label keep the old pitch.
  if (!v) return;
  // Not redrawn now: the next redraw uses the new pitch.
  if (DrawForm && DrawForm->hooks.SetGridPitch) DrawForm->hooks.SetGridPitch(*v);
  ShowGridPitch(*v);
}

// A checkable button changes its state before it sends clicked, so isChecked already tells the new
// one. Switching on only adds the grid to the picture, while switching off has everything drawn
// again without it.
void TMainForm::GridSwitchButtonClick() {
  if (!DrawForm) return;
  if (CommandButton(QStringLiteral("GridSwitchButton"))->isChecked()) {
    Hook(DrawForm->hooks.DrawGrid);
  } else {
    Hook(DrawForm->hooks.RedrawAll);
  }
}

// Suspends the snap switches while its button is pressed and brings them back on release. The
// button's state must already be the new one when this runs.
void TMainForm::AutoPointCancelButtonClick() {
  if (DrawForm) Hook(DrawForm->hooks.ClearHighlight);
  QToolButton* autoPoint = CommandButton(QStringLiteral("AutoPointCancelButton"));
  if (autoPoint->isChecked()) {
    SetImageIndex(autoPoint, 9);
    for (const char* n : kSnapButtons) {
      QToolButton* b = CommandButton(QString::fromLatin1(n));
      // The tag remembers the switch for the release, so it has to be stored before the switch is
      // turned off. With VertPointButton on and CrossPointButton off, the tags become 1 and 0, and
      // the release turns only the first back on.
      SetTag(b, b->isChecked() ? 1 : 0);
      b->setChecked(false);
    }
  } else {
    SetImageIndex(autoPoint, 8);
    for (const char* n : kSnapButtons) {
      QToolButton* b = CommandButton(QString::fromLatin1(n));
      // Switches are only ever turned on here: one the user pressed during the suspension stays
      // pressed, even though its tag is 0.
      if (TagOf(b) != 0) b->setChecked(true);
    }
  }
}

void TMainForm::AcAutoPointExecute() {
  QToolButton* autoPoint = CommandButton(QStringLiteral("AutoPointCancelButton"));
  // setChecked sends no clicked signal, so the handler is called by hand, after the state has
  // changed.
  autoPoint->setChecked(!autoPoint->isChecked());
  AutoPointCancelButtonClick();
}

void TMainForm::HelpItemClick(const char* anchor) {
  // The help is an HTML page beside the program, shown by the desktop's browser.
  const std::string shown = jv::ReadableCp932(HelpFileName);
  std::error_code ec;
  // The form of exists that takes an error code does not throw: a path that cannot be examined
  // counts as missing and gets the same message.
  if (!std::filesystem::exists(HelpFileName, ec))
    return jv::ShowErrorMessage(jv::ProgramTexts().TextById(kHelpFileMissingText) + shown);
  QUrl url = jv::LocalUrlOfPath(HelpFileName);
  // The anchor is set apart from the path, so that it becomes the URL's fragment and not part of
  // the file name. A null anchor leaves the URL without one.
  url.setFragment(QString::fromLatin1(anchor));
  // Without a desktop browser nothing opens, and the opener may say so only
  // after it started: said then, with the page's place, once the window is
  // at rest.
  jv::Ui().OpenUrl(url.toString(QUrl::FullyEncoded).toStdString(), [this, shown] {
    SayWhenAtRest([shown] { jv::ShowErrorMessage(jv::ProgramTexts().TextById(kNoBrowserText) + shown); });
  });
}

void TMainForm::SystemInfoItemClick() {
  // The message is put together in CP932, and a system text that cannot be converted is left empty
  // so that the other lines still appear.
  auto cp = [](const QString& s) { return jv::Cp932FromQString(s).value_or(std::string()); };
  struct sysinfo mem = {};
  // Should the call fail, mem stays zeroed, and the memory lines then show 0.
  sysinfo(&mem);
  // The kernel counts memory in units of mem_unit bytes, and a zero unit is taken as 1. The
  // products are formed in double, so large counts do not wrap.
  const double unit = mem.mem_unit ? mem.mem_unit : 1;
  const double total = static_cast<double>(mem.totalram) * unit;
  const double free = static_cast<double>(mem.freeram) * unit;
  // The share in use, cut to whole percent, with 0 for an unknown total. With 8,000,000,000 bytes
  // in all and 2,000,000,000 free it is 75. Linux does not count its file cache as free, so the
  // cache adds to the load.
  const int load = total > 0 ? static_cast<int>((total - free) * 100 / total) : 0;
  // Without a screen the default QSize is used, whose sides are both -1.
  const QSize screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->size() : QSize();
  std::string t = TextById(0x0280) + " \n\n";
  t += TextById(0x0281) + cp(QSysInfo::machineHostName()) + "\n";
  t += "OS : " + cp(QSysInfo::prettyProductName()) + "\n";
  t += TextById(0x0283) + cp(QSysInfo::kernelVersion()) + "\n";
  // The version comes as a whole number of hundredths: 582 stands for 5.82.
  t += TextById(0x0284) + jv::GeneralNumber(jv::CommonControlsVersion() * 0.01) + "\n";
  // A megabyte is 1,000,000 bytes here, not 1,048,576, and the fraction is cut off.
  t += TextById(0x0285) + std::to_string(static_cast<long long>(total / 1000000)) + " MB\n";
  t += TextById(0x0286) + std::to_string(static_cast<long long>(free / 1000000)) + " MB\n";
  t += TextById(0x0287) + std::to_string(load) + " %\n";
  t += TextById(0x0288) + std::to_string(screen.width()) + " * " + std::to_string(screen.height()) + " Dot";
  jv::Ui().MessageBox(t, "info", jv::MessageIcon::Information, jv::MessageButtons::Ok);
}
