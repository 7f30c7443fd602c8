#pragma once
// Typing as a keyboard does, for the tests of what keys reach: each key
// goes through the event loop to whatever has the focus when it comes, and
// the program's boxes are the real ones, so that a box a key brings up (a
// loop of its own) gets the keys typed after it, and closes on Enter.
#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "main_window_fixture.h"
#include "window_waits.h"
#include "noted_ui.h"

// The window system's first stop for a key: the shortcuts (Ctrl+Z) take it
// before the focus widget does. Qt's own key simulation calls it.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text, bool autorep, ushort count);

namespace typing_test {

// The main window shown and active, its forms made with the language
// file of the window's texts and `texts`, and the program's real boxes in
// use (`real_`), as the keys find them.
class RealBoxesTest : public MainWindowTest {
 protected:
  void Start(const std::string& texts) {
    WriteTestLanguage(texts);
    CreateForms();
    ASSERT_TRUE(jv_test::ShowActive(main_)) << "the main window never became active";
    realScope_.emplace(real_);
  }
  void TearDown() override {
    realScope_.reset();
    MainWindowTest::TearDown();
  }

  NotedUi real_;
  std::optional<jv::ScopedUi> realScope_;
};

struct Key {
  int code = 0;
  Qt::KeyboardModifiers modifiers;
  QString text;
};

// The keys that type the text, a character a key ("\n" is Enter).
inline std::vector<Key> KeysOf(const QString& text) {
  std::vector<Key> keys;
  for (qsizetype i = 0; i < text.size();) {
    const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    const QString c = text.mid(i, n);
    i += n;
    if (c == QStringLiteral("\n"))
      keys.push_back({Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")});
    else
      keys.push_back({int(QChar::toUpper(c.toUcs4().value(0))), Qt::NoModifier, c});
  }
  return keys;
}

// Presses the keys through the event loop: each goes to the shortcut it
// sets off, else to the widget that has the focus when it comes, and the
// next key is on its way before it.
// The count of keys that found a modal window up other than `own`, and of
// such windows left up at the end (closed).
inline int PressThroughTheEventLoop(const std::vector<Key>& keys, QWidget* own) {
  const auto foreign = [own]() -> QWidget* {
    QWidget* modal = QApplication::activeModalWidget();
    return modal && modal != own ? modal : nullptr;
  };
  size_t next = 0;
  int blocked = 0;
  QEventLoop loop;
  std::function<void()> tick = [&] {
    if (next < keys.size()) {
      if (foreign()) ++blocked;
      const Key key = keys[next++];
      QTimer::singleShot(0, tick);
      QWidget* to = QApplication::focusWidget();
      if (!to) return;
      if (qt_sendShortcutOverrideEvent(to, 0, key.code, key.modifiers, key.text, false, 1)) return;
      for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent e(type, key.code, key.modifiers, key.text);
        QApplication::sendEvent(to, &e);
      }
    } else if (QWidget* box = foreign()) {
      ++blocked;
      box->close();
      QTimer::singleShot(0, tick);
    } else {
      loop.quit();
    }
  };
  QTimer::singleShot(0, tick);
  loop.exec();
  return blocked;
}

inline int TypeThroughTheEventLoop(const QString& text, QWidget* own) {
  return PressThroughTheEventLoop(KeysOf(text), own);
}

}  // namespace typing_test
