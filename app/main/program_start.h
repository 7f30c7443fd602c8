#pragma once
// The program entry: the application object, its title, the twelve forms in
// their order and the message loop.
#include <csignal>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "import/dwg/drawing/early_import.h"
#include "platform/ini/ini_file.h"

class QApplication;
class QWidget;
class TMainForm;

int RunProgram(int argc, char** argv);

// The drawing named at the start as a whole path: the history and the
// drawing's name keep it, so that it opens again from any folder.
std::string StartFileName(const std::string& argument);

// A start with a file name hands it to the program already running for this
// user and program folder; true when that program took it (this start ends).
bool HandedToRunningProgram(const std::string& fileName);

// The signals that end a session: the desktop's log-out or kill (SIGTERM),
// Ctrl+C (SIGINT) and the closed terminal or dropped SSH session (SIGHUP).
inline constexpr int kSignalsThatEndASession[] = {SIGTERM, SIGINT, SIGHUP};

// Those signals close the main window the ordinary way: its questions
// for unsaved work come first, and a session that ends (or a test that is
// done) still writes the ini file. A box or dialog open at the signal is
// answered first (TMainForm::CloseWhenAtRest).
void CloseOnSignals(TMainForm* mainWindow);
// How many of those signals the program has taken.
int SignalsTaken();

// Begins reading the drawing named at the start (a DXF or DWG) while the
// windows are made, with the settings its open will use; nothing for others.
std::unique_ptr<jv::dwg::EarlyImport> StartEarlyOpen(const std::string& fileName);

// The settings file read once for the start, shared by the early read and
// every window made and first shown (each read the whole file again), until
// ShowMainWindow ends it.
std::unique_ptr<jv::SharedIniRead> ReadSettingsForTheStart();

// Shows the main window, ends the start's read of the settings, and opens
// the drawing named at start (none when empty), framed for the window's
// settled size.
void ShowMainWindow(QWidget* main, const std::string& fileName,
                    std::unique_ptr<jv::SharedIniRead> startSettings = nullptr);

// Creates the forms in their order (the main window first); the returned
// widgets are owned by the caller. Exposed for tests.
std::vector<QWidget*> CreateForms();

// Names of the forms in creation order.
extern const char* const kFormNames[12];

// The form of that object name, or nullptr.
QWidget* FindForm(const char* name);
