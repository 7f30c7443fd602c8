// File paths where they meet Qt. A path is the bytes the system gives: mostly
// UTF-8, but a name unpacked from an archive made on Japanese Windows is CP932
// bytes and an older one Latin-1. Qt reads each byte of such a name as U+FFFD,
// so a path that went through a QString leads to another file or none: the
// program holds paths as bytes and turns them into text only to show them.
#pragma once

#include <QString>
#include <span>
#include <string>
#include <string_view>

class QUrl;

namespace jv {

// The path as the user reads it: each part that is UTF-8 as it stands, any
// other part read as CP932 or, where that reads as no text, as Latin-1.
// Only for showing: what is shown cannot be turned back into the path.
QString QStringFromPath(std::string_view path);

// The path as Qt spells it for the file system (its file-name codec): a
// part that is no UTF-8 holds U+FFFD, and Qt cannot find it by this text.
QString QtSpelling(const std::string& bytes);

// The path of the file system that Qt's text of a path stands for (a file
// dialog's choice). One of `proposed` (the names the dialog was given) is
// taken whole when Qt or QStringFromPath spells it so; a last part spelled
// as a proposal's last part takes its bytes, in any folder; any other part
// Qt spelled with U+FFFD is the one entry of its folder that Qt spells
// alike. Where several are, or none, the part stays as Qt spelled it.
std::string PathFromQt(const QString& path, std::span<const std::string> proposed = {});

// The local file a URL names (a drop), as bytes: the URL's percent-encoded
// path keeps every byte of a name that is no UTF-8, which QUrl's own
// toLocalFile would read as U+FFFD.
std::string LocalPathOfUrl(const QUrl& url);
// The file URL of a local path, every byte kept (a browser given the page).
QUrl LocalUrlOfPath(const std::string& path);

}  // namespace jv
