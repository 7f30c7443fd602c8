#include "app/controls/qt_ui_services.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QIntValidator>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QMimeData>
#include <QStatusBar>
#include <QTimer>
#include <memory>
#include <vector>

#include "app/controls/desktop_opener.h"
#include "app/controls/dialog_note.h"
#include "app/controls/file_dialog_lists.h"
#include "app/controls/input_query.h"
#include "platform/fonts/font_faces.h"
#include "platform/text/cp932.h"
#include "platform/text/cp932_qt.h"
#include "platform/text/dialog_folder.h"
#include "platform/text/path_text.h"
#include "platform/ui/error_boxes.h"
#include "platform/ui/number_spin_box.h"
#include "platform/ui/taking_file_dialog.h"

namespace jv {
namespace {

QString Q(const std::string& cp932) { return QStringFromCp932(cp932); }

// The chosen file by the bytes of its name: a name that is no UTF-8 comes
// back from Qt with U+FFFD in it (see PathFromQt), and one in a folder
// opened through a link comes back into the folder (DialogFolder).
std::optional<std::string> Chosen(const QString& name, const FileDialogRequest& r, const DialogFolder& folder) {
  if (name.isEmpty()) return std::nullopt;
  std::vector<std::string> proposed;
  if (!r.fileName.empty()) {
    proposed.push_back(r.fileName);
    if (!r.folder.empty() && r.fileName.front() != '/') proposed.push_back(r.folder + "/" + r.fileName);
  }
  return folder.PathOf(name, proposed);
}

}  // namespace

std::string QtFilterFromPipes(const std::string& utf8Filter) {
  std::string out;
  size_t start = 0;
  bool name = true;
  std::string pending;
  while (start <= utf8Filter.size()) {
    size_t bar = utf8Filter.find('|', start);
    std::string part = utf8Filter.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
    if (name) {
      pending = part;
    } else {
      std::string patterns = part;
      for (char& c : patterns) {
        if (c == ';') c = ' ';
      }
      // A name that shows its patterns already, "Symbol file (*.jvs)",
      // gets them once, in the form the dialog reads.
      if (!pending.empty() && pending.back() == ')') {
        size_t end = pending.rfind('(');
        while (end != std::string::npos && end > 0 && pending[end - 1] == ' ') --end;
        if (end != std::string::npos && end > 0) pending.erase(end);
      }
      if (!out.empty()) out += ";;";
      out += pending + " (" + patterns + ")";
    }
    name = !name;
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return out;
}

void QtUiServices::Beep() { QApplication::beep(); }

void QtUiServices::SetBusy(bool busy) {
  if (busy)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

void QtUiServices::SetClipboard(const std::vector<ClipboardItem>& items) {
  auto* data = new QMimeData;
  for (const ClipboardItem& item : items)
    data->setData(QString::fromStdString(item.type), QByteArray(item.bytes.data(), static_cast<qsizetype>(item.bytes.size())));
  QGuiApplication::clipboard()->setMimeData(data);
}

std::optional<std::string> QtUiServices::ClipboardData(const std::string& type) {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  const QString wanted = QString::fromStdString(type);
  if (!data || !data->hasFormat(wanted)) return std::nullopt;
  const QByteArray bytes = data->data(wanted);
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

MessageResult QtUiServices::MessageBox(const std::string& text, const std::string& caption, MessageIcon icon,
                                       MessageButtons buttons) {
  QMessageBox box(QApplication::activeWindow());
  // A box without a caption of its own carries the program's title.
  box.setWindowTitle(caption.empty() ? title : Q(caption));
  box.setText(Q(text));
  switch (icon) {
    case MessageIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MessageIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MessageIcon::Stop: box.setIcon(QMessageBox::Critical); break;
    case MessageIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MessageIcon::None: break;
  }
  switch (buttons) {
    case MessageButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case MessageButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MessageButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case MessageButtons::YesNoCancel:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      break;
  }
  switch (box.exec()) {
    case QMessageBox::Ok: return MessageResult::Ok;
    case QMessageBox::Yes: return MessageResult::Yes;
    case QMessageBox::No: return MessageResult::No;
    default: return MessageResult::Cancel;
  }
}

bool QtUiServices::WaitWithBox(const std::string& text, const std::function<bool()>& done) {
  if (done()) return true;
  QMessageBox box(QApplication::activeWindow());
  box.setWindowTitle(title);
  box.setText(Q(text));
  box.setIcon(QMessageBox::Information);
  box.setStandardButtons(QMessageBox::Cancel);
  bool finished = false;
  QTimer poll;
  poll.setInterval(100);
  QObject::connect(&poll, &QTimer::timeout, &box, [&] {
    if (finished || !done()) return;
    finished = true;
    box.accept();
  });
  poll.start();
  box.exec();
  return finished;
}

void QtUiServices::ShowMessage(const std::string& text) {
  QMessageBox::information(QApplication::activeWindow(), title, Q(text));
}

void QtUiServices::Note(const std::string& text) {
  // A dialog in front says it itself: the status bar behind it is not
  // where the user looks.
  QWidget* front = QApplication::activeModalWidget();
  if (!front) front = qobject_cast<QDialog*>(QApplication::activeWindow());
  if (front && !qobject_cast<QMainWindow*>(front) && front->isVisible()) return ShowDialogNote(front, Q(text));
  // The status bar of the window in front.
  QMainWindow* main = nullptr;
  for (QWidget* w = QApplication::activeWindow(); w && !main; w = w->parentWidget())
    main = qobject_cast<QMainWindow*>(w->window());
  for (QWidget* w : QApplication::topLevelWidgets())
    if (!main && w->isVisible()) main = qobject_cast<QMainWindow*>(w);
  // Long enough to be read after the line typed; the panes come back then.
  constexpr int kShownMilliseconds = 15000;
  if (main) main->statusBar()->showMessage(Q(text), kShownMilliseconds);
}

namespace {

// Sets a file dialog up from the request: its title (else Qt's own, in the
// language in use), filters, starting folder, proposed name and the
// extension a typed name without one gets.
void SetUpFileDialog(QFileDialog& d, const FileDialogRequest& r, const DialogFolder& folder, bool save) {
  SetUpFileList(d);
  if (!r.title.empty()) d.setWindowTitle(Q(r.title));
  d.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  d.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (!r.filter.empty())
    d.setNameFilters(QString::fromStdString(QtFilterFromPipes(Utf8FromCp932(r.filter))).split(QStringLiteral(";;")));
  // Qt lists a folder by its own spelling, or through a link where it has
  // none; the proposed name shows readably and comes back to its bytes when
  // chosen.
  if (!r.folder.empty()) d.setDirectory(folder.Text());
  if (!r.fileName.empty()) d.selectFile(QStringFromPath(r.fileName));
  if (!r.defaultSuffix.empty()) d.setDefaultSuffix(QString::fromStdString(r.defaultSuffix));
  // The program asks its own overwrite question.
  if (save) d.setOption(QFileDialog::DontConfirmOverwrite, true);
}

}  // namespace

std::optional<std::string> QtUiServices::RunFileDialog(const FileDialogRequest& r, bool save) {
  std::unique_ptr<QFileDialog> d(r.drawingPreview && PreviewDialog
                                     ? PreviewDialog(r, save, QApplication::activeWindow())
                                     : new TakingFileDialog(QApplication::activeWindow()));
  const DialogFolder folder(r.folder);
  SetUpFileDialog(*d, r, folder, save);
  const auto taken = [&r](const std::optional<std::string>& chosen) {
    return !chosen || !r.takes || ChoiceTaken(r.takes, *chosen);
  };
  auto* taking = dynamic_cast<TakingFileDialog*>(d.get());
  if (taking && r.takes) taking->takes = [&](const QString& name) { return taken(Chosen(name, r, folder)); };
  // A dialog that cannot ask before it closes is shown again on a name
  // refused.
  while (d->exec() == QDialog::Accepted) {
    std::optional<std::string> chosen = Chosen(d->selectedFiles().value(0), r, folder);
    if (taking || taken(chosen)) return chosen;
  }
  return std::nullopt;
}

std::optional<std::string> QtUiServices::OpenFileName(const FileDialogRequest& r) { return RunFileDialog(r, false); }

std::optional<std::string> QtUiServices::SaveFileName(const FileDialogRequest& r) { return RunFileDialog(r, true); }

bool QtUiServices::InputQuery(const std::string& caption, const std::string& prompt, std::string& value,
                              const TakesChoice& takes) {
  return RunInputQueryNear(caption, prompt, value, takes);
}

void QtUiServices::OpenUrl(const std::string& url, std::function<void()> failed) {
  // Qt's own road counts a started xdg-open as shown, whatever it says next.
  OpenWithDesktop(QStringLiteral("xdg-open"), QString::fromStdString(url), [failed = std::move(failed)](bool shown) {
    if (!shown && failed) failed();
  });
}

std::optional<FontChoice> QtUiServices::ChooseFont(const FontChoice& initial) {
  // A Windows face is shown as the face that stands in for it here.
  QFont font(QString::fromStdString(SubstituteFontFaceUtf8(initial.family)));
  if (initial.pointSize > 0) font.setPointSizeF(initial.pointSize);
  font.setBold(initial.bold);
  font.setItalic(initial.italic);
  QFontDialog dialog(font, QApplication::activeWindow());
  // Its size is a number field as any: what the field cannot take, an input
  // method's full-width digits among it, is said, not dropped.
  for (QLineEdit* edit : dialog.findChildren<QLineEdit*>())
    if (const auto* sizes = qobject_cast<const QIntValidator*>(edit->validator()))
      KeepToWholeNumbers(*edit, sizes->bottom(), sizes->top());
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QFont chosen = dialog.selectedFont();
  return FontChoice{chosen.family().toStdString(), chosen.pointSizeF(), chosen.bold(), chosen.italic()};
}

}  // namespace jv
