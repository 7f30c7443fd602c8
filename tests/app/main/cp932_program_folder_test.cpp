// A program folder unpacked from an archive made on Japanese Windows: its
// own name and the names in its SYMBOL and TITLE folders are CP932 bytes.
// Qt cannot open its DXF and SYMBOL folders by their text, so the file
// dialogs started in the folder holding it (the DXF export's Page0.DXF
// landed beside the program folder), and a symbol named 記号 in CP932
// bytes was not found by a drawing that places it.
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "app/controls/qt_ui_services.h"
#include "core/files/drawing_file.h"
#include "core/files/figure_file.h"
#include "core/model/element_constructors.h"
#include "core/model/pages_layers.h"
#include "main_window_fixture.h"
#include "tests/core/files/dxf_test_support.h"

namespace {

namespace fs = std::filesystem;

const std::string kKigou = "\x8B\x4C\x8D\x86";  // 記号
const std::string kJyunou = "\x8F\x5C\x94\x5C";  // 十能

class Cp932ProgramFolder : public MainWindowTest {
 protected:
  // The forms made on a program folder named 十能 in CP932, as at the
  // program's start.
  void Start() {
    WriteTestLanguage();
    fs::create_directories(Home());
    fs::copy(folder_ / "Lang", Home() / "Lang", fs::copy_options::recursive);
    main_ = new TMainForm(Home().string() + "/", nullptr);
    config_ = new TConfigDlg(Home().string() + "/");
    ConfigDlg = config_;
    ConfigSettings = config_;
    draw_ = new TDrawForm;
    about_ = new TAboutDlg;
    main_->show();
    QApplication::processEvents();
  }
  fs::path Home() const { return folder_ / kJyunou; }
  void WriteSymbol() {
    jv::Figure line, circle;
    line.type = jv::kFigureLine;
    line.reals = {0, 0, 10, 0, 0};
    circle.type = jv::kFigureCircle;
    circle.reals = {0, 0, 3, 0, 6.283185307179586};
    fs::create_directories(Home() / "SYMBOL");
    jv::test::WriteBytes(Home() / "SYMBOL" / (kKigou + ".jvs"),
                         jv::FigureFileBytes(jv::FigureFileKind::Symbol, std::vector<jv::Figure>{line, circle}));
  }
  void Trigger(const char* action) { main_->findChild<QAction*>(QString::fromLatin1(action))->trigger(); }
};

// The DXF export's dialog, the real one, starts in the program folder's DXF
// folder, and the page's file lands there.
TEST_F(Cp932ProgramFolder, DxfExportLandsInTheProgramsDxfFolder) {
  Start();
  jv::AddLineElement(DrawForm->drawing, 1, 0, 1, 0, 0, 10, 0);
  jv::QtUiServices services;
  jv::ScopedUi scope(services);
  QString started;
  // The dialog takes the proposed name; a box it shows for a name it
  // refuses is closed, and so is the dialog then, unanswered.
  bool answered = false;
  QTimer user;
  QObject::connect(&user, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) return box->reject();
    auto* d = qobject_cast<QFileDialog*>(modal);
    if (!d) return;
    if (answered) return d->reject();
    answered = true;
    started = d->directory().absolutePath();
    QMetaObject::invokeMethod(d, [d] { static_cast<QDialog*>(d)->accept(); }, Qt::QueuedConnection);
  });
  user.start(10);
  Trigger("DXFWriteItem");
  EXPECT_TRUE(started.endsWith(QStringLiteral("/DXF"))) << started.toStdString();
  const auto written = [](const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
      if (it->path().filename().string().rfind("Page0", 0) == 0) names.push_back(it->path().filename().string());
    return names;
  };
  EXPECT_EQ(written(Home() / "DXF"), std::vector<std::string>{"Page0.DXF"}) << started.toStdString();
  EXPECT_TRUE(written(folder_).empty());
}

// A drawing placing 記号 opens without a word and exports the symbol's
// line and circle, where it exported the symbol's path as a text.
TEST_F(Cp932ProgramFolder, PlacedSymbolNamedInCp932IsDrawnAndExported) {
  Start();
  WriteSymbol();
  const std::string drawing = (folder_ / "placed.jv1").string();
  jv::Drawing d;
  jv::NewDrawing(d, drawing, {});
  jv::AddSymbolElement(d, 100, 100, 0, 1, kKigou + ".jvs");
  ASSERT_TRUE(jv::SaveDrawingFile(d, drawing).ok);
  ASSERT_TRUE(main_->OpenDrawingFile(drawing));
  EXPECT_TRUE(ui_.messages.empty()) << ui_.messages[0].text;
  const std::string dxf = (folder_ / "out.dxf").string();
  ASSERT_TRUE(DrawForm->WriteDxfFile(dxf));
  const auto entities = jv::test::DxfEntities(ReadFile("out.dxf"));
  EXPECT_EQ(jv::test::CountEntities(entities, "LINE"), 1);
  EXPECT_EQ(jv::test::CountEntities(entities, "CIRCLE"), 1);
  EXPECT_EQ(jv::test::CountEntities(entities, "TEXT"), 0);
  EXPECT_TRUE(ui_.messages.empty()) << ui_.messages[0].text;
}

// Placed by its name typed into the input box.
TEST_F(Cp932ProgramFolder, SymbolNamedInCp932IsPlacedByName) {
  Start();
  WriteSymbol();
  PressCommand(4000);
  Type(QStringLiteral("記号"));
  Type(QStringLiteral("0"));
  Type(QStringLiteral("50,50"));
  EXPECT_TRUE(ui_.messages.empty()) << ui_.messages[0].text;
  ASSERT_EQ(DrawForm->drawing.Elements.size(), 1u);
  EXPECT_EQ(DrawForm->drawing.Elements[0].Type, jv::kSymbol);
}

}  // namespace
