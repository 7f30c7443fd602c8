#pragma once
// CP932 bytes at the Qt boundary (display, dialogs, typed text).
#include <QString>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace jv {

QString QStringFromCp932(std::string_view cp932);
std::optional<std::string> Cp932FromQString(const QString& text);
// Never fails: each character CP932 lacks becomes "?" and adds one to
// `replaced`.
std::string Cp932FromQStringReplacing(const QString& text, std::size_t& replaced);

}  // namespace jv
