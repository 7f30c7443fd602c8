#pragma once
// CP932 bytes at the Qt boundary (display, dialogs, typed text).
#include <QString>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace jv {

QString QStringFromCp932(std::string_view cp932);
std::optional<std::string> Cp932FromQString(const QString& text);
// Never fails: each character CP932 lacks becomes "?" and adds one to
// `replaced`.
std::string Cp932FromQStringReplacing(const QString& text, std::size_t& replaced);
// The characters of `text` CP932 lacks: where each starts and its length in
// UTF-16 units (a surrogate pair is one character). A document's paragraph
// separators are held and split the text into lines.
std::vector<std::pair<qsizetype, qsizetype>> Cp932LackedCharacters(const QString& text);

}  // namespace jv
