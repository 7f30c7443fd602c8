// jorvak-probe: runs the real main window and drawing window offscreen,
// replays a script of user actions through the real input path and prints
// or writes the result. A test tool; never installed.
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QPrinter>
#include <QWindow>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPointingDevice>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <QLabel>
#include <QDialog>
#include <QEventLoop>
#include <QMenu>
#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/controls/desktop_opener.h"
#include "app/controls/settings_file_write.h"
#include "app/main/main_form.h"
#include "app/main/program_start.h"
#include "app/main/second_start.h"
#include "app/print/print_form.h"
#include "app/settings/config_dlg.h"
#include "app/settings/field_refusal.h"
#include "core/contours/contour_chaining.h"
#include "core/contours/entry_geometry.h"
#include "core/display/redraw_split.h"
#include "core/window/draw_form.h"
#include "import/panel/cad_file_dialogs.h"
#include "import/panel/cad_panel.h"
#include "platform/paths/program_folder.h"
#include "platform/text/cp932.h"
#include "platform/ui/application.h"
#include "platform/ui/button_texts.h"
#include "platform/ui/recording_ui_services.h"
#include "probe_dump.h"
#include "probe_script.h"
#include "probe_server.h"

namespace fs = std::filesystem;

namespace {

// Events carry devices of the probe's own that are never destroyed: Qt's
// default devices, made on first use, are torn down after their registry at
// exit. Made before main so the registry outlives the application.
const QPointingDevice* MouseDevice() {
  static const QPointingDevice* mouse =
      new QPointingDevice("probe mouse", 2001, QInputDevice::DeviceType::Mouse, QPointingDevice::PointerType::Generic,
                          QInputDevice::Capability::Position, 1, 3);
  return mouse;
}
const QInputDevice* KeyboardDevice() {
  static const QInputDevice* keyboard = new QInputDevice("probe keyboard", 2002, QInputDevice::DeviceType::Keyboard);
  return keyboard;
}
[[maybe_unused]] const QInputDevice* const kRegistryFirst = KeyboardDevice();

// One character as a key delivers it: the key of its capital (a kana's own
// code point) and the character as the key's text, pressed and released.
void TypeCharacterKey(QWidget* target, const QString& character) {
  const char32_t code = character.toUcs4().value(0);
  const int key = int(QChar::toUpper(code));
  for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
    QKeyEvent e(type, key, Qt::NoModifier, 0, 0, 0, character, false, 1, KeyboardDevice());
    QApplication::sendEvent(target, &e);
  }
}

// The characters of `utf8` one by one (a pair of surrogates is one); the
// target of each is asked anew, as the focus may move while typing.
template <class Target>
void TypeKeyByKey(const std::string& utf8, Target target) {
  const QString text = QString::fromUtf8(utf8);
  for (qsizetype i = 0; i < text.size();) {
    const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    if (QWidget* w = target()) TypeCharacterKey(w, text.mid(i, n));
    QApplication::processEvents();
    i += n;
  }
}

struct Options {
  std::string home, script, save, qx7, dxf, nc, png;
  std::vector<std::string> open;  // opened in turn
  int width = 1000, height = 800;
  std::optional<jv::RedrawSplit> redrawSplit;  // the redraw's own choice when unset
  bool dump = false, log = false, count = false;
  bool late = false;       // the first file is read by its open alone
  bool tellEarly = false;  // says whether the open took the early read
  bool tellSettingsReads = false;  // says how often the start read the settings file
  std::string replaceAfterStart;  // copied over the first file once its early read ended
  bool listen = false;            // takes the files of later starts, and closes on SIGTERM, SIGINT, SIGHUP
  std::string startWith;          // handed to a running program first, as a start with it
  bool holdBoxForSignal = false;  // the first message box stays open until a signal came
  bool holdDialogForSignal = false;  // the first other dialog, likewise
  bool stopInSettingsTurn = false;  // stops itself in its turn at the settings file
  std::string opener;               // shows the help pages; none: they count as shown
};

[[noreturn]] void Usage(const std::string& why) {
  std::cerr << "jorvak-probe: " << why << "\n"
            << "usage: jorvak-probe [--home DIR] [--size WxH] [--open FILE]... [--save FILE] [--qx7 FILE]\n"
               "                    [--dxf FILE] [--nc FILE] [--png FILE] [--dump] [--count] [--log] [--no-early-read]\n"
               "                    [--tell-early-read] [--tell-settings-reads] [--replace-after-start FILE]\n"
               "                    [--redraw-parts N[:MIN]]\n"
               "                    [--listen] [--start-with FILE] [--hold-box-until-signal]\n"
               "                    [--hold-dialog-until-signal] [--stop-in-settings-turn] [--opener PROGRAM]\n"
               "                    [SCRIPT|-]\n";
  // Without the ends of static objects: a row of the server ends here with
  // its application still standing.
  std::cout.flush();
  std::fflush(nullptr);
  std::_Exit(2);
}

Options ParseOptions(int argc, char** argv) {
  Options o;
  auto value = [&](int& i) -> std::string {
    if (i + 1 >= argc) Usage(std::string(argv[i]) + " needs a value");
    return argv[++i];
  };
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--home") o.home = value(i);
    else if (a == "--size") {
      const std::string s = value(i);
      int w = 0, h = 0;
      char x = 0, extra = 0;
      if (std::sscanf(s.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || x != 'x' || w < 50 || h < 50 || w > 10000 ||
          h > 10000)
        Usage("--size wants WxH, e.g. 1000x800");
      o.width = w;
      o.height = h;
    } else if (a == "--open") o.open.push_back(value(i));
    else if (a == "--save") o.save = value(i);
    else if (a == "--qx7") o.qx7 = value(i);
    else if (a == "--dxf") o.dxf = value(i);
    else if (a == "--nc") o.nc = value(i);
    else if (a == "--png") o.png = value(i);
    else if (a == "--dump") o.dump = true;
    else if (a == "--count") o.count = true;
    else if (a == "--log") o.log = true;
    else if (a == "--no-early-read") o.late = true;
    else if (a == "--tell-early-read") o.tellEarly = true;
    else if (a == "--tell-settings-reads") o.tellSettingsReads = true;
    else if (a == "--replace-after-start") o.replaceAfterStart = value(i);
    else if (a == "--listen") o.listen = true;
    else if (a == "--start-with") o.startWith = value(i);
    else if (a == "--hold-box-until-signal") o.holdBoxForSignal = true;
    else if (a == "--hold-dialog-until-signal") o.holdDialogForSignal = true;
    else if (a == "--stop-in-settings-turn") o.stopInSettingsTurn = true;
    else if (a == "--opener") o.opener = value(i);
    else if (a == "--redraw-parts") {
      const std::string s = value(i);
      int parts = 0, from = 1;
      char colon = 0, extra = 0;
      const int read = std::sscanf(s.c_str(), "%d%c%d%c", &parts, &colon, &from, &extra);
      if (!(read == 1 || (read == 3 && colon == ':')) || parts < 1 || parts > 8 || from < 1)
        Usage("--redraw-parts wants N (1-8) or N:MIN, e.g. 4:1");
      o.redrawSplit = jv::RedrawSplit{read == 3 ? from : jv::RedrawSplit{}.MinElements, parts};
    }
    else if (a == "-" || a.empty() || a[0] != '-') {
      if (!o.script.empty()) Usage("only one script");
      o.script = a;
    } else
      Usage("unknown option " + a);
  }
  return o;
}

