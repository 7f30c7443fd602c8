// What a new user meets first, through the real dialogs: with the shipped
// Japanese texts, Qt's own dialogs and boxes speak Japanese, the symbol save
// dialog starts in the symbol folder (made on its first use) and gives a
// typed name the extension "jvs"; a print that cannot start says so.
#include <QAbstractButton>
#include <QAbstractProxyModel>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QInputDevice>
#include <QKeyEvent>
#include <QLocale>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTimer>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

#include "app/controls/qt_ui_services.h"
#include "app/print/print_form.h"
#include "main_window_fixture.h"
#include "platform/text/language_texts.h"
#include "small_disk.h"

namespace {

// Works the next modal window of type T once it shows.
template <class T>
void WhenShown(std::function<void(T*)> work) {
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, work] {
    auto* w = dynamic_cast<T*>(QApplication::activeModalWidget());
    if (!w) return;
    timer->stop();
    timer->deleteLater();
    work(w);
  });
  timer->start();
}

// A text of Qt's own that the loaded translation turned into Japanese.
bool Japanese(const QString& text) {
  for (QChar c : text)
    if (c.unicode() >= 0x3000) return true;
  return false;
}

class FirstUseTest : public MainWindowTest {
 protected:
  void StartWithShippedTexts() {
    std::filesystem::copy_file(std::filesystem::path(JORVAK_SOURCE_DIR) / "Lang" / "Japanese.txt",
                               folder_ / "Lang" / "Japanese.txt");
    CreateForms();
    main_->show();
    QApplication::processEvents();
  }
};

TEST_F(FirstUseTest, TheSymbolSaveDialogAndItsOverwriteBoxAreJapaneseAndStartInTheSymbolFolder) {
  StartWithShippedTexts();
  jv::QtUiServices real;
  real.title = QStringLiteral("Jorvak");
  jv::ScopedUi scope(real);
  const std::string symbols = ConfigDlg->SymbolFolder;
  ASSERT_FALSE(std::filesystem::exists(symbols));

  PressCommand(2000);
  Type(QStringLiteral("10,10"));
  Type(QStringLiteral("20,10"));
  struct Seen {
    QString folder, name, accept, title;
  } seen;
  // The user types "tri" and saves.
  auto typeTri = [&seen](QFileDialog* d) {
    seen.folder = d->directory().absolutePath();
    auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    seen.name = edit ? edit->text() : QStringLiteral("?");
    seen.accept = d->labelText(QFileDialog::Accept);
    seen.title = d->windowTitle();
    if (edit) edit->setText(QStringLiteral("tri"));
    static_cast<QDialog*>(d)->accept();  // as its Save button does
  };
  WhenShown<QFileDialog>(typeTri);
  PressCommand(4080);
  Type(QStringLiteral("10,10"));
  Type(QStringLiteral("5,5"));
  Type(QStringLiteral("30,30"));
  EXPECT_EQ(seen.folder.toStdString(), symbols);
  EXPECT_TRUE(seen.name.isEmpty()) << seen.name.toStdString();
  EXPECT_TRUE(Japanese(seen.accept)) << seen.accept.toStdString();
  EXPECT_TRUE(Japanese(seen.title)) << seen.title.toStdString();
  EXPECT_TRUE(std::filesystem::is_regular_file(symbols + "/tri.jvs"));
  EXPECT_FALSE(std::filesystem::exists(symbols + "/tri"));

  // Again into the same name: the overwrite box offers Japanese buttons.
  QString cancel;
  WhenShown<QFileDialog>([&](QFileDialog* d) {
    WhenShown<QMessageBox>([&](QMessageBox* box) {
      if (QAbstractButton* b = box->button(QMessageBox::Cancel)) cancel = b->text();
      box->reject();
    });
    typeTri(d);
  });
  Type(QStringLiteral("10,10"));
  Type(QStringLiteral("5,5"));
  Type(QStringLiteral("30,30"));
  EXPECT_TRUE(Japanese(cancel)) << cancel.toStdString();
}

// The print preview's print item without a printer that can start the job,
// or to a PDF file that cannot be saved: a stop box says so (for the file,
// with the system's reason), and the preview stays for another try. On a
// full disk the form closed as after a print, the PDF cut short and the
// older PDF of the name gone; it stays now.
enum class PrintTarget { Printer, MissingFolder, FullDisk };

struct PrintRow {
  const char* name;
  PrintTarget to;  // the printer as it stands, when the machine has none, or a PDF file
};

void PrintTo(const PrintRow& r, std::ostream* os) { *os << r.name; }

class PrintFailure : public FirstUseTest, public testing::WithParamInterface<PrintRow> {};

