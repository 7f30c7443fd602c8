/*
 * Finds the file a drawing names by walking the name's parts down from a folder, once as UTF-8
 * and, failing that, as the name's original bytes. Each pass splits the name, refuses anything but
 * a plain relative path, matches part by part, and last checks where the result really lies. The
 * passes share no state, so a refusal in the first still lets the second run.
 */
#include "platform/lookup/named_files.h"

#include <string>
#include <system_error>
#include <vector>

#include "platform/codepages/drawing_code_pages.h"
#include "platform/text/ascii_case.h"

namespace jv {
namespace {

namespace fs = std::filesystem;

// Separators at the start, at the end or doubled leave empty parts: "/a" gives "" and "a", which
// PlainRelative refuses, so absolute paths fail there.
std::vector<std::string> Parts(std::string_view name, int codePage) {
  std::vector<std::string> parts(1);
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (IsCodePageLeadByte(codePage, c) && i + 1 < name.size()) {
      parts.back() += name[i];
      parts.back() += name[++i];  // a trail byte, whatever its value
    } else if (c == '/' || c == '\\') {
      parts.emplace_back();
    } else {
      parts.back() += name[i];
    }
  }
  return parts;
}

bool PlainRelative(std::string_view name, const std::vector<std::string>& parts) {
  // A zero byte would end the path early in the system's calls.
  if (name.empty() || name.find('\0') != std::string_view::npos) return false;
  if (name.size() >= 2 && name[1] == ':') return false;  // a drive
  for (const std::string& part : parts)
    if (part.empty() || part == "." || part == "..") return false;
  return true;
}

// ASCII letters folded, never the second byte of a two-byte character.
std::string Folded(std::string s, int codePage) {
  // In CP932 the bytes 83 41 are one character; folding 41 to 61 would make it another.
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (IsCodePageLeadByte(codePage, c))
      ++i;
    else
      s[i] = AsciiLower(s[i]);
  }
  return s;
}

// Compares whole components after links are resolved: "/a/bc" against "/a/b" gives "../bc", so it
// is outside. Errors count as outside.
bool InsideFolder(const fs::path& path, const fs::path& folder) {
  std::error_code ec;
  const auto real = fs::weakly_canonical(path, ec);
  if (ec) return false;
  const auto base = fs::weakly_canonical(folder, ec);
  if (ec) return false;
  const auto rel = real.lexically_relative(base);
  return !rel.empty() && *rel.begin() != "..";
}

std::optional<fs::path> FindParts(const fs::path& folder, const std::vector<std::string>& parts, int codePage) {
  fs::path at = folder.empty() ? fs::path(".") : folder;
  std::error_code ec;
  for (const std::string& part : parts) {
    fs::path next = at / part;
    // An exact spelling wins; the folder is listed only when it is missing.
    if (!fs::exists(next, ec)) {
      const std::string wanted = Folded(part, codePage);
      std::optional<fs::path> found;
      for (fs::directory_iterator it(at, ec), end; !ec && it != end; it.increment(ec))
        if (Folded(it->path().filename().string(), codePage) == wanted) {
          // Of entries differing only in case, the first listed is taken, with no return to the
          // others if a later part fails.
          found = it->path();
          break;
        }
      if (!found) return std::nullopt;
      next = *found;
    }
    at = std::move(next);
  }
  // A symbolic link on the way may lead out of the folder: the file is
  // taken only when its real place lies inside.
  if (!InsideFolder(at, folder.empty() ? fs::path(".") : folder)) return std::nullopt;
  if (!fs::is_regular_file(fs::weakly_canonical(at, ec), ec)) return std::nullopt;
  return at;
}

}  // namespace

std::optional<fs::path> FindNamedFile(const fs::path& folder, std::string_view name, int codePage) {
  const std::string utf8 = codePage == kUtf8NameCodePage ? std::string(name) : Utf8FromCodePage(codePage, name);
  if (const auto parts = Parts(utf8, kUtf8NameCodePage); PlainRelative(utf8, parts))
    if (auto found = FindParts(folder, parts, kUtf8NameCodePage)) return found;
  if (utf8 == name) return std::nullopt;
  // Split again in the name's own code page, as these bytes may hold 5C as a second byte.
  const auto parts = Parts(name, codePage);
  if (!PlainRelative(name, parts)) return std::nullopt;
  return FindParts(folder, parts, codePage);
}

}  // namespace jv