// The recording services, answering from the queues the script fills, and
// telling every box, beep and query as it happens when asked to.
class ProbeUi : public jv::RecordingUiServices {
 public:
  bool log = false;
  std::deque<std::string> choices;  // menu items to pick in the next pop-up menus
  struct Fill {
    std::string field, text;  // object name, UTF-8 text
  };
  std::deque<Fill> fills;  // typed into the next modal dialogs, then OK
  std::deque<std::string> presses;  // items pressed in the next modal dialog, in turn
  int handOversEnded = 0;           // hand-overs of later starts that ended
  bool holdNextQuestion = false;    // open, as a box on screen is, until a hand-over ended
  bool holdNextBoxForSignal = false;  // open, as a box on screen is, until a signal came
  bool holdNextDialogForSignal = false;  // a dialog that is no message box, likewise
  std::string opener;                    // the program that shows help pages, as xdg-open does

  void Beep() override {
    RecordingUiServices::Beep();
    Say("beep");
  }
  jv::MessageResult MessageBox(const std::string& text, const std::string& caption, jv::MessageIcon icon,
                               jv::MessageButtons buttons) override {
    if (holdNextQuestion && buttons != jv::MessageButtons::Ok) {
      holdNextQuestion = false;
      Say("question open text=" + probe::Quoted(text));
      ServeUntil([this, ended = handOversEnded] { return handOversEnded > ended; });
    }
    HoldForSignal(holdNextBoxForSignal, "text=" + probe::Quoted(text));
    const jv::MessageResult r = RecordingUiServices::MessageBox(text, caption, icon, buttons);
    // A plain box has OK only; a question tells the buttons it offers.
    const std::string offered = buttons == jv::MessageButtons::Ok ? "" : " buttons=" + Name(buttons);
    Say("message caption=" + probe::Quoted(caption) + " text=" + probe::Quoted(text) + offered + " -> " + Name(r));
    return r;
  }
  void ShowMessage(const std::string& text) override {
    RecordingUiServices::ShowMessage(text);
    Say("message text=" + probe::Quoted(text));
  }
  void Note(const std::string& text) override {
    RecordingUiServices::Note(text);
    Say("note text=" + probe::Quoted(text));
  }
  // Waits in an event loop, as the box does, unless a queued Cancel stops
  // the wait.
  bool WaitWithBox(const std::string& text, const std::function<bool()>& done) override {
    Say("wait text=" + probe::Quoted(text));
    bool stopped = !answers.empty() && answers.front() == jv::MessageResult::Cancel;
    if (stopped) {
      answers.pop_front();
    } else {
      bool got = false;
      ServeUntil([&] { return got || (got = done()); });
    }
    Say(std::string("wait -> ") + (stopped ? "stopped" : "done"));
    return !stopped;
  }
  std::optional<std::string> OpenFileName(const jv::FileDialogRequest& request) override {
    HoldForSignal(holdNextDialogForSignal, "open-dialog");
    return FileDialog("open-dialog title=" + probe::Quoted(request.title) + DialogSetUp(request), request, false);
  }
  std::optional<std::string> SaveFileName(const jv::FileDialogRequest& request) override {
    HoldForSignal(holdNextDialogForSignal, "save-dialog");
    return FileDialog("save-dialog title=" + probe::Quoted(request.title) + DialogSetUp(request), request, true);
  }
  // Each answer typed into a query or a dialog is told as it is chosen,
  // before what the program says of it: one refused leaves the query open
  // for the next.
  bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value,
                  const jv::TakesChoice& takes) override {
    HoldForSignal(holdNextDialogForSignal, "input");
    const std::string line = "input caption=" + probe::Quoted(caption) + " prompt=" + probe::Quoted(prompt) + " -> ";
    const bool ok = RecordingUiServices::InputQuery(caption, prompt, value, Telling(line, takes, probe::Quoted));
    if (!ok || !takes) Say(line + (ok ? probe::Quoted(value) : "cancel"));
    return ok;
  }
  // Without an opener the page counts as shown; with one, the program's
  // own opening runs it, and its outcome is waited for before the next step.
  void OpenUrl(const std::string& url, std::function<void()> failed) override {
    Say("open-url " + url);
    if (opener.empty()) return RecordingUiServices::OpenUrl(url, std::move(failed));
    std::optional<bool> shown;
    jv::OpenWithDesktop(QString::fromStdString(opener), QString::fromStdString(url), [&shown](bool s) { shown = s; });
    ServeUntil([&] { return shown.has_value(); });
    Say(std::string("open-url -> ") + (*shown ? "shown" : "failed"));
    if (*shown) openedUrls.push_back(url);
    else failed();
  }
  std::optional<jv::FontChoice> ChooseFont(const jv::FontChoice& initial) override {
    auto r = RecordingUiServices::ChooseFont(initial);
    Say("font-dialog font=" + Utf8Quoted(initial.family) + " -> " + (r ? Utf8Quoted(r->family) : "cancel"));
    return r;
  }
  std::optional<std::string> FileDialog(const std::string& said, jv::FileDialogRequest request, bool save) {
    const std::string line = said + " -> ";
    const bool checked = static_cast<bool>(request.takes);
    request.takes = Telling(line, request.takes, Utf8Quoted);
    auto r = save ? RecordingUiServices::SaveFileName(request) : RecordingUiServices::OpenFileName(request);
    if (!r || !checked) Say(line + (r ? Utf8Quoted(*r) : "cancel"));
    return r;
  }
  template <class Quote>
  jv::TakesChoice Telling(const std::string& line, const jv::TakesChoice& takes, Quote quote) {
    if (!takes) return {};
    return [this, line, takes, quote](const std::string& chosen) {
      Say(line + quote(chosen));
      return takes(chosen);
    };
  }
  // Where a file dialog starts, the name it proposes and the extension it
  // gives a typed name without one.
  static std::string DialogSetUp(const jv::FileDialogRequest& r) {
    return " folder=" + Utf8Quoted(r.folder) + " name=" + Utf8Quoted(r.fileName) + " ext=" + Utf8Quoted(r.defaultSuffix);
  }
  void Say(const std::string& line) const {
    if (log) std::cout << line << std::endl;
  }
  // The first box or dialog asked for stays open, in its own event loop as
  // one on screen, until the process took a signal.
  void HoldForSignal(bool& holdNext, const std::string& what) {
    if (!holdNext) return;
    holdNext = false;
    Say("box held " + what);
    ServeUntil([before = SignalsTaken()] { return SignalsTaken() > before; });
    SayReleased();
  }
  // A dialog of the program: the closer leaves it open while this says so.
  bool HoldsDialog(QDialog& dialog) {
    if (holdNextDialogForSignal) {
      holdNextDialogForSignal = false;
      heldDialog_ = &dialog;
      signalsBeforeHold_ = SignalsTaken();
      Say("box held dialog " + dialog.objectName().toStdString());
    }
    if (heldDialog_ != &dialog) return false;
    if (SignalsTaken() == signalsBeforeHold_) return true;
    heldDialog_ = nullptr;
    SayReleased();
    if (fills.empty()) Say("dialog " + dialog.objectName().toStdString() + " closed");
    return false;
  }
  bool HoldsNextDialog() const { return holdNextDialogForSignal; }
  // Runs an event loop, as the program's own or a box's, until `done`.
  template <class Done>
  static void ServeUntil(Done done) {
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (done()) loop.quit();
    });
    poll.start(10);
    if (!done()) loop.exec();
  }

 private:
  void SayReleased() const {
    Say(std::string("box released main-window=") + (MainForm && MainForm->isVisible() ? "shown" : "closed"));
  }
  QPointer<QDialog> heldDialog_;
  int signalsBeforeHold_ = 0;

  static std::string Name(jv::MessageButtons b) {
    switch (b) {
      case jv::MessageButtons::Ok: return "ok";
      case jv::MessageButtons::OkCancel: return "ok,cancel";
      case jv::MessageButtons::YesNo: return "yes,no";
      case jv::MessageButtons::YesNoCancel: return "yes,no,cancel";
    }
    return "?";
  }
  static std::string Name(jv::MessageResult r) {
    switch (r) {
      case jv::MessageResult::Ok: return "ok";
      case jv::MessageResult::Cancel: return "cancel";
      case jv::MessageResult::Yes: return "yes";
      case jv::MessageResult::No: return "no";
    }
    return "?";
  }
  // File names are UTF-8 already; quoted the same way as texts.
 public:
  static std::string Utf8Quoted(const std::string& utf8) {
    std::string out = "\"";
    for (char c : utf8) {
      if (c == '"' || c == '\\') out += '\\';
      out += c;
    }
    return out + "\"";
  }
};

