// The file history: at most nine drawings, newest first, kept in the ini
// file's section FileHistory and listed in the File menu.
#include <QAction>
#include <QFontMetrics>
#include <QMenu>
#include <QScreen>
#include <QToolTip>

#include <algorithm>
#include <string>

#include "app/main/main_form.h"
#include "platform/ini/ini_file.h"
#include "platform/ini/ini_path_values.h"
#include "platform/text/path_text.h"

namespace {

// About how many characters of a path an entry of the history shows.
constexpr int kHistoryEntryChars = 100;

// The whole path in lines no wider than `width`, broken after the last '/'
// of a full line, or at its end where one name fills it: a tip runs past
// the screen otherwise.
QString PathInLines(const QString& path, const QFontMetrics& metrics, int width) {
  QString lines, line;
  for (const QChar c : path) {
    if (!line.isEmpty() && !c.isLowSurrogate() && metrics.horizontalAdvance(line + c) > width) {
      const qsizetype slash = line.lastIndexOf(QLatin1Char('/'));
      const qsizetype cut = slash > 0 ? slash + 1 : line.size();
      lines += line.left(cut) + QLatin1Char('\n');
      line.remove(0, cut);
    }
    line += c;
  }
  return lines + line;
}


// Puts `name` first in `list`, which keeps at most `most` names.
void PutFirst(std::vector<std::string>& list, const std::string& name, size_t most) {
  // Names differing only in letter case are two files on this system.
  std::erase(list, name);
  list.insert(list.begin(), name);
  if (list.size() > most) list.resize(most);
}

// The history the ini file holds, newest first, as the paths' bytes.
std::vector<std::string> HistoryOnDisk(const jv::TIniFile& ini, size_t most) {
  std::vector<std::string> names;
  for (size_t i = 1; i <= most; ++i) {
    const std::string name = jv::ReadPathValue(ini, "FileHistory", "File" + std::to_string(i), "");
    if (name.empty()) break;
    if (std::ranges::find(names, name) == names.end()) names.push_back(name);
  }
  return names;
}

}  // namespace

void TMainForm::AddFileHistory(const std::string& fileName) {
  PutFirst(FileHistory, fileName, kFileHistoryMax);
  PutFirst(historyAddedHere_, fileName, kFileHistoryMax);
  RebuildHistoryMenu();
}

void TMainForm::LoadFileHistory() {
  FileHistory = HistoryOnDisk(jv::TIniFile(IniFileName), kFileHistoryMax);
  RebuildHistoryMenu();
}

void TMainForm::WriteFileHistory(jv::TIniFile& ini) const {
  // Another program on this folder may have ended since this one started,
  // leaving files of its own in the history: this program's files go in
  // front of what the file holds now, not in place of it.
  std::vector<std::string> history = historyAddedHere_;
  for (const std::string& name : HistoryOnDisk(ini, kFileHistoryMax))
    if (std::ranges::find(history, name) == history.end()) history.push_back(name);
  if (history.size() > kFileHistoryMax) history.resize(kFileHistoryMax);
  ini.EraseSection("FileHistory");
  for (size_t i = 0; i < history.size(); ++i)
    jv::WritePathValue(ini, "FileHistory", "File" + std::to_string(i + 1), history[i]);
}

void TMainForm::RebuildHistoryMenu() {
  for (QAction* a : historyActions_) {
    FileMenuItem->removeAction(a);
    // The entry chosen is still sending its signal when its opening puts
    // the file first; it goes nameless until it goes.
    a->setObjectName(QString());
    a->deleteLater();
  }
  historyActions_.clear();
  // A long path is shortened in its middle, where its folders are; the
  // entry's tip shows it whole, in lines.
  const QFontMetrics metrics = FileMenuItem->fontMetrics();
  const int widest = std::min(metrics.averageCharWidth() * kHistoryEntryChars,
                              screen() ? screen()->availableGeometry().width() / 2 : 640);
  FileMenuItem->setToolTipsVisible(true);
  for (size_t i = 0; i < FileHistory.size(); ++i) {
    // Shown readably; the entry opens the file by its bytes.
    const QString path = jv::QStringFromPath(FileHistory[i]);
    // A '&' of the name is shown, not taken for the entry's key.
    QString shown = metrics.elidedText(path, Qt::ElideMiddle, widest);
    shown.replace(QLatin1Char('&'), QLatin1String("&&"));
    auto* a = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(shown), this);
    a->setObjectName(QStringLiteral("MRUItem%1").arg(i + 1));
    a->setData(path);
    a->setToolTip(PathInLines(path, QFontMetrics(QToolTip::font()), widest));
    connect(a, &QAction::triggered, this, [this, name = FileHistory[i]] { OpenDrawingFile(name); });
    FileMenuItem->insertAction(mruSeparator_, a);
    historyActions_.push_back(a);
  }
}
