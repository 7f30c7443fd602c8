/*
 * Turns names into paths below a given folder, and a path back into such a name. Lookups of
 * existing files go to FindNamedFile and differ only in the code page passed. A path to write is
 * checked as text, looked up, and only then built from its parts.
 */
#include "core/files/folder_names.h"

#include <system_error>
#include <vector>

#include "platform/lookup/named_files.h"

namespace jv {
namespace {

// Empty parts are kept: "/a" gives "" and "a", and "a//b" gives "a", "" and "b".
// IsPlainRelativeName relies on this to refuse a leading, doubled or trailing separator.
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
  // Below /f, the path /f/a/b gives a/b while /g/b gives ../g/b, so a first part of ".." means
  // outside.
  const auto rel = real.lexically_relative(base);
  return !rel.empty() && *rel.begin() != "..";
}

}  // namespace

std::optional<std::filesystem::path> TargetInFolder(const std::filesystem::path& folder, const std::string& name) {
  if (!IsPlainRelativeName(name)) return std::nullopt;
  if (auto existing = ResolveInFolder(folder, name)) return existing;
  std::filesystem::path at = folder;
  for (const std::string& part : SplitParts(name)) at /= part;
  // The check of the name's text cannot see that a subfolder is a link leading elsewhere; the
  // resolved path shows it.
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
  return FindNamedFile(folder, name, kUtf8NameCodePage);
}

std::optional<std::filesystem::path> ResolveStoredName(const std::filesystem::path& folder, const std::string& name) {
  return FindNamedFile(folder, name, 932);
}

}  // namespace jv
