// Typing into the drawing window: keys and an input method's text go on
// into the command input box in the order they came, and the word the
// input method is composing shows in that box as it is typed.
#include "core/window/draw_form.h"
#include "platform/text/cp932_qt.h"
#include "platform/ui/cp932_typed_text.h"
#include "platform/ui/error_boxes.h"
#include "platform/ui/refusals.h"

#include <QApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include <memory>

void TDrawForm::FormKeyPress(std::uint8_t ch) { TypeByte(ch); }

bool TDrawForm::TypeByte(std::uint8_t ch) {
  keyState_.InputFlags = input.InputFlags;
  keyState_.RepeatOffered = interactionHost.RepeatOffered && interactionHost.RepeatOffered();
  const jv::KeyPressResult r = jv::KeyPressRule(keyState_, ch);
  switch (r.What) {
    case jv::KeyPressResult::Event: ExecuteCommand(r.EventCode); break;
    case jv::KeyPressResult::RepeatValue:
      input.TypedValue = interactionHost.RepeatValue ? interactionHost.RepeatValue() : 0;
      ExecuteCommand(jv::kEventTyped);
      break;
    case jv::KeyPressResult::FillInputBox:
      handOff_.fill = true;
      handOff_.text = r.Text;
      QueueHandOffToInputBox();
      return true;
    case jv::KeyPressResult::FocusInputBox:
      QueueHandOffToInputBox();
      return true;
    case jv::KeyPressResult::Refused: SayNotTaken(r.Text); break;
    case jv::KeyPressResult::Nothing: break;
  }
  return false;
}

void TDrawForm::SayNotTaken(const std::string& word) {
  // A yes or no says how to answer; any other step takes picks alone.
  jv::SayRefused(input.InputFlags & jv::kInputYesNo ? jv::kYesOrNoAskedText : jv::kNothingTypedAskedText, "", word);
}

// ---- the hand-over to the input box -----------------------------------------

void TDrawForm::QueueHandOffToInputBox() {
  if (handOff_.queued) return;
  handOff_.queued = true;
  QMetaObject::invokeMethod(this, &TDrawForm::HandOffToInputBox, Qt::QueuedConnection);
}

void TDrawForm::AddToInputBox(const std::string& bytes) {
  if (handOff_.queued)
    handOff_.text += bytes;
  else if (interactionHost.AddToInputBox)
    interactionHost.AddToInputBox(bytes);
}

void TDrawForm::HandOffToInputBox() {
  if (!handOff_.queued) return;
  handingOff_ = true;
  // A composition the input method still holds here is committed now, while
  // this window has the focus: it joins the text the box gets.
  if (QGuiApplication::focusObject() == this) QGuiApplication::inputMethod()->commit();
  composing_ = false;
  HideComposition();
  InputBoxHandOff h = std::move(handOff_);
  handOff_ = {};
  // A commit delivered while the focus moves (the input method hands over
  // what it holds to the window losing the focus) is added at the box's
  // caret once.
  if (h.fill) {
    if (interactionHost.TypeIntoInputBox) interactionHost.TypeIntoInputBox(h.text);
  } else {
    if (!h.text.empty() && interactionHost.AddToInputBox) interactionHost.AddToInputBox(h.text);
    if (interactionHost.FocusInputBox) interactionHost.FocusInputBox();
  }
  handingOff_ = false;
}

bool TDrawForm::HandOffPending() const { return handOff_.queued && commitDepth_ == 0; }

bool TDrawForm::HandOffBefore(QEvent* e) {
  if (!HandOffPending()) return false;
  HandOffToInputBox();
  if (e->type() != QEvent::KeyPress) return false;
  QWidget* to = QApplication::focusWidget();
  if (!to || to == this) return false;
  // Sent, not posted: the shortcuts have it first, then the widget.
  const std::unique_ptr<QEvent> again(e->clone());
  QCoreApplication::sendEvent(to, again.get());
  return true;
}

void TDrawForm::TypeCharacters(const QString& text) {
  // The box takes the text: the rest is typed there.
  bool inBox = handOff_.queued || handingOff_;
  std::size_t replaced = 0;
  for (qsizetype i = 0; i < text.size();) {
    const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    const QString character = text.mid(i, n);
    i += n;
    // Backspace, Escape, Enter and the other keys without a picture act as
    // keys (FormKeyDown); they type nothing.
    if (!QChar::isPrint(character.toUcs4().value(0))) continue;
    // The drawing's texts cannot hold a character CP932 lacks: it is typed
    // as "?", and the keys after it go on where they went.
    const std::optional<std::string> held = jv::Cp932FromQString(character);
    const std::string bytes = held.value_or("?");
    bool typed = inBox;
    if (inBox) {
      AddToInputBox(bytes);
    } else {
      for (const char b : bytes) typed = TypeByte(std::uint8_t(b)) || typed;
      inBox = typed;
    }
    if (!held && typed) ++replaced;
  }
  jv::SayTypedCharactersReplaced(replaced);
}

