#pragma once
// Holds a TypingScope while any key reaches the program: a widget of any
// window or dialog, an input method's text, a shortcut that runs an action.
// A refusal said while the key is handled is then a note, and the keys
// typed after it go on where they went. Once the key has opened a modal
// dialog or box, the rest of its handling says refusals in boxes again
// (DialogScope), while the keys typed into that dialog are keys again.
#include <QObject>

class QEvent;

namespace jv {

class TypingFilter : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Key;
  Key* key_ = nullptr;  // the key being handled, innermost
  // The key press delivered whole to a widget and its parents here, which
  // the delivery that brought it would carry on to the parent.
  const QEvent* delivered_ = nullptr;
};

// Puts the filter on the application, once however many windows ask.
void InstallTypingFilter();

}  // namespace jv