// Tells every showing of a pop-up menu or a modal dialog, a second showing of
// the same one included, and picks the item the script asked for in a menu.
class ShowingWatch : public QObject {
 public:
  explicit ShowingWatch(ProbeUi& ui) : ui_(ui) {}
  QPointer<QMenu> choosing;
  QPointer<QAction> chosen;
  QString choice;
  std::string missed;  // an item the script chose that its menu did not offer
  QPointer<QDialog> filled;  // the dialog the queued fills were typed into
  bool filling = false;
  QPointer<QDialog> pressed;   // the dialog the queued presses went to
  QPointer<QDialog> pressing;  // the same, while its items are pressed
  std::string missedField;   // a fill the dialog did not take

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::Show || !o->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(o);
    if (!w->isWindow()) return false;
    const std::string name = w->objectName().toStdString();
    if (w->windowType() == Qt::Popup) {
      std::string items;
      if (auto* menu = qobject_cast<QMenu*>(w)) {
        for (QAction* a : menu->actions())
          items += (items.empty() ? "" : ",") + (a->isSeparator() ? std::string("-") : a->objectName().toStdString());
        if (!ui_.choices.empty()) {
          choice = QString::fromStdString(ui_.choices.front());
          ui_.choices.pop_front();
          // The menu's items, whoever owns them (the main window owns many).
          chosen = nullptr;
          for (QAction* a : menu->actions())
            if (a->objectName() == choice) chosen = a;
          if (chosen) {
            choosing = menu;
          } else if (missed.empty()) {
            missed = choice.toStdString();
          }
        }
      }
      const std::string outcome = choosing == w ? "-> " + choice.toStdString()
                                  : !missed.empty() && choice.toStdString() == missed ? "closed, no item " + missed
                                                                                      : "closed";
      ui_.Say("popup " + name + (items.empty() ? "" : " items=" + items) + " " + outcome);
    } else if (w->isModal()) {
      filled = pressed = nullptr;  // a showing of its own, the same dialog or another
      // A held dialog says so when the closer comes to it.
      if (ui_.fills.empty() && ui_.presses.empty() && !ui_.HoldsNextDialog()) ui_.Say("dialog " + name + " closed");
    }
    return false;
  }

 private:
  ProbeUi& ui_;
};

// The widget of a dialog field that takes typed text.
QWidget* TextEditorOf(QWidget* field) {
  if (qobject_cast<QLineEdit*>(field) || qobject_cast<QPlainTextEdit*>(field)) return field;
  if (auto* box = qobject_cast<QComboBox*>(field)) return box->lineEdit();
  return field->findChild<QLineEdit*>();  // a spin box's own edit
}

QAbstractButton* OkButtonOf(QDialog& dialog) {
  for (QAbstractButton* b : dialog.findChildren<QAbstractButton*>())
    if (b->objectName().startsWith(QLatin1String("ok"), Qt::CaseInsensitive)) return b;
  // A dialog whose buttons are numbered (the insert-text box's Button2).
  for (QAbstractButton* b : dialog.findChildren<QAbstractButton*>())
    if (b->text() == jv::OkButtonText()) return b;
  return nullptr;
}