TEST_P(PrintFailure, SaysSoAndKeepsThePreview) {
  const PrintRow& row = GetParam();
  if (row.to == PrintTarget::Printer && !QPrinterInfo::availablePrinters().isEmpty())
    GTEST_SKIP() << "this machine has a printer";
  SmallDisk disk(Folder() + "disk", 256);
  std::string pdf = Folder() + "missing/job.pdf";
  if (row.to == PrintTarget::FullDisk) {
    JV_REQUIRE_SMALL_DISK(disk);
    pdf = Folder() + "disk/job.pdf";
    std::ofstream(pdf, std::ios::binary) << "older";
    disk.Fill();
  }
  CreateAndShowForms();
  TPrintForm print;
  if (row.to != PrintTarget::Printer) {
    print.Printer.setOutputFormat(QPrinter::PdfFormat);
    print.Printer.setOutputFileName(QString::fromStdString(pdf));
  }
  bool stillShown = false;
  WhenShown<TPrintForm>([&](TPrintForm* f) {
    f->PrintItem->trigger();
    stillShown = f->isVisible();
    f->close();
  });
  main_->findChild<QAction*>(QStringLiteral("AcPrint"))->trigger();
  ASSERT_EQ(ui_.messages.size(), 1u);
  const int error = row.to == PrintTarget::FullDisk ? ENOSPC : ENOENT;
  EXPECT_EQ(ui_.messages[0].text,
            row.to == PrintTarget::Printer ? std::string("T075E") : pdf + "\nT0313\n" + std::strerror(error));
  EXPECT_EQ(ui_.messages[0].icon, jv::MessageIcon::Stop);
  EXPECT_TRUE(stillShown);
  EXPECT_FALSE(std::filesystem::exists(Folder() + "missing/job.pdf"));
  if (row.to == PrintTarget::FullDisk) {
    std::ifstream in(pdf, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "older") << "the older PDF stays";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Folder() + "disk"), {}), 2) << "no temporary file";
  }
}

INSTANTIATE_TEST_SUITE_P(Printers, PrintFailure,
                         testing::Values(PrintRow{"no_printer", PrintTarget::Printer},
                                         PrintRow{"unwritable_pdf", PrintTarget::MissingFolder},
                                         PrintRow{"pdf_on_a_full_disk", PrintTarget::FullDisk}),
                         [](const auto& i) { return std::string(i.param.name); });

// The program's own dialogs word their buttons as Qt's boxes do, and the
// file dialog's list names folders and file types in Japanese too.
TEST_F(FirstUseTest, OwnDialogsAndTheFileListSpeakJapanese) {
  StartWithShippedTexts();
  EXPECT_TRUE(Japanese(config_->CancelButton->text())) << config_->CancelButton->text().toStdString();
  jv::QtUiServices real;
  real.title = QStringLiteral("Jorvak");
  jv::ScopedUi scope(real);
  QString cancel;
  WhenShown<QDialog>([&](QDialog* d) {
    if (auto* b = d->findChild<QPushButton*>(QStringLiteral("CancelButton"))) cancel = b->text();
    d->reject();
  });
  main_->findChild<QAction*>(QStringLiteral("LayerRenItem"))->trigger();
  EXPECT_TRUE(Japanese(cancel)) << cancel.toStdString();
  EXPECT_EQ(QFileIconProvider().type(QFileInfo(QString::fromStdString(Folder()))), QStringLiteral("フォルダ"));
  EXPECT_TRUE(Japanese(QMimeDatabase().mimeTypeForName(QStringLiteral("application/octet-stream")).comment()));
}

// The file dialog's list gives file sizes and dates in the language in use.
TEST_F(FirstUseTest, TheFileListGivesSizesAndDatesInJapanese) {
  StartWithShippedTexts();
  WriteFile("DRAW/plan.jv1", std::string(100, 'x'));
  jv::QtUiServices real;
  real.title = QStringLiteral("Jorvak");
  jv::ScopedUi scope(real);
  QString size, date, expectedDate;
  WhenShown<QFileDialog>([&](QFileDialog* d) {
    QAbstractProxyModel* list = d->proxyModel();
    auto* files = d->findChild<QFileSystemModel*>();
    if (list && files) {
      const QModelIndex file = files->index(QString::fromStdString(Folder() + "DRAW/plan.jv1"));
      for (int k = 0; k < 200 && files->size(file) == 0; ++k) QCoreApplication::processEvents();
      size = list->mapFromSource(file).siblingAtColumn(1).data().toString();
      date = list->mapFromSource(file).siblingAtColumn(3).data().toString();
      expectedDate = QLocale(QLocale::Japanese, QLocale::Japan).toString(files->lastModified(file), QLocale::ShortFormat);
    }
    d->reject();
  });
  jv::FileDialogRequest request;
  request.folder = Folder() + "DRAW";
  jv::Ui().OpenFileName(request);
  EXPECT_TRUE(Japanese(size)) << size.toStdString();
  EXPECT_FALSE(expectedDate.isEmpty());
  EXPECT_EQ(date, expectedDate) << "no English month names";
}


}  // namespace
