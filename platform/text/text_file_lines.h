#pragma once
// The lines of a text file a user brings in (an NC program): most are
// CP932, some come from tools that write UTF-8 or UTF-16.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace jv {

// A file that starts with a byte-order mark of UTF-8, UTF-16LE or UTF-16BE,
// as UTF-8 without the mark; nothing for a file without one. A lone
// surrogate and an odd last byte become "?" and add one to `replaced`.
std::optional<std::string> Utf8OfMarkedText(std::string_view bytes, std::size_t& replaced);

// The file's lines (ended by CR, LF or CR LF) as CP932 bytes. A byte-order
// mark says how the bytes are read; without one they are read as CP932
// when every one decodes so, else as UTF-8 when they are UTF-8, else as
// CP932. What CP932 lacks or does not decode becomes "?" and adds one to
// `replaced`: no line and no word of it is lost.
std::vector<std::string> Cp932LinesOfText(std::string_view bytes, std::size_t& replaced);

}  // namespace jv
