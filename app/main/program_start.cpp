#include "app/main/program_start.h"
#include "app/main/second_start.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QSessionManager>
#include <QSocketNotifier>
#include <csignal>
#include <exception>
#include <filesystem>

#include "app/controls/about_dlg.h"
#include "app/controls/qt_ui_services.h"
#include "app/main/main_form.h"
#include "app/main/picture_copies.h"
#include "app/main/start_import_settings.h"
#include "app/print/page_dlg.h"
#include "app/print/print_form.h"
#include "app/settings/config_dlg.h"
#include "app/text/tt_text_dlg.h"
#include "app/text/vector_font_dlg.h"
#include "cam/ncview/insert_nc_form.h"
#include "commands/create/dim_edit_dlg.h"
#include "commands/create/trace_dlg.h"
#include "cam/ncview/nc_form.h"
#include "core/window/draw_form.h"
#include "import/panel/cad_file_dialogs.h"
#include "platform/paths/program_folder.h"
#include "platform/ui/application.h"
#include "platform/ui/ui_services.h"

const char* const kFormNames[12] = {"MainForm",  "ConfigDlg", "DrawForm",  "DimEditDlg", "TraceDlg", "TtTextDlg",
                                    "VectorFontDlg", "AboutDlg", "PrintForm", "PageDlg", "NcForm", "InsertNcForm"};

namespace {

int signalPipe[2] = {-1, -1};
int signalsTaken = 0;

void OnSignal(int) {
  const char c = 1;
  [[maybe_unused]] auto n = write(signalPipe[1], &c, 1);
}

}  // namespace

int SignalsTaken() { return signalsTaken; }

void CloseOnSignals(TMainForm* mainWindow) {
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) return;
  auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, mainWindow);
  QObject::connect(notifier, &QSocketNotifier::activated, mainWindow, [mainWindow] {
    char c;
    [[maybe_unused]] auto n = read(signalPipe[0], &c, 1);
    ++signalsTaken;
    mainWindow->CloseWhenAtRest();
  });
  struct sigaction sa = {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  // SIGHUP: the terminal the program was started from closed, or its SSH
  // session dropped; the window may well still be up to ask.
  for (int signal : kSignalsThatEndASession) sigaction(signal, &sa, nullptr);
}

namespace {

void AskAtLogOut(QApplication& app) {
  // Keeping anything cancels the log-out; without a hand to answer nothing
  // is asked, and SIGTERM may still come and ask.
  QObject::connect(&app, &QGuiApplication::commitDataRequest, &app, [](QSessionManager& session) {
    if (!MainForm || !session.allowsInteraction()) return;
    if (!MainForm->ConfirmExit()) session.cancel();
    session.release();
  });
}

void ShowException(const char* what) {
  QMessageBox::critical(nullptr, QString::fromUtf8("ジョルヴァク"), QString::fromUtf8(what));
}

// An exception that escapes an event handler is shown, and the program
// goes on, instead of ending it.
class JorvakApplication : public jv::Application {
 public:
  using jv::Application::Application;
  bool notify(QObject* receiver, QEvent* event) override {
    try {
      return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
      ShowException(e.what());
    } catch (...) {
      ShowException("");
    }
    return false;
  }
};

}  // namespace

QWidget* FindForm(const char* name) {
  for (QWidget* w : QApplication::allWidgets()) {
    if (w->objectName() == QLatin1String(name)) return w;
  }
  return nullptr;
}

std::vector<QWidget*> CreateForms() {
  std::vector<QWidget*> forms;
  forms.push_back(new TMainForm);
  forms.push_back(new TConfigDlg(jv::ProgramFolder()));
  forms.push_back(new TDrawForm);
  forms.push_back(new TDimEditDlg);
  forms.push_back(new TTraceDlg);
  forms.push_back(new TTtTextDlg);
  forms.push_back(new TVectorFontDlg);
  forms.push_back(new TAboutDlg);
  forms.push_back(new TPrintForm);
  forms.push_back(new TPageDlg);
  forms.push_back(new TNcForm);
  forms.push_back(new TInsertNcForm);
  return forms;
}

