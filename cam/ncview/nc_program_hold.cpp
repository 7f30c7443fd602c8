#include "cam/ncview/nc_program_hold.h"

#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPlainTextEdit>

#include "platform/text/language_texts.h"
#include "platform/ui/ui_services.h"

namespace jv {
namespace {

constexpr int kProgramHeldText = 0xB312;

// A key the editor would change its text by.
bool EditsText(const QKeyEvent& e) {
  static constexpr QKeySequence::StandardKey kEdits[] = {
      QKeySequence::Paste,           QKeySequence::Cut,
      QKeySequence::Undo,            QKeySequence::Redo,
      QKeySequence::Delete,          QKeySequence::Backspace,
      QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfWord,
      QKeySequence::DeleteEndOfLine, QKeySequence::DeleteCompleteLine,
      QKeySequence::InsertParagraphSeparator, QKeySequence::InsertLineSeparator};
  for (const QKeySequence::StandardKey k : kEdits)
    if (e.matches(k)) return true;
  switch (e.key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return true;
    default:
      break;
  }
  const QString text = e.text();
  return !text.isEmpty() && text.at(0).isPrint() && !(e.modifiers() & Qt::ControlModifier);
}

// On the editor and its viewport while the program is held. The editor
// alone would drop such keys and drops without a word.
class HeldEditorRefusal : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::ShortcutOverride:
        // Taken as the editor's own key, so that it is refused here rather
        // than run as a shortcut of the main window.
        if (!EditsText(static_cast<const QKeyEvent&>(*event))) return false;
        event->accept();
        return true;
      case QEvent::KeyPress:
        if (!EditsText(static_cast<const QKeyEvent&>(*event))) return false;
        SayNcProgramHeld();
        return true;
      case QEvent::DragEnter: {
        // Dropped files open as drawings beyond the editor; dropped text
        // would go into the program.
        const QMimeData* data = static_cast<const QDragEnterEvent&>(*event).mimeData();
        if (!data || !data->hasText() || data->hasUrls()) return false;
        SayNcProgramHeld();
        event->ignore();
        return true;
      }
      default:
        return false;
    }
  }
};

}  // namespace

NcProgramHold::NcProgramHold(QPlainTextEdit* editor, std::shared_ptr<int> holds) : holds_(std::move(holds)) {
  if ((*holds_)++ > 0 || !editor) return;
  editor_ = editor;
  flags_ = editor->textInteractionFlags();
  inputMethod_ = editor->testAttribute(Qt::WA_InputMethodEnabled);
  // Selectable by the keyboard, not editable: the caret still shows the
  // block that runs, and the text can be read and copied.
  editor->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  editor->setAttribute(Qt::WA_InputMethodEnabled, false);
  auto* refusal = new HeldEditorRefusal(editor);
  editor->installEventFilter(refusal);
  editor->viewport()->installEventFilter(refusal);
  refusal_ = refusal;
}

NcProgramHold::~NcProgramHold() {
  --*holds_;
  delete refusal_.data();
  if (!editor_) return;
  editor_->setTextInteractionFlags(Qt::TextInteractionFlags(flags_));
  editor_->setAttribute(Qt::WA_InputMethodEnabled, inputMethod_);
}

void SayNcProgramHeld() { Ui().Note(ProgramTexts().TextById(kProgramHeldText)); }

}  // namespace jv
