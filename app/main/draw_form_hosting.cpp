/*
 * Fills the callback slots of the drawing window with lambdas that read or drive the main window's
 * widgets. ConnectDrawForm sets the drawing slots, hands over to ConnectInteraction for those of
 * cursor and keys, then has the drawing window show its scale and element count. State is looked
 * up at each call, not copied when connecting. Where a widget pointer is tested and null, the
 * callback does nothing or gives a neutral value such as false, 0 or an empty list.
 */
#include "app/main/draw_form_hosting.h"

#include "app/main/main_form.h"
#include "core/window/draw_form.h"
#include "platform/text/cp932_qt.h"

#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

#include <charconv>

namespace {

// A button that is not found counts as up, so a wrong name reads as a switch that is off.
bool Down(const TMainForm& main, const char* name) {
  const QToolButton* b = main.CommandButton(QString::fromLatin1(name));
  return b && b->isChecked();
}

}  // namespace

void ConnectDrawForm(TMainForm& main, TDrawForm& draw) {
  // The lambdas keep this pointer, so the main window must exist for as long as the drawing window
  // may call them.
  TMainForm* m = &main;
  draw.host.GridSwitchDown = [m] { return Down(*m, "GridSwitchButton"); };
  draw.host.BackLayerColorDown = [m] { return Down(*m, "BackLayerColorButton"); };
  draw.host.MainPage = [m] { return m->MainTab ? m->MainTab->currentIndex() : 0; };
  draw.host.ListedStages = [m] {
    std::vector<int> stages;
    if (!m->MillGrid) return stages;
    // The grid's tag counts the rows in use: with tag 3 and five rows, only rows 0 to 2 are read.
    const int rows = std::min(TagOf(m->MillGrid), m->MillGrid->rowCount());
    for (int r = 0; r < rows; ++r) {
      const QTableWidgetItem* item = m->MillGrid->item(r, 0);
      if (!item) continue;
      const std::string text = item->text().trimmed().toStdString();
      int stage = 0;
      const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), stage);
      // The whole cell must be a number: "12" is listed, while "12a", an empty cell or one too
      // large for int is skipped.
      if (ec == std::errc() && end == text.data() + text.size()) stages.push_back(stage);
    }
    return stages;
  };
  draw.host.ClearStageGrid = [m] {
    if (!m->MillGrid) return;
    // With the tag at 0 ListedStages returns nothing, although one blank row stays in the grid.
    SetTag(m->MillGrid, 0);
    m->MillGrid->setRowCount(1);
    // Setting a null item deletes the one in the cell.
    for (int c = 0; c < m->MillGrid->columnCount(); ++c) m->MillGrid->setItem(0, c, nullptr);
  };
  draw.host.FinePathButtonDown = [m] { return Down(*m, "FinePathButton"); };
  draw.host.AddStageRow = [m](const std::string& caption, double sx, double sy, double ex, double ey) {
    m->AddStageRow(caption, sx, sy, ex, ey);
  };
  draw.host.ShowScaleText = [m](const std::string& text) {
    if (m->ScaleStat) m->ScaleStat->setText(QString::fromStdString(text));
  };
  draw.host.ShowElementCountText = [m](const std::string& text) {
    if (m->DataLengStat) m->DataLengStat->setText(QString::fromStdString(text));
  };
  ConnectInteraction(main, draw);
  // These come last, when the callbacks are in place.
  draw.ShowScale();
  draw.ShowElementCount();
}

void ConnectInteraction(TMainForm& main, TDrawForm& draw) {
  TMainForm* m = &main;
  jv::InteractionHost& h = draw.interactionHost;
  h.Snaps = [m] {
    jv::SnapButtons s;
    s.Vert = Down(*m, "VertPointButton");
    s.Cross = Down(*m, "CrossPointButton");
    s.Side = Down(*m, "SidePointButton");
    s.Pole = Down(*m, "PolePointButton");
    s.Centre = Down(*m, "CenterPointButton");
    s.On = Down(*m, "OnPointButton");
    s.AutoCancel = Down(*m, "AutoPointCancelButton");
    return s;
  };
  h.BackLayerColourDown = [m] { return Down(*m, "BackLayerColorButton"); };
  h.ShowPosition = [m](const std::string& x, const std::string& y) {
    if (m->XPosStat) m->XPosStat->setText(QString::fromStdString(x));
    if (m->YPosStat) m->YPosStat->setText(QString::fromStdString(y));
  };
  h.TypeIntoInputBox = [m](const std::string& text) {
    if (!m->InputComboBox) return;
    // This replaces the whole text, whereas AddToInputBox inserts at the caret. Both take CP932
    // bytes, unlike the pane texts, which are converted as UTF-8.
    m->InputComboBox->setEditText(jv::QStringFromCp932(text));
    m->InputComboBox->setFocus();
    // The caret goes to the end with nothing selected, so further typing appends.
    if (QLineEdit* edit = m->InputComboBox->lineEdit()) edit->end(false);
  };
  h.AddToInputBox = [m](const std::string& text) {
    QLineEdit* edit = m->InputComboBox ? m->InputComboBox->lineEdit() : nullptr;
    if (edit) edit->insert(jv::QStringFromCp932(text));
  };
  h.FocusInputBox = [m] {
    if (m->InputComboBox) m->InputComboBox->setFocus();
  };
  h.InputBoxLine = [m] { return m->InputComboBox ? m->InputComboBox->lineEdit() : nullptr; };
  h.RepeatOffered = [m] {
    const QToolButton* b = m->CommandButton(QStringLiteral("RepeatButton"));
    // An empty caption on the button means there is nothing to repeat.
    return b && !b->text().isEmpty();
  };
  h.RepeatValue = [m] { return m->RepeatValue; };
  h.ResumeCommand = [m] { m->ResumeCommand(); };
  h.StartDeleteCommand = [m] {
    if (QToolButton* b = m->CommandButton(QStringLiteral("Edit70Button"))) b->click();
  };
  h.OpenPopupMenu = [m] {
    QMenu menu(m);
    menu.setObjectName(QStringLiteral("PopupMenu1"));
    // A null name stands for a separator; a named entry whose action is null is left out.
    const std::pair<const char*, QAction*> items[] = {
        {"EndItem", m->AcEnd}, {nullptr, nullptr}, {"UndoItem", m->AcUndo}, {"RedoItem", m->AcRedo}};
    for (auto [name, action] : items) {
      if (!name) {
        menu.addSeparator();
        continue;
      }
      if (!action) continue;
      // An item of its own that does what the action does, with its caption.
      QAction* item = menu.addAction(action->text());
      item->setObjectName(QString::fromLatin1(name));
      // The enabled state is taken as the menu opens, which suffices because the menu is built
      // anew each time.
      item->setEnabled(action->isEnabled());
      QObject::connect(item, &QAction::triggered, action, &QAction::trigger);
    }
    // This blocks until the menu closes, so the local menu and its items outlive the choice.
    menu.exec(QCursor::pos());
  };
  h.OpenHelp = [m] { m->HelpItemClick(kHelpCommandsAnchor); };
  h.OpenHelpContents = [m] { m->HelpItemClick(); };
}
