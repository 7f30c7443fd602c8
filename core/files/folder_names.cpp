#include "core/files/folder_names.h"

#include <system_error>
#include <vector>

namespace jv {
namespace {

bool SameIgnoringAsciiCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
    if (lower(static_cast<unsigned char>(a[i])) != lower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

std::vector<std::string> SplitParts(const std::string& name) {
  std::vector<std::string> parts(1);
  for (char c : name) {
    if (c == '/' || c == '\\') {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  return parts;
}

bool IsPlainRelativeName(const std::string& name) {
  if (name.empty() || name.find('\0') != std::string::npos) return false;
  if (name.size() >= 2 && name[1] == ':') return false;  // a drive letter
  for (const std::string& part : SplitParts(name))
    if (part.empty() || part == "." || part == "..") return false;
  return true;
}

bool InsideFolder(const std::filesystem::path& path, const std::filesystem::path& folder) {
  std::error_code ec;
  const auto real = std::filesystem::weakly_canonical(path, ec);
  const auto base = std::filesystem::weakly_canonical(folder, ec);
  if (ec) return false;
  const auto rel = real.lexically_relative(base);
  return !rel.empty() && *rel.begin() != "..";
}

}  // namespace

std::optional<std::filesystem::path> TargetInFolder(const std::filesystem::path& folder, const std::string& name) {
  if (!IsPlainRelativeName(name)) return std::nullopt;
  if (auto existing = ResolveInFolder(folder, name)) return existing;
  std::filesystem::path at = folder;
  for (const std::string& part : SplitParts(name)) at /= part;
  if (!InsideFolder(at, folder)) return std::nullopt;
  return at;
}

std::filesystem::path PartBelowFolder(const std::filesystem::path& folder, const std::filesystem::path& path) {
  std::error_code pathError, folderError;
  const auto real = std::filesystem::weakly_canonical(path, pathError);
  const auto base = std::filesystem::weakly_canonical(folder, folderError);
  if (!pathError && !folderError) {
    const auto rel = real.lexically_relative(base);
    if (!rel.empty() && *rel.begin() != "..") return rel;
  }
  return path.filename();
}

std::optional<std::filesystem::path> ResolveInFolder(const std::filesystem::path& folder, const std::string& name) {
  if (!IsPlainRelativeName(name)) return std::nullopt;
  const std::vector<std::string> parts = SplitParts(name);
  std::filesystem::path at = folder;
  std::error_code ec;
  for (std::size_t k = 0; k < parts.size(); ++k) {
    const std::string& part = parts[k];
    std::filesystem::path next = at / part;
    if (!std::filesystem::exists(next, ec)) {
      std::optional<std::filesystem::path> found;
      for (const auto& entry : std::filesystem::directory_iterator(at, ec)) {
        if (SameIgnoringAsciiCase(entry.path().filename().string(), part)) {
          found = entry.path();
          break;
        }
      }
      if (ec || !found) return std::nullopt;
      next = *found;
    }
    at = next;
  }
  // Symbolic links could still point outside; take the file only when its
  // real place lies inside the folder.
  if (!InsideFolder(at, folder)) return std::nullopt;
  if (!std::filesystem::is_regular_file(std::filesystem::weakly_canonical(at, ec), ec)) return std::nullopt;
  return at;
}

}  // namespace jv