std::unique_ptr<jv::dwg::EarlyImport> StartEarlyOpen(const std::string& fileName) {
  return jv::dwg::EarlyImport::Start(fileName, ImportSettingsAtStart(jv::ProgramFolder() + jv::kIniFileName));
}

void ShowMainWindow(QWidget* main, const std::string& fileName, std::unique_ptr<jv::SharedIniRead> startSettings) {
  main->show();
  // From here on the user's hand may change the file.
  startSettings.reset();
  if (!fileName.empty() && MainForm) MainForm->OpenDrawingFile(fileName);
}

std::unique_ptr<jv::SharedIniRead> ReadSettingsForTheStart() {
  return std::make_unique<jv::SharedIniRead>(jv::ProgramFolder() + jv::kIniFileName);
}

std::string StartFileName(const std::string& argument) {
  std::error_code ec;
  const std::filesystem::path full = std::filesystem::absolute(argument, ec);
  return ec ? argument : full.lexically_normal().string();
}

bool HandedToRunningProgram(const std::string& fileName) {
  // A program already running for this user and program folder opens the
  // file itself, under its full name, as it may run in another folder.
  // Only a name the running program took is left to it; one it refused or
  // never answered for is opened by this start itself.
  return jv::HandToRunningProgram(jv::SecondStartServerName(jv::ProgramFolder()), StartFileName(fileName)) ==
         jv::HandOver::Taken;
}

int RunProgram(int argc, char** argv) {
  JorvakApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("jorvak"));
  const std::string startFile = argc > 1 ? StartFileName(argv[1]) : "";
  if (!startFile.empty() && HandedToRunningProgram(startFile)) return 0;
  // The application's title goes to plain message boxes; it is not made the
  // display name, which Qt would append to every window caption.
  jv::QtUiServices services;
  services.title = QString::fromUtf8("ジョルヴァク");
  services.PreviewDialog = NewCADFileDialog;
  jv::SetUi(&services);
  jv::InstallPictureRasterReader();
  std::unique_ptr<jv::SharedIniRead> startSettings = ReadSettingsForTheStart();
  // The drawing to open is read while the windows are made.
  std::unique_ptr<jv::dwg::EarlyImport> early = startFile.empty() ? nullptr : StartEarlyOpen(startFile);
  std::vector<QWidget*> forms;
  int rc = 0;
  try {
    forms = CreateForms();
    if (MainForm) MainForm->EarlyRead = std::move(early);
    early.reset();
    QWidget* main = forms.front();
    // Closing the main window ends the program, whatever else is open.
    main->setAttribute(Qt::WA_QuitOnClose, true);
    for (size_t i = 1; i < forms.size(); ++i) forms[i]->setAttribute(Qt::WA_QuitOnClose, false);
    if (MainForm) CloseOnSignals(MainForm);
    AskAtLogOut(app);
    if (MainForm) {
      MainForm->ListenForSecondStarts(jv::SecondStartServerName(jv::ProgramFolder()));
      // Handed files wait for the program's own loop, not a dialog's.
      MainForm->RestLoopLevel = 1;
    }
    ShowMainWindow(main, startFile, std::move(startSettings));
    // A window closed before the loop began would leave the loop nothing
    // to end it.
    if (main->isVisible()) app.exec();
  } catch (const std::exception& e) {
    early.reset();
    ShowException(e.what());
  } catch (...) {
    early.reset();
    ShowException("");
  }
  // The main window goes first (its destruction writes the ini file while
  // the settings and the drawing window still exist), then the others.
  // Hosted forms die with the main window; QPointer skips them afterwards.
  std::vector<QPointer<QWidget>> guarded(forms.begin(), forms.end());
  for (auto& f : guarded) delete f.data();
  jv::SetUi(nullptr);
  return rc;
}
