// The drawing and symbol dialogs of the main window ask for the drawing
// preview, and the program's own user-interface services then run the
// dialog with the preview panel.
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QImage>
#include <QListView>
#include <QTimer>
#include <QToolButton>

#include <cstdlib>
#include <filesystem>
#include <ostream>

#include "app/controls/qt_ui_services.h"
#include "core/files/drawing_file.h"
#include "core/files/figure_file.h"
#include "core/model/element_constructors.h"
#include "core/model/pages_layers.h"
#include "core/window/input_state.h"
#include "import/panel/cad_file_dialogs.h"
#include "import/panel/cad_panel.h"
#include "main_window_fixture.h"
#include "required_inputs.h"

namespace {

class PreviewDialogsTest : public MainWindowTest {
 protected:
  void Start() {
    CreateAndShowForms();
    DrawForm->drawing.Modified = false;
  }
  void Trigger(const char* action) { main_->findChild<QAction*>(QString::fromLatin1(action))->trigger(); }
  // The browse button of a symbol command's step that asks for a file.
  void BrowseSymbol(int inputFlag) {
    main_->CommandNo = 4000;
    DrawForm->SetInputState(0, inputFlag, 0, 0);
    main_->CommandButton(QStringLiteral("CommDlgButton"))->click();
  }
  const jv::FileDialogRequest& Asked() {
    EXPECT_FALSE(ui_.fileRequests.empty());
    return ui_.fileRequests.back();
  }
  // Triggers the action; once its preview dialog is up, `look` sees it, the
  // file is selected in its list and `close` ends it. Gives the preview's
  // record count at the selection.
  int PreviewOf(const char* action, const QString& chosen, const std::function<void(TCADOpenDialog&)>& look,
                const std::function<void(TCADOpenDialog&)>& close) {
    int previewed = -1;
    std::function<void()> drive = [&] {
      auto* d = dynamic_cast<TCADOpenDialog*>(QApplication::activeModalWidget());
      if (!d || !d->Preview()) {
        QTimer::singleShot(10, drive);
        return;
      }
      look(*d);
      auto* model = d->findChild<QFileSystemModel*>();
      auto* list = d->findChild<QListView*>(QStringLiteral("listView"));
      QElapsedTimer t;
      t.start();
      while (!model->index(chosen).isValid() && t.elapsed() < 60000) QApplication::processEvents();
      list->setCurrentIndex(model->index(chosen));
      previewed = d->Preview()->RecordLength();
      close(*d);
    };
    QTimer::singleShot(0, drive);
    Trigger(action);
    return previewed;
  }
  // The File menu's open dialog previews `first`, then `second`, in the
  // program's own services: their record counts and pictures.
  struct TwoPreviews {
    int records[2] = {-1, -1};
    QImage pictures[2];
  };
  TwoPreviews PreviewTwo(const std::filesystem::path& first, const std::filesystem::path& second) {
    main_->OpenDialogFolder = folder_.string();
    jv::QtUiServices services;
    services.PreviewDialog = NewCADFileDialog;
    jv::ScopedUi scope(services);
    TwoPreviews seen;
    seen.records[0] = PreviewOf(
        "AcFileOpen", QString::fromStdString(first.string()), [](TCADOpenDialog&) {},
        [&](TCADOpenDialog& d) {
          seen.pictures[0] = d.Preview()->Picture().copy();
          d.findChild<QListView*>(QStringLiteral("listView"))
              ->setCurrentIndex(d.findChild<QFileSystemModel*>()->index(QString::fromStdString(second.string())));
          seen.records[1] = d.Preview()->RecordLength();
          seen.pictures[1] = d.Preview()->Picture().copy();
          d.reject();
        });
    return seen;
  }
};

TEST_F(PreviewDialogsTest, DrawingAndSymbolDialogsAskForThePreview) {
  Start();
  const std::string frames = config_->TitleFolderPath("");
  struct Row {
    const char* road;
    std::function<void()> run;
    bool preview;
    std::string titlePath;
  };
  const Row rows[] = {
      {"open", [&] { Trigger("AcFileOpen"); }, true, frames},
      {"save as", [&] { Trigger("AcFileSaveAs"); }, true, ""},
      {"JWW import", [&] { Trigger("JWWReadItem"); }, true, frames},
      {"DXF import", [&] { Trigger("DXFReadItem"); }, true, frames},
      {"DWG import", [&] { Trigger("DWGReadItem"); }, true, frames},
      {"symbol open", [&] { BrowseSymbol(jv::kInputSymbolToOpen); }, true, ""},
      {"symbol save", [&] { BrowseSymbol(jv::kInputSymbolToSave); }, true, ""},
  };
  for (const Row& row : rows) {
    const std::size_t before = ui_.fileRequests.size();
    row.run();
    ASSERT_EQ(ui_.fileRequests.size(), before + 1) << row.road;
    EXPECT_EQ(Asked().drawingPreview, row.preview) << row.road;
    EXPECT_EQ(Asked().titlePath, row.titlePath) << row.road;
  }
  // The Convert menu's reads are titled after their menu items (the test
  // language names each text by its id).
  Trigger("DXFReadItem");
  EXPECT_EQ(Asked().title, "T0012");
  Trigger("DWGReadItem");
  EXPECT_EQ(Asked().title, "T0014");
}

// The open dialog of the File menu, run by the program's own services: the
// preview shows the drawing under the selection with its frame, and the
// chosen drawing is opened.
TEST_F(PreviewDialogsTest, OpenDialogPreviewsTheSelectedDrawing) {
  Start();
  const std::filesystem::path titles = folder_ / "TITLE";
  std::filesystem::create_directories(titles);
  config_->TitleFolder = titles.string();
  jv::Figure line;
  line.type = jv::kFigureLine;
  line.reals = {0, 0, 10, 0, 0};
  const auto frame = jv::FigureFileBytes(jv::FigureFileKind::Frame, std::vector<jv::Figure>{line});
  WriteFile("TITLE/A4.JVW", std::string(frame.begin(), frame.end()));
  jv::Drawing plan;
  jv::NewDrawing(plan, (folder_ / "plan.jv1").string(), {});
  plan.Pages[0].FrameFile = "A4.JVW";
  jv::AddLineElement(plan, 1, 0, 1, 0, 0, 10, 10);
  ASSERT_TRUE(jv::SaveDrawingFile(plan, folder_ / "plan.jv1").ok);
  main_->OpenDialogFolder = folder_.string();

  jv::QtUiServices services;
  services.PreviewDialog = NewCADFileDialog;
  jv::ScopedUi scope(services);
  const QString chosen = QString::fromStdString((folder_ / "plan.jv1").string());
  std::string titlePath;
  const int previewed = PreviewOf(
      "AcFileOpen", chosen, [&](TCADOpenDialog& d) { titlePath = d.TitlePath; },
      [&](TCADOpenDialog& d) {
        d.selectFile(chosen);
        QMetaObject::invokeMethod(&d, "accept");
      });
  EXPECT_EQ(titlePath, config_->TitleFolderPath(""));
  EXPECT_EQ(previewed, 2) << "the frame's line and the drawing's line";
  EXPECT_EQ(DrawForm->drawing.FileName, chosen.toStdString());
}

// A save dialog proposing a name that is no UTF-8 (図面.QX7 in CP932): Qt
// shows it as it reads and gives it back as text, which as a path named
// another file. Taken as proposed, the name comes back in its bytes, in the
// folder the dialog was in.
TEST_F(PreviewDialogsTest, SaveDialogGivesAProposedNameBackInItsBytes) {
  Start();
  const std::string zumen = "\x90\x7D\x96\xCA.QX7";
  jv::QtUiServices services;
  jv::ScopedUi scope(services);
  std::function<void()> accept = [&] {
    auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!d) return QTimer::singleShot(10, accept);
    QMetaObject::invokeMethod(d, "accept", Qt::QueuedConnection);
  };
  jv::FileDialogRequest request;
  request.folder = folder_.string();
  request.fileName = zumen;
  QTimer::singleShot(0, accept);
  EXPECT_EQ(jv::Ui().SaveFileName(request), (folder_ / zumen).string());
}

