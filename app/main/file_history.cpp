// The file history: at most nine drawings, newest first, kept in the ini
// file's section FileHistory and listed in the File menu.
#include <QAction>
#include <QFontMetrics>
#include <QMenu>
#include <QScreen>
#include <QToolTip>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/main/main_form.h"
#include "platform/ini/ini_file.h"
#include "platform/text/cp932.h"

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

}  // namespace

void TMainForm::AddFileHistory(const std::string& fileName) {
  // Names differing only in letter case are two files on this system.
  std::erase(FileHistory, fileName);
  FileHistory.insert(FileHistory.begin(), fileName);
  if (FileHistory.size() > kFileHistoryMax) FileHistory.resize(kFileHistoryMax);
  RebuildHistoryMenu();
}

void TMainForm::LoadFileHistory() {
  FileHistory.clear();
  jv::TIniFile ini(IniFileName);
  for (size_t i = 1; i <= kFileHistoryMax; ++i) {
    const std::string name = ini.ReadString("FileHistory", "File" + std::to_string(i), "");
    if (name.empty()) break;
    // A name CP932 cannot hold was kept as its UTF-8 bytes: the reading
    // that names an existing file is the one meant.
    std::string utf8 = jv::Utf8FromCp932(name);
    std::error_code ec;
    if (!std::filesystem::exists(utf8, ec) && std::filesystem::exists(name, ec)) utf8 = name;
    if (std::ranges::find(FileHistory, utf8) == FileHistory.end()) FileHistory.push_back(utf8);
  }
  RebuildHistoryMenu();
}

void TMainForm::WriteFileHistory(jv::TIniFile& ini) const {
  ini.EraseSection("FileHistory");
  for (size_t i = 0; i < FileHistory.size(); ++i) {
    // A name CP932 cannot hold is kept as its UTF-8 bytes rather than lost.
    const auto cp = jv::Cp932FromUtf8(FileHistory[i]);
    ini.WriteString("FileHistory", "File" + std::to_string(i + 1), cp ? *cp : FileHistory[i]);
  }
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
    const QString path = QString::fromStdString(FileHistory[i]);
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
