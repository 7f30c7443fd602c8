#include "app/controls/file_dialog_lists.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHash>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QScreen>
#include <QTimer>
#include <QTreeView>

#include <algorithm>

#include "platform/text/cp932_qt.h"
#include "platform/text/language_texts.h"

namespace {

// The kinds of file the program reads or writes, each with the text naming it.
struct FileKind {
  const char* extension;  // lower case, without the dot
  int textId;
};

constexpr FileKind kFileKinds[] = {
    {"jv1", 0x03C1}, {"qx7", 0x03C2}, {"qx4", 0x03C3}, {"dxf", 0x03C4}, {"jww", 0x03C5}, {"dwg", 0x03C6},
    {"jvs", 0x03C7}, {"hs7", 0x03C8}, {"hvs", 0x03C9}, {"jvw", 0x03CA}, {"nc", 0x03CB},
};

// The list's columns: name, size, kind, date.
constexpr int kSizeColumn = 1;
constexpr int kKindColumn = 2;
constexpr int kDateColumn = 3;

// A size in the words of the default locale, its number with "." as every
// number the program shows; where the locale's decimal mark is a comma its
// group separator may be a point, so sizes are then written ungrouped.
QString SizeText(qint64 bytes) {
  QLocale words;
  if (words.decimalPoint() == QLatin1String(".")) return words.formattedDataSize(bytes);
  words.setNumberOptions(QLocale::OmitGroupSeparator);
  return words.formattedDataSize(bytes).replace(words.decimalPoint(), QLatin1String("."));
}

QHash<QString, QString> KindNames() {
  QHash<QString, QString> names;
  for (const FileKind& k : kFileKinds) {
    const std::string text = jv::ProgramTexts().TextById(k.textId);
    if (!text.empty()) names.insert(QString::fromLatin1(k.extension), jv::QStringFromCp932(text));
  }
  return names;
}

// Qt words sizes and dates in the system's language whatever the program's,
// and calls the program's own files of unknown type.
class FileListTexts : public QIdentityProxyModel {
 public:
  explicit FileListTexts(QObject* parent) : QIdentityProxyModel(parent), kinds_(KindNames()) {}
  QVariant data(const QModelIndex& index, int role) const override {
    const int column = index.column();
    if (role == Qt::DisplayRole && (column == kSizeColumn || column == kKindColumn || column == kDateColumn)) {
      auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
      const QModelIndex source = mapToSource(index);
      if (files && source.isValid()) {
        if (column == kDateColumn) return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
        if (!files->isDir(source)) {
          if (column == kSizeColumn) return SizeText(files->size(source));
          // The texts are read once, when the dialog is made.
          const QString kind = kinds_.value(files->fileInfo(source).suffix().toLower());
          if (!kind.isEmpty()) return kind;
        }
      }
    }
    return QIdentityProxyModel::data(index, role);
  }

 private:
  const QHash<QString, QString> kinds_;
};

// What a column's rows and heading need to be shown whole.
int ColumnNeeds(const QTreeView& view, int column) {
  // The tree view's own measure of its rows, reached through its base.
  const QAbstractItemView& rows = view;
  return std::max(rows.sizeHintForColumn(column), view.header()->sectionSizeHint(column));
}

// Widens the size, kind and date columns to what they show (a column the
// user made wider stays so). Where the view is then too narrow for them, the
// name column gives up what its names do not need and the dialog grows by
// the rest, as far as the screen allows.
void FitColumns(QTreeView& view) {
  QHeaderView* header = view.header();
  for (int column : {kSizeColumn, kKindColumn, kDateColumn}) {
    if (header->isSectionHidden(column)) continue;
    const int wanted = ColumnNeeds(view, column);
    if (header->sectionSize(column) < wanted) header->resizeSection(column, wanted);
  }
  int lacking = header->length() - view.viewport()->width();
  const int spare = header->sectionSize(0) - ColumnNeeds(view, 0);
  // The names of another folder take back what room there is.
  if (lacking < 0 && spare < 0) header->resizeSection(0, header->sectionSize(0) + std::min(-spare, -lacking));
  if (lacking <= 0) return;
  if (spare > 0) {
    header->resizeSection(0, header->sectionSize(0) - std::min(spare, lacking));
    lacking -= std::min(spare, lacking);
  }
  QWidget* window = view.window();
  if (lacking <= 0 || !window->screen()) return;
  const QRect area = window->screen()->availableGeometry();
  QRect frame = window->geometry();
  frame.setWidth(std::min(frame.width() + lacking, area.width()));
  if (frame.width() <= window->width()) return;
  if (frame.right() > area.right()) frame.moveRight(area.right());
  window->setGeometry(frame);
}

}  // namespace

void SetUpFileList(QFileDialog& dialog) {
  if (!dialog.proxyModel()) dialog.setProxyModel(new FileListTexts(&dialog));
  auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  auto* files = dialog.findChild<QFileSystemModel*>();
  if (!view || !files) return;
  // Rows and their sizes and dates come in from the file system's reader
  // while the dialog is open: once they are in, the columns follow.
  auto* later = new QTimer(&dialog);
  later->setSingleShot(true);
  later->setInterval(0);
  QObject::connect(later, &QTimer::timeout, view, [view] { FitColumns(*view); });
  auto widen = [later] { later->start(); };
  QObject::connect(files, &QFileSystemModel::directoryLoaded, later, widen);
  QObject::connect(files, &QAbstractItemModel::rowsInserted, later, widen);
  QObject::connect(files, &QAbstractItemModel::dataChanged, later, widen);
  QObject::connect(files, &QAbstractItemModel::layoutChanged, later, widen);
  later->start();
}