// A drawing of three pages exported as QX7 previews as the drawing file
// itself does: the first page, whatever the pages after it hold.
TEST_F(PreviewDialogsTest, QX7ExportPreviewsAsTheDrawingFile) {
  Start();
  jv::Drawing plan;
  jv::NewDrawing(plan, (folder_ / "plan.jv1").string(), {});
  jv::AddLineElement(plan, 1, 0, 1, 0, 0, 10, 10);
  for (int page = 1; page < 3; ++page) {
    jv::NewPage(plan, "", {});
    plan.CurrentPage = page;
    jv::AddLineElement(plan, 1, 0, 1, 0, 0, 20.0 * page, 5);
    jv::AddCircleElement(plan, 3, 0, 1, 0, 0, 2.0 * page);
  }
  ASSERT_TRUE(jv::SaveDrawingFile(plan, folder_ / "plan.jv1").ok);
  ASSERT_TRUE(jv::SaveSiblingFile(plan, folder_ / "plan.qx7").ok);
  const TwoPreviews seen = PreviewTwo(folder_ / "plan.jv1", folder_ / "plan.qx7");
  EXPECT_EQ(seen.records[0], 1);
  EXPECT_EQ(seen.records[1], seen.records[0]);
  EXPECT_TRUE(seen.pictures[1] == seen.pictures[0]);
}