// Types the queued texts into their fields of the dialog, each after
// selecting what the field holds, as long as the fields are the dialog's
// and each is filled once; then presses OK. What a script asked and the
// dialog did not offer, or "" when everything was there.
std::string FillDialog(QDialog& dialog, ProbeUi& ui) {
  const std::string name = dialog.objectName().toStdString();
  std::vector<std::string> filled;
  while (!ui.fills.empty()) {
    const ProbeUi::Fill f = ui.fills.front();
    if (std::find(filled.begin(), filled.end(), f.field) != filled.end()) break;
    QWidget* field = dialog.findChild<QWidget*>(QString::fromStdString(f.field));
    QWidget* editor = field ? TextEditorOf(field) : nullptr;
    if (!editor) {
      if (!filled.empty()) break;  // for a later showing
      ui.fills.pop_front();
      return "the dialog " + name + " has no field " + f.field + " to type into";
    }
    ui.fills.pop_front();
    filled.push_back(f.field);
    editor->setFocus();
    if (auto* line = qobject_cast<QLineEdit*>(editor)) line->selectAll();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(editor)) plain->selectAll();
    if (f.text.empty()) {
      // Without a text, what the field holds is deleted, as the Delete key does.
      QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
      QApplication::sendEvent(editor, &del);
    }
    TypeKeyByKey(f.text, [editor] { return editor; });
    ui.Say("dialog " + name + " fill " + f.field + " " + ProbeUi::Utf8Quoted(f.text));
  }
  QAbstractButton* ok = OkButtonOf(dialog);
  if (!ok) return "the dialog " + name + " has no OK button";
  ok->click();
  QApplication::processEvents();
  ui.Say("dialog " + name + " ok -> " + (dialog.isVisible() ? "open" : "closed"));
  return "";
}

// Presses the queued items of the dialog in turn, as a user does: a menu
// item is triggered, a button clicked. What a script asked and the dialog
// did not offer, or "" when everything was there.
std::string PressInDialog(QDialog& dialog, ProbeUi& ui) {
  const std::string name = dialog.objectName().toStdString();
  std::deque<std::string> items;
  items.swap(ui.presses);
  for (const std::string& item : items) {
    if (!dialog.isVisible()) return "the dialog " + name + " closed before " + item + " was pressed";
    const QString object = QString::fromStdString(item);
    QAction* action = dialog.findChild<QAction*>(object);
    QAbstractButton* button = action ? nullptr : dialog.findChild<QAbstractButton*>(object);
    if (!action && !button) return "the dialog " + name + " has no item " + item + " to press";
    ui.Say("dialog " + name + " press " + item);
    if (action)
      action->trigger();
    else
      button->click();
    QApplication::processEvents();
  }
  if (!dialog.isVisible()) ui.Say("dialog " + name + " closed");
  return "";
}

class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A fresh program folder with the shipped language files, removed at the end.
class TemporaryHome {
 public:
  TemporaryHome() {
    std::error_code noTemp;
    fs::path temp = fs::temp_directory_path(noTemp);
    if (noTemp) temp = "/tmp";
    std::string pattern = (temp / "jorvak-probe-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary program folder");
    path_ = pattern;
    std::error_code ec;
    fs::copy(fs::path(JORVAK_SOURCE_DIR) / "Lang", path_ / "Lang", fs::copy_options::recursive, ec);
    if (ec) throw std::runtime_error("cannot copy the language files: " + ec.message());
  }
  ~TemporaryHome() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  std::string Path() const { return path_.string(); }

 private:
  fs::path path_;
};

class Probe {
 public:
  Probe(const Options& options, ProbeUi& ui) : o_(options), ui_(ui) {}

  void Run(const std::vector<probe::Action>& actions) {
    for (const probe::Action& a : actions) {
      try {
        Perform(a);
      } catch (const ScriptError& e) {
        throw ScriptError("line " + std::to_string(a.line) + ": " + e.what());
      }
      Settle();
    }
  }

  // Brings the hosted drawing window to the asked size by sizing the main
  // window around it.
  void SizeDrawingWindow() {
    // The tool panels beside it make the main window taller than many sizes
    // ask; a fixed size keeps the drawing window as asked all the same.
    DrawForm->setFixedSize(o_.width, o_.height);
    for (int round = 0; round < 4; ++round) {
      QApplication::processEvents();
      const QSize have = DrawForm->size();
      const QSize diff(o_.width - have.width(), o_.height - have.height());
      if (diff.isNull()) break;
      MainForm->resize(MainForm->size() + diff);
    }
    QApplication::processEvents();
    // The page is framed anew for the window's final size, as at start.
    DrawForm->ZoomToFit();
    DrawForm->RedrawAll(false);
  }

  void Settle() {
    QApplication::processEvents();
    // A close a signal asked for under a box comes once the window is at
    // rest again: the next step follows it.
    while (MainForm && MainForm->CloseWanted())
      QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    if (!ui_.log || !MainForm) return;
    if (shown_ && !MainForm->isVisible()) ui_.Say("main window closed");
    shown_ = MainForm->isVisible();
    const std::string caption = MainForm->MessagePaneCaption();
    if (caption != lastPrompt_) {
      lastPrompt_ = caption;
      if (!caption.empty()) ui_.Say("prompt " + probe::Quoted(caption));
    }
    const std::string ways = OfferedWays();
    if (ways != lastWays_) {
      lastWays_ = ways;
      if (!ways.empty()) ui_.Say(ways);
    }
  }

 private:
  // The ways the chain offers while it waits for the user's choice: where
  // it stands, then the middle of each way, where a click takes it.
  static std::string OfferedWays() {
    if (!DrawForm || DrawForm->input.ChainState != jv::kChainBranchWait) return "";
    const jv::ContourChain& c = DrawForm->Chain;
    const auto point = [](double x, double y) {
      char text[64];
      std::snprintf(text, sizeof text, "%.3f,%.3f", x + 0.0, y + 0.0);
      std::string out = text;
      for (size_t at; (at = out.find("-0.000")) != std::string::npos && (at + 6 == out.size() || out[at + 6] == ',');)
        out.erase(at, 1);
      return out;
    };
    std::string out = "ways at=" + point(c.EndX, c.EndY);
    for (int k = 0; k < c.OfferedCount && k < int(c.BranchCandidates.size()); ++k) {
      const jv::tgRoute& r = c.RouteList.at(c.BranchCandidates[k].Route);
      if (r.Element < 0 || r.Element >= int(DrawForm->drawing.Elements.size())) continue;
      const jv::EntryPoint middle = jv::PointOnEntry(jv::EntryFromEnd(DrawForm->drawing, c, r), 0.5);
      out += " " + point(middle.x, middle.y);
    }
    return out;
  }

