// Keys typed ahead into the drawing window: a burst of them (keys queued
// while the program was busy, an input tool, a remote desktop) is in the
// window system's queue before the first is handled, so the text the first
// key hands to the input box is still on its way when the others come. Each
// must still reach the box in the order typed, Enter and Backspace alike.
// The hand-over kept printable keys with the text and sent Enter and
// Backspace after all of it: "12,3⌫4⏎" gave 12,3 and "5,5⏎7,7⏎" one point
// at 5,57.
//
// Offscreen the burst is posted whole before the loop turns; under X11
// (app_main_typed_ahead_x11) xdotool types it while the test keeps the loop
// still, and the keys come through the X server.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QProcess>
#include <QStandardPaths>
#include <QtCore/qtestsupport_core.h>

#include <string>
#include <vector>

#include "core/model/element_store.h"
#include "platform/text/cp932.h"
#include "keys_through_event_loop.h"
#include "required_inputs.h"
#include "window_waits.h"

namespace typed_ahead {

// Keys by the names xdotool gives them.
struct NamedKey {
  const char* name;
  int code;
  Qt::KeyboardModifiers modifiers;
  const char* text;
};
const NamedKey kKeys[] = {
    {"comma", Qt::Key_Comma, {}, ","},       {"space", Qt::Key_Space, {}, " "},
    {"BackSpace", Qt::Key_Backspace, {}, "\b"}, {"Return", Qt::Key_Return, {}, "\r"},
    {"ctrl+z", Qt::Key_Z, Qt::ControlModifier, "\x1A"},
};

std::vector<typing_test::Key> KeysNamed(const std::string& names) {
  std::vector<typing_test::Key> keys;
  std::size_t at = 0;
  while (at < names.size()) {
    std::size_t end = names.find(' ', at);
    if (end == std::string::npos) end = names.size();
    const std::string name = names.substr(at, end - at);
    at = end + 1;
    bool found = false;
    for (const NamedKey& k : kKeys)
      if (name == k.name) {
        keys.push_back({k.code, k.modifiers, QString::fromLatin1(k.text)});
        found = true;
      }
    // A digit or a letter names itself.
    if (!found && name.size() == 1) {
      const QChar c = QChar::fromLatin1(name[0]);
      keys.push_back({int(c.toUpper().unicode()), {}, QString(c)});
      found = true;
    }
    EXPECT_TRUE(found) << "no key named " << name;
  }
  return keys;
}

// The window system's queue: a key is handed, when its turn comes, to the
// widget that has the focus then, the shortcuts first, as QApplication
// handles a key it is sent.
class WindowSystemQueue : public QObject {
 public:
  void Post(const typing_test::Key& key) {
    QCoreApplication::postEvent(this, new KeyComes(key), Qt::NormalEventPriority);
  }

 protected:
  bool event(QEvent* e) override {
    if (e->type() != KeyComes::kType) return QObject::event(e);
    const typing_test::Key& key = static_cast<KeyComes*>(e)->key;
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
      QWidget* to = QApplication::focusWidget();
      if (!to) return true;
      QKeyEvent k(type, key.code, key.modifiers, key.text);
      QApplication::sendEvent(to, &k);
    }
    return true;
  }

 private:
  struct KeyComes : QEvent {
    static constexpr QEvent::Type kType = QEvent::Type(QEvent::User + 166);
    explicit KeyComes(typing_test::Key k) : QEvent(kType), key(std::move(k)) {}
    typing_test::Key key;
  };
};

struct Element {
  int type;
  std::vector<double> reals;  // the first reals of its geometry
  const char* text = nullptr;  // a note's, UTF-8
};

struct BurstRow {
  const char* name;
  int command;
  int clicks;         // points clicked before the burst
  const char* keys;   // xdotool's names, as the user case types them
  std::vector<Element> made;
};
void PrintTo(const BurstRow& row, std::ostream* os) { *os << row.name; }

class BurstOfKeys : public typing_test::RealBoxesTest, public testing::WithParamInterface<BurstRow> {
 protected:
  void SetUp() override {
    RealBoxesTest::SetUp();
    Start("(040A)T040A\r\n(051E)T051E\r\n");
  }
  jv::Drawing& D() { return DrawForm->drawing; }

