// The key bar's command input box, repeat button and browse button: typed
// values, coordinates and texts reach the running command as event 1, a
// browsed symbol file as event 9.
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QToolButton>
#include <cmath>
#include <limits>

#include "app/controls/number_text.h"
#include "app/main/main_form.h"
#include "app/main/typed_input.h"
#include "app/settings/config_dlg.h"
#include "core/window/draw_form.h"
#include "platform/text/cp932_qt.h"
#include "platform/ui/cp932_typed_text.h"
#include "platform/ui/error_boxes.h"
#include "platform/ui/file_kind_refusal.h"
#include "platform/ui/refusals.h"
#include "platform/ui/ui_services.h"

namespace {

// A typed point that, added to its origin, passes the doubles: the range a
// point may have follows, then the origin it was typed from.
constexpr int kPointPastTheNumbersText = 0x040B;
constexpr int kTypedFromOriginText = 0x040C;
// The browse button pressed while no step asks for a file.
constexpr int kNoFileAskedText = 0x040D;
// The repeat button while no value is offered.
constexpr int kNoRepeatValueText = 0x0410;

// What a typed number or coordinate may be: what a double holds.
std::string DoublesRange() {
  constexpr double most = std::numeric_limits<double>::max();
  return jv::GeneralNumber(-most) + " - " + jv::GeneralNumber(most);
}

}  // namespace

void TMainForm::ConnectInputBox() {
  InputComboBox->installEventFilter(this);
  if (InputComboBox->lineEdit()) InputComboBox->lineEdit()->installEventFilter(this);
  jv::KeepTypedTextToCp932(*InputComboBox);
  QToolButton* repeat = CommandButton(QStringLiteral("RepeatButton"));
  repeat->setToolButtonStyle(Qt::ToolButtonTextOnly);
  repeat->setFixedWidth(80);
  connect(repeat, &QToolButton::clicked, this, &TMainForm::RepeatButtonClick);
  connect(CommandButton(QStringLiteral("CommDlgButton")), &QToolButton::clicked, this,
          &TMainForm::CommDlgButtonClick);
  SetTag(InputComboBox, 0);
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  const bool box = watched == InputComboBox || (InputComboBox && watched == static_cast<QObject*>(InputComboBox->lineEdit()));
  if (box && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      InputComboEnter();
      return true;
    }
    // Escape belongs to the box alone: it neither beeps nor reaches the window.
    if (key == Qt::Key_Escape) return true;
  }
  if (watched == static_cast<QObject*>(GridStat) && event->type() == QEvent::MouseButtonRelease) {
    GridStatClick();
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

void TMainForm::InputComboEnter() {
  if (!DrawForm) return;
  // Refusals are said in the status bar: the keys typed after Enter go on
  // into the box, where they replace the refused text, which stays chosen
  // to be mended.
  const jv::TypingScope typing;
  const auto refused = [this] {
    if (QLineEdit* edit = InputComboBox->lineEdit()) edit->selectAll();
  };
  jv::InputState& in = DrawForm->input;
  // The box holds nothing CP932 lacks: it makes such characters "?" as
  // they are typed.
  std::size_t replaced = 0;
  const std::string text = jv::Cp932FromQStringReplacing(InputComboBox->currentText(), replaced);
  const jv::TypedInput r = jv::ReadTypedInput(text, in.InputFlags, EasyCalc);
  switch (r.kind) {
    case jv::TypedInput::Kind::Nothing:
      // Said as the same word typed or committed in the drawing window is:
      // the box answers no yes or no.
      if (!text.empty()) {
        DrawForm->SayNotTaken(text);
        refused();
      }
      return;
    case jv::TypedInput::Kind::Beep:
      // A step that asks for a number takes one (or a sum); one that asks
      // for a point takes "x,y".
      jv::SayRefused(in.InputFlags & jv::kInputValue ? jv::kNotANumberText : jv::kNotAPointText, "", text);
      refused();
      return;
    case jv::TypedInput::Kind::PastTheNumbers: {
      // A number all the same: said as one out of range, as the fields say it.
      jv::SayRefused(jv::kOutOfRangeText, DoublesRange(), text);
      refused();
      return;
    }
    case jv::TypedInput::Kind::Show:
      InputComboBox->setEditText(QString::fromStdString(r.text));
      if (InputComboBox->lineEdit()) InputComboBox->lineEdit()->end(false);
      return;
    case jv::TypedInput::Kind::Value:
      in.TypedValue = r.value;
      break;
    case jv::TypedInput::Kind::Point: {
      const jv::WorldPoint machining = DrawForm->hooks.MachiningOrigin ? DrawForm->hooks.MachiningOrigin()
                                                                       : jv::WorldPoint{};
      const jv::WorldPoint p = jv::TypedPointInDrawing(r.point, CamPageShown(), machining, in.LocalOrigin, CommandNo);
      // Typed from a far origin, a point may pass the doubles: no point,
      // and the box keeps the text to be mended.
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
        const jv::WorldPoint origin =
            jv::TypedPointInDrawing({0, 0}, CamPageShown(), machining, in.LocalOrigin, CommandNo);
        jv::SayRefused(kPointPastTheNumbersText,
                       DoublesRange() + "\r\n" +
                           TextById(kTypedFromOriginText) + jv::GeneralNumber(origin.x) + ", " +
                           jv::GeneralNumber(origin.y),
                       text);
        refused();
        return;
      }
      in.CurrentPoint = p;
      break;
    }
    case jv::TypedInput::Kind::Text:
      in.TypedText = r.text;
      break;
  }
  // Taken: a refusal said of an earlier text gives way to the step's prompt
  // (the step may say one of its own).
  statusBar()->clearMessage();
  DrawForm->ExecuteCommand(jv::kEventTyped);
  // A value the step refused with its reason stays to be mended; else the
  // box is emptied after the event, and a value a handler put into it goes
  // too.
  if (typing.Refused())
    refused();
  else
    InputComboBox->clearEditText();
}

