#pragma once
// The names a file takes in turn where its own is taken (by another
// program's copy, by a read-only file): "NAME.EXT", "NAME-2.EXT",
// "NAME-3.EXT", ... One rule for every such name the program proposes.
#include <filesystem>
#include <string>

namespace jv {

// The `n`th name of the file name `name`, from 1 (`name` itself).
inline std::string NumberedFileName(const std::string& name, int n) {
  if (n == 1) return name;
  const std::filesystem::path p(name);
  return p.stem().string() + "-" + std::to_string(n) + p.extension().string();
}

}  // namespace jv