  void Perform(const probe::Action& a) {
    const std::string& v = a.verb;
    if (v == "command") {
      Want(a, 1);
      auto n = probe::ParseInt(a.args[0]);
      if (!n) throw ScriptError("command wants a number");
      PressCommandButton(*n);
    } else if (v == "action") {
      Want(a, 1);
      Trigger(a.args[0]);
    } else if (v == "move") {
      Want(a, 2);
      const QPointF p = Screen(a.args[0], a.args[1]);
      Mouse(QEvent::MouseMove, p, Qt::NoButton, Qt::NoModifier);
    } else if (v == "click" || v == "rclick") {
      if (a.args.size() < 2) throw ScriptError(v + " wants X Y");
      Qt::KeyboardModifiers m;
      for (size_t i = 2; i < a.args.size(); ++i) {
        if (v == "rclick") throw ScriptError("rclick takes X Y only");
        if (a.args[i] == "shift") m |= Qt::ShiftModifier;
        else if (a.args[i] == "ctrl") m |= Qt::ControlModifier;
        else if (a.args[i] == "alt") m |= Qt::AltModifier;
        else throw ScriptError("unknown modifier " + a.args[i]);
      }
      const QPointF p = Screen(a.args[0], a.args[1]);
      const Qt::MouseButton b = v == "click" ? Qt::LeftButton : Qt::RightButton;
      // The window passes over the first move after a button press, as a
      // hand on the mouse never notices; the approach from the next pixel
      // takes that place, so the cursor really arrives at p.
      Mouse(QEvent::MouseMove, p + QPointF(1, 0), Qt::NoButton, m);
      Mouse(QEvent::MouseMove, p, Qt::NoButton, m);
      Mouse(QEvent::MouseButtonPress, p, b, m);
      Mouse(QEvent::MouseButtonRelease, p, b, m);
    } else if (v == "wheel") {
      Want(a, 3);
      if (a.args[2] != "up" && a.args[2] != "down") throw ScriptError("wheel wants X Y up|down");
      const QPointF p = Screen(a.args[0], a.args[1]);
      Mouse(QEvent::MouseMove, p, Qt::NoButton, Qt::NoModifier);
      const QPoint delta(0, a.args[2] == "up" ? 120 : -120);
      QWheelEvent e(p, DrawForm->mapToGlobal(p), QPoint(), delta, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                    false, Qt::MouseEventNotSynthesized, MouseDevice());
      QApplication::sendEvent(DrawForm, &e);
    } else if (v == "key") {
      Want(a, 1);
      auto k = probe::ParseKey(a.args[0]);
      if (!k) throw ScriptError("unknown key " + a.args[0]);
      Key(*k);
    } else if (v == "type") {
      TypeIntoInputBox(a.text);
    } else if (v == "keys") {
      if (a.text.empty()) throw ScriptError("keys wants a text");
      // To whatever has the focus, as a kana keyboard or an input method
      // delivers characters.
      TypeKeyByKey(a.text, []() -> QWidget* {
        if (QWidget* w = QApplication::focusWidget()) return w;
        if (QWidget* w = MainForm->focusWidget()) return w;
        return DrawForm;
      });
    } else if (v == "fill") {
      const size_t blank = a.text.find(' ');
      if (a.text.empty() || blank == 0) throw ScriptError("fill wants NAME TEXT");
      ui_.fills.push_back({a.text.substr(0, blank), blank == std::string::npos ? "" : a.text.substr(blank + 1)});
    } else if (v == "answer") {
      if (a.args.size() == 2 && a.args[1] == "after-handover") {
        ui_.holdNextQuestion = true;
      } else {
        Want(a, 1);
      }
      const std::string& w = a.args[0];
      if (w == "yes") ui_.answers.push_back(jv::MessageResult::Yes);
      else if (w == "no") ui_.answers.push_back(jv::MessageResult::No);
      else if (w == "ok") ui_.answers.push_back(jv::MessageResult::Ok);
      else if (w == "cancel") ui_.answers.push_back(jv::MessageResult::Cancel);
      else throw ScriptError("answer wants yes, no, ok or cancel");
    } else if (v == "file") {
      if (a.text.empty()) throw ScriptError("file wants a path");
      ui_.fileNames.push_back(a.text);
    } else if (v == "input") {
      auto cp932 = jv::Cp932FromUtf8(a.text);
      if (!cp932) throw ScriptError("the input text has a character CP932 cannot hold");
      ui_.inputs.push_back(*cp932);
    } else if (v == "choose") {
      Want(a, 1);
      ui_.choices.push_back(a.args[0]);
    } else if (v == "press") {
      Want(a, 1);
      ui_.presses.push_back(a.args[0]);
    } else if (v == "pdf") {
      PrintToPdf(a.text);
    } else if (v == "view") {
      SetView(a);
    } else if (v == "resize") {
      ResizeMainWindow(a);
    } else if (v == "edit") {
      TypeIntoNcEditor(a.text);
    } else if (v == "field") {
      TypeIntoField(a);
    } else if (v == "preview") {
      PreviewInOpenDialog(a.text);
    } else if (v == "serve") {
      Serve(a);
    } else if (v == "signal") {
      // Sent to itself: the road of a signal from outside, in script order.
      Want(a, 1);
      const int signal = a.args[0] == "TERM" ? SIGTERM : a.args[0] == "INT" ? SIGINT : a.args[0] == "HUP" ? SIGHUP : 0;
      if (signal == 0) throw ScriptError("signal wants TERM, INT or HUP");
      if (!o_.listen) throw ScriptError("signal needs --listen");
      std::raise(signal);
    } else {
      throw ScriptError("unknown action " + v);
    }
  }

  // The print form's printer writes the PDF file, as the printer set-up's
  // output to a file makes it.
  void PrintToPdf(const std::string& path) {
    if (path.empty()) throw ScriptError("pdf wants a path");
    auto* form = dynamic_cast<TPrintForm*>(FindForm("PrintForm"));
    if (!form) throw ScriptError("no print form");
    form->Printer.setOutputFormat(QPrinter::PdfFormat);
    form->Printer.setOutputFileName(QFile::decodeName(QByteArray::fromStdString(path)));
  }

  // The open dialog's preview of a file, as selecting it in the dialog's
  // list shows it: the dialog of the program's own services, its preview
  // panel read by the reader of the file's kind.
  void PreviewInOpenDialog(const std::string& path) {
    if (path.empty()) throw ScriptError("preview wants a path");
    TCADOpenDialog dialog(MainForm);
    dialog.show();
    QApplication::processEvents();
    dialog.PreviewFile(QString::fromStdString(path));
    const TCADPanel* panel = dialog.Preview();
    std::cout << "preview records=" << (panel ? panel->RecordLength() : -1) << std::endl;
    for (int32_t i = 0; panel && i < panel->RecordLength(); ++i) std::cout << probe::DumpPanelRecord(*panel, i) << "\n";
    std::cout << std::flush;
    dialog.reject();
    QApplication::processEvents();
  }