// ---- the word being composed ------------------------------------------------

QLineEdit* TDrawForm::CompositionBox() const {
  // At every step: one that takes no text (a yes or no, a pick) shows the
  // word too, so that the user sees what the keys did.
  return interactionHost.InputBoxLine ? interactionHost.InputBoxLine() : nullptr;
}

void TDrawForm::ShowComposition(const QInputMethodEvent& e) {
  const QString& word = e.preeditString();
  composing_ = !word.isEmpty();
  QLineEdit* box = composing_ ? CompositionBox() : nullptr;
  if (!box) return HideComposition();
  // The first character typed here replaces what the box holds (the key
  // rule's fill); the word that will be that character does so as it
  // begins. After text already on its way the word follows it.
  if (!composedIn_ && !handOff_.queued) box->selectAll();
  composedIn_ = box;
  QInputMethodEvent shown(word, e.attributes());
  QCoreApplication::sendEvent(box, &shown);
  // The choices follow the box's caret.
  if (QGuiApplication::focusObject() == this)
    QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle | Qt::ImAnchorRectangle);
}

void TDrawForm::HideComposition() {
  QLineEdit* box = composedIn_;
  composedIn_ = nullptr;
  if (!box) return;
  QInputMethodEvent none;
  QCoreApplication::sendEvent(box, &none);
}

void TDrawForm::DropComposition() {
  // The input method forgets the word: committed later it would be typed
  // into whatever step comes then. One that commits what it holds as it is
  // reset has that text dropped with it.
  if (composing_ && QGuiApplication::focusObject() == this) {
    dropping_ = true;
    QGuiApplication::inputMethod()->reset();
    dropping_ = false;
  }
  composing_ = false;
  HideComposition();
}

// ---- Qt events --------------------------------------------------------------

bool TDrawForm::event(QEvent* e) {
  // A shortcut's key typed after text still on its way to the box (Ctrl+S
  // after a point) comes as a key, to be sent on after the text.
  if (e->type() == QEvent::ShortcutOverride && HandOffPending()) {
    e->accept();
    return true;
  }
  return QWidget::event(e);
}

void TDrawForm::keyPressEvent(QKeyEvent* e) {
  const jv::TypingScope typing;
  lastModifiers_ = e->modifiers();
  // Keys typed faster than the event loop turns (a burst, a busy program)
  // all come here before the queued hand-over: each after the first goes
  // where it would have gone had the box had the focus by then.
  if (HandOffBefore(e)) return;
  FormKeyDown(e->key(), e->modifiers());
  TypeCharacters(e->text());
}

void TDrawForm::inputMethodEvent(QInputMethodEvent* e) {
  e->accept();
  if (dropping_) return;
  const QString commit = e->commitString();
  if (commit.isEmpty()) return ShowComposition(*e);
  composing_ = false;
  HideComposition();
  // A commit inside the typing of a commit comes from a focus moved by what
  // that typing did (a command's box): the input method hands over the text
  // it still holds, the very text being typed. Typed again, it would be
  // typed twice, or without end.
  if (commitDepth_ == 0) {
    const jv::TypingScope typing;
    ++commitDepth_;
    if (!CommitAnswered(commit)) TypeCharacters(commit);
    --commitDepth_;
  }
  if (!e->preeditString().isEmpty()) ShowComposition(*e);
}

bool TDrawForm::CommitAnswered(const QString& commit) {
  // Text on its way to the box joins it, whatever the step.
  if (handOff_.queued || handingOff_ || jv::TypedTextGoesToInputBox(input.InputFlags)) return false;
  std::size_t replaced = 0;
  const std::string word = jv::Cp932FromQStringReplacing(commit, replaced);
  if (input.InputFlags & jv::kInputYesNo) {
    if (const int answer = jv::YesNoAnswer(word)) {
      ExecuteCommand(answer);
      return true;
    }
  }
  // The full-width blank gives the box the focus, as it does at every step.
  if (commit.startsWith(QChar(0x3000))) return false;
  SayNotTaken(word);
  return true;
}

QVariant TDrawForm::inputMethodQuery(Qt::InputMethodQuery query) const {
  // Where the box takes what is typed here, the input method's choices open
  // at the box's caret, as when typing in the box itself.
  QLineEdit* box = CompositionBox();
  if (!box || !box->isVisible()) return QWidget::inputMethodQuery(query);
  switch (query) {
    case Qt::ImCursorRectangle:
    case Qt::ImAnchorRectangle:
    case Qt::ImInputItemClipRectangle: {
      const QRect r = box->inputMethodQuery(query).toRect();
      return QRect(mapFromGlobal(box->mapToGlobal(r.topLeft())), r.size());
    }
    case Qt::ImFont: return box->inputMethodQuery(query);
    default: return QWidget::inputMethodQuery(query);
  }
}
