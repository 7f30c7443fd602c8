#pragma once
// Paths of a given length in bytes, through folders named in Japanese, as
// users keep drawings deep in their folders.
#include <algorithm>
#include <string>

// A path of exactly `bytes` bytes under `root`, ending in a file name with
// the extension `ext` (".jv1"); a file name keeps a hundred bytes or more.
inline std::string LongPath(const std::string& root, size_t bytes, const std::string& ext) {
  constexpr size_t kLongestName = 255;  // bytes of one folder or file name
  std::string path = root;
  while (bytes - path.size() > 1 + kLongestName) {
    const size_t n = std::min<size_t>(234, bytes - path.size() - 1 - 100);
    std::string folder;
    while (folder.size() + 3 <= n) folder += "図";
    folder.append(n - folder.size(), 'x');
    path += "/" + folder;
  }
  const size_t name = bytes - path.size() - 1 - ext.size();
  return path + "/" + std::string(name, 'z') + ext;
}
