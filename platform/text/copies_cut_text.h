// What a read says where it stopped copying blocks at the bound on what
// their copies weigh: alike on every road that copies blocks.
#pragma once

#include <cstdint>
#include <string>

namespace jv {

// The lines that follow the file's name: the bound, the block placed in the
// drawing whose copies were cut (as much of its name as reads as text) and,
// from a reader that counts lines, the line of the file that places it
// (none for 0). CP932.
std::string CopiesCutText(const std::string& block, int64_t line = 0);

}  // namespace jv