  // The keys typed through the X server by xdotool while the event loop
  // stands, then handled, all of them, as they come.
  void TypeThroughTheXServer(const std::string& names) {
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    JV_REQUIRE_INPUT(!xdotool.isEmpty(), "xdotool (tools/packages.txt)");
    QStringList args{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("0")};
    args += QString::fromStdString(names).split(QLatin1Char(' '));
    // The right Shift alone ends the burst: once it came, every key before
    // it did. (A capital's Shift is the left one.)
    args += QStringLiteral("Shift_R");
    ShiftSeen seen;
    ASSERT_EQ(QProcess::execute(xdotool, args), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.seen; }, jv_test::kWindowWaitMs)) << "the keys never came";
  }
  struct ShiftSeen : QObject {
    ShiftSeen() { qApp->installEventFilter(this); }
    ~ShiftSeen() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override {
      constexpr quint32 kShiftR = 0xffe2;  // the X keysym
      if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->nativeVirtualKey() == kShiftR) seen = true;
      return false;
    }
    bool seen = false;
  };
};

TEST_P(BurstOfKeys, ReachTheInputBoxInTheOrderTyped) {
  const BurstRow& row = GetParam();
  PressCommand(row.command);
  const QPoint centre = DrawForm->rect().center();
  for (int i = 0; i < row.clicks; ++i) {
    const QPoint p = centre + QPoint(40 * i, -30 * i);
    for (auto [type, button] : {std::pair{QEvent::MouseMove, Qt::NoButton},
                                std::pair{QEvent::MouseButtonPress, Qt::LeftButton},
                                std::pair{QEvent::MouseButtonRelease, Qt::LeftButton}}) {
      QMouseEvent e(type, QPointF(p), DrawForm->mapToGlobal(QPointF(p)), button,
                    type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::MouseButtons(), {});
      QApplication::sendEvent(DrawForm, &e);
    }
  }
  QApplication::processEvents();
  ASSERT_TRUE(jv_test::Focus(DrawForm)) << "the drawing window never got the focus";
  const std::size_t before = D().Elements.size();
  if (QGuiApplication::platformName() == QLatin1String("xcb")) {
    TypeThroughTheXServer(row.keys);
    if (HasFatalFailure() || IsSkipped()) return;
  } else {
    WindowSystemQueue queue;
    for (const typing_test::Key& k : KeysNamed(row.keys)) queue.Post(k);
    QApplication::processEvents();
  }
  QApplication::processEvents();
  std::vector<const jv::tgDrawBase*> made;
  for (std::size_t i = before; i < D().Elements.size(); ++i)
    if (!D().Elements[i].Deleted) made.push_back(&D().Elements[i]);
  ASSERT_EQ(made.size(), row.made.size()) << "the box holds " << main_->InputComboBox->currentText().toStdString();
  for (std::size_t i = 0; i < made.size(); ++i) {
    const jv::tgDrawBase& e = *made[i];
    const Element& want = row.made[i];
    EXPECT_EQ(e.Type, want.type) << i;
    for (std::size_t r = 0; r < want.reals.size(); ++r) EXPECT_DOUBLE_EQ(e.R(int(r)), want.reals[r]) << i << ":" << r;
    if (want.text)
      EXPECT_EQ(jv::GetElementString(D(), e.Text1), jv::Cp932FromUtf8(want.text).value_or("")) << i;
  }
  EXPECT_TRUE(real_.notes.empty()) << real_.notes.front();
}

INSTANTIATE_TEST_SUITE_P(
    TypedAhead, BurstOfKeys,
    testing::Values(
        // Backspace takes the character typed before it, not the last one
        BurstRow{"point_mended_by_backspace", 1000, 0, "1 2 comma 3 BackSpace 4 Return", {{jv::kPoint, {12, 4}}}},
        // each Enter ends its own point
        BurstRow{"two_points", 1000, 0, "5 comma 5 Return 7 comma 7 Return",
                 {{jv::kPoint, {5, 5}}, {jv::kPoint, {7, 7}}}},
        // two steps of one command
        BurstRow{"line_from_two_typed_ends", 2000, 0, "0 comma 0 Return 1 0 comma 5 Return",
                 {{jv::kLine, {0, 0, 10, 5}}}},
        // a note's text after its point: a blank, a slip mended
        BurstRow{"note", 6000, 1, "M 6 space H 8 BackSpace 7 Return", {{jv::kNote, {}, "M6 H7"}}},
        // a shortcut acts in its turn: the point it takes back was made first
        BurstRow{"undo_after_the_point", 1000, 0, "5 comma 5 Return ctrl+z", {}}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace typed_ahead
