#pragma once
// A program folder of its own per test, a language file written for the
// test, the recording user-interface services and the forms the main
// window works with.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QInputDevice>
#include <QKeyEvent>
#include <QLineEdit>

#include <filesystem>
#include <memory>
#include <string>

#include "app/controls/about_dlg.h"
#include "app/main/language_captions.h"
#include "app/main/main_form.h"
#include "app/settings/config_dlg.h"
#include "core/window/draw_form.h"
#include "platform/ui/recording_ui_services.h"
#include "qt_test_application.h"
#include "temp_folder.h"

inline QApplication& TestApp() { return TestApplication(); }

class MainWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    TestApp();
    std::filesystem::create_directories(folder_ / "Lang");
    scope_ = std::make_unique<jv::ScopedUi>(ui_);
  }
  void TearDown() override {
    DestroyForms();
    scope_.reset();
  }

  std::string Folder() const { return temp_.Slash(); }

  // "(XXXX)T" + id for every id the window sets, plus the given lines.
  void WriteTestLanguage(const std::string& extra = "") {
    std::string bytes = extra;
    char buf[32];
    for (const LanguageAssignment& a : LanguageAssignments()) {
      std::snprintf(buf, sizeof buf, "(%04X)T%04X\r\n", a.id, a.id);
      bytes += buf;
    }
    for (int id : ShellTextIds()) {
      std::snprintf(buf, sizeof buf, "(%04X)T%04X\r\n", id, id);
      bytes += buf;
    }
    WriteFile("Lang/Japanese.txt", bytes);
  }
  // A command started by its button, as a click on it does.
  void PressCommand(int number) {
    for (QAbstractButton* b : main_->findChildren<QAbstractButton*>()) {
      if (b->objectName().endsWith(QLatin1String("Button")) && TagOf(b) == number) {
        b->click();
        return;
      }
    }
    FAIL() << "no button " << number;
  }
  // Text typed into the input box and Enter, which reaches the box's filter
  // from a device of the test's own.
  void Type(const QString& text) {
    main_->InputComboBox->setEditText(text);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, 0, 0, 0, QString(), false, 1, &boxKeyboard_);
    static_cast<QObject*>(main_)->eventFilter(main_->InputComboBox->lineEdit(), &enter);
  }
  void WriteFile(const std::string& name, const std::string& bytes) { temp_.Write(name, bytes); }
  std::string ReadFile(const std::string& name) { return temp_.Read(name); }

  // The forms in their order, as the program makes them.
  void CreateForms() {
    main_ = new TMainForm(Folder(), nullptr);
    config_ = new TConfigDlg(Folder());
    ConfigDlg = config_;  // the settings store leaves the global set when it goes
    ConfigSettings = config_;
    draw_ = new TDrawForm;
    about_ = new TAboutDlg;
  }
  // The forms made and the main window shown, as at the program's start.
  void CreateAndShowForms() {
    WriteTestLanguage();
    CreateForms();
    main_->show();
    QApplication::processEvents();
  }
  void DestroyForms() {
    delete main_;  // writes the ini file, hosts the drawing window
    main_ = nullptr;
    delete config_;
    if (ConfigDlg == config_) ConfigDlg = nullptr;
    if (ConfigSettings == config_) ConfigSettings = nullptr;
    config_ = nullptr;
    if (DrawForm) delete DrawForm;
    draw_ = nullptr;
    delete about_;
    about_ = nullptr;
  }

  TempFolder temp_{"jv_main"};
  const std::filesystem::path folder_ = temp_.Path();
  jv::RecordingUiServices ui_;
  std::unique_ptr<jv::ScopedUi> scope_;
  TMainForm* main_ = nullptr;
  TConfigDlg* config_ = nullptr;
  TDrawForm* draw_ = nullptr;
  TAboutDlg* about_ = nullptr;
  QInputDevice boxKeyboard_{QStringLiteral("input box keyboard"), 5, QInputDevice::DeviceType::Keyboard};
};