void TMainForm::ResetInputBox() {
  InputComboBox->clearEditText();
  SetInputComboMode(0);
}

void TMainForm::FocusInputBox() {
  if (InputComboBox) InputComboBox->setFocus();
}

void TMainForm::SetInputComboMode(unsigned mode) {
  SetTag(InputComboBox, static_cast<int>(mode));
  const QString text = InputComboBox->currentText();
  InputComboBox->clear();
  if (mode == 1 && ConfigDlg && ConfigDlg->QuickText) {
    const QString quick = ConfigDlg->QuickText->toPlainText();
    if (!quick.isEmpty()) InputComboBox->addItems(quick.split(QLatin1Char('\n')));
  }
  InputComboBox->setEditText(text);
}

void TMainForm::SetInputBoxText(const std::string& text) {
  InputComboBox->setEditText(jv::QStringFromCp932(text));
  if (!InputComboBox->hasFocus()) InputComboBox->setFocus();
  SetInputComboMode(1);
  if (InputComboBox->lineEdit()) InputComboBox->lineEdit()->end(false);
}

void TMainForm::SetRepeatValue(uint8_t flag, double value) {
  QToolButton* repeat = CommandButton(QStringLiteral("RepeatButton"));
  if (flag == 1) {
    RepeatFlag = true;
    RepeatValue = value;
    repeat->setText(QString::fromStdString(jv::FormatDecimals(value, 5)));
  } else {
    RepeatFlag = false;
    repeat->setText(QString());
  }
}

void TMainForm::RepeatButtonClick() {
  if (!DrawForm) return jv::Ui().Beep();
  if (CommandButton(QStringLiteral("RepeatButton"))->text().isEmpty()) return jv::ShowErrorText(kNoRepeatValueText);
  DrawForm->input.TypedValue = RepeatValue;
  DrawForm->ExecuteCommand(jv::kEventTyped);
}

void TMainForm::CommDlgButtonClick() {
  // The symbol commands and the frame registration (7170) browse for their
  // files; the registration's browse once beeped here though it asks for
  // the file and prepares the dialog. Pressed at any other time, the button
  // says which steps it serves.
  const bool browsing = (CommandNo >= 4000 && CommandNo <= 4999) || CommandNo == 7170;
  if (!browsing || !DrawForm) return jv::SayRefused(kNoFileAskedText, "", "");
  std::optional<std::string> file;
  if (DrawForm->input.InputFlags & jv::kInputSymbolToOpen) {
    file = jv::Ui().OpenFileName(WithDrawingPreview(SymbolOpenDialog, false));
  } else if (DrawForm->input.InputFlags & jv::kInputSymbolToSave) {
    file = jv::Ui().SaveFileName(WithDrawingPreview(SymbolSaveDialog, false));
  } else {
    return jv::SayRefused(kNoFileAskedText, "", "");
  }
  if (!file) return;
  // A symbol is read by the name: a pipe or a folder is said as the drawings' roads say it.
  if ((DrawForm->input.InputFlags & jv::kInputSymbolToOpen) && jv::RefusedAsNoRegularFile(*file)) return;
  DrawForm->input.TypedText = *file;
  DrawForm->ExecuteCommand(jv::kEventFileChosen);
}
