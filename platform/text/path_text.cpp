#include "platform/text/path_text.h"

#include <QFile>
#include <QStringList>
#include <QUrl>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/text/cp932.h"
#include "platform/text/cp932_qt.h"

namespace jv {
namespace {

bool HoldsPrivateUse(const QString& text) {
  return std::ranges::any_of(text, [](QChar c) { return c.unicode() >= 0xE000 && c.unicode() <= 0xF8FF; });
}

QString PartShown(std::string_view part) {
  if (IsUtf8Text(part)) return QString::fromUtf8(part.data(), static_cast<qsizetype>(part.size()));
  // CP932 maps its user-defined lead bytes (0xF0-0xF9, where Latin-1 keeps
  // ð to ù) into the private-use area, which no Japanese name uses.
  if (IsCp932Text(part)) {
    const QString cp932 = QStringFromCp932(part);
    if (!HoldsPrivateUse(cp932)) return cp932;
  }
  return QString::fromLatin1(part.data(), static_cast<qsizetype>(part.size()));
}

void AddOnce(std::vector<std::string>& names, std::string name) {
  if (std::ranges::find(names, name) == names.end()) names.push_back(std::move(name));
}

// A name given to a dialog comes back as Qt spells it, or as the program
// showed it when it proposed it.
bool ProposalSpelledAs(const std::string& bytes, const QString& text) {
  return QtSpelling(bytes) == text || QStringFromPath(bytes) == text;
}

// The last parts of the proposals spelled as `part`.
std::vector<std::string> ProposedAlike(const QString& part, std::span<const std::string> proposed) {
  std::vector<std::string> alike;
  for (const std::string& p : proposed) {
    std::string name = std::filesystem::path(p).filename().string();
    if (ProposalSpelledAs(name, part)) AddOnce(alike, std::move(name));
  }
  return alike;
}

// The entries of `folder` (the path so far, with its slash) that Qt spells
// as `part`, as a dialog's list shows them.
std::vector<std::string> EntriesAlike(const QString& part, const std::string& folder) {
  std::vector<std::string> alike;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder.empty() ? "." : folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (QtSpelling(name) == part) AddOnce(alike, std::move(name));
  }
  return alike;
}

}  // namespace

QString QtSpelling(const std::string& bytes) { return QFile::decodeName(QByteArray::fromStdString(bytes)); }

QString QStringFromPath(std::string_view path) {
  if (IsUtf8Text(path)) return QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()));
  QString shown;
  for (size_t start = 0;;) {
    const size_t slash = path.find('/', start);
    shown += PartShown(path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
    if (slash == std::string_view::npos) break;
    shown += QLatin1Char('/');
    start = slash + 1;
  }
  return shown;
}

std::string PathFromQt(const QString& path, std::span<const std::string> proposed) {
  for (const std::string& p : proposed)
    if (!p.empty() && ProposalSpelledAs(p, path)) return p;
  const bool lost = path.contains(QChar::ReplacementCharacter);
  if (!lost && proposed.empty()) return QFile::encodeName(path).toStdString();
  const QStringList parts = path.split(QLatin1Char('/'));
  std::string at;
  for (qsizetype i = 0; i < parts.size(); ++i) {
    const QString& part = parts[i];
    if (i > 0) at += '/';
    // The name the dialog proposed, kept in another folder too.
    std::vector<std::string> alike = i + 1 == parts.size() ? ProposedAlike(part, proposed) : std::vector<std::string>{};
    if (alike.empty() && part.contains(QChar::ReplacementCharacter)) alike = EntriesAlike(part, at);
    at += alike.size() == 1 ? alike.front() : QFile::encodeName(part).toStdString();
  }
  return at;
}

std::string LocalPathOfUrl(const QUrl& url) {
  std::string bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
  // As toLocalFile: a file on another host is named through it.
  const QString host = url.host();
  if (!host.isEmpty() && host != QLatin1String("localhost")) bytes = "//" + host.toStdString() + bytes;
  return bytes;
}

QUrl LocalUrlOfPath(const std::string& path) {
  return QUrl::fromEncoded("file://" + QByteArray::fromStdString(path).toPercentEncoding("/"), QUrl::StrictMode);
}

}  // namespace jv