// The DWG read of the Convert menu, run by the program's own services: the
// preview shows the DWG drawing under the selection through the engine.
TEST_F(PreviewDialogsTest, DwgReadDialogPreviewsTheSelectedDrawing) {
  const char* data = std::getenv("JORVAK_TESTDATA");
  JV_REQUIRE_INPUT(data && std::filesystem::is_directory(data), "shared test data");
  Start();
  std::filesystem::copy_file(std::filesystem::path(data) / "dwg/libredwg/sample_2000.dwg", folder_ / "sample.dwg");
  jv::QtUiServices services;
  services.PreviewDialog = NewCADFileDialog;
  jv::ScopedUi scope(services);
  const QString chosen = QString::fromStdString((folder_ / "sample.dwg").string());
  QString title;
  const int previewed = PreviewOf(
      "DWGReadItem", chosen,
      [&](TCADOpenDialog& d) {
        title = d.windowTitle();
        d.setDirectory(QString::fromStdString(folder_.string()));
      },
      [](TCADOpenDialog& d) { d.reject(); });
  EXPECT_EQ(title, QStringLiteral("T0014"));
  EXPECT_EQ(previewed, 9) << "seven lines, a circle and a text";
}

// The open dialog's preview of a DXF drawing shows what opening it gives:
// rotated inserts turned, hatch patterns as their lines, coded characters as
// the characters. The drawing the open made, saved and previewed, looks the
// same in the same dialog.
struct DxfPreviewRow {
  const char* name;
  const char* sample;  // under the shared test data; "" for `text`
  const char* text;
  int records = 0;     // what the preview shows, where the row knows it
};
void PrintTo(const DxfPreviewRow& r, std::ostream* os) { *os << r.name; }
class DxfPreview : public PreviewDialogsTest, public testing::WithParamInterface<DxfPreviewRow> {};
TEST_P(DxfPreview, ShowsWhatOpeningTheFileGives) {
  const char* data = std::getenv("JORVAK_TESTDATA");
  JV_REQUIRE_INPUT(!*GetParam().sample || (data && std::filesystem::is_directory(data)), "shared test data");
  Start();
  if (*GetParam().sample)
    std::filesystem::copy_file(std::filesystem::path(data) / GetParam().sample, folder_ / "plan.dxf");
  else
    WriteFile("plan.dxf", GetParam().text);
  main_->OpenDrawingFile((folder_ / "plan.dxf").string());
  ASSERT_EQ(DrawForm->drawing.FileName, (folder_ / "plan.jv1").string());
  ASSERT_TRUE(jv::SaveDrawingFile(DrawForm->drawing, folder_ / "opened.jv1").ok);
  const TwoPreviews seen = PreviewTwo(folder_ / "plan.dxf", folder_ / "opened.jv1");
  EXPECT_GT(seen.records[0], 0);
  if (GetParam().records > 0) EXPECT_EQ(seen.records[0], GetParam().records);
  EXPECT_EQ(seen.records[0], seen.records[1]);
  EXPECT_FALSE(seen.pictures[0].isNull());
  EXPECT_TRUE(seen.pictures[0] == seen.pictures[1]) << "the preview draws what the open read";
}
INSTANTIATE_TEST_SUITE_P(
    PreviewDialogs, DxfPreview,
    testing::Values(DxfPreviewRow{"inserts_and_pattern_hatches", "dwg/acadsharp/sample_AC1015_ascii.dxf", ""},
                    DxfPreviewRow{"coded_characters", "",
                                  "  0\nSECTION\n  2\nENTITIES\n  0\nTEXT\n  8\n0\n 10\n0\n 20\n0\n 40\n5\n"
                                  "  1\nABC\\U+FF84\\U+FF9C\\U+FF96\\U+03B1\\U+03B2\\U+03B3\n"
                                  "  0\nLINE\n  8\n0\n 10\n0\n 20\n-5\n 11\n60\n 21\n-5\n"
                                  "  0\nENDSEC\n  0\nEOF\n"},
                    // A title block on a paper sheet, the file cut short: read
                    // by the panel's reader, which once placed the block named
                    // last in its stead. Only the model's turned line shows.
                    DxfPreviewRow{"paper_sheet_of_a_file_cut_short", "",
                                  "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nA\n70\n0\n10\n0\n20\n0\n"
                                  "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n10\n21\n0\n0\nENDBLK\n"
                                  "0\nBLOCK\n8\n0\n2\nTITLE\n70\n0\n10\n0\n20\n0\n"
                                  "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n200\n21\n0\n0\nENDBLK\n0\nENDSEC\n"
                                  "0\nSECTION\n2\nENTITIES\n"
                                  "0\nINSERT\n8\n0\n2\nA\n10\n60\n20\n10\n50\n30\n"
                                  "0\nINSERT\n67\n1\n8\n0\n2\nTITLE\n10\n300\n20\n300\n0\nEND",
                                  1},
                    // A text seen from below (extrusion 0,0,-1): mirrored.
                    DxfPreviewRow{"text_seen_from_below", "",
                                  "0\nSECTION\n2\nENTITIES\n0\nTEXT\n8\n0\n10\n-10\n20\n20\n40\n2\n1\nNEGZ\n"
                                  "50\n30\n210\n0\n220\n0\n230\n-1\n0\nENDSEC\n0\nEOF\n",
                                  1}),
    [](const testing::TestParamInfo<DxfPreviewRow>& info) { return std::string(info.param.name); });

}  // namespace
