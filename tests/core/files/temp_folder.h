// A fresh folder for one test, removed afterwards.
#pragma once

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace jorvak::test {

class TempFolder {
 public:
  TempFolder() {
    // mkdtemp replaces the six X's in place, so it needs a writable string of our own.
    std::string t = (std::filesystem::temp_directory_path() / "jorvak-test-XXXXXX").string();
    path_ = ::mkdtemp(t.data());
  }
  ~TempFolder() {
    std::error_code ec;
    // Permissions are given back first, because a folder a test made read-only would otherwise
    // keep its entries from being removed.
    for (auto& e : std::filesystem::recursive_directory_iterator(path_, ec))
      ::chmod(e.path().c_str(), 0755);
    ::chmod(path_.c_str(), 0755);
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// An existing file is replaced, not appended to.
inline void WriteBytes(const std::filesystem::path& p, const std::vector<uint8_t>& b) {
  std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

// A file that cannot be opened reads as empty, the same as a file of no bytes.
inline std::vector<uint8_t> FileBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace jorvak::test