  static void Want(const probe::Action& a, size_t n) {
    if (a.args.size() != n)
      throw ScriptError(a.verb + " wants " + std::to_string(n) + (n == 1 ? " word" : " words"));
  }

  QPointF Screen(const std::string& xs, const std::string& ys) const {
    auto x = probe::ParseReal(xs), y = probe::ParseReal(ys);
    if (!x || !y) throw ScriptError("coordinates wanted, not " + xs + " " + ys);
    // The pixel the window draws (X, Y) at; a whole number, so the event's
    // own rounding leaves it as it is.
    const jv::DPoint s = DrawForm->view.WorldToScreenRounded(*x, *y);
    return QPointF(jv::CutToPixel(s.x), jv::CutToPixel(s.y));
  }

  void Mouse(QEvent::Type type, QPointF p, Qt::MouseButton button, Qt::KeyboardModifiers m) {
    Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::MouseButtons();
    QMouseEvent e(type, p, DrawForm->mapToGlobal(p), button, held, m, MouseDevice());
    QApplication::sendEvent(DrawForm, &e);
  }

  // A key the main window binds to an action is that action's; every other
  // key goes to the drawing window, as the focused window would get it.
  void Key(const probe::KeyStroke& k) {
    const QKeySequence seq(QKeyCombination(k.modifiers, static_cast<Qt::Key>(k.key)));
    for (QAction* action : MainForm->findChildren<QAction*>()) {
      if (action->isEnabled() && action->shortcuts().contains(seq)) {
        action->trigger();
        return;
      }
    }
    QKeyEvent e(QEvent::KeyPress, k.key, k.modifiers, 0, 0, 0, QString::fromStdString(k.text), false, 1,
                KeyboardDevice());
    // Straight to the window's event handler, as a focused window gets it;
    // the application's shortcut machinery would make the default keyboard.
    static_cast<QObject*>(DrawForm)->event(&e);
    QKeyEvent up(QEvent::KeyRelease, k.key, k.modifiers, 0, 0, 0, QString::fromStdString(k.text), false, 1,
                 KeyboardDevice());
    static_cast<QObject*>(DrawForm)->event(&up);
  }

  void TypeIntoInputBox(const std::string& text) {
    QComboBox* box = MainForm->InputComboBox;
    QObject* target = box->lineEdit() ? static_cast<QObject*>(box->lineEdit()) : box;
    box->setFocus();
    for (QChar c : QString::fromUtf8(text)) {
      QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, 0, 0, 0, QString(c), false, 1, KeyboardDevice());
      QApplication::sendEvent(target, &e);
    }
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, 0, 0, 0, QStringLiteral("\r"), false, 1,
                    KeyboardDevice());
    QApplication::sendEvent(target, &enter);
  }

  void TypeIntoNcEditor(const std::string& text) {
    for (QChar c : QString::fromUtf8(text)) {
      QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, 0, 0, 0, QString(c), false, 1, KeyboardDevice());
      QApplication::sendEvent(MainForm->SynEdit, &e);
    }
  }

  // Types into the line edit or spin box of that object name as a user
  // does: the caret in it and what it holds chosen, then a key event a
  // character, so that the text replaces it; an empty text deletes it. A
  // closed edit takes no keys, so typing into one is a script error.
  void TypeIntoField(const probe::Action& a) {
    if (a.args.empty() || a.args[0].empty()) throw ScriptError("field wants NAME [TEXT]");
    const QString name = QString::fromStdString(a.args[0]);
    QWidget* edit = MainForm->findChild<QLineEdit*>(name);
    if (!edit) {
      if (auto* memo = MainForm->findChild<QPlainTextEdit*>(name)) return TypeIntoMemo(memo, a.text);
    }
    auto* spin = edit ? nullptr : MainForm->findChild<QAbstractSpinBox*>(name);  // the NC decimals
    if (spin) edit = spin;
    if (!edit) throw ScriptError("no line edit has the name " + a.args[0]);
    if (!edit->isEnabled()) throw ScriptError("the edit " + a.args[0] + " is closed");
    if (spin) {
      // On its page of the CAM page, as a user goes to it.
      jv::ShowField(spin);
      spin->selectAll();
    } else {
      edit->setFocus();
      static_cast<QLineEdit*>(edit)->selectAll();
    }
    if (a.text.empty()) {
      QKeyEvent press(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, 0, 0, 0, QString(), false, 1,
                      KeyboardDevice());
      QApplication::sendEvent(edit, &press);
    }
    TypeKeyByKey(a.text, [edit] { return edit; });
  }

  // A text list (the CAM page's Header, ToolHeader, ToolFooter, Footer) as
  // a user fills it: all it holds chosen, then a key event a character.
  void TypeIntoMemo(QPlainTextEdit* memo, const std::string& text) {
    memo->setFocus();
    memo->selectAll();
    if (text.empty()) {
      QKeyEvent press(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, 0, 0, 0, QString(), false, 1,
                      KeyboardDevice());
      QApplication::sendEvent(memo, &press);
    }
    TypeKeyByKey(text, [memo] { return memo; });
  }

  // The program's own event loop, until N hand-overs of later starts ended
  // and their files opened, or, without N, until the main window closed.
  void Serve(const probe::Action& a) {
    if (a.args.size() > 1) throw ScriptError("serve wants at most a count");
    std::optional<int> count;
    if (!a.args.empty() && !(count = probe::ParseInt(a.args[0]))) throw ScriptError("serve wants a count");
    const int until = ui_.handOversEnded + count.value_or(0);
    MainForm->RestLoopLevel = 1;
    ui_.Say("serving");
    ProbeUi::ServeUntil([&] {
      if (!MainForm->isVisible()) return true;
      return count && ui_.handOversEnded >= until && MainForm->HandedFilesWaiting() == 0 &&
             !QApplication::activeModalWidget();
    });
    MainForm->RestLoopLevel = 0;
  }

  void PressCommandButton(int number) {
    for (QAbstractButton* b : MainForm->findChildren<QAbstractButton*>()) {
      if (b->objectName().endsWith(QLatin1String("Button")) && TagOf(b) == number) {
        b->click();
        return;
      }
    }
    throw ScriptError("no command button has the number " + std::to_string(number));
  }

  void Trigger(const std::string& name) {
    const QString n = QString::fromStdString(name);
    if (auto* action = MainForm->findChild<QAction*>(n)) {
      action->trigger();
      return;
    }
    if (auto* button = MainForm->findChild<QAbstractButton*>(n)) {
      // A button that is only its drop-down menu (the pen's colour, line
      // type, ...) shows the menu, as a press by hand does.
      auto* tool = qobject_cast<QToolButton*>(button);
      if (tool && tool->menu() &&
          (tool->popupMode() == QToolButton::InstantPopup || (!tool->isCheckable() && !tool->defaultAction()))) {
        tool->showMenu();
        return;
      }
      button->click();
      return;
    }
    throw ScriptError("no action, menu item or button is named " + name);
  }

  // Sizes the main window as a user's drag of its frame does; the drawing
  // window is no longer held at the size it started with.
  void ResizeMainWindow(const probe::Action& a) {
    Want(a, 2);
    auto w = probe::ParseInt(a.args[0]), h = probe::ParseInt(a.args[1]);
    if (!w || !h || *w < 1 || *h < 1) throw ScriptError("resize wants a width and a height in pixels");
    DrawForm->setMinimumSize(0, 0);
    DrawForm->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // A window system without a window manager sizes the window below the
    // minimum its layout asks for; the window, not the widget, is sized.
    QWindow* window = MainForm->windowHandle();
    window->setMinimumSize(QSize(1, 1));
    window->resize(*w, *h);
    // A window system answers in its own time, and may refuse the size.
    QElapsedTimer waited;
    waited.start();
    do QApplication::processEvents(QEventLoop::AllEvents, 50);
    while (MainForm->size() != QSize(*w, *h) && waited.elapsed() < 2000);
  }

  void SetView(const probe::Action& a) {
    if (a.args.size() == 1 && a.args[0] == "fit") {
      DrawForm->ZoomToFit();
      DrawForm->RedrawAll(false);
      return;
    }
    if (a.args.size() != 3) throw ScriptError("view wants fit or SCALE X Y");
    auto s = probe::ParseReal(a.args[0]), x = probe::ParseReal(a.args[1]), y = probe::ParseReal(a.args[2]);
    if (!s || !x || !y) throw ScriptError("view wants numbers");
    jv::ViewState& view = DrawForm->view;
    if (!view.SetScale(*s)) throw ScriptError("scale out of range");
    const double k = view.PixelsPerMm();
    view.ViewOffset = {static_cast<int32_t>(std::lround(-*x * k)), static_cast<int32_t>(std::lround(*y * k))};
    DrawForm->ShowScale();
    DrawForm->RedrawAll(false);
  }

  const Options& o_;
  ProbeUi& ui_;
  std::string lastPrompt_, lastWays_;
  bool shown_ = true;
};

