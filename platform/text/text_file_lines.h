#pragma once
// The lines of a text file a user brings in (an NC program): most are
// CP932, some come from tools that write UTF-8.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace jv {

// The file's lines (ended by CR, LF or CR LF) as CP932 bytes. The bytes are
// read as CP932 when every one decodes so, else as UTF-8 when they are
// UTF-8 (a byte-order mark left out), else as CP932. What CP932 lacks or
// does not decode becomes "?" and adds one to `replaced`: no line and no
// word of it is lost.
std::vector<std::string> Cp932LinesOfText(std::string_view bytes, std::size_t& replaced);

}  // namespace jv
