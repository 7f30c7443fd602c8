#pragma once
// Folders deep enough that a file in them has a path of a given length, for
// tests of names right up to what the system takes (4095 bytes a path,
// 255 a name).
#include <cstddef>
#include <filesystem>
#include <string>

namespace jv::test {

// A folder below `base`, made, such that a file name of `fileBytes` bytes in
// it makes a path of exactly `pathBytes` bytes.
inline std::filesystem::path DeepFolderFor(const std::filesystem::path& base, std::size_t pathBytes,
                                           std::size_t fileBytes) {
  std::filesystem::path folder = base;
  // Each folder part costs its name and a '/'; the file its name and a '/'.
  const std::size_t fixed = base.string().size() + 1 + fileBytes;
  std::size_t left = pathBytes > fixed ? pathBytes - fixed : 0;
  for (char letter = 'a'; left > 0; letter = letter == 'z' ? 'a' : static_cast<char>(letter + 1)) {
    std::size_t take = left < 201 ? left : 201;
    if (left - take == 1) --take;  // one byte alone makes no part
    folder /= std::string(take - 1, letter);
    left -= take;
  }
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace jv::test