std::string ReadScript(const std::string& name) {
  if (name.empty()) return {};
  if (name == "-") return std::string(std::istreambuf_iterator<char>(std::cin), {});
  std::ifstream in(name, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read the script " + name);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

int Outputs(const Options& o) {
  int rc = 0;
  auto fail = [&](const std::string& what) {
    std::cerr << "jorvak-probe: " << what << "\n";
    rc = 1;
  };
  if (!o.save.empty() && !DrawForm->SaveDrawingFile(o.save)) fail("cannot save " + o.save);
  if (!o.qx7.empty() && !DrawForm->SaveSiblingFile(o.qx7)) fail("cannot write " + o.qx7);
  if (!o.dxf.empty() && !DrawForm->WriteDxfFile(o.dxf)) fail("cannot write " + o.dxf);
  if (!o.nc.empty()) {
    const std::string utf8 = MainForm->SynEdit ? MainForm->SynEdit->toPlainText().toStdString() : std::string();
    std::ofstream out(o.nc, std::ios::binary);
    out << jv::Cp932FromUtf8(utf8).value_or(utf8);
    if (!out) fail("cannot write " + o.nc);
  }
  if (!o.png.empty()) {
    // Written by the bytes of its name, which a QString would not keep.
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    std::ofstream out(o.png, std::ios::binary);
    if (DrawForm->surface.Window.save(&png, "PNG")) out.write(png.data().constData(), png.data().size());
    if (png.data().isEmpty() || !out) fail("cannot write " + o.png);
  }
  if (o.count) std::cout << probe::CountDrawing(DrawForm->drawing);
  if (o.dump) {
    probe::RunState state{MainForm->RunningCommand(), MainForm->CommandStep};
    std::cout << probe::DumpDrawing(DrawForm->drawing, state);
    const jv::ViewState& view = DrawForm->view;
    char line[128];
    std::snprintf(line, sizeof line, "view scale=%.6f offset=%d,%d\n", view.ViewScale, int(view.ViewOffset.x),
                  int(view.ViewOffset.y));
    std::cout << line;
    std::snprintf(line, sizeof line, "preview kind=%d\n", int(DrawForm->input.PreviewKind));
    std::cout << line;
    const auto paneText = [](const QLabel* pane) {
      return probe::Quoted(jv::Cp932FromUtf8(pane ? pane->text().toStdString() : "").value_or(""));
    };
    std::cout << "status scale=" << paneText(MainForm->ScaleStat) << " elements=" << paneText(MainForm->DataLengStat)
              << "\n";
    // The NC editor's program: its file, the status bar's pane of the VIEW
    // page, whether it holds unsaved changes.
    const QString simple = MainForm->SimpleStat ? MainForm->SimpleStat->text() : QString();
    std::cout << "nc name=" << ProbeUi::Utf8Quoted(MainForm->NcFileName)
              << " status=" << ProbeUi::Utf8Quoted(simple.toStdString())
              << " modified=" << (MainForm->SynEdit && MainForm->SynEdit->document()->isModified()) << "\n";
    std::string history;
    for (const std::string& name : MainForm->FileHistory) history += " " + ProbeUi::Utf8Quoted(name);
    std::cout << "window caption=" << ProbeUi::Utf8Quoted(MainForm->windowTitle().toStdString()) << " history" << history
              << "\n";
  }
  return rc;
}

// As the program: later starts hand their files over, SIGTERM closes the
// main window.
void Listen(ProbeUi& ui) {
  MainForm->HandOverEnded = [&ui](const std::string& name, jv::HandOverEnd end) {
    ++ui.handOversEnded;
    const char* how = end == jv::HandOverEnd::Taken     ? "taken"
                      : end == jv::HandOverEnd::Refused ? "refused"
                                                        : "withdrawn";
    ui.Say("handed " + ProbeUi::Utf8Quoted(name) + " " + how);
  };
  CloseOnSignals(MainForm);
  // Another program listens for this program folder: as the program
  // started a second time without a file, this one runs beside it.
  if (!MainForm->ListenForSecondStarts(jv::SecondStartServerName(jv::ProgramFolder()))) {
    ui.Say("not listening");
    return;
  }
  ui.Say("listening");
}

// One run of the probe: its options, its script and its program start, as a
// process of its own or as a row of the server's.
int RunProbe(int argc, char** argv) {
  Options o = ParseOptions(argc, argv);
  std::vector<probe::Action> actions;
  try {
    actions = probe::ParseScript(ReadScript(o.script));
  } catch (const std::exception& e) {
    std::cerr << "jorvak-probe: " << e.what() << "\n";
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  std::unique_ptr<TemporaryHome> temporary;
  std::string home = o.home;
  try {
    if (home.empty()) {
      temporary = std::make_unique<TemporaryHome>();
      home = temporary->Path();
    }
  } catch (const std::exception& e) {
    std::cerr << "jorvak-probe: " << e.what() << "\n";
    return 1;
  }
  // The program folder comes from JORVAK_HOME, read once at the first use.
  qputenv("JORVAK_HOME", QByteArray::fromStdString(home));

  int rc = 0;
  {
    // A row of the server uses the application of its warm start.
    std::optional<jv::Application> own;
    if (!qApp) own.emplace(argc, argv);
    else probe::SayAsTheApplicationStarts();
    QApplication& app = *qApp;
    QApplication::setApplicationName(QStringLiteral("jorvak"));
    ProbeUi ui;
    ui.log = o.log;
    ui.holdNextBoxForSignal = o.holdBoxForSignal;
    ui.holdNextDialogForSignal = o.holdDialogForSignal;
    ui.opener = o.opener;
    if (o.stopInSettingsTurn)
      jv::SettingsReadInTurn = [&ui] {
        // Once: as a program held there, then continued.
        jv::SettingsReadInTurn = nullptr;
        ui.Say("stopped in the settings turn");
        std::raise(SIGSTOP);
      };
    jv::SetUi(&ui);
    // As the program's start with a file: a running program takes it, or
    // this one opens it.
    if (!o.startWith.empty()) {
      o.startWith = StartFileName(o.startWith);
      const bool handed = HandedToRunningProgram(o.startWith);
      ui.Say(handed ? "start handed over" : "start opens the file itself");
      if (handed) {
        jv::SetUi(nullptr);
        return 0;
      }
      o.open.insert(o.open.begin(), o.startWith);
    }
    // As the program starts: the settings read once for the start.
    const std::size_t readsBefore = jv::IniFileReads();
    std::unique_ptr<jv::SharedIniRead> startSettings = ReadSettingsForTheStart();
    // As the program does with the file it is started with.
    std::unique_ptr<jv::dwg::EarlyImport> early;
    if (!o.open.empty() && !o.late) early = StartEarlyOpen(o.open.front());
    if (early && o.tellEarly)
      early->Told = [](bool taken) { std::cout << "early-read " << (taken ? "taken" : "dropped") << std::endl; };
    std::vector<QWidget*> forms = CreateForms();
    if (early && !o.replaceAfterStart.empty()) {
      // A file changed between the start and its open.
      early->Wait();
      std::error_code ec;
      fs::copy_file(o.replaceAfterStart, o.open.front(), fs::copy_options::overwrite_existing, ec);
      if (ec) Usage("--replace-after-start: " + ec.message());
    }
    if (MainForm) MainForm->EarlyRead = std::move(early);
    early.reset();
    forms.front()->show();
    startSettings.reset();
    if (o.tellSettingsReads)
      std::cout << "settings reads at start=" << jv::IniFileReads() - readsBefore << std::endl;
    Probe p(o, ui);
    // A script cannot work a dialog of the program: one that opens is told
    // and closed, so the run never waits for a hand; a pop-up menu is closed
    // too, after its item was picked when the script chose one.
    ShowingWatch watch(ui);
    app.installEventFilter(&watch);
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&watch, &ui] {
      if (watch.filling) return;  // its own typing lets the timer run again
      // Nor may it close the dialog whose items are being pressed; one that
      // an item opens is closed as any other.
      if (watch.pressing && QApplication::activeModalWidget() == watch.pressing.data()) return;
      if (QWidget* popup = QApplication::activePopupWidget()) {
        QAction* chosen = nullptr;
        if (watch.choosing == popup) {
          chosen = watch.chosen;
          watch.choosing = nullptr;
          watch.chosen = nullptr;
        }
        popup->close();
        if (chosen) chosen->trigger();
      } else if (QWidget* modal = QApplication::activeModalWidget()) {
        auto* dialog = qobject_cast<QDialog*>(modal);
        if (dialog && ui.HoldsDialog(*dialog)) return;
        if (dialog && !ui.fills.empty() && watch.filled != dialog) {
          watch.filled = dialog;
          watch.filling = true;
          const std::string missed = FillDialog(*dialog, ui);
          watch.filling = false;
          if (!missed.empty() && watch.missedField.empty()) watch.missedField = missed;
          return;
        }
        if (dialog && !ui.presses.empty() && watch.pressed != dialog) {
          watch.pressed = watch.pressing = dialog;
          const std::string missed = PressInDialog(*dialog, ui);
          watch.pressing = nullptr;
          if (!missed.empty() && watch.missedField.empty()) watch.missedField = missed;
          return;
        }
        // A filled dialog that refused what it was given, or one whose
        // pressed items left it open.
        if (dialog && (watch.filled == dialog || watch.pressed == dialog))
          ui.Say("dialog " + dialog->objectName().toStdString() + " closed");
        if (dialog)
          dialog->reject();
        else
          modal->close();
      }
    });
    closer.start(20);
    if (o.redrawSplit) DrawForm->redrawSplit = *o.redrawSplit;
    p.SizeDrawingWindow();
    try {
      if (o.listen) Listen(ui);
      for (const std::string& name : o.open) {
        MainForm->OpenDrawingFile(name);
        p.Settle();
      }
      p.Run(actions);
      rc = Outputs(o);
      // A step the script asked for and could not take fails the run.
      if (!watch.missed.empty()) {
        std::cerr << "jorvak-probe: the menu offered no item " << watch.missed << "\n";
        rc = 2;
      }
      if (!watch.missedField.empty()) {
        std::cerr << "jorvak-probe: " << watch.missedField << "\n";
        rc = 2;
      }
    } catch (const std::exception& e) {
      std::cerr << "jorvak-probe: " << e.what() << "\n";
      rc = 2;
    }
    // As the program ends: the main window first (it writes the ini file
    // while the settings and the drawing window still exist).
    std::vector<QPointer<QWidget>> guarded(forms.begin(), forms.end());
    for (auto& f : guarded) delete f.data();
    jv::SettingsReadInTurn = nullptr;
    jv::SetUi(nullptr);
  }
  return rc;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--serve") == 0) return probe::ServeRows(RunProbe);
  return RunProbe(argc, argv);
}
