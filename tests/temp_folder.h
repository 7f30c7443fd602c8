#pragma once
// A fresh folder per test, named after the test, removed afterwards (even
// when a test left read-only entries in it).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

class TempFolder {
 public:
  explicit TempFolder(const std::string& prefix = "jv") {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = prefix + "_" + (info ? info->name() : "x") + "_XXXXXX";
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    // mkdtemp keeps two folders of one test apart.
    std::string t = (std::filesystem::temp_directory_path() / name).string();
    if (::mkdtemp(t.data()) == nullptr) std::filesystem::create_directories(t);
    path_ = t;
  }
  ~TempFolder() {
    std::error_code ec;
    // Opens up what a test made read-only so that it can be removed; a link
    // is left as it is, so that the mode of what it points to (a device of
    // the machine, say) is never touched.
    for (auto& e : std::filesystem::recursive_directory_iterator(path_, ec))
      if (!e.is_symlink(ec)) ::chmod(e.path().c_str(), 0755);
    ::chmod(path_.c_str(), 0755);
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  // The folder's path with a trailing '/'.
  std::string Slash() const { return path_.string() + "/"; }
  std::string File(const std::string& name) const { return (path_ / name).string(); }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path_ / name, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

 private:
  std::filesystem::path path_;
};

namespace jv::test {

using ::TempFolder;

inline void WriteBytes(const std::filesystem::path& p, const std::vector<uint8_t>& b) {
  std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

inline std::vector<uint8_t> FileBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace jv::test
