#pragma once
// Names of files that every program on the program folder writes in the
// same folder, such as the backup copies: each program takes a name of its
// own, so that one program's copy never replaces another's.
#include <filesystem>
#include <string>

namespace jv {

// `name` itself when no other running program holds it in `folder`, else
// the first of "stem-2.ext", "stem-3.ext" ... that none holds. The name is
// held until this program ends (a lock file ".NAME.lock" beside it, which
// the system lets go of when the program ends in any way), and the same
// name comes back for the same request. `name` itself when the folder
// cannot take a lock.
std::string HeldFileName(const std::filesystem::path& folder, const std::string& name);

}  // namespace jv
